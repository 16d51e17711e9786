// The application shell around the game: launch, the frame loop (all
// pending desktop events, then one game tick), the routing of desktop
// events to the game view, the desktop quit request, activation and hiding,
// the (absent) software-update check and the settings dialog.
#pragma once

#include <SDL.h>

#include <string>
#include <thread>

#include "Elements/GX2Settings.h"
#include "GameWrapper/GameWindowWrapper.h"

namespace Hollin {

class GameAppDelegate {
 public:
  GameAppDelegate();
  ~GameAppDelegate();
  GameAppDelegate(const GameAppDelegate&) = delete;
  GameAppDelegate& operator=(const GameAppDelegate&) = delete;

  static GameAppDelegate* getMain();

  // The whole run: starts the desktop services, launches, runs the frame
  // loop until the game ends and answers the exit status.
  int run();

  void applicationDidFinishLaunching();
  void mainWinThreadProc();
  void quitGameThread();

  // This build has no update framework: the answer is "no newer version".
  void checkForUpdates();
  void updateStatus(const char* newestVersion, bool isNewer);

  // Runs the modal settings dialog on a settings file; false when cancelled.
  bool showGX2SettingsDialog(const char* path);

  // The desktop's last notice before the process ends: the launch's hold on
  // the OS-access lock is given back and the process ends with status 0.
  // The shell's own quit path is applicationShouldTerminate; nothing on this
  // desktop sends this notice by itself.
  [[noreturn]] void applicationWillTerminate();

  void applicationDidBecomeActive();
  void applicationWillResignActive();
  void applicationWillHide();
  void applicationDidUnhide();
  // A quit request from the desktop (close button, quit shortcut, SIGTERM):
  // the game's window gets its close and destroy messages, so the game's own
  // exit path runs. A second request while the first is pending ends the
  // frame loop.
  void applicationShouldTerminate();

  void idle();
  void watchReleasePools() {}
  bool isMainThread() const;

  BasicHWNDImp* getGameWindowWrapper() const;
  // mGameWindow / mGameResponder when set, else the game window object's.
  SDL_Window* getGameWindow() const;
  GameOpenGLView* getGameResponder() const;

  // Routes one desktop event (the application object's dispatch).
  void sendEvent(const SDL_Event& event);

  // Replaces the modal settings dialog (tests; a headless start).
  using SettingsDialogRunner = bool (*)(GX2SettingsDialog& dialog);
  static void setSettingsDialogRunner(SettingsDialogRunner runner);

  bool mPressedCancel = false;
  bool mThreadDone = true;
  bool mAppQuitThrown = false;
  bool mGameQuitThrown = false;
  bool mQuitRequested = false;
  bool mGotUpdatesResponse = false;
  bool mIsNewerVersion = false;
  char mNewestVersionString[128] = {0};
  long lastRelease = 0;
  // Overrides of the game window and its responder for the event dispatch;
  // cleared at launch.
  SDL_Window* mGameWindow = nullptr;
  GameOpenGLView* mGameResponder = nullptr;
  std::thread::id gameThread;
  int exitStatus = 0;

 private:
  void dispatchToView(const SDL_Event& event);
  void fireTimers();
  bool mLaunched = false;
  bool mHoldsAppLock = false;
  Uint64 mNextMouseWatch = 0;
};

extern GameAppDelegate* gAppDelegate;

// The GL driver keeps a few allocations of its own to the end. SDL unloads
// it when it quits or the window closes, and a leak report would then show
// those allocations without any module to name them by; kept loaded, they
// are reported under the driver's own name (the sanitizer tests suppress
// them by it).
void keepGraphicsDriverLoaded();

// Where the settings dialog reads and writes the settings file `path`: an
// absolute path is used as given; a relative one is a game path, read from
// the first of the user, mod and data folders that holds it and written into
// the user folder. Empty when there is no such place.
void settingsFilePaths(const char* path, std::string* readPath, std::string* writePath);

}  // namespace Hollin

// The application's main routine: runs the shell with one delegate until the
// game ends and answers the exit status. The program's entry hands it the
// process arguments unchanged; the shell itself takes none.
int realApp(int argc, char** argv);
