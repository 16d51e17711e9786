// The message-settings page on the screen: the list of headings and message
// rows (each with the icon of its type's choice), the four radio choices,
// the title and labels of the selected type, and OK, CANCEL and DEFAULT.
// The page's state and rules live in gMessageHandler (session/
// MessageHandler.h); this page builds the widgets around it, turns what the
// player does with them into the handler's page operations and draws it.
// The hosting settings window makes it on its "INGAME_MESSAGES" button,
// hands it every event until Update answers 1 and then deletes it.
#pragma once

#include <vector>

#include "graphics/Sprite.h"

class CGXGenericButton;
class CNewListBox;
class CNewListBoxEntry;
class CNewRadioButton;

class CMessageSettingsPage : public CDrawable {
public:
    // (x, y, width, height): the hosting window's rectangle.
    CMessageSettingsPage(int x, int y, int width, int height);
    ~CMessageSettingsPage() override;
    CMessageSettingsPage(const CMessageSettingsPage&) = delete;
    CMessageSettingsPage& operator=(const CMessageSettingsPage&) = delete;

    // 0 not taken, 3 taken, 1 the page is finished (OK or CANCEL).
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // The list row of the handler's page row n.
    CNewListBoxEntry* Row(int n) const { return rows[static_cast<size_t>(n)]; }

    CNewListBox* list = nullptr;
    CNewRadioButton* radio = nullptr;
    CGXGenericButton* ok = nullptr;
    CGXGenericButton* cancel = nullptr;
    CGXGenericButton* def = nullptr;
    CSprite* background = nullptr;
    int32_t x, y, width, height;

private:
    // The list's selection reaches the handler; the radio group and the
    // first choice's state follow the handler.
    void FollowSelection();
    void ShowChoice();

    std::vector<CNewListBoxEntry*> rows;
    CNewListBoxEntry* lastSelected = nullptr;
};
