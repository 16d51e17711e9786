// A country through time: the month's war exhaustion, reputation, vassal
// share, standing and order of steps; the settlements' month; the frame's
// capital, dates, modifiers, fleets, bank loan and bankruptcy; and a
// client's generator left alone by the calendar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../military/UnitMaker.h"
#include "../world/diplomacy/DiplomacyFixture.h"
#include "RevoltCheckLog.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/RevoltRiskMods.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "military/Server.h"
#include "military/UnitServer.h"
#include "session/GlobalHelpers.h"
#include "windows/Player.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/Loans.h"
#include "military/Path.h"
#include "world/Religion.h"
#include "world/Province.h"

namespace worldtest {
namespace {

constexpr int T = 5, S = 6, Z = 7;

class CountryTime : public DiplomacyFixture {
protected:
    CountryTime()
    {
        InstallEventRouting();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        for (int id : {T, S, Z})
            Country(id)->SetStability(0);
        gpServer = &server;
        gGlobal.m_pUnitServer = &unitServer;
        SessionHooks::SetServerLookup([]() -> CGXStaticObject* { return gpServer; });
        savedGameType = CGXGame::_nGameType;
    }
    ~CountryTime() override
    {
        CGXGame::_nGameType = savedGameType;
        gGameHooks.SessionObjectExists = nullptr;
        gGameHooks.SessionActive = nullptr;
        gGameHooks.SessionIsHost = nullptr;
        SessionHooks::SetServerLookup(nullptr);
        SessionHooks::SetCountryLookup(nullptr);
        gpServer = nullptr;
        gpPlayer = nullptr;
        gGlobal.m_pUnitServer = nullptr;
        gEventScheduler.Erase();
    }

    static CGXCountry* C(int id) { return CGXCountry::_pCountry[id]; }
    static void Month(CGXCountry* c)
    {
        CGXTimerEvent e(22, c->GetID());
        EXPECT_EQ(c->Update(&e), 0);
    }
    static void Year(CGXCountry* c)
    {
        CGXTimerEvent e(23, c->GetID());
        EXPECT_EQ(c->Update(&e), 0);
    }
    static void Frame(CGXCountry* c)
    {
        CGXGenericEvent e(24, c->GetID());
        EXPECT_EQ(c->Update(&e), 0);
    }
    static CGXLoan* Loan(CGXCountry* c, const CGXID& lender)
    {
        auto* l = new CGXLoan(c->GetID());
        l->lender = lender;
        l->amount = 100;
        l->interest = 5;
        c->m_loans.Append(l);
        return l;
    }

    CGXServer server;
    CGXUnitServer unitServer;
    int32_t savedGameType = 0;
};

TEST_F(CountryTime, WarExhaustionFollowsTheLastChangeOfTheWar)
{
    CGXCountry* t = C(T);
    gCountryControl[T] = 1;  // human: no difficulty factor
    struct Case {
        const char* what;
        bool atWar;
        int daysSinceChange;
        bool defender;
        float before, after;
    };
    const Case cases[] = {
        {"peace, never below 0", false, 0, false, 0.1f, 0.0f},
        {"war changed 34 days ago", true, 34, false, 1.0f, 1.0f + 0.027777778f},
        {"defender of the faith", true, 34, true, 1.0f, 1.0f + 0.022222223f},
        {"war changed 35 days ago", true, 35, false, 1.0f, 1.0f - 1.0f / 80.0f},
    };
    for (const Case& k : cases) {
        gGlobal.ClearLists();
        CGXReligion::ClearDefenders();
        t->m_pDiplomacy->m_bAtWar = k.atWar ? 1 : 0;
        if (k.atWar) {
            CGXWar* w = War({T}, {S});
            CDate change = gpTimer->GetDate();
            change.AddDays(-k.daysSinceChange);
            w->lastBattleDate = change;
        }
        if (k.defender)
            CGXReligion::_Defender[t->GetReligion()] = T;
        t->m_fWarExhaustion = k.before;
        Month(t);
        EXPECT_NEAR(t->m_fWarExhaustion, k.after, 1e-6) << k.what;
    }
}

// A war ended during a walk of the war list further out (the monthly white
// peace) stays in it marked and already freed: the month reads only the
// live war, whose last change was long ago.
TEST_F(CountryTime, AWarEndedDuringAWalkOfTheWarsIsPassedOver)
{
    CGXCountry* t = C(T);
    gCountryControl[T] = 1;
    t->m_pDiplomacy->m_bAtWar = 1;
    CGXWar* ended = War({T}, {S});
    ended->lastBattleDate = gpTimer->GetDate();
    CGXWar* live = War({T}, {S});
    CDate change = gpTimer->GetDate();
    change.AddDays(-35);
    live->lastBattleDate = change;
    t->m_fWarExhaustion = 1.0f;
    gGlobal.m_WarList.Lock();
    gGlobal.m_WarList.Delete(ended);
    Month(t);
    gGlobal.m_WarList.Unlock();
    EXPECT_NEAR(t->m_fWarExhaustion, 1.0f - 1.0f / 80.0f, 1e-6);
}

TEST_F(CountryTime, ReputationDecaysToZeroAndNeverBelow)
{
    CGXCountry* t = C(T);
    t->hasMonarch = 1;
    t->m_nDIP = 9;
    t->m_fBadBoy = 0.01f;
    Month(t);
    EXPECT_EQ(t->m_fBadBoy, 0.0f);
    t->m_fBadBoy = 10.0f;
    Month(t);
    EXPECT_NEAR(t->m_fBadBoy, 10.0f - 9.0f / 5.0f * 0.020833334f, 1e-5);
}

TEST_F(CountryTime, AVassalGivesHalfItsTaxToItsLord)
{
    CGXCountry* vassal = C(T);
    CGXCountry* lord = C(S);
    CProvince* p = Province(800, vassal, vassal);
    p->income = 120;
    const float tax = vassal->GetTaxIncome();
    ASSERT_GT(tax, 0.0f);
    Alliance(2, {S, T});
    Month(vassal);
    EXPECT_NEAR(vassal->m_pLedger->thisYearIncome[0], tax / 2.0f, 1e-4);
    EXPECT_NEAR(lord->m_pLedger->thisYearIncome[5], tax / 2.0f, 1e-4);
}

TEST_F(CountryTime, StandingCountsTheMeasureOfTheScenario)
{
    CGXGame::_nGameType = 2;  // provinces gained
    C(T)->m_nProvincesGained = 3;
    C(S)->m_nProvincesGained = 3;
    C(Z)->m_nProvincesGained = 3;
    C(T)->m_fVP = 100.0f;  // not what this game counts
    Month(C(T));
    EXPECT_EQ(C(T)->m_nRank, 1);
    C(S)->m_nProvincesGained = 5;
    C(Z)->m_nProvincesGained = 4;
    Month(C(T));
    EXPECT_EQ(C(T)->m_nRank, 3);
    CGXGame::_nGameType = 0;  // victory points
    Month(C(T));
    EXPECT_EQ(C(T)->m_nRank, 1);
}

TEST_F(CountryTime, TheMonthRunsItsStepsInOrderAndTheHostsOwnOnlyOnTheHost)
{
    CGXGame::_nGameType = 3;  // the mission game: hold every listed province
    Province(830, C(T), C(T));
    // The revolt step shows itself by its revolt check.
    nationstest::RevoltCheckLog revoltChecks;
    for (bool onHost : {true, false}) {
        if (!onHost)
            BecomeClient();
        gEventScheduler.Erase();
        revoltChecks.Clear();
        CGXCountry* t = C(T);
        t->m_nMissionType = 8;
        t->m_missionAreas.RemoveAll();
        t->m_missionAreas.Append(830);
        t->m_fMissionPercentage = 0.0f;
        t->m_bMajor = 1;
        t->m_nDynamism = 4;
        const uint32_t before = GameRandom().GetState();
        Month(t);
        EXPECT_EQ(t->m_nDynamism, 0) << "the month's colonial support starts again from nothing";
        Year(t);
        if (!onHost)
            EXPECT_EQ(GameRandom().GetState(), before) << "a client's calendar draws nothing";
        EXPECT_EQ(revoltChecks.Count(T) > 0, onHost) << "only the host rolls the revolts";
        EXPECT_FLOAT_EQ(t->m_fMissionPercentage, 100.0f) << "every machine measures the objective";
        static int asked;
        asked = 0;
        gEventScheduler.ForEach([](CGXEvent* e) { asked += e->GetType() == _CGXEVT_REQUEST_NEW_MISSION_; });
        EXPECT_EQ(asked, onHost ? 11 : 0) << "only the host offers a major human country its missions";
    }
}

TEST_F(CountryTime, AMilitaryAllianceAtWarRunsOnForTenYearsFromThisMonth)
{
    CGXCountry* t = C(T);
    CGXAlliance* pact = Alliance(CGXAlliance::kMilitary, {T, S});
    const CDate old(0, 0, 1450);
    for (bool atWar : {false, true}) {
        pact->expiryDate = old;
        War({T}, {Z});
        t->m_pDiplomacy->relation[Z].atWar = C(Z)->m_pDiplomacy->relation[T].atWar = atWar ? 1 : 0;
        t->m_pDiplomacy->m_bAtWar = atWar ? 1 : 0;
        Month(t);
        CDate expected = old;
        if (atWar) {
            expected = gpTimer->GetDate();
            expected.AddYears(10);
        }
        EXPECT_EQ(pact->expiryDate, expected) << (atWar ? "at war" : "at peace");
        gGlobal.m_WarList.DestroyAll();
    }
}

TEST_F(CountryTime, TheYearBooksTheYearEndTaxAndTheElectorsAndFloorsInflation)
{
    CGXCountry* t = C(T);
    gGlobal.m_nEmperor = T;
    t->m_nSupportiveElectors = 3;
    t->m_fInflation = -0.5f;
    const float treasury = t->m_fTreasury;
    Year(t);
    EXPECT_EQ(t->m_fInflation, 0.0f);
    EXPECT_FLOAT_EQ(t->m_pLedger->thisYearIncome[5], 6.0f);
    EXPECT_FLOAT_EQ(t->m_fTreasury, treasury);  // vassal income goes to the month's pool
    EXPECT_FLOAT_EQ(t->m_fIncome, 6.0f);
}

TEST_F(CountryTime, TheFrameFixesTheCapitalDatesAndModifiers)
{
    CGXCountry* t = C(T);
    Province(810, t, t);
    Province(811, C(S), C(S));
    auto* city = new CGXCity;
    city->location = 810;
    t->m_cities.Append(city);
    t->m_nCapital = 811;  // lost to S
    CDate past = gpTimer->GetDate(), future = past;
    past.AddDays(-1);
    future.AddDays(1);
    auto* gone = new CRevoltRiskMods{past, 4};
    auto* today = new CRevoltRiskMods{gpTimer->GetDate(), 2};
    auto* later = new CRevoltRiskMods{future, 3};
    for (CRevoltRiskMods* m : {gone, today, later})
        t->m_revoltRiskMods.Append(m);
    Frame(t);
    EXPECT_EQ(t->m_nCapital, 810);
    EXPECT_TRUE(t->m_dateLastPeace == gpTimer->GetDate());
    EXPECT_EQ(t->m_nRevoltRiskModifier, 5);
    EXPECT_EQ(t->m_revoltRiskMods.GetSize(), 2);
    t->m_pDiplomacy->m_bAtWar = 1;
    Frame(t);
    EXPECT_TRUE(t->m_dateLastWar == gpTimer->GetDate());
}

TEST_F(CountryTime, ARealCountryWithoutProvincesAnnexesItselfAndStops)
{
    // The frame step ends with the annexation: the country is gone once its
    // own handler has returned, and nothing touched it after that (ASan).
    CGXCountry* t = C(T);
    t->m_fTreasury = -50.0f;
    Frame(t);
    EXPECT_EQ(C(T), nullptr);
    EXPECT_EQ(CGXStaticObject::GetObjectFromID(CGXID(kIdTypeCountry, T)), nullptr);
}

// The bank loan requests that reach the routing, kept from the server.
std::vector<CGXLoanEventData>& LoanRequests()
{
    static std::vector<CGXLoanEventData> list;
    return list;
}

TEST_F(CountryTime, ABankLoanWhenPossibleOnlyTheHostAsks)
{
    SessionHooks::SetProcessHook([](CGXEvent* e) {
        if (e->GetType() != 97)
            return RouteEvent(e);
        LoanRequests().push_back(*static_cast<CGXLoanEvent*>(e)->GetData());
        return 0;
    });
    for (bool onHost : {true, false}) {
        if (!onHost)
            BecomeClient();
        CGXCountry* t = C(T);
        Province(820, t, t);
        t->m_fTreasury = -10.0f;  // in debt without bank loans: the bank lends
        ASSERT_EQ(t->CanTakeBankLoan(), 1);
        LoanRequests().clear();
        Frame(t);
        ASSERT_EQ(LoanRequests().size(), onHost ? 1u : 0u);
        if (onHost) {
            EXPECT_TRUE(LoanRequests()[0].lender == LENDER_BANK);
            EXPECT_EQ(LoanRequests()[0].owner, T);
        }
        EXPECT_EQ(t->m_fTreasury, -10.0f);
        EXPECT_EQ(t->m_dateLastBankruptcy.year, 0);
        EXPECT_EQ(t->GetStability(), 0);
    }
}

TEST_F(CountryTime, BankruptcyDropsTheBankLoansAndCostsInflationAndStability)
{
    nationstest::RevoltCheckLog revoltChecks;
    CGXCountry* t = C(T);
    t->isAI = 1;
    Province(830, t, t);
    Loan(t, LENDER_BANK);  // three bank loans and no income: the bank lends no more
    Loan(t, LENDER_BANK);
    Loan(t, LENDER_BANK);
    CGXLoan* fromS = Loan(t, CGXID(kIdTypeCountry, S));
    t->m_nExtendedLoans = 2;
    t->m_fInflation = 0.1f;
    t->m_fTreasury = -10.0f;
    t->GetLandTech().investment = 500.0f;
    ASSERT_EQ(t->CanTakeBankLoan(), 0);
    Frame(t);
    EXPECT_TRUE(t->m_dateLastBankruptcy == gpTimer->GetDate());
    ASSERT_EQ(t->m_loans.GetSize(), 1);
    EXPECT_EQ(*t->m_loans.Begin(), fromS);
    EXPECT_NEAR(t->m_fInflation, 0.1f + 0.05f + 4 * 0.01f, 1e-6);  // a hundredth per loan held
    EXPECT_EQ(t->m_nExtendedLoans, 0);
    EXPECT_EQ(t->GetStability(), -3);
    EXPECT_EQ(t->GetLandTech().investment, 0.0f);
    // The revolt rolls and the computer's gift wait for the host's next
    // frame, so that every machine has found the bankruptcy before they come.
    EXPECT_TRUE(revoltChecks.Of(T).empty());
    EXPECT_FLOAT_EQ(t->m_fTreasury, 0.0f);
    CGXCountry::RunBankruptcyHostSteps();
    EXPECT_EQ(revoltChecks.Of(T), std::vector<int>{10});
    EXPECT_FLOAT_EQ(t->m_fTreasury, 1000.0f);  // the computer's gift, booked everywhere
    CGXCountry::RunBankruptcyHostSteps();
    EXPECT_EQ(revoltChecks.Of(T), std::vector<int>{10}) << "the steps of one bankruptcy run once";
}

TEST_F(CountryTime, AFleetLongAtSeaIsSentToTheNearestReachablePort)
{
    CGXCountry* t = C(T);
    CProvince* sea = Province(840, nullptr, nullptr, false);
    sea->terrain = 5;
    sea->storm = 1;  // a stormy sea: ships are lost
    CProvince* port = Province(841, t, t);
    port->port = reinterpret_cast<CGXPort*>(1);  // only its presence is read
    CProvince* between = Province(842, nullptr, nullptr, false);
    // The three touch only what the test joins, whatever the world's map
    // makes of these ids: their own neighbour lists stand aside meanwhile.
    struct Saved {
        CProvince* p;
        Adjacent* list;
        int32_t count, total;
    };
    std::vector<Saved> saved;
    for (CProvince* p : {sea, port, between}) {
        saved.push_back({p, p->neighbors, p->neighborCount, p->neighborTotal});
        p->neighbors = nullptr;
        p->neighborCount = p->neighborTotal = 0;
    }
    // Thirteen months out of port: a fleet loses ships at sea.
    CGXNavalUnit* fleet = MakeFleet(t, 840, 1, 1.0f, 0.0f, 0.0f, false);
    CDate left = gpTimer->GetDate();
    left.AddMonths(-13);
    fleet->SetLastPort(left);
    t->m_units.Append(fleet);
    ASSERT_GT(fleet->GetAttritionValue(), 0.05f);
    // The port opens onto the sea next to the fleet's (the slots of this
    // fixture carry no ids of their own).
    between->terrain = 5;
    sea->id = 840;
    port->id = 841;
    between->id = 842;
    sea->AddNeighbor(Adjacent{842, 0, 0});
    between->AddNeighbor(Adjacent{840, 0, 0});
    between->AddNeighbor(Adjacent{841, 0, 0});
    port->AddNeighbor(Adjacent{842, 0, 0});
    port->portSeaZone = 842;
    between->discoveredBy[T] = 1;  // the way is known
    Frame(t);
    // The unit server takes the order: the fleet's path leads to the port.
    ASSERT_FALSE(fleet->GetPath().IsEmpty());
    EXPECT_EQ(fleet->GetFinalDestination(), 841);
    // A client asks the unit server for nothing.
    fleet->GetPath().RemoveAll();
    BecomeClient();
    Frame(t);
    EXPECT_TRUE(fleet->GetPath().IsEmpty());
    port->port = nullptr;
    port->portSeaZone = 0;
    between->terrain = 0;
    between->discoveredBy[T] = 0;
    t->m_units.RemoveAll();
    delete fleet;
    sea->terrain = 0;
    sea->storm = 0;
    for (const Saved& k : saved) {
        delete[] k.p->neighbors;
        k.p->neighbors = k.list;
        k.p->neighborCount = k.count;
        k.p->neighborTotal = k.total;
    }
}

TEST_F(CountryTime, ColoniesThatDwindleDieUnlessTheyHoldACentreAndNativesJoinGrownSettlements)
{
    CGXCountry* t = C(T);
    Province(850, t, t, true, true)->id = 850;  // the slots of this fixture carry no ids
    Province(851, t, t, true, true);
    CProvince* grown = Province(852, t, t);
    auto settle = [&](int id, float pop) {
        auto* c = new CGXCity;
        c->location = id;
        c->population = pop;
        CProvince::GetProvince(id)->city = c;
        t->m_cities.Append(c);
        return c;
    };
    CGXCity* dying = settle(850, 5.0f);
    (void)dying;
    CGXCity* held = settle(851, 5.0f);
    CGXCity* city = settle(852, 1000.0f);
    CGXCOT centre;
    centre.location = 851;
    CProvince::GetProvince(851)->cot = &centre;
    grown->maxNatives = 5;
    grown->natives = 3;
    t->MonthlyCityProcess();
    CProvince::GetProvince(851)->cot = nullptr;
    EXPECT_EQ(CProvince::GetProvince(850)->city, nullptr);
    EXPECT_FALSE(t->m_ownedProvinces.Contains(850));
    EXPECT_EQ(held->GetPopulation(), 10.0f);
    EXPECT_GT(city->GetPopulation(), 1200.0f);
    EXPECT_EQ(grown->natives, 0);
    EXPECT_EQ(t->m_nColonies, 2);  // counted before the dying one went
}

TEST_F(CountryTime, ClosedStabilityResearchMovesThePlayersSlider)
{
    delete CGXCountry::_pCountry[T];
    auto* player = new CGXPlayer(T);
    CGXCountry::_pCountry[T] = player;
    InstallPlayerHooks();
    gpPlayer = player;
    gCountryControl[T] = 1;
    player->SetStability(3);  // nothing left to research
    for (CSlider& s : player->treasurySliders)
        s.minimum = 0.0f, s.maximum = 1.0f;
    player->treasurySliders[CGXCountry::kShareStability].value = 0.3f;
    player->treasurySliders[CGXCountry::kShareTreasury].value = 0.2f;
    player->m_afInvestment[CGXCountry::kShareStability] = 0.3f;
    player->m_fIncome = 100.0f;
    player->DistributeIncome();
    EXPECT_EQ(player->treasurySliders[CGXCountry::kShareStability].value, 0.0f);
    EXPECT_NEAR(player->treasurySliders[CGXCountry::kShareTreasury].value, 0.5f, 1e-6);
}

TEST_F(CountryTime, OverseasIncomeShare)
{
    CGXCountry* t = C(T);
    EXPECT_EQ(t->GetOverseasIncomePercent(), 0.0f);
    t->m_nCoastalCities = 2;
    t->m_fBlockadedPercent = 0.25f;
    EXPECT_NEAR(t->GetOverseasIncomePercent(), 0.75f - 0.01f * t->m_pPolicy->GetNonAdjacentModifier(), 1e-6);
}

}  // namespace
}  // namespace worldtest
