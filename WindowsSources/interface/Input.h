// CInput (gpInput): mouse and keyboard become input events (CGXInputEvent,
// types 12 wheel, 13 move, 14 left up, 15 right up, 17 left down, 18 left
// held, 19 double click, 21 key) in the game's key codes. The window
// procedure hands it keys and mouse buttons; Update() samples the cursor once
// per frame. All state is class-wide.
#pragma once

#include <cstdint>

#include "foundation/Point.h"

class CGXEvent;
class CGXInputEvent;

// Objects that take input events from the interface root.
class CInputable {
public:
    virtual ~CInputable() = default;
    virtual int HandleInput(CGXInputEvent* event) = 0;
};

// Game key codes of the special keys.
enum GXKeyCode : int32_t {
    GXKEY_UP = 1,
    GXKEY_DOWN = 2,
    GXKEY_LEFT = 3,
    GXKEY_RIGHT = 4,
    GXKEY_DELETE = 7,
    GXKEY_BACKSPACE = 8,
    GXKEY_RETURN = 13,
    GXKEY_ESCAPE = 14,
    GXKEY_HOME = 16,
    GXKEY_END = 17,
    GXKEY_PAUSE = 19,
    GXKEY_SECTION = -89,  // virtual key 220
    GXKEY_PAGEUP = 260,
    GXKEY_PAGEDOWN = 261,
    GXKEY_F11 = 266,
    GXKEY_TAB = 267,
};

// The wheel event has no name of its own among the event types.
constexpr int kInputWheel = 12;

class CInput {
public:
    virtual ~CInput() = default;

    int Create() { return 1; }
    void ShutDown() {}

    // The per-frame sample: a move event when the cursor moved, a held event
    // while the left button is held.
    static void Update();

    // A character message (codes 17, 9 and -89 come as special keys).
    static void GenerateKeyboardEvent(int key, int extra);
    // A key-down message: Shift and Control flags, the special keys' events,
    // F12 without Shift toggles the console (never queued).
    static void SetSpecialKeys(int virtualKey, int extra);
    // A key-up message: Shift and Control flags.
    static void SetUpKeys(int virtualKey, int extra);

    // The window procedure's mouse messages (positions in window
    // coordinates). None makes an event before the game clock exists.
    static void LeftButtonDown(int x, int y, int buttons);
    static void LeftButtonUp(int x, int y, int buttons);
    static void LeftDoubleClick(int x, int y, int buttons);
    static void RightButtonDown();
    static void RightButtonUp(int x, int y, int buttons);
    static void Wheel(int delta, int x, int y);
    // The middle button makes no event: while it is held, each sample
    // measures how far the mouse was dragged from where it went down, per
    // axis and limited to +-kMiddleReach (_MiddleRel); the map scrolls while
    // a drag reaches the limit.
    static void MiddleButtonDown(int x, int y);
    static void MiddleButtonUp();
    static constexpr int kMiddleReach = 100;

    static int LeftButtonHold() { return _isLeftButton; }
    static int RightButtonHold() { return _isRightButton; }
    // The last sample clamped to the back buffer.
    static CPoint MousePosition() { return _ClippedPos; }
    // The same point, writable: the saved interface restores it.
    static CPoint* GetMousePosition() { return &_ClippedPos; }
    static CPoint MouseRelative() { return _RelativePos; }
    // Whether the last sample found the pointer over the window with the
    // window focused (always so for a cursor source other than the
    // platform's): only then does a pointer at an edge scroll the map.
    static bool PointerInWindow() { return _isInWindow != 0; }

    // Builds an input event (local only, receiver everybody).
    static CGXInputEvent* MakeEvent(int type, int key, int extra, int x, int y);

    // Where the cursor is, in screen coordinates (GetCursorPos by default).
    using CursorSource = bool (*)(CPoint* screen);
    static void SetCursorSource(CursorSource source);
    // Where new input events go (the scheduler's input list by default).
    using PostHook = void (*)(CGXInputEvent* event);
    static void SetPostHook(PostHook hook);
    // Flags, positions and hooks back to their start values.
    static void Reset();

    static inline int32_t _isLeftButton = 0;
    static inline int32_t _isRightButton = 0;
    static inline int32_t _isShift = 0;
    static inline int32_t _isControl = 0;
    static inline int32_t _LastMoved = 0;
    static inline CPoint _PrevPos;
    static inline CPoint _RelativePos;
    static inline CPoint _ClippedPos;
    static inline int32_t _isMiddle = 0;
    static inline int32_t _isInWindow = 1;
    static inline CPoint _MiddleStart;
    static inline CPoint _MiddleRel;

private:
    static void Post(int type, int key, int extra, int x, int y);
};

extern CInput* gpInput;

// The clock's tick count (0 without a clock): the time base of button
// repeats and of the last mouse move.
uint32_t InterfaceClockTicks();
