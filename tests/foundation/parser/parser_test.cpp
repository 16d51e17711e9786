// The statement reader, the list readers, the top-level dispatch with its
// error messages, and include handling.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ParserTestHelpers.h"
#include "foundation/TimeID.h"

using namespace parsertest;

namespace {

// Copies a list into a vector in iteration order, so that a whole list can be compared with a
// literal in one expectation.
template <class T>
std::vector<T> Items(CList<T>& list)
{
    std::vector<T> v;
    for (T x : list)
        v.push_back(x);
    return v;
}

// Top-level readers that record what they were handed.
struct Recorder {
    // The hooks are lambdas without captures, so what they record has to live in static members.
    // These outlast a test: SetUp resets the hooks but not this state, which Install clears.
    static inline std::vector<std::string> log;
    // The parser is given the addresses of these two lists and fills them itself, so event ids
    // show up here and never in the log.
    static inline CList<CGXID> history;
    static inline CList<CGXID> sleeping;

    // Reads the rest of a block by the block rule, noting each key.
    static int ReadBlock(CGXParser& p, const char* what)
    {
        // Any answer but 1 ends the block and goes up unchanged: 0 when the closing brace was
        // consumed, -1 when the file ended first.
        for (;;) {
            int r = p.NextBlockStatement();
            if (r != 1)
                return r;
            // Logged before the nested block is entered, so "a = { b = 1 }" inside globaldata
            // gives "global:a={" and then "global:b=1"; nested keys carry the same prefix.
            log.push_back(std::string(what) + ":" + p.GetLhs().text + "=" + p.GetRhs().text);
            // The opening brace is already consumed as the value, so the recursive call reads up
            // to the matching closing brace.
            if (p.GetRhs().type == TOK_LBRACE) {
                int rr = ReadBlock(p, what);
                // A nested 0 only means that the inner block closed, and the outer one reads on.
                // Anything else has to stop every level, since the file has ended.
                if (rr)
                    return rr;
            }
        }
    }

    // Has to run after SetUp, which empties gParserHooks, and before the first parse. Tests that
    // need another hook replace it after this call.
    static void Install()
    {
        log.clear();
        history.RemoveAll();
        sleeping.RemoveAll();
        // The parser has read "tag = SWE" before it calls this, so the block starts at the
        // statement after the tag and the log shows the number instead.
        gParserHooks.ReadCountry = [](CGXParser& p, int id) {
            log.push_back("country " + std::to_string(id));
            return ReadBlock(p, "country");
        };
        gParserHooks.AdvanceLoadingBar = [] { log.push_back("bar"); };
        // As with the country, the leading id statement is consumed by the parser and arrives as
        // the number.
        gParserHooks.ReadProvince = [](CGXParser& p, int id) {
            log.push_back("province " + std::to_string(id));
            return ReadBlock(p, "province");
        };
        gParserHooks.ReadGlobalData = [](CGXParser& p) { return ReadBlock(p, "global"); };
        gParserHooks.ReadHeader = [](CGXParser& p) { return ReadBlock(p, "header"); };
        gParserHooks.ReadCOT = [](CGXParser& p) { return ReadBlock(p, "cot"); };
        gParserHooks.ReadMecenat = [](CGXParser& p) { return ReadBlock(p, "mecenat"); };
        gParserHooks.ReadInterface = [](CGXParser& p) { return ReadBlock(p, "interface"); };
        gParserHooks.ReadEYR = [](CGXParser& p) { return ReadBlock(p, "eyr"); };
        // This hook answers the other way round from the block readers: 1 for a combat that was
        // read and 0 for none, hence the conversion.
        gParserHooks.ParseCombat = [](CGXParser& p) { return ReadBlock(p, "combat") == 0 ? 1 : 0; };
        gParserHooks.ReadEventDatabase = [](const char* name) { log.push_back(std::string("event ") + name); };
        gParserHooks.EventHistoryList = [] { return &history; };
        gParserHooks.SleepingEventList = [] { return &sleeping; };
        // Country 9 (SWE) is the only one that exists here. For any other the answer comes before
        // anything is logged or read, and the parser turns it into its fatal error.
        gParserHooks.ReadMission = [](CGXParser& p, int id) {
            if (id != 9)
                return CGXParserHooks::kNoSuchCountry;
            log.push_back("mission " + std::to_string(id));
            return ReadBlock(p, "mission");
        };
        gParserHooks.MusicUpdate = [] { log.push_back("music"); };
    }
};

} // namespace

// Each test writes a script, opens a parser on it and checks three things: the answer of the call,
// the tokens or lists it left behind, and the text of a fatal error. Tests of the top level also
// install Recorder, whose log shows which reader was called, with what and in which order.
class ScriptParserTest : public ParserTest {
protected:
    // Opens a parser on the text (written as a data file).
    std::unique_ptr<CGXParser> Open(const std::string& text, const std::string& name = "t.txt")
    {
        // Opening the same name again rewrites the file on disk, so a parser that is still to be
        // read needs a name of its own. The name also appears in the error messages.
        WriteData(name, text);
        return std::make_unique<CGXParser>(name.c_str(), "r");
    }
};

// ParseSimpleStatement answers 1 for a statement, 0 when a closing brace is next and -1 at the end
// of the file. Line ends do not matter to it.
TEST_F(ScriptParserTest, SimpleStatementResults)
{
    auto p = Open("foo = 5\ny = 6\n} z =");
    EXPECT_EQ(p->ParseSimpleStatement(), 1);
    EXPECT_STREQ(p->GetLhs().text, "foo");
    EXPECT_EQ(p->GetLhs().type, TOK_STRING);
    EXPECT_STREQ(p->GetOperator().text, "=");
    EXPECT_EQ(p->GetRhs().type, TOK_NUMBER);
    EXPECT_STREQ(p->GetRhs().text, "5");
    EXPECT_EQ(p->ParseSimpleStatement(), 1);
    EXPECT_STREQ(p->GetLhs().text, "y");

    // A closing brace is reported and stays next.
    EXPECT_EQ(p->ParseSimpleStatement(), 0);
    EXPECT_EQ(p->ParseSimpleStatement(), 0);
    // Without this call the parser would answer 0 for ever, since ParseSimpleStatement does not
    // move past the brace.
    p->ConsumeClosingBrace();
    // The end of the file inside a statement.
    EXPECT_EQ(p->ParseSimpleStatement(), -1);
    EXPECT_EQ(p->ParseSimpleStatement(), -1);

    auto empty = Open("", "empty.txt");
    // An empty file gives the same answer as one that ends inside a statement, so -1 alone does
    // not tell a complete file from a cut one.
    EXPECT_EQ(empty->ParseSimpleStatement(), -1);
}

// A stray word (a damaged comment, a lost '=') was once skipped, and with
// it the statements after it: it is refused with the file and line, by
// every reader, whatever follows it.
TEST_F(ScriptParserTest, AStatementWithoutEqualsIsRefusedWithItsFileAndLine)
{
    const struct {
        const char* text;
        const char* message;
    } rows[] = {
        {"foo = 5\nbar 5 y = 6", "ERROR : (statement without '=') 'bar 5 ' Line = 2 file = t.txt"},
        {"a = { b = 1 stray }", "ERROR : (statement without '=') 'stray } ' Line = 1 file = t.txt"},
        {"a = 1\nQuote's word\n\nb = 2", "ERROR : (statement without '=') 'Quote's word ' Line = 2 file = t.txt"},
        {"x { y = 1 }", "ERROR : (statement without '=') 'x { ' Line = 1 file = t.txt"},
    };
    for (const auto& row : rows) {
        auto p = Open(row.text);
        EXPECT_EQ(FatalText([&] {
                      // This loop never consumes a closing brace, so it ends only because each row
                      // is refused before a brace comes up as the start of a statement.
                      while (p->ParseSimpleStatement() != -1)
                          ;
                  }),
                  row.message)
            << row.text;
        auto q = Open(row.text);
        EXPECT_EQ(FatalText([&] {
                      while (q->NextBlockStatement() != -1)
                          ;
                  }),
                  row.message)
            << row.text;
        auto top = Open(row.text);
        // Only the start of the message is compared, because the top level may object earlier:
        // "foo = 5" in the first row is already an illegal object there. The rfind from position 0
        // is a test for a prefix.
        EXPECT_EQ(FatalText([&] { top->Parse(); }).rfind("ERROR : (", 0), 0u) << row.text;
    }
}

// Unlike ParseSimpleStatement this reader takes the brace itself, so a block reader built on it
// must not call ConsumeClosingBrace as well.
TEST_F(ScriptParserTest, NextBlockStatementAppliesTheBlockRule)
{
    // The closing brace ends the block and is consumed, so the statement
    // after it is read next.
    auto p = Open("a = 1 b = 2 } after = 3 } x =");
    EXPECT_EQ(p->NextBlockStatement(), 1);
    EXPECT_STREQ(p->GetLhs().text, "a");
    EXPECT_EQ(p->NextBlockStatement(), 1);
    EXPECT_STREQ(p->GetLhs().text, "b");
    EXPECT_STREQ(p->GetRhs().text, "2");
    EXPECT_EQ(p->NextBlockStatement(), 0);
    EXPECT_EQ(p->NextBlockStatement(), 1);
    EXPECT_STREQ(p->GetLhs().text, "after");
    EXPECT_EQ(p->NextBlockStatement(), 0);
    // The end of the file inside a statement.
    EXPECT_EQ(p->NextBlockStatement(), -1);
    EXPECT_EQ(p->NextBlockStatement(), -1);
}

// Commas between the values are optional. The answer is 0 once the closing brace is consumed and
// -2 when something that is no number stands in the list.
TEST_F(ScriptParserTest, IntAndFloatLists)
{
    CList<int> ints;
    auto p = Open("1, 2 3 } 1 abc 2 } }");
    EXPECT_EQ(p->ParseListValues(ints), 0);
    EXPECT_EQ(Items(ints), (std::vector<int>{1, 2, 3}));
    // Emptied so that the next check shows the values of the second list alone.
    ints.RemoveAll();
    // The values before the bad word are kept and the word itself stays unread, so the caller
    // finds 1 in the list and "abc" as the next token.
    EXPECT_EQ(p->ParseListValues(ints), -2);
    EXPECT_EQ(Items(ints), (std::vector<int>{1}));
    EXPECT_STREQ(p->GetLexer()->peek()->text, "abc");

    CList<float> floats;
    auto q = Open("0.5 -2 , 3.25 }", "f.txt");
    EXPECT_EQ(q->ParseListValues(floats), 0);
    // An exact comparison works here because 0.5, -2 and 3.25 have exact binary forms.
    EXPECT_EQ(Items(floats), (std::vector<float>{0.5f, -2.0f, 3.25f}));

    // The end of the file ends the list with -2.
    CList<int> open;
    auto r = Open("1 2", "open.txt");
    EXPECT_EQ(r->ParseListValues(open), -2);

    // Huge numbers stay within 32 bits.
    CList<int> big;
    auto s = Open("99999999999 -99999999999 }", "big.txt");
    EXPECT_EQ(s->ParseListValues(big), 0);
    // 99999999999 is above 2147483647, so it becomes that limit instead of wrapping round; the
    // negative number stops at the lower limit in the same way.
    EXPECT_EQ(Items(big), (std::vector<int>{INT32_MAX, INT32_MIN}));
}

// A list read into a vector of floats takes its plain decimals straight
// from the input: it reads as the token-by-token reader of a float list
// does (the same values to the bit, answer, line and next token), wherever
// the input's 64 KB blocks end.
TEST_F(ScriptParserTest, FloatVectorsReadAsTheTokenReaderReads)
{
    // The rows mix plain decimals with forms that are easy to read differently: bare points, long
    // digit runs, signs inside a number, comments, conditional lines and bad words. 16777217 is
    // 2^24 + 1, which a float has to round. The literals are split after \xA4 because a hex escape
    // takes every hex digit that follows, and the E of ELSE is one.
    const std::string lists[] = {
        "1.5, 2.25 -3 5. .25 -.25 007 0.000000000000001 123456789012345 1234567890123456 16777217 } after",
        "99999999999999999999 340282356779733661637539395458142568448 -0 0 }",
        "1-2 1.2.3 - 3 } after",
        "1\n2\n\n3 # four 4\n 5 ; six\n}\nafter",
        "1 2 \xA4" "IF opt\n3\n\xA4" "ELSE\n4\n\xA4" "END\n5 }",
        "1,,2 , ,3}4 }",
        "1 two 3 }",
        "1 1e3 }",
        "1 {2} }",
        "1 2\n\n3",
    };
    // Has to equal the block size of the input; with another value the starts below would no
    // longer put a block's end inside the list.
    constexpr int kBlock = 64 * 1024;
    for (const std::string& list : lists) {
        std::vector<int> starts = {0};
        // The first start lets the list end one byte short of the block's end, the last puts it
        // one byte beyond, and those between move the boundary through every byte. "1 1e3 }" has 7
        // bytes, so its starts run from 65528 to 65537.
        for (int s = kBlock - static_cast<int>(list.size()) - 1; s <= kBlock + 1; ++s)
            starts.push_back(s);
        for (int start : starts) {
            // The padding is a comment line of exactly start bytes: the '#', start - 2 letters and
            // the line end. Start 0 takes no padding, as start - 2 would be negative.
            const std::string text =
                (start ? "#" + std::string(static_cast<size_t>(start - 2), 'x') + "\n" : std::string()) + list;
            std::vector<float> fast;
            auto a = Open(text, "a.txt");
            const int fastAnswer = a->ParseListValues(fast);
            // The type of the list picks the reader: the vector above takes the direct path, this
            // list the token-by-token one that serves as the reference.
            CList<float> tokens;
            auto b = Open(text, "b.txt");
            const int tokenAnswer = b->ParseListValues(tokens);
            const std::vector<float> want = Items(tokens);
            const std::string where = list + " from byte " + std::to_string(start);
            ASSERT_EQ(fastAnswer, tokenAnswer) << where;
            // The sizes must agree before the memory is compared, or memcmp would read past the
            // end of the shorter vector; ASSERT stops the test here.
            ASSERT_EQ(fast.size(), want.size()) << where;
            // Bytes are compared because == holds -0 and 0 to be equal, and one row contains both.
            ASSERT_EQ(std::memcmp(fast.data(), want.data(), fast.size() * sizeof(float)), 0) << where;
            // The line is checked before and again after peek, since looking at the next token can
            // carry the lexer over line ends.
            ASSERT_EQ(a->GetLine(), b->GetLine()) << where;
            ASSERT_EQ(a->GetLexer()->peek()->type, b->GetLexer()->peek()->type) << where;
            ASSERT_STREQ(a->GetLexer()->peek()->text, b->GetLexer()->peek()->text) << where;
            ASSERT_EQ(a->GetLine(), b->GetLine()) << where;
        }
    }
}

// Tags are read in either case, as "eng" gives 1. XXX becomes entry 0 instead of an error, unlike
// an unknown tag at the head of a country block.
TEST_F(ScriptParserTest, CountryList)
{
    CList<CGXCountryID> list;
    auto p = Open("SWE , XXX eng }");
    EXPECT_EQ(p->ParseCountryListValues(list), 0);
    EXPECT_EQ(Items(list), (std::vector<CGXCountryID>{9, 0, 1}));
    CList<CGXCountryID> open;
    auto q = Open("SWE", "open.txt");
    EXPECT_EQ(q->ParseCountryListValues(open), -2);
}

// A list the reader cannot take was read on as the next statements and
// refused as one that is not in the file.
TEST_F(ScriptParserTest, HistoryAndSleepingListsThatAreNoEventIdsAreRefusedAsSuch)
{
    Recorder::Install();
    // Event ids are held to a stricter rule than plain int lists: 2147483648, one above the limit,
    // is refused and not cut to it. The message quotes the statement that opened the list, not the
    // bad entry.
    const struct {
        const char* text;
        const char* message;
    } rows[] = {
        {"history = { 3 x 4 }", "ERROR : (history is no list of event ids) 'history = {' Line = 1 file = t.txt"},
        {"history = { 3 2147483648 }", "ERROR : (history is no list of event ids) 'history = {' Line = 1 file = t.txt"},
        {"history = { 3 -1 }", "ERROR : (history is no list of event ids) 'history = {' Line = 1 file = t.txt"},
        {"history = 5", "ERROR : (history is no list of event ids) 'history = 5' Line = 1 file = t.txt"},
        {"sleepevent = { 99999999999 }",
         "ERROR : (sleepevent is no list of event ids) 'sleepevent = {' Line = 1 file = t.txt"},
    };
    for (const auto& row : rows) {
        auto p = Open(row.text);
        EXPECT_EQ(FatalText([&] { p->Parse(); }), row.message) << row.text;
    }
    // The largest id and an empty list are both accepted, which marks the other side of the limit.
    auto good = Open("history = { 3 2147483647 }\nsleepevent = { }");
    EXPECT_EQ(good->Parse(), 0);
}

TEST_F(ScriptParserTest, IdLists)
{
    CList<CGXID> ids;
    auto p = Open("4, 5 -1 } 6 x }");
    // The first argument is the type given to every id in the list. The ids read before the
    // failure stay in the list.
    EXPECT_EQ(p->ParseIDList(7, ids), -2);
    EXPECT_EQ(Items(ids), (std::vector<CGXID>{CGXID(7, 4), CGXID(7, 5)}));
    // The negative number was consumed.
    EXPECT_EQ(p->GetLexer()->peek()->type, TOK_RBRACE);

    CList<CGXTimeID> dated;
    // Each entry is a date block followed by a number, with an optional comma between entries.
    auto q = Open("{ year = 1500 month = may day = 0 } 12 , { day = 3 } 13 } ", "t2.txt");
    EXPECT_EQ(q->ParseTimeIDList(4712, dated), 0);
    auto v = Items(dated);
    // Stops the test on a wrong count, since the checks below index both entries.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].date, CDate(0, 4, 1500));
    EXPECT_EQ(v[0].id, CGXID(4712, 12));
    // The second entry keeps the year and month of the first.
    EXPECT_EQ(v[1].date, CDate(3, 4, 1500));
    EXPECT_EQ(v[1].id, CGXID(4712, 13));

    // One list serves all three failures: a date without an id, a file that ends inside the date,
    // and an id with no date before it. It stays empty because an entry is added only when both
    // halves have been read.
    CList<CGXTimeID> bad;
    auto r = Open("{ year = 1500 } abc }", "t3.txt");
    EXPECT_EQ(r->ParseTimeIDList(7, bad), -2);
    auto s = Open("{ year = 1500 ", "t4.txt");
    EXPECT_EQ(s->ParseTimeIDList(7, bad), -1);
    auto t = Open("12 }", "t5.txt");
    EXPECT_EQ(t->ParseTimeIDList(7, bad), -2);
    EXPECT_TRUE(bad.IsEmpty());
}

TEST_F(ScriptParserTest, TopLevelHandsBlocksToTheirReaders)
{
    Recorder::Install();
    auto p = Open("header = { name = \"x\" }\n"
                  "globaldata = { a = 1 }\n"
                  "province = { id = 0 tax = 3 }\n"
                  "country = { tag = SWE treasury = 10 }\n"
                  "country = 5\n"
                  "cot = { location = 2 }\n"
                  "mecenat = { from = 1 }\n"
                  "combat = { b = 2 }\n"
                  "event = \"DB\\events.txt\"\n"
                  "history = { 3 4 }\n"
                  "sleepevent = { 8 }\n"
                  "mission = { tag = SWE c = 1 }\n"
                  "interface = { zoom = 1 }\n"
                  "eyr = { }\n");
    EXPECT_EQ(p->Parse(), 0);
    // Every top-level call logs "music" first, so history, sleepevent and eyr leave nothing else.
    // "country = 5" reaches no reader but still moves the loading bar. The fifteenth "music",
    // after fourteen objects, comes from the call that finds the end of the file.
    const std::vector<std::string> want = {
        "music", "header:name=x", "music", "global:a=1", "music", "province 0", "province:tax=3",
        "music", "country 9", "country:treasury=10", "bar", "music", "bar", "music", "cot:location=2",
        "music", "mecenat:from=1", "music", "combat:b=2", "music", "event DB/events.txt", "music", "music",
        "music", "mission 9", "mission:c=1", "music", "interface:zoom=1", "music", "music"};
    EXPECT_EQ(Recorder::log, want);
    // The numbers in both lists become ids of type 7.
    EXPECT_EQ(Items(Recorder::history), (std::vector<CGXID>{CGXID(7, 3), CGXID(7, 4)}));
    EXPECT_EQ(Items(Recorder::sleeping), (std::vector<CGXID>{CGXID(7, 8)}));
}

TEST_F(ScriptParserTest, TopLevelResultsAndStops)
{
    Recorder::Install();
    // A statement without '=' is refused, never a quiet end of the file.
    auto p = Open("province = { id = 1 }\nbroken statement\nprovince = { id = 2 }\n");
    EXPECT_EQ(FatalText([&] { p->Parse(); }),
              "ERROR : (statement without '=') 'broken statement ' Line = 2 file = t.txt");
    // What was read before the error stays done: province 1 has reached its reader, and province 2
    // never does.
    EXPECT_EQ(std::count(Recorder::log.begin(), Recorder::log.end(), "province 1"), 1);
    EXPECT_EQ(std::count(Recorder::log.begin(), Recorder::log.end(), "province 2"), 0);

    // A province whose id is no number is left unread; its statements reach
    // the top level.
    auto q = Open("province = { id = x tax = 1 }", "q.txt");
    // The answer is 0 although no reader ran. "id = x" is consumed, so the next call starts inside
    // the block at "tax = 1".
    EXPECT_EQ(q->ParseTopLevelObj(), 0);
    EXPECT_EQ(FatalText([&] { q->ParseTopLevelObj(); }),
              "ERROR : (Illegal top level object) 'tax = 1' Line = 1 file = q.txt");

    // Empty blocks and a combat that reads nothing.
    gParserHooks.ParseCombat = [](CGXParser&) { return 0; };
    auto r = Open("country = { }\nprovince = { }\ncombat = { }", "r.txt");
    // An empty country or province is accepted; the rule that the tag or id comes first applies
    // only when the block has a statement.
    EXPECT_EQ(r->ParseTopLevelObj(), 0);
    EXPECT_EQ(r->ParseTopLevelObj(), 0);
    // The replaced hook answers 0, which the parser reports as -2.
    EXPECT_EQ(r->ParseTopLevelObj(), -2);

    // ParseOnlyHeader reads the first object only.
    Recorder::log.clear();
    auto s = Open("header = { a = 1 }\ncountry = { tag = SWE }", "s.txt");
    EXPECT_EQ(s->ParseOnlyHeader(), 0);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"music", "header:a=1"}));

    // A block left open by the end of the file ends the reading.
    auto t = Open("globaldata = { a = { b = 1 ", "t.txt");
    // The file ends two blocks deep, and the -1 passes from the inner ReadBlock through the outer
    // one to this answer.
    EXPECT_EQ(t->ParseTopLevelObj(), -1);
    // Parse takes the end of the file as its normal finish, so it answers 0 where the single call
    // answered -1.
    EXPECT_EQ(t->Parse(), 0);
}

TEST_F(ScriptParserTest, FatalMessages)
{
    Recorder::Install();
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"foo = 1", "ERROR : (Illegal top level object) 'foo = 1' Line = 1 file = e.txt"},
        {"globaldata = 1", "ERROR : (No left curly) 'globaldata = 1' Line = 1 file = e.txt"},
        {"eyr = 1", "ERROR : (No left curly) 'eyr = 1' Line = 1 file = e.txt"},
        {"interface = x", "ERROR : (No left curly) 'interface = x' Line = 1 file = e.txt"},
        {"mecenat = 1", "ERROR : (No left curly) 'mecenat = 1' Line = 1 file = e.txt"},
        {"header = 1", "ERROR : (No left curly) 'header = 1' Line = 1 file = e.txt"},
        {"cot = 1", "ERROR : (No left curly) 'cot = 1' Line = 1 file = e.txt"},
        {"country = {\n capital = 3 }", "ERROR : (tag HAS to be first in country) 'capital = 3' Line = 2 file = e.txt"},
        {"country = { tag = XYZ }", "ERROR : (unknown tag) 'tag = XYZ' Line = 1 file = e.txt"},
        {"province = { tax = 3 }", "ERROR : (id HAS to be first in province) 'tax = 3' Line = 1 file = e.txt"},
        {"province = { id = 2020 }", "ERROR : (illegal province id) 'id = 2020' Line = 1 file = e.txt"},
        {"province = { id = -1 }", "ERROR : (illegal province id) 'id = -1' Line = 1 file = e.txt"},
        {"mission = { c = 1 }", "ERROR : (tag must be first in mission field) 'c = 1' Line = 1 file = e.txt"},
        {"mission = { tag = ENG }",
         "ERROR : (mission referring to non existant country ) 'tag = ENG' Line = 1 file = e.txt"},
        // A value ending its line is reported on the following line.
        {"foo = 100%d\n", "ERROR : (Illegal top level object) 'foo = 100%d' Line = 2 file = e.txt"},
        // A stray closing brace is consumed with an error.
        {"}", "ERROR : (Illegal top level object) '}  ' Line = 1 file = e.txt"},
    };
    for (const Case& c : cases) {
        auto p = Open(c.text, "e.txt");
        EXPECT_EQ(FatalText([&] { p->Parse(); }), c.message) << c.text;
        // The parser class keeps the text of the last error, so it can still be asked for after
        // the exception has been caught.
        EXPECT_STREQ(CGXParser::GetErrorText(), c.message);
    }
}

TEST_F(ScriptParserTest, KeysWithoutReaderAreRefused)
{
    // Recorder is not installed here, so the hooks are as SetUp left them. Each text is correct up
    // to the point where its reader would be called, which leaves the missing reader as the only
    // reason to refuse it.
    const char* keys[] = {"country = { tag = SWE }", "province = { id = 1 }", "globaldata = { }", "eyr = { }",
                          "interface = { }", "mecenat = { }", "header = { }", "cot = { }", "combat = { }",
                          "event = \"x.txt\"", "history = { }", "sleepevent = { }", "mission = { tag = SWE }"};
    for (const char* text : keys) {
        auto p = Open(text, "n.txt");
        std::string msg = FatalText([&] { p->Parse(); });
        EXPECT_EQ(msg.rfind("ERROR : (No reader for top level object) '", 0), 0u) << text << " -> " << msg;
    }
}

TEST_F(ScriptParserTest, LongMessageIsCut)
{
    Recorder::Install();
    // The fixed text up to "foo = " takes 42 characters, so 981 of the 1023 letters fit, and the
    // closing quote, line and file name are lost.
    std::string longWord(1023, 'w');
    auto p = Open("foo = " + longWord + "\n", "long.txt");
    std::string msg = FatalText([&] { p->Parse(); });
    EXPECT_EQ(msg.size(), 1023u);
    EXPECT_EQ(msg.rfind("ERROR : (Illegal top level object) 'foo = www", 0), 0u);
}

TEST_F(ScriptParserTest, IncludeReadsAnotherFile)
{
    Recorder::Install();
    WriteData("sub/inc.txt", "province = { id = 7 }\nprovince = { id = 8 }\n");
    auto p = Open("include = \"sub\\inc.txt\"\nprovince = { id = 9 }\n");
    // The included file is read to its end at the place of the include, and then the outer file
    // goes on, hence the order 7, 8, 9. The backslash in the name is taken as a folder separator.
    EXPECT_EQ(p->Parse(), 0);
    std::vector<std::string> provinces;
    // The space in the prefix picks the calls of the province reader and leaves out its
    // statements, which are logged as "province:".
    for (auto& s : Recorder::log)
        if (s.rfind("province ", 0) == 0)
            provinces.push_back(s);
    EXPECT_EQ(provinces, (std::vector<std::string>{"province 7", "province 8", "province 9"}));
    // A statement without '=' in the included file is refused, naming it.
    WriteData("sub/inc.txt", "province = { id = 7 }\nbroken\nprovince = { id = 8 }\n");
    auto q = Open("include = \"sub\\inc.txt\"\nprovince = { id = 9 }\n");
    EXPECT_EQ(FatalText([&] { q->Parse(); }),
              "ERROR : (statement without '=') 'broken province ' Line = 2 file = sub/inc.txt");
}

TEST_F(ScriptParserTest, IncludeLimitsAndPathRule)
{
    Recorder::Install();
    // A file that includes itself stops at the depth limit with an error.
    WriteData("self.txt", "include = \"self.txt\"\n");
    auto p = Open("include = \"self.txt\"\n");
    EXPECT_EQ(FatalText([&] { p->Parse(); }),
              "ERROR : (include nested too deeply) 'include = self.txt' Line = 1 file = self.txt");

    // Sixteen levels are fine.
    for (int i = 0; i < 16; ++i)
        WriteData("chain" + std::to_string(i) + ".txt",
                  i < 15 ? "include = \"chain" + std::to_string(i + 1) + ".txt\"\n" : "province = { id = 3 }\n");
    // chain0 to chain15 are sixteen included files, with q.txt above them; only the last holds a
    // province.
    auto q = Open("include = \"chain0.txt\"\n", "q.txt");
    EXPECT_EQ(q->Parse(), 0);
    // An answer of 0 alone would not show that the deepest file was reached, so its province is
    // looked up in the log.
    EXPECT_NE(std::find(Recorder::log.begin(), Recorder::log.end(), "province 3"), Recorder::log.end());
}

TEST_F(ScriptParserTest, IncludeRefusesNamesOutsideTheDataFolders)
{
    // An absolute path, a leading "..", a path that climbs above its start halfway through, and a
    // server name written with backslashes.
    const char* names[] = {"/etc/passwd", "../secret.txt", "a/../../b.txt", "\\\\server\\x"};
    for (const char* n : names) {
        auto p = Open(std::string("include = \"") + n + "\"\n", "i.txt");
        std::string msg = FatalText([&] { p->Parse(); });
        EXPECT_EQ(msg.rfind("ERROR : (illegal include file name)", 0), 0u) << n << " -> " << msg;
    }
    auto p = Open("include = \"" + std::string(256, 'a') + "\"\n", "i.txt");
    EXPECT_EQ(FatalText([&] { p->Parse(); }).rfind("ERROR : (include file name too long)", 0), 0u);
    auto q = Open("include = \"missing.txt\"\n", "i.txt");
    // A well-formed name with no file behind it fails when it is opened, and that message carries
    // no script line.
    EXPECT_EQ(FatalText([&] { q->Parse(); }), "Couldn't open file:missing.txt\n");

    // Event file names follow the same rule before the event server sees them.
    Recorder::Install();
    auto e = Open("event = \"../x.txt\"\n", "i.txt");
    EXPECT_EQ(FatalText([&] { e->Parse(); }), "ERROR : (illegal event file name) 'event = ../x.txt' Line = 1 file = i.txt");
    auto f = Open("event = " + std::string(300, 'e') + "\n", "i.txt");
    EXPECT_EQ(FatalText([&] { f->Parse(); }).rfind("ERROR : (event file name too long)", 0), 0u);
    // Only the calls that start each object may be logged; an "event" entry would mean that a
    // refused name had reached the hook.
    for (const std::string& entry : Recorder::log)
        EXPECT_EQ(entry, "music");
}

TEST_F(ScriptParserTest, ObjectIsClearedAtEveryTopLevelObject)
{
    // The marker is only compared and never dereferenced, so any address that is not null will do.
    // It is static so that the lambdas can use it without a capture.
    static CGXCountry* const kMarker = reinterpret_cast<CGXCountry*>(0x1000);
    // Starts as true so that the test also fails when the province reader is never called.
    static bool objectSeenByProvince = true;
    gParserHooks.ReadCountry = [](CGXParser& p, int) {
        p.SetObject(kMarker);
        // A reader has to leave the parser behind its block. If the brace stayed, the next
        // top-level call would meet it and raise an error.
        p.ConsumeClosingBrace();
        return 0;
    };
    gParserHooks.ReadProvince = [](CGXParser& p, int) {
        objectSeenByProvince = p.GetObject() != nullptr;
        p.ConsumeClosingBrace();
        return 0;
    };
    auto p = Open("country = { tag = SWE }\nprovince = { id = 4 }\n");
    EXPECT_EQ(p->ParseTopLevelObj(), 0);
    // The object outlives the call that set it and is cleared only when the next top-level object
    // begins.
    EXPECT_EQ(p->GetObject(), kMarker);
    EXPECT_EQ(p->ParseTopLevelObj(), 0);
    EXPECT_FALSE(objectSeenByProvince);
}
