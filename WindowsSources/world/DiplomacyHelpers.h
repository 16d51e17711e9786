// Small lookups shared by the relations, alliances, wars, peace offers and
// the centre-of-trade process: the game date, a country slot and a province
// slot, each checked before use.
#pragma once

#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Province.h"

namespace diplo {

using ::Today;

inline CGXCountry* Country(CGXCountryID id)
{
    return id >= 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
}

inline bool Exists(CGXCountryID id) { return Country(id) != nullptr; }

// The province of an id from a list or record, or null when the id is no
// slot or no province table is loaded.
inline CProvince* Province(int id)
{
    if (!CGameMapProvince::Province || !CProvince::IsValidSlot(id))
        return nullptr;
    return CProvince::GetProvince(id);
}

inline CGXCountryID OwnerOf(const CProvince* p)
{
    return p && p->owner ? p->owner->GetCountryID() : -1;
}

inline CGXCountryID ControllerOf(const CProvince* p)
{
    return p && p->controller ? p->controller->GetCountryID() : -1;
}

}  // namespace diplo
