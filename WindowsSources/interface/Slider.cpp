/*
 * Keeps numeric values in step with draggable knobs, runs button groups with one selection, and
 * balances several sliders against a total. An event given to a slider first places the arrows and
 * knob from the value, then goes to them in turn until one answers; a held knob then turns the
 * mouse position back into a value. The balancing relies on two marks set elsewhere: the knob's
 * lock and the slider's moving flag.
 */
#include "interface/Slider.h"

#include <algorithm>

#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

// The bar's span; 0 when the slider cannot place a value on it.
float Range(const CSlider& s)
{
    return s.maximum > s.minimum ? s.maximum - s.minimum : 0.0f;
}

}  // namespace

void CLeftButton::OnDown()
{
    slider->value -= slider->step;
    slider->Limit();
    slider->moving = 1;
    // Releases the arrow at once, so it does not stay pressed after its step.
    Up();
}

void CRightButton::OnDown()
{
    slider->value += slider->step;
    slider->Limit();
    slider->moving = 1;
    Up();
}

int CBullet::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    if (type == _CGXEVT_MOUSELBDOWN_) {
        // Remembers where the knob stood at the press, so that a double click can put it back
        // there. This runs for a press anywhere, not just on the knob.
        const CPoint p = GetPosition();
        pressX = p.x;
        pressY = p.y;
    } else if (type == _CGXEVT_MOUSELBDOUBLECLICK_) {
        auto* d = static_cast<CGXInputEventData*>(event->GetEventData());
        if (Within(d->x, d->y)) {
            if (!disabled) {
                // The knob is released before it is locked; otherwise CSlider::Update would still
                // see it down and go on dragging.
                Up();
                SetDisableFrame();
                disabled = 1;
            } else {
                Enable();
            }
            CSprite::MoveTo(pressX, pressY);
            return 3;
        }
    }
    return CGXBtn::Update(event);
}

CSlider::CSlider(float lo, float hi, float v, float s, const char* leftBitmap, const char* rightBitmap,
                 const char* knobBitmap, const char* barBitmap)
    : CSprite(barBitmap), value(v), step(s), minimum(lo), maximum(hi)
{
    // The slider owns its three parts and deletes them. The start value is not clamped here, and
    // the parts have no place on the bar until MoveTo or Update runs PlaceParts.
    left = new CLeftButton(leftBitmap, this);
    right = new CRightButton(rightBitmap, this);
    knob = new CBullet(knobBitmap);
}

CSlider::CSlider() : CSprite(nullptr), value(0), step(1), minimum(0), maximum(100)
{
    left = new CLeftButton(this);
    right = new CRightButton(this);
    knob = new CBullet();
}

CSlider::~CSlider()
{
    delete left;
    delete right;
    delete knob;
}

int CSlider::HandleInput(CGXInputEvent* event)
{
    return Update(event);
}

void CSlider::Limit()
{
    // With minimum above maximum the result is minimum; std::clamp would be undefined there.
    value = std::max(minimum, std::min(value, maximum));
}

void CSlider::PlaceParts()
{
    const int x = position.x, y = position.y, w = GetWidth(), h = GetHeight();
    left->MoveTo(x - left->GetWidth(), y + h / 2 - left->GetHeight() / 2);
    right->MoveTo(x + w, y + h / 2 - right->GetHeight() / 2);
    // A slider without a span, or a bar of no width, keeps its knob at the
    // left end rather than dividing by zero.
    const float range = Range(*this);
    const float f = range > 0 ? (value - minimum) / range : 0.0f;
    // Centres the knob on the value's point: a bar at x = 100 of width 200, range 0 to 100 and
    // value 25 give f = 0.25 and a centre at 150, so a knob 10 wide starts at 145.
    knob->MoveTo(x + static_cast<int>(f * static_cast<float>(w)) - knob->GetWidth() / 2,
                 y + h / 2 - knob->GetHeight() / 2);
}

void CSlider::MoveTo(int x, int y)
{
    CSprite::MoveTo(x, y);
    PlaceParts();
    if (knob->IsLocked())
        knob->CGXBtn::MoveTo(knob->pressX, knob->pressY);
}

void CSlider::SetDestinationImage(CImage* image)
{
    left->SetDestinationImage(image);
    right->SetDestinationImage(image);
    knob->SetDestinationImage(image);
    CSprite::SetDestinationImage(image);
}

int CSlider::Draw(CGXDrawType type)
{
    // The bar goes first and the knob last, so that the knob lies on top.
    CSprite::Draw(type);
    left->Draw(type);
    right->Draw(type);
    knob->Draw(type);
    return 0;
}

int CSlider::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    // A release ends the drag wherever the pointer is. Returning here leaves moving set, so the
    // owner still sees it for this event; a later one clears it.
    if (type == _CGXEVT_MOUSELBUP_ && !knob->IsLocked() && knob->isDown()) {
        knob->Up();
        return 3;
    }
    // The parts must stand where the current value puts them before they test the event against
    // their positions.
    PlaceParts();
    int answer = left->Update(event);
    if (!answer)
        answer = right->Update(event);
    if (!answer)
        answer = knob->Update(event);
    // Reached only if no part answered. Timer ticks count as well as held events, so the knob
    // follows the mouse as long as it is down. On a bar at x = 100 of width 200, a mouse at 150
    // gives f = 0.25, hence 25 in a range of 0 to 100; beyond either end the value stays at that
    // end.
    if (!answer && (type == _CGXEVT_TIMER_TICK_LOOP_ || type == _CGXEVT_MOUSELBHELD_) && knob->isDown()) {
        const int w = GetWidth();
        const float range = Range(*this);
        if (w > 0 && range > 0) {
            const float f = std::clamp(static_cast<float>(CInput::MousePosition().x - position.x) /
                                           static_cast<float>(w),
                                       0.0f, 1.0f);
            value = minimum + f * range;
            Limit();
        }
        moving = 1;
        return 3;
    }
    if (!knob->isDown())
        moving = 0;
    return answer;
}

// ---- Radio group ---------------------------------------------------------------

CNewRadioButton::CNewRadioButton() : buttons(new CSpriteList), destination(CVideo::pBackBuffer) {}

CNewRadioButton::~CNewRadioButton()
{
    delete buttons;
}

CGXMenuBtn* CNewRadioButton::AddEntry(const char* bitmap, int value)
{
    auto* b = new CGXMenuBtn(bitmap, value);
    // Entries added before SetDestinationImage are redirected by it later; those added afterwards
    // pick up the stored image here.
    b->SetDestinationImage(destination);
    buttons->Append(b);
    return b;
}

void CNewRadioButton::SetSelected(int value)
{
    // A value that matches no button releases them all, and Update then leaves them up until one
    // is pressed.
    selected = value;
    for (CDrawable* d : *buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        if (b->id != value)
            b->Up();
        else
            b->Down();
    }
}

void CNewRadioButton::SetDisableOthers()
{
    for (CDrawable* d : *buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        if (b->id != selected) {
            b->Up();
            b->SetDisableFrame();
            b->disabled = 1;
        }
    }
}

void CNewRadioButton::SetEnableAll()
{
    for (CDrawable* d : *buttons)
        static_cast<CGXMenuBtn*>(d)->Enable();
}

void CNewRadioButton::SetDestinationImage(CImage* image)
{
    destination = image;
    for (CDrawable* d : *buttons)
        static_cast<CGXMenuBtn*>(d)->SetDestinationImage(image);
}

int CNewRadioButton::Update(CGXEvent* event)
{
    const int answer = buttons->Update(event);
    for (CDrawable* d : *buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        // A button that went down and is not the selected one takes over the selection and raises
        // the others. The branch below pushes the selected button down again if a click let it up,
        // so a click cannot leave the group without a choice.
        if (b->isDown() && b->id != selected) {
            selected = b->id;
            for (CDrawable* o : *buttons) {
                auto* other = static_cast<CGXMenuBtn*>(o);
                if (other->id != selected)
                    other->Up();
            }
        } else if (!b->isDown() && b->id == selected) {
            b->Down();
        }
    }
    return answer;
}

int CNewRadioButton::Draw(CGXDrawType type)
{
    // Drawing uses positions within the group, hit testing adds the offset: with offset 300, 200 a
    // button at 10, 20 is drawn there but clicked at 310, 220. The second loop must therefore run
    // before the next Update.
    for (CDrawable* d : *buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        b->MoveTo(b->groupX, b->groupY);
    }
    buttons->Draw(type);
    for (CDrawable* d : *buttons) {
        auto* b = static_cast<CGXMenuBtn*>(d);
        b->MoveTo(offsetX + b->groupX, offsetY + b->groupY);
    }
    return 0;
}

// ---- Sliders kept at a total ------------------------------------------------------

float CRadioSlider::ModifySlider(CSlider* slider, float delta)
{
    if (slider->knob->IsLocked() || delta == 0.0f)
        return 0.0f;
    float result = delta;
    if (delta > 0) {
        // Returns what the slider could take, with its sign: at 95 of 100 a delta of 10 gives 5,
        // and at 3 above a minimum of 0 a delta of -10 gives -3. Locked sliders take nothing.
        const float room = slider->maximum - slider->value;
        if (room <= delta) {
            slider->value = slider->maximum;
            result = room;
        } else {
            slider->value += delta;
            slider->Limit();
        }
    } else {
        const float room = slider->value - slider->minimum;
        if (room <= -delta) {
            slider->value = slider->minimum;
            result = -room;
        } else {
            slider->value += delta;
            slider->Limit();
        }
    }
    slider->moving = 1;
    return result;
}

void CRadioSlider::AlignSliders()
{
    float sum = 0;
    int locked = 0;
    for (CSlider* s : *this) {
        sum += s->value;
        if (s->knob->IsLocked())
            ++locked;
    }
    const float rest = total - sum;
    // One slider, the one being moved, and the locked ones do not count for the split. With total
    // 100 and values 60, 30, 30, the first moving, rest is -20 and each of the other two gives up
    // 10.
    const int n = GetSize() - 1 - locked;
    float unplaced = rest;
    if (n > 0) {
        const float share = rest / static_cast<float>(n);
        for (CSlider* s : *this) {
            if (unplaced == 0.0f)
                break;
            if (s->moving == 0)
                unplaced -= ModifySlider(s, share);
        }
    } else {
        // At most one slider is unlocked here, so it takes the whole difference even while being
        // moved: with one locked at 40 and a total of 100, dragging the other to 80 brings it back
        // to 60.
        for (CSlider* s : *this) {
            if (unplaced == 0.0f)
                break;
            unplaced -= ModifySlider(s, rest);
        }
    }
}
