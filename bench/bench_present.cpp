// Presenting a frame: lock the primary surface, write its 16-bit pixels,
// unlock and Flip, at 800 x 600 and 1280 x 1024 on the software OpenGL
// driver. Reported beside a plain copy of the same 16-bit buffer; the CPU
// side alone (pixel copy and the upload call, drawing excluded) is reported
// too. Also keyed 64 x 64 fast copies, the game's sprite path.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "DirectXCompat/dx7/IDirect3DDeviceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"
#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "RenderStuff/GLFunctions.h"

using namespace Windows;

namespace {

// Stays null until display() has created the object, and is kept for the rest of the program so
// that later benchmarks share it.
IDirectDraw7* gDD = nullptr;
// The size of the last mode that was set. It starts at 0 x 0, which no benchmark asks for, so the
// first call to display() sets a mode.
int gWidth = 0, gHeight = 0;

// One window and DirectDraw object for the whole program; a new size
// re-opens the display.
IDirectDraw7* display(int w, int h) {
  if (gDD == nullptr) {
    // Headless unless the caller chose a video driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    new Hollin::BasicHWNDImp(w, h, "bench");
    void* out = nullptr;
    if (DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr) != 0) return nullptr;
    gDD = static_cast<IDirectDraw7*>(out);
    gDD->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  }
  // Runs of the same size skip the mode change. The size is recorded only after SetDisplayMode
  // succeeds, so a failed change is tried again on the next call.
  if (w != gWidth || h != gHeight) {
    if (gDD->SetDisplayMode(w, h, 16, 0, 0) != 0) return nullptr;
    gWidth = w;
    gHeight = h;
  }
  return gDD;
}

// No width or height is given, because a primary surface takes its size from the display mode;
// display(w, h) must therefore run first. The caller releases the surface.
IDirectDrawSurface7* primary(IDirectDraw7* dd) {
  DDSURFACEDESC2 d{};
  // DirectDraw tells structure versions apart by dwSize, so it is set before each call that takes
  // the structure.
  d.dwSize = sizeof(d);
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface7* s = nullptr;
  dd->CreateSurface(&d, &s, nullptr);
  return s;
}

// A fixed picture whose values stay within 15 bits: pixel 8 gives 8 * 4099 = 32792, which masks to
// 24. The multiplier is odd, so no value comes back within 32768 pixels.
std::vector<uint16_t> pattern(int w, int h) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint16_t>((i * 4099) & 0x7FFF);
  return p;
}

// The source must hold at least w * h pixels. When the lock fails, the surface keeps its old
// picture and nothing is unlocked.
void writeFrame(IDirectDrawSurface7* s, const std::vector<uint16_t>& source, int w, int h) {
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != 0) return;
  const size_t row = static_cast<size_t>(w) * 2;
  // Copied row by row because the surface's pitch may be larger than the picture's row: at 800
  // pixels a row is 1600 bytes, but row y begins at y * lPitch.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(d.lpSurface) + static_cast<size_t>(y) * d.lPitch, &source[y * w], row);
  s->Unlock(nullptr);
}

// Seconds for one plain copy of a w x h 16-bit buffer.
double memcpySeconds(int w, int h) {
  std::vector<uint16_t> a = pattern(w, h), b(a.size());
  constexpr int kReps = 50;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kReps; ++i) {
    // A different pixel changes in each round, so no copy repeats the one before it. The index
    // runs up to 49, so the buffer needs at least 50 pixels.
    a[i] ^= 1;
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kReps;
}

void BM_Present(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  IDirectDraw7* dd = display(w, h);
  if (dd == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  IDirectDrawSurface7* s = primary(dd);
  std::vector<uint16_t> source = pattern(w, h);
  // One frame is written and flipped before the clock and the call counter are read, which keeps
  // the cost of first use out of the figures.
  writeFrame(s, source, w, h);
  s->Flip(nullptr, 0);
  const uint64_t callsBefore = Hollin::gGLCallCount;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Toggling one bit makes every frame differ from the last at almost no cost.
    source[0] ^= 1;
    writeFrame(s, source, w, h);
    s->Flip(nullptr, DDFLIP_WAIT);
  }
  // A clock of its own is used because the ratio below needs the seconds inside this function,
  // where the library's result is not yet at hand.
  const double perPresent =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  state.counters["gl_calls_per_present"] =
      static_cast<double>(Hollin::gGLCallCount - callsBefore) / static_cast<double>(state.iterations());
  state.counters["ms_per_present"] = perPresent * 1000.0;
  // The plain copy is timed here, after the loop has ended, so it adds nothing to the reported
  // time. A present of 2 ms beside a copy of 0.5 ms reports 4.
  state.counters["ratio_to_memcpy"] = perPresent / memcpySeconds(w, h);
  // Only the surface goes; the DirectDraw object remains for the next run.
  s->Release();
}
BENCHMARK(BM_Present)->Args({800, 600})->Args({1280, 1024})->Unit(benchmark::kMillisecond);

// The CPU side of a present: writing the pixels and the upload call.
void BM_PresentCpuSide(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  IDirectDraw7* dd = display(w, h);
  if (dd == nullptr) {
    state.SkipWithError("no display");
    return;
  }
  IDirectDrawSurface7* s = primary(dd);
  // EnsureInContext and PrepareForUse are called on the implementation class, hence the cast from
  // the interface.
  auto* surface = dynamic_cast<Hollin::IDirectDrawStandardSurfaceImp7*>(s);
  std::vector<uint16_t> source = pattern(w, h);
  writeFrame(s, source, w, h);
  // The stage context is made current and the surface placed in it before the loop, so that
  // PrepareForUse has a context to upload into and the setup is not timed.
  Hollin::UseStageContext();
  surface->EnsureInContext(Hollin::GetStageContext());
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    source[0] ^= 1;
    writeFrame(s, source, w, h);
    surface->PrepareForUse();
  }
  const double perFrame =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  state.counters["ratio_to_memcpy"] = perFrame / memcpySeconds(w, h);
  // Waits for GL work that is still queued, after the clock has been read, so that it neither
  // counts here nor runs into the next benchmark.
  Hollin::gGL.Finish();
  s->Release();
}
BENCHMARK(BM_PresentCpuSide)->Args({800, 600})->Args({1280, 1024})->Unit(benchmark::kMillisecond);

// The baseline as a benchmark of its own, with the same pattern and sizes as the presents.
void BM_Memcpy16(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::vector<uint16_t> a = pattern(w, h), b(a.size());
  for (auto _ : state) {
    a[0] ^= 1;
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
  }
}
BENCHMARK(BM_Memcpy16)->Args({800, 600})->Args({1280, 1024})->Unit(benchmark::kMillisecond);

// Keyed 64 x 64 sprites copied onto an 800 x 600 surface, one per iteration.
void BM_KeyedBltFast64(benchmark::State& state) {
  // A DirectDraw object of its own, apart from the shared one, since only offscreen surfaces are
  // needed; it is released at the end.
  void* out = nullptr;
  DirectDrawCreateEx(nullptr, &out, IID_IDirectDraw7, nullptr);
  auto* dd = static_cast<IDirectDraw7*>(out);
  auto plain = [dd](int w, int h) {
    DDSURFACEDESC2 d{};
    d.dwSize = sizeof(d);
    // The size fields count only when their flags are set, unlike for the primary surface, which
    // has no size of its own to give.
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    d.dwWidth = w;
    d.dwHeight = h;
    IDirectDrawSurface7* s = nullptr;
    dd->CreateSurface(&d, &s, nullptr);
    return s;
  };
  IDirectDrawSurface7* sprite = plain(64, 64);
  IDirectDrawSurface7* back = plain(800, 600);
  DDSURFACEDESC2 d{};
  d.dwSize = sizeof(d);
  sprite->Lock(nullptr, &d, 0, nullptr);
  // Every pixel whose x + y divides by 5 gets the key value 0, 819 of the 4096. The others lie
  // between 1 and 2016, so none of them turns transparent by accident.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch)[x] =
          ((x + y) % 5 == 0) ? 0 : static_cast<uint16_t>(x * 31 + y);
  sprite->Unlock(nullptr);
  // Low and high ends are equal, so exactly one value, 0, is left out of the copy.
  DDCOLORKEY key{0, 0};
  sprite->SetColorKey(DDCKEY_SRCBLT, &key);
  RECT from{0, 0, 64, 64};
  int i = 0;
  for (auto _ : state) {
    // BltFast does not clip, so the corner stays below 800 - 64 = 736 and 600 - 64 = 536. Copy 20
    // lands at 740 % 736 = 4 and 1060 % 536 = 524.
    back->BltFast(static_cast<DWORD>((i * 37) % 736), static_cast<DWORD>((i * 53) % 536), sprite, &from,
                  DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    ++i;
  }
  state.counters["blits_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
  sprite->Release();
  back->Release();
  dd->Release();
}
BENCHMARK(BM_KeyedBltFast64);

}  // namespace
