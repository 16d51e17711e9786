// The sample data set as the built data folder holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/CombatTables.h"
#include "foundation/GamePaths.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"

namespace {

// Checks the data folder's tables two ways: as raw bytes on disk, and through the loaders that the
// game itself calls. The fixture points the game at that folder and at an empty user folder of the
// test's own, then empties the global stores after each test, so a test that needs texts,
// countries or combat tables loads them itself. The raw checks cover line ends and row shape; the
// loaded ones cover ranges, names and the order of values.
class SampleData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path user = std::filesystem::current_path() / "fixtures" / "sample" / info->name();
        // Files left by an earlier run would still be here, and the user folder takes part in the
        // game's file lookup, so the test starts from an empty one.
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        SetGameFoldersForTest(VT2_DATA_DIR, user.c_str());
    }
    void TearDown() override
    {
        // The country table, the texts and the combat database are globals, so what one test loads
        // would otherwise greet the next. KillDataBase also runs after tests that made no
        // database, and a second time after CombatTablesLoad, so it has to accept a null one.
        CCountryDB::ResetData();
        TextStrings.DeleteAll();
        KillDataBase();
        SetGameFoldersForTest(nullptr, nullptr);
    }
};

TEST_F(SampleData, TablesEndEveryRowWithCrLf)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VT2_DATA_DIR)) {
        if (entry.path().extension() != ".csv")
            continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << entry.path();
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << entry.path();
        // Both directions are checked: "a\nb" fails the first test and "a\rb" the second, so only
        // whole CR LF pairs pass.
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << entry.path() << " byte " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << entry.path() << " byte " << i;
            }
        }
    }
    // Without a lower bound a wrong or empty folder would pass, since the loop would have nothing
    // to check.
    EXPECT_GE(files, 10);
}

TEST_F(SampleData, TextTableRowsKeepTheirShapeAndHoldTheStartUpKeys)
{
    // Every row holds its key, ten texts and one more field, so a reader
    // that skips the rest of a row after the tenth text skips only its own.
    std::ifstream in(std::filesystem::path(VT2_DATA_DIR) / "Config" / "text.csv", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t begin = 0;
    int line = 0;
    bool end = false;
    while (begin < bytes.size()) {
        size_t cr = bytes.find("\r\n", begin);
        // Going on with npos would set begin to npos + 2, which wraps to 1, and the loop would
        // never end.
        ASSERT_NE(cr, std::string::npos);
        std::string row = bytes.substr(begin, cr - begin);
        begin = cr + 2;
        ++line;
        SCOPED_TRACE("line " + std::to_string(line) + ": " + row);
        // Key, ten texts and one more field make twelve fields, hence eleven separators at least.
        EXPECT_GE(std::count(row.begin(), row.end(), ';'), 11);
        std::string key = row.substr(0, row.find(';'));
        // An empty key reads as '\0' here, so it goes on to the length check and fails there.
        if (key[0] != '#') {
            EXPECT_EQ(key.find(' '), std::string::npos);
            EXPECT_GE(key.size(), 2u);
            EXPECT_LT(key.size(), 256u);
        }
        if (key == "#EOF")
            end = true;
    }
    EXPECT_TRUE(end);

    ASSERT_EQ(TextStrings.Init(GXLANGUAGE_0), 1);
    // The keys of the loading bar, the waiting screen, the start box and
    // the date text.
    for (const char* key : {"INIT_SOUND", "INIT_INTERFACE", "INIT_GAMEMAP_SPRITES", "INIT_GLOBALS", "INIT_PROVINCES",
                            "INIT_SCENARIO", "INIT_SCRIPT", "WAITING_FOR_PLAYERS", "MP_OK", "MP_WAITING",
                            "STANDARDGAME", "VICTORYGAME", "DEATHMATCH", "SCENARIOMISS", "JANUARY", "FEBRUARY",
                            "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER",
                            "DECEMBER", "MIN"}) {
        // A missing key gives kUnknownString and a key with an empty column gives "", so both have
        // to be ruled out.
        EXPECT_STRNE(TextStrings.GetString(key), kUnknownString) << key;
        EXPECT_STRNE(TextStrings.GetString(key), "") << key;
    }
}

TEST_F(SampleData, EveryCountryHasDataAndAName)
{
    ASSERT_EQ(TextStrings.Init(GXLANGUAGE_0), 1);
    ASSERT_EQ(CCountryDB::Init(), 1) << "the table ends with its END row";
    // Entry 0 needs a name too, but it is not held to the ranges below, which start at 1.
    EXPECT_STRNE(CCountryDB::IDToName(0), kUnknownString);
    for (int id = 1; id < CCountryDB::kCountries; ++id) {
        const CCountryDB& e = DBCountries[id];
        SCOPED_TRACE(e.tag);
        const char* name = CCountryDB::IDToName(id);
        EXPECT_STRNE(name, kUnknownString);
        EXPECT_GT(strlen(name), 2u);
        EXPECT_GE(e.color, 0);
        EXPECT_LE(e.color, 22);
        EXPECT_GE(e.fantasyColor, 0);
        EXPECT_LE(e.fantasyColor, 22);
        EXPECT_GE(e.culture, 0);
        EXPECT_LE(e.culture, 4);
        // These four fields are country ids themselves, so they must lie in 1 to kCountries - 1; 0
        // is refused.
        for (int32_t n : {e.leaderCountry, e.unitNationality, e.shipNationality, e.cityNationality}) {
            EXPECT_GE(n, 1);
            EXPECT_LT(n, CCountryDB::kCountries);
        }
        for (int32_t p : e.policy) {
            EXPECT_GE(p, 0);
            EXPECT_LE(p, 10);
        }
        EXPECT_GE(e.empire, 0);
    }
    // A few rows that the rest of the game relies on.
    EXPECT_EQ(DBCountries[CCountryDB::TagToID("HAB")].empire, 2);
    EXPECT_EQ(DBCountries[CCountryDB::TagToID("RUS")].culture, CCountryDB::kOrthodox);
    EXPECT_EQ(DBCountries[CCountryDB::TagToID("CHI")].culture, CCountryDB::kChina);
    EXPECT_EQ(DBCountries[CCountryDB::TagToID("TUR")].culture, CCountryDB::kMuslim);
}

TEST_F(SampleData, CombatTablesLoad)
{
    InitDataBase();
    ASSERT_NE(database, nullptr);
    const CGXCRT* crt = database->GetCRT();
    ASSERT_NE(crt, nullptr);
    for (int k = 0; k < 5; ++k) {
        for (int r = 1; r < 16; ++r) {
            EXPECT_GE(crt->GetLoss(k, r), crt->GetLoss(k, r - 1)) << "a higher die never loses less";
            EXPECT_GE(crt->GetMorale(k, r), crt->GetMorale(k, r - 1));
        }
        if (k > 0) {
            EXPECT_GT(crt->GetLoss(k, 15), crt->GetLoss(k - 1, 15)) << "column E hits hardest";
        }
        EXPECT_LE(crt->GetLoss(k, 15), 1.0f);
    }
    for (int slot = COMBAT_LAND_FIRE; slot < COMBAT_TABLE_COUNT; ++slot) {
        const CRTIndex* idx = database->GetIndex(slot);
        ASSERT_NE(idx, nullptr) << CDataBase::kFiles[slot];
        int valid = 0;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
                EXPECT_GE(idx->Get(i, j), -1);
                EXPECT_LE(idx->Get(i, j), 4);
                // A cell is -1 for no column, or 0 to 4, the same range as k above. At least 31 of
                // the 49 cells must hold a column.
                valid += idx->Get(i, j) >= 0;
            }
        EXPECT_GT(valid, 30) << CDataBase::kFiles[slot];
    }
    EXPECT_EQ(database->GetIndex(COMBAT_LAND_FIRE)->Get(0, 0), -1) << "no firearms in the first era";
    EXPECT_EQ(database->GetIndex(0), nullptr);
    // Called here as well as in TearDown, to see that it sets the global pointer back to null.
    KillDataBase();
    EXPECT_EQ(database, nullptr);
}

} // namespace
