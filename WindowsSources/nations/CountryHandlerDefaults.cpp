// The country's handlers that later parts of the game fill. Each is one
// line: the part that builds a handler deletes its line here and defines the
// handler in its own file. Until then a handler takes nothing (0), or does
// what an earlier stand-in of the country did for that event.
#include "nations/Country.h"

#include "session/EventClasses.h"
#include "world/Ledger.h"

int CGXCountry::handleCountryBroken(CGXGenericEvent*) { return 0; }
int CGXCountry::handleChangeTag(CGXCountryEvent*) { return 0; }
int CGXCountry::handleOfferPeace(CGXPeaceOfferEvent*) { return 0; }
int CGXCountry::handleDeclinePeace(CGXPeaceOfferEvent*) { return 0; }
int CGXCountry::handleCreatePeaceOffer(CGXCreatePeaceOfferEvent*) { return 0; }
int CGXCountry::handleUnitDelete(CGXUnitEvent*) { return 0; }
int CGXCountry::handleDisbandUnit(CGXUnitEvent*) { return 0; }
int CGXCountry::handleTransferAllArmies(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleTransferAllLeaders(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleTransferOneLeader(CGXTransferLeaderEvent*) { return 0; }
int CGXCountry::handleCreateArmy(CGXBuildArmyEvent* e) { HandleRulerEvent(e); return 0; }
int CGXCountry::handleBuildArmy(CGXBuildArmyEvent*) { return 0; }
int CGXCountry::handleCreateArmyOnFleet(CGXCreateArmyOnFleetEvent*) { return 0; }
int CGXCountry::handleCreateFleet(CGXBuildFleetEvent* e) { HandleRulerEvent(e); return 0; }
int CGXCountry::handleBuildFleet(CGXBuildFleetEvent*) { return 0; }
int CGXCountry::handleTransferGalleys(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleTransferTransports(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleTransferWarships(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleTransferCavalry(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleTransferArtillery(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleTransferInfantry(CGXTransferTroopsEvent*) { return 0; }
int CGXCountry::handleCreateCountryEvent(CGXCreateCountryEvent*) { return 0; }
int CGXCountry::handleSwitchAllegiance(CGXUnitEvent*) { return 0; }
int CGXCountry::handleCancelConstructionEvent(CGXIdentityEvent*) { return 0; }

// Rules and helpers that later parts compute.
int CGXCountry::DeleteUnit(const DynamicID&) { return 0; }
int CGXCountry::CanWeDeclareWar(CGXCountryID) { return 0; }
int CGXCountry::CanRefuseTrade(CGXCountryID) { return 0; }
int CGXCountry::CanAllowTrade(CGXCountryID) { return 0; }
int CGXCountry::SendDiplomaticEvent(CGXEvent*, CGXCountryID) { return 0; }
void CGXCountry::ChangeTreasury(float amount, bool) { m_fTreasury += amount; }
void CGXCountry::SetScript(CLScript*) {}
