/*
 * Checks the csv reader CExcelParse, its write mode, and the variant CExcelParseUni. A reader
 * walks through the file field by field: the parse calls store a value and answer 1, or answer 0
 * when the file ends before a separator, while the skip calls move the same position and Reset
 * returns it to the start. The separator is a semicolon or a row end, and the two classes treat
 * row ends differently. Numbers that do not fit their type raise CFatalError with file and line,
 * whereas texts that are too long are cut and logged.
 */
#include <gtest/gtest.h>

#include "foundation/Fatal.h"

#include <string>
#include <vector>

#include "TableFixture.h"
#include "foundation/ExcelParse.h"

using tabletest::LogCapture;
using tabletest::TableTest;

namespace {

// One file content with the results expected from reading it to its end. The fields must be listed
// in file order, because the test reads them one after another from a single reader.
struct ReadCase {
    const char* name;
    std::string bytes;
    // Each field read as an integer, in order, with the reader's answer.
    std::vector<std::pair<int, int>> fields; // {value, answer}
    int rows;                                // CountRows
};

class ExcelReadCases : public TableTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ExcelReadCases, ReadsFieldsAndCountsRows)
{
    const ReadCase& c = GetParam();
    WriteData("t.csv", c.bytes);
    CExcelParse table("t.csv");
    ASSERT_TRUE(table.IsOpen());
    // Counting comes before the reads on purpose: it must leave the reading position alone, or the
    // first field below would be wrong.
    EXPECT_EQ(table.CountRows(), c.rows);
    for (size_t i = 0; i < c.fields.size(); ++i) {
        // No case contains -999, so finding it after a failed read proves that the output was not
        // touched.
        int value = -999;
        int answer = table.parse_int(&value);
        EXPECT_EQ(answer, c.fields[i].second) << "field " << i;
        if (answer) {
            EXPECT_EQ(value, c.fields[i].first) << "field " << i;
        } else {
            EXPECT_EQ(value, -999) << "nothing is stored at the end of the file";
        }
    }
    // One read beyond the listed fields must fail. In LfAloneIsOneRow this read meets the final 4,
    // which no CR closes, so it answers 0 as well.
    int value = -999;
    EXPECT_EQ(table.parse_int(&value), 0);
    EXPECT_EQ(value, -999);
    EXPECT_TRUE(table.IsEOF());
}

// A CR ends both the field and the row, and line feeds are dropped wherever they stand, which is
// why CR LF, LF CR and CR alone give the same fields. In the LF-only case the 2 and the 3 join to
// 23. A separator directly before the CR opens one more, empty field: the row made of a single
// semicolon reads as two zeros.
INSTANTIATE_TEST_SUITE_P(
    Table, ExcelReadCases,
    ::testing::Values(
        ReadCase{"CrLf", "1;2\r\n3;4\r", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 2},
        ReadCase{"LfCr", "1;2\n\r3;4\r", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 2},
        ReadCase{"CrAlone", "1;2\r3;4\r", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 2},
        // Line feeds are dropped, so an LF-only file is one long row.
        ReadCase{"LfAloneIsOneRow", "1;2\n3;4\n", {{1, 1}, {23, 1}}, 0},
        ReadCase{"EmptyFieldsReadAsZero", "5;;7\r;\r", {{5, 1}, {0, 1}, {7, 1}, {0, 1}, {0, 1}}, 2},
        ReadCase{"SignsAndBlanks", " -12; +3;4x\r", {{-12, 1}, {3, 1}, {4, 1}}, 1},
        // The last field of a file without a final CR answers 0.
        ReadCase{"NoFinalCr", "1;2\r\n3;4", {{1, 1}, {2, 1}, {3, 1}, {0, 0}}, 1},
        ReadCase{"EmptyFile", "", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, LastTextFieldWithoutCrKeepsItsText)
{
    WriteData("t.csv", "1;abc");
    CExcelParse table("t.csv");
    char text[16];
    ASSERT_EQ(table.parse_string(text), 1);
    EXPECT_STREQ(text, "1");
    // Unlike parse_int, parse_string does fill its output when it answers 0 at the end of the
    // file, so a caller that drops the text on 0 loses the last field.
    EXPECT_EQ(table.parse_string(text), 0);
    EXPECT_STREQ(text, "abc");
}

TEST_F(TableTest, SkipEntriesCrossesRowEnds)
{
    WriteData("t.csv", "1;2\r\n3;4\r");
    CExcelParse table("t.csv");
    // Three separators are passed: the semicolon after 1, the row end after 2 and the semicolon
    // after 3. The next field is therefore 4.
    EXPECT_EQ(table.skip_entries(3), 1);
    int v = 0;
    EXPECT_EQ(table.parse_int(&v), 1);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(table.skip_entries(1), 0) << "the file ends before another separator";
    // Skipping nothing, or a negative number of rows, succeeds even at the end of the file.
    EXPECT_EQ(table.skip_entries(0), 1);
    EXPECT_EQ(table.skip_rows(-1), 1);
}

TEST_F(TableTest, SkipRowsAndReset)
{
    WriteData("t.csv", "a;b\r\nc;d\r\ne\r\n");
    CExcelParse table("t.csv");
    char text[8];
    EXPECT_EQ(table.skip_rows(2), 1);
    // Reading e also consumes its CR, so the next skip finds no further row end.
    EXPECT_EQ(table.parse_string(text), 1);
    EXPECT_STREQ(text, "e");
    EXPECT_EQ(table.skip_rows(1), 0) << "only a line feed is left";
    // Reset also sets the line count back, as the GetLine check below shows.
    EXPECT_EQ(table.Reset(), 1);
    EXPECT_EQ(table.parse_string(text), 1);
    EXPECT_STREQ(text, "a");
    EXPECT_EQ(table.GetLine(), 1);
}

TEST_F(TableTest, TypedReaders)
{
    WriteData("t.csv", "2.5;-0.125;300;70000;\r");
    CExcelParse table("t.csv");
    double d = 0;
    float f = 0;
    char c = 0;
    short s = 0;
    EXPECT_EQ(table.parse_double(&d), 1);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(table.parse_float(&f), 1);
    EXPECT_FLOAT_EQ(f, -0.125f);
    EXPECT_EQ(table.parse_(&c), 1);
    // The char and short readers take a whole number and narrow it without complaint: 300 becomes
    // 44 in an 8-bit char, and 70000 becomes 70000 - 65536 = 4464 in a short.
    EXPECT_EQ(c, static_cast<char>(300));
    EXPECT_EQ(table.parse_short_int(&s), 1);
    EXPECT_EQ(s, static_cast<short>(70000));
    EXPECT_EQ(table.parse_double(&d), 1);
    EXPECT_DOUBLE_EQ(d, 0.0) << "an empty field";
}

TEST_F(TableTest, ANumberBeyondThirtyTwoBitsIsRefusedWithFileAndLine)
{
    // 4294967295 once wrapped to -1, the end marker of many tables.
    const struct {
        // Both ends of the 32-bit range are still accepted and the first value beyond each is
        // refused. Trailing letters, as in 12abc, are no reason to refuse a number.
        const char* field;
        bool fits;
    } cases[] = {{"2147483647", true},     {"-2147483648", true},          {"2147483648", false},
                 {"4294967295", false},    {"-2147483649", false},         {"99999999999999999999999", false},
                 {"12abc", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        WriteData("t.csv", std::string("head\r\n") + c.field + ";\r");
        CExcelParse table("t.csv");
        table.skip_rows(1);
        int v = 0;
        std::string fatal;
        try {
            table.parse_int(&v);
        } catch (const CFatalError& e) {
            fatal = e.what();
        }
        if (c.fits) {
            EXPECT_EQ(fatal, "");
        } else {
            EXPECT_NE(fatal.find("does not fit"), std::string::npos) << fatal;
            EXPECT_NE(fatal.find("line 2 of t.csv"), std::string::npos) << fatal;
        }
    }
}

// "1e999" read as the whole number 1 (a price of 1 from a price beyond
// any), and a float field beyond the float range as infinite.
TEST_F(TableTest, NumbersInExponentFormOrBeyondTheirRangeAreRefusedWithFileAndLine)
{
    // For whole numbers an e counts as an exponent only when digits follow it, so 7e is taken but
    // 1e3x is refused. For floats the largest finite value is about 3.4028e38: 3.4e38 passes and
    // -1e39 does not. A number too small for a float, such as 1e-50, is accepted.
    const struct {
        const char* field;
        bool whole;  // read by parse_int, else by parse_float
        const char* fatal;  // "" when taken
    } cases[] = {
        {"1e999", true, "no whole number"}, {"-2.5E+3", true, "no whole number"}, {"7e", true, ""},
        {"12abc", true, ""},                {"1e3x", true, "no whole number"},    {"1e999", false, "out of range"},
        {"-1e39", false, "out of range"},   {"nan", false, "out of range"},       {"inf", false, "out of range"},
        {"3.4e38", false, ""},              {"1e-50", false, ""},                 {"2.5", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.whole ? " int" : " float"));
        WriteData("t.csv", std::string("head\r\n") + c.field + ";\r");
        CExcelParse table("t.csv");
        table.skip_rows(1);
        int i = 0;
        float f = 0.0f;
        std::string fatal;
        try {
            if (c.whole)
                table.parse_int(&i);
            else
                table.parse_float(&f);
        } catch (const CFatalError& e) {
            fatal = e.what();
        }
        // An empty expected text means that the field must be taken; otherwise it is the part of
        // the message that names the reason.
        if (!*c.fatal) {
            EXPECT_EQ(fatal, "");
        } else {
            EXPECT_NE(fatal.find(c.fatal), std::string::npos) << fatal;
            EXPECT_NE(fatal.find("t.csv line 2:"), std::string::npos) << fatal;
        }
    }
}

TEST_F(TableTest, LineNumbersFollowTheRows)
{
    WriteData("t.csv", "a;b\r\nc\r\n\r\nd;e\n\rf\rg");
    CExcelParse table("t.csv");
    char text[8];
    std::vector<std::pair<std::string, int>> seen;
    // The file ends inside the field g, so the loop still collects that text before IsEOF stops
    // it.
    while (!table.IsEOF()) {
        table.parse_string(text);
        // GetLine is asked after the read and must give the line of the field just returned: b
        // answers 1 although its row end has already been consumed.
        seen.push_back({text, table.GetLine()});
    }
    std::vector<std::pair<std::string, int>> expected{{"a", 1}, {"b", 1}, {"c", 2}, {"", 3},
                                                      {"d", 4}, {"e", 4}, {"f", 5}, {"g", 6}};
    EXPECT_EQ(seen, expected);
}

// A row closed by a semicolon has an empty field after it, and that field, not c, is the one that
// ends the row. Code that looks for the row end after the last filled field has to allow for this.
TEST_F(TableTest, RowEndIsReported)
{
    WriteData("t.csv", "a;b\r\nc;\r\n");
    CExcelParse table("t.csv");
    char text[8];
    table.parse_string(text);
    EXPECT_FALSE(table.LastFieldEndedRow());
    table.parse_string(text);
    EXPECT_TRUE(table.LastFieldEndedRow());
    table.parse_string(text);
    EXPECT_FALSE(table.LastFieldEndedRow());
    table.parse_string(text);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(table.LastFieldEndedRow());
}

TEST_F(TableTest, LongFieldIsCutAndReportedWithFileAndLine)
{
    LogCapture log;
    std::string longField(9000, 'x');
    WriteData("long.csv", "head\r\n" + longField + ";next\r\n");
    CExcelParse table("long.csv");
    char text[16];
    table.skip_rows(1);
    EXPECT_EQ(table.parse_string(text), 1);
    // The array has 16 bytes, so 15 characters fit beside the end byte; the log names the same 15.
    EXPECT_EQ(std::string(text), std::string(15, 'x'));
    EXPECT_TRUE(table.LastFieldCut());
    EXPECT_TRUE(log.Has({"long.csv", "line 2", "15"})) << log.All();
    EXPECT_EQ(table.parse_string(text), 1);
    EXPECT_STREQ(text, "next") << "the rest of the long field is consumed";
    // The cut flag describes the last read only and is cleared by the next field that fits.
    EXPECT_FALSE(table.LastFieldCut());

    // A number field holds at most 1023 bytes; the rest is dropped, not
    // written past the buffer.
    table.Reset();
    table.skip_rows(1);
    int v = 5;
    // A cut number field still counts as read: the answer is 1, and only LastFieldCut tells that
    // bytes were dropped.
    EXPECT_EQ(table.parse_int(&v), 1);
    EXPECT_TRUE(table.LastFieldCut());
}

TEST_F(TableTest, MissingTableAnswersAsAtTheEnd)
{
    ::testing::internal::CaptureStderr();
    // The message is written by the constructor, so the capture of stderr has to begin before it.
    CExcelParse table("DB/nothing.csv");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Data file not found: DB/nothing.csv\n"), std::string::npos) << err;
    EXPECT_FALSE(table.IsOpen());
    int v = 7;
    char text[8] = "keep";
    EXPECT_EQ(table.parse_int(&v), 0);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(table.parse_string(text), 0);
    // The text output is emptied on failure while the number above keeps its old 7, so only the
    // text may be used without looking at the answer.
    EXPECT_STREQ(text, "");
    EXPECT_EQ(table.skip_rows(1), 0);
    EXPECT_EQ(table.skip_entries(1), 0);
    EXPECT_EQ(table.CountRows(), 0);
    EXPECT_EQ(table.Reset(), 0);
    EXPECT_TRUE(table.IsEOF());
    EXPECT_EQ(table.write_int(1), 0);
}

TEST_F(TableTest, WriterRowsEndWithLfCrAndReadBack)
{
    {
        // The inner block destroys the writer before the file is read back below.
        CExcelParse out("w.csv", "w");
        ASSERT_TRUE(out.IsOpen());
        EXPECT_EQ(out.write_int(5), 1);
        EXPECT_EQ(out.write_next(), 1);
        EXPECT_EQ(out.write_int(6), 1);
        EXPECT_EQ(out.write_new(), 1);
        EXPECT_EQ(out.write_string("seven"), 1);
        EXPECT_EQ(out.write_next(), 1);
        EXPECT_EQ(out.write_int(-8), 1);
        EXPECT_EQ(out.write_new(), 1);
        EXPECT_EQ(out.Flush(), 1);
    }
    EXPECT_EQ(ReadUser("w.csv"), std::string("5;6\n\rseven;-8\n\r"));

    CExcelParse in("w.csv"); // the user folder is searched first
    int a = 0, b = 0, d = 0;
    char c[8];
    EXPECT_EQ(in.parse_int(&a), 1);
    EXPECT_EQ(in.parse_int(&b), 1);
    // The LF that the writer puts in front of the CR is dropped on reading, so the text is seven
    // without a stray line feed.
    EXPECT_EQ(in.parse_string(c), 1);
    EXPECT_EQ(in.parse_int(&d), 1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    EXPECT_STREQ(c, "seven");
    EXPECT_EQ(d, -8);
    EXPECT_EQ(in.CountRows(), 2);
}

TEST_F(TableTest, ModFolderCopyIsReadFirst)
{
    WriteData("DB/t.csv", "plain\r");
    WriteData("mymod/DB/t.csv", "modded\r");
    char text[16];
    {
        // The mod folder is still unnamed here, so the plain copy is found although a modded one
        // exists.
        CExcelParse table("DB/t.csv");
        table.parse_string(text);
        EXPECT_STREQ(text, "plain");
    }
    snprintf(szModDir, sizeof szModDir, "%s", "mymod");
    {
        CExcelParse table("DB/t.csv");
        table.parse_string(text);
        EXPECT_STREQ(text, "modded");
        EXPECT_STREQ(table.GetPath(), "mymod/DB/t.csv");
    }
    {
        // A table opened before the mod folder was named sees it only after
        // ChangeStream.
        szModDir[0] = '\0';
        // The file is looked up when the table is opened; naming the mod folder afterwards changes
        // nothing until ChangeStream opens the table again.
        CExcelParse table("DB/t.csv");
        snprintf(szModDir, sizeof szModDir, "%s", "mymod");
        table.ChangeStream("DB/t.csv");
        table.parse_string(text);
        EXPECT_STREQ(text, "modded");
    }
}

} // namespace

namespace {

TEST(ExcelParseUni, KeepsTheCarriageReturnAndReadsTheFirstByte)
{
    const char* path = "uni_table.csv"; // the plain path, relative to the working directory
    // Binary mode keeps the CR LF pairs exactly as given on every platform, which the expected CR
    // below depends on.
    FILE* f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fputs("12;ab\r\n7x;2.5\r\n", f);
    fclose(f);
    CExcelParseUni table(path);
    ASSERT_TRUE(table.IsOpen());
    EXPECT_EQ(table.CountRows(), 2);
    int i = 0;
    char text[8];
    char c = 0;
    double d = 0;
    EXPECT_EQ(table.parse_int(&i), 1);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(table.parse_string(text), 1);
    // In this class the LF ends the row and the CR stays in the text; CExcelParse does the
    // opposite.
    EXPECT_STREQ(text, "ab\r");
    EXPECT_EQ(table.parse_(&c), 1);
    // parse_ stores the first character of the field, here '7' from 7x, where CExcelParse would
    // store a number.
    EXPECT_EQ(c, '7');
    EXPECT_EQ(table.parse_double(&d), 1);
    EXPECT_DOUBLE_EQ(d, 2.5) << "the CR stored in the field does not disturb the number";
    EXPECT_EQ(table.parse_int(&i), 0);
    EXPECT_EQ(table.Reset(), 1);
    // The two entries skipped are the whole first row, so the next read starts at 7x.
    EXPECT_EQ(table.skip_entries(2), 1);
    EXPECT_EQ(table.parse_(&c), 1);
    EXPECT_EQ(c, '7');

    CExcelParseUni missing("no_such_table.csv");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.parse_int(&i), 0);
    EXPECT_EQ(missing.skip_rows(1), 0);
}

} // namespace
