// The game's sound: the effect interface CSound and its implementation
// CSimpleSound, whose one instance gpSound every part plays through.
//
// Effects live in 128 numbered slots; start-up loads 65 of them. A part
// plays a slot by number, or one of two to five slots picked at random from
// the interface generator: sound is local to a machine and must never draw
// from the game's generator, or machines would part ways. The same object
// holds the one music track the playlists play (sound/Song.h).
//
// Without an audio device the object is silent: slots load, Play does
// nothing and IsPlaying answers 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSoundBackend;

// How a slot is played; once is the only way there is. Scoped, so that no
// literal 0 can pass for it and turn Play(slot, type, volume, pan) into
// the random pick of four.
enum class PlayType : int32_t { _Once_ = 0 };

class CSound {
public:
    enum Voices : int32_t { VOICES_DEFAULT = 0 };
    static constexpr int32_t kDefaultVolume = 10000;
    static constexpr int kCentrePan = 128;

    CSound() = default;
    virtual ~CSound() = default;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    virtual int AddSound(int slot, const char* file, Voices voices) = 0;
    virtual void RemoveSound(int slot) = 0;
    // Slot a once, at the default volume and the centre pan.
    virtual void Play(int a);
    // One of the slots, picked with UiRand() modulo their number.
    virtual void Play(int a, int b);
    virtual void Play(int a, int b, int c);
    virtual void Play(int a, int b, int c, int d);
    virtual void Play(int a, int b, int c, int d, int e);
    virtual void Play(int slot, PlayType type, int volume, int pan) = 0;
    virtual void Stop(int slot) = 0;
    virtual void Pause(int slot) = 0;
    virtual void Resume(int slot) = 0;
    virtual void Pitch(int slot, int pitch) = 0;
    virtual void Pan(int slot, int pan) = 0;
    virtual void Volume(int slot, int volume) = 0;
    virtual void Volume(int volume) { m_nVolume = volume; }
    virtual int IsPlaying(int slot) = 0;

    int32_t GetDefaultVolume() const { return m_nVolume; }

protected:
    int32_t m_nVolume = kDefaultVolume;

private:
    void PlayPick(const int* slots, int count);
};

class CSimpleSound : public CSound {
public:
    static constexpr int NUM_BUFFERS_SOURCES = 128;
    using CSound::Play;
    using CSound::Volume;

    // On the game's mixer.
    CSimpleSound();
    // On the given backend (tests hand in a recording one).
    explicit CSimpleSound(std::unique_ptr<CSoundBackend> backend);
    ~CSimpleSound() override;

    // Loads the file (a game path; backslashes are taken as slashes) into
    // the slot. 0 for a slot outside 0..127 or a file that cannot be
    // opened; an occupied slot is reported and loaded anew.
    int AddSound(int slot, const char* file, Voices voices) override;
    void RemoveSound(int) override {}
    void Play(int slot, PlayType type, int volume, int pan) override;
    void Stop(int) override {}
    void Pause(int) override {}
    void Resume(int) override {}
    void Pitch(int, int) override {}
    void Pan(int, int) override {}
    // Above 99 is full (256), 0 to 99 is given as it stands.
    void Volume(int slot, int volume) override;
    // Every loaded slot as Volume(slot, volume); the default volume becomes
    // 128.
    void Volume(int volume) override;
    int IsPlaying(int slot) override;

    // The music track. MusicPlay answers 0 with music off or a file that
    // cannot be opened, 1 once the track was made.
    int MusicPlay(const char* file);
    void StopMusic();
    void MusicVolume(int volume);
    int MusicPlaying();
    // Mixing runs on the audio thread: nothing left to service here.
    void MusicUpdate() {}
    void PeriodicMusicUpdate() {}

    // Halts every channel and the music, and lets them go on (the movie
    // page keeps the object while it holds the screen).
    void PauseAll();
    void ResumeAll();

    bool IsLoaded(int slot) const;
    // The slots in the order they were filled.
    std::vector<int> order;
    bool HasDevice() const;
    CSoundBackend& Backend() { return *m_backend; }

private:
    static int QuickTimeVolume(int volume) { return volume > 99 ? 256 : volume; }

    std::unique_ptr<CSoundBackend> m_backend;
    bool m_loaded[NUM_BUFFERS_SOURCES] = {};
    int32_t m_playing[NUM_BUFFERS_SOURCES] = {};
    bool m_music = false;
    int32_t m_musicPlaying = 0;
};

extern CSimpleSound* gpSound;

// The effects start-up loads, by slot: the names of their files in
// "sfx/Wave/" without ".wav" (some files serve several slots).
constexpr int kStartupEffects = 65;
extern const char* const kEffectNames[kStartupEffects];
// "sfx/Wave/<name>.wav" of a start-up slot; empty for any other slot.
std::string EffectFile(int slot);

// Plays a slot on gpSound when there is one.
inline void PlaySoundSlot(int slot)
{
    if (gpSound)
        gpSound->Play(slot);
}

// Services the sound between long loading steps; nothing to do while the
// audio thread mixes, but the callers keep their place.
void TickleQTSoundtrack();
