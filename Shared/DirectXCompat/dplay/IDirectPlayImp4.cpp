// Players and messages over ENet: the host relays every message between its
// clients; a player's identity on the wire is its host slot (server index).
#include "DirectXCompat/dplay/IDirectPlayImp4.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Elements/Logging.h"

// Runs a DirectPlay-like session over ENet, with one machine as host and the others connected to
// it alone. Tick services ENet and passes each packet to HostPacket or ClientPacket, which check
// it, change the player table and queue messages; Receive then hands the queue to the game. A
// client sends a connect request, waits to be accepted, and then asks for a player and waits for
// its index. Three numbers name a player and must not be mixed: the slot in mPlayers, the DPID
// given to the game, and the ServerIndex sent in packets.
HX_FILE_LOGGER(playlog);

namespace Windows {
const GUID DPSPGUID_TCPIP = {0x36E95EE0, 0x8577, 0x11cf, {0x96, 0x0c, 0x00, 0x80, 0xc7, 0x53, 0x4e, 0x82}};
const GUID DPAID_ServiceProvider = {0x07d916c0, 0xe0af, 0x11cf, {0x9c, 0x4e, 0x00, 0xa0, 0xc9, 0x05, 0x42, 0x5e}};
const GUID DPAID_INet = {0xc4a54da0, 0xe0af, 0x11cf, {0x9c, 0x4e, 0x00, 0xa0, 0xc9, 0x05, 0x42, 0x5e}};
}  // namespace Windows

namespace Hollin {

using namespace Windows;

namespace {

// Told once a run: a hostile peer sends such packets by the thousand, and
// each is also refused with its peer in the log.
void UnknownMessageNote() {
    static bool told = false;
    if (told) return;
    told = true;
    fprintf(stderr, "Got unknown message in connection callback - handle it\n");
}

}  // namespace

namespace {

// These values are the first byte of each packet, so changing one breaks play with machines that
// use the old value. Connect and accepted are 1 byte, destroy is 5, answer is 6, data is 13 plus
// the payload, and create is 11 plus both names.
enum PacketType : uint8_t { kData = 0, kConnect = 2, kAccepted = 3, kCreate = 4, kAnswer = 5, kDestroy = 6 };

uint32_t readLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Null stays null. The copy comes from new[], and the destructor of the player or message that
// holds it frees it with delete[].
char* copyText(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// ENet keeps the port in host byte order, so it is printed without ntohs, while the address is in
// network order.
std::string peerText(ENetPeer* peer) {
    if (!peer) return "(no peer)";
    char text[INET_ADDRSTRLEN] = "?";
    in_addr a{};
    a.s_addr = peer->address.host;
    inet_ntop(AF_INET, &a, text, sizeof text);
    return std::string(text) + ":" + std::to_string(peer->address.port);
}

// A player-create packet's fields, checked: both names end inside the
// packet and hold at most 255 bytes, and exactly eight bytes follow them.
struct CreateFields {
    // Both names point into the packet and are gone when Tick destroys it; MakePlayer takes
    // copies.
    const char* shortName;
    const char* longName;
    uint32_t flags;
    uint32_t serverIndex;
};
// Walks the two names and then demands exactly eight more bytes. For "Al" and an empty name, at
// goes from 1 to 4 to 5, so the packet must have 13 bytes. The output is written only when the
// whole packet is valid.
bool parseCreate(const uint8_t* data, size_t size, CreateFields* out) {
    size_t at = 1;
    const char* names[2];
    for (auto& name : names) {
        // Stops when the packet ended with the name before, so memchr is not asked to search zero
        // bytes past the end.
        if (at >= size) return false;
        const void* end = std::memchr(data + at, 0, size - at);
        if (!end) return false;
        size_t length = static_cast<const uint8_t*>(end) - (data + at);
        if (length >= ENET_STRING_LEN) return false;
        name = reinterpret_cast<const char*>(data + at);
        at += length + 1;
    }
    if (size != at + 8) return false;
    out->shortName = names[0];
    out->longName = names[1];
    out->flags = readLE32(data + at);
    out->serverIndex = readLE32(data + at + 4);
    return true;
}

// The wire used when mWire is not set.
class EnetWire : public PeerWire {
 public:
    void Send(ENetPeer* peer, const uint8_t* data, size_t size) override {
        ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
        if (!packet) return;
        // ENet owns the packet once it is queued; after a failed send it is still ours and must be
        // destroyed here. The flush sends it now rather than at the next service call, which Tick
        // may delay.
        if (enet_peer_send(peer, 0, packet) < 0) enet_packet_destroy(packet);
        enet_host_flush(peer->host);
    }
    // This ENet call raises no disconnect event on this side, so HandleDisconnect will not run and
    // the caller must drop its own record of the peer.
    void Disconnect(ENetPeer* peer) override { enet_peer_disconnect_now(peer, 0); }
};
EnetWire gEnetWire;

}  // namespace

PlayerData::~PlayerData() {
    delete[] name.lpszShortNameA;
    delete[] name.lpszLongNameA;
}

PendingMessage::~PendingMessage() {
    for (char* text : texts) delete[] text;
}

// ---- life cycle -------------------------------------------------------------

IDirectPlayImp4::IDirectPlayImp4() {
    LoadNetworkSettings();
    // The free list starts in rising order, so the first player gets slot 0.
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) mFreeSlots[i] = int(i);
    enet_initialize();
}

IDirectPlayImp4::~IDirectPlayImp4() {
    Close();
    ClearMessageQueue();  // the destroy messages Close queued
    enet_deinitialize();
}

// Drops messages and any running search but leaves players and the ENet host alone; Close deals
// with those.
void IDirectPlayImp4::ResetSession() {
    ClearMessageQueue();
    RemoveFoundHosts();
    DestroyEnumerationSocket();
    mEnumStarted = false;
}

// Removes players without telling anyone, takes leave of the server if we are a client, and then
// destroys the ENet host. It may be called without a session, since each step tests for what it
// needs.
Windows::HRESULT IDirectPlayImp4::Close() {
    ResetSession();
    for (uint32_t slot = 0; slot < ENET_MAX_PLAYERS; ++slot)
        if (mPlayers[slot]) RemovePlayer(int(slot), false);
    if (mOurPeer && mOurHost) {
        ENetPeer* peer = mOurPeer;
        // While this is set, a Tick that runs during the wait returns at once, so it cannot take
        // the disconnect event this loop is waiting for.
        mBusy = true;
        enet_peer_disconnect(peer, 0);
        uint32_t start = NetNow();
        bool gone = false;
        while (!gone && NetNow() - start < 3000) {
            ENetEvent event;
            while (!gone && enet_host_service(mOurHost, &event, 0) > 0) {
                // A received packet belongs to whoever took the event, so late ones must be freed
                // even though nobody reads them.
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                if (event.type == ENET_EVENT_TYPE_DISCONNECT) gone = true;
            }
            if (!gone) NetWait();
        }
        // After three seconds without a confirmation the peer is dropped on this side alone.
        if (!gone) enet_peer_reset(peer);
        mBusy = false;
    }
    mOurPeer = nullptr;
    if (mOurHost) enet_host_destroy(mOurHost);
    mOurHost = nullptr;
    // The peers live in the host's memory, so these entries would point to freed memory after
    // enet_host_destroy.
    mPeers.clear();
    mIsHost = false;
    mAccepted = false;
    return DP_OK;
}

void IDirectPlayImp4::BecomeHostForTest() {
    mIsHost = true;
    mOurPeer = nullptr;
}

void IDirectPlayImp4::BecomeClientForTest(ENetPeer* serverPeer) {
    mIsHost = false;
    mOurPeer = serverPeer;
    mAccepted = false;
}

// ---- session descriptor, Open ----------------------------------------------

Windows::HRESULT IDirectPlayImp4::SetSessionDesc(DPSESSIONDESC2* desc, DWORD) {
    // Takes over the fields one by one. For the two texts only the pointers are copied, and the
    // advertised name is left as it is; Open is where the text itself is taken.
    if (!desc) return DP_OK;
    mDesc.dwFlags = desc->dwFlags;
    mDesc.guidInstance = desc->guidInstance;
    mDesc.guidApplication = desc->guidApplication;
    mDesc.dwMaxPlayers = desc->dwMaxPlayers;
    mDesc.dwCurrentPlayers = desc->dwCurrentPlayers;
    mDesc.lpszSessionNameA = desc->lpszSessionNameA;
    mDesc.lpszPasswordA = desc->lpszPasswordA;
    mDesc.dwUser1 = desc->dwUser1;
    mDesc.dwUser2 = desc->dwUser2;
    mDesc.dwUser3 = desc->dwUser3;
    mDesc.dwUser4 = desc->dwUser4;
    UpdateEnumerationResponseData(false, nullptr);
    return DP_OK;
}

// Has two separate paths. Creating binds an ENet host and the discovery socket and returns at
// once. Joining connects, sends the connect request and waits until the host accepts. Either path
// fails if an ENet host still exists, so a session must be closed before another is opened.
Windows::HRESULT IDirectPlayImp4::Open(DPSESSIONDESC2* desc, DWORD flags) {
    if (!desc) return DPERR_GENERIC_FAILURE;
    HX_ASSERT(!(desc->dwFlags & DPSESSION_MIGRATEHOST));
    SetSessionDesc(desc, 0);
    if (flags & DPOPEN_CREATE) {
        UpdateEnumerationResponseData(true, desc);
        HX_ASSERT(flags & DPOPEN_RETURNSTATUS);
        ResetSession();
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        // A host named in InitializeConnection becomes the local address to bind to when this
        // machine hosts.
        if (mHostNamed && enet_address_set_host(&address, mHostText) != 0) {
            fprintf(stderr, "Error creating Enet host\n");
            return DPERR_GENERIC_FAILURE;
        }
        address.port = mPortNamed ? uint16_t(std::strtoul(mPortText, nullptr, 10)) : gServerPort;
        HX_ASSERT(!mOurHost);
        if (mOurHost) return DPERR_GENERIC_FAILURE;
        // One peer for each possible player and a single channel; HandlePacket refuses any other
        // channel. The zeros leave the bandwidth unlimited.
        mOurHost = enet_host_create(&address, ENET_MAX_PLAYERS, 1, 0, 0);
        if (!mOurHost) {
            fprintf(stderr, "Error creating Enet host\n");
            return DPERR_GENERIC_FAILURE;
        }
        // ENet itself then turns away packets above the limit, before HandlePacket sees them.
        mOurHost->maximumPacketSize = kMaxPacket;
        // The host listens on the port that searchers send to. If that fails the session still
        // opens and can be joined by address, but searchers will not find it.
        if (!CreateEnumerationSocket(gEnumerationTargetPort))
            fprintf(stderr, "Failed to create server enumeration socket\n");
        mIsHost = true;
        mLastService = NetNow();
        return DP_OK;
    }

    HX_ASSERT(flags & DPOPEN_JOIN);
    if (!(flags & DPOPEN_JOIN)) return DPERR_GENERIC_FAILURE;
    ResetSession();
    HX_ASSERT(!mOurHost);
    if (mOurHost) return DPERR_GENERIC_FAILURE;
    mOurHost = enet_host_create(nullptr, 1, 1, 0, 0);
    if (!mOurHost) {
        fprintf(stderr, "Error creating Enet client\n");
        return DPERR_GENERIC_FAILURE;
    }
    mOurHost->maximumPacketSize = kMaxPacket;
    ENetAddress address{};
    // GiveResultsToCallback stored the address and port here, already in the byte orders ENet
    // expects, so no conversion is needed.
    address.host = desc->guidInstance.Data1;
    address.port = desc->guidInstance.Data2;
    HX_ASSERT(!mOurPeer);
    mOurPeer = enet_host_connect(mOurHost, &address, 1, 0);
    if (!mOurPeer) {
        fprintf(stderr, "Connection to server failed in Enet\n");
        enet_host_destroy(mOurHost);
        mOurHost = nullptr;
        return DPERR_GENERIC_FAILURE;
    }
    ENetEvent event{};
    int result = 0;
    uint32_t start = NetNow();
    mBusy = true;  // the connection event is ours, not a nested Tick's
    while ((result = enet_host_service(mOurHost, &event, 0)) == 0 && NetNow() - start < 5000) NetWait();
    mBusy = false;
    // Undoes a half-made connection. The peer is reset before the host that owns it is destroyed,
    // and both pointers are cleared so that a later Open is not refused.
    auto giveUp = [&] {
        if (mOurPeer) enet_peer_reset(mOurPeer);
        mOurPeer = nullptr;
        enet_host_destroy(mOurHost);
        mOurHost = nullptr;
        return DPERR_GENERIC_FAILURE;
    };
    if (result <= 0) {
        fprintf(stderr, "Connection to server failed in Enet () - %d\n", result);
        return giveUp();
    }
    if (event.type != ENET_EVENT_TYPE_CONNECT) {
        fprintf(stderr, "Connection to server failed in Enet () - unexpected event came: %d\n", int(event.type));
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        return giveUp();
    }
    // Cleared before the request goes out; a value left from an earlier session would end the wait
    // below at once.
    mAccepted = false;
    mIsHost = false;
    mLastService = NetNow();
    MessageBuffer request(1);
    request.WriteByte(kConnect);
    SendPacket(mOurPeer, request);
    start = NetNow();
    // Tick changes both conditions: ClientPacket sets mAccepted, and HandleDisconnect clears
    // mOurPeer when the host turns us away.
    while (!mAccepted && mOurPeer) {
        if (NetNow() - start >= kWaitLimitMs) {
            playlog.error("the host %s did not accept us within %u ms", peerText(mOurPeer).c_str(), kWaitLimitMs);
            return giveUp();
        }
        NetWait();
        Tick();
    }
    // The peer is already gone here, so only the ENet host is left to destroy.
    if (!mOurPeer) {
        enet_host_destroy(mOurHost);
        mOurHost = nullptr;
        return DPERR_GENERIC_FAILURE;
    }
    return DP_OK;
}

// ---- players ----------------------------------------------------------------

int IDirectPlayImp4::TakeFreeSlot() {
    // Takes the slot that has been free the longest: the front leaves, the rest move up, and
    // ReturnFreeSlot adds at the back. From 0, 1, 2 it takes 0, and giving 0 back makes the list
    // 1, 2, 0. On the host the slot is also the server index, so an index just given up is the
    // last to be used again.
    if (mFreeCount == 0) return -1;
    int slot = mFreeSlots[0];
    std::memmove(mFreeSlots, mFreeSlots + 1, sizeof(int) * size_t(mFreeCount - 1));
    --mFreeCount;
    HX_ASSERT(!mPlayers[slot]);
    return slot;
}

void IDirectPlayImp4::ReturnFreeSlot(int slot) {
    if (mFreeCount < int(ENET_MAX_PLAYERS)) mFreeSlots[mFreeCount++] = slot;
}

int IDirectPlayImp4::GetPlayerFromDPID(DPID id) const {
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
        if (mPlayers[i] && mPlayers[i]->id == id) return int(i);
    return -1;
}

// On the host the index equals the slot. On a client the two can differ, so the table must be
// searched. Searching for kAwaitingIndex finds our own player that the host has not answered yet.
int IDirectPlayImp4::GetIndexFromServerIndex(uint32_t serverIndex) const {
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
        if (mPlayers[i] && mPlayers[i]->ServerIndex == serverIndex) return int(i);
    return -1;
}

// The host asks this for its own new players as well as for those of its clients. The test for a
// free slot comes in here so that a client gets a clear no instead of a failure in MakePlayer.
bool IDirectPlayImp4::SessionClosedToNewPlayers() const {
    return (mDesc.dwFlags & DPSESSION_NEWPLAYERSDISABLED) || mDesc.dwCurrentPlayers >= mDesc.dwMaxPlayers ||
           mFreeCount == 0;
}

// Only fills a slot. The caller must still announce the player, raise both counts, set counted and
// queue the create messages.
int IDirectPlayImp4::MakePlayer(const char* shortName, const char* longName, uint32_t flags, MPEventID event,
                                uint32_t serverIndex, bool isLocal, ENetPeer* peer) {
    int slot = TakeFreeSlot();
    if (slot < 0) return -1;
    PlayerData* player = new PlayerData;
    player->name.lpszShortNameA = copyText(shortName);
    player->name.lpszLongNameA = copyText(longName);
    player->flags = flags;
    // The id is handed out by this machine alone, so the same player can have another id
    // elsewhere. Packets therefore carry ServerIndex and not this value.
    player->id = mNextDPID++;
    player->event = event;
    // The host ignores the argument and uses the slot, which makes the index unique in the
    // session.
    player->ServerIndex = mIsHost ? uint32_t(slot) : serverIndex;
    player->IsLocal = isLocal;
    player->PlayerPeer = peer;
    mPlayers[slot] = player;
    return slot;
}

void IDirectPlayImp4::Signal(int slot) {
    PlayerData* player = mPlayers[slot];
    if (player && player->event) MPSetEvent(player->event, 31);
}

void IDirectPlayImp4::AddAtEndOfReceiveQueue(PendingMessage* message) {
    PendingMessage** link = &mQueue;
    while (*link) link = &(*link)->next;
    *link = message;
}

size_t IDirectPlayImp4::QueuedMessages() const {
    size_t count = 0;
    for (PendingMessage* m = mQueue; m; m = m->next) ++count;
    return count;
}

// Also frees the message last handed out, so name pointers the game took from a system message end
// here.
void IDirectPlayImp4::ClearMessageQueue() {
    delete mCurrent;
    mCurrent = nullptr;
    while (mQueue) {
        PendingMessage* next = mQueue->next;
        delete mQueue;
        mQueue = next;
    }
}

// Copies the payload, so the packet may be destroyed as soon as this returns. The judged flag goes
// with the message and records that the relay check has already seen it.
void IDirectPlayImp4::QueueForLocal(int recipient, int sender, const uint8_t* payload, uint32_t size, bool judged) {
    PendingMessage* message = new PendingMessage(size);
    message->WriteBytes(payload, size);
    message->relayJudged = judged;
    message->from = sender;
    message->to = recipient;
    AddAtEndOfReceiveQueue(message);
    Signal(recipient);
}

// Gives each local player a message of its own, the new player included if it is local. With no
// local player nothing is queued, so a client does not get messages for players announced before
// it made its own; EnumPlayers still lists them.
void IDirectPlayImp4::QueueCreateMessages(int slot) {
    const PlayerData* player = mPlayers[slot];
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
        if (!mPlayers[i] || !mPlayers[i]->IsLocal) continue;
        PendingMessage* message = new PendingMessage(sizeof(DPMSG_CREATEPLAYERORGROUP));
        // The record points to these copies and not to the player's names, because the player may
        // be deleted before the game reads the message.
        message->texts[0] = copyText(player->name.lpszShortNameA);
        message->texts[1] = copyText(player->name.lpszLongNameA);
        DPMSG_CREATEPLAYERORGROUP record{};
        record.dwType = DPSYS_CREATEPLAYERORGROUP;
        record.dwPlayerType = DPPLAYERTYPE_PLAYER;
        record.dpId = player->id;
        // The count is read here, so callers must raise it before they queue.
        record.dwCurrentPlayers = mAnswerWords.dwCurrentPlayers;
        record.dpnName = {16, 0, message->texts[0], message->texts[1]};
        record.dwFlags = player->flags;
        message->WriteBytes(&record, sizeof record);
        // Sender -1 marks a system message, which Receive reports as coming from DPID_SYSMSG.
        message->from = -1;
        message->to = int(i);
        AddAtEndOfReceiveQueue(message);
        Signal(int(i));
    }
}

void IDirectPlayImp4::QueueSessionLost() {
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
        if (!mPlayers[i] || !mPlayers[i]->IsLocal) continue;
        PendingMessage* message = new PendingMessage(sizeof(DPMSG_SESSIONLOST));
        DPMSG_SESSIONLOST record{DPSYS_SESSIONLOST};
        message->WriteBytes(&record, sizeof record);
        message->from = -1;
        message->to = int(i);
        AddAtEndOfReceiveQueue(message);
        Signal(int(i));
    }
}

// Tells the network first, then the local players, lowers the counts and frees the slot last. The
// packet and the messages need the player's index, id and names, so the delete must stay behind
// them.
void IDirectPlayImp4::RemovePlayer(int slot, bool tellOthers) {
    PlayerData* player = mPlayers[slot];
    if (!player) return;
    // A player still waiting for its index, or refused, was never known to the others, so there is
    // nothing to announce.
    if (tellOthers && player->ServerIndex < ENET_MAX_PLAYERS) {
        MessageBuffer packet(5);
        packet.WriteByte(kDestroy);
        packet.WriteLong(player->ServerIndex);
        if (mIsHost) {
            // Sends one packet to each connection even if several players should share it. If a
            // client asked for the removal, it gets the packet back too and ignores it, as its
            // player is already gone.
            std::vector<ENetPeer*> told;
            for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
                ENetPeer* peer = mPlayers[i] && !mPlayers[i]->IsLocal ? mPlayers[i]->PlayerPeer : nullptr;
                if (!peer || std::find(told.begin(), told.end(), peer) != told.end()) continue;
                told.push_back(peer);
                SendPacket(peer, packet);
            }
        } else if (mOurPeer) {
            SendPacket(mOurPeer, packet);
        }
    }
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
        if (!mPlayers[i] || !mPlayers[i]->IsLocal) continue;
        PendingMessage* message = new PendingMessage(sizeof(DPMSG_DESTROYPLAYERORGROUP));
        message->texts[0] = copyText(player->name.lpszShortNameA);
        message->texts[1] = copyText(player->name.lpszLongNameA);
        DPMSG_DESTROYPLAYERORGROUP record{};
        record.dwType = DPSYS_DESTROYPLAYERORGROUP;
        record.dwPlayerType = DPPLAYERTYPE_PLAYER;
        record.dpId = player->id;
        record.dpnName = {16, 0, message->texts[0], message->texts[1]};
        record.dwFlags = player->flags;
        message->WriteBytes(&record, sizeof record);
        message->from = -1;
        message->to = int(i);
        AddAtEndOfReceiveQueue(message);
        Signal(int(i));
    }
    // A player that was never counted (a client's refused one) takes nothing away.
    if (player->counted) {
        // Tested against zero because the game can set the count through SetSessionDesc, and an
        // unsigned count would wrap to a huge number.
        if (mDesc.dwCurrentPlayers) --mDesc.dwCurrentPlayers;
        if (mAnswerWords.dwCurrentPlayers) --mAnswerWords.dwCurrentPlayers;
    }
    delete player;
    mPlayers[slot] = nullptr;
    ReturnFreeSlot(slot);
}

// On the host the player exists at once. A client makes it locally with a waiting index, asks the
// host, and returns only after a yes, a no, a lost connection or the time limit.
Windows::HRESULT IDirectPlayImp4::CreatePlayer(DPID* id, DPNAME* name, HANDLE event, void* data, DWORD size,
                                               DWORD flags) {
    HX_ASSERT(!data);
    HX_ASSERT(!size);
    HX_ASSERT(!flags);
    if (!mIsHost && !mOurPeer) {
        playlog.error("CreatePlayer outside a session");
        return DPERR_GENERIC_FAILURE;
    }
    const char* shortName = name ? name->lpszShortNameA : nullptr;
    const char* longName = name ? name->lpszLongNameA : nullptr;
    // A name goes on the wire; one that does not fit a create packet is refused here.
    if ((shortName && strnlen(shortName, ENET_STRING_LEN) >= ENET_STRING_LEN) ||
        (longName && strnlen(longName, ENET_STRING_LEN) >= ENET_STRING_LEN)) {
        playlog.error("CreatePlayer: a player name of 256 characters or more is refused");
        return DPERR_GENERIC_FAILURE;
    }
    MPEventID playerEvent = static_cast<MPEventID>(event);
    if (mIsHost) {
        if (SessionClosedToNewPlayers()) return DPERR_GENERIC_FAILURE;
        int slot = MakePlayer(shortName, longName, flags, playerEvent, 0, true, nullptr);
        if (slot < 0) return DPERR_GENERIC_FAILURE;
        if (id) *id = mPlayers[slot]->id;
        // Tells the machine of each remote player about the new one.
        for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
            if (mPlayers[i] && !mPlayers[i]->IsLocal && mPlayers[i]->PlayerPeer)
                SendPlayerCreate(mPlayers[i]->PlayerPeer, slot);
        ++mDesc.dwCurrentPlayers;
        ++mAnswerWords.dwCurrentPlayers;
        mPlayers[slot]->counted = true;
        QueueCreateMessages(slot);
        return DP_OK;
    }
    // The waiting index marks the player for the answer handler in ClientPacket, which searches
    // for this very value.
    int slot = MakePlayer(shortName, longName, flags, playerEvent, kAwaitingIndex, true, nullptr);
    if (slot < 0) {
        playlog.error("CreatePlayer: no free player slot");
        return DPERR_GENERIC_FAILURE;
    }
    // The id is kept because Tick can remove players during the wait, and then a remembered slot
    // could be empty. It reaches the caller before the host has answered, so on failure it names
    // no player.
    DPID newId = mPlayers[slot]->id;
    if (id) *id = newId;
    SendPlayerCreate(mOurPeer, slot);
    uint32_t start = NetNow();
    for (;;) {
        NetWait();
        Tick();
        // Looked up afresh in each round; if the player has vanished, the creation failed.
        slot = GetPlayerFromDPID(newId);
        if (slot < 0) return DPERR_GENERIC_FAILURE;
        uint32_t index = mPlayers[slot]->ServerIndex;
        bool timedOut = index == kAwaitingIndex && NetNow() - start >= kWaitLimitMs;
        if (timedOut) playlog.error("the host did not answer our new player within %u ms", kWaitLimitMs);
        if (!mOurPeer || index == kRefusedIndex || timedOut) {
            // Removed without telling the host, which gave this player no index that we know of.
            // The player is not counted yet, so the counts stay as they are.
            RemovePlayer(slot, false);
            return DPERR_GENERIC_FAILURE;
        }
        if (index != kAwaitingIndex) break;
    }
    // Our own player is counted here and not in the answer handler; doing it in both would count
    // it twice.
    ++mDesc.dwCurrentPlayers;
    ++mAnswerWords.dwCurrentPlayers;
    mPlayers[slot]->counted = true;
    QueueCreateMessages(slot);
    return DP_OK;
}

Windows::HRESULT IDirectPlayImp4::DestroyPlayer(DPID id) {
    int slot = GetPlayerFromDPID(id);
    if (slot < 0) return DPERR_GENERIC_FAILURE;
    RemovePlayer(slot, true);
    return DP_OK;
}

Windows::HRESULT IDirectPlayImp4::EnumPlayers(GUID* instance, LPDPENUMPLAYERSCALLBACK2 callback, void* context,
                                              DWORD flags) {
    HX_ASSERT(!instance);
    HX_ASSERT((flags & DPENUMPLAYERS_SESSION) == 0);
    // Each flag shuts out the other kind: with neither flag both kinds are listed, and with both
    // flags none is.
    bool wantLocal = !(flags & DPENUMPLAYERS_REMOTE);
    bool wantRemote = !(flags & DPENUMPLAYERS_LOCAL);
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
        const PlayerData* player = mPlayers[i];
        if (!player || !(player->IsLocal ? wantLocal : wantRemote)) continue;
        if (callback) callback(player->id, DPPLAYERTYPE_PLAYER, &player->name, player->flags, context);
    }
    return DP_OK;
}

// ---- messages -----------------------------------------------------------------

void IDirectPlayImp4::SendPacket(ENetPeer* peer, const MessageBuffer& packet) {
    // A packet that overran its buffer is dropped whole, since a cut one would be refused as
    // malformed on the other side.
    if (!peer || packet.Overrun()) return;
    (mWire ? mWire : &gEnetWire)->Send(peer, packet.GetData(), packet.GetSize());
}

// Null names travel as empty ones, because the format needs two terminated strings. The size 11 is
// the type byte, two terminators and two 4-byte words.
void IDirectPlayImp4::SendPlayerCreate(ENetPeer* peer, int slot) {
    const PlayerData* player = mPlayers[slot];
    const char* shortName = player->name.lpszShortNameA ? player->name.lpszShortNameA : "";
    const char* longName = player->name.lpszLongNameA ? player->name.lpszLongNameA : "";
    MessageBuffer packet(11 + std::strlen(shortName) + std::strlen(longName));
    packet.WriteByte(kCreate);
    packet.WriteString(shortName);
    packet.WriteString(longName);
    packet.WriteLong(player->flags);
    // On the host this is the slot. From a client it is still kAwaitingIndex, the one value the
    // host accepts in a create packet.
    packet.WriteLong(player->ServerIndex);
    SendPacket(peer, packet);
}

// The header is the type byte and three 4-byte words, 13 bytes in all. A payload of 20 bytes makes
// a packet of 33, and HandleDataPacket checks this sum.
void IDirectPlayImp4::SendData(ENetPeer* peer, uint32_t from, uint32_t to, const uint8_t* payload, uint32_t size) {
    MessageBuffer packet(13 + size_t(size));
    packet.WriteByte(kData);
    packet.WriteLong(from);
    packet.WriteLong(to);
    packet.WriteLong(size);
    packet.WriteBytes(payload, size);
    SendPacket(peer, packet);
}

// Local recipients get the message straight in the queue. For the rest, the host sends to each
// player's peer and a client sends to the host, which relays.
Windows::HRESULT IDirectPlayImp4::Send(DPID from, DPID to, DWORD flags, void* data, DWORD size) {
    HX_ASSERT(flags & DPSEND_GUARANTEED);
    if (size > kMaxPayload || (!data && size)) {
        playlog.error("Send of %u bytes refused (at most %u)", unsigned(size), kMaxPayload);
        return DPERR_GENERIC_FAILURE;
    }
    const uint8_t* payload = static_cast<const uint8_t*>(data);
    int fromSlot = GetPlayerFromDPID(from);
    if (to != DPID_ALLPLAYERS) {
        int toSlot = GetPlayerFromDPID(to);
        // An unknown sender or recipient counts as success, so a message to a player who has just
        // left does not look like an error to the game.
        if (fromSlot < 0 || toSlot < 0) return DP_OK;
        PlayerData* recipient = mPlayers[toSlot];
        if (recipient->IsLocal) {
            QueueForLocal(toSlot, fromSlot, payload, size);
        } else if (mIsHost) {
            HX_ASSERT(recipient->PlayerPeer);
            SendData(recipient->PlayerPeer, mPlayers[fromSlot]->ServerIndex, recipient->ServerIndex, payload, size);
        } else {
            if (!mOurPeer) return DPERR_GENERIC_FAILURE;
            SendData(mOurPeer, mPlayers[fromSlot]->ServerIndex, recipient->ServerIndex, payload, size);
        }
        return DP_OK;
    }
    if (fromSlot < 0) return DP_OK;
    // A client sends a broadcast once, however many remote players there are, and the host spreads
    // it. With three remote players that is one packet, not three. The sender itself gets no copy.
    bool tellHost = false;
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
        PlayerData* player = mPlayers[i];
        if (!player || int(i) == fromSlot) continue;
        if (player->IsLocal) {
            QueueForLocal(int(i), fromSlot, payload, size);
        } else if (mIsHost) {
            HX_ASSERT(player->PlayerPeer);
            if (player->PlayerPeer)
                SendData(player->PlayerPeer, mPlayers[fromSlot]->ServerIndex, player->ServerIndex, payload, size);
        } else {
            tellHost = true;
        }
    }
    if (tellHost) {
        if (!mOurPeer) return DPERR_GENERIC_FAILURE;
        SendData(mOurPeer, mPlayers[fromSlot]->ServerIndex, kEveryone, payload, size);
    }
    return DP_OK;
}

// Services the network first and then gives out the oldest message that fits the filters.
Windows::HRESULT IDirectPlayImp4::Receive(DPID* from, DPID* to, DWORD flags, void* data, DWORD* size) {
    Tick();
    // A message handed out stays alive until the next call, because a create or destroy record
    // holds pointers to names that the message owns. Those names must be read or copied before
    // Receive is called again.
    delete mCurrent;
    mCurrent = nullptr;
    if (!mQueue) return DPERR_NOMESSAGES;
    bool any = (flags & DPRECEIVE_ALL) || !(flags & (DPRECEIVE_TOPLAYER | DPRECEIVE_FROMPLAYER));
    PendingMessage** link = &mQueue;
    PendingMessage* chosen = nullptr;
    while (*link) {
        PendingMessage* message = *link;
        // Drops messages whose sender or recipient slot is now empty; the code below reads both
        // players without testing them again. System messages have no sender, so only the
        // recipient is tested.
        bool stale = (message->from != -1 && !mPlayers[message->from]) || !mPlayers[message->to];
        if (stale) {
            *link = message->next;
            delete message;
            continue;
        }
        bool match = any;
        if (!any) {
            match = true;
            if ((flags & DPRECEIVE_TOPLAYER) && (!to || mPlayers[message->to]->id != *to)) match = false;
            // A system message has no sending player, so it does not match a filter on the sender.
            if ((flags & DPRECEIVE_FROMPLAYER) &&
                (!from || message->from == -1 || mPlayers[message->from]->id != *from))
                match = false;
        }
        if (match) {
            chosen = message;
            break;
        }
        link = &message->next;
    }
    if (!chosen) return DPERR_NOMESSAGES;
    DWORD needed = DWORD(chosen->GetSize());
    // The message stays in the queue and the caller learns the size it needs: with 10 bytes
    // offered for a message of 24, size becomes 24 and a second call can succeed. Passing no
    // buffer is thus a way to ask for the size.
    if (!size || *size < needed || (!data && needed)) {
        if (size) *size = needed;
        return DPERR_BUFFERTOOSMALL;
    }
    if (from) *from = chosen->from == -1 ? DPID_SYSMSG : mPlayers[chosen->from]->id;
    if (to) *to = mPlayers[chosen->to]->id;
    *size = needed;
    if (needed) std::memcpy(data, chosen->GetData(), needed);
    // A peek copies the data but leaves the message in place, so the next call with the same
    // filters finds it again.
    if (!(flags & DPRECEIVE_PEEK)) {
        *link = chosen->next;
        chosen->next = nullptr;
        mCurrent = chosen;
    }
    return DP_OK;
}

// ---- servicing --------------------------------------------------------------

void IDirectPlayImp4::Tick() {
    // Set while Open or Close waits for an ENet event of its own, which a nested call must not
    // take.
    if (mBusy) return;
    if (!mOurHost) {
        TickEnumerationSocket(mIsHost);
        return;
    }
    uint32_t now = NetNow();
    // ENet is serviced when more than 50 ms have passed, discovery on each call. After a service
    // at 1000, a call at 1050 handles discovery alone and one at 1051 does both.
    if (now - mLastService <= 50) {
        TickEnumerationSocket(mIsHost);
        return;
    }
    mLastService = now;
    // Done here as well, so that counted refusals reach the log even if no further bad packet
    // comes.
    FlushRefusalCounts(mPacketRefusals, now, false);
    ENetEvent event;
    for (;;) {
        int result = enet_host_service(mOurHost, &event, 0);
        if (result < 0) {
            fprintf(stderr, "Error %d in enet_host_service()\n", result);
            break;
        }
        if (result == 0) break;
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                HandleConnect(event.peer);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                HandleDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The handlers only borrow the data; the packet is destroyed right after, so
                // whatever must last is copied into players or messages.
                HandlePacket(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            default:
                break;
        }
        // The next round would pass a null host to ENet if handling the event had closed the
        // session.
        if (!mOurHost) break;
    }
    if (mIsHost) DropSilentPeers();
    TickEnumerationSocket(mIsHost);
}

// The result points into mPeers and is valid only until an entry is added or removed.
IDirectPlayImp4::PeerState* IDirectPlayImp4::FindPeer(ENetPeer* peer) {
    for (PeerState& state : mPeers)
        if (state.peer == peer) return &state;
    return nullptr;
}

size_t IDirectPlayImp4::PendingPeerCount() const {
    size_t count = 0;
    for (const PeerState& state : mPeers)
        if (!state.accepted) ++count;
    return count;
}

// Enters a new connection on the host as not yet accepted. A client takes its connect event in
// Open and ignores any that arrive here.
void IDirectPlayImp4::HandleConnect(ENetPeer* peer) {
    if (!mIsHost || !peer || FindPeer(peer)) return;
    // Only connections that have not introduced themselves count towards the limit, so several
    // accepted players behind one address do not get in each other's way.
    size_t fromThere = 0;
    for (const PeerState& state : mPeers)
        if (!state.accepted && state.peer->address.host == peer->address.host) ++fromThere;
    if (fromThere >= kPendingPerAddress) {
        // Logged once a second per address at most: a flood must not fill the log.
        const uint32_t now = NetNow();
        if (now - mLastPendingRefusalLog >= 1000 || mLastPendingRefusalAddress != peer->address.host) {
            playlog.error("connection from %s refused: %zu connections from that address have not introduced "
                          "themselves yet",
                          peerText(peer).c_str(), fromThere);
            mLastPendingRefusalLog = now;
            mLastPendingRefusalAddress = peer->address.host;
        }
        (mWire ? mWire : &gEnetWire)->Disconnect(peer);
        return;
    }
    // The time starts the limit that DropSilentPeers applies to a peer that sends no connect
    // request.
    mPeers.push_back({peer, NetNow(), false});
}

// The entry must go now, because no disconnect event follows. ENet reuses its peer objects, so an
// entry left behind would be taken for the next connection with the same pointer. Players are not
// removed here; the callers use it for peers that are not accepted and so have none.
void IDirectPlayImp4::DisconnectPeer(ENetPeer* peer) {
    for (auto it = mPeers.begin(); it != mPeers.end(); ++it)
        if (it->peer == peer) {
            mPeers.erase(it);
            break;
        }
    (mWire ? mWire : &gEnetWire)->Disconnect(peer);
}

void IDirectPlayImp4::DropSilentPeers() {
    uint32_t now = NetNow();
    // Counts by index and does not advance after a drop, because DisconnectPeer erases the entry
    // and the next one moves into its place.
    for (size_t i = 0; i < mPeers.size();) {
        if (!mPeers[i].accepted && now - mPeers[i].since >= kIntroduceLimitMs) {
            ENetPeer* peer = mPeers[i].peer;
            playlog.error("peer %s sent no connect request within %u ms: disconnected", peerText(peer).c_str(),
                          kIntroduceLimitMs);
            DisconnectPeer(peer);
            continue;
        }
        ++i;
    }
}

// A client loses the whole session: remote players are removed first, then each local player is
// told. The local players stay until the game destroys them or calls Close. The host loses one
// connection and removes the players that came with it.
void IDirectPlayImp4::HandleDisconnect(ENetPeer* peer) {
    if (!mIsHost) {
        if (!peer || peer != mOurPeer) return;
        // Cleared first, since the waits in Open and CreatePlayer end when they see that the peer
        // is gone.
        mOurPeer = nullptr;
        for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
            if (mPlayers[i] && !mPlayers[i]->IsLocal) RemovePlayer(int(i), false);
        QueueSessionLost();
        return;
    }
    for (auto it = mPeers.begin(); it != mPeers.end(); ++it)
        if (it->peer == peer) {
            mPeers.erase(it);
            break;
        }
    for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
        if (mPlayers[i] && !mPlayers[i]->IsLocal && mPlayers[i]->PlayerPeer == peer) {
            // Cleared before the removal, so the destroy packet is not sent to the peer that has
            // just left.
            mPlayers[i]->PlayerPeer = nullptr;
            RemovePlayer(int(i), true);
        }
    }
}

void IDirectPlayImp4::TellDroppedPackets(uint32_t dropped, const char* from) {
    playlog.error("%u more refused packets from %s not logged", dropped, from);
}

// A hostile peer may send thousands of bad packets a second: a few a second
// from each address are logged, the others counted.
void IDirectPlayImp4::Refuse(ENetPeer* peer, const char* why, size_t size) {
    // Packets without a peer share the entry for address 0.
    if (RefusalLogAllowed(mPacketRefusals, peer ? peer->address.host : 0))
        playlog.error("packet of %zu bytes from %s dropped: %s", size, peerText(peer).c_str(), why);
}

// Checks what holds for both roles. After the empty test the handlers may read the type byte
// without a check of their own.
void IDirectPlayImp4::HandlePacket(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t size) {
    if (!data || size == 0) return Refuse(peer, "empty", size);
    if (size > kMaxPacket) return Refuse(peer, "too long", size);
    HX_ASSERT(channel == 0);
    if (channel != 0) return Refuse(peer, "not on channel 0", size);
    if (mIsHost)
        HostPacket(peer, data, size);
    else
        ClientPacket(peer, data, size);
}

// A peer must be listed in mPeers and must send its connect request first; create, data and
// destroy are refused before that. Refused packets are dropped while the connection stays open.
void IDirectPlayImp4::HostPacket(ENetPeer* peer, const uint8_t* data, size_t size) {
    PeerState* state = FindPeer(peer);
    if (!state) return Refuse(peer, "not a connected peer", size);
    uint8_t type = data[0];
    switch (type) {
        case kConnect: {
            if (size != 1) return Refuse(peer, "connect request is not 1 byte", size);
            if (state->accepted) return Refuse(peer, "second connect request", size);
            // DisconnectPeer erases the entry that state points to, so the code returns without
            // touching it again.
            if (mDesc.dwFlags & DPSESSION_JOINDISABLED) {
                playlog.info("join of %s refused: the session is closed", peerText(peer).c_str());
                DisconnectPeer(peer);
                return;
            }
            state->accepted = true;
            MessageBuffer accepted(1);
            accepted.WriteByte(kAccepted);
            // Accepted must go out before the player list, because ClientPacket refuses player
            // packets until it has seen it. Reliable packets on one channel arrive in the order
            // they were sent.
            SendPacket(peer, accepted);
            for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
                if (mPlayers[i]) SendPlayerCreate(peer, int(i));
            return;
        }
        case kCreate: {
            if (!state->accepted) return Refuse(peer, "player create before the connect request", size);
            CreateFields fields;
            if (!parseCreate(data, size, &fields)) return Refuse(peer, "malformed player create", size);
            // Server indexes are given out by the host alone; a client may send only the waiting
            // value.
            if (fields.serverIndex != kAwaitingIndex) return Refuse(peer, "player create names a server index", size);
            // One player per connection: a peer cannot take the places of
            // the players still to come.
            bool secondPlayer = false;
            for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
                if (mPlayers[i] && !mPlayers[i]->IsLocal && mPlayers[i]->PlayerPeer == peer) secondPlayer = true;
            if (secondPlayer && RefusalLogAllowed(mPacketRefusals, peer->address.host))
                playlog.error("a second player from %s refused: one player per connection", peerText(peer).c_str());
            if (secondPlayer || SessionClosedToNewPlayers()) {
                // A no carries the waiting index, and the client refuses a no with any other value
                // there. The peer stays connected and may ask again.
                MessageBuffer no(6);
                no.WriteByte(kAnswer);
                no.WriteByte(0);
                no.WriteLong(kAwaitingIndex);
                SendPacket(peer, no);
                return;
            }
            int slot = MakePlayer(fields.shortName, fields.longName, fields.flags, nullptr, 0, false, peer);
            if (slot < 0) return;
            MessageBuffer yes(6);
            yes.WriteByte(kAnswer);
            yes.WriteByte(1);
            // The slot is the server index that MakePlayer has just stored. For slot 2 the answer
            // is 05 01 02 00 00 00.
            yes.WriteLong(uint32_t(slot));
            SendPacket(peer, yes);
            // The new player's own machine is left out, since the answer above has already given
            // it the index.
            for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
                if (int(i) != slot && mPlayers[i] && !mPlayers[i]->IsLocal && mPlayers[i]->PlayerPeer)
                    SendPlayerCreate(mPlayers[i]->PlayerPeer, slot);
            // Raised before QueueCreateMessages, which writes the count into its records.
            ++mDesc.dwCurrentPlayers;
            ++mAnswerWords.dwCurrentPlayers;
            mPlayers[slot]->counted = true;
            QueueCreateMessages(slot);
            return;
        }
        case kData:
            if (!state->accepted) return Refuse(peer, "data before the connect request", size);
            HandleDataPacket(peer, data, size);
            return;
        case kDestroy: {
            if (!state->accepted) return Refuse(peer, "player destroy before the connect request", size);
            if (size != 5) return Refuse(peer, "player destroy is not 5 bytes", size);
            uint32_t index = readLE32(data + 1);
            if (index >= ENET_MAX_PLAYERS) return Refuse(peer, "server index out of range", size);
            int slot = GetIndexFromServerIndex(index);
            if (slot < 0) return Refuse(peer, "no player has that server index", size);
            // A client may remove only a player that came over its own connection, not the host's
            // or another client's.
            if (mPlayers[slot]->IsLocal || mPlayers[slot]->PlayerPeer != peer)
                return Refuse(peer, "player destroy for a player of another machine", size);
            RemovePlayer(slot, true);
            return;
        }
        case kAccepted:
        case kAnswer:
            return Refuse(peer, "a host's packet type sent to the host", size);
        default:
            UnknownMessageNote();
            return Refuse(peer, "unknown packet type", size);
    }
}

// Takes packets from the server peer alone, and nothing but accepted until the host has let us in.
// Players named here are found by server index, since local slots can be numbered differently.
void IDirectPlayImp4::ClientPacket(ENetPeer* peer, const uint8_t* data, size_t size) {
    if (!peer || peer != mOurPeer) return Refuse(peer, "not the server peer", size);
    uint8_t type = data[0];
    if (type == kAccepted) {
        if (size != 1) return Refuse(peer, "accepted is not 1 byte", size);
        if (mAccepted) return Refuse(peer, "second accepted", size);
        // This ends the wait in Open, which calls Tick until the flag is set.
        mAccepted = true;
        return;
    }
    if (type == kConnect) return Refuse(peer, "a client's packet type sent to a client", size);
    if (type != kData && type != kCreate && type != kAnswer && type != kDestroy) {
        UnknownMessageNote();
        return Refuse(peer, "unknown packet type", size);
    }
    if (!mAccepted) return Refuse(peer, "packet before the host accepted us", size);
    switch (type) {
        case kCreate: {
            CreateFields fields;
            if (!parseCreate(data, size, &fields)) return Refuse(peer, "malformed player create", size);
            if (fields.serverIndex >= ENET_MAX_PLAYERS) return Refuse(peer, "server index out of range", size);
            // Two players with one index would make each later lookup find the first of them, so
            // the second is refused.
            if (GetIndexFromServerIndex(fields.serverIndex) >= 0)
                return Refuse(peer, "player create for an occupied server index", size);
            int slot = MakePlayer(fields.shortName, fields.longName, fields.flags, nullptr, fields.serverIndex, false,
                                  nullptr);
            if (slot < 0) return Refuse(peer, "no free player slot", size);
            ++mDesc.dwCurrentPlayers;
            ++mAnswerWords.dwCurrentPlayers;
            mPlayers[slot]->counted = true;
            QueueCreateMessages(slot);
            return;
        }
        case kAnswer: {
            if (size != 6) return Refuse(peer, "creation answer is not 6 bytes", size);
            uint8_t yes = data[1];
            uint32_t index = readLE32(data + 2);
            if (yes > 1) return Refuse(peer, "creation answer is neither yes nor no", size);
            if (yes && index >= ENET_MAX_PLAYERS) return Refuse(peer, "server index out of range", size);
            if (!yes && index != kAwaitingIndex) return Refuse(peer, "a no names a server index", size);
            if (yes && GetIndexFromServerIndex(index) >= 0)
                return Refuse(peer, "creation answer names an occupied server index", size);
            int slot = GetIndexFromServerIndex(kAwaitingIndex);
            if (slot < 0) {
                HX_ASSERT(slot >= 0 && uint32_t(slot) < ENET_MAX_PLAYERS);
                return Refuse(peer, "creation answer nobody awaits", size);
            }
            // CreatePlayer is waiting in its loop and reads the outcome from this field. Nothing
            // is counted or queued here, because it does that itself after a yes.
            mPlayers[slot]->ServerIndex = yes ? index : kRefusedIndex;
            return;
        }
        case kDestroy: {
            if (size != 5) return Refuse(peer, "player destroy is not 5 bytes", size);
            uint32_t index = readLE32(data + 1);
            if (index >= ENET_MAX_PLAYERS) return Refuse(peer, "server index out of range", size);
            int slot = GetIndexFromServerIndex(index);
            if (slot < 0) return;  // already gone here (our own departure echoed back)
            if (mPlayers[slot]->IsLocal) return Refuse(peer, "player destroy for our own player", size);
            // Tells nobody else, as the host informs the other machines.
            RemovePlayer(slot, false);
            return;
        }
        default:
            HandleDataPacket(peer, data, size);
            return;
    }
}

// Checks the sizes and both indexes, then queues the payload or, on the host, relays it. False
// means the packet was refused; a message withheld by the relay check still gives true. Refuse
// returns nothing, so the comma supplies the false.
bool IDirectPlayImp4::HandleDataPacket(ENetPeer* peer, const uint8_t* data, size_t size) {
    if (size < 13) return Refuse(peer, "data packet shorter than 13 bytes", size), false;
    uint32_t from = readLE32(data + 1);
    uint32_t to = readLE32(data + 5);
    uint32_t length = readLE32(data + 9);
    // The length is limited before it is trusted, and the sum is made in size_t so that it cannot
    // wrap in 32 bits.
    if (length > kMaxPayload || size != 13 + size_t(length))
        return Refuse(peer, "data packet size does not match its payload", size), false;
    if (from >= ENET_MAX_PLAYERS) return Refuse(peer, "sender's server index out of range", size), false;
    if (to != kEveryone && to >= ENET_MAX_PLAYERS)
        return Refuse(peer, "recipient's server index out of range", size), false;
    int fromSlot = GetIndexFromServerIndex(from);
    if (fromSlot < 0) return Refuse(peer, "no player has the sender's server index", size), false;
    const uint8_t* payload = data + 13;
    PlayerData* sender = mPlayers[fromSlot];
    if (mIsHost) {
        // The sender's index must belong to the connection the packet came from, or one client
        // could speak for another.
        if (sender->IsLocal || sender->PlayerPeer != peer)
            return Refuse(peer, "data for a sender of another machine", size), false;
        if (to == kEveryone) {
            // Judged once: a check with memory (an answer closes its
            // question) must not see the frame a second time on this machine.
            const bool judged = static_cast<bool>(mRelayCheck);
            // Without a relay check the message is passed on, but queued as not judged. With one,
            // a single verdict covers the local players and all peers.
            bool relay = !judged || mRelayCheck(from, payload, length);
            // Starting with the sending peer keeps the message from going back to it.
            std::vector<ENetPeer*> told{peer};
            for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i) {
                PlayerData* player = mPlayers[i];
                if (!player) continue;
                if (player->IsLocal) {
                    if (relay) QueueForLocal(int(i), fromSlot, payload, length, judged);
                } else if (relay && player->PlayerPeer &&
                           std::find(told.begin(), told.end(), player->PlayerPeer) == told.end()) {
                    told.push_back(player->PlayerPeer);
                    // The recipient stays kEveryone, so one packet serves a whole machine and the
                    // client there hands it to its own players.
                    SendData(player->PlayerPeer, from, kEveryone, payload, length);
                }
            }
            return true;
        }
        int toSlot = GetIndexFromServerIndex(to);
        if (toSlot < 0) return Refuse(peer, "no player has the recipient's server index", size), false;
        PlayerData* recipient = mPlayers[toSlot];
        // A message for one of the host's own players is queued without asking the relay check;
        // the check is for what goes on to other machines.
        if (recipient->IsLocal) {
            QueueForLocal(toSlot, fromSlot, payload, length);
        } else if (!mRelayCheck || mRelayCheck(from, payload, length)) {
            HX_ASSERT(recipient->PlayerPeer);
            if (recipient->PlayerPeer) SendData(recipient->PlayerPeer, from, to, payload, length);
        }
        return true;
    }
    // The host does not send our own players' data back to us, so such a packet is refused.
    if (sender->IsLocal) return Refuse(peer, "data claims to come from our own player", size), false;
    if (to == kEveryone) {
        for (uint32_t i = 0; i < ENET_MAX_PLAYERS; ++i)
            if (mPlayers[i] && mPlayers[i]->IsLocal) QueueForLocal(int(i), fromSlot, payload, length);
        return true;
    }
    int toSlot = GetIndexFromServerIndex(to);
    // A client does not relay, so data for a player who is not local has no way on from here.
    if (toSlot < 0 || !mPlayers[toSlot]->IsLocal)
        return Refuse(peer, "data for a player that is not ours", size), false;
    QueueForLocal(toSlot, fromSlot, payload, length);
    return true;
}

}  // namespace Hollin
