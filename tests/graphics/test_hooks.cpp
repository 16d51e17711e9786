// The graphics entries of the game hooks and the DirectX error texts.
#include "GraphicsTestSupport.h"
#include "graphics/DirectDraw.h"
#include "graphics/Font.h"
#include "session/Game.h"
#include "session/GraphicsServices.h"
#include "session/MessageLog.h"

#include <string>

using namespace gfxtest;

// Drives the graphics side through the gGameHooks function pointers, as the rest of the game
// reaches it, and reads the DirectX error texts directly. The hook tests first call
// InstallGraphicsGameHooks, then act through a hook or through MessageDisplay, and check the
// result in CVideo's static members or in the measured value. These tests share global state,
// namely gGameHooks, gMessageDisplay, gpFontDB and CVideo. So a test that installs hooks puts an
// empty CGXGameHooks back at its end, or later tests would run with them.
class HooksTest : public GraphicsTest {};

TEST_F(HooksTest, PaletteBackBufferWidthAndLoadingPicture)
{
  InstallGraphicsGameHooks();
  ASSERT_NE(gGameHooks.SetPalette, nullptr);
  WriteData("GFX/palette/dialogue.act", Bytes(768, 7));
  // The hook takes the bare file name while the file lies under GFX/palette, and GetName gives the
  // bare name back. The 768 bytes are 256 colours of three bytes.
  gGameHooks.SetPalette("dialogue.act");
  ASSERT_NE(CVideo::pPalette, nullptr);
  EXPECT_STREQ(CVideo::pPalette->GetName(), "dialogue.act");
  EXPECT_EQ(gGameHooks.BackBufferWidth(), 0) << "no display yet";
  CVideo::pBackBuffer = new CImage(64, 32, 16, IMAGE_SYSTEM);
  EXPECT_EQ(gGameHooks.BackBufferWidth(), 64);
  WriteData("GFX/load_800.bmp", MakeBmp24(2, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
  gGameHooks.ShowLoadingPicture("GFX/load_800.bmp");
  EXPECT_EQ(Pixel(CVideo::pBackBuffer, 1, 1), 0xF800);
  gGameHooks = CGXGameHooks{};
}

TEST_F(HooksTest, DirectXErrorTexts)
{
  EXPECT_STREQ(DirectXErrorText(12), " The parameters were cut to fit and the effect restarted.");
  EXPECT_EQ(DirectXErrorText(7), nullptr) << "reported as \"DirectX: Unknown Error (7) \"";
  // DirectDraw codes are a fixed upper half, 0x88760000, with the error number in the low 16 bits,
  // so 575 makes 0x8876023F. Small plain numbers such as 12 and 7 above are looked up as they
  // stand.
  EXPECT_STREQ(DirectXErrorText(static_cast<long>(0x88760000u | 575)), " No blter.");
  EXPECT_STREQ(DirectXErrorText(static_cast<long>(0x88760000u | 450)),
               " Access to this surface is being refused because the surface is gone. The DIRECTDRAWSURFACE object "
               "representing this surface should have Restore called on it.");
  EXPECT_STREQ(DirectXErrorText(static_cast<long>(0x88760000u | 380)), DirectXErrorText(static_cast<long>(0x8007000Eu)));
  EXPECT_EQ(DirectXErrorText(-2020), nullptr);
  CDirectX::ReportError("DirectDraw", 1, 7);  // writes to the silent trace only
}

TEST_F(HooksTest, WithoutDirectDrawModesAreRefused)
{
  CVideo video;
  EXPECT_EQ(CVideo::Initialized, 0);
  EXPECT_EQ(video.SetMode(800, 600, 16, VIDEO_FULLSCREEN), 0);
  EXPECT_EQ(video.SetModeFront(800, 600, 16, VIDEO_FULLSCREEN), 0);
  EXPECT_EQ(CVideo::pBackBuffer, nullptr);
  video.Update();  // nothing to present
}

// The message display's measures keep the font they found last: every change
// of the font table or of the name asked must still reach the table.
TEST_F(HooksTest, MessageFontMeasuresFollowTheFontTable)
{
  CFontDB* const saved = gpFontDB;
  auto* table = new CFontDB;
  gpFontDB = table;
  InstallGraphicsGameHooks();
  CFont small, tall;
  small.cellHeight = 11;
  tall.cellHeight = 23;
  std::string name = "GFX/fonts/log14.bmp";
  // This miss comes first on purpose: if the measure kept "no font" as its answer, the Add that
  // follows would not be seen and the height would stay at 16.
  EXPECT_EQ(MessageDisplay::LineHeight(name.c_str()), 16) << "no font of that name: the stand-in";
  table->Add("GFX/fonts/log14.bmp", &small);
  EXPECT_EQ(MessageDisplay::LineHeight(name.c_str()), 11) << "a font added after a miss";
  small.cellHeight = 12;
  EXPECT_EQ(MessageDisplay::LineHeight(name.c_str()), 12) << "the height is read from the font each time";
  table->Add("GFX/fonts/log14.bmp", &tall);
  EXPECT_EQ(MessageDisplay::LineHeight(name.c_str()), 23) << "a font replaced under the same name";
  table->Add("GFX/fonts/log14bold.bmp", &small);
  name[13] = 'x';  // the same buffer, another name: log14.bmp becomes logx4.bmp
  EXPECT_EQ(MessageDisplay::LineHeight(name.c_str()), 16) << "the name asked changed in place";
  EXPECT_EQ(MessageDisplay::LineHeight("GFX/fonts/log14bold.bmp"), 12);
  EXPECT_EQ(MessageDisplay::LineHeight("GFX/fonts/LOG14BOLD.BMP"), 12) << "the table ignores the letter case";
  small.cellWidth = 5;
  // The font has a cell size but no glyphs, and a character without a glyph counts the cell width:
  // 2 * 5 = 10.
  EXPECT_EQ(MessageDisplay::TextWidth("GFX/fonts/log14bold.bmp", "ab"), 10) << "the width asks the same table";
  table->Erase();
  EXPECT_EQ(MessageDisplay::LineHeight("GFX/fonts/log14bold.bmp"), 16) << "an emptied table holds no font";
  auto* other = new CFontDB;
  other->Add("GFX/fonts/log14bold.bmp", &tall);
  gpFontDB = other;
  EXPECT_EQ(MessageDisplay::LineHeight("GFX/fonts/log14bold.bmp"), 23) << "another table";
  gpFontDB = nullptr;
  EXPECT_EQ(MessageDisplay::LineHeight("GFX/fonts/log14bold.bmp"), 16) << "no table";
  // The global goes back to the saved table before the two local ones are deleted, so it does not
  // point at freed memory.
  gpFontDB = saved;
  delete table;
  delete other;
  gMessageDisplay = CMessageDisplay{};
  gGameHooks = CGXGameHooks{};
}
