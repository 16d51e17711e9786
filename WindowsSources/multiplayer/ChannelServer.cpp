/*
 * Runs the lobby's two servers. The channel server's thread accepts connections and starts a
 * thread for each, whose wrapper turns the client's calls into changes of the shared provider and
 * posts them to the connections in the table; a connection that ends queues its key, and is then
 * joined and deleted. The directory server answers each lookup on a detached thread and keeps
 * count, so that stop can wait for them. The provider's mutex guards users, games and wrapper
 * pointers; the table has its own mutex, taken second where both are held.
 */
#include "multiplayer/ChannelServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "multiplayer/ChannelDirectoryClient.h"

namespace Lobby {

std::atomic<int32_t> PThreadClient::_objects{0};

namespace {

// The dotted address of a connected socket's peer; empty when unknown.
std::string peerHost(int descriptor) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    char dotted[INET_ADDRSTRLEN] = {};
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sin_family != AF_INET || !inet_ntop(AF_INET, &address.sin_addr, dotted, sizeof dotted))
        return std::string();
    return dotted;
}

// The steady clock does not follow changes of the system time, so ages and log intervals computed
// from it stay right when the wall clock is set.
int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// ---------------------------------------------------------------- wrapper

NetLobbyWrapper::NetLobbyWrapper(GameProvider& provider, ConnectionTable& connections, CQNIdentity& serverIdentity,
                                 const std::string& address, CRPC& channel)
    : _address(address), _provider(provider), _serverIdentity(serverIdentity), _connections(connections),
      _channel(channel) {
    // Several connection threads open wrappers at once: the number is drawn
    // in one step.
    const QNCID id{kSessionKind, CQNIdentity::GetUniqueID().number};
    Create(id);
    _channel.setReceiver(this);
    NotifyRPC(_channel, &_serverIdentity, &_serverIdentity, RPC_SET_WRAPPER_ID, UInteger4(id.number));
    // This connection is already in the table and so already receives postings. Holding the mutex
    // over both lists means a change made by another thread is either in them or posted after
    // them; none falls in between.
    MutexHolder hold(_provider.mutex);
    _postAllUsersToMe();
    _postAllGamesToMe();
}

// When the connection's thread has already called closeLocked, the mutex is not taken and nothing
// is posted a second time. The channel lets go of its receiver before this object is destroyed.
NetLobbyWrapper::~NetLobbyWrapper() {
    if (!_closed) {
        MutexHolder hold(_provider.mutex);
        closeLocked();
    }
    _channel.setReceiver(nullptr);
    Destroy();
}

// Logs the user out and tells everybody; the caller holds the provider's mutex. Without a user it
// only marks the wrapper closed. The game is dealt with first, because leaving and removing need a
// user who is still logged in.
void NetLobbyWrapper::closeLocked() {
    _closed = true;
    if (!_user) return;
    if (_user->getGameID() != 0) {
        const Game* game = _provider.findGame(_user->getGameID());
        // A host takes the whole game away, while a mere member only leaves it. The host is
        // recognised by user ID. Clients are told only if the provider made the change.
        if (game && game->getHost().getID() == _user->getID()) {
            if (_provider.remove(_user) == kDone) _postRemoveGameToAll(_user);
        } else if (_provider.leave(_user) == kDone) {
            _postLeaveGameToAll(_user);
        }
    }
    // Posted before the provider's logout, since the message takes its ID from _user.
    _postLogoutToAll();
    _provider.logout(_user);
    _user = nullptr;
}

// Answers the calling client alone. Callers use it after giving up the provider's mutex, so the
// changes they post to everybody are sent before the return code.
void NetLobbyWrapper::reply(RPCType type, int code) {
    NotifyRPC(_channel, &_serverIdentity, &_serverIdentity, type, UInteger4(uint32_t(code)));
}

template <class... Args>
void NetLobbyWrapper::postToAll(RPCType type, const Args&... args) {
    // Holding the table's mutex for the whole loop keeps each connection alive while it is used:
    // one is erased under this mutex before it is deleted. The caller's own connection is in the
    // table too and gets the message.
    MutexHolder hold(_connections.mutex);
    for (auto& entry : _connections) {
        auto* connection = static_cast<ChannelServerConnection*>(entry.second);
        NotifyRPC(connection->channel(), &_serverIdentity, &_serverIdentity, type, args...);
    }
}

void NetLobbyWrapper::login(const char* name) {
    int code;
    {
        MutexHolder hold(_provider.mutex);
        // A second login first logs the earlier user out, as the end of the
        // connection would: no user stays listed that nobody owns.
        if (_user) {
            closeLocked();
            // The connection itself goes on, so the wrapper counts as open again. If the new login
            // then fails, the client has no user at all: closeLocked has cleared the earlier one.
            _closed = false;
        }
        const auto result = _provider.login(name, _address);
        code = result.first;
        if (code == kDone) {
            _user = result.second;
            _postLoginToAll();
            _postAllUsersToMe();
            _postAllGamesToMe();
        }
    }
    reply(RPC_LOGIN_RETURN, code);
}

void NetLobbyWrapper::host(const char* name, const char* versionText, UInteger4 maximumPlayers,
                           const char* extraText) {
    int code;
    {
        MutexHolder hold(_provider.mutex);
        code = _provider.host(_user, name, versionText, maximumPlayers.value(), extraText);
        // The provider's findGame supplies the stored game, so what is announced is the provider's
        // own record and not the client's arguments.
        if (code == kDone) {
            if (const Game* game = _provider.findGame(_user->getGameID())) _postInsertGameToAll(*game);
        }
    }
    reply(RPC_HOST_RETURN, code);
}

void NetLobbyWrapper::join(UInteger4 gameId) {
    int code;
    {
        MutexHolder hold(_provider.mutex);
        code = _provider.join(gameId.value(), _user);
        if (code == kDone) _postJoinGameToAll(_user);
    }
    reply(RPC_JOIN_RETURN, code);
}

void NetLobbyWrapper::leave() {
    int code;
    {
        MutexHolder hold(_provider.mutex);
        code = _provider.leave(_user);
        if (code == kDone) {
            _postLeaveGameToAll(_user);
        } else if (code == kUserHostsGame) {
            // The host leaving closes the game for its members.
            if (const Game* game = _provider.findGame(_user->getGameID())) {
                // The members are read and told while the game is still stored; after the removal
                // there would be no group to look up. The client still gets kUserHostsGame as the
                // return code, not kDone.
                const std::map<unsigned int, User*> members = game->getJoinedUsers().table();
                _postMessageToGroup(members, RPC_MESSAGE_GAME, kGameClosed, game->getID());
            }
            _provider.remove(_user);
            _postRemoveGameToAll(_user);
        }
    }
    reply(RPC_LEAVE_RETURN, code);
}

void NetLobbyWrapper::remove() {
    int code;
    {
        MutexHolder hold(_provider.mutex);
        code = _provider.remove(_user);
        if (code == kDone) _postRemoveGameToAll(_user);
    }
    reply(RPC_REMOVE_RETURN, code);
}

void NetLobbyWrapper::launch() {
    int code;
    {
        MutexHolder hold(_provider.mutex);
        code = _provider.launch(_user);
        if (code == kDone) {
            // The joined players are told before the game is removed, because the group is found
            // through the stored game. The removal's result decides only whether it is posted; the
            // client gets the code of the launch.
            _postLaunchToJoinedPlayers(_user);
            if (_provider.remove(_user) == kDone) _postRemoveGameToAll(_user);
        }
    }
    reply(RPC_LAUNCH_RETURN, code);
}

// Chat reads nothing from the provider, so only the table's mutex is taken, inside postToAll. The
// sender receives its own line back.
void NetLobbyWrapper::receiveChatMesssage(const char* text) { postToAll(RPC_CHAT_TO_CLIENT, text); }

void NetLobbyWrapper::_postLoginToAll() {
    postToAll(RPC_USER_LOGIN, _user->getAddress(), _user->getName(), UInteger4(_user->getID()));
}

void NetLobbyWrapper::_postLogoutToAll() { postToAll(RPC_USER_LOGOUT, UInteger4(_user->getID())); }

void NetLobbyWrapper::_postAllUsersToMe() {
    for (const auto& entry : _provider.users().table()) {
        const User* user = entry.second;
        NotifyRPC(_channel, &_serverIdentity, &_serverIdentity, RPC_USER_LOGIN, user->getAddress(), user->getName(),
                  UInteger4(user->getID()));
    }
}

// Each game is sent before its members, so a client knows the game by the time it hears who joined
// it. The caller holds the provider's mutex, which keeps both maps unchanged during the walk.
void NetLobbyWrapper::_postAllGamesToMe() {
    for (const auto& entry : _provider.games()) {
        _insertGame(_channel, entry.second);
        for (const auto& member : entry.second.getJoinedUsers().table()) _userJoinGame(_channel, *member.second);
    }
}

void NetLobbyWrapper::_postInsertGameToAll(const Game& game) {
    MutexHolder hold(_connections.mutex);
    for (auto& entry : _connections) _insertGame(static_cast<ChannelServerConnection*>(entry.second)->channel(), game);
}

// The message names the game by its host's user ID, not by the game's ID; the user passed in must
// therefore be the host.
void NetLobbyWrapper::_postRemoveGameToAll(const User* user) {
    postToAll(RPC_REMOVE_GAME, UInteger4(user->getID()));
}

void NetLobbyWrapper::_postJoinGameToAll(const User* user) {
    postToAll(RPC_USER_JOIN_GAME, UInteger4(user->getGameID()), UInteger4(user->getID()));
}

// The user's ID is enough, without a game ID, because a user holds a single game ID and so is in
// one game at most.
void NetLobbyWrapper::_postLeaveGameToAll(const User* user) {
    postToAll(RPC_USER_LEAVE_GAME, UInteger4(user->getID()));
}

void NetLobbyWrapper::_postLaunchToJoinedPlayers(const User* user) {
    HX_ASSERT(user->getGameID() != 0);
    if (const Game* game = _provider.findGame(user->getGameID())) {
        const std::map<unsigned int, User*> members = game->getJoinedUsers().table();
        _postMessageToGroup(members, RPC_MESSAGE_GAME, kGameLaunched, game->getID());
    }
}

void NetLobbyWrapper::_postChatMessageToGroup(const User* user) {
    // A user in no stored game has no group: nothing is sent.
    if (const Game* game = _provider.findGame(user->getGameID())) {
        const std::map<unsigned int, User*> members = game->getJoinedUsers().table();
        _postMessageToGroup(members, RPC_MESSAGE_GAME, kGroupChat, game->getID());
    }
}

void NetLobbyWrapper::_postMessageToGroup(const std::map<unsigned int, User*>& group, RPCType type,
                                          unsigned int first, unsigned int second) {
    // The caller holds the provider's mutex, under which every connection
    // sets and clears its wrapper.
    MutexHolder hold(_connections.mutex);
    for (auto& entry : _connections) {
        auto* connection = static_cast<ChannelServerConnection*>(entry.second);
        // The wrapper is null before the connection's thread has stored it and again once that
        // thread is ending, and its user is null before login. Such connections are passed over.
        const NetLobbyWrapper* wrapper = connection->wrapper();
        if (wrapper && wrapper->user() && group.count(wrapper->user()->getID()))
            _sendMessage(connection->channel(), type, first, second);
    }
}

void NetLobbyWrapper::_sendMessage(CRPC& channel, RPCType type, unsigned int first, unsigned int second) {
    NotifyRPC(channel, &_serverIdentity, &_serverIdentity, type, UInteger4(first), UInteger4(second));
}

void NetLobbyWrapper::_insertGame(CRPC& channel, const Game& game) {
    NotifyRPC(channel, &_serverIdentity, &_serverIdentity, RPC_INSERT_GAME, UInteger4(game.getHost().getID()),
              UInteger4(game.getID()), game.getHost().getAddress(), game.getName(), game.getVersionText(),
              UInteger4(game.getMaximumPlayers()), game.getExtraText());
}

void NetLobbyWrapper::_userJoinGame(CRPC& channel, const User& user) {
    NotifyRPC(channel, &_serverIdentity, &_serverIdentity, RPC_USER_JOIN_GAME, UInteger4(user.getGameID()),
              UInteger4(user.getID()));
}

void NetLobbyWrapper::_userLeaveGame(CRPC& channel, const User& user) {
    NotifyRPC(channel, &_serverIdentity, &_serverIdentity, RPC_USER_LEAVE_GAME, UInteger4(user.getID()));
}

void NetLobbyWrapper::_removeGame(CRPC& channel, const User& user) {
    NotifyRPC(channel, &_serverIdentity, &_serverIdentity, RPC_REMOVE_GAME, UInteger4(user.getID()));
}

void NetLobbyWrapper::_chatAllUsers(CRPC& channel, const char* text) {
    NotifyRPC(channel, &_serverIdentity, &_serverIdentity, RPC_CHAT_TO_CLIENT, text);
}

// ------------------------------------------------------------- connection

ChannelServerConnection::ChannelServerConnection(sharedObjects* shared)
    : _shared(shared), _channel(_socket, 10000) {}

ChannelServerConnection::~ChannelServerConnection() = default;

bool ChannelServerConnection::start() {
    const bool started = PThread<PThreadClient>::start();
    if (!started) HX_assert_failed("subclassret == true", __FILE__, __LINE__);
    return started;
}

// The life of one connection on its own thread: build the wrapper, run the channel until reader
// and writer have ended, log the user out, close the socket and report the key.
void* ChannelServerConnection::run() {
    const std::string address = _socket.peerAddress();
    _channel.setPeerName(address.empty() ? std::string("unknown peer") : address);
    _socket.setWriteTimeout(lobbyTimeoutMilliseconds());

    // Built before the provider's mutex is taken below, because the constructor takes that mutex
    // itself. It also has to exist before the channel starts, so that the first call read finds a
    // receiver.
    auto* wrapper = new NetLobbyWrapper(*_shared->provider, *connectionTable, *_shared->identity, address, _channel);
    {
        MutexHolder hold(_shared->provider->mutex);
        _wrapper = wrapper;
    }
    // If the channel does not start, shutting the connection down makes a blocked read or write
    // return, so neither join below waits on the peer.
    if (!_channel.start()) _socket.shutdownConnection();
    _channel.joinNetReader();
    _channel.joinNetWriter();
    {
        // The pointer is cleared under the provider's mutex before the
        // wrapper goes, so no posting reaches a wrapper that is going away.
        MutexHolder hold(_shared->provider->mutex);
        _wrapper = nullptr;
        wrapper->closeLocked();
    }
    delete wrapper;
    _socket.closes();

    // The last step, because the server's thread may take the key at once, join this thread and
    // delete the connection. Each key pushed is matched by one post, which is what reap counts on.
    finishedList->lock();
    finishedList->push_back(key);
    finishedList->release();
    finishedList->post();
    return nullptr;
}

// ----------------------------------------------------------------- server

ChannelServer::ChannelServer(unsigned int gameLimit)
    : _provider(gameLimit), _shared{&_provider, &_identity}, _listener(0, true, 10000),
      _thread(this, "Channel server", 0) {}

ChannelServer::~ChannelServer() { stop(); }

bool ChannelServer::start(const std::string& host, int port) {
    // Every server message names this identity as sender and receiver; the
    // lobby client routes them to itself under the same id.
    _identity.Create(kClientLobbyKind, kClientLobbyNumber);
    if (_listener.listensOn(host, port, 64) != 1) return false;
    // Asked of the listener and not copied from the argument: with port 0 the system picks the
    // port. It is stored before the thread starts.
    _port = _listener.boundPort();
    return _thread.start();
}

void* ChannelServer::run() {
    while (!_stopping.load()) {
        const int listening = _listener.getSocket();
        if (listening < 0) break;
        pollfd p{listening, POLLIN, 0};
        // The poll's period is how soon ended connections are reaped.
        const int ready = ::poll(&p, 1, 50);
        reap();
        // Both clean-up steps run on every turn, also when poll reports no new connection, so a
        // quiet server still gets rid of ended and idle ones.
        endIdleConnections();
        if (ready <= 0) continue;
        const int descriptor = _listener.accepts();
        if (descriptor >= 0) accept(descriptor);
    }
    return nullptr;
}

// Takes over the descriptor: it is either closed here on refusal or handed to a connection. The
// provider's mutex is needed because the count below looks at other connections' wrappers and
// users.
void ChannelServer::accept(int descriptor) {
    auto* connection = new ChannelServerConnection(&_shared);
    const std::string from = peerHost(descriptor);
    {
        // Lock order: the provider's mutex (the users), then the table's.
        MutexHolder provider(_provider.mutex);
        MutexHolder hold(_connections.mutex);
        if (int(_connections.size()) >= _maximumConnections.load()) {
            lobbyLog().warn("channel server: connection refused, %d connections open", int(_connections.size()));
            ::close(descriptor);
            delete connection;
            return;
        }
        // One address holds only a few places before it logs in, so that
        // idle connections from it cannot shut out everybody else.
        int idleFromThere = 0;
        // A connection counts as idle while it has no wrapper or no user. Peers whose address
        // could not be read all have the empty string as address and so share one allowance.
        for (auto& entry : _connections) {
            auto* other = static_cast<ChannelServerConnection*>(entry.second);
            const NetLobbyWrapper* wrapper = other->wrapper();
            if (other->peerHost == from && !(wrapper && wrapper->user())) ++idleFromThere;
        }
        if (idleFromThere >= kIdlePerAddress) {
            const int64_t now = steadyMilliseconds();
            // At most one such line a second, so a flood of refused connections does not flood the
            // log. Only the server's thread gets here, so the time needs no lock.
            if (now - _lastRefusalLog >= 1000) {
                lobbyLog().warn("channel server: connection from %s refused, %d of its connections not logged in",
                                from.c_str(), idleFromThere);
                _lastRefusalLog = now;
            }
            ::close(descriptor);
            delete connection;
            return;
        }
        connection->peerHost = from;
        // From here on the connection's socket holds the descriptor, which is why the refusals
        // above close it by hand and this path does not.
        connection->socket().setSocket(descriptor);
        connection->connectionTable = &_connections;
        connection->finishedList = &_finished;
        connection->key = _nextKey++;
        connection->acceptedAt = steadyMilliseconds();
        // Entered before its thread starts: the thread reads these fields without a lock, and the
        // key it reports at its end has to be found in the table.
        _connections.emplace(connection->key, connection);
    }
    // Without a thread nobody would report the key, so the entry is taken out here. It leaves the
    // table first and is deleted after, so no posting can still be using it.
    if (!connection->start()) {
        MutexHolder hold(_connections.mutex);
        for (auto it = _connections.begin(); it != _connections.end(); ++it) {
            if (it->second == connection) {
                _connections.erase(it);
                break;
            }
        }
        delete connection;
    }
}

// Joins and deletes the connections whose threads have reported their end, without waiting for
// others. It runs on the server's thread, and from stop only after that thread has been joined, so
// two calls never overlap.
void ChannelServer::reap() {
    while (_finished.waitFor(0)) {
        _finished.lock();
        const int32_t key = _finished.front();
        _finished.pop_front();
        _finished.release();
        PThreadClient* connection = nullptr;
        {
            MutexHolder hold(_connections.mutex);
            auto it = _connections.find(key);
            if (it != _connections.end()) {
                connection = it->second;
                // Once erased, the connection can no longer be reached by a posting, so joining
                // and deleting it need no lock.
                _connections.erase(it);
            }
        }
        if (connection) {
            connection->join();  // its thread has posted; wait until it has returned
            delete connection;
        }
    }
}

void ChannelServer::endIdleConnections() {
    const int64_t now = steadyMilliseconds();
    const int limit = lobbyTimeoutMilliseconds();
    // Lock order: the provider's mutex, then the connections table's.
    MutexHolder provider(_provider.mutex);
    MutexHolder hold(_connections.mutex);
    for (auto& entry : _connections) {
        auto* connection = static_cast<ChannelServerConnection*>(entry.second);
        // The age runs from acceptance, not from the last logout. With a limit of 10000 ms, a
        // connection accepted at 5000 is left alone at 14999 and ended at 15000. One that loses
        // its user after that age is ended on the next pass.
        if (connection->timedOut || now - connection->acceptedAt < limit) continue;
        const NetLobbyWrapper* wrapper = connection->wrapper();
        if (wrapper && wrapper->user()) continue;
        connection->timedOut = true;
        lobbyLog().info("channel server: connection from %s ended: no login within %d ms",
                        connection->socket().peerAddress().c_str(), limit);
        // Only shut down here, not deleted: its own thread sees the end, logs out and reports its
        // key, and a later reap removes it. Until then timedOut keeps it from being ended and
        // logged again.
        connection->socket().shutdownConnection();
    }
}

// Only the first call does the work; a later one, such as the destructor's after an explicit stop,
// returns at once.
void ChannelServer::stop() {
    if (_stopping.exchange(true)) return;
    _listener.closes();
    // After this join no new connection can enter the table, so the shutdown loop below reaches
    // them all.
    _thread.join();
    // End every connection; each then reports itself finished.
    {
        MutexHolder hold(_connections.mutex);
        for (auto& entry : _connections) entry.second->socket().shutdownConnection();
    }
    for (;;) {
        // The table's mutex is held only for the check and is free during the pause, because
        // ending connections need it to post their logout.
        reap();
        {
            MutexHolder hold(_connections.mutex);
            if (_connections.empty()) break;
        }
        Windows::Sleep(5);
    }
    // Destroyed last, since the wrappers use this identity as sender and receiver in every
    // message, the logout included.
    _identity.Destroy();
}

int ChannelServer::connectionCount() {
    MutexHolder hold(_connections.mutex);
    return int(_connections.size());
}

std::string ChannelServer::describe() {
    MutexHolder hold(_provider.mutex);
    return _provider.describe();
}

// -------------------------------------------------------------- directory

DirectoryServer::DirectoryServer(std::vector<DirectoryEntry> table)
    : _table(std::move(table)), _listener(0, true, 10000), _thread(this, "Directory server", 0) {}

DirectoryServer::~DirectoryServer() { stop(); }

// Appends one entry for each line of the form game;channel;host;port. Blank lines and lines
// starting with '#' are skipped but still counted, so an error names the real line. After an
// error, the entries read before it remain in the table.
bool DirectoryServer::readTable(const std::string& path, std::vector<DirectoryEntry>& table, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t semicolon = line.find(';', start);
            // At the last field semicolon is npos, and the huge length that results is cut by
            // substr to the rest of the line. "a;b;c;4000" gives four fields.
            fields.push_back(line.substr(start, semicolon - start));
            if (semicolon == std::string::npos) break;
            start = semicolon + 1;
        }
        char* end = nullptr;
        // end stays null unless there are four fields. Otherwise it points at the first character
        // that is not part of the number, so "40x" is refused because of the 'x'. The names may
        // have 99 characters, the most a client accepts in a text.
        const long port = fields.size() == 4 ? std::strtol(fields[3].c_str(), &end, 10) : -1;
        if (fields.size() != 4 || fields[0].empty() || fields[1].empty() || fields[2].empty() || !end || *end ||
            port < 0 || port > 65535 || fields[0].size() > 99 || fields[1].size() > 99 || fields[2].size() > 99) {
            error = path + " line " + std::to_string(number) + ": expected game;channel;host;port";
            return false;
        }
        table.push_back({fields[0], fields[1], fields[2], int(port)});
    }
    return true;
}

bool DirectoryServer::readScript(const std::string& path, std::vector<ScriptedAnswer>& script, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line == "<silent>") {
            script.push_back({"", true});
            continue;
        }
        std::string bytes;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '\\') {
                bytes += line[i];
                continue;
            }
            if (++i >= line.size()) {
                error = path + " line " + std::to_string(number) + ": '\\' at the end of the line";
                return false;
            }
            const char c = line[i];
            if (c == '0') {
                bytes += '\0';
            } else if (c == 'n') {
                bytes += '\n';
            } else if (c == '\\') {
                bytes += '\\';
            } else if (c == 'x' && i + 2 < line.size() + 0 && isxdigit((unsigned char)line[i + 1]) &&
                       isxdigit((unsigned char)line[i + 2])) {
                // Both characters were checked to be hex digits, so stoi cannot throw; \x41 gives
                // 'A'. The two digits are then stepped over.
                bytes += char(std::stoi(line.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                error = path + " line " + std::to_string(number) + ": unknown escape";
                return false;
            }
        }
        script.push_back({bytes, false});
    }
    return true;
}

// Replaces whatever answers are left. The lock is needed because exchange threads take answers
// from the same list.
void DirectoryServer::setScript(std::vector<ScriptedAnswer> script) {
    std::lock_guard<std::mutex> hold(_scriptLock);
    _script = std::move(script);
}

bool DirectoryServer::start(const std::string& host, int port) {
    if (_listener.listensOn(host, port, 64) != 1) return false;
    _port = _listener.boundPort();
    return _thread.start();
}

void DirectoryServer::stop() {
    if (_stopping.exchange(true)) return;
    // Closing the listener and joining the accepting thread come first, so no exchange can be
    // added once the served ones are being ended.
    _listener.closes();
    _thread.join();
    // End the exchanges still served and wait for their threads.
    std::unique_lock<std::mutex> hold(_servedLock);
    for (int descriptor : _served) ::shutdown(descriptor, SHUT_RDWR);
    // The exchange threads are detached and cannot be joined, so the empty set stands for their
    // end. The wait gives up the lock, which each of them needs to take itself out.
    _servedDone.wait(hold, [this] { return _served.empty(); });
}

int DirectoryServer::servedNow() {
    std::lock_guard<std::mutex> hold(_servedLock);
    return int(_served.size());
}

// The body of one exchange's thread. placeHeld tells whether the address's place is still to be
// given back, so that it is not given back twice.
void DirectoryServer::serveAndRelease(int descriptor, const std::string& from) {
    bool placeHeld = true;
    serve(descriptor, from, placeHeld);  // closes the descriptor
    std::lock_guard<std::mutex> hold(_servedLock);
    _served.erase(_served.find(descriptor));
    // Erasing through find removes one entry; erasing by value would drop all the places of this
    // address.
    if (placeHeld) _servedFrom.erase(_servedFrom.find(from));
    // Notified with the lock still held, so stop cannot go on, and the server cannot be destroyed,
    // before this call has returned.
    _servedDone.notify_all();
}

// The exchange must still hold its place: without an entry for the address, find would give the
// end, which must not be erased.
void DirectoryServer::givePlaceBack(const std::string& from, bool& placeHeld) {
    std::lock_guard<std::mutex> hold(_servedLock);
    _servedFrom.erase(_servedFrom.find(from));
    placeHeld = false;
}

void* DirectoryServer::run() {
    while (!_stopping.load()) {
        const int listening = _listener.getSocket();
        if (listening < 0) break;
        pollfd p{listening, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int descriptor = _listener.accepts();
        if (descriptor < 0) continue;
        // Each exchange on a thread of its own, so that a client that holds
        // its connection up to the time-out delays nobody else; at most
        // kMaximumServed at once, and kServedPerAddress for one address, so
        // that one address cannot take every place. An address's places
        // count only the exchanges still waiting for their request (see
        // serve), so a client that looks up again the moment it has read its
        // answer is never refused, however late the last exchange's thread
        // closes.
        const std::string from = peerHost(descriptor);
        std::lock_guard<std::mutex> hold(_servedLock);
        const int fromThere = int(_servedFrom.count(from));
        if (int(_served.size()) >= kMaximumServed || fromThere >= kServedPerAddress) {
            const int64_t now = steadyMilliseconds();
            if (now - _lastRefusalLog >= 1000) {
                lobbyLog().warn("directory: connection from %s refused, %d exchanges served, %d of them waiting "
                                "for its requests",
                                from.c_str(), int(_served.size()), fromThere);
                _lastRefusalLog = now;
            }
            ::close(descriptor);
            continue;
        }
        // Both entries are made before the thread exists, so it finds them when it ends, and stop
        // sees the exchange from its start.
        _served.insert(descriptor);
        _servedFrom.insert(from);
        try {
            std::thread([this, descriptor, from] { serveAndRelease(descriptor, from); }).detach();
        } catch (const std::system_error&) {
            // The system could give no thread, so nobody else will undo the two entries or close
            // the descriptor. The server goes on accepting.
            _served.erase(_served.find(descriptor));
            _servedFrom.erase(_servedFrom.find(from));
            ::close(descriptor);
        }
    }
    return nullptr;
}

namespace {

// High byte first, the order in which receiveInteger puts the value together: 258 becomes 0, 0, 1,
// 2.
void putInteger(std::string& out, uint32_t value) {
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

// The empty text becomes '1', NUL, NUL: its length is never 0, which the reader would refuse.
void putText(std::string& out, const std::string& text) {
    out += std::to_string(text.size() + 1);
    out += '\0';
    out += text;
    out += '\0';
}

}  // namespace

// Builds the whole answer in memory from the table. Request 1 looks up a channel, where the first
// matching row wins; any other number is treated as a list, so the caller lets only 1 and 3
// through.
std::string DirectoryServer::answer(uint32_t request, const std::string& game, const std::string& channel) const {
    std::string out;
    bool gameKnown = false;
    if (request == 1) {
        for (const DirectoryEntry& entry : _table) {
            if (entry.game != game) continue;
            gameKnown = true;
            if (entry.channel == channel) {
                putInteger(out, 0);
                putText(out, entry.host);
                putInteger(out, uint32_t(entry.port));
                return out;
            }
        }
        // 5 if some row has the game but none the channel, 4 if no row has the game. The empty
        // host and port 0 still follow, because the client reads all three parts whatever the
        // status.
        putInteger(out, gameKnown ? 5 : 4);
        putText(out, "");
        putInteger(out, 0);
        return out;
    }
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : _table)
        if (entry.game == game) names.push_back(entry.channel);
    // An unknown game gives status 4 and count 0 with no names after it, so the answer keeps its
    // shape.
    putInteger(out, names.empty() ? 4 : 0);
    putInteger(out, uint32_t(names.size()));
    for (const std::string& name : names) putText(out, name);
    return out;
}

// Handles one exchange: reads the request, gives the place back, then sends a scripted or a real
// answer. The deadline bounds reading and writing together.
void DirectoryServer::serve(int descriptor, const std::string& from, bool& placeHeld) {
    Bsocket connection(0, true, 10000);
    connection.setSocket(descriptor);
    connection.setDeadline(lobbyTimeoutMilliseconds());
    _exchanges.fetch_add(1);

    uint32_t request = 0;
    std::string game, channel;
    // The checks stop at the first failure, so after an unknown request number no text is waited
    // for.
    bool ok = ChannelDirectoryClient::receiveInteger(connection, request) && (request == 1 || request == 3) &&
              ChannelDirectoryClient::receiveText(connection, game);
    if (ok && request == 1) ok = ChannelDirectoryClient::receiveText(connection, channel);
    // The request is read: from here on the exchange waits for nothing the
    // client sends, and ends within the time-out whatever the client does.
    // The address's place is given back before a byte of the answer goes
    // out, so the client cannot have read its answer while its place is still
    // held; the thread still counts against kMaximumServed until it ends.
    givePlaceBack(from, placeHeld);

    ScriptedAnswer scripted;
    bool haveScript = false;
    {
        std::lock_guard<std::mutex> hold(_scriptLock);
        // A scripted answer is used up by one exchange and goes before everything else, even for a
        // malformed request. With the script empty, the table answers.
        if (!_script.empty()) {
            scripted = _script.front();
            _script.erase(_script.begin());
            haveScript = true;
        }
    }
    if (haveScript) {
        if (scripted.silent) {
            // Never answers: holds the connection until the client gives up.
            char byte;
            // Bytes that still arrive are thrown away. The loop ends when the client closes, the
            // deadline passes or stop shuts the connection down.
            while (!_stopping.load() && connection.readExactly(&byte, 1) == 1) {
            }
        } else {
            connection.writeExactly(scripted.bytes.data(), unsigned(scripted.bytes.size()));
        }
        return;
    }
    // A malformed request gets no answer at all; the client just sees the connection close.
    if (!ok) {
        lobbyLog().warn("directory: malformed request from %s dropped", connection.peerAddress().c_str());
        return;
    }
    const std::string out = answer(request, game, channel);
    connection.writeExactly(out.data(), unsigned(out.size()));
}

}  // namespace Lobby
