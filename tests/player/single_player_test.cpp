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

// The scenario list holds the data folder's games in name order, rows of 14
// pixels from y = 110: three campaigns, then the sample scenario.
constexpr int kSampleRowX = 60;
constexpr int kSampleRowY = 110 + 3 * 14 + 7;
// The sample's four countries stand as large shields from x = 246, 64
// apart, at y = 27; Spain is the first.
constexpr int kSpainX = 246 + 12;
constexpr int kSpainY = 27 + 14;
// The page's buttons, 120 x 26 at x = 642, and the panels' buttons.
constexpr int kButtonX = 642 + 60;
constexpr int kVictoryY = 412 + 13;
constexpr int kOptionsY = 458 + 13;
constexpr int kStartY = 552 + 13;
constexpr int kPanelBackX = 520 + 60;  // the victory panel's cancel, the options panel's back
constexpr int kPanelBackY = 305 + 13;

// What moves by itself: the flare behind the chosen shield (92 x 96 from 34
// pixels above and left of it) and, on the victory panel, the blinking
// cursor of the end year's box at the right edge.
const Rect kFlare{246 - 34, 0, 246 - 34 + 92, 27 - 34 + 96};
const Rect kYearCursor{700, 150, 800, 185};

TEST(FrontEndSinglePlayer, TheSampleScenarioWithSpainChosenLeadsThroughItsPanelsIntoTheGame)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("s"));
    ASSERT_TRUE(session.ExpectGolden("single_player")) << "the page with nothing chosen";

    ASSERT_TRUE(session.Click(kSampleRowX, kSampleRowY));
    ASSERT_TRUE(session.Click(kSpainX, kSpainY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("single_player_spain", {kFlare})) << "the shields and Spain's information";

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

    ASSERT_TRUE(session.Click(kButtonX, kStartY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("single_player_game", kStartLimit)) << "the game's first frame";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
