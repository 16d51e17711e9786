// The generated world over the globe: it loads, and its layout keeps the
// rules' fixed ids and pinned places, symmetric neighbours and every division.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "foundation/ParserHooks.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "world/Goods.h"
#include "world/Province.h"
#include "worldgen/GlobeProjection.h"
#include "worldgen/WorldLayout.h"

namespace {

const char* const kGeo = VT2_TEST_SOURCE_DIR "/../../data/geo";

// The data build's world, made once for the suite.
const worldgen::WorldLayout& Globe()
{
    static const std::unique_ptr<worldgen::WorldLayout> world = [] {
        std::string error;
        auto w = worldgen::WorldLayout::FromGlobe(kGeo, error);
        EXPECT_TRUE(w) << error;
        return w;
    }();
    return *world;
}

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
    // Without the map's view the game finds a point's province by the boxes
    // alone; the layout knows the pixels.
    const worldgen::WorldLayout& layout = Globe();
    EXPECT_EQ(static_cast<size_t>(StraitsRef.GetSize()), layout.Straits().size());
    for (const worldgen::StraitPoint& s : layout.Straits())
        EXPECT_EQ(P(layout.IdAt(s.x, s.y)).terrain, 5) << s.x << ", " << s.y;
}

TEST_F(SampleWorld, TheTablesAreTheLayouts)
{
    const worldgen::WorldLayout& layout = Globe();
    ASSERT_TRUE(layout.OnGlobe());
    constexpr int kCell = worldgen::WorldLayout::kGlobeCell;
    for (int id = 1; id <= 2019; ++id) {
        const worldgen::Province& w = layout.Provinces()[id];
        const CProvince& p = P(id);
        // The map tools' boxes: right one past the last pixel, bottom the
        // last row; the layout's inclusive box of whole cells also holds the
        // border pixels on its east and south sides.
        EXPECT_EQ(p.boundingBox[0], w.left) << id;
        EXPECT_EQ(p.boundingBox[1], w.top) << id;
        EXPECT_EQ(p.boundingBox[2], w.right == 18943 ? w.right + 1 : w.right) << id;
        EXPECT_EQ(p.boundingBox[3], w.bottom == 7295 ? w.bottom : w.bottom - 1) << id;
        EXPECT_EQ(p.terrain, w.lake ? 5 : w.terrain);
        // The city stands inside, however the province is shaped.
        EXPECT_EQ(p.cityX, w.cityX) << id;
        EXPECT_EQ(p.cityY, w.cityY) << id;
        EXPECT_EQ(layout.IdAt(w.cityX, w.cityY), id) << id;
    }
    // Pixels off the map and on borders name no province: a cell's last
    // column is a border where the next cell east is another province's.
    EXPECT_EQ(layout.IdAt(-1, 5), 0);
    EXPECT_EQ(layout.IdAt(5, 7296), 0);
    int borders = 0;
    for (int cx = 0; cx + 1 < worldgen::WorldLayout::kGlobeColumns; ++cx)
        if (layout.CellOwner(cx, 300) != layout.CellOwner(cx + 1, 300)) {
            EXPECT_EQ(layout.IdAt(cx * kCell + kCell - 1, 300 * kCell + 2), 0) << cx;
            EXPECT_EQ(layout.IdAt(cx * kCell + kCell - 2, 300 * kCell + 2), layout.CellOwner(cx, 300)) << cx;
            ++borders;
        }
    EXPECT_GT(borders, 20);
    CPoint off;
    off.x = 18944;
    EXPECT_EQ(CGameMap::GetId(off), 0);
}

TEST_F(SampleWorld, EveryPinnedPlaceLiesInTheProvinceOfItsId)
{
    const worldgen::WorldLayout& layout = Globe();
    std::ifstream in(std::string(kGeo) + "/pins.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);  // the header
    int pins = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        int id = 0;
        double lat = 0, lon = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d;%lf;%lf", &id, &lat, &lon), 3) << line;
        int x = 0, y = 0;
        worldgen::GlobeProjection::ToPixel(lat, lon, x, y);
        constexpr int kCell = worldgen::WorldLayout::kGlobeCell;
        EXPECT_EQ(layout.CellOwner(x / kCell, y / kCell), id) << line;
        ++pins;
    }
    EXPECT_GE(pins, 29);
}

TEST_F(SampleWorld, LandFollowsThePlace)
{
    const worldgen::WorldLayout& layout = Globe();
    auto at = [&layout](double lat, double lon) -> const worldgen::Province& {
        int x = 0, y = 0;
        worldgen::GlobeProjection::ToPixel(lat, lon, x, y);
        constexpr int kCell = worldgen::WorldLayout::kGlobeCell;
        return layout.Provinces()[static_cast<size_t>(layout.CellOwner(x / kCell, y / kCell))];
    };
    struct Place {
        const char* what;
        double lat, lon;
        const char* area;  // nullptr: open sea
    };
    const Place places[] = {
        {"Madrid", 40.4, -3.7, "Iberia"},     {"Paris", 48.85, 2.35, "France"},
        {"Havana", 23.0, -82.3, "Cuba"},      {"Batavia", -6.2, 106.8, "Java"},
        {"Kyoto", 35.0, 135.75, "Nippon"},    {"Cairo", 30.05, 31.25, "Egypt"},
        {"Mid-Atlantic", 30.0, -40.0, nullptr}, {"South Pacific", -40.0, -120.0, nullptr},
    };
    for (const Place& p : places) {
        const worldgen::Province& w = at(p.lat, p.lon);
        if (p.area) {
            EXPECT_TRUE(w.IsLand()) << p.what;
            EXPECT_STREQ(CGXAreaDB::GetAreaTag(w.area), p.area) << p.what;
        } else {
            EXPECT_EQ(w.terrain, worldgen::Sea) << p.what;
            EXPECT_EQ(w.area, CGXAreaDB::kAreaSea) << p.what;
        }
    }
    EXPECT_TRUE(at(42.0, 50.5).lake) << "the Caspian";
    EXPECT_FALSE(at(-62.0, -58.0).IsLand()) << "the South Shetlands lie under sea";
    EXPECT_FALSE(at(74.5, 20.0).IsLand()) << "no land north of 74";
    EXPECT_EQ(at(25.0, 15.0).terrain, worldgen::Desert) << "the Sahara";
}

}  // namespace
