// The country's handlers that later parts of the game fill. Each is one
// line: the part that builds a handler deletes its line here and defines the
// handler in its own file. Until then a handler takes nothing (0), or does
// what an earlier stand-in of the country did for that event.
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"

#include "session/EventClasses.h"
#include "world/Ledger.h"

// Rules and helpers that later parts compute.
void CGXCountry::ChangeTreasury(float amount, bool) { m_fTreasury += amount; }
void CGXCountry::SetScript(CLScript*) {}
