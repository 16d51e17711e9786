// The lobby model: the users logged in to one channel and the games they
// host and join. Every change is decided with a numbered result code. The
// channel server keeps one provider as the authority; each lobby client keeps
// one as a mirror filled from the server's notifications. No operation locks:
// callers hold the provider's mutex around every call and every reading.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "multiplayer/LobbyThreads.h"

namespace Lobby {

// Result codes (6, 10, 11 and 13 are not used).
enum LobbyResult : int {
    kDone = 0,
    kGameNameTaken = 1,
    kLimitReached = 2,
    kNoSuchGame = 3,
    kNoJoinedUsers = 4,
    kUserHostsGame = 5,
    kAlreadyInGame = 7,
    kNotInGame = 8,
    kNotTheHost = 9,
    kUserNameTaken = 12,
    kNoUser = 14,
};

class User {
public:
    User() = default;
    User(std::string address, std::string name, uint32_t gameId, uint32_t id)
        : _address(std::move(address)), _name(std::move(name)), _gameId(gameId), _id(id) {}
    virtual ~User() = default;
    User(const User&) = default;
    User& operator=(const User&) = default;

    const std::string& getAddress() const { return _address; }
    const std::string& getName() const { return _name; }
    uint32_t getGameID() const { return _gameId; }
    uint32_t getID() const { return _id; }
    void setGameID(uint32_t id) { _gameId = id; }

private:
    std::string _address = "Invalid ip";
    std::string _name = "Invalid user";
    uint32_t _gameId = 0;
    uint32_t _id = 0;
};

// A table of users by ascending id; it does not own them and never holds two
// users of the same name.
class Users {
public:
    virtual ~Users() = default;

    User* add(User* user);
    int remove(User* user);
    bool exist(const User* user) const;
    void check_proc() const {}

    const std::map<uint32_t, User*>& table() const { return _users; }
    std::map<uint32_t, User*>& table() { return _users; }
    User* find(uint32_t id) const;
    std::size_t size() const { return _users.size(); }

private:
    std::map<uint32_t, User*> _users;
};

class Game {
public:
    Game() = default;
    Game(unsigned int id, std::string name, std::string versionText, unsigned int maximumPlayers,
         std::string extraText)
        : _name(std::move(name)), _versionText(std::move(versionText)), _extraText(std::move(extraText)),
          _maximumPlayers(maximumPlayers), _id(id) {}
    Game(const Game&) = default;
    Game& operator=(const Game&) = default;
    virtual ~Game() = default;

    int host(unsigned int id, User* host, const std::string& name, const std::string& versionText,
             unsigned int maximumPlayers, const std::string& extraText);
    int join(User* user);
    int leave(User* user);
    void removeAllJoinedUsers();

    const std::string& getName() const { return _name; }
    const std::string& getVersionText() const { return _versionText; }
    const std::string& getExtraText() const { return _extraText; }
    const User& getHost() const { return _host; }
    const Users& getJoinedUsers() const { return _joined; }
    unsigned int getMaximumPlayers() const { return _maximumPlayers; }
    unsigned int getID() const { return _id; }

private:
    std::string _name;
    std::string _versionText;
    std::string _extraText;
    User _host;
    Users _joined;
    unsigned int _maximumPlayers = 0;
    unsigned int _id = 0;
};

class GameProvider {
public:
    explicit GameProvider(unsigned int gameLimit);
    GameProvider(const GameProvider&) = delete;
    GameProvider& operator=(const GameProvider&) = delete;
    virtual ~GameProvider();

    std::pair<int, User*> login(const std::string& name, const std::string& address);
    std::pair<int, User*> login(const std::string& name, const std::string& address, unsigned int id);
    int logout(User* user);
    bool _exist(const std::string& name) const;
    int host(User* user, const std::string& name, const std::string& versionText, unsigned int maximumPlayers,
             std::string extraText);
    int host(User* user, const std::string& name, const std::string& versionText, unsigned int maximumPlayers,
             unsigned int gameId, std::string extraText);
    int join(unsigned int gameId, User* user);
    int leave(User* user);
    int remove(const User* user);
    int launch(const User* user) const;

    // The game stored under an id, made as a default game when there is none
    // (the mirror's behaviour on a launch notice for an unknown game).
    Game& gameAt(unsigned int id) { return _games[id]; }
    const std::map<unsigned int, Game>& games() const { return _games; }
    Game* findGame(unsigned int id);
    const Users& users() const { return _users; }
    User* findUser(unsigned int id) const { return _users.find(id); }

    // One line per user and game in ascending id, for comparing a mirror
    // with the server's provider.
    std::string describe() const;

    Mutex mutex{"Gameprovider mutex"};

private:
    std::map<unsigned int, Game> _games;
    unsigned int _gameLimit;
    unsigned int _nextGameId = 1000;
    unsigned int _nextUserId = 1000;
    Users _users;  // owned
};

}  // namespace Lobby
