/*
 * Shows an event on a scroll that opens at a click and can be leafed through page by page. The
 * constructor builds everything and registers the window with the interface, which is why Open
 * keeps no pointer; the destructor removes it again. All drawing goes into the window's own
 * picture, so Update moves each button to screen coordinates before passing it an event, and Draw
 * moves it back to window coordinates. scrollClosed and lastPage decide which buttons are live and
 * drawn. The body list box only breaks the text into lines; DrawTextA prints them.
 */
#include "windows/EventMessage.h"

#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "interface/Button.h"
#include "interface/GenericButton.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "sprites/GameMapBase.h"
#include "world/GameMap.h"

namespace {

constexpr const char* kTitleFont = "GFX/fonts/garamond24bold.bmp";
constexpr const char* kTextFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kButtonFont = "GFX/fonts/garamond14bold.bmp";
constexpr int kCentreX = 180;

int LineHeight() { return InterfaceFont(kTextFont)->GetCellHeight(); }

}  // namespace

void CEventMessage::Open(const char* t, const char* s, const char* b, int p) { new CEventMessage(t, s, b, p); }

CEventMessage::CEventMessage(const char* t, const char* subText, const char* text, int prov)
    : province(prov), title(t ? t : "")
{
    nextPage = new CGXBtn("GFX/Interface/btn_eventpage_right.bmp", 0, 0);
    previousPage = new CGXBtn("GFX/Interface/btn_eventpage_left.bmp", 0, 0);
    closeButton = new CGXGenericButton(TextStrings.GetString("EVENTWINDOW_CLOSE"), InterfaceFont(kButtonFont), 0);
    scrollButton = new CGXBtn("GFX/Interface/btn_scroll.bmp", 0, 0);
    background = new CSprite("GFX/Interface/bgbox_event.bmp");
    openScroll = new CSprite("GFX/Interface/scroll_open.bmp");
    pageBox = new CSprite("GFX/Interface/box_pagenumber.bmp");

    const int w = background->GetWidth(), h = background->GetHeight();
    Init(nullptr, CPoint(w, h), 8);
    // The window is exactly the background, not the frame's multiple of 8.
    delete picture;
    // The picture is at least one pixel in each direction, even if the background has no size.
    picture = new CImage(w > 0 ? w : 1, h > 0 ? h : 1, 16, IMAGE_SYSTEM);
    width = w;
    height = h;

    DrawSprite(background, 0, 0);
    const unsigned short gold = TrueToHigh(255, 189, 0);
    InterfaceFont(kTitleFont)->PrintDropCenter(title.c_str(), kCentreX, 24, picture, gold);

    const int line = LineHeight();
    {
        CNewListBox sub(200, 60, LISTBOX_MENU, 0);
        sub.AddText(subText ? subText : "", 0xFFFF);
        int i = 0;
        for (CNewListBoxEntry* row : sub)
            InterfaceFont(kTextFont)->PrintDropCenter(row->GetString(), kCentreX, 68 + i++ * line, picture, 0xFFFF);
    }

    body = new CNewListBox(161, 189, LISTBOX_MENU, 0);
    body->SetDestinationImage(picture);
    body->MoveTo(80, 68);
    body->AddText(text ? text : "", 0);
    page = 0;
    const int lines = static_cast<int>(body->GetSize());
    // One is subtracted so that a full last page does not add an empty one: if a page held 10
    // lines, 10 lines would give page 0 as the last and 11 would give page 1.
    lastPage = lines > 0 ? (lines - 1) / kLinesPerPage : 0;

    // Without a positive province there is no such button, and its null pointer is what the
    // layout, Update and Draw go by.
    if (province > 0)
        gotoButton = new CGXGenericButton(TextStrings.GetString("EVENTWINDOW_GOTO"), InterfaceFont(kButtonFont), 0);
    for (CSprite* s : {static_cast<CSprite*>(pageBox), static_cast<CSprite*>(nextPage),
                       static_cast<CSprite*>(previousPage), static_cast<CSprite*>(closeButton),
                       static_cast<CSprite*>(gotoButton), static_cast<CSprite*>(scrollButton)})
        if (s)
            s->SetDestinationImage(picture);
    closeButton->shortcut = 13;
    scrollButton->MoveTo(42, 123);
    previousPage->MoveTo(142, 229);
    pageBox->MoveTo(172, 229);
    nextPage->MoveTo(204, 229);
    closeButton->MoveTo(CloseX(), kButtonTop);
    if (gotoButton)
        gotoButton->MoveTo(GotoX(), kButtonTop);
    if (gpInterface)
        gpInterface->AddWindow(this);
}

CEventMessage::~CEventMessage()
{
    if (gpInterface)
        gpInterface->RemoveWindow(this);
    delete nextPage;
    delete previousPage;
    delete closeButton;
    delete gotoButton;
    delete scrollButton;
    delete background;
    delete openScroll;
    delete pageBox;
    delete body;
}

int CEventMessage::CloseX() const
{
    // With both buttons, one ends at 170 and the other starts at 190, which leaves a gap of 20
    // around the centre at 180. Alone, a close button 80 wide starts at 180 - 40 = 140.
    return gotoButton ? 190 : kCentreX - closeButton->GetWidth() / 2;
}

int CEventMessage::GotoX() const { return gotoButton ? 170 - gotoButton->GetWidth() : 0; }

void CEventMessage::DrawSprite(CSprite* sprite, int px, int py)
{
    if (!sprite)
        return;
    sprite->SetDestinationImage(picture);
    sprite->MoveTo(px, py);
    sprite->Draw(kDrawPassMap);
}

void CEventMessage::RedrawOpenScroll()
{
    // Text stays in the picture once printed, so the whole background is painted again before a
    // page is drawn. Callers must do this before DrawTextA, or two pages would overlap.
    DrawSprite(background, 0, 0);
    DrawSprite(openScroll, 0, 0);
    InterfaceFont(kTitleFont)->PrintDropCenter(title.c_str(), kCentreX, 22, picture, TrueToHigh(255, 189, 0));
}

void CEventMessage::DrawTextA()
{
    const int line = LineHeight();
    // Page 0 skips nothing; each later page first passes over the lines of the pages before it.
    // The last page may end early when the lines run out.
    int skip = page * kLinesPerPage, i = 0;
    for (CNewListBoxEntry* row : *body) {
        if (skip > 0) {
            --skip;
            continue;
        }
        if (i == kLinesPerPage)
            break;
        InterfaceFont(kTextFont)->PrintCenter(row->GetString(), kCentreX, 86 + i++ * line, picture, 0);
    }
}

int CEventMessage::UpdateAt(CGXBtn* button, int px, int py, CGXEvent* event)
{
    // px and py are relative to the window; adding its position lets the button compare itself
    // with screen coordinates, wherever the window now lies.
    button->MoveTo(x + px, y + py);
    return button->Update(event);
}

int CEventMessage::Update(CGXEvent* event)
{
    int r = UpdateAt(closeButton, CloseX(), kButtonTop, event);
    // A fired close button answers 1; any other non-zero answer is passed on unchanged, and no
    // other button sees the event.
    if (r != 0)
        return closeButton->fired ? 1 : r;
    if (gotoButton) {
        r = UpdateAt(gotoButton, GotoX(), kButtonTop, event);
        // Centres the map on the event's province. If the button answers without firing, the event
        // goes on to the buttons below.
        if (r != 0 && gotoButton->fired) {
            const CPoint centre = CGameMap::GetCenterPoint(province);
            CGameMapBase::SetFocus(centre.x, centre.y);
            CGameMapBase::InvalidateMap();
            return 3;
        }
    }
    // The page buttons are live only on an open scroll with more than one page. This branch always
    // returns, so the scroll button cannot react during paging.
    if (!scrollClosed && lastPage > 0) {
        r = UpdateAt(nextPage, 204, 229, event);
        if (r != 0 && nextPage->fired) {
            RedrawOpenScroll();
            // At the last page the number stays as it is and the same page is drawn again; the
            // other button stops at page 0 in the same way.
            if (page < lastPage)
                ++page;
            DrawTextA();
            return r;
        }
        r = UpdateAt(previousPage, 142, 229, event);
        if (r != 0 && previousPage->fired) {
            RedrawOpenScroll();
            if (page > 0)
                --page;
            DrawTextA();
            return r;
        }
        return CWindow::Update(event);
    }
    // A single page keeps the scroll's place live after opening: a click
    // there prints the same page again.
    r = UpdateAt(scrollButton, 42, 123, event);
    if (r != 0 && scrollButton->fired) {
        RedrawOpenScroll();
        scrollClosed = 0;
        DrawTextA();
        return r;
    }
    return CWindow::Update(event);
}

int CEventMessage::Draw(CGXDrawType type)
{
    if (scrollClosed) {
        // Update left the button at its screen position, but it draws into the window's picture,
        // so it is moved back first. The same holds for the other buttons below.
        scrollButton->MoveTo(42, 123);
        scrollButton->Draw(type);
    } else if (lastPage > 0) {
        nextPage->MoveTo(204, 229);
        previousPage->MoveTo(142, 229);
        nextPage->Draw(type);
        previousPage->Draw(type);
        DrawSprite(pageBox, 172, 229);
    }
    closeButton->MoveTo(CloseX(), kButtonTop);
    closeButton->Draw(type);
    if (gotoButton) {
        gotoButton->MoveTo(GotoX(), kButtonTop);
        gotoButton->Draw(type);
    }
    return CWindow::Draw(type);
}
