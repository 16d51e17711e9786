/*
 * Moves lobby calls between a socket and the objects they name, with one reader and one writer
 * thread per channel. Send copies a call into a locked queue that writeNet empties; readNet reads
 * one message, checks it and runs its handler on the reader thread before it reads the next. The
 * two loops end each other: a failed write shuts the connection down so the reader's read ends,
 * and an ending reader queues an empty buffer that wakes the writer. All channels share one
 * handler table, which TotalInit has to fill before any call can be delivered.
 */
#include "multiplayer/RPC.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "multiplayer/ChannelServer.h"
#include "multiplayer/ClientLobby.h"

namespace Lobby {

// Indexed by call type. TotalInit sets no entry for 8 and 9, so those stay null and a message of
// either type is dropped as "no such call".
std::atomic<CHandler*> CRPC::_RPCTable[RPC_TYPE_COUNT];

CRPC::CRPC(Bsocket& socket, unsigned int maximum)
    : _socket(socket), _networkReader(maximum, socket), _readerThread(new PThread<CRPC>(this, "Noname Thread", 0)),
      _writerThread(new PThread<CRPC>(this, "Noname Thread", 0)) {}

// Received copies come from malloc and queued ones from new[], so each list is freed its own way.
// Nothing here stops the threads; they must have ended, because both use these lists.
CRPC::~CRPC() {
    for (Received& message : _received) std::free(message.data);
    _received.RemoveAll();
    _sendQueue.lock();
    for (NetworkBuffer& buffer : _sendQueue) delete[] buffer.data;
    _sendQueue.clear();
    _sendQueue.release();
    delete _writerThread;
    delete _readerThread;
}

void CRPC::setPeerName(const std::string& name) { _peer = name; }

void CRPC::TotalInit() {
    // The handlers hold nothing but their member pointers, so a table that
    // exists is kept as it is: a reader that uses an entry never sees it freed.
    if (_RPCTable[RPC_HOST].load()) return;
    lobbyLog().isEnabled(Hollin::Logging::kWarning);  // set the log up before any channel thread uses it
    CHandler* table[RPC_TYPE_COUNT] = {};
    table[RPC_HOST] = new CRPC4<NetLobbyWrapper, const char*, const char*, UInteger4, const char*>(&NetLobbyWrapper::host);
    table[RPC_HOST_RETURN] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::hostReturn);
    table[RPC_JOIN] = new CRPC1<NetLobbyWrapper, UInteger4>(&NetLobbyWrapper::join);
    table[RPC_JOIN_RETURN] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::joinReturn);
    table[RPC_LEAVE] = new CRPC0<NetLobbyWrapper>(&NetLobbyWrapper::leave);
    table[RPC_LEAVE_RETURN] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::leaveReturn);
    table[RPC_REMOVE] = new CRPC0<NetLobbyWrapper>(&NetLobbyWrapper::remove);
    table[RPC_REMOVE_RETURN] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::removeReturn);
    table[RPC_LAUNCH] = new CRPC0<NetLobbyWrapper>(&NetLobbyWrapper::launch);
    table[RPC_LAUNCH_RETURN] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::launchReturn);
    table[RPC_LOGIN] = new CRPC1<NetLobbyWrapper, const char*>(&NetLobbyWrapper::login);
    table[RPC_LOGIN_RETURN] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::loginReturn);
    table[RPC_SET_WRAPPER_ID] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::setNetLobbyWrapperID);
    table[RPC_INSERT_GAME] =
        new CRPC7<ClientLobby, UInteger4, UInteger4, const char*, const char*, const char*, UInteger4, const char*>(
            &ClientLobby::insertGame);
    table[RPC_REMOVE_GAME] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::removeGame);
    table[RPC_USER_JOIN_GAME] = new CRPC2<ClientLobby, UInteger4, UInteger4>(&ClientLobby::userJoinGame);
    table[RPC_USER_LEAVE_GAME] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::userLeaveGame);
    table[RPC_USER_LOGOUT] = new CRPC1<ClientLobby, UInteger4>(&ClientLobby::userLogout);
    table[RPC_USER_LOGIN] = new CRPC3<ClientLobby, const char*, const char*, UInteger4>(&ClientLobby::userLogin);
    table[RPC_MESSAGE_GAME] = new CRPC2<ClientLobby, UInteger4, UInteger4>(&ClientLobby::messageGame);
    table[RPC_CHAT_TO_SERVER] = new CRPC1<NetLobbyWrapper, const char*>(&NetLobbyWrapper::receiveChatMesssage);
    // The char* argument hands the member a writable pointer into the message block, which is
    // freed as soon as the handler returns.
    table[RPC_CHAT_TO_CLIENT] = new CRPC1<ClientLobby, char*>(&ClientLobby::receiveChatMessage);
    for (int type = 0; type < int(RPC_TYPE_COUNT); ++type) _RPCTable[type].store(table[type]);
}

// Readers must have ended before this runs: handler() gives out bare pointers, and a reader could
// still be inside an entry deleted here. Afterwards entry 0 is null again, so TotalInit can build
// a new table.
void CRPC::TotalCleanup() {
    for (auto& entry : _RPCTable) delete entry.exchange(nullptr);
}

// The type comes straight from the wire, so it is checked against the table's end first: 23 is
// looked up, 24 gives null.
CHandler* CRPC::handler(uint32_t type) { return type < RPC_TYPE_COUNT ? _RPCTable[type].load() : nullptr; }

int CRPC::start() {
    // Set before either thread exists, since both loops test it on entry and would end at once on
    // 0. When only the writer fails to start, the result is 0 with the reader already running.
    _running.store(1);
    if (!_readerThread->start()) return 0;
    return _writerThread->start() ? 1 : 0;
}

void* CRPC::run() {
    // Each thread finds its role by its id, recorded before it ran. The
    // reader's id is looked at first: the writer's is still being written
    // while the reader starts.
    const Windows::DWORD self = Windows::GetCurrentThreadId();
    if (self == _readerThread->threadId())
        readNet();
    else if (self == _writerThread->threadId())
        writeNet();
    return nullptr;
}

// The marker is a buffer without data, placed behind whatever is queued. While _running is 1 the
// writer therefore sends everything ahead of it first. It is not counted in _unsent.
void CRPC::queueStopMarker() {
    _sendQueue.lock();
    _sendQueue.push_back(NetworkBuffer{});
    _sendQueue.release();
    _sendQueue.post();
}

void CRPC::readNet() {
    while (_running.load() == 1) {
        if (_socket.getSocket() == -1) break;
        char* data = nullptr;
        int32_t size = 0;
        if (!NetworkReader<Bsocket>::readMessage(_socket, _networkReader.maximum(), data, size)) break;
        // Receive takes its own copy, so the read buffer can be freed before the call is
        // dispatched.
        Receive(data, size);
        delete[] data;
        ProcessAllNotifications();
    }
    // Cleared before the marker is queued, so a writer busy with a message stops at its next loop
    // test. The marker is for a writer asleep in wait(), which would not notice the flag.
    _running.store(0);
    queueStopMarker();
    _readerEnded.store(true);
}

void CRPC::endConnection(const char* reason) {
    lobbyLog().warn("lobby channel to %s ended: %s", _peer.c_str(), reason);
    // Shutting the connection down ends the reader's read; the reader then
    // stops the writer.
    _socket.shutdownConnection();
}

void CRPC::writeNet() {
    while (_running.load() == 1) {
        _sendQueue.wait();
        _sendQueue.lock();
        if (_sendQueue.empty()) {
            _sendQueue.release();
            continue;
        }
        NetworkBuffer buffer = _sendQueue.front();
        _sendQueue.pop_front();
        _queuedBytes -= buffer.size;
        // The queue is not held while the network is waited on: other
        // threads go on queueing.
        _sendQueue.release();
        // The marker was never counted in _unsent, so leaving here keeps that count right.
        if (!buffer.data) return;  // the stop marker

        char lengthText[32];
        const int digits = std::snprintf(lengthText, sizeof lengthText, "%d", buffer.size);
        if (digits <= 0) {
            LOBBY_ERR("sprintf error");
            delete[] buffer.data;
            return;
        }
        // The NUL after the digits is sent too: a 130-byte message goes out as "130" and a NUL, 4
        // bytes, then the 130 bytes. If the length fails, the body is not tried.
        const bool written = _socket.writeExactly(lengthText, unsigned(digits + 1)) == digits + 1 &&
                             _socket.writeExactly(buffer.data, unsigned(buffer.size)) == buffer.size;
        delete[] buffer.data;
        _unsent.fetch_sub(1);
        if (!written) {
            // A peer that takes nothing for the lobby time-out, or is gone.
            endConnection("a write failed or did not move");
            return;
        }
    }
}

// The message is copied, so the caller may free its block on return.
void CRPC::Send(const RPCData* message) {
    const uint32_t size = message->size;
    if (size >= 1000) HX_assert_failed("msbSize < 1000", __FILE__, __LINE__);
    if (size < kHeaderSize) return;  // not a message
    char* copy = new char[size];
    std::memcpy(copy, message, size);
    _sendQueue.lock();
    // Once set, _overflowed stays set and every later message is discarded, even if the queue
    // drains. Only the call that sets it logs and ends the connection, and it does so after
    // releasing the queue.
    if (_overflowed || _queuedBytes + size > kMaximumQueuedBytes) {
        const bool first = !_overflowed;
        _overflowed = true;
        _sendQueue.release();
        delete[] copy;
        if (first) endConnection("more than 1 MiB waits to be sent");
        return;
    }
    _queuedBytes += size;
    // Counted while the queue is still locked. Counted later, the writer could take the message
    // and subtract first, and waitUntilSent would see 0 too early.
    _unsent.fetch_add(1);
    _sendQueue.push_back(NetworkBuffer{copy, int32_t(size)});
    _sendQueue.release();
    _sendQueue.post();
}

// Polls every millisecond. Messages that other threads queue meanwhile prolong the wait, and a
// count of 0 gives true even on a channel that has stopped.
bool CRPC::waitUntilSent(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (_unsent.load() > 0) {
        if (_running.load() != 1 || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool CRPC::hangUp(int milliseconds) {
    if (!_readerThread->isRunning()) return _readerEnded.load();
    // The order matters: the writer has to finish the queue and be joined before the sending side
    // is shut, or the last messages would be cut off. The time limit starts only after that join
    // and covers the wait for the reader.
    queueStopMarker();
    joinNetWriter();
    _socket.shutdownSending();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (_readerThread->isRunning()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The received list has no lock, so this and ProcessAllNotifications belong on the same thread.
void CRPC::Receive(const char* data, int size) {
    if (size <= 0) return;
    char* copy = static_cast<char*>(std::malloc(std::size_t(size)));
    std::memcpy(copy, data, std::size_t(size));
    _received.Append(Received{copy, size});
}

// Only the one message is lost; the connection goes on. The header is null when fewer than 24
// bytes came, as its fields would lie beyond the block.
void CRPC::drop(const char* reason, const RPCData* header) {
    _dropped.fetch_add(1);
    if (header)
        lobbyLog().warn("lobby call from %s dropped (%s): type %u to {%u, %u}", _peer.c_str(), reason, header->type,
                        header->toKind, header->toNumber);
    else
        lobbyLog().warn("lobby call from %s dropped (%s)", _peer.c_str(), reason);
}

void CRPC::ProcessAllNotifications() {
    while (!_received.IsEmpty()) {
        const Received message = *_received.Begin();
        _received.Remove(_received.Begin());
        const auto* header = reinterpret_cast<const RPCData*>(message.data);
        const uint32_t size = uint32_t(message.size);
        CHandler* entry = nullptr;
        CQNIdentity* receiver = nullptr;
        // Each check relies on the ones before it. Without this one, size - kHeaderSize would wrap
        // for a 20-byte message to 4294967292. A join call shows the normal path: 28 bytes, the
        // size word says 28, and Check gets 4 bytes that one number fills exactly.
        if (size < kHeaderSize) {
            drop("shorter than its header", nullptr);
        } else if (header->size != size) {
            drop("size word differs from its length", header);
        } else if (!(entry = handler(header->type))) {
            drop("no such call", header);
        } else if (!entry->Check(message.data + kHeaderSize, size - kHeaderSize)) {
            drop("arguments do not fill the message", header);
        } else if (!(receiver = CQNIdentity::GetObjectFromID(QNCID{header->toKind, header->toNumber})) ||
                   receiver != _receiver.load()) {
            // The registry spans the whole process, so an id can name a live object that belongs
            // to another connection. Comparing with _receiver keeps this channel's calls to its
            // own object.
            drop("receiver is not this channel's own", header);
        } else if (!entry->Accepts(receiver)) {
            drop("call is not for this side", header);
        } else {
            // Notify casts without a test and relies on Accepts. Text arguments point into
            // message.data, so the block is freed only after it returns.
            entry->Notify(receiver, message.data + kHeaderSize);
        }
        std::free(message.data);
    }
}

// Does not join the threads. No marker is queued here; a writer asleep on an empty queue gets the
// one the reader leaves when it ends.
int CRPC::stop() {
    _running.store(0);
    _socket.closes();
    return 1;
}

}  // namespace Lobby
