// ======================================================================
// What a province holds of the nations and of the military: its construction
// markers and its unit lists. The culture table is the nations'
// (nations/Culture.h).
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

// The armies and fleets of a province are the military's unit lists.
#include "military/UnitList.h"
