// The map's pictures as the data build makes them read as land: the ground
// cover of the terrain mode is drawn (scattered crowns, pools, scrub in
// many drawings), not a symbol repeated on a short period, and the relief
// gives every coast its shallow water, lighter than the open sea.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kData = VT2_DATA_DIR;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t Le(const std::string& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(k)]);
    return v;
}

// An 8-bit bottom-up BMP's palette indices, row 0 at the top.
struct Indexed {
    int width = 0, height = 0;
    std::vector<uint8_t> px;
    int At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

Indexed ReadIndexed(const std::string& path)
{
    const std::string b = ReadFile(path);
    Indexed p;
    if (b.size() < 54 || Le(b, 28, 2) != 8)
        return p;
    p.width = static_cast<int>(Le(b, 18, 4));
    p.height = static_cast<int>(Le(b, 22, 4));
    const size_t offset = Le(b, 10, 4), pitch = (static_cast<size_t>(p.width) + 3) & ~size_t{3};
    p.px.resize(static_cast<size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.px[static_cast<size_t>(y) * p.width + x] =
                static_cast<uint8_t>(b[offset + (static_cast<size_t>(p.height - 1 - y)) * pitch + x]);
    return p;
}

TEST(MapPictures, GroundCoverIsDrawnNotRepeatedOnAShortPeriod)
{
    const Indexed sheet = ReadIndexed(kData + "/Map/tiles.bmp");
    ASSERT_GT(sheet.width, 0) << "Map/tiles.bmp is not an 8-bit picture";
    const std::string index = ReadFile(kData + "/Map/index.tbl");
    ASSERT_EQ(index.size(), 592u * 228u * 2u);
    std::map<uint16_t, int> used;
    for (size_t k = 0; k < index.size(); k += 2)
        if (const auto m = static_cast<uint16_t>(Le(index, k, 2)))
            ++used[m];
    // A drawing for each kind of cover, each in several variants and kept to
    // the parts of a block the cover fills.
    EXPECT_GE(used.size(), 40u) << "the map repeats a few symbols";
    int drawn = 0;
    for (const auto& [m, blocks] : used) {
        const int x0 = 32 * (m & 255), y0 = 32 * (m >> 8);
        ASSERT_LE(x0 + 32, sheet.width);
        ASSERT_LE(y0 + 32, sheet.height);
        SCOPED_TRACE("tile column " + std::to_string(m & 255) + ", row " + std::to_string(m >> 8));
        std::set<int> colours;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (const int c = sheet.At(x0 + x, y0 + y)) {
                    colours.insert(c);
                    ++opaque;
                }
        if (opaque < 48)
            continue;  // the sparse scrub of the deserts
        ++drawn;
        // Crowns are lit on one side and shaded on the other.
        EXPECT_GE(colours.size(), 5u) << "a one- or two-coloured symbol";
        // Hatching repeats itself a few pixels on, across or down.
        for (int p = 2; p <= 16; ++p) {
            int sameAcross = 0, sameDown = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int c = sheet.At(x0 + x, y0 + y);
                    if (!c)
                        continue;
                    sameAcross += x + p < 32 && sheet.At(x0 + x + p, y0 + y) == c;
                    sameDown += y + p < 32 && sheet.At(x0 + x, y0 + y + p) == c;
                }
            EXPECT_LT(sameAcross, opaque * 6 / 10) << "a pattern of period " << p << " across";
            EXPECT_LT(sameDown, opaque * 6 / 10) << "a pattern of period " << p << " down";
        }
    }
    EXPECT_GE(drawn, 30);
}

// The landscape decorations the terrain layer sets on provinces: small
// drawings in several colours, none a hatching of one colour repeated a
// few pixels on.
TEST(MapPictures, LandscapeDecorationsAreDrawingsNotHatching)
{
    for (const char* kind : {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Sea"})
        for (int v = 0; v <= 7; ++v) {
            const std::string name = std::string(kind) + std::to_string(v) + ".bmp";
            SCOPED_TRACE(name);
            const Indexed p = ReadIndexed(kData + "/GFX/Map/Landscape/" + name);
            ASSERT_GT(p.width, 0) << "not an 8-bit picture";
            const int w = p.width / 2;  // summer, then winter
            std::set<int> colours;
            int opaque = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < w; ++x)
                    if (const int c = p.At(x, y)) {
                        colours.insert(c);
                        ++opaque;
                    }
            ASSERT_GT(opaque, 8);
            EXPECT_GE(colours.size(), std::string(kind) == "Sea" ? 2u : 3u) << "a picture of one colour";
            for (int d = 2; d <= 6; ++d) {
                int same = 0;
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x + d < w; ++x)
                        same += p.At(x, y) && p.At(x + d, y) == p.At(x, y) && p.At(x + 1, y) != p.At(x, y);
                EXPECT_LT(same, opaque / 3) << "a hatching of period " << d;
            }
        }
}

// The terrain of every province (the province table's column "Terrain";
// 5 and up is water).
std::vector<int> Terrains()
{
    std::vector<int> terrain(2024, 5);
    std::istringstream table(ReadFile(kData + "/DB/province.csv"));
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ';');)
            cells.push_back(cell);
        if (cells.size() > 13 && !cells[0].empty() && cells[0] != "-1") {
            const int id = std::stoi(cells[0]);
            if (id > 0 && id < 2020)
                terrain[static_cast<size_t>(id)] = std::stoi(cells[13]);
        }
    }
    return terrain;
}

// One block of a lightmap: its ids (relative codes left as they are) and
// each leaf's palette index and shade, in the tree's order.
struct Block {
    std::vector<int> ids;
    std::vector<int> leafIndex, leafShade;
};

struct Bits {
    const std::string& b;
    size_t at;
    int mask = 1;
    bool Next()
    {
        const bool bit = static_cast<uint8_t>(b[at]) & mask;
        mask <<= 1;
        if (mask == 256) {
            mask = 1;
            ++at;
        }
        return bit;
    }
};

int CountLeaves(Bits& bits, int depth)
{
    if (!bits.Next())
        return 1;
    if (depth == 1)
        return 4;
    int n = 0;
    for (int k = 0; k < 4; ++k)
        n += CountLeaves(bits, depth - 1);
    return n;
}

Block Decode(const std::string& data, size_t at)
{
    Block block;
    for (;;) {
        const uint32_t v = Le(data, at, 2);
        at += 2;
        block.ids.push_back(static_cast<int>(v & 0x7FFF));
        if (v & 0x8000)
            break;
    }
    Bits bits{data, at};
    const int leaves = CountLeaves(bits, 5);
    at = bits.at + (bits.mask != 1 ? 1 : 0);
    const size_t k = block.ids.size();
    const int width = k == 1 ? 0 : k == 2 ? 1 : k <= 4 ? 2 : k <= 16 ? 4 : 8;
    for (int i = 0; i < leaves; ++i) {
        int index = 0;
        if (width) {
            const size_t bit = static_cast<size_t>(i) * width;
            index = (static_cast<uint8_t>(data[at + bit / 8]) >> (bit % 8)) & ((1 << width) - 1);
        }
        block.leafIndex.push_back(index);
    }
    at += (static_cast<size_t>(leaves) * width + 7) / 8;
    for (int i = 0; i < leaves; ++i) {
        const size_t group = at + static_cast<size_t>(i / 4) * 3;
        const auto b0 = static_cast<uint8_t>(data[group]), b1 = static_cast<uint8_t>(data[group + 1]),
                   b2 = static_cast<uint8_t>(data[group + 2]);
        const int s[4] = {b0 & 63, (b0 >> 6) | (b1 & 15) << 2, (b1 >> 4) | (b2 & 3) << 4, b2 >> 2};
        block.leafShade.push_back(s[i % 4]);
    }
    return block;
}

TEST(MapPictures, TheShallowsAlongTheCoastsAreLighterThanTheOpenSea)
{
    const std::vector<int> terrain = Terrains();
    const std::string file = ReadFile(kData + "/Map/lightmap1.tbl");
    constexpr size_t kBlocks = 592 * 228;
    ASSERT_GT(file.size(), kBlocks * 3 + 4);
    const std::string data = file.substr(kBlocks * 3 + 4);
    double coastSum = 0, openSum = 0;
    int coastLeaves = 0, openLeaves = 0;
    auto sea = [&](int id) { return id > 0 && id < 2020 && terrain[static_cast<size_t>(id)] >= 5; };
    auto land = [&](int id) { return id > 0 && id < 2020 && terrain[static_cast<size_t>(id)] < 5; };
    for (size_t k = 0; k < kBlocks; ++k) {
        const Block b = Decode(data, Le(file, 3 * k, 3));
        bool anyLand = false, allSea = true;
        for (int id : b.ids) {
            anyLand = anyLand || land(id);
            allSea = allSea && sea(id);
        }
        if (allSea && b.ids.size() == 1) {
            for (int s : b.leafShade)
                openSum += s;
            openLeaves += static_cast<int>(b.leafShade.size());
        } else if (anyLand) {
            for (size_t i = 0; i < b.leafShade.size(); ++i)
                if (sea(b.ids[static_cast<size_t>(b.leafIndex[i])])) {
                    coastSum += b.leafShade[i];
                    ++coastLeaves;
                }
        }
    }
    ASSERT_GT(coastLeaves, 10000);
    ASSERT_GT(openLeaves, 10000);
    const double coast = coastSum / coastLeaves, open = openSum / openLeaves;
    // A larger shade is a darker row of the sea's colours.
    EXPECT_LT(coast + 12, open) << "the sea beside the land (mean shade " << coast
                                << ") is as dark as the open sea (" << open << ")";
}

// The provinces of a window of the world's pixels, from "Map/id.tbl": the
// count of runs, each line's first run, then the runs (x, id) of every line
// up to its run at x 18944.
struct IdWindow {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<int> ids;
    int At(int x, int y) const { return ids[static_cast<size_t>(y - y0) * width + static_cast<size_t>(x - x0)]; }
};

IdWindow ReadIds(int x0, int y0, int width, int height)
{
    const std::string file = ReadFile(kData + "/Map/id.tbl");
    IdWindow w{x0, y0, width, height, std::vector<int>(static_cast<size_t>(width) * height, -1)};
    constexpr size_t kLines = 7296;
    if (file.size() < 4 + 4 * kLines)
        return w;
    const size_t runs = 4 + 4 * kLines;
    for (int y = y0; y < y0 + height; ++y) {
        size_t i = Le(file, 4 + 4 * static_cast<size_t>(y), 4);
        while (runs + 4 * i + 8 <= file.size()) {
            const int start = static_cast<int>(Le(file, runs + 4 * i, 2));
            if (start >= 18944)
                break;
            const int id = static_cast<int>(Le(file, runs + 4 * i + 2, 2));
            const int end = static_cast<int>(Le(file, runs + 4 * (i + 1), 2));
            for (int x = std::max(start, x0); x < std::min(end, x0 + width); ++x)
                w.ids[static_cast<size_t>(y - y0) * width + static_cast<size_t>(x - x0)] = id;
            ++i;
        }
    }
    return w;
}

// Europe and the Mediterranean: borders and coasts drawn along lines that
// follow the land, not along the 8-pixel squares the provinces are cut
// from, where every change of province falls on a square's last two
// pixels.
TEST(MapPictures, BordersAndCoastsFollowTheLandNotTheCellGrid)
{
    const std::vector<int> terrain = Terrains();
    const IdWindow w = ReadIds(8400, 500, 2500, 1600);
    auto land = [&](int id) { return id > 0 && id < 2020 && terrain[static_cast<size_t>(id)] < 5; };
    auto sea = [&](int id) { return id > 0 && id < 2020 && terrain[static_cast<size_t>(id)] >= 5; };
    struct Share {
        int onGrid = 0, all = 0;
        void Add(bool grid) { onGrid += grid, ++all; }
    } borders, coasts;
    // Along a line of pixels: each change from one province to another,
    // over the border pixels (id 0) between them, at the border's first pixel.
    auto scan = [&](auto id, int from, int to) {
        int last = id(from), zeros = -1;
        for (int k = from + 1; k < to; ++k) {
            const int b = id(k);
            if (b == 0) {
                if (zeros < 0)
                    zeros = k;
                continue;
            }
            if (b != last) {
                const int at = zeros >= 0 ? zeros - 1 : k - 1;  // the last pixel before the change
                const bool grid = at % 8 >= 6;
                borders.Add(grid);
                if ((land(last) && sea(b)) || (sea(last) && land(b)))
                    coasts.Add(grid);
            }
            last = b;
            zeros = -1;
        }
    };
    for (int y = w.y0; y < w.y0 + w.height; ++y)
        scan([&](int x) { return w.At(x, y); }, w.x0, w.x0 + w.width);
    for (int x = w.x0; x < w.x0 + w.width; ++x)
        scan([&](int y) { return w.At(x, y); }, w.y0, w.y0 + w.height);
    ASSERT_GT(borders.all, 40000);
    ASSERT_GT(coasts.all, 5000);
    std::printf("on the squares' edges: %d of %d changes of province, %d of %d coasts\n", borders.onGrid, borders.all,
                coasts.onGrid, coasts.all);
    EXPECT_LT(borders.onGrid * 3, borders.all * 2) << borders.onGrid << " of " << borders.all
                                               << " changes of province lie on the squares' edges";
    EXPECT_LT(coasts.onGrid * 3, coasts.all * 2) << coasts.onGrid << " of " << coasts.all
                                             << " changes between land and sea lie on the squares' edges";
}

// A 24-bit bottom-up BMP as rows of (r, g, b), row 0 at the top.
struct Rgb24 {
    int width = 0, height = 0;
    std::vector<std::array<int, 3>> px;
    const std::array<int, 3>& At(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

Rgb24 ReadRgb(const std::string& path)
{
    const std::string b = ReadFile(path);
    Rgb24 p;
    if (b.size() < 54 || Le(b, 28, 2) != 24)
        return p;
    p.width = static_cast<int>(Le(b, 18, 4));
    p.height = static_cast<int>(Le(b, 22, 4));
    const size_t offset = Le(b, 10, 4), pitch = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t at = offset + static_cast<size_t>(p.height - 1 - y) * pitch + 3 * static_cast<size_t>(x);
            p.px.push_back({static_cast<uint8_t>(b[at + 2]), static_cast<uint8_t>(b[at + 1]), static_cast<uint8_t>(b[at])});
        }
    return p;
}

// The minimap shows the world's ground: sand in the Sahara, forest in the
// Amazon's basin and the taiga, the sea blue and lighter along the coasts,
// and soft coasts between, not two flat colours.
TEST(MapPictures, TheMinimapShowsTheWorldsGround)
{
    const Rgb24 m = ReadRgb(kData + "/GFX/Map/minimapfull.bmp");
    ASSERT_EQ(m.width, 192);
    ASSERT_EQ(m.height, 74);
    std::set<std::array<int, 3>> colours(m.px.begin(), m.px.end());
    EXPECT_GE(colours.size(), 200u) << "the minimap has " << colours.size() << " colours";
    // A minimap pixel of a place (latitude and longitude, degrees).
    auto at = [&](double latitude, double longitude) {
        const double ppd = 18944.0 / 360.0;
        const int x = static_cast<int>((longitude + 169.0) * ppd) * 192 / 18944;
        const int y = static_cast<int>((75.0 - latitude) * ppd) * 74 / 7296;
        return m.At(x, y);
    };
    struct Place {
        const char* name;
        double latitude, longitude;
        bool sand, green;
    };
    for (const Place& p : {Place{"the Sahara", 23, 10, true, false}, Place{"the Amazon", -5, -62, false, true},
                           Place{"the taiga", 60, 100, false, true}, Place{"the Congo", 0, 22, false, true}}) {
        const auto [r, g, b] = at(p.latitude, p.longitude);
        if (p.sand)
            EXPECT_TRUE(r > 180 && r > g && g > b) << p.name << ": " << r << ", " << g << ", " << b;
        if (p.green)
            EXPECT_TRUE(g > r && g > b) << p.name << ": " << r << ", " << g << ", " << b;
    }
    // The sea: blue, the open ocean darker than the water off a coast.
    const auto open = at(-40, -120), coast = at(43.5, 5.0);
    EXPECT_TRUE(open[2] > open[0] && open[2] > open[1]);
    EXPECT_GT(coast[0] + coast[1] + coast[2], open[0] + open[1] + open[2] + 40);
}

// The drawn shapes are pictures only: the provinces, their neighbours and
// the kinds of their borders, their boxes (whose middles the computer
// players measure from), the blocks' lists of ids and the province table
// with its seeds, cities and ports are byte for byte those of the square
// cells the campaigns were made on.
TEST(MapPictures, TheDrawnShapesKeepTheGameOfTheSquareCells)
{
    auto fnv = [](const std::string& bytes) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (char c : bytes)
            h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
        return h;
    };
    struct File {
        const char* name;
        size_t size;
        uint64_t hash;
    };
    for (const File& f : {File{"Map/adjacent.tbl", 145700, 0xd351d1425433c130ull},
                          File{"Map/boundbox.tbl", 32320, 0x47411aa90c2b879dull},
                          File{"Map/idgrid.tbl", 40960, 0xedce2484bb193133ull},
                          File{"Map/adj-defs.csv", 4247, 0x6fb3779e531f5328ull},
                          File{"DB/straits.csv", 166, 0x90472cba95df8b11ull},
                          File{"DB/province.csv", 461750, 0xbc63c1fbdad2be32ull}}) {
        const std::string bytes = ReadFile(kData + "/" + f.name);
        EXPECT_EQ(bytes.size(), f.size) << f.name;
        EXPECT_EQ(fnv(bytes), f.hash) << f.name << " is not the square cells' one";
    }
}

// The great rivers are drawn along their courses: where one crosses flat
// land, the blocks about its course hold its dark line, which the land a
// few degrees away does not.
TEST(MapPictures, TheGreatRiversAreDrawnAlongTheirCourses)
{
    const std::string file = ReadFile(kData + "/Map/lightmap1.tbl");
    constexpr size_t kBlocks = 592 * 228;
    ASSERT_GT(file.size(), kBlocks * 3 + 4);
    const std::string data = file.substr(kBlocks * 3 + 4);
    // The darkest shade of the 3 x 3 blocks about a place.
    auto darkest = [&](double latitude, double longitude) {
        const double ppd = 18944.0 / 360.0;
        const int col = static_cast<int>((longitude + 169.0) * ppd) / 32;
        const int row = static_cast<int>((75.0 - latitude) * ppd) / 32;
        int shade = 0;
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c) {
                const Block b = Decode(data, Le(file, 3 * (static_cast<size_t>(r) * 592 + static_cast<size_t>(c)), 3));
                for (int v : b.leafShade)
                    shade = std::max(shade, v);
            }
        return shade;
    };
    struct Reach {
        const char* river;
        double lat0, lon0, lat1, lon1;
        double north, east;  // the land beside it, degrees from the course
    };
    int on = 0, off = 0, places = 0;
    for (const Reach& r : {Reach{"the Danube across the Hungarian plain", 47.5, 19.0, 45.3, 19.9, 0.0, -3.0},
                           Reach{"the lower Volga", 53.2, 50.1, 51.5, 46.0, -2.5, 0.0},
                           Reach{"the Ob", 56.5, 84.9, 61.0, 76.0, -3.0, 0.0},
                           Reach{"the middle Mississippi", 41.5, -90.6, 38.6, -90.2, 0.0, 3.0},
                           Reach{"the Dnieper", 53.0, 30.5, 50.45, 30.5, 0.0, 3.0}})
        for (double t : {0.35, 0.5, 0.65}) {
            const double lat = r.lat0 + (r.lat1 - r.lat0) * t, lon = r.lon0 + (r.lon1 - r.lon0) * t;
            const int river = darkest(lat, lon);
            const int beside = darkest(lat + r.north, lon + r.east);
            on += river >= 44;
            off += beside >= 44;
            ++places;
        }
    EXPECT_GE(on, places * 4 / 5) << "the river's line is missing at " << places - on << " of " << places << " places";
    EXPECT_LE(off, places / 4) << off << " of " << places << " places beside the rivers are as dark";
}

}  // namespace
