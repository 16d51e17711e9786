// Spain's game of the sample scenario as the game harness opens it: the
// view on Spain's capital, the capital selected in the province window, and
// the first frames as the golden shows them, the same again from a second
// game started alike.
//
// To remake the goldens after an intended change (look at them first):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_player_root
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "sprites/GameMapBase.h"
#include "windows/Player.h"
#include "world/City.h"
#include "world/Province.h"

namespace {

const std::string kGoldens = std::string(VT2_TEST_SOURCE_DIR) + "/golden";

// The view's focus is the middle of the map window, which at 800 x 600 is
// everything right of the side bar (224 to 800 across, 0 to 608 down, whole
// blocks of 32); the window's corner is then put on a block, so the focus
// lands up to 31 pixels right of and below the middle.
TEST(FirstFrames, TheViewIsCentredOnTheCapitalsCityWhichIsSelectedInTheProvinceWindow)
{
    // The frames the game opens on, under its start box: the clock has not
    // run yet.
    harness::GameOptions opening;
    opening.closeStartBox = false;
    harness::GameHarness game(opening);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(2));
    CGXPlayer* spain = game.Player();
    const CProvince* capital = spain->GetCapitalProvince();
    ASSERT_NE(capital, nullptr);
    EXPECT_EQ(CGameMapProvince::nSelected, capital->id);
    // The sample's French besiege the capital, but France holds no land and
    // ends on the game's first day, and with it the siege: the siege window
    // the capital opened on gives way to the province window.
    EXPECT_EQ(capital->city ? capital->city->siegeCombat : nullptr, nullptr);
    EXPECT_EQ(spain->currentState, STATE_PROVINCE);
    const CRect window = CGameMapBase::MapWindow;
    EXPECT_EQ(window.left, 224);
    EXPECT_EQ(window.right, 800);
    EXPECT_EQ(window.bottom, 608);
    const CPoint middle((window.left + window.right) / 2, (window.top + window.bottom) / 2);
    const CPoint city = CGameMapBase::WorldToScreen(CPoint(capital->cityX, capital->cityY));
    EXPECT_GE(city.x, middle.x);
    EXPECT_LE(city.x, middle.x + 31);
    EXPECT_GE(city.y, middle.y);
    EXPECT_LE(city.y, middle.y + 31);
}

TEST(FirstFrames, SpainsGameOpensOnItsCapitalWithItsLandExploredTheSameEachTime)
{
    golden::Picture first;
    {
        harness::GameHarness game;
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.Frames(30));
        EXPECT_TRUE(game.MatchesGolden(kGoldens, "spain_first_frames"));
        first = game.Screenshot();
    }
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(30));
    const golden::Picture second = game.Screenshot();
    ASSERT_EQ(second.width, first.width);
    if (second.rgb != first.rgb) {
        const std::filesystem::path folder = ::testing::TempDir();
        golden::WriteBmp24(folder / "first_game.bmp", first);
        golden::WriteBmp24(folder / "second_game.bmp", second);
        ADD_FAILURE() << "two games started alike look different: " << folder / "first_game.bmp" << " and "
                      << folder / "second_game.bmp";
    }
}

}  // namespace
