// The world's program state (economy fixture) plus the province slots, the
// scheduler emptied around each test, and a way to see what was scheduled.
#pragma once

#include <vector>

#include "../economy/WorldFixture.h"
#include "foundation/ParserHooks.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "windows/Player.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/Province.h"
#include "world/TradingPost.h"
#include "nations/Country.h"

namespace worldtest {

struct Scheduled {
    uint32_t type;
    CGXID receiver;
    CDate date;
};

inline std::vector<Scheduled>& ScheduledList()
{
    static std::vector<Scheduled> list;
    return list;
}

class SettlementFixture : public WorldFixture {
protected:
    SettlementFixture()
    {
        CGameMapProvince::EnsureProvinces();
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            p.InitData();
            p.ResetGameState();
            p.id = id;
            // The data folder's map may have given neighbours: the tests
            // link the provinces they use themselves.
            delete[] p.neighbors;
            p.neighbors = nullptr;
            p.neighborCount = p.neighborTotal = 0;
            p.terrain = kTerrainPlains;
            p.area = 0;
            p.region = 0;
            for (int& r : p.linkedRivers)
                r = 0;
            for (int32_t& b : p.boundingBox)
                b = 0;
        }
        gEventScheduler.Erase();
        gGameHooks = CGXGameHooks();
    }
    ~SettlementFixture() override
    {
        gEventScheduler.Erase();
        gGameHooks = CGXGameHooks();
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        CGameMap::ShutDown();
    }

    static CProvince& P(int id) { return *CProvince::GetProvince(id); }

    static std::vector<Scheduled> TakeScheduled()
    {
        ScheduledList().clear();
        gEventScheduler.ForEach([](CGXEvent* e) {
            ScheduledList().push_back({e->GetType(), e->GetReceiver(), e->GetDate()});
        });
        gEventScheduler.Erase();
        return ScheduledList();
    }

    static void BecomeClient()
    {
        gGameHooks.SessionObjectExists = [] { return true; };
        gGameHooks.SessionActive = [] { return true; };
        gGameHooks.SessionIsHost = [] { return false; };
    }

    // Reads the record text "key = { ... }" with the reader.
    template <class T>
    int Read(T& object, const std::string& text)
    {
        auto parser = OpenRecord(text);
        return object.ParseFields(*parser);
    }

    // Writes the object's record under key and reads it back into a fresh one.
    std::string Text(CGXTokenType key, CLScript* tree) { return WriteRecord(key, tree); }
};

}  // namespace worldtest
