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

TEST(BattleFigures, PhaseSharesAreTenthsTruncatedEachOnItsOwn)
{
    struct Row {
        float a, d;
        int shareA, shareD;
    } rows[] = {{3.0f, 1.0f, 7, 2}, {0.0f, 0.0f, 5, 5}, {1.0f, 1.0f, 5, 5}, {1.0f, 0.0f, 10, 0}, {-1.0f, 0.5f, 5, 5}};
    for (const Row& r : rows) {
        int a = -1, d = -1;
        CBattleWindow::PhaseShares(r.a, r.d, a, d);
        EXPECT_EQ(a, r.shareA) << r.a << " against " << r.d;
        EXPECT_EQ(d, r.shareD) << r.a << " against " << r.d;
    }
}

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
        p.terrain = r.terrain;
        p.winter = r.winter;
        EXPECT_STREQ(CBattleWindow::BattlefieldFile(p, r.type), r.file) << "terrain " << r.terrain;
    }
}

}  // namespace
