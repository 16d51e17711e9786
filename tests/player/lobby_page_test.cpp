// The online lobby as a player meets it: tools/lobbyserver on 127.0.0.1 with
// one channel, where Bob (a lobby client in a child program) hosts a game;
// the player types a name on the connection-type page, opens the lobby,
// chooses the channel, reads Bob's line and answers it.
#include "PlayerSession.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace player {
namespace {

using namespace std::chrono_literals;

constexpr int kRestX = 512;
constexpr int kRestY = 300;
// The height of a row of the channel choice (the list font's cells).
constexpr int kRowHeight = 14;

// The connection page's name field (its blinking cursor) and the lobby
// page's chat line.
const std::vector<Rect> kNameField = {{326, 532, 456, 566}};
const std::vector<Rect> kChatLine = {{50, 520, 380, 548}};

std::string ProgramFolder()
{
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string text(path, n > 0 ? std::size_t(n) : 0);
    return text.substr(0, text.rfind('/'));
}

// A child program with its standard input and output on pipes.
class Child {
public:
    explicit Child(std::vector<std::string> args)
    {
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            return;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Child()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        close(in_);
        close(out_);
    }
    // One line of output ("" after the limit).
    std::string Line(std::chrono::milliseconds limit = 15s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0)
                return "";
            char chunk[512];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0)
                return "";
            buffer_.append(chunk, std::size_t(n));
        }
    }
    std::string Command(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(in_, text.data(), text.size()) != ssize_t(text.size()))
            return "";
        return Line();
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_;
};

TEST(LobbyPage, APlayerMeetsBobInAChannelReadsHisLineAndAnswersIt)
{
    const std::string table = (std::filesystem::temp_directory_path() / ("vt2-lobby-" + std::to_string(getpid()))).string();
    // Port 0: the lobby server's own channel server at a free port.
    std::ofstream(table) << "GXII;Main;127.0.0.1;0\n";
    Child server({ProgramFolder() + "/lobbyserver", "--port", "0", "--table", table});
    const std::string ready = server.Line();
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
    const std::string directory = ready.substr(6);
    setenv("VT2_LOBBY_PORT", directory.c_str(), 1);

    Child bob({ProgramFolder() + "/lobby_test_client"});
    ASSERT_EQ(bob.Command("connect 127.0.0.1 " + directory + " GXII Main"), "connect 0");
    ASSERT_EQ(bob.Command("start"), "start 1");
    ASSERT_EQ(bob.Command("wait"), "wait 1");
    bob.Command("login Bob");
    ASSERT_EQ(bob.Command("await 13 0 5000").rfind("await 1", 0), 0u);
    ASSERT_EQ(bob.Command("hostv Bobs_game 8 0.9 (1)"), "ok");

    PlayerSession session;
    session.SetPreference("logging", "FrontEndOrbinet.cpp", "2");
    ASSERT_TRUE(session.Start(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("main_menu", kStartLimit));
    ASSERT_TRUE(session.Key("m"));
    ASSERT_TRUE(session.ExpectGolden("connection_page", kNameField));
    // The name: the field is clicked (its cursor stands before "Player"),
    // the old name deleted and "Anna" typed.
    ASSERT_TRUE(session.Click(391, 549));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(session.Key("Delete"));
    for (const char* key : {"A", "n", "n", "a"})
        ASSERT_TRUE(session.Key(key));
    ASSERT_TRUE(session.Click(400, 396));  // the lobby button
    // The channel list comes; the box asking for a channel closes itself
    // after two seconds.
    Picture still;
    ASSERT_TRUE(session.WaitUntilStill(&still, Seconds(3), kStepLimit, kChatLine));
    ASSERT_TRUE(session.ExpectGolden("lobby_channels", kChatLine));

    // The channel choice opens; its second entry is the channel.
    ASSERT_TRUE(session.Click(420 + 141, 100 + 13));
    ASSERT_TRUE(session.ExpectGolden("lobby_channel_choice", kChatLine));
    ASSERT_TRUE(session.Click(435, 100 + 27 + kRowHeight + kRowHeight / 2));

    // Bob sees Anna's greeting and says hello.
    bool greeted = false;
    std::string box;
    for (int i = 0; i < 200 && !greeted; ++i) {
        box = bob.Command("chatbox");
        greeted = box.find("<Anna>:") != std::string::npos;
        if (!greeted)
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(greeted) << box << "\n" << session.ProgramOutput();
    // The lobby client keeps only the latest line until the page takes it:
    // Bob speaks once Anna's own greeting, which comes back from the
    // channel on its own way, is shown on her page, or his line may take
    // its place.
    ASSERT_TRUE(session.WaitForLine("lobby chat line shown: <Anna>: has entered the channel."));
    bob.Command("chat Hello Anna, join my game");
    ASSERT_TRUE(session.MoveMouse(kRestX, kRestY));
    ASSERT_TRUE(session.ExpectGolden("lobby_in_channel", kChatLine));

    // Anna answers: the chat line clicked, the answer typed and sent with
    // Return, and shown when the channel sends it back.
    ASSERT_TRUE(session.Click(200, 534));
    for (const char* key : {"H", "i", "space", "B", "o", "b"})
        ASSERT_TRUE(session.Key(key));
    ASSERT_TRUE(session.Key("Return"));
    bool answered = false;
    for (int i = 0; i < 200 && !answered; ++i) {
        answered = bob.Command("chatbox").find("<Anna>: Hi Bob") != std::string::npos;
        if (!answered)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(answered);
    ASSERT_TRUE(session.ExpectGolden("lobby_answered", kChatLine));
    EXPECT_TRUE(session.Quit());
    std::remove(table.c_str());
}

}  // namespace
}  // namespace player
