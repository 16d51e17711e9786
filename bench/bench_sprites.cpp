// Map sprites: a frame of 500 animated unit sprites with flags and bars,
// 200 stacks with their size labels and 20 arrows of 10 legs at
// 1280 x 1024 and each zoom (goal under 2 ms per frame); prototype lookups
// per second; LoadSprites over the sample folder (goal under 100 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "sprites/Arrow.h"
#include "sprites/StatusBar.h"
#include "sprites/UnitSprite.h"
#include "world/WorldStandIns.h"

namespace {

// Times sprite loading, prototype lookup and the drawing of a whole map frame. The three
// benchmarks call Setup first, whose static object points the game's folders at the sample data
// and a temporary user folder, then prepares tokens and palettes. The frame benchmark places its
// objects by the map window's zoom and focus, so these are set before any position is worked out.
// Building the scene stays outside the timed loop, which advances the animations and draws into a
// local image standing as the back buffer.
struct Folders {
    Folders()
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_sprites";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        CPalette::RecalcPalettes();
    }
    ~Folders() { std::filesystem::remove_all(user); }
    std::filesystem::path user;
};

Folders& Setup()
{
    // Built on the first call and shared by the later ones, so the benchmarks can run alone or in
    // any order. Its destructor removes the user folder when the program ends.
    static Folders folders;
    return folders;
}

void BM_LoadSprites(benchmark::State& state)
{
    Setup();
    for (auto _ : state) {
        // Released before loading, so a pass times a release and a full load together. The last
        // pass ends with Init, which leaves the prototypes in place for the count below.
        CUnitSprite::ShutDown();
        CUnitSprite::Init();
    }
    state.counters["scripts"] = CUnitSprite::GetPrototypeCount();
}
BENCHMARK(BM_LoadSprites)->Unit(benchmark::kMillisecond);

void BM_PrototypeLookup(benchmark::State& state)
{
    Setup();
    CUnitSprite::Init();
    int i = 0;
    for (auto _ : state) {
        // The fields repeat together after 24 steps, the least common multiple of 2, 3, 8 and 4,
        // so 24 different keys are looked up in turn. Step 13 gives {1, 12, 1, 5, 1}.
        UnitSpriteDescriptor key{i & 1, 12, i % 3, i % 8, i % 4};
        benchmark::DoNotOptimize(CUnitSprite::FindPrototype(key));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrototypeLookup);

void BM_SpriteFrame(benchmark::State& state)
{
    Setup();
    CImage back(1280, 1024, 16, IMAGE_SYSTEM);
    // The pointer refers to a local image, so it must be cleared before this function returns.
    CVideo::pBackBuffer = &back;
    CGameMapBase::SetMapWindow(CRect(0, 0, 1280, 1024));
    CGameMapBase::nZoomLevel = static_cast<int>(state.range(0));
    CGameMapBase::SetFocus(9000, 3600);
    CGXArrow2::Startup();
    CGXStatusBar::InitColors();
    // Read after the zoom and focus are set, since the places below are offsets from this corner.
    const int left = CGameMapBase::nWorldX, top = CGameMapBase::nWorldY;
    // The window's size in world units doubles with each zoom step: at zoom 2 it is 5120 by 4096.
    // Taking places modulo these keeps the units' offsets inside the window at the three zooms.
    const int span = 1280 << CGameMapBase::nZoomLevel, high = 1024 << CGameMapBase::nZoomLevel;
    std::vector<std::unique_ptr<CUnitSprite>> units;
    std::vector<std::unique_ptr<CGXStatusBar>> bars;
    std::vector<std::unique_ptr<CSpriteWorld>> flags;
    CPalette* flagPalette = CPalette::FindPalette("flag palette.bmp");
    CFont label;
    label.Init("GFX/fonts/arial10.bmp", 10);
    for (int i = 0; i < 500; ++i) {
        auto u = std::make_unique<CUnitSprite>();
        u->SetAll(i % 2 ? 12 : 335, i % 2, i % 3, i % 8, i % 4);
        // 200 stacks: sprites two and three share a place.
        const int stack = i % 200;
        // At zoom 0, stack 150 lands 14550 % 1280 = 470 right of the corner and 7950 % 1024 = 782
        // below it. With 500 units, stacks 0 to 99 hold three sprites and the others two.
        u->MoveTo(left + (stack * 97) % span, top + (stack * 53) % high);
        auto b = std::make_unique<CGXStatusBar>();
        b->ReDraw(i % 101, static_cast<StatusBarColor>(i % 5));
        b->MoveTo(u->GetPosition().x, u->GetPosition().y + 12);
        // Each unit's flag waves above its stack.
        auto f = std::make_unique<CSpriteWorld>();
        f->SetBitmap(CGXCountry::GetFlagName(i % 2 ? 12 : 335));
        f->SetTotalFrames(25);
        f->period = 10;
        f->SetLocalPalette(flagPalette);
        // The shift of 0, 6 or 12 keeps the flags of one stack from covering each other exactly.
        f->MoveTo(u->GetPosition().x + 6 * (i / 200), u->GetPosition().y - 53);
        units.push_back(std::move(u));
        bars.push_back(std::move(b));
        flags.push_back(std::move(f));
    }
    std::vector<std::unique_ptr<CGXArrow2>> arrows;
    for (int a = 0; a < 20; ++a) {
        auto arrow = std::make_unique<CGXArrow2>(nullptr);
        // Eleven points make the ten legs. The x offset wraps at the window's width: arrow 19 goes
        // from 1279 at point 3 to 1319 % 1280 = 39 at point 4, so that leg runs back across the
        // window.
        for (int p = 0; p <= 10; ++p)
            arrow->AddPoint(CPoint(left + ((a * 61 + p * 40) << CGameMapBase::nZoomLevel) % span,
                                   top + ((a * 47 + (p % 2) * 30) << CGameMapBase::nZoomLevel) % high),
                            true);
        arrow->Calc();
        // Taken after Calc, so that it uses the sample count of the finished path.
        arrow->drawn = arrow->sampleCount;
        arrows.push_back(std::move(arrow));
    }
    for (auto _ : state) {
        for (size_t i = 0; i < units.size(); ++i) {
            units[i]->GetMapSprite()->FastForward(1);
            units[i]->Draw(kDrawPassMap);
            bars[i]->Draw(kDrawPassMap);
            flags[i]->FastForward(1);
            flags[i]->Draw(kDrawPassMap);
        }
        // The size label of each stack, drawn at zoom 0 only.
        if (CGameMapBase::nZoomLevel == 0)
            for (size_t i = 0; i < 200; ++i) {
                // The first 200 units have stack numbers 0 to 199, so they give one label per
                // stack.
                CPoint p;
                CGameMapBase::WorldToScreen(units[i]->GetPosition(), p);
                // Two pixels wider than the text, which starts one pixel in, leaving a pixel free
                // at either side. The box is darkened before printing, or the label would be
                // dimmed too.
                CRect box(p.x + 6, p.y - 6, p.x + 6 + label.Length("12") + 2, p.y - 6 + label.GetCellHeight());
                back.HalfIntensity(&box);
                label.Print("12", p.x + 7, p.y - 5, &back, 0xFFFF);
            }
        for (auto& arrow : arrows)
            arrow->Draw(kDrawPassMap);
    }
    // The drawn objects go before the arrows' shared state is shut down and the back buffer is
    // cleared.
    arrows.clear();
    flags.clear();
    bars.clear();
    units.clear();
    CGXArrow2::Shutdown();
    CVideo::pBackBuffer = nullptr;
}
BENCHMARK(BM_SpriteFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
