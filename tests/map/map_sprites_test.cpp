// The map's decorations from the terrain-sprite table: one per row of a
// province, of the province's terrain and the row's variant, at the row's
// point; provinces the table does not name keep theirs; ids outside the map
// and broken rows give nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "map/GameMap.h"
#include "sprites/Terrain.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary user folder and a freshly built map and province table, so a
// table written by one test cannot reach the next.
class MapDecorations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/vt2-mapsprites-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        user = pattern;
        SetGameFoldersForTest(VT2_DATA_DIR, user.c_str());
        CLexer::InitTokens();
        savedBack = CVideo::pBackBuffer;
        // The first test expects each new decoration to draw to this image, so it is put in place
        // before any sprite is made.
        CVideo::pBackBuffer = &back;
        map = new CGameMapView;
        CGameMapView::Install();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
    }
    void TearDown() override
    {
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        CGameMapView::Uninstall();
        delete map;
        delete CProvince::DataBase;
        // The pointer is static and outlives the fixture; clearing it keeps the next test from
        // seeing a deleted database.
        CProvince::DataBase = nullptr;
        CUnitSprite::ShutDown();
        CSprite::FreeImageDB();
        // The back buffer is a member of the fixture and dies with it, so the global pointer must
        // go back to its earlier value.
        CVideo::pBackBuffer = savedBack;
        SetGameFoldersForTest(nullptr, nullptr);
        fs::remove_all(user);
    }
    void Table(const std::string& rows)
    {
        fs::create_directories(user / "Map");
        // The temporary stream closes at the end of this statement, so the rows are on disk before
        // InitSprites is called. Binary mode keeps the line ends as given.
        std::ofstream(user / "Map/SpriteDB.csv", std::ios::binary) << "Name;X;Y;Province;Name2;\r\n" << rows;
    }
    // A land province of terrain 0 to 4 and another one.
    static int LandOfTerrain(int except)
    {
        // Ids start at 1, so passing 0 as the exception excludes nothing, and a result of 0 means
        // that no province matched.
        for (int id = 1; id < CGameMapProvince::kSaved; ++id)
            if (id != except && CProvince::GetProvince(id)->terrain <= 4)
                return id;
        return 0;
    }

    fs::path user;
    CImage back{1280, 1024, 16, IMAGE_SYSTEM};
    CImage* savedBack = nullptr;
    CGameMapView* map = nullptr;
};

TEST_F(MapDecorations, EveryRowOfAProvinceBecomesOneOfItsDecorations)
{
    const int a = LandOfTerrain(0), b = LandOfTerrain(a);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    CProvince& pa = *CProvince::GetProvince(a);
    CProvince& pb = *CProvince::GetProvince(b);
    const int keptCount = pb.terrainSpriteCount;
    // Keeping the address as well as the count also shows a replacement array of the same length.
    const CTerrainSprite* kept = pb.terrainSprites;

    const std::string ia = std::to_string(a);
    // Five rows follow the header: two for the chosen province, two with ids outside the map, and
    // one cut short. The expected size is 4, yet only the first two become decorations.
    Table("Forest2;1210;2350;" + ia + ";Forest2;\r\n"
          "Anything;1250;2370;" + ia + ";Anything;\r\n"
          "Sea1;100;100;2020;Sea1;\r\n"
          "Sea1;100;100;-1;Sea1;\r\n"
          "Short;5;\r\n");
    EXPECT_EQ(CGameMapView::InitSprites(), 1);
    EXPECT_EQ(CGameMapView::SpriteDBSize, 4);

    ASSERT_EQ(pa.terrainSpriteCount, 2);
    const CTerrainSprite& first = pa.terrainSprites[0];
    const CTerrainSprite& second = pa.terrainSprites[1];
    EXPECT_EQ(first.terrain, pa.terrain);
    // The variant comes from the digit ending the name: Forest2 gives 2, while Anything has none
    // and gives 0. The terrain is the province's own, whatever the name says.
    EXPECT_EQ(first.variant, 2);
    EXPECT_EQ(second.variant, 0);
    EXPECT_EQ(const_cast<CTerrainSprite&>(first).GetPosition(), CPoint(1210, 2350));
    EXPECT_EQ(const_cast<CTerrainSprite&>(second).GetPosition(), CPoint(1250, 2370));
    EXPECT_EQ(first.GetDestinationImage(), &back);
    EXPECT_EQ(first.clip, CRect(0, 0, 1280, 1024));
    ASSERT_NE(first.GetLocalPalette(), nullptr);
    EXPECT_STREQ(first.GetLocalPalette()->GetName(), "landscape_palette.bmp");

    // A province the table does not name keeps what the province table gave.
    EXPECT_EQ(pb.terrainSpriteCount, keptCount);
    EXPECT_EQ(pb.terrainSprites, kept);
}

TEST_F(MapDecorations, WithoutTheTableNothingChanges)
{
    const int a = LandOfTerrain(0);
    CProvince& pa = *CProvince::GetProvince(a);
    const int keptCount = pa.terrainSpriteCount;
    fs::create_directories(user / "Map");
    // The user folder comes first: an empty table names no province.
    std::ofstream(user / "Map/SpriteDB.csv", std::ios::binary) << "";
    // An empty table still counts as success: the result is 1 with a size of 0.
    EXPECT_EQ(CGameMapView::InitSprites(), 1);
    EXPECT_EQ(CGameMapView::SpriteDBSize, 0);
    EXPECT_EQ(pa.terrainSpriteCount, keptCount);
}

}  // namespace
