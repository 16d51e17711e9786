// The side bar's background at 1280 x 1024: the strip between the
// information windows and the side-bar bottom, drawn in its own pass, and
// the bottom drawn later in the interface's pass.
#include <cstdint>
#include <cstring>

#include "InterfaceFixture.h"
#include "graphics/Sprite.h"
#include "interface/Interface.h"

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

}  // namespace
