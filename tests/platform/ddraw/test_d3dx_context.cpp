// The D3DX context over the emulated DirectDraw and Direct3D.
#include <SDL.h>

#include "DirectXCompat/dx7/D3DXContext.h"
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "GLTestSupport.h"
#include "GameWrapper/GameWindowWrapper.h"

using namespace Windows;

GL_TEST(D3DXContext, DefaultSizeFromTheClientAreaAndABlueClear) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  HWND window = Hollin::getGameWindowWrapper();
  ASSERT_NE(window, nullptr);
  ID3DXContext* context = nullptr;
  // Zero width and height ask for the client area's size, which must come out as the 800 x 600
  // checked below.
  ASSERT_EQ(D3DXCreateContext(0, 0, window, D3DX_DEFAULT, D3DX_DEFAULT, &context), 0);
  ASSERT_NE(context, nullptr);
  auto* imp = static_cast<contextImp*>(context);
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof(desc);
  ASSERT_EQ(imp->backBuffer()->GetSurfaceDesc(&desc), 0);
  EXPECT_EQ(desc.dwWidth, 800u);
  EXPECT_EQ(desc.dwHeight, 600u);
  EXPECT_EQ(context->GetBackBuffer(0), nullptr) << "although it owns one";
  EXPECT_EQ(context->GetPrimary(), nullptr);
  auto* device = dynamic_cast<Hollin::IDirect3DDeviceImp7*>(context->GetD3DDevice());
  ASSERT_NE(device, nullptr);
  // Resets the flag first, so that the 1 read after Clear can only come from that call.
  device->clearSceneFlag();
  // The colour is alpha, red, green, blue. In a 1-5-5-5 pixel full blue is the low five bits,
  // 0x001F, and the 0x7FFF mask below leaves the alpha bit out of the comparison.
  EXPECT_EQ(context->SetClearColor(0xFF0000FF), 0);
  EXPECT_EQ(context->Clear(D3DCLEAR_TARGET), 0);
  EXPECT_EQ(device->sceneFlag(), 1);
  DDSURFACEDESC2 locked{};
  locked.dwSize = sizeof(locked);
  ASSERT_EQ(imp->backBuffer()->Lock(nullptr, &locked, 0, nullptr), 0);
  const auto* pixels = static_cast<const uint16_t*>(locked.lpSurface);
  EXPECT_EQ(pixels[0] & 0x7FFF, 0x001F) << "opaque blue";
  EXPECT_EQ(pixels[locked.dwWidth / 2] & 0x7FFF, 0x001F);
  imp->backBuffer()->Unlock(nullptr);
  EXPECT_EQ(context->UpdateFrame(0), 0);
  // The buffer starts with text in it, so an empty string afterwards proves that the call wrote
  // the terminator.
  char text[4] = {'a', 'b', 'c', 0};
  D3DXGetErrorString(-2020, sizeof(text), text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(D3DXInitialize(), 0);
  EXPECT_EQ(D3DXUninitialize(), 0);
  context->Release();
  dd->Release();
}

GL_TEST(D3DXContext, AFailedConstructionGivesNullAndReleasesItsParts) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  HWND window = Hollin::getGameWindowWrapper();
  for (int step = 1; step <= 6; ++step) {
    gD3DXFailStep = step;
    // Starts as a non-null junk value, so that finding null shows the failed call cleared it. It
    // must never be dereferenced.
    ID3DXContext* context = reinterpret_cast<ID3DXContext*>(0x1);
    EXPECT_EQ(D3DXCreateContext(0, 0, window, 64, 32, &context), -2020) << step;
    EXPECT_EQ(context, nullptr) << step;
  }
  // The step is a global, so it has to go back to zero before a creation is expected to succeed.
  gD3DXFailStep = 0;
  // Everything made and released again: a context still builds and works.
  ID3DXContext* context = nullptr;
  ASSERT_EQ(D3DXCreateContext(0, 0, window, 64, 32, &context), 0);
  EXPECT_EQ(context->Clear(D3DCLEAR_TARGET), 0);
  context->Release();
  dd->Release();
}
