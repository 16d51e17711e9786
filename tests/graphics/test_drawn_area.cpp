// The drawn area of a picture: its cells and runs, its tie to the picture,
// and that every way of drawing tells it each pixel it changes.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// A screen-wide row of 40 cells, where long stretches of undrawn cells lie
// between the drawn ones: a drawn cell right after eight, after seven, and
// the last cell after more than eight are each found; and a row wider than
// 64 cells, whose runs meet, cross and end at the 64th cell.
TEST(DrawnArea, RunsAcrossAWideRowFindEveryDrawnCellPastLongUndrawnStretches)
{
  constexpr int kWide = 40 * kCW, kWider = 70 * kCW + 5;
  struct Case {
    const char* why;
    int width;
    std::vector<int> columns;
    std::vector<CRect> runs;
  } cases[] = {
      {"after eight undrawn", kWide, {0, 9}, {CRect(0, 0, kCW, kCH), CRect(9 * kCW, 0, 10 * kCW, kCH)}},
      {"after seven undrawn", kWide, {1, 9}, {CRect(kCW, 0, 2 * kCW, kCH), CRect(9 * kCW, 0, 10 * kCW, kCH)}},
      {"the first after sixteen", kWide, {16}, {CRect(16 * kCW, 0, 17 * kCW, kCH)}},
      {"the last cell after thirty", kWide, {8, 39}, {CRect(8 * kCW, 0, 9 * kCW, kCH), CRect(39 * kCW, 0, kWide, kCH)}},
      {"a run reaching the edge", kWide, {37, 38, 39}, {CRect(37 * kCW, 0, kWide, kCH)}},
      {"a run across the 64th cell", kWider, {62, 63, 64, 65}, {CRect(62 * kCW, 0, 66 * kCW, kCH)}},
      {"a run ending at the 64th cell, another starting after it", kWider, {63, 65},
       {CRect(63 * kCW, 0, 64 * kCW, kCH), CRect(65 * kCW, 0, 66 * kCW, kCH)}},
      {"the first cell past 64 alone", kWider, {64}, {CRect(64 * kCW, 0, 65 * kCW, kCH)}},
      {"a run from the first cell to the last, cut at the edge", kWider,
       {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
        24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
        48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70},
       {CRect(0, 0, kWider, kCH)}},
  };
  for (const Case& c : cases) {
    CDrawnArea area;
    area.Clear(c.width, 2 * kCH);
    for (int column : c.columns)
      area.Add(CRect(column * kCW + 3, 2, column * kCW + 4, 3));
    EXPECT_EQ(area.Runs(), c.runs) << c.why;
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

// The map's copy into the back buffer, made again at each frame: the cells
// an opaque picture covered wholly since the last copy wait until something
// wants them. After every kind of drawing, reading and change of either
// picture, the destination holds what the whole copy made at once leaves.
class DeferredCopy : public DrawnAreaOfEachWay {
 protected:
  static constexpr int kW = 120, kH = 72;  // edge cells cut by the picture's size
  static constexpr int kX = 8, kY = 4;     // where the source lands: not on a cell edge

  CImage* Source()
  {
    CImage* s = MakeCanvas(64, 40, 0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 64; ++x)
        SetPixel(s, x, y, static_cast<uint16_t>(0x1001 + x * 53 + y * 977));
    s->scrollX = 13;
    s->scrollY = 7;
    return s;
  }
  CImage* Dest()
  {
    CImage* d = MakeCanvas(kW, kH, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        SetPixel(d, x, y, static_cast<uint16_t>(0x0842 + x * 37 + y * 1031));
    return d;
  }
  CImage* Opaque(int w, int h, uint16_t colour) { return MakeCanvas(w, h, colour); }
  CImage* Holed(int w, int h)
  {
    CImage* img = MakeCanvas(w, h, 0x5A5A);
    for (int y = 0; y < h; ++y)
      for (int x = y % 2; x < w; x += 2)
        SetPixel(img, x, y, static_cast<uint16_t>(CImageBase::Transparent16Bit));
    img->hasTransparency = img->ScanTransparency() ? 1 : 0;
    return img;
  }
  static std::vector<uint16_t> Pixels(CImage* c)
  {
    std::vector<uint16_t> v;
    for (int y = 0; y < c->height; ++y)
      for (int x = 0; x < c->width; ++x)
        v.push_back(Pixel(c, x, y));
    return v;
  }
};

TEST_F(DeferredCopy, TheDestinationHoldsWhatTheWholeCopyLeavesAfterEveryKindOfChange)
{
  // A step acts on the source and the destination; `later` is the deferred
  // copy, or none where every copy is made at once.
  using Step = std::function<void(CImage*& source, CImage* dest, CDeferredCopy* later)>;
  const std::vector<CRect> whole{CRect(0, 0, kW, kH)};
  // Runs of whole cells as the drawn area gives them, the last cut by the
  // picture's edges, and one part off the cell grid.
  const std::vector<CRect> runs{CRect(0, 0, 64, 16), CRect(0, 16, 32, 32), CRect(96, 16, 120, 32),
                                CRect(0, 32, 120, 48), CRect(32, 64, 120, 72), CRect(40, 50, 50, 60)};
  auto opaque = [this](int x, int y, int w, int h) -> Step {
    return [=, this](CImage*&, CImage* d, CDeferredCopy*) { Opaque(w, h, 0x7C1F)->Draw(x, y, d); };
  };
  auto halfIntensity = [](CRect r) -> Step {
    return [=](CImage*&, CImage* d, CDeferredCopy*) mutable { d->HalfIntensity(&r); };
  };
  // What the last frame drew: a side bar down the left, cells at the right
  // edge, a panel off the cell grid (only its whole cells count), and
  // a picture with holes (which covers nothing).
  const std::vector<Step> lastFrame{opaque(0, 0, 32, kH), opaque(96, 16, 24, 16), opaque(40, 20, 50, 30),
                                    opaque(64, 64, 56, 8),
                                    [this](CImage*&, CImage* d, CDeferredCopy*) { Holed(32, 16)->Draw(64, 0, d); }};
  struct Case {
    const char* why;
    const std::vector<CRect>* parts;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"nothing drawn over the waiting cells", &whole, {}},
      {"nothing drawn, runs of cells", &runs, {}},
      {"the same opaque pictures again", &whole, lastFrame},
      {"the same opaque pictures again, runs of cells", &runs, lastFrame},
      {"opaque pictures over parts of the waiting cells", &whole,
       {opaque(0, 8, 32, 30), opaque(10, 40, 40, 16), opaque(96, 16, 24, 8)}},
      {"a picture with holes over waiting cells", &whole,
       {[this](CImage*&, CImage* d, CDeferredCopy*) { Holed(40, 20)->Draw(0, 10, d); }}},
      {"an opaque picture then one with holes over it", &whole,
       {opaque(0, 0, 32, kH), [this](CImage*&, CImage* d, CDeferredCopy*) { Holed(30, 10)->Draw(4, 3, d); }}},
      {"a half-intensity rectangle reads what it darkens", &whole, {halfIntensity(CRect(10, 20, 75, 45))}},
      {"a run-length picture over waiting cells", &whole,
       {[this](CImage*&, CImage* d, CDeferredCopy*) {
         CImage* s = Sprite8(20, 7, 2);
         ASSERT_EQ(s->Encode(1), 1);
         s->Draw(20, 30, d);
       }}},
      {"text and its shadow over waiting cells", &whole,
       {[this](CImage*&, CImage* d, CDeferredCopy*) {
         Font().PrintDrop("AA\nA", 26, 14, d, 0xFFFF);
         Font().Print("AAAA", 90, 28, d, 0x07E0);
       }}},
      {"text cut by its clip (drawn glyph by glyph) over waiting cells", &whole,
       {[this](CImage*&, CImage* d, CDeferredCopy*) {
         CRect clip(0, 0, 30, kH);
         Font().PrintDrop("AAAA\nAAAA", 14, 40, d, 0xFFFF, &clip);
       }}},
      {"the source written before the cells were wanted", &whole,
       {[](CImage*& s, CImage*, CDeferredCopy*) {
          s->Lock()[0] = 0x11;
          s->Unlock();
        },
        [](CImage*& s, CImage*, CDeferredCopy*) {
          uint16_t c = 0x2222;
          std::memcpy(s->Lock(CRect(10, 5, 11, 6)) + 5 * s->pitch + 20, &c, 2);
          s->Unlock();
        }}},
      {"text written into the source before the cells were wanted", &whole,
       {[this](CImage*& s, CImage*, CDeferredCopy*) { Font().Print("AAAAAAAA", 0, 0, s, 0x001F); }}},
      {"the source scrolled (no write) before the cells were wanted", &runs,
       {[](CImage*& s, CImage*, CDeferredCopy*) { s->SetScrollOffsetRelative(32, -16); }}},
      {"the source gone before the cells were wanted", &whole,
       {[this](CImage*& s, CImage*, CDeferredCopy*) {
         std::erase(owned_, s);
         delete s;
         s = nullptr;
       }}},
      {"a plain lock of the destination", &whole,
       {[](CImage*&, CImage* d, CDeferredCopy*) {
         d->Lock()[7] = 0x33;
         d->Unlock();
       }}},
      {"a picture wrapping past the destination's right edge onto the waiting side bar", &whole,
       {[this](CImage*&, CImage* d, CDeferredCopy*) {
          Sprite8(24, 4, 2)->proc_SpriteMacro(kW - 4, 20, CRect(0, 0, 24, 4), d, 0);
        }}},
      {"the copy made again, scrolled, while cells wait", &whole,
       {opaque(0, 0, 32, 32), [](CImage*& s, CImage* d, CDeferredCopy* later) {
          s->SetScrollOffsetRelative(-5, 3);
          const CRect part(0, 16, kW, 48);
          if (later)
            later->Copy(s, kX, kY, s->scrollX, s->scrollY, d, &part, 1);
          else
            s->BlitScroll(kX, kY, s->scrollX, s->scrollY, d, part);
        }}},
  };
  for (const Case& c : cases) {
    CImage* sources[2] = {Source(), Source()};
    CImage* dests[2] = {Dest(), Dest()};
    CDeferredCopy later;
    CDeferredCopy* copies[2] = {nullptr, &later};
    auto copy = [&](int i) {
      CImage* s = sources[i];
      if (copies[i])
        copies[i]->Copy(s, kX, kY, s->scrollX, s->scrollY, dests[i], c.parts->data(),
                        static_cast<int>(c.parts->size()));
      else
        s->BlitScroll(kX, kY, s->scrollX, s->scrollY, dests[i], c.parts->data(), static_cast<int>(c.parts->size()));
    };
    for (int i = 0; i < 2; ++i) {
      // The last frame: its copy, then what it drew; this frame's copy
      // brings other pixels (the view moved).
      copy(i);
      for (const Step& step : lastFrame)
        step(sources[i], dests[i], copies[i]);
      sources[i]->SetScrollOffsetRelative(3, 5);
      copy(i);
    }
    EXPECT_TRUE(later.IsPending()) << c.why << ": no cell waited";
    for (const Step& step : c.steps)
      for (int i = 0; i < 2; ++i)
        step(sources[i], dests[i], copies[i]);
    EXPECT_EQ(Pixels(dests[1]), Pixels(dests[0])) << c.why;
    EXPECT_FALSE(later.IsPending()) << c.why << ": a read left cells waiting";
  }
}

TEST_F(DeferredCopy, OnlyTheCellsCoveredWhollyWaitAndACoverAgainDropsThem)
{
  CImage* source = Source();
  CImage* dest = Dest();
  CDeferredCopy later;
  const CRect whole(0, 0, kW, kH);
  later.Copy(source, kX, kY, source->scrollX, source->scrollY, dest, &whole, 1);
  EXPECT_FALSE(later.IsPending());
  // Cells are 32 x 16: this covers cells 1 and 2 of rows 1 and 2 wholly
  // and cuts the ones around it; the last cell of the bottom row is whole
  // at the picture's edge.
  Opaque(80, 40, 0x7C1F)->Draw(24, 12, dest);
  Opaque(24, 8, 0x7C1F)->Draw(96, 64, dest);
  later.Copy(source, kX, kY, source->scrollX, source->scrollY, dest, &whole, 1);
  EXPECT_EQ(later.Waited(), 5);
  Opaque(80, 40, 0x001F)->Draw(24, 12, dest);
  Opaque(24, 8, 0x001F)->Draw(96, 64, dest);
  EXPECT_EQ(later.Dropped(), 5);
  EXPECT_FALSE(later.IsPending());

  CImage* made = Dest();
  source->BlitScroll(kX, kY, source->scrollX, source->scrollY, made, whole);
  Opaque(80, 40, 0x001F)->Draw(24, 12, made);
  Opaque(24, 8, 0x001F)->Draw(96, 64, made);
  EXPECT_EQ(Pixels(dest), Pixels(made));
}

// A translucent band halved again over the cells it halved last frame:
// they wait at the copy and are made from the source already halved. The
// destination equals the copy made whole then halved, whatever was drawn
// there first and wherever the source wraps.
TEST_F(DeferredCopy, ABandHalvedAgainMakesItsWaitingCellsHalvedAsTheCopyThenTheHalfWould)
{
  // The source's picture covers three columns and three rows of whole
  // cells and cuts the row below them; once the view has moved it wraps at
  // x = 53 and y = 24, inside cell 1 of row 1.
  constexpr int kSW = 96, kSH = 56;
  auto source = [this] {
    CImage* s = MakeCanvas(kSW, kSH, 0);
    for (int y = 0; y < kSH; ++y)
      for (int x = 0; x < kSW; ++x)
        SetPixel(s, x, y, static_cast<uint16_t>(0x1001 + x * 53 + y * 977));
    s->scrollX = 50;
    s->scrollY = 37;
    return s;
  };
  using Step = std::function<void(CImage*& source, CImage* dest, CDeferredCopy* later)>;
  auto halve = [](CRect r) -> Step {
    return [=](CImage*&, CImage* d, CDeferredCopy*) mutable { d->HalfIntensity(&r); };
  };
  auto opaque = [this](int x, int y, int w, int h) -> Step {
    return [=, this](CImage*&, CImage* d, CDeferredCopy*) { Opaque(w, h, 0x7C1F)->Draw(x, y, d); };
  };
  const CRect cells(0, 0, 3 * kCW, 3 * kCH);  // the picture's nine whole cells
  const CRect offGrid(5, 13, 97, 47);          // cells 1 and 2 of row 1 whole, odd edges
  const CRect past(32, 16, kW, kH);            // on past the picture to the destination's edges
  struct Case {
    const char* why;
    CRect last;               // the band of the last frame
    std::vector<Step> steps;  // this frame
    int madeHalved;           // waiting cells made halved
  };
  const Case cases[] = {
      {"the same band over the same cells, the source wrapping inside them", cells, {halve(cells)}, 9},
      {"the same band off the cell grid: its cut cells are copied, then halved", offGrid, {halve(offGrid)}, 2},
      {"a band off the cell grid inside last frame's: the waiting cells it cuts are copied first", cells,
       {halve(offGrid)}, 2},
      {"a band past the source's picture: the cells it cuts are settled", past, {halve(past)}, 4},
      {"a smaller band inside last frame's", cells, {halve(CRect(32, 16, 96, 32))}, 2},
      {"a larger band than last frame's", CRect(32, 16, 96, 32), {halve(cells)}, 2},
      {"a sprite drawn into a waiting cell first", cells,
       {[this](CImage*&, CImage* d, CDeferredCopy*) { Sprite8(20, 7, 2)->Draw(40, 20, d); }, halve(cells)}, 8},
      {"text drawn across waiting cells first", cells,
       {[this](CImage*&, CImage* d, CDeferredCopy*) { Font().PrintDrop("AAAA\nA", 26, 14, d, 0xFFFF); },
        halve(cells)},
       5},
      {"an opaque picture over a whole waiting cell first", cells, {opaque(64, 16, 32, 16), halve(cells)}, 8},
      {"the band twice: the second halves the first's pixels", cells, {halve(cells), halve(cells)}, 9},
      {"text over the band after it", cells,
       {halve(cells), [this](CImage*&, CImage* d, CDeferredCopy*) { Font().Print("AAAA", 20, 20, d, 0xFFFF); }},
       9},
      {"the source written before the band", cells,
       {[](CImage*& s, CImage*, CDeferredCopy*) {
          s->Lock()[0] = 0x11;
          s->Unlock();
        },
        halve(cells)},
       0},
      {"the copy made again, scrolled, before the band: nothing waits for it", cells,
       {[](CImage*& s, CImage* d, CDeferredCopy* later) {
          s->SetScrollOffsetRelative(-60, -40);
          const CRect whole(0, 0, kW, kH);
          if (later)
            later->Copy(s, 0, 0, s->scrollX, s->scrollY, d, &whole, 1);
          else
            s->BlitScroll(0, 0, s->scrollX, s->scrollY, d, whole);
        },
        halve(cells)},
       0},
      {"no band this frame: the cells are made plain when read", cells, {}, 0},
  };
  for (const Case& c : cases) {
    CImage* sources[2] = {source(), source()};
    CImage* dests[2] = {Dest(), Dest()};
    CDeferredCopy later;
    CDeferredCopy* copies[2] = {nullptr, &later};
    const CRect whole(0, 0, kW, kH);
    auto copy = [&](int i) {
      CImage* s = sources[i];
      if (copies[i])
        copies[i]->Copy(s, 0, 0, s->scrollX, s->scrollY, dests[i], &whole, 1);
      else
        s->BlitScroll(0, 0, s->scrollX, s->scrollY, dests[i], whole);
    };
    for (int i = 0; i < 2; ++i) {
      copy(i);
      CRect band = c.last;
      dests[i]->HalfIntensity(&band);
      sources[i]->SetScrollOffsetRelative(-7, -5);
      copy(i);
    }
    EXPECT_TRUE(later.IsPending()) << c.why << ": no cell waited";
    for (const Step& step : c.steps)
      for (int i = 0; i < 2; ++i)
        step(sources[i], dests[i], copies[i]);
    EXPECT_EQ(later.MadeHalved(), c.madeHalved) << c.why;
    later.Settle();
    EXPECT_EQ(Pixels(dests[1]), Pixels(dests[0])) << c.why;
  }
}

// A destination wider than 64 cells: a side bar across the 64th cell and
// up to the cut cell at the right edge waits, a read across the 64th cell
// brings only the cells under it, a cover again drops those it covers, and
// the cells left wait until the destination is read.
TEST_F(DeferredCopy, CellsPastTheSixtyFourthColumnWaitSettleAndDropLikeTheOthers)
{
  constexpr int kWideW = 70 * kCW + 6, kWideH = 40, kBar = kWideW - 60 * kCW;
  auto wide = [this](int w, int h, int salt) {
    CImage* c = MakeCanvas(w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        SetPixel(c, x, y, static_cast<uint16_t>(salt + x * 53 + y * 977));
    return c;
  };
  CImage* source = wide(kWideW + 40, kWideH, 0x1001);
  CImage* dest = wide(kWideW, kWideH, 0x0842);
  CImage* made = wide(kWideW, kWideH, 0x0842);
  const CRect whole(0, 0, kWideW, kWideH);
  CRect read(62 * kCW + 7, 3, 66 * kCW - 3, 20);
  CDeferredCopy later;
  later.Copy(source, 0, 0, 0, 0, dest, &whole, 1);
  Opaque(kBar, 2 * kCH, 0x7C1F)->Draw(60 * kCW, 0, dest);
  later.Copy(source, 0, 0, 9, 2, dest, &whole, 1);
  EXPECT_EQ(later.Waited(), 2 * 11);
  dest->HalfIntensity(&read);
  Opaque(kWideW - 66 * kCW, 2 * kCH, 0x001F)->Draw(66 * kCW, 0, dest);
  EXPECT_EQ(later.Dropped(), 2 * 5);
  EXPECT_TRUE(later.IsPending()) << "cells 60 and 61 wait on";

  source->BlitScroll(0, 0, 9, 2, made, whole);
  made->HalfIntensity(&read);
  Opaque(kWideW - 66 * kCW, 2 * kCH, 0x001F)->Draw(66 * kCW, 0, made);
  EXPECT_EQ(Pixels(dest), Pixels(made));
  EXPECT_FALSE(later.IsPending());
}


// A destination taller than 64 rows of cells, with cells waiting in a few
// rows and columns: a lock meets waiting cells only where both its rows and
// its columns hold some, on either side of the 64th row, and a row whose
// cells are all dropped or made holds none after. Every write lands on
// what the whole copy would have left there.
TEST_F(DeferredCopy, LocksBesideAndAmongTheWaitingRowsAndColumnsSettleWhatTheyMeet)
{
  constexpr int kTallW = 5 * kCW, kTallH = 70 * kCH + 6;  // rows of cells 0 to 70, the last cut
  auto tall = [this](int salt) {
    CImage* c = MakeCanvas(kTallW, kTallH, 0);
    for (int y = 0; y < kTallH; ++y)
      for (int x = 0; x < kTallW; ++x)
        SetPixel(c, x, y, static_cast<uint16_t>(salt + x * 53 + y * 977));
    return c;
  };
  using Step = std::function<void(CImage* dest)>;
  // One pixel written under a lock of `locked` (the pixel alone by default).
  auto poke = [](int x, int y, CRect locked = CRect()) -> Step {
    return [=](CImage* d) {
      const uint16_t c = 0x2DB6;
      const CRect r = locked.IsEmpty() ? CRect(x, y, x + 1, y + 1) : locked;
      std::memcpy(d->Lock(r) + static_cast<ptrdiff_t>(y) * d->pitch + 2 * x, &c, 2);
      d->Unlock();
    };
  };
  auto opaque = [this](int x, int y, int w, int h) -> Step {
    return [=, this](CImage* d) { Opaque(w, h, 0x7C1F)->Draw(x, y, d); };
  };
  auto halve = [](CRect r) -> Step { return [=](CImage* d) mutable { d->HalfIntensity(&r); }; };
  // What waits: column 4 of rows 2 to 4, columns 1 and 2 of rows 62 to 67
  // (across the 64th row) and column 0 of rows 69 and 70 (cut by the edge).
  const std::vector<Step> lastFrame{opaque(4 * kCW, 2 * kCH, kCW, 3 * kCH), opaque(kCW, 62 * kCH, 2 * kCW, 6 * kCH),
                                    opaque(0, 69 * kCH, kCW, kCH + 6)};
  struct Case {
    const char* why;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"a write in a row with no waiting cell, between rows that hold some", {poke(10, 10 * kCH + 3)}},
      {"a write into a waiting cell past the 64th row", {poke(kCW + 8, 65 * kCH + 2)}},
      {"a write into a waiting cell in the 64th row", {poke(2 * kCW + 1, 63 * kCH + 15)}},
      {"a write in a waiting row, in a column where nothing waits, then in one where it does",
       {poke(5, 3 * kCH + 4), poke(4 * kCW + 3, 3 * kCH + 4)}},
      {"a cover drops a row's first column, the write goes into the cell left",
       {opaque(kCW, 62 * kCH, kCW, 6 * kCH), poke(2 * kCW + 9, 66 * kCH + 1)}},
      {"a cover drops every cell of three rows, then writes there and into a row still waiting",
       {opaque(4 * kCW, 2 * kCH, kCW, 3 * kCH), poke(4 * kCW + 7, 3 * kCH), poke(3, 70 * kCH + 2)}},
      {"only rows past the 64th wait, a lock from rows before it meets them",
       {opaque(4 * kCW, 2 * kCH, kCW, 3 * kCH), opaque(kCW, 62 * kCH, 2 * kCW, 2 * kCH),
        poke(kCW + 5, 66 * kCH, CRect(kCW, 60 * kCH, kCW + 6, 66 * kCH + 1))}},
      {"a band halved across the 64th row", {halve(CRect(20, 60 * kCH + 5, 90, 68 * kCH - 3))}},
      {"a write into the cut row at the bottom edge", {poke(30, 70 * kCH + 5)}},
      {"nothing this frame", {}},
  };
  for (const Case& c : cases) {
    CImage* source = tall(0x1001);
    CImage* dest = tall(0x0842);
    CImage* made = tall(0x0842);
    const CRect whole(0, 0, kTallW, kTallH);
    CDeferredCopy later;
    later.Copy(source, 0, 0, 0, 0, dest, &whole, 1);
    for (const Step& step : lastFrame)
      step(dest);
    later.Copy(source, 0, 0, 7, 5, dest, &whole, 1);
    EXPECT_EQ(later.Waited(), 3 + 12 + 2) << c.why;
    source->BlitScroll(0, 0, 7, 5, made, whole);
    for (const Step& step : c.steps) {
      step(dest);
      step(made);
    }
    later.Settle();
    EXPECT_EQ(Pixels(dest), Pixels(made)) << c.why;
    EXPECT_FALSE(later.IsPending()) << c.why;
  }
}
}  // namespace

namespace {

// A painter that keeps its pixels: Keep drops the waiting cells wholly
// inside unmade and has them wait again at the next copy, makes those it
// meets in part, and writes nothing (no area hears of it); the watch area
// hears every write, the deferred copy's own parts too.
TEST_F(DeferredCopy, KeptCellsStayUnmadeAndWaitAgainWhileTheWatchAreaHearsEveryCopy)
{
  CImage* source = Source();
  CImage* dest = Dest();
  CDeferredCopy later;
  CDrawnArea watch;
  dest->AttachWatchArea(&watch);
  EXPECT_TRUE(watch.IsWatching());
  const CRect whole(0, 0, kW, kH);
  later.Copy(source, kX, kY, source->scrollX, source->scrollY, dest, &whole, 1);
  watch.Clear(kW, kH);
  // Cells 1 and 2 of rows 1 and 2 covered wholly: they wait at the copy.
  Opaque(64, 32, 0x7C1F)->Draw(32, 16, dest);
  const std::vector<uint16_t> painted = Pixels(dest);
  watch.Clear(kW, kH);
  later.Copy(source, kX, kY, source->scrollX, source->scrollY, dest, &whole, 1);
  EXPECT_EQ(later.Waited(), 4);
  // The copy made everything but the waiting cells, and said so.
  std::vector<CRect> heard = watch.Runs();
  EXPECT_FALSE(heard.empty());
  EXPECT_EQ(std::find(heard.begin(), heard.end(), CRect(32, 16, 96, 32)), heard.end());
  watch.Clear(kW, kH);
  // Kept over one whole cell and part of another: the first is dropped, the
  // second made. Keep itself is heard by neither area.
  dest->Keep(CRect(32, 16, 80, 32));
  EXPECT_EQ(later.Dropped(), 1);
  EXPECT_TRUE(later.IsPending());
  EXPECT_EQ(watch.Runs(), std::vector<CRect>{CRect(64, 16, 96, 32)}) << "only the copy made of the cell met in part";
  dest->Keep(CRect(32, 32, 96, 48));
  EXPECT_EQ(later.Dropped(), 3);
  EXPECT_FALSE(later.IsPending());
  // (A read settles what waits: only now, with nothing waiting.)
  EXPECT_EQ(Pixel(dest, 40, 20), painted[static_cast<size_t>(20 * kW + 40)]) << "a kept pixel stays";
  // The kept cells wait again at the next copy, as under an opaque picture.
  later.Copy(source, kX, kY, source->scrollX, source->scrollY, dest, &whole, 1);
  EXPECT_EQ(later.Waited(), 4 + 3);

  // Kept again, the three cells still hold what the picture left there
  // two copies ago.
  dest->Keep(CRect(32, 16, 96, 48));
  EXPECT_FALSE(later.IsPending());
  for (const CRect& cell : {CRect(32, 16, 64, 32), CRect(32, 32, 64, 48), CRect(64, 32, 96, 48)})
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x)
        ASSERT_EQ(Pixel(dest, x, y), painted[static_cast<size_t>(y * kW + x)]) << x << "," << y;
}

TEST(DrawnArea, AWatchAreaAndADrawnAreaRecordTheSamePictureSideBySideAndLetGoApart)
{
  CImage picture(64, 32, 16, IMAGE_SYSTEM);
  CDrawnArea drawn, watch;
  picture.AttachDrawnArea(&drawn);
  picture.AttachWatchArea(&watch);
  drawn.Clear(64, 32);
  watch.Clear(64, 32);
  picture.Lock(CRect(1, 1, 2, 2));
  picture.Unlock();
  EXPECT_EQ(drawn.Runs(), std::vector<CRect>{CRect(0, 0, 32, 16)});
  EXPECT_EQ(watch.Runs(), std::vector<CRect>{CRect(0, 0, 32, 16)});
  picture.ReportWritten(CRect(40, 20, 41, 21));
  EXPECT_EQ(watch.Runs().size(), 2u);
  // Watching a window, the area hears only what meets it, and a writer past
  // the picture's edges as the whole picture.
  watch.Clear(64, 32);
  watch.Watch(CRect(0, 0, 32, 16));
  picture.Lock(CRect(40, 20, 41, 21));
  picture.Unlock();
  EXPECT_TRUE(watch.IsEmpty());
  EXPECT_EQ(drawn.Runs().size(), 2u) << "the drawn area hears everything still";
  picture.Lock(CRect(31, 15, 33, 17));
  picture.Unlock();
  EXPECT_EQ(watch.Runs(), (std::vector<CRect>{CRect(0, 0, 64, 16), CRect(0, 16, 64, 32)}));
  EXPECT_EQ(watch.FirstCells(0), 3u);
  EXPECT_EQ(watch.FirstCells(2), 0u) << "past the last row";
  picture.Lock(CRect(60, 30, 70, 31));
  picture.Unlock();
  EXPECT_TRUE(watch.IsWhole());
  EXPECT_EQ(watch.FirstCells(1), ~uint64_t{0});
  // Attached in the other place, an area lets go of the first.
  picture.AttachDrawnArea(&watch);
  EXPECT_EQ(picture.GetWatchArea(), nullptr);
  EXPECT_EQ(picture.GetDrawnArea(), &watch);
  EXPECT_EQ(drawn.Picture(), nullptr);
  picture.AttachWatchArea(&drawn);
  {
    CDrawnArea gone;
    picture.AttachWatchArea(&gone);
    EXPECT_EQ(drawn.Picture(), nullptr);
  }
  EXPECT_EQ(picture.GetWatchArea(), nullptr);
  EXPECT_EQ(picture.GetDrawnArea(), &watch);
}

}  // namespace
