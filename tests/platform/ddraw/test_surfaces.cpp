// Surfaces without a window: kinds, descriptions, pixel formats, colour
// keys, locking and the fast copy with its clipping.
#include <cstring>

#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "GLTestSupport.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace {

class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override {
    void* out = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr), 0);
    dd = static_cast<IDirectDraw7*>(out);
  }
  // Releases the surfaces before the object that created them. A surface listed in made is
  // released here once, so a test must not release it as well.
  void TearDown() override {
    for (IDirectDrawSurface7* s : made) s->Release();
    dd->Release();
  }

  // Gives no pixel format, so the surface takes the default, which the tests treat as 16 bits a
  // pixel. It goes into made, so the fixture owns the reference.
  IDirectDrawSurface7* plain(int w, int h) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    d.dwWidth = w;
    d.dwHeight = h;
    IDirectDrawSurface7* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), 0);
    made.push_back(s);
    return s;
  }

  // Fills a 16-bit surface with pixel(x, y).
  template <typename F>
  void fill(IDirectDrawSurface7* s, F pixel) {
    // Lock fills in this description with the size, the pixel pointer and the pitch. The pitch
    // counts bytes, so the row offset is added to a byte pointer before the cast to 16-bit pixels.
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), 0);
    for (DWORD y = 0; y < d.dwHeight; ++y)
      for (DWORD x = 0; x < d.dwWidth; ++x)
        reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] = pixel(x, y);
    ASSERT_EQ(s->Unlock(nullptr), 0);
  }

  // Locks and unlocks for every pixel read, so it cannot be used while the test itself holds a
  // lock, because a second lock is refused. It uses EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  uint16_t at(IDirectDrawSurface7* s, int x, int y) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), 0);
    uint16_t v = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x];
    s->Unlock(nullptr);
    return v;
  }

  IDirectDraw7* dd = nullptr;
  std::vector<IDirectDrawSurface7*> made;
};

}  // namespace

TEST(DirectDrawCreate, OnlyTheSeventhInterfaceIsMade) {
  // A marker value: a refused request must leave the caller's pointer as it was, not set it to
  // null.
  void* out = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw2, nullptr), -2020);
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr), 0);
  auto* dd = static_cast<IDirectDraw7*>(out);
  void* second = nullptr;
  // The older interface is refused at creation, but an existing object answers for it. The answer
  // carries a reference of its own, so both second and dd are released.
  EXPECT_EQ(dd->QueryInterface(IID_IDirectDraw2, &second), 0);
  ASSERT_NE(second, nullptr);
  static_cast<IDirectDraw7*>(second)->Release();
  void* none = reinterpret_cast<void*>(0x99);
  EXPECT_EQ(dd->QueryInterface(IID_IDirect3DHALDevice, &none), -2020);
  EXPECT_EQ(none, reinterpret_cast<void*>(0x99));
  // Null is accepted for the figures the caller does not want. The total is 128 * 1024 * 1024
  // bytes.
  DWORD total = 0;
  EXPECT_EQ(dd->GetAvailableVidMem(nullptr, &total, nullptr), 0);
  EXPECT_EQ(total, 134217728u);
  dd->Release();
}

TEST_F(Surfaces, KindFollowsTheCapabilities) {
  // The kinds overlap: a surface drawn with OpenGL is also a standard one, so the third row
  // expects both casts to succeed. The second row names video memory but leaves out DDSD_CAPS, so
  // its capabilities are not considered and it stays a plain standard surface.
  struct Case {
    const char* why;
    DWORD flags, caps, fourCC;
    bool standard, glDrawn, compressed;
  } cases[] = {
      {"off-screen plain is standard", DDSD_CAPS, DDSCAPS_OFFSCREENPLAIN, 0, true, false, false},
      {"no capability flag is standard", 0, DDSCAPS_VIDEOMEMORY, 0, true, false, false},
      {"video memory is drawn with OpenGL", DDSD_CAPS, DDSCAPS_VIDEOMEMORY, 0, true, true, false},
      {"DXT1 is compressed", DDSD_CAPS | DDSD_PIXELFORMAT, DDSCAPS_TEXTURE, FOURCC_DXT1, false, false, true},
      {"another FourCC is standard", DDSD_CAPS | DDSD_PIXELFORMAT, DDSCAPS_TEXTURE,
       MAKEFOURCC('D', 'X', 'T', '5'), true, false, false},
  };
  for (const Case& c : cases) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    d.dwFlags = c.flags | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = c.caps;
    d.dwWidth = d.dwHeight = 8;
    // Zero means the row gives no pixel format, and the format block is left cleared.
    if (c.fourCC) {
      d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
      d.ddpfPixelFormat.dwFlags = DDPF_FOURCC;
      d.ddpfPixelFormat.dwFourCC = c.fourCC;
    }
    IDirectDrawSurface7* s = nullptr;
    ASSERT_EQ(dd->CreateSurface(&d, &s, nullptr), 0) << c.why;
    made.push_back(s);
    EXPECT_EQ(dynamic_cast<Hollin::IDirectDrawStandardSurfaceImp7*>(s) != nullptr, c.standard) << c.why;
    EXPECT_EQ(dynamic_cast<Hollin::IDirectDrawGLSurfaceImp7*>(s) != nullptr, c.glDrawn) << c.why;
    EXPECT_EQ(dynamic_cast<Hollin::IDirectDrawCompressedSurfaceImp7*>(s) != nullptr, c.compressed) << c.why;
  }
  // A depth buffer is created from its capability alone, with no width or height. It is not a
  // standard surface and refuses to be locked.
  DDSURFACEDESC2 z{};
  z.dwSize = sizeof(z);
  z.dwFlags = DDSD_CAPS;
  z.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
  IDirectDrawSurface7* s = nullptr;
  ASSERT_EQ(dd->CreateSurface(&z, &s, nullptr), 0);
  made.push_back(s);
  EXPECT_EQ(dynamic_cast<Hollin::IDirectDrawStandardSurfaceImp7*>(s), nullptr);
  DDSURFACEDESC2 lockDesc{};
  lockDesc.dwSize = sizeof(lockDesc);
  EXPECT_EQ(s->Lock(nullptr, &lockDesc, 0, nullptr), -2020);
}

TEST_F(Surfaces, AFormatGivenAtInitReportsTheMasksOfItsUpload) {
  IDirectDrawSurface7* s = plain(640, 480);
  DDPIXELFORMAT pf{};
  pf.dwSize = sizeof(pf);
  ASSERT_EQ(s->GetPixelFormat(&pf), 0);
  EXPECT_EQ(pf.dwFlags, DDPF_RGB);
  EXPECT_EQ(pf.dwRGBBitCount, 16u);
  // Five bits a colour: red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Bit 15 belongs
  // to none of the masks, and the upload type checked below has the same 1-5-5-5 layout.
  EXPECT_EQ(pf.dwRBitMask, 0x7C00u);
  EXPECT_EQ(pf.dwGBitMask, 0x03E0u);
  EXPECT_EQ(pf.dwBBitMask, 0x001Fu);
  auto* standard = dynamic_cast<Hollin::IDirectDrawStandardSurfaceImp7*>(s);
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  ASSERT_EQ(s->Lock(nullptr, &d, 0, nullptr), 0);
  EXPECT_EQ(standard->uploadType(), static_cast<unsigned>(GL_UNSIGNED_SHORT_1_5_5_5_REV));
  // Two bytes a pixel with no padding: 640 pixels make a pitch of 1280 bytes.
  EXPECT_EQ(d.lPitch, 640 * 2);
  // The refused lock must not be counted. One unlock is then enough to release the surface, the
  // next one fails, and the count ends at 0 and not below it.
  EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), -2020) << "a second lock fails";
  EXPECT_EQ(s->Unlock(nullptr), 0);
  EXPECT_EQ(s->Unlock(nullptr), -2020) << "an unlock without a lock fails";
  EXPECT_EQ(standard->lockCount(), 0);
}

TEST_F(Surfaces, DescriptionsAreCopiedNoFurtherThanTheirSizeAllows) {
  IDirectDrawSurface7* s = plain(32, 16);
  // A caller's record of the older, shorter layout is written only up to its size.
  struct {
    DDSURFACEDESC2 d;
    // Lies directly after the description, so a copy that runs past the record changes these
    // bytes.
    uint8_t guard[64];
  } record;
  std::memset(&record, 0xAB, sizeof(record));
  // Set after the fill, because the call reads this field to learn how much it may write.
  record.d.dwSize = sizeof(DDSURFACEDESC);
  ASSERT_EQ(s->GetSurfaceDesc(&record.d), 0);
  EXPECT_EQ(record.d.dwSize, sizeof(DDSURFACEDESC));
  EXPECT_EQ(record.d.dwWidth, 32u);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record.d);
  // This byte is still inside the newer record but just past the size the caller gave, so it has
  // to keep the fill pattern.
  EXPECT_EQ(bytes[sizeof(DDSURFACEDESC)], 0xAB);
  // A size field beyond the record's size copies the record and nothing more.
  std::memset(&record, 0xAB, sizeof(record));
  // Far more than the record holds. The height shows that the description was copied, and the
  // guard byte shows that the copy stopped at the record's end.
  record.d.dwSize = 100000;
  ASSERT_EQ(s->GetSurfaceDesc(&record.d), 0);
  EXPECT_EQ(record.guard[0], 0xAB);
  EXPECT_EQ(record.d.dwHeight, 16u);
  // The same bound holds on the way in.
  DDSURFACEDESC2 in{};
  // Taken at its word, this size would make the call read far beyond the local record.
  in.dwSize = 0xFFFFFFFF;
  in.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  in.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  in.dwWidth = in.dwHeight = 4;
  IDirectDrawSurface7* t = nullptr;
  ASSERT_EQ(dd->CreateSurface(&in, &t, nullptr), 0);
  made.push_back(t);
}

TEST_F(Surfaces, ColourKeysAreKeptByKind) {
  IDirectDrawSurface7* s = plain(4, 4);
  DDCOLORKEY key{0x8001, 0x8001}, out{};
  gltest::LogCapture log;
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &key), 0);
  ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &out), 0);
  EXPECT_EQ(out.dwColorSpaceLowValue, 0x8001u);
  EXPECT_FALSE(log.contains("DDSD_CKSRCBLT"));
  // No destination key was set, so asking for one is logged, while asking for the source key that
  // was set logged nothing.
  s->GetColorKey(DDCKEY_DESTBLT, &out);
  EXPECT_TRUE(log.contains("mDesc.dwFlags & DDSD_CKDESTBLT"));
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  s->GetSurfaceDesc(&d);
  // Setting a key also raises the matching flag in the description, and only that one.
  EXPECT_TRUE(d.dwFlags & DDSD_CKSRCBLT);
  EXPECT_FALSE(d.dwFlags & DDSD_CKDESTBLT);
}

TEST_F(Surfaces, FastCopyClipsEveryEdgeAgainstBothSurfaces) {
  struct Case {
    const char* why;
    int x, y;
    // Cutting the left or top edge moves both start points. At (5, 5) with a rectangle from (-3,
    // -2) to (2, 2), three columns and two rows lie before the source, so the copy starts at (8,
    // 7) with source pixel (0, 0) and covers 2 by 2 pixels.
    RECT from;
    // Expected destination pixels: -1 untouched, else the source pixel (sx, sy).
    int firstX, firstY, lastX, lastY, srcX, srcY;
  } cases[] = {
      {"inside", 2, 3, {0, 0, 4, 4}, 2, 3, 5, 6, 0, 0},
      {"past the right and bottom edges", 14, 14, {0, 0, 4, 4}, 14, 14, 15, 15, 0, 0},
      {"negative position", -2, -1, {0, 0, 4, 4}, 0, 0, 1, 2, 2, 1},
      {"source rectangle before the source", 5, 5, {-3, -2, 2, 2}, 8, 7, 9, 8, 0, 0},
      {"source rectangle past the source", 0, 0, {6, 6, 12, 12}, 0, 0, 1, 1, 6, 6},
      {"nothing left", 20, 0, {0, 0, 4, 4}, -1, -1, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    IDirectDrawSurface7* src = plain(8, 8);
    IDirectDrawSurface7* dst = plain(16, 16);
    // Gives the 64 source pixels the distinct values 0x100 to 0x13F, none equal to the
    // destination's fill, so a pixel from the wrong place cannot go unnoticed.
    fill(src, [](int x, int y) { return static_cast<uint16_t>(0x100 + y * 8 + x); });
    fill(dst, [](int, int) { return static_cast<uint16_t>(0x7FFF); });
    RECT from = c.from;
    // The position parameters are unsigned, so -2 is passed as 0xFFFFFFFE and has to be read as a
    // signed number again. A copy with nothing left to do still answers 0.
    ASSERT_EQ(dst->BltFast(static_cast<DWORD>(c.x), static_cast<DWORD>(c.y), src, &from, DDBLTFAST_WAIT), 0)
        << c.why;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        bool inside = c.firstX >= 0 && x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
        // Walks back from the destination to the source pixel. For the negative position,
        // destination (1, 2) comes from source (3, 3), so 0x100 + 3 * 8 + 3 = 0x11B is wanted.
        uint16_t want = inside ? static_cast<uint16_t>(0x100 + (c.srcY + y - c.firstY) * 8 + (c.srcX + x - c.firstX))
                               : 0x7FFF;
        ASSERT_EQ(at(dst, x, y), want) << c.why << " at " << x << "," << y;
      }
  }
}

TEST_F(Surfaces, SourceKeyComparesSixteenUnsignedBits) {
  for (uint16_t key : {uint16_t(0x0001), uint16_t(0x8000), uint16_t(0xFFFF)}) {
    IDirectDrawSurface7* src = plain(4, 1);
    IDirectDrawSurface7* dst = plain(4, 1);
    // The key stands in columns 0 and 2. 0x8001 shares its top bit with one key and its low bit
    // with another, so a comparison of only part of the pixel would drop it wrongly.
    const uint16_t row[4] = {key, 0x1234, key, 0x8001};
    fill(src, [&](int x, int) { return row[x]; });
    fill(dst, [](int, int) { return static_cast<uint16_t>(0x2222); });
    // The key's high half is ignored.
    DDCOLORKEY k{0xABCD0000u | key, 0};
    // A pixel with its top bit set, widened as a signed value, would become 0xFFFF8000 and never
    // match the key 0x8000.
    src->SetColorKey(DDCKEY_SRCBLT, &k);
    RECT from{0, 0, 4, 1};
    ASSERT_EQ(dst->BltFast(0, 0, src, &from, DDBLTFAST_SRCCOLORKEY), 0);
    EXPECT_EQ(at(dst, 0, 0), 0x2222) << key;
    EXPECT_EQ(at(dst, 1, 0), 0x1234) << key;
    EXPECT_EQ(at(dst, 2, 0), 0x2222) << key;
    EXPECT_EQ(at(dst, 3, 0), key == 0x8001 ? 0x2222 : 0x8001) << key;
  }
}

TEST_F(Surfaces, FastCopyWithinOneSurfaceAndEmptyRectangles) {
  IDirectDrawSurface7* s = plain(4, 4);
  fill(s, [](int x, int y) { return static_cast<uint16_t>(y * 4 + x); });
  RECT from{0, 0, 4, 3};
  // The rows overlap: row 0 goes to row 1 while row 1 is still needed for row 2. Copying from the
  // top down would spread row 0 over the surface; instead row 3 must receive the old row 2, the
  // values 8 to 11.
  ASSERT_EQ(s->BltFast(0, 1, s, &from, 0), 0);
  for (int y = 1; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(s, x, y), (y - 1) * 4 + x);
  // Left equals right, so the rectangle has no width. That is a successful copy of nothing,
  // whereas a missing rectangle is refused and logged.
  RECT empty{2, 2, 2, 3};
  EXPECT_EQ(s->BltFast(0, 0, s, &empty, 0), 0);
  gltest::LogCapture log;
  EXPECT_EQ(s->BltFast(0, 0, s, nullptr, 0), -2020);
  EXPECT_TRUE(log.contains("rectFrom"));
}

TEST_F(Surfaces, FillsClampToTheSurface) {
  IDirectDrawSurface7* s = plain(6, 3);
  auto* standard = dynamic_cast<Hollin::IDirectDrawStandardSurfaceImp7*>(s);
  fill(s, [](int, int) { return static_cast<uint16_t>(0); });
  Hollin::DRect r;
  // Reaches past all four edges and is cut to the 6 by 3 surface.
  r.left = -4, r.top = -4, r.right = 100, r.bottom = 100;
  standard->DrawRect(0x1111, r);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(at(s, x, y), 0x1111);
  // An odd width leaves the rectangle's last column alone.
  r.left = 0, r.top = 0, r.right = 3, r.bottom = 1;
  // Three columns are asked for, but only 0 and 1 are filled; column 2 keeps 0x1111.
  standard->DrawRect(0x2222, r);
  EXPECT_EQ(at(s, 1, 0), 0x2222);
  EXPECT_EQ(at(s, 2, 0), 0x1111);
  r.left = 2, r.top = 1, r.right = 50, r.bottom = 2;
  // The right edge is cut from 50 to 6, which leaves the even width of 4. 0x1111 XOR 0x8000 is
  // 0x9111, and the bottom edge is exclusive, so row 2 does not change.
  standard->OpRectXOR(0x8000, r);
  EXPECT_EQ(at(s, 2, 1), 0x9111);
  EXPECT_EQ(at(s, 5, 1), 0x9111);
  EXPECT_EQ(at(s, 5, 2), 0x1111);
}
