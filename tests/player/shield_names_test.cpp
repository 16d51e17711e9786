// A long country name on the single-player page, as a player meets it: the
// 1492 campaign (its selectable list cut to the sixteen shields' countries
// and the Swiss, so the change menu holds the Swiss in its second row), the
// right button on the first shield opens the menu, the Swiss Confederation
// is taken onto the shield and chosen. Its name on the shield row and the
// information panel's title stand whole, over no other name and not under
// the country's picture.
#include <fstream>
#include <sstream>

#include "PlayerSession.h"

namespace player {
namespace {

constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The scenario list's rows, 14 pixels from y = 110 in name order: the 1492
// campaign is the second.
constexpr int kCampaignRowX = 60;
constexpr int kCampaignRowY = 110 + 14 + 7;
// The first of the small shields (24 pixels apart from x = 206 at y = 27).
constexpr int kFirstShieldX = 206 + 6;
constexpr int kFirstShieldY = 27 + 7;
// The change menu's rows, 28 pixels from y = 140: the shield's own country,
// then the Swiss.
constexpr int kMenuX = 340;
constexpr int kSwissRowY = 140 + 28 + 14;

::testing::AssertionResult UseCampaignWithTheSwiss(PlayerSession& session)
{
    const std::filesystem::path data = std::filesystem::path(VT2_PROGRAM_PATH).parent_path() / "GXII Data Files";
    std::ifstream in(data / "Scenarios" / "campaign1492.gxg", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    const size_t at = text.find("selectable = {");
    const size_t end = at == std::string::npos ? at : text.find('}', at);
    if (end == std::string::npos)
        return ::testing::AssertionFailure() << "no selectable list in the 1492 campaign";
    text.replace(at, end - at, "selectable = { TUR MAM CHI AZT INC ENG SPA MOS AKK TIM SON NIP DLH HYD FRA HAB HEL ");
    const std::filesystem::path user = session.UserFolder() / "Scenarios";
    std::filesystem::create_directories(user);
    std::ofstream(user / "campaign1492.gxg", std::ios::binary) << text;
    return ::testing::AssertionSuccess();
}

TEST(ShieldNames, TheSwissConfederationOnAShieldIsNamedWhole)
{
    PlayerSession session;
    ASSERT_TRUE(UseCampaignWithTheSwiss(session));
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit)) << "the main menu";
    ASSERT_TRUE(session.Key("s"));
    ASSERT_TRUE(session.ExpectGolden("single_player")) << "the single-player page with nothing chosen";

    Picture before = session.Screenshot();
    Picture after;
    ASSERT_TRUE(session.Click(kCampaignRowX, kCampaignRowY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the campaign's shields";

    before = after;
    ASSERT_TRUE(session.RightClick(kFirstShieldX, kFirstShieldY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the change menu";
    ASSERT_TRUE(session.Click(kMenuX, kSwissRowY));
    ASSERT_TRUE(session.Click(kFirstShieldX, kFirstShieldY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("swiss_chosen")) << "the Swiss on the first shield, chosen";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
