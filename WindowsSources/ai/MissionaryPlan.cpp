#include "ai/MissionaryPlan.h"

#include <cstdint>

#include "ai/AIMath.h"
#include "ai/King.h"
#include "ai/ComputerPlayer.h"

void CAIMissionaryPlan::Start()
{
    m_fMoney = 0.0f;
    m_fMoneyRequested = 0.0f;
    m_nTarget = 0;
    // Started like every plan, so that its ticks and requests count.
    CAIPlan::Start();
}

// The plan has no sub-agents; ending it only stops its ticks.
void CAIMissionaryPlan::Cleanup() { m_bActive = false; }

void CAIMissionaryPlan::NotifyTick(int)
{
    CGXCountry& country = GetCountry();
    if (m_nTarget == 0)
        m_nTarget = GetDesiredMissionaryTarget();
    if (!country.AmIAtWar())
        m_fPriority = country.GetYearlyMissionaries() * 25.0f;
    if (m_nTarget != 0 && m_fMoneyRequested == 0.0f) {
        m_fMoneyRequested = country.GetMissionaryCost(m_nTarget);
        GetKing().RequestMoney(*this, m_fMoneyRequested);
    }
}

void CAIMissionaryPlan::NotifyWar(CGXCountry&, CGXCountry&) { m_fPriority = 0.1f; }

void CAIMissionaryPlan::AddMoney(float amount)
{
    m_fMoney += amount;
    CheckForExecute();
}

void CAIMissionaryPlan::RemoveMoney(float amount)
{
    m_fMoney -= amount;
    CheckForExecute();
}

int CAIMissionaryPlan::GetDesiredMissionaryTarget()
{
    CGXCountry& country = GetCountry();
    if (country.m_fMissionaries < 1.0f)
        return 0;
    int best = 0;
    int64_t bestScore = 0;
    for (int id : country.m_ownedProvinces) {
        if (!country.IsPossibleMissionaryDestination(id))
            continue;
        const int chance = country.GetMissionaryChance(id);
        int64_t score = static_cast<int64_t>(ClampToInt(500.0f - country.GetMissionaryCost(id))) * chance;
        if (chance < 20)
            score = -1;
        if (score > bestScore) {
            best = id;
            bestScore = score;
        }
    }
    return best;
}

void CAIMissionaryPlan::CheckForExecute()
{
    if (m_fMoneyRequested - m_fMoney > 0.01f)
        return;
    CGXCountry& country = GetCountry();
    CAIKing& king = GetKing();
    if (m_nTarget != 0) {
        const float cost = country.GetMissionaryCost(m_nTarget);
        // More than the price (it fell since it was asked for): the rest is
        // the king's again.
        if (m_fMoney > cost + 0.01f) {
            const float excess = m_fMoney - cost;
            m_fMoney = cost;
            king.AddMoney(excess);
        }
        // Never sent on less than the price: money that arrives after a
        // missionary went (a request left over) waits for the next one.
        if (m_fMoney + 0.01f >= cost && country.m_fMissionaries > 0.999f) {
            if (country.CanWeSendMissionary(m_nTarget)) {
                m_fMoney -= cost;
                country.SendMissionary(m_nTarget);
            } else {
                // Nobody can go there now: the money waits with the king
                // for the next target.
                m_nTarget = 0;
                if (m_fMoney > 0.0f) {
                    king.AddMoney(m_fMoney);
                    m_fMoney = 0.0f;
                }
            }
        }
    }
    m_fMoneyRequested = 0.0f;
}
