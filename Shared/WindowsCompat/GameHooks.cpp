/*
 * Passes start-up and window messages on to the entry points the game installs with
 * setGameEntryPoints, looking them up afresh at each call; with none installed, start-up returns 0
 * and messages get the default handling.
 */
#include "WindowsCompat/GameHooks.h"

#include <cstdlib>

namespace Hollin {

int gAltivec = 0;

namespace {
GameEntryPoints gEntryPoints;
}

void setGameEntryPoints(const GameEntryPoints& entryPoints) { gEntryPoints = entryPoints; }
const GameEntryPoints& gameEntryPoints() { return gEntryPoints; }

// This host has no vector unit of that kind; the flag keeps its value.
void checkAltivec() {}

}  // namespace Hollin

int gameSystemInits() { return 1; }

int gameMainEntryPoint() {
  // Static and writable, since winMain takes a non-const LPSTR and may keep the pointer.
  static char emptyCommandLine[1] = "";
  const Hollin::GameEntryPoints& game = Hollin::gameEntryPoints();
  if (game.winMain == nullptr) return 0;
  return game.winMain(nullptr, nullptr, emptyCommandLine, 0);
}

Windows::LRESULT gameWindProc(Windows::HWND hwnd, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam) {
  const Hollin::GameEntryPoints& game = Hollin::gameEntryPoints();
  if (game.windowProcedure == nullptr) return Windows::DefWindowProcA(hwnd, message, wParam, lParam);
  return game.windowProcedure(hwnd, message, wParam, lParam);
}

void gameSuspendedRender() {}
void gameSystemCleanup() {}
void gameQuitRequested() { defaultGameQuitHandler(); }
// _Exit runs no atexit handlers and no static destructors.
void defaultGameQuitHandler() { _Exit(1); }
int getMaxVertexPrograms() { return 20; }
