// The program's life cycle: WinMain builds every table and singleton of the
// game in one fixed order behind the loading picture and bar, gameMainTick
// runs one frame (front end or game), MessageHandlingProcedure turns the
// window messages into input, and ShutDown tears everything down in its own
// fixed order when the main window is destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "WindowsCompat/WinUser.h"

class CImage;

// The window-message record; its wParam is WinMain's answer.
extern Windows::MSG msg;
extern Windows::HINSTANCE AppInstance;
extern const char* const AppName;
extern const char* const GlobalClassName;
extern int32_t HarrowPort;
// The loading picture while it is shown (start-up, a game's first frames).
extern CImage* pLoadImage;

// Frame-loop state.
extern int32_t isActive;
extern int32_t isShutDown;
extern int32_t gWait;
extern int32_t bInMainLoop;
extern int32_t last;

// The window's icon: resource 101, the picture of the data folder.
constexpr int kIconResource = 101;
constexpr const char* kIconPicture = "GFX/icon.bmp";

// The built-in lobby host; "settings.cfg" may name another.
constexpr const char* kDefaultLobbyHost = "localhost";
constexpr int32_t kDefaultLobbyPort = 33943;

int WinMain(Windows::HINSTANCE instance, Windows::HINSTANCE previous, Windows::LPSTR commandLine, int showCommand);
int gameMainTick();
Windows::LRESULT MessageHandlingProcedure(Windows::HWND window, Windows::UINT message, Windows::WPARAM wParam,
                                          Windows::LPARAM lParam);
Windows::LRESULT default_window_proc(Windows::HWND window, Windows::UINT message, Windows::WPARAM wParam,
                                     Windows::LPARAM lParam);
void ShutDown();
void gameMainShutdown();
// Services one pending window message (the file layer calls it whenever a
// file closes, so long loads keep the window alive).
void DrawLoadingMessage(int count);
void ShowLoadingMessage(char* text);

// Hands the life cycle to the application shell (in place of its stand-in
// game) and connects the file layer's loading display, the history file's
// date and the graphics layer's hooks (its screenshot writer).
void InstallGameEntryPoints();

// Ends the process with `status`. A non-zero status is logged first as an
// error line naming the cause. The shell catches the request (it is thrown
// as Hollin::ProcessEnd), so nothing else of the game runs after it.
[[noreturn]] void EndProcess(int status, const char* cause);

// The headless self-check: with VT2_SCREENSHOT_AND_QUIT set, the first
// frame that drew a front-end page (the main menu the program opens on) is
// saved with SaveScreen and the window is closed the way a user's close
// button closes it.
constexpr const char* kScreenshotAndQuitVariable = "VT2_SCREENSHOT_AND_QUIT";

// What tests of the life cycle watch and set.
namespace LifeCycle {
// Called with the name of each singleton or table as start-up creates it
// and shutdown deletes it, and with "bar <percent> <key>" for each loading
// bar step.
using Recorder = void (*)(const std::string& step);
void SetRecorder(Recorder recorder);
// The millisecond clock of the pings and the lag checks (the platform's
// tick count by default).
void SetMillisecondClock(uint32_t (*clock)());
// The 10 ms sleep at the start of every tick (on by default).
void SetTickSleep(bool on);
// Whether the self-check asked for a screenshot and has taken it.
bool ScreenshotTaken();
// Clears the frame-loop flags and the pending quit (between tests).
void ResetFrameState();
}  // namespace LifeCycle
