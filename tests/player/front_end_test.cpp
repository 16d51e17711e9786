// The program opens on the main menu. Escape, the exit button's shortcut,
// ends the program as its close button would; 't' opens the tutorial page,
// and a click on chapter 4 starts that chapter's game.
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
