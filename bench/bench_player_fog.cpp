// The local player's fog of war: GenerateFogOfWar of England's player on
// the sample world in the normal map mode (goal under 1 ms). Reports only.
#include <benchmark/benchmark.h>

#include "SampleSession.h"
#include "sprites/GameMapBase.h"
#include "windows/Player.h"

namespace {

void BM_GenerateFogOfWar(benchmark::State& state)
{
    static benchworld::SampleGame game("vt2_bench_player_fog");
    CGXPlayer* player = gpPlayer;
    if (!player) {
        state.SkipWithError("the sample game has no local player");
        return;
    }
    CGameMapBase::MapMode.mode = 1;
    for (auto _ : state)
        player->GenerateFogOfWar();
}
BENCHMARK(BM_GenerateFogOfWar)->Unit(benchmark::kMicrosecond);

}  // namespace
