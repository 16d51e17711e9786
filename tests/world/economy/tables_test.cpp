// The world's tables as start-up reads them: the built sample tables through
// the start-up calls, the folders each table is taken from, and malformed
// files, which never let one bad row shift the rest.
#include <fstream>
#include <functional>
#include <sstream>

#include "Elements/GX2Settings.h"
#include "WorldFixture.h"
#include "session/Game.h"
#include "nations/Country.h"
#include "world/WorldStandIns.h"

namespace {

using worldtest::WorldFixture;
using Tables = WorldFixture;

// Rows of a valid table: a header and count rows made by row(k).
std::string Table(int count, const std::function<std::string(int)>& row)
{
    std::string text = "header;\r\n";
    for (int k = 0; k < count; ++k)
        text += row(k) + "\r\n";
    return text;
}

// The closing ';' belongs to the row. The same row without it is refused, and the message then
// names the era, its last field.
std::string LandLine(int k) { return std::to_string(k) + ";" + std::to_string(1419 + k) + ";1;2;3;4;5;6;1.0;2.0;0;0;"; }
std::string NavalLine(int k) { return std::to_string(k) + ";" + std::to_string(1419 + k) + ";1;2;3;4;1.0;2.0;0;3;0;0;"; }
// The years go up by ten, as there are few rows. The 50 is in hundredths where it is an infra
// efficiency.
std::string SmallLine(int k) { return std::to_string(k) + ";" + std::to_string(1419 + 10 * k) + ";50;"; }
std::string ReligionRows(const std::string& third)
{
    std::string text = "header;\r\n";
    for (int i = 0; i < 11; ++i)
        text += (i == 2 ? third : "R;1;2;3;4;5;6;7;8;9;") + std::string("\r\n");
    return text + "END;\r\n";
}

TEST_F(Tables, SampleTablesLoadThroughTheStartUpCalls)
{
    // What start-up and a new game call: the stability table, the religion
    // table through the game's hook, then the global state's Init.
    InstallWorldStandIns();
    // A defender left over from an earlier game. One of the calls below has to clear it, or the
    // check for 0 fails.
    CGXReligion::SetDefender(GXRELIGION_CATHOLIC, 5);
    CGXStability::ReadDB();
    ASSERT_NE(gGameHooks.ReadReligionTable, nullptr);
    gGameHooks.ReadReligionTable("DB/religion.csv");
    gGlobal.Init();
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_CATHOLIC), 0);
    EXPECT_FLOAT_EQ(CGXReligion::_vMorale[GXRELIGION_ORTHODOX], 0.1f);
    // A level is stored at index level + 4 as 1 + percentage / 100, so -3 with -50 gives 0.5 at
    // index 1, and +3 with 20 gives 1.2 at index 7.
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[1], 0.5f);
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[7], 1.2f);
    // 61 rows from the file, levels 0 to 60, and the closing row added after them. Trade has 11
    // and one.
    EXPECT_EQ(CGXTechnologyBase::_LandTable.GetSize(), 62);
    EXPECT_EQ(CGXTechnologyBase::_TradeTable.GetSize(), 12);
    EXPECT_EQ(CGXTechnologyBase::_LandTable.GetRow(0)->cost, 283);
    EXPECT_EQ(LandRow(60).year, 1819);
    for (int32_t n : CGXTechGroups::_nGroupCount)
        EXPECT_EQ(n, 0);
    // Read once more, the tables are the same (nothing appended twice).
    gGlobal.Init();
    EXPECT_EQ(CGXTechnologyBase::_NavalTable.GetSize(), 62);
    // A row's cost comes from its own year and that of the row before it, here 1425 after 1419.
    EXPECT_EQ(CGXTechnologyBase::_NavalTable.GetRow(1)->cost, CGXTechnologyTableEntry::RowCost(1425, 1419));
    // The global state and the hooks outlive the test, so both are put back for the tests that
    // follow.
    gGlobal.DeInit();
    gGameHooks = CGXGameHooks();
}

TEST_F(Tables, MalformedFilesNameTheFileAndLine)
{
    // One broken file. The reader in load must stop on it, expected is the part of the message to
    // look for, and why labels a failed check.
    struct Case {
        const char* why;
        const char* file;
        std::string body;
        std::function<void(Tables&)> load;
        const char* expected;
    };
    // The four technology tables are read together by the groups' Init, so each case breaks one of
    // them and leaves the others as they are. Religion and stability have readers of their own.
    auto init = [](Tables& t) { t.groups.Init(); };
    auto religion = [](Tables&) { CGXReligion::InitReligionDB(); };
    auto stability = [](Tables&) { CGXStability::ReadDB(); };
    const Case cases[] = {
        {"land era without ';'", "DB/land.csv",
         Table(61, [](int k) { return k == 3 ? std::string("3;1422;1;2;3;4;5;6;1.0;2.0;0;0") : LandLine(k); }), init,
         "DB/land.csv line 5: the row ends at its era"},
        {"land row too short", "DB/land.csv",
         Table(61, [](int k) { return k == 9 ? std::string("9;1428;1;2;3;") : LandLine(k); }), init,
         "DB/land.csv line 11: the row ends at its infantry shock"},
        {"land table of 30 rows", "DB/land.csv", Table(30, LandLine), init,
         "DB/land.csv line 32: the table ends before its level"},
        {"naval era without ';'", "DB/naval.csv",
         Table(61, [](int k) { return k == 60 ? std::string("60;1479;1;2;3;4;1.0;2.0;0;3;0;0") : NavalLine(k); }),
         init, "DB/naval.csv line 62: the row ends at its era"},
        {"infra efficiency without ';'", "DB/infra.csv",
         Table(11, [](int k) { return k == 0 ? std::string("0;1419;50") : SmallLine(k); }), init,
         "DB/infra.csv line 2: the row ends at its efficiency"},
        {"trade table of 10 rows", "DB/trade.csv", Table(10, SmallLine), init,
         "DB/trade.csv line 12: the table ends before its level"},
        {"religion ninth number without ';'", "DB/religion.csv", ReligionRows("R;1;2;3;4;5;6;7;8;9"), religion,
         "DB/religion.csv line 4: the row ends at its missionaries"},
        {"religion row too short", "DB/religion.csv", ReligionRows("R;1;2;3;"), religion,
         "DB/religion.csv line 4: the row ends at its trade efficiency"},
        {"stability row with a third field", "DB/tax_stab.csv",
         "L;P\r\n-3;-50\r\n-2;-30\r\n-1;-15;x\r\n0;0\r\n1;5\r\n2;10\r\n3;20\r\n", stability,
         "DB/tax_stab.csv line 4: a stability row holds exactly a level and a percentage"},
        {"stability row with one field", "DB/tax_stab.csv", "L;P\r\n-3\r\n-2;-30\r\n", stability,
         "DB/tax_stab.csv line 2: a stability row needs a level and a percentage"},
    };
    for (const Case& c : cases) {
        WriteUserFile(c.file, c.body);
        std::string message = FatalOf([&] { c.load(*this); });
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.why << ": " << message;
        // The file must go before the next case, which would otherwise read it too and might stop
        // on the wrong error.
        std::filesystem::remove(user / c.file);
    }
}

TEST_F(Tables, AShortStabilityTableKeepsOneForTheLevelsNotRead)
{
    // Only the two end levels have rows, and +3 has two. Level 0 has none and must come out as
    // 1.0, the factor that changes nothing.
    WriteUserFile("DB/tax_stab.csv", "L;P\r\n3;20\r\n-3;-50\r\n3;40\r\n");
    CGXStability::ReadDB();
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[7], 1.4f);  // the later row wins
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[1], 0.5f);
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[4], 1.0f);
    // A level outside -3..3 is stored for the nearest end.
    WriteUserFile("DB/tax_stab.csv", "L;P\r\n5;30\r\n");
    // The second read starts with 1.4 stored for +3, so 1.3 shows both that level 5 went to +3 and
    // that the old value was replaced.
    CGXStability::ReadDB();
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[7], 1.3f);
}

TEST_F(Tables, TechnologyTablesComeFromTheModFolderTheStabilityTableNever)
{
    // A data folder of our own with a mod folder in it.
    std::filesystem::path data = user.parent_path() / (user.filename().string() + "_data");
    std::filesystem::create_directories(data / "mod" / "DB");
    std::filesystem::create_directories(data / "DB");
    // The copies are complete sample tables, so what differs afterwards can only come from the two
    // files written into the mod folder.
    for (const char* f : {"DB/land.csv", "DB/naval.csv", "DB/infra.csv", "DB/trade.csv", "DB/tax_stab.csv"})
        std::filesystem::copy_file(std::filesystem::path(VT2_DATA_DIR) / f, data / f,
                                   std::filesystem::copy_options::overwrite_existing);
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // read. Every row says 77, so the level asked for later makes no difference.
    std::ofstream(data / "mod" / "DB" / "infra.csv", std::ios::binary)
        << Table(11, [](int k) { return std::to_string(k) + ";1419;77;"; });
    // This row would give 1.9 for +3 if the mod folder were used for stability. The check below
    // wants 1.2, from the data folder.
    std::ofstream(data / "mod" / "DB" / "tax_stab.csv", std::ios::binary) << "L;P\r\n3;90\r\n";
    std::string dataFolder = data.string() + "/";
    SetGameFoldersForTest(dataFolder.c_str(), user.string().c_str());
    std::snprintf(szModDir, sizeof szModDir, "%s", "mod");
    groups.Init();
    CGXStability::ReadDB();
    // The folder name is global, so it is emptied as soon as both reads are done. Later tests then
    // read without a mod folder.
    szModDir[0] = '\0';
    EXPECT_FLOAT_EQ(InfraRow(4).efficiency, 0.77f);
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[7], 1.2f);  // the data folder's row for +3
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

}  // namespace

namespace {

TEST_F(Tables, AMissingTechnologyTableIsFatal)
{
    std::filesystem::path data = user.parent_path() / (user.filename().string() + "_data");
    std::filesystem::create_directories(data / "DB");
    // Three of the four tables are there, so the fatal message has to name the trade table and
    // nothing else.
    for (const char* f : {"DB/land.csv", "DB/naval.csv", "DB/infra.csv"})
        std::filesystem::copy_file(std::filesystem::path(VT2_DATA_DIR) / f, data / f,
                                   std::filesystem::copy_options::overwrite_existing);
    std::string dataFolder = data.string() + "/";
    SetGameFoldersForTest(dataFolder.c_str(), user.string().c_str());
    std::string message = FatalOf([&] { groups.Init(); });
    EXPECT_NE(message.find("DB/trade.csv: the technology table is missing"), std::string::npos) << message;
    // With an error code the removal cannot throw, so a folder that will not go does not fail the
    // test.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

}  // namespace
