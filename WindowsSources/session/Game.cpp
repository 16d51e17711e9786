#include "session/Game.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Parser.h"
#include "foundation/ParserHooks.h"
#include "foundation/Random.h"
#include "foundation/Script.h"
#include "foundation/Text.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/GameAssembly.h"
#include "session/RoutingHooks.h"
#include "session/GameWriter.h"
#include "session/GlobalHelpers.h"
#include "session/SaveSections.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"
#include "session/Timer.h"

HX_FILE_LOGGER(gLog);

CGXGameHooks gGameHooks;
CGXGame* gpGame = nullptr;
CGXObjectList* gpGameQ = nullptr;

CGXVersion CGXGame::_Version = {50905u, 0u, "GX2 v1.09 Mac Port 2 v1.1 VTPRJ"};
int32_t CGXGame::_nGameType = 0;
int32_t CGXGame::_nEndYear = 1819;
int32_t CGXGame::_nVictoryPoints = 500;
int32_t CGXGame::_nDMProvinces = 50;
int32_t CGXGame::_inGame = 0;
CGXCOTCalcProcess* CGXGame::_pCOTCalcProcess = nullptr;

namespace {

constexpr int kGameStarted = _CGXEVT_GAME_STARTED_;
constexpr int kGameEnd = _CGXEVT_GAME_END_;
constexpr int kStartGameTimer = _CGXEVT_START_GAME_TIMER_;

// The progress of the loading bar that Init shows; -1 while there is none.
int gLoadingStep = -1;

void LoadingBar(int percent, const char* key)
{
    gLoadingStep = percent;
    if (gGameHooks.LoadingBarStep)
        gGameHooks.LoadingBarStep(percent, key);
}

// After each country of the file: one step more, up to 95.
void AdvanceLoadingBar()
{
    if (gLoadingStep < 0 || gLoadingStep >= 95)
        return;
    LoadingBar(gLoadingStep + 1, "INIT_SCENARIO");
}

void DestroyLoadingBar()
{
    if (gLoadingStep < 0)
        return;
    gLoadingStep = -1;
    if (gGameHooks.LoadingBarDestroy)
        gGameHooks.LoadingBarDestroy();
}

// Runs an assembly step when it is installed.
void Step(void (*step)())
{
    if (step)
        step();
}

}  // namespace

// ------------------------------------------------------------ construction

CGXGame::CGXGame(const char* fileName, int32_t seed) : m_nSeed(seed)
{
    m_bLoadRequested = 0;
    m_bSaveRequested = 0;
    m_bEndChosen = 0;
    if (!SetFileName(fileName))
        m_szFileName[0] = '\0';  // loading then fails naming no file
    gpGame = this;
    try {
        Init();
    } catch (...) {
        // A fatal error ends the program; what was built is released on the
        // way out so that nothing points into a half-built session.
        Cleanup();
        gpGame = nullptr;
        throw;
    }
}

CGXGame::~CGXGame()
{
    Cleanup();
    if (gpGame == this)
        gpGame = nullptr;
}

CLScript* CGXGame::GetScript() const { return new CLSList; }

bool CGXGame::SetFileName(const char* fileName)
{
    // A name that does not fit is refused whole: cutting it would lose its
    // extension and make different long names one file.
    if (fileName && std::strlen(fileName) >= sizeof m_szFileName) {
        gLog.error("The file name is too long (%zu characters, at most %zu): %.60s...", std::strlen(fileName),
                   sizeof m_szFileName - 1, fileName);
        return false;
    }
    CopyText(m_szFileName, sizeof m_szFileName, fileName);
    return true;
}

int32_t CGXGame::MixChecksum(int32_t checksum, int32_t value)
{
    const uint32_t c = static_cast<uint32_t>(checksum);
    const uint32_t v = static_cast<uint32_t>(value);
    return static_cast<int32_t>(((c * 2u) | v) + v);
}

void CGXGame::KeepAlive()
{
    if (gParserHooks.MusicUpdate)
        gParserHooks.MusicUpdate();
    if (gParserHooks.NetworkReceiveTick)
        gParserHooks.NetworkReceiveTick();
}

// ------------------------------------------------------------ questions

int CGXGame::IsHost()
{
    if (!RoutingHooks::IsSessionOpen())
        return 1;
    return gGameHooks.SessionIsHost && gGameHooks.SessionIsHost() ? 1 : 0;
}

int CGXGame::IsMultiPlayer()
{
    if (!gGameHooks.NetworkExists || !gGameHooks.NetworkExists())
        return 0;
    if (!gGameHooks.SessionObjectExists || !gGameHooks.SessionObjectExists())
        return 0;
    return gGameHooks.SessionPlayerCount && gGameHooks.SessionPlayerCount() > 1 ? 1 : 0;
}

int CGXGame::InFrontEnd() { return gGameHooks.FrontEndShown && gGameHooks.FrontEndShown() ? 1 : 0; }

int CGXGame::InGame() { return !InFrontEnd() && _inGame == 1 ? 1 : 0; }

int CGXGame::IsTutorial() { return gGameAssembly.IsTutorial ? gGameAssembly.IsTutorial() : 0; }

namespace {
const CDate kNoDate;
}  // namespace

const CDate& CGXGame::GetStartDate() { return gGameAssembly.StartDate ? gGameAssembly.StartDate() : kNoDate; }
// The clock stops on its last day, so a scenario's end after it (the
// campaigns end on the last days of 1820) would never come: the game ends
// on the last day the clock reaches.
const CDate& CGXGame::GetEndDate()
{
    if (!gGameAssembly.EndDate)
        return kNoDate;
    const CDate& end = gGameAssembly.EndDate();
    return end > CGXTimer::LastDate() ? CGXTimer::LastDate() : end;
}

// The day the game ends: the scenario's end date, in a standard game in the
// end year the player chose (keeping the scenario's day and month), held to
// the clock's last day. The game's end is scheduled for this day, and on it
// the winner is named: both must read the same date, or a game whose chosen
// year comes before the scenario's would end as if its day had not come.
CDate CGXGame::GetGameEndDate()
{
    CDate end = gGameAssembly.EndDate ? gGameAssembly.EndDate() : kNoDate;
    if (_nGameType == 0)
        end.year = static_cast<int16_t>(_nEndYear);
    if (end > CGXTimer::LastDate())
        end = CGXTimer::LastDate();
    return end;
}

const CDate& CGXGame::GetCurrentDate()
{
    static const CDate zero;
    return gpTimer ? gpTimer->GetDate() : zero;
}

// ------------------------------------------------------------ version

int32_t get_file_checksum(const char* path)
{
    if (!path)
        return 0;
    FILE* f = nullptr;
    const char* mod = GetModFolderName();
    if (mod && mod[0]) {
        char composed[260];
        int n = std::snprintf(composed, sizeof composed, "%s/%s", mod, path);
        if (n > 0 && n < static_cast<int>(sizeof composed))
            f = OpenGameFile(composed, "rb");
    }
    if (!f)
        f = OpenGameFile(path, "rb");
    if (!f)
        return 0;
    uint32_t sum = 0;
    unsigned char word[4];
    while (std::fread(word, 1, 4, f) == 4)
        sum += static_cast<uint32_t>(word[0]) | static_cast<uint32_t>(word[1]) << 8 |
               static_cast<uint32_t>(word[2]) << 16 | static_cast<uint32_t>(word[3]) << 24;
    std::fclose(f);
    return static_cast<int32_t>(sum);
}

void CGXGame::CalculateVersion()
{
    static const char* const kFiles[] = {"DB/province.csv", "DB/tax_stab.csv", "DB/goods.csv", "DB/land.csv",
                                         "DB/naval.csv",    "DB/trade.csv",    "DB/infra.csv", "DB/country.csv",
                                         "DB/religion.csv", "DB/events.txt",   "Map/adj-defs.csv"};
    _Version.magic = 50905u;
    uint32_t sum = 0;
    for (const char* f : kFiles)
        sum += static_cast<uint32_t>(get_file_checksum(f));
    _Version.checksum = sum;
    std::memset(_Version.text, 0, sizeof _Version.text);
    CopyText(_Version.text, sizeof _Version.text, "GX2 v1.09 Mac Port 2 v1.1 VTPRJ");
}

// ------------------------------------------------------------ build

int CGXGame::Init()
{
    KeepAlive();
    m_bWaitingForTimer = 1;
    m_nChecksum = 0;
    CGXID nobody = NOID;
    CIdentity::TotalInit(nobody);
    Step(gGameAssembly.Prepare);
    InstallSaveSectionReaders();

    gParserHooks.AdvanceLoadingBar = AdvanceLoadingBar;
    if (gGameHooks.LoadingBarCreate)
        gGameHooks.LoadingBarCreate(300);
    LoadingBar(12, "INIT_PROVINCES");
    m_bEnded = 0;
    m_bStarted = 0;
    if (gGameHooks.SetPalette)
        gGameHooks.SetPalette("palette.act");

    Step(gGameAssembly.ClearWorld);

    delete gpClient;
    gpClient = new CGXClient;
    RoutingHooks::SetClient(gpClient);

    Step(gGameAssembly.BuildServers);

    if (gGameHooks.CreateConsole)
        gGameHooks.CreateConsole();
    if (gGameHooks.ReadReligionTable)
        gGameHooks.ReadReligionTable("DB/religion.csv");
    Step(gGameAssembly.BuildProvinces);

    LoadingBar(15, "INIT_SCENARIO");
    KeepAlive();
    // Reading draws (the days of leaders' deaths the files leave open): from
    // the game's seed, not from what the previous game left in the
    // generator.
    GameSrand(static_cast<uint32_t>(m_nSeed));
    Load(m_szFileName);
    KeepAlive();

    Step(gGameAssembly.AfterLoad);

    if (IsHost()) {
        ScheduleLocalEvent(new CGXGenericEvent(kGameEnd, ALLID), GetGameEndDate());
    }

    Step(gGameAssembly.AssignTrade);

    if (gGameHooks.AddMapToDisplayList)
        gGameHooks.AddMapToDisplayList();
    if (gGameHooks.ArrowsStartup)
        gGameHooks.ArrowsStartup();

    Step(gGameAssembly.AddFixedCountries);

    if (gGameHooks.InitOwnerAreas)
        gGameHooks.InitOwnerAreas();

    for (int id = 0; id < kCountrySlots; ++id) {
        if (gCountryControl[id] == 1) {
            if (gGameHooks.TotalMapRefresh)
                gGameHooks.TotalMapRefresh(id);
            break;
        }
    }

    const bool network = gGameHooks.NetworkExists && gGameHooks.NetworkExists();
    if (network && RoutingHooks::IsSessionOpen()) {
        if (gGameHooks.EnableCheckForPlayers)
            gGameHooks.EnableCheckForPlayers();
    } else {
        ScheduleLocalEvent(new CGXGenericEvent(kGameStarted, ALLID));
        if (network && gGameHooks.DisableCheckForPlayers)
            gGameHooks.DisableCheckForPlayers();
    }

    GameSrand(static_cast<uint32_t>(m_nSeed));

    Step(gGameAssembly.AfterSeed);

    LoadingBar(95, "INIT_SCRIPT");
    DestroyLoadingBar();

    if (IsTutorial()) {
        ScheduleLocalEvent(new CGXGenericEvent(kStartGameTimer, ALLID));
    } else if (gGameHooks.OpenStartBox) {
        const char* key = "STANDARDGAME";
        if (_nGameType == 1)
            key = "VICTORYGAME";
        else if (_nGameType == 2)
            key = "DEATHMATCH";
        else if (_nGameType == 3)
            key = "SCENARIOMISS";
        gGameHooks.OpenStartBox(LocalPlayerCountry(), key);
    }

    _inGame = 1;
    if (gGameHooks.InitCombat)
        gGameHooks.InitCombat();
    KeepAlive();
    return 1;
}

int CGXGame::Load(const char* fileName)
{
    Step(gGameAssembly.BeforeRead);
    if (gGameHooks.ResetMessageHistory)
        gGameHooks.ResetMessageHistory();
    Step(gGameAssembly.NewObjectList);
    CGXParser parser(fileName, "r");
    KeepAlive();
    parser.ParseGameFile();
    KeepAlive();
    Step(gGameAssembly.AfterRead);
    CheckIfScenarioValid();
    return 1;
}

void CGXGame::CheckIfScenarioValid() { Step(gGameAssembly.CheckScenario); }

int CGXGame::Update(CGXEvent* event)
{
    switch (event->GetType()) {
    case _CGXEVT_TIMER_YEAR_:
    case _CGXEVT_TIMER_MONTH_:
    case kNewYearEvent:
        if (gGameAssembly.Update)
            gGameAssembly.Update(event);
        break;
    case kGameEnd:
        m_bEnded = 1;
        break;
    case kGameStarted:
        if (!m_bStarted)
            gLog.info("the game has started on this machine");
        m_bStarted = 1;
        if (gGameAssembly.Update)
            gGameAssembly.Update(event);
        break;
    default:
        break;
    }
    return 0;
}

// ------------------------------------------------------------ teardown

int CGXGame::Cleanup()
{
    // A build stopped by a fatal error leaves no loading bar behind.
    DestroyLoadingBar();
    if (gpTimer) {
        gpTimer->m_bRun = 0;
        gpTimer->m_nGameTicks = 0;
        gpTimer->m_nLastGameTicks = 0;
    }
    _inGame = 0;
    if (gGameHooks.CleanupCombat)
        gGameHooks.CleanupCombat();
    if (gGameHooks.ArrowsShutdown)
        gGameHooks.ArrowsShutdown();
    Step(gGameAssembly.TearDownCountries);
    if (gGameHooks.AITotalShutdown)
        gGameHooks.AITotalShutdown();
    if (gGameHooks.CleanupOwnerAreas)
        gGameHooks.CleanupOwnerAreas();
    Step(gGameAssembly.TearDownProvinces);

    gEventScheduler.Erase();

    Step(gGameAssembly.TearDownServers);
    delete gpClient;
    gpClient = nullptr;
    RoutingHooks::SetClient(nullptr);

    if (gGameHooks.RemoveMapFromDisplayList)
        gGameHooks.RemoveMapFromDisplayList();

    Step(gGameAssembly.TearDownLists);

    CLScript::Cleanup();
    CIdentity::TotalCleanup();
    return 1;
}

// ------------------------------------------------------------ saving

int CGXGame::WriteGameTo(const char* fileName) { return SaveGameFile(fileName) ? 1 : 0; }

int CGXGame::Save() { return WriteGameTo(m_szFileName); }

int CGXGame::SaveAs(const char* fileName)
{
    if (!SetFileName(fileName)) {
        gLog.error("Could not save the game: its name is too long");
        return 0;
    }
    return WriteGameTo(m_szFileName);
}

bool CGXGame::RequestSave(const char* fileName)
{
    if (!SetFileName(fileName)) {
        gLog.error("Could not save the game: its name is too long");
        m_nLastSaveResult = 0;
        return false;
    }
    m_bSaveRequested = 1;
    return true;
}

bool CGXGame::RequestLoad(const char* fileName)
{
    // The running game is torn down before the load: a name that is no
    // game file must leave it running, and its own file name unchanged.
    FILE* file = fileName ? OpenGameFile(fileName, "rb") : nullptr;
    if (!file) {
        gLog.error("Could not load the game %s: there is no such file; the running game goes on",
                   fileName ? fileName : "");
        return false;
    }
    std::fclose(file);
    if (!SetFileName(fileName))
        return false;
    m_bLoadRequested = 1;
    return true;
}

void CGXGame::PollSaveLoad()
{
    if (!m_bSaveRequested && !m_bLoadRequested)
        return;
    gEventScheduler.ProcessAll();
    if (m_bSaveRequested) {
        if (gpTimer)
            gpTimer->m_bRun = 0;
        m_nLastSaveResult = WriteGameTo(m_szFileName);
        if (m_nLastSaveResult) {
            const char* options = gGameAssembly.OptionFile ? gGameAssembly.OptionFile() : nullptr;
            if (gpSettings && options && options[0] && !gpSettings->SetOptions(options))
                gLog.error("Could not write the options file %s", options);
        } else {
            gLog.error("Saving the game to %s failed; the previous file is unchanged", m_szFileName);
        }
        if (gpTimer)
            gpTimer->RestartTimer();
    }
    if (m_bLoadRequested) {
        const int width = gGameHooks.BackBufferWidth ? gGameHooks.BackBufferWidth() : 800;
        const char* picture = width == 1280 ? "GFX/load_1280.bmp" : width == 1024 ? "GFX/load_1024.bmp"
                                                                                  : "GFX/load_800.bmp";
        if (gGameHooks.ShowLoadingPicture)
            gGameHooks.ShowLoadingPicture(picture);
        // News of the game that gives way would stand over the loaded one's
        // start box and point at a world that is gone.
        if (gGameHooks.CloseGameBoxes)
            gGameHooks.CloseGameBoxes();
        Cleanup();
        m_bSaveRequested = 0;
        m_bLoadRequested = 0;
        try {
            Init();
        } catch (...) {
            // A file that fails to load leaves nothing half-read behind.
            Cleanup();
            throw;
        }
    }
    m_bSaveRequested = 0;
    m_bLoadRequested = 0;
}
