// The online lobby page against tools/lobbyserver on 127.0.0.1 (a child
// program) and other users in child lobby clients, driven by the events a
// player's clicks and keys make.
#include "InterfaceFixture.h"
#include "LobbyTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DirectXCompat/dplay/NetSettings.h"
#include "Elements/GX2Settings.h"
#include "WindowsCompat/Threads.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndHost.h"
#include "frontend/FrontEndOrbinet.h"
#include "frontend/FrontEndPageBase.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/DropDown.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "session/Settings.h"

namespace {

using namespace std::chrono_literals;
using uitest::InterfaceTest;

constexpr const char* kBackground = "GFX/Interface/frontend/bg_harrownet.bmp";
constexpr int kTimeout = 2000;  // the lobby time-out of the page and the child clients

// A loopback port of the given socket type that is free at this moment.
uint16_t FreeLoopbackPort(int type)
{
    const int s = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

int FreePort() { return FreeLoopbackPort(SOCK_STREAM); }
uint16_t FreeUdpPort() { return FreeLoopbackPort(SOCK_DGRAM); }

// Session searches and hosts on ports of this test's own, so that other
// programs' sessions neither answer nor take the ports; the old ones come
// back at the end.
struct OwnSessionPorts {
    OwnSessionPorts()
    {
        Hollin::LoadNetworkSettings();
        search = std::exchange(Hollin::gEnumerationPort, FreeUdpPort());
        host = std::exchange(Hollin::gEnumerationTargetPort, FreeUdpPort());
        server = std::exchange(Hollin::gServerPort, FreeUdpPort());
    }
    ~OwnSessionPorts()
    {
        Hollin::gEnumerationPort = search;
        Hollin::gEnumerationTargetPort = host;
        Hollin::gServerPort = server;
    }
    uint16_t search = 0, host = 0, server = 0;
};

// The threads of another process right now.
int ThreadsOf(pid_t pid)
{
    int count = 0;
    if (DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(folder);
    }
    return count;
}

// What the page tells of its handling, each with the thread that did it.
struct Traced {
    std::thread::id thread;
    std::string what;
};
std::vector<Traced> gTrace;
std::mutex gTraceLock;

// A port that takes connections and never says anything.
class SilentPort {
public:
    SilentPort()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 8);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentPort() { close(fd); }
    int fd = -1;
    int port = 0;
};

std::string TempFile(const std::string& name, const std::string& text)
{
    const char* dir = std::getenv("TEST_TMPDIR");
    const std::string path = std::string(dir ? dir : "/tmp/") + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}

// tools/lobbyserver with a directory table (rows "game;channel;host;port")
// and, when given, a script of directory answers.
class LobbyServer {
public:
    explicit LobbyServer(const std::string& table, const std::string& script = "")
    {
        std::vector<std::string> args = {lobbytest::programFolder() + "/lobbyserver", "--port", "0", "--table",
                                         TempFile("table.txt", table), "--timeout", std::to_string(kTimeout)};
        if (!script.empty()) {
            args.push_back("--script");
            args.push_back(TempFile("script.txt", script));
        }
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        while (pid > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
            char c[64];
            const ssize_t n = read(out[0], c, sizeof c);
            if (n <= 0)
                break;
            line.append(c, std::size_t(n));
        }
        close(out[0]);
        if (line.rfind("ready ", 0) == 0)
            port = std::atoi(line.c_str() + 6);
    }
    ~LobbyServer()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    int port = 0;
};

struct Box {
    std::string header, text;
    int timer;
    bool operator==(const Box& o) const { return header == o.header && text == o.text && timer == o.timer; }
};
std::vector<Box> gBoxes;
std::mutex gBoxesLock;

std::string Text(const char* key) { return TextStrings.GetString(key); }

class LobbyPageTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        Lobby::setLobbyTimeoutMilliseconds(kTimeout);
        gpSettings->SetPlayerName("Anna");
        std::snprintf(HarrowName, sizeof HarrowName, "127.0.0.1");
        CFrontEndOrbinet::farewellMilliseconds = 0;
        CFrontEndOrbinet::BoxShown = [](const std::string& h, const std::string& t, int timer) {
            std::lock_guard<std::mutex> hold(gBoxesLock);
            gBoxes.push_back({h, t, timer});
        };
        gBoxes.clear();
        std::snprintf(CGXGame::_Version.text, sizeof CGXGame::_Version.text, "1.2");
        CGXGame::_Version.checksum = 4242;
    }
    void TearDown() override
    {
        // A page the page manager holds is the manager's to delete.
        if (page == gFrontEnd.m_pCurrentPage || page == gFrontEnd.m_pLobbyBehind)
            page = nullptr;
        delete page;
        page = nullptr;
        gFrontEnd = CNewFrontEnd();
        delete CNetwork::pDP;
        CNetwork::pDP = nullptr;
        // The pages' posted events that no frame took.
        gEventScheduler.Erase();
        CloseAllMessageBoxWindows();
        CFrontEndPageBase::Destroy();
        CFrontEndOrbinet::BoxShown = nullptr;
        CFrontEndOrbinet::Traced = nullptr;
        CFrontEndOrbinet::sessionRoundMilliseconds = 100;
        Windows::FailThreadStart(-1);
        InterfaceTest::TearDown();
    }

    // A page at the directory's port, past its input delay.
    void Open(int directoryPort)
    {
        HarrowPort = directoryPort;
        page = new CFrontEndOrbinet(kBackground);
        for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i)
            Tick();
    }
    int Feed(int type, int key = 0, int x = 0, int y = 0)
    {
        CInput::GetMousePosition()->x = x;
        CInput::GetMousePosition()->y = y;
        return Send(type, key, x, y, [&](CGXEvent* e) { return page->Update(e); });
    }
    int Tick()
    {
        const int r = Feed(_CGXEVT_TICK_ANIMATIONS_);
        page->Draw(0);
        return r;
    }
    void Click(int x, int y)
    {
        Feed(_CGXEVT_MOUSELBDOWN_, 0, x, y);
        Feed(_CGXEVT_MOUSELBUP_, 0, x, y);
        page->Draw(0);
    }
    void Key(int key) { Feed(_CGXEVT_KEYUP_, key); }
    // Frames until the condition holds (false after the limit).
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            Tick();
            if (done())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    bool ListReady()
    {
        return Until([&] { return !page->ConnectRunning() && page->channelChoice->list->GetSize() > 0; });
    }
    std::vector<std::string> Choices()
    {
        std::vector<std::string> names;
        for (CNewListBoxEntry* row : *page->channelChoice->list)
            names.push_back(row->GetString());
        return names;
    }
    // Opens the channel choice when it is folded and clicks the entry that
    // shows `shown`.
    void Choose(const std::string& shown)
    {
        // Choosing the entry already chosen leaves the list open.
        if (page->channelChoice->closed)
            Click(420 + 141, 100 + 13);
        ASSERT_EQ(page->channelChoice->closed, 0);
        const std::vector<std::string> names = Choices();
        const auto at = std::find(names.begin(), names.end(), shown);
        ASSERT_NE(at, names.end()) << shown;
        const int h = page->channelChoice->font->GetCellHeight();
        Click(435, 100 + 27 + int(at - names.begin()) * h + h / 2);
    }
    bool InChannel(const std::string& shown)
    {
        return Until([&] {
            return !page->ChannelChangeRunning() && page->CurrentChannel() == shown && page->HasClient() &&
                   !page->UserNames().empty();
        });
    }
    bool BoxWithText(const std::string& text)
    {
        return Until([&] {
            std::lock_guard<std::mutex> hold(gBoxesLock);
            return std::any_of(gBoxes.begin(), gBoxes.end(), [&](const Box& b) { return b.text == text; });
        });
    }
    bool ChatHas(const std::string& line)
    {
        return Until([&] {
            const auto lines = page->ChatLines();
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }
    // The chat as one text: a long line is wrapped over several rows, each
    // but the last keeping the space it was broken at.
    std::string ChatText()
    {
        std::string text;
        for (const std::string& line : page->ChatLines())
            text += line;
        return text;
    }
    // Clicks the games list's row of the game.
    void ClickGame(const std::string& name)
    {
        CCurrentGamesListEntry* row = nullptr;
        for (CNewListBoxEntry* e : *page->gamesList)
            if (static_cast<CCurrentGamesListEntry*>(e)->fullName == name)
                row = static_cast<CCurrentGamesListEntry*>(e);
        ASSERT_NE(row, nullptr) << name;
        Click(row->x + 2, row->y + 2);
    }
    // Port 0: the lobby server gives the row a channel server of its own at
    // a free port (a port chosen here could be taken before it listens).
    static std::string Row(const std::string& game, const std::string& channel, int port)
    {
        return game + ";" + channel + ";127.0.0.1;" + std::to_string(port) + "\n";
    }
    static std::string Away(const std::string& channel, int port)
    {
        return "GXII;" + channel + ";127.0.0.5;" + std::to_string(port) + "\n";
    }
    // Frames for the lobby's late notices (the log-in's answer, the games
    // announced) to be handled.
    void Settle()
    {
        for (int i = 0; i < 40; ++i) {
            Tick();
            std::this_thread::sleep_for(5ms);
        }
    }

    CFrontEndOrbinet* page = nullptr;
};

// ------------------------------------------------------------ the directory

TEST_F(LobbyPageTest, ADirectoryThatGivesNoChannelsEndsInTheNoLobbyBox)
{
    struct Case {
        const char* name;
        std::string table, script;
        bool silent;
    } cases[] = {
        {"unreachable", "", "", false},
        {"silent", Row("GXII", "Main", 0), "<silent>\n", true},
        {"empty", Row("Other", "Main", 0), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBoxes.clear();
        std::unique_ptr<LobbyServer> server;
        int port = FreePort();
        if (!c.table.empty()) {
            server = std::make_unique<LobbyServer>(c.table, c.script);
            ASSERT_NE(server->port, 0);
            port = server->port;
        }
        Open(port);
        ASSERT_TRUE(ListReady());
        EXPECT_TRUE(BoxWithText(Text("QN_NO_NAME_SERVER")));
        EXPECT_EQ(gBoxes.front(), (Box{Text("QN_NAME"), Text("QN_NO_NAME_SERVER"), 4}));
        EXPECT_EQ(Choices(), std::vector<std::string>{"NO CHANNEL"});
        if (c.silent) {
            // One status line every 800 ms while the directory keeps quiet.
            const auto lines = page->ChatLines();
            const std::string status = Text("QN_GETTING_CHANNEL_LIST");
            EXPECT_NE(std::find(lines.begin(), lines.end(), status + " :1"), lines.end());
            EXPECT_NE(std::find(lines.begin(), lines.end(), status + " :2"), lines.end());
        }
        delete page;
        page = nullptr;
    }
}

TEST_F(LobbyPageTest, PortZeroMeansTheDirectorysOldPort)
{
    Open(0);
    EXPECT_EQ(page->directoryPort, 3943);
    delete page;
    Open(33950);
    EXPECT_EQ(page->directoryPort, 33950);
}

// ------------------------------------------------------------ channels

TEST_F(LobbyPageTest, ChannelsAreShownOnceAndFoundByTheDirectorysSpelling)
{
    LobbyServer server(Row("GXII", "Main", 0) + Row("GXII", "main", 0) + Row("GXII", "Second", 0));
    ASSERT_NE(server.port, 0);
    Open(server.port);
    ASSERT_TRUE(ListReady());
    EXPECT_EQ(Choices(), (std::vector<std::string>{"NO CHANNEL", "MAIN", "SECOND"}));
    EXPECT_TRUE(BoxWithText(Text("QN_CHOOSE_CHANNEL")));
    EXPECT_EQ(page->hostButton->disabled, 1);

    // The directory knows "Main", never "MAIN".
    Choose("MAIN");
    ASSERT_TRUE(InChannel("MAIN"));
    std::vector<uint16_t> colours;
    EXPECT_EQ(page->UserNames(&colours), std::vector<std::string>{"Anna"});
    EXPECT_EQ(colours, std::vector<uint16_t>{CVideo::TrueToHigh(255, 189, 0)});
    ASSERT_TRUE(Until([&] { return page->hostButton->disabled == 0; }));

    // The current channel again starts nothing.
    const auto changing = [&] {
        const auto lines = page->ChatLines();
        return std::count(lines.begin(), lines.end(), Text("QN_CHANGING_CHANNEL"));
    };
    EXPECT_EQ(changing(), 1);
    Choose("MAIN");
    EXPECT_FALSE(page->ChannelChangeRunning());
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_EQ(changing(), 1);

    // No channel: the client and the user list go, hosting with them.
    Choose("NO CHANNEL");
    EXPECT_FALSE(page->HasClient());
    EXPECT_TRUE(page->UserNames().empty());
    EXPECT_EQ(page->hostButton->disabled, 1);
    EXPECT_EQ(page->CurrentChannel(), Text("QN_NO_CHANNEL"));
}

TEST_F(LobbyPageTest, TheLogInListsTheChannelsGamesAndUsersAndChatGoesBothWays)
{
    LobbyServer server(Row("GXII", "Main", 0));
    lobbytest::ChildClient bob(kTimeout);
    ASSERT_TRUE(bob.enter(server.port, "Bob"));
    ASSERT_EQ(bob.command("hostv Bobs_game 8 " + CFrontEndOrbinet::VersionText()), "ok");
    ASSERT_EQ(bob.command("await 1 0 5000").substr(0, 7), "await 1");

    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(Until([&] { return page->UserNames().size() == 2; }));
    std::vector<uint16_t> colours;
    EXPECT_EQ(page->UserNames(&colours), (std::vector<std::string>{"Bob", "Anna"}));
    EXPECT_EQ(colours, (std::vector<uint16_t>{CVideo::TrueToHigh(255, 255, 255), CVideo::TrueToHigh(255, 189, 0)}));
    EXPECT_EQ(page->GameNames(), std::vector<std::string>{"Bobs_game"});

    // The page's greeting comes back from the channel like every line; the
    // client keeps only the latest line until the page reads it, so Bob
    // speaks once it is shown. His line arrives in the chat colour.
    EXPECT_TRUE(ChatHas("<Anna>: " + Text("QN_PLAYER_LOGGED_IN_TO_CHANNEL")));
    bob.command("chat hello");
    EXPECT_TRUE(ChatHas("<Bob>: hello"));
    // A colour code from the lobby is drawn as the characters it is.
    bob.command("chat 50%700 of it");
    const std::string sent = "<Bob>: 50%700 of it";
    ASSERT_TRUE(Until([&] { return !page->ChatLines().empty() && page->ChatLines().back().find("of it") != std::string::npos; }));
    CFont* font = page->chatList->font;
    int literal = 0;
    for (const char c : sent)
        literal += font->GetCharacterWidth(c);
    EXPECT_EQ(font->Length(page->ChatLines().back().c_str()), literal);

    // Return sends the typed line with the name in front and empties the field.
    page->chatInput->StoreString("hi there");
    Key(GXKEY_RETURN);
    EXPECT_STREQ(page->chatInput->GetString(), "");
    EXPECT_TRUE(ChatHas("<Anna>: hi there"));
    EXPECT_TRUE(Until([&] { return bob.command("chatbox").find("<Anna>: hi there") != std::string::npos; }, 5s));
}

TEST_F(LobbyPageTest, TheLogInAnswerRefreshesTheGamesBeforeTheUsers)
{
    LobbyServer server(Row("GXII", "Main", 0));
    lobbytest::ChildClient bob(kTimeout);
    ASSERT_TRUE(bob.enter(server.port, "Bob"));
    ASSERT_EQ(bob.command("hostv Bobs_game 8 " + CFrontEndOrbinet::VersionText()), "ok");
    ASSERT_EQ(bob.command("await 1 0 5000").substr(0, 7), "await 1");
    gTrace.clear();
    CFrontEndOrbinet::Traced = [](const char* what) {
        std::lock_guard<std::mutex> hold(gTraceLock);
        gTrace.push_back({std::this_thread::get_id(), what});
    };
    const std::thread::id main = std::this_thread::get_id();
    // The page's handling on the main thread, and on the others.
    auto trace = [&](bool onMain) {
        std::vector<std::string> seen;
        std::lock_guard<std::mutex> hold(gTraceLock);
        for (const Traced& t : gTrace)
            if ((t.thread == main) == onMain)
                seen.push_back(t.what);
        return seen;
    };
    auto afterLogIn = [&] {
        const std::vector<std::string> seen = trace(true);
        const auto at = std::find(seen.begin(), seen.end(), "message 13 0");
        return at == seen.end() ? std::vector<std::string>() : std::vector<std::string>(at + 1, seen.end());
    };

    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(Until([&] { return afterLogIn().size() >= 2; }));
    const std::vector<std::string> handled = afterLogIn();
    EXPECT_EQ(std::vector<std::string>(handled.begin(), handled.begin() + 2), (std::vector<std::string>{"games", "users"}));
    // The channel change itself lists them in the same order once the
    // client is logged in.
    ASSERT_TRUE(Until([&] { return !page->ChannelChangeRunning(); }));
    EXPECT_EQ(trace(false), (std::vector<std::string>{"games", "users"}));
    EXPECT_EQ(page->GameNames(), std::vector<std::string>{"Bobs_game"});
    EXPECT_EQ(page->UserNames(), (std::vector<std::string>{"Bob", "Anna"}));
}

TEST_F(LobbyPageTest, ATakenNameDropsTheClientAndHosting)
{
    LobbyServer server(Row("GXII", "Main", 0));
    lobbytest::ChildClient other(kTimeout);
    ASSERT_TRUE(other.enter(server.port, "Anna"));
    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(BoxWithText(Text("QN_USER_EXISTS_CHANNEL")));
    EXPECT_TRUE(Until([&] { return !page->HasClient(); }));
    EXPECT_EQ(page->hostButton->disabled, 1);
    // Not in the channel, so opening the choice tries it again.
    EXPECT_TRUE(Until([&] { return !page->ChannelChangeRunning(); }));
    EXPECT_EQ(page->CurrentChannel(), Text("QN_NO_CHANNEL"));
    auto refusals = [&] {
        std::lock_guard<std::mutex> hold(gBoxesLock);
        return std::count_if(gBoxes.begin(), gBoxes.end(),
                             [&](const Box& b) { return b.text == Text("QN_USER_EXISTS_CHANNEL"); });
    };
    ASSERT_EQ(page->channelChoice->closed, 1);
    Click(420 + 141, 100 + 13);
    EXPECT_TRUE(Until([&] { return refusals() == 2; }));
    EXPECT_TRUE(Until([&] { return !page->HasClient(); }));
    // Chat asks for a channel meanwhile.
    page->chatInput->StoreString("anyone?");
    Key(GXKEY_RETURN);
    EXPECT_TRUE(BoxWithText(Text("QN_CHOOSE_CHANNEL")));
}

TEST_F(LobbyPageTest, AFailedChannelConnectionLeavesThePageDrawingAndUsable)
{
    SilentPort silent;
    const int nobody = FreePort();
    // Rows at another loopback address get no channel server of the lobby
    // server's own; the page reaches them at the directory's host.
    LobbyServer server(Away("Dead", nobody) + Away("Mute", silent.port));
    Open(server.port);
    ASSERT_TRUE(ListReady());

    Choose("DEAD");
    EXPECT_TRUE(BoxWithText(Text("QN_CONNECTION_BROKE")));
    EXPECT_TRUE(Until([&] { return !page->ChannelChangeRunning(); }));
    EXPECT_EQ(page->CurrentChannel(), Text("QN_NO_CHANNEL"));
    EXPECT_FALSE(page->HasClient());

    // The channel takes the connection and never gives a session number:
    // the page goes on drawing and taking events while the change waits.
    Choose("MUTE");
    int frames = 0;
    while (page->ChannelChangeRunning() && frames < 100000) {
        Tick();
        ++frames;
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_GT(frames, 20);
    EXPECT_TRUE(BoxWithText(Text("QN_SERVER_TIMED_OUT")));
    EXPECT_EQ(page->CurrentChannel(), Text("QN_NO_CHANNEL"));
    EXPECT_FALSE(page->HasClient());
    EXPECT_EQ(page->hostButton->disabled, 1);
}

TEST_F(LobbyPageTest, ARemoteCallThreadThatCannotStartDropsTheClientAndThePageGoesOn)
{
    LobbyServer server(Row("GXII", "Main", 0) + Row("GXII", "Second", 0));
    // The channel's reader thread refused, then its writer thread (the
    // reader already runs and must be ended with the client); the change's
    // own thread starts first. A page of its own each: opening the choice
    // again would retry the channel it shows.
    const struct {
        const char* channel;
        int startsBeforeRefusal;
    } cases[] = {{"MAIN", 1}, {"SECOND", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        delete page;
        Open(server.port);
        ASSERT_TRUE(ListReady());
        {
            std::lock_guard<std::mutex> hold(gBoxesLock);
            gBoxes.clear();
        }
        Windows::FailThreadStart(c.startsBeforeRefusal);
        Choose(c.channel);
        ASSERT_TRUE(BoxWithText(Text("QN_ERROR_RPC_THREAD")));
        EXPECT_TRUE(Until([&] { return !page->ChannelChangeRunning(); }));
        {
            std::lock_guard<std::mutex> hold(gBoxesLock);
            EXPECT_EQ(gBoxes, (std::vector<Box>{{"", Text("QN_GAME_CHANNEL_FOUND"), 0},
                                                {Text("QN_NAME"), Text("QN_ERROR_RPC_THREAD"), 4}}));
        }
        EXPECT_FALSE(page->HasClient());
        EXPECT_EQ(page->CurrentChannel(), Text("QN_NO_CHANNEL"));
        EXPECT_EQ(page->hostButton->disabled, 1);
    }
    // The program goes on, and so does the page: the next try gets in.
    Choose("MAIN");
    EXPECT_TRUE(InChannel("MAIN"));
}

TEST_F(LobbyPageTest, ThePagesOwnThreadsThatCannotStartAreToldAndThePageStaysUsable)
{
    LobbyServer server(Row("GXII", "Main", 0));
    ASSERT_NE(server.port, 0);

    // No connect thread: the chat says so, the choice stays empty and the
    // page can still be left.
    Windows::FailThreadStart(0);
    Open(server.port);
    EXPECT_FALSE(page->ConnectRunning());
    EXPECT_NE(ChatText().find(Text("QN_NOT_CREATE_CONNECT_THREAD")), std::string::npos) << ChatText();
    EXPECT_TRUE(Choices().empty());
    CGXBtn* back = page->backButton;
    const int x = back->GetPosition().x + back->GetWidth() / 2, y = back->GetPosition().y + back->GetHeight() / 2;
    Feed(_CGXEVT_MOUSELBDOWN_, 0, x, y);
    EXPECT_EQ(Feed(_CGXEVT_MOUSELBUP_, 0, x, y), 1) << "the back button ends the page";
    delete page;
    page = nullptr;

    // No status thread (the connect thread's first start): the chat says so
    // and has no status line, and the list still comes.
    Windows::FailThreadStart(1);
    Open(server.port);
    ASSERT_TRUE(ListReady());
    EXPECT_TRUE(BoxWithText(Text("QN_CHOOSE_CHANNEL")));
    EXPECT_NE(ChatText().find(Text("QN_NOT_CREATE_STATUS_THREAD")), std::string::npos) << ChatText();
    EXPECT_EQ(ChatText().find(Text("QN_GETTING_CHANNEL_LIST")), std::string::npos) << ChatText();

    // No channel-change thread: nothing happens, and choosing again works.
    Windows::FailThreadStart(0);
    Choose("MAIN");
    EXPECT_FALSE(page->ChannelChangeRunning());
    for (int i = 0; i < 20; ++i)
        Tick();
    EXPECT_NE(page->CurrentChannel(), "MAIN");
    EXPECT_EQ(ChatText().find(Text("QN_CHANGING_CHANNEL")), std::string::npos) << ChatText();
    Choose("MAIN");
    EXPECT_TRUE(InChannel("MAIN"));
}

TEST_F(LobbyPageTest, DestroyingThePageDuringAChannelChangeWaitsForIt)
{
    SilentPort silent;
    LobbyServer server(Away("Mute", silent.port));
    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MUTE");
    ASSERT_TRUE(page->ChannelChangeRunning());
    delete page;  // the thread still uses the page's locks and lists
    page = nullptr;
}

TEST_F(LobbyPageTest, ChannelVisitsLeaveTheChannelServerAndThePageWithTheThreadsOfOneVisit)
{
    LobbyServer server(Row("GXII", "Main", 0) + Row("GXII", "Second", 0));
    ASSERT_NE(server.port, 0);
    // The channel servers are listening once the program says it is ready.
    const int idle = ThreadsOf(server.pid);
    ASSERT_GT(idle, 0);
    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(InChannel("MAIN"));
    const int serverInChannel = ThreadsOf(server.pid);
    EXPECT_GT(serverInChannel, idle) << "a connection has threads of its own";
    const int pageInChannel = lobbytest::threadCount();

    // Each visit ends the last one's connection on the server, and the
    // page keeps no thread of it.
    for (int visit = 0; visit < 6; ++visit) {
        const std::string next = visit % 2 == 0 ? "SECOND" : "MAIN";
        SCOPED_TRACE(next);
        Choose(next);
        ASSERT_TRUE(InChannel(next));
        EXPECT_TRUE(Until([&] { return ThreadsOf(server.pid) == serverInChannel; }, 10s))
            << ThreadsOf(server.pid) << " threads in the server, " << serverInChannel << " with one user";
        EXPECT_TRUE(Until([&] { return lobbytest::threadCount() == pageInChannel; }, 10s))
            << lobbytest::threadCount() << " threads here, " << pageInChannel << " in the first channel";
    }
    // No channel: the server is back to its idle threads.
    Choose("NO CHANNEL");
    EXPECT_TRUE(Until([&] { return ThreadsOf(server.pid) == idle; }, 10s))
        << ThreadsOf(server.pid) << " threads in the server, " << idle << " idle";
}

// ------------------------------------------------------------ games

TEST_F(LobbyPageTest, TheSelectionFollowsTheGameAcrossRebuildsWithJoiningDisabled)
{
    LobbyServer server(Row("GXII", "Main", 0));
    lobbytest::ChildClient bob(kTimeout), carol(kTimeout);
    ASSERT_TRUE(bob.enter(server.port, "Bob"));
    ASSERT_EQ(bob.command("hostv Alpha 8 " + CFrontEndOrbinet::VersionText()), "ok");
    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(Until([&] { return page->GameNames() == std::vector<std::string>{"Alpha"}; }));
    Settle();
    EXPECT_EQ(page->joinButton->disabled, 1);

    ClickGame("Alpha");
    EXPECT_EQ(page->joinButton->disabled, 0);
    EXPECT_EQ(page->GameInfoLines(),
              (std::vector<std::string>{Text("QN_GAME_INFO_IP_ADDRESS") + "127.0.0.1",
                                        Text("QN_VERSION") + CFrontEndOrbinet::VersionText(),
                                        Text("QN_GAME_INFO_HOSTED_BY") + "Bob", Text("QN_GAME_INFO_PLAYERS"), "Bob"}));
    const int32_t alpha = page->selectedGameId.load();

    // Another game: the list is rebuilt, the highlight stays on Alpha.
    ASSERT_TRUE(carol.enter(server.port, "Carol"));
    ASSERT_EQ(carol.command("hostv Beta 8 " + CFrontEndOrbinet::VersionText()), "ok");
    ASSERT_TRUE(Until([&] { return page->GameNames().size() == 2; }));
    EXPECT_EQ(page->selectedGameId.load(), alpha);
    ASSERT_NE(page->selectedEntry, nullptr);
    EXPECT_EQ(page->selectedEntry->fullName, "Alpha");
    EXPECT_EQ(page->selectedEntry->selected, 1);
    EXPECT_TRUE(Until([&] { return page->joinButton->disabled == 1; }));
    EXPECT_TRUE(page->GameInfoLines().empty());
}

TEST_F(LobbyPageTest, AnotherDataChecksumCannotBeJoinedAndNoNetworkStepIsTaken)
{
    LobbyServer server(Row("GXII", "Main", 0));
    lobbytest::ChildClient bob(kTimeout);
    ASSERT_TRUE(bob.enter(server.port, "Bob"));
    ASSERT_EQ(bob.command("hostv Alpha 8 1.2 (4243)"), "ok");
    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(Until([&] { return !page->GameNames().empty(); }));
    Settle();
    ClickGame("Alpha");
    ASSERT_EQ(page->joinButton->disabled, 0);
    CDirectPlay* session = CNetwork::pDP;
    gBoxes.clear();
    // Escape is the join button's key on this page.
    Key(GXKEY_ESCAPE);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], (Box{Text("QN_NAME"), Text("QN_WRONG_VERSION"), 4}));
    EXPECT_EQ(CNetwork::pDP, session);
    EXPECT_EQ(page->GetNext(), -1);
}

TEST_F(LobbyPageTest, JoiningAHostWhoseSessionNeverAnswersGivesUpAfter101Rounds)
{
    OwnSessionPorts ports;
    CFrontEndOrbinet::sessionRoundMilliseconds = 1;

    LobbyServer server(Row("GXII", "Main", 0));
    lobbytest::ChildClient bob(kTimeout);
    ASSERT_TRUE(bob.enter(server.port, "Bob"));
    // Announced in the lobby, but no session is open at Bob's address.
    ASSERT_EQ(bob.command("hostv Alpha 8 " + CFrontEndOrbinet::VersionText()), "ok");
    Open(server.port);
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(Until([&] { return page->GameNames() == std::vector<std::string>{"Alpha"}; }));
    Settle();
    ClickGame("Alpha");
    ASSERT_EQ(page->joinButton->disabled, 0);
    {
        std::lock_guard<std::mutex> hold(gBoxesLock);
        gBoxes.clear();
    }
    Key(GXKEY_ESCAPE);
    EXPECT_EQ(page->sessionSearchRounds, 101);
    std::string text = Text("FETCP_FAILTEXT");
    ASSERT_NE(text.find("%s"), std::string::npos);
    text.replace(text.find("%s"), 2, "127.0.0.1");
    {
        std::lock_guard<std::mutex> hold(gBoxesLock);
        EXPECT_EQ(gBoxes, (std::vector<Box>{{Text("FETCP_FAIL"), text, 4}}));
    }
    EXPECT_STREQ(gpSettings->GetLastIp(), "127.0.0.1");
    EXPECT_EQ(page->GetNext(), -1) << "no hand-over";
    ASSERT_NE(CNetwork::pDP, nullptr);
    EXPECT_EQ(CNetwork::pDP->m_bConnected, 0);
}

class LobbyGamesRow : public InterfaceTest {};

TEST_F(LobbyGamesRow, ANameWiderThan149PixelsShowsItsLongestFittingStartAndFullStops)
{
    CFont* font = gpFontDB->GetFont("GFX/fonts/garamond14.bmp");
    ASSERT_NE(font, nullptr);
    for (const std::string name : {std::string(), std::string("Bob's game"), std::string(60, 'W'),
                                   std::string(200, 'i'), std::string("Anna's great game of the century, come one and all")}) {
        SCOPED_TRACE(name);
        CCurrentGamesListEntry row(name.c_str(), 1000, font);
        EXPECT_EQ(row.fullName, name);
        if (font->Length(name.c_str()) <= CCurrentGamesListEntry::kFitWidth) {
            EXPECT_EQ(row.displayText, name);
            continue;
        }
        ASSERT_GE(row.displayText.size(), 3u);
        const std::string start = row.displayText.substr(0, row.displayText.size() - 3);
        EXPECT_EQ(row.displayText.substr(start.size()), "...");
        EXPECT_EQ(name.compare(0, start.size(), start), 0);
        EXPECT_LE(font->Length(start.c_str()), CCurrentGamesListEntry::kFitWidth);
        EXPECT_GT(font->Length(name.substr(0, start.size() + 1).c_str()), CCurrentGamesListEntry::kFitWidth);
    }
}

// ------------------------------------------------------------ the hand-over

TEST_F(LobbyPageTest, HostingHandsOverToTheHostPageWhoseCloseLaunchesTheGame)
{
    OwnSessionPorts ports;
    LobbyServer server(Row("GXII", "Main", 0));
    lobbytest::ChildClient bob(kTimeout);
    ASSERT_TRUE(bob.enter(server.port, "Bob"));
    HarrowPort = server.port;
    gFrontEnd.Activate(13);
    page = dynamic_cast<CFrontEndOrbinet*>(gFrontEnd.m_pCurrentPage);
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < CFrontEndPageBase::kInputDelay; ++i)
        Tick();
    ASSERT_TRUE(ListReady());
    Choose("MAIN");
    ASSERT_TRUE(Until([&] { return page->UserNames().size() == 2 && page->hostButton->disabled == 0; }));
    gpSettings->SetLastIp("10.0.0.9");

    CGXBtn* host = page->hostButton;
    Click(host->GetPosition().x + host->GetWidth() / 2, host->GetPosition().y + host->GetHeight() / 2);
    ASSERT_NE(dynamic_cast<CFrontEndHost*>(gFrontEnd.m_pCurrentPage), nullptr) << "the host page is current";
    EXPECT_EQ(gFrontEnd.m_pLobbyBehind, page);
    EXPECT_EQ(page->GetNext(), 7);
    EXPECT_STREQ(gpSettings->GetLastIp(), "localhost");
    EXPECT_STREQ(gpSettings->GetPlayerName(), "Anna");

    // The others see the game; Bob joins it (the channel's first game).
    EXPECT_EQ(bob.command("await 1 0 5000").substr(0, 7), "await 1");
    EXPECT_NE(bob.command("mirror").find("Anna" + Text("QN_HOST_GAME_NAME")), std::string::npos);
    bob.command("join 1000");
    EXPECT_EQ(bob.command("await 3 0 5000").substr(0, 7), "await 1");

    // Closing the host page tells the lobby page, which reports the launch:
    // the members hear of it and the game leaves every list. The manager
    // then frees the lobby page.
    gFrontEnd.Deactivate();
    page = nullptr;
    EXPECT_EQ(gFrontEnd.m_pLobbyBehind, nullptr);
    EXPECT_EQ(bob.command("await 21 10 5000").substr(0, 7), "await 1");
    EXPECT_EQ(bob.command("await 7 0 5000").substr(0, 7), "await 1");
    EXPECT_EQ(bob.command("mirror").find("Anna" + Text("QN_HOST_GAME_NAME")), std::string::npos);
}

// ------------------------------------------------------------ the box queue

TEST_F(LobbyPageTest, BoxesQueuedByAWorkerShowInTheirOrderAndFitTheirFields)
{
    Open(FreePort());
    ASSERT_TRUE(ListReady());
    gBoxes.clear();
    const std::string longHeader(300, 'h'), longText(5000, 't');
    std::thread worker([&] {
        page->QueueMessageBox("one", "first", 4);
        page->QueueMessageBox(nullptr, "second", 2);
        page->QueueMessageBox(longHeader.c_str(), longText.c_str(), 0);
    });
    worker.join();
    Tick();
    ASSERT_EQ(gBoxes.size(), 3u);
    EXPECT_EQ(gBoxes[0], (Box{"one", "first", 4}));
    EXPECT_EQ(gBoxes[1], (Box{"", "second", 2}));
    EXPECT_EQ(gBoxes[2], (Box{std::string(255, 'h'), std::string(4095, 't'), 0}));
    Tick();
    EXPECT_EQ(gBoxes.size(), 3u) << "each box once";
}

}  // namespace
