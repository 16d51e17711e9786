// What an annexation and a break-up do to the units fighting in the
// victim's provinces: the garrison of a besieged city changes sides, and a
// rebel army caught in a battle dies in it.
#include <gtest/gtest.h>

#include "../military/CombatMaker.h"
#include "../military/UnitMaker.h"
#include "WarFixture.h"
#include "military/Combat.h"
#include "session/Scheduler.h"
#include "world/City.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using worldtest::WarFixture;

class CombatHandover : public WarFixture {
protected:
    // A combat of the kind in the province, owned by the province.
    static TestCombat* Fight(CProvince* p, int kind)
    {
        auto* c = new TestCombat(kind, CGXDynamicObject::GetUniqueDynamicID(), p);
        p->AddCombat(c);
        return c;
    }
    uint32_t number = 800;
};

// The annexation's first step in a besieged province of the victim: the
// first army of the garrison changes sides and its own best leader leads
// the defence (the others stay as they were until the units pass over).
TEST_F(CombatHandover, TheFirstArmyOfABesiegedGarrisonPassesToTheAnnexerAndLeadsTheDefence)
{
    CProvince* p = Province(70, K(B), K(B));
    p->id = 70;
    CGXCity* city = Town(70);
    TestCombat* siege = Fight(p, kCombatSiege);
    city->siegeCombat = siege;
    CGXLandUnit* besieger = MakeArmy(K(C3), 70, ++number, 6000.0f);
    siege->GetAttacker()->AddUnit(besieger, true);
    CGXLandUnit* first = MakeArmy(K(B), 70, ++number, 1000.0f);
    CGXLeader* general = GiveLeader(first, GXLEADER_GENERAL, 0, 30);
    CGXLandUnit* second = MakeArmy(K(B), 70, ++number, 1000.0f);
    CGXLeader* better = GiveLeader(second, GXLEADER_GENERAL, 0, 5);
    siege->GetDefender()->AddUnit(first, false);
    siege->GetDefender()->AddUnit(second, false);
    ASSERT_TRUE(p->UnderSiege());
    ASSERT_EQ(siege->GetDefender()->GetLeader(), better);

    K(A)->HandOverSiegeDefenders(*p, K(B));
    EXPECT_EQ(first->GetCountry(), K(A));
    EXPECT_EQ(second->GetCountry(), K(B));
    EXPECT_EQ(siege->GetDefender()->GetLeader(), general);
    EXPECT_EQ(siege->GetDefender()->GetLeadingCountry(), K(A));
    EXPECT_EQ(besieger->GetCountry(), K(C3));

    // A province without a siege, or a siege without defenders, is left alone.
    CProvince* quiet = Province(71, K(B), K(B));
    quiet->id = 71;
    Town(71);
    K(A)->HandOverSiegeDefenders(*quiet, K(B));
    city->siegeCombat = nullptr;
    p->DeleteCombatList();
    // The rest of the annexation moves the army into the annexer's list.
    K(B)->m_units.Remove(K(B)->m_units.Find(first));
    K(A)->m_units.Append(first);
}

TEST_F(CombatHandover, ARebelArmyFightingInABrokenCountryDiesInItsBattle)
{
    CGXCountry* rebels = Country(CGXCountry::kRebels);
    CProvince* p = Province(63, K(B), K(B));
    p->id = 63;
    TestCombat* battle = Fight(p, kCombatLand);
    CGXLandUnit* rebel = MakeArmy(rebels, 63, ++number, 3000.0f);
    CGXLandUnit* idle = MakeArmy(rebels, 63, ++number, 2000.0f);
    CGXLandUnit* loyal = MakeArmy(K(B), 63, ++number, 3000.0f);
    for (CGXUnit* u : {static_cast<CGXUnit*>(rebel), static_cast<CGXUnit*>(idle), static_cast<CGXUnit*>(loyal)})
        if (!p->units->Contains(u))
            p->units->Append(u);
    battle->GetAttacker()->AddUnit(rebel, true);
    battle->GetDefender()->AddUnit(loyal, false);
    ASSERT_TRUE(rebel->IsInCombat());
    const DynamicID rebelId = rebel->GetID();

    CGXGenericEvent broken(_CGXEVT_COUNTRY_BROKEN_, Cid(B));
    ASSERT_EQ(K(B)->Update(&broken), 3);
    EXPECT_FALSE(battle->GetAttacker()->GetUnits()->Contains(rebel));
    EXPECT_FALSE(p->units->Contains(idle));  // demobilised outside a battle
    // The rebels let the dead army go.
    bool kept = false;
    for (CGXUnit* u : rebels->m_units)
        kept = kept || (u->GetID() == rebelId && !u->IsDeleted());
    EXPECT_FALSE(kept);
    p->DeleteCombatList();
    gEventScheduler.ProcessAll();  // the rebels' armies go after the event
}

}  // namespace
