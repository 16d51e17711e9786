/*
 * Carries the game's multiplayer calls to the session object in CNetwork::pDP and hooks that same
 * session into the rest of the engine. The pointer is static, so all CNetwork objects work on one
 * session, which lives from Create or CreateDirectPlay until ShutDown. Events go out through
 * SendNetworkCopy and come back in through SessionUpdate, both registered by
 * InstallNetworkSessionHooks. The lag functions work as a pair: CheckLag adds elapsed time to a
 * player's counter and HandlePing takes it off again, while PingsDue decides how many pings a
 * machine owes.
 */
#include "multiplayer/session/Network.h"

#include <cstdio>

#include "foundation/ParserHooks.h"
#include "session/Event.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/RoutingHooks.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"

CDirectPlay* CNetwork::pDP = nullptr;
CNetwork* gpNetwork = nullptr;

namespace {

// Names handed out hold at most 255 characters and the terminator; snprintf cuts longer ones.
constexpr int kNameBufferSize = 256;
char gPlayerName[kNameBufferSize];

// Guards the message texts and their times, which share one slot number: a bad slot reads as null
// or 0, and a write to it is dropped.
bool ValidMessageSlot(int slot) { return slot >= 0 && slot < kMessageSlots; }

}  // namespace

CNetwork::CNetwork(NetworkMethod method) { Create(method); }

int CNetwork::Create(NetworkMethod method)
{
    // Any other method creates nothing and leaves pDP as it was, yet the result is still 1.
    if (method == NETWORK_DIRECTPLAY)
        pDP = new CDirectPlay;
    return 1;
}

int CNetwork::CreateDirectPlay()
{
    pDP = new CDirectPlay;
    return 1;
}

void CNetwork::ShutDown()
{
    // Deleting null is harmless, so a second call does nothing; clearing the pointer makes later
    // calls see "no session" instead of freed memory.
    delete pDP;
    pDP = nullptr;
}

int CNetwork::AmITheHost() { return pDP ? pDP->m_bHost : 0; }
int CNetwork::Host(const char* name, const char*) { return pDP ? pDP->Host(name) : 0; }

int CNetwork::Join(const char* name, unsigned long index)
{
    // Here 1 means failure, so a missing session must answer 1, not the 0 used by the other
    // forwarders.
    if (!pDP)
        return 1;
    return pDP->Join(name, index) == 0 ? 0 : 1;
}

int CNetwork::GetSessions() { return pDP ? pDP->GetSessions() : 0; }

void CNetwork::SetNumOfSessions(int n)
{
    if (pDP)
        pDP->m_nNumSessions = n < 0 ? 0 : n > kFoundSessionSlots ? kFoundSessionSlots : n;
}

int CNetwork::GetNumOfSessions() { return pDP ? pDP->m_nNumSessions : 0; }

int CNetwork::ConnectSP(short provider, unsigned long mode, const char* address)
{
    return pDP ? pDP->ConnectSP(provider, mode, address) : 0;
}

int CNetwork::GetServiceProviders() { return pDP ? pDP->GetServiceProviders() : 0; }
int CNetwork::EnumPlayer(Windows::GUID*) { return pDP ? pDP->EnumPlayer(nullptr) : 0; }

void CNetwork::ClearPlayers()
{
    if (pDP)
        pDP->ClearPlayers();
}

void CNetwork::ClearCountries()
{
    if (pDP)
        pDP->ClearCountries();
}

void CNetwork::CountryControl()
{
    if (pDP)
        pDP->CountryControl();
}

void CNetwork::SendCountry()
{
    if (pDP)
        pDP->SendCountry();
}

void CNetwork::SendConfirmedCountry(unsigned long playerId)
{
    if (pDP)
        pDP->SendConfirmedCountry(playerId);
}

int CNetwork::RemovePlayer(unsigned long playerId) { return pDP ? pDP->RemovePlayer(playerId) : 0; }

void CNetwork::SendStartGame()
{
    if (pDP)
        pDP->SendStartGame();
}

int CNetwork::SendStartGameMessage() { return pDP ? pDP->SendStartGameMessage() : 0; }

void CNetwork::DisablePlayersToJoin()
{
    if (pDP)
        pDP->DisablePlayersToJoin();
}

void CNetwork::SendScenarioFile(const char* name, int seed)
{
    if (pDP)
        pDP->SendScenarioFile(name, seed);
}

int CNetwork::CheckForPlayers(Windows::GUID*) { return pDP ? pDP->CheckForPlayers(nullptr) : 0; }

void CNetwork::EnableCheckForPlayers()
{
    if (pDP)
        pDP->m_bCheckForPlayers = 1;
}

void CNetwork::DisableCheckForPlayers()
{
    if (pDP)
        pDP->m_bCheckForPlayers = 0;
}

void CNetwork::SendEvent(CGXNetEvent* event)
{
    if (pDP)
        pDP->SendEvent(event);
}

void CNetwork::SendEvent(CGXNetEvent* event, unsigned long playerId)
{
    if (pDP)
        pDP->SendEvent(event, playerId);
}

int CNetwork::ReceiveMessage() { return pDP ? pDP->ReceiveMessage() : 0; }

int CNetwork::SendData(unsigned long, unsigned long length, void* data)
{
    return pDP ? pDP->SendData(length, data) : 0;
}

int CNetwork::SendData(unsigned long, unsigned long length, void* data, unsigned long playerId)
{
    return pDP ? pDP->SendData(length, data, playerId) : 0;
}

void CNetwork::PrintNames(CFont*)
{
    if (pDP)
        pDP->PrintNames(nullptr);
}

int CNetwork::GetSeqNum() { return pDP ? pDP->m_nSeqNum : 0; }

void CNetwork::AddSeqNum()
{
    if (pDP)
        ++pDP->m_nSeqNum;
}

int CNetwork::CheckIfSequenceNumOk(unsigned long a, unsigned long b) { return pDP ? pDP->CheckIfSequenceNumOk(a, b) : 0; }

char* CNetwork::GetMess(int slot) { return pDP && ValidMessageSlot(slot) ? pDP->m_pMess[slot] : nullptr; }

void CNetwork::SetMess(int slot, char* text)
{
    // Stores the pointer, not a copy: the text has to stay alive for as long as the slot can be
    // read.
    if (pDP && ValidMessageSlot(slot))
        pDP->m_pMess[slot] = text;
}

int16_t CNetwork::GetMessTime(int slot) { return pDP && ValidMessageSlot(slot) ? pDP->m_nMessTime[slot] : 0; }

void CNetwork::SetMessTime(int slot, int16_t time)
{
    if (pDP && ValidMessageSlot(slot))
        pDP->m_nMessTime[slot] = time;
}

const char* CNetwork::GetPlayerName(int32_t country)
{
    // Emptied first, so a path that finds no name returns an empty string and not the previous
    // caller's result.
    gPlayerName[0] = 0;
    if (!pDP)
        return gPlayerName;
    // Without a connection the slots are not consulted: only a country whose control value is 1,
    // the mark CountryControl gives the local player, gets the name from the settings.
    if (!pDP->m_bConnected) {
        if (country >= 0 && country < kCountrySlots && gCountryControl[country] == 1 && gpSettings)
            std::snprintf(gPlayerName, sizeof gPlayerName, "%s", gpSettings->GetPlayerName());
        return gPlayerName;
    }
    for (int i = 0; i < pDP->m_nPlayers && i < kSessionSlots; ++i) {
        const DPPLAYER& slot = pDP->m_Players[i];
        if (slot.country == country && slot.name.lpszShortNameA)
            std::snprintf(gPlayerName, sizeof gPlayerName, "%s", slot.name.lpszShortNameA);
    }
    return gPlayerName;
}

// Pays back what CheckLag adds: a player whose pings keep pace with 100 ms of the host's clock
// stays level, and one that falls silent climbs towards the limit.
void CNetwork::HandlePing(int slot)
{
    if (!pDP || slot < 0 || slot >= pDP->m_nPlayers || slot >= kSessionSlots)
        return;
    int32_t& lag = pDP->m_Players[slot].lag;
    lag -= 100;
    if (lag < 0)
        lag = 0;
}

int CNetwork::CheckLag(int previous, int now)
{
    if (!pDP || pDP->m_nPlayers <= 0)
        return 0;
    int result = 0;
    const int elapsed = now - previous;
    for (int i = 0; i < pDP->m_nPlayers && i < kSessionSlots; ++i) {
        if (i == pDP->m_nLocalSlot)
            continue;
        DPPLAYER& slot = pDP->m_Players[i];
        // Slots that have not reported ready are not timed; HandleDeparture clears the flag too,
        // so a player who left a running game cannot hold the clock.
        if (!slot.ready)
            continue;
        // The loop goes on after a counter passes the limit, so the others are charged as well.
        // Example: lag 950 and 60 ms elapsed give 1010, and the result is 1.
        slot.lag += elapsed;
        if (slot.lag > 999)
            result = 1;
    }
    return result;
}

// The host's counter of a player grows by the host's clock and falls by 100
// with each ping: pings must come one per 100 ms of this machine's clock,
// not one per frame, or the counter climbs by the rest of every interval
// and, once a frame here took more than a second, stays above the limit
// after the lag is over, and the host's clock waits for good. A frame owes
// the pings of the time since the ones sent. The debt of a stop longer than
// a minute (a machine that slept) is not made up: the host's lag window has
// its player choose there.
int CNetwork::PingsDue(uint32_t& last, uint32_t now)
{
    constexpr int32_t kInterval = 100;
    constexpr int kMostPerFrame = 20;
    constexpr int32_t kLongestDebt = 60000;
    // The unsigned difference read as signed survives a wrap of the millisecond clock: from
    // 0xFFFFFFF0 to 0x100 it gives 272.
    const int32_t elapsed = static_cast<int32_t>(now - last);
    if (elapsed < 0) {
        last = 0;
        return 0;
    }
    if (elapsed <= kInterval)
        return 0;
    // The first ping has no earlier one to make up for.
    if (last == 0 || elapsed > kLongestDebt) {
        last = now;
        return 1;
    }
    // Whole intervals only; the remainder stays owed because `last` moves by what was sent, not to
    // `now`. With last 1000 and now 1350, 3 pings go out and last becomes 1300.
    int pings = elapsed / kInterval;
    // A long frame is made up in portions: after 5000 ms, 20 pings cover 2000 ms and the other
    // 3000 ms stay due for the next frames.
    if (pings > kMostPerFrame)
        pings = kMostPerFrame;
    last += static_cast<uint32_t>(pings * kInterval);
    return pings;
}

// ------------------------------------------------------------ hooks

namespace {

bool Connected() { return CNetwork::pDP && CNetwork::pDP->m_bConnected; }

int SendNetworkCopy(CGXNetEvent* event)
{
    if (gpNetwork && Connected())
        gpNetwork->SendEvent(event);
    return 0;
}

// Passes on the result of CDirectPlay::Update: 3 for an event the session took, 0 for one it did
// not handle.
int SessionUpdate(CGXEvent* event) { return CNetwork::pDP ? CNetwork::pDP->Update(event) : 0; }

}  // namespace

// The lambdas capture nothing and read gpNetwork and pDP on each call, so the hooks may be
// installed before a session exists and stay valid after it is shut down.
void InstallNetworkSessionHooks()
{
    gGameHooks.NetworkExists = [] { return gpNetwork != nullptr; };
    gGameHooks.SessionObjectExists = [] { return CNetwork::pDP != nullptr; };
    gGameHooks.SessionActive = [] { return Connected(); };
    gGameHooks.SessionIsHost = [] { return CNetwork::pDP && CNetwork::pDP->m_bHost != 0; };
    gGameHooks.SessionPlayerCount = [] { return CNetwork::pDP ? static_cast<int>(CNetwork::pDP->m_nPlayers) : 0; };
    gGameHooks.EnableCheckForPlayers = [] {
        if (gpNetwork)
            gpNetwork->EnableCheckForPlayers();
    };
    gGameHooks.DisableCheckForPlayers = [] {
        if (gpNetwork)
            gpNetwork->DisableCheckForPlayers();
    };
    gGameHooks.PlayerNameOfCountry = [](int32_t country) -> const char* {
        return gpNetwork ? gpNetwork->GetPlayerName(country) : "";
    };
    gGameHooks.HandlePing = [](int slot) {
        if (gpNetwork)
            gpNetwork->HandlePing(slot);
    };
    SessionHooks::SetSendHook(&SendNetworkCopy);
    RoutingHooks::SetReceiver(RoutingHooks::Target::DirectPlay, &SessionUpdate);
    gParserHooks.NetworkReceiveTick = [] {
        if (gpNetwork && CNetwork::pDP)
            CNetwork::pDP->ReceiveTick();
    };
}
