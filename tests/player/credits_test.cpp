// The credits from the main menu: 'c' opens them at 640 x 480, and a click
// leads back to the main menu at 800 x 600.
#include <fstream>
#include <string>

#include "PlayerSession.h"

namespace player {
namespace {

// Where the front-end tests rest the pointer; inside the credits' 640 x 480
// too, so that the click that ends them leaves it there.
constexpr int kRestX = 512;
constexpr int kRestY = 300;

// Sixty spacer rows before the only line: at 60 frames a second at most,
// sixteen seconds pass before any text scrolls into view, so the credits
// are seen at that known position, their bars over the backdrop.
void WriteTestCredits(const PlayerSession& session)
{
    const auto folder = session.OutputFolder() / "data" / "vastmark-tolvane-2" / "DB";
    std::filesystem::create_directories(folder);
    std::string text = "- the player test's credits\r\n";
    for (int i = 0; i < 60; ++i)
        text += "!\r\n";
    text += "#7The end of the spacers\r\n-END\r\n";
    std::ofstream(folder / "credits.txt", std::ios::binary) << text;
}

TEST(FrontEndCredits, OpenAt640x480FromTheMainMenuAndAClickLeadsBack)
{
    PlayerSession session;
    WriteTestCredits(session);
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("c"));
    ASSERT_TRUE(session.ExpectGolden("credits"));
    ASSERT_TRUE(session.Click(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu"));
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
