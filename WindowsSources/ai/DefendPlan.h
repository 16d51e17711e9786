// The peacetime defence of one land area of a computer country. The plan
// weighs the threat from the owners of the neighbouring areas, turns it into
// the troops the country should keep in the area and spreads them over
// garrisons in the area's most valuable provinces. At war it places nothing:
// the garrisons end on their own ticks and the attack plans take over.
#pragma once

#include "ai/MilitaryPlan.h"

class CAIGarrisonPlan;
class CGXLandArea;
class CGXOwnerArea;
class CProvince;

class CAIDefendPlan : public CAIMilitaryPlan {
public:
    explicit CAIDefendPlan(CAIKing& king);

    CAIPlanType GetPlanType() const override { return AI_PLAN_DEFEND; }
    // A defence is made directly by its general for its area, never cloned
    // from a prototype: none.
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    // Area and anchor province, threat and wanted troops; priority 5 for a
    // purely colonial area, 20 otherwise. Never impossible.
    void Evaluate(CProvince& province, CGXOwnerArea* area) override;
    using CAIMilitaryPlan::Evaluate;
    // First tick after 1 or 2 days.
    void Start() override;
    void NotifyTick(int value) override;
    // An army arriving joins the plan's other armies there.
    void NotifyArmyMoved(CGXLandUnit& army) override;
    // A cancelled garrison goes; the defence itself stays.
    void NotifyAgentCanceled(CAIAgent& agent) override;

    // The neighbours' threat (not-a-number reported, kept as computed).
    void CalcEnemyPower();
    // Threat / land morale, at least 5000, capped by the defence share.
    void CalcWantedPower();
    // Cancels every active garrison.
    void CancelGarrisons() override;
    // Replaces the garrisons: the provinces whose garrison value beats half
    // the area's size, each given its share of the wanted troops (at most
    // the province's supply limit); one garrison when none qualifies.
    void AssignGarrisons() override;

    CGXLandArea* GetLandArea() const { return m_pLandArea; }
    float GetEnemyPower() const { return m_fEnemyPower; }
    float GetWantedPower() const { return m_fWantedPower; }
    // The share of the budget for this area's defence; the king sets it in
    // peacetime whenever a land area is added.
    float GetDefenceShare() const override { return m_fDefenceShare; }
    void SetDefenceShare(float share) override { m_fDefenceShare = share; }

    void SetEnemyPower(float power) { m_fEnemyPower = power; }

    // What one neighbouring owner makes of the threat, before the division
    // by 10: its units' power, lowered by a military or dynastic alliance
    // and a shared religion, raised by a standing casus belli or a warning.
    struct NeighbourFacts {
        float power = 0.0f;
        bool militaryAlliance = false, dynasticAlliance = false, sameReligion = false;
        bool permanentCB = false, warned = false;
    };
    static float NeighbourThreat(const NeighbourFacts& facts);
    // The troops wanted for a threat: at least 5000, over the land morale,
    // capped by share x 10000 x the yearly income; 0 for what is not a
    // number (the threat's NaN counts 0).
    static float WantedFor(float enemyPower, float landMorale, float share, float yearlyIncome);

protected:
    // A new garrison plan for the king, not created as an agent: the
    // ranking of the provinces and every garrison placed.
    virtual CAIGarrisonPlan* NewGarrison();

private:
    CGXLandArea* m_pLandArea = nullptr;  // not owned
    float m_fEnemyPower = 0.0f;
    float m_fWantedPower = 0.0f;
    float m_fDefenceShare = 0.0f;
};
