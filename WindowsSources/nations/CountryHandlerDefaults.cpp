// The country's handlers that later parts of the game fill. Each is one
// line: the part that builds a handler deletes its line here and defines the
// handler in its own file. Until then a handler takes nothing (0), or does
// what an earlier stand-in of the country did for that event.
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"

#include "session/EventClasses.h"
#include "world/Ledger.h"

int CGXCountry::handleRequestNewMissiom(CGXMissionTypeEvent*) { return 0; }
int CGXCountry::handleMissionActivated(CGXMissionEvent*) { return 0; }
int CGXCountry::handleMissionCompleted(CGXMissionEvent*) { return 0; }
int CGXCountry::handleMissionFailed(CGXMissionEvent*) { return 0; }

// Rules and helpers that later parts compute.
void CGXCountry::ChangeTreasury(float amount, bool) { m_fTreasury += amount; }
int CGXCountry::ParseMission(CGXParser&) { return 0; }
void CGXCountry::SetScript(CLScript*) {}
int CGXCountry::handleNewMission(CGXDynMissionEvent*) { return 0; }
