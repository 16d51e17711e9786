#include "ai/Architect.h"

#include "ai/BuildingPlans.h"
#include "ai/King.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "world/TechnologySet.h"

namespace {

// A plan of the kind for the architect's king, created under it and
// evaluated; kept and started only when a province qualifies.
template <class Plan>
bool TryPlan(CAIArchitect& architect)
{
    auto* plan = new Plan(architect.GetKing());
    plan->Create(static_cast<CAIAgent&>(architect));
    plan->Evaluate();
    if (plan->GetPriority() < -0.1f) {
        delete plan;
        return false;
    }
    architect.AddAgent(*plan);
    plan->Start();
    return true;
}

const CGXTechnologyBase* TechnologyOf(CGXCountry& country) { return country.m_pTechnology; }

}  // namespace

void CAIArchitect::Start()
{
    CAIMinister::Start();
    Tick(GameRand() % 10 + 10, 0);
}

void CAIArchitect::NotifyTick(int) { Retry(); }

void CAIArchitect::NotifyWar(CGXCountry& a, CGXCountry& b)
{
    ++m_nWarsHeard;
    CGXCountry* own = &GetCountry();
    if (&a != own && &b != own)
        return;
    // The plan's cancellation comes back through NotifyAgentCanceled, which
    // chooses again.
    if (!m_subAgents.IsEmpty())
        if (CAIAgent* plan = *m_subAgents.Begin(); plan && plan->IsActive())
            plan->Cancel();
}

void CAIArchitect::NotifyPeace(CGXCountry& a, CGXCountry& b)
{
    ++m_nPeacesHeard;
    CGXCountry* own = &GetCountry();
    if ((&a == own || &b == own) && !own->AmIAtWar())
        Retry();
}

void CAIArchitect::NotifyAgentFinished(CAIAgent& agent)
{
    CAIMinister::NotifyAgentFinished(agent);
    Retry();
}

void CAIArchitect::NotifyAgentCanceled(CAIAgent& agent)
{
    CAIMinister::NotifyAgentCanceled(agent);
    Retry();
}

bool CAIArchitect::TryBailiff()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildBailiff() && TryPlan<CAIBuildBailiffPlan>(*this);
}

bool CAIArchitect::TryCourthouse()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildCourthouse() && TryPlan<CAIBuildCourthousePlan>(*this);
}

bool CAIArchitect::TryCityRights()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildCityRights() && TryPlan<CAIBuildCityRightsPlan>(*this);
}

bool CAIArchitect::TryFortress() { return TryPlan<CAIBuildFortressPlan>(*this); }

bool CAIArchitect::TryShipyard()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildShipyards() && TryPlan<CAIBuildShipyardPlan>(*this);
}

bool CAIArchitect::TryBarrack()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildConscriptionCenter() && TryPlan<CAIBuildBarrackPlan>(*this);
}

bool CAIArchitect::Retry()
{
    // One plan at a time: the next choice comes with its end.
    if (!m_subAgents.IsEmpty())
        return false;
    if (TryBailiff())
        return true;
    CGXCountry& country = GetCountry();
    // At war only a bailiff; the next choice comes with the peace.
    if (country.AmIAtWar())
        return true;
    const float inflation = country.GetInflation();
    if (GameRand() % 100 < 50) {
        if (inflation > 0.2f && TryCityRights())
            return true;
        if (TryFortress())
            return true;
    }
    if (inflation > 0.4f && TryCityRights())
        return true;

    using Try = bool (CAIArchitect::*)();
    static constexpr Try kCascade[] = {&CAIArchitect::TryBailiff, &CAIArchitect::TryCourthouse,
                                       &CAIArchitect::TryCityRights, &CAIArchitect::TryFortress,
                                       &CAIArchitect::TryShipyard};
    // The draw picks where in the cascade to begin: below 50 at the
    // bailiff, 50 to 69 the courthouse, ..., 95 and above nothing.
    const int r2 = GameRand() % 100;
    const int from = r2 < 50 ? 0 : r2 < 70 ? 1 : r2 < 80 ? 2 : r2 < 90 ? 3 : r2 < 95 ? 4 : 5;
    for (int i = from; i < 5; ++i)
        if ((this->*kCascade[i])())
            return true;

    static constexpr Try kLast[] = {&CAIArchitect::TryBarrack, &CAIArchitect::TryFortress,
                                    &CAIArchitect::TryCourthouse, &CAIArchitect::TryCityRights,
                                    &CAIArchitect::TryBailiff};
    for (Try t : kLast)
        if ((this->*t)())
            return true;

    Tick(GameRand() % 100 + 100, 0);
    return false;
}
