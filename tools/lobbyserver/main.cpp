// lobbyserver: the lobby's directory and channel servers on 127.0.0.1.
//
//   lobbyserver [--table FILE] [--port N] [--script FILE] [--timeout MS] [--games N]
//
// --table   lines "game;channel;host;port" (default: game "GXII", channel
//           "Main" at 127.0.0.1:33944); a channel server runs for every port
//           of a row whose host is 127.0.0.1 or localhost, and port 0 gives
//           such a row a channel server of its own at a free port (no other
//           program can take it between choosing and listening).
// --port    the directory's port (default 33943).
// --script  answers sent in place of the directory's own, one per exchange
//           (escaped bytes, or "<silent>" for never answering): for testing
//           clients against malformed answers.
// --timeout the lobby time-out in milliseconds (default 10000).
// --games   the most games a channel holds (default 0: no limit).
//
// Prints "ready <directory port>" once everything listens, and runs until
// SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "multiplayer/ChannelServer.h"
#include "multiplayer/QNIdentity.h"
#include "multiplayer/RPC.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: lobbyserver [--table FILE] [--port N] [--script FILE] [--timeout MS] [--games N]\n");
    return 2;
}

bool number(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end && *end == '\0' && end != text && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tablePath, scriptPath;
    long directoryPort = 33943, timeout = 10000, games = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (option == "--table") {
            tablePath = value;
        } else if (option == "--script") {
            scriptPath = value;
        } else if (option == "--port") {
            if (!number(value, 0, 65535, directoryPort)) return usage();
        } else if (option == "--timeout") {
            if (!number(value, 1, 3600000, timeout)) return usage();
        } else if (option == "--games") {
            if (!number(value, 0, 1000000, games)) return usage();
        } else {
            return usage();
        }
    }

    std::vector<Lobby::DirectoryEntry> table;
    std::string error;
    if (tablePath.empty()) {
        table.push_back({"GXII", "Main", "127.0.0.1", 33944});
    } else if (!Lobby::DirectoryServer::readTable(tablePath, table, error)) {
        std::fprintf(stderr, "lobbyserver: %s\n", error.c_str());
        return 1;
    }
    std::vector<Lobby::DirectoryServer::ScriptedAnswer> script;
    if (!scriptPath.empty() && !Lobby::DirectoryServer::readScript(scriptPath, script, error)) {
        std::fprintf(stderr, "lobbyserver: %s\n", error.c_str());
        return 1;
    }

    // SIGINT and SIGTERM are taken by sigwait below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Lobby::setLobbyTimeoutMilliseconds(int(timeout));
    Lobby::CQNIdentity::TotalInit(Lobby::QNCID::QNNOID);
    Lobby::CRPC::TotalInit();

    std::set<int> ports;
    for (const auto& entry : table) {
        const bool local = entry.host == "127.0.0.1" || entry.host == "localhost";
        if (local && entry.port != 0) ports.insert(entry.port);
        if (!local && entry.port == 0) {
            std::fprintf(stderr, "lobbyserver: channel %s at %s needs a port\n", entry.channel.c_str(),
                         entry.host.c_str());
            return 1;
        }
    }
    std::vector<std::unique_ptr<Lobby::ChannelServer>> channels;
    auto listen = [&](int port) -> Lobby::ChannelServer* {
        auto server = std::make_unique<Lobby::ChannelServer>(unsigned(games));
        if (!server->start("127.0.0.1", port)) {
            std::fprintf(stderr, "lobbyserver: cannot listen at 127.0.0.1:%d\n", port);
            return nullptr;
        }
        channels.push_back(std::move(server));
        return channels.back().get();
    };
    for (int port : ports)
        if (!listen(port)) return 1;
    for (auto& entry : table) {
        if (entry.port != 0) continue;
        const Lobby::ChannelServer* server = listen(0);
        if (!server) return 1;
        entry.port = server->port();
    }
    Lobby::DirectoryServer directory(table);
    directory.setScript(script);
    if (!directory.start("127.0.0.1", int(directoryPort))) {
        std::fprintf(stderr, "lobbyserver: cannot listen at 127.0.0.1:%ld\n", directoryPort);
        return 1;
    }
    std::printf("ready %d\n", directory.port());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    directory.stop();
    for (auto& server : channels) server->stop();
    channels.clear();
    Lobby::CRPC::TotalCleanup();
    Lobby::CQNIdentity::TotalCleanup();
    return 0;
}
