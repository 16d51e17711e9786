// Start-up, the frame tick, the window procedure and shutdown, in this
// process on SDL's offscreen driver, with the data folder of the build and a
// private user folder. Start-up and shutdown report each step they take to a
// recorder; the tests compare the order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/WinUser.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "foundation/NewText.h"
#include "RenderStuff/NativeBitmapRender.h"
#include "graphics/Font.h"
#include "graphics/DirectDraw.h"
#include "graphics/Video.h"
#include "sprites/DisplayList.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "map/GameMap.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "frontend/FrontEnd.h"
#include "session/Game.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "sound/Song.h"
#include "sound/Sound.h"
#include "session/Timer.h"
#include "program/WinMain.h"
#include "../../harness/InProcessProgram.h"
#include "../../program/TutorialStart.h"

namespace fs = std::filesystem;
using namespace Windows;

// The GL driver's own allocations at the end of the process (the shell keeps
// the driver loaded so that they carry its name).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\n";
}

namespace {

std::vector<std::string> gSteps;
void RecordStep(const std::string& step) { gSteps.push_back(step); }

std::vector<std::string> gLogLines;
void LogSink(const char* line) { gLogLines.push_back(line); }

uint32_t gAltState = 0;
uint32_t AltKey() { return gAltState; }

using inprocess::DrainMessages;

size_t IndexOf(const std::vector<std::string>& steps, const std::string& step)
{
    return static_cast<size_t>(std::find(steps.begin(), steps.end(), step) - steps.begin());
}

class LifeCycleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
    // SDL stays up to the end: quitting it unloads the GL driver, whose own
    // allocations would then be reported without a module to name them by.

    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("vt2_life_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "user");
        SetGameFoldersForTest(VT2_DATA_DIR, (root / "user").string().c_str());
        gSteps.clear();
        gLogLines.clear();
        LifeCycle::SetRecorder(RecordStep);
        LifeCycle::SetTickSleep(false);
        LifeCycle::ResetFrameState();
        InstallGameEntryPoints();
        Hollin::setLogSink(&LogSink);
        gAltState = 0;
        Hollin::setKeyModifierSource(&AltKey);
        gShowSettingsDialog = 1;
        DrainMessages();
    }

    void TearDown() override
    {
        inprocess::EndProgram();
        Hollin::setKeyModifierSource(nullptr);
        Hollin::setLogSink(nullptr);
        LifeCycle::SetRecorder(nullptr);
        LifeCycle::SetMillisecondClock(nullptr);
        LifeCycle::ResetFrameState();
        gFrontEnd = CNewFrontEnd();
        SetGameFoldersForTest(nullptr, nullptr);
        fs::remove_all(root);
    }

    // "settings.cfg" in the user folder: 800 x 600, music off, in a window.
    void WriteSettings(const std::string& line8 = "NO_SETTINGS_DIALOG", const std::string& mod = "", int width = 800)
    {
        std::ofstream(root / "user" / "settings.cfg", std::ios::binary)
            << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X " << width << "\"\r\n\"SCREEN_SIZE_Y 600\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\n"
            << line8 << "\r\nconfig\\text.csv\r\n\"" << mod << "\"\r\nNO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";
    }

    // WinMain's outcome: -1 for a complete start-up, else the status it
    // ended the process with.
    static int Start()
    {
        try {
            WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
        } catch (const Hollin::ProcessEnd& end) {
            return end.status;
        }
        return -1;
    }

    // A data folder of links to the build's, without the named files
    // (game paths), to take files away or add a mod folder.
    fs::path LinkedDataFolder(const std::vector<std::string>& without = {})
    {
        const fs::path data = root / "data";
        fs::create_directories(data / "Config");
        for (const auto& entry : fs::directory_iterator(VT2_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "Config" || std::count(without.begin(), without.end(), name))
                continue;
            fs::create_symlink(entry.path(), data / name);
        }
        for (const auto& entry : fs::directory_iterator(fs::path(VT2_DATA_DIR) / "Config"))
            if (!std::count(without.begin(), without.end(), "Config/" + entry.path().filename().string()))
                fs::create_symlink(entry.path(), data / "Config" / entry.path().filename());
        SetGameFoldersForTest(data.string().c_str(), (root / "user").string().c_str());
        return data;
    }

    bool Logged(const std::string& text) const
    {
        return std::any_of(gLogLines.begin(), gLogLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    fs::path root;
};

// ------------------------------------------------------------ start-up

TEST_F(LifeCycleTest, StartUpBuildsEverythingInOrderAndAGameFrameBuildsTheSampleWorld)
{
    WriteSettings();
    ASSERT_EQ(Start(), -1);

    // The singletons and tables in their order, with the bar steps between.
    const std::vector<std::string> expected = {
        "CCountryDB", "version", "_NetLogMutex", "logs", "gpSettings", "CTerrain", "CMath", "alpha",
        "TextStrings", "tokens", "leader names", "missions", "unit names", "city names", "combat tables", "window",
        "gpVideo", "gpInput", "gpSystem", "movie avi/logo1.avi", "movie avi/logo2.avi", "movie avi/gx2intro.mov", "gpFontDB", "loading picture", "gpClient",
        "bar 10 INIT_SOUND", "gpSound", "bar 15 INIT_SOUND", "bar 20 INIT_SOUND", "bar 25 INIT_SOUND",
        "bar 30 INIT_SOUND", "bar 32 INIT_SOUND", "bar 34 INIT_SOUND", "bar 36 INIT_SOUND",
        "song handler", "gpNetwork", "bar 40 INIT_INTERFACE", "button sprites", "bar 42 INIT_INTERFACE", "tables", "gpMap",
        "gpWindowsTiles", "gpDisplayList", "gpInterface", "gpTimer", "bar 45 INIT_GAMEMAP_SPRITES",
        "map loaded", "bar 95 INIT_GLOBALS", "gGlobal", "bar 98 INIT_GLOBALS", "front end"};
    EXPECT_EQ(gSteps, expected);

    // The 65 sound slots, 63 and 64 between 26 and 27, all loaded from the
    // data folder; the default volume after the effect volume was set.
    ASSERT_NE(gpSound, nullptr);
    std::vector<int> order;
    for (int slot = 0; slot <= 26; ++slot)
        order.push_back(slot);
    order.push_back(63);
    order.push_back(64);
    for (int slot = 27; slot <= 62; ++slot)
        order.push_back(slot);
    EXPECT_EQ(gpSound->order, order);
    for (int slot = 0; slot < kStartupEffects; ++slot)
        EXPECT_TRUE(gpSound->IsLoaded(slot)) << slot;
    EXPECT_FALSE(gpSound->IsLoaded(65));
    EXPECT_EQ(EffectFile(26), "sfx/Wave/sea_cannon2.wav");
    EXPECT_EQ(EffectFile(63), "sfx/Wave/if_move_army.wav");
    EXPECT_EQ(EffectFile(64), "sfx/Wave/if_move_cav.wav");
    EXPECT_EQ(EffectFile(62), "sfx/Wave/if_GIM_failure.wav");
    EXPECT_EQ(gpSound->GetDefaultVolume(), 128);
    ASSERT_NE(gpSongHandler, nullptr);

    // The names, the display and the front end as start-up leaves them.
    EXPECT_STREQ(HarrowName, "localhost");
    EXPECT_EQ(HarrowPort, 33943);
    EXPECT_EQ(CVideo::GetBackBufferWidth(), 800);
    EXPECT_EQ(CVideo::GetBackBufferHeight(), 600);
    EXPECT_EQ(pLoadImage, nullptr);
    EXPECT_NE(gpTimer, nullptr);
    // The program opens on the main menu.
    EXPECT_EQ(gFrontEnd.m_bActive, 1);
    EXPECT_EQ(frontendpath::ShownPage(), 0);
    EXPECT_EQ(gFrontEnd.m_nStackDepth, 0);
    EXPECT_EQ(gFrontEnd.m_nSeed, 4711u);
    for (const char* log : {"log.txt", "debug.txt", "netlog.txt", "history.txt"})
        EXPECT_TRUE(fs::exists(root / "user" / log)) << log;

    // The first game frame after the front end's hand-over builds the
    // chosen scenario, drops the loading picture in single play and
    // processes the game's start.
    ASSERT_TRUE(frontendpath::ChooseTutorialChapter1());
    EXPECT_STREQ(gFrontEnd.m_szScenarioName, "Tutorial/Chapter1");
    gSteps.clear();
    ASSERT_EQ(gameMainTick(), 1);
    EXPECT_EQ(gSteps, std::vector<std::string>{"game Tutorial/Chapter1.gxg"});
    ASSERT_NE(gpGame, nullptr);
    EXPECT_EQ(gpGame->m_nSeed, 4711);
    EXPECT_EQ(gpGame->m_bStarted, 1);
    EXPECT_EQ(pLoadImage, nullptr);
    EXPECT_EQ(gWait, 1);
    EXPECT_EQ(bInMainLoop, 0);

    // Closing the window from a running game: the clock stops first, the
    // settings record is saved before anything is deleted, then the 29
    // steps in order; the quit message ends the frame loop.
    gSteps.clear();
    fs::remove(root / "user" / "config.gx");
    PostMessageA(MainWindowsHwnd, WM_DESTROY, 0, 0);
    EXPECT_EQ(gameMainTick(), 0);
    const std::vector<std::string> teardown = {
        "KillTimer", "SaveSettings", "gpGame", "song handler", "hints", "gpLogHistory", "front end",
        "button sprites", "leader names", "gpSound", "gpConsole", "gpMap", "gpInterface", "gpWindowsTiles",
        "missions", "front-end pages", "window class", "gpDisplayList", "gGlobal", "gpFontDB", "font coins",
        "sprite cache", "gpVideo", "gpInput", "gpNetwork", "combat tables", "_NetLogMutex", "gpSystem", "CoUninitialize"};
    EXPECT_EQ(gSteps, teardown);
    EXPECT_EQ(fs::file_size(root / "user" / "config.gx"), 2368u);
    EXPECT_EQ(isShutDown, 1);
    for (const void* p : {static_cast<const void*>(gpGame), static_cast<const void*>(gpTimer),
                          static_cast<const void*>(gpSettings), static_cast<const void*>(gpVideo),
                          static_cast<const void*>(gpInput), static_cast<const void*>(gpSound),
                          static_cast<const void*>(gpMap), static_cast<const void*>(gpInterface),
                          static_cast<const void*>(gpDisplayList), static_cast<const void*>(gpFontDB),
                          static_cast<const void*>(gpSystem)})
        EXPECT_EQ(p, nullptr);

    // A second destroy changes nothing; the ticks only pump messages.
    gSteps.clear();
    PostMessageA(MainWindowsHwnd, WM_DESTROY, 0, 0);
    EXPECT_EQ(gameMainTick(), 1);
    EXPECT_TRUE(gSteps.empty());
}

TEST_F(LifeCycleTest, ClosingFromTheFrontEndSkipsTheSessionAndADestroyDuringStartUpWaitsForTheTick)
{
    WriteSettings();
    // Arrives while start-up runs: the loading display delivers it when the
    // first file closes, start-up goes on, and the first tick carries it out.
    PostMessageA(nullptr, WM_DESTROY, 0, 0);
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(queuedWindowMessageCount(), 0u);
    EXPECT_EQ(isShutDown, 0);
    EXPECT_NE(gpVideo, nullptr);
    gSteps.clear();
    EXPECT_EQ(gameMainTick(), 0);
    EXPECT_EQ(isShutDown, 1);
    ASSERT_GE(gSteps.size(), 2u);
    EXPECT_EQ(gSteps[0], "KillTimer");
    EXPECT_EQ(gSteps[1], "SaveSettings");
    EXPECT_EQ(IndexOf(gSteps, "gpGame"), gSteps.size());
    EXPECT_EQ(gSteps.back(), "CoUninitialize");
}

// A destroy that the loading display delivers while the first game frame
// loads the scenario: the game is built whole and the frame ends; the next
// tick shuts down.
TEST_F(LifeCycleTest, ADestroyDuringAGamesLoadWaitsForTheNextTick)
{
    WriteSettings();
    ASSERT_EQ(Start(), -1);
    static bool posted;
    posted = false;
    SetDrawLoadingHook([](int count) {
        if (!posted && !gSteps.empty() && gSteps.back().rfind("game ", 0) == 0) {
            posted = true;
            PostMessageA(MainWindowsHwnd, WM_DESTROY, 0, 0);
        }
        DrawLoadingMessage(count);
    });
    ASSERT_TRUE(frontendpath::ChooseTutorialChapter1());
    gSteps.clear();
    const int first = gameMainTick();
    SetDrawLoadingHook(&DrawLoadingMessage);
    ASSERT_TRUE(posted);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(queuedWindowMessageCount(), 0u);  // delivered during the load
    EXPECT_EQ(isShutDown, 0);
    ASSERT_NE(gpGame, nullptr);
    EXPECT_EQ(gpGame->m_bStarted, 1);
    EXPECT_EQ(gSteps, std::vector<std::string>{"game Tutorial/Chapter1.gxg"});

    EXPECT_EQ(gameMainTick(), 0);
    EXPECT_EQ(isShutDown, 1);
    ASSERT_GE(gSteps.size(), 3u);
    EXPECT_EQ(gSteps[1], "KillTimer");
    EXPECT_EQ(gSteps[3], "gpGame");
    EXPECT_EQ(gpGame, nullptr);
}

TEST_F(LifeCycleTest, TheGameRunsAtTheChosenSizeAndItsEndReturnsTo800x600WithoutTheSession)
{
    WriteSettings("NO_SETTINGS_DIALOG", "", 1024);
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(CVideo::GetBackBufferWidth(), 800);  // the front end's size
    ASSERT_TRUE(frontendpath::ChooseTheSampleWorldChapter());
    ASSERT_EQ(gameMainTick(), 1);
    ASSERT_NE(gpGame, nullptr);
    EXPECT_EQ(CVideo::GetBackBufferWidth(), 1024);
    EXPECT_EQ(CVideo::GetBackBufferHeight(), 768);

    gpGame->m_bGameOver = 1;
    ASSERT_EQ(gameMainTick(), 1);
    EXPECT_EQ(gpGame, nullptr);
    EXPECT_EQ(CVideo::GetBackBufferWidth(), 800);
    EXPECT_EQ(CVideo::GetBackBufferHeight(), 600);
    // A game that ended without a winner closes on the loser page.
    EXPECT_EQ(gFrontEnd.m_bActive, 1);
    EXPECT_EQ(frontendpath::ShownPage(), 9);
}

// A tutorial's end goes back to the front end's tutorial page and closes
// every window of the interface; the session is gone.
TEST_F(LifeCycleTest, ATutorialsEndOpensTheTutorialPageAndClosesEveryWindow)
{
    WriteSettings("NO_SETTINGS_DIALOG", "", 1024);
    ASSERT_EQ(Start(), -1);
    ASSERT_TRUE(frontendpath::ChooseTutorialChapter1());
    ASSERT_EQ(gameMainTick(), 1);
    ASSERT_NE(gpGame, nullptr);
    ASSERT_NE(gGlobal.m_pScenarioInfo, nullptr);
    gGlobal.m_pScenarioInfo->m_bTutorial = 1;

    static int closed;
    closed = 0;
    struct Window : CDrawable {
        ~Window() override { ++closed; }
    };
    ASSERT_NE(gpInterface, nullptr);
    const int before = gpInterface->windows.GetSize();
    for (int i = 0; i < 3; ++i)
        gpInterface->windows.Append(new Window);

    gpGame->m_bGameOver = 1;
    ASSERT_EQ(gameMainTick(), 1);
    EXPECT_EQ(gpGame, nullptr);
    EXPECT_EQ(CVideo::GetBackBufferWidth(), 800);
    EXPECT_EQ(CVideo::GetBackBufferHeight(), 600);
    EXPECT_EQ(frontendpath::ShownPage(), 1);
    EXPECT_EQ(gFrontEnd.m_bActive, 1);
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(gpInterface->windows.GetSize(), 0) << before << " windows were open before";

    // The front end runs the next frames; no game is built again.
    ASSERT_EQ(gameMainTick(), 1);
    EXPECT_EQ(gpGame, nullptr);
    EXPECT_EQ(gWait, 0);
}

// The window takes the program's icon (through WM_SETICON, which the loading
// display delivers during start-up), and drawing through the window's port
// is clipped to the screen size of the settings.
TEST_F(LifeCycleTest, StartUpGivesTheWindowItsIconAndClipsItsPortToTheScreenSize)
{
    WriteSettings("NO_SETTINGS_DIALOG", "", 1024);
    Hollin::ClipRect(nullptr);
    ASSERT_EQ(Start(), -1);
    Hollin::BasicHWNDImp* window = Hollin::getGameWindowWrapper();
    ASSERT_NE(window, nullptr);
    SDL_Surface* icon = window->icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    EXPECT_EQ(static_cast<const uint32_t*>(icon->pixels)[0], 0u);  // its corner is transparent

    const Hollin::DRect clip = Hollin::currentClipRect();
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 1024);
    EXPECT_EQ(clip.bottom, 768);
}

// The cases of "settings.cfg", the Alt key and "music.ini".
TEST_F(LifeCycleTest, TheSettingsDialogOpensWhenAskedAndCancellingEndsBeforeAnyWindow)
{
    struct Case {
        const char* why;
        bool writeFile;
        const char* line8;
        uint32_t alt;
        bool dialog;
    };
    const Case cases[] = {
        {"no settings.cfg: the dialog opens", false, "", 0, true},
        {"line 8 asks for the dialog", true, "SHOW_SETTINGS_DIALOG", 0, true},
        {"Alt held overrides line 8", true, "NO_SETTINGS_DIALOG", kOptionKeyModifier, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove(root / "user" / "settings.cfg");
        if (c.writeFile)
            WriteSettings(c.line8);
        gShowSettingsDialog = 1;
        gAltState = c.alt;
        gSteps.clear();
        // Without an application to show it the dialog counts as cancelled.
        EXPECT_EQ(Start(), 0);
        EXPECT_EQ(gSteps, std::vector<std::string>{"settings dialog"});
        EXPECT_EQ(Hollin::getGameWindowWrapper(), nullptr);
        EXPECT_EQ(gpSettings, nullptr);
    }
}

TEST_F(LifeCycleTest, ALine8BeginningWithNStartsWithoutTheDialogAndTheModsMusicIniWins)
{
    WriteSettings("N", "MyMod");
    const fs::path data = LinkedDataFolder();
    fs::create_directories(data / "MyMod");
    std::ofstream(data / "MyMod" / "music.ini", std::ios::binary) << "[music]\r\nmusic=modmusic\r\n";
    ASSERT_EQ(Start(), -1);
    EXPECT_EQ(IndexOf(gSteps, "settings dialog"), gSteps.size());
    EXPECT_STREQ(szModDir, "MyMod");
    EXPECT_STREQ(MusicPath, "modmusic");
    ShutDown();
    DestroyWindow(MainWindowsHwnd);
    MainWindowsHwnd = nullptr;
    szModDir[0] = '\0';

    // Without a mod the data folder's own "music.ini" names "music".
    WriteSettings("N");
    ASSERT_EQ(Start(), -1);
    EXPECT_STREQ(MusicPath, "music");
}

TEST_F(LifeCycleTest, EachFailureEndsTheProcessWithItsStatusAndCause)
{
    // A window already open: the main window cannot be made.
    WriteSettings();
    HWND other = CreateWindowExA(0, "other", "other", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Start(), 1);
    EXPECT_TRUE(Logged("Error Creating Window!"));
    EXPECT_EQ(MainWindowsHwnd, nullptr);
    DestroyWindow(other);
    ShutDown();

    // The text table missing: the fatal error "TextDB Error".
    LinkedDataFolder({"Config/text.csv"});
    try {
        Start();
        ADD_FAILURE() << "start-up went on without its text table";
    } catch (const CFatalError& e) {
        EXPECT_STREQ(e.what(), "TextDB Error");
    }
    SetGameFoldersForTest(VT2_DATA_DIR, (root / "user").string().c_str());
    TextStrings.Init(GXLANGUAGE_0);
}

// The fatal errors of start-up, each through the application shell in a
// child process: its text on an error line and the exit status 1. (The
// child ends with _exit: the graphics driver's own allocations are not this
// program's leaks.)
TEST_F(LifeCycleTest, EachFatalErrorOfStartUpEndsTheProgramWithItsTextAndStatus1)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    enum Refused { kDisplay, kTimer, kTextTable };
    struct Case {
        const char* why;
        Refused refused;
        const char* line;  // a regular expression
    };
    const Case cases[] = {
        {"no display can be made", kDisplay,
         "ERROR \\[GameAppDelegate.cpp\\] Fatal error: Could not initialize Video!"},
        {"the platform gives the clock no timer", kTimer,
         "ERROR \\[GameAppDelegate.cpp\\] Fatal error: Could not initialize timer! "},
        {"the text table is missing", kTextTable, "ERROR \\[GameAppDelegate.cpp\\] TextDB Error"},
    };
    WriteSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EXIT(
            {
                if (c.refused == kDisplay)
                    SetDirectDrawCreateFails(true);
                else if (c.refused == kTimer)
                    SetEventLoopTimerInstallFails(true);
                else
                    LinkedDataFolder({"Config/text.csv"});
                Hollin::setLogSink(nullptr);
                // Should start-up go on after all, the program quits after
                // its first game frame instead of running on.
                setenv(kScreenshotAndQuitVariable, "1", 1);
                Hollin::GameAppDelegate app;
                _exit(app.run());
            },
            ::testing::ExitedWithCode(1), c.line);
    }
    // Nothing of the children reached this process.
    EXPECT_EQ(gpVideo, nullptr);
    EXPECT_EQ(gpTimer, nullptr);
}

// A display mode refused when a game starts ends the program with status 1
// and the cause, as every failure does.
TEST_F(LifeCycleTest, ADisplayModeRefusedAtTheGamesStartEndsWithStatus1)
{
    WriteSettings();
    ASSERT_EQ(Start(), -1);
    ASSERT_TRUE(frontendpath::ChooseTutorialChapter1());
    CVideo::Initialized = 0;  // the display can no longer set a mode
    int status = -1;
    try {
        gameMainTick();
    } catch (const Hollin::ProcessEnd& end) {
        status = end.status;
    }
    CVideo::Initialized = 1;
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Logged("the display mode for the game could not be set"));
}

// ------------------------------------------------------------ the tick

class TickTest : public LifeCycleTest {
protected:
    void SetUp() override
    {
        LifeCycleTest::SetUp();
        CInput::SetPostHook(&Posted);
        posted.clear();
        gEventScheduler.Erase();
    }
    void TearDown() override
    {
        for (CGXInputEvent* e : posted)
            delete e;
        posted.clear();
        CInput::Reset();
        KillTimer();
        gEventScheduler.Erase();
        LifeCycleTest::TearDown();
    }
    static void Posted(CGXInputEvent* event) { posted.push_back(event); }
    static inline std::vector<CGXInputEvent*> posted;
};

TEST_F(TickTest, WindowMessagesBecomeInputOnlyOnceTheClockExists)
{
    // Before the clock: ignored.
    EXPECT_EQ(MessageHandlingProcedure(nullptr, WM_LBUTTONDOWN, 0, 0x00200010), 0);
    EXPECT_EQ(CInput::_isLeftButton, 0);
    EXPECT_TRUE(posted.empty());

    ASSERT_EQ(InitTimer(15), 1);
    CVideo::FrontClipper = CRect(0, 0, 800, 600);
    struct Row {
        const char* why;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int type;  // -1: no event
        int flags;
        int x, y;
    };
    const Row rows[] = {
        {"left button down with its flags and position", WM_LBUTTONDOWN, 1, 0x00200010, _CGXEVT_MOUSELBDOWN_, 1, 16, 32},
        {"left button up", WM_LBUTTONUP, 0, 0x00210011, 14, 0, 17, 33},
        {"double click", WM_LBUTTONDBLCLK, 1, 0x00050004, 19, 1, 4, 5},
        {"right press: no event", WM_RBUTTONDOWN, 2, 0x00050004, -1, 0, 0, 0},
        {"right release", WM_RBUTTONUP, 0, 0x00050004, 15, 0, 4, 5},
        {"wheel forward", WM_MOUSEWHEEL, 0x00780000, 0x00640032, kInputWheel, 1, 50, 100},
        {"wheel back", WM_MOUSEWHEEL, 0xFF880000, 0x00640032, kInputWheel, -1, 50, 100},
        {"wheel with no delta", WM_MOUSEWHEEL, 0, 0x00640032, kInputWheel, 0, 50, 100},
        {"positions are unsigned halves", WM_LBUTTONUP, 0, static_cast<LPARAM>(0xFFFF8000u), 14, 0, 0x8000, 0xFFFF},
        {"sound notice ignored", 953, 0, 0, -1, 0, 0, 0},
        {"middle press: no event", WM_MBUTTONDOWN, 0x10, 0x00050004, -1, 0, 0, 0},
        {"middle release: no event", WM_MBUTTONUP, 0, 0x00050004, -1, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        for (CGXInputEvent* e : posted)
            delete e;
        posted.clear();
        EXPECT_EQ(MessageHandlingProcedure(nullptr, r.message, r.wParam, r.lParam), 0);
        if (r.type < 0) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(static_cast<int>(posted[0]->GetType()), r.type);
        EXPECT_EQ(posted[0]->GetData()->modifier, r.flags);
        EXPECT_EQ(posted[0]->GetData()->x, r.x);
        EXPECT_EQ(posted[0]->GetData()->y, r.y);
    }
    // The buttons held follow presses and releases of both buttons.
    MessageHandlingProcedure(nullptr, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(CInput::_isRightButton, 1);
    MessageHandlingProcedure(nullptr, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(CInput::_isRightButton, 0);
    // The middle button's drag starts where it went down.
    MessageHandlingProcedure(nullptr, WM_MBUTTONDOWN, 0x10, 0x00640032);
    EXPECT_EQ(CInput::_isMiddle, 1);
    EXPECT_EQ(CInput::_MiddleStart.x, 50);
    EXPECT_EQ(CInput::_MiddleStart.y, 100);
    MessageHandlingProcedure(nullptr, WM_MBUTTONUP, 0, 0x00640032);
    EXPECT_EQ(CInput::_isMiddle, 0);

    // Deactivation stops game time; activation restarts the clock.
    gpTimer->SetRunning(1);
    MessageHandlingProcedure(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(isActive, 0);
    EXPECT_EQ(gpTimer->IsRunning(), 0);
    MessageHandlingProcedure(nullptr, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(isActive, 1);
}

TEST_F(TickTest, ActivationBeforeTheClockExistsStillSetsTheActiveFlag)
{
    ASSERT_EQ(gpTimer, nullptr);
    // Switched away from during start-up: the game is in the background...
    EXPECT_EQ(MessageHandlingProcedure(nullptr, WM_ACTIVATEAPP, 0, 0), 0);
    EXPECT_EQ(isActive, 0);
    EXPECT_FALSE(CVideo::isActive);
    // ...and back: in front again, though still without a clock.
    EXPECT_EQ(MessageHandlingProcedure(nullptr, WM_ACTIVATEAPP, 1, 0), 0);
    EXPECT_EQ(isActive, 1);
    EXPECT_TRUE(CVideo::isActive);
    EXPECT_EQ(gpTimer, nullptr);
}

TEST_F(TickTest, TheQuitMessageEndsTheTickAfterTheMessagesBeforeItAndWmQuitActsAsDestroy)
{
    ASSERT_EQ(InitTimer(15), 1);
    PostMessageA(MainWindowsHwnd, WM_LBUTTONDOWN, 0, 0x00020001);
    PostMessageA(MainWindowsHwnd, WM_QUIT, 0, 0);  // shuts down, queues the quit
    PostMessageA(MainWindowsHwnd, WM_LBUTTONUP, 0, 0x00020001);
    EXPECT_EQ(gameMainTick(), 0);
    EXPECT_EQ(isShutDown, 1);
    EXPECT_EQ(gSteps.front(), "KillTimer");
    // The press before the quit was delivered; the release after it was not.
    EXPECT_EQ(posted.size(), 1u);
    // Still queued: the release and the quit that the shutdown posted.
    EXPECT_EQ(queuedWindowMessageCount(), 2u);
}

TEST_F(TickTest, TheTimeSliceLeavesDueEventsForLaterFramesInTheirOrder)
{
    ASSERT_EQ(InitTimer(15), 1);
    static std::vector<int> done;
    done.clear();
    // Each event lets the clock's timer fire twice (as a handler that pumps
    // the messages does).
    struct Slow : CGXGenericEvent {
        Slow(int n) : CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, NOID), n(n) {}
        int Process() override
        {
            done.push_back(n);
            gpTimer->m_nAnimTicks += 2;
            return 0;
        }
        int n;
    };
    for (int n = 1; n <= 5; ++n)
        PostLocalEvent(new Slow(n));
    gWait = 1;  // a running game's frame, without a session
    EXPECT_EQ(gameMainTick(), 1);
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_EQ(gameMainTick(), 1);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(gameMainTick(), 1);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(TickTest, ASlowMachineProcessesAsMuchInAFrameAsAFastOne)
{
    ASSERT_EQ(InitTimer(15), 1);
    static uint32_t now;
    static std::vector<int> done;
    now = 1000;
    done.clear();
    LifeCycle::SetMillisecondClock([] { return now; });
    SetTimerClock([] { return now; });
    // Each event takes 40 ms of real time, while the clock's timer waits
    // for the frame to end.
    struct Slow : CGXGenericEvent {
        Slow(int n) : CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, NOID), n(n) {}
        int Process() override
        {
            done.push_back(n);
            now += 40;
            return 0;
        }
        int n;
    };
    for (int n = 1; n <= 5; ++n)
        PostLocalEvent(new Slow(n));
    gWait = 1;
    EXPECT_EQ(gameMainTick(), 1);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4, 5}));
    SetTimerClock(nullptr);
}

TEST_F(TickTest, InTheBackgroundOnlyTheMessagesRunAndAFrontEndFrameWaitsForTheLoadingPicture)
{
    ASSERT_EQ(InitTimer(15), 1);
    static int loopEvents;
    loopEvents = 0;
    MessageHandlingProcedure(nullptr, WM_ACTIVATEAPP, 0, 0);
    PostLocalEvent(new CGXGenericEvent(_CGXEVT_TIMER_TICK_LOOP_, NOID));
    gWait = 1;
    EXPECT_EQ(gameMainTick(), 1);
    // Nothing was processed in the background.
    EXPECT_NE(gEventScheduler.Peek(), nullptr);

    // Only the online lobby's page keeps running, once a tick, with no event.
    struct Page : CFrontEndPageBase {
        explicit Page(bool lobby) : CFrontEndPageBase(nullptr), lobby(lobby) {}
        bool IsOrbinet() const override { return lobby; }
        int Update(CGXEvent* event) override
        {
            updates.push_back(event);
            return 0;
        }
        bool lobby;
        std::vector<CGXEvent*> updates;
    };
    for (bool lobby : {true, false}) {
        SCOPED_TRACE(lobby ? "the lobby page" : "another page");
        Page page(lobby);
        gFrontEnd.m_pCurrentPage = &page;
        EXPECT_EQ(gameMainTick(), 1);
        EXPECT_EQ(gameMainTick(), 1);
        gFrontEnd.m_pCurrentPage = nullptr;
        const std::vector<CGXEvent*> expected = lobby ? std::vector<CGXEvent*>(2, nullptr) : std::vector<CGXEvent*>();
        EXPECT_EQ(page.updates, expected);
    }
    CFrontEndPageBase::Destroy();
    MessageHandlingProcedure(nullptr, WM_ACTIVATEAPP, 1, 0);

    // The front end with the loading picture up: nothing, not even input.
    gFrontEnd.m_bActive = 1;
    pLoadImage = reinterpret_cast<CImage*>(&loopEvents);  // only its presence is read
    PostMessageA(MainWindowsHwnd, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(gameMainTick(), 1);
    EXPECT_NE(gEventScheduler.Peek(), nullptr);
    pLoadImage = nullptr;
    // Without it the front end processes the due events.
    EXPECT_EQ(gameMainTick(), 1);
    EXPECT_EQ(gEventScheduler.Peek(), nullptr);
    EXPECT_EQ(gWait, 0);
}

}  // namespace
