// The windows in which the local player raises armies and fleets in a
// province: three columns of troops with arrows, what may still be raised,
// the prices and the order; OK sends the order to the country, Cancel goes
// back to the province. The order being assembled is a unit of this
// machine only (never in a country's list, a province's stack or a saved
// game) that the player's recruitment count includes while the window is
// open.
#pragma once

#include <cstdint>

#include "foundation/GXID.h"
#include "interface/InformationWindow.h"

class CGXBtn;
class CGXCountry;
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

// What tells the army's window from the fleet's: for each of the three
// kinds of troops, the country's rules and the order's amount; the rest of
// the two windows is one piece of code.
template <class Unit>
struct CPurchaseKind {
    struct Column {
        int (CGXCountry::*mayBuild)(int province);
        int (CGXCountry::*available)(int province);
        int (CGXCountry::*cost)();
        float (Unit::*ordered)() const;
        void (Unit::*order)(float);
        int step;              // the troops one arrow press adds or takes
        const char* rollover;  // the text key of the column's picture
    };
    Column columns[3];
    bool (CGXCountry::*mayAfford)(int, int, int);
    void (CGXCountry::*build)(const DynamicID& id, int province, int, int, int, const CGXID& agent);
    const char* header;     // the side bar's title while the window is open
    const char* costTitle;  // the title over the prices
    int improvement;        // the barracks or the shipyard
    int confirm;            // the question its button asks
};

template <class Unit>
class CPurchaseTroopsWindow : public CPurchaseWindow {
public:
    CPurchaseTroopsWindow(CGXPlayer* player, const char* background, const CPurchaseKind<Unit>& kind);
    ~CPurchaseTroopsWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    void Add(int count, int column) override;
    void Sub(int count, int column) override;
    void ShowUnitAvailable(int y) override;
    void ShowUnitCost(int y) override;
    CGXUnit* Order() const override;

    Unit* order = nullptr;  // owned

protected:
    // The rest of a window's update, after the arrows, the OK button and the
    // facility button: answers non-zero when the event was taken.
    virtual int UpdateOwn(CGXEvent*, int /*province*/) { return 0; }
    // A window's own rollover, asked after the columns' and before the
    // facility button's.
    virtual char* OwnRollover(int /*x*/, int /*y*/) { return nullptr; }
    // The facility button's rollover, when the pointer is over it.
    virtual char* FacilityRollover() { return nullptr; }

    const CPurchaseKind<Unit>& kind;
};

class CPurchaseArmyWindow : public CPurchaseTroopsWindow<CGXLandUnit> {
public:
    explicit CPurchaseArmyWindow(CGXPlayer* player);
    ~CPurchaseArmyWindow() override;

    int Draw(CGXDrawType type) override;
    char* GetDelayedRollover(int x, int y) override;
    void SetTroopTypes() override;

    CGXGenericButton* mercenaryButton = nullptr;

protected:
    int UpdateOwn(CGXEvent* event, int province) override;
    char* OwnRollover(int x, int y) override;
    char* FacilityRollover() override;
};

class CPurchaseNavyWindow : public CPurchaseTroopsWindow<CGXNavalUnit> {
public:
    explicit CPurchaseNavyWindow(CGXPlayer* player);

    char* GetDelayedRollover(int x, int y) override;
    void SetTroopTypes() override;

protected:
    char* FacilityRollover() override;
};
