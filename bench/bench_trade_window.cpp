// The centre-of-trade window's province rollover (goal under 1 ms): the
// 2019 provinces scanned for those of one centre, ranked by yearly trade
// value and the first twenty written out. Every province belongs to the
// centre here, so that the ranking sorts the most. Reports only.
#include <benchmark/benchmark.h>

#include "SampleSession.h"
#include "session/Timer.h"
#include "windows/CoTWindow.h"
#include "world/COT.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

struct TradeWorld : benchworld::StartUp {
    TradeWorld() : StartUp("vt2_bench_trade_window")
    {
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1500));
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        centre.SetLocation(1);
        for (int id = 1; id < CGameMapProvince::kProvinces; ++id)
            if (CProvince* p = CProvince::GetProvince(id))
                p->cot = &centre;
    }
    ~TradeWorld()
    {
        for (int id = 1; id < CGameMapProvince::kProvinces; ++id)
            if (CProvince* p = CProvince::GetProvince(id))
                p->cot = nullptr;
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        KillTimer();
    }
    CGXCOT centre;
};

TradeWorld& TheWorld()
{
    static TradeWorld world;
    return world;
}

void BM_CentreProvinceRollover(benchmark::State& state)
{
    TradeWorld& world = TheWorld();
    static char list[8192];
    for (auto _ : state) {
        CCoTWindow::ProvinceList(world.centre, list, sizeof list);
        benchmark::DoNotOptimize(list[0]);
    }
}
BENCHMARK(BM_CentreProvinceRollover)->Unit(benchmark::kMicrosecond);

}  // namespace
