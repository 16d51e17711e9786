// The session's player slots: the host's enumeration and the player records
// it announces, the records the other machines store, departures, the
// country choice, the scenario announcement and the start handshake.
#include "multiplayer/session/DirectPlay.h"
#include "multiplayer/session/Network.h"
#include "multiplayer/session/ScenarioChecksum.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "DirectXCompat/dplay/IDirectPlayImp4.h"
#include "Elements/Logging.h"
#include "WindowsCompat/Stricmp.h"
#include "foundation/File.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/MessageLog.h"
#include "session/SessionHooks.h"

HX_FILE_LOGGER(slotLog);

using namespace Windows;

namespace {

constexpr uint32_t kTypePlayerCreated = 7;   // local only: the host page announces again
constexpr uint32_t kTypeCountryEnd = 368;    // the client object shows the end box
constexpr DWORD kClosedFlags = 0x2061;       // no new players, no joining, keep-alive, protocol
constexpr DWORD kClosedStoredFlags = 0x20;
constexpr size_t kNoticeSize = 512;

// -1 stands for a player who has not chosen a country; other values must fit the country table,
// since they are later used as an index into it.
bool ValidCountryOrNone(int32_t country) { return country == -1 || (country >= 0 && country < kCountrySlots); }

const char* ShortName(const DPNAME& name) { return name.lpszShortNameA; }

// The short name a system message carries, or "unknown"; never read past
// the message.
const char* NameOf(const DPNAME& name)
{
    return name.lpszShortNameA && name.lpszShortNameA[0] ? name.lpszShortNameA : "unknown";
}

// Called by the platform once per player. It appends a player not yet listed and announces the
// record; each path returns 1, which keeps the enumeration going.
BOOL EnumPlayersCallback(DPID id, DWORD, const DPNAME* name, DWORD flags, void* context)
{
    auto* self = static_cast<CDirectPlay*>(context);
    if (!self)
        return 1;
    const char* shortName = name ? name->lpszShortNameA : nullptr;
    // A player with the same id and name is already listed, so repeating the enumeration adds and
    // announces nothing twice.
    for (int i = 0; i < self->m_nPlayers && i < kSessionSlots; ++i) {
        const DPPLAYER& slot = self->m_Players[i];
        if (slot.inUse && slot.dpid == id && slot.name.lpszShortNameA && shortName &&
            std::strcmp(slot.name.lpszShortNameA, shortName) == 0)
            return 1;
    }
    // With a full table the player is passed over.
    if (self->m_nPlayers >= kSessionSlots)
        return 1;
    const int index = std::max(self->m_nPlayers, 0);
    DPPLAYER& slot = self->m_Players[index];
    slot.dpid = id;
    slot.country = -1;
    slot.reserved = 0;
    // The slot may still hold a name from earlier use; it is freed and nulled before the copy, so
    // a player without a name does not keep the old one.
    delete[] slot.name.lpszShortNameA;
    slot.name.lpszShortNameA = nullptr;
    if (shortName) {
        const size_t n = std::strlen(shortName);
        slot.name.lpszShortNameA = new char[n + 1];
        std::memcpy(slot.name.lpszShortNameA, shortName, n + 1);
    }
    slot.flags = flags;
    slot.inUse = 1;
    // The count goes up before AddPlayer because the announcement carries it, and receivers refuse
    // a slot that is not below the count: the first player is slot 0 with count 1.
    self->m_nPlayers = index + 1;
    self->AddPlayer(index);
    self->m_bPlayerListChanged = 1;
    return 1;
}

}  // namespace

// ------------------------------------------------------------ slots

void CDirectPlay::EmptySlot(DPPLAYER& slot)
{
    // The slot owns its name, so it is freed before the blank record overwrites the pointer.
    // m_nPlayers is not touched.
    delete[] slot.name.lpszShortNameA;
    slot = DPPLAYER{};
}

void CDirectPlay::EmptyAllSlots()
{
    for (DPPLAYER& slot : m_Players)
        EmptySlot(slot);
}

// Slot numbers shift when a player leaves, so the local one is looked up again by id after changes
// to the list. If no record matches, m_nLocalSlot keeps its former value.
void CDirectPlay::FindLocalSlot()
{
    if (m_nPlayers < 1)
        return;
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
        if (m_Players[i].dpid == m_LocalPlayerId) {
            m_nLocalSlot = i;
            break;
        }
    // Only the session that CNetwork uses may tell the rest of the game its slot.
    if (CNetwork::pDP == this)
        SessionHooks::SetLocalPlayerSlot(m_nLocalSlot);
}

void CDirectPlay::InitLocalPlayer() { FindLocalSlot(); }

int CDirectPlay::GetPlayerNum(unsigned long playerId) const
{
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
        if (m_Players[i].inUse && m_Players[i].dpid == playerId)
            return i;
    return -1;
}

int CDirectPlay::SlotOfCountry(int32_t country) const
{
    // Refusing -1 here matters: otherwise a search for it would match the first player without a
    // country.
    if (country < 0 || country >= kCountrySlots)
        return -1;
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
        if (m_Players[i].inUse && m_Players[i].country == country)
            return i;
    return -1;
}

void CDirectPlay::ChangePlayerCountry(int32_t from, int32_t to)
{
    if (from < 0 || from >= kCountrySlots || to < 0 || to >= kCountrySlots)
        return;
    // Does not stop at the first match, so each player of the old country is moved.
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
        if (m_Players[i].inUse && m_Players[i].country == from)
            m_Players[i].country = to;
}

void CDirectPlay::ShareSlotsWithChat() const
{
    // The loop below reads m_Players by chat slot number, so the chat table must not be larger
    // than the session's.
    const int inUse = std::clamp<int>(m_nPlayers, 0, CChatSlots::kSlots);
    for (int i = 0; i < CChatSlots::kSlots; ++i) {
        CChatSlots::Slot& chat = gChatSlots.slot[i];
        const DPPLAYER& player = m_Players[i];
        const char* name = i < inUse && player.name.lpszShortNameA ? player.name.lpszShortNameA : "";
        const int32_t country = i < inUse ? player.country : -1;
        // The recipient choice survives as long as the slot shows the same player and country; a
        // change of either clears it, so it does not pass to whoever takes the slot next.
        if (chat.name != name || chat.country != country) {
            chat.name = name;
            chat.country = country;
            chat.recipient = 0;
        }
    }
    gChatSlots.inUse = inUse;
    gChatSlots.local = m_nLocalSlot;
}

int CDirectPlay::EnumPlayer(GUID*)
{
    // Only the host enumerates. Other machines are filled by StorePlayerData from the host's
    // announcements and just look up their own slot here.
    if (!m_bHost) {
        FindLocalSlot();
        return 0;
    }
    if (!m_bConnected || !lpDP)
        return 0;
    // Local players come before remote ones, so on an empty list the host's own player takes slot
    // 0. SendStartGame and HandleDeparture rely on slot 0 being the host.
    m_nLastResult = lpDP->EnumPlayers(nullptr, EnumPlayersCallback, this, DPENUMPLAYERS_LOCAL);
    if (m_nLastResult != DP_OK)
        return 0;
    m_nLastResult = lpDP->EnumPlayers(nullptr, EnumPlayersCallback, this, DPENUMPLAYERS_REMOTE);
    if (m_nLastResult != DP_OK)
        return 0;
    FindLocalSlot();
    return 1;
}

// Announces one slot to the other machines; StorePlayerData is the receiving end, where value2,
// value3 and value5 become reserved, flags and playerCount. A slot without a name is not sent.
void CDirectPlay::AddPlayer(int slot)
{
    if (slot < 0 || slot >= kSessionSlots || !m_Players[slot].name.lpszShortNameA)
        return;
    const DPPLAYER& p = m_Players[slot];
    auto* event = new CGXSendPlayerEvent(_CGXEVT_PLAYER_DATA_, ALLID);
    CGXSendPlayerEventData* d = event->GetData();
    d->player = slot;
    d->playerId = static_cast<int32_t>(p.dpid);
    d->value2 = static_cast<int32_t>(p.reserved);
    std::snprintf(d->name, sizeof d->name, "%.*s", kPlayerNameLength, p.name.lpszShortNameA);
    d->value3 = static_cast<int32_t>(p.flags);
    d->country = p.country;
    d->value5 = m_nPlayers;
    PostExternalEvent(event);
}

void CDirectPlay::StorePlayerData(const CGXSendPlayerEventData* data)
{
    if (!data)
        return;
    // Repacks the event into the record form, so both entries pass the same checks. The name is
    // copied as raw bytes; its terminator is tested there.
    DPPLAYERSend record{};
    record.slot = data->player;
    record.dpid = static_cast<uint32_t>(data->playerId);
    record.reserved = static_cast<uint32_t>(data->value2);
    std::memcpy(record.name, data->name, sizeof record.name);
    record.flags = static_cast<uint32_t>(data->value3);
    record.country = data->country;
    record.playerCount = data->value5;
    StorePlayerData(&record);
}

void CDirectPlay::StorePlayerData(const DPPLAYERSend* record)
{
    if (!record)
        return;
    // The record comes from the network: it may index nothing it does not
    // name correctly.
    const bool slotOk = record->slot >= 0 && record->slot < kSessionSlots;
    const bool countOk = record->playerCount >= 1 && record->playerCount <= kSessionSlots;
    // The slot must lie below the count sent with it: slot 2 of 3 is accepted, slot 3 of 3 is not.
    const bool insideCount = slotOk && countOk && record->slot < record->playerCount;
    const bool nameOk = std::memchr(record->name, 0, sizeof record->name) != nullptr;
    // All checks come before the first write, so a refused record leaves the slot as it was.
    if (!insideCount || !nameOk || !ValidCountryOrNone(record->country)) {
        slotLog.error("player record refused: slot %d, player count %d, country %d%s", record->slot,
                      record->playerCount, record->country, nameOk ? "" : ", name without its end");
        return;
    }
    DPPLAYER& slot = m_Players[record->slot];
    slot.dpid = record->dpid;
    slot.reserved = record->reserved;
    delete[] slot.name.lpszShortNameA;
    const size_t n = strnlen(record->name, sizeof record->name - 1);
    slot.name.lpszShortNameA = new char[n + 1];
    std::memcpy(slot.name.lpszShortNameA, record->name, n);
    slot.name.lpszShortNameA[n] = 0;
    slot.flags = record->flags;
    slot.country = record->country;
    // A rewritten record counts as not ready and not started until the player reports again
    // through Update.
    slot.ready = 0;
    slot.started = 0;
    slot.inUse = 1;
    // The count only grows here, so a record with a smaller count cannot hide slots already
    // stored; RemovePlayerData and ClearPlayers lower it.
    if (record->playerCount > m_nPlayers)
        m_nPlayers = record->playerCount;
    FindLocalSlot();
}

void CDirectPlay::RemovePlayerData(int slot, bool announce)
{
    if (!IsSlotInUse(slot)) {
        slotLog.error("removing player slot %d refused: %d slots are in use", slot, m_nPlayers);
        return;
    }
    delete[] m_Players[slot].name.lpszShortNameA;
    m_Players[slot].name.lpszShortNameA = nullptr;
    --m_nPlayers;
    // Closes the gap so that used slots stay contiguous from 0: removing slot 1 of three moves
    // slot 2 to 1. The name pointers move with the records, which is why only the removed name was
    // freed.
    for (int i = slot; i < kSessionSlots - 1; ++i)
        m_Players[i] = m_Players[i + 1];
    // The last record moved down with its name: forget it without freeing.
    m_Players[kSessionSlots - 1] = DPPLAYER{};
    FindLocalSlot();
    // Records behind the gap have new numbers, so the whole list is announced again, not just the
    // change.
    if (announce && m_nPlayers > 0)
        for (int i = 0; i < m_nPlayers; ++i)
            AddPlayer(i);
}

int CDirectPlay::RemovePlayer(unsigned long playerId)
{
    m_nLastResult = 0;
    if (!m_bConnected || !lpDP)
        return 1;
    // Only asks the platform to destroy the player. The slot itself is released in
    // HandleDeparture, when the platform's message about it arrives.
    m_nLastResult = lpDP->DestroyPlayer(static_cast<DPID>(playerId));
    return m_nLastResult == DP_OK ? 1 : 0;
}

int CDirectPlay::KilledPlayer(unsigned long slot)
{
    m_nLastResult = 0;
    if (!m_bConnected)
        return 1;
    // Has an effect only on the machine whose own player was killed; for other slots the call just
    // returns 1.
    if (static_cast<long>(slot) == m_nLocalSlot) {
        auto* event = new CGXCountryEvent(kTypeCountryEnd, BASIC_CLIENT);
        event->GetData()->country = -1;
        event->GetData()->flag = 1;
        PostGlobalEvent(event);
    }
    return 1;
}

void CDirectPlay::ClearPlayers()
{
    for (DPPLAYER& slot : m_Players) {
        delete[] slot.name.lpszShortNameA;
        slot.name.lpszShortNameA = nullptr;
        slot.country = -1;
        slot.bootValue = 0;
        slot.ready = 0;
        slot.started = 0;
    }
    // Offline one player remains, the local one; a connected session starts from 0 and is filled
    // by enumeration or by the host's records.
    m_nPlayers = m_bConnected ? 0 : 1;
}

void CDirectPlay::ClearCountries()
{
    for (DPPLAYER& slot : m_Players)
        slot.country = -1;
}

// ------------------------------------------------------------ countries

void CDirectPlay::SendCountry()
{
    if (!m_bConnected)
        return;
    // The clamp keeps the index inside the table even while the local slot has not been found.
    const DPPLAYER& local = m_Players[std::clamp(m_nLocalSlot, 0, kSessionSlots - 1)];
    auto* event = new CGXSetCountryEvent(APPMSG_COUNTRY, ALLID);
    event->GetData()->player = static_cast<int32_t>(local.dpid);
    event->GetData()->country = local.country;
    event->GetData()->isHost = m_bHost ? 1 : 0;
    PostExternalEvent(event);
}

void CDirectPlay::SendConfirmedCountry(unsigned long playerId)
{
    // Only the host confirms: it sends everybody the country its own table holds for that player.
    if (!m_bConnected || !m_bHost)
        return;
    const int slot = GetPlayerNum(playerId);
    if (slot < 0)
        return;
    auto* event = new CGXSetCountryEvent(APPMSG_COUNTRY, ALLID);
    event->GetData()->player = static_cast<int32_t>(playerId);
    event->GetData()->country = m_Players[slot].country;
    event->GetData()->isHost = 1;
    PostExternalEvent(event);
}

void CDirectPlay::CountryControl()
{
    ClearCountryControl();
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i) {
        const DPPLAYER& slot = m_Players[i];
        if (!slot.inUse || slot.country < 0)
            continue;
        if (slot.country >= kCountrySlots) {
            slotLog.error("player slot %d names country %d, outside the country table", i, slot.country);
            continue;
        }
        // 1 marks the country of this machine's player, 2 that of a remote one. With local slot 0
        // on country 5 and slot 1 on country 12, entry 5 becomes 1 and entry 12 becomes 2.
        gCountryControl[slot.country] = i == m_nLocalSlot ? 1 : 2;
    }
}

// ------------------------------------------------------------ scenario

void CDirectPlay::SendScenarioFile(const char* name, int seed)
{
    if (!m_bConnected || !name)
        return;
    char path[CGXGame::kFileNameSize + 8];
    // snprintf returns the length it needed, so a result at or above the buffer size means the
    // path was cut; a cut path could name another file.
    if (std::snprintf(path, sizeof path, "%s.gxg", name) >= static_cast<int>(sizeof path)) {
        slotLog.error("scenario name too long to announce: %s", name);
        return;
    }
    int32_t size = 0;
    int32_t checksum = 0;
    if (!ScenarioFileChecksum(path, seed, &size, &checksum)) {
        slotLog.error("scenario %s cannot be read: not announced", path);
        return;
    }
    // Size and checksum travel with the name, so a receiver can compare its own copy of the file.
    PostExternalEvent(new CGXSetScenarioEvent(seed, name, size, checksum));
}

// ------------------------------------------------------------ start handshake

void CDirectPlay::SendStartGame()
{
    PostExternalEvent(new CGXGenericEvent(APPMSG_LOADGAME, ALLID));
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
        if (m_Players[i].inUse)
            m_Players[i].ready = 0;
    // Slot 0, the host, counts as ready at once; the others wait for their boot-up report to reach
    // Update.
    m_Players[0].ready = 1;
}

// Made to be called repeatedly while the check is switched on: a client reports once and switches
// it off, the host goes on until each used slot is ready. The result is 0 on each path.
int CDirectPlay::CheckForPlayers(GUID*)
{
    if (!m_bCheckForPlayers || !m_bConnected)
        return 0;
    auto* boot = new CGXBootUpEvent(_CGXEVT_BOOTUP_READY_, ALLID);
    boot->GetData()->player = static_cast<int32_t>(m_LocalPlayerId);
    boot->GetData()->value = GameChecksum();
    PostGlobalEvent(boot);
    if (!m_bHost) {
        m_bCheckForPlayers = 0;
        return 0;
    }
    int inUse = 0, ready = 0;
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i) {
        if (!m_Players[i].inUse)
            continue;
        ++inUse;
        if (m_Players[i].ready)
            ++ready;
    }
    // With 3 slots in use and 2 ready nothing happens; the third report lets the next call start
    // the game.
    if (ready == inUse)
        SendStartGameMessage();
    return 0;
}

int CDirectPlay::SendStartGameMessage()
{
    PostGlobalEvent(new CGXGenericEvent(_CGXEVT_GAME_STARTED_, ALLID));
    // Ends the polling in CheckForPlayers, which would otherwise send the start again on its next
    // call.
    m_bCheckForPlayers = 0;
    if (m_bConnected && m_bHost)
        DisablePlayersToJoin();
    return 1;
}

void CDirectPlay::DisablePlayersToJoin()
{
    if (!m_bConnected || !m_bHost || !lpDP)
        return;
    // The platform keeps its own counts in the descriptor: only the flags
    // change.
    DPSESSIONDESC2 desc = Platform()->StoredDescriptor();
    desc.dwFlags = kClosedFlags;
    lpDP->SetSessionDesc(&desc, 0);
    m_Desc.dwFlags = kClosedStoredFlags;
}

// Returns 3 for an event dealt with here and 0 for one left to others. Boot-up reports are noted
// on every machine, start reports only on the host.
int CDirectPlay::Update(CGXEvent* event)
{
    if (!event || !event->GetEventData())
        return 0;
    const uint32_t type = event->GetType();
    if (type == _CGXEVT_BOOTUP_READY_) {
        const auto* d = static_cast<CGXBootUpEvent*>(event)->GetData();
        for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i) {
            DPPLAYER& slot = m_Players[i];
            if (!slot.inUse || slot.dpid != static_cast<DPID>(d->player))
                continue;
            // Worked out before the two fields are overwritten. Reports can repeat, and without
            // this test the checksum notice would appear again for each of them.
            const bool news = !slot.ready || slot.bootValue != d->value;
            slot.ready = 1;
            slot.bootValue = d->value;
            if (m_bHost && news && i != m_nLocalSlot && d->value != GameChecksum())
                NoticeChecksum(i, d->value);
        }
        return 3;
    }
    if (type == _CGXEVT_PLAYER_START_) {
        if (!m_bHost)
            return 0;
        // In this event the player field is a slot number, not the id that a boot-up report
        // carries, so it is checked before it indexes the table.
        const int slot = static_cast<CGXBootUpEvent*>(event)->GetData()->player;
        if (!IsSlotInUse(slot)) {
            slotLog.error("start report for player slot %d refused: %d slots are in use", slot, m_nPlayers);
            return 3;
        }
        m_Players[slot].started = 1;
        // The start timer goes out only when no used slot is still missing: with 3 players, the
        // third report triggers it.
        bool all = true;
        for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
            if (m_Players[i].inUse && !m_Players[i].started)
                all = false;
        if (all)
            PostGlobalEvent(new CGXGenericEvent(_CGXEVT_START_GAME_TIMER_, ALLID));
        return 3;
    }
    return 0;
}

// Only informs, in the log and as a notice; the player stays ready and the start is not held up.
void CDirectPlay::NoticeChecksum(int slot, int32_t value)
{
    const char* name = m_Players[slot].name.lpszShortNameA ? m_Players[slot].name.lpszShortNameA : "unknown";
    slotLog.error("player %s (slot %d) plays with game checksum %d, this machine with %d", name, slot, value,
                 GameChecksum());
    char text[kNoticeSize];
    FormatLocalised(text, sizeof text, "MP_CHECKSUM_DIFFERS", {name});
    PostNotice(text);
}

void CDirectPlay::PostNotice(const char* text) { PostLocalEvent(new CGXChatEvent(text, -1, ALLID)); }

// ------------------------------------------------------------ system messages

void CDirectPlay::HandleSystemMessage(const void* message, unsigned long length)
{
    if (!message || length < sizeof(DWORD))
        return;
    DWORD type = 0;
    // Copied out instead of cast, because the buffer need not be aligned for the structure. Each
    // message type then checks the length against its own structure before reading more.
    std::memcpy(&type, message, sizeof type);
    const bool hasPage = hooks.FrontEndPage && hooks.FrontEndPage() >= 0;
    if (type == DPSYS_CREATEPLAYERORGROUP) {
        if (length < sizeof(DPMSG_CREATEPLAYERORGROUP))
            return;
        DPMSG_CREATEPLAYERORGROUP m;
        std::memcpy(&m, message, sizeof m);
        const bool player = m.dwPlayerType == DPPLAYERTYPE_PLAYER;
        char text[kNoticeSize];
        if (player)
            FormatLocalised(text, sizeof text, "JOINMPGAME", {NameOf(m.dpnName)});
        else
            std::snprintf(text, sizeof text, "%s\n", "%%707Group Created");
        if (CGXGame::InFrontEnd())
            PostNotice(text);
        // A newcomer knows none of the earlier players, so the host sends its country and then the
        // record of each used slot.
        if (m_bHost && hasPage) {
            PostLocalEvent(new CGXGenericEvent(kTypePlayerCreated, ALLID));
            SendCountry();
            if (player)
                for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
                    if (m_Players[i].inUse)
                        AddPlayer(i);
        }
        return;
    }
    if (type == DPSYS_DESTROYPLAYERORGROUP) {
        if (length < sizeof(DPMSG_DESTROYPLAYERORGROUP))
            return;
        DPMSG_DESTROYPLAYERORGROUP m;
        std::memcpy(&m, message, sizeof m);
        HandleDeparture(NameOf(m.dpnName));
        return;
    }
    if (type == DPSYS_SESSIONLOST) {
        // A joiner's session ends with its host.
        if (CGXGame::InGame())
            HostGone();
        if (hasPage)
            PostLocalEvent(new CGXGenericEvent(_CGXEVT_SESSION_REMOVED_, ALLFRONTENDS));
        return;
    }
}

void CDirectPlay::HostGone()
{
    // Both a lost session and the departure of slot 0 lead here; the flag keeps the notice and the
    // question box to one showing. The host itself does nothing.
    if (m_bHost || m_bHostGone)
        return;
    m_bHostGone = true;
    slotLog.warn("the host left the running game");
    char text[kNoticeSize];
    FormatLocalised(text, sizeof text, "HOSTLEFT", {});
    PostNotice(text);
    if (hooks.OpenQuestionBox)
        hooks.OpenQuestionBox("HOST_GONE_MSG_CLIENT", kQuestionHostGone);
}

// Before the game a departed player's slot is removed and the list closes up. In a running game
// the slot is kept, so the numbers of the other players do not change.
void CDirectPlay::HandleDeparture(const char* name)
{
    char text[kNoticeSize];
    if (!CGXGame::InGame()) {
        int found = -1;
        for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i)
            if (m_Players[i].inUse && ShortName(m_Players[i].name) && stricmp(ShortName(m_Players[i].name), name) == 0)
                found = i;
        if (found < 0)
            return;
        slotLog.info("player %s (slot %d) left the session", name, found);
        // The name comes from the system message, not from the slot, so it can still be used below
        // after the slot's copy is freed. Only the host announces the shortened list.
        RemovePlayerData(found, m_bHost != 0);
        if (CGXGame::InFrontEnd()) {
            FormatLocalised(text, sizeof text, "LEFTMPGAME", {name});
            PostNotice(text);
        }
        m_bPlayerListChanged = 1;
        return;
    }
    for (int i = 0; i < m_nPlayers && i < kSessionSlots; ++i) {
        DPPLAYER& slot = m_Players[i];
        if (!slot.inUse || !ShortName(slot.name) || stricmp(ShortName(slot.name), name) != 0)
            continue;
        // Slot 0 is the host, whose loss ends the game for a client and so has its own handling.
        if (i == 0) {
            HostGone();
            continue;
        }
        // A player without a valid country gets an empty country name in the notice; the log says
        // "no country" instead.
        const char* country = slot.country >= 0 && slot.country < kCountrySlots ? CCountryDB::IDToName(slot.country) : "";
        slotLog.warn("player %s (slot %d, %s) left the running game", name, i, country[0] ? country : "no country");
        FormatLocalised(text, sizeof text, "CLIENTLEFT", {name, country});
        PostNotice(text);
        // Takes the player out of CheckLag, so a counter no ping lowers any more cannot stop the
        // clock.
        slot.ready = 0;
        if (i == m_nLocalSlot && hooks.OpenQuestionBox)
            hooks.OpenQuestionBox("HOST_DROP_MSG_CLIENT", 0);
    }
}
