// Tutorial chapter 1 as a player meets it: the tutorial page's first button
// starts the chapter's tutorial game, whose script waits for the player at
// its first steps: the welcome box closed, the map scrolled, the pause
// button pressed (each shown by its box or arrows). While it waits for the
// pause button, the console's `event` fires a sample event, whose window a
// click on its first button answers. After the pause button the script runs
// on by itself under the pause to its last box, whose Close button ends the
// tutorial.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests where the front end's goldens have it.
constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The tutorial page's first button.
constexpr int kChapter1X = 400;
constexpr int kChapter1Y = 116;
// The welcome box's Close button.
constexpr int kWelcomeCloseX = 368;
constexpr int kWelcomeCloseY = 259;
// The status bar's pause button, 32 x 32 at (768, 8).
constexpr int kPauseX = 768 + 16;
constexpr int kPauseY = 8 + 26;
// The event window's first (and only) button.
constexpr int kEventButtonX = 456;
constexpr int kEventButtonY = 315;
// The last lesson's box: its Close button.
constexpr int kEndCloseX = 416;
constexpr int kEndCloseY = 322;
// The status bar's date: how many days the clock runs between the steps
// depends on how busy the machine is.
constexpr Rect kDate{440, 4, 590, 26};
// The status bar's counters and treasury, which grow with those days.
constexpr Rect kStatusBar{232, 4, 792, 28};
// The message log: the days its lines name depend on the same.
constexpr Rect kMessageLog{224, 505, 766, 592};
// The console's input line and its blinking cursor.
constexpr Rect kConsoleInput{0, 255, 224, 300};
// A comet in the sky, for nobody in particular: in a game alone it opens the
// window for the player.
constexpr const char* kEventKeys[] = {"e", "v", "e", "n", "t", "space", "6", "0", "0", "3"};

// Spain's capital is known from the map's lesson on, and one of its armies
// marches south-west from beside it while the clock runs: where it stands
// depends on the same days (the event's window and the last box cover it).
constexpr Rect kMarchingArmy{360, 240, 470, 360};
// The arrow that points at the pause button.
constexpr Rect kPauseArrow{700, 24, 766, 70};

bool DiffersInside(const Picture& a, const Picture& b, const Rect& r)
{
    if (a.width != b.width || a.height != b.height)
        return true;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            for (int c = 0; c < 3; ++c)
                if (a.At(x, y)[c] != b.At(x, y)[c])
                    return true;
    return false;
}

TEST(TutorialChapter1, TheFirstStepsWaitForThePlayerAndAnEventIsAnsweredByItsButton)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("t"));
    ASSERT_TRUE(session.ExpectGolden("tutorial"));
    ASSERT_TRUE(session.Click(kChapter1X, kChapter1Y));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("tutorial_welcome", kStartLimit))
        << "the tutorial game's first frame: the welcome box over the paused game";

    ASSERT_TRUE(session.Click(kWelcomeCloseX, kWelcomeCloseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("tutorial_map", {kDate}))
        << "the map's lesson: its box and two arrows, waiting for a scroll";

    ASSERT_TRUE(session.Key("Right"));
    EXPECT_TRUE(session.ExpectGolden("tutorial_pause_arrow", {kDate, kMarchingArmy}))
        << "the map scrolled: the box gone, an arrow at the pause button";

    // While the script waits for the pause button, the console fires a
    // sample event; its window holds the clock until it is answered.
    ASSERT_TRUE(session.Key("F12"));
    for (const char* key : kEventKeys)
        ASSERT_TRUE(session.Key(key));
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.ExpectGolden("tutorial_event", {kDate, kMessageLog, kConsoleInput}))
        << "the event's window, one button for its one action";

    ASSERT_TRUE(session.Click(kEventButtonX, kEventButtonY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("tutorial_event_answered", {kDate, kMessageLog, kConsoleInput, kMarchingArmy}))
        << "the event's window closed by its button, the pause arrow still waiting";

    // The pause button ends that wait: its arrow goes.
    ASSERT_TRUE(session.Key("F12"));
    const Picture waiting = session.Screenshot();
    ASSERT_TRUE(session.Click(kPauseX, kPauseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.WaitUntil([&](const Picture& p) { return DiffersInside(waiting, p, kPauseArrow); },
                                  kStepLimit))
        << "the arrow at the pause button stays after its press";

    // The script runs on under the pause to its last lesson, whose box keeps
    // the game paused: the answers to its offers and its merchant lie below
    // it, the province it showed beside it.
    ASSERT_TRUE(session.ExpectGolden("tutorial_end", {kStatusBar, kMessageLog}))
        << "the last lesson's box over the paused game";
    // Its Close button ends the tutorial: back on the tutorial page.
    ASSERT_TRUE(session.Click(kEndCloseX, kEndCloseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("tutorial")) << "the tutorial's end leads back to its page";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
