// CFrontEndOrbinet: the online lobby page (page 13). It asks the lobby's
// directory for this game's channels on a worker thread, lets the player pick
// a channel, connects a lobby client to it on another worker thread and logs
// in under the player name, and shows the channel's users, its games, the
// chosen game's details and a chat. From it the player hosts a lobby game or
// joins one of the same version; the page then hands over to the host or join
// page, which keeps it and sends it a game-started event (type 80) when it
// closes: the page reports the launch to the lobby and drops its client.
//
// Threads: the main thread (construction, Update, Draw, destruction), the
// connect thread (the channel list), the status thread (numbered status lines
// while the list is fetched) and the channel-change thread (one at a time).
// Workers never touch the buttons or the channel choice and never open
// windows: they queue message boxes and hand names and button states to the
// main thread, which applies them at the start of every Update.
//
// Lock order: clientLock, the lobby client's mirror mutex, gamesLock,
// gameInfoLock; chatLock last, released before any other lock is taken.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "WindowsCompat/WinTypes.h"
#include "frontend/FrontEndPageBase.h"
#include "interface/ListBox.h"
#include "multiplayer/ClientLobby.h"
#include "multiplayer/LobbyModel.h"

class CDropDown;
class CEditBox;
class CFont;
class CGXBtn;
class CGXEvent;

// One row of the lobby's games list: the game's name cut to 149 pixels.
class CCurrentGamesListEntry : public CNewListBoxEntry {
public:
    static constexpr int kFitWidth = 149;
    static constexpr int kHighlightWidth = 130;

    CCurrentGamesListEntry(const char* name, uint32_t id, CFont* font);
    ~CCurrentGamesListEntry() override = default;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetHeight() override;
    int GetWidth() override;
    bool Within(int px, int py) override;

    // The longest start of `text` that fits 149 pixels, followed by "..."
    // when the whole does not fit.
    void ScaleString(const char* text);
    static std::string Cut(CFont* font, const char* text);

    uint32_t gameId = 0;
    CFont* font = nullptr;
    int32_t selected = 0;
    std::string name;
    std::string displayText;
    std::string fullName;
};

class CFrontEndOrbinet : public CFrontEndPageBase {
public:
    // Longest user and game names taken from the lobby.
    static constexpr std::size_t kNameLimit = 127;
    static constexpr std::size_t kHeaderSize = 256;
    static constexpr std::size_t kTextSize = 4096;
    static constexpr std::size_t kFailTextSize = 200;
    static constexpr int kMaximumPlayers = 32;
    static constexpr unsigned int kMaximumMessage = 10000;
    static constexpr const char* kGameTypeId = "KELP4_MARSHY";

    struct QueuedMessageBox {
        std::string hdr;
        std::string mbString;
        int32_t timer = 0;
    };

    explicit CFrontEndOrbinet(const char* background);
    ~CFrontEndOrbinet() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 5; }
    int GetNext() const override { return nextPage; }

    void InitButtons();
    void InitListBoxes();
    void InitLabels() {}
    void CreatePlayerList();
    void CreateCurrentGamesList();
    void CreateGameInfo();

    void ProcessMessageBoxQueue();
    // Main thread: every box the page shows goes through here; a null or
    // empty header gives a box without one.
    void ShowBox(const char* hdr, const char* text, int timer);
    static inline void (*BoxShown)(const std::string& hdr, const std::string& text, int timer) = nullptr;
    // Test access: told, in order and on the thread that does it, of every
    // lobby message the page handles ("message <kind> <value>") and of every
    // rebuild of the games and users lists ("games", "users").
    static inline void (*Traced)(const char* what) = nullptr;
    // Any thread. A null header gives a box without one.
    void QueueMessageBox(const char* hdr, const char* mbString, int timer);
    void AddChatString(const char* text, int, bool, unsigned int colour);

    // Channels, log-in, users and chat.
    int ConnectOrbinet();
    // Fetches the names with the connect thread's client; their number.
    int ListOrbinetChannels(Lobby::ClientLobby* client);
    void ChangeChannel(const std::string& channel);
    void ListOrbinetUsers();
    void SendChatMessage();
    int DecodeMessage(Lobby::ClientLobby::ClientLobbyMessage message);

    // Games, hosting and joining.
    void ListGamesOrbinet();
    void UpdateGameInfo();
    int CheckVersions();
    void HostOrbinetGame();
    void JoinOrbinetGame();
    // "<version name> (<data checksum>)".
    static std::string VersionText();
    // Text from the lobby as the fonts draw it literally: colour codes and
    // escapes ('%', '\\', the section sign) are escaped.
    static std::string Literal(const std::string& text);

    // "<getting the channel list> :<n>" in the chat.
    void AddStatusLine(int n);
    // The thread bodies.
    static int TheConnectionThread(CFrontEndOrbinet* page);
    static int TheConnectionStatusThread(CFrontEndOrbinet* page);
    static int myDispatcher(CFrontEndOrbinet* page);

    // Test access: the lists are read under their locks.
    std::vector<std::string> ChatLines();
    std::vector<std::string> UserNames(std::vector<uint16_t>* colours = nullptr);
    std::vector<std::string> GameNames();
    std::vector<std::string> GameInfoLines();
    std::string CurrentChannel();
    bool HasClient();
    bool ChannelChangeRunning() const { return channelThread.running.load(); }
    bool ConnectRunning() const { return connectThread.running.load(); }

    // One worker thread on the platform's threads: `running` is raised
    // before the start and lowered by the thread as its last step; waiting
    // polls it every 10 ms and then gives the ended thread back.
    struct Worker {
        Windows::HANDLE handle = nullptr;
        Windows::DWORD id = 0;
        std::atomic<bool> running{false};
        CFrontEndOrbinet* page = nullptr;
        int (*body)(CFrontEndOrbinet*) = nullptr;
        bool Start(CFrontEndOrbinet* page, int (*body)(CFrontEndOrbinet*));
        void Wait();
        static Windows::DWORD Main(void* worker);
    };

    std::string directoryHost;
    std::string gameName;
    std::string gameTypeId;
    std::string boxHeader;
    std::string noChannelText;
    int32_t directoryPort = 0;
    CGXBtn* hostButton = nullptr;
    CGXBtn* joinButton = nullptr;
    CGXBtn* backButton = nullptr;
    int32_t nextPage = -1;
    Lobby::ClientLobby* lobbyClient = nullptr;
    std::recursive_mutex clientLock;
    std::recursive_mutex gamesLock;
    std::recursive_mutex gameInfoLock;
    Lobby::Game selectedGame;
    std::string currentChannel;      // under clientLock
    std::string requestedChannel;    // main thread; copied by the channel-change thread at its start
    CCurrentGamesListEntry* selectedEntry = nullptr;  // under gamesLock
    CNewListBox* playerList = nullptr;
    CNewListBox* chatList = nullptr;
    CNewListBox* gamesList = nullptr;
    CNewListBox* gameInfoList = nullptr;
    CEditBox* chatInput = nullptr;
    CDropDown* channelChoice = nullptr;
    std::atomic<int32_t> connecting{0};
    std::atomic<int32_t> selectedGameId{-1};
    Worker channelThread;
    Worker connectThread;
    Worker statusThread;
    std::recursive_mutex chatLock;
    std::vector<QueuedMessageBox> messageBoxQueue;  // under chatLock

    static inline uint32_t DefaultChatTextColor = 0xFFFF;
    // The pause after the farewell line, so that it reaches the channel
    // before the client is deleted.
    static inline int farewellMilliseconds = 3000;
    // The pause of each round of looking for the host's session when
    // joining, and the rounds the last search took (main thread).
    static inline int sessionRoundMilliseconds = 100;
    int sessionSearchRounds = 0;

private:
    // What the workers hand to the main thread (under clientLock): the
    // channel names for the choice, and the buttons' states.
    enum ButtonRequest : int { kNoRequest = -1, kDisable = 0, kEnable = 1 };
    void RequestHost(bool enable) { hostRequest.store(enable ? kEnable : kDisable); }
    void RequestJoin(bool enable) { joinRequest.store(enable ? kEnable : kDisable); }
    void SetHost(bool enable);
    void SetJoin(bool enable);
    void ApplyWorkerRequests();
    // The listed name that matches `shown` ignoring case, or `shown`.
    std::string DirectoryName(const std::string& shown);
    void SendLine(const std::string& text);
    // A new session object in place of the old; ConnectSP's answer.
    int ReplaceSession(const char* address, bool shutDown);
    int HostSequence();
    int JoinSequence();
    int SelectGame(int listAnswer);
    void Box(const char* textKey);

    std::atomic<int> hostRequest{kNoRequest};
    std::atomic<int> joinRequest{kNoRequest};
    std::vector<std::string> channelNames;  // under clientLock: the directory's spelling
    bool channelsPending = false;           // under clientLock
    bool channelsShown = false;             // main thread
};

// The lobby page's maker for the page manager.
CFrontEndPageBase* MakeOrbinetPage(const char* background);
