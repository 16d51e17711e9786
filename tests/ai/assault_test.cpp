// The land attack's assault on a real siege: when the besiegers may storm
// the walls, and the relief army next door that forbids it.
#include <gtest/gtest.h>

#include "../military/SiegeFixture.h"
#include "../military/UnitMaker.h"
#include "ai/AttackPlans.h"
#include "ai/King.h"
#include "ai/Router.h"
#include "ai/ComputerPlayer.h"
#include "world/City.h"
#include "world/TechnologySet.h"

namespace worldtest {
namespace {

class Assaults : public SiegeFixture {
protected:
    static constexpr int kAI = 8, kHome = 21, kOther = 22, kNext = 23;

    Assaults()
    {
        ai = new CGXAI(kAI);
        CGXCountry::_pCountry[kAI] = ai;
        War(kAI, kB);
        king = new CAIKing(*ai);
        king->Create();
        ai->SetKing(king);
        ai->m_pTechnology->land.level = 5;
        Own(kHome, ai);
        Own(kOther, B);
        Own(kNext, B);
        Link(kCity, kHome);
        Link(kCity, kNext);
        P(kHome).discoveredBy[kAI] = 1;
    }
    ~Assaults() override { CAIRouter::TotalShutdown(); }

    CGXLandUnit* Besiege(float infantry)
    {
        CGXLandUnit* a = Army(ai, kCity, infantry);
        CGXCombatServer::NewUnitArrived(a, kCity);
        gEventScheduler.ProcessAll();
        return a;
    }

    CGXAI* ai = nullptr;
    CAIKing* king = nullptr;
};

TEST_F(Assaults, TheBesiegersStormOnlyWhenStrongEnoughAndNoReliefIsNear)
{
    CGXLandUnit* army = Besiege(20000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    ASSERT_EQ(siege->type, kCombatSiege);
    ASSERT_TRUE(P(kCity).UnderSiege());

    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    plan.SetTarget(P(kCity));
    plan.Start();
    plan.GetArmyList()->Append(army);
    army->SetAgent(&plan);
    EXPECT_TRUE(plan.IsSieging());
    EXPECT_FALSE(plan.CanAssault()) << "not charging";
    plan.SetCharging(true);
    // Besiegers that have lost more than half their morale do not storm.
    siege->GetAttacker()->SetCurrentMorale(0.4f * ai->GetLandMorale());
    EXPECT_FALSE(plan.CanAssault());
    siege->GetAttacker()->SetCurrentMorale(ai->GetLandMorale());
    EXPECT_TRUE(plan.CanAssault());

    // Too few men for a level-2 fortress without a breach.
    army->SetTroops(19999.0f, 0.0f, 0.0f);
    EXPECT_FALSE(plan.CanAssault());
    army->SetTroops(20000.0f, 0.0f, 0.0f);

    // A relief army next door worth more than a tenth of the assault.
    CGXLandUnit* relief = Army(B, kNext, 20000.0f);
    EXPECT_FALSE(plan.CanAssault());
    relief->SetTroops(100.0f, 0.0f, 0.0f);
    EXPECT_TRUE(plan.CanAssault()) << "a small force next door does not count";

    // Without the technology, no assault.
    ai->m_pTechnology->land.level = 4;
    EXPECT_FALSE(plan.CanAssault());
    ai->m_pTechnology->land.level = 5;

    plan.Assault();
    EXPECT_EQ(siege->type, kCombatAssault);
    EXPECT_TRUE(plan.IsAssaulting());
    EXPECT_FALSE(plan.CanAssault()) << "already storming";
    plan.GetArmyList()->RemoveAll();
    army->SetAgent(nullptr);
    plan.Cleanup();
}

// Every army of ours brings a leader (its default one when it has no
// other), so a plan finds none only when its list holds no army of our
// country, which the running game never makes: the plans take only our
// units, and a country's end frees them. The guard still keeps such a plan
// from storming, however strong its list.
TEST_F(Assaults, APlanWithNoArmyOfOurCountryFindsNoLeaderAndNeverStorms)
{
    CGXLandUnit* ours = Besiege(20000.0f);
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    ASSERT_NE(ours->GetHighestRanking(), nullptr) << "the default leader";
    siege->GetAttacker()->SetCurrentMorale(ai->GetLandMorale());

    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    plan.SetTarget(P(kCity));
    plan.Start();
    plan.SetCharging(true);
    CGXLandUnit* annexed = Army(C, kHome, 20000.0f);
    plan.GetArmyList()->Append(annexed);
    ASSERT_TRUE(plan.IsSieging()) << "our country besieges, with an army the plan does not hold";
    EXPECT_FALSE(plan.CanAssault());

    // The same siege with our army in the plan: the leader is there.
    plan.GetArmyList()->Append(ours);
    EXPECT_TRUE(plan.CanAssault());
    plan.GetArmyList()->RemoveAll();
    plan.Cleanup();
}

TEST_F(Assaults, AFortressTheRebelsBesiegeIsWorthThreeTimesAsMuch)
{
    CGXCountry* rebels = Nation(339);
    War(339, kB);
    War(339, kAI);
    CAILandAttackPlan plan(*king);
    plan.Create(*king);
    CGXLandUnit* besiegers = Army(rebels, kCity, 20000.0f);
    CGXCombatServer::NewUnitArrived(besiegers, kCity);
    gEventScheduler.ProcessAll();
    ASSERT_TRUE(P(kCity).UnderSiege());
    ASSERT_EQ(P(kCity).GetSiegeLeader(), rebels);
    plan.Evaluate(P(kCity), nullptr);
    const float v = plan.GetFriendlyProvinceValue(P(kCity));
    EXPECT_FLOAT_EQ(plan.GetPriority(), 3.0f * 2.0f * v + 20.0f);
}

}  // namespace
}  // namespace worldtest
