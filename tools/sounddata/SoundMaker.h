// The project's own sounds: effects synthesised from a seed, melodies from a
// seeded generator, written as 16-bit PCM WAV files or encoded to MP3 with
// libmp3lame. The same seed gives the same bytes on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt2tools {

constexpr int kSoundRate = 22050;

// A small generator of its own, so that nothing here shares a sequence
// with the game.
class SoundRandom {
public:
    explicit SoundRandom(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // 0 to 1.
    double Unit() { return (Next() >> 8) / static_cast<double>(1u << 24); }

private:
    uint32_t state;
};

// An effect for the file name: its kind (click, blip, cannon, musket,
// sword, cheer, death, ...) from the name, its pitch, length and colour
// from the seed; 0.05 to 1.5 seconds at kSoundRate.
std::vector<int16_t> SynthesiseEffect(const std::string& name, uint32_t seed);

// About `seconds` of melody: notes of a pentatonic scale with a drone.
std::vector<int16_t> SynthesiseMelody(uint32_t seed, double seconds);

// A RIFF WAVE file of mono 16-bit PCM.
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int rate);

// Mono MP3 at 64 kbit/s, without a tag; empty on failure.
std::vector<uint8_t> Mp3Bytes(const std::vector<int16_t>& samples, int rate);

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace vt2tools
