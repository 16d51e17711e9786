// The map tools on small hand-made masters: the fill, the boxes, the block
// encoder's shape and relative codes, and the decoder reading what they wrote.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "map/MapCodec.h"
#include "mapbuild/MapBuild.h"
#include "mapbuild/MasterBmp.h"
#include "worldgen/WorldLayout.h"

namespace {

namespace fs = std::filesystem;
using mapbuild::CGameMapCreate;
using mapbuild::MasterPictures;

std::vector<unsigned char> ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

int32_t Le32(const unsigned char* b) { return b[0] | (b[1] << 8) | (b[2] << 16) | (b[3] << 24); }

// Two land provinces, 1 west and 2 east of a border column at x 100 that
// runs down the whole world; province 3 is sea below a border row at y 4000
// east of the column. Flat relief unless a test sets its own.
class MapTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Its own folder: the cases run side by side in separate processes,
        // and other checkouts' test runs share the temporary folder.
        folder = fs::path(::testing::TempDir()) /
                 (std::string("mapbuild_") + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        pictures.border.assign(static_cast<size_t>(MasterPictures::BorderPitch()) * mapbuild::kWorldHeight, 0);
        for (int y = 0; y < mapbuild::kWorldHeight; ++y)
            pictures.SetBorderBit(100, y);
        for (int x = 101; x < mapbuild::kWorldWidth; ++x)
            pictures.SetBorderBit(x, 4000);
        pictures.relief = [](int, int, int) { return 100; };
        pictures.marks = [](int, int) { return 0; };
        facts.assign(mapbuild::kProvinceSlots, mapbuild::ProvinceFacts{});
        facts[1] = {0, {2, 3}, {}};
        facts[2] = {0, {1, 3}, {}};
        facts[3] = {5, {1, 2}, {}};
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string Table(const std::string& rows)
    {
        return "Id;Name\r\n0;Nowhere" + std::string(55, ';') + "-1;\r\n" + rows;
    }
    static std::string Row(int id, const std::string& seeds)
    {
        return std::to_string(id) + ";P" + std::string(55, ';') + seeds + "\r\n";
    }
    std::string Fill(CGameMapCreate& tool)
    {
        std::string error;
        const std::string table = Table(Row(1, "50;50;-1;") + Row(2, "500;50;-1;") + Row(3, "500;5000;-1;"));
        EXPECT_TRUE(tool.FillMap(pictures, table, error)) << error;
        return error;
    }

    fs::path folder;
    MasterPictures pictures;
    std::vector<mapbuild::ProvinceFacts> facts;
};

TEST_F(MapTools, TheFillGivesEveryProvinceItsPixelsAndBordersBelongToNone)
{
    CGameMapCreate tool(folder.string(), facts);
    Fill(tool);
    const CScanLineIds& raster = tool.Raster();
    EXPECT_EQ(raster.GetId(0, 0), 1);
    EXPECT_EQ(raster.GetId(99, 7295), 1);
    EXPECT_EQ(raster.GetId(100, 10), 0);
    EXPECT_EQ(raster.GetId(18943, 3999), 2);
    EXPECT_EQ(raster.GetId(500, 4000), 0);
    EXPECT_EQ(raster.GetId(18943, 4001), 3);

    // The file reads back as the same raster.
    CScanLineIds loaded;
    SetGameFoldersForTest(folder.c_str(), folder.c_str());
    ASSERT_EQ(loaded.Load("Map/id.tbl"), 1);
    SetGameFoldersForTest(nullptr, nullptr);
    EXPECT_EQ(loaded.RunCount(), raster.RunCount());
    EXPECT_EQ(loaded.GetId(18943, 4001), 3);

    std::string error;
    ASSERT_TRUE(tool.BuildBoundingBoxes(error)) << error;
    const std::vector<unsigned char> boxes = ReadFile(folder / "Map/boundbox.tbl");
    ASSERT_EQ(boxes.size(), 2020u * 16);
    // Right is one past the last pixel, bottom the last row.
    EXPECT_EQ(Le32(&boxes[16 * 1 + 0]), 0);
    EXPECT_EQ(Le32(&boxes[16 * 1 + 8]), 100);
    EXPECT_EQ(Le32(&boxes[16 * 1 + 12]), 7295);
    EXPECT_EQ(Le32(&boxes[16 * 2 + 0]), 101);
    EXPECT_EQ(Le32(&boxes[16 * 2 + 4]), 0);
    EXPECT_EQ(Le32(&boxes[16 * 2 + 12]), 3999);
    EXPECT_EQ(Le32(&boxes[16 * 0 + 8]), 0);
}

TEST_F(MapTools, BadSeedsAndProvincesWithoutPixelsFailTheBuild)
{
    CGameMapCreate tool(folder.string(), facts);
    std::string error;
    EXPECT_FALSE(tool.FillMap(pictures, Table(Row(1, "100;50;-1;")), error));
    EXPECT_NE(error.find("province 1 has no pixels"), std::string::npos) << error;
    EXPECT_FALSE(tool.FillMap(pictures, Table(Row(1, "50;50;")), error));
    EXPECT_NE(error.find("DB/province.csv line 3"), std::string::npos) << error;
    EXPECT_FALSE(tool.FillMap(pictures, Table(Row(2500, "50;50;-1;")), error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

// A river strip (4) of five pixels between two border columns, land 1 west
// and 2 east of it: the banks meet across it by a river crossing and see
// the strip last, and the table must equal the facts' lists to be written.
TEST_F(MapTools, TheAdjacencyTableIsTheMapsAndMustBeTheLayouts)
{
    for (int x = 101; x < mapbuild::kWorldWidth; ++x)
        pictures.border[static_cast<size_t>(4000) * MasterPictures::BorderPitch() + (x >> 3)] &=
            static_cast<uint8_t>(~(0x80 >> (x & 7)));
    for (int y = 0; y < mapbuild::kWorldHeight; ++y)
        pictures.SetBorderBit(106, y);
    const std::string table = Table(Row(1, "50;50;-1;") + Row(2, "500;50;-1;") + Row(4, "103;50;-1;"));
    auto good = [] {
        std::vector<mapbuild::ProvinceFacts> f(mapbuild::kProvinceSlots);
        f[1] = {0, {2, 4}, {1, 0}};
        f[2] = {0, {1, 4}, {1, 0}};
        f[4] = {6, {1, 2}, {}};
        return f;
    };
    CGameMapCreate tool(folder.string(), good());
    std::string error;
    MasterPictures copy = pictures;
    ASSERT_TRUE(tool.FillMap(copy, table, error)) << error;
    ASSERT_TRUE(tool.BuildAdjacencies(error)) << error;
    const std::vector<unsigned char> bytes = ReadFile(folder / "Map/adjacent.tbl");
    ASSERT_EQ(bytes.size(), 4u * 2021 + 12u * 6);
    auto records = [&bytes](int id) {
        std::vector<std::pair<int, int>> out;
        for (int r = Le32(&bytes[4 * id]); r < Le32(&bytes[4 * (id + 1)]); ++r)
            out.emplace_back(Le32(&bytes[4 * 2021 + 12 * r]), Le32(&bytes[4 * 2021 + 12 * r + 4]));
        return out;
    };
    EXPECT_EQ(records(1), (std::vector<std::pair<int, int>>{{2, 1}, {4, 0}}));
    EXPECT_EQ(records(2), (std::vector<std::pair<int, int>>{{1, 1}, {4, 0}}));
    EXPECT_EQ(records(4), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    EXPECT_EQ(Le32(&bytes[4 * 2020]), 6);

    struct Case {
        const char* what;
        int id;
        mapbuild::ProvinceFacts facts;
        const char* message;
    };
    const Case cases[] = {
        {"order", 1, {0, {4, 2}, {0, 1}}, "province 1: [2 river, 4] on the map, [4, 2 river] in the layout"},
        {"kind", 2, {0, {1, 4}, {}}, "province 2: [1 river, 4] on the map, [1, 4] in the layout"},
        {"missing", 4, {6, {1}, {}}, "province 4: [1, 2] on the map, [1] in the layout"},
        {"extra", 7, {0, {1}, {}}, "province 7: [] on the map, [1] in the layout"},
    };
    const std::string written(bytes.begin(), bytes.end());
    for (const Case& c : cases) {
        std::vector<mapbuild::ProvinceFacts> facts = good();
        facts[static_cast<size_t>(c.id)] = c.facts;
        EXPECT_FALSE(CGameMapCreate::SameNeighbours(written, facts, error)) << c.what;
        EXPECT_EQ(error.rfind("Map/adjacent.tbl differs from the layout's neighbours in 1 province:\n  ", 0), 0u)
            << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // Through the tool, a difference writes nothing.
    fs::remove(folder / "Map/adjacent.tbl");
    std::vector<mapbuild::ProvinceFacts> facts = good();
    facts[4].neighbours.pop_back();
    CGameMapCreate wrong(folder.string(), facts);
    copy = pictures;
    ASSERT_TRUE(wrong.FillMap(copy, table, error)) << error;
    EXPECT_FALSE(wrong.BuildAdjacencies(error));
    EXPECT_NE(error.find("province 4: [1, 2] on the map, [1] in the layout"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder / "Map/adjacent.tbl"));
}

TEST(MapToolShades, ReliefBytesBecomeShades)
{
    const std::pair<int, int> cases[] = {{0, 63}, {1, 63}, {2, 62}, {249, 1}, {250, 0}, {255, 0}};
    for (const auto& [relief, shade] : cases)
        EXPECT_EQ(CGameMapCreate::ShadeOf(relief), shade) << relief;
}

TEST_F(MapTools, AFlatBlockIsOneIdOneTreeByteAndThreeShadeBytes)
{
    CGameMapCreate tool(folder.string(), facts);
    Fill(tool);
    std::string error;
    ASSERT_TRUE(tool.CompressMap(pictures, 4, error)) << error;
    const std::vector<unsigned char> file = ReadFile(folder / "Map/lightmap3.tbl");
    const int blocks = 148 * 57;
    ASSERT_GT(file.size(), static_cast<size_t>(3 * blocks + 4));
    // Block 0 starts at offset 0 and holds the border; block 1 (world x
    // 128..255) lies inside province 2.
    EXPECT_EQ(file[0] | (file[1] << 8) | (file[2] << 16), 0);
    const int o1 = file[3] | (file[4] << 8) | (file[5] << 16);
    const int o2 = file[6] | (file[7] << 8) | (file[8] << 16);
    EXPECT_EQ(o2 - o1, 2 + 1 + 3);
    const unsigned char* b = &file[static_cast<size_t>(3 * blocks + 4 + o1)];
    EXPECT_EQ(b[0] | (b[1] << 8), 0x8000 | 2);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], CGameMapCreate::ShadeOf(100));

    // The decoder reads the tool's file. A reduced pixel takes the most
    // frequent id of the four world pixels it covers, so the border column
    // (world x 100..103: 0, 2, 2, 2) and row go to the provinces beside them.
    CGameMapCodec codec;
    CGameMapCodec::LoadLevel(2, file.data(), file.size(), "lightmap3.tbl");
    EXPECT_EQ(codec.GetId(CPoint(96, 10), 2), 1);
    EXPECT_EQ(codec.GetId(CPoint(100, 10), 2), 2);
    EXPECT_EQ(codec.GetId(CPoint(600, 3996), 2), 2);
    EXPECT_EQ(codec.GetId(CPoint(600, 4000), 2), 3);
    EXPECT_EQ(codec.GetId(CPoint(18940, 7000), 2), 3);
}

TEST_F(MapTools, ABorderPixelBetweenLandNeighboursIsARelativeCode)
{
    pictures.marks = [](int x, int y) { return x == 100 && y < 4000 ? 1 : 0; };
    CGameMapCreate tool(folder.string(), facts);
    Fill(tool);
    std::string error;
    ASSERT_TRUE(tool.CompressMap(pictures, 4, error)) << error;
    const std::vector<unsigned char> file = ReadFile(folder / "Map/lightmap3.tbl");
    const unsigned char* b = &file[3 * 148 * 57 + 4];
    // The walk meets province 2 first (bottom-right), so it is entry 0; the
    // marked column (block pixel 25, province 2 at this scale) is a code
    // based on entry 0 whose m names province 1 (position 0 of 2's list),
    // without a sea province (n 15).
    ASSERT_EQ(b[0] | (b[1] << 8), 2);
    const int code = (b[2] | (b[3] << 8)) & 0x7FFF;
    EXPECT_EQ((code >> 9) & 63, 4);
    EXPECT_EQ((code >> 5) & 15, 15);
    EXPECT_EQ((code >> 1) & 15, 0);
    EXPECT_EQ(code & 1, 0);

    // Without province records the code resolves to its base.
    CGameMapCodec codec;
    CGameMapCodec::LoadLevel(2, file.data(), file.size(), "lightmap3.tbl");
    EXPECT_EQ(codec.GetId(CPoint(100, 10), 2), 2);
    EXPECT_EQ(codec.GetId(CPoint(96, 10), 2), 1);
}

// An uncompressed BMP of `bits` per pixel (1 or 8, grey palette) from rows
// stored top row first; a negative height is written top-down.
std::string Bmp(int bits, int width, int height, const std::vector<uint8_t>& rows, size_t cut = 0)
{
    const int colours = 1 << bits;
    const size_t used = (static_cast<size_t>(width) * bits + 7) / 8;
    const size_t stride = (used + 3) / 4 * 4;
    const int rowsCount = height < 0 ? -height : height;
    std::string file(54, '\0');
    auto put32 = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = static_cast<char>((v >> (8 * i)) & 255);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(10, static_cast<uint32_t>(54 + 4 * colours));
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    file[26] = 1;
    file[28] = static_cast<char>(bits);
    for (int c = 0; c < colours; ++c) {
        const char v = static_cast<char>(c * 255 / (colours - 1));
        file += std::string{v, v, v, 0};
    }
    for (int r = 0; r < rowsCount; ++r) {
        const int y = height < 0 ? r : rowsCount - 1 - r;
        std::string row(reinterpret_cast<const char*>(&rows[used * static_cast<size_t>(y)]), used);
        row.resize(stride, '\0');
        file += row;
    }
    file.resize(file.size() - cut);
    put32(2, static_cast<uint32_t>(file.size()));
    return file;
}

void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST_F(MapTools, MasterPicturesReadFromBmpFilesEqualTheOnesInMemory)
{
    // The border picture, stored bottom-up.
    Write(folder / "border.bmp", Bmp(1, mapbuild::kWorldWidth, mapbuild::kWorldHeight, pictures.border));
    std::vector<uint8_t> border;
    std::string error;
    ASSERT_TRUE(mapbuild::LoadBorderBmp((folder / "border.bmp").string(), border, error)) << error;
    EXPECT_TRUE(border == pictures.border);

    // A relief at scale 4, stored top-down.
    const int w = mapbuild::kWorldWidth / 4, h = mapbuild::kWorldHeight / 4;
    std::vector<uint8_t> relief(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            relief[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((x * 7 + y * 3) & 255);
    Write(folder / "relief4.bmp", Bmp(8, w, -h, relief));
    std::vector<uint8_t> samples;
    ASSERT_TRUE(mapbuild::LoadSampleBmp((folder / "relief4.bmp").string(), 4, samples, error)) << error;
    EXPECT_TRUE(samples == relief);
}

TEST_F(MapTools, BadMasterPicturesAreErrorsNamingTheFile)
{
    const std::vector<uint8_t> small(64 * 64, 1);
    const int w = mapbuild::kWorldWidth / 4, h = mapbuild::kWorldHeight / 4;
    const std::vector<uint8_t> quarter(static_cast<size_t>(w) * h, 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"text.bmp", "hello", "not a BMP picture"},
        {"wrongsize.bmp", Bmp(8, 64, 64, small), "is 64 x 64, not 4736 x 1824"},
        {"onebit.bmp", Bmp(1, 64, 64, small), "must be an uncompressed 8-bit BMP picture"},
        {"short.bmp", Bmp(8, w, h, quarter, 100), "is short"},
    };
    for (const Case& c : cases) {
        Write(folder / c.name, c.bytes);
        std::vector<uint8_t> samples{7};
        std::string error;
        EXPECT_FALSE(mapbuild::LoadSampleBmp((folder / c.name).string(), 4, samples, error)) << c.name;
        EXPECT_NE(error.find(std::string(c.name) + ": " + c.message), std::string::npos) << error;
    }
    std::string error;
    mapbuild::MasterFiles files{(folder / "missing.bmp").string(), {}, {}};
    mapbuild::MasterPictures untouched = pictures;
    EXPECT_FALSE(mapbuild::LoadMasterPictures(files, untouched, error));
    EXPECT_NE(error.find("missing.bmp: cannot be opened"), std::string::npos) << error;
    EXPECT_TRUE(untouched.border == pictures.border);
}

TEST(WorldLayoutText, CellsSetTheTerrainAndStripsLinkTheirBanks)
{
    std::string error;
    const auto world = worldgen::WorldLayout::FromLayout("# wrap\r\nat 23 39\r\nSPRMP\r\nSMLPF\r\n", "l.txt", error);
    ASSERT_TRUE(world) << error;
    const auto& p = world->Provinces();
    EXPECT_EQ(p[960].terrain, worldgen::Sea);
    EXPECT_EQ(p[921].terrain, worldgen::Plains);
    EXPECT_EQ(p[921].continent, p[923].continent);  // land at the wrap joins the nearest continent
    EXPECT_EQ(p[922].terrain, worldgen::River);
    EXPECT_TRUE(p[962].lake);
    EXPECT_EQ(p[962].terrain, worldgen::Sea);
    EXPECT_EQ(p[921].linkedRivers[0], 922);
}

// The strip 922 in column 1 of row 23 is five pixels and a border column
// wide, narrower than the map tool's probe, down the west side of its cell;
// its east bank 923 takes the rest, so it also borders the cells above and
// below. The lists are in the tool's order: the others by id, strips last.
TEST(WorldLayoutText, AStripIsANarrowBandWhoseBanksMeetAcrossIt)
{
    std::string error;
    const auto world = worldgen::WorldLayout::FromLayout("at 23 39\nSPRMP\nSMLPF\n", "l.txt", error);
    ASSERT_TRUE(world) << error;
    const int strip = worldgen::WorldLayout::StripX(1), y = 3300;
    ASSERT_EQ(strip, 473);
    const std::pair<int, int> pixels[] = {
        {471, 921}, {472, 0}, {473, 922}, {477, 922}, {478, 0}, {479, 923}, {946, 923}, {947, 923},
    };
    for (const auto& [x, id] : pixels)
        EXPECT_EQ(world->IdAt(x, y), id) << x;
    EXPECT_EQ(world->IdAt(475, worldgen::WorldLayout::RowY(24) - 1), 0);  // the strip's last line borders 962
    const auto& p = world->Provinces();
    using N = std::vector<worldgen::Neighbour>;
    EXPECT_EQ(p[921].neighbours, (N{{881, 0}, {923, 1}, {961, 0}, {922, 0}}));
    EXPECT_EQ(p[922].neighbours, (N{{921, 0}, {923, 0}}));
    EXPECT_EQ(p[923].neighbours, (N{{882, 0}, {883, 0}, {921, 1}, {924, 0}, {962, 0}, {963, 0}, {922, 0}}));
    EXPECT_EQ(std::count(p[882].neighbours.begin(), p[882].neighbours.end(), worldgen::Neighbour{922, 0}), 0);
    // Boxes hold the border pixels; the fill starts inside the strip.
    EXPECT_EQ(p[921].right, 472);
    EXPECT_EQ(p[922].left, 473);
    EXPECT_EQ(p[922].right, 478);
    EXPECT_EQ(p[923].left, 479);
    EXPECT_EQ(world->IdAt(p[922].seedX, p[922].seedY), 922);
}

// Oceania's rectangle all sea (its fixed sea province 1188 kept as it is):
// the world still builds, with no land left on that continent.
TEST(WorldLayoutText, ALayoutMayDrownAWholeContinent)
{
    std::string text = "at 27 27\n";
    for (int row = 27; row <= 44; ++row)
        text += row == 29 ? ".SSSSSSSSSSS\n" : "SSSSSSSSSSSS\n";
    std::string error;
    const auto world = worldgen::WorldLayout::FromLayout(text, "l.txt", error);
    ASSERT_TRUE(world) << error;
    for (const worldgen::Province& p : world->Provinces())
        EXPECT_FALSE(p.IsLand() && p.continent == 4) << p.id;
}

TEST(WorldLayoutText, FaultsNameTheLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"P\n", "l.txt line 1: cells before any \"at\" line"},
        {"at 50 0\n", "l.txt line 1: \"at <row> <column>\""},
        {"# x\nat 21 39\nSX\n", "l.txt line 3: unknown cell 'X'"},
        {"at 24 5\nP\n", "l.txt line 2: province 966 keeps the terrain the rules give it"},
        {"at 23 1\nR\n", "l.txt line 2: the river strip 922 needs land east and west of it"},
        {"at 23 0\nPRP\nat 23 0\nS\n", "l.txt line 4: the river strip 922 needs land east and west of it"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(worldgen::WorldLayout::FromLayout(text, "l.txt", error)) << text;
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
}

}  // namespace
