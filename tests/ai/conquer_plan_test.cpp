// The conquest plan: what an enemy-held province is worth, the strength its
// walls demand, when it may charge and when it has won.
#include <gtest/gtest.h>

#include "AIFixture.h"
#include "ai/ConquerPlan.h"
#include "military/Leader.h"
#include "nations/Preferences.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"

namespace aitest {
namespace {

// Checks a conquest plan in a small world set up for the test: a computer country with its king,
// an enemy at war with it and a neutral. The fixture sets the personality's weights, the tests lay
// out provinces with Land, Link and SupplyFrom, and Plan hands them an unstarted plan under the
// king. Evaluate or SetTarget must give the plan its province before a priority, a wanted power or
// a victory is read. Provinces come from a static lookup and not from the fixture, so the
// destructor resets their supply states.
constexpr int A = 10, B = 11, C = 12;

class Conquest : public AIFixture {
protected:
    Conquest()
    {
        country = Computer(A);
        king = country->GetKing();
        enemy = Country(B);
        neutral = Country(C);
        country->SetAtWar(B);
        enemy->SetAtWar(A);
        CGXPreferences* prefs = country->m_pAIPrefs;
        // The expected priorities in the tests repeat these weights as plain numbers, so a change
        // here must be carried into their formulas.
        prefs->conquer.enemy = 1.5f;
        prefs->conquer.supply = 2.0f;
        prefs->conquer.distance = 3.0f;
        prefs->conquer.owner = 4.0f;
        prefs->conquer.notsupply = 0.5f;
        prefs->conquer.base = 2.0f;
    }
    ~Conquest() override
    {
        ProcessNowQueue();
        for (int id : touchedHere)
            CProvince::GetProvince(id)->supplyState = 0;
    }
    // The bounding box shrinks to the single point (x, 0), so two provinces lie as far apart as
    // their x values: 0 and 45 are 45 units apart.
    CProvince* Land(int id, CGXCountry* owner, CGXCountry* holder, int x = 0)
    {
        CProvince* p = Prov(id);
        Province(id, owner, holder, false);
        p->income = 20;
        p->boundingBox[0] = p->boundingBox[2] = x;
        p->boundingBox[1] = p->boundingBox[3] = 0;
        p->unitX = x;
        return p;
    }
    // AddNeighbor records one direction, so the border is entered from both ends.
    static void Link(CProvince* a, CProvince* b)
    {
        a->AddNeighbor({b->id, kCrossBorder, 0});
        b->AddNeighbor({a->id, kCrossBorder, 0});
    }
    // Our own supplied province next to the given one: supply reaches it.
    void SupplyFrom(CProvince* next, int id)
    {
        CProvince* base = Land(id, country, country, next->unitX);
        base->supplyState = 1;
        Link(base, next);
    }
    // The plan is allocated here and handed to the king through AddAgent; the tests hold a
    // reference and do not delete it.
    CAIConquerPlan& Plan()
    {
        auto* plan = new CAIConquerPlan(*king);
        plan->Create(*king);
        king->AddAgent(*plan);
        return *plan;
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    CGXCountry* enemy = nullptr;
    CGXCountry* neutral = nullptr;
};

TEST_F(Conquest, TheTargetsWorthFollowsThePersonalitysWeights)
{
    // The enemy's capital at 200, provinces of its area 5 and 45 map units
    // off; an own province the enemy holds and we cannot supply; a
    // neutral's province and one of an enemy that is out of supply.
    CProvince* capital = Land(200, enemy, enemy, 0);
    capital->hasCity = 1;
    capital->isCapital = 1;
    enemy->m_nCapital = 200;
    CProvince* near = Land(201, enemy, enemy, 5);
    CProvince* far = Land(202, enemy, enemy, 45);
    Link(capital, near);
    Link(near, far);
    // We own this one but the enemy controls it, and no SupplyFrom call follows for it, which
    // leaves CanSupply false.
    CProvince* lost = Land(203, country, enemy, 900);
    CProvince* neutrals = Land(204, neutral, neutral, 2000);
    CProvince* cutOff = Land(205, enemy, enemy, 3000);
    SupplyFrom(capital, 210);
    SupplyFrom(near, 211);
    SupplyFrom(far, 212);
    SupplyFrom(neutrals, 214);
    // Owner areas depend on owners and borders, so this runs after the whole map is laid and
    // linked. The capital and the far province share an area through the near one.
    CGXOwnerArea::InitAllOwnerAreas();
    ASSERT_EQ(capital->ownerArea, far->ownerArea);
    ASSERT_TRUE(capital->CanSupply(country));
    ASSERT_FALSE(lost->CanSupply(country));

    CAIConquerPlan& plan = Plan();
    struct Case {
        const char* why;
        CProvince* p;
        float distanceFactor;  // -1: an impossible target
    };
    const Case cases[] = {
        {"the enemy's capital", capital, 10.0f},
        {"5 units from it", near, 9.0f},
        {"45 units from it", far, 9.0f / 45.0f},
        {"a neutral's province", neutrals, -1.0f},
        {"an enemy's province out of supply", cutOff, -1.0f},
    };
    for (const Case& c : cases) {
        plan.Evaluate(*c.p, nullptr);
        if (c.distanceFactor < 0.0f) {
            EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f) << c.why;
            continue;
        }
        // Above 1.5 times the province's own value the capital gets 60 for supply, 30 for distance
        // and 30 as the base, 120 in all. At 5 units the distance gives 27, at 45 units 0.6.
        const float v = plan.GetEnemyProvinceValue(*c.p) * 1.5f + 2.0f * 30.0f + c.distanceFactor * 3.0f;
        EXPECT_FLOAT_EQ(plan.GetPriority(), v + 2.0f * 15.0f) << c.why;
    }
    // Our own province the enemy holds counts even without supply.
    plan.Evaluate(*lost, nullptr);
    // The supply and distance terms are missing here: the province's value counts 1.5 x 0.5 x 0.25
    // = 0.1875 times, and the base of 30 is added.
    EXPECT_FLOAT_EQ(plan.GetPriority(), plan.GetEnemyProvinceValue(*lost) * 1.5f * 0.5f * 0.25f + 2.0f * 15.0f);
    // We hold it: nothing to conquer.
    lost->controller = country;
    plan.Evaluate(*lost, nullptr);
    EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
}

TEST_F(Conquest, AStronglyHeldTargetIsStillWorth1Point1PlusTheBase)
{
    CProvince* p = Land(220, enemy, enemy, 0);
    SupplyFrom(p, 221);
    CGXLandUnit* army = MakeArmy(enemy, 220, 91001, 2000000.0f);
    army->SetCountry(enemy);
    GiveLeader(army, GXLEADER_GENERAL);
    CGXOwnerArea::InitAllOwnerAreas();
    CAIConquerPlan& plan = Plan();
    plan.Evaluate(*p, nullptr);
    // That is 31.1: two million defenders press the value down to a floor, yet the target stays
    // above the -1 of an impossible one.
    EXPECT_FLOAT_EQ(plan.GetPriority(), 1.1f + 2.0f * 15.0f);
}

TEST_F(Conquest, EachFortressLevelAddsToTheSiegeEstimate)
{
    CProvince* p = Land(230, enemy, enemy, 0);
    p->income = 5000;  // no ceiling in the way
    CAIConquerPlan& plan = Plan();
    plan.SetTarget(*p);
    const float ratio = enemy->GetLandMorale() / country->GetLandMorale();
    const float morale = country->GetLandMorale();
    // The army a siege is thought to need, in shock or fire power. Level 0 asks for 5000 infantry,
    // no guns and 2000 cavalry, level 2 for 20000, 60 and 4000. Multiplied by the ratio, our own
    // morale cancels out and the enemy's remains.
    auto need = [&](float level, bool fire) {
        const float inf = 7500.0f * level + 5000.0f, art = 30.0f * level, cav = 1000.0f * level + 2000.0f;
        return fire ? (inf * country->GetInfantryFire() + art * country->GetArtilleryFire() +
                       cav * country->GetCavalryFire()) * morale
                    : (inf * country->GetInfantryShock() + art * country->GetArtilleryShock() +
                       cav * country->GetCavalryShock()) * morale;
    };
    // Leaders of equal skill on both sides: the factors are 10 / 10.
    EXPECT_FLOAT_EQ(plan.CalcWantedPower(), (need(0, false) + need(0, true)) * ratio);
    // CalcWantedPower returns the figure and also keeps it for GetWantedPower.
    EXPECT_FLOAT_EQ(plan.GetWantedPower(), (need(0, false) + need(0, true)) * ratio);
    p->hasCity = 1;
    CGXCity* town = Town(230);
    town->fortress.level = 2;
    ASSERT_EQ(p->GetFortressLevel(), 2);
    EXPECT_FLOAT_EQ(plan.CalcWantedPower(), (need(2, false) + need(2, true)) * ratio);
    // In the mountains one more tenth on each side.
    p->terrain = kTerrainMountain;
    EXPECT_FLOAT_EQ(plan.CalcWantedPower(), (need(2, false) + need(2, true)) * ratio * 1.1f);

    // Fewer men than 5000 per level and not yet the power wanted: no charge.
    plan.Start();
    CGXLandUnit* army = MakeArmy(country, 231, 91002, 9000.0f);
    army->SetCountry(country);
    // The army is tied to the plan by hand in both directions, the plan's list and the army's
    // agent, before CalcMyPower counts it.
    plan.GetArmyList()->Append(army);
    army->SetAgent(&plan);
    plan.CalcMyPower();
    EXPECT_FALSE(plan.CanCharge());
    // Two levels at 5000 men make exactly 10000, so reaching the bound is enough.
    army->SetTroops(10000.0f, 0.0f, 0.0f);
    plan.SetMode(0);
    EXPECT_TRUE(plan.CanCharge()) << "10000 men for two levels";
    p->hasCity = 0;
    p->city = nullptr;
    town->SetInProvince(0);
}

TEST_F(Conquest, APlanWhoseTargetNoEnemyHoldsFinishesOnItsTick)
{
    CProvince* p = Land(240, enemy, enemy, 0);
    CAIConquerPlan& plan = Plan();
    plan.Evaluate(*p, nullptr);
    plan.Start();
    EXPECT_FALSE(plan.HasWon());
    plan.NotifyTick(0);
    EXPECT_FALSE(plan.IsFinished());
    // Victory asks that no enemy holds the target, not that we do; a neutral holder ends the plan
    // as well.
    p->controller = neutral;
    EXPECT_TRUE(plan.HasWon());
    plan.NotifyTick(0);
    EXPECT_TRUE(plan.IsFinished());

    // Construct returns a plan that no king has been given, so the unique_ptr has to delete it.
    std::unique_ptr<CAIMilitaryPlan> fresh(plan.Construct(*king));
    auto* conquer = dynamic_cast<CAIConquerPlan*>(fresh.get());
    ASSERT_NE(conquer, nullptr);
    EXPECT_EQ(conquer->GetPlanType(), AI_PLAN_CONQUER);
    EXPECT_FALSE(conquer->IsCharging());
    EXPECT_EQ(conquer->GetTargetProvince(), nullptr);
    EXPECT_FALSE(conquer->MayHunt(*p));
}

}  // namespace
}  // namespace aitest
