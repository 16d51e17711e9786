// Picture surfaces: loading, locking, clipping, the copy routines, scroll
// offsets and the cache key.
#include <cstring>
#include <vector>

#include "GraphicsTestSupport.h"
#include "WindowsCompat/RowBands.h"

using namespace gfxtest;

// Checks picture surfaces by drawing small made-up pictures onto canvases and reading single
// pixels back. Load writes a bitmap into the test data and opens it by name, Palette supplies
// known colours for 8-bit pictures, and the tests then call Draw, BlitScroll or the copy routine
// itself. Expected values are mostly 16-bit colours in RGB565, and tests that also cover RGB555
// call SetFormat before they build palettes and pictures. Palettes stay in a shared database, so
// those tests empty it between formats.
class ImageTest : public GraphicsTest {
 protected:
  CImage* Load(const std::string& name, const Bytes& file)
  {
    WriteData(name, file);
    auto* img = new CImage(name.c_str(), IMAGE_SYSTEM, false);
    owned_.push_back(img);
    return img;
  }
  // The file holds 256 colours of three bytes in the order red, green, blue, so colour i starts at
  // byte 3 * i: byte 6 is the red of index 2 and byte 11 the blue of index 3. Other indices are
  // black, and 0 and 1 act as hole and shadow when drawn, whatever their colour.
  CPalette* Palette()
  {
    Bytes act(768, 0);
    act[3 * 2] = 255;      // 2: red
    act[3 * 3 + 2] = 255;  // 3: blue
    WriteData("GFX/palette/pal.act", act);
    return CPalette::FindPalette("pal.act");
  }
};

TEST_F(ImageTest, AFileThatCannotBeOpenedBecomesNoImage)
{
  // The fallback must exist before the missing picture is asked for. Its width of 2 and its name
  // then show that the object really took over this file.
  WriteData("no image.bmp", MakeBmp24(2, 2, {0, 0, 0, 0}));
  // The message names the picture that is missing (it once named none).
  testing::internal::CaptureStderr();
  CImage img("missing.bmp", IMAGE_SYSTEM, false);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("bogus name in CImageBase::CreateSystemType()? (missing.bmp cannot be opened)"),
            std::string::npos)
      << said;
  EXPECT_STREQ(img.name, "no image.bmp");
  EXPECT_EQ(img.width, 2);
}

TEST_F(ImageTest, WithoutTheFallbackNothingLocksAndNothingDraws)
{
  CImage img("missing.bmp", IMAGE_SYSTEM, false);
  EXPECT_EQ(img.Lock(), nullptr);
  CImage* dest = MakeCanvas(8, 8, 0x1234);
  EXPECT_EQ(img.Draw(0, 0, dest), 0);
  EXPECT_EQ(Pixel(dest, 0, 0), 0x1234);
}

TEST_F(ImageTest, LockNestingAndUnlock)
{
  CImage img(4, 4, 16, IMAGE_SYSTEM);
  unsigned char* a = img.Lock();
  unsigned char* b = img.Lock();
  EXPECT_EQ(a, b);
  // A second Lock returns the same pointer and leaves the count at 1, so locks do not add up: one
  // Unlock ends them both, and a further one leaves the count at 0.
  EXPECT_EQ(img.lockCount, 1);
  img.Unlock();
  EXPECT_EQ(img.lockCount, 0);
  img.Unlock();
  EXPECT_EQ(img.lockCount, 0);
}

TEST_F(ImageTest, SystemPicturesLockTheirSurfaceLikeTheOthers)
{
  // An empty picture and one loaded from a file: the surface lock gives the
  // pixels the picture draws with.
  CImage empty(4, 2, 16, IMAGE_SYSTEM);
  CImage* loaded = Load("two.bmp", MakeBmp24(2, 2, {0, 0, 0, 0}));
  for (CImage* img : {&empty, loaded}) {
    unsigned char* p = img->LockImageSurface();
    ASSERT_NE(p, nullptr) << img->name;
    // The low byte comes first in memory, so 0x34 followed by 0x12 reads back as the pixel 0x1234.
    p[0] = 0x34;
    p[1] = 0x12;
    EXPECT_EQ(img->UnlockImageSurface(), 0) << img->name;
    EXPECT_EQ(Pixel(img, 0, 0), 0x1234) << img->name;
    EXPECT_EQ(img->lockCount, 0) << img->name;
  }
}

TEST_F(ImageTest, ClipRectangleEdgesBecomeEvenInPlace)
{
  CImage* src = MakeCanvas(10, 10, 0x1111);
  CImage* dest = MakeCanvas(20, 20, 0);
  // Draw rounds the left and right edges down to even columns, 3 to 2 and 9 to 8, and writes them
  // back into the caller's rectangle. A caller that uses the rectangle again gets the rounded one.
  CRect clip(3, 0, 9, 20);
  src->Draw(0, 0, &clip, dest, nullptr);
  EXPECT_EQ(clip, CRect(2, 0, 8, 20));
  EXPECT_EQ(Pixel(dest, 1, 0), 0);
  EXPECT_EQ(Pixel(dest, 2, 0), 0x1111);
  EXPECT_EQ(Pixel(dest, 7, 0), 0x1111);
  EXPECT_EQ(Pixel(dest, 8, 0), 0);
}

TEST_F(ImageTest, ClippingCases)
{
  CImage img(16, 16, 16, IMAGE_SYSTEM);
  // outX, outY and outSrc are what ClipImage leaves behind its pointers. At scale 1 a destination
  // pixel stands for two source pixels, so 4 columns lost on the left move the source by 8. On the
  // right, 10 + 16 = 26 passes the clip at 20 by 6 and leaves 10 columns. Wholly outside, 30 + 16
  // = 46 passes it by 26, giving a source right edge of 16 - 26 = -10, and the return value is
  // false.
  struct Case {
    const char* why;
    int scale, x, y;
    CRect src, clip;
    bool left;
    int outX, outY;
    CRect outSrc;
  } cases[] = {
      {"left of the clip loses columns", 0, -4, 0, {0, 0, 16, 16}, {0, 0, 100, 100}, true, 0, 0, {4, 0, 16, 16}},
      {"left of the clip at scale 1 loses twice", 1, -4, 0, {0, 0, 16, 16}, {0, 0, 100, 100}, true, 0, 0, {8, 0, 16, 16}},
      {"right edge cut at the clip", 0, 10, 0, {0, 0, 16, 16}, {0, 0, 20, 100}, true, 10, 0, {0, 0, 10, 16}},
      {"above and below", 0, 0, -3, {0, 0, 16, 16}, {0, 0, 100, 10}, true, 0, 0, {0, 3, 16, 13}},
      {"wholly outside", 0, 30, 0, {0, 0, 16, 16}, {0, 0, 20, 20}, false, 30, 0, {0, 0, -10, 16}},
  };
  for (const Case& c : cases) {
    img.scale = c.scale;
    int x = c.x, y = c.y;
    // Fresh copies for each case, because ClipImage changes the position and the source rectangle
    // in place.
    CRect src = c.src, clip = c.clip;
    EXPECT_EQ(img.ClipImage(&x, &y, &src, &clip), c.left) << c.why;
    EXPECT_EQ(x, c.outX) << c.why;
    EXPECT_EQ(y, c.outY) << c.why;
    EXPECT_EQ(src, c.outSrc) << c.why;
  }
}

TEST_F(ImageTest, CoveredRectangleEdges)
{
  CImage* src = MakeCanvas(4, 4, 0x2222);
  CImage* dest = MakeCanvas(20, 20, 0);
  // The last argument names an area that will be covered anyway. The 4 x 4 picture at (2, 2) spans
  // 2 to 6 both ways, so this rectangle hides it and Draw returns 0 without writing. With the
  // right edge at 5, column 5 would show, so the picture is drawn.
  CRect covered(2, 2, 6, 6);
  EXPECT_EQ(src->Draw(2, 2, nullptr, dest, &covered), 0) << "exactly on the edges";
  EXPECT_EQ(Pixel(dest, 2, 2), 0);
  CRect smaller(2, 2, 5, 6);
  EXPECT_EQ(src->Draw(2, 2, nullptr, dest, &smaller), 1) << "one pixel past";
  EXPECT_EQ(Pixel(dest, 2, 2), 0x2222);
}

TEST_F(ImageTest, ScrollOffsetOfTheDestination)
{
  CImage* src = MakeCanvas(2, 1, 0x3333);
  CImage* dest = MakeCanvas(100, 2, 0);
  dest->SetScrollOffset(10, 0);
  // The destination's offset is added to the position and wraps at its width: 96 + 10 = 106 lands
  // at column 6. The odd 95 below becomes 94, so 94 + 10 = 104 lands at 4 and the two pixels end
  // before column 6.
  src->Draw(96, 0, dest);
  EXPECT_EQ(Pixel(dest, 6, 0), 0x3333);
  CImage* dest2 = MakeCanvas(100, 2, 0);
  dest2->SetScrollOffset(10, 0);
  src->Draw(95, 0, dest2);  // rounded down to 94
  EXPECT_EQ(Pixel(dest2, 4, 0), 0x3333);
  EXPECT_EQ(Pixel(dest2, 6, 0), 0);
  // A negative offset wraps as well: -5 becomes 95 on a width of 100, and the relative step of 10
  // then makes 105, which becomes 5.
  dest2->SetScrollOffset(-5, 130);
  EXPECT_EQ(dest2->scrollX, 95);
  EXPECT_EQ(dest2->scrollY, 128);
  dest2->SetScrollOffsetRelative(10, 0);
  EXPECT_EQ(dest2->scrollX, 5);
}

TEST_F(ImageTest, SixteenBitPictureWithoutGreenCopiesAllColumns)
{
  CImage* src = Load("s.bmp", MakeBmp24(6, 1, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
  EXPECT_EQ(src->hasTransparency, 0);
  CImage* dest = MakeCanvas(8, 1, 0);
  src->Draw(0, 0, dest);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Pixel(dest, x, 0), 0xF800) << x;
  EXPECT_EQ(Pixel(dest, 6, 0), 0);
}

TEST_F(ImageTest, PureGreenIsTransparentInSixteenBitCopies)
{
  // Pure green turns into 0x07E0 in RGB565, the value the 16-bit copy skips. Loading finds it and
  // sets hasTransparency, and IsPixelTransparent answers by the same rule.
  CImage* src = Load("t.bmp", MakeBmp24(4, 1, {0xFF0000, 0x00FF00, 0x0000FF, 0x00FF00}));
  EXPECT_EQ(src->hasTransparency, 1);
  CImage* dest = MakeCanvas(4, 1, 0x1234);
  src->Draw(0, 0, dest);
  EXPECT_EQ(Pixel(dest, 0, 0), 0xF800);
  EXPECT_EQ(Pixel(dest, 1, 0), 0x1234);
  EXPECT_EQ(Pixel(dest, 2, 0), 0x001F);
  EXPECT_TRUE(src->IsPixelTransparent(1, 0));
  EXPECT_FALSE(src->IsPixelTransparent(0, 0));
}

TEST_F(ImageTest, EightToSixteenInBothFormats)
{
  for (int format : {RGB_565, RGB_555}) {
    SetFormat(format);
    CPalette* pal = Palette();
    // Two rows: the copy needs at least one pixel pair's height.
    CImage* src = Load("e.bmp", MakeBmp8(4, 2, {0, 1, 2, 3, 0, 1, 2, 3}));
    src->palette = pal;
    // White in the current format, with all its bits set, makes the halving easy to follow: 0xFFFF
    // >> 1 = 0x7FFF, and the mask 0x7BEF drops the bits that slid from one colour channel into the
    // next. In RGB555, 0x7FFF gives 0x3FFF and then 0x3DEF.
    uint16_t under = format == RGB_565 ? 0xFFFF : 0x7FFF;
    CImage* dest = MakeCanvas(4, 2, under);
    src->Draw(0, 0, dest);
    EXPECT_EQ(Pixel(dest, 0, 0), under) << "index 0 keeps the destination";
    EXPECT_EQ(Pixel(dest, 1, 0), format == RGB_565 ? 0x7BEF : 0x3DEF) << "index 1 halves it";
    EXPECT_EQ(Pixel(dest, 2, 0), CVideo::TrueToHigh(255, 0, 0));
    EXPECT_EQ(Pixel(dest, 3, 0), CVideo::TrueToHigh(0, 0, 255));
    EXPECT_TRUE(src->IsPixelTransparent(0, 0));
    EXPECT_TRUE(src->IsPixelTransparent(1, 0));
    EXPECT_FALSE(src->IsPixelTransparent(2, 0));
    // The next pass asks for the same palette name in the other format. Left in the database, the
    // palette would come back with colours converted for the old one.
    CPalette::_DB.DeleteAll();
  }
}

TEST_F(ImageTest, EightToSixteenScaledSamplesEveryOtherPixel)
{
  CPalette* pal = Palette();
  std::vector<uint8_t> px(32, 3);
  // Scale 1 reads source columns 0, 2, 4 and 6, so the red at 0 and 4 shows at destination columns
  // 0 and 2 with blue at 1. The 8 x 4 picture covers 4 x 2 pixels, and column 4 and row 2 stay
  // untouched.
  px[0] = px[4] = 2;
  CImage* src = Load("z.bmp", MakeBmp8(8, 4, px));
  src->palette = pal;
  src->scale = 1;
  CImage* dest = MakeCanvas(8, 4, 0);
  src->Draw(0, 0, dest);
  EXPECT_EQ(Pixel(dest, 0, 0), 0xF800);
  EXPECT_EQ(Pixel(dest, 1, 0), 0x001F);
  EXPECT_EQ(Pixel(dest, 2, 0), 0xF800);
  EXPECT_EQ(Pixel(dest, 4, 0), 0) << "four source columns give two pixels";
  EXPECT_EQ(Pixel(dest, 0, 1), 0x001F);
  EXPECT_EQ(Pixel(dest, 0, 2), 0) << "four source rows give two";
}

TEST_F(ImageTest, DrawingNeverLeavesTheDestination)
{
  CImage* src = MakeCanvas(64, 64, 0x4444);
  CImage* dest = MakeCanvas(16, 16, 0);
  CRect hugeClip(-100, -100, 1000, 1000);
  // Position, source rectangle and clip all reach past the surfaces, so the draw has to cut them
  // to both pictures' real sizes. The two corners show that the cutting still leaves the whole
  // canvas covered.
  src->Draw(-10, -10, CRect(-50, -50, 500, 500), &hugeClip, dest, nullptr);
  EXPECT_EQ(Pixel(dest, 0, 0), 0x4444);
  EXPECT_EQ(Pixel(dest, 15, 15), 0x4444);
}

TEST_F(ImageTest, FillsAndClearingARectangle)
{
  CImage* img = MakeCanvas(6, 4, 0x5555);
  img->Clear(CPoint(1, 1), CPoint(2, 2));
  EXPECT_EQ(Pixel(img, 1, 1), 0);
  EXPECT_EQ(Pixel(img, 2, 2), 0);
  EXPECT_EQ(Pixel(img, 3, 2), 0x5555);
  img->Clear();
  // Clear without arguments fills with pure green, the transparent colour of 16-bit copies,
  // whereas clearing a rectangle writes 0.
  EXPECT_EQ(Pixel(img, 0, 0), 0x07E0);
}

TEST_F(ImageTest, BlitScrollWrapsTheSource)
{
  CImage* src = MakeCanvas(4, 2, 0);
  for (int x = 0; x < 4; ++x) {
    SetPixel(src, x, 0, static_cast<uint16_t>(x + 1));
    SetPixel(src, x, 1, static_cast<uint16_t>(x + 11));
  }
  CImage* dest = MakeCanvas(4, 2, 0);
  // The offset is the source pixel that lands at the top left. Destination (0, 0) reads source (1,
  // 1), which is 12. Column 3 reads 1 + 3 = 4, wrapped to 0, which is 11, and row 1 wraps to row
  // 0, which is 2.
  src->BlitScroll(0, 0, 1, 1, dest);
  EXPECT_EQ(Pixel(dest, 0, 0), 12);
  EXPECT_EQ(Pixel(dest, 3, 0), 11);
  EXPECT_EQ(Pixel(dest, 0, 1), 2);
}

// Parts of the copy, as the map copies what was drawn over: inside each
// part the pixels of the whole copy, outside them nothing written, for
// offsets that put the source's wrap inside a part, at its edge or nowhere.
TEST_F(ImageTest, BlitScrollOfPartsWritesTheWholeCopysPixelsInsideThemOnly)
{
  CImage* src = MakeCanvas(20, 12, 0);
  // The values run from 1 to 1120, each used once, so a pixel read from the wrong place cannot
  // pass for the right one, nor for the 0xFFFF background.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) SetPixel(src, x, y, static_cast<uint16_t>(1 + x + 100 * y));
  const std::vector<CRect> parts = {CRect(3, 1, 9, 4), CRect(12, 1, 30, 4), CRect(0, 7, 6, 9), CRect(20, 10, 26, 14)};
  // The copy starts at (4, 2), so with offset 7 the source's column 0 comes at 4 + 20 - 7 = 17,
  // inside the second part. With 13 it comes at 11, between the parts. Row offset 5 puts row 0 at
  // 2 + 12 - 5 = 9, the bottom edge of the third part.
  const int offsets[][2] = {{0, 0}, {7, 5}, {13, 11}, {19, 1}, {-3, -4}};
  for (const auto& o : offsets) {
    CImage* whole = MakeCanvas(26, 14, 0xFFFF);
    src->BlitScroll(4, 2, o[0], o[1], whole);
    CImage* part = MakeCanvas(26, 14, 0xFFFF);
    src->BlitScroll(4, 2, o[0], o[1], part, parts.data(), static_cast<int>(parts.size()));
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 26; ++x) {
        bool inside = false;
        for (const CRect& r : parts) inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
        EXPECT_EQ(Pixel(part, x, y), inside ? Pixel(whole, x, y) : 0xFFFF)
            << "offset " << o[0] << "," << o[1] << " at " << x << "," << y;
      }
  }
}

// A copy large enough to be split over the copy's worker threads gives, with
// workers or without, the pixels of the source read around its wrap, for
// the whole picture and for parts side by side in bands of rows.
TEST_F(ImageTest, ALargeBlitScrollSplitOverThreadsCopiesEveryPixelOfTheWrap)
{
  constexpr int kW = 640, kH = 720, kX = 30, kY = 20, kDW = 700, kDH = 760;
  CImage* src = MakeCanvas(kW, kH, 0);
  {
    unsigned char* p = src->Lock();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The cast keeps the low 16 bits. Neighbours differ by 7 along a row and by 4099 down a
        // column, so a copy shifted by one pixel shows up.
        const uint16_t v = static_cast<uint16_t>(x * 7 + y * 4099 + 1);
        std::memcpy(p + y * src->pitch + 2 * x, &v, 2);
      }
    src->Unlock();
  }
  const std::vector<CRect> whole = {CRect(0, 0, kDW, kDH)};
  const std::vector<CRect> parts = {CRect(0, 0, kDW, 300), CRect(40, 300, 200, 601), CRect(300, 300, 690, 601),
                                    CRect(0, 601, kDW, kDH)};
  // The offset 639, 719 wraps after a single column and row, 333, 417 wraps in the middle, and the
  // negative pair stands for 635, 420.
  const int offsets[][2] = {{0, 0}, {333, 417}, {639, 719}, {-5, -300}};
  for (int workers : {3, 0}) {
    Hollin::SetRowBandWorkers(workers);
    for (const std::vector<CRect>* asked : {&whole, &parts})
      for (const auto& o : offsets) {
        CImage* dest = MakeCanvas(kDW, kDH, 0xFFFF);
        src->BlitScroll(kX, kY, o[0], o[1], dest, asked->data(), static_cast<int>(asked->size()));
        const unsigned char* s = src->LockToRead();
        const unsigned char* d = dest->LockToRead();
        int wrong = 0;
        for (int y = 0; y < kDH; ++y)
          for (int x = 0; x < kDW; ++x) {
            bool inside = false;
            for (const CRect& r : *asked) inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            // Parts may reach into the border around the picture, 30 columns at each side and 20
            // rows above and below. Nothing is copied there, so the background is expected.
            inside = inside && x >= kX && x < kX + kW && y >= kY && y < kY + kH;
            uint16_t want = 0xFFFF, got;
            if (inside) {
              // The % operator keeps the sign of a negative number, so the height or width is
              // added before the second one: -5 % 640 is -5, and adding 640 gives column 635.
              const int sx = ((o[0] + x - kX) % kW + kW) % kW, sy = ((o[1] + y - kY) % kH + kH) % kH;
              std::memcpy(&want, s + sy * src->pitch + 2 * sx, 2);
            }
            std::memcpy(&got, d + y * dest->pitch + 2 * x, 2);
            // Differences are counted and checked once for each copy, since a canvas has 532000
            // pixels and a check on each would be slow and flood the report.
            wrong += got != want;
          }
        dest->Unlock();
        src->Unlock();
        EXPECT_EQ(wrong, 0) << workers << " workers, " << asked->size() << " parts, offset " << o[0] << "," << o[1];
      }
  }
  // The worker count outlives the test, so without this call the loop's last value, 0, would stay
  // in force for the tests that follow.
  Hollin::SetRowBandWorkers(-1);
}

TEST_F(ImageTest, CacheKeysCompareWithoutCaseButHashByCharacters)
{
  CImageDescriptor a("Flag.bmp"), b("flag.bmp");
  EXPECT_TRUE(a == b);
  // The two names compare equal, yet their hashes differ by 32, the distance between 'F' and 'f':
  // 232 + 32 = 264. In a table of 511 buckets the two spellings therefore fall in different ones.
  EXPECT_EQ(a.GetHashValue(511), 232u);
  EXPECT_EQ(b.GetHashValue(511), 264u);
}

TEST_F(ImageTest, EightToSixteenColumnsWrapAroundTheDestination)
{
  CPalette* pal = Palette();
  CImage* src = Load("w.bmp", MakeBmp8(4, 2, {2, 3, 0, 1, 2, 3, 0, 1}));
  src->palette = pal;
  const uint16_t red = CVideo::TrueToHigh(255, 0, 0), blue = CVideo::TrueToHigh(0, 0, 255);
  const uint16_t half = 0x7BEF;
  // Inside the destination: written straight.
  CImage* straight = MakeCanvas(8, 2, 0xFFFF);
  // The copy routine is called directly because Draw would cut the picture at the destination's
  // edge, and the wrap below would not be reached.
  src->proc_SpriteMacro(2, 0, CRect(0, 0, 4, 2), straight, 0);
  const uint16_t want[8] = {0xFFFF, 0xFFFF, red, blue, 0xFFFF, half, 0xFFFF, 0xFFFF};
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(Pixel(straight, x, 1), want[x]) << x;
  // Past the right edge the last pair goes on at column 0.
  CImage* wrapped = MakeCanvas(6, 2, 0xFFFF);
  src->proc_SpriteMacro(4, 0, CRect(0, 0, 4, 2), wrapped, 0);
  // Columns 4 and 5 take red and blue. The pair for columns 6 and 7 goes to 0 and 1 of the same
  // row, where index 0 keeps the white and index 1 halves it.
  const uint16_t wantWrapped[6] = {0xFFFF, half, 0xFFFF, 0xFFFF, red, blue};
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(Pixel(wrapped, x, 0), wantWrapped[x]) << x;
}

// A picture of palette indices drawn at full size more than once, as the
// interface draws its pictures every frame: each draw shows what the
// picture's bytes and light table hold at that moment, whoever changed them
// and however (bytes written straight into the picture, a colour of the
// table changed in place, another light, another frame of the picture, a
// second picture of the same size), checked against each pixel worked out
// from its index.
TEST_F(ImageTest, EightToSixteenShowsTheBytesAndTheTableOfEachDraw)
{
  for (int format : {RGB_565, RGB_555}) {
    SetFormat(format);
    CPalette* pal = Palette();
    for (int i = 2; i < 256; ++i) {
      // These entries replace the converted colours, so an expected pixel is simply the entry's
      // low 16 bits. The two tables differ at every index, which shows which one a draw has used.
      pal->normal[i] = static_cast<uint32_t>(0x0101 * i);
      pal->half[i] = static_cast<uint32_t>(0x2001 + i);
    }
    constexpr int kW = 16, kH = 5;
    std::vector<uint8_t> px(kW * kH);
    // Holes fall where i is a multiple of 5, shadows at other i with i % 11 == 9, such as 9, where
    // 45 % 11 is 1. The rest get 2 + i, at most 81, so all three kinds of pixel mix within the
    // rows.
    for (int i = 0; i < kW * kH; ++i) px[i] = static_cast<uint8_t>((i * 7) % 5 == 0 ? 0 : (i * 5) % 11 == 1 ? 1 : 2 + i);
    CImage* src = Load("k.bmp", MakeBmp8(kW, kH, px));
    src->palette = pal;
    const uint16_t halfMask = format == RGB_565 ? 0x7BEF : 0x3DEF;
    // A background that changes from pixel to pixel shows whether a hole kept, and a shadow
    // halved, the pixel under it and not one from an earlier draw.
    auto under = [](int x, int y) { return static_cast<uint16_t>(0x1357 * (x + 1) + 0x0F0F * y); };
    // Draws rectangle `from` of the picture at (x, y) on a patterned canvas
    // and compares every pixel with the one its index gives.
    auto check = [&](const char* what, CRect from, int x, int y) {
      // Each check starts from a new canvas and works out its expectation from the bytes and table
      // as they stand now, so a result kept from an earlier draw passes only while it is still
      // right.
      CImage* dest = MakeCanvas(40, 12);
      for (int yy = 0; yy < 12; ++yy)
        for (int xx = 0; xx < 40; ++xx) SetPixel(dest, xx, yy, under(xx, yy));
      src->Draw(x, y, from, nullptr, dest, nullptr);
      const uint32_t* table = src->light == 1 ? pal->half : pal->normal;
      const unsigned char* bytes = src->LockToRead();
      for (int yy = 0; yy < 12; ++yy)
        for (int xx = 0; xx < 40; ++xx) {
          const int sx = from.left + xx - x, sy = from.top + yy - y;
          uint16_t want = under(xx, yy);
          if (sx >= from.left && sx < from.right && sy >= from.top && sy < from.bottom) {
            const int v = bytes[sy * src->pitch + sx];
            if (v == 1)
              want = static_cast<uint16_t>((want >> 1) & halfMask);
            else if (v > 1)
              want = static_cast<uint16_t>(table[v]);
          }
          ASSERT_EQ(Pixel(dest, xx, yy), want) << what << " at " << xx << "," << yy << " format " << format;
        }
      src->Unlock();
    };
    const CRect whole(0, 0, kW, kH);
    check("first draw", whole, 4, 2);
    check("the same again", whole, 4, 2);
    check("elsewhere", whole, 10, 6);
    unsigned char* bytes = src->LockToRead();
    // The pointer comes from a read lock, so the picture is not told of these writes. The three
    // pixels change kind: (3, 2) was a hole and becomes colour 9, (0, 0) turns from hole to
    // shadow, and (15, 4) turns from colour 81 to hole.
    bytes[2 * src->pitch + 3] = 9;   // a colour
    bytes[0] = 1;                    // a shadow
    bytes[4 * src->pitch + 15] = 0;  // a hole
    src->Unlock();
    check("bytes written into the picture", whole, 4, 2);
    // Index 9 was written into the picture just above, so this entry is surely in use. The palette
    // pointer stays the same, and comparing pointers alone would miss the change.
    pal->normal[9] = 0x4321;
    check("a colour of the table changed", whole, 4, 2);
    src->light = 1;
    check("another light", whole, 4, 2);
    src->light = 0;
    check("the first light again", whole, 4, 2);
    check("a frame of the picture", CRect(8, 0, 16, kH), 2, 1);
    check("part of the rows", CRect(0, 1, kW, 4), 6, 3);
    CImage* other = Load("k2.bmp", MakeBmp8(kW, kH, std::vector<uint8_t>(kW * kH, 7)));
    other->palette = pal;
    // The lambda holds src by reference, so swapping the pointers makes it draw the other picture,
    // which has the same size, palette and light but different bytes.
    std::swap(src, other);
    check("another picture", whole, 4, 2);
    std::swap(src, other);
    check("the first picture again", whole, 4, 2);
    CPalette::_DB.DeleteAll();
  }
}
