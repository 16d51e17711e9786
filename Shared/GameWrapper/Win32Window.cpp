// The Win32 window functions that act on the game window object.
#include "GameWrapper/Win32Window.h"

#include <SDL.h>

#include "GameWrapper/GameWindowWrapper.h"
#include "GameWrapper/ShellStrings.h"
#include "WindowsCompat/WinUser.h"

namespace Hollin {
namespace {

int sdlAlert(const char* caption, const char* text, const char* const* titles, int count) {
  SDL_MessageBoxButtonData buttons[3];
  // SDL lists buttons in order; the default button goes last (rightmost).
  for (int i = 0; i < count; ++i) {
    SDL_MessageBoxButtonData& b = buttons[count - 1 - i];
    b.buttonid = i;
    b.text = titles[i];
    b.flags = i == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
    if (i == count - 1 && count > 1) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  }
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.window = getMainWindow();
  data.title = caption ? caption : "";
  data.message = text ? text : "";  // shown as it is, never as a format
  data.numbuttons = count;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return -1;
  return pressed;
}

AlertRunner gAlertRunner = &sdlAlert;

}  // namespace

void setAlertRunner(AlertRunner runner) { gAlertRunner = runner ? runner : &sdlAlert; }

}  // namespace Hollin

namespace Windows {

using Hollin::BasicHWNDImp;

HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR windowName, DWORD, int, int, int width, int height, HWND, HMENU,
                     HINSTANCE, LPVOID) {
  if (Hollin::getGameWindowWrapper() != nullptr) return nullptr;
  return new BasicHWNDImp(width, height, windowName);
}

static BOOL closeAndRelease(HWND hwnd) {
  BasicHWNDImp* window = static_cast<BasicHWNDImp*>(hwnd);
  if (window == nullptr || window != Hollin::getGameWindowWrapper()) return 1;
  window->close();
  delete window;
  return 1;
}

BOOL CloseWindow(HWND hwnd) { return closeAndRelease(hwnd); }
BOOL DestroyWindow(HWND hwnd) { return closeAndRelease(hwnd); }

BOOL GetCursorPos(POINT* point) {
  if (point == nullptr) return 1;
  SDL_Window* window = Hollin::getMainWindow();
  int x = 0, y = 0, w = 0, h = 0;
  if (window) {
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(window, &w, &h);
  }
  // The window system's origin is the top-left; the location is measured
  // from the bottom-left here as the query defines it.
  *point = cursorPosFromWindowLocation(x, h - y, w, h, Hollin::gIsGameFrontmost != 0);
  return 1;
}

BOOL IsCursorInGameWindow() {
  SDL_Window* window = Hollin::getMainWindow();
  return window != nullptr && Hollin::gIsGameFrontmost != 0 && SDL_GetMouseFocus() == window;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  BasicHWNDImp* window = Hollin::getGameWindowWrapper();
  Hollin::GameOpenGLView* view = window ? window->getResponder() : nullptr;
  if (window) window->startTemporaryWindowedMode();
  bool cursorWasVisible = view ? view->cursorVisible() : true;
  if (view) view->setCursorVisible(true);
  Hollin::startOtherWindow();

  const char* titles[3];
  int count;
  switch (type & 0xF) {
    case MB_YESNOCANCEL:
      titles[0] = Hollin::localizedString("GameWrapper", "yes", "");
      titles[1] = Hollin::localizedString("GameWrapper", "no", "");
      titles[2] = Hollin::localizedString("GameWrapper", "cancel", "");
      count = 3;
      break;
    case MB_YESNO:
      titles[0] = Hollin::localizedString("GameWrapper", "yes", "");
      titles[1] = Hollin::localizedString("GameWrapper", "no", "");
      count = 2;
      break;
    case MB_OK:
      titles[0] = Hollin::localizedString("GameWrapper", "ok", "");
      count = 1;
      break;
    default:
      titles[0] = "unsupported";
      count = 1;
      break;
  }
  int answer = Hollin::gAlertRunner(caption, text, titles, count);
  int result = messageBoxResult(type, answer);

  window = Hollin::getGameWindowWrapper();
  view = window ? window->getResponder() : nullptr;
  if (window) window->doneTemporaryWindowedMode();
  if (view) view->setCursorVisible(cursorWasVisible);
  Hollin::doneOtherWindow();
  return result;
}

int ShowCursor(BOOL show) {
  BasicHWNDImp* window = Hollin::getGameWindowWrapper();
  if (window && window->getResponder()) window->getResponder()->setCursorVisible(show != 0);
  return 0;
}

int Win32ShowCursor(BOOL show) { return ShowCursor(show); }

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  BasicHWNDImp* window = static_cast<BasicHWNDImp*>(hwnd);
  if (rect == nullptr) return 1;
  if (window && window->getGameWindow()) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window->getGameWindow(), &w, &h);
    *rect = RECT{0, 0, w, h};
  } else if (window) {
    *rect = RECT{0, 0, window->mWidth, window->mHeight};
  }
  return 1;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  BasicHWNDImp* window = static_cast<BasicHWNDImp*>(hwnd);
  if (rect == nullptr) return 1;
  if (window && window->getGameWindow()) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window->getGameWindow(), &x, &y);
    SDL_GetWindowSize(window->getGameWindow(), &w, &h);
    *rect = RECT{x, y, x + w, y + h};
  } else if (window) {
    *rect = RECT{0, 0, window->mWidth, window->mHeight};
  }
  return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND, int, int, int cx, int cy, UINT) {
  BasicHWNDImp* window = static_cast<BasicHWNDImp*>(hwnd);
  if (window == nullptr || window->getGameWindow() != nullptr) return 0;
  window->mWidth = cx;
  window->mHeight = cy;
  return 1;
}

}  // namespace Windows
