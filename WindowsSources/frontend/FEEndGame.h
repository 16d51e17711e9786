// CFEEndGame: the ranking of the winner and loser pages. It copies, when it
// is built at the end of a game, what the ranking needs of every real
// country (its victory points by source, its shield's file name, its
// province count, its mission percentage, who controlled it), so the
// ranking outlives the game's countries and the network session; then it
// ranks the seven countries with the most points of the chosen category,
// adds the player's country as an eighth row when it is not among them, and
// draws shields, names, controllers, scores and bars. In game types 0 and 1
// five buttons switch the category (military, resources, diplomacy,
// mission, total); a deathmatch (2) ranks by provinces owned and a mission
// game (3) by mission percentage, with no buttons.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Sprite.h"
#include "nations/Country.h"

class CGXBaseVP;
class CGXBtn;
class CFont;
class CNewRadioButton;
class CScoreBar;

class CFEEndGame : public CDrawable {
public:
    static constexpr int kSlots = CGXCountry::kSlots;
    static constexpr int kRows = 8;     // seven ranks and the player's own row
    static constexpr int kRanked = 7;
    static constexpr int kColumns = 3;
    static constexpr int kLabelSize = 64;
    static constexpr int kNameSize = 256;
    static constexpr int kControllerSize = 64;
    // The key of a slot without a real country: below every real one.
    static constexpr float kNoCountryKey = -2000.0f;

    enum Category : int32_t { kMilitary, kResources, kDiplomacy, kMission, kTotal };

    // Shown at the rows' left: the rows stand 60 pixels apart from y = 79.
    static constexpr int kShieldX = 54;
    static constexpr int kFirstRowY = 79;
    static constexpr int kRowStep = 60;

    explicit CFEEndGame(CGXCountryID player);
    ~CFEEndGame() override;
    CFEEndGame(const CFEEndGame&) = delete;
    CFEEndGame& operator=(const CFEEndGame&) = delete;

    // Always 0: a click on a category button ranks again but lets the page
    // go on offering the event.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    void RankCountries();
    void InitShields();
    void DrawBars();
    // The ranking's sort over 340 values and their ids; nothing calls it.
    static void BubbSort(float* values, int* ids);

    // The text shown for the controller of a country slot: the human
    // player's name, or the localised "AICONTROLL".
    const char* ControllerOf(CGXCountryID country) const;

    CGXCountryID m_PlayerCountry = 0;
    std::unique_ptr<CGXBaseVP> m_pVictoryPoints[kSlots];
    float m_fRankedValues[kRows] = {};
    CGXCountryID m_RankedCountries[kRows] = {};
    int32_t m_nCategory = kTotal;
    CNewRadioButton* m_pCategoryButtons = nullptr;
    CGXBtn* m_pShields[kRows] = {};
    CFont* m_pSmallFont = nullptr;
    CFont* m_pLargeFont = nullptr;
    // The shield picture of each real country as the game named it at its
    // end (its flag-name extension included); empty for other slots.
    char m_szShieldNames[kSlots][kNameSize] = {};
    float m_fColumnValues[kColumns][kSlots] = {};
    char m_szColumnLabels[kColumns][kLabelSize] = {};
    int32_t m_nColumns = 1;
    int32_t m_nProvinces[kSlots] = {};
    int32_t m_nMission[kSlots] = {};
    CScoreBar* m_pScoreBar = nullptr;
    int32_t m_bPlayerAmongSeven = 0;
    // The human player of each slot as the session knew it before the
    // ranking closed it; empty for a country the computer played.
    char m_szControllers[kSlots][kControllerSize] = {};
};
