// Software drawing speeds: encoded sprites into the back buffer (goal: 500
// sprites of 64 x 64 under 2 ms), text (100 lines under 1 ms), presenting the
// back buffer with the cursor at 1280 x 1024 (goal: within 2x a plain memcpy
// of the back buffer), and loading a 1280 x 1024 24-bit picture (reported).
// Reports only; asserts nothing.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "GameWrapper/GameWindowWrapper.h"
#include "graphics/DirectDraw.h"

#include "graphics/Font.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"

namespace {

void SetUpDisplay(int w, int h)
{
    CVideo::_RGBFormat = RGB_555;
    CImageBase::Transparent16Bit = 0x03E0;
    if (!CVideo::pPalette)
        CVideo::pPalette = CPalette::FindPalette("palette.act");
    CPalette::RecalcPalettes();
    if (!CVideo::pBackBuffer || CVideo::pBackBuffer->width != w) {
        delete CVideo::pBackBuffer;
        CVideo::pBackBuffer = new CImage(w, h, 16, IMAGE_SYSTEM);
    }
}

// A 64 x 64 sprite: a disc of colours with a shadow ring, transparent outside.
CImage* MakeSprite()
{
    auto* img = new CImage(64, 64, 8, IMAGE_SYSTEM);
    unsigned char* p = img->Lock();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
            p[y * img->pitch + x] = d2 < 26 * 26 ? static_cast<unsigned char>(2 + (x / 3 + y / 5) % 200)
                                                 : (d2 < 30 * 30 ? 1 : 0);
        }
    img->Unlock();
    img->Encode(1);
    return img;
}

void DrawSprites(benchmark::State& state, ImageType type)
{
    SetUpDisplay(800, 600);
    CImage* sprite = MakeSprite();
    sprite->type = type;
    sprite->opacity = 20;
    CRect src(0, 0, 64, 64);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i)
            sprite->Draw((i * 37) % 760 - 10, (i * 53) % 560 - 10, src, nullptr, CVideo::pBackBuffer, nullptr);
        benchmark::ClobberMemory();
    }
    delete sprite;
}

void BM_500EncodedSpritesNormal(benchmark::State& state) { DrawSprites(state, IMAGE_SYSTEM); }
void BM_500EncodedSpritesOpacity(benchmark::State& state) { DrawSprites(state, IMAGE_OPACITY); }

void BM_100LinesOfText(benchmark::State& state)
{
    SetUpDisplay(800, 600);
    static CFont font;
    if (!font.GetFileName())
        font.Init("GFX/fonts/garamond14.bmp", 14);
    unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            font.Print("The %070treasury%777 holds 1200 ducats; stability +2, prestige 35", 4, (i * 6) % 580,
                       CVideo::pBackBuffer, white);
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyOfTheBackBuffer1280(benchmark::State& state)
{
    SetUpDisplay(1280, 1024);
    std::vector<unsigned char> front(static_cast<size_t>(CVideo::GetBackBufferMemSize()));
    for (auto _ : state) {
        std::memcpy(front.data(), CVideo::pBackBuffer->Lock(), front.size());
        CVideo::pBackBuffer->Unlock();
        benchmark::ClobberMemory();
    }
}

Windows::BOOL EdgeMouse(Windows::POINT* p)
{
    *p = {1270, 1014};
    return 1;
}

// The display's presentation without the flip: the back buffer copied to the
// front surface and the cursor drawn over it (a window on SDL's offscreen
// driver stands for the screen).
void BM_BackBufferToFrontWithCursor1280(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static bool opened = [] {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        new Hollin::BasicHWNDImp(1280, 1024, "bench");
        gpVideo = new CVideo(VIDEO_DIRECTDRAW);
        return CVideo::Initialized && gpVideo->SetMode(1280, 1024, 16, VIDEO_FULLSCREEN) &&
               gpVideo->RegisterCursor("GFX/Interface/cursor_select.bmp") == 1;
    }();
    if (!opened) {
        state.SkipWithError("no display");
        return;
    }
    gpVideo->SetCursor(1);
    CDirectDraw::CursorPosSource = EdgeMouse;
    for (auto _ : state) {
        CVideo::FrontClipper = CRect(0, 0, 1280, 1024);
        CVideo::pBackBuffer->Draw(0, 0, &CVideo::FrontClipper, CVideo::pFrontBuffer, nullptr);
        CVideo::pDD->cursorDrawn = 0;
        gpVideo->DrawCursor(0, 0, true);
        benchmark::ClobberMemory();
    }
}

void BM_Load1280x1024Picture(benchmark::State& state)
{
    SetUpDisplay(800, 600);
    for (auto _ : state) {
        CImage picture("GFX/load_1280.bmp", IMAGE_SYSTEM, false);
        benchmark::DoNotOptimize(picture.width);
    }
}

}  // namespace

BENCHMARK(BM_500EncodedSpritesNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_500EncodedSpritesOpacity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_100LinesOfText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyOfTheBackBuffer1280)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackBufferToFrontWithCursor1280)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load1280x1024Picture)->Unit(benchmark::kMillisecond);
