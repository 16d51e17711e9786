// The status bar's pause button as the player presses it: a click on it in
// Spain's running game stops the clock (the date stands still however many
// frames run), a second click starts it again.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "interface/ButtonDB.h"
#include "session/Game.h"
#include "windows/Player.h"

namespace {

int DayOf(const CDate& d) { return (d.year * 12 + d.month) * 31 + d.day; }
int Today() { return DayOf(CGXGame::GetCurrentDate()); }

// Frames until the date moves on, at most `limit`; the frames it took, or -1.
int FramesToNextDay(harness::GameHarness& game, int limit)
{
    const int start = Today();
    for (int n = 1; n <= limit; ++n) {
        if (!game.Frames(1))
            return -1;
        if (Today() != start)
            return n;
    }
    return -1;
}

TEST(PauseButton, AClickOnItStopsTheDateAndASecondClickStartsItAgain)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    CGXInterfaceBaseBtn* pause = player->buttonDB->GetButton(BUTTON_PAUSE);
    ASSERT_NE(pause, nullptr);
    // Where the status bar draws it on the 800-wide screen.
    ASSERT_TRUE(game.Frames(2));
    ASSERT_EQ(pause->GetPosition().x, 768);
    ASSERT_EQ(pause->GetPosition().y, 8);
    const int frames = FramesToNextDay(game, 400);
    ASSERT_GT(frames, 0) << "the clock runs before the press";

    game.Click(784, 24);
    EXPECT_TRUE(player->pauseHandler.IsPause());
    const int paused = Today();
    ASSERT_TRUE(game.Frames(6 * frames));
    EXPECT_EQ(Today(), paused) << "the date moved on while paused";

    // Near the button's lower edge, as the bar's frame leaves it.
    game.Click(784, 34);
    EXPECT_FALSE(player->pauseHandler.IsPause());
    EXPECT_GT(FramesToNextDay(game, 6 * frames), 0) << "the clock runs again after the second press";
}

// The first frame draws the start box and the status bar, and its tick loop
// refreshes the side bar's window (a country annexes another as the game
// begins); a click that comes before the second frame, as on a busy machine
// the first click does, pauses the game. A click after any refresh between
// two frames is taken too.
TEST(PauseButton, AClickThatComesRightAfterTheSideBarsRefreshIsTaken)
{
    harness::GameOptions options;
    options.closeStartBox = false;
    harness::GameHarness game(options);
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    game.QueueClick(784, 34);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_TRUE(player->pauseHandler.IsPause()) << "the click right after the first frame";

    ASSERT_TRUE(game.Frames(3));
    const bool paused = player->pauseHandler.IsPause();
    player->RefreshIW();
    game.QueueClick(784, 34);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_NE(player->pauseHandler.IsPause(), paused) << "the click right after a refresh";
}

}  // namespace
