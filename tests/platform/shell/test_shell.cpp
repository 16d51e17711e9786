// The application shell's frame loop, its quit path and a headless run of
// the whole shell with the stand-in game.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

#include "Elements/GamePaths.h"
#include "Elements/GX2Settings.h"
#include "Elements/Paths.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/TestGame.h"
#include "ShellTestSupport.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/WinUser.h"
#include "foundation/Fatal.h"

using namespace Windows;

namespace {

// A scripted game for the loop tests.
struct Script {
  int ticks = 0;
  int shutdowns = 0;
  bool queueEmptyAtEveryTick = true;
  std::vector<UINT> delivered;
  int endAtTick = 4;
  int throwAtTick = -1;
  bool throwStd = true;
  int endProcessAtTick = -1;
  bool pump = true;
  bool quitAtFirstTick = false;
  bool quitByShortcut = false;
  int quitRequests = 1;
};
Script gScript;

void pushUserEvents(int n) {
  for (int i = 0; i < n; ++i) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  }
}

int scriptWinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  PostMessageA(nullptr, 0x400, 1, 0);  // dropped by the shell before the first tick
  PostMessageA(nullptr, 0x401, 2, 0);
  pushUserEvents(3);
  return 0;
}

LRESULT scriptProc(HWND, UINT message, WPARAM, LPARAM) {
  gScript.delivered.push_back(message);
  if (message == WM_DESTROY) PostQuitMessage(0);
  return 0;
}

int scriptTick() {
  ++gScript.ticks;
  SDL_PumpEvents();
  if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 0)
    gScript.queueEmptyAtEveryTick = false;
  if (gScript.ticks == gScript.throwAtTick) {
    if (gScript.throwStd) throw CFatalError("Fatal error: map file missing");
    throw 42;
  }
  if (gScript.ticks == gScript.endProcessAtTick) throw Hollin::ProcessEnd{3};
  if (gScript.quitAtFirstTick && gScript.ticks == 1) {
    for (int i = 0; i < gScript.quitRequests; ++i) {
      SDL_Event e{};
      e.type = SDL_QUIT;
      if (gScript.quitByShortcut) {
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_q;
        e.key.keysym.mod = KMOD_LGUI;
      }
      SDL_PushEvent(&e);
    }
  }
  if (gScript.pump) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, 0)) {
      if (!GetMessageA(&msg, nullptr, 0, 0)) return 0;
      DispatchMessageA(&msg);
    }
  }
  // Input keeps arriving between frames.
  pushUserEvents(2);
  return gScript.ticks >= gScript.endAtTick ? 0 : 1;
}

void scriptShutdown() { ++gScript.shutdowns; }

struct ShellLoopTest : ::testing::Test {
  void SetUp() override {
    gScript = Script();
    shelltest::drainMessages();
    Hollin::GameEntryPoints game;
    game.winMain = &scriptWinMain;
    game.windowProcedure = &scriptProc;
    game.mainTick = &scriptTick;
    game.mainShutdown = &scriptShutdown;
    Hollin::setGameEntryPoints(game);
  }
  void TearDown() override {
    Hollin::setGameEntryPoints(Hollin::GameEntryPoints());
    shelltest::drainMessages();
  }
};

TEST_F(ShellLoopTest, DrainsEveryPendingEventBeforeEachTickAndEndsOnZero) {
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(gScript.ticks, 4);
  EXPECT_TRUE(gScript.queueEmptyAtEveryTick);
  EXPECT_EQ(gScript.shutdowns, 1);
  // The first queued message is dropped after start-up; the second delivered.
  EXPECT_EQ(gScript.delivered, (std::vector<UINT>{0x401}));
  EXPECT_TRUE(app.mThreadDone);
}

TEST_F(ShellLoopTest, TheMainRoutineRunsTheShellToTheGamesEnd) {
  char name[] = "vastmark-tolvane-2";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(realApp(1, argv), 0);
  EXPECT_EQ(gScript.ticks, 4);
  EXPECT_EQ(gScript.shutdowns, 1);
}

TEST_F(ShellLoopTest, WindowAndResponderOverridesWinUntilTheLaunchClearsThem) {
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.getGameResponder(), nullptr);
  EXPECT_EQ(app.getGameWindow(), nullptr);
  Hollin::GameOpenGLView view;
  app.mGameResponder = &view;
  EXPECT_EQ(app.getGameResponder(), &view);
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(app.mGameResponder, nullptr);
  EXPECT_EQ(app.getGameResponder(), nullptr);
}

TEST(ShellTermination, TheLastNoticeEndsTheProcessWithStatusZero) {
  EXPECT_EXIT(
      {
        Hollin::GameAppDelegate app;
        app.applicationWillTerminate();
      },
      ::testing::ExitedWithCode(0), "");
}

// The event loop's clock of the pacing tests: only sleeping advances it, so
// the game's frames take no time at all, as on a display without vertical
// sync that returns from every frame at once.
std::uint32_t gLoopMs = 0;
int gLoopSleeps = 0;
std::uint32_t loopNow() { return gLoopMs; }
void loopSleep(std::uint32_t ms) {
  gLoopMs += ms;
  ++gLoopSleeps;
}

TEST_F(ShellLoopTest, TheFrameLoopPacesItselfToSixtyFramesASecond) {
  gScript.endAtTick = 121;
  gLoopMs = 5000;
  gLoopSleeps = 0;
  Hollin::setEventLoopClock(&loopNow, &loopSleep);
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  Hollin::setEventLoopClock(nullptr, nullptr);
  EXPECT_EQ(gScript.ticks, 121);
  // Every frame but the last (which ends the loop) waited for its turn: 120
  // frames take two seconds on the loop's clock.
  EXPECT_EQ(gLoopSleeps, 120);
  EXPECT_EQ(gLoopMs - 5000, 2000u);
}

TEST_F(ShellLoopTest, NoUpdateCheckIsPretended) {
  shelltest::LogCapture capture;
  gScript.endAtTick = 1;
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  EXPECT_FALSE(capture.contains("Checking for newer version"));
  EXPECT_TRUE(capture.contains("No check for a newer version is made."));
}

// A user folder where the program's folders cannot be made: each is
// reported once, with the reason, and the program goes on.
TEST_F(ShellLoopTest, FoldersThatCannotBeMadeAreReportedOnceWithTheReason) {
  // A user folder of its own: the program's other suites, run beside this
  // one, make the folders in the shared one.
  const char* shared = std::getenv("XDG_DATA_HOME");
  const std::string before = shared ? shared : "";
  const std::string home = shelltest::uniqueTempPath("shell_blocked_home");
  ::mkdir(home.c_str(), 0700);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  Hollin::resetCachedPaths();
  struct Restore {
    const char* value;
    ~Restore() {
      if (value)
        setenv("XDG_DATA_HOME", value, 1);
      else
        unsetenv("XDG_DATA_HOME");
      Hollin::resetCachedPaths();
    }
  } restore{shared ? before.c_str() : nullptr};
  std::string user = Hollin::userDataPath();
  std::string blocker = user + "Scenarios";
  std::remove((blocker + "/Save Games").c_str());
  std::remove(blocker.c_str());
  shelltest::writeFile(blocker, "a file where a folder belongs");
  shelltest::LogCapture capture;
  gScript.endAtTick = 2;
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(gScript.ticks, 2);
  const std::string expected = "Cannot create the folder \"" + user + "Scenarios/Save Games\": Not a directory";
  auto lines = capture.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(expected) != std::string::npos; }),
            1)
      << (lines.empty() ? std::string() : lines.back());
  std::remove(blocker.c_str());
}

TEST_F(ShellLoopTest, AGameExceptionIsLoggedAndTheProgramFails) {
  shelltest::LogCapture capture;
  gScript.throwAtTick = 2;
  gScript.endAtTick = 100;
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 1);
  EXPECT_EQ(gScript.ticks, 2);
  EXPECT_EQ(gScript.shutdowns, 1);
  EXPECT_TRUE(capture.contains("ERROR [GameAppDelegate.cpp] Fatal error: map file missing"));

  gScript = Script();
  gScript.throwAtTick = 1;
  gScript.throwStd = false;
  EXPECT_EQ(app.run(), 1);
  EXPECT_EQ(gScript.shutdowns, 1);
  EXPECT_TRUE(capture.contains("ERROR [GameAppDelegate.cpp] the game ended with an unknown exception"));
}

TEST_F(ShellLoopTest, AGameThatEndsItselfGivesItsStatusWithoutTheShutdownHook) {
  gScript.endProcessAtTick = 2;
  gScript.endAtTick = 100;
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 3);
  EXPECT_EQ(gScript.ticks, 2);
  EXPECT_EQ(gScript.shutdowns, 0);
}

TEST_F(ShellLoopTest, DesktopQuitGoesThroughTheGamesCloseAndDestroyMessages) {
  gScript.quitAtFirstTick = true;
  gScript.endAtTick = 1000;
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(gScript.delivered, (std::vector<UINT>{0x401, WM_CLOSE, WM_DESTROY}));
  EXPECT_LT(gScript.ticks, 10);
  EXPECT_EQ(gScript.shutdowns, 1);
}

TEST_F(ShellLoopTest, TheQuitShortcutTakesTheSamePath) {
  gScript.quitAtFirstTick = true;
  gScript.quitByShortcut = true;
  gScript.endAtTick = 1000;
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(gScript.delivered, (std::vector<UINT>{0x401, WM_CLOSE, WM_DESTROY}));
}

TEST_F(ShellLoopTest, ASecondQuitRequestEndsAGameThatDoesNotAnswer) {
  gScript.quitAtFirstTick = true;
  gScript.quitRequests = 2;
  gScript.pump = false;
  gScript.endAtTick = 1000000;
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(gScript.ticks, 1);
  EXPECT_EQ(gScript.shutdowns, 1);
}

bool cancelDialog(Hollin::GX2SettingsDialog&) { return false; }

// The whole shell with the stand-in game: a real window and OpenGL context
// on the offscreen video driver. It runs in a child process that ends with
// _exit, so the graphics driver's own allocations at exit are not reported
// as leaks of this program.
int headlessRun() {
  std::string folder = shelltest::uniqueTempPath("headless");
  mkdir(folder.c_str(), 0755);
  if (chdir(folder.c_str()) != 0) return 10;
  std::remove("settings.cfg");
  // The settings file lives in the user folder; nothing is read from or
  // written to the working folder. A dialog that opened anyway would cancel.
  std::string user = folder + "/user", data = folder + "/data";
  mkdir(user.c_str(), 0755);
  mkdir(data.c_str(), 0755);
  SetGameFoldersForTest(data.c_str(), user.c_str());
  Hollin::GameAppDelegate::setSettingsDialogRunner(&cancelDialog);
  shelltest::writeFile(user + "/settings.cfg",
                       "0\r\n0\r\n0\r\n\"SCREEN_SIZE_X 800\"\r\n\"SCREEN_SIZE_Y 600\"\r\n\"MUSIC_ON\"\r\n"
                       "\"localhost\"\r\nNO_SETTINGS_DIALOG\r\nconfig\\text.csv\r\n\"\"\r\n"
                       "NO_STRETCHED_VIDEO\r\nWINDOWED_MODE\r\n");
  Hollin::TestGame::reset();
  Hollin::TestGame::install();
  Hollin::TestGame::clearColour[0] = 200;
  Hollin::TestGame::clearColour[1] = 100;
  Hollin::TestGame::clearColour[2] = 50;
  unsigned char pixel[4] = {0, 0, 0, 0};
  int frames = 0;
  Hollin::TestGame::afterPresent = [&] {
    ++frames;
    if (frames == 2) {
      // A Command-key combination that the desktop does not keep goes to the game.
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = SDLK_k;
      key.key.keysym.mod = KMOD_LGUI;
      SDL_PushEvent(&key);
    }
    if (frames != 3) return;
    glReadBuffer(GL_FRONT);
    glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The window's close button.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(Hollin::getMainWindow());
    SDL_PushEvent(&e);
  };
  Hollin::GameAppDelegate app;
  int status = app.run();
  if (status != 0) return 11;
  if (frames < 3) return 12;
  if (pixel[0] != 200 || pixel[1] != 100 || pixel[2] != 50) {
    fprintf(stderr, "pixel %d %d %d\n", pixel[0], pixel[1], pixel[2]);
    return 13;
  }
  const auto& m = Hollin::TestGame::receivedMessages;
  auto close = std::find(m.begin(), m.end(), WM_CLOSE);
  if (close == m.end() || std::find(close, m.end(), WM_DESTROY) == m.end()) return 14;
  if (std::find(m.begin(), m.end(), WM_KEYDOWN) == m.end()) return 18;
  if (!Hollin::TestGame::shutdownCalled) return 15;
  if (Hollin::getGameWindowWrapper() != nullptr) return 16;  // closed and released
  if (gWindowedMode != 1 || gScreenWidth != 800) return 17;
  if (access((folder + "/settings.cfg").c_str(), F_OK) == 0) return 19;
  return 0;
}

TEST(StandInGame, CancellingTheSettingsDialogEndsTheRunWithoutAWindow) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
  std::string folder = shelltest::uniqueTempPath("cancel");
  mkdir(folder.c_str(), 0755);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  // No file anywhere: the defaults stand, which show the dialog.
  std::string user = folder + "/user", data = folder + "/data";
  mkdir(user.c_str(), 0755);
  mkdir(data.c_str(), 0755);
  std::remove((user + "/settings.cfg").c_str());
  SetGameFoldersForTest(data.c_str(), user.c_str());
  gShowSettingsDialog = 1;
  Hollin::TestGame::reset();
  Hollin::TestGame::install();
  Hollin::GameAppDelegate::setSettingsDialogRunner(&cancelDialog);
  Hollin::GameAppDelegate app;
  EXPECT_EQ(app.run(), 0);
  EXPECT_TRUE(app.mPressedCancel);
  EXPECT_LE(Hollin::TestGame::ticks, 1);
  EXPECT_EQ(Hollin::getGameWindowWrapper(), nullptr);
  EXPECT_FALSE(std::ifstream("settings.cfg").good());
  EXPECT_FALSE(std::ifstream(user + "/settings.cfg").good());
  SetGameFoldersForTest(nullptr, nullptr);
  Hollin::GameAppDelegate::setSettingsDialogRunner(nullptr);
  Hollin::setGameEntryPoints(Hollin::GameEntryPoints());
  ASSERT_EQ(chdir(previous), 0);
}

TEST(HeadlessShell, ShowsAFrameAndQuitsThroughTheCloseMessage) {
  EXPECT_EXIT(
      {
        int code = headlessRun();
        fflush(stdout);
        fflush(stderr);
        _exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
