// The report book as the player meets it: showing, turning pages by the
// buttons, the arrow keys and the chapter buttons, closing, the rollovers,
// and what the open book keeps from the map below it.
#include "ReportFixture.h"

#include <string>

#include "foundation/NewText.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "windows/PlayerStandIns.h"

namespace reporttest {
namespace {

using Book = ReportTest;

TEST_F(Book, BeforeItsPagesTheReportShowsDrawsAndTakesNothing)
{
    report->Show();
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 0);
    EXPECT_EQ(report->GetPage(0), nullptr);
    // Even with the flag set from elsewhere.
    CGXEndOfYearReport::_isShown = 1;
    SetBackBuffer(kWidth, kHeight, 0x1234);
    EXPECT_EQ(Send(_CGXEVT_MOUSELBDOWN_, 0, 290, 497), 0);
    EXPECT_EQ(Key(GXKEY_ESCAPE), 0);
    report->Draw(0);
    for (int y = 0; y < kHeight; y += 37)
        for (int x = 0; x < kWidth; x += 41)
            ASSERT_EQ(Pixel(x, y), 0x1234) << x << ", " << y;
    EXPECT_EQ(report->GetInstantRollover(290, 497), nullptr);
    report->SetPage(3);
    report->SetChapter(EYRCHAPTER_ECONOMY);
    EXPECT_EQ(report->GetCurrentChapter(), EYRCHAPTER_MONARCH);
    StartGame();
    report->AddHistory("dropped");
    report->InitEYR();
    EXPECT_TRUE(report->GetHistoryPage()->GetLines().empty());
}

TEST_F(Book, ThePagesLieInTheirChaptersInNumberOrder)
{
    report->InitEYR();
    const int counts[] = {4, 12, 4, 2, 7, 5, 1};
    for (int c = 0; c < CGXEndOfYearReport::kChapters; ++c)
        EXPECT_EQ(report->GetChapter(static_cast<EYRChapter>(c)).GetPageCount(), counts[c]) << c;
    for (EYRPage n = 0; n < CGXEndOfYearReport::kPages; ++n) {
        CGXPage* page = report->GetPage(n);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPageNumber(), n);
        const EYRPageDescription& d = CGXEndOfYearReport::kPageTable[n];
        if (!d.namesCountry)
            EXPECT_STREQ(page->GetTitle(), TextStrings.GetString(d.titleKey)) << n;
    }
    EXPECT_EQ(report->GetPage(34), report->GetHistoryPage());
    EXPECT_EQ(report->GetPage(35), nullptr);
    EXPECT_EQ(report->GetPage(-1), nullptr);
}

TEST_F(Book, TheTwoRelationTitlesNameTheCountry)
{
    StartGame();  // the player describes England
    report->InitEYR();
    EXPECT_EQ(CGXEndOfYearReport::_pCountry, gpPlayer);
    const std::string name = gpPlayer->GetName();
    EXPECT_EQ(report->GetPage(16)->GetTitle(), "Friends of " + name);
    EXPECT_EQ(report->GetPage(17)->GetTitle(), "Enemies of " + name);
}

// Back is disabled only where the book begins, forward only where it ends.
TEST_F(Book, TheButtonsAreDisabledOnlyAtTheEndsOfTheBook)
{
    struct Case {
        const char* why;
        EYRPage page;
        int backDisabled, forwardDisabled;
    } const cases[] = {
        {"the first page of the book", 0, 1, 0},
        {"the last page of the first chapter", 3, 0, 0},
        {"the first page of the second chapter", 4, 0, 0},
        {"the page before the last", 33, 0, 0},
        {"the history page, alone in the last chapter", 34, 0, 1},
    };
    for (const Case& c : cases) {
        OpenOn(c.page);
        Move(0, 0);
        EXPECT_EQ(report->GetBackButton()->disabled, c.backDisabled) << c.why;
        EXPECT_EQ(report->GetForwardButton()->disabled, c.forwardDisabled) << c.why;
    }
    // A disabled button does nothing.
    OpenOn(0);
    Move(0, 0);
    EXPECT_EQ(Click(report->GetBackButton()), 3);
    EXPECT_EQ(ShownPage(), 0);
}

TEST_F(Book, BackFromTheFirstEconomyPageOpensTheLastMonarchPage)
{
    OpenOn(0);
    EXPECT_EQ(Click(ChapterButton(EYRCHAPTER_ECONOMY)), 3);
    EXPECT_EQ(report->GetCurrentChapter(), EYRCHAPTER_ECONOMY);
    EXPECT_EQ(ShownPage(), 4);
    const CPoint back = Centre(report->GetBackButton());
    EXPECT_STREQ(report->GetInstantRollover(back.x, back.y), report->GetPage(3)->GetTitle());
    EXPECT_EQ(Click(report->GetBackButton()), 3);
    EXPECT_EQ(report->GetCurrentChapter(), EYRCHAPTER_MONARCH);
    EXPECT_EQ(ShownPage(), 3);
    EXPECT_EQ(report->GetChapterGroup()->selected, EYRCHAPTER_MONARCH);
    // Within a chapter back turns one page.
    Key(GXKEY_LEFT);
    EXPECT_EQ(ShownPage(), 2);
}

TEST_F(Book, ForwardFromAChaptersLastPageMovesTheChapterGroup)
{
    OpenOn(3);
    const CPoint forward = Centre(report->GetForwardButton());
    EXPECT_STREQ(report->GetInstantRollover(forward.x, forward.y), report->GetPage(4)->GetTitle());
    EXPECT_EQ(Click(report->GetForwardButton()), 3);
    EXPECT_EQ(ShownPage(), 4);
    EXPECT_EQ(report->GetChapterGroup()->selected, EYRCHAPTER_ECONOMY);
    EXPECT_EQ(ChapterButton(EYRCHAPTER_ECONOMY)->state, 1);
    EXPECT_EQ(ChapterButton(EYRCHAPTER_MONARCH)->state, 0);
    // The right arrow walks the whole book to its end.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Key(GXKEY_RIGHT), 3);
    EXPECT_EQ(ShownPage(), 34);
    EXPECT_EQ(report->GetChapterGroup()->selected, EYRCHAPTER_HISTORY);
    EXPECT_EQ(report->GetInstantRollover(forward.x, forward.y), nullptr);
}

TEST_F(Book, EscapeClosesTheBookAndItReopensWhereItWasLeft)
{
    OpenOn(12);
    EXPECT_EQ(Key(GXKEY_ESCAPE), 3);
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 0);
    EXPECT_EQ(report->GetExitButton()->state, 0);
    // Closed, it takes nothing.
    EXPECT_EQ(Send(_CGXEVT_MOUSELBDOWN_, 0, 100, 100), 0);
    report->Show();
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 1);
    EXPECT_EQ(ShownPage(), 12);
    // The exit button does the same.
    EXPECT_EQ(Click(report->GetExitButton()), 3);
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 0);
    // A report that goes while open (its game ended) leaves the map free.
    report->Show();
    report.reset();
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 0);
}

// The page button (93) of the player's page menu: the book opens, and the
// page named by the button's value comes up in its chapter; the chapter
// group keeps its selection.
TEST_F(Book, ThePageButtonOpensTheBookOnItsPage)
{
    report->InitEYR();
    report->Show();
    Move(0, 0);
    Key(GXKEY_ESCAPE);
    ASSERT_EQ(CGXEndOfYearReport::_isShown, 0);
    auto pageButton = [&](int value) {
        if (!CGXEndOfYearReport::_isShown)
            report->Show();
        report->SetPage(value);
    };
    pageButton(33);
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 1);
    EXPECT_EQ(report->GetCurrentChapter(), EYRCHAPTER_ESTABLISHMENTS);
    EXPECT_EQ(ShownPage(), 33);
    Move(0, 0);
    EXPECT_EQ(report->GetChapterGroup()->selected, EYRCHAPTER_MONARCH);
    pageButton(12);
    EXPECT_EQ(ShownPage(), 12);
    // Numbers outside the book change nothing.
    pageButton(35);
    pageButton(-1);
    EXPECT_EQ(ShownPage(), 12);
}

// The open book keeps the left button, moves and keys from the map below;
// the right button passes, so the player can open the page menu.
TEST_F(Book, TheOpenBookKeepsLeftButtonAndKeysFromTheMap)
{
    OpenOn(0);
    struct Case {
        const char* why;
        int type, key;
        int answer;
    } const cases[] = {
        {"a move", _CGXEVT_MOUSEMOVE_, 0, 3},
        {"a left press", _CGXEVT_MOUSELBDOWN_, 0, 3},
        {"a left release", _CGXEVT_MOUSELBUP_, 0, 3},
        {"a held left button", _CGXEVT_MOUSELBHELD_, 0, 3},
        {"a double click", _CGXEVT_MOUSELBDOUBLECLICK_, 0, 3},
        {"a key of no control", _CGXEVT_KEYUP_, 'q', 3},
        {"the right button", _CGXEVT_MOUSERBUP_, 0, 0},
        {"the wheel", kInputWheel, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.type, c.key, 650, 300), c.answer) << c.why;
    EXPECT_EQ(ShownPage(), 0);
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 1);
}

TEST_F(Book, RolloversNameTheExitTheChaptersAndNothingElse)
{
    OpenOn(0);
    const CPoint exit = Centre(report->GetExitButton());
    EXPECT_STREQ(report->GetInstantRollover(exit.x, exit.y), TextStrings.GetString("EYR_EXIT_ROLLOVER"));
    const CPoint back = Centre(report->GetBackButton());
    EXPECT_EQ(report->GetInstantRollover(back.x, back.y), nullptr);  // nothing lies before page 0
    for (int c = 0; c < CGXEndOfYearReport::kChapters; ++c) {
        const CPoint at = Centre(ChapterButton(c));
        EXPECT_STREQ(report->GetInstantRollover(at.x, at.y),
                     TextStrings.GetString(CGXEndOfYearReport::kChapterTable[c].rolloverKey))
            << c;
    }
    EXPECT_EQ(report->GetInstantRollover(400, 300), nullptr);
    EXPECT_EQ(report->GetDelayedRollover(400, 300), nullptr);
}

TEST_F(Book, EveryTitleAndChapterTextIsInTheTextTable)
{
    const std::string unknown = TextStrings.GetString("NO SUCH KEY AT ALL");
    for (const EYRPageDescription& d : CGXEndOfYearReport::kPageTable)
        EXPECT_NE(TextStrings.GetString(d.titleKey), unknown) << d.titleKey;
    for (const EYRChapterDescription& d : CGXEndOfYearReport::kChapterTable)
        EXPECT_NE(TextStrings.GetString(d.rolloverKey), unknown) << d.rolloverKey;
    for (const char* key : {"EYR_EXIT_ROLLOVER", "PLEASESELECT"})
        EXPECT_NE(TextStrings.GetString(key), unknown) << key;
}

}  // namespace
}  // namespace reporttest
