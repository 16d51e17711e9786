/*
 * Turns an act the ambassador has decided on into a plan for the foreign minister. A plan is made
 * for the king, bound to minister and country by Create, evaluated, and then handed over by
 * ProposePlan; Create has to come before Evaluate. The shared recorder pointer is tested first in
 * each function that takes a king, and while it is set no minister is asked and no plan is made.
 * Without a minister the functions answer false or 0.
 */
#include "ai/AmbassadorPlans.h"

#include <memory>

#include "ai/DiplomaticPlans.h"
#include "ai/ForeignMinister.h"
#include "ai/King.h"
#include "world/PeaceOffer.h"

namespace {

// Not owned: whoever installs a recorder must set null again before it is destroyed.
CAIAmbassadorPlanRecorder* gRecorder = nullptr;

// A new, unevaluated plan of the initiative's class; none for an unknown one.
CAISendDiplomatPlan* MakePlan(CAIKing& king, AIInitiative kind)
{
    switch (kind) {
    case AI_INITIATIVE_OFFER_ROYAL_MARRIAGE:
        return new CAIOfferRoyalMarriagePlan(king);
    case AI_INITIATIVE_OFFER_ALLIANCE:
        return new CAIOfferAlliancePlan(king);
    case AI_INITIATIVE_INVITE_TO_ALLIANCE:
        return new CAIInviteToAlliancePlan(king);
    case AI_INITIATIVE_ASK_TO_JOIN_ALLIANCE:
        return new CAIAskToJoinAlliancePlan(king);
    case AI_INITIATIVE_OFFER_VASSALIZATION:
        return new CAIOfferVassalizationPlan(king);
    case AI_INITIATIVE_OFFER_ANNEXATION:
        return new CAIOfferAnnexationPlan(king);
    case AI_INITIATIVE_EXCHANGE_DISCOVERIES:
        return new CAIExchangeDiscoveriesPlan(king);
    case AI_INITIATIVE_ALLOW_TRADE:
        return new CAIAllowTradePlan(king);
    case AI_INITIATIVE_REFUSE_TRADE:
        return new CAIRefuseTradePlan(king);
    case AI_INITIATIVE_LEAVE_ALLIANCE:
        return new CAILeaveAlliancePlan(king);
    case AI_INITIATIVE_CANCEL_ROYAL_MARRIAGE:
        return new CAICancelRoyalMarriagePlan(king);
    case AI_INITIATIVE_CANCEL_VASSALIZATION:
        return new CAICancelVassalizationPlan(king);
    case AI_INITIATIVE_DECLARE_WAR:
        return new CAIDeclareWarPlan(king);
    // The peace offer also ends here, because its plan needs the offer object and is built in
    // AIProposePeaceOffer.
    default:
        return nullptr;
    }
}

}  // namespace

void AISetAmbassadorPlanRecorder(CAIAmbassadorPlanRecorder* recorder) { gRecorder = recorder; }

CAIAmbassadorPlanRecorder* AIGetAmbassadorPlanRecorder() { return gRecorder; }

bool AIProposeInitiative(CAIKing& king, AIInitiative kind, CGXCountryID country, AIReason reason)
{
    if (CAIAmbassadorPlanRecorder* r = gRecorder) {
        // The range test protects the array, as AI_INITIATIVE_NONE is -1. The call is counted even
        // when the answer below is false.
        if (kind >= 0 && kind < kAIInitiativeCount)
            ++r->made[kind];
        r->lastCountry = country;
        r->lastReason = reason;
        if (kind == AI_INITIATIVE_EXCHANGE_DISCOVERIES && r->exchangePriority <= 0.0f)
            return false;
        return r->propose;
    }
    CAIForeignMinister* minister = king.GetForeignMinister();
    if (!minister)
        return false;
    // Holds the plan until release() hands it to the minister, so an early return destroys it.
    std::unique_ptr<CAISendDiplomatPlan> plan(MakePlan(king, kind));
    if (!plan)
        return false;
    plan->Create(*minister, country);
    // The cast is valid because MakePlan creates exactly this class for this initiative.
    if (kind == AI_INITIATIVE_DECLARE_WAR)
        static_cast<CAIDeclareWarPlan&>(*plan).Evaluate(1.0f, reason);
    else
        plan->Evaluate();
    // An exchange of discoveries worth nothing is not proposed at all.
    if (kind == AI_INITIATIVE_EXCHANGE_DISCOVERIES && plan->GetPriority() <= 0.0f)
        return false;
    minister->ProposePlan(plan.release());
    return true;
}

bool AIProposePeaceOffer(CAIKing& king, CGXCountryID country, CGXPeaceOffer* offer)
{
    if (CAIAmbassadorPlanRecorder* r = gRecorder) {
        ++r->made[AI_INITIATIVE_OFFER_PEACE];
        r->lastCountry = country;
        if (offer) {
            r->peaceOfferScore = offer->score;
            r->peaceOfferProvinces = offer->provinceCount;
        }
        // Deleting a null offer does nothing, but the counter below still goes up.
        delete offer;
        ++r->offersDestroyed;
        return r->propose;
    }
    CAIForeignMinister* minister = king.GetForeignMinister();
    if (!minister) {
        // No plan exists to take the offer over, and the caller has already given it up.
        delete offer;
        return false;
    }
    auto* plan = new CAIOfferPeacePlan(king);
    plan->Create(*minister, country, offer);  // the plan owns the offer from here
    plan->Evaluate();
    minister->ProposePlan(plan);
    return true;
}

float AIRoyalMarriageOfferPriority(CAIKing& king, CGXCountryID country)
{
    // Returns the preset priority and counts the call apart from the made initiatives.
    if (CAIAmbassadorPlanRecorder* r = gRecorder) {
        ++r->scratchPlans;
        return r->royalMarriagePriority;
    }
    CAIForeignMinister* minister = king.GetForeignMinister();
    if (!minister)
        return 0.0f;
    // A scratch plan: never started, it leaves every registry when it goes.
    CAIOfferRoyalMarriagePlan scratch(king);
    scratch.Create(*minister, country);
    scratch.Evaluate();
    return scratch.GetPriority();
}

CGXCountryID AIForeignMainEnemy(CAIKing& king)
{
    if (CAIAmbassadorPlanRecorder* r = gRecorder)
        return r->mainEnemy;
    CAIForeignMinister* minister = king.GetForeignMinister();
    return minister ? minister->GetMainEnemy() : 0;
}
