// The two kinds of node below the king: ministers, standing agents with a
// field of responsibility, and plans, agents with one goal that are
// evaluated to a priority, started, served by the king's requests and end
// by finishing or being cancelled. A plan made under another plan serves
// that plan's root plan: it competes with the root's priority and rejects
// units for the whole family.
#pragma once

#include "ai/Agent.h"
#include "ai/AITypes.h"
#include "session/Date.h"

class CAIRequest;
class CAIGeneral;
class CAIAdmiral;
class CAIMilitaryPlan;
class CAIExplorePlan;

class CAIMinister : public CAIPeon {
public:
    explicit CAIMinister(CAIKing& king) : CAIPeon(king) {}
    CAIMinister* GetMinister() override { return this; }
    bool IsMinister() const override { return true; }
    virtual CAIGeneral* GetGeneral() { return nullptr; }
    virtual bool IsGeneral() const { return false; }
    virtual CAIAdmiral* GetAdmiral() { return nullptr; }
    virtual bool IsAdmiral() const { return false; }
};

class CAIPlan : public CAIPeon {
public:
    explicit CAIPlan(CAIKing& king);
    // The king keeps no request or ownership naming a deleted plan.
    ~CAIPlan() override;

    int Create(CAIAgent& parent) override;
    using CAIAgent::Create;
    void Kill() override;
    void Start() override;
    CGXLandUnit& TrySplitArmy(CGXLandUnit& army) override;
    CGXNavalUnit& TrySplitFleet(CGXNavalUnit& fleet) override;
    CGXUnit& TrySplitUnit(CGXUnit& unit) override;
    bool IsPlan() const override { return true; }
    CAIPlan* GetPlan() override { return this; }
    const char* GetName() const override;
    void NotifyAgentCanceled(CAIAgent& agent) override;
    void RejectUnit(CGXUnit& unit) override;
    void ClearRejectionList() override;
    bool HasRejectedUnit(CGXUnit& unit) override;
    void RemoveRejection(CGXUnit& unit) override;
    void AddRejection(CGXUnit& unit) override;

    virtual CAIPlanType GetPlanType() const = 0;
    virtual bool IsMilitaryPlan() const { return false; }
    virtual CAIMilitaryPlan* GetMilitaryPlan() { return nullptr; }
    virtual bool IsExplorePlan() const { return false; }
    virtual CAIExplorePlan* GetExplorePlan() { return nullptr; }
    virtual void Evaluate() { m_fPriority = 1.0f; }
    // 1.0 when this plan's root plan has the strictly greater priority.
    virtual float Compare(CAIPlan& other);

    CAIPlan& GetRootPlan() const { return *m_pRootPlan; }
    void SetRootPlan(CAIPlan& root) { m_pRootPlan = &root; }
    float GetPriority() const { return m_fPriority; }
    void SetPriority(float priority) { m_fPriority = priority; }
    const CDate& GetStartDate() const { return m_startDate; }
    // The plan's open request of a kind (the king makes and deletes them).
    CAIRequest*& RequestSlot(AIResourceType type) { return m_requests[type]; }
    CAIRequest* GetRequest(AIResourceType type) const { return m_requests[type]; }
    // Whether the king lists the plan among the owners of a kind (the king
    // keeps it, so that asking needs no walk of the list).
    bool IsListedOwner(AIResourceType type) const { return m_listedOwner[type] != 0; }
    void SetListedOwner(AIResourceType type, bool on) { m_listedOwner[type] = on ? 1 : 0; }

protected:
    CAIPlan* m_pRootPlan;
    float m_fPriority = 0.0f;
    CDate m_startDate;
    CAIRequest* m_requests[kAIResourceCount] = {};
    int8_t m_listedOwner[kAIResourceCount] = {};
};
