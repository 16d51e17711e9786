// CSoundBackend: what the sound object needs of a mixer, one call for each
// thing it does with a slot or the music track. The game's backend mixes on
// SDL_mixer (one mixer channel per effect slot, one streamed music track);
// tests hand the sound object a recording backend instead.
//
// Volumes are on the scale where 256 is full; a backend maps them onto its
// own.
#pragma once

#include <memory>
#include <string>

class CSoundBackend {
public:
    static constexpr int kSlots = 128;
    static constexpr int kFullVolume = 256;

    virtual ~CSoundBackend() = default;

    // False when no audio device could be opened: the backend then loads
    // nothing, plays nothing and reports nothing playing.
    virtual bool HasDevice() const = 0;

    // Loads the file (a file system path) into the slot, replacing what the
    // slot held. False when the file cannot be decoded; the slot is empty
    // then.
    virtual bool LoadEffect(int slot, const std::string& path) = 0;
    virtual void FreeEffect(int slot) = 0;
    // Starts the slot from its beginning, also when it is sounding.
    virtual void PlayEffect(int slot) = 0;
    virtual bool EffectPlaying(int slot) = 0;
    virtual void EffectVolume(int slot, int volume) = 0;

    // The one music track: loading replaces the track that was there.
    virtual bool LoadMusic(const std::string& path) = 0;
    virtual void FreeMusic() = 0;
    // Plays the track once from its beginning.
    virtual void PlayMusic() = 0;
    virtual bool MusicPlaying() = 0;
    virtual void MusicVolume(int volume) = 0;

    // Halts every channel and the music where they are, and lets them go on.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
};

// The SDL_mixer backend on an audio device of its own; without a device it
// stays silent.
std::unique_ptr<CSoundBackend> CreateMixerBackend();
