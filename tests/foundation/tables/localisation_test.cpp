/*
 * Checks the two text tables. CNewText reads one language column of Config/text.csv and answers by
 * key; CText holds entries added one at a time with an id, or read from a file of key = value
 * statements. Both ignore the case of keys and answer kUnknownString for a missing one. Many tests
 * put a damaged row between good ones, because the main risk when reading fields in sequence is
 * that a short row swallows part of the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TableFixture.h"
#include "foundation/Fatal.h"
#include "foundation/NewText.h"

using tabletest::LogCapture;
using tabletest::TableTest;

namespace {

// A data row: key, ten language columns and the closing ';'.
std::string Row(const std::string& key, const std::string& english, const std::string& third = "")
{
    // The English text is language column 0 and the last parameter is column 3, so Row("A1", "x",
    // "y") gives A1;x;;;y followed by seven semicolons: six open columns 4 to 9 and one closes the
    // row.
    std::string r = key + ";" + english + ";;;" + third;
    for (int i = 4; i < 10; ++i)
        r += ";";
    return r + ";\r\n";
}

class LocalisationTest : public TableTest {
protected:
    int Load(const std::string& bytes, GXLanguageType language = GXLANGUAGE_0)
    {
        WriteData("Config/text.csv", bytes);
        // The same object is initialised again on each call, so a test that loads twice also
        // checks that the old texts are replaced.
        return m_text.Init(language);
    }
    std::string Get(const char* key) { return m_text.GetString(key); }

    CNewText m_text;
};

TEST_F(LocalisationTest, LoadsTheRequestedColumn)
{
    std::string file = "#Key;English;;;;;;;;;;\r\n" + Row("HELLO", "Hello", "Hallo") + Row("BYE", "Bye", "Tschuess") +
                       "#EOF;;;;;;;;;;;\r\n";
    EXPECT_EQ(Load(file), 1);
    EXPECT_EQ(Get("HELLO"), "Hello");
    EXPECT_EQ(Get("bye"), "Bye") << "keys ignore case";
    // Column 3 is where Row puts its third argument.
    EXPECT_EQ(Load(file, GXLANGUAGE_3), 1);
    EXPECT_EQ(Get("Hello"), "Hallo");
    EXPECT_EQ(Get("BYE"), "Tschuess");
    EXPECT_EQ(Get("MISSING"), "UNKNOWN STRING WANTED\n");
    EXPECT_STREQ(m_text.GetString(nullptr), kUnknownString);
}

TEST_F(LocalisationTest, BackslashNBecomesCrLfOfTheSameLength)
{
    Load(Row("TXT", "Hello\\nWorld") + Row("TWO", "a\\b\\\\nc\\") + "#EOF\r\n");
    EXPECT_EQ(Get("TXT"), std::string("Hello\r\nWorld"));
    EXPECT_EQ(Get("TXT").size(), strlen("Hello\\nWorld"));
    EXPECT_EQ(Get("TWO"), std::string("a\\b\\\r\nc\\")) << "other backslashes stay";
}

TEST_F(LocalisationTest, EofRowEndsTheLoadInAnyCase)
{
    // The end row also starts with '#', so it has to be recognised before such rows are skipped as
    // comments; otherwise AFTER would be loaded.
    EXPECT_EQ(Load(Row("FIRST", "1") + "#eof;;;;;;;;;;;\r\n" + Row("AFTER", "2")), 1);
    EXPECT_EQ(Get("FIRST"), "1");
    EXPECT_EQ(Get("AFTER"), kUnknownString);
}

TEST_F(LocalisationTest, CommentAndOneCharacterKeysAreSkipped)
{
    Load(Row("#COMMENT", "c") + Row("X", "single") + Row("#", "hash") + Row("OK", "yes") + "#EOF\r\n");
    EXPECT_EQ(Get("#COMMENT"), kUnknownString);
    // A key of one character is dropped without an error, even when it is an ordinary letter.
    EXPECT_EQ(Get("X"), kUnknownString);
    EXPECT_EQ(Get("OK"), "yes");
}

// Rows whose last field ends at the row end must not take the next row with
// them.
struct StructureCase {
    const char* name;
    std::string before; // the rows in front of "NEXT;next;...;"
};

class TextStructure : public LocalisationTest, public ::testing::WithParamInterface<StructureCase> {};

TEST_P(TextStructure, NextRowIsReadCorrectly)
{
    // FIRST proves that the rows before the odd one are kept, NEXT that reading picks up at the
    // right place, and LAST that it stays there.
    Load(Row("FIRST", "first") + GetParam().before + Row("NEXT", "next") + Row("LAST", "last") + "#EOF;\r\n");
    EXPECT_EQ(Get("FIRST"), "first");
    EXPECT_EQ(Get("NEXT"), "next");
    EXPECT_EQ(Get("LAST"), "last");
}

// ElevenFields has the key and all ten columns but no closing semicolon, so its last column ends
// with the row. The other rows stop earlier still or, in LfCrRows, use the other order of the row
// end.
INSTANTIATE_TEST_SUITE_P(
    Rows, TextStructure,
    ::testing::Values(StructureCase{"ElevenFields", "ELEVEN;e0;e1;e2;e3;e4;e5;e6;e7;e8;e9\r\n"},
                      StructureCase{"HashRowWithoutSemicolon", "# a comment\r\n"},
                      StructureCase{"KeyOnlyRow", "LONELY\r\n"},
                      StructureCase{"EmptyLine", "\r\n"},
                      StructureCase{"TwoEmptyLines", "\r\n\r\n"},
                      StructureCase{"OneCharacterKeyAlone", "Z\r\n"},
                      StructureCase{"ShortRow", "SHORT;only english\r\n"},
                      StructureCase{"LfCrRows", "LFCR;lfcr;;;;;;;;;;\n\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalisationTest, ElevenFieldRowKeepsItsOwnTexts)
{
    Load("ELEVEN;e0;e1;e2;e3;e4;e5;e6;e7;e8;e9\r\n" + Row("NEXT", "next") + "#EOF\r\n", GXLANGUAGE_9);
    // Column 9 is the last one, and here the row end closes it, so the text must come back without
    // the key of the next row.
    EXPECT_EQ(Get("ELEVEN"), "e9");
    EXPECT_EQ(Get("NEXT"), "");
}

TEST_F(LocalisationTest, RowWithoutTheColumnIsReportedWithItsLine)
{
    LogCapture log;
    Load("#Key;English;;;;;;;;;;\r\n" + Row("FULL", "full") + "LONELY\r\n" + "SHORT;s0;s1\r\n" + "#EOF\r\n",
         GXLANGUAGE_3);
    EXPECT_EQ(Get("LONELY"), kUnknownString);
    EXPECT_EQ(Get("SHORT"), kUnknownString);
    // FULL does have column 3, only empty, so it gives an empty text; the two rows that stop
    // before that column are not stored at all.
    EXPECT_EQ(Get("FULL"), "");
    EXPECT_TRUE(log.Has({"LONELY", "line 3", "Config/text.csv"})) << log.All();
    EXPECT_TRUE(log.Has({"SHORT", "line 4", "Config/text.csv"})) << log.All();
}

TEST_F(LocalisationTest, KeyWithBlankIsFatalAndNamesFileAndLine)
{
    LogCapture log;
    try {
        Load(Row("GOOD", "g") + Row("BAD KEY", "b") + "#EOF\r\n");
        FAIL() << "no fatal error";
    } catch (const CFatalError& e) {
        // The exception names the key but not the place; file and line are only in the log, so the
        // capture is set up before the load.
        EXPECT_STREQ(e.what(), "ERROR in language file, token 'BAD KEY'\n");
    }
    EXPECT_TRUE(log.Has({"Config/text.csv", "line 2"})) << log.All();
}

TEST_F(LocalisationTest, OverlongKeyIsReportedAndSkipped)
{
    LogCapture log;
    Load(Row(std::string(300, 'K'), "long") + Row("NEXT", "next") + "#EOF\r\n");
    // An overlong key costs only its own row, unlike a key with a blank, which stops the load.
    EXPECT_EQ(Get("NEXT"), "next");
    EXPECT_TRUE(log.Has({"line 1", "Config/text.csv"})) << log.All();
}

TEST_F(LocalisationTest, LongestTextFits)
{
    // With its end byte the text takes 8192 bytes, and it must come back uncut.
    std::string text(8191, 't');
    Load(Row("BIG", text) + "#EOF\r\n");
    EXPECT_EQ(Get("BIG"), text);
}

TEST_F(LocalisationTest, DuplicateKeyKeepsOneTextWithoutError)
{
    // A bulk load of two equal keys keeps the one added first.
    EXPECT_EQ(Load(Row("SAME", "first") + Row("same", "second") + "#EOF\r\n"), 1);
    EXPECT_EQ(Get("SAME"), "first");
    // With three rows the balanced insertion puts the later one last.
    EXPECT_EQ(Load(Row("SAME", "first") + Row("OTHER", "o") + Row("same", "second") + "#EOF\r\n"), 1);
    // One row more between the equal keys changes which text wins, so data must not rely on either
    // of them.
    EXPECT_EQ(Get("SAME"), "second");
    EXPECT_EQ(Get("OTHER"), "o");
}

TEST_F(LocalisationTest, FileWithoutEofRowLoadsEverything)
{
    // Running out of rows without #EOF still answers 1; CCountryDB::Init answers 0 in the same
    // situation.
    EXPECT_EQ(Load(Row("A1", "one") + Row("A2", "two")), 1);
    EXPECT_EQ(Get("A1"), "one");
    EXPECT_EQ(Get("A2"), "two");
}

TEST_F(LocalisationTest, MissingFileOrBadLanguageAnswersZero)
{
    EXPECT_EQ(m_text.Init(GXLANGUAGE_0), 0);
    EXPECT_EQ(Get("ANY"), kUnknownString);
    WriteData("Config/text.csv", Row("A1", "one"));
    // The file exists by now, so the 0 comes from the language alone: valid columns are 0 to 9.
    EXPECT_EQ(m_text.Init(static_cast<GXLanguageType>(10)), 0);
    EXPECT_EQ(m_text.Init(static_cast<GXLanguageType>(-1)), 0);
}

TEST_F(LocalisationTest, ReloadReplacesTheTexts)
{
    Load(Row("ONE", "1") + Row("TWO", "2"));
    Load(Row("TWO", "zwei"));
    EXPECT_EQ(Get("ONE"), kUnknownString);
    EXPECT_EQ(Get("TWO"), "zwei");
}

// ---------------------------------------------------------------------------
// CText

TEST(TextTable, InsertFindAndIds)
{
    CText table;
    EXPECT_EQ(table.GetID("any"), -1);
    EXPECT_STREQ(table.GetString("any"), kUnknownString);
    EXPECT_STREQ(table.GetString(3), kUnknownString);
    // Insert returns the stored text. The entries go in out of order, yet the ids 1, 2 and 3
    // follow the alphabet: alpha, Beta, GAMMA.
    const char* stored = table.Insert("Beta", "b", 2);
    EXPECT_STREQ(stored, "b");
    table.Insert("alpha", "a", 1);
    table.Insert("GAMMA", "g", 3);
    EXPECT_EQ(table.GetID("ALPHA"), 1);
    EXPECT_EQ(table.GetID("gamma"), 3);
    EXPECT_STREQ(table.GetString("beta"), "b");
    // Ids grow with the keys here, so the search by id finds every entry.
    EXPECT_STREQ(table.GetString(1), "a");
    EXPECT_STREQ(table.GetString(3), "g");
    EXPECT_STREQ(table.GetString(4), kUnknownString);
}

TEST(TextTable, DuplicateKeyIsFatal)
{
    CText table;
    table.Insert("key", "1", 0);
    EXPECT_THROW(
        {
            try {
                table.Insert("KEY", "2", 0);
            } catch (const CFatalError& e) {
                // The message carries the key as given in the second call. Rethrowing lets
                // EXPECT_THROW check the type after the text has been checked.
                EXPECT_STREQ(e.what(), " Duplicate string in text database KEY");
                throw;
            }
        },
        CFatalError);
}

TEST_F(TableTest, TextTableReadsScriptStatements)
{
    WriteData("names.txt", "first = \"One\"\nsecond = two # comment\n");
    CText table;
    EXPECT_EQ(table.Init("names.txt"), 1);
    EXPECT_STREQ(table.GetString("FIRST"), "One");
    EXPECT_STREQ(table.GetString("second"), "two");

    WriteData("bad.txt", "first \"One\"\n");
    CText bad;
    // A missing equals sign, like the missing value in short.txt, makes Init answer 0 and raises
    // no fatal error.
    EXPECT_EQ(bad.Init("bad.txt"), 0);
    WriteData("short.txt", "first =");
    CText shortFile;
    EXPECT_EQ(shortFile.Init("short.txt"), 0);
}

} // namespace
