// Spain's game of the sample scenario on the larger screens: at 1024 x 768
// and 1280 x 1024 the map fills the screen to its edges, the side bar stands
// over it whole (its header, the panel between, the bottom panel) and
// nothing is drawn below the screen's last row of blocks.
//
// To remake the goldens after an intended change (look at them first):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_player_root --gtest_filter='ScreenSizes.*'
#include <gtest/gtest.h>

#include "GameHarness.h"

namespace {

const std::string kGoldens = std::string(VT2_TEST_SOURCE_DIR) + "/golden";

void ExpectFirstFramesAt(int width, int height)
{
    harness::GameOptions options;
    options.width = width;
    options.height = height;
    options.pointerX = width / 2;
    options.pointerY = height / 2;
    harness::GameHarness game(options);
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(30));
    const golden::Picture shot = game.Screenshot();
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    EXPECT_TRUE(game.MatchesGolden(kGoldens, "spain_first_frames_" + std::to_string(width)));
}

TEST(ScreenSizes, At1024By768TheGameFillsTheScreenUnderTheWholeSideBar) { ExpectFirstFramesAt(1024, 768); }

TEST(ScreenSizes, At1280By1024TheGameFillsTheScreenUnderTheWholeSideBar) { ExpectFirstFramesAt(1280, 1024); }

}  // namespace
