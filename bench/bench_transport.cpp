// The session transport on loopback: a host and three clients in one
// process, each serviced by its own Tick behind the real 51 ms gate. Reports
// messages relayed per second (64 and 2048 bytes) and client-to-client
// latency. Goal: median latency within two service periods (102 ms).
// Reports only.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "LoopbackSession.h"

using namespace Windows;
using benchloop::LoopbackSession;
using Star = LoopbackSession;

namespace {

Star& star() {
    static Star* s = new Star(3);  // lives to the end of the program
    return *s;
}

// Client 0 broadcasts a batch; the host relays it to clients 1 and 2.
void BM_RelayedMessages(benchmark::State& state) {
    Star& s = star();
    if (!s.ready) {
        state.SkipWithError("the loopback session did not come up");
        return;
    }
    std::vector<uint8_t> payload(size_t(state.range(0)), 0x42);
    constexpr int kBatch = 100;
    int64_t relayed = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            s.clients[0]->Send(s.ids[0], DPID_ALLPLAYERS, DPSEND_GUARANTEED, payload.data(), DWORD(payload.size()));
        int got1 = 0, got2 = 0;
        while (got1 < kBatch || got2 < kBatch) {
            s.TickAll();
            Star::Drain(s.host);
            got1 += Star::Drain(s.clients[1]);
            got2 += Star::Drain(s.clients[2]);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        relayed += got1 + got2;
    }
    state.SetItemsProcessed(relayed);
    state.SetBytesProcessed(relayed * state.range(0));
}
BENCHMARK(BM_RelayedMessages)->Arg(64)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// One message from client 0 to client 2 through the host, the clients
// ticking once a millisecond as a frame loop would.
void BM_ClientToClientLatency(benchmark::State& state) {
    Star& s = star();
    if (!s.ready) {
        state.SkipWithError("the loopback session did not come up");
        return;
    }
    DPID target = s.clients[0]->PlayerAt(3) ? s.clients[0]->PlayerAt(3)->id : 0;
    uint8_t payload[64] = {};
    std::vector<double> samples;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        s.clients[0]->Send(s.ids[0], target, DPSEND_GUARANTEED, payload, sizeof payload);
        while (Star::Drain(s.clients[2]) == 0) {
            s.TickAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1000);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["goal_ms"] = 102;
}
BENCHMARK(BM_ClientToClientLatency)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
