// Players and messages across objects on loopback: the host relays between
// its clients; departures and a lost host arrive as system messages.
#include <cstring>

#include "Harness.h"

using namespace dplaytest;
using namespace Hollin;
using namespace Windows;

namespace {

// The terminating zero is left out, so payload sizes equal the visible characters: "hello" is 5
// bytes.
std::vector<uint8_t> bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

// The cast is there because Send takes a pointer to data that isn't const.
HRESULT send(IDirectPlayImp4* object, DPID from, DPID to, const std::vector<uint8_t>& payload) {
    return object->Send(from, to, DPSEND_GUARANTEED | 8, const_cast<uint8_t*>(payload.data()), DWORD(payload.size()));
}

}  // namespace

using Session = Loopback;

// The clients join strictly one after another, each making its player before the next one joins.
// That fixes the slots: Host 0, A 1, B 2 and C 3 on every object.
TEST_F(Session, PlayersAppearEverywhereInSlotOrder) {
    IDirectPlayImp4* h = host();
    DPID hostPlayer = 0;
    ASSERT_EQ(player(h, &hostPlayer, "Host"), DP_OK);
    auto own = drain(h);
    ASSERT_EQ(own.size(), 1u);  // the host's player gets its own create
    EXPECT_EQ(own[0].type(), DPSYS_CREATEPLAYERORGROUP);
    // A system message is read by laying its record type over the raw bytes, so the type is
    // checked first.
    auto* record = reinterpret_cast<const DPMSG_CREATEPLAYERORGROUP*>(own[0].bytes.data());
    EXPECT_EQ(record->dpId, hostPlayer);
    EXPECT_EQ(record->dwCurrentPlayers, 1u);
    EXPECT_EQ(own[0].name, "Host");

    IDirectPlayImp4* clients[3];
    DPID ids[3];
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        clients[i] = make();
        ASSERT_EQ(join(clients[i]), DP_OK);
        EXPECT_TRUE(clients[i]->Accepted());
        ASSERT_EQ(player(clients[i], &ids[i], names[i]), DP_OK);
    }
    // Each client hears of a later player at its own service, and a busy
    // machine may hand the datagrams over late: wait for all of them.
    ASSERT_TRUE(run([&] { return allKnow({h, clients[0], clients[1], clients[2]}, 4); }));
    for (IDirectPlayImp4* object : {h, clients[0], clients[1], clients[2]}) {
        ASSERT_EQ(countPlayers(object), 4);
        const char* expected[4] = {"Host", "A", "B", "C"};
        for (int slot = 0; slot < 4; ++slot) {
            ASSERT_NE(object->PlayerAt(slot), nullptr);
            EXPECT_STREQ(object->PlayerAt(slot)->name.lpszShortNameA, expected[slot]);
            // The local slot and the index used on the wire have to agree, since peers name
            // players to each other by that index.
            EXPECT_EQ(object->PlayerAt(slot)->ServerIndex, uint32_t(slot));
        }
        EXPECT_EQ(object->AnswerCurrentPlayers(), 4u);
    }
    EXPECT_EQ(h->StoredDescriptor().dwCurrentPlayers, 4u);
    // Client C learned of the three earlier players and then of itself.
    auto arrivals = drain(clients[2]);
    ASSERT_EQ(arrivals.size(), 1u);  // only its own: the earlier ones arrived before it had a player
    EXPECT_EQ(arrivals[0].type(), DPSYS_CREATEPLAYERORGROUP);
}

// Players 0 to 3 are made and slot 1 is freed. The next player still goes to slot 4, and slot 1
// stays empty, so a late packet for the old player doesn't hit the new one.
TEST_F(Session, FreedSlotsAreReusedLast) {
    IDirectPlayImp4* h = host();
    DPID ids[4];
    for (DPID& id : ids) ASSERT_EQ(player(h, &id), DP_OK);
    ASSERT_EQ(h->DestroyPlayer(ids[1]), DP_OK);
    DPID next = 0;
    ASSERT_EQ(player(h, &next), DP_OK);
    int slot = h->GetPlayerFromDPID(next);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(h->PlayerAt(1), nullptr);
    EXPECT_GT(next, ids[3]);  // ids are never reused
    drain(h);
    // An unknown id changes nothing and queues no destroy message, which is why the queue was
    // emptied just before.
    EXPECT_EQ(h->DestroyPlayer(9999), DPERR_GENERIC_FAILURE);
    EXPECT_EQ(h->QueuedMessages(), 0u);
}

TEST_F(Session, ClosedAndFullSessionsRefuse) {
    IDirectPlayImp4* h = host(32, DPSESSION_KEEPALIVE | DPSESSION_JOINDISABLED);
    IDirectPlayImp4* c = make();
    EXPECT_EQ(join(c), DPERR_GENERIC_FAILURE);
    EXPECT_EQ(c->OurHost(), nullptr);
    // The refused connection must not go on holding a pending place on the host, though it may
    // take a moment to clear.
    EXPECT_TRUE(run([&] { return h->PendingPeerCount() == 0; }, 500));
}

// The limit of one player counts for the host's own players as well as for those of clients.
// Joining and making a player are separate steps: the join works, and just the second step is
// refused.
TEST_F(Session, AFullSessionSaysNoAndKeepsTheConnection) {
    IDirectPlayImp4* h = host(1);
    DPID hostPlayer = 0;
    ASSERT_EQ(player(h, &hostPlayer), DP_OK);
    DPID extra = 0;
    EXPECT_EQ(player(h, &extra), DPERR_GENERIC_FAILURE);
    IDirectPlayImp4* c = make();
    ASSERT_EQ(join(c), DP_OK);
    DPID id = 0;
    EXPECT_EQ(player(c, &id), DPERR_GENERIC_FAILURE);
    EXPECT_NE(c->ServerPeer(), nullptr);
    EXPECT_EQ(countPlayers(h), 1);
    EXPECT_EQ(countPlayers(c), 1);  // the host's player only
    EXPECT_EQ(c->AnswerCurrentPlayers(), 1u);
}

// Sends along each route in turn: client to all, client to client, host to all. The joining order
// gives A slot 1, B slot 2 and C slot 3, and the checks rely on it.
TEST_F(Session, MessagesTravelOneToOneAndToEverybodyOnce) {
    IDirectPlayImp4* h = host();
    DPID hp = 0, ap = 0, bp = 0, cp = 0;
    ASSERT_EQ(player(h, &hp, "H"), DP_OK);
    IDirectPlayImp4* a = make();
    IDirectPlayImp4* b = make();
    IDirectPlayImp4* c = make();
    ASSERT_EQ(join(a), DP_OK);
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);
    ASSERT_EQ(join(b), DP_OK);
    ASSERT_EQ(player(b, &bp, "B"), DP_OK);
    ASSERT_EQ(join(c), DP_OK);
    ASSERT_EQ(player(c, &cp, "C"), DP_OK);
    ASSERT_TRUE(run([&] { return allKnow({h, a, b, c}, 4); }));
    for (auto* o : {h, a, b, c}) drain(o);

    // A client's broadcast: once on every other machine, never back home.
    ASSERT_EQ(send(a, ap, DPID_ALLPLAYERS, bytes("hello")), DP_OK);
    ASSERT_TRUE(run([&] { return allHoldMessages({h, b, c}); }));
    // Waiting until a first message is there would not reveal a second copy. The extra 300 ms give
    // a duplicate time to arrive before the messages are counted.
    runFor(300);
    for (auto* o : {h, b, c}) {
        auto got = drain(o);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].bytes, bytes("hello"));
        // Ids are looked up on the receiving object, because each object has its own id for a
        // player and only the slot is common to all.
        EXPECT_EQ(got[0].from, o->PlayerAt(1)->id);  // A's slot is 1 everywhere
    }
    EXPECT_TRUE(drain(a).empty());

    // One to one, client to client through the host.
    DPID cOnA = a->PlayerAt(3)->id;
    ASSERT_EQ(send(a, ap, cOnA, bytes("psst")), DP_OK);
    ASSERT_TRUE(run([&] { return allHoldMessages({c}); }));
    runFor(300);
    EXPECT_TRUE(drain(b).empty());
    EXPECT_TRUE(drain(h).empty());
    auto got = drain(c);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bytes, bytes("psst"));
    EXPECT_EQ(got[0].to, cp);

    // Host to everybody and to one client; a maximal payload goes through.
    std::vector<uint8_t> big(kMaxPayload, 0x5A);
    ASSERT_EQ(send(h, hp, DPID_ALLPLAYERS, big), DP_OK);
    ASSERT_TRUE(run([&] { return allHoldMessages({a, b, c}); }));
    runFor(300);
    for (auto* o : {a, b, c}) {
        auto all = drain(o);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].bytes, big);
    }
    std::vector<uint8_t> tooBig(kMaxPayload + 1, 1);
    // One byte over the limit is refused at the sender, with an error and a log line.
    EXPECT_EQ(send(h, hp, DPID_ALLPLAYERS, tooBig), DPERR_GENERIC_FAILURE);
    EXPECT_TRUE(logged("refused"));
}

TEST_F(Session, ALocalMessageNeverTouchesTheNetwork) {
    IDirectPlayImp4* h = host();
    DPID one = 0, two = 0;
    ASSERT_EQ(player(h, &one), DP_OK);
    ASSERT_EQ(player(h, &two), DP_OK);
    drain(h);
    // The recording wire takes the place of the real one, so anything the host tried to send would
    // be seen here.
    RecordingWire wire;
    h->SetWire(&wire);
    ASSERT_EQ(send(h, one, two, bytes("x")), DP_OK);
    ASSERT_EQ(send(h, two, DPID_ALLPLAYERS, bytes("y")), DP_OK);
    EXPECT_TRUE(wire.sent.empty());
    auto got = drain(h);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].to, two);
    // A broadcast leaves out its sender: player two sent "y", so its one recipient is player one.
    EXPECT_EQ(got[1].to, one);
    // The host outlives this local wire, so it must not keep the pointer.
    h->SetWire(nullptr);
}

TEST_F(Session, ReceivePeeksAndAsksForABiggerBuffer) {
    IDirectPlayImp4* h = host();
    DPID one = 0, two = 0;
    ASSERT_EQ(player(h, &one), DP_OK);
    ASSERT_EQ(player(h, &two), DP_OK);
    drain(h);
    send(h, one, two, bytes("first"));
    send(h, one, two, bytes("second"));
    uint8_t buffer[64];
    DPID from = 0, to = 0;
    DWORD size = sizeof buffer;
    // A peek copies the message and leaves it in the queue, so the same "first" comes out again
    // below.
    ASSERT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL | DPRECEIVE_PEEK, buffer, &size), DP_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "first");
    size = 2;
    // With room for 2 bytes the call fails, writes the needed size, 5, into the variable and keeps
    // the message for another try.
    EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size), DPERR_BUFFERTOOSMALL);
    EXPECT_EQ(size, 5u);
    // The size goes in as the buffer's capacity and comes back as the message's length, so it has
    // to be set again before each call.
    size = sizeof buffer;
    ASSERT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size), DP_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "first");
    EXPECT_EQ(from, one);
    EXPECT_EQ(to, two);
    size = sizeof buffer;
    ASSERT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size), DP_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "second");
    size = sizeof buffer;
    EXPECT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size), DPERR_NOMESSAGES);
}

TEST_F(Session, APlayerEventIsSetWhenAMessageWaitsAndClearedByAZeroWait) {
    IDirectPlayImp4* h = host();
    DPID one = 0;
    ASSERT_EQ(player(h, &one), DP_OK);
    MPEventFlags flags = 0;
    // The message that set the event is the create of the player itself. It is never received
    // here, yet the second wait times out: the wait clears the event, whatever is still queued.
    ASSERT_EQ(MPWaitForEvent(events.back(), &flags, 0), noErr);
    EXPECT_EQ(flags, 31u);
    EXPECT_EQ(MPWaitForEvent(events.back(), &flags, 0), kMPTimeoutErr);
}

TEST_F(Session, ADepartingClientIsDestroyedEverywhere) {
    IDirectPlayImp4* h = host();
    DPID hp = 0, ap = 0, bp = 0;
    ASSERT_EQ(player(h, &hp), DP_OK);
    IDirectPlayImp4* a = make();
    IDirectPlayImp4* b = make();
    ASSERT_EQ(join(a), DP_OK);
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);
    ASSERT_EQ(join(b), DP_OK);
    ASSERT_EQ(player(b, &bp, "B"), DP_OK);
    ASSERT_TRUE(run([&] { return allKnow({h, a, b}, 3); }));
    for (auto* o : {h, a, b}) drain(o);
    // The id has to be taken now, because the slot is empty once A has left.
    DPID aOnB = b->PlayerAt(1)->id;
    // The object leaves the fixture's list before it is released, so the harness no longer touches
    // it in the waits that follow.
    objects.erase(std::find(objects.begin(), objects.end(), a));
    a->Release();  // Close: disconnects from the host
    // B hears of the departure through the host, so when B is down to two players the host already
    // is.
    ASSERT_TRUE(run([&] { return countPlayers(b) == 2; }));
    EXPECT_EQ(countPlayers(h), 2);
    auto got = drain(b);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(reinterpret_cast<const DPMSG_DESTROYPLAYERORGROUP*>(got[0].bytes.data())->dpId, aOnB);
    EXPECT_EQ(h->StoredDescriptor().dwCurrentPlayers, 2u);

    // A player leaving by DestroyPlayer: the same everywhere.
    ASSERT_EQ(b->DestroyPlayer(bp), DP_OK);
    // With A gone and B's player destroyed, the host's own player is the last one.
    ASSERT_TRUE(run([&] { return countPlayers(h) == 1; }));
}

TEST_F(Session, ALostHostTurnsIntoDestroysAndSessionLost) {
    IDirectPlayImp4* h = host();
    DPID hp = 0, ap = 0;
    ASSERT_EQ(player(h, &hp), DP_OK);
    IDirectPlayImp4* a = make();
    ASSERT_EQ(join(a), DP_OK);
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);
    ASSERT_TRUE(run([&] { return countPlayers(a) == 2; }));
    drain(a);
    // Notice the silent host quickly (ENet's own time-outs run on real time).
    enet_peer_timeout(a->ServerPeer(), 4, 100, 300);
    enet_peer_ping_interval(a->ServerPeer(), 50);
    objects.erase(std::find(objects.begin(), objects.end(), h));
    h->Release();
    ASSERT_TRUE(run([&] { return a->ServerPeer() == nullptr; }, 2000000));
    auto got = drain(a);
    // The order counts: first the destroy of the host's player, then the loss of the session. A's
    // own player stays, as the count of 1 shows.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type(), DPSYS_DESTROYPLAYERORGROUP);
    EXPECT_EQ(got[1].type(), DPSYS_SESSIONLOST);
    EXPECT_EQ(countPlayers(a), 1);
    EXPECT_EQ(send(a, ap, DPID_ALLPLAYERS, bytes("x")), DP_OK);  // only local players remain
}

TEST_F(Session, ARefusingRelayCheckKeepsABroadcastFromEveryPlayer) {
    IDirectPlayImp4* h = host();
    DPID hp = 0, ap = 0, bp = 0;
    ASSERT_EQ(player(h, &hp), DP_OK);
    IDirectPlayImp4* a = make();
    IDirectPlayImp4* b = make();
    ASSERT_EQ(join(a), DP_OK);
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);
    ASSERT_EQ(join(b), DP_OK);
    ASSERT_EQ(player(b, &bp, "B"), DP_OK);
    ASSERT_TRUE(run([&] { return allKnow({h, a, b}, 3); }));
    for (auto* o : {h, a, b}) drain(o);
    std::vector<uint32_t> asked;
    // The check returns false to refuse. It compares the length first, so memcmp never reads past
    // a shorter payload.
    h->SetRelayCheck([&](uint32_t sender, const uint8_t* payload, uint32_t size) {
        asked.push_back(sender);
        return !(size == 3 && std::memcmp(payload, "bad", 3) == 0);
    });
    send(a, ap, DPID_ALLPLAYERS, bytes("bad"));
    // This one goes to B alone, under A's own id for slot 2, to show that a directed message is
    // judged like a broadcast.
    send(a, ap, b->PlayerAt(2) ? a->PlayerAt(2)->id : 0, bytes("bad"));
    send(a, ap, DPID_ALLPLAYERS, bytes("good"));
    // The three travel in order: once "good" is in, the other two were judged.
    ASSERT_TRUE(run([&] { return asked.size() == 3 && allHoldMessages({h, b}); }));
    runFor(300);
    // A broadcast is judged once, by the relay check: the refused one reaches
    // no player, the host's own neither; the taken one comes marked as judged.
    DPID from = 0, to = 0;
    std::vector<uint8_t> buffer(64);
    DWORD size = DWORD(buffer.size());
    // The message is taken with Receive and not with drain, so that the question whether it was
    // judged refers to this very message.
    ASSERT_EQ(h->Receive(&from, &to, DPRECEIVE_ALL, buffer.data(), &size), DP_OK);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + size), bytes("good"));
    EXPECT_TRUE(h->ReceivedMessageWasJudged());
    EXPECT_TRUE(drain(h).empty());
    auto onB = drain(b);
    ASSERT_EQ(onB.size(), 1u);
    EXPECT_EQ(onB[0].bytes, bytes("good"));
    // Three entries for three messages: the check runs once per message and not once per
    // recipient, and it names the sender by slot, here 1 for A.
    EXPECT_EQ(asked, (std::vector<uint32_t>{1, 1, 1}));
}

// The host must do its ENet work at most about every 50 ms but look for discovery requests on each
// tick. The steps of 5, 25 and 21 ms put the two ticks at 30 and 51 ms after the last service.
TEST_F(Session, TwoTicks30MsApartServiceENetOnceAndDiscoveryTwice) {
    IDirectPlayImp4* h = host();
    DPID hp = 0, ap = 0;
    ASSERT_EQ(player(h, &hp), DP_OK);
    IDirectPlayImp4* a = make();
    ASSERT_EQ(join(a), DP_OK);
    ASSERT_EQ(player(a, &ap, "A"), DP_OK);
    ASSERT_TRUE(run([&] { return countPlayers(a) == 2; }));
    drain(h);
    // Now tick the host by hand only.
    objects.erase(std::find(objects.begin(), objects.end(), h));
    // More than a service interval goes by without a tick, so the next one is sure to service ENet
    // and starts the count from zero.
    runFor(60);
    h->Tick();  // services ENet now
    send(a, ap, hp, bytes("m"));
    advance(5);
    // Only the packet's arrival on the host's socket makes the next ticks
    // tell a service from none; the fake clock does not wait for it.
    ASSERT_TRUE(readable(h->OurHost()->socket));
    RawUdp asker(3);
    std::vector<uint8_t> req{'E', 'G', 'X', 'I', 'I', 0, 0, 1, 2, 3, 4};
    asker.sendTo(req, gEnumerationTargetPort);
    advance(25);
    // Both sockets now have something waiting, so what the next tick leaves alone is left by
    // choice and not for lack of a packet.
    ASSERT_TRUE(readable(h->EnumerationSocket()));
    h->Tick();  // 30 ms after the service: discovery only
    ASSERT_TRUE(readable(asker.fd));
    EXPECT_EQ(asker.receiveAll().size(), 1u);
    // A's message was already at the socket, so the empty queue shows that this tick did not
    // service ENet.
    EXPECT_EQ(h->QueuedMessages(), 0u);
    advance(21);
    h->Tick();  // 51 ms: ENet again
    EXPECT_EQ(h->QueuedMessages(), 1u);
    // The host goes back into the list, so the fixture deals with it like the other objects at the
    // end.
    objects.push_back(h);
}

// Tries both sides of the limit: 256 characters are refused and leave no player behind, 255 are
// accepted.
TEST_F(Session, ANameThatCannotGoOnTheWireIsRefused) {
    IDirectPlayImp4* h = host();
    std::string longName(256, 'n');
    DPID id = 0;
    EXPECT_EQ(player(h, &id, longName.c_str()), DPERR_GENERIC_FAILURE);
    EXPECT_EQ(countPlayers(h), 0);
    EXPECT_EQ(player(h, &id, std::string(255, 'n').c_str()), DP_OK);
}
