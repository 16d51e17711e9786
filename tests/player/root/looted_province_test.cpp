// A looted province in the province window, as the player opens it: the
// sample scenario's Huaiota in the new world (282), which nobody owns, lies
// looted until October 1492; once Spain knows it and the map shows it, a
// click on it shows its window over the looted landscape.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "MapPoints.h"
#include "map/GameMap.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr int kLooted = 282;

TEST(LootedProvince, ItsWindowShowsTheLootedLandscape)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    ASSERT_TRUE(CProvince::GetProvince(kLooted)->looted);
    CGameMap::Reveal(player->GetCountryID(), kLooted);
    CGameMapView::CenterOn(kLooted);
    ASSERT_TRUE(game.Frames(1));
    const CPoint at = mappoints::ProvincePoint(player, kLooted, SELECTION_NO_OWNER);
    game.Click(at.x, at.y);
    ASSERT_TRUE(game.Frames(2));
    ASSERT_EQ(player->currentState, STATE_PROVINCE);
    ASSERT_EQ(CGameMapProvince::nSelected, kLooted);
    // The map beside the side bar is not what this is about.
    EXPECT_TRUE(game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "looted_province_window", {{240, 0, 799, 599}}));
}

}  // namespace
