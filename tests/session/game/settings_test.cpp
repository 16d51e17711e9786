// Player settings record "config.gx", parse options, "settings.cfg" and
// "music.ini".
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include <filesystem>

#include "Elements/GX2Settings.h"
#include "Elements/SettingsCfg.h"
#include "TestHelpers.h"
#include "foundation/ParseOptions.h"
#include "session/MessageHandler.h"
#include "session/Settings.h"

using sessiontest::Folders;
using sessiontest::ReadFile;
using sessiontest::WriteFile;

namespace {

// The fixture makes the test's own CSettings the global one through gpSettings, because code such
// as QueryParseOption finds the settings by that pointer. A test that creates a second CSettings
// points gpSettings at it while that object works, then sets the pointer back.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() : folders("settings")
    {
        // The message table is static and outlives a test.
        // ValidConfigIsReadAndWrittenBackWithPasswordCleared leaves type 7 with a box, so without
        // this reset the results of later tests would depend on the order they run in.
        CMessageHandler::ResetDefaults();
        gpSettings = &settings;
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while settings still exists and never points at a dead object.
    ~SettingsTest() override { gpSettings = nullptr; settings.ClearParseOptions(); }

    // The name is appended by plain concatenation, so folders.user has to bring its own trailing
    // separator.
    std::string ConfigPath() const { return folders.user + "config.gx"; }

    Folders folders;
    CSettings settings;
};

// The offset counts bytes, not words: byte 2328 is word 582, the game speed. Nothing here checks
// the length, so callers first assert that the file holds all 2368 bytes.
int32_t WordAt(const std::string& bytes, int offset)
{
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

TEST_F(SettingsTest, NewObjectHoldsOnlyTheHeaderWords)
{
    EXPECT_EQ(settings.GetWord(0), 18);
    // The record's size in bytes: 592 words of 4 bytes.
    EXPECT_EQ(settings.GetWord(1), 2368);
    // Also the length of each message array in words: the arrays start at bytes 12, 728 and 1444
    // and the player name at 2160, each 716 bytes (179 * 4) after the one before.
    EXPECT_EQ(settings.GetWord(2), 179);
    // The constructor sets no defaults. The speed becomes 2 only once Init has run.
    EXPECT_EQ(settings.GetWord(CSettings::kWordGameSpeed), 0);
    // Word indices outside the 592 words of the record touch nothing.
    settings.SetWord(592, 5);
    settings.SetWord(-1, 5);
    EXPECT_EQ(settings.GetWord(592), 0);
    EXPECT_EQ(settings.GetWord(-1), 0);
    // The last valid word is still 0, so the write to 592 was dropped and not clamped onto it.
    EXPECT_EQ(settings.GetWord(591), 0);
}

TEST_F(SettingsTest, MissingConfigIsRebuiltWithDefaultsAndSaved)
{
    settings.Init();
    std::string bytes = ReadFile(ConfigPath());
    ASSERT_EQ(bytes.size(), 2368u);
    EXPECT_STREQ(bytes.c_str() + 2160, "Player");
    EXPECT_EQ(WordAt(bytes, 2320), 1);
    EXPECT_EQ(WordAt(bytes, 2324), 2);
    EXPECT_EQ(WordAt(bytes, 2328), 2);
    EXPECT_EQ(WordAt(bytes, 2332), 1);
    EXPECT_EQ(WordAt(bytes, 2336), 1);
    EXPECT_EQ(WordAt(bytes, 2340), 0);
    EXPECT_EQ(WordAt(bytes, 2344), 1);
    EXPECT_EQ(WordAt(bytes, 2348), 100);
    EXPECT_EQ(WordAt(bytes, 2352), 100);
    EXPECT_EQ(WordAt(bytes, 2356), 0);
    EXPECT_EQ(WordAt(bytes, 2360), 1);
    EXPECT_EQ(WordAt(bytes, 2364), 1);
    // Message arrays mirror the message table's defaults: type 0 shown and
    // boxed, type 2 only logged, type 6 not shown, nothing pauses.
    EXPECT_EQ(WordAt(bytes, 12), 1);
    EXPECT_EQ(WordAt(bytes, 728), 1);
    // A type's word lies at the array's start plus 4 times the type, so 728 + 8 is type 2 in the
    // box array, and 12 + 24 below is type 6 in the first array.
    EXPECT_EQ(WordAt(bytes, 728 + 8), 0);
    EXPECT_EQ(WordAt(bytes, 12 + 24), 0);
    EXPECT_EQ(WordAt(bytes, 1444), 0);
}

TEST_F(SettingsTest, ForeignOrShortConfigIsReplacedByDefaults)
{
    struct Case {
        const char* what;
        int version;
        // Each row breaks one condition: the first has the right size but version 17, the second
        // the right version but only 2000 bytes.
        size_t size;
    } cases[] = {{"version 17", 17, 2368}, {"short file", 18, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes(c.size, '\0');
        int32_t head[3] = {c.version, 2368, 179};
        std::memcpy(bytes.data(), head, 12);
        int32_t speed = 6;
        // The 2000-byte buffer ends before these fields, so they are planted only where they fit:
        // the speed ends at 2328 + 4 = 2332, the name with its terminator at 2160 + 8 = 2168.
        if (c.size >= 2332)
            std::memcpy(bytes.data() + 2328, &speed, 4);
        if (c.size >= 2168)
            std::memcpy(bytes.data() + 2160, "Someone", 8);
        WriteFile(ConfigPath(), bytes);
        // A name that is neither the file's nor the default shows that Init resets the record in
        // memory too. Without it the second round would start with "Player" left over from the
        // first.
        settings.SetPlayerName("Other");
        settings.Init();
        EXPECT_STREQ(settings.GetPlayerName(), "Player");
        EXPECT_EQ(settings.GetWord(CSettings::kWordGameSpeed), 2);
        EXPECT_EQ(settings.GetWord(CSettings::kWordSoundVolume), 100);
        EXPECT_EQ(settings.GetWord(CSettings::kWordMusicVolume), 100);
        // Init also replaces the bad file on disk: the 2000-byte one has grown to a full record.
        EXPECT_EQ(ReadFile(ConfigPath()).size(), 2368u);
    }
}

TEST_F(SettingsTest, ValidConfigIsReadAndWrittenBackWithPasswordCleared)
{
    settings.Init();
    std::string bytes = ReadFile(ConfigPath());
    // The terminator is copied too. The file held "Player", so the "r" stays behind it at byte
    // 2165, and the name still reads as "Anna".
    std::memcpy(bytes.data() + 2160, "Anna\0", 5);
    int32_t speed = 5;
    std::memcpy(bytes.data() + 2328, &speed, 4);
    std::memcpy(bytes.data() + 2224, "secret", 6);
    int32_t box = 1;
    std::memcpy(bytes.data() + 728 + 4 * 7, &box, 4);  // type 7 opens a box
    WriteFile(ConfigPath(), bytes);

    // A second object starts without these values, so what it shows after Init can only have come
    // from the file.
    CSettings other;
    gpSettings = &other;
    other.Init();
    EXPECT_STREQ(other.GetPlayerName(), "Anna");
    EXPECT_EQ(other.GetWord(CSettings::kWordGameSpeed), 5);
    // Init passes the flags it read on to the message table. The first argument selects the array:
    // 1 is the one at byte 728, where the test set type 7.
    EXPECT_EQ(CMessageHandler::Get(1, 7), 1);
    std::string back = ReadFile(ConfigPath());
    ASSERT_EQ(back.size(), 2368u);
    // All 64 bytes of the password field must be zero, so loading a file that holds a password
    // also wipes it from disk, while the speed below survives.
    EXPECT_EQ(std::string(64, '\0'), back.substr(2224, 64));
    EXPECT_EQ(WordAt(back, 2328), 5);
    // other dies at the end of this test, before the fixture's destructor runs, so the global must
    // not be left pointing at it.
    gpSettings = &settings;
}

TEST_F(SettingsTest, LobbyPasswordIsNeverWritten)
{
    settings.Init();
    settings.SetHarrownetPasswd("hunter2");
    // The setter does keep the password in memory. It is the writing that leaves it out, both in
    // SaveSettings and in SetOptions.
    EXPECT_STREQ(settings.GetHarrownetPasswd(), "hunter2");
    settings.SaveSettings();
    ASSERT_TRUE(settings.SetOptions("Scenarios/Save Games/x.gxg.cfg"));
    for (const std::string& path : {ConfigPath(), folders.user + "Scenarios/Save Games/x.gxg.cfg"}) {
        std::string bytes = ReadFile(path);
        ASSERT_EQ(bytes.size(), 2368u);
        // The search covers the whole record, so a copy of the password outside its own field
        // would be found as well.
        EXPECT_EQ(bytes.find("hunter2"), std::string::npos) << path;
        EXPECT_EQ(std::string(64, '\0'), bytes.substr(2224, 64));
    }
}

// An option file named by a scenario is only ever written inside the
// user's folder: a name outside it is refused and nothing is written.
TEST_F(SettingsTest, OptionsAreNeverWrittenOutsideTheUsersFolder)
{
    settings.Init();
    // Two absolute names and two that climb out. The last goes down one folder and up two, so
    // looking for ".." at the start of a name would not catch it.
    for (const char* path : {"/etc/passwd", "/dev/zero", "../outside.cfg", "Scenarios/../../outside.cfg"})
        EXPECT_FALSE(settings.SetOptions(path)) << path;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folders.user).parent_path() / "outside.cfg"));
}

TEST_F(SettingsTest, GetOptionsTakesAValidRecordAndIgnoresForeignOnes)
{
    settings.Init();
    CSettings source;
    gpSettings = &source;
    // InitSettings fills the record with no config file involved. The two values set next differ
    // from those in settings, so they can be recognised when opts.cfg is read.
    source.InitSettings();
    source.SetWord(CSettings::kWordDifficulty, 4);
    source.SetPlayerName("Carl");
    ASSERT_TRUE(source.SetOptions("opts.cfg"));
    gpSettings = &settings;

    settings.GetOptions("missing.cfg");
    EXPECT_STREQ(settings.GetPlayerName(), "Player");
    // This file has the right size but a wrong header: each word reads 0x07070707, where 18, 2368
    // and 179 are expected. So it is the header that gets it ignored.
    WriteFile(folders.user + "foreign.cfg", std::string(2368, '\x07'));
    settings.GetOptions("foreign.cfg");
    EXPECT_STREQ(settings.GetPlayerName(), "Player");

    settings.GetOptions("opts.cfg");
    EXPECT_STREQ(settings.GetPlayerName(), "Carl");
    EXPECT_EQ(settings.GetWord(CSettings::kWordDifficulty), 4);
    // ... and saved to config.gx at once.
    EXPECT_STREQ(ReadFile(ConfigPath()).c_str() + 2160, "Carl");
}

TEST_F(SettingsTest, GetOptionsOnAShortFileWithTheRightHeaderKeepsTheRecordButTakesTheMessagesAndSaves)
{
    settings.Init();
    const int32_t before = CMessageHandler::Get(1, 5);
    // This changes the record alone. The message table takes the value over only when GetOptions
    // runs below.
    settings.SetMessageWord(1, 5, before + 3);  // not yet in the message table
    ASSERT_EQ(CMessageHandler::Get(1, 5), before);
    // The header is valid, but the 2200 bytes end 168 short of a record. The name "Carl" lies
    // within them, so a reader that kept a partial read would show it.
    std::string shortFile(2200, '\0');
    const int32_t head[3] = {18, 2368, 179};
    std::memcpy(shortFile.data(), head, sizeof head);
    std::memcpy(shortFile.data() + 2160, "Carl", 4);
    WriteFile(folders.user + "short.cfg", shortFile);
    // With config.gx gone, finding it again afterwards proves that GetOptions saved, even though
    // it kept the old record.
    std::remove(ConfigPath().c_str());

    settings.GetOptions("short.cfg");
    EXPECT_STREQ(settings.GetPlayerName(), "Player");
    // The short file holds 0 for this type, so taking its arrays would give 0. The 1 is the
    // record's before + 3 reduced to a flag.
    EXPECT_EQ(CMessageHandler::Get(1, 5), 1);  // a flag read from a file counts as 0 or 1
    std::string saved = ReadFile(ConfigPath());
    ASSERT_EQ(saved.size(), 2368u);
    EXPECT_STREQ(saved.c_str() + 2160, "Player");
}

TEST_F(SettingsTest, PlayerNameDropsColourIntroducersAndIsCut)
{
    // The result is the length of the text given, 6, not of the 3 characters kept. The literal is
    // split because "c" is a hex digit and would otherwise be read as part of the \xA7 escape.
    EXPECT_EQ(settings.SetPlayerName("a%b\xA7" "c%"), 6);
    EXPECT_STREQ(settings.GetPlayerName(), "abc");
    settings.SetPlayerName("");
    EXPECT_STREQ(settings.GetPlayerName(), "");
    std::string longName(100, 'n');
    settings.SetPlayerName(longName.c_str());
    // The name field has 64 bytes, one of them for the terminator. The address below is cut to 31
    // in the same way.
    EXPECT_EQ(std::strlen(settings.GetPlayerName()), 63u);
    settings.SetLastIp(std::string(40, '1').c_str());
    EXPECT_EQ(std::strlen(settings.GetLastIp()), 31u);
}

TEST_F(SettingsTest, ParseOptionsIgnoreCaseAndKeepTheFirst)
{
    auto* a = new CParseOption;
    a->SetName("Historical");
    a->status = 1;
    auto* b = new CParseOption;
    b->SetName("HISTORICAL");
    // From here on the settings own the option, and the test frees neither. The second one has the
    // same name apart from case, so b must not be used after its own call.
    settings.AddParseOption(a);
    settings.AddParseOption(b);  // deleted
    EXPECT_EQ(settings.Options().GetSize(), 1);
    EXPECT_EQ(settings.GetOption("historical"), a);
    EXPECT_EQ(settings.IsParseOption("hIsToRiCaL"), 1);
    EXPECT_EQ(settings.IsParseOption("nothing"), 0);
    // The lexer's query goes to the global settings.
    EXPECT_EQ(QueryParseOption("historical"), 1);
    // The change shows through QueryParseOption because gpSettings points at this same object.
    settings.SetParseOption("historical", false);
    EXPECT_EQ(QueryParseOption("historical"), 0);
    settings.SetParseOption("nothing", true);  // no such option: nothing
    settings.ClearParseOptions();
    EXPECT_EQ(settings.Options().GetSize(), 0);
    EXPECT_EQ(settings.GetOption("historical"), nullptr);
}

// --- settings.cfg ------------------------------------------------------------

std::string Cfg(const char* width, const char* music, const char* host, const char* dialog, const char* mod,
                const char* stretched, const char* windowed, int lines = 12)
{
    // The reader goes by position, so the order of these entries matters. The height line always
    // says 600, whatever width is asked for.
    std::vector<std::string> l = {"0", "0", "0", std::string("\"SCREEN_SIZE_X ") + width + "\"",
                                  "\"SCREEN_SIZE_Y 600\"", std::string("\"") + music + "\"",
                                  std::string("\"") + host + "\"", dialog, "config\\text.csv",
                                  std::string("\"") + mod + "\"", stretched, windowed};
    std::string out;
    // A count of 10 leaves out the stretched and windowed lines, 11 only the windowed one. The
    // list has 12 entries, so lines must not be larger.
    for (int i = 0; i < lines; ++i)
        out += l[i] + "\r\n";
    return out;
}

// The start-up reader puts its results in globals, and some lines leave a global as it was. The
// fixture therefore gives each a known value first, so that "kept" can be told from "read".
class SettingsCfgTest : public ::testing::Test {
protected:
    SettingsCfgTest() : folders("settingscfg")
    {
        gScreenWidth = 1024;
        gScreenHeight = 768;
        nomusic = 0;
        std::strcpy(HarrowName, "default.host");
        gShowSettingsDialog = 1;
        szModDir[0] = '\0';
        gUseStretchedVideoModes = 0;
        gWindowedMode = 0;
    }
    // A mod name read by a test would stay in the global for tests of other fixtures, which do not
    // reset it.
    ~SettingsCfgTest() override { szModDir[0] = '\0'; }
    Folders folders;
};

TEST_F(SettingsCfgTest, StartupReadsTheCharacterPositions)
{
    struct Case {
        const char* width;
        // The expected height follows from the width alone: the file says 600 each time, yet 1280
        // gives 1024 and 1152 gives 870. An unlisted width such as 640 falls back to 800 by 600.
        int w, h;
    } sizes[] = {{"1280", 1280, 1024}, {"1024", 1024, 768}, {"1152", 1152, 870}, {"800", 800, 600},
                 {"640", 800, 600}};
    for (const Case& c : sizes) {
        WriteFile(folders.user + "settings.cfg",
                  Cfg(c.width, "MUSIC_ON", "lobby.example", "SHOW_SETTINGS_DIALOG", "", "NO_STRETCHED_VIDEO",
                      "FULLSCREEN_MODE"));
        ASSERT_TRUE(ReadStartupSettingsFile());
        EXPECT_EQ(gScreenWidth, c.w) << c.width;
        EXPECT_EQ(gScreenHeight, c.h) << c.width;
    }
    EXPECT_EQ(nomusic, 0);
    EXPECT_STREQ(HarrowName, "lobby.example");
    EXPECT_EQ(gShowSettingsDialog, 1);
    EXPECT_STREQ(szModDir, "");
    EXPECT_EQ(gUseStretchedVideoModes, 0);
    EXPECT_EQ(gWindowedMode, 0);

    WriteFile(folders.user + "settings.cfg",
              Cfg("1024", "MUSIC_OFF", "", "NO_SETTINGS_DIALOG", "mymod", "STRETCHED_VIDEO", "WINDOWED_MODE"));
    ASSERT_TRUE(ReadStartupSettingsFile());
    EXPECT_EQ(nomusic, 1);
    EXPECT_STREQ(HarrowName, "lobby.example");  // two quotes only: kept
    EXPECT_EQ(gShowSettingsDialog, 0);
    EXPECT_STREQ(szModDir, "mymod");
    EXPECT_EQ(gUseStretchedVideoModes, 1);
    EXPECT_EQ(gWindowedMode, 1);
}

TEST_F(SettingsCfgTest, FileCutAfterLineTenMeansStretchedAndFullScreen)
{
    WriteFile(folders.user + "settings.cfg",
              Cfg("800", "MUSIC_ON", "h", "NO_SETTINGS_DIALOG", "", "NO_STRETCHED_VIDEO", "WINDOWED_MODE", 10));
    ASSERT_TRUE(ReadStartupSettingsFile());
    // The fixture set this to 0, so the reader itself turns stretching on when line eleven is
    // absent. The texts passed to Cfg ask for the opposite of both results but are cut off.
    EXPECT_EQ(gUseStretchedVideoModes, 1);
    EXPECT_EQ(gWindowedMode, 0);
}

TEST_F(SettingsCfgTest, MissingFileKeepsEveryGlobal)
{
    EXPECT_FALSE(ReadStartupSettingsFile());
    EXPECT_EQ(gScreenWidth, 1024);
    EXPECT_STREQ(HarrowName, "default.host");
}

// What the settings dialog writes, the start-up reads back with the same
// meaning; an old eleven-line file is completed by the dialog.
TEST_F(SettingsCfgTest, DialogWriterAndStartupReaderAgree)
{
    struct Case {
        int resolution;
        bool music, dontShow, stretched, windowed;
        const char* host;
        const char* mod;
        int w, h;
    } cases[] = {
        {Hollin::GX2SettingsControls::k1280x1024, true, true, false, true, "lobby.one", "", 1280, 1024},
        {Hollin::GX2SettingsControls::k1024x768, false, false, true, false, "x", "modA", 1024, 768},
        {Hollin::GX2SettingsControls::k800x600, true, true, true, true, "", "", 800, 600},
    };
    const std::string path = folders.user + "settings.cfg";
    for (const Case& c : cases) {
        // The file stays between rounds, so from the second row on the dialog loads what the
        // previous row wrote, and each row must overwrite all of it.
        Hollin::GX2SettingsDialog dialog(path.c_str());
        dialog.load();
        dialog.controls.resolution = c.resolution;
        dialog.controls.playMusic = c.music;
        dialog.controls.dontShowDialog = c.dontShow;
        dialog.controls.stretched = c.stretched;
        dialog.controls.windowed = c.windowed;
        dialog.controls.host = c.host;
        dialog.controls.modFolder = c.mod;
        ASSERT_EQ(dialog.confirm(), 1);
        std::string text = ReadFile(path);
        EXPECT_EQ(Hollin::ParseSettingsCfgLines(text).line.size(), 12u);

        // Reset the globals the dialog set; the start-up must restore them.
        gScreenWidth = gScreenHeight = 0;
        // 7 is a value the reader never writes, so a setting it skipped can be told from one it
        // set to 0 or 1.
        nomusic = 7;
        std::strcpy(HarrowName, "before");
        gShowSettingsDialog = 7;
        szModDir[0] = '\0';
        gUseStretchedVideoModes = gWindowedMode = 7;
        ASSERT_TRUE(ReadStartupSettingsFile());
        EXPECT_EQ(gScreenWidth, c.w);
        EXPECT_EQ(gScreenHeight, c.h);
        EXPECT_EQ(nomusic, c.music ? 7 : 1);  // MUSIC_ON leaves the value alone
        // An empty host is written as two quotes, which the reader takes as "no change", so the
        // name from before the read remains.
        EXPECT_STREQ(HarrowName, c.host[0] ? c.host : "before");
        EXPECT_EQ(gShowSettingsDialog, c.dontShow ? 0 : 1);
        EXPECT_STREQ(szModDir, c.mod);
        EXPECT_EQ(gUseStretchedVideoModes, c.stretched ? 1 : 0);
        EXPECT_EQ(gWindowedMode, c.windowed ? 1 : 0);
        szModDir[0] = '\0';
    }

    // Eleven lines (before the windowed choice existed).
    WriteFile(path, Cfg("1024", "MUSIC_ON", "h", "NO_SETTINGS_DIALOG", "", "STRETCHED_VIDEO", "", 11));
    // The reader accepts the file as it is and uses full screen for the absent twelfth line. The
    // dialog must show the same choice before it writes the line out.
    ASSERT_TRUE(ReadStartupSettingsFile());
    EXPECT_EQ(gWindowedMode, 0);
    Hollin::GX2SettingsDialog dialog(path.c_str());
    dialog.load();
    EXPECT_FALSE(dialog.controls.windowed);
    dialog.confirm();
    Hollin::SettingsCfgLines lines = Hollin::ParseSettingsCfgLines(ReadFile(path));
    ASSERT_EQ(lines.line.size(), 12u);
    EXPECT_EQ(lines.line[11], "FULLSCREEN_MODE");
    // Rewriting keeps the first line and the CR LF line ends.
    EXPECT_EQ(ReadFile(path).substr(0, 3), "0\r\n");
}

// A hand-edited file whose last line lost its line end: the dialog shows what
// the start-up uses.
TEST_F(SettingsCfgTest, LastLineWithoutLineEndMeansTheSameToBothSides)
{
    const std::string path = folders.user + "settings.cfg";
    std::string text = Cfg("1024", "MUSIC_ON", "h", "NO_SETTINGS_DIALOG", "", "STRETCHED_VIDEO", "WINDOWED_MODE");
    // Only the final CR LF goes. The twelfth line keeps its full text, unlike in the files cut by
    // line count above.
    text.resize(text.size() - 2);
    WriteFile(path, text);
    ASSERT_TRUE(ReadStartupSettingsFile());
    EXPECT_EQ(gWindowedMode, 1);
    Hollin::GX2SettingsDialog dialog(path.c_str());
    dialog.load();
    EXPECT_TRUE(dialog.controls.windowed);
    ASSERT_EQ(Hollin::ParseSettingsCfgLines(text).line.size(), 12u);
    EXPECT_EQ(Hollin::ParseSettingsCfgLines(text).line[11], "WINDOWED_MODE");
}

TEST(SettingsCfgPieces, CrLfLinesAreFollowedByEmptyPieces)
{
    // CR and LF each end a piece, so the pair leaves an empty piece between two lines: "xy", "",
    // "z". Code that counts pieces finds line n, from 0, at piece 2n.
    auto p = Hollin::SplitSettingsCfgPieces("xy\r\nz");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], "xy");
    EXPECT_EQ(p[1], "");
    EXPECT_EQ(p[2], "z");
    // An empty text still gives one empty piece, not an empty list.
    EXPECT_EQ(Hollin::SplitSettingsCfgPieces("").size(), 1u);
}

TEST_F(SettingsCfgTest, MusicIniSecondLineFromTheSeventhCharacter)
{
    std::strcpy(MusicPath, "music");
    // There is no music.ini yet, so the path must stay as it was.
    ReadMusicIni();
    EXPECT_STREQ(MusicPath, "music");
    // "PATH= " takes six characters, so the path starts at the seventh, the "s" of "songs". The
    // file belongs in the data folder, not the user's.
    WriteFile(folders.data + "music.ini", "[Music]\r\nPATH= songs/set1\r\n");
    ReadMusicIni();
    EXPECT_STREQ(MusicPath, "songs/set1");
    std::strcpy(MusicPath, "music");
    // "PATH=x" has only six characters, so there is no seventh to start from and the path set just
    // above is kept.
    WriteFile(folders.data + "music.ini", "[Music]\r\nPATH=x\r\n");
    ReadMusicIni();
    EXPECT_STREQ(MusicPath, "music");
}

}  // namespace
