// The in-game settings window over the menu's background: OK stores the five
// words and writes "config.gx", CANCEL puts the volumes back, the choices
// stand still in a network game, the fog flag, the highlight moving between
// rows, and the message settings page opened from it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "../sound/RecordingBackend.h"
#include "Elements/GX2Settings.h"
#include "PlayerFixture.h"
#include "world/Cheats.h"
#include "interface/GenericButton.h"
#include "interface/ListBox.h"
#include "interface/MessageSettingsPage.h"
#include "interface/Slider.h"
#include "session/EventTypes.h"
#include "session/MessageHandler.h"
#include "session/Settings.h"
#include "sound/Sound.h"
#include "windows/GameSettings.h"

namespace playertest {
namespace {

namespace fs = std::filesystem;

// Drives one settings window over a background sprite by feeding it mouse and tick events, then
// reads the results from the settings words, the recording sound and the written file. SetUp
// stores five different words before it builds the window, so a row that shows the wrong word
// gives itself away. The helpers share the current window: a row is ticked before it is clicked,
// and a row's choices are pressed after the row itself has been clicked. Volumes are checked in
// the sound record, saved values in the words and in the user folder's file.
class GameSettingsTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        parent = std::make_unique<CSprite>("GFX/settings/setupscreen_bg.bmp");
        parent->MoveTo(224, 76);
        sound = std::make_unique<soundtest::RecordingSound>();
        nomusic = 0;
        // ASSERT leaves SetUp at once when the music does not start; the window pointer then stays
        // null, and TearDown copes with that.
        ASSERT_EQ(gpSound->MusicPlay("music/frontend_overture.mp3"), 1);
        gpSettings->SetWord(CSettings::kWordGameSpeed, 4);
        gpSettings->SetWord(CSettings::kWordFogOfWar, 1);
        gpSettings->SetWord(CSettings::kWordAutosave, 2);
        gpSettings->SetWord(CSettings::kWordSoundVolume, 70);
        gpSettings->SetWord(CSettings::kWordMusicVolume, 60);
        window = std::make_unique<CGameSettings>(parent.get());
    }
    void TearDown() override
    {
        // The window was given a bare pointer to the parent sprite, so it has to go before the
        // parent does.
        window.reset();
        sound.reset();
        parent.reset();
        // The flag is static and outlives the test; left at 1 it would carry over into the next
        // one.
        CGXCheats::_isNoFogOfWar = 0;
        PlayerTest::TearDown();
    }
    int Send(int type, int x, int y)
    {
        // The base's Send is hidden by this one and must be named in full. The lambda looks up the
        // window at the time of the call, so a window replaced during a test gets the events.
        return InterfaceTest::Send(type, 0, x, y, [&](CGXInputEvent* e) { return window->Update(e); });
    }
    void Click(int x, int y)
    {
        Send(_CGXEVT_MOUSELBDOWN_, x, y);
        Send(_CGXEVT_MOUSELBUP_, x, y);
    }
    // Half sizes are whole numbers: a sprite at (300, 200) of 41 by 20 pixels gives (320, 210).
    static CPoint Centre(CSprite* s)
    {
        const CPoint p = s->GetPosition();
        return CPoint(p.x + s->GetWidth() / 2, p.y + s->GetHeight() / 2);
    }
    void ClickRow(int n)
    {
        Tick();  // the list places its rows as it passes them events
        CNewListBoxEntry* row = window->RowEntry(n);
        Click(row->x + 4, row->y + 4);
    }
    void Press(CSprite* button)
    {
        // Taken once, before the first event, so that press and release hit the same point
        // whatever the press changes.
        const CPoint at = Centre(button);
        Send(_CGXEVT_MOUSELBDOWN_, at.x, at.y);
        Send(_CGXEVT_MOUSELBUP_, at.x, at.y);
    }
    // The cast is unchecked: use it for the speed, fog and autosave rows, and Slider for the two
    // volume rows.
    CSettingBtnEntry* Choices(int n) { return static_cast<CSettingBtnEntry*>(window->RowEntry(n)); }
    CSettingSliderEntry* Slider(int n) { return static_cast<CSettingSliderEntry*>(window->RowEntry(n)); }
    void Tick()
    {
        CGXGenericEvent tick(_CGXEVT_TIMER_TICK_LOOP_, ALLID);
        window->Update(&tick);
    }
    int EffectVolume() const { return sound->record->effectVolume[0]; }
    int MusicVolume() const { return sound->record->musicVolume; }
    int32_t Word(int w) const { return gpSettings->GetWord(w); }

    std::unique_ptr<CSprite> parent;
    std::unique_ptr<soundtest::RecordingSound> sound;
    std::unique_ptr<CGameSettings> window;
};

TEST_F(GameSettingsTest, RowsShowTheWordsAndAClickMovesTheHighlight)
{
    EXPECT_EQ(window->RowValue(CGameSettings::kSpeed), 4);
    EXPECT_EQ(window->RowValue(CGameSettings::kFog), 1);
    EXPECT_EQ(window->RowValue(CGameSettings::kAutosave), 2);
    EXPECT_EQ(window->RowValue(CGameSettings::kEffects), 70);
    EXPECT_EQ(window->RowValue(CGameSettings::kMusic), 60);
    EXPECT_EQ(window->highlighted, nullptr);
    Tick();
    ClickRow(CGameSettings::kSpeed);
    EXPECT_EQ(window->highlighted, window->RowEntry(CGameSettings::kSpeed));
    EXPECT_TRUE(Choices(CGameSettings::kSpeed)->IsOpened());
    ClickRow(CGameSettings::kFog);
    EXPECT_EQ(window->highlighted, window->RowEntry(CGameSettings::kFog));
    // Opening one row closes the one that was open before.
    EXPECT_FALSE(Choices(CGameSettings::kSpeed)->IsOpened());
    EXPECT_TRUE(Choices(CGameSettings::kFog)->IsOpened());
    // The fog row's choices stand below the list, the first at y + 242.
    EXPECT_EQ(Choices(CGameSettings::kFog)->m_pChoiceButtons[0]->GetPosition(), CPoint(224 + 128, 76 + 242));
    // Eight choices have the indexes 0 to 7, so 7 is the last one that can be pressed.
    EXPECT_EQ(Choices(CGameSettings::kSpeed)->m_nCount, 8);
}

TEST_F(GameSettingsTest, OkWritesAllFiveWordsAndTheSettingsFile)
{
    Tick();
    ClickRow(CGameSettings::kSpeed);
    Press(Choices(CGameSettings::kSpeed)->m_pChoiceButtons[7]);
    EXPECT_EQ(window->speed, 7);
    ClickRow(CGameSettings::kAutosave);
    Press(Choices(CGameSettings::kAutosave)->m_pChoiceButtons[0]);
    // Set on the slider itself with no tick after it, so OK has to read the slider's present
    // value.
    Slider(CGameSettings::kEffects)->slider->value = 25.0f;
    // With the old file gone, the one read below can only come from this OK.
    fs::remove(user / "config.gx");
    Press(window->ok);
    EXPECT_EQ(window->done, 1);
    EXPECT_EQ(Word(CSettings::kWordGameSpeed), 7);
    EXPECT_EQ(Word(CSettings::kWordFogOfWar), 1);
    EXPECT_EQ(Word(CSettings::kWordAutosave), 0);
    EXPECT_EQ(Word(CSettings::kWordSoundVolume), 25);
    EXPECT_EQ(Word(CSettings::kWordMusicVolume), 60);
    std::ifstream file(user / "config.gx", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The size must be right before the copy below reads at a fixed offset into the bytes.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(CSettings::kRecordSize));
    int32_t speed = 0;
    std::memcpy(&speed, bytes.data() + CSettings::kOffGameSpeed, 4);
    EXPECT_EQ(speed, 7);
}

TEST_F(GameSettingsTest, OkWritesTheFileEvenWhenNothingChanged)
{
    // Rows and words agree here, so a window that saved only differences would leave the file
    // missing.
    fs::remove(user / "config.gx");
    Press(window->ok);
    EXPECT_TRUE(fs::exists(user / "config.gx"));
    EXPECT_EQ(Word(CSettings::kWordGameSpeed), 4);
}

TEST_F(GameSettingsTest, SlidersAreHeardAtOnceAndCancelPutsTheVolumesBack)
{
    ClickRow(CGameSettings::kMusic);
    Slider(CGameSettings::kMusic)->slider->value = 40.0f;
    Slider(CGameSettings::kEffects)->slider->value = 10.0f;
    // The tick carries the slider values to the sound; no button has been pressed yet.
    Tick();
    EXPECT_EQ(MusicVolume(), 40);
    EXPECT_EQ(EffectVolume(), 10);
    fs::remove(user / "config.gx");
    Press(window->cancel);
    EXPECT_EQ(window->done, 1);
    EXPECT_EQ(MusicVolume(), 60);
    EXPECT_EQ(EffectVolume(), 70);
    EXPECT_EQ(Word(CSettings::kWordMusicVolume), 60);
    EXPECT_EQ(Word(CSettings::kWordSoundVolume), 70);
    EXPECT_FALSE(fs::exists(user / "config.gx"));
}

TEST_F(GameSettingsTest, InANetworkGameTheChoicesStandStillAndTheSlidersWork)
{
    StartGame(false, true);
    ASSERT_TRUE(CGXGame::IsMultiPlayer());
    for (int row : {CGameSettings::kSpeed, CGameSettings::kFog, CGameSettings::kAutosave}) {
        SCOPED_TRACE(row);
        const int before = window->RowValue(row);
        ClickRow(row);
        // Picks a choice that is not the current one: speed 4, fog 1 and autosave 2 all lead to
        // button 0. Pressing the current choice would prove nothing.
        CGXMenuBtn* other = Choices(row)->m_pChoiceButtons[before == 0 ? 1 : 0];
        Press(other);
        EXPECT_EQ(other->disabled, 1);
        EXPECT_EQ(window->RowValue(row), before);
    }
    ClickRow(CGameSettings::kEffects);
    CSlider* slider = Slider(CGameSettings::kEffects)->slider;
    const float before = slider->value;
    Press(slider->left);
    EXPECT_LT(slider->value, before);
}

TEST_F(GameSettingsTest, OkSetsTheFogFlagFromTheFogWord)
{
    struct Case {
        int choice;  // 0 FEOPT_OFF, 1 FEOPT_ON
        int noFog;
    } cases[] = {{0, 1}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // OK has closed the window of the case before, so each case needs a new one, which also
        // reads the word that case stored.
        window = std::make_unique<CGameSettings>(parent.get());
        // Starts at the opposite of the expected flag: for choice 0 the flag goes in as 0 and must
        // come out as 1.
        CGXCheats::_isNoFogOfWar = 1 - c.noFog;
        // Cleared so that the 1 expected below belongs to this OK.
        player->fogRequest = 0;
        ClickRow(CGameSettings::kFog);
        Press(Choices(CGameSettings::kFog)->m_pChoiceButtons[c.choice]);
        Press(window->ok);
        EXPECT_EQ(Word(CSettings::kWordFogOfWar), c.choice);
        EXPECT_EQ(CGXCheats::_isNoFogOfWar, c.noFog);
        EXPECT_EQ(player->fogRequest, 1);
    }
}

TEST_F(GameSettingsTest, TheMessagesButtonOpensTheMessagePageUntilItCloses)
{
    Press(window->messages);
    ASSERT_NE(window->messagePage, nullptr);
    EXPECT_TRUE(gMessageHandler.IsActive());
    EXPECT_EQ(window->done, 0);
    // Only the page takes events now.
    Press(window->ok);
    EXPECT_EQ(window->done, 0);
    ASSERT_NE(window->messagePage, nullptr);
    Press(window->messagePage->cancel);
    EXPECT_EQ(window->messagePage, nullptr);
    EXPECT_FALSE(gMessageHandler.IsActive());
    EXPECT_EQ(window->done, 0) << "the settings window is still open";
    // The draw has no expectation of its own; it shows that the window can still be drawn after
    // its page is gone.
    SetBackBuffer(kWidth, kHeight);
    window->Draw(CGXDrawType(0));
}

}  // namespace
}  // namespace playertest
