// The windows in which the local player raises armies and fleets in a
// province: three columns of troops with arrows, what may still be raised,
// the prices and the order; OK sends the order to the country, Cancel goes
// back to the province. The order being assembled is a unit of this
// machine only (never in a country's list, a province's stack or a saved
// game) that the player's recruitment count includes while the window is
// open.
#pragma once

#include <cstdint>

#include "interface/InformationWindow.h"

class CGXBtn;
class CGXCancelButton;
class CGXGenericButton;
class CGXLandUnit;
class CGXNavalUnit;
class CGXOKButton;
class CGXUnit;
class CSprite;

class CPurchaseWindow : public CInformationWindow {
public:
    CPurchaseWindow(CGXPlayer* player, const char* background);
    ~CPurchaseWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;

    virtual void SetTroopTypes() {}
    virtual void Add(int, int) {}
    virtual void Sub(int, int) {}
    virtual void ShowTroopLimits(int) {}
    virtual void ShowUnitAvailable(int) {}
    virtual void ShowUnitCost(int) {}
    // The ordered row and the order's price read the same in both windows.
    virtual void ShowUnitOrdered(int y);
    virtual void ShowTotalCost(int y);

    // The order's amount of a column, rounded up.
    int Ordered(int column) const;
    virtual CGXUnit* Order() const = 0;

    CSprite* columns[3] = {};
    CGXBtn* minus[3] = {};
    CGXBtn* plus[3] = {};
    CGXOKButton* okButton = nullptr;
    CGXCancelButton* cancelButton = nullptr;
    CGXGenericButton* facilityButton = nullptr;
    int32_t centres[3] = {};

protected:
    // Prints the three numbers of a row centred on the columns.
    void PrintRow(int y, const int values[3], const char* format);
    void PrintCentred(const char* text, int y, bool bold);
    static void EnableIf(CGXBtn* button, bool rule);
    // The barracks or shipyard button: enabled while the improvement can be
    // built in the province, a press asks the player to confirm building it.
    // Answers the button's own Update.
    int UpdateFacilityButton(CGXEvent* event, int province, int improvement, int confirm);
    // Replaces the order by a new empty one in the selected province.
    template <class Unit>
    Unit* NewOrder(Unit* old);
    static void DropOrder(CGXUnit* order);
};

class CPurchaseArmyWindow : public CPurchaseWindow {
public:
    explicit CPurchaseArmyWindow(CGXPlayer* player);
    ~CPurchaseArmyWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;
    void SetTroopTypes() override;
    void Add(int count, int column) override;
    void Sub(int count, int column) override;
    void ShowUnitAvailable(int y) override;
    void ShowUnitCost(int y) override;
    CGXUnit* Order() const override;

    CGXGenericButton* mercenaryButton = nullptr;
    CGXLandUnit* order = nullptr;  // owned
};

class CPurchaseNavyWindow : public CPurchaseWindow {
public:
    explicit CPurchaseNavyWindow(CGXPlayer* player);
    ~CPurchaseNavyWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;
    void SetTroopTypes() override;
    void Add(int count, int column) override;
    void Sub(int count, int column) override;
    void ShowUnitAvailable(int y) override;
    void ShowUnitCost(int y) override;
    CGXUnit* Order() const override;

    CGXNavalUnit* order = nullptr;  // owned
};
