// The treasury window as a player meets it: Spain's game started from the
// front end and paused, the side bar's budget button opens the window with
// the country's split, a drag of the land research knob to the right makes
// the other sliders give way, Close sends the split, and the window opened
// again shows the split the country now has.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests in the grey of the unknown world, where it shows no
// rollover.
constexpr int kRestX = 700;
constexpr int kRestY = 560;
// The side bar's budget button (32 x 32 at (156, 9)).
constexpr int kBudgetX = 156 + 16;
constexpr int kBudgetY = 9 + 16;
// The land row's knob at the opening 25 %: the bar runs 120 pixels from
// x 62, the row's middle at y 138; dragged to 45 %.
constexpr int kLandKnobX = 62 + 30;
constexpr int kKnobY = 138;
constexpr int kLandDraggedX = 62 + 54;
// The window's Close button, 48 x 18 at (88, 422).
constexpr int kCloseX = 88 + 24;
constexpr int kCloseY = 422 + 9;

TEST(TreasuryWindow, DragTheLandKnobCloseAndReopenWithTheSentSplit)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kBudgetX, kBudgetY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("treasury_window", {kStatusBarDate}))
        << "the opening split: 25, 25, 5, 15, 15, 15";
    const Picture opened = session.Screenshot();

    // The knob follows the held button while the game's frames run.
    ASSERT_TRUE(session.Press(kLandKnobX, kKnobY));
    Picture pressed;
    ASSERT_TRUE(session.WaitUntilStill(&pressed, Seconds(1)));
    ASSERT_TRUE(session.MoveMouse(kLandDraggedX, kKnobY));
    Picture dragged;
    ASSERT_TRUE(session.WaitForChange(pressed, &dragged)) << "the knob follows the pointer";
    ASSERT_TRUE(session.Release());
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("treasury_window_land_raised", {kStatusBarDate}))
        << "land at 45, the other five lowered by 4 each";

    ASSERT_TRUE(session.Click(kCloseX, kCloseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    Picture closed;
    ASSERT_TRUE(session.WaitForChange(dragged, &closed)) << "Close shuts the window";
    ASSERT_FALSE(session.MatchesGolden("treasury_window_land_raised", closed)) << "the window stays open";

    // Opened again, the window reads the country's split: what Close sent.
    ASSERT_TRUE(session.Click(kBudgetX, kBudgetY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("treasury_window_land_raised", {kStatusBarDate}))
        << "the reopened window shows the split Close sent";
    EXPECT_FALSE(session.MatchesGolden("treasury_window", session.Screenshot())) << "the opening split came back";
    (void)opened;
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
