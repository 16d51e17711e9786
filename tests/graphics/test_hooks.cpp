// The graphics entries of the game hooks and the DirectX error texts.
#include "GraphicsTestSupport.h"
#include "graphics/DirectDraw.h"
#include "session/Game.h"
#include "session/GraphicsServices.h"

using namespace gfxtest;

class HooksTest : public GraphicsTest {};

TEST_F(HooksTest, PaletteBackBufferWidthAndLoadingPicture)
{
  InstallGraphicsGameHooks();
  ASSERT_NE(gGameHooks.SetPalette, nullptr);
  WriteData("GFX/palette/dialogue.act", Bytes(768, 7));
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
