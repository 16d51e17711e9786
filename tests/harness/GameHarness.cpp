#include "GameHarness.h"
#include "InProcessProgram.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "GameWrapper/mainWrapper.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/WinUser.h"
#include "foundation/Random.h"
#include "foundation/countrydb.h"
#include "frontend/FrontEnd.h"
#include "frontend/FrontEndNetwork.h"
#include "graphics/DirectDraw.h"
#include "graphics/Video.h"
#include "interface/Input.h"
#include "program/WinMain.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "windows/Player.h"

namespace fs = std::filesystem;
using namespace Windows;

// The GL driver's own allocations at the end of the process (the shell keeps
// the driver loaded so that they carry its name).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:swrast_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\n";
}

namespace harness {
namespace {

// One frame of the running program, as the clock sees it: a tick of the
// game clock (15 ms) per frame.
constexpr uint32_t kFrameMilliseconds = 15;

// The clock of the pings and of the game clock's ticks.
uint32_t gNow = 1000;
uint32_t Now() { return gNow; }
// The program's millisecond clock: the frames' time plus what every reading
// has added.
uint32_t gPerReading = 0;
uint32_t gReadingsTime = 0;
uint32_t ProgramMilliseconds()
{
    gReadingsTime += gPerReading;
    return gNow + gReadingsTime;
}

bool gLive = false;

// Where the pointer is: the platform's cursor query reads SDL's mouse state,
// which follows the window that had the mouse last; a second start-up in the
// same process makes a new window, so the harness answers the query itself.
CPoint gPointer;
bool Pointer(CPoint* p)
{
    *p = gPointer;
    return true;
}

LPARAM At(int x, int y) { return static_cast<LPARAM>((x & 0xFFFF) | ((y & 0xFFFF) << 16)); }

// The shell's button flags of a mouse message.
constexpr WPARAM kLeftFlag = 1;
constexpr WPARAM kRightFlag = 2;
constexpr WPARAM kShiftFlag = 4;

}  // namespace

void Blank(golden::Picture* picture, const std::vector<Area>& areas)
{
    for (const Area& a : areas)
        for (int y = std::max(0, a.top); y <= std::min(picture->height - 1, a.bottom); ++y)
            for (int x = std::max(0, a.left); x <= std::min(picture->width - 1, a.right); ++x) {
                uint8_t* px = &picture->rgb[(static_cast<size_t>(y) * picture->width + x) * 3];
                px[0] = px[1] = px[2] = 0;
            }
}

GameHarness::GameHarness(GameOptions options) : options_(std::move(options))
{
    static const bool sdl = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    (void)sdl;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    root_ = fs::path(::testing::TempDir()) / ("vt2_game_" + std::to_string(getpid()) + "_" + test);
    user_ = root_ / "user";
}

GameHarness::~GameHarness()
{
    if (!started_)
        return;
    inprocess::EndProgram();
    CInput::Reset();
    SetTimerClock(nullptr);
    LifeCycle::SetMillisecondClock(nullptr);
    LifeCycle::ResetFrameState();
    gFrontEnd = CNewFrontEnd();
    SetGameFoldersForTest(nullptr, nullptr);
    gLive = false;
    std::error_code ec;
    if (!::testing::Test::HasFailure())
        fs::remove_all(root_, ec);
}

::testing::AssertionResult GameHarness::Start()
{
    if (gLive)
        return ::testing::AssertionFailure() << "another game harness is running in this process";
    gLive = true;
    started_ = true;
    fs::remove_all(root_);
    fs::create_directories(user_);
    // The build's data without the intro movies (start-up skips a movie
    // that is not there; playing them only costs time).
    const fs::path data = root_ / "data";
    fs::create_directories(data);
    const fs::path written = options_.scenarioText.empty() ? fs::path() : fs::path(options_.scenario + ".gxg");
    const fs::path writtenFolder = written.empty() ? fs::path() : *written.begin();
    for (const auto& entry : fs::directory_iterator(VT2_DATA_DIR))
        if (entry.path().filename() != "avi" && entry.path().filename() != writtenFolder)
            fs::create_symlink(entry.path(), data / entry.path().filename());
    if (!written.empty()) {
        // The folder of the written scenario is a folder of its own with
        // links to the real one's entries, so that nothing is written there.
        fs::create_directories(data / written.parent_path());
        const fs::path real = fs::path(VT2_DATA_DIR) / writtenFolder;
        if (written.parent_path() == writtenFolder && fs::is_directory(real))
            for (const auto& entry : fs::directory_iterator(real))
                if (entry.path().filename() != written.filename())
                    fs::create_symlink(entry.path(), data / writtenFolder / entry.path().filename());
        std::ofstream(data / written, std::ios::binary) << options_.scenarioText;
    }
    SetGameFoldersForTest(data.string().c_str(), user_.string().c_str());
    // Music off, in a window, no dialog, the chosen size.
    std::ofstream(user_ / "settings.cfg", std::ios::binary)
        << "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X " << options_.width << "\"\r\n\"SCREEN_SIZE_Y " << options_.height
        << "\"\r\n\"MUSIC_OFF\"\r\n\"localhost\"\r\nNO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\n"
        << "NO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n";

    gNow = 1000;
    // The pictures' own random numbers (the frames animations start on)
    // begin where a new process begins them.
    UiSrand(1);
    LifeCycle::SetTickSleep(false);
    LifeCycle::ResetFrameState();
    gPerReading = options_.millisecondsPerReading;
    gReadingsTime = 0;
    LifeCycle::SetMillisecondClock(&ProgramMilliseconds);
    SetTimerClock(&Now);
    InstallGameEntryPoints();
    gShowSettingsDialog = 1;
    inprocess::DrainMessages();
    try {
        WinMain(nullptr, nullptr, const_cast<char*>(""), 0);
    } catch (const Hollin::ProcessEnd& end) {
        return ::testing::AssertionFailure() << "start-up ended the program with status " << end.status;
    }
    if (!gFrontEnd.m_bActive)
        return ::testing::AssertionFailure() << "start-up did not open the front end";

    if (options_.onFrontEnd) {
        CGXTimer::mLastTimerActionTime = gNow;
        CGXTimer::mLastTickRest = 0;
        gPointer = CPoint(options_.pointerX, options_.pointerY);
        CInput::SetCursorSource(&Pointer);
        if (::testing::AssertionResult onPages = options_.onFrontEnd(*this); !onPages)
            return onPages;
    }

    countryId_ = CCountryDB::TagToID(options_.tag.c_str());
    if (countryId_ <= 0 || countryId_ >= kCountrySlots)
        return ::testing::AssertionFailure() << "no country has the tag " << options_.tag;
    // What the single-player page's start button leaves: the country under
    // the local player's control, the scenario and the seed, the front end
    // closed.
    ClearCountryControl();
    gCountryControl[countryId_] = 1;
    gFrontEndNetwork.SetLocalCountry(countryId_);
    std::snprintf(gFrontEnd.m_szScenarioName, sizeof gFrontEnd.m_szScenarioName, "%s", options_.scenario.c_str());
    gFrontEnd.m_nSeed = options_.seed;
    gFrontEnd.m_nStackDepth = 0;
    gFrontEnd.Deactivate();

    CGXTimer::mLastTimerActionTime = gNow;
    CGXTimer::mLastTickRest = 0;
    CVideo::FrontClipper = CRect(0, 0, options_.width, options_.height);
    gPointer = CPoint(options_.pointerX, options_.pointerY);
    CInput::SetCursorSource(&Pointer);
    if (!Tick())
        return ::testing::AssertionFailure() << "the program ended in its first game frame";
    frames_ = 0;
    if (!gpGame || !gpGame->m_bStarted)
        return ::testing::AssertionFailure() << "the first game frame did not start " << options_.scenario;
    if (!gpPlayer || gpPlayer->GetCountryID() != countryId_)
        return ::testing::AssertionFailure() << "the local player does not play " << options_.tag;
    if (gpSettings)
        gpSettings->SetWord(CSettings::kWordHintsShown, options_.hints ? 1 : 0);
    if (options_.closeStartBox) {
        Type('\r');
        frames_ = 0;
    }
    return ::testing::AssertionSuccess();
}

bool GameHarness::Tick()
{
    gNow += kFrameMilliseconds;
    if (gpTimer)
        TimerAction(gpTimer->m_pTimer, reinterpret_cast<void*>(static_cast<intptr_t>(gpTimer->m_nTickLength)));
    // The shell's own queue carries nothing the game reads; it is kept from
    // growing.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ++frames_;
    return gameMainTick() == 1;
}

::testing::AssertionResult GameHarness::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        if (!Tick())
            return ::testing::AssertionFailure() << "the program ended after " << frames_ << " frames";
    return ::testing::AssertionSuccess();
}

void GameHarness::Post(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    PostMessageA(MainWindowsHwnd, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

void GameHarness::MoveMouse(int x, int y)
{
    gPointer = CPoint(x, y);
    Frames(1);
}

void GameHarness::HoldKey(int virtualKey, bool down)
{
    Post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(virtualKey), 0);
    Frames(1);
}

void GameHarness::PressKey(int virtualKey)
{
    HoldKey(virtualKey, true);
    HoldKey(virtualKey, false);
}

void GameHarness::Type(char c)
{
    Post(WM_CHAR, static_cast<uint8_t>(c), 0);
    Frames(1);
}

void GameHarness::Press(unsigned down, unsigned up, uintptr_t button, int x, int y, bool shift)
{
    if (shift)
        HoldKey(kKeyShift, true);
    MoveMouse(x, y);
    Post(down, button | (shift ? kShiftFlag : 0), At(x, y));
    Frames(1);
    Post(up, shift ? kShiftFlag : 0, At(x, y));
    Frames(1);
    if (shift)
        HoldKey(kKeyShift, false);
}

void GameHarness::Click(int x, int y, bool shift) { Press(WM_LBUTTONDOWN, WM_LBUTTONUP, kLeftFlag, x, y, shift); }

void GameHarness::QueueClick(int x, int y)
{
    Post(WM_LBUTTONDOWN, kLeftFlag, At(x, y));
    Post(WM_LBUTTONUP, 0, At(x, y));
}

void GameHarness::QuickClick(int x, int y)
{
    gPointer = CPoint(x, y);
    QueueClick(x, y);
    Frames(1);
}

void GameHarness::RightClick(int x, int y, bool shift) { Press(WM_RBUTTONDOWN, WM_RBUTTONUP, kRightFlag, x, y, shift); }

void GameHarness::Drag(int x0, int y0, int x1, int y1, bool shift, int steps)
{
    if (shift)
        HoldKey(kKeyShift, true);
    MoveMouse(x0, y0);
    Post(WM_LBUTTONDOWN, kLeftFlag | (shift ? kShiftFlag : 0), At(x0, y0));
    Frames(1);
    for (int i = 1; i <= steps; ++i)
        MoveMouse(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    Post(WM_LBUTTONUP, shift ? kShiftFlag : 0, At(x1, y1));
    Frames(1);
    if (shift)
        HoldKey(kKeyShift, false);
}

golden::Picture GameHarness::Screenshot() const
{
    golden::Picture shot;
    if (!gpVideo)
        return shot;
    // The program's own screenshot of the back buffer, taken into the user
    // folder and read back; the folder keeps no shot.
    for (int n = 0; n < 100; ++n)
        fs::remove(user_ / ("ScreenSave" + std::to_string(n) + ".bmp"));
    if (!gpVideo->SaveScreen())
        return shot;
    const fs::path file = user_ / "ScreenSave0.bmp";
    golden::ReadBmp24(golden::ReadAll(file), &shot);
    fs::remove(file);
    return shot;
}

::testing::AssertionResult GameHarness::MatchesGolden(const fs::path& folder, const std::string& name,
                                                      const std::vector<Area>& leftOut) const
{
    golden::Picture got = Screenshot();
    if (got.width == 0)
        return ::testing::AssertionFailure() << "no screenshot could be taken";
    Blank(&got, leftOut);
    const fs::path golden = folder / (name + ".bmp");
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        fs::create_directories(folder);
        golden::WriteBmp24(golden, got);
        return ::testing::AssertionSuccess() << "golden remade: " << golden;
    }
    golden::Picture want, diff;
    if (!golden::ReadBmp24(golden::ReadAll(golden), &want))
        return ::testing::AssertionFailure() << "no golden " << golden << " (VT2_REMAKE_GOLDEN=1 makes it)";
    Blank(&want, leftOut);
    const std::string why = golden::CompareWithTolerance(got, want, &diff);
    if (why.empty())
        return ::testing::AssertionSuccess();
    fs::create_directories(root_);
    const fs::path shotPath = root_ / (name + "_got.bmp");
    const fs::path diffPath = root_ / (name + "_diff.bmp");
    golden::WriteBmp24(shotPath, got);
    golden::WriteBmp24(diffPath, diff);
    return ::testing::AssertionFailure() << "the screen differs from " << golden << ": " << why << "; the shot is "
                                         << shotPath << ", the differences " << diffPath;
}

CGXPlayer* GameHarness::Player() const { return gpPlayer; }

}  // namespace harness
