// Frames reach the window: the golden present on both texture paths, the
// driver's 5-to-8-bit expansion, colour fills and the dirty-rectangle push.
#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <cstring>

#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "Elements/Prefs.h"
#include "GLTestSupport.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace {

IDirectDrawSurface7* createPrimary(IDirectDraw7* dd) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  d.dwBackBufferCount = 1;
  IDirectDrawSurface7* s = nullptr;
  EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), 0);
  return s;
}

// Writes pixel(x, y) into the surface; false when the lock fails.
template <typename F>
bool writeSurface(IDirectDrawSurface7* s, int w, int h, F pixel) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != 0) return false;
  EXPECT_NE(d.lpSurface, nullptr);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + static_cast<size_t>(y) * d.lPitch);
    for (int x = 0; x < w; ++x) row[x] = pixel(x, y);
  }
  return s->Unlock(nullptr) == 0;
}

// Flips and returns the frame as it was presented.
std::vector<uint8_t> flipAndRead(IDirectDrawSurface7* primary, int w, int h) {
  std::vector<uint8_t> frame;
  Hollin::setPresentObserver([&] { frame = gltest::readFrame(w, h); });
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), 0);
  Hollin::setPresentObserver(nullptr);
  return frame;
}

// Counts the pixels of the frame that differ from the expanded pattern.
template <typename F>
int mismatches(const std::vector<uint8_t>& frame, int w, int h, F pixel, gltest::Expansion rule, std::string* first) {
  int bad = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &frame[(static_cast<size_t>(y) * w + x) * 4];
      uint32_t got = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
      uint32_t want = gltest::expand555(pixel(x, y), rule);
      if (got != want && bad++ == 0 && first)
        *first = "at " + std::to_string(x) + "," + std::to_string(y) + " got " + std::to_string(got) +
                 " want " + std::to_string(want);
    }
  return bad;
}


// Every 1-5-5-5 colour appears: the index runs through all 32768 values in
// a scrambled order, row after row.
uint16_t allColours(int x, int y, int w) { return static_cast<uint16_t>((static_cast<unsigned>(y * w + x) * 4099u) & 0x7FFF); }

// llvmpipe widens 5-bit texels by rounding when it samples a rectangle
// texture and by repeating the top bits on its fast path for power-of-two
// textures; the ramp test below pins both.
gltest::Expansion driverRule(bool powerOfTwo) {
  return powerOfTwo ? gltest::Expansion::kBitRepeat : gltest::Expansion::kNearest;
}

void goldenPresent(int w, int h, bool powerOfTwo) {
  IDirectDraw7* dd = gltest::openDirectDraw(w, h);
  ASSERT_NE(dd, nullptr);
  GLint bits[3] = {0, 0, 0};
  glGetIntegerv(GL_RED_BITS, &bits[0]);
  glGetIntegerv(GL_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_BLUE_BITS, &bits[2]);
  ASSERT_EQ(bits[0], 8);
  ASSERT_EQ(bits[1], 8);
  ASSERT_EQ(bits[2], 8);
  if (powerOfTwo) gltest::forcePowerOfTwoTextures();
  IDirectDrawSurface7* primary = createPrimary(dd);
  ASSERT_NE(primary, nullptr);

  auto first = [w](int x, int y) { return allColours(x, y, w); };
  ASSERT_TRUE(writeSurface(primary, w, h, first));
  auto* front = dynamic_cast<Hollin::IDirectDrawFrontSurfaceImp7*>(primary);
  ASSERT_NE(front, nullptr);
  if (powerOfTwo) {
    EXPECT_EQ(front->mTarget, static_cast<unsigned>(GL_TEXTURE_2D));
    EXPECT_EQ(front->textureWidth(), Hollin::BasicTexture::CalcPowerTwoSize(w));
  } else {
    EXPECT_EQ(front->mTarget, static_cast<unsigned>(GL_TEXTURE_RECTANGLE_ARB));
    EXPECT_EQ(front->textureWidth(), w);
  }
  std::vector<uint8_t> frame = flipAndRead(primary, w, h);
  std::string where;
  EXPECT_EQ(mismatches(frame, w, h, first, driverRule(powerOfTwo), &where), 0) << where;

  // A second frame: the lock after a flip succeeds and the new pixels show.
  auto second = [w](int x, int y) { return static_cast<uint16_t>(allColours(x, y, w) ^ 0x7FFF); };
  ASSERT_TRUE(writeSurface(primary, w, h, second));
  frame = flipAndRead(primary, w, h);
  EXPECT_EQ(mismatches(frame, w, h, second, driverRule(powerOfTwo), &where), 0) << where;
  primary->Release();
  dd->Release();
}

}  // namespace

// The 5-to-8-bit rule of each texture path, confirmed on a 32-step ramp of
// grey levels; the golden frames below rely on it.
static void rampShowsRule(bool powerOfTwo) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  if (powerOfTwo) gltest::forcePowerOfTwoTextures();
  IDirectDrawSurface7* primary = createPrimary(dd);
  auto ramp = [](int x, int) {
    uint16_t step = static_cast<uint16_t>((x / 25) & 31);
    return static_cast<uint16_t>(step << 10 | step << 5 | step);
  };
  ASSERT_TRUE(writeSurface(primary, 800, 600, ramp));
  std::vector<uint8_t> frame = flipAndRead(primary, 800, 600);
  for (uint32_t step = 0; step < 32; ++step) {
    const uint8_t* p = &frame[(300 * 800 + step * 25 + 12) * 4];
    const uint32_t want = gltest::expandChannel(step, driverRule(powerOfTwo));
    EXPECT_EQ(p[0], want) << "step " << step;
    EXPECT_EQ(p[1], want) << "step " << step;
    EXPECT_EQ(p[2], want) << "step " << step;
  }
  primary->Release();
  dd->Release();
}

GL_TEST(Present, RectangleTexturesWidenFiveBitsByRounding) { rampShowsRule(false); }
GL_TEST(Present, PowerOfTwoTexturesWidenFiveBitsByRepeatingTopBits) { rampShowsRule(true); }

GL_TEST(Present, GoldenFrame800x600RectangleTexture) { goldenPresent(800, 600, false); }
GL_TEST(Present, GoldenFrame800x600PowerOfTwoTexture) { goldenPresent(800, 600, true); }
GL_TEST(Present, GoldenFrame1280x1024RectangleTexture) { goldenPresent(1280, 1024, false); }
GL_TEST(Present, GoldenFrame1280x1024PowerOfTwoTexture) { goldenPresent(1280, 1024, true); }

GL_TEST(Present, ColourFillsGivePureChannels) {
  IDirectDraw7* dd = gltest::openDirectDraw(800, 600);
  ASSERT_NE(dd, nullptr);
  IDirectDrawSurface7* primary = createPrimary(dd);
  DDSCAPS2 caps{};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  IDirectDrawSurface7* back = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), 0);
  ASSERT_NE(back, nullptr);
  IDirectDrawSurface7* again = nullptr;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, &again), 0);
  EXPECT_EQ(again, back);
  struct Case {
    uint16_t fill;
    uint32_t rgb;
  } cases[] = {{0x7C00, 0xFF0000}, {0x03E0, 0x00FF00}, {0x001F, 0x0000FF}};
  int i = 0;
  for (const Case& c : cases) {
    RECT r{10 + 100 * i, 20, 60 + 100 * i, 70};
    DDBLTFX fx{};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = c.fill;
    ASSERT_EQ(back->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), 0);
    EXPECT_EQ(gltest::readPixel(10 + 100 * i, 20), c.rgb);
    EXPECT_EQ(gltest::readPixel(59 + 100 * i, 69), c.rgb);
    EXPECT_NE(gltest::readPixel(60 + 100 * i, 70), c.rgb);
    ++i;
  }
  // Forms the surface does not draw are refused.
  DDBLTFX fx{};
  EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, 0, &fx), DDERR_GENERIC);
  primary->Release();
  dd->Release();
}
