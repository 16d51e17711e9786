// The siege window as the player meets it: Spain's game of the sample
// scenario, where a foreign army besieges one of Spain's provinces. Spain
// sees the siege from the province but may give no siege orders.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "foundation/NewText.h"
#include "interface/ButtonDB.h"
#include "military/Combat.h"
#include "military/SiegeCombat.h"
#include "nations/Country.h"
#include "windows/BattleWindow.h"
#include "windows/Player.h"
#include "world/City.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

class SiegeWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        for (int id = 1; id <= 2019 && besieged == 0; ++id)
            if (CProvince* p = CProvince::GetProvince(id); p && p->UnderSiege())
                besieged = id;
    }
    harness::GameHarness game;
    CGXPlayer* player = nullptr;
    int besieged = 0;
};

TEST_F(SiegeWindows, ABesiegedProvinceShowsItsSiegeWithTheOrdersDisabledForOneNotBesieging)
{
    if (besieged == 0)
        GTEST_SKIP() << "no siege in the sample game";
    player->selection->DeSelectAll();
    CGameMapProvince::nSelected = besieged;
    player->SwitchState(STATE_SIEGE);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(player->currentState, STATE_SIEGE);
    auto* w = dynamic_cast<CSiegeWindow*>(player->GetWindow(STATE_SIEGE));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->siegeProvince, besieged);
    EXPECT_EQ(player->SiegeWindowProvince(), besieged);
    CGXCombat* siege = w->CitySiege();
    ASSERT_NE(siege, nullptr);
    bool spainBesieges = false;
    for (CGXCountryID id : siege->GetAttacker()->GetCountries())
        spainBesieges = spainBesieges || id == player->GetCountryID();
    const CPoint at = w->GetPosition();
    const struct {
        int id, centre;
    } buttons[] = {{BUTTON_CREATE_COVER, 38}, {BUTTON_ASSAULT, 112}, {BUTTON_DETACH_SIEGE, 186}};
    for (const auto& b : buttons) {
        CGXInterfaceBaseBtn* button = player->buttonDB->buttons[b.id];
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetPosition().x + button->GetWidth() / 2, at.x + b.centre) << b.id;
        EXPECT_EQ(button->GetPosition().y + button->GetHeight() / 2, at.y + 319) << b.id;
        if (!spainBesieges)
            EXPECT_EQ(button->disabled, 1) << b.id;
    }
    // What the player sees: the sides, the siege level, the values and the
    // disabled orders.
    ASSERT_TRUE(game.Frames(1));
    // (The map and its rollover box are another test's.)
    EXPECT_TRUE(game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "siege_window", {{224, 0, 800, 600}}));
    // The siege level's rollover by the siege's value.
    CSprite* levels = w->siegeLevels;
    const CPoint l = levels->GetPosition();
    if (siege->GetSiegeCombat()) {
        const char* got = w->GetInstantRollover(l.x + 2, l.y + 2);
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, TextStrings.GetString(CSiegeWindow::SiegeKey(siege->GetSiegeCombat()->GetSiegeValue())));
    }
}

}  // namespace
