// The minimap over pictures of its own (200 x 40, explored blue, unexplored
// grey): its transforms, the click edges, the composing from the grid, the
// locator box and its removal, and what a missing or mismatched picture
// leaves; then the map object's minimap over the sample world.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/ImageBase.h"
#include "interface/InterfaceHooks.h"
#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;

// A 24-bit BMP of one colour (r, g, b).
void WriteBmp(const fs::path& path, int w, int h, int r, int g, int b)
{
    const int row = (w * 3 + 3) & ~3;
    std::string file(54, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>((v >> (8 * i)) & 255);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(54 + row * h));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    file[26] = 1;
    file[28] = 24;
    std::string line(static_cast<size_t>(row), '\0');
    for (int x = 0; x < w; ++x) {
        line[static_cast<size_t>(x * 3)] = static_cast<char>(b);
        line[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(g);
        line[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(r);
    }
    for (int y = 0; y < h; ++y)
        file += line;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file;
}

class MiniMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vt2-minimap-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directories(folder / "user");
        Pictures(200, 40, 200, 40);
        savedBack = CVideo::pBackBuffer;
        CVideo::pBackBuffer = &back;
        back.Fill16Bit(kGround);
        grid.assign(static_cast<size_t>(CMiniMap::kGridColumns * CMiniMap::kGridRows), 127);
        CGameMapBase::RotationEnabled = 1;
        CGameMapBase::ScrollRect = CRect(0, 0, 18943, 7295);
        CGameMapBase::SetMapWindow(CRect(0, 0, 800, 608));
        CGameMapBase::nZoomLevel = 0;
    }
    void TearDown() override
    {
        CVideo::pBackBuffer = savedBack;
        SetGameFoldersForTest(nullptr, nullptr);
        fs::remove_all(folder);
    }
    void Pictures(int ew, int eh, int fw, int fh)
    {
        WriteBmp(folder / "data/GFX/Map/minimapempty.bmp", ew, eh, 200, 200, 200);
        WriteBmp(folder / "data/GFX/Map/minimapfull.bmp", fw, fh, 0, 0, 255);
        SetGameFoldersForTest((folder / "data").c_str(), (folder / "user").c_str());
    }
    static uint16_t Pixel(CImage& image, int x, int y)
    {
        const unsigned char* p = image.Lock();
        const uint16_t v = *reinterpret_cast<const uint16_t*>(p + y * image.pitch + x * 2);
        image.Unlock();
        return v;
    }
    static int Input(CMiniMap& m, int type, int x, int y)
    {
        CGXInputEvent event(type, ALLID);
        event.GetData()->x = x;
        event.GetData()->y = y;
        return m.Update(&event);
    }

    static constexpr uint16_t kGround = 0x1234;
    static constexpr uint16_t kWhite = 0xFFFF;
    fs::path folder;
    CImage back{800, 600, 16, IMAGE_SYSTEM};
    CImage* savedBack = nullptr;
    std::vector<unsigned char> grid;
};

TEST_F(MiniMapTest, WorldAndMinimapPointsMapBothWays)
{
    CMiniMap m(grid.data());
    ASSERT_EQ(m.GetWidth(), 200);
    ASSERT_EQ(m.GetHeight(), 40);
    EXPECT_EQ(m.WorldToMinimap(9472, 0), CPoint(132, 504));
    EXPECT_EQ(m.MinimapToWorld(132, 504), CPoint(9472, 0));
    EXPECT_EQ(m.WorldToMinimap(18943, 7295), CPoint(32 + 199, 504 + 39));
    EXPECT_EQ(m.MinimapToWorld(52, 524), CPoint(1894, 3648));
    EXPECT_EQ(CMiniMap::GetPosition(), CPoint(32, 504));
}

TEST_F(MiniMapTest, ClicksOnTheEdges)
{
    CMiniMap m(grid.data());
    CGameMapBase::SetFocus(5000, 3000);
    CGameMapBase::InvalidMap = 0;

    // A release left of the picture is not taken and moves nothing.
    EXPECT_EQ(Input(m, _CGXEVT_MOUSELBUP_, 31, 504), 0);
    EXPECT_EQ(CGameMapBase::nFocusX, 5000);
    EXPECT_EQ(CGameMapBase::InvalidMap, 0);

    // The top-left pixel is world (0, 0).
    EXPECT_EQ(Input(m, _CGXEVT_MOUSELBUP_, 32, 504), 3);
    EXPECT_EQ(CGameMapBase::nFocusX, 0);
    EXPECT_EQ(CGameMapBase::nFocusY, 0);
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);

    // One past the right edge: a press is taken (both ends count), a
    // release does not locate.
    for (int type : {_CGXEVT_MOUSELBDOWN_, _CGXEVT_MOUSELBHELD_, _CGXEVT_MOUSELBDOUBLECLICK_})
        EXPECT_EQ(Input(m, type, 32 + 200, 504), 3) << type;
    EXPECT_EQ(Input(m, _CGXEVT_MOUSELBDOWN_, 32 + 201, 504), 0);
    EXPECT_EQ(Input(m, _CGXEVT_MOUSELBUP_, 32 + 200, 504), 0);
    EXPECT_EQ(Input(m, _CGXEVT_MOUSELBUP_, 32 + 199, 504 + 39), 3);
    EXPECT_EQ(Input(m, _CGXEVT_MOUSERBUP_, 100, 520), 0);

    // A hidden minimap takes no release.
    m.visible = 0;
    EXPECT_EQ(Input(m, _CGXEVT_MOUSELBUP_, 100, 520), 0);
}

TEST_F(MiniMapTest, ComposingFollowsTheGrid)
{
    // The grid cell of a minimap pixel, by the 16.16 steps of 228 rows and
    // 592 columns over 40 and 200 pixels.
    auto cell = [&](int x, int y) -> unsigned char& {
        const int row = (y * ((228 << 16) / 40)) >> 16, column = (x * ((592 << 16) / 200)) >> 16;
        return grid[static_cast<size_t>(row * 592 + column)];
    };
    cell(0, 0) = 0;
    cell(199, 39) = 4;  // the last explored value
    cell(198, 39) = 5;  // the first unexplored one
    ASSERT_NE(&cell(199, 39), &cell(198, 39));
    CMiniMap m(grid.data());
    EXPECT_TRUE(m.IsInvalid());
    m.Draw(kDrawPassMap);
    EXPECT_FALSE(m.IsInvalid());
    const uint16_t blue = CVideo::TrueToHigh(0, 0, 255), grey = CVideo::TrueToHigh(200, 200, 200);
    CImage& pic = *m.GetPicture();
    EXPECT_EQ(Pixel(pic, 0, 0), blue);
    EXPECT_EQ(Pixel(pic, 199, 39), blue);
    EXPECT_EQ(Pixel(pic, 198, 39), grey);
    EXPECT_EQ(Pixel(pic, 100, 20), grey);
    // Drawn at (32, 504) into the back buffer.
    EXPECT_EQ(Pixel(back, 32, 504), blue);
    EXPECT_EQ(Pixel(back, 32 + 100, 504 + 20), grey);
    EXPECT_EQ(Pixel(back, 31, 504), kGround);

    // A block that becomes explored shows once the minimap is invalidated.
    cell(100, 20) = 0;
    m.Draw(kDrawPassMap);
    EXPECT_EQ(Pixel(pic, 100, 20), grey) << "composed only when invalid";
    m.InvalidateMiniMap();
    m.Draw(kDrawPassMap);
    EXPECT_EQ(Pixel(pic, 100, 20), blue);
}

TEST_F(MiniMapTest, TheLocatorIsCutAtTheLastRowAndColumnAndTakenAwayAgain)
{
    CMiniMap m(grid.data());
    m.Draw(kDrawPassMap);
    std::vector<uint16_t> before;
    for (int y = 500; y < 548; ++y)
        for (int x = 28; x < 236; ++x)
            before.push_back(Pixel(back, x, y));

    // The view centred near the lower right corner: the box's right and
    // bottom edges fall off the minimap and are drawn on its last column and
    // row instead.
    CRect window(0, 0, 800, 608);
    m.DrawLocator(18900, 7200, 0, &window);
    // Half sizes: trunc(200 / 18944 * 800 / 2) = 4, trunc(40 / 7296 * 608 / 2) = 1.
    const int mx = static_cast<int>(200.0f / 18944.0f * 18900.0f) + 32;  // 231
    const int my = static_cast<int>(40.0f / 7296.0f * 7200.0f) + 504;    // 543
    const int left = mx - 4, top = my - 1, right = 32 + 199, bottom = 504 + 39;
    ASSERT_TRUE(m.HasSavedBox());
    for (int x = left; x <= right; ++x) {
        EXPECT_EQ(Pixel(back, x, top), kWhite) << x;
        EXPECT_EQ(Pixel(back, x, bottom), kWhite) << x;
    }
    for (int y = top; y <= bottom; ++y) {
        EXPECT_EQ(Pixel(back, left, y), kWhite) << y;
        EXPECT_EQ(Pixel(back, right, y), kWhite) << y;
    }
    EXPECT_NE(Pixel(back, right + 1, bottom), kWhite);
    EXPECT_NE(Pixel(back, left, bottom + 1), kWhite);
    EXPECT_NE(Pixel(back, left - 1, top), kWhite);

    // A second locator takes the first away; erasing it restores every pixel.
    m.DrawLocator(9472, 3648, 1, &window);
    EXPECT_EQ(Pixel(back, right, bottom), CVideo::TrueToHigh(200, 200, 200));
    const int cx = static_cast<int>(200.0f / 18944.0f * 9472.0f) + 32;
    EXPECT_EQ(Pixel(back, cx - (4 << 1), 504 + 20), kWhite);  // the half width at zoom 1
    m.EraseBox();
    EXPECT_FALSE(m.HasSavedBox());
    std::vector<uint16_t> after;
    for (int y = 500; y < 548; ++y)
        for (int x = 28; x < 236; ++x)
            after.push_back(Pixel(back, x, y));
    EXPECT_EQ(before, after);
}

TEST_F(MiniMapTest, OneRowBoxAndABoxOffTheMinimap)
{
    CMiniMap m(grid.data());
    m.Draw(kDrawPassMap);
    const uint16_t under = Pixel(back, 100, 504);
    // Top and bottom on one row: erasing gives back the original pixels.
    m.Box(90, 400, 110, 504);
    EXPECT_EQ(Pixel(back, 100, 504), kWhite);
    m.EraseBox();
    EXPECT_EQ(Pixel(back, 100, 504), under);
    // Wholly outside: nothing drawn, nothing saved.
    m.Box(300, 504, 320, 520);
    EXPECT_FALSE(m.HasSavedBox());
    m.visible = 0;
    CRect window(0, 0, 800, 608);
    m.DrawLocator(9472, 3648, 0, &window);
    EXPECT_FALSE(m.HasSavedBox());
}

TEST_F(MiniMapTest, ABackBufferReplacedUnderTheBoxIsNotWrittenOnErase)
{
    CMiniMap m(grid.data());
    m.Box(40, 510, 80, 530);
    ASSERT_TRUE(m.HasSavedBox());
    // A new display mode: the saved bytes belong to the old buffer.
    CImage other(640, 530, 16, IMAGE_SYSTEM);
    other.Fill16Bit(kGround);
    CVideo::pBackBuffer = &other;
    m.EraseBox();
    EXPECT_FALSE(m.HasSavedBox());
    EXPECT_EQ(Pixel(other, 40, 510), kGround);
    // A box that would reach below a short back buffer is not drawn.
    m.Box(40, 520, 80, 543);
    EXPECT_FALSE(m.HasSavedBox());
    CVideo::pBackBuffer = &back;
}

TEST_F(MiniMapTest, APictureMissingOrOfAnotherSizeLeavesAnEmptyMinimap)
{
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "other size");
        if (missing)
            fs::remove(folder / "data/GFX/Map/minimapfull.bmp");
        else
            Pictures(200, 40, 100, 40);
        CMiniMap m(grid.data());
        EXPECT_EQ(m.GetWidth(), 0);
        EXPECT_EQ(m.MinimapToWorld(100, 520), CPoint(0, 0));
        EXPECT_EQ(Input(m, _CGXEVT_MOUSELBDOWN_, 32, 504), 0);
        EXPECT_EQ(Input(m, _CGXEVT_MOUSELBUP_, 32, 504), 0);
        m.Draw(kDrawPassMap);
        CRect window(0, 0, 800, 608);
        m.DrawLocator(9472, 3648, 0, &window);
        EXPECT_EQ(Pixel(back, 32, 504), kGround);
    }
}

// The map object makes its minimap over its unexplored-area grid when it
// loads, the lower layers reach its transform through CGameMap, and a
// revealed province composes it again.
TEST(MapMiniMap, TheMapMakesItsMinimapAndRecomposesItOnReveal)
{
    SetGameFoldersForTest(VT2_DATA_DIR, ".");
    CLexer::InitTokens();
    CImage* savedBack = CVideo::pBackBuffer;
    CImage back(1280, 1024, 16, IMAGE_SYSTEM);
    CVideo::pBackBuffer = &back;
    {
        CGameMapView map;
        CGameMapView::Install();
        CGameMap::Init();
        ASSERT_NE(CGameMapView::MiniMap, nullptr);
        CMiniMap& mini = *CGameMapView::MiniMap;
        EXPECT_EQ(mini.GetWidth(), 192);
        EXPECT_EQ(mini.GetHeight(), 74);
        EXPECT_EQ(CGameMap::WorldToMinimap(9472, 0), CPoint(32 + 96, 504));
        EXPECT_EQ(CGameMap::MinimapToWorld(32 + 96, 504), CPoint(9472, 0));
        // The map's bookkeeping pass composes the minimap and frames the
        // view on it in white.
        ASSERT_TRUE(mini.IsInvalid());
        map.Draw(3);
        EXPECT_FALSE(mini.IsInvalid());
        int white = 0;
        const unsigned char* px = back.Lock();
        for (int y = 504; y < 504 + 74; ++y)
            for (int x = 32; x < 32 + 192; ++x)
                white += *reinterpret_cast<const uint16_t*>(px + y * back.pitch + x * 2) == 0xFFFF;
        back.Unlock();
        EXPECT_GT(white, 0);
        // The interface's routing reaches the minimap.
        CGXInputEvent press(_CGXEVT_MOUSELBDOWN_, ALLID);
        press.GetData()->x = 40;
        press.GetData()->y = 510;
        EXPECT_EQ(InterfaceHooks::MiniMapUpdate(&press), 3);
        map.RevealAndRefresh(0, 1);
        EXPECT_TRUE(mini.IsInvalid());
        mini.Draw(kDrawPassMap);
        map.TotalMapRefresh(0);
        EXPECT_TRUE(mini.IsInvalid());
        CGameMap::ShutDown();
        EXPECT_EQ(CGameMapView::MiniMap, nullptr);
        EXPECT_EQ(CGameMap::WorldToMinimap(9472, 0), CPoint(0, 0));
        CGameMapView::Uninstall();
        EXPECT_EQ(InterfaceHooks::MiniMapUpdate(&press), 0);
    }
    CVideo::pBackBuffer = savedBack;
    SetGameFoldersForTest(nullptr, nullptr);
}

}  // namespace
