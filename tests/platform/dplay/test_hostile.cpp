// Hostile peers: crafted packets from a raw ENet peer at a real host, and
// from a fake server peer straight into a client's packet handler. Each is
// dropped and logged with the peer, and nothing changes.
#include <arpa/inet.h>

#include <cstring>

#include "Elements/Logging.h"
#include "Harness.h"

using namespace dplaytest;
using namespace Hollin;
using namespace Windows;

namespace {

// One row of the table of bad packets: the raw bytes to send, and a label that is streamed into
// each expectation so a failure names the packet that caused it.
struct Case {
    const char* what;
    std::vector<uint8_t> packet;
};

std::vector<uint8_t> operator+(std::vector<uint8_t> a, std::initializer_list<uint8_t> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

using HostilePeer = Loopback;

// Builds a session of three players, the host's in slot 0, A's in slot 1 and the raw peer's in
// slot 2, then sends bad packets from the raw peer one at a time. The order of joining matters,
// because the table below names these slots as numbers: sender 2 is the raw peer itself, sender 1
// is A and sender 0 is the host.
TEST_F(HostilePeer, HostDropsAndLogsEveryMalformedOrForeignPacket) {
    IDirectPlayImp4* h = host();
    DPID hp = 0, ap = 0;
    ASSERT_EQ(player(h, &hp, "H"), DP_OK);
    IDirectPlayImp4* a = make();
    ASSERT_EQ(join(a), DP_OK);
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);

    RawEnetPeer* raw = makeRawPeer();
    raw->startConnect(gServerPort);
    ASSERT_TRUE(run([&] { return raw->connected; }));
    raw->send({2});
    ASSERT_TRUE(run([&] { return raw->received.size() >= 3; }));  // accepted, two creates
    EXPECT_EQ(raw->received[0], std::vector<uint8_t>{3});
    // The index 0xFFFFFFFF leaves the choice of slot to the host, which gives the next one, 2. A
    // create that names an index itself, such as 5 in the table, has to be refused.
    raw->send(createPacket("R", "Raw", 0, 0xFFFFFFFF));
    // The wait is on A and not on the host: A can know of the third player only through the host,
    // so this also shows that the relay works before the bad packets start.
    ASSERT_TRUE(run([&] { return countPlayers(a) == 3; }));
    // The creates of the set-up are still queued. Without emptying both queues the later checks
    // for 0 waiting messages would fail on the first packet.
    for (auto* o : {h, a}) drain(o);
    // The port belongs to the text looked for, since an address alone would not tell this peer's
    // log lines from those of another peer on 127.0.0.1.
    const std::string who = "127.0.0.1:" + std::to_string(raw->port());

    // A data packet is a 0 byte, the sender's slot, the recipient's slot, the payload size and the
    // payload, with four bytes for each number. The row whose size says 9 carries four bytes of
    // payload, so it is 17 bytes long where 22 are announced. Slots 7 and 9 are in range but
    // empty, while 33 and 40 are out of range, so both kinds of bad index are covered.
    const Case cases[] = {
        {"create of one byte", {4}},
        {"create with an unterminated name", {4, 'a', 'b'}},
        {"create one byte too long", createPacket("x", "y", 0, 0xFFFFFFFF) + std::vector<uint8_t>{0}},
        {"create one byte too short", std::vector<uint8_t>(11, 0)},
        {"create with a 256-byte name", createPacket(std::string(256, 'n'), "", 0, 0xFFFFFFFF)},
        {"create naming a server index", createPacket("x", "y", 0, 5)},
        {"accepted sent to the host", {3}},
        {"creation answer sent to the host", std::vector<uint8_t>{5, 1} + le32(2)},
        {"undefined type 1", {1}},
        {"undefined type 9", {9, 0, 0}},
        {"second connect request", {2}},
        {"connect request with a tail", {2, 0}},
        {"data shorter than its header", {0, 2, 0, 0}},
        {"data longer than its payload says", dataPacket(2, 0xFFFFFFFF, {1, 2, 3}) + std::vector<uint8_t>{4}},
        {"data shorter than its payload says", std::vector<uint8_t>{0} + le32(2) + le32(0xFFFFFFFF) + le32(9) + le32(1)},
        {"data claiming a payload over 8192", std::vector<uint8_t>{0} + le32(2) + le32(0xFFFFFFFF) + le32(100000)},
        {"data impersonating the other client", dataPacket(1, 0xFFFFFFFF, {'x'})},
        {"data impersonating the host's player", dataPacket(0, 1, {'x'})},
        {"data from a sender index out of range", dataPacket(40, 0xFFFFFFFF, {'x'})},
        {"data to a recipient index out of range", dataPacket(2, 40, {'x'})},
        {"data to a recipient nobody is", dataPacket(2, 7, {'x'})},
        {"removing the other client's player", std::vector<uint8_t>{6} + le32(1)},
        {"removing the host's player", std::vector<uint8_t>{6} + le32(0)},
        {"removing an index out of range", std::vector<uint8_t>{6} + le32(33)},
        {"removing an index nobody has", std::vector<uint8_t>{6} + le32(9)},
        {"destroy of two bytes", {6, 2}},
    };
    // Apart enough that the log's few lines a second per address hold each.
    for (const Case& c : cases) {
        // Clearing here ties the log check to this packet: a line left from the packet before
        // would satisfy it just as well.
        logLines().clear();
        raw->send(c.packet);
        // At steps of 400 ms at most three packets fall into one second, at 0, 400 and 800, and
        // the fourth comes at 1200. The flood test at the end shows that three refusals a second
        // from one source are still logged.
        runFor(400);
        // These are EXPECTs, so one bad packet that gets through doesn't hide the results of the
        // rows after it.
        EXPECT_TRUE(logged(who)) << c.what;
        EXPECT_EQ(countPlayers(h), 3) << c.what;
        EXPECT_EQ(countPlayers(a), 3) << c.what;
        EXPECT_EQ(h->QueuedMessages(), 0u) << c.what;
        EXPECT_EQ(a->QueuedMessages(), 0u) << c.what;
        // The descriptor holds its own player count, which could drift from the slots counted
        // above, so it is checked as well.
        EXPECT_EQ(h->StoredDescriptor().dwCurrentPlayers, 3u) << c.what;
    }
    // The connection still works: a good message reaches everybody.
    raw->send(dataPacket(2, 0xFFFFFFFF, {'o', 'k'}));
    // A gets its copy through the host, so once it is here the host has dealt with the packet and
    // its own queue can be read without another wait.
    ASSERT_TRUE(run([&] { return a->QueuedMessages() == 1; }));
    EXPECT_EQ(h->QueuedMessages(), 1u);

    // A packet over the limit never reaches the handler; nothing changes.
    raw->send(std::vector<uint8_t>(9000, 0));
    // No log line is expected here, unlike in the loop. The client test further down feeds a
    // packet of this size straight into the handler and does expect one.
    runFor(200);
    EXPECT_EQ(countPlayers(h), 3);
    EXPECT_EQ(countPlayers(a), 3);
}

// The three packets are of the kinds an accepted peer may send, so what has to stop them is the
// state of the connection: the peer has not yet sent its connect request {2}.
TEST_F(HostilePeer, NothingButAConnectRequestCountsBeforeIt) {
    IDirectPlayImp4* h = host();
    DPID hp = 0;
    ASSERT_EQ(player(h, &hp, "H"), DP_OK);
    drain(h);
    RawEnetPeer* raw = makeRawPeer();
    raw->startConnect(gServerPort);
    // Both ends are awaited, because in ENet's handshake the connecting side learns of the
    // connection before the accepting side does.
    ASSERT_TRUE(run([&] { return raw->connected && h->PendingPeerCount() == 1; }));
    const std::string who = "127.0.0.1:" + std::to_string(raw->port());
    // The last packet would remove slot 0, the host's own player, so the player count of 1 below
    // would drop to 0 if it were obeyed.
    for (const auto& packet : {createPacket("R", "R", 0, 0xFFFFFFFF), dataPacket(0, 0, {'x'}),
                               std::vector<uint8_t>{6} + le32(0)}) {
        logLines().clear();
        raw->send(packet);
        // Three waits of 120 ms make 360 ms, far below the limit for introducing oneself, so the
        // peer is still connected while its packets are judged.
        runFor(120);
        EXPECT_TRUE(logged(who));
        EXPECT_EQ(countPlayers(h), 1);
        EXPECT_EQ(h->QueuedMessages(), 0u);
        // A peer that has not been accepted is told nothing, neither an acceptance nor the players
        // already in the session.
        EXPECT_TRUE(raw->received.empty());
    }
    // Silent for 10 s of the transport's clock: disconnected.
    runFor(kWaitLimitMs);
    EXPECT_EQ(h->PendingPeerCount(), 0u);
    EXPECT_TRUE(logged("no connect request"));
    // The host forgets the peer on its own, but the peer learns of it only when the disconnect
    // reaches it, hence a wait here and none above.
    ASSERT_TRUE(run([&] { return raw->disconnected; }, 200000));
}

TEST_F(HostilePeer, TwoHundredSilentConnectionsFromOneAddressLeaveARealJoinerAbleToJoin) {
    IDirectPlayImp4* h = host();
    DPID hp = 0;
    ASSERT_EQ(player(h, &hp, "H"), DP_OK);
    drain(h);
    logLines().clear();
    std::vector<RawEnetPeer*> flood;
    for (int i = 0; i < 200; ++i) {
        flood.push_back(makeRawPeer(2));
        flood.back()->startConnect(gServerPort);
    }
    runFor(300);
    // The address holds at most two places that have not introduced themselves.
    EXPECT_LE(h->PendingPeerCount(), kPendingPerAddress);
    EXPECT_TRUE(logged("connection from 127.0.0.2:"));
    // Two hundred attempts may leave ten lines at most, so a flood of connections can't flood the
    // log too.
    EXPECT_LE(logLines().size(), 10u);
    // A real player from another address joins while the flood goes on.
    IDirectPlayImp4* a = make();
    ASSERT_EQ(join(a), DP_OK);
    DPID ap = 0;
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);
    EXPECT_TRUE(run([&] { return countPlayers(h) == 2 && countPlayers(a) == 2; }));
    // The silent ones are dropped well before the joiner's own wait would
    // end (others of the flood may take their places, two at most).
    runFor(kIntroduceLimitMs);
    EXPECT_TRUE(logged("sent no connect request within 3000 ms"));
    EXPECT_LE(h->PendingPeerCount(), kPendingPerAddress);
    // Dropping the silent connections must not take the joined player along: the host's player and
    // A's are both still there.
    EXPECT_EQ(countPlayers(h), 2);
}

// One accepted peer asks for every place of the session: it gets one
// player, each further create is answered no, and a real joiner still joins.
TEST_F(HostilePeer, OnePeerGetsOnePlayerAndTheOtherPlacesStayForRealJoiners) {
    // The raw peer sends its 40 creates without waiting for answers, so the host has to hold to
    // one player per connection while requests are still arriving.
    IDirectPlayImp4* h = host();
    DPID hp = 0;
    ASSERT_EQ(player(h, &hp, "H"), DP_OK);
    drain(h);
    RawEnetPeer* raw = makeRawPeer();
    raw->startConnect(gServerPort);
    ASSERT_TRUE(run([&] { return raw->connected; }));
    raw->send({2});
    ASSERT_TRUE(run([&] { return raw->received.size() >= 2; }));  // accepted, the host's player
    // Without this the acceptance and the host's create would stay in front, and received[0] would
    // not be the answer to the first create.
    raw->received.clear();
    logLines().clear();
    for (int i = 0; i < 40; ++i) raw->send(createPacket("R" + std::to_string(i), "Raw", 0, 0xFFFFFFFF));
    ASSERT_TRUE(run([&] { return raw->received.size() >= 40; }));
    // An answer is a 5, then 1 for yes or 0 for no, then the slot. The host's player holds slot 0,
    // so the yes names slot 1, and a refusal carries 0xFFFFFFFF in place of a slot.
    const std::vector<uint8_t> yes = std::vector<uint8_t>{5, 1} + le32(1);
    const std::vector<uint8_t> no = std::vector<uint8_t>{5, 0} + le32(0xFFFFFFFF);
    EXPECT_EQ(raw->received[0], yes);
    // The answers are matched to the creates by position. The check also shows that no other kind
    // of packet is mixed in, such as a create that tells the peer of its own player.
    for (size_t i = 1; i < raw->received.size(); ++i) EXPECT_EQ(raw->received[i], no) << "create " << i;
    EXPECT_EQ(countPlayers(h), 2);
    EXPECT_TRUE(logged("one player per connection"));
    EXPECT_LE(logLines().size(), 10u);
    // Refusing a create doesn't end the connection, so the peer keeps the player it got and the
    // joiner below makes a third.
    EXPECT_FALSE(raw->disconnected);
    IDirectPlayImp4* a = make();
    ASSERT_EQ(join(a), DP_OK);
    DPID ap = 0;
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);
    EXPECT_TRUE(run([&] { return countPlayers(h) == 3 && countPlayers(a) == 3; }));
}

// Covers the two waits a joiner goes through, first for the acceptance in Open and then for the
// answer to a new player. Both must end with an error once the limit has passed on the fake clock.
TEST_F(HostilePeer, AJoinerGivesUpOnAHostThatNeverAcceptsOrAnswers) {
    RawEnetPeer* silent = makeRawPeer();  // accepts the connection, then says nothing
    IDirectPlayImp4* a = make();
    DPSESSIONDESC2 desc{};
    // Open finds the host in the instance GUID: Data1 holds the IPv4 address in network byte order
    // and Data2 the port as a plain number.
    desc.guidInstance.Data1 = htonl(INADDR_LOOPBACK);
    desc.guidInstance.Data2 = silent->port();
    uint32_t start = fakeNow();
    EXPECT_EQ(a->Open(&desc, DPOPEN_JOIN), DPERR_GENERIC_FAILURE);
    // The difference is unsigned, so it stays right even if the clock wraps. It is a lower bound:
    // giving up too early would fail here.
    EXPECT_GE(fakeNow() - start, kWaitLimitMs);
    EXPECT_EQ(a->OurHost(), nullptr);
    ASSERT_FALSE(silent->received.empty());
    // The request did arrive, so the failure comes from the missing acceptance and not from a
    // connection that was never made.
    EXPECT_EQ(silent->received[0], std::vector<uint8_t>{2});

    RawEnetPeer* mute = makeRawPeer();  // accepts the join, never answers a new player
    // The mute host answers the connect request {2} with {3} and ignores everything else, which
    // leaves the later create without an answer.
    mute->onPacket = [](RawEnetPeer& self, const std::vector<uint8_t>& packet) {
        if (packet == std::vector<uint8_t>{2}) self.send({3});
    };
    IDirectPlayImp4* b = make();
    desc.guidInstance.Data2 = mute->port();
    ASSERT_EQ(b->Open(&desc, DPOPEN_JOIN), DP_OK);
    DPID id = 0;
    start = fakeNow();
    EXPECT_EQ(player(b, &id), DPERR_GENERIC_FAILURE);
    EXPECT_GE(fakeNow() - start, kWaitLimitMs);
    EXPECT_EQ(countPlayers(b), 0);
    // A player that could not be made doesn't undo the join: the connection to the host stays.
    EXPECT_NE(b->ServerPeer(), nullptr);
}

// The client side, fed through its packet handler by a fake server peer.
namespace {
// The transport's clock of the handler tests.
uint32_t gHandlerNow = 50000;
// The clock is handed over as a plain function without any state, so the time lives in a global.
// It stands still unless a test moves it, and it isn't reset between tests.
uint32_t handlerNow() { return gHandlerNow; }
}  // namespace

// Drives a client without sockets. The two zeroed peers serve as identities for the handler to
// compare, packets go in through feed, and whatever the client would send ends up in the recording
// wire.
class ClientHandler : public ::testing::Test {
 protected:
    void SetUp() override {
        SetNetClock(&handlerNow);
        setLogSink([](const char* line) { logLines().push_back(line); });
        logLines().clear();
        client.SetWire(&wire);
        client.BecomeClientForTest(&server);
        // The ports are what tells the two peers apart in the log: 4242 is the server and 4343 the
        // stranger.
        server.address.port = 4242;
        stranger.address.port = 4343;
    }
    void TearDown() override {
        // The fake server has no ENet host behind it, so the client has to let go of it before its
        // own destructor runs. The log sink and the clock are global and are put back for the
        // tests that follow.
        client.BecomeClientForTest(nullptr);
        setLogSink(nullptr);
        SetNetClock(nullptr);
    }
    void feed(ENetPeer* peer, const std::vector<uint8_t>& packet) {
        client.HandlePacket(peer, 0, packet.data(), packet.size());
    }
    ENetPeer server{};
    ENetPeer stranger{};
    RecordingWire wire;
    // Declared last and so destroyed first, while the wire and the peers it was given still exist.
    IDirectPlayImp4 client;
};

// The same kind of create is refused before the acceptance {3} and taken after it, which shows
// that the state decides. The refusals that follow then run against a client that knows one
// player, in slot 0.
TEST_F(ClientHandler, RefusesWhatAHostWouldNotSend) {
    feed(&server, createPacket("H", "H", 0, 0));
    EXPECT_TRUE(logged(":4242"));  // before the host accepted us
    EXPECT_EQ(client.PlayerAt(0), nullptr);
    feed(&server, {3});
    ASSERT_TRUE(client.Accepted());
    feed(&server, createPacket("H", "Host", 0, 0));
    ASSERT_NE(client.PlayerAt(0), nullptr);
    EXPECT_EQ(client.AnswerCurrentPlayers(), 1u);

    const struct {
        const char* what;
        ENetPeer* peer;
        std::vector<uint8_t> packet;
    } cases[] = {
        {"a stranger's create", &stranger, createPacket("S", "S", 0, 1)},
        {"a stranger's data", &stranger, dataPacket(0, 0xFFFFFFFF, {'x'})},
        {"second accepted", &server, {3}},
        {"connect request sent to a client", &server, {2}},
        {"create for an occupied index", &server, createPacket("X", "X", 0, 0)},
        {"create with index out of range", &server, createPacket("X", "X", 0, 32)},
        {"create awaiting an index", &server, createPacket("X", "X", 0, 0xFFFFFFFF)},
        {"answer nobody awaits", &server, std::vector<uint8_t>{5, 1} + le32(3)},
        {"answer neither yes nor no", &server, std::vector<uint8_t>{5, 2} + le32(3)},
        {"answer of five bytes", &server, {5, 1, 0, 0, 0}},
        {"data for a player that is not ours", &server, dataPacket(0, 0, {'x'})},
        {"data from nobody", &server, dataPacket(7, 0xFFFFFFFF, {'x'})},
        {"destroy index out of range", &server, std::vector<uint8_t>{6} + le32(0xFFFFFFFF)},
        {"a packet over the limit", &server, std::vector<uint8_t>(9000, 0)},
        {"unknown type", &server, {7}},
    };
    for (const auto& c : cases) {
        logLines().clear();
        // The clock moves by hand here. If it stood still, all rows would fall into one second and
        // the log limit would swallow the later ones.
        gHandlerNow += 400;
        feed(c.peer, c.packet);
        EXPECT_TRUE(logged(c.peer == &server ? ":4242" : ":4343")) << c.what;
        EXPECT_EQ(client.AnswerCurrentPlayers(), 1u) << c.what;
        // The stranger's create names slot 1, so a client that took it would show a player here.
        EXPECT_EQ(client.PlayerAt(1), nullptr) << c.what;
        EXPECT_EQ(client.QueuedMessages(), 0u) << c.what;
        // The client drops a bad packet without a word to the sender; any reply would have been
        // recorded.
        EXPECT_TRUE(wire.sent.empty()) << c.what;
    }
    // A destroy from the host still removes its player.
    feed(&server, std::vector<uint8_t>{6} + le32(0));
    EXPECT_EQ(client.PlayerAt(0), nullptr);
}

TEST_F(ClientHandler, AFloodOfBadPacketsLogsAFewLinesASecondAndCountsTheRest) {
    feed(&server, {3});
    ASSERT_TRUE(client.Accepted());
    logLines().clear();
    // The clock doesn't move in this loop, so all 200 packets belong to the same second.
    for (int i = 0; i < 200; ++i) feed(&server, {7});
    EXPECT_EQ(logLines().size(), size_t(kRefusalLogsPerSourcePerSecond));
    // The next second tells how many were left out.
    gHandlerNow += 1000;
    feed(&server, {7});
    // Of the 200 packets 3 were logged, and 200 - 3 = 197 were only counted.
    EXPECT_TRUE(logged("197 more refused packets from")) << logLines().size();
    // The two extra lines allowed are the one with the count and the one for the new refusal.
    EXPECT_LE(logLines().size(), size_t(kRefusalLogsPerSourcePerSecond) + 2);
}
