// CGXGame: the running game session (gpGame). Builds a game from a scenario
// or saved game, tears it down, saves it, runs a deferred save or load
// between frames, and answers the questions the rest of the game asks about
// the session (host, multiplayer, tutorial, running). It also computes the
// data checksum and version record that machines compare before they play
// together, and keeps the scenario checksum.
#pragma once

#include <cstdint>

#include "session/Date.h"

class CGXEvent;
class CGXCOTCalcProcess;
class CGXObjectList;
class CLScript;

// Makes the message log panel of a newly loaded game (session/MessageLog).
void ResetMessageHistory();

// The services of later parts of the game (interface, map, network, sound,
// combat, computer players...) that building and tearing down a game calls.
// Each entry left null is simply not called, as when that part is absent.
struct CGXGameHooks {
    // Loading bar: create with the step count, set progress and text key,
    // draw; destroy.
    void (*LoadingBarCreate)(int steps) = nullptr;
    void (*LoadingBarStep)(int percent, const char* textKey) = nullptr;
    void (*LoadingBarDestroy)() = nullptr;
    void (*SetPalette)(const char* name) = nullptr;
    void (*CreateConsole)() = nullptr;
    void (*ReadReligionTable)(const char* file) = nullptr;
    void (*AddMapToDisplayList)() = nullptr;
    void (*RemoveMapFromDisplayList)() = nullptr;
    void (*ArrowsStartup)() = nullptr;
    void (*ArrowsShutdown)() = nullptr;
    void (*InitOwnerAreas)() = nullptr;
    void (*CleanupOwnerAreas)() = nullptr;
    void (*TotalMapRefresh)(int32_t country) = nullptr;
    void (*OpenStartBox)(int32_t country, const char* textKey) = nullptr;
    void (*InitCombat)() = nullptr;
    void (*CleanupCombat)() = nullptr;
    void (*AITotalShutdown)() = nullptr;
    void (*ResetMessageHistory)() = ::ResetMessageHistory;
    // The deferred load's picture: draw it (by back-buffer width) and present.
    void (*ShowLoadingPicture)(const char* file) = nullptr;
    // Before a deferred load: the running game's boxes and hints go, while
    // the player they belong to is still there.
    void (*CloseGameBoxes)() = nullptr;
    int (*BackBufferWidth)() = nullptr;

    // The multiplayer session (CNetwork / CDirectPlay).
    bool (*NetworkExists)() = nullptr;       // the network object exists
    bool (*SessionObjectExists)() = nullptr; // its session object exists
    bool (*SessionActive)() = nullptr;       // hosting or joined
    bool (*SessionIsHost)() = nullptr;
    int (*SessionPlayerCount)() = nullptr;
    void (*EnableCheckForPlayers)() = nullptr;
    void (*DisableCheckForPlayers)() = nullptr;
    const char* (*PlayerNameOfCountry)(int32_t country) = nullptr;
    void (*HandlePing)(int slot) = nullptr;
    // The end-of-game box for the local player's country and another.
    void (*OpenEndBox)(int32_t player, int32_t other) = nullptr;
    // Front end: shown flag.
    bool (*FrontEndShown)() = nullptr;
};

extern CGXGameHooks gGameHooks;

// The version record the machines of a game compare.
struct CGXVersion {
    uint32_t magic;
    uint32_t checksum;
    char text[256];
};

class CGXGame {
public:
    static constexpr int kFileNameSize = 256;

    CGXGame(const char* fileName, int32_t seed);
    virtual ~CGXGame();
    CGXGame(const CGXGame&) = delete;
    CGXGame& operator=(const CGXGame&) = delete;

    virtual CLScript* GetScript() const;
    virtual void SetScript(CLScript*) {}
    virtual int Update(CGXEvent* event);
    int InitScript() { return 1; }

    int Init();
    int Load(const char* fileName);
    // Write the game; 1 on success, 0 on failure (the previous file, if any,
    // is then unchanged).
    int Save();
    int SaveAs(const char* fileName);
    void PollSaveLoad();
    int Cleanup();
    void CheckIfScenarioValid();
    // False (name unchanged, error logged) when the name does not fit.
    bool SetFileName(const char* fileName);
    const char* GetFileName() const { return m_szFileName; }
    // checksum = (checksum x 2 | value) + value, in unsigned 32-bit arithmetic.
    void ModifyChecksum(int32_t value) { m_nChecksum = MixChecksum(m_nChecksum, value); }
    static int32_t MixChecksum(int32_t checksum, int32_t value);

    // Deferred requests (the in-game menu, the lag window, the autosave).
    // False when the name does not fit, or for a load when the file cannot
    // be opened (logged): nothing is requested then.
    bool RequestSave(const char* fileName);
    bool RequestLoad(const char* fileName);

    static int IsHost();
    static int IsMultiPlayer();
    static int InFrontEnd();
    static int InGame();
    static int IsTutorial();
    static const CDate& GetStartDate();
    static const CDate& GetEndDate();
    // The day the game ends (see Game.cpp): in a standard game in the end
    // year chosen, not the scenario's.
    static CDate GetGameEndDate();
    static const CDate& GetCurrentDate();
    static void CalculateVersion();

    int32_t m_nChecksum = 0;
    int32_t m_nSeed;
    int32_t m_bGameOver = 0;
    char m_szFileName[kFileNameSize] = {};
    int32_t m_bEnded = 0;
    int32_t m_bStarted = 0;
    int32_t m_bWaitingForTimer = 0;
    int32_t m_bLoadRequested = 0;
    int32_t m_bSaveRequested = 0;
    int32_t m_bEndChosen = 0;
    // Result of the last deferred save (1 saved, 0 failed, -1 none yet).
    int32_t m_nLastSaveResult = -1;
    // The country slot the game-winner event named; -1 before one came and
    // for a game that ended without a winner (m_bGameOver tells which).
    int32_t m_nWinner = -1;
    // The local player surrendered: the game ends without a winner.
    int32_t m_bSurrender = 0;
    // The network game lost its host: it ends without a winner and without
    // an end page, back on the front end's main page.
    int32_t m_bSessionLost = 0;

    static CGXVersion _Version;
    static int32_t _nGameType;
    static int32_t _nEndYear;
    static int32_t _nVictoryPoints;
    static int32_t _nDMProvinces;
    static int32_t _inGame;
    static CGXCOTCalcProcess* _pCOTCalcProcess;

private:
    int WriteGameTo(const char* fileName);
    void KeepAlive();
};

extern CGXGame* gpGame;

// The game's object list: made when a game file is loaded, it holds every
// country and receives the events for everybody.
extern CGXObjectList* gpGameQ;

// The sum of a data file's little-endian 32-bit words (mod folder first);
// 0 when it cannot be opened.
int32_t get_file_checksum(const char* path);

// Where saved games go, in the user's folder.
constexpr const char* kSaveGameFolder = "Scenarios/Save Games";
