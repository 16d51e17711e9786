// The remote-call channel: golden bytes, and a lobby client fed by a raw
// peer that plays the channel server, hostile messages included.
#include <gtest/gtest.h>

#include <thread>

#include "LobbyTestSupport.h"
#include "multiplayer/ChannelServer.h"
#include "multiplayer/ClientLobby.h"

using namespace Lobby;
using namespace lobbytest;

namespace {

// Runs a real ClientLobby against a peer whose bytes the test writes itself, and checks what the
// client sends and the state it builds from what it receives. The fixture's client reaches the
// peer through a DirectoryServer; the tests then send framed calls, mostly use sync() to wait
// until these have been handled, and compare queued messages, the mirrored provider text and the
// drop count. The client handles calls while the test thread runs, so the mirror and the chat
// fields are read under the provider's mutex. Two tests at the end build their clients without the
// fixture, to cover a timeout and failed connections.
const QNCID kServer{kClientLobbyKind, kClientLobbyNumber};

// A lobby client connected, through the project's directory, to a raw peer
// that stands for the channel server.
class LobbyChannel : public ::testing::Test {
protected:
    void SetUp() override {
        CQNIdentity::TotalInit(QNCID::QNNOID);
        CRPC::TotalInit();
        // Port 0 lets the system choose a free port. The listener must be open before the
        // directory is built, because the directory entry carries the chosen number.
        ASSERT_EQ(listener.listensOn("127.0.0.1", 0, 4), 1);
        directory = std::make_unique<DirectoryServer>(
            std::vector<DirectoryEntry>{{"GXII", "Main", "127.0.0.1", listener.boundPort()}});
        ASSERT_TRUE(directory->start("127.0.0.1", 0));
        client = std::make_unique<ClientLobby>(10000);
        ASSERT_EQ(client->connect("127.0.0.1", directory->port(), "GXII", "Main"), 0);
        // The system completes a connection to a listening socket before it is accepted, so
        // connect() above could return on this same thread and the waiting connection is only
        // picked up here.
        peer.setSocket(listener.accepts());
        ASSERT_EQ(client->rpc.start(), 1);
    }
    void TearDown() override {
        // The client goes first: it is a registered identity, and its destruction needs the
        // registry that the last call here ends.
        client.reset();
        directory->stop();
        CRPC::TotalCleanup();
        CQNIdentity::TotalCleanup();
    }

    void send(const std::string& bytes) { peer.writeExactly(bytes.data(), unsigned(bytes.size())); }
    template <class... Args>
    std::string call(RPCType type, const Args&... args) {
        // The client is registered under kServer's fixed id, so this receiver reaches it even
        // before it has been given a session id.
        return frame(BuildRPC(kServer, kServer, type, args...));
    }
    // Sends a reply the client queues, and waits for it: everything sent
    // before it has been handled.
    void sync(int32_t value) {
        send(call(RPC_LOGIN_RETURN, UInteger4(uint32_t(value))));
        // Calls on one connection are handled in order, so once this reply is popped the earlier
        // ones are done. Messages popped on the way are kept in `popped` for the test to compare;
        // kind -1 means the queue was empty. A failed ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(eventually([&] {
            const auto message = client->popMessage();
            if (message.kind == 13 && message.value == value) return true;
            if (message.kind != -1) popped.push_back({message.kind, message.value});
            return false;
        }));
    }
    std::string mirror() {
        MutexHolder hold(client->gameProvider.mutex);
        return client->gameProvider.describe();
    }
    // Reads what the client sent: a length text and the message.
    std::string readFromClient() {
        peer.setDeadline(3000);
        char* data = nullptr;
        int32_t size = 0;
        if (!NetworkReader<Bsocket>::readMessage(peer, 10000, data, size)) return "";
        // The length text is rebuilt from the decoded size, so the result has the form of a whole
        // frame. An empty string stands for a timeout or a failed read.
        std::string bytes = std::to_string(size) + '\0' + std::string(data, size);
        delete[] data;
        return bytes;
    }

    Bsocket listener{0, true, 10000};
    Bsocket peer{0, true, 10000};
    std::unique_ptr<DirectoryServer> directory;
    std::unique_ptr<ClientLobby> client;
    // Kind and value of each queued message that sync() passed over, in order of arrival. It grows
    // over several syncs until a test clears it.
    std::vector<std::pair<int, int>> popped;
};

}  // namespace

TEST_F(LobbyChannel, CallsHaveTheirGoldenBytes) {
    send(call(RPC_SET_WRAPPER_ID, UInteger4(7)));
    ASSERT_TRUE(client->waitForID());

    client->login("abc");
    // The message has 32 bytes: 24 of header, 4 of text length and 4 for "abc" with its NUL. The
    // header words are copied in the machine's own byte order, while the argument's length word is
    // written high byte first.
    std::string expected = std::string("32\0", 3);
    const uint32_t header[6] = {32, kSessionKind, 7, kSessionKind, 7, RPC_LOGIN};
    expected.append(reinterpret_cast<const char*>(header), 24);
    expected += std::string("\0\0\0\4abc\0", 8);
    EXPECT_EQ(readFromClient(), expected);

    client->leave();
    std::string leave = std::string("24\0", 3);
    const uint32_t leaveHeader[6] = {24, kSessionKind, 7, kSessionKind, 7, RPC_LEAVE};
    leave.append(reinterpret_cast<const char*>(leaveHeader), 24);
    EXPECT_EQ(readFromClient(), leave);

    std::string line = "hello";
    client->sendChatMessage(line, 0, "", "");
    EXPECT_EQ(line, "<abc>: hello");
    // The chat line was rewritten in place to 12 characters, so it travels as a 4-byte length and
    // 13 bytes with the NUL. The leading 3 are the digits "41" and their NUL.
    EXPECT_EQ(readFromClient().size(), 3u + 24 + 4 + 13);

    client->host("g", "1.0 (1)", 4, "x");
    // 43 is the 24-byte header, four 4-byte words (three text lengths and the number 4) and three
    // NULs. The added 1, 7 and 1 are the letters of the three texts.
    EXPECT_EQ(readFromClient().size(), 3u + 43 + 1 + 7 + 1);
}

TEST_F(LobbyChannel, NothingTypedIsSentBeforeTheSessionId) {
    client->login("abc");
    client->join(5);
    std::string line = "t";
    client->sendChatMessage(line, 0, "", "");
    client->remove();  // header-only calls go out naming no session
    // The stream keeps its order, so finding the remove call first shows that login, join and chat
    // sent nothing. 27 bytes are "24", its NUL and a bare header.
    const std::string bytes = readFromClient();
    ASSERT_EQ(bytes.size(), 27u);
    RPCData header;
    std::memcpy(&header, bytes.data() + 3, 24);
    EXPECT_EQ(header.type, uint32_t(RPC_REMOVE));
    EXPECT_EQ(header.fromKind, 0u);
}

TEST_F(LobbyChannel, TheClientAppliesNotificationsToItsMirror) {
    send(call(RPC_USER_LOGIN, "10.0.0.1", "alice", UInteger4(1000)));
    send(call(RPC_USER_LOGIN, "10.0.0.2", "bob", UInteger4(1001)));
    send(call(RPC_INSERT_GAME, UInteger4(1000), UInteger4(1000), "ignored", "g", "1.0 (1)", UInteger4(4), "x"));
    send(call(RPC_USER_JOIN_GAME, UInteger4(1000), UInteger4(1000)));  // the host again: 7
    send(call(RPC_USER_JOIN_GAME, UInteger4(1000), UInteger4(1001)));
    send(call(RPC_HOST_RETURN, UInteger4(1)));
    send(call(RPC_MESSAGE_GAME, UInteger4(kGameLaunched), UInteger4(1000)));
    send(call(RPC_MESSAGE_GAME, UInteger4(kGroupChat), UInteger4(1000)));
    send(call(RPC_CHAT_TO_CLIENT, "first"));
    send(call(RPC_CHAT_TO_CLIENT, "second"));
    sync(500);
    // The inserted game queues kind 1 with code 0, the same kind as the host reply with 1 after
    // it. Game messages queue kind 21 with their first argument as value, and the two chat lines
    // queue nothing.
    EXPECT_EQ(popped, (std::vector<std::pair<int, int>>{{20, 0}, {20, 0}, {1, 0}, {3, 7}, {3, 0}, {1, 1}, {21, 10},
                                                         {21, 13}}));
    {
        // The block releases the mutex before mirror() takes it again below.
        MutexHolder hold(client->gameProvider.mutex);
        EXPECT_EQ(client->launchAddress, "10.0.0.1");
        EXPECT_EQ(client->chatMessage, "second") << "only the latest line is kept";
        // This is a flag and not a count: two lines have arrived and it is still 1.
        EXPECT_EQ(client->newChatMessage, 1);
    }
    EXPECT_EQ(mirror(),
              "user 1000 alice @10.0.0.1 game 1000\nuser 1001 bob @10.0.0.2 game 1000\n"
              "game 1000 g [1.0 (1)] [x] max 4 host 1000 alice @10.0.0.1 members 1000 1001\n");

    popped.clear();
    send(call(RPC_USER_LEAVE_GAME, UInteger4(1001)));  // a member: only it leaves
    send(call(RPC_USER_LEAVE_GAME, UInteger4(1000)));  // the host: the whole game goes
    send(call(RPC_REMOVE_GAME, UInteger4(1000)));      // already gone: 3
    send(call(RPC_USER_JOIN_GAME, UInteger4(1000), UInteger4(4242)));  // unknown user: 14
    send(call(RPC_USER_LOGOUT, UInteger4(4242)));                      // unknown user: 0, nothing changes
    sync(501);
    // The two leave calls queue nothing, so the first entry already belongs to the removal of the
    // missing game.
    EXPECT_EQ(popped, (std::vector<std::pair<int, int>>{{7, 3}, {3, 14}, {19, 0}}));
    EXPECT_EQ(mirror(), "user 1000 alice @10.0.0.1 game 0\nuser 1001 bob @10.0.0.2 game 0\n");
}

TEST_F(LobbyChannel, TheMirrorNeverKeepsADeletedUser) {
    send(call(RPC_USER_LOGIN, "10.0.0.1", "alice", UInteger4(1000)));
    send(call(RPC_USER_LOGIN, "10.0.0.2", "bob", UInteger4(1001)));
    send(call(RPC_INSERT_GAME, UInteger4(1000), UInteger4(1000), "", "g", "v", UInteger4(0), ""));
    send(call(RPC_USER_JOIN_GAME, UInteger4(1000), UInteger4(1001)));
    // The user must leave the member list together with the user list, or the game would still
    // refer to a user that is gone. For the host's logout below, the whole game has to go.
    send(call(RPC_USER_LOGOUT, UInteger4(1001)));  // a member still in the game
    sync(1);
    EXPECT_EQ(mirror(),
              "user 1000 alice @10.0.0.1 game 1000\ngame 1000 g [v] [] max 0 host 1000 alice @10.0.0.1 members 1000\n");
    send(call(RPC_USER_LOGOUT, UInteger4(1000)));  // a host still in its game
    send(call(RPC_USER_LOGIN, "10.0.0.3", "carol", UInteger4(1002)));
    send(call(RPC_USER_LOGIN, "10.0.0.9", "mallory", UInteger4(1002)));  // an id the mirror holds for carol
    sync(2);
    EXPECT_EQ(mirror(), "user 1002 carol @10.0.0.3 game 0\n");
    send(call(RPC_MESSAGE_GAME, UInteger4(kGameLaunched), UInteger4(31337)));
    sync(3);
    EXPECT_EQ(mirror(), "user 1002 carol @10.0.0.3 game 0\n") << "a launch notice stores no game";
    // Taken only after the last mirror() call, which locks the same mutex itself.
    MutexHolder hold(client->gameProvider.mutex);
    EXPECT_EQ(client->launchAddress, "Invalid ip");
}

TEST_F(LobbyChannel, HostileMessagesAreDropped) {
    send(call(RPC_SET_WRAPPER_ID, UInteger4(7)));
    ASSERT_TRUE(client->waitForID());
    // Writes the size word separately from the real length, so a row can make the two disagree;
    // the frame's length text stays right. "size word differs" claims 40 bytes where 24 + 4 = 28
    // are sent.
    auto raw = [](uint32_t size, QNCID to, uint32_t type, const std::string& arguments) {
        std::string message(24, '\0');
        const uint32_t header[6] = {size, kServer.kind, kServer.number, to.kind, to.number, type};
        std::memcpy(message.data(), header, 24);
        return frame(message + arguments);
    };
    const std::string code = std::string("\0\0\0\x05", 4);
    struct Row {
        const char* why;
        std::string bytes;
    };
    // Most rows break one rule. In "text past the end" the length word says 100 while 3 bytes
    // follow; its literal is split because a hex escape would otherwise take in the letters "ab"
    // as digits.
    const Row rows[] = {
        {"short message", frame(std::string(10, '\0'))},
        {"size word differs", raw(40, kServer, RPC_HOST_RETURN, code)},
        {"text past the end", raw(24 + 4 + 3, kServer, RPC_CHAT_TO_CLIENT, std::string("\0\0\0\x64" "ab\0", 7))},
        {"text without its NUL", raw(24 + 4 + 3, kServer, RPC_CHAT_TO_CLIENT, std::string("\0\0\0\x03" "abc", 7))},
        {"trailing bytes", raw(24 + 6, kServer, RPC_HOST_RETURN, code + "zz")},
        {"missing argument", raw(24, kServer, RPC_HOST_RETURN, "")},
        {"type 24", raw(28, kServer, 24, code)},
        {"type 8", raw(24, kServer, 8, "")},
        {"type 9", raw(24, kServer, 9, "")},
        {"a server call sent to the client", raw(28, kServer, RPC_JOIN, code)},
        {"a call to the session id", raw(28, QNCID{kSessionKind, 7}, RPC_HOST_RETURN, code)},
        {"an unknown receiver", raw(28, QNCID{5, 5}, RPC_HOST_RETURN, code)},
    };
    int32_t dropped = client->rpc.droppedCount();
    for (const Row& row : rows) {
        send(row.bytes);
        // That this reply still gets through shows that the bad message was skipped whole and the
        // stream stayed in step.
        sync(900);
        EXPECT_EQ(client->rpc.droppedCount(), ++dropped) << row.why;
        EXPECT_TRUE(popped.empty()) << row.why;
        popped.clear();
    }
    MutexHolder hold(client->gameProvider.mutex);
    EXPECT_EQ(client->newChatMessage, 0);
}

TEST_F(LobbyChannel, AnOverlongLengthEndsTheReaderAndWaitForIdFails) {
    // The client was built with a message limit of 10000, so this length is one too many. No
    // message body needs to follow for the reader to end.
    send(std::string("10001\0", 6));
    EXPECT_TRUE(eventually([&] { return client->rpc.readerEnded(); }));
    EXPECT_FALSE(client->waitForID()) << "the reader ended before the id came";
}

TEST_F(LobbyChannel, HangingUpSendsWhatIsQueuedAndReadsUntilThePeerHasEndedItsSide) {
    // A leaving client must not be gone before its server has handled the
    // end: the peer answers the end of the stream with a last message and
    // only then closes, and the client still reads and handles it.
    client->remove();
    bool hungUp = false;
    // hangUp() blocks until the peer has ended its side, so it needs a thread of its own while the
    // test plays the peer. The checks before join() are EXPECTs: an ASSERT would return with the
    // thread still joinable, which ends the program.
    std::thread leaving([&] { hungUp = client->rpc.hangUp(30000); });
    EXPECT_FALSE(readFromClient().empty()) << "the queued call went out first";
    char byte = 0;
    peer.setDeadline(10000);
    EXPECT_EQ(peer.readExactly(&byte, 1), 0) << "then the client's side ended";
    send(call(RPC_LOGIN_RETURN, UInteger4(77)));
    peer.closes();
    leaving.join();
    EXPECT_TRUE(hungUp);
    EXPECT_TRUE(client->rpc.readerEnded());
    const auto message = client->popMessage();
    EXPECT_EQ(message.kind, int(RPC_LOGIN_RETURN));
    EXPECT_EQ(message.value, 77);
}

TEST_F(LobbyChannel, HangingUpGivesUpWhenThePeerNeverEndsItsSide) {
    // Starts as true so that the false checked below must come from hangUp() itself.
    bool hungUp = true;
    std::thread leaving([&] { hungUp = client->rpc.hangUp(200); });
    char byte = 0;
    peer.setDeadline(10000);
    EXPECT_EQ(peer.readExactly(&byte, 1), 0);
    leaving.join();
    EXPECT_FALSE(hungUp);
    EXPECT_FALSE(client->rpc.readerEnded());
}

TEST(LobbyChannelAlone, WaitForIdGivesUpAfterTheTimeOut) {
    // This setting outlasts the client, so the test puts 10000 back at its end. The check allows
    // 10 ms less than the 200.
    setLobbyTimeoutMilliseconds(200);
    CQNIdentity::TotalInit(QNCID::QNNOID);
    {
        ClientLobby client(10000);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.waitForID());
        EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
        EXPECT_EQ(client.popMessage().kind, -1);
    }
    CQNIdentity::TotalCleanup();
    setLobbyTimeoutMilliseconds(10000);
}

TEST(LobbyChannelAlone, ConnectAnswersTheDirectoryStatusOrThree) {
    CQNIdentity::TotalInit(QNCID::QNNOID);
    Bsocket probe(0, true, 10000);
    ASSERT_EQ(probe.listensOn("127.0.0.1", 0, 1), 1);
    // The port was free a moment ago and its listener is closed again, so connections to it are
    // expected to be refused.
    const int closedPort = probe.boundPort();
    probe.closes();
    {
        ClientLobby client(10000);
        EXPECT_EQ(client.connect("127.0.0.1", closedPort, "GXII", "Main"), 1);
        EXPECT_FALSE(client.IsCreated());
    }
    DirectoryServer directory({{"GXII", "Main", "127.0.0.1", closedPort}});
    ASSERT_TRUE(directory.start("127.0.0.1", 0));
    {
        ClientLobby client(10000);
        // The directory answers, but the channel address it names has no listener: that gives 3,
        // where an unreachable directory gave 1. By then the client has its identity, and it can
        // still ask for the channel list.
        EXPECT_EQ(client.connect("127.0.0.1", directory.port(), "GXII", "Main"), 3);
        EXPECT_TRUE(client.IsCreated());
        EXPECT_EQ(client.connected.load(), 0);
        EXPECT_EQ(client.getChannelList("127.0.0.1", directory.port(), "GXII"), 0);
        EXPECT_EQ(client.returnChannelList(), std::vector<std::string>{"Main"});
    }
    directory.stop();
    CQNIdentity::TotalCleanup();
}
