// The unexplored-area grid: reset and show-all, the fade rules of a grid
// point, the update around a revealed province across the wrap, and the
// table's reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Fatal.h"
#include "foundation/GamePaths.h"
#include "map/Incognita.h"
#include "map/MapCodec.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

class IncognitaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGameMap::Init();
        // Grid cell 0 (and every other) lists provinces 1..5 at positions 1..5.
        std::vector<int32_t> grid(CGameMapCodec::kGridValues, 0);
        for (int c = 0; c < 40; ++c)
            for (int k = 1; k <= 5; ++k)
                grid[static_cast<size_t>(c * 256 + k)] = k;
        codec.SetIdGrid(grid.data());
        incognita.SetCodec(&codec);
        const int terrain[6] = {5, 0, 5, 6, 0, 5};
        for (int id = 0; id <= 5; ++id) {
            P(id).terrain = terrain[id];
            P(id).knownToPlayer = 0;
        }
    }
    void TearDown() override { CGameMap::ShutDown(); }
    static CProvince& P(int id) { return *CProvince::GetProvince(id); }
    static CIncognita::GridStruct R(int p0, int p1, int w1)
    {
        return CIncognita::GridStruct{{static_cast<uint8_t>(p0), static_cast<uint8_t>(p1), 0, 0},
                                      {0, static_cast<uint8_t>(w1), 255, 255}};
    }

    CGameMapCodec codec;
    CIncognita incognita;
};

TEST_F(IncognitaTest, ResetHidesAndShowAllShowsEveryPoint)
{
    incognita.Reset();
    EXPECT_EQ(incognita.Fade(0, 0), 127);
    EXPECT_EQ(incognita.Fade(591, 227), 127);
    incognita.ShowAll();
    EXPECT_EQ(incognita.Fade(300, 100), 0);
}

TEST_F(IncognitaTest, TheFadeOfAPointFollowsItsNearestProvinces)
{
    struct Case {
        int p0, p1, w1;
        int revealed0, revealed1;
        int weight;
    } cases[] = {
        {1, 4, 40, 0, 1, 40},    // hidden land: the distance to known land
        {1, 4, 40, 0, 0, 255},   // nothing known near: fully faded
        {1, 4, 40, 1, 0, 0},     // known land is shown
        {1, 3, 40, 0, 0, 0},     // next to terrain 6: always shown
        {0, 2, 30, 0, 1, 30},    // no province: the distance to known sea
        {0, 2, 30, 0, 0, 255},
        {2, 1, 50, 0, 1, 50},    // hidden sea: the distance to known land
        {2, 5, 100, 1, 0, 155},  // known sea near hidden sea
        {2, 5, 100, 1, 1, 0},
    };
    for (const Case& c : cases) {
        P(c.p0).knownToPlayer = c.revealed0;
        P(c.p1).knownToPlayer = c.revealed1;
        EXPECT_EQ(incognita.GetWeight(10, 10, R(c.p0, c.p1, c.w1)), c.weight)
            << c.p0 << " " << c.p1 << " " << c.revealed0 << c.revealed1;
        P(c.p0).knownToPlayer = P(c.p1).knownToPlayer = 0;
    }
}

TEST_F(IncognitaTest, RevealingAProvinceAtTheWrapUpdatesBothSides)
{
    for (int row = 0; row < CIncognita::kRows; ++row)
        for (int column = 0; column < CIncognita::kColumns; ++column)
            incognita.SetRecord(column, row, R(1, 0, 255));
    P(1).knownToPlayer = 1;
    P(1).boundingBox[0] = 20;
    P(1).boundingBox[1] = 320;
    P(1).boundingBox[2] = 200;
    P(1).boundingBox[3] = 400;
    incognita.Reset();
    incognita.UpdateIncognita(1);
    EXPECT_EQ(incognita.Fade(0, 10), 0);
    EXPECT_EQ(incognita.Fade(591, 10), 0);  // 64 pixels west, across the wrap
    EXPECT_EQ(incognita.Fade(7, 14), 0);
    EXPECT_EQ(incognita.Fade(20, 10), 127);  // beyond the box and its margin
    EXPECT_EQ(incognita.Fade(0, 6), 127);
    incognita.UpdateIncognita(5000);  // outside the slots: nothing happens
}

TEST_F(IncognitaTest, AMissingOrShortTableIsAnErrorNamingIt)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "incognita_table";
    std::filesystem::create_directories(folder / "Map");
    SetGameFoldersForTest(folder.c_str(), folder.c_str());
    for (const bool present : {false, true}) {
        if (present)
            std::ofstream(folder / "Map/incgrid.tbl", std::ios::binary) << std::string(1000, '\1');
        try {
            incognita.Load("Map/incgrid.tbl");
            ADD_FAILURE() << (present ? "a short table was taken" : "a missing table was taken");
        } catch (const CFatalError& e) {
            EXPECT_NE(std::string(e.what()).find("Map/incgrid.tbl"), std::string::npos) << e.what();
        }
    }
    SetGameFoldersForTest(nullptr, nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
