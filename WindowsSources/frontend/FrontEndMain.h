// The main menu (page 0), the page every path returns to: tutorial, single
// player, multiplayer, credits and exit. The tutorial page (page 1): nine
// chapters, each starting its scenario at once with the player on country
// slot 1, and a button back to the main menu.
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"

class CGXBtn;

class CFrontEndMain : public CFrontEndPageBase {
public:
    enum Button { kTutorial, kSingle, kMultiplayer, kCredits, kExit, kButtons };

    explicit CFrontEndMain(const char* background);
    ~CFrontEndMain() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 0; }
    int GetNext() const override { return m_nNextPage; }

    CGXBtn* m_pButtons[kButtons] = {};
    int32_t m_nNextPage = 0;
};

class CFrontEndTutorial : public CFrontEndPageBase {
public:
    static constexpr int kChapters = 9;
    static constexpr int kButtons = kChapters + 1;  // the last goes back
    // The chapters are played by country slot 1 until the year 1819.
    static constexpr int32_t kTutorialCountry = 1;
    static constexpr int32_t kTutorialEndYear = 1819;

    explicit CFrontEndTutorial(const char* background);
    ~CFrontEndTutorial() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetThis() const override { return 1; }
    int GetNext() const override { return m_nNextPage; }
    const char* GetScenario() const override { return m_szChapterScenario; }

    CGXBtn* m_pButtons[kButtons] = {};
    int32_t m_nNextPage = 0;
    char m_szChapterScenario[64] = {};
};
