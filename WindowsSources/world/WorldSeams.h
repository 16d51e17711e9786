// ======================================================================
// STAND-INS for the nations' constructions and for the military's unit list,
// as far as a province uses them. The countries' construction queue
// (CGXConstruction) and the armies and fleets (CGXUnitList) replace them under
// the same names. The culture table is the nations' (nations/Culture.h).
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

// A construction under way in a province. Its record cannot be read yet: a
// province record that holds one stops the load.
class CGXConstruction {
public:
    virtual ~CGXConstruction() = default;
    virtual int ParseFields(CGXParser& parser);
    virtual CLScript* GetScript() const;

    // seam: construction queue -- what a marker's creator gives it and the
    // rules read back (the real marker keeps the action in its sprite)
    int32_t action = 0;  // UnitAction
    int32_t mask = 0;
    int32_t province = 0;
    int32_t country = 0;
    int32_t level = 0;
    bool success = false;
    CDate endDate;
    CGXID id;  // the work's id, which a cancel request names
};

class CGXConstructionList : public CList<CGXConstruction*> {};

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
