// A moving army shows its path as an arrow, red ahead and green over the
// part already travelled, never black.
//
// Disabled: the arrow is drawn only for a selected unit, and only the local
// player selects units (a left click on the army) and orders them to move
// (a right click on the destination). The tutorial chapter marks England
// as the player's country, but the local player with its picking and move
// orders is not built yet, so nothing can be selected. When it
// is, kArmy and kDestination become the screen points of one of the
// player's armies and a neighbouring province in the sample world, and the
// golden is made with VT2_REMAKE_GOLDEN=1.
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

struct Point {
    int x, y;
};

// Not known until the player has a country in the sample world.
constexpr Point kArmy{-1, -1};
constexpr Point kDestination{-1, -1};

// The arrow's bands are pure ramps of red and of green; an arrow drawn
// before its colour tables were made comes out black.
size_t ArrowColouredPixels(const Picture& shot)
{
    size_t n = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint8_t* p = shot.At(x, y);
            const bool red = p[0] >= 128 && p[1] <= 16 && p[2] <= 16;
            const bool green = p[1] >= 128 && p[0] <= 16 && p[2] <= 16;
            n += red || green ? 1 : 0;
        }
    return n;
}

TEST(DISABLED_MovementArrow, AnArmyOrderedToMoveShowsAColouredArrow)
{
    ASSERT_GE(kArmy.x, 0) << "the sample world's army of the player is not chosen yet";
    ASSERT_GE(kDestination.x, 0) << "the army's destination is not chosen yet";
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.EnterTheSampleWorldChapter(kRestX, kRestY));
    const size_t before = ArrowColouredPixels(session.Screenshot());

    ASSERT_TRUE(session.Click(kArmy.x, kArmy.y));
    ASSERT_TRUE(session.RightClick(kDestination.x, kDestination.y));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    // The band grows one sample a tick: wait until it has appeared.
    Picture shot;
    EXPECT_TRUE(session.WaitUntil(
        [&](const Picture& p) { return ArrowColouredPixels(p) >= before + 50; }, kStepLimit, &shot))
        << "no coloured arrow appeared after the move order (" << ArrowColouredPixels(shot) - before
        << " coloured pixels more than before)";
    EXPECT_TRUE(session.ExpectGolden("army_arrow"));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
