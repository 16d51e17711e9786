// Saving and loading the sample scenario (header, globaldata, countries and
// the 2020 province records a save writes), and a full world in which every
// province differs from its table row. Goal: a full world in under 0.3 s
// each way. Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Goods.h"
#include "world/Province.h"

namespace {

struct SessionWorld {
    SessionWorld()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_session";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        gpSettings = new CSettings;
        gpSettings->InitSettings();
        gGlobal.Init();
        InitTimer(15);
        InstallEventRouting();
        ClearCountryControl();
        gCountryControl[1] = 1;
        new CGXGame("Scenarios/discovery.gxg", 1);
        gpGame->SaveAs("Scenarios/Save Games/bench.gxg");
    }
    ~SessionWorld()
    {
        delete gpGame;
        gEventScheduler.Erase();
        KillTimer();
        gGlobal.DeInit();
        delete gpSettings;
        gpSettings = nullptr;
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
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
