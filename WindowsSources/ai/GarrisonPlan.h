// A peacetime garrison of a given strength in one province of a computer
// country. Only a defend plan makes garrisons, and it ranks the provinces of
// its area with a garrison plan's value, which is also the garrison's share
// of the area's troops. The garrison asks the king for an army, walks or
// ships what it gets into the province, and ends at its first tick at war.
#pragma once

#include "ai/MilitaryPlan.h"
#include "military/UnitList.h"

class CGXOwnerArea;
class CProvince;

class CAIGarrisonPlan : public CAIMilitaryPlan {
public:
    explicit CAIGarrisonPlan(CAIKing& king);

    CAIPlanType GetPlanType() const override { return AI_PLAN_GARRISON; }
    // Garrisons are made by their defence, never cloned: none.
    CAIMilitaryPlan* Construct(CAIKing& king) override;
    // The garrison value of the province (the area is not used).
    void Evaluate(CProvince& province, CGXOwnerArea* area) override;
    using CAIMilitaryPlan::Evaluate;
    // The garrison value of the province, and the target. Never impossible.
    virtual void Evaluate(CProvince& province);
    // Starts and asks the king for an army of that strength at the target.
    virtual void Start(float strength);
    using CAIMilitaryPlan::Start;

    void NotifyTick(int value) override;
    void NotifyArmyMoved(CGXLandUnit& army) override;
    // A cancelled transport goes; the garrison stays.
    void NotifyAgentCanceled(CAIAgent& agent) override;
    CGXArmyList* GetArmyList() override { return &m_armies; }
    // An army aboard its transport is taken as it is; any other walks in,
    // or sails when it cannot walk; refused when neither works.
    bool AssignArmy(CGXLandUnit& army) override;
    void DetachArmy(CGXLandUnit& army) override;

    float GetWantedStrength() const { return m_fWantedStrength; }

    // What the garrison value is worked out from.
    struct ValueFacts {
        int fortressLevel = 0, strategicValue = 0;
        int areaProvinces = 0;  // of the province's owner area
        int generals = 0;       // the king's
        int supplyLimit = 0;
        bool bordersWarTarget = false;  // owned or controlled by it
        bool bordersTargetAlly = false; // of its military alliance
        int revoltRisk = 0;
        float fortress = 1.0f, strategic = 1.0f, size = 1.0f, supply = 1.0f, war = 1.0f;  // weights
    };
    static float Value(const ValueFacts& facts);

private:
    CGXArmyList m_armies;
    float m_fWantedStrength = 0.0f;
};
