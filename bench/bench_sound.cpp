// The sound on SDL's dummy audio driver, as start-up and a busy battle use
// it. Goals: start-up's sound part (the 65 effect slots and the first song)
// under 100 ms; mixing 16 effects and the music: the process's CPU share is
// reported (the mixing runs on the audio thread).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "Elements/GX2Settings.h"
#include "sound/Song.h"
#include "sound/Sound.h"

namespace {

void UseDummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

void LoadSlots(CSimpleSound& sound)
{
    for (int slot = 0; slot < kStartupEffects; ++slot)
        sound.AddSound(slot, EffectFile(slot).c_str(), CSound::VOICES_DEFAULT);
    sound.Volume(100);
}

void BM_SoundStartUp(benchmark::State& state)
{
    UseDummyDriver();
    nomusic = 0;
    for (auto _ : state) {
        gpSound = new CSimpleSound;
        LoadSlots(*gpSound);
        CreateSongHandler();
        benchmark::DoNotOptimize(gpSound->MusicPlaying());
        state.PauseTiming();
        RemoveSongHandler();
        delete gpSound;
        gpSound = nullptr;
        state.ResumeTiming();
    }
    state.SetLabel("goal: under 100 ms");
}
BENCHMARK(BM_SoundStartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void BM_Mixing16EffectsAndMusic(benchmark::State& state)
{
    UseDummyDriver();
    nomusic = 0;
    gpSound = new CSimpleSound;
    LoadSlots(*gpSound);
    CreateSongHandler();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        // One second of frames: every ended battle sound of 16 starts
        // again, and the music handler keeps a song going.
        while (std::chrono::steady_clock::now() - wall0 < std::chrono::seconds(1)) {
            for (int slot = 20; slot < 36; ++slot)
                if (!gpSound->IsPlaying(slot))
                    gpSound->Play(slot);
            gpSongHandler->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        cpu += ProcessSeconds() - cpu0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    state.counters["cpu_share_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
    RemoveSongHandler();
    delete gpSound;
    gpSound = nullptr;
}
BENCHMARK(BM_Mixing16EffectsAndMusic)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
