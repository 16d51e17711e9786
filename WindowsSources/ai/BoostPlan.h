// The king's one-off purchases of a country investment: a step of
// stability or a level of land, naval, trade or production technology, for
// a fixed sum. The plan asks for the whole sum, waits until every coin of
// it has arrived (no tolerance), checks once that the country may still
// buy, and buys or gives up.
#pragma once

#include "ai/Plan.h"

class CAIBoostPlan : public CAIPlan {
public:
    static constexpr float kBudget = 200.0f;

    // The two boost values are kept for the kinds; the king passes 0.
    CAIBoostPlan(CAIKing& king, float boost1 = 0.0f, float boost2 = 0.0f);

    void Start() override;
    void Finish() override;
    float GetMoney() override { return m_fMoney; }
    void AddMoney(float amount) override;
    void RemoveMoney(float amount) override { m_fMoney -= amount; }
    // Buys when the country may, else gives up; the base buys nothing.
    virtual void CheckForExecute() {}

    float GetMoneyNeeded() const { return m_fMoneyNeeded; }
    float GetBoost1() const { return m_fBoost1; }
    float GetBoost2() const { return m_fBoost2; }

protected:
    // Finishes after the purchase when `allowed`, else cancels.
    void Buy(bool allowed, void (CGXCountry::*purchase)());

    float m_fMoney = 0.0f;
    float m_fMoneyNeeded = kBudget;
    float m_fBoost1 = 0.0f;
    float m_fBoost2 = 0.0f;
};

class CAIBoostStabilityPlan : public CAIBoostPlan {
public:
    using CAIBoostPlan::CAIBoostPlan;
    CAIPlanType GetPlanType() const override { return AI_PLAN_BOOST_STABILITY; }
    void CheckForExecute() override;
};

class CAIBoostTradePlan : public CAIBoostPlan {
public:
    using CAIBoostPlan::CAIBoostPlan;
    CAIPlanType GetPlanType() const override { return AI_PLAN_BOOST_TRADE; }
    void CheckForExecute() override;
};

class CAIBoostProductionPlan : public CAIBoostPlan {
public:
    using CAIBoostPlan::CAIBoostPlan;
    CAIPlanType GetPlanType() const override { return AI_PLAN_BOOST_PRODUCTION; }
    void CheckForExecute() override;
};

class CAIBoostLandTechPlan : public CAIBoostPlan {
public:
    using CAIBoostPlan::CAIBoostPlan;
    CAIPlanType GetPlanType() const override { return AI_PLAN_BOOST_LANDTECH; }
    void CheckForExecute() override;
};

class CAIBoostNavalTechPlan : public CAIBoostPlan {
public:
    using CAIBoostPlan::CAIBoostPlan;
    CAIPlanType GetPlanType() const override { return AI_PLAN_BOOST_NAVALTECH; }
    void CheckForExecute() override;
};
