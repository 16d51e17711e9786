// Expansion on the full sample world, on the host: a trading post founded,
// with every country's knowledge refreshed and the province given to its
// centre of trade (goal: under 3 ms). Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/PlayerStandIns.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "session/WorldStandIns.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/Stability.h"
#include "world/TradingPost.h"

namespace {

constexpr int kCountries = 60;

// The sample world's land shared among 60 countries in bands of provinces;
// every third land province holds a city.
struct World {
    World()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_expansion";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        settings.InitSettings();
        gpSettings = &settings;
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1500));
        CGXReligion::InitReligionDB();
        CGXStability::ReadDB();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        for (int c = 1; c <= kCountries; ++c) {
            CGXCountry::_pCountry[c] = new CGXCountry(c);
            CGXCountry::_pCountry[c]->m_fTreasury = 500.0f;
        }
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            if (!p.IsLand())
                continue;
            CGXCountry* c = CGXCountry::_pCountry[1 + (id / 7) % kCountries];
            p.SetOwner(c);
            p.InitController(c);
            if (id % 3 == 0) {
                auto* city = new CGXCity;
                city->SetPopulation(6000.0f + static_cast<float>(id));
                city->SetInProvince(id);
                c->m_cities.Append(city);
            }
        }
        for (int c = 1; c <= kCountries; ++c) {
            CGXCountry* country = CGXCountry::_pCountry[c];
            if (!country->m_ownedProvinces.IsEmpty())
                country->m_nCapital = *country->m_ownedProvinces.Begin();
        }
        CGXOwnerArea::InitAllOwnerAreas();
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
        KillTimer();
        gpSettings = nullptr;
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
    CSettings settings;
};

World& TheWorld()
{
    static World world;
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

}  // namespace
