// The financial minister of a computer country: it sends the country's
// merchants to the centres of trade worth most to it, one merchant plan at
// a time, drawn by weight, and now and then offers a trade agreement to the
// owner of a promising centre. Host only.
#pragma once

#include <cstdint>

#include "ai/Plan.h"
#include "foundation/List.h"
#include "session/Date.h"

class CAIPlan;

// One centre of trade worth a merchant: its province and its weight.
struct CAISendMerchant {
    int32_t province = 0;
    int32_t weight = 0;
};

class CAIFinancialMinister : public CAIMinister {
public:
    static constexpr int kCountrySlots = 340;

    explicit CAIFinancialMinister(CAIKing& king);
    ~CAIFinancialMinister() override;

    const char* GetName() const override { return "Financial Minister"; }
    void NotifyTick(int value) override;
    void Start() override;
    void Finish() override;
    // A merchant plan ended: the next one is chosen at once (never from
    // inside a choice that is running; that one waits for the next tick).
    void NotifyMerchantSent(int province) override;
    void NotifyMerchantNotSent(int province) override;

    // What a merchant in the centre of the province is worth to us; -1 when
    // none may go there.
    float EvaluateMerchantTo(int province);
    void EvaluateList();
    void StartMerchantPlan();
    void SendMerchant(int province);
    void ConsiderTradeAgreements();

    CList<CAISendMerchant*>& GetDestinations() { return m_destinations; }
    int GetTotalWeight() const { return m_nTotalWeight; }
    const CDate& GetLastOffer(int slot) const { return m_lastOffer[slot]; }
    void SetLastOffer(int slot, const CDate& date) { m_lastOffer[slot] = date; }

    // The priority of offering the country an agreement (-1 when none is
    // possible) and the start of a real offer under this minister: the
    // foreign minister's trade-agreement plan; tests may script both.
    static float OfferTradeAgreementPriority(CAIFinancialMinister& minister, int country);
    static CAIPlan* StartOfferTradeAgreement(CAIFinancialMinister& minister, int country);
    static inline float (*EvaluateTradeAgreement)(CAIFinancialMinister& minister, int country) =
        &OfferTradeAgreementPriority;
    static inline CAIPlan* (*StartTradeAgreementPlan)(CAIFinancialMinister& minister, int country) =
        &StartOfferTradeAgreement;

private:
    void ClearDestinations();

    CList<CAISendMerchant*> m_destinations;
    int32_t m_nTotalWeight = 0;
    CDate m_lastOffer[kCountrySlots];
    // Set while StartMerchantPlan runs: a plan that ends inside it does not
    // start another.
    bool m_bStartingMerchant = false;
};

class CAISendMerchantPlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;

    CAIPlanType GetPlanType() const override { return AI_PLAN_SEND_MERCHANT; }
    int Create(CAIAgent& parent, int province);
    using CAIPlan::Create;
    void Start() override;
    void Finish() override;
    void Cancel() override;
    float GetMoney() override { return m_fMoney; }
    void AddMoney(float amount) override;
    void RemoveMoney(float amount) override { m_fMoney -= amount; }
    float GetMerchants() override { return m_fMerchants; }
    void AddMerchants(float amount) override;
    void RemoveMerchants(float amount) override { m_fMerchants -= amount; }

    void CheckForExecute();
    // The merchant cost of the target plus 1, truncated.
    int GetCost();

    int GetTarget() const { return m_nTarget; }
    float GetMoneyNeeded() const { return m_fMoneyNeeded; }
    float GetMerchantsNeeded() const { return m_fMerchantsNeeded; }

private:
    float m_fMoney = 0.0f;
    float m_fMoneyNeeded = 0.0f;
    float m_fMerchants = 0.0f;
    float m_fMerchantsNeeded = 0.0f;
    int32_t m_nTarget = 0;
};
