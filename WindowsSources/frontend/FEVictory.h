// CFEVictory: how the next game is won. Three types can be chosen, each
// with one number: standard (play to an end year), supremacy (a number of
// victory points) and deathmatch (a number of provinces); the fourth type,
// 3 (mission game), comes only from scenarios. A radio button per type,
// its title and description, and an edit box for its number, which is
// checked when it is read: the end year lies after the scenario's start and
// not after its end, the provinces from 10 to 750; the points are taken as
// typed.
//
// The page owns the edit boxes (the panel makes them into the page's array)
// and the values; the panel uses the page's accept (element 4) and cancel
// (element 9) buttons. On a client it only shows the host's choice and has
// a back button of its own.
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"

class CEditBox;
class CFEMLListBox;
class CFont;
class CGXBtn;
class CGXEvent;
class CNewRadioButton;

class CFEVictory : public CDrawable {
public:
    enum GameType { kStandard = 0, kSupremacy = 1, kDeathmatch = 2, kMission = 3 };
    static constexpr int kTypes = 3;
    // The page's buttons the panel uses.
    static constexpr int kAcceptButton = 4;
    static constexpr int kCancelButton = 9;
    static constexpr int kMinProvinces = 10;
    static constexpr int kMaxProvinces = 750;

    // edits: the page's 3 edit-box slots, filled here; values: the page's
    // end year, victory points and provinces; buttons: the page's 10.
    CFEVictory(CEditBox** edits, int32_t* values, CGXBtn** buttons, bool client);
    ~CFEVictory() override;
    CFEVictory(const CFEVictory&) = delete;
    CFEVictory& operator=(const CFEVictory&) = delete;

    // Fills the panel for a scenario of those years with those numbers and
    // type (a header preset under a non-zero "optionmode" locks the type),
    // and makes the type the session's.
    void Init(int startYear, int endYear, int endYearValue, int victoryPoints, int provinces, int gameType);
    // A page that takes a new scenario shows its end year and the standard
    // numbers: the next game is played by what the page shows, not by what
    // an earlier scenario or game left in the session (an end year past the
    // scenario's own end, which the panel would never accept).
    static void TakeScenarioValues(int endYear, int victoryPoints, int provinces);
    // 1 closed (accept, cancel or back; m_nResult says which), 3 an edit box
    // took the event, the radio group's answer when it took it, else 0.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int GetGameType() const;

    void UpdateStandard();
    void UpdateSupremacy();
    void UpdateDeathMatch();
    void DrawTextA(const char* key, int selectedType, int index);

    CNewRadioButton* m_pRadio = nullptr;
    CEditBox** m_pEdits = nullptr;
    int32_t* m_pValues = nullptr;
    int32_t m_bClient = 0;
    CFont* m_pBold = nullptr;
    CFont* m_pRegular = nullptr;
    CFEMLListBox* m_pDescriptions[kTypes] = {};
    CSprite* m_pFrames[kTypes] = {};
    CGXBtn** m_pButtons = nullptr;
    CGXBtn* m_pBack = nullptr;
    int32_t m_nResult = 0;
    int32_t m_nEarliestYear = 0;
    int32_t m_nLatestYear = 0;

private:
    // The number in edit box i (0 for an empty box).
    int ReadBox(int i) const;
    void WriteBox(int i, int value);
    void Focus(int type);
};
