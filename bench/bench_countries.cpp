// Countries on the full sample world: the game start (event 80) to every
// country (goal: under 20 ms), and the host's sender gate judging 10^6
// received events over a mix of its rows (goal: under 50 ms). Reports only.
#include <benchmark/benchmark.h>

#include "CountriesWorld.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "nations/CountryTimeGate.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "windows/Player.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/LeaderServer.h"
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
    static World world("vt2_bench_countries");
    return world;
}

void BM_GameStartToEveryCountry(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state)
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c) {
                CGXGenericEvent start(_CGXEVT_GAME_STARTED_, ALLID);
                c->Update(&start);
            }
}
BENCHMARK(BM_GameStartToEveryCountry)->Unit(benchmark::kMillisecond);

// A mix of received events: the policy request with its country field, god
// mode by receiver, the country-time rows, refused and host-only types.
std::vector<std::unique_ptr<CGXEvent>> GateMix()
{
    std::vector<std::unique_ptr<CGXEvent>> mix;
    const CGXID investment(kIdTypeServer, 6);
    for (int i = 0; i < 64; ++i) {
        const int country = 1 + i % 8;
        auto policy = std::make_unique<CGXPolicyEvent>(279, investment);
        policy->GetData()->policy = i % 8;
        policy->GetData()->value = i % 11;
        policy->GetData()->country = country;
        mix.push_back(std::move(policy));
        mix.push_back(std::make_unique<CGXGenericEvent>(214 + i % 2, CGXID(kIdTypeCountry, country)));
        mix.push_back(std::make_unique<CGXGenericEvent>(86 + i % 4, CGXID(kIdTypeCountry, country)));
        mix.push_back(std::make_unique<CGXGenericEvent>(130, CGXID(kIdTypeCountry, country)));
    }
    return mix;
}

void BM_GateChecks(benchmark::State& state)
{
    TheWorld();
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    InstallCountryTimeGateRows();
    CGXSenderGate::SetPlayerCountry([](int player) { return player; });
    const auto mix = GateMix();
    constexpr int kChecks = 1000000;
    for (auto _ : state) {
        int accepted = 0;
        for (int i = 0; i < kChecks; ++i)
            accepted += CGXSenderGate::Check(mix[i % mix.size()].get(), 1 + i % 8) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    CGXSenderGate::Reset();
}
BENCHMARK(BM_GateChecks)->Unit(benchmark::kMillisecond);

}  // namespace
