// The world fixture with the province slots, an empty global state and
// helpers to make alliances, wars and provinces.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "../economy/WorldFixture.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Scheduler.h"
#include "world/Alliance.h"
#include "world/DipRelation.h"
#include "world/PeaceOffer.h"
#include "world/ProvinceValues.h"
#include "world/War.h"

namespace worldtest {

class DiplomacyFixture : public WorldFixture {
protected:
    DiplomacyFixture()
    {
        CGameMapProvince::EnsureProvinces();
        gProvinceValues = ProvinceValueSeams{};
    }
    ~DiplomacyFixture() override
    {
        gGlobal.ClearLists();
        gEventScheduler.Erase();
        for (int id : touched) {
            CProvince* p = CProvince::GetProvince(id);
            p->owner = p->controller = nullptr;
            p->hasCity = p->isColony = p->isCapital = 0;
            p->income = 0;
            p->tivBase = 0;
            std::fill(std::begin(p->discoveredBy), std::end(p->discoveredBy), 0);
        }
        gProvinceValues = ProvinceValueSeams{};
        gGameHooks.SessionObjectExists = savedExists;
        gGameHooks.SessionActive = savedActive;
        gGameHooks.SessionIsHost = savedHost;
    }

public:
    // A client of a running session until the test ends; the session hooks
    // the test found come back then.
    static void BecomeClient()
    {
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return false; };
    }

    // A province owned by o and controlled by c (a city unless said not).
    CProvince* Province(int id, CGXCountry* o, CGXCountry* c, bool city = true, bool colony = false)
    {
        CProvince* p = CProvince::GetProvince(id);
        touched.push_back(id);
        p->owner = o;
        p->controller = c;
        p->hasCity = city ? 1 : 0;
        p->isColony = colony ? 1 : 0;
        if (o)
            o->m_ownedProvinces.Append(id);
        if (c)
            c->m_controlledProvinces.Append(id);
        return p;
    }

    CGXAlliance* Alliance(int type, std::initializer_list<int> members, bool inList = true)
    {
        auto* a = new CGXAlliance;
        a->Create();
        a->Init();
        a->type = type;
        for (int m : members)
            a->participants.Append(m);
        if (inList)
            gGlobal.m_AllianceList.Append(a);
        return a;
    }

    CGXWar* War(std::initializer_list<int> att, std::initializer_list<int> def)
    {
        auto* w = new CGXWar;
        w->Create();
        w->MakeSides();
        for (int m : att)
            w->attackers->participants.Append(m);
        for (int m : def)
            w->defenders->participants.Append(m);
        gGlobal.m_WarList.Append(w);
        return w;
    }

    CGXDipRelation& Rel(int a, int b) { return CGXCountry::_pCountry[a]->m_pDiplomacy->relation[b]; }

    std::vector<int> touched;

private:
    bool (*savedExists)() = gGameHooks.SessionObjectExists;
    bool (*savedActive)() = gGameHooks.SessionActive;
    bool (*savedHost)() = gGameHooks.SessionIsHost;
};

}  // namespace worldtest
