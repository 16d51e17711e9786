// An intro movie's frame work: decode, convert to RGBA and present a
// 640 x 480 MPEG-4 frame on the software OpenGL driver. Goal: each frame's
// work under a third of its 66.7 ms period at 15 frames a second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Elements/GamePaths.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "GameWrapper/MovieDecoder.h"
#include "GameWrapper/MoviePlayer.h"

namespace {

Hollin::RealMoviePlayer* player() {
  static Hollin::RealMoviePlayer* p = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_Init(SDL_INIT_VIDEO);
    auto* window = new Hollin::BasicHWNDImp(800, 600, "bench");
    window->openOnAdapter(0, 800, 600, 16, false);
    auto* movie = static_cast<Hollin::RealMoviePlayer*>(Hollin::MoviePlayer::CreateMoviePlayer());
    if (movie->openFile("avi/logo1.avi") != 1) return static_cast<Hollin::RealMoviePlayer*>(nullptr);
    return movie;
  }();
  return p;
}

void BM_DecodeConvert(benchmark::State& state) {
  auto* p = player();
  if (!p) {
    state.SkipWithError("no intro movie");
    return;
  }
  std::vector<std::uint8_t> rgba;
  double t;
  for (auto _ : state) {
    if (!p->movie()->nextFrame(rgba, &t)) {
      p->movie()->rewind();
      p->movie()->nextFrame(rgba, &t);
    }
    benchmark::DoNotOptimize(rgba.data());
  }
}
BENCHMARK(BM_DecodeConvert)->Unit(benchmark::kMillisecond);

void BM_DecodeConvertPresent(benchmark::State& state) {
  auto* p = player();
  if (!p) {
    state.SkipWithError("no intro movie");
    return;
  }
  std::vector<std::uint8_t> rgba;
  double t;
  for (auto _ : state) {
    if (!p->movie()->nextFrame(rgba, &t)) {
      p->movie()->rewind();
      p->movie()->nextFrame(rgba, &t);
    }
    p->showFrame(rgba);
  }
  state.counters["goal_ms"] = 66.7 / 3;
}
BENCHMARK(BM_DecodeConvertPresent)->Unit(benchmark::kMillisecond);

}  // namespace
