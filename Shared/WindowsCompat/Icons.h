// The program's icons: the stand-in for the icon resources a Windows program
// carries in its resource script. The program names a picture for each icon
// resource id; LoadImageA loads it, and the default window procedure hands
// an icon sent with WM_SETICON to the game window.
#pragma once

#include <SDL.h>

#include "WindowsCompat/WinUser.h"

namespace Windows {

constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTSIZE = 0x0040;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// The resource name of an id, as Win32's MAKEINTRESOURCE builds it.
inline LPCSTR MakeIntResource(int id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFF)); }

// WM_SETICON of the default window procedure: makes `icon` (a handle of
// LoadImageA, or 0 for none) the window's large (ICON_BIG) or small icon and
// answers the one it replaces. A handle LoadImageA did not give is ignored.
LRESULT setWindowIcon(WPARAM which, LPARAM icon);

}  // namespace Windows

namespace Hollin {

// Names the picture (a game path: a 24-bit BMP whose pure green is
// transparent) of the icon resource `id`; a second call replaces it.
void registerIconResource(int id, const char* gamePath);

// The picture of the window's large icon (null while none was set).
SDL_Surface* currentWindowIcon();

// Told whenever the window's large icon changes (the game window applies it
// to its desktop window); null removes it.
using WindowIconSink = void (*)(SDL_Surface* icon);
void setWindowIconSink(WindowIconSink sink);

// Frees the loaded pictures and forgets the window's icon (the end of a run);
// the resources stay named, and a later LoadImageA loads them again.
void releaseIcons();

}  // namespace Hollin
