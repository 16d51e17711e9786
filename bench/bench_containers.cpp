// Container speed: heap push/pop, hash lookups by id, ternary lookups.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/HashTable.h"
#include "foundation/Heap.h"
#include "foundation/Random.h"
#include "foundation/Ternary.h"

namespace {

// Measures three containers on data prepared before the timed loops: a heap filled and drained,
// and a hash table and a ternary tree that are filled once and then only searched. Each pass folds
// its results into a sum or a count handed to DoNotOptimize, so that the compiler cannot drop the
// work. Passes times n gives the library its items per second.
void BM_HeapPushPop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CRandomGenerator rng(7);
    std::vector<int> values(n);
    for (int& v : values)
        v = (rng.Next() << 15) | rng.Next();
    CHeap<int> heap(n);
    for (auto _ : state) {
        for (int v : values)
            heap.Push(v);
        int64_t sum = 0;
        // Draining to empty lets the next pass start from the same state and keeps the heap within
        // n entries.
        while (!heap.IsEmpty())
            sum += heap.Pop();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HeapPushPop)->Arg(1000000)->Unit(benchmark::kMillisecond);

struct Id {
    uint16_t type;
    uint32_t number;
    // Hashes the same two fields that operator== compares, so equal ids land in the same bucket.
    unsigned long GetHashValue(unsigned long buckets) const { return HashIdPair(type, number, buckets); }
    bool operator==(const Id& o) const { return type == o.type && number == o.number; }
};
struct Obj {
    Id id;
    Id GetHashKey() const { return id; }
};

void BM_HashTableFind(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Obj> objects(n);
    CHashTable<Id, Obj> table(8191);
    for (int i = 0; i < n; ++i) {
        // Types cycle through 3 to 7 while the number alone keeps ids unique: i = 7 gives type 5,
        // number 7.
        objects[i].id = Id{static_cast<uint16_t>(3 + i % 5), static_cast<uint32_t>(i)};
        table.Add(&objects[i]);
    }
    for (auto _ : state) {
        int found = 0;
        for (int i = 0; i < n; ++i)
            found += table.Find(objects[i].id) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HashTableFind)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TernaryGet(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> keys(n);
    for (int i = 0; i < n; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "KEY_%05d_Text", i);
        keys[i] = buf;
    }
    CTernary<const char*> tree;
    tree.Lock();
    // Each key's own text is also its value, so a hit is never null; the strings must stay
    // unchanged while the tree is used.
    for (const std::string& k : keys)
        tree.Add(k.c_str(), k.c_str());
    tree.Unlock();
    for (auto _ : state) {
        int found = 0;
        for (const std::string& k : keys)
            found += tree.Get(k.c_str()) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TernaryGet)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
