// Research bonuses and catch-up delays of every country slot in all four
// fields, as the monthly income distribution asks for them (each delay walks
// every country). Goal: well under 1 ms for all 340 countries. Reports only.
#include <benchmark/benchmark.h>


#include "SampleSession.h"
#include "session/Client.h"
#include "session/GlobalHelpers.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/TechnologySet.h"

namespace {

// The order of construction matters: the timer exists before its date is set, the tables and
// groups are read before the countries are made, and the group counts come last.
struct ResearchWorld : benchworld::StartUp {
    ResearchWorld() : StartUp("vt2_bench_research")
    {
        InitTimer(15);
        gpTimer->SetDate(CDate(0, 0, 1600));
        CGXReligion::InitReligionDB();
        CGXStability::ReadDB();
        groups.Init();
        ClearCountryControl();
        // Every slot filled, in all five groups, with levels spread out.
        for (int id = 0; id < CGXCountry::kSlots; ++id) {
            // The differing divisors mix the levels: slot 100 gets land 10, naval 26, infra 1 and
            // trade 2.
            auto* c = new CGXCountry(id);
            c->m_pTechnology->group = id % GXTECH_GROUPS;
            c->m_religion.religion = static_cast<GXReligionType>(id % 11);
            c->m_nCities = id % 20;
            c->m_fEstimation = static_cast<float>(id % 30);
            c->m_nKnownCapitals = id % 40;
            c->m_anManufactories[2] = id % 3;  // weapons
            c->GetLandTech().SetLevel(id % 45);
            c->GetNavalTech().SetLevel(id % 37);
            c->GetInfraTech().SetLevel(id % 9);
            c->GetTradeTech().SetLevel(id % 7);
            // One slot in 17 refuses trade with one other: slot 17 refuses 119, and slot 51 wraps
            // round, 357 % 340, to 17.
            if (id % 17 == 0)
                c->m_pDiplomacy->relation[(id * 7) % CGXCountry::kSlots].refuseTrade = 1;
            CGXCountry::_pCountry[id] = c;
        }
        // Runs only once every slot is filled and has its group, since it counts over the finished
        // table.
        CGXTechGroups::CalcCounts();
    }
    // The countries go before the timer, and each slot is cleared so that the global table keeps
    // no pointer to a deleted country.
    ~ResearchWorld()
    {
        for (CGXCountry*& c : CGXCountry::_pCountry) {
            delete c;
            c = nullptr;
        }
        KillTimer();
    }
    // A member, so it is destroyed after the destructor's body and outlives the countries deleted
    // there.
    CGXTechGroups groups;
};

// Built on the first call and then shared by the three benchmarks, which only query it.
ResearchWorld& World()
{
    static ResearchWorld world;
    return world;
}

void BM_ResearchBonusesOfAllCountries(benchmark::State& state)
{
    // Called for its effect alone: the loop below uses every slot without a null test, so the
    // table must be full. Being outside the loop, the setup is not timed.
    World();
    for (auto _ : state) {
        int sum = 0;
        for (CGXCountry* c : CGXCountry::_pCountry) {
            sum += c->GetLandResearchBonus() + c->GetNavalResearchBonus() + c->GetInfraResearchBonus() +
                   c->GetTradeResearchBonus();
        }
        // Using the sum keeps the compiler from dropping the calls.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ResearchBonusesOfAllCountries)->Unit(benchmark::kMicrosecond);

// One iteration asks for 4 * 340 = 1360 delays; as each walks all the countries, that comes to
// 462,400 visits.
void BM_DelaysOfAllCountries(benchmark::State& state)
{
    World();
    for (auto _ : state) {
        int sum = 0;
        for (CGXCountry* c : CGXCountry::_pCountry)
            sum += c->GetLandDelay() + c->GetNavalDelay() + c->GetInfraDelay() + c->GetTradeDelay();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DelaysOfAllCountries)->Unit(benchmark::kMicrosecond);

// Five costs per country, as stability is added to the four fields: 1700 calls an iteration.
void BM_ResearchCostsOfAllCountries(benchmark::State& state)
{
    World();
    for (auto _ : state) {
        int sum = 0;
        for (CGXCountry* c : CGXCountry::_pCountry)
            sum += c->GetLandTech().GetCost() + c->GetNavalTech().GetCost() + c->GetInfraTech().GetCost() +
                   c->GetTradeTech().GetCost() + c->m_pTechnology->stability.GetCost();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ResearchCostsOfAllCountries)->Unit(benchmark::kMicrosecond);

}  // namespace
