#include "ai/PlanFactory.h"

#include "ai/BlockadePlans.h"
#include "ai/MilitaryPlan.h"
#include "world/OwnerAreas.h"

namespace {

// seam: attack, conquest and naval attack plans -- a prototype of the kind
// that finds no target worth a plan (priority -1), so a commander considers
// none, until the attack plans are here.
class CAIStandInMilitaryPlan : public CAIMilitaryPlan {
public:
    CAIStandInMilitaryPlan(CAIKing& king, CAIPlanType type) : CAIMilitaryPlan(king), m_type(type) {}
    CAIPlanType GetPlanType() const override { return m_type; }
    CAIMilitaryPlan* Construct(CAIKing& king) override { return new CAIStandInMilitaryPlan(king, m_type); }
    void Evaluate(CProvince& province, CGXOwnerArea* area) override
    {
        CAIMilitaryPlan::Evaluate(province, area);
        m_fPriority = -1.0f;
    }
    using CAIMilitaryPlan::Evaluate;

private:
    CAIPlanType m_type;
};

// seam: invasion plan -- never possible until the invasion plan is here.
class CAIStandInInvasionPlan : public CAIStandInMilitaryPlan {
public:
    explicit CAIStandInInvasionPlan(CAIKing& king) : CAIStandInMilitaryPlan(king, AI_PLAN_INVASION) {}
    CAIMilitaryPlan* Construct(CAIKing& king) override { return new CAIStandInInvasionPlan(king); }
};

// seam: defend plan -- the general's standing defence: priority 20, or 5
// for an area of colonies only, and its share of the garrison budget; it
// places no garrison until the defend plan is here.
class CAIStandInDefendPlan : public CAIMilitaryPlan {
public:
    explicit CAIStandInDefendPlan(CAIKing& king) : CAIMilitaryPlan(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_DEFEND; }
    CAIMilitaryPlan* Construct(CAIKing& king) override { return new CAIStandInDefendPlan(king); }
    void Evaluate(CProvince& province, CGXOwnerArea* area) override
    {
        CAIMilitaryPlan::Evaluate(province, area);
        CGXLandArea* land = area ? area->GetLandArea() : nullptr;
        const bool colonial = land && land->colonies == land->provinces.GetSize();
        m_fPriority = colonial ? 5.0f : 20.0f;
    }
    using CAIMilitaryPlan::Evaluate;
    void SetDefenceShare(float share) override { m_fShare = share; }
    float GetDefenceShare() const override { return m_fShare; }

private:
    float m_fShare = 0.0f;
};

}  // namespace

CAIMilitaryPlan* MakePlanPrototype(CAIPlanType type, CAIKing& king)
{
    switch (type) {
    case AI_PLAN_LANDATTACK:
    case AI_PLAN_NAVALATTACK:
    case AI_PLAN_CONQUER:
        return new CAIStandInMilitaryPlan(king, type);
    case AI_PLAN_DEFEND:
        return new CAIStandInDefendPlan(king);
    case AI_PLAN_INVASION:
        return new CAIStandInInvasionPlan(king);
    case AI_PLAN_BREAKBLOCKADE:
        return new CAIBreakBlockadePlan(king);
    case AI_PLAN_BLOCKADE:
        return new CAIBlockadePlan(king);
    default:
        return nullptr;
    }
}
