// Drawing the sample world's map: what each pass repaints, scrolling by one
// block against a full repaint, rows off the map, the flat lower edge, the
// colour table and the modes, and the golden pictures.
//
// To remake the goldens after an intended change of the drawing code, of the
// world (tools/worldgen, tools/mapbuild, data/geo) or of the fixture layout
// (tests/map/fixture/layout.txt):
//   VT2_REMAKE_GOLDEN=1 build/asan/bin/test_map --gtest_filter='*Golden*'
// then look at tests/map/golden/*.bmp before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/ExcelParse.h"
#include "foundation/countrydb.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Sprite.h"
#include "FixtureWorld.h"
#include "MapViewFixture.h"
#include "WindowsCompat/RowBands.h"
#include "map/GameMap.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "world/COT.h"
#include "session/Timer.h"
#include "world/Province.h"

namespace {

class MapDraw : public MapViewFixture {
protected:
    static void SetUpTestSuite() { Open("."); }
    // The map over the data folder, with the files of `userFolder` in front of it.
    static void Open(const char* userFolder) { OpenMap(userFolder, 800, 600); }
    static void TearDownTestSuite() { CloseMap(); }
    void SetUp() override
    {
        CGameMapBase::nZoomLevel = 0;
        map->UseWindow(CRect(224, 0, 800, 608));
        map->UnSelectProvince();
        map->GetIncognita().ShowAll();
        CGameMapView::SetColorCoding(0, 1);
        CGameMapBase::SetFocus(9000, 3000);
        Frame();
    }
    // One frame of the map's passes.
    static void Frame()
    {
        for (CGXDrawType pass : {0, 2, 4, 3})
            map->Draw(pass);
    }
    static std::vector<uint16_t> Window()
    {
        const CRect w = CGameMapBase::MapWindow;
        std::vector<uint16_t> out;
        unsigned char* p = back->Lock();
        for (int y = w.top; y < std::min(w.bottom, back->height); ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(p + y * back->pitch);
            out.insert(out.end(), row + w.left, row + w.right);
        }
        back->Unlock();
        return out;
    }
};

TEST_F(MapDraw, InvalidMapRepaintsOnceAndPassThreeClearsIt)
{
    CGameMapBase::InvalidMap = 1;
    map->Draw(0);
    for (int32_t flag : CGameMapView::InvalidBlock)
        ASSERT_EQ(flag, 0);
    EXPECT_EQ(CGameMapBase::BoolWindow, CRect(0, 0, 0, 0));
    map->Draw(2);
    map->Draw(3);
    EXPECT_EQ(CGameMapBase::InvalidMap, 0);

    // A frame without movement paints nothing into the surface.
    CGameMapBase::MapSurface->Fill16Bit(0x1234);
    Frame();
    for (uint16_t p : Surface())
        ASSERT_EQ(p, 0x1234);
}

TEST_F(MapDraw, OneBlockEastPaintsOnlyTheRightColumn)
{
    for (int z = 0; z < 3; ++z) {
        CGameMapBase::nZoomLevel = z;
        CGameMapBase::InvalidMap = 1;
        Frame();
        const int scroll = CGameMapBase::MapSurface->scrollX;
        CGameMapBase::MapSurface->Fill16Bit(0x1234);
        CGameMapBase::SetFocusRelative(32 << z, 0);
        map->Draw(0);
        const CRect w = CGameMapBase::MapWindow;
        EXPECT_EQ(CGameMapBase::BoolWindow, CRect(0, 0, w.Width() - 32, w.Height())) << z;
        EXPECT_EQ(CGameMapBase::MapSurface->scrollX, (scroll + 32) % w.Width()) << z;
        size_t painted = 0;
        for (uint16_t p : Surface())
            painted += p != 0x1234;
        EXPECT_EQ(painted, static_cast<size_t>(32 * w.Height())) << z;
        map->Draw(3);
    }
}

TEST_F(MapDraw, AfterEveryMoveTheWindowEqualsAFullRepaint)
{
    const int moves[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {2, 0}, {0, -2}, {5, 0}, {-5, 5}};
    for (int z = 0; z < 3; ++z)
        for (const auto& m : moves) {
            CGameMapBase::nZoomLevel = z;
            CGameMapBase::SetFocus(9000, 3000);
            CGameMapBase::InvalidMap = 1;
            Frame();
            CGameMapBase::SetFocusRelative(m[0] * (32 << z), m[1] * (32 << z));
            Frame();
            const std::vector<uint16_t> scrolled = Window();
            CGameMapBase::InvalidMap = 1;
            Frame();
            ASSERT_EQ(scrolled, Window()) << "zoom " << z << ", move " << m[0] << ", " << m[1];
        }
}

// A still view copies into the back buffer only the cells drawn over since
// the last copy; whatever it copies, the frame then shows what a whole copy
// shows. Anything the copy cannot vouch for copies the surface whole.
TEST_F(MapDraw, AStillViewCopiesOnlyWhatWasDrawnOverAndShowsWhatAWholeCopyShows)
{
    CImage sprite(40, 20, 16, IMAGE_SYSTEM);
    sprite.Fill16Bit(0x1234);
    struct Case {
        const char* why;
        std::function<void()> between;
        bool whole;
    };
    const Case cases[] = {
        {"nothing drawn since (the provinces' pictures of the last frame)", [] {}, false},
        {"a picture drawn over the map", [&] { sprite.Draw(300, 200, back); }, false},
        {"a tint over the map",
         [&] {
             CRect r(401, 50, 470, 91);
             back->HalfIntensity(&r);
         },
         false},
        {"more cells apart than a copy of rows is worth",
         [&] {
             for (int y = 0; y < back->height; y += CDrawnArea::kCellHeight)
                 for (int x = 0; x < back->width; x += 2 * CDrawnArea::kCellWidth) {
                     CRect r(x, y, x + 2, y + 1);
                     back->HalfIntensity(&r);
                 }
         },
         true},
        {"a write that names no rectangle",
         [&] {
             back->Lock()[1000] ^= 0xFF;
             back->Unlock();
         },
         true},
        {"the surface written",
         [&] {
             CGameMapBase::MapSurface->Lock()[64] ^= 0xFF;
             CGameMapBase::MapSurface->Unlock();
         },
         true},
        {"the view moved a block", [] { CGameMapBase::SetFocusRelative(32, 0); }, true},
        {"a back buffer made anew",
         [&] {
             CImage* fresh = new CImage(back->width, back->height, 16, IMAGE_SYSTEM);
             CVideo::pBackBuffer = fresh;
             delete back;
             back = fresh;
         },
         true},
    };
    for (const Case& c : cases) {
        CGameMapBase::SetFocus(9000, 3000);
        CGameMapBase::InvalidMap = 1;
        Frame();
        Frame();
        c.between();
        const int whole = map->WholeCopies(), part = map->PartCopies();
        map->Draw(0);
        map->Draw(2);
        EXPECT_EQ(map->WholeCopies() - whole, c.whole ? 1 : 0) << c.why;
        EXPECT_EQ(map->PartCopies() - part, c.whole ? 0 : 1) << c.why;
        // The same pass again after a whole copy: Window() locks the back
        // buffer plainly.
        const std::vector<uint16_t> shown = Window();
        map->Draw(2);
        EXPECT_EQ(map->WholeCopies() - whole, c.whole ? 2 : 1) << c.why;
        const std::vector<uint16_t> again = Window();
        ASSERT_EQ(shown.size(), again.size());
        size_t differ = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            differ += shown[i] != again[i];
        EXPECT_EQ(differ, 0u) << c.why;
        map->Draw(4);
        map->Draw(3);
    }
}

// Which provinces a frame draws: a box is shown where its corners, as the
// screen places them, are not past the back buffer nor both under the side
// bar's corner; asked for every province over views across the wrap edge,
// at each zoom, from two window corners, with the frame's own figures.
bool ShownByTheScreen(int id)
{
    const int32_t* box = CGameMapProvince::Province[id].boundingBox;
    const CPoint a = CGameMapBase::WorldToScreenAtFocus(CPoint(box[0], box[1]));
    const CPoint b = CGameMapBase::WorldToScreenAtFocus(CPoint(box[2], box[3]));
    if (a.x > CVideo::GetBackBufferWidth() || a.y > CVideo::GetBackBufferHeight())
        return false;
    if (b.x < 200 && a.y < 600)
        return false;
    return b.y >= 0;
}

TEST_F(MapDraw, AProvinceIsShownWhereTheScreenPlacesItsBox)
{
    auto byTheScreen = ShownByTheScreen;
    int shown = 0, hidden = 0;
    for (const CRect window : {CRect(224, 0, 800, 608), CRect(0, 32, 640, 480)})
        for (int zoom = 0; zoom <= 2; ++zoom)
            for (const CPoint focus : {CPoint(9000, 3000), CPoint(300, 2000), CPoint(18800, 5000), CPoint(18944 - 2, 100),
                                       CPoint(9472, 7200)}) {
                CGameMapBase::nZoomLevel = zoom;
                map->UseWindow(window);
                CGameMapBase::SetFocus(focus.x, focus.y);
                std::vector<int32_t> walked;
                for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
                    const bool expected = byTheScreen(id);
                    ASSERT_EQ(map->IsProvinceShownAtFocus(id), expected)
                        << "province " << id << " at zoom " << zoom << ", focus " << focus.x << ", " << focus.y;
                    ++(expected ? shown : hidden);
                    if (expected)
                        walked.push_back(id);
                }
                // The frame's walks draw the same provinces, from their own
                // copy of the boxes.
                ASSERT_EQ(map->ShownProvinces(), walked) << "zoom " << zoom << ", focus " << focus.x << ", " << focus.y;
            }
    EXPECT_GT(shown, 1000);
    EXPECT_GT(hidden, 1000);
    CGameMapBase::nZoomLevel = 0;
}

// The walk tests its copy of the boxes against bounds on their offsets
// from the view, not against the screen's clamped corners: a box whose
// corner moves a world pixel at a time across each edge of the rule (the
// back buffer's right and bottom, the side bar's corner, the wrap half a
// world to the left) is walked exactly where the screen shows it, at every
// zoom, where a shift rounds.
TEST_F(MapDraw, TheWalkHoldsToTheScreenAcrossEveryEdgeOfTheRule)
{
    struct Edge {
        const char* what;
        // Where the swept corner lies on the screen's axis at the edge.
        std::function<int()> at;
        // The box made from the swept coordinate.
        std::function<void(int32_t*, int)> place;
    };
    const int left = CGameMapBase::MapWindow.left, top = CGameMapBase::MapWindow.top;
    auto worldX = [left](int screen) { return CGameMapBase::nWorldX + ((screen - left) << CGameMapBase::nZoomLevel); };
    auto worldY = [top](int screen) { return CGameMapBase::nWorldY + ((screen - top) << CGameMapBase::nZoomLevel); };
    const int32_t midY = CGameMapBase::nWorldY + 40;
    const Edge edges[] = {
        {"left side at the back buffer's right edge", [&] { return worldX(CVideo::GetBackBufferWidth()); },
         [&](int32_t* b, int x) { b[0] = x, b[1] = midY, b[2] = x + 30, b[3] = midY + 30; }},
        {"top at the back buffer's bottom edge", [&] { return worldY(CVideo::GetBackBufferHeight()); },
         [&](int32_t* b, int y) { b[0] = worldX(300), b[1] = y, b[2] = worldX(330), b[3] = y + 30; }},
        {"right side at the side bar's corner", [&] { return worldX(200); },
         [&](int32_t* b, int x) { b[0] = x - 30, b[1] = midY, b[2] = x, b[3] = midY + 30; }},
        {"top at the side bar's corner, the box under it", [&] { return worldY(600); },
         [&](int32_t* b, int y) { b[0] = worldX(100), b[1] = y, b[2] = worldX(150), b[3] = y + 30; }},
        {"left side half a world left of the view", [] { return CGameMapBase::nWorldX - CGameMapBase::kHalfWorld; },
         [&](int32_t* b, int x) { b[0] = x, b[1] = midY, b[2] = worldX(250), b[3] = midY + 30; }},
        {"left side at the right edge, a world's width left",
         [&] { return worldX(CVideo::GetBackBufferWidth()) - CGameMapBase::kWorldWidth; },
         [&](int32_t* b, int x) { b[0] = x, b[1] = midY, b[2] = x + 30, b[3] = midY + 30; }},
    };
    auto walks = [](int id) {
        const std::vector<int32_t>& ids = map->ShownProvinces();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    const int id = 1;
    int32_t* box = CGameMapProvince::Province[id].boundingBox;
    const int32_t saved[4] = {box[0], box[1], box[2], box[3]};
    for (int zoom = 0; zoom <= 2; ++zoom)
        for (const Edge& e : edges) {
            CGameMapBase::nZoomLevel = zoom;
            // Far enough right that half a world to the left is no negative x.
            CGameMapBase::SetFocus(12000, 3000);
            int shown = 0, hidden = 0;
            const int at = e.at();
            for (int v = at - 9; v <= at + 9; ++v) {
                e.place(box, v);
                CGameMapBase::InvalidateMap();
                const bool expected = ShownByTheScreen(id);
                ASSERT_EQ(walks(id), expected) << e.what << " at " << v - at << ", zoom " << zoom;
                ++(expected ? shown : hidden);
            }
            EXPECT_GT(shown, 0) << e.what << ", zoom " << zoom;
            EXPECT_GT(hidden, 0) << e.what << ", zoom " << zoom;
        }
    std::copy(saved, saved + 4, box);
    CGameMapBase::InvalidateMap();
    CGameMapBase::nZoomLevel = 0;
}

// The frame's walks test the boxes from a copy taken when the map is
// repainted whole: a box changed since is drawn where it now lies once the
// map is invalidated.
TEST_F(MapDraw, AMovedBoxIsWalkedWhereItLiesAfterAWholeRepaint)
{
    auto walks = [](int id) {
        const std::vector<int32_t>& ids = map->ShownProvinces();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    int id = 0;
    for (int i = 1; i < CGameMapProvince::kSaved && !id; ++i)
        if (map->IsProvinceShownAtFocus(i))
            id = i;
    ASSERT_NE(id, 0);
    ASSERT_TRUE(walks(id));
    int32_t* box = CGameMapProvince::Province[id].boundingBox;
    const int32_t saved[4] = {box[0], box[1], box[2], box[3]};
    // Far below the view: past the back buffer's bottom.
    box[1] = box[3] = CGameMapBase::kWorldHeight - 1;
    ASSERT_FALSE(map->IsProvinceShownAtFocus(id));
    CGameMapBase::InvalidateMap();
    Frame();
    EXPECT_FALSE(walks(id));
    std::copy(saved, saved + 4, box);
    CGameMapBase::InvalidateMap();
    EXPECT_TRUE(walks(id));
    Frame();
    EXPECT_TRUE(walks(id));
}

TEST_F(MapDraw, RowsOffTheMapArePlainAndTheBottomEdgeIsFlat)
{
    CGameMapBase::SetFocus(9000, 0);
    CGameMapBase::InvalidMap = 1;
    Frame();
    const std::vector<uint16_t> top = Window();
    const int w = CGameMapBase::MapWindow.Width();
    const uint16_t plain = CGameMapCodec::ColorShades32[256];
    for (int x = 0; x < w; ++x)
        ASSERT_EQ(top[static_cast<size_t>(x)], plain) << x;

    // Painted in turn on this thread, the painter's buffers hold the last
    // block's (on the pool, each thread's hold its own last block's).
    Hollin::SetRowBandWorkers(0);
    CGameMapBase::SetFocus(9000, 7295);
    CGameMapBase::InvalidMap = 1;
    Frame();
    Hollin::SetRowBandWorkers(-1);
    // The last painted block is in the map's last row: its lower edge was 6.
    for (int i = 0; i <= 32; ++i)
        ASSERT_EQ(CGameMapCodec::ShadowBuffer[32 * 64 + i], 6) << i;
    const std::vector<uint16_t> bottom = Window();
    EXPECT_EQ(bottom.back(), plain);
}

TEST_F(MapDraw, TerrainSymbolsNeverCoverTheProtectedColours)
{
    ASSERT_NE(CGameMapView::Tiles, nullptr);
    ASSERT_EQ(CGameMapView::MapIndex.size(), 592u * 228u);
    int forest = 0;
    for (int id = 1; id < CGameMapProvince::kSaved && !forest; ++id)
        if (CProvince::GetProvince(id)->terrain == 1)
            forest = id;
    const CPoint c = CGameMap::GetCenterPoint(forest);
    CGameMapView::SetColorCoding(0, 1);  // terrain: symbols drawn
    CGameMapBase::SetFocus(c.x, c.y);
    CGameMapBase::InvalidMap = 1;
    Frame();
    const std::vector<uint16_t> withSymbols = Surface();

    // Every colour of the table protected: not one symbol pixel lands.
    const uint16_t red = CVideo::TrueToHigh(200, 0, 0);
    std::vector<uint16_t> saved(CGameMapCodec::ColorShades32, CGameMapCodec::ColorShades32 + 128 * 64);
    std::fill(CGameMapCodec::ColorShades32, CGameMapCodec::ColorShades32 + 128 * 64, red);
    CGameMapBase::InvalidMap = 1;
    Frame();
    for (uint16_t p : Surface())
        ASSERT_EQ(p, red);
    std::copy(saved.begin(), saved.end(), CGameMapCodec::ColorShades32);

    // Without the protection the forest's symbols show.
    CGameMapView::SetColorCoding(0, 0);  // political: no symbols
    CGameMapView::SetColorCoding(0, 1);
    CGameMapBase::InvalidMap = 1;
    Frame();
    EXPECT_EQ(Surface(), withSymbols);
    size_t symbolPixels = 0;
    const std::vector<uint16_t> symbols = withSymbols;
    CSprite* tiles = CGameMapView::Tiles;
    CGameMapView::Tiles = nullptr;  // as without "Map/tiles.bmp"
    CGameMapBase::InvalidMap = 1;
    Frame();
    const std::vector<uint16_t> plain = Surface();
    CGameMapView::Tiles = tiles;
    for (size_t i = 0; i < plain.size(); ++i)
        symbolPixels += plain[i] != symbols[i];
    EXPECT_GT(symbolPixels, 100u);

    // A tile outside the sheet draws nothing.
    const std::vector<uint16_t> index = CGameMapView::MapIndex;
    std::fill(CGameMapView::MapIndex.begin(), CGameMapView::MapIndex.end(), static_cast<uint16_t>(0x0009));
    CGameMapBase::InvalidMap = 1;
    Frame();
    EXPECT_EQ(Surface(), plain);
    std::fill(CGameMapView::MapIndex.begin(), CGameMapView::MapIndex.end(), static_cast<uint16_t>(0x0100));
    CGameMapBase::InvalidMap = 1;
    Frame();
    EXPECT_EQ(Surface(), plain);
    CGameMapView::MapIndex = index;
}

// At full size a tile row is passed over eight uncovered pixels at a time:
// a row covered at one pixel alone, on either side of an eight's edge or at
// the row's ends, draws that pixel exactly as a row covered whole draws it,
// and leaves every other pixel as the map without symbols has it.
TEST_F(MapDraw, ASymbolPixelNextToUncoveredEightsIsDrawnAsInAWholeRow)
{
    ASSERT_NE(CGameMapView::Tiles, nullptr);
    CImage* sheet = CGameMapView::Tiles->GetImage();
    unsigned char* tiles = sheet->Lock();
    const int pitch = sheet->pitch;
    std::vector<unsigned char> tile(32 * 32);
    unsigned char ink = 0;
    for (int v = 0; v < 32; ++v)
        std::memcpy(&tile[static_cast<size_t>(v * 32)], tiles + v * pitch, 32);
    for (int y = 0; y < sheet->height && !ink; ++y)
        for (int x = 0; x < sheet->width && !ink; ++x)
            ink = tiles[y * pitch + x];
    sheet->Unlock();
    ASSERT_NE(ink, 0);
    // Row 2k + 1 is covered at column `alone[k]` only.
    const int alone[] = {0, 1, 6, 7, 8, 9, 15, 16, 23, 24, 30, 31};
    auto paint = [&](bool whole) {
        unsigned char* t = sheet->Lock();
        for (int v = 0; v < 32; ++v)
            std::memset(t + v * pitch, 0, 32);
        for (int k = 0; k < 12; ++k)
            for (int u = 0; u < 32; ++u)
                if (whole || u == alone[k])
                    t[(2 * k + 1) * pitch + u] = ink;
        sheet->Unlock();
        CGameMapBase::InvalidMap = 1;
        Frame();
        return Surface();
    };
    const std::vector<uint16_t> index = CGameMapView::MapIndex;
    std::fill(CGameMapView::MapIndex.begin(), CGameMapView::MapIndex.end(), static_cast<uint16_t>(0));
    CGameMapView::SetColorCoding(0, 1);  // terrain: symbols drawn
    CGameMapBase::SetFocus(9000, 3000);
    CSprite* saved = CGameMapView::Tiles;
    CGameMapView::Tiles = nullptr;
    CGameMapBase::InvalidMap = 1;
    Frame();
    const std::vector<uint16_t> plain = Surface();
    CGameMapView::Tiles = saved;
    const std::vector<uint16_t> rows = paint(true);
    const std::vector<uint16_t> pixels = paint(false);
    unsigned char* t = sheet->Lock();
    for (int v = 0; v < 32; ++v)
        std::memcpy(t + v * pitch, &tile[static_cast<size_t>(v * 32)], 32);
    sheet->Unlock();
    CGameMapView::MapIndex = index;

    const CImage* s = CGameMapBase::MapSurface;
    ASSERT_EQ(s->width % 32, 0);
    ASSERT_EQ(s->height % 32, 0);
    size_t drawn = 0;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            const int u = ((x - s->scrollX) % 32 + 32) % 32;
            const int v = ((y - s->scrollY) % 32 + 32) % 32;
            const bool covered = v % 2 == 1 && v < 24 && u == alone[v / 2];
            const size_t i = static_cast<size_t>(y * s->width + x);
            ASSERT_EQ(pixels[i], covered ? rows[i] : plain[i]) << "at " << x << "," << y << " (" << u << "," << v << ")";
            drawn += covered && rows[i] != plain[i];
        }
    EXPECT_GT(drawn, 1000u);
}

// A block wholly under one fade fills the fade buffer at once at full size:
// every byte of its 32 rows takes the fade, as the cell by cell fill of the
// zoomed-out levels gives it, at the map's first and last columns and rows.
TEST_F(MapDraw, ABlockWhollyUnderOneFadeFadesEveryRowAtEveryZoom)
{
    map->GetIncognita().Reset();
    const int lastColumn = (CIncognita::kColumns - 1) * 32, lastRow = (CIncognita::kRows - 1) * 32;
    for (const CPoint block : {CPoint(0, 0), CPoint(9024, 3008), CPoint(lastColumn, 0), CPoint(0, lastRow),
                               CPoint(lastColumn, lastRow)})
        for (int z = 0; z <= 2; ++z) {
            CGameMapBase::nZoomLevel = z;
            std::memset(CGameMapCodec::ExtraBuffer, 0x55, sizeof CGameMapCodec::ExtraBuffer);
            ASSERT_EQ(map->BlockIncognita(0, 0, block.x, block.y), 0) << z;
            for (int i = 0; i < 32 * 32; ++i)
                ASSERT_EQ(CGameMapCodec::ExtraBuffer[i], 128)
                    << "block " << block.x << "," << block.y << " zoom " << z << " row " << i / 32 << " column " << i % 32;
        }
    CGameMapBase::nZoomLevel = 0;
}

TEST_F(MapDraw, TheColourTableRunsFromPaperThroughTheRampToDarkGrey)
{
    const uint16_t* t = CGameMapCodec::ColorShades32;
    const ColorStop* ramp = CGameMapView::control.ramp[23];
    EXPECT_EQ(ramp[0].row, 0);
    EXPECT_EQ(ramp[3].row, 64);
    EXPECT_EQ(t[0 * 64 + 23], CVideo::TrueToHigh(226, 220, 180));
    EXPECT_EQ(t[3 * 64 + 55], CVideo::TrueToHigh(247, 238, 210));
    EXPECT_EQ(t[4 * 64 + 23], CVideo::TrueToHigh(255, 245, 220));
    EXPECT_EQ(t[256], CVideo::TrueToHigh(255, 245, 220));  // the plain colour
    auto high = [](const ColorStop& c, double f) {
        return CVideo::TrueToHigh(static_cast<int>(c.red * f), static_cast<int>(c.green * f),
                                  static_cast<int>(c.blue * f));
    };
    EXPECT_EQ(t[96 * 64 + 23], high(ramp[3], 1.0));
    EXPECT_EQ(t[96 * 64 + 55], high(ramp[3], 0.5));
    EXPECT_EQ(t[127 * 64 + 23] , CVideo::TrueToHigh(static_cast<int>(ramp[3].red + (50 - ramp[3].red) * 31 / 32),
                                                     static_cast<int>(ramp[3].green + (50 - ramp[3].green) * 31 / 32),
                                                     static_cast<int>(ramp[3].blue + (50 - ramp[3].blue) * 31 / 32)));
    for (int r = 0; r < 128; ++r)
        for (int c : {26, 31, 58, 63})
            ASSERT_EQ(t[r * 64 + c], 0) << r << " " << c;
    // The contrast curve darkens dark components more than light ones.
    EXPECT_NEAR(CGameMapCreate::Contrast(255), 255 * (255 / 256.0 * 0.6 + 0.5) * 0.9, 0.01);
    EXPECT_NEAR(CGameMapCreate::Contrast(40), 40 * (40 / 256.0 * 0.6 + 0.5) * 0.9, 0.01);
}

TEST_F(MapDraw, ColourRampsMustRiseAndEqualRowsAreEmptySegments)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vt2_colorscales_test";
    std::filesystem::create_directories(root / "Map");
    auto table = [](const char* lastRamp) {
        std::string text;
        for (int s = 0; s < 25; ++s)
            text += "Ramp;;;;\r\nRed;Green;Blue;Row\r\n10;20;30;0\r\n40;50;60;20\r\n70;80;90;44\r\n100;110;120;64\r\n";
        return text + "Ramp;;;;\r\nRed;Green;Blue;Row\r\n" + lastRamp;
    };
    SetGameFoldersForTest(root.c_str(), root.c_str());
    ColorSet set;
    std::ofstream(root / "Map/colorscales.csv", std::ios::binary)
        << table("10;20;30;0\r\n40;50;60;20\r\n70;80;90;20\r\n100;110;120;64\r\n");
    EXPECT_EQ(CGameMapCreate::BuildShades("palette.act", &set), 1);
    EXPECT_EQ(set.ramp[25][2].row, 20);

    const std::vector<std::string> bad = {"10;20;30;0\r\n40;50;60;30\r\n70;80;90;20\r\n100;110;120;64\r\n",
                                          "10;20;30;-1\r\n40;50;60;30\r\n70;80;90;40\r\n100;110;120;64\r\n",
                                          "10;20;30;0\r\n40;50;60;30\r\n70;80;90;40\r\n100;110;120;65\r\n",
                                          "10;20;30;0\r\n40;50;60;30\r\n70;nan;90;40\r\n100;110;120;64\r\n"};
    for (const std::string& rows : bad) {
        std::ofstream(root / "Map/colorscales.csv", std::ios::binary) << table(rows.c_str());
        ColorSet kept = set;
        try {
            CGameMapCreate::BuildShades("palette.act", &kept);
            ADD_FAILURE() << "accepted " << rows;
        } catch (const CFatalError& e) {
            EXPECT_NE(std::string(e.what()).find("colorscales.csv line 15"), std::string::npos) << e.what();
        }
        EXPECT_EQ(kept.ramp[25][2].row, 20);
    }
    SetGameFoldersForTest(VT2_DATA_DIR, ".");
    std::filesystem::remove_all(root);

    // An equal pair fills no row of its segment and divides by nothing.
    ColorSet saved = CGameMapView::control;
    CGameMapView::control.ramp[0][1].row = CGameMapView::control.ramp[0][2].row;
    CGameMapView::RecalcColors();
    CGameMapView::control = saved;
    CGameMapView::RecalcColors();
}

// Countries for the modes: us (5) and others (6, 7).
// Winter's snow on the terrain map lies by latitude and relief, not on
// whole provinces: over central Europe (about 45 to 57 N, the Alps in the
// south) with winter holding everywhere, the snow reaches further as the
// winter deepens (April, November, January), covers part of many provinces
// rather than each whole, lies on the northern plains before the southern
// ones, and on the mountains before the plains beside them.
TEST_F(MapDraw, WinterSnowFollowsTheSeasonTheNorthAndTheHighGround)
{
    const bool ownTimer = gpTimer == nullptr;
    if (ownTimer)
        ASSERT_TRUE(InitTimer(15));
    const CDate savedDate = gpTimer->GetDate();
    const double ppd = 18944 / 360.0;
    CGameMapBase::SetFocus(static_cast<int>((10.0 + 169.0) * ppd), static_cast<int>((75.0 - 51.0) * ppd));
    auto view = [&](int month, bool winter) {
        CDate date;
        date.year = 1492;
        date.month = month;
        date.day = 0;
        gpTimer->SetDate(date);
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            p.winter = winter && p.IsLand() ? 1 : 0;
        }
        CGameMapView::SetColorCoding(0, 1);
        CGameMapBase::InvalidMap = 1;
        Frame();
        return Window();
    };
    const std::vector<uint16_t> bare = view(0, false);
    const CRect w = CGameMapBase::MapWindow;
    const int width = w.right - w.left, height = static_cast<int>(bare.size()) / width;
    std::vector<int> idAt(bare.size()), terrainAt(bare.size());
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const CPoint at = CGameMapBase::ScreenToWorld(CPoint(w.left + i, w.top + j));
            const int id = CGameMap::GetId(at);
            idAt[static_cast<size_t>(j * width + i)] = id;
            const CProvince* p = CProvince::GetProvince(id);
            terrainAt[static_cast<size_t>(j * width + i)] = p && p->IsLand() ? p->terrain : -1;
        }
    struct Count {
        int white = 0, all = 0;
        double Share() const { return all ? static_cast<double>(white) / all : 0.0; }
    };
    struct Snow {
        int total = 0, partlyWhite = 0, wholeWhite = 0;
        Count northPlains, southPlains, southMountains;
    };
    auto snow = [&](const std::vector<uint16_t>& v) {
        Snow s;
        std::map<int, Count> provinces;
        for (size_t k = 0; k < v.size(); ++k) {
            const int t = terrainAt[k];
            if (t < 0)
                continue;
            const bool white = v[k] != bare[k];
            s.total += white;
            // Forests keep their tree crowns over the snow: open ground only.
            if (t != 1) {
                Count& c = provinces[idAt[k]];
                ++c.all;
                c.white += white;
            }
            const int row = static_cast<int>(k) / width;
            Count* band = nullptr;
            if (t == 0 || t == 1)
                band = row < height / 3 ? &s.northPlains : row >= 2 * height / 3 ? &s.southPlains : nullptr;
            else if (t == 2 && row >= 2 * height / 3)
                band = &s.southMountains;
            if (band) {
                ++band->all;
                band->white += white;
            }
        }
        for (const auto& [id, c] : provinces) {
            if (c.all < 200)
                continue;
            s.partlyWhite += c.white > c.all / 20 && c.white < c.all * 19 / 20;
            s.wholeWhite += c.white >= c.all * 19 / 20;
        }
        return s;
    };
    const Snow april = snow(view(3, true)), november = snow(view(10, true)), january = snow(view(0, true));
    view(savedDate.month, false);
    gpTimer->SetDate(savedDate);
    if (ownTimer)
        KillTimer();
    std::printf("snow pixels: April %d, November %d, January %d; November: %d provinces partly white, %d whole; "
                "northern plains %.2f, southern plains %.2f, southern mountains %.2f\n",
                april.total, november.total, january.total, november.partlyWhite, november.wholeWhite,
                november.northPlains.Share(), november.southPlains.Share(), november.southMountains.Share());
    EXPECT_GT(april.total, 0);
    EXPECT_GT(november.total, april.total);
    EXPECT_GT(january.total, november.total);
    EXPECT_GT(november.partlyWhite, 10);
    EXPECT_GT(november.partlyWhite, november.wholeWhite);
    ASSERT_GT(november.southMountains.all, 1000);
    EXPECT_GT(november.northPlains.Share(), november.southPlains.Share() + 0.2);
    EXPECT_GT(november.southMountains.Share(), november.southPlains.Share() + 0.2);
}

class MapModes : public MapDraw {
protected:
    void SetUp() override
    {
        MapDraw::SetUp();
        for (int id : {5, 6, 7})
            CGXCountry::_pCountry[id] = countries[id - 5] = new CGXCountry(id);
        land = 0;
        for (int id = 1; id < CGameMapProvince::kSaved && !land; ++id)
            if (CProvince::GetProvince(id)->IsLand())
                land = id;
    }
    void TearDown() override
    {
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince::GetProvince(id)->owner = nullptr;
            CProvince::GetProvince(id)->cot = nullptr;
        }
        for (int id : {5, 6, 7}) {
            delete countries[id - 5];
            CGXCountry::_pCountry[id] = nullptr;
        }
        map->UnSelectProvince();
        CGameMapView::SetColorCoding(0, 1);
    }
    static int Slot(int id) { return CProvince::GetProvince(id)->texture & 31; }
    static int LightOf(int id) { return CProvince::GetProvince(id)->light; }

    CGXCountry* countries[3] = {};
    int land = 0;
};

TEST_F(MapModes, RelationsGiveFiveLevels)
{
    CProvince::GetProvince(land)->owner = countries[1];
    const std::pair<float, int> cases[] = {{150, 11}, {149, 17}, {76, 17}, {75, 2}, {-74, 2},
                                           {-75, 16}, {-148, 16}, {-149, 21}, {-200, 21}};
    for (auto [value, slot] : cases) {
        countries[0]->m_pDiplomacy->GetRelation(6).SetValue(value);
        CGameMapView::SetColorCoding(5, 6);
        EXPECT_EQ(Slot(land), slot) << value;
    }
    EXPECT_EQ(CGameMapBase::MapMode.flags, 0x5000);
    CProvince::GetProvince(land)->owner = nullptr;
    CGameMapView::SetColorCoding(5, 6);
    EXPECT_EQ(Slot(land), 0);  // unowned land
}

TEST_F(MapModes, PoliticalTakesTheOwnersColourAndTerrainItsSlots)
{
    const int32_t savedColour = DBCountries[6].color;
    DBCountries[6].color = 9;
    CProvince::GetProvince(land)->owner = countries[1];
    CGameMapView::SetColorCoding(5, 0);
    EXPECT_EQ(Slot(land), 9);
    EXPECT_EQ(CGameMapBase::MapMode.flags, 0x443FC);
    DBCountries[6].color = savedColour;

    CGameMapView::SetColorCoding(5, 1);
    EXPECT_EQ(CGameMapBase::MapMode.flags, 0x243FF);
    const int slots[] = {2, 1, 22, 7, 17, 23, 23};
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        const CProvince& p = *CProvince::GetProvince(id);
        if (p.terrain <= 6 && !(p.IsLand() && p.IsWinterConditions()))
            ASSERT_EQ(Slot(id), slots[p.terrain]) << id;
    }
}

TEST_F(MapModes, TheSelectionIsDeeperExceptAmongTradeCentres)
{
    ASSERT_EQ(map->Select(land), 1);
    EXPECT_EQ(LightOf(land), 0);  // 15 - 16, clamped
    CGXCOT cot;
    cot.index = 23;  // 23 % 22 = 1: slot 16, never 2
    CProvince::GetProvince(land)->cot = &cot;
    CGameMapView::SetColorCoding(5, 4);
    EXPECT_EQ(LightOf(land), 15);
    EXPECT_EQ(Slot(land), 16);
    cot.index = 4;
    CGameMapView::SetColorCoding(5, 4);
    EXPECT_EQ(Slot(land), 5);
    CProvince::GetProvince(land)->cot = nullptr;
}

TEST_F(MapModes, IncomeLightsPoorLandPale)
{
    CProvince& p = *CProvince::GetProvince(land);
    const int savedPiracy = p.piracy;
    p.piracy = 1000000;  // no income left
    ASSERT_EQ(p.GetYearlyIncome(), 0.0f);
    CGameMapView::SetColorCoding(5, 3);
    EXPECT_EQ(CGameMapBase::MapMode.flags, 0x0800);
    EXPECT_EQ(Slot(land), 17);
    EXPECT_EQ(LightOf(land), 31);  // (50 - 0) x 31 / 50
    p.piracy = savedPiracy;
    CGameMapView::SetColorCoding(5, 3);
    const int income = static_cast<int>(p.GetYearlyIncome());
    EXPECT_EQ(LightOf(land), income < 51 ? std::min(31, (50 - income) * 31 / 50) : 0);
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        if (CProvince::GetProvince(id)->terrain == 5)
            ASSERT_EQ(Slot(id), 23) << id;
}

TEST_F(MapModes, ModeNineKeepsTheSlotsButStillSetsTheBorderProvinces)
{
    CGameMapView::SetColorCoding(5, 1);
    std::vector<int> before;
    for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
        CProvince::GetProvince(id)->SetLight(3);
        before.push_back(CProvince::GetProvince(id)->texture);
    }
    CGameMapView::SetColorCoding(5, 9);
    for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
        ASSERT_EQ(CProvince::GetProvince(id)->texture, before[static_cast<size_t>(id)]) << id;
        ASSERT_EQ(LightOf(id), 15) << id;
    }
    EXPECT_EQ(CProvince::GetProvince(2020)->texture, 24);
    EXPECT_EQ(CProvince::GetProvince(2021)->texture, 25);
    EXPECT_EQ(CProvince::GetProvince(2022)->texture, 24 + 32);  // not viewable: fogged
    EXPECT_EQ(CProvince::GetProvince(2023)->light, 31);
    EXPECT_EQ(CProvince::GetProvince(0)->viewable, 0);
}

TEST_F(MapModes, AnEmptyCountryIsColouredForTheLocalPlayer)
{
    CGXPlayer player(7);
    CGXPlayer* saved = gpPlayer;
    InstallPlayerHooks();
    gpPlayer = &player;
    CGameMapView::SetColorCoding(200, 6);
    EXPECT_EQ(CGameMapBase::MapMode.country, 7);
    gpPlayer = saved;
    // Outside the tables: refused.
    CGameMapView::SetColorCoding(340, 6);
    CGameMapView::SetColorCoding(5, 11);
    EXPECT_EQ(CGameMapBase::MapMode.country, 7);
    EXPECT_EQ(CGameMapBase::MapMode.mode, 6);
}

TEST_F(MapModes, ReligionGroupsBordersByTheEmpire)
{
    CGameMapView::SetColorCoding(5, 7);
    EXPECT_EQ(CProvince::_isHREMode, 1);
    EXPECT_EQ(CGameMapBase::MapMode.flags, 0x14000);
    CGameMapView::SetColorCoding(5, 6);
    EXPECT_EQ(CProvince::_isHREMode, 0);
}

// The golden: a 256 x 256 window over the wrap and the first columns of
// the sample world at the three zoom levels, political and terrain, with
// undiscovered land, a fogged and the selected province. Only the map
// surface: the provinces' own pictures belong to the world's drawing.
class MapGolden : public MapDraw, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince::GetProvince(id)->owner = nullptr;
            CProvince::GetProvince(id)->SetViewable(false);
        }
        for (int id : {5, 6, 7}) {
            delete CGXCountry::_pCountry[id];
            CGXCountry::_pCountry[id] = nullptr;
        }
        map->UnSelectProvince();
        CVideo::_RGBFormat = RGB_565;
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CGameMapView::RecalcColors();
        map->GetIncognita().ShowAll();
        CGameMapBase::nZoomLevel = 0;
    }
    void SixViewsEqualTheGolden(const std::vector<int>& revealed, const std::string& name);
    // The same at `focus`: `selected` and `alsoOurs` owned by the first
    // country, `fogged` by the second and out of sight, `third` by the third.
    void SixViewsEqualTheGolden(const std::vector<int>& revealed, const std::string& name, CPoint focus, int selected,
                                int alsoOurs, int fogged, int third);
};

std::string GoldenBmp(const std::vector<uint16_t>& pixels, int w, int h)
{
    std::string file(54, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>((v >> (8 * i)) & 255);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(54 + 2 * w * h));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    file[26] = 1;
    file[28] = 16;
    for (int y = h - 1; y >= 0; --y)
        file.append(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y * w)]), static_cast<size_t>(2 * w));
    return file;
}

// The province under a place of the globe world (lat, lon in degrees).
int ProvinceAt(double lat, double lon)
{
    const double ppd = 18944 / 360.0;
    double x = (lon + 169.0) * ppd;
    if (x < 0)
        x += 18944;
    return CGameMap::GetId(CPoint(static_cast<int>(x), static_cast<int>((75.0 - lat) * ppd)));
}

bool CompareWithGolden(const std::string& frame, const std::string& path, int width)
{
    if (std::getenv("VT2_REMAKE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << frame;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing golden " << path;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string golden = ss.str();
    EXPECT_EQ(golden.size(), frame.size()) << path;
    if (golden.size() != frame.size())
        return true;
    size_t diff = 54;
    while (diff < frame.size() && frame[diff] == golden[diff])
        ++diff;
    EXPECT_EQ(diff, frame.size()) << path << ": first difference at pixel " << (diff - 54) / 2 % width
                                  << ", row from the bottom " << (diff - 54) / (2 * width);
    return true;
}

// Six views of the window at (473, 3433), political and terrain at zoom 0
// to 2, against tests/map/golden/<name>555.bmp or 565.bmp. Province 962 is
// selected, 882 fogged, and only the `revealed` ones are discovered.
void MapGolden::SixViewsEqualTheGolden(const std::vector<int>& revealed, const std::string& name)
{
    SixViewsEqualTheGolden(revealed, name, {473, 3433}, 962, 1042, 882, 842);
}

void MapGolden::SixViewsEqualTheGolden(const std::vector<int>& revealed, const std::string& name, CPoint focus,
                                       int selected, int alsoOurs, int fogged, int third)
{
    CVideo::_RGBFormat = GetParam();
    CImageBase::Transparent16Bit = GetParam() == RGB_565 ? 0x07E0 : 0x03E0;
    CPalette::RecalcPalettes();
    CGameMapView::RecalcColors();

    // Owners, sight and discovery.
    const int32_t savedColours[3] = {DBCountries[5].color, DBCountries[6].color, DBCountries[7].color};
    DBCountries[5].color = 3;
    DBCountries[6].color = 12;
    DBCountries[7].color = 19;
    for (int id : {5, 6, 7})
        CGXCountry::_pCountry[id] = new CGXCountry(id);
    CIncognita& fog = map->GetIncognita();
    fog.Reset();
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        CProvince::GetProvince(id)->SetViewable(true);
    for (int id : revealed) {
        CProvince::GetProvince(id)->knownToPlayer = 1;
        fog.UpdateIncognita(id);
    }
    CProvince::GetProvince(selected)->owner = CGXCountry::_pCountry[5];
    CProvince::GetProvince(alsoOurs)->owner = CGXCountry::_pCountry[5];
    CProvince::GetProvince(fogged)->owner = CGXCountry::_pCountry[6];
    CProvince::GetProvince(third)->owner = CGXCountry::_pCountry[7];
    CProvince::GetProvince(fogged)->SetViewable(false);  // fogged
    map->Select(selected);

    const int kSide = 256;
    std::vector<uint16_t> picture(static_cast<size_t>(3 * kSide * 2 * kSide));
    back->Fill16Bit(0);
    map->UseWindow(CRect(0, 0, kSide, kSide));
    for (int mode = 0; mode < 2; ++mode)
        for (int z = 0; z < 3; ++z) {
            CGameMapView::SetColorCoding(5, mode);
            CGameMapBase::nZoomLevel = z;
            CGameMapBase::SetFocus(focus.x, focus.y);
            CGameMapBase::InvalidMap = 1;
            // The map itself, without the provinces' pictures of pass 2.
            map->Draw(0);
            CImage* surface = CGameMapBase::MapSurface;
            surface->BlitScroll(0, 0, surface->scrollX, surface->scrollY, back);
            map->Draw(3);
            const std::vector<uint16_t> view = Window();
            for (int y = 0; y < kSide; ++y)
                std::memcpy(&picture[static_cast<size_t>((mode * kSide + y) * 3 * kSide + z * kSide)],
                            &view[static_cast<size_t>(y * kSide)], 2 * kSide);
        }
    for (int i = 0; i < 3; ++i)
        DBCountries[5 + i].color = savedColours[i];

    const std::string frame = GoldenBmp(picture, 3 * kSide, 2 * kSide);
    const std::string path =
        std::string(VT2_TEST_SOURCE_DIR) + "/golden/" + name + (GetParam() == RGB_555 ? "555.bmp" : "565.bmp");
    if (!CompareWithGolden(frame, path, 3 * kSide))
        GTEST_SKIP() << "golden remade: " << path;
}

// Over the Bering Strait, where the map wraps: Chukotka at the east edge,
// Alaska at the west; both shores and the strait discovered, Seward's cape
// selected, Chukotka's tip fogged.
TEST_P(MapGolden, SixViewsOfTheWorldOverTheWrapEqualTheGolden)
{
    const int alaska = ProvinceAt(65.3, -166.0), inland = ProvinceAt(65.0, -160.0);
    const int chukotka = ProvinceAt(66.0, -172.0), west = ProvinceAt(65.5, 178.0);
    std::vector<int> revealed = {alaska, inland, chukotka, west, ProvinceAt(65.8, -169.0), ProvinceAt(64.0, -171.0),
                                 ProvinceAt(67.5, -166.0)};
    for (int id : revealed)
        ASSERT_GT(id, 0);
    SixViewsEqualTheGolden(revealed, "map", {40, 500}, alaska, inland, chukotka, west);
}

// Three parts of the real world at zoom 0 in the political mode: every land
// province owned by one of three countries by its id, so that the provinces
// show, every province discovered.
struct Region {
    const char* name;
    double lat, lon;
};

class WorldGolden : public MapDraw, public ::testing::WithParamInterface<Region> {
protected:
    void TearDown() override
    {
        for (int id = 1; id < CGameMapProvince::kSaved; ++id)
            CProvince::GetProvince(id)->owner = nullptr;
        for (int id : {5, 6, 7}) {
            delete CGXCountry::_pCountry[id];
            CGXCountry::_pCountry[id] = nullptr;
        }
        map->GetIncognita().ShowAll();
        CGameMapBase::nZoomLevel = 0;
    }
};

TEST_P(WorldGolden, ThePoliticalMapAtZoomZeroEqualsTheGolden)
{
    const Region& r = GetParam();
    const int32_t savedColours[3] = {DBCountries[5].color, DBCountries[6].color, DBCountries[7].color};
    DBCountries[5].color = 3;
    DBCountries[6].color = 12;
    DBCountries[7].color = 19;
    for (int id : {5, 6, 7})
        CGXCountry::_pCountry[id] = new CGXCountry(id);
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        CProvince& p = *CProvince::GetProvince(id);
        p.SetViewable(true);
        p.knownToPlayer = 1;
        if (p.IsLand())
            p.owner = CGXCountry::_pCountry[5 + id % 3];
    }
    map->GetIncognita().ShowAll();
    constexpr int kW = 576, kH = 448;
    back->Fill16Bit(0);
    map->UseWindow(CRect(0, 0, kW, kH));
    CGameMapView::SetColorCoding(5, 0);
    CGameMapBase::nZoomLevel = 0;
    const double ppd = 18944 / 360.0;
    CGameMapBase::SetFocus(static_cast<int>(std::fmod((r.lon + 169.0) * ppd + 18944, 18944)),
                           static_cast<int>((75.0 - r.lat) * ppd));
    CGameMapBase::InvalidMap = 1;
    map->Draw(0);
    CImage* surface = CGameMapBase::MapSurface;
    surface->BlitScroll(0, 0, surface->scrollX, surface->scrollY, back);
    map->Draw(3);
    for (int i = 0; i < 3; ++i)
        DBCountries[5 + i].color = savedColours[i];
    const std::string frame = GoldenBmp(Window(), kW, kH);
    const std::string path = std::string(VT2_TEST_SOURCE_DIR) + "/golden/" + r.name + ".bmp";
    if (!CompareWithGolden(frame, path, kW))
        GTEST_SKIP() << "golden remade: " << path;
}

INSTANTIATE_TEST_SUITE_P(ThreeParts, WorldGolden,
                         ::testing::Values(Region{"iberia", 40.0, -4.0}, Region{"caribbean", 19.5, -75.5},
                                           Region{"east_indies", -4.5, 111.0}),
                         [](const ::testing::TestParamInfo<Region>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(BothFormats, MapGolden, ::testing::Values(RGB_555, RGB_565),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == RGB_555 ? "RGB555" : "RGB565"; });

// The same over the fixture world (FixtureWorld.h).
class FixtureGolden : public MapGolden {
protected:
    static void SetUpTestSuite()
    {
        built = MakeFixtureWorld("map_fixture_world", folder);
        if (built)
            Open(folder.c_str());
    }
    static void TearDownTestSuite()
    {
        if (built)
            MapDraw::TearDownTestSuite();
        std::filesystem::remove_all(folder);
    }
    static inline std::string folder;
    static inline bool built = false;
};

TEST_P(FixtureGolden, SixViewsOfTheFixtureWorldEqualTheGolden)
{
    ASSERT_TRUE(built);
    // Columns 39 to 2 of rows 21 to 25 (the river strip 922 and the lake
    // 1002 among them) are discovered; column 3 is not.
    std::vector<int> revealed;
    for (int row = 21; row <= 25; ++row)
        for (int col : {39, 0, 1, 2})
            revealed.push_back(row * 40 + col + 1);
    SixViewsEqualTheGolden(revealed, "fixture");
}

INSTANTIATE_TEST_SUITE_P(BothFormats, FixtureGolden, ::testing::Values(RGB_555, RGB_565),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == RGB_555 ? "RGB555" : "RGB565"; });

}  // namespace
