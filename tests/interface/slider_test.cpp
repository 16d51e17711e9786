// Sliders, radio groups and sliders kept at a total.
#include <vector>

#include "InterfaceFixture.h"
#include "interface/Input.h"
#include "interface/Slider.h"
#include "session/EventTypes.h"

namespace uitest {
namespace {

// Drives sliders, radio groups and a group of sliders held to a common total by sending them
// hand-made mouse and timer events, then reads back their public state. SliderTest supplies the
// event helpers and a standard slider; the two fixtures derived from it build five sliders summing
// to 100, or three radio buttons with the second chosen. In these tests an Update result of 3 goes
// with an event the control took. Drags also need CInput::_isLeftButton, which each test sets and
// clears itself.
constexpr const char* kMinus = "GFX/Interface/button area/btn_minus.bmp";
constexpr const char* kPlus = "GFX/Interface/button area/btn_plus.bmp";
constexpr const char* kKnob = "GFX/Interface/button area/btn_slider.bmp";
constexpr const char* kBar = "GFX/Interface/sprite_slider.bmp";

class SliderTest : public InterfaceTest {
protected:
    // Sets the global mouse position as well as the event's own coordinates, so the control sees
    // the same point whichever it reads. The event is freed here after Update, so its result is
    // saved first.
    template <class T>
    static int At(T& target, int type, int x, int y)
    {
        CInput::GetMousePosition()->x = x;
        CInput::GetMousePosition()->y = y;
        CGXInputEvent* e = CInput::MakeEvent(type, 0, 0, x, y);
        const int r = target.Update(e);
        delete e;
        return r;
    }
    template <class T>
    static int Tick(T& target)
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        return target.Update(&tick);
    }
    // A press and a release at one point. The global button flag is left alone, so this suits the
    // arrows; the drag tests set that flag themselves.
    template <class T>
    static void Click(T& target, int x, int y)
    {
        At(target, _CGXEVT_MOUSELBDOWN_, x, y);
        At(target, _CGXEVT_MOUSELBUP_, x, y);
    }
    // A slider 0..100 on the 120-pixel bar at (100, 50).
    static CSlider* Make(float value, float step = 10)
    {
        auto* s = new CSlider(0, 100, value, step, kMinus, kPlus, kKnob, kBar);
        s->MoveTo(100, 50);
        return s;
    }
};

TEST_F(SliderTest, KnobCentredOnTheValue)
{
    CSlider* s = Make(50);
    ASSERT_EQ(s->GetWidth(), 120);
    const CPoint k = s->knob->GetPosition();
    // Value 50 lies 60 pixels along the bar, and 100 + 60 = 160. The arrows sit outside the bar:
    // the left one ends at 100, the right one starts at 100 + 120 = 220.
    EXPECT_EQ(k.x + s->knob->GetWidth() / 2, 160);
    EXPECT_EQ(s->left->GetPosition().x + s->left->GetWidth(), 100);
    EXPECT_EQ(s->right->GetPosition().x, 220);
    delete s;
}

TEST_F(SliderTest, ArrowsStepAndClamp)
{
    struct Case {
        float value;
        bool right;
        // With a step of 10, 95 would go to 105 and stops at 100, and 5 would go to -5 and stops
        // at 0. The two cases from 50 show the plain step each way.
        float expected;
    } cases[] = {{95, true, 100}, {5, false, 0}, {50, true, 60}, {50, false, 40}};
    for (const Case& c : cases) {
        CSlider* s = Make(c.value);
        CGXBtn* arrow = c.right ? static_cast<CGXBtn*>(s->right) : static_cast<CGXBtn*>(s->left);
        const CPoint p = arrow->GetPosition();
        Click(*s, p.x + 6, p.y + 6);
        EXPECT_FLOAT_EQ(s->value, c.expected) << c.value << c.right;
        // A finished arrow click leaves no moving mark behind, unlike the end of a knob drag.
        EXPECT_EQ(s->moving, 0);
        delete s;
    }
}

TEST_F(SliderTest, DragIsContinuousAndClamped)
{
    CSlider* s = Make(50);
    CInput::_isLeftButton = 1;
    EXPECT_EQ(At(*s, _CGXEVT_MOUSELBDOWN_, 160, 55), 3);
    ASSERT_TRUE(s->knob->isDown());
    const struct {
        int mouseX;
        // The value follows the mouse without snapping to the step of 10: 130 gives 30 / 120 * 100
        // = 25, and 151 gives 51 / 120 * 100 = 42.5. Points beyond either end of the bar give 0 or
        // 100.
        float value;
    } path[] = {{20, 0}, {500, 100}, {130, 25}, {151, 42.5f}, {300, 100}};
    for (const auto& p : path) {
        EXPECT_EQ(At(*s, _CGXEVT_MOUSELBHELD_, p.mouseX, 55), 3);
        EXPECT_FLOAT_EQ(s->value, p.value) << p.mouseX;
        EXPECT_EQ(s->moving, 1);
    }
    // The release far away is taken; moving keeps its mark one update more.
    CInput::_isLeftButton = 0;
    EXPECT_EQ(At(*s, _CGXEVT_MOUSELBUP_, 700, 500), 3);
    EXPECT_FALSE(s->knob->isDown());
    EXPECT_EQ(s->moving, 1);
    Tick(*s);
    EXPECT_EQ(s->moving, 0);
    delete s;
}

TEST_F(SliderTest, DoubleClickLocksTheKnob)
{
    CSlider* s = Make(50);
    EXPECT_EQ(At(*s, _CGXEVT_MOUSELBDOUBLECLICK_, 160, 55), 3);
    EXPECT_TRUE(s->knob->IsLocked());
    // Frame 3 is the knob's picture while locked.
    EXPECT_EQ(s->knob->currentFrame, 3);
    CInput::_isLeftButton = 1;
    // A locked knob neither goes down nor follows a held mouse: x = 120 would otherwise have meant
    // about 16.7.
    At(*s, _CGXEVT_MOUSELBDOWN_, 160, 55);
    EXPECT_FALSE(s->knob->isDown());
    At(*s, _CGXEVT_MOUSELBHELD_, 120, 55);
    EXPECT_FLOAT_EQ(s->value, 50);
    CInput::_isLeftButton = 0;
    At(*s, _CGXEVT_MOUSELBUP_, 160, 55);
    // The arrows still work.
    const CPoint p = s->right->GetPosition();
    Click(*s, p.x + 6, p.y + 6);
    EXPECT_FLOAT_EQ(s->value, 60);
    // A second double click unlocks.
    // The knob is placed from the value (60) as the event arrives.
    EXPECT_EQ(At(*s, _CGXEVT_MOUSELBDOUBLECLICK_, 172, 55), 3);
    // The click had to land at 100 + 1.2 * 60 = 172, since the arrow had moved the knob away from
    // 160.
    EXPECT_FALSE(s->knob->IsLocked());
    delete s;
}

TEST_F(SliderTest, EmptyRangeNeverDivides)
{
    // Minimum and maximum are equal, so the span a position would be divided by is zero. The knob
    // then stays centred on the bar's left end, and dragging it leaves the value at 5.
    auto* s = new CSlider(5, 5, 5, 1, kMinus, kPlus, kKnob, kBar);
    s->MoveTo(100, 50);
    EXPECT_EQ(s->knob->GetPosition().x, 100 - s->knob->GetWidth() / 2);
    CInput::_isLeftButton = 1;
    At(*s, _CGXEVT_MOUSELBDOWN_, 100, 55);
    ASSERT_TRUE(s->knob->isDown());
    At(*s, _CGXEVT_MOUSELBHELD_, 250, 55);
    EXPECT_FLOAT_EQ(s->value, 5);
    delete s;
}

class RadioSliderTest : public SliderTest {
protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        for (int i = 0; i < 5; ++i) {
            sliders.push_back(Make(20));
            group.Append(sliders.back());
        }
        // Five sliders at 20 already add up to 100, so each test starts balanced and upsets one
        // slider only.
        group.total = 100;
    }
    void TearDown() override
    {
        // The group is emptied before the sliders are deleted, because it outlives them and would
        // otherwise still hold their pointers. The fixture, not the group, owns the sliders.
        group.RemoveAll();
        for (CSlider* s : sliders)
            delete s;
        SliderTest::TearDown();
    }
    std::vector<float> Values() const
    {
        std::vector<float> v;
        for (CSlider* s : sliders)
            v.push_back(s->value);
        return v;
    }
    std::vector<CSlider*> sliders;
    CRadioSlider group;
};

TEST_F(RadioSliderTest, SpreadOverTheOthers)
{
    sliders[0]->value = 28;
    // The moving mark tells AlignSliders which slider the user changed and must be kept. The sum
    // is 108, so the excess of 8 takes 2 from each of the other four.
    sliders[0]->moving = 1;
    group.AlignSliders();
    EXPECT_EQ(Values(), (std::vector<float>{28, 18, 18, 18, 18}));
}

TEST_F(RadioSliderTest, LockedSlidersSitOut)
{
    // A locked slider keeps its value but still counts toward the total: 26 + 4 * 20 = 106, and
    // the excess of 6 falls on the two free ones, 3 each.
    sliders[3]->knob->disabled = 1;
    sliders[4]->knob->disabled = 1;
    sliders[0]->value = 26;
    sliders[0]->moving = 1;
    group.AlignSliders();
    EXPECT_EQ(Values(), (std::vector<float>{26, 17, 17, 20, 20}));
}

TEST_F(RadioSliderTest, AllOthersLockedPushesBack)
{
    for (int i = 1; i < 5; ++i)
        sliders[i]->knob->disabled = 1;
    // Nobody else can give up the excess of 5, so the moved slider itself returns to 20 and the
    // total holds.
    sliders[0]->value = 25;
    sliders[0]->moving = 1;
    group.AlignSliders();
    EXPECT_EQ(Values(), (std::vector<float>{20, 20, 20, 20, 20}));
}

TEST_F(RadioSliderTest, ModifySliderReportsTheChangeMade)
{
    CSlider* s = sliders[0];
    s->value = 0;
    // The result is the change really applied after clamping, not the one asked for: from 1, a
    // change of -3 yields -1, and from 99, +5 yields 1. A locked slider reports 0 and keeps its
    // value.
    EXPECT_FLOAT_EQ(group.ModifySlider(s, -3), 0);
    EXPECT_FLOAT_EQ(s->value, 0);
    s->value = 1;
    EXPECT_FLOAT_EQ(group.ModifySlider(s, -3), -1);
    EXPECT_FLOAT_EQ(s->value, 0);
    s->value = 99;
    EXPECT_FLOAT_EQ(group.ModifySlider(s, 5), 1);
    EXPECT_FLOAT_EQ(s->value, 100);
    s->moving = 0;
    EXPECT_FLOAT_EQ(group.ModifySlider(s, 0), 0);
    EXPECT_EQ(s->moving, 0);
    s->knob->disabled = 1;
    EXPECT_FLOAT_EQ(group.ModifySlider(s, -5), 0);
    EXPECT_FLOAT_EQ(s->value, 100);
}

class RadioTest : public SliderTest {
protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        radio = new CNewRadioButton;
        for (int v = 1; v <= 3; ++v) {
            // With the offset of 100 the buttons start at x = 100, 120 and 140, which is where
            // Press aims, 8 pixels in.
            CGXMenuBtn* b = radio->AddEntry("GFX/settings/btn_radio.bmp", v);
            b->groupX = 20 * (v - 1);
        }
        radio->offsetX = 100;
        radio->offsetY = 100;
        radio->SetSelected(2);
        radio->Draw(0);
    }
    int Press(int value) { return At(*radio, _CGXEVT_MOUSELBDOWN_, 100 + 20 * (value - 1) + 8, 108); }
    std::vector<int> Down()
    {
        std::vector<int> v;
        for (CDrawable* d : *radio->buttons)
            v.push_back(static_cast<CGXMenuBtn*>(d)->isDown());
        return v;
    }
    void TearDown() override
    {
        delete radio;
        SliderTest::TearDown();
    }
    CNewRadioButton* radio = nullptr;
};

TEST_F(RadioTest, OneStaysPressed)
{
    EXPECT_EQ(radio->GetSize(), 3);
    EXPECT_EQ(Down(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Press(3), 3);
    EXPECT_EQ(radio->selected, 3);
    EXPECT_EQ(Down(), (std::vector<int>{0, 0, 1}));
    // Pressing the chosen button again must not release it, or the group would be left with no
    // choice.
    Press(3);
    EXPECT_EQ(radio->selected, 3);
    EXPECT_EQ(Down(), (std::vector<int>{0, 0, 1}));
}

TEST_F(RadioTest, DisableOthers)
{
    radio->SetDisableOthers();
    // While the others are disabled, presses on 1 and 3 change neither the selection nor the
    // pressed state. SetEnableAll makes button 1 answer again.
    Press(1);
    Press(3);
    EXPECT_EQ(radio->selected, 2);
    EXPECT_EQ(Down(), (std::vector<int>{0, 1, 0}));
    radio->SetEnableAll();
    Press(1);
    EXPECT_EQ(radio->selected, 1);
    EXPECT_EQ(Down(), (std::vector<int>{1, 0, 0}));
}

}  // namespace
}  // namespace uitest
