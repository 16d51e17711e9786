// The plans that send one colonist or one trader to a province: they ask
// the king for the money and a colonist, act once both are there, give up
// when the target is taken or they waited too long, and a plan that waited
// long in a large country rich in colonists is funded once with a gift.
// The two are twins that differ in the country operations they call and in
// their time limits. Host only.
#pragma once

#include <cstdint>

#include "ai/Plan.h"

class CAISettlementPlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;
    ~CAISettlementPlan() override;

    // Root plan, parent, a fresh identity, and the target.
    virtual int Create(CAIAgent& parent, int province);
    using CAIPlan::Create;
    void Start() override;
    void Finish() override;
    void Cancel() override;
    void Cleanup() override;
    void NotifyTick(int value) override;
    void NotifyWar(CGXCountry&, CGXCountry&) override {}

    float GetMoney() override { return m_fMoney; }
    void AddMoney(float amount) override;
    void RemoveMoney(float amount) override;
    float GetColonists() override { return m_fColonists; }
    void AddColonists(float amount) override;
    void RemoveColonists(float amount) override;

    void CheckForExecute();
    // The cost of the target plus 1, truncated.
    int GetCost();

    int GetTarget() const { return m_nTarget; }
    float GetRequestedMoney() const { return m_fRequestedMoney; }
    float GetRequestedColonists() const { return m_fRequestedColonists; }
    bool HasGivenUrgentGift() const { return m_bUrgentGiven; }

protected:
    // What differs between the twins.
    virtual float TargetCost() = 0;
    virtual bool MaySend() = 0;
    virtual void Send() = 0;
    // Whether the plan has waited past its limit, and past the time after
    // which it is funded urgently.
    virtual bool GivesUp() = 0;
    virtual int UrgentMonths() const = 0;
    int MonthsSinceStart() const;

    float m_fMoney = 0.0f;
    float m_fRequestedMoney = 0.0f;
    float m_fColonists = 0.0f;
    float m_fRequestedColonists = 0.0f;
    int32_t m_nTarget = 0;
    bool m_bUrgentGiven = false;
    bool m_bInCheck = false;
};

class CAISendColonistPlan : public CAISettlementPlan {
public:
    using CAISettlementPlan::CAISettlementPlan;
    CAIPlanType GetPlanType() const override { return AI_PLAN_SEND_COLONIST; }

protected:
    float TargetCost() override;
    bool MaySend() override;
    void Send() override;
    bool GivesUp() override;
    int UrgentMonths() const override { return 11; }
};

class CAISendTraderPlan : public CAISettlementPlan {
public:
    using CAISettlementPlan::CAISettlementPlan;
    CAIPlanType GetPlanType() const override { return AI_PLAN_SEND_TRADER; }

protected:
    float TargetCost() override;
    bool MaySend() override;
    void Send() override;
    bool GivesUp() override;
    int UrgentMonths() const override { return 6; }
};
