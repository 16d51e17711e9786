// Drawing primitives: lines, tints, triangles and the mask toolkit.
#include <algorithm>
#include <set>

#include "GraphicsTestSupport.h"

using namespace gfxtest;

// Draws small shapes into fresh pictures and compares single pixels, or through Set the complete
// group of pixels of one colour. The cases pin down exact edges: which end points, rows and
// columns a primitive leaves out, and how it is cut at the picture's border. Colour expectations
// depend on the display format, so tests that need a certain one set it before making colours or
// canvases. The mask tests build on each other's steps: an outline is drawn with XOR first, and
// the fill then turns it into an area.
class DrawTest : public GraphicsTest {
 protected:
  using Points = std::set<std::pair<int, int>>;
  // Comparing the whole set finds pixels drawn where none belong as well as missing ones.
  Points Set(CImage* img, uint16_t colour)
  {
    Points s;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x)
        if (Pixel(img, x, y) == colour) s.insert({x, y});
    return s;
  }
};

TEST_F(DrawTest, OnePixelLines)
{
  // The ends differ by direction. The steep line omits its start and draws its end, a vertical
  // line does the reverse, and a horizontal one omits its right-hand end whichever way it runs.
  // That is why the clamped line, cut to columns 0 to 15, covers 0 to 14.
  struct Case {
    const char* why;
    CPoint from, to;
    Points expected;
  } cases[] = {
      {"steep", {0, 0}, {3, 10}, {{0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {3, 10}}},
      {"shallow: neither end", {0, 0}, {5, 2}, {{1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {"horizontal", {2, 5}, {7, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      {"horizontal backwards", {7, 5}, {2, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      {"vertical", {4, 1}, {4, 5}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {"vertical upwards", {4, 5}, {4, 1}, {{4, 5}, {4, 4}, {4, 3}, {4, 2}}},
      {"one diagonal step draws nothing", {3, 3}, {4, 4}, {}},
      {"clamped to the last column and row", {-5, 3}, {100, 3}, [] { Points p; for (int x = 0; x < 15; ++x) p.insert({x, 3}); return p; }()},
  };
  for (const Case& c : cases) {
    CImage* img = MakeCanvas(16, 12, 0);
    img->lineColor = 0xFFFF;
    img->DrawLine16(c.from, c.to);
    EXPECT_EQ(Set(img, 0xFFFF), c.expected) << c.why;
  }
}

TEST_F(DrawTest, LinesToTheFarEdgeStayInside)
{
  CImage* img = MakeCanvas(10, 10, 0);
  img->lineColor = 0xFFFF;
  // Coordinate 10 is one past the last column and row of this canvas, so these lines must be
  // clamped before they write.
  img->DrawLine16(CPoint(0, 0), CPoint(10, 10));
  img->DrawLine16(CPoint(10, 0), CPoint(10, 10));
  img->DrawLine16Aliased(CPoint(0, 10), CPoint(10, 10));
  img->DrawLine16Aliased(CPoint(10, 0), CPoint(10, 10));
  EXPECT_EQ(Pixel(img, 5, 5), 0xFFFF);
}

TEST_F(DrawTest, SoftLineHaloMovesHalfwayTowardTheColour)
{
  for (int format : {RGB_565, RGB_555}) {
    SetFormat(format);
    CImage* img = MakeCanvas(10, 10, 0);
    // The colour is packed for the current format, so it has to be made after SetFormat.
    img->lineColor = CVideo::TrueToHigh(255, 0, 0);
    img->DrawLine16Aliased(CPoint(2, 5), CPoint(7, 5));
    EXPECT_EQ(Pixel(img, 3, 5), img->lineColor);
    uint16_t halo = Pixel(img, 3, 4);
    EXPECT_EQ(halo, 15 << (format == RGB_565 ? 11 : 10)) << "red 31 halfway from 0 is 15; blue stays 0";
    // Row 7 is two below the line, beyond the reach of the halo.
    EXPECT_EQ(Pixel(img, 3, 7), 0);
  }
}

TEST_F(DrawTest, HalfIntensity)
{
  CImage* img = MakeCanvas(8, 2, 0xFFFF);
  CRect r(3, 0, 6, 1);
  // Columns 2 to 5 of row 0 are halved: the left edge 3 is rounded down to 2, and the right and
  // bottom edges are exclusive. White's channels 31, 63, 31 become 15, 31, 15, which is 0x7BEF.
  img->HalfIntensity(&r);
  EXPECT_EQ(Pixel(img, 1, 0), 0xFFFF);
  EXPECT_EQ(Pixel(img, 2, 0), 0x7BEF) << "an odd left edge starts one column further left";
  EXPECT_EQ(Pixel(img, 5, 0), 0x7BEF);
  EXPECT_EQ(Pixel(img, 6, 0), 0xFFFF);
  EXPECT_EQ(Pixel(img, 2, 1), 0xFFFF);
  CImage eight(4, 4, 8, IMAGE_SYSTEM);
  eight.Fill8Bit(9);
  CRect all(0, 0, 4, 4);
  eight.HalfIntensity(&all);
  // An 8-bit pixel is a palette index, not a colour that can be halved, so the picture is left as
  // it was.
  EXPECT_EQ(Pixel8(&eight, 0, 0), 9);
  CRect huge(-50, -50, 5000, 5000);
  img->HalfIntensity(&huge);  // clamped to this picture
  EXPECT_EQ(Pixel(img, 7, 1), 0x7BEF);
}

TEST_F(DrawTest, GammaRect)
{
  SetFormat(RGB_555);
  CImage* img = MakeCanvas(4, 1, 0x8000 | (3 << 10) | (5 << 5) | 7);
  CRect r(0, 0, 4, 1);
  img->GammaRect(&r, 0);
  EXPECT_EQ(Pixel(img, 0, 0), (3 << 10) | (5 << 5) | 7) << "level 0 keeps channels, clears bit 15";
  img->GammaRect(&r, 31);
  // The table is indexed by channel value * 32 + level. Blue is still 7 because the level 0 pass
  // above kept it, which gives entry 7 * 32 + 31 = 255.
  EXPECT_EQ(Pixel(img, 0, 0) & 31, CImageBase::_Alphatab[7 * 32 + 31]);
  SetFormat(RGB_565);
  // 0x0020 is green 1 of 63. Reduced to the five bits the table works with, it becomes 0.
  CImage* g = MakeCanvas(2, 1, 0x0020);
  CRect r2(0, 0, 2, 1);
  g->GammaRect(&r2, 0);
  EXPECT_EQ(Pixel(g, 0, 0), 0) << "RGB565 loses the low green bit";
}

TEST_F(DrawTest, ColorRectMultipliesChannels)
{
  SetFormat(RGB_565);
  CImage* img = MakeCanvas(4, 4, CVideo::TrueToHigh(255, 255, 255));
  CRect r(0, 0, 4, 4);
  // The factors apply to blue, green and red in that order: 31 * 0.5 is cut to 15, 63 * 2 is held
  // at 63, and red becomes 0.
  img->ColorRect(&r, 0.5f, 2.0f, 0.0f);
  EXPECT_EQ(Pixel(img, 0, 0), static_cast<uint16_t>((0 << 11) | (63 << 5) | 15));
  EXPECT_EQ(Pixel(img, 3, 3), 0xFFFF) << "the last row and column are left";
}

TEST_F(DrawTest, FlatTriangleLeavesTheBottomRowAndStaysInside)
{
  CImage img(20, 20, 8, IMAGE_SYSTEM);
  img.Fill8Bit(0);
  img.FlatTriangle(2, 2, 12, 12, 2, 12, 5);
  EXPECT_EQ(Pixel8(&img, 2, 2), 5);
  EXPECT_EQ(Pixel8(&img, 2, 11), 5);
  EXPECT_EQ(Pixel8(&img, 2, 12), 0) << "the row of the lowest vertex";
  // In row 18 the right edge of the triangle lies near x = 38, far beyond the 20 columns, so the
  // span has to end at column 19.
  img.FlatTriangle(15, 0, 40, 19, 15, 19, 7);  // spans cut at the width
  EXPECT_EQ(Pixel8(&img, 19, 18), 7);
}

TEST_F(DrawTest, GouraudTriangleWindingAndShadow)
{
  std::vector<unsigned short> table(256);
  // Entries are one higher than their index, so intensity 10 shows as 11 and a drawn pixel can't
  // be confused with the black canvas.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned short>(i + 1);
  CPoint a(2, 2), b(2, 12), c(12, 12);  // counter-clockwise on screen
  CImage* img = MakeCanvas(16, 16, 0);
  img->DrawGouraudTriangle(a, b, c, 10, 10, 10, table.data(), CPoint(0, 0));
  EXPECT_EQ(Pixel(img, 3, 10), 11);
  CImage* cw = MakeCanvas(16, 16, 0);
  // Swapping the last two corners keeps the shape and reverses its winding.
  cw->DrawGouraudTriangle(a, c, b, 10, 10, 10, table.data(), CPoint(0, 0));
  EXPECT_TRUE(Set(cw, 11).empty()) << "clockwise draws nothing";
  CImage* sh = MakeCanvas(16, 16, 0xFFFF);
  // An offset other than 0, 0 draws the shadow in place of the coloured triangle, moved by that
  // offset: the pixel at 3, 10 above corresponds to 4, 11 here.
  sh->DrawGouraudTriangle(a, b, c, 10, 10, 10, table.data(), CPoint(1, 1));
  EXPECT_EQ(Pixel(sh, 4, 11), 0x7BEF) << "only the darkened shadow";
  EXPECT_TRUE(Set(sh, 11).empty());
}

TEST_F(DrawTest, GouraudIntensitiesInterpolateAcrossASpan)
{
  std::vector<unsigned short> table(256);
  // With entries equal to their index, the pixel value is the interpolated intensity itself. Only
  // the right-hand corner is bright, so values must rise along row 9.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned short>(i);
  CPoint a(0, 0), b(0, 10), c(10, 10);
  CImage* img = MakeCanvas(16, 16, 0xFFFF);
  img->DrawGouraudTriangle(a, b, c, 0, 0, 100, table.data(), CPoint(0, 0));
  EXPECT_LT(Pixel(img, 0, 9), Pixel(img, 8, 9));
}

TEST_F(DrawTest, TextureTriangleReadsOnlyInsideItsTexture)
{
  CImage tex(4, 4, 8, IMAGE_SYSTEM);
  tex.Fill8Bit(3);
  CImage img(16, 16, 8, IMAGE_SYSTEM);
  img.Fill8Bit(0);
  // The first two triples give the corners 0, 0 and 15, 15 and 0, 15; the next two are texture
  // coordinates far outside the 4 x 4 texture. As the texture is all 3, another value would mean a
  // read elsewhere.
  STexture t{{0, 15, 0}, {0, 15, 15}, {0, 500, -500}, {0, 900, 63}, &tex};
  img.FlatTexture(&t);
  EXPECT_EQ(Pixel8(&img, 1, 10), 3);
}

TEST_F(DrawTest, MaskOutlineAndXorFill)
{
  CImage mask(8, 8, 8, IMAGE_SYSTEM);
  mask.Fill8Bit(0);
  mask.pen = 1;
  mask.DrawLine(CPoint(1, 1), CPoint(6, 1), CImageBase::OP_XOR, CImageBase::OP_XOR);
  mask.DrawLine(CPoint(1, 5), CPoint(6, 5), CImageBase::OP_XOR, CImageBase::OP_XOR);
  EXPECT_EQ(Pixel8(&mask, 3, 1), 1);
  // The fill carries a running XOR down a column. In column 3 the line at row 1 switches it on and
  // the line at row 5 switches it off, so rows 1 to 4 end up as 1.
  mask.FillWithShadow(CPoint(0, 0), CPoint(0, 0), CPoint(7, 8));
  EXPECT_EQ(Pixel8(&mask, 3, 0), 0);
  EXPECT_EQ(Pixel8(&mask, 3, 3), 1) << "inside the outline";
  EXPECT_EQ(Pixel8(&mask, 3, 5), 0) << "the lower outline toggles back";
  EXPECT_EQ(Pixel8(&mask, 3, 7), 0);
  std::vector<unsigned char> buf(64, 0);
  // The buffer is read as rows of 8, like the mask. Both corners are included: entry 9 is 1, 1 and
  // entry 18 is 2, 2, while entry 19 is 3, 2 and lies outside.
  mask.ClearShadow(buf.data(), CPoint(0, 0), CPoint(1, 1), CPoint(2, 2));
  EXPECT_EQ(buf[9], 7);
  EXPECT_EQ(buf[18], 7);
  EXPECT_EQ(buf[19], 0);
}

TEST_F(DrawTest, ArcAndChordFillIntoASegment)
{
  ArcData arc;
  // A chord of 20 seen under a right angle gives a radius of 10 / sin 45 = 14.14, cut to 14, and a
  // centre 10 below the chord's middle at 20, 40. minY is relative to that centre, so the top of
  // the arc is at row 26.
  arc.Calculate(CPoint(10, 30), CPoint(30, 30), 3.1415926535 / 2);
  EXPECT_EQ(arc.radius, 14);
  EXPECT_EQ(arc.centreX, 20);
  EXPECT_EQ(arc.centreY, 40);
  EXPECT_EQ(arc.minY, -14) << "the arc passes straight up";
  EXPECT_GT(arc.endAngle, arc.startAngle);
  CImage mask(48, 48, 8, IMAGE_SYSTEM);
  mask.Fill8Bit(0);
  mask.pen = 1;
  mask.DrawArc(&arc);
  // The chord closes the outline. Column 20 is switched on at the arc near row 26 and off at row
  // 30, so row 28 is filled and row 35 is not.
  mask.DrawLine(CPoint(11, 30), CPoint(29, 30), CImageBase::OP_XOR, CImageBase::OP_XOR);
  mask.FillWithShadow(CPoint(0, 0), CPoint(0, 0), CPoint(47, 48));
  EXPECT_EQ(Pixel8(&mask, 20, 28), 1) << "inside the segment";
  EXPECT_EQ(Pixel8(&mask, 20, 20), 0) << "above the arc";
  EXPECT_EQ(Pixel8(&mask, 20, 35), 0) << "below the chord";
  ArcData wide;
  // An almost flat arc would need a radius of about 4e13, beyond the range of an int, so the
  // radius has to be capped.
  wide.Calculate(CPoint(0, 0), CPoint(40000, 0), 1e-9);
  EXPECT_LE(wide.radius, 32768);
  CImage small(8, 8, 8, IMAGE_SYSTEM);
  small.pen = 1;
  small.DrawArc(&wide);  // far outside the picture: nothing is written outside it
}
