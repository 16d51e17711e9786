// Moving a domestic-policy slider: the acting machine asks the host's
// investment server (military/InvestmentServer.cpp), the host tests the
// request and sends the stability loss and the change as two global events,
// and every machine applies them alike.
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/WorldStandIns.h"

namespace {

CGXID CountryId(int32_t slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

}  // namespace

void CGXCountry::ChangePolicy(int policy, int value)
{
    auto* e = new CGXPolicyEvent(_CGXEVT_REQ_CHANGE_POLICY_, INVESTMENT_SERVER);
    e->GetData()->policy = policy;
    e->GetData()->value = value;
    e->GetData()->country = GetCountryID();
    e->GetData()->byEvent = 0;
    ProcessToHostEvent(e);
}

bool CGXCountry::CanChangePolicy(int, int value) const
{
    if (m_pPolicy->CanBoost())
        return true;
    return GetStability() >= -2 && value <= CGXDomesticPolicy::kMax;
}

int CGXCountry::handleChangePolicy(CGXPolicyEvent* e)
{
    const CGXPolicyEventData& d = *e->GetData();
    if (d.policy < 0 || d.policy >= CGXDomesticPolicy::kSliders)
        return 3;
    m_pPolicy->SetPolicy(d.policy, d.value);
    if (!d.byEvent)
        m_pPolicy->SetBoostedNow();
    CalcMaxManPower(false);
    return 3;
}
