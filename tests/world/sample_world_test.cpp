// The generated world over the globe: it loads, and its layout keeps the
// rules' fixed ids and pinned places, symmetric neighbours and every division.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
#include "worldgen/DivisionNames.h"
#include "worldgen/GlobeProjection.h"
#include "worldgen/WorldLayout.h"

namespace {

const std::string kGeo = std::string(VT2_TEST_SOURCE_DIR) + "/../../data/geo";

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
    // Pixels off the map and on borders name no province: a pixel is a
    // border where the next pixel east is another province's.
    EXPECT_EQ(layout.IdAt(-1, 5), 0);
    EXPECT_EQ(layout.IdAt(5, 7296), 0);
    ASSERT_TRUE(layout.Shaped());
    int borders = 0;
    const int y = 300 * kCell + 2;
    for (int x = 0; x + 1 < worldgen::kMapWidth; ++x)
        if (layout.OwnerAt(x, y) != layout.OwnerAt(x + 1, y)) {
            EXPECT_EQ(layout.IdAt(x, y), 0) << x;
            ++borders;
        } else if (layout.OwnerAt(x, y + 1) == layout.OwnerAt(x, y)) {
            EXPECT_EQ(layout.IdAt(x, y), layout.OwnerAt(x, y)) << x;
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

// The places the rules and the scenarios name are their provinces' towns: a
// pinned province on the coast has its port, whatever the draw that leaves
// some coasts without one (the sample game's Armada sails into Zaniaford).
TEST_F(SampleWorld, EveryPinnedProvinceOnTheCoastHasItsPort)
{
    const worldgen::WorldLayout& layout = Globe();
    const auto& provinces = layout.Provinces();
    std::ifstream in(std::string(kGeo) + "/pins.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);  // the header
    int coastal = 0;
    while (std::getline(in, line)) {
        int id = 0;
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d;", &id) != 1)
            continue;
        const worldgen::Province& p = provinces[static_cast<size_t>(id)];
        if (!p.IsLand())
            continue;
        const bool coast = std::any_of(p.neighbours.begin(), p.neighbours.end(), [&](const worldgen::Neighbour& n) {
            const worldgen::Province& s = provinces[static_cast<size_t>(n.id)];
            return s.terrain == worldgen::Sea && !s.lake;
        });
        if (!coast)
            continue;
        ++coastal;
        EXPECT_NE(p.portSeaZone, 0) << line;
    }
    EXPECT_GE(coastal, 20);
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

// The land's provinces follow where people lived and how many states shared
// the land, not its size: Europe holds far more than its share of the land,
// the crowded lands are cut many times finer than the empty ones, and the
// desert counts for less than the river's valley. Prints the provinces per
// continent.
TEST(Globe, TheProvincesAreCutWherePeopleLivedNotByTheLandsSize)
{
    const worldgen::WorldLayout& layout = Globe();
    const auto& ps = layout.Provinces();
    constexpr int kCell = worldgen::WorldLayout::kGlobeCell;
    std::vector<double> sizeOfArea(150, 0.0);
    double sizeOfContinent[6] = {}, land = 0;
    for (int cy = 0; cy < worldgen::WorldLayout::kGlobeRows; ++cy)
        for (int cx = 0; cx < worldgen::WorldLayout::kGlobeColumns; ++cx) {
            const int id = layout.CellOwner(cx, cy);
            if (id <= 0 || !ps[static_cast<size_t>(id)].IsLand())
                continue;
            double lat = 0, lon = 0;
            worldgen::GlobeProjection::ToDegrees(cx * kCell + kCell / 2, cy * kCell + kCell / 2, lat, lon);
            const double w = std::cos(lat * 3.14159265358979 / 180.0);
            const auto& p = ps[static_cast<size_t>(id)];
            sizeOfArea[static_cast<size_t>(p.area)] += w;
            sizeOfContinent[p.continent] += w;
            land += w;
        }
    std::vector<int> inArea(150, 0);
    int inContinent[6] = {}, provinces = 0;
    for (const auto& p : ps)
        if (p.id > 0 && p.IsLand()) {
            ++inArea[static_cast<size_t>(p.area)];
            ++inContinent[p.continent];
            ++provinces;
        }
    EXPECT_EQ(provinces, 1522);
    static const char* const kContinents[] = {"-", "America", "Europe", "Asia", "Oceania", "Africa"};
    std::string line = "land provinces by continent (share of the land):";
    for (int k = 1; k <= 5; ++k) {
        char part[80];
        std::snprintf(part, sizeof part, " %s %d (%.1f %%)", kContinents[k], inContinent[k],
                      100.0 * sizeOfContinent[k] / land);
        line += part;
    }
    std::printf("%s\n", line.c_str());
    // Europe is a few hundredths of the land and holds a seventh of the
    // provinces (the map files' blocks bound it, see data/geo/README.md).
    EXPECT_GE(inContinent[2] * land, 1.8 * provinces * sizeOfContinent[2]) << inContinent[2];
    EXPECT_GE(inContinent[2], 200);
    auto area = [](const char* name) {
        for (int a = 1; a <= 147; ++a)
            if (std::string(worldgen::kAreaNames[a]) == name)
                return a;
        ADD_FAILURE() << name;
        return 0;
    };
    auto perSize = [&](const char* name) {
        const int a = area(name);
        return inArea[static_cast<size_t>(a)] / sizeOfArea[static_cast<size_t>(a)];
    };
    double crowded = 1e9, empty = 0;
    for (const char* name : {"Italy", "Low Countries", "Germany", "England", "Peking", "Shanghai", "Azteca"})
        crowded = std::min(crowded, perSize(name));
    for (const char* name : {"Jenisej", "Kazakhstan", "Amazonia", "Kanguru", "Hudson Bay", "Labrador"})
        empty = std::max(empty, perSize(name));
    EXPECT_GT(crowded, 4 * empty) << crowded << " against " << empty;
    // The Nile counts in full inside the Sahara: Egypt is cut finer than the
    // Maghreb, whose coast is as crowded but whose land lies mostly in the
    // desert.
    EXPECT_GT(perSize("Egypt"), 2 * perSize("Maghreb"));
}

// The risings of DB/revolt.txt name their provinces by id: each capital is
// the province at the real place, and every province a rising needs or may
// take lies in its lands.
TEST(Globe, TheRisingsNameTheProvincesOfTheirPlaces)
{
    const worldgen::WorldLayout& layout = Globe();
    const auto& ps = layout.Provinces();
    std::ifstream in(std::string(VT2_TEST_SOURCE_DIR) + "/../../data/files/DB/revolt.txt");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    struct Rising {
        const char* tag;
        double lat, lon;  // the capital's real place
        std::set<std::string> areas;
    };
    const Rising risings[] = {
        {"NAV", 42.82, -1.64, {"Iberia"}},   {"SCO", 55.95, -3.20, {"Scotland"}},
        {"CAT", 41.70, 1.80, {"Iberia", "France"}}, {"ROY", 37.20, -3.40, {"Iberia"}},
        {"FPR", 37.20, -3.40, {"Iberia"}},   {"SPR", 37.20, -3.40, {"Iberia"}},
        {"SWE", 59.33, 18.07, {"Sweden"}},   {"POR", 38.72, -9.14, {"Iberia"}},
        {"PER", 38.08, 46.29, {"Persia"}},   {"SER", 44.82, 20.46, {"Balkans"}},
        {"HAI", 19.76, -72.20, {"Haiti"}},   {"MEX", 21.02, -101.26, {"Azteca"}},
    };
    auto numbers = [](const std::string& body, const std::string& key) {
        std::vector<int> out;
        const size_t at = body.find(key + " = ");
        if (at == std::string::npos)
            return out;
        size_t from = at + key.size() + 3;
        const bool list = body[from] == '{';
        const size_t end = list ? body.find('}', from) : body.find('\n', from);
        std::string part = body.substr(from + (list ? 1 : 0), end - from - (list ? 1 : 0));
        for (char& ch : part)
            if (ch == ',')
                ch = ' ';
        std::istringstream words(part);
        for (int id = 0; words >> id;)
            out.push_back(id);
        return out;
    };
    int seen = 0;
    for (const Rising& r : risings) {
        SCOPED_TRACE(r.tag);
        const size_t at = all.find(std::string("\n") + r.tag + " = {");
        ASSERT_NE(at, std::string::npos);
        const std::string body = all.substr(at, all.find("\n}", at) - at);
        const std::vector<int> capital = numbers(body, "capital");
        ASSERT_EQ(capital.size(), 1u);
        int x = 0, y = 0;
        worldgen::GlobeProjection::ToPixel(r.lat, r.lon, x, y);
        constexpr int kCell = worldgen::WorldLayout::kGlobeCell;
        EXPECT_EQ(capital[0], layout.CellOwner(x / kCell, y / kCell));
        std::vector<int> ids = numbers(body, "minimum");
        EXPECT_FALSE(ids.empty());
        const std::vector<int> extra = numbers(body, "extra");
        ids.insert(ids.end(), extra.begin(), extra.end());
        for (int id : ids) {
            ASSERT_TRUE(id > 0 && id < static_cast<int>(ps.size())) << id;
            const auto& p = ps[static_cast<size_t>(id)];
            EXPECT_TRUE(p.IsLand()) << id;
            EXPECT_TRUE(r.areas.count(worldgen::kAreaNames[p.area])) << id << " lies in " << worldgen::kAreaNames[p.area];
        }
        ++seen;
    }
    size_t records = 0;
    for (size_t at = all.find(" = {\n"); at != std::string::npos; at = all.find(" = {\n", at + 1))
        records += at == 0 || all.rfind('\n', at) + 4 == at ? 1 : 0;
    EXPECT_EQ(static_cast<size_t>(seen), records) << "a rising of the table is not checked here";
}

}  // namespace
