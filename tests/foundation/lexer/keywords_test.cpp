/*
 * Pins the keyword table and its link to the lexer. One test walks the table and checks its
 * numbers and spelling rules; the others send the same texts through CLexer and its _TokenTree and
 * expect the same numbers back. Adding or removing a keyword means changing the counts and limits
 * here as well.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "LexerFixture.h"

using lexertest::LexerTest;
using lexertest::Tok;

namespace {

TEST(KeywordTable, NumbersAndTexts)
{
    std::set<int> ids;
    std::set<std::string> folded;
    size_t longest = 0;
    for (const CTokDescriptor& d : tokDescriptor) {
        ids.insert(d.id);
        std::string f;
        for (const char* p = d.text; *p; ++p) {
            // The cast matters: a negative char passed to isalnum is undefined behaviour.
            EXPECT_TRUE(isalnum(static_cast<unsigned char>(*p)) || *p == '_') << d.text;
            f += static_cast<char>(tolower(static_cast<unsigned char>(*p)));
        }
        folded.insert(f);
        EXPECT_TRUE(isalpha(static_cast<unsigned char>(d.text[0])))
            << d.text << ": the lexer looks up only words that begin with no digit, '.' or '-'";
        longest = std::max(longest, strlen(d.text));
    }
    // 558 different numbers from 11 to 568 leave no gap, as 568 - 11 + 1 = 558.
    EXPECT_EQ(ids.size(), 558u);
    EXPECT_EQ(*ids.begin(), 11);
    EXPECT_EQ(*ids.rbegin(), 568);
    EXPECT_EQ(folded.size(), 558u) << "no two texts equal ignoring case";
    EXPECT_EQ(longest, 24u);
    // Spot checks of the numbers the readers rely on.
    EXPECT_STREQ(KeywordText(11), "MIL");
    EXPECT_STREQ(KeywordText(29), "country");
    EXPECT_STREQ(KeywordText(40), "datePurchased");
    EXPECT_STREQ(KeywordText(76), "yes");
    // The spelling is data: "moonsoon" is keyword 207, while the last test expects -1 for
    // "monsoon". Changing a letter changes which files are understood.
    EXPECT_STREQ(KeywordText(207), "moonsoon");
    EXPECT_STREQ(KeywordText(320), "province");
    EXPECT_STREQ(KeywordText(424), "eyr");
    EXPECT_STREQ(KeywordText(500), "group0");
    EXPECT_STREQ(KeywordText(501), "include");
    EXPECT_STREQ(KeywordText(568), "id");
    EXPECT_EQ(KeywordText(10), nullptr);
    EXPECT_EQ(KeywordText(569), nullptr);
    EXPECT_EQ(TOK_DATEPURCHASED, 40);
    EXPECT_EQ(TOK_GROUP0, 500);
}

// Every keyword's text, written as the writer writes it, in lower case and
// in upper case, reads back as its number.
TEST_F(LexerTest, EveryKeywordRoundTrips)
{
    std::string file;
    for (int id = TOK_FIRST_KEYWORD; id <= TOK_LAST_KEYWORD; ++id) {
        std::string text = KeywordText(id);
        std::string lower, upper;
        for (char c : text) {
            lower += static_cast<char>(tolower(static_cast<unsigned char>(c)));
            upper += static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        file += text + " " + lower + " " + upper + "\n";
    }
    WriteData("all.txt", file);
    CLexer lexer("all.txt", "r");
    for (int id = TOK_FIRST_KEYWORD; id <= TOK_LAST_KEYWORD; ++id) {
        for (int variant = 0; variant < 3; ++variant) {
            // An assertion that stops the test, since one missing token would shift every
            // comparison after it.
            ASSERT_EQ(lexer.getTok(), 1);
            EXPECT_EQ(lexer.GetToken().type, id) << lexer.GetToken().text;
        }
        EXPECT_STREQ(lexer.GetString(id), KeywordText(id));
        EXPECT_EQ(CLexer::_TokenTree.GetID(KeywordText(id)), id);
    }
    EXPECT_EQ(lexer.getTok(), 0);
    // Each keyword has one line, and the last word on a line consumes its line feed.
    EXPECT_EQ(lexer.GetLineCount(), TOK_KEYWORD_COUNT);
}

TEST_F(LexerTest, InitTokensTwiceKeepsTheTable)
{
    // SetUpTestSuite has already made the first call.
    CLexer::InitTokens();
    EXPECT_EQ(CLexer::_TokenTree.GetID("country"), 29);
    // Shares its first letters with "country", but only a whole word may match.
    EXPECT_EQ(CLexer::_TokenTree.GetID("countries"), -1);
    EXPECT_EQ(CLexer::_TokenTree.GetID("monsoon"), -1);
}

} // namespace
