// Named palettes: tables, closest colours, lookup, recomputation.
#include "GraphicsTestSupport.h"
#include "foundation/Fatal.h"

using namespace gfxtest;

namespace {
// Builds a 768-byte table of 256 red, green, blue triplets from 0xRRGGBB values; entries not given
// stay black. More than 256 values would write past the buffer.
Bytes Act(std::initializer_list<uint32_t> rgb)
{
  Bytes b(768, 0);
  size_t i = 0;
  for (uint32_t c : rgb) {
    b[3 * i] = (c >> 16) & 255;
    b[3 * i + 1] = (c >> 8) & 255;
    b[3 * i + 2] = c & 255;
    ++i;
  }
  return b;
}
}  // namespace

class PaletteTest : public GraphicsTest {};

TEST_F(PaletteTest, TablesOfWhiteAndBrightOnRgb565)
{
  WriteData("GFX/palette/t.act", Act({0x00FF00, 0xFFFFFF, 0xC86400}));
  CPalette* p = CPalette::FindPalette("t.act");
  // An entry holds its 16-bit pixel twice, so white fills all 32 bits.
  EXPECT_EQ(p->normal[1], 0xFFFFFFFFu);
  EXPECT_EQ(p->half[1], 0x7BEF7BEFu);
  // Brightening is by half, capped at 255: 200 would reach 300 and stops at 255, 100 becomes 150.
  uint32_t bright = CVideo::TrueToHigh(255, 150, 0);
  EXPECT_EQ(p->bright[2], bright * 0x10001u);
  EXPECT_EQ(p->colors[0].green, 255);
}

TEST_F(PaletteTest, LookupIgnoresCaseAndLoadsOnce)
{
  WriteData("GFX/palette/dialogue.act", Act({0, 0x102030}));
  CPalette* a = CPalette::FindPalette("dialogue.act");
  CPalette* b = CPalette::FindPalette("DIALOGUE.ACT");
  EXPECT_EQ(a, b);
}

TEST_F(PaletteTest, ClosestColourTiesGoToTheLowestIndexAndNeverToZero)
{
  WriteData("GFX/palette/k.act", Act({0x000000, 0x000000, 0x000000, 0xFFFFFF}));
  CPalette* p = CPalette::FindPalette("k.act");
  // Entries 0 to 2 are equally black, yet 1 wins, because 0 is kept as the answer for transparent
  // and for unknown names.
  EXPECT_EQ(p->GetColor("black"), 1);
  EXPECT_EQ(p->FindClosestColor(0, 0, 0), 1);
  EXPECT_EQ(p->GetColor("WHITE"), 3);
  EXPECT_EQ(p->GetColor("transparent"), 0);
  EXPECT_EQ(p->GetColor("purple"), 0);
}

TEST_F(PaletteTest, TablesFollowAFormatChange)
{
  WriteData("GFX/palette/g.act", Act({0, 0x00FF00}));
  CPalette* p = CPalette::FindPalette("g.act");
  EXPECT_EQ(p->normal[1] & 0xFFFF, 0x07E0u);
  SetFormat(RGB_555);
  // The pointer found before the format change must stay valid, with its tables refilled in place:
  // full green goes from 63 << 5 to 31 << 5.
  EXPECT_EQ(p->normal[1] & 0xFFFF, 0x03E0u);
  EXPECT_EQ(p->normal[1] >> 16, 0x03E0u);
}

TEST_F(PaletteTest, BmpColourTablesSwapIntoRedGreenBlue)
{
  WriteData("GFX/palette/b.bmp", MakeBmp8(1, 1, {0}, {0x000000, 0x112233}));
  CPalette* p = CPalette::FindPalette("b.bmp");
  EXPECT_EQ(p->colors[1].red, 0x11);
  EXPECT_EQ(p->colors[1].green, 0x22);
  EXPECT_EQ(p->colors[1].blue, 0x33);
}

TEST_F(PaletteTest, MissingOrShortActFileAnswersZeroAndLeavesBlack)
{
  CPalette p;
  EXPECT_EQ(p.LoadActPalette("GFX/palette/none.act"), 0);
  // 700 bytes fall short of 768. The 0x55 filler would show in colors[5] if a partial table were
  // kept.
  WriteData("GFX/palette/short.act", Bytes(700, 0x55));
  EXPECT_EQ(p.LoadActPalette("GFX/palette/short.act"), 0);
  EXPECT_EQ(p.colors[5].red, 0);
  CPalette* q = CPalette::FindPalette("none.act");
  EXPECT_EQ(q->normal[7], 0u);
}

TEST_F(PaletteTest, MissingBmpPaletteIsFatal)
{
  EXPECT_THROW(CPalette::FindPalette("absent.bmp"), CFatalError);
}
