// The military technology, sea, naval battle and siege windows as a player
// meets them: Spain's game started from the front end and paused; the side
// bar's land and naval buttons; with the fights of Situations.h a click on
// a sea, a click on a fleet in a naval battle and the right-click menu of
// an army laying a siege.
#include "PlayerSession.h"
#include "Situations.h"

namespace player {
namespace {

// The pointer rests in the grey of the unknown world, where it shows no
// rollover.
constexpr int kRestX = 700;
constexpr int kRestY = 560;
// The side bar's land and naval military buttons (32 x 32 at (38, 9) and
// (6, 28)).
constexpr int kLandX = 38 + 16;
constexpr int kLandY = 9 + 16;
constexpr int kNavalX = 6 + 16;
constexpr int kNavalY = 28 + 16;
// With the situations: the sea off Coraburg (1043) away from ships on the
// opening view. Two steps left and two down then bring the armies before
// Norurum out from under the side bar's edge and above the message log,
// and the Armada of Queneodor stands in the sea.
constexpr int kSeaX = 611;
constexpr int kSeaY = 399;
constexpr int kNorurumX = 291;
constexpr int kNorurumY = 467;
constexpr int kArmadaX = 763;
constexpr int kArmadaY = 265;
// The siege window's Assault button (32 x 32 at (96, 406)).
constexpr int kAssaultX = 96 + 16;
constexpr int kAssaultY = 406 + 16;
// The naval battle window's battlefield, where ships and smoke move.
constexpr Rect kBattlefield{16, 170, 210, 262};

TEST(WarWindows, TheSideBarOpensTheLandAndNavalMilitaryWindows)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kLandX, kLandY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("land_military_window", {kStatusBarDate}))
        << "the land technology, its ratings, troops and the maintenance slider";

    ASSERT_TRUE(session.Click(kNavalX, kNavalY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("naval_military_window", {kStatusBarDate}))
        << "the naval technology, its ratings, ships and the maintenance slider";
    EXPECT_TRUE(session.Quit());
}

// The naval button lies 32 pixels left of the land button: two quick clicks
// on them are two clicks, not a double click that the second button only
// swallows.
TEST(WarWindows, TheNavalButtonClickedRightAfterTheLandButtonOpensItsWindow)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kLandX, kLandY));
    ASSERT_TRUE(session.Click(kNavalX, kNavalY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("naval_military_window", {kStatusBarDate}))
        << "the second click took: the naval window, not the land one";
    EXPECT_TRUE(session.Quit());
}

TEST(WarWindows, ASeaASiegeAndANavalBattleThatSpainFights)
{
    PlayerSession session;
    ASSERT_TRUE(session.UseChangedSampleScenario(situations::Changes()));
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kSeaX, kSeaY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("sea_window", {kStatusBarDate})) << "the sea's name, weather and coast";

    Picture before = session.Screenshot();
    for (const char* key : {"Left", "Down", "Left", "Down"}) {
        ASSERT_TRUE(session.Key(key));
        Picture after;
        ASSERT_TRUE(session.WaitForChange(before, &after)) << "the view after " << key;
        before = after;
    }
    // With nothing selected, the besieging armies' menu, its siege orders
    // among the others (the menu closes when the pointer leaves it).
    ASSERT_TRUE(session.RightClick(kNorurumX, kNorurumY));
    EXPECT_TRUE(session.ExpectGolden("siege_menu", {kStatusBarDate, PlayerSession::PointerBox(kNorurumX, kNorurumY)}))
        << "the armies' menu with Assault, Detach siege force and Cover";
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));

    // A click on the armies: the siege Spain lays, its orders open.
    ASSERT_TRUE(session.Click(kNorurumX, kNorurumY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("spains_siege_window", {kStatusBarDate}))
        << "both armies against the garrison, the level, the breach, the orders";
    ASSERT_TRUE(session.Click(kAssaultX, kAssaultY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("spains_siege_assaulted", {kStatusBarDate})) << "the storm of the walls under way";

    ASSERT_TRUE(session.Click(kArmadaX, kArmadaY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("naval_battle_window", {kStatusBarDate, kBattlefield}))
        << "the corsairs' level-3 ship against the Armada's level-1 ship, the smoke, Spain's wind";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
