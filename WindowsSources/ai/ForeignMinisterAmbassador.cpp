#include "ai/ForeignMinisterAmbassador.h"

#include "ai/Ambassador.h"
#include "ai/King.h"
#include "foundation/Date.h"
#include "world/PeaceOffer.h"

// seam: ambassador -- the values, peace offers and initiatives of the
// ambassador are not built yet. Until they are, each call below does what
// the ambassador's stand-in can: no country is an enemy or a friend (0), no
// country is almost occupied, no peace offer is built or proposed, no
// initiative is taken, and no country was ever contacted; the war reason
// is kept on the stand-in ambassador. When the ambassador is in place every body becomes
// one forwarding call to `king.GetAmbassador(country)->...` (null-checked).

namespace {

CAIEmbassyCalls gGameEmbassy;
CAIEmbassyCalls* gpEmbassy = &gGameEmbassy;

}  // namespace

CAIEmbassyCalls& AIEmbassy() { return *gpEmbassy; }

void SetAIEmbassy(CAIEmbassyCalls* calls) { gpEmbassy = calls ? calls : &gGameEmbassy; }

float CAIEmbassyCalls::GetEnemyValue(CAIKing&, CGXCountryID) { return 0.0f; }

float CAIEmbassyCalls::GetFriendValue(CAIKing&, CGXCountryID, CGXCountryID) { return 0.0f; }

bool CAIEmbassyCalls::IsCountryAlmostOccupied(CAIKing&, CGXCountryID) { return false; }

CGXPeaceOffer* CAIEmbassyCalls::ConstructPeaceOffer(CAIKing&, CGXCountryID, CGXWar&) { return nullptr; }

bool CAIEmbassyCalls::ConsiderOfferPeace(CAIKing&, CGXCountryID) { return false; }

void CAIEmbassyCalls::DeclareWar(CAIKing&, CGXCountryID, AIReason) {}

void CAIEmbassyCalls::ConsiderRefuseTrade(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderAllowTrade(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderOfferRoyalMarriage(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderOfferVassalization(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderCancelVassalization(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderOfferAnnexation(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderCreateNewAlliance(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderInviteToAlliance(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderAskToJoinAlliance(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderLeaveAlliance(CAIKing&, CGXCountryID) {}

void CAIEmbassyCalls::ConsiderSendEconomicAid(CAIKing&, CGXCountryID) {}

bool CAIEmbassyCalls::GetLastContact(CAIKing& king, CGXCountryID country, CDate& date)
{
    if (!king.GetAmbassador(country))
        return false;
    date = CDate();  // never contacted
    return true;
}

void CAIEmbassyCalls::SetLastContact(CAIKing&, CGXCountryID, const CDate&) {}

void CAIEmbassyCalls::SetReason(CAIKing& king, CGXCountryID country, AIReason reason)
{
    if (CAIAmbassador* a = king.GetAmbassador(country))
        a->SetReason(reason);
}

void CAIEmbassyCalls::ResetBestOffer(CAIKing&, CGXCountryID) {}
