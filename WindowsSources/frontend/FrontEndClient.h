// CFrontEndClient: front-end page 6, the page of a machine that joined a
// network game. It waits for the host's scenario, takes it when its own copy
// has the announced size and checksum and fetches it from the host
// otherwise (FrontFile.h), lets the player ask for a country, shows the
// host's victory conditions and options, lists the players, carries the
// chat, and follows the host into the game. HandleNetEvents
// (FrontEndClientNet.cpp) takes the host's events; every value in them is
// checked before it is stored.
//
// The page comes from the local-network or TCP/IP page after a join, or
// from the online lobby page, which hands over with
// CNewFrontEnd::ActivateFromOrbinet(6, lobby); the page then keeps the lobby
// page and tells it when it closes (FrontEndLobbyLink.h).
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"
#include "frontend/FrontFile.h"

class CEditBox;
class CFEVictory;
class CFrontEndOrbinet;
class CFrontendInfo;
class CFrontendOptions;
class CFrontendScenario;
class CGXBtn;
class CGXEvent;
class CNewListBox;

class CFrontEndClient : public CFrontEndPageBase {
public:
    enum Button {
        kInfo = 0,
        kVictory = 1,
        kOptions = 2,
        kStart = 3,  // never shown: the host starts the game
        kAccept = 4,
        kStrategy = 5,
        kBack = 6,
        kInfoBack = 7,
        kOptionsBack = 8,
        kCancel = 9,
        kButtons = 10,
    };
    enum Value { kEndYear = 0, kVictoryPoints = 1, kProvinces = 2, kGameType = 3, kValues = 4 };
    static constexpr int kScenarioPathSize = 256;
    // How often one announcement (name, size, checksum) is asked for before
    // the page gives up on it.
    static constexpr int kMaxRequests = 3;

    CFrontEndClient(const char* background, CFrontEndOrbinet* lobby);
    ~CFrontEndClient() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // The same id as the host page's: the manager never pushes this page.
    int GetThis() const override { return 7; }
    int GetNext() const override { return kStartGame; }
    const char* GetScenario() const override { return m_szScenario; }

    int HandleNetEvents(CGXEvent* event);
    int UpdateButtons(CGXEvent* event);
    void UpdateSettings(int newValue, int oldValue, const char* const* choices, int count, const char* optionKey);
    void IsThisTheRightGuy(const char* playerText);
    void ButtonUp();
    void RemoveFromOrbinet();
    void AddChatLine(const char* text, uint8_t r, uint8_t g, uint8_t b);

    CEditBox* m_pEdits[3] = {};
    CEditBox* m_pChatField = nullptr;
    int32_t m_Values[kValues] = {};
    CNewListBox* m_pChat = nullptr;
    CGXBtn* m_pButtons[kButtons] = {};
    char m_szScenario[kScenarioPathSize] = {};
    CFrontendScenario* m_pScenario = nullptr;
    int32_t m_nChosenNation = -1;
    CNewListBox* m_pPlayers = nullptr;
    int32_t m_bVictoryOpen = 0;
    int32_t m_bOptionsOpen = 0;
    CFrontendInfo* m_pInfo = nullptr;
    CFEVictory* m_pVictory = nullptr;
    CFrontendOptions* m_pOptions = nullptr;
    CSprite* m_pPicture = nullptr;
    CFrontFileClient m_Transfer;
    int32_t m_nPlayersSeen = 0;
    CFrontEndOrbinet* m_pOrbinet = nullptr;

    // The announcement last asked for and how often.
    char m_szRequested[kScenarioPathSize] = {};
    int32_t m_nRequestedSize = -1;
    int32_t m_nRequestedChecksum = 0;
    int32_t m_nRequests = 0;

private:
    int TakeAnnouncement(CGXEvent* event);
    void AcceptScenario(const char* name);
    void RequestFile();
    void RebuildPlayerList();
    void ShowInfoFor(int nation);
    void SetLocalCountry(int32_t country);
    void Enable(int button);
    void Disable(int button);
};
