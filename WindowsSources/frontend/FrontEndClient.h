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

#include "frontend/FrontEndNetPage.h"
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

class CFrontEndClient : public CFrontEndNetPage {
public:
    // How often one announcement (name, size, checksum) is asked for before
    // the page gives up on it.
    static constexpr int kMaxRequests = 3;

    CFrontEndClient(const char* background, CFrontEndOrbinet* lobby);
    ~CFrontEndClient() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    int HandleNetEvents(CGXEvent* event);
    int UpdateButtons(CGXEvent* event);
    // A recorded nation is also asked for as this machine's country.
    void IsThisTheRightGuy(const char* playerText) override;
    void RemoveFromOrbinet();

    CFrontFileClient m_Transfer;
    int32_t m_nPlayersSeen = 0;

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
};
