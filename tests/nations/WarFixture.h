// Countries, routing and helpers for the war, alliance and treaty handlers:
// events are built as the host's outcomes and handed to the receiver, the
// way every machine applies them.
#pragma once

#include "../ai/AIRecorder.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "../world/diplomacy/DiplomacyFixture.h"
#include "nations/Country.h"
#include "../sound/RecordingBackend.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "windows/Player.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "ai/Router.h"
#include "world/BaseVp.h"

namespace worldtest {

// Tests derive from this and act through the helpers: build countries' outcome events, hand them
// to Update of the receiving country, then read the result with K, R, Vp and CBs.
class WarFixture : public DiplomacyFixture {
public:
    // Every notification the computer players are sent.
    AIRecorder ai;

protected:
    static constexpr int A = 5, B = 6, C3 = 7, D = 8, E = 9, F = 10;

    WarFixture()
    {
        InstallEventRouting();
        // Lets events addressed to a country id find the object in that slot. The lookup is
        // process-wide, so the destructor takes it out again.
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        // A known treasury and stability give the tests fixed starting numbers to compare against.
        for (int id : {A, B, C3, D, E, F}) {
            CGXCountry* c = Country(id);
            c->m_fTreasury = 1000.0f;
            c->SetStability(0);
        }
        settings->SetWord(CSettings::kWordBaseVp, 1);
    }
    soundtest::RecordingSound sound;

    ~WarFixture() override
    {
        // This body runs before the base destructor and before the members go, so the global
        // player pointer is cleared first and isn't carried into the next test.
        gpPlayer = nullptr;
        SessionHooks::SetCountryLookup(nullptr);
    }

    // There is no check for an empty slot: the helpers that go through K or R need a country
    // there.
    static CGXCountry* K(int id) { return CGXCountry::_pCountry[id]; }
    // Relations are directed: R(a, b) is what a holds about b, and R(b, a) is a separate record.
    // It returns a reference, so tests can also set values through it.
    static CGXDipRelation& R(int a, int b) { return CGXCountry::_pCountry[a]->m_pDiplomacy->relation[b]; }
    static float Vp(int id, int source) { return K(id)->m_baseVP.values[source]; }
    static int CBs(int holder, int against) { return R(holder, against).casusBelli.GetSize(); }
    static CGXID Cid(int slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

    CGXPlayer* MakeLocalPlayer(int id)
    {
        // The old country object is destroyed, so pointers to it taken earlier are no longer valid
        // and its settings are lost. Stability is set to 0 again below, but the treasury of 1000
        // is not.
        delete CGXCountry::_pCountry[id];
        auto* p = new CGXPlayer(id);
        CGXCountry::_pCountry[id] = p;
        p->SetStability(0);
        InstallPlayerHooks();
        gpPlayer = p;
        return p;
    }

    // The set-up the host broadcasts after a declaration; the new war.
    CGXWar* SetUpWar(int attacker, int target)
    {
        CGXWarEvent e(_CGXEVT_EXEC_SETUP_WAR_, Cid(attacker));
        // The sender picks the three ids up front and the receiver creates objects under them.
        // That is how the new war can be looked up afterwards by the id in the event.
        e.GetData()->war = CGXDynamicObject::GetUniqueDynamicID();
        e.GetData()->attackerAlliance = CGXDynamicObject::GetUniqueDynamicID();
        e.GetData()->defenderAlliance = CGXDynamicObject::GetUniqueDynamicID();
        e.GetData()->declarer = attacker;
        e.GetData()->target = target;
        EXPECT_EQ(K(attacker)->Update(&e), 3);
        // Gives null when no object of this id exists or it isn't a war, so a test should check
        // the pointer before using it.
        return dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(e.GetData()->war));
    }

    // The event goes to `receiver`, while `second` travels as country2. The result of Update is
    // handed back unchecked; the tests compare it themselves.
    static int SendAlliance(int type, int receiver, const CGXID& alliance, int second)
    {
        CGXAllianceEvent e(type, Cid(receiver));
        e.GetData()->country1 = 0;
        e.GetData()->alliance = alliance;
        e.GetData()->country2 = second;
        e.GetData()->flag = 0;
        return K(receiver)->Update(&e);
    }

    // An alliance created by its leader as the outcome event does.
    CGXAlliance* Create(int type, int leader, CDate date = CDate(0, 0, 1500))
    {
        CGXCreateAllianceEvent e(_CGXEVT_CREATE_ALLIANCE_, Cid(leader));
        e.GetData()->alliance = CGXDynamicObject::GetUniqueDynamicID();
        e.GetData()->founder = leader;
        e.GetData()->date = date;
        // `type` is the kind of alliance, not an event type; the event is the same for each kind.
        e.GetData()->kind = type;
        EXPECT_EQ(K(leader)->Update(&e), 3);
        return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(e.GetData()->alliance));
    }

    // An alliance of the leader with the members joined by 261.
    CGXAlliance* Made(int type, int leader, std::initializer_list<int> members)
    {
        // The joins go to the leader, with the member as second country. Their results aren't
        // checked here, and the alliance must exist because its id is read for each member.
        CGXAlliance* a = Create(type, leader);
        for (int m : members)
            SendAlliance(_CGXEVT_EXEC_JOIN_ALLIANCE_, leader, a->GetID(), m);
        return a;
    }

    // The event goes to the member. `alliance` and `side` are two separate alliances in the event,
    // and all three pointers are read, so none may be null.
    static int SendHonour(int type, int member, const CGXAlliance* alliance, const CGXWar* war,
                          const CGXAlliance* side, int enemy, int caller)
    {
        CGXHonorAllianceEvent e(type, Cid(member));
        e.GetData()->country = 0;
        e.GetData()->alliance = alliance->GetID();
        e.GetData()->side = side->GetID();
        e.GetData()->war = war->GetID();
        e.GetData()->enemy = enemy;
        e.GetData()->caller = caller;
        return K(member)->Update(&e);
    }
};

}  // namespace worldtest
