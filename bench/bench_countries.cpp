// Countries on the full sample world: the game start (event 80) to every
// country (goal: under 20 ms), and the host's sender gate judging 10^6
// received events over a mix of its rows (goal: under 50 ms). Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "nations/CountryTimeGate.h"
#include "nations/SenderGate.h"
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
        user = std::filesystem::temp_directory_path() / "vt2_bench_countries";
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

void BM_GameStartToEveryCountry(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state)
        for (CGXCountry* c : CGXCountry::_pCountry)
            if (c) {
                CGXGenericEvent start(_CGXEVT_GAME_STARTED_, ALLID);
                c->Update(&start);
            }
}
BENCHMARK(BM_GameStartToEveryCountry)->Unit(benchmark::kMillisecond);

// A mix of received events: the policy request with its country field, god
// mode by receiver, the country-time rows, refused and host-only types.
std::vector<std::unique_ptr<CGXEvent>> GateMix()
{
    std::vector<std::unique_ptr<CGXEvent>> mix;
    const CGXID investment(kIdTypeServer, 6);
    for (int i = 0; i < 64; ++i) {
        const int country = 1 + i % 8;
        auto policy = std::make_unique<CGXPolicyEvent>(279, investment);
        policy->GetData()->policy = i % 8;
        policy->GetData()->value = i % 11;
        policy->GetData()->country = country;
        mix.push_back(std::move(policy));
        mix.push_back(std::make_unique<CGXGenericEvent>(214 + i % 2, CGXID(kIdTypeCountry, country)));
        mix.push_back(std::make_unique<CGXGenericEvent>(86 + i % 4, CGXID(kIdTypeCountry, country)));
        mix.push_back(std::make_unique<CGXGenericEvent>(130, CGXID(kIdTypeCountry, country)));
    }
    return mix;
}

void BM_GateChecks(benchmark::State& state)
{
    TheWorld();
    CGXSenderGate::Reset();
    CGXSenderGate::Install();
    InstallCountryTimeGateRows();
    CGXSenderGate::SetPlayerCountry([](int player) { return player; });
    const auto mix = GateMix();
    constexpr int kChecks = 1000000;
    for (auto _ : state) {
        int accepted = 0;
        for (int i = 0; i < kChecks; ++i)
            accepted += CGXSenderGate::Check(mix[i % mix.size()].get(), 1 + i % 8) ? 1 : 0;
        benchmark::DoNotOptimize(accepted);
    }
    CGXSenderGate::Reset();
}
BENCHMARK(BM_GateChecks)->Unit(benchmark::kMillisecond);

}  // namespace
