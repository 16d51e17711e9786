// The display's pure parts: colour conversion and screenshots.
#include <cstring>

#include "GraphicsTestSupport.h"
#include "Elements/GX2Settings.h"
#include "graphics/GraphicsHooks.h"
#include "session/GraphicsServices.h"
#include "session/SafeFile.h"

using namespace gfxtest;

// With the hooks the program's start-up installs.
class VideoTest : public GraphicsTest {
 protected:
  void SetUp() override
  {
    GraphicsTest::SetUp();
    InstallGraphicsHooks();
  }
  void TearDown() override
  {
    // The hooks are global, so they are emptied here to keep them from reaching tests of other
    // fixtures.
    gGraphicsHooks = CGraphicsHooks{};
    GraphicsTest::TearDown();
  }
};

TEST_F(VideoTest, TrueToHighInBothFormats)
{
  // Components above 255 are clamped, so 300 gives full red. Full green is 63 << 5 = 0x07E0 with
  // six bits and 31 << 5 = 0x03E0 with five. An unsupported format gives 0.
  struct Case {
    int format, r, g, b;
    uint16_t expected;
  } cases[] = {
      {RGB_565, 255, 255, 255, 0xFFFF}, {RGB_565, 0, 255, 0, 0x07E0}, {RGB_565, 300, 0, 0, 0xF800},
      {RGB_565, 255, 0, 0, 0xF800},     {RGB_555, 0, 255, 0, 0x03E0}, {RGB_555, 255, 255, 255, 0x7FFF},
      {RGB_UNSUPPORTED, 255, 255, 255, 0},
  };
  for (const Case& c : cases) {
    CVideo::_RGBFormat = c.format;
    EXPECT_EQ(CVideo::TrueToHigh(c.r, c.g, c.b), c.expected) << c.format << " " << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(VideoTest, ScreenshotOfAWhiteBackBuffer)
{
  CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
  CVideo::pBackBuffer->Fill16Bit(0xFFFF);
  CVideo video;
  ASSERT_EQ(video.SaveScreen(), 1);
  std::string file = ReadUser("ScreenSave0.bmp");
  // The headers take 54 bytes and the pixels 800 * 600 * 3 = 1440000.
  ASSERT_EQ(file.size(), 1440054u);
  uint32_t size = 0;
  std::memcpy(&size, file.data() + 2, 4);
  EXPECT_EQ(size, 1440054u);
  // Widening shifts without filling the low bits: 31 << 3 is 0xF8 and the six-bit green 63 << 2 is
  // 0xFC.
  EXPECT_EQ(static_cast<unsigned char>(file[54]), 0xF8);
  EXPECT_EQ(static_cast<unsigned char>(file[55]), 0xFC);
  EXPECT_EQ(static_cast<unsigned char>(file[56]), 0xF8);
  EXPECT_EQ(file[28], 24);
}

TEST_F(VideoTest, ScreenshotsNumberPastExistingFilesInTheUserFolder)
{
  CVideo::pBackBuffer = new CImage(8, 2, 16, IMAGE_SYSTEM);
  WriteUser("ScreenSave0.bmp", {1});
  WriteUser("ScreenSave1.bmp", {1});
  CVideo video;
  ASSERT_EQ(video.SaveScreen(), 1);
  EXPECT_TRUE(UserFileExists("ScreenSave2.bmp"));
  // A row of 8 pixels takes 24 bytes, already a multiple of 4, so it needs no padding.
  EXPECT_EQ(ReadUser("ScreenSave2.bmp").size(), 54u + 24 * 2);
  EXPECT_FALSE(UserFileExists("ScreenSave3.bmp"));
}

TEST_F(VideoTest, ScreenshotsOfAModGoIntoTheModsFolderOfTheUserFolder)
{
  CVideo::pBackBuffer = new CImage(8, 2, 16, IMAGE_SYSTEM);
  std::snprintf(szModDir, sizeof szModDir, "mymod");
  WriteUser("ScreenSave0.bmp", {1});
  CVideo video;
  // EXPECT lets the test run on after a failure, so the global mod folder is still cleared on the
  // next line.
  EXPECT_EQ(video.SaveScreen(), 1);
  szModDir[0] = 0;
  EXPECT_TRUE(UserFileExists("mymod/ScreenSave0.bmp"));
}

TEST_F(VideoTest, ScreenshotThatCannotBeWrittenAnswersZeroAndLeavesNoFile)
{
  CVideo::pBackBuffer = new CImage(8, 2, 16, IMAGE_SYSTEM);
  CVideo video;
  // The hook makes the write fail. It is global and has to be removed before other tests write
  // files.
  SetSafeWriteFailHook([](size_t) { return false; });
  EXPECT_EQ(video.SaveScreen(), 0);
  SetSafeWriteFailHook(nullptr);
  EXPECT_FALSE(UserFileExists("ScreenSave0.bmp"));
  // A format without a known pixel layout is refused as well. The shared format is put back
  // afterwards.
  CVideo::_RGBFormat = RGB_UNSUPPORTED;
  EXPECT_EQ(video.SaveScreen(), 0);
  CVideo::_RGBFormat = RGB_565;
}

TEST_F(VideoTest, WithoutAFileWriterAScreenshotAnswersZeroAndWritesNothing)
{
  CVideo::pBackBuffer = new CImage(8, 2, 16, IMAGE_SYSTEM);
  CVideo video;
  // SetUp installed the hooks; emptying them takes away the writer SaveScreen depends on.
  gGraphicsHooks = CGraphicsHooks{};
  EXPECT_EQ(video.SaveScreen(), 0);
  EXPECT_FALSE(UserFileExists("ScreenSave0.bmp"));
}
