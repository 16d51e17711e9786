/*
 * Draws one fixed scene through the image, sprite, font and line code and supplies the files it
 * needs. InstallGoldenFixtures has to run first, since DrawGoldenScene loads its pictures by the
 * game paths written there. Colours are converted for the current pixel format while drawing, so
 * each format has its own golden, chosen by GoldenPath. Positions, colours and the order of the
 * calls are part of the expected picture: changing one means new goldens.
 */
#include "GoldenScene.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"

namespace gfxtest {

namespace {
#ifdef VT2_GRAPHICS_TEST_DIR
// Fixtures and goldens are both found below this folder; the graphics tests' own define wins over
// the general one.
const char* const kGraphicsTestDir = VT2_GRAPHICS_TEST_DIR;
#else
const char* const kGraphicsTestDir = VT2_TEST_SOURCE_DIR;
#endif

// A file that can't be opened gives an empty string and is handed on like any other.
std::string ReadFixture(const std::string& name)
{
  std::ifstream in(std::string(kGraphicsTestDir) + "/fixtures/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

// `write` is a plain function pointer, so whatever it needs to know travels through `ctx`, passed
// on untouched.
void InstallGoldenFixtures(void (*write)(void*, const std::string&, const std::string&), void* ctx)
{
  write(ctx, "GFX/palette/palette.act", ReadFixture("palette.act"));
  write(ctx, "fixtures/picture24.bmp", ReadFixture("picture24.bmp"));
  write(ctx, "fixtures/sprite8.bmp", ReadFixture("sprite8.bmp"));
  write(ctx, "fixtures/serif14.bmp", ReadFixture("serif14.bmp"));
  write(ctx, "fixtures/sans10.bmp", ReadFixture("sans10.bmp"));
  write(ctx, "fixtures/cursor.bmp", ReadFixture("cursor.bmp"));
}

// Any format but RGB_555 gets the 565 picture.
std::string GoldenPath(int format)
{
  return std::string(kGraphicsTestDir) + (format == RGB_555 ? "/golden/frame555.bmp" : "/golden/frame565.bmp");
}

void DrawGoldenScene(CImage* bb)
{
  // The palette pointer is global and stays set after the scene; GraphicsTest::TearDown clears it.
  CVideo::pPalette = CPalette::FindPalette("palette.act");
  bb->Fill16Bit(CVideo::TrueToHigh(40, 60, 90));
  // Fifteen lines, y 0 to 560, their blue rising from 100 to 193. They end at x 800, one past the
  // last column, so the right edge is covered too.
  for (int y = 0; y < 600; y += 40) {
    bb->lineColor = CVideo::TrueToHigh(50, 70, 100 + y / 6);
    bb->DrawLine16(CPoint(0, y), CPoint(800, y));
  }

  // 16-to-16 blits at scales 0 to 2, with the pure-green hole.
  CImage picture("fixtures/picture24.bmp", IMAGE_SYSTEM, false);
  int x = 10;
  for (int s = 0; s <= 2; ++s) {
    picture.scale = s;
    picture.Draw(x, 10, bb);
    // Each scale halves the 64-pixel width, so the pictures start at x 10, 84 and 126.
    x += (64 >> s) + 10;
  }
  // 8-to-16 blits at scales 0 to 2, each light.
  CImage strip("fixtures/sprite8.bmp", IMAGE_SYSTEM, false);
  x = 10;
  for (int s = 0; s <= 2; ++s) {
    strip.scale = s;
    strip.light = s;
    strip.Draw(x, 80, bb);
    x += (64 >> s) + 10;
  }
  // An encoded sprite in each blend mode, then scaled.
  CImage sprite("fixtures/sprite8.bmp", IMAGE_SYSTEM, false);
  sprite.Encode(2);
  const ImageType modes[] = {IMAGE_SYSTEM, IMAGE_OPACITY, IMAGE_ALPHA, IMAGE_MULTIPLY};
  x = 200;
  for (ImageType m : modes) {
    // Each mode gets a column 40 pixels further right, with the left half of the sprite above the
    // right half.
    sprite.type = m;
    sprite.opacity = 16;
    sprite.Draw(x, 80, CRect(0, 0, 32, 32), nullptr, bb, nullptr);
    sprite.Draw(x, 116, CRect(32, 0, 64, 32), nullptr, bb, nullptr);
    x += 40;
  }
  // The loop leaves the multiply mode set, so the type is put back before the scaled drawing.
  sprite.type = IMAGE_SYSTEM;
  sprite.scale = 1;
  sprite.Draw(380, 80, CRect(32, 0, 64, 32), nullptr, bb, nullptr);
  sprite.scale = 0;
  // Lies inside the 32 x 32 sprite drawn at 410, 80, so all four sides are cut.
  CRect clip(420, 90, 440, 100);
  sprite.Draw(410, 80, CRect(0, 0, 32, 32), &clip, bb, nullptr);

  // Text in two fonts with colour codes and a shadow.
  CFont serif, sans;
  serif.Init("fixtures/serif14.bmp", 14);
  sans.Init("fixtures/sans10.bmp", 10);
  unsigned short white = CVideo::TrueToHigh(255, 255, 255);
  serif.Print("Vastmark %070green %007red %700blue \xA7Ygold\xA7W white", 10, 170, bb, white);
  // Ends in a percent sign with no digits after it, which isn't a colour code.
  serif.PrintDrop("Shadowed text, caf\xE9 \xE6 \x80 5%", 10, 190, bb, CVideo::TrueToHigh(255, 220, 120));
  // The string holds a backslash and an n, not a newline character.
  sans.PrintCenter("centred small text\\nsecond line", 400, 210, bb, white);
  sans.PrintDropRight("right-aligned %077yellow", 790, 240, bb, white);
  CRect textClip(10, 260, 120, 280);
  serif.Print("clipped text that runs past its clip", 10, 262, bb, white, &textClip);

  // Lines, a soft line.
  bb->lineColor = white;
  // One flat and one steep line, so both main directions of stepping are drawn.
  bb->DrawLine16(CPoint(10, 300), CPoint(300, 340));
  bb->DrawLine16(CPoint(320, 300), CPoint(340, 400));
  bb->lineColor = CVideo::TrueToHigh(255, 0, 0);
  bb->DrawLine16Aliased(CPoint(10, 360), CPoint(300, 420));
  bb->DrawLine16Aliased(CPoint(360, 300), CPoint(360, 420));

  // A Gouraud triangle with its shadow.
  std::vector<unsigned short> ramp(256);
  for (int i = 0; i < 256; ++i) ramp[i] = CVideo::TrueToHigh(i, 255 - i, 64);
  CPoint a(450, 300), b(420, 420), c(560, 400);
  // The shadow, offset by 6, goes first; the triangle then covers the part they share.
  bb->DrawGouraudTriangle(a, b, c, 0, 128, 255, ramp.data(), CPoint(6, 6));
  bb->DrawGouraudTriangle(a, b, c, 0, 128, 255, ramp.data(), CPoint(0, 0));

  // Rectangle tints.
  CRect half(580, 300, 700, 420);
  bb->HalfIntensity(&half);
  CRect gamma(700, 300, 795, 420);
  bb->GammaRect(&gamma, 12);
  CRect tint(10, 440, 200, 500);
  bb->ColorRect(&tint, 0.5f, 1.0f, 1.5f);
}

}  // namespace gfxtest
