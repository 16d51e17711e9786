// The program's start-up, frame tick, window procedure and shutdown.
//
// The order of start-up is binding: later steps read what earlier ones built
// (the text table feeds every loading-bar text, the settings record the
// sound volume and the clock, the interface the cursor, the map the global
// state). Shutdown has a fixed order of its own; the text table, the country
// table, the scheduler and the fonts live until the process ends.
#include "program/WinMain.h"
#include "program/GameAssembly.h"
#include "program/NetworkAssembly.h"
#include "program/NetSaveAfterDays.h"
#include "program/QuitAfterDays.h"

#include "military/ColonyNames.h"
#include "military/UnitServer.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "DirectXCompat/dplay/NetSettings.h"
#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "GameWrapper/MoviePlayer.h"
#include "GameWrapper/mainWrapper.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/RowBands.h"
#include "WindowsCompat/Time.h"
#include "WindowsCompat/Win32Functions.h"
#include "WindowsCompat/WinGdi.h"
#include "events/Console.h"
#include "foundation/CombatTables.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "foundation/History.h"
#include "foundation/Lexer.h"
#include "foundation/Math.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"
#include "graphics/DirectDraw.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/Bars.h"
#include "sprites/DisplayList.h"
#include "sprites/PlayerInfo.h"
#include "interface/GenericButton.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxes.h"
#include "interface/MessageInterface.h"
#include "interface/Window.h"
#include "sprites/Arrow.h"
#include "map/GameMap.h"
#include "multiplayer/session/Network.h"
#include "nations/SenderGate.h"
#include "sprites/StatusBar.h"
#include "sprites/Terrain.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "frontend/FrontEnd.h"
#include "session/Game.h"
#include "windows/GameMenu.h"
#include "windows/LagMessage.h"
#include "windows/Player.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/GraphicsServices.h"
#include "session/MessageLog.h"
#include "session/SafeFile.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "sound/Pattern.h"
#include "sound/Song.h"
#include "sound/Sound.h"
#include "session/Timer.h"
#include "world/LeaderServer.h"
#include "world/Mission.h"
#include "world/Religion.h"
#include "world/Stability.h"

using namespace Windows;

HX_FILE_LOGGER(lifeLog);

MSG msg;
HINSTANCE AppInstance = nullptr;
const char* const AppName = "Vastmark Tolvane 2";
const char* const GlobalClassName = "StubDirectDrawWndClass";
CImage* pLoadImage = nullptr;

int32_t isActive = 1;
int32_t isShutDown = 0;
int32_t gWait = 0;
int32_t bInMainLoop = 0;
int32_t last = 0;

namespace {

LifeCycle::Recorder gRecorder = nullptr;
uint32_t (*gMilliseconds)() = &GetTickCount;
bool gTickSleep = true;

// Start-up or a game's load is running: a destroy message that the loading
// display delivers meanwhile waits for the next tick.
bool gLoading = false;
bool gDestroyPending = false;
// The headless self-check.
bool gScreenshotTaken = false;

void Record(const std::string& step)
{
    if (gRecorder)
        gRecorder(step);
}

// The loading bar of the start-up.
CLoadingBar* gStartupBar = nullptr;
// The display list start-up made (the interface keeps a static one for
// code that runs without a start-up; that one is never deleted).
CDisplayList* gOwnDisplayList = nullptr;

void BarStep(int percent, const char* key)
{
    Record("bar " + std::to_string(percent) + " " + key);
    if (!gStartupBar)
        return;
    gStartupBar->percent = percent;
    gStartupBar->SetText(TextStrings.GetString(key));
    gStartupBar->Draw(0);
}

// Movie and music playback between loading steps.
void ServicePlayback()
{
    if (gpVideo)
        gpVideo->TickleQuickTime();
    if (gpSound)
        gpSound->MusicUpdate();
}

// One intro movie: played to its end (or until a click or key) when it
// opens; a movie that is not there is skipped without a word. Answers what
// opening it answered.
int OpenIntroMovie(const char* path)
{
    std::unique_ptr<Hollin::MoviePlayer> player(Hollin::MoviePlayer::CreateMoviePlayer());
    const int opened = player->openFile(path);
    if (opened > 0)
        player->play(31);
    return opened;
}

// The unit names belong to the unit server, the city names to the colony
// names.
void ParseUnitNames() { CGXUnitServer::ParseUnitNames(); }
void ParseCityNames() { CGXColonyNames::ParseCityNames(); }

// The hint overlays' list lives for the whole run.
void InitPlayerInfoList() { CPlayerInfoList::Init(); }
void KillPlayerInfoList() { CPlayerInfoList::Kill(); }

// The loading picture for the back buffer's width.
const char* LoadPictureName()
{
    switch (CVideo::GetBackBufferWidth()) {
        case 1280:
            return "GFX/load_1280.bmp";
        case 1024:
            return "GFX/load_1024.bmp";
        default:
            return "GFX/load_800.bmp";
    }
}

void ShowLoadPicture()
{
    delete pLoadImage;
    pLoadImage = new CImage(LoadPictureName(), IMAGE_SYSTEM, false);
    if (CVideo::pBackBuffer)
        pLoadImage->Draw(0, 0, CVideo::pBackBuffer);
    if (gpVideo) {
        gpVideo->Update();
        gpVideo->Update();
    }
}

void DeleteLoadPicture()
{
    delete pLoadImage;
    pLoadImage = nullptr;
}

// The process ends without the window's destroy message (a fatal error or
// an ended process during a game, the shell's own end): the world goes in
// the session's teardown order and the pictures kept between frames are let
// go while the picture cache still exists, and the tables whose lists do not
// own their rows are emptied. Objects of static lifetime (the goods, the
// log's toggle) would otherwise free their pictures after the cache is gone.
// After ShutDown there is nothing left to do.
void TearDownAtExit()
{
    delete gpGame;
    gpGame = nullptr;
    ReleaseMessagePictures();
    CGXHistoricalMissionDB::Shutdown();
}

// The 65 slots in their order of registration: the army and cavalry moves
// (63, 64) come between 26 and 27.
void RegisterSounds()
{
    for (int i = 0; i <= 64; ++i) {
        int slot = i;
        if (i == 27 || i == 28)
            slot = 63 + (i - 27);
        else if (i > 28)
            slot = i - 2;
        switch (slot) {
            case 5:
                BarStep(15, "INIT_SOUND");
                break;
            case 12:
                BarStep(20, "INIT_SOUND");
                break;
            case 25:
                BarStep(25, "INIT_SOUND");
                break;
            case 39:
                BarStep(30, "INIT_SOUND");
                break;
            case 50:
                BarStep(32, "INIT_SOUND");
                break;
            case 56:
                BarStep(34, "INIT_SOUND");
                break;
            default:
                break;
        }
        gpSound->AddSound(slot, EffectFile(slot).c_str(), CSound::VOICES_DEFAULT);
    }
}

void EmptyLog(const char* name)
{
    // Into the user folder, like every file the game writes.
    std::string why;
    if (!SafeWriteUserFile(name, "", 0, &why)) {
        lifeLog.error("Cannot empty \"%s\": %s", name, why.c_str());
        HX_assert_failed("pFile", __FILE__, __LINE__);
    }
}

bool HistoryDate(int* year, int* month, int* day)
{
    if (!gpGame || !gpTimer || !gpGame->m_bStarted)
        return false;
    const CDate& d = gpTimer->GetDate();
    *year = d.year;
    *month = d.month;
    *day = d.day;
    return true;
}

// The map drawable and its input, entered where the interface asks for them.
void ConnectMap()
{
    CGameMapView::Install();
    InterfaceHooks::SetMapDrawable(gpMap);
    InterfaceHooks::SetMapInput(&CGameMapView::HandleInputHook);
}

// The tick-loop event, processed at once.
void TickLoop() { ProcessLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, ALLID)); }

void DestroyMessage()
{
    // The loading display may deliver another destroy while the settings are
    // saved during the teardown; it must not start a second one.
    static bool tearingDown = false;
    if (isShutDown || tearingDown)
        return;
    tearingDown = true;
    ShutDown();
    tearingDown = false;
    PostQuitMessage(0);
    isShutDown = 1;
}

// The self-check's screenshot, once, after the first frame that drew a
// front-end page (the main menu, where the program opens); then the window
// is closed as its close button would.
void SelfCheck(bool drewPage)
{
    if (gScreenshotTaken || !drewPage || !std::getenv(kScreenshotAndQuitVariable))
        return;
    gScreenshotTaken = true;
    if (!gpVideo || !gpVideo->SaveScreen())
        lifeLog.error("the self-check could not save its screenshot");
    Hollin::requestMainWindowClose();
}

// The network's step of a frame: while a session is connected, the pings to
// the host (the player in slot 0) that more than 100 ms since the last ones
// call for (CNetwork::PingsDue). Answers whether the interval passed.
uint32_t gLastPing = 0;
uint32_t gLastLagCheck = 0;

bool PingStep()
{
    CDirectPlay* dp = CNetwork::pDP;
    if (!gpNetwork || !dp || !dp->m_bConnected)
        return false;
    // A joining machine learns its slot from the host's players list: until
    // that list names it, a ping would carry slot 0, the host's, and the host
    // would refuse it as a forgery.
    if (dp->GetPlayerNum(dp->m_LocalPlayerId) != dp->m_nLocalSlot)
        return false;
    const int pings = CNetwork::PingsDue(gLastPing, gMilliseconds());
    if (pings == 0)
        return false;
    if (dp->m_nPlayers > 0) {
        CGXIntEvent ping(_CGXEVT_PING_, BASIC_CLIENT);
        ping.GetData()->value = dp->m_nLocalSlot;
        CGXNetEvent copy;
        if (copy.ConvertFrom(&ping))
            for (int i = 0; i < pings; ++i)
                gpNetwork->SendEvent(&copy, dp->m_Players[0].dpid);
    }
    return true;
}

// The waiting screen's line of each player: name, country, whether it has
// booted, and whether its game checksum is ours.
void DrawWaitingPlayers()
{
    CDirectPlay* dp = CNetwork::pDP;
    CFont* font = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond14bold.bmp") : nullptr;
    if (!dp || !font || !CVideo::pBackBuffer)
        return;
    const int w = CVideo::GetBackBufferWidth();
    const int h = CVideo::GetBackBufferHeight();
    const int32_t ours = dp->GameChecksum();
    for (int i = 0; i < dp->m_nPlayers && i < kSessionSlots; ++i) {
        const DPPLAYER& p = dp->m_Players[i];
        const int32_t country = p.country;
        const char* countryName = country >= 0 && country < kCountrySlots ? CCountryDB::IDToName(country) : "";
        const char* mark = !p.ready ? "" : p.bootValue == ours ? "*" : "\xA7" "007!!!!!";
        char line[512];
        std::snprintf(line, sizeof line, "%s(%s)   -    %s %s", p.name.lpszShortNameA ? p.name.lpszShortNameA : "",
                      countryName, TextStrings.GetString(p.ready ? "MP_OK" : "MP_WAITING"), mark);
        font->PrintCenter(line, w / 2, h / 2 + 16 * i - 76, CVideo::pBackBuffer, 0xFFFF);
    }
}

int FrontEndFrame()
{
    if (pLoadImage)
        return 1;
    CInput::Update();
    gEventScheduler.ProcessInput();
    TickLoop();
    if (gpTimer)
        gpTimer->Poll();
    gEventScheduler.ProcessAll();
    gFrontEnd.Draw(0);
    if (gpDisplayList)
        gpDisplayList->Draw();
    if (gpVideo)
        gpVideo->Update();
    SelfCheck(gFrontEnd.m_pCurrentPage != nullptr);
    QuitAfterDays::FrontEndStep();
    NetSaveAfterDays::FrontEndStep();
    // The join and host pages keep the players' lag counters up to date
    // for the country shields; the answer is not used here.
    if (gFrontEnd.m_pCurrentPage && (gFrontEnd.m_pCurrentPage->GetThis() == 6 ||
                                     gFrontEnd.m_pCurrentPage->GetThis() == 7)) {
        // The first ping has no earlier one to measure from.
        const uint32_t previous = gLastPing;
        if (PingStep() && gpNetwork && previous != 0)
            gpNetwork->CheckLag(static_cast<int>(previous), static_cast<int>(gLastPing));
    }
    gEventScheduler.EmptyExternalList();
    gWait = 0;
    return 1;
}

void BuildSession()
{
    if (!gpVideo || !gpVideo->SetMode(gScreenWidth, gScreenHeight, 16, gWindowedMode ? VIDEO_WINDOWED : VIDEO_FULLSCREEN))
        EndProcess(1, "the display mode for the game could not be set");
    gpVideo->RestoreAll();
    if (gpInterface)
        gpInterface->RefreshSide();
    if (gpMap)
        gpMap->Resize();
    AddFontCoins();
    ShowLoadPicture();
    const int w = CVideo::GetBackBufferWidth();
    const int h = CVideo::GetBackBufferHeight();
    CRect shade(100, 100, w - 100, h - 100);
    pLoadImage->ColorRect(&shade, 0.5f, 0.5f, 0.5f);
    if (gpFontDB)
        if (CFont* font = gpFontDB->GetFont("GFX/fonts/garamond24bold.bmp"))
            font->PrintDropCenter(TextStrings.GetString("WAITING_FOR_PLAYERS"), w / 2, h / 2 - 100, pLoadImage,
                                  0xFFFF, nullptr);
    char file[CGXGame::kFileNameSize + 8];
    std::snprintf(file, sizeof file, "%s.gxg", gFrontEnd.m_szScenarioName);
    Record(std::string("game ") + file);
    lifeLog.info("the game %s starts with seed %u", file, static_cast<unsigned>(gFrontEnd.m_nSeed));
    delete gpGame;
    gpGame = nullptr;
    gLoading = true;
    try {
        new CGXGame(file, static_cast<int32_t>(gFrontEnd.m_nSeed));
    } catch (...) {
        gLoading = false;
        throw;
    }
    gLoading = false;
    gpGame->m_bGameOver = 0;
    if (!CGXGame::IsMultiPlayer())
        DeleteLoadPicture();
}

void EndOfGame()
{
    // A menu still open belongs to the game that ends.
    COptMain::CloseAll();
    if (!gpVideo || !gpVideo->SetMode(800, 600, 16, gWindowedMode ? VIDEO_WINDOWED : VIDEO_FULLSCREEN))
        EndProcess(1, "the display mode 800 x 600 could not be set");
    gpVideo->RestoreAll();
    if (gpInterface)
        gpInterface->RefreshSide();
    // The hints of the game end with it, while the player whose dots and
    // buttons they point at is still there.
    if (gpPlayerInfo)
        gpPlayerInfo->Clear();
    if (gpGame && gpGame->m_bSessionLost) {
        // The host is gone: no ranking, no end page, and no session left;
        // the game's boxes go with the game.
        if (CNetwork::pDP)
            CNetwork::pDP->ShutdownConnection();
        lifeLog.info("the network game ended: its host is gone");
        gFrontEnd.Activate(0);
        CloseGameWindows();
    } else if (!CGXGame::IsTutorial()) {
        // The local player opens the winner or loser page; a machine without
        // one (a host that plays no country) goes back to the main page.
        if (gpPlayer)
            gpPlayer->AreYouTheWinner();
        else
            gFrontEnd.Activate(0);
    } else {
        gFrontEnd.Activate(1);
        CloseGameWindows();
    }
    delete gpGame;
    gpGame = nullptr;
}

int GameFrame()
{
    if (gWait == 0)
        BuildSession();
    if (bInMainLoop) {
        gWait = 1;
        return 1;
    }
    bInMainLoop = 1;
    QuitAfterDays::GameStep();
    if (gpTimer)
        gpTimer->Poll();
    if (gpNetwork)
        gpNetwork->CheckForPlayers(nullptr);
    CInput::Update();
    gEventScheduler.ProcessInput();
    // Due events beyond two ticks of the clock's animation count wait for
    // later frames. The count moves only when the clock's timer fires, which
    // the shell does between frames (and a handler that pumps the messages,
    // as a loading bar does): how much a frame processes never depends on
    // how fast the machine runs the handlers.
    const uint32_t sliceStart = gpTimer ? gpTimer->m_nAnimTicks : 0;
    while (gEventScheduler.ProcessNext()) {
        if (gpTimer && gpTimer->m_nAnimTicks - sliceStart > 2)
            break;
    }
    if (gpNetwork)
        gpNetwork->CheckForPlayers(nullptr);
    // The fog follows every change the frame's events asked it to follow.
    if (gpPlayer && gpPlayer->fogRequest)
        gpPlayer->GenerateFogOfWar();
    if (gpGame && gpGame->m_bStarted && !gpGame->m_bEndChosen) {
        if (gpDisplayList)
            gpDisplayList->Draw();
        DrawConsole();
    }
    if (gpGame && gpGame->m_bGameOver)
        EndOfGame();
    if (gpGame && gpGame->m_bStarted)
        DeleteLoadPicture();
    if (pLoadImage) {
        if (gpGame && CGXGame::IsMultiPlayer() && !gFrontEnd.m_bActive) {
            if (CVideo::pBackBuffer)
                pLoadImage->Draw(0, 0, CVideo::pBackBuffer);
            DrawWaitingPlayers();
        } else {
            DeleteLoadPicture();
        }
    }
    if (gpVideo)
        gpVideo->Update();
    if (CNetwork::pDP && CNetwork::pDP->m_bConnected && !gFrontEnd.m_pCurrentPage) {
        PingStep();
        const uint32_t now = gMilliseconds();
        // The game's first frame, or a clock that went back: nothing to add.
        if (gLastLagCheck == 0 || now < gLastLagCheck)
            gLastLagCheck = now;
        // The host waits for players that stopped answering: the lag
        // window opens while one lags and lets go once nobody does.
        if (CGXGame::IsHost() && gpNetwork)
            LagWindowStep(gpNetwork->CheckLag(static_cast<int>(gLastLagCheck), static_cast<int>(now)) != 0);
        gLastLagCheck = now;
    }
    gEventScheduler.EmptyExternalList();
    TickLoop();
    NetSaveAfterDays::GameStep();
    if (gpGame) {
        gLoading = true;
        try {
            gpGame->PollSaveLoad();
        } catch (...) {
            gLoading = false;
            throw;
        }
        gLoading = false;
    }
    // The in-game menus that closed during the frame.
    COptMain::EndOfFrame();
    gWait = 1;
    bInMainLoop = 0;
    return 1;
}

}  // namespace

// ------------------------------------------------------------ start-up

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    gLoading = true;
    // Registered once, after every object of static lifetime exists, so that
    // it runs before any of them is destroyed.
    static const bool tearDownAtExit = std::atexit(TearDownAtExit) == 0;
    (void)tearDownAtExit;
    // The game's assembly: what a session builds, how it is saved, and the
    // hooks through which the session reaches the player and the screen.
    InstallGameAssembly();
    // A host judges what its clients send from the front end on.
    CGXSenderGate::Install();
    // 1. Names and defaults.
    std::snprintf(Hollin::gGameName, sizeof Hollin::gGameName, "%s", "GXII");
    szModDir[0] = '\0';
    std::snprintf(HarrowName, sizeof HarrowName, "%s", kDefaultLobbyHost);
    HarrowPort = kDefaultLobbyPort;
    // The player tests start every game with one seed: the single-player and
    // host pages take it from the moment they open, and a game that differs
    // from run to run (pirates placed off the capital, say) would make a
    // screenshot differ too.
    if (std::getenv("VT2_FIXED_SEED"))
        NetSaveAfterDays::FixTheFrontEndsMoment();
    // Tests run their own lobby server on a free port.
    if (const char* port = std::getenv("VT2_LOBBY_PORT")) {
        char* end = nullptr;
        const long value = std::strtol(port, &end, 10);
        if (end != port && *end == '\0' && value > 0 && value < 65536)
            HarrowPort = static_cast<int32_t>(value);
    }
    std::snprintf(MusicPath, sizeof MusicPath, "%s", "music");

    // 2. and 3. "settings.cfg", and the dialog when it asks for it, when it is
    // missing or when Alt is held.
    ReadStartupSettingsFile("settings.cfg");
    if (gShowSettingsDialog || (GetCurrentKeyModifiers() & kOptionKeyModifier)) {
        Record("settings dialog");
        if (!Hollin::showGX2SettingsDialog("settings.cfg"))
            EndProcess(0, "settings dialog cancelled");
    }
    // 4.
    ReadMusicIni("music.ini");
    // 5. and 6.
    if (!CCountryDB::Init())
        EndProcess(1, "the country table DB/country.csv is missing, empty or cut short");
    Record("CCountryDB");
    CGXGame::CalculateVersion();
    Record("version");
    // 7. The logs, emptied at every start.
    CreateNetLogMutex();
    Record("_NetLogMutex");
    for (const char* log : {"log.txt", "debug.txt", "netlog.txt", "history.txt"})
        EmptyLog(log);
    Record("logs");

    // 8. Settings and tables.
    gpSettings = new CSettings;
    Record("gpSettings");
    gpSettings->Init();
    CTerrain::Init();
    Record("CTerrain");
    CMath::Init();
    Record("CMath");
    CImageBase::InitAlpha();
    Record("alpha");
    if (!TextStrings.Init(GXLANGUAGE_0))
        _AssertRelease("TextDB Error");
    Record("TextStrings");
    CLexer::InitTokens();
    Record("tokens");
    CGXLeaderServer::ParseRandomLeaderNames();
    Record("leader names");
    CGXHistoricalMissionDB::Init();
    Record("missions");
    ParseUnitNames();
    Record("unit names");
    ParseCityNames();
    Record("city names");
    InitDataBase();
    Record("combat tables");

    // 9.
    std::memset(&msg, 0, sizeof msg);
    CoInitialize(nullptr);
    AppInstance = GetModuleHandleA(nullptr);
    (void)instance;

    // 10. The main window.
    WNDCLASSEXA wc{};
    wc.cbSize = kWndClassExSize;
    wc.style = 8;  // double clicks
    wc.lpfnWndProc = &MessageHandlingProcedure;
    wc.hInstance = AppInstance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(32512));  // the arrow
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(4));
    wc.lpszClassName = GlobalClassName;
    if (!RegisterClassExA(&wc))
        EndProcess(1, "the main window's class could not be registered");
    MainWindowsHwnd = CreateWindowExA(0x40008, GlobalClassName, AppName, 0x90080000, 0, 0, GetSystemMetrics(0),
                                      GetSystemMetrics(1), nullptr, nullptr, AppInstance, nullptr);
    if (!MainWindowsHwnd) {
        UnregisterClassA(GlobalClassName, AppInstance);
        MessageBoxA(GetDesktopWindow(), "Error Creating Window!", "Vastmark Tolvane", MB_ICONERROR);
        EndProcess(1, "Error Creating Window!");
    }
    Record("window");

    // 11.
    ShowCursor(0);
    ShowWindow(MainWindowsHwnd, 10);
    UpdateWindow(MainWindowsHwnd);
    GetWindowGraphicEnvironment();
    const HANDLE icon = LoadImageA(AppInstance, MakeIntResource(kIconResource), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
    PostMessageA(MainWindowsHwnd, WM_SETICON, ICON_BIG,
                 static_cast<LPARAM>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(icon))));

    // 12. Display, input, system.
    gpVideo = new CVideo(VIDEO_DIRECTDRAW);
    Record("gpVideo");
    gpInput = new CInput;
    Record("gpInput");
    gpSystem = new CWindowsSystem;
    Record("gpSystem");
    if (!gpVideo->SetMode(800, 600, 16, gWindowedMode ? VIDEO_WINDOWED : VIDEO_FULLSCREEN))
        _AssertRelease("Fatal error: Could not initialize Video!\n");
    // From here the display exists: a game's build reaches its palette, its
    // loading picture and the movement arrows, and the message log lays out
    // for the back buffer, through these.
    InstallGraphicsGameHooks();
    InstallArrowGameHooks();

    // 13. The intro movies.
    Hollin::ProcessEventsForMs(300);
    for (const char* movie : {"avi/logo1.avi", "avi/logo2.avi", "avi/gx2intro.mov"}) {
        ShowCursor(0);
        if (OpenIntroMovie(movie) > 0)
            Record(std::string("movie ") + movie);
    }
    ShowCursor(0);

    // 14. Fonts.
    if (CVideo::pBackBuffer)
        CVideo::pBackBuffer->Fill16Bit(0);
    LoadGameFonts();
    Record("gpFontDB");

    // 15. The loading picture stays in the back buffer under the bar.
    ShowLoadPicture();
    DeleteLoadPicture();
    Record("loading picture");

    // 16.
    delete gpClient;
    gpClient = new CGXClient;
    Record("gpClient");
    gStartupBar = new CLoadingBar(300);
    gStartupBar->InitUndo();

    // 17.1 Sounds.
    BarStep(10, "INIT_SOUND");
    gpSound = new CSimpleSound;
    Record("gpSound");
    RegisterSounds();
    // 17.2
    BarStep(36, "INIT_SOUND");
    gpSound->Volume(gpSettings->GetWord(CSettings::kWordSoundVolume));
    CreateSongHandler();
    Record("song handler");
    delete gpNetwork;
    gpNetwork = new CNetwork(NETWORK_DIRECTPLAY);
    // The network's hooks come with the network object, as the display's
    // come with the display.
    InstallNetworkHooks();
    Record("gpNetwork");

    // 17.3 Palettes and button sprites.
    BarStep(40, "INIT_INTERFACE");
    ServicePlayback();
    CGXArrow::_pPalette = CPalette::FindPalette("arrows.act");
    CGXStatusBar::_pPalette = CPalette::FindPalette("statusbar.act");
    CInterface::_pPalette = CPalette::FindPalette("blob.bmp");
    CPalette::FindPalette("cred_backgroundpic_palette.bmp");
    CGXGenericButton::InitSprites();
    Record("button sprites");
    ServicePlayback();

    // 17.4 Tables, map object, window frames, display list, interface, clock.
    BarStep(42, "INIT_INTERFACE");
    CGXStability::ReadDB();
    CGXStatusBar::InitColors();
    ClearCountryControl();
    CGXReligion::InitReligionDB("DB/religion.csv");
    CWindow::InitClass();
    Record("tables");
    ServicePlayback();
    new CGameMapView;
    Record("gpMap");
    ConnectMap();
    gpWindowsTiles16 = new CWindowsTiles(16);
    gpWindowsTiles8 = new CWindowsTiles(8);
    Record("gpWindowsTiles");
    gpDisplayList = gOwnDisplayList = new CDisplayList;
    Record("gpDisplayList");
    new CInterface;
    Record("gpInterface");
    gSelectCursor = gpInterface->cursorIds[CURSOR_SELECT];
    gpVideo->SetCursor(gSelectCursor);
    ServicePlayback();
    InitPlayerInfoList();
    if (!InitTimer(15))
        _AssertRelease("Fatal error: Could not initialize timer! ");
    Record("gpTimer");

    // 17.5 The map.
    BarStep(45, "INIT_GAMEMAP_SPRITES");
    ServicePlayback();
    gpMap->Init();
    Record("map loaded");
    ServicePlayback();

    // 17.6
    BarStep(95, "INIT_GLOBALS");
    gGlobal.Init();
    Record("gGlobal");

    // 17.7 The front end.
    BarStep(98, "INIT_GLOBALS");
    ServicePlayback();
    InstallFrontEnd();
    gFrontEnd.Activate(0);
    Record("front end");
    ServicePlayback();
    SelectWindow(MainWindowsHwnd);
    delete gStartupBar;
    gStartupBar = nullptr;
    gLoading = false;
    return static_cast<int>(msg.wParam);
}

// ------------------------------------------------------------ the tick

int gameMainTick()
{
    if (gTickSleep)
        Sleep(10);
    // A destroy that arrived during start-up or a load is carried out now.
    if (gDestroyPending && !gLoading) {
        gDestroyPending = false;
        DestroyMessage();
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, 0)) {
        if (!GetMessageA(&msg, nullptr, 0, 0))
            return 0;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (gpNetwork && CNetwork::pDP)
        CNetwork::pDP->Receive();
    if (gpSongHandler)
        gpSongHandler->Update();
    if (!isActive) {
        if (gFrontEnd.m_pCurrentPage && gFrontEnd.m_pCurrentPage->IsOrbinet())
            gFrontEnd.m_pCurrentPage->Update(nullptr);
        return 1;
    }
    if (isShutDown)
        return 1;
    if (gFrontEnd.m_bActive)
        return FrontEndFrame();
    return GameFrame();
}

LRESULT default_window_proc(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT MessageHandlingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = static_cast<int>(static_cast<uint32_t>(lParam) & 0xFFFF);
    const int y = static_cast<int>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
    switch (message) {
        case WM_DESTROY:
        case WM_QUIT:
            if (gLoading) {
                // Shutting down under a running load would free what it is
                // building; the next tick after it does so.
                gDestroyPending = true;
                return 0;
            }
            DestroyMessage();
            return 0;
        case WM_ACTIVATEAPP:
            // The flag follows every change, also one during start-up; only
            // the clock's part waits for the clock.
            isActive = wParam ? 1 : 0;
            CVideo::isActive = isActive != 0;
            if (!gpTimer)
                return 0;
            if (!wParam) {
                gpTimer->SetRunning(0);
            } else {
                gpTimer->RestartTimer();
                if (gpVideo)
                    gpVideo->RestoreFront();
            }
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (gpTimer)
                CInput::SetSpecialKeys(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (gpTimer)
                CInput::SetUpKeys(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_CHAR:
            if (gpTimer)
                CInput::GenerateKeyboardEvent(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            CInput::LeftButtonDown(x, y, static_cast<int>(wParam));
            return 0;
        case WM_LBUTTONUP:
            CInput::LeftButtonUp(x, y, static_cast<int>(wParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            CInput::LeftDoubleClick(x, y, static_cast<int>(wParam));
            return 0;
        case WM_RBUTTONDOWN:
            CInput::RightButtonDown();
            return 0;
        case WM_RBUTTONUP:
            CInput::RightButtonUp(x, y, static_cast<int>(wParam));
            return 0;
        case WM_MBUTTONDOWN:
            CInput::MiddleButtonDown(x, y);
            return 0;
        case WM_MBUTTONUP:
            CInput::MiddleButtonUp();
            return 0;
        case WM_MOUSEWHEEL:
            CInput::Wheel(static_cast<int16_t>((static_cast<uint32_t>(wParam) >> 16) & 0xFFFF), x, y);
            return 0;
        case WM_MOVING:
            if (gpTimer) {
                RECT r{};
                GetWindowRect(MainWindowsHwnd, &r);
                CRect rect(r.left, r.top, r.right, r.bottom);
                CVideo::SetWindowRect(&rect);
            }
            return 0;
        case 953:  // MM_MCINOTIFY
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// ------------------------------------------------------------ shutdown

void ShutDown()
{
    // 1. No game time passes during teardown.
    KillTimer();
    Record("KillTimer");
    // An open in-game menu goes before what it draws on.
    COptMain::CloseAll();
    // 2. The options as they are now, before anything is deleted.
    if (gpSettings) {
        gpSettings->SaveSettings();
        Record("SaveSettings");
        delete gpSettings;
        gpSettings = nullptr;
    }
    // 3.
    if (gpGame) {
        delete gpGame;
        gpGame = nullptr;
        Record("gpGame");
    }
    // 4. to 6.
    RemoveSongHandler();
    Record("song handler");
    KillPlayerInfoList();
    Record("hints");
    delete gpLogHistory;
    gpLogHistory = nullptr;
    Record("gpLogHistory");
    // 7. to 9.
    gFrontEnd.Deactivate();
    Record("front end");
    CGXGenericButton::DeInitSprites();
    Record("button sprites");
    CGXLeaderServer::DeleteRandomLeaderNames();
    Record("leader names");
    // 10. and 11.
    delete gpSound;
    gpSound = nullptr;
    Record("gpSound");
    DestroyConsole();
    Record("gpConsole");
    // 12.
    if (gpMap) {
        gpMap->ShutDown();
        delete gpMap;
        gpMap = nullptr;
        CGameMapView::Uninstall();
        InterfaceHooks::SetMapDrawable(nullptr);
        InterfaceHooks::SetMapInput(nullptr);
        Record("gpMap");
    }
    // 13. and 14.
    delete gpInterface;
    gpInterface = nullptr;
    Record("gpInterface");
    delete gpWindowsTiles16;
    gpWindowsTiles16 = nullptr;
    delete gpWindowsTiles8;
    gpWindowsTiles8 = nullptr;
    Record("gpWindowsTiles");
    // 15. to 17.
    CGXHistoricalMissionDB::Shutdown();
    Record("missions");
    CFrontEndPageBase::Destroy();
    Record("front-end pages");
    CWindow::ShutdownClass();
    Record("window class");
    // 18. and 19.
    if (gpDisplayList && gpDisplayList == gOwnDisplayList) {
        delete gpDisplayList;
        gpDisplayList = nullptr;
        gOwnDisplayList = nullptr;
        Record("gpDisplayList");
    }
    gGlobal.DeInit();
    Record("gGlobal");
    // 20. to 22.
    delete gpFontDB;
    gpFontDB = nullptr;
    Record("gpFontDB");
    KillFontSprites();
    Record("font coins");
    CSprite::FreeImageDB();
    Record("sprite cache");
    // 23.
    if (gpVideo) {
        gpVideo->ShutDown();
        delete gpVideo;
        gpVideo = nullptr;
        Record("gpVideo");
    }
    // 24. The pointer is cleared too: nothing may reach a deleted input.
    if (gpInput) {
        gpInput->ShutDown();
        delete gpInput;
        gpInput = nullptr;
        Record("gpInput");
    }
    // 25.
    if (gpNetwork) {
        gpNetwork->ShutDown();
        delete gpNetwork;
        gpNetwork = nullptr;
        Record("gpNetwork");
    }
    // 26. to 29.
    KillDataBase();
    Record("combat tables");
    DeleteNetLogMutex();
    Record("_NetLogMutex");
    delete gpSystem;
    gpSystem = nullptr;
    Record("gpSystem");
    CoUninitialize();
    Record("CoUninitialize");
    // Nothing draws any more: the copy workers end with the program, so a
    // program started again in the same process starts its own.
    Hollin::StopRowBandWorkers();
}

void gameMainShutdown() {}

void DrawLoadingMessage(int)
{
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, 0)) {
        if (GetMessageA(&message, nullptr, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

void ShowLoadingMessage(char*)
{
    if (gpVideo)
        gpVideo->TickleQuickTime();
}

void EndProcess(int status, const char* cause)
{
    if (status != 0)
        lifeLog.error("%s", cause);
    else
        lifeLog.info("%s", cause);
    throw Hollin::ProcessEnd{status};
}

void InstallGameEntryPoints()
{
    Hollin::GameEntryPoints game;
    game.winMain = &WinMain;
    game.windowProcedure = &MessageHandlingProcedure;
    game.mainTick = &gameMainTick;
    game.mainShutdown = &gameMainShutdown;
    Hollin::setGameEntryPoints(game);
    // The program's one icon resource.
    Hollin::registerIconResource(kIconResource, kIconPicture);
    SetDrawLoadingHook(&DrawLoadingMessage);
    SetHistoryDateSource(&HistoryDate);
    InstallGraphicsHooks();
}

namespace LifeCycle {

void SetRecorder(Recorder recorder) { gRecorder = recorder; }
void SetMillisecondClock(uint32_t (*clock)()) { gMilliseconds = clock ? clock : &GetTickCount; }
void SetTickSleep(bool on) { gTickSleep = on; }
bool ScreenshotTaken() { return gScreenshotTaken; }

void ResetFrameState()
{
    isActive = 1;
    isShutDown = 0;
    gWait = 0;
    bInMainLoop = 0;
    last = 0;
    gLoading = false;
    gDestroyPending = false;
    gScreenshotTaken = false;
}

}  // namespace LifeCycle
