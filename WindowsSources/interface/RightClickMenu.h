// The right-click menu: a small framed window at the mouse holding a list of
// entries, each standing for an interface button. Choosing one hands the
// entry's number to that button and runs its handler; the menu closes as
// soon as the pointer leaves its window, and so after a choice.
#pragma once

#include <cstdint>

#include "interface/ListBox.h"
#include "interface/Window.h"

class CRightClickAction : public CSelectableListBoxString {
public:
    CRightClickAction(int button, const char* text, bool enabled, int value);
    int GetHeight() override { return 12; }
    int GetWidth() override { return textWidth; }

    int32_t button = 0;
    int32_t textWidth = 0;
};

// The frame: dragged and raised like any window; a release inside is left
// to the menu.
class CRightClickWindow : public CWindow {
public:
    int Update(CGXEvent* event) override;
};

class CRightClickMenu : public CNewListBox {
public:
    CRightClickMenu();
    ~CRightClickMenu() override;

    // Sizes the list to its entries and opens the window at the mouse.
    void Init();
    // 1: close the menu (the owner deletes it).
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void OnSelected(CNewListBoxEntry* entry) override;

    CRightClickWindow* window = nullptr;
};
