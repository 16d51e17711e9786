/*
 * Connects numbered effect slots and one music track to a sound backend. AddSound and MusicPlay
 * first turn a game path into a readable regular file and then let the backend load it; Play and
 * the volume calls act only on what is loaded. The class keeps its own loaded and playing flags
 * beside the backend's state, and the queries clear a playing flag once the backend reports the
 * end. While a sound object exists, the parser's music hook leads back to it through gpSound.
 */
#include "sound/Sound.h"

#include <cstdio>
#include <string>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "Elements/Paths.h"
#include "foundation/ParserHooks.h"
#include "foundation/Random.h"
#include "sound/SoundBackend.h"

CSimpleSound* gpSound = nullptr;

HX_FILE_LOGGER(s_log);

// The position is the slot number that callers use: the battle patterns rely on 27 to 38, so
// entries must not move. Names that occur more than once fill separate slots, which can sound over
// each other.
const char* const kEffectNames[kStartupEffects] = {
    "if_click",      "if_close",        "if_dragover",     "if_blip",          "if_blip",
    "if_click",      "if_click",        "if_move_art",     "if_move_navy",     "if_assault",
    "if_build_structure", "if_build_navy", "if_done_army", "if_done_navy",     "if_disband_army",
    "if_disband_navy", "land_cheer",    "land_death",      "sea_cheer",        "sea_death",
    "land_cannon1",  "land_cannon2",    "land_cannon3",    "if_done_army",     "if_done_army",
    "land_cannon2",  "sea_cannon2",     "land_sword1",     "land_sword2",      "land_sword3",
    "land_musket1",  "land_musket2",    "land_musket3",    "land_cannon1",     "land_cannon2",
    "land_cannon3",  "sea_cannon1",     "sea_cannon2",     "sea_cannon3",      "if_tb_merchant",
    "if_revolt2",    "if_event",        "if_random1",      "if_random2",       "if_war",
    "if_booh",       "if_random1",      "if_random2",      "if_event",         "if_booh",
    "sea_init",      "if_explore",      "if_eyr_init",     "if_tb_colonist",   "if_tb_diplomat",
    "if_tb_trade",   "if_nope",         "if_done_structure", "if_GIM_failure", "if_done_structure",
    "if_done_structure", "if_GIM_success", "if_GIM_failure", "if_move_army",   "if_move_cav",
};

// Slot 27 gives sfx/Wave/land_sword1.wav; a slot outside the table gives an empty string.
std::string EffectFile(int slot)
{
    if (slot < 0 || slot >= kStartupEffects)
        return {};
    return std::string("sfx/Wave/") + kEffectNames[slot] + ".wav";
}

namespace {

void MusicUpdateHook()
{
    if (gpSound)
        gpSound->MusicUpdate();
}

// The file system path of a game path, when it can be opened for reading.
bool Readable(const char* file, std::string& full)
{
    if (!file || !*file)
        return false;
    // Works on a copy, as game paths may use backslashes while the lookup gets forward slashes.
    std::string name(file);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    GameFileLocation where;
    if (!LocateGameFile(name.c_str(), where))
        return false;
    // Only a regular file: a pipe in a sound's place would block the mixer.
    FILE* f = Hollin::openRegularFile(where.fullPath.c_str(), "rb");
    if (!f)
        return false;
    // Opened only as a test; the backend opens the file again by its path. The result is written
    // only on success.
    std::fclose(f);
    full = where.fullPath;
    return true;
}

}  // namespace

// ------------------------------------------------------------ CSound

void CSound::Play(int a) { Play(a, PlayType::_Once_, m_nVolume, kCentrePan); }

// The count must be above 0 because of the modulo. A slot given twice is twice as likely.
void CSound::PlayPick(const int* slots, int count) { Play(slots[UiRand() % count]); }

void CSound::Play(int a, int b)
{
    const int s[] = {a, b};
    PlayPick(s, 2);
}

void CSound::Play(int a, int b, int c)
{
    const int s[] = {a, b, c};
    PlayPick(s, 3);
}

void CSound::Play(int a, int b, int c, int d)
{
    const int s[] = {a, b, c, d};
    PlayPick(s, 4);
}

void CSound::Play(int a, int b, int c, int d, int e)
{
    const int s[] = {a, b, c, d, e};
    PlayPick(s, 5);
}

// ------------------------------------------------------------ CSimpleSound

CSimpleSound::CSimpleSound() : CSimpleSound(CreateMixerBackend()) {}

// The methods use the backend without a null check, so a caller has to pass a real one; it may be
// one without a device.
CSimpleSound::CSimpleSound(std::unique_ptr<CSoundBackend> backend) : m_backend(std::move(backend))
{
    gParserHooks.MusicUpdate = MusicUpdateHook;
}

CSimpleSound::~CSimpleSound()
{
    // Has to come before the reset, since freeing the track goes through the backend.
    StopMusic();
    m_backend.reset();
    // Another sound object may already have taken the global pointer, which then stays.
    if (gpSound == this)
        gpSound = nullptr;
    gParserHooks.MusicUpdate = nullptr;
}

// Answers 1 once the file is readable, even if the backend then fails to decode it; IsLoaded tells
// whether the slot can be played.
int CSimpleSound::AddSound(int slot, const char* file, Voices)
{
    if (slot < 0 || slot >= NUM_BUFFERS_SOURCES) {
        HX_assert_failed("handle < NUM_BUFFERS_SOURCES", __FILE__, __LINE__);
        return 0;
    }
    if (m_loaded[slot])
        HX_assert_failed("!mSounds[handle]", __FILE__, __LINE__);
    // The old effect goes before the new file is looked up, so a missing file leaves the slot
    // empty and not with its former sound.
    m_backend->FreeEffect(slot);
    m_loaded[slot] = false;
    m_playing[slot] = 0;
    std::string full;
    if (!Readable(file, full)) {
        s_log.error("Sound effect %s is missing or not a regular file; it stays silent", file ? file : "");
        return 0;
    }
    // Without a device the slot counts as loaded and stays silent.
    m_loaded[slot] = m_backend->HasDevice() ? m_backend->LoadEffect(slot, full) : true;
    order.push_back(slot);
    return 1;
}

// The volume and pan arguments are not used; a slot's loudness comes from the Volume methods.
void CSimpleSound::Play(int slot, PlayType type, int, int)
{
    if (slot < 0 || slot >= NUM_BUFFERS_SOURCES) {
        HX_assert_failed("id < NUM_BUFFERS_SOURCES", __FILE__, __LINE__);
        return;
    }
    if (!m_loaded[slot]) {
        HX_assert_failed("mSounds[id]", __FILE__, __LINE__);
        return;
    }
    if (type != PlayType::_Once_)
        HX_assert_failed("type == _Once_", __FILE__, __LINE__);
    // Returns before the playing flag is set, so without a device IsPlaying answers 0.
    if (!m_backend->HasDevice())
        return;
    m_backend->PlayEffect(slot);
    m_playing[slot] = 1;
}

// Slots that are not loaded are passed over, so a volume has to be set after AddSound.
void CSimpleSound::Volume(int slot, int volume)
{
    if (slot >= 0 && slot < NUM_BUFFERS_SOURCES && m_loaded[slot])
        m_backend->EffectVolume(slot, QuickTimeVolume(volume));
}

void CSimpleSound::Volume(int volume)
{
    for (int i = 0; i < NUM_BUFFERS_SOURCES; ++i)
        Volume(i, volume);
    m_nVolume = 128;
}

int CSimpleSound::IsPlaying(int slot)
{
    if (slot < 0 || slot >= NUM_BUFFERS_SOURCES || !m_loaded[slot] || !m_playing[slot])
        return 0;
    // Once the end is seen the flag drops, and the backend is not asked again until the next Play.
    if (!m_backend->EffectPlaying(slot)) {
        m_playing[slot] = 0;
        return 0;
    }
    return 1;
}

int CSimpleSound::MusicPlay(const char* file)
{
    if (nomusic)
        return 0;
    // Comes before the file check, so a missing file also ends the track that was playing.
    StopMusic();
    std::string full;
    if (!Readable(file, full))
        return 0;
    if (m_backend->LoadMusic(full)) {
        m_music = true;
        m_backend->PlayMusic();
        m_musicPlaying = 1;
    }
    // Reached after a failed decode too, with both music flags still clear; MusicPlaying tells
    // whether a track really started.
    return 1;
}

void CSimpleSound::StopMusic()
{
    // Makes a repeated call harmless: MusicPlay and the destructor call this whether or not a
    // track is loaded.
    if (!m_music)
        return;
    m_backend->FreeMusic();
    m_music = false;
    m_musicPlaying = 0;
}

void CSimpleSound::MusicVolume(int volume)
{
    if (m_music)
        m_backend->MusicVolume(QuickTimeVolume(volume));
}

// Answers 0 when no track is loaded or the track has ended, which is the sign for the song handler
// to start another.
int CSimpleSound::MusicPlaying()
{
    if (!m_music || !m_musicPlaying)
        return 0;
    if (!m_backend->MusicPlaying()) {
        m_musicPlaying = 0;
        return 0;
    }
    return 1;
}

// SDL_mixer still counts paused music as playing, so a pause does not make the song handler switch
// songs.
void CSimpleSound::PauseAll() { m_backend->PauseAll(); }

void CSimpleSound::ResumeAll() { m_backend->ResumeAll(); }

bool CSimpleSound::IsLoaded(int slot) const { return slot >= 0 && slot < NUM_BUFFERS_SOURCES && m_loaded[slot]; }

bool CSimpleSound::HasDevice() const { return m_backend->HasDevice(); }

void TickleQTSoundtrack()
{
    if (gpSound && !nomusic)
        gpSound->MusicUpdate();
}
