// A computer country at war takes one enemy-held land province: the land
// attack's gathering, charging, assault and retreat machinery with its own
// valuation of the target, the strength a siege needs, its own victory and
// a stricter taking of armies. Host only.
#pragma once

#include "ai/AttackPlans.h"

class CAIConquerPlan : public CAILandAttackPlan {
public:
    explicit CAIConquerPlan(CAIKing& king) : CAILandAttackPlan(king) {}
    ~CAIConquerPlan() override = default;

    void NotifyTick(int flag) override;
    // Refused above 1.5 x the wanted power, or when the march would cost
    // more than 10000 men of attrition.
    bool AssignArmy(CGXLandUnit& army) override;
    CAIPlanType GetPlanType() const override { return AI_PLAN_CONQUER; }
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    // The personality's conquest weights; -1 for a province we hold, that
    // no enemy holds, or a foreign one we cannot supply.
    void Evaluate(CProvince& province, CGXOwnerArea* area) override;
    using CAIMilitaryPlan::Evaluate;
    float CalcWantedPower() override;
    bool CanCharge() override;
    // The province is free of enemy control, or closed to us.
    bool HasWon() override;
    bool MayHunt(CProvince&) override { return false; }
};
