// CColonistWindow: the player sends a colonist (to found or grow a colony)
// or a trader (to found or raise a trading post) to a province chosen on
// the map. Until a choice the window follows the province under the mouse;
// the map shows the colonisation mode meanwhile.
#pragma once

#include "foundation/Date.h"
#include "windows/ProvincePickWindow.h"

class CGXGenericButton;
class CProvince;
class CSprite;

class CColonistWindow : public CProvincePickWindow {
public:
    explicit CColonistWindow(CGXPlayer* player);
    ~CColonistWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    void ShowData(int x, CDate time, int cost, int chance, bool enabled);
    void SendColonist();
    void SendTrader();
    bool IsDestination(int province) override;

    // The colours of a column's chance, and its months.
    enum Tint : int { kBase, kGrey, kRed, kGreen };
    static Tint ChanceTint(int chance, bool enabled);
    static int Months(const CDate& time);
    // The price word of a goods type at a price.
    static const char* PriceKey(int goodsType, float price);
    // The tolerance word of a native tolerance.
    static const char* ToleranceKey(int tolerance);
    static int NativeFrame(int nativeType);

    CGXGenericButton* backButton = nullptr;
    CGXGenericButton* colonistButton = nullptr;
    CGXGenericButton* traderButton = nullptr;
    CSprite* goods = nullptr;
    CSprite* religionMark = nullptr;
    CSprite* native = nullptr;
    char rollover[256] = {};

private:
    void PlaceButtons();
};
