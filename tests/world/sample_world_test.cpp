// The generated sample world: it loads, and its layout keeps the rules'
// fixed ids, symmetric neighbours and every division.
#include <gtest/gtest.h>

#include <set>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/ParserHooks.h"
#include "windows/PlayerStandIns.h"
#include "nations/Country.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "worldgen/WorldLayout.h"

namespace {

class SampleWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGameFoldersForTest(VT2_DATA_DIR, ".");
        CLexer::InitTokens();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
    }
    void TearDown() override
    {
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        delete CProvince::DataBase;
        CProvince::DataBase = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
    }
    static const CProvince& P(int id) { return *CProvince::GetProvince(id); }
};

TEST_F(SampleWorld, NeighboursAreSymmetricAndCountedBeforeTheStrips)
{
    for (int id = 1; id <= 2019; ++id) {
        const CProvince& p = P(id);
        for (int k = 0; k < p.neighborTotal; ++k) {
            const Adjacent& a = p.neighbors[k];
            ASSERT_TRUE(a.id >= 1 && a.id <= 2019);
            ASSERT_NE(a.id, id);
            const bool strip = P(a.id).terrain == 6;
            EXPECT_EQ(strip, k >= p.neighborCount) << id << " -> " << a.id;
            const CProvince& q = P(a.id);
            bool back = false;
            for (int j = 0; j < q.neighborTotal; ++j)
                if (q.neighbors[j].id == id && q.neighbors[j].kind == a.kind)
                    back = true;
            EXPECT_TRUE(back) << id << " -> " << a.id;
        }
    }
}

TEST_F(SampleWorld, TheRulesFixedIdsAreWhereTheyBelong)
{
    EXPECT_TRUE(P(399).IsLand());
    EXPECT_NE(P(399).area, 0);
    for (int id : {337, 338, 339, 340, 377, 378, 379, 380}) {
        EXPECT_TRUE(P(id).IsLand()) << id;
        EXPECT_STREQ(CGXAreaDB::GetAreaTag(P(id).area), "Low Countries") << id;
    }
    for (int id : {251, 307, 357, 445, 732, 965, 966, 967, 969, 1009, 1043, 1044, 1045, 1046, 1047, 1048, 1185,
                   1188, 1325, 1378}) {
        EXPECT_EQ(P(id).terrain, 5) << id;
        EXPECT_EQ(P(id).area, CGXAreaDB::kAreaSea) << id;
        EXPECT_GE(P(id).region, 26) << id;
        EXPECT_LE(P(id).region, 59) << id;
    }
}

TEST_F(SampleWorld, EveryDivisionTerrainAndKindOfProvinceIsUsed)
{
    std::set<int> areas, regions, continents, terrains;
    int lakes = 0, ports = 0, linked = 0;
    for (int id = 1; id <= 2019; ++id) {
        const CProvince& p = P(id);
        areas.insert(p.area);
        regions.insert(p.region);
        continents.insert(p.continent);
        terrains.insert(p.terrain);
        lakes += p.area == CGXAreaDB::kAreaLake;
        ports += p.portSeaZone != 0;
        for (int r : p.linkedRivers) {
            if (r) {
                EXPECT_EQ(P(r).terrain, 6) << id;
                ++linked;
            }
        }
        if (p.portSeaZone)
            EXPECT_EQ(P(p.portSeaZone).area, CGXAreaDB::kAreaSea) << id;
        if (p.terrain == 5 && p.area == CGXAreaDB::kAreaSea) {
            EXPECT_GE(p.region, 26) << id;
            EXPECT_LE(p.region, 59) << id;
        }
    }
    for (int a = 1; a < CGXAreaDB::kAreas; ++a)
        EXPECT_TRUE(areas.count(a)) << CGXAreaDB::szArea[a];
    for (int r = 1; r < CGXAreaDB::kRegions; ++r)
        EXPECT_TRUE(regions.count(r)) << CGXAreaDB::szRegion[r];
    for (int c = 1; c < CGXAreaDB::kContinents; ++c)
        EXPECT_TRUE(continents.count(c)) << c;
    EXPECT_EQ(terrains, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_GT(lakes, 0);
    EXPECT_GT(ports, 100);
    EXPECT_GT(linked, 0);
    EXPECT_GT(StraitsRef.GetSize(), 0);
    for (auto it = StraitsRef.Begin(); !it.IsEnd(); it = it.Next())
        EXPECT_EQ(P((*it)->province).terrain, 5);
}

TEST_F(SampleWorld, TheTablesAreTheLayouts)
{
    const worldgen::WorldLayout layout;
    for (int id = 1; id <= 2019; ++id) {
        const worldgen::Province& w = layout.Provinces()[id];
        const CProvince& p = P(id);
        // The map tools' boxes: right one past the last pixel, bottom the
        // last row; the layout's inclusive box also holds its border pixels.
        EXPECT_EQ(p.boundingBox[0], w.left);
        EXPECT_EQ(p.boundingBox[2], layout.IdAt(w.right, w.seedY) == id ? w.right + 1 : w.right) << id;
        EXPECT_EQ(p.boundingBox[3], layout.IdAt(w.seedX, w.bottom) == id ? w.bottom : w.bottom - 1) << id;
        EXPECT_EQ(p.terrain, w.lake ? 5 : w.terrain);
        const CPoint centre = CGameMap::GetCenterPoint(id);
        EXPECT_EQ(CGameMap::GetId(centre), id);
        EXPECT_EQ(layout.IdAt(centre.x, centre.y), id);
    }
    // Pixels off the map and on borders name no province.
    EXPECT_EQ(layout.IdAt(-1, 5), 0);
    EXPECT_EQ(layout.IdAt(worldgen::WorldLayout::ColumnX(1) - 1, 10), 0);
    CPoint off;
    off.x = 18944;
    EXPECT_EQ(CGameMap::GetId(off), 0);
}

}  // namespace
