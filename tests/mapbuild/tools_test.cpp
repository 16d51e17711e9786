// The map tools on small hand-made masters: the fill, the boxes, the block
// encoder's shape and relative codes, and the decoder reading what they wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "map/MapCodec.h"
#include "mapbuild/MapBuild.h"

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
        // Its own folder: the cases run side by side in separate processes.
        folder = fs::path(::testing::TempDir()) /
                 (std::string("mapbuild_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
        facts[1] = {0, {2, 3}};
        facts[2] = {0, {1, 3}};
        facts[3] = {5, {1, 2}};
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

}  // namespace
