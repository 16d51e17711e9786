#include "ai/ManufactoryPlan.h"

#include "ai/King.h"
#include "ai/Router.h"
#include "ai/ComputerPlayer.h"

int CAIBuildManufactoryPlan::Create(CAIAgent& parent, int province, CGXProductionFacility facility)
{
    const int result = CAIPlan::Create(parent);
    m_nProvince = province;
    m_facility = facility;
    return result;
}

void CAIBuildManufactoryPlan::Start()
{
    // Active, but no start date: nothing reads one for this plan.
    m_bActive = true;
    m_fCost = GetCountry().GetManufactoryCost(m_nProvince, m_facility);
    GetKing().RequestMoney(*this, m_fCost);
    Subscribe(AI_NOTIFY_WAR, IsPlan());
    m_bSubscribed = true;
}

void CAIBuildManufactoryPlan::AddMoney(float amount)
{
    m_fMoney += amount;
    CheckForExecute();
}

void CAIBuildManufactoryPlan::CheckForExecute()
{
    if (!IsActive() || m_fMoney < m_fCost)
        return;
    if (GetCountry().CanBuildFacility(m_nProvince, m_facility))
        Finish();
    else
        Cancel();
}

void CAIBuildManufactoryPlan::NotifyWar(CGXCountry& a, CGXCountry& b)
{
    CGXCountry* own = &GetCountry();
    if (&a == own || &b == own)
        Cancel();
}

void CAIBuildManufactoryPlan::Finish()
{
    if (HasEnded())
        return;
    // The money held goes back to the king's pool when the plan is killed:
    // the charge to the treasury takes the price from that pool itself.
    GetCountry().BuildFacility(m_nProvince, m_facility);
    m_bFinished = true;
    // The king chooses the next manufactory from the counts this one is
    // already part of.
    if (CAIAgent* parent = GetParent())
        parent->NotifyManufacturyStarted(m_nProvince);
    Cleanup();
    if (CAIAgent* parent = GetParent())
        parent->NotifyAgentFinished(*this);
}

void CAIBuildManufactoryPlan::Cancel()
{
    // A plan ends once: a second war, or a sub-plan failing while it is
    // cleaned up, reaches nobody again.
    if (HasEnded())
        return;
    m_bCanceled = true;
    if (CAIAgent* parent = GetParent())
        parent->NotifyManufacturyCancelled(m_nProvince);
    Cleanup();
    if (CAIAgent* parent = GetParent())
        parent->NotifyAgentCanceled(*this);
    else
        Kill();
}

void CAIBuildManufactoryPlan::Cleanup()
{
    if (m_bSubscribed) {
        Unsubscribe(AI_NOTIFY_WAR);
        m_bSubscribed = false;
    }
    CAIPlan::Cleanup();
}
