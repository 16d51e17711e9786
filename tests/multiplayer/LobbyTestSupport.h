// Helpers of the lobby tests: a byte source in memory with the socket's
// reading calls, a raw wire client that speaks the remote-call framing
// without registering any identity, a lobby client in a child program, and
// the process's thread count.
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "multiplayer/Bsocket.h"
#include "multiplayer/RPC.h"

extern char** environ;

namespace lobbytest {

using namespace std::chrono_literals;

// Bytes in memory read like a socket: readUntil, readExactly, getSocket.
class MemorySource {
public:
    MemorySource(const void* data, std::size_t size)
        : _data(static_cast<const char*>(data)), _size(size) {}
    explicit MemorySource(const std::string& bytes) : MemorySource(bytes.data(), bytes.size()) {}

    int readUntil(char* buffer, int size, char terminator) {
        if (size < 2) return -1;
        for (int i = 0;; ++i) {
            if (_at >= _size) return -1;
            buffer[i] = _data[_at++];
            if (i == size - 2) return -1;
            if (buffer[i] == terminator) return i + 1;
        }
    }
    int readExactly(char* buffer, unsigned int length) {
        const std::size_t count = std::min<std::size_t>(length, _size - _at);
        std::memcpy(buffer, _data + _at, count);
        _at += count;
        return int(count);
    }
    int getSocket() const { return _at < _size ? 3 : -1; }
    std::size_t left() const { return _size - _at; }

private:
    const char* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// Frames a message: length text, NUL, message.
inline std::string frame(const std::vector<char>& message) {
    std::string out = std::to_string(message.size());
    out += '\0';
    out.append(message.data(), message.size());
    return out;
}
inline std::string frame(const std::string& message) { return frame(std::vector<char>(message.begin(), message.end())); }

// One decoded call.
struct Call {
    uint32_t type = 0;
    Lobby::QNCID from, to;
    std::string arguments;

    // The i-th argument of the given kinds ('n' number, 't' text).
    uint32_t number(const char* kinds, int index) const { return uint32_t(std::stoul(field(kinds, index))); }
    std::string text(const char* kinds, int index) const { return field(kinds, index); }

private:
    std::string field(const char* kinds, int index) const {
        std::size_t at = 0;
        for (int i = 0; kinds[i]; ++i) {
            if (at + 4 > arguments.size()) return "";
            const uint32_t word = Lobby::UInteger4::fromBytes(arguments.data() + at).value();
            at += 4;
            if (kinds[i] == 'n') {
                if (i == index) return std::to_string(word);
            } else {
                if (i == index) return std::string(arguments.data() + at, word ? word - 1 : 0);
                at += word;
            }
        }
        return "";
    }
};

// A channel client that does not register: it sends raw bytes and reads
// calls with a time limit.
class WireClient {
public:
    explicit WireClient(int port) : _socket(0, true, 10000) { _connected = _socket.connects(port, "127.0.0.1") == 1; }
    // A client with a small receive buffer: one that stops reading fills up
    // quickly.
    WireClient(int port, int receiveBuffer) : _socket(0, true, 10000) {
        const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        _socket.setSocket(descriptor);
    }
    bool connected() const { return _connected; }
    Lobby::Bsocket& socket() { return _socket; }

    void sendRaw(const std::string& bytes) { _socket.writeExactly(bytes.data(), unsigned(bytes.size())); }
    template <class... Args>
    void call(Lobby::RPCType type, const Args&... args) {
        sendRaw(frame(Lobby::BuildRPC(_session, _session, type, args...)));
    }

    // The next call, or false after the time limit or at the end of the stream.
    bool next(Call& call, std::chrono::milliseconds limit = 8000ms) {
        _socket.setDeadline(int(limit.count()));
        char* data = nullptr;
        int32_t size = 0;
        const bool ok = Lobby::NetworkReader<Lobby::Bsocket>::readMessage(_socket, 10000, data, size);
        _socket.setDeadline(0);
        if (!ok) return false;
        Lobby::RPCData header;
        std::memcpy(&header, data, sizeof header);
        call.type = header.type;
        call.from = {header.fromKind, header.fromNumber};
        call.to = {header.toKind, header.toNumber};
        call.arguments.assign(data + 24, size - 24);
        delete[] data;
        if (call.type == Lobby::RPC_SET_WRAPPER_ID) _session = {Lobby::kSessionKind, call.number("n", 0)};
        return true;
    }
    // Reads calls until one of the type arrives; the types seen go to `seen`.
    bool until(uint32_t type, Call& call, std::vector<uint32_t>* seen = nullptr,
               std::chrono::milliseconds limit = 8000ms) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !next(call, left)) return false;
            if (seen) seen->push_back(call.type);
            if (call.type == type) return true;
        }
    }
    // The next `count` calls (fewer when they do not come in time).
    std::vector<Call> take(std::size_t count, std::chrono::milliseconds limit = 8000ms) {
        std::vector<Call> calls;
        Call call;
        while (calls.size() < count && next(call, limit)) calls.push_back(call);
        return calls;
    }
    // Every call that arrives within the time.
    std::vector<Call> drain(std::chrono::milliseconds quiet = 200ms) {
        std::vector<Call> calls;
        Call call;
        while (next(call, quiet)) calls.push_back(call);
        return calls;
    }
    Lobby::QNCID session() const { return _session; }
    void setSession(Lobby::QNCID id) { _session = id; }

private:
    Lobby::Bsocket _socket;
    bool _connected = false;
    Lobby::QNCID _session;
};

inline std::vector<uint32_t> typesOf(const std::vector<Call>& calls) {
    std::vector<uint32_t> types;
    for (const Call& call : calls) types.push_back(call.type);
    return types;
}

// The folder of the running program (the test programs and the child
// client sit together).
inline std::string programFolder() {
    char path[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string text(path, n > 0 ? std::size_t(n) : 0);
    return text.substr(0, text.rfind('/'));
}

// A lobby client in a child program, ended by its process id.
class ChildClient {
public:
    explicit ChildClient(int timeoutMilliseconds = 10000) {
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        const std::string program = programFolder() + "/lobby_test_client";
        const std::string timeout = std::to_string(timeoutMilliseconds);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--timeout"),
                        const_cast<char*>(timeout.c_str()), nullptr};
        if (posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        _in = toChild[1];
        _out = fromChild[0];
    }
    ~ChildClient() {
        kill();
        if (_in >= 0) close(_in);
        if (_out >= 0) close(_out);
    }
    ChildClient(const ChildClient&) = delete;
    ChildClient& operator=(const ChildClient&) = delete;

    bool running() const { return _pid > 0; }
    // Ends the child at once (its connection drops as a crash would).
    void kill() {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }
    // Sends one command and answers its one-line reply ("" after the limit).
    std::string command(const std::string& line, std::chrono::milliseconds limit = 15000ms) {
        const std::string text = line + "\n";
        if (write(_in, text.data(), text.size()) != ssize_t(text.size())) return "";
        return readLine(limit);
    }
    // Connects through the directory, starts the channel, waits for the
    // session id and logs in; true when the login was answered 0.
    bool enter(int directoryPort, const std::string& name, const std::string& game = "GXII",
               const std::string& channel = "Main") {
        if (command("connect 127.0.0.1 " + std::to_string(directoryPort) + " " + game + " " + channel) != "connect 0")
            return false;
        if (command("start") != "start 1" || command("wait") != "wait 1") return false;
        if (name.empty()) return true;
        command("login " + name);
        return command("await 13 0 5000").rfind("await 1", 0) == 0;
    }

private:
    std::string readLine(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const std::size_t newline = _buffer.find('\n');
            if (newline != std::string::npos) {
                std::string line = _buffer.substr(0, newline);
                _buffer.erase(0, newline + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return "";
            pollfd p{_out, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(_out, chunk, sizeof chunk);
            if (n <= 0) return "";
            _buffer.append(chunk, std::size_t(n));
        }
    }

    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    std::string _buffer;
};

// The threads of this process right now.
// A connection to a server on 127.0.0.1 from a loopback address of its own
// (127.0.0.0/8 is all this machine's), as from another machine.
inline std::unique_ptr<Lobby::Bsocket> connectFrom(const std::string& local, int port) {
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, local.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(descriptor, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (descriptor >= 0) ::close(descriptor);
        return nullptr;
    }
    auto socket = std::make_unique<Lobby::Bsocket>(0, true, 10000);
    socket->setSocket(descriptor);
    return socket;
}

inline int threadCount() {
    int count = 0;
    if (DIR* folder = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(folder))
            if (entry->d_name[0] != '.') ++count;
        closedir(folder);
    }
    return count;
}

// Polls a condition for up to the limit.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 10000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

}  // namespace lobbytest
