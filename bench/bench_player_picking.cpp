// The local player's picking over 340 countries of 20 armies each (goal
// under 0.3 ms): GetSelectionAt at a point off the screen, and at a point
// beside a stack, within reach of its pictures but on none of them (the
// stacks near it are tried in full, then the centres and the province).
// Reports only.
#include <benchmark/benchmark.h>

#include "SampleSession.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "session/Identity.h"
#include "session/Timer.h"
#include "sprites/GameMapBase.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr int kUnitsPerCountry = 20;
constexpr uint32_t kUnitIdType = 4712;

// 340 countries, the player on slot 1, each with 20 armies spread over
// the land provinces.
struct CrowdedWorld : benchworld::StartUp {
    CrowdedWorld() : StartUp("vt2_bench_player_crowd")
    {
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1500));
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        player = new CGXPlayer(1);
        CGXCountry::_pCountry[1] = player;
        InstallPlayerHooks();
        gpPlayer = player;
        for (int c = 0; c < CGXCountry::kSlots; ++c)
            if (!CGXCountry::_pCountry[c])
                CGXCountry::_pCountry[c] = new CGXCountry(c);
        uint32_t number = 1;
        int province = 1;
        for (CGXCountry* c : CGXCountry::_pCountry)
            for (int i = 0; i < kUnitsPerCountry; ++i) {
                do
                    province = province % 2019 + 1;
                while (!CProvince::GetProvince(province)->IsLand());
                auto* a = new CGXLandUnit(c);
                a->SetTroops(1000.0f, 0.0f, 0.0f);
                a->Create(DynamicID(kUnitIdType, number++));
                a->SetNotUnderDevelopment();
                a->SetInProvince(province);
                c->m_units.Append(a);
            }
        CGameMapBase::MapMode.flags = 0x1 | 0x4 | 0x10;
    }
    ~CrowdedWorld()
    {
        gpPlayer = nullptr;
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        KillTimer();
    }
    CGXPlayer* player = nullptr;
};

CrowdedWorld& TheWorld()
{
    static CrowdedWorld world;
    return world;
}

void BM_GetSelectionAtNothing(benchmark::State& state)
{
    CrowdedWorld& world = TheWorld();
    // A point off the screen, where no picture lies: the whole search
    // runs.
    for (auto _ : state)
        benchmark::DoNotOptimize(world.player->GetSelectionAt(-3000, -3000));
}
BENCHMARK(BM_GetSelectionAtNothing)->Unit(benchmark::kMicrosecond);

void BM_GetSelectionAtBesideAStack(benchmark::State& state)
{
    CrowdedWorld& world = TheWorld();
    int id = 1;
    while (!CProvince::GetProvince(id)->AreUnitsInProvince())
        ++id;
    const CProvince* p = CProvince::GetProvince(id);
    CGameMapBase::SetFocus(p->unitX, p->unitY);
    const CPoint at = CGameMapBase::WorldToScreen(CPoint(p->unitX + 200, p->unitY));
    for (auto _ : state)
        benchmark::DoNotOptimize(world.player->GetSelectionAt(at.x, at.y));
}
BENCHMARK(BM_GetSelectionAtBesideAStack)->Unit(benchmark::kMicrosecond);

}  // namespace
