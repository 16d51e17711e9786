/*
 * Rates a province for a peacetime garrison and keeps troops there until war comes. Evaluate
 * gathers the facts, Value turns them into a priority, and the same call stores the province as
 * the target that Start and AssignArmy need. Start asks the king for an army; armies that come in
 * through AssignArmy walk, sail or stay aboard their transport, and merge once they move.
 */
#include "ai/GarrisonPlan.h"

#include "ai/King.h"
#include "ai/Ministers.h"
#include "foundation/GXID.h"
#include "military/LandUnit.h"
#include "ai/ComputerPlayer.h"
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

// With all weights 1, fortress level 2, strategic value 4, five provinces, supply limit 20 and no
// revolt risk give (2 + 4) * 0.5 + 5 / 2 = 5, since the area is halved in integers, then 5 * 2 =
// 10 for supply. Bordering the war target adds 200 after the supply factor, so poor supply does
// not shrink it. Revolt risk 1 doubles the whole sum.
float CAIGarrisonPlan::Value(const ValueFacts& f)
{
    float v = (static_cast<float>(f.fortressLevel) * f.fortress + static_cast<float>(f.strategicValue) * f.strategic) *
                  0.5f +
              static_cast<float>(f.areaProvinces / 2) * f.size;
    // A lone province gains nothing from size, 1 / 2 being 0, and its value also falls with the
    // number of generals: with 2 it is divided by 5.
    if (f.areaProvinces == 1)
        v /= static_cast<float>(2 * f.generals + 1);
    float s = static_cast<float>(f.supplyLimit) / 10.0f;
    // The floor keeps a supply limit of 0 from wiping out the value.
    if (s < 0.05f)
        s = 0.05f;
    v *= s * f.supply;
    if (f.bordersWarTarget)
        v += f.war * 200.0f;
    else if (f.bordersTargetAlly)
        v += 50.0f * f.war;
    return v * static_cast<float>(f.revoltRisk + 1);
}

void CAIGarrisonPlan::Evaluate(CProvince& p)
{
    CGXCountry& us = GetCountry();
    CAIKing& king = GetKing();
    static const CGXGarrisonPrefs kDefaults;
    const CGXGarrisonPrefs& w = us.m_pAIPrefs ? us.m_pAIPrefs->garrison : kDefaults;

    ValueFacts f;
    f.fortressLevel = p.GetFortressLevel();
    f.strategicValue = p.strategicValue;
    f.areaProvinces = p.ownerArea ? p.ownerArea->provinces.GetSize() : 0;
    f.generals = king.GetGenerals().GetSize();
    f.supplyLimit = p.GetSupplyLimit(us, false);
    f.revoltRisk = p.GetRevoltRisk();
    f.fortress = w.fortress;
    f.strategic = w.strategic;
    f.size = w.size;
    f.supply = w.supply;
    f.war = w.war;
    if (CGXCountry* target = CountryAt(king.GetWarTarget())) {
        f.bordersWarTarget = p.IsAdjacentToOwnedOrControlled(*target);
        // Allies are searched only when the target itself is not adjacent, as Value grants just
        // one of the two bonuses.
        if (!f.bordersWarTarget && target->m_pDiplomacy) {
            const DynamicID id = target->m_pDiplomacy->GetMilitaryAllianceID();
            auto* alliance = id != NOID ? dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(id)) : nullptr;
            if (alliance)
                for (CGXCountryID member : alliance->participants)
                    if (CGXCountry* c = CountryAt(member); c && p.IsAdjacentToOwnedOrControlled(*c)) {
                        f.bordersTargetAlly = true;
                        break;
                    }
        }
    }
    m_pProvince = &p;
    m_fPriority = Value(f);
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
    if (CAIAgent* carrier = AgentOf(army.GetAgent()); carrier && carrier != this && CAIAgent::IsLive(carrier)) {
        CAIPlan* plan = carrier->GetPlan();
        if (plan && plan->GetPlanType() == AI_PLAN_TRANSPORT) {
            AcceptUnit(army);
            MergeArmy(army);
            return true;
        }
    }
    if (!m_pProvince)
        return false;
    // Sailing is tried only after walking has failed.
    if (AcceptAndMove(army, *m_pProvince, 0) || AcceptAndTransport(army, *m_pProvince))
        return true;
    RejectUnit(army);
    return false;
}

void CAIGarrisonPlan::DetachArmy(CGXLandUnit& army) { m_armies.Remove(&army); }
