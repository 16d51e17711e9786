// Agents: their ticks, the hand-over of units, the orders that need no
// route, kill deferral, no agent left dangling, and the plans' root plan.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../military/CombatMaker.h"
#include "AIFixture.h"
#include "foundation/Random.h"
#include "military/Combat.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "sprites/Terrain.h"

namespace aitest {
namespace {

constexpr int A = 10, B = 11;

class Agents : public AIFixture {};

TEST_F(Agents, ATickOfZeroDaysGoesThroughTheSchedulerAndAnInactiveAgentSwallowsIt)
{
    CGXAI* a = Computer(A);
    TestPlan& plan = Plan(*a->GetKing(), "ticking");
    plan.Tick(0, 7);
    plan.Tick(3, 1);
    EXPECT_TRUE(plan.ticks.empty());  // nothing happens inside Tick
    CGXEvent* e = gEventScheduler.PeekHeap();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetType(), static_cast<uint32_t>(_CGXEVT_AI_TICK_));
    EXPECT_EQ(e->GetReceiver(), plan.GetID());
    EXPECT_EQ(e->GetDate(), CGXGame::GetCurrentDate());
    EXPECT_EQ(plan.Update(e), 3);
    EXPECT_EQ(plan.ticks, std::vector<int>{7});
    plan.Finish();  // cleaned up: no longer active, not yet deleted
    EXPECT_EQ(plan.Update(e), 3);
    EXPECT_EQ(plan.ticks, std::vector<int>{7});
    CGXIntEvent other(_CGXEVT_TIMER_DATE_, plan.GetID());
    EXPECT_EQ(plan.Update(&other), 0);
    ProcessNowQueue();
}

TEST_F(Agents, TickTimeShortensWithTheAggressivenessLevel)
{
    CGXAI* a = Computer(A);
    struct Case {
        int level, minimum, random, lowest, highest;
    };
    const Case cases[] = {
        {0, 10, 10, 10, 19}, {1, 10, 10, 9, 17}, {2, 10, 10, 8, 15}, {3, 10, 10, 7, 13},
        {4, 10, 10, 6, 11},  {0, 20, 20, 20, 39}, {4, 1, 1, 1, 1},   {9, 10, 10, 6, 11},  // held to 4
    };
    for (const Case& c : cases) {
        settings.SetWord(580, c.level);
        int lo = 1000, hi = -1;
        for (int i = 0; i < 400; ++i) {
            const int t = a->GetKing()->GetTickTime(c.minimum, c.random);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        EXPECT_EQ(lo, c.lowest) << c.level << " " << c.minimum;
        EXPECT_EQ(hi, c.highest) << c.level << " " << c.minimum;
    }
}

TEST_F(Agents, HandOver)
{
    CGXAI* a = Computer(A);
    CAIKing& king = *a->GetKing();
    TestPlan& giver = Plan(king, "giver");
    TestPlan& taker = Plan(king, "taker");
    TestArmy* retreating = Army(a, 0, 1, 1000.0f);
    retreating->SetRetreating(true);
    TestArmy* idle = Army(a, 0, 2, 1000.0f);

    // A retreating unit is bounced; an idle one is recorded, once.
    taker.RejectUnit(*retreating);
    EXPECT_FALSE(taker.HasRejectedUnit(*retreating));
    taker.RejectUnit(*idle);
    taker.RejectUnit(*idle);
    EXPECT_EQ(taker.GetRejectionList().GetSize(), 1);
    EXPECT_EQ(idle->GetRejectingAgents().GetSize(), 1);
    taker.ClearRejectionList();
    EXPECT_TRUE(idle->GetRejectingAgents().IsEmpty());

    // GiveUnits stops at the first refusal.
    TestArmy* units[3] = {Army(a, 0, 3, 1000.0f), Army(a, 0, 4, 1000.0f), Army(a, 0, 5, 1000.0f)};
    for (TestArmy* u : units)
        giver.AcceptUnit(*u);
    taker.refuseAfter = 1;
    EXPECT_FALSE(giver.GiveUnits(taker, giver.armies));
    EXPECT_EQ(taker.offered, 2);
    // The list's head is the last accepted: units[2] went, units[1] was
    // refused and recorded, units[0] was never offered.
    EXPECT_EQ(units[2]->GetAgent(), &taker);
    EXPECT_EQ(units[1]->GetAgent(), &giver);
    EXPECT_TRUE(taker.HasRejectedUnit(*units[1]));
    EXPECT_EQ(units[0]->GetAgent(), &giver);
    EXPECT_FALSE(taker.HasRejectedUnit(*units[0]));

    // A finished agent takes nothing and the unit keeps its agent.
    TestArmy* kept = Army(a, 0, 6, 1000.0f);
    giver.AcceptUnit(*kept);
    TestPlan& done = Plan(king, "done");
    done.Finish();
    done.AcceptUnit(*kept);
    EXPECT_EQ(kept->GetAgent(), &giver);
    EXPECT_TRUE(giver.armies.Contains(kept));
    ProcessNowQueue();
}

TEST_F(Agents, OrdersThatNeedNoRoute)
{
    CGXAI* a = Computer(A);
    TestPlan& plan = Plan(*a->GetKing(), "orders");
    CProvince& here = *Prov(5);
    TestArmy* army = Army(a, 5, 1, 1000.0f);
    EXPECT_EQ(plan.MoveUnit(*army, here, 0), 1);
    EXPECT_TRUE(worldtest::MoveOrders().empty());
    army->SetRetreating(true);
    EXPECT_EQ(plan.MoveUnit(*army, *Prov(6), 0), 3);
    EXPECT_FALSE(plan.AcceptAndMove(*army, *Prov(6), 0));
    army->SetRetreating(false);
    EXPECT_EQ(plan.MoveUnit(*army, *Prov(7), 0), 2);  // no neighbours: no route
    EXPECT_EQ(plan.Transport(*army, *Prov(7)), 2);    // no route by sea either
    EXPECT_FALSE(plan.AcceptAndTransport(*army, *Prov(7)));
}

TEST_F(Agents, AKilledAgentIsUsableUntilItsKillEventAndASubtreeGoesWithItsRoot)
{
    CGXAI* a = Computer(A);
    CAIKing& king = *a->GetKing();
    TestPlan& plan = Plan(king, "killed");
    const CGXID id = plan.GetID();
    king.RemoveAgent(plan);
    plan.Kill();
    EXPECT_EQ(CIdentity::GetObjectFromID(id), &plan);
    EXPECT_STREQ(plan.GetName(), "_CAI_PLAN_GATHERARMIES_");  // still there
    ProcessNowQueue();
    EXPECT_EQ(CIdentity::GetObjectFromID(id), nullptr);

    // A sub-plan killed, then deleted with its parent before its event.
    TestPlan& parent = Plan(king, "parent");
    TestPlan& child = Plan(parent, "child");
    const CGXID childId = child.GetID();
    child.Kill();
    king.RemoveAgent(parent);
    delete &parent;
    EXPECT_EQ(CIdentity::GetObjectFromID(childId), nullptr);
    ProcessNowQueue();  // finds nothing to delete
}

TEST_F(Agents, ADeletedAgentLeavesNoUnitProvinceOrListEntryNamingIt)
{
    CGXAI* a = Computer(A);
    CAIKing& king = *a->GetKing();
    auto* plan = new TestPlan(king, "gone");
    plan->Create(king);
    plan->Start();
    plan->Subscribe(AI_NOTIFY_WAR, true);
    plan->Subscribe(AI_NOTIFY_ARMY_MOVED, true);
    TestArmy* army = Army(a, 0, 1, 1000.0f);
    plan->AcceptUnit(*army);
    TestArmy* rejected = Army(a, 0, 2, 1000.0f);
    plan->RejectUnit(*rejected);
    CProvince& p = *Prov(9);
    p.SetAIAgent(plan);
    delete plan;
    EXPECT_EQ(army->GetAgent(), nullptr);
    EXPECT_TRUE(rejected->GetRejectingAgents().IsEmpty());
    EXPECT_EQ(p.GetAIAgent(), nullptr);
    CAIRouter::NotifyWar(*a, *Country(B));  // ASan: no call into the deleted plan
    CAIRouter::NotifyArmyMoved(*army);
}

TEST_F(Agents, AUnitThatGoesIsForgottenByItsAgents)
{
    CGXAI* a = Computer(A);
    TestPlan& plan = Plan(*a->GetKing(), "commander");
    auto* army = new TestArmy(a);
    army->SetTroops(1000.0f, 0.0f, 0.0f);
    unitmaker::Finish(army, a, 1, 0, false);
    plan.AcceptUnit(*army);
    TestPlan& other = Plan(*a->GetKing(), "refuser");
    other.RejectUnit(*army);
    delete army;
    EXPECT_TRUE(plan.armies.IsEmpty());
    EXPECT_TRUE(other.GetRejectionList().IsEmpty());
}

TEST_F(Agents, ABuiltUnitIsLinkedToTheAgentItsOrderNamed)
{
    CGXAI* a = Computer(A);
    TestPlan& plan = Plan(*a->GetKing(), "builder");
    TestArmy* army = Army(a, 0, 1, 1000.0f);
    army->SetAgentID(plan.GetID());
    EXPECT_EQ(army->GetAgent(), &plan);
    EXPECT_EQ(army->GetAgentID(), plan.GetID());
    army->SetAgentID(CGXID(4800, 999999));  // names nobody
    EXPECT_EQ(army->GetAgent(), nullptr);
}

TEST_F(Agents, ASubPlanServesItsRootPlan)
{
    CGXAI* a = Computer(A);
    CAIKing& king = *a->GetKing();
    TestPlan& root = Plan(king, "root", 5.0f);
    TestPlan& sub = Plan(root, "sub", 50.0f);
    EXPECT_EQ(&sub.GetRootPlan(), &root);
    TestArmy* army = Army(a, 0, 1, 1000.0f);
    sub.RejectUnit(*army);
    EXPECT_TRUE(root.HasRejectedUnit(*army));
    sub.ClearRejectionList();
    EXPECT_FALSE(root.HasRejectedUnit(*army));
    TestPlan& equal = Plan(king, "equal", 5.0f);
    EXPECT_EQ(sub.Compare(equal), 0.0f);  // the root's 5, not the sub-plan's 50
    EXPECT_EQ(equal.Compare(sub), 0.0f);

    // A finished sub-plan leaves its parent running; a cancelled one ends it.
    TestPlan& finishing = Plan(root, "finishing");
    finishing.Finish();
    EXPECT_TRUE(root.IsActive());
    TestPlan& failing = Plan(root, "failing");
    failing.Cancel();
    EXPECT_FALSE(root.IsActive());
    EXPECT_TRUE(root.IsCanceled());
    ProcessNowQueue();
}

// Units refused while they fight: only those that could leave their fight
// (covering or besieging) are remembered, the others are bounced.
TEST_F(Agents, ARefusalIsRecordedOnlyForUnitsFreeToComeLater)
{
    CGXAI* a = Computer(A);
    TestPlan& plan = Plan(*a->GetKing(), "refuser");
    struct Case {
        const char* why;
        int combat;  // 0: none
        bool retreating;
        bool recorded;
    };
    const Case cases[] = {
        {"idle", 0, false, true},
        {"in a field battle", kCombatLand, false, false},
        {"covering a siege", kCombatCover, false, true},
        {"besieging", kCombatSiege, false, true},
        {"storming the walls", kCombatAssault, false, false},
        {"retreating", 0, true, false},
    };
    uint32_t number = 40;
    for (const Case& c : cases) {
        TestArmy* army = Army(a, 0, ++number, 1000.0f);
        army->SetRetreating(c.retreating);
        std::unique_ptr<TestCombat> fight;
        if (c.combat) {
            fight = std::make_unique<TestCombat>(c.combat);
            fight->AddUnit(army, true);
            ASSERT_TRUE(army->IsInCombat()) << c.why;
        }
        plan.RejectUnit(*army);
        EXPECT_EQ(plan.HasRejectedUnit(*army), c.recorded) << c.why;
        EXPECT_EQ(army->GetRejectingAgents().Contains(&plan), c.recorded) << c.why;
        if (fight)
            fight->HandleCombatEnded();
    }
}

// Orders along a real route: one type-52 order per province, the first
// replacing the unit's orders; `skip` drops the leading provinces of the
// route (the unit server finds its own way to the first one left).
class Routes : public Agents {
protected:
    Routes()
    {
        for (int t = 0; t < CTerrain::kTypes; ++t) {
            savedCosts[t] = CTerrain::TerrainMoveCost[t];
            CTerrain::TerrainMoveCost[t] = 1.0;
        }
        SessionHooks::SetProcessHook(RecordFlags);
        Flags().clear();
        country = Computer(A);
        // 30 - 31 - 32 - 33, all ours and known.
        for (int id = 30; id <= 33; ++id) {
            Prov(id);
            CProvince* p = Province(id, country, country, false);
            p->terrain = 0;
            p->climate = 1;
            p->income = 50;
            p->unitX = 100 * (id - 30);
            p->discoveredBy[A] = 1;
            if (id > 30)
                Link(CProvince::GetProvince(id - 1), p);
        }
    }
    ~Routes() override
    {
        ProcessNowQueue();
        for (int t = 0; t < CTerrain::kTypes; ++t)
            CTerrain::TerrainMoveCost[t] = savedCosts[t];
    }
    static void Link(CProvince* a, CProvince* b)
    {
        a->AddNeighbor({b->id, kCrossBorder, 0});
        b->AddNeighbor({a->id, kCrossBorder, 0});
    }
    // The new-destination flags of the orders sent, in order.
    static std::vector<int>& Flags()
    {
        static std::vector<int> flags;
        return flags;
    }
    static int RecordFlags(CGXEvent* e)
    {
        if (e->GetType() == _CGXEVT_UNITMOVE_ADD_DEST_)
            Flags().push_back(static_cast<CGXUnitMoveAddDestEvent*>(e)->GetData()->newDestination);
        return worldtest::DeliverForTest(e);
    }

    CGXAI* country = nullptr;
    double savedCosts[CTerrain::kTypes] = {};
};

TEST_F(Routes, MoveCodeZeroSendsTheRouteAndSkipStopsShort)
{
    TestPlan& plan = Plan(*country->GetKing(), "mover");
    TestArmy* army = Army(country, 30, 91000, 1000.0f);
    struct Case {
        int skip;
        int code;
        std::vector<int> orders;
    };
    const Case cases[] = {
        {0, 0, {31, 32, 33}},
        {1, 0, {32, 33}},
        {2, 0, {33}},
        // Everything skipped: the unit is stopped where it stands.
        {3, 1, {}},
    };
    for (const Case& c : cases) {
        worldtest::MoveOrders().clear();
        Flags().clear();
        EXPECT_EQ(plan.MoveUnit(*army, *CProvince::GetProvince(33), c.skip), c.code) << c.skip;
        EXPECT_EQ(worldtest::MoveOrders(), c.orders) << c.skip;
        std::vector<int> flags(c.orders.size(), 0);
        if (!flags.empty())
            flags[0] = 1;  // the first order replaces what the unit had
        EXPECT_EQ(Flags(), flags) << c.skip;
    }
    // A retreating unit cannot be ordered even on a good route.
    army->SetRetreating(true);
    worldtest::MoveOrders().clear();
    EXPECT_EQ(plan.MoveUnit(*army, *CProvince::GetProvince(33), 0), 3);
    EXPECT_TRUE(worldtest::MoveOrders().empty());
}

// A plan that needs less than an army brings keeps what it needs: the unit
// server splits the rest off into a new army beside it, which the plan
// does not take.
TEST_F(Routes, APlanKeepsOnlyThePartOfAnArmyItNeedsAndTheUnitServerSplitsOffTheRest)
{
    TestPlan& plan = Plan(*country->GetKing(), "taker", 5.0f);
    const float perMan = CGXLandUnit::GetPower(*country, 1, 0, 0);
    country->GetKing()->RequestArmy(plan, 4000.0f * perMan, 1.0f, 1.0f, *CProvince::GetProvince(33),
                                    GXLEADER_GENERAL);
    ASSERT_NE(plan.GetRequest(AI_RESOURCE_ARMY), nullptr);
    TestArmy* army = Army(country, 30, 91001, 10000.0f);
    CProvince& here = *CProvince::GetProvince(30);
    ASSERT_EQ(here.units->GetSize(), 1);
    ASSERT_TRUE(plan.AcceptAndMove(*army, *CProvince::GetProvince(33), 0));
    ProcessNowQueue();
    EXPECT_FLOAT_EQ(army->GetInfantry(), 4000.0f);
    EXPECT_EQ(army->GetAgent(), &plan);
    ASSERT_EQ(here.units->GetSize(), 2);
    CGXUnit* rest = nullptr;
    for (CGXUnit* u : *here.units)
        if (u != army)
            rest = u;
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(rest->isLand());
    EXPECT_FLOAT_EQ(rest->GetArmy()->GetInfantry(), 6000.0f);
    EXPECT_NE(rest->GetAgent(), &plan);
    EXPECT_FALSE(plan.armies.Contains(rest->GetArmy()));
    EXPECT_EQ(worldtest::MoveOrders(), (std::vector<int>{31, 32, 33})) << "only the kept part marches";

    // An army that would keep fewer than 2000 men is not split.
    TestPlan& small = Plan(*country->GetKing(), "small", 5.0f);
    country->GetKing()->RequestArmy(small, 1000.0f * perMan, 1.0f, 1.0f, *CProvince::GetProvince(33),
                                    GXLEADER_GENERAL);
    TestArmy* whole = Army(country, 31, 91002, 5000.0f);
    EXPECT_EQ(&small.TrySplitArmy(*whole), whole);
    ProcessNowQueue();
    EXPECT_FLOAT_EQ(whole->GetInfantry(), 5000.0f);
    EXPECT_EQ(CProvince::GetProvince(31)->units->GetSize(), 1);
}

TEST_F(Agents, PlanTypeNames)
{
    EXPECT_STREQ(PlanTypeName(0), "_CAI_PLAN_GATHERARMIES_");
    EXPECT_STREQ(PlanTypeName(41), "_CAI_PLAN_INVITE_ALLIANCE_");
    EXPECT_STREQ(PlanTypeName(68), "_CAI_PLAN_WARNING_");
    EXPECT_STREQ(PlanTypeName(69), "_CAI_PLAN_UNDEFINED_");
    EXPECT_STREQ(PlanTypeName(-1), "_CAI_PLAN_UNDEFINED_");
}

}  // namespace
}  // namespace aitest
