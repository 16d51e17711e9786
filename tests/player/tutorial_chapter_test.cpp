// Tutorial chapter 1 as a player meets it: the tutorial page's first button
// starts the chapter, whose every lesson waits for what the player does:
// the welcome box closed, the map moved three times, the capital clicked,
// the army the lesson raises clicked and marched by a right click to the
// province the arrow shows. The last box's key ends the tutorial, back on
// its page. Then chapter 4 is opened from the page and its first lessons
// taken: the army it raises selected and ordered on.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests where the front end's goldens have it.
constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The tutorial page's buttons, 40 pixels apart from the first.
constexpr int kChapterX = 400;
constexpr int kChapter1Y = 116;
constexpr int kChapter2Y = 116 + 40;
constexpr int kChapter4Y = 116 + 3 * 40;
// Falenvik's town, where the province lesson's arrow points once the map is
// centred on Wessholm.
constexpr int kFalenvikX = 474;
constexpr int kFalenvikY = 162;
// The army the lesson raises in Wessholm, in the middle of the view, and
// Holmingmark's town, where the move lesson's arrow points.
constexpr int kArmyX = 504;
constexpr int kArmyY = 292;
constexpr int kHolmingmarkX = 425;
constexpr int kHolmingmarkY = 246;
// In the game the pointer rests over the sea, away from the towns.
constexpr int kGameRestX = 700;
constexpr int kGameRestY = 470;
// The status bar's date and figures: how many days the clock runs between
// the steps depends on how busy the machine is.
constexpr Rect kStatusBar{232, 4, 792, 28};
// The message log: the days its lines name depend on the same.
constexpr Rect kMessageLog{224, 505, 766, 592};
// The names the game draws for a new army and its leader, in the side bar's
// title and its army window.
constexpr Rect kArmyName{0, 68, 224, 86};
constexpr Rect kLeaderName{40, 158, 170, 177};

TEST(TutorialChapter1, EveryLessonWaitsForThePlayer)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("t"));
    ASSERT_TRUE(session.ExpectGolden("tutorial"));
    ASSERT_TRUE(session.Click(kChapterX, kChapter1Y));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("chapter1_welcome", kStartLimit))
        << "the chapter's first frame: the welcome box over the paused game";

    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.ExpectGolden("chapter1_map", {kStatusBar, kMessageLog}))
        << "the map's lesson, waiting for the map to move";
    ASSERT_TRUE(session.Key("Right"));
    ASSERT_TRUE(session.Key("Down"));
    ASSERT_TRUE(session.Key("Left"));
    EXPECT_TRUE(session.ExpectGolden("chapter1_province", {kStatusBar, kMessageLog}))
        << "the map moved three times: the province's lesson";
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.ExpectGolden("chapter1_province_arrow", {kStatusBar, kMessageLog}))
        << "the arrow at the province, waiting for its click";
    ASSERT_TRUE(session.Click(kFalenvikX, kFalenvikY));
    ASSERT_TRUE(session.MoveMouse(kGameRestX, kGameRestY));
    EXPECT_TRUE(session.ExpectGolden("chapter1_province_window", {kStatusBar, kMessageLog}))
        << "the province selected: its window and the lesson about it";
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.ExpectGolden("chapter1_army", {kStatusBar, kMessageLog}))
        << "the army's lesson over the army it raised";
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.ExpectGolden("chapter1_army_waits", {kStatusBar, kMessageLog}))
        << "the army, waiting to be clicked";
    ASSERT_TRUE(session.Click(kArmyX, kArmyY));
    ASSERT_TRUE(session.MoveMouse(kGameRestX, kGameRestY));
    EXPECT_TRUE(session.ExpectGolden("chapter1_move", {kStatusBar, kMessageLog, kArmyName, kLeaderName}))
        << "the army selected: the move order's lesson";
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.RightClick(kHolmingmarkX, kHolmingmarkY));
    ASSERT_TRUE(session.MoveMouse(kGameRestX, kGameRestY));
    // The march takes days; the last box comes when the army stands there,
    // and pauses the game.
    ASSERT_TRUE(session.WaitUntil(PlayerSession::PausedShown, kStartLimit)) << "the army never arrived";
    EXPECT_TRUE(session.ExpectGolden("chapter1_end", {kStatusBar, kMessageLog, kArmyName, kLeaderName}))
        << "the army arrived: the chapter's last box";
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("tutorial")) << "the tutorial's end leads back to its page";
    EXPECT_TRUE(session.Quit());
}

// Chapter 4 from the page: its lessons raise an army in Wessholm, wait for
// the player to click it, then for the march the player orders to
// Holmingmark.
TEST(TutorialChapter4, TheArmyIsSelectedAndMarchedByThePlayer)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("t"));
    ASSERT_TRUE(session.ExpectGolden("tutorial"));
    ASSERT_TRUE(session.Click(kChapterX, kChapter4Y));
    ASSERT_TRUE(session.MoveMouse(kGameRestX, kGameRestY));
    ASSERT_TRUE(session.ExpectGolden("chapter4_welcome", kStartLimit)) << "the chapter's welcome box";
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.ExpectGolden("chapter4_select", {kStatusBar, kMessageLog}))
        << "the army's lesson over the army it raised";
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.Click(kArmyX, kArmyY));
    ASSERT_TRUE(session.MoveMouse(kGameRestX, kGameRestY));
    EXPECT_TRUE(session.ExpectGolden("chapter4_march", {kStatusBar, kMessageLog, kArmyName, kLeaderName}))
        << "the army selected: the march's lesson and its arrow";
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.RightClick(kHolmingmarkX, kHolmingmarkY));
    ASSERT_TRUE(session.MoveMouse(kGameRestX, kGameRestY));
    ASSERT_TRUE(session.WaitUntil(PlayerSession::PausedShown, kStartLimit)) << "the army never arrived";
    EXPECT_TRUE(session.ExpectGolden("chapter4_arrived", {kStatusBar, kMessageLog, kArmyName, kLeaderName}))
        << "the army in Holmingmark: the next lesson";
    EXPECT_TRUE(session.Quit());
}

// Chapter 2, the sample world with the script that shows every command: its
// first steps wait for the player (the welcome box closed, the map
// scrolled, the pause button pressed, each shown by its box or arrows).
// While it waits for the pause button, the console's `event` fires a sample
// event, whose window a click on its first button answers. After the pause
// button the script runs on by itself under the pause to its last box, whose
// Close button ends the tutorial.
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

TEST(TutorialChapter2, TheFirstStepsWaitForThePlayerAndAnEventIsAnsweredByItsButton)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("t"));
    ASSERT_TRUE(session.ExpectGolden("tutorial"));
    ASSERT_TRUE(session.Click(kChapterX, kChapter2Y));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("tutorial_welcome", kStartLimit))
        << "the tutorial game's first frame: the welcome box over the paused game";

    ASSERT_TRUE(session.Click(kWelcomeCloseX, kWelcomeCloseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("tutorial_map", {kStatusBarDate}))
        << "the map's lesson: its box and two arrows, waiting for a scroll";

    ASSERT_TRUE(session.Key("Right"));
    EXPECT_TRUE(session.ExpectGolden("tutorial_pause_arrow", {kStatusBarDate, kMarchingArmy}))
        << "the map scrolled: the box gone, an arrow at the pause button";

    // While the script waits for the pause button, the console fires a
    // sample event; its window holds the clock until it is answered.
    ASSERT_TRUE(session.Key("F12"));
    for (const char* key : kEventKeys)
        ASSERT_TRUE(session.Key(key));
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(session.ExpectGolden("tutorial_event", {kStatusBarDate, kMessageLog, kConsoleInput}))
        << "the event's window, one button for its one action";

    ASSERT_TRUE(session.Click(kEventButtonX, kEventButtonY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(
        session.ExpectGolden("tutorial_event_answered", {kStatusBarDate, kMessageLog, kConsoleInput, kMarchingArmy}))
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
