// The land battle window's frame at 800 x 600 (goal: under 1 ms): Spain's
// game of the sample in the tests' headless harness, a rebel army meeting
// Spain's Army of the Levant in the field, the army selected so that its
// battle window shows; each iteration draws the window over the back buffer
// as the game's frame does (background, sides, troop rows, the morale and
// battle bars written into the back buffer). A whole game frame with the
// window shown is measured beside it. Reports only.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "GameHarness.h"
#include "graphics/Video.h"
#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "windows/BattleWindow.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

constexpr int kLevantArmy = 62;  // Spain's Army of the Levant, at Quenessa
constexpr int kQuenessa = 146;

struct BattleGame {
    BattleGame()
    {
        if (!game.Start()) {
            std::fprintf(stderr, "the game did not start\n");
            return;
        }
        player = game.Player();
        CGXUnit* levant = CGXCountry::GetUnit(CGXID{4712, kLevantArmy});
        CGXCountry* rebels = CGXCountry::AtSlot(CGXCountry::kRebels);
        if (!levant || !rebels || levant->GetLocation() != kQuenessa) {
            std::fprintf(stderr, "no Army of the Levant at Quenessa, or no rebels\n");
            return;
        }
        const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        rebels->CreateArmy(id, kQuenessa, 9000, 1500, 10);
        game.Frames(1);
        CGXUnit* enemy = CGXCountry::GetUnit(id);
        if (enemy && !levant->GetBattle())
            CGXCombatServer::CreateCombat(*CProvince::GetProvince(kQuenessa), kCombatLand,
                                          CGXDynamicObject::GetUniqueDynamicID(), enemy, levant);
        game.Frames(1);
        player->selection->DeSelectAll();
        player->SelectUnit(levant);
        player->SwitchToCorrectUnitState();
        game.Frames(1);
        window = player->currentState == STATE_LAND_BATTLE ? player->GetWindow(STATE_LAND_BATTLE) : nullptr;
        if (!window)
            std::fprintf(stderr, "no land battle window (state %d)\n", player->currentState);
    }
    harness::GameHarness game;
    CGXPlayer* player = nullptr;
    CInformationWindow* window = nullptr;
};

BattleGame& TheGame()
{
    static BattleGame game;
    return game;
}

void BM_LandBattleWindowDraw(benchmark::State& state)
{
    BattleGame& g = TheGame();
    if (!g.window || !CVideo::pBackBuffer) {
        state.SkipWithError("no land battle window shown");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(g.window->Draw(CGXDrawType{}));
}
BENCHMARK(BM_LandBattleWindowDraw)->Unit(benchmark::kMicrosecond);

// The whole frame: the map, the side bar and the window; the battle goes on
// meanwhile (15 ms of game clock a frame).
void BM_GameFrameWithLandBattleWindow(benchmark::State& state)
{
    BattleGame& g = TheGame();
    if (!g.window) {
        state.SkipWithError("no land battle window shown");
        return;
    }
    int shown = 0;
    for (auto _ : state) {
        g.game.Frames(1);
        shown += g.player->currentState == STATE_LAND_BATTLE ? 1 : 0;
    }
    state.counters["frames_with_the_window"] = shown;
}
BENCHMARK(BM_GameFrameWithLandBattleWindow)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
