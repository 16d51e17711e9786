// The host's special-country month over a full world (2019 provinces, a
// quarter of them sea zones, natives in the rest, 60 rebel-held provinces
// with a rebel army each): native regrowth over every province, the pirate
// spawn search over every sea zone, the rebels' merge and march. Goal under
// 2 ms. Reports only.
#include <benchmark/benchmark.h>

#include "military/LandUnit.h"

#include "SampleSession.h"
#include "foundation/Random.h"
#include "session/EventClasses.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/MinorCountries.h"
#include "world/MinorCountryClasses.h"

namespace {

// The provinces' handling of the natives count; every other event is
// dropped.
int Deliver(CGXEvent* e)
{
    if (e->GetType() == _CGXVT_SET_NATIVES_ && e->GetReceiver().type == kIdTypeProvince)
        CProvince::GetProvince(static_cast<int>(e->GetReceiver().number))
            ->SetNumOfNatives(static_cast<CGXNativesEvent*>(e)->GetData()->natives);
    return 0;
}

struct MinorWorld : benchworld::StartUp {
    MinorWorld() : StartUp("vt2_bench_special")
    {
        CGXID nobody;
        CIdentity::TotalInit(nobody);
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1600));
        CGXReligion::InitReligionDB();
        ClearCountryControl();
        CGameMapProvince::EnsureProvinces();
        SessionHooks::SetProcessHook(Deliver);
        for (int id = 1; id < 330; ++id)
            CGXCountry::_pCountry[id] = new CGXCountry(id);
        rebels = static_cast<CGXRebels*>(CGXCountry::ConstructCountry(339));
        pirates = static_cast<CGXPirates*>(CGXCountry::ConstructCountry(337));
        for (int id = 1; id < 2020; ++id) {
            CProvince* p = CProvince::GetProvince(id);
            p->id = id;
            delete[] p->neighbors;
            p->neighbors = nullptr;
            p->neighborCount = p->neighborTotal = 0;
            const bool sea = id % 4 == 0;
            p->terrain = sea ? 5 : 0;
            p->area = sea ? CGXAreaDB::kAreaSea : 1;
            p->region = sea ? 30 : id % 25;
            p->income = id % 13;
            p->maxNatives = sea ? 0 : 50;
            p->owner = p->controller = sea ? nullptr : CGXCountry::_pCountry[id % 300 + 1];
            for (int k = 1; k <= 4; ++k) {
                const int n = (id + k * 7 - 1) % 2019 + 1;
                p->AddNeighbor(Adjacent{n, 0, 0});
            }
        }
        // 60 rebel-held provinces, each with a lone rebel army.
        for (int k = 0; k < 60; ++k) {
            const int id = 1 + k * 32 + (k * 32 % 4 == 3 ? 1 : 0);
            CProvince* p = CProvince::GetProvince(id);
            if (p->terrain >= 5)
                continue;
            p->controller = rebels;
            rebels->m_controlledProvinces.Append(id);
            auto* u = new CGXLandUnit(rebels);
            u->Create();
            u->SetNotUnderDevelopment();
            u->SetTroops(3000.0f, 0.0f, 0.0f);
            u->SetInProvince(id);
            rebels->m_units.Append(u);
        }
    }
    ~MinorWorld()
    {
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        SessionHooks::SetProcessHook(nullptr);
        KillTimer();
    }
    CGXNativeServer natives;
    CGXRebels* rebels = nullptr;
    CGXPirates* pirates = nullptr;
};

MinorWorld& World()
{
    static MinorWorld world;
    return world;
}

void BM_MinorCountryMonth(benchmark::State& state)
{
    MinorWorld& w = World();
    for (auto _ : state) {
        state.PauseTiming();
        // Natives below their maximum, so that every land province regrows.
        for (int id = 1; id < 2020; ++id) {
            CProvince* p = CProvince::GetProvince(id);
            p->natives = p->maxNatives / 2;
        }
        state.ResumeTiming();
        for (int id = 1; id <= 2019; ++id)
            w.natives.Regenerate(id);
        benchmark::DoNotOptimize(w.pirates->GetNewLocation());
        w.rebels->MergeAllRebels();
    }
}
BENCHMARK(BM_MinorCountryMonth)->Unit(benchmark::kMicrosecond);

}  // namespace
