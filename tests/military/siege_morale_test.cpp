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
#include "session/Game.h"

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
    auto side = [&](CGXUnit* unit) { return unit == garrison ? siege->GetDefender() : siege->GetAttacker(); };
    for (CGXUnit* unit : {static_cast<CGXUnit*>(army), garrison}) {
        const float morale = siege->GetAttacker()->GetCurrentMorale() + siege->GetDefender()->GetCurrentMorale() + 0.75f;
        ASSERT_NE(side(unit)->GetCurrentMorale(), morale);
        auto* e = new CGXRetreatMoraleEvent(_CGXEVT_SET_RETREAT_MORALE_, unit->GetID());
        e->GetData()->morale = morale;
        ProcessLocalEvent(e);
        gEventScheduler.ProcessAll();
        EXPECT_FLOAT_EQ(unit->GetMorale(), morale);
        EXPECT_FLOAT_EQ(side(unit)->GetCurrentMorale(), morale) << (unit == garrison ? "the garrison's" : "the besiegers'");
    }
}

// A siege phase's result, as every machine takes it from the host, starts
// with both sides taking their morale from their units, as the host's phase
// does before it rolls.
TEST_F(SiegeMorale, ASiegePhasesResultTakesBothSidesMoraleFromTheirUnits)
{
    CGXLandUnit* army = Army(A, kCity, 12000.0f);
    CGXCombatServer::NewUnitArrived(army, kCity);
    gEventScheduler.ProcessAll();
    CGXSiegeCombat* siege = Siege();
    ASSERT_NE(siege, nullptr);
    ASSERT_TRUE(army->inSiege());
    army->SetMorale(4.0f);
    siege->CalcMorale();
    const float morale = 2.0f;
    // A client: the host's phases are not run here.
    gEventScheduler.Erase();
    struct Client {
        Client()
        {
            gGameHooks.SessionObjectExists = [] { return true; };
            gGameHooks.SessionActive = [] { return true; };
            gGameHooks.SessionIsHost = [] { return false; };
        }
        ~Client()
        {
            gGameHooks.SessionObjectExists = nullptr;
            gGameHooks.SessionActive = nullptr;
            gGameHooks.SessionIsHost = nullptr;
        }
    } client;
    army->SetMorale(morale);
    ASSERT_NE(siege->GetAttacker()->GetCurrentMorale(), morale);
    const int results = siege->nSiegeResults;
    auto* e = new CGXSiegeResultEvent(_CGXEVT_SIEGE_RESULT_, siege->GetID());
    e->GetData()->combat = siege->GetID();
    e->GetData()->roll = 1;  // nothing happens
    e->GetData()->value = 0;
    ProcessLocalEvent(e);
    gEventScheduler.ProcessAll();
    ASSERT_EQ(siege->nSiegeResults, results + 1) << "the result was taken";
    EXPECT_FLOAT_EQ(siege->GetAttacker()->GetCurrentMorale(), morale);
}

}  // namespace
}  // namespace worldtest
