// The chat line of a network game: a text field, a button per other
// player's country to pick recipients one by one, and six buttons that pick
// groups of them; Return sends the line as one chat event per recipient.
//
// The text field is the interface's edit box; the country buttons are the
// interface's picture buttons (their four frames the name in four colours)
// and stay down once pressed; the six group buttons are its caption buttons.
#pragma once

#include <memory>
#include <string>

#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/GenericButton.h"
#include "session/MessageLog.h"

class CChat {
public:
    static constexpr int kMaxText = 256;
    // The group buttons, in the order of their keys.
    enum Group { kNeighbor, kReligion, kEnemy, kAllies, kAll, kNone, kGroups };
    static const char* const kGroupKeys[kGroups];

    CChat(int x, int y);
    // 1 close me (Escape), 3 taken, 0 not taken.
    int Update(CGXEvent* event);

    struct CountryButton {
        std::unique_ptr<CGXBtn> button;
        std::string caption;
        int slot = -1;
    };
    std::unique_ptr<CountryButton> country[CChatSlots::kSlots];
    std::unique_ptr<CGXGenericButton> group[kGroups];
    int panelLeft = 0, panelTop = 0, panelWidth = 0, panelHeight = 0;
    // The text field: typed keys while it has the focus, Return sets its
    // entered flag, a left release moves the focus.
    std::unique_ptr<CEditBox> field;
    std::string Text() const { return field->GetString(); }
    int HasFocus() const { return field->active; }
    void Focus()
    {
        field->active = 1;
        field->cursorShown = 1;
    }
    int x, y;

private:
    void SetGroup(Group g);
};

// The interface root's handling of an open chat line: 3 or 0. On Return the
// line goes to the local player (a local event) and to every chosen
// recipient (an event sent to the other machines); the chat line is then
// deleted, as it is on Escape. The log's open flag comes back as it was
// when the chat opened.
int UpdateChat(std::unique_ptr<CChat>& chat, CGXEvent* event);
