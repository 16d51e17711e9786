// The admiral's two port plans: a blockade keeps a fleet in a coastal sea
// zone next to enemy-held ports, cutting their income and trapping their
// ships; a break-blockade sends a fleet to a coastal zone next to our own
// ports to drive off the fleets that blockade them. Both head straight for
// the zone (direct mode). Host only.
#pragma once

#include "ai/AttackPlans.h"

class CAIKing;
class CGXOwnerArea;
class CProvince;

// The blockade plans are naval attack plans: gathering, charging, requests
// and battle reactions are theirs, the rules below their own.
using CAIBlockadePlanBase = CAINavalAttackPlan;

class CAIBlockadePlan : public CAIBlockadePlanBase {
public:
    explicit CAIBlockadePlan(CAIKing& king) : CAIBlockadePlanBase(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BLOCKADE; }
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    // value + 15, or -1 for a zone that is no coastal sea or worth under 0.1.
    void Evaluate(CProvince& zone, CGXOwnerArea* area) override;
    using CAIBlockadePlanBase::Evaluate;

    // 10 x our warship fire + shock, plus 0.8 x the power in each enemy port.
    float CalcWantedPower() override;
    bool CanCharge() override { return true; }
    // Won when a fleet of the plan would lose 0.8 ships or more to the sea,
    // or when the zone is no longer worth blockading.
    bool HasWon() override;
    bool MayHunt(CProvince&) override { return false; }

    // The income (with the technology), hostile ships in port and sieges of
    // the enemy-held ports next to the zone.
    float CalcBlockadeValue(CProvince& zone);
    // CalcBlockadeValue(zone) < limit (a limit from 0 to 30), with the ports
    // summed only until the value reaches the limit.
    bool IsBlockadeValueBelow(CProvince& zone, float limit);
    float GetBlockadeWantedPower() const { return m_fBlockadeWantedPower; }

private:
    float m_fBlockadeWantedPower = 0.0f;
};

class CAIBreakBlockadePlan : public CAIBlockadePlanBase {
public:
    explicit CAIBreakBlockadePlan(CAIKing& king) : CAIBlockadePlanBase(king) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_BREAKBLOCKADE; }
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    // value + 25, or -1 (as the blockade).
    void Evaluate(CProvince& zone, CGXOwnerArea* area) override;
    using CAIBlockadePlanBase::Evaluate;
    // The income and our own ships in port of the ports we control next to
    // the zone.
    float CalcBlockadeValue(CProvince& zone);
};

// A sea province of the open sea (not a lake) with at least one land
// neighbour.
bool IsCoastalSeaZone(const CProvince& zone);
