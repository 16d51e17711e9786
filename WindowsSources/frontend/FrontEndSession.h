// The two pages that lead from the connection-type page into a network game
// without the online lobby. CFrontEndIpx (page 4) lists the sessions found
// on the local network and hosts or joins one; CFrontEndTcpIp (page 5) takes
// a host's dotted address, looks for its session there and joins it, or
// hosts. Both make a fresh session object when they are built and after
// every failed attempt; hosting leads to the host page (7), joining to the
// join page (6), and the session object goes on to that page.
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"

class CDropDown;
class CEditBox;
class CGXBtn;
class CSprite;

// Shuts down and deletes the session object, makes a new one and lists its
// providers; `connect` also connects TCP/IP without an address.
void RecreateSessionObject(bool connect);

class CFrontEndIpx : public CFrontEndPageBase {
public:
    explicit CFrontEndIpx(const char* background);
    ~CFrontEndIpx() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 4; }
    int GetNext() const override { return m_nNextPage; }

    // A found session of this game's version, by its index in the session
    // object's table; a name already listed (any case) is not added again.
    void AddGame(const char* name, int index);
    // A session of another version: listed greyed, cannot be chosen.
    void AddDisabledGame(const char* name);
    void RemoveGame(int index);

    CGXBtn* m_pHost = nullptr;
    CGXBtn* m_pJoin = nullptr;
    CGXBtn* m_pBack = nullptr;
    CSprite* m_pGameBox = nullptr;
    int32_t m_nNextPage = 0;
    CDropDown* m_pGames = nullptr;
};

class CFrontEndTcpIp : public CFrontEndPageBase {
public:
    enum Button { kHost = 0, kJoin = 1, kBack = 2, kButtons = 3 };
    static constexpr int kAddressLength = 32;
    // Rounds of 100 ms the join waits for the host's session; the page goes
    // on drawing while it waits, asking again once a round.
    static constexpr int kSearchRounds = 101;

    explicit CFrontEndTcpIp(const char* background);
    ~CFrontEndTcpIp() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 5; }
    int GetNext() const override { return m_nNextPage; }

    // Four dotted numbers, each 0 to 255 (what the join accepts).
    static bool IsDottedAddress(const char* text);
    // The pause between two rounds of the search; tests shorten it.
    static inline int s_nSearchPauseMs = 100;

    CGXBtn* m_pButtons[kButtons] = {};
    CSprite* m_pAddressBox = nullptr;
    CEditBox* m_pAddress = nullptr;
    int32_t m_nNextPage = 0;

    // A join is waiting for the host's answer.
    bool Searching() const { return m_bSearching; }

private:
    int Join();
    // One look at the search, every frame while it runs: kFinished once
    // joined, 3 when it ended without a game, 0 while it goes on.
    int PollSearch();
    void StoreAddress();
    void ShowFailure(const char* textKeyOrNull, const char* address = nullptr);

    bool m_bSearching = false;
    uint32_t m_nSearchStart = 0;
    uint32_t m_nLastAsk = 0;
    char m_szSearchAddress[kAddressLength + 1] = {};
};
