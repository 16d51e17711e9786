// The game's boxes as a player meets them in Spain's paused game of the
// sample scenario: F1 opens the information box on the game's goals and
// Return closes it; the in-game menu's Options open the settings window,
// whose Cancel leads back to the menu, and its Hints a hint box, which
// Close closes. Each is compared with its golden, and once
// closed the game's screen is the paused one again.
#include "PlayerSession.h"

#include <vector>

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

// The side bar's settings button, and the menu's Options and Hints (the
// menu stands centred on the 800 x 600 screen, 352 x 448 from (224, 76)).
constexpr int kSettingsButtonX = 118, kSettingsButtonY = 580;
constexpr int kMenuX = 400;
constexpr int kOptionsY = 296, kHintsY = 343, kBackToGameY = 443;
// The menu's pictures are compared inside the menu only.
const std::vector<Rect> kAroundTheMenu = {
    {0, 0, 224, 600}, {576, 0, 800, 600}, {224, 0, 576, 76}, {224, 524, 576, 600}};
// The settings window's Cancel and the hint box's Close.
constexpr int kCancelX = 352, kCancelY = 488;
constexpr int kHintCloseX = 366, kHintCloseY = 261;
// Where the pointer waits while a picture is taken: over the map, away
// from the boxes.
constexpr int kAsideX = 700, kAsideY = 150;

// Spain's game, paused, with the pointer aside; `paused` gets its screen.
::testing::AssertionResult PausedGame(PlayerSession& session, Picture* paused)
{
    if (auto r = session.Start(512, 300); !r)
        return r;
    if (auto r = session.EnterSpainsGamePaused(kAsideX, kAsideY); !r)
        return r;
    return session.WaitUntilStill(paused, Seconds(3));
}

// Until the screen is the paused game's again; the last screenshot is
// left as back.actual.png in the session's folder when it never is.
bool BackToTheGame(PlayerSession& session, const Picture& paused)
{
    Picture last;
    const bool back = session.WaitUntil(
        [&](const Picture& p) {
            // The date, and the pointer where it rests, may differ.
            return !DiffersOutside(paused, p, {kStatusBarDate, PlayerSession::PointerBox(kAsideX, kAsideY)});
        },
        kStepLimit, &last);
    if (!back)
        WritePng(session.OutputFolder() / "back.actual.png", last, nullptr);
    return back;
}

TEST(GameBoxes, F1OpensTheInformationBoxAndReturnClosesIt)
{
    PlayerSession session;
    Picture paused;
    ASSERT_TRUE(PausedGame(session, &paused));
    ASSERT_TRUE(session.Key("F1"));
    ASSERT_TRUE(session.ExpectGolden("f1_information_box", {kStatusBarDate})) << "the box of the game's goals";
    ASSERT_TRUE(session.Key("Return"));
    EXPECT_TRUE(BackToTheGame(session, paused)) << "the box stayed after Return";
    EXPECT_TRUE(session.Quit());
}

TEST(GameBoxes, TheMenusOptionsOpenTheSettingsWindowAndCancelLeadsBack)
{
    PlayerSession session;
    Picture paused;
    ASSERT_TRUE(PausedGame(session, &paused));
    ASSERT_TRUE(session.Click(kSettingsButtonX, kSettingsButtonY));
    ASSERT_TRUE(session.Click(kMenuX, kOptionsY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    ASSERT_TRUE(session.ExpectGolden("settings_window", {kStatusBarDate})) << "the settings window";
    // Cancel leads back to the menu, its last button back to the game.
    ASSERT_TRUE(session.Click(kCancelX, kCancelY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    ASSERT_TRUE(session.ExpectGolden("game_menu", kAroundTheMenu)) << "the menu again after Cancel";
    ASSERT_TRUE(session.Click(kMenuX, kBackToGameY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    EXPECT_TRUE(BackToTheGame(session, paused)) << "the menu stayed after its last button";
    EXPECT_TRUE(session.Quit());
}

TEST(GameBoxes, TheMenusHintsOpenTheNextHintAndCloseClosesIt)
{
    PlayerSession session;
    Picture paused;
    ASSERT_TRUE(PausedGame(session, &paused));
    ASSERT_TRUE(session.Click(kSettingsButtonX, kSettingsButtonY));
    ASSERT_TRUE(session.Click(kMenuX, kHintsY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    ASSERT_TRUE(session.ExpectGolden("menu_hint_box", {kStatusBarDate}))
        << "the second hint (the first came at the start)";
    ASSERT_TRUE(session.Click(kHintCloseX, kHintCloseY));
    ASSERT_TRUE(session.MoveMouse(kAsideX, kAsideY));
    EXPECT_TRUE(BackToTheGame(session, paused)) << "the hint box stayed after Close";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
