// Joining through the online lobby, as players do: tools/lobbyserver on
// 127.0.0.1 with one channel; two programs open the lobby from the
// connection page with their names, choose the channel, one hosts (its host
// page current, the game announced in the channel), the other chooses the
// game in its list and joins it; both start the game with one seed. Before
// that they chat in the channel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Machines.h"

extern char** environ;

namespace player {
namespace {

// The lobby page's chat line (its cursor) and the connection page's name
// field.
const std::vector<Rect> kChatLine = {{50, 520, 380, 548}};

// tools/lobbyserver in a child; its first line names the directory's port.
class LobbyServer {
public:
    explicit LobbyServer(const std::string& table)
    {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        const std::string program = std::filesystem::path(VT2_PROGRAM_PATH).parent_path() / "lobbyserver";
        std::vector<std::string> args = {program, "--port", "0", "--table", table};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = out[0];
    }
    ~LobbyServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }
    // The first line of its output, or "" after 15 s.
    std::string FirstLine()
    {
        std::string line;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (line.empty() || line.back() != '\n') {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            pollfd p{out_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, int(left)) <= 0)
                return "";
            char c;
            if (read(out_, &c, 1) != 1)
                return "";
            line += c;
        }
        line.pop_back();
        return line;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// From the main menu into the lobby's only channel.
::testing::AssertionResult EnterTheChannel(Machine& m)
{
    PlayerSession& s = m.session();
    if (auto r = m.EnterName(); !r)
        return r;
    if (auto r = s.Click(400, 396); !r)  // the lobby button
        return r;
    Picture still;
    if (auto r = s.WaitUntilStill(&still, Seconds(3), kStepLimit, kChatLine); !r)
        return r << " (" << m.name() << "'s lobby page)";
    // The channel choice, then its second entry (the first is none).
    if (auto r = s.Click(420 + 141, 100 + 13); !r)
        return r;
    if (auto r = s.WaitUntilStill(&still, Seconds(0.5), kStepLimit, kChatLine); !r)
        return r;
    if (auto r = s.Click(435, 100 + 27 + 14 + 7); !r)
        return r;
    return s.MoveMouse(512, 300);
}

TEST(LobbyJoin, OneHostsThroughTheLobbyTheOtherJoinsAndBothStart)
{
    const std::filesystem::path table = std::filesystem::absolute("lobby-table.txt");
    const NetworkPorts ports = FreeNetworkPorts();
    // Port 0: the lobby server's own channel server at a free port.
    std::ofstream(table) << "GXII;Main;127.0.0.1;0\n";
    LobbyServer server(table.string());
    const std::string ready = server.FirstLine();
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
    const std::string directory = ready.substr(6);

    Machine host("hanna", ports), joiner("jonas", ports);
    for (Machine* m : {&host, &joiner})
        m->session().AddEnvironment("VT2_LOBBY_PORT=" + directory);
    ASSERT_TRUE(StartAll({&host, &joiner}));
    ASSERT_TRUE(EnterTheChannel(host));
    ASSERT_TRUE(EnterTheChannel(joiner));

    // They meet in the channel: a line each way, typed into the chat line
    // and sent with Return; the host's page lists both and shows both lines.
    for (auto [from, text] : {std::pair<Machine*, const char*>{&joiner, "hello hanna"}, {&host, "hi jonas"}}) {
        ASSERT_TRUE(from->session().Click(200, 534));
        ASSERT_TRUE(from->Type(text));
        ASSERT_TRUE(from->session().Key("Return"));
        ASSERT_TRUE(from->session().MoveMouse(512, 300));
    }
    ASSERT_TRUE(host.session().ExpectGolden("lobby_chat_met", kChatLine));

    // The host button: the host page, the game announced in the channel.
    ASSERT_TRUE(host.session().Click(660, 470 + 15));
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    ASSERT_TRUE(host.ChooseScenarioRow(3));
    ASSERT_TRUE(host.ChooseShield(0));

    // The joiner's games list shows it; chosen, the join button joins.
    // Both users in the channel, the host's game listed.
    ASSERT_TRUE(joiner.session().ExpectGolden("lobby_game_listed", kChatLine));
    ASSERT_TRUE(joiner.session().Click(625, 128 + 7));
    ASSERT_TRUE(joiner.session().Click(660, 510 + 15));
    ASSERT_TRUE(joiner.session().MoveMouse(512, 300));
    ASSERT_TRUE(host.WaitForLine("players: hanna, jonas"));
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg is here"));
    ASSERT_TRUE(joiner.ChooseShield(1));
    ASSERT_TRUE(host.WaitForLine(": given"));
    ASSERT_TRUE(joiner.WaitForLine("for slot 1"));

    ASSERT_TRUE(host.session().Click(702, 565));
    ASSERT_TRUE(host.WaitForLine("discovery.gxg starts with seed"));
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg starts with seed"));
    EXPECT_TRUE(joiner.session().Quit());
    EXPECT_TRUE(host.session().Quit());
    std::filesystem::remove(table);
}

}  // namespace
}  // namespace player
