// The king's life: the delay between its ticks, its mode and the weights
// behind it, what its start builds and in which order, the tick's
// reconsidering of the mode, and what it forgets when a sub-agent ends.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "AIFixture.h"
#include "ai/Ambassador.h"
#include "ai/Ministers.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "session/EventClasses.h"
#include "session/Timer.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace aitest {
namespace {

// The tests check a king from two starting points. Delays, weights and the choice of mode are
// asked of a bare country whose king was not started; most tests of ticks, war and peace, and
// ended sub-agents use a started recording king from the fixture. Both kinds meet in global state:
// the timer's date, the country table and the event scheduler. So a loop that makes a country per
// case empties the table slot before deleting it, and several tests clear or run the queued events
// before they go on or end.
constexpr int A = 10, B = 11;

// A plan of a chosen type and priority.
class TypedPlan : public CAIPlan {
public:
    // The priority is written before Typed creates, adds and starts the plan, so the king meets it
    // with its final type and priority.
    TypedPlan(CAIKing& king, CAIPlanType type, float priority) : CAIPlan(king), type(type) { m_fPriority = priority; }
    CAIPlanType GetPlanType() const override { return type; }
    CAIPlanType type;
};

class King : public AIFixture {
protected:
    // Mode dates, war dates and tick delays are all compared with this day. It lies after 1480, so
    // free land counts in the colonise weight unless a test moves the date back.
    King() { gpTimer->SetDate(CDate(0, 0, 1500)); }

    // A computer country with a king that has not started.
    CGXAI* Unstarted(int slot)
    {
        auto* c = new CGXAI(slot);
        // The table keeps this pointer after the call. A test that deletes the country itself must
        // set the slot to null first.
        CGXCountry::_pCountry[slot] = c;
        return c;
    }
    static CAIKing::ModeWeights Weights(CGXAI* c) { return c->GetKing()->WeighModes(); }
    // The order matters: the plan is created under the king, joins its sub-agents and only then
    // starts, so that its later end is reported to a king that already lists it.
    TypedPlan& Typed(CAIKing& king, CAIPlanType type, float priority)
    {
        auto* p = new TypedPlan(king, type, priority);
        p->Create(king);
        king.AddAgent(*p);
        p->Start();
        return *p;
    }
    // The ticks waiting for the agent, with their days from today.
    static std::vector<int> TicksFor(const CAIAgent& agent)
    {
        // The lambda below captures nothing, so it reaches the result and the wanted id through
        // these statics. They are set again on every call because the vector is a new local each
        // time.
        static std::vector<int>* out;
        static CGXID id;
        std::vector<int> days;
        out = &days;
        id = agent.GetID();
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_AI_TICK_ && e->GetReceiver() == id)
                out->push_back(e->GetDate().GetDayOrdinal() - gpTimer->GetDate().GetDayOrdinal());
        });
        return days;
    }
};

TEST_F(King, TheDelayOfAMajorPowerAtWarAndOfAMinorAtPeace)
{
    struct Case {
        const char* why;
        bool major, war;
        int low, high;
    };
    // The ranges come from a base of 20 to 39 days cut by whole-number division. A major power
    // halves it (39 / 2 = 19), a war quarters it (39 / 4 = 9), and both together give 20 / 2 / 4 =
    // 2 up to 39 / 2 / 4 = 4.
    const Case cases[] = {
        {"a minor at peace", false, false, 20, 39},
        {"a major at peace", true, false, 10, 19},
        {"a minor at war", false, true, 5, 9},
        {"a major at war: (20 to 39) / 2 / 4, and 2 at least", true, true, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CGXAI* country = Unstarted(A);
        country->m_bMajor = c.major ? 1 : 0;
        country->m_pDiplomacy->m_bAtWar = c.war ? 1 : 0;
        std::set<int> seen;
        // The delay is random, and the test wants both ends of the range exactly. With 20 equally
        // likely values, 400 draws miss a given one about once in a billion runs. The set is
        // sorted, so its first and last elements are the shortest and longest delay seen.
        for (int i = 0; i < 400; ++i)
            seen.insert(country->GetKing()->GetDistributionDelay());
        EXPECT_EQ(*seen.begin(), c.low);
        EXPECT_EQ(*seen.rbegin(), c.high);
        CGXCountry::_pCountry[A] = nullptr;
        delete country;
    }
}

TEST_F(King, TheModeWeights)
{
    struct Case {
        const char* why;
        int war, expansion;
        bool combat;       // the "combat" list names another country
        int warTarget;
        int yearsSinceWar;
        int year;
        int knownFree, explorers;
        // The last three numbers of a row are the expected weights; those before them are the
        // inputs, in the order of the fields above.
        int dominance, colonise, buildup;
    };
    // Neighbouring rows differ in few inputs, so a changed weight points to its cause. A war
    // weight of 40 with a target gives 40 + 100 = 140, whether the target comes from the list or
    // from the king. The same 5 free provinces expect a colonise weight of 1 in 1470 but 6 in
    // 1500.
    const Case cases[] = {
        {"nothing but a recent war: buildup alone", 0, 0, false, 0, 1, 1500, 0, 0, 0, 0, 300},
        {"a war long ago lowers buildup", 0, 0, false, 0, 3, 1500, 0, 0, 0, 0, 100},
        {"war weight and a combat list", 40, 0, true, 0, 1, 1500, 0, 0, 140, 0, 300},
        {"a war target counts like a combat list", 40, 0, false, B, 1, 1500, 0, 0, 140, 0, 300},
        {"free land known: colonise 1", 0, 30, false, 0, 1, 1470, 5, 0, 0, 1, 300},
        {"an explorer alone keeps colonise", 0, 30, false, 0, 1, 1470, 0, 1, 0, 1, 300},
        {"after 1480 the free land counts", 0, 30, false, 0, 1, 1500, 5, 0, 0, 6, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The timer moves to the case's year before anything is weighed, because the last war is
        // dated back from that same year and the 1480 rule depends on it.
        gpTimer->SetDate(CDate(0, 0, c.year));
        CGXAI* country = Unstarted(A);
        country->m_pAIPrefs->war = c.war;
        country->m_pAIPrefs->expansion = c.expansion;
        if (c.combat)
            country->m_pAIPrefs->combat.Append(B);
        // Set in every case, with 0 for no target. No country is made for B here, so the weight
        // must come from the number alone.
        country->GetKing()->SetWarTarget(c.warTarget);
        country->m_dateLastWar = CDate(0, 0, c.year - c.yearsSinceWar);
        country->m_nKnownFreeProvinces = c.knownFree;
        country->m_nExplorers = c.explorers;
        const CAIKing::ModeWeights w = Weights(country);
        EXPECT_EQ(w.dominance, c.dominance);
        EXPECT_EQ(w.colonise, c.colonise);
        EXPECT_EQ(w.buildup, c.buildup);
        CGXCountry::_pCountry[A] = nullptr;
        delete country;
    }
}

TEST_F(King, With300ForBuildupAloneTheModeIsBuildup)
{
    CGXAI* country = Unstarted(A);
    country->m_dateLastWar = CDate(0, 0, 1499);
    // With weights of 0, 0 and 300 no other mode may come up. One call could hit buildup by luck,
    // so the choice is repeated.
    for (int i = 0; i < 20; ++i) {
        country->GetKing()->DetermineMode();
        EXPECT_EQ(country->GetKing()->GetMode(), AI_KING_BUILDUP);
    }
    // Choosing a mode also stamps it with today's date, from which the tick counts the eight years
    // until it may reconsider.
    EXPECT_EQ(country->GetKing()->GetModeDate(), CDate(0, 0, 1500));
}

TEST_F(King, TheOwnIdIsDroppedFromTheCombatListAndAddsNoDominance)
{
    CGXAI* country = Unstarted(A);
    country->m_dateLastWar = CDate(0, 0, 1499);
    country->m_pAIPrefs->combat.Append(A);
    // The id is added twice so that dropping just the first copy would leave the list non-empty
    // and fail the test.
    country->m_pAIPrefs->combat.Append(A);
    const CAIKing::ModeWeights w = Weights(country);
    // Weighing the modes is not a pure query: it edits the country's preference list. The own id
    // must be gone before the list is judged, or it would bring the 100 that a real enemy brings.
    EXPECT_TRUE(country->m_pAIPrefs->combat.IsEmpty());
    EXPECT_EQ(w.dominance, 0);
}

TEST_F(King, RecentNationalismInEuropeShiftsDominanceToBuildup)
{
    CGXAI* country = Unstarted(A);
    country->m_dateLastWar = CDate(0, 0, 1499);
    country->m_pAIPrefs->war = 100;
    // Three owned provinces in Europe, none national: nationalism 5, 25 and
    // 40 years back (k 0, 2 and none).
    const int ids[] = {301, 302, 303};
    const int years[] = {5, 25, 40};
    for (int i = 0; i < 3; ++i) {
        CProvince* p = Prov(ids[i]);
        p->continent = 2;
        p->nationalismDate = CDate(0, 0, 1500 - years[i]);
        country->m_ownedProvinces.Append(ids[i]);
    }
    const CAIKing::ModeWeights w = Weights(country);
    // Two of the three provinces are recent enough to count. Buildup gains 20 in all, while
    // dominance loses 30 for the one 5 years back and 10 for the one 25 years back, ending at 60.
    // The one 40 years back changes neither.
    EXPECT_EQ(w.buildup, 300 + 20);
    EXPECT_EQ(w.dominance, 100 - 30 - 10);
    for (int id : ids)
        Prov(id)->continent = 0;
}

TEST_F(King, TheModeIsReconsideredAfterEightYearsWithAFourPercentChance)
{
    RecordingKing* king = nullptr;
    Computer(A, &king);
    CDate start = gpTimer->GetDate();
    int changed = 0;
    for (int i = 0; i < 2000; ++i) {
        CDate sevenYears = start;
        // A year has 360 days here, so this is 2879 days back, one short of the limit. An
        // unchanged mode date shows that the tick did not reconsider, and no tick of the 2000 may
        // do so.
        sevenYears.AddDays(-(8 * 360 - 1));  // a day short of eight years
        king->SetModeDate(sevenYears);
        king->NotifyTick(0);
        ASSERT_EQ(king->GetModeDate(), sevenYears);
    }
    for (int i = 0; i < 2000; ++i) {
        CDate eightYears = start;
        eightYears.AddYears(-8);
        // The date is set back in every round, since a tick that reconsiders moves it to today and
        // the next tick would then find a fresh mode.
        king->SetModeDate(eightYears);
        king->NotifyTick(0);
        changed += king->GetModeDate() == start;
    }
    // 4 in 100: about 80 of 2000.
    EXPECT_GT(changed, 40);
    // The bounds are wide on purpose: the count spreads by about 9 around 80, so 40 and 130 are
    // each more than four such steps away and a correct king practically never fails.
    EXPECT_LT(changed, 130);
    gEventScheduler.Erase();
}

TEST_F(King, AnUnstartedKingOnlyReschedulesItsTick)
{
    CGXAI* country = Unstarted(A);
    CAIKing& king = *country->GetKing();
    // The king is created but not started, which is the state under test. The tick must still
    // schedule its successor, or the king would have no tick left once it is started.
    king.Create();
    king.SetWarTarget(B);  // no country in B: a started king would drop it
    king.NotifyTick(0);
    EXPECT_EQ(king.GetWarTarget(), B);
    EXPECT_EQ(TicksFor(king).size(), 1u);
}

TEST_F(King, StartBuildsTheTreeInOrder)
{
    CGXAI* country = Unstarted(A);
    country->m_fTreasury = 250.0f;
    country->m_fMerchants = 2.0f;
    country->m_fDiplomats = 3.0f;
    country->m_fColonists = 1.0f;
    country->m_fManpower = 7.0f;
    country->m_ownedProvinces.Append(311);
    country->m_ownedProvinces.Append(312);
    Prov(311);
    Prov(312);
    // The army, the provinces and the pools are all in place before Init, because the king's start
    // takes over what the country has at that moment.
    TestArmy* army = Army(country, 311, 1, 1000.0f);
    country->Init();
    CAIKing& king = *country->GetKing();

    EXPECT_TRUE(king.IsActive());
    // The pools from the country; no serving was scheduled before the king
    // was active.
    EXPECT_FLOAT_EQ(king.GetMoney(), 250.0f);
    EXPECT_FLOAT_EQ(king.GetMerchants(), 2.0f);
    EXPECT_FLOAT_EQ(king.GetDiplomats(), 3.0f);
    EXPECT_FLOAT_EQ(king.GetColonists(), 1.0f);
    EXPECT_FLOAT_EQ(king.GetManPower(), 7.0f);
    for (int t = 0; t < kAIResourceCount; ++t)
        EXPECT_FALSE(king.IsTickPending(static_cast<AIResourceType>(t)));
    // The units and the provinces are the king's.
    EXPECT_EQ(army->GetAgent(), &king);
    EXPECT_TRUE(king.GetArmyList()->Contains(army));
    EXPECT_EQ(king.GetProvinceList().GetSize(), 2);
    EXPECT_EQ(CProvince::GetProvince(311)->GetAIAgent(), &king);
    // The ministers in their order, each started under the king.
    std::vector<std::string> names;
    for (CAIAgent* a : king.GetSubAgents()) {
        names.push_back(a->GetName());
        EXPECT_TRUE(a->IsActive());
        EXPECT_EQ(a->GetParent(), &king);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Financial Minister", "Expansion Minister", "Architect",
                                               "Foreign Minister"}));
    EXPECT_STREQ(static_cast<CAIAgent*>(king.GetExpansionMinister())->GetName(), "Expansion Minister");
    EXPECT_NE(king.GetArchitect(), nullptr);
    EXPECT_NE(king.GetForeignMinister(), nullptr);
    // One ambassador per real country, its own included.
    EXPECT_EQ(king.GetAmbassador(0), nullptr);
    // The checks sit on both edges: 1 and 334 have an ambassador, 0 and 335 have none. A country
    // need not exist to get one, as B has no country in this test.
    EXPECT_NE(king.GetAmbassador(1), nullptr);
    EXPECT_NE(king.GetAmbassador(A), nullptr);
    EXPECT_NE(king.GetAmbassador(334), nullptr);
    EXPECT_EQ(king.GetAmbassador(335), nullptr);
    EXPECT_EQ(king.GetAmbassador(B)->GetCountry(), B);
    // Subscribed to war, peace and owner changes, behind everybody.
    EXPECT_EQ(king.GetSubscriptionCount(), 3);
    // The first tick, 20 to 39 days on.
    const std::vector<int> ticks = TicksFor(king);
    // The size is asserted first because the next lines read the first element. The range is that
    // of a minor power at peace.
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_GE(ticks[0], 20);
    EXPECT_LE(ticks[0], 39);
    EXPECT_EQ(king.GetModeDate(), CDate(0, 0, 1500));
}

TEST_F(King, WhatTheKingForgetsWhenASubAgentEnds)
{
    struct Case {
        const char* why;
        CAIPlanType type;
        float priority;
        // Each flag tells whether that record must survive the plan's end. The two stability rows
        // differ only in priority, 65 and 100, and expect the same: the army build record depends
        // on which plan ended, not on how urgent it was.
        bool armyBuildKept, fleetBuildKept, stabilityKept, techKept;
    };
    // The recorded army build plan has priority 65.
    const Case cases[] = {
        {"the fleet build plan", AI_PLAN_BUILDFLEET, 100.0f, true, false, true, true},
        {"the army build plan itself", AI_PLAN_BUILDARMY, 65.0f, false, true, true, true},
        {"a lower plan leaves the army build record (one army build at a time)", AI_PLAN_BOOST_STABILITY, 65.0f,
         true, true, false, true},
        {"a stability boost above it", AI_PLAN_BOOST_STABILITY, 100.0f, true, true, false, true},
        {"a trade boost", AI_PLAN_BOOST_TRADE, 100.0f, true, true, true, false},
        {"a naval technology boost", AI_PLAN_BOOST_NAVALTECH, 100.0f, true, true, true, false},
        {"another plan", AI_PLAN_CONQUER, 100.0f, true, true, true, true},
    };
    for (const Case& c : cases) {
        // A cancelled plan and a finished one must make the king forget the same things, so every
        // row runs both ways with a fresh country.
        for (bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(c.why) + (cancel ? ", cancelled" : ", finished"));
            RecordingKing* made = nullptr;
            CGXAI* country = Computer(A, &made);
            CAIKing& king = *made;
            TypedPlan& army = Typed(king, AI_PLAN_BUILDARMY, 65.0f);
            TypedPlan& fleet = Typed(king, AI_PLAN_BUILDFLEET, 100.0f);
            king.SetArmyBuildPlan(&army);
            king.SetFleetBuildPlan(&fleet);
            // Both marks are set by hand, so that one the king clears shows as 0 and one it leaves
            // alone stays 1.
            king.m_nStabilityBoostRunning = 1;
            king.m_nTechBoostRunning = 1;
            // For the two build rows the recorded plan itself ends. For the others a third plan
            // ends beside them, so a lost build record would be the king's mistake and not the
            // result of that build ending.
            TypedPlan& ended = c.type == AI_PLAN_BUILDFLEET  ? fleet
                               : c.type == AI_PLAN_BUILDARMY ? army
                                                             : Typed(king, c.type, c.priority);
            if (cancel)
                ended.Cancel();
            else
                ended.Finish();
            EXPECT_EQ(king.GetArmyBuildPlan() != nullptr, c.armyBuildKept);
            EXPECT_EQ(king.GetFleetBuildPlan() != nullptr, c.fleetBuildKept);
            EXPECT_EQ(king.m_nStabilityBoostRunning, c.stabilityKept ? 1 : 0);
            EXPECT_EQ(king.m_nTechBoostRunning, c.techKept ? 1 : 0);
            EXPECT_FALSE(king.GetSubAgents().Contains(&ended));
            // The king has let go of the plan by now, but work queued by its end still waits. It
            // runs before the country is deleted, while the king it concerns still exists.
            ProcessNowQueue();
            CGXCountry::_pCountry[A] = nullptr;
            delete country;
        }
    }
}

TEST_F(King, AnEndedStandingMinisterIsNoLongerTheKings)
{
    RecordingKing* king = nullptr;
    Computer(A, &king);
    auto* architect = static_cast<CAIAgent*>(king->GetArchitect());
    ASSERT_NE(architect, nullptr);
    architect->Cancel();
    // The king forgets the minister at once, before the queue runs; the object goes later. That is
    // why the pointer was saved above: the last check asks whether it still names a live agent.
    EXPECT_EQ(king->GetArchitect(), nullptr);
    EXPECT_NE(king->GetForeignMinister(), nullptr);
    ProcessNowQueue();
    EXPECT_FALSE(CAIAgent::IsLive(architect));
}

TEST_F(King, PeaceWithOneEnemyWhileAnotherWarGoesOnChangesNothing)
{
    RecordingKing* king = nullptr;
    CGXAI* a = Computer(A, &king);
    CGXCountry* b = Country(B);
    king->SetModeDate(CDate(0, 0, 1490));
    // The flag stands for the other war still going on. While it is set, peace with B must neither
    // renew the mode nor reach the architect.
    a->m_pDiplomacy->m_bAtWar = 1;
    king->NotifyPeace(*a, *b);
    EXPECT_EQ(king->GetModeDate(), CDate(0, 0, 1490));
    EXPECT_EQ(king->GetArchitect()->GetPeacesHeard(), 0);
    a->m_pDiplomacy->m_bAtWar = 0;
    // Events left from the earlier steps are thrown away, so the count below covers only what this
    // peace posts.
    gEventScheduler.Erase();
    king->NotifyPeace(*a, *b);
    EXPECT_EQ(king->GetModeDate(), CDate(0, 0, 1500));
    EXPECT_EQ(king->GetArchitect()->GetPeacesHeard(), 1);
    // The land areas' shares are looked at again: the add-owner-area event.
    int posted = 0;
    static int* count;
    count = &posted;
    gEventScheduler.ForEach([](CGXEvent* e) { *count += e->GetType() == _CGXEVT_ADD_OWNERAREA_; });
    EXPECT_EQ(posted, 1);
    // A war of two other countries is not the king's.
    CGXCountry* c = Country(12);
    king->NotifyWar(*b, *c);
    EXPECT_EQ(king->GetArchitect()->GetWarsHeard(), 0);
    // The king's country stands second here and first in other calls: a war is its own whichever
    // side it is named on.
    king->NotifyWar(*b, *a);
    EXPECT_EQ(king->GetArchitect()->GetWarsHeard(), 1);
}

TEST_F(King, AnInvasionGeneralIsAskedForOnlyForACoastalEnemyAreaApartFromOurs)
{
    RecordingKing* king = nullptr;
    CGXAI* a = Computer(A, &king);
    CGXCountry* b = Country(B);
    Province(321, a, a);
    Province(322, b, b);
    Province(323, b, b);
    Province(324, b, b);
    CGXLandArea ours, touching, apart, inland;
    CGXSeaArea sea;
    ours.provinces.Append(CProvince::GetProvince(321));
    touching.provinces.Append(CProvince::GetProvince(322));
    apart.provinces.Append(CProvince::GetProvince(323));
    inland.provinces.Append(CProvince::GetProvince(324));
    // Each area differs in one respect: touching borders the sea and our area, apart borders the
    // sea alone, and inland has no neighbour at all.
    touching.ModifyNeighborCount(sea, 1);
    touching.ModifyNeighborCount(ours, 1);
    apart.ModifyNeighborCount(sea, 1);
    for (CGXLandArea* area : {&touching, &apart, &inland})
        b->m_landAreas.Append(area);

    a->m_fPortShare = 0.0f;  // landlocked: nobody is sent by sea
    king->NotifyWar(*a, *b);
    EXPECT_TRUE(king->invaded.empty());
    a->m_fPortShare = 0.4f;
    king->NotifyWar(*b, *a);
    // The port share alone turned the empty result into this one. Touching can be reached by land
    // and inland has no coast, which leaves apart as the single goal for an invasion by sea.
    EXPECT_EQ(king->invaded, (std::vector<CGXLandArea*>{&apart}));
    // The areas are locals of this test, while the country and the neighbour lists hold pointers
    // to them. The links are cut here, before the areas are destroyed one after another.
    b->m_landAreas.RemoveAll();
    for (CGXOwnerArea* area : std::initializer_list<CGXOwnerArea*>{&ours, &touching, &apart, &inland, &sea}) {
        area->neighbors.FreeAll();
        area->provinces.RemoveAll();
    }
}

TEST_F(King, AWarTargetWhoseCountryIsGoneIsDroppedAtTheNextTick)
{
    RecordingKing* king = nullptr;
    Computer(A, &king);
    Country(B);
    king->SetWarTarget(B);
    king->NotifyTick(0);
    EXPECT_EQ(king->GetWarTarget(), B);
    // B exists and was kept, but no country was made for the next slot, so the tick resets the
    // target to 0, meaning none.
    king->SetWarTarget(B + 1);
    king->NotifyTick(0);
    EXPECT_EQ(king->GetWarTarget(), 0);
}

}  // namespace
}  // namespace aitest
