// CNetwork (gpNetwork): the door through which the game reaches
// multiplayer. It keeps no state of its own: every operation works on the
// one session object CNetwork::pDP, and most only forward to it; without a
// session object they do nothing and answer 0. Its own logic: the player
// name of a country, the players' lag counters, and the switch of the
// boot-up check.
#pragma once

#include <cstdint>

#include "multiplayer/session/DirectPlay.h"

class CFont;

enum NetworkMethod : int32_t {
    NETWORK_DIRECTPLAY = 0,
};

class CNetwork {
public:
    CNetwork() = default;
    explicit CNetwork(NetworkMethod method);
    virtual ~CNetwork() = default;  // the session object stays
    CNetwork(const CNetwork&) = delete;
    CNetwork& operator=(const CNetwork&) = delete;

    static CDirectPlay* pDP;

    int Create(NetworkMethod method);
    int CreateDirectPlay();
    void ShutDown();

    int AmITheHost();
    int Host(const char* name, const char* unused = nullptr);
    // 0 joined, 1 failed.
    int Join(const char* name, unsigned long index);
    int GetSessions();
    void SetNumOfSessions(int n);
    int GetNumOfSessions();
    int ConnectSP(short provider, unsigned long mode, const char* address);
    int GetServiceProviders();
    int EnumPlayer(Windows::GUID* unused = nullptr);
    void ClearPlayers();
    void ClearCountries();
    void CountryControl();
    void SendCountry();
    void SendConfirmedCountry(unsigned long playerId);
    int RemovePlayer(unsigned long playerId);
    void SendStartGame();
    int SendStartGameMessage();
    void DisablePlayersToJoin();
    void SendScenarioFile(const char* name, int seed);
    int CheckForPlayers(Windows::GUID* unused = nullptr);
    void EnableCheckForPlayers();
    void DisableCheckForPlayers();
    void SendEvent(CGXNetEvent* event);
    void SendEvent(CGXNetEvent* event, unsigned long playerId);
    int ReceiveMessage();
    int SendData(unsigned long, unsigned long length, void* data);
    int SendData(unsigned long, unsigned long length, void* data, unsigned long playerId);
    void PrintNames(CFont* font);
    int GetSeqNum();
    void AddSeqNum();
    int CheckIfSequenceNumOk(unsigned long a, unsigned long b);
    char* GetMess(int slot);
    void SetMess(int slot, char* text);
    int16_t GetMessTime(int slot);
    void SetMessTime(int slot, int16_t time);

    // The name of the human player of a country: one shared buffer that
    // every call overwrites; empty when nobody plays it.
    const char* GetPlayerName(int32_t country);
    // Lowers one player's lag counter by 100 (never below 0).
    void HandlePing(int slot);
    // Adds now - previous to the lag counter of every ready player but the
    // local one; 1 when a counter is then above 999.
    int CheckLag(int previous, int now);
    // The pings a machine sends the host in a frame at `now` (milliseconds
    // of its clock), `last` being the clock its pings so far cover: one per
    // 100 ms since then, none while no more than 100 ms have passed; moves
    // `last` on by what they cover.
    static int PingsDue(uint32_t& last, uint32_t now);
};

extern CNetwork* gpNetwork;

// The session-layer hooks of the network: the game's network questions and
// ping (gGameHooks), the send of network copies, the session object's
// receiver of events for everybody, and the loading steps' receive tick.
void InstallNetworkSessionHooks();
