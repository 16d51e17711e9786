#include <gtest/gtest.h>

#include <vector>

#include "foundation/Random.h"

namespace {

std::vector<int> Draw(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(GameRand());
    return v;
}

TEST(RandomTest, GameGeneratorIsPinned)
{
    // These values are part of the multiplayer contract: every machine must
    // draw them from these seeds.
    GameSrand(1);
    EXPECT_EQ((std::vector<int>{41, 18467, 6334, 26500, 19169}), Draw(5));
    GameSrand(12345);
    EXPECT_EQ((std::vector<int>{7584, 19164, 25795, 22125, 5828}), Draw(5));
    GameSrand(0);
    for (int v : Draw(1000)) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, GAME_RAND_MAX);
    }
}

TEST(RandomTest, InterfaceDrawsNeverShiftGameDraws)
{
    GameSrand(777);
    std::vector<int> alone = Draw(20);

    GameSrand(777);
    UiSrand(777);
    std::vector<int> mixed;
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < i % 4; ++k)
            UiRand();
        mixed.push_back(GameRand());
    }
    EXPECT_EQ(alone, mixed);

    // And the other way round: reseeding the game leaves the interface alone.
    UiSrand(5);
    int a = UiRand();
    UiSrand(5);
    GameSrand(99);
    GameRand();
    EXPECT_EQ(a, UiRand());
}

TEST(RandomTest, StateRoundTrip)
{
    GameSrand(42);
    Draw(3);
    uint32_t state = GameRandom().GetState();
    std::vector<int> next = Draw(5);
    GameRandom().SetState(state);
    EXPECT_EQ(next, Draw(5));
}

} // namespace
