/*
 * Runs the page on which a player picks a scenario or saved game, a country, the victory
 * conditions and the options, then starts or goes back. Releasing the mouse on a list row loads a
 * CFrontendScenario; the shield selected in it decides the info panel, and Start records that
 * country in gCountryControl and gFrontEndNetwork. Update passes an event along a fixed chain
 * (base page, log, lists, options, shields, info or victory, buttons) and stops at the first
 * non-zero answer. Two flags tell which panel is open, at most one at a time, and m_nChosenNation
 * is -1 while no country is chosen. The panels work with buttons that the page creates and
 * deletes.
 */
#include "frontend/FrontEndSinglePlayer.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <strings.h>

#include "Elements/Logging.h"
#include "foundation/GamePaths.h"
#include "foundation/Text.h"
#include "foundation/TextFormat.h"
#include "foundation/countrydb.h"
#include "frontend/FEVictory.h"
#include "frontend/FrontEndInfo.h"
#include "frontend/FrontEndList.h"
#include "frontend/FrontEndNetwork.h"
#include "frontend/FrontEndOptions.h"
#include "frontend/FrontEndScenario.h"
#include "frontend/FrontEndSetup.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "interface/Button.h"
#include "interface/EditBox.h"
#include "interface/Input.h"
#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "world/ScenarioInfo.h"

HX_FILE_LOGGER(singlePlayerLog);

namespace {

constexpr const char* kButtonPicture = "GFX/Interface/frontend/btn_frontend.bmp";
constexpr const char* kRegularFont = "GFX/fonts/garamond14.bmp";
constexpr const char* kTitleFont = "GFX/fonts/garamond20bold.bmp";
constexpr const char* kScenarioFolder = "scenarios";
constexpr const char* kSavedGameFolder = "Scenarios/save games";
constexpr int kStandardVictoryPoints = 500;
constexpr int kStandardProvinces = 50;
constexpr int kLogWidth = 346;
constexpr int kCountryIds = 339;  // ids 1 to 339 are countries
// A player name in the settings record: 64 bytes, not trusted to end in NUL.
constexpr int kPlayerNameBytes = 64;

// Indexed by the page's button numbers: the constructor draws entry i on button i, so a change in
// the order of the enum needs the same change here.
const char* const kCaptions[CFrontEndSinglePlayer::kButtons] = {
    "FEBTN_INFO",   "FEBTN_VICTORY",  "FEBTN_OPTIONS", "FEBTN_START", "FEBTN_ACCEPT",
    "FEBTN_STRATEGY", "FEBTN_BACK", "FEBTN_BACK",    "FEBTN_BACK",  "FEBTN_CANCEL",
};

// The page's own buttons: where they stand and whether they latch.
struct Placed {
    int button;
    int x, y;
    bool latching;
};
// Buttons not listed here start at (-100, -100), out of sight, and are handed to the panels. A
// latching button gets popsUp 0 and stays down after a click, which is how an open panel shows on
// its button.
const Placed kPlaced[] = {
    {CFrontEndSinglePlayer::kInfo, 642, 367, true},     {CFrontEndSinglePlayer::kVictory, 642, 412, true},
    {CFrontEndSinglePlayer::kOptions, 642, 458, true},  {CFrontEndSinglePlayer::kBack, 642, 504, false},
    {CFrontEndSinglePlayer::kStart, 642, 552, false},
};

// The buttons drawn with their shadows, in drawing order.
const int kDrawn[] = {CFrontEndSinglePlayer::kInfo, CFrontEndSinglePlayer::kVictory,
                      CFrontEndSinglePlayer::kOptions, CFrontEndSinglePlayer::kStart, CFrontEndSinglePlayer::kBack};

// The logged options, in logging order (the autosave interval is not
// logged): settings word, choices, label.
struct Logged {
    int word;
    const char* const* choices;
    int count;
    const char* label;
};
// A word listed here must lie within kOptionWords of kWordAiAggressive, because LogOptionChanges
// uses the distance between the two as its index into the saved copy.
const Logged kLogged[] = {
    {CSettings::kWordAiAggressive, _AiText, kAiChoices, "FEOPT_AIAGGRE"},
    {CSettings::kWordDifficulty, _DiffText, kDiffChoices, "FEOPT_DIFFICULTY"},
    {CSettings::kWordGameSpeed, _SpeedText, kSpeedChoices, "FEOPT_GAMESPEED"},
    {CSettings::kWordFogOfWar, _OnOffText, kOnOffChoices, "FEOPT_FOGOFWAR"},
    {CSettings::kWordConqCapital, _OnOffText, kOnOffChoices, "FEOPT_CONQCAP"},
    {CSettings::kWordMissions, _OnOffText, kOnOffChoices, "FEOPT_MISSIONS"},
    {CSettings::kWordBaseVp, _OnOffText, kOnOffChoices, "FEOPT_BASEVP"},
};

CFont* Font(const char* file) { return gpFontDB ? gpFontDB->GetFont(file) : nullptr; }

// Reads as 0 without a settings record, so callers need no check of their own.
int32_t Word(int index) { return gpSettings ? gpSettings->GetWord(index) : 0; }

void PrintTitle(const char* key, int x, int y)
{
    if (CFont* font = Font(kTitleFont); font && CVideo::pBackBuffer)
        font->PrintDropCenter(LocalText(key), x, y, CVideo::pBackBuffer, CVideo::TrueToHigh(255, 255, 255));
}

}  // namespace

// The buttons are made first because the victory and options panels are given pointers to them.
// The victory panel also gets the page's own m_pEdits and m_Values, so both sides work on the same
// boxes and numbers.
CFrontEndSinglePlayer::CFrontEndSinglePlayer(const char* background) : CFrontEndPageBase(background)
{
    for (int i = 0; i < kButtons; ++i) {
        m_pButtons[i] = new CGXBtn(kButtonPicture, 0, 0);
        m_pButtons[i]->MoveTo(-100, -100);
        m_pButtons[i]->Individualize();
        DrawTextOnButton(kCaptions[i], m_pButtons[i], kDefaultFont);
    }
    for (const Placed& p : kPlaced) {
        m_pButtons[p.button]->MoveTo(p.x, p.y);
        if (p.latching)
            m_pButtons[p.button]->popsUp = 0;
    }

    m_pLists[kScenarios] = new CFEListBox(134, 220, LISTBOX_SMALL, 0);
    m_pLists[kScenarios]->MoveTo(36, 110);
    m_pLists[kScenarios]->GetDir(kScenarioFolder, "gxg");
    m_pLists[kSavedGames] = new CFEListBox(134, 142, LISTBOX_SMALL, 0);
    m_pLists[kSavedGames]->MoveTo(36, 420);
    m_pLists[kSavedGames]->GetDir(kSavedGameFolder, "gxg");
    // Update reads the list's selected row after the list has handled the mouse release, so the
    // selection has to survive that release.
    for (CFEListBox* list : m_pLists)
        list->clearSelectionOnRelease = 0;

    m_nChosenNation = -1;
    m_pVictory = new CFEVictory(m_pEdits, m_Values, m_pButtons, false);

    // The controls take their hover state at once.
    const CPoint* mouse = CInput::GetMousePosition();
    PostLocalEvent(CInput::MakeEvent(_CGXEVT_MOUSEMOVE_, 0, 0, mouse->x, mouse->y));

    m_pOptions = new CFrontendOptions(m_pButtons[kOptionsBack], m_pButtons[kAccept]);
    m_pLog = new CNewListBox(354, 161, LISTBOX_SMALL, 0);
    m_pLog->MoveTo(246, 390);
    // Starts as zeros; UpdateButtons fills it when the options panel opens. Element 0 stands for
    // kWordAiAggressive and the following words come in order.
    m_pSavedOptions = new int32_t[kOptionWords]();
}

CFrontEndSinglePlayer::~CFrontEndSinglePlayer()
{
    // The victory panel puts the page's accept and cancel buttons away: it
    // goes before them.
    delete m_pVictory;
    // The edit boxes were handed to the victory panel as an array, but they are deleted here.
    // m_pChosenRow is not deleted, since it points at a row inside one of the lists.
    for (CFEListBox* list : m_pLists)
        delete list;
    for (CEditBox* box : m_pEdits)
        delete box;
    // Both panels were built with pointers to page buttons, so they go while those buttons still
    // exist.
    delete m_pInfo;
    delete m_pOptions;
    for (CGXBtn* button : m_pButtons)
        delete button;
    delete m_pLog;
    delete[] m_pSavedOptions;
    delete m_pScenario;
}

void CFrontEndSinglePlayer::Enable(int button) { m_pButtons[button]->Enable(); }
// Raises the button only if it springs back. A latching one keeps its position, which is why code
// that closes a panel also calls Up on the panel's button.
void CFrontEndSinglePlayer::Disable(int button) { ShowButtonDisabled(m_pButtons[button]); }

// Releases the three latching buttons and closes both panels. UpdateButtons calls this and then
// presses the clicked button again, so the three behave like a group with one button down.
void CFrontEndSinglePlayer::ButtonUp()
{
    for (int button : {kInfo, kVictory, kOptions})
        m_pButtons[button]->Up();
    m_bVictoryOpen = m_bOptionsOpen = 0;
}

void CFrontEndSinglePlayer::AddLogLine(const char* text)
{
    auto* line = new CNewListBoxString(Font(kRegularFont), text, kLogWidth, CVideo::TrueToHigh(0, 255, 0), false);
    line->destination = m_pLog->GetDestinationImage();
    m_pLog->Append(line);
    m_pLog->ScrollDown();
}

// Writes a log line about an option and changes no setting. newValue is an index into choices: 1
// against an old 0 with _OnOffText logs _OnOffText[1]. An unchanged value, or one outside 0 to
// count - 1, logs nothing, which also keeps the array access in range.
void CFrontEndSinglePlayer::UpdateSettings(int newValue, int oldValue, const char* const* choices, int count,
                                           const char* labelKey)
{
    if (newValue == oldValue || newValue < 0 || newValue >= count)
        return;
    // The line's format is two texts of the table joined: outside text, so
    // filled only when it asks for exactly two texts.
    char format[512];
    std::snprintf(format, sizeof format, "%s%s", TextStrings.GetString("FECLI_HOSTSET1"),
                  TextStrings.GetString("FECLI_HOSTSET2"));
    char line[512];
    FormatWith(line, sizeof line, "FECLI_HOSTSET1", format, {LocalText(labelKey), LocalText(choices[newValue])});
    AddLogLine(line);
}

// Compares the present settings with the copy taken when the options panel opened, so that copy
// must have been filled before this runs.
void CFrontEndSinglePlayer::LogOptionChanges()
{
    for (const Logged& l : kLogged) {
        int now = Word(l.word);
        int before = m_pSavedOptions[l.word - CSettings::kWordAiAggressive];
        // Game speed is stored kSpeedRowOffset above its row in _SpeedText. Taking the offset off
        // both values keeps the comparison true and makes the new one a valid index; a speed below
        // the offset turns negative and is skipped.
        if (l.word == CSettings::kWordGameSpeed) {
            now -= kSpeedRowOffset;
            before -= kSpeedRowOffset;
        }
        UpdateSettings(now, before, l.choices, l.count, l.label);
    }
}

// nation is a position in the header's m_OrderList, not a country id; -1 removes the panel and
// clears the choice. The panel is built from the scenario's header, so it has to be replaced or
// dropped whenever the scenario changes.
void CFrontEndSinglePlayer::ShowInfoFor(int nation)
{
    delete m_pInfo;
    m_pInfo = nullptr;
    m_nChosenNation = nation;
    if (nation >= 0 && m_pScenario && m_pScenario->GetHeader())
        m_pInfo = new CFrontendInfo(m_pScenario->GetHeader(), nation, m_pButtons[kInfoBack], m_pButtons[kStrategy]);
}

// If the text names this player, locks all countries but that player's own and selects it. "France
// : Player1" has its colon at index 7, so the country is the first 7 - 1 = 6 characters and the
// player starts at index 9. Both names are compared without regard to case.
void CFrontEndSinglePlayer::IsThisTheRightGuy(const char* playerText)
{
    if (!playerText || !*playerText || !m_pScenario || !m_pScenario->GetHeader() || !gpSettings)
        return;
    // "<country> : <player>"; anything else names nobody.
    const char* colon = std::strchr(playerText, ':');
    // The test for a colon at the very start comes before colon[-1] is read. A colon that ends the
    // text is refused too, as the NUL after it is not a space.
    if (!colon || colon == playerText || colon[-1] != ' ' || colon[1] != ' ')
        return;
    char country[256];
    // Zero for a text such as " : Player1", which has no country before its separator.
    const size_t length = static_cast<size_t>(colon - 1 - playerText);
    if (length == 0 || length >= sizeof country)
        return;
    std::memcpy(country, playerText, length);
    country[length] = '\0';
    char self[kPlayerNameBytes + 1];
    std::memcpy(self, gpSettings->GetPlayerName(), kPlayerNameBytes);
    self[kPlayerNameBytes] = '\0';
    if (strcasecmp(colon + 2, self) != 0)
        return;
    int id = 0;
    // Country ids start at 1, so 0 can mean "not found yet"; the loop ends at the first name that
    // matches.
    for (int c = 1; c <= kCountryIds && id == 0; ++c)
        if (const char* name = CCountryDB::IDToName(c); name && strcasecmp(name, country) == 0)
            id = c;
    if (id == 0)
        return;
    const CGXScenarioInformation* header = m_pScenario->GetHeader();
    const int count = m_pScenario->GetCount();
    for (int i = 0; i < count; ++i) {
        if (header->m_OrderList[i] != id)
            continue;
        // Locking everything before freeing row i means that a later match in the same file
        // replaces an earlier one. SetDisabled is given the position in the order list, while
        // SetSelected is given the country id.
        for (int j = 0; j < count; ++j)
            m_pScenario->SetDisabled(j, true);
        m_pScenario->SetDisabled(i, false);
        m_pScenario->SetSelected(id);
        ShowInfoFor(m_pScenario->GetSelected());
    }
}

// Returns the page to its state without a scenario. With m_nChosenNation at -1, Update keeps
// Victory, Start and Info disabled on later events. The row is unmarked but stays in its list, so
// the player can choose again.
void CFrontEndSinglePlayer::DropScenario()
{
    delete m_pScenario;
    m_pScenario = nullptr;
    delete m_pInfo;
    m_pInfo = nullptr;
    m_szScenario[0] = '\0';
    m_nChosenNation = -1;
    if (m_pChosenRow)
        m_pChosenRow->SetChosen(false);
    m_pChosenRow = nullptr;
    for (CFEListBox* list : m_pLists)
        list->selected = nullptr;
    Disable(kVictory);
    Disable(kStart);
    m_pButtons[kOptions]->Up();
}

// Expects m_pChosenRow to hold this row already, as Update arranges, because DropScenario unmarks
// the row through that field when loading fails.
void CFrontEndSinglePlayer::ChooseScenario(CFrontEndEntry* row)
{
    row->SetChosen(true);
    delete m_pScenario;
    m_pScenario = nullptr;
    // The panels close and the country goes before the header is read, so
    // that a saved game's own choice of country (below) stays shown.
    m_bVictoryOpen = m_bOptionsOpen = 0;
    ShowInfoFor(-1);

    char path[kScenarioPathSize];
    const int n = std::snprintf(path, sizeof path, "%s/%s", row->GetSecondText(), row->GetString());
    // snprintf returns the length the whole path would need, so a result equal to the buffer size
    // already means a cut name. It is refused, since a shortened path could open a different file.
    if (n < 0 || n >= static_cast<int>(sizeof path)) {
        singlePlayerLog.error("the scenario name %s is too long to be opened", row->GetString());
        DropScenario();
        return;
    }
    m_pScenario = new CFrontendScenario(path);
    // The message box is built before DropScenario, because the error text is fetched from the
    // scenario that DropScenario deletes.
    if (m_pScenario->Failed()) {
        // One broken file must not end the program: the player is told
        // which file and line, and may choose another.
        new CMessageBox(m_pScenario->ErrorText(), 666);
        DropScenario();
        return;
    }
    CopyText(m_szScenario, sizeof m_szScenario, path);
    CGXScenarioInformation* header = m_pScenario->GetHeader();

    // In a saved game the nations can carry a player text. Each such text is logged, and the one
    // that names this player also picks the country.
    for (int i = 0; header && i < m_pScenario->GetCount(); ++i) {
        CGXSelectableNation* nation = header->GetNation(header->m_OrderList[i]);
        if (!nation)
            continue;
        IsThisTheRightGuy(nation->m_szPlayerName);
        if (nation->m_szPlayerName[0])
            AddLogLine(nation->m_szPlayerName);
    }
    if (header && header->m_szOptionFile[0] && gpSettings) {
        // The name comes from the file: it must stay inside the game's folders.
        if (IsSafeGamePath(header->m_szOptionFile))
            gpSettings->GetOptions(header->m_szOptionFile);
        else
            singlePlayerLog.error("%s: the option file \"%s\" is refused (not a path inside the game's folders)",
                                  path, header->m_szOptionFile);
    }
    // A type of -1 in the header means that none is set, and 0 is used instead.
    m_Values[kGameType] = header && header->m_nGameType != -1 ? header->m_nGameType : 0;

    Disable(kVictory);
    Disable(kStart);
    m_pButtons[kOptions]->Up();

    const int start = header ? header->m_nStartYear : 0;
    const int end = header ? header->m_nEndYear : 0;
    m_Values[kEndYear] = end;
    m_Values[kVictoryPoints] = kStandardVictoryPoints;
    m_Values[kProvinces] = kStandardProvinces;
    // The end year is passed twice: once as the scenario's own and once as the current choice,
    // which are equal for a newly loaded scenario. Later calls pass the player's choice as the
    // third argument.
    m_pVictory->Init(start, end, end, kStandardVictoryPoints, kStandardProvinces, m_Values[kGameType]);
    CFEVictory::TakeScenarioValues(end, kStandardVictoryPoints, kStandardProvinces);
}

// Runs when the victory panel reports that it is done. A result of 0 undoes the edits by copying
// back the values saved when the panel opened.
void CFrontEndSinglePlayer::ApplyVictory()
{
    if (m_pVictory->m_nResult == 0) {
        for (int i = 0; i < kValues; ++i)
            m_Values[i] = m_SavedValues[i];
    } else {
        m_Values[kGameType] = m_pVictory->GetGameType();
        bool changed = false;
        for (int i = 0; i < kValues; ++i)
            changed = changed || m_Values[i] != m_SavedValues[i];
        // Accepting without a change writes no log line and leaves the CGXGame values alone.
        if (changed) {
            CGXGame::_nGameType = m_Values[kGameType];
            CGXGame::_nEndYear = m_Values[kEndYear];
            CGXGame::_nVictoryPoints = m_Values[kVictoryPoints];
            CGXGame::_nDMProvinces = m_Values[kProvinces];
            const CGXScenarioInformation* header = m_pScenario ? m_pScenario->GetHeader() : nullptr;
            m_pVictory->Init(header ? header->m_nStartYear : 0, header ? header->m_nEndYear : 0, m_Values[kEndYear],
                             m_Values[kVictoryPoints], m_Values[kProvinces], m_Values[kGameType]);
            char line[512];
            switch (m_Values[kGameType]) {
            case CFEVictory::kSupremacy:
                // A game won on points needs points counted.
                if (Word(CSettings::kWordBaseVp) == 0 && Word(CSettings::kWordMissions) == 0 && gpSettings) {
                    // Applies when base points and missions are both off: base points go on, the
                    // change is logged as 0 to 1, and the options panel is told to take up the new
                    // settings.
                    gpSettings->SetWord(CSettings::kWordBaseVp, 1);
                    UpdateSettings(1, 0, _OnOffText, kOnOffChoices, "FEOPT_BASEVP");
                    m_pOptions->SetNewSettings();
                }
                FormatLocalised(line, sizeof line, "FEVIC_SUPREMACY_LOG", {m_Values[kVictoryPoints]});
                break;
            case CFEVictory::kDeathmatch:
                FormatLocalised(line, sizeof line, "FEVIC_DEATHMATCH_LOG", {m_Values[kProvinces]});
                break;
            case CFEVictory::kStandard:
                FormatLocalised(line, sizeof line, "FEVIC_STANDARD_LOG", {m_Values[kEndYear]});
                break;
            default:
                FormatLocalised(line, sizeof line, "FEVIC_MISSION_LOG", {});
                break;
            }
            AddLogLine(line);
            for (int i = 0; i < 3; ++i)
                m_pLog->ScrollDown();
        }
    }
    m_bVictoryOpen = m_bOptionsOpen = 0;
    m_pButtons[kVictory]->Up();
}

// Order matters here: a control early in the chain can keep an event from all later ones. A result
// of 3 means the event was used and the page stays; kFinished, from UpdateButtons, ends it.
int CFrontEndSinglePlayer::Update(CGXEvent* event)
{
    if (const int r = CFrontEndPageBase::Update(event))
        return r;
    if (!event)
        return 0;

    // Button states are worked out afresh for each event, and later steps narrow them. The open
    // panel's own button is left out of its list, so it keeps its look while the others are
    // greyed.
    if (m_bVictoryOpen) {
        for (int button : {kStart, kOptions, kInfo, kBack})
            Disable(button);
    } else if (m_bOptionsOpen) {
        for (int button : {kStart, kVictory, kInfo, kBack})
            Disable(button);
    } else {
        for (int button : {kStart, kVictory, kOptions, kInfo, kBack})
            Enable(button);
    }

    if (const int r = m_pLog->Update(event))
        return r;

    for (CFEListBox* list : m_pLists) {
        if (!list->Update(event))
            continue;
        // A list that reacts clears the marks in both lists, so a scenario and a saved game are
        // never marked together.
        for (CFEListBox* each : m_pLists)
            for (CNewListBoxEntry* entry : *each)
                static_cast<CFrontEndEntry*>(entry)->SetChosen(false);
        m_pChosenRow = static_cast<CFrontEndEntry*>(list->selected);
        if (!m_pChosenRow)
            return 3;
        // Loading waits for the left button's release. Other events a list reacts to change the
        // current row without reading a file.
        if (event->GetType() == _CGXEVT_MOUSELBUP_) {
            ChooseScenario(m_pChosenRow);
            return 3;
        }
    }

    // Handled outside the scenario block below, since options can be changed before a scenario is
    // chosen, whereas the victory panel needs one.
    if (m_bOptionsOpen) {
        Disable(kStart);
        const int r = m_pOptions->Update(event);
        if (r == 1) {
            m_bVictoryOpen = m_bOptionsOpen = 0;
            LogOptionChanges();
            m_pOptions->SetNewSettings();
            m_pButtons[kOptions]->Up();
            Enable(kStart);
            return 3;
        }
        if (r != 0)
            return r;
    }

    // Must follow the enabling above, which would otherwise switch these three back on.
    if (m_nChosenNation == -1)
        for (int button : {kVictory, kStart, kInfo})
            Disable(button);

    if (m_pScenario) {
        if (const int r = m_pScenario->Update(event)) {
            const int shield = m_pScenario->GetSelected();
            if (shield == -1) {
                m_pScenario->SetSelected(-1);
                ShowInfoFor(-1);
            } else if (shield != m_nChosenNation) {
                // Rebuilds the info panel only for a different country; clicking the same shield
                // again keeps the present one.
                ShowInfoFor(shield);
            }
            return r;
        }
        if (m_pInfo && !m_bVictoryOpen && !m_bOptionsOpen)
            if (const int r = m_pInfo->Update(event))
                return r;
        if (m_bVictoryOpen) {
            Disable(kStart);
            const int r = m_pVictory->Update(event);
            if (r == 1) {
                ApplyVictory();
                return 3;
            }
            if (r != 0)
                return r;
        }
    }
    return UpdateButtons(event);
}

// Reached when nothing earlier in the chain answered. The Info button is not in the loop: its
// position follows from whether a country is chosen.
int CFrontEndSinglePlayer::UpdateButtons(CGXEvent* event)
{
    if (m_bVictoryOpen || m_bOptionsOpen)
        return 0;
    for (int index : {kVictory, kOptions, kStart, kBack}) {
        CGXBtn* button = m_pButtons[index];
        button->Update(event);
        if (!button->fired)
            continue;
        // ButtonUp also releases the button just clicked and clears both panel flags, so the
        // button is pressed again before the cases below read isDown.
        if (button->isDown()) {
            ButtonUp();
            button->Down();
        }
        switch (index) {
        case kVictory: {
            if (!m_pScenario)
                return 3;
            m_bVictoryOpen = button->isDown() ? 1 : 0;
            m_pButtons[kInfo]->Up();
            // Keeps the values from before the panel opens, so that ApplyVictory can restore them
            // on cancel.
            for (int i = 0; i < kValues; ++i)
                m_SavedValues[i] = m_Values[i];
            const CGXScenarioInformation* header = m_pScenario->GetHeader();
            m_pVictory->Init(header ? header->m_nStartYear : 0, header ? header->m_nEndYear : 0, m_Values[kEndYear],
                             m_Values[kVictoryPoints], m_Values[kProvinces], m_Values[kGameType]);
            return 3;
        }
        case kOptions:
            if (!m_bOptionsOpen && button->isDown()) {
                m_bOptionsOpen = 1;
                // The copy is taken before the panel can change anything, as LogOptionChanges
                // later measures against it.
                for (int i = 0; i < kOptionWords; ++i)
                    m_pSavedOptions[i] = Word(CSettings::kWordAiAggressive + i);
                m_pOptions->Init();
            }
            return 3;
        case kStart: {
            const CGXScenarioInformation* header = m_pScenario ? m_pScenario->GetHeader() : nullptr;
            // The chosen nation is used as an index next, so it is checked against the scenario's
            // count; without a valid choice the page stays.
            if (!header || m_nChosenNation < 0 || m_nChosenNation >= m_pScenario->GetCount())
                return 3;
            const int32_t country = header->m_OrderList[m_nChosenNation];
            // Old marks are wiped first so that one country at most is left marked. The id is
            // checked before it is used as an index, and the network side is told only if the
            // country differs from the one it holds.
            ClearCountryControl();
            if (country > 0 && country < kCountrySlots)
                gCountryControl[country] = 1;
            if (gFrontEndNetwork.LocalCountry() != country) {
                gFrontEndNetwork.SetLocalCountry(country);
                gFrontEndNetwork.AnnounceCountry();
            }
            return kFinished;
        }
        default:
            // Only Back gets here. Both it and Start return kFinished, and the cleared m_bForward
            // tells them apart.
            m_bForward = 0;
            return kFinished;
        }
    }
    if (m_nChosenNation != -1)
        m_pButtons[kInfo]->Down();
    return 0;
}

// Later calls paint over earlier ones: shadows come right after the background and the buttons
// last, so a button covers its own shadow, which sits 8 pixels to its left.
int CFrontEndSinglePlayer::Draw(CGXDrawType type)
{
    CFrontEndPageBase::Draw(type);
    if (_pSmallShadow)
        for (int index : kDrawn) {
            const CPoint at = m_pButtons[index]->GetPosition();
            _pSmallShadow->MoveTo(at.x - 8, at.y);
            _pSmallShadow->Draw(type);
        }
    m_pLog->Draw(type);
    PrintTitle("FESTR_SCENARIOS", 112, 66);
    PrintTitle("FESTR_SAVEDGAMES", 112, 390);
    if (m_bOptionsOpen)
        m_pOptions->Draw(type);
    // With a scenario loaded, the middle shows the info panel, the victory panel or a prompt to
    // pick a country. The options panel was drawn above because it can be open without a scenario,
    // and it also suppresses the "no scenario" text.
    const bool panelOpen = m_bVictoryOpen || m_bOptionsOpen;
    if (m_pScenario) {
        if (m_pInfo && !panelOpen)
            m_pInfo->Draw(type);
        if (m_bVictoryOpen)
            m_pVictory->Draw(type);
        if (!m_pInfo && !panelOpen) {
            PrintTitle("FESTR_NOCOUNTRY", 494, 220);
            PrintTitle("FESTR_CHANGECOUNTRY", 494, 240);
        }
        m_pScenario->Draw(type);
    } else if (!m_bOptionsOpen) {
        PrintTitle("FESTR_NOSCENARIO", 494, 226);
    }
    for (CFEListBox* list : m_pLists)
        list->Draw(type);
    for (int index : kDrawn)
        m_pButtons[index]->Draw(type);
    return 0;
}
