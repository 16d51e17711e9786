// The session transport on loopback: a host and three clients in one
// process, each serviced by its own Tick behind the real 51 ms gate. Reports
// messages relayed per second (64 and 2048 bytes) and client-to-client
// latency. Goal: median latency within two service periods (102 ms).
// Reports only.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"

using namespace Hollin;
using namespace Windows;

namespace {

uint16_t freePort() {
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(s);
    return ntohs(a.sin_port);
}

struct Star {
    IDirectPlayImp4* host = nullptr;
    IDirectPlayImp4* clients[3] = {};
    DPID ids[3] = {};
    DPID hostId = 0;
    bool ready = false;

    void tickAll() {
        host->Tick();
        for (auto* c : clients)
            if (c) c->Tick();
    }

    Star() {
        setLogSink([](const char*) {});
        LoadNetworkSettings();
        gEnumerationPort = freePort();
        gEnumerationTargetPort = freePort();
        gServerPort = freePort();
        std::strcpy(gBroadcastAddress, "127.0.0.1");
        std::strcpy(gGameName, "GXII");
        // A waiting object (join, new player) keeps the others serviced.
        SetNetWaitHook([this] {
            tickAll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        host = new IDirectPlayImp4;
        static char name[] = "Bench";
        DPSESSIONDESC2 desc{};
        desc.dwFlags = DPSESSION_KEEPALIVE;
        desc.dwMaxPlayers = 32;
        desc.lpszSessionNameA = name;
        if (host->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS) != DP_OK) return;
        DPNAME dpName{16, 0, name, name};
        if (host->CreatePlayer(&hostId, &dpName, nullptr, nullptr, 0, 0) != DP_OK) return;
        for (int i = 0; i < 3; ++i) {
            clients[i] = new IDirectPlayImp4;
            DPSESSIONDESC2 join{};
            join.guidInstance.Data1 = htonl(INADDR_LOOPBACK);
            join.guidInstance.Data2 = gServerPort;
            if (clients[i]->Open(&join, DPOPEN_JOIN) != DP_OK) return;
            if (clients[i]->CreatePlayer(&ids[i], &dpName, nullptr, nullptr, 0, 0) != DP_OK) return;
        }
        for (int i = 0; i < 2000; ++i) tickAll();
        for (auto* o : {host, clients[0], clients[1], clients[2]}) drain(o);
        ready = true;
    }

    static int drain(IDirectPlayImp4* object) {
        static uint8_t buffer[9000];
        int count = 0;
        for (;;) {
            DWORD size = sizeof buffer;
            DPID from = 0, to = 0;
            if (object->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size) != DP_OK) return count;
            if (from != DPID_SYSMSG) ++count;
        }
    }
};

Star& star() {
    static Star* s = new Star;  // lives to the end of the program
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
            s.tickAll();
            Star::drain(s.host);
            got1 += Star::drain(s.clients[1]);
            got2 += Star::drain(s.clients[2]);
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
        while (Star::drain(s.clients[2]) == 0) {
            s.tickAll();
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
