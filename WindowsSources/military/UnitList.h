// Groups of armies and fleets: a province's stack, a country's units, a
// combat side, a port, the player's selection. A list never owns its units
// (Delete is the one operation that destroys one); it answers the aggregate
// questions about the group. A locked list only marks what is removed or
// deleted and finishes both when it is unlocked, so a walk never meets a
// freed unit.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "nations/UnitForces.h"
#include "session/Identity.h"
#include "foundation/Point.h"

class CGXUnit;
class CGXLandUnit;
class CGXNavalUnit;
class CGXCountry;
class CGXLeader;
class CGXEvent;
class CProvince;
class CGXCombat;
class CGXSelectedUnitList;
class CSpriteWorld;

using CGXCountryID = int32_t;
using CGXDrawType = int;
enum UnitStackType : int32_t;


class CGXUnitList : public CList<CGXUnit*> {
public:
    CGXUnitList() = default;
    ~CGXUnitList() override;

    // Removes the unit's node and destroys the unit; on a locked list the
    // unit is destroyed when the list is unlocked.
    void Delete(CGXUnit* unit);
    // Clears the lock, unlinks the marked nodes, then destroys the units
    // deleted during the walk.
    void Unlock();

    // --- sums --------------------------------------------------------------
    int GetUnitSize() const;
    int GetTotalSize() const;
    float GetInternalSize() const;
    float GetInternalTotalSize() const;
    float GetMaintenanceCost() const;
    float GetFireValue() const;
    float GetShockValue() const;
    float GetPower() const;
    int GetMyUnitSize(CGXCountry& country) const;
    int GetEnemyUnitSize(CGXCountry& country) const;
    int GetUsedTPC() const;
    int GetTPC() const;
    int GetAvailableTPC(CGXCountry& country) const;
    // The weight of all armies together: the troops are added first, the
    // weight taken once of the totals.
    int GetWeight() const;
    int GetInf() const;
    int GetCav() const;
    int GetArt() const;
    int GetWarships() const;
    int GetGalleys() const;
    int GetTransports() const;
    void GetEnemyStrength(CGXCountry& country, SLandForce& force, CGXLeader*& leader) const;
    void GetEnemyStrength(CGXCountry& country, SNavalForce& force, CGXLeader*& leader) const;
    void GetLoadedArmySize(CGXCountryID country, SLandForce& force) const;

    // --- other queries -----------------------------------------------------
    float GetMorale() const;
    void SetMorale(float morale);
    CGXLeader* GetHighestRankingLeader() const;
    CGXLeader* GetMyPower(CGXCountry& country, float& fire, float& shock) const;
    CGXLeader* GetEnemyPower(CGXCountry& country, float& fire, float& shock) const;
    CGXCountry* GetLargestCountry() const;
    CProvince* GetProvince() const;
    CGXCombat* GetCombat() const;
    bool InCombat() const;
    bool InSiege() const;
    bool InAssault() const;
    bool InCover() const;
    bool IsRetreating() const;
    bool IsAnyMoving() const;
    bool IsSelected() const;
    bool IsLand() const;
    bool CanExplore() const;
    bool HasConquistador() const;
    bool HasExplorer() const;
    bool IsParticipating(CGXCountry* country) const;
    bool IsEnemy(CGXCountry* country) const;
    bool IsEnemy(CGXUnit* unit) const;
    bool IsValidOpponent(CGXUnit* unit) const;
    bool HaveAccess(CProvince& province) const;
    bool CanUnloadTo(CProvince& province) const;
    bool CanLoadArmy(CGXLandUnit& army) const;
    bool CanLoadArmies(CGXUnitList& armies) const;
    int GetLoadingWeight(CGXCountry& country, CProvince& sea) const;

    // --- changes -----------------------------------------------------------
    // The adds of the list: each wakes the animation of the province whose
    // stack or port this list is (animatedProvince), so that the map's tick
    // finds the new unit's sprites (CProvince::AnimateProvinces). Every add
    // to a unit list goes through these.
    Iterator Append(CGXUnit* unit);
    Iterator Prepend(CGXUnit* unit);
    Iterator InsertBefore(CGXUnit* unit, Iterator pos);
    void MoveTo(CGXUnitList& other);
    void AddMovementTo(int province, bool flag);
    void MoveUnitsTo(int province) { AddMovementTo(province, true); }
    // Host only: every unit loses its total size times the factor.
    void ApplyExtraAttrition(float factor);
    // Armies standing where their owner has no access become exiled.
    void UpdateExiled();
    void SetHighlighted(CGXUnit*) {}

    // --- the stack on the map (military/UnitListDrawing.cpp) -----------------
    // The flags of one layer, at most nine, spread left and right above the
    // units; a selected unit of any layer makes the status bars show.
    virtual void DrawFlags(UnitStackType layer, bool combat, bool quiet);
    // One layer: its flags, the picture of its largest unit with the layer's
    // size beside it, and the status bars of its units while the list shows
    // a selection. A quiet list (a port's fleets) draws no unit picture: the
    // harbour stands for them.
    virtual void DrawStack(UnitStackType layer, bool combat, bool quiet);
    // The four layers in the order standing, moving, defenders, attackers;
    // the standing layer takes the combat look while the list is in combat.
    virtual void Draw(CGXDrawType type, bool quiet);
    // Hands an event (the animation tick) to the flags and pictures of the
    // listed units and of the armies aboard their fleets, tail first;
    // answers 0.
    virtual int Update(CGXEvent* event);
    void UpdateSprites(CGXEvent* event) { Update(event); }
    // Marks, at its status bar, each unit of this list that the selection
    // holds and that stands in a province on screen the player knows.
    virtual void DrawSelected(CGXDrawType type, CGXSelectedUnitList& selection, CSpriteWorld* marker);
    // The first unit whose status bar lies under the screen point; null for
    // none.
    virtual CGXUnit* GetStatusBarAt(CPoint at);
    // The first army aboard the first fleet whose unload marker lies under
    // the screen point; null for none.
    virtual CGXLandUnit* CheckUnloadPlupps(CPoint at);
    // The number printed beside a layer: ships, and armies in thousands.
    int GetGraphicalSize(UnitStackType layer) const;

    // The flag for the stack drawing: set while a layer is drawn when a unit
    // of the list is selected.
    int32_t selectionShown = 0;
    // The province whose army stack or port this list is; -1 for the other
    // lists (a country's units, a combat side, a selection, ...).
    int32_t animatedProvince = -1;

private:
    CList<CGXUnit*> m_deleteAtUnlock;
};

class CGXArmyList : public CGXUnitList {
public:
    void Append(CGXLandUnit* army);
    using CGXUnitList::Append;
    int Remove(CGXLandUnit* army);
    using CGXUnitList::Remove;
    float GetFireValueNoCav() const;
    float GetShockValueNoCav() const;
    float GetPower(float fireWeight, float shockWeight) const;
    int GetLandTechEra() const;
    int GetLandTechLevel() const;
    int GetSiegeValue() const;
};

class CGXFleetList : public CGXUnitList {
public:
    void Append(CGXNavalUnit* fleet);
    using CGXUnitList::Append;
    int Remove(CGXNavalUnit* fleet);
    using CGXUnitList::Remove;
    int GetNavalTechEra() const;
    int GetNavalTechLevel() const;
};

class CGXSelectedUnitList : public CGXUnitList {
public:
    ~CGXSelectedUnitList() override;
    void SelectUnit(CGXUnit* unit);
    void DeSelectUnit(CGXUnit* unit);
    void DeSelectAll();
    CGXUnit* IsLeaderHere(int leader) const;
    bool InSameProvince() const;
    bool CanReorganise() const;
    // The drawing and hit tests go through each selected unit's province
    // stack (and, with the port search, its port).
    void DrawSelected(CGXDrawType type, CGXSelectedUnitList& selection, CSpriteWorld* marker) override;
    CGXUnit* GetStatusBarAt(CPoint at) override;
    CGXLandUnit* CheckUnloadPlupps(CPoint at) override;
    int32_t portSearch = 0;
    // 1 when the selection holds fleets: the kind of its first unit.
    int32_t naval = 0;
};
