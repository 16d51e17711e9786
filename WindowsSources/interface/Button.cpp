/*
 * Builds button pictures of four frames side by side and turns pointer, key and clock events into
 * a raised or pressed state. The constructors that take a text or bitmap make the picture first,
 * then run Init, and print last, because DrawButton centres by the frame width. From then on
 * Update drives the button: it clears fired and repeatDue, changes state and frame, and calls OnUp
 * or OnDown. Both flags describe one event, so an owner must read them before handing over the
 * next.
 */
#include "interface/Button.h"

#include <algorithm>
#include <cstring>

#include "graphics/Font.h"
#include "interface/InterfaceHooks.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

CGXBtn::CGXBtn() : CSprite(nullptr)
{
    shortcut = 0;
    id = 0;
    Init();
}

CGXBtn::CGXBtn(int width, int height, int bits) : CSprite(width, height, bits)
{
    hasObjectId = 1;
    Init();
}

CGXBtn::CGXBtn(const char* text, CFont* font, const CGXID& object, int key) : CSprite(nullptr)
{
    hasObjectId = 1;
    objectId = object;
    shortcut = key;
    MakeTextPicture(text, font, 0, false);
    Init();
    DrawButton(text, font, 0);
}

CGXBtn::CGXBtn(const char* text, CFont* font, int number, int key, unsigned short background,
               unsigned short textColour)
    : CSprite(nullptr)
{
    id = number;
    shortcut = key;
    MakeTextPicture(text, font, background, true);
    Init();
    DrawButton(text, font, textColour);
}

CGXBtn::CGXBtn(const char* bitmap, const char* text, CFont* font, const CGXID& object, int key) : CSprite(nullptr)
{
    hasObjectId = 1;
    objectId = object;
    shortcut = key;
    LoadPicture(bitmap, text, font);
}

CGXBtn::CGXBtn(const char* bitmap, const char* text, CFont* font, int number, int key) : CSprite(nullptr)
{
    id = number;
    shortcut = key;
    LoadPicture(bitmap, text, font);
}

CGXBtn::CGXBtn(const char* bitmap, const CGXID& object, int key) : CSprite(nullptr)
{
    hasObjectId = 1;
    objectId = object;
    shortcut = key;
    AllocateBitmap(bitmap);
    Init();
}

CGXBtn::CGXBtn(const char* bitmap, int number, int key) : CSprite(nullptr)
{
    id = number;
    shortcut = key;
    AllocateBitmap(bitmap);
    Init();
}

void CGXBtn::MakeTextPicture(const char* text, CFont* font, unsigned short background, bool fill)
{
    const int w = font ? font->Length(text) : 0;
    const int h = font ? font->GetCellHeight() : 0;
    // Each of the four frames is as wide as the text: a 30-pixel text gives a picture 120 wide.
    // The minimums keep one pixel per frame when there is no font or the text has no width.
    Create(std::max(4 * w, 4), std::max(h, 1), 16);
    if (fill && picture)
        picture->Fill16Bit(background);
}

void CGXBtn::LoadPicture(const char* bitmap, const char* text, CFont* font)
{
    AllocateBitmap(bitmap);
    // Text is drawn over the face, so the face must be this button's own.
    Individualize();
    Init();
    DrawButton(text, font, 0);
}

void CGXBtn::Init()
{
    SetTotalFrames(4);
    state = 0;
    // Called from a constructor of this class, this reaches CGXBtn's own SetUpFrame and not an
    // override in a derived class.
    SetUpFrame();
    disabled = 0;
    fired = 0;
    sound = -1;
    sounded = 0;
    repeatDue = 0;
    nextRepeat = 0;
    popsUp = 1;
    repeatInterval = 16;
    over = 0;
}

void CGXBtn::DrawButton(const char* text, CFont* font, unsigned short colour)
{
    if (!font || !text || !picture)
        return;
    const int fw = frameWidth;
    const int fh = picture->height;
    // A text of 40 in a frame of 100 starts at 30, so the four copies go to 30, 130, 230 and 330.
    // The lower limit of 0 keeps a text wider than its frame from starting in the frame before.
    const int x = std::max((fw - font->Length(text)) / 2, 0);
    const int y = std::max((fh - font->GetCellHeight()) / 2, 0);
    const unsigned short colours[4] = {colour, TrueToHigh(255, 255, 255), TrueToHigh(255, 255, 255),
                                       TrueToHigh(128, 128, 128)};
    for (int k = 0; k < 4; ++k)
        font->Print(text, k * fw + x, y, picture, colours[k]);
}

void CGXBtn::MoveTo(int x, int y) { CSprite::MoveTo(x, y); }

int CGXBtn::HandleInput(CGXInputEvent* event) { return Update(event); }

void CGXBtn::Up()
{
    state = 0;
    SetUpFrame();
    sounded = 0;
}

void CGXBtn::Down()
{
    state = 1;
    SetDownFrame();
}

void CGXBtn::Disable()
{
    // Up comes first because it sets the up frame, which would otherwise replace the disabled one.
    // OnUp is not called.
    if (isDown())
        Up();
    SetDisableFrame();
    disabled = 1;
}

void CGXBtn::Enable()
{
    // A button that was live keeps its frame, so enabling a pressed one again does not make it
    // look raised.
    if (disabled)
        SetUpFrame();
    disabled = 0;
}

int CGXBtn::Update(CGXEvent* event)
{
    fired = 0;
    repeatDue = 0;
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    const bool mouse = type == _CGXEVT_MOUSEMOVE_ || type == _CGXEVT_MOUSELBUP_ || type == _CGXEVT_MOUSELBDOWN_ ||
                       type == _CGXEVT_MOUSELBDOUBLECLICK_;
    // Any other event leaves the button as it is, live or not: answered
    // before its place and the clock are read, as most events a button is
    // handed are of the game, not of the pointer.
    if (!mouse && type != _CGXEVT_KEYUP_ && type != _CGXEVT_TIMER_TICK_LOOP_)
        return 0;
    bool inside = false;
    if (mouse) {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        inside = Within(d->x, d->y);
    }
    const CPoint pos = GetPosition();
    const bool live = !disabled && pos.x >= 0 && pos.y >= 0;
    if (!live) {
        // A click on a disabled button still answers 3, as on a live one, but fired stays 0.
        if (inside && (type == _CGXEVT_MOUSELBUP_ || type == _CGXEVT_MOUSELBDOWN_ ||
                       type == _CGXEVT_MOUSELBDOUBLECLICK_))
            return 3;
        return 0;
    }
    const int32_t now = static_cast<int32_t>(InterfaceClockTicks());
    switch (type) {
    case _CGXEVT_MOUSEMOVE_:
        over = inside ? 1 : 0;
        if (inside && state == 0)
            SetOverFrame();
        return 0;
    case _CGXEVT_MOUSELBUP_:
        if (!inside)
            return 0;
        // The press has already switched the state, so the release reports the new one. From
        // raised, press gives 1 and release runs OnDown; if it is still down, the next press gives
        // 0 and release runs OnUp.
        if (state == 0)
            OnUp();
        else
            OnDown();
        fired = 1;
        return 3;
    case _CGXEVT_MOUSELBDOWN_:
        if (!inside)
            return 0;
        if (state == 0) {
            if (sound >= 0 && !sounded)
                InterfaceHooks::PlaySound(sound);
            sounded = 1;
            state = 1;
            SetDownFrame();
            repeatDue = 1;
            repeatInterval = 4;
            // The comparison in the timer branch is strict. Pressed at 100, the first repeat is
            // due at 109, which sets the next limit to 113 and the interval to 2; later repeats
            // then come every 3 ticks.
            nextRepeat = now + 8;
        } else {
            if (sound >= 0 && sounded)
                InterfaceHooks::PlaySound(sound);
            sounded = 0;
            state = 0;
            SetUpFrame();
        }
        return 3;
    case _CGXEVT_MOUSELBDOUBLECLICK_:
        // The state is left alone here; a release that follows acts on whatever state the button
        // has then.
        return inside ? 3 : 0;
    case _CGXEVT_KEYUP_: {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        // The '=' key also serves a '+' shortcut, so it works without Shift where both share a
        // key.
        const bool match = d->key == shortcut || (d->key == '=' && shortcut == '+');
        if (!match)
            return 0;
        if (state == 0) {
            // State and frame change before OnDown, so an override that calls Up has the last
            // word.
            state = 1;
            SetDownFrame();
            OnDown();
            repeatDue = 1;
        } else {
            state = 0;
            SetUpFrame();
            sounded = 0;
            OnUp();
        }
        fired = 1;
        return 3;
    }
    case _CGXEVT_TIMER_TICK_LOOP_: {
        if (state == 1) {
            // A button with popsUp 0 keeps repeating while down, whether or not the mouse is held.
            // Others rise on the first tick after the mouse button is let go, and OnUp runs then.
            if (!popsUp || CInput::LeftButtonHold()) {
                if (nextRepeat < now) {
                    repeatDue = 1;
                    nextRepeat = now + repeatInterval;
                    repeatInterval = std::max(repeatInterval - 2, 2);
                }
            } else {
                state = 0;
                SetUpFrame();
                sounded = 0;
                OnUp();
            }
        }
        // The tick reads the pointer afresh, so the over frame also goes away when the pointer has
        // left; the mouse-move branch only sets it.
        const CPoint m = CInput::MousePosition();
        if (!Within(m.x, m.y)) {
            if (state == 0) {
                SetUpFrame();
                sounded = 0;
            } else {
                SetDownFrame();
            }
        } else if (state == 0) {
            SetOverFrame();
        }
        return 0;
    }
    default:
        return 0;
    }
}
