// CHints: the small floating box that shows one numbered playing hint at a
// time ("HINT_1", "HINT_2" ...), with Next, Previous and Close buttons and
// the show-hints check box. Where the player left off lives in the settings
// record (word 591, the hint after the one shown, seen from the last
// direction of travel; word 590, whether the box opens by itself when the
// start box closes), so the hints go on across games and runs. Whoever
// opens a box keeps no pointer: it joins the interface's window list and
// is deleted there when it closes; its destructor writes the settings.
#pragma once

#include <cstdint>

#include "interface/Window.h"

class CGXBtn;
class CGXGenericButton;
class CNewListBox;

class CHints : public CWindow {
public:
    CHints();
    ~CHints() override;
    CHints(const CHints&) = delete;
    CHints& operator=(const CHints&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // Shows the next hint; a missing or empty text starts again at 1.
    void InitHintBox();
    // Shows the previous hint: the search goes down from the candidate to
    // the first hint that has a text, and stops at 1 (showing what the
    // table has for it) when none has.
    void PreviousHintBox();

    // The highest number a step back starts from.
    static constexpr int kHighestHint = 100;
    // True when the table has no text for the hint number.
    static bool IsMissing(int number);

    CGXBtn* checkBox = nullptr;        // owned: down means "show hints"
    CGXGenericButton* close = nullptr;  // owned
    CGXGenericButton* next = nullptr;   // owned
    CGXGenericButton* previous = nullptr;  // owned
    CNewListBox* text = nullptr;        // owned, rebuilt for every hint
    int32_t number = 0;                 // the hint shown
    int32_t forward = 1;                // the last step went forward

private:
    void NewTextList();
    void PlaceButtons(int ox, int oy);
    // The text of a hint number (the table's answer for a missing key).
    static const char* HintText(int number);
};
