// CNewFrontEnd (gFrontEnd): the front end's page manager. It owns the page
// that is shown, makes pages by their id, keeps the stack of the ids that
// led to the current page so that a page can go back, hands the page every
// event and every frame's draw, and, when a page says the game is to start
// (GetNext 14), keeps its scenario and leaves the front end; the main loop
// then builds that game with the manager's seed on its next frame.
//
// Page ids: 0 main menu, 1 tutorial, 2 single player, 3 connection type,
// 4 local network, 5 TCP/IP, 6 join, 7 host, 8 winner, 9 loser, 11 movie,
// 12 credits, 13 online lobby. 10 and 14 are never pages. A page that is
// not built yet has no maker in the table: activating it logs and shows
// the main page.
//
// A page just shown lets the player's first events pass unseen (its input
// delay). The manager logs (info) "front-end page <id> opens" when it shows
// a page, "front-end page <id> takes the player's input" after the update
// that ended the delay and "front-end page <id> closes" when the page goes,
// so that whoever drives the program from outside sends its clicks and
// keys once the page reads them.
#pragma once

#include <cstdint>

#include "WindowsCompat/WinTypes.h"
#include "frontend/FrontEndPageBase.h"

class CGXEvent;
class CFrontEndOrbinet;

class CNewFrontEnd : public CDrawable {
public:
    static constexpr int kScenarioNameSize = 320;
    static constexpr int kStackSize = 10;
    static constexpr int kPageCount = 14;  // ids 0 to 13
    static constexpr uint32_t kFirstSeed = 4711;

    // Makes a page with its background picture. The lobby's hand-over makes
    // the host and join pages with the lobby page they belong to.
    using PageMaker = CFrontEndPageBase* (*)(const char* background);
    using LobbyPageMaker = CFrontEndPageBase* (*)(const char* background, CFrontEndOrbinet* lobby);
    using SystemTimeSource = void (*)(Windows::SYSTEMTIME* time);

    CNewFrontEnd() = default;
    ~CNewFrontEnd() override;
    CNewFrontEnd(const CNewFrontEnd&) = delete;
    CNewFrontEnd& operator=(const CNewFrontEnd&) = delete;
    // Tests start over from a fresh manager; the page held is deleted.
    CNewFrontEnd& operator=(CNewFrontEnd&& other) noexcept;

    // Makes page `id` the current page (the caller has none current). 0
    // also empties the stack; 2 and 7 first take a new seed. Ids outside 0
    // to 13, and 10, change nothing.
    void Activate(int id);
    // The online lobby hands over to a join (6) or host (7) page of one of
    // its games; nothing is pushed. The lobby page, the current page when it
    // calls this, stays alive behind the new page, which tells it when it
    // closes; the manager deletes it right after that page (Deactivate).
    void ActivateFromOrbinet(int id, CFrontEndOrbinet* lobby);
    void Deactivate();
    // 0 without a page; the page's answer unless it finished; 3 after the
    // page change its finish asked for.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    // The product of the eight fields of the time, in unsigned 32-bit
    // arithmetic: 0 whenever one of them is 0 (every Sunday, among others).
    static uint32_t SeedFromTime(const Windows::SYSTEMTIME& time);

    // The table of page makers (later pages fill their entry); each answers
    // the maker it replaces. Null: the page is not built.
    static PageMaker SetPageMaker(int id, PageMaker maker);
    static LobbyPageMaker SetLobbyPageMaker(int id, LobbyPageMaker maker);
    // Where the seed's time comes from (GetSystemTime unless set).
    static void SetSystemTimeSource(SystemTimeSource source);

    CFrontEndPageBase* m_pCurrentPage = nullptr;
    // The lobby page kept behind a host or join page it handed over to.
    CFrontEndPageBase* m_pLobbyBehind = nullptr;
    int32_t m_bActive = 0;
    int32_t m_nStack[kStackSize] = {};
    int32_t m_nStackDepth = 0;
    char m_szScenarioName[kScenarioNameSize] = {};
    uint32_t m_nSeed = kFirstSeed;

private:
    // The id of the page shown, and whether it has been said to take input.
    int32_t m_nShownId = -1;
    bool m_bToldInput = false;

    void TakeNewSeed();
    void Push(int id);
    int Pop();
    // Page 0 as Activate(0) makes it.
    void ShowMainPage();
    void ShowPage(CFrontEndPageBase* page, int id);
};

extern CNewFrontEnd gFrontEnd;

// Lets the session and the routing ask the front end (its shown flag, its
// events while no game runs).
void InstallFrontEnd();
