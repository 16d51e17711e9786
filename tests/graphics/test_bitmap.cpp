// The BMP loader: pitches, conversions, run-length rows, colour tables and
// the refusal of malformed files.
#include <cstring>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "Elements/Logging.h"
#include "foundation/File.h"
#include "graphics/Bitmap.h"

using namespace gfxtest;

// Writes small BMP files byte by byte into the fixture's data folder, loads them with CBitmap and
// checks the pixels, sizes and messages that result. Files store rows bottom-up and padded to 4
// bytes, while the loaded picture is top-down with rows padded to 8, so many expectations
// translate between the two. Conversion follows the display format in force at loading, so a test
// sets the format first. Faulty headers are refused outright, whereas short or damaged pixel data
// still gives a picture.
class BitmapTest : public GraphicsTest {};

TEST_F(BitmapTest, PitchesAndFileRowLengths)
{
  struct Case {
    const char* why;
    int width, bits, fileRow, pitch;
  } cases[] = {
      {"24-bit width 3: 12-byte file rows, 16-bit pitch 6 rounded to 8", 3, 24, 12, 8},
      {"8-bit width 5: file row 8, pitch 8", 5, 8, 8, 8},
      {"8-bit width 9: file row 12, pitch 16", 9, 8, 12, 16},
      {"16-bit width 3: file row 8, pitch 8", 3, 16, 8, 8},
  };
  for (const Case& c : cases) {
    // File rows are rounded up to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
    int row = (c.width * c.bits + 31) / 32 * 4;
    WriteData("p.bmp", MakeBmp(c.width, 2, c.bits, 0, Bytes(row * 2, 0), c.bits == 8 ? Bytes(1024, 0) : Bytes()));
    CBitmap bmp("p.bmp");
    EXPECT_EQ(bmp.fileRowLength, c.fileRow) << c.why;
    // The pitch counts converted pixels: 24-bit files are held at 16 bits, so width 3 needs 6
    // bytes, rounded up to 8.
    EXPECT_EQ(bmp.pitch, c.pitch) << c.why;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(bmp.pixels) % 8, 0u) << c.why;
  }
}

TEST_F(BitmapTest, TwentyFourBitPixelsBecomeTheDisplayFormat)
{
  WriteData("g.bmp", MakeBmp24(3, 1, {0x00FF00, 0xFFFFFF, 0xFF0000}));
  SetFormat(RGB_565);
  CBitmap a("g.bmp");
  auto* p = reinterpret_cast<uint16_t*>(a.pixels);
  EXPECT_EQ(p[0], 0x07E0);
  EXPECT_EQ(p[1], 0xFFFF);
  EXPECT_EQ(p[2], 0xF800);
  // The format is applied while loading, so the same file has to be loaded again. Full green goes
  // from 63 << 5 = 0x07E0 to 31 << 5 = 0x03E0, and full red from 31 << 11 to 31 << 10.
  SetFormat(RGB_555);
  CBitmap b("g.bmp");
  p = reinterpret_cast<uint16_t*>(b.pixels);
  EXPECT_EQ(p[0], 0x03E0);
  EXPECT_EQ(p[2], 0x7C00);
}

TEST_F(BitmapTest, TwentyFourBitPixelsAreReadFromThePixelOffset)
{
  // A colour table before the pixels, and a larger header: the pixels are
  // where the file header says, not at byte 54.
  Bytes px = {0x00, 0x00, 0xFF, 0};  // one red pixel, row padded to 4
  // The pixels start at 14 + 108 + 64 = 186. The 0xAB filler would give a colour other than red if
  // the table were taken for pixels.
  WriteData("o.bmp", MakeBmp(1, 1, 24, 0, px, Bytes(64, 0xAB), 108));
  CBitmap bmp("o.bmp");
  ASSERT_NE(bmp.pixels, nullptr);
  // No format is set here, so the expected value relies on the fixture starting in RGB_565.
  EXPECT_EQ(*reinterpret_cast<uint16_t*>(bmp.pixels), 0xF800);
}

TEST_F(BitmapTest, RunLengthRowsFollowTheExample)
{
  // 03 04: three 4s in the bottom row; 00 00: end of line; 02 07: two 7s in
  // the top row; 00 01: end of picture.
  WriteData("r.bmp", MakeBmp(4, 2, 8, 1, {0x03, 0x04, 0x00, 0x00, 0x02, 0x07, 0x00, 0x01}, Bytes(1024, 0)));
  CBitmap bmp("r.bmp");
  ASSERT_NE(bmp.pixels, nullptr);
  const unsigned char* top = bmp.pixels;
  // The codes begin with the bottom row, but the top row comes first in memory, so the bottom row
  // of this picture is one pitch further on.
  const unsigned char* bottom = bmp.pixels + bmp.pitch;
  EXPECT_EQ(std::vector<int>(bottom, bottom + 4), (std::vector<int>{4, 4, 4, 0}));
  EXPECT_EQ(std::vector<int>(top, top + 4), (std::vector<int>{7, 7, 0, 0}));
}

TEST_F(BitmapTest, RunLengthDataNeverLeavesThePicture)
{
  struct Case {
    const char* why;
    Bytes codes;
  } cases[] = {
      {"a run of 6 in a row 4 wide", {0x06, 0x09, 0x00, 0x01}},
      {"a literal of 200 bytes", [] { Bytes b = {0x00, 200}; b.insert(b.end(), 200, 9); return b; }()},
      {"a delta far right and up", {0x00, 0x02, 250, 250, 0x05, 0x09}},
      {"end of line past the top row", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x09}},
      {"data cut in the middle of a literal", {0x00, 0x05, 0x01}},
      {"endless empty deltas", [] { Bytes b; for (int i = 0; i < 4000; ++i) { b.push_back(0); b.push_back(2); b.push_back(0); b.push_back(0); } return b; }()},
  };
  // Bad codes don't cause a refusal: the picture keeps its size and whatever was decoded within
  // its bounds. The empty deltas never move the position, so decoding has to end with the data.
  for (const Case& c : cases) {
    WriteData("r.bmp", MakeBmp(4, 2, 8, 1, c.codes, Bytes(1024, 0)));
    CBitmap bmp("r.bmp");
    EXPECT_EQ(bmp.width, 4) << c.why;
    EXPECT_EQ(bmp.pixels[4], 0) << c.why;  // the padding of the top row stays untouched
  }
  // A run of 6 writes only 4.
  WriteData("r.bmp", MakeBmp(4, 1, 8, 1, {0x06, 0x09, 0x00, 0x01}, Bytes(1024, 0)));
  CBitmap bmp("r.bmp");
  // The width is 4 and the pitch 8, so the last four bytes are padding, where a run that is not
  // cut would show.
  EXPECT_EQ(std::vector<int>(bmp.pixels, bmp.pixels + 8), (std::vector<int>{9, 9, 9, 9, 0, 0, 0, 0}));
}

TEST_F(BitmapTest, MalformedFilesAreRefusedBeforeAllocating)
{
  Bytes ok8 = MakeBmp8(2, 2, {2, 3, 4, 5});
  // Overwrites n bytes of a valid file with v, lowest byte first, so that a case differs from a
  // loadable file in the field it names. 0x4D41 at offset 0 gives the letters AM in place of BM.
  auto with = [&](size_t at, uint32_t v, int n) {
    Bytes b = ok8;
    for (int i = 0; i < n; ++i) b[at + i] = (v >> (8 * i)) & 255;
    return b;
  };
  // The offsets patched are 10 pixel offset, 14 info header size, 18 width, 22 height, 28 bits per
  // pixel and 30 compression. The 256 MB case sets both sides to 32768, which the side limits
  // allow, so the total size has to be what refuses it.
  struct Case {
    const char* why;
    Bytes file;
  } cases[] = {
      {"wrong signature", with(0, 0x4D41, 2)},
      {"compression 2 (4-bit run-length)", with(30, 2, 4)},
      {"run-length coding on a 24-bit picture", MakeBmp(1, 1, 24, 1, Bytes(4, 0))},
      {"width 0", with(18, 0, 4)},
      {"width above 32768", with(18, 32769, 4)},
      {"negative height (top-down rows)", with(22, static_cast<uint32_t>(-2), 4)},
      {"height above 32768", with(22, 40000, 4)},
      {"4 bits per pixel", with(28, 4, 2)},
      {"32 bits per pixel", with(28, 32, 2)},
      {"pixel offset past the end", with(10, 100000, 4)},
      {"pixel offset inside the headers", with(10, 20, 4)},
      {"info header shorter than 40", with(14, 12, 4)},
      {"more than 256 MB", [&] { Bytes b = with(18, 32768, 4); b[22] = 0; b[23] = 0x80; b[24] = 0; b[25] = 0; b[28] = 24; return b; }()},
      {"shorter than its headers", Bytes(ok8.begin(), ok8.begin() + 30)},
  };
  for (const Case& c : cases) {
    WriteData("bad.bmp", c.file);
    CBitmap bmp("bad.bmp");
    EXPECT_EQ(bmp.width, 0) << c.why;
    EXPECT_EQ(bmp.pixels, nullptr) << c.why;
    EXPECT_NE(std::string(LastBitmapError()), "") << c.why;
  }
}

// The log sink is a lambda without captures and can't reach a test's locals, so the lines are kept
// in a static list. It outlives a test, which is why users clear it first.
std::vector<std::string>& BitmapLog()
{
  static std::vector<std::string> lines;
  return lines;
}

bool BitmapLogHas(const std::string& part)
{
  for (const std::string& line : BitmapLog())
    if (line.find(part) != std::string::npos)
      return true;
  return false;
}

TEST_F(BitmapTest, AShortFileLeavesTheMissingRowsZeroAndIsToldByName)
{
  Hollin::setLogSink([](const char* line) { BitmapLog().push_back(line); });
  BitmapLog().clear();
  Bytes b = MakeBmp8(4, 3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3});
  // Width 4 at 8 bits makes a file row of exactly 4 bytes, and the top row is stored last. The
  // rows that remain must keep their places and not move up.
  b.resize(b.size() - 4);  // the top row is missing
  WriteData("s.bmp", b);
  CBitmap bmp("s.bmp");
  ASSERT_NE(bmp.pixels, nullptr);
  EXPECT_EQ(bmp.pixels[0], 0);
  EXPECT_EQ(bmp.pixels[bmp.pitch], 2);
  EXPECT_EQ(bmp.pixels[2 * bmp.pitch], 3);
  EXPECT_TRUE(BitmapLogHas("s.bmp\" is cut short: 2 of its 3 rows"));

  // Run-length rows that stop before the picture's end: told alike; a
  // whole picture says nothing.
  BitmapLog().clear();
  Bytes whole = MakeBmp(2, 2, 8, 1, {2, 7, 0, 0, 2, 9, 0, 1}, Bytes(1024, 0));
  WriteData("rle.bmp", whole);
  CBitmap ok("rle.bmp");
  // The message is evaluated only if the check fails, and then the list has a first line to show.
  EXPECT_TRUE(BitmapLog().empty()) << BitmapLog().front();
  // Cuts off the codes 2, 9, 0, 1, which leaves one run and its end of line: one complete row out
  // of two.
  whole.resize(whole.size() - 4);
  WriteData("rle.bmp", whole);
  CBitmap cut("rle.bmp");
  EXPECT_TRUE(BitmapLogHas("rle.bmp\" is cut short: its coded rows end after 1 of 2 rows"));
  Hollin::setLogSink(nullptr);
}

TEST_F(BitmapTest, ColourTableFollowsTheHeaderWhateverItsSize)
{
  Bytes table(1024, 0);
  table[0] = 0x11;  // entry 0: blue
  table[2] = 0x33;  // entry 0: red
  WriteData("h.bmp", MakeBmp(1, 1, 8, 0, Bytes(4, 0), table, 108));
  unsigned char out[1024] = {};
  EXPECT_EQ(CBitmap::LoadPalette("h.bmp", out), 256);
  EXPECT_EQ(out[0], 0x11);
  EXPECT_EQ(out[2], 0x33);
  // The table lies at 14 + 108 = 122.
  WriteData("short.bmp", MakeBmp(1, 1, 8, 0, {}, Bytes(100, 0), 108));
  // A full table would reach to 122 + 1024 = 1146, but the file ends at 222. An incomplete table
  // counts as none and returns 0, as a missing file does.
  EXPECT_EQ(CBitmap::LoadPalette("short.bmp", out), 0);
  EXPECT_EQ(CBitmap::LoadPalette("missing.bmp", out), 0);
}

TEST_F(BitmapTest, BlankPictureBySize)
{
  CBitmap a(5, 3, 8);
  EXPECT_EQ(a.pitch, 8);
  EXPECT_EQ(a.colors, 256);
  CBitmap b(5, 3, 16);
  EXPECT_EQ(b.pitch, 16);
  EXPECT_EQ(b.bitsPerPixel, 16);
  EXPECT_EQ(b.colors, 65536);
  // Row 1 is one pitch of 16 bytes on, and column 2 adds 2 * 2 = 4 bytes.
  EXPECT_EQ(b.Lock(2, 1), b.pixels + 16 + 4);
}
