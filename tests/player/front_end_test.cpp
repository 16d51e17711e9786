// The program opens on the main menu. Escape, the exit button's shortcut,
// ends the program as its close button would; a click on Single Player
// sent as soon as the window shows reaches the menu; 't' opens the tutorial
// page, and a click on chapter 4 starts that chapter's game.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests where the map tests keep it, above the main menu's
// buttons.
constexpr int kRestX = 512;
constexpr int kRestY = 300;

TEST(FrontEndMainMenu, OpensFirstAndEscapeEndsTheProgramWithStatus0)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("Escape"));
    EXPECT_TRUE(session.WaitForEnd("of the Escape key on the main menu"));
}

// The window shows before the intro and the loading; a click sent then (a
// test that clicks as soon as the window is there) waits for the main menu
// to take it, and its Single Player opens the single-player page.
TEST(FrontEndMainMenu, AClickAsSoonAsTheWindowShowsReachesTheMenu)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.Click(400, 376));
    EXPECT_TRUE(session.WaitForPageInput(2));
    EXPECT_TRUE(session.Quit());
}

TEST(FrontEndTutorial, ChapterFourClickedStartsItsGame)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    // The main menu, the tutorial page and the chapter's first game frame,
    // each compared with its golden.
    ASSERT_TRUE(session.EnterTheSampleWorldChapter(kRestX, kRestY));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
