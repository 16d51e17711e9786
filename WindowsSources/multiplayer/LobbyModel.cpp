/*
 * Keeps the users and games of one lobby channel and decides each change with a result code.
 * Requests enter through GameProvider, which checks the user and the game and then lets Game
 * change its member table. User objects are created in login and deleted in logout or with the
 * provider; the games' tables only point to them. A user's game id and the game's member table
 * must change together, and id 0 means the user is in no game.
 */
#include "multiplayer/LobbyModel.h"

namespace Lobby {

User* Users::add(User* user) {
    // Names are compared, not ids: a second "Ann" is refused even under a new id.
    if (exist(user)) return nullptr;
    _users.emplace(user->getID(), user);  // an id already listed keeps its entry
    return user;
}

int Users::remove(User* user) { return _users.erase(user->getID()) ? 1 : 0; }

bool Users::exist(const User* user) const {
    for (const auto& entry : _users)
        if (entry.second->getName() == user->getName()) return true;
    return false;
}

User* Users::find(uint32_t id) const {
    auto it = _users.find(id);
    return it == _users.end() ? nullptr : it->second;
}

int Game::host(unsigned int id, User* host, const std::string& name, const std::string& versionText,
               unsigned int maximumPlayers, const std::string& extraText) {
    _id = id;
    _name = name;
    _versionText = versionText;
    _maximumPlayers = maximumPlayers;
    _extraText = extraText;
    // Runs after the fields are set, because join reads the id and the maximum. In a new game the
    // table is empty, so the host gets in even with a maximum of 1.
    join(host);
    // A copy taken after join, so it already carries this game's id. Later changes to the user
    // object do not reach it.
    _host = *host;
    return kDone;
}

int Game::join(User* user) {
    // A maximum of 0 means no limit. With a maximum of 2, the third user is turned away here
    // before anything has changed.
    if (_maximumPlayers != 0 && _joined.size() >= _maximumPlayers) return kLimitReached;
    user->setGameID(_id);
    if (!_joined.add(user)) {
        // Undoes the game id set above, so a user refused for a duplicate name stays free to join
        // another game.
        user->setGameID(0);
        return kAlreadyInGame;
    }
    return kDone;
}

int Game::leave(User* user) {
    if (_joined.size() == 0) return kNoJoinedUsers;
    if (!_joined.find(user->getID())) return kNotInGame;
    _joined.remove(user);
    user->setGameID(0);
    return kDone;
}

void Game::removeAllJoinedUsers() {
    // The users outlive the game, so each is marked free while the table still lists it.
    for (auto& entry : _joined.table()) entry.second->setGameID(0);
    _joined.table().clear();
}

GameProvider::GameProvider(unsigned int gameLimit) : _gameLimit(gameLimit) {}

GameProvider::~GameProvider() {
    // The provider owns the users; the games' tables hold plain pointers and free nothing.
    for (auto& entry : _users.table()) delete entry.second;
    _users.table().clear();
}

std::pair<int, User*> GameProvider::login(const std::string& name, const std::string& address) {
    // The number is used up even when the name is taken: if the login given 1000 fails, the next
    // one gets 1001.
    return login(name, address, _nextUserId++);
}

std::pair<int, User*> GameProvider::login(const std::string& name, const std::string& address, unsigned int id) {
    User* user = new User(address, name, 0, id);
    if (!_users.add(user)) {
        delete user;
        return {kUserNameTaken, nullptr};
    }
    return {kDone, user};
}

int GameProvider::logout(User* user) {
    if (!user) return 0;
    // Only the entry that holds this very object is taken out: a user listed
    // under the same id is somebody else's.
    int listed = 0;
    if (_users.find(user->getID()) == user) listed = _users.remove(user);
    // Game tables may hold this same pointer, so the user must be out of its game, through leave
    // or remove, before logging out.
    delete user;
    return listed;
}

bool GameProvider::_exist(const std::string& name) const {
    for (const auto& entry : _games)
        if (entry.second.getName() == name) return true;
    return false;
}

int GameProvider::host(User* user, const std::string& name, const std::string& versionText,
                       unsigned int maximumPlayers, std::string extraText) {
    return host(user, name, versionText, maximumPlayers, _nextGameId++, std::move(extraText));
}

int GameProvider::host(User* user, const std::string& name, const std::string& versionText,
                       unsigned int maximumPlayers, unsigned int gameId, std::string extraText) {
    if (!user) return kNoUser;
    // The order of these checks decides which code a caller sees when several apply. A game limit
    // of 0 means no limit.
    if (_gameLimit != 0 && _games.size() >= _gameLimit) return kLimitReached;
    if (user->getGameID() != 0) return kAlreadyInGame;
    if (_exist(name)) return kGameNameTaken;
    Game game;
    game.host(gameId, user, name, versionText, maximumPlayers, extraText);
    // The copied member table points to the same User objects, so the stored game and the provider
    // share them.
    _games[gameId] = game;
    return kDone;
}

Game* GameProvider::findGame(unsigned int id) {
    auto it = _games.find(id);
    return it == _games.end() ? nullptr : &it->second;
}

int GameProvider::join(unsigned int gameId, User* user) {
    if (gameId == 0 || !user) return kNoUser;
    Game* game = findGame(gameId);
    if (!game) return kNoSuchGame;
    if (user->getGameID() != 0) return kAlreadyInGame;
    return game->join(user);
}

int GameProvider::leave(User* user) {
    if (!user) return kNoUser;
    Game* game = findGame(user->getGameID());
    if (!game) return kNoSuchGame;
    // The host cannot leave its own game; it ends the game through remove, which frees the other
    // members too.
    if (user->getID() == game->getHost().getID()) return kUserHostsGame;
    return game->leave(user);
}

int GameProvider::remove(const User* user) {
    if (!user) return kNoUser;
    Game* game = findGame(user->getGameID());
    if (!game) return kNoSuchGame;
    if (game->getHost().getID() != user->getID()) return kNotTheHost;
    // Read from the game and kept, since the next call sets the host's own game id to 0.
    const unsigned int id = game->getID();
    game->removeAllJoinedUsers();
    _games.erase(id);
    return kDone;
}

// Changes nothing: it only answers whether this user may launch the game it is in, which is the
// host's right alone.
int GameProvider::launch(const User* user) const {
    if (!user) return kNoUser;
    auto it = _games.find(user->getGameID());
    if (it == _games.end()) return kNoSuchGame;
    return it->second.getHost().getID() == user->getID() ? kDone : kNotTheHost;
}

std::string GameProvider::describe() const {
    std::string text;
    // Both tables are ordered maps, so equal contents give equal text whatever order the entries
    // came in.
    for (const auto& entry : _users.table()) {
        const User& u = *entry.second;
        text += "user " + std::to_string(u.getID()) + " " + u.getName() + " @" + u.getAddress() + " game " +
                std::to_string(u.getGameID()) + "\n";
    }
    for (const auto& entry : _games) {
        const Game& g = entry.second;
        text += "game " + std::to_string(entry.first) + " " + g.getName() + " [" + g.getVersionText() + "] [" +
                g.getExtraText() + "] max " + std::to_string(g.getMaximumPlayers()) + " host " +
                std::to_string(g.getHost().getID()) + " " + g.getHost().getName() + " @" + g.getHost().getAddress() +
                " members";
        for (const auto& member : g.getJoinedUsers().table()) text += " " + std::to_string(member.first);
        text += "\n";
    }
    return text;
}

}  // namespace Lobby
