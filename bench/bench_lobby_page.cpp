// The online lobby page against the project's lobbyserver program (a child
// process): the time from choosing a channel to the channel's user list on
// loopback (reported), and the processor time of the page idle in a channel,
// one tick event per 15 ms frame, each event sleeping 1 ms, with the lobby
// client's threads polling (goal: below 5 % of one core).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../tests/multiplayer/LobbyTestSupport.h"
#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEndOrbinet.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/Input.h"
#include "interface/MessageBoxes.h"
#include "multiplayer/session/Network.h"
#include "program/GameAssembly.h"
#include "session/EventTypes.h"
#include "session/Settings.h"

namespace {

using namespace lobbytest;

// A lobbyserver child with one channel; ended by its process id.
class ServerProcess {
public:
    // Starts the server and learns its directory port from the first output line. After a failure
    // directoryPort stays 0, and both benchmarks test for that before opening a page.
    ServerProcess()
    {
        Lobby::Bsocket probe(0, true, 10000);
        probe.listensOn("127.0.0.1", 0, 1);
        // The system chose this port for the probe; it must be read before the probe closes and
        // gives the port up to the server.
        const int channelPort = probe.boundPort();
        probe.closes();
        const std::string table = "/tmp/vt2-bench-lobby-page-" + std::to_string(getpid()) + ".txt";
        // The temporary stream closes at the semicolon, so the child finds the whole table.
        std::ofstream(table) << "GXII;Main;127.0.0.1;" << channelPort << "\n";
        int fromChild[2];
        if (pipe2(fromChild, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the pipe. The original descriptors close on exec,
        // but this copy stays open.
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        const std::string program = programFolder() + "/lobbyserver";
        // The server is given directory port 0, so the real number is known only from its ready
        // line.
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--table"),
                        const_cast<char*>(table.c_str()), const_cast<char*>("--port"), const_cast<char*>("0"),
                        nullptr};
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The child now holds the only write end, so its exit ends the pipe and the wait below
        // stops early.
        close(fromChild[1]);
        char line[64] = {};
        pollfd p{fromChild[0], POLLIN, 0};
        if (pid > 0 && poll(&p, 1, 10000) > 0 && read(fromChild[0], line, sizeof line - 1) > 0)
            std::sscanf(line, "ready %d", &directoryPort);
        close(fromChild[0]);
        std::remove(table.c_str());
    }
    ~ServerProcess()
    {
        // A pid of -1 must not reach kill, where it means every process that may be signalled. The
        // wait reaps the child.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    int directoryPort = 0;
};

// The headless program state a front-end page needs: data, texts, a back
// buffer, the fonts and a settings record.
void InitialiseOnce()
{
    // The initialiser of a static local runs once, so both benchmarks can call this in either
    // order. What it creates stays in place until the process ends.
    static bool done = [] {
        const std::filesystem::path user = std::filesystem::temp_directory_path() / "vt2_bench_lobby_page";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        InstallGameAssembly();
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CCountryDB::Init();
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
        LoadGameFonts();
        gpSettings = new CSettings;
        gpSettings->InitSettings();
        gpSettings->SetPlayerName("Bench");
        // Only the address is fixed here. The port differs for each server, so EnterChannel sets
        // it.
        std::snprintf(HarrowName, sizeof HarrowName, "127.0.0.1");
        return true;
    }();
    (void)done;
}

// Sends the page one animation tick, as a frame loop would. The event belongs to this function,
// which deletes it after the update.
int Tick(CFrontEndOrbinet* page)
{
    CGXInputEvent* e = CInput::MakeEvent(_CGXEVT_TICK_ANIMATIONS_, 0, 0, 0, 0);
    const int r = page->Update(e);
    delete e;
    return r;
}

// A page in the channel "Main"; the seconds from the choice to the user list.
CFrontEndOrbinet* EnterChannel(int directoryPort, double* seconds)
{
    // The port must be set before the page is made, because the connection attempt is already
    // awaited on the next lines.
    HarrowPort = directoryPort;
    auto* page = new CFrontEndOrbinet("GFX/Interface/frontend/bg_harrownet.bmp");
    while (page->ConnectRunning())
        Tick(page);
    // One more tick after the attempt has ended lets the page run once with the outcome known.
    Tick(page);
    // The clock starts only now, so connecting to the directory is not counted.
    const auto start = std::chrono::steady_clock::now();
    // The name is stored before the thread starts, since the thread is handed nothing but the
    // page.
    page->requestedChannel = "MAIN";
    page->channelThread.Start(page, CFrontEndOrbinet::myDispatcher);
    const auto limit = start + std::chrono::seconds(20);
    // The page needs ticks while it waits. After 20 seconds the loop gives up and the page is
    // returned with an empty list, so callers must check UserNames themselves.
    while (page->UserNames().empty() && std::chrono::steady_clock::now() < limit)
        Tick(page);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return page;
}

// Removes what a page leaves behind, so that the next one starts afresh: the page first, then its
// message boxes, then the network object. The pointer is cleared because it is global and would
// otherwise dangle.
void Close(CFrontEndOrbinet* page)
{
    delete page;
    CloseAllMessageBoxWindows();
    delete CNetwork::pDP;
    CNetwork::pDP = nullptr;
}

void BM_LobbyChannelToUserList(benchmark::State& state)
{
    InitialiseOnce();
    ServerProcess server;
    if (server.directoryPort <= 0) {
        state.SkipWithError("lobbyserver did not start");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        double seconds = 0;
        // Every iteration opens a new page on the same server. The iteration's own time also
        // covers connecting and closing, so the counter below is the figure to read.
        CFrontEndOrbinet* page = EnterChannel(server.directoryPort, &seconds);
        // The result is taken before Close deletes the page.
        const bool listed = !page->UserNames().empty();
        Close(page);
        if (!listed) {
            state.SkipWithError("no user list");
            return;
        }
        total += seconds;
    }
    // The mean in milliseconds: 0.25 s in total over 5 iterations gives 50.
    state.counters["ms_channel_to_user_list"] = total / double(state.iterations()) * 1000.0;
}
BENCHMARK(BM_LobbyChannelToUserList)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LobbyPageIdleInAChannelCpu(benchmark::State& state)
{
    InitialiseOnce();
    ServerProcess server;
    if (server.directoryPort <= 0) {
        state.SkipWithError("lobbyserver did not start");
        return;
    }
    double seconds = 0;
    // Entering the channel happens before the timed loop; the seconds it returns are not used
    // here.
    CFrontEndOrbinet* page = EnterChannel(server.directoryPort, &seconds);
    if (page->UserNames().empty()) {
        Close(page);
        state.SkipWithError("no user list");
        return;
    }
    double percent = 0;
    for (auto _ : state) {
        timespec before{}, after{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        const auto start = std::chrono::steady_clock::now();
        // Each deadline is counted from the start, so frame 2 wakes at 30 ms even if frame 1 ran
        // late, and delays do not add up. Three seconds hold about 200 frames. A tick that
        // overruns its deadline is followed by the next without a sleep.
        for (int frame = 1; std::chrono::steady_clock::now() - start < std::chrono::seconds(3); ++frame) {
            Tick(page);
            std::this_thread::sleep_until(start + std::chrono::milliseconds(15 * frame));
        }
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        const double used = double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
        // The divisor is the time really elapsed, since the last frame can run past three seconds.
        // For example, 0.09 s of processor time in 3.0 s is 3 %.
        percent = used / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 100.0;
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    // The page is closed while the server still runs; the server object ends on return.
    Close(page);
}
BENCHMARK(BM_LobbyPageIdleInAChannelCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
