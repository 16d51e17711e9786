// The interface: 20 overlapping 320 x 400 windows composited front to back
// through the span buffer at 1280 x 1024, plus 10,000 window hit tests,
// beside a plain copy of the back buffer; and 10^6 input events through a
// game's full routing (every stage offered the event, none taking it).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Elements/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/NewText.h"
#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "interface/Window.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace {

// The process-wide state one benchmark needs, built by the constructor and undone by the
// destructor. It fills globals such as the back buffer and the settings, so two instances must not
// be alive together.
struct Ui {
    explicit Ui(int w, int h)
    {
        user = std::filesystem::temp_directory_path() / "vt2_bench_interface";
        std::filesystem::create_directories(user);
        std::string data = GetDataFolder();
        SetGameFoldersForTest(data.c_str(), user.string().c_str());
        CLexer::InitTokens();
        TextStrings.Init(GXLANGUAGE_0);
        CVideo::_RGBFormat = RGB_565;
        // The transparent colour has to suit the pixel format: full green in 5-6-5 is 63 << 5 =
        // 0x07E0.
        CImageBase::Transparent16Bit = 0x07E0;
        CPalette::RecalcPalettes();
        CVideo::pBackBuffer = new CImage(w, h, 16, IMAGE_SYSTEM);
        LoadGameFonts();
        CWindow::InitClass();
        gpWindowsTiles16 = new CWindowsTiles(16);
        gpWindowsTiles8 = new CWindowsTiles(8);
        CGXGenericButton::InitSprites();
        gpSettings = new CSettings;
        gpSettings->InitSettings();
        root = new CInterface;
    }
    ~Ui()
    {
        // The player exists only in the routing benchmark; otherwise this deletes null, which does
        // nothing. The root then goes before the sprites, tiles and window class that were set up
        // ahead of it.
        delete gpPlayer;
        gpPlayer = nullptr;
        delete root;
        CGXGenericButton::DeInitSprites();
        delete gpWindowsTiles16;
        delete gpWindowsTiles8;
        CWindow::ShutdownClass();
        delete gpSettings;
        gpSettings = nullptr;
        CSprite::FreeImageDB();
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
    }
    std::filesystem::path user;
    CInterface* root;
};

void BM_CompositeWindows(benchmark::State& state)
{
    Ui ui(1280, 1024);
    for (int i = 0; i < 20; ++i) {
        // Each window overlaps the one before by 283 x 373 pixels. The last, i = 19, starts at
        // (933, 553) and ends at (1253, 953), still inside the screen.
        CPoint at(230 + 37 * i, 40 + 27 * i);
        ui.root->AddWindow(new CWindow(&at, CPoint(320, 400), 16));
    }
    uint32_t seed = 1;
    std::vector<CPoint> probes;
    for (int i = 0; i < 10000; ++i) {
        // The fixed seed gives the same probes in every run. The product wraps modulo 2^32, and
        // the shifts below drop the lowest bits, which repeat soonest.
        seed = seed * 1103515245u + 12345u;
        probes.emplace_back(static_cast<int>((seed >> 8) % 1280), static_cast<int>((seed >> 4) % 1024));
    }
    int covered = 0;
    for (auto _ : state) {
        CWindow::ClearSBuffer();
        ui.root->windows.DrawFrontToBack(2);
        for (const CPoint& p : probes)
            covered += ui.root->IsWindowAt(p.x, p.y) ? 1 : 0;
    }
    // Using the sum keeps the compiler from dropping the hit tests.
    benchmark::DoNotOptimize(covered);
}
BENCHMARK(BM_CompositeWindows)->Unit(benchmark::kMicrosecond);

void BM_CopyBackBuffer(benchmark::State& state)
{
    // Two bytes a pixel make 2,621,440 bytes a copy, the size of a 16-bit picture of 1280 x 1024
    // without padding.
    std::vector<uint16_t> from(1280 * 1024, 1), to(1280 * 1024);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 2);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyBackBuffer)->Unit(benchmark::kMicrosecond);

// Zero means the event was not taken, so the routing goes on to the next stage.
int Pass(CGXEvent*) { return 0; }
int PassInput(CGXInputEvent*) { return 0; }

// One iteration routes a million events, so a reported 50 ms means 50 ns an event.
void BM_GameRouting(benchmark::State& state)
{
    Ui ui(800, 600);
    InitTimer(15);
    CGXGame::_inGame = 1;
    InstallPlayerHooks();
    gpPlayer = new CGXPlayer(1);
    for (int i = 0; i < 3; ++i) {
        // The three windows end at x = 404 and y = 264 at the furthest, well clear of the event's
        // point.
        CPoint at(300 + 20 * i, 200);
        ui.root->AddWindow(new CWindow(&at, CPoint(64, 64), 16));
    }
    InterfaceHooks::SetConsole(Pass);
    InterfaceHooks::SetMiniMap(Pass);
    InterfaceHooks::SetMapInput(PassInput);
    // A move far from every window and button: every stage sees it.
    CGXInputEvent* move = CInput::MakeEvent(_CGXEVT_MOUSEMOVE_, 0, 0, 700, 500);
    CInput::_ClippedPos = CPoint(700, 500);
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i)
            benchmark::DoNotOptimize(ui.root->HandleInput(move));
    }
    delete move;
    // The hooks and the flag are global and would outlive this benchmark. They are reset before ui
    // is destroyed on return.
    CGXGame::_inGame = 0;
    InterfaceHooks::ResetAll();
    KillTimer();
}
BENCHMARK(BM_GameRouting)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
