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

#include "frontend/FrontEndNetPage.h"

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

class CFrontEndHost : public CFrontEndNetPage {
public:
    static constexpr int kOptionWords = 12;  // settings words 580 to 591
    static constexpr int kTransfers = 32;    // one per player slot

    CFrontEndHost(const char* background, CFrontEndOrbinet* lobby);
    ~CFrontEndHost() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // The events of the network game while it is prepared: 0, 3 or 1.
    int HandleNetEvents(CGXEvent* event);
    int UpdateButtons(CGXEvent* event);
    // Gives the lobby page the page came from the game-started event, once.
    void removeFromOrbinet();

    // The host's announcement: the scenario, the victory conditions and the
    // moved nations (AnnounceScenario), then the options (SendOptions).
    void AnnounceScenario();
    void SendVictory();
    void SendCountryChanges();
    void SendOptions();

    int32_t m_SavedValues[kValues] = {};
    CFEListBox* m_pLists[4] = {};
    CPlayerEntry* m_pChosenPlayer = nullptr;
    CGXBtn* m_pBanButton = nullptr;
    int32_t* m_pOptionCopy = nullptr;
    CFrontFileHost* m_pTransfers[kTransfers] = {};
    CScoreBar* m_pProgress = nullptr;

private:
    void ChooseScenario(const char* path);
    void AcceptVictory();
    void TakeAnnouncedScenario(const char* name);
    int RequestCountry(CGXEvent* event);
    void DropScenario();
    void RebuildPlayerList();
    void LogOptionChanges(const int32_t* before);
    bool AnyPlayerWithoutCountry() const;
    int PlayerCount() const;
};
