// Path searches over the sample world: 1000 army routes between random land
// provinces and 1000 fleet routes between random sea provinces, without a
// unit. Goal: under 20 microseconds a search on average; the worst search is
// reported beside it. Reports only.
//
// The worst search is the pair whose fastest run over the benchmark's
// iterations is the slowest (worst_us), with its provinces (worst_from,
// worst_to): a search is the same work every time, so its fastest run is
// its cost, while the slowest single run of tens of thousands on a shared
// machine is mostly the time the process was not running.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "sprites/Terrain.h"
#include "military/Path.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

struct World {
    World()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_paths";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        CGameMap::Init();
        CTerrain::Init();
        CGameMapProvince::InitProvinces();
        CGameMapProvince::LoadAdjacencyTable("Map/adjacent.tbl");
    }
    ~World()
    {
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
};

// One world for every benchmark of the program.
void UseWorld() { static World world; }

// 1000 pairs of distinct provinces that the test accepts, drawn with a fixed
// seed so that every run measures the same searches.
template <class Accept>
std::vector<std::pair<int, int>> Pairs(Accept accept)
{
    std::vector<int> ids;
    for (int id = 1; id <= 2019; ++id)
        if (accept(*CProvince::GetProvince(id)))
            ids.push_back(id);
    std::vector<std::pair<int, int>> pairs;
    if (ids.size() < 2)
        return pairs;
    std::mt19937 gen(1492);
    std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
    while (pairs.size() < 1000) {
        const int a = ids[pick(gen)], b = ids[pick(gen)];
        if (a != b)
            pairs.emplace_back(a, b);
    }
    return pairs;
}

template <class Policy>
void Searches(benchmark::State& state, bool land)
{
    UseWorld();
    const auto pairs = Pairs([land](const CProvince& p) {
        return p.neighborCount > 0 && (land ? p.terrain <= kTerrainMarsh : p.terrain == kTerrainSea);
    });
    double total = 0.0;
    int64_t searches = 0, found = 0;
    std::vector<double> fastest(pairs.size(), std::numeric_limits<double>::infinity());
    for (auto _ : state) {
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto [a, b] = pairs[i];
            Policy path;
            const auto start = std::chrono::steady_clock::now();
            const bool ok = path.Find(nullptr, *CProvince::GetProvince(a), *CProvince::GetProvince(b));
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            benchmark::DoNotOptimize(ok);
            fastest[i] = std::min(fastest[i], us);
            total += us;
            ++searches;
            found += ok ? 1 : 0;
        }
    }
    size_t worst = 0;
    for (size_t i = 1; i < fastest.size(); ++i)
        if (fastest[i] > fastest[worst])
            worst = i;
    state.counters["searches"] = static_cast<double>(pairs.size());
    state.counters["found"] = searches ? static_cast<double>(found) / static_cast<double>(searches) : 0.0;
    state.counters["avg_us"] = searches ? total / static_cast<double>(searches) : 0.0;
    if (!pairs.empty() && searches) {
        state.counters["worst_us"] = fastest[worst];
        state.counters["worst_from"] = pairs[worst].first;
        state.counters["worst_to"] = pairs[worst].second;
    }
}

void BM_ThousandLandSearches(benchmark::State& state) { Searches<CGXLandPath>(state, true); }
BENCHMARK(BM_ThousandLandSearches)->Unit(benchmark::kMillisecond);

void BM_ThousandNavalSearches(benchmark::State& state) { Searches<CGXNavalPath>(state, false); }
BENCHMARK(BM_ThousandNavalSearches)->Unit(benchmark::kMillisecond);

// The slowest land search of the thousand on the shipped map, alone: from
// 1018 to 1361 the search takes hundreds of provinces again after cheaper
// ways to them turn up. Its instructions are counted with callgrind over the
// iterations of this benchmark (--toggle-collect='*CGXPath::Find*').
void BM_WorstLandSearch(benchmark::State& state)
{
    UseWorld();
    CProvince& from = *CProvince::GetProvince(1018);
    CProvince& to = *CProvince::GetProvince(1361);
    int64_t found = 0;
    for (auto _ : state) {
        CGXLandPath path;
        const bool ok = path.Find(nullptr, from, to);
        benchmark::DoNotOptimize(ok);
        found += ok ? 1 : 0;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["found"] = n > 0 ? static_cast<double>(found) / n : 0.0;
}
BENCHMARK(BM_WorstLandSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
