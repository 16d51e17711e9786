// Won and lost battles and sieges (war score, victory points, maps seized),
// losses booked by kind, and a change of the state religion.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "../military/UnitMaker.h"
#include "../world/rulers/RulersFixture.h"
#include "LeaveRequestLog.h"
#include "RevoltCheckLog.h"
#include "foundation/Random.h"
#include "military/InvestmentServer.h"
#include "nations/ExpansionServer.h"
#include "nations/SenderGate.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "world/City.h"
#include "world/Province.h"
#include "world/LeaderServer.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Runs battle, siege, loss and rebel rules against three countries in slots 5, 6 and 7. A test
// builds an event on the heap, passes it to a country through Send, and then reads what the
// country wrote: the war score, the BVP_BATTLE points, the unit strengths or the event queue.
// Countries, wars, settings and the scheduler are global, so each helper works on the same state
// and the order of calls within a test matters. ReligionChange builds on this fixture and adds two
// logs.
class Battles : public RulersFixture {
protected:
    static constexpr int W = 5, L = 6, M = 7;
    static constexpr int kLand = 60, kSea = 61;

    Battles()
    {
        settings->SetWord(CSettings::kWordBaseVp, 1);
        // The fixture gives the two provinces different terrain and nothing else; the map seizure
        // test depends on it, since the same win queues seizures in kSea but none in kLand.
        Prov(kLand)->terrain = 1;
        Prov(kSea)->terrain = 6;
        Country(W);
        Country(L);
        Country(M);
    }

    // Takes ownership of the event: it is freed once Update has returned, so pass a fresh object
    // and do not read it afterwards.
    static int Send(CGXCountry* c, CGXEvent* e)
    {
        std::unique_ptr<CGXEvent> own(e);
        return c->Update(e);
    }

    // Addresses the event to W whatever the losers are, so it has to be sent to W. The loser count
    // is the length of the list, and one slot is written per entry, so the list must fit the
    // record's losers array.
    static CGXBattleWonEvent* Won(int type, int province, bool major, std::initializer_list<int> losers)
    {
        auto* e = new CGXBattleWonEvent(type, CGXCountry::_pCountry[W]->GetID(), static_cast<uint32_t>(losers.size()));
        e->GetData()->province = province;
        e->GetData()->combatValue = major ? 1 : 0;
        int i = 0;
        for (int k : losers)
            e->GetData()->losers[i++] = k;
        return e;
    }

    // The counterpart of Won for the beaten side: it is addressed to L and names no opponents, so
    // the tests send it to L.
    static CGXBattleLostEvent* Lost(int type, int province, bool major)
    {
        auto* e = new CGXBattleLostEvent(type, CGXCountry::_pCountry[L]->GetID());
        e->GetData()->province = province;
        e->GetData()->combatValue = major ? 1 : 0;
        return e;
    }

    CGXLandUnit* Army(CGXCountry* c, uint32_t number, float inf, float cav, float art)
    {
        return MakeArmy(c, kLand, number, inf, cav, art);
    }

    static float Battle(CGXCountry* c) { return c->m_baseVP.values[BVP_BATTLE]; }

    // The events of a type waiting in the queue.
    static int Queued(uint32_t type)
    {
        // The callback captures nothing and can therefore reach just static locals. They keep
        // their values between calls, which is why the count is set back to 0 before each walk of
        // the queue.
        static int n;
        static uint32_t wanted;
        n = 0;
        wanted = type;
        gEventScheduler.ForEach([](CGXEvent* e) { n += e->GetType() == wanted; });
        return n;
    }
};

TEST_F(Battles, AMajorBattleWonScoresEachLoserAtWarAndNoPointsWhenRebelsWereBeaten)
{
    CGXCountry* w = CGXCountry::_pCountry[W];
    Country(CGXCountry::kRebels);
    CGXWar* war = War({W}, {L, M});
    // Starting at 94 puts the cap within reach of one battle: 94 + 3 would be 97, but the score
    // stops at 95.
    war->GetMyScore(W)->score[L] = 94;
    // The rebels stand between the two real enemies, so M's 3 points below also show that the walk
    // goes on after a loser who is in no war with us.
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, kLand, true, {L, CGXCountry::kRebels, M}));
    EXPECT_EQ(war->GetMyScore(W)->score[L], 95) << "97 is cut to 95";
    EXPECT_EQ(war->GetMyScore(W)->score[M], 3);
    EXPECT_EQ(war->lastBattleDate, gpTimer->GetDate());
    EXPECT_FLOAT_EQ(Battle(w), 0.0f) << "the rebels were among the beaten";

    // Without rebels: 4 points for a major battle, 0.5 else; +1 for a
    // minor win; a loser we are not at war with scores nothing.
    Country(9);
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, kLand, false, {M, 9}));
    // The minor win adds 1 to the 3 from the major battle. Country 9 exists but is in no war with
    // W, and its presence does not stop the victory points as the rebels did.
    EXPECT_EQ(war->GetMyScore(W)->score[M], 4);
    EXPECT_FLOAT_EQ(Battle(w), 0.5f);
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, kLand, true, {M}));
    // Victory points add up over battles: 0.5 from the minor win and 4 from this major one.
    EXPECT_FLOAT_EQ(Battle(w), 4.5f);
}

TEST_F(Battles, LoserSlotsAreBoundedAndChecked)
{
    CGXCountry* w = CGXCountry::_pCountry[W];
    CGXWar* war = War({W}, {L});
    // Slots outside the table and empty slots are passed over; a count
    // larger than the record's room is cut to it.
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, kLand, true, {-4, 100000, 12, L}));
    // L comes last, after a negative slot, one far beyond the table and slot 12, where this test
    // made no country. Its 3 points show that bad entries are skipped one by one and do not end
    // the walk.
    EXPECT_EQ(war->GetMyScore(W)->score[L], 3);
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, kLand, true, {L}));
    EXPECT_EQ(war->GetMyScore(W)->score[L], 6);
    // A province outside the map changes nothing.
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, 5000, true, {L}));
    EXPECT_EQ(war->GetMyScore(W)->score[L], 6);
}

TEST_F(Battles, OnlyTheHostRollsForTheMapsAndOnlyAtSea)
{
    CGXCountry* w = CGXCountry::_pCountry[W];
    // Nothing in this test empties the queue, so this count is cumulative; the client part at the
    // end compares it with the earlier figure instead of with 0.
    auto seized = [] { return Queued(_CGXEVT_STEAL_EXPLORATION_); };
    // With a fixed seed the draws repeat on each run, so the bounds on the number of seizures
    // cannot fail by chance.
    GameRandom().Seed(7);
    int rolls = 0;
    for (int i = 0; i < 200; ++i) {
        // A changed generator state is the sign that a draw was made. This also catches draws
        // whose result had no visible effect, as in the land battles here.
        const uint32_t before = GameRandom().GetState();
        Send(w, Won(_CGXEVT_PROVBATTLEWON_, kLand, false, {L}));
        rolls += GameRandom().GetState() != before;
    }
    EXPECT_EQ(rolls, 200) << "one draw for each existing loser";
    EXPECT_EQ(seized(), 0) << "a land battle never seizes maps";
    for (int i = 0; i < 200; ++i)
        Send(w, Won(_CGXEVT_PROVBATTLEWON_, kSea, false, {L, CGXCountry::kRebels /* empty slot */}));
    const int atSea = seized();
    // The bounds are deliberately loose: of 200 sea battles more than 5% and fewer than 30% must
    // seize maps, so a small change in the draw order does not break the test.
    EXPECT_GT(atSea, 10);
    EXPECT_LT(atSea, 60);

    // The switch to client comes last because the counts above need the host, which does the
    // rolling.
    BeClient();
    const uint32_t before = GameRandom().GetState();
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, kSea, true, {L}));
    EXPECT_EQ(GameRandom().GetState(), before) << "a client draws nothing";
    EXPECT_EQ(seized(), atSea);
}

TEST_F(Battles, SiegesScoreByTheCityAndCostByTheFortress)
{
    CGXCountry* w = CGXCountry::_pCountry[W];
    CGXCountry* l = CGXCountry::_pCountry[L];
    // The sides are the other way round than in the battle tests; W's score against L must be
    // found on either side of a war.
    CGXWar* war = War({L}, {W});
    auto* city = new CGXCity;
    city->cityLevel = 3;
    Prov(kLand)->city = city;
    Send(w, Won(_CGXEVT_PROVSIEGEWON_, kLand, true, {L}));
    EXPECT_FLOAT_EQ(Battle(w), 4.0f);
    // A major siege is worth 2 and a minor one 1, so the score goes from 2 to 3 below. That is
    // less than the 3 and 1 of battles.
    EXPECT_EQ(war->GetMyScore(W)->score[L], 2);
    Send(w, Won(_CGXEVT_PROVSIEGEWON_, kLand, false, {L}));
    EXPECT_EQ(war->GetMyScore(W)->score[L], 3);
    // The test owns this city. The province lets go of it before it is deleted, so that reading
    // the fortress level next does not reach freed memory.
    Prov(kLand)->city = nullptr;
    delete city;

    // The level is read from the province instead of written as a number, so the expected cost
    // follows whatever the fixture set up. The siege costs the loser one point more than this
    // level.
    const int fortress = CProvince::GetProvince(kLand)->GetFortressLevel();
    Send(l, Lost(_CGXEVT_PROVSIEGELOST_, kLand, true));
    EXPECT_FLOAT_EQ(Battle(l), -static_cast<float>(fortress + 1));
    Send(l, Lost(_CGXEVT_PROVBATTLELOST_, kLand, true));
    Send(l, Lost(_CGXEVT_PROVBATTLELOST_, kLand, false));
    // The two lost battles, one major and one minor, together take 3.5 more points off the siege's
    // result.
    EXPECT_FLOAT_EQ(Battle(l), -static_cast<float>(fortress + 1) - 3.5f);
}

TEST_F(Battles, LossesAreBookedWholeOnTheTotalsAndInFullOnTheTally)
{
    CGXCountry* c = CGXCountry::_pCountry[W];
    // This loss comes before the total is set, so it counts for the tally alone. After the second
    // one the tally holds 2 x 2.7 = 5.4, while the total has dropped from 10 by the whole part, 2.
    c->InfantryLoss(2.7f, GXLOSSES_COMBAT);
    c->m_anTotalUnits[kTotalInfantry] = 10;
    c->InfantryLoss(2.7f, GXLOSSES_COMBAT);
    EXPECT_EQ(c->m_anTotalUnits[kTotalInfantry], 8);
    EXPECT_FLOAT_EQ(c->m_combatLosses.infantry, 5.4f);
    c->m_anTotalUnits[kTotalInfantry] = 1;
    // A loss larger than the total leaves 0, not -4.
    c->InfantryLoss(5.0f, GXLOSSES_ATTRITION);
    EXPECT_EQ(c->m_anTotalUnits[kTotalInfantry], 0);

    // The three-amount event books the whole drops of each kind.
    CGXLandUnit* u = Army(c, 700, 1000.0f, 500.0f, 10.0f);
    // The totals are set by hand to match the army, because the checks below compare them with the
    // rounded strengths of this one unit.
    c->m_anTotalUnits[kTotalInfantry] = 1000;
    c->m_anTotalUnits[kTotalCavalry] = 500;
    c->m_anTotalUnits[kTotalArtillery] = 10;
    auto* e = new CGXUnitSizeLossesEvent(_CGXEVT_UNITSIZELOSSES_, c->GetID());
    e->GetData()->unit = u->GetID();
    e->GetData()->loss1 = 0.5f;  // 999.5 left: nothing booked on the total
    e->GetData()->loss2 = 1.1f;
    e->GetData()->loss3 = 2.0f;
    e->GetData()->kind = GXLOSSES_COMBAT;
    EXPECT_EQ(Send(c, e), 0);
    EXPECT_FLOAT_EQ(u->GetInfantry(), 999.5f);
    EXPECT_EQ(c->m_anTotalUnits[kTotalInfantry], 1000);
    EXPECT_EQ(c->m_anTotalUnits[kTotalCavalry], 499);  // 498.9 rounds up to 499
    EXPECT_EQ(c->m_anTotalUnits[kTotalArtillery], 8);

    // The one-amount event spreads the loss over the strengths.
    auto* one = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, c->GetID());
    one->GetData()->unit = u->GetID();
    one->GetData()->amount = 300.0f;
    one->GetData()->kind = GXLOSSES_COMBAT;
    EXPECT_EQ(Send(c, one), 0);
    // A gun weighs as much as 100 men here. Before the event the unit is worth 999.5 + 498.9 + 8 x
    // 100 = 2298.4, so 1998.4 must be left.
    EXPECT_NEAR(u->GetInfantry() + u->GetCavalry() + 100.0f * u->GetArtillery(), 999.5f + 498.9f + 800.0f - 300.0f, 0.01f);
    // The sum would also fit if one arm had borne the whole loss, so the infantry is checked on
    // its own.
    EXPECT_LT(u->GetInfantry(), 999.5f);
}

TEST_F(Battles, LossAmountsThatAreNoNumbersOrNegativeCountAsNothing)
{
    CGXCountry* c = CGXCountry::_pCountry[W];
    CGXLandUnit* u = Army(c, 710, 1000.0f, 0.0f, 0.0f);
    CGXLandUnit* foreign = Army(CGXCountry::_pCountry[L], 711, 1000.0f, 0.0f, 0.0f);
    const float bad[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        auto* one = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, c->GetID());
        one->GetData()->unit = u->GetID();
        one->GetData()->amount = v;
        Send(c, one);
        auto* three = new CGXUnitSizeLossesEvent(_CGXEVT_UNITSIZELOSSES_, c->GetID());
        three->GetData()->unit = u->GetID();
        // A good amount sits beside the bad one, which shows that amounts are judged singly: the
        // infantry loses 1 although the artillery amount is refused.
        three->GetData()->loss1 = 1.0f;
        three->GetData()->loss3 = v;
        Send(c, three);
    }
    auto* kind = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, c->GetID());
    kind->GetData()->unit = u->GetID();
    kind->GetData()->amount = 10.0f;
    // The amount is fine here and the kind is not, and the unit must still lose nothing.
    kind->GetData()->kind = 9;
    Send(c, kind);
    // Another country's unit is not ours to hurt.
    auto* other = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, c->GetID());
    // The event goes to W but names a unit of L, so W has to compare the unit's country with
    // itself before taking the loss.
    other->GetData()->unit = foreign->GetID();
    other->GetData()->amount = 10.0f;
    Send(c, other);
    // Only the good first amounts of the three-amount events were taken.
    EXPECT_FLOAT_EQ(u->GetInfantry(), 1000.0f - 3.0f);
    EXPECT_FLOAT_EQ(u->GetArtillery(), 0.0f);
    EXPECT_FLOAT_EQ(foreign->GetInfantry(), 1000.0f);
}

TEST_F(Battles, TheRebelsArmsAreThoseOfThePlayerWhoHoldsTheProvince)
{
    CGXCountry* rebels = Country(CGXCountry::kRebels);
    CGXCountry* owner = CGXCountry::_pCountry[L];
    CProvince* p = Prov(kLand);
    p->owner = nullptr;
    EXPECT_EQ(rebels->GetRebelCountry(*p), rebels);
    p->owner = owner;
    p->controller = owner;
    EXPECT_EQ(rebels->GetRebelCountry(*p), rebels) << "the computer plays the controller";
    gCountryControl[L] = kControlLocalHuman;
    EXPECT_EQ(rebels->GetRebelCountry(*p), owner);
    // The owner's control decides: with the rebels holding the province the human owner's arms
    // still count.
    p->controller = rebels;
    EXPECT_EQ(rebels->GetRebelCountry(*p), owner);
    // W is human now and L is not. The answer falls back to the rebels, so a human elsewhere makes
    // no difference.
    gCountryControl[W] = kControlRemoteHuman;
    gCountryControl[L] = kControlComputer;
    EXPECT_EQ(rebels->GetRebelCountry(*p), rebels);
    // Setting the owner on the province does not fill the country's own list, so it is appended
    // here. The province counts as a revolt because its controller is the rebel country.
    owner->m_ownedProvinces.Append(kLand);
    EXPECT_EQ(owner->GetNumOfRevolts(), 1);
    // Control kinds are global and the province holds bare pointers to countries, so both are put
    // back before the countries go.
    p->owner = p->controller = nullptr;
    gCountryControl[W] = kControlComputer;
}

// While a walk holds the war list (the monthly white peace), a war ended
// during it stays in the list marked and is already freed: a battle won
// then scores the live war behind it.
TEST_F(Battles, AWarEndedDuringAWalkOfTheWarsIsPassedOver)
{
    CGXCountry* w = CGXCountry::_pCountry[W];
    // Both wars have the same sides, and the ended one was made first, so a search that stopped at
    // the first match would pick the wrong one.
    CGXWar* ended = War({W}, {L});
    CGXWar* live = War({W}, {L});
    gGlobal.m_WarList.Lock();
    // The deletion has to happen between Lock and Unlock; otherwise no marked entry would be left
    // in the list to pass over. From here on the test must not read the ended war.
    gGlobal.m_WarList.Delete(ended);
    Send(w, Won(_CGXEVT_PROVBATTLEWON_, kLand, true, {L}));
    gGlobal.m_WarList.Unlock();
    EXPECT_EQ(live->GetMyScore(W)->score[L], 3);
    EXPECT_EQ(live->lastBattleDate, gpTimer->GetDate());
}

// ------------------------------------------------------ the state religion

class ReligionChange : public Battles {
protected:
    // The country appears twice, as the receiver's ID and as the slot in the payload, and both
    // must mean the same one.
    CGXChangeReligionEvent* Change(CGXCountry* c, int religion, bool free = false)
    {
        auto* e = new CGXChangeReligionEvent(_CGXEVT_EXEC_CHANGE_RELIGION_, c->GetID());
        e->GetData()->country = c->GetCountryID();
        e->GetData()->religion = religion;
        e->GetData()->flag = free ? 1 : 0;
        return e;
    }

    // GoogleTest builds a new fixture object for each test, so both logs start empty and the
    // counts below are those of one test.
    nationstest::RevoltCheckLog revoltChecks;
    nationstest::LeaveRequestLog leaves;
};

TEST_F(ReligionChange, AReformationCostsStabilityReputationRelationsAndAlliances)
{
    CGXCountry* c = CGXCountry::_pCountry[W];
    CGXCountry* same = CGXCountry::_pCountry[L];  // catholic like us
    CGXCountry* newFaith = CGXCountry::_pCountry[M];
    // M already has the faith that W will take, and L keeps the old one, so one change shows both
    // the gain and the loss in relations.
    newFaith->m_religion.religion = GXRELIGION_PROTESTANT;
    c->m_religion.religion = GXRELIGION_CATHOLIC;
    c->SetStability(3);
    c->m_ownedProvinces.Append(kLand);
    c->m_ownedProvinces.Append(kSea);
    // Two agreements link the same pair and differ in kind alone, so the kind must be what decides
    // which is left.
    CGXAlliance* withCatholic = Alliance(CGXAlliance::kMilitary, {W, L});
    CGXAlliance* vassal = Alliance(CGXAlliance::kVassal, {W, L});
    // The starting values are noted rather than assumed; the checks then add the change and keep
    // it within -200 and 200.
    const float relSame = Rel(W, L).value;
    const float relNew = Rel(W, M).value;
    const float treasury = c->m_fTreasury;
    Send(c, Change(c, GXRELIGION_PROTESTANT));
    EXPECT_EQ(c->GetReligion(), GXRELIGION_PROTESTANT);
    // The reformation costs 5 steps of stability, from 3 to -2.
    EXPECT_EQ(c->GetStability(), -2);
    EXPECT_FLOAT_EQ(c->m_fBadBoy, 1.0f);
    EXPECT_FLOAT_EQ(Rel(W, L).value, std::max(-200.0f, relSame - 100.0f));
    EXPECT_FLOAT_EQ(Rel(W, M).value, std::min(200.0f, relNew + 50.0f));
    // This has to stop the test on failure, since the first log entry is read by index below.
    ASSERT_EQ(leaves.All().size(), 1u);
    EXPECT_EQ(leaves.Of(W), std::vector<CGXID>{withCatholic->GetID()}) << "a vassalisation is kept";
    EXPECT_EQ(leaves.All()[0].flag, 0) << "no dishonour";
    EXPECT_EQ(leaves.All()[0].receiver, DIPLOMACY_SERVER);
    (void)vassal;
    // Treasury and income are taken together, so the check holds whichever of them the gift is
    // booked on.
    EXPECT_GT(c->m_fTreasury + c->m_fIncome, treasury) << "the first reformation's gift of 25 a province";
    CDate wait = gpTimer->GetDate();
    wait.AddYears(10);
    EXPECT_EQ(c->m_pTechnology->stability.nextBoost, wait);
    EXPECT_EQ(c->m_dateReligionChanged, gpTimer->GetDate());
    EXPECT_EQ(revoltChecks.Count(W), 1);
}

// An alliance ended during a walk of the alliance list further out stays
// in it marked and already freed: the reformation leaves only the live one.
TEST_F(ReligionChange, AnAllianceEndedDuringAWalkOfTheListIsPassedOver)
{
    CGXCountry* c = CGXCountry::_pCountry[W];
    c->m_religion.religion = GXRELIGION_CATHOLIC;
    CGXAlliance* ended = Alliance(CGXAlliance::kMilitary, {W, L});
    CGXAlliance* live = Alliance(CGXAlliance::kMilitary, {W, L});
    gGlobal.m_AllianceList.Lock();
    gGlobal.m_AllianceList.Delete(ended);
    Send(c, Change(c, GXRELIGION_PROTESTANT));
    gGlobal.m_AllianceList.Unlock();
    // Comparing the whole list matters: a leave request for the ended alliance would show up as a
    // second entry.
    EXPECT_EQ(leaves.Of(W), std::vector<CGXID>{live->GetID()});
}

TEST_F(ReligionChange, CounterReformIsNoBreakAndRepeatsChangeNothing)
{
    CGXCountry* c = CGXCountry::_pCountry[W];
    c->m_religion.religion = GXRELIGION_CATHOLIC;
    c->SetStability(1);
    Alliance(CGXAlliance::kMilitary, {W, L});
    // The step from Catholic to Counter-Reform leaves stability, reputation and the alliance as
    // they were; the step back below does bring a revolt check.
    Send(c, Change(c, GXRELIGION_COUNTERREFORM));
    EXPECT_EQ(c->GetReligion(), GXRELIGION_COUNTERREFORM);
    EXPECT_EQ(c->GetStability(), 1);
    EXPECT_FLOAT_EQ(c->m_fBadBoy, 0.0f);
    EXPECT_TRUE(leaves.All().empty());
    EXPECT_EQ(revoltChecks.Count(W), 0) << "no revolt check for the counter-reform";
    Send(c, Change(c, GXRELIGION_CATHOLIC));
    EXPECT_EQ(c->GetReligion(), GXRELIGION_CATHOLIC);
    EXPECT_EQ(revoltChecks.Count(W), 1);
    // The same religion, or none that exists: nothing.
    const CDate changed = c->m_dateReligionChanged;
    // The clock is moved so that a change wrongly carried out would leave a different date.
    // Without it the old and the new date would be equal and the check would prove nothing.
    gpTimer->SetDate(CDate(0, 0, 1510));
    Send(c, Change(c, GXRELIGION_CATHOLIC));
    Send(c, Change(c, 44));
    EXPECT_EQ(c->m_dateReligionChanged, changed);
    // The free flag of the host's own events spares the stability.
    c->m_religion.religion = GXRELIGION_PROTESTANT;
    // The faith was written directly into the field, so no event has touched stability since it
    // was set to 1. The change itself still takes place.
    Send(c, Change(c, GXRELIGION_CATHOLIC, true));
    EXPECT_EQ(c->GetStability(), 1);
}

TEST_F(ReligionChange, TheHostForwardsOnlyAnAllowedChangeAndClientsNeverSpareStability)
{
    CGXCountry* c = CGXCountry::_pCountry[W];
    c->m_religion.religion = GXRELIGION_ORTHODOX;  // no change outside fantasy mode
    auto request = [&](int religion, bool free) {
        auto* e = new CGXChangeReligionEvent(_CGXEVT_REQ_CHANGE_RELIGION_, INVESTMENT_SERVER);
        e->GetData()->country = W;
        e->GetData()->religion = religion;
        e->GetData()->flag = free ? 1 : 0;
        std::unique_ptr<CGXEvent> own(e);
        return CGXInvestmentServer().Update(e);
    };
    DeliveredList().clear();
    // The server answers 0 both here and for the allowed request below, so the country's religion
    // is what tells a refusal from a change.
    EXPECT_EQ(request(GXRELIGION_CATHOLIC, false), 0);
    EXPECT_EQ(c->GetReligion(), GXRELIGION_ORTHODOX);
    SetFlag(1, true);
    c->m_religion.religion = GXRELIGION_CATHOLIC;
    EXPECT_EQ(request(GXRELIGION_PROTESTANT, false), 0);
    EXPECT_EQ(c->GetReligion(), GXRELIGION_PROTESTANT);

    const GXGateRow* row = CGXSenderGate::FindRow(_CGXEVT_REQ_CHANGE_RELIGION_);
    // The rows may already be there from an earlier test. Looking first keeps the test independent
    // of the order in which tests run.
    if (!row) {
        ExpansionServer::RegisterGateRows();
        row = CGXSenderGate::FindRow(_CGXEVT_REQ_CHANGE_RELIGION_);
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->actor, GXActor::PayloadSlot);
    // The row must demand zero at offset 8, taken here as the place of the free flag. The checks
    // may stand in any order, so all of them are searched.
    bool flagMustBeZero = false;
    for (const GXValueCheck& k : row->checks)
        flagMustBeZero |= k.offset == 8 && k.kind == GXValueKind::Zero;
    EXPECT_TRUE(flagMustBeZero);
}

}  // namespace
}  // namespace worldtest
