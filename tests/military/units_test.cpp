// Armies and fleets: the unit's state machine, the sizes, costs, speeds and
// values of the two kinds, ports and boarding, losses and the unit lists.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "../world/rulers/RulersFixture.h"
#include "UnitMaker.h"
#include "foundation/NewText.h"
#include "military/UnitList.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Scheduler.h"
#include "military/Combat.h"
#include "world/Fortress.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Builds small maps and units by hand, sends them events or calls them directly, and compares the
// results with worked numbers. Provinces come from Land and Sea, which note what the destructor
// must restore, because the map is shared by all tests. Units made outside the country's list are
// handed to Keep, which frees them with the fixture; the others are left in their country's list
// or deleted by the test. Tests of fire and shock load the technology table first if it is still
// empty, and read the country's values only after its level is set.
class Units : public RulersFixture {
protected:
    static constexpr int K = 7, N = 8;

    ~Units() override
    {
        // Map positions go back to their saved values, while the fields in the second loop are
        // simply cleared.
        for (const Saved& k : saved) {
            CProvince* p = CProvince::GetProvince(k.id);
            p->unitX = k.unitX;
            p->unitY = k.unitY;
            p->portX = k.portX;
            p->portY = k.portY;
        }
        for (int id : touched) {
            CProvince* p = CProvince::GetProvince(id);
            p->owner = p->controller = nullptr;
            // Several tests hang a local port on a province; that port is dead by now, so the
            // pointer must not survive.
            p->port = nullptr;
            p->storm = p->weather = p->winter = p->climate = 0;
            p->natives = p->looted = p->blockade = p->shoreSea = 0;
        }
        gEventScheduler.Erase();
    }

    // Repeated calls in a test give the same country, since the slot is looked up before one is
    // made.
    CGXCountry* Us() { return CGXCountry::_pCountry[K] ? CGXCountry::_pCountry[K] : Country(K); }

    // Prepares a land province. Call it once for each province in a test: a second call would save
    // the zeros set by the first, and the destructor would restore those. The positions are zeroed
    // so that distances depend only on what the test sets.
    CProvince* Land(int id, CGXCountry* owner)
    {
        CProvince* p = Prov(id);
        touched.push_back(id);
        saved.push_back({id, p->unitX, p->unitY, p->portX, p->portY});
        p->unitX = p->unitY = p->portX = p->portY = 0;
        p->terrain = 0;
        p->owner = p->controller = owner;
        // A retreat considers only provinces the country has discovered.
        p->discoveredBy[K] = 1;
        return p;
    }
    CProvince* Sea(int id)
    {
        // Going through Land registers the province for the destructor; only then is it turned
        // into an unowned sea.
        CProvince* p = Land(id, nullptr);
        p->terrain = 5;
        p->area = 148;
        return p;
    }
    // Joins two provinces in both directions. Neighbours are listed in the order of the calls,
    // which the retreat tests make use of.
    static void Link(int a, int b)
    {
        CProvince::GetProvince(a)->AddNeighbor({b, 0, 0});
        CProvince::GetProvince(b)->AddNeighbor({a, 0, 0});
    }
    // A unit the test owns (not in the country's list).
    template <class T>
    T* Keep(T* u)
    {
        // The fixture now owns the unit, so the test must not delete it. The typed pointer is
        // returned so that a unit can be made and kept in one expression.
        kept.emplace_back(u);
        return u;
    }

    struct Saved {
        int id, unitX, unitY, portX, portY;
    };
    std::vector<Saved> saved;
    std::vector<int> touched;
    // The units are freed after the destructor's body has run, when the provinces no longer point
    // to any port.
    std::vector<std::unique_ptr<CGXUnit>> kept;
};

// ------------------------------------------------------------ state machine

TEST_F(Units, EachStateTakesItsEventsAndDropsTheRest)
{
    CGXCountry* c = Us();
    Land(10, c);
    Land(11, c);
    using State = CGXUnit::StateFunction;
    // Each flag says whether an event takes effect in that state. Two are dropped: a moving unit
    // takes no losses, and a fighting unit does not let its move be cancelled.
    const struct {
        const char* name;
        State state;
        bool move, cancel, path, losses, place;
    } states[] = {
        {"standing", &CGXUnit::GenericUpdateState, true, true, true, true, true},
        {"moving", &CGXUnit::MoveUpdateState, true, true, true, false, true},
        {"fighting", &CGXUnit::CombatUpdateState, true, false, true, true, true},
    };
    // Earlier units stay alive until the fixture ends, so the number keeps rising and no id is
    // used twice: five units for each state, 101 to 115.
    uint32_t n = 100;
    for (const auto& s : states) {
        // Each event gets a new unit, so that what one event changed cannot hide or fake the
        // effect of the next.
        auto fresh = [&] {
            CGXLandUnit* u = Keep(MakeArmy(c, 10, ++n, 1000.0f, 0.0f, 0.0f, false));
            u->SetNextStateFunction(s.state);
            return u;
        };
        CGXLandUnit* u = fresh();
        CGXUnitMoveEvent move(_CGXEVT_UNITMOVE_, u->GetID());
        move.GetData()->province = 11;
        EXPECT_EQ(u->Update(&move), 0);
        EXPECT_EQ(u->GetLocation(), s.move ? 11 : 10) << s.name;

        u = fresh();
        // The unit needs a path first, or there would be nothing to cancel and HasPath would be
        // false in every state.
        u->GetPath().Append(11);
        CGXUnitEvent cancel(_CGXEVT_UNITMOVECANCEL_, u->GetID());
        u->Update(&cancel);
        EXPECT_EQ(u->HasPath(), !s.cancel) << s.name;

        u = fresh();
        const uint16_t route[] = {11};
        CGXUnitMovePathEvent path(u->GetID(), true, route, 1);
        u->Update(&path);
        // A route that was dropped leaves the path empty, and the next province is then 0.
        EXPECT_EQ(u->GetNextProv(), s.path ? 11 : 0) << s.name;

        u = fresh();
        CGXUnitLossesEvent losses(_CGXEVT_UNITLOSSES_, u->GetID());
        losses.GetData()->unit = u->GetID();
        losses.GetData()->amount = 30.0f;
        losses.GetData()->kind = GXLOSSES_COMBAT;
        EXPECT_EQ(u->Update(&losses), 0);
        EXPECT_EQ(u->GetInfantry() < 1000.0f, s.losses) << s.name;

        u = fresh();
        CGXProvEvent place(_CGXEVT_SET_IN_PROVINCE_, u->GetID());
        place.GetData()->province = 11;
        u->Update(&place);
        EXPECT_EQ(u->GetLocation(), s.place ? 11 : 10) << s.name;
        // The location and the province's own list must change together, or not at all.
        EXPECT_EQ(CProvince::GetProvince(11)->units->Contains(u), s.place) << s.name;
    }
}

TEST_F(Units, ADeletedUnitTakesNoEventAtAll)
{
    CGXCountry* c = Us();
    Land(10, c);
    CGXLandUnit* u = Keep(MakeArmy(c, 10, 1, 1000.0f, 0.0f, 0.0f, false));
    // The unit is only marked as deleted and its memory is still valid, so its fields can be read
    // to show that neither event touched them.
    u->SetDeleted();
    CGXUnitMoveDateEvent dates(_CGXEVT_UNITMOVEDATE_, u->GetID());
    dates.GetData()->startDate = CDate(1, 1, 1500);
    dates.GetData()->arrivalDate = CDate(5, 1, 1500);
    EXPECT_EQ(u->Update(&dates), 0);
    // The dates were not taken over, so the arrival is still the default date.
    EXPECT_TRUE(u->GetArrivalDate() == CDate());
    CGXUnitLossesEvent losses(_CGXEVT_UNITLOSSES_, u->GetID());
    losses.GetData()->amount = 100.0f;
    EXPECT_EQ(u->Update(&losses), 0);
    EXPECT_FLOAT_EQ(u->GetInfantry(), 1000.0f);
}

// The finish event arrives twice, and the second must find the unit already finished and change
// nothing. Both calls return 3, so the return value does not tell them apart; the counts do.
TEST_F(Units, AUnitFinishedEarlyCountsOnceWhenItsScheduledFinishComes)
{
    CGXCountry* c = Us();
    Land(10, c);
    auto* u = new CGXLandUnit(c);
    u->Create(DynamicID(4712, 50));
    u->SetTroops(2000.0f, 0.0f, 1.0f);
    u->SetLocation(10);
    c->m_unitsUnderDevelopment.Append(u);
    // The totals start at 0 so that a double booking would show as 4000 men instead of 2000.
    std::fill(std::begin(c->m_anTotalUnits), std::end(c->m_anTotalUnits), 0);
    // A leader joined it: finished at once (flag 1); the scheduled finish
    // (flag 0) still comes on its date.
    for (int flag : {1, 0}) {
        CGXUnitFinishedEvent finish(_CGXEVT_UNIT_FINISH_, u->GetID());
        finish.GetData()->immediate = flag;
        EXPECT_EQ(u->Update(&finish), 3);
    }
    EXPECT_FALSE(u->IsUnderDevelopment());
    EXPECT_TRUE(c->m_units.Contains(u));
    EXPECT_FALSE(c->m_unitsUnderDevelopment.Contains(u));
    EXPECT_EQ(c->m_anTotalUnits[kTotalInfantry], 2000);
    EXPECT_EQ(c->m_anTotalUnits[kTotalArtillery], 1);
    EXPECT_EQ(c->m_anBuiltUnits[kTotalInfantry], 2000);
    EXPECT_TRUE(CProvince::GetProvince(10)->units->Contains(u));
    // Contains would also be true for a unit listed twice; the size rules that out.
    EXPECT_EQ(CProvince::GetProvince(10)->units->GetSize(), 1);
}

TEST_F(Units, MoraleWordsAndColours)
{
    const struct {
        // The word limits are inclusive: 0.25 is still BREAKING, and 0.2499 is already PANIC.
        float morale;
        const char* key;
    } words[] = {{4.5f, "INVINCIBLE"}, {3.5f, "VERYSTRONG"}, {0.25f, "BREAKING"}, {0.2499f, "PANIC"}};
    for (const auto& w : words)
        EXPECT_STREQ(CGXUnit::GetMoraleText(w.morale), TextStrings.GetString(w.key)) << w.morale;
    // The colour limits are exclusive: 0.81 gives colour 0, but exactly 0.8 gives 1, and exactly
    // 0.2 gives the last colour, 4.
    const struct {
        float fraction;
        int colour;
    } colours[] = {{0.81f, 0}, {0.8f, 1}, {0.6f, 2}, {0.21f, 3}, {0.2f, 4}};
    for (const auto& k : colours)
        EXPECT_EQ(CGXUnit::GetMoraleColor(k.fraction), k.colour) << k.fraction;
}

TEST_F(Units, TheBestLeaderComesFirstAndTheDefaultLeaderWinsSiegeTies)
{
    CGXCountry* c = Us();
    CGXLandUnit* u = Keep(MakeArmy(c, 0, 1, 1000.0f, 0.0f, 0.0f, false));
    // With no leader added, the unit's default leader commands, so the result is not null.
    EXPECT_EQ(u->GetHighestRanking(), &u->GetDefaultLeader());
    CGXLeader* second = GiveLeader(u, GXLEADER_GENERAL, 1, 30);
    // The last argument is the rank, and the lowest number commands. This leader is added second
    // and must move ahead of rank 30.
    CGXLeader* best = GiveLeader(u, GXLEADER_GENERAL, 1, 10);
    CGXLeader* third = GiveLeader(u, GXLEADER_CONQUISTADOR, 4, 20);
    EXPECT_EQ(u->GetHighestRanking(), best);
    EXPECT_EQ(*u->GetLeaders().Begin(), best);
    // Adding a leader who is already there changes nothing, so the count stays at three.
    u->AddLeader(second->GetID());
    EXPECT_EQ(u->NumLeaders(), 3);
    // Only leaders of the given category are compared, and this is the only conquistador.
    EXPECT_EQ(u->GetHighestMovement(GXLEADER_CONQUISTADOR), third);
    // Siege: equal skill keeps the default leader.
    u->GetDefaultLeader().SetCountry(c);
    u->GetDefaultLeader().siege = 1;
    // Everyone now has siege skill 1, so a leader must be strictly better to replace the default
    // one.
    for (CGXLeader* l : u->GetLeaders())
        l->siege = 1;
    EXPECT_EQ(u->GetBestSiegeLeader(), &u->GetDefaultLeader());
    auto* engineer = new CGXHistoricalLeader;
    CGXID id = CIdentity::GetRandomID();
    engineer->Create(id);
    engineer->siege = 2;
    // Rank 40 is the worst here, so he leads the siege by skill but does not take the command.
    engineer->rank = 40;
    u->AddLeader(engineer->GetID());
    EXPECT_EQ(u->GetBestSiegeLeader(), engineer);
    EXPECT_EQ(u->GetHighestRanking(), best);
    // The unit must let go of the leader before he is deleted.
    u->RemoveLeader(engineer->GetID());
    delete engineer;
}

// ------------------------------------------------------------------ armies

TEST_F(Units, ArmySizesWeightsCostsAndSpeeds)
{
    CGXCountry* c = Us();
    // The costs are read from the country, so the table tests how many units are paid for and not
    // the price.
    const int ic = c->GetInfantryBuildCost(), ac = c->GetArtilleryBuildCost();
    // A gun counts as 100 men in the size, so 11 guns make 1100. The weight rounds each arm up on
    // its own, per 1000 men or 10 guns: 1001 men weigh 2, and one of each arm weighs 3. The cost
    // counts full units only, so 1999 men cost one unit and 9 guns nothing. The slowest arm
    // present sets the speed.
    const struct {
        float inf, cav, art;
        int size, weight, cost;
        float speed;
    } cases[] = {
        {1999, 0, 0, 1999, 2, ic, 2.0f},   {1001, 0, 0, 1001, 2, ic, 2.0f},  {1000, 0, 0, 1000, 1, ic, 2.0f},
        {0, 0, 9, 900, 1, 0, 1.5f},        {0, 0, 11, 1100, 2, ac, 1.5f},    {0.2f, 0, 0, 1, 1, 0, 2.0f},
        {1, 1, 1, 102, 3, 0, 1.5f},        {0, 1000, 0, 1000, 1, c->GetCavalryBuildCost(), 3.0f},
        {0, 0, 0, 0, 0, 0, 3.0f},
    };
    uint32_t n = 0;
    for (const auto& k : cases) {
        CGXLandUnit* a = Keep(MakeArmy(c, 0, ++n, k.inf, k.cav, k.art, false));
        EXPECT_EQ(a->GetUnitSize(), k.size) << k.inf << "/" << k.cav << "/" << k.art;
        EXPECT_EQ(a->GetWeight(), k.weight) << k.inf << "/" << k.cav << "/" << k.art;
        EXPECT_EQ(a->GetBuildCost(), k.cost) << k.inf << "/" << k.cav << "/" << k.art;
        EXPECT_FLOAT_EQ(a->GetMovementAllotment(), k.speed) << k.inf << "/" << k.cav << "/" << k.art;
    }
}

TEST_F(Units, MarshHalvesTheGunsAndRoughGroundTheHorse)
{
    // The table is static and may already have been filled by an earlier test, so it is loaded
    // only when empty.
    if (CGXTechnologyBase::_LandTable.GetSize() == 0)
        gGlobal.CGXTechGroups::Init();
    CGXCountry* c = Us();
    c->m_pTechnology->land.level = 30;  // guns and horse of their own
    CProvince* p = Land(10, c);
    CGXLandUnit* guns = Keep(MakeArmy(c, 10, 1, 0.0f, 0.0f, 10.0f, false));
    CGXLandUnit* horse = Keep(MakeArmy(c, 10, 2, 0.0f, 1000.0f, 0.0f, false));
    p->terrain = 0;
    // These values on terrain 0 are the yardstick for the factors below. They are taken after the
    // level is set, since the level decides them.
    const float gunFire = guns->GetFireValue(), horseShock = horse->GetShockValue();
    ASSERT_GT(gunFire, 0.0f);
    ASSERT_GT(horseShock, 0.0f);
    // Terrains 1 and 2 halve the horse only, terrain 3 neither arm, and terrain 4 both.
    const struct {
        int terrain;
        float gunFire, horseShock;
    } cases[] = {{1, 1.0f, 0.5f}, {2, 1.0f, 0.5f}, {3, 1.0f, 1.0f}, {4, 0.5f, 0.5f}};
    for (const auto& k : cases) {
        p->terrain = k.terrain;
        EXPECT_FLOAT_EQ(guns->GetFireValue(), gunFire * k.gunFire) << k.terrain;
        EXPECT_FLOAT_EQ(horse->GetShockValue(), horseShock * k.horseShock) << k.terrain;
    }
    // A fifth of a man still fights as one.
    CGXLandUnit* fifth = Keep(MakeArmy(c, 10, 3, 0.2f, 0.0f, 0.0f, false));
    // 0.2 men round up to 1, so the value equals the fire of a single man.
    EXPECT_FLOAT_EQ(fifth->GetFireValue(), c->GetInfantryFire());
    // The power's first weight takes only the cavalry shock.
    horse->SetMorale(2.0f);
    // Taking the difference leaves only the part the first weight acts on: the shock times 1000
    // men times morale 2. The province still has terrain 4 from the loop, so the power does not
    // include the halving seen in GetShockValue.
    EXPECT_FLOAT_EQ(horse->GetPower(1.0f, 1.0f) - horse->GetPower(0.0f, 1.0f), c->GetCavalryShock() * 1000.0f * 2.0f);
}

TEST_F(Units, AnExiledArmyRecoversTowardsOne)
{
    CGXCountry* c = Us();
    CGXLandUnit* a = Keep(MakeArmy(c, 0, 1, 1000.0f, 0.0f, 0.0f, false));
    a->SetExiled(true);
    EXPECT_TRUE(a->AdjustMorale());
    EXPECT_FLOAT_EQ(a->GetMorale(), 0.3f);
    a->SetMorale(2.0f);
    a->AdjustMorale();
    // Morale falls by 0.3 at each step when it is above 1, from 2.0 to 1.7.
    EXPECT_FLOAT_EQ(a->GetMorale(), 1.7f);
    a->SetMorale(1.1f);
    a->AdjustMorale();
    // The step stops at the goal: 1.1 less 0.3 would be 0.8, below it.
    EXPECT_FLOAT_EQ(a->GetMorale(), 1.0f);
    // False means that nothing had to change.
    EXPECT_FALSE(a->AdjustMorale());
}

TEST_F(Units, AStandingArmyInItsOwnLandLosesNothingAMovingOneAtLeastOnePercent)
{
    CGXCountry* c = Us();
    Land(10, c);
    CGXLandUnit* a = Keep(MakeArmy(c, 10, 1, 1000.0f, 0.0f, 0.0f, false));
    GiveLeader(a, GXLEADER_GENERAL, 1, 10);  // his 2 outweigh the army
    EXPECT_FLOAT_EQ(a->GetAttritionValue(), 0.0f);
    // A path is enough to make the army count as moving; it need not have left the province.
    a->GetPath().Append(11);
    EXPECT_FLOAT_EQ(a->GetAttritionValue(), 0.01f);
    // A conquistador lifts the minimum of one percent that a moving army otherwise pays.
    GiveLeader(a, GXLEADER_CONQUISTADOR, 1, 5);
    EXPECT_FLOAT_EQ(a->GetAttritionValue(), 0.0f);
}

TEST_F(Units, ARetreatPrefersOurOwnLandAndNeverANeutralsFortlessOne)
{
    CGXCountry* c = Us();
    CGXCountry* neutral = Country(N);
    Land(10, c);
    Land(11, c);
    Land(12, neutral);
    c->m_pDiplomacy->GetRelation(N).access = 1;  // we may pass through
    // The neutral province is linked first, so a search that took the first neighbour it could
    // enter would return 12.
    Link(10, 12);
    Link(10, 11);
    CGXLandUnit* a = Keep(MakeArmy(c, 10, 1, 1000.0f, 0.0f, 0.0f, false));
    EXPECT_EQ(a->GetRetreatProvinceID(), 11);  // 16 beats 2, though listed later
    CRandomGenerator scripted(1);
    EXPECT_TRUE(a->CanRetreatTo(11, scripted));
    // The access right lets the army pass through province 12 but not take refuge there.
    EXPECT_FALSE(a->CanRetreatTo(12, scripted));
    // Province 0 is what a search without a result would give, and it is refused as a goal.
    EXPECT_FALSE(a->CanRetreatTo(0, scripted));
    CProvince::GetProvince(11)->discoveredBy[K] = 0;
    // With 11 undiscovered, the search falls back on 12, although CanRetreatTo refused it above.
    // Choosing a province and being allowed in are separate checks, and a caller needs both.
    EXPECT_EQ(a->GetRetreatProvinceID(), 12);
}

TEST_F(Units, AnArmyHandsItsMenEvenlyToItsPartners)
{
    CGXCountry* c = Us();
    Land(10, c);
    CGXLandUnit* giver = MakeArmy(c, 10, 1, 1000.0f);
    std::vector<CGXLandUnit*> partners;
    for (uint32_t n = 2; n <= 4; ++n)
        partners.push_back(MakeArmy(c, 10, n, 0.0f));
    // The argument is the number of partners; the giver finds them in its province by itself. Each
    // gets whole men from what is left: 1000 / 3 = 333, then 667 / 2 = 333, and the last takes the
    // remaining 334, so no man is lost.
    giver->DistributeTroops(3);
    EXPECT_FLOAT_EQ(partners[0]->GetInfantry(), 333.0f);
    EXPECT_FLOAT_EQ(partners[1]->GetInfantry(), 333.0f);
    EXPECT_FLOAT_EQ(partners[2]->GetInfantry(), 334.0f);
    EXPECT_FLOAT_EQ(giver->GetInfantry(), 0.0f);
}

// ------------------------------------------------------------------ fleets

TEST_F(Units, FleetCapacitySpeedAndPort)
{
    CGXCountry* c = Us();
    CGXNavalUnit* f = Keep(MakeFleet(c, 0, 1, 2.0f, 0.0f, 3.0f, false));
    // 2 warships and 3 transports carry 8, which fits 1 for a warship and 2 for a transport.
    EXPECT_EQ(f->GetTPC(), 8);
    CGXLandUnit* a = Keep(MakeArmy(c, 0, 2, 1000.0f, 1.0f, 10.0f, false));
    // Each arm rounds up alone: 1000 men weigh 1, the single horseman 1 and the 10 guns 1.
    EXPECT_EQ(a->GetWeight(), 3);
    c->m_pTechnology->naval.level = 21;
    EXPECT_FLOAT_EQ(f->GetMovementAllotment(), 8.0f);
    f->SetGalleys(1.0f);
    // The slowest kind of ship sets the pace, so one galley brings the fleet from 8 to 3.
    EXPECT_FLOAT_EQ(f->GetMovementAllotment(), 3.0f);

    // Entering a port raises the ships to whole ones.
    CProvince* harbour = Land(20, c);
    CGXPort port;
    harbour->port = &port;
    f->SetShips(2.4f, 0.0f, 3.0f);
    f->SetInProvince(20);
    EXPECT_EQ(f->GetLocation(), 20);
    EXPECT_FLOAT_EQ(f->GetWarships(), 3.0f);
    EXPECT_TRUE(port.ships.Contains(f));
    // The fleet leaves before the test ends, because the port is a local variable and the kept
    // fleet lives longer than it does.
    f->SetInProvince(0);
    // Land without a port is no place for a fleet.
    Land(21, c);
    f->SetInProvince(21);
    // The refused move leaves the fleet at location 0, where it was.
    EXPECT_EQ(f->GetLocation(), 0);
}

TEST_F(Units, MonthsAtSeaCountCalendarMonths)
{
    CGXCountry* c = Us();
    Sea(30);
    CGXNavalUnit* f = Keep(MakeFleet(c, 30, 1, 1.0f, 0.0f, 0.0f, false));
    const CDate today = gpTimer->GetDate();
    CDate left = today;
    left.AddMonths(-1);
    // The 29th is near the month's end, so fewer than 30 days may have passed. It still counts as
    // one month, because the months are compared and not the days.
    left.day = 29;
    f->SetLastPort(left);
    EXPECT_EQ(f->GetMonthsAtSea(), 1);
}

TEST_F(Units, FleetAttritionIsCappedAtAboutOneShip)
{
    CGXCountry* c = Us();
    CProvince* sea = Sea(30);
    sea->storm = 1;  // a stormy sea
    // One ship of 10 is ten percent. One of 120 is less than one percent and counts as 0, until
    // moving raises it to the minimum of 0.01. A single ship also gives 0.10, so there the storm
    // and not the cap sets the value.
    const struct {
        float ships;
        bool moving;
        float value;
    } cases[] = {{10, false, 0.10f}, {120, false, 0.0f}, {120, true, 0.01f}, {1, false, 0.10f}};
    uint32_t n = 0;
    for (const auto& k : cases) {
        CGXNavalUnit* f = Keep(MakeFleet(c, 30, ++n, k.ships, 0.0f, 0.0f, false));
        // The last port date is today, so no time at sea adds to the result.
        f->SetLastPort(gpTimer->GetDate());
        if (k.moving)
            f->GetPath().Append(31);
        EXPECT_FLOAT_EQ(f->GetAttritionValue(), k.value) << k.ships << " " << k.moving;
    }
}

TEST_F(Units, AFleetThatStopsInPortLandsItsArmiesOneThatPassesKeepsThem)
{
    CGXCountry* c = Us();
    CProvince* harbour = Land(20, c);
    CGXPort port;
    harbour->port = &port;
    Sea(30);
    for (bool stops : {true, false}) {
        CGXNavalUnit* f = Keep(MakeFleet(c, 30, stops ? 1 : 2, 1.0f, 0.0f, 2.0f, false));
        CGXLandUnit* a = Embark(f, stops ? 3 : 4, 1000.0f);
        // A path that is not yet finished makes the port a stop on the way, and the army stays
        // aboard.
        if (!stops)
            f->GetPath().Append(31);
        f->SetInProvince(20);
        EXPECT_EQ(a->IsOnBoard(), !stops);
        EXPECT_EQ(a->GetLocation(), stops ? 20 : 0);
        EXPECT_EQ(harbour->units->Contains(a), stops);
        // The landed army no longer belongs to the fleet, so the fixture has to free it. The one
        // still aboard goes with its fleet.
        if (stops)
            kept.emplace_back(a);
        // The fleet must be out of the local port before that port dies.
        f->SetInProvince(0);
    }
}

TEST_F(Units, AFleetRetreatsTowardsItsHomePortAndOnlyIntoFriendlyPorts)
{
    CGXCountry* c = Us();
    CGXCountry* neutral = Country(N);
    // Distances decide here: the home port lies at 900, so zone 31 at 1000 is 100 away from it and
    // zone 32 at 100 is 800 away.
    Sea(30)->unitX = 0;
    Sea(31)->unitX = 1000;
    Sea(32)->unitX = 100;
    Link(30, 31);
    Link(30, 32);
    CProvince* home = Land(40, c);
    home->portX = 900;
    CGXPort homePort;
    home->port = &homePort;
    // The home port is looked for among the provinces the country owns, so the owner pointer alone
    // is not enough.
    c->m_ownedProvinces.Append(40);
    CGXNavalUnit* f = Keep(MakeFleet(c, 30, 1, 5.0f, 0.0f, 0.0f, false));
    EXPECT_EQ(f->GetRetreatProvinceID(), 31);
    // A port held by a friend takes it in; a neutral's does not.
    CGXPort friendly, other;
    CProvince* ours = Land(41, c);
    ours->port = &friendly;
    CProvince* theirs = Land(42, neutral);
    theirs->port = &other;
    Link(30, 41);
    Link(30, 42);
    CRandomGenerator scripted(1);
    EXPECT_TRUE(f->CanRetreatTo(41, scripted));
    EXPECT_FALSE(f->CanRetreatTo(42, scripted));
    // Takes back the entry made above, since the country's list does not belong to this fixture.
    c->m_ownedProvinces.Remove(40);
}

TEST_F(Units, AFleetGoingDownTakesItsArmiesOutOfItsOwnersUnitsAndCounts)
{
    CGXCountry* c = Us();
    Sea(30);
    std::fill(std::begin(c->m_anTotalUnits), std::end(c->m_anTotalUnits), 0);
    CGXNavalUnit* f = MakeFleet(c, 30, 1, 1.0f, 0.0f, 2.0f);
    CGXLandUnit* a = MakeArmy(c, 0, 2, 1000.0f);
    CGXLandUnit* b = MakeArmy(c, 0, 3, 500.0f);
    // The counts are booked by hand after clearing them: 1500 infantry and 2 transports.
    for (CGXUnit* u : c->m_units)
        u->IncrementCountryCounts();
    // The armies are put into the fleet's own sea zone before they go aboard.
    a->SetLocation(30);
    b->SetLocation(30);
    f->LoadArmy(*a);
    f->LoadArmy(*b);
    // Whoever deletes a fleet takes it off the list first. The fleet's destructor then removes
    // only the armies it carries, from the list as well as from the counts.
    c->m_units.Remove(f);
    delete f;
    EXPECT_EQ(c->m_units.GetSize(), 0);
    EXPECT_EQ(c->m_anTotalUnits[kTotalInfantry], 0);
    EXPECT_EQ(c->m_anTotalUnits[kTotalTransports], 2);  // the fleet's own: its owner's to drop
}


// ------------------------------------------------------------------ losses

TEST_F(Units, LossesSplitOverTheTroopsAndBookWholeMen)
{
    CGXCountry* c = Us();
    // Two thirds of a loss fall on the arms in order, infantry first, and one third is shared
    // evenly. For 300 in combat, 200 come from the infantry and 100 are split in three: infantry
    // 233.33, cavalry 33.33 and 33.33 men's worth of guns, which is 0.333 of a gun. In attrition
    // the 100 are split in two, which gives 250 and 50.
    const struct {
        GXLossesType kind;
        bool god;
        float inf, cav, art, loss;
        float leftInf, leftCav, leftArt;
        int bookedInf, bookedCav, bookedArt;
    } cases[] = {
        // Attrition spares the guns in the even share.
        {GXLOSSES_ATTRITION, false, 1000, 500, 2, 300, 750, 450, 2, 250, 50, 0},
        {GXLOSSES_COMBAT, false, 1000, 500, 2, 300, 766.6667f, 466.6667f, 1.666667f, 233, 33, 0},
        // The ordered part empties the infantry and goes on to the horse.
        {GXLOSSES_COMBAT, false, 100, 1000, 0, 900, 0, 200, 0, 100, 800, 0},
        // God mode: near 1972 men both halves shrink to what lies above it.
        {GXLOSSES_COMBAT, true, 2000, 0, 0, 100, 1944, 0, 0, 56, 0, 0},
    };
    uint32_t n = 0;
    for (const auto& k : cases) {
        c->m_bGodMode = k.god ? 1 : 0;
        CGXLandUnit* a = MakeArmy(c, 0, ++n, k.inf, k.cav, k.art);
        // Starting from 10000, the difference is what was booked. Only whole men are: a loss of
        // 233.33 books 233, and a third of a gun books 0.
        std::fill(std::begin(c->m_anTotalUnits), std::end(c->m_anTotalUnits), 10000);
        a->ApplyLosses(k.loss, k.kind);
        EXPECT_NEAR(a->GetInfantry(), k.leftInf, 0.01f) << n;
        EXPECT_NEAR(a->GetCavalry(), k.leftCav, 0.01f) << n;
        EXPECT_NEAR(a->GetArtillery(), k.leftArt, 0.001f) << n;
        EXPECT_EQ(10000 - c->m_anTotalUnits[kTotalInfantry], k.bookedInf) << n;
        EXPECT_EQ(10000 - c->m_anTotalUnits[kTotalCavalry], k.bookedCav) << n;
        EXPECT_EQ(10000 - c->m_anTotalUnits[kTotalArtillery], k.bookedArt) << n;
    }
    // A fleet loses galleys first; in god mode its transports are spared.
    c->m_bGodMode = 0;
    CGXNavalUnit* f = MakeFleet(c, 0, 20, 10.0f, 5.0f, 4.0f);
    // The return value is what could not be taken: 30 less the 19 ships gives 11.
    EXPECT_FLOAT_EQ(f->ApplyLosses(30.0f, GXLOSSES_COMBAT), 11.0f);  // 19 ships, the rest found none
    EXPECT_FLOAT_EQ(f->GetInternalTotalSize(), 0.0f);
    c->m_bGodMode = 1;
    CGXNavalUnit* g = MakeFleet(c, 0, 21, 30.0f, 10.0f, 4.0f);
    g->ApplyLosses(6.0f, GXLOSSES_COMBAT);
    EXPECT_FLOAT_EQ(g->GetTransports(), 4.0f);
    // The call with three amounts names a loss for each kind, so the transports are not spared
    // here: half of 2 is 1, and 4 become 3.
    g->ApplyLosses(2.0f, 2.0f, 2.0f, GXLOSSES_COMBAT);  // every amount halved
    EXPECT_FLOAT_EQ(g->GetTransports(), 3.0f);
    c->m_bGodMode = 0;
}

TEST_F(Units, NothingIsLostForNothingOrLessOrNoNumber)
{
    CGXCountry* c = Us();
    CGXLandUnit* a = MakeArmy(c, 0, 1, 1000.0f, 0.0f, 0.0f);
    // Lose sends an event while ApplyLosses acts on the unit directly, so the delivered events
    // show whether Lose let an amount through. The list is cleared of what came before.
    DeliveredList().clear();
    // NaN compares false with every number, so a plain test for zero or less would let it pass;
    // infinity is greater than zero and needs a check of its own.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        a->Lose(bad, GXLOSSES_ATTRITION);
        a->Lose(bad, bad, bad, GXLOSSES_ATTRITION);
    }
    EXPECT_TRUE(DeliveredList().empty());
    // Amounts that are no numbers count as nothing when they arrive.
    a->ApplyLosses(-50.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), GXLOSSES_COMBAT);
    EXPECT_FLOAT_EQ(a->GetInfantry(), 1000.0f);
    a->Lose(30.0f, GXLOSSES_ATTRITION);
    // One event was sent and already applied, since the infantry is smaller right after the call.
    EXPECT_EQ(DeliveredList().size(), 1u);
    EXPECT_LT(a->GetInfantry(), 1000.0f);
}

// ------------------------------------------------------------------- lists

TEST_F(Units, ListsWeighTogetherButLoadArmyByArmy)
{
    CGXCountry* c = Us();
    CGXUnitList armies, fleets;
    armies.Append(Keep(MakeArmy(c, 0, 1, 400.0f, 0.0f, 0.0f, false)));
    armies.Append(Keep(MakeArmy(c, 0, 2, 400.0f, 0.0f, 0.0f, false)));
    // The men are added up before rounding: 800 men weigh 1, although each army alone weighs 1 as
    // well.
    EXPECT_EQ(armies.GetWeight(), 1);
    CGXNavalUnit* one = Keep(MakeFleet(c, 0, 3, 1.0f, 0.0f, 0.0f, false));
    fleets.Append(one);
    // For loading, each army needs its own room, so the two need 2 and one warship offers 1.
    EXPECT_FALSE(fleets.CanLoadArmies(armies));
    one->SetWarships(2.0f);
    EXPECT_TRUE(fleets.CanLoadArmies(armies));
    // A fleet of another owner gives no room.
    CGXNavalUnit* theirs = Keep(MakeFleet(Country(N), 0, 4, 5.0f, 0.0f, 0.0f, false));
    CGXUnitList others;
    others.Append(theirs);
    EXPECT_FALSE(others.CanLoadArmy(*(*armies.Begin())->GetArmy()));
    EXPECT_TRUE(fleets.CanLoadArmy(*(*armies.Begin())->GetArmy()));
    // Morale of nobody is 0.
    CGXUnitList empty;
    // The list does hold a unit, but one without men, so there is no strength to take an average
    // over.
    empty.Append(Keep(MakeArmy(c, 0, 5, 0.0f, 0.0f, 0.0f, false)));
    EXPECT_FLOAT_EQ(empty.GetMorale(), 0.0f);
}

// The power's weights: the second multiplies every fire value, the first
// only the cavalry's shock; troops count rounded up, times the morale.
TEST_F(Units, ThePowerWeighsFireAndTheCavalrysShock)
{
    if (CGXTechnologyBase::_LandTable.GetSize() == 0)
        gGlobal.CGXTechGroups::Init();
    CGXCountry* c = Us();
    c->m_pTechnology->land.level = 30;
    // The counts round up to 1000, 500 and 10, the numbers used in the expected value below.
    CGXLandUnit* a = Keep(MakeArmy(c, 0, 1, 999.5f, 499.2f, 9.1f, false));
    a->SetMorale(1.5f);
    const float iF = c->GetInfantryFire(), iS = c->GetInfantryShock();
    const float cF = c->GetCavalryFire(), cS = c->GetCavalryShock();
    const float aF = c->GetArtilleryFire(), aS = c->GetArtilleryShock();
    // If either value were 0, changing its weight would change nothing and the test could not tell
    // the two weights apart.
    ASSERT_GT(cS * aF, 0.0f);
    // Besides the default pair, each weight is switched off alone, so that a swap of the two would
    // show.
    const struct {
        float a, b;
    } weights[] = {{1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {2.0f, 0.5f}, {0.0f, 0.0f}};
    for (const auto& w : weights) {
        const float want =
            ((iF * w.b + iS) * 1000.0f + (cF * w.b + cS * w.a) * 500.0f + (aF * w.b + aS) * 10.0f) * 1.5f;
        EXPECT_NEAR(a->GetPower(w.a, w.b), want, want * 1e-5f) << w.a << "/" << w.b;
    }
    EXPECT_FLOAT_EQ(a->GetPower(), a->GetPower(1.0f, 1.0f));
}

// A stack's power is the sum of its units'; the enemy's and our own fire and
// shock count only the units of each side, with the best leader among them
// (the lowest rank, the first of equals).
TEST_F(Units, AStacksPowerSplitsByFriendAndEnemy)
{
    if (CGXTechnologyBase::_LandTable.GetSize() == 0)
        gGlobal.CGXTechGroups::Init();
    CGXCountry* c = Us();
    CGXCountry* enemy = Country(N);
    CGXCountry* neutral = Country(N + 1);
    // The war is entered only in our own relation to N, which is the side the list looks at.
    c->m_pDiplomacy->relation[N].atWar = 1;
    CGXUnitList stack;
    CGXLandUnit* ours = Keep(MakeArmy(c, 0, 1, 1000.0f, 0.0f, 0.0f, false));
    CGXLandUnit* theirs = Keep(MakeArmy(enemy, 0, 2, 2000.0f, 500.0f, 0.0f, false));
    CGXLandUnit* theirsToo = Keep(MakeArmy(enemy, 0, 3, 300.0f, 0.0f, 0.0f, false));
    CGXLandUnit* bystander = Keep(MakeArmy(neutral, 0, 4, 5000.0f, 0.0f, 0.0f, false));
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (CGXUnit* u : {static_cast<CGXUnit*>(ours), static_cast<CGXUnit*>(theirs), static_cast<CGXUnit*>(theirsToo),
                       static_cast<CGXUnit*>(bystander)})
        stack.Append(u);
    GiveLeader(ours, GXLEADER_GENERAL, 0, 1);
    CGXLeader* first = GiveLeader(theirs, GXLEADER_GENERAL, 0, 10);
    // The same rank as the first enemy leader but later in the stack, so this one must not be
    // chosen.
    GiveLeader(theirsToo, GXLEADER_GENERAL, 0, 10);
    // Rank 2 would beat both enemy leaders, but a neutral's leader counts for neither side.
    GiveLeader(bystander, GXLEADER_GENERAL, 0, 2);

    EXPECT_NEAR(stack.GetPower(),
                ours->GetPower() + theirs->GetPower() + theirsToo->GetPower() + bystander->GetPower(), 1e-2f);
    // The start values are impossible sums, so an output that was left untouched or added to would
    // show.
    float fire = -1.0f, shock = -1.0f;
    EXPECT_EQ(stack.GetEnemyPower(*c, fire, shock), first);
    EXPECT_FLOAT_EQ(fire, theirs->GetFireValue() + theirsToo->GetFireValue());
    EXPECT_FLOAT_EQ(shock, theirs->GetShockValue() + theirsToo->GetShockValue());
    CGXLeader* mine = stack.GetMyPower(*c, fire, shock);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->rank, 1);
    EXPECT_FLOAT_EQ(fire, ours->GetFireValue());
    EXPECT_FLOAT_EQ(shock, ours->GetShockValue());
    // At peace there is no enemy: nothing, and the sums are cleared.
    c->m_pDiplomacy->relation[N].atWar = 0;
    // Both variables still hold our own army's values from the call before, so the zeros below
    // show that they are cleared even when no enemy is found.
    EXPECT_EQ(stack.GetEnemyPower(*c, fire, shock), nullptr);
    EXPECT_EQ(fire, 0.0f);
    EXPECT_EQ(shock, 0.0f);
}

TEST_F(Units, TheLargestCountryIsTheFirstToReachTheLargestTotal)
{
    CGXCountry* c = Us();
    CGXCountry* other = Country(N);
    CGXUnitList stack;
    stack.Append(Keep(MakeArmy(other, 0, 1, 1000.0f, 0.0f, 0.0f, false)));
    stack.Append(Keep(MakeArmy(c, 0, 2, 600.0f, 0.0f, 0.0f, false)));
    stack.Append(Keep(MakeArmy(c, 0, 3, 400.0f, 0.0f, 0.0f, false)));
    // Our 600 and 400 only equal the 1000 that the other country reached with the first unit, and
    // a tie does not displace it.
    EXPECT_EQ(stack.GetLargestCountry(), other);
    stack.Append(Keep(MakeArmy(c, 0, 4, 1.0f, 0.0f, 0.0f, false)));
    // One more man makes 1001, which is strictly larger.
    EXPECT_EQ(stack.GetLargestCountry(), c);
}

TEST_F(Units, ARetreatingUnitGetsNoOrderAndAClientAddsNoAttrition)
{
    CGXCountry* c = Us();
    Land(10, c);
    CGXUnitList stack;
    CGXLandUnit* going = Keep(MakeArmy(c, 10, 1, 1000.0f, 0.0f, 0.0f, false));
    CGXLandUnit* fleeing = Keep(MakeArmy(c, 10, 2, 1000.0f, 0.0f, 0.0f, false));
    fleeing->Retreat();
    stack.Append(going);
    stack.Append(fleeing);
    stack.MoveUnitsTo(11);
    // One order for two units: the retreating one was passed over.
    EXPECT_EQ(MoveOrders(), std::vector<int>{11});
    // From here on the game is a client. The extra half would otherwise cost the army hundreds of
    // men, but a client leaves it untouched.
    BeClient();
    stack.ApplyExtraAttrition(0.5f);
    EXPECT_FLOAT_EQ(going->GetInfantry(), 1000.0f);
}

TEST_F(Units, AUnitDeletedFromALockedListDiesWhenTheWalkEnds)
{
    CGXCountry* c = Us();
    CGXUnitList list;
    // These two armies are not given to Keep, because the list deletes them and the fixture would
    // free them a second time.
    CGXLandUnit* a = MakeArmy(c, 0, 1, 1000.0f, 0.0f, 0.0f, false);
    CGXLandUnit* b = MakeArmy(c, 0, 2, 1000.0f, 0.0f, 0.0f, false);
    list.Append(a);
    list.Append(b);
    // The id is copied because the pointer may not be used once the army is gone; looking the id
    // up then shows whether it still exists.
    const DynamicID id = a->GetID();
    list.Lock();
    int walked = 0;
    for (CGXUnit* u : list) {
        ++walked;
        if (u == a)
            list.Delete(a);
        EXPECT_NE(CGXDynamicObject::GetObjectFromID(id), nullptr);  // still alive while walked
    }
    EXPECT_EQ(walked, 2);
    // Unlocking carries out the noted deletion and shortens the list to one.
    list.Unlock();
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(id), nullptr);
    EXPECT_EQ(list.GetSize(), 1);
    // Without a lock the unit is removed at once.
    list.Delete(b);
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
}  // namespace worldtest
