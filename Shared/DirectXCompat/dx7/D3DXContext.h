// The D3DX context of the Direct3D 7 utility library over the emulated
// DirectDraw and Direct3D: one object owning a DirectDraw object, a
// window-clipped primary surface, a 3D back buffer, the Direct3D object and
// a hardware device; it clears the back buffer and copies it to the screen.
#pragma once

#include "DirectXCompat/core/d3d.h"
#include "DirectXCompat/core/ddraw.h"
#include "WindowsCompat/IUnknownImp.h"
#include "WindowsCompat/WinTypes.h"

namespace Windows {

struct ID3DXContext : IUnknown {
  virtual IDirectDraw7* GetDD() = 0;
  virtual IDirect3D7* GetD3D() = 0;
  virtual IDirect3DDevice7* GetD3DDevice() = 0;
  virtual IDirectDrawSurface7* GetPrimary() = 0;
  virtual IDirectDrawSurface7* GetZBuffer() = 0;
  virtual IDirectDrawSurface7* GetBackBuffer(DWORD which) = 0;
  virtual HWND GetWindow() = 0;
  virtual HWND GetFocusWindow() = 0;
  virtual HRESULT GetDeviceIndex(DWORD* device, DWORD* hwLevel) = 0;
  virtual DWORD GetNumBackBuffers() = 0;
  virtual HRESULT GetNumBits(DWORD* color, DWORD* depth, DWORD* alpha, DWORD* stencil) = 0;
  virtual HRESULT GetBufferSize(DWORD* width, DWORD* height) = 0;
  virtual DWORD GetCreationFlags() = 0;
  virtual DWORD GetRefreshRate() = 0;
  virtual HRESULT RestoreSurfaces() = 0;
  virtual HRESULT Resize(DWORD width, DWORD height) = 0;
  virtual HRESULT UpdateFrame(DWORD flags) = 0;
  virtual HRESULT DrawDebugText(float x, float y, D3DCOLOR color, char* text) = 0;
  virtual HRESULT SetClearColor(D3DCOLOR color) = 0;
  virtual HRESULT SetClearDepth(float z) = 0;
  virtual HRESULT SetClearStencil(DWORD stencil) = 0;
  virtual HRESULT Clear(DWORD flags) = 0;
};

constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFF;

class contextImp : public ID3DXContext, public Hollin::IUnknownImp {
 public:
  // Throws a standard exception when a part cannot be made; whatever was
  // made by then is released.
  contextImp(DWORD deviceIndex, DWORD flags, HWND window, DWORD width, DWORD height);
  ~contextImp() override;

  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return Hollin::IUnknownImp::AddRef(); }
  ULONG Release() override { return Hollin::IUnknownImp::Release(); }
  IDirectDraw7* GetDD() override { return nullptr; }
  IDirect3D7* GetD3D() override { return nullptr; }
  IDirect3DDevice7* GetD3DDevice() override { return mDevice; }
  IDirectDrawSurface7* GetPrimary() override { return nullptr; }
  IDirectDrawSurface7* GetZBuffer() override { return nullptr; }
  IDirectDrawSurface7* GetBackBuffer(DWORD) override { return nullptr; }
  HWND GetWindow() override { return nullptr; }
  HWND GetFocusWindow() override { return nullptr; }
  HRESULT GetDeviceIndex(DWORD*, DWORD*) override { return 0; }
  DWORD GetNumBackBuffers() override { return 0; }
  HRESULT GetNumBits(DWORD*, DWORD*, DWORD*, DWORD*) override { return 0; }
  HRESULT GetBufferSize(DWORD*, DWORD*) override { return 0; }
  DWORD GetCreationFlags() override { return 0; }
  DWORD GetRefreshRate() override { return 0; }
  HRESULT RestoreSurfaces() override { return 0; }
  HRESULT Resize(DWORD, DWORD) override { return 0; }
  HRESULT UpdateFrame(DWORD flags) override;
  HRESULT DrawDebugText(float, float, D3DCOLOR, char*) override { return 0; }
  HRESULT SetClearColor(D3DCOLOR color) override {
    mClearColor = color;
    return 0;
  }
  HRESULT SetClearDepth(float) override { return 0; }
  HRESULT SetClearStencil(DWORD) override { return 0; }
  HRESULT Clear(DWORD flags) override;

  // The parts (tests).
  IDirectDrawSurface7* backBuffer() const { return mBackBuffer; }
  IDirectDrawSurface7* primary() const { return mPrimary; }

 private:
  void releaseAll();

  D3DCOLOR mClearColor = 0;
  IDirect3DDevice7* mDevice = nullptr;
  IDirectDraw7* mDirectDraw = nullptr;
  IDirectDrawClipper* mClipper = nullptr;
  IDirectDrawSurface7* mPrimary = nullptr;
  IDirectDrawSurface7* mBackBuffer = nullptr;
  IDirect3D7* mDirect3D = nullptr;
};

HRESULT D3DXCreateContext(DWORD deviceIndex, DWORD flags, HWND window, DWORD width, DWORD height,
                          ID3DXContext** out);
HRESULT D3DXInitialize();
HRESULT D3DXUninitialize();
void D3DXGetErrorString(HRESULT code, DWORD size, char* buffer);

// Test hook: the construction step (1 to 5) that fails next, 0 for none.
extern int gD3DXFailStep;

}  // namespace Windows
