// The window-class list, the inert window functions and the pure parts of
// the message box and the cursor query.
#include <cmath>

#include "WindowsCompat/Icons.h"
#include "WindowsCompat/WinUser.h"

namespace Windows {

// Registered classes in order of registration. Nothing is merged, so registering a name twice
// leaves two entries.
std::deque<tagWNDCLASSEXA> gWindowClasses;

int gUseHardcodedResolution = 0;
int gHardcodedWidth = 800;
int gHardcodedHeight = 600;
int gSimulatedWidth = 800;
int gSimulatedHeight = 600;

UINT RegisterClassExA(const WNDCLASSEXA* record) {
  if (record == nullptr) return 0;
  // The record is copied, but its strings are kept as bare pointers, so the caller's texts must
  // outlive the entry.
  gWindowClasses.push_back(*record);
  return 1;
}

UINT RegisterClassA(const WNDCLASSA* record) {
  if (record == nullptr) return 0;
  WNDCLASSEXA ex{};
  ex.cbSize = kWndClassExSize;
  ex.style = record->style;
  ex.lpfnWndProc = record->lpfnWndProc;
  ex.cbClsExtra = record->cbClsExtra;
  ex.cbWndExtra = record->cbWndExtra;
  ex.hInstance = record->hInstance;
  ex.hIcon = record->hIcon;
  ex.hCursor = record->hCursor;
  ex.hbrBackground = record->hbrBackground;
  ex.lpszMenuName = record->lpszMenuName;
  ex.lpszClassName = record->lpszClassName;
  ex.hIconSm = nullptr;
  // Passing the address of a local is fine here, since RegisterClassExA stores a copy of the
  // record.
  return RegisterClassExA(&ex);
}

// Answers failure and leaves gWindowClasses as it is, so a registered class stays listed.
BOOL UnregisterClassA(LPCSTR, HINSTANCE) { return 0; }
HWND GetDesktopWindow() { return kDesktopHandle; }

BOOL UpdateWindow(HWND) { return 0; }
BOOL ClientToScreen(HWND, POINT*) { return 0; }
int GetSystemMetrics(int) { return 0; }
BOOL MoveWindow(HWND, int, int, int, int, BOOL) { return 0; }
BOOL ShowWindow(HWND, int) { return 0; }
HWND GetDlgItem(HWND, int) { return nullptr; }
BOOL EnableWindow(HWND, BOOL) { return 0; }
BOOL EndDialog(HWND, int) { return 0; }
LONG GetWindowLongA(HWND, int) { return 0; }
BOOL AdjustWindowRect(RECT*, DWORD, BOOL) { return 0; }
// Reports success with the rectangle untouched: window and client size count as equal.
BOOL AdjustWindowRectEx(RECT*, DWORD, BOOL, DWORD) { return 1; }
// Of the default handling only the window's icon has a meaning here.
LRESULT DefWindowProcA(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETICON) return setWindowIcon(wParam, lParam);
  return 0;
}
DWORD GetClassLongA(HWND, int) { return 0; }
LONG SetWindowLongA(HWND, int, LONG) { return 0; }
BOOL SetWindowPlacement(HWND, const void*) { return 0; }
HWND GetForegroundWindow() { return nullptr; }
BOOL SetForegroundWindow(HWND) { return 1; }
HWND SetFocus(HWND) { return nullptr; }
HBRUSH GetSysColorBrush(int) { return nullptr; }

int messageBoxRow(UINT type) {
  // The low four bits hold the button kind, so the icon bits drop out: MB_YESNO with MB_ICONHAND
  // is 0x14, which leaves 4 and gives row 0.
  switch (type & 0xF) {
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return 0;
    case MB_OK:
      return 1;
    default:
      return -1;
  }
}

int messageBoxResult(UINT type, int answer) {
  // Rows: yes/no(/cancel) and OK; columns: other, alternate, default.
  static const int gTables[2][3] = {{IDCANCEL, IDNO, IDYES}, {0, 0, IDOK}};
  int row = messageBoxRow(type);
  // A type without a row must leave here, as -1 would index in front of the table.
  if (row < 0) return 0;
  switch (answer) {
    case kAlertDefault:
      return gTables[row][2];
    case kAlertAlternate:
      return gTables[row][1];
    case kAlertOther:
      return gTables[row][0];
    default:
      return 0;
  }
}

POINT cursorPosFromWindowLocation(double x, double yFromBottom, double frameWidth, double frameHeight,
                                  bool frontmost) {
  POINT p;
  int width = static_cast<int>(frameWidth);
  int height = static_cast<int>(frameHeight);
  if (frontmost) {
    p.x = static_cast<int>(x);
    // Turns the bottom-up position into a top-down one: in a frame 600 high, 150 from the bottom
    // becomes 450.
    p.y = static_cast<int>(height - yFromBottom);
  } else {
    // In the background the pointer is reported at the centre of the frame, so it never seems to
    // rest at an edge.
    p.x = width / 2;
    p.y = height / 2;
  }
  // The zero tests protect the divisions below. The product is formed in 64 bits so that it cannot
  // overflow an int. With a hard-coded width of 800 and a simulated one of 1024, x 400 becomes
  // 512.
  if (gUseHardcodedResolution && gHardcodedWidth != 0 && gHardcodedHeight != 0) {
    p.x = static_cast<int>(static_cast<int64_t>(p.x) * gSimulatedWidth / gHardcodedWidth);
    p.y = static_cast<int>(static_cast<int64_t>(p.y) * gSimulatedHeight / gHardcodedHeight);
  }
  return p;
}

}  // namespace Windows

namespace Hollin {
int gIsGameFrontmost = 1;
}
