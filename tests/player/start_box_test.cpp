// A new game greets the player with its start box over the map, and Return
// closes it as its button does, starting the game.
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

// Inside the start box of an 800 x 600 screen, away from the side bar.
constexpr Rect kBox{360, 150, 660, 440};

// The share of the rectangle's pixels that are the same in both pictures.
double SameShare(const Picture& a, const Picture& b, const Rect& r)
{
    int same = 0, all = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            same += p[0] == q[0] && p[1] == q[1] && p[2] == q[2] ? 1 : 0;
            ++all;
        }
    return all ? static_cast<double>(same) / all : 1.0;
}

TEST(StartBox, ANewGameOpensWithItsStartBoxAndReturnClosesIt)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));
    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("spain_first_frames", kStartLimit))
        << "the start box over Spain's first frames";
    const Picture withBox = session.Screenshot();
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.WaitUntil([&](const Picture& shot) { return SameShare(withBox, shot, kBox) < 0.5; },
                                  kStepLimit))
        << "the start box is still shown after Return";
    ASSERT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
