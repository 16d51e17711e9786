// CFrontEndNetPage: what the host page (7) and the join page (6) of a
// network game have in common: their ten buttons, the chat list and its
// field, the players list, the scenario with its information, victory and
// options panels, and the scenario header's players, option file and game
// type as both take them in. Each page adds its own side of the session.
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"

class CEditBox;
class CFEVictory;
class CFrontEndOrbinet;
class CFrontendInfo;
class CFrontendOptions;
class CFrontendScenario;
class CGXBtn;
class CNewListBox;
class CSprite;
namespace Hollin {
class Logging;
}

class CFrontEndNetPage : public CFrontEndPageBase {
public:
    enum Button {
        kInfo = 0,       // shows that the information panel is up; never offered events
        kVictory = 1,    // opens the victory panel; latching
        kOptions = 2,    // opens the options panel; latching
        kStart = 3,      // the host's alone: a joining machine follows the host
        kAccept = 4,     // the victory and options panels' accept
        kStrategy = 5,   // the information panel's strategy
        kBack = 6,
        kInfoBack = 7,
        kOptionsBack = 8,
        kCancel = 9,     // the victory panel's cancel
        kButtons = 10,
    };
    enum Value { kEndYear = 0, kVictoryPoints = 1, kProvinces = 2, kGameType = 3, kValues = 4 };
    static constexpr int kScenarioPathSize = 256;

    // `joining`: the victory panel only shows the host's conditions.
    CFrontEndNetPage(const char* background, CFrontEndOrbinet* lobby, bool joining);
    // The victory panel puts the page's accept and cancel buttons away: it
    // goes before them.
    ~CFrontEndNetPage() override;

    // The host's page and the join page have one id: the manager never
    // pushes the join page.
    int GetThis() const override { return 7; }
    int GetNext() const override { return kStartGame; }
    const char* GetScenario() const override { return m_szScenario; }

    // A green chat line when an option changed from oldValue to newValue.
    void UpdateSettings(int newValue, int oldValue, const char* const* choices, int count, const char* optionKey);
    // Chooses the country a saved game recorded for this player.
    virtual void IsThisTheRightGuy(const char* playerText);
    void ButtonUp();
    // Appends a line to the chat list in a colour and scrolls down.
    void AddChatLine(const char* text, uint8_t r, uint8_t g, uint8_t b);

    CEditBox* m_pEdits[3] = {};
    CEditBox* m_pChatField = nullptr;
    int32_t m_Values[kValues] = {};
    CNewListBox* m_pChat = nullptr;
    CGXBtn* m_pButtons[kButtons] = {};
    char m_szScenario[kScenarioPathSize] = {};
    CFrontendScenario* m_pScenario = nullptr;
    int32_t m_nChosenNation = -1;
    int32_t m_bVictoryOpen = 0;
    int32_t m_bOptionsOpen = 0;
    CFrontendInfo* m_pInfo = nullptr;
    CFEVictory* m_pVictory = nullptr;
    CFrontendOptions* m_pOptions = nullptr;
    CSprite* m_pPicture = nullptr;
    CNewListBox* m_pPlayers = nullptr;
    CFrontEndOrbinet* m_pOrbinet = nullptr;

protected:
    // The scenario header's players (a recorded nation is chosen, every
    // player named in the chat), its option file (only a path inside the
    // game's folders: the name comes from the file) and its game type.
    // `name` names the scenario in the log.
    void TakeScenarioHeader(const char* name, Hollin::Logging& log);
    // Selects and shows the nation a saved game recorded for the player of
    // the text, if any; answers whether there was one.
    bool ChooseRecordedNation(const char* playerText);
    void ShowInfoFor(int nation);
    void SetLocalCountry(int32_t country);
    void Enable(int button);
    void Disable(int button);
    // The page's title in the title font, centred on x.
    static void PrintTitle(const char* text, int x, int y);
    // The picture, the buttons' shadows and the titles of the scenario and
    // players lists (with the number of players).
    void DrawTitles(int players);
    // The scenario's panels: the information (or the words that no country
    // is chosen), the victory panel when open and the shields; without a
    // scenario the words of noScenarioKey unless the options are open.
    void DrawScenarioPanels(CGXDrawType type, const char* noScenarioKey);
    // The victory button was pressed: its panel opens (or closes) over the
    // scenario's own and the page's values.
    void ToggleVictoryPanel(CGXBtn* button);
    // The chat field takes the event; an entered line goes to every machine
    // as this player's. True when the field took the event.
    bool UpdateChatField(CGXEvent* event);
};
