// The Direct3D device, object and vertex buffer, the display mode and the
// surfaces that draw with OpenGL: render targets, compressed textures,
// the dirty-rectangle push and scenes that skip the copy.
#include <SDL.h>
// Must stand before the OpenGL header, which declares the extension functions only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cstring>
#include <string>

#include "DirectXCompat/core/d3d.h"
#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "GLTestSupport.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "RenderStuff/OurContext.h"

using namespace Windows;
using Hollin::IDirectDrawImp7;

namespace {

IDirectDrawSurface7* createPrimary(IDirectDraw7* dd, int w = 0, int h = 0) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  d.dwWidth = w;
  d.dwHeight = h;
  IDirectDrawSurface7* s = nullptr;
  // A fatal assertion returns without a value, so a helper that returns a pointer has to use
  // EXPECT. The caller may therefore receive null after a recorded failure.
  EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), 0);
  return s;
}

IDirectDrawSurface7* plainSurface(IDirectDraw7* dd, int w, int h) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  d.dwWidth = w;
  d.dwHeight = h;
  IDirectDrawSurface7* s = nullptr;
  EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), 0);
  return s;
}

// Writes one 16-bit value to every pixel. The tests read it as 1-5-5-5: 0x7C00 is red, 0x03E0
// green and 0x001F blue. A failed ASSERT leaves only this helper, and the calling test goes on.
void fillSurface(IDirectDrawSurface7* s, uint16_t value) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  ASSERT_EQ(s->Lock(nullptr, &d, 0, nullptr), 0);
  // Rows are lPitch bytes apart, which need not be width x 2, so the row offset is added to a byte
  // pointer before the cast to pixels.
  for (DWORD y = 0; y < d.dwHeight; ++y)
    for (DWORD x = 0; x < d.dwWidth; ++x)
      reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] = value;
  ASSERT_EQ(s->Unlock(nullptr), 0);
}

uint32_t presentedPixel(IDirectDrawSurface7* primary, IDirectDrawSurface7* shown, int x, int y) {
  // readPixel fills only the low 24 bits, so this start value can never equal a real pixel. If the
  // observer is not called, the comparison in the test fails.
  uint32_t pixel = 0xDEADBEEF;
  Hollin::setPresentObserver([&] { pixel = gltest::readPixel(x, y); });
  EXPECT_EQ(primary->Flip(shown, 0), 0);
  // The observer refers to this function's locals, so it must be removed before they go out of
  // scope.
  Hollin::setPresentObserver(nullptr);
  return pixel;
}

HRESULT countFormat(DDPIXELFORMAT*, void* context) {
  ++*static_cast<int*>(context);
  return D3DENUMRET_OK;
}
// Counts like countFormat but asks to stop, so a count of 1 shows that the enumeration obeys the
// callback's answer.
HRESULT stopAtOnce(DDPIXELFORMAT*, void* context) {
  ++*static_cast<int*>(context);
  return D3DENUMRET_CANCEL;
}

}  // namespace

TEST(VertexBuffers, BytesPerVertexOfFlexibleFormats) {
  // Each pair is a format and its size in bytes. 0x144 is a transformed position (16), a diffuse
  // colour (4) and one texture coordinate pair (8), which makes 28. 0x212 is a position (12), a
  // normal (12) and two pairs (16), which makes 40. In 0x10102 the high bit widens the one set to
  // three floats: 12 + 12 = 24.
  const unsigned long cases[][2] = {
      {0x144, 28}, {0x212, 40}, {0x142, 24}, {0x102, 20}, {0x44, 20}, {0x2, 12}, {0x1C2, 28},
      {0x0, 0},    {0x10102, 24},  // one set of three coordinates
  };
  for (const auto& c : cases) EXPECT_EQ(Hollin::IDirect3DVertexBufferImp7::BytesPerFVFVertex(c[0]), c[1]) << c[0];
}

TEST(DisplayModes, RecordPerDepth) {
  // The r, g, b and a columns are compared with the mask fields, which hold the number of bits per
  // channel here and not bit masks: 16-bit mode gives 5, 6, 5. Flag 0x40 means RGB, and 0x41 adds
  // alpha.
  struct Case {
    int depth;
    bool ok;
    DWORD flags, bits, r, g, b, a;
  } cases[] = {
      {16, true, 0x40, 16, 5, 6, 5, 0},
      {32, true, 0x41, 32, 8, 8, 8, 8},
      {8, true, 0x41, 3, 3, 2, 0, 0},
      {24, false, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DDPIXELFORMAT pf{};
    ASSERT_EQ(IDirectDrawImp7::displayModeFormat(c.depth, &pf), c.ok) << c.depth;
    // For a refused depth only the false result is checked, not what the record holds.
    if (!c.ok) continue;
    EXPECT_EQ(pf.dwFlags, c.flags) << c.depth;
    EXPECT_EQ(pf.dwRGBBitCount, c.bits) << c.depth;
    EXPECT_EQ(pf.dwRBitMask, c.r) << c.depth;
    EXPECT_EQ(pf.dwGBitMask, c.g) << c.depth;
    EXPECT_EQ(pf.dwBBitMask, c.b) << c.depth;
    EXPECT_EQ(pf.dwRGBAlphaBitMask, c.a) << c.depth;
  }
}

GL_TEST(DisplayModes, TheCurrentModeIsReportedOnceWithItsStorageDepth) {
  void* out = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr), 0);
  auto* dd = static_cast<IDirectDraw7*>(out);
  struct Seen {
    int calls = 0;
    DDSURFACEDESC2 d{};
  } seen;
  ASSERT_EQ(dd->EnumDisplayModes(0, nullptr, &seen,
                                 [](DDSURFACEDESC2* d, void* c) -> HRESULT {
                                   auto* s = static_cast<Seen*>(c);
                                   ++s->calls;
                                   // Copies the whole record, so the checks after the enumeration
                                   // do not depend on the callback's pointer.
                                   s->d = *d;
                                   return 0;
                                 }),
            0);
  SDL_DisplayMode mode;
  ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.d.dwWidth, static_cast<DWORD>(mode.w));
  EXPECT_EQ(seen.d.dwHeight, static_cast<DWORD>(mode.h));
  EXPECT_EQ(seen.d.dwBackBufferCount, 1u);
  // The reported depth follows bytes of storage, not colour bits: a desktop format with 24 colour
  // bits stored in 4 bytes must be reported as 32.
  EXPECT_EQ(seen.d.ddpfPixelFormat.dwRGBBitCount, SDL_BYTESPERPIXEL(mode.format) == 4 ? 32u : 16u);
  dd->Release();
}

GL_TEST(DisplayModes, APrimaryBeforeAnyModeOpensTheDefaultWindow) {
  void* out = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr), 0);
  auto* dd = static_cast<IDirectDraw7*>(out);
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface7* primary = nullptr;
  ASSERT_EQ(dd->CreateSurface(&d, &primary, nullptr), 0);
  // The request carried only the capabilities and a zero size, so these values were written back
  // by CreateSurface.
  EXPECT_EQ(d.dwWidth, 800u);
  EXPECT_EQ(d.dwHeight, 600u);
  EXPECT_EQ(IDirectDrawImp7::gDisplaySizeX, 800);
  EXPECT_EQ(IDirectDrawImp7::gWindowOpen, 1);
  ASSERT_NE(Hollin::gStage, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(Hollin::getMainWindow(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  // The same mode again opens nothing.
  const int opened = IDirectDrawImp7::gOpenCount;
  // Together with the open count this catches a needless rebuild: setting the same mode must keep
  // the very same device.
  Hollin::IDirect3DDeviceImp7* stage = Hollin::gStage;
  EXPECT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), 0);
  EXPECT_EQ(IDirectDrawImp7::gOpenCount, opened);
  EXPECT_EQ(Hollin::gStage, stage);
  primary->Release();
  dd->Release();
}

GL_TEST(DisplayModes, ANewSizeReplacesTheDisplaySurfaceAndTheStageDevice) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirectDrawSurface7* primary = createPrimary(dd);
  // Red on the old primary and blue on the new one let the final pixel tell which surface was
  // presented.
  fillSurface(primary, 0x7C00);
  ASSERT_EQ(dd->SetDisplayMode(1024, 768, 16, 0, 0), 0);
  ASSERT_NE(Hollin::gStage, nullptr);
  ASSERT_NE(IDirectDrawImp7::displaySurface(), nullptr);
  EXPECT_EQ(IDirectDrawImp7::displaySurface()->width(), 1024);
  // The replacement device must be tied to the current stage context, not to the one from before
  // the size change.
  EXPECT_EQ(Hollin::gStage->stages().context(), Hollin::GetStageContext());
  // Presenting through the new device works (a freed device would be caught
  // by the address checker).
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(Hollin::getMainWindow(), &w, &h);
  SDL_GL_GetDrawableSize(Hollin::getMainWindow(), &dw, &dh);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(dw, 1024);
  EXPECT_EQ(dh, 768);
  IDirectDrawSurface7* big = createPrimary(dd);
  fillSurface(big, 0x001F);
  // SDL's offscreen driver keeps a window's first drawing buffer when the
  // window grows, so the frame is checked inside the old size.
  EXPECT_EQ(presentedPixel(big, nullptr, 400, 300), 0x0000FFu);
  big->Release();
  // The primary made under the old mode is kept until here, so its release after the display
  // surface was replaced is exercised too.
  primary->Release();
  dd->Release();
}

GL_TEST(Direct3D, DrawingFrame) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirect3DDevice7* device = Hollin::gStage;
  // Nothing drawn: every stage and render state is applied again.
  Hollin::UseStageContext();
  Hollin::gStage->stages().SetState(D3DRENDERSTATE_ZENABLE, 1);
  // Changes OpenGL directly, without telling the device. Finding the depth test enabled after the
  // draw proves that the state was applied again, even with a vertex count of zero.
  glDisable(GL_DEPTH_TEST);
  // Format 0x44 takes 20 bytes, a four-float position and a colour, so 15 floats hold exactly the
  // three vertices drawn below.
  float vertex[15] = {0};
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x44, vertex, 0, 0), 0);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  Hollin::gStage->stages().SetState(D3DRENDERSTATE_ZENABLE, 0);
  // Null vertices are refused as soon as there is something to draw.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x44, nullptr, 3, 0), -2020);
  // A failure of the drawer is caught.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0x44, vertex, 3, 0), -2020);
  // A normal draw straight after the caught failure shows that the device is still usable.
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0x44, vertex, 3, 0), 0);
  EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, nullptr, 0, 3, 0), -2020);

  IDirect3D7* d3d = nullptr;
  ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)), 0);
  IDirect3D7* again = nullptr;
  dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&again));
  EXPECT_EQ(d3d, again) << "one process-wide object";
  // Two queries handed out this pointer, yet Release answers 0 and d3d is used further on: its
  // lifetime does not hang on these references.
  EXPECT_EQ(d3d->Release(), 0u);
  struct Devices {
    int calls = 0;
    std::string description, name;
    DWORD caps = 0;
  } devices;
  d3d->EnumDevices(
      [](char* description, char* name, D3DDEVICEDESC7* desc, void* context) -> HRESULT {
        auto* d = static_cast<Devices*>(context);
        ++d->calls;
        d->description = description;
        d->name = name;
        d->caps = desc->dwDevCaps;
        return D3DENUMRET_OK;
      },
      &devices);
  EXPECT_EQ(devices.calls, 1);
  EXPECT_EQ(devices.description, "Device Desc");
  EXPECT_EQ(devices.name, "Device Name");
  EXPECT_EQ(devices.caps, D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION);
  int zFormats = 0;
  d3d->EnumZBufferFormats(
      IID_IDirect3DHALDevice,
      [](DDPIXELFORMAT* f, void* context) -> HRESULT {
        // Counts only depth formats of exactly 16 bits, so the expected 1 says nothing about other
        // formats the call may offer.
        if (f->dwFlags == DDPF_ZBUFFER && f->dwZBufferBitDepth == 16) ++*static_cast<int*>(context);
        return D3DENUMRET_OK;
      },
      &zFormats);
  EXPECT_EQ(zFormats, 1);
  // 0x142 is a position (12), a colour (4) and one coordinate pair (8), so the stride is 24 and
  // 100 vertices need 2400 bytes.
  D3DVERTEXBUFFERDESC vd{sizeof(vd), 0, 0x142, 100};
  IDirect3DVertexBuffer7* vb = nullptr;
  ASSERT_EQ(d3d->CreateVertexBuffer(&vd, &vb, 0), 0);
  auto* vbi = dynamic_cast<Hollin::IDirect3DVertexBufferImp7*>(vb);
  EXPECT_EQ(vbi->mBuffer.size, 2400u);
  EXPECT_EQ(vbi->mBuffer.stride, 24u);
  void* data = nullptr;
  EXPECT_EQ(vb->Lock(0, &data, nullptr), 0);
  EXPECT_NE(data, nullptr);
  EXPECT_EQ(vb->Unlock(), 0);
  EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 3, 0), 0);
  WORD indices[3] = {0, 1, 2};
  // The same call is made twice, and only the index pointer differs, so the refusal is due to the
  // null indices.
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 3, nullptr, 3, 0), -2020);
  EXPECT_EQ(device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, vb, 0, 3, indices, 3, 0), 0);
  vb->Release();

  int formats = 0;
  D3DDEVICEDESC7 caps;
  EXPECT_EQ(device->GetCaps(&caps), 0);
  EXPECT_GT(caps.dwMaxTextureWidth, 0u);
  EXPECT_EQ(device->EnumTextureFormats(&countFormat, &formats), 0);
  // Three formats are expected on every driver, and a fourth where the compression extension
  // exists.
  EXPECT_EQ(formats, Hollin::hasGLExtension("GL_EXT_texture_compression_s3tc") ? 4 : 3);
  // The callbacks add to the counter, so it must be cleared between enumerations.
  formats = 0;
  device->EnumTextureFormats(&stopAtOnce, &formats);
  EXPECT_EQ(formats, 1);

  IDirectDrawSurface7* target = nullptr;
  device->GetRenderTarget(&target);
  // A refused Reset must leave the old render target in place, which the two GetRenderTarget calls
  // around it compare.
  EXPECT_EQ(Hollin::gStage->Reset(nullptr), -2020);
  IDirectDrawSurface7* still = nullptr;
  device->GetRenderTarget(&still);
  EXPECT_EQ(still, target);
  dd->Release();
}

GL_TEST(Direct3D, ARenderTargetClearedToBlueReadsBlueThroughLock) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirectDrawSurface7* target = plainSurface(dd, 64, 32);
  IDirect3D7* d3d = nullptr;
  ASSERT_EQ(dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)), 0);
  IDirect3DDevice7* device = nullptr;
  // Creating a device also makes it the global gDevice, and releasing it must set that back to
  // null, as checked at the end.
  ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, target, &device), 0);
  EXPECT_EQ(Hollin::gDevice, device);
  ASSERT_EQ(device->BeginScene(), 0);
  // No rectangles means the whole target is cleared.
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0), 0);
  ASSERT_EQ(device->EndScene(), 0);
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  // The clear was drawn by OpenGL, so the lock has to bring the result back into the 16-bit memory
  // read below.
  ASSERT_EQ(target->Lock(nullptr, &d, 0, nullptr), 0);
  // Mismatches are counted first, so a wrong clear gives one failure and not up to 2048 of them
  // (64 x 32).
  int notBlue = 0;
  for (DWORD y = 0; y < d.dwHeight; ++y)
    for (DWORD x = 0; x < d.dwWidth; ++x)
      if ((reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] & 0x7FFF) != 0x001F)
        ++notBlue;
  EXPECT_EQ(notBlue, 0);
  target->Unlock(nullptr);
  device->Release();
  EXPECT_EQ(Hollin::gDevice, nullptr);
  target->Release();
  dd->Release();
}

GL_TEST(Direct3D, AClearedSceneMakesTheNextFlipSkipTheCopy) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirectDrawSurface7* primary = createPrimary(dd);
  fillSurface(primary, 0x7C00);
  RECT small{0, 0, 2, 2};
  D3DRECT rect{0, 0, 2, 2};
  (void)small;
  // The clear sets the scene flag. The first flip then leaves the red primary uncopied, shows the
  // green and resets the flag, and the second flip copies again and shows red. The rectangle
  // covers only 2 x 2 pixels, yet the pixel at (400, 300) must be green as well.
  ASSERT_EQ(Hollin::gStage->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), 0);
  EXPECT_EQ(Hollin::gStage->sceneFlag(), 1);
  EXPECT_EQ(presentedPixel(primary, nullptr, 400, 300), 0x00FF00u) << "the whole buffer was cleared";
  EXPECT_EQ(Hollin::gStage->sceneFlag(), 0);
  EXPECT_EQ(presentedPixel(primary, nullptr, 400, 300), 0xFF0000u);
  primary->Release();
  dd->Release();
}

GL_TEST(Direct3D, ADxt1BlockOfTwoEndColoursReadsBackExactly) {
  // runWithWindow counts only failed results, so after a skip the child exits with 0 and the
  // parent's test passes.
  if (!Hollin::hasGLExtension("GL_EXT_texture_compression_s3tc")) GTEST_SKIP() << "no DXT1 on this driver";
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirectDrawSurface7* primary = createPrimary(dd);
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
  d.dwWidth = d.dwHeight = 4;
  d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  d.ddpfPixelFormat.dwFlags = DDPF_FOURCC;
  d.ddpfPixelFormat.dwFourCC = FOURCC_DXT1;
  IDirectDrawSurface7* dxt = nullptr;
  ASSERT_EQ(dd->CreateSurface(&d, &dxt, nullptr), 0);
  ASSERT_NE(dynamic_cast<Hollin::IDirectDrawCompressedSurfaceImp7*>(dxt), nullptr);
  DDSURFACEDESC2 l{};
  l.dwSize = sizeof(l);
  ASSERT_EQ(dxt->Lock(nullptr, &l, 0, nullptr), 0);
  // A 4 x 4 block takes 8 bytes: two 16-bit end colours and 16 two-bit indices.
  EXPECT_EQ(l.dwLinearSize, 8u);
  // Red then blue end colours (red > blue: four-colour block); each row is
  // two red pixels then two blue ones.
  const uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x50, 0x50, 0x50, 0x50};
  std::memcpy(l.lpSurface, block, sizeof(block));
  ASSERT_EQ(dxt->Unlock(nullptr), 0);
  // Four texels stretched over 800 pixels are 200 wide each, so x = 100 and x = 700 are the
  // centres of the first and last, where filtering mixes in no neighbour.
  EXPECT_EQ(presentedPixel(primary, dxt, 100, 300), 0xFF0000u);
  EXPECT_EQ(presentedPixel(primary, dxt, 700, 300), 0x0000FFu);
  dxt->Release();
  primary->Release();
  dd->Release();
}

static void dirtyRectanglePush(bool powerOfTwo) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  // Must come before the primary is created, because the setting affects only surfaces made after
  // it.
  if (powerOfTwo) gltest::forcePowerOfTwoTextures();
  IDirectDrawSurface7* primary = createPrimary(dd);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  IDirectDrawSurface7* back = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), 0);
  auto* gl = dynamic_cast<Hollin::IDirectDrawGLSurfaceImp7*>(back);
  ASSERT_NE(gl, nullptr);
  DDSURFACEDESC2 first{};
  first.dwSize = sizeof(first);
  ASSERT_EQ(back->Lock(nullptr, &first, 0, nullptr), 0);
  back->Unlock(nullptr);
  // 800 is not a power of two, so the texture grows to 1024 when rectangle textures are off.
  EXPECT_EQ(gl->textureWidth(), powerOfTwo ? 1024 : 800);
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof(pf);
  back->GetPixelFormat(&pf);
  EXPECT_EQ(pf.dwFlags, DDPF_RGB | DDPF_ALPHAPIXELS);
  // The picture: green everywhere.
  RECT all{0, 0, 800, 600};
  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = 0x03E0;
  ASSERT_EQ(back->Blt(&all, nullptr, nullptr, DDBLT_COLORFILL, &fx), 0);
  // Drawing through the device context: the first lock clears the surface to
  // transparent black; a red square is drawn inside a larger changed area.
  HDC dc = nullptr;
  ASSERT_EQ(back->GetDC(&dc), 0);
  auto* render = static_cast<Hollin::HDCImp*>(dc)->mRender;
  ASSERT_NE(render, nullptr);
  render->Lock();
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  ASSERT_EQ(back->Lock(nullptr, &d, 0, nullptr), 0);
  // The cleared value has bit 15 set and no colour, while the red written below has bit 15 clear.
  // That bit separates untouched pixels from drawn ones in the push.
  EXPECT_EQ(static_cast<uint16_t*>(d.lpSurface)[0], 0x8000);
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x)
      reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] = 0x7C00;
  back->Unlock(nullptr);
  Hollin::DRect changed;
  // The reported area is far larger than the square, which covers 10 to 19 both ways, so the push
  // must also handle untouched pixels inside it.
  changed.right = changed.bottom = 100;
  render->Unlock(&changed);
  EXPECT_EQ(gl->dirtyRect().right, 100);
  // With no source and no rectangles, this call pushes the dirty area to the back buffer.
  ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_DDROPS, nullptr), 0);
  // Three cases: (15, 15) was drawn and is red, (50, 50) lies in the changed area but was not
  // drawn, and (300, 300) lies outside it. The last two keep the green.
  EXPECT_EQ(gltest::readPixel(15, 15), 0xFF0000u);
  EXPECT_EQ(gltest::readPixel(50, 50), 0x00FF00u);
  EXPECT_EQ(gltest::readPixel(300, 300), 0x00FF00u);
  // An empty dirty rectangle is stored inverted, with its bottom above its top, so it cannot be
  // mistaken for a real area.
  EXPECT_LT(gl->dirtyRect().bottom, gl->dirtyRect().top) << "emptied";

  // A blit of a whole surface stretches it into the destination rectangle.
  IDirectDrawSurface7* blue = plainSurface(dd, 8, 8);
  fillSurface(blue, 0x001F);
  RECT dest{200, 100, 240, 180};
  ASSERT_EQ(back->Blt(&dest, blue, nullptr, DDBLT_WAIT, nullptr), 0);
  // Right and bottom are exclusive: the 8 x 8 source fills x 200 to 239 and y 100 to 179, and
  // (240, 180) is the first pixel past the corner.
  EXPECT_EQ(gltest::readPixel(200, 100), 0x0000FFu);
  EXPECT_EQ(gltest::readPixel(239, 179), 0x0000FFu);
  EXPECT_EQ(gltest::readPixel(240, 180), 0x00FF00u);
  EXPECT_EQ(back->Blt(&dest, blue, nullptr, 0, &fx), -2020) << "effects with a source are refused";
  blue->Release();
  primary->Release();
  dd->Release();
}

GL_TEST(GLSurface, TheDirtyRectanglePushShowsOnlyTheDrawnPixels) { dirtyRectanglePush(false); }
GL_TEST(GLSurface, TheDirtyRectanglePushShowsOnlyTheDrawnPixelsInAPowerOfTwoTexture) { dirtyRectanglePush(true); }
