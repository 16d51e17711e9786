// The date and id blocks read through the parser, as saved objects use them.
#include "ParserTestHelpers.h"
#include "foundation/Date.h"
#include "foundation/GXID.h"

using namespace parsertest;

using BlockTest = ParserTest;

TEST_F(BlockTest, DateBlock)
{
    struct Case {
        const char* text;
        CDate want;
        int result;
    };
    const CDate start(5, 2, 1600);
    const Case cases[] = {
        {"year = 1419 month = january day = 0 }", CDate(0, 0, 1419), 0},
        {"day = 45 }", CDate(29, 2, 1600), 0},
        {"day = -3 }", CDate(0, 2, 1600), 0},
        {"year = abc month = DECEMBER }", CDate(5, 11, 1600), 0},
        {"}", start, 0},
        {"month = may year = 1500", CDate(5, 4, 1500), -1},
    };
    for (const Case& c : cases) {
        WriteData("d.txt", c.text);
        CGXParser p("d.txt", "r");
        CDate d = start;
        EXPECT_EQ(d.ParseFields(p), c.result) << c.text;
        EXPECT_EQ(d, c.want) << c.text;
    }
    WriteData("d.txt", "month = \"may\" }");
    CGXParser bad("d.txt", "r");
    CDate d;
    EXPECT_EQ(FatalText([&] { d.ParseFields(bad); }), "ERROR : (Unknown month) 'month = may' Line = 1 file = d.txt");
    WriteData("d.txt", "hour = 3 }");
    CGXParser other("d.txt", "r");
    EXPECT_EQ(FatalText([&] { d.ParseFields(other); }),
              "ERROR : (Date : Unexpected field) 'hour = 3' Line = 1 file = d.txt");
}

TEST_F(BlockTest, IdBlock)
{
    struct Case {
        const char* text;
        CGXID want;
        int result;
    };
    const Case cases[] = {
        {"type = 4712 id = 12 }", CGXID(4712, 12), 0},
        {"id = 3 type = 2 }", CGXID(2, 3), 0},
        // Numbers of 2^31 and more are written negative and read back.
        {"type = 4713 id = -16 }", CGXID(4713, 0xFFFFFFF0u), 0},
        {"type = 1 foo = 2 }", CGXID(1, 0), -2},
        {"type = 1", CGXID(1, 0), -1},
    };
    for (const Case& c : cases) {
        WriteData("i.txt", c.text);
        CGXParser p("i.txt", "r");
        CGXID id;
        EXPECT_EQ(id.ParseFields(p), c.result) << c.text;
        EXPECT_EQ(id, c.want) << c.text;
    }
    // An id of the country type is written as a tag: as a block it is refused,
    // since whatever took it would be saved in a form no reader takes.
    WriteData("i.txt", "type = 3 id = 1050 }");
    CGXParser country("i.txt", "r");
    CGXID id;
    EXPECT_EQ(FatalText([&] { id.ParseFields(country); }),
              "ERROR : (Id : a country is named by its tag) 'id = 1050' Line = 1 file = i.txt");
}

TEST_F(BlockTest, BlocksWriteWhatTheyRead)
{
    CLSList* list = new CLSList;
    list->Append(new CLSymbol(TOK_DATE, CDate(29, 11, 1820).GetScript()));
    list->Append(new CLSymbol(TOK_ID, CGXID(4712, 0xFFFFFFF0u).GetScript()));
    list->Append(new CLSymbol(TOK_COUNTRY, CGXID(3, 9).GetScript()));
    EXPECT_EQ(PrintTop(TOK_DATA, list),
              "data = { date = { year = 1820 month = december day = 29 } id = { type = 4712 id = -16 } country = SWE } ");
}
