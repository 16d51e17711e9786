/*
 * Opens a list of entries in a framed window at the mouse and turns a chosen entry into a press of
 * the interface button it names. The entries must be in the list before Init, which measures them
 * and creates the window; without a window Update answers 1 and Draw does nothing. The list's
 * position switches between picture coordinates while drawing and screen coordinates otherwise.
 */
#include "interface/RightClickMenu.h"

#include <algorithm>

#include "interface/ButtonDB.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "graphics/Font.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "windows/Player.h"

CRightClickAction::CRightClickAction(int id, const char* text, bool enabled, int value)
    : CSelectableListBoxString(InterfaceFont("GFX/fonts/garamond14.bmp"), text, 200, value, enabled, NOID), button(id)
{
    textWidth = font->Length(shown.c_str());
}

int CRightClickWindow::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_MOUSELBUP_)
        return 0;
    return CWindow::Update(event);
}

CRightClickMenu::CRightClickMenu() : CNewListBox(200, 200, LISTBOX_MENU, 0) {}

CRightClickMenu::~CRightClickMenu()
{
    if (window) {
        if (gpInterface)
            gpInterface->RemoveWindow(window);
        delete window;
    }
    for (CNewListBoxEntry* row : *this)
        delete row;
    RemoveAll();
}

void CRightClickMenu::Init()
{
    int h = 0, w = 0;
    for (CNewListBoxEntry* row : *this) {
        h += row->GetHeight();
        w = std::max(w, row->GetWidth());
    }
    height = std::min(h, 570);
    width = w;
    window = new CRightClickWindow;
    // Leaves a margin of 10 at each side and 12 above and below: three rows of 12 give h = 36 and
    // a window 60 high.
    window->Init(nullptr, CPoint(w + 20, h + 24), 8);
    // The menu closes its window itself: close-all leaves it to the menu.
    window->held = 1;
    const CPoint m = CInput::MousePosition();
    // Starts with the pointer 14 by 16 pixels inside the window, because Update asks to close once
    // the pointer is outside.
    window->x = m.x - 14;
    window->y = m.y - 16;
    if (gpInterface)
        gpInterface->AddWindow(window);
    SetDestinationImage(window->picture);
    window->SetWithinScreen();
    // Must follow SetWithinScreen, which can shift the window.
    MoveTo(window->x + 10, window->y + 12);
}

int CRightClickMenu::Update(CGXEvent* event)
{
    if (!event || !window)
        return 1;
    const CPoint m = CInput::MousePosition();
    if (!window->isWithin(m.x, m.y) || event->GetType() == _CGXEVT_CLOSEALLWINDOWS_)
        return 1;
    if (const int r = CNewListBox::Update(event))
        return r;
    return event->GetType() == _CGXEVT_MOUSELBUP_ ? 3 : 0;
}

int CRightClickMenu::Draw(CGXDrawType type)
{
    if (!window)
        return 0;
    // The rows are drawn over a fresh frame, so the highlight never leaves
    // a trace.
    window->Redraw();
    // The destination is the window's own picture, so drawing needs picture coordinates; the
    // second MoveTo restores the screen position.
    MoveTo(10, 12);
    CNewListBox::Draw(type);
    MoveTo(window->x + 10, window->y + 12);
    return 0;
}

void CRightClickMenu::OnSelected(CNewListBoxEntry* entry)
{
    auto* action = dynamic_cast<CRightClickAction*>(entry);
    if (!action || !action->enabled)
        return;
    CGXInterfaceBaseBtn* button =
        gpPlayer && gpPlayer->buttonDB ? gpPlayer->buttonDB->GetButton(action->button) : nullptr;
    if (button) {
        button->data = action->value;
        if (button->handler)
            button->handler->HandleButtonPressed(action->button);
    }
    // Parked this far away, the window no longer holds the pointer, so the next Update answers 1.
    window->x = -10000;
    window->y = -10000;
}
