// The world map object over the sample world's map files: its answers to
// the lower layers, picking and selection, the window, the scroll on the
// tick and the arrow keys, the colour mode's re-application and the
// unexplored fade at the start of a game.
#include <gtest/gtest.h>

#include "MapViewFixture.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/ImageBase.h"
#include "map/GameMap.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "windows/Player.h"
#include "world/Province.h"
#include "nations/Construction.h"
#include "nations/Country.h"

namespace {

class GameMapTest : public MapViewFixture {
protected:
    static void SetUpTestSuite() { OpenMap(".", 1280, 1024); }
    static void TearDownTestSuite() { CloseMap(); }
    void SetUp() override
    {
        CGameMapBase::nZoomLevel = 0;
        CGameMapBase::SetFocus(9000, 3000);
        CGameMapView::ScrollPush = CPoint();
        CGameMapView::WaitingCount = 0;
        CInput::_isMiddle = 0;
        CInput::_MiddleRel = CPoint();
        CInput::_ClippedPos = CPoint(640, 512);
        map->UnSelectProvince();
        CGameMapBase::MapMode = MapModeWords{};
    }

    // A land province of the sample world.
    static int Land()
    {
        for (int id = 1; id < CGameMapProvince::kSaved; ++id)
            if (CProvince::GetProvince(id)->IsLand())
                return id;
        return 0;
    }

};

TEST_F(GameMapTest, WindowFollowsTheBackBuffer)
{
    EXPECT_EQ(CGameMapBase::MapWindow, CRect(0, 0, 1280, 1024));
    EXPECT_EQ(CGameMapView::InvalidBlockWidth, 40);
    EXPECT_EQ(CGameMapView::InvalidBlockHeight, 32);
    ASSERT_NE(CGameMapBase::MapSurface, nullptr);

    // A narrow back buffer leaves the left 224 pixels to the panel; the
    // height is rounded up to a block.
    CImage small(800, 600, 16, IMAGE_SYSTEM);
    CVideo::pBackBuffer = &small;
    map->Resize();
    EXPECT_EQ(CGameMapBase::MapWindow, CRect(224, 0, 800, 608));
    EXPECT_EQ(CGameMapView::InvalidBlockSize, 18 * 19);
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
    CVideo::pBackBuffer = back;
    map->Resize();
    EXPECT_EQ(CGameMapBase::MapWindow, CRect(0, 0, 1280, 1024));
}

TEST_F(GameMapTest, LowerLayersReachTheMapThroughTheHooks)
{
    EXPECT_EQ(CGameMap::GetId(CPoint(-1, 5)), 0);
    EXPECT_EQ(CGameMap::GetId(CPoint(5, 7296)), 0);
    EXPECT_EQ(CGameMap::GetId(CPoint(18944, 5)), 0);
    const int id = Land();
    ASSERT_GT(id, 0);
    const CPoint c = CGameMap::GetCenterPoint(id);
    EXPECT_EQ(CGameMap::GetId(c), id);
    EXPECT_EQ(CGameMap::GetCenterPoint(-1), CGameMap::GetCenterPoint(1));
    EXPECT_EQ(CGameMap::GetCenterPoint(2020), CPoint());
    EXPECT_EQ(CGameMap::GetCenterPoint(-7), CPoint());

    CGameMap::SetColorCoding(3, 6);
    EXPECT_EQ(CGameMapBase::MapMode.mode, 6);
    EXPECT_EQ(CGameMapBase::MapMode.country, 3);
    // Outside the tables: refused, nothing changes.
    CGameMap::SetColorCoding(-1, 2);
    CGameMap::SetColorCoding(3, 11);
    CGameMap::SetColorCoding(CProvince::kCountries, 2);
    EXPECT_EQ(CGameMapBase::MapMode.mode, 6);
    EXPECT_EQ(CGameMapBase::MapMode.country, 3);
}

TEST_F(GameMapTest, SelectTakesANewPassableProvinceOnly)
{
    const int id = Land();
    CGameMap::SetColorCoding(2, 1);
    CGameMapBase::InvalidMap = 0;
    EXPECT_EQ(map->Select(0), 0);
    EXPECT_EQ(map->Select(2020), 0);
    EXPECT_EQ(map->Select(-3), 0);
    EXPECT_EQ(CGameMapBase::InvalidMap, 0);
    EXPECT_EQ(map->Select(id), 1);
    EXPECT_EQ(CGameMapProvince::nSelected, id);
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
    EXPECT_EQ(CGameMapBase::MapMode.country, 2);  // the mode is re-applied as it was
    EXPECT_EQ(map->Select(id), 0);

    CProvince& other = *CProvince::GetProvince(id + 1);
    const int terrain = other.terrain;
    other.terrain = 8;
    EXPECT_EQ(map->Select(id + 1), 0);
    EXPECT_EQ(CGameMapProvince::nSelected, id);
    other.terrain = terrain;

    map->UnSelectProvince();
    EXPECT_EQ(CGameMapProvince::nSelected, 0);

    // Picking by screen point selects what lies under it.
    const CPoint c = CGameMap::GetCenterPoint(id);
    CGameMapBase::SetFocus(c.x, c.y);
    CPoint s;
    ASSERT_TRUE(CGameMapBase::WorldToScreen(c, s));
    EXPECT_EQ(map->SelectProvince(s.x, s.y), 1);
    EXPECT_EQ(CGameMapProvince::nSelected, id);
}

TEST_F(GameMapTest, ArrowKeyUpScrollsOneBlockAtTheNextTick)
{
    auto key = [](int type, int code) {
        CGXInputEvent e(type, ALLID);
        e.GetData()->key = code;
        return map->HandleInput(&e);
    };
    auto tick = [] {
        CGXGenericEvent t(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        RoutingHooks::GetReceiver(RoutingHooks::Target::Map)(&t);
    };
    for (int z = 0; z < 3; ++z) {
        CGameMapBase::nZoomLevel = z;
        CGameMapBase::SetFocus(9000, 3000);
        const CPoint start(CGameMapBase::nWorldX, CGameMapBase::nWorldY);
        tick();  // the mouse in the middle: no move
        EXPECT_EQ(CGameMapBase::nWorldY, start.y);
        EXPECT_EQ(key(_CGXEVT_MOUSELBUP_, GXKEY_UP), 0);  // only key-ups count
        tick();
        EXPECT_EQ(CGameMapBase::nWorldY, start.y);
        EXPECT_EQ(key(_CGXEVT_KEYUP_, GXKEY_UP), 0);
        tick();
        EXPECT_EQ(CGameMapBase::nWorldY, start.y - (32 << z)) << z;
        EXPECT_EQ(CGameMapBase::nWorldX, start.x);
        key(_CGXEVT_KEYUP_, GXKEY_RIGHT);
        tick();
        EXPECT_EQ(CGameMapBase::nWorldX, start.x + (32 << z)) << z;
        tick();  // the push was used up
        EXPECT_EQ(CGameMapBase::nWorldX, start.x + (32 << z)) << z;
    }
}

TEST_F(GameMapTest, ArrowKeysPressedWithinOneFrameEachMoveTheViewOnce)
{
    // Three presses before the next tick (a slow frame): the view moves
    // right, down and left, one tick each, and a tutorial counts three moves.
    auto key = [](int code) {
        CGXInputEvent e(_CGXEVT_KEYUP_, ALLID);
        e.GetData()->key = code;
        map->HandleInput(&e);
    };
    auto tick = [] {
        CGXGenericEvent t(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        RoutingHooks::GetReceiver(RoutingHooks::Target::Map)(&t);
    };
    const CPoint start(CGameMapBase::nWorldX, CGameMapBase::nWorldY);
    key(GXKEY_RIGHT);
    key(GXKEY_DOWN);
    key(GXKEY_LEFT);
    const CPoint steps[] = {{32, 0}, {32, 32}, {0, 32}, {0, 32}};
    for (const CPoint& at : steps) {
        tick();
        EXPECT_EQ(CGameMapBase::nWorldX, start.x + at.x);
        EXPECT_EQ(CGameMapBase::nWorldY, start.y + at.y);
    }
}

TEST_F(GameMapTest, TheMouseAtTheEdgeAndTheMiddleButtonScroll)
{
    CGXGenericEvent t(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    const int x0 = CGameMapBase::nWorldX;
    CInput::_ClippedPos = CPoint(0, 512);
    map->Update(&t);
    EXPECT_EQ(CGameMapBase::nWorldX, x0 - 32);
    CInput::_ClippedPos = CPoint(1279, 512);
    map->Update(&t);
    EXPECT_EQ(CGameMapBase::nWorldX, x0);

    // The middle button held: the drag decides, not the mouse at the edge,
    // and an arrow key's push does not jump the view.
    CInput::_ClippedPos = CPoint(0, 512);
    CInput::_isMiddle = 1;
    const int y0 = CGameMapBase::nWorldY;
    CInput::_MiddleRel = CPoint(99, -40);  // not dragged far enough
    map->Update(&t);
    EXPECT_EQ(CGameMapBase::nWorldX, x0);
    EXPECT_EQ(CGameMapBase::nWorldY, y0);
    CInput::_MiddleRel = CPoint(0, 100);
    CGameMapView::ScrollPush = CPoint(10000, 0);
    map->Update(&t);
    EXPECT_EQ(CGameMapBase::nWorldX, x0);
    EXPECT_EQ(CGameMapBase::nWorldY, y0 + 32);
    CInput::_MiddleRel = CPoint(-100, -100);
    map->Update(&t);
    EXPECT_EQ(CGameMapBase::nWorldX, x0 - 32);
    EXPECT_EQ(CGameMapBase::nWorldY, y0);
    CGameMapBase::SetFocusRelative(32, 0);

    // The report on screen holds the view.
    CInput::_isMiddle = 0;
    CGXEndOfYearReport::_isShown = 1;
    map->Update(&t);
    CGXEndOfYearReport::_isShown = 0;
    EXPECT_EQ(CGameMapBase::nWorldX, x0);
}

TEST_F(GameMapTest, TheEdgeTestScrollsABlockTowardEveryEdgeThePointTouches)
{
    struct Case {
        const char* why;
        int zoom, mx, my, dx, dy;
    } cases[] = {
        {"inside", 0, 640, 512, 0, 0},
        {"left edge", 0, 0, 512, -32, 0},
        {"beyond the right edge", 0, 5000, 512, 32, 0},
        {"bottom-right corner", 1, 1279, 1023, 64, 64},
        {"top edge at zoom 2", 2, 300, -7, 0, -128},
    };
    for (const Case& c : cases) {
        CGameMapBase::nZoomLevel = c.zoom;
        CGameMapBase::SetFocus(9000, 3000);
        const CPoint start(CGameMapBase::nWorldX, CGameMapBase::nWorldY);
        EXPECT_EQ(map->Scroll(c.mx, c.my), 1) << c.why;
        EXPECT_EQ(CGameMapBase::nWorldX, start.x + c.dx) << c.why;
        EXPECT_EQ(CGameMapBase::nWorldY, start.y + c.dy) << c.why;
    }
    // A region to repaint repaints the whole window.
    CGameMapBase::InvalidMap = 0;
    CGameMapView::InvalidateMapRegion(CRect(10, 10, 20, 20));
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
}

TEST_F(GameMapTest, MonthAndRecolourEventsReapplyTheMode)
{
    CGameMap::SetColorCoding(5, 3);
    CGameMapBase::InvalidMap = 0;
    CGXGenericEvent month(_CGXEVT_TIMER_MONTH_, ALLID);
    EXPECT_EQ(map->Update(&month), 0);
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
    EXPECT_EQ(CGameMapBase::MapMode.mode, 3);
    EXPECT_EQ(CGameMapBase::MapMode.country, 5);
}

TEST_F(GameMapTest, AnEventForEverybodyReachesEveryProvinceOfItsType)
{
    // The end of a looting, sent to everybody, ends it in every province,
    // the last slot too; a type no province handles passes them all by.
    CProvince& first = *CProvince::GetProvince(1);
    CProvince& last = *CProvince::GetProvince(CGameMapProvince::kSaved - 1);
    first.looted = 1;
    last.looted = 1;
    CGXIntEvent other(133, ALLID);
    EXPECT_EQ(map->Update(&other), 0);
    EXPECT_EQ(first.looted, 1);
    CGXGenericEvent unloot(_CGXEVT_UNLOOT_PROVINCE_, ALLID);
    EXPECT_EQ(map->Update(&unloot), 0);
    EXPECT_EQ(first.looted, 0);
    EXPECT_EQ(last.looted, 0);
}

// A tick loop sent to everybody has no work in any province: the markers'
// bars are drawn where they are looked at, so the walk over the provinces is
// left out and a day in which nothing is shown draws no bar.
TEST_F(GameMapTest, ATickLoopDrawsNoConstructionMarker)
{
    CProvince& first = *CProvince::GetProvince(1);
    CProvince& last = *CProvince::GetProvince(CGameMapProvince::kSaved - 1);
    const CDate end(0, 0, 1510);
    CGXConstruction* a = first.constructions.Add(CGXConstruction::kArmy, 0, 0, 0, end, 1, 5, 0, true);
    CGXConstruction* b = last.constructions.Add(CGXConstruction::kArmy, 0, 0, 0, end, last.id, 5, 0, true);
    EXPECT_FALSE(CProvince::ActsOn(_CGXEVT_TIMER_TICK_LOOP_));
    CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
    EXPECT_EQ(map->Update(&tick), 0);
    // The province's own answer to a tick is to do nothing, so passing it by
    // leaves what it would have left.
    EXPECT_EQ(last.Update(&tick), 0);
    EXPECT_EQ(a->barRedraws, 0);
    EXPECT_EQ(b->barRedraws, 0);
    EXPECT_EQ(a->lastPercent, -1);
    b->Within(0, 0);
    EXPECT_EQ(b->barRedraws, 1);
    for (CProvince* p : {&first, &last}) {
        for (CGXConstruction* m : p->constructions)
            delete m;
        p->constructions.RemoveAll();
    }
}

TEST_F(GameMapTest, GameStartFadesAllButTheCountrysDiscoveries)
{
    const int id = Land();
    CProvince& p = *CProvince::GetProvince(id);
    p.discoveredBy[4] = 1;
    p.knownToPlayer = 0;
    ASSERT_NE(gGameHooks.TotalMapRefresh, nullptr);
    CGameMapBase::InvalidMap = 0;
    gGameHooks.TotalMapRefresh(4);
    EXPECT_EQ(p.knownToPlayer, 1);
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
    const CPoint c = CGameMap::GetCenterPoint(id);
    const CIncognita& fog = map->GetIncognita();
    EXPECT_LT(fog.Fade(c.x / 32, c.y / 32), 127);
    // Far from it (half the world east) everything stays unexplored.
    EXPECT_EQ(fog.Fade(((c.x + 9472) % 18944) / 32, c.y / 32), 127);

    // Another country's start reveals none of it.
    gGameHooks.TotalMapRefresh(5);
    EXPECT_EQ(p.knownToPlayer, 0);
    EXPECT_EQ(fog.Fade(c.x / 32, c.y / 32), 127);
    p.discoveredBy[4] = 0;
}

}  // namespace

namespace {

TEST_F(GameMapTest, AnEmptyCountrySlotIsColouredForThePlayer)
{
    ASSERT_EQ(CGXCountry::_pCountry[3], nullptr);
    CGXPlayer* saved = gpPlayer;
    CGXPlayer player(7);
    InstallPlayerHooks();
    gpPlayer = &player;
    CGameMap::SetColorCoding(3, 2);
    gpPlayer = saved;
    EXPECT_EQ(CGameMapBase::MapMode.country, 7);
    EXPECT_EQ(CGameMapBase::MapMode.mode, 2);
}

}  // namespace
