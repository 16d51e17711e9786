// The in-game menu as a player meets it in Spain's game of the sample
// scenario, after its start box: the side bar's settings button opens it,
// Save names a game that then stands in the load dialog's list, picking it
// loads it; Quit, confirmed, leaves the game for the loser page.
#include "PlayerSession.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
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
constexpr int kSaveY = 202, kLoadY = 249, kQuitY = 390;
constexpr int kDialogOkX = 464, kDialogOkY = 470;
constexpr int kFirstRowX = 300, kFirstRowY = 146;
// Where the pointer waits while a picture is taken: over the map, away
// from the menu.
constexpr int kAsideX = 700, kAsideY = 150;

// The name field's caret blinks.
constexpr Rect kNameCaret{262, 405, 532, 433};
// The menu's pictures are compared inside the menu only: around it lie the
// map, the side bar and the hint box of a first game.
const std::vector<Rect> kAroundTheMenu = {
    {0, 0, 224, 600}, {576, 0, 800, 600}, {224, 0, 576, 76}, {224, 524, 576, 600}};
std::vector<Rect> AroundTheMenuAnd(const Rect& also)
{
    std::vector<Rect> r = kAroundTheMenu;
    r.push_back(also);
    return r;
}

constexpr const char* kSaveName = "myspain";

// A file the program writes, waited for with a limit.
bool WaitForFile(const std::filesystem::path& file)
{
    const auto start = std::chrono::steady_clock::now();
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() - start > kStepLimit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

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
    // Paused before the clock runs: the news of the first days (a land
    // explored) would otherwise come over the menu and its dialogs on a
    // machine that takes long enough between them.
    ASSERT_TRUE(session.PauseUnderTheStartBox());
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
    // The program saves in the frame that closes the dialog: a click sent
    // before it is done would land on the dialog. The player sees the
    // dialog go; the test sees the saved game and its options appear.
    ASSERT_TRUE(WaitForFile(session.UserFolder() / "Scenarios" / "Save Games" / (std::string(kSaveName) + ".gxg.cfg")))
        << "the saved game";

    // The save stands in the load dialog's list, before the data's own.
    // The menu is clicked once it shows, as a player clicks what he sees.
    ASSERT_TRUE(session.Click(kSettingsButtonX, kSettingsButtonY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    ASSERT_TRUE(session.ExpectGolden("game_menu", kAroundTheMenu)) << "the menu opened again";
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

    // The loaded game opens with its start box alone: the boxes of the game
    // that gave way to it (its hint box) went with it.
    EXPECT_TRUE(session.ExpectGolden("spain_loaded", {kStatusBarDate})) << "the loaded game's start box";
    ASSERT_TRUE(session.Quit());
}

// Leaving the game from the menu: its question, Return for its first
// button, and the front end's loser page (the game ends before its end
// date, so nobody has won, and it was given up). The game is paused first.
TEST(GameMenu, QuitConfirmedLeavesSpainsGameForTheLoserPage)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));
    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("spain_first_frames", kStartLimit)) << "the start box over Spain's first frames";
    // Paused under the start box, before the clock runs, so that no news of
    // the first days comes over the question (the question leaves the clock
    // running).
    ASSERT_TRUE(session.PauseUnderTheStartBox());
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    Picture paused;
    ASSERT_TRUE(session.WaitUntilStill(&paused, Seconds(3))) << "time stands still once paused";

    ASSERT_TRUE(session.Click(kSettingsButtonX, kSettingsButtonY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    ASSERT_TRUE(session.ExpectGolden("game_menu", kAroundTheMenu)) << "the menu's six buttons";
    const Picture menu = session.Screenshot();
    ASSERT_TRUE(session.Click(kMenuX, kQuitY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    // The question comes where the windows' cascade stands, which the news
    // of the first moments moved: it is waited for, not compared.
    Picture question;
    ASSERT_TRUE(session.WaitForChange(menu, &question)) << "the leave question";
    EXPECT_TRUE(DiffersOutside(paused, question, {PlayerSession::PointerBox(kAsideX, kAsideY), kStatusBarDate}))
        << "the menu closed and no question came";
    ASSERT_TRUE(session.Key("Return"));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("spain_loser_page", kStartLimit)) << "the loser page";
    ASSERT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
