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
#include "interface/ListBox.h"
#include "interface/Button.h"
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

// A row of the log's list box: one logged line, wrapped by its entry, in
// the entry's colour (white under the mouse when the line names a place).
class CGameLogRow : public CNewListBoxEntry {
public:
    explicit CGameLogRow(CGameLogEntry* e) : entry(e) { selectable = 1; }
    int GetHeight() override { return entry->GetHeight(); }
    int GetWidth() override { return entry->GetWidth(); }
    void MoveTo(int nx, int ny) override
    {
        CNewListBoxEntry::MoveTo(nx, ny);
        entry->MoveTo(nx, ny);
    }
    void HighlightOn(int) override { highlighted = entry->highlighted = 1; }
    void HighlightOff() override { highlighted = entry->highlighted = 0; }
    // Right click: properties of its type; double click: its place.
    int Update(CGXEvent* event) override { return entry->Update(event); }
    int Draw(CGXDrawType) override
    {
        CFont* font = InterfaceFont(kFont14);
        if (!destination || !font)
            return 0;
        // Unclipped: the list is five lines high and its rows one pixel
        // more each, so the newest row overhangs the list's bottom edge.
        const int lh = MessageDisplay::LineHeight(kFont14) + 1;
        int ly = y;
        for (const std::string& l : entry->Lines()) {
            font->Print(l.c_str(), x + 20, ly, destination, Colour(entry->TextColour()));
            ly += lh;
        }
        return 0;
    }
    CGameLogEntry* entry;
};

// The toggle "GFX/Interface/Message_Ena_Disa.bmp" (stays where a click
// leaves it, shortcut m, hit on its whole rectangle; up shows the panel)
// and the rows' list box (small kind), placed by the panel's geometry.
class CMessageLogPanelWidgets : public CMessageLogWidgets {
public:
    explicit CMessageLogPanelWidgets(CMessageHistoryList& p)
        : panel(p), toggle("GFX/Interface/Message_Ena_Disa.bmp", 0, 0),
          list(panel.ListWidth(), panel.ListHeight(), LISTBOX_SMALL, 0)
    {
        toggle.popsUp = 0;
        toggle.Up();
        toggle.shortcut = 'm';
        toggle.rectangleHit = 1;
        Place(panel.IsOpen() != 0);
    }
    ~CMessageLogPanelWidgets() override
    {
        // The rows are the list box's; the entries they show are the panel's.
        for (CNewListBoxEntry* row : list)
            delete row;
        list.RemoveAll();
    }
    void AddRow(CGameLogEntry* entry) override
    {
        auto* row = new CGameLogRow(entry);
        row->destination = list.GetDestinationImage();
        list.Append(row);
        for (int i = 0; i < 5; ++i)
            list.ScrollDown();
    }
    void RemoveRow(CGameLogEntry* entry) override
    {
        for (auto at = list.Begin(); !at.IsEnd(); at = at.Next()) {
            auto* row = static_cast<CGameLogRow*>(*at);
            if (row->entry == entry) {
                list.RemoveEntry(at);
                delete row;
                return;
            }
        }
    }
    void SetToggleUp(bool up) override
    {
        if (up)
            toggle.Up();
        else
            toggle.Down();
    }
    int UpdateToggle(CGXEvent* event, bool& up) override
    {
        Place(panel.IsOpen() != 0);
        const int r = toggle.Update(event);
        up = toggle.isUp();
        return r;
    }
    int UpdateRows(CGXEvent* event) override
    {
        Place(true);
        return list.Update(event);
    }
    void Draw(CImage* image, bool open) override
    {
        Place(open);
        if (open) {
            const int W = image->width, H = image->height;
            const int x0 = panel.GetStartPos(), top = panel.BandTop();
            CRect strip(x0, top, W, H);
            image->HalfIntensity(&strip);
            list.SetDestinationImage(image);
            list.Draw(CGXDrawType(0));
            image->lineColor = CVideo::TrueToHigh(128, 128, 128);
            image->DrawLine16(CPoint(x0, top), CPoint(W - 1, top));
        }
        toggle.SetDestinationImage(image);
        toggle.Draw(CGXDrawType(0));
    }

private:
    // The back buffer's size may change after the panel was made.
    void Place(bool open)
    {
        if (list.width != panel.ListWidth() || list.height != panel.ListHeight()) {
            list.width = panel.ListWidth();
            list.height = panel.ListHeight();
        }
        if (list.x != panel.ListX() || list.y != panel.ListY() || list.width != lastWidth) {
            lastWidth = list.width;
            list.MoveTo(panel.ListX(), panel.ListY());
        }
        const int h = toggle.GetHeight() > 0 ? toggle.GetHeight() : CMessageHistoryList::kToggleHeight;
        const int H = MessageDisplay::Height();
        toggle.MoveTo(panel.GetStartPos(), open ? H - panel.BandHeight() - 15 : H - h);
    }

    CMessageHistoryList& panel;
    CGXBtn toggle;
    CNewListBox list;
    int lastWidth = -1;
};

CMessageLogWidgets* MakeLogWidgets(CMessageHistoryList& panel)
{
    // Without the interface's fonts (headless) the panel goes without.
    if (!gpFontDB || !gpFontDB->GetFont(kFont14))
        return nullptr;
    return new CMessageLogPanelWidgets(panel);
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
    gMessageDisplay.MakeLogWidgets = MakeLogWidgets;
    if (!gMessageDisplay.OpenProperties)
        gMessageDisplay.OpenProperties = OpenProperties;
}

void DrawMessageLog(CImage* image)
{
    if (gpLogHistory)
        gpLogHistory->Draw(image);
}

void ReleaseMessagePictures()
{
    if (gpLogHistory)
        gpLogHistory->DropWidgets();
}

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
