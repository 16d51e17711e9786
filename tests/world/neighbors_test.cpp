// Neighbour lists: the adjacency table, crossings, straits, the queries and
// the map tool.
#include "WorldFixture.h"
#include "world/Province.h"

using worldtest::AdjacencyBytes;
using worldtest::Row;
using worldtest::Word;
using worldtest::WorldTest;

namespace {

class NeighborTest : public WorldTest {
protected:
    // Terrains for provinces 1..n before any table is read.
    void Terrains(std::initializer_list<int> terrains)
    {
        int id = 1;
        for (int t : terrains)
            P(id++).terrain = t;
    }
};

TEST_F(NeighborTest, CountedNeighboursEndAtTheFirstRiverStrip)
{
    CGameMap::Init();
    Terrains({0, 0, 0, 6, 0, 5});
    WriteAdjacency({{1, {{4, 0, 7}, {2, 0, 0}}}, {2, {{1, 0, 0}, {3, 1, 0}, {4, 0, 0}, {5, 0, 0}}}, {6, {{5, 0, 0}}}});
    CGameMapProvince::LoadAdjacencyTable("Map/adjacent.tbl");
    // The first record names a river strip: nothing counts, all is kept.
    EXPECT_EQ(P(1).neighborCount, 0);
    EXPECT_EQ(P(1).neighborTotal, 2);
    EXPECT_FALSE(P(1).IsAdjacent(2));
    EXPECT_EQ(P(1).neighbors[0].value, 7);
    // The third of four names a strip: two count, the fourth stays behind.
    EXPECT_EQ(P(2).neighborCount, 2);
    EXPECT_EQ(P(2).neighborTotal, 4);
    EXPECT_TRUE(P(2).IsAdjacent(3));
    EXPECT_FALSE(P(2).IsAdjacent(5));
    EXPECT_EQ(P(2).riverCrossing, 1);
    EXPECT_EQ(P(6).shoreSea, 0);  // area 0, not "Sea"
    EXPECT_EQ(P(0).neighborTotal, 0);
}

TEST_F(NeighborTest, TheOlderLayoutIsToldByItsSize)
{
    CGameMap::Init();
    std::string bytes = AdjacencyBytes({{1, {{2, 0, 0}}}, {1614, {{1, 0, 0}}}}, 1616);
    bytes.resize(113000, '\0');
    // Pad the records so that the size is exactly 113000: the last index
    // word must name every record.
    const int records = (113000 - 4 * 1616) / 12;
    for (int k = 0; k < 4; ++k)
        bytes[4 * 1615 + k] = Word(records)[k];
    for (int r = 2; r < records; ++r)
        for (int k = 0; k < 4; ++k)
            bytes[4 * 1616 + 12 * r + k] = Word(1)[k];
    worldtest::WriteFile(data + "Map/adjacent.tbl", bytes);
    P(1615).AddNeighbor(Adjacent{3, 0, 0});
    CGameMapProvince::LoadAdjacencyTable("Map/adjacent.tbl");
    EXPECT_EQ(P(1).neighborTotal, 1);
    EXPECT_EQ(P(1614).neighborTotal, records - 1);
    // Provinces after 1614 are not covered.
    EXPECT_EQ(P(1615).neighborTotal, 1);
}

TEST_F(NeighborTest, MalformedTablesAreRefusedWholeNamingTheFile)
{
    CGameMap::Init();
    const std::string good = AdjacencyBytes({{1, {{2, 0, 0}}}, {2, {{1, 0, 0}}}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string badId = AdjacencyBytes({{1, {{2020, 0, 0}}}});
    std::string zeroId = AdjacencyBytes({{1, {{0, 0, 0}}}});
    std::string decreasing = good;
    for (int k = 0; k < 4; ++k)
        decreasing[4 * 2 + k] = Word(0)[k];  // index word 2 below word 1... then word 1 at 0 too
    for (int k = 0; k < 4; ++k)
        decreasing[4 * 1 + k] = Word(2)[k];
    std::string tooLarge = good;
    for (int k = 0; k < 4; ++k)
        tooLarge[4 * 5 + k] = Word(9)[k];
    std::string wrongCount = good;
    for (int k = 0; k < 4; ++k)
        wrongCount[4 * 2020 + k] = Word(1)[k];
    const Case cases[] = {
        {"short", good.substr(0, 100)},
        {"odd records", good + "abc"},
        {"neighbour 2020", badId},
        {"neighbour 0", zeroId},
        {"decreasing index", decreasing},
        {"index past the records", tooLarge},
        {"count word", wrongCount},
    };
    P(1).AddNeighbor(Adjacent{7, 0, 0});
    for (const Case& c : cases) {
        worldtest::WriteFile(data + "Map/adjacent.tbl", c.bytes);
        const std::string message = FatalOf([] { CGameMapProvince::LoadAdjacencyTable("Map/adjacent.tbl"); });
        EXPECT_NE(message.find("Map/adjacent.tbl"), std::string::npos) << c.what << ": " << message;
        // Nothing half-loaded.
        EXPECT_EQ(P(1).neighborTotal, 1) << c.what;
        EXPECT_EQ(P(1).neighbors[0].id, 7) << c.what;
    }
    std::error_code ec;
    std::filesystem::remove(data + "Map/adjacent.tbl", ec);
    EXPECT_NE(FatalOf([] { CGameMapProvince::LoadAdjacencyTable("Map/adjacent.tbl"); }).find("missing"),
              std::string::npos);
}

TEST_F(NeighborTest, AddNeighborGoesBetweenTheCountedAndTheStrips)
{
    CGameMap::Init();
    Terrains({0, 5, 6, 0});
    P(1).neighbors = new Adjacent[2]{{2, 0, 0}, {3, 0, 0}};
    P(1).neighborTotal = 2;
    P(1).neighborCount = 1;
    P(1).AddNeighbor(Adjacent{4, 1, 5});
    ASSERT_EQ(P(1).neighborTotal, 3);
    EXPECT_EQ(P(1).neighborCount, 2);
    EXPECT_EQ(P(1).neighbors[0].id, 2);
    EXPECT_EQ(P(1).neighbors[1].id, 4);
    EXPECT_EQ(P(1).neighbors[1].value, 5);
    EXPECT_EQ(P(1).neighbors[2].id, 3);
    EXPECT_EQ(P(1).riverCrossing, 1);
    EXPECT_EQ(P(1).coastal, 0);  // flags come from the entries stored, not the old ones
    P(1).AddNeighbor(Adjacent{2, 0, 0});
    EXPECT_EQ(P(1).coastal, 1);
    P(2).area = CGXAreaDB::kAreaSea;
    P(2).AddNeighbor(Adjacent{1, 0, 0});
    EXPECT_EQ(P(2).shoreSea, 1);
}

TEST_F(NeighborTest, CrossingsAndStraits)
{
    WriteSmallWorld();
    worldtest::WriteFile(data + "Map/adj-defs.csv",
                         "First;Second;Kind;Value\r\n"
                         "1;2;river;3\r\n"       // already neighbours: kind and value only
                         "1;3;Sea;4;extra\r\n"    // not neighbours: added to both
                         "0;3;sea;1\r\n"          // province 0: ignored
                         "2;5;river;1\r\n"        // area 0 (the strip): ignored
                         "2;4;lake;9\r\n"         // any other text: a plain border
                         "-1;0;;0\r\n"
                         "3;4;sea;0\r\n");        // after the end
    worldtest::WriteFile(data + "DB/straits.csv", "150;20\r\n420;10\r\n-1;-1\r\n10;10\r\n");
    Load();
    ASSERT_EQ(P(1).neighborCount, 2);
    EXPECT_EQ(P(1).neighbors[0].kind, 1);
    EXPECT_EQ(P(1).neighbors[0].value, 3);
    EXPECT_EQ(P(1).riverCrossing, 0);  // the flags stay as they were
    EXPECT_EQ(P(2).neighbors[0].kind, 1);
    // The new neighbour stands after the counted ones, before the strip.
    EXPECT_EQ(P(1).neighbors[1].id, 3);
    EXPECT_EQ(P(1).neighbors[1].kind, 2);
    EXPECT_EQ(P(1).neighbors[2].id, 5);
    EXPECT_EQ(P(1).neighborTotal, 3);
    EXPECT_TRUE(P(3).IsAdjacent(1));
    EXPECT_EQ(P(3).neighborCount, 3);
    EXPECT_FALSE(P(2).IsAdjacent(5));
    EXPECT_EQ(P(2).neighborCount, 3);
    EXPECT_EQ(P(2).neighbors[2].id, 4);
    EXPECT_EQ(P(2).neighbors[2].kind, 0);

    ASSERT_EQ(StraitsRef.GetSize(), 2);
    CProvinceSprite* first = *StraitsRef.Begin();
    EXPECT_TRUE(first->IsStraits());
    EXPECT_EQ(first->province, 1);
    EXPECT_EQ(first->GetPosition().x, 150);
    EXPECT_EQ(first->type, 16);
    EXPECT_EQ(first->level, 1);
    EXPECT_EQ((*StraitsRef.Last())->province, 4);
    EXPECT_TRUE(gpDisplayList->Contains(first));

    // The next game replaces the strait pictures, it does not add to them.
    const int listed = gpDisplayList->GetSize();
    CGameMapProvince::ShutDownProvinces();
    EXPECT_EQ(StraitsRef.GetSize(), 0);
    EXPECT_EQ(gpDisplayList->GetSize(), listed - 2);
    CGameMapProvince::InitProvinces();
    EXPECT_EQ(StraitsRef.GetSize(), 2);
    EXPECT_EQ(gpDisplayList->GetSize(), listed);
    CProvince::InitStraits();  // also without a shutdown in between
    EXPECT_EQ(StraitsRef.GetSize(), 2);
    EXPECT_EQ(gpDisplayList->GetSize(), listed);
}

TEST_F(NeighborTest, CrossingIdsOutsideTheMapAreRefusedWithFileAndLine)
{
    WriteSmallWorld();
    worldtest::WriteFile(data + "Map/adj-defs.csv", "h\r\n1;2;river;1\r\n1;2020;sea;0\r\n");
    const std::string message = FatalOf([this] { Load(); });
    EXPECT_NE(message.find("Map/adj-defs.csv line 3"), std::string::npos) << message;
}

// Crossing and strait tables that are missing, cut or of the wrong shape
// stop the start with the file (and line).
TEST_F(NeighborTest, MissingCutOrMisshapenCrossingAndStraitTablesAreRefused)
{
    const struct {
        const char* file;
        const char* body;  // nullptr: the file is missing
        const char* says;
    } cases[] = {
        {"Map/adj-defs.csv", nullptr, "Map/adj-defs.csv is missing"},
        {"Map/adj-defs.csv", "First;Second;Kind;Value\r\n1;2;river;3\r\n", "Map/adj-defs.csv ends at line 3"},
        {"Map/adj-defs.csv", "", "Map/adj-defs.csv ends at line 1"},
        {"Map/adj-defs.csv", "h\r\n1;2;river\r\n-1;0;;0\r\n", "Map/adj-defs.csv line 2: the row ends after 3"},
        {"Map/adj-defs.csv", "h\r\n1\r\n-1;0;;0\r\n", "Map/adj-defs.csv line 2: the row ends after 1"},
        {"DB/straits.csv", nullptr, "DB/straits.csv is missing"},
        {"DB/straits.csv", "150;20\r\n", "DB/straits.csv ends at line 2"},
        {"DB/straits.csv", "150\r\n-1;-1\r\n", "DB/straits.csv line 1: the row ends after 1"},
        {"DB/straits.csv", "150;20\r\n99999;20\r\n-1;-1\r\n", "DB/straits.csv line 2: 99999;20 is not a point"},
        {"DB/straits.csv", "150;-4\r\n-1;-1\r\n", "DB/straits.csv line 1: 150;-4 is not a point"},
    };
    for (const auto& c : cases) {
        WriteSmallWorld();
        worldtest::WriteFile(data + "Map/adj-defs.csv", "a;b;kind;value\r\n-1;0;x;0\r\n");
        worldtest::WriteFile(data + "DB/straits.csv", "-1;-1\r\n");
        if (c.body)
            worldtest::WriteFile(data + c.file, c.body);
        else
            std::filesystem::remove(data + c.file);
        const std::string message = FatalOf([this] { Load(); });
        EXPECT_NE(message.find(c.says), std::string::npos) << c.says << " / " << message;
        CGameMapProvince::ShutDownProvinces();
    }
}

TEST_F(NeighborTest, ClosenessAndIslands)
{
    WriteSmallWorld();
    Load();
    EXPECT_TRUE(P(1).IsClose(1));
    EXPECT_TRUE(P(1).IsClose(2));
    EXPECT_TRUE(P(1).IsClose(3));   // two steps
    EXPECT_FALSE(P(1).IsClose(4));  // three steps
    EXPECT_FALSE(P(2).IsClose(5));  // only through a river strip
    EXPECT_FALSE(P(1).IsIsland());
    EXPECT_FALSE(P(4).IsIsland());  // sea
    EXPECT_EQ(P(3).coastal, 1);
    EXPECT_EQ(P(4).shoreSea, 1);
    P(3).SetNeighbor(0, {4, P(3).neighbors[0].kind, P(3).neighbors[0].value});  // now 3 touches only the sea
    EXPECT_TRUE(P(3).IsIsland());
    EXPECT_FALSE(P(5).IsIsland());  // a river strip is no island
}

// A raster of 3 provinces in 40-pixel columns with 1-pixel borders, and a
// river strip (4) between 2 and 3 in the lower half.
struct Raster {
    static int At(void*, int x, int y)
    {
        if (x % 40 == 39)
            return 0;
        const int column = x / 40;
        if (column == 1 && y >= 40)
            return 4;  // the strip
        if (column == 1 && y == 39)
            return 0;
        return column == 0 ? 1 : column == 1 ? 2 : 3;
    }
};

TEST_F(NeighborTest, TheMapToolCountsContactsOnTheRaster)
{
    CGameMap::Init();
    CProvince* all = CGameMapProvince::Province;
    for (int id = 0; id < 6; ++id)
        all[id].terrain = 0;
    all[4].terrain = 6;
    const int records = CProvince::BuildAdjacencies(all, 6, Raster::At, nullptr, 120, 80, "Map/tool.tbl");
    ASSERT_GT(records, 0);
    const std::string bytes = worldtest::ReadFile((root / "user" / "Map/tool.tbl").string());
    ASSERT_EQ(bytes.size(), static_cast<size_t>(4 * 7 + 12 * records));
    auto word = [&bytes](size_t at) {
        return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8) |
                                    (static_cast<uint8_t>(bytes[at + 2]) << 16) |
                                    (static_cast<uint8_t>(bytes[at + 3]) << 24));
    };
    auto recordsOf = [&](int p) {
        std::vector<std::pair<int, int>> out;
        for (int r = word(4 * p); r < word(4 * (p + 1)); ++r)
            out.emplace_back(word(28 + 12 * r), word(28 + 12 * r + 4));
        return out;
    };
    EXPECT_EQ(word(0), 0);
    EXPECT_EQ(word(4 * 6), records);
    EXPECT_EQ(recordsOf(1), (std::vector<std::pair<int, int>>{{2, 0}, {4, 0}}));
    // 3 touches 2 directly above the strip and through the strip below it;
    // the strip comes last.
    EXPECT_EQ(recordsOf(3), (std::vector<std::pair<int, int>>{{2, 0}, {4, 0}}));
    EXPECT_EQ(recordsOf(2), (std::vector<std::pair<int, int>>{{1, 0}, {3, 0}, {4, 0}}));
}

}  // namespace
