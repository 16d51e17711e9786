// Run-length sprites: codes, blends, clipping and refusals.
#include <cstring>

#include "GraphicsTestSupport.h"

using namespace gfxtest;

// Checks the run-length encoder by its exact bytes and the drawing of encoded sprites by the
// pixels they leave. A test builds an 8-bit picture with Sprite8, gives it the red ramp from Pal,
// encodes it and then draws it on a canvas. Picture value 0 is transparent, 1 is shadow, and
// higher values are palette indices. Encoding has to come before Codes or any look at the frames,
// and it ends access to the plain pixels. Blend type, opacity and scale are set on the encoded
// picture just before drawing.
class RleTest : public GraphicsTest {
 protected:
  // An 8-bit picture from top-down rows, in memory.
  CImage* Sprite8(int w, int h, const std::vector<uint8_t>& px)
  {
    auto* img = new CImage(w, h, 8, IMAGE_SYSTEM);
    unsigned char* p = img->Lock();
    // Copied row by row because the picture's pitch may be wider than w.
    for (int y = 0; y < h; ++y) std::memcpy(p + y * img->pitch, px.data() + y * w, w);
    img->Unlock();
    owned_.push_back(img);
    return img;
  }
  std::vector<int> Codes(CImage* img, int frame = 0)
  {
    // Valid after a successful Encode. The bytes are widened to int so that a failed comparison
    // prints numbers, not characters.
    RLEFrame* f = img->rle->frames[frame];
    return std::vector<int>(f->codes, f->codes + f->codeBytes);
  }
  CPalette* Pal()
  {
    Bytes act(768, 0);
    // Red equals the index and the other channels stay 0, so value 200 should draw as
    // TrueToHigh(200, 0, 0).
    for (int i = 0; i < 256; ++i) act[3 * i] = static_cast<unsigned char>(i);  // red ramp
    WriteData("GFX/palette/ramp.act", act);
    return CPalette::FindPalette("ramp.act");
  }
};

// The top two bits of a code give its kind and the low six its length: 0x00 transparent, 0x40
// shadow, 0x80 a run followed by its value, 0xC0 a literal followed by that many bytes. So 0xC2 is
// a literal of two and 0x83 a run of three.
TEST_F(RleTest, EncodingExamples)
{
  // The frame's code count counts codes: a value code and a literal with
  // its bytes are one code each.
  struct Case {
    const char* why;
    std::vector<uint8_t> row;
    std::vector<int> codes;
    int codeCount;
  } cases[] = {
      {"literal of two, then a run of three", {5, 6, 7, 7, 7}, {0xC2, 5, 6, 0x83, 7}, 2},
      {"transparent, shadow, value", {0, 0, 0, 1, 1, 9}, {0x03, 0x42, 0x81, 9}, 3},
      {"a shadow pixel ends a literal; the last pixel never joins one", {1, 2, 3}, {0x41, 0xC1, 2, 0x81, 3}, 3},
  };
  for (const Case& c : cases) {
    CImage* img = Sprite8(static_cast<int>(c.row.size()), 1, c.row);
    ASSERT_EQ(img->Encode(1), 1) << c.why;
    EXPECT_EQ(Codes(img), c.codes) << c.why;
    EXPECT_EQ(img->rle->frames[0]->codeCount, c.codeCount) << c.why;
  }
  CImage* longRun = Sprite8(100, 1, std::vector<uint8_t>(100, 9));
  longRun->Encode(1);
  // Six bits hold at most 63, so 100 equal pixels split into 63 and 37: 0x80 + 63 is 0xBF and 0x80
  // + 37 is 0xA5.
  EXPECT_EQ(Codes(longRun), (std::vector<int>{0xBF, 9, 0xA5, 9}));
  EXPECT_EQ(longRun->rle->frames[0]->codeCount, 2);
}

TEST_F(RleTest, TransparentFramesAndCodesNeverCrossARow)
{
  CImage* img = Sprite8(130, 2, std::vector<uint8_t>(260, 0));
  ASSERT_EQ(img->Encode(1), 1);
  // Each row of 130 is coded by itself as 63 + 63 + 4. Were the 260 zeros one stretch, the list
  // would be four 63s and an 8.
  EXPECT_EQ(Codes(img), (std::vector<int>{63, 63, 4, 63, 63, 4}));
  // Once encoded, the picture gives out no pixel memory, and the transparency query answers false
  // even where the source pixel was 0.
  EXPECT_EQ(img->Lock(), nullptr);
  EXPECT_FALSE(img->IsPixelTransparent(0, 0));
}

TEST_F(RleTest, FramesSplitThePictureAndTheRestBelongsToNone)
{
  CImage* img = Sprite8(7, 1, {2, 2, 3, 3, 4, 4, 5});
  ASSERT_EQ(img->Encode(3), 1);
  // 7 / 3 rounds down to 2 columns a frame, so the frames cover columns 0 to 5 and the 5 in column
  // 6 is dropped.
  EXPECT_EQ(img->rle->frameWidth, 2);
  EXPECT_EQ(Codes(img, 0), (std::vector<int>{0x82, 2}));
  EXPECT_EQ(Codes(img, 2), (std::vector<int>{0x82, 4}));
}

TEST_F(RleTest, EncodeRefusals)
{
  CImage* sixteen = MakeCanvas(4, 4);
  EXPECT_EQ(sixteen->Encode(1), 0) << "16-bit picture";
  CImage* img = Sprite8(4, 1, {2, 2, 2, 2});
  EXPECT_EQ(img->Encode(0), 0) << "no frames";
  EXPECT_EQ(img->Encode(5), 0) << "more frames than columns";
  // Succeeds after two refusals on the same picture, so a refused call must leave it unencoded.
  // Four frames of one column are the upper limit here.
  EXPECT_EQ(img->Encode(4), 1);
  EXPECT_EQ(img->Encode(1), 0) << "already encoded";
}

TEST_F(RleTest, BlendTablesAreRightBeforeInitAlphaAndAfter)
{
  // A failed ASSERT inside the lambda leaves only the lambda, so the test goes on to the later
  // checks.
  auto check = [] {
    for (int a = 0; a < 32; ++a)
      for (int b = 0; b < 32; ++b) {
        ASSERT_EQ(CImageBase::_Alphatab[a * 32 + b], a + (32 - a) * b / 32) << a << "," << b;
        ASSERT_EQ(CImageBase::_Multiplytab[a * 32 + b], a * b / 32);
        ASSERT_EQ(CImageBase::_Transtab[a * 32 + b], a * b / 32);
      }
  };
  check();
  // Integer division decides the corners: 31 + 1 * 31 / 32 stays 31, while 31 * 31 / 32 is 961 /
  // 32, or 30. Full multiply therefore loses a step, and full alpha does not.
  EXPECT_EQ(CImageBase::_Alphatab[31 * 32 + 31], 31);
  EXPECT_EQ(CImageBase::_Multiplytab[31 * 32 + 31], 30);
  CImageBase::InitAlpha();
  check();
}

TEST_F(RleTest, NormalDrawingWithShadow)
{
  CPalette* pal = Pal();
  CImage* img = Sprite8(4, 1, {0, 1, 200, 200});
  img->palette = pal;
  img->Encode(1);
  CImage* dest = MakeCanvas(4, 1, 0xFFFF);
  img->Draw(0, 0, dest);
  // Value 0 leaves the white canvas alone, value 1 halves it from 0xFFFF to 0x7BEF, and 200
  // replaces it with the palette colour.
  EXPECT_EQ(Pixel(dest, 0, 0), 0xFFFF);
  EXPECT_EQ(Pixel(dest, 1, 0), 0x7BEF);
  EXPECT_EQ(Pixel(dest, 2, 0), CVideo::TrueToHigh(200, 0, 0));
}

TEST_F(RleTest, BlendModesAtTheCorners)
{
  // Multiply and alpha take their level from the picture value itself, in steps of 8: 248 is level
  // 31 and 2 is level 0. Value 255 is a case apart for multiply, leaving the pixel whole where
  // level 31 would turn 31 into 30. Opacity instead moves toward the palette colour, here red, by
  // the picture's opacity field.
  struct Case {
    const char* why;
    int format;
    ImageType type;
    uint8_t value;
    uint16_t under, expected;
    int opacity;
  } cases[] = {
      {"multiply by 0 is black", RGB_555, IMAGE_MULTIPLY, 0, 0x7FFF, 0x0000, 0},
      {"multiply keeps RGB555's top bit", RGB_555, IMAGE_MULTIPLY, 0, 0xFFFF, 0x8000, 0},
      {"multiply by 255 leaves the destination", RGB_555, IMAGE_MULTIPLY, 255, 0x1234, 0x1234, 0},
      {"multiply 31x31", RGB_555, IMAGE_MULTIPLY, 248, 0x7FFF, (30 << 10) | (30 << 5) | 30, 0},
      {"alpha 0 leaves the channels", RGB_555, IMAGE_ALPHA, 2, 0x1234, 0x1234, 0},
      {"alpha 31 nearly whitens black", RGB_555, IMAGE_ALPHA, 255, 0x0000, (31 << 10) | (31 << 5) | 31, 0},
      {"alpha in RGB565 clears the low green bit", RGB_565, IMAGE_ALPHA, 2, 0xFFFF, 0xFFDF, 0},
      {"multiply 255 in RGB565 leaves the pixel", RGB_565, IMAGE_MULTIPLY, 255, 0xFFFF, 0xFFFF, 0},
      {"multiply in RGB565 clears the low green bit", RGB_565, IMAGE_MULTIPLY, 248, 0x0020, 0x0000, 0},
      {"opacity 0 changes nothing", RGB_555, IMAGE_OPACITY, 255, 0x0000, 0x0000, 0},
      {"opacity 31 stops one short", RGB_555, IMAGE_OPACITY, 255, 0x0000, 30 << 10, 31},
      {"opacity keeps RGB565's low green bit", RGB_565, IMAGE_OPACITY, 255, 0x0020, 0xF020, 31},
  };
  for (const Case& c : cases) {
    SetFormat(c.format);
    CPalette* pal = Pal();
    CImage* img = Sprite8(2, 1, {c.value, c.value});
    img->palette = pal;
    img->Encode(1);
    img->type = c.type;
    img->opacity = c.opacity;
    CImage* dest = MakeCanvas(2, 1, c.under);
    img->Draw(0, 0, dest);
    uint16_t got = Pixel(dest, 0, 0);
    if (c.type == IMAGE_OPACITY && c.opacity == 31 && c.format == RGB_565)
      EXPECT_EQ(got & 0x20, 0x20) << c.why;
    else
      EXPECT_EQ(got, c.expected) << c.why;
    // The next round may use another format and asks for the palette afresh. This round's picture
    // still holds the old pointer, so it must not be drawn after this.
    CPalette::_DB.DeleteAll();
  }
}

// Every pixel of an opacity draw moves each channel toward its target by
// _Transtab[distance][opacity]: transparent gaps, shadows, runs and literals
// of every length, clipped at each edge, in both formats.
TEST_F(RleTest, OpacityMovesEveryChannelByTheTransTable)
{
  constexpr int kW = 40, kH = 6, kDW = 50, kDH = 8;
  std::vector<uint8_t> px(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int v = (x * 7 + y * 13) % 23;
      // Values 0 and 1 make gaps and shadows. Elsewhere, blocks of four columns alternate between
      // one value per row, which gives runs, and changing values, which give literals. The added 2
      // keeps literal values from turning into transparent or shadow.
      px[y * kW + x] = v < 3 ? 0 : v < 5 ? 1 : (x / 4) % 2 ? static_cast<uint8_t>(100 + y)
                                                            : static_cast<uint8_t>(2 + (x * 31 + y * 17) % 250);
    }
  for (int format : {RGB_555, RGB_565}) {
    SetFormat(format);
    const bool is565 = format == RGB_565;
    // Clears the bits that a right shift by one carries from one channel into the next.
    const uint16_t shadowMask = is565 ? 0x7BEF : 0x3DEF;
    const int gShift = is565 ? 6 : 5, rShift = is565 ? 11 : 10;
    CPalette* pal = Pal();
    CImage* img = Sprite8(kW, kH, px);
    img->palette = pal;
    img->Encode(1);
    CImage* targets = MakeCanvas(kW, kH, 0);
    // A normal draw on black records each pixel's target colour, so it has to happen before the
    // type becomes IMAGE_OPACITY. Shadow pixels come out black here and get their target from the
    // destination further down.
    img->Draw(0, 0, targets);
    // The distance is scaled and rounded down, so a channel stops short of its target. At level
    // 13, from 5 to 15 the step is 10 * 13 / 32 = 4, giving 9; from 15 to 5 it gives 11.
    auto blend = [&](uint16_t d, uint16_t t, int level) {
      auto channel = [&](int shift) {
        const int dc = (d >> shift) & 31, tc = (t >> shift) & 31;
        return tc > dc ? dc + CImageBase::_Transtab[(tc - dc) * 32 + level]
                       : dc - CImageBase::_Transtab[(dc - tc) * 32 + level];
      };
      // The channels are five bits wide, which leaves one bit over: the low green bit in RGB565,
      // the top bit in RGB555. Opacity must carry it through unchanged.
      const int keep = is565 ? (d & 0x20) : (d & 0x8000);
      return static_cast<uint16_t>(keep | (channel(rShift) << rShift) | (channel(gShift) << gShift) | channel(0));
    };
    for (int level : {1, 13, 20, 31})
      for (int x0 : {-6, 0, 18})  // drawing positions are even
        for (int y0 : {-2, 0, 3}) {
          CImage* dest = MakeCanvas(kDW, kDH, 0);
          for (int y = 0; y < kDH; ++y)
            for (int x = 0; x < kDW; ++x)
              SetPixel(dest, x, y, static_cast<uint16_t>((x * 2654435761u + y * 40503u) >> 7));
          // The expected result depends on the pixel under the sprite, which the draw overwrites,
          // so the canvas is saved first.
          std::vector<uint16_t> before(kDW * kDH);
          for (int y = 0; y < kDH; ++y)
            for (int x = 0; x < kDW; ++x) before[y * kDW + x] = Pixel(dest, x, y);
          img->type = IMAGE_OPACITY;
          img->opacity = level;
          img->Draw(x0, y0, dest);
          img->type = IMAGE_SYSTEM;
          for (int y = 0; y < kDH; ++y)
            for (int x = 0; x < kDW; ++x) {
              const uint16_t d = before[y * kDW + x];
              const int sx = x - x0, sy = y - y0;
              uint16_t expected = d;
              if (sx >= 0 && sx < kW && sy >= 0 && sy < kH && px[sy * kW + sx] != 0) {
                // A shadow's target is half of the destination pixel, so opacity darkens it only
                // part of the way.
                const uint16_t t = px[sy * kW + sx] == 1 ? static_cast<uint16_t>((d >> 1) & shadowMask)
                                                          : Pixel(targets, sx, sy);
                expected = blend(d, t, level);
              }
              ASSERT_EQ(Pixel(dest, x, y), expected)
                  << "format " << format << " level " << level << " at " << x0 << "," << y0 << " pixel " << x
                  << "," << y;
            }
        }
    CPalette::_DB.DeleteAll();
  }
}

TEST_F(RleTest, ShadowPixelsInBlends)
{
  SetFormat(RGB_565);
  CPalette* pal = Pal();
  CImage* img = Sprite8(2, 1, {1, 1});
  img->palette = pal;
  img->Encode(1);
  img->type = IMAGE_ALPHA;
  CImage* dest = MakeCanvas(2, 1, 0xFFFF);
  img->Draw(0, 0, dest);
  EXPECT_EQ(Pixel(dest, 0, 0), 0xFFDF) << "alpha shadow: channels kept, low green bit cleared";
  img->type = IMAGE_MULTIPLY;
  // Drawn over the alpha result without a refill; value 1 is multiply level 0, so black follows
  // whatever lies beneath.
  img->Draw(0, 0, dest);
  EXPECT_EQ(Pixel(dest, 0, 0), 0) << "multiply shadow darkens to black";
}

TEST_F(RleTest, ScaleOneClippedAtTheTopDrawsFromTheFirstVisibleRow)
{
  CPalette* pal = Pal();
  std::vector<uint8_t> px(8 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) px[y * 8 + x] = static_cast<uint8_t>(10 + y);
  CImage* img = Sprite8(8, 16, px);
  img->palette = pal;
  img->Encode(1);
  img->scale = 1;
  CImage* dest = MakeCanvas(8, 16, 0);
  CRect clip(0, 3, 8, 16);
  img->Draw(0, 0, CRect(0, 0, 8, 16), &clip, dest, nullptr);
  EXPECT_EQ(Pixel(dest, 0, 2), 0);
  // Scale 1 takes every second source row, so skipping three clipped rows must skip six source
  // rows. Row 6 holds 16, which is 2 in five bits; starting over at row 0 would give 10, which is
  // 1.
  EXPECT_EQ(Pixel(dest, 0, 3), CVideo::TrueToHigh(10 + 6, 0, 0)) << "row 3 shows source row 6";
  EXPECT_EQ(Pixel(dest, 0, 7), CVideo::TrueToHigh(10 + 14, 0, 0));
  EXPECT_EQ(Pixel(dest, 0, 8), 0);
  EXPECT_EQ(Pixel(dest, 4, 3), 0) << "eight columns at scale 1 give four";
}

TEST_F(RleTest, EncodedSpritesDrawAtEveryEdgeSafely)
{
  CPalette* pal = Pal();
  CImage* img = Sprite8(8, 8, std::vector<uint8_t>(64, 50));
  img->palette = pal;
  img->Encode(2);
  CImage* dest = MakeCanvas(6, 6, 0);
  // Steps of 3 from -10 to 8 cover positions wholly outside, partly cut and, at -4, ending exactly
  // on the left edge. The source rectangle starts at column 4, which with frames of four columns
  // selects frame 1.
  for (int y = -10; y <= 10; y += 3)
    for (int x = -10; x <= 10; x += 3) img->Draw(x, y, CRect(4, 0, 8, 8), nullptr, dest, nullptr);
  EXPECT_EQ(img->rle->currentFrame, 1);
  EXPECT_EQ(Pixel(dest, 0, 0), CVideo::TrueToHigh(50, 0, 0));
}
