// The DirectPlay 4 object: session discovery with a small datagram protocol
// over UDP, and players and messages over ENet in a star around the host,
// which relays every message between clients. Serviced by its Tick on the
// main thread; nothing here runs on a thread of its own.
//
// Everything that arrives from the network is outside input: datagrams and
// packets are checked for size, ids and the sender's role before anything is
// read or changed; a failed check drops the input and logs one line naming
// the peer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DirectXCompat/dplay/NetSettings.h"
#include "DirectXCompat/dplay/dplay.h"
#include "WindowsCompat/IUnknownImp.h"
#include "WindowsCompat/MessageBuffer.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace Hollin {

constexpr uint32_t ENET_MAX_PLAYERS = 32;
constexpr size_t ENET_STRING_LEN = 256;
constexpr uint32_t kMaxPayload = 8192;            // largest Send payload
constexpr size_t kMaxPacket = 13 + kMaxPayload;   // largest packet either side takes
constexpr uint32_t kAwaitingIndex = 0xFFFFFFFFu;  // a client's new player awaits the host
constexpr uint32_t kRefusedIndex = 0xFFFFFFFEu;   // the host refused it
constexpr uint32_t kEveryone = 0xFFFFFFFFu;       // data recipient: every player
constexpr size_t kMaxFoundHosts = 64;
constexpr uint32_t kWaitLimitMs = 10000;          // joining Open, client CreatePlayer, silent peers
constexpr uint32_t kAnswersPerSourcePerSecond = 8;
// A joiner sends its connect request at once: a peer that has not within
// this time is dropped, and one address holds at most this many peers that
// have not, so that no sender can keep the join slots from the others.
constexpr uint32_t kIntroduceLimitMs = 3000;
constexpr size_t kPendingPerAddress = 2;
constexpr uint32_t kAnswersPerSecond = 64;
// Refused datagrams are logged at most this often per address each second;
// the rest are counted and the count logged when the second ends.
constexpr uint32_t kRefusalLogsPerSourcePerSecond = 3;
constexpr size_t kRefusalSources = 64;  // addresses tracked at once

// ---- discovery datagrams --------------------------------------------------

struct FoundHost {
    uint32_t address = 0;  // network byte order, as received
    uint16_t port = 0;     // ENet port named in the answer
    char sessionName[ENET_STRING_LEN] = {};
    char password[ENET_STRING_LEN] = {};
    uint32_t dwFlags = 0, dwUser1 = 0, dwUser2 = 0, dwUser3 = 0, dwUser4 = 0, dwMaxPlayers = 0,
             dwCurrentPlayers = 0;
    FoundHost* next = nullptr;
};

// The seven descriptor words an answer carries, in wire order.
struct EnumerationWords {
    uint32_t dwFlags = 0, dwUser1 = 0, dwUser2 = 0, dwUser3 = 0, dwUser4 = 0, dwMaxPlayers = 0,
             dwCurrentPlayers = 0;
};

// Requests: 'E', game name and zero, kind 0, cookie: exactly n + 7 bytes.
size_t BuildEnumerationRequest(const char* gameName, uint32_t cookie, uint8_t* out, size_t capacity);
// True for a well-formed request of `gameName` (compared exactly).
bool ParseEnumerationRequest(const uint8_t* data, size_t size, const char* gameName, uint32_t* cookie);

// Answers: n + m + 42 bytes. 0 when it does not fit `capacity` or the
// session name is 256 characters or more.
size_t BuildEnumerationAnswer(const char* gameName, uint32_t cookie, uint32_t bindAddress, uint16_t port,
                              const char* sessionName, const EnumerationWords& words, uint8_t* out,
                              size_t capacity);
// True for a well-formed answer of `gameName` echoing `cookie` whose ENet
// port is not 0; fills port, session name and words of `host`.
bool ParseEnumerationAnswer(const uint8_t* data, size_t size, const char* gameName, uint32_t cookie,
                            FoundHost* host);

// ---- players and messages -------------------------------------------------

struct PlayerData {
    Windows::DPNAME name{16, 0, nullptr, nullptr};
    uint32_t flags = 0;
    Windows::DPID id = 0;
    Windows::MPEventID event = nullptr;
    uint32_t ServerIndex = 0;
    bool IsLocal = false;
    ENetPeer* PlayerPeer = nullptr;
    bool counted = false;  // counted in the current player numbers
    ~PlayerData();
};

class PendingMessage : public MessageBuffer {
 public:
    explicit PendingMessage(size_t size) : MessageBuffer(size) {}
    ~PendingMessage() override;
    int from = -1;  // sender's slot, -1 for a system message
    int to = 0;     // recipient's slot
    PendingMessage* next = nullptr;
    char* texts[10] = {};
    // The host's relay check judged it already (a client's frame to
    // everybody): the receiver takes it without judging it again.
    bool relayJudged = false;
};

// How packets leave and peers are dropped; the default uses ENet. The fuzz
// targets and tests install one that records instead.
class PeerWire {
 public:
    virtual ~PeerWire() = default;
    virtual void Send(ENetPeer* peer, const uint8_t* data, size_t size) = 0;
    virtual void Disconnect(ENetPeer* peer) = 0;
};

// The relay gate: may the host forward a client's data packet (sender's
// server index, payload, size) to other machines?
using RelayCheck = std::function<bool(uint32_t senderServerIndex, const uint8_t* payload, uint32_t size)>;

class IDirectPlayImp4 : public Windows::IDirectPlay4, public IUnknownImp {
 public:
    IDirectPlayImp4();
    ~IDirectPlayImp4() override;

    // IUnknown
    Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return Windows::DP_OK; }
    Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
    Windows::ULONG Release() override { return IUnknownImp::Release(); }

    // IDirectPlay2
    Windows::HRESULT AddPlayerToGroup(Windows::DPID, Windows::DPID) override { return Windows::DP_OK; }
    Windows::HRESULT Close() override;
    Windows::HRESULT CreateGroup(Windows::DPID*, Windows::DPNAME*, void*, Windows::DWORD,
                                 Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT CreatePlayer(Windows::DPID* player, Windows::DPNAME* name, Windows::HANDLE event, void* data,
                                  Windows::DWORD size, Windows::DWORD flags) override;
    Windows::HRESULT DeletePlayerFromGroup(Windows::DPID, Windows::DPID) override { return Windows::DP_OK; }
    Windows::HRESULT DestroyGroup(Windows::DPID) override { return Windows::DP_OK; }
    Windows::HRESULT DestroyPlayer(Windows::DPID player) override;
    Windows::HRESULT EnumGroupPlayers(Windows::DPID, Windows::GUID*, Windows::LPDPENUMPLAYERSCALLBACK2, void*,
                                      Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT EnumGroups(Windows::GUID*, Windows::LPDPENUMPLAYERSCALLBACK2, void*,
                                Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT EnumPlayers(Windows::GUID* instance, Windows::LPDPENUMPLAYERSCALLBACK2 callback, void* context,
                                 Windows::DWORD flags) override;
    Windows::HRESULT EnumSessions(Windows::DPSESSIONDESC2* desc, Windows::DWORD timeOut,
                                  Windows::LPDPENUMSESSIONSCALLBACK2 callback, void* context,
                                  Windows::DWORD flags) override;
    Windows::HRESULT GetCaps(Windows::DPCAPS*, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT GetGroupData(Windows::DPID, void*, Windows::DWORD*, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT GetGroupName(Windows::DPID, void*, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT GetMessageCount(Windows::DPID, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT GetPlayerAddress(Windows::DPID, void*, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT GetPlayerCaps(Windows::DPID, Windows::DPCAPS*, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT GetPlayerData(Windows::DPID, void*, Windows::DWORD*, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT GetPlayerName(Windows::DPID, void*, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT GetSessionDesc(void*, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT Initialize(Windows::GUID*) override { return Windows::DP_OK; }
    Windows::HRESULT Open(Windows::DPSESSIONDESC2* desc, Windows::DWORD flags) override;
    Windows::HRESULT Receive(Windows::DPID* from, Windows::DPID* to, Windows::DWORD flags, void* data,
                             Windows::DWORD* size) override;
    Windows::HRESULT Send(Windows::DPID from, Windows::DPID to, Windows::DWORD flags, void* data,
                          Windows::DWORD size) override;
    Windows::HRESULT SetGroupData(Windows::DPID, void*, Windows::DWORD, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT SetGroupName(Windows::DPID, Windows::DPNAME*, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT SetPlayerData(Windows::DPID, void*, Windows::DWORD, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT SetPlayerName(Windows::DPID, Windows::DPNAME*, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT SetSessionDesc(Windows::DPSESSIONDESC2* desc, Windows::DWORD flags) override;

    // IDirectPlay3
    Windows::HRESULT AddGroupToGroup(Windows::DPID, Windows::DPID) override { return Windows::DP_OK; }
    Windows::HRESULT CreateGroupInGroup(Windows::DPID, Windows::DPID*, Windows::DPNAME*, void*, Windows::DWORD,
                                        Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT DeleteGroupFromGroup(Windows::DPID, Windows::DPID) override { return Windows::DP_OK; }
    Windows::HRESULT EnumConnections(const Windows::GUID* application, Windows::LPDPENUMCONNECTIONSCALLBACK callback,
                                     void* context, Windows::DWORD flags) override;
    Windows::HRESULT EnumGroupsInGroup(Windows::DPID, Windows::GUID*, Windows::LPDPENUMPLAYERSCALLBACK2, void*,
                                       Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT GetGroupConnectionSettings(Windows::DWORD, Windows::DPID, void*,
                                                Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT InitializeConnection(void* connection, Windows::DWORD flags) override;
    Windows::HRESULT SecureOpen(const Windows::DPSESSIONDESC2*, Windows::DWORD, const Windows::DPSECURITYDESC*,
                                const Windows::DPCREDENTIALS*) override { return Windows::DP_OK; }
    Windows::HRESULT SendChatMessage(Windows::DPID, Windows::DPID, Windows::DWORD, Windows::DPCHAT*) override { return Windows::DP_OK; }
    Windows::HRESULT SetGroupConnectionSettings(Windows::DWORD, Windows::DPID,
                                                Windows::DPLCONNECTION*) override { return Windows::DP_OK; }
    Windows::HRESULT StartSession(Windows::DWORD, Windows::DPID) override { return Windows::DP_OK; }
    Windows::HRESULT GetGroupFlags(Windows::DPID, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT GetGroupParent(Windows::DPID, Windows::DPID*) override { return Windows::DP_OK; }
    Windows::HRESULT GetPlayerAccount(Windows::DPID, Windows::DWORD, void*, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT GetPlayerFlags(Windows::DPID, Windows::DWORD*) override { return Windows::DP_OK; }

    // IDirectPlay4
    Windows::HRESULT GetGroupOwner(Windows::DPID, Windows::DPID*) override { return Windows::DP_OK; }
    Windows::HRESULT SetGroupOwner(Windows::DPID, Windows::DPID) override { return Windows::DP_OK; }
    Windows::HRESULT SendEx(Windows::DPID, Windows::DPID, Windows::DWORD, void*, Windows::DWORD, Windows::DWORD,
                            Windows::DWORD, void*, Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT GetMessageQueue(Windows::DPID, Windows::DPID, Windows::DWORD, Windows::DWORD*,
                                     Windows::DWORD*) override { return Windows::DP_OK; }
    Windows::HRESULT CancelMessage(Windows::DWORD, Windows::DWORD) override { return Windows::DP_OK; }
    Windows::HRESULT CancelPriority(Windows::DWORD, Windows::DWORD, Windows::DWORD) override { return Windows::DP_OK; }

    // Services the network; called once per frame.
    void Tick();

    // The relay gate; none forwards everything. On the host a client's frame
    // to everybody is judged once, by the gate: refused, it reaches no player
    // (not even the host's own); taken, it is relayed and reaches the host's
    // players marked as judged.
    void SetRelayCheck(RelayCheck check) { mRelayCheck = std::move(check); }
    // Whether the message the last Receive gave was judged by the relay check.
    bool ReceivedMessageWasJudged() const { return mCurrent && mCurrent->relayJudged; }

    // ---- discovery (also used by tests) ----
    bool CreateEnumerationSocket(uint16_t port);
    void DestroyEnumerationSocket();
    void BroadcastEnumerationRequest(uint16_t port);
    // An open-ended search asks again now and then with the same cookie, so
    // that a host that opened after the first request is found too.
    void RepeatEnumerationRequest(uint16_t port);
    void SendEnumerationRequestToCertainIP();
    void UpdateEnumerationResponseData(bool withNames, const Windows::DPSESSIONDESC2* desc);
    void TickEnumerationSocket(bool isHost);
    void GiveResultsToCallback(const Windows::GUID& application, Windows::LPDPENUMSESSIONSCALLBACK2 callback,
                               void* context, bool final, Windows::DWORD flags);
    void RemoveFoundHosts();
    void EndEnumeration();
    // Judges one datagram from `address`/`port` (network byte order) as the
    // socket's servicing does; answers go out through `reply` (the socket
    // when none).
    using DatagramReply = std::function<void(const uint8_t*, size_t)>;
    void HandleDatagram(const uint8_t* data, size_t size, uint32_t address, uint16_t port, bool isHost,
                        const DatagramReply& reply = nullptr);

    // ---- packet handling without sockets (tests and fuzz targets) ----
    void SetWire(PeerWire* wire) { mWire = wire; }
    // Makes the object a host or a client whose server peer is `serverPeer`,
    // without an ENet host.
    void BecomeHostForTest();
    void BecomeClientForTest(ENetPeer* serverPeer);
    void HandleConnect(ENetPeer* peer);
    void HandlePacket(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t size);
    void HandleDisconnect(ENetPeer* peer);

    // ---- read-only views for tests ----
    const PlayerData* PlayerAt(int slot) const { return slot >= 0 && slot < 32 ? mPlayers[slot] : nullptr; }
    int GetPlayerFromDPID(Windows::DPID id) const;
    int GetIndexFromServerIndex(uint32_t serverIndex) const;
    int FoundHostCount() const { return mFoundCount; }
    bool IsHost() const { return mIsHost; }
    bool Accepted() const { return mAccepted; }
    size_t QueuedMessages() const;
    ENetHost* OurHost() const { return mOurHost; }
    ENetPeer* ServerPeer() const { return mOurPeer; }
    size_t PendingPeerCount() const;
    const Windows::DPSESSIONDESC2& StoredDescriptor() const { return mDesc; }
    uint32_t AnswerCurrentPlayers() const { return mAnswerWords.dwCurrentPlayers; }
    int EnumerationSocket() const { return mEnumerationSocket; }

 private:
    struct PeerState {
        ENetPeer* peer;
        uint32_t since;
        bool accepted;
    };
    struct AnswerSource {
        uint32_t address;
        uint32_t windowStart;
        uint32_t count;
        bool logged;
    };
    struct RefusalSource {
        uint32_t address;
        uint32_t windowStart;
        uint32_t logged;
        uint32_t dropped;
    };

    // The refusals of one kind of input from each address: a few a second
    // are logged, the rest counted, and the count told (through `tell`,
    // with the address's text, or "other addresses") once its second ends.
    struct RefusalLog {
        void (*tell)(uint32_t dropped, const char* from);
        std::vector<RefusalSource> sources;
        uint32_t untracked = 0;  // from addresses beyond the table, this second
        uint32_t untrackedStart = 0;
    };

    // Whether a refusal of a datagram (or, with `log`, another input) from
    // the address may be logged now; one that may not is counted. Also logs
    // the counts of ended seconds.
    bool RefusalLogAllowed(uint32_t address) { return RefusalLogAllowed(mDatagramRefusals, address); }
    bool RefusalLogAllowed(RefusalLog& log, uint32_t address);
    void FlushRefusalCounts(uint32_t now, bool all) { FlushRefusalCounts(mDatagramRefusals, now, all); }
    void FlushRefusalCounts(RefusalLog& log, uint32_t now, bool all);
    static void TellDroppedDatagrams(uint32_t dropped, const char* from);
    static void TellDroppedPackets(uint32_t dropped, const char* from);

    // players
    int TakeFreeSlot();
    void ReturnFreeSlot(int slot);
    int MakePlayer(const char* shortName, const char* longName, uint32_t flags, Windows::MPEventID event,
                   uint32_t serverIndex, bool isLocal, ENetPeer* peer);
    void RemovePlayer(int slot, bool tellOthers);
    void QueueCreateMessages(int slot);
    void QueueSessionLost();
    void QueueForLocal(int recipient, int sender, const uint8_t* payload, uint32_t size, bool judged = false);
    void Signal(int slot);
    void AddAtEndOfReceiveQueue(PendingMessage* message);
    void ClearMessageQueue();
    bool SessionClosedToNewPlayers() const;

    // packets
    void SendPacket(ENetPeer* peer, const MessageBuffer& packet);
    void SendPlayerCreate(ENetPeer* peer, int slot);
    void SendData(ENetPeer* peer, uint32_t from, uint32_t to, const uint8_t* payload, uint32_t size);
    void HostPacket(ENetPeer* peer, const uint8_t* data, size_t size);
    void ClientPacket(ENetPeer* peer, const uint8_t* data, size_t size);
    bool HandleDataPacket(ENetPeer* peer, const uint8_t* data, size_t size);
    void Refuse(ENetPeer* peer, const char* why, size_t size);
    PeerState* FindPeer(ENetPeer* peer);
    void DropSilentPeers();
    void DisconnectPeer(ENetPeer* peer);
    void ResetSession();

    // discovery
    bool AnswerAllowed(uint32_t address, uint16_t port);
    void SendDatagram(const uint8_t* data, size_t size, uint32_t address, uint16_t port);
    static uint32_t NewCookie();

    Windows::DPSESSIONDESC2 mDesc{};
    bool mHostNamed = false;
    char mHostText[256] = {};
    bool mPortNamed = false;
    char mPortText[12] = {};
    ENetHost* mOurHost = nullptr;
    ENetPeer* mOurPeer = nullptr;
    char mAnswerName[ENET_STRING_LEN] = {};
    char mAnswerPassword[ENET_STRING_LEN] = {};
    EnumerationWords mAnswerWords;
    FoundHost* mFoundHosts = nullptr;
    int mFoundCount = 0;
    int mReportCursor = 0;
    bool mEnumStarted = false;
    bool mEnumFinished = false;
    uint32_t mEnumStart = 0;
    uint32_t mLastEnumRequest = 0;
    uint32_t mLastService = 0;
    bool mServicedOnce = false;
    bool mAccepted = false;
    Windows::DPID mNextDPID = 1;
    PlayerData* mPlayers[ENET_MAX_PLAYERS] = {};
    int mFreeSlots[ENET_MAX_PLAYERS] = {};
    int mFreeCount = ENET_MAX_PLAYERS;
    bool mIsHost = false;
    PendingMessage* mQueue = nullptr;
    PendingMessage* mCurrent = nullptr;
    int mEnumerationSocket = -1;
    uint32_t mCookie = 0;

    std::vector<PeerState> mPeers;  // host: connected peers, accepted or not
    std::vector<AnswerSource> mAnswerSources;
    RefusalLog mDatagramRefusals{&TellDroppedDatagrams};
    RefusalLog mPacketRefusals{&TellDroppedPackets};
    uint32_t mLastPendingRefusalLog = 0;
    uint32_t mLastPendingRefusalAddress = 0;
    uint32_t mAnswerWindowStart = 0;
    uint32_t mAnswersInWindow = 0;
    RelayCheck mRelayCheck;
    bool mBusy = false;  // leaving: a nested Tick from a wait hook does nothing
    PeerWire* mWire = nullptr;
};

}  // namespace Hollin
