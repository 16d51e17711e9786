/*
 * Builds the set of DirectDraw and Direct3D objects a program needs to draw into a window, and
 * presents the result. D3DXCreateContext settles the size and constructs a contextImp, whose
 * constructor makes the parts in dependency order and throws at the first failure. That exception
 * becomes an error code at the creation function, so callers see only HRESULTs. Afterwards a frame
 * goes from Clear through drawing on the device to UpdateFrame, which copies the back buffer to
 * the primary surface.
 */
#include "DirectXCompat/dx7/D3DXContext.h"

#include <stdexcept>

#include "WindowsCompat/WinUser.h"

namespace Windows {

int gD3DXFailStep = 0;

namespace {
// A matching step throws although its call succeeded: with 4 the back buffer already exists, which
// exercises the clean-up of a half-built context.
void check(bool ok, int step, const char* what) {
  if (!ok || gD3DXFailStep == step) throw std::runtime_error(what);
}
}  // namespace

contextImp::contextImp(DWORD, DWORD, HWND window, DWORD width, DWORD height) {
  try {
    void* dd = nullptr;
    check(DirectDrawCreateEx(nullptr, &dd, IID_IDirectDraw7, nullptr) == 0 && dd != nullptr, 1,
          "DirectDrawCreateEx failed");
    mDirectDraw = static_cast<IDirectDraw7*>(dd);

    DDSURFACEDESC2 primary{};
    primary.dwSize = sizeof(primary);
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
    check(mDirectDraw->CreateSurface(&primary, &mPrimary, nullptr) == 0 && mPrimary != nullptr, 2,
          "primary surface failed");

    check(mDirectDraw->CreateClipper(0, &mClipper, nullptr) == 0 && mClipper != nullptr, 3, "clipper failed");
    mClipper->SetHWnd(0, window);
    mPrimary->SetClipper(mClipper);

    DDSURFACEDESC2 back{};
    back.dwSize = sizeof(back);
    back.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    back.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    back.dwWidth = width;
    back.dwHeight = height;
    check(mDirectDraw->CreateSurface(&back, &mBackBuffer, nullptr) == 0 && mBackBuffer != nullptr, 4,
          "back buffer failed");

    void* d3d = nullptr;
    check(mDirectDraw->QueryInterface(IID_IDirect3D7, &d3d) == 0 && d3d != nullptr, 5, "no Direct3D object");
    mDirect3D = static_cast<IDirect3D7*>(d3d);
    check(mDirect3D->CreateDevice(IID_IDirect3DHALDevice, mBackBuffer, &mDevice) == 0 && mDevice != nullptr, 6,
          "no Direct3D device");
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the parts made so far
    // have to be released here.
    releaseAll();
    throw;
  }
}

contextImp::~contextImp() { releaseAll(); }

// Accepts any partly built state, since missing parts are null; clearing each pointer makes a
// second call do nothing.
void contextImp::releaseAll() {
  if (mDevice) mDevice->Release();
  mDevice = nullptr;
  if (mDirect3D) mDirect3D->Release();
  mDirect3D = nullptr;
  if (mDirectDraw) mDirectDraw->Release();
  mDirectDraw = nullptr;
  if (mClipper) mClipper->Release();
  mClipper = nullptr;
  if (mPrimary) mPrimary->Release();
  mPrimary = nullptr;
  if (mBackBuffer) mBackBuffer->Release();
  mBackBuffer = nullptr;
}

HRESULT contextImp::UpdateFrame(DWORD) {
  if (mPrimary == nullptr) return -2020;
  return mPrimary->Blt(nullptr, mBackBuffer, nullptr, DDBLT_WAIT, nullptr);
}

HRESULT contextImp::Clear(DWORD flags) {
  if (mDevice == nullptr) return -2020;
  // Zero rectangles means the whole target.
  return mDevice->Clear(0, nullptr, flags, mClearColor, 0.0f, 0);
}

HRESULT D3DXCreateContext(DWORD deviceIndex, DWORD flags, HWND window, DWORD width, DWORD height,
                          ID3DXContext** out) {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  // Only a dimension given as D3DX_DEFAULT follows the window: with a 640 by 480 client area, a
  // default width and a height of 200 give 640 by 200.
  if (width == D3DX_DEFAULT) width = static_cast<DWORD>(client.right - client.left);
  if (height == D3DX_DEFAULT) height = static_cast<DWORD>(client.bottom - client.top);
  try {
    auto* context = new contextImp(deviceIndex, flags, window, width, height);
    // Without an out pointer nobody could release the context later, so it is dropped at once.
    if (out) *out = context; else context->Release();
    return 0;
  } catch (const std::exception&) {
    if (out) *out = nullptr;
    return -2020;
  }
}

HRESULT D3DXInitialize() { return 0; }
HRESULT D3DXUninitialize() { return 0; }

void D3DXGetErrorString(HRESULT, DWORD size, char* buffer) {
  // Yields an empty string, written only if there is room for the terminator.
  if (buffer != nullptr && size > 0) buffer[0] = 0;
}

}  // namespace Windows
