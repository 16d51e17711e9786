// The session's connection: the DirectPlay objects, service providers and
// addresses, hosting, finding and joining sessions, closing, sending bytes,
// pumping the received messages, and the console's player groups.
#include "multiplayer/session/DirectPlay.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "DirectXCompat/dplay/IDirectPlayLobbyImp3.h"
#include "Elements/Logging.h"
#include "WindowsCompat/Win32Functions.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/NetFrame.h"
#include "session/SessionHooks.h"

// Wraps one platform session object, lpDP, on which everything else depends. The constructor
// creates it together with the player event, Host or Join opens a session on it and creates the
// local player with that event, and ShutdownConnection or the destructor closes and releases it.
// Provider enumeration fills m_nProviders, which ConnectSP reads, so it has to come first; in the
// same way GetSessions fills m_Sessions through its callback, and Join takes an index into that
// table. Incoming data goes from Receive through the platform's Tick and the event to
// ReceiveMessage, which posts game events or hands over system messages. Once lpDP is null,
// hosting, searching, joining, sending and receiving fail or do nothing.
HX_FILE_LOGGER(sessionLog);

using namespace Windows;

namespace Windows {
MPEventID hPlayerEvent = nullptr;
const GUID DPSPGUID_IPX{0x685BC400, 0x9D2C, 0x11CF, {0xA9, 0xCD, 0x00, 0xAA, 0x00, 0x68, 0x86, 0xE3}};
const GUID DPSPGUID_SERIAL{0x0F1D6860, 0x88D9, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
const GUID DPSPGUID_MODEM{0x44EAA760, 0xCB68, 0x11CF, {0x9C, 0x4E, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x5E}};
}  // namespace Windows

// Host stamps this id on its session and GetSessions filters by it, so machines find each other
// only while both use the same value.
const GUID APP_GUID{0xE2A971B0, 0x0679, 0x4565, {0xAA, 0xA9, 0x18, 0x06, 0x72, 0x7F, 0x56, 0x33}};

// Shared by all session objects and empty until the program fills it, which is why the entries are
// tested before they are called.
CDirectPlayHooks CDirectPlay::hooks;

namespace {

// Asking only looks up the result of the last provider enumeration; initialising builds an address
// and opens the connection.
constexpr unsigned long kModeAsk = 0x10000;
constexpr unsigned long kModeInitialise = 0x10001;
// Join answers 0 for success, so its failure value has to be nonzero. This is the reverse of Host,
// where 0 means failure.
constexpr int kJoinFailed = 645;
constexpr HRESULT kInvalidFlags = static_cast<HRESULT>(0x88770078u);
constexpr HRESULT kInvalidParams = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT kUnavailable = static_cast<HRESULT>(0x887700FAu);
constexpr DWORD kSendFlags = 9;  // guaranteed, open stream
// Applies only until Host or Join rebuilds m_Desc. Host must not keep the new-players flag,
// because EnumSessionsCallback on a searching machine counts such a session as closed and does not
// list it.
constexpr DWORD kInitialFlags = DPSESSION_NEWPLAYERSDISABLED | DPSESSION_DIRECTPLAYPROTOCOL;

// Returns a new text that the caller frees with delete[]; null stays null. The copied n + 1 bytes
// include the terminating zero.
char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

BOOL EnumConnectionsCallback(const GUID* provider, void* connection, DWORD size, const DPNAME*, DWORD,
                             void* context)
{
    auto* session = static_cast<CDirectPlay*>(context);
    // The position in this table is the provider number used throughout: the index into
    // m_pConnection, the bit in m_nProviders and the provider argument of ConnectSP. Reordering it
    // would make ConnectSP test the wrong bits.
    const GUID* known[4] = {&DPSPGUID_IPX, &DPSPGUID_TCPIP, &DPSPGUID_SERIAL, &DPSPGUID_MODEM};
    for (long i = 0; i < 4 && provider; ++i)
        if (*provider == *known[i]) {
            session->AddServiceProvider(i, connection, size);
            break;
        }
    // Nonzero continues the enumeration, so a provider that is not in the table is passed over
    // without ending the search.
    return 1;
}

}  // namespace

// ------------------------------------------------------------ life

CDirectPlay::CDirectPlay()
{
    m_nLocalSlot = 0;
    CoInitialize(nullptr);
    lpDP = new Hollin::IDirectPlayImp4;
    lpDPLobby = new Hollin::IDirectPlayLobbyImp3;
    for (DPPLAYER& slot : m_Players)
        EmptySlot(slot);
    m_nPlayers = 1;
    m_Desc = {};
    m_Desc.dwSize = sizeof(DPSESSIONDESC2);
    m_Desc.dwFlags = kInitialFlags;
    lpDP->SetSessionDesc(&m_Desc, 0);
    // The event has to exist before Host or Join, since both pass it to CreatePlayer, and Receive
    // delivers nothing without it.
    const int status = MPCreateEvent(&m_PlayerEvent);
    HX_ASSERT(status == noErr);
    hPlayerEvent = m_PlayerEvent;
}

CDirectPlay::~CDirectPlay()
{
    if (lpDP) {
        // The platform object may outlive this one (whoever else holds it).
        Platform()->SetRelayCheck(nullptr);
        // The player is destroyed while the session is still open, so this has to come before
        // Close.
        if (m_bConnected)
            m_nLastResult = lpDP->DestroyPlayer(m_LocalPlayerId);
        lpDP->Close();
        lpDP->Release();
        lpDP = nullptr;
    }
    if (lpDPLobby) {
        lpDPLobby->Release();
        lpDPLobby = nullptr;
    }
    for (CNetWorkGroup*& group : m_pGroups) {
        if (group && group->dp)
            group->dp->DestroyGroup(group->id);
        delete group;
        group = nullptr;
    }
    for (DPSESSIONDESC2& found : m_Sessions) {
        delete[] found.lpszSessionNameA;
        found.lpszSessionNameA = nullptr;
    }
    for (DPPLAYER& slot : m_Players) {
        delete[] slot.name.lpszShortNameA;
        slot.name.lpszShortNameA = nullptr;
    }
    for (uint8_t*& block : m_pConnection) {
        delete[] block;
        block = nullptr;
    }
    const int status = m_PlayerEvent ? MPDeleteEvent(m_PlayerEvent) : noErr;
    HX_ASSERT(status == noErr);
    // A newer session object may have put its own event into the global; only a global that still
    // names this object's event is cleared.
    if (hPlayerEvent == m_PlayerEvent)
        hPlayerEvent = nullptr;
    m_PlayerEvent = nullptr;
    // Balances the CoInitialize in the constructor, and comes after both interfaces have been
    // released.
    CoUninitialize();
}

// Does nothing and reports success when the event already exists, so repeated calls neither leak
// an event nor replace the one in use.
int CDirectPlay::CreateEvents()
{
    if (m_PlayerEvent)
        return 1;
    const int status = MPCreateEvent(&m_PlayerEvent);
    HX_ASSERT(status == noErr);
    hPlayerEvent = m_PlayerEvent;
    return status == noErr;
}

// Reports success when there is nothing to close. Afterwards Receive still ticks the platform, but
// its loop takes no messages, because it requires m_PlayerEvent.
int CDirectPlay::CloseEvents()
{
    if (!m_PlayerEvent)
        return 1;
    const int status = MPDeleteEvent(m_PlayerEvent);
    HX_ASSERT(status == noErr);
    if (hPlayerEvent == m_PlayerEvent)
        hPlayerEvent = nullptr;
    m_PlayerEvent = nullptr;
    return status == noErr;
}

// The downcast holds because the constructor creates lpDP as this very type. A null lpDP gives
// null.
Hollin::IDirectPlayImp4* CDirectPlay::Platform() const { return static_cast<Hollin::IDirectPlayImp4*>(lpDP); }

int32_t CDirectPlay::GameChecksum() const { return gpGame ? gpGame->m_nChecksum : 0; }

// ------------------------------------------------------------ providers

int CDirectPlay::GetServiceProviders()
{
    if (!lpDP)
        return 0;
    return EnumerateConnections();
}

int CDirectPlay::EnumerateConnections()
{
    // The bits are rebuilt by the callback during the call below. Address blocks from an earlier
    // enumeration stay until they are replaced, so a set bit, not a non-null block, tells that a
    // provider was found.
    m_nProviders = 0;
    return lpDP && lpDP->EnumConnections(&APP_GUID, EnumConnectionsCallback, this, 1) == DP_OK ? 1 : 0;
}

// Keeps its own copy of the provider's address block and frees the previous one, so a repeated
// enumeration does not leak. With a size of 0 the block stays null but the provider still counts
// as found; null data with a size gives a zeroed block.
int CDirectPlay::AddServiceProvider(long index, const void* data, unsigned long size)
{
    if (index < 0 || index > 3)
        return 0;
    delete[] m_pConnection[index];
    m_pConnection[index] = nullptr;
    m_nConnectionSize[index] = 0;
    if (size > 0) {
        m_pConnection[index] = new uint8_t[size];
        if (data)
            std::memcpy(m_pConnection[index], data, size);
        else
            std::memset(m_pConnection[index], 0, size);
    }
    m_nConnectionSize[index] = static_cast<uint32_t>(size);
    // Index 1 (TCP/IP) sets 1 << 1 = 2, the bit ConnectSP tests as m_nProviders & 2u.
    m_nProviders |= 1u << index;
    return 1;
}

int CDirectPlay::ConnectSP(short provider, unsigned long mode, const char* address)
{
    // Runs before any check, so merely asking about a provider, or naming an invalid one, clears
    // the player slots too.
    ClearPlayers();
    if (!lpDP)
        return 0;
    if (provider < 0 || provider > 3)
        return 0;
    // With only TCP/IP found m_nProviders is 2: provider 1 gives (2 >> 1) & 1 = 1 and provider 0
    // gives 2 & 1 = 0.
    if (mode == kModeAsk)
        return (m_nProviders >> provider) & 1u ? 1 : 0;
    if (mode != kModeInitialise)
        return 0;
    DPCOMPOUNDADDRESSELEMENT elements[2] = {};
    DWORD count = 0;
    char empty[1] = {0};
    // A modifiable copy, because the address element takes a non-const pointer. It has to live
    // until the second CreateCompoundAddress call has read it, and its size counts the terminating
    // zero.
    std::vector<char> text(empty, empty + 1);
    if (address)
        text.assign(address, address + std::strlen(address) + 1);
    if (provider == 0 && (m_nProviders & 1u)) {
        elements[0] = {DPAID_ServiceProvider, 16, const_cast<GUID*>(&DPSPGUID_IPX)};
        count = 1;
    } else if (provider == 1 && (m_nProviders & 2u)) {
        elements[0] = {DPAID_ServiceProvider, 16, const_cast<GUID*>(&DPSPGUID_TCPIP)};
        elements[1] = {DPAID_INet, static_cast<DWORD>(text.size()), text.data()};
        count = 2;
    }
    DWORD size = 0;
    // The first call has no buffer and only obtains the size needed; the second fills a block of
    // that size. The vector holds at least one byte, so data() can be passed on even when the size
    // came back as 0.
    lpDPLobby->CreateCompoundAddress(elements, count, nullptr, &size);
    std::vector<uint8_t> block(size ? size : 1, 0);
    lpDPLobby->CreateCompoundAddress(elements, count, block.data(), &size);
    m_nLastResult = lpDP->InitializeConnection(block.data(), 0);
    if (m_nLastResult == kInvalidFlags || m_nLastResult == kInvalidParams || m_nLastResult == kUnavailable)
        return 0;
    // The platform reports every other refusal (an address too long to
    // keep) with its one failure value: that is no connection either.
    return m_nLastResult == DP_OK ? 1 : 0;
}

// ------------------------------------------------------------ sessions

int CDirectPlay::Host(const char* name, const char*)
{
    if (!lpDP) {
        HX_assert_failed("lpdp", __FILE__, __LINE__);
        return 0;
    }
    const char* chosen = name ? name : "GX2";
    // The platform keeps a pointer to the session name, so it has to be in a member and not a
    // local. Names over 255 characters are cut; the player name below is made from the full text.
    std::snprintf(m_szSessionName, sizeof m_szSessionName, "%s", chosen);
    m_Desc = {};
    m_Desc.dwSize = sizeof(DPSESSIONDESC2);
    m_Desc.dwFlags = DPSESSION_KEEPALIVE;
    m_Desc.guidApplication = APP_GUID;
    m_Desc.dwMaxPlayers = kSessionSlots;
    m_Desc.lpszSessionNameA = m_szSessionName;
    // Both values travel with the session description. EnumSessionsCallback on the searching
    // machine compares them with its own to tell the same game version from another.
    m_Desc.dwUser1 = CGXGame::_Version.checksum;
    m_Desc.dwUser2 = CGXGame::_Version.magic;
    m_nLastResult = lpDP->Open(&m_Desc, DPOPEN_CREATE | DPOPEN_RETURNSTATUS);
    if (m_nLastResult != DP_OK)
        return 0;
    std::vector<char> playerName(chosen, chosen + std::strlen(chosen) + 1);
    DPNAME record{16, 0, playerName.data(), nullptr};
    m_nLastResult = lpDP->CreatePlayer(&m_LocalPlayerId, &record, m_PlayerEvent, nullptr, 0, 0);
    if (m_nLastResult != DP_OK) {
        lpDP->Close();
        return 0;
    }
    EmptyAllSlots();
    m_nSeqNum = 0;
    m_bConnected = 1;
    m_bHost = 1;
    InstallRelayCheck();
    return 1;
}

// A result of 1 means only that the search was accepted. What it finds arrives through
// EnumSessionsCallback and is added to the table, as the session counters are not reset here.
int CDirectPlay::GetSessions()
{
    if (!lpDP)
        return 0;
    DPSESSIONDESC2 filter{};
    filter.dwSize = sizeof filter;
    filter.guidApplication = APP_GUID;
    return lpDP->EnumSessions(&filter, 0, EnumSessionsCallback, this,
                              DPENUMSESSIONS_ASYNC | DPENUMSESSIONS_RETURNSTATUS) == DP_OK
               ? 1
               : 0;
}

BOOL CDirectPlay::EnumSessionsCallback(const DPSESSIONDESC2* desc, DWORD*, DWORD flags, void* context)
{
    auto* self = static_cast<CDirectPlay*>(context);
    // Returning 0 ends this enumeration: on the timeout notice, and once the table's 32 entries
    // are full.
    if ((flags & DPESC_TIMEDOUT) || !desc || !self || self->m_nNumSessions >= kFoundSessionSlots)
        return 0;
    if (desc->dwFlags & (DPSESSION_JOINDISABLED | DPSESSION_NEWPLAYERSDISABLED)) {
        ++self->m_nClosedSessions;
        return 1;
    }
    const int index = self->m_nNumSessions < 0 ? 0 : self->m_nNumSessions;
    DPSESSIONDESC2& entry = self->m_Sessions[index];
    // The entry may still own the name from an earlier search; it has to be freed before the
    // structure copy overwrites the pointer.
    delete[] entry.lpszSessionNameA;
    entry = *desc;
    // The structure copy took over the platform's pointers, which are not ours to keep. The name
    // is replaced by an owned copy (an empty text for null, so the hooks get a valid one) and the
    // password pointer is dropped.
    entry.lpszSessionNameA = CopyText(desc->lpszSessionNameA ? desc->lpszSessionNameA : "");
    entry.lpszPasswordA = nullptr;
    if (hooks.FrontEndPage && hooks.FrontEndPage() == 4) {
        // A session of another version is listed as disabled but still takes a table entry, so the
        // index given to AddLanGame is the table position Join expects, not a count of the
        // joinable games.
        const bool sameGame = desc->dwUser1 == CGXGame::_Version.checksum && desc->dwUser2 == CGXGame::_Version.magic;
        if (sameGame) {
            if (hooks.AddLanGame)
                hooks.AddLanGame(entry.lpszSessionNameA, index);
        } else if (hooks.AddDisabledLanGame) {
            hooks.AddDisabledLanGame(entry.lpszSessionNameA);
        }
    }
    self->m_nNumSessions = index + 1;
    return 1;
}

// The index is first bounded by the table size and then compared as a signed number, since
// m_nNumSessions may be negative: -1 converted to unsigned would let every index through. With no
// session found, index 0 is already refused.
int CDirectPlay::Join(const char* name, unsigned long index)
{
    if (!lpDP)
        return kJoinFailed;
    // Only a session the enumeration found can be joined.
    if (index >= static_cast<unsigned long>(kFoundSessionSlots) ||
        static_cast<long>(index) >= static_cast<long>(m_nNumSessions)) {
        sessionLog.error("Join: no found session has index %lu", index);
        return kJoinFailed;
    }
    m_bHost = 0;
    m_Desc = {};
    m_Desc.dwSize = sizeof(DPSESSIONDESC2);
    m_Desc.guidInstance = m_Sessions[index].guidInstance;
    m_Desc.dwUser1 = CGXGame::_Version.checksum;
    m_Desc.dwUser2 = CGXGame::_Version.magic;
    // Cleared before Open, so a failure to reach the session is not mistaken for a refusal; only a
    // failed CreatePlayer below can set it.
    m_bPlayerRefused = false;
    m_nLastResult = lpDP->Open(&m_Desc, DPOPEN_JOIN);
    if (m_nLastResult != DP_OK)
        return kJoinFailed;
    const char* chosen = name ? name : "";
    std::vector<char> playerName(chosen, chosen + std::strlen(chosen) + 1);
    DPNAME record{16, 0, playerName.data(), nullptr};
    m_nLastResult = lpDP->CreatePlayer(&m_LocalPlayerId, &record, m_PlayerEvent, nullptr, 0, 0);
    if (m_nLastResult != DP_OK) {
        // Still connected: the host answered no.
        m_bPlayerRefused = Platform() && Platform()->ServerPeer() != nullptr;
        sessionLog.info("Join: the host refused the player%s",
                        m_bPlayerRefused ? " (the game is full)" : "; the host went away");
        lpDP->Close();
        return kJoinFailed;
    }
    EmptyAllSlots();
    m_bPlayerListChanged = 0;
    m_bConnected = 1;
    m_nSeqNum = 0;
    m_bHost = 0;
    return 0;
}

// Leaves the object usable only for calls that expect no connection: nothing here creates a new
// lpDP, so hosting or joining again takes a new CDirectPlay. The player event and the lobby object
// stay until the destructor.
void CDirectPlay::ShutdownConnection()
{
    if (lpDP) {
        Platform()->SetRelayCheck(nullptr);
        lpDP->Close();
        lpDP->Release();
        lpDP = nullptr;
    }
    m_bPlayerListChanged = 0;
    m_bConnected = 0;
    m_bHost = 0;
}

// ------------------------------------------------------------ traffic

int CDirectPlay::SendData(unsigned long length, void* data)
{
    return SendData(length, data, DPID_ALLPLAYERS);
}

int CDirectPlay::SendData(unsigned long length, void* data, unsigned long playerId)
{
    if (!lpDP || !data)
        return 0;
    // Whole words go out: the caller's buffer holds the padding.
    const DWORD rounded = static_cast<DWORD>((length + 3) & ~3ul);
    HRESULT result;
    // A busy platform is asked again until it gives another answer, so DPERR_BUSY is not reported
    // to the caller and the call may block for that time.
    do {
        result = lpDP->Send(m_LocalPlayerId, static_cast<DPID>(playerId), kSendFlags, data, rounded);
    } while (result == DPERR_BUSY);
    m_nLastResult = result;
    return result == DP_OK ? 1 : 0;
}

void CDirectPlay::Receive()
{
    // Comes before the connection check, so the chat's view of the slots is refreshed even when no
    // session is open.
    ShareSlotsWithChat();
    if (!lpDP)
        return;
    // The platform moves network data only when ticked, so this goes first to let messages that
    // have just come in be handled in the same call.
    Platform()->Tick();
    // A timeout of 0 polls the event without blocking. lpDP and the event are tested on each pass,
    // because handling a message may close the session.
    while (lpDP && m_PlayerEvent && MPWaitForEvent(m_PlayerEvent, nullptr, 0) == noErr)
        ReceiveMessage();
}

// Keeps the platform running during long steps without handing any message to the game; what has
// been queued waits for the next Receive.
void CDirectPlay::ReceiveTick()
{
    if (lpDP)
        Platform()->Tick();
}

// Drains the queue instead of taking one message, so a single signal of the event is enough for
// several. The loop ends only through its returns, and the result is 0 in each case.
int CDirectPlay::ReceiveMessage()
{
    std::vector<uint8_t> buffer;
    for (;;) {
        if (!lpDP)
            return 0;
        DPID from = 0, to = 0;
        // The buffer starts empty and grows on demand: a 300-byte message first fails with size
        // 300, the buffer is enlarged and the same message is fetched again. A following 100-byte
        // message fits at once.
        DWORD size = static_cast<DWORD>(buffer.size());
        const HRESULT result = lpDP->Receive(&from, &to, DPRECEIVE_ALL, buffer.empty() ? nullptr : buffer.data(), &size);
        if (result == DPERR_BUFFERTOOSMALL) {
            // Limits how much memory a reported message size can make this allocate.
            if (size > Hollin::kMaxPacket + 4096)
                return 0;
            buffer.assign(size, 0);
            continue;
        }
        if (result != DP_OK)
            return 0;
        // Four bytes are the least that can hold the type word at the start of a system message;
        // anything shorter is dropped and the next message taken.
        if (size < 4 || size > buffer.size())
            continue;
        if (from == DPID_SYSMSG) {
            HandleSystemMessage(buffer.data(), size);
            continue;
        }
        const int senderSlot = GetPlayerNum(from);
        char peer[64];
        std::snprintf(peer, sizeof peer, "player %d (id %u)", senderSlot, static_cast<unsigned>(from));
        CGXNetEventData* block = UnpackNetEvent(buffer.data(), size, peer);
        if (!block)
            continue;
        CGXNetEvent net;
        const int converted = net.ConvertFrom(block);
        // ConvertFrom is finished with the block at this point, so it is freed before the result
        // is tested and both outcomes release it.
        NetFrame::FreeBlock(block);
        if (!converted)
            continue;
        // A frame to everybody that the relay check took was judged then.
        const bool judged = Platform() && Platform()->ReceivedMessageWasJudged();
        if (CGXEvent* event = HandleNetEvents(&net)) {
            // A judged frame has passed the sender check already and is posted without a second
            // one; any other goes through the check with its sender's slot.
            if (judged)
                PostLocalEvent(event);
            else
                PostReceivedEvent(event, senderSlot);
        }
    }
}

// ------------------------------------------------------------ groups

void CNetWorkGroup::SendMessageA(const char* text)
{
    if (!valid)
        return;
    // The line is not sent from here. It becomes a chat event carrying the local slot as sender
    // and the group's id as recipient, and takes the route of other global events.
    PostGlobalEvent(new CGXChatEvent(text, SessionHooks::GetLocalPlayerSlot(), CGXID(1, id)));
}

void CDirectPlay::CreateGroup(const char* name, int index)
{
    if (index < 0 || index >= kNetworkGroups)
        return;
    // The old group goes first, even when no session is connected, so a failed call leaves the
    // entry empty and not holding the earlier group.
    CloseGroup(index);
    if (!m_bConnected || !lpDP)
        return;
    auto* group = new CNetWorkGroup;
    group->dp = lpDP;
    std::vector<char> groupName;
    const char* chosen = name ? name : "";
    groupName.assign(chosen, chosen + std::strlen(chosen) + 1);
    DPNAME record{16, 0, groupName.data(), nullptr};
    lpDP->CreateGroup(&group->id, &record, nullptr, 0, 0);
    group->valid = 1;
    m_pGroups[index] = group;
}

// An empty or out-of-range entry is ignored, which lets CreateGroup call this without checking.
void CDirectPlay::CloseGroup(int index)
{
    if (index < 0 || index >= kNetworkGroups || !m_pGroups[index])
        return;
    if (m_pGroups[index]->dp)
        m_pGroups[index]->dp->DestroyGroup(m_pGroups[index]->id);
    delete m_pGroups[index];
    m_pGroups[index] = nullptr;
}

// playerId is the platform's player id, not a slot number, while index is the position in
// m_pGroups (0 to 9).
void CDirectPlay::AddPlayerToGroup(unsigned long playerId, int index)
{
    if (index < 0 || index >= kNetworkGroups || !m_pGroups[index])
        return;
    CNetWorkGroup* group = m_pGroups[index];
    if (group->valid && group->dp)
        group->dp->AddPlayerToGroup(group->id, static_cast<DPID>(playerId));
}

void CDirectPlay::RemovePlayerFromGroup(unsigned long playerId, int index)
{
    if (index < 0 || index >= kNetworkGroups || !m_pGroups[index])
        return;
    CNetWorkGroup* group = m_pGroups[index];
    if (group->valid && group->dp)
        group->dp->DeletePlayerFromGroup(group->id, static_cast<DPID>(playerId));
}

void CDirectPlay::SendMessageToGroup(const char* text, int index)
{
    if (index < 0 || index >= kNetworkGroups || !m_pGroups[index])
        return;
    m_pGroups[index]->SendMessageA(text);
}
