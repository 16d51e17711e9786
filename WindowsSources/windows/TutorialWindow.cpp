/*
 * Builds the tutorial's text box once and draws it into the window's own picture. The constructor
 * takes a hold on the clock through gpPlayer, and the destructor gives it back. Init must follow
 * the constructor: it wraps the two texts, derives the height from their line counts, creates the
 * picture and prints into it.
 */
#include "windows/TutorialWindow.h"

#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/BoxPictures.h"
#include "nations/LocalPlayer.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "windows/Player.h"

namespace {

constexpr const char* kFont20Bold = "GFX/fonts/garamond20bold.bmp";

struct SlotStyle {
    const char* font;
    bool white;
};
// One style per part of the message box, by index. Only parts 1 (title) and 2 (body) receive text
// here.
const SlotStyle kSlots[CNiceMsgBoxBase::kParts] = {
    {kFont14, false}, {kFont20Bold, true}, {kFont14, false}, {kFont14Bold, true},
    {kFont14, false}, {kFont14Bold, true}, {kFont14, false}, {kFont14, false},
};

CGXCountryID LocalId() { return LocalPlayer::Country() ? LocalPlayer::Country()->GetCountryID() : 0; }

}  // namespace

CTutorialWindow::CTutorialWindow(const char* t, const char* b)
    : CInterfaceWindow(true, LocalId()), title(t ? t : ""), body(b ? b : "")
{
    if (!CGXGame::IsMultiPlayer() && gpPlayer) {
        gpPlayer->HoldTimeStop();
        // Remembers that a hold was taken, so the destructor releases no hold it does not have.
        tookHold = 1;
    }
}

CTutorialWindow::~CTutorialWindow()
{
    if (tookHold && gpPlayer)
        gpPlayer->ReleaseTimeStop();
}

void CTutorialWindow::Init()
{
    constexpr int kBoxWidth = 320;
    for (int n = 0; n < kParts; ++n) {
        const SlotStyle& s = kSlots[n];
        SetNewPart(n, LoadedFont(s.font), s.white ? CVideo::TrueToHigh(255, 255, 255) : CVideo::TrueToHigh(255, 189, 0),
                   kBoxWidth);
    }
    auto lineHeight = [this](int n) {
        return parts[n].font ? parts[n].font->GetCellHeight() : MessageDisplay::LineHeight(kSlots[n].font);
    };
    parts[1].AddText(title.c_str());
    parts[2].AddText(body.c_str());
    const int left = (kWidth - kBoxWidth) / 2;
    titleHeight = static_cast<int>(parts[1].lines.size()) * lineHeight(1);
    bodyY = 52 + titleHeight;
    const int bodyHeight = static_cast<int>(parts[2].lines.size()) * lineHeight(2);
    // Rounds up to the next multiple of 16. Title 20 and body 80 give 188, hence 192; an exact 192
    // would become 208.
    const int h = (52 + titleHeight + bodyHeight + 36) / 16 * 16 + 16;
    CWindow::Init(nullptr, CPoint(kWidth, h), 16);
    const int slotY[3] = {0, 32, bodyY};
    for (int n = 1; n <= 2; ++n) {
        const CBoxPart& part = parts[n];
        if (!part.font || !picture)
            continue;
        for (size_t k = 0; k < part.lines.size(); ++k)
            part.font->PrintDropCenter(part.lines[k].c_str(), left + kBoxWidth / 2,
                                       slotY[n] + static_cast<int>(k) * lineHeight(n), picture, part.colour);
    }
}
