// The year end on the host and on a client: the year event comes first and
// the new-year event right after it; on each machine the local player's
// report records the closing year's totals and then every ledger rolls over,
// once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Replay.h"
#include "nations/Country.h"
#include "report/EndOfYearReport.h"
#include "session/EventTypes.h"
#include "session/Timer.h"
#include "windows/Player.h"
#include "windows/PlayerStandIns.h"
#include "world/Ledger.h"

namespace {

// What one machine saw of its year end.
struct Books {
    int recorded = 0;                          // times the report recorded a year
    std::map<int, float> atRecord;             // slot -> this year's income then
    std::map<int, float> lastYearAfter;        // slot -> last year's income a day later
    bool looked = false;
};
std::map<replay::Role, Books> gBooks;

class RecordingPage : public CGXPage {
public:
    explicit RecordingPage(Books* books) : CGXPage("recording"), books(books) {}
    void AddAnotherYear() override
    {
        ++books->recorded;
        for (int slot = 0; slot < CGXCountry::kSlots; ++slot)
            if (CGXCountry* c = CGXCountry::_pCountry[slot])
                books->atRecord[slot] = c->m_pLedger->GetTotalIncome();
    }
    Books* books;
};

TEST(YearEnd, EachMachineRecordsTheYearThenRollsEveryLedgerOnce)
{
    replay::Scenario s = replay::TwoPlayerSample();
    std::string& text = s.files.back().second;
    const std::string start = "startdate = { year = 1492 month = january day = 0 }";
    const size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, start.size(), "startdate = { year = 1492 month = december day = 26 }");
    s.days = 8;
    s.prepare = [](replay::Role role) {
        Books& books = gBooks[role];
        books = Books();
        ASSERT_NE(gpPlayer, nullptr);
        gpPlayer->InitEYR();
        gpPlayer->GetChapter(EYRCHAPTER_MONARCH).AddPage(new RecordingPage(&books));
        // Every country has income of its own this year, the same on both
        // machines.
        for (int slot = 0; slot < CGXCountry::kSlots; ++slot)
            if (CGXCountry* c = CGXCountry::_pCountry[slot])
                c->m_pLedger->AddIncome(0, 100.0f + static_cast<float>(slot));
    };
    s.orders = [](const replay::Day& day) {
        Books& books = gBooks[day.role];
        if (books.recorded == 0 || books.looked)
            return;
        books.looked = true;
        for (int slot = 0; slot < CGXCountry::kSlots; ++slot)
            if (CGXCountry* c = CGXCountry::_pCountry[slot])
                books.lastYearAfter[slot] = c->m_pLedger->lastYearTotalIncome;
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;

    int year = -1, newYear = -1;
    for (size_t i = 0; i < r.frames.size(); ++i) {
        if (r.frames[i].type == _CGXEVT_TIMER_YEAR_) {
            EXPECT_EQ(year, -1) << "one year event";
            year = static_cast<int>(i);
        }
        if (r.frames[i].type == static_cast<uint32_t>(kNewYearEvent)) {
            EXPECT_EQ(newYear, -1) << "one new-year event";
            newYear = static_cast<int>(i);
        }
    }
    ASSERT_GE(year, 0);
    EXPECT_EQ(newYear, year + 1) << "the new-year event follows the year event";

    for (replay::Role role : {replay::Role::Host, replay::Role::Client}) {
        SCOPED_TRACE(role == replay::Role::Host ? "host" : "client");
        const Books& books = gBooks[role];
        EXPECT_EQ(books.recorded, 1);
        ASSERT_TRUE(books.looked);
        ASSERT_FALSE(books.atRecord.empty());
        for (const auto& [slot, income] : books.atRecord) {
            // Recorded before the roll: the closing year's own income.
            EXPECT_GE(income, 100.0f + static_cast<float>(slot)) << slot;
            // Rolled once: last year holds exactly what was recorded.
            EXPECT_EQ(books.lastYearAfter.at(slot), income) << slot;
        }
    }
}

}  // namespace
