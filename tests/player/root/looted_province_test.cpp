// A looted province in the province window, as the player opens it: the
// sample scenario with Huaiota in the new world (282), which nobody owns,
// looted until October 1492; once Spain knows it and the map shows it, a
// click on it shows its window over the looted landscape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameHarness.h"
#include "MapPoints.h"
#include "map/GameMap.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

constexpr int kLooted = 282;

harness::GameOptions LootedGame()
{
    harness::GameOptions o;
    const std::filesystem::path data =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "GXII Data Files";
    std::ifstream in(data / "Scenarios" / "discovery.gxg", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    o.scenarioText = text.str() + "\nprovince = { id = 282 date = { year = 1492 month = october day = 0 } looted = yes }\n";
    return o;
}

TEST(LootedProvince, ItsWindowShowsTheLootedLandscape)
{
    harness::GameHarness game(LootedGame());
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
    EXPECT_TRUE(game.MatchesGolden(VT2_TEST_SOURCE_DIR "/golden", "looted_province_window", {{240, 0, 799, 599}}));
}

}  // namespace
