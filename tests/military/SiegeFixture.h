// Sieges and the combat server on hand-built provinces: two countries at war,
// a fortified city, armies placed by each test, the host's combat server and
// leader server, and the events routed as the game routes them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "../world/province/ProvinceFixture.h"
#include "foundation/CombatTables.h"
#include "foundation/Random.h"
#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/SiegeCombat.h"
#include "nations/Diplomacy.h"
#include "nations/SenderGate.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "world/Global.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "world/LeaderServer.h"
#include "military/Server.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {

// The constructor sets the date, hooks, servers and the war before a test adds armies, so derived
// fixtures can use city, A, B and C in their own constructors. The destructor works from the
// dependent parts inwards: waiting events, then combats, then the servers and the hooks that reach
// them.
class SiegeFixture : public ProvinceFixture {
protected:
    static constexpr int kA = 5, kB = 6, kC = 7;  // A and C fight B
    static constexpr int kCity = 20;              // B's fortified city

    SiegeFixture()
    {
        gpTimer->SetDate(CDate(0, 0, 1600));
        InstallEventRouting();
        InstallProvinceReaders();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
        // Built by the first test that finds none. The destructor leaves it standing, so later
        // tests reuse it.
        if (!database)
            InitDataBase();
        gGlobal.m_pLeaderServer = new CGXLeaderServer;
        InstallLeaderServerHooks();
        server = new CGXCombatServer;
        gGlobal.m_pCombatServer = server;
        basic = new CGXServer;
        // The lookup reads gpServer at each call and keeps no pointer of its own, so it follows
        // the global.
        SessionHooks::SetServerLookup([]() -> CGXStaticObject* { return gpServer; });
        // A fixed seed gives each test the same rolls whatever ran before it.
        GameRandom().Seed(1);
        A = Nation(kA);
        B = Nation(kB);
        C = Nation(kC);
        // A and C each fight B; nothing here ties A and C to each other.
        War(kA, kB);
        War(kC, kB);
        Own(kCity, B);
        city = City(kCity, 20000.0f);
        city->fortress.SetLevel(2.0f);
    }
    ~SiegeFixture() override
    {
        // Events name their combats and units by id. They go first, so none is left waiting for an
        // object deleted below.
        gEventScheduler.Erase();
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id)
            P(id).DeleteCombatList();
        // Cleared before the delete, so nothing that runs during it reaches a dying server through
        // the global.
        gGlobal.m_pCombatServer = nullptr;
        delete server;
        SessionHooks::SetServerLookup(nullptr);
        delete basic;
        gpServer = nullptr;
        CGXCombat::CreateSiege = nullptr;
        delete gGlobal.m_pLeaderServer;
        gGlobal.m_pLeaderServer = nullptr;
        SessionHooks::SetLeaderLookup(nullptr);
        SessionHooks::SetLeaderClear(nullptr);
        SessionHooks::SetCountryLookup(nullptr);
        SessionHooks::SetProcessHook(nullptr);
        CGXSenderGate::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
    }

    // Writes the flag on both sides, since each country keeps its own view of the relation. No
    // declaration event is sent, and both countries must already exist.
    static void War(int a, int b)
    {
        CGXCountry::_pCountry[a]->m_pDiplomacy->relation[b].atWar = 1;
        CGXCountry::_pCountry[b]->m_pDiplomacy->relation[a].atWar = 1;
    }
    static void Peace(int a, int b)
    {
        CGXCountry::_pCountry[a]->m_pDiplomacy->relation[b].atWar = 0;
        CGXCountry::_pCountry[b]->m_pDiplomacy->relation[a].atWar = 0;
    }

    // An army of the country in the province (the fixture destroys it).
    CGXLandUnit* Army(CGXCountry* owner, int province, float infantry, float cavalry = 0.0f, float artillery = 0.0f)
    {
        // Made with owned false: the fixture's list destroys the unit, and a place in the owner's
        // units as well would destroy it twice. Armies and fleets share one id type, so both draw
        // on the same unitNumber.
        CGXLandUnit* a = MakeArmy(owner, province, ++unitNumber, infantry, cavalry, artillery, false);
        a->SetCountry(owner);  // its default leader serves the owner
        units.push_back(a);
        return a;
    }
    CGXNavalUnit* Fleet(CGXCountry* owner, int province, float warships)
    {
        CGXNavalUnit* f = MakeFleet(owner, province, ++unitNumber, warships, 0.0f, 0.0f, false);
        f->SetCountry(owner);
        units.push_back(f);
        return f;
    }

    // Null both when the province has no combat list and when its list is empty.
    static CGXCombat* FirstCombat(int province)
    {
        CProvince& p = P(province);
        return p.combats && !p.combats->IsEmpty() ? *p.combats->Begin() : nullptr;
    }
    static int CombatCount(int province) { return P(province).combats ? P(province).combats->GetSize() : 0; }
    CGXSiegeCombat* Siege() const { return city->siegeCombat ? city->siegeCombat->GetSiegeCombat() : nullptr; }

    // The phase events waiting for the combat, by date.
    static std::vector<CDate> PhasesOf(CGXCombat* combat)
    {
        // Static because the captureless lambda below can reach only statics. Both are set again
        // at each call, and the caller gets a copy of the dates.
        static std::vector<CDate> dates;
        static CGXID id;
        dates.clear();
        id = combat->GetID();
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_COMBAT_PHASE_ && e->GetReceiver() == id)
                dates.push_back(e->GetDate());
        });
        return dates;
    }
    static CDate Today() { return CGXGame::GetCurrentDate(); }
    static CDate DaysAhead(int n)
    {
        CDate d = Today();
        d.AddDays(n);
        return d;
    }

    CGXCombatServer* server = nullptr;
    CGXServer* basic = nullptr;
    CGXCountry* A = nullptr;
    CGXCountry* B = nullptr;
    CGXCountry* C = nullptr;
    CGXCity* city = nullptr;
};

}  // namespace worldtest
