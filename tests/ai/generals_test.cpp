// Generals, admirals and the king's hand-over of units: the considered list
// and its start passes, the plan limit, the nearest plan, the generals'
// judgements and follow-ups, the blockade plans, and the king's choice of
// the nearest general or admiral.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <map>
#include <memory>
#include <vector>

#include "AIFixture.h"
#include "ai/BlockadePlans.h"
#include "ai/Generals.h"
#include "ai/MilitaryPlan.h"
#include "ai/PlanFactory.h"
#include "world/Divisions.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"

namespace aitest {
namespace {

// These are the country table slots: the fixture puts the computer player in A and its opponent in
// B, and AtWar() names each side to the other by these numbers.
constexpr int A = 10, B = 11;
// Base for unit numbers. Each test adds its own small offset (+1, +2 and so on), so that no two
// units within one test share a number.
constexpr uint32_t kUnitNumbers = 71000;

// The priorities the scripted plans give, by province id (-1 elsewhere),
// and the provinces they were offered units for, in order.
struct Script {
    // Evaluate looks this map up anew on each call, so a test can change a province's worth
    // between two ConsiderPlan calls. Plans evaluated earlier keep the priority they had then.
    std::map<int, float> priority;
    // Plans built from one script all append here, so the order of the entries is the order in
    // which different plans were asked, refusals included.
    std::vector<int> offers;
    std::vector<int> takes;  // targets that take what they are offered
    // When false, Construct returns null, which stands for a plan type that cannot make a
    // successor of itself.
    bool construct = true;
};

// A military plan whose evaluation and answers the test sets.
class Scripted : public CAIMilitaryPlan {
public:
    // The script is held by reference and handed on by Construct, so a prototype and all plans
    // descended from it answer from the same Script object.
    Scripted(CAIKing& king, Script& script, CAIPlanType type = AI_PLAN_CONQUER)
        : CAIMilitaryPlan(king), script(script), type(type)
    {
    }
    CAIPlanType GetPlanType() const override { return type; }
    // Gives a fresh, unevaluated plan with the same script and type. The minister needs this when
    // it files its spare and wants a new one in the slot.
    CAIMilitaryPlan* Construct(CAIKing& king) override
    {
        return script.construct ? new Scripted(king, script, type) : nullptr;
    }
    void Evaluate(CProvince& p, CGXOwnerArea* area) override
    {
        // The base class has to run first: it takes in the province and area, and whatever
        // priority it works out is then overwritten by the scripted one. In the other order the
        // script would have no effect.
        CAIMilitaryPlan::Evaluate(p, area);
        const auto it = script.priority.find(p.id);
        // A province missing from the script gets -1, and a plan with a negative priority is not
        // filed. Tests use this to keep a province out of the considered list without removing it
        // from its area.
        m_fPriority = it == script.priority.end() ? -1.0f : it->second;
    }
    using CAIMilitaryPlan::Evaluate;
    CGXArmyList* GetArmyList() override { return &armies; }
    // Notes the offer before deciding, then accepts only if this plan's province is among the
    // script's takes. A refusal goes through RejectUnit, which leaves the mark that keeps the same
    // unit from being offered to this plan again.
    bool AssignArmy(CGXLandUnit& army) override
    {
        script.offers.push_back(GetProvinceID());
        for (int t : script.takes)
            if (t == GetProvinceID()) {
                AcceptUnit(army);
                return true;
            }
        RejectUnit(army);
        return false;
    }
    Script& script;
    CAIPlanType type;
    CGXArmyList armies;
};

// A commander with nothing of its own to decide.
class Commander : public CAIMilitaryMinister {
public:
    using CAIMilitaryMinister::CAIMilitaryMinister;
    // A fixed threat, so that nothing a test places on the map changes how this commander behaves.
    float CheckThreat(CProvince&) override { return 1.0f; }
    bool ConsiderAttack(CProvince&) override { return false; }
    // Only the form without a province is counted. It is the one a war notice leads to, so the
    // counter tells whether the notice got through.
    bool ConsiderAttack() override
    {
        ++attacks;
        return false;
    }
    bool ConsiderConquer(CProvince&) override { return false; }
    bool ConsiderConquer() override { return false; }
    bool ConsiderDefence() override { return false; }
    void CancelDefence() override { ++cancels; }
    void CalcBase() override {}
    void NotifyPlanFinished(CAIPlanType, CProvince&) override {}
    void NotifyPlanCanceled(CAIPlanType, CProvince&) override {}
    // Calls of ConsiderAttack() and CancelDefence() since construction. They are not reset by
    // Start, so calls before and after it add up.
    int attacks = 0, cancels = 0;
};

// Counts the agent's queued ticks with data value 0 by way of RemoveEvents, so asking is not a
// pure look at the queue. The static_cast is unchecked and relies on an agent's tick events being
// CGXIntEvents.
int CountStartTicks(const CAIAgent& agent)
{
    return static_cast<int>(gEventScheduler.RemoveEvents(
        _CGXEVT_AI_TICK_, agent.GetID(),
        [](CGXEvent* e) { return static_cast<CGXIntEvent*>(e)->GetData()->value == 0; }));
}

// Common ground for the tests: a computer country with its king, a second country that is an enemy
// only after AtWar(), and helpers that lay out provinces, areas, borders and ports. Areas and
// ports made through the helpers are noted in the fixture's vectors, and the destructor takes them
// down again. Provinces are looked up by id and outlast a test, so their changed fields have to be
// put back.
class Generals : public AIFixture {
protected:
    Generals()
    {
        country = Computer(A);
        king = country->GetKing();
        enemy = Country(B);
    }
    ~Generals() override
    {
        // Events due now may still refer to areas, ports and provinces, so they are run off before
        // any of these is taken apart.
        ProcessNowQueue();
        for (CGXOwnerArea* a : areas) {
            // Cleanup comes before the delete so that the area can let go of what it holds while
            // it is still a whole object.
            a->Cleanup();
            delete a;
        }
        for (int id : ports) {
            delete CProvince::GetProvince(id)->port;
            // The province stays in the table after the test, so a pointer left here would lead
            // the next test that uses this id to a deleted port.
            CProvince::GetProvince(id)->port = nullptr;
        }
        for (int id : touchedHere) {
            CProvince* p = CProvince::GetProvince(id);
            // The areas were deleted above. Without this reset the province would still point at
            // one of them, and the next test would start with stale positions and sea data.
            p->ownerArea = nullptr;
            p->unitX = p->unitY = 0;
            p->portSeaZone = 0;
            p->shoreSea = 0;
        }
    }
    // Makes a country and enters it in the global table, where code that knows only a slot number
    // finds it.
    CGXCountry* Country(int slot)
    {
        auto* c = new CGXCountry(slot);
        CGXCountry::_pCountry[slot] = c;
        return c;
    }
    // War is recorded on each country separately, so both records are set. With only one, the
    // answer would depend on which side is asked.
    void AtWar()
    {
        country->SetAtWar(B);
        enemy->SetAtWar(A);
    }
    // A province of the owner (controlled by it) at a position.
    CProvince* Own(int id, CGXCountry* owner, int x = 0, int y = 0)
    {
        Prov(id);
        CProvince* p = Province(id, owner, owner);
        p->unitX = x;
        p->unitY = y;
        // The box is shrunk to the single point (x, y), so a distance comes out the same whether
        // it is measured from the box or from the unit position.
        p->boundingBox[0] = p->boundingBox[2] = x;
        p->boundingBox[1] = p->boundingBox[3] = y;
        return p;
    }
    // Makes an open sea zone. It does not set shoreSea, so a test that wants a zone with a coast
    // to blockade has to set that to 1 itself.
    CProvince* Sea(int id, int x = 0, int y = 0)
    {
        CProvince* p = Prov(id);
        p->terrain = kTerrainSea;
        p->area = CGXAreaDB::kAreaSea;
        p->unitX = x;
        p->unitY = y;
        return p;
    }
    // Neighbourhood is stored per province, so the link is entered on both sides. It joins
    // provinces only; areas that should border each other need Border() as well.
    static void Link(CProvince* a, CProvince* b)
    {
        a->AddNeighbor({b->id, 0, 0});
        b->AddNeighbor({a->id, 0, 0});
    }
    // Builds an area from its provinces in the order given, which matters where the first province
    // stands for the area. It also sets each province's back pointer. A province has just one such
    // pointer, so naming it in two areas leaves it pointing at the later one.
    template <class Area>
    Area* MakeArea(std::initializer_list<CProvince*> provinces)
    {
        auto* a = new Area;
        for (CProvince* p : provinces) {
            a->provinces.Append(p);
            p->ownerArea = a;
        }
        areas.push_back(a);
        return a;
    }
    CGXLandArea* Land(std::initializer_list<CProvince*> provinces) { return MakeArea<CGXLandArea>(provinces); }
    CGXSeaArea* SeaArea(std::initializer_list<CProvince*> provinces) { return MakeArea<CGXSeaArea>(provinces); }
    // Enters each area in the other's neighbour list with a record of its own. New records go to
    // the end, so the order of the Border() calls is the order in which a search meets the
    // neighbours.
    static void Border(CGXOwnerArea* a, CGXOwnerArea* b)
    {
        a->neighbors.Append(new CGXNeighborArea{b, 1});
        b->neighbors.Append(new CGXNeighborArea{a, 1});
    }
    // Gives the province a port opening on the given zone and notes the id for the destructor.
    // Call it once per province, since a second call would overwrite the only pointer to the first
    // port.
    void Port(CProvince* p, CProvince* zone)
    {
        p->port = new CGXPort;
        p->portSeaZone = zone->id;
        ports.push_back(p->id);
    }
    // Takes a commander through the full path: created, entered among the king's agents, then
    // started on its area. Tests that want the state before Start build a Commander on the stack
    // instead and call Cleanup themselves.
    Commander& StartedCommander(CGXOwnerArea& area)
    {
        auto* c = new Commander(*king);
        c->Create(*king);
        king->AddAgent(*c);
        c->Start(area);
        return *c;
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    CGXCountry* enemy = nullptr;
    // Areas the destructor cleans up and deletes. An area put here must not be deleted by the
    // test.
    std::vector<CGXOwnerArea*> areas;
    // Province ids, not port pointers; the destructor finds each port through its province.
    std::vector<int> ports;
};

// A commander that hears the armies' moves as a general does and tells
// which of them it acts on: its own armies and the armies that stand in its
// area after the move (a general returns at once from every other one).
class MoveListener : public Commander {
public:
    MoveListener(CAIKing& king, std::string tag) : Commander(king), tag(std::move(tag)) {}
    // Counts every call, but logs the tag only when the army is its own or stands in its area. The
    // gap between heard and the logged calls is therefore the number of calls that reached it for
    // nothing.
    void NotifyArmyMoved(CGXLandUnit& army) override
    {
        ++heard;
        // Location 0 means the army is in no province, for example aboard a fleet. It then has no
        // area to compare, and only the agent can make the move matter.
        const CProvince* p = army.GetLocation() != 0 ? army.GetProvince() : nullptr;
        if (army.GetAgent() == this || (p && p->ownerArea == GetOwnerArea()))
            Calls().push_back(tag);
    }
    std::string tag;
    int heard = 0;
};

// A plan that hears every move first and may change the army meanwhile.
class MoveWatcher : public TestPlan {
public:
    using TestPlan::TestPlan;
    void NotifyArmyMoved(CGXLandUnit& army) override
    {
        // The plan's own call is logged first, and the change to the army is made after it. The
        // change thus falls in the middle of the round, before the subscribers that come later are
        // reached.
        TestPlan::NotifyArmyMoved(army);
        // Most cases leave the function empty, and calling an empty std::function throws.
        if (then)
            then(army);
    }
    std::function<void(CGXLandUnit&)> then;
};

// ================================================================ minister

TEST_F(Generals, TheConsideredListKeepsOrderRefusesWhenFullAndPushesOutTheLast)
{
    std::vector<CProvince*> ps;
    for (int i = 0; i < 18; ++i)
        ps.push_back(Own(100 + i, enemy));
    // Only the first province is in the commander's area. The others are handed to ConsiderPlan
    // directly, so the list is tested apart from any walk over an area.
    CGXLandArea* area = Land({ps[0]});
    Commander& c = StartedCommander(*area);
    Script s;
    // The spare is the prototype for this slot: ConsiderPlan evaluates it on a province and files
    // it if it is good enough, and a newly constructed plan takes its place.
    c.SetSparePlan(AI_CONSIDER_CONQUER, new Scripted(*king, s));

    // Equal priorities keep the order of arrival.
    s.priority[100] = 5.0f;
    s.priority[101] = 5.0f;
    ASSERT_TRUE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[0]));
    ASSERT_TRUE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[1]));
    EXPECT_EQ(c.GetConsidered(0)->GetProvinceID(), 100);
    EXPECT_EQ(c.GetConsidered(1)->GetProvinceID(), 101);
    // A province already considered is not considered twice.
    EXPECT_FALSE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[0]));
    for (int i = 2; i < 16; ++i) {
        // Provinces 102 to 115 get priorities 12 to 25, all above 5. The equal pair sinks to the
        // last two places, 100 at index 14 and 101 at index 15.
        s.priority[100 + i] = 10.0f + static_cast<float>(i);
        ASSERT_TRUE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[i]));
    }
    ASSERT_EQ(c.GetConsideredCount(), 16);
    // Kept to ask later whether the object still exists. After the push-out it serves only as an
    // address for IsLive and is not followed.
    CAIMilitaryPlan* last = c.GetConsidered(15);
    ASSERT_EQ(last->GetProvinceID(), 101);

    // Not better than the last: refused, and the spare stays.
    CAIMilitaryPlan* spare = c.GetSparePlan(AI_CONSIDER_CONQUER);
    // Exactly as good as the last entry, which is the edge case: a full list admits a plan only if
    // it is strictly better.
    s.priority[116] = 5.0f;
    EXPECT_FALSE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[16]));
    EXPECT_EQ(c.GetSparePlan(AI_CONSIDER_CONQUER), spare);
    EXPECT_EQ(c.GetConsideredCount(), 16);
    EXPECT_EQ(c.GetConsidered(15), last);

    // Better: it goes in before the equal pair, the last of which is pushed
    // out and destroyed.
    s.priority[117] = 6.0f;
    EXPECT_TRUE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[17]));
    EXPECT_EQ(c.GetConsideredCount(), 16);
    EXPECT_FALSE(CAIAgent::IsLive(last));
    // Priority 6 ranks below the fourteen entries from 12 to 25 and above the pair at 5, so it
    // lands at index 14. Province 100 moves down to 15, and 101 falls off the end.
    EXPECT_EQ(c.GetConsidered(14)->GetProvinceID(), 117);
    EXPECT_EQ(c.GetConsidered(15)->GetProvinceID(), 100);
    EXPECT_EQ(c.GetConsidered(16), nullptr);
    // Filing used up the spare, so a different object must be in the slot now. After the refusal
    // above it was still the same one.
    EXPECT_NE(c.GetSparePlan(AI_CONSIDER_CONQUER), spare);

    // All of it within one day: one start tick.
    EXPECT_EQ(CountStartTicks(c), 1);
}

TEST_F(Generals, ASpareWithoutAConstructorStaysTheSpareAndIsNotFiled)
{
    CProvince* p = Own(100, enemy);
    CGXLandArea* area = Land({p});
    Commander& c = StartedCommander(*area);
    Script s;
    s.construct = false;
    // The priority is good enough to be filed, so the missing successor is the only reason for the
    // refusal. Filing it anyway would leave the slot empty for the next province.
    s.priority[100] = 5.0f;
    auto* spare = new Scripted(*king, s);
    c.SetSparePlan(AI_CONSIDER_CONQUER, spare);
    EXPECT_FALSE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *p));
    EXPECT_EQ(c.GetSparePlan(AI_CONSIDER_CONQUER), spare);
    EXPECT_EQ(c.GetConsideredCount(), 0);
}

TEST_F(Generals, AStartPassAtTheLimitReplacesTheWorstAndDropsTheRest)
{
    std::vector<CProvince*> ps;
    for (int i = 0; i < 8; ++i)
        ps.push_back(Own(100 + i, enemy));
    CGXLandArea* area = Land({ps[0]});
    Commander& c = StartedCommander(*area);
    // One province and no neighbouring areas give the lowest limit, 4, so four running plans
    // already fill it.
    ASSERT_EQ(c.GetPlanLimit(), 4);
    Script s;
    c.SetSparePlan(AI_CONSIDER_CONQUER, new Scripted(*king, s));
    for (int i = 0; i < 4; ++i) {
        s.priority[100 + i] = 10.0f + static_cast<float>(i);
        ASSERT_TRUE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[i]));
    }
    c.StartConsideredPlans();
    ASSERT_EQ(c.GetSubAgents().GetSize(), 4);
    // The four plans run with priorities 10 to 13, so province 100 is the one to be replaced.
    CAIMilitaryPlan* worst = c.GetWorstPlan();
    ASSERT_EQ(worst->GetProvinceID(), 100);

    s.priority[104] = 30.0f;  // beats the worst
    s.priority[105] = 20.0f;  // beats it too, but only one more may start
    s.priority[106] = 1.0f;
    for (int i = 4; i < 7; ++i)
        ASSERT_TRUE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *ps[i]));
    // The list is sorted by priority, so 105 (20) is at index 1 and 106 (1) at index 2. Both are
    // taken now because the pass empties the list.
    CAIMilitaryPlan* second = c.GetConsidered(1);
    CAIMilitaryPlan* third = c.GetConsidered(2);
    c.StartConsideredPlans();
    // The displaced plan is canceled rather than deleted on the spot, so it can still be asked.
    // The considered plans that did not start are gone at once.
    EXPECT_TRUE(worst->IsCanceled());
    EXPECT_EQ(c.GetConsideredCount(), 0);
    EXPECT_FALSE(CAIAgent::IsLive(second));
    EXPECT_FALSE(CAIAgent::IsLive(third));
    std::vector<int> running;
    for (CAIAgent* a : c.GetSubAgents())
        running.push_back(a->GetPlan()->GetMilitaryPlan()->GetProvinceID());
    // The first pass started the best plan first, giving 103, 102, 101, 100. With 100 out, the
    // newcomer 104 goes to the end, so this is the order of starting and not of priority. Province
    // 105 did not start although its 20 beats the 11 of 101: at the limit, a pass replaces one
    // plan.
    EXPECT_EQ(running, (std::vector<int>{103, 102, 101, 104}));
}

TEST_F(Generals, ThePlanLimit)
{
    // One area layout and manpower figure, with the limit they must give. In the second row a
    // quarter of 20 is 5, which undercuts the 10 the area alone would allow. In the third a
    // quarter of 0 is 0, yet the limit is 4, so the lower bound holds even against the manpower
    // cap.
    struct Case {
        int provinces, neighbours;
        float manpower;
        int limit;
    };
    const Case cases[] = {
        {10, 3, 1000.0f, 10},  // 4 + 3 + 3
        {10, 3, 20.0f, 5},     // capped by a quarter of the manpower
        {0, 0, 0.0f, 4},       // never below 4
        {60, 5, 1000.0f, 16},  // never above 16
    };
    for (const Case& k : cases) {
        auto* area = new CGXLandArea;
        // The fixture deletes this area at the end of the test, while the neighbours in others
        // live only for one round of the loop. The area therefore has to forget them before the
        // round ends.
        areas.push_back(area);
        std::vector<CProvince*> ps;
        for (int i = 0; i < k.provinces; ++i) {
            CProvince* p = Prov(300 + i);
            area->provinces.Append(p);
        }
        std::vector<std::unique_ptr<CGXLandArea>> others;
        for (int i = 0; i < k.neighbours; ++i) {
            others.push_back(std::make_unique<CGXLandArea>());
            area->neighbors.Append(new CGXNeighborArea{others.back().get(), 1});
        }
        // Set before Start, so the figure is in place by the time the commander first looks at its
        // area.
        country->m_fMaxManpower = k.manpower;
        Commander c(*king);
        c.Start(*area);
        EXPECT_EQ(c.GetPlanLimit(), k.limit) << k.provinces << " provinces, " << k.manpower << " men";
        // This commander is a local object that was not given to the king, so it is wound up by
        // hand while its area is still filled.
        c.Cleanup();
        // The provinces belong to the table and are only taken off the list. The neighbour records
        // were made with new in this loop, so they are freed.
        area->provinces.RemoveAll();
        area->neighbors.FreeAll();
    }
}

TEST_F(Generals, AUnitGoesToTheNearestPlanThatTakesIt)
{
    CProvince* home = Own(100, country, 0, 0);
    CProvince* far = Own(101, enemy, 300, 0);
    CProvince* mid = Own(102, enemy, 200, 0);
    CProvince* near = Own(103, enemy, 100, 0);
    CGXLandArea* area = Land({home});
    Commander& c = StartedCommander(*area);
    Script s;
    c.SetSparePlan(AI_CONSIDER_CONQUER, new Scripted(*king, s));
    // Priorities run against distance: the farthest province has the highest. The order of the
    // offers can then come only from distance.
    s.priority = {{101, 3.0f}, {102, 2.0f}, {103, 1.0f}};
    for (CProvince* p : {far, mid, near})
        ASSERT_TRUE(c.ConsiderPlan(AI_CONSIDER_CONQUER, *p));
    c.StartConsideredPlans();
    ASSERT_EQ(c.GetSubAgents().GetSize(), 3);
    s.takes = {101, 102};
    CGXLandUnit* army = Army(country, home->id, kUnitNumbers + 1, 1000.0f);
    king->AssignArmy(*army);
    EXPECT_TRUE(c.GiveToClosestPlan(*army));
    // The nearest, 103, refuses and 102 accepts, so 101 is not asked although it would have taken
    // the army too.
    EXPECT_EQ(s.offers, (std::vector<int>{103, 102}));
    // A plan that refused a unit is not asked again for it.
    s.takes.clear();
    CGXLandUnit* second = Army(country, home->id, kUnitNumbers + 2, 1000.0f);
    s.offers.clear();
    EXPECT_FALSE(c.GiveToClosestPlan(*second));
    // With nobody willing, the search goes through all three plans, from 100 to 300 away, before
    // it gives up.
    EXPECT_EQ(s.offers, (std::vector<int>{103, 102, 101}));
    s.offers.clear();
    // All three plans now carry a refusal of this army, so the second round makes no offer at all
    // and still returns false.
    EXPECT_FALSE(c.GiveToClosestPlan(*second));
    EXPECT_TRUE(s.offers.empty());
    // A unit led by an explorer is never given to a plan.
    CGXLandUnit* explorer = Army(country, home->id, kUnitNumbers + 3, 1000.0f);
    GiveLeader(explorer, static_cast<CGXLeaderType>(3));
    s.offers.clear();
    EXPECT_FALSE(c.GiveToClosestPlan(*explorer));
    EXPECT_TRUE(s.offers.empty());
}

TEST_F(Generals, NothingHappensBeforeStart)
{
    Commander c(*king);
    AtWar();
    // There is no area yet. Acting on the war now would mean judging attacks without a place to
    // start from.
    c.NotifyWar(*country, *enemy);
    EXPECT_EQ(c.attacks, 0);
    EXPECT_EQ(c.cancels, 0);
    CProvince* home = Own(100, country);
    CGXLandArea* area = Land({home});
    c.Start(*area);
    c.NotifyWar(*country, *enemy);
    // One, not two: the notice that came before Start is dropped and not made up for afterwards.
    EXPECT_EQ(c.attacks, 1);
    EXPECT_EQ(c.cancels, 1);
    c.Cleanup();
}

// ============================================================== generals

TEST_F(Generals, ThreatOfAThousandEnemiesInAnOwnProvince)
{
    CProvince* home = Own(100, country);
    CGXLandArea* area = Land({home});
    AtWar();
    king->AddGeneral(*area);
    CAIGeneral* g = king->GetGeneral(*area);
    ASSERT_NE(g, nullptr);
    // No army of ours stands in the province, so the 1000 enemy men count against an empty
    // defence.
    Army(enemy, home->id, kUnitNumbers + 1, 1000.0f);
    EXPECT_NEAR(g->CheckThreat(*home), 0.46f, 1e-5f);
}

TEST_F(Generals, ProvinceTypesAndTheBase)
{
    CProvince* lone = Own(100, country);
    CProvince* inner = Own(101, country);
    CProvince* coast = Own(102, country);
    CProvince* border = Own(103, country);
    CProvince* water = Sea(104);
    CProvince* foreign = Own(105, enemy);
    // The links decide the types. Province 101 touches only our own land, 102 touches the sea and
    // 103 the enemy, while 100 has no neighbour at all.
    Link(inner, coast);
    Link(inner, border);
    Link(coast, water);
    Link(border, foreign);
    CGXLandArea* area = Land({lone, inner, coast, border});
    king->AddGeneral(*area);
    CAIGeneral* g = king->GetGeneral(*area);
    // 0 marks a province that is not ours. Having no neighbours counts as interior (3), while sea
    // and enemy neighbours both give 2, so the base choice has to tell those two apart by their
    // cost.
    EXPECT_EQ(g->GetProvinceType(*foreign), 0);
    EXPECT_EQ(g->GetProvinceType(*lone), 3);
    EXPECT_EQ(g->GetProvinceType(*inner), 3);
    EXPECT_EQ(g->GetProvinceType(*coast), 2);
    EXPECT_EQ(g->GetProvinceType(*border), 2);
    // Equal incomes: the first interior province (the coast costs 4, the
    // border 10).
    EXPECT_EQ(g->GetBase(), lone);
    EXPECT_EQ(king->GetGeneralBase(*area), lone);
    EXPECT_NE(g->GetDefendPlan(), nullptr);
}

TEST_F(Generals, AfterAConquestANeighbourOfTheTakenProvinceComesFirst)
{
    CProvince* home = Own(100, country);
    CProvince* taken = Own(110, enemy);
    CProvince* apart = Own(111, enemy);
    CProvince* beside = Own(112, enemy);
    Link(taken, beside);
    CGXLandArea* ours = Land({home});
    Land({taken, apart, beside});
    AtWar();
    king->AddGeneral(*ours);
    CAIGeneral* g = king->GetGeneral(*ours);
    Script s;
    // Replaces the general's own conquest prototype, so the follow-up is judged by the script's
    // numbers and not by the state of the map.
    g->SetSparePlan(AI_CONSIDER_CONQUER, new Scripted(*king, s));
    s.priority = {{111, 3.0f}, {112, 1.0f}};
    g->NotifyPlanFinished(AI_PLAN_CONQUER, *taken);
    ASSERT_EQ(g->GetConsideredCount(), 2);
    EXPECT_EQ(g->GetConsidered(0)->GetProvinceID(), 112);
    // The script says 1, but bordering the taken province lifts it to 6, past the 3 of province
    // 111. The taken province has no scripted priority and so does not come up again.
    EXPECT_FLOAT_EQ(g->GetConsidered(0)->GetPriority(), 6.0f);
    EXPECT_EQ(g->GetConsidered(1)->GetProvinceID(), 111);
}

TEST_F(Generals, DistantConquestTriesAnEnemyCapitalAsSoonAsItIsSeen)
{
    // ours - ours2 - {enemy area E (first), enemy capital area C}
    CProvince* home = Own(100, country);
    CProvince* home2 = Own(101, country);
    CProvince* e = Own(110, enemy);
    CProvince* cap = Own(120, enemy);
    enemy->m_nCapital = cap->id;
    cap->isCapital = 1;
    CGXLandArea* ours = Land({home});
    CGXLandArea* ours2 = Land({home2});
    CGXLandArea* ea = Land({e});
    CGXLandArea* ca = Land({cap});
    Border(ours, ours2);
    // The ordinary enemy area is entered before the capital's, and its province scores 50 against
    // 1. Neither the order of the search nor the priority can therefore explain why the capital is
    // picked.
    Border(ours2, ea);
    Border(ours2, ca);
    AtWar();
    king->AddGeneral(*ours);
    CAIGeneral* g = king->GetGeneral(*ours);
    Script s;
    g->SetSparePlan(AI_CONSIDER_CONQUER, new Scripted(*king, s));
    s.priority = {{110, 50.0f}, {120, 1.0f}};
    EXPECT_TRUE(g->ConsiderDistantConquer(*ours));
    // A single entry shows that the search ended at the capital and did not go on to collect the
    // other area.
    ASSERT_EQ(g->GetConsideredCount(), 1);
    EXPECT_EQ(g->GetConsidered(0)->GetProvinceID(), 120);
    // The marks are clear again: a second search may run.
    s.priority.erase(120);
    EXPECT_TRUE(g->ConsiderDistantConquer(*ours));
    // Without a scripted priority the capital no longer qualifies, so the search carries on to
    // 110. Its 50 puts it at the head of the list, whatever the first search left there.
    EXPECT_EQ(g->GetConsidered(0)->GetProvinceID(), 110);
}

TEST_F(Generals, RemovingAnAreaEndsItsGeneralAndItsInvasionGeneral)
{
    CProvince* e = Own(110, enemy);
    CGXLandArea* ea = Land({e});
    king->AddGeneral(*ea);
    // The area already has its ordinary general, so the second one is built by hand and entered in
    // both of the king's lists, agents and generals.
    auto* invader = new CAIInvasionGeneral(*king);
    invader->Create(*king);
    king->AddAgent(*invader);
    king->GetGenerals().Append(invader);
    invader->Start(*ea);
    ASSERT_EQ(king->GetGenerals().GetSize(), 2);
    // The qualified call runs CAIKing's own handler directly, even if the king's actual class
    // overrides it.
    king->CAIKing::NotifyLandAreaRemoved(*ea);
    EXPECT_EQ(king->GetGenerals().GetSize(), 0);
    EXPECT_TRUE(invader->IsCanceled());
}

TEST_F(Generals, AnInvasionGeneralEndsWithThePeace)
{
    CProvince* e = Own(110, enemy);
    CGXLandArea* ea = Land({e});
    AtWar();
    king->CAIKing::AddInvasionGeneral(*ea);
    ASSERT_EQ(king->GetGenerals().GetSize(), 1);
    // Taken from the list beforehand, because the peace removes the general from it and the object
    // is still questioned afterwards.
    CAIGeneral* g = *king->GetGenerals().Begin();
    // Another country's peace leaves it alone while its area has land.
    CGXCountry* third = Country(12);
    // The enemy stays at war with us here, so the invasion still has its purpose.
    g->NotifyPeace(*third, *enemy);
    EXPECT_FALSE(g->IsFinished() || g->IsCanceled());
    g->NotifyPeace(*country, *enemy);
    // Finished, not canceled: peace counts as a regular end of the job, and the general leaves the
    // king's list with it.
    EXPECT_TRUE(g->IsFinished());
    EXPECT_EQ(king->GetGenerals().GetSize(), 0);
}

// ============================================================== admirals

TEST_F(Generals, AnAdmiralWithoutABaseRejectsFleets)
{
    CProvince* zone = Sea(200);
    CGXSeaArea* sea = SeaArea({zone});
    king->AddAdmiral(*sea);
    CAIAdmiral* a = king->GetAdmiral(*sea);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetBase(), nullptr);
    CGXNavalUnit* fleet = MakeFleet(country, zone->id, kUnitNumbers + 1, 3.0f);
    // The king holds the fleet first, so the last check can show that a refusal leaves it with him
    // and not without an agent.
    king->AssignFleet(*fleet);
    EXPECT_FALSE(a->AssignFleet(*fleet));
    EXPECT_TRUE(a->HasRejectedUnit(*fleet));
    EXPECT_EQ(fleet->GetAgent(), king);
}

TEST_F(Generals, BlockadeValues)
{
    CProvince* zone = Sea(200);
    zone->shoreSea = 1;
    CProvince* port = Own(201, enemy);
    port->hasCity = 0;
    Link(zone, port);
    Port(port, zone);
    AtWar();
    CGXNavalUnit* ships = MakeFleet(enemy, zone->id, kUnitNumbers + 1, 3.0f);
    // The fleet counts toward the blockade value because it is on the port's own list, not because
    // of where it stands.
    port->port->ships.Append(ships);

    CAIBlockadePlan blockade(*king);
    const float income = port->GetYearlyIncome();
    // With one port in the zone, the value is its yearly income plus 3 for the fleet of 3 lying in
    // it. The priority then adds a flat 15 on top.
    EXPECT_FLOAT_EQ(blockade.CalcBlockadeValue(*zone), income + 3.0f);
    blockade.Evaluate(*zone, nullptr);
    EXPECT_FLOAT_EQ(blockade.GetPriority(), income + 3.0f + 15.0f);

    // Our own ports are no target; a lake or a zone without land never.
    CAIBreakBlockadePlan freeing(*king);
    // The only port on this zone is the enemy's. For the plan that frees our ports there is
    // nothing to do, so the priority is negative.
    freeing.Evaluate(*zone, nullptr);
    EXPECT_LT(freeing.GetPriority(), 0.0f);
    zone->area = CGXAreaDB::kAreaLake;
    blockade.Evaluate(*zone, nullptr);
    EXPECT_LT(blockade.GetPriority(), 0.0f);
    // Back to open sea before the next check, so that the missing shore alone accounts for its
    // result.
    zone->area = CGXAreaDB::kAreaSea;
    zone->shoreSea = 0;
    blockade.Evaluate(*zone, nullptr);
    EXPECT_LT(blockade.GetPriority(), 0.0f);
    // Takes the fleet off the list before the fixture deletes the port; the fleet was made
    // separately and is not the port's to end.
    port->port->ships.RemoveAll();
}

TEST_F(Generals, AFinishedBlockadeIsRenewed)
{
    CProvince* zone = Sea(200);
    zone->shoreSea = 1;
    CProvince* port = Own(201, enemy);
    Link(zone, port);
    Port(port, zone);
    CGXSeaArea* sea = SeaArea({zone});
    AtWar();
    // An income makes the port worth blockading again. Without any worth, the renewal would have
    // no reason to pass.
    port->income = 5;
    king->AddAdmiral(*sea);
    CAIAdmiral* a = king->GetAdmiral(*sea);
    // Called directly, without a blockade having run. The admiral judges the zone afresh from the
    // map, so the renewed plan depends on what the port is worth now.
    a->NotifyPlanFinished(AI_PLAN_BLOCKADE, *zone);
    ASSERT_EQ(a->GetConsideredCount(), 1);
    EXPECT_EQ(a->GetConsidered(0)->GetPlanType(), AI_PLAN_BLOCKADE);
    EXPECT_EQ(a->GetConsidered(0)->GetProvinceID(), zone->id);
}

// ======================================================= the king's hand-over

TEST_F(Generals, TheCapitalsGeneralStandsFirstEvenWhenAddedLast)
{
    CProvince* other = Own(100, country);
    CProvince* cap = Own(101, country);
    country->m_nCapital = cap->id;
    // Two records make a capital, the id on the country and the flag on the province, and the
    // tests keep them in step.
    cap->isCapital = 1;
    CGXLandArea* oa = Land({other});
    CGXLandArea* ca = Land({cap});
    king->AddGeneral(*oa);
    king->AddGeneral(*ca);
    king->AddGeneral(*oa);  // no second one
    ASSERT_EQ(king->GetGenerals().GetSize(), 2);
    EXPECT_EQ((*king->GetGenerals().Begin())->GetArea(), ca);
}

TEST_F(Generals, AnArmyGoesToTheNearestGeneral)
{
    // Four areas of ours: the capital's C, B1 and B2 bordering the army's
    // area U, and F far away with nothing bordering.
    CProvince* cap = Own(100, country, 0, 0);
    CProvince* b1 = Own(101, country, 0, 0);
    CProvince* b2 = Own(102, country, 0, 0);
    CProvince* f1 = Own(103, country, 10, 0);
    CProvince* f2 = Own(104, country, 20, 0);
    CProvince* u = Own(105, enemy, 0, 0);
    CProvince* lone = Own(106, enemy, 12, 0);
    country->m_nCapital = cap->id;
    cap->isCapital = 1;
    CGXLandArea* ca = Land({cap});
    CGXLandArea* b1a = Land({b1});
    CGXLandArea* b2a = Land({b2});
    CGXLandArea* f2a = Land({f2});
    CGXLandArea* f1a = Land({f1});
    CGXLandArea* ua = Land({u});
    Land({lone});
    // The far area f2 is added before the nearer f1, and the capital's area is left out until
    // later, so list order alone would give the wrong answer in the last case.
    for (CGXLandArea* a : {b1a, b2a, f2a, f1a})
        king->AddGeneral(*a);
    // Finds the receiver by its refusal: it returns the area of the first general in the king's
    // order that has rejected this army, or null if none has. Refusals are remembered per unit, so
    // each case needs a fresh army.
    const auto offeredTo = [&](CGXLandUnit* army) -> CGXOwnerArea* {
        EXPECT_FALSE(king->GiveToClosestGeneral(*army));  // stand-in plans take nothing
        for (CAIGeneral* g : king->GetGenerals())
            if (g->HasRejectedUnit(*army))
                return g->GetOwnerArea();
        return nullptr;
    };
    // Between two bordering areas without the capital: the earlier general.
    Border(ua, b2a);
    // The borders are entered in the opposite order to the generals, b2a first. The offer still
    // goes to b1a, so a tie is settled by the order of the generals and not of the borders.
    Border(ua, b1a);
    CGXLandUnit* a1 = Army(country, u->id, kUnitNumbers + 1, 1000.0f);
    EXPECT_EQ(offeredTo(a1), b1a);
    // The capital's area (0.0) before another bordering one (1.0).
    king->AddGeneral(*ca);
    Border(ua, ca);
    CGXLandUnit* a2 = Army(country, u->id, kUnitNumbers + 2, 1000.0f);
    EXPECT_EQ(offeredTo(a2), ca);
    // An army in a general's own area goes to it at once.
    CGXLandUnit* a3 = Army(country, b2->id, kUnitNumbers + 3, 1000.0f);
    EXPECT_EQ(offeredTo(a3), b2a);
    // Bordering none: the nearest first province (f1 at 10 before f2 at 20).
    CGXLandUnit* a4 = Army(country, lone->id, kUnitNumbers + 4, 1000.0f);
    // The army stands at 12. That is 2 from f1 at 10, 8 from f2 at 20, and 12 from the areas at 0.
    EXPECT_EQ(offeredTo(a4), f1a);
}

TEST_F(Generals, AFleetInPortIsMeasuredFromItsSeaZone)
{
    CProvince* cap = Own(100, country, 0, 0);
    country->m_nCapital = cap->id;
    cap->isCapital = 1;
    CProvince* z1 = Sea(200, 0, 0);
    CProvince* z2 = Sea(201, 50, 0);
    CProvince* z3 = Sea(202, 100, 0);
    CGXLandArea* ca = Land({cap});
    CGXSeaArea* s1 = SeaArea({z1});
    CGXSeaArea* s2 = SeaArea({z2});
    CGXSeaArea* s3 = SeaArea({z3});
    // Only s2 touches the capital's land. That puts its admiral at the front of the king's list
    // although the one for s3 was added earlier.
    Border(ca, s2);
    Border(s1, s3);
    Border(s1, s2);
    king->AddAdmiral(*s3);
    king->AddAdmiral(*s2);  // next to the capital's area: first
    ASSERT_EQ(*king->GetAdmirals().Begin(), king->GetAdmiral(*s2));
    // The fleet lies in the land province, but its port opens on z1. That makes s1 the starting
    // point, and s1 borders both seas that have an admiral.
    Port(cap, z1);
    CGXNavalUnit* fleet = MakeFleet(country, cap->id, kUnitNumbers + 1, 3.0f);
    king->AssignFleet(*fleet);
    EXPECT_FALSE(king->GiveToClosestAdmiral(*fleet));
    EXPECT_TRUE(king->GetAdmiral(*s2)->HasRejectedUnit(*fleet));
    EXPECT_FALSE(king->GetAdmiral(*s3)->HasRejectedUnit(*fleet));
}

TEST_F(Generals, TheGarrisonBudgetIsSharedByTheDefencePriorities)
{
    CGXLandArea* a[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = Land({Own(100 + i, country)});
        king->AddGeneral(*a[i]);
    }
    // These add up to 4, and the shares below add up to 0.25. Each plan thus gets 0.25 times its
    // part of the sum: 0.25 * 2 / 4 = 0.125 and 0.25 * 1 / 4 = 0.0625.
    const float priorities[] = {2.0f, 1.0f, 1.0f};
    for (int i = 0; i < 3; ++i)
        king->GetGeneral(*a[i])->GetDefendPlan()->SetPriority(priorities[i]);
    king->HandleLandAreaAdded();
    EXPECT_FLOAT_EQ(king->GetGeneral(*a[0])->GetDefendPlan()->GetDefenceShare(), 0.125f);
    EXPECT_FLOAT_EQ(king->GetGeneral(*a[1])->GetDefendPlan()->GetDefenceShare(), 0.0625f);
    EXPECT_FLOAT_EQ(king->GetGeneral(*a[2])->GetDefendPlan()->GetDefenceShare(), 0.0625f);
    for (int i = 0; i < 3; ++i)
        king->GetGeneral(*a[i])->GetDefendPlan()->SetPriority(0.0f);
    // With a sum of 0 there is nothing to divide by, so the shares must come out as 0 and not as
    // the result of a division by zero.
    king->HandleLandAreaAdded();
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(king->GetGeneral(*a[i])->GetDefendPlan()->GetDefenceShare(), 0.0f);
}

TEST_F(Generals, AGainedProvinceAndAnEndedBlockadeServeWaitingRequests)
{
    CProvince* home = Own(100, country);
    home->SetAIAgent(king);
    TestPlan& asker = Plan(*king, "asker", 5.0f);
    king->RequestBarrack(asker, *home);
    king->RequestPort(asker, *home);
    CProvince* gained = Own(101, country);
    // The counter is compared with its earlier value, so whatever the requests themselves added
    // does not matter.
    const int before = KingOf(country).available;
    // The province already has its new owner, and the call names the old one. The king can tell a
    // gain from a loss by comparing the two.
    king->NotifyProvinceOwnerChanged(enemy, *gained);
    EXPECT_EQ(KingOf(country).available, before + 1);
    EXPECT_TRUE(king->GetProvinceList().Contains(gained));
    EXPECT_EQ(gained->GetAIAgent(), king);
    // A blockade's start does nothing; its end looks at the port again.
    king->NotifyBlockade(*home, true);
    EXPECT_EQ(KingOf(country).available, before + 1);
    // A port that was blockaded can be used again once the blockade ends, so this is the moment to
    // look at the waiting request.
    king->NotifyBlockade(*home, false);
    EXPECT_EQ(KingOf(country).available, before + 2);
    // A province we lose leaves the list.
    gained->owner = enemy;
    king->NotifyProvinceOwnerChanged(country, *gained);
    EXPECT_FALSE(king->GetProvinceList().Contains(gained));
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

TEST_F(Generals, AnIdleFleetAtSeaMakesForThePortNearestTheCapital)
{
    CProvince* cap = Own(100, country, 0, 0);
    country->m_nCapital = cap->id;
    cap->isCapital = 1;
    CProvince* zone = Sea(200);
    zone->shoreSea = 1;
    Link(cap, zone);
    CGXSeaArea* sea = SeaArea({zone});
    Land({cap});
    king->AddAdmiral(*sea);
    CAIAdmiral* a = king->GetAdmiral(*sea);
    CGXNavalUnit* fleet = MakeFleet(country, zone->id, kUnitNumbers + 1, 3.0f);
    // The fleet is handed over directly, without the king's search, so that the idle check is the
    // only thing under test.
    a->AcceptUnit(*fleet);
    ASSERT_TRUE(a->GetFleetList()->Contains(fleet));

    // Without a port of ours it stays: no order at all, none to province 0.
    worldtest::MoveOrders().clear();
    a->CheckIdleFleets();
    EXPECT_TRUE(worldtest::MoveOrders().empty());

    Port(cap, zone);
    a->CheckIdleFleets();
    // This has to stop the test if it fails, since back() on an empty vector is undefined.
    ASSERT_FALSE(worldtest::MoveOrders().empty());
    EXPECT_EQ(worldtest::MoveOrders().back(), cap->id);
    for (int to : worldtest::MoveOrders())
        EXPECT_NE(to, 0);
}

// A plan whose evaluation starts another list walk of its minister.
class Nesting : public CAIMilitaryPlan {
public:
    Nesting(CAIKing& king, CAIMilitaryMinister& m) : CAIMilitaryPlan(king), minister(m) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_CONQUER; }
    // Runs while the minister is walking its province list, and starts a second walk of the same
    // list. Both walks need the same province marks, and the inner one would upset those of the
    // outer.
    void Evaluate(CProvince& p, CGXOwnerArea* area) override
    {
        CAIMilitaryPlan::Evaluate(p, area);
        minister.ConsiderPlan(AI_CONSIDER_CONQUER, minister.GetProvinceList(), nullptr);
    }
    using CAIMilitaryPlan::Evaluate;
    CAIMilitaryMinister& minister;
};

TEST_F(Generals, AListWalkInsideAnotherFailsAnAssertion)
{
#ifdef NDEBUG
    // With NDEBUG defined, assert compiles to nothing, so the nested walk would not end the
    // process and there would be no death to observe.
    GTEST_SKIP() << "assertions are off";
#else
    CProvince* home = Own(100, country);
    CGXLandArea* area = Land({home});
    Commander& c = StartedCommander(*area);
    c.SetSparePlan(AI_CONSIDER_CONQUER, new Nesting(*king, c));
    // EXPECT_DEATH runs the statement in a child process, so the marks it leaves set do not carry
    // over into this one or later tests.
    EXPECT_DEATH(c.ConsiderPlan(AI_CONSIDER_CONQUER, c.GetProvinceList(), nullptr), "marks are already in use");
#endif
}

TEST_F(Generals, ArmiesNoRequestTookAreOfferedToTheGenerals)
{
    CProvince* home = Own(100, country);
    CGXLandArea* area = Land({home});
    king->AddGeneral(*area);
    CGXLandUnit* army = Army(country, home->id, kUnitNumbers + 1, 1000.0f);
    king->AssignArmy(*army);
    EXPECT_TRUE(king->IsTickPending(AI_RESOURCE_ARMY));
    // Handles the request directly instead of waiting for the pending tick to come due.
    king->HandleRequest(AI_RESOURCE_ARMY);
    // The general's plans take nothing yet: it refused, the king keeps it.
    EXPECT_TRUE(king->GetGeneral(*area)->HasRejectedUnit(*army));
    EXPECT_EQ(army->GetAgent(), king);
    EXPECT_TRUE(king->GetArmyList()->Contains(army));
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

TEST_F(Generals, DeletingAGeneralDeletesItsPrototypesAndConsideredPlans)
{
    CProvince* home = Own(100, country);
    CProvince* e1 = Own(110, enemy);
    CProvince* e2 = Own(111, enemy);
    CGXLandArea* area = Land({home});
    // This general is not entered with the king, so the test alone holds it and can delete it
    // without leaving an entry in his lists.
    auto* g = new CAIGeneral(*king);
    g->Create(*king);
    g->Start(*area);
    Script s;
    g->SetSparePlan(AI_CONSIDER_CONQUER, new Scripted(*king, s));
    s.priority = {{110, 2.0f}, {111, 1.0f}};
    ASSERT_TRUE(g->ConsiderPlan(AI_CONSIDER_CONQUER, *e1));
    ASSERT_TRUE(g->ConsiderPlan(AI_CONSIDER_CONQUER, *e2));
    std::vector<CAIAgent*> owned;
    // Empty slots are skipped. Four prototypes are filled, the scripted one in the conquest slot
    // among them.
    for (int k = 0; k < CAIMilitaryMinister::kSpareSlots; ++k)
        if (g->GetSparePlan(k))
            owned.push_back(g->GetSparePlan(k));
    ASSERT_EQ(owned.size(), 4u);
    owned.push_back(g->GetConsidered(0));
    owned.push_back(g->GetConsidered(1));
    CAIAgent* defence = g->GetDefendPlan();
    ASSERT_NE(defence, nullptr);
    // Read only after everything has been built, so the differences below come from the delete
    // alone.
    const int live = CAIAgent::CountLive();
    const int deleted = CAIAgent::CountDeleted();
    delete g;
    // Six plans it owned, the running defence plan, and the general.
    EXPECT_EQ(CAIAgent::CountDeleted() - deleted, 8);
    // Both counters must move by the same amount; fewer live agents without as many deletions, or
    // the reverse, would mean the books do not match.
    EXPECT_EQ(live - CAIAgent::CountLive(), 8);
    for (CAIAgent* a : owned)
        EXPECT_FALSE(CAIAgent::IsLive(a));
    EXPECT_FALSE(CAIAgent::IsLive(defence));
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

// A fleet whose expected attrition the test sets.
class WornFleet : public CGXNavalUnit {
public:
    using CGXNavalUnit::CGXNavalUnit;
    float GetAttritionLosses() override { return losses; }
    float losses = 0.0f;
};

// A blockade holding fleets of its own (its naval attack base will hold
// them).
class HoldingBlockade : public CAIBlockadePlan {
public:
    using CAIBlockadePlan::CAIBlockadePlan;
    // Gives the plan a list that the test can fill, so HasWon has fleets whose losses it can
    // weigh.
    CGXFleetList* GetFleetList() override { return &fleets; }
    CGXFleetList fleets;
};

TEST_F(Generals, ABlockadeIsWonBeforeTheSeaWearsItsFleetDownOrWhenNothingIsLeftToBlock)
{
    CProvince* zone = Sea(200);
    zone->shoreSea = 1;
    CProvince* port = Own(201, enemy);
    Link(zone, port);
    Port(port, zone);
    AtWar();
    CGXNavalUnit* ships = MakeFleet(enemy, zone->id, kUnitNumbers + 1, 3.0f);
    port->port->ships.Append(ships);

    HoldingBlockade blockade(*king);
    blockade.Evaluate(*zone, nullptr);
    ASSERT_GT(blockade.GetPriority(), 0.0f);
    // The wanted strength has two parts: ten times a warship's fire and shock together, and 0.8 of
    // the power of the fleet lying in the port.
    EXPECT_FLOAT_EQ(blockade.CalcWantedPower(),
                    10.0f * (country->GetWarshipFire() + country->GetWarshipShock()) + 0.8f * ships->GetPower());

    auto* fleet = new WornFleet(country);
    fleet->SetShips(5.0f, 0.0f, 0.0f);
    unitmaker::Finish(fleet, country, kUnitNumbers + 2, zone->id, true);
    blockade.fleets.Append(fleet);
    // Just under the bound. At 0.8 itself the blockade counts as won, so the comparison includes
    // the limit.
    fleet->losses = 0.79f;
    EXPECT_FALSE(blockade.HasWon());
    fleet->losses = 0.8f;
    EXPECT_TRUE(blockade.HasWon());
    // Nothing left to blockade: won whatever the fleets.
    fleet->losses = 0.0f;
    // The losses are back at 0, so the fleet's wear cannot be the reason any more. The port is
    // emptied and put under our control, which takes away both things that gave it value.
    port->port->ships.RemoveAll();
    port->controller = country;
    EXPECT_TRUE(blockade.HasWon());
    // The list is a member of a local plan and goes away with it, so the fleet is taken off it
    // first.
    blockade.fleets.RemoveAll();
}

// Whether a blockade is still worth its fleet is asked by summing the ports
// only until the limit is reached: the answer must be the whole value's, at
// limits on and around that value, whichever port holds the worth.
TEST_F(Generals, ABlockadesWorthIsBelowALimitExactlyWhenItsWholeValueIs)
{
    CProvince* zone = Sea(200);
    zone->shoreSea = 1;
    CProvince* first = Own(201, enemy);
    CProvince* second = Own(202, enemy);
    CProvince* ours = Own(203, country);
    for (CProvince* p : {first, second, ours}) {
        Link(zone, p);
        Port(p, zone);
    }
    AtWar();
    CGXNavalUnit* ships = MakeFleet(enemy, zone->id, kUnitNumbers + 1, 3.0f);
    CAIBlockadePlan blockade(*king);
    struct Case {
        int firstIncome, secondIncome;
        bool shipsInSecond;
    } cases[] = {{0, 0, false}, {0, 0, true}, {4, 0, false}, {0, 4, false}, {4, 9, false}, {0, 9, true}, {7, 0, true}};
    // Our own port lies on the same zone. If the shortened sum treated its 20 differently from the
    // full value, the limits close to that value would show it.
    ours->income = 20;
    for (const Case& c : cases) {
        first->income = c.firstIncome;
        second->income = c.secondIncome;
        // Emptied in every round, so the fleet is neither carried into a case without ships nor
        // listed twice.
        second->port->ships.RemoveAll();
        if (c.shipsInSecond)
            second->port->ships.Append(ships);
        const float v = blockade.CalcBlockadeValue(*zone);
        // At v itself the answer must be no, because v < v is false. One float step lower is no as
        // well, and one step higher is yes, so even the smallest rounding difference between the
        // two sums would show. The step toward 31 goes up as long as v is below 31.
        for (float limit : {0.0f, 0.1f, 1.0f, v, std::nextafter(v, 0.0f), std::nextafter(v, 31.0f), 30.0f})
            EXPECT_EQ(blockade.IsBlockadeValueBelow(*zone, limit), v < limit)
                << c.firstIncome << "/" << c.secondIncome << "/" << c.shipsInSecond << " value " << v << " limit "
                << limit;
    }
    second->port->ships.RemoveAll();
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

TEST_F(Generals, AnAdmiralStaysWhileAnyOfOurLandAreasBordersItsSea)
{
    CProvince* zone = Sea(200);
    CGXSeaArea* sea = SeaArea({zone});
    CGXLandArea* one = Land({Own(100, country)});
    CGXLandArea* two = Land({Own(101, country)});
    // The areas are entered in the country's list, since the king decides over all of our land
    // areas and not just the one that changed.
    country->m_landAreas.Append(one);
    country->m_landAreas.Append(two);
    // Entered on the land side only; what counts is whether one of our areas names the sea as its
    // neighbour.
    one->neighbors.Append(new CGXNeighborArea{sea, 1});
    king->CAIKing::NotifySeaAreaAdded(*sea);
    ASSERT_NE(king->GetAdmiral(*sea), nullptr);
    // The second area stops bordering it; the first still does.
    king->CAIKing::NotifySeaAreaRemoved(*sea);
    EXPECT_NE(king->GetAdmiral(*sea), nullptr);
    // Removes the last border with this sea, so the same notice as before now ends the admiral.
    one->neighbors.FreeAll();
    king->CAIKing::NotifySeaAreaRemoved(*sea);
    EXPECT_EQ(king->GetAdmiral(*sea), nullptr);
    // The fixture deletes these areas later, so the country must not keep them on its list.
    country->m_landAreas.RemoveAll();
}

// The router passes over a general's moves that it would not act on, and
// calls it for all the others: the acting calls are those every general
// would have made, for moves in and out of its area, aboard, of its own
// armies, and when an earlier subscriber hands the army over or moves it.
TEST_F(Generals, AMoveReachesTheGeneralsThatActOnIt)
{
    CProvince* p1 = Own(100, country);
    CProvince* p2 = Own(101, country);
    CProvince* p3 = Own(102, country);
    CGXLandArea* l1 = Land({p1});
    CGXLandArea* l2 = Land({p2});
    // This area has no general. A move into it should reach neither listener unless the army
    // belongs to one of them.
    Land({p3});
    auto listener = [&](CGXLandArea& area, const char* tag) -> MoveListener& {
        auto* g = new MoveListener(*king, tag);
        g->Create(*king);
        king->AddAgent(*g);
        g->Start(area);
        g->Subscribe(AI_NOTIFY_ARMY_MOVED, false);
        return *g;
    };
    MoveListener& g1 = listener(*l1, "g1");
    MoveListener& g2 = listener(*l2, "g2");
    auto* watcher = new MoveWatcher(*king, "plan", 0.0f);
    watcher->Create(*king);
    king->AddAgent(*watcher);
    watcher->Start();
    // Subscribed after both generals, yet it is told before them: the true puts it ahead of those
    // subscribed with false. The last two cases depend on this, as the plan must change the army
    // before the generals' turn comes.
    watcher->Subscribe(AI_NOTIFY_ARMY_MOVED, true);

    // One move: where the army stands, whose it is, what the plan does to it while the move is
    // being told, and the full expected order of acting calls.
    struct Case {
        const char* why;
        int at;
        MoveListener* agent;
        std::function<void(CGXLandUnit&)> meanwhile;
        std::vector<std::string> acting;
    };
    const Case cases[] = {
        {"in the first general's area", 100, nullptr, nullptr, {"plan", "g1"}},
        {"in the second's", 101, nullptr, nullptr, {"plan", "g2"}},
        {"in an area without a general", 102, nullptr, nullptr, {"plan"}},
        {"aboard a fleet, nowhere", 0, nullptr, nullptr, {"plan"}},
        {"the second's own army in the first's area: as its agent first, then in the list", 100, &g2, nullptr,
         {"g2", "plan", "g1", "g2"}},
        {"handed to the second by the plan while the move is told", 102, nullptr,
         [&](CGXLandUnit& a) { a.SetAgent(&g2); }, {"plan", "g2"}},
        {"put in the second's area by the plan while the move is told", 102, nullptr,
         [&](CGXLandUnit& a) { a.SetLocation(101); }, {"plan", "g2"}},
    };
    // Starts at an offset of its own and goes up before each use, so every case gets an army with
    // a new number.
    uint32_t number = kUnitNumbers + 40;
    for (const Case& c : cases) {
        CGXLandUnit* army = Army(country, c.at, ++number, 1000.0f);
        army->SetAgent(c.agent);
        watcher->then = c.meanwhile;
        Calls().clear();
        g1.heard = g2.heard = 0;
        // The router is called directly. It has to look at the army's agent and place when it
        // reaches each general, not once at the start, or it would miss what the plan changed
        // meanwhile.
        CAIRouter::NotifyArmyMoved(*army);
        EXPECT_EQ(Calls(), c.acting) << c.why;
        // Nothing else reached them: every call they heard was one they act on.
        const auto count = [&](const char* tag) {
            // Counts how often a tag occurs among the expected calls. In the case of the second's
            // own army, g2 occurs twice, so it must have been called exactly twice.
            return static_cast<int>(std::count(c.acting.begin(), c.acting.end(), std::string(tag)));
        };
        EXPECT_EQ(g1.heard, count("g1")) << c.why;
        EXPECT_EQ(g2.heard, count("g2")) << c.why;
        watcher->then = nullptr;
        // The army outlives its case, so it is freed from the listener and put back where it
        // started before the next one begins.
        army->SetAgent(nullptr);
        army->SetLocation(c.at);
    }
}

}  // namespace
}  // namespace aitest
