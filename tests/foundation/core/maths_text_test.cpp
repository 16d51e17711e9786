/*
 * Checks the foundation helpers group by group: sine tables and rotation, text conversion and
 * number parsing, fatal errors, little-endian access, history logs and the text form of saved
 * floats. The earlier tests compare mostly against literal results. The saved-number tests compare
 * against snprintf and strtod instead, first over picked values and then over a long pseudo-random
 * sweep from a fixed seed, so a failure repeats on the next run. The history test works through
 * global folders and a date callback, which it resets before it reads the files back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ByteOrder.h"
#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "foundation/History.h"
#include "foundation/Math.h"
#include "foundation/Text.h"
#include "foundation/Token.h"

namespace fs = std::filesystem;

namespace {

TEST(MathTest, Tables)
{
    // Each maths test calls Init itself, so it also passes when run alone or in another order.
    CMath::Init();
    EXPECT_EQ(0.0f, CMath::_SineTable[0]);
    EXPECT_EQ(1.0f, CMath::_SineTable[90]);
    // 449 is 89 + 360, so the table runs on past a full turn. A cosine read as the sine 90 entries
    // further on needs that: 359 degrees leads to index 449.
    EXPECT_EQ(CMath::_SineTable[89], CMath::_SineTable[449]);
    // The ten-decimal constant leaves sin(180) a tiny positive value.
    EXPECT_GT(CMath::_SineTable[180], 0.0f);
    // Pi minus 3.1415926535 is about 9e-11, and the sine this close to 180 degrees is nearly equal
    // to that difference.
    EXPECT_LT(CMath::_SineTable[180], 1e-9f);
    EXPECT_FLOAT_EQ(static_cast<float>(std::sin(30 * 3.1415926535 / 180)), CMath::_SineTable[30]);
    // Index i stands for the input (i - 512) / 512: 0 is -1, 512 is 0 and 768 is 0.5.
    EXPECT_FLOAT_EQ(static_cast<float>(-M_PI / 2), CMath::_ASineTable[0]);
    EXPECT_EQ(0.0f, CMath::_ASineTable[512]);
    EXPECT_FLOAT_EQ(std::asin(0.5f), CMath::_ASineTable[768]);
    EXPECT_EQ(CMath::_ASineTable[768], CMath::Asin(0.5f));
}

TEST(MathTest, Calc2DRotation)
{
    CMath::Init();
    // The rotation is x cos - y sin and x sin + y cos, with cx and cy added afterwards. The first
    // row gives 0 - (-32 * 1) = 32 for x, while y is -32 times a tiny cosine and truncates to 0.
    struct Case {
        int x, y;
        short angle;
        int cx, cy;
        int ox, oy;
    } cases[] = {
        {0, -32, 90, 0, 0, 32, 0},
        {0, -32, 450, 0, 0, 32, 0},    // reduced modulo 360
        {10, 0, 0, 100, 200, 110, 200},
        {10, 0, 180, 0, 0, -10, 0},    // cos 180 = -1 exactly enough, sin tiny
        {10, 0, 30, 0, 0, 8, 5},       // 8.66 and 5.0 truncated toward zero
        {-10, 0, 30, 0, 0, -8, -5},    // toward zero on the negative side too
        {0x18000, 0, 0, 0, 0, -32768, 0}, // x taken as a signed 16-bit value
        {0, 0, 0, 40000, 0, 40000 - 65536, 0}, // result narrowed to 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " a=" << c.angle);
        // No row expects 1234, so an output that is left unwritten fails the check.
        int ox = 1234, oy = 1234;
        CMath::Calc2DRotation(&ox, &oy, c.x, c.y, c.angle, c.cx, c.cy);
        EXPECT_EQ(c.ox, ox);
        EXPECT_EQ(c.oy, oy);
    }
}

TEST(TextTest, UpperCaseTableAndBounds)
{
    // Folding is not one fixed offset: 0x61 and 0xE9 drop by 0x20, 0x9C by 0x10 and 0xB9 by 0x14,
    // while '7' and 0xD7 stay. The expected bytes are therefore listed one by one.
    const unsigned char in[] = {0x9C, 0xE9, 0x61, '7', 0xD7, 0x8A, 0xFF, 0xB9, 0};
    const unsigned char want[] = {0x8C, 0xC9, 0x41, '7', 0xD7, 0x7A, 0xDF, 0xA5, 0};
    char out[16];
    toupperstring(reinterpret_cast<const char*>(in), out);
    EXPECT_STREQ(reinterpret_cast<const char*>(want), out);

    char small[4];
    // No size is passed, yet the result stops at three characters and a terminator: the limit has
    // to come from the array type of the destination, which a plain pointer would lose.
    toupperstring("abcdef", small);
    EXPECT_STREQ("ABC", small);
    EXPECT_EQ(small, ConvertToUnicode("hello", small));
    EXPECT_STREQ("hel", small);
    // Four characters and a terminator need five bytes, so the cut is reported as false.
    EXPECT_FALSE(CopyText(small, sizeof small, "long"));

    EXPECT_EQ(0.5f, qln_atof("0.5"));
    EXPECT_EQ(0.0f, qln_atof(""));
    // Leading blanks are skipped, the exponent is applied (-1.225 * 10) and reading stops at the
    // x.
    EXPECT_EQ(-12.25f, qln_atof("  -1.225e1x"));
    EXPECT_EQ(static_cast<float>(0.1), qln_atof("0.1"));
}

TEST(FatalTest, AssertReleaseThrowsWithBoundedMessage)
{
    try {
        _AssertRelease("Database Mismatch (type = %d / id %d ) already used!", 3, 17);
        FAIL() << "no throw";
    } catch (const CFatalError& e) {
        EXPECT_STREQ("Database Mismatch (type = 3 / id 17 ) already used!", e.what());
        EXPECT_STREQ(e.what(), GetFatalErrorText());
    }
    std::string huge(5000, 'x');
    try {
        _AssertRelease("%s", huge.c_str());
        FAIL() << "no throw";
    } catch (const CFatalError& e) {
        EXPECT_EQ(1023u, std::string(e.what()).size());
    }
    // Text from outside never acts as a format.
    EXPECT_THROW(_AssertRelease("%s", "100% %n %s"), CFatalError);
    // The message outlives the exception, so it can still be read after the catch.
    EXPECT_STREQ("100% %n %s", GetFatalErrorText());
    // The previous message may be an argument of the next one.
    EXPECT_THROW(_AssertRelease("Fatal: %s (again)", GetFatalErrorText()), CFatalError);
    // The new message must be fully formatted before it replaces the stored one, or the argument
    // would be overwritten while it is being read.
    EXPECT_STREQ("Fatal: 100% %n %s (again)", GetFatalErrorText());
}

TEST(ByteOrderTest, LittleEndianFields)
{
    const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(0x5678u, ReadLE16(bytes));
    EXPECT_EQ(0x12345678u, ReadLE32(bytes));
    EXPECT_EQ(1.0f, ReadLEFloat(bytes + 4));
    unsigned char out[8] = {};
    WriteLE32(out, 0x12345678u);
    WriteLEFloat(out + 4, 1.0f);
    EXPECT_EQ(0, memcmp(bytes, out, 8));
    EXPECT_EQ(0x78563412u, SwapBytes32(0x12345678u));
    EXPECT_EQ(0x3412u, SwapBytes16(0x1234u));
    uint32_t v = 0;
    // A raw copy holds the bytes in host order, so LittleToHost32 must leave them alone on a
    // little-endian machine and swap them on a big-endian one.
    memcpy(&v, bytes, 4);
    EXPECT_EQ(0x12345678u, LittleToHost32(v));
}

bool g_gameStarted = false;
// The date is filled in even when the answer is false, so the test shows that the return value
// alone decides whether a line gets a date prefix.
bool GameDate(int* y, int* m, int* d)
{
    *y = 1492;
    *m = 0;
    *d = 0;
    return g_gameStarted;
}

TEST(HistoryTest, LineFormatInUserFolder)
{
    fs::path user = fs::current_path() / "history_user";
    fs::remove_all(user);
    fs::create_directories(user);
    SetGameFoldersForTest((fs::current_path() / "history_data").c_str(), user.c_str());
    CloseHistoryFiles();

    SetHistoryDateSource(GameDate);
    g_gameStarted = false;
    history("%s", "Before the game: 100%");
    g_gameStarted = true;
    history("%s", "Columbus sails");
    SetHistoryDateSource(nullptr);
    superdebug("a%d", 1);
    superdebug("b");
    // Closing flushes the buffered lines; without it the streams below could read incomplete
    // files.
    CloseHistoryFiles();
    SetGameFoldersForTest(nullptr, nullptr);

    // Binary mode keeps the CR of each line end visible to the comparison.
    std::ifstream in(user / "history.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ("Before the game: 100%\r\n1492-00-00 : Columbus sails\r\n", text);
    std::ifstream sd(user / "savedebug.txt", std::ios::binary);
    EXPECT_EQ("a1b", std::string((std::istreambuf_iterator<char>(sd)), {}));
    fs::remove_all(user);
}

} // namespace

// Saved numbers: a float is written as "%.3f" writes it and read back as
// strtod reads it; the writer's and reader's quick paths must agree with
// both everywhere, or saved games would change.
namespace {

std::string Printf3(float v)
{
    char text[512];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
    return text;
}

// Every float with its bit pattern drawn evenly: all exponents, both signs.
float FloatOfBits(uint32_t bits)
{
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

TEST(SavedNumbers, FloatTokensHoldTheTextOfPrintfWithThreeDecimals)
{
    // Includes real ties (0.0625 gives 0.062, 0.1875 gives 0.188), a negative that rounds to
    // -0.000, and 9.2e15 and 9.3e15, between which v * 1000 outgrows a signed 64-bit integer.
    const float cases[] = {0.0f, -0.0f, 0.5f, -0.5f, 0.0005f, 0.0015f, 0.0025f, -0.0005f, 0.0625f, 0.1875f,
                           -0.0001f, 1.0f / 3.0f, 3335.667f, 999.9995f, 1000000.0f, 16777216.0f, 1.0e12f,
                           9.2e15f, 9.3e15f, 1.0e16f, 3.4e38f, -3.4e38f, 1.0e-40f, INFINITY, -INFINITY, NAN};
    for (float v : cases)
        EXPECT_EQ(CToken(v).text, Printf3(v)) << v;
    // Exact ties at the third decimal round to even, as printf does.
    for (int k = -4000; k <= 4000; ++k) {
        const float tie = static_cast<float>(k) / 16.0f + 1.0f / 2048.0f;
        ASSERT_EQ(CToken(tie).text, Printf3(tie)) << tie;
    }
    uint32_t state = 12345;
    for (int i = 0; i < 300000; ++i) {
        // The unsigned product wraps modulo 2^32. With this multiplier and odd increment the
        // sequence has full period, so no bit pattern repeats within the loop.
        state = state * 1664525u + 1013904223u;
        const float v = FloatOfBits(state);
        ASSERT_EQ(CToken(v).text, Printf3(v)) << state;
    }
    // Values a game holds (treasuries, prices, graph values).
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float v = static_cast<float>(state % 100000000u) / 997.0f - 5000.0f;
        ASSERT_EQ(CToken(v).text, Printf3(v)) << v;
    }
}

TEST(SavedNumbers, DecimalsAreReadToTheValueOfStrtod)
{
    // 16777217 lies halfway between two floats, and the 39-digit number halfway between the
    // largest float and 2^128. "0x10" must give 16, because strtod reads hexadecimal.
    const char* cases[] = {"0", "-0", "0.5", "-0.500", "5.", ".25", "-.25", "007", "3335.667", "123456789012345",
                           "1234567890123456", "0.000000000000001", "99999999999999.9", "16777217", "0.1",
                           "340282356779733661637539395458142568448", "1e3", "1-2", "-", ".", "", "12a",
                           "1.2.3", "--1", "0x10", " 7"};
    for (const char* text : cases) {
        const float want = static_cast<float>(std::strtod(text, nullptr));
        const float got = qln_atof(text);
        // Comparing bytes tells -0 from 0, which == would not.
        EXPECT_TRUE(std::memcmp(&want, &got, sizeof got) == 0) << text << ": " << got << " against " << want;
    }
    uint32_t state = 777;
    char text[64];
    for (int i = 0; i < 300000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float v = FloatOfBits(state);
        // Infinities and NaNs print as words, not decimals.
        if (!std::isfinite(v))
            continue;
        // What the writer writes, and a longer form with more digits.
        const char* forms[] = {"%.3f", "%.9g", "%.1f"};
        // The longest text is a sign, 39 digits and ".000", 44 characters, so 64 bytes are enough.
        std::snprintf(text, sizeof text, forms[i % 3], static_cast<double>(v));
        const float want = static_cast<float>(std::strtod(text, nullptr));
        const float got = qln_atof(text);
        ASSERT_TRUE(std::memcmp(&want, &got, sizeof got) == 0) << text;
    }
}
