// The end of a game as a player meets it: on the single-player page the
// player sets the standard game's end year on the victory panel, starts
// Spain's game and lets the clock run; on the end date the clock stops and
// the end box stands over the map with the leading countries ranked; its
// button leads on to the front end's winner's page, Spain leading on points.
//
// The sample scenario is changed so that the game ends within days: its
// last day is January 3 (a standard game keeps the scenario's day and month
// in the end year chosen), and its header starts in 1491, so that the
// panel takes 1492 as an end year later than the start.
#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

// The single-player page's victory button, and on the victory panel its
// Accept button; the standard game's year box has the keys from the start.
constexpr int kVictoryX = 642 + 60, kVictoryY = 412 + 13;
constexpr int kAcceptX = 374 + 60, kAcceptY = 305 + 13;
// The standard game's year box (its cursor blinks).
constexpr int kYearX = 745, kYearY = 168;
const Rect kYearBox{700, 150, 800, 185};
// The status bar's pause button.
constexpr int kPauseX = 768 + 16, kPauseY = 8 + 26;
// The end box's button, below its table of the leading countries.
constexpr int kContinueX = 512, kContinueY = 455;
// The front end's winner's page, which follows the end box of a game won.
constexpr int kWinnerPage = 8;

TEST(EndBox, OnTheEndDateTheClockStopsAndTheEndBoxLeadsToTheFrontEnd)
{
    PlayerSession session;
    ASSERT_TRUE(session.UseChangedSampleScenario({
        {"startyear = 1492", "startyear = 1491"},
        {"enddate = { year = 1792 month = december day = 29 }", "enddate = { year = 1792 month = january day = 3 }"},
    }));
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));

    // The end year: the box's four digits rubbed out and 1492 typed.
    ASSERT_TRUE(session.Click(kVictoryX, kVictoryY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    Picture panel;
    ASSERT_TRUE(session.WaitUntilStill(&panel, Seconds(2), kStepLimit, {kChosenShieldFlare, kYearBox}));
    ASSERT_TRUE(session.Click(kYearX, kYearY));
    ASSERT_TRUE(session.Key("End"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(session.Key("BackSpace"));
    for (const char* digit : {"1", "4", "9", "2"})
        ASSERT_TRUE(session.Key(digit));
    ASSERT_TRUE(session.Click(kAcceptX, kAcceptY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));

    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.PauseTheStartedGame(kRestX, kRestY));
    // The clock runs to the end date and stops there by itself.
    ASSERT_TRUE(session.Click(kPauseX, kPauseY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("end_box", Seconds(120)));

    // Its button leaves the game for the winner's page: Spain leads on
    // victory points. (The news of the last day stands in front of the box.)
    ASSERT_TRUE(session.Click(kContinueX, kContinueY));
    ASSERT_TRUE(session.WaitForPageInput(kWinnerPage, kStartLimit));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("end_winner_page"));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
