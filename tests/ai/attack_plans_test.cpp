// The attack plans: what a target is worth, the power wanted against it,
// gathering and charging, the taking of units, victory and retreat.
#include <memory>

#include <gtest/gtest.h>

#include "../military/CombatMaker.h"
#include "AIFixture.h"
#include "ai/AttackPlans.h"
#include "ai/ConquerPlan.h"
#include "ai/InvasionPlan.h"
#include "foundation/CombatTables.h"
#include "foundation/Random.h"
#include "military/Combat.h"
#include "military/Leader.h"
#include "session/EventClasses.h"
#include "session/Timer.h"
#include "sprites/Terrain.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"
#include "world/Technology.h"
#include "world/TechnologySet.h"

namespace aitest {
namespace {

// Country numbers used throughout: A is the computer player whose plans are tested, B is its enemy
// and C is at war with nobody. They index discoveredBy and the war settings, so Land and Sea mark
// a province as known to A and to nobody else.
constexpr int A = 10, B = 11, C = 12;
// Base for unit numbers. Troops and Ships raise the shared counter before using it, so the first
// unit of a test is 81001 and an army and a fleet never get the same number.
constexpr uint32_t kUnits = 81000;

// World in which computer country A, with its king, is at war with B and at peace with C. A test
// lays out provinces with Land, Sea and Link, fills them with Troops and Ships, then asks a plan
// about them. Plans made on the stack are enough for pure sums such as worth or wanted power;
// those that take units or hear notifications go through Started, which ties them to the king.
// Areas that depend on ownership have to be rebuilt after the provinces are laid out.
class Attacks : public AIFixture {
protected:
    Attacks()
    {
        // The move costs are one static table shared by the whole test program, so the old values
        // are kept and put back in the destructor. With 1.0 for every terrain, a mountain or
        // forest target changes the power wanted but not the cost of the way there.
        for (int t = 0; t < CTerrain::kTypes; ++t) {
            savedCosts[t] = CTerrain::TerrainMoveCost[t];
            CTerrain::TerrainMoveCost[t] = 1.0;
        }
        country = Computer(A);
        king = country->GetKing();
        enemy = Country(B);
        neutral = Country(C);
        // The war is entered for each side separately. A test that brings in the rebels, country
        // 339, does the same with its own pair of calls.
        country->SetAtWar(B);
        enemy->SetAtWar(A);
    }
    ~Attacks() override
    {
        // Events still queued are handled first, while the test's countries are alive and the flat
        // move costs are in force. The base fixture is torn down only after this destructor.
        ProcessNowQueue();
        for (int t = 0; t < CTerrain::kTypes; ++t)
            CTerrain::TerrainMoveCost[t] = savedCosts[t];
    }

    // A land province at a map point, owned and held as given, known to us,
    // rich enough that an army of any size may stand there.
    CProvince* Land(int id, CGXCountry* owner, CGXCountry* holder, int x = 0, int terrain = kTerrainPlains)
    {
        // The x given here sets only the unit's map point. Tests that measure distance set the
        // bounding box themselves. The income of 50 is a default too, and tests about the power
        // ceiling replace it with 1 or 1000 before they ask for the wanted power.
        CProvince* p = Prov(id);
        Province(id, owner, holder, false);
        p->terrain = terrain;
        p->unitX = x;
        p->unitY = 0;
        p->climate = 1;
        p->income = 50;
        p->discoveredBy[A] = 1;
        return p;
    }
    CProvince* Sea(int id, int x = 0)
    {
        CProvince* p = Prov(id);
        p->terrain = kTerrainSea;
        p->area = 148;
        p->unitX = x;
        p->discoveredBy[A] = 1;
        return p;
    }
    // Each province keeps its own neighbour list, so a border needs an entry on both sides; with
    // one entry the way would lead in a single direction.
    static void Link(CProvince* a, CProvince* b)
    {
        a->AddNeighbor({b->id, kCrossBorder, 0});
        b->AddNeighbor({a->id, kCrossBorder, 0});
    }
    // The army starts at its country's full land morale, so it counts as rested. Tests about tired
    // armies lower the morale afterwards.
    CGXLandUnit* Troops(CGXCountry* c, int province, float infantry)
    {
        CGXLandUnit* u = MakeArmy(c, province, ++number, infantry);
        u->SetCountry(c);
        u->SetMorale(c->GetLandMorale());
        return u;
    }
    // The counts come in the order warships, galleys, transports. That order matters for a
    // target's worth, because a warship and a galley weigh differently.
    CGXNavalUnit* Ships(CGXCountry* c, int province, float warships, float galleys = 0.0f, float transports = 0.0f)
    {
        auto* f = new CGXNavalUnit(c);
        f->SetShips(warships, galleys, transports);
        unitmaker::Finish(f, c, ++number, province, true);
        f->SetCountry(c);
        return f;
    }
    // Order matters: the plan is created and registered with the king, then Evaluate gives it its
    // target, and only then does it start. The plan comes from new and the tests keep just a
    // reference, never deleting it themselves.
    template <class P>
    P& Started(P* plan, CProvince& target)
    {
        plan->Create(*king);
        king->AddAgent(*plan);
        plan->Evaluate(target, nullptr);
        plan->Start();
        return *plan;
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    CGXCountry* enemy = nullptr;
    CGXCountry* neutral = nullptr;
    uint32_t number = kUnits;
    double savedCosts[CTerrain::kTypes];
};

// ---------------------------------------------------------------- evaluation

TEST_F(Attacks, ALandTargetIsWorthTwiceItsValuePlus20AndMoreAgainstRebels)
{
    // The province is made without a holder and then handed to the rebels, so owner and controller
    // differ. This has to happen before the troops are placed, because they are raised for whoever
    // controls the province.
    CProvince* rebel = Land(60, enemy, nullptr);
    CGXCountry* rebels = Country(339);
    rebel->controller = rebels;
    rebels->SetAtWar(A);
    country->SetAtWar(339);
    CProvince* held = Land(61, enemy, enemy);
    CProvince* ours = Land(62, country, enemy);  // ours, held by the enemy
    CProvince* clear = Land(63, country, country);
    CProvince* water = Sea(64);
    water->owner = water->controller = enemy;
    for (CProvince* p : {rebel, held, ours})
        Troops(p->controller, p->id, 3000);
    CGXOwnerArea::InitAllOwnerAreas();

    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    struct Case {
        const char* why;
        CProvince* p;
        float expected;
    };
    // The provinces' own values are read first, so the expected figures test the formula and not
    // the value itself. If a value were 10, the enemy's province would score 2 x 10 + 20 = 40, the
    // rebels' 4 x 10 + 20 = 60 and our occupied one 2 x (40 + 100) + 20 = 300.
    const float vr = plan.GetFriendlyProvinceValue(*rebel), vh = plan.GetFriendlyProvinceValue(*held),
                vo = plan.GetFriendlyProvinceValue(*ours);
    const Case cases[] = {
        {"held by the rebels: doubled again", rebel, 4.0f * vr + 20.0f},
        {"held by an enemy", held, 2.0f * vh + 20.0f},
        {"our own, held by an enemy: 4v + 100", ours, 2.0f * (4.0f * vo + 100.0f) + 20.0f},
        {"our own and clear: already won", clear, -1.0f},
        {"a sea province", water, -1.0f},
    };
    for (const Case& c : cases) {
        // Null as the second argument sets no limit on the owner area. A priority of -1 means the
        // province is no target for this plan, yet the plan still remembers it as its target
        // province.
        plan.Evaluate(*c.p, nullptr);
        EXPECT_FLOAT_EQ(plan.GetPriority(), c.expected) << c.why;
        EXPECT_EQ(plan.GetTargetProvince(), c.p);
    }
    // Another owner area than the one asked about.
    plan.Evaluate(*held, ours->ownerArea == held->ownerArea ? nullptr : ours->ownerArea);
    // The refusal is checked only when the two provinces really lie in different owner areas. If
    // they share one, the call above passed null and there is no limit to test.
    if (ours->ownerArea != held->ownerArea)
        EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
}

// Each hostile warship adds 5 and each galley 4, on top of a base of 40: two warships and one
// galley give 10 + 4 + 40 = 54. Ships count only when we are at war with their country, so five
// neutral warships leave the sea at -1, as does a land province.
TEST_F(Attacks, ANavalTargetCountsTheHostileShips)
{
    CProvince* sea = Sea(70);
    CProvince* quiet = Sea(71);
    CProvince* land = Land(72, enemy, enemy);
    Ships(enemy, 70, 2.0f, 1.0f);
    Ships(neutral, 71, 5.0f);
    CAINavalAttackPlan plan(*king);
    plan.Create(*king);
    plan.Evaluate(*sea, nullptr);
    EXPECT_FLOAT_EQ(plan.GetPriority(), 5.0f * 2 + 4.0f * 1 + 40.0f);
    plan.Evaluate(*quiet, nullptr);
    EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f) << "ships of a country we are not at war with";
    plan.Evaluate(*land, nullptr);
    EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
}

// ---------------------------------------------------------------- powers

TEST_F(Attacks, TheWantedPowerFollowsTerrainFortressMoraleAndTheUsableCeiling)
{
    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    // Each call needs a new province number, since the troops of an earlier call stay where they
    // are. An infantry count of 0 leaves the province empty, which is the case for the minimum
    // shock.
    auto wanted = [&](int id, int terrain, float infantry) {
        CProvince* p = Land(id, enemy, enemy, 0, terrain);
        p->income = 1000;  // a high ceiling
        if (infantry > 0.0f)
            Troops(enemy, id, infantry);
        plan.SetTarget(*p);
        return plan.CalcWantedPower();
    };
    const float plains = wanted(80, kTerrainPlains, 10000.0f);
    float fire = 0.0f, shock = 0.0f;
    CProvince* p80 = CProvince::GetProvince(80);
    p80->units->GetEnemyPower(*country, fire, shock);
    const float base = fire + shock;
    // The enemy's raw power is scaled by his morale over ours, but never to less than half, and
    // then raised by half. With raw power 20000 and equal morale the plains want 30000, a mountain
    // 60000, a marsh 45000 and a forest 33000. An empty enemy province still wants 500 x 1.5 =
    // 750.
    const float ratio = enemy->GetLandMorale() / country->GetLandMorale();
    EXPECT_FLOAT_EQ(plains, std::max(base * ratio, 0.5f * base) * 1.5f);
    EXPECT_FLOAT_EQ(wanted(81, kTerrainMountain, 10000.0f), 2.0f * plains);
    EXPECT_FLOAT_EQ(wanted(82, kTerrainForest, 10000.0f), 1.1f * plains);
    EXPECT_FLOAT_EQ(wanted(83, kTerrainMarsh, 10000.0f), 1.5f * plains);
    // Held by another country without walls or troops: shock at least 500.
    EXPECT_FLOAT_EQ(wanted(84, kTerrainPlains, 0.0f), 500.0f * 1.5f);

    // A poor province caps what can be used there.
    CProvince* poor = Land(85, enemy, enemy, 0, kTerrainMountain);
    poor->income = 1;
    Troops(enemy, 85, 10000.0f);
    plan.SetTarget(*poor);
    // The ceiling replaces the whole demand, after the terrain factor. The assertion below makes
    // sure it really bites: without it this mountain would want twice what the plains did.
    const float usable = country->GetMaxUsablePower(*poor);
    ASSERT_LT(usable, 2.0f * plains);
    EXPECT_FLOAT_EQ(plan.CalcWantedPower(), usable);
}

// Every kind of plan caps a land target at the largest army we could field
// there, and that army fights with our land morale even when the plan
// weighs the enemy with our naval morale.
TEST_F(Attacks, TheUsableCeilingOfEveryKindOfPlanIsMeasuredWithOurLandMorale)
{
    // These maintenance settings pull apart our land morale, our naval morale and the enemy's land
    // morale. If two of them were equal, a plan using the wrong one would still give the right
    // figure.
    country->m_fLandMaintenance = 1.0f;
    country->m_fNavalMaintenance = 0.0f;
    enemy->m_fLandMaintenance = 0.0f;
    ASSERT_NE(country->GetLandMorale(), country->GetNavalMorale());
    ASSERT_NE(country->GetLandMorale(), enemy->GetLandMorale());
    CProvince* poor = Land(86, enemy, enemy, 0, kTerrainMountain);
    poor->income = 1;
    Troops(enemy, 86, 10000.0f);
    const float usable = country->GetMaxUsablePower(*poor);
    // The same guard for the ceiling itself: both wrong morales must lead to another number, or
    // the comparison in the loop would prove nothing.
    ASSERT_NE(country->GetMaxUsablePower(*poor, country->GetNavalMorale()), usable);
    ASSERT_NE(country->GetMaxUsablePower(*poor, enemy->GetLandMorale()), usable);
    // The naval plan is included on purpose, although its target here is a land province, because
    // the ceiling has to come out the same for it.
    std::unique_ptr<CAIAttackPlan> plans[] = {
        std::make_unique<CAILandAttackPlan>(*king), std::make_unique<CAIInvasionPlan>(*king),
        std::make_unique<CAIConquerPlan>(*king), std::make_unique<CAINavalAttackPlan>(*king)};
    for (auto& plan : plans) {
        plan->Create(*king);
        plan->SetTarget(*poor);
        EXPECT_FLOAT_EQ(plan->CalcWantedPower(), usable) << "plan type " << plan->GetPlanType();
    }
}

// The worked example: 10000 hostile foot whose fire and shock sum to 20000
// in a forest without walls, equal morale, nobody next door.
TEST_F(Attacks, TenThousandFootInAForestAreMetWith33000)
{
    // Foot of fire 1 and shock 1 a man, at both sides' level.
    auto& row = const_cast<CGXLandTechnologyTableEntry&>(LandRow(country->m_pTechnology->land.level));
    // Both countries must be on the same level, since the single table row changed here has to
    // serve the men of both.
    ASSERT_EQ(enemy->m_pTechnology->land.level, country->m_pTechnology->land.level);
    const CGXLandTechnologyTableEntry saved = row;
    row.infantryFire = 1.0f;
    row.infantryShock = 1.0f;
    // Puts the shared table row back when the test is left, also when a failed ASSERT returns
    // early. It holds references only, so the saved copy has to be declared before it and outlive
    // it.
    struct Restore {
        CGXLandTechnologyTableEntry& row;
        const CGXLandTechnologyTableEntry& saved;
        ~Restore() { row = saved; }
    } restore{row, saved};
    CProvince* forest = Land(86, enemy, enemy, 0, kTerrainForest);
    forest->income = 1000;  // no ceiling below the wanted power
    Troops(enemy, 86, 10000.0f);
    float fire = 0.0f, shock = 0.0f;
    forest->units->GetEnemyPower(*country, fire, shock);
    // 10000 men with fire 1 and shock 1 give 20000. Equal morale leaves that unchanged, the
    // general factor makes it 30000 and the forest's 1.1 makes it 33000.
    ASSERT_FLOAT_EQ(fire + shock, 20000.0f);
    ASSERT_FLOAT_EQ(enemy->GetLandMorale(), country->GetLandMorale());
    ASSERT_GE(country->GetMaxUsablePower(*forest), 33000.0f);
    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    plan.SetTarget(*forest);
    EXPECT_FLOAT_EQ(plan.CalcWantedPower(), 33000.0f);
    // The result of the last calculation is kept in the plan and can be read again without working
    // it out anew.
    EXPECT_FLOAT_EQ(plan.GetWantedPower(), 33000.0f);
}

TEST_F(Attacks, ALeaderOfAWeakNationStillCountsHalfTheRawPower)
{
    // Rebels of 1419 fight with far less morale than a country.
    gpTimer->SetDate(CDate(0, 0, 1419));
    CGXCountry* rebels = Country(339);
    rebels->SetAtWar(A);
    country->SetAtWar(339);
    CProvince* p = Land(90, enemy, enemy);
    p->income = 1000;
    // The troops belong to the rebels while B still owns and holds the province. The expected
    // ratio therefore uses the rebels' morale, not the holder's.
    CGXLandUnit* army = Troops(rebels, 90, 8000.0f);
    GiveLeader(army, GXLEADER_GENERAL);
    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    plan.SetTarget(*p);
    float fire = 0.0f, shock = 0.0f;
    p->units->GetEnemyPower(*country, fire, shock);
    const float ratio = rebels->GetLandMorale() / country->GetLandMorale();
    ASSERT_LT(ratio, 0.5f);
    const float raw = fire + shock;
    // Only the wanted power has the floor of one half and the factor 1.5; the enemy power is the
    // plain product. With raw power 16000 and a ratio of 0.3 the plan wants 0.5 x 16000 x 1.5 =
    // 12000 but reckons the enemy at 4800.
    EXPECT_FLOAT_EQ(plan.CalcWantedPower(), 0.5f * raw * 1.5f);
    EXPECT_FLOAT_EQ(plan.CalcEnemyPower(), raw * ratio);
}

// ---------------------------------------------------------------- victory

TEST_F(Attacks, HasWonWhenTheTargetIsClearOrClosedButNeverWhileOursIsOccupied)
{
    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    struct Case {
        const char* why;
        CGXCountry* owner;
        CGXCountry* holder;
        bool enemyTroops;
        bool won;
    };
    // For an enemy's province it is enough that his troops are gone. Our own province must also be
    // back in our hands, so an empty one that the enemy still holds is not yet a victory.
    const Case cases[] = {
        {"an enemy province without enemy troops", enemy, enemy, false, true},
        {"an enemy province with enemy troops", enemy, enemy, true, false},
        {"our province held by the enemy, no troops", country, enemy, false, false},
        {"our province we hold again", country, country, false, true},
        {"a neutral's province: closed to us", neutral, neutral, true, true},
    };
    int id = 100;
    for (const Case& c : cases) {
        CProvince* p = Land(id, c.owner, c.holder);
        // In the neutral's row the men are B's, not the holder's. Hostile troops do stand there,
        // and the plan still counts as won because it may not enter.
        if (c.enemyTroops)
            Troops(c.owner == neutral ? enemy : c.holder, id, 1000.0f);
        plan.SetTarget(*p);
        EXPECT_EQ(plan.HasWon(), c.won) << c.why;
        ++id;
    }
}

// ---------------------------------------------------------------- units

TEST_F(Attacks, AnArmyIsRefusedWhenThePlanHasMoreThanItWantsAndWouldPass1Point5)
{
    CProvince* home = Land(110, country, country, 0);
    CProvince* target = Land(111, enemy, enemy, 100);
    target->income = 1000;
    Link(home, target);
    Troops(enemy, 111, 2000.0f);
    CGXOwnerArea::InitAllOwnerAreas();
    auto& plan = Started(new CAILandAttackPlan(*king), *target);
    const float wanted = plan.CalcWantedPower();
    CGXLandUnit* big = Troops(country, 110, 20000.0f);
    // The first army alone must exceed what the plan wants, otherwise the second would be needed
    // and not refused.
    ASSERT_GT(big->GetPower(), wanted);
    EXPECT_TRUE(plan.AssignArmy(*big)) << "the first army is always taken";
    EXPECT_EQ(big->GetAgent(), &plan);
    CGXLandUnit* more = Troops(country, 110, 3000.0f);
    EXPECT_FALSE(plan.AssignArmy(*more));
    // A refusal is remembered by the plan, and the unit stays out of its army list.
    EXPECT_TRUE(plan.HasRejectedUnit(*more));
    EXPECT_FALSE(plan.GetArmyList()->Contains(more));
}

TEST_F(Attacks, UnitsGatherNextToTheGatheringProvinceAndTheModeFollowsThePower)
{
    // 120 our capital far off, 121 ours next to the enemy's 122.
    CProvince* capital = Land(120, country, country, 0);
    capital->isCapital = 1;
    capital->hasCity = 1;
    country->m_nCapital = 120;
    // The chain runs 120, 123, 121, 122, so the army has to cross a province between the capital
    // and the gathering place.
    CProvince* step = Land(123, country, country, 50);
    CProvince* border = Land(121, country, country, 100);
    CProvince* target = Land(122, enemy, enemy, 150);
    target->income = 1000;
    Link(capital, step);
    Link(step, border);
    Link(border, target);
    Troops(enemy, 122, 4000.0f);
    CGXOwnerArea::InitAllOwnerAreas();
    auto& plan = Started(new CAILandAttackPlan(*king), *target);
    // Mode 0 is gathering and mode 1 is going straight for the target. A started plan begins by
    // gathering.
    EXPECT_EQ(plan.GetMode(), 0);
    EXPECT_EQ(plan.GetGatherProvince(), border) << "the province next to the target";
    EXPECT_NE(plan.GetRequest(AI_RESOURCE_ARMY), nullptr) << "it asks the king for armies";

    // An army at the capital marches to the gathering province, stopping
    // one short: type-52 orders, the first replacing the army's orders.
    worldtest::MoveOrders().clear();
    // Counted before the army is assigned, so that only the orders this assignment sends are
    // compared with the freshly cleared list.
    const int before = Count(_CGXEVT_UNITMOVE_ADD_DEST_, true);
    CGXLandUnit* army = Troops(country, 120, 30000.0f);
    ASSERT_TRUE(plan.AssignArmy(*army));
    ASSERT_FALSE(worldtest::MoveOrders().empty());
    EXPECT_EQ(Count(_CGXEVT_UNITMOVE_ADD_DEST_, true) - before, static_cast<int>(worldtest::MoveOrders().size()));
    EXPECT_EQ(worldtest::MoveOrders().back(), 121) << "the route ends at the gathering province";

    // Once everything stands at the gathering province: direct mode.
    plan.CalcMyPower();
    // The mode check works with the stored powers, so both are refreshed first. The same holds
    // further down: whenever the troops change, our power is worked out again before the next
    // check.
    plan.CalcWantedPower();
    plan.CheckForModeChange();
    EXPECT_EQ(plan.GetMode(), 0) << "the army is still on its way";
    // The army is put there directly instead of marching. Its strength is unchanged, so only its
    // place can explain the change of mode.
    army->SetInProvince(121);
    plan.CheckForModeChange();
    EXPECT_EQ(plan.GetMode(), 1);

    // Down to a quarter of the wanted power: back to gathering.
    army->SetTroops(1.0f, 0.0f, 0.0f);
    plan.CalcMyPower();
    plan.CheckForModeChange();
    EXPECT_EQ(plan.GetMode(), 0);

    // Without any gathering province the plan goes straight for the target
    // (and a strong army outside it keeps it there).
    army->SetTroops(30000.0f, 0.0f, 0.0f);
    plan.CalcMyPower();
    plan.SetGatherProvince(nullptr);
    plan.CheckForModeChange();
    EXPECT_EQ(plan.GetMode(), 1);
}

// Two provinces of ours beside the target, the second listed last: it is
// taken when it feeds more or stands nearer, and only then.
TEST_F(Attacks, TheGatheringProvinceWeighsWhatEachFeedsAndHowFarItIs)
{
    struct Case {
        const char* name;
        int incomeFirst, incomeSecond;
        int xFirst, xSecond;  // map points; the target and our capital at 0
        bool secondTaken;
    };
    // By the scale used in the next test, food counts five times the income and 100 map points
    // cost 5. In the last case the second province gains 5 x 2 = 10 by its food but loses 50 by
    // standing 1000 points from the target, so the first wins.
    const Case cases[] = {
        {"the second feeds more", 5, 50, 0, 0, true},
        {"the first feeds more", 50, 5, 0, 0, false},
        {"the second stands nearer", 10, 10, 1000, 0, true},
        {"the second feeds a little more but stands far off", 10, 12, 0, 1000, false},
    };
    // Shrinks the bounding box to a single point, so that the distance between two provinces is
    // exactly the difference of their x.
    auto place = [](CProvince* p, int x) {
        p->boundingBox[0] = p->boundingBox[2] = x;
        p->boundingBox[1] = p->boundingBox[3] = 0;
    };
    int id = 140;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of our provinces is emptied for each case; otherwise those of earlier cases
        // would compete as gathering places.
        country->m_controlledProvinces.RemoveAll();
        // The capital stands at the target's own point with an income of 50, but has no border
        // with it. In each case the choice still falls on one of the two provinces that do.
        CProvince* capital = Land(id++, country, country);
        place(capital, 0);
        country->m_nCapital = capital->id;
        CProvince* target = Land(id++, enemy, enemy);
        place(target, 0);
        CProvince* first = Land(id++, country, country);
        CProvince* second = Land(id++, country, country);
        first->income = c.incomeFirst;
        second->income = c.incomeSecond;
        place(first, c.xFirst);
        place(second, c.xSecond);
        Link(first, target);
        Link(second, target);
        CAILandAttackPlan plan(*king);
        plan.Create(*king);
        plan.SetTarget(*target);
        EXPECT_EQ(plan.CalcGatherProvince(nullptr), c.secondTaken ? second : first);
    }
}

// Our only province lies apart from the target's land, so it starts at
// 10000 less the 250 of a province nobody besieges, and it is taken only
// where its way to the target, less what it feeds, keeps it under the
// target's own 10000. Its way alone, without the 250, would pass it by.
TEST_F(Attacks, AProvinceApartFromTheTargetIsTakenOnlyWhileItStaysUnder10000)
{
    struct Case {
        const char* name;
        int income;  // five times this is what it feeds
        int x;       // map points from the target; 100 are 5 points of score
        bool taken;
    };
    // Each score starts at 10000 - 250 = 9750. The way adds 50 for 1000 points, 300 for 6000 and
    // 350 for 7000, and an income of 20 takes off 100. The last case ends at 9750 + 350 - 100 =
    // 10000, which is not below the target's own score, so a tie goes to the target.
    const Case cases[] = {
        {"near, feeding nothing: 9800", 0, 1000, true},
        {"far, feeding nothing: 10050", 0, 6000, false},
        {"far, feeding 100: 9950", 20, 6000, true},
        {"farther, feeding 100: 10000", 20, 7000, false},
    };
    int id = 160;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        country->m_controlledProvinces.RemoveAll();
        CProvince* ours = Land(id++, country, country);
        CProvince* target = Land(id++, enemy, enemy);
        ours->income = c.income;
        // Neither province has an owner area and no border joins them, so ours gets no credit for
        // lying on the target's land.
        ours->ownerArea = target->ownerArea = nullptr;
        ours->boundingBox[0] = ours->boundingBox[2] = c.x;
        target->boundingBox[0] = target->boundingBox[2] = 0;
        ours->boundingBox[1] = ours->boundingBox[3] = target->boundingBox[1] = target->boundingBox[3] = 0;
        country->m_nCapital = ours->id;
        CAILandAttackPlan plan(*king);
        plan.Create(*king);
        plan.SetTarget(*target);
        // When no province of ours is good enough, the answer is the target itself and not null.
        EXPECT_EQ(plan.CalcGatherProvince(nullptr), c.taken ? ours : target);
    }
}

TEST_F(Attacks, InDirectModeOneTiredArmyHoldsTheChargeBack)
{
    CProvince* home = Land(130, country, country, 0);
    CProvince* target = Land(131, enemy, enemy, 100);
    Link(home, target);
    Troops(enemy, 131, 500.0f);
    CGXOwnerArea::InitAllOwnerAreas();
    auto& plan = Started(new CAILandAttackPlan(*king), *target);
    CGXLandUnit* army = Troops(country, 130, 20000.0f);
    ASSERT_TRUE(plan.AssignArmy(*army));
    // The mode is forced so that the test reaches the direct-mode rule without gathering first.
    plan.SetMode(1);
    EXPECT_TRUE(plan.CanCharge()) << "far stronger and rested";
    // The limit lies between 98 and 99.5 percent of the country's land morale. One army below it
    // stops the whole charge, however strong the plan is.
    army->SetMorale(0.98f * country->GetLandMorale());
    EXPECT_FALSE(plan.CanCharge());
    army->SetMorale(0.995f * country->GetLandMorale());
    EXPECT_TRUE(plan.CanCharge());
    plan.SetMode(0);
    army->SetMorale(0.1f);
    EXPECT_TRUE(plan.CanCharge()) << "gathering: always";
}

TEST_F(Attacks, TheLandPlanCancelsWhenItsTargetClosesAndConstructsFreshPlans)
{
    CProvince* target = Land(140, neutral, neutral, 0);
    // The troops are the enemy's, so there would be something to fight, but the soil is a
    // neutral's and closed to us.
    Troops(enemy, 140, 500.0f);
    CAILandAttackPlan proto(*king);
    // Construct returns a new plan of the same kind that belongs to the caller, hence the
    // unique_ptr. It starts with default settings and is not yet started.
    std::unique_ptr<CAIMilitaryPlan> fresh(proto.Construct(*king));
    ASSERT_NE(fresh, nullptr);
    auto* land = dynamic_cast<CAILandAttackPlan*>(fresh.get());
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->GetPlanType(), AI_PLAN_LANDATTACK);
    EXPECT_FALSE(land->IsCharging());
    EXPECT_EQ(land->GetMode(), 0);
    EXPECT_FLOAT_EQ(land->GetFireWeight(), 1.0f);
    EXPECT_FLOAT_EQ(land->GetShockWeight(), 1.0f);
    EXPECT_FALSE(land->AcceptArmyOverflow()) << "not started";
    std::unique_ptr<CAIMilitaryPlan> naval(CAINavalAttackPlan(*king).Construct(*king));
    EXPECT_EQ(naval->GetPlanType(), AI_PLAN_NAVALATTACK);

    auto& plan = Started(new CAILandAttackPlan(*king), *target);
    EXPECT_TRUE(plan.AcceptArmyOverflow());
    // The missing access is noticed on the tick: the plan was started normally and accepted
    // overflow just before.
    plan.NotifyTick(0);
    EXPECT_TRUE(plan.IsCanceled()) << "no access to a neutral's province";
}

TEST_F(Attacks, ANavalPlanHearsOfEveryFleetAndSailsStraightForItsTarget)
{
    CProvince* port = Land(180, country, country, 0);
    CProvince* near = Sea(181, 100);
    CProvince* target = Sea(182, 200);
    Link(port, near);
    Link(near, target);
    Ships(enemy, 182, 1.0f);
    auto& plan = Started(new CAINavalAttackPlan(*king), *target);
    // One hostile warship: 5 + 40.
    EXPECT_FLOAT_EQ(plan.GetPriority(), 45.0f);
    EXPECT_EQ(plan.GetSubscriptionCount(), 3) << "peace, battle results and every fleet's moves";
    EXPECT_EQ(plan.GetGatherProvince(), nullptr) << "no admiral, no base";
    // With no gathering province there is nothing to wait for, so the check switches to direct
    // mode at once, before the plan has a single fleet.
    plan.CheckForModeChange();
    EXPECT_EQ(plan.GetMode(), 1);
    EXPECT_TRUE(plan.AcceptFleets());
    CGXNavalUnit* fleet = Ships(country, 181, 3.0f);
    worldtest::MoveOrders().clear();
    EXPECT_TRUE(plan.AssignFleet(*fleet));
    EXPECT_EQ(fleet->GetAgent(), &plan);
    EXPECT_TRUE(plan.GetFleetList()->Contains(fleet));
    plan.Cancel();
    // Cancelling drops all three subscriptions, so later events no longer reach the plan.
    EXPECT_EQ(plan.GetSubscriptionCount(), 0);
}

// A fleet refused the way to the gathering port is offered the plan's march
// once more only where that march leads elsewhere.
TEST_F(Attacks, ANavalPlanRefusedItsGatheringPortSailsForTheTargetOnlyWhereThatIsAnotherWay)
{
    CProvince* near = Sea(181, 100);
    CProvince* target = Sea(182, 200);
    CProvince* cutOff = Sea(183, 900);
    CProvince* open = Land(184, country, country, 50);
    CProvince* closed = Land(185, country, country, 950);
    Link(near, target);
    Link(open, near);
    // Sea 183 borders only this port's province, so no fleet starting in 181 can get there.
    Link(closed, cutOff);
    open->port = new CGXPort;
    open->portSeaZone = near->id;
    closed->port = new CGXPort;
    closed->portSeaZone = cutOff->id;
    Ships(enemy, 182, 1.0f);
    struct Case {
        const char* why;
        CProvince* gather;
        int mode;
        bool holdsStronger;
        bool taken;
    };
    // The gathering province is worked out anew only for a plan's first fleet. That is why the
    // cut-off port fails when a stronger fleet is already held, but not when the newcomer is the
    // first. In direct mode the march leads to the target, which gives the fleet a second way.
    const Case cases[] = {
        {"a port the fleet reaches", open, 0, true, true},
        {"a cut-off port, gathering", closed, 0, true, false},
        {"a cut-off port, attacking: the target is another way", closed, 1, true, true},
        {"a cut-off port worked out anew for the first fleet: none, so the target", closed, 0, false, true},
    };
    for (const Case& c : cases) {
        auto& plan = Started(new CAINavalAttackPlan(*king), *target);
        // Ten ships join before the port is set, so the fleet of three offered below is neither
        // the first nor the strongest.
        if (c.holdsStronger)
            plan.AcceptUnit(*Ships(country, 181, 10.0f));
        // Port and mode are set after the start and after the first fleet has joined, so they
        // replace what the plan chose for itself.
        plan.SetGatherProvince(c.gather);
        plan.SetMode(c.mode);
        CGXNavalUnit* fleet = Ships(country, 181, 3.0f);
        EXPECT_EQ(plan.AssignFleet(*fleet), c.taken) << c.why;
        EXPECT_EQ(fleet->GetAgent() == &plan, c.taken) << c.why;
        EXPECT_EQ(plan.HasRejectedUnit(*fleet), !c.taken) << c.why;
        // The plan is ended and its queued events handled before the next case starts another one
        // against the same target.
        plan.Cancel();
        ProcessNowQueue();
    }
    // The ports were created by this test, so it frees them and clears the pointer and the sea
    // zone from the provinces.
    for (CProvince* p : {open, closed}) {
        delete p->port;
        p->port = nullptr;
        p->portSeaZone = 0;
    }
}

// ---------------------------------------------------------------- notifications

// A seed whose first draw of the game generator, modulo 100, is the value.
uint32_t SeedDrawing(int value)
{
    // Tries the seeds 1, 2, 3 and so on until one fits. The value must lie between 0 and 99, since
    // no remainder of 100 can match any other and the search would not end.
    for (uint32_t s = 1;; ++s) {
        CRandomGenerator g(s);
        if (g.Next() % 100 == static_cast<uint32_t>(value))
            return s;
    }
}

TEST_F(Attacks, AHostileArmyThatSlipsAwayIsHuntedFourTimesInTen)
{
    // The two draws on either side of the limit: 39 is the last that makes the plan follow, 40 the
    // first that does not. That is 40 values out of 100.
    for (int draw : {39, 40}) {
        SCOPED_TRACE(draw);
        CProvince* home = Land(160, country, country, 0);
        CProvince* target = Land(161, enemy, enemy, 100);
        CProvince* refuge = Land(162, enemy, enemy, 200);
        Link(home, target);
        Link(target, refuge);
        CGXLandUnit* prey = Troops(enemy, 161, 1000.0f);
        auto& plan = Started(new CAILandAttackPlan(*king), *target);
        CGXLandUnit* army = Troops(country, 160, 20000.0f);
        ASSERT_TRUE(plan.AssignArmy(*army));
        ASSERT_FALSE(plan.HasWon());
        // The prey leaves for the refuge.
        prey->SetInProvince(162);
        // The previous province must be the target, as the move is made by hand and this is what
        // shows where the prey came from.
        prey->SetPreviousProvince(161);
        ASSERT_TRUE(plan.HasWon());
        // Seeded directly before the notification, because any other draw in between would use up
        // the chosen number.
        GameRandom().Seed(SeedDrawing(draw));
        plan.NotifyArmyMoved(*prey);
        if (draw < 40) {
            EXPECT_EQ(plan.GetTargetProvince(), refuge) << "the plan follows";
            EXPECT_TRUE(plan.IsCharging());
            EXPECT_FALSE(plan.IsFinished());
        } else {
            // The target is already clear, so a plan that does not follow has nothing left to do
            // and ends.
            EXPECT_TRUE(plan.IsFinished());
        }
        ProcessNowQueue();
        // The second round uses the same three provinces, and units left over from the first would
        // change who stands at the target.
        for (int id : {160, 161, 162})
            CProvince::GetProvince(id)->units->RemoveAll();
    }
}

TEST_F(Attacks, BattlesAtTheTargetEndTheChargeAndPeaceEndsAWonPlan)
{
    CProvince* home = Land(170, country, country, 0);
    CProvince* target = Land(171, enemy, enemy, 100);
    CProvince* elsewhere = Land(172, country, country, 200);
    Link(home, target);
    CGXLandUnit* defender = Troops(enemy, 171, 5000.0f);
    auto& plan = Started(new CAILandAttackPlan(*king), *target);
    CGXLandUnit* army = Troops(country, 170, 20000.0f);
    CGXLandUnit* straggler = Troops(country, 172, 20000.0f);
    ASSERT_TRUE(plan.AssignArmy(*army));
    // The straggler is put into the list directly and not through AssignArmy, so its agent has to
    // be set by hand as well.
    plan.GetArmyList()->Append(straggler);
    straggler->SetAgent(&plan);

    // A battle elsewhere: that army goes back to the king.
    TestCombat away(kCombatLand, CGXDynamicObject::GetUniqueDynamicID(), elsewhere);
    away.AddUnit(straggler, true);
    plan.NotifyArmyInCombat(*straggler);
    EXPECT_EQ(straggler->GetAgent(), king);
    EXPECT_FALSE(plan.GetArmyList()->Contains(straggler));
    away.HandleCombatEnded();

    // A battle at the target while charging: the charge ends, the plan
    // goes on while the enemy holds out.
    TestCombat battle(kCombatLand, CGXDynamicObject::GetUniqueDynamicID(), target);
    plan.SetCharging(true);
    plan.NotifyBattleResult(B, battle, kBattleWon);
    EXPECT_TRUE(plan.IsCharging()) << "another country's result";
    plan.NotifyBattleResult(A, battle, kBattleLost);
    EXPECT_FALSE(plan.IsCharging());
    EXPECT_FALSE(plan.IsFinished());

    // Peace while the enemy still stands in the target changes nothing;
    // once it is clear, peace finishes the plan.
    plan.NotifyPeace(*country, *neutral);
    EXPECT_FALSE(plan.IsFinished());
    target->units->Remove(defender);
    defender->SetLocation(0);
    plan.NotifyPeace(*neutral, *enemy);
    EXPECT_FALSE(plan.IsFinished()) << "not our peace";
    plan.NotifyPeace(*enemy, *country);
    EXPECT_TRUE(plan.IsFinished());
}

// ---------------------------------------------------------------- retreat

TEST_F(Attacks, ABattleAsksThePlanAndALosingSideFallsBack)
{
    const bool ownTables = !database;
    if (ownTables)
        InitDataBase();
    CProvince* field = Land(150, enemy, enemy, 0);
    CProvince* home = Land(151, country, country, 100);
    Link(field, home);
    auto& plan = Started(new CAILandAttackPlan(*king), *field);
    struct Case {
        const char* why;
        float ours, theirs, ourMorale, theirMorale;
        bool retreat;
    };
    const Case cases[] = {
        {"outnumbered three to one and less steady", 3000, 9000, 0.5f, 1.0f, true},
        {"outnumbered but steadier", 3000, 9000, 1.0f, 0.5f, false},
        {"only somewhat outnumbered", 6000, 8000, 0.5f, 1.0f, false},
    };
    for (const Case& c : cases) {
        CGXLandUnit* ours = Troops(country, 150, c.ours);
        CGXLandUnit* theirs = Troops(enemy, 150, c.theirs);
        ASSERT_TRUE(plan.AssignArmy(*ours) || ours->GetAgent() == &plan);
        TestCombat combat(kCombatLand, CGXDynamicObject::GetUniqueDynamicID(), field);
        combat.AddUnit(ours, true);
        combat.AddUnit(theirs, false);
        combat.CalculateInitialModifiers();
        combat.GetAttacker()->SetCurrentMorale(c.ourMorale);
        combat.GetDefender()->SetCurrentMorale(c.theirMorale);
        // The retreat goes out as the combat's retreat event for our side.
        const size_t seen = worldtest::DeliveredList().size();
        combat.ExecuteCombatPhase();
        int retreats = 0;
        for (size_t i = seen; i < worldtest::DeliveredList().size(); ++i)
            retreats += worldtest::DeliveredList()[i].type == _CGXEVT_COMBAT_RETREAT_ &&
                        worldtest::DeliveredList()[i].receiver == combat.GetID();
        EXPECT_EQ(retreats, c.retreat ? 1 : 0) << c.why;
        combat.HandleCombatEnded();
        ProcessNowQueue();
        gEventScheduler.Erase();
        plan.GetArmyList()->RemoveAll();
        ours->SetAgent(nullptr);
    }
    if (ownTables)
        KillDataBase();
}

}  // namespace
}  // namespace aitest
