// The world over the globe's inputs: the TopoJSON reader and the faults of
// the geography tables, each named by its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "worldgen/TopoJson.h"
#include "worldgen/WorldLayout.h"

namespace {

namespace fs = std::filesystem;

// The tables in the source tree, found through a path set at build time. The tests only copy from
// here and change the copies.
const std::string kGeo = std::string(VT2_TEST_SOURCE_DIR) + "/../../data/geo";

TEST(TopoJson, ArcsAreDeltaDecodedJoinedAndWalkedBackwards)
{
    // A square of side 4 from two arcs (the second walked backwards), with
    // a hole of one arc; scale 0.5 and translate (10, 20).
    const std::string text = R"({"type":"Topology","objects":{"land":{"type":"GeometryCollection","geometries":[
        {"type":"Polygon","arcs":[[0,-2],[2]]}]}},
        "arcs":[[[0,0],[8,0],[0,8]],[[0,0],[0,8],[8,0]],[[2,2],[2,0],[0,2],[-2,0],[0,-2]]],
        "transform":{"scale":[0.5,0.5],"translate":[10,20]}})";
    // Arc 0 sums to (0,0), (8,0), (8,8). Index -2 stands for arc 1 reversed, which gives (8,8),
    // (0,8), (0,0). The shared corner (8,8) is kept once, so the outer ring has five points, and
    // that corner becomes 8 * 0.5 + 10 = 14 by 8 * 0.5 + 20 = 24.
    std::vector<worldgen::GeoPolygon> land;
    std::string error;
    // The checks below index into the result, so a failed read or a wrong count has to end the
    // test here.
    ASSERT_TRUE(worldgen::ReadTopoJsonLand(text, "t.json", land, error)) << error;
    ASSERT_EQ(land.size(), 1u);
    ASSERT_EQ(land[0].rings.size(), 2u);
    const auto& outer = land[0].rings[0];
    ASSERT_EQ(outer.size(), 5u);
    const double expected[5][2] = {{10, 20}, {14, 20}, {14, 24}, {10, 24}, {10, 20}};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(outer[k].longitude, expected[k][0]) << k;
        EXPECT_DOUBLE_EQ(outer[k].latitude, expected[k][1]) << k;
    }
    EXPECT_EQ(land[0].rings[1].size(), 5u);
    // The hole's third point is the sum (2,2) + (2,0) + (0,2) = (4,4), so its longitude is 4 * 0.5
    // + 10 = 12. Taken without summing, the stored 0 would give 10.
    EXPECT_DOUBLE_EQ(land[0].rings[1][2].longitude, 12);
}

TEST(TopoJson, FaultsNameTheFile)
{
    // The tail of a topology with a single valid arc. The rows that use it add the closing brace,
    // and their fault lies in the geometry alone.
    const std::string arcs = R"("arcs":[[[0,0],[1,0],[0,1],[-1,0]]],"transform":{"scale":[1,1],"translate":[0,0]})";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", "{\"type\":", "t.json: byte"},
        {"not a topology", R"({"type":"FeatureCollection"})", "t.json: not a TopoJSON topology"},
        {"no transform", R"({"type":"Topology","arcs":[]})", "t.json: no quantization transform"},
        {"arc past the arcs",
         R"({"type":"Topology","objects":{"l":{"geometries":[{"type":"Polygon","arcs":[[3]]}]}},)" + arcs + "}",
         "t.json: geometry 0: the arc index 3 past the 1 arcs"},
        {"a line", R"({"type":"Topology","objects":{"l":{"geometries":[{"type":"LineString","arcs":[0]}]}},)" + arcs + "}",
         "t.json: geometry 0 is a LineString, not a polygon"},
        {"fractional position",
         R"({"type":"Topology","objects":{},"arcs":[[[0.5,0],[1,0]]],"transform":{"scale":[1,1],"translate":[0,0]}})",
         "t.json: arc 0 holds a position that is not two integers"},
    };
    // The polygons and the error text are new for each case, so a message left by an earlier case
    // cannot satisfy a later one.
    for (const Case& c : cases) {
        std::vector<worldgen::GeoPolygon> land;
        std::string error;
        EXPECT_FALSE(worldgen::ReadTopoJsonLand(c.text, "t.json", land, error)) << c.what;
        // rfind from position 0 matches only at the start of the text, so the reader may add
        // detail after the expected words, such as the place of a JSON error.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.what << ": " << error;
    }
}

// A copy of data/geo with one table replaced.
class GlobeTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the running test's name, so tests of this fixture that run at the
        // same time do not overwrite each other's tables.
        folder = fs::path(::testing::TempDir()) /
                 (std::string("globe_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run can leave the folder behind, and copy_file without an overwrite
        // option fails on a file that exists.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* name : {"land-50m.json", "areas.csv", "density.csv", "seas.csv", "pins.csv"})
            fs::copy_file(fs::path(kGeo) / name, folder / name);
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const char* name, const std::string& text)
    {
        // Binary mode keeps the line ends as written. The stream is a temporary, so it is flushed
        // and closed at the end of this statement, before FromGlobe opens the table.
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << text;
    }
    // Loads the folder and returns the error text for the caller to compare. EXPECT is used
    // because the ASSERT macros return without a value, which does not compile in a function that
    // returns a string.
    std::string Fail()
    {
        std::string error;
        EXPECT_FALSE(worldgen::WorldLayout::FromGlobe(folder.string(), error));
        return error;
    }
    fs::path folder;
};

TEST_F(GlobeTables, BadPinsNameTheirLine)
{
    const std::string head = "Id;Latitude;Longitude;Note\n337;52.37;4.90;Holland\n";
    struct Case {
        std::string rows;
        const char* message;
    };
    const Case cases[] = {
        {"337;51.2;4.4;again\n", "pins.csv line 3: the id 337 is pinned twice (also line 2)"},
        {"338;-80;0;south pole\n", "pins.csv line 3: the place -80, 0 lies in no province: it is off the map"},
        {"338;52.37;4.90;the same place\n", "pins.csv line 3: the place of id 338 lies in the province of line 2 (id 337)"},
        {"2020;10;10;too high\n", "pins.csv line 3: the id 2020 is not a province id 1..2019"},
        {"338;north;4.9;\n", "pins.csv line 3: a row is Id;Latitude;Longitude;Note"},
    };
    for (const Case& c : cases) {
        // Write replaces the whole table, so the cases do not build on each other.
        Write("pins.csv", head + c.rows);
        EXPECT_EQ(Fail(), c.message);
    }
}

TEST_F(GlobeTables, BadAreasAndSeasNameTheirLine)
{
    Write("areas.csv", "Id;Name;Continent;Region;Culture;Religion;Anchors\n1;Alaska;America;North America;inuit;exotic;64,-147\n"
                       "2;Oregano;America;North America;navajo;exotic;45,-122\n");
    // The file never spells "Oregon": the loader compares the names with a list of its own, so a
    // row cannot rename an area.
    EXPECT_EQ(Fail(), "areas.csv line 3: area 2 is \"Oregon\", not \"Oregano\"");
    Write("areas.csv", "Id;Name;Continent;Region;Culture;Religion;Anchors\n1;Alaska;Atlantis;North America;inuit;exotic;64,-147\n");
    EXPECT_EQ(Fail(), "areas.csv line 2: unknown continent \"Atlantis\"");
    Write("areas.csv", "Id;Name;Continent;Region;Culture;Religion;Anchors\n1;Alaska;America;North America;inuit;exotic;64\n");
    EXPECT_EQ(Fail(), "areas.csv line 2: the anchors are places \"latitude,longitude\" separated by blanks");
    Write("areas.csv", "Id;Name;Continent;Region;Culture;Religion;Anchors\n1;Alaska;America;North America;inuit;exotic;64,-147\n");
    // A row that is absent has no line, so this message names only the file and the area.
    EXPECT_EQ(Fail(), "areas.csv: area 2 \"Oregon\" is missing");
    // The valid areas come back before the seas are spoiled; otherwise the missing area 2 would
    // still be a fault in the folder, and the sea error might not be the one reported.
    fs::copy_file(fs::path(kGeo) / "areas.csv", folder / "areas.csv", fs::copy_options::overwrite_existing);
    Write("seas.csv", "Id;Name;Anchors\n26;AlaskaSea;57,-150\n26;AlaskaSea;57,-150\n");
    EXPECT_EQ(Fail(), "seas.csv line 3: region 26 is listed twice");
}

TEST_F(GlobeTables, BadDensitiesNameTheirLine)
{
    const std::string head = "Id;Name;Density\n# a comment\n1;Alaska;0.1\n";
    struct Case {
        std::string rows;
        const char* message;
    };
    // The rows probe the limits: 0 is refused because the lower bound is exclusive, and id 148 is
    // one past the last land area.
    const Case cases[] = {
        {"2;Oregon;0\n", "density.csv line 4: the density 0 is not a number above 0 and at most 1000"},
        {"2;Oregon;-1\n", "density.csv line 4: the density -1 is not a number above 0 and at most 1000"},
        {"2;Oregon;crowded\n", "density.csv line 4: the density crowded is not a number above 0 and at most 1000"},
        {"2;Oregon;5000\n", "density.csv line 4: the density 5000 is not a number above 0 and at most 1000"},
        {"2;Oregano;1\n", "density.csv line 4: area 2 is \"Oregon\", not \"Oregano\""},
        {"1;Alaska;0.2\n", "density.csv line 4: area 1 is listed twice"},
        {"148;Sea;1\n", "density.csv line 4: a row is Id;Name;Density with a land area id 1..147"},
        {"2;Oregon\n", "density.csv line 4: a row is Id;Name;Density with a land area id 1..147"},
        {"", "density.csv: area 2 \"Oregon\" is missing"},
    };
    for (const Case& c : cases) {
        Write("density.csv", head + c.rows);
        EXPECT_EQ(Fail(), c.message) << c.rows;
    }
    fs::remove(folder / "density.csv");
    // For a table that is absent only the file's name is required in the message, not its exact
    // wording.
    EXPECT_NE(Fail().find("density.csv"), std::string::npos);
}

}  // namespace
