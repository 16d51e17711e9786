// The golden frame: the back buffer after the golden scene equals the
// committed image bit for bit, in RGB555 and in RGB565.
//
// To remake the goldens after an intended change of the drawing code:
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_graphics --gtest_filter='GoldenFrame.*'
// then look at tests/graphics/golden/frame5?5.bmp (16-bit BMP; frame555.bmp
// opens in any viewer) before committing them.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "GoldenScene.h"
#include "GraphicsTestSupport.h"

using namespace gfxtest;

namespace {

std::string Golden16Bmp(CImage* bb)
{
  const int w = bb->width, h = bb->height, row = w * 2;
  std::string file(54, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((v >> (8 * i)) & 255);
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, 54 + row * h);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  file[26] = 1;
  file[28] = 16;
  unsigned char* p = bb->Lock();
  for (int y = h - 1; y >= 0; --y) file.append(reinterpret_cast<const char*>(p + y * bb->pitch), row);
  bb->Unlock();
  return file;
}

}  // namespace

class GoldenFrame : public GraphicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(GoldenFrame, BackBufferEqualsTheGolden)
{
  SetFormat(GetParam());
  InstallGoldenFixtures(
      [](void* ctx, const std::string& path, const std::string& bytes) {
        static_cast<GoldenFrame*>(ctx)->WriteData(path, Bytes(bytes.begin(), bytes.end()));
      },
      this);
  CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
  DrawGoldenScene(CVideo::pBackBuffer);
  std::string frame = Golden16Bmp(CVideo::pBackBuffer);
  if (std::getenv("VT2_REMAKE_GOLDEN")) {
    std::ofstream(GoldenPath(GetParam()), std::ios::binary) << frame;
    GTEST_SKIP() << "golden remade: " << GoldenPath(GetParam());
  }
  std::ifstream in(GoldenPath(GetParam()), std::ios::binary);
  ASSERT_TRUE(in) << "missing golden " << GoldenPath(GetParam());
  std::stringstream ss;
  ss << in.rdbuf();
  std::string golden = ss.str();
  ASSERT_EQ(golden.size(), frame.size());
  size_t firstDiff = 0;
  while (firstDiff < frame.size() && frame[firstDiff] == golden[firstDiff]) ++firstDiff;
  EXPECT_EQ(firstDiff, frame.size()) << "first difference at byte " << firstDiff << " (pixel "
                                     << (firstDiff - 54) / 2 % 800 << ", row from the bottom "
                                     << (firstDiff - 54) / 1600 << ")";
}

INSTANTIATE_TEST_SUITE_P(BothFormats, GoldenFrame, ::testing::Values(RGB_555, RGB_565),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == RGB_555 ? "RGB555" : "RGB565"; });
