// The realm and military windows' sliders as the player meets them in
// Spain's game of the sample: every bar, its arrows and its knob at either
// end stay inside their 224-pixel window, clear of the help dots, the plus
// buttons and the end labels beside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "graphics/Font.h"
#include "interface/InterfaceFont.h"
#include "interface/Slider.h"
#include "windows/DomesticWindow.h"
#include "windows/MilitaryWindow.h"
#include "windows/Player.h"
#include "windows/ReligionWindow.h"
#include "windows/TreasuryWindow.h"

namespace {

// A half-open range of screen columns: a sprite at x 10 that is 5 wide gives {10, 15}. Two
// neighbours that touch therefore have right equal to left, which is why the checks below use LE
// and GE, not LT and GT.
struct Box {
    int left, right;  // right: one past the last column
};

Box Across(CSprite& s) { return {s.GetPosition().x, s.GetPosition().x + s.GetWidth()}; }

// The columns the slider takes with its knob at either end.
Box Extent(CSlider& slider)
{
    // The value is written straight into the slider and put back at the end, so measuring leaves
    // the slider as it was found.
    const float value = slider.value;
    // Starts from the bar alone; the loop can only widen it.
    Box b = Across(slider);
    for (float v : {slider.minimum, slider.maximum}) {
        slider.value = v;
        // Moved to where it already stands: the bar keeps its place, and the knob is laid out
        // again for the value just set.
        slider.MoveTo(slider.GetPosition().x, slider.GetPosition().y);
        b.left = std::min({b.left, Across(*slider.knob).left, Across(*slider.left).left});
        b.right = std::max({b.right, Across(*slider.knob).right, Across(*slider.right).right});
    }
    slider.value = value;
    slider.MoveTo(slider.GetPosition().x, slider.GetPosition().y);
    return b;
}

// Expects the state to be open already, since positions tell the shown sliders from the parked
// ones. Only the cast that fits the window's class adds anything; a null window fits none and
// gives an empty list.
std::vector<CSlider*> ShownSliders(CGXPlayer* player, CGXPlayerState state)
{
    std::vector<CSlider*> out;
    CInformationWindow* w = player->GetWindow(state);
    if (auto* t = dynamic_cast<CTreasuryWindow*>(w))
        for (int r = 0; r < CTreasuryWindow::kRows; ++r)
            out.push_back(t->SliderOf(r));
    if (auto* d = dynamic_cast<CDomesticWindow*>(w))
        for (CSlider* s : d->sliders)
            out.push_back(s);
    if (auto* r = dynamic_cast<CReligionWindow*>(w))
        for (int i = 0; i < CReligionWindow::kReligions; ++i)
            out.push_back(r->SliderOf(i));
    if (auto* m = dynamic_cast<CMilitaryWindow*>(w))
        out.push_back(m->slider);
    // The null test comes first, so a row without a slider is dropped before its position is asked
    // for.
    std::erase_if(out, [](CSlider* s) { return !s || s->GetPosition().x < 0; });  // parked off screen
    return out;
}

TEST(SliderLayout, EveryBarWithItsArrowsAndKnobStaysInsideItsWindowAndClearOfItsNeighbours)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    struct Row {
        CGXPlayerState state;
        const char* name;
    } rows[] = {{STATE_TREASURY, "treasury"},
                {STATE_DOMESTIC, "domestic"},
                {STATE_RELIGION, "religion"},
                {STATE_LAND_MILITARY, "land military"},
                {STATE_NAVAL_MILITARY, "naval military"}};
    for (const Row& row : rows) {
        player->SwitchState(row.state);
        ASSERT_TRUE(game.Frames(2));
        // Asserted, not expected: with another window open, the positions read below would mean
        // nothing.
        ASSERT_EQ(player->currentState, row.state) << row.name;
        CInformationWindow* w = player->GetWindow(row.state);
        const int left = w->GetPosition().x, right = left + w->GetWidth();
        const std::vector<CSlider*> sliders = ShownSliders(player, row.state);
        // Without this, a window with no slider on screen would pass, as the loop below would not
        // run.
        EXPECT_FALSE(sliders.empty()) << row.name;
        for (CSlider* s : sliders) {
            const Box b = Extent(*s);
            EXPECT_GE(b.left, left) << row.name;
            // Keeps 8 columns free at the window's right edge: in a window 224 wide the slider may
            // reach column 216.
            EXPECT_LE(b.right, right - 8) << row.name << ": the slider runs to " << b.right - left;
            // What stands to the right of the bar on its row.
            if (auto* t = dynamic_cast<CTreasuryWindow*>(w)) {
                // Only dots sharing a pixel row with the bar count, and each must start at or
                // after the slider's end. A dot at y 100, 10 high, does not meet a bar at y 110.
                for (CSprite* dot : t->helpDots)
                    if (dot && dot->GetPosition().y < s->GetPosition().y + s->GetHeight() &&
                        s->GetPosition().y < dot->GetPosition().y + dot->GetHeight())
                        EXPECT_LE(b.right, dot->GetPosition().x) << row.name << ": the bar covers its help dot";
            }
            // The row is found by comparing pointers, because the list has lost its null and
            // parked sliders and its order no longer gives the row number.
            if (auto* d = dynamic_cast<CDomesticWindow*>(w))
                for (int r = 0; r < CDomesticWindow::kRows; ++r)
                    if (d->sliders[r] == s) {
                        EXPECT_LE(Across(*d->plus[r]).right, right - 8) << row.name << ": its plus button";
                        // Here the bar alone is measured, without arrows and knob.
                        EXPECT_LE(Across(*s).right, Across(*d->plus[r]).left) << row.name;
                    }
            if (dynamic_cast<CMilitaryWindow*>(w)) {
                // "100%" printed right-aligned at 210 on the slider's row.
                CFont* font = InterfaceFont("GFX/fonts/garamond14.bmp");
                ASSERT_NE(font, nullptr);
                // If "100%" were 30 wide, the slider with its arrows and knob would have to end by
                // column 180 of the window.
                EXPECT_LE(b.right, left + 210 - font->Length("100%")) << row.name << ": the bar covers \"100%\"";
                EXPECT_GE(Across(*s).left, left + 22 + font->Length("50%")) << row.name << ": the bar covers \"50%\"";
            }
        }
        // Each window is left, and a frame run, before the next row opens its own.
        player->SwitchState(STATE_NONE);
        ASSERT_TRUE(game.Frames(1));
    }
}

}  // namespace
