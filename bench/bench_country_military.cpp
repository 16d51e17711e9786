// The frame step of every country on the full sample world with 200 fleets
// that have spent more than 12 months at sea, their paths to a port
// answered at once: 1000 frames an iteration, goal under 0.5 ms a frame
// (under 500 ms an iteration). On the host the
// fleets look for their port; on a client no country's search is used (the
// local player's would be), so none runs. Reports only.
#include <benchmark/benchmark.h>

#include "military/NavalUnit.h"

#include "CountriesWorld.h"

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/Game.h"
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

World& TheWorld();

constexpr int kFleets = 200;
constexpr int kFrames = 1000;

// The fleets: spread over the countries, each in a sea province, long at sea
// and wearing down.
struct Fleets {
    Fleets()
    {
        TheWorld();
        int sea = 1;
        for (int i = 0; i < kFleets; ++i) {
            while (sea < CGameMapProvince::kSaved && CProvince::GetProvince(sea)->IsLand())
                ++sea;
            CGXCountry* c = CGXCountry::_pCountry[1 + i % kCountries];
            auto* u = new CGXNavalUnit(c);
            u->Create();
            u->SetNotUnderDevelopment();
            u->SetShips(10.0f, 0.0f, 0.0f);
            u->SetInProvince(sea < CGameMapProvince::kSaved ? sea : 1);
            CDate left = CGXGame::GetCurrentDate();
            left.AddMonths(-13);  // long at sea
            u->SetLastPort(left);
            c->m_units.Append(u);
            ++sea;
        }
    }
};

World& TheWorld()
{
    static World world("vt2_bench_country_military");
    return world;
}

void Frames(benchmark::State& state, bool host)
{
    static Fleets fleets;
    gGameHooks.SessionObjectExists = host ? nullptr : +[] { return true; };
    gGameHooks.SessionActive = host ? nullptr : +[] { return true; };
    gGameHooks.SessionIsHost = host ? nullptr : +[] { return false; };
    for (auto _ : state)
        for (int frame = 0; frame < kFrames; ++frame)
            for (CGXCountry* c : CGXCountry::_pCountry)
                if (c) {
                    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, c->GetID());
                    c->Update(&tick);
                }
    gGameHooks = CGXGameHooks();
}

void BM_ThousandFramesOnTheHost(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_ThousandFramesOnTheHost)->Unit(benchmark::kMillisecond);

void BM_ThousandFramesOnAClient(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_ThousandFramesOnAClient)->Unit(benchmark::kMillisecond);

}  // namespace
