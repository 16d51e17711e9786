#include "ai/AmbassadorPlans.h"

#include "world/PeaceOffer.h"

CAIAmbassadorPlanStandIn& AIAmbassadorPlanStandIn()
{
    static CAIAmbassadorPlanStandIn standIn;
    return standIn;
}

// seam: diplomatic plans -- no plan class exists yet: each initiative is
// only counted and reported as proposed when the stand-in says so.
bool AIProposeInitiative(CAIKing&, AIInitiative kind, CGXCountryID country, AIReason reason)
{
    CAIAmbassadorPlanStandIn& s = AIAmbassadorPlanStandIn();
    if (kind >= 0 && kind < kAIInitiativeCount)
        ++s.made[kind];
    s.lastCountry = country;
    s.lastReason = reason;
    if (kind == AI_INITIATIVE_EXCHANGE_DISCOVERIES && s.exchangePriority <= 0.0f)
        return false;
    return s.propose;
}

// seam: diplomatic plans -- without an offer-peace plan to own it, the
// offer is destroyed here.
bool AIProposePeaceOffer(CAIKing&, CGXCountryID country, CGXPeaceOffer* offer)
{
    CAIAmbassadorPlanStandIn& s = AIAmbassadorPlanStandIn();
    ++s.made[AI_INITIATIVE_OFFER_PEACE];
    s.lastCountry = country;
    if (offer) {
        s.peaceOfferScore = offer->score;
        s.peaceOfferProvinces = offer->provinceCount;
    }
    delete offer;
    ++s.offersDestroyed;
    return s.propose;
}

// seam: diplomatic plans -- the scratch royal-marriage plan's priority.
float AIRoyalMarriageOfferPriority(CAIKing&, CGXCountryID)
{
    CAIAmbassadorPlanStandIn& s = AIAmbassadorPlanStandIn();
    ++s.scratchPlans;
    return s.royalMarriagePriority;
}

// seam: diplomatic plans -- the foreign minister's main enemy.
CGXCountryID AIForeignMainEnemy(CAIKing&) { return AIAmbassadorPlanStandIn().mainEnemy; }
