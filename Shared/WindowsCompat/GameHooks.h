// The few plain functions through which the application shell reaches the
// game: start it, hand it window messages, tick it and shut it down.
#pragma once

#include "WindowsCompat/WinUser.h"

namespace Windows {
typedef int (*WinMainProc)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
}

namespace Hollin {

// The game's entry points. The game's start-up code installs its own
// (WinMain, MessageHandlingProcedure, gameMainTick, gameMainShutdown);
// until then the hooks answer as a game that does nothing would.
struct GameEntryPoints {
  Windows::WinMainProc winMain = nullptr;
  Windows::WNDPROC windowProcedure = nullptr;
  int (*mainTick)() = nullptr;
  void (*mainShutdown)() = nullptr;
};
void setGameEntryPoints(const GameEntryPoints& entryPoints);
const GameEntryPoints& gameEntryPoints();

// The game ends the process with a status (a refused window or display
// mode, a cancelled settings dialog): thrown from the game's code, caught by
// the shell, which then ends with that status and runs nothing more of the
// game.
struct ProcessEnd {
  int status;
};

// Vector-unit flag of the host; nothing reads it.
extern int gAltivec;
void checkAltivec();

}  // namespace Hollin

// Returns 1 (a 0 would stop the launch).
int gameSystemInits();
// Calls WinMain(0, 0, "", 0) and returns its result.
int gameMainEntryPoint();
// The game's window procedure with the same arguments.
Windows::LRESULT gameWindProc(Windows::HWND hwnd, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam);
void gameSuspendedRender();
void gameSystemCleanup();
// Ends the process at once with status 1, without any shutdown.
[[noreturn]] void gameQuitRequested();
[[noreturn]] void defaultGameQuitHandler();
int getMaxVertexPrograms();
