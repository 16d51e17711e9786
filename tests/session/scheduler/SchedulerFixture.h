// Shared set-up of the scheduler and routing tests: a clock at a given date,
// host or client, receivers that note what they get.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"

namespace schedtest {

inline std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

struct Network {
    static inline bool open = false;
    static inline bool host = false;
    static bool Open() { return open; }
    static bool Host() { return host; }
};

// An int event whose value tells the tests which one it is.
inline CGXIntEvent* Tagged(int tag, const CGXID& receiver = BASIC_CLIENT, int type = 133)
{
    auto* e = new CGXIntEvent(type, receiver);
    e->GetData()->value = tag;
    return e;
}

inline int TagOf(CGXEvent* e) { return reinterpret_cast<CGXIntData*>(e->GetEventData())->value; }

// The client object: notes the tag of every event it gets.
class Probe : public CIdentity {
public:
    int Update(CGXEvent* e) override
    {
        Log().push_back("client:" + std::to_string(TagOf(e)));
        return answer;
    }
    int answer = 3;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SessionHooks::ResetAll();
        RoutingHooks::ResetAll();
        InstallEventRouting();
        gGameHooks = CGXGameHooks{};
        gGameHooks.SessionObjectExists = &Network::Open;
        gGameHooks.SessionActive = &Network::Open;
        gGameHooks.SessionIsHost = &Network::Host;
        Network::open = false;
        Network::host = false;
        clock.m_Date = CDate(10, 3, 1500);
        gpTimer = &clock;
        RoutingHooks::SetClient(&probe);
        Log().clear();
        gEventScheduler.Erase();
        gEventScheduler.EmptyInputList();
    }
    void TearDown() override
    {
        gEventScheduler.Erase();
        gEventScheduler.EmptyInputList();
        gpTimer = nullptr;
        RoutingHooks::ResetAll();
        SessionHooks::ResetAll();
        InstallEventRouting();
        gGameHooks = CGXGameHooks{};
    }
    static void BeClient()
    {
        Network::open = true;
        Network::host = false;
    }
    static void BeHost()
    {
        Network::open = true;
        Network::host = true;
    }

    CGXTimer clock{15};
    Probe probe;
};

}  // namespace schedtest
