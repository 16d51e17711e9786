// A world with an event server: the world's tables, province slots, Spain,
// Portugal and France, the event server's hooks, and every event the game
// processes at once recorded instead of delivered (what is posted or
// scheduled stays on the scheduler, where the tests take it).
#pragma once

#include <string>
#include <vector>

#include "../../world/settlements/SettlementFixture.h"
#include "events/GameEvent.h"
#include "events/GameEventServer.h"
#include "foundation/ParserHooks.h"
#include "foundation/Random.h"
#include "foundation/countrydb.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/SessionHooks.h"

namespace eventserver {

struct Message {
    int type;
    CGXID receiver;
    CDate date;
    CGXGameEventEventData data;
};

inline std::vector<Message>& Processed()
{
    static std::vector<Message> list;
    return list;
}

inline Message Copy(CGXEvent* e)
{
    Message m{static_cast<int>(e->GetType()), e->GetReceiver(), e->GetDate(), {}};
    if (e->GetDataSize() >= sizeof m.data)
        std::memcpy(static_cast<void*>(&m.data), e->GetEventData(), sizeof m.data);
    return m;
}

// Recorded; a fire message to an event is also handed to the event, as
// every machine does.
inline int RecordProcessed(CGXEvent* e)
{
    Processed().push_back(Copy(e));
    if (e->GetReceiver().type == kIdTypeGameEvent)
        if (CIdentity* target = CIdentity::GetObjectFromID(e->GetReceiver()))
            target->Update(e);
    return 3;
}

class ServerFixture : public worldtest::SettlementFixture {
protected:
    ServerFixture()
    {
        gpTimer->SetDate(CDate(0, 0, 1492));
        server = new CGXGameEventServer;
        gpEventServer = server;
        InstallEventServerHooks();
        SessionHooks::SetProcessHook(RecordProcessed);
        Processed().clear();
        spa = Country(CCountryDB::TagToID("SPA"));
        por = Country(CCountryDB::TagToID("POR"));
        fra = Country(CCountryDB::TagToID("FRA"));
    }
    ~ServerFixture() override
    {
        SessionHooks::SetProcessHook(nullptr);
        gpEventServer = nullptr;
        delete server;
        gEventScheduler.Erase();
    }

    // Writes an event file into the user folder and reads it as a scenario's
    // top-level event line does.
    void Load(const std::string& text, const std::string& name = "DB/test_events.txt")
    {
        WriteUserFile(name, text);
        server->ReadDatabase(name.c_str());
    }

    // The execute messages on the scheduler, taken off it.
    static std::vector<Message> TakeMessages()
    {
        static std::vector<Message> out;
        out.clear();
        gEventScheduler.ForEach([](CGXEvent* e) { out.push_back(Copy(e)); });
        gEventScheduler.Erase();
        return out;
    }

    // A province owned and controlled by c, with a city.
    CGXCity* Own(int province, CGXCountry* c, float population = 5000.0f)
    {
        CProvince& p = P(province);
        p.owner = p.controller = c;
        auto* city = new CGXCity;
        city->SetPopulation(population);
        city->SetInProvince(province);
        c->m_cities.Append(city);
        c->m_ownedProvinces.Append(province);
        return city;
    }

    // Handles a due check addressed to the server.
    int Check(int eventId, int slot)
    {
        CGXGameEventEvent e(_CGXEVT_EXECUTE_EVENT_, EVENT_SERVER);
        e.GetData()->event = CGXID(7, static_cast<unsigned long>(eventId));
        e.GetData()->country = CGXID(3, static_cast<unsigned long>(slot));
        e.GetData()->seed = 1;
        return server->Update(&e);
    }

    // Fires an event on this machine as a fire message does.
    int Fire(int eventId, int slot, int32_t seed)
    {
        CGXGameEventEvent e(_CGXEVT_EXECUTE_EVENT_, CGXID(7, static_cast<unsigned long>(eventId)));
        e.GetData()->event = CGXID(7, static_cast<unsigned long>(eventId));
        e.GetData()->country = CGXID(3, static_cast<unsigned long>(slot));
        e.GetData()->seed = seed;
        return server->FindEvent(eventId)->Update(&e);
    }

    static int Days(const CDate& from, const CDate& to) { return to.GetDayOrdinal() - from.GetDayOrdinal(); }

    CGXGameEventServer* server = nullptr;
    CGXCountry* spa = nullptr;
    CGXCountry* por = nullptr;
    CGXCountry* fra = nullptr;
};

}  // namespace eventserver
