// Network games of the grand campaign of 1419, every country but the
// players' computer-played, played through the session layer in one
// process by the replay harness (tests/replay/harness/Replay.h):
// - the host's traffic: the bytes and frames the host sends in a game year
//   (each client receives them all);
// - the host of four machines against the host of two and against a client:
//   CPU seconds per game day of each, and the game days a CPU second each
//   could run. The clock's top speed is 11.1 game days a second: a machine
//   that runs faster than that loses no speed to the network game.
// Each run is one iteration (a game year takes seconds). Reports only.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

#include "Replay.h"

namespace {

constexpr int kDays = 365;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

replay::Scenario Campaign(int machines)
{
    replay::Scenario s;
    s.file = "Scenarios/campaign1419.gxg";
    s.hostCountry = "POR";
    s.clientCountry = machines == 2 ? "POL" : "HAB";
    if (machines == 4)
        s.moreClientCountries = {"BOH", "SCO"};
    s.days = kDays;
    return s;
}

void Report(benchmark::State& state, double cpu)
{
    state.counters["cpu_s_per_game_day"] = cpu / kDays;
    state.counters["game_days_per_cpu_s"] = cpu > 0.0 ? kDays / cpu : 0.0;
    state.counters["times_top_speed"] = cpu > 0.0 ? (kDays / cpu) / 11.1 : 0.0;
}

// The host of a game of two or four machines: its traffic in a game year
// and its own cost.
void BM_HostOfTheGrandCampaign(benchmark::State& state)
{
    const replay::Scenario s = Campaign(static_cast<int>(state.range(0)));
    size_t bytes = 0, frames = 0;
    double cpu = 0.0;
    for (auto _ : state) {
        replay::State host;
        const double start = CpuSeconds();
        const std::vector<replay::Frame> sent = replay::RunHost(s, &host);
        cpu = CpuSeconds() - start;
        bytes = frames = 0;
        for (const replay::Frame& f : sent) {
            bytes += f.bytes.size();
            ++frames;
        }
    }
    state.counters["bytes_per_game_year"] = static_cast<double>(bytes);
    state.counters["frames_per_game_year"] = static_cast<double>(frames);
    Report(state, cpu);
}
BENCHMARK(BM_HostOfTheGrandCampaign)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

// A client of the four-machine game: it applies the host's frames instead
// of running the computer players.
void BM_ClientOfTheGrandCampaign(benchmark::State& state)
{
    const replay::Scenario s = Campaign(4);
    replay::State host;
    const std::vector<replay::Frame> sent = replay::RunHost(s, &host);
    double cpu = 0.0;
    for (auto _ : state) {
        replay::Result r;
        const double start = CpuSeconds();
        replay::RunClient(s, sent, r);
        cpu = CpuSeconds() - start;
    }
    Report(state, cpu);
}
BENCHMARK(BM_ClientOfTheGrandCampaign)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
