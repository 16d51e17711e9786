// Makes the sounds of the data folder "GXII Data Files":
//   sfx/Wave/<name>.wav  the distinct effect files the game's slots load,
//                        16-bit mono PCM at 22050 Hz, each its own
//                        synthesised sound, checked with the game's own WAV
//                        reader after writing
//   music/frontend.txt, 14.txt to 17.txt
//                        the playlists, CR LF, each with an empty and a
//                        short line among the names; frontend.txt names one
//                        song that is left out on purpose
//   music/<name>.mp3     about 20 s of melody for every other name
// Every byte follows from the seeds below.
//
//   vt2_sounddata <output folder>
#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "sound/Sound.h"
#include "sound/WAVLoader.h"
#include "sounddata/SoundMaker.h"

namespace {

using vt2tools::kSoundRate;

struct PlayList {
    const char* file;
    std::vector<const char*> songs;
};

// The song a list names but the data set does not carry: the music handler
// must pass it over.
constexpr const char* kMissingSong = "frontend_lost_voyage";

const PlayList kPlayLists[] = {
    {"frontend.txt", {"frontend_overture", kMissingSong, "frontend_harbour"}},
    {"14.txt", {"century15_caravels", "century15_council"}},
    {"15.txt", {"century16_new_world", "century16_courts", "century16_armada"}},
    {"16.txt", {"century17_guilds", "century17_sieges"}},
    {"17.txt", {"century18_enlightened", "century18_frigates"}},
};

constexpr double kSongSeconds = 20.0;

void MakeDirs(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/')
            ::mkdir(path.substr(0, i).c_str(), 0755);
}

bool Fail(const std::string& path, const char* why)
{
    std::fprintf(stderr, "vt2_sounddata: %s: %s\n", path.c_str(), why);
    return false;
}

bool MakeEffects(const std::string& out)
{
    const std::string dir = out + "sfx/Wave/";
    MakeDirs(dir);
    std::set<std::string> made;
    for (int slot = 0; slot < kStartupEffects; ++slot) {
        const std::string name = kEffectNames[slot];
        if (!made.insert(name).second)
            continue;
        const auto samples = vt2tools::SynthesiseEffect(name, 1000u + static_cast<uint32_t>(made.size()));
        const std::string path = dir + name + ".wav";
        if (!vt2tools::WriteFile(path, vt2tools::WavBytes(samples, kSoundRate)))
            return Fail(path, "cannot be written");
        WAVLoader check(path.c_str(), true);
        if (!check.m_bValid || check.m_nSampleRate != kSoundRate || check.m_nChannels != 1 ||
            check.m_nBitsPerSample != 16 || check.m_nDataSize != samples.size() * 2)
            return Fail(path, "the WAV reader refuses what was written");
        std::vector<int16_t> back(samples.size());
        if (!check.GetWAVFileData(reinterpret_cast<unsigned char*>(back.data()), 0, check.m_nDataSize) || back != samples)
            return Fail(path, "the WAV reader reads other samples back");
    }
    if (made.size() != 48)
        return Fail(dir, "not 48 distinct effect files");
    return true;
}

bool MakeMusic(const std::string& out)
{
    const std::string dir = out + "music/";
    MakeDirs(dir);
    uint32_t seed = 77;
    for (const PlayList& list : kPlayLists) {
        // An empty line after the first name and a short one before the
        // last: both are skipped by the reader.
        std::string text;
        for (size_t i = 0; i < list.songs.size(); ++i) {
            if (i + 1 == list.songs.size())
                text += "x\r\n";
            text += std::string(list.songs[i]) + "\r\n";
            if (i == 0)
                text += "\r\n";
        }
        const std::string listPath = dir + list.file;
        if (!vt2tools::WriteFile(listPath, std::vector<uint8_t>(text.begin(), text.end())))
            return Fail(listPath, "cannot be written");
        for (const char* song : list.songs) {
            ++seed;
            if (std::string(song) == kMissingSong)
                continue;
            const auto bytes = vt2tools::Mp3Bytes(vt2tools::SynthesiseMelody(seed, kSongSeconds), kSoundRate);
            const std::string path = dir + song + ".mp3";
            if (bytes.empty())
                return Fail(path, "the MP3 encoder failed");
            if (!vt2tools::WriteFile(path, bytes))
                return Fail(path, "cannot be written");
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vt2_sounddata <output folder>\n");
        return 2;
    }
    std::string out = argv[1];
    if (out.back() != '/')
        out += '/';
    return MakeEffects(out) && MakeMusic(out) ? 0 : 1;
}
