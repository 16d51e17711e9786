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

// seam: army and fleet builds -- a unit request holds the strength wanted
// (and a fleet's awaited transport capacity); serving it, the builds and
// the overflow wait for the king's army and fleet builds.
class CAIUnitRequest : public CAIValueRequest {
public:
    using CAIValueRequest::CAIValueRequest;
    bool IsUnitRequest() const override { return true; }
    void Collect(CAIAgent&) override {}
};
class CAIArmyRequest : public CAIUnitRequest {
public:
    explicit CAIArmyRequest(CAIPlan* plan) : CAIUnitRequest(plan, AI_RESOURCE_ARMY) {}
    // The leader kind the plan wants with the army (general by default).
    int32_t leaderType = 0;
};
class CAIFleetRequest : public CAIUnitRequest {
public:
    explicit CAIFleetRequest(CAIPlan* plan) : CAIUnitRequest(plan, AI_RESOURCE_FLEET) {}
    bool IsFullfilled() override;
    void SetFullfilled() override
    {
        transports = 0.0f;
        SetValue(0.0f);
    }
    int32_t leaderType = 0;
    // The transport capacity still awaited.
    float transports = 0.0f;
};

class CAIRequestList : public CList<CAIRequest*> {
public:
    // From `from` on, the first node whose request belongs to the plan.
    Iterator FindPlan(CAIPlan& plan, Iterator from) const;
};
