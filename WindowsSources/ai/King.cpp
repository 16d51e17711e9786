#include "ai/King.h"

#include <vector>

#include "ai/Plan.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/ComputerPlayer.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Province.h"

CAIKing::CAIKing(CGXAI& country) : CAIAgent(country) {}

CAIKing::~CAIKing()
{
    // The sub-agents go first, while the lists they leave still exist.
    DeleteSubAgents();
    m_bDying = true;
    for (CGXUnit* u : m_armies)
        if (u && u->GetAgent() == this)
            u->SetAgent(nullptr);
    for (CGXUnit* u : m_fleets)
        if (u && u->GetAgent() == this)
            u->SetAgent(nullptr);
    m_armies.RemoveAll();
    m_fleets.RemoveAll();
    for (CAIRequestList& list : m_requestLists) {
        for (CAIRequest* r : list) {
            if (r)
                r->SetCanceled();
            delete r;
        }
        list.RemoveAll();
    }
}

int CAIKing::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_TICK_RESOURCE_) {
        if (!m_bActive)
            return 3;
        const int kind = static_cast<CGXTickResourceEvent*>(event)->GetData()->resource;
        if (kind == AI_RESOURCE_MONEY) {
            MaintainCash();
            HandleRequest(AI_RESOURCE_MONEY);
        } else if (kind >= AI_RESOURCE_COLONISTS && kind <= AI_RESOURCE_PORT) {
            HandleRequest(static_cast<AIResourceType>(kind));
        }
        // Manpower is never served: no plan asks for it.
        return 3;
    }
    return CAIAgent::Update(event);
}

// ------------------------------------------------------------------ pools

float CAIKing::CountryAmount(AIResourceType type) const
{
    const CGXCountry& c = GetCountry();
    switch (type) {
    case AI_RESOURCE_MANPOWER:
        return c.m_fManpower;
    case AI_RESOURCE_COLONISTS:
        return c.m_fColonists;
    case AI_RESOURCE_DIPLOMATS:
        return c.m_fDiplomats;
    case AI_RESOURCE_MERCHANTS:
        return c.m_fMerchants;
    default:
        return 0.0f;
    }
}

void CAIKing::GrowPool(float& pool, AIResourceType type, float amount)
{
    pool += amount;
    const float ceiling = CountryAmount(type);
    if (pool > ceiling + 0.0001f)
        pool = ceiling;
    if (m_bActive && !m_requestLists[type].IsEmpty())
        TickResource(type);
}

void CAIKing::AddMoney(float amount)
{
    m_fMoney += amount;
    MaintainCash();
    if (m_bActive && !m_requestLists[AI_RESOURCE_MONEY].IsEmpty())
        TickResource(AI_RESOURCE_MONEY);
}

void CAIKing::RemoveMoney(float amount)
{
    m_fMoney -= amount;
    MaintainCash();
}

void CAIKing::AddManPower(float amount) { GrowPool(m_fManPower, AI_RESOURCE_MANPOWER, amount); }
void CAIKing::AddColonists(float amount) { GrowPool(m_fColonists, AI_RESOURCE_COLONISTS, amount); }
void CAIKing::AddDiplomats(float amount) { GrowPool(m_fDiplomats, AI_RESOURCE_DIPLOMATS, amount); }
void CAIKing::AddMerchants(float amount) { GrowPool(m_fMerchants, AI_RESOURCE_MERCHANTS, amount); }

void CAIKing::MaintainCash()
{
    float held = 0.0f;
    for (CAIPlan* p : m_owners[AI_RESOURCE_MONEY])
        if (p)
            held += p->GetMoney();
    const float treasury = GetCountry().m_fTreasury;
    const float total = held + m_fMoney;
    if (treasury + 0.0001f < total)
        m_fMoney = treasury - held;
    const float now = held + m_fMoney;
    if (now < 0.0f && now < treasury)
        m_fMoney = treasury - held;
}

float CAIKing::PoolOf(CAIAgent& agent, AIResourceType type)
{
    switch (type) {
    case AI_RESOURCE_MONEY:
        return agent.GetMoney();
    case AI_RESOURCE_MANPOWER:
        return agent.GetManPower();
    case AI_RESOURCE_COLONISTS:
        return agent.GetColonists();
    case AI_RESOURCE_DIPLOMATS:
        return agent.GetDiplomats();
    case AI_RESOURCE_MERCHANTS:
        return agent.GetMerchants();
    default:
        return 0.0f;
    }
}

void CAIKing::GiveOf(CAIAgent& from, CAIPlan& to, AIResourceType type, float amount)
{
    switch (type) {
    case AI_RESOURCE_MONEY:
        from.GiveMoney(to, amount);
        break;
    case AI_RESOURCE_MANPOWER:
        from.GiveManPower(to, amount);
        break;
    case AI_RESOURCE_COLONISTS:
        from.GiveColonists(to, amount);
        break;
    case AI_RESOURCE_DIPLOMATS:
        from.GiveDiplomats(to, amount);
        break;
    case AI_RESOURCE_MERCHANTS:
        from.GiveMerchants(to, amount);
        break;
    default:
        break;
    }
}

void CAIKing::RequestOf(CAIPlan& plan, AIResourceType type, float amount)
{
    switch (type) {
    case AI_RESOURCE_MONEY:
        RequestMoney(plan, amount);
        break;
    case AI_RESOURCE_MANPOWER:
        RequestManPower(plan, amount);
        break;
    case AI_RESOURCE_COLONISTS:
        RequestColonists(plan, amount);
        break;
    case AI_RESOURCE_DIPLOMATS:
        RequestDiplomats(plan, amount);
        break;
    case AI_RESOURCE_MERCHANTS:
        RequestMerchants(plan, amount);
        break;
    default:
        break;
    }
}

// ------------------------------------------------------- units, provinces

bool CAIKing::AssignArmy(CGXLandUnit& army)
{
    AcceptUnit(army);
    return army.GetAgent() == this;
}

bool CAIKing::AssignFleet(CGXNavalUnit& fleet)
{
    AcceptUnit(fleet);
    return fleet.GetAgent() == this;
}

void CAIKing::DetachArmy(CGXLandUnit& army) { m_armies.Remove(m_armies.Find(&army)); }

void CAIKing::DetachFleet(CGXNavalUnit& fleet) { m_fleets.Remove(m_fleets.Find(&fleet)); }

bool CAIKing::RemoveBarrack(CProvince& province) { return province.GetAIAgent() == this; }

bool CAIKing::RemovePort(CProvince& province) { return province.GetAIAgent() == this; }

void CAIKing::NotifyAvailableProvince(CProvince& p)
{
    if (!m_bActive)
        return;
    CGXCountry& country = GetCountry();
    if (p.GetAIAgent() != this || p.UnderSiege() || p.controller != &country || country.GetProvincialLimit(p.id) < 1)
        return;
    if (!m_requestLists[AI_RESOURCE_BARRACK].IsEmpty())
        TickResource(AI_RESOURCE_BARRACK);
    if (p.port && !m_requestLists[AI_RESOURCE_PORT].IsEmpty())
        TickResource(AI_RESOURCE_PORT);
}

// ----------------------------------------------------------------- asking

void CAIKing::RequestMoney(CAIPlan& plan, float amount)
{
    if (!plan.IsActive())
        return;
    const bool tick = m_fMoney >= amount || !m_owners[AI_RESOURCE_MONEY].IsEmpty();
    AddValueRequest(plan, AI_RESOURCE_MONEY, amount, tick);
}

void CAIKing::RequestManPower(CAIPlan& plan, float amount)
{
    if (plan.IsActive())
        AddValueRequest(plan, AI_RESOURCE_MANPOWER, amount, m_fManPower >= amount);
}

void CAIKing::RequestColonists(CAIPlan& plan, float amount)
{
    if (plan.IsActive())
        AddValueRequest(plan, AI_RESOURCE_COLONISTS, amount, m_fColonists >= amount);
}

void CAIKing::RequestDiplomats(CAIPlan& plan, float amount)
{
    if (plan.IsActive())
        AddValueRequest(plan, AI_RESOURCE_DIPLOMATS, amount, m_fDiplomats >= amount);
}

void CAIKing::RequestMerchants(CAIPlan& plan, float amount)
{
    // The only request a plan may file before it has started.
    AddValueRequest(plan, AI_RESOURCE_MERCHANTS, amount, m_fMerchants >= amount);
}

void CAIKing::RequestBarrack(CAIPlan& plan, CProvince& near)
{
    if (plan.IsActive())
        AddBuildRequest(plan, AI_RESOURCE_BARRACK, near, true);
}

void CAIKing::RequestPort(CAIPlan& plan, CProvince& near)
{
    if (plan.IsActive())
        AddBuildRequest(plan, AI_RESOURCE_PORT, near, true);
}

void CAIKing::CancelMyRequests(CAIPlan& plan)
{
    for (int t = 0; t < kAIResourceCount; ++t) {
        const auto type = static_cast<AIResourceType>(t);
        RemoveResourceOwner(type, plan);
        if (CAIRequest* r = plan.GetRequest(type)) {
            r->SetFullfilled();
            plan.RequestSlot(type) = nullptr;
            r->SetPlan(nullptr);
        }
    }
}

void CAIKing::ForgetPlan(CAIPlan& plan)
{
    if (m_bDying)
        return;
    for (int t = 0; t < kAIResourceCount; ++t) {
        const auto type = static_cast<AIResourceType>(t);
        RemoveResourceOwner(type, plan);
        if (CAIRequest* r = plan.GetRequest(type))
            r->SetCanceled();
    }
}

// ---------------------------------------------------------------- serving

void CAIKing::AddValueRequest(CAIPlan& plan, AIResourceType type, float amount, bool tick)
{
    auto*& slot = plan.RequestSlot(type);
    if (!slot) {
        CAIRequest* made = CAIRequest::Construct(&plan, type);
        if (!made)
            return;
        slot = made;
        AddRequest(type, made, tick);
    }
    auto* value = static_cast<CAIValueRequest*>(plan.GetRequest(type));
    value->SetValue(value->GetValue() + amount);
}

void CAIKing::AddBuildRequest(CAIPlan& plan, AIResourceType type, CProvince& province, bool tick)
{
    auto*& slot = plan.RequestSlot(type);
    if (!slot) {
        CAIRequest* made = CAIRequest::Construct(&plan, type);
        if (!made)
            return;
        slot = made;
        AddRequest(type, made, tick);
    }
    auto* build = static_cast<CAIBuildRequest*>(plan.GetRequest(type));
    build->SetValue(build->GetValue() + 1.0f);
    build->SetProvince(&province);
}

void CAIKing::AddRequest(AIResourceType type, CAIRequest* request, bool tick)
{
    CAIRequestList& list = m_requestLists[type];
    const float priority = request->GetPriority();
    // The list is ordered by priority, highest first, arrivals of equal
    // priority in order: the request goes before the first one strictly
    // lower. New requests are mostly among the lowest (a plan asking again
    // for what it lost), so the place is sought from the end: past the
    // trailing requests that are lower, and before the first of them.
    // Requests without a plan wait for their removal and count for nothing.
    auto before = list.End();
    for (auto it = list.Last(); !it.IsEnd(); it = it.Prev()) {
        CAIRequest* r = *it;
        if (!r || !r->GetPlan())
            continue;
        if (!(r->GetPriority() < priority))
            break;
        before = it;
    }
    if (before.IsEnd())
        list.Append(request);
    else
        list.InsertBefore(request, before);
    if (tick)
        TickResource(type);
}

void CAIKing::TickResource(AIResourceType type)
{
    if (m_tickPending[type])
        return;
    m_tickPending[type] = 1;
    auto* e = new CGXTickResourceEvent(_CGXEVT_TICK_RESOURCE_, GetID());
    e->GetData()->resource = type;
    CDate tomorrow = CGXGame::GetCurrentDate();
    tomorrow.AddDays(1);
    ScheduleLocalEvent(e, tomorrow);
}

void CAIKing::AddResourceOwner(AIResourceType type, CAIPlan& plan)
{
    if (plan.IsListedOwner(type))
        return;
    CList<CAIPlan*>& list = m_owners[type];
    plan.SetListedOwner(type, true);
    const float priority = plan.GetRootPlan().GetPriority();
    auto it = list.Begin();
    for (; !it.IsEnd(); it = it.Next())
        if (*it && (*it)->GetRootPlan().GetPriority() > priority)
            break;
    if (it.IsEnd())
        list.Append(&plan);
    else
        list.InsertBefore(&plan, it);
}

void CAIKing::RemoveResourceOwner(AIResourceType type, CAIPlan& plan)
{
    if (!plan.IsListedOwner(type))
        return;
    plan.SetListedOwner(type, false);
    CList<CAIPlan*>& list = m_owners[type];
    auto it = list.Find(&plan);
    if (it.IsEnd())
        return;
    if (m_distributing) {
        *it = nullptr;
        ++m_ownersNulled[type];
    } else {
        list.Remove(it);
    }
}

void CAIKing::HandleRequest(AIResourceType type)
{
    m_tickPending[type] = 0;
    CAIRequestList& list = m_requestLists[type];
    CList<CAIPlan*>& owners = m_owners[type];
    for (auto it = list.Begin(); !it.IsEnd();) {
        const auto next = it.Next();
        CAIRequest* r = *it;
        it = next;
        if (!r || r->IsFullfilled() || !r->GetPlan())
            continue;
        if (r->IsUnitRequest()) {
            r->CollectUnits(*this);
            continue;
        }
        r->Collect(*this);
        if (r->IsFullfilled() || !r->GetPlan())
            continue;
        m_distributing = 1;
        // Only taking changes the request, so its priority and state are
        // read again after each owner that gave something; an owner whose
        // pool is empty gives nothing (the value kinds).
        const bool pooled = type <= AI_RESOURCE_MERCHANTS;
        float priority = r->GetPriority();
        for (auto o = owners.Begin(); !o.IsEnd(); o = o.Next()) {
            CAIPlan* owner = *o;
            if (!owner)
                continue;
            // A request takes only from owners it outranks by more than 0.1.
            if (!(priority > owner->GetRootPlan().GetPriority() + 0.1f))
                break;
            if (pooled && !(PoolOf(*owner, type) > 0.0f))
                continue;
            r->Collect(*owner);
            if (r->IsFullfilled() || !r->GetPlan())
                break;
            priority = r->GetPriority();
        }
        if (m_ownersNulled[type]) {
            while (owners.Remove(nullptr)) {
            }
            m_ownersNulled[type] = 0;
        }
        m_distributing = 0;
    }
    for (auto it = list.Begin(); !it.IsEnd();) {
        const auto next = it.Next();
        CAIRequest* r = *it;
        if (!r) {
            list.Remove(it);
        } else if (!r->GetPlan() || r->IsFullfilled()) {
            r->SetCanceled();
            list.Remove(it);
            delete r;
        }
        it = next;
    }
    // seam: generals and admirals -- the armies and fleets left over after
    // serving go to the generals and admirals, which do not exist yet.
}
