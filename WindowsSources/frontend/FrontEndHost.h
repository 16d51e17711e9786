// CFrontEndHost: front-end page 7, where the host of a network game prepares
// it. The host picks a scenario or saved game, its own country, the victory
// conditions and the options; sees the players who joined and their
// countries; chats; can ban a player; and starts the game for everybody once
// every player has a country. Everything it decides goes to the other
// machines as events; HandleNetEvents (FrontEndHostNet.cpp) answers theirs:
// country requests first come first served, file requests with a transfer
// (FrontFile.h).
//
// The page comes from the local-network or TCP/IP page with the session
// already open, or from the online lobby page, which hands over with
// CNewFrontEnd::ActivateFromOrbinet(7, lobby); the page then keeps the lobby
// page and tells it when it closes (FrontEndLobbyLink.h).
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"

class CEditBox;
class CFEListBox;
class CFEVictory;
class CFrontEndOrbinet;
class CFrontFileHost;
class CFrontendInfo;
class CFrontendOptions;
class CFrontendScenario;
class CGXBtn;
class CGXEvent;
class CNewListBox;
class CPlayerEntry;
class CScoreBar;

class CFrontEndHost : public CFrontEndPageBase {
public:
    enum Button {
        kInfo = 0,       // shows that the information panel is up; never offered events
        kVictory = 1,    // opens the victory panel; latching
        kOptions = 2,    // opens the options panel; latching
        kStart = 3,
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
    static constexpr int kOptionWords = 12;  // settings words 580 to 591
    static constexpr int kTransfers = 32;    // one per player slot

    CFrontEndHost(const char* background, CFrontEndOrbinet* lobby);
    ~CFrontEndHost() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 7; }
    int GetNext() const override { return kStartGame; }
    const char* GetScenario() const override { return m_szScenario; }

    // The events of the network game while it is prepared: 0, 3 or 1.
    int HandleNetEvents(CGXEvent* event);
    int UpdateButtons(CGXEvent* event);
    // A green chat line when an option changed from oldValue to newValue.
    void UpdateSettings(int newValue, int oldValue, const char* const* choices, int count, const char* optionKey);
    // Chooses the country a saved game recorded for this player.
    void IsThisTheRightGuy(const char* playerText);
    void ButtonUp();
    // Gives the lobby page the page came from the game-started event, once.
    void removeFromOrbinet();

    // The host's announcement: the scenario, the victory conditions and the
    // moved nations (AnnounceScenario), then the options (SendOptions).
    void AnnounceScenario();
    void SendVictory();
    void SendCountryChanges();
    void SendOptions();

    // Appends a line to the chat list in a colour and scrolls down.
    void AddChatLine(const char* text, uint8_t r, uint8_t g, uint8_t b);

    CEditBox* m_pEdits[3] = {};
    CEditBox* m_pChatField = nullptr;
    int32_t m_Values[kValues] = {};
    int32_t m_SavedValues[kValues] = {};
    CFEListBox* m_pLists[4] = {};
    CNewListBox* m_pChat = nullptr;
    CGXBtn* m_pButtons[kButtons] = {};
    char m_szScenario[kScenarioPathSize] = {};
    CFrontendScenario* m_pScenario = nullptr;
    CPlayerEntry* m_pChosenPlayer = nullptr;
    int32_t m_nChosenNation = -1;
    CGXBtn* m_pBanButton = nullptr;
    int32_t m_bVictoryOpen = 0;
    int32_t m_bOptionsOpen = 0;
    CFrontendInfo* m_pInfo = nullptr;
    CFEVictory* m_pVictory = nullptr;
    CFrontendOptions* m_pOptions = nullptr;
    CSprite* m_pPicture = nullptr;
    int32_t* m_pOptionCopy = nullptr;
    CNewListBox* m_pPlayers = nullptr;
    CFrontFileHost* m_pTransfers[kTransfers] = {};
    CScoreBar* m_pProgress = nullptr;
    CFrontEndOrbinet* m_pOrbinet = nullptr;

private:
    void ChooseScenario(const char* path);
    void AcceptVictory();
    void TakeAnnouncedScenario(const char* name);
    int RequestCountry(CGXEvent* event);
    void DropScenario();
    void RebuildPlayerList();
    void ShowInfoFor(int nation);
    void SetLocalCountry(int32_t country);
    void LogOptionChanges(const int32_t* before);
    void Enable(int button);
    void Disable(int button);
    bool AnyPlayerWithoutCountry() const;
    int PlayerCount() const;
};
