// The plans that clear one target province of hostile units: the land
// attack commands armies, the naval attack fleets. The plan works out the
// power it wants against the target, asks the king for units, gathers what
// it gets next to a gathering province, charges when strong and steady
// enough, assaults besieged fortresses, orders retreats from battles it is
// losing, follows hostile units that slip away, and finishes once the target
// is clear. The conquest, invasion and blockade plans are built on these.
// Host only.
#pragma once

#include "ai/MilitaryPlan.h"
#include "military/UnitList.h"

class CGXCombat;
class CGXCountry;
class CGXLandUnit;
class CGXNavalUnit;
class CGXOwnerArea;
class CGXUnit;
class CProvince;

class CAIAttackPlan : public CAIMilitaryPlan {
public:
    explicit CAIAttackPlan(CAIKing& king) : CAIMilitaryPlan(king) {}
    ~CAIAttackPlan() override = default;

    // --- life ----------------------------------------------------------------
    // Hears of peace and battle results, works out the powers, asks for
    // units, gathers (mode 0) and ticks from tomorrow.
    void Start() override;
    void Cleanup() override;
    void NotifyTick(int flag) override;
    void NotifyBattleResult(CGXCountryID country, CGXCombat& combat, GXBattleResultType result) override;
    void NotifyPeace(CGXCountry& a, CGXCountry& b) override;
    // The combat asks the agent of a fighting unit: the side of the first of
    // our units in a battle it is plainly losing falls back.
    bool CheckForRetreat() override;

    // --- judgements (the subclasses' hooks) ---------------------------------
    virtual float CalcEnemyPower();
    virtual float CalcMyPower();
    virtual float CalcMyImmediatePower();
    virtual float CalcWantedPower();
    virtual CProvince* CalcGatherProvince(CGXUnit* unit);
    virtual bool CanCharge();
    virtual float GetNationalMorale(CGXCountry& country) = 0;
    // Whether GetNationalMorale is the country's land morale, which the
    // largest usable army is measured with: then the figure already asked
    // is passed on instead of being worked out again.
    virtual bool NationalMoraleIsLand() const { return false; }
    // Won when the target is clear of hostile units or closed to us; an own
    // province someone else holds is never won.
    virtual bool HasWon();
    virtual bool MayHunt(CProvince&) { return false; }
    virtual bool ContinueAdjacent() { return false; }
    virtual void Charge();
    virtual void RequestReplacement(CGXUnit& unit) = 0;
    virtual void UpdateRequest() = 0;
    virtual CGXUnitList& GetUnitList() = 0;

    // --- units ---------------------------------------------------------------
    // `refused`: a province the unit was refused a march to just before,
    // with nothing moved or changed since; a march there is not asked again.
    bool AssignUnit(CGXUnit& unit, const CProvince* refused = nullptr);
    void DetachUnit(CGXUnit& unit);
    void NotifyUnitMoved(CGXUnit& unit);
    void NotifyUnitInCombat(CGXUnit& unit);
    void NotifyUnitFinishedCombat(CGXUnit&) {}
    void CheckForModeChange();

    // --- state (tests and the plans built on this) ---------------------------
    bool IsCharging() const { return m_nCharging != 0; }
    void SetCharging(bool on) { m_nCharging = on ? 1 : 0; }
    float GetWantedPower() const { return m_fWantedPower; }
    float GetMyPower() const { return m_fMyPower; }
    CProvince* GetGatherProvince() const { return m_pGatherProvince; }
    void SetGatherProvince(CProvince* p) { m_pGatherProvince = p; }
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) { m_nMode = mode; }
    void SetTarget(CProvince& p) { m_pProvince = &p; }

protected:
    int32_t m_nCharging = 0;
    float m_fWantedPower = 0.0f;
    float m_fMyPower = 0.0f;
    CProvince* m_pGatherProvince = nullptr;  // not owned
    int32_t m_nMode = 0;                     // 0 gathering, 1 direct
};

class CAILandAttackPlan : public CAIAttackPlan {
public:
    explicit CAILandAttackPlan(CAIKing& king) : CAIAttackPlan(king) {}
    ~CAILandAttackPlan() override;

    void NotifyTick(int flag) override;
    void NotifyArmyMoved(CGXLandUnit& army) override;
    void NotifyArmyInCombat(CGXLandUnit& army) override;
    void NotifyArmyFinishedCombat(CGXLandUnit&) override {}
    void NotifyProvinceControllerChanged(CGXCountry& controller, CProvince& province) override;
    bool AcceptArmyOverflow() override { return IsActive(); }
    CGXArmyList* GetArmyList() override { return &m_armies; }
    bool AssignArmy(CGXLandUnit& army) override;
    void DetachArmy(CGXLandUnit& army) override;
    CAIPlanType GetPlanType() const override { return AI_PLAN_LANDATTACK; }
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    void Evaluate(CProvince& target, CGXOwnerArea* area) override;
    using CAIMilitaryPlan::Evaluate;
    float GetNationalMorale(CGXCountry& country) final;
    bool NationalMoraleIsLand() const final { return true; }
    bool MayHunt(CProvince& province) override;
    bool ContinueAdjacent() override { return false; }
    void RequestReplacement(CGXUnit& unit) override;
    void UpdateRequest() override;
    CGXUnitList& GetUnitList() override { return m_armies; }

    virtual bool CanAssault();
    bool IsSieging();
    bool IsAssaulting();
    void Assault();

    float GetFireWeight() const { return m_fWeight1; }
    float GetShockWeight() const { return m_fWeight2; }

protected:
    float m_fWeight1 = 1.0f;
    float m_fWeight2 = 1.0f;
    CGXArmyList m_armies;
};

class CAINavalAttackPlan : public CAIAttackPlan {
public:
    explicit CAINavalAttackPlan(CAIKing& king) : CAIAttackPlan(king) {}
    ~CAINavalAttackPlan() override;

    void NotifyFleetMoved(CGXNavalUnit& fleet) override;
    void NotifyFleetInCombat(CGXNavalUnit& fleet) override;
    void NotifyFleetFinishedCombat(CGXNavalUnit&) override {}
    void Cleanup() override;
    // The gathering port first, then the attack plan's start, then every
    // fleet's moves.
    void Start() override;
    bool AcceptFleets() override { return IsActive(); }
    CGXFleetList* GetFleetList() override { return &m_fleets; }
    bool AssignFleet(CGXNavalUnit& fleet) override;
    void DetachFleet(CGXNavalUnit& fleet) override;
    CAIPlanType GetPlanType() const override { return AI_PLAN_NAVALATTACK; }
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    // 5 per hostile warship, 4 per galley, 1 per transport, + 40; -1 for a
    // water province without hostile fleets or any land province.
    void Evaluate(CProvince& target, CGXOwnerArea* area) override;
    using CAIMilitaryPlan::Evaluate;
    // The base of the admiral of the target's sea area (or of the king's
    // first admiral).
    CProvince* CalcGatherProvince(CGXUnit* unit) override;
    float GetNationalMorale(CGXCountry& country) override;
    bool MayHunt(CProvince& province) override;
    void RequestReplacement(CGXUnit& unit) override;
    void UpdateRequest() override;
    CGXUnitList& GetUnitList() override { return m_fleets; }

protected:
    CGXFleetList m_fleets;
};
