// Win32 window, message and message-box types and functions of the game's
// Win32 interface. Every message goes to the one game window procedure; the
// handle of a window is the game window object itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "WindowsCompat/WinTypes.h"

namespace Windows {

typedef void* HWND;
typedef void* HINSTANCE;
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HBRUSH;
typedef void* HMENU;
typedef void* HGDIOBJ;
typedef char* LPSTR;
typedef const char* LPCSTR;
// The message words keep their 32-bit published widths.
typedef std::uint32_t WPARAM;
typedef std::int32_t LPARAM;
typedef std::int32_t LRESULT;
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef tagMSG MSG;

struct tagWNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef tagWNDCLASSA WNDCLASSA;

struct tagWNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};
typedef tagWNDCLASSEXA WNDCLASSEXA;

// The published record size of the 32-bit interface.
constexpr UINT kWndClassExSize = 48;

// Messages.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOVING = 0x0216;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// Virtual key codes used by the view.
constexpr UINT VK_BACK = 8;
constexpr UINT VK_TAB = 9;
constexpr UINT VK_RETURN = 13;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 27;
constexpr UINT VK_PRIOR = 33;
constexpr UINT VK_NEXT = 34;
constexpr UINT VK_END = 35;
constexpr UINT VK_HOME = 36;
constexpr UINT VK_LEFT = 37;
constexpr UINT VK_UP = 38;
constexpr UINT VK_RIGHT = 39;
constexpr UINT VK_DOWN = 40;
constexpr UINT VK_INSERT = 45;
constexpr UINT VK_DELETE = 46;
constexpr UINT VK_NUMPAD0 = 96;
constexpr UINT VK_DECIMAL = 110;
constexpr UINT VK_F1 = 112;

// Message boxes.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The handle every input message of the game view carries, and the desktop.
inline HWND const kViewMessageHandle = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-4));
inline HWND const kDesktopHandle = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-5));

// ---- The message queue ---------------------------------------------------

void startupWindowMessages();
void cleanupWindowMessages();
// Appends one message (time 0, point 0,0) under the queue lock; never fails.
void addWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sets the quit flag and queues WM_QUIT; the exit code is not kept.
void PostQuitMessage(int exitCode);
// Copies the front message; removes it only for a removal flag of exactly 1.
// An empty queue answers 0 after passing the game's suspend point.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlag);
// Answers 0 once after PostQuitMessage (the queue untouched); otherwise takes
// the front message, or answers 0 at once on an empty queue (never waits).
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
// Calls the game's window procedure (gameWindProc).
LRESULT DispatchMessageA(const MSG* msg);
BOOL IsDialogMessageA(HWND hwnd, MSG* msg);
// Removes the one message at the front, if any.
void clearWindowMessages();
// Removes every message in order and calls `procedure` for each, the lock
// released meanwhile.
void sendWindowMessages(WNDPROC procedure);
// Number of queued messages (tests and diagnostics).
size_t queuedWindowMessageCount();

// ---- Window classes and inert window functions ---------------------------

extern std::deque<tagWNDCLASSEXA> gWindowClasses;

UINT RegisterClassExA(const WNDCLASSEXA* record);
UINT RegisterClassA(const WNDCLASSA* record);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
HWND GetDesktopWindow();

BOOL UpdateWindow(HWND);
BOOL ClientToScreen(HWND, POINT*);
int GetSystemMetrics(int index);
BOOL MoveWindow(HWND, int, int, int, int, BOOL);
BOOL ShowWindow(HWND, int);
HWND GetDlgItem(HWND, int);
BOOL EnableWindow(HWND, BOOL);
BOOL EndDialog(HWND, int);
LONG GetWindowLongA(HWND, int);
BOOL AdjustWindowRect(RECT*, DWORD, BOOL);
BOOL AdjustWindowRectEx(RECT*, DWORD, BOOL, DWORD);
LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM);
DWORD GetClassLongA(HWND, int);
LONG SetWindowLongA(HWND, int, LONG);
BOOL SetWindowPlacement(HWND, const void*);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND);
HWND SetFocus(HWND);
HBRUSH GetSysColorBrush(int);

// ---- Functions on the game window (the shell provides them) ---------------

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
BOOL CloseWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL GetCursorPos(POINT* point);
// Whether the pointer is over the game window and the window has the
// keyboard: GetCursorPos keeps the last position inside the window when the
// pointer leaves it, which must not count as a pointer held at its edge.
BOOL IsCursorInGameWindow();
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
int ShowCursor(BOOL show);
int Win32ShowCursor(BOOL show);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);

// ---- Pure parts of the above, shared with the shell ------------------------

// The answer of an alert panel.
enum AlertAnswer { kAlertDefault = 0, kAlertAlternate = 1, kAlertOther = 2 };
// The box kind of a message-box type: 0 OK, 1 yes/no(/cancel), -1 other.
int messageBoxRow(UINT type);
// The MessageBoxA result of an answer for a type (0 outside the table).
int messageBoxResult(UINT type, int answer);

// Cursor rescaling settings: while gUseHardcodedResolution is set, the
// reported cursor position is scaled from the hard-coded to the simulated
// size.
extern int gUseHardcodedResolution;
extern int gHardcodedWidth;
extern int gHardcodedHeight;
extern int gSimulatedWidth;
extern int gSimulatedHeight;

// GetCursorPos from a location in window coordinates with the origin at the
// bottom-left of the frame (x, yFromBottom) and the frame's size.
POINT cursorPosFromWindowLocation(double x, double yFromBottom, double frameWidth, double frameHeight,
                                  bool frontmost);

}  // namespace Windows

namespace Hollin {
// 1 while the application is active (kept by the shell).
extern int gIsGameFrontmost;
// The game thread's suspension point; the message queue passes it when empty.
bool goodSuspendPoint();
// Suspends (true) or releases (false) the game thread at its next suspend point.
void setGameSuspended(bool suspended);
}  // namespace Hollin
