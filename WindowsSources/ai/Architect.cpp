#include "ai/Architect.h"

#include "ai/BuildingPlans.h"
#include "ai/King.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "world/TechnologySet.h"

namespace {

const CGXTechnologyBase* TechnologyOf(CGXCountry& country) { return country.m_pTechnology; }

}  // namespace

// A building kind's bit among the tries a retry knows have failed.
unsigned CAIArchitect::KindBit(int planType) { return 1u << (planType - AI_PLAN_BUILD_BAILIFF); }

template <class Plan>
bool CAIArchitect::TryPlan()
{
    auto* plan = new Plan(GetKing());
    // Made even when its outcome is known: the agents are numbered as they
    // are made, and every later agent keeps its number.
    plan->Create(static_cast<CAIAgent&>(*this));
    const int type = plan->GetPlanType();
    const unsigned bit = KindBit(type);
    if (m_known.failedKinds & bit) {
        delete plan;
        return false;
    }
    if (m_known.bailiff && type == AI_PLAN_BUILD_BAILIFF) {
        plan->EvaluateChosen(*m_known.bailiff);
        m_known.bailiff = nullptr;
    } else {
        plan->Evaluate();
    }
    if (plan->GetPriority() < -0.1f) {
        m_known.failedKinds |= bit;
        delete plan;
        return false;
    }
    AddAgent(*plan);
    plan->Start();
    return true;
}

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

// A building plan that had to choose its province again at its build
// (the first one stopped qualifying) chose the best one, or found none,
// just before it ended there; the retry that its end starts would score
// every owned province for the same answer. Where it found none, nothing
// a choice reads is written before the retry: the plan's end and removal
// touch only the computer player's own books (the request, the king's
// pool and the money tick it schedules for tomorrow, the plan's kill
// event). Where a bailiff plan chose, its order only went into the host's
// queue besides (the city is marked and the treasury charged when it is
// carried out), so the retry takes its province too. Not so for a
// fortress, whose order is carried out at once, and the other kinds
// hardly ever choose again at their build.
void CAIArchitect::NotifyAgentFinished(CAIAgent& agent)
{
    const Known known = KnownFrom(agent);
    CAIMinister::NotifyAgentFinished(agent);
    RetryKnowing(known);
}

void CAIArchitect::NotifyAgentCanceled(CAIAgent& agent)
{
    const Known known = KnownFrom(agent);
    CAIMinister::NotifyAgentCanceled(agent);
    RetryKnowing(known);
}

CAIArchitect::Known CAIArchitect::KnownFrom(CAIAgent& agent)
{
    Known known;
    auto* plan = dynamic_cast<CAIBuildingPlan*>(&agent);
    if (!plan || !plan->ChoseAtBuild())
        return known;
    CProvince* p = plan->GetChoiceMadeAtBuild();
    if (!p)
        known.failedKinds = KindBit(plan->GetPlanType());
    else if (plan->GetPlanType() == AI_PLAN_BUILD_BAILIFF)
        known.bailiff = p;
    return known;
}

bool CAIArchitect::RetryKnowing(const Known& known)
{
    m_known = known;
    const bool started = RetryChoosing();
    m_known = Known{};
    return started;
}

bool CAIArchitect::TryBailiff()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildBailiff() && TryPlan<CAIBuildBailiffPlan>();
}

bool CAIArchitect::TryCourthouse()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildCourthouse() && TryPlan<CAIBuildCourthousePlan>();
}

bool CAIArchitect::TryCityRights()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildCityRights() && TryPlan<CAIBuildCityRightsPlan>();
}

bool CAIArchitect::TryFortress() { return TryPlan<CAIBuildFortressPlan>(); }

bool CAIArchitect::TryShipyard()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildShipyards() && TryPlan<CAIBuildShipyardPlan>();
}

bool CAIArchitect::TryBarrack()
{
    const CGXTechnologyBase* t = TechnologyOf(GetCountry());
    return t && t->MayBuildConscriptionCenter() && TryPlan<CAIBuildBarrackPlan>();
}

bool CAIArchitect::Retry() { return RetryKnowing(Known{}); }

bool CAIArchitect::RetryChoosing()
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
