// CFrontEndSinglePlayer: front-end page 2, the set-up of a single-player
// game. The player picks a scenario or a saved game from the two lists on
// the left, a country from the scenario's shields, may read the country's
// information and strategy, change the victory conditions and the game
// options, and starts the game; a log box below reports every change. The
// page answers GetNext 14: the page manager keeps the chosen scenario and
// the main loop builds that game.
//
// A scenario whose header cannot be read shows a box with the reader's
// message naming the file and line; the page stays usable and nothing is
// chosen. A saved game that recorded this player's country (its nation's
// "playername" is "<country> : <player>") opens with that country chosen
// and every other shield greyed.
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"

class CEditBox;
class CFEListBox;
class CFEVictory;
class CFrontEndEntry;
class CFrontendInfo;
class CFrontendOptions;
class CFrontendScenario;
class CGXBtn;
class CGXEvent;
class CNewListBox;

class CFrontEndSinglePlayer : public CFrontEndPageBase {
public:
    enum Button {
        kInfo = 0,       // shows that the information panel is up; never offered a click
        kVictory = 1,    // opens the victory panel; latching
        kOptions = 2,    // opens the options panel; latching
        kStart = 3,
        kAccept = 4,     // the victory and options panels' accept
        kStrategy = 5,   // the information panel's strategy
        kBack = 6,       // leaves the page
        kInfoBack = 7,   // the information panel's back
        kOptionsBack = 8,
        kCancel = 9,     // the victory panel's cancel
        kButtons = 10,
    };
    enum Value { kEndYear = 0, kVictoryPoints = 1, kProvinces = 2, kGameType = 3, kValues = 4 };
    enum List { kScenarios = 0, kSavedGames = 1, kLists = 2 };
    static constexpr int kScenarioPathSize = 256;
    // Settings words 580 to 591.
    static constexpr int kOptionWords = 12;

    explicit CFrontEndSinglePlayer(const char* background);
    ~CFrontEndSinglePlayer() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 2; }
    int GetNext() const override { return kStartGame; }
    const char* GetScenario() const override { return m_szScenario; }

    // The page's own buttons (victory, options, start, back): 1, 3 or 0.
    int UpdateButtons(CGXEvent* event);
    // A log line when an option changed from oldValue to newValue (a
    // position of the `count` choices).
    void UpdateSettings(int newValue, int oldValue, const char* const* choices, int count, const char* labelKey);
    // Chooses the country a saved game recorded for this player.
    void IsThisTheRightGuy(const char* playerText);
    // Raises the information, victory and options buttons and closes the
    // panels.
    void ButtonUp();
    // Appends a green line to the log box and scrolls down one line.
    void AddLogLine(const char* text);

    CEditBox* m_pEdits[3] = {};
    int32_t m_Values[kValues] = {};
    int32_t m_SavedValues[kValues] = {};
    CFEListBox* m_pLists[kLists] = {};
    CGXBtn* m_pButtons[kButtons] = {};
    char m_szScenario[kScenarioPathSize] = {};
    CFrontendScenario* m_pScenario = nullptr;
    CFrontEndEntry* m_pChosenRow = nullptr;
    int32_t m_nChosenNation = -1;
    int32_t m_bVictoryOpen = 0;
    int32_t m_bOptionsOpen = 0;
    CFrontendInfo* m_pInfo = nullptr;
    CFEVictory* m_pVictory = nullptr;
    CFrontendOptions* m_pOptions = nullptr;
    CNewListBox* m_pLog = nullptr;
    int32_t* m_pSavedOptions = nullptr;

private:
    void ChooseScenario(CFrontEndEntry* row);
    // What is left when a header could not be read: no scenario, no country.
    void DropScenario();
    void ApplyVictory();
    void LogOptionChanges();
    void ShowInfoFor(int nation);
    void Enable(int button);
    void Disable(int button);
};
