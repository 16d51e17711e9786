// The online lobby against the project's lobbyserver program (a child
// process): chat lines relayed from one client to three others per second,
// and the processor time of an idle connected lobby client (goal: below 2 %
// of one core).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

#include "../tests/multiplayer/LobbyTestSupport.h"
#include "multiplayer/ClientLobby.h"

using namespace Lobby;
using namespace lobbytest;

namespace {

// A lobbyserver child with one channel; ended by its process id.
class ServerProcess {
public:
    // Finds a port for the channel, starts the server with its standard output on a pipe and waits
    // for its ready line. After any failure directoryPort is still 0, which ready() reports as
    // false.
    ServerProcess() {
        Bsocket probe(0, true, 10000);
        // Port 0 lets the system pick a free port. The number is read before the probe closes, and
        // closing it frees the port for the server.
        probe.listensOn("127.0.0.1", 0, 1);
        channelPort = probe.boundPort();
        probe.closes();
        const std::string table = "/tmp/vt2-bench-lobby-" + std::to_string(getpid()) + ".txt";
        // The unnamed stream is destroyed at the end of this statement, so the table is written
        // out and closed before the child starts.
        std::ofstream(table) << "GXII;Main;127.0.0.1;" << channelPort << "\n";
        int fromChild[2];
        // Close-on-exec keeps both pipe ends out of the child; the copy made on descriptor 1 does
        // not inherit the flag and stays open.
        if (pipe2(fromChild, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        const std::string program = programFolder() + "/lobbyserver";
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--table"),
                        const_cast<char*>(table.c_str()), const_cast<char*>("--port"), const_cast<char*>("0"),
                        nullptr};
        // A failed spawn may leave pid undefined, so it is set back to -1 for the destructor's
        // test.
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a child that dies early ends the pipe, and the read
        // below returns 0 instead of waiting out the ten seconds.
        close(fromChild[1]);
        char line[64] = {};
        pollfd p{fromChild[0], POLLIN, 0};
        // One byte is left for the terminating zero. A line "ready 4711" sets directoryPort to
        // 4711; a line of another form leaves it 0.
        if (pid > 0 && poll(&p, 1, 10000) > 0 && read(fromChild[0], line, sizeof line - 1) > 0)
            std::sscanf(line, "ready %d", &directoryPort);
        close(fromChild[0]);
        std::remove(table.c_str());
    }
    ~ServerProcess() {
        // The test matters because kill with -1 would signal every process it may reach. Waiting
        // afterwards reaps the child.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    bool ready() const { return directoryPort > 0; }

    pid_t pid = -1;
    int channelPort = 0;
    int directoryPort = 0;
};

void initialiseOnce() {
    static bool done = [] {
        CQNIdentity::TotalInit(QNCID::QNNOID);
        CRPC::TotalInit();
        return true;
    }();
    (void)done;
}

void BM_ChatRelayedToThreeClients(benchmark::State& state) {
    initialiseOnce();
    ServerProcess server;
    if (!server.ready()) {
        state.SkipWithError("lobbyserver did not start");
        return;
    }
    WireClient sender(server.channelPort);
    Call call;
    // Every connection waits for its id call before the timed part, which keeps connecting out of
    // the measurement.
    sender.until(RPC_SET_WRAPPER_ID, call);
    std::vector<std::unique_ptr<WireClient>> receivers;
    for (int i = 0; i < 3; ++i) {
        receivers.push_back(std::make_unique<WireClient>(server.channelPort));
        receivers.back()->until(RPC_SET_WRAPPER_ID, call);
    }
    const int lines = 5000;
    const std::string text = "<sender>: a line of chat of an ordinary length, about sixty characters";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> readers;
        for (auto& receiver : receivers) {
            // Each reader has its own client and its own Call. It ends early if until fails, so
            // the join below does not wait for lines that will not come.
            readers.emplace_back([&receiver, lines] {
                Call received;
                for (int n = 0; n < lines;)
                    if (!receiver->until(RPC_CHAT_TO_CLIENT, received)) return;
                    else ++n;
            });
        }
        // The sender gets its own lines back too. They are read while it is still sending, or they
        // would pile up in the socket buffers.
        std::thread echoes([&] {
            Call received;
            for (int n = 0; n < lines && sender.until(RPC_CHAT_TO_CLIENT, received); ++n) {
            }
        });
        for (int n = 0; n < lines; ++n) sender.call(RPC_CHAT_TO_SERVER, text.c_str());
        for (auto& reader : readers) reader.join();
        echoes.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // This counts lines sent, not deliveries: 3 iterations of 5000 lines in 1.5 s give 10,000 a
    // second.
    state.counters["lines_per_second"] = double(lines) * double(state.iterations()) / seconds;
}
BENCHMARK(BM_ChatRelayedToThreeClients)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdleConnectedClientCpu(benchmark::State& state) {
    initialiseOnce();
    ServerProcess server;
    if (!server.ready()) {
        state.SkipWithError("lobbyserver did not start");
        return;
    }
    auto client = std::make_unique<ClientLobby>(10000);
    // The steps depend on this order, and the first failure skips the rest; connect reports
    // success as 0.
    if (client->connect("127.0.0.1", unsigned(server.directoryPort), "GXII", "Main") != 0 || !client->rpc.start() ||
        !client->waitForID()) {
        state.SkipWithError("the lobby client did not connect");
        return;
    }
    client->login("idle");
    // A pause lets the login traffic settle before the sample.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double percent = 0;
    for (auto _ : state) {
        timespec before{}, after{};
        // This clock adds up all threads of this process, the client's included, but not the
        // server child.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        // The nanosecond part may be negative: from 5.9 s to 6.1 s is 1 - 0.8 = 0.2 s. Over the
        // two seconds slept, 0.03 s used gives 1.5 %.
        const double used = double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) / 1e9;
        percent = used / 2.0 * 100.0;
    }
    state.counters["cpu_percent_of_one_core"] = percent;
    client.reset();
}
BENCHMARK(BM_IdleConnectedClientCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
