// Releasing a vassal as a player meets it: in Spain's game of the sample the
// country window's Vassals button opens the vassal window, which lists the
// countries of the revolt table that Spain's provinces could bring back
// (Catalonia from Serarilla, the Royalists from Lorino); the player picks
// Catalonia and grants it independence. The window leaves, Spain's points
// grow, and the vassal window opened again lists only the Royalists:
// Catalonia exists again.
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The side bar's country button, and in the country window its Vassals
// button.
constexpr int kCountryX = 84 + 12, kCountryY = 3 + 12;
constexpr int kVassalsX = 112, kVassalsY = 229;
// In the vassal window: the first row of the list, and the grant button.
constexpr int kRowX = 100, kRowY = 228;
constexpr int kGrantX = 176, kGrantY = 435;
// The side bar is compared; the map beside it shows the paused game.
const Rect kMap{224, 0, PlayerSession::kScreenWidth, PlayerSession::kScreenHeight};

::testing::AssertionResult ClickAndRest(PlayerSession& session, int x, int y)
{
    Picture before = session.Screenshot();
    if (auto r = session.Click(x, y); !r)
        return r;
    if (auto r = session.MoveMouse(kRestX, kRestY); !r)
        return r;
    Picture after;
    return session.WaitForChange(before, &after);
}

TEST(VassalWindow, TheChosenCountryIsGrantedIndependenceAndLeavesTheList)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(ClickAndRest(session, kCountryX, kCountryY)) << "the country window";
    ASSERT_TRUE(ClickAndRest(session, kVassalsX, kVassalsY)) << "the vassal window";
    EXPECT_TRUE(session.ExpectGolden("vassal_window", {kMap}));
    ASSERT_TRUE(ClickAndRest(session, kRowX, kRowY)) << "Catalonia chosen";
    EXPECT_TRUE(session.ExpectGolden("vassal_window_chosen", {kMap}));
    ASSERT_TRUE(ClickAndRest(session, kGrantX, kGrantY)) << "the grant";
    EXPECT_TRUE(session.ExpectGolden("vassal_granted", {kMap}));

    ASSERT_TRUE(ClickAndRest(session, kCountryX, kCountryY)) << "the country window again";
    ASSERT_TRUE(ClickAndRest(session, kVassalsX, kVassalsY)) << "the vassal window again";
    EXPECT_TRUE(session.ExpectGolden("vassal_window_after_grant", {kMap}));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
