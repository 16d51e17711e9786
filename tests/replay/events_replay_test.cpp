// A year of the sample world with historical events that fire for the host's
// player, the client's player, a computer country, a province's owner and
// the first country that qualifies: the host checks and fires, every
// machine draws the same targets, the client's player answers its own
// event, and both machines end alike, lists of happened events included.
#include <gtest/gtest.h>

#include <string>

#include "Replay.h"
#include "events/GameEventServer.h"
#include "world/Global.h"

namespace {

const char* kEvents =
    "event = { id = 7001 country = SPA date = { year = 1492 month = february day = 1 } offset = 20\r\n"
    "  deathdate = { year = 1493 month = january day = 0 } trigger = { exists = SPA year = 1492 }\r\n"
    "  action_a = { command = { type = treasury value = 100 } command = { type = stability value = 1 } }\r\n"
    "  action_b = { command = { type = treasury value = -50 } } }\r\n"
    "event = { id = 7002 country = POR date = { year = 1492 month = march day = 1 }\r\n"
    "  action_a = { command = { type = treasury value = 50 } command = { type = population which = -1 value = 200 } }\r\n"
    "  action_b = { command = { type = inflation value = 2 } } }\r\n"
    "event = { id = 7003 country = ENG date = { year = 1492 month = april day = 1 }\r\n"
    "  action_a = { command = { type = treasury value = 10 } } action_b = { command = { type = inflation value = 1 } }\r\n"
    "  action_d = { command = { type = vp value = 1 } } }\r\n"
    "event = { id = 7004 province = 140 date = { year = 1492 month = may day = 1 }\r\n"
    "  action_a = { command = { type = provincetax which = 140 value = 1 } command = { type = sleepevent which = 7006 } } }\r\n"
    "event = { id = 7005 date = { year = 1492 month = june day = 1 } deathdate = { year = 1493 month = june day = 1 }\r\n"
    "  trigger = { countrysize = 3 } action_a = { command = { type = treasury value = 5 } } }\r\n"
    "event = { id = 7006 country = SPA date = { year = 1492 month = november day = 1 } trigger = { year = 1492 }\r\n"
    "  action_a = { command = { type = treasury value = 1 } } }\r\n"
    "event = { id = 7007 random = yes action_a = { command = { type = treasury value = 1 } } }\r\n";

TEST(EventsReplay, AYearWithFiredEventsEndsAlikeOnBothMachines)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 360;
    s.files.emplace_back("DB/events.txt", kEvents);
    int happened = 0;
    bool sleeping = false;
    s.afterHostDay = [&](const replay::Day&) {
        if (CGXGameEventServer* server = gpEventServer) {
            happened = server->history.GetSize();
            sleeping = server->sleeping.Contains(CGXID(7, 7006));
        }
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientGeneratorMoved);
    // 7001 to 7005 fired; 7006 was put to sleep before its date.
    EXPECT_GE(happened, 6);
    EXPECT_TRUE(sleeping);
    // The client's player answered Portugal's event.
    EXPECT_FALSE(r.clientFrames.empty());
    EXPECT_NE(r.host.size(), 0u);
}

}  // namespace
