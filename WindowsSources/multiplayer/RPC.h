// The lobby's remote-call channel: one end of a TCP connection over which
// calls name their sender and receiver by lobby id, a call type and the
// call's arguments. Outgoing calls are queued and written by a writer thread;
// a reader thread reads incoming calls, checks them and hands each to the
// handler of its type, which decodes the arguments and calls a member of the
// receiver.
//
// Framing: the message length as decimal digits and a NUL, then the message:
// a 24-byte header of little-endian words (total size, sender kind and
// number, receiver kind and number, call type) and the arguments, each number
// 4 bytes big-endian, each text a big-endian length (characters + 1), the
// characters and a NUL.
//
// What arrives is outside input. Before anything is dispatched the reader
// checks: at least 24 bytes; the header's size equal to what was read; a type
// below 24 that has a handler; the arguments filling the message exactly,
// every text inside it and ending in its NUL; and the receiver being this
// channel's own object (the lobby client on a client, the connection's
// session on a server) of the handler's class. Anything else is dropped and
// logged with the peer.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/List.h"
#include "multiplayer/Bsocket.h"
#include "multiplayer/LobbyThreads.h"
#include "multiplayer/QNIdentity.h"

namespace Lobby {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the message header is kept in little-endian order in memory");

enum RPCType : uint32_t {
    RPC_HOST = 0,
    RPC_HOST_RETURN = 1,
    RPC_JOIN = 2,
    RPC_JOIN_RETURN = 3,
    RPC_LEAVE = 4,
    RPC_LEAVE_RETURN = 5,
    RPC_REMOVE = 6,
    RPC_REMOVE_RETURN = 7,
    RPC_LAUNCH = 10,
    RPC_LAUNCH_RETURN = 11,
    RPC_LOGIN = 12,
    RPC_LOGIN_RETURN = 13,
    RPC_SET_WRAPPER_ID = 14,
    RPC_INSERT_GAME = 15,
    RPC_REMOVE_GAME = 16,
    RPC_USER_JOIN_GAME = 17,
    RPC_USER_LEAVE_GAME = 18,
    RPC_USER_LOGOUT = 19,
    RPC_USER_LOGIN = 20,
    RPC_MESSAGE_GAME = 21,
    RPC_CHAT_TO_SERVER = 22,
    RPC_CHAT_TO_CLIENT = 23,
    RPC_TYPE_COUNT = 24,
};

// Kinds of message 21.
constexpr uint32_t kGameLaunched = 10;
constexpr uint32_t kGameClosed = 11;
constexpr uint32_t kGroupChat = 13;

// A number kept in big-endian byte order, ready to be copied into a message.
class UInteger4 {
public:
    UInteger4() = default;
    UInteger4(uint32_t value) {  // NOLINT: numbers convert freely, as on the wire
        for (int i = 0; i < 4; ++i) _bytes[i] = static_cast<unsigned char>((value >> (24 - 8 * i)) & 255);
    }
    uint32_t value() const {
        return (uint32_t(_bytes[0]) << 24) + (uint32_t(_bytes[1]) << 16) + (uint32_t(_bytes[2]) << 8) + _bytes[3];
    }
    operator uint32_t() const { return value(); }
    const unsigned char* bytes() const { return _bytes; }
    static UInteger4 fromBytes(const char* p) {
        UInteger4 u;
        std::memcpy(u._bytes, p, 4);
        return u;
    }

private:
    unsigned char _bytes[4] = {0, 0, 0, 0};
};

// The message header; the arguments follow it in the same block.
struct RPCData {
    uint32_t size;
    uint32_t fromKind;
    uint32_t fromNumber;
    uint32_t toKind;
    uint32_t toNumber;
    uint32_t type;
};
static_assert(sizeof(RPCData) == 24);
constexpr uint32_t kHeaderSize = 24;

// How each argument type travels.
template <class T>
struct RPCArgument;

template <>
struct RPCArgument<UInteger4> {
    static bool check(const char*, uint32_t length, uint32_t& offset) {
        if (length - offset < 4) return false;
        offset += 4;
        return true;
    }
    static UInteger4 decode(const char* p, uint32_t& offset) {
        UInteger4 u = UInteger4::fromBytes(p + offset);
        offset += 4;
        return u;
    }
};

template <>
struct RPCArgument<const char*> {
    static bool check(const char* p, uint32_t length, uint32_t& offset) {
        if (length - offset < 4) return false;
        const uint32_t textLength = UInteger4::fromBytes(p + offset).value();
        offset += 4;
        if (textLength < 1 || textLength > length - offset) return false;
        if (p[offset + textLength - 1] != '\0') return false;
        offset += textLength;
        return true;
    }
    static const char* decode(const char* p, uint32_t& offset) {
        const uint32_t textLength = UInteger4::fromBytes(p + offset).value();
        const char* text = p + offset + 4;
        offset += 4 + textLength;
        return text;
    }
};

template <>
struct RPCArgument<char*> {
    static bool check(const char* p, uint32_t length, uint32_t& offset) {
        return RPCArgument<const char*>::check(p, length, offset);
    }
    static char* decode(const char* p, uint32_t& offset) {
        return const_cast<char*>(RPCArgument<const char*>::decode(p, offset));
    }
};

class CHandler {
public:
    virtual ~CHandler() = default;
    // Whether the arguments fill exactly `length` bytes, every text inside.
    virtual bool Check(const char* arguments, uint32_t length) const = 0;
    // Whether the receiver is of the handler's class.
    virtual bool Accepts(CQNIdentity* receiver) const = 0;
    virtual void Notify(CQNIdentity* receiver, char* arguments) = 0;
};

// The handler of a call with the given argument types, over a member of the
// target class. Arguments are decoded in order; a text is a pointer into the
// message, valid until the handler returns.
template <class Target, class... Args>
class CRPCHandler : public CHandler {
public:
    using Method = void (Target::*)(Args...);
    explicit CRPCHandler(Method method) : _method(method) {}

    bool Check(const char* arguments, uint32_t length) const override {
        (void)arguments;
        uint32_t offset = 0;
        return (RPCArgument<Args>::check(arguments, length, offset) && ...) && offset == length;
    }
    bool Accepts(CQNIdentity* receiver) const override { return dynamic_cast<Target*>(receiver) != nullptr; }
    void Notify(CQNIdentity* receiver, char* arguments) override {
        (void)arguments;
        uint32_t offset = 0;
        // A braced list is evaluated left to right: the arguments in wire order.
        std::tuple<Args...> values{RPCArgument<Args>::decode(arguments, offset)...};
        (void)offset;
        Target* target = static_cast<Target*>(receiver);
        std::apply([&](auto... value) { (target->*_method)(value...); }, values);
    }

private:
    Method _method;
};

template <class T>
using CRPC0 = CRPCHandler<T>;
template <class T, class A>
using CRPC1 = CRPCHandler<T, A>;
template <class T, class A, class B>
using CRPC2 = CRPCHandler<T, A, B>;
template <class T, class A, class B, class C>
using CRPC3 = CRPCHandler<T, A, B, C>;
template <class T, class A, class B, class C, class D>
using CRPC4 = CRPCHandler<T, A, B, C, D>;
template <class T, class A, class B, class C, class D, class E, class F, class G>
using CRPC7 = CRPCHandler<T, A, B, C, D, E, F, G>;

class CRPC {
public:
    CRPC(Bsocket& socket, unsigned int maximum);
    CRPC(const CRPC&) = delete;
    CRPC& operator=(const CRPC&) = delete;
    // Frees what is left; the owner has joined both threads before.
    virtual ~CRPC();

    // The one object this channel delivers calls to.
    void setReceiver(CQNIdentity* receiver) { _receiver.store(receiver); }
    // Names the peer in the channel's reports.
    void setPeerName(const std::string& name);

    // Starts the reader, then the writer; 1 when both run.
    int start();
    void* run();
    void readNet();
    void writeNet();
    void ProcessAllNotifications();
    int joinNetReader() { return _readerThread->join() ? 1 : 0; }
    int joinNetWriter() { return _writerThread->join() ? 1 : 0; }
    int stop();
    void Receive(const char* data, int size);

    // Queues a copy of a message built by the caller. A channel holding more
    // than kMaximumQueuedBytes ends its connection instead.
    void Send(const RPCData* message);
    // Waits until the writer has written every message queued so far, or
    // has ended, or `milliseconds` have passed; true when all were written.
    // For a last message before the channel is closed.
    bool waitUntilSent(int milliseconds);
    // Leaves the channel as a peer that goes: the writer sends what is
    // queued and stops, the sending side is shut, and the reader goes on
    // until the peer has ended its side too, at most `milliseconds`. A
    // channel server ends its side only after it has logged the connection's
    // user out, so a new connection may log in with the same name at once.
    // True when the peer ended its side (or the reader had already ended).
    bool hangUp(int milliseconds);

    bool isRunning() const { return _running.load() == 1; }
    // True once the reader loop has ended (or the reader never started and
    // the channel was stopped).
    bool readerEnded() const { return _readerEnded.load(); }
    Bsocket& socket() { return _socket; }
    NetworkReader<Bsocket>& networkReader() { return _networkReader; }
    // Messages dropped by the checks, for tests and diagnostics.
    int32_t droppedCount() const { return _dropped.load(); }

    static void TotalInit();
    static void TotalCleanup();
    static CHandler* handler(uint32_t type);

private:
    struct Received {
        char* data;
        int32_t size;
        bool operator==(const Received& other) const { return data == other.data; }
    };

    void queueStopMarker();
    void drop(const char* reason, const RPCData* header);
    void endConnection(const char* reason);

    CList<Received> _received;
    Bsocket& _socket;
    NetworkReader<Bsocket> _networkReader;
    PThread<CRPC>* _readerThread;
    PThread<CRPC>* _writerThread;
    PSemaphoreList<NetworkBuffer> _sendQueue;
    int64_t _queuedBytes = 0;   // under the send queue's lock
    bool _overflowed = false;   // under the send queue's lock
    std::atomic<int32_t> _running{0};
    std::atomic<bool> _readerEnded{false};
    std::atomic<CQNIdentity*> _receiver{nullptr};
    std::atomic<int32_t> _dropped{0};
    // Messages queued by Send and not yet written (or failed).
    std::atomic<int32_t> _unsent{0};
    std::string _peer = "unknown peer";  // set before start

    static std::atomic<CHandler*> _RPCTable[RPC_TYPE_COUNT];
};

namespace detail {

inline void appendArgument(std::vector<char>& out, UInteger4 value) {
    out.insert(out.end(), value.bytes(), value.bytes() + 4);
}
inline void appendArgument(std::vector<char>& out, unsigned int value) { appendArgument(out, UInteger4(value)); }
inline void appendArgument(std::vector<char>& out, const char* text) {
    const std::size_t length = std::strlen(text) + 1;
    appendArgument(out, UInteger4(static_cast<uint32_t>(length)));
    out.insert(out.end(), text, text + length);
}
inline void appendArgument(std::vector<char>& out, const std::string& text) { appendArgument(out, text.c_str()); }

}  // namespace detail

// Builds one call (header and arguments) without sending it.
template <class... Args>
std::vector<char> BuildRPC(QNCID from, QNCID to, RPCType type, const Args&... args) {
    std::vector<char> message(kHeaderSize);
    (detail::appendArgument(message, args), ...);
    RPCData header{static_cast<uint32_t>(message.size()), from.kind, from.number, to.kind, to.number, type};
    std::memcpy(message.data(), &header, sizeof header);
    return message;
}

// Encodes a call and queues it on the channel; nothing is sent while the
// sender or the receiver has no id.
template <class... Args>
void NotifyRPC(CRPC& channel, CQNIdentity* from, CQNIdentity* to, RPCType type, const Args&... args) {
    const QNCID fromId = from ? from->getID() : QNCID::QNNOID;
    const QNCID toId = to ? to->getID() : QNCID::QNNOID;
    if (fromId == QNCID::QNNOID || toId == QNCID::QNNOID) {
        HX_assert_failed("pFrom->IsCreated() && pTo->IsCreated()", __FILE__, __LINE__);
        return;
    }
    std::vector<char> message = BuildRPC(fromId, toId, type, args...);
    channel.Send(reinterpret_cast<const RPCData*>(message.data()));
}

}  // namespace Lobby
