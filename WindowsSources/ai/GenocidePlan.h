// A land exploration plan whose army, once in the target, attacks the
// natives there on every tick until none are left, clearing the province
// for settlement. Host only.
#pragma once

#include "ai/ExplorePlans.h"

class CAIGenocidePlan : public CAIExploreProvincePlan {
public:
    using CAIExploreProvincePlan::CAIExploreProvincePlan;
    ~CAIGenocidePlan() override;

    CAIPlanType GetPlanType() const override { return AI_PLAN_GENOCIDE; }
    void NotifyTick(int value) override;
    void Start() override;
    void UnitInPlace(CGXLandUnit& army) override;

    // Priority = the natives of the province; -1 for another continent
    // without ships.
    void Evaluate(CProvince& province);
    using CAIPlan::Evaluate;
};
