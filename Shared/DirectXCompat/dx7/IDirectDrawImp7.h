// The DirectDraw 7 object: opens the game window in the display mode the
// game asks for, creates the stage Direct3D device over the display surface,
// reports the display mode and makes surfaces of the right kind.
#pragma once

#include "DirectXCompat/core/ddraw.h"
#include "WindowsCompat/IUnknownImp.h"

namespace Hollin {

class IDirectDrawStandardSurfaceImp7;

class IDirectDrawImp7 : public Windows::IDirectDraw7, public IUnknownImp {
 public:
  IDirectDrawImp7() = default;

  Windows::HRESULT QueryInterface(Windows::REFIID iid, void** out) override;
  Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
  Windows::ULONG Release() override { return IUnknownImp::Release(); }

  Windows::HRESULT Compact() override { return 0; }
  Windows::HRESULT CreateClipper(Windows::DWORD flags, Windows::IDirectDrawClipper** out,
                                 Windows::IUnknown* outer) override;
  // Creates no palette: the display works in 16 bits.
  Windows::HRESULT CreatePalette(Windows::DWORD, Windows::PALETTEENTRY*, Windows::IDirectDrawPalette**,
                                 Windows::IUnknown*) override {
    return 0;
  }
  Windows::HRESULT CreateSurface(Windows::DDSURFACEDESC2* description, Windows::IDirectDrawSurface7** out,
                                 Windows::IUnknown* outer) override;
  Windows::HRESULT DuplicateSurface(Windows::IDirectDrawSurface7*, Windows::IDirectDrawSurface7**) override {
    return 0;
  }
  Windows::HRESULT EnumDisplayModes(Windows::DWORD flags, Windows::DDSURFACEDESC2* description, void* context,
                                    Windows::LPDDENUMMODESCALLBACK2 callback) override;
  Windows::HRESULT EnumSurfaces(Windows::DWORD, Windows::DDSURFACEDESC2*, void*,
                                Windows::LPDDENUMSURFACESCALLBACK7) override {
    return 0;
  }
  Windows::HRESULT FlipToGDISurface() override { return 0; }
  Windows::HRESULT GetCaps(Windows::DDCAPS*, Windows::DDCAPS*) override { return 0; }
  Windows::HRESULT GetDisplayMode(Windows::DDSURFACEDESC2*) override { return 0; }
  Windows::HRESULT GetFourCCCodes(Windows::DWORD*, Windows::DWORD*) override { return 0; }
  Windows::HRESULT GetGDISurface(Windows::IDirectDrawSurface7**) override { return 0; }
  Windows::HRESULT GetMonitorFrequency(Windows::DWORD*) override { return 0; }
  Windows::HRESULT GetScanLine(Windows::DWORD*) override { return 0; }
  Windows::HRESULT GetVerticalBlankStatus(Windows::BOOL*) override { return 0; }
  Windows::HRESULT Initialize(Windows::GUID*) override { return 0; }
  Windows::HRESULT RestoreDisplayMode() override { return 0; }
  Windows::HRESULT SetCooperativeLevel(Windows::HWND window, Windows::DWORD flags) override;
  Windows::HRESULT SetDisplayMode(Windows::DWORD width, Windows::DWORD height, Windows::DWORD bitsPerPixel,
                                  Windows::DWORD refreshRate, Windows::DWORD flags) override;
  Windows::HRESULT WaitForVerticalBlank(Windows::DWORD, Windows::HANDLE) override { return 0; }
  Windows::HRESULT GetAvailableVidMem(Windows::DDSCAPS2* caps, Windows::DWORD* total,
                                      Windows::DWORD* free) override;
  Windows::HRESULT GetSurfaceFromDC(Windows::HDC, Windows::IDirectDrawSurface7**) override { return 0; }
  Windows::HRESULT RestoreAllSurfaces() override { return 0; }
  Windows::HRESULT TestCooperativeLevel() override { return 0; }
  Windows::HRESULT GetDeviceIdentifier(Windows::DDDEVICEIDENTIFIER2*, Windows::DWORD) override { return 0; }
  Windows::HRESULT StartModeTest(Windows::SIZE*, Windows::DWORD, Windows::DWORD) override { return 0; }
  Windows::HRESULT EvaluateMode(Windows::DWORD, Windows::DWORD*) override { return 0; }

  // The display state shared by every instance.
  static int gFullscreenReq;
  static int gIsFullscreen;
  static int gDisplaySizeX;
  static int gDisplaySizeY;
  static int gWindowOpen;
  // How often a window was opened (the test of "same size opens nothing").
  static int gOpenCount;

  // The pixel-format record reported for a display depth (8, 16 or 32);
  // false for any other depth.
  static bool displayModeFormat(int depth, Windows::DDPIXELFORMAT* format);

  // The surface the stage device draws into (not the game's primary).
  static IDirectDrawStandardSurfaceImp7* displaySurface();
  // Releases the stage device and the display surface and forgets the
  // display state (the window stays as it is).
  static void resetDisplayState();
};

class IDirectDrawClipperImp : public Windows::IDirectDrawClipper, public IUnknownImp {
 public:
  Windows::HRESULT QueryInterface(Windows::REFIID, void**) override { return 0; }
  Windows::ULONG AddRef() override { return IUnknownImp::AddRef(); }
  Windows::ULONG Release() override { return IUnknownImp::Release(); }
  Windows::HRESULT GetClipList(Windows::RECT*, void*, Windows::DWORD*) override { return 0; }
  Windows::HRESULT GetHWnd(Windows::HWND*) override { return 0; }
  Windows::HRESULT Initialize(Windows::IDirectDraw*, Windows::DWORD) override { return 0; }
  Windows::HRESULT IsClipListChanged(Windows::BOOL*) override { return 0; }
  Windows::HRESULT SetClipList(void*, Windows::DWORD) override { return 0; }
  Windows::HRESULT SetHWnd(Windows::DWORD, Windows::HWND) override { return 0; }
};

}  // namespace Hollin
