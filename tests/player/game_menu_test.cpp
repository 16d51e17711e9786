// The in-game menu as a player meets it in Spain's game of the sample
// scenario, after its start box: the side bar's settings button opens it,
// Save names a game that then stands in the load dialog's list, picking it
// loads it.
#include "PlayerSession.h"

#include <string>
#include <vector>

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

// Where a player clicks: the side bar's settings button (49), the menu's
// buttons (the menu stands centred on the 800 x 600 screen, 352 x 448 from
// (224, 76)), the dialog's OK and its list's first row.
constexpr int kSettingsButtonX = 118, kSettingsButtonY = 580;
constexpr int kMenuX = 400;
constexpr int kSaveY = 202, kLoadY = 249;
constexpr int kDialogOkX = 464, kDialogOkY = 470;
constexpr int kFirstRowX = 300, kFirstRowY = 146;
// Where the pointer waits while a picture is taken: over the map, away
// from the menu.
constexpr int kAsideX = 700, kAsideY = 150;

// The name field's caret blinks.
constexpr Rect kNameCaret{262, 405, 532, 433};
// Once the start box is closed the clock runs until the menu stops it, and
// the game around the menu goes on (the date, units, news): the menu's
// pictures are compared inside the menu only.
const std::vector<Rect> kAroundTheMenu = {
    {0, 0, 224, 600}, {576, 0, 800, 600}, {224, 0, 576, 76}, {224, 524, 576, 600}};
std::vector<Rect> AroundTheMenuAnd(const Rect& also)
{
    std::vector<Rect> r = kAroundTheMenu;
    r.push_back(also);
    return r;
}

constexpr const char* kSaveName = "myspain";

// The status bar along the top of a game's screen is light; the loading
// picture there is dark.
bool StatusBarShown(const Picture& p)
{
    if (p.width < 800 || p.height < 600)
        return false;
    const uint8_t* px = p.At(595, 10);  // between the date and the small flag
    return px[0] > 200 && px[1] > 180;
}

TEST(GameMenu, SpainsGameIsSavedUnderANameListedAndLoaded)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));
    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("spain_first_frames", kStartLimit))
        << "the start box over Spain's first frames";
    ASSERT_TRUE(session.Key("Return"));

    // Save under a name of the player's own.
    ASSERT_TRUE(session.Click(kSettingsButtonX, kSettingsButtonY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    ASSERT_TRUE(session.ExpectGolden("game_menu", kAroundTheMenu)) << "the menu's six buttons";
    ASSERT_TRUE(session.Click(kMenuX, kSaveY));
    ASSERT_TRUE(session.Key("End"));
    for (int i = 0; i < 16; ++i)  // "Spain_Jan_1492" and a little more
        ASSERT_TRUE(session.Key("BackSpace"));
    for (char c : std::string(kSaveName))
        ASSERT_TRUE(session.Key(std::string(1, c)));
    ASSERT_TRUE(session.Click(kDialogOkX, kDialogOkY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));

    // The save stands in the load dialog's list, before the data's own.
    ASSERT_TRUE(session.Click(kSettingsButtonX, kSettingsButtonY));
    ASSERT_TRUE(session.Click(kMenuX, kLoadY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    ASSERT_TRUE(session.ExpectGolden("game_menu_load_dialog", AroundTheMenuAnd(kNameCaret)))
        << "the load dialog listing \"" << kSaveName << "\"";

    // Picking it and OK load it: the game comes back (with the news its
    // start brings).
    ASSERT_TRUE(session.Click(kFirstRowX, kFirstRowY));
    ASSERT_TRUE(session.Click(kDialogOkX, kDialogOkY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    // The loading picture covers the screen while the game is read; the
    // game is back once its status bar is.
    ASSERT_TRUE(session.WaitUntil([](const Picture& p) { return !StatusBarShown(p); }, kStepLimit))
        << "the loading picture";
    ASSERT_TRUE(session.WaitUntil([](const Picture& p) { return StatusBarShown(p); }, kStartLimit))
        << "the loaded game's screen";

    // The loaded game opens with its start box, the hint box and the news
    // its start brings, one over the other.
    ASSERT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
