// Chapters, pages, text pages and the history page; the fixed-size list
// under the chapters; the history page drawn at 1024 x 768 against its
// golden.
//
// To remake the golden after an intended change of the drawing (look at the
// new picture before committing it):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_report --gtest_filter='HistoryPage.Golden*'
#include "ReportFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "../golden/GoldenPicture.h"
#include "foundation/NewText.h"
#include "graphics/Video.h"
#include "interface/ListBox.h"
#include "session/Game.h"
#include "windows/PlayerStandIns.h"

namespace reporttest {
namespace {

// A page that writes down what its chapter asks of it.
class CountingPage : public CGXPage {
public:
    // The number is set in the body because pageNumber is inherited and can't stand in this
    // initializer list. The log is borrowed, so it must outlive the page.
    CountingPage(int number, std::vector<std::string>* log) : CGXPage("counting"), log(log) { pageNumber = number; }
    // The counter is static and carries over between tests, so a test that checks it sets it to 0
    // first.
    ~CountingPage() override { ++destroyed; }
    void Show() override { Note("show"); }
    void Hide() override { Note("hide"); }
    void AddAnotherYear() override { Note("year"); }
    void ChangeGraphs(CGXCountryID n, CGXCountryID o) override { Note("graphs " + std::to_string(n) + " " + std::to_string(o)); }
    // 7 differs from the 0 an empty chapter answers, so a caller that sees 7 knows a page was
    // asked.
    int Update(CGXEvent*) override { return 7; }
    // Each note ends in the page's number, such as "show 5", so one shared log shows both the
    // order of the calls and which page got them.
    void Note(const std::string& what) { log->push_back(what + " " + std::to_string(pageNumber)); }
    std::vector<std::string>* log;
    static inline int destroyed = 0;
};

TEST(ObjectList, AFullListDropsAndNoReadMeetsAnUnsetPlace)
{
    CLBMObjectList<int*> list(2);
    int a = 1, b = 2, c = 3;
    EXPECT_EQ(list[0], nullptr);  // empty: the empty value
    EXPECT_TRUE(list.AddTail(&a));
    EXPECT_EQ(list[1], &a);  // inside the capacity but unset: the first element
    EXPECT_TRUE(list.AddTail(&b));
    // The refused third pointer leaves the list as it was: still two entries, a and b.
    EXPECT_FALSE(list.AddTail(&c));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list[1], &b);
    // An index at or past the count, or below zero, reads the first element instead of memory
    // outside the list.
    EXPECT_EQ(list[2], &a);
    EXPECT_EQ(list[-1], &a);
}

TEST(Chapter, TurningHidesTheOldPageBeforeShowingTheNewEvenInPlace)
{
    std::vector<std::string> log;
    CGXChapter chapter;
    chapter.AddPage(new CountingPage(4, &log));
    chapter.AddPage(new CountingPage(5, &log));
    EXPECT_FALSE(chapter.CanPrevPage());
    EXPECT_TRUE(chapter.CanNextPage());
    chapter.NextPage();
    chapter.NextPage();  // on the last page: hidden and shown again
    EXPECT_FALSE(chapter.CanNextPage());
    // The two pages have the indexes 0 and 1, so 2 changes nothing, yet the current page is still
    // hidden and shown again: the third "hide 5", "show 5" pair in the log.
    chapter.SetPage(2);  // past the end: kept
    chapter.PrevPage();
    // Both the new year and the change of graphs reach every page in the order added, not only the
    // one on show. Page 4 is current here, and page 5 notes them too.
    chapter.AddAnotherYear();
    chapter.ChangeGraphs(7, 9);
    EXPECT_EQ(chapter.Update(nullptr), 7);
    const std::vector<std::string> want = {"hide 4", "show 5", "hide 5", "show 5", "hide 5", "show 5",
                                           "hide 5", "show 4", "year 4", "year 5", "graphs 7 9 4",
                                           "graphs 7 9 5"};
    EXPECT_EQ(log, want);
}

TEST(Chapter, AnEmptyChapterShowsDrawsAndTakesNothingAndAFullOneDropsThePage)
{
    CGXChapter empty;
    EXPECT_EQ(empty.CurrentPage(), nullptr);
    EXPECT_FALSE(empty.CanNextPage());
    EXPECT_FALSE(empty.CanPrevPage());
    // These three calls have no result to check. They must simply return although there is no
    // current page.
    empty.Show();
    empty.NextPage();
    empty.SetPage(0);
    EXPECT_EQ(empty.Draw(0), 0);
    EXPECT_EQ(empty.Update(nullptr), 0);
    EXPECT_EQ(empty.GetInstantRollover(1, 1), nullptr);

    std::vector<std::string> log;
    CountingPage::destroyed = 0;
    {
        // The inner block ends the chapter's life before the last count. The log stands outside
        // it, so it outlives the pages that point to it.
        CGXChapter full;
        for (int i = 0; i < CGXChapter::kCapacity; ++i)
            ASSERT_TRUE(full.AddPage(new CountingPage(i, &log)));
        // AddPage takes ownership even when it returns false: the refused page is already deleted,
        // so the caller must neither use nor delete it.
        EXPECT_FALSE(full.AddPage(new CountingPage(999, &log)));
        EXPECT_EQ(CountingPage::destroyed, 1);  // the dropped page is not leaked
        EXPECT_EQ(full.GetPageCount(), CGXChapter::kCapacity);
    }
    // The chapter's destructor deletes the pages it holds, and the one dropped earlier makes the
    // extra 1.
    EXPECT_EQ(CountingPage::destroyed, CGXChapter::kCapacity + 1);
}

TEST(Page, TheBannerAndThePaperFollowTitleWidthAndNumber)
{
    EXPECT_FALSE(CGXPage::TakesLargeBanner(131));
    EXPECT_TRUE(CGXPage::TakesLargeBanner(132));
    // These four results match the page number modulo 4: 4 gives 0, 7 gives 3 and 34 gives 2.
    EXPECT_EQ(CGXPage::BackgroundIndex(0), 0);
    EXPECT_EQ(CGXPage::BackgroundIndex(4), 0);
    EXPECT_EQ(CGXPage::BackgroundIndex(7), 3);
    EXPECT_EQ(CGXPage::BackgroundIndex(34), 2);
    CGXPage page(std::string(400, 'x').c_str());
    // The last place of the title's buffer is kept for the terminating zero, so 400 characters are
    // cut to kTitleSize - 1.
    EXPECT_EQ(std::string(page.GetTitle()).size(), CGXPage::kTitleSize - 1u);  // bounded
    EXPECT_EQ(page.GetStartX(), 86);
    EXPECT_EQ(page.GetStartY(), 110);
    EXPECT_EQ(page.GetScript(), nullptr);
}

TEST(HistoryLine, QuotesBecomeApostrophesAndControlCharactersBlanks)
{
    struct Case {
        const char* why;
        std::string in, out;
    } const cases[] = {
        {"plain text stays", "1492-01-01 : Spain", "1492-01-01 : Spain"},
        {"a quote would end the saved text", "said \"no\"", "said 'no'"},
        {"braces and formats are only text", "{ %s %d %n \\n }", "{ %s %d %n \\n }"},
        {"line breaks would split the line", "a\r\nb\tc", "a  b c"},
        {"other control characters", std::string("x\x01y\x1f") + "z\x7f", "x y z "},
        {"high bytes of the 8-bit texts stay", "\xe9t\xe9", "\xe9t\xe9"},
    };
    // Each character is replaced by exactly one other, so a carriage return and line feed together
    // leave two blanks: "a\r\nb\tc" becomes "a  b c".
    for (const Case& c : cases)
        EXPECT_EQ(CGXTextPage::Clean(c.in.c_str()), c.out) << c.why;
    // Overlong text is cut to kMaxLine characters, and a null pointer counts as empty text.
    EXPECT_EQ(CGXTextPage::Clean(std::string(5000, 'a').c_str()).size(), CGXTextPage::kMaxLine);
    EXPECT_EQ(CGXTextPage::Clean(nullptr), "");
}

using TextPages = ReportTest;

TEST_F(TextPages, ShowingAPlainTextPageTwiceLeavesOnlyTheSecondLines)
{
    CGXTextPage page("Alliances");
    EXPECT_EQ(page.Update(nullptr), 0);  // no list yet
    page.Show();
    page.AddString("first");
    // Showing a plain text page empties it, so its lines have to be added after Show, not before.
    page.Show();
    page.AddLine("second");
    ASSERT_EQ(page.GetLines().size(), 1u);
    EXPECT_EQ(page.GetLines()[0].text, "second");
    page.Draw(0);
    ASSERT_NE(page.GetListBox(), nullptr);
    EXPECT_EQ(page.GetListBox()->GetSize(), 1);
    page.Hide();  // keeps its lines
    EXPECT_EQ(page.GetLines().size(), 1u);
}

TEST_F(TextPages, PageDownScrollsThirtyLinesAndOtherKeysGoToTheList)
{
    CGXEYRHistoryPage page;
    for (int i = 0; i < 100; ++i)
        page.AddString(("line " + std::to_string(i)).c_str());
    page.Show();  // the history page keeps its lines
    page.Draw(0);
    CNewListBox* list = page.GetListBox();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSize(), 100);
    // The first visible entry is read afresh at each call, so the same lambda serves before and
    // after scrolling.
    auto first = [&] { return std::string(list->GetFirstVisible()->GetString()); };
    EXPECT_EQ(first(), "line 0");
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, GXKEY_PAGEDOWN, 0, 0, [&](CGXInputEvent* e) { return page.Update(e); }), 3);
    EXPECT_EQ(first(), "line 30");
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, GXKEY_PAGEUP, 0, 0, [&](CGXInputEvent* e) { return page.Update(e); }), 3);
    EXPECT_EQ(first(), "line 0");
    // For a key the page doesn't handle, its answer must equal the one the list box gives when
    // sent the same event directly.
    EXPECT_EQ(Send(_CGXEVT_KEYUP_, 'a', 0, 0, [&](CGXInputEvent* e) { return page.Update(e); }),
              Send(_CGXEVT_KEYUP_, 'a', 0, 0, [&](CGXInputEvent* e) { return list->Update(e); }));
    EXPECT_EQ(page.GetPageNumber(), 34);
    EXPECT_STREQ(page.GetTitle(), TextStrings.GetString("EYRHISTORY"));
}

using HistoryPage = ReportTest;

TEST_F(HistoryPage, MessagesJoinOnlyWhileAGameRunsWithAPlayer)
{
    report->InitEYR();
    report->AddHistory("no game");
    // The flag alone isn't enough: with no player yet, the next message is dropped as well.
    CGXGame::_inGame = 1;
    report->AddHistory("no player");
    StartGame();
    report->AddHistory("1492-01-02 : one");
    report->AddHistory("1492-01-03 : two");
    const auto& lines = report->GetHistoryPage()->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "1492-01-02 : one");
    EXPECT_EQ(lines[1].text, "1492-01-03 : two");
}

TEST_F(HistoryPage, GoldenAt1024x768)
{
    SetBackBuffer(1024, 768, CVideo::TrueToHigh(30, 60, 30));
    StartGame();
    report->InitEYR();
    const char* const lines[] = {
        "January 1, 1492 : The reign of Isabella begins in Spain.",
        "March 3, 1492 : Granada has fallen: the last Moorish kingdom of the peninsula is ours, and the "
        "crowns of Castile and Aragon hold the south from Malaga to Almeria.",
        "April 17, 1492 : A Genoese captain asks for ships to reach \"the Indies\" by the western sea.",
        "August 3, 1492 : Three ships leave Palos {Santa Maria, Pinta, Nina}.",
        "October 12, 1492 : Land is sighted in the west.",
    };
    // The lines go in after StartGame and InitEYR, since AddHistory drops messages while no game
    // runs with a player.
    for (const char* line : lines)
        report->AddHistory(line);
    // 34 is the history page's own page number.
    OpenOn(34);
    report->Draw(0);

    // The 24-bit form of the back buffer (RGB565).
    golden::Picture got;
    got.width = CVideo::pBackBuffer->width;
    got.height = CVideo::pBackBuffer->height;
    got.rgb.resize(static_cast<size_t>(got.width) * got.height * 3);
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const uint16_t v = Pixel(x, y);
            // Rows follow one another without padding, three bytes to a pixel: at a width of 1024,
            // pixel (2, 1) starts at byte (1024 + 2) * 3 = 3078.
            uint8_t* px = &got.rgb[(static_cast<size_t>(y) * got.width + x) * 3];
            // Scaling by 255 / 31 maps the full 5-bit value 31 to 255 and 16 to 131. Green has 6
            // bits, hence the 63 in its line.
            px[0] = static_cast<uint8_t>(((v >> 11) & 31) * 255 / 31);
            px[1] = static_cast<uint8_t>(((v >> 5) & 63) * 255 / 63);
            px[2] = static_cast<uint8_t>((v & 31) * 255 / 31);
        }
    const std::string path = std::string(VT2_TEST_SOURCE_DIR) + "/golden/history_page_1024.bmp";
    // Any value of the variable counts, even "0", because only its presence is tested. The skip
    // also leaves the test here, so the new golden isn't compared with the picture it was just
    // made from.
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        golden::WriteBmp24(path, got);
        GTEST_SKIP() << "remade " << path;
    }
    golden::Picture want, diff;
    ASSERT_TRUE(golden::ReadBmp24(golden::ReadAll(path), &want)) << path;
    // An empty answer means the pictures agree within the tolerance; otherwise it holds the
    // reason, and diff is written out for inspection.
    const std::string why = golden::CompareWithTolerance(got, want, &diff);
    if (!why.empty()) {
        // The difference picture goes to the system's temporary directory, so a failing run leaves
        // the goldens' directory unchanged.
        const std::string diffPath = (std::filesystem::temp_directory_path() / "history_page_1024_diff.bmp").string();
        golden::WriteBmp24(diffPath, diff);
        ADD_FAILURE() << "the history page differs from " << path << ": " << why << "; the differences are in "
                      << diffPath;
    }
}

}  // namespace
}  // namespace reporttest
