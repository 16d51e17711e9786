// CResourceWindow: the trade good of the selected province: its price,
// supply and demand, the player's production and trade of it with their
// efficiencies and incomes, and the world's leading producer. A click on
// another province's goods symbol shows that good instead; a click beside
// it opens the province.
#pragma once

#include "interface/InformationWindow.h"

class CGoods;
class CGXGenericButton;
class CGXCountry;
class CSprite;

class CResourceWindow : public CInformationWindow {
public:
    static constexpr int kGold = 2;

    explicit CResourceWindow(CGXPlayer* player);
    ~CResourceWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    void DrawInfo();
    CGoods* Good() const;
    static const char* PriceWordKey(int basicPrice);

    CGXGenericButton* backButton = nullptr;
    CSprite* goodsPicture = nullptr;
    char rollover[256] = {};
};
