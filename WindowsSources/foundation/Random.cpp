/*
 * Keeps two file-local generators, constant-initialised so they are usable even during static
 * start-up, and forwards the free functions to them.
 */
#include "foundation/Random.h"

namespace {
constinit CRandomGenerator g_game(1);
constinit CRandomGenerator g_ui(1);
} // namespace

int GameRand() { return g_game.Next(); }
void GameSrand(uint32_t seed) { g_game.Seed(seed); }
CRandomGenerator& GameRandom() { return g_game; }

int UiRand() { return g_ui.Next(); }
void UiSrand(uint32_t seed) { g_ui.Seed(seed); }
CRandomGenerator& UiRandom() { return g_ui; }
