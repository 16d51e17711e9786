// Identity lookups: 10^6 lookups over 10^5 registered run-time objects, the
// path every event addressed to a unit, war or combat takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "session/Identity.h"

namespace {

void BM_IdentityLookup(benchmark::State& state)
{
    const auto objects = static_cast<uint32_t>(state.range(0));
    CGXID none = NOID;
    CIdentity::TotalInit(none);
    std::vector<std::unique_ptr<CIdentity>> registered;
    registered.reserve(objects);
    for (uint32_t n = 1; n <= objects; ++n) {
        registered.push_back(std::make_unique<CIdentity>());
        CGXID id(kIdTypeFirstDynamic, n);
        registered.back()->Create(id);
    }
    constexpr int kLookups = 1000000;
    for (auto _ : state) {
        uint32_t n = 1;
        for (int i = 0; i < kLookups; ++i) {
            benchmark::DoNotOptimize(CIdentity::GetObjectFromID(CGXID(kIdTypeFirstDynamic, n)));
            n = n * 7919 % objects + 1;  // jump around the table
        }
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
    registered.clear();
    CIdentity::TotalCleanup();
}
BENCHMARK(BM_IdentityLookup)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
