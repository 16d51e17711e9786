// CGXBtn: the standard button. A sprite of four frames side by side (0 up,
// 1 over, 2 down, 3 disabled) that reacts to the mouse and to one shortcut
// key, keeps an up/down state, plays a click sound and repeats while held.
// Owners hand it events and read `fired` (OnUp or OnDown ran during this
// event) and `repeatDue` (a press or an auto-repeat step happened) right
// after. Hidden buttons sit at negative coordinates and behave as disabled.
#pragma once

#include <cstdint>

#include "foundation/GXID.h"
#include "graphics/Sprite.h"
#include "interface/Input.h"

class CFont;

// Receivers of interface-button presses.
class CButtonHandler {
public:
    virtual ~CButtonHandler() = default;
    virtual void HandleButtonPressed(int id) {}
};

class CGXBtn : public CSprite, public CInputable {
public:
    CGXBtn();
    CGXBtn(int width, int height, int bits);
    CGXBtn(const char* text, CFont* font, const CGXID& object, int shortcut);
    CGXBtn(const char* text, CFont* font, int number, int shortcut, unsigned short background,
           unsigned short textColour);
    CGXBtn(const char* bitmap, const char* text, CFont* font, const CGXID& object, int shortcut);
    CGXBtn(const char* bitmap, const char* text, CFont* font, int number, int shortcut);
    CGXBtn(const char* bitmap, const CGXID& object, int shortcut);
    CGXBtn(const char* bitmap, int number, int shortcut);

    int Update(CGXEvent* event) override;
    void MoveTo(int x, int y) override;

    virtual void OnUp() {}
    virtual void OnDown() {}
    virtual void Enable();
    // Greys the button out and lets a pressed one up: it answers no click
    // until Enable.
    void Disable();
    int HandleInput(CGXInputEvent* event) override;
    virtual void SetUpFrame() { SetFrame(0); }
    virtual void SetDownFrame() { SetFrame(2); }
    virtual void SetOverFrame() { SetFrame(1); }
    virtual void SetDisableFrame() { SetFrame(3); }

    void Up();
    void Down();
    void Over() { SetOverFrame(); }
    bool isUp() const { return state == 0; }
    bool isDown() const { return state == 1; }
    void ForceOnDown()
    {
        OnDown();
        fired = 1;
    }
    void SetSound(int slot) { sound = slot; }
    // Four frames and the initial values again.
    void Init();
    // Prints the text centred into each frame: frame 0 in the colour,
    // frames 1 and 2 white, frame 3 grey.
    void DrawButton(const char* text, CFont* font, unsigned short colour);

    int32_t state = 0;
    int32_t disabled = 0;
    int32_t hasObjectId = 0;
    int32_t shortcut = 0;
    CGXID objectId;
    int32_t id = 0;
    int32_t fired = 0;
    int32_t sound = -1;
    int32_t sounded = 0;
    int32_t repeatDue = 0;
    int32_t nextRepeat = 0;
    int32_t popsUp = 1;
    int32_t repeatInterval = 16;
    int32_t over = 0;

private:
    void MakeTextPicture(const char* text, CFont* font, unsigned short background, bool fill);
    void LoadPicture(const char* bitmap, const char* text, CFont* font);
};
