// The windows through which the local player commands armies and fleets:
// CUnitWindow shows the selected unit (or the totals of several) and the
// other units of its place, and carries the orders split, create,
// reorganise troop by troop, merge and disband; CArmyWindow (the army
// state) adds killing natives, CNavyWindow (the navy state) unloading.
// Every order is a request of the player's country or an event handed to
// the event system; the window itself changes nothing in the world.
#pragma once

#include <cstdint>

#include "interface/InformationWindow.h"
#include "session/Identity.h"
#include "windows/UnitInfoSlot.h"

class CGXBtn;
class CGXGenericButton;
class CGXInterfaceBaseBtn;
class CGXUnit;
class CGXUnitList;
class CSprite;

class CUnitWindow : public CInformationWindow {
public:
    enum DisplayMode : int32_t { kNormal = 0, kMultiple = 1, kReorganise = 2 };

    CUnitWindow(CGXPlayer* player, const char* background);
    ~CUnitWindow() override;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void InitState() override;
    void EndState() override;
    void HandleButtonPressed(int id) override;
    char* GetInstantRollover(int x, int y) override;
    char* GetDelayedRollover(int x, int y) override;

    virtual void SetTroopTypes() {}
    virtual void Transfer(CGXUnit*, CGXUnit*, int, int) {}
    virtual const char* GetTroopTypeName(int troopType) = 0;

    void RefreshSlots();
    void InitTop(CGXUnit* unit);
    void InitNewBottom(CGXUnit* unit);
    CGXUnit* GetNextUnit(CGXUnit* unit);
    CGXUnit* GetPrevUnit(CGXUnit* unit);
    // The next (or previous) unit of the player in the unit's place that
    // neither half of the window shows; null when there is none.
    CGXUnit* NeighbourUnit(CGXUnit* unit, bool forward);
    // The interface button of the player's table, or null.
    CGXInterfaceBaseBtn* Button(int id) const;
    CGXUnit* TopUnit() const { return top ? top->Unit() : nullptr; }
    CGXUnit* BottomUnit() const { return bottom ? bottom->Unit() : nullptr; }
    // The units the list places show, in order (null for an empty place).
    CGXUnit* PlaceUnit(int i) const { return places[i].Unit(); }
    int PlacesFilled() const;
    // Makes a new empty unit of the action unit's kind beside it; answers
    // it when it exists at once.
    CGXUnit* CreateEmptyUnit();

    CUnitInfoSlot* top = nullptr;
    CUnitInfoSlot* bottom = nullptr;
    CGXSelectableUnit places[3];
    CSprite* troopTypes[3] = {};
    CGXBtn* upArrows[3] = {};
    CGXBtn* downArrows[3] = {};
    CGXGenericButton* backButton = nullptr;
    CGXBtn* listLeft = nullptr;
    CGXBtn* topLeft = nullptr;
    CGXBtn* bottomLeft = nullptr;
    CGXBtn* listRight = nullptr;
    CGXBtn* topRight = nullptr;
    CGXBtn* bottomRight = nullptr;
    int32_t displayMode = kNormal;
    DynamicID firstShown;

protected:
    int UpdateNormal(CGXEvent* event);
    int UpdateMultiple(CGXEvent* event);
    int UpdateReorganise(CGXEvent* event);
    int UpdateUnitList(CGXEvent* event);
    void DrawMultiple();
    void DrawReorganise(CGXDrawType type);
    void DrawUnitList(CGXDrawType type);
    // Shows an interface button centred at x on the order row.
    void ShowOnRow(int id, int centreX);
    // Enables a button, then disables it again when the rule fails.
    static void EnableIf(CGXBtn* button, bool rule);
    void HideButton(int id);
    CGXUnitList* PlaceList(CGXUnit* unit) const;
    CGXUnit* Steps(CGXUnit* from, int steps);
};

class CArmyWindow : public CUnitWindow {
public:
    explicit CArmyWindow(CGXPlayer* player);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void HandleButtonPressed(int id) override;
    void SetTroopTypes() override;
    void Transfer(CGXUnit* from, CGXUnit* to, int amount, int troopType) override;
    const char* GetTroopTypeName(int troopType) override;
};

class CNavyWindow : public CUnitWindow {
public:
    explicit CNavyWindow(CGXPlayer* player);
    void InitState() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    void HandleButtonPressed(int id) override;
    void SetTroopTypes() override;
    void Transfer(CGXUnit* from, CGXUnit* to, int amount, int troopType) override;
    const char* GetTroopTypeName(int troopType) override;
    // Lands the armies of the selected fleets: the fleets leave the
    // selection, their armies join it and the army window opens.
    void Unload();
};

// The troop transfer request of a window's arrow: the arms' event types and
// the step of one firing.
struct TroopTransfer {
    int eventType;
    int perStep;
};
TroopTransfer ArmyTransfer(int troopType);
TroopTransfer NavyTransfer(int troopType);
