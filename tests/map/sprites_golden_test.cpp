// The map sprites' golden frame: armies with flags, bars and the stack's
// size label, a moving fleet's arrow across the east-west wrap, a siege
// symbol, a fading sprite and landscape decorations, drawn from the shipped
// sample sprites over the fixture world's map in the terrain mode
// (FixtureWorld.h), equal bit for bit to the committed image in RGB555 and
// RGB565.
//
// To remake the goldens after an intended change of the drawing code or of
// the sample sprites (tools/spritedata) or of the fixture world:
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_map --gtest_filter='*SpritesGolden.*'
// then look at tests/map/golden/sprites5?5.bmp before committing them.
#include <memory>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../military/UnitMaker.h"
#include "FixtureWorld.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/Random.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "sprites/Arrow.h"
#include "map/GameMap.h"
#include "sprites/StatusBar.h"
#include "sprites/Terrain.h"
#include "sprites/UnitSprite.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "world/Province.h"

namespace {

std::string Bmp16(CImage* bb)
{
    const int w = bb->width, h = bb->height, row = w * 2;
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
    file[28] = 16;
    unsigned char* p = bb->Lock();
    for (int y = h - 1; y >= 0; --y)
        file.append(reinterpret_cast<const char*>(p + y * bb->pitch), static_cast<size_t>(row));
    bb->Unlock();
    return file;
}

// 16-bit BMPs are read as RGB555 by viewers; the 565 golden is written as
// its own bytes all the same (it is compared, not viewed).
std::string GoldenPath(int format)
{
    return std::string(VT2_TEST_SOURCE_DIR) + (format == RGB_555 ? "/golden/sprites555.bmp" : "/golden/sprites565.bmp");
}

void DrawScene(CImage* bb, CGameMapView* map)
{
    // The units are made before the interface generator is seeded: their
    // pictures draw from it.
    std::unique_ptr<CGXUnit> army(MakeArmy(nullptr, 0, 1, 1000.0f, 0, 0, false));
    GiveLeader(army.get(), GXLEADER_EXPLORER);
    std::unique_ptr<CGXNavalUnit> fleetUnit(MakeFleet(nullptr, 0, 2, 1.0f, 0, 0, false));
    Embark(fleetUnit.get(), 3, 1000.0f);
    Embark(fleetUnit.get(), 4, 1000.0f);
    UiSrand(1);
    // The map first, everything discovered, in the terrain mode.
    map->UseWindow(CRect(0, 0, 800, 608));
    map->UnSelectProvince();
    map->GetIncognita().ShowAll();
    CGameMapView::SetColorCoding(0, 1);
    CGameMapBase::nZoomLevel = 0;
    CGameMapBase::SetFocus(0, 3000);
    CGameMapBase::InvalidMap = 1;
    map->Draw(0);
    CImage* surface = CGameMapBase::MapSurface;
    surface->BlitScroll(0, 0, surface->scrollX, surface->scrollY, bb);

    CGameMapBase::SetMapWindow(CRect(0, 0, 800, 600));
    CGameMapBase::nZoomLevel = 0;
    // The window spans the wrap: world x 18544 .. 400.
    CGameMapBase::SetFocus(0, 3000);
    const int left = CGameMapBase::nWorldX, top = CGameMapBase::nWorldY;
    auto at = [&](int sx, int sy) { return CPoint(CGameMapBase::WrapX(left + sx), top + sy); };

    // A stack of three armies with their flags, their bar, the leader icon
    // and the stack's size label, laid out as a province's unit list draws
    // its stack: from the tail, the n-th flag of the layer at
    // dx = 6 - 6 (n / 2) for odd n, 6 (n / 2) + 6 for even n, 53 up.

    CPalette* flagPalette = CPalette::FindPalette("flag palette.bmp");
    for (int i = 0; i < 3; ++i) {
        CUnitSprite s;
        s.SetAll(12, 0, i == 0 ? 0 : 1, 2 + i, i);
        s.SetFrame(i + 1);
        CPoint p = at(120 + 6 * i, 140 - 4 * i);
        s.MoveTo(p.x, p.y);
        s.Draw(kDrawPassMap);
        const int n = 3 - i;
        const int dx = n % 2 ? 6 - 6 * (n / 2) : 6 * (n / 2) + 6;
        CSpriteWorld flag;
        flag.SetBitmap(CGXCountry::GetFlagName(12 + 323 * (i % 2)));
        flag.SetTotalFrames(25);
        flag.SetLocalPalette(flagPalette);
        // Every unit of a province stands on the province's unit point.
        const CPoint stack = at(120, 140);
        flag.MoveTo(stack.x + dx, stack.y - 53);
        flag.Draw(kDrawPassMap);
    }
    {
        // The size label: darkened box, white text one pixel in, at the
        // largest unit's screen point moved 6 right and 6 up.
        CFont label;
        label.Init("GFX/fonts/arial10.bmp", 10);
        const char* size = "30";
        CPoint s;
        CGameMapBase::WorldToScreen(at(120, 140), s);
        const int x = s.x + 6, y = s.y - 6;
        CRect box(x, y, x + label.Length(size) + 2, y + label.GetCellHeight());
        bb->HalfIntensity(&box);
        label.Print(size, x + 1, y + 1, bb, CVideo::TrueToHigh(255, 255, 255));
    }
    CGXUnitStatusBar bar(army.get());
    bar.ReDraw(70, kBarYellowGreen);
    CPoint pb = at(132, 150);
    bar.MoveTo(pb.x, pb.y);
    bar.Draw(kDrawPassMap);

    // A fleet carrying an army, half way through a leg across the wrap.
    CGXNavalUnit& fleet = *fleetUnit;
    // Half way through a leg of ten days.
    const CDate savedStart = gGlobal.m_StartDate;
    gGlobal.m_StartDate = CDate(1, 0, 1500);
    CDate arrival = gGlobal.m_StartDate;
    arrival.AddDays(10);
    SetLeg(&fleet, gGlobal.m_StartDate, arrival);
    CGXTimer clock(15);
    clock.m_Date = gGlobal.m_StartDate;
    clock.m_Date.AddDays(5);
    CGXTimer* savedTimer = gpTimer;
    gpTimer = &clock;
    CUnitSprite ship;
    ship.SetAll(335, 1, 1, 2, 2);
    ship.SetFrame(3);
    CPoint ps = at(300, 300);
    ship.MoveTo(ps.x, ps.y);
    CGXArrow2 arrow(&fleet);
    arrow.AddPoint(ps, true);
    arrow.AddPoint(at(420, 330), true);
    arrow.AddPoint(at(520, 280), true);
    arrow.AddPoint(at(640, 360), true);
    arrow.Calc();
    arrow.Show(false);
    arrow.Draw(kDrawPassMap);
    arrow.Hide();
    gpTimer = savedTimer;
    gGlobal.m_StartDate = savedStart;
    ship.Draw(kDrawPassMap);
    CGXUnitStatusBar fleetBar(&fleet);
    fleetBar.ReDraw(100, kBarGreen);
    CPoint pf = at(300, 312);
    fleetBar.MoveTo(pf.x, pf.y);
    fleetBar.Draw(kDrawPassMap);

    // A siege symbol and a fading army at opacity 16.
    CUnitSprite siege;
    siege.SetAll(0, 10, 28, 8, 1);
    siege.SetFrame(2);
    CPoint pz = at(600, 120);
    siege.MoveTo(pz.x, pz.y);
    siege.Draw(kDrawPassMap);
    CUnitSprite fading;
    fading.SetAll(12, 0, 0, 6, 1);
    fading.SetFrame(0);
    fading.mapSprite->opacity = 16;
    CPoint pd = at(680, 120);
    fading.MoveTo(pd.x, pd.y);
    fading.Draw(kDrawPassMap);

    // Landscape decorations, summer and winter.
    const int kinds[] = {0, 1, 2, 3, 4, 5};
    for (int k = 0; k < 6; ++k)
        for (int winter = 0; winter < 2; ++winter) {
            CTerrainSprite t;
            t.SetType(kinds[k], 1 + k % 3);
            CPoint p = at(80 + 100 * k, 460 + 60 * winter);
            t.MoveTo(p.x, p.y);
            t.DrawFrame(winter);
        }
}

class SpritesGolden : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { built = MakeFixtureWorld("sprites_fixture_world", folder); }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
    // Pictures loaded by earlier tests were converted in their pixel format,
    // so the map (with its symbol sheet) opens in this test's format.
    void SetUp() override
    {
        CVideo::_RGBFormat = GetParam();
        CImageBase::Transparent16Bit = GetParam() == RGB_565 ? 0x07E0 : 0x03E0;
        CPalette::RecalcPalettes();
        CUnitSprite::ShutDown();
        CSprite::FreeImageDB();
        if (!built)
            return;
        SetGameFoldersForTest(VT2_DATA_DIR, folder.c_str());
        CLexer::InitTokens();
        map = new CGameMapView;
        CGameMapView::Install();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        CGameMapView::RecalcColors();
    }
    void TearDown() override
    {
        if (map) {
            CGameMapProvince::ShutDownProvinces();
            CGameMap::ShutDown();
            CGameMapView::Uninstall();
            delete map;
            map = nullptr;
            delete CProvince::DataBase;
            CProvince::DataBase = nullptr;
            SetGameFoldersForTest(nullptr, nullptr);
        }
        CUnitSprite::ShutDown();
        CGXArrow2::Shutdown();
        CSprite::FreeImageDB();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
    }
    static inline std::string folder;
    static inline bool built = false;
    CGameMapView* map = nullptr;
};

TEST_P(SpritesGolden, BackBufferEqualsTheGolden)
{
    ASSERT_TRUE(built);
    CVideo::pBackBuffer = new CImage(800, 600, 16, IMAGE_SYSTEM);
    CGXArrow2::Startup();
    CGXStatusBar::InitColors();
    DrawScene(CVideo::pBackBuffer, map);
    std::string frame = Bmp16(CVideo::pBackBuffer);
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        std::ofstream(GoldenPath(GetParam()), std::ios::binary) << frame;
        GTEST_SKIP() << "golden remade: " << GoldenPath(GetParam());
    }
    std::ifstream in(GoldenPath(GetParam()), std::ios::binary);
    ASSERT_TRUE(in) << "missing golden " << GoldenPath(GetParam());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string golden = ss.str();
    ASSERT_EQ(golden.size(), frame.size());
    size_t diff = 0;
    while (diff < frame.size() && frame[diff] == golden[diff])
        ++diff;
    EXPECT_EQ(diff, frame.size()) << "first difference at pixel " << (diff - 54) / 2 % 800 << ", row from the bottom "
                                  << (diff - 54) / 1600;
}

INSTANTIATE_TEST_SUITE_P(BothFormats, SpritesGolden, ::testing::Values(RGB_555, RGB_565),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == RGB_555 ? "RGB555" : "RGB565"; });

}  // namespace
