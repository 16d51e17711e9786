/*
 * Carries out the client end of a lobby channel: it finds and connects to the channel's server,
 * sends the page's requests as remote calls to the session, and applies the server's notices to a
 * local copy of users and games. Requests return without a result; answers come back on the reader
 * thread, which queues a {kind, value} pair for popMessage to hand out. The mirror and the strings
 * shared with the page are guarded by gameProvider.mutex. Call connect, then waitForID, then
 * login, which sends nothing until the session id has arrived.
 */
#include "multiplayer/ClientLobby.h"

#include <chrono>
#include <cstdio>

#include "Elements/Logging.h"

namespace Lobby {

// The class declares socket before rpc, so the socket exists when rpc is given it and outlives rpc
// on destruction.
ClientLobby::ClientLobby(unsigned int maximum) : socket(0, true, 10000), rpc(socket, maximum), gameProvider(0) {
    rpc.setReceiver(this);
}

ClientLobby::~ClientLobby() {
    socket.closes();  // wakes the reader's blocked read; the reader then stops the writer
    // The reader runs the notification methods, which use gameProvider and the strings. Those are
    // declared after rpc and so destroyed before it; both threads must therefore have ended before
    // this body returns.
    rpc.joinNetReader();
    rpc.joinNetWriter();
}

int ClientLobby::connect(const std::string& host, unsigned int port, const std::string& game,
                         const std::string& channel) {
    const ChannelAddress answer = ChannelDirectoryClient::lookup(host, port, game, channel);
    if (answer.status != 0) return answer.status;
    // Registered before the socket connects, so this object's id already exists when the server's
    // first call arrives. A failed lookup returns earlier and registers nothing.
    Create(kClientLobbyKind, kClientLobbyNumber);
    // The channel is reached at the directory's host (not the address in the
    // answer) and the answer's port.
    if (socket.connects(answer.getPort(), host) != 1) {
        std::fprintf(stderr, "Error connecting to: '%s:%d' (3)\n", host.c_str(), answer.getPort());
        return 3;
    }
    socket.setWriteTimeout(lobbyTimeoutMilliseconds());
    rpc.setPeerName(host + ":" + std::to_string(answer.getPort()));
    connected.store(1);
    MutexHolder hold(gameProvider.mutex);
    _channelAddress = answer;
    return 0;
}

int ClientLobby::reconnect(const std::string& host, unsigned int port, const std::string& game,
                           const std::string& channel) {
    const ChannelAddress answer = ChannelDirectoryClient::lookup(host, port, game, channel);
    if (answer.status != 0) return answer.status;
    // Unlike connect, this uses the address in the directory's answer, not the directory's own
    // host.
    if (socket.reconnects(answer.getPort(), answer.getIP()) != 1) {
        std::fprintf(stderr, "Error reconnecting to: '%s:%d' (the address directory %s:%u gave)\n",
                     answer.getIP().c_str(), answer.getPort(), host.c_str(), port);
        LOBBY_ERR("socket.reconnects(cil.getPort() , cil.getIP())");
    }
    return 0;
}

int ClientLobby::getChannelList(const std::string& host, unsigned int port, const std::string& game) {
    std::vector<std::string> channels;
    // The network exchange runs before the mutex is taken, so a slow directory does not hold up
    // the reader's notices. The stored list is replaced whatever the result.
    const int result = ChannelDirectoryClient::listChannels(host, port, game, channels);
    MutexHolder hold(gameProvider.mutex);
    _channelList = std::move(channels);
    return result;
}

std::vector<std::string> ClientLobby::returnChannelList() {
    MutexHolder hold(gameProvider.mutex);
    return _channelList;
}

bool ClientLobby::waitForID() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lobbyTimeoutMilliseconds());
    for (;;) {
        // Waiting in steps of 20 ms lets an ended reader be noticed soon, not only at the
        // deadline. Success uses up one post of the semaphore, so a second call needs another id
        // notice to succeed.
        if (_idSemaphore.waitFor(20)) return true;
        // The reader queued everything it read before it ended: one last look.
        if (rpc.readerEnded()) return _idSemaphore.waitFor(0);
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

void ClientLobby::login(const char* name) {
    if (!_netLobbyWrapper.IsCreated()) HX_assert_failed("_netLobbyWrapper.IsCreated()", __FILE__, __LINE__);
    // Tested again so that no call goes out under an unset id if the assertion handler returns.
    // playerName is stored either way, for the prefix in sendChatMessage.
    if (_netLobbyWrapper.IsCreated()) NotifyRPC(rpc, &_netLobbyWrapper, &_netLobbyWrapper, RPC_LOGIN, name);
    MutexHolder hold(gameProvider.mutex);
    playerName = name;
}

void ClientLobby::host(const char* name, const char* versionText, unsigned int maximumPlayers,
                       const char* extraText) {
    NotifyRPC(rpc, &_netLobbyWrapper, &_netLobbyWrapper, RPC_HOST, name, versionText, UInteger4(maximumPlayers),
              extraText);
}

void ClientLobby::join(unsigned int gameId) {
    NotifyRPC(rpc, &_netLobbyWrapper, &_netLobbyWrapper, RPC_JOIN, UInteger4(gameId));
}

void ClientLobby::sendHeaderOnly(RPCType type) {
    // Sent even before the session id has come: the server drops a call
    // that names no session.
    const QNCID session = _netLobbyWrapper.getID();
    const RPCData header{kHeaderSize, session.kind, session.number, session.kind, session.number, type};
    rpc.Send(&header);
}

void ClientLobby::leave() { sendHeaderOnly(RPC_LEAVE); }
void ClientLobby::remove() { sendHeaderOnly(RPC_REMOVE); }
void ClientLobby::launch() { sendHeaderOnly(RPC_LAUNCH); }

int ClientLobby::sendChatMessage(std::string& text, unsigned int, const std::string&, const std::string&) {
    {
        MutexHolder hold(gameProvider.mutex);
        // Changes the caller's own string, even when no session exists and nothing is sent: with
        // playerName "Ann", "hi" becomes "<Ann>: hi". The lock ends with this block, so it is not
        // held while sending.
        text = "<" + playerName + ">: " + text;
    }
    if (_netLobbyWrapper.IsCreated())
        NotifyRPC(rpc, &_netLobbyWrapper, &_netLobbyWrapper, RPC_CHAT_TO_SERVER, text.c_str());
    return 0;
}

ClientLobby::ClientLobbyMessage ClientLobby::popMessage() {
    _messages.lock();
    ClientLobbyMessage message{-1, -1};
    if (!_messages.empty()) {
        message = _messages.front();
        _messages.pop_front();
    }
    _messages.release();
    return message;
}

// Some callers already hold gameProvider.mutex, so the lock order is that mutex first, then the
// queue's. Code holding the queue's lock must not take the mutex.
void ClientLobby::queue(int32_t kind, int32_t value) {
    _messages.lock();
    _messages.push_back({kind, value});
    _messages.release();
}

void ClientLobby::hostReturn(UInteger4 code) { queue(RPC_HOST_RETURN, int32_t(code.value())); }
void ClientLobby::joinReturn(UInteger4 code) { queue(RPC_JOIN_RETURN, int32_t(code.value())); }
void ClientLobby::leaveReturn(UInteger4 code) { queue(RPC_LEAVE_RETURN, int32_t(code.value())); }
void ClientLobby::removeReturn(UInteger4 code) { queue(RPC_REMOVE_RETURN, int32_t(code.value())); }
void ClientLobby::launchReturn(UInteger4 code) { queue(RPC_LAUNCH_RETURN, int32_t(code.value())); }
void ClientLobby::loginReturn(UInteger4 code) { queue(RPC_LOGIN_RETURN, int32_t(code.value())); }

void ClientLobby::setNetLobbyWrapperID(UInteger4 number) {
    // The id is set before the post, so a thread woken in waitForID finds it in place.
    _netLobbyWrapper.Create(QNCID{kSessionKind, number.value()});
    _idSemaphore.post();
}

void ClientLobby::insertGame(UInteger4 hostUserId, UInteger4 gameId, const char*, const char* name,
                             const char* versionText, UInteger4 maximumPlayers, const char* extraText) {
    MutexHolder hold(gameProvider.mutex);
    // The host record is copied from the mirrored user; the address sent
    // along is not used.
    const int code = gameProvider.host(gameProvider.findUser(hostUserId), name, versionText, maximumPlayers,
                                       gameId.value(), extraText);
    // The same kind as hostReturn queues, so the message alone does not tell an answer to the
    // page's own request from a notice of a new game.
    queue(RPC_HOST_RETURN, code);
}

void ClientLobby::removeGame(UInteger4 hostUserId) {
    MutexHolder hold(gameProvider.mutex);
    queue(RPC_REMOVE_RETURN, gameProvider.remove(gameProvider.findUser(hostUserId)));
}

void ClientLobby::userJoinGame(UInteger4 gameId, UInteger4 userId) {
    MutexHolder hold(gameProvider.mutex);
    queue(RPC_JOIN_RETURN, gameProvider.join(gameId.value(), gameProvider.findUser(userId)));
}

void ClientLobby::userLeaveGame(UInteger4 userId) {
    MutexHolder hold(gameProvider.mutex);
    User* user = gameProvider.findUser(userId);
    // A host cannot simply leave: leave reports kUserHostsGame and the whole game is removed
    // instead. No message is queued here.
    if (gameProvider.leave(user) == kUserHostsGame) gameProvider.remove(user);
}

void ClientLobby::userLogout(UInteger4 userId) {
    MutexHolder hold(gameProvider.mutex);
    User* user = gameProvider.findUser(userId);
    // A user still in a game is taken out first (its game removed when it
    // hosts it): no game may keep pointing at a deleted user.
    if (user && user->getGameID() != 0) {
        if (gameProvider.leave(user) == kUserHostsGame) gameProvider.remove(user);
        user->setGameID(0);
    }
    gameProvider.logout(user);
    queue(RPC_USER_LOGOUT, 0);
}

void ClientLobby::userLogin(const char* address, const char* name, UInteger4 userId) {
    MutexHolder hold(gameProvider.mutex);
    const User* known = gameProvider.findUser(userId);
    // With user 7 known as "Ann", a notice for 7 as "Bob" is dropped and queues nothing, while a
    // repeated "Ann" goes on to login.
    if (known && known->getName() != name) {
        // The mirror would keep a user that no entry owns.
        lobbyLog().warn("dropped a login notice for user %u: the id belongs to another user", userId.value());
        return;
    }
    gameProvider.login(name, address, userId.value());
    queue(RPC_USER_LOGIN, 0);
}

void ClientLobby::messageGame(UInteger4 kind, UInteger4 gameId) {
    if (kind.value() == kGameLaunched) {
        MutexHolder hold(gameProvider.mutex);
        // A launch notice for a game the mirror does not hold gives the
        // default host address without storing an empty game.
        const Game* game = gameProvider.findGame(gameId.value());
        // Stored before the message is queued, so a page that pops the launch notice finds the
        // address ready.
        launchAddress = game ? game->getHost().getAddress() : User().getAddress();
    }
    queue(RPC_MESSAGE_GAME, int32_t(kind.value()));
}

void ClientLobby::receiveChatMessage(char* line) {
    if (!line) HX_assert_failed("chatMessage!=NULL", __FILE__, __LINE__);
    MutexHolder hold(gameProvider.mutex);
    // The mailbox holds one line: a second line arriving before the page reads the first replaces
    // it.
    chatMessage = line ? line : "";
    newChatMessage = 1;
}

}  // namespace Lobby
