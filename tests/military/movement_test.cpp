// Movement on every machine: the path and move handlers, discovery of
// provinces and coasts, the access rules, patrols and the merge of a newly
// built unit. Every unit stays in exactly one list.
#include <gtest/gtest.h>

#include <vector>

#include "../world/province/ProvinceFixture.h"
#include "sprites/Terrain.h"
#include "military/Path.h"
#include "military/UnitServer.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "world/BaseVp.h"
#include "world/TechnologySet.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

constexpr int kUs = 7, kThem = 8;

class Movement : public ProvinceFixture {
protected:
    Movement()
    {
        settings->SetWord(CSettings::kWordBaseVp, 1);
        us = Nation(kUs);
        them = Nation(kThem);
        us->SetAtWar(kThem);
        them->SetAtWar(kUs);
        CGXUnit::defin_disc = 0;
        // Events to a country reach it.
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
    }
    ~Movement() override
    {
        SessionHooks::SetCountryLookup(nullptr);
        CGXUnit::defin_disc = 0;
    }

    CProvince& Land(int id, CGXCountry* owner = nullptr)
    {
        CProvince& p = P(id);
        p.terrain = kTerrainPlains;
        p.discoveredBy[kUs] = 1;
        if (owner)
            Own(id, owner);
        return p;
    }
    CProvince& Sea(int id)
    {
        CProvince& p = Land(id);
        p.terrain = kTerrainSea;
        p.area = 148;
        return p;
    }
    static void Move(CGXUnit* u, int to, const DynamicID& fleet = NOID)
    {
        CGXUnitMoveEvent e(_CGXEVT_UNITMOVE_, u->GetID());
        e.GetData()->province = static_cast<uint16_t>(to);
        e.GetData()->fleet = fleet;
        u->Update(&e);
    }
    static void GivePath(CGXUnit* u, std::vector<uint16_t> ids, bool replace = true)
    {
        CGXUnitMovePathEvent e(u->GetID(), replace, ids.data(), static_cast<int>(ids.size()));
        u->Update(&e);
    }
    static std::vector<int> PathOf(CGXUnit* u)
    {
        std::vector<int> ids;
        for (int id : u->GetPath())
            ids.push_back(id);
        return ids;
    }
    // The number of lists that hold the unit: provinces, ports and fleets.
    static int ListsHolding(CGXUnit* u)
    {
        int n = 0;
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            CProvince& p = P(id);
            if (p.units)
                for (CGXUnit* v : *p.units) {
                    if (v == u)
                        ++n;
                    if (CGXNavalUnit* f = v ? v->GetFleet() : nullptr)
                        if (f->GetUnitsOnBoardList() && f->GetUnitsOnBoardList()->Contains(u))
                            ++n;
                }
        }
        return n;
    }

    CGXCountry* us;
    CGXCountry* them;
};

TEST_F(Movement, AnAddedPathKeepsTheOldOneAReplacingPathStartsAfresh)
{
    for (int id : {1500, 1501, 1502, 1503})
        Land(id, us);
    CGXUnit* army = Unit(us, 1500);
    GivePath(army, {1501});
    EXPECT_EQ(army->GetStateFunction(), &CGXUnit::MoveUpdateState);
    EXPECT_EQ(army->GetStack(), kStackMoving);
    GivePath(army, {1502}, false);
    EXPECT_EQ(PathOf(army), (std::vector<int>{1501, 1502}));
    GivePath(army, {1503}, true);
    EXPECT_EQ(PathOf(army), (std::vector<int>{1503}));
    EXPECT_EQ(army->GetFinalDestination(), 1503);
    // A path naming a province off the map is dropped whole.
    GivePath(army, {1501, 4000}, true);
    EXPECT_EQ(PathOf(army), (std::vector<int>{1503}));
}

TEST_F(Movement, AMoveEntersTheNextProvinceAndEndsThePathOnArrival)
{
    Land(1500, us);
    Land(1501, us);
    Land(1502, us);
    CGXUnit* army = Unit(us, 1500);
    GivePath(army, {1501, 1502});
    Move(army, 1501);
    EXPECT_EQ(army->GetLocation(), 1501);
    EXPECT_EQ(army->GetPreviousProvince(), 1500);
    EXPECT_EQ(PathOf(army), (std::vector<int>{1502}));
    EXPECT_EQ(army->GetStack(), kStackMoving);
    Move(army, 1502);
    EXPECT_FALSE(army->HasPath());
    EXPECT_EQ(army->GetStateFunction(), &CGXUnit::GenericUpdateState);
    EXPECT_EQ(army->GetStack(), kStackStanding);
    EXPECT_EQ(ListsHolding(army), 1);
    EXPECT_TRUE(P(1502).units->Contains(army));
    // A move that is not the head of the path still places the unit.
    Move(army, 1500);
    EXPECT_EQ(army->GetLocation(), 1500);
    EXPECT_EQ(ListsHolding(army), 1);
}

TEST_F(Movement, DiscoveryPointsForLandAndSeaFirstSeenOrNot)
{
    struct Case {
        int terrain;
        bool seenByOthers;
        float points;
    } cases[] = {{kTerrainPlains, false, 2.0f}, {kTerrainPlains, true, 0.3f}, {kTerrainSea, false, 0.3f},
                 {kTerrainSea, true, 0.0f}};
    CGXUnit* army = Unit(us, 0);
    int id = 1600;
    for (const Case& c : cases) {
        CProvince& p = P(++id);
        p.terrain = c.terrain;
        p.discovered = c.seenByOthers ? 1 : 0;
        const float before = us->m_baseVP.values[BVP_DISC];
        army->SpreadDiscovery(id);
        EXPECT_FLOAT_EQ(us->m_baseVP.values[BVP_DISC] - before, c.points) << id;
        // Known already: nothing more.
        p.discoveredBy[kUs] = 1;
        army->SpreadDiscovery(id);
        EXPECT_FLOAT_EQ(us->m_baseVP.values[BVP_DISC] - before, c.points) << id;
    }
}

TEST_F(Movement, AFleetSeesCoastsByTechnologyByItsExplorerOrAfterNineFailedRolls)
{
    CProvince& sea = Sea(1500);
    for (int id : {1501, 1502, 1503}) {
        P(id).terrain = kTerrainPlains;
        Link(1500, id);
    }
    Sea(1499);
    Link(1499, 1500);
    auto coastsSeen = [&] {
        int n = 0;
        for (int id : {1501, 1502, 1503})
            n += P(id).discoveredBy[kUs] ? 1 : 0;
        return n;
    };
    auto reset = [&] {
        for (int id : {1501, 1502, 1503}) {
            P(id).discoveredBy[kUs] = 0;
            P(id).discovered = 0;
        }
    };
    auto* fleet = static_cast<CGXNavalUnit*>(Unit(us, 1499, true, 1.0f));
    ASSERT_EQ(sea.neighborCount, 4);

    // No technology, no explorer: no coast.
    const float before = us->m_baseVP.values[BVP_DISC];
    GivePath(fleet, {1500});
    Move(fleet, 1500);
    EXPECT_EQ(us->m_baseVP.values[BVP_DISC], before);
    EXPECT_EQ(CGXUnit::defin_disc, 0);

    // Interception: all three.
    us->m_pTechnology->naval.level = 18;
    Move(fleet, 1499);
    Move(fleet, 1500);
    EXPECT_FLOAT_EQ(us->m_baseVP.values[BVP_DISC] - before, 3 * 2.0f);
    EXPECT_EQ(coastsSeen(), 3);
    reset();
    us->m_pTechnology->naval.level = 0;

    // An explorer of manoeuvre 0 never rolls below it: the counter runs up,
    // and after nine misses the next coast is seen whatever the roll.
    GiveLeader(fleet, GXLEADER_EXPLORER, 0);
    CGXUnit::defin_disc = 8;
    Move(fleet, 1499);
    Move(fleet, 1500);
    EXPECT_EQ(coastsSeen(), 1);  // 9 after the first miss, then seen
    EXPECT_EQ(CGXUnit::defin_disc, 1);
}

// The missed rolls are counted across all units and saved nowhere: a new
// game starts the count again, so a machine whose earlier game left it high
// sees no coast earlier than one that never played.
TEST_F(Movement, ANewGameCountsMissedCoastRollsFromNothing)
{
    Sea(1500);
    P(1501).terrain = kTerrainPlains;
    Link(1500, 1501);
    Sea(1499);
    Link(1499, 1500);
    auto* fleet = static_cast<CGXNavalUnit*>(Unit(us, 1499, true, 1.0f));
    GiveLeader(fleet, GXLEADER_EXPLORER, 0);
    CGXUnit::defin_disc = 9;  // what the last game left
    {
        CGXUnitServer game;  // each game makes its unit server
        Move(fleet, 1500);
    }
    EXPECT_EQ(P(1501).discoveredBy[kUs], 0);
    EXPECT_EQ(CGXUnit::defin_disc, 1);
}

TEST_F(Movement, AFortressHoldsOffFewerMenThanItsLevelTimesAThousand)
{
    Land(1500, us);
    CProvince& walled = Land(1501, them);
    City(1501, 1000.0f)->fortress.SetLevel(1.0f);
    ASSERT_EQ(walled.GetFortressLevel(), 1);
    ASSERT_TRUE(walled.HasEnemyFortress(kUs));
    CGXUnit* few = Unit(us, 1500, false, 0, 0, 999);
    CGXUnit* enough = Unit(us, 1500, false, 0, 0, 1000);
    EXPECT_FALSE(few->HaveAccess(walled));
    EXPECT_TRUE(enough->HaveAccess(walled));
    // Enemy troops inside: the fortress alone does not decide.
    Unit(them, 1501);
    EXPECT_TRUE(few->HaveAccess(walled));
}

TEST_F(Movement, APatrolTurnsBackWithoutAnArrivalMessageAndOnlyTheHostAsks)
{
    Sea(1500);
    Sea(1501);
    auto* fleet = static_cast<CGXNavalUnit*>(Unit(us, 1500, true, 1.0f));
    fleet->SetPatrol(true);
    GivePath(fleet, {1501});
    gEventScheduler.Erase();
    Move(fleet, 1501);
    static int orders, back;
    orders = back = 0;
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() != _CGXEVT_UNITMOVE_ADD_DEST_)
            return;
        ++orders;
        back = static_cast<const CGXUnitMoveAddDestEventData*>(e->GetEventData())->province;
    });
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(back, 1500);
    EXPECT_EQ(fleet->GetStack(), kStackMoving);  // a patrol keeps its stack
    EXPECT_TRUE(LoggedMessages().empty());
    // A client's copy of the same move asks for nothing.
    gEventScheduler.Erase();
    gGameHooks.SessionObjectExists = +[] { return true; };
    gGameHooks.SessionActive = +[] { return true; };
    gGameHooks.SessionIsHost = +[] { return false; };
    GivePath(fleet, {1500});
    Move(fleet, 1500);
    orders = 0;
    gEventScheduler.ForEach([](CGXEvent* e) { orders += e->GetType() == _CGXEVT_UNITMOVE_ADD_DEST_; });
    EXPECT_EQ(orders, 0);
    gGameHooks = CGXGameHooks();
}

TEST_F(Movement, ANewUnitMergesIntoTheIdleUnitsOfItsKindOnly)
{
    Land(1500, us);
    CGXUnit* idle = Unit(us, 1500, false, 0, 0, 3000);
    CGXUnit* fresh = Unit(us, 1500, false, 0, 0, 2000);
    Unit(us, 1500, true, 1.0f);  // a fleet in the province is no partner
    CGXUnit* moving = Unit(us, 1500, false, 0, 0, 500);
    moving->GetPath().Append(1500);
    us->isAI = 0;
    EXPECT_TRUE(fresh->AutoMerge());
    EXPECT_EQ(idle->GetArmy()->GetInfantry(), 5000.0f);
    EXPECT_EQ(moving->GetArmy()->GetInfantry(), 500.0f);
    moving->GetPath().RemoveAll();
}

TEST_F(Movement, AFinishedUnitMergesIntoIdleUnitsOnlyForAHumanAndOnlyWhenItsDateCame)
{
    Land(1500, us);
    gGameHooks.SessionObjectExists = +[] { return true; };
    gGameHooks.SessionActive = +[] { return true; };
    gGameHooks.SessionIsHost = +[] { return true; };
    CGXGame::_inGame = 1;
    struct Case {
        const char* what;
        bool computer;
        int immediate;  // finished early when a leader joined it
        bool merged;
    } cases[] = {
        {"a human's unit", false, 0, true},
        {"a computer player's unit", true, 0, false},
        {"a human's unit finished early", false, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        us->isAI = k.computer ? 1 : 0;
        CGXUnit* idle = Unit(us, 1500, false, 0, 0, 3000);
        auto* fresh = new CGXLandUnit(us);
        fresh->SetTroops(2000.0f, 0.0f, 0.0f);
        fresh->Create(DynamicID(unitmaker::kUnitIdType, ++unitNumber));
        fresh->SetLocation(1500);
        units.push_back(fresh);
        us->m_unitsUnderDevelopment.Append(fresh);
        ASSERT_TRUE(fresh->IsUnderDevelopment());
        CGXUnitFinishedEvent finish(_CGXEVT_UNIT_FINISH_, fresh->GetID());
        finish.GetData()->immediate = k.immediate;
        EXPECT_EQ(fresh->Update(&finish), 3);
        EXPECT_FALSE(fresh->IsUnderDevelopment());
        EXPECT_EQ(idle->GetArmy()->GetInfantry(), k.merged ? 5000.0f : 3000.0f);
        EXPECT_EQ(ListsHolding(fresh), 1);
        // Out of the way of the next case.
        us->m_units.Remove(fresh);
        P(1500).RemoveUnit(fresh);
        P(1500).RemoveUnit(idle);
        gEventScheduler.Erase();
    }
    us->isAI = 0;
    CGXGame::_inGame = 0;
    gGameHooks = CGXGameHooks();
}

TEST_F(Movement, APlacementTakesAnArmyOffItsFleetIntoExactlyOneList)
{
    Sea(1500);
    Land(1501, us);
    auto* fleet = static_cast<CGXNavalUnit*>(Unit(us, 1500, true, 0.0f, 0.0f));
    fleet->SetShips(0.0f, 0.0f, 10.0f);
    CGXLandUnit* army = Embark(fleet, 777, 1000.0f);
    units.push_back(army);
    ASSERT_EQ(ListsHolding(army), 1);
    CGXProvEvent place(_CGXEVT_SET_IN_PROVINCE_, army->GetID());
    place.GetData()->province = 1501;
    army->Update(&place);
    EXPECT_EQ(army->GetLocation(), 1501);
    EXPECT_FALSE(army->IsOnBoard());
    EXPECT_EQ(ListsHolding(army), 1);
    // A placement off the map is dropped.
    place.GetData()->province = 0;
    army->Update(&place);
    EXPECT_EQ(army->GetLocation(), 1501);
}

TEST_F(Movement, AnArmyAboardWhoseLegEndsOnTheWaterStaysAboardOrChangesFleet)
{
    Sea(1500);
    Sea(1503);
    Land(1501, us);
    auto* fleet = static_cast<CGXNavalUnit*>(Unit(us, 1500, true, 0.0f, 0.0f));
    fleet->SetShips(0.0f, 0.0f, 10.0f);
    auto* other = static_cast<CGXNavalUnit*>(Unit(us, 1503, true, 0.0f, 0.0f));
    other->SetShips(0.0f, 0.0f, 10.0f);
    CGXLandUnit* army = Embark(fleet, 777, 1000.0f);
    units.push_back(army);
    // The leg of a walk to the water that ends after the army went aboard:
    // with its own fleet named, or no fleet, it stays aboard.
    for (const DynamicID& named : {DynamicID(fleet->GetID()), DynamicID(NOID)}) {
        Move(army, 1500, named);
        EXPECT_TRUE(army->IsOnBoard());
        EXPECT_EQ(army->GetCarryingFleet(), fleet);
        EXPECT_EQ(army->GetLocation(), 0);
        EXPECT_FALSE(P(1500).units->Contains(army));
        EXPECT_EQ(ListsHolding(army), 1);
    }
    // With another fleet of ours named where the leg ends, it goes over.
    Move(army, 1503, other->GetID());
    EXPECT_EQ(army->GetCarryingFleet(), other);
    EXPECT_EQ(army->GetLocation(), 0);
    EXPECT_FALSE(P(1503).units->Contains(army));
    EXPECT_EQ(ListsHolding(army), 1);
    // A leg that ends on land still lands it.
    Move(army, 1501, other->GetID());
    EXPECT_FALSE(army->IsOnBoard());
    EXPECT_EQ(army->GetLocation(), 1501);
    EXPECT_EQ(ListsHolding(army), 1);
}

TEST_F(Movement, AnArmyMayEnterLandItMayFightOrIsWelcomeInAndNeverWater)
{
    Land(1500, us);
    Land(1501, them);
    CProvince& neutral = Land(1502, Nation(9));
    Sea(1503);
    CGXUnit* army = Unit(us, 1500);
    EXPECT_TRUE(army->CanMoveTo(1501));   // the enemy's
    EXPECT_FALSE(army->CanMoveTo(1502));  // a neutral's without access
    EXPECT_FALSE(army->CanMoveTo(1503));
    EXPECT_FALSE(army->CanMoveTo(0));
    neutral.discoveredBy[kUs] = 0;
    EXPECT_FALSE(army->CanMoveTo(1502));
    CGXUnit* fleet = Unit(us, 1503, true, 1.0f);
    EXPECT_TRUE(fleet->CanMoveTo(1503));
    EXPECT_FALSE(fleet->CanMoveToForSure(1502));
}

}  // namespace
}  // namespace worldtest
