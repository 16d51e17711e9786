// seam: army and fleet builds -- the king's tick calls these; until their
// own code exists the king wants no troops and starts no build, and only
// forgets a recorded build plan that ends. The file goes when they are
// built.
#include "ai/King.h"
#include "ai/Plan.h"

void CAIKing::CalcWantedTroops() {}
void CAIKing::UpdateFleetBuilds() {}
void CAIKing::UpdateArmyBuilds() {}

bool CAIKing::NotifyBuildPlanEnded(CAIAgent& agent)
{
    CAIPlan* plan = agent.GetPlan();
    if (!plan)
        return false;
    if (plan->GetPlanType() == AI_PLAN_BUILDFLEET) {
        m_pFleetBuildPlan = nullptr;
        return true;
    }
    // Any plan of no greater priority than the recorded army build plan
    // ends the record, as the army build plan itself does.
    if (m_pArmyBuildPlan && plan->Compare(*m_pArmyBuildPlan) == 0.0f) {
        m_pArmyBuildPlan = nullptr;
        return true;
    }
    return false;
}
