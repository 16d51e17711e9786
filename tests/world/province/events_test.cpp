// The province's event handler and month, ownership and conquest, units,
// blockade, piracy and strategic value, and the goods prices.
#include <memory>
#include <utility>

#include "../../military/UnitMaker.h"
#include "world/Global.h"
#include "world/MinorCountries.h"
#include "ProvinceFixture.h"
#include "foundation/Random.h"
#include "session/EventClasses.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "sprites/GameMapBase.h"
#include "world/Province.h"
#include "nations/Construction.h"
#include "nations/Country.h"

namespace {

using worldtest::ProvinceFixture;

class ProvinceEvents : public ProvinceFixture {
protected:
    static CGXID Receiver(int id) { return CGXID(kIdTypeProvince, static_cast<uint32_t>(id)); }

    static int Change(int type, int province, float change)
    {
        CGXProvinceIncomeEvent e(type, Receiver(province));
        e.GetData()->change = change;
        return P(province).Update(&e);
    }
};

TEST_F(ProvinceEvents, ChangeEventsAndTheirResults)
{
    P(20).income = 3;
    P(20).revoltRiskModifier = 3;
    EXPECT_EQ(Change(339, 20, 2.9f), 3);
    EXPECT_EQ(P(20).income, 5);
    EXPECT_EQ(Change(339, 20, -9.0f), 3);
    EXPECT_EQ(P(20).income, 0);  // a negative income is repaired here
    EXPECT_EQ(Change(340, 20, 1.5f), 3);
    EXPECT_EQ(P(20).manpower, 1);
    EXPECT_EQ(Change(342, 20, 4.7f), 3);
    EXPECT_EQ(P(20).tolerance, 4);
    EXPECT_EQ(Change(343, 20, -10.0f), 3);
    EXPECT_EQ(P(20).revoltRiskModifier, 0);

    CGXIntEvent culture(284, Receiver(20));
    culture.GetData()->value = 12;
    EXPECT_EQ(P(20).Update(&culture), 3);
    EXPECT_EQ(P(20).culture, 12);
    culture.GetData()->value = 5000;
    EXPECT_EQ(P(20).Update(&culture), 0);
    EXPECT_EQ(P(20).culture, 12);

    CGXChangeReligionProvinceEvent religion(283, Receiver(20));
    religion.GetData()->religion = GXRELIGION_COUNTERREFORM;
    EXPECT_EQ(P(20).Update(&religion), 3);
    EXPECT_EQ(P(20).religion, GXRELIGION_CATHOLIC);
    religion.GetData()->religion = 11;
    EXPECT_EQ(P(20).Update(&religion), 0);
    EXPECT_EQ(P(20).religion, GXRELIGION_CATHOLIC);

    CGXProductionFacilityEvent facility(349, Receiver(20));
    facility.GetData()->facility = 6;
    EXPECT_EQ(P(20).Update(&facility), 0);
    facility.GetData()->facility = 2;
    EXPECT_EQ(P(20).Update(&facility), 3);  // no city: nothing built

    CGXCombatEvent combat(26, Receiver(20));
    combat.GetData()->combatType = 9;
    combat.GetData()->combat = CGXID(4712, 1);
    EXPECT_EQ(P(20).Update(&combat), 0);
    EXPECT_FALSE(P(20).HasCombat());

    CGXGenericEvent other(1, Receiver(20));
    EXPECT_EQ(P(20).Update(&other), 0);
}

TEST_F(ProvinceEvents, LootingIsEndedByTheHostOnly)
{
    CGXGenericEvent loot(93, Receiver(20));
    EXPECT_EQ(P(20).Update(&loot), 0);
    EXPECT_EQ(P(20).looted, 1);
    auto scheduled = TakeScheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].type, 94u);
    EXPECT_EQ(scheduled[0].date.year, 1501);
    CGXGenericEvent unloot(94, Receiver(20));
    P(20).Update(&unloot);
    EXPECT_EQ(P(20).looted, 0);

    BecomeClient();
    P(20).Update(&loot);
    EXPECT_EQ(P(20).looted, 1);
    EXPECT_TRUE(TakeScheduled().empty());
    P(20).Update(&unloot);
    EXPECT_EQ(P(20).looted, 0);
}

TEST_F(ProvinceEvents, NativeAttackRisk)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    P(20).tolerance = 6;
    P(20).ferocity = 1.5f;
    City(20, 6000);
    EXPECT_EQ(P(20).GetMonthlyNativeRisk(), 9);
    Own(21, c);
    P(21).tolerance = 6;
    P(21).ferocity = 1.5f;
    Post(21, 1.0f);
    EXPECT_EQ(P(21).GetMonthlyNativeRisk(), -6);
    EXPECT_EQ(P(20).GetNativeAttackRisk(), 60);
}

TEST_F(ProvinceEvents, TheMonthGivesTheSameStateOnHostAndClient)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    City(20, 6000);
    Goods(20, "GRAI", 24, 24.0f);
    P(20).natives = 50;
    P(20).maxNatives = 50;
    P(20).tolerance = 60;  // a native attack every month on the host
    struct State {
        float income;
        int weather, storm, winter, strategic;
        bool operator==(const State&) const = default;
    };
    auto run = [&] {
        c->m_fIncome = 0.0f;
        P(20).weather = P(20).storm = P(20).winter = 0;
        GameSrand(7);
        CGXTimerEvent month(22, Receiver(20));
        EXPECT_EQ(P(20).Update(&month), 0);
        return State{c->m_fIncome, P(20).weather, P(20).storm, P(20).winter, P(20).strategicValue};
    };
    CGXNativeServer natives;
    CGXNativeServer* const previous = gGlobal.m_pNativeServer;
    gGlobal.m_pNativeServer = &natives;
    gEventScheduler.Erase();
    const State host = run();
    // The attack raised a native army, whose pacification waits on the heap.
    CGXEvent* pacify = gEventScheduler.PeekHeap();
    ASSERT_NE(pacify, nullptr);
    EXPECT_EQ(pacify->GetType(), _CGXEVT_PACIFY_NATIVE_);
    gEventScheduler.Erase();
    BecomeClient();
    const State client = run();
    EXPECT_EQ(gEventScheduler.PeekHeap(), nullptr);  // the client never rolls
    gGlobal.m_pNativeServer = previous;
    EXPECT_TRUE(host == client);
    EXPECT_GT(host.income, 0.0f);
}

TEST_F(ProvinceEvents, ConquestMovesControlOnlyFromAnOwnerWhoHeldIt)
{
    CGXCountry* a = Nation(5, 30);
    CGXCountry* b = Nation(6, 31);
    CGXCountry* occupier = Nation(7);
    Own(20, a);
    CGXCity* city = City(20, 6000);
    city->improvements[2] = city->improvements[4] = 1;
    P(20).revoltRiskModifier = 4;
    P(20).Conquer(b);
    EXPECT_EQ(P(20).owner, b);
    EXPECT_EQ(P(20).controller, b);
    EXPECT_TRUE(b->m_cities.Contains(city));
    EXPECT_FALSE(a->m_cities.Contains(city));
    EXPECT_FALSE(a->m_ownedProvinces.Contains(20));
    EXPECT_EQ(P(20).revoltRiskModifier, 0);
    EXPECT_EQ(city->improvements[2], 0);
    EXPECT_EQ(P(20).nationalismDate.year, 1500);
    EXPECT_EQ(ai.n[22], 1);

    Own(21, a, occupier);
    P(21).Conquer(b);
    EXPECT_EQ(P(21).owner, b);
    EXPECT_EQ(P(21).controller, occupier);
}

// A conquest tells the armies standing there whether they may stay, and the
// old owner's units being raised there are cancelled and freed; those raised
// elsewhere go on.
TEST_F(ProvinceEvents, ConquestExilesTheOldOwnersArmiesAndFreesItsUnitsBeingRaised)
{
    CGXCountry* a = Nation(5, 30);
    CGXCountry* b = Nation(6, 31);
    Own(20, a);
    Own(21, a);
    City(20, 6000);
    CGXUnit* standing = Unit(a, 20);
    CGXUnit* visitor = Unit(b, 20);
    ASSERT_FALSE(standing->IsExiled());
    auto raise = [a](int province, uint32_t number) {
        auto* u = new CGXLandUnit(a);
        u->SetTroops(1000.0f, 0.0f, 0.0f);
        u->Create(DynamicID(unitmaker::kUnitIdType, number));
        u->SetLocation(province);
        a->m_unitsUnderDevelopment.Append(u);
        return u;
    };
    raise(20, 9501);
    CGXUnit* elsewhere = raise(21, 9502);
    const int before = CGXUnit::unit_counter;
    P(20).Conquer(b);
    EXPECT_TRUE(standing->IsExiled());  // no access to b's province
    EXPECT_FALSE(visitor->IsExiled());
    EXPECT_EQ(CGXUnit::unit_counter, before - 1);  // the unit raised at 20 is gone
    ASSERT_EQ(a->m_unitsUnderDevelopment.GetSize(), 1);
    EXPECT_EQ(*a->m_unitsUnderDevelopment.Begin(), elsewhere);
    EXPECT_EQ(ai.n[8], 1);
    a->m_unitsUnderDevelopment.Delete(elsewhere);
}

std::vector<CGXID>& CancelRequests()
{
    static std::vector<CGXID> list;
    return list;
}

// A province turning to its owner's faith calls its missionaries home: the
// host asks the servers to cancel each missionary marker of the province,
// and nothing else.
TEST_F(ProvinceEvents, ConversionToTheOwnersFaithCancelsTheMissionaries)
{
    CGXCountry* a = Nation(5, 30);
    Own(20, a);
    P(20).religion = GXRELIGION_SUNNI;
    const CDate end(0, 0, 1510);
    CGXConstruction* missionary = P(20).constructions.Add(CGXConstruction::kMissionary, 0, 0, 0, end, 20, 5, 0, true);
    missionary->Create(DynamicID(4713, 1));
    CGXConstruction* army = P(20).constructions.Add(CGXConstruction::kArmy, 0, 0, 0, end, 20, 5, 0, true);
    army->Create(DynamicID(4713, 2));
    CancelRequests().clear();
    SessionHooks::SetProcessHook([](CGXEvent* e) {
        if (e->GetType() == _CGXEVT_REQUEST_CANCEL_CONSTRUCTION_)
            CancelRequests().push_back(static_cast<CGXIdentityEvent*>(e)->GetData()->object);
        return 0;
    });
    CGXChangeReligionProvinceEvent religion(283, Receiver(20));
    religion.GetData()->religion = GXRELIGION_ORTHODOX;  // not the owner's
    EXPECT_EQ(P(20).Update(&religion), 3);
    EXPECT_TRUE(CancelRequests().empty());
    religion.GetData()->religion = a->GetReligion();
    EXPECT_EQ(P(20).Update(&religion), 3);
    SessionHooks::SetProcessHook(nullptr);
    ASSERT_EQ(CancelRequests().size(), 1u);
    EXPECT_EQ(CancelRequests()[0], missionary->GetID());
    for (CGXConstruction* c : P(20).constructions)
        delete c;
    P(20).constructions.RemoveAll();
}

// The leaders the computer players weigh in a province: the best of the
// friends, the best of the enemies (the smaller rank, the first of equals),
// and the enemies standing in the land provinces around it.
TEST_F(ProvinceEvents, HighestLeadersAndTheEnemyPowerAround)
{
    CGXCountry* a = Nation(5);
    CGXCountry* ally = Nation(6);
    Nation(7);
    Nation(8);  // neutral
    a->m_pDiplomacy->relation[6].warAllies = 1;
    a->m_pDiplomacy->relation[7].atWar = 1;
    GiveLeader(Unit(a, 20), GXLEADER_GENERAL, 0, 30);
    CGXLeader* friendBest = GiveLeader(Unit(ally, 20), GXLEADER_GENERAL, 0, 20);
    CGXLeader* enemyFirst = GiveLeader(Unit(CGXCountry::_pCountry[7], 20), GXLEADER_GENERAL, 0, 40);
    GiveLeader(Unit(CGXCountry::_pCountry[7], 20), GXLEADER_GENERAL, 0, 40);
    GiveLeader(Unit(CGXCountry::_pCountry[8], 20), GXLEADER_GENERAL, 0, 5);
    EXPECT_EQ(P(20).GetFriendlyHighestLeader(5), friendBest);
    EXPECT_EQ(P(20).GetEnemyHighestLeader(5), enemyFirst);
    EXPECT_EQ(P(20).GetEnemyHighestLeader(9), nullptr);  // no such country
    EXPECT_EQ(P(21).GetFriendlyHighestLeader(5), nullptr);

    Link(20, 21);
    Link(20, 22);
    Link(20, 23);
    P(22).terrain = kTerrainSea;
    CGXUnit* near = Unit(CGXCountry::_pCountry[7], 21, false, 0, 0, 3000);
    CGXLeader* nearLeader = GiveLeader(near, GXLEADER_GENERAL, 0, 10);
    GiveLeader(Unit(CGXCountry::_pCountry[7], 22, true, 4, 0), GXLEADER_ADMIRAL, 0, 1);  // at sea: not counted
    Unit(CGXCountry::_pCountry[7], 23, false, 0, 0, 1000);
    Unit(ally, 23, false, 0, 0, 9000);  // no enemy of a
    float fire = -1.0f, shock = -1.0f;
    float fire21 = 0.0f, shock21 = 0.0f, fire23 = 0.0f, shock23 = 0.0f;
    P(21).units->GetEnemyPower(*a, fire21, shock21);
    P(23).units->GetEnemyPower(*a, fire23, shock23);
    ASSERT_GT(fire21, 0.0f);
    EXPECT_EQ(P(20).GetAdjacentEnemyPower(*a, fire, shock), nearLeader);
    EXPECT_FLOAT_EQ(fire, fire21 + fire23);
    EXPECT_FLOAT_EQ(shock, shock21 + shock23);
    EXPECT_EQ(P(24).GetAdjacentEnemyPower(*a, fire, shock), nullptr);  // no neighbours
    EXPECT_EQ(fire, 0.0f);
    EXPECT_EQ(shock, 0.0f);
}

// The settlement's figures as the province answers them, with or without a
// city and a centre of trade.
TEST_F(ProvinceEvents, CityFiguresAndTheDistanceToTheCentre)
{
    EXPECT_EQ(P(21).GetCityPopulation(), 0.0f);
    EXPECT_EQ(P(21).GetManufacturyType(), 0);
    EXPECT_EQ(P(21).GetCOTDistance(), 0.0f);
    CGXCity* city = City(21, 6000);
    city->facility = 3;
    EXPECT_FLOAT_EQ(P(21).GetCityPopulation(), 6000.0f);
    EXPECT_EQ(P(21).GetManufacturyType(), 3);
    P(20).boundingBox[2] = P(20).boundingBox[3] = 100;
    P(21).boundingBox[0] = P(21).boundingBox[2] = 900;
    P(21).boundingBox[3] = 100;
    CGXCOT* centre = Centre(20);
    P(21).cot = centre;
    EXPECT_GT(P(21).GetCOTDistance(), 0.0f);
    EXPECT_FLOAT_EQ(P(21).GetCOTDistance(), centre->GetDistanceTo(21));
    EXPECT_EQ(P(20).GetCOTDistance(), 0.0f);  // the centre's own province
    for (int id : {20, 21})
        for (int32_t& b : P(id).boundingBox)
            b = 0;
}

TEST_F(ProvinceEvents, SetControllerWithTheSameControllerChangesNothing)
{
    CGXCountry* a = Nation(5);
    Own(20, a);
    P(20).controlDate = CDate(1, 1, 1400);
    P(20).SetController(a);
    EXPECT_EQ(P(20).controlDate.year, 1400);
    CGXCountry* b = Nation(6);
    P(20).SetController(b);
    EXPECT_EQ(P(20).controlDate.year, 1500);
    EXPECT_TRUE(b->m_controlledProvinces.Contains(20));
    EXPECT_FALSE(a->m_controlledProvinces.Contains(20));
}

std::vector<std::pair<uint32_t, CGXID>>& Processed()
{
    static std::vector<std::pair<uint32_t, CGXID>> list;
    return list;
}

TEST_F(ProvinceEvents, AnAllyLiberatesForTheOwner)
{
    Processed().clear();
    SessionHooks::SetProcessHook([](CGXEvent* e) {
        Processed().push_back({e->GetType(), e->GetReceiver()});
        return 0;
    });
    CGXCountry* owner = Nation(5);
    CGXCountry* ally = Nation(6);
    CGXCountry* enemy = Nation(7);
    ally->m_pDiplomacy->relation[5].militaryAlliance = 1;
    ally->m_pDiplomacy->relation[7].atWar = 1;
    Own(20, owner, enemy);
    P(20).SendControllerEvent(Nation(8));  // not an enemy of the occupier: nothing
    EXPECT_TRUE(Processed().empty());
    P(20).SendControllerEvent(ally);
    ally->m_pDiplomacy->relation[5].militaryAlliance = 0;
    P(20).SendControllerEvent(ally);
    SessionHooks::SetProcessHook(nullptr);
    ASSERT_EQ(Processed().size(), 2u);
    EXPECT_EQ(Processed()[0].first, 141u);
    EXPECT_EQ(Processed()[0].second, CGXID(kIdTypeCountry, 5));
    EXPECT_EQ(Processed()[1].second, CGXID(kIdTypeCountry, 6));
    // The receiving country's handler sets the controller.
    CGXProvEvent change(141, CGXID(kIdTypeCountry, 5));
    change.GetData()->province = 20;
    owner->Update(&change);
    EXPECT_EQ(P(20).controller, owner);
}

TEST_F(ProvinceEvents, DestroyingASettlement)
{
    CGXCountry* a = Nation(5, 30);
    Own(20, a);
    P(20).portSeaZone = 40;
    P(40).terrain = kTerrainSea;
    CGXCity* city = City(20, 500);  // a colony
    (void)city;
    auto* port = new CGXPort;
    P(20).port = port;
    CGXUnit* fleet = Unit(a, 20, true, 2, 0);  // in the port
    ASSERT_TRUE(port->ships.Contains(fleet));
    Centre(20);
    CGXOwnerArea::InitAllOwnerAreas();
    CGXLandArea* area = P(20).ownerArea ? P(20).ownerArea->GetLandArea() : nullptr;
    P(20).DestroySettlement();
    EXPECT_TRUE(port->ships.IsEmpty());
    delete port;
    EXPECT_EQ(P(20).owner, nullptr);
    EXPECT_EQ(P(20).controller, nullptr);
    EXPECT_EQ(P(20).cot, nullptr);
    EXPECT_EQ(P(20).city, nullptr);
    EXPECT_EQ(P(20).blockade, 0);
    // The fleet in port goes out to the port's sea, and stands there once:
    // a second entry would keep it in that sea's list when it next sails.
    EXPECT_EQ(fleet->GetLocation(), 40);
    int entries = 0;
    for (CGXUnit* u : *P(40).units)
        entries += u == fleet;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(a->m_ownedProvinces.Contains(20));
    EXPECT_EQ(ai.n[23], 1);
    (void)area;
    CGXOwnerArea::CleanupAllOwnerAreas();
}

TEST_F(ProvinceEvents, DestroyingAColonyLowersTheColonyCounterOnce)
{
    CGXCountry* a = Nation(5, 30);
    for (int id : {20, 21, 22})
        Own(id, a);
    Link(20, 21);
    Link(21, 22);
    City(20, 500);   // colony
    City(21, 6000);  // full city
    CGXOwnerArea::InitAllOwnerAreas();
    CGXLandArea* area = P(20).ownerArea->GetLandArea();
    ASSERT_NE(area, nullptr);
    const int before = area->colonies;
    P(22).DestroySettlement();  // no settlement counts as a colony
    EXPECT_EQ(area->colonies, before - 1);
    P(21).DestroySettlement();  // a full city
    EXPECT_EQ(P(20).ownerArea->GetLandArea()->colonies, before - 1);
    CGXOwnerArea::CleanupAllOwnerAreas();
}

TEST_F(ProvinceEvents, BlockadeCountsWarshipsAndHalfGalleysRoundedUp)
{
    CGXCountry* us = Nation(5);
    CGXCountry* them = Nation(6);
    them->m_pDiplomacy->relation[5].atWar = 1;
    Own(20, us);
    P(20).portSeaZone = 40;
    P(40).terrain = kTerrainSea;
    auto* port = new CGXPort;
    P(20).port = port;
    Unit(them, 40, true, 3, 2);
    Unit(them, 40, true, 3, 2);
    P(20).UpdateBlockade();
    EXPECT_EQ(P(20).blockade, 1);
    EXPECT_FLOAT_EQ(us->GetBlockadedPercent(), 1.0f);
    EXPECT_EQ(ai.blockadeOn, 1);
    P(40).units->RemoveAll();
    CGXUnit* f = Unit(them, 40, true, 4, 1);
    P(20).UpdateBlockade();
    EXPECT_EQ(P(20).blockade, 0);
    EXPECT_EQ(ai.blockadeOff, 1);
    f->GetFleet()->SetWarships(4.2f);  // counts 5
    P(20).UpdateBlockade();
    EXPECT_EQ(P(20).blockade, 1);
    TestCombat battle(kCombatNaval, DynamicID(4712, 7001));
    for (auto spoil : {+[](CGXUnit* u, CGXCombat&) { u->Retreat(); },
                       +[](CGXUnit* u, CGXCombat& b) { u->CombatStarted(b.GetID(), true); }}) {
        CGXUnit* g = Unit(them, 40, true, 9, 0);
        spoil(g, battle);
        P(40).units->Remove(f);
        P(20).UpdateBlockade();
        EXPECT_EQ(P(20).blockade, 0);
        P(40).units->Append(f);
        P(40).units->Remove(g);
        g->CombatEnded(battle.GetID());
    }
    P(20).port = nullptr;
    delete port;
}

// A fleet entering or leaving a sea zone checks every port on its coast.
// The owners' shares of blockaded home ports must come out as if each port
// had counted its owner's share: after every flag that changes, and at
// least once per owner even when no flag changes (a share may be older than
// the owner's provinces).
TEST_F(ProvinceEvents, ACoastsPortsLeaveEachOwnerTheShareOfItsBlockadedHomePorts)
{
    CGXCountry* us = Nation(5, 20);
    CGXCountry* other = Nation(7, 23);
    CGXCountry* them = Nation(6);
    them->m_pDiplomacy->relation[5].atWar = 1;
    P(40).terrain = kTerrainSea;
    std::vector<std::unique_ptr<CGXPort>> ports;
    // In the coast's order: two of ours, the other country's, ours again.
    for (auto [id, owner] : {std::pair{20, us}, {21, us}, {23, other}, {22, us}}) {
        Own(id, owner);
        P(id).portSeaZone = 40;
        P(id).port = ports.emplace_back(std::make_unique<CGXPort>()).get();
        Link(40, id);
    }
    // Our fourth port lies on another sea: never blockaded here.
    Own(24, us);
    P(24).port = ports.emplace_back(std::make_unique<CGXPort>()).get();
    P(40).shoreSea = 1;

    Unit(them, 40, true, 5, 0);  // its arrival checks the coast
    EXPECT_EQ(ai.blockadeOn, 3);
    EXPECT_FLOAT_EQ(us->GetBlockadedPercent(), 0.75f);
    EXPECT_FLOAT_EQ(other->GetBlockadedPercent(), 0.0f);  // not at war with them

    // Nothing changes, yet every owner's share is counted afresh.
    us->m_fBlockadedPercent = 0.125f;
    other->m_fBlockadedPercent = 0.5f;
    P(40).UpdateAdjacentBlockades();
    EXPECT_EQ(ai.blockadeOn, 3);
    EXPECT_FLOAT_EQ(us->GetBlockadedPercent(), 0.75f);
    EXPECT_FLOAT_EQ(other->GetBlockadedPercent(), 0.0f);

    // The last port changes alone: our share follows it.
    P(22).InitController(other);
    P(40).UpdateAdjacentBlockades();
    EXPECT_EQ(ai.blockadeOff, 1);
    EXPECT_FLOAT_EQ(us->GetBlockadedPercent(), 0.5f);

    P(40).units->RemoveAll();
    P(40).UpdateAdjacentBlockades();
    EXPECT_FLOAT_EQ(us->GetBlockadedPercent(), 0.0f);
    EXPECT_EQ(P(20).blockade + P(21).blockade + P(22).blockade + P(23).blockade, 0);

    // A country's pass over its own ports: the first flag changes, the rest
    // stay; the share is counted after the change.
    P(22).InitController(us);
    them->m_pDiplomacy->relation[5].atWar = 0;
    P(21).blockade = 1;
    us->m_fBlockadedPercent = 1.0f;
    CProvince::UpdateAllBlockade(us);
    EXPECT_FLOAT_EQ(us->GetBlockadedPercent(), 0.0f);
    for (int id : {20, 21, 22, 23, 24})
        P(id).port = nullptr;
}

TEST_F(ProvinceEvents, PiracyAndStrategicValueAndSieges)
{
    CGXCountry* pirates = Nation(337);
    CGXCountry* us = Nation(5);
    Own(20, us);
    P(20).portSeaZone = 40;
    P(40).terrain = kTerrainSea;
    Unit(pirates, 40, true, 2.5f, 0);
    P(20).UpdatePiracy();
    EXPECT_EQ(P(20).piracy, 3);
    P(21).portSeaZone = 40;  // no controller
    P(21).UpdatePiracy();
    EXPECT_EQ(P(21).piracy, 0);

    CGXCountry* other = Nation(6);
    for (int n = 50; n < 56; ++n)
        Link(30, n);
    Own(30, us);
    Own(50, other);
    City(50, 6000)->fortress.SetLevel(2.0f);
    Own(51, other);
    City(51, 6000);
    CGXOwnerArea::InitAllOwnerAreas();
    P(30).DetemineStrategicValue();
    EXPECT_EQ(P(30).strategicValue, 19);
    CGXOwnerArea::CleanupAllOwnerAreas();

    City(20, 6000)->fortress.SetLevel(3.0f);
    EXPECT_EQ(P(20).GetSiegeSize(), 15000);
    EXPECT_EQ(P(20).GetCoverSize(), 3000);
    EXPECT_TRUE(P(20).CanSiege(15000));
    EXPECT_FALSE(P(20).CanCover(2999));
    DynamicID id(4712, 77);
    EXPECT_EQ(P(20).CombatStarted(CDate(), 7, id), nullptr);
}

TEST_F(ProvinceEvents, RetreatPrefersBenignLand)
{
    CGXCountry* us = Nation(5);
    CGXCountry* them = Nation(6);
    us->m_pDiplomacy->relation[6].atWar = 1;
    Link(20, 21);
    Link(20, 22);
    Link(21, 23);
    Unit(them, 23);  // 21 is next to the enemy: clear but not benign
    EXPECT_EQ(P(20).GetBestRetreat(5), &P(22));
    Unit(them, 22);
    EXPECT_EQ(P(20).GetBestRetreat(5), &P(21));
}

TEST_F(ProvinceEvents, PricesFollowSupplyAndDemand)
{
    CProvince::_Goods.ReadDB();
    CGoodsList& list = CProvince::_Goods;
    list.UpdateCalculation();
    // No city anywhere: supply 0.5, staple 0.25, luxury 0.75, slaves at the
    // lower bound, gold 1.0.
    auto priceOf = [&](int type, float demand) {
        return static_cast<float>(list.Get(type)->basePrice) * 1.5f * demand;
    };
    EXPECT_FLOAT_EQ(list.Get(4)->price, priceOf(4, 0.25f));
    EXPECT_FLOAT_EQ(list.Get(14)->price, priceOf(14, 0.75f));
    EXPECT_FLOAT_EQ(list.Get(13)->demandFactor, 0.01f);
    EXPECT_FLOAT_EQ(list.Get(2)->demandFactor, 1.0f);
    EXPECT_FLOAT_EQ(list.Get(15)->demandFactor, 1.0f);
    // 60 goods manufactories and 60 barracks: cloth 1.7, capped at 1.5.
    CGXCountry* c = Nation(5);
    for (int id = 100; id < 160; ++id) {
        Own(id, c);
        CGXCity* city = City(id, 6000);
        city->facility = 5;
        city->improvements[1] = 1;
    }
    list.UpdateCalculation();
    EXPECT_FLOAT_EQ(list.Get(1)->demandFactor, 1.5f);
    EXPECT_FLOAT_EQ(list.Get(17)->demandFactor, 1.0f);  // wine never above 1.0
    list.ShutDown();
}

TEST_F(ProvinceEvents, VictoryPointsGoToTheHighestProduction)
{
    CGXCountry* a = Nation(3);
    CGXCountry* b = Nation(9);
    a->m_anGoodsProduced[0][4] = 2.7f;
    b->m_anGoodsProduced[0][4] = 2.3f;
    CProvince::_Goods.ReadDB();
    const float before = a->m_baseVP.values[0];
    CProvince::_Goods.GiveVP();
    EXPECT_GT(a->m_baseVP.values[0], before);
    EXPECT_FLOAT_EQ(b->m_baseVP.values[0], 0.0f);
    CProvince::_Goods.ShutDown();
}

}  // namespace

namespace {

class ProvinceDrawing : public worldtest::ProvinceFixture {
protected:
    ~ProvinceDrawing() override
    {
        CGameMapBase::MapMode = MapModeWords();
        CGameMap::_pActiveCountry = nullptr;
    }
};

TEST_F(ProvinceDrawing, UnknownProvincesDrawNothingAndShieldsFollowTheRelations)
{
    CGXCountry* owner = Nation(5, 20);
    CGXCountry* active = Nation(6);
    Own(20, owner);
    CGXCity* city = City(20, 6000);
    city->SetCapital();
    CGameMapBase::MapMode.flags = 0x10 | 0x1000;
    P(20).viewable = 1;
    P(20).knownToPlayer = 0;
    P(20).DrawStatic(0, nullptr);
    P(20).Draw(0);
    EXPECT_EQ(city->stabilityPicture->GetMapSprite()->drawCalls, 0);
    EXPECT_EQ(owner->m_pDiplomacySprites->countryShield.drawCalls, 0);

    P(20).knownToPlayer = 1;
    for (auto [stability, frame] : {std::pair{-3, 0}, {3, 6}}) {
        owner->SetStability(stability);
        P(20).DrawStatic(0, nullptr);
        EXPECT_EQ(city->stabilityPicture->GetMapSprite()->currentFrame, frame);
    }
    // The diplomatic mode: casus belli, then war, against the active country.
    CGameMap::_pActiveCountry = active;
    active->m_pDiplomacy->relation[5].permanentCB = 1;
    active->m_pDiplomacy->relation[5].atWar = 1;
    const int shields = owner->m_pDiplomacySprites->countryShield.drawCalls;
    P(20).DrawStatic(0, nullptr);
    EXPECT_EQ(owner->m_pDiplomacySprites->countryShield.drawCalls, shields + 1);
    EXPECT_EQ(owner->m_pDiplomacySprites->casusBelli.drawCalls, 1);
    EXPECT_EQ(owner->m_pDiplomacySprites->war.drawCalls, 1);
    EXPECT_EQ(owner->m_pDiplomacySprites->dynastic.drawCalls, 0);
    // Other draw types skip the settlement and its shields.
    P(20).DrawStatic(1, nullptr);
    EXPECT_EQ(owner->m_pDiplomacySprites->war.drawCalls, 1);
}

}  // namespace
