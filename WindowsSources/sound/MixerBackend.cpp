// The sound object's mixer: SDL_mixer on an audio device of its own, opened
// with Mix_OpenAudioDevice after the intro movies have given theirs back.
// Each of the 128 effect slots owns mixer channel of its number, so a
// slot's restart, "is done" and volume are its channel's; the music is one
// streamed track. Mixing runs on SDL's audio thread.
#include "sound/SoundBackend.h"

#include <cstdio>

#include <SDL.h>
#include <SDL_mixer.h>

#include "Elements/Logging.h"
#include "Elements/Paths.h"

HX_FILE_LOGGER(mixerLog);

namespace {

// The QuickTime-like scale (256 full) onto the mixer's (128 full).
int MixerVolume(int volume)
{
    if (volume < 0)
        volume = 0;
    if (volume > CSoundBackend::kFullVolume)
        volume = CSoundBackend::kFullVolume;
    return volume * MIX_MAX_VOLUME / CSoundBackend::kFullVolume;
}

class CMixerBackend final : public CSoundBackend {
public:
    CMixerBackend()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            mixerLog.warn("no audio (%s): the game runs without sound", SDL_GetError());
            return;
        }
        m_audioInit = true;
        // The MP3 decoder is loaded on demand by some builds; a failure
        // here only means the songs will not open.
        Mix_Init(MIX_INIT_MP3);
        m_mixInit = true;
        // The game's sounds are 22050 Hz: at that rate loading them needs no
        // resampling, which would cost most of start-up's sound time.
        if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            mixerLog.warn("no audio device (%s): the game runs without sound", Mix_GetError());
            return;
        }
        m_open = true;
        Mix_AllocateChannels(kSlots);
    }

    ~CMixerBackend() override
    {
        if (m_open) {
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
        }
        FreeMusic();
        for (int i = 0; i < kSlots; ++i)
            FreeEffect(i);
        if (m_open)
            Mix_CloseAudio();
        if (m_mixInit)
            Mix_Quit();
        if (m_audioInit)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool HasDevice() const override { return m_open; }

    bool LoadEffect(int slot, const std::string& path) override
    {
        if (!ValidSlot(slot) || !m_open)
            return false;
        FreeEffect(slot);
        // Through the regular-file check: the mixer would wait on a pipe.
        FILE* f = Hollin::openRegularFile(path.c_str(), "rb");
        SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
        if (f && !rw)
            std::fclose(f);
        m_chunks[slot] = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!m_chunks[slot])
            mixerLog.error("\"%s\" cannot be decoded: %s", path.c_str(), Mix_GetError());
        return m_chunks[slot] != nullptr;
    }

    void FreeEffect(int slot) override
    {
        if (!ValidSlot(slot) || !m_chunks[slot])
            return;
        // A chunk must not be freed under its channel.
        if (m_open)
            Mix_HaltChannel(slot);
        Mix_FreeChunk(m_chunks[slot]);
        m_chunks[slot] = nullptr;
    }

    void PlayEffect(int slot) override
    {
        if (!ValidSlot(slot) || !m_open || !m_chunks[slot])
            return;
        if (Mix_PlayChannel(slot, m_chunks[slot], 0) < 0)
            mixerLog.warn("effect %d: %s", slot, Mix_GetError());
    }

    bool EffectPlaying(int slot) override { return ValidSlot(slot) && m_open && Mix_Playing(slot) != 0; }

    void EffectVolume(int slot, int volume) override
    {
        if (ValidSlot(slot) && m_open)
            Mix_Volume(slot, MixerVolume(volume));
    }

    bool LoadMusic(const std::string& path) override
    {
        FreeMusic();
        if (!m_open)
            return false;
        FILE* f = Hollin::openRegularFile(path.c_str(), "rb");
        SDL_RWops* rw = f ? SDL_RWFromFP(f, SDL_TRUE) : nullptr;
        if (f && !rw)
            std::fclose(f);
        m_music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!m_music)
            mixerLog.error("\"%s\" cannot be decoded: %s", path.c_str(), Mix_GetError());
        return m_music != nullptr;
    }

    void FreeMusic() override
    {
        if (!m_music)
            return;
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }

    void PlayMusic() override
    {
        if (m_open && m_music && Mix_PlayMusic(m_music, 1) != 0)
            mixerLog.warn("music: %s", Mix_GetError());
    }

    bool MusicPlaying() override { return m_open && m_music && Mix_PlayingMusic() != 0; }

    void MusicVolume(int volume) override
    {
        if (m_open)
            Mix_VolumeMusic(MixerVolume(volume));
    }

    void PauseAll() override
    {
        if (!m_open)
            return;
        Mix_Pause(-1);
        Mix_PauseMusic();
    }

    void ResumeAll() override
    {
        if (!m_open)
            return;
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlots; }

    static constexpr int kRate = 22050;

    bool m_audioInit = false;
    bool m_mixInit = false;
    bool m_open = false;
    Mix_Chunk* m_chunks[kSlots] = {};
    Mix_Music* m_music = nullptr;
};

}  // namespace

std::unique_ptr<CSoundBackend> CreateMixerBackend() { return std::make_unique<CMixerBackend>(); }
