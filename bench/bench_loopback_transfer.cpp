// A 256 KB packed scenario sent from a host to a joining machine on
// loopback the way the transfer sends it: one 2048-byte chunk, then the
// joiner's "chunk received" answer, then the next chunk, so every chunk
// costs a round trip through the session transport (each side serviced by
// its Tick behind the real 51 ms gate, once a millisecond as a frame loop
// would). Reports the whole transfer's time; goal: under 20 s.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"

using namespace Hollin;
using namespace Windows;

namespace {

constexpr int kScenarioBytes = 256 * 1024;
constexpr int kChunkBytes = 2048;
// A chunk's event: its header (slot, count) before the bytes.
constexpr int kChunkHeader = 16;
constexpr int kAnswerBytes = 16;

uint16_t freePort()
{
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

struct Pair {
    IDirectPlayImp4* host = nullptr;
    IDirectPlayImp4* joiner = nullptr;
    DPID hostId = 0, joinerId = 0;
    bool ready = false;

    void tickBoth()
    {
        host->Tick();
        if (joiner)
            joiner->Tick();
    }

    Pair()
    {
        setLogSink([](const char*) {});
        LoadNetworkSettings();
        gEnumerationPort = freePort();
        gEnumerationTargetPort = freePort();
        gServerPort = freePort();
        std::strcpy(gBroadcastAddress, "127.0.0.1");
        std::strcpy(gGameName, "GXII");
        SetNetWaitHook([this] {
            tickBoth();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        host = new IDirectPlayImp4;
        static char name[] = "Bench";
        DPSESSIONDESC2 desc{};
        desc.dwFlags = DPSESSION_KEEPALIVE;
        desc.dwMaxPlayers = 32;
        desc.lpszSessionNameA = name;
        if (host->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS) != DP_OK)
            return;
        DPNAME dpName{16, 0, name, name};
        if (host->CreatePlayer(&hostId, &dpName, nullptr, nullptr, 0, 0) != DP_OK)
            return;
        joiner = new IDirectPlayImp4;
        DPSESSIONDESC2 join{};
        join.guidInstance.Data1 = htonl(INADDR_LOOPBACK);
        join.guidInstance.Data2 = gServerPort;
        if (joiner->Open(&join, DPOPEN_JOIN) != DP_OK)
            return;
        if (joiner->CreatePlayer(&joinerId, &dpName, nullptr, nullptr, 0, 0) != DP_OK)
            return;
        for (int i = 0; i < 2000; ++i)
            tickBoth();
        drain(host);
        drain(joiner);
        ready = true;
    }

    // Messages of other players taken from the object's queue.
    static int drain(IDirectPlayImp4* object)
    {
        static uint8_t buffer[9000];
        int count = 0;
        for (;;) {
            DWORD size = sizeof buffer;
            DPID from = 0, to = 0;
            if (object->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size) != DP_OK)
                return count;
            if (from != DPID_SYSMSG)
                ++count;
        }
    }
};

void BM_Send256KBScenarioOneChunkPerRoundTrip(benchmark::State& state)
{
    static Pair* pair = new Pair;  // lives to the end of the program
    if (!pair->ready) {
        state.SkipWithError("the loopback session did not come up");
        return;
    }
    std::vector<uint8_t> chunk(kChunkHeader + kChunkBytes, 0x5A);
    uint8_t answer[kAnswerBytes] = {};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int sent = 0; sent < kScenarioBytes; sent += kChunkBytes) {
            pair->host->Send(pair->hostId, pair->joinerId, DPSEND_GUARANTEED, chunk.data(), DWORD(chunk.size()));
            // The joiner takes the chunk in its frame and answers.
            while (Pair::drain(pair->joiner) == 0) {
                pair->tickBoth();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            pair->joiner->Send(pair->joinerId, pair->hostId, DPSEND_GUARANTEED, answer, sizeof answer);
            while (Pair::drain(pair->host) == 0) {
                pair->tickBoth();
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
