// The host's steps for the works a country asks for in its cities: its own
// checks, prices and dates, and the sender gate's rows.
#include <functional>

#include <gtest/gtest.h>

#include "../world/province/ProvinceFixture.h"
#include "military/InvestmentServer.h"
#include "nations/ExpansionServer.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "military/Server.h"
#include "world/LeaderServer.h"
#include "session/SessionHooks.h"
#include "session/EventTypes.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// A request meets two separate layers here: the sender gate, which decides whether a player may
// send the event, and the investment server, which checks it again against the country and
// province and works out price and date itself. Most tests call one layer directly, so a refusal
// by one says nothing about the other.
class ExpansionRequests : public ProvinceFixture {
protected:
    ExpansionRequests()
    {
        CGXSenderGate::Reset();
        CGXSenderGate::Install();
        // Player 1 speaks for country 5 and player 2 for country 6. Any other number gives 0,
        // which the trading post test uses as a sender without a country.
        CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? 5 : player == 2 ? 6 : 0; });
        // The start events reach the countries by their ids.
        InstallEventRouting();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
    }
    ~ExpansionRequests() override
    {
        // The gate and the hooks are shared by the whole process, so they are cleared here;
        // otherwise a later test would run with this fixture's player table and country lookup.
        CGXSenderGate::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
        SessionHooks::SetCountryLookup(nullptr);
        SessionHooks::SetProcessHook(nullptr);
        // The lists hold raw pointers to the works, so what a test leaves behind is deleted here.
        // Deleting the object leaves the list entry in place, which lets the iterator move on;
        // RemoveAll then drops the entries.
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            for (auto it = P(id).constructions.Begin(); !it.IsEnd(); it = it.Next())
                delete *it;
            P(id).constructions.RemoveAll();
        }
    }
    // Sets up country 5 with a city in province 10 and enough money and income for its requests to
    // pass. A test can then spoil one condition and know what caused the refusal.
    CGXCountry* Builder()
    {
        CGXCountry* c = Nation(5, 10);
        c->hasMonarch = 1;
        c->m_nADM = 5;
        Own(10, c);
        City(10, 20000);
        P(10).income = 8;
        c->m_pTechnology->infra.level = 5;
        c->m_fTreasury = 5000.0f;
        return c;
    }
    static std::unique_ptr<CGXBuildFacilityEvent> Facility(int country, int province, float cost, int kind)
    {
        auto e = std::make_unique<CGXBuildFacilityEvent>(_CGXEVT_REQ_BUILD_FACILITY_, INVESTMENT_SERVER);
        e->GetData()->province = province;
        e->GetData()->cost = cost;
        // The date lies a century before the game's 1500, so a host that copied it from the
        // request would fail the check for 1502.
        e->GetData()->readyDate = CDate(0, 0, 1400);
        e->GetData()->facility = kind;
        e->GetData()->construction = CGXID(kIdTypeFirstDynamic, 7777);
        e->GetData()->country = country;
        return e;
    }
};

TEST_F(ExpansionRequests, TheHostChargesItsOwnPriceAndDate)
{
    CGXCountry* c = Builder();
    // A negative, a zero and a too low price must all end as 800 in the ledger; copying -800 would
    // turn the expense into a gain. The treasury of 5000 covers three charges of 800, 2400 in all,
    // so it needs no refill between passes.
    for (float relayed : {-800.0f, 0.0f, 5.0f}) {
        auto request = Facility(5, 10, relayed, 1);
        EXPECT_EQ(CGXInvestmentServer().Update(request.get()), 0);
        EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[12], 800.0f) << relayed;
        EXPECT_EQ(P(10).city->facilityUnderConstruction, 1);
        EXPECT_TRUE(P(10).city->facilityDate == CDate(0, 0, 1502));  // two years from 1500
        // Let the next pass start again.
        c->m_pLedger->thisMonthExpense[12] = 0.0f;
        P(10).city->facilityUnderConstruction = 0;
        for (auto it = P(10).constructions.Begin(); !it.IsEnd(); it = it.Next())
            delete *it;
        P(10).constructions.RemoveAll();
        c->RefreshKnowledge();  // the counts the price reads
        TakeScheduled();
    }
}

// In play the requests reach the host's steps through the server object.
TEST_F(ExpansionRequests, TheServerObjectHandsTheRequestsToTheHostSteps)
{
    CGXCountry* c = Builder();
    CGXInvestmentServer investment;
    // The server object finds the investment server through this global. It points at a local
    // variable here, so it must be cleared before the test ends.
    gGlobal.m_pInvestmentServer = &investment;
    CGXServer server;
    auto request = Facility(5, 10, 0.0f, 1);
    EXPECT_EQ(server.Update(request.get()), 0);
    gGlobal.m_pInvestmentServer = nullptr;
    // The request carried a price of 0, so the 800 shows that the host's own pricing ran behind
    // the server object.
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[12], 800.0f);
    EXPECT_EQ(P(10).city->facilityUnderConstruction, 1);
    TakeScheduled();
}

TEST_F(ExpansionRequests, RefusedRequestsChangeNothing)
{
    CGXCountry* c = Builder();
    c->m_pTechnology->land.level = 41;
    struct Case {
        const char* what;
        // The loop builds a request just before it is sent, because some cases first change the
        // world, such as the treasury or the income.
        std::function<std::unique_ptr<CGXEvent>()> make;
    };
    const Case cases[] = {
        {"manufactory without the money",
         [] {
             CGXCountry::AtSlot(5)->m_fTreasury = 10.0f;
             // Ownership moves to a base class pointer so that all the cases share one return
             // type.
             return std::unique_ptr<CGXEvent>(Facility(5, 10, 800.0f, 1).release());
         }},
        {"manufactory in another's province", [] { return std::unique_ptr<CGXEvent>(Facility(5, 11, 800.0f, 1).release()); }},
        {"a country that does not exist", [] { return std::unique_ptr<CGXEvent>(Facility(9, 10, 800.0f, 1).release()); }},
        {"improvement of kind 7",
         [] {
             auto e = std::make_unique<CGXImprovementEvent>(_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, INVESTMENT_SERVER);
             e->GetData()->province = 10;
             e->GetData()->improvement = 7;
             e->GetData()->country = 5;
             return std::unique_ptr<CGXEvent>(e.release());
         }},
        {"fortress beyond the tax",
         [] {
             // The loop puts the treasury back but not the income, which stays at 1 until it is
             // reset after the loop.
             P(10).income = 1;
             P(10).city->fortress.SetLevel(1.0f);
             auto e = std::make_unique<CGXExpandFortressEvent>(_CGXEVT_REQ_START_EXPANDING_FORTRESS_, INVESTMENT_SERVER);
             e->GetData()->province = 10;
             e->GetData()->country = 5;
             return std::unique_ptr<CGXEvent>(e.release());
         }},
    };
    for (const Case& k : cases) {
        // Read before make runs, since the first case lowers the treasury to 10.
        const float treasury = c->m_fTreasury;
        auto request = k.make();
        // Update returns 0 for refused and accepted requests alike, so the refusal has to be read
        // from the list of works and the ledger.
        EXPECT_EQ(CGXInvestmentServer().Update(request.get()), 0) << k.what;
        EXPECT_EQ(P(10).constructions.GetSize(), 0) << k.what;
        EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[12], 0.0f) << k.what;
        EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[4], 0.0f) << k.what;
        c->m_fTreasury = treasury > 10.0f ? treasury : 5000.0f;
    }
    // Improvement and fortress requests that pass start their work.
    P(10).income = 8;
    // Kind 2 goes through the same call as the refused kind 7, which shows that the kind was the
    // reason and not the setup.
    auto bailiff = std::make_unique<CGXImprovementEvent>(_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, INVESTMENT_SERVER);
    bailiff->GetData()->province = 10;
    bailiff->GetData()->improvement = 2;
    bailiff->GetData()->country = 5;
    EXPECT_EQ(CGXInvestmentServer().Update(bailiff.get()), 0);
    EXPECT_EQ(P(10).city->improvementUnderConstruction, 2);
    // A client serves nothing.
    BecomeClient();
    auto again = Facility(5, 10, 800.0f, 1);
    EXPECT_EQ(CGXInvestmentServer().Update(again.get()), 0);
}

TEST_F(ExpansionRequests, GateRows)
{
    Builder();
    Nation(6);
    auto own = Facility(5, 10, 800.0f, 1);
    EXPECT_TRUE(CGXSenderGate::Check(own.get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(own.get(), 2));  // another country's player
    auto badProvince = Facility(5, 2020, 800.0f, 1);
    EXPECT_FALSE(CGXSenderGate::Check(badProvince.get(), 1));
    auto badKind = Facility(5, 10, 800.0f, 6);
    EXPECT_FALSE(CGXSenderGate::Check(badKind.get(), 1));
    auto improvement = std::make_unique<CGXImprovementEvent>(_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, INVESTMENT_SERVER);
    improvement->GetData()->province = 10;
    improvement->GetData()->improvement = 5;
    improvement->GetData()->construction = CGXID(kIdTypeFirstDynamic, 7778);
    improvement->GetData()->country = 5;
    EXPECT_FALSE(CGXSenderGate::Check(improvement.get(), 1));
    // With nothing else changed, kind 4 passes where kind 5 was refused, so the gate's upper limit
    // lies between them.
    improvement->GetData()->improvement = 4;
    EXPECT_TRUE(CGXSenderGate::Check(improvement.get(), 1));
    auto fortress = std::make_unique<CGXExpandFortressEvent>(_CGXEVT_REQ_START_EXPANDING_FORTRESS_, INVESTMENT_SERVER);
    fortress->GetData()->province = 10;
    fortress->GetData()->construction = CGXID(kIdTypeFirstDynamic, 7779);
    // Province 10 belongs to country 5, yet player 2 passes below because the event names country
    // 6. The gate compares the country with the sender here and leaves ownership to the host's
    // steps.
    fortress->GetData()->country = 6;
    EXPECT_FALSE(CGXSenderGate::Check(fortress.get(), 1));
    EXPECT_TRUE(CGXSenderGate::Check(fortress.get(), 2));
}

TEST_F(ExpansionRequests, ATradingPostIsDestroyedOnlyForTheSenderWhoHoldsItsProvince)
{
    CGXCountry* holder = Nation(5);
    CGXCountry* other = Nation(6);
    CGXCountry* poster = Nation(7);
    Own(40, poster, holder);  // a post of an enemy in a province we occupy
    Post(40, 2.0f);
    holder->m_pDiplomacy->relation[7].atWar = 1;
    (void)other;
    // The request is filled with a province and no country, so the gate has to find the sender's
    // country from the player number.
    auto request = [](int province, const CGXID& to) {
        auto e = std::make_unique<CGXProvEvent>(_CGXEVT_REQ_DESTROY_TPOST_, to);
        e->GetData()->province = province;
        return e;
    };
    struct Case {
        const char* why;
        int player;  // 1 plays slot 5, 2 slot 6
        int province;
        CGXID to;
        bool taken;
    };
    // The refused cases each differ from the first one in a single value: the player, the province
    // or the receiving server.
    const Case cases[] = {
        {"the occupier at war with the post's owner", 1, 40, NATIVE_SERVER, true},
        {"another country's player", 2, 40, NATIVE_SERVER, false},
        {"a province outside the map", 1, 2020, NATIVE_SERVER, false},
        {"a province without a post", 1, 41, NATIVE_SERVER, false},
        {"to another server", 1, 40, INVESTMENT_SERVER, false},
        {"a sender who plays no country", 3, 40, NATIVE_SERVER, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CGXSenderGate::Check(request(k.province, k.to).get(), k.player), k.taken) << k.why;
    // The same request that passed as the first case is now refused, so occupying the province is
    // not enough without the war.
    holder->m_pDiplomacy->relation[7].atWar = 0;
    EXPECT_FALSE(CGXSenderGate::Check(request(40, NATIVE_SERVER).get(), 1)) << "at peace with the post's owner";
}

}  // namespace
}  // namespace worldtest
