/*
 * Puts one question to the directory server per call and hands back its answer. Each call opens
 * its own Bsocket, sends a request number and one or two texts, then reads the answer through the
 * header's templates. The socket lives only as long as the call, so calls share no connection.
 */
#include "multiplayer/ChannelDirectoryClient.h"

#include <cstdio>

#include "multiplayer/Bsocket.h"
#include "multiplayer/LobbyThreads.h"

namespace Lobby {

namespace {

bool sendInteger(Bsocket& socket, uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return socket.writeExactly(bytes, 4) == 4;
}

// The length counts the closing NUL: "go" travels as '3', NUL, 'g', 'o', NUL. The digits' own NUL
// is sent too, because the reader takes the length up to it.
bool sendText(Bsocket& socket, const std::string& text) {
    char digits[32];
    const int written = std::snprintf(digits, sizeof digits, "%d", int(text.size() + 1));
    if (written <= 0 || written >= int(sizeof digits)) {
        LOBBY_ERR("sprintf error");
        return false;
    }
    if (socket.writeExactly(digits, unsigned(written + 1)) != written + 1) return false;
    return socket.writeExactly(text.c_str(), unsigned(text.size() + 1)) == int(text.size() + 1);
}

}  // namespace

ChannelAddress ChannelDirectoryClient::lookup(const std::string& host, unsigned int port, const std::string& game,
                                              const std::string& channel) {
    Bsocket socket(0, true, 10000);
    if (socket.connects(int(port), host) != 1) {
        std::fprintf(stderr, "Error connecting to: '%s:%d' (1)\n", host.c_str(), int(port));
        return ChannelAddress("", 0, 1);
    }
    // Set after connecting, which has a limit of its own, so the exchange gets the whole time-out.
    socket.setDeadline(lobbyTimeoutMilliseconds());
    bool sent = sendInteger(socket, 1);
    // sendText stands left of && so that it runs even after a failed send; sent keeps the earlier
    // failure.
    sent = sendText(socket, game) && sent;
    sent = sendText(socket, channel) && sent;
    ChannelAddress answer = readLookupAnswer(socket);
    if (!sent) answer = ChannelAddress("", 0, 3);
    if (answer.status == 3)
        lobbyLog().warn("directory %s:%u: lookup exchange broken or answer malformed", host.c_str(), port);
    // The answer's port is where the channel is then reached: one that is
    // no port is the directory's fault, named as such.
    if (answer.status == 0 && (answer.getPort() < 1 || answer.getPort() > 65535)) {
        lobbyLog().warn("directory %s:%u: the answer for channel \"%s\" names the port %d, which is no port",
                        host.c_str(), port, channel.c_str(), answer.getPort());
        answer = ChannelAddress("", 0, 3);
    }
    return answer;
}

int ChannelDirectoryClient::listChannels(const std::string& host, unsigned int port, const std::string& game,
                                         std::vector<std::string>& channels) {
    channels.clear();
    Bsocket socket(0, true, 10000);
    if (socket.connects(int(port), host) != 1) {
        std::fprintf(stderr, "Error connecting to: '%s:%d' (2)\n", host.c_str(), int(port));
        return 1;
    }
    socket.setDeadline(lobbyTimeoutMilliseconds());
    bool sent = sendInteger(socket, 3);
    sent = sendText(socket, game) && sent;
    // The status value is read but not passed on: an unknown game, answered with status 4 and
    // count 0, gives an empty list and result 0.
    const int result = (readListAnswer(socket, channels) != 0 || !sent) ? 1 : 0;
    if (result != 0)
        lobbyLog().warn("directory %s:%u: channel list exchange broken or answer malformed (%zu names kept)",
                        host.c_str(), port, channels.size());
    return result;
}

}  // namespace Lobby
