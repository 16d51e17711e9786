// A siege's sides take their morale from their units whenever a unit's
// morale is set by the host's event, a besieger's as a garrison's: the host
// sets it in its monthly step, and a client that kept the side's old value
// held another siege morale than the host until the next garrison event.
#include <gtest/gtest.h>

#include "SiegeFixture.h"
#include "military/CombatServer.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"

namespace worldtest {
namespace {

class SiegeMorale : public SiegeFixture {
protected:
    SiegeMorale()
    {
        Own(kHome, A);
        Link(kCity, kHome);
        P(kHome).discoveredBy[kA] = 1;
    }
    static constexpr int kHome = 21;
};

TEST_F(SiegeMorale, ABesiegersMoraleFromTheHostIsItsSidesMorale)
{
    CGXLandUnit* army = Army(A, kCity, 12000.0f);  // a level-2 fortress: 10000 besiege
    CGXCombatServer::NewUnitArrived(army, kCity);
    gEventScheduler.ProcessAll();
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    ASSERT_TRUE(army->inSiege());
    CGXUnit* garrison = *siege->GetDefender()->GetUnits()->Begin();
    for (CGXUnit* unit : {static_cast<CGXUnit*>(army), garrison}) {
        const float morale = siege->GetAttacker()->GetCurrentMorale() + siege->GetDefender()->GetCurrentMorale() + 0.75f;
        auto* e = new CGXRetreatMoraleEvent(_CGXEVT_SET_RETREAT_MORALE_, unit->GetID());
        e->GetData()->morale = morale;
        ProcessLocalEvent(e);
        gEventScheduler.ProcessAll();
        EXPECT_FLOAT_EQ(unit->GetMorale(), morale);
        CGXCombatant* side = unit == garrison ? siege->GetDefender() : siege->GetAttacker();
        EXPECT_FLOAT_EQ(side->GetCurrentMorale(), morale) << (unit == garrison ? "the garrison's" : "the besiegers'");
    }
}

}  // namespace
}  // namespace worldtest
