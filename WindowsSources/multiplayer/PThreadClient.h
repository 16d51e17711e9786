// The base of a connection thread on the server side of a channel: a thread
// object that is its own work and owns the connection's socket.
#pragma once

#include <atomic>
#include <ostream>

#include "multiplayer/Bsocket.h"
#include "multiplayer/LobbyThreads.h"

namespace Lobby {

class PThreadClient : public PThread<PThreadClient> {
public:
    PThreadClient() : PThread<PThreadClient>("PThreadClient Thread"), _socket(0, true, 10000) { _objects.fetch_add(1); }
    ~PThreadClient() override {
        _objects.fetch_sub(1);
        _socket.closes();
    }

    void* run() override = 0;

    int objects() const { return _objects.load(); }
    static int32_t liveObjects() { return _objects.load(); }

    ThreadSafeMultiMap<int, PThreadClient*>* connectionTable = nullptr;
    PSemaphoreList<int32_t>* finishedList = nullptr;
    int32_t key = 0;

    Bsocket& socket() { return _socket; }

protected:
    Bsocket _socket;

private:
    static std::atomic<int32_t> _objects;
};

inline std::ostream& operator<<(std::ostream& out, const PThreadClient&) {
    out << "<PThreadClient><" << "Thread: " << "</PThreadlient>\n";
    return out;
}

}  // namespace Lobby
