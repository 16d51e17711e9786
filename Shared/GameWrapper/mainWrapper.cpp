#include "GameWrapper/mainWrapper.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "Elements/Logging.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "WindowsCompat/Time.h"

namespace Windows {
OpaqueMemPool startMemoryPool() { return nullptr; }
void cleanMemoryPool(OpaqueMemPool) {}
}  // namespace Windows

namespace Hollin {

namespace {
Logging memLog("memHashingWatcher", nullptr, Logging::kError);
std::recursive_mutex gAppLock;

unsigned long long readPageIns() {
  // Pages read in from swap since boot.
  FILE* file = fopen("/proc/vmstat", "r");
  if (file == nullptr) return 0;
  char name[64];
  unsigned long long value = 0, result = 0;
  while (fscanf(file, "%63s %llu", name, &value) == 2) {
    if (strcmp(name, "pswpin") == 0) {
      result = value;
      break;
    }
  }
  fclose(file);
  return result;
}

unsigned long long (*gPageInCounter)() = &readPageIns;
unsigned long long gLastPageIns = 0;
int gNextLoopLikely = 0;
Windows::DWORD gLastTime = 0;
}  // namespace

int gNormalEvents = 1;
int gGameActive = 1;

void giveOSTime() { giveOSTime(10); }

void beginOSAccess() { gAppLock.lock(); }
void endOSAccess() { gAppLock.unlock(); }

void ProcessEventsForMs(int ms) {
  SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  Uint64 start = SDL_GetTicks64();
  do {
    SDL_Event event;
    if (SDL_PollEvent(&event) && GameAppDelegate::getMain()) GameAppDelegate::getMain()->sendEvent(event);
  } while (SDL_GetTicks64() - start < static_cast<Uint64>(ms < 0 ? 0 : ms));
}

void requestMainWindowClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_Window* window = getMainWindow();
  event.window.windowID = window ? SDL_GetWindowID(window) : 0;
  SDL_PushEvent(&event);
}

void suspendGameThread(bool active) { gGameActive = active ? 1 : 0; }

int showGX2SettingsDialog(const char* path) {
  GameAppDelegate* application = GameAppDelegate::getMain();
  return application && application->showGX2SettingsDialog(path) ? 1 : 0;
}

void setPageInCounter(unsigned long long (*counter)()) { gPageInCounter = counter ? counter : &readPageIns; }

void flagNextLoopLikelyHashing() { gNextLoopLikely = 1; }

int loadingWatchMemHashing() {
  int paused = 0;
  for (;;) {
    unsigned long long sample = gPageInCounter();
    unsigned long long growth = sample >= gLastPageIns ? sample - gLastPageIns : 0;
    gLastPageIns = sample;
    if (growth <= 100) return paused ? 1 : 0;
    memLog.debug("----- Paws ------");
    giveOSTime(2000);
    if (++paused >= 5) return 1;
  }
}

int loopedWatchMemHashing() {
  Windows::DWORD nowMs = Windows::GetTickCount();
  int result = 0;
  if (gNextLoopLikely) {
    gNextLoopLikely = 0;
    result = loadingWatchMemHashing();
  } else if (nowMs - gLastTime > 2000) {
    result = loadingWatchMemHashing();
  }
  gLastTime = nowMs;
  return result;
}

}  // namespace Hollin
