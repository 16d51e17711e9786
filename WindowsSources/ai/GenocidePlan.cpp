/*
 * Asks the king for an army and has it attack the natives of one province. Start files the
 * request; each later tick looks at the first army held, passes it to UnitInPlace once it stands
 * in the target, and finishes the plan when it is elsewhere with no path left.
 */
#include "ai/GenocidePlan.h"

#include "ai/King.h"
#include "foundation/Random.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "ai/ComputerPlayer.h"
#include "world/Province.h"

CAIGenocidePlan::~CAIGenocidePlan() = default;

void CAIGenocidePlan::Evaluate(CProvince& province)
{
    CAIPlan::Evaluate();
    if (ExploreTargetUnreachable(GetCountry(), province))
        m_fPriority = -1.0f;
    else
        m_fPriority = static_cast<float>(province.natives);
}

void CAIGenocidePlan::Start()
{
    CAIPlan::Start();
    if (CProvince::IsValidSlot(m_nTarget)) {
        CProvince& target = *CProvince::GetProvince(m_nTarget);
        // The amount asked grows with the natives: a count of 4 gives 600.
        GetKing().RequestArmy(*this, 150.0f * static_cast<float>(target.natives), 1.0f, 1.0f, target,
                              GXLEADER_GENERAL);
    }
    Tick(GameRand() % 15 + 10, 0);
}

void CAIGenocidePlan::NotifyTick(int)
{
    // Set before the early returns, so the plan keeps ticking, 20 to 29 days apart, while it still
    // waits for an army.
    Tick(GameRand() % 10 + 20, 0);
    if (m_armies.IsEmpty())
        return;
    CGXUnit* first = *m_armies.Begin();
    CGXLandUnit* army = first ? first->GetArmy() : nullptr;
    if (!army)
        return;
    if (army->GetLocation() == m_nTarget)
        UnitInPlace(*army);
    else if (!army->HasPath())
        Finish();
}

void CAIGenocidePlan::UnitInPlace(CGXLandUnit& army)
{
    if (!IsActive())
        return;
    CGXCountry& country = GetCountry();
    // The attack is asked for again on the next ticks while one is allowed.
    if (country.CanWeKillNatives(&army))
        country.KillNatives(&army);
    else
        Finish();
}
