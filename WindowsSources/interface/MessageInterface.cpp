#include "interface/MessageInterface.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/InterfaceSeams.h"
#include "interface/Slider.h"
#include "interface/Window.h"
#include "interface/Chat.h"
#include "interface/MessageBoxes.h"
#include "nations/PlayerBoxes.h"
#include "session/MessageLog.h"

namespace {

unsigned short Colour(uint32_t rgb)
{
    return CVideo::TrueToHigh(static_cast<int>((rgb >> 16) & 255), static_cast<int>((rgb >> 8) & 255),
                              static_cast<int>(rgb & 255));
}
constexpr uint32_t kOrange = 0xFFBD00;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kYellow = 0xFFFF00;

std::unique_ptr<CSprite> gToggle;  // the log's show/hide button

int LogUpdate(CGXEvent* event) { return gpLogHistory ? gpLogHistory->Update(event) : 0; }
void LogDraw() { DrawMessageLog(CVideo::pBackBuffer); }
void LogLine(const char* text)
{
    if (gpLogHistory && text)
        gpLogHistory->LogText(new CHistoryLog(text), MessageType(-1));
}

void OpenProperties(MessageType type, int x, int y)
{
    CPoint at(x, y);
    new CMessageProp(type, &at);  // enters the window list, which owns it
}

void ShowTextBox(const char* text, int seconds)
{
    new CMessageBox(text, seconds);  // enters the window list, which owns it
}

}  // namespace

void InstallMessageInterface()
{
    PlayerBoxes::ShowText = ShowTextBox;
    InterfaceSeams::SetLogHistory(LogUpdate, LogDraw, LogLine);
    if (!gMessageDisplay.OpenProperties)
        gMessageDisplay.OpenProperties = OpenProperties;
}

void DrawMessageLog(CImage* image)
{
    CMessageHistoryList* log = gpLogHistory;
    if (!log || !image)
        return;
    const int W = image->width, H = image->height;
    const int x0 = log->GetStartPos();
    if (log->IsOpen()) {
        const int top = log->BandTop();
        CRect strip(x0, top, W, H);
        image->HalfIntensity(&strip);
        CFont* font = InterfaceFont(kFont14);
        const int lh = MessageDisplay::LineHeight(kFont14);
        CRect clip(log->ListX(), log->ListY(), log->ListX() + log->ListWidth(), log->ListY() + log->ListHeight());
        int y = log->ListY();
        const auto& rows = log->Entries();
        for (size_t i = static_cast<size_t>(log->FirstVisible()); i < rows.size(); ++i) {
            if (y >= clip.bottom)
                break;
            const CGameLogEntry* row = rows[i];
            const uint32_t colour = row->clicked ? kWhite : row->highlighted ? kYellow : kOrange;
            int ly = y;
            for (const std::string& l : row->Lines()) {
                font->Print(l.c_str(), log->ListX() + 20, ly, image, Colour(colour), &clip);
                ly += lh + 1;
            }
            y += row->GetHeight();
        }
        image->lineColor = CVideo::TrueToHigh(128, 128, 128);
        image->DrawLine16(CPoint(x0, top), CPoint(W - 1, top));
    }
    // The toggle: frame 0 up (panel shown), frame 2 down. Kept between
    // frames: its picture is read once.
    if (!gToggle) {
        gToggle = std::make_unique<CSprite>("GFX/Interface/Message_Ena_Disa.bmp");
        gToggle->SetTotalFrames(4);
    }
    if (gToggle->GetImage()) {
        gToggle->SetFrame(log->IsToggleUp() ? 0 : 2);
        gToggle->SetDestinationImage(image);
        gToggle->MoveTo(log->ToggleX(), log->ToggleY());
        gToggle->Draw(CGXDrawType(0));
    }
}

void ReleaseMessagePictures() { gToggle.reset(); }

void DrawChat(const CChat* chat, CImage* image)
{
    if (!chat || !image)
        return;
    CRect panel(chat->panelLeft, chat->panelTop, chat->panelLeft + chat->panelWidth,
                chat->panelTop + chat->panelHeight);
    image->HalfIntensity(&panel);
    for (const auto& c : chat->country) {
        if (!c)
            continue;
        c->button->SetDestinationImage(image);
        c->button->Draw(CGXDrawType(0));
    }
    // Each player's name beside its country's button, white with a shadow,
    // in the buttons' font.
    CFont* names = InterfaceFont("GFX/fonts/garamond14bold.bmp");
    for (const auto& c : chat->country) {
        if (!c || c->slot < 0 || c->slot >= CChatSlots::kSlots || gChatSlots.slot[c->slot].name.empty())
            continue;
        const std::string text = " - " + gChatSlots.slot[c->slot].name;
        const CPoint at = c->button->GetPosition();
        names->PrintDrop(text.c_str(), at.x + 200, at.y, image, Colour(kWhite));
    }
    for (const auto& g : chat->group)
        if (g) {
            g->SetDestinationImage(image);
            g->Draw(CGXDrawType(0));
        }
    chat->field->SetDestinationImage(image);
    chat->field->Draw(CGXDrawType(0));
}

void DrawChatShowText(const CChatShowText* lines, CImage* image)
{
    if (!lines || !image)
        return;
    CFont* font = InterfaceFont("GFX/fonts/garamond18bold.bmp");
    const int fh = font->GetCellHeight();
    int y = 2 * fh + 20;
    for (const CChatShowText::ChatText& t : lines->Lines()) {
        font->PrintDrop(t.line.c_str(), 233, y + 1, image, 0);
        font->PrintDrop(t.line.c_str(), 232, y, image, Colour(kWhite));
        y += fh;
    }
}
