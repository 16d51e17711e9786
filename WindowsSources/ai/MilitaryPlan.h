// The base of every plan that works on one province with troops or money:
// attacks, blockades, conquest, invasion, defence, garrisons, sea transport
// and the build plans. It keeps the target province, clones a plan of its
// own class from a prototype, takes the plans it spawned with it when it
// ends, and hands the units still linked to it back to the king when it
// goes.
#pragma once

#include "ai/Plan.h"

class CGXCountry;
class CGXOwnerArea;
struct SLandForce;
struct SNavalForce;

class CAIMilitaryPlan : public CAIPlan {
public:
    explicit CAIMilitaryPlan(CAIKing& king) : CAIPlan(king) {}
    // Units of the country still linked to the plan go back to the king's
    // lists while the king runs and the country is not shutting down; in
    // every case no unit is left naming the plan.
    ~CAIMilitaryPlan() override;

    // A new, unstarted plan of the receiver's own class for the king; the
    // base has nothing to construct and answers none, so callers must cope.
    virtual CAIMilitaryPlan* Construct(CAIKing& king);
    // Priority 1.0 and the target; the area is for the subclasses.
    virtual void Evaluate(CProvince& province, CGXOwnerArea* area);
    using CAIPlan::Evaluate;

    void Start() override;
    // The plan ends, then so does every plan it spawned that is still
    // listed (the clean-up has normally ended them already).
    void Finish() override;
    void Cancel() override;
    bool IsMilitaryPlan() const override { return true; }
    CAIMilitaryPlan* GetMilitaryPlan() override { return this; }

    CProvince* GetTargetProvince() const { return m_pProvince; }
    // The target's id; 0 before a target is set.
    int GetProvinceID() const;

    // Valuations kept for the plans that may want them; nothing calls them.
    float EvaluateTroopCost(CGXCountry&, SLandForce&) { return 0.0f; }
    float EvaluateTroopCost(CGXCountry&, SNavalForce&) { return 0.0f; }
    float EvaluateProvinceProfit(CGXCountry& country, CProvince& province);

    // --- generals and admirals: what a general asks of its standing defence
    // plan (type 12), which overrides them; other plans ignore them.
    virtual void AssignGarrisons() {}
    virtual void CancelGarrisons() {}
    // The share of the garrison budget the king gives the plan.
    virtual void SetDefenceShare(float) {}
    virtual float GetDefenceShare() const { return 0.0f; }
    // --- end of generals and admirals

protected:
    CProvince* m_pProvince = nullptr;  // not owned
};
