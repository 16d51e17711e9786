// The date heap and the scheduler under many events of few dates, and the
// network frame codec. Report only.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "WindowsCompat/MessageBuffer.h"
#include "session/EventClasses.h"
#include "session/NetFrame.h"
#include "session/Scheduler.h"
#include "session/Timer.h"

namespace {

// Events whose dates fall in clusters: runs of equal dates, as when many
// orders are scheduled for the same day.
std::vector<std::unique_ptr<CGXEvent>> MakeEvents(size_t n)
{
    // The vector owns the events. The heap and the scheduler are handed raw pointers, so it must
    // outlive them, and the same events are pushed again in each iteration.
    std::vector<std::unique_ptr<CGXEvent>> events(n);
    // A fixed seed gives the same dates on every run. It must not be zero, because the shifts and
    // xors below would then yield zero for ever.
    uint32_t x = 88172645u;
    for (size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        auto* e = new CGXIntEvent(133, BASIC_CLIENT);
        int day = static_cast<int>(x % 64);  // 64 distinct dates
        // Splits the number into day and month, both from zero: 45 becomes day 15 of month 1, and
        // the highest, 63, day 3 of month 2.
        e->SetDate(CDate(day % 30, day / 30, 1500));
        events[i].reset(e);
    }
    return events;
}

// 10^6 operations: two pushes for every pop, then the rest popped.
void BM_DateHeapMixedPushPop(benchmark::State& state)
{
    const size_t pushes = 500000;  // 750000 mixed operations, then 250000 pops
    auto events = MakeEvents(pushes);
    for (auto _ : state) {
        CDynamicHeap<CGXEvent> heap;
        size_t next = 0;
        size_t ops = 0;
        // Each round leaves one more event in the heap, so 250000 rounds leave 250000 for the loop
        // after it. Adding 3 to ops holds because the number of pushes is even.
        while (next < pushes) {
            heap.Push(events[next++].get());
            if (next < pushes)
                heap.Push(events[next++].get());
            benchmark::DoNotOptimize(heap.Pop());
            ops += 3;
        }
        // Pop gives null once the heap is empty, which ends the loop; that last call is not
        // counted.
        while (CGXEvent* e = heap.Pop()) {
            benchmark::DoNotOptimize(e);
            ++ops;
        }
        state.counters["ops"] = static_cast<double>(ops);
    }
    // 500000 pushes and as many pops; this figure has to follow any change to the number of
    // pushes.
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_DateHeapMixedPushPop)->Unit(benchmark::kMillisecond);

void BM_SchedulerScheduledThenDue(benchmark::State& state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    auto events = MakeEvents(n);
    // A local clock set to 1600, a century after the events' dates, so none of them lies in the
    // future when the scheduler is emptied.
    CGXTimer clock(15);
    clock.m_Date = CDate(0, 0, 1600);
    CGXTimer* saved = gpTimer;
    gpTimer = &clock;
    for (auto _ : state) {
        CScheduler s;
        for (auto& e : events)
            s.Push(e.get(), false);
        while (CGXEvent* e = s.Pop())
            benchmark::DoNotOptimize(e);
    }
    // The clock dies with this function, so the global pointer must be put back before it returns.
    gpTimer = saved;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
// With 64 dates, this makes about 15 and about 1,560 events to a date.
BENCHMARK(BM_SchedulerScheduledThenDue)->Arg(1000)->Arg(100000);

// A declaration of war (a 50-byte frame of ids and words) and a chat line.
std::vector<uint8_t> WarBlock()
{
    std::vector<uint8_t> block(4 + 48, 0);
    // Two less than the block's 52 bytes: the size does not count its own two bytes. ChatBlock
    // keeps the same rule.
    uint16_t size = 50;
    std::memcpy(block.data(), &size, 2);
    CGXWarEventData rec{};
    rec.type = 251;
    rec.receiver = DIPLOMACY_SERVER;
    std::memcpy(block.data() + 4, &rec, sizeof rec);
    return block;
}

std::vector<uint8_t> ChatBlock(size_t length)
{
    // For 200 characters the block has 231 bytes, the size reads 229 and the count 201. The text
    // fills bytes 26 to 225, and the zero fill supplies its terminator at 226.
    std::vector<uint8_t> block(4 + length + 1 + 26, 0);
    uint16_t size = static_cast<uint16_t>(length + 1 + 28);
    std::memcpy(block.data(), &size, 2);
    uint16_t type = 0, count = static_cast<uint16_t>(length + 1);
    std::memcpy(block.data() + 4, &type, 2);
    std::memcpy(block.data() + 4 + 20, &count, 2);
    std::memset(block.data() + 4 + 22, 'x', length);
    return block;
}

void PackBench(benchmark::State& state, std::vector<uint8_t> block)
{
    for (auto _ : state) {
        // A new buffer for each iteration, so its construction is part of the time.
        MessageBuffer out;
        PackNetEvent(out, reinterpret_cast<CGXNetEventData*>(block.data()));
        benchmark::DoNotOptimize(out.GetSize());
    }
    state.SetItemsProcessed(state.iterations());
}

void UnpackBench(benchmark::State& state, std::vector<uint8_t> block)
{
    MessageBuffer out;
    // Packed once before the loop, so only decoding is timed.
    PackNetEvent(out, reinterpret_cast<CGXNetEventData*>(block.data()));
    std::vector<uint8_t> frame(out.GetData(), out.GetData() + out.GetSize());
    for (auto _ : state) {
        uint8_t* decoded = NetFrame::Decode(frame.data(), frame.size());
        benchmark::DoNotOptimize(decoded);
        // Each decoded block is given back within the loop, so the time covers both decoding and
        // freeing.
        NetFrame::FreeBlock(decoded);
    }
    state.SetItemsProcessed(state.iterations());
    // Counts the bytes of the packed frame, not those of the block it was made from.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
}

void BM_FramePackWar(benchmark::State& state) { PackBench(state, WarBlock()); }
void BM_FrameUnpackWar(benchmark::State& state) { UnpackBench(state, WarBlock()); }
void BM_FramePackChat200(benchmark::State& state) { PackBench(state, ChatBlock(200)); }
void BM_FrameUnpackChat200(benchmark::State& state) { UnpackBench(state, ChatBlock(200)); }
BENCHMARK(BM_FramePackWar);
BENCHMARK(BM_FrameUnpackWar);
BENCHMARK(BM_FramePackChat200);
BENCHMARK(BM_FrameUnpackChat200);

}  // namespace
