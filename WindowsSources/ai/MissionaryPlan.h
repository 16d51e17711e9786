// A computer country's plan to convert its own provinces of another faith:
// it picks the province where a missionary is cheapest and likeliest to
// succeed, asks the king for the price, and sends the missionary once the
// money and a missionary are at hand. Money beyond the price goes back to
// the king.
#pragma once

#include "ai/Plan.h"

class CAIMissionaryPlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;

    CAIPlanType GetPlanType() const override { return AI_PLAN_MISSIONARY; }
    void Start() override;
    void Cleanup() override;
    void NotifyTick(int value) override;
    void NotifyWar(CGXCountry& a, CGXCountry& b) override;
    float GetMoney() override { return m_fMoney; }
    void AddMoney(float amount) override;
    void RemoveMoney(float amount) override;

    // The owned province of another faith where a missionary scores best
    // (cost under 500, chance 20 or more), 0 for none.
    int GetDesiredMissionaryTarget();

    int GetTarget() const { return m_nTarget; }
    float GetMoneyRequested() const { return m_fMoneyRequested; }

private:
    // After every change of the money held.
    void CheckForExecute();

    float m_fMoney = 0.0f;
    float m_fMoneyRequested = 0.0f;
    int32_t m_nTarget = 0;
};
