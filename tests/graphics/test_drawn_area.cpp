// The drawn area of a picture: its cells and runs, its tie to the picture,
// and that every way of drawing tells it each pixel it changes.
#include <cstring>
#include <functional>
#include <map>

#include "GraphicsTestSupport.h"
#include "graphics/DrawnArea.h"
#include "graphics/Font.h"

using namespace gfxtest;

namespace {

constexpr int kCW = CDrawnArea::kCellWidth, kCH = CDrawnArea::kCellHeight;

TEST(DrawnArea, RectanglesMarkTheirCellsAndComeBackAsRunsAlongEachRow)
{
  struct Case {
    const char* why;
    std::vector<CRect> added;
    std::vector<CRect> runs;
    bool whole;
  } cases[] = {
      {"nothing drawn", {}, {}, false},
      {"an empty rectangle marks nothing", {CRect(5, 5, 5, 9)}, {}, false},
      {"one pixel marks its cell", {CRect(33, 17, 34, 18)}, {CRect(32, 16, 64, 32)}, false},
      {"a rectangle over a cell edge marks both sides",
       {CRect(30, 0, 34, 1)},
       {CRect(0, 0, 64, 16)},
       false},
      {"cells side by side join into one run; a gap splits it",
       {CRect(0, 0, 1, 1), CRect(40, 0, 41, 1), CRect(96, 0, 97, 1)},
       {CRect(0, 0, 64, 16), CRect(96, 0, 100, 16)},
       false},
      {"the last column and row are cut to the picture",
       {CRect(99, 49, 100, 50)},
       {CRect(96, 48, 100, 50)},
       false},
      {"rows of cells come in order", {CRect(0, 40, 2, 41), CRect(0, 0, 2, 1)},
       {CRect(0, 0, 32, 16), CRect(0, 32, 32, 48)}, false},
      {"past the right edge is the whole picture", {CRect(90, 0, 101, 1)}, {}, true},
      {"above the top is the whole picture", {CRect(0, -1, 1, 1)}, {}, true},
  };
  for (const Case& c : cases) {
    CDrawnArea area;
    area.Clear(100, 50);
    for (const CRect& r : c.added)
      area.Add(r);
    EXPECT_EQ(area.IsWhole(), c.whole) << c.why;
    EXPECT_EQ(area.IsEmpty(), c.runs.empty() && !c.whole) << c.why;
    EXPECT_EQ(area.Runs(), c.runs) << c.why;
    area.Clear(100, 50);
    EXPECT_TRUE(area.IsEmpty()) << c.why;
  }
}

TEST(DrawnArea, APlainLockIsTheWholePictureAndALockToReadIsNothing)
{
  CImage picture(64, 32, 16, IMAGE_SYSTEM);
  CDrawnArea area;
  area.Clear(64, 32);
  picture.AttachDrawnArea(&area);
  picture.LockToRead();
  picture.Unlock();
  EXPECT_TRUE(area.IsEmpty());
  picture.Lock(CRect(1, 1, 2, 2));
  picture.Unlock();
  EXPECT_EQ(area.Runs(), std::vector<CRect>{CRect(0, 0, 32, 16)});
  picture.Lock(3, 3);
  picture.Unlock();
  EXPECT_TRUE(area.IsWhole());
}

TEST(DrawnArea, ThePictureAndItsAreaLetGoOfEachOtherWhicheverGoesFirst)
{
  CDrawnArea area;
  {
    CImage first(8, 8, 16, IMAGE_SYSTEM);
    first.AttachDrawnArea(&area);
    EXPECT_EQ(area.Picture(), &first);
    CImage second(8, 8, 16, IMAGE_SYSTEM);
    second.AttachDrawnArea(&area);
    EXPECT_EQ(first.GetDrawnArea(), nullptr);
    EXPECT_EQ(area.Picture(), &second);
  }
  EXPECT_EQ(area.Picture(), nullptr);

  CImage picture(8, 8, 16, IMAGE_SYSTEM);
  {
    CDrawnArea shortLived;
    picture.AttachDrawnArea(&shortLived);
  }
  EXPECT_EQ(picture.GetDrawnArea(), nullptr);
  picture.Lock();  // records nowhere
  picture.Unlock();
}

// Every way of drawing into a 16-bit picture, each at a place of its own:
// each pixel it changes lies in a cell its area was told of.
class DrawnAreaOfEachWay : public GraphicsTest {
 protected:
  static constexpr int kW = 160, kH = 96;

  CImage* Canvas()
  {
    CImage* c = MakeCanvas(kW, kH, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        SetPixel(c, x, y, static_cast<uint16_t>(0x0842 + x * 37 + y * 1031));
    return c;
  }
  CImage* Sprite8(int w, int h, uint8_t index)
  {
    Bytes act(768, 0);
    act[3 * 2] = 255;
    WriteData("GFX/palette/pal.act", act);
    auto* img = new CImage(w, h, 8, IMAGE_SYSTEM);
    unsigned char* p = img->Lock();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p[y * img->pitch + x] = (x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 1 : index;
    img->Unlock();
    img->palette = CPalette::FindPalette("pal.act");
    owned_.push_back(img);
    return img;
  }
  CImage* Sprite16(int w, int h, bool holes)
  {
    CImage* img = MakeCanvas(w, h, 0x1234);
    if (holes)
      for (int x = 0; x < w; x += 3)
        SetPixel(img, x, 0, static_cast<uint16_t>(CImageBase::Transparent16Bit));
    img->hasTransparency = img->ScanTransparency() ? 1 : 0;
    return img;
  }
  CFont& Font()
  {
    // Cells 8 x 4 with ink in the first five columns of 'A'.
    std::vector<uint8_t> px(static_cast<size_t>(8 * 4 * 223), 255);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        px[static_cast<size_t>(('A' - 33) * 4 + y) * 8 + x] = 3;
    WriteData("GFX/fonts/t.bmp", MakeBmp8(8, 4 * 223, px));
    font_.Init("GFX/fonts/t.bmp", 4);
    return font_;
  }
  CFont font_;
};

TEST_F(DrawnAreaOfEachWay, EveryChangedPixelLiesInACellTheAreaWasToldOf)
{
  struct Way {
    const char* name;
    std::function<void(CImage*)> draw;
    bool whole;  // a writer that cannot name its rectangle
  };
  const Way ways[] = {
      {"an opaque 16-bit picture", [&](CImage* c) { Sprite16(10, 6, false)->Draw(40, 20, c); }, false},
      {"a 16-bit picture with key-coloured holes", [&](CImage* c) { Sprite16(12, 5, true)->Draw(70, 60, c); },
       false},
      {"an 8-bit picture through its palette, with shadow", [&](CImage* c) { Sprite8(14, 9, 2)->Draw(98, 30, c); },
       false},
      {"an 8-bit picture at half size",
       [&](CImage* c) {
         CImage* s = Sprite8(16, 16, 2);
         s->scale = 1;
         s->Draw(130, 76, c);
       },
       false},
      {"an 8-bit picture that wraps past the right edge",
       [&](CImage* c) { Sprite8(8, 4, 2)->proc_SpriteMacro(kW - 4, 10, CRect(0, 0, 8, 4), c, 0); }, true},
      // Its last column and row are the first of the next cells: a rectangle
      // told one short would leave them out.
      {"a run-length picture",
       [&](CImage* c) {
         CImage* s = Sprite8(20, 7, 2);
         ASSERT_EQ(s->Encode(1), 1);
         s->Draw(77, 42, c);
       },
       false},
      {"a run-length picture cut by the left edge",
       [&](CImage* c) {
         CImage* s = Sprite8(20, 7, 2);
         ASSERT_EQ(s->Encode(1), 1);
         s->Draw(-6, 80, c);
       },
       false},
      {"text", [&](CImage* c) { Font().Print("AA A", 12, 50, c, 0xFFFF); }, false},
      {"text with its drop shadow", [&](CImage* c) { Font().PrintDrop("A\nA", 150, 91, c, 0xFFFF); }, false},
      {"a half-intensity rectangle",
       [&](CImage* c) {
         CRect r(34, 70, 51, 77);
         c->HalfIntensity(&r);
       },
       false},
      {"a gamma rectangle",
       [&](CImage* c) {
         CRect r(100, 2, 117, 19);
         c->GammaRect(&r, 12);
       },
       false},
      {"a colour-scaled rectangle",
       [&](CImage* c) {
         CRect r(3, 3, 29, 9);
         c->ColorRect(&r, 0.5f, 0.25f, 0.75f);
       },
       false},
      {"a line",
       [&](CImage* c) {
         c->lineColor = 0xFFFF;
         c->DrawLine16(CPoint(150, 5), CPoint(70, 40));
       },
       false},
      {"another picture's copy with a scroll offset",
       [&](CImage* c) { Sprite16(40, 20, false)->BlitScroll(33, 49, 7, 3, c); }, false},
      {"a plain lock",
       [&](CImage* c) {
         c->Lock()[5] = 0xAB;
         c->Unlock();
       },
       true},
  };
  for (const Way& way : ways) {
    CImage* canvas = Canvas();
    std::vector<uint16_t> before(static_cast<size_t>(kW * kH));
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        before[static_cast<size_t>(y * kW + x)] = Pixel(canvas, x, y);
    CDrawnArea area;
    area.Clear(kW, kH);
    canvas->AttachDrawnArea(&area);
    way.draw(canvas);
    canvas->AttachDrawnArea(nullptr);
    EXPECT_EQ(area.IsWhole(), way.whole) << way.name;
    std::vector<uint8_t> told(static_cast<size_t>(kW * kH), area.IsWhole() ? 1 : 0);
    for (const CRect& r : area.Runs())
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          told[static_cast<size_t>(y * kW + x)] = 1;
    int changed = 0, missed = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (Pixel(canvas, x, y) != before[static_cast<size_t>(y * kW + x)]) {
          ++changed;
          missed += told[static_cast<size_t>(y * kW + x)] ? 0 : 1;
        }
    EXPECT_GT(changed, 0) << way.name << ": the way drew nothing";
    EXPECT_EQ(missed, 0) << way.name << ": changed pixels outside the cells told";
  }
}

}  // namespace
