// The winner page (8) and the loser page (9): the same page over two
// backgrounds. The local player's end-of-game decision activates one, hands
// it the result text (SetText) and the player's country (Init, which builds
// the ranking) before the page gets any event; the OK button (Return)
// closes the network session and leads to the main menu.
#pragma once

#include <cstdint>

#include "frontend/FrontEndPageBase.h"
#include "nations/Country.h"

class CFEEndGame;
class CGXBtn;

class CFrontEndEndOfGame : public CFrontEndPageBase {
public:
    static constexpr int kTextSize = 256;
    // Where the OK button comes on screen with the page's first event.
    static constexpr int kOkX = 308;
    static constexpr int kOkY = 561;

    ~CFrontEndEndOfGame() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetNext() const override { return 0; }

    // Keeps at most 255 characters of the text; a null text empties it.
    void SetText(const char* text);
    // Builds the ranking for the player's country (again, when called twice).
    void Init(CGXCountryID country);

    CGXBtn* m_pOkButton = nullptr;
    char m_szText[kTextSize] = {};
    CFEEndGame* m_pEndGame = nullptr;

protected:
    explicit CFrontEndEndOfGame(const char* background);
};

class CFrontEndWinner : public CFrontEndEndOfGame {
public:
    explicit CFrontEndWinner(const char* background) : CFrontEndEndOfGame(background) {}
    int GetThis() const override { return 8; }
};

class CFrontEndLoser : public CFrontEndEndOfGame {
public:
    explicit CFrontEndLoser(const char* background) : CFrontEndEndOfGame(background) {}
    int GetThis() const override { return 9; }
};

// The page manager's makers of pages 8 and 9.
CFrontEndPageBase* MakeWinnerPage(const char* background);
CFrontEndPageBase* MakeLoserPage(const char* background);
