// Countries through time on the full sample world, on the host: the month
// event to every country (goal: under 10 ms on one core, so that a game
// month with the world's own 3 ms stays inside the 27 ms a headless campaign
// at 1100 game days a second allows) and the frame step for every country
// without stale fleets (goal: under 0.1 ms). Reports only.
#include <benchmark/benchmark.h>

#include "CountriesWorld.h"

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "windows/Player.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/Stability.h"

namespace {

using benchworld::kCountries;
using benchworld::World;

World& TheWorld()
{
    static World world("vt2_bench_country_time");
    return world;
}

void BM_MonthToEveryCountry(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state)
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c) {
                CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, c->GetID());
                c->Update(&month);
            }
}
BENCHMARK(BM_MonthToEveryCountry)->Unit(benchmark::kMillisecond);

void BM_FrameForEveryCountry(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state)
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c) {
                CGXGenericEvent frame(_CGXEVT_TIMER_TICK_LOOP_, c->GetID());
                c->Update(&frame);
            }
}
BENCHMARK(BM_FrameForEveryCountry)->Unit(benchmark::kMicrosecond);

}  // namespace
