// Saving and loading the largest scenario the session can read today (the
// sample scenario: header, globaldata, countries, and every province record
// a save writes). Reports only.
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
