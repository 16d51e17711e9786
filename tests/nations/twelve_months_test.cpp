// A year of the sample world: the game built from the sample scenario as the
// session builds it, started, then run day by day for twelve months with a
// frame step after every day. On the host the clock announces the months and
// the year, and every country runs its month, year and frame steps through
// the game list; on a client the same events arrive from the host and must
// not move the game generator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "world/Ledger.h"
#include "world/Mission.h"
#include "world/TechnologySet.h"

namespace {

using sessiontest::kScenario;

// The money a country holds: its treasury and the running month's pool.
double Holdings(const CGXCountry& c) { return static_cast<double>(c.m_fTreasury) + c.m_fIncome; }

// What the country's books say it gained this year: every income booked
// less every expense booked (a running total of the year). Once the year
// has closed, the closed year's totals count too, so that the books still
// account for every ducat since the game was loaded.
double Booked(const CGXCountry& c, bool yearClosed)
{
    double sum = 0.0;
    for (float v : c.m_pLedger->thisYearIncome)
        sum += v;
    for (float v : c.m_pLedger->thisYearExpense)
        sum -= v;
    if (yearClosed)
        sum += c.m_pLedger->lastYearTotalIncome - c.m_pLedger->lastYearTotalExpense;
    return sum;
}

bool Finite(float v) { return std::isfinite(v); }

class TwelveMonths : public sessiontest::GameFixture {
protected:
    ~TwelveMonths() override
    {
        gGameHooks.SessionObjectExists = nullptr;
        gGameHooks.SessionActive = nullptr;
        gGameHooks.SessionIsHost = nullptr;
    }

    static void BecomeClient()
    {
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return false; };
    }

    static std::vector<CGXCountry*> Countries()
    {
        std::vector<CGXCountry*> out;
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c)
                out.push_back(c);
        return out;
    }

    // Builds the sample game and processes its start.
    void Start()
    {
        new CGXGame(kScenario, 42);
        ASSERT_NE(gpGame, nullptr);
        gEventScheduler.ProcessAll();
        ASSERT_EQ(gpGame->m_bStarted, 1);
        gEventScheduler.EmptyExternalList();
    }

    // One frame: the frame step of every country.
    static void Frame()
    {
        auto* frame = new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        ProcessLocalEvent(frame);
    }

    // The host's day: the date event every machine applies, what it made
    // due, then a frame.
    static void HostDay()
    {
        auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
        date->GetData()->value = 1;
        PostGlobalEvent(date);
        gEventScheduler.ProcessAll();
        Frame();
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }

    // Every country's state is a sane one.
    static void ExpectSane(const CGXCountry& c, const std::string& when)
    {
        SCOPED_TRACE(when + ", " + c.GetTag());
        for (float v : {c.m_fTreasury, c.m_fIncome, c.m_fEstimation, c.m_fInflation, c.m_fWarExhaustion, c.m_fBadBoy,
                        c.m_fManpower, c.m_fMaxManpower, c.m_fFinancialPower, c.m_fLandPower, c.m_fNavalPower, c.m_fVP,
                        c.m_fColonists, c.m_fDiplomats, c.m_fMerchants, c.m_fMissionaries})
            EXPECT_TRUE(Finite(v)) << v;
        for (float v : c.m_afInvestment)
            EXPECT_TRUE(Finite(v) && v >= 0.0f && v <= 1.0f) << v;
        EXPECT_GE(c.m_fInflation, 0.0f);
        EXPECT_GE(c.m_fWarExhaustion, 0.0f);
        EXPECT_GE(c.m_fBadBoy, 0.0f);
        EXPECT_GE(c.m_fManpower, 0.0f);
        EXPECT_GE(c.GetStability(), -3);
        EXPECT_LE(c.GetStability(), 3);
        EXPECT_GE(c.m_fColonists, 0.0f);
        EXPECT_GE(c.m_fDiplomats, 0.0f);
        EXPECT_GE(c.m_fMerchants, 0.0f);
        EXPECT_GE(c.m_fMissionaries, 0.0f);
        EXPECT_LE(c.m_fDiplomats, c.GetMaxDiplomats() + 1e-3f);
        EXPECT_LE(c.m_fColonists, c.GetMaxColonists() + 1e-3f);
        EXPECT_LE(c.m_fMerchants, c.GetMaxMerchants() + 1e-3f);
        EXPECT_LE(c.m_fMissionaries, c.GetMaxMissionaries() + 1e-3f);
        for (float v : c.m_pLedger->thisYearIncome)
            EXPECT_TRUE(Finite(v));
        for (float v : c.m_pLedger->thisYearExpense)
            EXPECT_TRUE(Finite(v));
    }
};

TEST_F(TwelveMonths, TheSampleWorldRunsAYearOnTheHost)
{
    Start();
    const CDate start = gpTimer->GetDate();
    // The first frame ends the real countries that hold no province, but
    // for the local player's.
    HostDay();
    std::vector<CGXCountry*> countries = Countries();
    for (CGXCountry* c : countries)
        EXPECT_TRUE(!CGXCountry::IsRealCountry(c->GetCountryID()) || !c->m_ownedProvinces.IsEmpty() || c == gpPlayer)
            << c->GetTag();
    ASSERT_GE(countries.size(), 5u);  // Spain at least, and the four special ones
    // The books and the purse start from what the scenario gave.
    std::vector<double> held, booked;
    for (CGXCountry* c : countries) {
        ExpectSane(*c, "at the start");
        held.push_back(Holdings(*c));
        booked.push_back(Booked(*c, false));
    }

    int monthsSeen = 0;
    for (int day = 2; day <= 360; ++day) {
        const int month = gpTimer->GetDate().month;
        HostDay();
        ASSERT_EQ(Countries(), countries) << "no country came or went on day " << day;
        if (gpTimer->GetDate().month == month)
            continue;
        ++monthsSeen;
        const std::string when = "month " + std::to_string(monthsSeen);
        for (size_t i = 0; i < countries.size(); ++i) {
            CGXCountry& c = *countries[i];
            ExpectSane(c, when);
            // Every ducat that came or went was booked.
            const double moved = Holdings(c) - held[i];
            const bool closed = gpTimer->GetDate().year != start.year;
            const double inBooks = Booked(c, closed) - booked[i];
            EXPECT_NEAR(moved, inBooks, 0.01 + 1e-4 * std::fabs(Holdings(c))) << when << ", " << c.GetTag();
            held[i] = Holdings(c);
            booked[i] = Booked(c, closed);
        }
        // The month reached every real country: each has its standing (the
        // special countries have months of their own).
        for (CGXCountry* c : countries)
            if (CGXCountry::IsRealCountry(c->GetCountryID()))
                EXPECT_GE(c->m_nRank, 1) << when << ", " << c->GetTag();
    }
    EXPECT_EQ(monthsSeen, 12);
    CDate end = start;
    end.AddYears(1);
    EXPECT_EQ(gpTimer->GetDate(), end);
    // The frame reached every country too: each saw today at war or at peace.
    for (CGXCountry* c : countries)
        EXPECT_TRUE(c->m_dateLastPeace == end || c->m_dateLastWar == end) << c->GetTag();
}

TEST_F(TwelveMonths, OnAClientOnlyTheLocalPlayersMissionProposalDrawsFromTheGameGenerator)
{
    // Portugal is played here, with missions on and one mission offered and
    // none active: each month its proposal scores that mission, one draw.
    const int por = CCountryDB::TagToID("POR");
    gCountryControl[1] = kControlComputer;
    gCountryControl[por] = kControlLocalHuman;
    settings->SetWord(CSettings::kWordMissions, 1);
    BecomeClient();
    Start();
    ASSERT_TRUE(gpPlayer && gpPlayer->GetCountryID() == por);
    ASSERT_EQ(gpPlayer->m_nActiveMissions, 0);
    CDate due = gpTimer->GetDate();
    due.AddYears(5);
    CGXMission* offered = CGXMission::CreateMission(gpPlayer, DynamicID(CGXID(4713, 9000)), 3, due, 10, 5,
                                                    CCountryDB::TagToID("SPA"), 0);
    gpPlayer->m_pMissions->Append(offered->GetID());

    std::vector<CGXCountry*> countries;
    for (int month = 1; month <= 12; ++month) {
        // The proposal draws once, and only while no mission is under way.
        CRandomGenerator expected(0);
        expected.SetState(GameRandom().GetState());
        if (gpPlayer->m_nActiveMissions == 0)
            expected.Next();
        // What the host sends: thirty days, then the month (and the year).
        for (int day = 0; day < 30; ++day) {
            auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
            date->GetData()->value = 1;
            PostLocalEvent(date);
            gEventScheduler.ProcessAll();
            Frame();
        }
        auto* monthEvent = new CGXTimerEvent(_CGXEVT_TIMER_MONTH_, ALLID);
        monthEvent->GetData()->date = gpTimer->GetDate();
        PostLocalEvent(monthEvent);
        if (month == 12) {
            auto* year = new CGXTimerEvent(_CGXEVT_TIMER_YEAR_, ALLID);
            year->GetData()->date = gpTimer->GetDate();
            PostLocalEvent(year);
        }
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        EXPECT_EQ(GameRandom().GetState(), expected.GetState()) << "month " << month;
        EXPECT_EQ(gpPlayer->m_nActiveMissions, 1) << "the local player took up its offered mission";
        // The first frames ended the countries without provinces.
        if (month > 1)
            EXPECT_EQ(Countries(), countries);
        countries = Countries();
        for (CGXCountry* c : countries)
            ExpectSane(*c, "client month " + std::to_string(month));
    }
}

}  // namespace
