/*
 * Checks the country table: the lookups between tags, ids, colours and names, and the reading of
 * DB/country.csv into the global array DBCountries. Most loading tests go through Load, which puts
 * the header in front of the given rows and calls CCountryDB::Init, and then look at the entries
 * by id. Init answers 1 when it meets the END row and 0 when the file runs out first or is
 * missing; a row it cannot use raises CFatalError after a log line with file and line number.
 */
#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"
#include "foundation/countrydb.h"

using tabletest::LogCapture;
using tabletest::TableTest;

namespace {

const char* const kHeader = "Tag;Color;Fantasy;Culture;Leader;Unit;Ship;City;P1;P2;P3;P4;P5;P6;P7;P8;Empire;\r\n";

class CountryTest : public TableTest {
protected:
    void SetUp() override
    {
        // DBCountries outlives a single test, so it is reset here and again in TearDown; otherwise
        // rows loaded by one test would show up in the next.
        TableTest::SetUp();
        CCountryDB::ResetData();
    }
    void TearDown() override
    {
        CCountryDB::ResetData();
        TableTest::TearDown();
    }
    int Load(const std::string& rows)
    {
        WriteData("DB/country.csv", kHeader + rows);
        return CCountryDB::Init();
    }
    // Expects the fatal "Error in DB" and a log line naming the file and line.
    void ExpectErrorInDb(const std::string& rows, const char* line)
    {
        // The capture has to exist before Load runs, because the file and line are only in the
        // log; the exception carries just the general text.
        LogCapture log;
        try {
            Load(rows);
            ADD_FAILURE() << "no fatal error";
        } catch (const CFatalError& e) {
            EXPECT_STREQ(e.what(), "Error in DB");
        }
        EXPECT_TRUE(log.Has({"DB/country.csv", line})) << log.All();
    }
};

TEST(CountryLookups, TagsAndIds)
{
    EXPECT_EQ(CCountryDB::TagToID("ENG"), 1);
    EXPECT_EQ(CCountryDB::TagToID("eng"), 1);
    EXPECT_EQ(CCountryDB::TagToID("REB"), 339);
    EXPECT_EQ(CCountryDB::TagToID("U00"), 295);
    EXPECT_EQ(CCountryDB::TagToID("XYZ"), 0);
    EXPECT_EQ(CCountryDB::TagToID(""), 0);
    EXPECT_EQ(CCountryDB::TagToID(nullptr), 0);
    EXPECT_STREQ(CCountryDB::IDToTag(12), "MIN");
    EXPECT_STREQ(CCountryDB::IDToTag(336), "MER");
    // Id 0 and ids outside the table fall back to MIN, the tag of id 12, so the result does not
    // reveal a bad id. TagToID answers 0 for an unknown tag instead.
    EXPECT_STREQ(CCountryDB::IDToTag(0), "MIN");
    EXPECT_STREQ(CCountryDB::IDToTag(340), "MIN");
    EXPECT_STREQ(CCountryDB::IDToTag(-1), "MIN");
    // Starts at 1 because id 0 would become MIN and come back as 12.
    for (int id = 1; id < CCountryDB::kCountries; ++id) {
        EXPECT_EQ(CCountryDB::TagToID(CCountryDB::IDToTag(id)), id);
        EXPECT_EQ(strlen(CCountryDB::IDToTag(id)), 3u);
    }
    EXPECT_EQ(DBCountries[0].tag[0], '\0');
}

TEST(CountryLookups, ColourNames)
{
    EXPECT_EQ(CCountryDB::GetColor("Black"), 0);
    EXPECT_EQ(CCountryDB::GetColor("darkorange"), 22);
    EXPECT_EQ(CCountryDB::GetColor("LIGHTBLUE"), 3);
    EXPECT_EQ(CCountryDB::GetColor("Purple"), 18);
    // An unknown name gives 18, the same number as Purple, so a caller cannot tell the two apart.
    EXPECT_EQ(CCountryDB::GetColor(""), 18);
}

TEST(CountryLookups, DefaultsBeforeInit)
{
    CCountryDB::ResetData();
    const CCountryDB& e = DBCountries[5];
    EXPECT_EQ(e.color, 0);
    EXPECT_EQ(e.leaderCountry, 1);
    EXPECT_EQ(e.culture, CCountryDB::kExotic);
    EXPECT_EQ(e.unitNationality, 0);
    EXPECT_EQ(e.empire, 0);
}

TEST_F(CountryTest, RowsFillTheirEntries)
{
    EXPECT_EQ(Load("ENG;Red;Blue;latin;FRA;ENG;HOL;ENG;1;2;3;4;5;6;7;8;0;\r\n"
                   "reb;darkred;nosuch;Exotic;REB;REB;REB;REB;0;0;0;0;10;10;0;0;0;\r\n"
                   "BOH;Yellow;Gray;orthodox;HAB;HAB;HAB;HAB;5;5;5;5;5;5;5;5;3\r\n"
                   "end;\r\n"
                   "SWE;Red;Red;latin;SWE;SWE;SWE;SWE;1;1;1;1;1;1;1;1;1;\r\n"),
              1);
    const CCountryDB& eng = DBCountries[1];
    EXPECT_EQ(eng.color, 16);
    EXPECT_EQ(eng.fantasyColor, 12);
    EXPECT_EQ(eng.culture, CCountryDB::kLatin);
    EXPECT_EQ(eng.leaderCountry, 2);
    EXPECT_EQ(eng.unitNationality, 1);
    EXPECT_EQ(eng.shipNationality, 4);
    EXPECT_EQ(eng.cityNationality, 1);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(eng.policy[p], p + 1);
    const CCountryDB& reb = DBCountries[339];
    EXPECT_EQ(reb.culture, 4) << "Exotic, capitalised";
    EXPECT_EQ(reb.color, 21);
    EXPECT_EQ(reb.fantasyColor, 18) << "unknown colour name";
    EXPECT_EQ(DBCountries[21].empire, 3) << "the last field may end at the row end";
    EXPECT_EQ(DBCountries[21].culture, CCountryDB::kOrthodox);
    // SWE stands behind the end row; had it been read, its Red would have stored 16.
    EXPECT_EQ(DBCountries[9].color, 0) << "rows after END are never read";
}

TEST_F(CountryTest, UnknownCultureKeepsThePreviousGroupAndLaterRowWins)
{
    Load("POL;Red;Red;muslim;POL;POL;POL;POL;1;1;1;1;1;1;1;1;0;\r\n"
         "POL;Blue;Red;martian;POL;POL;POL;POL;2;2;2;2;2;2;2;2;0;\r\n"
         "END\r\n");
    // The second POL row replaces colour and policies, but its unknown culture leaves the muslim
    // of the first row in place.
    EXPECT_EQ(DBCountries[13].culture, CCountryDB::kMuslim);
    EXPECT_EQ(DBCountries[13].color, 12);
    EXPECT_EQ(DBCountries[13].policy[0], 2);
}

TEST_F(CountryTest, UnknownTagIsFatal)
{
    ExpectErrorInDb("ENG;Red;Red;latin;ENG;ENG;ENG;ENG;1;1;1;1;1;1;1;1;0;\r\nXYZ;Red;Red;latin;ENG;ENG;ENG;ENG;1;1;1;1;1;1;1;1;0;\r\n",
                    "line 3");
}

TEST_F(CountryTest, UnknownNationalityIsFatal)
{
    ExpectErrorInDb("ENG;Red;Red;latin;ENG;QQQ;ENG;ENG;1;1;1;1;1;1;1;1;0;\r\n", "line 2");
}

TEST_F(CountryTest, EmptyLineIsFatal)
{
    ExpectErrorInDb("ENG;Red;Red;latin;ENG;ENG;ENG;ENG;1;1;1;1;1;1;1;1;0;\r\n\r\nEND\r\n", "line 3");
}

TEST_F(CountryTest, ShortRowIsFatalInsteadOfReadingTheNextRow)
{
    ExpectErrorInDb("ENG;Red;Red;latin;ENG;ENG;ENG;ENG;1;1;1\r\nFRA;Red;Red;latin;ENG;ENG;ENG;ENG;1;1;1;1;1;1;1;1;0;\r\n",
                    "line 2");
    // The row did contain a first policy of 1, so the 0 shows that an entry is filled only after
    // its whole row has been read.
    EXPECT_EQ(DBCountries[1].policy[0], 0) << "nothing of the broken row is stored";
}

TEST_F(CountryTest, MissingEndRowStopsAtTheEndOfTheFile)
{
    // The answer 0 here does not mean that nothing was loaded: the ENG row is stored all the same.
    EXPECT_EQ(Load("ENG;Red;Red;latin;ENG;ENG;ENG;ENG;1;1;1;1;1;1;1;1;0;\r\n"), 0);
    EXPECT_EQ(DBCountries[1].color, 16);
}

TEST_F(CountryTest, MissingFileIsAssertedAndLeavesDefaults)
{
    LogCapture log;
    // No fatal error is raised for a missing file; the log entry is what separates this 0 from the
    // one for a missing END row.
    EXPECT_EQ(CCountryDB::Init(), 0);
    EXPECT_TRUE(log.Has({"db.excel_stream"})) << log.All();
    EXPECT_EQ(DBCountries[1].leaderCountry, 1);
}

TEST_F(CountryTest, NamesComeFromTheLocalisationTable)
{
    WriteData("Config/text.csv", "ENG;Albion;;;;;;;;;;\r\nMIN;Minor;;;;;;;;;;\r\n#EOF\r\n");
    ASSERT_EQ(TextStrings.Init(GXLANGUAGE_0), 1);
    EXPECT_STREQ(CCountryDB::IDToName(1), "Albion");
    EXPECT_STREQ(CCountryDB::IDToName(0), "Minor") << "an id without a tag has the name of MIN";
    EXPECT_STREQ(CCountryDB::IDToName(12), "Minor");
    EXPECT_STREQ(CCountryDB::IDToName(2), kUnknownString);
    // TextStrings is global like DBCountries but is not covered by ResetData, so the test empties
    // it itself.
    TextStrings.DeleteAll();
}

} // namespace
