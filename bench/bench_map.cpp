// The world map on the sample world: picking a province under a point at
// each zoom level (a new block each time, and again within the same block),
// decoding every block of a 1280 x 1024 window, and recomputing the fade of
// every province as a game start does, and composing and drawing the
// minimap. Reports only.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/ImageBase.h"
#include "map/GameMapBase.h"
#include "map/Incognita.h"
#include "map/MapCodec.h"
#include "map/MiniMap.h"
#include "session/PlayerStandIns.h"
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
