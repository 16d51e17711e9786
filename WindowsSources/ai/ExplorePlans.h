// The plans by which a computer country discovers the world: a fleet led by
// an explorer sails into one sea province, an army led by a conquistador
// marches (or is shipped) into one unknown land province. Both name their
// target by province id; the expansion minister chooses it by the value
// Evaluate gives and then fixes the plan's priority. Host only.
#pragma once

#include <cstdint>

#include "ai/Plan.h"

class CGXCountry;
class CProvince;

// Whether a country without a warship or transport would have to cross
// to another continent than its capital's to reach the province.
bool ExploreTargetUnreachable(CGXCountry& country, CProvince& target);

class CAIExplorePlan : public CAIPlan {
public:
    using CAIPlan::CAIPlan;

    bool IsExplorePlan() const override { return true; }
    CAIExplorePlan* GetExplorePlan() override { return this; }
    // Root plan, parent, a fresh identity, and the target.
    virtual int Create(CAIAgent& parent, int province);
    using CAIPlan::Create;
    int GetTargetProvince() const { return m_nTarget; }
    bool IsAssigned() const { return m_nAssigned != 0; }

protected:
    int32_t m_nTarget = 0;
    int32_t m_nAssigned = 0;
};

class CAIExploreSeaZonePlan : public CAIExplorePlan {
public:
    using CAIExplorePlan::CAIExplorePlan;
    ~CAIExploreSeaZonePlan() override;

    CAIPlanType GetPlanType() const override { return AI_PLAN_EXPLORE_SEAZONE; }
    void NotifyFleetMoved(CGXNavalUnit& fleet) override;
    void NotifyFleetStopped(CGXNavalUnit& fleet) override;
    void Start() override;
    CGXFleetList* GetFleetList() override { return &m_fleets; }
    bool AssignFleet(CGXNavalUnit& fleet) override;
    void DetachFleet(CGXNavalUnit& fleet) override;
    // The day after it refused a fleet that has no way by sea to the
    // target, a plan that still holds none gives up.
    void NotifyTick(int value) override;
    // Refused a fleet and holds none: nothing will ever sail for it.
    bool IsRefusedWithoutFleet();
    // Cancels the plan as one that no fleet can sail for.
    void GiveUpRefused();
    bool GaveUpRefused() const { return m_bGaveUpRefused; }

    // Sets the priority: what the undiscovered neighbours of the sea
    // province are worth, by distance from our capital.
    void Evaluate(CProvince& sea);
    using CAIPlan::Evaluate;
    // Evaluates the sea province only when its value may be higher than
    // best: false (the priority left unset) when it is proved no higher.
    // mostWorth, when at least 1, is MostNeighbourWorth() of the world as it
    // stands, which lets most zones be passed by without their neighbours.
    bool EvaluateAbove(CProvince& sea, float best, int mostWorth);
    // The most any province's worth as a neighbour can be now, whoever owns
    // it: its income, doubled, less a fifth of its wilderness, and at least 1.
    static int MostNeighbourWorth();

private:
    CGXFleetList m_fleets;
    bool m_bGiveUpDue = false;
    bool m_bGaveUpRefused = false;
};

class CAIExploreProvincePlan : public CAIExplorePlan {
public:
    using CAIExplorePlan::CAIExplorePlan;
    ~CAIExploreProvincePlan() override;

    CAIPlanType GetPlanType() const override { return AI_PLAN_EXPLORE_PROVINCE; }
    void NotifyTick(int value) override;
    void NotifyArmyMoved(CGXLandUnit& army) override;
    void NotifyArmyStopped(CGXLandUnit& army) override;
    void Start() override;
    CGXArmyList* GetArmyList() override { return &m_armies; }
    bool AssignArmy(CGXLandUnit& army) override;
    void DetachArmy(CGXLandUnit& army) override;
    // The army stands in the target.
    virtual void UnitInPlace(CGXLandUnit& army);

    // Sets the priority; -1 for another continent without ships.
    void Evaluate(CProvince& province);
    using CAIPlan::Evaluate;

protected:
    CGXArmyList m_armies;
};
