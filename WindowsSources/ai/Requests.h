// What a plan asks its king for: one request per plan and kind of
// resource, served by the king in the order of the plans' root priorities.
#pragma once

#include "ai/AITypes.h"
#include "ai/Plan.h"
#include "foundation/List.h"

class CAIAgent;
class CAIKing;
class CAIPlan;
class CProvince;
class CGXUnitList;

class CAIRequest {
public:
    CAIRequest(CAIPlan* plan, AIResourceType type) : m_type(type), m_pPlan(plan) {}
    // Requests are deleted through this base.
    virtual ~CAIRequest() = default;
    CAIRequest(const CAIRequest&) = delete;
    CAIRequest& operator=(const CAIRequest&) = delete;

    virtual bool IsFullfilled();
    virtual bool IsUnitRequest() const { return false; }
    virtual void SetFullfilled() = 0;
    virtual float GetValue() const = 0;
    virtual void Collect(CAIAgent& from) = 0;
    virtual void CollectUnits(CAIKing&) {}
    virtual void CollectOverflow(CAIKing&) {}

    // The request class of the kind, or null outside 0 to 8.
    static CAIRequest* Construct(CAIPlan* plan, AIResourceType type);
    // Detaches the request from its plan; it is deleted at the next serving
    // of its kind.
    void SetCanceled();
    // The priority of the plan's root plan (0 without a plan).
    float GetPriority() const { return m_pPlan ? m_pPlan->GetRootPlan().GetPriority() : 0.0f; }

    AIResourceType GetType() const { return m_type; }
    CAIPlan* GetPlan() const { return m_pPlan; }
    void SetPlan(CAIPlan* plan) { m_pPlan = plan; }

protected:
    AIResourceType m_type;
    CAIPlan* m_pPlan;
};

class CAIValueRequest : public CAIRequest {
public:
    using CAIRequest::CAIRequest;
    void SetFullfilled() override { SetValue(0.0f); }
    float GetValue() const override { return m_fValue; }
    virtual void SetValue(float value) { m_fValue = value > 0.0f ? value : 0.0f; }
    // The pool of the kind, its give operation and the re-request.
    void Collect(CAIAgent& from) override;

protected:
    float m_fValue = 0.0f;
};

class CAIMoneyRequest : public CAIValueRequest {
public:
    using CAIValueRequest::CAIValueRequest;
};
class CAIManPowerRequest : public CAIValueRequest {
public:
    using CAIValueRequest::CAIValueRequest;
};
class CAIColonistRequest : public CAIValueRequest {
public:
    using CAIValueRequest::CAIValueRequest;
};
class CAIDiplomatRequest : public CAIValueRequest {
public:
    using CAIValueRequest::CAIValueRequest;
};
class CAIMerchantRequest : public CAIValueRequest {
public:
    using CAIValueRequest::CAIValueRequest;
};

// A province near which a barrack or port is wanted; the value only marks
// the request as open.
class CAIBuildRequest : public CAIValueRequest {
public:
    CAIBuildRequest(CAIPlan* plan, AIResourceType type) : CAIValueRequest(plan, type) { m_fValue = 1.0f; }
    void Collect(CAIAgent& from) override;
    CProvince* GetProvince() const { return m_pProvince; }
    void SetProvince(CProvince* province) { m_pProvince = province; }

protected:
    CProvince* m_pProvince = nullptr;
};
class CAIBarrackRequest : public CAIBuildRequest {
public:
    explicit CAIBarrackRequest(CAIPlan* plan) : CAIBuildRequest(plan, AI_RESOURCE_BARRACK) {}
};
class CAIPortRequest : public CAIBuildRequest {
public:
    explicit CAIPortRequest(CAIPlan* plan) : CAIBuildRequest(plan, AI_RESOURCE_PORT) {}
};

// A plan's wish for troops: the value is the military power still wanted.
// Serving gathers suitable units from the king, the ministers and
// lower-priority plans, nearest first.
class CAIUnitRequest : public CAIValueRequest {
public:
    using CAIValueRequest::CAIValueRequest;
    bool IsUnitRequest() const override { return true; }
    void Collect(CAIAgent&) override {}
    // Joins, in each province, the later units of the list into the first
    // one that may take them (merge requests to the host).
    static void MergeUnits(CAIAgent& agent, CGXUnitList* units);
};

class CAIArmyRequest : public CAIUnitRequest {
public:
    explicit CAIArmyRequest(CAIPlan* plan) : CAIUnitRequest(plan, AI_RESOURCE_ARMY) {}
    void CollectUnits(CAIKing& king) override;
    // Starts a build plan under the requesting plan for what gathering left
    // short, once per request.
    void TryBuild();

    // The leader kind wanted: 0 general, 2 conquistador, 3 explorer.
    int32_t leaderType = 0;
    // The troops gathered so far.
    int32_t infantry = 0, cavalry = 0, artillery = 0;
    CProvince* province = nullptr;  // where the troops are wanted; not owned
    // A build plan was started for the rest; the plan clears it when it
    // orders an army, so that another may start.
    int32_t buildStarted = 0;
    float factor1 = 1.0f, factor2 = 1.0f;
};

class CAIFleetRequest : public CAIUnitRequest {
public:
    explicit CAIFleetRequest(CAIPlan* plan) : CAIUnitRequest(plan, AI_RESOURCE_FLEET) {}
    // Open while power or carrying capacity is still wanted.
    bool IsFullfilled() override;
    void SetFullfilled() override
    {
        capacity = 0;
        SetValue(0.0f);
    }
    void CollectUnits(CAIKing& king) override;

    int32_t leaderType = 1;  // an admiral
    CProvince* province = nullptr;  // normally a sea zone; not owned
    // Carrying capacity still wanted: a warship or galley 1, a transport 2.
    int32_t capacity = 0;
};

class CAIRequestList : public CList<CAIRequest*> {
public:
    // From `from` on, the first node whose request belongs to the plan.
    Iterator FindPlan(CAIPlan& plan, Iterator from) const;
};
