/*
 * Runs several network sessions side by side in one process, so a test can play host and clients
 * against each other. Process-wide pointers are switched to one machine at a time: its work runs,
 * the event queue is drained, and the pointers go back. Hooks put in place by SetUp record what
 * each machine receives and processes before passing it on to the normal routing. Time advances in
 * small rounds that let each machine with a live session receive in turn. TearDown deletes the
 * sessions and then resets the shared hooks for the next test.
 */
#include "SessionFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "WindowsCompat/MessageBuffer.h"
#include "foundation/NewText.h"
#include "nations/SenderGate.h"
#include "program/NetworkAssembly.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/NetFrame.h"
#include "session/RoutingHooks.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"

namespace netsessiontest {

namespace {

// The machine whose turn it is, set only by On and null between turns. The hooks are plain
// functions without a context argument, so they find their machine through this pointer.
Machine* gCurrent = nullptr;
// The test's machines: the host's relay judges a broadcast while the
// session services the network, outside any machine's turn, with the facade
// pointing at the host's session.
const std::vector<std::unique_ptr<Machine>>* gMachines = nullptr;

Machine* JudgingMachine()
{
    // A machine that has left holds a null session, so it is skipped and can't match a cleared
    // facade pointer.
    if (gMachines)
        for (const auto& m : *gMachines)
            if (m->dp && m->dp == CNetwork::pDP)
                return m.get();
    return gCurrent;
}
bool gFrontEndShown = true;
int gPage = 7;
RoutingHooks::SenderCheck gGate = nullptr;

// Records the event before routing it, so the type is kept whatever RouteEvent returns. Chat text
// is kept only for events that carry the local flag.
int Recorded(CGXEvent* event)
{
    if (gCurrent && event) {
        gCurrent->processed.push_back(event->GetType());
        if (event->GetType() == APPMSG_CHATSTRING && event->GetLocalFlag())
            gCurrent->chats.emplace_back(static_cast<CGXChatEvent*>(event)->GetText());
    }
    return RouteEvent(event);
}

bool Judged(CGXEvent* event, int senderSlot)
{
    // The gate decides first, so its verdict can be stored beside the event, and refused events
    // are recorded too. Without a gate everything is taken. The bytes are copied so that the
    // record doesn't depend on the event's lifetime.
    const bool taken = gGate ? gGate(event, senderSlot) : true;
    Machine* judging = JudgingMachine();
    if (judging && event && event->GetEventData()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(event->GetEventData());
        judging->received.push_back(
            {event->GetType(), senderSlot, taken, std::vector<uint8_t>(bytes, bytes + event->GetDataSize())});
    }
    return taken;
}

// What the host and join pages do with the session's events.
int Pages(CGXEvent* event)
{
    Machine* m = gCurrent;
    if (!m || !event)
        return 0;
    CDirectPlay* dp = m->dp;
    switch (event->GetType()) {
    case APPMSG_CHATSTRING:
        return 3;
    case 7:
        dp->EnumPlayer();
        return 3;
    case _CGXEVT_PLAYER_DATA_:
        dp->StorePlayerData(static_cast<CGXSendPlayerEvent*>(event)->GetData());
        return 3;
    case APPMSG_COUNTRY: {
        const auto* d = static_cast<CGXSetCountryEvent*>(event)->GetData();
        const int slot = dp->GetPlayerNum(static_cast<unsigned long>(d->player));
        // Accepts countries -1 to 339: 340 is dropped, as is a player without a slot. A dropped
        // request still returns 3, the same as a handled one.
        if (slot < 0 || d->country < -1 || d->country >= 340)
            return 3;
        // A player's request is stored and confirmed only on the host. A message marked isHost is
        // stored on whichever machine gets it, while a client ignores another player's unmarked
        // request.
        if (dp->m_bHost && !d->isHost) {
            dp->m_Players[slot].country = d->country;  // first come, first served
            dp->SendConfirmedCountry(static_cast<unsigned long>(d->player));
        } else if (d->isHost) {
            dp->m_Players[slot].country = d->country;
        }
        return 3;
    }
    case _CGXEVT_SESSION_REMOVED_:
        ++m->sessionRemoved;
        return 3;
    default:
        return 0;
    }
}

}  // namespace

bool Machine::Processed(uint32_t type) const
{
    return std::find(processed.begin(), processed.end(), type) != processed.end();
}

// Counts refused events as well as taken ones, since Judged records both.
int Machine::CountReceived(uint32_t type) const
{
    return static_cast<int>(
        std::count_if(received.begin(), received.end(), [&](const Received& r) { return r.type == type; }));
}

void SessionTest::SetUp()
{
    Loopback::SetUp();
    // Static, so the texts are loaded once per process and later tests reuse the result.
    static const bool texts = TextStrings.Init(GXLANGUAGE_0) == 1;
    ASSERT_TRUE(texts);
    gEventScheduler.Erase();
    ResetTrafficStatistics();
    InstallNetworkHooks();
    CGXSenderGate::Install();
    gpNetwork = &facade;
    CNetwork::pDP = nullptr;
    CDirectPlay::hooks.FrontEndPage = [] { return gPage; };
    CDirectPlay::hooks.OpenQuestionBox = [](const char* prefix, int) {
        if (gCurrent)
            gCurrent->questions.emplace_back(prefix);
    };
    gGameHooks.FrontEndShown = [] { return gFrontEndShown; };
    gFrontEndShown = true;
    gPage = 7;
    CGXGame::_inGame = 0;
    SessionHooks::SetProcessHook(&Recorded);
    RoutingHooks::SetReceiver(RoutingHooks::Target::FrontEnd, &Pages);
    // Must be read before Judged is installed: otherwise Judged would find itself as the gate and
    // call itself without end. TearDown puts this saved check back.
    gGate = RoutingHooks::GetSenderCheck();
    RoutingHooks::SetSenderCheck(&Judged);
    gMachines = &machines;
}

void SessionTest::TearDown()
{
    // Clients leave first: a leaving client waits for its host.
    for (auto it = machines.rbegin(); it != machines.rend(); ++it)
        if ((*it)->dp && !(*it)->dp->m_bHost) {
            CNetwork::pDP = (*it)->dp;
            delete (*it)->dp;
            (*it)->dp = nullptr;
        }
    // Only hosts still have a session here, as the loop above has cleared the clients.
    for (auto& m : machines)
        if (m->dp) {
            CNetwork::pDP = m->dp;
            delete m->dp;
            m->dp = nullptr;
        }
    CNetwork::pDP = nullptr;
    gpNetwork = nullptr;
    // With both pointers null, the recording hooks find no machine and store nothing during the
    // remaining teardown.
    gCurrent = nullptr;
    gMachines = nullptr;
    gEventScheduler.Erase();
    Loopback::TearDown();
    RoutingHooks::SetSenderCheck(gGate);
    RoutingHooks::SetReceiver(RoutingHooks::Target::FrontEnd, nullptr);
    InstallEventRouting();
    gGameHooks.FrontEndShown = nullptr;
    CDirectPlay::hooks = CDirectPlayHooks{};
    CGXGame::_inGame = 0;
    SessionHooks::SetLocalPlayerSlot(0);
}

Machine& SessionTest::NewMachine(const char* name)
{
    auto m = std::make_unique<Machine>();
    m->name = name;
    m->dp = new TestSession;
    // The harness services the platform object with the others; both hold it.
    m->dp->lpDP->AddRef();
    objects.push_back(m->dp->Platform());
    // The vector holds pointers, so a Machine reference handed out earlier stays valid when more
    // machines are added.
    machines.push_back(std::move(m));
    return *machines.back();
}

void SessionTest::On(Machine& m, const std::function<void()>& f)
{
    Machine* saved = gCurrent;
    CDirectPlay* savedDp = CNetwork::pDP;
    gCurrent = &m;
    CNetwork::pDP = m.dp;
    f();
    // Drained before the pointers are restored, so that events raised by f are processed and
    // recorded as this machine's. Restoring the saved values also lets one turn run inside
    // another.
    gEventScheduler.ProcessAll();
    gEventScheduler.EmptyExternalList();
    gCurrent = saved;
    CNetwork::pDP = savedDp;
}

void SessionTest::Settle(int ms)
{
    // Works in whole steps of 10: Settle(100) makes 10 rounds, and Settle(15) makes two, advancing
    // 20.
    for (int t = 0; t < ms; t += 10) {
        runFor(10);
        for (auto& m : machines)
            if (m->dp)
                On(*m, [&] { m->dp->Receive(); });
    }
}

Machine& SessionTest::HostMachine(const char* name)
{
    Machine& h = NewMachine(name);
    On(h, [&] {
        EXPECT_EQ(h.dp->GetServiceProviders(), 1);
        EXPECT_EQ(h.dp->ConnectSP(1, 0x10000, nullptr), 1);
        EXPECT_EQ(h.dp->ConnectSP(1, 0x10001, ""), 1);
        EXPECT_EQ(h.dp->Host(name), 1);
        h.dp->ClearPlayers();
        EXPECT_EQ(h.dp->EnumPlayer(), 1);
    });
    Settle(100);
    return h;
}

Machine& SessionTest::JoinMachine(const char* name)
{
    Machine& c = NewMachine(name);
    On(c, [&] {
        EXPECT_EQ(c.dp->GetServiceProviders(), 1);
        EXPECT_EQ(c.dp->ConnectSP(1, 0x10001, ""), 1);
        // The host of this process, as the enumeration would have found it.
        c.dp->m_Sessions[0].guidInstance.Data1 = htonl(INADDR_LOOPBACK);
        c.dp->m_Sessions[0].guidInstance.Data2 = Hollin::gServerPort;
        // The session entry is filled in by hand and no search is made, so the count must be set
        // as well for entry 0 to be the one listed session.
        c.dp->m_nNumSessions = 1;
        EXPECT_EQ(facade.Join(name, 0), 0);  // 0: joined
        c.dp->ClearPlayers();
    });
    Settle();
    return c;
}

// Deletes only the session. The Machine and its records stay readable, and the null dp makes
// Settle and TearDown pass over it.
void SessionTest::Leave(Machine& m)
{
    CDirectPlay* saved = CNetwork::pDP;
    const bool wasCurrent = saved == m.dp;
    CNetwork::pDP = m.dp;
    delete m.dp;
    m.dp = nullptr;
    // If the deleted session was the current one, the pointer is cleared, as restoring it would
    // leave it dangling.
    CNetwork::pDP = wasCurrent ? nullptr : saved;
    Settle();
}

void SessionTest::LoseHost(Machine& host, Machine& client)
{
    // ENet notices a silent host on its own real-time clock: quickly here.
    ENetPeer* peer = client.dp->Platform()->ServerPeer();
    // Fetched while the host is still up. On failure the assertion returns from this function
    // only, with the host still running.
    ASSERT_NE(peer, nullptr);
    // ENet gives up on a peer after 100 to 300 ms without acknowledgement. Pings every 50 ms make
    // sure there is something to acknowledge even when the session is idle.
    enet_peer_timeout(peer, 4, 100, 300);
    enet_peer_ping_interval(peer, 50);
    Leave(host);
    const auto start = std::chrono::steady_clock::now();
    // Measured on the real clock, like ENet's timeout. The ten-second cap keeps a missed
    // disconnect from hanging the test, but reaching it reports no failure here.
    while (client.dp->Platform()->ServerPeer() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        Settle(10);
    Settle(100);
}

// Switches the whole process, not one machine, to the in-game state. SetUp resets all three values
// for the next test.
void SessionTest::EnterGame()
{
    gFrontEndShown = false;
    gPage = -1;
    CGXGame::_inGame = 1;
}

std::vector<uint8_t> FrameOf(CGXEvent& event)
{
    CGXNetEvent net;
    EXPECT_EQ(net.ConvertFrom(&event), 1);
    MessageBuffer buffer(NetFrame::kMaxFrameLength);
    EXPECT_TRUE(PackNetEvent(buffer, net.GetBuffer()));
    // Copies only the bytes written so far, up to the buffer's position, not its full capacity.
    return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetPosition());
}

}  // namespace netsessiontest
