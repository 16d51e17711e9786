// The server side of a lobby channel and of the directory.
//
// A ChannelServerConnection thread per connected client owns the
// connection's remote-call channel and a NetLobbyWrapper, which carries out
// the client's calls on the channel's shared GameProvider and posts
// notifications to the caller, to every connection, or to one game's members.
// ChannelServer is the accepting part: it listens (127.0.0.1 by default),
// keeps at most kMaximumConnections (kIdlePerAddress from one address before
// they log in), starts a connection per client and reaps the ended ones.
// DirectoryServer answers the directory's two exchanges from a table of
// games, channels and addresses.
//
// Locks are always taken in the order: provider's mutex, connections table's
// mutex, a channel's send queue.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "multiplayer/Bsocket.h"
#include "multiplayer/LobbyModel.h"
#include "multiplayer/LobbyThreads.h"
#include "multiplayer/PThreadClient.h"
#include "multiplayer/QNIdentity.h"
#include "multiplayer/RPC.h"

namespace Lobby {

using ConnectionTable = ThreadSafeMultiMap<int, PThreadClient*, std::less<int>>;

class NetLobbyWrapper : public CQNIdentity {
public:
    // Registers under {3334, fresh number}, sends the number (14), then every
    // user and game.
    NetLobbyWrapper(GameProvider& provider, ConnectionTable& connections, CQNIdentity& serverIdentity,
                    const std::string& address, CRPC& channel);
    ~NetLobbyWrapper() override;

    void login(const char* name);
    void host(const char* name, const char* versionText, UInteger4 maximumPlayers, const char* extraText);
    void join(UInteger4 gameId);
    void leave();
    void remove();
    void launch();
    void receiveChatMesssage(const char* text);

    // The connection has ended: its user leaves its game (removing the game
    // it hosts) and is logged out. The caller holds the provider's mutex.
    void closeLocked();

    void _postLoginToAll();
    void _postLogoutToAll();
    void _postAllUsersToMe();
    void _postAllGamesToMe();
    void _postInsertGameToAll(const Game& game);
    void _postRemoveGameToAll(const User* user);
    void _postJoinGameToAll(const User* user);
    void _postLeaveGameToAll(const User* user);
    void _postLaunchToJoinedPlayers(const User* user);
    void _postChatMessageToGroup(const User* user);
    void _postMessageToGroup(const std::map<unsigned int, User*>& group, RPCType type, unsigned int first,
                             unsigned int second);

    void _sendMessage(CRPC& channel, RPCType type, unsigned int first, unsigned int second);
    void _insertGame(CRPC& channel, const Game& game);
    void _userJoinGame(CRPC& channel, const User& user);
    void _userLeaveGame(CRPC& channel, const User& user);
    void _removeGame(CRPC& channel, const User& user);
    void _chatAllUsers(CRPC& channel, const char* text);

    // Read by postings under the provider's mutex.
    const User* user() const { return _user; }

private:
    void reply(RPCType type, int code);
    template <class... Args>
    void postToAll(RPCType type, const Args&... args);

    std::string _address;
    GameProvider& _provider;
    CQNIdentity& _serverIdentity;
    ConnectionTable& _connections;
    CRPC& _channel;
    User* _user = nullptr;
    bool _closed = false;
};

class ChannelServerConnection : public PThreadClient {
public:
    struct sharedObjects {
        GameProvider* provider;
        CQNIdentity* identity;
    };

    explicit ChannelServerConnection(sharedObjects* shared);
    ~ChannelServerConnection() override;

    bool start();
    void* run() override;

    CRPC& channel() { return _channel; }
    // When the server took the connection (steady milliseconds), and whether
    // it has been ended for not logging in in time; both read under the
    // connections table's mutex.
    int64_t acceptedAt = 0;
    bool timedOut = false;
    // The peer's dotted address, set before the connection starts.
    std::string peerHost;
    // Read and written under the provider's mutex.
    NetLobbyWrapper* wrapper() const { return _wrapper; }

private:
    sharedObjects* _shared;
    CRPC _channel;
    NetLobbyWrapper* _wrapper = nullptr;
};

class ChannelServer {
public:
    static constexpr int kMaximumConnections = 256;
    // Connections from one address that have not logged in, at most.
    static constexpr int kIdlePerAddress = 4;

    explicit ChannelServer(unsigned int gameLimit = 0);
    ChannelServer(const ChannelServer&) = delete;
    ChannelServer& operator=(const ChannelServer&) = delete;
    ~ChannelServer();

    // Listens at host:port (port 0: any free port) and starts accepting.
    // The identity registry and the call table must exist (TotalInit).
    bool start(const std::string& host, int port);
    // Ends every connection and waits for all of them.
    void stop();
    int port() const { return _port; }
    // At most this many connections at once (kMaximumConnections unless set).
    int maximumConnections() const { return _maximumConnections.load(); }
    void setMaximumConnections(int count) { _maximumConnections.store(count); }

    GameProvider& provider() { return _provider; }
    int connectionCount();
    // The provider's tables as text, under its mutex.
    std::string describe();

    void* run();

private:
    void reap();
    void accept(int descriptor);
    // Ends the connections that have not logged in within the lobby time-out:
    // an idle connection must not hold a place and its threads for ever.
    void endIdleConnections();

    GameProvider _provider;
    CQNIdentity _identity;
    ChannelServerConnection::sharedObjects _shared;
    ConnectionTable _connections;
    PSemaphoreList<int32_t> _finished;
    Bsocket _listener;
    PThread<ChannelServer> _thread;
    std::atomic<bool> _stopping{false};
    int _port = 0;
    int32_t _nextKey = 1;
    std::atomic<int> _maximumConnections{kMaximumConnections};
    int64_t _lastRefusalLog = 0;
};

struct DirectoryEntry {
    std::string game;
    std::string channel;
    std::string host;
    int port = 0;
};

class DirectoryServer {
public:
    // One scripted answer: bytes sent as they are, or never answering.
    struct ScriptedAnswer {
        std::string bytes;
        bool silent = false;
    };

    explicit DirectoryServer(std::vector<DirectoryEntry> table);
    DirectoryServer(const DirectoryServer&) = delete;
    DirectoryServer& operator=(const DirectoryServer&) = delete;
    ~DirectoryServer();

    // Lines "game;channel;host;port" (port 0: a port the caller picks);
    // '#' starts a comment line. False with a message naming the file and
    // line on the first bad line.
    static bool readTable(const std::string& path, std::vector<DirectoryEntry>& table, std::string& error);
    // Lines of C-style escaped bytes (\0, \xNN, \\, \n), one answer each, or
    // "<silent>"; used in order for the next exchanges, whatever they ask.
    static bool readScript(const std::string& path, std::vector<ScriptedAnswer>& script, std::string& error);

    void setScript(std::vector<ScriptedAnswer> script);
    bool start(const std::string& host, int port);
    void stop();
    int port() const { return _port; }
    int exchanges() const { return _exchanges.load(); }

    void* run();

    // Exchanges served at once, and those of one address still waiting for
    // their request; a connection beyond is closed at once.
    static constexpr int kMaximumServed = 256;
    static constexpr int kServedPerAddress = 4;
    int servedNow();

private:
    void serve(int descriptor, const std::string& from, bool& placeHeld);
    void serveAndRelease(int descriptor, const std::string& from);
    void givePlaceBack(const std::string& from, bool& placeHeld);
    std::string answer(uint32_t request, const std::string& game, const std::string& channel) const;

    std::vector<DirectoryEntry> _table;
    std::mutex _scriptLock;
    std::vector<ScriptedAnswer> _script;
    Bsocket _listener;
    PThread<DirectoryServer> _thread;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _exchanges{0};
    int _port = 0;
    // The exchanges being served, each on a thread of its own.
    std::mutex _servedLock;
    std::condition_variable _servedDone;
    std::multiset<int> _served;
    std::multiset<std::string> _servedFrom;  // the address of each still waiting for its request
    int64_t _lastRefusalLog = 0;
};

}  // namespace Lobby
