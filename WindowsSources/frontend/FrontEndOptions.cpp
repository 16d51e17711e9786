/*
 * Shows the game's options as a list of rows, each with a group of radio buttons, and carries the
 * choices back to the settings. Init writes the scenario's presets into the settings words and
 * builds the rows from them. From then on a click changes just the row's radio group, until the
 * host's accept makes Update call StoreRows and, in an open session, SendOptions. A joining
 * machine sees the same rows with disabled choices and a single OK button. Update leaves the
 * outcome in m_nResult.
 */
#include "frontend/FrontEndOptions.h"

#include <algorithm>

#include "foundation/GXID.h"
#include "frontend/FrontEndPageBase.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/ListBox.h"
#include "interface/Slider.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/RoutingHooks.h"
#include "session/Settings.h"
#include "world/Global.h"
#include "world/ScenarioInfo.h"

// The texts run backwards: value 0 shows FE_DIFFI5 and value 4 shows FE_DIFFI1.
const char* const _DiffText[kDiffChoices] = {"FE_DIFFI5", "FE_DIFFI4", "FE_DIFFI3", "FE_DIFFI2", "FE_DIFFI1"};
const char* const _AiText[kAiChoices] = {"FEOPT_AI_LEVEL1", "FEOPT_AI_LEVEL2", "FEOPT_AI_LEVEL3", "FEOPT_AI_LEVEL4",
                                         "FEOPT_AI_LEVEL5"};
const char* const _SpeedText[kSpeedChoices] = {"FEOPT_GAMESPEED2", "FEOPT_GAMESPEED3", "FEOPT_GAMESPEED4",
                                               "FEOPT_GAMESPEED5", "FEOPT_GAMESPEED6"};
const char* const _OnOffText[kOnOffChoices] = {"FEOPT_OFF", "FEOPT_ON"};
const char* const _AutoSaveText[kAutoSaveChoices] = {"FEOPT_AUTOSAVE1", "FEOPT_AUTOSAVE2", "FEOPT_AUTOSAVE3",
                                                     "FEOPT_AUTOSAVE4", "FEOPT_AUTOSAVE5"};

namespace {

constexpr const char* kRadioPicture = "GFX/settings/btn_radio.bmp";
constexpr const char* kBoxPicture = "GFX/Interface/frontend/box_options.bmp";
constexpr const char* kButtonPicture = "GFX/Interface/frontend/btn_frontend.bmp";
constexpr const char* kBoldFont = "GFX/fonts/garamond14bold.bmp";
constexpr const char* kRegularFont = "GFX/fonts/garamond14.bmp";

constexpr int kListX = 246, kListY = 150, kListWidth = 224, kListHeight = 118;
constexpr int kBoxX = 238, kBoxY = 146;
constexpr int kBackX = 520, kBackY = 305;
constexpr int kAcceptX = 374, kAcceptY = 305;
// The OK button is placed by its centre, the back and accept buttons by their corner: at a width
// of 120 its left edge is 510 - 60 = 450.
constexpr int kOkCentreX = 510, kOkY = 306;
constexpr int kChoiceX = 534, kChoiceTop = 156, kChoiceStep = 24;
constexpr int kChoiceTextX = 158;

// The fixed rows in list order: their id, label, choices, the settings word
// they show and store, and the header preset that can lock them (an index
// of CGXScenarioInformation::m_Preset, -1 for none).
struct OptionRowDef {
    int id;
    const char* label;
    const char* const* choices;
    int count;
    int word;
    int preset;
};

// The order here is the order on screen. It differs from the preset order, where AI aggression is
// 0 and difficulty 1, so the last column must be kept by hand. Autosave has -1: no header can lock
// it.
const OptionRowDef kRows[] = {
    {CFrontendOptions::kDifficulty, "FEOPT_DIFFICULTY", _DiffText, kDiffChoices, CSettings::kWordDifficulty, 1},
    {CFrontendOptions::kAiAggression, "FEOPT_AIAGGRE", _AiText, kAiChoices, CSettings::kWordAiAggressive, 0},
    {CFrontendOptions::kGameSpeed, "FEOPT_GAMESPEED", _SpeedText, kSpeedChoices, CSettings::kWordGameSpeed, 2},
    {CFrontendOptions::kFogOfWar, "FEOPT_FOGOFWAR", _OnOffText, kOnOffChoices, CSettings::kWordFogOfWar, 3},
    {CFrontendOptions::kConquerCapital, "FEOPT_CONQCAP", _OnOffText, kOnOffChoices, CSettings::kWordConqCapital, 4},
    {CFrontendOptions::kMissions, "FEOPT_MISSIONS", _OnOffText, kOnOffChoices, CSettings::kWordMissions, 5},
    {CFrontendOptions::kBaseVp, "FEOPT_BASEVP", _OnOffText, kOnOffChoices, CSettings::kWordBaseVp, 6},
    {CFrontendOptions::kAutosave, "FEOPT_AUTOSAVE", _AutoSaveText, kAutoSaveChoices, CSettings::kWordAutosave, -1},
};

// The settings words of the presets, by preset index.
const int kPresetWords[CGXScenarioInformation::kPresets] = {
    CSettings::kWordAiAggressive, CSettings::kWordDifficulty, CSettings::kWordGameSpeed, CSettings::kWordFogOfWar,
    CSettings::kWordConqCapital,  CSettings::kWordMissions,   CSettings::kWordBaseVp,
};

// Null means that the row is one of the scenario's own options, which is how StoreRows tells the
// two kinds apart.
const OptionRowDef* DefOf(int id)
{
    for (const OptionRowDef& def : kRows)
        if (def.id == id)
            return &def;
    return nullptr;
}

int32_t Word(int index) { return gpSettings ? gpSettings->GetWord(index) : 0; }
void SetWord(int index, int32_t value)
{
    if (gpSettings)
        gpSettings->SetWord(index, value);
}

// What a row shows of its settings word.
int RowValue(const OptionRowDef& def)
{
    // The speed choices start above the lowest word: word 4 is row 2, and StoreRows adds the
    // offset again. A word of 0 gives -2, which the COptionEntry constructor brings up to row 0.
    const int32_t word = Word(def.word);
    return def.id == CFrontendOptions::kGameSpeed ? word - kSpeedRowOffset : word;
}

CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

CGXScenarioInformation* CurrentHeader() { return gGlobal.m_pScenarioInfo; }

}  // namespace

// ------------------------------------------------------------ rows

COptionEntry::COptionEntry(CFont* font, const char* label, int value, int count, const char* const* choices, int id)
    : CFrontEndEntry(font, label, " ", id),
      m_nCount(std::clamp(count, 0, kMaxChoices)),
      m_pChoices(choices)
{
    m_pRadio = new CNewRadioButton;
    for (int i = 0; i < m_nCount; ++i) {
        CGXMenuBtn* button = m_pRadio->AddEntry(kRadioPicture, i);
        // The place depends on the choice and not on the row, so the groups of all rows lie over
        // each other, choice 4 at y 156 + 4 * 24 = 252. This works because a closed row neither
        // draws its group nor passes it events.
        button->groupX = kChoiceX;
        button->groupY = kChoiceTop + kChoiceStep * i;
        button->rectangleHit = 1;
        button->MoveTo(button->groupX, button->groupY);
        m_pChoiceButtons[i] = button;
    }
    // A value from a settings file or a header that no choice stands for
    // shows, and is stored back as, the nearest choice.
    m_pRadio->SetSelected(m_nCount > 0 ? std::clamp(value, 0, m_nCount - 1) : 0);
}

COptionEntry::~COptionEntry() { delete m_pRadio; }

// This is the index of the choice, not the settings word; for the speed the two differ by
// kSpeedRowOffset.
int COptionEntry::GetValue() const { return m_pRadio->selected; }

bool COptionEntry::Within(int x, int y) { return IsWithin(x, y) != 0; }

int COptionEntry::Update(CGXEvent* event)
{
    // A release on the row opens it (the entry's own input).
    CFrontEndEntry::Update(event);
    if (!IsOpened())
        return 0;
    // The choices are shown disabled on a joining machine and in a row that a header preset has
    // locked.
    if (!CGXGame::IsHost() || !m_bEditable)
        for (int i = 0; i < m_nCount; ++i)
            ShowButtonDisabled(m_pChoiceButtons[i]);
    return m_pRadio->Update(event);
}

int COptionEntry::Draw(CGXDrawType type)
{
    CFrontEndEntry::Draw(type);
    CImage* target = CVideo::pBackBuffer;
    CFont* regular = Font(kRegularFont);
    if (!target || !regular || !m_pChoices || m_nCount == 0)
        return 0;
    // The test for zero choices has to come before this: std::clamp with an upper bound of -1
    // below its lower bound of 0 is undefined.
    const int chosen = std::clamp(GetValue(), 0, m_nCount - 1);
    const unsigned short white = CVideo::TrueToHigh(255, 255, 255);
    regular->Print(LocalText(m_pChoices[chosen]), x + kChoiceTextX, y, target, white);
    if (!IsOpened())
        return 0;
    m_pRadio->Draw(type);
    const unsigned short grey = CVideo::TrueToHigh(128, 128, 128);
    for (int i = 0; i < m_nCount; ++i) {
        const CPoint at = m_pChoiceButtons[i]->GetPosition();
        regular->Print(LocalText(m_pChoices[i]), at.x + 22, at.y + 2, target, i == chosen ? white : grey);
    }
    return 0;
}

// ------------------------------------------------------------ panel

CFrontendOptions::CFrontendOptions(CGXBtn* back, CGXBtn* accept) : m_pBack(back), m_pAccept(accept)
{
    // Both buttons stay the caller's: either may be null, and the destructor deletes the box and
    // the OK button but not these.
    if (m_pBack)
        m_pBack->MoveTo(kBackX, kBackY);
    if (m_pAccept)
        m_pAccept->MoveTo(kAcceptX, kAcceptY);
    m_pBox = new CSprite(kBoxPicture);
    m_pBox->MoveTo(kBoxX, kBoxY);
    m_pOk = new CGXBtn(kButtonPicture, 0, 0);
    m_pOk->Individualize();
    CFrontEndPageBase::DrawTextOnButton("FEOPT_OK", m_pOk, CFrontEndPageBase::kDefaultFont);
    m_pOk->MoveTo(kOkCentreX - m_pOk->GetWidth() / 2, kOkY);
}

CFrontendOptions::~CFrontendOptions()
{
    delete m_pRows;
    delete m_pBox;
    delete m_pOk;
}

// Writes straight into the settings, before anything is accepted, so leaving the panel with the
// back button does not undo a preset. A preset of -1 leaves its word alone, except for base
// victory points below.
void CFrontendOptions::SetOption(const CGXScenarioInformation* info)
{
    if (!info)
        return;
    for (int i = 0; i < CGXScenarioInformation::kPresets; ++i) {
        int32_t preset = info->m_Preset[i];
        if (i == 2)
            // A scenario presets the speed on the rows' scale, a saved game
            // stores the index itself: the header knows which it is.
            preset = info->PresetGameSpeedIndex();
        if (preset != -1)
            SetWord(kPresetWords[i], preset);
    }
    // Without a preset of their own, base victory points are counted.
    if (info->m_Preset[6] == -1)
        SetWord(CSettings::kWordBaseVp, 1);
}

// Rebuilds the list from the settings, so choices not yet stored are lost. The buttons are placed
// again because accept also serves the victory panel.
void CFrontendOptions::Init()
{
    if (m_pBack)
        m_pBack->MoveTo(kBackX, kBackY);
    if (m_pAccept)
        m_pAccept->MoveTo(kAcceptX, kAcceptY);
    m_pOk->MoveTo(kOkCentreX - m_pOk->GetWidth() / 2, kOkY);

    delete m_pRows;
    m_pRows = new CNewListBox(kListWidth, kListHeight, LISTBOX_MENU, 0);
    m_pRows->MoveTo(kListX, kListY);
    // The opened row stays selected until another is clicked.
    m_pRows->clearSelectionOnRelease = 0;
    // The opened row belonged to the old list; kept, the pointer would let Update call SetOpened
    // on a row that is no longer shown.
    m_pOpened = nullptr;

    const CGXScenarioInformation* header = CurrentHeader();
    const bool presets = header && header->m_nOptionMode == 1;
    // This must come before the rows are made, since RowValue reads the words that it writes.
    if (presets)
        SetOption(header);

    CFont* bold = Font(kBoldFont);
    for (const OptionRowDef& def : kRows) {
        auto* row = new COptionEntry(bold, LocalText(def.label), RowValue(def), def.count, def.choices, def.id);
        // A row is locked only if the header really sets it. With a base victory points preset of
        // -1, SetOption writes 1 but the row stays editable.
        if (presets && def.preset >= 0 && header->m_Preset[def.preset] != -1)
            row->m_bEditable = 0;
        m_pRows->Append(row);
    }
    // These rows all carry the id kScenarioOption, so their order is the one link back to the
    // settings' options. StoreRows depends on it and on their coming after the fixed rows.
    if (gpSettings)
        for (CParseOption* option : gpSettings->Options())
            m_pRows->Append(
                new COptionEntry(bold, option->text, option->status ? 1 : 0, kOnOffChoices, _OnOffText, kScenarioOption));
}

COptionEntry* CFrontendOptions::Row(int id) const
{
    if (!m_pRows)
        return nullptr;
    // The cast holds because Init appends nothing but COptionEntry rows. The first match is
    // returned, so kScenarioOption finds the first scenario option alone.
    for (CNewListBoxEntry* entry : *m_pRows) {
        auto* row = static_cast<COptionEntry*>(entry);
        if (row->m_nID == id)
            return row;
    }
    return nullptr;
}

void CFrontendOptions::StoreRows()
{
    if (!m_pRows || !gpSettings)
        return;
    // The iterator moves only on rows without a definition: the eight fixed rows pass it by, the
    // ninth row takes the first option, the tenth the second. If the options run out first, the
    // loop stops before reading past their end.
    auto options = gpSettings->Options().Begin();
    for (CNewListBoxEntry* entry : *m_pRows) {
        auto* row = static_cast<COptionEntry*>(entry);
        if (const OptionRowDef* def = DefOf(row->m_nID)) {
            const int value = row->GetValue();
            SetWord(def->word, def->id == kGameSpeed ? value + kSpeedRowOffset : value);
            continue;
        }
        // The scenario's options follow the fixed rows, in the settings' order.
        if (options.IsEnd())
            break;
        (*options)->status = row->GetValue() != 0 ? 1 : 0;
        options = options.Next();
    }
}

void CFrontendOptions::SendOptions()
{
    auto* words = new CGXSetOptionsEvent(APPSET_OPTIONS, ALLID);
    // Element i is word kWordAiAggressive + i, the layout that NetPages::OptionWordsAllowed reads.
    // The words come from the settings and not from the rows, so StoreRows has to run first.
    for (int i = 0; i < 12; ++i)
        words->GetData()->options[i] = Word(CSettings::kWordAiAggressive + i);
    PostExternalEvent(words);
    if (gpSettings)
        PostExternalEvent(new CGXOptionsEvent(ALLID, gpSettings->Options()));
}

int CFrontendOptions::Update(CGXEvent* event)
{
    if (CGXGame::IsHost()) {
        // A supremacy game is won on points: some must be counted.
        if (CGXGame::_nGameType == 1 && Word(CSettings::kWordBaseVp) == 0 && Word(CSettings::kWordMissions) == 0) {
            // The test looks at the stored words, not at the rows, so the list is rebuilt to show
            // the changed one.
            SetWord(CSettings::kWordBaseVp, 1);
            Init();
        }
        if (m_pAccept && m_pAccept->Update(event) && m_pAccept->fired) {
            m_nResult = 1;
            StoreRows();
            // Only the host of an open session has anyone to tell.
            if (RoutingHooks::IsSessionOpen())
                SendOptions();
            return 1;
        }
        // Back leaves the rows unstored; the next Init replaces them with the settings' values.
        if (m_pBack && m_pBack->Update(event) && m_pBack->fired) {
            m_nResult = 0;
            return 1;
        }
    } else if (m_pOk->Update(event) && m_pOk->fired) {
        // OK also reports 1, but nothing is stored or sent: the options are the host's.
        m_nResult = 1;
        return 1;
    }
    if (!m_pRows)
        return 0;
    const int answer = m_pRows->Update(event);
    if (answer) {
        // The newly clicked row has opened itself during the list's update, so just the previous
        // one needs closing. With A open and B clicked, A gets SetOpened(false) and B is
        // remembered; a click on A's own choices leaves A selected and so open.
        if (m_pOpened)
            m_pOpened->SetOpened(m_pOpened == m_pRows->selected);
        m_pOpened = static_cast<COptionEntry*>(m_pRows->selected);
    }
    return answer;
}

int CFrontendOptions::Draw(CGXDrawType type)
{
    CImage* target = CVideo::pBackBuffer;
    if (CFont* bold = Font(kBoldFont); bold && target)
        bold->Print(LocalText("FEOPT_HEADER"), kListX, 128, target, CVideo::TrueToHigh(255, 255, 255));
    m_pBox->Draw(type);
    // The same host test as in Update, so the buttons drawn are the ones that react.
    if (CGXGame::IsHost()) {
        if (m_pBack)
            m_pBack->Draw(type);
        if (m_pAccept)
            m_pAccept->Draw(type);
    } else {
        m_pOk->Draw(type);
    }
    if (m_pRows)
        m_pRows->Draw(type);
    return 0;
}
