// The side bar's background at 1280 x 1024: the strip between the
// information windows and the side-bar bottom, drawn in its own pass, and
// the bottom drawn later in the interface's pass.
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/DrawnArea.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"

#include "InterfaceFixture.h"
#include "graphics/Sprite.h"
#include "interface/Interface.h"
#include "interface/KeptPictures.h"

namespace {

using uitest::InterfaceTest;

constexpr uint16_t kUntouched = 0x1234;
constexpr int kStripTop = 439;
constexpr int kBottomTop = 447;

class SideBar : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        SetBackBuffer(1280, 1024, kUntouched);
        StartGame();
    }

    // The pixel at (x, y) of a sprite's picture.
    static uint16_t PicturePixel(CSprite& sprite, int x, int y)
    {
        CImageNode* picture = sprite.GetImage();
        const unsigned char* p = picture->LockToRead();
        uint16_t v = 0;
        std::memcpy(&v, p + static_cast<ptrdiff_t>(y) * picture->pitch + 2 * x, 2);
        picture->Unlock();
        return v;
    }

    // How many pixels of rows [top, bottom) of the side bar's width differ
    // from what `want(x, y)` gives.
    template <class Want>
    static int Differing(int top, int bottom, Want want)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 224; ++x)
                n += Pixel(x, y) != want(x, y);
        return n;
    }
};

TEST_F(SideBar, TheStripLeavesTheRowsTheOpaqueBottomCovers)
{
    CInterface root;
    ASSERT_TRUE(root.sideFill && root.sideBottom);
    ASSERT_EQ(root.sideFill->GetHeight(), 32);
    ASSERT_FALSE(root.sideBottom->GetImage()->hasTransparency);
    CSprite& fill = *root.sideFill;
    CSprite& bottom = *root.sideBottom;
    root.Draw(1);
    EXPECT_EQ(Differing(kStripTop, kBottomTop, [&](int x, int y) { return PicturePixel(fill, x, y - kStripTop); }), 0);
    EXPECT_EQ(Differing(kBottomTop, kStripTop + 32, [](int, int) { return kUntouched; }), 0)
        << "the strip drew rows the bottom covers";
    root.Draw(0);
    EXPECT_EQ(Differing(kStripTop, kBottomTop, [&](int x, int y) { return PicturePixel(fill, x, y - kStripTop); }), 0);
    EXPECT_EQ(Differing(kBottomTop, kBottomTop + bottom.GetHeight(),
                        [&](int x, int y) { return PicturePixel(bottom, x, y - kBottomTop); }),
              0);
}

// A bottom with see-through pixels shows what is under it: there the strip
// is drawn whole.
TEST_F(SideBar, UnderASeeThroughBottomTheStripIsDrawnWhole)
{
    CInterface root;
    ASSERT_TRUE(root.sideFill && root.sideBottom);
    root.sideBottom->GetImage()->hasTransparency = 1;
    CSprite& fill = *root.sideFill;
    root.Draw(1);
    EXPECT_EQ(Differing(kStripTop, kStripTop + 32, [&](int x, int y) { return PicturePixel(fill, x, y - kStripTop); }),
              0);
}

// The side bar's pictures are painted where something wrote over them
// since their last paint and kept elsewhere; every frame shows what a
// fresh paint shows. The map's copy comes first in each frame, as in the
// game: the kept cells wait under it and are dropped unmade.
TEST_F(SideBar, EachFrameShowsAFreshPaintWhetherItsCellsWereKeptOrPainted)
{
    CImage* map = new CImage(1280, 1024, 16, IMAGE_SYSTEM);
    {
        unsigned char* p = map->Lock();
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1280; ++x) {
                const uint16_t v = static_cast<uint16_t>(0x0841 + x * 7 + y * 131);
                std::memcpy(p + static_cast<ptrdiff_t>(y) * map->pitch + 2 * x, &v, 2);
            }
        map->Unlock();
    }
    CDeferredCopy copy;
    CInterface root;
    ASSERT_TRUE(root.sideHeader && root.sideBottom && root.sideFill);
    const CRect whole(0, 0, 1280, 1024);
    auto frame = [&](bool copied) {
        if (copied)
            copy.Copy(map, 0, 0, 0, 0, CVideo::pBackBuffer, &whole, 1);
        root.Draw(0);
        CVideo::pBackBuffer->Settle();  // what the present reads
    };
    // The rows the pictures fill: the header's and the bottom's on down.
    const int headerBottom = root.sideHeader->GetHeight();
    // Read as the present reads (a lock to read, which no area hears of).
    auto bar = [&] {
        std::vector<uint16_t> v;
        CImage* back = CVideo::pBackBuffer;
        const unsigned char* p = back->LockToRead();
        for (int y = 0; y < 1024; ++y)
            if (y < headerBottom || y >= kBottomTop)
                for (int x = 0; x < 224; ++x) {
                    uint16_t pixel = 0;
                    std::memcpy(&pixel, p + static_cast<ptrdiff_t>(y) * back->pitch + 2 * x, 2);
                    v.push_back(pixel);
                }
        back->Unlock();
        return v;
    };
    frame(true);
    const std::vector<uint16_t> fresh = bar();
    EXPECT_EQ(root.sidePictures.KeptCells(), 0) << "the first paint is whole";

    struct Case {
        const char* why;
        std::function<void()> between;
        bool copied;
        bool keeps;
    } cases[] = {
        {"nothing changed: everything whole is kept", [] {}, true, true},
        {"a window drawn over the bar is painted over",
         [] {
             unsigned char* p = CVideo::pBackBuffer->Lock(CRect(40, 500, 90, 530));
             for (int y = 500; y < 530; ++y)
                 std::memset(p + static_cast<ptrdiff_t>(y) * CVideo::pBackBuffer->pitch + 80, 0x5A, 100);
             CVideo::pBackBuffer->Unlock();
         },
         true, true},
        {"a half-intensity band over the bar is painted over",
         [] {
             CRect band(40, 500, 120, 532);
             CVideo::pBackBuffer->HalfIntensity(&band);
         },
         true, true},
        {"a plain lock may have written anywhere", [] { CVideo::pBackBuffer->Lock(); CVideo::pBackBuffer->Unlock(); },
         true, false},
        {"a frame without the bar: the map's copy reached its cells", [&] { copy.Copy(map, 0, 0, 0, 0, CVideo::pBackBuffer, &whole, 1); },
         true, false},
        {"a picture moved is painted whole", [&] { root.sideHeader->MoveTo(0, 2); frame(true); root.sideHeader->MoveTo(0, 0); },
         true, false},
    };
    for (const Case& c : cases) {
        frame(true);
        c.between();
        frame(c.copied);
        EXPECT_EQ(bar(), fresh) << c.why;
        EXPECT_EQ(root.sidePictures.KeptCells() > 0, c.keeps) << c.why;
        frame(true);
        EXPECT_EQ(bar(), fresh) << c.why;
        EXPECT_GT(root.sidePictures.KeptCells(), 0) << c.why << ": kept again";
    }
    delete map;
}

// Another painter that keeps its pixels in the back buffer reads through
// the side bar's watch the cells written over its place since its own last
// paint: never its own writes, every other one, and nothing at all when it
// cannot tell.
TEST_F(SideBar, AReaderIsToldEveryWriteOverItsPlaceButItsOwn)
{
    CInterface root;
    const CRect place(0, 112, 224, 432);  // rows of cells 7 to 26, columns 0 to 6
    constexpr uint64_t kPlaceColumns = 0x7F;
    CKeptPictures::Reader reader;
    auto write = [](const CRect& r) {
        unsigned char* p = CVideo::pBackBuffer->Lock(r);
        for (int y = r.top; y < r.bottom; ++y)
            std::memset(p + static_cast<ptrdiff_t>(y) * CVideo::pBackBuffer->pitch + 2 * r.left, 0x5A,
                        static_cast<size_t>(r.Width()) * 2);
        CVideo::pBackBuffer->Unlock();
    };
    // The reader's own paint: a write over all of its place.
    auto paint = [&] {
        const bool told = reader.Begin(&root.sidePictures, CVideo::pBackBuffer, place);
        write(place);
        reader.End();
        return told;
    };
    root.Draw(0);
    EXPECT_FALSE(paint()) << "the first paint knows nothing";

    struct Case {
        const char* why;
        std::function<void()> between;
        bool told;
        int row;         // a row of cells of the place, and the cells written there
        uint64_t cells;
    } cases[] = {
        {"nothing written: its own paint is no news", [] {}, true, 10, 0},
        {"the side bar painted again", [&] { root.Draw(0); }, true, 10, 0},
        {"a window drawn over it, before the bar's paint", [&] { write(CRect(40, 200, 90, 230)); root.Draw(0); },
         true, 200 / 16, 0x6},
        {"a window drawn over it, after the bar's paint", [&] { root.Draw(0); write(CRect(40, 200, 90, 230)); },
         true, 230 / 16, 0x6},
        {"a write beside it is no news to it", [&] { write(CRect(300, 200, 400, 230)); }, true, 200 / 16, 0},
        {"a plain lock may have written anywhere", [] { CVideo::pBackBuffer->Lock(); CVideo::pBackBuffer->Unlock(); },
         false, 0, 0},
        {"a new back buffer", [&] { SetBackBuffer(1280, 1024, kUntouched); root.Draw(0); }, false, 0, 0},
    };
    for (const Case& c : cases) {
        paint();
        paint();
        c.between();
        const bool told = reader.Begin(&root.sidePictures, CVideo::pBackBuffer, place);
        EXPECT_EQ(told, c.told) << c.why;
        if (told)
            EXPECT_EQ(reader.Written(c.row) & kPlaceColumns, c.cells) << c.why;
        write(place);
        reader.End();
    }
    paint();
    EXPECT_FALSE(reader.Begin(&root.sidePictures, CVideo::pBackBuffer, CRect(0, 128, 224, 432)))
        << "another place was not watched";
    reader.End();
}

// What a reader writes over the side bar's pictures, the bar paints over
// again, as it does any other write.
TEST_F(SideBar, AReadersWritesOverTheBarAreRepainted)
{
    CInterface root;
    ASSERT_TRUE(root.sideBottom);
    // Read as the present reads (a lock to read, which no area hears of).
    auto bottom = [&] {
        CImage* back = CVideo::pBackBuffer;
        const unsigned char* p = back->LockToRead();
        int n = 0;
        for (int y = kBottomTop; y < kBottomTop + root.sideBottom->GetHeight(); ++y)
            for (int x = 0; x < 224; ++x) {
                uint16_t pixel = 0;
                std::memcpy(&pixel, p + static_cast<ptrdiff_t>(y) * back->pitch + 2 * x, 2);
                n += pixel != PicturePixel(*root.sideBottom, x, y - kBottomTop);
            }
        back->Unlock();
        return n;
    };
    root.Draw(0);
    root.Draw(0);
    ASSERT_EQ(bottom(), 0);
    CKeptPictures::Reader reader;
    for (int i = 0; i < 2; ++i) {
        const CRect over(64, kBottomTop + 32, 128, kBottomTop + 64);
        reader.Begin(&root.sidePictures, CVideo::pBackBuffer, over);
        unsigned char* p = CVideo::pBackBuffer->Lock(over);
        for (int y = over.top; y < over.bottom; ++y)
            std::memset(p + static_cast<ptrdiff_t>(y) * CVideo::pBackBuffer->pitch + 2 * over.left, 0x5A, 128);
        CVideo::pBackBuffer->Unlock();
        reader.End();
        root.Draw(0);
        EXPECT_GT(root.sidePictures.KeptCells(), 0);
        EXPECT_EQ(bottom(), 0) << "pass " << i;
    }
    // And what the bar paints over a reader's place is news to the reader.
    const CRect over(64, kBottomTop + 32, 128, kBottomTop + 64);
    reader.Begin(&root.sidePictures, CVideo::pBackBuffer, over);
    reader.End();
    root.sidePictures.Forget();
    root.Draw(0);
    ASSERT_TRUE(reader.Begin(&root.sidePictures, CVideo::pBackBuffer, over));
    EXPECT_EQ(reader.Written((kBottomTop + 32) / 16) & 0x6, 0x6u);
    reader.End();
}

// A new screen mode makes a new back buffer: its first frame is painted
// whole and shows what the first frame of a fresh game shows.
TEST_F(SideBar, ANewBackBufferIsPaintedWhole)
{
    CInterface root;
    root.Draw(0);
    root.Draw(0);
    ASSERT_GT(root.sidePictures.KeptCells(), 0);
    SetBackBuffer(1280, 1024, 0x4321);
    root.Draw(0);
    EXPECT_EQ(root.sidePictures.KeptCells(), 0);
    EXPECT_EQ(Differing(kBottomTop, kBottomTop + root.sideBottom->GetHeight(),
                        [&](int x, int y) { return PicturePixel(*root.sideBottom, x, y - kBottomTop); }),
              0);
}

}  // namespace
