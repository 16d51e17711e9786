// The six building plans of a computer country: bailiff, city rights,
// courthouse, fortress, conscription centre (barrack) and shipyard. Each
// chooses the best province for its building, asks the king for the price
// and orders the building once the money has come; then it finishes. A
// target that stopped qualifying meanwhile is replaced by the best province
// of the moment, and the plan is cancelled when none is left.
#pragma once

#include "ai/BuildPlans.h"

class CProvince;

// What the six share: the money request on start, the build on the money's
// arrival. The kinds differ in the province they choose, whether it still
// qualifies and the order they give.
class CAIBuildingPlan : public CAIBuildPlan {
public:
    using CAIBuildPlan::CAIBuildPlan;

    // The military plan's start, then the price asked of the king.
    void Start() override;
    // Builds once the money held is within 0.001 of the price.
    void TryBuild() override;
    // The best province for the building now, or none.
    virtual CProvince* CalcProvince() = 0;
    // Target, and priority 35 in build-up mode, 11 otherwise; -1 when no
    // province qualifies (and for the barrack and shipyard when the
    // technology does not allow them).
    void Evaluate() override;
    using CAIBuildPlan::Evaluate;
    // The same with the province CalcProvince would give, known already.
    void EvaluateChosen(CProvince& chosen);
    // While the plan ends at its build (finished or cancelled there):
    // whether it chose its province afresh there (the first one stopped
    // qualifying), and what it chose: the province it ordered, or none when
    // none qualified any more and it was cancelled.
    bool ChoseAtBuild() const { return m_bChoseAtBuild; }
    CProvince* GetChoiceMadeAtBuild() const { return m_bChoseAtBuild ? m_pProvince : nullptr; }

protected:
    virtual bool StillQualifies(CProvince& province) = 0;
    virtual float GetPrice(CProvince& province) = 0;
    virtual void OrderBuilding(CProvince& province) = 0;
    // The priority once a province was chosen.
    virtual float PriorityFor(CProvince& province);
    // The score the bailiff, courthouse, city rights and fortress plans
    // start from; a border province counts `border` (-5, or +5 for the
    // fortress).
    static float IncomeScore(CProvince& province, float border);
    // The same score from the province's yearly income, known already.
    static float IncomeScore(CProvince& province, float border, float yearlyIncome);

private:
    bool m_bChoseAtBuild = false;
};

class CAIBuildBailiffPlan : public CAIBuildingPlan {
public:
    explicit CAIBuildBailiffPlan(CAIKing& king) : CAIBuildingPlan(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILD_BAILIFF; }
    CProvince* CalcProvince() override;

protected:
    bool StillQualifies(CProvince& province) override;
    float GetPrice(CProvince& province) override;
    void OrderBuilding(CProvince& province) override;
    float PriorityFor(CProvince& province) override;

public:
    // (50 x tax + 200, doubled at peace) + 10 + (25 in build-up, else 1).
    static float Priority(float tax, bool atWar, bool buildup);
};

class CAIBuildCityRightsPlan : public CAIBuildingPlan {
public:
    explicit CAIBuildCityRightsPlan(CAIKing& king) : CAIBuildingPlan(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILD_CITYRIGHTS; }
    CProvince* CalcProvince() override;

protected:
    bool StillQualifies(CProvince& province) override;
    float GetPrice(CProvince& province) override;
    void OrderBuilding(CProvince& province) override;
};

class CAIBuildCourthousePlan : public CAIBuildingPlan {
public:
    explicit CAIBuildCourthousePlan(CAIKing& king) : CAIBuildingPlan(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILD_COURTHOUSE; }
    CProvince* CalcProvince() override;

protected:
    bool StillQualifies(CProvince& province) override;
    float GetPrice(CProvince& province) override;
    void OrderBuilding(CProvince& province) override;
};

class CAIBuildFortressPlan : public CAIBuildingPlan {
public:
    explicit CAIBuildFortressPlan(CAIKing& king) : CAIBuildingPlan(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILD_FORTRESS; }
    CProvince* CalcProvince() override;

protected:
    bool StillQualifies(CProvince& province) override;
    float GetPrice(CProvince& province) override;
    void OrderBuilding(CProvince& province) override;
};

class CAIBuildBarrackPlan : public CAIBuildingPlan {
public:
    explicit CAIBuildBarrackPlan(CAIKing& king) : CAIBuildingPlan(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILD_BARRACK; }
    CProvince* CalcProvince() override;
    void Evaluate() override;
    using CAIBuildingPlan::Evaluate;

protected:
    bool StillQualifies(CProvince& province) override;
    float GetPrice(CProvince& province) override;
    void OrderBuilding(CProvince& province) override;
};

class CAIBuildShipyardPlan : public CAIBuildingPlan {
public:
    explicit CAIBuildShipyardPlan(CAIKing& king) : CAIBuildingPlan(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILD_SHIPYARD; }
    CProvince* CalcProvince() override;
    void Evaluate() override;
    using CAIBuildingPlan::Evaluate;

protected:
    bool StillQualifies(CProvince& province) override;
    float GetPrice(CProvince& province) override;
    void OrderBuilding(CProvince& province) override;
};
