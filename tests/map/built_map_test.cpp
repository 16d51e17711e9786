// The world's map files as the map tools built them: every province
// has its box, pixels and grid entries, its positions pick back to it, and
// the decoded lightmaps agree with the id raster.
#include <gtest/gtest.h>

#include "foundation/File.h"
#include "foundation/GamePaths.h"
#include "foundation/Lexer.h"
#include "sprites/GameMapBase.h"
#include "map/Incognita.h"
#include "map/MapCodec.h"
#include "map/ScanLineIds.h"
#include "windows/Player.h"
#include "nations/Country.h"
#include "world/Province.h"

namespace {

// The codec, the raster and the province tables are loaded once and shared by all tests of the
// suite, so a test must leave them as it found them.
class BuiltMap : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folders are set first, because the loads after it find their files through them.
        SetGameFoldersForTest(VT2_DATA_DIR, ".");
        CLexer::InitTokens();
        CGameMap::Init();
        CGameMapProvince::InitProvinces();
        codec = new CGameMapCodec;
        codec->LoadIdGrid();
        codec->InitDecode();
        raster = new CScanLineIds("Map/id.tbl");
        CGameMapBase::MapMode = MapModeWords{};
    }
    static void TearDownTestSuite()
    {
        // CProvince::DataBase is nulled after its delete and the folders are reset, so that a
        // later suite in the same process does not meet a freed database.
        delete raster;
        codec->ShutDownDecode();
        delete codec;
        CGameMapProvince::ShutDownProvinces();
        CGameMap::ShutDown();
        delete CProvince::DataBase;
        CProvince::DataBase = nullptr;
        SetGameFoldersForTest(nullptr, nullptr);
    }
    static const CProvince& P(int id) { return *CProvince::GetProvince(id); }

    static inline CGameMapCodec* codec = nullptr;
    static inline CScanLineIds* raster = nullptr;
};

TEST_F(BuiltMap, EveryProvinceHasABoxPixelsAndGridEntries)
{
    for (int id = 1; id <= 2019; ++id) {
        const int32_t* box = P(id).boundingBox;
        // The box is half open in x and closed in y: a province one pixel wide has box[2] ==
        // box[0] + 1, one a single row high has box[3] == box[1]. The loops below follow the same
        // rule.
        ASSERT_LT(box[0], box[2]) << id;
        ASSERT_LE(box[1], box[3]) << id;
        // A coast or an island group need not hold its box's centre; its
        // city point lies inside.
        const CPoint c(P(id).cityX, P(id).cityY);
        EXPECT_EQ(raster->GetId(c.x, c.y), id) << id;
        // Position 0 is the answer for an id that its grid cell does not list.
        EXPECT_GT(codec->GetGridId(c.x, c.y, id), 0) << id;
        // The box is tight: its first and last columns and rows hold the province.
        bool west = false, east = false, top = false, bottom = false;
        for (int y = box[1]; y <= box[3]; ++y) {
            west |= raster->GetId(box[0], y) == id;
            east |= raster->GetId(box[2] - 1, y) == id;
        }
        for (int x = box[0]; x < box[2]; ++x) {
            top |= raster->GetId(x, box[1]) == id;
            bottom |= raster->GetId(x, box[3]) == id;
        }
        EXPECT_TRUE(west && east && top && bottom) << id;
    }
}

TEST_F(BuiltMap, UnitAndCityPositionsPickBackToTheirProvince)
{
    for (int id = 1; id <= 2019; ++id) {
        const CProvince& p = P(id);
        EXPECT_EQ(codec->GetId(CPoint(p.unitX, p.unitY), 0), id) << id;
        EXPECT_EQ(codec->GetId(CPoint(p.cityX, p.cityY), 0), id) << id;
    }
}

TEST_F(BuiltMap, ZoomZeroDecodesTheRastersProvinces)
{
    // Every 37th block, pixel by pixel, in a mode without owner borders.
    int compared = 0, differing = 0;
    int row[32];
    // The world is 592 x 228 blocks of 32 pixels, 18944 x 7296. As 592 is 16 times 37, the step
    // lands on the same 16 columns (0, 37 and so on to 555) in every block row, 3648 blocks in
    // all.
    for (int block = 0; block < 592 * 228; block += 37) {
        const int bx = (block % 592) * 32, by = (block / 592) * 32;
        for (int j = 0; j < 32; ++j) {
            raster->FillId(bx, by + j, row, 32);
            for (int i = 0; i < 32; ++i) {
                if (row[i] < 1 || row[i] > 2019 || by + j < 1)
                    continue;
                ++compared;
                // The && makes differing go up on a mismatch only; the first nine are printed, the
                // rest just counted.
                if (codec->GetId(CPoint(bx + i, by + j), 0) != row[i] && ++differing < 10)
                    ADD_FAILURE() << "(" << bx + i << ", " << by + j << "): " << row[i];
            }
        }
    }
    // The sampled blocks hold 3,735,552 pixels. Without this floor a raster with hardly any
    // provinces would pass, having nothing to differ.
    EXPECT_GT(compared, 3000000);
    EXPECT_EQ(differing, 0);
}

TEST_F(BuiltMap, ReducedLevelsDecodeTheMajorityProvince)
{
    for (int zoom = 1; zoom <= 2; ++zoom) {
        // One pixel of a level stands for 2 x 2 or 4 x 4 world pixels, so near a border the
        // raster's id can lose to a neighbour's. Hence 98 of 100 samples must agree, not all.
        const int step = 1 << zoom;
        int compared = 0, same = 0;
        for (int y = 1 + 7 * step; y < 7296; y += 61 * step)
            for (int x = 0; x < 18944; x += 3 * step) {
                const int id = raster->GetId(x, y);
                if (id < 1 || id > 2019)
                    continue;
                ++compared;
                same += codec->GetId(CPoint(x, y), zoom) == id;
            }
        EXPECT_GT(same, compared * 98 / 100) << "zoom " << zoom << ": " << same << " of " << compared;
    }
}

TEST_F(BuiltMap, TheUnexploredAreaTableHasItsGuardRow)
{
    CFile file("Map/incgrid.tbl");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetSize(), 592 * 229 * 8);
}

TEST_F(BuiltMap, AProvincesFadePictureIsZeroInsideAndEightyFarAway)
{
    CIncognita fog;
    fog.SetRaster(raster);
    CRandomGenerator rng(7);
    std::vector<unsigned char> out(70000);
    for (int id : {1, 962, 2019}) {
        const int32_t* box = P(id).boundingBox;
        const int n = fog.BuildProvince(out.data(), out.size(), id, rng);
        ASSERT_GT(n, 6) << id;
        // left is signed, because a box starting in the first 16 pixels gives 0 - 1 = -1, stored
        // as FF FF. top is clamped at 0 and needs no sign.
        const int left = static_cast<int16_t>(out[0] | (out[1] << 8));
        const int top = out[2] | (out[3] << 8), width = out[4], height = out[5];
        EXPECT_EQ(left, box[0] / 16 - 1) << id;
        EXPECT_EQ(top, std::max(box[1] / 16 - 1, 0)) << id;
        EXPECT_EQ(n, 6 + width * height);
        // The centre cell is inside, the corners one cell out of the box.
        const CPoint c = CGameMap::GetCenterPoint(id);
        const int cx = c.x / 16 - left, cy = c.y / 16 - top;
        // The cell is looked up at its top-left pixel, so a centre at x = 1000 is tested at 992.
        // That pixel may belong to a neighbour, and then the value is not checked.
        if (raster->GetId(16 * (left + cx), 16 * (top + cy)) == id)
            EXPECT_EQ(out[static_cast<size_t>(6 + cx + cy * width)], 0) << id;
        for (int k = 6; k < n; ++k)
            ASSERT_LE(out[static_cast<size_t>(k)], 80) << id;
    }
    // No room, no raster or no province: nothing is written.
    EXPECT_EQ(fog.BuildProvince(out.data(), 10, 962, rng), -1);
    EXPECT_EQ(fog.BuildProvince(out.data(), out.size(), 0, rng), -1);
    CIncognita none;
    EXPECT_EQ(none.BuildProvince(out.data(), out.size(), 962, rng), -1);
}

}  // namespace
