// The host's diplomacy server: so far the one class operation that makes a
// country known to another.
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/WorldStandIns.h"
#include "world/Province.h"

void CGXDiplomacyServer::Discover(int32_t a, int32_t b)
{
    CGXCountry* known = CGXCountry::AtSlot(b);
    if (!known || a < 0 || a >= CGXCountry::kSlots)
        return;
    const int capital = known->m_nCapital;
    if (capital < 1 || capital > 2019 || CProvince::GetProvince(capital)->discoveredBy[a])
        return;
    const CGXID to(kIdTypeCountry, static_cast<uint32_t>(a));
    auto* country = new CGXCountryEvent(292, to);
    country->GetData()->country = b;
    country->GetData()->flag = 1;
    ProcessGlobalEvent(country);
    auto* province = new CGXProvEvent(147, to);
    province->GetData()->province = capital;
    ProcessGlobalEvent(province);
}
