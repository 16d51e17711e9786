// CSimpleSound (gpSound): the game's sound effects and the music's time
// slice.
//
// seam: sound -- silent: 128 slots that record the file registered in each
// (AddSound) and the last volume set; nothing is loaded or played, and no
// music playlist handler exists. The sound subsystem replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSimpleSound {
public:
    static constexpr int kSlots = 128;
    enum Voices { VOICES_ONE = 0 };

    CSimpleSound();
    virtual ~CSimpleSound();
    CSimpleSound(const CSimpleSound&) = delete;
    CSimpleSound& operator=(const CSimpleSound&) = delete;

    // A slot outside 0..127, or one already filled, is refused (false).
    bool AddSound(int slot, const char* file, Voices voices);
    void Volume(int volume);
    void MusicUpdate() {}
    void Play(int) {}

    const std::string& SlotFile(int slot) const;
    // The slots in the order they were filled.
    std::vector<int> order;
    int32_t volume = -1;

private:
    std::string m_files[kSlots];
};

extern CSimpleSound* gpSound;

// The music playlist handler; none until the music exists.
class CSong;
extern CSong* gpSongHandler;
