// The game's random numbers.
//
// Game logic draws only from the game generator (GameRand): a fixed linear
// congruential generator in unsigned 32-bit arithmetic, so every machine and
// compiler yields the same sequence from the same seed, which multiplayer
// games rely on. Interface, sound and other presentation code draws from the
// interface generator (UiRand), which has its own state and can never shift
// a game outcome.
//
// Both follow the C rand() contract: values 0 to GAME_RAND_MAX (32767).
#pragma once

#include <cstdint>

constexpr int GAME_RAND_MAX = 32767;

class CRandomGenerator {
public:
    constexpr explicit CRandomGenerator(uint32_t seed = 1) : m_state(seed) {}

    void Seed(uint32_t seed) { m_state = seed; }

    // The next value, 0 to GAME_RAND_MAX.
    int Next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7FFFu);
    }

    // The whole state, for saving and restoring a generator exactly.
    uint32_t GetState() const { return m_state; }
    void SetState(uint32_t state) { m_state = state; }

private:
    uint32_t m_state;
};

// The game generator (seed 1 at start, like rand()).
int GameRand();
void GameSrand(uint32_t seed);
CRandomGenerator& GameRandom();

// The interface generator.
int UiRand();
void UiSrand(uint32_t seed);
CRandomGenerator& UiRandom();
