// Unit lists and attrition on the sample world (60 countries):
// - GetPower, GetEnemyPower, CanLoadArmies and GetLargestCountry over a
//   province's stack of 50 and of 500 units (goal under 20 microseconds for
//   500);
// - GetAttritionLosses of 2000 units, half armies in their owners' land and
//   half fleets at sea (goal under 0.5 ms; the month's attrition step);
//   the armies are fed, so that none loots.
// Reports only.
#include <benchmark/benchmark.h>

#include <vector>

#include "CountriesWorld.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "session/Identity.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using benchworld::kCountries;
using benchworld::World;

World& TheWorld()
{
    static World world("vt2_bench_units");
    return world;
}

constexpr uint32_t kUnitIdType = 4712;
uint32_t gNextUnit = 1;

void Finish(CGXUnit* u, int province)
{
    u->Create(DynamicID(kUnitIdType, gNextUnit++));
    u->SetNotUnderDevelopment();
    u->SetLocation(province);
}

CGXLandUnit* Army(CGXCountry* owner, int province, float infantry, float cavalry, float artillery)
{
    auto* a = new CGXLandUnit(owner);
    a->SetTroops(infantry, cavalry, artillery);
    Finish(a, province);
    return a;
}

CGXNavalUnit* Fleet(CGXCountry* owner, int province, float warships, float galleys, float transports)
{
    auto* f = new CGXNavalUnit(owner);
    f->SetShips(warships, galleys, transports);
    Finish(f, province);
    return f;
}

int FirstProvince(bool land, int from = 1)
{
    for (int id = from; id < CGameMapProvince::kSaved; ++id)
        if (CProvince::GetProvince(id)->IsLand() == land)
            return id;
    return 1;
}

// A stack of n units of three countries in one sea province: fleets with
// transports and armies to load, as a port's stack before an embarkation.
struct Stack {
    explicit Stack(int n)
    {
        TheWorld();
        // The first country is at war with the second: a third of the stack
        // is its enemy.
        CGXCountry::_pCountry[1]->m_pDiplomacy->relation[2].atWar = 1;
        const int sea = FirstProvince(false);
        for (int i = 0; i < n; ++i) {
            CGXCountry* c = CGXCountry::_pCountry[1 + i % 3];
            CGXUnit* u = i % 2 ? static_cast<CGXUnit*>(Fleet(c, sea, 5.0f, 2.0f, 10.0f))
                               : static_cast<CGXUnit*>(Army(c, sea, 800.0f + static_cast<float>(i), 200.0f, 10.0f));
            owned.push_back(u);
            units.Append(u);
            if (i % 2 == 0 && c == CGXCountry::_pCountry[1])
                armies.Append(u);
        }
    }
    ~Stack()
    {
        units.RemoveAll();
        armies.RemoveAll();
        for (CGXUnit* u : owned)
            delete u;
    }
    std::vector<CGXUnit*> owned;
    CGXUnitList units;
    CGXUnitList armies;
};

Stack& StackOf(int n)
{
    static Stack fifty(50);
    static Stack fiveHundred(500);
    return n == 50 ? fifty : fiveHundred;
}

void BM_GetPower(benchmark::State& state)
{
    Stack& s = StackOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.units.GetPower());
}
BENCHMARK(BM_GetPower)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_GetEnemyPower(benchmark::State& state)
{
    Stack& s = StackOf(static_cast<int>(state.range(0)));
    CGXCountry& me = *CGXCountry::_pCountry[1];
    for (auto _ : state) {
        float fire = 0.0f, shock = 0.0f;
        benchmark::DoNotOptimize(s.units.GetEnemyPower(me, fire, shock));
        benchmark::DoNotOptimize(fire + shock);
    }
}
BENCHMARK(BM_GetEnemyPower)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_CanLoadArmies(benchmark::State& state)
{
    Stack& s = StackOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.units.CanLoadArmies(s.armies));
}
BENCHMARK(BM_CanLoadArmies)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_GetLargestCountry(benchmark::State& state)
{
    Stack& s = StackOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.units.GetLargestCountry());
}
BENCHMARK(BM_GetLargestCountry)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// 1000 armies in their owners' provinces and 1000 fleets at sea, in the
// provinces' stacks as the game keeps them.
struct Spread {
    Spread()
    {
        TheWorld();
        int land = FirstProvince(true);
        int sea = FirstProvince(false);
        for (int i = 0; i < 1000; ++i) {
            CProvince* p = CProvince::GetProvince(land);
            CGXCountry* owner = p->owner ? p->owner : CGXCountry::_pCountry[1 + i % kCountries];
            // Armies of 1000 to 2960 men, fed by their provinces: a
            // starving army would loot, and looting sends events of its own.
            CGXLandUnit* a = Army(owner, 0, 1000.0f + static_cast<float>(i % 50) * 40.0f, 200.0f, 10.0f);
            a->SetInProvince(land);
            owned.push_back(a);
            CGXNavalUnit* f = Fleet(CGXCountry::_pCountry[1 + i % kCountries], 0, 10.0f, 5.0f, 5.0f);
            f->SetInProvince(sea);
            owned.push_back(f);
            land = FirstProvince(true, land + 1);
            sea = FirstProvince(false, sea + 1);
            if (land == 1)
                land = FirstProvince(true);
            if (sea == 1)
                sea = FirstProvince(false);
        }
        // The supply the game traces each month: an army in supply does not
        // loot.
        for (int c = 1; c <= kCountries; ++c)
            CProvince::UpdateAllSupply(CGXCountry::_pCountry[c]);
        for (CGXUnit* u : owned)
            if (CGXLandUnit* a = u->GetArmy(); a && !a->HasSupply() && a->CanLoot())
                ++looting;
    }
    std::vector<CGXUnit*> owned;
    int looting = 0;
};

void BM_AttritionOf2000Units(benchmark::State& state)
{
    static Spread spread;
    for (auto _ : state) {
        float sum = 0.0f;
        for (CGXUnit* u : spread.owned)
            sum += u->GetAttritionLosses();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["looting"] = spread.looting;
}
BENCHMARK(BM_AttritionOf2000Units)->Unit(benchmark::kMillisecond);

}  // namespace
