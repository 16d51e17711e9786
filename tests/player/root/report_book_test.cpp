// The report book through the interface root: Spain's game of the sample
// scenario in the game harness, the side bar's report button clicked, the
// page menu of a right click over the open book, a header click on a table
// page and Page Down on the history page, each as the player gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "interface/RightClickMenu.h"
#include "report/Chapter.h"
#include "report/EndOfYearReport.h"
#include "report/Page.h"
#include "report/Table.h"
#include "windows/Player.h"

namespace {

// Virtual key of Page Down.
constexpr int kKeyPageDown = 34;

CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

class ReportThroughTheRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        ASSERT_TRUE(game.Frames(1));
    }
    void TearDown() override
    {
        if (CGXEndOfYearReport::_isShown)
            player->Hide();
    }

    void OpenBook()
    {
        CSprite* report = player->buttonDB->buttons[BUTTON_VIEW_STATISTICS];
        ASSERT_NE(report, nullptr);
        const CPoint c = Centre(*report);
        game.Click(c.x, c.y);
        ASSERT_TRUE(game.Frames(1));
        ASSERT_EQ(CGXEndOfYearReport::_isShown, 1) << "the report button leaves the book shut";
    }
    // The page the book shows: the current page of its current chapter.
    int ShownPage()
    {
        CGXChapter& c = player->GetChapter(player->GetCurrentChapter());
        CGXPage* page = c.GetPage(c.GetCurrentIndex());
        return page ? page->GetPageNumber() : -1;
    }
    // The open menu's row that turns to page n, where it is drawn.
    CRightClickAction* PageEntry(int n)
    {
        if (!player->rightClickMenu)
            return nullptr;
        for (CNewListBoxEntry* e : *player->rightClickMenu)
            if (auto* a = dynamic_cast<CRightClickAction*>(e); a && a->button == BUTTON_VIEW_EYR_PAGE && a->value == n)
                return a;
        return nullptr;
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
};

TEST_F(ReportThroughTheRoot, TheReportButtonOpensTheBookAndThePageMenuTurnsToPage33)
{
    OpenBook();
    EXPECT_EQ(ShownPage(), 0) << "a first opening shows the first page";
    game.RightClick(400, 40);
    ASSERT_NE(player->rightClickMenu, nullptr) << "no page menu over the open book";
    ASSERT_TRUE(game.Frames(1));
    CRightClickAction* entry = PageEntry(33);
    ASSERT_NE(entry, nullptr) << "the menu has no entry for page 33";
    game.MoveMouse(entry->x + 8, entry->y + entry->GetHeight() / 2);
    game.Click(entry->x + 8, entry->y + entry->GetHeight() / 2);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(ShownPage(), 33);
    EXPECT_EQ(player->GetCurrentChapter(), EYRCHAPTER_ESTABLISHMENTS);
    EXPECT_EQ(player->rightClickMenu, nullptr) << "the menu stays after the choice";
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 1);
}

// The comparison of the great powers (page 33) has seven columns whose
// titles in one line make it wider than the page: its titles go into two
// lines of the narrow font and the table stays within the page, while a
// table that fits (page 12) keeps its one-line titles.
TEST_F(ReportThroughTheRoot, ATableTooWideForThePageWrapsItsTitlesAndStaysOnIt)
{
    OpenBook();
    for (int page : {33, 12}) {
        player->SetPage(page);
        ASSERT_TRUE(game.Frames(1));
        auto* table = dynamic_cast<CGXTable*>(player->GetPage(page));
        ASSERT_NE(table, nullptr) << page;
        const int left = CGXPage::kStartX - CGXTable::kRoom / 2, right = CGXPage::kStartX + CGXTable::kRoom / 2;
        EXPECT_GE(table->GetStartX(), left) << "page " << page << " starts left of the page";
        EXPECT_LE(table->GetStartX() + table->GetTotalWidth(), right) << "page " << page << " runs past the page";
        CSprite* first = nullptr;
        for (CDrawable* d : *table->GetHeader().buttons)
            if (!first)
                first = dynamic_cast<CSprite*>(d);
        ASSERT_NE(first, nullptr);
        EXPECT_GE(first->GetPosition().x, 0) << "page " << page << ": the first column is off the screen";
        if (page == 33)
            EXPECT_TRUE(game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "report_comparison_table"))
                << "the comparison's titles in two lines, every column on the page";
    }
}

// The province value table (page 12): the first click on a column's header
// sorts by it highest first, a second click reverses the order.
TEST_F(ReportThroughTheRoot, AHeaderClickSortsTheTableAndASecondReversesIt)
{
    OpenBook();
    player->SetPage(12);
    ASSERT_TRUE(game.Frames(1));
    auto* table = dynamic_cast<CGXTable*>(player->GetPage(12));
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->GetRows().size(), 3u);
    CSprite* tax = nullptr;
    int n = 0;
    for (CDrawable* d : *table->GetHeader().buttons)
        if (n++ == 1)
            tax = dynamic_cast<CSprite*>(d);
    ASSERT_NE(tax, nullptr);
    const auto taxes = [&] {
        std::vector<float> out;
        for (CGXTableEntry* row : table->GetRows())
            out.push_back(row->Cell(1).GetValue());
        return out;
    };
    const CPoint c = Centre(*tax);
    game.Click(c.x, c.y);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(table->GetSortColumn(), 1);
    const std::vector<float> first = taxes();
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end(), std::greater<float>())) << "not highest first";
    EXPECT_GT(first.front(), first.back()) << "the sample's taxes should differ";
    game.Click(c.x, c.y);
    ASSERT_TRUE(game.Frames(1));
    const std::vector<float> second = taxes();
    EXPECT_TRUE(std::is_sorted(second.begin(), second.end())) << "a second click does not reverse the order";
}

// The history page scrolls by Page Down when it holds more lines than it
// shows.
TEST_F(ReportThroughTheRoot, PageDownScrollsTheHistoryPage)
{
    for (int i = 0; i < 80; ++i)
        player->AddHistory(("A line of the realm's history, number " + std::to_string(i)).c_str());
    OpenBook();
    const EYRChapterDescription& history = CGXEndOfYearReport::kChapterTable[6];
    game.Click(history.x + 20, history.y + 20);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(ShownPage(), CGXEndOfYearReport::kHistoryPage);
    CNewListBox* list = player->GetHistoryPage()->GetListBox();
    ASSERT_NE(list, nullptr) << "the history page is not drawn";
    ASSERT_TRUE(list->CanScrollDown()) << "80 lines fit the page";
    CNewListBoxEntry* top = list->GetFirstVisible();
    game.PressKey(kKeyPageDown);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_NE(list->GetFirstVisible(), top) << "Page Down leaves the history where it was";
    EXPECT_EQ(ShownPage(), CGXEndOfYearReport::kHistoryPage);
}

}  // namespace
