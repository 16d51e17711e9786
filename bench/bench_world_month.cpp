// One game month on the full sample world: the month event to every
// province, the goods prices and victory points, and the supply of the
// largest country (goal: under 2 ms on one core). Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "windows/Player.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/City.h"
#include "world/Goods.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

// The sample world's land shared among 60 countries in bands of provinces;
// every third land province holds a city.
struct World {
    // The order matters: the clock is set before it is dated, provinces exist before they get
    // owners, and owner areas are built last because they depend on who owns what.
    World()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_world_month";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1500));
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        for (int c = 1; c <= 60; ++c)
            CGXCountry::_pCountry[c] = new CGXCountry(c);
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            if (!p.IsLand())
                continue;
            // Bands are seven ids wide: ids 1 to 6 go to country 1, 7 to 13 to country 2, and id
            // 420 wraps round to country 1 again (420 / 7 = 60, 60 % 60 = 0).
            CGXCountry* c = CGXCountry::_pCountry[1 + (id / 7) % 60];
            p.SetOwner(c);
            p.InitController(c);
            if (id % 3 == 0) {
                auto* city = new CGXCity;
                city->SetPopulation(6000.0f + static_cast<float>(id));
                city->SetInProvince(id);
                // The country's list takes the city over: deleting the country in the destructor
                // frees it, so nothing here deletes cities.
                c->m_cities.Append(city);
            }
        }
        for (int c = 1; c <= 60; ++c) {
            CGXCountry* country = CGXCountry::_pCountry[c];
            if (!country->m_ownedProvinces.IsEmpty())
                country->m_nCapital = *country->m_ownedProvinces.Begin();
            // The strict comparison keeps the lowest-numbered country on a tie; the null test lets
            // country 1 start the search.
            if (!largest || country->m_ownedProvinces.GetSize() > largest->m_ownedProvinces.GetSize())
                largest = country;
        }
        CGXOwnerArea::InitAllOwnerAreas();
    }
    // Takes things down in reverse: owner areas, then countries with their cities, and the
    // province table only after them.
    ~World()
    {
        CGXOwnerArea::CleanupAllOwnerAreas();
        // Taken by reference so that the null lands in the array itself and no slot keeps a
        // dangling pointer.
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        KillTimer();
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
    CGXCountry* largest = nullptr;
};

void BM_GameMonth(benchmark::State& state)
{
    // Static, so the costly set-up runs once, outside the timed loop, however often the library
    // calls this function. Nothing resets the world between iterations: each month starts from the
    // state the last one left, with the date unchanged.
    static World world;
    for (auto _ : state) {
        // Sea provinces get the event too; only slot 0 is left out.
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, CGXID(kIdTypeProvince, static_cast<uint32_t>(id)));
            CProvince::GetProvince(id)->Update(&month);
        }
        // This event is addressed to no single object, as the goods are updated once for the whole
        // world.
        CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, NOID);
        CProvince::_Goods.Update(&month);
        CProvince::UpdateAllSupply(world.largest);
    }
}
BENCHMARK(BM_GameMonth)->Unit(benchmark::kMillisecond);

}  // namespace
