// seam: budget split and domestic routines -- the king's tick calls these;
// until their own code exists they do nothing but keep the boost flags.
// The file goes when they are built.
#include "ai/King.h"
#include "ai/Plan.h"

void CAIKing::DistributeResources() {}
void CAIKing::ChooseManufacturyPlan() {}
void CAIKing::DetermineReligionTolerance() {}
void CAIKing::BurnTradingPosts() {}
void CAIKing::DisbandExiled() {}

void CAIKing::NotifyBoostPlanEnded(CAIAgent& agent)
{
    CAIPlan* plan = agent.GetPlan();
    if (!plan)
        return;
    const CAIPlanType type = plan->GetPlanType();
    if (type == AI_PLAN_BOOST_STABILITY)
        m_nStabilityBoostRunning = 0;
    else if (type >= AI_PLAN_BOOST_TRADE && type <= AI_PLAN_BOOST_NAVALTECH)
        m_nTechBoostRunning = 0;
}
