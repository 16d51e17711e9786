// A country beyond the great powers as a player meets it: the 1419 campaign
// chosen on the single-player page, the right button on a shield opens the
// list of the campaign's other countries, Bengal is taken from it onto the
// shield and chosen, the game starts, a month is played, and the country
// window shows Bengal's ruler of 1419 from the campaign's table of rulers.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests over the page's right-hand panels (in the game, over
// the map).
constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The scenario list's rows, 14 pixels from y = 110 in name order: the 1419
// campaign is the first.
constexpr int kCampaignRowX = 60;
constexpr int kCampaignRowY = 110 + 7;
// With more than nine countries the shields are small, 24 pixels apart from
// x = 206 at y = 27; the first is the biggest country's.
constexpr int kFirstShieldX = 206 + 6;
constexpr int kFirstShieldY = 27 + 7;
// The change menu's list, thirteen rows as high as a shield (28 pixels) from
// y = 140: the shield's own country first, then the campaign's countries
// without a shield in name order (Adal, Aden, Air, Ajuran, Apache, Aragon,
// Arakan, Assam, Austria, Ayutthaya, Aztecs, Bavaria, then Bengal). A click
// on the scroll bar's track below its knob turns a page of thirteen rows,
// which brings Bengal to the top.
constexpr int kMenuX = 340;
constexpr int kBengalRowY = 140 + 14;
constexpr int kTrackX = 568;
constexpr int kTrackY = 400;
// The side bar's country button (at (84, 3)).
constexpr int kCountryX = 84 + 12;
constexpr int kCountryY = 3 + 12;
constexpr int kMonth = 31;
// Around the country window's name (y 112 to 145) and its ruler's line and
// ratings (y 245 to 330), at the side bar's left.
const std::vector<Rect> kMoved{{0, 0, 800, 112}, {224, 112, 800, 600}, {0, 145, 224, 245}, {0, 330, 224, 600}};

TEST(CampaignCountry, BengalIsChosenFromTheListPlaysAMonthAndShowsItsRuler)
{
    PlayerSession session;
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
    ASSERT_TRUE(session.ExpectGolden("campaign_change_menu")) << "the list of the other countries";

    // A page down: Bengal comes to the top.
    ASSERT_TRUE(session.Click(kTrackX, kTrackY));
    ASSERT_TRUE(session.Click(kMenuX, kBengalRowY));
    ASSERT_TRUE(session.Click(kFirstShieldX, kFirstShieldY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("campaign_bengal_chosen")) << "Bengal on the first shield, chosen";

    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.PauseTheStartedGame(kRestX, kRestY));
    ASSERT_TRUE(session.PlayDaysAndPause(kMonth));

    ASSERT_TRUE(session.Click(kCountryX, kCountryY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    // What a month of play moves is left out (the map, the status bar, the
    // rank and figures, stability, news): the country window's name, its
    // ruler's line and ratings are compared.
    EXPECT_TRUE(session.ExpectGolden("campaign_bengal_ruler", kMoved)) << "the country window with Bengal's ruler";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
