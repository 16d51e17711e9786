// CFrontendInfo: the panel of the set-up pages that shows the chosen
// country: its shield and picture, a title, a scrolling text (the country's
// information, or its strategy) and four ratings drawn as dots with a word.
// The page's strategy and back buttons switch the view; the view is held
// only in where the two buttons stand.
#pragma once

#include <cstdint>

#include "graphics/Sprite.h"

class CGXBtn;
class CGXEvent;
class CGXScenarioInformation;
class CNewListBox;

class CFrontendInfo {
public:
    // Where the shown button of the two stands, and where the hidden one.
    static constexpr int kButtonX = 310;
    static constexpr int kButtonY = 304;
    static constexpr int kHidden = -1000;

    // The panel for the nation at position `index` of the header's list of
    // selectable nations. The buttons stay the page's.
    CFrontendInfo(CGXScenarioInformation* info, int index, CGXBtn* back, CGXBtn* strategy);
    virtual ~CFrontendInfo();
    CFrontendInfo(const CFrontendInfo&) = delete;
    CFrontendInfo& operator=(const CFrontendInfo&) = delete;

    // The consuming button's answer (a click switches the view), else the
    // current text box scrolls and 0 is answered.
    virtual int Update(CGXEvent* event);
    virtual int Draw(CGXDrawType type);
    // One rating line: the word of "<prefix><value>" and value dots, the
    // value clamped to 1..5.
    void DrawStat(int value, int y, const char* keyPrefix);

    // The strategy view: the back button is on screen.
    bool IsStrategyView() const;
    // The text box of the view (mission texts in a mission game).
    CNewListBox* CurrentTextBox() const;
    // What the ratings are moved by: 0 for a saved game, else +2 .. -2 for
    // the difficulty setting 0 .. 4.
    int RatingShift() const;
    // The title as drawn (upper case).
    const char* Title(char* out, int size) const;
    // The country shown.
    int32_t Country() const { return m_nCountry; }

    CNewListBox* m_pInfoText = nullptr;
    CNewListBox* m_pMissionText = nullptr;
    CNewListBox* m_pStrategyText = nullptr;
    CNewListBox* m_pMissionStrategyText = nullptr;
    CSprite* m_pPicture = nullptr;
    CSprite* m_pShield = nullptr;
    CSprite* m_pDots = nullptr;
    CGXBtn* m_pBack = nullptr;      // not owned
    CGXBtn* m_pStrategy = nullptr;  // not owned
    CGXScenarioInformation* m_pInfo = nullptr;  // not owned
    int32_t m_nNation = 0;
    int32_t m_nCountry = 0;
    // The dots of the rating line drawn last.
    int32_t m_nLastStat = 0;
};
