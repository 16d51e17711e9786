// The sound object over a recording backend and over the real mixer on
// SDL's dummy driver; the music handler's playlists.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <type_traits>
#include <unistd.h>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "RecordingBackend.h"
#include "foundation/Random.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "sound/Song.h"
#include "sound/Sound.h"
#include "sound/SoundBackend.h"
#include "sounddata/SoundMaker.h"

namespace fs = std::filesystem;
using soundtest::Record;
using soundtest::RecordingBackend;

namespace {

// The log lines written while it lives.
struct LogLines {
    // Static because the sink lambda captures nothing and so cannot reach an instance. Two live
    // objects would share this list, and building the second would empty it for both.
    static inline std::vector<std::string> lines;
    LogLines()
    {
        lines.clear();
        Hollin::setLogSink([](const char* line) { lines.emplace_back(line); });
    }
    // Detaches the sink by setting null; a sink that was set before this object is not put back.
    ~LogLines() { Hollin::setLogSink(nullptr); }
    int Count(const std::string& text) const
    {
        int n = 0;
        // The comparison adds 1 per matching line, so a line that holds the text twice still
        // counts once.
        for (const std::string& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }
};

// The slot-9 Play can never be reached with a literal type.
static_assert(!std::is_convertible_v<int, PlayType>);

std::unique_ptr<CSimpleSound> Recording(std::shared_ptr<Record> r)
{
    // The backend gets its own share of the record, so the test can read and change the same
    // record while the sound object owns the backend.
    return std::make_unique<CSimpleSound>(std::make_unique<RecordingBackend>(std::move(r)));
}

TEST(Effects, RandomPicksDrawFromTheInterfaceGeneratorOnly)
{
    auto r = std::make_shared<Record>();
    auto sound = Recording(r);
    for (int slot = 0; slot < kStartupEffects; ++slot)
        ASSERT_EQ(sound->AddSound(slot, EffectFile(slot).c_str(), CSound::VOICES_DEFAULT), 1) << slot;
    GameSrand(99);
    // Taken after seeding and compared at the end of the test: a single draw from the game's
    // generator by any Play in between would change the state.
    const uint32_t game = GameRandom().GetState();
    UiSrand(7);
    // A second generator with the seed just given to the interface replays its sequence. Play must
    // draw exactly once per call, or the two fall out of step and the later picks differ.
    CRandomGenerator expected(7);
    std::vector<int> want;
    for (int i = 0; i < 100; ++i) {
        sound->Play(3, 4);
        want.push_back(expected.Next() % 2 == 0 ? 3 : 4);
    }
    EXPECT_EQ(r->played, want);
    // Picks of three to five take the argument at the remainder.
    r->played.clear();
    UiSrand(11);
    CRandomGenerator again(11);
    sound->Play(10, 11, 12);
    sound->Play(20, 21, 22, 23);
    sound->Play(30, 31, 32, 33, 34);
    // The initialisers run left to right, so the three draws pair with the three Play calls in
    // order. A first draw with remainder 2 of 3 expects slot 10 + 2 = 12.
    const int a = again.Next() % 3, b = again.Next() % 4, c = again.Next() % 5;
    EXPECT_EQ(r->played, (std::vector<int>{10 + a, 20 + b, 30 + c}));
    EXPECT_EQ(GameRandom().GetState(), game);
}

TEST(Effects, VolumeAbove99IsFullAndBelowIsGivenAsItStands)
{
    auto r = std::make_shared<Record>();
    auto sound = Recording(r);
    ASSERT_EQ(sound->AddSound(0, "sfx/Wave/if_click.wav", CSound::VOICES_DEFAULT), 1);
    // The step lies between 99 and 100: 99 reaches the backend as 99, while 100 and anything
    // larger tried here arrive as 256. The default volume reads 128 throughout, so setting a
    // volume must not move it.
    const struct {
        int volume, given;
    } cases[] = {{50, 50}, {99, 99}, {100, 256}, {250, 256}};
    for (const auto& k : cases) {
        sound->Volume(k.volume);
        EXPECT_EQ(r->effectVolume[0], k.given) << k.volume;
        EXPECT_EQ(sound->GetDefaultVolume(), 128);
    }
    // With two arguments the slot comes first and the volume second. The loop left slot 0 at 256,
    // so reading 99 shows that this call took effect.
    sound->Volume(0, 99);
    EXPECT_EQ(r->effectVolume[0], 99);
    // An empty slot is left alone.
    sound->Volume(5, 50);
    EXPECT_EQ(r->effectVolume[5], 0);
}

TEST(Effects, PlayingASoundingSlotRestartsItAndIsPlayingClearsItsFlag)
{
    auto r = std::make_shared<Record>();
    auto sound = Recording(r);
    ASSERT_EQ(sound->AddSound(5, "sfx\\Wave\\if_click.wav", CSound::VOICES_DEFAULT), 1);
    EXPECT_EQ(sound->IsPlaying(5), 0) << "loaded, not played";
    sound->Play(5);
    // Played again while the first is still sounding; the backend must see both calls, so the
    // expected list holds 5 twice.
    sound->Play(5);
    EXPECT_EQ(r->played, (std::vector<int>{5, 5}));
    EXPECT_EQ(sound->IsPlaying(5), 1);
    // The test stands in for the effect reaching its end, since the recording backend makes no
    // sound that could run out.
    r->sounding[5] = false;
    // This call changes state as well as asking: finding the backend silent, it clears the slot's
    // flag. That is why the later call returns 0 although the backend reports sounding again.
    EXPECT_EQ(sound->IsPlaying(5), 0);
    // The flag stays cleared until the slot is played again.
    r->sounding[5] = true;
    EXPECT_EQ(sound->IsPlaying(5), 0);
    sound->Play(5);
    EXPECT_EQ(sound->IsPlaying(5), 1);
}

TEST(Effects, SlotsOutsideTheTableAndMissingFilesLoadNothing)
{
    auto r = std::make_shared<Record>();
    auto sound = Recording(r);
    // The file is one that loads in other tests, so the 0 here and for -1 comes from the slot
    // number and not from the path.
    EXPECT_EQ(sound->AddSound(128, "sfx/Wave/if_click.wav", CSound::VOICES_DEFAULT), 0);
    EXPECT_EQ(sound->AddSound(-1, "sfx/Wave/if_click.wav", CSound::VOICES_DEFAULT), 0);
    {
        // A missing effect was silent without a word.
        LogLines log;
        EXPECT_EQ(sound->AddSound(7, "sfx/Wave/no_such_sound.wav", CSound::VOICES_DEFAULT), 0);
        EXPECT_EQ(log.Count("Sound effect sfx/Wave/no_such_sound.wav is missing"), 1);
    }
    EXPECT_EQ(sound->AddSound(8, "../outside.wav", CSound::VOICES_DEFAULT), 0);
    // Covers the four refusals above together: none of them may have reached the backend.
    EXPECT_TRUE(r->loaded.empty());
    sound->Play(128);
    sound->Play(7);
    EXPECT_TRUE(r->played.empty());
    EXPECT_EQ(sound->IsPlaying(7), 0);
    EXPECT_EQ(sound->IsPlaying(128), 0);
    // Letter case does not matter.
    EXPECT_EQ(sound->AddSound(9, "SFX/wave/IF_gim_FAILURE.WAV", CSound::VOICES_DEFAULT), 1);
    EXPECT_TRUE(sound->IsLoaded(9));
}

TEST(Effects, WithoutADeviceSlotsLoadAndNothingSounds)
{
    auto r = std::make_shared<Record>();
    r->device = false;
    auto sound = Recording(r);
    // Loading reports 1 even with no device, so a successful AddSound does not mean that the
    // effect will be heard.
    EXPECT_EQ(sound->AddSound(0, "sfx/Wave/if_click.wav", CSound::VOICES_DEFAULT), 1);
    EXPECT_TRUE(sound->IsLoaded(0));
    sound->Play(0);
    EXPECT_TRUE(r->played.empty());
    EXPECT_EQ(sound->IsPlaying(0), 0);
}

TEST(Effects, NoMusicPlaysNoTrack)
{
    auto r = std::make_shared<Record>();
    auto sound = Recording(r);
    // A global that outlives the test, so it has to be back at 0 before the end or later tests in
    // this process would run with music off.
    nomusic = 1;
    EXPECT_EQ(sound->MusicPlay("music/frontend_overture.mp3"), 0);
    EXPECT_EQ(sound->MusicPlaying(), 0);
    nomusic = 0;
    EXPECT_EQ(sound->MusicPlay("music/frontend_overture.mp3"), 1);
    EXPECT_EQ(sound->MusicPlaying(), 1);
    sound->MusicVolume(100);
    EXPECT_EQ(r->musicVolume, 256);
    // A failed start is not neutral: the track that was playing is stopped before the new one
    // turns out to be missing, so the result is silence.
    EXPECT_EQ(sound->MusicPlay("music/no_such_song.mp3"), 0);
    EXPECT_EQ(sound->MusicPlaying(), 0) << "the old track stopped";
}

// ------------------------------------------------------------ the mixer

// Polls until the condition holds or the time is up.
template <class F>
bool Within(std::chrono::milliseconds limit, F condition)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more after the deadline, so a condition that came true during the last 10 ms
    // sleep still counts.
    return condition();
}

TEST(Mixer, TheSampleEffectsLoadAndAnEffectPlaysToItsEnd)
{
    CSimpleSound sound;
    ASSERT_TRUE(sound.HasDevice()) << "the dummy driver opens a device";
    for (int slot = 0; slot < kStartupEffects; ++slot)
        ASSERT_EQ(sound.AddSound(slot, EffectFile(slot).c_str(), CSound::VOICES_DEFAULT), 1) << slot;
    for (int slot = 0; slot < kStartupEffects; ++slot)
        EXPECT_TRUE(sound.IsLoaded(slot)) << slot;
    sound.Volume(100);
    sound.Play(3);
    EXPECT_EQ(sound.IsPlaying(3), 1);
    // Polled because the real mixer plays in real time; the limit only bounds a failing run, and a
    // passing one goes on as soon as the effect ends.
    EXPECT_TRUE(Within(std::chrono::milliseconds(3000), [&] { return sound.IsPlaying(3) == 0; }));
}

TEST(Mixer, AGeneratedSongPlaysToItsEnd)
{
    const auto bytes = vt2tools::Mp3Bytes(vt2tools::SynthesiseMelody(5, 0.4), vt2tools::kSoundRate);
    ASSERT_FALSE(bytes.empty());
    std::string full;
    // Turns the game-relative name into the full path for writing. MusicPlay below is given the
    // relative name, so the two literals must stay the same.
    ASSERT_TRUE(GameFileWritePath("music/test_short_song.mp3", full));
    ASSERT_TRUE(vt2tools::WriteFile(full, bytes));
    CSimpleSound sound;
    ASSERT_TRUE(sound.HasDevice());
    ASSERT_EQ(sound.MusicPlay("music/test_short_song.mp3"), 1);
    sound.MusicVolume(50);
    EXPECT_EQ(sound.MusicPlaying(), 1);
    EXPECT_TRUE(Within(std::chrono::milliseconds(5000), [&] { return sound.MusicPlaying() == 0; }));
    fs::remove(full);
}

TEST(Mixer, TheMoviePagesPauseLeavesTheObjectUsable)
{
    CSimpleSound sound;
    ASSERT_EQ(sound.AddSound(1, EffectFile(1).c_str(), CSound::VOICES_DEFAULT), 1);
    sound.PauseAll();
    sound.ResumeAll();
    sound.Play(1);
    EXPECT_TRUE(Within(std::chrono::milliseconds(3000), [&] { return sound.IsPlaying(1) == 0; }));
}

// ------------------------------------------------------------ playlists

class Playlists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folders; a leftover folder under the same id is removed first.
        root = fs::temp_directory_path() / ("vt2_playlists_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data" / "tunes");
        fs::create_directories(root / "user");
        SetGameFoldersForTest((root / "data").c_str(), (root / "user").c_str());
        std::snprintf(savedPath, sizeof savedPath, "%s", MusicPath);
        std::snprintf(MusicPath, sizeof MusicPath, "%s", "tunes");
        savedSound = gpSound;
        // The playlists' songs are played through this global, so swapping it sends every song
        // start into r, where the tests read it.
        gpSound = new CSimpleSound(std::make_unique<RecordingBackend>(r));
        CSong::Clock = [] { return now; };
        now = 1000;
    }
    void TearDown() override
    {
        // The song object goes before the sound object it plays through. A test that made no song
        // leaves the pointer null, which delete accepts.
        delete gpSong;
        delete gpSound;
        gpSound = savedSound;
        CSong::Clock = nullptr;
        szModDir[0] = '\0';
        std::snprintf(MusicPath, sizeof MusicPath, "%s", savedPath);
        SetGameFoldersForTest(nullptr, nullptr);
        fs::remove_all(root);
    }
    void Write(const fs::path& rel, const std::string& bytes)
    {
        fs::create_directories((root / "data" / rel).parent_path());
        // Binary mode keeps the line ends exactly as the test spells them. The temporary stream
        // closes at the end of the statement, so the file is complete when a song object reads it.
        std::ofstream(root / "data" / rel, std::ios::binary) << bytes;
    }
    std::string Data(const char* rel) { return (root / "data" / rel).string(); }

    fs::path root;
    char savedPath[1024] = {};
    CSimpleSound* savedSound = nullptr;
    std::shared_ptr<Record> r = std::make_shared<Record>();
    CSong* gpSong = nullptr;
    // Static so that the captureless lambda set as CSong::Clock can read it; SetUp puts it back to
    // 1000 for each test.
    static inline uint32_t now = 0;
};

TEST_F(Playlists, LinesOfThreeCharactersOrMoreAreSongsWhateverTheLineEnds)
{
    // Mixes CRLF, LF, a lone CR after "harbour" and no line end at all after "last". The lines
    // "ab" and "x" are under three characters and drop out.
    Write("tunes/frontend.txt", "overture\r\n\r\nab\r\nx\nharbour\rlast");
    // File numbers are the leading digits of the years, one below the century: 14.txt fills
    // kCentury15 and 15.txt fills kCentury16.
    Write("tunes/14.txt", "\r\n\r\nab\r\n");
    Write("tunes/15.txt", "one\n");
    gpSong = new CSong;
    EXPECT_EQ(gpSong->List(CSong::kFrontEnd), (std::vector<std::string>{"overture", "harbour", "last"}));
    EXPECT_TRUE(gpSong->List(CSong::kCentury15).empty());
    EXPECT_EQ(gpSong->List(CSong::kCentury16), std::vector<std::string>{"one"});
    EXPECT_TRUE(gpSong->List(CSong::kCentury18).empty()) << "a missing list is empty";
}

// Damaged and missing playlists and missing songs were never told; a huge
// playlist delayed every start while its lines were read.
TEST_F(Playlists, DamagedOrMissingListsAndMissingSongsAreTold)
{
    // The hex escape stops at 'n', which is no hexadecimal digit; a following letter from a to f
    // would become part of it.
    Write("tunes/frontend.txt", "overture\r\nbad\x01name\r\n" + std::string(300, 'k') + "\r\nharbour\r\n");
    // One byte over the limit, 65536 + 1 = 65537, which is the size the log line must name.
    Write("tunes/14.txt", std::string(CSong::kMostPlayListBytes + 1, 'a'));
    Write("tunes/16.txt", "one\n");
    // Must exist before the CSong, whose constructor reads the lists and writes the lines counted
    // here.
    LogLines log;
    gpSong = new CSong;
    EXPECT_EQ(gpSong->List(CSong::kFrontEnd), (std::vector<std::string>{"overture", "harbour"}));
    EXPECT_EQ(log.Count("Playlist tunes/frontend.txt holds a line that is no song name (\"bad"), 1);
    EXPECT_EQ(log.Count("Playlist tunes/frontend.txt holds a line that is no song name (\"kkkk"), 1);
    EXPECT_TRUE(gpSong->List(CSong::kCentury15).empty());
    EXPECT_EQ(log.Count("Playlist tunes/14.txt holds 65537 bytes, more than a playlist's 65536: it is not read"), 1);
    EXPECT_EQ(log.Count("Playlist tunes/15.txt is missing"), 1);
    // Neither front-end song is there: each is told once, however often tried.
    for (int i = 0; i < 20; ++i) {
        // Steps a whole retry wait each round so that every Update is due to try again; twenty
        // rounds give both songs their turn.
        now += CSong::kRetryMs;
        gpSong->Update();
    }
    EXPECT_TRUE(r->music.empty());
    EXPECT_EQ(log.Count("Song tunes/overture.mp3 is missing or cannot be played"), 1);
    EXPECT_EQ(log.Count("Song tunes/harbour.mp3 is missing or cannot be played"), 1);
}

TEST_F(Playlists, TheCenturyOfTheGameDateChoosesTheList)
{
    // 1499 and 1500 pin the change of century. A year before the lists begin, and any year outside
    // a game, falls back to the front-end list.
    const struct {
        bool inGame;
        int year;
        CSong::PlayList list;
    } cases[] = {
        {true, 1419, CSong::kCentury15}, {true, 1499, CSong::kCentury15}, {true, 1500, CSong::kCentury16},
        {true, 1700, CSong::kCentury18}, {true, 1820, CSong::kCentury18}, {true, 1300, CSong::kFrontEnd},
        {false, 1500, CSong::kFrontEnd},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CSong::ListForYear(k.inGame, k.year), k.list) << k.year << (k.inGame ? " in a game" : "");
}

TEST_F(Playlists, AnEmptyListPlaysNothingAndTheGameGeneratorIsNotDrawn)
{
    Write("tunes/frontend.txt", "\r\nab\r\n");
    GameSrand(3);
    const uint32_t game = GameRandom().GetState();
    gpSong = new CSong;
    for (int i = 0; i < 5; ++i)
        gpSong->Update();
    EXPECT_TRUE(r->music.empty());
    EXPECT_EQ(GameRandom().GetState(), game);
}

TEST_F(Playlists, TheModsCopyComesFirstThenTheMusicFolder)
{
    Write("tunes/frontend.txt", "intro\r\n");
    Write("tunes/intro.mp3", "plain");
    Write("mymod/tunes/intro.mp3", "mod");
    // Set before the CSong is made, because the constructor already starts the first song and
    // looks for it in the mod's folder.
    std::snprintf(szModDir, sizeof szModDir, "%s", "mymod");
    gpSong = new CSong;
    ASSERT_EQ(r->music.size(), 1u);
    EXPECT_EQ(fs::path(r->music[0]), fs::path(Data("mymod/tunes/intro.mp3")));
    // A mod without the song plays the music folder's.
    fs::remove(root / "data" / "mymod" / "tunes" / "intro.mp3");
    // Ending the song lets Update start another. The list holds one name, so the same song comes
    // round and only the folder it is found in can differ.
    r->musicSounding = false;
    gpSong->Update();
    ASSERT_EQ(r->music.size(), 2u);
    EXPECT_EQ(fs::path(r->music[1]), fs::path(Data("tunes/intro.mp3")));
}

TEST_F(Playlists, ASongThatWouldNotOpenWaitsFiveSecondsAndTheNextSongFollowsAnEnd)
{
    Write("tunes/frontend.txt", "later\r\n");
    GameSrand(17);
    const uint32_t game = GameRandom().GetState();
    // The constructor's try at 1000 fails because the file does not exist yet, and the retry wait
    // runs from there. At 2000 Update must still hold back; adding kRetryMs to that passes the
    // wait.
    gpSong = new CSong;
    EXPECT_TRUE(r->music.empty());
    Write("tunes/later.mp3", "song");
    now += 1000;
    gpSong->Update();
    EXPECT_TRUE(r->music.empty()) << "not tried again within 5 s";
    now += CSong::kRetryMs;
    gpSong->Update();
    ASSERT_EQ(r->music.size(), 1u);
    gpSong->Update();
    EXPECT_EQ(r->music.size(), 1u) << "still playing";
    r->musicSounding = false;
    gpSong->Update();
    EXPECT_EQ(r->music.size(), 2u) << "the next song within a frame of the end";
    EXPECT_EQ(GameRandom().GetState(), game) << "song changes draw from the interface generator";
    // Volume hands back the 100 it was given, while the backend receives 256, as with effects.
    EXPECT_EQ(gpSong->Volume(100), 100);
    EXPECT_EQ(r->musicVolume, 256);
}

TEST_F(Playlists, WithMusicOffTheListsLoadAndNoSongStarts)
{
    Write("tunes/frontend.txt", "intro\r\n");
    Write("tunes/intro.mp3", "plain");
    // Switched off before construction, since the constructor would otherwise start the song at
    // once. No Update follows the reset to 0, so nothing can start before the checks.
    nomusic = 1;
    gpSong = new CSong;
    gpSong->Update();
    nomusic = 0;
    EXPECT_EQ(gpSong->List(CSong::kFrontEnd).size(), 1u);
    EXPECT_TRUE(r->music.empty());
}

}  // namespace
