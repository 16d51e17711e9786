// Merchants and centres of trade: prices, the competition rules, the
// arrival with and without rivals, a lost level, new and removed centres,
// trade restrictions, and the host's forwarding of a merchant.
#include <cmath>

#include <gtest/gtest.h>

#include "../world/province/ProvinceFixture.h"
#include "foundation/Random.h"
#include "military/InvestmentServer.h"
#include "nations/ExpansionServer.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/RoutingHooks.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "world/COTCalc.h"
#include "world/Ledger.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Setup for one trader and one foreign centre of trade. A test calls Trader first, then sets
// levels with Level and sends events to the country, reading the outcome from the centre, the
// relations and the message log. The session hooks are global, so the destructor takes them out
// again; otherwise they would outlast the test.
class Merchants : public ProvinceFixture {
protected:
    Merchants()
    {
        InstallEventRouting();
        // Lets session code find a country by its slot number without depending on the country
        // class.
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
    }
    ~Merchants() override
    {
        SessionHooks::SetCountryLookup(nullptr);
        SessionHooks::SetProcessHook(nullptr);
    }
    // Country 5 (capital 10, continent 1, region 1) trades into the centre
    // of province 30 (continent 2, region 4), owned by country 6.
    CGXCountry* Trader()
    {
        // Sets owner and centre, which are null before this call, so Level and LevelOf must not be
        // used earlier. The values make the centre reachable: it is discovered, a coastal city
        // leads to the other continent, and merchants and money are at hand.
        CGXCountry* c = Nation(5, 10);
        Own(10, c);
        City(10, 20000);
        P(10).continent = 1;
        P(10).region = 1;
        owner = Nation(6, 30);
        Own(30, owner);
        P(30).continent = 2;
        P(30).region = 4;
        P(30).discoveredBy[5] = 1;
        centre = Centre(30);
        // A round start value, so that the small steps of 0.005 can be read off directly in later
        // checks.
        centre->stagnation = 1.0f;
        // Level 3 brings the monopoly technology; tests lower it to 2 to take that away.
        c->m_pTechnology->trade.level = 3;
        c->m_fTreasury = 1000.0f;
        c->m_fMerchants = 3.0f;
        c->m_nCoastalCities = 1;
        return c;
    }
    void Level(int country, float level)
    {
        // The record is made on first use, also for a slot where no country has been set up.
        if (!centre->merchants[country]) {
            centre->merchants[country] = new CGXCOTMerchant;
            centre->merchants[country]->SetCountryID(country);
        }
        centre->merchants[country]->SetLevel(level);
        // The sum over all records is stored in the centre, and the competition rules depend on
        // it, so it must be refreshed after each change of a level.
        centre->CalculateTotalLevel();
    }
    float LevelOf(int country) const
    {
        // -1 means no record at all, which differs from a record at level 0, such as that of a
        // merchant still on the way.
        return centre->merchants[country] ? centre->merchants[country]->GetLevel() : -1.0f;
    }
    void Difficulty(int d) { settings->SetWord(CSettings::kWordDifficulty, d); }
    static void Arrive(CGXCountry* c, int success, int count = 1)
    {
        // This is the execute event, so the arrival takes effect with the given flag, without the
        // host's request step before it. A count of 255 marks the follow-up of a lost competition.
        CGXMerchantEvent e(_CGXEVT_EXEC_MERCHANT_SUCCESS_, c->GetID());
        e.GetData()->province = 30;
        e.GetData()->success = static_cast<uint8_t>(success);
        e.GetData()->count = static_cast<uint8_t>(count);
        e.GetData()->country = c->GetCountryID();
        EXPECT_EQ(c->Update(&e), 3);
    }
    static int Shown(int type)
    {
        // Counts over the whole log of the test, so expected numbers add up from one step to the
        // next.
        int n = 0;
        for (const Logged& l : LoggedMessages())
            n += l.type == type;
        return n;
    }
    CGXCountry* owner = nullptr;
    CGXCOT* centre = nullptr;
};

TEST_F(Merchants, CostCases)
{
    // Each sum is divided by 3 and the fraction cut off: 52 / 3 = 17.33 gives 17. The cases build
    // on one another, so a changed setting stays in force until it is set back.
    CGXCountry* c = Trader();
    // Computer, no monarch (m = 7).
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), 17.0f);  // 7 + 35 + 10, / 3
    P(30).continent = 1;
    P(30).region = 1;
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), 8.0f);  // 7 + 7 + 10
    P(10).cot = centre;  // the capital trades here
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), 3.0f);  // 7 + 7 / 3 + 1
    P(10).cot = nullptr;
    // In a centre of our own the 10 falls away: 14 / 3 = 4.67 gives 4.
    Own(30, c);
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), 4.0f);  // 7 + 7
    // This climate adds 25 to the sum: 14 + 25 = 39, and 39 / 3 = 13.
    P(30).climate = 6;
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), 13.0f);  // 7 + 32
    gCountryControl[5] = 1;
    Difficulty(4);
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), 13.0f);  // 41 / 3
    c->hasMonarch = 1;
    // The monarch's part is 10 less the skill: 0 for a skill of 10, which leaves 7, and 7 again
    // for a skill of 3, the same as with no monarch.
    c->m_nADM = 10;
    Difficulty(2);
    P(30).climate = 0;
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), 2.0f);  // 7 / 3, whole
    c->m_nADM = 3;
    c->m_pPolicy->slider[3] = 8;  // mercantilism: x 0.7
    c->m_fInflation = 0.5f;
    // 14 / 3 x 0.7 x 1.5 = 4.9, cut to 4. The fraction goes last, after policy and inflation have
    // been applied.
    EXPECT_FLOAT_EQ(c->GetMerchantCost(30), std::trunc(14.0f / 3.0f * 0.7f * 1.5f));
    c->m_fInflation = -1.0f;
    c->GetMerchantCost(30);
    // Asking for the price writes to the country: a negative inflation is set to 0 on the way.
    EXPECT_EQ(c->m_fInflation, 0.0f);
    EXPECT_TRUE(CGXCountry::GetMerchantTime(30) == CDate(0, 1, 0));
}

TEST_F(Merchants, CompetitionRules)
{
    CGXCountry* c = Trader();
    Nation(7);
    Nation(8);
    Level(7, 3.0f);
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 0);  // below 7 levels
    Level(8, 5.0f);
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 0);  // nobody at 6
    // Now both conditions hold: 3 + 6 = 9 levels in the centre, and one country at 6.
    Level(8, 6.0f);
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 1);
    Level(5, 4.0f);
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 0);  // our own level below 5
    Level(5, 5.0f);
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 1);
    // Trade agreements with everybody there: no competition.
    c->m_pDiplomacy->GetRelation(7).trade = 1;
    c->m_pDiplomacy->GetRelation(8).trade = 1;
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 0);
    EXPECT_EQ(c->CanWeCompeteInTradeZoneAgainst(30, 7), 0);
    c->m_pDiplomacy->GetRelation(7).trade = 0;
    // Against a named country its own level does not have to be 6; country 7 holds 3 here. What
    // counts is that it has a record, is not ourselves and has no trade agreement with us.
    EXPECT_EQ(c->CanWeCompeteInTradeZoneAgainst(30, 7), 1);
    EXPECT_EQ(c->CanWeCompeteInTradeZoneAgainst(30, 5), 0);
    EXPECT_EQ(c->CanWeCompeteInTradeZoneAgainst(30, 9), 0);  // no record
    // A full centre is always contested.
    c->m_pDiplomacy->GetRelation(7).trade = 1;
    Level(9, 6.0f);
    Level(5, 3.0f);
    EXPECT_EQ(centre->totalLevel, 18);
    // Country 9 holds six levels and has no agreement with us, but our own level of 3 is still
    // below the 5 needed.
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 0);
    Level(5, 5.0f);
    EXPECT_EQ(centre->totalLevel, 20);
    EXPECT_EQ(c->CanWeCompeteInTradeZone(30), 1);
    EXPECT_EQ(c->CanWeCompeteInTradeZone(2020), 0);
}

TEST_F(Merchants, DestinationsAndSending)
{
    CGXCountry* c = Trader();
    EXPECT_EQ(c->IsPossibleMerchantDestination(30), 1);
    EXPECT_EQ(c->CanWeSendMerchants(30), 1);
    // Less than one whole merchant is not enough to send one. The destination itself would still
    // be possible.
    c->m_fMerchants = 0.5f;
    EXPECT_EQ(c->CanWeSendMerchants(30), 0);
    c->m_fMerchants = 3.0f;
    owner->m_bTradeRestrictions = 1;  // the centre's owner refuses everybody
    EXPECT_EQ(c->IsPossibleMerchantDestination(30), 0);
    // Each case undoes its change before the next one, so that a refusal has a single cause.
    owner->m_bTradeRestrictions = 0;
    c->m_nCoastalCities = 0;  // another continent without ports
    EXPECT_EQ(c->IsPossibleMerchantDestination(30), 0);
    c->m_nCoastalCities = 1;
    // Five levels without the monopoly technology: no further merchant.
    Level(5, 5.0f);
    c->m_pTechnology->trade.level = 2;
    EXPECT_EQ(c->IsPossibleMerchantDestination(30), 0);
    c->m_pTechnology->trade.level = 3;
    EXPECT_EQ(c->IsPossibleMerchantDestination(30), 1);
    Level(5, 6.0f);
    // Six levels are the most one country can hold here. With no rival in the centre there is
    // nothing left to win.
    EXPECT_EQ(c->IsPossibleMerchantDestination(30), 0);  // full, nobody to compete with
    Own(30, nullptr);
    EXPECT_EQ(c->IsPossibleMerchantDestination(30), 0);
    EXPECT_EQ(c->IsPossibleMerchantDestination(0), 0);
}

TEST_F(Merchants, TheJourneyOnTheHost)
{
    CGXCountry* c = Trader();
    CGXMerchantEvent sent(_CGXEVT_SEND_MERCHANT_, c->GetID());
    sent.GetData()->province = 30;
    // The fraction is dropped before paying: 12 leave the treasury, 1000 - 12 = 988, and the same
    // 12 are booked in the ledger.
    sent.GetData()->cost = 12.7f;
    sent.GetData()->arrival = CDate(0, 1, 1500);
    sent.GetData()->success = 1;
    sent.GetData()->count = 1;
    sent.GetData()->country = 5;
    EXPECT_EQ(c->Update(&sent), 3);
    ASSERT_NE(centre->merchants[5], nullptr);
    // Sending already creates the record, at level 0, with the merchant listed as on the way. The
    // level rises on arrival.
    EXPECT_FLOAT_EQ(LevelOf(5), 0.0f);
    ASSERT_EQ(centre->merchants[5]->enRoute.GetSize(), 1);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 988.0f);
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[8], 12.0f);
    int arrivals = 0;
    for (const Scheduled& s : TakeScheduled())
        arrivals += s.type == static_cast<uint32_t>(_CGXEVT_REQ_MERCHANT_SUCCESS_);
    // One request for the arrival is scheduled. The test does not wait for it but sends the same
    // kind of event itself below.
    EXPECT_EQ(arrivals, 1);

    // The arrival: no rivals, the merchant is placed.
    CGXMerchantEvent arrive(_CGXEVT_REQ_MERCHANT_SUCCESS_, c->GetID());
    arrive.GetData()->province = 30;
    arrive.GetData()->success = 1;
    arrive.GetData()->count = 1;
    EXPECT_EQ(c->Update(&arrive), 3);
    EXPECT_FLOAT_EQ(LevelOf(5), 1.0f);
    // The arrival must take the merchant off the list, or it would still count as travelling after
    // being placed.
    EXPECT_EQ(centre->merchants[5]->enRoute.GetSize(), 0);
    EXPECT_EQ(centre->totalLevel, 1);
    // One placed merchant lowers the stagnation by 0.005.
    EXPECT_NEAR(centre->stagnation, 0.995f, 1e-6);
    EXPECT_EQ(ai.n[24], 1);
    // The owner of the centre learns of our capital.
    EXPECT_NE(P(10).discoveredBy[6], 0);

    // At five levels without the monopoly technology the host clears the
    // flag: the merchant fails.
    gCountryControl[5] = 1;
    Level(5, 5.0f);
    c->m_pTechnology->trade.level = 2;
    EXPECT_EQ(c->Update(&arrive), 3);
    EXPECT_FLOAT_EQ(LevelOf(5), 5.0f);
    EXPECT_EQ(Shown(21), 1);
}

TEST_F(Merchants, PlacementFailureGodModeAndAFullRecord)
{
    CGXCountry* c = Trader();
    gCountryControl[5] = 1;
    Arrive(c, 0);
    // A failed arrival creates no record for a country that had none.
    EXPECT_EQ(LevelOf(5), -1.0f);
    EXPECT_EQ(Shown(21), 1);
    Arrive(c, 1);
    EXPECT_FLOAT_EQ(LevelOf(5), 1.0f);
    EXPECT_EQ(Shown(20), 1);
    c->m_bGodMode = 1;  // two merchants per arrival
    Arrive(c, 1);
    // 1 + 2 = 3 from a single arrival.
    EXPECT_FLOAT_EQ(LevelOf(5), 3.0f);
    c->m_bGodMode = 0;
    Level(5, 5.0f);
    Arrive(c, 1);
    EXPECT_FLOAT_EQ(LevelOf(5), 6.0f);
    // The step from 5 to 6 makes the monopoly, which has a message of its own.
    EXPECT_EQ(Shown(35), 1);  // our monopoly
    // A monopoly takes no further merchant of its holder.
    Arrive(c, 1);
    EXPECT_FLOAT_EQ(LevelOf(5), 6.0f);
    EXPECT_EQ(Shown(21), 2);
    // The follow-up of a lost competition runs once, its flag cleared.
    Arrive(c, 0, 255);
    // The follow-up is reported as a failure like the others, which makes three in this test.
    EXPECT_EQ(Shown(21), 3);
}

TEST_F(Merchants, SeededRivalScoringLowestSlotWinsTies)
{
    CGXCountry* c = Trader();
    for (int id : {0, 7, 9})
        Nation(id);
    // With trade agreements every score is 0: the lowest slot wins, and
    // slot 0 is no rival.
    for (int id : {7, 9}) {
        Level(id, 2.0f);
        c->m_pDiplomacy->GetRelation(id).trade = 1;
    }
    GameSrand(77);
    // A second generator with the same seed shows how many numbers were drawn: after two steps,
    // one each for countries 7 and 9, both states must match.
    CRandomGenerator expected(77);
    EXPECT_EQ(c->ChooseTradeRival(*centre), 7);
    expected.Next();
    expected.Next();
    EXPECT_EQ(GameRandom().GetState(), expected.GetState());  // one draw per scored country
    Level(0, 1.0f);
    c->m_pDiplomacy->GetRelation(0).trade = 1;
    // Slot 0 ties with the others and wins as the lowest. The result 0 also stands for no rival,
    // so a caller cannot tell the two apart.
    EXPECT_EQ(c->ChooseTradeRival(*centre), 0);
    delete centre->merchants[0];
    // The pointer must be cleared after the delete, because a record that is not null is taken as
    // present.
    centre->merchants[0] = nullptr;

    // At war with 9, refused by it: 9 outscores 7 whatever the draw.
    for (int id : {7, 9})
        c->m_pDiplomacy->GetRelation(id).trade = 0;
    c->m_pDiplomacy->GetRelation(9).atWar = 1;
    // This refusal is read from the rival's side, its relation to us, and not from ours to it.
    CGXCountry::AtSlot(9)->m_pDiplomacy->GetRelation(5).refuseTrade = 1;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        GameSrand(seed);
        EXPECT_EQ(c->ChooseTradeRival(*centre), 9) << seed;
    }
    // A full centre: the highest slot holding six levels, no draw.
    Level(7, 6.0f);
    Level(9, 6.0f);
    Level(5, 6.0f);
    Level(8, 2.0f);
    // Levels of 6 + 6 + 6 + 2 make 20, a full centre. The choice then follows from the levels
    // alone, so the state of the generator must not move.
    const uint32_t before = GameRandom().GetState();
    EXPECT_EQ(c->ChooseTradeRival(*centre), 9);
    EXPECT_EQ(GameRandom().GetState(), before);
}

TEST_F(Merchants, ContestWonAndLost)
{
    CGXCountry* c = Trader();
    CGXCountry* rival = Nation(9);
    Level(9, 6.0f);
    Level(7, 6.0f);
    Nation(7);
    Level(5, 5.0f);
    Level(8, 3.0f);
    Nation(8);
    // The contest needs a full centre: 6 + 6 + 5 + 3 = 20.
    ASSERT_EQ(centre->totalLevel, 20);
    c->m_pDiplomacy->GetRelation(7).trade = 1;  // 9 is the rival

    // A hopeless contest: the follow-up is posted and nothing is lost.
    c->m_fBadBoy = 10000.0f;
    Arrive(c, 1);
    EXPECT_FLOAT_EQ(LevelOf(9), 6.0f);
    bool followUp = false;
    for (const Scheduled& s : TakeScheduled())
        followUp |= s.type == static_cast<uint32_t>(_CGXEVT_EXEC_MERCHANT_SUCCESS_);
    EXPECT_TRUE(followUp);

    // A certain win (60 + 6 stability + 9 administration + 10 of the
    // sliders + 15 for refusing the rival's trade = 100): the rival loses
    // a level and likes us less; our own merchant is not placed this pass.
    c->m_fBadBoy = 0.0f;
    // The points are differences between the two countries: stability 3 - (-3) = 6, administration
    // 10 - 1 = 9, sliders 10 - 0 = 10.
    c->SetStability(3);
    rival->SetStability(-3);
    c->hasMonarch = rival->hasMonarch = 1;
    c->m_nADM = 10;
    rival->m_nADM = 1;
    c->m_pPolicy->slider[3] = 0;
    rival->m_pPolicy->slider[3] = 10;
    c->m_pDiplomacy->GetRelation(9).refuseTrade = 1;
    // Trade efficiency enters the sum too. Unless its difference is 0 in whole points, the total
    // is not exactly 100 and the outcome would depend on the draw.
    ASSERT_EQ(static_cast<int>(c->GetTradeEfficiency() - rival->GetTradeEfficiency()), 0);
    Arrive(c, 1);
    EXPECT_FLOAT_EQ(LevelOf(9), 5.0f);
    EXPECT_FLOAT_EQ(LevelOf(5), 5.0f);
    EXPECT_FLOAT_EQ(rival->m_pDiplomacy->GetRelation(5).GetValue(), -5.0f);
    // 20 - 1 = 19: the win frees one level, and a later arrival can take it.
    EXPECT_EQ(centre->totalLevel, 19);

    // A client draws nothing and decides nothing.
    BecomeClient();
    // Puts the centre back to 20 levels, so the same contest would be due on a host. The unchanged
    // state and level then come from the role of client.
    Level(9, 6.0f);
    const uint32_t before = GameRandom().GetState();
    Arrive(c, 1);
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_FLOAT_EQ(LevelOf(9), 6.0f);
}

TEST_F(Merchants, ALostLevelAndALostRecord)
{
    CGXCountry* c = Trader();
    CGXCountry* winner = Nation(7);
    gCountryControl[5] = 1;
    Level(5, 2.0f);
    // The event goes to the country that loses the level and names the winner as competitor.
    CGXCompetitionEvent lose(_CGXEVT_LOSE_TRADELEVEL_, c->GetID());
    lose.GetData()->province = 30;
    lose.GetData()->country = 5;
    lose.GetData()->competitor = 7;
    EXPECT_EQ(c->Update(&lose), 3);
    EXPECT_FLOAT_EQ(LevelOf(5), 1.0f);
    EXPECT_EQ(Shown(22), 1);
    EXPECT_EQ(c->Update(&lose), 3);
    // At level 0 the record itself is removed. The relations suffer at this point and not at the
    // first lost level, by 10 in both directions.
    EXPECT_EQ(centre->merchants[5], nullptr);
    EXPECT_FLOAT_EQ(c->m_pDiplomacy->GetRelation(7).GetValue(), -10.0f);
    EXPECT_FLOAT_EQ(winner->m_pDiplomacy->GetRelation(5).GetValue(), -10.0f);
    // Two lost levels at 0.005 each.
    EXPECT_NEAR(centre->stagnation, 0.99f, 1e-6);
    EXPECT_EQ(centre->totalLevel, 0);
    // Without a record only the centre's stagnation moves.
    EXPECT_EQ(c->Update(&lose), 3);
    EXPECT_FLOAT_EQ(c->m_pDiplomacy->GetRelation(7).GetValue(), -10.0f);
}

TEST_F(Merchants, NewAndRemovedCentresAndTradeRestrictions)
{
    CGXCountry* c = Trader();
    // The test needs a province without a centre, so the one made by Trader is taken out, and the
    // helpers that use it are not called here.
    P(30).cot = nullptr;
    centre = nullptr;
    CGXCOTCalcProcess process;
    CGXCOTCalcProcess* saved = CGXGame::_pCOTCalcProcess;
    // The global pointer refers to a local object from here on. It must be set back before the
    // test ends, or it would point to an object that is gone.
    CGXGame::_pCOTCalcProcess = &process;
    const float treasury = owner->m_fTreasury;
    // Sent to country 5, yet the free merchant goes to country 6, the owner of the province.
    CGXCOTEvent create(_CGXEVT_CREATE_COT_, c->GetID());
    create.GetData()->province = 30;
    EXPECT_EQ(c->Update(&create), 3);
    ASSERT_EQ(process.count, 1);
    ASSERT_NE(P(30).cot, nullptr);
    // The owner's free merchant is on its way, and free.
    ASSERT_NE(P(30).cot->merchants[6], nullptr);
    EXPECT_EQ(P(30).cot->merchants[6]->enRoute.GetSize(), 1);
    EXPECT_FLOAT_EQ(owner->m_fTreasury, treasury);
    CGXCOTEvent remove(_CGXEVT_REMOVE_COT_, c->GetID());
    remove.GetData()->province = 30;
    EXPECT_EQ(c->Update(&remove), 3);
    EXPECT_EQ(process.count, 0);
    EXPECT_EQ(P(30).cot, nullptr);
    CGXGame::_pCOTCalcProcess = saved;
    // The free merchant's arrival is still scheduled although its centre is gone, so the queue is
    // emptied.
    gEventScheduler.Erase();

    // The same event switches the restrictions on and then off again. They apply to other
    // countries and not to the one that sets them.
    CGXGenericEvent restrict(_CGXEVT_TRADE_RESTRICTIONS_, c->GetID());
    EXPECT_EQ(c->Update(&restrict), 3);
    EXPECT_TRUE(c->IsRefusingTradeWith(6));
    EXPECT_FALSE(c->IsRefusingTradeWith(5));
    EXPECT_TRUE(owner->IsRefusedTradeBy(5));
    EXPECT_EQ(c->Update(&restrict), 3);
    EXPECT_FALSE(c->IsRefusingTradeWith(6));
    EXPECT_FALSE(owner->IsRefusedTradeBy(5));
}

TEST_F(Merchants, TheHostForwardsWithItsOwnPriceAndTheGateRow)
{
    CGXCountry* c = Trader();
    // Taken before the request is sent, as the expected price must come from the same state the
    // host sees.
    const float price = c->GetMerchantCost(30);
    auto request = std::make_unique<CGXMerchantEvent>(_CGXEVT_SEND_MERCHANT_, INVESTMENT_SERVER);
    request->GetData()->province = 30;
    // If the host took this cost over, the treasury would rise by 500. It falls by the computed
    // price instead.
    request->GetData()->cost = -500.0f;
    request->GetData()->arrival = CDate(0, 1, 1500);
    request->GetData()->success = 1;
    request->GetData()->count = 1;
    request->GetData()->country = 5;
    EXPECT_EQ(CGXInvestmentServer().Update(request.get()), 0);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 1000.0f - price);
    ASSERT_NE(centre->merchants[5], nullptr);
    EXPECT_EQ(centre->merchants[5]->enRoute.GetSize(), 1);
    gEventScheduler.Erase();

    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    // Player 1 plays country 5 and player 2 country 6. The gate compares this with the country
    // named in the request, so the same request passes for one and is refused for the other.
    CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? 5 : player == 2 ? 6 : 0; });
    EXPECT_TRUE(CGXSenderGate::Check(request.get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(request.get(), 2));
    request->GetData()->count = 2;  // one merchant at a time
    EXPECT_FALSE(CGXSenderGate::Check(request.get(), 1));
    request->GetData()->count = 1;
    // The flag is 0 or 1 in a valid request; 3 is refused. Each field is put right again before
    // the next one is changed.
    request->GetData()->success = 3;
    EXPECT_FALSE(CGXSenderGate::Check(request.get(), 1));
    request->GetData()->success = 1;
    request->GetData()->province = 2020;
    EXPECT_FALSE(CGXSenderGate::Check(request.get(), 1));
    // Straight to the country would pass the host's price by.
    CGXMerchantEvent direct(_CGXEVT_SEND_MERCHANT_, c->GetID());
    direct.GetData()->province = 30;
    direct.GetData()->count = 1;
    direct.GetData()->country = 5;
    // Refused even for the player who owns the country: the request has to go through the
    // investment server, which sets the price.
    EXPECT_FALSE(CGXSenderGate::Check(&direct, 1));
    CGXSenderGate::Reset();
    // The check is global and would otherwise still judge the events of later tests.
    RoutingHooks::SetSenderCheck(nullptr);
}

}  // namespace
}  // namespace worldtest
