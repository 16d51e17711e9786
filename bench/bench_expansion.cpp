// Expansion on the full sample world, on the host: a trading post founded,
// with every country's knowledge refreshed and the province given to its
// centre of trade (goal: under 3 ms); the largest country annexed whole
// (goal: under 5 ms); the month's revolt step of every country (goal: under
// 1 ms). Reports only.
#include <benchmark/benchmark.h>

#include "CountriesWorld.h"

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Random.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "windows/Player.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/Stability.h"
#include "world/TradingPost.h"

namespace {

using benchworld::kCountries;
using benchworld::World;

World& TheWorld()
{
    static World world("vt2_bench_expansion");
    return world;
}

// The first free land province without a city: the post's place.
int FreeProvince()
{
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        CProvince& p = *CProvince::GetProvince(id);
        if (p.IsLand() && !p.city && !p.tradingPost)
            return id;
    }
    return 0;
}

void BM_ConstructTradingPost(benchmark::State& state)
{
    TheWorld();
    const int province = FreeProvince();
    CProvince& p = *CProvince::GetProvince(province);
    CGXCountry* previous = p.owner;
    CGXCountry* trader = CGXCountry::_pCountry[1];
    for (auto _ : state) {
        trader->ConstructTradingPost(province);
        state.PauseTiming();
        CGXTradingPost* post = p.tradingPost;
        trader->m_tradingPosts.Remove(trader->m_tradingPosts.Find(post));
        delete post;
        p.InitController(previous);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructTradingPost)->Unit(benchmark::kMillisecond);

// The country with the most provinces, taken over by war; between runs a
// fresh country in its slot gets the same provinces back.
void BM_AnnexLargestCountry(benchmark::State& state)
{
    TheWorld();
    int victim = 1;
    for (int c = 1; c <= kCountries; ++c)
        if (CGXCountry::_pCountry[c]->m_ownedProvinces.GetSize() >
            CGXCountry::_pCountry[victim]->m_ownedProvinces.GetSize())
            victim = c;
    std::vector<int> provinces;
    for (int id : CGXCountry::_pCountry[victim]->m_ownedProvinces)
        provinces.push_back(id);
    const int cities = static_cast<int>(CGXCountry::_pCountry[victim]->m_cities.GetSize());
    CGXCountry* annexer = CGXCountry::_pCountry[victim == 1 ? 2 : 1];
    for (auto _ : state) {
        annexer->Annex(victim, false);
        state.PauseTiming();
        auto* fresh = new CGXCountry(victim);
        CGXCountry::_pCountry[victim] = fresh;
        for (int id : provinces)
            CProvince::GetProvince(id)->Conquer(fresh);
        fresh->m_nCities = cities;
        fresh->m_nCapital = provinces.front();
        state.ResumeTiming();
    }
    state.counters["provinces"] = static_cast<double>(provinces.size());
}
BENCHMARK(BM_AnnexLargestCountry)->Unit(benchmark::kMillisecond);

// The host's revolt step for every country in one month: the revolt rolls
// in every controlled province, the civil-war roll, the rebel-held
// provinces' risings and defections.
void BM_RevoltServerEveryCountry(benchmark::State& state)
{
    TheWorld();
    if (!CGXCountry::_pCountry[CGXCountry::kRebels])
        CGXCountry::_pCountry[CGXCountry::kRebels] = new CGXCountry(CGXCountry::kRebels);
    GameSrand(1);
    for (auto _ : state) {
        for (int c = 1; c <= kCountries; ++c)
            CGXCountry::_pCountry[c]->RevoltServer();
        state.PauseTiming();
        gEventScheduler.Erase();  // the rebel armies raised, never applied here
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RevoltServerEveryCountry)->Unit(benchmark::kMillisecond);

}  // namespace
