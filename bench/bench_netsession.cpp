// Game events between two session objects on loopback: the host sends a
// batch of 10,000 mixed events (chat lines, pings, money, unit moves, dates,
// refreshes) as network frames; the client receives and rebuilds each as a
// typed event. Reports events per second and frame bytes per event. Both
// objects are serviced by their own Receive behind the transport's real
// 50 ms service gate, the client about once a millisecond as a frame loop
// would. Reports only.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"
#include "LoopbackSession.h"
#include "multiplayer/session/Network.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"

using namespace Hollin;
using namespace Windows;

namespace {

using benchloop::FreePort;

int64_t gArrived = 0;

int Count(CGXEvent*)
{
    ++gArrived;
    return 3;
}

struct Pair {
    CDirectPlay* host = nullptr;
    CDirectPlay* client = nullptr;
    bool ready = false;

    void Pump()
    {
        CNetwork::pDP = host;
        host->Receive();
        CNetwork::pDP = client;
        client->Receive();
        gEventScheduler.ProcessAll();
    }

    Pair()
    {
        setLogSink([](const char*) {});
        LoadNetworkSettings();
        gEnumerationPort = FreePort();
        gEnumerationTargetPort = FreePort();
        gServerPort = FreePort();
        std::strcpy(gBroadcastAddress, "127.0.0.1");
        std::strcpy(gGameName, "GXII");
        SessionHooks::SetProcessHook(&Count);
        RoutingHooks::SetSenderCheck(nullptr);
        host = new CDirectPlay;
        client = new CDirectPlay;
        SetNetWaitHook([this] {
            host->Platform()->Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        host->GetServiceProviders();
        host->ConnectSP(1, 0x10001, "");
        if (host->Host("Bench") != 1)
            return;
        client->GetServiceProviders();
        client->ConnectSP(1, 0x10001, "");
        client->m_Sessions[0].guidInstance.Data1 = htonl(INADDR_LOOPBACK);
        client->m_Sessions[0].guidInstance.Data2 = gServerPort;
        client->m_nNumSessions = 1;
        if (client->Join("Client", 0) != 0)
            return;
        host->ClearPlayers();
        host->EnumPlayer();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(400)) {
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        gEventScheduler.Erase();
        ready = true;
    }
};

Pair& ThePair()
{
    static Pair* pair = new Pair;  // lives to the end of the program
    return *pair;
}

// The mix: one of each kind in turn.
std::vector<std::unique_ptr<CGXNetEvent>> Mix()
{
    std::vector<std::unique_ptr<CGXNetEvent>> kinds;
    auto add = [&](CGXEvent* e) {
        auto net = std::make_unique<CGXNetEvent>();
        net->ConvertFrom(e);
        delete e;
        kinds.push_back(std::move(net));
    };
    add(new CGXChatEvent("Spain declares war on France.", 1, ALLID));
    auto* ping = new CGXIntEvent(_CGXEVT_PING_, BASIC_CLIENT);
    ping->GetData()->value = 1;
    add(ping);
    auto* money = new CGXMoneyEvent(_CGXEVT_GAINMONEY_, CGXID(3, 12));
    add(money);
    add(new CGXUnitMoveEvent(_CGXEVT_UNITMOVE_, CGXID(4712, 9)));
    add(new CGXDateEvent(329, ALLID));
    add(new CGXGenericEvent(78, ALLID));
    return kinds;
}

void BM_MixedEventsHostToClient(benchmark::State& state)
{
    Pair& p = ThePair();
    if (!p.ready) {
        state.SkipWithError("the loopback session did not come up");
        return;
    }
    constexpr int kEvents = 10000;
    std::vector<std::unique_ptr<CGXNetEvent>> kinds = Mix();
    // The statistics count, but no "traffic.csv" is written by a benchmark.
    ResetTrafficStatistics();
    over100k = 1;
    int64_t events = 0;
    int64_t bytesBefore = 0;
    for (auto _ : state) {
        gArrived = 0;
        bytesBefore = total_sent;
        CNetwork::pDP = p.host;
        for (int i = 0; i < kEvents; ++i)
            p.host->SendEvent(kinds[static_cast<size_t>(i) % kinds.size()].get());
        const int64_t sentBytes = total_sent - bytesBefore;
        while (gArrived < kEvents) {
            p.Pump();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        events += kEvents;
        state.counters["bytes_per_event"] = static_cast<double>(sentBytes) / kEvents;
    }
    state.SetItemsProcessed(events);
}
BENCHMARK(BM_MixedEventsHostToClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
