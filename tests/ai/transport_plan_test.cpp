// The sea transport: the room an army needs, the route over land to the
// coast and over sea, loading, sailing, the fleet deadline and where the
// army goes when the transport ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "AIFixture.h"
#include "ai/Requests.h"
#include "ai/TransportPlan.h"
#include "session/Timer.h"
#include "sprites/Terrain.h"

namespace aitest {
namespace {

constexpr int A = 10;

TEST(TransportNeed, OnePlacePerBegunThousandMenAndTenGuns)
{
    struct Case {
        int infantry, cavalry, artillery, need;
    };
    const Case cases[] = {
        {12500, 999, 20, 16}, {1000, 0, 0, 1}, {1001, 0, 0, 2}, {0, 0, 0, 0}, {0, 1, 1, 2}, {0, 0, 11, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAITransportPlan::TransportNeed(c.infantry, c.cavalry, c.artillery), c.need)
            << c.infantry << "/" << c.cavalry << "/" << c.artillery;
    EXPECT_EQ(CAITransportPlan::FleetCapacity(2, 3, 5), 15);
}

class Transports : public AIFixture {
protected:
    Transports()
    {
        for (int t = 0; t < CTerrain::kTypes; ++t) {
            savedCosts[t] = CTerrain::TerrainMoveCost[t];
            CTerrain::TerrainMoveCost[t] = 1.0;
        }
        gpTimer->SetDate(CDate(0, 0, 1500));
        country = Computer(A);
        king = country->GetKing();
        // 300 inland, 301 on the coast, 302 and 303 at sea, 304 the far
        // coast, 305 inland beyond it; 310 a sea nobody can reach.
        inland = Land(300, 0);
        coast = Land(301, 100);
        sea1 = Sea(302, 200);
        sea2 = Sea(303, 300);
        landing = Land(304, 400);
        beyond = Land(305, 500);
        lonely = Sea(310, 2000);
        Link(inland, coast);
        Link(coast, sea1);
        Link(sea1, sea2);
        Link(sea2, landing);
        Link(landing, beyond);
        country->m_anTotalUnits[kTotalTransports] = 10;
        parent = &Plan(*king, "garrison", 10.0f);
    }
    ~Transports() override
    {
        ProcessNowQueue();
        for (int t = 0; t < CTerrain::kTypes; ++t)
            CTerrain::TerrainMoveCost[t] = savedCosts[t];
    }
    CProvince* Land(int id, int x)
    {
        CProvince* p = Prov(id);
        Province(id, country, country, false);
        p->unitX = x;
        p->climate = 1;
        p->income = 50;
        p->discoveredBy[A] = 1;
        return p;
    }
    CProvince* Sea(int id, int x)
    {
        CProvince* p = Prov(id);
        p->terrain = kTerrainSea;
        p->area = 148;
        p->unitX = x;
        p->climate = 1;
        p->discoveredBy[A] = 1;
        return p;
    }
    static void Link(CProvince* a, CProvince* b)
    {
        a->AddNeighbor({b->id, kCrossBorder, 0});
        b->AddNeighbor({a->id, kCrossBorder, 0});
    }
    CGXLandUnit* Troops(int province, float infantry, float cavalry = 0.0f, float artillery = 0.0f)
    {
        CGXLandUnit* u = MakeArmy(country, province, ++number, infantry, cavalry, artillery);
        u->SetCountry(country);
        return u;
    }
    CGXNavalUnit* Ships(int province, float transports)
    {
        auto* f = new CGXNavalUnit(country);
        f->SetShips(0.0f, 0.0f, transports);
        unitmaker::Finish(f, country, ++number, province, true);
        f->SetCountry(country);
        return f;
    }
    // The transport the parent started for the army, if any.
    CAITransportPlan* Running()
    {
        for (CAIAgent* a : parent->GetSubAgents())
            if (auto* t = dynamic_cast<CAITransportPlan*>(a))
                return t;
        return nullptr;
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    TestPlan* parent = nullptr;
    CProvince *inland, *coast, *sea1, *sea2, *landing, *beyond, *lonely;
    uint32_t number = 95000;
    double savedCosts[CTerrain::kTypes];
};

TEST_F(Transports, AnArmyTooBigForAllTheFleetsIsNotCarried)
{
    CGXLandUnit* army = Troops(300, 12500.0f, 999.0f, 20.0f);
    country->m_anTotalUnits[kTotalTransports] = 5;
    country->m_anTotalUnits[kTotalGalleys] = 3;
    country->m_anTotalUnits[kTotalWarships] = 2;
    CAITransportPlan plan(*king);
    plan.Create(*king);
    plan.Evaluate(*army, *beyond);
    EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f) << "capacity 15 for a need of 16";
    country->m_anTotalUnits[kTotalTransports] = 6;
    plan.Evaluate(*army, *beyond);
    EXPECT_FLOAT_EQ(plan.GetPriority(), 1.0f);
    EXPECT_GT(plan.GetMoves(), 0);
    // The agent answers 2 where no transport can go, and starts none.
    CGXLandUnit* other = Troops(300, 1000.0f);
    EXPECT_EQ(parent->Transport(*other, *lonely), 2);
    EXPECT_EQ(Running(), nullptr);
}

TEST_F(Transports, TheArmyMarchesToTheCoastAndAFleetIsAskedFor)
{
    CGXLandUnit* army = Troops(300, 2500.0f);
    army->SetAgent(parent);
    parent->armies.Append(army);
    worldtest::MoveOrders().clear();
    ASSERT_EQ(parent->Transport(*army, *beyond), 0);
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(army->GetAgent(), plan);
    EXPECT_EQ(plan->GetLoadPoint(), sea1);
    EXPECT_TRUE(plan->IsLoading());
    EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>({301})) << "over land to the coast only";
    auto* request = static_cast<CAIFleetRequest*>(plan->GetRequest(AI_RESOURCE_FLEET));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->capacity, 3);
    EXPECT_EQ(request->province, sea1);
    EXPECT_EQ(&plan->GetRootPlan(), parent) << "it competes with its parent's priority";

    // A fleet nobody can bring to the coast is refused; one there loads at
    // once: the army is ordered into the fleet's sea zone.
    CGXNavalUnit* stuck = Ships(310, 2.0f);
    EXPECT_FALSE(plan->AssignFleet(*stuck));
    EXPECT_TRUE(plan->HasRejectedUnit(*stuck));
    army->SetInProvince(301);
    CGXNavalUnit* fleet = Ships(302, 2.0f);
    worldtest::MoveOrders().clear();
    EXPECT_TRUE(plan->AssignFleet(*fleet));
    EXPECT_EQ(fleet->GetAgent(), plan);
    EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>({302})) << "no order for the fleet, the army boards";
    EXPECT_EQ(request->capacity, 0) << "the request is fulfilled";
}

TEST_F(Transports, AnArmyOnTheCoastWaitsWhereItStands)
{
    CGXLandUnit* army = Troops(301, 900.0f);
    worldtest::MoveOrders().clear();
    ASSERT_TRUE(parent->AcceptAndTransport(*army, *beyond));
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetLoadPoint(), sea1);
    EXPECT_TRUE(worldtest::MoveOrders().empty());
    // Already there: taken and kept, no transport.
    CGXLandUnit* here = Troops(305, 900.0f);
    EXPECT_TRUE(parent->AcceptAndTransport(*here, *beyond));
    EXPECT_EQ(here->GetAgent(), parent);
}

// On the coast and on the march elsewhere: the army is stopped where it
// stands, and the stop does not end its own transport.
TEST_F(Transports, AnArmyOnTheCoastThatIsMovingIsStoppedThere)
{
    CGXLandUnit* army = Troops(301, 900.0f);
    army->GetPath().Append(300);
    worldtest::MoveOrders().clear();
    const size_t seen = worldtest::DeliveredList().size();
    ASSERT_TRUE(parent->AcceptAndTransport(*army, *beyond));
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    int stops = 0;
    for (size_t i = seen; i < worldtest::DeliveredList().size(); ++i)
        stops += worldtest::DeliveredList()[i].type == _CGXEVT_UNITMOVECANCEL_ &&
                 worldtest::DeliveredList()[i].receiver == army->GetID();
    EXPECT_EQ(stops, 1) << "the army's march is cancelled";
    EXPECT_TRUE(worldtest::MoveOrders().empty()) << "and it is given no new one";
    EXPECT_EQ(plan->GetLoadPoint(), sea1);
    EXPECT_FALSE(plan->IsCanceled());
    EXPECT_EQ(army->GetAgent(), plan);
    EXPECT_TRUE(plan->GetArmyList()->Contains(army));
}

TEST_F(Transports, WithoutAFleetForAYearAMonthAndADayTheTransportIsCancelled)
{
    CGXLandUnit* army = Troops(300, 900.0f);
    ASSERT_EQ(parent->Transport(*army, *beyond), 0);
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    CDate day = gpTimer->GetDate();
    day.AddDays(391);
    gpTimer->SetDate(day);
    plan->NotifyTick(0);
    EXPECT_FALSE(plan->IsCanceled()) << "391 days are still within the limit";
    day.AddDays(1);
    gpTimer->SetDate(day);
    plan->NotifyTick(0);
    EXPECT_TRUE(plan->IsCanceled());
    EXPECT_EQ(army->GetAgent(), king) << "a cancelled transport gives the army to the king";
    EXPECT_TRUE(king->GetArmyList()->Contains(army));
}

TEST_F(Transports, AFinishedTransportGivesTheArmyToItsParent)
{
    CGXLandUnit* army = Troops(300, 900.0f);
    ASSERT_EQ(parent->Transport(*army, *beyond), 0);
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    // A fleet on its way keeps the plan past the deadline.
    CGXNavalUnit* fleet = Ships(303, 1.0f);
    ASSERT_TRUE(plan->AssignFleet(*fleet));
    CDate day = gpTimer->GetDate();
    day.AddDays(500);
    gpTimer->SetDate(day);
    plan->NotifyTick(0);
    EXPECT_FALSE(plan->IsCanceled());
    plan->Finish();
    EXPECT_EQ(army->GetAgent(), parent);
    EXPECT_TRUE(parent->armies.Contains(army));
    EXPECT_EQ(fleet->GetAgent(), king);
}

// The army walks into the fleet's sea zone and embarks as the game boards
// it: the plan hears it and the fleet sails for the far coast.
TEST_F(Transports, AnArmyThatEmbarksSetsSail)
{
    CGXLandUnit* army = Troops(301, 900.0f);
    ASSERT_TRUE(parent->AcceptAndTransport(*army, *beyond));
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    CGXNavalUnit* fleet = Ships(302, 2.0f);
    ASSERT_TRUE(plan->AssignFleet(*fleet));
    ASSERT_TRUE(plan->IsLoading());
    worldtest::MoveOrders().clear();
    army->SetInProvince(302, fleet);
    ASSERT_EQ(army->GetCarryingFleet(), fleet);
    EXPECT_FALSE(plan->IsLoading()) << "the plan did not hear that its army is aboard";
    EXPECT_EQ(plan->GetLoadPoint(), landing);
    EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>({303}));
    fleet->UnloadArmy(*army);
}

// On the host an order is carried out as it is given: a fleet that cannot
// sail is stopped at once, and the transport, cancelled, gives its fleets
// back to the king while it is still ordering them. The fleets that left it
// get no order, and the walk never reads the places they held.
CAITransportPlan* gStoppingPlan = nullptr;
CGXNavalUnit* gStoppingFleets[3] = {};
SessionHooks::ProcessHook gHookBefore = nullptr;

int StopTheFirstFleetOrdered(CGXEvent* e)
{
    const int answer = gHookBefore ? gHookBefore(e) : 0;
    if (gStoppingPlan && e->GetType() == _CGXEVT_UNITMOVE_ADD_DEST_)
        for (CGXNavalUnit* f : gStoppingFleets)
            if (f->GetID() == static_cast<CGXUnitMoveAddDestEvent*>(e)->GetData()->unit) {
                CAITransportPlan* plan = gStoppingPlan;
                gStoppingPlan = nullptr;
                plan->NotifyFleetStopped(*f);
                break;
            }
    return answer;
}

TEST_F(Transports, AFleetStoppedByItsOrderEndsTheVoyageAndTheOtherFleetsGetNone)
{
    CGXLandUnit* army = Troops(301, 900.0f);
    ASSERT_TRUE(parent->AcceptAndTransport(*army, *beyond));
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    // On their way to the loading point, so that none merges with another.
    CGXNavalUnit* fleets[3] = {Ships(303, 1.0f), Ships(303, 1.0f), Ships(303, 1.0f)};
    for (CGXNavalUnit* f : fleets)
        ASSERT_TRUE(plan->AssignFleet(*f));
    ASSERT_EQ(plan->GetFleetList()->GetSize(), 3);
    ASSERT_TRUE(plan->IsLoading());
    worldtest::MoveOrders().clear();
    gStoppingPlan = plan;
    std::copy(std::begin(fleets), std::end(fleets), std::begin(gStoppingFleets));
    gHookBefore = SessionHooks::GetProcessHook();
    SessionHooks::SetProcessHook(StopTheFirstFleetOrdered);
    army->SetInProvince(302, fleets[0]);
    SessionHooks::SetProcessHook(gHookBefore);
    EXPECT_TRUE(plan->IsCanceled());
    EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>({303})) << "only the fleet ordered first set sail";
    EXPECT_TRUE(plan->GetFleetList()->IsEmpty());
    for (CGXNavalUnit* f : fleets)
        EXPECT_NE(f->GetAgent(), plan);
    fleets[0]->UnloadArmy(*army);
}

TEST_F(Transports, AnArmyAlreadyAboardSailsAtOnce)
{
    CGXNavalUnit* fleet = Ships(302, 2.0f);
    CGXLandUnit* army = Troops(302, 900.0f);
    fleet->SetAgent(parent);
    parent->fleets.Append(fleet);
    army->SetAgent(parent);
    parent->armies.Append(army);
    army->SetCarryingFleet(fleet);
    if (fleet->GetUnitsOnBoardList())
        fleet->GetUnitsOnBoardList()->Append(army);
    army->SetLocation(0);
    worldtest::MoveOrders().clear();
    ASSERT_EQ(parent->Transport(*army, *beyond), 0);
    CAITransportPlan* plan = Running();
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(fleet->GetAgent(), plan);
    EXPECT_FALSE(plan->IsLoading());
    EXPECT_EQ(plan->GetLoadPoint(), landing);
    EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>({303})) << "the fleet sails for the far coast";
    army->SetCarryingFleet(nullptr);
    if (fleet->GetUnitsOnBoardList())
        fleet->GetUnitsOnBoardList()->Remove(army);
}

}  // namespace
}  // namespace aitest
