// A sound backend for tests: it has a device, decodes every file, and
// records what the sound object asks of it; a test says which slots and the
// music are still sounding.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound/Sound.h"
#include "sound/SoundBackend.h"

namespace soundtest {

struct Record {
    std::vector<int> played;
    std::vector<std::string> loaded;  // "slot <n> <path>"
    std::vector<std::string> music;   // the tracks played, by path
    int effectVolume[CSoundBackend::kSlots] = {};
    int musicVolume = -1;
    bool sounding[CSoundBackend::kSlots] = {};
    bool musicSounding = false;
    bool decodes = true;
    bool device = true;
    int pauses = 0;
    int resumes = 0;
};

class RecordingBackend final : public CSoundBackend {
public:
    explicit RecordingBackend(std::shared_ptr<Record> record) : r(std::move(record)) {}

    bool HasDevice() const override { return r->device; }
    bool LoadEffect(int slot, const std::string& path) override
    {
        r->loaded.push_back("slot " + std::to_string(slot) + " " + path);
        return r->decodes;
    }
    void FreeEffect(int slot) override { r->sounding[slot] = false; }
    void PlayEffect(int slot) override
    {
        r->played.push_back(slot);
        r->sounding[slot] = true;
    }
    bool EffectPlaying(int slot) override { return r->sounding[slot]; }
    void EffectVolume(int slot, int volume) override { r->effectVolume[slot] = volume; }
    bool LoadMusic(const std::string& path) override
    {
        if (!r->decodes)
            return false;
        pending = path;
        return true;
    }
    void FreeMusic() override { r->musicSounding = false; }
    void PlayMusic() override
    {
        r->music.push_back(pending);
        r->musicSounding = true;
    }
    bool MusicPlaying() override { return r->musicSounding; }
    void MusicVolume(int volume) override { r->musicVolume = volume; }
    void PauseAll() override { ++r->pauses; }
    void ResumeAll() override { ++r->resumes; }

private:
    std::shared_ptr<Record> r;
    std::string pending;
};

// gpSound on a recording backend with the start-up's 65 slots loaded from
// the data folder; the old gpSound comes back at the end.
class RecordingSound {
public:
    RecordingSound() : record(std::make_shared<Record>()), saved(gpSound)
    {
        gpSound = new CSimpleSound(std::make_unique<RecordingBackend>(record));
        for (int slot = 0; slot < kStartupEffects; ++slot)
            gpSound->AddSound(slot, EffectFile(slot).c_str(), CSound::VOICES_DEFAULT);
    }
    ~RecordingSound()
    {
        delete gpSound;
        gpSound = saved;
    }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    int Last() const { return record->played.empty() ? -1 : record->played.back(); }
    size_t Count() const { return record->played.size(); }
    void Reset() { record->played.clear(); }

    std::shared_ptr<Record> record;

private:
    CSimpleSound* saved;
};

}  // namespace soundtest
