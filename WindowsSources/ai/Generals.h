// The military commanders of a computer country: one general for every land
// area it owns, one admiral for every sea area next to them, and an invasion
// general for each enemy land area the king chose at the start of a war.
// Each commander proposes targets, evaluates them with a spare plan of the
// matching kind, keeps at most 16 considered plans by priority and starts
// them a day later within its plan limit; units the king hands it go to the
// running plan whose target is nearest. Host only.
#pragma once

#include "ai/AITypes.h"
#include "ai/Plan.h"
#include "foundation/List.h"
#include "military/UnitList.h"

class CGXCountry;
class CGXOwnerArea;
class CGXLandArea;
class CGXSeaArea;
class CGXUnit;
class CGXLandUnit;
class CGXNavalUnit;
class CProvince;
class CAIKing;
class CAIMilitaryPlan;

class CAIMilitaryMinister : public CAIMinister {
public:
    static constexpr int kSpareSlots = 7;
    static constexpr int kConsideredMax = 16;

    explicit CAIMilitaryMinister(CAIKing& king);
    // The spare plans, then all 17 considered slots, then the agent.
    ~CAIMilitaryMinister() override;

    // --- overrides of the agent ------------------------------------------
    void NotifyTick(int flag) override;
    void NotifyProvinceOwnerChanged(CGXCountry* previous, CProvince& province) override;
    void NotifyPeace(CGXCountry& a, CGXCountry& b) override;
    void NotifyWar(CGXCountry& a, CGXCountry& b) override;
    void Cleanup() override;
    void NotifyAgentFinished(CAIAgent& agent) override;
    void NotifyAgentCanceled(CAIAgent& agent) override;

    // --- the commander's own ----------------------------------------------
    // Area, plan limit, base, started, first periodic tick, subscriptions.
    virtual void Start(CGXOwnerArea& area);
    using CAIAgent::Start;
    virtual float CheckThreat(CProvince& province) = 0;
    virtual bool ConsiderAttack(CProvince& province) = 0;
    virtual bool ConsiderAttack() = 0;
    virtual bool ConsiderConquer(CProvince& province) = 0;
    virtual bool ConsiderConquer() = 0;
    virtual bool ConsiderDefence() = 0;
    virtual void CancelDefence() = 0;
    virtual void CalcBase() = 0;
    virtual void NotifyPlanFinished(CAIPlanType type, CProvince& province) = 0;
    virtual void NotifyPlanCanceled(CAIPlanType type, CProvince& province) = 0;
    virtual void NotifyUnitMoved(CGXUnit& unit);

    // --- considering and starting ------------------------------------------
    bool ConsiderPlan(AIConsiderType kind, CProvince& province);
    // Every province of the list; one adjacent to `near` gains 5.0.
    bool ConsiderPlan(AIConsiderType kind, CList<CProvince*>& provinces, CProvince* near);
    // The provinces of this area in which the units stand.
    bool ConsiderPlan(AIConsiderType kind, CGXUnitList& units);
    // Files the evaluated plan by falling priority (equal ones after);
    // false, changing nothing, when the list is full and it is no better
    // than the last.
    bool AddConsideration(CAIMilitaryPlan* plan);
    void StartConsideredPlans();
    void CalcPlanLimit();

    // --- queries -------------------------------------------------------------
    // The running plan of lowest priority, defence plans excepted.
    CAIMilitaryPlan* GetWorstPlan();
    // A running (non-defence) or considered plan on the province.
    CAIMilitaryPlan* GetPlan(CProvince& province);
    using CAIAgent::GetPlan;
    CAIMilitaryPlan* GetInvasionPlan(CProvince& province);
    bool CancelPlan(CAIPlanType type, CProvince& province);
    CList<CProvince*>& GetProvinceList();

    // Offers the unit to the running plans, nearest target first.
    bool GiveToClosestPlan(CGXUnit& unit);
    // With flag 0 the start tick, scheduled only when none is pending.
    void Tick(int days, int flag);

    int GetPlanLimit() const { return m_nPlanLimit; }
    CProvince* GetBase() const { return m_pBase; }
    CGXOwnerArea* GetOwnerArea() const { return m_pArea; }
    CAIMilitaryPlan* GetSparePlan(int kind) const
    {
        return kind >= 0 && kind < kSpareSlots ? m_apSparePlans[kind] : nullptr;
    }
    // Puts in a spare of another class, created under this minister (the
    // old one is destroyed).
    void SetSparePlan(int kind, CAIMilitaryPlan* plan);
    CAIMilitaryPlan* GetConsidered(int i) const
    {
        return i >= 0 && i <= kConsideredMax ? m_apConsidered[i] : nullptr;
    }
    int GetConsideredCount() const { return m_nConsidered; }
    bool IsStartPending() const { return m_bStartPending != 0; }
    // The number of running plans (sub-agents that are plans).
    int CountRunningPlans(bool withDefence);

protected:
    // A spare plan of the kind for the king, created under this minister
    // (none when the factory yields none).
    CAIMilitaryPlan* MakeSpare(CAIPlanType type);
    void DestroySparePlans();
    // S evaluated on (province, area): files it when its priority is not
    // negative (plus `bonus`), making a fresh spare when it was taken.
    bool EvaluateAndFile(AIConsiderType kind, CProvince& province, float bonus);

    int32_t m_nPlanLimit = 0;
    CProvince* m_pBase = nullptr;
    CGXOwnerArea* m_pArea = nullptr;
    CAIMilitaryPlan* m_apSparePlans[kSpareSlots] = {};
    CAIMilitaryPlan* m_apConsidered[kConsideredMax + 1] = {};
    int32_t m_nConsidered = 0;
    int32_t m_bStartPending = 0;
};

class CAIGeneral : public CAIMilitaryMinister {
public:
    explicit CAIGeneral(CAIKing& king);
    ~CAIGeneral() override;

    void NotifyTick(int flag) override;
    void NotifyArmyMoved(CGXLandUnit& army) override;
    void NotifyProvinceControllerChanged(CGXCountry& controller, CProvince& province) override;
    void NotifyRevoltOccurred(CProvince& province) override;
    void NotifySiegeOccurred(CProvince& province) override;
    void Cleanup() override;
    const char* GetName() const override { return "General"; }
    CGXArmyList* GetArmyList() override { return &m_armies; }
    bool AssignArmy(CGXLandUnit& army) override;
    void DetachArmy(CGXLandUnit& army) override;
    CAIGeneral* GetGeneral() override { return this; }
    bool IsGeneral() const override { return true; }

    float CheckThreat(CProvince& province) override;
    bool ConsiderAttack(CProvince& province) override;
    bool ConsiderAttack() override;
    bool ConsiderConquer(CProvince& province) override;
    bool ConsiderConquer() override;
    bool ConsiderDefence() override;
    void CancelDefence() override;
    void CalcBase() override;
    void NotifyPlanFinished(CAIPlanType type, CProvince& province) override;
    void NotifyPlanCanceled(CAIPlanType type, CProvince& province) override;

    // The four spare plans, the minister's start, the subscriptions, the
    // standing defence plan, attacks on enemies already inside.
    virtual void Start(CGXLandArea& area);
    using CAIMilitaryMinister::Start;
    // 0 foreign, 2 on the coast or the border, 3 inside (or alone).
    virtual int GetProvinceType(CProvince& province);

    float CheckCloseness(CProvince& province);
    bool ConsiderInvasion();
    // Breadth-first over own, allied and enemy land areas from `start` for
    // the nearest enemy area worth a conquest (enemy capitals first).
    bool ConsiderDistantConquer(CGXOwnerArea& start);
    // The standing defence plan (type 12), none when none runs.
    CAIMilitaryPlan* GetDefendPlan();
    bool IsDefending() { return GetDefendPlan() != nullptr; }
    // The land area commanded (the owner area as a land area).
    CGXLandArea* GetArea() const;

private:
    void FollowUp(CAIPlanType type, CProvince& province);
    CGXArmyList m_armies;
};

class CAIInvasionGeneral : public CAIGeneral {
public:
    using CAIGeneral::CAIGeneral;
    void NotifyProvinceOwnerChanged(CGXCountry* previous, CProvince& province) override;
    void NotifyPeace(CGXCountry& a, CGXCountry& b) override;
    void Start(CGXLandArea& area) override;
    using CAIGeneral::Start;
};

class CAIAdmiral : public CAIMilitaryMinister {
public:
    explicit CAIAdmiral(CAIKing& king);
    ~CAIAdmiral() override;

    void NotifyTick(int flag) override;
    void NotifyFleetMoved(CGXNavalUnit& fleet) override;
    void NotifyBlockade(CProvince& province, bool blockaded) override;
    void Cleanup() override;
    const char* GetName() const override { return "Admiral"; }
    CGXFleetList* GetFleetList() override { return &m_fleets; }
    bool AssignFleet(CGXNavalUnit& fleet) override;
    void DetachFleet(CGXNavalUnit& fleet) override;
    CAIAdmiral* GetAdmiral() override { return this; }
    bool IsAdmiral() const override { return true; }

    float CheckThreat(CProvince& province) override;
    bool ConsiderAttack(CProvince& province) override;
    bool ConsiderAttack() override;
    bool ConsiderConquer(CProvince& province) override;
    bool ConsiderConquer() override;
    bool ConsiderDefence() override { return false; }
    void CancelDefence() override {}
    void CalcBase() override;
    void NotifyPlanFinished(CAIPlanType type, CProvince& province) override;
    void NotifyPlanCanceled(CAIPlanType type, CProvince& province) override;

    virtual void Start(CGXSeaArea& area);
    using CAIMilitaryMinister::Start;

    bool ConsiderBlockade(CProvince& province);
    bool ConsiderBreakBlockade(CProvince& province);
    bool CancelBlockade(CProvince& province);
    bool CancelBreakBlockade(CProvince& province);
    // Idle fleets at sea go to the country's controlled port nearest the
    // capital; without such a port they stay.
    void CheckIdleFleets();
    // The sea area commanded (the owner area as a sea area).
    CGXSeaArea* GetArea() const;

private:
    CGXFleetList m_fleets;
};
