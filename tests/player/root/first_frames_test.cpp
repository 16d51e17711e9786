// Spain's game of the sample scenario as the game harness opens it: the
// first frames, compared with a golden.
//
// To remake the goldens after an intended change (look at them first):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_player_root
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "windows/Player.h"

namespace {

constexpr const char* kGoldens = VT2_TEST_SOURCE_DIR "/golden";

TEST(FirstFrames, SpainsGameOpensOnItsCapitalWithItsLandExplored)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(30));
    EXPECT_TRUE(game.MatchesGolden(kGoldens, "spain_first_frames"));
}

}  // namespace
