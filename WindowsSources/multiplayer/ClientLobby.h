// The client side of one online-lobby channel: finds the channel's server
// through the directory, connects, and runs the remote-call channel. Server
// notifications arrive on the channel's reader thread; they are applied to a
// local mirror of users and games and announced to the lobby page through a
// locked queue of {kind, value} messages and a one-line chat mailbox.
//
// Only one ClientLobby exists at a time: every instance registers the same
// id {3333, 666}.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "multiplayer/Bsocket.h"
#include "multiplayer/ChannelDirectoryClient.h"
#include "multiplayer/LobbyModel.h"
#include "multiplayer/LobbyThreads.h"
#include "multiplayer/QNIdentity.h"
#include "multiplayer/RPC.h"

namespace Lobby {

class ClientLobby : public CQNIdentity {
public:
    struct ClientLobbyMessage {
        int32_t kind;
        int32_t value;
    };

    explicit ClientLobby(unsigned int maximum);
    // Closes the channel socket, joins the reader and the writer, then frees
    // everything.
    ~ClientLobby() override;

    // 0 connected; otherwise the directory status, or 3 when the channel
    // socket does not connect.
    int connect(const std::string& host, unsigned int port, const std::string& game, const std::string& channel);
    int reconnect(const std::string& host, unsigned int port, const std::string& game, const std::string& channel);
    int getChannelList(const std::string& host, unsigned int port, const std::string& game);
    std::vector<std::string> returnChannelList();
    // Waits for the session id the server sends first. True when it came;
    // false after the lobby time-out or when the channel's reader has ended.
    bool waitForID();

    void login(const char* name);
    void host(const char* name, const char* versionText, unsigned int maximumPlayers, const char* extraText);
    void join(unsigned int gameId);
    void leave();
    void remove();
    void launch();
    // Turns text into "<" + name + ">: " + text and sends it; always 0.
    int sendChatMessage(std::string& text, unsigned int, const std::string&, const std::string&);
    // The oldest queued message, or {-1, -1}.
    ClientLobbyMessage popMessage();

    // Notifications (the channel's reader thread).
    void hostReturn(UInteger4 code);
    void joinReturn(UInteger4 code);
    void leaveReturn(UInteger4 code);
    void removeReturn(UInteger4 code);
    void launchReturn(UInteger4 code);
    void loginReturn(UInteger4 code);
    void setNetLobbyWrapperID(UInteger4 number);
    void insertGame(UInteger4 hostUserId, UInteger4 gameId, const char* hostAddress, const char* name,
                    const char* versionText, UInteger4 maximumPlayers, const char* extraText);
    void removeGame(UInteger4 hostUserId);
    void userJoinGame(UInteger4 gameId, UInteger4 userId);
    void userLeaveGame(UInteger4 userId);
    void userLogout(UInteger4 userId);
    void userLogin(const char* address, const char* name, UInteger4 userId);
    void messageGame(UInteger4 kind, UInteger4 gameId);
    void receiveChatMessage(char* line);

    // Guarded by gameProvider.mutex: newChatMessage, launchAddress,
    // playerName, chatMessage (the page holds it while it reads them).
    int32_t newChatMessage = 0;
    CQNIdentity _netLobbyWrapper;
    Bsocket socket;
    ThreadSafeList<ClientLobbyMessage> _messages;
    CRPC rpc;
    PSemaphore _idSemaphore;
    GameProvider gameProvider;
    std::string launchAddress;
    std::vector<std::string> _channelList;
    std::string playerName;
    std::string chatMessage;
    std::atomic<int32_t> connected{0};
    ChannelAddress _channelAddress;

private:
    void queue(int32_t kind, int32_t value);
    void sendHeaderOnly(RPCType type);
};

}  // namespace Lobby
