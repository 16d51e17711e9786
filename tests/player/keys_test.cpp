// The player's keys in a running game, as a player presses them: F11 saves
// a picture of the screen in the user's folder (in tutorial chapter 4), and
// Home brings the map back to the capital after it was scrolled away (in
// Spain's game of the sample scenario).
#include <filesystem>

#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;

TEST(Keys, F11SavesAPictureOfTheScreenInTheUsersFolder)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.EnterTheSampleWorldChapter(kRestX, kRestY));
    const std::filesystem::path shot = session.OutputFolder() / "data" / "vastmark-tolvane-2" / "ScreenSave0.bmp";
    ASSERT_FALSE(std::filesystem::exists(shot));
    ASSERT_TRUE(session.Key("F11"));
    EXPECT_TRUE(session.WaitUntil([&](const Picture&) { return std::filesystem::exists(shot); }, kStepLimit))
        << "no screenshot in " << shot;
    // A 16-bit picture of the 800 x 600 display and its headers.
    EXPECT_GE(std::filesystem::file_size(shot), 800u * 600u * 2u);
    EXPECT_TRUE(session.Quit());
}

// Spain's game opens centred on its capital (the golden of the game's
// start); scrolled away and back with Home, the map shows the same again.
TEST(Keys, HomeBringsTheMapBackToTheCapital)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ChooseSpainInTheSampleScenario(kRestX, kRestY));
    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("spain_first_frames", kStartLimit));
    const Picture capital = session.Screenshot();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(session.Key("Down"));
    ASSERT_TRUE(session.WaitUntil(
        [&](const Picture& p) {
            return DiffersOutside(capital, p, {PlayerSession::PointerBox(kRestX, kRestY)});
        },
        kStepLimit))
        << "the arrow keys did not move the map";
    ASSERT_TRUE(session.Key("Home"));
    // The map right of the side bar shows the capital's view again.
    constexpr Rect kSideBar{0, 0, 224, PlayerSession::kScreenHeight};
    EXPECT_TRUE(session.WaitUntil(
        [&](const Picture& p) {
            return !DiffersOutside(capital, p,
                                   {kSideBar, PlayerSession::PointerBox(kRestX, kRestY)});
        },
        kStepLimit))
        << "the map did not come back to the capital";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
