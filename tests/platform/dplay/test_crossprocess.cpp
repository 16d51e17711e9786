// Across processes: this test program started again as a host (its ports
// read from the "network" preferences), joined over loopback, then ended by
// its process id.
#include <arpa/inet.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "Harness.h"
#include "WindowsCompat/Time.h"

// Runs the session transport between two real processes, paced by real sleeps instead of the
// harness's fake clock. The joining test writes a preferences file with agreed ports, spawns this
// same binary filtered down to the host test, then finds, joins and messages the session that runs
// there. VT2_DPLAY_HOST in the environment separates the two roles. The host's loop has no way out
// of its own, so the joining test kills the child, and that sudden death is also its last check:
// the client has to notice it through ENet's time-out.
extern char** environ;

using namespace dplaytest;
using namespace Hollin;
using namespace Windows;

namespace {

// Copies each description over the one before, so the context holds the latest. A null description
// leaves it alone, and dwSize turning nonzero tells the caller that a session was reported.
BOOL keepFirst(const DPSESSIONDESC2* desc, DWORD*, DWORD, void* context) {
    if (desc) *static_cast<DPSESSIONDESC2*>(context) = *desc;
    return 1;
}

std::string portEntry(const char* key, uint16_t port) {
    return "\t\t<key>" + std::string(key) + "</key>\n\t\t<string>" + std::to_string(port) + "</string>\n";
}

}  // namespace

// The host program. Runs only when started by the test below; echoes every
// data message to everybody with "echo:" in front, until it is ended.
TEST(CrossProcess, HostProgram) {
    // Without this guard a plain run of the whole suite would enter the endless loop below and
    // never finish.
    if (!std::getenv("VT2_DPLAY_HOST")) GTEST_SKIP() << "started only as the other process";
    std::strcpy(gGameName, "GXII");
    IDirectPlayImp4* host = new IDirectPlayImp4;  // reads the "network" preferences
    static char name[] = "Remote";
    DPSESSIONDESC2 desc{};
    desc.dwFlags = DPSESSION_KEEPALIVE;
    desc.dwMaxPlayers = 32;
    desc.lpszSessionNameA = name;
    ASSERT_EQ(host->Open(&desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS), DP_OK);
    DPID me = 0;
    DPNAME dpName{16, 0, name, name};
    ASSERT_EQ(host->CreatePlayer(&me, &dpName, nullptr, nullptr, 0, 0), DP_OK);
    for (;;) {
        host->Tick();
        uint8_t buffer[9000];
        DWORD size = sizeof buffer;
        DPID from = 0, to = 0;
        while (host->Receive(&from, &to, DPRECEIVE_ALL, buffer + 5, &size) == DP_OK) {
            // System messages are not echoed. Player data was received 5 bytes into the buffer,
            // which leaves room for the prefix without moving the payload.
            if (from != DPID_SYSMSG) {
                std::memcpy(buffer, "echo:", 5);
                host->Send(me, DPID_ALLPLAYERS, DPSEND_GUARANTEED, buffer, size + 5);
            }
            size = sizeof buffer - 5;
        }
        Windows::Sleep(1);
    }
}

TEST(CrossProcess, JoinExchangeAndLoseTheHostWhenItsProgramEnds) {
    LoadNetworkSettings();
    gEnumerationPort = freeUdpPort();
    gEnumerationTargetPort = freeUdpPort();
    gServerPort = freeUdpPort();
    std::strcpy(gBroadcastAddress, "127.0.0.1");
    std::strcpy(gGameName, "GXII");

    // The other program's preferences: loopback and the same free ports.
    char folder[] = "/tmp/vt2-dplay-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string config = std::string(folder) + "/vastmark-tolvane-2";
    mkdir(config.c_str(), 0755);
    // The temporary stream dies at the end of this statement, which flushes and closes the file
    // before the child starts. The target port and server port match this program's own; the
    // enumeration port is the child's alone.
    std::ofstream(config + "/preferences.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n\t<key>network</key>\n\t<dict>\n"
        << "\t\t<key>broadcastAddress</key>\n\t\t<string>127.0.0.1</string>\n"
        << portEntry("enumerationPort", freeUdpPort()) << portEntry("enumerationTargetPort", gEnumerationTargetPort)
        << portEntry("serverPort", gServerPort) << "\t</dict>\n</dict>\n</plist>\n";

    std::vector<std::string> env;
    // An inherited XDG_CONFIG_HOME is left out, since with two entries the child could read the
    // old one. The 16 characters compared include the equals sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.push_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + std::string(folder));
    env.push_back("VT2_DPLAY_HOST=1");
    std::vector<char*> envp;
    // The pointers reach into the strings of env, so env must not change between here and the
    // spawn.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=CrossProcess.HostProgram";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // Polls in real time. The condition runs once more to give the result, so it has to stay true
    // after it first held; the lambdas below therefore keep their outcome in variables outside
    // themselves.
    auto until = [](const std::function<bool()>& condition, int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!condition() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    };

    IDirectPlayImp4* client = new IDirectPlayImp4;
    DPSESSIONDESC2 found{};
    // The other program needs a moment to start: ask again until it answers.
    bool seen = until(
        [&] {
            client->EnumSessions(nullptr, 0, keepFirst, &found, DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_RETURNSTATUS);
            if (found.dwSize) return true;
            static int calls = 0;
            // A request sent before the child listens is lost. Tries are at least 1 ms apart, so
            // each request gets about 200 ms or more before it is given up.
            if (++calls % 200 == 0) client->EndEnumeration();  // a fresh request
            return false;
        },
        20000);
    ASSERT_TRUE(seen);
    EXPECT_STREQ(found.lpszSessionNameA ? "Remote" : "", "Remote");
    EXPECT_EQ(found.guidInstance.Data1, htonl(INADDR_LOOPBACK));
    ASSERT_EQ(client->Open(&found, DPOPEN_JOIN), DP_OK);
    MPEventID event = nullptr;
    MPCreateEvent(&event);
    DPID me = 0;
    char name[] = "Joiner";
    DPNAME dpName{16, 0, name, name};
    ASSERT_EQ(client->CreatePlayer(&me, &dpName, event, nullptr, 0, 0), DP_OK);
    ASSERT_NE(client->PlayerAt(0), nullptr);
    DPID remote = client->PlayerAt(0)->id;

    char hello[] = "hello";
    ASSERT_EQ(client->Send(me, remote, DPSEND_GUARANTEED, hello, 5), DP_OK);
    std::string echoed;
    ASSERT_TRUE(until(
        [&] {
            uint8_t buffer[512];
            DWORD size = sizeof buffer;
            DPID from = 0, to = 0;
            while (client->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size) == DP_OK) {
                if (from == remote) echoed.assign(reinterpret_cast<char*>(buffer), size);
                // Receive leaves the message's length here, so the full capacity is restored
                // before the next call.
                size = sizeof buffer;
            }
            return !echoed.empty();
        },
        10000));
    EXPECT_EQ(echoed, "echo:hello");

    // Set while the peer still exists. Pings every 50 ms give ENet something to miss an
    // acknowledgement for, and the 300 ms maximum keeps the loss well inside the 5 second wait
    // below.
    enet_peer_timeout(client->ServerPeer(), 4, 100, 300);
    enet_peer_ping_interval(client->ServerPeer(), 50);
    // SIGKILL cannot be caught, so the host gets no chance to send a disconnect.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Reaps the child, so no zombie is left behind.
    waitpid(child, &status, 0);
    bool lost = false;
    ASSERT_TRUE(until(
        [&] {
            uint8_t buffer[512];
            DWORD size = sizeof buffer;
            DPID from = 0, to = 0;
            while (client->Receive(&from, &to, DPRECEIVE_ALL, buffer, &size) == DP_OK) {
                DWORD type = 0;
                std::memcpy(&type, buffer, 4);
                // The sender is checked too, because a player's data could begin with the same
                // four bytes.
                if (from == DPID_SYSMSG && type == DPSYS_SESSIONLOST) lost = true;
                size = sizeof buffer;
            }
            return lost;
        },
        5000));
    EXPECT_EQ(client->ServerPeer(), nullptr);
    EXPECT_EQ(client->PlayerAt(0), nullptr);
    client->Release();
    MPDeleteEvent(event);
    // From the inside out, as rmdir removes only empty folders.
    std::remove((config + "/preferences.plist").c_str());
    rmdir(config.c_str());
    rmdir(folder);
}
