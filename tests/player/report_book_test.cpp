// The report book as a player meets it: Spain's game started from the front
// end and paused, the side bar's report button opens the book on its first
// page, the economy chapter's button and the right arrow key turn to the
// province value table, and a click on a column's header sorts the rows by
// that column.
#include "PlayerSession.h"

namespace player {
namespace {

// The pointer rests in the grey of the unknown world, where it shows no
// rollover.
constexpr int kRestX = 700;
constexpr int kRestY = 560;
// The side bar's report button (32 x 32 at (186, 486)).
constexpr int kReportX = 186 + 16;
constexpr int kReportY = 486 + 16;
// The economy chapter's button below the book (from (146, 522)).
constexpr int kEconomyX = 146 + 30;
constexpr int kEconomyY = 522 + 28;
// The province value table (page 12, eight pages after the chapter's
// first): its header row at y 112 to 133; the second column's button from
// x 211 to 308.
constexpr int kPagesToTable = 8;
constexpr int kSecondColumnX = 260;
constexpr int kHeaderY = 123;
// The military chapter's button: its first page lists the leaders, the
// next compares the armies of the selectable countries.
constexpr int kMilitaryX = 398 + 30;
constexpr int kMilitaryY = 522 + 28;
// The single-player page: the 1419 campaign's row (the first of the
// scenario list) and its first shield (the biggest country's).
constexpr int kCampaignRowX = 60;
constexpr int kCampaignRowY = 110 + 7;
constexpr int kFirstShieldX = 206 + 6;
constexpr int kFirstShieldY = 27 + 7;

TEST(ReportBook, OpenTurnToTheProvinceValuesAndSortByAHeaderClick)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.EnterSpainsGamePaused(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kReportX, kReportY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("report_book_opened", {kStatusBarDate})) << "the book on the monarch's page";

    Picture before = session.Screenshot();
    ASSERT_TRUE(session.Click(kEconomyX, kEconomyY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    Picture after;
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the economy chapter's first page";
    for (int n = 0; n < kPagesToTable; ++n) {
        before = after;
        ASSERT_TRUE(session.Key("Right"));
        ASSERT_TRUE(session.WaitForChange(before, &after)) << "page " << 4 + n + 1;
    }
    EXPECT_TRUE(session.ExpectGolden("report_province_values", {kStatusBarDate})) << "the province value table";

    ASSERT_TRUE(session.Click(kSecondColumnX, kHeaderY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    EXPECT_TRUE(session.ExpectGolden("report_province_values_sorted", {kStatusBarDate}))
        << "the rows sorted by the second column, its header pressed";

    before = session.Screenshot();
    ASSERT_TRUE(session.Click(kMilitaryX, kMilitaryY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the military chapter's first page";
    EXPECT_TRUE(session.ExpectGolden("report_leaders", {kStatusBarDate})) << "Spain's leaders with their armies";
    before = after;
    ASSERT_TRUE(session.Key("Right"));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the army sizes";
    EXPECT_TRUE(session.ExpectGolden("report_army_sizes", {kStatusBarDate}))
        << "the army sizes of the selectable countries, each legend apart";
    EXPECT_TRUE(session.Quit());
}

// The 1419 campaign offers every country with land: its army sizes compare
// them all, each legend apart from the next, all of them on the page.
TEST(ReportBook, TheCampaignsArmySizesShowEveryCountrysLegendApart)
{
    PlayerSession session;
    ASSERT_TRUE(session.Start(512, 300));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit)) << "the main menu";
    ASSERT_TRUE(session.Key("s"));
    ASSERT_TRUE(session.ExpectGolden("single_player")) << "the single-player page with nothing chosen";
    Picture before = session.Screenshot();
    Picture after;
    ASSERT_TRUE(session.Click(kCampaignRowX, kCampaignRowY));
    ASSERT_TRUE(session.MoveMouse(512, 300));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the campaign's shields";
    ASSERT_TRUE(session.Click(kFirstShieldX, kFirstShieldY));
    ASSERT_TRUE(session.StartTheChosenGame(kRestX, kRestY));
    ASSERT_TRUE(session.PauseTheStartedGame(kRestX, kRestY));

    ASSERT_TRUE(session.Click(kReportX, kReportY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.WaitForChange(after, &after)) << "the book";
    before = after;
    ASSERT_TRUE(session.Click(kMilitaryX, kMilitaryY));
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the leaders";
    before = after;
    ASSERT_TRUE(session.Key("Right"));
    ASSERT_TRUE(session.WaitForChange(before, &after)) << "the army sizes";
    EXPECT_TRUE(session.ExpectGolden("campaign_army_sizes", {kStatusBarDate}))
        << "the army sizes of the campaign's countries, each legend apart";
    EXPECT_TRUE(session.Quit());
}

}  // namespace
}  // namespace player
