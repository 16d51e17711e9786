/*
 * Saves up a fixed sum and spends it on one country investment. Start asks the king for the money,
 * AddMoney collects the payments, and once the sum is complete CheckForExecute hands Buy the
 * country's permission and the purchase as a member pointer. Buy ends the plan either way, through
 * Finish or Cancel.
 */
#include "ai/BoostPlan.h"

#include "ai/King.h"
#include "ai/ComputerPlayer.h"

CAIBoostPlan::CAIBoostPlan(CAIKing& king, float boost1, float boost2)
    : CAIPlan(king), m_fBoost1(boost1), m_fBoost2(boost2)
{
}

void CAIBoostPlan::Start()
{
    CAIPlan::Start();
    m_fMoneyNeeded = kBudget;
    GetKing().RequestMoney(*this, kBudget);
}

void CAIBoostPlan::AddMoney(float amount)
{
    m_fMoney += amount;
    // Money that arrives while the plan is inactive is kept but triggers no purchase. At 199 of
    // 200 the plan still waits.
    if (IsActive() && m_fMoney >= m_fMoneyNeeded)
        CheckForExecute();
}

void CAIBoostPlan::Finish()
{
    // Spent: the purchase takes it from the treasury.
    RemoveMoney(m_fMoney);
    m_fMoney = 0.0f;
    CAIPlan::Finish();
}

void CAIBoostPlan::Buy(bool allowed, void (CGXCountry::*purchase)())
{
    if (allowed) {
        (GetCountry().*purchase)();
        Finish();
    } else {
        // The money held goes back to the king when the plan is killed.
        Cancel();
    }
}

void CAIBoostStabilityPlan::CheckForExecute()
{
    Buy(GetCountry().CanWeBoostStability(), &CGXCountry::BoostStability);
}

void CAIBoostTradePlan::CheckForExecute()
{
    Buy(GetCountry().CanWeBoostTradeTechnology() != 0, &CGXCountry::BoostTradeTechnology);
}

void CAIBoostProductionPlan::CheckForExecute()
{
    Buy(GetCountry().CanWeBoostInfraTechnology() != 0, &CGXCountry::BoostInfraTechnology);
}

void CAIBoostLandTechPlan::CheckForExecute()
{
    Buy(GetCountry().CanWeBoostLandTechnology() != 0, &CGXCountry::BoostLandTechnology);
}

void CAIBoostNavalTechPlan::CheckForExecute()
{
    Buy(GetCountry().CanWeBoostNavalTechnology() != 0, &CGXCountry::BoostNavalTechnology);
}
