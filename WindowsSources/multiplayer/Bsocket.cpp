/*
 * Wraps one IPv4 TCP socket so that several threads can use it while another closes it. Calls that
 * move data borrow the descriptor through acquire and hand it back through releaseUse; closes and
 * setSocket take it out of service at once, but its number is released only when no borrower is
 * left. Connecting and listening both start by creating a socket and filling in an address. Reads
 * and writes go through two helpers that first wait for the optional deadline. Failures are kept
 * with keepError and mostly reported as -1, though the exact-length calls return the bytes moved.
 */
#include "multiplayer/Bsocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "multiplayer/LobbyThreads.h"

namespace Lobby {

namespace {

// The steady clock is used because a deadline must not move when the system time is changed.
int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The system's close; the platform table's closesocket does the same.
int closeDescriptor(int descriptor) { return ::close(descriptor); }

}  // namespace

// A capacity of 0 becomes 1: reads takes a chunk of exactly the capacity as a sign to go on, and
// with 0 it would never stop.
Bsocket::Bsocket(int port, bool reusable, unsigned int capacity)
    : _port(port), _reusable(reusable), _capacity(capacity ? capacity : 1) {}

Bsocket::~Bsocket() {
    // closes takes _use itself and the mutex is not recursive, so the lock comes after it. No
    // other thread may still be inside a call here, since the waiting numbers are closed whatever
    // _users says.
    closes();
    std::lock_guard<std::mutex> hold(_use);
    for (int descriptor : _toRelease) closeDescriptor(descriptor);
    _toRelease.clear();
}

int Bsocket::acquire() {
    // The test and the count happen under the mutex that closes also holds. So either closes sees
    // this user and postpones the release, or this call sees -1. Every successful acquire needs
    // one releaseUse.
    std::lock_guard<std::mutex> hold(_use);
    const int descriptor = _descriptor.load();
    if (descriptor < 0) return -1;
    ++_users;
    return descriptor;
}

void Bsocket::releaseUse() {
    std::lock_guard<std::mutex> hold(_use);
    // The last user closes the postponed numbers. Closing earlier would let the system give the
    // number to a new connection while a call here still reads or writes under it.
    if (--_users == 0) {
        for (int descriptor : _toRelease) closeDescriptor(descriptor);
        _toRelease.clear();
    }
}

int Bsocket::_create_socket() {
    // Close-on-exec keeps child programs from inheriting the connection.
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        keepError(errno);
        return -1;
    }
    {
        std::lock_guard<std::mutex> hold(_use);
        // A descriptor still stored (a failed connect) is given back first.
        const int previous = _descriptor.exchange(descriptor);
        if (previous >= 0) {
            if (_users > 0)
                _toRelease.push_back(previous);
            else
                closeDescriptor(previous);
        }
    }
    const int one = 1;
    // Must be set before bind, which is where address reuse is decided.
    if (_reusable && setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) {
        keepError(errno);
        LOBBY_ERR("setsockopt reusable");
        return -1;
    }
    // Turns off the gathering of small writes, so short messages leave without waiting for earlier
    // ones to be acknowledged.
    if (setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) != 0) {
        keepError(errno);
        LOBBY_ERR("setsockopt nodelay");
        return -1;
    }
    _state.store(kCreated);
    return 1;
}

int Bsocket::_init_addr(const std::string& host) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(_port.load()));
    // An empty host leaves the address zeroed, which for bind means every local interface.
    if (!host.empty()) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* answer = nullptr;
        const int result = getaddrinfo(host.c_str(), nullptr, &hints, &answer);
        if (result != 0 || !answer) {
            // A failed lookup keeps a getaddrinfo code here, not an errno value, so the two must
            // not be read with the same table.
            keepError(result != 0 ? result : EAI_NONAME);
            if (answer) freeaddrinfo(answer);
            return -1;
        }
        address.sin_addr = reinterpret_cast<sockaddr_in*>(answer->ai_addr)->sin_addr;
        freeaddrinfo(answer);
    }
    // Guards the copy below: it fills the member exactly only while both sizes agree.
    static_assert(sizeof address == sizeof _address);
    std::memcpy(_address, &address, sizeof address);
    return 0;
}

int Bsocket::connects(int port, const std::string& host) {
    _host = host;
    if (_create_socket() == -1) return -1;
    if (port <= 0) LOBBY_ERR("Port not set to valid portnumber! (Port is zero)\n");
    if (host.empty()) LOBBY_ERR("No host specified");
    _port.store(port);
    if (_init_addr(host) == -1) return -1;

    // Borrowed for the whole attempt, so that a closes from another thread can't release the
    // number between connect, poll and the restoring of the flags.
    const int descriptor = acquire();
    if (descriptor < 0) return -1;
    // The connect is bounded by the lobby time-out: started without blocking,
    // awaited with poll, and the socket made blocking again.
    const int flags = fcntl(descriptor, F_GETFL, 0);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    int result = ::connect(descriptor, reinterpret_cast<sockaddr*>(_address), sizeof(sockaddr_in));
    int error = result == 0 ? 0 : errno;
    if (result != 0 && error == EINPROGRESS) {
        pollfd p{descriptor, POLLOUT, 0};
        int ready;
        do {
            // An interrupted wait is simply started again.
            ready = ::poll(&p, 1, lobbyTimeoutMilliseconds());
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            error = ETIMEDOUT;
        } else if (ready < 0) {
            error = errno;
        } else {
            socklen_t length = sizeof error;
            // Poll only tells that the attempt has ended. Whether it succeeded is in SO_ERROR,
            // which is 0 for a connection and otherwise the reason, such as a refusal.
            if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        }
    }
    // Restored on success and failure alike, because the read and write helpers count on a
    // blocking socket.
    fcntl(descriptor, F_SETFL, flags);
    releaseUse();
    if (error != 0) {
        keepError(error);
        return -1;
    }
    _state.store(kConnected);
    return 1;
}

int Bsocket::connects(const std::string& host) {
    _host = host;
    if (_create_socket() == -1) return -1;
    if (host.empty()) {
        std::fputs("No host specified", stderr);
        return -1;
    }
    if (_port.load() == 0) {
        std::fputs("Port not set to valid portnumber! (Port is zero)\n", stderr);
        return -1;
    }
    return connects(_port.load(), host);
}

int Bsocket::reconnects(int port, const std::string& host) {
    // The result is ignored: -1 here may just mean that nothing was open yet.
    closes();
    return connects(port, host);
}

int Bsocket::listens(unsigned int backlog) { return listensOn("", _port.load(), backlog); }

int Bsocket::listensOn(const std::string& host, int port, unsigned int backlog) {
    _port.store(port);
    if (_create_socket() == -1) return -1;
    if (_init_addr(host) == -1) return -1;
    const int descriptor = _descriptor.load();
    if (::bind(descriptor, reinterpret_cast<sockaddr*>(_address), sizeof(sockaddr_in)) != 0 ||
        ::listen(descriptor, static_cast<int>(backlog)) != 0) {
        keepError(errno);
        return -1;
    }
    _state.store(kListening);
    return 1;
}

int Bsocket::accepts() {
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return -1;
    }
    // The deadline plays no part here; accept waits as long as it takes. The new descriptor is not
    // stored in this object, so the caller owns it and must close it or hand it to setSocket.
    int connection;
    do {
        connection = ::accept4(descriptor, nullptr, nullptr, SOCK_CLOEXEC);
    } while (connection < 0 && errno == EINTR);
    // Saved before releaseUse, which may close descriptors and overwrite errno.
    const int error = errno;
    releaseUse();
    if (connection < 0) {
        keepError(error);
        errno = error;
        std::perror("accept: ");
        return -1;
    }
    return connection;
}

bool Bsocket::waitReady(int descriptor, bool forWriting) {
    // The deadline is a point in time, not a span for each call, so a read made of many small
    // steps shares one limit. Without a deadline the helper returns at once and the following call
    // blocks by itself.
    const int64_t deadline = _deadline.load();
    if (deadline == 0) return true;
    for (;;) {
        const int64_t left = deadline - nowNanoseconds();
        if (left <= 0) break;
        pollfd p{descriptor, short(forWriting ? POLLOUT : POLLIN), 0};
        // Rounded up to whole milliseconds: with 0.2 ms left poll gets 1, not 0, which would spin
        // until the deadline. A timed-out or interrupted poll goes round again and is judged by
        // the clock.
        const int ready = ::poll(&p, 1, int((left + 999999) / 1000000));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) {
            keepError(errno);
            return false;
        }
    }
    keepError(ETIMEDOUT);
    errno = ETIMEDOUT;
    return false;
}

int Bsocket::recvSome(int descriptor, char* buffer, std::size_t length) {
    // A passed deadline gives -1 like any error; 0 is left to mean that the peer has ended its
    // side.
    if (!waitReady(descriptor, false)) return -1;
    ssize_t count;
    do {
        count = ::recv(descriptor, buffer, length, 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0) keepError(errno);
    return static_cast<int>(count);
}

int Bsocket::sendSome(int descriptor, const char* data, std::size_t length) {
    if (!waitReady(descriptor, true)) return -1;
    ssize_t count;
    do {
        // MSG_NOSIGNAL: a peer that has gone away gives -1 (EPIPE), never a
        // signal that ends the program.
        count = ::send(descriptor, data, length, MSG_NOSIGNAL);
    } while (count < 0 && errno == EINTR);
    if (count < 0) keepError(errno);
    return static_cast<int>(count);
}

int Bsocket::reads(char*& buffer) {
    // Cleared first, so the caller finds null on every failure and at end of stream. On a positive
    // result the caller owns the array and frees it with delete[]; no terminating zero is added.
    buffer = nullptr;
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return -1;
    }
    const uint32_t capacity = _capacity.load();
    std::size_t total = 0;
    char* data = new char[capacity];
    int result;
    for (;;) {
        const int count = recvSome(descriptor, data + total, capacity);
        // A full chunk suggests that more is waiting, so the buffer grows by one chunk and the
        // loop reads again. With a capacity of 1024 and 2500 bytes waiting, the chunks are 1024,
        // 1024 and 452.
        if (count == int(capacity)) {
            total += capacity;
            char* grown = new char[total + capacity];
            std::memcpy(grown, data, total);
            delete[] data;
            data = grown;
            continue;
        }
        // An error discards the chunks already read, while an end of stream after some data still
        // delivers them.
        if (count < 0) {
            delete[] data;
            result = -1;
        } else if (count == 0 && total == 0) {
            delete[] data;
            result = 0;
        } else {
            buffer = data;
            result = static_cast<int>(total + count);
        }
        break;
    }
    releaseUse();
    return result;
}

int Bsocket::readUntil(char* buffer, unsigned int size, const std::string& marker) {
    // A size below 2 must be refused, as size - 2 would wrap around for an unsigned value.
    if (!buffer || size < 2) return -1;
    // The zeros keep the text terminated for strstr after each byte. The last byte is never
    // written: with size 10 at most 9 bytes are read.
    std::memset(buffer, 0, size);
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return -1;
    }
    int result = -1;
    for (unsigned int i = 0;; ++i) {
        // One byte at a time, so nothing behind the marker is taken from the stream and the next
        // read starts right after it.
        const int count = recvSome(descriptor, buffer + i, 1);
        if (std::strstr(buffer, marker.c_str())) {
            result = static_cast<int>(i + 1);
            break;
        }
        if (count <= 0 || i == size - 2) break;
    }
    releaseUse();
    return result;
}

int Bsocket::readUntil(char* buffer, int size, char terminator) {
    // The bound comes before the comparison: the longest accepted read is
    // size - 2 bytes, the terminator included.
    if (!buffer || size < 2) return -1;
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return -1;
    }
    int result = -1;
    for (int i = 0;; ++i) {
        if (recvSome(descriptor, buffer + i, 1) <= 0) break;
        // With size 10, the byte at index 8 ends the read unmatched, so the terminator must come
        // by index 7. Unlike the marker version, this one does not clear the buffer.
        if (i == size - 2) break;
        if (buffer[i] == terminator) {
            result = i + 1;
            break;
        }
    }
    releaseUse();
    return result;
}

int Bsocket::readExactly(char* buffer, unsigned int length) {
    if (length == 0) return 0;
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return 0;
    }
    unsigned int received = 0;
    while (received < length) {
        const int count = recvSome(descriptor, buffer + received, length - received);
        // End of stream, error and deadline all end the loop alike, so the caller has to compare
        // the result with length to notice a short read.
        if (count <= 0) break;
        received += static_cast<unsigned int>(count);
    }
    releaseUse();
    return static_cast<int>(received);
}

int Bsocket::writes(const char* data, unsigned int length) {
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return -1;
    }
    // A single send, which may take fewer bytes than asked for; writeExactly is the call that
    // repeats until all are gone.
    const int count = sendSome(descriptor, data, length);
    releaseUse();
    return count;
}

int Bsocket::_writes(const char* data, unsigned int length) { return writes(data, length); }

int Bsocket::writeExactly(const char* data, unsigned int length) {
    if (length == 0) return 0;
    // One borrow covers all the pieces, so they go to the same connection even if setSocket
    // replaces the descriptor meanwhile.
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return 0;
    }
    unsigned int sent = 0;
    while (sent < length) {
        const int count = sendSome(descriptor, data + sent, length - sent);
        if (count <= 0) break;  // -1, or a send time-out that moved nothing
        sent += static_cast<unsigned int>(count);
    }
    releaseUse();
    return static_cast<int>(sent);
}

int Bsocket::closes() {
    int result = 0;
    {
        std::lock_guard<std::mutex> hold(_use);
        const int state = _state.load();
        // Nothing open, or closed before: -1 without a logged error, so a second call does no
        // harm.
        if (state == kConstructed || state == kClosed) return -1;
        // Taken out before anything else, so that no later acquire can get it.
        const int descriptor = _descriptor.exchange(-1);
        if (descriptor >= 0) {
            // Shutting down first wakes a read or write blocked on another
            // thread; the number is released once no call uses it.
            ::shutdown(descriptor, SHUT_RDWR);
            if (_users > 0) {
                // The close is left to the last releaseUse, and the result stays 0.
                _toRelease.push_back(descriptor);
            } else {
                result = closeDescriptor(descriptor);
            }
        } else {
            result = -1;
            errno = EBADF;
        }
        if (result != 0) keepError(errno);
        _state.store(kClosed);
    }
    if (result != 0) LOBBY_ERR("The socket should be a closeable socket");
    return result;
}

// Closes a bare descriptor, such as one from accepts, without touching this object's own.
int Bsocket::_close(int descriptor) {
    const int result = closeDescriptor(descriptor);
    if (result != 0) {
        keepError(errno);
        LOBBY_ERR("The socket should be a closeable socket");
    }
    return result;
}

void Bsocket::setSocket(int descriptor) {
    std::lock_guard<std::mutex> hold(_use);
    const int previous = _descriptor.exchange(descriptor);
    // The object now owns the new descriptor and gives up the old one. Passing the descriptor it
    // already holds must not close it.
    if (previous >= 0 && previous != descriptor) {
        if (_users > 0)
            _toRelease.push_back(previous);
        else
            closeDescriptor(previous);
    }
    _state.store(kConnected);
}

void Bsocket::setDeadline(int milliseconds) {
    // Widened before multiplying, since 3000 ms is already 3000000000 ns, too much for 32 bits.
    // Zero or less removes the deadline.
    _deadline.store(milliseconds > 0 ? nowNanoseconds() + int64_t(milliseconds) * 1000000 : 0);
}

void Bsocket::setWriteTimeout(int milliseconds) {
    const int descriptor = acquire();
    if (descriptor < 0) return;
    // Split into seconds and microseconds: 2500 ms becomes 2 s and 500000 µs. The limit belongs to
    // this descriptor, so a newly created socket starts without it.
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    releaseUse();
}

// Ends both directions and wakes blocked calls, but keeps the descriptor; closes is still needed
// to release it.
void Bsocket::shutdownConnection() {
    const int descriptor = acquire();
    if (descriptor < 0) return;
    ::shutdown(descriptor, SHUT_RDWR);
    releaseUse();
}

// The peer sees the end of the stream, while its remaining answer can still be read here.
void Bsocket::shutdownSending() {
    const int descriptor = acquire();
    if (descriptor < 0) return;
    ::shutdown(descriptor, SHUT_WR);
    releaseUse();
}

std::string Bsocket::peerAddress() {
    const int descriptor = acquire();
    if (descriptor < 0) {
        keepError(EBADF);
        return std::string();
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    std::string text;
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        address.sin_family == AF_INET) {
        // INET_ADDRSTRLEN holds the longest dotted IPv4 address with its terminating zero.
        char dotted[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address.sin_addr, dotted, sizeof dotted)) text = dotted;
    } else {
        keepError(errno);
    }
    releaseUse();
    return text;
}

// Asks the system rather than _port, since listening on port 0 lets the system choose one. Returns
// 0 without a socket or on failure.
int Bsocket::boundPort() {
    const int descriptor = acquire();
    if (descriptor < 0) return 0;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    int port = 0;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0) port = ntohs(address.sin_port);
    releaseUse();
    return port;
}

}  // namespace Lobby
