#include "GameWrapper/TestGame.h"

#include <SDL_opengl.h>

#include "Elements/GamePaths.h"
#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "Elements/SettingsCfg.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "GameWrapper/MoviePlayer.h"
#include "GameWrapper/mainWrapper.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/Time.h"

namespace Hollin {

namespace {
Logging gameLog("code", "TestGame.cpp", Logging::kInfo);

const char* kClassName = "StubDirectDrawWndClass";
Windows::HWND gMainWindow = nullptr;
// Start-up gave up (dialog cancelled, no window): the next tick ends the run.
bool gEndNow = false;

Windows::LRESULT testWindowProc(Windows::HWND hwnd, Windows::UINT message, Windows::WPARAM wParam,
                                Windows::LPARAM lParam) {
  TestGame::receivedMessages.push_back(message);
  // Mouse motion arrives at least once a second; it is logged at the debug level.
  if (message == Windows::WM_MOUSEMOVE)
    gameLog.debug("message 0x%x wParam 0x%x lParam 0x%x", message, static_cast<unsigned>(wParam),
                  static_cast<unsigned>(lParam));
  else
    gameLog.info("message 0x%x wParam 0x%x lParam 0x%x", message, static_cast<unsigned>(wParam),
                 static_cast<unsigned>(lParam));
  switch (message) {
    case Windows::WM_DESTROY:
    case Windows::WM_QUIT:
      if (!TestGame::shutDown) {
        TestGame::shutDown = true;
        Windows::PostQuitMessage(0);
      }
      return 0;
    default:
      return Windows::DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

int testWinMain(Windows::HINSTANCE, Windows::HINSTANCE, Windows::LPSTR, int) {
  // Found the way the game's start-up finds it: user, mod, then data folder.
  std::string text;
  GameFileLocation settingsFile;
  if (LocateGameFile("settings.cfg", settingsFile)) {
    std::string why;
    if (ReadSettingsCfgFile(settingsFile.fullPath.c_str(), text, &why))
      ApplySettingsCfgToGlobals(text);
    else
      gameLog.error("Cannot read \"%s\": %s; the defaults are used", settingsFile.fullPath.c_str(), why.c_str());
  }
  if (gShowSettingsDialog || (GetCurrentKeyModifiers() & kOptionKeyModifier)) {
    if (!showGX2SettingsDialog("settings.cfg")) {
      // Cancelled: the game ends before anything is made.
      gameLog.info("settings dialog cancelled");
      gEndNow = true;
      return 0;
    }
  }
  Windows::WNDCLASSEXA wc{};
  wc.cbSize = Windows::kWndClassExSize;
  wc.style = 8;
  wc.lpfnWndProc = &testWindowProc;
  wc.lpszClassName = kClassName;
  Windows::RegisterClassExA(&wc);
  gMainWindow = Windows::CreateWindowExA(0x40008, kClassName, "Vastmark Tolvane 2", 0x90080000, 0, 0,
                                         gScreenWidth, gScreenHeight, nullptr, nullptr, nullptr, nullptr);
  if (gMainWindow == nullptr) {
    Windows::MessageBoxA(Windows::GetDesktopWindow(), "Error Creating Window!", "Vastmark Tolvane",
                         Windows::MB_ICONERROR);
    gEndNow = true;
    return 0;
  }
  static_cast<BasicHWNDImp*>(gMainWindow)
      ->openOnAdapter(0, static_cast<float>(gScreenWidth), static_cast<float>(gScreenHeight), 32, !gWindowedMode, 0,
                      true, 0, gUseStretchedVideoModes != 0);
  gameLog.info("window opened at %d x %d, %s", gScreenWidth, gScreenHeight, gWindowedMode ? "windowed" : "full screen");
  // The intro movies, each skipped when absent.
  if (TestGame::introMovies)
    for (const char* movie : {"avi/logo1.avi", "avi/logo2.avi", "avi/gx2intro.mov"}) playIntroMovie(movie);
  return 0;
}

int testMainTick() {
  if (gEndNow) return 0;
  if (TestGame::onTick) TestGame::onTick(TestGame::ticks);
  ++TestGame::ticks;
  Windows::Sleep(10);
  Windows::MSG msg;
  while (Windows::PeekMessageA(&msg, nullptr, 0, 0, 0)) {
    if (!Windows::GetMessageA(&msg, nullptr, 0, 0)) return 0;
    Windows::TranslateMessage(&msg);
    Windows::DispatchMessageA(&msg);
  }
  if (TestGame::shutDown) return 1;
  BasicHWNDImp* window = getGameWindowWrapper();
  if (window && window->makeCurrent()) {
    const ScreenState& s = window->currentState();
    glViewport(0, 0, s.mWide, s.mHigh);
    glClearColor(TestGame::clearColour[0] / 255.0f, TestGame::clearColour[1] / 255.0f,
                 TestGame::clearColour[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->present();
    if (TestGame::afterPresent) TestGame::afterPresent();
  }
  return 1;
}

void testMainShutdown() {
  TestGame::shutdownCalled = true;
  gameLog.info("shut down after %d ticks", TestGame::ticks);
}

}  // namespace

std::vector<Windows::UINT> TestGame::receivedMessages;
int TestGame::ticks = 0;
bool TestGame::shutDown = false;
bool TestGame::shutdownCalled = false;
uint8_t TestGame::clearColour[3] = {32, 64, 128};
std::function<void()> TestGame::afterPresent;
std::function<void(int)> TestGame::onTick;
bool TestGame::introMovies = true;

void TestGame::reset() {
  receivedMessages.clear();
  ticks = 0;
  shutDown = false;
  shutdownCalled = false;
  afterPresent = nullptr;
  onTick = nullptr;
  gMainWindow = nullptr;
  gEndNow = false;
  introMovies = false;
}

void TestGame::install() {
  GameEntryPoints game;
  game.winMain = &testWinMain;
  game.windowProcedure = &testWindowProc;
  game.mainTick = &testMainTick;
  game.mainShutdown = &testMainShutdown;
  setGameEntryPoints(game);
}

}  // namespace Hollin
