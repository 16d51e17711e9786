/*
 * Checks the arithmetic that ties a focus point, a zoom level and a screen window to the world's
 * pixels. CGameMapBase holds this state in static members, so the fixture sets window, rectangle,
 * wrap flag and zoom before each test, with an 800 by 600 back buffer in place. The tests then
 * move one of them and read the statics back.
 */
#include <gtest/gtest.h>

#include "graphics/ImageBase.h"
#include "sprites/GameMapBase.h"

namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = CVideo::pBackBuffer;
        back = new CImage(800, 600, 16, IMAGE_SYSTEM);
        CVideo::pBackBuffer = back;
        CGameMapBase::SetMapWindow(CRect(0, 0, 800, 600));
        CGameMapBase::ScrollRect = CRect(0, 0, 18943, 7295);
        // SetScrollWindow with a real rectangle clears this flag, as a test below expects, so it
        // is set again for every test.
        CGameMapBase::RotationEnabled = 1;
        CGameMapBase::nZoomLevel = 0;
    }
    void TearDown() override
    {
        // The shared pointer goes back first, so it does not point at the deleted image.
        CVideo::pBackBuffer = saved;
        delete back;
        CGameMapBase::SetScrollWindow(-1, -1, -1, -1);
        CGameMapBase::nZoomLevel = 0;
    }
    CImage* saved = nullptr;
    CImage* back = nullptr;
};

TEST_F(ViewTest, FocusWrapsEastWestAndAlignsToABlock)
{
    for (int z = 0; z < 3; ++z) {
        CGameMapBase::nZoomLevel = z;
        CGameMapBase::SetFocus(-10, 3000);
        EXPECT_EQ(CGameMapBase::nFocusX, 18934);
        EXPECT_EQ(CGameMapBase::nWorldX % (32 << z), 0);
        EXPECT_GE(CGameMapBase::nWorldX, 0);
        EXPECT_LT(CGameMapBase::nWorldX, 18944);
        // Half the window's rows, doubled per level, come off the focus and the mask rounds down
        // to a block: 2704 gives 2688 at level 0, 1816 gives 1792 at level 2.
        EXPECT_EQ(CGameMapBase::nWorldY, (3000 - (296 << z)) & (-32 * (1 << z)));
    }
}

TEST_F(ViewTest, RowsAreClampedAndTheWindowMayShowRowsAboveTheMap)
{
    CGameMapBase::SetFocus(500, -5000);
    EXPECT_EQ(CGameMapBase::nFocusY, 0);
    EXPECT_LT(CGameMapBase::nWorldY, 0);
    EXPECT_EQ(CGameMapBase::nWorldY % 32, 0);
    CGameMapBase::SetFocus(500, 99999);
    EXPECT_EQ(CGameMapBase::nFocusY, 7295);
}

TEST_F(ViewTest, WithoutWrapAWindowWiderThanTheRectangleTakesTheRightEdge)
{
    CGameMapBase::SetScrollWindow(100, 100, 500, 5000);
    EXPECT_EQ(CGameMapBase::RotationEnabled, 0);
    // The rectangle is 400 wide and the window 800, so both edges cannot fit; the focus lies half
    // a window left of the right edge, at 100.
    EXPECT_EQ(CGameMapBase::nFocusX, 500 - 400);
    CGameMapBase::SetFocus(3000, 20);
    EXPECT_EQ(CGameMapBase::nFocusY, 100 + 296);  // the window is 592 rows: 600 rounded to 16
}

TEST_F(ViewTest, ZoomStopsAtTheLastLevel)
{
    CGameMapBase::nZoomLevel = 2;
    EXPECT_EQ(CGameMapBase::ZoomOut(), 0);
    EXPECT_EQ(CGameMapBase::nZoomLevel, 2);
    CGameMapBase::nZoomLevel = 1;
    CGameMapBase::InvalidMap = 0;
    EXPECT_EQ(CGameMapBase::ZoomOut(), 1);  // 18943 >> 2 = 4735 > 800
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
    EXPECT_EQ(CGameMapBase::ZoomIn(), 1);
    EXPECT_EQ(CGameMapBase::ZoomIn(), 1);
    EXPECT_EQ(CGameMapBase::ZoomIn(), 0);
}

TEST_F(ViewTest, ScreenDifferencesWrapOnlyBeyondHalfTheWorld)
{
    CGameMapBase::SetFocus(10400, 3000);
    const int left = CGameMapBase::nWorldX;
    CPoint s;
    CGameMapBase::WorldToScreen(CPoint(left - 9000, 3000), s);
    EXPECT_EQ(s.x, -9000);
    // Half the world is 9472: -9000 stays as it is, while -10000 is beyond it and gains 18944,
    // giving 8944.
    CGameMapBase::WorldToScreen(CPoint(left - 10000, 3000), s);
    EXPECT_EQ(s.x, 18944 - 10000);
    const CPoint w = CGameMapBase::ScreenToWorld(CPoint(17, 23));
    EXPECT_EQ(w.x, left + 17);
    EXPECT_EQ(w.y, CGameMapBase::nWorldY + 23);
}

TEST_F(ViewTest, MapWindowIsRoundedToSixteen)
{
    CGameMapBase::SetMapWindow(CRect(231, 7, 1279, 1023));
    EXPECT_EQ(CGameMapBase::MapWindow, CRect(224, 0, 1264, 1008));
    EXPECT_EQ(CGameMapBase::BoolWindow, CGameMapBase::MapWindow);
}

}  // namespace
