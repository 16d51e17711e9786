// CDirectPlay: the game's one multiplayer session on the platform's DirectPlay
// 4 object. It chooses a service provider, hosts, finds and joins sessions,
// sends bytes to all players or to one, pumps the received messages every
// tick, keeps the table of 32 player slots with their country choices, runs
// the start handshake, and turns events into network frames and back.
//
// Everything here runs on the main thread and is polled: nothing arrives
// unless the main loop (or a long loading step) calls Receive or ReceiveTick.
//
// What arrives is outside input. A frame is decoded and checked by the event
// catalogue before an event exists; every received event then goes through
// the routing's sender check with the sender's slot (PostReceivedEvent), on
// the host also before it relays the frame to the other clients. Player
// records, slots and countries are range-checked before they index a table.
#pragma once

#include <cstdint>

#include "DirectXCompat/dplay/dplay.h"
#include "DirectXCompat/dplay/NetSettings.h"
#include "WindowsCompat/WinTypes.h"

class CGXEvent;
class CGXNetEvent;
struct CGXSendPlayerEventData;

namespace Hollin {
class IDirectPlayImp4;
}

namespace Windows {
// The session's player event: the platform signals it when a message for
// the local player is queued. Each session object owns one; this names the
// one of the newest object.
extern MPEventID hPlayerEvent;
// The published service provider ids the session compares with (the
// platform offers TCP/IP only).
extern const GUID DPSPGUID_IPX;
extern const GUID DPSPGUID_SERIAL;
extern const GUID DPSPGUID_MODEM;
}  // namespace Windows

// The game's application id in every session descriptor.
extern const Windows::GUID APP_GUID;

constexpr int kSessionSlots = 32;
constexpr int kFoundSessionSlots = 32;
constexpr int kNetworkGroups = 10;
constexpr int kMessageSlots = 32;
constexpr int kPlayerNameLength = 63;  // a player record carries at most this many characters
// The answer id of the box that tells a joiner its host is gone (the box of
// a player dropped by the host answers 0).
constexpr int kQuestionHostGone = 1;

// One player slot of the session.
struct DPPLAYER {
    Windows::DPID dpid = 0;  // 0 when empty
    uint32_t reserved = 0;   // carried unchanged in player records
    Windows::DPNAME name{16, 0, nullptr, nullptr};  // short name owned by the slot
    uint32_t flags = 0;      // the enumeration flags the host saw the player under
    int32_t country = -1;    // the chosen country, -1 for none
    int32_t bootValue = 0;   // the game checksum of the player's boot-up message
    int32_t ready = 0;       // the boot-up message arrived
    int32_t started = 0;     // the player's start box reported (host)
    int32_t inUse = 0;       // filled by enumeration or a player record
    int32_t lag = 0;         // milliseconds (the facade's lag counters)
};

// The player record of a player-data event (type 8), in wire order.
struct DPPLAYERSend {
    int32_t slot;
    uint32_t dpid;
    uint32_t reserved;
    char name[64];
    uint32_t flags;
    int32_t country;
    int32_t playerCount;
};

// A player group of the console's chat commands.
class CNetWorkGroup {
public:
    Windows::IDirectPlay4* dp = nullptr;  // not owned
    Windows::DPID id = 0;
    int32_t valid = 0;
    void SendMessageA(const char* text);
};

// What the session asks of the parts above it; the program installs them.
// An unset entry means the part is absent.
struct CDirectPlayHooks {
    // The front end's current page's id (GetThis), -1 when it has no page.
    int (*FrontEndPage)() = nullptr;
    // The local-network page lists a found session (by its index in the
    // found-session table) or a session of another version (disabled).
    void (*AddLanGame)(const char* name, int index) = nullptr;
    void (*AddDisabledLanGame)(const char* name) = nullptr;
    // Opens the localised question box of a text-key prefix.
    void (*OpenQuestionBox)(const char* prefix, int answerId) = nullptr;
};

class CDirectPlay {
public:
    CDirectPlay();
    virtual ~CDirectPlay();
    CDirectPlay(const CDirectPlay&) = delete;
    CDirectPlay& operator=(const CDirectPlay&) = delete;

    static CDirectPlayHooks hooks;

    // ---- connection
    int GetServiceProviders();
    int EnumerateConnections();
    int AddServiceProvider(long index, const void* data, unsigned long size);
    // provider 0 IPX, 1 TCP/IP; mode 0x10000 asks, 0x10001 initialises.
    int ConnectSP(short provider, unsigned long mode, const char* address);
    // 1 hosted, 0 failed.
    int Host(const char* name, const char* unused = nullptr);
    int GetSessions();
    // 0 joined, 645 failed.
    int Join(const char* name, unsigned long index);
    void ShutdownConnection();
    int CreateEvents();
    int CloseEvents();

    // ---- traffic
    int SendData(unsigned long length, void* data);
    int SendData(unsigned long length, void* data, unsigned long playerId);
    void Receive();
    void ReceiveTick();
    int ReceiveMessage();

    // ---- groups (console chat commands)
    void CreateGroup(const char* name, int index);
    void CloseGroup(int index);
    void AddPlayerToGroup(unsigned long playerId, int index);
    void RemovePlayerFromGroup(unsigned long playerId, int index);
    void SendMessageToGroup(const char* text, int index);

    // ---- stubs
    const char* GetChatPlayerName(unsigned long) { return nullptr; }
    void PrintNames(void*) {}
    int CheckIfSequenceNumOk(unsigned long, unsigned long) { return 1; }

    // ---- player slots and the start handshake
    int EnumPlayer(Windows::GUID* unused = nullptr);
    void AddPlayer(int slot);
    // Refuses (logged, nothing changed) a record whose slot is outside
    // 0..31, whose player count is outside 1..32 or whose country is neither
    // -1 nor 0..339.
    void StorePlayerData(const DPPLAYERSend* record);
    void StorePlayerData(const CGXSendPlayerEventData* data);
    // A slot outside the slots in use is refused (logged).
    void RemovePlayerData(int slot, bool announce);
    int RemovePlayer(unsigned long playerId);
    int KilledPlayer(unsigned long slot);
    void ClearPlayers();
    void ClearCountries();
    int GetPlayerNum(unsigned long playerId) const;
    void InitLocalPlayer();
    void SendCountry();
    void SendConfirmedCountry(unsigned long playerId);
    void CountryControl();
    void SendScenarioFile(const char* name, int seed);
    void SendStartGame();
    int CheckForPlayers(Windows::GUID* unused = nullptr);
    int SendStartGameMessage();
    void DisablePlayersToJoin();
    // Boot-up (11) and player-start (367) events: 3 when taken.
    int Update(CGXEvent* event);
    // A DirectPlay system message (sender id 0) of `length` bytes.
    void HandleSystemMessage(const void* message, unsigned long length);

    // ---- game-event transport
    void SendEvent(CGXNetEvent* event);
    void SendEvent(CGXNetEvent* event, unsigned long playerId);
    // The event a received network event stands for; null (logged) for a
    // frame the catalogue refuses. The caller owns both.
    CGXEvent* HandleNetEvents(CGXNetEvent* event);

    // ---- questions the game asks
    // A slot index of a slot in use (0 .. player count - 1).
    bool IsSlotInUse(int slot) const { return slot >= 0 && slot < m_nPlayers && slot < kSessionSlots; }
    // The slot a country's player holds, -1 when nobody plays it.
    int SlotOfCountry(int32_t country) const;
    // A country changed its id (a new country took the place of the old
    // one): the slots that played the old one play the new one.
    void ChangePlayerCountry(int32_t from, int32_t to);
    // The chat's view of the player slots (gChatSlots): names, countries,
    // the slots in use and the local one. A slot whose player or country
    // changed loses its recipient flag. Called every frame and when a chat
    // line opens.
    void ShareSlotsWithChat() const;
    // The game checksum this machine reports in its boot-up message.
    virtual int32_t GameChecksum() const;

    // ---- fields the pages, the game and the facade read
    int32_t m_nNumSessions = 0;
    // Sessions that answered the search closed to joiners (their game has
    // started); they are not kept in the table.
    int32_t m_nClosedSessions = 0;
    Windows::DPSESSIONDESC2 m_Sessions[kFoundSessionSlots] = {};
    char* m_pMess[kMessageSlots] = {};
    int16_t m_nMessTime[kMessageSlots] = {};
    CNetWorkGroup* m_pGroups[kNetworkGroups] = {};
    int32_t m_nSeqNum = 0;
    int32_t m_bCheckForPlayers = 0;
    int32_t m_bHost = 0;
    int32_t m_bConnected = 0;
    Windows::DPID m_LocalPlayerId = 0;
    int32_t m_nLocalSlot = 0;
    uint32_t m_nProviders = 0;
    uint8_t* m_pConnection[4] = {};
    uint32_t m_nConnectionSize[4] = {};
    int32_t m_nLastResult = 0;
    // The last Join reached the host, which refused the player (the session
    // is full or closed to new players): the join page says so.
    bool m_bPlayerRefused = false;
    DPPLAYER m_Players[kSessionSlots];
    int32_t m_nPlayers = 1;
    Windows::DPSESSIONDESC2 m_Desc = {};
    Windows::IDirectPlay4* lpDP = nullptr;
    Windows::IDirectPlayLobby3* lpDPLobby = nullptr;
    int32_t m_bPlayerListChanged = 0;
    Windows::MPEventID m_PlayerEvent = nullptr;
    // The hosted session's name; the platform keeps a pointer to it.
    char m_szSessionName[256] = {};

    // The platform object behind lpDP (null once closed).
    Hollin::IDirectPlayImp4* Platform() const;

    // Found sessions kept by the enumeration callback.
    static Windows::BOOL EnumSessionsCallback(const Windows::DPSESSIONDESC2* desc, Windows::DWORD* timeOut,
                                              Windows::DWORD flags, void* context);

private:
    friend struct CDirectPlayAccess;
    void FindLocalSlot();
    void EmptySlot(DPPLAYER& slot);
    void EmptyAllSlots();
    void InstallRelayCheck();
    bool RelayAllowed(uint32_t serverIndex, const uint8_t* payload, uint32_t size);
    void SendFrame(CGXNetEvent* event, bool toOne, unsigned long playerId);
    void NoticeChecksum(int slot, int32_t value);
    void PostNotice(const char* text);
    void HandleDeparture(const char* name);
    // A running game lost its host: the players are told once, and the
    // game can only be left.
    void HostGone();
    bool m_bHostGone = false;
};

// The statistics of sent game events (written once to "traffic.csv").
extern int32_t tot_sent[384];
extern int32_t num_sent[384];
extern int32_t total_sent;
extern int32_t over100k;
// Clears the statistics (tests).
void ResetTrafficStatistics();

// The lock held around each send and each received-event conversion;
// start-up creates it, shutdown deletes it.
extern Windows::CRITICAL_SECTION _NetLogMutex;
void CreateNetLogMutex();
void DeleteNetLogMutex();
// The network log: takes a line and writes nothing (netlog.txt stays empty).
void netlog(const char* format, ...);
