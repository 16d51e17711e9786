// Countries through time on the full sample world, on the host: the month
// event to every country (goal: under 10 ms on one core, so that a game
// month with the world's own 3 ms stays inside the 27 ms a headless campaign
// at 1100 game days a second allows) and the frame step for every country
// without stale fleets (goal: under 0.1 ms). Reports only.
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

namespace {

constexpr int kCountries = 60;

// The sample world's land shared among 60 countries in bands of provinces;
// every third land province holds a city.
struct World {
    World()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_country_time";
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

void BM_MonthToEveryCountry(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state)
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c) {
                CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, c->GetID());
                c->Update(&month);
            }
}
BENCHMARK(BM_MonthToEveryCountry)->Unit(benchmark::kMillisecond);

void BM_FrameForEveryCountry(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state)
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c) {
                CGXGenericEvent frame(_CGXEVT_TIMER_TICK_LOOP_, c->GetID());
                c->Update(&frame);
            }
}
BENCHMARK(BM_FrameForEveryCountry)->Unit(benchmark::kMicrosecond);

}  // namespace
