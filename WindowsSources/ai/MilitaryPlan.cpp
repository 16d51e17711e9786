/*
 * Carries a military plan from its evaluation for one province to its end. Finish and Cancel end
 * the plan itself through CAIPlan and then the sub-agents still running. The units a plan still
 * holds when it is destroyed return to the king, whose overflow handling can offer them to
 * generals and admirals.
 */
#include "ai/MilitaryPlan.h"

#include <vector>

#include "ai/King.h"
#include "military/Unit.h"
#include "ai/ComputerPlayer.h"
#include "world/Province.h"

CAIMilitaryPlan::~CAIMilitaryPlan()
{
    CAIKing& king = GetKing();
    CGXAI& country = GetCountry();
    if (!king.IsActive() || country.IsShuttingDown())
        return;  // the agent's own destructor clears the links
    for (CGXUnit* u : country.m_units) {
        if (!u || u->GetAgent() != this)
            continue;
        // The king's overflow handlers pass on only units whose agent is the king, so both the
        // link and the list entry are needed. The Contains test prevents a second entry.
        u->SetAgent(&king);
        CGXUnitList* list = u->isLand() ? static_cast<CGXUnitList*>(king.GetArmyList()) : king.GetFleetList();
        if (list && !list->Contains(u))
            list->Append(u);
    }
}

CAIMilitaryPlan* CAIMilitaryPlan::Construct(CAIKing&)
{
    // "No virtual constructor" goes to the computer player's assertion
    // channel, which prints nothing in this build.
    return nullptr;
}

// Keeps a pointer to the province, which GetProvinceID reads later; the area is not used.
void CAIMilitaryPlan::Evaluate(CProvince& province, CGXOwnerArea*)
{
    CAIPlan::Evaluate();
    m_pProvince = &province;
}

void CAIMilitaryPlan::Start() { CAIPlan::Start(); }

namespace {

// The sub-agents still listed after the plan's own end, each ended once.
std::vector<CAIAgent*> StillRunning(CList<CAIAgent*>& subs)
{
    std::vector<CAIAgent*> out;
    for (CAIAgent* a : subs)
        if (a && !a->IsFinished() && !a->IsCanceled())
            out.push_back(a);
    return out;
}

}  // namespace

// The sub-agents are gathered after the plan's own end, which may already have ended some, and
// into a copy, since ending one may change m_subAgents.
void CAIMilitaryPlan::Finish()
{
    CAIPlan::Finish();
    for (CAIAgent* a : StillRunning(m_subAgents))
        a->Finish();
}

void CAIMilitaryPlan::Cancel()
{
    CAIPlan::Cancel();
    for (CAIAgent* a : StillRunning(m_subAgents))
        a->Cancel();
}

// 0 means that no province has been evaluated yet.
int CAIMilitaryPlan::GetProvinceID() const { return m_pProvince ? m_pProvince->id : 0; }

// Scores a province by its part of the country's yearly income, in thousandths, plus 500 if owned
// and 300 if controlled. Income 10 against 200, owned and controlled, gives 50 + 800 = 850. The
// floor of 50 keeps a poor country's scores from soaring and the divisor above zero.
float CAIMilitaryPlan::EvaluateProvinceProfit(CGXCountry& country, CProvince& province)
{
    float base = province.owner == &country ? 500.0f : 0.0f;
    if (province.controller == &country)
        base += 300.0f;
    float income = country.GetEstimatedYearlyIncome();
    if (income < 50.0f)
        income = 50.0f;
    return province.GetYearlyIncome() / income * 1000.0f + base;
}
