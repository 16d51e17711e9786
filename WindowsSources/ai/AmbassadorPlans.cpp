#include "ai/AmbassadorPlans.h"

#include "world/PeaceOffer.h"

namespace {

CAIAmbassadorPlanRecorder* gRecorder = nullptr;

}  // namespace

void AISetAmbassadorPlanRecorder(CAIAmbassadorPlanRecorder* recorder) { gRecorder = recorder; }

CAIAmbassadorPlanRecorder* AIGetAmbassadorPlanRecorder() { return gRecorder; }

bool AIProposeInitiative(CAIKing&, AIInitiative kind, CGXCountryID country, AIReason reason)
{
    if (CAIAmbassadorPlanRecorder* r = gRecorder) {
        if (kind >= 0 && kind < kAIInitiativeCount)
            ++r->made[kind];
        r->lastCountry = country;
        r->lastReason = reason;
        if (kind == AI_INITIATIVE_EXCHANGE_DISCOVERIES && r->exchangePriority <= 0.0f)
            return false;
        return r->propose;
    }
    // seam: diplomatic plans -- the plan of the initiative, created under the
    // foreign minister for the country, evaluated (a declaration of war with
    // the reason) and proposed; no plan class exists yet, so nothing is made.
    return false;
}

bool AIProposePeaceOffer(CAIKing&, CGXCountryID country, CGXPeaceOffer* offer)
{
    if (CAIAmbassadorPlanRecorder* r = gRecorder) {
        ++r->made[AI_INITIATIVE_OFFER_PEACE];
        r->lastCountry = country;
        if (offer) {
            r->peaceOfferScore = offer->score;
            r->peaceOfferProvinces = offer->provinceCount;
        }
        delete offer;
        ++r->offersDestroyed;
        return r->propose;
    }
    // seam: diplomatic plans -- the offer-peace plan that takes the offer; with
    // no plan to own it, the offer is destroyed here.
    delete offer;
    return false;
}

float AIRoyalMarriageOfferPriority(CAIKing&, CGXCountryID)
{
    if (CAIAmbassadorPlanRecorder* r = gRecorder) {
        ++r->scratchPlans;
        return r->royalMarriagePriority;
    }
    // seam: diplomatic plans -- the priority of a scratch royal-marriage
    // offer plan, destroyed at once; none exists yet: 0.
    return 0.0f;
}

CGXCountryID AIForeignMainEnemy(CAIKing&)
{
    if (CAIAmbassadorPlanRecorder* r = gRecorder)
        return r->mainEnemy;
    // seam: diplomatic plans -- the foreign minister's main enemy; none yet.
    return 0;
}
