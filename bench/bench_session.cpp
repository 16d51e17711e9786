// Saving and loading the sample scenario (header, globaldata, countries and
// the 2020 province records a save writes), a full world in which every
// province differs from its table row, and the three campaigns of the data
// folder: each read from its scenario, saved, and its saved game read again.
// Goal: a full world and the grand campaign in under 0.3 s each way. Reports
// only.
#include <benchmark/benchmark.h>

#include "SampleSession.h"
#include "foundation/Fatal.h"
#include "world/Goods.h"
#include "world/Province.h"

namespace {

struct SessionWorld : benchworld::SampleGame {
    SessionWorld() : SampleGame("vt2_bench_session") { gpGame->SaveAs("Scenarios/Save Games/bench.gxg"); }
};

SessionWorld& World()
{
    static SessionWorld world;
    return world;
}

void BM_SaveGame(benchmark::State& state)
{
    World();
    for (auto _ : state)
        benchmark::DoNotOptimize(gpGame->SaveAs("Scenarios/Save Games/bench.gxg"));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadSavedGame(benchmark::State& state)
{
    World();
    for (auto _ : state) {
        gpGame->Cleanup();
        gpGame->SetFileName("Scenarios/Save Games/bench.gxg");
        benchmark::DoNotOptimize(gpGame->Init());
    }
}
BENCHMARK(BM_LoadSavedGame)->Unit(benchmark::kMillisecond);

}  // namespace

// Every province differs from its row: each record holds several statements.
void ChangeEveryProvince()
{
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        CProvince& p = *CProvince::GetProvince(id);
        p.income = p.tableIncome + 1;
        p.manpower = p.tableManpower + 2;
        p.storm = 1;
        p.whiteman = 1;
        p.culture = (p.tableCulture + 1) % CGXCulture::kCount;
        p.religion = (p.tableReligion + 1) % 11;
        p.nationalismDate = CDate(1, 2, 1500);
    }
}

void BM_SaveFullWorld(benchmark::State& state)
{
    World();
    ChangeEveryProvince();
    for (auto _ : state)
        benchmark::DoNotOptimize(gpGame->SaveAs("Scenarios/Save Games/full.gxg"));
}
BENCHMARK(BM_SaveFullWorld)->Unit(benchmark::kMillisecond);

void BM_LoadFullWorld(benchmark::State& state)
{
    World();
    ChangeEveryProvince();
    gpGame->SaveAs("Scenarios/Save Games/full.gxg");
    for (auto _ : state) {
        gpGame->Cleanup();
        gpGame->SetFileName("Scenarios/Save Games/full.gxg");
        benchmark::DoNotOptimize(gpGame->Init());
    }
}
BENCHMARK(BM_LoadFullWorld)->Unit(benchmark::kMillisecond);

namespace {

// The game of the world turned into the campaign's (or a saved game's);
// false when it does not load.
bool LoadInto(const char* file)
{
    gpGame->Cleanup();
    try {
        return gpGame->SetFileName(file) && gpGame->Init() != 0;
    } catch (const CFatalError&) {
        return false;
    }
}

void BM_LoadCampaign(benchmark::State& state, const char* file)
{
    World();
    for (auto _ : state)
        if (!LoadInto(file)) {
            state.SkipWithError("the campaign does not load");
            return;
        }
}
BENCHMARK_CAPTURE(BM_LoadCampaign, 1419, "Scenarios/campaign1419.gxg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCampaign, 1492, "Scenarios/campaign1492.gxg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCampaign, 1700, "Scenarios/campaign1700.gxg")->Unit(benchmark::kMillisecond);

void BM_SaveCampaign(benchmark::State& state, const char* file)
{
    World();
    if (!LoadInto(file)) {
        state.SkipWithError("the campaign does not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(gpGame->SaveAs("Scenarios/Save Games/campaign.gxg"));
}
BENCHMARK_CAPTURE(BM_SaveCampaign, 1419, "Scenarios/campaign1419.gxg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveCampaign, 1492, "Scenarios/campaign1492.gxg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveCampaign, 1700, "Scenarios/campaign1700.gxg")->Unit(benchmark::kMillisecond);

void BM_LoadSavedCampaign(benchmark::State& state, const char* file)
{
    World();
    if (!LoadInto(file) || gpGame->SaveAs("Scenarios/Save Games/campaign.gxg") != 1) {
        state.SkipWithError("the campaign does not load or save");
        return;
    }
    for (auto _ : state)
        if (!LoadInto("Scenarios/Save Games/campaign.gxg")) {
            state.SkipWithError("the saved campaign does not load");
            return;
        }
}
BENCHMARK_CAPTURE(BM_LoadSavedCampaign, 1419, "Scenarios/campaign1419.gxg")->Unit(benchmark::kMillisecond);

}  // namespace
