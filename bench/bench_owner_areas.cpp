// Owner areas on the sample world: building them all at game start (goal:
// under 5 ms) and 100 successive changes of owner along a chain of provinces
// (goal: under 2 ms). Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

// The sample world with its land shared among 60 countries in bands of
// provinces, so that countries hold several areas each.
struct World {
    World()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_owner_areas";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        for (int c = 1; c <= 60; ++c)
            CGXCountry::_pCountry[c] = new CGXCountry(c);
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            if (!p.IsLand())
                continue;
            CGXCountry* c = CGXCountry::_pCountry[1 + (id / 7) % 60];
            p.owner = c;
            c->m_ownedProvinces.Append(id);
        }
    }
    ~World()
    {
        CGXOwnerArea::CleanupAllOwnerAreas();
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
};

void BM_InitAllOwnerAreas(benchmark::State& state)
{
    static World world;
    for (auto _ : state) {
        CGXOwnerArea::InitAllOwnerAreas();
        state.PauseTiming();
        CGXOwnerArea::CleanupAllOwnerAreas();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitAllOwnerAreas)->Unit(benchmark::kMillisecond);

void BM_NotifyOwnerChangedAlongAChain(benchmark::State& state)
{
    static World world;
    // A chain of up to 100 land provinces, each the first unvisited land
    // neighbour of the one before; the longest such walk from any start.
    std::vector<int> chain;
    for (int start = 1; start < CGameMapProvince::kSaved && chain.size() < 100; ++start) {
        if (!CProvince::GetProvince(start)->IsLand())
            continue;
        std::vector<int> walk;
        std::vector<bool> used(CGameMapProvince::kSaved, false);
        for (int id = start; id && walk.size() < 100;) {
            walk.push_back(id);
            used[id] = true;
            const CProvince& p = *CProvince::GetProvince(id);
            int next = 0;
            for (int i = 0; i < p.neighborCount && !next; ++i) {
                const int q = p.neighbors[i].id;
                if (CProvince::IsMapProvince(q) && !used[q] && CProvince::GetProvince(q)->IsLand())
                    next = q;
            }
            id = next;
        }
        if (walk.size() > chain.size())
            chain = walk;
    }
    // 100 changes: along the chain, again from its start when it is shorter.
    CGXOwnerArea::InitAllOwnerAreas();
    CGXCountry* a = CGXCountry::_pCountry[1];
    CGXCountry* b = CGXCountry::_pCountry[2];
    bool toA = true;
    for (auto _ : state) {
        for (int k = 0; k < 100; ++k) {
            const int province = chain[static_cast<size_t>(k) % chain.size()];
            if (k > 0 && k % chain.size() == 0)
                toA = !toA;
            CProvince& p = *CProvince::GetProvince(province);
            CGXCountry* from = p.owner;
            CGXCountry* to = toA ? a : b;
            if (from)
                from->m_ownedProvinces.Remove(from->m_ownedProvinces.Find(province));
            p.owner = to;
            to->m_ownedProvinces.Append(province);
            CGXLandArea::NotifyOwnerChanged(p, to, from, false);
        }
        toA = !toA;
    }
    state.counters["chain"] = static_cast<double>(chain.size());
    CGXOwnerArea::CleanupAllOwnerAreas();
}
BENCHMARK(BM_NotifyOwnerChangedAlongAChain)->Unit(benchmark::kMillisecond);

}  // namespace
