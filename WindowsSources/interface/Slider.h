// CSlider: a horizontal value slider. The bar is a sprite; a left and a
// right arrow change the value by one step and a knob (CBullet) is dragged
// along the bar. A double click on the knob locks it; groups that keep
// several sliders at a common total leave locked sliders alone. Owners read
// `value` and `moving` right after passing each event.
//
// CNewRadioButton: a group of buttons of which exactly one stays pressed.
// CRadioSlider: sliders whose values are kept at a total.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "interface/Button.h"
#include "interface/Input.h"

class CImage;
class CSlider;

class CLeftButton : public CGXBtn {
public:
    CLeftButton(const char* bitmap, CSlider* owner) : CGXBtn(bitmap, 0, 0), slider(owner) {}
    explicit CLeftButton(CSlider* owner) : slider(owner) {}
    void OnDown() override;
    CSlider* slider;
};

class CRightButton : public CGXBtn {
public:
    CRightButton(const char* bitmap, CSlider* owner) : CGXBtn(bitmap, 0, 0), slider(owner) {}
    explicit CRightButton(CSlider* owner) : slider(owner) {}
    void OnDown() override;
    CSlider* slider;
};

// The knob; its disabled flag is the lock.
class CBullet : public CGXBtn {
public:
    explicit CBullet(const char* bitmap) : CGXBtn(bitmap, 0, 0) {}
    CBullet() = default;
    int Update(CGXEvent* event) override;
    bool IsLocked() const { return disabled != 0; }
    int32_t pressX = 0;
    int32_t pressY = 0;
};

class CSlider : public CSprite, public CInputable {
public:
    CSlider(float minimum, float maximum, float value, float step, const char* leftBitmap, const char* rightBitmap,
            const char* knobBitmap, const char* barBitmap);
    // A slider 0..100 whose pictures come later (the player's realm
    // sliders, whose knob locks a saved game keeps).
    CSlider();
    ~CSlider() override;
    CSlider(const CSlider&) = delete;
    CSlider& operator=(const CSlider&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void MoveTo(int x, int y) override;
    int HandleInput(CGXInputEvent* event) override;
    void SetDestinationImage(CImage* image);

    // Clamps value into [minimum, maximum].
    void Limit();

    CLeftButton* left = nullptr;
    CRightButton* right = nullptr;
    CBullet* knob = nullptr;
    float value = 0;
    float step = 0;
    float minimum = 0;
    float maximum = 0;
    int32_t moving = 0;

private:
    void PlaceParts();
};

// A push button of a radio group: its position within the group.
class CGXMenuBtn : public CGXBtn {
public:
    CGXMenuBtn(const char* bitmap, int value) : CGXBtn(bitmap, value, 0) {}
    // An empty 16-bit face of four frames, drawn into by its owner.
    CGXMenuBtn(int width, int height, int value) : CGXBtn(width, height, 16)
    {
        id = value;
        hasObjectId = 0;
    }
    int32_t groupX = 0;
    int32_t groupY = 0;
};

class CNewRadioButton {
public:
    CNewRadioButton();
    virtual ~CNewRadioButton();
    CNewRadioButton(const CNewRadioButton&) = delete;
    CNewRadioButton& operator=(const CNewRadioButton&) = delete;

    virtual int Update(CGXEvent* event);
    virtual int Draw(CGXDrawType type);

    CGXMenuBtn* AddEntry(const char* bitmap, int value);
    void SetSelected(int value);
    void SetDisableOthers();
    void SetEnableAll();
    void SetDestinationImage(CImage* image);
    CImage* GetDestinationImage() const { return destination; }
    int GetSize() const { return buttons->GetSize(); }

    CSpriteList* buttons = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t selected = 0;
    CImage* destination = nullptr;
};

// Sliders (not owned) kept at a total.
class CRadioSlider : public CList<CSlider*> {
public:
    // The change actually made.
    float ModifySlider(CSlider* slider, float delta);
    void AlignSliders();
    float total = 0.0f;
};
