/*
 * Lists the countries with a mission as rows of text, painted once into the window's picture by
 * the constructor. The number of countries fixes the height, Init then makes the picture, and the
 * rows are printed into it. After that Update serves the close button and Draw repaints just that
 * button, moving it between picture and screen coordinates.
 */
#include "windows/InfoMission.h"

#include <cstdio>
#include <string>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/MessageBoxes.h"
#include "nations/Country.h"
#include "session/MessageLog.h"

namespace {

constexpr const char* kFont18Bold = "GFX/fonts/garamond18bold.bmp";

CFont* LoadedFont(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

// Without a loaded font the height comes from MessageDisplay, so the window can still be sized.
int LineHeight(CFont* font) { return font ? font->GetCellHeight() : MessageDisplay::LineHeight(kFont14); }

}  // namespace

// Each row takes the line height plus 2, and 64 covers the 32 above the rows and the 32 below: a
// 14-pixel line and 3 countries give 16 * 3 + 64 = 112.
int CGXInfoMission::RequestedHeight(int n) { return (LineHeight(LoadedFont(kFont14)) + 2) * n + 64; }

std::string CGXInfoMission::PercentText(float percent)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f\\%%", static_cast<double>(percent));
    return text;
}

CGXInfoMission::CGXInfoMission()
{
    for (int id = 1; id < CGXCountry::kSlots; ++id)
        if (const CGXCountry* c = CGXCountry::AtSlot(id); c && c->m_bHasMission)
            countries.Append(id);
    font = LoadedFont(kFont14);
    close = CaptionButton(TextStrings.GetString("CLOSE"), kFont14Bold, 13);
    requestedHeight = RequestedHeight(countries.GetSize());
    Init(nullptr, CPoint(320, requestedHeight), 16);
    PlaceClose(0, 0);
    close->SetDestinationImage(picture);
    if (CFont* header = LoadedFont(kFont18Bold))
        header->PrintDropCenter(TextStrings.GetString("SCENARIO_MISSION_HEADER"), width / 2, 8, picture,
                                CVideo::TrueToHigh(255, 255, 255));
    int y = 32;
    const int step = LineHeight(font) + 2;
    for (int id : countries) {
        const CGXCountry* c = CGXCountry::AtSlot(id);
        if (font && c) {
            const std::string line = std::string(c->GetName()) + " : " + c->GetMissionAreaName();
            font->Print(line.c_str(), 16, y, picture, CVideo::TrueToHigh(255, 189, 0));
            font->PrintRight(PercentText(c->m_fMissionPercentage).c_str(), width - 16, y, picture,
                             CVideo::TrueToHigh(255, 255, 255));
        }
        y += step;
    }
    close->shortcut = 13;
    AddMessageBoxWindow(this);
}

CGXInfoMission::~CGXInfoMission()
{
    RemoveMessageBoxWindow(this);
    close.reset();
    countries.RemoveAll();
}

void CGXInfoMission::PlaceClose(int ox, int oy)
{
    close->MoveTo(ox + width / 2 - close->GetWidth() / 2, oy + height - close->GetHeight() - 8);
}

int CGXInfoMission::Update(CGXEvent* event)
{
    PlaceClose(x, y);
    // The result is 1 only once the button has fired; an event that the button merely takes gives
    // 3 and goes no further.
    if (const int r = close->Update(event); r != 0)
        return close->fired ? 1 : 3;
    return CWindow::Update(event);
}

int CGXInfoMission::Draw(CGXDrawType type)
{
    PlaceClose(0, 0);
    close->SetDestinationImage(picture);
    close->Draw(CGXDrawType(0));
    PlaceClose(x, y);
    return CWindow::Draw(type);
}
