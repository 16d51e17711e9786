/*
 * Rates a coastal province as an invasion target and brings armies to it over land or by sea.
 * Evaluate gathers the facts about the province and Value turns them into the priority. Once the
 * plan runs, AssignArmy keeps or ships each army offered, and HasWon tells when there is nothing
 * left to fight for.
 */
#include "ai/InvasionPlan.h"

#include "ai/King.h"
#include "military/LandUnit.h"
#include "military/Path.h"
#include "ai/ComputerPlayer.h"
#include "world/Province.h"

// ---------------------------------------------------------------- invasion

namespace {

CProvince* ProvinceAt(int id) { return CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

}  // namespace

CAIInvasionPlan::CAIInvasionPlan(CAIKing& king) : CAILandAttackPlan(king) {}

CAIMilitaryPlan* CAIInvasionPlan::Construct(CAIKing& king) { return new CAIInvasionPlan(king); }

void CAIInvasionPlan::Evaluate(CProvince& p, CGXOwnerArea*)
{
    CGXCountry& us = GetCountry();
    if (!p.IsLand() || !p.coastal || p.controller == &us) {
        m_fPriority = -1.0f;
        return;
    }
    CAIPlan::Evaluate();
    // Set only after the checks above, so a refused province leaves the earlier target in place.
    m_pProvince = &p;
    ValueFacts f;
    f.yearlyIncome = p.GetYearlyIncome();
    f.fortressLevel = p.GetFortressLevel();
    f.ownersCapital = p.HasCapital();
    f.nationalOfOurs = p.IsNational(us);
    f.bordersOurLand = p.IsAdjacentToOwnerController(us);
    for (int i = 0; i < p.neighborCount && !f.neighbourBordersOurs; ++i)
        if (CProvince* n = ProvinceAt(p.neighbors[i].id))
            f.neighbourBordersOurs = n->IsAdjacentToOwnerController(us);
    f.supplyLimit = p.GetSupplyLimit(us, false);
    f.strategicValue = p.strategicValue;
    if (GetKing().GetMode() != AI_KING_COLONISE)
        if (CProvince* capital = us.GetCapitalProvince())
            f.distanceFromCapital = CGXCountry::GetDistance(capital->id, p.id);
    m_fPriority = Value(f);
}

float CAIInvasionPlan::Value(const ValueFacts& f)
{
    float v = f.yearlyIncome / 12.0f + static_cast<float>(6 - f.fortressLevel) * 5.0f;
    if (f.ownersCapital)
        v += 5.0f;
    if (f.nationalOfOurs)
        v += 10.0f;
    // Doubles everything summed so far, so the order counts: the 100 below is not doubled.
    if (f.bordersOurLand)
        v = (v + 25.0f) * 2.0f;
    if (f.neighbourBordersOurs)
        v += 100.0f;
    for (int limit : {5, 10, 20, 30})
        if (f.supplyLimit < limit)
            v *= 0.95f;
    v += 2.5f * static_cast<float>(f.strategicValue);
    v -= f.distanceFromCapital;
    // The result is at least 5, so it cannot be mistaken for the -1 of a refused province.
    return v >= -30.0f ? v + 35.0f : 5.0f;
}

bool CAIInvasionPlan::HasWon()
{
    CProvince* p = m_pProvince;
    if (!p || !p->controller)
        return true;
    CGXCountry& us = GetCountry();
    // Tested before the siege, so lost access ends the plan even while the target is besieged.
    if (!us.HaveAccess(p->id))
        return true;
    if (p->UnderSiege())
        return false;
    if (p->owner == &us && p->controller == &us)
        return true;
    return !us.IsEnemy(p->controller->GetCountryID());
}

bool CAIInvasionPlan::AssignArmy(CGXLandUnit& army)
{
    if (!m_pProvince)
        return false;
    if (army.GetLocation() == m_pProvince->id) {
        AcceptUnit(army);
        return true;
    }
    if (AcceptAndTransport(army, *m_pProvince))
        return true;
    // A plan that is not active only reports failure; a running one also gives the army back and
    // renews its request.
    if (IsActive()) {
        RejectUnit(army);
        UpdateRequest();
    }
    return false;
}

int CAIInvasionPlan::ChargeUnit(CGXUnit& unit, CProvince& province, int skip)
{
    if (unit.isNaval())
        return CAIAgent::ChargeUnit(unit, province, skip);
    CGXLandPath path;
    if (MoveUnit(unit, province, path, skip) == 0)
        return 0;
    return Transport(static_cast<CGXLandUnit&>(unit), province);
}

void CAIInvasionPlan::NotifyAgentCanceled(CAIAgent& agent)
{
    CAIAgent::NotifyAgentCanceled(agent);
    if (IsActive())
        Cancel();
}

void CAIInvasionPlan::Finish() { CAIMilitaryPlan::Finish(); }
void CAIInvasionPlan::Cancel() { CAIMilitaryPlan::Cancel(); }
