// The realm windows through the interface root: Spain's game of the sample
// scenario in the game harness; each window opened as the player opens it
// (a side-bar button, or a button of the country window) and shut by
// Escape, or, for the domestic window, which has no close button, by a
// side-bar button.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "foundation/NewText.h"
#include "interface/ButtonDB.h"
#include "interface/GenericButton.h"
#include "windows/CountryWindow.h"
#include "windows/Player.h"

namespace {

CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

class RealmThroughTheRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        ASSERT_TRUE(game.Frames(1));
    }
    void ClickOn(CSprite& s)
    {
        const CPoint c = Centre(s);
        game.Click(c.x, c.y);
        ASSERT_TRUE(game.Frames(1));
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
};

TEST_F(RealmThroughTheRoot, SideBarButtonsOpenTheirWindowsAndEscapeShutsThem)
{
    const struct {
        GXButtonID button;
        CGXPlayerState state;
    } rows[] = {
        {BUTTON_VP, STATE_COUNTRY},         {BUTTON_MISSION, STATE_MISSION},
        {BUTTON_SET_BUDGET, STATE_TREASURY}, {BUTTON_VIEW_FINANCIAL, STATE_FINANCIAL},
        {BUTTON_MERCHANT, STATE_COT},       {BUTTON_COLONIST, STATE_COLONIST},
        {BUTTON_MISSIONARY, STATE_MISSIONARY},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.button));
        CSprite* b = player->buttonDB->buttons[row.button];
        ASSERT_NE(b, nullptr);
        ClickOn(*b);
        EXPECT_EQ(player->currentState, row.state);
        EXPECT_NE(player->GetWindow(row.state), nullptr);
        game.PressKey(harness::kKeyEscape);
        ASSERT_TRUE(game.Frames(1));
        EXPECT_NE(player->currentState, row.state) << "Escape leaves the window open";
        EXPECT_EQ(player->currentState, STATE_NONE);
    }
}

// The side bar's title follows the window the player opens: after the
// finances, the land and the naval military windows are named (before, the
// title stayed "Finances" over them).
TEST_F(RealmThroughTheRoot, TheSideBarsTitleNamesTheMilitaryWindows)
{
    ClickOn(*player->buttonDB->buttons[BUTTON_VIEW_FINANCIAL]);
    ASSERT_EQ(player->currentState, STATE_FINANCIAL);
    EXPECT_STREQ(player->subHeader, TextStrings.GetString("HEAD_FIN"));
    const struct {
        GXButtonID button;
        CGXPlayerState state;
        const char* title;
    } rows[] = {{BUTTON_VIEW_LAND, STATE_LAND_MILITARY, "MILLAND"},
                {BUTTON_VIEW_NAVAL, STATE_NAVAL_MILITARY, "MILNAVAL"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        ClickOn(*player->buttonDB->buttons[row.button]);
        ASSERT_EQ(player->currentState, row.state);
        EXPECT_STREQ(player->header, player->GetName());
        EXPECT_STREQ(player->subHeader, TextStrings.GetString(row.title));
    }
}

TEST_F(RealmThroughTheRoot, TheCountryWindowsButtonsOpenReligionDomesticPolicyAndVassals)
{
    const struct {
        const char* name;
        CGXPlayerState state;
    } rows[] = {{"religion", STATE_RELIGION}, {"domestic", STATE_DOMESTIC}, {"vassals", STATE_VASSAL}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ClickOn(*player->buttonDB->buttons[BUTTON_VP]);
        ASSERT_EQ(player->currentState, STATE_COUNTRY);
        auto* country = dynamic_cast<CCountryWindow*>(player->GetWindow(STATE_COUNTRY));
        ASSERT_NE(country, nullptr);
        CGXBtn* b = row.state == STATE_RELIGION   ? country->religionButton
                    : row.state == STATE_DOMESTIC ? country->domesticButton
                                                  : static_cast<CGXBtn*>(country->vassalButton);
        if (row.state == STATE_VASSAL && b->disabled) {
            // Spain has nobody to release in the sample: the button stays off
            // and a click on it changes nothing.
            ClickOn(*b);
            EXPECT_EQ(player->currentState, STATE_COUNTRY);
            game.PressKey(harness::kKeyEscape);
            ASSERT_TRUE(game.Frames(1));
            continue;
        }
        ClickOn(*b);
        EXPECT_EQ(player->currentState, row.state);
        if (row.state == STATE_DOMESTIC) {
            // The domestic window has no close button of its own: Escape
            // leaves it on the screen, a side-bar button leaves it.
            game.PressKey(harness::kKeyEscape);
            ASSERT_TRUE(game.Frames(1));
            EXPECT_EQ(player->currentState, STATE_DOMESTIC);
            ClickOn(*player->buttonDB->buttons[BUTTON_SET_BUDGET]);
            EXPECT_EQ(player->currentState, STATE_TREASURY);
        }
        game.PressKey(harness::kKeyEscape);
        ASSERT_TRUE(game.Frames(1));
        EXPECT_NE(player->currentState, row.state) << "Escape leaves the window open";
        EXPECT_NE(player->currentState, STATE_TREASURY) << "Escape leaves the window open";
        if (player->currentState == STATE_COUNTRY) {
            game.PressKey(harness::kKeyEscape);
            ASSERT_TRUE(game.Frames(1));
        }
    }
}

}  // namespace
