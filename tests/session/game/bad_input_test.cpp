// Damaged game files, long save names, settings records and what a killed
// save leaves behind: each fails clearly and loses nothing.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "Elements/Logging.h"
#include "Elements/LoggingPrefs.h"
#include "Elements/GX2Settings.h"
#include "GameFixture.h"
#include "foundation/Fatal.h"
#include "foundation/countrydb.h"
#include "session/SafeFile.h"

using sessiontest::GameFixture;
using sessiontest::kScenario;
using sessiontest::ReadFile;
using sessiontest::WriteFile;

namespace {

// A logger reads its level once, at its first line, and any earlier test of
// this program may write the settings record's first line: the level of the
// warnings a test below looks for is set before any test runs.
[[maybe_unused]] const bool gSettingsWarnings =
    (Hollin::setLoggingPrefValue("Settings.cpp", Hollin::Logging::kWarning), true);

std::mutex gLinesMutex;
std::vector<std::string> gLines;
void CaptureLine(const char* line)
{
    std::lock_guard<std::mutex> lock(gLinesMutex);
    gLines.emplace_back(line);
}

struct LogCapture {
    LogCapture()
    {
        gLines.clear();
        Hollin::setLogSink(&CaptureLine);
    }
    ~LogCapture() { Hollin::setLogSink(nullptr); }
    bool Contains(const std::string& text) const
    {
        for (const std::string& l : gLines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }
};

class BadInputTest : public GameFixture {};

// A process id that certainly no longer runs: a child that has ended and
// been reaped.
pid_t DeadProcessId()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

TEST_F(BadInputTest, DamagedGameFilesFailNamingFileAndLineAndKeepNothing)
{
    const std::string good = ReadFile(std::string(VT2_DATA_DIR) + "/" + kScenario);
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "empty game file"},
        {"blanks only", "\n\n  \n", "empty game file"},
        // The reader of the record that was cut names it.
        {"cut inside a block", good.substr(0, good.find('{', good.find("landunit = {", good.size() / 2)) + 1),
         "ends inside"},
        {"cut inside the header", good.substr(0, good.find("header =") + 30), "game file ends inside"},
        {"cut after a key", "header = { name = \"x\" }\nglobaldata", "game file ends inside a statement"},
        {"no header", good.substr(good.find("globaldata")), "game file does not begin with its header"},
        {"garbage", std::string("\x01\x7f\xfe garbage = = {{ ]", 20), "game file does not begin with its header"},
        {"unreadable rest", "header = { name = \"x\" }\nglobaldata junk", "statement without '='"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "Scenarios/Save Games/damaged.gxg";
        WriteFile(UserPath(name), c.body);
        try {
            new CGXGame(name.c_str(), 7);
            ADD_FAILURE() << "loaded";
        } catch (const CFatalError& e) {
            EXPECT_NE(std::strstr(e.what(), c.message), nullptr) << e.what();
            EXPECT_NE(std::strstr(e.what(), "Line = "), nullptr) << e.what();
            EXPECT_NE(std::strstr(e.what(), "file = Scenarios/Save Games/damaged.gxg"), nullptr) << e.what();
        }
        // Nothing of the half-read game is kept.
        EXPECT_EQ(gpGame, nullptr);
        EXPECT_EQ(gGlobal.m_pScenarioInfo, nullptr);
        for (CGXCountry* country : CGXCountry::_pCountry)
            ASSERT_EQ(country, nullptr);
        EXPECT_EQ(CGXGame::InGame(), 0);
        // The file itself is untouched.
        EXPECT_EQ(ReadFile(UserPath(name)), c.body);
    }
    // A complete file still loads.
    new CGXGame(kScenario, 7);
    EXPECT_NE(gGlobal.m_pScenarioInfo, nullptr);
}

// Such games once loaded and their clock never ran: nobody played a
// country that was there.
TEST_F(BadInputTest, AGameWithoutCountriesOrWithoutThePlayersCountryIsRefusedByName)
{
    const std::string good = ReadFile(std::string(VT2_DATA_DIR) + "/" + kScenario);
    const size_t firstCountry = good.find("\ncountry = {");
    ASSERT_NE(firstCountry, std::string::npos);
    const std::string name = "Scenarios/Save Games/nocountry.gxg";
    WriteFile(UserPath(name), good.substr(0, firstCountry + 1));
    try {
        new CGXGame(name.c_str(), 7);
        ADD_FAILURE() << "loaded";
    } catch (const CFatalError& e) {
        EXPECT_NE(std::strstr(e.what(), "Scenarios/Save Games/nocountry.gxg: the game file holds no country record"),
                  nullptr)
            << e.what();
    }
    EXPECT_EQ(gpGame, nullptr);

    // The player plays Scotland, which the sample does not hold.
    const int scotland = CCountryDB::TagToID("SCO");
    ASSERT_GT(scotland, 0);
    ASSERT_EQ(good.find("tag = SCO"), std::string::npos);
    gCountryControl[1] = 0;
    gCountryControl[scotland] = 1;
    try {
        new CGXGame(kScenario, 7);
        ADD_FAILURE() << "loaded";
    } catch (const CFatalError& e) {
        EXPECT_NE(std::strstr(e.what(), "Scenarios/discovery.gxg: the game file holds no record of SCO, a player's country"),
                  nullptr)
            << e.what();
    }
    EXPECT_EQ(gpGame, nullptr);
    gCountryControl[scotland] = 0;
    gCountryControl[1] = 1;
    new CGXGame(kScenario, 7);
    EXPECT_NE(gGlobal.m_pScenarioInfo, nullptr);
}

TEST_F(BadInputTest, ADeferredLoadOfADamagedFileLeavesNoHalfGame)
{
    new CGXGame(kScenario, 7);
    WriteFile(UserPath("Scenarios/Save Games/cut.gxg"), "header = { name = \"cut\" ");
    ASSERT_TRUE(gpGame->RequestLoad("Scenarios/Save Games/cut.gxg"));
    EXPECT_THROW(gpGame->PollSaveLoad(), CFatalError);
    EXPECT_EQ(gGlobal.m_pScenarioInfo, nullptr);
    for (CGXCountry* country : CGXCountry::_pCountry)
        ASSERT_EQ(country, nullptr);
}

TEST_F(BadInputTest, SaveNamesThatDoNotFitAreRefusedAndNeverMeet)
{
    new CGXGame(kScenario, 7);
    LogCapture log;
    const std::string folder = "Scenarios/Save Games/";
    const std::string fits = folder + std::string(200, 'a') + ".gxg";
    ASSERT_EQ(gpGame->SaveAs(fits.c_str()), 1);
    const std::string kept = ReadFile(UserPath(fits));
    ASSERT_FALSE(kept.empty());

    for (size_t length : {240u, 250u, 300u}) {
        SCOPED_TRACE(length);
        const std::string name = folder + std::string(length, 'a') + ".gxg";
        gLines.clear();
        EXPECT_EQ(gpGame->SaveAs(name.c_str()), 0);
        EXPECT_TRUE(log.Contains("too long")) << (gLines.empty() ? "" : gLines.back());
        // The session keeps the name it had; the deferred form says no too.
        EXPECT_EQ(std::string(gpGame->GetFileName()), fits);
        EXPECT_FALSE(gpGame->RequestSave(name.c_str()));
        EXPECT_EQ(gpGame->m_bSaveRequested, 0);
        EXPECT_EQ(gpGame->m_nLastSaveResult, 0);
    }
    // Nothing but the fitting save (and its option file) is in the folder,
    // and that file is unchanged.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(UserPath(folder))) {
        const std::string n = entry.path().filename().string();
        EXPECT_TRUE(n == std::string(200, 'a') + ".gxg" || n == std::string(200, 'a') + ".gxg.cfg") << n;
        ++files;
    }
    EXPECT_GE(files, 1);
    EXPECT_EQ(ReadFile(UserPath(fits)), kept);
}

TEST_F(BadInputTest, AFailedSaveSaysWhy)
{
    new CGXGame(kScenario, 7);
    LogCapture log;
    WriteFile(UserPath("Scenarios/Blocked"), "x");
    EXPECT_EQ(gpGame->SaveAs("Scenarios/Blocked/game.gxg"), 0);
    EXPECT_TRUE(log.Contains("Could not save the game to Scenarios/Blocked/game.gxg: "));

    // A folder that exists but may not be written: the system's reason.
    std::filesystem::create_directories(UserPath("Scenarios/Locked"));
    std::filesystem::permissions(UserPath("Scenarios/Locked"), std::filesystem::perms::owner_read |
                                                                     std::filesystem::perms::owner_exec);
    // (Rights that ignore folder permissions, as root has, cannot show it.)
    if (access(UserPath("Scenarios/Locked").c_str(), W_OK) != 0) {
        gLines.clear();
        EXPECT_EQ(gpGame->SaveAs("Scenarios/Locked/game.gxg"), 0);
        EXPECT_TRUE(log.Contains("Could not save the game to Scenarios/Locked/game.gxg: Permission denied"));
    }
    std::filesystem::permissions(UserPath("Scenarios/Locked"), std::filesystem::perms::owner_all);
}

TEST_F(BadInputTest, LeftoversOfKilledSavesAreRemovedButNotThoseOfRunningProcesses)
{
    new CGXGame(kScenario, 7);
    const std::string folder = "Scenarios/Save Games/";
    std::filesystem::create_directories(UserPath(folder));
    const pid_t dead = DeadProcessId();
    const pid_t live = getppid();  // the test runner
    const std::string deadGame = folder + "one.gxg.tmp" + std::to_string(dead) + "_3";
    const std::string liveGame = folder + "two.gxg.tmp" + std::to_string(live) + "_4";
    const std::string notOurs = folder + "notes.tmp" + std::to_string(dead) + "_x";
    WriteFile(UserPath(deadGame), "half a game");
    WriteFile(UserPath(liveGame), "a game being written");
    WriteFile(UserPath(notOurs), "a file of the player");

    ASSERT_EQ(gpGame->SaveAs((folder + "new.gxg").c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(UserPath(deadGame)));
    EXPECT_TRUE(std::filesystem::exists(UserPath(liveGame)));
    EXPECT_TRUE(std::filesystem::exists(UserPath(notOurs)));

    // The settings record's writer cleans its own folder the same way.
    const std::string deadRecord = "config.gx.tmp" + std::to_string(dead) + "_9";
    const std::string liveRecord = "config.gx.tmp" + std::to_string(live) + "_9";
    WriteFile(UserPath(deadRecord), "x");
    WriteFile(UserPath(liveRecord), "y");
    settings->SaveSettings();
    EXPECT_FALSE(std::filesystem::exists(UserPath(deadRecord)));
    EXPECT_TRUE(std::filesystem::exists(UserPath(liveRecord)));
}

TEST_F(BadInputTest, ADamagedSettingsRecordIsKeptBesideTheRebuiltOne)
{
    std::string valid(2368, '\0');
    const int32_t head[3] = {18, 2368, 179};
    std::memcpy(valid.data(), head, sizeof head);
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"cut short", valid.substr(0, 1000)},
        {"garbage", std::string(2368, '\xA5')},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(UserPath("config.gx.bad"));
        WriteFile(UserPath("config.gx"), c.body);
        LogCapture log;
        CSettings fresh;
        fresh.Init();
        EXPECT_EQ(ReadFile(UserPath("config.gx.bad")), c.body);
        // An error, not a warning: the user must see that the settings were lost.
        EXPECT_TRUE(log.Contains("ERROR")) << (gLines.empty() ? "" : gLines.back());
        EXPECT_TRUE(log.Contains("kept as config.gx.bad"));
        // The rebuilt record is a valid one with the defaults.
        const std::string rebuilt = ReadFile(UserPath("config.gx"));
        ASSERT_EQ(rebuilt.size(), 2368u);
        EXPECT_EQ(std::memcmp(rebuilt.data(), head, sizeof head), 0);
        EXPECT_STREQ(fresh.GetPlayerName(), "Player");
    }
}

// The record's text fields are read as C strings: one without its zero
// (a damaged file, a scenario's option file) was read past its field and,
// for the last address, past the record.
TEST_F(BadInputTest, SettingsTextFieldsWithoutTheirEndAreCutAndTold)
{
    std::string record(2368, '\0');
    const int32_t head[3] = {18, 2368, 179};
    std::memcpy(record.data(), head, sizeof head);
    std::memset(record.data() + CSettings::kOffName, 'n', 64);
    std::memset(record.data() + CSettings::kOffLastIp, '7', 32);
    for (const char* path : {"config.gx", "Scenarios/options.opt"}) {
        SCOPED_TRACE(path);
        std::filesystem::remove(UserPath("config.gx"));
        WriteFile(UserPath(path), record);
        LogCapture log;
        CSettings read;
        read.Init();
        if (std::string(path) != "config.gx")
            read.GetOptions(path);
        EXPECT_EQ(std::string(read.GetLastIp()), std::string(31, '7'));
        EXPECT_EQ(std::string(read.GetPlayerName()), std::string(63, 'n'));
        EXPECT_TRUE(log.Contains(std::string(path) + ": the last address field has no end")) << path;
        EXPECT_TRUE(log.Contains(std::string(path) + ": the player name field has no end")) << path;
        // Nothing else of the record is lost: it is read, not rebuilt.
        EXPECT_FALSE(log.Contains("kept as"));
        std::filesystem::remove(UserPath("config.gx"));
    }
}

// The start-up's own reader of "settings.cfg": a named pipe, a link to an
// endless device or a file far larger than twelve lines is refused at once,
// naming it, and the start-up values stand. An alarm turns a read that
// waits for ever into a failure.
TEST_F(BadInputTest, StartUpSettingsThatAreNotASmallRegularFileAreRefused)
{
    alarm(20);
    const std::string cfg = UserPath("settings.cfg");
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"link to /dev/zero", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
         "not a regular file"},
        {"huge", [](const std::string& p) { WriteFile(p, std::string(1 << 20, '0')); }, "larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(cfg);
        c.make(cfg);
        gScreenWidth = 640;
        LogCapture log;
        EXPECT_FALSE(ReadStartupSettingsFile());
        EXPECT_TRUE(log.Contains(std::string("Cannot read \"settings.cfg\": ") + c.reason))
            << (gLines.empty() ? "" : gLines.back());
        EXPECT_EQ(gScreenWidth, 640);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(cfg)));
    }
    alarm(0);
    std::filesystem::remove(cfg);
}

TEST_F(BadInputTest, AFailedSettingsWriteIsLoggedWithItsReason)
{
    LogCapture log;
    // "config.gx" is a folder: the rename over it fails.
    std::filesystem::remove(UserPath("config.gx"));
    std::filesystem::create_directories(UserPath("config.gx/inside"));
    settings->SaveSettings();
    EXPECT_TRUE(log.Contains("Could not write the settings to config.gx: ")) << (gLines.empty() ? "" : gLines.back());
    EXPECT_TRUE(std::filesystem::is_directory(UserPath("config.gx")));
}

}  // namespace
