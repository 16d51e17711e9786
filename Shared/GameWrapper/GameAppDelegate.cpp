#include "GameWrapper/GameAppDelegate.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>

#include "Elements/CommandQueue/CommandQueue.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "Elements/Paths.h"
#include "Elements/Prefs.h"
#include "GameWrapper/SettingsDialogUI.h"
#include "GameWrapper/ShellStrings.h"
#include "GameWrapper/mainWrapper.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/Time.h"
#include "WindowsCompat/WinUser.h"

namespace Hollin {

HX_FILE_LOGGER(log);

GameAppDelegate* gAppDelegate = nullptr;

namespace {

GameAppDelegate::SettingsDialogRunner gDialogRunner = nullptr;

// Whether an Alt key is down, asked of the X server directly: before the
// game has a window of its own the desktop tells SDL nothing about the keys.
bool x11AltKeyDown() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || strcmp(driver, "x11") != 0) return false;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (x11 == nullptr) return false;
  using OpenDisplay = void* (*)(const char*);
  using QueryKeymap = int (*)(void*, char*);
  using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
  using CloseDisplay = int (*)(void*);
  auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto queryKeymap = reinterpret_cast<QueryKeymap>(dlsym(x11, "XQueryKeymap"));
  auto toKeycode = reinterpret_cast<KeysymToKeycode>(dlsym(x11, "XKeysymToKeycode"));
  auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"));
  bool down = false;
  if (openDisplay && queryKeymap && toKeycode && closeDisplay) {
    if (void* display = openDisplay(nullptr)) {
      char keys[32] = {0};
      queryKeymap(display, keys);
      for (unsigned long keysym : {0xFFE9UL, 0xFFEAUL}) {  // Alt_L, Alt_R
        unsigned char code = toKeycode(display, keysym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8)))) down = true;
      }
      closeDisplay(display);
    }
  }
  dlclose(x11);
  return down;
}

std::uint32_t currentKeyModifiers() {
  SDL_PumpEvents();
  bool alt = (SDL_GetModState() & KMOD_ALT) != 0 || x11AltKeyDown();
  return alt ? kOptionKeyModifier : 0;
}

}  // namespace

void keepGraphicsDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name == nullptr || name[0] == '\0') return 0;
        if (strstr(name, "_dri.so") || strstr(name, "EGL_mesa") || strstr(name, "GLX_mesa") ||
            strstr(name, "gallium")) {
          if (void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
        }
        return 0;
      },
      nullptr);
}

namespace {

void raiseGameWindow() {
  if (SDL_Window* w = getMainWindow()) SDL_RaiseWindow(w);
}

// The system log of the update check.
void systemLog(const char* text) { writeSystemLog(text); }

}  // namespace

GameAppDelegate::GameAppDelegate() { gAppDelegate = this; }

GameAppDelegate::~GameAppDelegate() {
  if (gAppDelegate == this) gAppDelegate = nullptr;
}

GameAppDelegate* GameAppDelegate::getMain() { return gAppDelegate; }

void GameAppDelegate::setSettingsDialogRunner(SettingsDialogRunner runner) { gDialogRunner = runner; }

int GameAppDelegate::run() {
  installPrefsLoggingReader();
  // SDL counts a press as the second of a double click when it lies within
  // 32 pixels of the first on each axis; desktops use a few pixels, and at
  // 32 two quick clicks on neighbouring buttons of the side bar lose the
  // second (it arrives as a double click, which a button only swallows).
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log.error("cannot start the desktop services: %s", SDL_GetError());
    return 1;
  }
  setKeyModifierSource(&currentKeyModifiers);
  setSelectWindowHandler(&raiseGameWindow);
  exitStatus = 0;
  applicationDidFinishLaunching();
  setKeyModifierSource(nullptr);
  setSelectWindowHandler(nullptr);
  releaseIcons();
  keepGraphicsDriverLoaded();
  SDL_Quit();
  return exitStatus;
}

void GameAppDelegate::applicationDidFinishLaunching() {
  gAppDelegate = this;
  // The main-thread command queue's timer runs on this loop.
  gRunLoopCF = GetMainEventLoop();
  mGameWindow = nullptr;
  mGameResponder = nullptr;
  lastRelease = static_cast<long>(time(nullptr));
  Windows::initPerformanceCounter();
  // A failed start is reported and ends the program with a non-zero status:
  // a shell that stayed idle without a window would leave the desktop
  // waiting on a program that does nothing.
  if (gameSystemInits() == 0) {
    try {
      throw std::runtime_error("gameSystemInits failed");
    } catch (const std::exception& e) {
      if (log.isEnabled(Logging::kError)) log.message("ERROR", e);
    }
    exitStatus = 1;
    return;
  }
  mGameQuitThrown = false;
  mThreadDone = true;
  mAppQuitThrown = false;
  mQuitRequested = false;
  beginOSAccess();
  mHoldsAppLock = true;
  mLaunched = true;
  mainWinThreadProc();
  if (mHoldsAppLock) {
    mHoldsAppLock = false;
    endOSAccess();
  }
}

void GameAppDelegate::applicationWillTerminate() {
  if (mHoldsAppLock) {
    mHoldsAppLock = false;
    endOSAccess();
  }
  std::exit(0);
}

void GameAppDelegate::mainWinThreadProc() {
  gameThread = std::this_thread::get_id();
  setMainThread();
  checkForUpdates();

  // The folders the program keeps its files in, below the user folder.
  try {
    std::string base = userDataPath();
    for (const std::string& dir : thePrefs().defaultsArray("dataDirs")) {
      if (dir.empty() || dir[0] == '/' || dir.find("..") != std::string::npos) continue;
      std::string why;
      if (!CreatePathIfNeeded((base + dir).c_str(), &why))
        log.error("Cannot create the folder \"%s%s\": %s", base.c_str(), dir.c_str(), why.c_str());
    }
  } catch (const std::exception& e) {
    if (log.isEnabled(Logging::kError)) log.message("ERROR", e);
  }

  gNormalEvents = 0;
  mThreadDone = false;
  try {
    gameMainEntryPoint();
    keepGraphicsDriverLoaded();
    Windows::clearWindowMessages();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
    FramePacer pacer;
    for (;;) {
      SDL_Event event;
      if (SDL_PollEvent(&event)) {
        sendEvent(event);
        continue;
      }
      fireTimers();
      if (mAppQuitThrown) break;
      if (gGameActive) {
        const GameEntryPoints& game = gameEntryPoints();
        if (game.mainTick == nullptr || game.mainTick() == 0) break;
      }
      // However fast the tick returns (no vertical sync, a suspended game),
      // the loop never spins.
      pacer.endFrame();
    }
  } catch (const ProcessEnd& end) {
    // The game ended itself (it has logged why when the status is not 0).
    exitStatus = end.status;
    quitGameThread();
    return;
  } catch (const std::exception& e) {
    // A fatal error of the game: reported, and the run has failed.
    log.error("%s", e.what());
    exitStatus = 1;
  } catch (...) {
    log.error("the game ended with an unknown exception");
    exitStatus = 1;
  }
  try {
    const GameEntryPoints& game = gameEntryPoints();
    if (game.mainShutdown) game.mainShutdown();
  } catch (const std::exception& e) {
    log.error("%s", e.what());
    exitStatus = 1;
  } catch (...) {
    log.error("the game's shutdown ended with an unknown exception");
    exitStatus = 1;
  }
  quitGameThread();
}

void GameAppDelegate::fireTimers() {
  Uint64 now = SDL_GetTicks64();
  if (now >= mNextMouseWatch) {
    // Without input the game still hears of the mouse once a second.
    mNextMouseWatch = now + 1000;
    if (GameOpenGLView* view = getGameResponder()) {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      view->setKeyWindow(SDL_GetKeyboardFocus() == getGameWindow());
      view->watchMouse(static_cast<float>(x), static_cast<float>(y), GameOpenGLView::flagsFromSDL(SDL_GetModState()));
    }
  }
  fireDueEventLoopTimers(Windows::GetTickCount());
}

void GameAppDelegate::quitGameThread() {
  mThreadDone = true;
  if (BasicHWNDImp* window = gLastWind) {
    window->close();
    delete window;
  }
  // The process ends when run() returns to the program's entry.
}

void GameAppDelegate::checkForUpdates() {
  mGotUpdatesResponse = false;
  updateStatus(nullptr, false);
  // There is no update server: say so rather than pretend to ask one.
  if (!mIsNewerVersion) systemLog("No check for a newer version is made.");
}

void GameAppDelegate::updateStatus(const char* newestVersion, bool isNewer) {
  mNewestVersionString[0] = '\0';
  mIsNewerVersion = false;
  if (newestVersion != nullptr) {
    char line[256];
    snprintf(line, sizeof(line),
             isNewer ? "Newest game version: %s, is newer than current version."
                     : "Newest game version: %s, is current. No need to update.",
             newestVersion);
    systemLog(line);
    copyBounded(mNewestVersionString, sizeof(mNewestVersionString), newestVersion);
    mIsNewerVersion = isNewer;
  }
  mGotUpdatesResponse = true;
}

void settingsFilePaths(const char* path, std::string* readPath, std::string* writePath) {
  readPath->clear();
  writePath->clear();
  if (path == nullptr || path[0] == '\0') return;
  if (path[0] == '/') {
    *readPath = *writePath = path;
    return;
  }
  // A game path: read as the game's start-up reads it (user folder, then
  // mod, then data folder) and written into the user folder only, never
  // beside the program.
  GameFileLocation found;
  if (LocateGameFile(path, found)) *readPath = found.fullPath;
  if (!GameFileWritePath(path, *writePath)) writePath->clear();
  if (readPath->empty()) *readPath = *writePath;
}

bool GameAppDelegate::showGX2SettingsDialog(const char* path) {
  mPressedCancel = false;
  std::string readPath, writePath;
  settingsFilePaths(path, &readPath, &writePath);
  GX2SettingsDialog dialog(writePath.c_str(), readPath.c_str());
  dialog.load();
  bool confirmed = gDialogRunner ? gDialogRunner(dialog) : runSettingsDialogModal(dialog);
  if (!confirmed) {
    mPressedCancel = true;
    return dialog.cancel() != 0;
  }
  // The drawn dialog stores the choices itself (and stays open while that
  // fails); a dialog run another way is stored here. A failure is logged
  // and the settings are not accepted.
  if (dialog.confirmed()) return true;
  return dialog.confirm() != 0;
}

void GameAppDelegate::applicationDidBecomeActive() { gIsGameFrontmost = 1; }
void GameAppDelegate::applicationWillResignActive() { gIsGameFrontmost = 0; }

void GameAppDelegate::applicationWillHide() {
  if (gWindowedMode) return;
  if (BasicHWNDImp* w = getGameWindowWrapper()) w->startTemporaryWindowedMode();
}

void GameAppDelegate::applicationDidUnhide() {
  if (gWindowedMode) return;
  // The display starts from its own mode again before the game takes it.
  resetMainDisplay(getMainWindow());
  if (BasicHWNDImp* w = getGameWindowWrapper()) {
    w->doneTemporaryWindowedMode();
    if (SDL_Window* window = w->getGameWindow()) {
      SDL_RaiseWindow(window);
      SDL_SetWindowInputFocus(window);
    }
  }
}

void GameAppDelegate::applicationShouldTerminate() {
  if (mQuitRequested) {
    log.error("second quit request: ending the frame loop");
    mAppQuitThrown = true;
    return;
  }
  mQuitRequested = true;
  Windows::HWND hwnd = getGameWindowWrapper();
  Windows::PostMessageA(hwnd, Windows::WM_CLOSE, 0, 0);
  Windows::PostMessageA(hwnd, Windows::WM_DESTROY, 0, 0);
  // Without a game tick nothing would read the messages.
  if (gameEntryPoints().mainTick == nullptr) mAppQuitThrown = true;
}

void GameAppDelegate::idle() {
  endOSAccess();
  giveOSTime(100);
  beginOSAccess();
}

bool GameAppDelegate::isMainThread() const { return std::this_thread::get_id() == gameThread; }

BasicHWNDImp* GameAppDelegate::getGameWindowWrapper() const { return Hollin::getGameWindowWrapper(); }
SDL_Window* GameAppDelegate::getGameWindow() const { return mGameWindow ? mGameWindow : getMainWindow(); }
GameOpenGLView* GameAppDelegate::getGameResponder() const {
  if (mGameResponder) return mGameResponder;
  BasicHWNDImp* w = Hollin::getGameWindowWrapper();
  return w ? w->getResponder() : nullptr;
}

void GameAppDelegate::dispatchToView(const SDL_Event& event) {
  GameOpenGLView* view = getGameResponder();
  if (view == nullptr) return;
  view->setKeyWindow(SDL_GetKeyboardFocus() == getGameWindow());
  if (event.type == SDL_KEYDOWN) {
    // The text a key types arrives as the next event; it belongs to it.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
      SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
      view->handleSDLKey(event.key, next.text.text);
      return;
    }
    view->handleSDLKey(event.key, nullptr);
    return;
  }
  view->handleSDLEvent(event);
}

void GameAppDelegate::sendEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      applicationShouldTerminate();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          applicationShouldTerminate();
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          applicationDidBecomeActive();
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          applicationWillResignActive();
          return;
        case SDL_WINDOWEVENT_MINIMIZED:
          applicationWillHide();
          return;
        case SDL_WINDOWEVENT_RESTORED:
          applicationDidUnhide();
          return;
        default:
          break;
      }
      if (!gNormalEvents) dispatchToView(event);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (gNormalEvents) return;
      uint16_t mods = event.key.keysym.mod;
      SDL_Keycode sym = event.key.keysym.sym;
      if (sym == SDLK_HELP) {
        dispatchToView(event);
        return;
      }
      if (mods & KMOD_GUI) {
        BasicHWNDImp* w = getGameWindowWrapper();
        if (w && w->isFullscreen() && sym == SDLK_TAB && !event.key.repeat) {
          if (event.type == SDL_KEYDOWN && w->getGameWindow()) SDL_MinimizeWindow(w->getGameWindow());
          return;
        }
        static const char* passCommandKeys = localizedString("GameWrapper", "passthroughCommands", "");
        if (sym > 0 && sym < 128 && strchr(passCommandKeys, static_cast<int>(sym)) != nullptr) {
          // The desktop's own shortcut: quit.
          if (event.type == SDL_KEYDOWN && sym == 'q') applicationShouldTerminate();
          return;
        }
      }
      dispatchToView(event);
      return;
    }
    default:
      if (!gNormalEvents) dispatchToView(event);
      return;
  }
}

}  // namespace Hollin

int realApp(int, char**) {
  Hollin::GameAppDelegate application;
  return application.run();
}
