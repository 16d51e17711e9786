// The event window as the player meets it in Spain's game of the sample
// scenario: the console's `event` line fires an event of Spain's, its window
// opens with one button per action and the effect lines over each, the clock
// stands still while it is open, and a click on a button carries the action
// out and closes it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameHarness.h"
#include "world/Cheats.h"
#include "events/Console.h"
#include "events/GameEvent.h"
#include "events/GameEventServer.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "windows/EventWindow.h"
#include "windows/Player.h"

namespace {

const std::string kGoldens = std::string(VT2_TEST_SOURCE_DIR) + "/golden";
constexpr int kF12 = 123;

int DayOf(const CDate& d) { return (d.year * 12 + d.month) * 31 + d.day; }
int Today() { return DayOf(CGXGame::GetCurrentDate()); }

// F12, the line, Return, F12: as the player types it.
void TypeLine(harness::GameHarness& game, const std::string& line)
{
    game.PressKey(kF12);
    for (char c : line)
        game.Type(c);
    game.Type('\r');
    game.PressKey(kF12);
    // A closed console is drawn until the next input reaches it.
    game.MoveMouse(790, 590);
    game.Frames(2);
}

// A click in the middle of the window's n-th button: the buttons stand one
// under the other from buttonsY, 4 pixels apart, centred.
void ClickButton(harness::GameHarness& game, CEventWindow& w, size_t n)
{
    int y = w.buttonsY;
    for (size_t k = 0; k < n; ++k)
        y += w.buttons[k]->GetHeight() + 4;
    game.Click(w.x + w.width / 2, w.y + y + w.buttons[n]->GetHeight() / 2);
}

TEST(EventWindow, OpensForTheLocalCountryHoldsTheClockAndAClickChooses)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    ASSERT_TRUE(game.Frames(4));
    const int holds = player->timeStopped;
    const float treasury = player->m_fTreasury;

    TypeLine(game, "event 6001");
    CEventWindow* w = CEventWindow::_pLast;
    ASSERT_NE(w, nullptr) << "no event window opened";
    ASSERT_EQ(w->buttons.size(), 2u);
    EXPECT_EQ(player->timeStopped, holds + 1);
    // Five commands in A, three in B: the information line is the hint.
    EXPECT_EQ(w->textWidth, 400);
    EXPECT_EQ(w->width, 464);
    // treasury 100, cash 50, stability 1, manpower 2, and setflag's bare line feed.
    EXPECT_STREQ(w->GetButtonRollover(0),
                 "Treasury +100 ducats\nTreasury +50 ducats\nStability +1\nManpower +2\n\n");
    EXPECT_STREQ(w->GetButtonRollover(1), "Inflation +5\nReputation -1\n\n");
    EXPECT_STREQ(w->GetButtonRollover(7), "");
    EXPECT_TRUE(game.MatchesGolden(kGoldens, "event_window"));

    const int day = Today();
    ASSERT_TRUE(game.Frames(120));
    EXPECT_EQ(Today(), day) << "the date moved on while the window was open";

    ClickButton(game, *w, 0);
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(CEventWindow::_pLast, nullptr) << "the window stayed open";
    EXPECT_EQ(player->timeStopped, holds);
    EXPECT_NEAR(player->m_fTreasury, treasury + 150.0f, 1.0f);
}

TEST(EventWindow, OneActionShowsItsEffectsTakesEnterAndHandsOffChoosesAtOnce)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    ASSERT_TRUE(game.Frames(4));
    const int holds = player->timeStopped;

    // One action of four commands: its lines stand in the information line.
    TypeLine(game, "event 6003");
    CEventWindow* w = CEventWindow::_pLast;
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->buttons.size(), 1u);
    EXPECT_EQ(w->buttons[0]->shortcut, 13);
    const std::string info = w->GetButtonRollover(0);
    EXPECT_EQ(info, "Diplomats +1\nMerchants +1\nColonists +1\nMissionaries +1\n");
    game.Type('\r');
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(CEventWindow::_pLast, nullptr) << "Enter did not choose the one action";
    EXPECT_EQ(player->timeStopped, holds);

    // Hands off: no hold, and action A at the first update.
    TypeLine(game, "handsoff");
    ASSERT_EQ(CGXCheats::_isHandsOff, 1);
    const float treasury = player->m_fTreasury;
    TypeLine(game, "event 6001");
    ASSERT_TRUE(game.Frames(3));
    EXPECT_EQ(CEventWindow::_pLast, nullptr);
    EXPECT_EQ(player->timeStopped, holds);
    EXPECT_NEAR(player->m_fTreasury, treasury + 150.0f, 1.0f);
    TypeLine(game, "handsoff");
    EXPECT_EQ(CGXCheats::_isHandsOff, 0);
}

}  // namespace
