// The land battle window: what it shows of a battle, worked out from the
// battle's figures.
#include <gtest/gtest.h>

#include <cstring>

#include "military/Combat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "windows/BattleWindow.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

// Each share is ten times the side's part of the total with the fraction cut off, and the cut
// tenths go to nobody: 3 against 1 gives 7.5 and 2.5, so 7 and 2, which add up to 9. A total of
// zero or less has no proportion to show and gives 5 and 5, as for 0 against 0 and for -1 against
// 0.5.
TEST(BattleFigures, PhaseSharesAreTenthsTruncatedEachOnItsOwn)
{
    struct Row {
        float a, d;
        int shareA, shareD;
    } rows[] = {{3.0f, 1.0f, 7, 2}, {0.0f, 0.0f, 5, 5}, {1.0f, 1.0f, 5, 5}, {1.0f, 0.0f, 10, 0}, {-1.0f, 0.5f, 5, 5}};
    for (const Row& r : rows) {
        // No row expects -1, so a share that PhaseShares leaves unwritten fails the comparison.
        int a = -1, d = -1;
        CBattleWindow::PhaseShares(r.a, r.d, a, d);
        EXPECT_EQ(a, r.shareA) << r.a << " against " << r.d;
        EXPECT_EQ(d, r.shareD) << r.a << " against " << r.d;
    }
}

// Zero stands without a sign and a positive difference gets its plus. The three calls share one
// buffer, so each must write over the text before it and end its own string.
TEST(BattleFigures, TheModifierDifferenceCarriesItsSign)
{
    char text[16];
    CBattleWindow::ModifierText(text, sizeof text, 0);
    EXPECT_STREQ(text, "0");
    CBattleWindow::ModifierText(text, sizeof text, 2);
    EXPECT_STREQ(text, "+2");
    CBattleWindow::ModifierText(text, sizeof text, -1);
    EXPECT_STREQ(text, "-1");
}

// The frame rises from 0 to 8 as the first side's odds fall: 6 against 1.5 is a ratio of 4 and
// gives 0, even strengths give 4, and 1 against 5 gives 8. The ratio 0.33 is tested as 3.3 against
// 10 because a side below 1 is raised to 1 first: 0.33 against 1 would come out even.
TEST(BattleFigures, OddsClassesFollowTheSingleThresholdsAndCountWeakSidesAsOne)
{
    struct Row {
        float a, d;
        int frame;
    } rows[] = {
        {6.0f, 1.5f, 0}, {3.0f, 1.0f, 1}, {2.0f, 1.0f, 2}, {1.5f, 1.0f, 3}, {1.0f, 1.0f, 4},
        {0.66f, 1.0f, 4},  // the float ratio equals the float threshold
        {1.0f, 2.0f, 5},   {0.33f * 10, 10.0f, 6}, {1.0f, 4.0f, 7}, {1.0f, 5.0f, 8},
        {0.3f, 1.0f, 4},   // a strength of 0.3 counts as 1
    };
    for (const Row& r : rows)
        EXPECT_EQ(CBattleWindow::OddsClass(r.a, r.d), r.frame) << r.a << " against " << r.d;
}

// The bounds of each band belong to no row: infantry is dy 209 to 237, cavalry 239 to 273,
// artillery 276 to 309, and dx must lie within 87 to 136. A null key means that no row is under
// the point. With the last argument true, a point in the infantry band gives CRBWAR instead.
TEST(BattleFigures, TroopRowBandsLeaveTheirEdgesOut)
{
    struct Row {
        int dx, dy;
        const char* key;
    } rows[] = {
        {100, 209, "CRBINF"}, {100, 208, nullptr}, {100, 238, nullptr}, {100, 239, "CRBCAV"},
        {100, 274, nullptr},  {100, 275, nullptr}, {100, 276, "CRBART"}, {100, 310, nullptr},
        {86, 220, nullptr},   {87, 220, "CRBINF"}, {136, 220, "CRBINF"}, {137, 220, nullptr},
    };
    for (const Row& r : rows) {
        const char* key = CBattleWindow::TroopRowKey(r.dx, r.dy, false);
        if (r.key)
            EXPECT_STREQ(key, r.key) << r.dx << ", " << r.dy;
        else
            EXPECT_EQ(key, nullptr) << r.dx << ", " << r.dy;
    }
    EXPECT_STREQ(CBattleWindow::TroopRowKey(100, 220, true), "CRBWAR");
}

// Winter changes the picture for terrains 1 and 2 but not for terrain 3, which keeps its one file
// with winter set. An assault takes its own picture where a land battle on the same terrain 0
// shows the plains.
TEST(BattleFigures, TheBattlefieldFollowsTerrainWinterAndAssault)
{
    CProvince p;
    struct Row {
        int terrain;
        int winter;
        int type;
        const char* file;
    } rows[] = {
        {0, 0, kCombatLand, "GFX/Interface/CRB/combatbg_plains1.bmp"},
        {1, 0, kCombatLand, "GFX/Interface/CRB/combatbg_forest1.bmp"},
        {1, 1, kCombatLand, "GFX/Interface/CRB/combatbg_forestwinter1.bmp"},
        {2, 1, kCombatLand, "GFX/Interface/CRB/combatbg_mountainwinter1.bmp"},
        {3, 1, kCombatLand, "GFX/Interface/CRB/combatbg_desert1.bmp"},
        {4, 0, kCombatLand, "GFX/Interface/CRB/combatbg_marsh1.bmp"},
        {7, 0, kCombatLand, "GFX/Interface/CRB/combatbg_sea1.bmp"},
        {0, 0, kCombatAssault, "GFX/Interface/CRB/combatbg_assault.bmp"},
    };
    for (const Row& r : rows) {
        // One province serves all the rows, so each row sets both fields and nothing carries over
        // from the row before.
        p.terrain = r.terrain;
        p.winter = r.winter;
        EXPECT_STREQ(CBattleWindow::BattlefieldFile(p, r.type), r.file) << "terrain " << r.terrain;
    }
}


TEST(NavalFigures, ShipsAndSmokeTakeTheirLevelsRowAndOutsideLevelsTheNearest)
{
    // Level 1 against level 3.
    EXPECT_EQ(CNavalBattleWindow::ShipPlace(true, 1), CPoint(40, 79));
    EXPECT_EQ(CNavalBattleWindow::ShipPlace(false, 3), CPoint(102, 103));
    EXPECT_EQ(CNavalBattleWindow::SmokeCount(1), 2);
    EXPECT_EQ(CNavalBattleWindow::SmokePlace(true, 1, 0), CPoint(60, 94));
    EXPECT_EQ(CNavalBattleWindow::SmokePlace(true, 1, 1), CPoint(50, 97));
    EXPECT_EQ(CNavalBattleWindow::SmokeCount(3), 4);
    EXPECT_EQ(CNavalBattleWindow::SmokePlace(false, 3, 3), CPoint(98, 97));
    // Level 4: four smokes at the level-3 points, its own ships.
    EXPECT_EQ(CNavalBattleWindow::SmokeCount(4), 4);
    // The indexes run to 3 because level 4 has four smokes. The points are compared with level 3's
    // own answers, so moving that layout needs no change here.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CNavalBattleWindow::SmokePlace(true, 4, i), CNavalBattleWindow::SmokePlace(true, 3, i)) << i;
    EXPECT_EQ(CNavalBattleWindow::ShipPlace(true, 4), CPoint(30, 72));
    // Outside 1..4 the nearest row.
    struct Row {
        int level, row;
    } rows[] = {{-3, 0}, {0, 0}, {1, 0}, {4, 3}, {5, 3}, {99, 3}};
    // LayoutRow is the level held within 1 to 4, less one: -3 becomes 1 and gives row 0, 99
    // becomes 4 and gives row 3.
    for (const Row& r : rows)
        EXPECT_EQ(CNavalBattleWindow::LayoutRow(r.level), r.row) << r.level;
    // The same clamping must reach the functions that use the row: level 0 answers with level 1's
    // two smokes.
    EXPECT_EQ(CNavalBattleWindow::SmokeCount(0), 2);
    EXPECT_EQ(CNavalBattleWindow::ShipPlace(false, 7), CPoint(102, 98));
}

// The frame is held within 0 to 11, but the key is chosen from the value itself. So -5 and -6
// share frame 0 and still differ in their text, CRBSIEGE2 and CRBSIEGE1. The keys change at 9, 5,
// 3, 0 and below -5.
TEST(SiegeFigures, TheLevelFrameIsClampedAndTheRolloverFollowsTheValue)
{
    struct Row {
        int value, frame;
        const char* key;
    } rows[] = {{14, 11, "CRBSIEGE6"}, {11, 11, "CRBSIEGE6"}, {9, 9, "CRBSIEGE6"}, {8, 8, "CRBSIEGE5"},
                {5, 5, "CRBSIEGE5"},   {4, 4, "CRBSIEGE4"},   {3, 3, "CRBSIEGE4"}, {2, 2, "CRBSIEGE3"},
                {0, 0, "CRBSIEGE3"},   {-1, 0, "CRBSIEGE2"},  {-3, 0, "CRBSIEGE2"}, {-5, 0, "CRBSIEGE2"},
                {-6, 0, "CRBSIEGE1"}};
    for (const Row& r : rows) {
        EXPECT_EQ(CSiegeWindow::LevelFrame(r.value), r.frame) << r.value;
        EXPECT_STREQ(CSiegeWindow::SiegeKey(r.value), r.key) << r.value;
    }
}

}  // namespace
