// The channel server on 127.0.0.1 with raw clients in this process (to see
// the exact calls) and lobby clients in child programs (to see their mirrors).
#include <gtest/gtest.h>

#include "LobbyTestSupport.h"
#include "multiplayer/ChannelServer.h"

using namespace Lobby;
using namespace lobbytest;

namespace {

class LobbyServer : public ::testing::Test {
protected:
    void SetUp() override {
        CQNIdentity::TotalInit(QNCID::QNNOID);
        CRPC::TotalInit();
        ASSERT_TRUE(channel.start("127.0.0.1", 0));
        directory = std::make_unique<DirectoryServer>(
            std::vector<DirectoryEntry>{{"GXII", "Main", "127.0.0.1", channel.port()}});
        ASSERT_TRUE(directory->start("127.0.0.1", 0));
    }
    void TearDown() override {
        directory->stop();
        channel.stop();
        CRPC::TotalCleanup();
        CQNIdentity::TotalCleanup();
        setLobbyTimeoutMilliseconds(10000);
    }

    // A raw client that has its session id (and, given a name, has logged in).
    std::unique_ptr<WireClient> wire(const std::string& name = "") {
        auto client = std::make_unique<WireClient>(channel.port());
        Call call;
        EXPECT_TRUE(client->until(RPC_SET_WRAPPER_ID, call));
        if (!name.empty()) {
            client->call(RPC_LOGIN, name.c_str());
            EXPECT_TRUE(client->until(RPC_LOGIN_RETURN, call));
            EXPECT_EQ(call.number("n", 0), 0u) << name;
        }
        return client;
    }
    std::unique_ptr<ChildClient> child(const std::string& name) {
        auto client = std::make_unique<ChildClient>();
        EXPECT_TRUE(client->enter(directory->port(), name)) << name;
        return client;
    }
    // Every mirror reaches the server's state.
    void expectMirrorsEqualTheServer(std::initializer_list<ChildClient*> clients) {
        for (ChildClient* client : clients) {
            std::string seen, server;
            EXPECT_TRUE(eventually([&] {
                server = channel.describe();
                for (char& c : server)
                    if (c == '\n') c = '|';
                seen = client->command("mirror");
                return seen == "mirror " + server;
            })) << seen << "\nserver: " << server;
        }
    }

    ChannelServer channel;
    std::unique_ptr<DirectoryServer> directory;
};

using Types = std::vector<uint32_t>;

}  // namespace

TEST_F(LobbyServer, OpeningSendsTheIdThenUsersThenGames) {
    auto empty = std::make_unique<WireClient>(channel.port());
    EXPECT_EQ(typesOf(empty->take(1)), (Types{14}));
    EXPECT_TRUE(empty->drain().empty()) << "an empty channel sends the id alone";

    auto alice = wire("alice");
    auto bob = wire("bob");
    alice->call(RPC_HOST, "g", "1.0 (1)", UInteger4(4), "x");
    Call call;
    ASSERT_TRUE(alice->until(RPC_HOST_RETURN, call));
    bob->call(RPC_JOIN, UInteger4(1000));
    ASSERT_TRUE(bob->until(RPC_JOIN_RETURN, call));
    EXPECT_EQ(call.number("n", 0), 0u);

    WireClient late(channel.port());
    const auto calls = late.take(6);
    EXPECT_EQ(typesOf(calls), (Types{14, 20, 20, 15, 17, 17}));
    EXPECT_TRUE(late.drain().empty());
    EXPECT_EQ(calls[3].text("nntttnt", 2), "127.0.0.1");
    EXPECT_EQ(calls[3].text("nntttnt", 3), "g");
    for (const Call& c : calls) EXPECT_EQ(c.from, (QNCID{kClientLobbyKind, kClientLobbyNumber}));
    EXPECT_EQ(calls[0].to, (QNCID{kClientLobbyKind, kClientLobbyNumber}));
}

TEST_F(LobbyServer, LoginSequenceAndATakenName) {
    auto watcher = wire();
    auto alice = std::make_unique<WireClient>(channel.port());
    Call call;
    ASSERT_TRUE(alice->until(RPC_SET_WRAPPER_ID, call));
    alice->call(RPC_LOGIN, "alice");
    const auto calls = alice->take(3);
    EXPECT_EQ(typesOf(calls), (Types{20, 20, 13}));
    EXPECT_EQ(calls.back().number("n", 0), 0u);
    EXPECT_EQ(typesOf(watcher->take(1)), (Types{20}));

    auto impostor = std::make_unique<WireClient>(channel.port());
    ASSERT_TRUE(impostor->until(RPC_SET_WRAPPER_ID, call));
    impostor->take(1);
    impostor->call(RPC_LOGIN, "alice");
    const auto refused = impostor->take(1);
    EXPECT_TRUE(impostor->drain().empty());
    ASSERT_EQ(typesOf(refused), (Types{13}));
    EXPECT_EQ(refused[0].number("n", 0), 12u);
    EXPECT_TRUE(watcher->drain().empty());

    impostor->call(RPC_HOST, "g", "v", UInteger4(0), "");
    impostor->call(RPC_LEAVE);
    const auto answers = impostor->take(2);
    ASSERT_EQ(typesOf(answers), (Types{1, 5}));
    EXPECT_EQ(answers[0].number("n", 0), 14u) << "nothing before a login";
    EXPECT_EQ(answers[1].number("n", 0), 14u);
}

TEST_F(LobbyServer, HostJoinLaunchWithLobbyClients) {
    auto alice = child("alice");
    auto bob = child("bob");
    ASSERT_EQ(alice->command("host g 1.0 4 x"), "ok");
    EXPECT_EQ(alice->command("await 1 0 5000").rfind("await 1", 0), 0u);
    ASSERT_TRUE(eventually([&] { return channel.describe().find("game 1000") != std::string::npos; }));
    bob->command("join 1000");
    EXPECT_EQ(bob->command("await 3 0 5000").rfind("await 1", 0), 0u);
    expectMirrorsEqualTheServer({alice.get(), bob.get()});

    alice->command("launch");
    EXPECT_EQ(bob->command("await 21 10 5000").rfind("await 1", 0), 0u);
    EXPECT_EQ(bob->command("launchaddress"), "launchaddress 127.0.0.1");
    EXPECT_EQ(alice->command("await 11 0 5000").rfind("await 1", 0), 0u);
    expectMirrorsEqualTheServer({alice.get(), bob.get()});
    EXPECT_EQ(channel.describe().find("game 1000 g"), std::string::npos) << "a launched game leaves the lobby";

    bob->command("launch");
    EXPECT_EQ(bob->command("await 11 3 5000").rfind("await 1", 0), 0u);
}

TEST_F(LobbyServer, LaunchByAMemberIsRefused) {
    auto alice = wire("alice");
    auto bob = wire("bob");
    alice->call(RPC_HOST, "g", "v", UInteger4(0), "");
    Call call;
    ASSERT_TRUE(alice->until(RPC_HOST_RETURN, call));
    bob->call(RPC_JOIN, UInteger4(1000));
    ASSERT_TRUE(bob->until(RPC_JOIN_RETURN, call));
    alice->take(1);
    bob->call(RPC_LAUNCH);
    const auto calls = bob->take(1);
    ASSERT_EQ(typesOf(calls), (Types{11}));
    EXPECT_EQ(calls[0].number("n", 0), 9u);
    EXPECT_TRUE(alice->drain().empty());
}

TEST_F(LobbyServer, TheHostLeavingClosesTheGame) {
    auto watcher = wire();
    auto alice = wire("alice");
    auto bob = wire("bob");
    alice->call(RPC_HOST, "g", "v", UInteger4(0), "");
    Call call;
    ASSERT_TRUE(alice->until(RPC_HOST_RETURN, call));
    bob->call(RPC_JOIN, UInteger4(1000));
    ASSERT_TRUE(bob->until(RPC_JOIN_RETURN, call));
    alice->take(1);
    EXPECT_EQ(typesOf(watcher->take(4)), (Types{20, 20, 15, 17}));
    alice->call(RPC_LEAVE);
    const auto hostSees = alice->take(3);
    ASSERT_EQ(typesOf(hostSees), (Types{21, 16, 5}));
    EXPECT_EQ(hostSees[0].number("nn", 0), kGameClosed);
    EXPECT_EQ(hostSees.back().number("n", 0), 5u);
    EXPECT_EQ(typesOf(bob->take(2)), (Types{21, 16}));
    EXPECT_EQ(typesOf(watcher->take(1)), (Types{16}));
    EXPECT_TRUE(watcher->drain().empty()) << "kind 11 goes to the members only";
}

TEST_F(LobbyServer, AMemberLeaving) {
    auto alice = child("alice");
    auto bob = child("bob");
    alice->command("host g 1.0 0 x");
    ASSERT_TRUE(eventually([&] { return channel.describe().find("game 1000") != std::string::npos; }));
    bob->command("join 1000");
    EXPECT_EQ(bob->command("await 3 0 5000").rfind("await 1", 0), 0u);
    bob->command("leave");
    EXPECT_EQ(bob->command("await 5 0 5000").rfind("await 1", 0), 0u);
    expectMirrorsEqualTheServer({alice.get(), bob.get()});
    EXPECT_NE(channel.describe().find("members 1000\n"), std::string::npos);
}

TEST_F(LobbyServer, DisconnectsLeaveThenLogOut) {
    auto watcher = wire();
    auto alice = wire("alice");
    auto bob = wire("bob");
    alice->call(RPC_HOST, "g", "v", UInteger4(0), "");
    Call call;
    ASSERT_TRUE(alice->until(RPC_HOST_RETURN, call));
    bob->call(RPC_JOIN, UInteger4(1000));
    ASSERT_TRUE(bob->until(RPC_JOIN_RETURN, call));
    EXPECT_EQ(typesOf(watcher->take(4)), (Types{20, 20, 15, 17}));

    bob.reset();  // a member's connection ends
    EXPECT_EQ(typesOf(watcher->take(2)), (Types{18, 19}));
    alice.reset();  // a host's connection ends
    EXPECT_EQ(typesOf(watcher->take(2)), (Types{16, 19}));
    ASSERT_TRUE(eventually([&] { return channel.connectionCount() == 1; }));
    EXPECT_EQ(channel.describe(), "");
}

TEST_F(LobbyServer, DisconnectedLobbyClientsLeaveEveryMirrorClean) {
    auto alice = child("alice");
    auto bob = child("bob");
    auto carol = child("carol");
    alice->command("host g 1.0 0 x");
    ASSERT_TRUE(eventually([&] { return channel.describe().find("game 1000") != std::string::npos; }));
    bob->command("join 1000");
    carol->command("join 1000");
    EXPECT_EQ(carol->command("await 3 0 5000").rfind("await 1", 0), 0u);
    bob->kill();
    ASSERT_TRUE(eventually([&] { return channel.describe().find("bob") == std::string::npos; }));
    expectMirrorsEqualTheServer({alice.get(), carol.get()});
    alice->kill();
    ASSERT_TRUE(eventually([&] { return channel.describe().find("alice") == std::string::npos; }));
    expectMirrorsEqualTheServer({carol.get()});
    EXPECT_EQ(channel.describe(), "user 1002 carol @127.0.0.1 game 0\n");
}

TEST_F(LobbyServer, ChatComesBackToEveryClient) {
    auto alice = child("alice");
    auto bob = child("bob");
    auto anonymous = wire();
    EXPECT_EQ(alice->command("chat hello there"), "chat <alice>: hello there");
    for (ChildClient* client : {alice.get(), bob.get()}) {
        std::string box;
        EXPECT_TRUE(eventually([&] {
            box = client->command("chatbox");
            return box == "chatbox 1 <alice>: hello there";
        })) << box;
    }
    Call call;
    ASSERT_TRUE(anonymous->until(RPC_CHAT_TO_CLIENT, call));
    EXPECT_EQ(call.text("t", 0), "<alice>: hello there");
    anonymous->call(RPC_CHAT_TO_SERVER, "from nobody");  // relayed before any login
    ASSERT_TRUE(anonymous->until(RPC_CHAT_TO_CLIENT, call));
    EXPECT_EQ(call.text("t", 0), "from nobody");
}

TEST_F(LobbyServer, ASecondLoginLogsTheEarlierUserOut) {
    auto watcher = wire();
    auto alice = wire("alice");
    alice->call(RPC_HOST, "g", "v", UInteger4(0), "");
    Call call;
    ASSERT_TRUE(alice->until(RPC_HOST_RETURN, call));
    EXPECT_EQ(typesOf(watcher->take(2)), (Types{20, 15}));
    alice->call(RPC_LOGIN, "alias");
    EXPECT_EQ(typesOf(watcher->take(3)), (Types{16, 19, 20}));
    EXPECT_EQ(channel.describe(), "user 1001 alias @127.0.0.1 game 0\n");
}

TEST_F(LobbyServer, CallsForOtherSessionsOrTheClientSideAreDropped) {
    auto alice = wire("alice");
    auto bob = wire();
    bob->take(1);
    const QNCID aliceSession = alice->session();
    bob->setSession(aliceSession);  // bob speaks in alice's name
    bob->call(RPC_HOST, "stolen", "v", UInteger4(0), "");
    bob->setSession({kClientLobbyKind, kClientLobbyNumber});
    bob->call(RPC_LOGIN, "server?");
    bob->call(RPC_HOST_RETURN, UInteger4(0));
    EXPECT_TRUE(bob->drain().empty());
    EXPECT_TRUE(alice->drain().empty());
    EXPECT_EQ(channel.describe(), "user 1000 alice @127.0.0.1 game 0\n");
}

TEST_F(LobbyServer, AClientThatStopsReadingIsEndedAndOthersGoOn) {
    setLobbyTimeoutMilliseconds(1000);
    WireClient stalled(channel.port(), 4096);  // logs in, then never reads again
    Call call;
    ASSERT_TRUE(stalled.until(RPC_SET_WRAPPER_ID, call));
    stalled.call(RPC_LOGIN, "stalled");
    auto talker = wire("talker");
    const std::string line(990, 'x');
    // Chat until the stalled client's socket and queue are full and the
    // server has ended its connection; the talker reads every echo.
    for (int batch = 0; batch < 100 && channel.connectionCount() == 2; ++batch) {
        for (int i = 0; i < 50; ++i) talker->call(RPC_CHAT_TO_SERVER, line.c_str());
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(talker->until(RPC_CHAT_TO_CLIENT, call)) << batch;
    }
    EXPECT_TRUE(eventually([&] { return channel.connectionCount() == 1; }, 10000ms)) << channel.connectionCount();
    talker->call(RPC_CHAT_TO_SERVER, "still here");
    bool heard = false;
    while (!heard && talker->next(call, 2000ms)) heard = call.type == RPC_CHAT_TO_CLIENT && call.text("t", 0) == "still here";
    EXPECT_TRUE(heard);
    EXPECT_EQ(channel.describe().find("stalled"), std::string::npos);
}

TEST_F(LobbyServer, AConnectionPastTheLimitIsClosedAtOnce) {
    // The limit is 256; a smaller one shows the same rule without starting
    // 768 threads (three per connection).
    EXPECT_EQ(ChannelServer().maximumConnections(), 256);
    channel.setMaximumConnections(16);
    std::vector<std::unique_ptr<Bsocket>> sockets;
    for (int i = 0; i < 16; ++i) {  // from 16 addresses: one holds only a few
        sockets.push_back(connectFrom("127.0.0." + std::to_string(10 + i), channel.port()));
        ASSERT_NE(sockets.back(), nullptr);
    }
    ASSERT_TRUE(eventually([&] { return channel.connectionCount() == 16; }));
    Bsocket extra(0, true, 10000);
    ASSERT_EQ(extra.connects(channel.port(), "127.0.0.1"), 1);
    extra.setDeadline(3000);
    char byte;
    EXPECT_EQ(extra.readExactly(&byte, 1), 0) << "closed without a word";
    EXPECT_NE(extra.lastError(), ETIMEDOUT);
    EXPECT_EQ(channel.connectionCount(), 16);
    sockets.pop_back();  // one leaves: the next is taken
    ASSERT_TRUE(eventually([&] { return channel.connectionCount() == 15; }));
    WireClient next(channel.port());
    Call call;
    EXPECT_TRUE(next.until(RPC_SET_WRAPPER_ID, call));
}

TEST_F(LobbyServer, ConnectionsInTurnLeaveTheThreadCountWhereItBegan) {
    const int before = threadCount();
    const int objects = PThreadBase::objects();
    // ThreadSanitizer makes every thread slow to start and end: fewer turns
    // there, all 200 under the other sanitizers.
#if defined(__SANITIZE_THREAD__)
    const int turns = 40;
#else
    const int turns = 200;
#endif
    for (int i = 0; i < turns; ++i) {
        {
            WireClient client(channel.port());
            Call call;
            ASSERT_TRUE(client.until(RPC_SET_WRAPPER_ID, call));
        }
        // In turn: the next comes once the server has seen this one go. An
        // address holds only a few places before logging in, and a busy
        // machine's server may not yet have noticed the last few leave.
        ASSERT_TRUE(eventually([&] { return channel.connectionCount() == 0; })) << "turn " << i;
    }
    EXPECT_TRUE(eventually([&] {
        return channel.connectionCount() == 0 && threadCount() == before && PThreadBase::objects() == objects;
    })) << threadCount() << " threads, " << before << " before; " << PThreadBase::objects() << " thread objects, "
        << objects << " before";
}

TEST_F(LobbyServer, LobbyClientsListChannels) {
    auto alice = std::make_unique<ChildClient>();
    EXPECT_EQ(alice->command("channels 127.0.0.1 " + std::to_string(directory->port()) + " GXII"), "channels 0 Main");
    EXPECT_EQ(alice->command("connect 127.0.0.1 " + std::to_string(directory->port()) + " GXII Nope"), "connect 5");
}

TEST_F(LobbyServer, TwoHundredIdleConnectionsAreEndedAndTheThreadsAndConnectionsStayBounded) {
    const int before = threadCount();
#if defined(__SANITIZE_THREAD__)
    const int idle = 40;
#else
    const int idle = 200;
#endif
    std::vector<std::unique_ptr<Bsocket>> sockets;
    for (int i = 0; i < idle; ++i) {  // from an address other than the real client's
        sockets.push_back(connectFrom("127.0.0.2", channel.port()));
        ASSERT_NE(sockets.back(), nullptr);
    }
    // Connected, they are to be ended soon (the time-out is also the
    // connecting one, so it is shortened only now).
    setLobbyTimeoutMilliseconds(500);
    // One address holds a few places at any time, three threads each at most.
    EXPECT_LE(channel.connectionCount(), ChannelServer::kIdlePerAddress);
    EXPECT_LE(threadCount() - before, 3 * ChannelServer::kIdlePerAddress);
    // Never logging in, they are ended after the time-out, and every thread
    // they took is given back.
    EXPECT_TRUE(eventually([&] { return channel.connectionCount() == 0 && threadCount() == before; }))
        << channel.connectionCount() << " connections, " << threadCount() << " threads, " << before << " before";
    // A real client is served as before, and may stay once logged in.
    auto client = wire("Real");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(channel.connectionCount(), 1);
}

// Idle connections from one address, more than the servers hold in all: the
// address keeps a few places and every other address is served, by the
// directory and by the channel server, at once and while they stay.
TEST_F(LobbyServer, IdleConnectionsFromOneAddressLeaveEveryOtherAddressServed) {
    const int flood = ChannelServer::kMaximumConnections + 8;
    std::vector<std::unique_ptr<Bsocket>> sockets;
    for (int i = 0; i < flood; ++i) {
        sockets.push_back(connectFrom("127.0.0.2", channel.port()));
        ASSERT_NE(sockets.back(), nullptr);
        sockets.push_back(connectFrom("127.0.0.2", directory->port()));
        ASSERT_NE(sockets.back(), nullptr);
    }
    ASSERT_TRUE(eventually([&] {
        return channel.connectionCount() == ChannelServer::kIdlePerAddress &&
               directory->servedNow() == DirectoryServer::kServedPerAddress;
    })) << channel.connectionCount() << " connections, " << directory->servedNow() << " exchanges";
    // A client of another address finds the channel and logs in.
    auto alice = child("Alice");
    EXPECT_TRUE(eventually([&] { return channel.describe().find("Alice") != std::string::npos; }));
    auto bob = wire("Bob");
    EXPECT_EQ(channel.connectionCount(), ChannelServer::kIdlePerAddress + 2);
}
