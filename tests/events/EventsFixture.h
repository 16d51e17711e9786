// The world for the trigger and command tests: reset province slots, two
// countries (each with its personality), a leader server, the console's feedback
// lines recorded, and every event the game routes recorded instead of
// delivered (processed at once, or queued on the scheduler).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "../world/settlements/SettlementFixture.h"
#include "events/EventDatabase.h"
#include "events/EventFeedback.h"
#include "foundation/countrydb.h"
#include "nations/Preferences.h"
#include "session/GlobalHelpers.h"
#include "session/SessionHooks.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/LeaderServer.h"

namespace eventstest {

// One event as the game would have sent it: how, its type, receiver and
// date, and a copy of its record.
struct Routed {
    std::string route;
    int type;
    CGXID receiver;
    CDate date;
    std::vector<unsigned char> record;

    template <class D>
    const D& As() const
    {
        return *reinterpret_cast<const D*>(record.data());
    }
};

inline std::vector<Routed>& RoutedList()
{
    static std::vector<Routed> list;
    return list;
}

inline std::vector<std::string>& FeedbackLines()
{
    static std::vector<std::string> lines;
    return lines;
}

inline Routed Copy(const char* route, CGXEvent* e, const CDate& date)
{
    Routed r{route, static_cast<int>(e->GetType()), e->GetReceiver(), date, {}};
    const auto* bytes = reinterpret_cast<const unsigned char*>(e->GetEventData());
    r.record.assign(bytes, bytes + e->GetDataSize());
    r.record.resize(std::max<size_t>(r.record.size(), 256));  // room for any fixed record
    return r;
}

inline int RecordProcessed(CGXEvent* e)
{
    RoutedList().push_back(Copy("process", e, e->GetDate()));
    return 3;
}

class EventsFixture : public worldtest::SettlementFixture {
protected:
    EventsFixture()
    {
        gGlobal.m_pLeaderServer = new CGXLeaderServer;
        InstallLeaderServerHooks();
        SessionHooks::SetProcessHook(RecordProcessed);
        RoutedList().clear();
        FeedbackLines().clear();
        gEventFeedback.IsOn = [] { return true; };
        gEventFeedback.Line = [](const char* line) { FeedbackLines().push_back(line); };
        self = Country(1);
        other = Country(2);
    }
    ~EventsFixture() override
    {
        gGlobal.ClearLists();
        gEventFeedback = CEventFeedbackHooks();
        gEventDatabase = CGXEventDatabaseHooks();
        SessionHooks::SetProcessHook(nullptr);
        for (CGXLeader* l : leaders)
            delete l;
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        delete gGlobal.m_pLeaderServer;
        gGlobal.m_pLeaderServer = nullptr;
        SessionHooks::SetLeaderLookup(nullptr);
        SessionHooks::SetLeaderClear(nullptr);
    }

    // The events queued on the scheduler, in order, taken off it.
    static std::vector<Routed> TakeQueued()
    {
        static std::vector<Routed> out;
        out.clear();
        gEventScheduler.ForEach([](CGXEvent* e) { out.push_back(Copy("queue", e, e->GetDate())); });
        gEventScheduler.Erase();
        return out;
    }

    static std::string Tag(int id) { return CCountryDB::IDToTag(id); }

    CGXHistoricalLeader* Leader(uint32_t n, CGXCountry* c, CDate start, CDate death)
    {
        auto* l = new CGXHistoricalLeader;
        CGXID id(6, n);
        l->Create(id);
        l->SetCountry(c);
        l->startDate = start;
        l->deathDate = death;
        leaders.push_back(l);
        gGlobal.m_pLeaderServer->AddLeader(l);
        return l;
    }
    // A historical monarch of c registered with the leader server (c's
    // monarch table owns him).
    CGXHistoricalMonarch* Monarch(uint32_t n, CGXCountry* c, CDate start)
    {
        auto* m = new CGXHistoricalMonarch;
        CGXID id(6, n);
        m->Create(id);
        m->SetCountry(c);
        m->startDate = start;
        m->deathDate = CDate(0, 0, 1600);
        m->arrivalScheduled = 1;  // nothing scheduled on his behalf
        c->m_pMonarchTable->Append(m);
        gGlobal.m_pLeaderServer->AddMonarch(m);
        return m;
    }
    // A city of `population` in the province, owned by c.
    CGXCity* City(int province, CGXCountry* c, float population)
    {
        CProvince& p = P(province);
        p.owner = p.controller = c;
        auto* city = new CGXCity;
        city->SetPopulation(population);
        city->SetInProvince(province);
        c->m_cities.Append(city);
        return city;
    }

    // An alliance of the kind between the members, in the global list.
    static CGXAlliance* Alliance(int type, std::initializer_list<int> members)
    {
        auto* a = new CGXAlliance;
        a->Create();
        a->Init();
        a->type = type;
        for (int m : members)
            a->participants.Append(m);
        gGlobal.m_AllianceList.Append(a);
        return a;
    }

    CGXCountry* self = nullptr;
    CGXCountry* other = nullptr;
    std::vector<CGXLeader*> leaders;
};

}  // namespace eventstest
