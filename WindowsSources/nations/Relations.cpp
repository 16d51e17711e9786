// Relations between countries: both sides of a relation always hold the
// same value.
#include "nations/Country.h"
#include "world/DipRelation.h"

void CGXCountry::InternalModifyRelation(CGXCountryID k, float delta)
{
    CGXCountry* other = AtSlot(k);
    if (!other || !m_pDiplomacy || !other->m_pDiplomacy)
        return;
    CGXDipRelation& r = m_pDiplomacy->GetRelation(k);
    r.SetValue(r.value + delta);
    other->m_pDiplomacy->GetRelation(GetCountryID()).SetValue(r.GetValue());
}
