// Reading the event files of a large game: 2,000 historical events for 200
// countries (each with a trigger of six tests and two actions of four
// commands, a tenth of them random), read by the event server and scheduled
// at their dates, as a new game does. Goal: under 50 ms. Reports only.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "SampleSession.h"
#include "events/GameEventServer.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/Global.h"
#include "world/Province.h"

namespace {

// Slots run from 1 to kCountries, so each slot comes up for ten events, with ids from 10000 to
// 11999.
constexpr int kEvents = 2000;
constexpr int kCountries = 200;

// Builds the whole file in memory from the loop index alone, so every run reads the same bytes.
std::string MakeEvents()
{
    std::string s;
    s.reserve(kEvents * 700);
    for (int i = 0; i < kEvents; ++i) {
        const int slot = 1 + i % kCountries;
        const std::string tag = CCountryDB::IDToTag(slot);
        s += "event = {\r\n    id = " + std::to_string(10000 + i) + "\r\n";
        // Every tenth event is random and carries neither country nor date. As 200 is a multiple
        // of 10, these always fall on slots 10, 20 up to 200: i = 9 and i = 209 both give slot 10,
        // whose tag then appears only in the trigger.
        if (i % 10 == 9) {
            s += "    random = yes\r\n";
        } else {
            s += "    country = " + tag + "\r\n";
            // Days count from 0, so i % 30 gives 0 to 29. Event 245 belongs to slot 46 and gets
            // year 1545, day 5, with a death date in 1555.
            s += "    date = { year = " + std::to_string(1500 + i % 200) + " month = march day = " +
                 std::to_string(i % 30) + " }\r\n    offset = 30\r\n";
            s += "    deathdate = { year = " + std::to_string(1510 + i % 200) + " month = january day = 0 }\r\n";
        }
        s += "    name = \"EVENTNAME" + std::to_string(10000 + i) + "\"\r\n    desc = \"EVENTDESC" +
             std::to_string(10000 + i) + "\"\r\n";
        s += "    trigger = {\r\n        exists = " + tag + "\r\n        year = 1500\r\n        stability = -1\r\n"
             "        or = { land = 2 naval = 2 }\r\n        not = { atwar = yes }\r\n        owned = { province = " +
             std::to_string(100 + i % 900) + " }\r\n    }\r\n";
        s += "    action_a = {\r\n        name = \"EVENTACT1A\"\r\n"
             "        command = { type = treasury value = 100 }\r\n"
             "        command = { type = stability value = 1 }\r\n"
             "        command = { type = revolt which = -1 }\r\n"
             "        command = { type = domestic which = aristocracy value = 1 }\r\n    }\r\n";
        s += "    action_b = {\r\n        command = { type = inflation value = 5 }\r\n"
             "        command = { type = relation which = -1 value = -10 }\r\n"
             "        command = { type = setflag which = done }\r\n"
             "        command = { type = provincereligion which = -1 value = catholic }\r\n    }\r\n}\r\n";
    }
    return s;
}

// Only the server's creation and the reading are timed; world and file are made once, before the
// loop.
void BM_ReadEventFiles(benchmark::State& state)
{
    benchworld::StartUp start("vt2_bench_events");
    InitTimer(15);
    // The clock starts before 1500, the earliest event year, so all the dates lie ahead.
    gpTimer->SetDate(CDate(0, 0, 1492));
    CGameMapProvince::EnsureProvinces();
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    CGXCountry::InitCountryArray();
    for (int c = 1; c <= kCountries; ++c)
        CGXCountry::_pCountry[c] = new CGXCountry(c);
    {
        std::filesystem::create_directories(start.user / "DB");
        // The inner block closes the stream, so the text is fully written before the first read.
        // Binary mode keeps the line ends as they were built.
        std::ofstream out(start.user / "DB" / "bench_events.txt", std::ios::binary);
        out << MakeEvents();
    }
    for (auto _ : state) {
        auto* server = new CGXGameEventServer;
        gpEventServer = server;
        server->ReadDatabase("DB/bench_events.txt");
        benchmark::DoNotOptimize(server->events.GetSize());
        // Untimed cleanup: without emptying the scheduler, each round would add its events to
        // those of the rounds before.
        state.PauseTiming();
        gpEventServer = nullptr;
        delete server;
        gEventScheduler.Erase();
        state.ResumeTiming();
    }
    state.counters["events"] = kEvents;
    // Taken down in the reverse order of the set-up: countries, identity, provinces, timer. The
    // loop variable is a reference, so the array's own slots become null.
    for (CGXCountry*& c : CGXCountry::_pCountry) {
        delete c;
        c = nullptr;
    }
    CIdentity::TotalCleanup();
    CGameMapProvince::ShutDownProvinces();
    KillTimer();
}
BENCHMARK(BM_ReadEventFiles)->Unit(benchmark::kMillisecond);

}  // namespace
