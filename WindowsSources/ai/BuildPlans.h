// Build plans turn the money a computer country's king allots into troops
// and buildings. A build plan holds the money granted to it and tries to
// build whenever money arrives. The unit build plans raise armies and
// fleets: told how many units of three kinds to raise near a province,
// they ask the king for a place (a barrack, a port), work out the largest
// batch the place can raise, ask for the money, build, hand the finished
// unit to the agent that wanted it and give the place back, until less
// than one batch of every kind is still wanted and nothing is on order.
#pragma once

#include <cstdint>

#include "ai/MilitaryPlan.h"
#include "foundation/GXID.h"
#include "foundation/List.h"

class CAIBuildPlan : public CAIMilitaryPlan {
public:
    using CAIMilitaryPlan::CAIMilitaryPlan;

    float GetMoney() override { return m_fMoney; }
    // Money granted by the king; the plan tries to build at once.
    void AddMoney(float amount) override;
    void RemoveMoney(float amount) override { m_fMoney -= amount; }
    // Asked of the king since the last build; 0 when nothing is awaited.
    float GetRequestedMoney() const { return m_fRequestedMoney; }

    virtual void TryBuild() = 0;

protected:
    void RequestMoney(float amount);
    // Nothing awaited any more; the king's pending money request for the
    // plan is marked fulfilled.
    void ClearMoneyRequest();

    float m_fMoney = 0.0f;
    float m_fRequestedMoney = 0.0f;
};

class CAIBuildUnitPlan : public CAIBuildPlan {
public:
    // The three kinds, in this order: infantry, cavalry, artillery for
    // armies; warships, galleys, transports for fleets.
    static constexpr int kKinds = 3;

    using CAIBuildPlan::CAIBuildPlan;

    void Cleanup() override;
    // The plan starts and asks for its first place.
    void Start() override;
    void Finish() override;
    void Cancel() override;
    void TryBuild() override;

    virtual float GetBuildCost(int a1, int a2, int a3, int province) = 0;
    // The batches the place can raise at once.
    virtual int GetBuildLimit(CProvince& place) = 0;
    virtual bool CanBuildUnit(int a1, int a2, int a3, int province) = 0;
    virtual void BuildUnit(const DynamicID& id, int a1, int a2, int a3, int province) = 0;
    virtual void RequestProvince() = 0;
    virtual void GiveBackProvince(CProvince& place) = 0;
    // A unit this plan ordered will not come: the place goes back.
    virtual void NotifyConstructionCancelled(CGXUnit& unit);

    // A place the king lends: the plan works out the batch and asks for its
    // money, or gives the place back.
    void AddProvince(CProvince& place);
    // A finished unit arrives: it goes to the parent (else the king), and
    // its place back to the king. Always taken.
    bool AssignUnit(CGXUnit& unit);
    // Asks for a place again while a batch is still wanted.
    void Retry();

    int32_t GetWanted(int kind) const { return m_anWanted[kind]; }
    int32_t GetCurrentBuild(int kind) const { return m_anCurrent[kind]; }
    int32_t GetBatchSize(int kind) const { return m_anBatch[kind]; }
    float GetWeight(int kind) const { return m_afWeight[kind]; }
    CList<CProvince*>& GetPlacesLent() { return m_placesLent; }
    CList<CProvince*>& GetPlacesUnderConstruction() { return m_placesUnderConstruction; }
    CList<DynamicID>& GetUnitsUnderConstruction() { return m_unitsUnderConstruction; }

protected:
    bool IsArmyBuild() const { return GetPlanType() == AI_PLAN_BUILDARMY; }
    // Every kind still wanted is less than one batch.
    bool NothingLeftToBuild() const;
    bool HasUnitsOnOrder() const { return !m_unitsUnderConstruction.IsEmpty(); }
    // Finishes when started and nothing is on order, else asks for the next
    // place while something is still wanted.
    void FinishOrAskAgain();
    // The plan's parent takes a finished unit; the king otherwise.
    void HandOver(CGXUnit& unit);
    // Takes the unit's id and place off the order lists; false when the
    // unit was not ordered here.
    bool TakeOffOrder(CGXUnit& unit, CProvince*& place);

    int32_t m_anWanted[kKinds] = {};
    int32_t m_anCurrent[kKinds] = {};
    int32_t m_anBatch[kKinds] = {1, 1, 1};
    float m_afWeight[kKinds] = {};
    CList<CProvince*> m_placesUnderConstruction;  // one entry per unit on order
    CList<DynamicID> m_unitsUnderConstruction;
    CList<CProvince*> m_placesLent;  // barracks or ports lent and not yet used
};

class CAIBuildArmyPlan : public CAIBuildUnitPlan {
public:
    explicit CAIBuildArmyPlan(CAIKing& king);
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILDARMY; }

    // What to raise near the province for the strength wanted: the mix of
    // arms from the country's unit values, the fire and shock weights, the
    // troops already gathered and the enemy's walls. Nothing wanted makes
    // the plan impossible (-1).
    void Evaluate(float strength, int infantry, int cavalry, int artillery, float fireWeight, float shockWeight,
                  CProvince& province);
    using CAIBuildUnitPlan::Evaluate;
    // What Evaluate would want of each kind and the kinds' strength weights,
    // worked out without a plan: an army request asks it first, so that a
    // shortfall too small for a regiment makes no plan at all.
    struct Order {
        int32_t wanted[kKinds] = {};
        float weight[kKinds] = {};
        bool Empty() const { return wanted[0] == 0 && wanted[1] == 0 && wanted[2] == 0; }
    };
    static Order OrderFor(CGXCountry& country, float strength, int cavalry, int artillery, float fireWeight,
                          float shockWeight, CProvince& province);

    float GetBuildCost(int a1, int a2, int a3, int province) override;
    int GetBuildLimit(CProvince& place) override;
    bool CanBuildUnit(int a1, int a2, int a3, int province) override;
    void BuildUnit(const DynamicID& id, int a1, int a2, int a3, int province) override;
    void RequestProvince() override;
    void GiveBackProvince(CProvince& place) override;

    void NotifyArmyConstructionCancelled(CGXLandUnit& army) override;
    bool AssignArmy(CGXLandUnit& army) override;
    CList<CProvince*>* GetBarrackList() override { return &m_placesLent; }
    void AddBarrack(CProvince& place) override { AddProvince(place); }
    bool RemoveBarrack(CProvince& place) override;
};

class CAIBuildFleetPlan : public CAIBuildUnitPlan {
public:
    explicit CAIBuildFleetPlan(CAIKing& king);
    CAIPlanType GetPlanType() const override { return AI_PLAN_BUILDFLEET; }

    void Evaluate(int warships, int galleys, int transports, CProvince& province);
    using CAIBuildUnitPlan::Evaluate;
    // Replaces the ships still to build (the ships on order count as built);
    // nothing left makes the plan impossible and ends a started one.
    void SetBuild(int warships, int galleys, int transports);

    float GetBuildCost(int a1, int a2, int a3, int province) override;
    int GetBuildLimit(CProvince& place) override;
    bool CanBuildUnit(int a1, int a2, int a3, int province) override;
    void BuildUnit(const DynamicID& id, int a1, int a2, int a3, int province) override;
    void RequestProvince() override;
    void GiveBackProvince(CProvince& place) override;

    void NotifyFleetConstructionCancelled(CGXNavalUnit& fleet) override;
    bool AssignFleet(CGXNavalUnit& fleet) override;
    CList<CProvince*>* GetPortList() override { return &m_placesLent; }
    void AddPortA(CProvince& place) override { AddProvince(place); }
    bool RemovePort(CProvince& place) override;
};
