// CCountryWindow: one country at a time with its rank and score in the
// running game, its ruler and the ruler's skills, stability, technology,
// cultures, religion and shield. It opens on the player's own country; two
// arrows browse the countries whose capital the player knows, and on the
// own country three buttons lead to the religion, domestic-policy and
// vassal windows.
#pragma once

#include "interface/InformationWindow.h"

class CGXBackButton;
class CGXBtn;
class CGXCountry;
class CGXTechnology;
class CGXGenericButton;
class CSprite;

class CCountryWindow : public CInformationWindow {
public:
    explicit CCountryWindow(CGXPlayer* player);
    ~CCountryWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    void SetCountry(CGXCountry* country);
    void NextCountry(int step);
    // The shown country's place in the running game, 1 for the first.
    int Rank() const;
    // "monarch (minister)", cut to the line's buffer.
    const char* MonarchLine();
    // The stability as it is printed ("+0", "-2").
    static void StabilityText(char* out, int size, int stability);
    // The value beside a technology's caption: the level its name counts.
    static void TechnologyText(char* out, int size, const CGXTechnology& technology);

    CGXCountry* country = nullptr;
    CGXBackButton* backButton = nullptr;
    CGXBtn* nextArrow = nullptr;
    CGXBtn* previousArrow = nullptr;
    CGXBtn* religionButton = nullptr;
    CGXBtn* domesticButton = nullptr;
    CGXGenericButton* vassalButton = nullptr;
    CSprite* religionMark = nullptr;
    CSprite* icons[4] = {};  // diplomacy, administration, military, victory points
    CSprite* ornaments[2] = {};
    CSprite* shield = nullptr;
    char monarchLine[128] = {};
    char rollover[256] = {};

private:
    void Place();
    // Gives the event to a state button: a click switches to the state.
    int StateButton(CGXBtn* button, int state, CGXEvent* event, bool& stop);
};
