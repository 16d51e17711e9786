/*
 * Turns a seed into mono 16-bit sound and packs it as WAV or MP3 bytes. The two synthesis
 * functions share the generator type and the clipping step, and their samples feed either packer,
 * whose byte vector the file writer stores unchanged. A given seed reproduces its sound only while
 * the number and order of random draws stay the same.
 */
#include "sounddata/SoundMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <lame/lame.h>

namespace vt2tools {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Full scale maps to 30000, a little below the 16-bit limit; an input of 1.4 is clamped to 1.0 and
// also gives 30000.
int16_t Clip(double v)
{
    v = std::max(-1.0, std::min(1.0, v));
    return static_cast<int16_t>(std::lround(v * 30000.0));
}

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// A one-pole low-pass over white noise: rumble for small a, hiss for large.
struct Noise {
    // Held by reference, so each noise sample advances the caller's generator.
    SoundRandom& r;
    double a;
    double y = 0;
    double Next()
    {
        const double x = r.Unit() * 2 - 1;
        y += a * (x - y);
        return y;
    }
};

}  // namespace

// The first matching branch wins, so a name holding both "click" and "cannon" gets the short
// click. Matching is case-sensitive.
std::vector<int16_t> SynthesiseEffect(const std::string& name, uint32_t seed)
{
    // One draw goes to the default pitch before any branch runs, even where the branch then
    // replaces that pitch.
    SoundRandom r(seed);
    // Kind and shape from the name; the seed makes each file its own.
    double seconds = 0.12, pitch = 600 + 900 * r.Unit(), sweep = 0, decay = 18, noiseMix = 0, noiseColour = 0.3;
    double vibrato = 0, partials = 1;
    if (Has(name, "click") || Has(name, "close") || Has(name, "blip")) {
        seconds = 0.05 + 0.06 * r.Unit();
        pitch = 1200 + 1800 * r.Unit();
        decay = 60;
    } else if (Has(name, "cannon")) {
        seconds = 0.9 + 0.5 * r.Unit();
        pitch = 50 + 40 * r.Unit();
        // Sweep is the relative pitch change over the whole effect: at -0.5 a 60 Hz start falls
        // towards 30 Hz.
        sweep = -0.5;
        decay = 4;
        noiseMix = 0.8;
        noiseColour = 0.04 + 0.04 * r.Unit();
    } else if (Has(name, "musket")) {
        seconds = 0.3 + 0.2 * r.Unit();
        pitch = 180 + 120 * r.Unit();
        decay = 14;
        noiseMix = 0.9;
        noiseColour = 0.4 + 0.3 * r.Unit();
    } else if (Has(name, "sword")) {
        seconds = 0.35 + 0.25 * r.Unit();
        pitch = 1800 + 1500 * r.Unit();
        decay = 9;
        partials = 4;
        noiseMix = 0.25;
        noiseColour = 0.9;
    } else if (Has(name, "cheer")) {
        seconds = 1.2 + 0.3 * r.Unit();
        pitch = 300 + 200 * r.Unit();
        decay = 1.5;
        noiseMix = 0.6;
        noiseColour = 0.25;
        vibrato = 7;
    } else if (Has(name, "death") || Has(name, "booh") || Has(name, "failure") || Has(name, "nope")) {
        seconds = 0.6 + 0.6 * r.Unit();
        pitch = 300 + 200 * r.Unit();
        sweep = -0.6;
        decay = 3;
        partials = 3;
    } else if (Has(name, "move") || Has(name, "drag") || Has(name, "init")) {
        seconds = 0.3 + 0.4 * r.Unit();
        pitch = 120 + 200 * r.Unit();
        decay = 6;
        noiseMix = 0.5;
        noiseColour = 0.1;
    } else {
        // Fanfares and signals: a rising chime.
        seconds = 0.4 + 0.8 * r.Unit();
        sweep = 0.3 + 0.4 * r.Unit();
        decay = 3 + 3 * r.Unit();
        partials = 2 + std::floor(3 * r.Unit());
        vibrato = 4 * r.Unit();
    }
    // The lower bound also keeps the sweep's division by the duration away from zero.
    seconds = std::max(0.05, std::min(1.5, seconds));
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    Noise noise{r, noiseColour};
    // Phases are accumulated per partial because the frequency changes with every sample;
    // computing sine from time and current frequency would distort the sweep.
    double phase[8] = {};
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const double f = pitch * (1 + sweep * t / seconds) * (1 + 0.01 * std::sin(2 * kPi * vibrato * t));
        double tone = 0;
        for (int k = 0; k < static_cast<int>(partials) && k < 8; ++k) {
            // Partials sit at 1, 2.51, 4.02 and so on times the base, which is not a harmonic
            // series and sounds metallic.
            phase[k] += 2 * kPi * f * (1 + k * 1.51) / kSoundRate;
            tone += std::sin(phase[k]) / (k + 1);
        }
        // A few milliseconds of attack so that no effect starts with a click.
        const double attack = std::min(1.0, t / 0.003);
        // Fades the last 10 ms, so a slowly decaying effect doesn't end on a jump.
        const double release = std::min(1.0, (seconds - t) / 0.01);
        const double env = attack * release * std::exp(-decay * t);
        // The 2.5 makes up for level lost in the low-pass. Four partials can sum to about 2.08, so
        // the clipping does matter here.
        out[static_cast<size_t>(i)] = Clip(0.7 * env * ((1 - noiseMix) * tone + noiseMix * 2.5 * noise.Next()));
    }
    return out;
}

std::vector<int16_t> SynthesiseMelody(uint32_t seed, double seconds)
{
    SoundRandom r(seed);
    static const int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    // Raises 196 Hz by zero to four semitones; four gives about 247 Hz.
    const double root = 196.0 * std::pow(2.0, static_cast<int>(r.Next() % 5) / 12.0);
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    // The drone's phase lives outside the note loop and so runs unbroken across notes, while each
    // note restarts its own from zero under a silent attack.
    double drone = 0;
    int i = 0;
    int degree = 3;
    while (i < n) {
        const double beats = (r.Next() % 3 == 0) ? 0.5 : 0.25;
        // Notes last 0.8 or 0.4 seconds; the last is cut to fit the buffer.
        const int length = std::min(n - i, static_cast<int>(beats * 1.6 * kSoundRate));
        // Wanders up to two scale steps either way. The clamp keeps the index inside the
        // eight-entry scale, so a step past an end repeats the end note.
        degree = std::max(0, std::min(7, degree + static_cast<int>(r.Next() % 5) - 2));
        const double f = root * std::pow(2.0, kScale[degree] / 12.0);
        double p = 0;
        for (int k = 0; k < length; ++k, ++i) {
            const double t = static_cast<double>(k) / kSoundRate;
            p += 2 * kPi * f / kSoundRate;
            drone += 2 * kPi * root / 2 / kSoundRate;
            const double env = std::min(1.0, t / 0.01) * std::exp(-3.0 * t) * std::min(1.0, (length - k) / 200.0);
            // One-second fades at both ends of the piece, on top of each note's envelope.
            const double fade = std::min(1.0, std::min(static_cast<double>(i) / kSoundRate, (n - i) / static_cast<double>(kSoundRate)));
            out[static_cast<size_t>(i)] =
                Clip(fade * (0.45 * env * (std::sin(p) + 0.3 * std::sin(2 * p)) + 0.12 * std::sin(drone)));
        }
    }
    return out;
}

std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int rate)
{
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> b;
    // Emits the low byte first whatever the host's byte order, as RIFF requires.
    auto put = [&](uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // 36 counts the header bytes after this field: 4 for the form type, 24 for the format chunk, 8
    // for the data chunk's header.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (int16_t s : samples)
        put(static_cast<uint16_t>(s), 2);
    return b;
}

// An empty result means failure; every path after a successful init closes the encoder.
std::vector<uint8_t> Mp3Bytes(const std::vector<int16_t>& samples, int rate)
{
    lame_global_flags* gf = lame_init();
    if (!gf)
        return {};
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 0);
    lame_set_write_id3tag_automatic(gf, 0);
    std::vector<uint8_t> out;
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return {};
    }
    std::vector<short> pcm(samples.begin(), samples.end());
    // Room for LAME's worst case of 1.25 bytes per sample plus 7200, with extra to spare.
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200 + 16384);
    const int n = lame_encode_buffer(gf, pcm.data(), nullptr, static_cast<int>(pcm.size()), buffer.data(),
                                     static_cast<int>(buffer.size()));
    if (n >= 0) {
        out.assign(buffer.begin(), buffer.begin() + n);
        // Flushing reuses the buffer, so the first bytes must already have been copied out.
        const int tail = lame_encode_flush(gf, buffer.data(), static_cast<int>(buffer.size()));
        if (tail >= 0)
            out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
        else
            out.clear();
    }
    lame_close(gf);
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the expression so that it happens even after a short write; its
    // result counts because buffered data may only fail then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace vt2tools
