// The row loops of the drawing paths: the 256-bit build of each gives the
// baseline's pixels for every row length (whole vectors, the pairs after
// them, an odd last pixel) and writes nothing past the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/PixelRows.h"

namespace {

constexpr uint16_t kKey = 0x07E0;
constexpr uint16_t kMask = 0x7BEF;
constexpr uint16_t kGuard = 0xBEEF;
constexpr int kGuardPixels = 20;

// Pixels of a fixed pattern: a key every few pixels, so that keyed copies
// keep some and take others.
std::vector<uint16_t> Pattern(int n, uint32_t seed)
{
    std::vector<uint16_t> v(static_cast<size_t>(n));
    uint32_t x = seed * 2654435761u + 1;
    for (int i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        v[static_cast<size_t>(i)] = (x >> 28) % 5 == 0 ? kKey : static_cast<uint16_t>(x >> 16);
    }
    return v;
}

// Half of the entries all ones, half zero.
std::vector<uint16_t> Selector(int n, uint32_t seed)
{
    std::vector<uint16_t> v = Pattern(n, seed);
    for (uint16_t& p : v)
        p = (p & 1) ? 0xFFFF : 0;
    return v;
}

// A destination row of n pixels between guards, and the row alone.
struct Row {
    explicit Row(int n) : pixels(Pattern(n + 2 * kGuardPixels, 99))
    {
        for (int i = 0; i < kGuardPixels; ++i)
            pixels[static_cast<size_t>(i)] = pixels[pixels.size() - 1 - static_cast<size_t>(i)] = kGuard;
    }
    uint16_t* d() { return pixels.data() + kGuardPixels; }
    bool GuardsKept() const
    {
        for (int i = 0; i < kGuardPixels; ++i)
            if (pixels[static_cast<size_t>(i)] != kGuard || pixels[pixels.size() - 1 - static_cast<size_t>(i)] != kGuard)
                return false;
        return true;
    }
    std::vector<uint16_t> pixels;
};

class PixelRowsTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (!pixelrows::detail::gWide)
            GTEST_SKIP() << "no 256-bit integer vectors on this processor";
    }
};

TEST_P(PixelRowsTest, KeyedCopyMatchesTheBaseline)
{
    const int n = GetParam();
    const std::vector<uint16_t> s = Pattern(n, 1);
    Row wide(n), plain(n);
    pixelrows::detail::CopyKeyedWide(wide.d(), s.data(), n, kKey);
    pixelrows::detail::CopyKeyedPlain(plain.d(), s.data(), n, kKey);
    EXPECT_EQ(wide.pixels, plain.pixels);
    EXPECT_TRUE(wide.GuardsKept());
}

TEST_P(PixelRowsTest, KeyedRowsMatchTheBaselineAndLeaveTheGapsBetweenRows)
{
    const int n = GetParam(), rows = 3, pitch = (n + 5) * 2;
    const std::vector<uint16_t> s = Pattern((n + 5) * rows, 2);
    std::vector<uint16_t> wide = Pattern((n + 5) * rows, 3), plain = wide;
    pixelrows::detail::CopyKeyedRowsWide(reinterpret_cast<unsigned char*>(wide.data()), pitch,
                                         reinterpret_cast<const unsigned char*>(s.data()), pitch, n, rows, kKey);
    pixelrows::detail::CopyKeyedRowsPlain(reinterpret_cast<unsigned char*>(plain.data()), pitch,
                                          reinterpret_cast<const unsigned char*>(s.data()), pitch, n, rows, kKey);
    EXPECT_EQ(wide, plain);
}

TEST_P(PixelRowsTest, KeptCopyMatchesTheBaseline)
{
    const int n = GetParam();
    const std::vector<uint16_t> value = Pattern(n, 4), keep = Selector(n, 5), shadow = Selector(n, 6);
    Row wide(n), plain(n);
    pixelrows::detail::CopyKeptWide(wide.d(), value.data(), keep.data(), shadow.data(), n, kMask);
    pixelrows::detail::CopyKeptPlain(plain.d(), value.data(), keep.data(), shadow.data(), n, kMask);
    EXPECT_EQ(wide.pixels, plain.pixels);
    EXPECT_TRUE(wide.GuardsKept());
}

TEST_P(PixelRowsTest, CopyUnderMaskMatchesTheBaseline)
{
    const int n = GetParam();
    const std::vector<uint16_t> value = Pattern(n, 7), mask = Selector(n, 8);
    Row wide(n), plain(n);
    pixelrows::detail::CopyUnderMaskWide(wide.d(), value.data(), mask.data(), n);
    pixelrows::detail::CopyUnderMaskPlain(plain.d(), value.data(), mask.data(), n);
    EXPECT_EQ(wide.pixels, plain.pixels);
    EXPECT_TRUE(wide.GuardsKept());
}

TEST_P(PixelRowsTest, HalvedCopyMatchesTheBaselineAndACopyThenAHalf)
{
    const int n = GetParam();
    const std::vector<uint16_t> s = Pattern(n, 9);
    Row wide(n), plain(n), twoSteps(n);
    pixelrows::detail::CopyHalfWide(wide.d(), s.data(), n, kMask);
    pixelrows::detail::CopyHalfPlain(plain.d(), s.data(), n, kMask);
    std::copy(s.begin(), s.end(), twoSteps.d());
    pixelrows::detail::HalfPlain(twoSteps.d(), n, kMask);
    EXPECT_EQ(wide.pixels, plain.pixels);
    EXPECT_EQ(wide.pixels, twoSteps.pixels);
    EXPECT_TRUE(wide.GuardsKept());
}

TEST_P(PixelRowsTest, QuarterMatchesTheBaselineAndTwoHalves)
{
    const int n = GetParam();
    const uint16_t quarter = 0x39E7;
    Row wide(n), plain(n), halves(n);
    pixelrows::detail::QuarterWide(wide.d(), n, quarter);
    pixelrows::detail::QuarterPlain(plain.d(), n, quarter);
    pixelrows::detail::HalfPlain(halves.d(), n, kMask);
    pixelrows::detail::HalfPlain(halves.d(), n, kMask);
    EXPECT_EQ(wide.pixels, plain.pixels);
    EXPECT_EQ(wide.pixels, halves.pixels);
    EXPECT_TRUE(wide.GuardsKept());
}

// The searches find the first key (or first other pixel) from every start,
// in a row of keys every few pixels, a row without keys and a row of keys
// alone, and never read past the row's end: the row ends on pixels that
// would answer.
TEST_P(PixelRowsTest, SearchesFindTheFirstHitFromEveryStart)
{
    const int n = GetParam();
    std::vector<std::vector<uint16_t>> rows{Pattern(n + 16, 10), std::vector<uint16_t>(n + 16, 0x1111),
                                            std::vector<uint16_t>(n + 16, kKey)};
    for (std::vector<uint16_t>& row : rows)
        for (int i = n; i < n + 16; ++i)
            row[static_cast<size_t>(i)] = (i & 1) ? kKey : 0x2222;
    for (const std::vector<uint16_t>& row : rows)
        for (int from = 0; from <= n; ++from) {
            int key = from, other = from;
            while (key < n && row[static_cast<size_t>(key)] != kKey)
                ++key;
            while (other < n && row[static_cast<size_t>(other)] == kKey)
                ++other;
            EXPECT_EQ(pixelrows::detail::FindWide(row.data(), from, n, kKey, true), key) << from;
            EXPECT_EQ(pixelrows::detail::FindPlain(row.data(), from, n, kKey, true), key) << from;
            EXPECT_EQ(pixelrows::detail::FindWide(row.data(), from, n, kKey, false), other) << from;
            EXPECT_EQ(pixelrows::detail::FindPlain(row.data(), from, n, kKey, false), other) << from;
        }
}

// The joined row copy, streamed, against the plain one and against the bytes
// it should give: every length up to a few cache lines and some of a whole
// map's row, from every start within a cache line of the destination, the
// join anywhere in the row, and nothing written outside it.
TEST(PixelRowsJoinedCopy, StreamedRowsMatchThePlainCopyFromEveryStart)
{
    if (!pixelrows::detail::gWide)
        GTEST_SKIP() << "no 256-bit integer vectors on this processor";
    constexpr int kGuardBytes = 64;
    constexpr unsigned char kGuardByte = 0xA5;
    std::vector<int> lengths;
    for (int n = 0; n <= 200; ++n)
        lengths.push_back(n);
    for (int n : {255, 256, 257, 1023, 1024, 1025, 2368, 2370, 2560})
        lengths.push_back(n);
    const std::vector<uint16_t> pattern = Pattern(2 * 2560 + 64, 11);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pattern.data());
    const unsigned char* a = bytes + 3;  // the sources start off any vector's bounds
    const unsigned char* b = bytes + 2560 + 29;
    // 64-byte aligned storage, so that `start` names the destination's place
    // in a cache line.
    std::vector<unsigned char> store(2560 + 3 * 64 + 2 * kGuardBytes);
    unsigned char* const base = reinterpret_cast<unsigned char*>(
        (reinterpret_cast<uintptr_t>(store.data()) + kGuardBytes + 63) & ~uintptr_t{63});
    for (int n : lengths)
        for (int start = 0; start < 64; ++start)
            for (int first : {n, n / 2, n / 3 + 1, n - 1, 1, 0}) {
                if (first < 0 || first > n)
                    continue;
                const int rest = n - first;
                std::vector<unsigned char> expected(a, a + first);
                expected.insert(expected.end(), b, b + rest);
                for (auto copy : {&pixelrows::detail::CopyJoinedWide, &pixelrows::detail::CopyJoinedPlain}) {
                    unsigned char* d = base + start;
                    std::fill(d - kGuardBytes, d + n + kGuardBytes, kGuardByte);
                    copy(d, a, first, b, rest);
                    pixelrows::EndStreamedRows();
                    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), d))
                        << "length " << n << " start " << start << " first " << first;
                    ASSERT_TRUE(std::all_of(d - kGuardBytes, d, [](unsigned char c) { return c == kGuardByte; }) &&
                                std::all_of(d + n, d + n + kGuardBytes, [](unsigned char c) { return c == kGuardByte; }))
                        << "length " << n << " start " << start << " first " << first;
                }
            }
}

// The row copy picks its form by the copy's and the row's size: either
// side of both bounds it gives the joined bytes.
TEST(PixelRowsJoinedCopy, EitherFormGivesTheJoinedRow)
{
    constexpr unsigned char kBefore = 0x5A;
    const std::vector<uint16_t> pattern = Pattern(4096, 12);
    const auto* s = reinterpret_cast<const unsigned char*>(pattern.data());
    for (int n : {pixelrows::kStreamedRowBytes - 2, pixelrows::kStreamedRowBytes, 2370})
        for (int64_t copyBytes : {pixelrows::kStreamedCopyBytes - 1, pixelrows::kStreamedCopyBytes}) {
            const int first = n - 130;
            std::vector<unsigned char> d(static_cast<size_t>(n) + 2, kBefore);
            pixelrows::CopyJoined(d.data() + 2, s + 6, first, s + 4000, n - first, copyBytes);
            pixelrows::EndStreamedRows();
            std::vector<unsigned char> expected(2, kBefore);
            expected.insert(expected.end(), s + 6, s + 6 + first);
            expected.insert(expected.end(), s + 4000, s + 4000 + (n - first));
            EXPECT_EQ(d, expected) << "row " << n << " copy " << copyBytes;
        }
}

// Empty, shorter than a vector (odd and even), one vector and a pixel or a
// pair past it, several vectors with and without a rest.
INSTANTIATE_TEST_SUITE_P(Lengths, PixelRowsTest,
                         ::testing::Values(0, 1, 2, 3, 7, 13, 14, 15, 16, 17, 18, 24, 31, 32, 33, 47, 63, 64, 65,
                                           224, 1056));

}  // namespace
