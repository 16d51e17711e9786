// Bsocket: the online lobby's one TCP endpoint, a single stream socket with
// blocking calls. Failures are return values (-1 or a short count) with the
// error number kept in the object; nothing throws.
//
// One connected Bsocket may be used by two threads at once, one only reading
// and one only writing, while a third closes it: closes() shuts the
// connection down first, which wakes a blocked read, and the descriptor is
// released only when no call uses it any more, so a number the system hands
// out again is never read by a stale caller.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Lobby {

class Bsocket {
public:
    // States; each is a single bit.
    enum : int32_t { kConstructed = 1, kCreated = 2, kConnected = 4, kListening = 8, kClosed = 16 };

    Bsocket(int port, bool reusable, unsigned int capacity);
    Bsocket(const Bsocket&) = delete;
    Bsocket& operator=(const Bsocket&) = delete;
    virtual ~Bsocket();

    // 1 connected, -1 failure. Resolving and connecting together take at most
    // the lobby time-out.
    int connects(int port, const std::string& host);
    int connects(const std::string& host);
    int reconnects(int port, const std::string& host);
    // Listens at the stored port on every local address (empty host) or on
    // the given one; 1 or -1.
    int listens(unsigned int backlog);
    int listensOn(const std::string& host, int port, unsigned int backlog);
    // The new connection's descriptor, or -1.
    int accepts();

    int reads(char*& buffer);
    int readUntil(char* buffer, unsigned int size, const std::string& marker);
    int readUntil(char* buffer, int size, char terminator);
    int readExactly(char* buffer, unsigned int length);
    int writes(const char* data, unsigned int length);
    int _writes(const char* data, unsigned int length);
    int writeExactly(const char* data, unsigned int length);

    int closes();
    int _close(int descriptor);
    int _create_socket();
    int _init_addr(const std::string& host);

    int getState() const { return _state.load(); }
    int getPort() const { return _port.load(); }
    int getSocket() const { return _descriptor.load(); }
    void setSocket(int descriptor);
    void setCapacity(int capacity) { _capacity.store(capacity > 0 ? unsigned(capacity) : 1u); }
    int _WSAinit() { return 0; }
    int _WSAcleanup() { return 0; }

    int lastError() const { return _lastError.load(); }
    const std::string& host() const { return _host; }

    // Every later transfer fails (error ETIMEDOUT) once this many
    // milliseconds have passed; 0 removes the bound. For one-shot exchanges.
    void setDeadline(int milliseconds);
    // A send that moves nothing for this long fails (for long-lived channels).
    void setWriteTimeout(int milliseconds);
    // Ends both directions of the connection without releasing the
    // descriptor: a blocked read or write on another thread returns.
    void shutdownConnection();
    // Ends the sending direction only: the peer reads the end of the stream
    // while this side can still read what the peer sends before it closes.
    void shutdownSending();
    // The peer's dotted address, or empty (last error set).
    std::string peerAddress();
    // The local port after listens (useful with port 0).
    int boundPort();

private:
    int acquire();
    void releaseUse();
    int recvSome(int descriptor, char* buffer, std::size_t length);
    int sendSome(int descriptor, const char* data, std::size_t length);
    bool waitReady(int descriptor, bool forWriting);
    void keepError(int error) { _lastError.store(error); }

    std::atomic<int32_t> _port;
    bool _reusable;
    std::atomic<uint32_t> _capacity;
    std::string _host;
    std::atomic<int32_t> _state{kConstructed};
    std::atomic<int32_t> _descriptor{-1};
    unsigned char _address[16] = {};
    std::atomic<int32_t> _lastError{-12345};

    std::mutex _use;                 // guards the three below
    int _users = 0;                  // calls using a descriptor right now
    std::vector<int> _toRelease;     // closed descriptors still in use
    std::atomic<int64_t> _deadline{0};  // steady-clock nanoseconds, 0 none
};

}  // namespace Lobby
