// The army window as a player meets it: Spain's game started from the front
// end and paused, a click on the Tercio of Zaniaford opens its window with
// its conquistador, Reorganise makes an empty partner army below it, and two
// clicks on the infantry's down arrow move two steps of its infantry into
// the partner.
//
// The sample's Tercio marches off on the first day; the session's copy of
// the sample keeps it at home, so that it stands where the test clicks.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests in the grey of the unknown world, where it shows no
// rollover.
constexpr int kRestX = 700;
constexpr int kRestY = 560;
// The Tercio's picture in Zaniaford on the opening view.
constexpr int kTercioX = 412;
constexpr int kTercioY = 396;
// The army window's order row (Split, Reorganise, Disband), 32 x 32 each,
// and in the reorganise view the infantry's down arrow (20 x 18).
constexpr int kReorganiseX = 96 + 16;
constexpr int kReorganiseY = 422 + 16;
constexpr int kInfantryDownX = 36 + 10;
constexpr int kInfantryDownY = 282 + 9;

TEST(ArmyWindow, ClickAnArmyReorganiseItAndMoveInfantryIntoItsPartner)
{
    PlayerSession session;
    ASSERT_TRUE(session.UseChangedSampleScenario(
        {{"location = 103 morale = 3.000 movetime = 3 movement = { 143 183 }", "location = 103 morale = 3.000"}}));
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kTercioX, kTercioY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("army_window_tercio", {kStatusBarDate}))
        << "the Tercio's window: its leader, 3000 infantry and the order row";

    ASSERT_TRUE(session.Click(kReorganiseX, kReorganiseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("army_window_reorganise", {kStatusBarDate}))
        << "the Tercio above an empty partner army, the arrows between them";

    Picture before = session.Screenshot();
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(session.Click(kInfantryDownX, kInfantryDownY));
        ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
        Picture after;
        ASSERT_TRUE(session.WaitForChange(before, &after)) << "the numbers after down arrow click " << step + 1;
        before = after;
    }
    EXPECT_TRUE(session.ExpectGolden("army_window_reorganised", {kStatusBarDate}))
        << "two steps of infantry moved from the Tercio into its partner";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
