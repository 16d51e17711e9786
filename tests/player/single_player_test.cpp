// The player sets up a single-player game: 's' on the main menu opens the
// set-up page; a click on the sample scenario's row shows its countries'
// shields, a click on Spain's shield its information; the victory
// conditions and the game options open and close; start leads into the
// game of that scenario, played by Spain.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests over the page's right-hand panels (in the game, over
// the map), away from every button.
constexpr int kRestX = 512;
constexpr int kRestY = 300;

// The page's buttons, 120 x 26 at x = 642, and the panels' buttons.
constexpr int kButtonX = 642 + 60;
constexpr int kVictoryY = 412 + 13;
constexpr int kOptionsY = 458 + 13;
constexpr int kPanelBackX = 520 + 60;  // the victory panel's cancel, the options panel's back
constexpr int kPanelBackY = 305 + 13;

// What moves by itself: the flare behind the chosen shield and, on the
// victory panel, the blinking cursor of the end year's box at the right
// edge.
constexpr Rect kFlare = kChosenShieldFlare;
const Rect kYearCursor{700, 150, 800, 185};

TEST(FrontEndSinglePlayer, TheSampleScenarioWithSpainChosenLeadsThroughItsPanelsIntoTheGame)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kButtonX, kVictoryY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("single_player_victory", {kFlare, kYearCursor}));
    ASSERT_TRUE(session.Click(kPanelBackX, kPanelBackY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("single_player_spain", {kFlare})) << "cancelled: the information again";

    ASSERT_TRUE(session.Click(kButtonX, kOptionsY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("single_player_options", {kFlare}));
    ASSERT_TRUE(session.Click(kPanelBackX, kPanelBackY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("single_player_spain", {kFlare})) << "back from the options";

    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("spain_first_frames", kStartLimit)) << "the game's first frame";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
