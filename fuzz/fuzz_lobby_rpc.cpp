// The remote-call reader: length texts and messages as they arrive, handed
// to the channel's checks and handlers. The first byte chooses the side: a
// lobby client (its mirror and queue) or a server connection's session (the
// channel's shared users and games).
#include <cstdint>
#include <memory>

#include "LobbyMemorySource.h"
#include "multiplayer/ChannelServer.h"
#include "multiplayer/ClientLobby.h"

using namespace Lobby;

namespace {

template <class Channel>
void readAll(vt2fuzz::MemorySource& source, Channel& channel) {
    char* message = nullptr;
    int32_t size = 0;
    while (NetworkReader<vt2fuzz::MemorySource>::readMessage(source, 10000, message, size)) {
        channel.Receive(message, size);
        delete[] message;
        channel.ProcessAllNotifications();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool initialised = [] {
        CRPC::TotalInit();
        return true;
    }();
    (void)initialised;
    if (size < 1) return 0;
    // A fresh registry each run: the session drawn below is always {3334, 1}
    // and the client always {3333, 666}.
    CQNIdentity::TotalInit(QNCID::QNNOID);
    vt2fuzz::MemorySource source(data + 1, size - 1);
    if (data[0] & 1) {
        ClientLobby client(10000);
        client.Create(kClientLobbyKind, kClientLobbyNumber);
        readAll(source, client.rpc);
        while (client.popMessage().kind != -1) {
        }
    } else {
        GameProvider provider(0);
        ConnectionTable connections;
        CQNIdentity server;
        server.Create(kClientLobbyKind, kClientLobbyNumber);
        Bsocket socket(0, true, 10000);
        CRPC channel(socket, 10000);
        {
            NetLobbyWrapper wrapper(provider, connections, server, "127.0.0.1", channel);
            readAll(source, channel);
        }
        MutexHolder hold(provider.mutex);
        if (!provider.users().table().empty()) __builtin_trap();  // the closing logged everybody out
    }
    return 0;
}
