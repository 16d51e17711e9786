#include "ai/GarrisonPlan.h"

#include "ai/King.h"
#include "ai/Ministers.h"
#include "foundation/GXID.h"
#include "military/LandUnit.h"
#include "nations/ComputerPlayer.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "world/Alliance.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

CGXCountry* CountryAt(int32_t slot)
{
    return slot > 0 ? CGXCountry::AtSlot(slot) : nullptr;
}

}  // namespace

CAIGarrisonPlan::CAIGarrisonPlan(CAIKing& king) : CAIMilitaryPlan(king) {}

CAIMilitaryPlan* CAIGarrisonPlan::Construct(CAIKing&) { return nullptr; }

void CAIGarrisonPlan::Evaluate(CProvince& province, CGXOwnerArea*) { Evaluate(province); }

void CAIGarrisonPlan::Evaluate(CProvince& p)
{
    CGXCountry& us = GetCountry();
    CAIKing& king = GetKing();
    static const CGXGarrisonPrefs kDefaults;
    const CGXGarrisonPrefs& w = us.m_pAIPrefs ? us.m_pAIPrefs->garrison : kDefaults;

    const int areaSize = p.ownerArea ? p.ownerArea->provinces.GetSize() : 0;
    float v = (static_cast<float>(p.GetFortressLevel()) * w.fortress +
               static_cast<float>(p.strategicValue) * w.strategic) *
                  0.5f +
              static_cast<float>(areaSize / 2) * w.size;
    if (areaSize == 1)
        v /= static_cast<float>(2 * king.GetGenerals().GetSize() + 1);
    float s = static_cast<float>(p.GetSupplyLimit(us, false)) / 10.0f;
    if (s < 0.05f)
        s = 0.05f;
    v *= s * w.supply;

    if (CGXCountry* target = CountryAt(king.GetWarTarget())) {
        if (p.IsAdjacentToOwnedOrControlled(*target)) {
            v += w.war * 200.0f;
        } else if (target->m_pDiplomacy) {
            const DynamicID id = target->m_pDiplomacy->GetMilitaryAllianceID();
            auto* alliance = id != NOID ? dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(id)) : nullptr;
            if (alliance) {
                float f = 0.0f;
                for (CGXCountryID member : alliance->participants)
                    if (CGXCountry* c = CountryAt(member); c && p.IsAdjacentToOwnedOrControlled(*c)) {
                        f = 50.0f;
                        break;
                    }
                v += f * w.war;
            }
        }
    }
    v *= static_cast<float>(p.GetRevoltRisk() + 1);
    m_pProvince = &p;
    m_fPriority = v;
}

void CAIGarrisonPlan::Start(float strength)
{
    CAIMilitaryPlan::Start();
    if (m_pProvince)
        GetKing().RequestArmy(*this, strength, 1.0f, 1.0f, *m_pProvince, GXLEADER_GENERAL);
    m_fWantedStrength = strength;
    Tick(GetTickTime(10, 30), 0);
}

void CAIGarrisonPlan::NotifyTick(int)
{
    if (GetCountry().AmIAtWar()) {
        Cancel();
        return;
    }
    Tick(GetTickTime(60, 120), 0);
}

void CAIGarrisonPlan::NotifyArmyMoved(CGXLandUnit& army) { MergeUnit(army); }

// The agent's version: a failed transport goes, the garrison stays.
void CAIGarrisonPlan::NotifyAgentCanceled(CAIAgent& agent) { CAIAgent::NotifyAgentCanceled(agent); }

bool CAIGarrisonPlan::AssignArmy(CGXLandUnit& army)
{
    // Aboard its transport: the transport gives the orders and reports to
    // this garrison as its parent.
    if (CAIAgent* carrier = army.GetAgent(); carrier && carrier != this && CAIAgent::IsLive(carrier)) {
        CAIPlan* plan = carrier->GetPlan();
        if (plan && plan->GetPlanType() == AI_PLAN_TRANSPORT) {
            AcceptUnit(army);
            MergeArmy(army);
            return true;
        }
    }
    if (!m_pProvince)
        return false;
    if (AcceptAndMove(army, *m_pProvince, 0) || AcceptAndTransport(army, *m_pProvince))
        return true;
    RejectUnit(army);
    return false;
}

void CAIGarrisonPlan::DetachArmy(CGXLandUnit& army) { m_armies.Remove(&army); }
