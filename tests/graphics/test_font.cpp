// Bitmap fonts: glyph codes, measuring, wrapping, colour codes and printing.
#include <algorithm>
#include <map>
#include <string>

#include "GraphicsTestSupport.h"
#include "foundation/Fatal.h"
#include "graphics/Font.h"

using namespace gfxtest;

namespace {
constexpr int kW = 8, kH = 4;
// A sheet of 223 cells kW x kH, all background but the given cells (rows of
// the cell top-down).
Bytes Sheet(const std::map<int, std::vector<uint8_t>>& cells, int cellCount = 223)
{
  std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * cellCount, 255);
  for (auto& [code, pixels] : cells) {
    int top = (code - 33) * kH;
    for (size_t i = 0; i < pixels.size(); ++i) px[(top + i / kW) * kW + i % kW] = pixels[i];
  }
  return MakeBmp8(kW, kH * cellCount, px);
}
// A cell with ink 3 in the first `w` columns of every row.
std::vector<uint8_t> Block(int w)
{
  std::vector<uint8_t> c(kW * kH, 255);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < w; ++x) c[y * kW + x] = 3;
  return c;
}
}  // namespace

class FontTest : public GraphicsTest {
 protected:
  CFont& Load(const Bytes& sheet)
  {
    WriteData("GFX/fonts/t.bmp", sheet);
    font_.Init("GFX/fonts/t.bmp", kH);
    return font_;
  }

  // The picture as the runs define it: each glyph's runs walked in raster
  // order, the pen wrapping at the glyph's width, every ink pixel written and
  // then, with the drop shadow, the pixel below-right of it in black; "%bgr"
  // changes the colour and "\\n" starts a new line.
  static void ReferencePrint(CFont& f, const std::string& text, int x, int y, CImage* img, uint16_t colour, bool drop)
  {
    int penX = x, penY = y;
    for (size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'n') {
        penX = x, penY += f.GetCellHeight(), ++at;
        continue;
      }
      if (text[at] == '%' && at + 3 < text.size()) {
        colour = CVideo::TrueToHigh((text[at + 3] - '0') * 32, (text[at + 2] - '0') * 32, (text[at + 1] - '0') * 32);
        at += 3;
        continue;
      }
      const CCharRLE* g = f.GetGlyph(static_cast<unsigned char>(text[at]));
      const int w = g->width, total = w * f.GetCellHeight();
      const bool inside =
          penX >= 0 && penX + w <= img->width && penY >= 0 && penY + f.GetCellHeight() <= img->height;
      for (int b = 0, i = 0; inside && b < g->count && i < total; ++b) {
        const int len = std::min((g->bytes[b] & 15) + 1, total - i);
        for (int k = 0; k < len; ++k, ++i) {
          if ((g->bytes[b] >> 4) == 0) continue;
          const int px = penX + i % w, py = penY + i / w;
          SetPixel(img, px, py, colour);
          if (drop && px + 1 < img->width && py + 1 < img->height) SetPixel(img, px + 1, py + 1, 0);
        }
      }
      penX += w;
    }
  }
  // Prints as the game does and as the reference does on two pictures of
  // the same size and fill; the first pixel that differs, or "".
  std::string PrintedAsTheRunsDefine(CFont& f, const std::string& text, CPoint at, int w, int h, uint16_t colour,
                                     bool drop)
  {
    CImage* got = MakeCanvas(w, h, 0x7777);
    CImage* want = MakeCanvas(w, h, 0x7777);
    if (drop)
      f.PrintDrop(text.c_str(), at.x, at.y, got, colour);
    else
      f.Print(text.c_str(), at.x, at.y, got, colour);
    ReferencePrint(f, text, at.x, at.y, want, colour, drop);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Pixel(got, x, y) != Pixel(want, x, y))
          return "\"" + text + "\" at " + std::to_string(at.x) + "," + std::to_string(at.y) + " drop " +
                 std::to_string(drop) + ": pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
  }

  CFont font_;
};

TEST_F(FontTest, GlyphCodesAndWidths)
{
  CCharRLE g;
  // 20 ink pixels of shade 3 then one transparent, in a cell 21 wide.
  std::vector<uint8_t> cell(21, 3);
  cell[20] = 0;
  g.Init(21, 21, 1, cell.data());
  ASSERT_GE(g.count, 2);
  EXPECT_EQ(g.bytes[0], 0x3F);
  EXPECT_EQ(g.bytes[1], 0x33);
  EXPECT_EQ(g.width, 21) << "a 0 counts for the width";

  CCharRLE empty;
  std::vector<uint8_t> blank(16, 255);
  empty.Init(4, 4, 4, blank.data());
  EXPECT_EQ(empty.width, 1);
  EXPECT_EQ(empty.count, 0);

  CCharRLE column;
  std::vector<uint8_t> col = {5, 255, 255, 5, 255, 255};
  column.Init(3, 3, 2, col.data());
  EXPECT_EQ(column.width, 1);
  ASSERT_EQ(column.count, 1) << "the last run is written too";
  EXPECT_EQ(column.bytes[0], 0x51);

  CCharRLE shades;
  std::vector<uint8_t> s = {3, 19};  // 19 is shade 3 but starts its own run
  shades.Init(2, 2, 1, s.data());
  EXPECT_EQ(std::vector<int>(shades.bytes, shades.bytes + shades.count), (std::vector<int>{0x30, 0x30}));
}

TEST_F(FontTest, LengthReadsCodesAndEscapes)
{
  CFont& f = Load(Sheet({{'U', Block(5)}, {'s', Block(3)}, {'a', Block(4)}, {'g', Block(4)}, {'e', Block(3)}}));
  EXPECT_EQ(f.Length("Usage"), 5 + 3 + 4 + 4 + 3);
  EXPECT_EQ(f.Length("%007Usage"), f.Length("Usage"));
  EXPECT_EQ(f.Length("a\\ne"), 4 + 3);
  EXPECT_EQ(f.Length(" "), kW / 6);
  EXPECT_EQ(f.Length("\x01"), kW) << "a character without a glyph counts the cell width";
  EXPECT_EQ(f.Length("\r\n"), 0);
}

TEST_F(FontTest, IncompleteCodesAreOrdinaryCharacters)
{
  CFont& f = Load(Sheet({{'%', Block(2)}, {'1', Block(1)}, {'\\', Block(3)}, {0xA7, Block(5)}}));
  struct Case {
    const char* text;
    int width;
  } cases[] = {
      {"%", 2}, {"%1", 3}, {"%18", 2 + 1 + 1}, {"\\", 3}, {"\xA7", 5}, {"\xA7Y", 0}, {"\xA7" "1", 5 + 1},
      {"%777", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Length(c.text), c.width) << c.text;
  CImage* img = MakeCanvas(64, 8, 0);
  EXPECT_EQ(f.Print("%12", 0, 0, img, 0xFFFF), 2 + 1 + 1);
}

TEST_F(FontTest, LineBreaks)
{
  CFont& f = Load(Sheet({{'a', Block(4)}, {'b', Block(4)}}));
  EXPECT_EQ(f.GetLineBreaks("", 100), 0);
  EXPECT_EQ(f.GetLineBreaks("ab", 100), 1);
  EXPECT_EQ(f.GetLineBreaks("ab ", 100), 1);
  EXPECT_EQ(f.GetLineBreaks("ab\\n", 100), 1);
  EXPECT_EQ(f.GetLineBreaks("aaa bbb", 14), 2);
  EXPECT_EQ(f.GetLineBreaks("aaaaaa", 10), 3) << "a word without a space breaks before the character";
  EXPECT_EQ(f.GetLineBreaks("a\nb", 100), 2);
}

TEST_F(FontTest, PrintPlacesColoursAndClips)
{
  CFont& f = Load(Sheet({{'A', Block(3)}, {'B', Block(2)}}));
  CImage* img = MakeCanvas(40, 20, 0);
  int end = f.Print("A%007B", 4, 2, img, 0x1111);
  EXPECT_EQ(end, 4 + 3 + 2);
  EXPECT_EQ(Pixel(img, 4, 2), 0x1111);
  EXPECT_EQ(Pixel(img, 7, 2), CVideo::TrueToHigh(224, 0, 0));
  EXPECT_EQ(Pixel(img, 7 + 2, 2), 0);

  CImage* img2 = MakeCanvas(40, 20, 0);
  f.Print("A\\nB", 4, 2, img2, 0x2222);
  EXPECT_EQ(Pixel(img2, 4, 2 + kH), 0x2222) << "the new line starts at the given x one cell lower";

  CImage* img3 = MakeCanvas(40, 20, 0);
  CRect clip(0, 0, 6, 20);
  EXPECT_EQ(f.Print("A", 4, 2, img3, 0x3333, &clip), 7) << "one pixel past: not drawn, the pen still moves";
  EXPECT_EQ(Pixel(img3, 4, 2), 0);

  CImage* img4 = MakeCanvas(40, 20, 0xFFFF);
  f.PrintDrop("A", 4, 2, img4, 0x4444);
  EXPECT_EQ(Pixel(img4, 4 + 3, 2 + 1), 0) << "the drop shadow";
  EXPECT_EQ(f.shadow, 1);

  CImage* edge = MakeCanvas(8, 8, 0);
  f.PrintDrop("AAAA", 4, 5, edge, 0x5555);  // text and shadow past the edges stay outside
}

// A glyph whose blank and ink runs cross its rows, printed with the drop
// shadow: every ink pixel of the sheet is the colour, the pixel below-right
// of ink is the shadow unless ink covers it, the rest is untouched.
TEST_F(FontTest, RunsAcrossRowsPrintEveryInkPixelWithItsShadow)
{
  const char* rows[kH] = {
      "......##",
      "##.#....",
      "........",
      ".#.....#",
  };
  std::vector<uint8_t> cell(kW * kH, 255);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (rows[y][x] == '#') cell[y * kW + x] = 3;
  CFont& f = Load(Sheet({{'Q', cell}}));
  auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH && rows[y][x] == '#'; };
  for (bool drop : {false, true}) {
    CImage* img = MakeCanvas(20, 10, 0xFFFF);
    const int left = 3, top = 2;
    if (drop)
      f.PrintDrop("Q", left, top, img, 0x1234);
    else
      f.Print("Q", left, top, img, 0x1234);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        const int gx = x - left, gy = y - top;
        const int want = ink(gx, gy) ? 0x1234 : (drop && ink(gx - 1, gy - 1)) ? 0 : 0xFFFF;
        EXPECT_EQ(Pixel(img, x, y), want) << "drop " << drop << " at " << x << "," << y;
      }
  }
}

// Glyphs of every kind of run (blank and ink runs across rows, runs longer
// than a run byte holds, shades changing inside a row, ink in the last
// column and the last row), printed alone and in strings whose shadows meet
// the next glyph's ink, in several colours and lines, with the pen inside
// and near the picture's right and bottom edges where glyphs are left out
// and shadows cut; each string printed twice, the second time from the
// string's kept picture: each picture is the one the runs define.
TEST_F(FontTest, PrintingGivesThePictureTheRunsDefine)
{
  std::map<int, std::vector<uint8_t>> cells;
  uint32_t seed = 12345;
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int code = 'a'; code <= 'p'; ++code) {
    std::vector<uint8_t> cell(kW * kH, 255);
    const int density = (code - 'a') % 4;  // sparse to full
    for (uint8_t& p : cell)
      if (static_cast<int>(next() % 4) < density + 1) p = static_cast<uint8_t>(next() % 2 ? 3 : 19);
    if (code == 'a') cell.assign(kW * kH, 3);  // runs of 16, two to the cell
    if (code == 'b') cell.back() = 3;          // the cell's last pixel
    cells[code] = cell;
  }
  CFont& f = Load(Sheet(cells));
  const std::string texts[] = {"a", "b", "abcd", "efghijklmnop", "pab", "dcba", "jjjj", "ab\\ncd", "%700ab%070cd",
                               "h%007h\\nhh"};
  for (int pass = 0; pass < 2; ++pass)
    for (bool drop : {false, true})
      for (uint16_t colour : {uint16_t(0x1234), uint16_t(0x0000), uint16_t(0xFFFF)})
        for (const std::string& text : texts) {
          const int len = f.Length(text.c_str());
          for (CPoint at : {CPoint(0, 0), CPoint(3, 2), CPoint(40 - len, 16 - 2 * kH), CPoint(39 - len, 15 - 2 * kH),
                            CPoint(41 - len, 2), CPoint(2, 17 - 2 * kH)})
            ASSERT_EQ(PrintedAsTheRunsDefine(f, text, at, 40, 16, colour, drop), "") << "pass " << pass;
        }
}

// The glyphs change with the font's sprites and sheet: a character that
// lost its sprite keeps the sprite's width, a new sheet brings new glyphs;
// a string printed before is printed with the glyphs of the moment.
TEST_F(FontTest, AStringPrintsWithTheGlyphsOfTheMoment)
{
  std::vector<uint8_t> cell(kW * kH, 255);
  for (int i = 0; i < kW * kH; i += 3) cell[i] = 3;
  CFont& f = Load(Sheet({{'r', cell}}));
  ASSERT_EQ(PrintedAsTheRunsDefine(f, "rr", CPoint(2, 1), 30, 10, 0x4321, true), "");
  Bytes act(768, 0);
  WriteData("GFX/palette/palette.act", act);
  CVideo::pPalette = CPalette::FindPalette("palette.act");
  WriteData("coin.bmp", MakeBmp8(5, 2, std::vector<uint8_t>(10, 2)));
  f.AddSprite("coin.bmp", 'r');
  f.KillSprites();
  ASSERT_EQ(f.GetGlyph('r')->width, 5);
  EXPECT_EQ(PrintedAsTheRunsDefine(f, "rr", CPoint(2, 1), 30, 10, 0x4321, true), "") << "the sprite's width";
  EXPECT_EQ(PrintedAsTheRunsDefine(f, "rr", CPoint(2, 1), 30, 10, 0x4321, false), "");

  WriteData("GFX/fonts/t.bmp", Sheet({{'r', Block(2)}}));
  f.Init("GFX/fonts/t.bmp", kH);
  EXPECT_EQ(PrintedAsTheRunsDefine(f, "rr", CPoint(2, 1), 30, 10, 0x4321, true), "") << "the new sheet";
  CFont other;
  WriteData("GFX/fonts/u.bmp", Sheet({{'r', Block(6)}}));
  other.Init("GFX/fonts/u.bmp", kH);
  EXPECT_EQ(PrintedAsTheRunsDefine(other, "rr", CPoint(2, 1), 30, 10, 0x4321, true), "") << "another font";
  EXPECT_EQ(PrintedAsTheRunsDefine(f, "rr", CPoint(2, 1), 30, 10, 0x4321, true), "");
}

TEST_F(FontTest, CentreAndRight)
{
  CFont& f = Load(Sheet({{'A', Block(3)}}));
  CImage* img = MakeCanvas(40, 20, 0);
  EXPECT_EQ(f.PrintCenter("AAA", 20, 0, img, 1), 20 - 9 / 2 + 9);
  EXPECT_EQ(f.PrintRight("AAA", 20, 0, img, 1), 20);
}

TEST_F(FontTest, CellsPastTheSheetsEndAreEmptyGlyphs)
{
  CFont& f = Load(Sheet({{'A', Block(3)}}, 40));
  EXPECT_EQ(f.Length("A"), 3);
  ASSERT_NE(f.GetGlyph(200), nullptr);
  EXPECT_EQ(f.GetGlyph(200)->width, 1);
  EXPECT_EQ(f.GetGlyph(200)->count, 0);
}

TEST_F(FontTest, MalformedGlyphSheetsAreRefused)
{
  struct Case {
    const char* why;
    Bytes file;
    int cellHeight;
  } cases[] = {
      {"missing file", {}, kH},
      {"24-bit sheet", MakeBmp24(4, 8, std::vector<uint32_t>(32, 0)), kH},
      {"broken header", Bytes(20, 'B'), kH},
      {"cell taller than the sheet", MakeBmp8(4, 2, std::vector<uint8_t>(8, 255)), 5},
  };
  for (const Case& c : cases) {
    if (!c.file.empty()) WriteData("GFX/fonts/bad.bmp", c.file);
    CFont f;
    EXPECT_THROW(f.Init("GFX/fonts/bad.bmp", c.cellHeight), CFatalError) << c.why;
  }
}

TEST_F(FontTest, SpriteOnACharacter)
{
  CFont& f = Load(Sheet({{'A', Block(3)}}));
  Bytes act(768, 0);
  act[3 * 2] = 255;
  WriteData("GFX/palette/palette.act", act);
  CVideo::pPalette = CPalette::FindPalette("palette.act");
  WriteData("coin.bmp", MakeBmp8(6, 2, std::vector<uint8_t>(12, 2)));
  EXPECT_EQ(f.AddSprite("coin.bmp", '$'), 6);
  EXPECT_EQ(f.Length("$A"), 9);
  CImage* img = MakeCanvas(40, 20, 0);
  EXPECT_EQ(f.Print("$A", 2, 2, img, 0x1111), 2 + 9);
  EXPECT_EQ(Pixel(img, 2, 2), 0xF800);
  f.KillSprites();
}

// The font table keeps the answers to the names it was asked last: every
// change to the table is seen by the next question, whatever was asked
// before it, and a name is matched by its characters, not by where they lie.
TEST(FontTable, AnswersFollowEveryChange)
{
  CFontDB db;
  CFont a, b;
  enum Step { kAsk, kAdd, kLock, kUnlock, kErase };
  struct Row {
    const char* why;
    Step step;
    const char* name;
    CFont* font;  // added, or the answer wanted
  } rows[] = {
      {"a name not added yet", kAsk, "GFX/fonts/one.bmp", nullptr},
      {"added after it was asked for", kAdd, "GFX/fonts/one.bmp", &a},
      {"the added font answers", kAsk, "GFX/fonts/one.bmp", &a},
      {"added again with another font", kAdd, "GFX/fonts/one.bmp", &b},
      {"the newer font answers", kAsk, "GFX/fonts/one.bmp", &b},
      {"a name sharing the first one's start", kAsk, "GFX/fonts/one.bm", nullptr},
      {"the table locked", kLock, nullptr, nullptr},
      {"added while locked", kAdd, "GFX/fonts/two.bmp", &a},
      {"not found before the unlock", kAsk, "GFX/fonts/two.bmp", nullptr},
      {"the table unlocked", kUnlock, nullptr, nullptr},
      {"found after the unlock", kAsk, "GFX/fonts/two.bmp", &a},
      {"the table emptied", kErase, nullptr, nullptr},
      {"an emptied table knows no name", kAsk, "GFX/fonts/one.bmp", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    // Each name from a buffer of its own, overwritten afterwards: an answer
    // kept for the buffer's place would answer the next name wrongly.
    std::string name = row.name ? row.name : "";
    switch (row.step) {
    case kAsk: EXPECT_EQ(db.GetFont(name.c_str()), row.font); break;
    case kAdd: db.Add(name.c_str(), row.font); break;
    case kLock: db.Lock(); break;
    case kUnlock: db.Unlock(); break;
    case kErase: db.Erase(); break;
    }
    std::fill(name.begin(), name.end(), 'x');
  }
}

// More names than the table keeps answers for: each name still answers its
// own font, asked in any order and again.
TEST(FontTable, ManyNamesEachAnswerTheirOwn)
{
  CFontDB db;
  std::vector<CFont> fonts(20);
  std::vector<std::string> names;
  for (size_t i = 0; i < fonts.size(); ++i) {
    names.push_back("GFX/fonts/f" + std::to_string(i) + ".bmp");
    db.Add(names.back().c_str(), &fonts[i]);
  }
  for (int round = 0; round < 3; ++round)
    for (size_t k = 0; k < fonts.size(); ++k) {
      const size_t i = (k * 7 + static_cast<size_t>(round)) % fonts.size();
      EXPECT_EQ(db.GetFont(names[i].c_str()), &fonts[i]) << names[i];
    }
  db.Erase();  // the fonts are the vector's
}
