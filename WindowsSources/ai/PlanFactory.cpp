/*
 * Turns a plan type into a newly allocated plan of the matching class through a single switch,
 * without starting it.
 */
#include "ai/PlanFactory.h"

#include "ai/AttackPlans.h"
#include "ai/BlockadePlans.h"
#include "ai/ConquerPlan.h"
#include "ai/DefendPlan.h"
#include "ai/InvasionPlan.h"

CAIMilitaryPlan* MakePlanPrototype(CAIPlanType type, CAIKing& king)
{
    switch (type) {
    case AI_PLAN_LANDATTACK:
        return new CAILandAttackPlan(king);
    case AI_PLAN_NAVALATTACK:
        return new CAINavalAttackPlan(king);
    case AI_PLAN_CONQUER:
        return new CAIConquerPlan(king);
    case AI_PLAN_DEFEND:
        return new CAIDefendPlan(king);
    case AI_PLAN_INVASION:
        return new CAIInvasionPlan(king);
    case AI_PLAN_BREAKBLOCKADE:
        return new CAIBreakBlockadePlan(king);
    case AI_PLAN_BLOCKADE:
        return new CAIBlockadePlan(king);
    // Types with no prototype, such as AI_PLAN_MISSIONARY, end here, so callers must test for null
    // before using the result.
    default:
        return nullptr;
    }
}
