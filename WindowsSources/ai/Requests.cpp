#include "ai/Requests.h"

#include "ai/King.h"
#include "ai/MilitaryPlan.h"
#include "ai/Plan.h"
#include "ai/ComputerPlayer.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

bool CAIRequest::IsFullfilled() { return GetValue() <= 0.000001f; }

CAIRequest* CAIRequest::Construct(CAIPlan* plan, AIResourceType type)
{
    switch (type) {
    case AI_RESOURCE_MONEY:
        return new CAIMoneyRequest(plan, type);
    case AI_RESOURCE_MANPOWER:
        return new CAIManPowerRequest(plan, type);
    case AI_RESOURCE_COLONISTS:
        return new CAIColonistRequest(plan, type);
    case AI_RESOURCE_DIPLOMATS:
        return new CAIDiplomatRequest(plan, type);
    case AI_RESOURCE_MERCHANTS:
        return new CAIMerchantRequest(plan, type);
    case AI_RESOURCE_ARMY:
        return new CAIArmyRequest(plan);
    case AI_RESOURCE_FLEET:
        return new CAIFleetRequest(plan);
    case AI_RESOURCE_BARRACK:
        return new CAIBarrackRequest(plan);
    case AI_RESOURCE_PORT:
        return new CAIPortRequest(plan);
    }
    return nullptr;
}

void CAIRequest::SetCanceled()
{
    if (m_pPlan && m_pPlan->GetRequest(m_type) == this)
        m_pPlan->RequestSlot(m_type) = nullptr;
    m_pPlan = nullptr;
}


bool CAIFleetRequest::IsFullfilled() { return GetValue() <= 0.000001f && capacity == 0; }

CAIRequestList::Iterator CAIRequestList::FindPlan(CAIPlan& plan, Iterator from) const
{
    for (Iterator it = from; !it.IsEnd(); it = it.Next())
        if (*it && (*it)->GetPlan() == &plan)
            return it;
    return End();
}

void CAIValueRequest::Collect(CAIAgent& from)
{
    if (!m_pPlan)
        return;
    CAIKing& king = m_pPlan->GetKing();
    const float pool = CAIKing::PoolOf(from, m_type);
    const float amount = m_fValue < pool ? m_fValue : pool;
    if (amount <= 0.0f)
        return;
    SetValue(m_fValue - amount);
    CAIPlan& to = *m_pPlan;
    king.GiveOf(from, to, m_type, amount);
    // A plan that lost the resource waits for it again at its own priority.
    if (from.IsActive())
        if (CAIPlan* loser = from.GetPlan())
            king.RequestOf(*loser, m_type, amount);
}

void CAIBuildRequest::Collect(CAIAgent& from)
{
    if (!m_pProvince || !m_pPlan)
        return;
    const bool port = m_type == AI_RESOURCE_PORT;
    CList<CProvince*>* list = port ? from.GetPortList() : from.GetBarrackList();
    if (!list || list->IsEmpty())
        return;
    CGXCountry& country = from.GetCountry();
    // A barrack is lent only where at least one regiment can be raised: a
    // place that raises nothing comes straight back, and the nearest such
    // place would be lent again at every serving while a farther one that
    // can raise waits unasked. No province raises more regiments than the
    // country has men.
    if (!port && static_cast<int>(country.m_fManpower) < 1)
        return;
    const CGXCountryID id = country.GetCountryID();
    CProvince& wanted = *m_pProvince;
    CProvince* best = nullptr;
    float bestScore = 0.0f;
    for (CProvince* q : *list) {
        if (!q || q->GetAIAgent() != &from)
            continue;
        const double dx = static_cast<double>(q->unitX - wanted.unitX);
        const double dy = static_cast<double>(q->unitY - wanted.unitY);
        float score = static_cast<float>(dx * dx + dy * dy);
        if (port) {
            if (q->HasShipyard())
                score -= 9000000.0f;
            if (q->blockade)
                score += 9000000.0f;
            if (wanted.ownerArea && q->ownerArea != wanted.ownerArea)
                score += 1000000.0f;
        } else {
            if (q->HasEnemyUnits(id))
                score += 250000.0f;
            if (q->ownerArea != wanted.ownerArea) {
                const bool near =
                    !wanted.ownerArea || (q->ownerArea && !q->ownerArea->neighbors.Find(*wanted.ownerArea).IsEnd());
                score += near ? 40000.0f : 4000000.0f;
            }
        }
        // The lowest score wins, the first of equal ones: a province that
        // cannot beat the best so far need not be tested.
        if (best && !(score < bestScore))
            continue;
        if (port) {
            if (!country.CanBuildFleet(q->id, 0, 0, 0) || q->HasEnemyUnits(id))
                continue;
        } else if (!country.CanBuildArmy(q->id, 0, 0, 0) || q->GetArmyBuildLimit() < 1) {
            continue;
        }
        best = q;
        bestScore = score;
    }
    if (!best)
        return;
    SetFullfilled();
    CAIPlan& to = *m_pPlan;
    if (port)
        from.GivePort(to, *best);
    else
        from.GiveBarrack(to, *best);
    // The plan that lost the province asks again near its target.
    if (from.IsActive())
        if (CAIPlan* loser = from.GetPlan())
            if (CAIMilitaryPlan* military = loser->GetMilitaryPlan())
                if (CProvince* near = military->GetTargetProvince()) {
                    CAIKing& king = to.GetKing();
                    if (port)
                        king.RequestPort(*loser, *near);
                    else
                        king.RequestBarrack(*loser, *near);
                }
}
