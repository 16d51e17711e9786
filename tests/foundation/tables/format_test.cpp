// The typed formatter of localised texts: a format from the text table is
// used only when its conversions fit the values given.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Elements/Logging.h"
#include "foundation/TextFormat.h"

namespace {

// The log sink is a plain function and cannot carry a pointer of its own, so the list it fills is
// reached through this variable. While it is null, lines are dropped.
std::vector<std::string>* gLines = nullptr;
void Capture(const char* line)
{
    if (gLines)
        gLines->push_back(line);
}

struct Case {
    const char* why;
    const char* format;
    // The list only refers to its values. They live as long as the array of cases initialised with
    // them, so a Case must not be copied to a place that outlives it.
    std::initializer_list<TextArg> args;
    const char* expected;
};

TEST(TextFormat, FillsOnlyFormatsThatFitTheValues)
{
    // Each refused key is remembered after its first log line; clearing that memory keeps the
    // tests independent of their order.
    ResetFormatLog();
    // A format is used only when the number and the kinds of its conversions match the values;
    // otherwise the key is shown. The %n and %*d cases pass two values, so a mere count of
    // arguments would let them through. Integers are handled with 64 bits, which is why %u of -1
    // gives 2^64 - 1. The null text needs its cast to be taken as a text.
    const Case cases[] = {
        {"integer", "Skill: +%d", {3}, "Skill: +3"},
        {"negative integer with width", "[%4d]", {-7}, "[  -7]"},
        {"float with precision", "%.2f ducats", {4.1666665f}, "4.17 ducats"},
        {"text", "%s rules", {"Castile"}, "Castile rules"},
        {"three kinds in order", "%s: %d (%.1f)", {"Land", 12, 0.5}, "Land: 12 (0.5)"},
        {"literal percent", "100%% sure %d", {1}, "100% sure 1"},
        {"colour code is no conversion", "%777White %d", {2}, "%777White 2"},
        {"no values, no conversions", "Plain", {}, "Plain"},
        {"long integer modifier", "%ld", {5}, "5"},
        {"bare %i", "%i", {-42}, "-42"},
        {"bare %d of the smallest long", "%d", {std::numeric_limits<long>::min()}, "-9223372036854775808"},
        {"%u of a negative value wraps", "%u", {-1}, "18446744073709551615"},
        {"%x is hexadecimal", "%x %X", {255, 255}, "ff FF"},
        {"width on a text", "[%5s]", {"ab"}, "[   ab]"},
        {"empty text", "[%s]", {""}, "[]"},
        {"no text is an empty one", "[%s]", {static_cast<const char*>(nullptr)}, "[]"},
        {"too few values", "%d and %d", {1}, "KEY"},
        {"too many values", "%d", {1, 2}, "KEY"},
        {"integer where a text is wanted", "%s", {4}, "KEY"},
        {"text where an integer is wanted", "%d", {"four"}, "KEY"},
        {"float where an integer is wanted", "%d", {1.5f}, "KEY"},
        {"%n writes memory", "%d%n", {1, 2}, "KEY"},
        {"%p shows an address", "%p", {1}, "KEY"},
        {"star width takes a value", "%*d", {3, 4}, "KEY"},
        {"positional value", "%1$d", {3}, "KEY"},
        {"percent at the end", "50%", {}, "KEY"},
        {"no format at all", nullptr, {}, "KEY"},
    };
    for (const Case& c : cases) {
        char out[128];
        FormatWith(out, sizeof out, "KEY", c.format, c.args);
        EXPECT_STREQ(out, c.expected) << c.why;
    }
}

TEST(TextFormat, LongResultsAreCutAndAlwaysEnded)
{
    char out[8];
    FormatWith(out, sizeof out, "KEY", "%s and more", {"abcdefghijkl"});
    // Eight bytes hold seven characters and the end byte.
    EXPECT_STREQ(out, "abcdefg");
    char tiny[4];
    FormatWith(tiny, sizeof tiny, "LONGKEY", "%d", {"x"});
    // The text does not fit %d, so the key is used instead, and it is cut in the same way: three
    // characters of LONGKEY.
    EXPECT_STREQ(tiny, "LON");
    FormatWith(out, sizeof out, "KEY", "%d%d%d%d%d", {11111, 2, 3, 4, 5});
    // The full result would be 111112345; the first number takes five places, so only 2 and 3
    // still fit.
    EXPECT_STREQ(out, "1111123");
}

// Bare "%d" and "%s" are written without snprintf; a buffer that ends
// inside one cuts it where snprintf cuts, and what follows is not written.
TEST(TextFormat, ACutFallsWhereSnprintfWouldPutIt)
{
    const std::string whole = "ab-12345cdxyz|7.50|ff";
    // The whole text has 21 characters, so it first fits at size 22, and the last size, 23, leaves
    // a byte spare. A buffer of 5 gives ab-1, a cut inside the number.
    for (size_t size = 1; size <= whole.size() + 2; ++size) {
        // Filled with '#' because a buffer of zeros would hide a missing end byte.
        std::vector<char> out(size, '#');
        FormatWith(out.data(), size, "KEY", "ab%dcd%s|%.2f|%x", {-12345, "xyz", 7.5f, 255});
        EXPECT_EQ(std::string(out.data()), whole.substr(0, size - 1)) << "buffer of " << size;
    }
}

TEST(TextFormat, EachRefusedKeyIsLoggedOnce)
{
    ResetFormatLog();
    std::vector<std::string> lines;
    gLines = &lines;
    Hollin::setLogSink(Capture);
    char out[64];
    FormatWith(out, sizeof out, "TWLAND_MIL", "%s", {1});
    // Keys are compared without regard to case, so this is the same key as above and adds no line.
    FormatWith(out, sizeof out, "twland_mil", "%s", {2});
    FormatWith(out, sizeof out, "TWNAVAL_MIL", "%d %d", {1});
    // The sink is removed before the local list goes out of scope, since later log lines would
    // otherwise be written into a dead vector.
    Hollin::setLogSink(nullptr);
    gLines = nullptr;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("TWLAND_MIL"), std::string::npos);
    EXPECT_NE(lines[1].find("TWNAVAL_MIL"), std::string::npos);
}

TEST(TextFormat, MissingKeyGivesTheTablesAnswerOrTheKey)
{
    char out[64];
    // The table's answer for a missing key has no conversion: without values
    // it is shown, with values the key is.
    FormatLocalised(out, sizeof out, "NO_SUCH_KEY_ANYWHERE", {});
    EXPECT_STREQ(out, "UNKNOWN STRING WANTED\n");
    FormatLocalised(out, sizeof out, "NO_SUCH_KEY_ANYWHERE", {3});
    EXPECT_STREQ(out, "NO_SUCH_KEY_ANYWHERE");
}

}  // namespace
