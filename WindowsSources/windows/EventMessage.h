// CEventMessage: the floating window of the event-window message kind: a
// title, a short sub-text and a rolled-up scroll. A click on the scroll
// opens it on the body text in pages of ten lines with page arrows; Close
// (also Return) closes the window, and Goto, shown when the message names
// a province, centres the map on it and leaves the window open. The window
// joins the interface's window list itself and is deleted there when its
// Update answers 1.
//
// Everything draws into the window's own picture, which has the size of
// the background; the buttons are hit-tested at their screen places and
// drawn at their places in the picture.
#pragma once

#include <cstdint>
#include <string>

#include "interface/Window.h"

class CGXBtn;
class CGXGenericButton;
class CNewListBox;
class CSprite;

class CEventMessage : public CWindow {
public:
    CEventMessage(const char* title, const char* subText, const char* body, int province);
    ~CEventMessage() override;
    CEventMessage(const CEventMessage&) = delete;
    CEventMessage& operator=(const CEventMessage&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // Prints the ten body lines of the current page into the picture.
    void DrawTextA();

    static constexpr int kLinesPerPage = 10;
    static constexpr int kButtonTop = 294;
    // Opens the window for the message gateway (installed at start-up).
    static void Open(const char* title, const char* subText, const char* body, int province);

    CGXBtn* nextPage = nullptr;              // owned
    CGXBtn* previousPage = nullptr;          // owned
    CGXGenericButton* closeButton = nullptr;  // owned, Return
    CGXGenericButton* gotoButton = nullptr;   // owned, none without a province
    CGXBtn* scrollButton = nullptr;          // owned
    int32_t scrollClosed = 1;
    int32_t page = 0;
    int32_t lastPage = 0;
    int32_t province = 0;
    std::string title;
    CSprite* background = nullptr;  // owned; its size is the window's
    CSprite* openScroll = nullptr;  // owned
    CSprite* pageBox = nullptr;     // owned
    CNewListBox* body = nullptr;    // owned: the body broken into lines

private:
    // Background, open scroll and the title again (after a page turn or
    // the scroll's opening).
    void RedrawOpenScroll();
    void DrawSprite(CSprite* sprite, int px, int py);
    // Moves a button to its screen place and hands it the event.
    int UpdateAt(CGXBtn* button, int px, int py, CGXEvent* event);
    int CloseX() const;
    int GotoX() const;
};
