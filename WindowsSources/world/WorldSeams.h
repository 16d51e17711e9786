// ======================================================================
// STAND-INS for the nations' constructions as far as a province uses them.
// The countries' construction queue (CGXConstruction) replaces them under the
// same name. The culture table is the nations' (nations/Culture.h).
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

// The armies and fleets of a province are the military's unit lists.
#include "military/UnitList.h"
