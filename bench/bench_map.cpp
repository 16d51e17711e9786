// The world map on the sample world: picking a province under a point at
// each zoom level (a new block each time, and again within the same block),
// decoding every block of a 1280 x 1024 window, and recomputing the fade of
// every province as a game start does.
//
// Drawing a 1280 x 1024 window at each zoom level: a full repaint (goal: one
// 15 ms tick), a one-block scroll each way with the copy to the back buffer
// (goal: within 4x a plain memcpy of the back buffer, BM_CopyBackBuffer), a
// colour mode with the colour table for every mode (goal: 0.5 ms), and the
// total map refresh of a game start. Composing and drawing the minimap:
// reports only.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/ImageBase.h"
#include "map/GameMap.h"
#include "sprites/GameMapBase.h"
#include "map/Incognita.h"
#include "map/MapCodec.h"
#include "map/MiniMap.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

struct Map {
    Map()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_map";
        std::filesystem::create_directories(user);
        const std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        codec.LoadIdGrid();
        codec.InitDecode();
        incognita.SetCodec(&codec);
        incognita.Load();
        CGameMapBase::MapMode = MapModeWords{};
    }
    ~Map()
    {
        codec.ShutDownDecode();
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        std::filesystem::remove_all(user);
    }
    std::filesystem::path user;
    CGameMapCodec codec;
    CIncognita incognita;
};

Map& TheMap()
{
    static Map map;
    return map;
}

// A new block every time: points scattered by a fixed LCG.
void BM_GetIdNewBlock(benchmark::State& state)
{
    Map& map = TheMap();
    const int zoom = static_cast<int>(state.range(0));
    uint32_t seed = 12345;
    for (auto _ : state) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % 18944);
        const int y = 1 + static_cast<int>((seed >> 3) % 7294);
        map.codec.decodeStale = 1;
        benchmark::DoNotOptimize(map.codec.GetId(CPoint(x, y), zoom));
    }
}
BENCHMARK(BM_GetIdNewBlock)->Arg(0)->Arg(1)->Arg(2);

void BM_GetIdSameBlock(benchmark::State& state)
{
    Map& map = TheMap();
    const int zoom = static_cast<int>(state.range(0));
    int k = 0;
    for (auto _ : state) {
        k = (k + 7) & 31;
        benchmark::DoNotOptimize(map.codec.GetId(CPoint(4000 + k, 3000 + k), zoom));
    }
}
BENCHMARK(BM_GetIdSameBlock)->Arg(0)->Arg(1)->Arg(2);

// The decoding share of a full repaint: every block of a 1280 x 1024 window.
void BM_DecodeWindow(benchmark::State& state)
{
    Map& map = TheMap();
    const int zoom = static_cast<int>(state.range(0));
    const int step = 32 << zoom;
    for (auto _ : state) {
        for (int by = 0; by < 1024 / 32; ++by)
            for (int bx = 0; bx < 1280 / 32; ++bx) {
                CGameMapCodec::DecompressBlock(8000 + bx * step, 1000 + by * step, zoom);
                CGameMapCodec::BlockId(0, 0, 5);
            }
        benchmark::DoNotOptimize(CGameMapCodec::IdCount());
    }
    map.codec.decodeStale = 1;
}
BENCHMARK(BM_DecodeWindow)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The fade share of a total map refresh: every province revealed in turn.
void BM_UpdateIncognitaAll(benchmark::State& state)
{
    Map& map = TheMap();
    for (int id = 1; id <= 2019; ++id)
        CProvince::GetProvince(id)->knownToPlayer = 1;
    for (auto _ : state) {
        map.incognita.Reset();
        for (int id = 1; id <= 2019; ++id)
            map.incognita.UpdateIncognita(id);
        benchmark::DoNotOptimize(map.incognita.Fade(0, 0));
    }
}
BENCHMARK(BM_UpdateIncognitaAll)->Unit(benchmark::kMillisecond);

// The map object drawing into a 1280 x 1024 back buffer.
CGameMapView& TheView()
{
    static CGameMapView* view = [] {
        TheMap();
        CVideo::pBackBuffer = new CImage(1280, 1024, 16, IMAGE_SYSTEM);
        auto* v = new CGameMapView;
        v->Init();
        for (int id = 1; id <= 2019; ++id) {
            CProvince::GetProvince(id)->SetViewable(true);
            CProvince::GetProvince(id)->knownToPlayer = 1;
        }
        v->GetIncognita().ShowAll();
        CGameMapView::SetColorCoding(0, 1);
        return v;
    }();
    return *view;
}

void Copy(CGameMapView& view)
{
    CImage* s = CGameMapBase::MapSurface;
    s->BlitScroll(0, 0, s->scrollX, s->scrollY, CVideo::pBackBuffer);
    view.Draw(3);
}

void BM_FullRepaint(benchmark::State& state)
{
    CGameMapView& view = TheView();
    CGameMapBase::nZoomLevel = static_cast<int>(state.range(0));
    CGameMapBase::SetFocus(9000, 3000);
    for (auto _ : state) {
        CGameMapBase::InvalidMap = 1;
        view.Draw(0);
        Copy(view);
    }
    CGameMapBase::nZoomLevel = 0;
}
BENCHMARK(BM_FullRepaint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One block each way in turn: east, south, west, north.
void BM_ScrollOneBlock(benchmark::State& state)
{
    CGameMapView& view = TheView();
    const int z = static_cast<int>(state.range(0));
    CGameMapBase::nZoomLevel = z;
    CGameMapBase::SetFocus(9000, 3000);
    CGameMapBase::InvalidMap = 1;
    view.Draw(0);
    Copy(view);
    const int moves[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int k = 0;
    for (auto _ : state) {
        CGameMapBase::SetFocusRelative(moves[k][0] * (32 << z), moves[k][1] * (32 << z));
        k = (k + 1) & 3;
        view.Draw(0);
        Copy(view);
    }
    CGameMapBase::nZoomLevel = 0;
}
BENCHMARK(BM_ScrollOneBlock)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The yardstick of the scroll: a plain memcpy of the back buffer.
void BM_CopyBackBuffer(benchmark::State& state)
{
    std::vector<unsigned char> from(1280 * 1024 * 2, 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBackBuffer)->Unit(benchmark::kMicrosecond);

void BM_SetColorCoding(benchmark::State& state)
{
    TheView();
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CGameMapView::SetColorCoding(0, mode);
        CGameMapView::RecalcColors();
    }
    CGameMapView::SetColorCoding(0, 1);
}
BENCHMARK(BM_SetColorCoding)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

void BM_TotalMapRefresh(benchmark::State& state)
{
    CGameMapView& view = TheView();
    for (int id = 1; id <= 2019; ++id)
        CProvince::GetProvince(id)->discoveredBy[0] = 1;
    for (auto _ : state)
        view.TotalMapRefresh(0);
    view.GetIncognita().ShowAll();
}
BENCHMARK(BM_TotalMapRefresh)->Unit(benchmark::kMillisecond);
// Minimap: composing the picture from the unexplored grid, and a frame's
// blit of it with the locator taken away and drawn again (1280 x 1024).
void BM_BltMiniMap(benchmark::State& state)
{
    Map& map = TheMap();
    CImage back(1280, 1024, 16, IMAGE_SYSTEM);
    CImage* saved = CVideo::pBackBuffer;
    CVideo::pBackBuffer = &back;
    CMiniMap mini(map.incognita.Grid());
    CRect window(0, 0, 1280, 1024);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            mini.BltMiniMap();
        } else {
            mini.Draw(kDrawPassMap);
            mini.DrawLocator(9000, 3000, 1, &window);
        }
        benchmark::DoNotOptimize(back.pixels);
    }
    CVideo::pBackBuffer = saved;
}
BENCHMARK(BM_BltMiniMap)->Arg(0)->Arg(1);

}  // namespace
