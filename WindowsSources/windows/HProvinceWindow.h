// CHProvinceWindow: the side-bar summary of another country's province:
// controller and owner, the settlement with its population, revolt risk,
// manpower and fortress, supply and attrition for the player's armies,
// religion and culture, the centre of trade it belongs to, and ratings of
// its tax income and trade value. It reads, never changes: a back button, a
// goods button to the resource window, a click on the religion mark to the
// religion window, a click on the centre-of-trade icon to centre the map on
// that centre, and the side-bar button that burns an enemy trading post
// where the player may.
#pragma once

#include <cstdint>

#include "interface/InformationWindow.h"

class CFont;
class CGXBackButton;
class CGXLightedButton;
class CProvince;
class CSprite;

class CHProvinceWindow : public CInformationWindow {
public:
    static constexpr int kRolloverSize = 2048;

    explicit CHProvinceWindow(CGXPlayer* owner);
    ~CHProvinceWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    // The ratings the window prints: the key of a yearly income and its
    // rating (0..5), and the key of a yearly trade value.
    struct Rating {
        const char* key;
        int value;
    };
    static Rating RateIncome(float yearlyIncome);
    static const char* RateTrade(int yearlyTrade);
    // The fortress word of a level ("EYRFORT0" .. "EYRFORT6").
    static const char* FortressKey(int level);
    // The population line's two numbers: the city's population and fortress
    // level, or a trading post's level x 10 and 0.
    struct Settled {
        int population;
        int fortress;
    };
    static Settled SettlementNumbers(const CProvince& p);
    CProvince* Province() const;

    CSprite* religionMark = nullptr;
    CSprite* valueRating = nullptr;
    CSprite* cotIcon = nullptr;
    CGXLightedButton* goodsButton = nullptr;
    CGXBackButton* backButton = nullptr;
    CSprite* controllerShield = nullptr;
    CSprite* ownerShield = nullptr;
    int32_t rating = 0;
    // Whether the centre-of-trade line was printed (a province in no
    // centre has none).
    int32_t centreShown = 0;
    char rollover[kRolloverSize] = {};

private:
    CFont* bold = nullptr;
    CFont* plain = nullptr;
};
