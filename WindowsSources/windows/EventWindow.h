// CEventWindow: the local player's window of a fired event. It shows the
// event's title and description, one button per action that has commands,
// and over a button the lines of what that action will do. A press hands
// the choice to the event (which broadcasts it) and closes the window.
//
// Alone (not in a network game) the window holds the clock while it is
// open; it gives back only the hold it took. With the hands-off switch on
// it takes action A at its first update.
#pragma once

#include <cstddef>
#include <cstdint>

#include "interface/MessageBoxes.h"

class CGXGameEvent;

class CEventWindow : public CInterfaceWindow {
public:
    // The rollover buffer's size; a text is cut at kRolloverSize - 1.
    static constexpr size_t kRolloverSize = 8192;

    explicit CEventWindow(CGXGameEvent* event);
    ~CEventWindow() override;

    int Update(CGXEvent* event) override;
    void Init() override;
    int HandleButtonPressed(int button) override;
    int IsDisabled(int) override { return 0; }
    // The effect lines of action A to D for buttons 0 to 3, the empty text
    // for any other. One buffer serves every window: copy before the next
    // call.
    const char* GetButtonRollover(int button) override;

    // The localised name of a city building (0 shipyard ... 4 courthouse);
    // the empty text for any other number.
    static const char* GetABuildingName(int building);
    // The text width for a description of that many characters.
    static int TextWidth(size_t descriptionLength);
    // Opens and lays out the window for an event (the event's opener).
    static void Open(CGXGameEvent* event);

    // The newest event window still open; null when none is.
    static inline CEventWindow* _pLast = nullptr;

    CGXGameEvent* event;  // not owned
    int32_t tookHold = 0;
    // The layout, in the window's own coordinates.
    int32_t textWidth = 400;
    int32_t titleY = 32;
    int32_t descriptionY = 0;
    int32_t infoY = 0;
    int32_t buttonsY = 0;
};

// Writes the effect lines of an event's action into out (at most size - 1
// characters, always terminated) and answers out.
const char* EventActionText(CGXGameEvent& event, int action, char* out, size_t size);

// Installs the window as the events' local opener.
void InstallEventWindow();
