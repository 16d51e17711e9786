// The unit server's monthly attrition over the sample scenario with armies
// and fleets placed for every country: three armies in the capital and two
// fleets at sea, a human's and a computer's alike. Goal: under 1 ms per
// pass. Reports only.
#include <benchmark/benchmark.h>

#include <vector>

#include "SampleSession.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitServer.h"
#include "nations/Country.h"
#include "world/Province.h"

namespace {

struct ServersWorld : benchworld::SampleGame {
    ServersWorld() : SampleGame("vt2_bench_servers") { PlaceUnits(); }

    // A sea province to park fleets in.
    static int FirstSea()
    {
        for (int id = 1; id < 2020; ++id)
            if (CProvince::GetProvince(id)->terrain == 5)
                return id;
        return 0;
    }

    void PlaceUnits()
    {
        const int sea = FirstSea();
        CDate longAgo = CGXGame::GetCurrentDate();
        longAgo.AddMonths(-13);
        for (int slot = 1; slot < CGXCountry::kSlots; ++slot) {
            CGXCountry* c = CGXCountry::AtSlot(slot);
            if (!c)
                continue;
            const CProvince* capital = c->GetCapitalProvince();
            const int home = capital ? capital->id : 0;
            for (int i = 0; home && i < 3; ++i) {
                auto* a = new CGXLandUnit(c);
                a->SetTroops(12000.0f, 3000.0f, 20.0f);
                a->Create(CGXDynamicObject::GetUniqueDynamicID());
                a->SetNotUnderDevelopment();
                a->SetInProvince(home);
                c->m_units.Append(a);
                armies.push_back(a);
            }
            for (int i = 0; sea && i < 2; ++i) {
                auto* f = new CGXNavalUnit(c);
                f->SetShips(10.0f, 6.0f, 8.0f);
                f->Create(CGXDynamicObject::GetUniqueDynamicID());
                f->SetNotUnderDevelopment();
                f->SetInProvince(sea);
                f->SetLastPort(longAgo);
                c->m_units.Append(f);
                fleets.push_back(f);
            }
        }
    }

    // Every unit back to its strength, so each pass does the same work.
    void Refill()
    {
        for (CGXLandUnit* a : armies)
            a->SetTroops(12000.0f, 3000.0f, 20.0f);
        for (CGXNavalUnit* f : fleets)
            f->SetShips(10.0f, 6.0f, 8.0f);
        gEventScheduler.Erase();
    }

    std::vector<CGXLandUnit*> armies;
    std::vector<CGXNavalUnit*> fleets;
};

ServersWorld& World()
{
    static ServersWorld world;
    return world;
}

void BM_ApplyAttrition(benchmark::State& state)
{
    ServersWorld& w = World();
    for (auto _ : state) {
        state.PauseTiming();
        w.Refill();
        state.ResumeTiming();
        CGXUnitServer::ApplyAttrition();
    }
    state.counters["units"] = static_cast<double>(w.armies.size() + w.fleets.size());
}
BENCHMARK(BM_ApplyAttrition)->Unit(benchmark::kMicrosecond);

}  // namespace
