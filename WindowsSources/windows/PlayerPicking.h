// The small questions the local player's picking, cursor and move orders ask
// of provinces and units, shared by their source files.
#pragma once

#include <vector>

#include "world/Cheats.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "world/Divisions.h"
#include "world/Fortress.h"
#include "world/Province.h"

namespace playerpicking {

// The map-mode flag bits the picking looks at.
inline constexpr int32_t kModeUnits = 0x1;
inline constexpr int32_t kModeCentres = 0x4;
inline constexpr int32_t kModeCities = 0x10;
inline constexpr int32_t kModeCentreShields = 0x2000;

inline constexpr int kLastProvince = 2019;

// The river strips: provinces of their own that no unit ever enters and
// that have no neighbours.
inline constexpr int32_t kTerrainNoPassage = kTerrainRiver;

inline bool Mode(int32_t bit) { return (CGameMapBase::MapMode.flags & bit) != 0; }

// The slot of a map province (1..2019); null for any other id.
inline CProvince* MapProvince(int id)
{
    return CGameMapProvince::Province && CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr;
}

inline bool IsSea(const CProvince& p) { return p.terrain >= kTerrainSea; }
inline bool InOpenSea(const CProvince& p) { return p.area == CGXAreaDB::kAreaSea; }
inline bool HasFleetsInPort(const CProvince& p) { return p.port && !p.port->ships.IsEmpty(); }

inline bool Discovered(const CGXCountry& c, const CProvince& p) { return p.discoveredBy[c.GetCountryID()] != 0; }

// The player's own unit, or any unit while the console gives total control.
inline bool IsOwn(const CGXCountry& player, const CGXUnit* unit)
{
    return unit && (CGXCheats::_isTotalControl || unit->GetCountry() == &player);
}

// Not empty, and armies only.
inline bool AllArmies(const CGXUnitList& list)
{
    if (list.IsEmpty())
        return false;
    for (CGXUnit* u : list)
        if (!u->isLand())
            return false;
    return true;
}

// The units of the stacks and harbours whose pictures may reach the world
// point (a province's unit point or port within 256 pixels across, folded
// over the east-west seam, and the stack tall enough to reach down to the
// point), province by province in the order of their ids, each province's
// stack before its harbour.
void UnitsNear(CPoint world, std::vector<CGXUnit*>& out);

// The marks of move orders still playing on the map, and their removal
// (from the display list too) when the map goes.
int MoveOrderMarksShown();
void DeleteMoveOrderMarks();

}  // namespace playerpicking
