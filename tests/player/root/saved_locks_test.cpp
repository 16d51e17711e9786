// Knob locks of the treasury and religion sliders through a real save and
// load: Spain's game of the sample scenario in the game harness, knobs
// locked, the game saved, the locks taken off, the saved game loaded as the
// game menu loads it; the loaded game's sliders are locked again and the
// treasury window draws its locked knob on its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameHarness.h"
#include "interface/ButtonDB.h"
#include "interface/Slider.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "windows/TreasuryWindow.h"

namespace {

CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

void Lock(CSlider& s)
{
    s.knob->SetDisableFrame();
    s.knob->disabled = 1;
}

TEST(SavedLocks, KnobLocksComeBackWithTheLoadedGameAndTheLockedKnobStaysOnItsRow)
{
    harness::GameHarness game;
    ASSERT_TRUE(game.Start());
    CGXPlayer* player = game.Player();
    // The land knob locked where the open window placed it, as the player's
    // double click locks it.
    CSprite* budget = player->buttonDB->buttons[BUTTON_SET_BUDGET];
    CPoint c = Centre(*budget);
    game.Click(c.x, c.y);
    ASSERT_EQ(player->currentState, STATE_TREASURY);
    auto* window = dynamic_cast<CTreasuryWindow*>(player->GetWindow(STATE_TREASURY));
    ASSERT_NE(window, nullptr);
    CSlider& land = *window->SliderOf(CTreasuryWindow::kLand);
    const CPoint knobAt = land.knob->GetPosition();
    land.knob->pressX = knobAt.x;
    land.knob->pressY = knobAt.y;
    Lock(land);
    Lock(player->religionSliders[3]);
    game.PressKey(harness::kKeyEscape);
    ASSERT_TRUE(game.Frames(1));

    ASSERT_NE(gpGame->SaveAs("Scenarios/locks.gxg"), 0);
    std::ifstream in(game.UserFolder() / "Scenarios" / "locks.gxg", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string treasury = "treasury = {";
    for (int i = 0; i < 6; ++i)
        treasury += i == CGXCountry::kShareLand ? " 1" : " 0";
    treasury += " }";
    EXPECT_NE(text.str().find(treasury), std::string::npos) << "the save lacks " << treasury;
    EXPECT_NE(text.str().find("religion = { 0 0 0 1 0 0 0 0 0 0 0 }"), std::string::npos)
        << "the save lacks the religion locks";
    land.knob->Enable();
    player->religionSliders[3].knob->Enable();
    // As a program that starts with the saved game knows nothing of the
    // knob's last press.
    land.knob->pressX = land.knob->pressY = 0;

    ASSERT_TRUE(gpGame->RequestLoad("Scenarios/locks.gxg"));
    for (int n = 0; n < 50 && gpGame->m_bLoadRequested; ++n)
        ASSERT_TRUE(game.Frames(1));
    ASSERT_TRUE(game.Frames(2));
    ASSERT_NE(gpPlayer, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(gpPlayer->treasurySliders[i].knob->IsLocked(), i == CGXCountry::kShareLand) << "treasury " << i;
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(gpPlayer->religionSliders[i].knob->IsLocked(), i == 3) << "religion " << i;

    // The loaded game's window: the locked knob on the land row, where its
    // value puts it.
    budget = gpPlayer->buttonDB->buttons[BUTTON_SET_BUDGET];
    c = Centre(*budget);
    game.Click(c.x, c.y);
    ASSERT_EQ(gpPlayer->currentState, STATE_TREASURY);
    window = dynamic_cast<CTreasuryWindow*>(gpPlayer->GetWindow(STATE_TREASURY));
    ASSERT_NE(window, nullptr);
    CSlider& loaded = *window->SliderOf(CTreasuryWindow::kLand);
    ASSERT_TRUE(loaded.knob->IsLocked());
    const CPoint bar = loaded.GetPosition();
    const CPoint knob = loaded.knob->GetPosition();
    EXPECT_GE(knob.x + loaded.knob->GetWidth() / 2, bar.x) << "the locked knob left its bar";
    EXPECT_LE(knob.x + loaded.knob->GetWidth() / 2, bar.x + loaded.GetWidth()) << "the locked knob left its bar";
    EXPECT_EQ(knob.y + loaded.knob->GetHeight() / 2, bar.y + loaded.GetHeight() / 2) << "the locked knob left its row";
}

}  // namespace
