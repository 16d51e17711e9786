// The world fixture with a leader server, province slots and an event
// delivery that hands each processed event to its receiver (countries, the
// leader server, the native server, provinces) and records it; events meant
// for the other machines only are recorded as sent.
#pragma once

#include <vector>

#include "../diplomacy/DiplomacyFixture.h"
#include "foundation/Random.h"
#include "session/EventClasses.h"
#include "world/City.h"
#include "session/EventData.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "world/LeaderServer.h"
#include "world/Mission.h"
#include "world/Monarch.h"
#include "world/MinorCountryClasses.h"
#include "world/Province.h"
#include "world/MinorCountries.h"
#include "nations/Country.h"

namespace worldtest {

struct Delivered {
    uint32_t type;
    CGXID receiver;
    bool local;
};

inline std::vector<Delivered>& DeliveredList()
{
    static std::vector<Delivered> list;
    return list;
}

// The destinations of the move orders sent to the unit server, in order.
inline std::vector<int>& MoveOrders()
{
    static std::vector<int> list;
    return list;
}

inline int DeliverForTest(CGXEvent* e)
{
    DeliveredList().push_back({e->GetType(), e->GetReceiver(), e->GetLocalFlag() != 0});
    if (e->GetType() == _CGXEVT_UNITMOVE_ADD_DEST_)
        MoveOrders().push_back(static_cast<CGXUnitMoveAddDestEvent*>(e)->GetData()->province);
    if (!e->GetLocalFlag())
        return 0;
    const CGXID r = e->GetReceiver();
    if (r == LEADER_SERVER)
        return gGlobal.m_pLeaderServer ? gGlobal.m_pLeaderServer->Update(e) : 0;
    if (r == NATIVE_SERVER)
        return gGlobal.m_pNativeServer ? gGlobal.m_pNativeServer->Update(e) : 0;
    if (r.type == kIdTypeCountry && r.number < 340 && CGXCountry::_pCountry[r.number])
        return CGXCountry::_pCountry[r.number]->Update(e);
    if (r.type == kIdTypeProvince && r.number < 2024 && e->GetType() == _CGXVT_SET_NATIVES_) {
        // The province's own handler of the natives count.
        CProvince::GetProvince(static_cast<int>(r.number))
            ->SetNumOfNatives(static_cast<CGXNativesEvent*>(e)->GetData()->natives);
        return 3;
    }
    return 0;
}

class RulersFixture : public DiplomacyFixture {
protected:
    RulersFixture()
    {
        gGlobal.m_pLeaderServer = new CGXLeaderServer;
        gGlobal.m_pNativeServer = new CGXNativeServer;
        InstallLeaderServerHooks();
        SessionHooks::SetProcessHook(DeliverForTest);
        DeliveredList().clear();
        MoveOrders().clear();
        GameRandom().Seed(1);
    }
    ~RulersFixture() override
    {
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        delete gGlobal.m_pLeaderServer;
        gGlobal.m_pLeaderServer = nullptr;
        delete gGlobal.m_pNativeServer;
        gGlobal.m_pNativeServer = nullptr;
        CGXHistoricalMissionDB::Shutdown();
        for (CGXNameBase& b : CGXLeaderServer::_NameBase)
            b.Clear();
        SessionHooks::SetProcessHook(nullptr);
        SessionHooks::SetLeaderLookup(nullptr);
        SessionHooks::SetLeaderClear(nullptr);
        RoutingHooks::SetSenderCheck(nullptr);
        gGameHooks = CGXGameHooks();
        for (int id : touchedHere) {
            CProvince* p = CProvince::GetProvince(id);
            p->natives = p->maxNatives = 0;
            p->tolerance = 0;
            p->ferocity = 0.0f;
            p->whiteman = 0;
            p->region = p->area = 0;
            p->terrain = 0;
            // An empty list again, as a province has between tests.
            if (p->units)
                p->units->RemoveAll();
            else
                p->units = new CGXUnitList;
            for (int32_t& b : p->boundingBox)
                b = 0;
            for (uint8_t& d : p->discoveredBy)
                d = 0;
            // A marker of an order a test processed stays in the province
            // and would keep the next test from building there.
            for (CGXConstruction* c : p->constructions)
                delete c;
            p->constructions.RemoveAll();
        }
    }

public:
    CProvince* Prov(int id)
    {
        touchedHere.push_back(id);
        CProvince* p = CProvince::GetProvince(id);
        p->id = id;
        // The data folder's map may have given neighbours: the tests link
        // the provinces they use themselves.
        delete[] p->neighbors;
        p->neighbors = nullptr;
        p->neighborCount = p->neighborTotal = 0;
        return p;
    }
    // A client of a running session: not the host.
    static void BeClient()
    {
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.NetworkExists = [] { return true; };
        gGameHooks.SessionIsHost = [] { return false; };
    }
    static int Count(uint32_t type, bool local)
    {
        int n = 0;
        for (const Delivered& d : DeliveredList())
            n += d.type == type && d.local == local;
        return n;
    }
    std::vector<int> touchedHere;
};

}  // namespace worldtest
