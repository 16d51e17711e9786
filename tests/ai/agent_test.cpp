// Agents: their ticks, the hand-over of units, the orders that need no
// route, kill deferral, no agent left dangling, and the plans' root plan.
#include <gtest/gtest.h>

#include "AIFixture.h"
#include "foundation/Random.h"
#include "session/Game.h"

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
