// Clicks on a program too slow to draw a frame between the move of the
// mouse, its press and its release: they arrive together, and the click
// does what it does when frames come between them. So does a second click
// that comes in the same frame, on what the first one opens.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "interface/Interface.h"
#include "interface/MessageBoxes.h"
#include "windows/GameMenu.h"

namespace {

// The status bar's menu button and the menu's quit button on the 800 x 600
// screen.
constexpr int kMenuButtonX = 118, kMenuButtonY = 580;
constexpr int kQuitX = 400, kQuitY = 390;

bool QuestionShown()
{
    for (CDrawable* w : gpInterface->windows)
        if (dynamic_cast<CQuestionBox*>(w))
            return true;
    return false;
}

TEST(QuickClicks, AClickWhoseMovePressAndReleaseComeInOneFrameActsAsASlowOne)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(2));
    game.QuickClick(kMenuButtonX, kMenuButtonY);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_NE(gpOptions, nullptr) << "a quick click on the menu button opens no menu";
    game.QuickClick(kQuitX, kQuitY);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_TRUE(QuestionShown()) << "a quick click on the menu's quit button asks no question";
}

TEST(QuickClicks, TwoClicksInOneFrameActOneAfterTheOther)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Frames(2));
    game.QueueClick(kMenuButtonX, kMenuButtonY);
    game.QuickClick(kQuitX, kQuitY);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_TRUE(QuestionShown()) << "the menu " << (gpOptions ? "stays open" : "closed") << " and no question came";
}

}  // namespace
