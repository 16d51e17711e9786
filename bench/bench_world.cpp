// Filling the province slots for a game from the sample world: goods, the
// province table, neighbour areas, adjacency, crossings and straits. Goal:
// under 10 ms. Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

struct World {
    World()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_world";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        CGameMap::Init();
    }
    ~World()
    {
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
};

void BM_InitProvinces(benchmark::State& state)
{
    static World world;
    for (auto _ : state)
        benchmark::DoNotOptimize(CGameMapProvince::InitProvinces());
    state.counters["provinces"] = 2019;
}
BENCHMARK(BM_InitProvinces)->Unit(benchmark::kMillisecond);

void BM_LoadAdjacencyTable(benchmark::State& state)
{
    static World world;
    for (auto _ : state)
        benchmark::DoNotOptimize(CGameMapProvince::LoadAdjacencyTable("Map/adjacent.tbl"));
}
BENCHMARK(BM_LoadAdjacencyTable)->Unit(benchmark::kMillisecond);

}  // namespace
