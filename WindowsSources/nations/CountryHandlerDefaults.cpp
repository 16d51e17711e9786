// The country's handlers that later parts of the game fill. Each is one
// line: the part that builds a handler deletes its line here and defines the
// handler in its own file. Until then a handler takes nothing (0), or does
// what an earlier stand-in of the country did for that event.
#include "nations/Country.h"

#include "session/EventClasses.h"
#include "world/Ledger.h"

int CGXCountry::handleCountryBroken(CGXGenericEvent*) { return 0; }
int CGXCountry::handleRequestNewMissiom(CGXMissionTypeEvent*) { return 0; }
int CGXCountry::handleChangeTag(CGXCountryEvent*) { return 0; }
int CGXCountry::handleMissionActivated(CGXMissionEvent*) { return 0; }
int CGXCountry::handleMissionCompleted(CGXMissionEvent*) { return 0; }
int CGXCountry::handleMissionFailed(CGXMissionEvent*) { return 0; }
int CGXCountry::handleOfferPeace(CGXPeaceOfferEvent*) { return 0; }
int CGXCountry::handleAcceptPeace(CGXPeaceOfferEvent*) { return 0; }
int CGXCountry::handleDeclinePeace(CGXPeaceOfferEvent*) { return 0; }
int CGXCountry::handleCreatePeaceOffer(CGXCreatePeaceOfferEvent*) { return 0; }
int CGXCountry::handleDestroyAlliance(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleJoinAlliance(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleLeaveAlliance(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleInviteAlliance(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleAskJoinAlliance(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleDeclineAllianceOffer(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleBannedFromAlliance(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleDeclineAllianceJoin(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleAllianceAddOffer(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleAllianceSubOffer(CGXAllianceEvent*) { return 0; }
int CGXCountry::handleCreateAlliance(CGXCreateAllianceEvent*) { return 0; }
int CGXCountry::handleSetUpWar(CGXWarEvent*) { return 0; }
int CGXCountry::handleWeDeclareWar(CGXWarEvent*) { return 0; }
int CGXCountry::handleTheyDeclareWar(CGXWarEvent*) { return 0; }
int CGXCountry::handleJoinWar(CGXWarEvent*) { return 0; }
int CGXCountry::handleSplitWar(CGXSplitWarEvent*) { return 0; }
int CGXCountry::handleWhitePeace(CGXWhitePeaceEvent*) { return 0; }
int CGXCountry::handleRequestHonorAlliance(CGXHonorAllianceEvent*) { return 0; }
int CGXCountry::handleDisHonorAlliance(CGXHonorAllianceEvent*) { return 0; }
int CGXCountry::handleHonorAlliance(CGXHonorAllianceEvent*) { return 0; }
int CGXCountry::handleCreateCountryEvent(CGXCreateCountryEvent*) { return 0; }

// Rules and helpers that later parts compute.
int CGXCountry::CanWeDeclareWar(CGXCountryID) { return 0; }
int CGXCountry::CanRefuseTrade(CGXCountryID) { return 0; }
int CGXCountry::CanAllowTrade(CGXCountryID) { return 0; }
int CGXCountry::SendDiplomaticEvent(CGXEvent*, CGXCountryID) { return 0; }
void CGXCountry::ChangeTreasury(float amount, bool) { m_fTreasury += amount; }
int CGXCountry::ParseMission(CGXParser&) { return 0; }
void CGXCountry::SetScript(CLScript*) {}
int CGXCountry::handleNewMission(CGXDynMissionEvent*) { return 0; }
