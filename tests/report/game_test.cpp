// The report in a game: its pages come at the game's start, a saved game
// brings its own, the history travels through the saved game unchanged, and
// the year end records the year before every ledger rolls.
#include "../session/game/GameFixture.h"

#include <string>
#include <vector>

#include "nations/Country.h"
#include "nations/YearEnd.h"
#include "report/EndOfYearReport.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Timer.h"
#include "world/Ledger.h"

namespace {

using sessiontest::GameFixture;
using sessiontest::kScenario;

class ReportInAGame : public GameFixture {
protected:
    CGXEndOfYearReport& Report() { return *gpPlayer; }
    static void Deliver(int type)
    {
        CGXGenericEvent event(type, ALLID);
        event.SetFlags(0, 1);
        RouteEvent(&event);
    }
};

TEST_F(ReportInAGame, ANewGameGetsItsPagesOnceWhenItStarts)
{
    new CGXGame(kScenario, 5);
    ASSERT_NE(gpPlayer, nullptr);
    EXPECT_FALSE(Report().IsInitialised());
    gEventScheduler.ProcessAll();  // the game's start
    ASSERT_TRUE(Report().IsInitialised());
    CGXPage* history = Report().GetPage(CGXEndOfYearReport::kHistoryPage);
    ASSERT_NE(history, nullptr);
    Report().AddHistory("after the start");
    Deliver(_CGXEVT_GAME_STARTED_);
    EXPECT_EQ(Report().GetPage(CGXEndOfYearReport::kHistoryPage), history);
    EXPECT_EQ(Report().GetHistoryPage()->GetLines().size(), 1u);
}

// Logged lines with quotes, braces, a format's conversions and control
// characters come back from the saved game as the page showed them, and the
// loaded game's start makes no pages over them.
TEST_F(ReportInAGame, TheHistoryComesBackFromASavedGameUnchanged)
{
    new CGXGame(kScenario, 5);
    gEventScheduler.ProcessAll();
    const std::vector<std::string> logged = {
        "January 2, 1492 : plain",
        "January 3, 1492 : the \"Santa Maria\" sails",
        "January 4, 1492 : braces { and } and = signs",
        "January 5, 1492 : 100% sure %s %d %n \\ backslash",
        "January 6, 1492 : a\r\nbroken\tline",
        "name = \"x\" }",
    };
    for (const std::string& line : logged)
        Report().AddHistory(line.c_str());
    std::vector<std::string> shown;
    for (const CGXTextPage::Line& line : Report().GetHistoryPage()->GetLines())
        shown.push_back(line.text);
    ASSERT_EQ(shown.size(), logged.size());
    EXPECT_EQ(shown[1], "January 3, 1492 : the 'Santa Maria' sails");
    EXPECT_EQ(shown[4], "January 6, 1492 : a  broken line");

    ASSERT_EQ(gpGame->SaveAs("Scenarios/Save Games/history.gxg"), 1);
    delete gpGame;
    gpGame = nullptr;
    new CGXGame("Scenarios/Save Games/history.gxg", 5);
    ASSERT_NE(gpPlayer, nullptr);
    ASSERT_TRUE(Report().IsInitialised());  // by the loader
    CGXPage* history = Report().GetPage(CGXEndOfYearReport::kHistoryPage);
    gEventScheduler.ProcessAll();  // the loaded game's start
    EXPECT_EQ(Report().GetPage(CGXEndOfYearReport::kHistoryPage), history);
    std::vector<std::string> loaded;
    for (const CGXTextPage::Line& line : Report().GetHistoryPage()->GetLines())
        loaded.push_back(line.text);
    EXPECT_EQ(loaded, shown);
}

// A page that writes down the ledgers' running totals when the year is
// recorded.
class SamplingPage : public CGXPage {
public:
    explicit SamplingPage(std::vector<float>* into) : CGXPage("sampling"), into(into) {}
    void AddAnotherYear() override
    {
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c)
                into->push_back(c->m_pLedger->GetTotalIncome());
    }
    std::vector<float>* into;
};

TEST_F(ReportInAGame, TheNewYearEventRecordsTheYearThenRollsEveryLedgerOnce)
{
    new CGXGame(kScenario, 5);
    gEventScheduler.ProcessAll();
    std::vector<float> sampled;
    Report().GetChapter(EYRCHAPTER_MONARCH).AddPage(new SamplingPage(&sampled));
    std::vector<float> before;
    int slot = 0;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        ++slot;
        if (!c)
            continue;
        c->m_pLedger->AddIncome(0, 100.0f + slot);
        before.push_back(c->m_pLedger->GetTotalIncome());
    }
    ASSERT_FALSE(before.empty());
    Deliver(kNewYearEvent);
    EXPECT_EQ(sampled, before);
    size_t i = 0;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        EXPECT_EQ(c->m_pLedger->lastYearTotalIncome, before[i++]);
        EXPECT_EQ(c->m_pLedger->GetTotalIncome(), 0.0f);
    }
    // Without a report to record it the books still close.
    sampled.clear();
    CGXPlayer* player = gpPlayer;
    gpPlayer = nullptr;
    CGXCountry* any = nullptr;
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c && !any)
            any = c;
    any->m_pLedger->AddIncome(0, 5.0f);
    Deliver(kNewYearEvent);
    gpPlayer = player;
    EXPECT_TRUE(sampled.empty());
    EXPECT_EQ(any->m_pLedger->lastYearTotalIncome, 5.0f);
}

}  // namespace
