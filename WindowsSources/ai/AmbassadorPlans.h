// The diplomatic plans the ambassador's initiatives become. Each passing
// initiative makes one plan for the king, created under the foreign minister
// for the ambassador's country, evaluated and proposed to the foreign
// minister, which adopts or discards it. These few functions are the only
// place where the ambassador names the plan classes.
#pragma once

#include <cstdint>

#include "ai/AITypes.h"

class CAIKing;
class CGXPeaceOffer;
using CGXCountryID = int32_t;

enum AIInitiative : int32_t {
    AI_INITIATIVE_NONE = -1,
    AI_INITIATIVE_OFFER_ROYAL_MARRIAGE = 0,
    AI_INITIATIVE_OFFER_ALLIANCE,
    AI_INITIATIVE_INVITE_TO_ALLIANCE,
    AI_INITIATIVE_ASK_TO_JOIN_ALLIANCE,
    AI_INITIATIVE_OFFER_VASSALIZATION,
    AI_INITIATIVE_OFFER_ANNEXATION,
    AI_INITIATIVE_EXCHANGE_DISCOVERIES,
    AI_INITIATIVE_ALLOW_TRADE,
    AI_INITIATIVE_REFUSE_TRADE,
    AI_INITIATIVE_LEAVE_ALLIANCE,
    AI_INITIATIVE_CANCEL_ROYAL_MARRIAGE,
    AI_INITIATIVE_CANCEL_VASSALIZATION,
    AI_INITIATIVE_DECLARE_WAR,
    AI_INITIATIVE_OFFER_PEACE,
};
inline constexpr int kAIInitiativeCount = 14;

// Makes the plan of the initiative against the country and proposes it;
// the declare-war plan is evaluated with the reason. The exchange of
// discoveries is proposed only when its priority is above 0, otherwise
// destroyed. True when the plan went to the foreign minister.
bool AIProposeInitiative(CAIKing& king, AIInitiative kind, CGXCountryID country, AIReason reason);
// Makes the offer-peace plan for the offer and proposes it. The plan owns
// the offer from here on, whatever happens to it; with no plan made the
// offer is destroyed here.
bool AIProposePeaceOffer(CAIKing& king, CGXCountryID country, CGXPeaceOffer* offer);
// The priority of a royal-marriage offer of ours to the country: a scratch
// plan is made, evaluated and destroyed again.
float AIRoyalMarriageOfferPriority(CAIKing& king, CGXCountryID country);
// The foreign minister's main enemy; 0 for none.
CGXCountryID AIForeignMainEnemy(CAIKing& king);

// What the four functions answer while a recorder is installed (tests):
// no plan is made; each call is counted, `propose` is the answer (an
// exchange of discoveries only when `exchangePriority` is above 0), the
// priority and the main enemy are the recorder's, and every peace offer
// handed over is destroyed. Without a recorder they do their real work.
struct CAIAmbassadorPlanRecorder {
    bool propose = true;
    float royalMarriagePriority = 0.0f;
    float exchangePriority = 1.0f;
    CGXCountryID mainEnemy = 0;
    int made[kAIInitiativeCount] = {};
    AIReason lastReason = AI_REASON_NONE;
    CGXCountryID lastCountry = 0;
    int scratchPlans = 0;
    int offersDestroyed = 0;
    int peaceOfferScore = 0;
    int peaceOfferProvinces = 0;
};
void AISetAmbassadorPlanRecorder(CAIAmbassadorPlanRecorder* recorder);
CAIAmbassadorPlanRecorder* AIGetAmbassadorPlanRecorder();
