/*
 * Turns cursor samples, keys and mouse buttons into input events and keeps the current button and
 * modifier state. The message handlers set flags and post at once; Update compares the cursor with
 * the last sample and uses the flags for held events and middle drags. Queued events pass through
 * Post, which hands them to the hook if one is set and otherwise to the scheduler. The console
 * toggle goes straight to its receiver.
 */
#include "interface/Input.h"

#include "interface/InterfaceHooks.h"

#include "WindowsCompat/WinUser.h"
#include "graphics/Video.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "foundation/GXID.h"
#include "session/Scheduler.h"
#include "session/Timer.h"

CInput* gpInput = nullptr;

namespace {

bool CursorFromPlatform(CPoint* p)
{
    Windows::POINT pt{};
    if (!Windows::GetCursorPos(&pt))
        return false;
    p->x = static_cast<int32_t>(pt.x);
    p->y = static_cast<int32_t>(pt.y);
    return true;
}

CInput::CursorSource gCursorSource = CursorFromPlatform;
CInput::PostHook gPostHook = nullptr;

// Virtual keys of the special keys.
enum : int {
    VK_SHIFT_ = 16,
    VK_CONTROL_ = 17,
    VK_PAUSE_ = 19,
    VK_TAB_ = 9,
    VK_ESCAPE_ = 27,
    VK_PRIOR_ = 33,
    VK_NEXT_ = 34,
    VK_END_ = 35,
    VK_HOME_ = 36,
    VK_LEFT_ = 37,
    VK_UP_ = 38,
    VK_RIGHT_ = 39,
    VK_DOWN_ = 40,
    VK_DELETE_ = 46,
    VK_F1_ = 112,
    VK_F10_ = 121,
    VK_F11_ = 122,
    VK_F12_ = 123,
    VK_OEM_5_ = 220,
};

// The game key code of a special key; 0 for a key that makes no event.
int SpecialKeyCode(int vk, bool shift)
{
    switch (vk) {
    case VK_UP_: return GXKEY_UP;
    case VK_DOWN_: return GXKEY_DOWN;
    case VK_LEFT_: return GXKEY_LEFT;
    case VK_RIGHT_: return GXKEY_RIGHT;
    case VK_DELETE_: return GXKEY_DELETE;
    case VK_ESCAPE_: return GXKEY_ESCAPE;
    case VK_HOME_: return GXKEY_HOME;
    case VK_END_: return GXKEY_END;
    case VK_PAUSE_: return GXKEY_PAUSE;
    case VK_OEM_5_: return GXKEY_SECTION;
    case VK_PRIOR_: return GXKEY_PAGEUP;
    case VK_NEXT_: return GXKEY_PAGEDOWN;
    case VK_TAB_: return GXKEY_TAB;
    case VK_F11_: return GXKEY_F11;
    case VK_F12_: return shift ? GXKEY_TAB : 0;
    default: break;
    }
    if (vk >= VK_F1_ && vk <= VK_F10_) {
        // F1 to F10 count down from 255 to 246 without Shift and up from 256 to 265 with it: F3
        // gives 253, or 258 with Shift.
        const int n = vk - VK_F1_ + 1;
        return shift ? 255 + n : 256 - n;
    }
    return 0;
}

}  // namespace

uint32_t InterfaceClockTicks() { return gpTimer ? gpTimer->m_nAnimTicks : 0; }

void CInput::SetCursorSource(CursorSource source) { gCursorSource = source ? source : CursorFromPlatform; }
void CInput::SetPostHook(PostHook hook) { gPostHook = hook; }

void CInput::Reset()
{
    _isLeftButton = _isRightButton = _isShift = _isControl = 0;
    _isMiddle = 0;
    _isInWindow = 1;
    _LastMoved = 0;
    _PrevPos = _RelativePos = _ClippedPos = CPoint();
    _MiddleStart = _MiddleRel = CPoint();
    gCursorSource = CursorFromPlatform;
    gPostHook = nullptr;
}

// The caller receives a newly allocated event. The extra value lands in modifier, which carries
// the mouse buttons or the wheel direction as well as key data.
CGXInputEvent* CInput::MakeEvent(int type, int key, int extra, int x, int y)
{
    auto* event = new CGXInputEvent(type, ALLID);
    event->SetFlags(0, 1);
    CGXInputEventData* d = event->GetData();
    d->key = key;
    d->modifier = extra;
    d->x = x;
    d->y = y;
    return event;
}

void CInput::Post(int type, int key, int extra, int x, int y)
{
    CGXInputEvent* event = MakeEvent(type, key, extra, x, y);
    // The hook replaces the scheduler and is handed the only pointer to the event.
    if (gPostHook)
        gPostHook(event);
    else
        PostInputEvent(event);
}

void CInput::Update()
{
    CPoint pos;
    _isInWindow = gCursorSource != CursorFromPlatform || Windows::IsCursorInGameWindow() ? 1 : 0;
    // A failed read repeats the last position, so it makes no move event.
    if (!gCursorSource(&pos))
        pos = _PrevPos;
    else {
        pos.x -= CVideo::FrontClipper.left;
        pos.y -= CVideo::FrontClipper.top;
    }
    if (pos.x < 0)
        pos.x = 0;
    if (pos.y < 0)
        pos.y = 0;
    // Only the low side is clamped so far, so a move event can carry a position past the right or
    // bottom edge. _RelativePos keeps the last step while the mouse rests.
    if (pos.x != _PrevPos.x || pos.y != _PrevPos.y) {
        _RelativePos = pos - _PrevPos;
        Post(_CGXEVT_MOUSEMOVE_, 0, 0, pos.x, pos.y);
        _LastMoved = static_cast<int32_t>(InterfaceClockTicks());
    }
    _PrevPos = pos;
    const int w = CVideo::GetBackBufferWidth(), h = CVideo::GetBackBufferHeight();
    CPoint clipped = pos;
    if (clipped.x > w - 1)
        clipped.x = w - 1 < 0 ? 0 : w - 1;
    if (clipped.y > h - 1)
        clipped.y = h - 1 < 0 ? 0 : h - 1;
    _ClippedPos = clipped;
    if (_isMiddle) {
        auto limit = [](int d) { return d < -kMiddleReach ? -kMiddleReach : (d > kMiddleReach ? kMiddleReach : d); };
        // Measured from the sample before it is clipped to the back buffer: pressed at x 500 and
        // now at 650, the drag of 150 is limited to 100.
        _MiddleRel = CPoint(limit(pos.x - _MiddleStart.x), limit(pos.y - _MiddleStart.y));
    }
    if (_isLeftButton)
        Post(_CGXEVT_MOUSELBHELD_, 0, 0, _ClippedPos.x, _ClippedPos.y);
}

void CInput::GenerateKeyboardEvent(int key, int extra)
{
    // Tab and the section key already arrive through SetSpecialKeys, so posting their characters
    // too would act twice; 17 would be read as GXKEY_END.
    if (key == 17 || key == 9 || key == GXKEY_SECTION)
        return;
    Post(_CGXEVT_KEYUP_, key, extra, 0, 0);
}

void CInput::SetSpecialKeys(int vk, int extra)
{
    if (vk == VK_SHIFT_) {
        _isShift = 1;
        return;
    }
    if (vk == VK_CONTROL_) {
        _isControl = 1;
        return;
    }
    // Only plain F12 is the console key; with Shift it goes on to SpecialKeyCode and becomes
    // GXKEY_TAB.
    if (vk == VK_F12_ && !_isShift) {
        // The console opens and closes at once, outside the event queues.
        CGXGenericEvent toggle(_CGXEVT_TOGGLE_CONSOLE_, ALLID);
        if (InterfaceHooks::Receiver console = InterfaceHooks::GetConsole())
            console(&toggle);
        return;
    }
    const int code = SpecialKeyCode(vk, _isShift != 0);
    // Posted on key-down despite the type's name, the same type that typed characters use;
    // SetUpKeys posts nothing.
    if (code != 0)
        Post(_CGXEVT_KEYUP_, code, extra, 0, 0);
}

void CInput::SetUpKeys(int vk, int)
{
    if (vk == VK_SHIFT_)
        _isShift = 0;
    else if (vk == VK_CONTROL_)
        _isControl = 0;
}

void CInput::LeftButtonDown(int x, int y, int buttons)
{
    if (!gpTimer)
        return;
    _isLeftButton = 1;
    Post(_CGXEVT_MOUSELBDOWN_, 0, buttons, x, y);
}

void CInput::LeftButtonUp(int x, int y, int buttons)
{
    if (!gpTimer)
        return;
    _isLeftButton = 0;
    Post(_CGXEVT_MOUSELBUP_, 0, buttons, x, y);
}

void CInput::LeftDoubleClick(int x, int y, int buttons)
{
    if (!gpTimer)
        return;
    // The held flag is left alone, so a double click by itself starts no held events.
    Post(_CGXEVT_MOUSELBDOUBLECLICK_, 0, buttons, x, y);
}

void CInput::RightButtonDown()
{
    if (!gpTimer)
        return;
    // The press makes no event; RightButtonUp reports the click.
    _isRightButton = 1;
}

void CInput::RightButtonUp(int x, int y, int buttons)
{
    if (!gpTimer)
        return;
    _isRightButton = 0;
    Post(_CGXEVT_MOUSERBUP_, 0, buttons, x, y);
}

void CInput::MiddleButtonDown(int x, int y)
{
    if (!gpTimer)
        return;
    _isMiddle = 1;
    _MiddleStart = CPoint(x, y);
    _MiddleRel = CPoint();
}

void CInput::MiddleButtonUp()
{
    // A release always ends the drag, so that no scroll outlives the button.
    _isMiddle = 0;
    _MiddleRel = CPoint();
}

void CInput::Wheel(int delta, int x, int y)
{
    if (!gpTimer)
        return;
    // Only the direction is kept, and it travels as the modifier: 120 and 240 both give 1. Unlike
    // the button handlers, this one shifts the position by the front clipper, as Update does with
    // screen coordinates.
    const int dir = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    Post(kInputWheel, 0, dir, x - CVideo::FrontClipper.left, y - CVideo::FrontClipper.top);
}
