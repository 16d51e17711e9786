// The attack of a computer country on an enemy-held coastal province across
// the sea: every army it gets is shipped to the target by a sea transport,
// lands and fights. A failed transport gives the whole invasion up.
#pragma once

#include "ai/AttackPlans.h"
#include "military/UnitList.h"

class CGXOwnerArea;
class CProvince;

class CAIInvasionPlan : public CAILandAttackPlan {
public:
    explicit CAIInvasionPlan(CAIKing& king);

    CAIPlanType GetPlanType() const override { return AI_PLAN_INVASION; }
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    // What invading the province is worth; -1 when it is inland or ours.
    void Evaluate(CProvince& province, CGXOwnerArea* area) override;
    using CAIMilitaryPlan::Evaluate;
    // Never while the target is besieged; else when it is ours or no longer
    // an enemy's, or out of reach.
    bool HasWon() override;
    // An army in the target is taken; any other is shipped there.
    bool AssignArmy(CGXLandUnit& army) override;
    // Over land when a land path is ordered, else by sea (0 order given,
    // otherwise what the transport answers).
    int ChargeUnit(CGXUnit& unit, CProvince& province, int skip) override;
    // A failed transport gives the invasion up (once: while it cancels its
    // own sub-plans it is no longer active).
    void NotifyAgentCanceled(CAIAgent& agent) override;
    // What the value of an invasion is worked out from.
    struct ValueFacts {
        float yearlyIncome = 0.0f;
        int fortressLevel = 0;
        bool ownersCapital = false, nationalOfOurs = false;
        bool bordersOurLand = false;       // adjacent to what we own and control
        bool neighbourBordersOurs = false; // a neighbour is
        int supplyLimit = 0, strategicValue = 0;
        float distanceFromCapital = 0.0f;  // not counted while colonising
    };
    // The priority of an invasion of a coastal province we do not control.
    static float Value(const ValueFacts& facts);
    // The military plan's ends, whatever the attack plan does with its own.
    void Finish() override;
    void Cancel() override;
};
