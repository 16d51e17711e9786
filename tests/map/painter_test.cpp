// The block painter on hand-built blocks: relief interpolated between the
// leaf corners, the province light and the fade subtracted before the colour
// look-up, the light bytes, and the edge values that the right, lower and
// lower-right blocks leave for the block painted next to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "map/MapCodec.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

std::vector<unsigned char> OneBlockLevel(const std::vector<unsigned char>& code)
{
    const int n = 592 * 228;
    std::vector<unsigned char> out(static_cast<size_t>(3 * n), 0);
    const uint32_t len = static_cast<uint32_t>(code.size());
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<unsigned char>(len >> (8 * k)));
    out.insert(out.end(), code.begin(), code.end());
    return out;
}

// Ids, tree bits (one byte), indices (none for one id or 2 bits), shades.
std::vector<unsigned char> Code(const std::vector<int>& ids, unsigned char tree, const std::vector<int>& indices,
                                const std::vector<int>& shades)
{
    std::vector<unsigned char> out;
    for (size_t i = 0; i < ids.size(); ++i) {
        const int w = ids[i] | (i + 1 == ids.size() ? 0x8000 : 0);
        out.push_back(static_cast<unsigned char>(w & 255));
        out.push_back(static_cast<unsigned char>(w >> 8));
    }
    out.push_back(tree);
    if (ids.size() > 1) {
        unsigned char b = 0;
        for (size_t i = 0; i < indices.size(); ++i)
            b |= static_cast<unsigned char>(indices[i] << (2 * i));
        out.push_back(b);
    }
    for (size_t i = 0; i < shades.size(); i += 4) {
        int s[4] = {};
        for (size_t j = 0; j < 4 && i + j < shades.size(); ++j)
            s[j] = shades[i + j];
        out.push_back(static_cast<unsigned char>(s[0] | (s[1] << 6)));
        out.push_back(static_cast<unsigned char>((s[1] >> 2) | (s[2] << 4)));
        out.push_back(static_cast<unsigned char>((s[2] >> 4) | (s[3] << 2)));
    }
    return out;
}

// Split down to single pixels in the top-left corner only: at every size
// the bottom-right, bottom-left and top-right children are leaves and the
// top-left one splits again, down to the four pixels of (0..1, 0..1). Ids 1
// and 2; every leaf takes `shade` but the pixel (0, 0), which takes
// `cornerShade`.
std::vector<unsigned char> SplitCornerCode(int shade, int cornerShade)
{
    std::vector<int> bits = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<unsigned char> tree(3, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        tree[i / 8] |= static_cast<unsigned char>(bits[i] << (i % 8));
    // 4 x 3 leaves, then the pixels (1, 1), (0, 1), (1, 0), (0, 0).
    std::vector<int> indices(16, 0);
    indices[12] = 1;  // (1, 1)
    indices[15] = 1;  // (0, 0)
    std::vector<int> shades(16, shade);
    shades[15] = cornerShade;
    std::vector<unsigned char> code = {1, 0, 2, 0x80, tree[0], tree[1], tree[2]};
    unsigned char packed[2] = {};
    for (int i = 0; i < 16; ++i)
        packed[i / 8] |= static_cast<unsigned char>(indices[static_cast<size_t>(i)] << (i % 8));
    code.push_back(packed[0]);
    code.push_back(packed[1]);
    for (size_t i = 0; i < shades.size(); i += 4) {
        int s[4] = {};
        for (size_t j = 0; j < 4 && i + j < shades.size(); ++j)
            s[j] = shades[i + j];
        code.push_back(static_cast<unsigned char>(s[0] | (s[1] << 6)));
        code.push_back(static_cast<unsigned char>((s[1] >> 2) | (s[2] << 4)));
        code.push_back(static_cast<unsigned char>((s[2] >> 4) | (s[3] << 2)));
    }
    return code;
}

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGameMap::Init();
        // A table whose pixel names its row and column; the map's own comes
        // back after the test.
        std::memcpy(savedShades, CGameMapCodec::ColorShades32, sizeof savedShades);
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 64; ++c)
                CGameMapCodec::ColorShades32[r * 64 + c] = static_cast<uint16_t>(r * 64 + c);
        std::memset(CGameMapCodec::ExtraBuffer, 0, sizeof CGameMapCodec::ExtraBuffer);
        std::memset(CGameMapCodec::ShadowBuffer, 0, sizeof CGameMapCodec::ShadowBuffer);
        pixels.assign(32 * 32, 0xFFFF);
        CGameMapCodec::SetDestination(reinterpret_cast<unsigned char*>(pixels.data()), 64);
    }
    void TearDown() override
    {
        CGameMapCodec::SetDestination(nullptr, 0);
        codec.ShutDownDecode();
        CGameMap::ShutDown();
        std::memcpy(CGameMapCodec::ColorShades32, savedShades, sizeof savedShades);
    }
    void Load(const std::vector<unsigned char>& code)
    {
        const std::vector<unsigned char> level = OneBlockLevel(code);
        CGameMapCodec::LoadLevel(0, level.data(), level.size(), "painter test");
        CGameMapCodec::DecompressBlock(0, 32, 0);
    }
    static unsigned char& Shadow(int x, int y) { return CGameMapCodec::ShadowBuffer[y * 64 + x]; }
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y * 32 + x)]; }
    static int Row(uint16_t pixel) { return pixel / 64; }

    CGameMapCodec codec;
    std::vector<uint16_t> pixels;
    uint16_t savedShades[CGameMapCodec::kShadeRows * 64];
};

TEST_F(PainterTest, AFlatBlockTakesTheProvinceColourLightAndFade)
{
    CProvince& p = *CProvince::GetProvince(7);
    p.light = 5;
    p.texture = 32 + 9;  // slot 9, fogged
    Load(Code({7}, 0, {}, {20}));
    for (int i = 0; i <= 32; ++i)
        Shadow(i, 32) = Shadow(32, i) = 20;
    CGameMapCodec::ExtraBuffer[3 * 32 + 4] = 10;
    CGameMapCodec::BlockDrawClear(0, 0, 5);
    // Row = shade - light + 47; column = the texture word.
    EXPECT_EQ(At(0, 0), (20 - 5 + 47) * 64 + 41);
    EXPECT_EQ(At(31, 31), (20 - 5 + 47) * 64 + 41);
    EXPECT_EQ(At(4, 3), (20 - 5 + 47) * 64 + 41);  // no fade in the clear form
    EXPECT_EQ(CGameMapCodec::Light[5 * 64 + 6], 5 + 32);

    CGameMapCodec::DecompressBlock(0, 32, 0);
    CGameMapCodec::BlockDraw(0, 0, 5);
    EXPECT_EQ(At(4, 3), (20 - 10 - 5 + 47) * 64 + 41);
    EXPECT_EQ(At(5, 3), (20 - 5 + 47) * 64 + 41);

    // Rows are clamped to 4..127: a full fade gives the plain colour's row.
    CGameMapCodec::ExtraBuffer[0] = 128;
    CGameMapCodec::DecompressBlock(0, 32, 0);
    CGameMapCodec::BlockDraw(0, 0, 5);
    EXPECT_EQ(Row(At(0, 0)), 4);
    p.light = 15;
    p.texture = 0;
}

TEST_F(PainterTest, ALeafInterpolatesBetweenItsCornersRightToLeft)
{
    CProvince::GetProvince(3)->light = 0;
    CProvince::GetProvince(3)->texture = 0;
    Load(Code({3}, 0, {}, {0}));
    for (int i = 0; i <= 32; ++i) {
        Shadow(32, i) = 32;  // the right neighbour's left column
        Shadow(i, 32) = 0;   // the lower neighbour's top row
    }
    Shadow(32, 32) = 32;
    CGameMapCodec::BlockDrawClear(0, 0, 5);
    // From the right edge: the pixel at x holds x + 1 (the rightmost the
    // right edge itself); every row the same, the corners below agreeing.
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(Row(At(x, 10)), x + 1 + 47) << x;
    // The square's top row and left column stay behind for the leaves to
    // the left and above.
    EXPECT_EQ(Shadow(16, 0), 16);
    EXPECT_EQ(Shadow(0, 16), 0);
}

TEST_F(PainterTest, EdgeValuesComeFromTheNeighbouringBlocksEdges)
{
    // Four leaves of 16, visited bottom-right, bottom-left, top-right, top-left.
    Load(Code({1}, 0x01, {}, {40, 30, 20, 10}));
    Shadow(32, 32) = 0;
    CGameMapCodec::BottomRightDraw(0, 0, 5);
    EXPECT_EQ(Shadow(32, 32), 10);  // the last shade: the top-left leaf's

    Shadow(32, 32) = 52;
    CGameMapCodec::TopDraw(0, 0, 5);
    EXPECT_EQ(Shadow(16, 32), 20);  // the top-right leaf
    EXPECT_EQ(Shadow(24, 32), 36);  // half way toward the corner (20 .. 52)
    EXPECT_EQ(Shadow(0, 32), 10);
    EXPECT_EQ(Shadow(8, 32), 15);

    CGameMapCodec::LeftDraw(0, 0, 5);
    EXPECT_EQ(Shadow(32, 16), 30);  // the bottom-left leaf
    EXPECT_EQ(Shadow(32, 24), 41);  // 30 .. 52
    EXPECT_EQ(Shadow(32, 0), 10);
    EXPECT_EQ(Shadow(32, 8), 20);
}

TEST_F(PainterTest, SplitPixelsTakeTheirOwnIndexAndShade)
{
    CProvince::GetProvince(1)->texture = 1;
    CProvince::GetProvince(2)->texture = 2;
    CProvince::GetProvince(1)->light = 0;
    CProvince::GetProvince(2)->light = 0;
    Load(SplitCornerCode(5, 9));
    ASSERT_EQ(CGameMapCodec::LeafCount(), 16);
    for (int i = 0; i <= 32; ++i)
        Shadow(32, i) = Shadow(i, 32) = 5;
    CGameMapCodec::BlockDrawClear(0, 0, 5);
    EXPECT_EQ(At(1, 1), (5 + 47) * 64 + 2);
    EXPECT_EQ(At(0, 1), (5 + 47) * 64 + 1);
    EXPECT_EQ(At(0, 0), (9 + 47) * 64 + 2);
    EXPECT_EQ(Shadow(0, 0), 9);
}

// Every pixel's colour row is its interpolated shade plus 47, less the
// province's light and its fade, clamped to 4..127, whatever the fade under
// the block and the light: squares wholly below the table, wholly above it,
// inside it and across either end, a fade that lies under one pixel only,
// under all but one or under the last row only. The shades come from
// painting the block first with neither light nor fade.
TEST_F(PainterTest, EveryPixelsRowIsItsShadeLessLightAndFadeClamped)
{
    CProvince& p = *CProvince::GetProvince(1);
    CProvince& q = *CProvince::GetProvince(2);
    p.texture = q.texture = 9;
    const std::vector<std::vector<unsigned char>> codes = {Code({1}, 0x01, {}, {40, 30, 20, 10}),
                                                           SplitCornerCode(50, 3), Code({1}, 0, {}, {63})};
    using Fade = int (*)(int x, int y);
    const std::vector<std::pair<const char*, Fade>> fades = {
        {"none", [](int, int) { return 0; }},
        {"whole", [](int, int) { return 128; }},
        {"even", [](int, int) { return 30; }},
        {"ramp", [](int x, int y) { return 4 * x + y / 8; }},
        {"one pixel", [](int x, int y) { return x == 21 && y == 27 ? 128 : 0; }},
        {"all but one pixel", [](int x, int y) { return x == 21 && y == 27 ? 0 : 128; }},
        {"last row", [](int, int y) { return y == 31 ? 90 : 0; }},
        {"stripes", [](int x, int) { return x % 3 == 0 ? 100 : 2; }},
    };
    // The right neighbour's column rising or falling from the top right
    // pixel, so that the least or the most of a square's corners is a pixel
    // of it; the lights put that pixel's row on either side of both ends of
    // the table.
    bool rising = true;
    auto edges = [&] {
        for (int i = 0; i <= 32; ++i)
            Shadow(32, i) = static_cast<unsigned char>(rising ? 10 + 2 * i : 70 - 2 * i);
        for (int i = 0; i < 32; ++i)
            Shadow(i, 32) = static_cast<unsigned char>(rising ? 70 - 2 * i : 10 + 2 * i);
    };
    for (size_t c = 0; c < 2 * codes.size(); ++c) {
        rising = c < codes.size();
        const std::vector<unsigned char>& code = codes[c % codes.size()];
        p.light = q.light = 0;
        std::memset(CGameMapCodec::ExtraBuffer, 0, sizeof CGameMapCodec::ExtraBuffer);
        Load(code);
        edges();
        CGameMapCodec::BlockDrawClear(0, 0, 5);
        std::vector<int> shade(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                shade[static_cast<size_t>(y * 32 + x)] = Row(At(x, y)) - 47;
                ASSERT_GT(Row(At(x, y)), 4) << "the shades must not be clamped here";
                ASSERT_LT(Row(At(x, y)), 127) << "the shades must not be clamped here";
            }
        for (const int light : {0, 15, 40, -100, 23, 24, 25, 52, 53, 54, -11, -12, -15, -16, -30, -31, -40, -41, -69, -70, -71})
            for (const auto& [name, fade] : fades)
                // The fade read pixel by pixel, none, and one fade given for
                // the whole block (where it is one) without ExtraBuffer.
                for (const char* form : {"fade", "clear", "under"}) {
                    const bool withFade = form[0] != 'c';
                    const bool under = form[0] == 'u';
                    bool one = true;
                    for (int i = 0; i < 32 * 32; ++i)
                        one = one && fade(i % 32, i / 32) == fade(0, 0);
                    if (under && !one)
                        continue;
                    p.light = q.light = light;
                    for (int y = 0; y < 32; ++y)
                        for (int x = 0; x < 32; ++x)
                            CGameMapCodec::ExtraBuffer[y * 32 + x] = static_cast<unsigned char>(fade(x, y));
                    Load(code);
                    edges();
                    pixels.assign(32 * 32, 0xFFFF);
                    if (under) {
                        // What ExtraBuffer holds must not count.
                        std::memset(CGameMapCodec::ExtraBuffer, 77, sizeof CGameMapCodec::ExtraBuffer);
                        CGameMapCodec::BlockDrawUnder(fade(0, 0));
                    } else if (withFade) {
                        CGameMapCodec::BlockDraw(0, 0, 5);
                    } else {
                        CGameMapCodec::BlockDrawClear(0, 0, 5);
                    }
                    for (int y = 0; y < 32; ++y)
                        for (int x = 0; x < 32; ++x) {
                            const int e = withFade ? fade(x, y) : 0;
                            const int row = std::clamp(shade[static_cast<size_t>(y * 32 + x)] + 47 - light - e, 4, 127);
                            ASSERT_EQ(At(x, y), row * 64 + 9)
                                << "at " << x << ", " << y << ", block " << c << ", light " << light << ", fade "
                                << name << " (" << form << " form)";
                        }
                }
    }
    p.light = q.light = 15;
    p.texture = q.texture = 0;
}

// Winter: a pixel of a province with a snow line is white where its depth
// beyond the line and its relief, the noise at its world place and the
// dither of its place in the block come above 0. Painted at places whose
// noise lattices change cells inside the block, at the world's east edge
// and zoomed out, one after another so that nothing of one place's noise
// serves the next, with snow lines about the block's middle and either side
// of it; and where the noise is at its strongest either way, with the line
// where only that noise and the dither decide.
TEST_F(PainterTest, SnowFollowsTheNoiseAtEachPixelsWorldPlace)
{
    struct Case {
        int x, y, zoom, line;
    };
    auto lineAt = [](int y, int depth) {
        const int latitude6 = 450 - (y * 2160) / 18944;
        return 1000 - (latitude6 < 0 ? -latitude6 : latitude6) + depth;
    };
    std::vector<Case> cases;
    for (const int offset : {0, -18, 18})
        for (const Case& c : {Case{0, 2048, 0, 0}, Case{18944 - 32, 2048, 0, 0}, Case{48, 3000, 0, 0},
                              Case{224, 3032, 0, 0}, Case{18944 - 128, 2560, 2, 0}, Case{320, 1024, 1, 0}})
            cases.push_back({c.x, c.y, c.zoom, lineAt(c.y + (16 << c.zoom), offset)});
    int least = 0, most = 0, leastX = 0, leastY = 0, mostX = 0, mostY = 0;
    for (int y = 1000; y < 7000; y += 1000)
        for (int x = 0; x < 18944; x += 8) {
            const int n = CGameMapCodec::SnowNoise(x, y);
            if (n < least)
                least = n, leastX = x, leastY = y;
            if (n > most)
                most = n, mostX = x, mostY = y;
        }
    ASSERT_LE(least, -18);
    ASSERT_GE(most, 18);
    cases.push_back({leastX & ~31, leastY & ~31, 0, lineAt(leastY, -least)});
    cases.push_back({mostX & ~31, mostY & ~31, 0, lineAt(mostY, -most)});

    const std::vector<std::vector<unsigned char>> codes = {Code({3}, 0, {}, {30}), SplitCornerCode(30, 30)};
    const int dither[4] = {-3, 1, 3, -1};
    for (int id = 1; id <= 3; ++id) {
        CProvince::GetProvince(id)->light = 0;
        CProvince::GetProvince(id)->texture = 6;
    }
    int white = 0, plain = 0;
    for (const std::vector<unsigned char>& code : codes)
        for (const Case& c : cases) {
            for (int id = 1; id <= 3; ++id)
                CGameMapCodec::SnowLines[id] = c.line;
            Load(code);
            for (int i = 0; i <= 32; ++i)
                Shadow(i, 32) = Shadow(32, i) = 30;  // flat ground: no relief
            CGameMapCodec::SetBlockPlace(c.x, c.y, c.zoom);
            CGameMapCodec::BlockDrawClear(0, 0, 5);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int wx = c.x + (x << c.zoom), wy = c.y + (y << c.zoom);
                    const bool snow = CGameMapCodec::SnowDepth(c.line, wy) + CGameMapCodec::SnowNoise(wx, wy) +
                                          dither[(x & 1) + 2 * (y & 1)] >
                                      0;
                    ASSERT_EQ(At(x, y) % 64, snow ? 14 : 6) << "at " << x << ", " << y << " of the block at " << c.x
                                                            << ", " << c.y << " zoom " << c.zoom << ", line " << c.line;
                    ++(snow ? white : plain);
                }
        }
    EXPECT_GT(white, 10000);
    EXPECT_GT(plain, 10000);
    for (int id = 1; id <= 3; ++id) {
        CGameMapCodec::SnowLines[id] = 0;
        CProvince::GetProvince(id)->texture = 0;
    }
}

}  // namespace
