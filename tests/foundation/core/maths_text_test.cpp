#include <gtest/gtest.h>

#include <cmath>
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

namespace fs = std::filesystem;

namespace {

TEST(MathTest, Tables)
{
    CMath::Init();
    EXPECT_EQ(0.0f, CMath::_SineTable[0]);
    EXPECT_EQ(1.0f, CMath::_SineTable[90]);
    EXPECT_EQ(CMath::_SineTable[89], CMath::_SineTable[449]);
    // The ten-decimal constant leaves sin(180) a tiny positive value.
    EXPECT_GT(CMath::_SineTable[180], 0.0f);
    EXPECT_LT(CMath::_SineTable[180], 1e-9f);
    EXPECT_FLOAT_EQ(static_cast<float>(std::sin(30 * 3.1415926535 / 180)), CMath::_SineTable[30]);
    EXPECT_FLOAT_EQ(static_cast<float>(-M_PI / 2), CMath::_ASineTable[0]);
    EXPECT_EQ(0.0f, CMath::_ASineTable[512]);
    EXPECT_FLOAT_EQ(std::asin(0.5f), CMath::_ASineTable[768]);
    EXPECT_EQ(CMath::_ASineTable[768], CMath::Asin(0.5f));
}

TEST(MathTest, Calc2DRotation)
{
    CMath::Init();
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
        int ox = 1234, oy = 1234;
        CMath::Calc2DRotation(&ox, &oy, c.x, c.y, c.angle, c.cx, c.cy);
        EXPECT_EQ(c.ox, ox);
        EXPECT_EQ(c.oy, oy);
    }
}

TEST(TextTest, UpperCaseTableAndBounds)
{
    const unsigned char in[] = {0x9C, 0xE9, 0x61, '7', 0xD7, 0x8A, 0xFF, 0xB9, 0};
    const unsigned char want[] = {0x8C, 0xC9, 0x41, '7', 0xD7, 0x7A, 0xDF, 0xA5, 0};
    char out[16];
    toupperstring(reinterpret_cast<const char*>(in), out);
    EXPECT_STREQ(reinterpret_cast<const char*>(want), out);

    char small[4];
    toupperstring("abcdef", small);
    EXPECT_STREQ("ABC", small);
    EXPECT_EQ(small, ConvertToUnicode("hello", small));
    EXPECT_STREQ("hel", small);
    EXPECT_FALSE(CopyText(small, sizeof small, "long"));

    EXPECT_EQ(0.5f, qln_atof("0.5"));
    EXPECT_EQ(0.0f, qln_atof(""));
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
    EXPECT_STREQ("100% %n %s", GetFatalErrorText());
    // The previous message may be an argument of the next one.
    EXPECT_THROW(_AssertRelease("Fatal: %s (again)", GetFatalErrorText()), CFatalError);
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
    memcpy(&v, bytes, 4);
    EXPECT_EQ(0x12345678u, LittleToHost32(v));
}

bool g_gameStarted = false;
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
    CloseHistoryFiles();
    SetGameFoldersForTest(nullptr, nullptr);

    std::ifstream in(user / "history.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ("Before the game: 100%\r\n1492-00-00 : Columbus sails\r\n", text);
    std::ifstream sd(user / "savedebug.txt", std::ios::binary);
    EXPECT_EQ("a1b", std::string((std::istreambuf_iterator<char>(sd)), {}));
    fs::remove_all(user);
}

} // namespace
