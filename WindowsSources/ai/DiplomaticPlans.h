// A computer country's diplomatic acts: one short-lived plan per act and
// target country. Its creator (an ambassador, the foreign or the financial
// minister) builds it for the king, creates it under a minister, lets it
// rate itself and proposes it to the foreign minister, which keeps its plans
// by priority and starts them. A started plan asks the king for one diplomat
// (and the money of a costly act); once they have arrived it checks that the
// act is still allowed and sends its country's request, or gives up.
// What the plans share (the target, the diplomat, the money, the sending)
// lives in their bases; each plan keeps only its own rating, its rule and its
// request, which is why so many of them are a few lines alike in shape.
#pragma once

#include <cstdint>

#include "ai/AITypes.h"
#include "ai/Plan.h"
#include "foundation/GXID.h"

class CGXPeaceOffer;
using CGXCountryID = int32_t;

class CAISendDiplomatPlan : public CAIPlan {
public:
    // A diplomat counts as arrived within this much of a whole one.
    static constexpr float kTolerance = 0.05f;

    explicit CAISendDiplomatPlan(CAIKing& king);

    using CAIPlan::Create;
    // Under `parent` (sharing its root plan when it is a plan) for `target`.
    virtual int Create(CAIAgent& parent, CGXCountryID target);
    // Sends the act when the diplomat is here and the act allowed, cancels
    // when it cannot come any more or the target is gone, else waits.
    virtual void CheckForExecute();
    // Whether the act is allowed now.
    virtual bool CanWeDoThisAction() = 0;

    void Start() override;
    void Finish() override;
    void Cancel() override;
    float GetDiplomats() override { return m_fDiplomats; }
    void AddDiplomats(float n) override;
    void RemoveDiplomats(float n) override;
    // A plan without its own rule keeps the priority it had.
    void Evaluate() override {}

    CGXCountryID GetTarget() const { return m_nTarget; }
    CGXCountry& Us() const;
    // The target's country, null when its slot is empty.
    CGXCountry* Them() const;

    // The country's request of this act (sent by Finish).
    virtual void SendRequest() = 0;

protected:
    // The steps after the request went out: the diplomat is spent, the
    // parent told, the plan finished.
    void FinishSent();

    CGXCountryID m_nTarget = 0;
    float m_fDiplomats = 0.0f;
};

// Acts that cost money: the plan asks for it with the diplomat and acts when
// both are here.
class CAICashDiplomatPlan : public CAISendDiplomatPlan {
public:
    using CAISendDiplomatPlan::CAISendDiplomatPlan;
    void Start() override;
    void CheckForExecute() override;
    float GetMoney() override { return m_fMoney; }
    void AddMoney(float n) override;
    void RemoveMoney(float n) override { m_fMoney -= n; }
    // What the act costs now (asked for in Start).
    virtual float CalcMoneyNeeded() = 0;
    float GetMoneyNeeded() const { return m_fMoneyNeeded; }

protected:
    float m_fMoneyNeeded = 0.0f;
    float m_fMoney = 0.0f;
};

// Acts about one alliance.
class CAIAllianceBasePlan : public CAISendDiplomatPlan {
public:
    using CAISendDiplomatPlan::CAISendDiplomatPlan;
    using CAISendDiplomatPlan::Create;
    virtual int Create(CAIAgent& parent, CGXCountryID target, DynamicID alliance);
    const DynamicID& GetAlliance() const { return m_alliance; }

protected:
    // The stored alliance's object, null when it is gone.
    CGXAlliance* Alliance() const;
    DynamicID m_alliance;
};

// Acts about an area.
class CAIProvinceBasePlan : public CAISendDiplomatPlan {
public:
    using CAISendDiplomatPlan::CAISendDiplomatPlan;
    using CAISendDiplomatPlan::Create;
    virtual int Create(CAIAgent& parent, CGXCountryID target, int area);
    int GetArea() const { return m_nArea; }

protected:
    int m_nArea = 0;
};

// Acts that name a second country.
class CAIThirdCountryBasePlan : public CAISendDiplomatPlan {
public:
    using CAISendDiplomatPlan::CAISendDiplomatPlan;
    using CAISendDiplomatPlan::Create;
    virtual int Create(CAIAgent& parent, CGXCountryID target, CGXCountryID third);
    CGXCountryID GetThird() const { return m_nThird; }

protected:
    CGXCountryID m_nThird = 0;
};

// Allowing or refusing trade to the target, with the reasons for each.
class CAITradePlan : public CAISendDiplomatPlan {
public:
    using CAISendDiplomatPlan::CAISendDiplomatPlan;
    float GetAllowing();
    float GetRefusing();
};

// ------------------------------------------------------------- the acts

// The three answers every act gives: its type, whether it is allowed, and
// its request.
#define VT2_DIPLOMATIC_PLAN_COMMON(Type)                      \
    CAIPlanType GetPlanType() const override { return Type; } \
    bool CanWeDoThisAction() override;                        \
    void SendRequest() override;

class CAIDeclareWarPlan : public CAISendDiplomatPlan {
public:
    static constexpr float kPriority = 250.0f;
    explicit CAIDeclareWarPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_DECLARE_WAR)
    using CAISendDiplomatPlan::Evaluate;
    // The priority is always 250; the float is not used.
    virtual void Evaluate(float value, AIReason reason);
    void Start() override;
    void Finish() override;
    void Cancel() override;
    void NotifyTick(int value) override;
    AIReason GetReason() const { return m_reason; }

private:
    AIReason m_reason = AI_REASON_NONE;
};

class CAIOfferPeacePlan : public CAISendDiplomatPlan {
public:
    explicit CAIOfferPeacePlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    // The plan's offer goes with it.
    ~CAIOfferPeacePlan() override;
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_OFFER_PEACE)
    using CAISendDiplomatPlan::Create;
    // Takes ownership of the offer (may be null).
    virtual int Create(CAIAgent& parent, CGXCountryID target, CGXPeaceOffer* offer);
    void Evaluate() override { m_fPriority = 500.0f; }
    void Finish() override;
    void Cleanup() override;
    float GetMoney() override { return m_fMoney; }
    void AddMoney(float n) override;
    void RemoveMoney(float n) override { m_fMoney -= n; }
    CGXPeaceOffer* GetOffer() const { return m_pOffer; }

private:
    CGXPeaceOffer* m_pOffer = nullptr;
    float m_fMoney = 0.0f;
};

class CAIOfferRoyalMarriagePlan : public CAISendDiplomatPlan {
public:
    explicit CAIOfferRoyalMarriagePlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_OFFER_ROYAL_MARRIAGE)
    void Evaluate() override;
};

class CAIOfferVassalizationPlan : public CAISendDiplomatPlan {
public:
    explicit CAIOfferVassalizationPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_OFFER_VASSALIZATION)
    void Evaluate() override;
};

class CAICancelRoyalMarriagePlan : public CAISendDiplomatPlan {
public:
    explicit CAICancelRoyalMarriagePlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_CANCEL_ROYAL_MARRIAGE)
    void Evaluate() override;
};

class CAICancelVassalizationPlan : public CAISendDiplomatPlan {
public:
    explicit CAICancelVassalizationPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_CANCEL_VASSALIZATION)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIOfferAnnexationPlan : public CAISendDiplomatPlan {
public:
    explicit CAIOfferAnnexationPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_OFFER_ANNEXATION)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIExchangeDiscoveriesPlan : public CAISendDiplomatPlan {
public:
    explicit CAIExchangeDiscoveriesPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_EXCHANGE_DISCOVERIES)
    // Draws one number.
    void Evaluate() override;
};

class CAIRefuseTradePlan : public CAITradePlan {
public:
    explicit CAIRefuseTradePlan(CAIKing& king) : CAITradePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_REFUSE_TRADE)
    void Evaluate() override;
};

class CAIAllowTradePlan : public CAITradePlan {
public:
    explicit CAIAllowTradePlan(CAIKing& king) : CAITradePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ALLOW_TRADE)
    void Evaluate() override;
};

class CAIOfferAlliancePlan : public CAISendDiplomatPlan {
public:
    explicit CAIOfferAlliancePlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_OFFER_ALLIANCE)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIAskToJoinAlliancePlan : public CAIAllianceBasePlan {
public:
    explicit CAIAskToJoinAlliancePlan(CAIKing& king) : CAIAllianceBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ASK_TO_JOIN_ALLIANCE)
    // Priority 1; stores the target's military alliance.
    void Evaluate() override;
};

class CAIInviteToAlliancePlan : public CAIAllianceBasePlan {
public:
    explicit CAIInviteToAlliancePlan(CAIKing& king) : CAIAllianceBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_INVITE_ALLIANCE)
    // Priority 1; stores our military alliance.
    void Evaluate() override;
};

class CAILeaveAlliancePlan : public CAIAllianceBasePlan {
public:
    explicit CAILeaveAlliancePlan(CAIKing& king) : CAIAllianceBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_LEAVE_ALLIANCE)
    // Priority 1; stores our military alliance unless one was given.
    void Evaluate() override;
};

class CAIBanAlliancePlan : public CAIAllianceBasePlan {
public:
    explicit CAIBanAlliancePlan(CAIKing& king) : CAIAllianceBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_BAN_ALLIANCE)
    // Priority 1; stores our military alliance unless one was given.
    void Evaluate() override;
};

class CAIOfferTradeAgreementPlan : public CAISendDiplomatPlan {
public:
    explicit CAIOfferTradeAgreementPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_OFFER_TRADE_AGREEMENT)
    using CAISendDiplomatPlan::Evaluate;
    // The priority of an agreement with `target` (-1: none possible).
    virtual void Evaluate(CGXCountryID target);
};

class CAICancelTradeAgreementPlan : public CAISendDiplomatPlan {
public:
    explicit CAICancelTradeAgreementPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_CANCEL_TRADE_AGREEMENT)
    void Evaluate() override { m_fPriority = 35.0f; }
};

class CAIDemandMilitaryAccessPlan : public CAISendDiplomatPlan {
public:
    explicit CAIDemandMilitaryAccessPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_DEMAND_MILITARY_ACCESS)
    void Evaluate() override;
};

class CAIRevokeMilitaryAccessPlan : public CAISendDiplomatPlan {
public:
    explicit CAIRevokeMilitaryAccessPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_REVOKE_MILITARY_ACCESS)
    void Evaluate() override;
};

class CAICancelMilitaryAccessPlan : public CAISendDiplomatPlan {
public:
    explicit CAICancelMilitaryAccessPlan(CAIKing& king) : CAISendDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_CANCEL_MILITARY_ACCESS)
    void Evaluate() override { m_fPriority = 295.0f; }
};

class CAIGuaranteePlan : public CAICashDiplomatPlan {
public:
    explicit CAIGuaranteePlan(CAIKing& king) : CAICashDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_GUARANTEE)
    void Evaluate() override;
    float CalcMoneyNeeded() override;
};

class CAIWarningPlan : public CAICashDiplomatPlan {
public:
    explicit CAIWarningPlan(CAIKing& king) : CAICashDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_WARNING)
    void Evaluate() override;
    float CalcMoneyNeeded() override;
};

class CAIInsultPlan : public CAICashDiplomatPlan {
public:
    explicit CAIInsultPlan(CAIKing& king) : CAICashDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_INSULT)
    void Evaluate() override;
    float CalcMoneyNeeded() override;
};

class CAIClaimThronePlan : public CAICashDiplomatPlan {
public:
    explicit CAIClaimThronePlan(CAIKing& king) : CAICashDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_CLAIM_THRONE)
    void Evaluate() override;
    float CalcMoneyNeeded() override;
};

class CAISendEconomicAidPlan : public CAICashDiplomatPlan {
public:
    explicit CAISendEconomicAidPlan(CAIKing& king) : CAICashDiplomatPlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_SEND_ECONOMIC_AID)
    void Evaluate() override { m_fPriority = 55.0f; }
    float CalcMoneyNeeded() override;
};

class CAIAskRefuseTradePlan : public CAIThirdCountryBasePlan {
public:
    explicit CAIAskRefuseTradePlan(CAIKing& king) : CAIThirdCountryBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ASK_REFUSE_TRADE)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIAskOfferPeacePlan : public CAIThirdCountryBasePlan {
public:
    explicit CAIAskOfferPeacePlan(CAIKing& king) : CAIThirdCountryBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ASK_OFFER_PEACE)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIAskLeaveNationPlan : public CAIThirdCountryBasePlan {
public:
    explicit CAIAskLeaveNationPlan(CAIKing& king) : CAIThirdCountryBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ASK_LEAVE_NATION)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIAskDeclareWarPlan : public CAIThirdCountryBasePlan {
public:
    explicit CAIAskDeclareWarPlan(CAIKing& king) : CAIThirdCountryBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ASK_DECLARE_WAR)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIAskLeaveAreaPlan : public CAIProvinceBasePlan {
public:
    explicit CAIAskLeaveAreaPlan(CAIKing& king) : CAIProvinceBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ASK_LEAVE_AREA)
    void Evaluate() override { m_fPriority = 1.0f; }
};

class CAIAskHoldAreaPlan : public CAIProvinceBasePlan {
public:
    explicit CAIAskHoldAreaPlan(CAIKing& king) : CAIProvinceBasePlan(king) {}
    VT2_DIPLOMATIC_PLAN_COMMON(AI_PLAN_ASK_HOLD_AREA)
    void Evaluate() override { m_fPriority = 1.0f; }
};

#undef VT2_DIPLOMATIC_PLAN_COMMON

// --- what the financial minister asks of the trade-agreement plan ---------
// The priority of an agreement of ours with the country (-1: none is
// possible), from a scratch plan made under `minister` and destroyed again.
float AIEvaluateTradeAgreement(CAIAgent& minister, CGXCountryID country);
// A trade-agreement plan under `minister` for the country, added to it and
// started; it tells the minister NotifyDiplomatSent or NotifyDiplomatNotSent.
CAIPlan* AIStartTradeAgreementPlan(CAIAgent& minister, CGXCountryID country);
