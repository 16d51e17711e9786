// A 256 KB packed scenario sent from a host to a joining machine on
// loopback the way the transfer sends it: one 2048-byte chunk, then the
// joiner's "chunk received" answer, then the next chunk, so every chunk
// costs a round trip through the session transport (each side serviced by
// its Tick behind the real 51 ms gate, once a millisecond as a frame loop
// would). Reports the whole transfer's time; goal: under 20 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "LoopbackSession.h"

using namespace Windows;
using benchloop::LoopbackSession;

namespace {

constexpr int kScenarioBytes = 256 * 1024;
constexpr int kChunkBytes = 2048;
// A chunk's event: its header (slot, count) before the bytes.
constexpr int kChunkHeader = 16;
constexpr int kAnswerBytes = 16;

void BM_Send256KBScenarioOneChunkPerRoundTrip(benchmark::State& state)
{
    static auto* pair = new LoopbackSession(1);
    if (!pair->ready) {
        state.SkipWithError("the loopback session did not come up");
        return;
    }
    std::vector<uint8_t> chunk(kChunkHeader + kChunkBytes, 0x5A);
    uint8_t answer[kAnswerBytes] = {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int sent = 0; sent < kScenarioBytes; sent += kChunkBytes) {
            pair->host->Send(pair->hostId, pair->ids[0], DPSEND_GUARANTEED, chunk.data(), DWORD(chunk.size()));
            // The joiner takes the chunk in its frame and answers.
            while (LoopbackSession::Drain(pair->clients[0]) == 0) {
                pair->TickAll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            pair->clients[0]->Send(pair->ids[0], pair->hostId, DPSEND_GUARANTEED, answer, sizeof answer);
            while (LoopbackSession::Drain(pair->host) == 0) {
                pair->TickAll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        state.counters["seconds"] = took.count();
    }
    state.counters["chunks"] = kScenarioBytes / kChunkBytes;
    state.counters["goal_s"] = 20;
}
BENCHMARK(BM_Send256KBScenarioOneChunkPerRoundTrip)->Iterations(2)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
