/*
 * Edits the game speed, fog, autosave and volumes in a panel whose rows hold the pending values
 * until OK. Each event goes to an open message page, else to the list, then OK, CANCEL and the
 * message button, and the first to answer ends the walk. The highlighted row alone works and shows
 * its controls, which matters because the rows place them in the same area below the list. Volumes
 * are played while still pending, so both OK and CANCEL finish by playing what the settings record
 * holds. Either one only sets done; the owner deletes the window afterwards.
 */
#include "windows/GameSettings.h"

#include <algorithm>
#include <cstdio>

#include "world/Cheats.h"
#include "foundation/NewText.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "interface/MessageSettingsPage.h"
#include "interface/Slider.h"
#include "session/Game.h"
#include "session/Settings.h"
#include "sound/Song.h"
#include "sound/Sound.h"
#include "windows/Player.h"

namespace {

// The game speed's eight choices, by index.
const char* const SpeedText2[CGameSettings::kSpeedChoices] = {
    "FEOPT_GAMESPEED0", "FEOPT_GAMESPEED1", "FEOPT_GAMESPEED2", "FEOPT_GAMESPEED3",
    "FEOPT_GAMESPEED4", "FEOPT_GAMESPEED5", "FEOPT_GAMESPEED6", "FEOPT_GAMESPEED7",
};

constexpr const char* kRowFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kCaptionFont = "GFX/fonts/garamond18bold.bmp";
constexpr const char* kValueFont = "GFX/fonts/garamond20bold.bmp";
constexpr const char* kHeaderFont = "GFX/fonts/garamond20bold.bmp";
constexpr const char* kMinus = "GFX/Interface/button area/btn_minus.bmp";
constexpr const char* kPlus = "GFX/Interface/button area/btn_plus.bmp";
constexpr const char* kKnob = "GFX/Interface/button area/btn_slider.bmp";
constexpr const char* kBar = "GFX/Interface/sprite_slider.bmp";

// Layout, relative to the parent's top-left corner.
constexpr int kChoiceX = 128, kChoiceTop = 242, kChoiceStep = 17;
constexpr int kSliderY = 320;
// Added to the row's own x when its value is printed, not to the parent's corner.
constexpr int kValueRight = 228;
// The list's right edge is 62 + 228 = 290, the same as kRuleRight, so the two rules span exactly
// its width. A change to one needs the other.
constexpr int kListX = 62, kListY = 72, kListWidth = 228, kListHeight = 188;
constexpr int kRuleLeft = 62, kRuleRight = 290, kUpperRule = 62, kLowerRule = 229;
constexpr int kHeaderY = 31;
constexpr int kMessagesX = 88, kMessagesY = 374, kMessagesWidth = 174;
constexpr int kCancelX = 88, kOkX = 182, kButtonsY = 403, kButtonWidth = 80;

unsigned short White() { return CVideo::TrueToHigh(255, 255, 255); }
unsigned short Gold() { return CVideo::TrueToHigh(255, 189, 0); }

// Without a settings record every word reads as 0.
int32_t Word(int index) { return gpSettings ? gpSettings->GetWord(index) : 0; }

// A text button at least `width` wide (wider when its caption needs it).
CGXGenericButton* TextButton(const char* key, int width)
{
    const char* caption = TextStrings.GetString(key);
    std::unique_ptr<CGXGenericButton> b = CaptionButton(caption, kRowFont, 0);
    if (b->GetWidth() < width)
        b = CaptionButton(caption, kRowFont, 0, width);
    return b.release();
}

// In a running network game the speed, fog and autosave stay as the host
// set them.
bool NetworkGameRunning() { return !CGXGame::InFrontEnd() && CGXGame::IsMultiPlayer(); }

}  // namespace

// ------------------------------------------------------------ rows

CSettingBtnEntry::CSettingBtnEntry(CFont* font, const char* label, int* bound, int count, const char* const* choices,
                                   const CPoint& parentPosition, int id)
    : COptionEntry(font, label, bound ? *bound : 0, count, choices, id), value(bound)
{
    for (int i = 0; i < m_nCount; ++i) {
        CGXMenuBtn* b = m_pChoiceButtons[i];
        // With the parent's top at 100, choice 3 stands at y 100 + 242 + 3 * 17 = 393. The group
        // position and the actual position are set to the same point.
        b->groupX = parentPosition.x + kChoiceX;
        b->groupY = parentPosition.y + kChoiceTop + kChoiceStep * i;
        b->MoveTo(b->groupX, b->groupY);
    }
}

int CSettingBtnEntry::Update(CGXEvent* event)
{
    // Names CFrontEndEntry directly, so an Update of COptionEntry's own would not run here; the
    // radio group is driven below instead.
    CFrontEndEntry::Update(event);
    if (!IsOpened())
        return 0;
    // Done on each event before the radio group sees it. It covers speed, fog and autosave, the
    // rows of this type; the volume sliders stay usable in a network game.
    if (NetworkGameRunning())
        for (int i = 0; i < m_nCount; ++i)
            ShowButtonDisabled(m_pChoiceButtons[i]);
    m_pRadio->Update(event);
    // Mirrors the choice into the window's field at once. Commit doesn't read that field; it asks
    // the row.
    if (value)
        *value = GetValue();
    return 0;
}

int CSettingBtnEntry::Draw(CGXDrawType type)
{
    CFrontEndEntry::Draw(type);
    CImage* screen = CVideo::pBackBuffer;
    // The test for zero choices must come before the clamp, whose upper bound would otherwise be
    // -1, below its lower one.
    if (!screen || m_nCount == 0)
        return 0;
    CFont* font = InterfaceFont(kRowFont);
    // Keeps the text lookup inside the array: with 8 choices, -1 shows the first and 9 shows the
    // last. Only the display is clamped, not the row's value.
    const int chosen = std::clamp(GetValue(), 0, m_nCount - 1);
    font->PrintDropRight(LocalText(m_pChoices[chosen]), x + kValueRight, y, screen, White());
    if (!IsOpened())
        return 0;
    m_pRadio->SetDestinationImage(screen);
    m_pRadio->Draw(type);
    const unsigned short grey = CVideo::TrueToHigh(128, 128, 128);
    // The captions are drawn here at offsets from each choice button, so they follow the buttons
    // if those move; the chosen one is white and the others grey.
    for (int i = 0; i < m_nCount; ++i) {
        const CPoint at = m_pChoiceButtons[i]->GetPosition();
        font->PrintDrop(LocalText(m_pChoices[i]), at.x + 22, at.y + 2, screen, i == chosen ? White() : grey);
    }
    return 0;
}

// The bound value is read once to place the knob and is never written back, so GetValue is the way
// to learn the current setting.
CSettingSliderEntry::CSettingSliderEntry(CFont* font, const char* label, int* value, int maximum,
                                         const CPoint& parentPosition, const CPoint& parentSize, int id)
    : CFrontEndEntry(font, label, " ", id), caption(label)
{
    slider = new CSlider(0.0f, static_cast<float>(maximum), value ? static_cast<float>(*value) : 0.0f, 1.0f, kMinus,
                         kPlus, kKnob, kBar);
    // Called after construction, because the starting value comes from the record and isn't
    // checked here against 0 to maximum.
    slider->Limit();
    slider->MoveTo(parentPosition.x + parentSize.x / 2 - slider->GetWidth() / 2, parentPosition.y + kSliderY);
}

CSettingSliderEntry::~CSettingSliderEntry() { delete slider; }

// The slider holds a float, and the cast drops the fraction: 49.9 is shown and stored as 49.
int CSettingSliderEntry::GetValue() const { return static_cast<int>(slider->value); }

int CSettingSliderEntry::Update(CGXEvent* event)
{
    CFrontEndEntry::Update(event);
    // Both sliders lie at the same spot under the list, so without this test one drag would move
    // the effects and the music volume together.
    if (IsChosen())
        slider->Update(event);
    return 0;
}

int CSettingSliderEntry::Draw(CGXDrawType type)
{
    CFrontEndEntry::Draw(type);
    CImage* screen = CVideo::pBackBuffer;
    if (!screen)
        return 0;
    // Sixteen characters hold any 32-bit number with its sign. The same text serves the row and
    // the larger figure under the slider.
    char number[16];
    std::snprintf(number, sizeof number, "%d", GetValue());
    InterfaceFont(kRowFont)->PrintRight(number, x + kValueRight, y, screen, White());
    if (!IsChosen())
        return 0;
    slider->SetDestinationImage(screen);
    slider->Draw(type);
    const CPoint at = slider->GetPosition();
    const int centre = at.x + slider->GetWidth() / 2;
    InterfaceFont(kCaptionFont)->PrintDropCenter(caption, centre, at.y - 23, screen, White());
    InterfaceFont(kValueFont)->PrintDropCenter(number, centre, at.y + 19, screen, White());
    return 0;
}

// ------------------------------------------------------------ window

CGameSettings::CGameSettings(CSprite* p) : parent(p)
{
    const CPoint origin = parent ? parent->GetPosition() : CPoint(0, 0);
    const CPoint size(parent ? parent->GetWidth() : 0, parent ? parent->GetHeight() : 0);
    list = new CNewListBox(kListWidth, kListHeight, LISTBOX_MENU, 0);
    list->MoveTo(origin.x + kListX, origin.y + kListY);
    // The highlighted row stays selected until another is clicked.
    list->clearSelectionOnRelease = 0;
    messages = TextButton("INGAME_MESSAGES", kMessagesWidth);
    messages->MoveTo(origin.x + kMessagesX, origin.y + kMessagesY);
    cancel = TextButton("CANCEL", kButtonWidth);
    cancel->MoveTo(origin.x + kCancelX, origin.y + kButtonsY);
    ok = TextButton("OK", kButtonWidth);
    ok->MoveTo(origin.x + kOkX, origin.y + kButtonsY);

    // Only the speed is brought into range, so that it always names one of the eight choices, 0 to
    // 7; the other words are taken as the record gives them.
    speed = std::clamp(Word(CSettings::kWordGameSpeed), 0, kSpeedChoices - 1);
    fog = Word(CSettings::kWordFogOfWar);
    effectsVolume = Word(CSettings::kWordSoundVolume);
    musicVolume = Word(CSettings::kWordMusicVolume);
    autosave = Word(CSettings::kWordAutosave);

    CFont* font = InterfaceFont(kRowFont);
    rows[kSpeed] = new CSettingBtnEntry(font, LocalText("FEOPT_GAMESPEED"), &speed, kSpeedChoices, SpeedText2, origin, 0);
    rows[kFog] = new CSettingBtnEntry(font, LocalText("FEOPT_FOGOFWAR"), &fog, kOnOffChoices, _OnOffText, origin, 1);
    rows[kAutosave] =
        new CSettingBtnEntry(font, LocalText("FEOPT_AUTOSAVE"), &autosave, kAutoSaveChoices, _AutoSaveText, origin, 3);
    rows[kEffects] =
        new CSettingSliderEntry(font, LocalText("OPTION_SFXVOLUME"), &effectsVolume, 100, origin, size, 0);
    rows[kMusic] = new CSettingSliderEntry(font, LocalText("OPTION_MUSICVOLUME"), &musicVolume, 100, origin, size, 0);
    // Appending follows the Row enum, not the order of creation above, so autosave comes third and
    // the sliders last.
    for (CNewListBoxEntry* row : rows) {
        row->destination = CVideo::pBackBuffer;
        list->Append(row);
    }
    list->ResetPos();
    // What the sound plays now is what the record holds.
    appliedEffects = effectsVolume;
    appliedMusic = musicVolume;
}

CGameSettings::~CGameSettings()
{
    delete messagePage;
    delete list;
    delete ok;
    delete cancel;
    delete messages;
}

int CGameSettings::RowValue(int n) const
{
    // The casts rely on the enum's order: rows before kEffects are choice rows and the rest are
    // sliders. A new row has to go on the matching side. n itself isn't checked.
    if (n < kEffects)
        return static_cast<const CSettingBtnEntry*>(rows[n])->GetValue();
    return static_cast<const CSettingSliderEntry*>(rows[n])->GetValue();
}

// Compares with the volumes last sent, so the calls from Update on each event reach the sound only
// when a slider has changed. Setting the applied values to -1 beforehand forces a volume of 0 or
// more through.
void CGameSettings::ApplyVolumes(int effects, int music)
{
    if (effects != appliedEffects && gpSound)
        gpSound->Volume(effects);
    if (music != appliedMusic) {
        // The music goes to the song handler when there is one, and to the sound object only in
        // its absence.
        if (gpSongHandler)
            gpSongHandler->Volume(music);
        else if (gpSound)
            gpSound->MusicVolume(music);
    }
    appliedEffects = effects;
    appliedMusic = music;
}

// The rows are written to the record first, and everything after that reads the record back, so
// the game follows what was stored. The order matters: applying before storing would use the old
// values.
void CGameSettings::Commit()
{
    if (gpSettings) {
        gpSettings->SetWord(CSettings::kWordGameSpeed, RowValue(kSpeed));
        gpSettings->SetWord(CSettings::kWordFogOfWar, RowValue(kFog));
        gpSettings->SetWord(CSettings::kWordAutosave, RowValue(kAutosave));
        gpSettings->SetWord(CSettings::kWordSoundVolume, RowValue(kEffects));
        gpSettings->SetWord(CSettings::kWordMusicVolume, RowValue(kMusic));
        gpSettings->SaveSettings();
    }
    done = 1;
    // The flag is the reverse of the setting: a fog word of 0 gives 1, and any other value gives
    // 0. It is set before the player's fog is refreshed.
    CGXCheats::_isNoFogOfWar = Word(CSettings::kWordFogOfWar) == 0 ? 1 : 0;
    if (gpPlayer)
        gpPlayer->RefreshFogOfWar();
    // Set even when the sliders already played them: the record is what
    // the sound follows from now on.
    appliedEffects = appliedMusic = -1;
    ApplyVolumes(Word(CSettings::kWordSoundVolume), Word(CSettings::kWordMusicVolume));
}

int CGameSettings::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    // While the message page is open it takes every event, and the rows and buttons behind it get
    // none. An answer of 1 means that it has finished.
    if (messagePage) {
        const int r = messagePage->Update(event);
        if (r == 1) {
            delete messagePage;  // its destructor closes the handler's page
            messagePage = nullptr;
        }
        return r;
    }
    // Runs before the list sees the event, so a slider moved by this event is heard with the next
    // one.
    ApplyVolumes(RowValue(kEffects), RowValue(kMusic));

    int r = list->Update(event);
    if (r != 0) {
        // Acts only when the selection changes. All rows are cleared before the new one is chosen,
        // which keeps at most one set of controls active; with no selection, none is.
        if (list->selected != highlighted) {
            for (CNewListBoxEntry* row : rows)
                static_cast<CFrontEndEntry*>(row)->SetChosen(false);
            highlighted = list->selected;
            if (highlighted)
                static_cast<CFrontEndEntry*>(highlighted)->SetChosen(true);
        }
        return r;
    }
    r = ok->Update(event);
    if (r != 0) {
        Commit();
        return r;
    }
    r = cancel->Update(event);
    if (r != 0) {
        // Nothing but Commit writes to the record, so its words are still the old volumes. Forcing
        // them through undoes whatever the sliders played, and the pending row values are dropped
        // with the window.
        appliedEffects = appliedMusic = -1;
        ApplyVolumes(Word(CSettings::kWordSoundVolume), Word(CSettings::kWordMusicVolume));
        done = 1;
        return r;
    }
    r = messages->Update(event);
    if (r != 0) {
        const CPoint at = parent ? parent->GetPosition() : CPoint(0, 0);
        // The page gets the parent's place and size, so it covers the same area as this window.
        messagePage = new CMessageSettingsPage(at.x, at.y, parent ? parent->GetWidth() : 0,
                                               parent ? parent->GetHeight() : 0);
        return r;
    }
    return 0;
}

int CGameSettings::Draw(CGXDrawType type)
{
    // The page is drawn in place of the panel, not on top of it.
    if (messagePage)
        return messagePage->Draw(type);
    CImage* screen = CVideo::pBackBuffer;
    if (!screen)
        return 0;
    const CPoint at = parent ? parent->GetPosition() : CPoint(0, 0);
    const int w = parent ? parent->GetWidth() : 0;
    InterfaceFont(kHeaderFont)->PrintCenter(TextStrings.GetString("OPTIONHEADER"), at.x + w / 2, at.y + kHeaderY,
                                            screen, Gold());
    // The colour is a property of the image that the line calls draw with, so it is set before
    // them.
    screen->lineColor = Gold();
    screen->DrawLine16(CPoint(at.x + kRuleLeft, at.y + kUpperRule), CPoint(at.x + kRuleRight, at.y + kUpperRule));
    screen->DrawLine16(CPoint(at.x + kRuleLeft, at.y + kLowerRule), CPoint(at.x + kRuleRight, at.y + kLowerRule));
    // The rows are pointed at the current back buffer on each draw, so the one they were given at
    // construction need not remain the same.
    for (CNewListBoxEntry* row : rows)
        row->destination = screen;
    list->SetDestinationImage(screen);
    list->Draw(type);
    for (CGXGenericButton* b : {ok, cancel, messages}) {
        b->SetDestinationImage(screen);
        b->Draw(type);
    }
    return 0;
}
