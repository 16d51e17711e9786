/*
 * Checks run-length id lookups against a made-up table in which each line holds three id bands and
 * a closing run. Bands builds that table afresh for the tests that read it, so they share no
 * state. The last test feeds in bad tables instead and expects errors that name the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Fatal.h"
#include "map/ScanLineIds.h"

namespace {

// Every line: id 1 on x 0..99, id 2 on 100..18899, id 3 from 18900.
CScanLineIds Bands()
{
    std::vector<CScanLineIds::Run> runs;
    std::vector<int32_t> starts;
    for (int y = 0; y < CScanLineIds::kLines; ++y) {
        // Line y starts at run 4 * y, and a run lasts until the next one's x, so the run at 18944
        // closes the line.
        starts.push_back(static_cast<int32_t>(runs.size()));
        runs.push_back({0, 1});
        runs.push_back({100, static_cast<int16_t>(y < 50 ? 4 : 2)});
        runs.push_back({18900, 3});
        runs.push_back({static_cast<int16_t>(18944), 0});
    }
    CScanLineIds r;
    r.Set(runs, starts, "bands");
    return r;
}

TEST(Raster, FillWrapsAtTheEdgeAndRowsOutsideRepeatTheEdge)
{
    CScanLineIds r = Bands();
    int out[8];
    r.FillId(18940, 200, out, 8);
    EXPECT_EQ(std::vector<int>(out, out + 8), (std::vector<int>{3, 3, 3, 3, 1, 1, 1, 1}));
    EXPECT_EQ(r.GetId(-1, 200), 3);
    EXPECT_EQ(r.GetId(5, 7296), 0);
    r.FillId(150, -5, out, 1);
    EXPECT_EQ(out[0], 4);
}

TEST(Raster, SquaresCountAndFindTheNearestPixels)
{
    CScanLineIds r = Bands();
    EXPECT_EQ(r.CountIds(300, 300, 16, nullptr), 1);
    int counts[2021];
    // The point is the square's top left: columns 90..99 over 20 rows give 200.
    EXPECT_EQ(r.CountIds(90, 300, 20, counts), 2);
    EXPECT_EQ(counts[1], 200);
    EXPECT_EQ(r.FindClosestMatch(300, 300, 2, 16, nullptr), 0);
    EXPECT_EQ(r.FindClosestMatch(300, 300, 1, 16, nullptr), -1);
    // Distances are squared: from x 95 to 100 is 5 * 5 = 25.
    EXPECT_EQ(r.FindClosestMatch(95, 300, 2, 16, nullptr), 25);
    int ids[3], dists[3];
    r.FindClosestMatches(95, 300, 16, ids, dists, 3, nullptr);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(dists[2], 1000000);
    EXPECT_EQ(r.GetClosestLand(95, 300, 1, nullptr), 2);
    EXPECT_EQ(r.GetClosestLand(500, 300, 2, nullptr), 2);  // nothing else near
}

TEST(Raster, BrokenTablesAreRefusedNamingThem)
{
    CScanLineIds r;
    try {
        r.Set({{0, 1}}, std::vector<int32_t>(CScanLineIds::kLines, 0), "Map/id.tbl");
        FAIL();
    } catch (const CFatalError& e) {
        EXPECT_NE(std::string(e.what()).find("Map/id.tbl"), std::string::npos);
    }
    EXPECT_THROW(r.Load("Map/no such id.tbl"), CFatalError);
}

}  // namespace
