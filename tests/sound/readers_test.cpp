// The battle sound patterns, the WAV reader, the CD player over the media
// control stub and the spectrum analyser's transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "RecordingBackend.h"
#include "foundation/Random.h"
#include "sound/CDPlayer.h"
#include "sound/Pattern.h"
#include "sound/Speech.h"
#include "sound/WAVLoader.h"

namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------ patterns

constexpr SRow PlayRow(int steps, int slot, uint8_t volume = 128, int8_t choices = 0)
{
    // The braces forbid narrowing, hence the cast; steps above 255 would wrap. With choices at 0
    // the tests expect the first of the three slots, so PlayRow(1, 3) sounds slot 3 and leaves 4
    // and 5 unused.
    return SRow{SRow::kPlay, static_cast<uint8_t>(steps), 98, {slot, slot + 1, slot + 2}, volume, 128, choices};
}
constexpr SRow Row(uint32_t type, int parameter) { return SRow{type, static_cast<uint8_t>(parameter), 86, {}, 128, 128, 0}; }

// Stands for a pattern without a place on the map: distance then plays no part, and the volume in
// the row decides.
const CPoint kNowhere(-1, -1);

TEST(Patterns, TheFirstCallPlaysRowZeroAtOnceAndAPeriodSpacesTheSteps)
{
    soundtest::RecordingSound sound;
    SRow rows[] = {PlayRow(1, 3), PlayRow(1, 4), Row(SRow::kEnd, 0)};
    // With a period of 3, call 1 plays slot 3, calls 2 and 3 are silent, call 4 plays slot 4,
    // calls 5 and 6 are silent, and call 7 reaches the end row and returns 0.
    CPattern p(rows, 3, kNowhere);
    EXPECT_EQ(p.UpdateSong({}), 1);
    EXPECT_EQ(sound.record->played, std::vector<int>{3});
    EXPECT_EQ(p.UpdateSong({}), 1);
    EXPECT_EQ(p.UpdateSong({}), 1);
    EXPECT_EQ(sound.Count(), 1u) << "two calls of the period";
    EXPECT_EQ(p.UpdateSong({}), 1);
    EXPECT_EQ(sound.record->played, (std::vector<int>{3, 4}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(p.UpdateSong({}), 1);
    EXPECT_EQ(p.UpdateSong({}), 0) << "the end row";
}

TEST(Patterns, AParameterOf0LetsTheNextRowRunInTheSameStep)
{
    soundtest::RecordingSound sound;
    // The third row's parameter of 2 ends the step. The jump therefore waits for a later call, and
    // the first call plays three sounds rather than going round again.
    SRow rows[] = {PlayRow(0, 10), PlayRow(0, 20), PlayRow(2, 30), Row(SRow::kJump, 0)};
    CPattern p(rows, 1, kNowhere);
    p.UpdateSong({});
    EXPECT_EQ(sound.record->played, (std::vector<int>{10, 20, 30}));
}

TEST(Patterns, AWaitRowHoldsTheNextRowItsSteps)
{
    soundtest::RecordingSound sound;
    // The wait row takes up calls 1 to 3, so slot 5 is first heard on call 4.
    SRow rows[] = {Row(SRow::kWait, 3), PlayRow(1, 5), Row(SRow::kEnd, 0)};
    CPattern p(rows, 1, kNowhere);
    for (int call = 1; call <= 3; ++call) {
        p.UpdateSong({});
        EXPECT_EQ(sound.Count(), 0u) << call;
    }
    p.UpdateSong({});
    EXPECT_EQ(sound.record->played, std::vector<int>{5});
}

TEST(Patterns, DistanceQuietensAndAt1536PixelsNothingSounds)
{
    soundtest::RecordingSound sound;
    SRow rows[] = {PlayRow(1, 7), Row(SRow::kJump, 0)};
    // The volumes fit 192 less a whole-number eighth of the distance: 1535 / 8 is 191, which
    // leaves 1, while 1536 / 8 is 192, which leaves 0. Farther away, as at -5000, the volume stays
    // at 0 and does not go negative.
    const struct {
        int x;
        int volume;
        bool heard;
    } cases[] = {{0, 192, true}, {8, 191, true}, {1535, 1, true}, {1536, 0, false}, {-5000, 0, false}};
    for (const auto& k : cases) {
        // The record is shared by all the cases, so it is emptied to make Count() cover this case
        // alone. The new pattern in turn starts at row zero, which sounds on the first call.
        sound.Reset();
        CPattern p(rows, 1, CPoint(0, 0));
        EXPECT_EQ(p.CalculatePan(CPoint(k.x, 0)).volume, k.volume) << k.x;
        p.UpdateSong(CPoint(k.x, 0));
        EXPECT_EQ(sound.Count(), k.heard ? 1u : 0u) << k.x;
    }
    CPattern p(rows, 1, CPoint(0, 0));
    // Pan is 128 in the middle and moves against the listener's offset from the pattern. An offset
    // of -100 is held to 64 and gives 192; an offset of 10 is within the limit and gives 118.
    EXPECT_EQ(p.CalculatePan(CPoint(-100, 0)).pan, 128 + 64);
    EXPECT_EQ(p.CalculatePan(CPoint(10, 0)).pan, 128 - 10);
}

TEST(Patterns, WithoutAPositionTheRowsVolumeCounts)
{
    soundtest::RecordingSound sound;
    // A row volume of 0 keeps the sound from the backend, yet the slot is still picked and stored
    // in m_nCurrentSound.
    SRow rows[] = {PlayRow(1, 7, 0), Row(SRow::kJump, 0)};
    CPattern p(rows, 1, kNowhere);
    p.UpdateSong({});
    EXPECT_EQ(sound.Count(), 0u);
    EXPECT_EQ(p.m_nCurrentSound, 7) << "chosen all the same";
}

TEST(Patterns, PicksAmongThreeDrawFromTheInterfaceGenerator)
{
    soundtest::RecordingSound sound;
    GameSrand(5);
    // Saved to show at the end that picking sounds leaves the game's own generator where it was; a
    // draw from it here would change the game's later random results.
    const uint32_t game = GameRandom().GetState();
    UiSrand(21);
    // Runs in step with the interface generator from the same seed. It is advanced only when a
    // sound was heard, so the lists agree only if each sound played costs exactly one draw.
    CRandomGenerator expected(21);
    CPattern p(MusketLandCombat, 1, kNowhere);
    std::vector<int> want;
    for (int i = 0; i < 200; ++i) {
        const size_t before = sound.Count();
        p.UpdateSong({});
        if (sound.Count() > before)
            want.push_back(30 + expected.Next() % 3);
    }
    EXPECT_EQ(sound.record->played, want);
    // Two empty lists would also be equal, so this makes sure that the 200 calls really compared a
    // number of picks.
    EXPECT_GT(want.size(), 10u);
    EXPECT_EQ(GameRandom().GetState(), game);
}

TEST(Patterns, TheSiegeCannonFiresOnceThenWaitsForEver)
{
    soundtest::RecordingSound sound;
    CPattern p(CannonLandCombat, 1, kNowhere);
    // Returning 1 throughout means the pattern stays alive although it is silent; a 0 would tell a
    // pattern list to delete it.
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(p.UpdateSong({}), 1);
    EXPECT_EQ(sound.Count(), 1u);
    p.Init();
    p.UpdateSong({});
    EXPECT_EQ(sound.Count(), 2u) << "rewound, it fires again at once";
}

TEST(Patterns, TheListKeepsAPatternOnceAndDeletesOneThatEnded)
{
    soundtest::RecordingSound sound;
    CPatternList list;
    SRow endless[] = {PlayRow(1, 1), Row(SRow::kJump, 0)};
    SRow once[] = {Row(SRow::kEnd, 0)};
    // This pattern is on the stack, so the list must not delete it. Its jump row keeps it from
    // ending, and it is taken out by hand below before it goes out of scope.
    CPattern kept(endless, 1, kNowhere);
    list.AddPattern(&kept);
    list.AddPattern(&kept);
    EXPECT_EQ(list.GetSize(), 1);
    // Allocated with new because the list deletes a pattern once it ends, and this one ends at its
    // first update.
    list.AddPattern(new CPattern(once, 1, kNowhere));
    list.UpdatePatterns(CPoint(0, 0));
    EXPECT_EQ(list.GetSize(), 1) << "the ended one is gone (and deleted)";
    EXPECT_TRUE(list.Contains(&kept));
    list.RemovePattern(&kept);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(Patterns, ACircleOfJumpsEndsThePattern)
{
    // Neither jump uses up a step, so following them without a limit would keep UpdateSong from
    // returning. The pattern has to give up within the call and report its end.
    SRow rows[] = {Row(SRow::kJump, 1), Row(SRow::kJump, 0)};
    CPattern p(rows, 1, kNowhere);
    EXPECT_EQ(p.UpdateSong({}), 0);
}

// ------------------------------------------------------------ WAV reader

struct WavShape {
    // The defaults describe a file the reader accepts: mono, 16-bit, 20 samples in 40 bytes. Each
    // test changes only what it is about.
    uint16_t tag = 1, channels = 1, bits = 16;
    uint32_t rate = 22050;
    size_t dataBytes = 40;
    size_t junkAfter = 0;     // bytes after the RIFF data
    size_t leftOver = 0;      // bytes of the RIFF size no chunk fills
    size_t oddChunk = 0;      // size of an odd "LIST" chunk before the data, with its pad
    bool format = true, data = true;
    // Must be at least 16, as WavFile pads the chunk with formatSize - 16 zero bytes and that
    // unsigned difference would wrap below it.
    uint32_t formatSize = 16;
};

// Writes the low n bytes of v, lowest first, as RIFF files store numbers, whatever the byte order
// of the machine: Le(4000, 4) gives A0 0F 00 00.
std::string Le(uint32_t v, int n)
{
    std::string s;
    for (int k = 0; k < n; ++k)
        s += static_cast<char>((v >> (8 * k)) & 255);
    return s;
}

// Builds the body first because the RIFF size in front must count it. By default that is 4 bytes
// for "WAVE", 24 for the format chunk and 48 for the data chunk: a size of 76 in a file of 84
// bytes.
std::string WavFile(const WavShape& w)
{
    std::string body = "WAVE";
    if (w.format) {
        body += "fmt " + Le(w.formatSize, 4) + Le(w.tag, 2) + Le(w.channels, 2) + Le(w.rate, 4) +
                Le(w.rate * w.channels * w.bits / 8, 4) + Le(w.channels * w.bits / 8, 2) + Le(w.bits, 2);
        body += std::string(w.formatSize - 16, '\0');
    }
    if (w.oddChunk) {
        body += "LIST" + Le(static_cast<uint32_t>(w.oddChunk), 4) + std::string(w.oddChunk, 'L');
        // RIFF chunks start on even offsets. The pad byte is not counted in the chunk's own size,
        // so a chunk of 5 says 5 but takes up 6 bytes after its header.
        if (w.oddChunk & 1)
            body += '\0';
    }
    if (w.data) {
        body += "data" + Le(static_cast<uint32_t>(w.dataBytes), 4);
        // A known pattern that the reading tests work out again: byte 0 is 1, byte 1 is 8, byte 30
        // is 211 and byte 31 is 218.
        for (size_t i = 0; i < w.dataBytes; ++i)
            body += static_cast<char>(i * 7 + 1);
        if (w.dataBytes & 1)
            body += '\0';
    }
    // Added before the size is taken, so the RIFF size covers these bytes; junkAfter is added
    // behind it and stays uncounted.
    body += std::string(w.leftOver, 'z');
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body + std::string(w.junkAfter, 'j');
}

class WavReader : public ::testing::Test {
protected:
    // The process id and the counter keep names apart between test runs at the same time and
    // between files of one test. The stream is a temporary, so the file is flushed and closed
    // before its path is returned.
    std::string Put(const std::string& bytes)
    {
        const fs::path p = fs::temp_directory_path() / ("vt2_wav_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        std::ofstream(p, std::ios::binary) << bytes;
        files.push_back(p);
        return p.string();
    }
    // Runs after a failed ASSERT as well, so the files do not pile up in the temporary folder.
    void TearDown() override
    {
        for (const auto& p : files)
            fs::remove(p);
    }
    std::vector<fs::path> files;
    int n = 0;
};

TEST_F(WavReader, TheHeaderTable)
{
    // Starts from the accepted shape and changes one thing, so a refusal can only come from that
    // change.
    auto with = [](auto change) {
        WavShape w;
        change(w);
        return w;
    };
    const struct {
        const char* why;
        WavShape shape;
        bool valid;
    } cases[] = {
        {"mono 16-bit PCM", WavShape{}, true},
        {"stereo 16-bit", with([](WavShape& w) { w.channels = 2; }), true},
        {"8-bit", with([](WavShape& w) { w.bits = 8; }), true},
        {"a longer format chunk", with([](WavShape& w) { w.formatSize = 18; }), true},
        {"an odd chunk and its pad", with([](WavShape& w) { w.oddChunk = 5; }), true},
        {"an odd data chunk and its pad", with([](WavShape& w) { w.dataBytes = 41; }), true},
        {"a byte of junk after the RIFF data", with([](WavShape& w) { w.junkAfter = 1; }), false},
        {"1 byte left over", with([](WavShape& w) { w.leftOver = 1; }), false},
        {"7 bytes left over", with([](WavShape& w) { w.leftOver = 7; }), false},
        {"24-bit", with([](WavShape& w) { w.bits = 24; }), false},
        {"format tag 3", with([](WavShape& w) { w.tag = 3; }), false},
        {"three channels", with([](WavShape& w) { w.channels = 3; }), false},
        {"no format chunk", with([](WavShape& w) { w.format = false; }), false},
        {"no data chunk", with([](WavShape& w) { w.data = false; }), false},
        {"a sample rate of 0", with([](WavShape& w) { w.rate = 0; }), false},
        {"a sample rate of 4294967295", with([](WavShape& w) { w.rate = 4294967295u; }), false},
        {"a sample rate of 999", with([](WavShape& w) { w.rate = 999; }), false},
        {"a sample rate of 8000", with([](WavShape& w) { w.rate = 8000; }), true},
        {"a sample rate of 192000", with([](WavShape& w) { w.rate = 192000; }), true},
    };
    for (const auto& k : cases) {
        WAVLoader w(Put(WavFile(k.shape)).c_str(), false);
        EXPECT_EQ(w.m_bValid, k.valid ? 1 : 0) << k.why;
        // With false as the second argument the file must be closed again after the header is
        // read, for refused files as well as valid ones.
        EXPECT_EQ(w.mFilePtr, nullptr) << k.why;
        if (k.valid) {
            EXPECT_EQ(w.m_nDataSize, k.shape.dataBytes) << k.why;
            EXPECT_EQ(w.m_nChannels, k.shape.channels) << k.why;
            EXPECT_EQ(w.m_nBitsPerSample, k.shape.bits) << k.why;
        }
    }
}

TEST_F(WavReader, SizesBeyondTheFileAreRefused)
{
    std::string bytes = WavFile(WavShape{});
    // The data chunk claims more than the file has.
    std::string big = bytes;
    // The size field follows the four letters of the chunk name; here that is offset 40. The RIFF
    // size is left alone, so only the data chunk lies.
    const size_t at = big.find("data") + 4;
    big.replace(at, 4, Le(4000, 4));
    EXPECT_EQ(WAVLoader(Put(big).c_str(), false).m_bValid, 0);
    // An odd chunk whose pad would pass the end.
    std::string tail = bytes;
    // The data chunk now claims 41 bytes and gets its 41st, and the RIFF size is brought up to 77
    // to match. All that is missing is the pad byte, which leaves it as the one reason to refuse.
    tail.replace(tail.find("data") + 4, 4, Le(41, 4));
    tail += '\x01';
    tail.replace(4, 4, Le(static_cast<uint32_t>(tail.size() - 8), 4));
    EXPECT_EQ(WAVLoader(Put(tail).c_str(), false).m_bValid, 0);
    EXPECT_EQ(WAVLoader(Put("RIFF").c_str(), false).m_bValid, 0);
    EXPECT_EQ(WAVLoader("/no/such/file.wav", false).m_bValid, 0);
}

TEST_F(WavReader, TheLastTenBytesReadAndOneMoreFails)
{
    WavShape shape;
    shape.dataBytes = 40;
    WAVLoader w(Put(WavFile(shape)).c_str(), true);
    ASSERT_EQ(w.m_bValid, 1);
    unsigned char buffer[12];
    // The filler shows whether a read writes more than was asked for: after 10 bytes, buffer[10]
    // must still be 0xEE.
    std::memset(buffer, 0xEE, sizeof buffer);
    // Offset 30 plus 10 is exactly the 40 bytes of data, the last range allowed; 11 bytes from
    // there is one too many.
    EXPECT_EQ(w.GetWAVFileData(buffer, 30, 10), 1);
    EXPECT_EQ(buffer[10], 0xEE) << "nothing past the count";
    // The samples in the machine's order: bytes 30 and 31 of the data.
    int16_t first;
    std::memcpy(&first, buffer, 2);
    // Low byte 211 and high byte 218 make 56019, which is -9517 as a signed 16-bit sample.
    EXPECT_EQ(first, static_cast<int16_t>((30 * 7 + 1) | ((31 * 7 + 1) & 255) << 8));
    EXPECT_EQ(w.GetWAVFileData(buffer, 30, 11), 0);
    // In 32 bits the sum would wrap to 16 and look as if it lay within the 40 bytes. The count is
    // also larger than the buffer, so the refusal has to come before any copying.
    EXPECT_EQ(w.GetWAVFileData(buffer, 0xFFFFFFF0ul, 0x20), 0) << "no wrap of offset and count";
    w.CloseSampleData();
    EXPECT_EQ(w.GetWAVFileData(buffer, 0, 2), 0) << "closed";
    EXPECT_EQ(w.OpenWAVFileData(), 1);
    EXPECT_EQ(w.GetWAVFileData(buffer, 0, 2), 1);
}

TEST_F(WavReader, EightBitSamplesStayAsTheyAre)
{
    WavShape shape;
    // Single-byte samples have no byte order to change, so the bytes must come back just as
    // WavFile wrote them, 1 and 8.
    shape.bits = 8;
    WAVLoader w(Put(WavFile(shape)).c_str(), true);
    unsigned char buffer[2];
    ASSERT_EQ(w.GetWAVFileData(buffer, 0, 2), 1);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 8);
}

// ------------------------------------------------------------ CD player

TEST(CDPlayer, TheStubHasNoTracksAndNothingPlays)
{
    CDPlayer cd;
    EXPECT_EQ(cd.m_nTracks, 0);
    cd.Play(0);
    cd.Play(1);
    cd.Shuffle();
    // The first argument is the number of tracks listed after it. With no tracks on the CD the
    // listed ones are passed over, and an empty list is allowed too.
    cd.ShuffleExc(2, 1, 2);
    cd.ShuffleExc(0);
    EXPECT_EQ(cd.m_nCurrentTrack, 0);
    EXPECT_EQ(cd.IsPlaying(), 0);
}

class CDTracks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests move time by hand, in milliseconds. The lambda captures nothing, which is why
        // now has to be static.
        CDPlayer::Clock = [] { return now; };
        now = 10000;
        cd.m_nTracks = 3;
        // Tracks count from 1 but this array from 0: track 1 lasts 10 seconds, track 2 lasts 20
        // and track 3 lasts 30.
        for (int k = 0; k < 3; ++k)
            cd.m_nTrackSeconds[k] = static_cast<uint16_t>(10 * (k + 1));
    }
    // Clock belongs to the class and not to cd, so without this the test clock would stay in place
    // for later tests.
    void TearDown() override { CDPlayer::Clock = nullptr; }
    CDPlayer cd;
    static inline uint32_t now = 0;
};

TEST_F(CDTracks, OnlyTracksOfTheCDPlay)
{
    cd.Play(0);
    EXPECT_EQ(cd.m_nCurrentTrack, 0);
    cd.Play(4);
    EXPECT_EQ(cd.m_nCurrentTrack, 0);
    cd.Play(2);
    EXPECT_EQ(cd.IsPlaying(), 2);
    // Track 2 lasts 20000 ms: it still plays at 19999 and is over at exactly 20000.
    now += 19999;
    EXPECT_EQ(cd.IsPlaying(), 2);
    now += 1;
    EXPECT_EQ(cd.IsPlaying(), 0);
}

TEST_F(CDTracks, TimePausedCountsTowardsTheTrack)
{
    cd.Play(1);
    now += 4000;
    cd.PauseResume();
    EXPECT_EQ(cd.m_bPaused, 1);
    // While paused, the time counted stops at 4000 ms of the track's 10000. After resuming it is
    // measured from the start again, 104000 ms, so the track is over.
    now += 100000;
    EXPECT_EQ(cd.IsPlaying(), 1) << "while paused, up to the pause";
    cd.PauseResume();
    EXPECT_EQ(cd.m_bPaused, 0);
    EXPECT_EQ(cd.IsPlaying(), 0) << "resumed: the time paused has used the track up";
}

TEST_F(CDTracks, AShufflePicksOnlyListedTracksTheCDHas)
{
    // The pick is random, so it is repeated to give a wrong track the chance to turn up. Track 7
    // is beyond the three on the CD and 0 is no track, which leaves only 2.
    for (int i = 0; i < 50; ++i) {
        cd.ShuffleExc(3, 2, 7, 0);
        EXPECT_EQ(cd.m_nCurrentTrack, 2);
    }
    // Without the stop, track 2 could still be the current one, and the 0 below would not show
    // that a list without a usable track starts nothing.
    cd.Stop();
    cd.ShuffleExc(2, 8, 9);
    EXPECT_EQ(cd.m_nCurrentTrack, 0);
    for (int i = 0; i < 50; ++i) {
        cd.Shuffle();
        EXPECT_GE(cd.m_nCurrentTrack, 1);
        EXPECT_LE(cd.m_nCurrentTrack, 3);
    }
}

// ------------------------------------------------------------ spectrum

TEST(Spectrum, NoCaptureDeviceSoStartFailsAndNothingIsRead)
{
    CSpeech speech;
    EXPECT_EQ(speech.Init(), 0);
    EXPECT_EQ(speech.Start(), 0);
    EXPECT_EQ(speech.m_bDisabled, 1);
    speech.GetSpoken();
    EXPECT_EQ(speech.m_nLastResult, 0);
    // Clears the flag by hand so that GetSpoken is also tried while not marked disabled; with no
    // device there is still no result.
    speech.m_bDisabled = 0;
    speech.GetSpoken();
    EXPECT_EQ(speech.m_nLastResult, 0);
}

TEST(Spectrum, AToneAtBinKPeaksAtK)
{
    CSpeech speech;
    for (int k : {3, 17, 64, 100}) {
        int16_t samples[CSpeech::kBlock];
        // A cosine with k whole cycles in every 256 samples, which belongs in bin k. The amplitude
        // of 8000 stays well within 16 bits.
        for (int n = 0; n < CSpeech::kBlock; ++n)
            samples[n] = static_cast<int16_t>(std::lround(8000 * std::cos(2 * M_PI * k * n / 256.0)));
        speech.TransformSamples(samples, CSpeech::kBlock);
        const CSpeech::complex* out = speech.GetFFTBuffer();
        int best = 1;
        double bestPower = 0;
        // Bin 0 holds the constant part and is left out. For real samples the upper half mirrors
        // the lower, so a tone at 3 would show up again at 253; the search stops before that.
        for (int bin = 1; bin < 128; ++bin) {
            const double p = static_cast<double>(out[bin].re) * out[bin].re + static_cast<double>(out[bin].im) * out[bin].im;
            if (p > bestPower) {
                bestPower = p;
                best = bin;
            }
        }
        EXPECT_EQ(best, k);
    }
}

}  // namespace
