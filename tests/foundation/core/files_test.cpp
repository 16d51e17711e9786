#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Elements/GX2Settings.h"
#include "Elements/Logging.h"
#include "foundation/File.h"
#include "foundation/GamePaths.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> g_logLines;
void CaptureLogLine(const char* line)
{
    g_logLines.emplace_back(line);
}

int g_drawLoadingCalls = 0;
int g_lastDrawCount = 0;
void CountDrawLoading(int count)
{
    ++g_drawLoadingCalls;
    g_lastDrawCount = count;
}

// A data folder, a mod folder inside it and a user folder, all private to
// the test.
class GameFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::current_path() / ("folders_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        data = root / "GXII Data Files";
        user = root / "user";
        fs::create_directories(data);
        fs::create_directories(user);
        SetGameFoldersForTest(data.c_str(), user.c_str());
        szModDir[0] = '\0';
        CFile::GlobalErrorFlag();
    }
    void TearDown() override
    {
        szModDir[0] = '\0';
        SetGameFoldersForTest(nullptr, nullptr);
        SetDrawLoadingHook(nullptr);
        fs::remove_all(root);
    }

    static std::string NameOf(CFile& f)
    {
        char* n = f.GetRealFileName();
        std::string s = n ? n : "";
        delete[] n;
        return s;
    }

    fs::path root, data, user;
};

TEST_F(GameFolders, ModFolderFirstThenDataFolder)
{
    WriteBytes(data / "DB/both.txt", "data");
    WriteBytes(data / "M/DB/both.txt", "mod");
    WriteBytes(data / "DB/only.txt", "plain");
    WriteBytes(data / "M/DB/modonly.txt", "m");
    std::snprintf(szModDir, sizeof szModDir, "M");

    char buf[16] = {};
    CFile both("DB/both.txt", "rb");
    EXPECT_EQ("M/DB/both.txt", NameOf(both));
    ASSERT_EQ(1, both.Read(buf, 3));
    EXPECT_STREQ("mod", buf);

    CFile only("DB\\only.txt"); // backslashes from data files
    EXPECT_EQ("DB/only.txt", NameOf(only));
    EXPECT_EQ(5, only.GetSize());

    std::snprintf(szModDir, sizeof szModDir, "m\\"); // other case, trailing separator
    CFile again("DB/both.txt");
    EXPECT_EQ("m/DB/both.txt", NameOf(again));
    EXPECT_EQ(3, again.GetSize());

    EXPECT_EQ(0, CFile::Exists("DB/modonly.txt")); // Exists ignores the mod folder
    EXPECT_EQ(1, CFile::Exists("DB/only.txt"));
}

TEST_F(GameFolders, UserFolderFirstAndWritesGoThere)
{
    WriteBytes(data / "settings.cfg", "shipped");
    WriteBytes(data / "M/settings.cfg", "mod");
    std::snprintf(szModDir, sizeof szModDir, "M");
    WriteBytes(user / "settings.cfg", "mine");

    char buf[8] = {};
    CFile f("settings.cfg", "rb");
    ASSERT_EQ(1, f.Read(buf, 4));
    EXPECT_STREQ("mine", buf);

    {
        CFile w("Scenarios/Save Games/game1.gxg", "wb");
        ASSERT_EQ(0, w.ErrorFlag());
        EXPECT_EQ(1, w.Write("abc", 3));
        EXPECT_EQ("Scenarios/Save Games/game1.gxg", NameOf(w));
    }
    EXPECT_EQ("abc", ReadBytes(user / "Scenarios/Save Games/game1.gxg"));
    EXPECT_FALSE(fs::exists(data / "Scenarios"));
    EXPECT_FALSE(fs::exists(data / "M/Scenarios"));

    // A folder in the user folder does not hide the data file of that name.
    WriteBytes(data / "music.ini", "ini");
    fs::create_directories(user / "music.ini");
    CFile m("music.ini");
    EXPECT_EQ(3, m.GetSize());

    FILE* s = OpenGameFile("config.gx", "wb");
    ASSERT_NE(nullptr, s);
    fclose(s);
    EXPECT_TRUE(fs::exists(user / "config.gx"));
}

TEST_F(GameFolders, LetterCaseOfNamesAndFoldersDoesNotMatter)
{
    WriteBytes(data / "Scenarios/save games/Old.gxg", "old");
    WriteBytes(data / "GFX/Interface/Map.BMP", "bmp");

    CFile f("gfx/interface/map.bmp");
    EXPECT_EQ(3, f.GetSize());
    CFile g("Scenarios/Save Games/old.gxg");
    EXPECT_EQ(3, g.GetSize());

    // A folder that exists in the user folder under another case is reused.
    fs::create_directories(user / "scenarios/SAVE GAMES");
    {
        CFile w("Scenarios/Save Games/new.gxg", "wb");
        EXPECT_EQ(1, w.Write("n", 1));
    }
    EXPECT_TRUE(fs::exists(user / "scenarios/SAVE GAMES/new.gxg"));

    // The listing merges the folders and counts each name once.
    WriteBytes(user / "scenarios/SAVE GAMES/OLD.gxg", "newer");
    auto list = ListGameFolder("Scenarios\\Save Games", "*.GXG");
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("new.gxg", list[0].name);
    EXPECT_EQ("OLD.gxg", list[1].name); // the user folder's copy wins
    EXPECT_EQ("newer", ReadBytes(list[1].fullPath));
}

TEST_F(GameFolders, PathsLeavingTheFoldersAreRefused)
{
    WriteBytes(root / "secret.txt", "s");
    WriteBytes(data / "ok.txt", "ok");
    const char* bad[] = {"../secret.txt", "DB/../../secret.txt", "/etc/passwd", "\\etc\\passwd",
                         "..\\secret.txt", "C:\\x.txt", "~/x", ""};
    for (const char* p : bad) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(IsSafeGamePath(p));
        CFile f(p);
        EXPECT_EQ(1, f.ErrorFlag());
        EXPECT_EQ(0, std::strncmp("Refused file name", f.GetMessage(), 17)) << f.GetMessage();
        EXPECT_EQ(1, CFile::GlobalErrorFlag());
        EXPECT_EQ(nullptr, OpenGameFile(p, "wb"));
        // Writing is refused too, and the refusal is logged naming the file.
        g_logLines.clear();
        Hollin::setLogSink(CaptureLogLine);
        CFile w(p, "wb");
        Hollin::setLogSink(nullptr);
        EXPECT_EQ(1, w.ErrorFlag());
        EXPECT_EQ(0, std::strncmp("Refused file name", w.GetMessage(), 17)) << w.GetMessage();
        ASSERT_EQ(1u, g_logLines.size());
        EXPECT_NE(std::string::npos, g_logLines[0].find(std::string("\"") + p + "\""));
    }
    EXPECT_FALSE(fs::exists(root / "x.txt"));
    EXPECT_TRUE(IsSafeGamePath("./DB/ok.txt"));

    // An unsafe mod folder name from the settings file is ignored.
    std::snprintf(szModDir, sizeof szModDir, "..");
    EXPECT_STREQ("", GetModFolderName());
    CFile ok("ok.txt");
    EXPECT_EQ("ok.txt", NameOf(ok));
    EXPECT_EQ(2, ok.GetSize());
}

TEST_F(GameFolders, MissingFileAndLongNames)
{
    CFile f;
    EXPECT_EQ(1, f.Open("nowhere.txt"));
    EXPECT_EQ(1, CFile::GlobalErrorFlag());
    EXPECT_EQ(0, CFile::GlobalErrorFlag());
    char c;
    EXPECT_EQ(0, f.Read(&c, 1));
    EXPECT_EQ(0, CFile::GlobalErrorFlag()); // a not-valid object reads nothing, silently
    EXPECT_EQ(-1, f.GetPosition());

    std::string longName(120, 'a');
    WriteBytes(data / longName, "x");
    CFile g(longName.c_str());
    EXPECT_EQ(1, g.ErrorFlag());
    EXPECT_LT(std::strlen(g.GetName()), static_cast<size_t>(CFile::kNameSize));
}

TEST_F(GameFolders, ReadLineOnCrLfInput)
{
    WriteBytes(data / "lines.txt", std::string("xy\r\nz"));
    CFile f("lines.txt");
    char buf[16];
    EXPECT_EQ(3, f.ReadLine(buf));
    EXPECT_STREQ("xy", buf);
    EXPECT_EQ(1, f.ReadLine(buf));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(0, f.ErrorFlag());
    EXPECT_EQ(2, f.ReadLine(buf));
    EXPECT_STREQ("z", buf);
    EXPECT_EQ(1, f.ErrorFlag()); // the end of the file was reached

    WriteBytes(data / "empty.txt", "");
    CFile e("empty.txt");
    EXPECT_EQ(1, e.ReadLine(buf));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(1, e.ErrorFlag());

    // A line longer than the buffer is cut, and the rest of it consumed.
    WriteBytes(data / "long.txt", "abcdefgh\nnext\n");
    CFile l("long.txt");
    char small[4];
    EXPECT_EQ(9, l.ReadLine(small));
    EXPECT_STREQ("abc", small);
    EXPECT_EQ(5, l.ReadLine(small));
    EXPECT_STREQ("nex", small);
}

TEST_F(GameFolders, ReadStringSeekAndErrorFlags)
{
    WriteBytes(data / "s.bin", std::string("xyz\0w", 5));
    CFile f("s.bin");
    EXPECT_EQ(4, f.ReadString(nullptr, 0));
    char w = 0;
    ASSERT_EQ(1, f.Read(&w, 1));
    EXPECT_EQ('w', w);
    EXPECT_EQ(0, f.Read(&w, 1)); // past the end
    EXPECT_EQ(std::string("CFile::Read(void,int) Premature end of file s.bin!\n"), f.GetMessage());
    EXPECT_EQ(1, f.SeekStart(0));
    EXPECT_EQ(0, f.Read(&w, 1)); // a seek does not clear the flag
    EXPECT_EQ(1, f.ErrorFlag());
    ASSERT_EQ(1, f.Read(&w, 1));
    EXPECT_EQ('x', w);
    EXPECT_EQ(1, f.SeekEnd(0));
    EXPECT_EQ(5u, f.GetCountedPosition());
    EXPECT_EQ(5, f.GetPosition());
}

TEST_F(GameFolders, DestroyedFilesAreCountedForTheLoadingDisplay)
{
    WriteBytes(data / "a.txt", "a");
    SetDrawLoadingHook(CountDrawLoading);
    g_drawLoadingCalls = 0;
    int before = CFile::_nFiles;
    for (int i = 0; i < 3; ++i)
        CFile f("a.txt");
    EXPECT_EQ(before + 3, CFile::_nFiles);
    EXPECT_EQ(3, g_drawLoadingCalls);
    EXPECT_EQ(CFile::_nFiles, g_lastDrawCount);
}

TEST(GamePathsTest, ConvertBackslashToSlash)
{
    char p[] = "GFX\\Interface\\x.bmp";
    ConvertBackslashToSlash(p);
    EXPECT_STREQ("GFX/Interface/x.bmp", p);
    char q[] = "plain/path";
    ConvertBackslashToSlash(q);
    EXPECT_STREQ("plain/path", q);
    ConvertBackslashToSlash(nullptr);
}

TEST(GamePathsTest, DataFolderIsBesideTheExecutableAndUserFolderFollowsXdg)
{
    SetGameFoldersForTest(nullptr, nullptr);
    std::string dataFolder = GetDataFolder();
    EXPECT_NE(std::string::npos, dataFolder.find("/GXII Data Files/"));
    EXPECT_TRUE(fs::is_directory(VT2_DATA_DIR));
    EXPECT_EQ(fs::canonical(VT2_DATA_DIR), fs::canonical(dataFolder));
    const char* xdg = getenv("XDG_DATA_HOME");
    ASSERT_NE(nullptr, xdg);
    EXPECT_EQ(std::string(xdg) + "/vastmark-tolvane-2/", GetUserFolder());
}

} // namespace

namespace {

// A named pipe, a link to an endless device or a folder where a game file
// belongs is refused at once as "not a regular file", naming it; a script
// reader on it stops with the usual fatal error instead of waiting for ever.
// An alarm turns a regression (a read that blocks) into a failure.
TEST_F(GameFolders, OnlyRegularFilesAreReadAsGameFiles)
{
    alarm(20);
    fs::create_directories(data / "DB");
    ASSERT_EQ(0, mkfifo((data / "DB/pipe.csv").c_str(), 0644));
    fs::create_symlink("/dev/zero", data / "DB/zero.csv");
    fs::create_directories(data / "DB/folder.csv");
    EXPECT_EQ(nullptr, OpenGameFile("DB/folder.csv", "rb"));
    for (const char* name : {"DB/pipe.csv", "DB/zero.csv"}) {
        SCOPED_TRACE(name);
        g_logLines.clear();
        Hollin::setLogSink(CaptureLogLine);
        EXPECT_EQ(nullptr, OpenGameFile(name, "rb"));
        Hollin::setLogSink(nullptr);
        ASSERT_EQ(1u, g_logLines.size());
        EXPECT_NE(std::string::npos, g_logLines[0].find(std::string("Cannot read \"") + name + "\": not a regular file"))
            << g_logLines[0];
        CFile f(name);
        EXPECT_EQ(1, f.ErrorFlag());
        EXPECT_EQ(0, CFile::Exists(name));
    }
    WriteBytes(data / "DB/fine.csv", "a;b\r\n");
    FILE* fine = OpenGameFile("DB/fine.csv", "rb");
    ASSERT_NE(nullptr, fine);
    EXPECT_EQ('a', std::fgetc(fine));
    std::fclose(fine);
    alarm(0);
}

}  // namespace

namespace {

std::string Located(const char* path)
{
    GameFileLocation loc;
    return LocateGameFile(path, loc) ? loc.fullPath : std::string();
}

}  // namespace

TEST_F(GameFolders, AListingScopeFindsWhatTheLookupFindsAndForgetsAtItsEnd)
{
    WriteBytes(data / "GFX/Map/Units/Army.SPR", "a");
    WriteBytes(user / "gfx/other.bmp", "u");
    {
        GameFolderListingScope outer;
        GameFolderListingScope inner;  // scopes nest
        EXPECT_EQ(Located("GFX/Map/Units/army.spr"), (data / "GFX/Map/Units/Army.SPR").string());
        EXPECT_EQ(Located("GFX/Other.BMP"), (user / "gfx/other.bmp").string());
        EXPECT_EQ(Located("GFX/Map/Units/navy.spr"), "");
        // A write through the game's paths: what it makes is found at once,
        // under any letter case.
        std::string written;
        ASSERT_TRUE(GameFileWritePath("GFX/Map/Units/Navy.spr", written));
        WriteBytes(written, "n");
        EXPECT_EQ(Located("gfx/map/units/NAVY.SPR"), written);
    }
    // Once the scopes are gone nothing remembered is used: a folder added
    // behind the game's back after its parent was listed is found.
    {
        GameFolderListingScope scope;
        EXPECT_EQ(Located("GFX/New/x.bmp"), "");  // lists user/gfx without "new"
    }
    WriteBytes(user / "gfx/new/X.bmp", "x");
    EXPECT_EQ(Located("GFX/NEW/x.bmp"), (user / "gfx/new/X.bmp").string());
}
