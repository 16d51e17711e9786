// The directory client against the project's directory server, its own
// answers and scripted malformed ones.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LobbyTestSupport.h"
#include "multiplayer/ChannelDirectoryClient.h"
#include "multiplayer/ChannelServer.h"

using namespace Lobby;
using namespace lobbytest;

namespace {

std::string integer(uint32_t value) {
    return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}
std::string text(const std::string& t) { return std::to_string(t.size() + 1) + '\0' + t + '\0'; }

class LobbyDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        setLobbyTimeoutMilliseconds(400);
        ASSERT_TRUE(server.start("127.0.0.1", 0));
    }
    void TearDown() override {
        server.stop();
        setLobbyTimeoutMilliseconds(10000);
    }
    void script(std::initializer_list<DirectoryServer::ScriptedAnswer> answers) { server.setScript(answers); }
    ChannelAddress lookup() { return ChannelDirectoryClient::lookup("127.0.0.1", server.port(), "GXII", "Main"); }
    int list(std::vector<std::string>& names) {
        return ChannelDirectoryClient::listChannels("127.0.0.1", server.port(), "GXII", names);
    }

    DirectoryServer server{{{"GXII", "Main", "127.0.0.1", 4000}, {"GXII", "Second", "localhost", 4001},
                            {"Other", "Only", "10.0.0.1", 5}}};
};

}  // namespace

TEST_F(LobbyDirectory, AnswersFromItsTable) {
    const ChannelAddress found = lookup();
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.getIP(), "127.0.0.1");
    EXPECT_EQ(found.getPort(), 4000);
    EXPECT_EQ(ChannelDirectoryClient::lookup("127.0.0.1", server.port(), "GXII", "None").status, 5);
    EXPECT_EQ(ChannelDirectoryClient::lookup("127.0.0.1", server.port(), "None", "Main").status, 4);
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(list(names), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Second"}));
    const std::string longName(99, 'g');
    EXPECT_EQ(ChannelDirectoryClient::lookup("127.0.0.1", server.port(), longName, "x").status, 4)
        << "a 99-character name travels with the length 100";
}

TEST_F(LobbyDirectory, MalformedLookupAnswers) {
    struct Row {
        const char* why;
        DirectoryServer::ScriptedAnswer answer;
        int status;
        std::string ip;
    };
    const Row rows[] = {
        {"status 4, empty address", {integer(4) + text("") + integer(0)}, 4, ""},
        {"length 101", {integer(0) + std::string("101\0", 4) + std::string(101, 'a') + integer(1)}, 3, ""},
        {"length 0", {integer(0) + std::string("0\0", 2) + integer(1)}, 3, ""},
        {"length not a number", {integer(0) + std::string("x\0", 2) + integer(1)}, 3, ""},
        {"body without its NUL", {integer(0) + std::string("3\0abc", 5) + integer(1)}, 3, ""},
        {"closed after the status", {integer(0)}, 3, ""},
        {"never answering", {"", true}, 3, ""},
        {"other status passed through", {integer(77) + text("h") + integer(9)}, 77, "h"},
        // A port the channel cannot be reached at is the directory's fault.
        {"port 0", {integer(0) + text("127.0.0.1") + integer(0)}, 3, ""},
        {"port 65536", {integer(0) + text("127.0.0.1") + integer(65536)}, 3, ""},
        {"port 0xFFFFFFFF", {integer(0) + text("127.0.0.1") + integer(0xFFFFFFFF)}, 3, ""},
        {"port 65535", {integer(0) + text("127.0.0.1") + integer(65535)}, 0, "127.0.0.1"},
    };
    for (const Row& row : rows) {
        script({row.answer});
        const ChannelAddress answer = lookup();
        EXPECT_EQ(answer.status, row.status) << row.why;
        EXPECT_EQ(answer.getIP(), row.ip) << row.why;
    }
}

// Players at one address, as many at once as the address may hold places,
// each looking up one channel after another and listing them, are served
// every time: a client returns as soon as it has read its answer and may be
// back before the server has closed the connection it answered on.
TEST_F(LobbyDirectory, PlayersAtOneAddressLookingUpOneAfterAnotherAreAllServed) {
    std::atomic<int> refused{0};
    std::vector<std::string> failures[DirectoryServer::kServedPerAddress];
    std::vector<std::thread> players;
    for (int p = 0; p < DirectoryServer::kServedPerAddress; ++p)
        players.emplace_back([&, p] {
            for (int i = 0; i < 100; ++i) {
                const int status = lookup().status;
                std::vector<std::string> names;
                const int listed = list(names);
                if (status == 0 && listed == 0) continue;
                ++refused;
                failures[p].push_back("round " + std::to_string(i) + ": lookup " + std::to_string(status) +
                                      ", list " + std::to_string(listed));
            }
        });
    for (std::thread& player : players) player.join();
    EXPECT_EQ(refused.load(), 0);
    for (const std::vector<std::string>& player : failures)
        if (!player.empty()) ADD_FAILURE() << player.size() << " refused, the first " << player.front();
}

TEST_F(LobbyDirectory, MalformedChannelLists) {
    std::string thousandAndOne = integer(0) + integer(1001);
    for (int i = 0; i < 1001; ++i) thousandAndOne += text("c" + std::to_string(i));
    struct Row {
        const char* why;
        DirectoryServer::ScriptedAnswer answer;
        int result;
        std::size_t kept;
    };
    const Row rows[] = {
        {"count 0", {integer(0) + integer(0)}, 0, 0},
        {"bad third name", {integer(0) + integer(3) + text("a") + text("b") + std::string("200\0", 4)}, 1, 2},
        {"count 2^31 - 1", {integer(0) + integer(0x7FFFFFFF) + text("a")}, 1, 1},
        // A negative count once read as no names, without a word.
        {"negative count", {integer(0) + integer(0x80000000)}, 1, 0},
        {"count 0xFFFFFFFF", {integer(0) + integer(0xFFFFFFFF) + text("a")}, 1, 0},
        {"more than 1000 names", {thousandAndOne}, 1, 1000},
        {"count cut short", {integer(0) + std::string("\0\0", 2)}, 1, 0},
        {"never answering", {"", true}, 1, 0},
    };
    for (const Row& row : rows) {
        script({row.answer});
        std::vector<std::string> names;
        EXPECT_EQ(list(names), row.result) << row.why;
        EXPECT_EQ(names.size(), row.kept) << row.why;
    }
}

TEST_F(LobbyDirectory, AnUnreachableDirectoryIsStatusOne) {
    const int port = server.port();
    server.stop();
    EXPECT_EQ(ChannelDirectoryClient::lookup("127.0.0.1", port, "GXII", "Main").status, 1);
    std::vector<std::string> names;
    EXPECT_EQ(ChannelDirectoryClient::listChannels("127.0.0.1", port, "GXII", names), 1);
}

TEST(LobbyDirectoryTable, ReadsRowsAndNamesABadLine) {
    const std::string path = "directory-table.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("# game;channel;host;port\nGXII;Main;127.0.0.1;33944\n\nGXII;Broken;127.0.0.1\n", file);
    std::fclose(file);
    std::vector<DirectoryEntry> table;
    std::string error;
    EXPECT_FALSE(DirectoryServer::readTable(path, table, error));
    EXPECT_EQ(error, path + " line 4: expected game;channel;host;port");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].port, 33944);
}

TEST_F(LobbyDirectory, TwoHundredIdleConnectionsLeaveARealClientAnswered) {
    setLobbyTimeoutMilliseconds(2000);
#if defined(__SANITIZE_THREAD__)
    const int idle = 40;
#else
    const int idle = 200;
#endif
    std::vector<std::unique_ptr<Bsocket>> sockets;
    for (int i = 0; i < idle; ++i) {  // from another address than the real client's
        sockets.push_back(connectFrom("127.0.0.2", server.port()));
        ASSERT_NE(sockets.back(), nullptr);
    }
    // Served one at a time, the real client would wait behind the idle ones
    // until its own time-out; served at once, it is answered. Their address
    // holds a few places, never all.
    const ChannelAddress found = lookup();
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.getPort(), 4000);
    EXPECT_LE(server.servedNow(), DirectoryServer::kServedPerAddress + 1);
    sockets.clear();
    EXPECT_TRUE(eventually([&] { return server.servedNow() == 0; }));
}
