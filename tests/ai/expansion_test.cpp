// The expansion minister: its province score, its lists, its tick limits
// and what starts its plans.
#include <gtest/gtest.h>

#include "ExpansionFixture.h"
#include "ai/ColonistPlans.h"
#include "ai/ExplorePlans.h"
#include "../military/UnitMaker.h"
#include "military/NavalUnit.h"
#include "nations/DomesticPolicy.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/DipRelation.h"

namespace aitest {
namespace {

class Expansion : public ExpansionFixture {};

TEST_F(Expansion, ProvinceScore)
{
    constexpr int P = 300, N = 301;
    struct Case {
        const char* why;
        int natives, tolerance, wilderness, neighbourPref, enemiesPref;
        CGXCountry* neighbourOwner;  // of the one neighbour, if any
        bool atWar;
        int score;
    };
    // The base: 2 x tax 10 + 250 = 270, doubled at the end.
    const Case cases[] = {
        {"nothing special", 0, 0, 0, 0, 0, nullptr, false, 540},
        {"30 natives at tolerance 8 divide by 4", 30, 8, 0, 0, 0, nullptr, false, 2 * (270 / 4)},
        {"a negative tolerance divides by 1, never by 0 or less", 30, -10, 0, 0, 0, nullptr, false, 540},
        {"'neighbour' 95 without an own neighbour takes 95", 0, 0, 0, 95, 0, nullptr, false, 2 * 175},
        {"'neighbour' 90 without an own neighbour changes nothing", 0, 0, 0, 90, 0, nullptr, false, 540},
        {"an own neighbour adds 'neighbour'", 0, 0, 0, 95, 0, nullptr, false, 0},  // owner set below
        {"a foreign neighbour adds 'enemies'", 0, 0, 0, 0, 40, nullptr, false, 2 * 310},
        {"wilderness counts three times", 0, 0, 20, 0, 0, nullptr, false, 2 * 210},
        {"a neighbour at war with us makes it worthless", 0, 0, 0, 0, 40, nullptr, true, 0},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        Case c = cases[i];
        CProvince* p = Land(P);
        CProvince* n = Land(N);
        Link(P, N);
        p->income = 10;
        p->natives = c.natives;
        p->tolerance = c.tolerance;
        p->wilderness = c.wilderness;
        prefs->neighbour = c.neighbourPref;
        prefs->enemies = c.enemiesPref;
        n->owner = nullptr;
        if (i == 5) {
            n->owner = country;
            c.score = 2 * (270 + 95);
        } else if (c.enemiesPref != 0) {
            n->owner = other;
        }
        other->m_pDiplomacy->GetRelation(A).atWar = c.atWar ? 1 : 0;
        EXPECT_EQ(minister->GetProvinceScore(*p), c.score) << c.why;
        n->owner = nullptr;
        other->m_pDiplomacy->GetRelation(A).atWar = 0;
    }
}

TEST_F(Expansion, ATradingPostOfLevelFiveIsAColonyTargetButMovesThereOnlyAboveFive)
{
    constexpr int P = 310, Q = 311;
    CGXTradingPost atFive, below;
    Land(P)->tradingPost = &atFive;
    atFive.level = 5.0f;
    Land(Q)->tradingPost = &below;
    below.level = 4.9f;
    minister->AddNewProvince(*CProvince::GetProvince(P));
    minister->AddNewProvince(*CProvince::GetProvince(Q));
    EXPECT_TRUE(minister->GetColonyTargets().Contains(P));
    EXPECT_TRUE(minister->GetTradingPostTargets().Contains(Q));

    // Our own post grows: at 5.0 it stays, above 5.0 it moves.
    CProvince* q = Province(Q, country, country, false);
    below.level = 5.0f;
    minister->NotifyColonialAction(*country, *q);
    EXPECT_TRUE(minister->GetTradingPostTargets().Contains(Q));
    below.level = 5.01f;
    minister->NotifyColonialAction(*country, *q);
    EXPECT_FALSE(minister->GetTradingPostTargets().Contains(Q));
    EXPECT_TRUE(minister->GetColonyTargets().Contains(Q));

    // Another country's settlement leaves every list.
    minister->NotifyColonialAction(*other, *q);
    EXPECT_FALSE(minister->GetColonyTargets().Contains(Q));
}

TEST_F(Expansion, ANonColonialTickNeedsMoreThanOneColonistAYear)
{
    // Without colonial reach the yearly colonists are 0, so the pool alone
    // decides: 0.9 and 1.0 stop the tick, 1.1 gives the limits.
    country->m_fPortShare = 0.0f;
    country->m_bCanExpand = 0;
    prefs->expansion = 4;
    ASSERT_EQ(country->GetYearlyColonists(), 0.0f);
    for (int i = 0; i < 12; ++i)
        minister->GetLandExplorationTargets().Append(400 + i);
    for (float pool : {0.9f, 1.0f}) {
        country->m_fColonists = pool;
        minister->NotifyTick(0);
        EXPECT_TRUE(PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE).empty()) << pool;
    }
    country->m_fColonists = 1.1f;
    for (int i = 0; i < 6; ++i)
        minister->NotifyTick(0);
    // 12 targets: 12 / 5 + 1 = 3 land explorations at once.
    EXPECT_EQ(PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE).size(), 3u);
}

TEST_F(Expansion, ANonColonialTickCountsTheYearlyColonistsWithThePool)
{
    // A seafaring policy gives 0.6 colonists a year (land and mercantilism
    // one step below the middle): too few for a colonial nation, so the
    // yearly ones and the pool together must pass 1.
    country->m_fPortShare = 0.5f;
    country->m_bCanExpand = 0;
    country->m_nShipyards = 0;
    country->m_pPolicy->SetPolicy(CGXDomesticPolicy::kLand, 4);
    country->m_pPolicy->SetPolicy(CGXDomesticPolicy::kMercantilism, 4);
    prefs->expansion = 4;
    ASSERT_FLOAT_EQ(country->GetYearlyColonists(), 0.6f);
    ASSERT_FALSE(country->IsColonialNation());
    for (int i = 0; i < 12; ++i)
        minister->GetLandExplorationTargets().Append(400 + i);
    struct Case {
        float pool;
        size_t plans;
    };
    const Case cases[] = {{0.3f, 0}, {0.4f, 0}, {0.8f, 1}};
    for (const Case& c : cases) {
        country->m_fColonists = c.pool;
        minister->NotifyTick(0);
        EXPECT_EQ(PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE).size(), c.plans) << "0.6 a year and " << c.pool;
    }
}

TEST_F(Expansion, AtMostFiveLandExplorationsAndNoneWithExpansionZero)
{
    country->m_nExplorers = 1;  // a colonial nation
    ASSERT_TRUE(country->IsColonialNation());
    for (int i = 0; i < 40; ++i)
        minister->GetLandExplorationTargets().Append(400 + i);
    prefs->expansion = 0;
    minister->NotifyTick(0);
    EXPECT_TRUE(PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE).empty());
    prefs->expansion = 4;
    for (int i = 0; i < 8; ++i)
        minister->NotifyTick(0);
    EXPECT_EQ(PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE).size(), 5u);
    // Each asks for a conquistador's army of 4000.
    ASSERT_FALSE(king->armies.empty());
    EXPECT_EQ(king->armies.back().power, 4000.0f);
    EXPECT_EQ(king->armies.back().leader, GXLEADER_CONQUISTADOR);
}

// The land explorations run at once: a fifth of the targets plus one, at
// most five.
TEST_F(Expansion, TheLandExplorationsRunUpToAFifthOfTheTargetsPlusOne)
{
    country->m_nExplorers = 1;  // a colonial nation
    prefs->expansion = 4;
    struct Case {
        int targets;
        size_t plans;
    };
    const Case cases[] = {{4, 1}, {12, 3}, {24, 5}, {40, 5}};
    for (const Case& c : cases) {
        for (CAIPlan* p : PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE))
            p->Cancel();
        minister->GetLandExplorationTargets().RemoveAll();
        for (int i = 0; i < c.targets; ++i)
            minister->GetLandExplorationTargets().Append(400 + i);
        for (int i = 0; i < 8; ++i)
            minister->NotifyTick(0);
        EXPECT_EQ(PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE).size(), c.plans) << c.targets << " targets";
    }
}

TEST_F(Expansion, AnExplorerOfOursStartsASeaExplorationEvenWhenOneRuns)
{
    Sea(500);
    Sea(501);
    minister->GetSeaExplorationTargets().Append(500);
    minister->GetSeaExplorationTargets().Append(501);
    CAIRouter::NotifyLeaderArrived(*other, GXLEADER_EXPLORER);
    EXPECT_TRUE(PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE).empty());
    CAIRouter::NotifyLeaderArrived(*country, GXLEADER_EXPLORER);
    CAIRouter::NotifyLeaderArrived(*country, GXLEADER_EXPLORER);
    auto plans = PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE);
    ASSERT_EQ(plans.size(), 2u);
    // The first of equal values, then the one not yet planned.
    EXPECT_EQ(plans[0]->GetExplorePlan()->GetTargetProvince(), 500);
    EXPECT_EQ(plans[1]->GetExplorePlan()->GetTargetProvince(), 501);
    EXPECT_EQ(plans[0]->GetPriority(), 25.0f);
    ASSERT_EQ(king->fleets.size(), 2u);
    EXPECT_EQ(king->fleets[0].leader, GXLEADER_EXPLORER);
    EXPECT_EQ(king->fleets[0].where, 500);
    // A third explorer finds nothing left to plan.
    CAIRouter::NotifyLeaderArrived(*country, GXLEADER_EXPLORER);
    EXPECT_EQ(PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE).size(), 2u);
}

// A sea exploration that refused a fleet and holds none gives up at the
// minister's next tick, so that the next one can start; one whose fleet
// sails on is kept whatever else it refused.
TEST_F(Expansion, ASeaExplorationThatRefusedAFleetAndHoldsNoneGivesUp)
{
    country->m_nExplorers = 1;
    prefs->expansion = 4;
    Sea(500);
    Sea(501);
    minister->GetSeaExplorationTargets().Append(500);
    minister->GetSeaExplorationTargets().Append(501);
    minister->NotifyTick(0);
    auto plans = PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE);
    ASSERT_EQ(plans.size(), 1u);
    CAIPlan* refusing = plans[0];

    auto* sailing = new CGXNavalUnit(country);
    sailing->SetShips(1.0f, 0.0f, 0.0f);
    unitmaker::Finish(sailing, country, 96001, 501, true);
    auto* refused = new CGXNavalUnit(country);
    refused->SetShips(1.0f, 0.0f, 0.0f);
    unitmaker::Finish(refused, country, 96002, 501, true);

    // Holding a fleet, a refusal changes nothing.
    refusing->GetFleetList()->Append(sailing);
    refusing->RejectUnit(*refused);
    ASSERT_TRUE(refusing->HasRejectedUnit(*refused));
    minister->NotifyTick(0);
    EXPECT_TRUE(refusing->IsActive());

    // Without one it gives up, and a later tick starts the next, for
    // another sea province: the one it was refused for is not tried again.
    const int refusedTarget = refusing->GetExplorePlan()->GetTargetProvince();
    refusing->GetFleetList()->Remove(sailing);
    minister->NotifyTick(0);
    EXPECT_TRUE(refusing->IsCanceled());
    EXPECT_FALSE(minister->GetSeaExplorationTargets().Contains(refusedTarget));
    minister->NotifyTick(0);
    plans = PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE);
    ASSERT_FALSE(plans.empty());
    EXPECT_TRUE(plans.back()->IsActive());
    EXPECT_NE(plans.back(), refusing);
    EXPECT_NE(plans.back()->GetExplorePlan()->GetTargetProvince(), refusedTarget);
}

// A sea exploration refused a fleet that has no way by sea to its target:
// the day after, the plan gives up and the minister goes on to its next
// target at once, not at its own next tick weeks later (an explorer lost
// months so for every sea beyond his reach). A fleet refused only for the
// moment (a sea on the way not open to it) blames no target, and a plan
// that got a fleet in the same serving sails on.
TEST_F(Expansion, ASeaExplorationRefusedAFleetGivesUpNextDayAndTheNextTargetFollowsAtOnce)
{
    country->m_nExplorers = 1;
    prefs->expansion = 4;
    constexpr int Behind = 500, Open = 501, Cut = 502, Home = 503, Near = 504, Unknown = 505;
    Sea(Behind);
    Sea(Open);
    Sea(Cut);
    Sea(Home);
    Sea(Near);
    Sea(Unknown);
    Link(Home, Near);
    Link(Near, Unknown);
    Link(Unknown, Behind);
    Discover(Home);
    Discover(Near);
    minister->GetSeaExplorationTargets().Append(Behind);
    minister->GetSeaExplorationTargets().Append(Open);
    minister->NotifyTick(0);
    auto plans = PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE);
    ASSERT_EQ(plans.size(), 1u);
    auto* refusing = static_cast<CAIExploreSeaZonePlan*>(plans[0]);
    ASSERT_EQ(refusing->GetTargetProvince(), Behind);  // the first of equal values
    const size_t asked = king->fleets.size();
    static std::vector<int>* due;
    static CGXID id;
    std::vector<int> days;
    due = &days;
    const auto ticksOf = [&](CAIPlan* plan) {
        days.clear();
        id = plan->GetID();
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_AI_TICK_ && e->GetReceiver() == id)
                due->push_back(e->GetDate().GetDayOrdinal() - gpTimer->GetDate().GetDayOrdinal());
        });
        return days;
    };
    const auto fleetAt = [&](uint32_t number, int sea) {
        auto* f = new CGXNavalUnit(country);
        f->SetShips(1.0f, 0.0f, 0.0f);
        unitmaker::Finish(f, country, number, sea, true);
        return f;
    };

    // A fleet without an explorer, whose way runs through a sea it has not
    // discovered: refused, and the plan waits.
    EXPECT_FALSE(refusing->AssignFleet(*fleetAt(96011, Home)));
    EXPECT_TRUE(ticksOf(refusing).empty());

    // A fleet in a sea with no way out: refused, and the plan looks again
    // tomorrow.
    EXPECT_FALSE(refusing->AssignFleet(*fleetAt(96012, Cut)));
    EXPECT_EQ(ticksOf(refusing), std::vector<int>{1}) << "one tick, for tomorrow";

    CGXIntEvent tick(_CGXEVT_AI_TICK_, refusing->GetID());
    tick.GetData()->value = 0;
    EXPECT_EQ(RouteEvent(&tick), 3);
    EXPECT_TRUE(refusing->IsCanceled());
    EXPECT_FALSE(minister->GetSeaExplorationTargets().Contains(Behind));
    plans = PlansOf(*minister, AI_PLAN_EXPLORE_SEAZONE);
    ASSERT_EQ(plans.size(), 1u) << "the next exploration, without a tick of the minister";
    EXPECT_NE(plans[0], refusing);
    EXPECT_EQ(plans[0]->GetExplorePlan()->GetTargetProvince(), Open);
    ASSERT_EQ(king->fleets.size(), asked + 1);
    EXPECT_EQ(king->fleets.back().where, Open);
    EXPECT_EQ(king->fleets.back().leader, GXLEADER_EXPLORER);

    // Refused one fleet and given another in the same serving: it sails.
    auto* sailing = static_cast<CAIExploreSeaZonePlan*>(plans[0]);
    EXPECT_FALSE(sailing->AssignFleet(*fleetAt(96013, Cut)));
    sailing->GetFleetList()->Append(fleetAt(96014, Open));
    CGXIntEvent next(_CGXEVT_AI_TICK_, sailing->GetID());
    next.GetData()->value = 0;
    RouteEvent(&next);
    EXPECT_TRUE(sailing->IsActive());
    EXPECT_TRUE(minister->GetSeaExplorationTargets().Contains(Open));
}

// A land exploration that refused its army (no way there by land or by
// our transports) cancels on its tick; its target leaves the list, so the
// next exploration goes for another province instead of being refused for
// the same one for ever. A discovered neighbour brings the target back.
TEST_F(Expansion, ALandExplorationRefusedForItsTargetLetsTheNextChooseAnother)
{
    country->m_nExplorers = 1;
    prefs->expansion = 4;
    constexpr int Far = 400, Near = 401, Beside = 402;
    Land(Far);
    Land(Near);
    Land(Beside);
    Link(Far, Beside);
    minister->GetLandExplorationTargets().Append(Far);
    minister->GetLandExplorationTargets().Append(Near);
    minister->NotifyTick(0);
    auto plans = PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE);
    ASSERT_FALSE(plans.empty());
    CAIPlan* refusing = plans[0];
    ASSERT_EQ(refusing->GetExplorePlan()->GetTargetProvince(), Far);  // the first of equal values
    for (CAIPlan* p : plans)
        if (p != refusing)
            p->Cancel();

    CGXLandUnit* army = MakeArmy(country, Beside, 96101, 1000.0f);
    GiveLeader(army, GXLEADER_CONQUISTADOR, 3);
    refusing->RejectUnit(*army);
    static_cast<CAIExploreProvincePlan*>(refusing)->NotifyTick(0);
    ASSERT_TRUE(refusing->IsCanceled());
    EXPECT_FALSE(minister->GetLandExplorationTargets().Contains(Far));
    EXPECT_TRUE(minister->GetLandExplorationTargets().Contains(Near));

    minister->NotifyTick(0);
    plans = PlansOf(*minister, AI_PLAN_EXPLORE_PROVINCE);
    ASSERT_FALSE(plans.empty());
    for (CAIPlan* p : plans)
        if (p->IsActive())
            EXPECT_EQ(p->GetExplorePlan()->GetTargetProvince(), Near);

    // An exploration that ends for another reason keeps its target.
    for (CAIPlan* p : plans)
        if (p->IsActive())
            p->Cancel();
    EXPECT_TRUE(minister->GetLandExplorationTargets().Contains(Near));

    // Found again from a neighbour, the refused province is a target again.
    Discover(Beside);
    minister->NotifyProvinceDiscovered(*country, *CProvince::GetProvince(Beside));
    EXPECT_TRUE(minister->GetLandExplorationTargets().Contains(Far));
}

// A colonist plan gives up at its first tick when an enemy holds its target,
// and the choice after it would take the same colony again: a colony of ours
// held by an enemy is no colonist's target until we hold it again.
TEST_F(Expansion, AColonyOfOursHeldByAnEnemyGetsNoColonistTillWeHoldItAgain)
{
    constexpr int Held = 320, Free = 321;
    Land(Held);
    Land(Free);
    Province(Held, country, other, false);
    Province(Free, country, country, false);
    country->colonistOk = {Held, Free};
    minister->GetColonyTargets().Append(Held);
    minister->GetColonyTargets().Append(Free);
    EXPECT_EQ(minister->GetBestColony(), Free);

    // A plan for it once chosen gives up at its first tick.
    minister->SendColonist(Held);
    auto plans = PlansOf(*minister, AI_PLAN_SEND_COLONIST);
    ASSERT_EQ(plans.size(), 1u);
    plans[0]->NotifyTick(0);
    EXPECT_TRUE(plans[0]->IsCanceled());

    // Ours again, it is the first of equal values once more.
    CProvince::GetProvince(Held)->controller = country;
    EXPECT_EQ(minister->GetBestColony(), Held);
}

TEST_F(Expansion, AnEndedColonistPlanStartsTheNextColonisationAtOnce)
{
    constexpr int G = 320;
    CProvince* g = Land(G);
    g->income = 200;
    country->colonistOk.insert(G);
    prefs->expansion = 4;
    minister->GetGrabTargets().Append(G);
    minister->SendColonist(G);
    auto first = PlansOf(*minister, AI_PLAN_SEND_COLONIST);
    ASSERT_EQ(first.size(), 1u);
    first[0]->Cancel();
    auto now = PlansOf(*minister, AI_PLAN_SEND_COLONIST);
    auto traders = PlansOf(*minister, AI_PLAN_SEND_TRADER);
    ASSERT_EQ(now.size() + traders.size(), 1u);
    CAIPlan* next = now.empty() ? traders[0] : now[0];
    EXPECT_NE(next, first[0]);
    EXPECT_EQ(static_cast<CAISettlementPlan*>(next)->GetTarget(), G);
    EXPECT_FALSE(minister->IsStartingColonisation());
}

TEST_F(Expansion, ADiscoveryMovesTheExplorationFrontier)
{
    constexpr int P = 330, N = 331, S = 332;
    Land(P);
    Land(N);
    Sea(S);
    Link(P, N);
    Link(P, S);
    minister->GetLandExplorationTargets().Append(P);
    minister->GetSeaExplorationTargets().Append(S);
    Discover(P);
    minister->NotifyProvinceDiscovered(*country, *CProvince::GetProvince(P));
    EXPECT_FALSE(minister->GetLandExplorationTargets().Contains(P));
    EXPECT_TRUE(minister->GetLandExplorationTargets().Contains(N));
    EXPECT_FALSE(minister->GetLandExplorationTargets().Contains(S));
    // The unowned land is a settlement target now.
    EXPECT_TRUE(minister->GetBackupTargets().Contains(P));
    // A sea province leaves its list only with interception.
    Discover(S);
    minister->NotifyProvinceDiscovered(*country, *CProvince::GetProvince(S));
    EXPECT_TRUE(minister->GetSeaExplorationTargets().Contains(S));
    // Another country's discovery is not ours.
    minister->NotifyProvinceDiscovered(*other, *CProvince::GetProvince(N));
    EXPECT_TRUE(minister->GetLandExplorationTargets().Contains(N));
}

}  // namespace
}  // namespace aitest
