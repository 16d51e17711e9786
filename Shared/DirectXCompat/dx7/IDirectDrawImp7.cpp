/*
 * Creates the DirectDraw object, opens the game window at the requested mode and picks the class
 * behind each new surface. SetCooperativeLevel only records the fullscreen wish, and
 * SetDisplayMode acts on it: it opens the window, publishes the stage context, then rebuilds the
 * display surface and gStage on top of it. Creating a primary surface with no window open goes
 * through SetDisplayMode first. The display state is static, so all IDirectDrawImp7 objects work
 * on the same window.
 */
#include "DirectXCompat/dx7/IDirectDrawImp7.h"

#include <SDL.h>

#include <exception>

#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawSurfaceImp7.h"
#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "RenderStuff/OurContext.h"

using namespace Windows;

namespace Windows {
const GUID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
const GUID IID_IDirectDraw2 = {0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
const GUID IID_IDirect3D7 = {0xF5049E77, 0x4861, 0x11D2, {0xA4, 0x07, 0x00, 0xA0, 0xC9, 0x06, 0x29, 0xA8}};
const GUID IID_IDirect3DHALDevice = {0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};

namespace {
bool gCreateFails = false;
}

// While set, DirectDrawCreateEx returns DDERR_GENERIC for every request, which lets a caller
// exercise its failure path.
void SetDirectDrawCreateFails(bool fails) { gCreateFails = fails; }

HRESULT DirectDrawCreateEx(GUID*, void** out, REFIID iid, IUnknown*) {
  // Accepts the DirectDraw 7 identifier alone, and leaves out untouched on failure. On success the
  // object is converted to IDirectDraw7* before it becomes a void*, because the caller will read
  // it back as that type.
  if (!(iid == IID_IDirectDraw7) || gCreateFails) return DDERR_GENERIC;
  if (out == nullptr) return DDERR_GENERIC;
  *out = static_cast<IDirectDraw7*>(new Hollin::IDirectDrawImp7);
  return DD_OK;
}
}  // namespace Windows

namespace Hollin {

HX_FILE_LOGGER(ddlog);

// The requested mode, kept apart from gIsFullscreen, the mode last applied. A difference between
// them makes SetDisplayMode run in full even when the size is unchanged.
int IDirectDrawImp7::gFullscreenReq = 0;
int IDirectDrawImp7::gIsFullscreen = 0;
int IDirectDrawImp7::gDisplaySizeX = 0;
int IDirectDrawImp7::gDisplaySizeY = 0;
int IDirectDrawImp7::gWindowOpen = 0;
// Counts the openOnAdapter calls. resetDisplayState leaves it alone, so it keeps rising across
// resets.
int IDirectDrawImp7::gOpenCount = 0;

namespace {
IDirectDrawStandardSurfaceImp7* gDisplaySurface = nullptr;

// The device goes before the surface it was built on. Each global is cleared before its Release,
// so code that runs during destruction finds null and not a dying object.
void releaseStage() {
  if (gStage) {
    IDirect3DDeviceImp7* old = gStage;
    gStage = nullptr;
    old->Release();
  }
  if (gDisplaySurface) {
    IDirectDrawStandardSurfaceImp7* old = gDisplaySurface;
    gDisplaySurface = nullptr;
    old->Release();
  }
}
}  // namespace

IDirectDrawStandardSurfaceImp7* IDirectDrawImp7::displaySurface() { return gDisplaySurface; }

void IDirectDrawImp7::resetDisplayState() {
  releaseStage();
  gFullscreenReq = gIsFullscreen = 0;
  gDisplaySizeX = gDisplaySizeY = 0;
  gWindowOpen = 0;
}

HRESULT IDirectDrawImp7::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return DDERR_GENERIC;
  if (iid == IID_IDirect3D7) {
    *out = static_cast<IDirect3D7*>(IDirect3DImp7::instance());
    return 0;
  }
  // A new object, which the caller must release. It sees the same window and mode as this one
  // because that state is static.
  if (iid == IID_IDirectDraw2) {
    *out = static_cast<IDirectDraw7*>(new IDirectDrawImp7);
    return 0;
  }
  return DDERR_GENERIC;
}

HRESULT IDirectDrawImp7::CreateClipper(DWORD, IDirectDrawClipper** out, IUnknown*) {
  if (out) *out = new IDirectDrawClipperImp;
  return 0;
}

HRESULT IDirectDrawImp7::SetCooperativeLevel(HWND, DWORD flags) {
  gFullscreenReq = (flags & DDSCL_FULLSCREEN) ? 1 : 0;
  return 0;
}

HRESULT IDirectDrawImp7::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD, DWORD) {
  BasicHWNDImp* window = getGameWindowWrapper();
  int windowWidth = static_cast<int>(width), windowHeight = static_cast<int>(height);
  // The window keeps the fixed size while the size the game asked for is recorded as the simulated
  // one. This precedes the early return below, so the simulated size is refreshed even when
  // nothing else changes.
  if (Windows::gUseHardcodedResolution) {
    windowWidth = Windows::gHardcodedWidth;
    windowHeight = Windows::gHardcodedHeight;
    Windows::gSimulatedWidth = static_cast<int>(width);
    Windows::gSimulatedHeight = static_cast<int>(height);
  }
  // Asking again for the current size and mode does nothing, so the existing stage and its
  // surfaces survive.
  if (static_cast<int>(width) == gDisplaySizeX && static_cast<int>(height) == gDisplaySizeY &&
      gFullscreenReq == gIsFullscreen)
    return 0;
  if (window == nullptr) {
    ddlog.error("SetDisplayMode without a game window");
    return DDERR_GENERIC;
  }
  // With a fixed resolution an open window already has the right size, so it is kept and only the
  // surface and device are rebuilt.
  if (!(Windows::gUseHardcodedResolution && gWindowOpen)) {
    window->openOnAdapter(0, static_cast<float>(windowWidth), static_cast<float>(windowHeight),
                          static_cast<int>(bitsPerPixel), gFullscreenReq != 0, 0, true, 0,
                          gUseStretchedVideoModes != 0);
    ++gOpenCount;
  }
  // Checked before releaseStage, so a failure here leaves the old stage device in place.
  if (window->getGameWindow() == nullptr || getStageGLContext() == nullptr) {
    ddlog.error("SetDisplayMode: the window has no OpenGL context");
    return DDERR_GENERIC;
  }
  // The old display surface and device go first, so that gStage never
  // names a freed device.
  releaseStage();
  OurContext stage(window->getGameWindow(), getStageGLContext());
  SetStageContext(stage);

  auto* surface = new IDirectDrawStandardSurfaceImp7;
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  d.dwWidth = width;
  d.dwHeight = height;
  surface->Init(this, &d);
  // The surface gets its context before the device is built on it.
  surface->Set3DContext(stage);
  gDisplaySurface = surface;
  gStage = new IDirect3DDeviceImp7(surface);
  if (surface->Lock(nullptr, nullptr, 0, nullptr) == DD_OK) surface->Unlock(nullptr);

  // The new state is recorded only after everything has succeeded. Recording it earlier would make
  // a retry after a failure return at once without a stage.
  gWindowOpen = 1;
  gIsFullscreen = gFullscreenReq;
  gDisplaySizeX = static_cast<int>(width);
  gDisplaySizeY = static_cast<int>(height);
  return 0;
}

HRESULT IDirectDrawImp7::CreateSurface(DDSURFACEDESC2* description, IDirectDrawSurface7** out, IUnknown*) {
  if (description == nullptr || out == nullptr) return DDERR_GENERIC;
  // The caps field counts only if its flag is set. Otherwise it is taken as 0 and the last branch
  // below makes the surface.
  const DWORD caps = (description->dwFlags & DDSD_CAPS) ? description->ddsCaps.dwCaps : 0;
  IDirectDrawSurfaceImp7* surface = nullptr;
  try {
    // The order of these tests matters, since caps can be combined: a z-buffer in video memory
    // becomes a plain surface here and not an OpenGL-drawn one.
    if (caps & DDSCAPS_ZBUFFER) {
      surface = new IDirectDrawSurfaceImp7;
      surface->Init(this, description);
    } else if (caps & DDSCAPS_PRIMARYSURFACE) {
      if (!gWindowOpen) {
        // The default size is written into the caller's own description, so the caller can read
        // back the size it was given. With a window already open, the current display size is used
        // instead.
        if (description->dwWidth == 0 || description->dwHeight == 0) {
          description->dwWidth = 800;
          description->dwHeight = 600;
        }
        HRESULT r = SetDisplayMode(description->dwWidth, description->dwHeight, 16, 0, 0);
        if (r != DD_OK) return r;
      } else if (description->dwWidth == 0 || description->dwHeight == 0) {
        description->dwWidth = static_cast<DWORD>(gDisplaySizeX);
        description->dwHeight = static_cast<DWORD>(gDisplaySizeY);
      }
      surface = new IDirectDrawFrontSurfaceImp7;
      // surface is assigned before Init runs, so the handler below can release it if Init throws.
      surface->Init(this, description);
    } else if (caps & DDSCAPS_VIDEOMEMORY) {
      surface = new IDirectDrawGLSurfaceImp7;
      surface->Init(this, description);
    } else {
      // The compressed class gets the first try, and an exception from its Init means the
      // description does not suit it. The standard class then takes over. The failed object was
      // never handed out, so it is deleted directly.
      auto* compressed = new IDirectDrawCompressedSurfaceImp7;
      try {
        compressed->Init(this, description);
        surface = compressed;
      } catch (const std::exception&) {
        delete compressed;
        surface = new IDirectDrawStandardSurfaceImp7;
        surface->Init(this, description);
      }
    }
  } catch (const std::exception& e) {
    if (ddlog.isEnabled(Logging::kError)) ddlog.message("ERROR", e);
    if (surface) surface->Release();
    return DDERR_GENERIC;
  }
  *out = surface;
  return DD_OK;
}

bool IDirectDrawImp7::displayModeFormat(int depth, DDPIXELFORMAT* pf) {
  *pf = DDPIXELFORMAT{};
  pf->dwSize = sizeof(*pf);
  // The channel fields carry bit counts, not masks.
  switch (depth) {
    // Bit counts as explained above: 5 + 6 + 5 adds up to the 16 bits of a pixel.
    case 16:
      pf->dwFlags = DDPF_RGB;
      pf->dwRGBBitCount = 16;
      pf->dwRBitMask = 5, pf->dwGBitMask = 6, pf->dwBBitMask = 5, pf->dwRGBAlphaBitMask = 0;
      return true;
    case 32:
      pf->dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
      pf->dwRGBBitCount = 32;
      pf->dwRBitMask = 8, pf->dwGBitMask = 8, pf->dwBBitMask = 8, pf->dwRGBAlphaBitMask = 8;
      return true;
    case 8:
      pf->dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
      pf->dwRGBBitCount = 3;
      pf->dwRBitMask = 3, pf->dwGBitMask = 2, pf->dwBBitMask = 0, pf->dwRGBAlphaBitMask = 0;
      return true;
    default:
      // The structure has already been cleared and given its size by now, so on false it holds no
      // usable format.
      return false;
  }
}

HRESULT IDirectDrawImp7::EnumDisplayModes(DWORD, DDSURFACEDESC2*, void* context, LPDDENUMMODESCALLBACK2 callback) {
  SDL_DisplayMode mode{};
  // Only the first display is asked, and only for its current mode, so the callback runs at most
  // once.
  if (SDL_GetNumVideoDisplays() < 1 || SDL_GetCurrentDisplayMode(0, &mode) != 0) return DDERR_GENERIC;
  // The storage depth: a 24-bit-colour desktop keeps 4 bytes a pixel.
  const int depth = SDL_BYTESPERPIXEL(mode.format) * 8;
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_REFRESHRATE | DDSD_BACKBUFFERCOUNT;
  d.dwWidth = static_cast<DWORD>(mode.w);
  d.dwHeight = static_cast<DWORD>(mode.h);
  d.dwRefreshRate = static_cast<DWORD>(mode.refresh_rate);
  d.dwBackBufferCount = 1;
  if (!displayModeFormat(depth, &d.ddpfPixelFormat)) return DDERR_GENERIC;
  // The description is a local variable, so the callback must copy what it wants to keep. Its
  // return value is not used, as there is no further mode to offer.
  if (callback) callback(&d, context);
  return 0;
}

HRESULT IDirectDrawImp7::GetAvailableVidMem(DDSCAPS2*, DWORD* total, DWORD* free) {
  // Fixed figures, not measurements: 128 x 1048576 bytes in total and 100 x 1048576 free, however
  // much has been allocated.
  if (total) *total = 134217728;
  if (free) *free = 104857600;
  return 0;
}

}  // namespace Hollin
