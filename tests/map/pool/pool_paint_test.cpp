// The map's uncovered blocks painted on the row-band pool's threads give the
// surface, byte for byte, that one thread painting them in turn gives: every
// zoom, the terrain's symbols and snow, the fade of unexplored land, a whole
// repaint and the edges of a scroll, with the surface's scroll across its
// wrap and the world's, rows off the map, and whole scrolled frames. Each surface is also the one
// the painter has always given (a hash of it), so that a faster painter
// cannot change a pixel of these places unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "../MapViewFixture.h"
#include "WindowsCompat/RowBands.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "map/GameMap.h"
#include "world/Province.h"

namespace {

class PoolPaint : public MapViewFixture {
protected:
    static void SetUpTestSuite() { OpenMap(".", 800, 600); }
    static void TearDownTestSuite() { CloseMap(); }
    void SetUp() override
    {
        CGameMapBase::nZoomLevel = 0;
        map->UseWindow(CRect(224, 0, 800, 608));
        map->GetIncognita().ShowAll();
        CGameMapView::SetColorCoding(0, 1);
    }
    void TearDown() override
    {
        Hollin::SetRowBandWorkers(-1);
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince::GetProvince(id)->winter = 0;
            CProvince::GetProvince(id)->knownToPlayer = 0;
        }
        map->GetIncognita().ShowAll();
        CGameMapView::SetColorCoding(0, 1);
        CGameMapBase::nZoomLevel = 0;
    }

    // The surface after painting the blocks `marked` picks, at world `at`
    // with the surface scrolled to `scroll`, over a surface filled with
    // `under`, by `workers` workers beside this thread.
    template <typename Marked>
    static std::vector<uint16_t> Paint(int workers, CPoint at, CPoint scroll, uint16_t under, Marked marked)
    {
        Hollin::SetRowBandWorkers(workers);
        CImage* s = CGameMapBase::MapSurface;
        s->Fill16Bit(under);
        s->SetScrollOffset(scroll.x, scroll.y);
        const int w = CGameMapView::InvalidBlockWidth, h = CGameMapView::InvalidBlockHeight;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                CGameMapView::InvalidBlock[static_cast<size_t>(r * w + c)] = marked(c, r, w, h) ? 1 : 0;
        map->DrawMap(at, CGameMapBase::MapWindow);
        return Surface();
    }

    // The back buffer's pixels inside the map window, row after row.
    static std::vector<uint16_t> Window()
    {
        const CRect w = CGameMapBase::MapWindow;
        std::vector<uint16_t> out;
        const unsigned char* p = back->LockToRead();
        for (int y = w.top; y < std::min(w.bottom, back->height); ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(p + y * back->pitch);
            out.insert(out.end(), row + w.left, row + w.right);
        }
        back->Unlock();
        return out;
    }
};

bool Every(int, int, int, int) { return true; }
// Part of the blocks, as a scroll leaves them to paint (a few columns and
// rows at the edges: enough of them for the pool): the right and the bottom.
bool Edges(int c, int r, int w, int h) { return c >= w - 3 || r >= h - 3; }
// The left columns and the top rows.
bool LeadingEdges(int c, int r, int, int) { return c < 3 || r < 3; }

TEST_F(PoolPaint, BlocksPaintedOnThePoolAreTheBlocksPaintedInTurn)
{
    using MarkFn = bool (*)(int, int, int, int);
    const int worldWidth = CGameMapBase::kWorldWidth, worldHeight = CGameMapBase::kWorldHeight;
    struct Case {
        const char* why;
        int zoom;
        CPoint at;      // the world's point at the window's top left
        CPoint scroll;  // the surface's scroll
        bool winter, unexplored, symbols;
        MarkFn marked;
        uint64_t painted;  // FNV-1a of the surface painted
    } cases[] = {
        {"a whole repaint at full size with symbols", 0, {9000, 3000}, {0, 0}, false, false, true, Every,
            0xcaf6f432129cb101ull},
        {"the surface scrolled across its wrap both ways", 0, {9000, 3000}, {288, 320}, false, false, true, Every,
            0x39b52e1c7dcba515ull},
        {"the scroll's edges over the surface's wrap", 0, {9000, 3000}, {544, 576}, false, false, true, Edges,
            0x52a530b29ef492bbull},
        {"the leading edges over the surface's wrap", 0, {9000, 3000}, {32, 32}, false, false, true, LeadingEdges,
            0xc879bd199c91a419ull},
        {"the world's east-west wrap over the strait between its shores", 0, {worldWidth - 320, 500}, {96, 64}, false, false, true, Every,
            0xa13c4a5ed236788eull},
        {"rows below the map", 0, {4000, worldHeight - 300}, {64, 96}, false, false, true, Every,
            0x6ffa881b6cb0edd3ull},
        {"rows above the map", 0, {4000, -200}, {0, 160}, false, false, false, Every,
            0xc8c39f4558899629ull},
        {"snow in winter", 0, {8560, 1260}, {160, 32}, true, false, true, Every,
            0x7542630e9adb7328ull},
        {"snow over unexplored land", 0, {8560, 1260}, {0, 0}, true, true, true, Every,
            0x2521209d610c2fdcull},
        {"the fade of unexplored land", 0, {9000, 3000}, {224, 480}, false, true, true, Every,
            0x2b5b60b9b5da4417ull},
        {"half size, snow and fade", 1, {8000, 1000}, {320, 128}, true, true, true, Every,
            0xa2fdf0e63cda93daull},
        {"quarter size across the world's wrap", 2, {worldWidth - 1200, 1500}, {32, 544}, true, true, true, Every,
            0x719f4f7ec9ae0107ull},
        {"quarter size, the scroll's edges", 2, {2000, 3000}, {512, 32}, false, true, true, Edges,
            0x515b5e3f840c6b0aull},
        {"without symbols", 0, {9000, 3000}, {96, 96}, false, false, false, Every,
            0x6b23b5a15a548881ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CGameMapBase::nZoomLevel = c.zoom;
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            p.winter = c.winter && p.IsLand() ? 1 : 0;
            // A third of the provinces known to the player: the rest faded.
            p.knownToPlayer = c.unexplored && id % 3 == 1 ? 1 : 0;
        }
        CGameMapView::SetColorCoding(0, c.symbols ? 1 : 0);
        if (c.unexplored) {
            // Some land known, the rest faded: blocks under both and between.
            CIncognita& incognita = map->GetIncognita();
            incognita.Reset();
            for (int id = 1; id < CGameMapProvince::kSaved; id += 3)
                incognita.UpdateIncognita(id);
        } else {
            map->GetIncognita().ShowAll();
        }
        const std::vector<uint16_t> inTurn = Paint(0, c.at, c.scroll, 0x1234, c.marked);
        const std::vector<uint16_t> onPool = Paint(3, c.at, c.scroll, 0x1234, c.marked);
        EXPECT_GT(Hollin::RowBandWorkersRunning(), 0);
        // What the blocks cover, painted both ways.
        const auto painted = static_cast<size_t>(
            std::count_if(inTurn.begin(), inTurn.end(), [](uint16_t p) { return p != 0x1234; }));
        EXPECT_GT(painted, inTurn.size() / 20);
        // A picture of few colours (everything faded alike) would show little.
        std::vector<uint16_t> colours = inTurn;
        std::sort(colours.begin(), colours.end());
        EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 16);
        ASSERT_EQ(inTurn.size(), onPool.size());
        size_t differ = 0, first = inTurn.size();
        for (size_t i = 0; i < inTurn.size(); ++i)
            if (inTurn[i] != onPool[i]) {
                first = std::min(first, i);
                ++differ;
            }
        EXPECT_EQ(differ, 0u) << "first at surface pixel " << first;
        uint64_t hash = 0xcbf29ce484222325ull;
        for (const uint16_t p : inTurn)
            for (const unsigned byte : {p & 255u, static_cast<unsigned>(p) >> 8u})
                hash = (hash ^ byte) * 0x100000001b3ull;
        EXPECT_EQ(hash, c.painted) << std::hex << std::showbase << hash;
    }
}

// A scrolled frame's one row and one column of new blocks go to the pool
// too: through the map's passes (the scroll, the paint, the whole copy into
// the back buffer), every frame shows with any number of workers what it
// shows with the blocks painted in turn, over a surface whose scroll wraps
// both ways and with new blocks at both edges of each axis.
TEST_F(PoolPaint, ScrolledFramesOnAnyNumberOfWorkersShowWhatFramesPaintedInTurnShow)
{
    // Down and to the right, then back up and to the left past the start:
    // 36 new blocks a frame (the window is 18 x 19 blocks), and the
    // surface's scroll wraps each way.
    std::vector<std::pair<int, int>> moves(24, {1, 1});
    moves.insert(moves.end(), 48, {-1, -1});
    auto frame = [] {
        for (CGXDrawType pass : {0, 2, 4, 3})
            map->Draw(pass);
    };
    auto frames = [&](int workers) {
        Hollin::SetRowBandWorkers(workers);
        CGameMapBase::SetFocus(9000, 3000);
        CGameMapBase::InvalidMap = 1;
        frame();
        std::vector<std::vector<uint16_t>> shown;
        int wraps = 0;
        for (const auto& [dx, dy] : moves) {
            const int scroll = CGameMapBase::MapSurface->scrollX;
            CGameMapBase::SetFocusRelative(dx * 32, dy * 32);
            frame();
            wraps += (dx > 0) == (CGameMapBase::MapSurface->scrollX < scroll);
            shown.push_back(Window());
        }
        EXPECT_GE(wraps, 2) << "the moves no longer wrap the surface's scroll both ways";
        return shown;
    };
    const std::vector<std::vector<uint16_t>> inTurn = frames(0);
    for (const int workers : {1, 2, Hollin::kMaxRowBandWorkers}) {
        const std::vector<std::vector<uint16_t>> onPool = frames(workers);
        EXPECT_EQ(Hollin::RowBandWorkersRunning(), workers);
        ASSERT_EQ(onPool.size(), inTurn.size());
        for (size_t f = 0; f < onPool.size(); ++f)
            ASSERT_EQ(onPool[f], inTurn[f]) << workers << " workers, frame " << f;
    }
}

// A scroll's new blocks are painted in the same pool job as the map's copy
// into the back buffer, which makes the parts of the copy that read no new
// block beside the paint: in each direction, across the surface's wrap, with
// back buffer cells waiting under a picture drawn opaque over the map every
// frame (and left to wait every third frame, until the frame is read), and
// with a picture drawn over the map between the surface pass and the copy
// pass, every frame shows with any number of workers what it shows with the
// blocks painted in turn and then copied.
TEST_F(PoolPaint, ScrollsPaintedBesideTheCopyShowWhatThePaintThenTheCopyShow)
{
    struct Case {
        const char* why;
        int dx, dy;
        bool keep, between;
    } cases[] = {
        {"to the right", 1, 0, false, false},
        {"to the left", -1, 0, false, false},
        {"down", 0, 1, false, false},
        {"up", 0, -1, false, false},
        {"down and to the left", -1, 1, false, false},
        {"up and to the right, under a kept picture", 1, -1, true, false},
        {"down and to the right, a picture drawn between the passes", 1, 1, false, true},
        {"up and to the left, both", -1, -1, true, true},
    };
    // More frames than the window has blocks across or down: the surface's
    // scroll wraps on each axis that moves.
    constexpr int kFrames = 20;
    // Whole cells of the back buffer inside the map window, and a picture
    // across cells' edges.
    const CRect kept(288, 64, 416, 128);
    const CRect between(300, 200, 341, 233);
    auto fill = [](const CRect& r, uint16_t colour, bool overwrite) {
        unsigned char* p = overwrite ? back->LockToOverwrite(r) : back->Lock(r);
        for (int y = r.top; y < r.bottom; ++y)
            std::fill_n(reinterpret_cast<uint16_t*>(p + y * back->pitch) + r.left, r.Width(), colour);
        back->Unlock();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto frames = [&](int workers) {
            Hollin::SetRowBandWorkers(workers);
            CGameMapBase::SetFocus(9000, 3000);
            CGameMapBase::InvalidMap = 1;
            for (CGXDrawType pass : {0, 2, 4, 3})
                map->Draw(pass);
            std::vector<std::vector<uint16_t>> shown;
            const int besideBefore = map->CopiesBesidePaint();
            for (int f = 0; f < kFrames; ++f) {
                CGameMapBase::SetFocusRelative(c.dx * 32, c.dy * 32);
                map->Draw(0);
                if (c.between)
                    fill(between, static_cast<uint16_t>(0x0841 * f), false);
                map->Draw(2);
                if (c.keep && f % 3 != 2)
                    fill(kept, static_cast<uint16_t>(0xF800 + f), true);
                map->Draw(4);
                map->Draw(3);
                shown.push_back(Window());
            }
            // The new schedule ran wherever a worker was at hand.
            EXPECT_EQ(map->CopiesBesidePaint() - besideBefore, workers > 0 ? kFrames : 0) << workers << " workers";
            return shown;
        };
        const std::vector<std::vector<uint16_t>> inTurn = frames(0);
        for (const int workers : {1, 2, Hollin::kMaxRowBandWorkers}) {
            const std::vector<std::vector<uint16_t>> beside = frames(workers);
            ASSERT_EQ(beside.size(), inTurn.size());
            for (size_t f = 0; f < beside.size(); ++f)
                ASSERT_EQ(beside[f], inTurn[f]) << workers << " workers, frame " << f;
        }
    }
}

}  // namespace
