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
#include "world/City.h"
#include "world/Goods.h"
#include "world/War.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {

class DiplomacyFixture : public WorldFixture {
protected:
    DiplomacyFixture()
    {
        CGameMapProvince::EnsureProvinces();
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
            p->coastal = 0;
            p->goods = nullptr;
            std::fill(std::begin(p->discoveredBy), std::end(p->discoveredBy), 0);
        }
        for (CGXCity* c : loose)
            delete c;
        for (CGoods* g : goodsMade)
            delete g;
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

    // A real city of 1000 people (a colony of 100 when said) in a province
    // made above, for the rules that read the city itself; its owner's city
    // list owns it.
    CGXCity* Town(int id, bool colony = false)
    {
        CProvince* p = CProvince::GetProvince(id);
        auto* town = new CGXCity;
        town->SetPopulation(colony ? 100.0f : 1000.0f);
        town->SetInProvince(id);
        if (p->owner)
            p->owner->m_cities.Append(town);
        else
            loose.push_back(town);
        return town;
    }

    // The province produces goods at the given price; its city's production
    // level makes its trade value level x price / 12.
    void Trade(int id, float level, float price)
    {
        CProvince* p = CProvince::GetProvince(id);
        auto* g = new CGoods("GRAI", 24);
        g->price = price;
        goodsMade.push_back(g);
        p->goods = g;
        if (p->city)
            p->city->productionLevel = level;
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
    std::vector<CGXCity*> loose;
    std::vector<CGoods*> goodsMade;

private:
    bool (*savedExists)() = gGameHooks.SessionObjectExists;
    bool (*savedActive)() = gGameHooks.SessionActive;
    bool (*savedHost)() = gGameHooks.SessionIsHost;
};

}  // namespace worldtest
