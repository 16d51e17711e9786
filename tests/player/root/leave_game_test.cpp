// Leaving Spain's game as the player does it: the status bar's menu button,
// the menu's quit button, Return for the question's first button. The game
// ends without a winner, given up, and the front end's loser page says the
// country surrendered.
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "foundation/NewText.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndWinner.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "session/Game.h"
#include "session/Timer.h"

namespace {

// The status bar's menu button and the menu's quit button on the 800 x 600
// screen.
constexpr int kMenuButtonX = 118, kMenuButtonY = 580;
constexpr int kQuitX = 400, kQuitY = 390;

CFrontEndEndOfGame* EndPage()
{
    return gFrontEnd.m_bActive ? dynamic_cast<CFrontEndEndOfGame*>(gFrontEnd.m_pCurrentPage) : nullptr;
}

bool QuestionShown()
{
    for (CDrawable* w : gpInterface->windows)
        if (dynamic_cast<CQuestionBox*>(w))
            return true;
    return false;
}

TEST(LeaveGame, ConfirmingTheQuitQuestionEndsTheGameWithoutASurrender)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    game.Click(kMenuButtonX, kMenuButtonY);
    ASSERT_TRUE(game.Frames(2));
    game.Click(kQuitX, kQuitY);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_TRUE(QuestionShown()) << "the menu's quit button asks no question";
    ASSERT_NE(gpGame, nullptr);
    EXPECT_EQ(gpGame->m_bSurrender, 0) << "asking is not giving up";
    game.Type('\r');
    for (int n = 0; n < 60 && !EndPage(); ++n)
        ASSERT_TRUE(game.Frames(1));
    ASSERT_NE(EndPage(), nullptr) << "no end page after the confirmed question";
    EXPECT_EQ(EndPage()->GetThis(), 9) << "the loser page";
    const std::string text = EndPage()->m_szText;
    EXPECT_EQ(text.find(TextStrings.GetString("GAME_SURRENDER")), std::string::npos) << text;
    EXPECT_EQ(text.rfind("The game has come to its end with ", 0), 0u) << text;
}

// While the leave question waits, the date stands still as it did under
// the menu: the player who hesitates loses no days (before, the menu closed
// for the question and the clock ran on under it). Measured against the
// frames the running game takes for two days.
TEST(LeaveGame, TheDateStandsStillWhileTheLeaveQuestionWaits)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    const int start = gpTimer->GetDate().GetDayOrdinal();
    int frames = 0;
    for (; frames < 4000 && gpTimer->GetDate().GetDayOrdinal() < start + 2; ++frames)
        ASSERT_TRUE(game.Frames(1));
    ASSERT_GE(gpTimer->GetDate().GetDayOrdinal(), start + 2) << "the running game's days do not pass";

    game.Click(kMenuButtonX, kMenuButtonY);
    ASSERT_TRUE(game.Frames(2));
    game.Click(kQuitX, kQuitY);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_TRUE(QuestionShown());
    const CDate asked = gpTimer->GetDate();
    for (int n = 0; n < 2 * frames + 20; ++n)
        ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(gpTimer->GetDate(), asked) << "days passed under the leave question";
    EXPECT_TRUE(QuestionShown());
}

// Every question of leaving a game, its own player's or a network game's,
// shows each line above its buttons: the host's "end it for every player"
// and the client's "the host is gone" once ran their sentence, set as the
// title, down behind the buttons.
TEST(LeaveGame, EveryLeaveQuestionsTextStandsAboveItsButtons)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    for (const char* prefix : {"QUIT", "QUITHOST", "QUITCLIENT", "HOST_DROP_MSG_CLIENT", "HOST_GONE_MSG_CLIENT"}) {
        auto* box = new CQuestionBox(prefix, 0);
        int bottom = 17;
        for (int n = 0; n < CNiceMsgBoxBase::kParts; ++n) {
            const CBoxPart& part = box->PartStyle(n);
            bottom += static_cast<int>(part.lines.size()) * part.LineHeight() + 5;
        }
        // The last part's gap below its lines is no text.
        bottom -= 5;
        // Both buttons stand on one line; a box of one answer places only
        // the first.
        const int buttonsTop = box->first->GetPosition().y - box->y;
        EXPECT_LE(bottom, buttonsTop) << prefix << ": its text runs " << bottom - buttonsTop
                                      << " pixels into its buttons";
    }
    CloseAllMessageBoxWindows();
}

}  // namespace
