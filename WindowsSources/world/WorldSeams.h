// ======================================================================
// STAND-INS for the military's unit list, as far as a province uses it. The
// armies and fleets (CGXUnitList) replace it under the same name. The
// culture table is the nations' (nations/Culture.h).
// ======================================================================
#pragma once

#include <cstdint>

#include "foundation/Date.h"
#include "foundation/GXID.h"
#include "foundation/List.h"
#include "nations/Culture.h"

class CGXParser;
class CLScript;
class CGXEvent;

// The construction markers of a province are the nations' own.
#include "nations/Construction.h"

class CGXUnit;

// The units in a province or a port: a list that does not own them. Empty
// in a province until armies and fleets exist.
class CGXUnitList : public CList<CGXUnit*> {
public:
    // Hands an event to the sprites of the listed units; the units have no
    // sprites until the military builds them.
    void UpdateSprites(CGXEvent*) {}
    // Re-evaluates which units may no longer stay where they stand; counted
    // until the military builds it.
    void UpdateExiled() { ++nUpdateExiled; }
    int nUpdateExiled = 0;
    // seam: military -- sends the listed units to a province (recorded
    // until the movement exists)
    void MoveUnitsTo(int province) { unitsMovedTo.Append(province); }
    CList<int> unitsMovedTo;
};
