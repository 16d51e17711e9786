// Owner areas: for every country each connected block of its owned land
// provinces (land area), every connected block of sea provinces of one sea
// region (sea area) and every connected block of lake provinces (lake area),
// each with the areas it borders and the number of bordering province pairs.
// Built at game start, kept up to date on every change of owner, torn down
// with the game; the computer players hang their plans on them.
#pragma once

#include <cstdint>

#include "foundation/List.h"

class CProvince;
class CGXCountry;
class CGXOwnerArea;
class CGXLandArea;
class CGXSeaArea;
class CGXLakeArea;

struct CGXNeighborArea {
    CGXOwnerArea* area;
    int32_t count;
};

class CGXNeighborAreaList : public CList<CGXNeighborArea*> {
public:
    // The first entry for the area, or the end.
    Iterator Find(CGXOwnerArea& area) const;
    using CList<CGXNeighborArea*>::Find;
    // Frees every entry and empties the list.
    void FreeAll();
};

class CGXOwnerArea {
public:
    enum Kind : int32_t { kLand = 0, kLake = 1, kSea = 2 };

    explicit CGXOwnerArea(int32_t kind) : kind(kind) {}
    virtual ~CGXOwnerArea();
    CGXOwnerArea(const CGXOwnerArea&) = delete;
    CGXOwnerArea& operator=(const CGXOwnerArea&) = delete;

    virtual CGXLandArea* GetLandArea() { return nullptr; }
    virtual CGXSeaArea* GetSeaArea() { return nullptr; }
    virtual CGXLakeArea* GetLakeArea() { return nullptr; }
    // Appends the province unless it is there already.
    virtual void AddProvince(CProvince& p);
    // False when the province was not in the area.
    virtual bool RemoveProvince(CProvince& p);

    bool IsLand() const { return kind == kLand; }
    bool IsLake() const { return kind == kLake; }
    bool IsSea() const { return kind == kSea; }
    CGXCountry* GetOwner() const;
    bool IsAdjacent(CGXCountry& country) const;
    void ClearAllVisited();
    // This area's count for the other area changes by delta; an entry
    // exists exactly while its count is at least 1.
    void ModifyNeighborCount(CGXOwnerArea& other, int delta);
    void BuildNeighborList();
    // Every province of the area leaves it; both lists are emptied.
    void Cleanup();
    int GetCount(CGXOwnerArea& other) const;

    // The owner area of the first adjacent province of p that the country
    // owns and that lies in an area.
    static CGXOwnerArea* GetAdjacentArea(CProvince& p, CGXCountry& country);
    static void InitAllOwnerAreas();
    static void CleanupAllOwnerAreas();

    CList<CProvince*> provinces;
    CGXNeighborAreaList neighbors;
    int32_t kind;
    int32_t visited = 0;

    static CList<CGXSeaArea*> _SeaList;
    static CList<CGXLakeArea*> _LakeList;

protected:
    // Fills the area from p, in the order of a depth-first walk of the
    // adjacency lists (iterative: a chain of 2000 provinces is no problem).
    void BuildArea(CProvince& p);
    friend class CGXLandArea;
};

class CGXLandArea : public CGXOwnerArea {
public:
    CGXLandArea() : CGXOwnerArea(kLand) {}
    CGXLandArea* GetLandArea() override { return this; }
    void AddProvince(CProvince& p) override;
    bool RemoveProvince(CProvince& p) override;

    bool HasCapital() const;
    // Whether an army (a fleet) may be raised somewhere in the area: never
    // in an area of colonies only, else where a province's build limit is
    // at least 1.
    bool CanBuildArmy() const;
    bool CanBuildFleet() const;
    // The port province, held by its owner, with the largest fleet build
    // limit (at least 1; the first of equals); none in an area of colonies
    // only.
    CProvince* GetBiggestPort() const;
    // Whether GetBiggestPort finds one, asked without working out the fleet
    // limits (each a reckoning of the province's tax): any port it may
    // choose has a limit of at least 1.
    bool HasBiggestPort() const;
    static CGXLandArea* GetClosestArea(CGXCountry& country, CProvince& p);
    void UpgradeColonyCounter(CProvince& p);
    void DowngradeColonyCounter(CProvince& p);
    // A province counts as a colony when it has no city or a colony city.
    static bool CountsAsColony(const CProvince& p);

    // The land areas after the province's owner changed from oldOwner to
    // newOwner (the province already holds the new owner).
    static void NotifyOwnerChanged(CProvince& p, CGXCountry* newOwner, CGXCountry* oldOwner, bool wasColony);

    int32_t colonies = 0;

private:
    void Join(CGXLandArea& absorbed);
    // After losing a province: the remaining provinces regrouped by
    // connectivity; the largest group keeps this area.
    void TrySplit(CProvince& lost, CGXCountry& owner);
};

class CGXSeaArea : public CGXOwnerArea {
public:
    CGXSeaArea() : CGXOwnerArea(kSea) {}
    CGXSeaArea* GetSeaArea() override { return this; }
};

class CGXLakeArea : public CGXOwnerArea {
public:
    CGXLakeArea() : CGXOwnerArea(kLake) {}
    CGXLakeArea* GetLakeArea() override { return this; }
};
