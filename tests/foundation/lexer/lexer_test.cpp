/*
 * Runs CLexer over small files in the fixture's folder and checks the tokens, line counts, errors
 * and paths that come back. The tables go through Lex, which reads a file to its end, while tests
 * that depend on state between calls create a lexer and step it with getTok and peek. Directive
 * tests mark directives with D and switch options on in the fixture's map, from which the
 * parse-option query answers. The last tests turn to the writing side: output streams, fixed texts
 * and tokens built from values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LexerFixture.h"
#include "foundation/Fatal.h"

using lexertest::LexerTest;
using lexertest::Options;
using lexertest::Tok;

namespace {

constexpr int S = TOK_STRING;
constexpr int N = TOK_NUMBER;

// The name becomes part of the test's name, so it must be unique within the table and use only
// letters, digits and underscores.
struct LexCase {
    const char* name;
    std::string bytes;
    std::vector<Tok> tokens;
};

class LexCases : public LexerTest, public ::testing::WithParamInterface<LexCase> {};

TEST_P(LexCases, Tokens)
{
    EXPECT_EQ(Lex(GetParam().bytes), GetParam().tokens);
}

// Some rules these rows fix: a quoted keyword is a plain string, so "country" in quotes is
// TOK_STRING and without them 29. A comment mark ends a word and drops the rest of the line, so
// ab#de = f yields only ab. A backslash in a string is an ordinary character. Digits, dots and
// minus signs make a number even as 1.2.3 or a lone -, while +5, 1e3 and 12a are strings.
INSTANTIATE_TEST_SUITE_P(
    Table, LexCases,
    ::testing::Values(
        LexCase{"Assignment", "a=b\n", {{S, "a"}, {TOK_EQUALS, "="}, {S, "b"}}},
        LexCase{"Punctuation", "{ } ( ) , =", {{3, "{"}, {4, "}"}, {5, "("}, {6, ")"}, {8, ","}, {1, "="}}},
        LexCase{"WordsEndAtPunctuation", "p{q}z(1,2)", {{S, "p"}, {3, "{"}, {S, "q"}, {4, "}"}, {S, "z"},
                                                        {5, "("}, {N, "1"}, {8, ","}, {N, "2"}, {6, ")"}}},
        LexCase{"KeywordsInAnyCase", "Country COUNTRY country \"country\"",
                {{29, "Country"}, {29, "COUNTRY"}, {29, "country"}, {S, "country"}}},
        LexCase{"HashComment", "ab#de = f\nq", {{S, "ab"}, {S, "q"}}},
        LexCase{"SemicolonAndBangComments", "; one\n! two\n# three\nword\na;b\nc!d\ne", {{S, "word"}, {S, "a"}, {S, "c"}, {S, "e"}}},
        LexCase{"CommentAtEndOfFile", "a # no line end", {{S, "a"}}},
        LexCase{"WordThenString", "abc\"def\"", {{S, "abc"}, {S, "def"}}},
        LexCase{"StringKeepsEverything", "\"a = { } # ; ! \\n\"", {{S, "a = { } # ; ! \\n"}}},
        LexCase{"StringSpansLines", "name = \"two\nlines\" next", {{25, "name"}, {1, "="}, {S, "two\nlines"}, {S, "next"}}},
        LexCase{"OpenStringAtEnd", "q \"open", {{S, "q"}, {S, "open"}}},
        LexCase{"EmptyString", "\"\"", {{S, ""}}},
        LexCase{"Numbers", "0.125 -3 1.2.3 - 12", {{N, "0.125"}, {N, "-3"}, {N, "1.2.3"}, {N, "-"}, {N, "12"}}},
        LexCase{"NotNumbers", "+5 1e3 12a", {{S, "+5"}, {S, "1e3"}, {S, "12a"}}},
        LexCase{"YesNo", "yes NO", {{76, "yes"}, {77, "NO"}}},
        LexCase{"MixedCaseKeyword", "datepurchased oMil", {{40, "datepurchased"}, {14, "oMil"}}},
        LexCase{"NearMissIsAString", "monsoon moonsoon", {{S, "monsoon"}, {207, "moonsoon"}}},
        LexCase{"LastWordWithoutLineEnd", "tag = ENG", {{64, "tag"}, {1, "="}, {S, "ENG"}}},
        LexCase{"EightBitWord", "\xE9t\xE9=\xFF", {{S, "\xE9t\xE9"}, {1, "="}, {S, "\xFF"}}},
        LexCase{"WhiteSpaceKinds", "\t a \r\n\v\fb \r", {{S, "a"}, {S, "b"}}},
        LexCase{"EmptyFile", "", {}},
        LexCase{"OnlyComments", "# x\n# y\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LexerTest, LineCount)
{
    // Four line feeds, but a final count of 3, because the one between the quotes is left out. The
    // feed after the brace is counted only when the next token is read.
    WriteData("script.txt", "word\n}\n\"a\nb\" c\n");
    CLexer lexer("script.txt", "r");
    EXPECT_EQ(lexer.GetLineCount(), 0);
    ASSERT_EQ(lexer.getTok(), 1);
    EXPECT_EQ(lexer.GetLineCount(), 1) << "the line feed that ends a word is consumed";
    ASSERT_EQ(lexer.getTok(), 1);
    EXPECT_EQ(lexer.GetLineCount(), 1) << "a closing brace leaves its line feed";
    ASSERT_EQ(lexer.getTok(), 1);
    EXPECT_STREQ(lexer.GetToken().text, "a\nb");
    EXPECT_EQ(lexer.GetLineCount(), 2) << "line feeds inside a string are not counted";
    ASSERT_EQ(lexer.getTok(), 1);
    EXPECT_EQ(lexer.GetLineCount(), 3);
    EXPECT_EQ(lexer.getTok(), 0);
}

TEST_F(LexerTest, PeekGivesOneTokenOfLookAhead)
{
    WriteData("script.txt", "a b");
    CLexer lexer("script.txt", "r");
    CToken* next = lexer.peek();
    EXPECT_STREQ(next->text, "a");
    EXPECT_EQ(lexer.peek(), next);
    EXPECT_STREQ(lexer.peek()->text, "a") << "a second peek reads nothing more";
    // getTok first hands out the token that peek has read; only the call after it reads on to b.
    ASSERT_EQ(lexer.getTok(), 1);
    EXPECT_STREQ(lexer.GetToken().text, "a");
    ASSERT_EQ(lexer.getTok(), 1);
    EXPECT_STREQ(lexer.GetToken().text, "b");
    // The end shows up as a TOK_EOF token, and peeking at it repeatedly neither fails nor changes
    // what getTok returns.
    EXPECT_EQ(lexer.peek()->type, TOK_EOF);
    EXPECT_EQ(lexer.peek()->type, TOK_EOF);
    EXPECT_EQ(lexer.getTok(), 0);
    EXPECT_EQ(lexer.peek()->type, TOK_EOF);
    EXPECT_EQ(lexer.getTok(), 0);
}

// ---------------------------------------------------------------------------
// Directive lines

const std::string D = "\xA4";

struct DirectiveCase {
    const char* name;
    std::string bytes;
    bool optionOn;
    std::vector<std::string> words;
};

class DirectiveCases : public LexerTest, public ::testing::WithParamInterface<DirectiveCase> {};

TEST_P(DirectiveCases, Words)
{
    // Must be set before Lex, since the option is asked for while the file is being read. Only
    // "opt" is ever switched on, so "other" in the table stays off.
    if (GetParam().optionOn)
        Options()["opt"] = 1;
    std::vector<std::string> words;
    for (const Tok& t : Lex(GetParam().bytes))
        words.push_back(t.text);
    EXPECT_EQ(words, GetParam().words);
}

// ELSE has two roles: met while reading it starts a skip, met while skipping it ends one. In
// NoNesting the skip over a ends at the second IF, whose option is never asked; b is therefore
// read, and both END lines then pass without effect, giving b, c, d. A one-letter directive, an
// empty one or an IF without a blank ends the reading for good, whereas the unknown XX is passed
// over.
INSTANTIATE_TEST_SUITE_P(
    Table, DirectiveCases,
    ::testing::Values(
        DirectiveCase{"IfOn", "a\n" + D + "IF opt\nb\n" + D + "END\nc\n", true, {"a", "b", "c"}},
        DirectiveCase{"IfOff", "a\n" + D + "IF opt\nb\n" + D + "END\nc\n", false, {"a", "c"}},
        DirectiveCase{"ElseOn", D + "IF opt\non\n" + D + "ELSE\noff\n" + D + "END\nafter\n", true, {"on", "after"}},
        DirectiveCase{"ElseOff", D + "IF opt\non\n" + D + "ELSE\noff\n" + D + "END\nafter\n", false, {"off", "after"}},
        DirectiveCase{"BlanksBeforeTheName", D + "IF     opt\nb\n" + D + "END\n", true, {"b"}},
        DirectiveCase{"RightAfterAWord", "a" + D + "IF opt\nb\n" + D + "END\n", false, {"a"}},
        // While skipping, the marker ends the skip wherever it stands.
        DirectiveCase{"SkipEndsInsideAComment", D + "IF opt\nx # " + D + "END rest\nafter\n", false, {"after"}},
        DirectiveCase{"SkipEndsInsideAString", D + "IF opt\n\"x" + D + "END\"\nafter\n", false, {"after"}},
        // Blocks do not nest: the first directive met while skipping ends it
        // and is consumed without being looked at.
        DirectiveCase{"NoNesting", D + "IF opt\na\n" + D + "IF other\nb\n" + D + "END\nc\n" + D + "END\nd\n", false,
                      {"b", "c", "d"}},
        DirectiveCase{"OtherDirectivesChangeNothing", D + "XX\na\n", false, {"a"}},
        DirectiveCase{"SkipToTheEnd", "a\n" + D + "IF opt\nb\nc\n", false, {"a"}},
        DirectiveCase{"ShortDirectiveEndsReading", "a\n" + D + "E\nb\n", false, {"a"}},
        DirectiveCase{"EmptyDirectiveEndsReading", "a\n" + D + "\nb\n", false, {"a"}},
        DirectiveCase{"IfWithoutBlankEndsReading", "a\n" + D + "IFopt\nb\n", true, {"a"}},
        DirectiveCase{"DirectiveWithoutLineEnd", "a\n" + D + "END", false, {"a"}},
        DirectiveCase{"ShortEndWhileSkipping", D + "IF opt\nb\n" + D + "E\nc\n", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LexerTest, OptionNameIsTheRestOfTheLine)
{
    Options()["with blank"] = 1;
    int lines = 0;
    // Seven line feeds: three in the first block, three in the second and one after last. Blanks
    // before an option name are dropped, but the one inside "with blank" is kept.
    auto toks = Lex(D + "IF  with blank\nyes\n" + D + "END\n" + D + "IF crlf\r\nno\n" + D + "END\nlast\n", &lines);
    ASSERT_EQ(lexertest::Asked().size(), 2u);
    EXPECT_EQ(lexertest::Asked()[0], "with blank");
    EXPECT_EQ(lexertest::Asked()[1], "crlf\r") << "a CR before the line feed belongs to the name";
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[0].text, "yes");
    EXPECT_EQ(toks[1].text, "last");
    EXPECT_EQ(lines, 7) << "directive lines and skipped lines are counted";
}

TEST_F(LexerTest, MalformedDirectiveIsReportedAndStaysEnded)
{
    WriteData("script.txt", "a\nb\n" + D + "E\nc\n");
    CLexer lexer("script.txt", "r");
    EXPECT_EQ(lexer.getTok(), 1);
    EXPECT_EQ(lexer.getTok(), 1);
    EXPECT_EQ(lexer.getTok(), 0);
    EXPECT_EQ(lexer.getTok(), 0) << "the rest of the file is not read after the reading ended";
    EXPECT_EQ(lexer.peek()->type, TOK_EOF);
    // The bad directive stands on the third line, after two words that each took their line feed
    // along. The log names both the file and that line.
    EXPECT_TRUE(LogHas({"script.txt", "line 3"}));
}

TEST_F(LexerTest, WithoutAQueryEveryOptionIsOff)
{
    // Replaces the query installed by SetUp. TearDown still restores the one from before the test,
    // because that was saved separately.
    SetParseOptionQuery(nullptr);
    std::vector<std::string> words;
    for (const Tok& t : Lex(D + "IF opt\nb\n" + D + "ELSE\nc\n" + D + "END\n"))
        words.push_back(t.text);
    EXPECT_EQ(words, std::vector<std::string>{"c"});
}

// ---------------------------------------------------------------------------
// Limits

// The input is read in blocks of 64 KB: every kind of token, wherever a
// block ends inside it, reads as it does anywhere else, lines included.
TEST_F(LexerTest, TokensReadAlikeWhereverABlockEnds)
{
    // With the option on, the IF branch is read and the ELSE branch skipped, so block ends fall
    // inside both kinds of reading.
    Options()["opt"] = 1;
    const std::string body = "3335.667 country\n\"quo\nted\" # a note\n{ x = -7 }, (a)\n" + D + "IF opt\non\n" + D +
                             "ELSE\noff\n" + D + "END\n" + std::string(300, 'w') + "\n; last\nend";
    int bodyLines = 0;
    const std::vector<Tok> want = Lex(body, &bodyLines);
    // Every later run is compared with this one, so its token count is checked first.
    ASSERT_EQ(want.size(), 15u);
    constexpr int kBlock = 64 * 1024;
    // Moves the body one byte at a time from ending just before byte 65536 to starting just after
    // it, so the block boundary falls at each position inside it once.
    for (int start = kBlock - static_cast<int>(body.size()) - 1; start <= kBlock + 1; ++start) {
        // One comment line of `start` bytes before the body.
        const std::string prefix = "#" + std::string(static_cast<size_t>(start - 2), 'x') + "\n";
        // '#', start - 2 fillers and a line feed make exactly start bytes. The comment yields no
        // token and adds one line.
        int lines = 0;
        ASSERT_EQ(Lex(prefix + body, &lines), want) << "the body from byte " << start;
        ASSERT_EQ(lines, bodyLines + 1) << "the body from byte " << start;
    }
}

TEST_F(LexerTest, LongestWordAndStringFit)
{
    // 1023 characters is the most a token may have; the next test uses 1024 and expects a fatal
    // error.
    std::string word(1023, 'w');
    auto toks = Lex(word + " \"" + std::string(1023, 's') + "\"");
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[0].text, word);
    EXPECT_EQ(toks[1].text.size(), 1023u);
}

TEST_F(LexerTest, OverlongTokensAreFatalWithFileAndLine)
{
    for (const std::string& bytes : {"x\n" + std::string(1024, 'w') + "\n", "x\n\"" + std::string(1024, 's') + "\"\n"}) {
        WriteData("long.txt", bytes);
        CLexer lexer("long.txt", "r");
        ASSERT_EQ(lexer.getTok(), 1);
        try {
            lexer.getTok();
            FAIL() << "no fatal error";
        } catch (const CFatalError& e) {
            std::string what = e.what();
            // GetLineCount counts line feeds passed, which is 1 here, so the message gives one
            // more than that.
            EXPECT_NE(what.find("Line = 2 file = long.txt"), std::string::npos) << what;
            EXPECT_NE(what.find("1023"), std::string::npos) << what;
        }
    }
}

TEST_F(LexerTest, DirectiveLineLimit)
{
    // "IF " takes 3 characters, and 3 + 8188 = 8191 is the longest directive that fits. The second
    // half uses 8189, one character too many.
    Options()[std::string(8188, 'o')] = 1;
    auto toks = Lex(D + "IF " + std::string(8188, 'o') + "\nin\n" + D + "END\n");
    ASSERT_EQ(toks.size(), 1u) << "a directive of 8191 characters fits";
    EXPECT_EQ(toks[0].text, "in");

    WriteData("long.txt", "a\n" + D + "IF " + std::string(8189, 'o') + "\nin\n");
    CLexer lexer("long.txt", "r");
    ASSERT_EQ(lexer.getTok(), 1);
    try {
        lexer.getTok();
        FAIL() << "no fatal error";
    } catch (const CFatalError& e) {
        EXPECT_NE(std::string(e.what()).find("Line = 2 file = long.txt"), std::string::npos) << e.what();
    }
}

TEST_F(LexerTest, MissingFileIsFatal)
{
    try {
        // The constructor itself throws, so no lexer comes into being and there is nothing to read
        // from or close.
        CLexer lexer("nowhere.txt", "r");
        FAIL() << "no fatal error";
    } catch (const CFatalError& e) {
        EXPECT_STREQ(e.what(), "Couldn't open file:nowhere.txt\n");
    }
}

TEST_F(LexerTest, ModFolderCopyIsReadFirst)
{
    // WriteData creates no folders, so this one has to exist before mod/s.txt is written.
    std::filesystem::create_directories(m_root / "data" / "mod");
    WriteData("s.txt", "plain");
    WriteData("mod/s.txt", "modded");
    snprintf(szModDir, sizeof szModDir, "%s", "mod");
    CLexer lexer("s.txt", "r");
    ASSERT_EQ(lexer.getTok(), 1);
    EXPECT_STREQ(lexer.GetToken().text, "modded");
    // The path names the copy that was opened, with the mod folder in front, rather than the name
    // that was asked for.
    EXPECT_STREQ(lexer.GetPath(), "mod/s.txt");
    // Restored for tests that do not use the fixture. SetUp clears it as well, which covers a test
    // that returns early from a failed assertion.
    szModDir[0] = '\0';
}

TEST_F(LexerTest, WriteModeGivesAStream)
{
    {
        // The inner scope ends the writer before the reader opens the same file; otherwise the
        // text could still sit in the stream's buffer.
        CLexer writer("out.txt", "w");
        ASSERT_NE(writer.GetStream(), nullptr);
        fputs(writer.GetString(TOK_COUNTRY), writer.GetStream());
        fputs(writer.GetString(TOK_BLANK), writer.GetStream());
        fputs(writer.GetString(TOK_EQUALS), writer.GetStream());
        fputs(writer.GetString(TOK_LINEBREAK), writer.GetStream());
    }
    CLexer reader("out.txt", "r");
    ASSERT_EQ(reader.getTok(), 1);
    EXPECT_EQ(reader.GetToken().type, TOK_COUNTRY);
    ASSERT_EQ(reader.getTok(), 1);
    EXPECT_EQ(reader.GetToken().type, TOK_EQUALS);
    // '=' leaves the line feed behind it unread, so nothing has been counted yet.
    EXPECT_EQ(reader.GetLineCount(), 0);
}

// ---------------------------------------------------------------------------
// Fixed texts, character classes and tokens made by the writer

TEST_F(LexerTest, FixedTexts)
{
    // GetString needs a lexer object but no content, so an empty file will do.
    WriteData("s.txt", "");
    CLexer lexer("s.txt", "r");
    EXPECT_STREQ(lexer.GetString(1), "=");
    EXPECT_STREQ(lexer.GetString(2), "\"");
    EXPECT_STREQ(lexer.GetString(3), "{");
    EXPECT_STREQ(lexer.GetString(4), "}");
    EXPECT_STREQ(lexer.GetString(5), "(");
    EXPECT_STREQ(lexer.GetString(6), ")");
    EXPECT_STREQ(lexer.GetString(8), ",");
    EXPECT_STREQ(lexer.GetString(9), "#");
    EXPECT_STREQ(lexer.GetString(10), "\xA4");
    EXPECT_STREQ(lexer.GetString(29), "country");
    EXPECT_STREQ(lexer.GetString(573), "\n");
    EXPECT_STREQ(lexer.GetString(574), "    ");
    EXPECT_STREQ(lexer.GetString(575), " ");
    // Numbers without a fixed text give a null pointer, so the result cannot go straight to fputs
    // for every token type.
    for (int none : {0, 7, 569, 570, 571, 572, 576, 577, -1})
        EXPECT_EQ(lexer.GetString(none), nullptr) << none;
}

TEST_F(LexerTest, CharacterClasses)
{
    // The result is the token number itself, with 0 for a character that can belong to a word.
    // '#', ';' and '!' share 9, so all three start a comment.
    EXPECT_EQ(CLexer::isSingleCharTok('='), 1);
    EXPECT_EQ(CLexer::isSingleCharTok('"'), 2);
    EXPECT_EQ(CLexer::isSingleCharTok('{'), 3);
    EXPECT_EQ(CLexer::isSingleCharTok('}'), 4);
    EXPECT_EQ(CLexer::isSingleCharTok('('), 5);
    EXPECT_EQ(CLexer::isSingleCharTok(')'), 6);
    EXPECT_EQ(CLexer::isSingleCharTok(','), 8);
    EXPECT_EQ(CLexer::isSingleCharTok('#'), 9);
    EXPECT_EQ(CLexer::isSingleCharTok(';'), 9);
    EXPECT_EQ(CLexer::isSingleCharTok('!'), 9);
    // This char is negative where char is signed, and it must still be recognised.
    EXPECT_EQ(CLexer::isSingleCharTok('\xA4'), 10);
    EXPECT_EQ(CLexer::isSingleCharTok('a'), 0);
    EXPECT_EQ(CLexer::isSingleCharTok('-'), 0);

    WriteData("s.txt", "");
    CLexer lexer("s.txt", "r");
    lexer.GetToken().Init(TOK_NONE, "");
    EXPECT_EQ(lexer.isMultiCharTok(), TOK_NUMBER) << "the empty text";
    // Init fills the current token directly, so the classification is tested without reading a
    // file.
    lexer.GetToken().Init(TOK_NONE, "PROVINCE");
    EXPECT_EQ(lexer.isMultiCharTok(), 320);
    lexer.GetToken().Init(TOK_NONE, "prov");
    // "prov" begins "province", but a partial match counts as an ordinary string.
    EXPECT_EQ(lexer.isMultiCharTok(), TOK_STRING);
}

TEST(Token, WriterTokens)
{
    CToken i(42);
    EXPECT_EQ(i.type, TOK_NUMBER);
    EXPECT_STREQ(i.text, "42");
    CToken f(0.5f);
    // The writer's types differ from the reader's: "0.500" read from a file comes back as
    // TOK_NUMBER, and "yes" as keyword 76 rather than TOK_BOOL.
    EXPECT_EQ(f.type, TOK_FLOAT);
    EXPECT_STREQ(f.text, "0.500");
    CToken b(true);
    EXPECT_EQ(b.type, TOK_BOOL);
    EXPECT_STREQ(b.text, "yes");
    EXPECT_STREQ(CToken(false).text, "no");
    CToken s("Name");
    EXPECT_EQ(s.type, TOK_STRING);
    EXPECT_STREQ(s.text, "Name");
    char full[256];
    memset(full, 'n', sizeof full); // no terminator: the copy stops at the array's end
    // The cast keeps the length in the type, which lets the copy stop after 256 characters.
    // Through a bare pointer there would be no terminator to stop at.
    CToken a(static_cast<const char(&)[256]>(full));
    EXPECT_EQ(a.type, TOK_STRING);
    EXPECT_EQ(strlen(a.text), 256u);
    CToken k;
    k.Init(TOK_COUNTRY, "country");
    EXPECT_EQ(k.type, 29);
    EXPECT_STREQ(k.text, "country");
    // The temporary string is gone after this statement, so the check below also shows that Init
    // copied the text.
    k.Init(TOK_STRING, std::string(2000, 'x').c_str());
    EXPECT_EQ(strlen(k.text), 1023u) << "cut, never written past";
}

} // namespace
