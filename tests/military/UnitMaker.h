// Armies and fleets for tests, made the way the game makes them: the real
// constructor and setters, an id, a finished unit standing in its province
// (in the province's list when the map exists) and, unless asked otherwise,
// in its owner's units, which then destroy it.
#pragma once

#include <cstdint>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "world/Province.h"

namespace unitmaker {

inline constexpr uint32_t kUnitIdType = 4712;

inline void Place(CGXUnit* u, int province)
{
    if (province > 0 && CGameMapProvince::Province && CProvince::IsValidSlot(province))
        u->SetInProvince(province);
    // A fleet said to stand on land without a port is only marked there.
    if (u->GetLocation() != province)
        u->SetLocation(province);
}

inline void Finish(CGXUnit* u, CGXCountry* owner, uint32_t number, int province, bool owned)
{
    u->Create(DynamicID(kUnitIdType, number));
    u->SetNotUnderDevelopment();
    Place(u, province);
    if (owner && owned)
        owner->m_units.Append(u);
}

}  // namespace unitmaker

inline CGXLandUnit* MakeArmy(CGXCountry* owner, int province, uint32_t number, float infantry, float cavalry = 0.0f,
                             float artillery = 0.0f, bool owned = true)
{
    auto* a = new CGXLandUnit(owner);
    a->SetTroops(infantry, cavalry, artillery);
    unitmaker::Finish(a, owner, number, province, owned);
    return a;
}

// A generated leader of the kind joins the unit (which destroys him).
inline CGXLeader* GiveLeader(CGXUnit* u, CGXLeaderType type, int movement = 0, int rank = 25)
{
    auto* l = new CGXRandomLeader;
    CGXID id = CIdentity::GetRandomID();
    l->Create(id);
    l->leaderType = type;
    l->movement = static_cast<uint8_t>(movement);
    l->rank = rank;
    if (!u->AddLeader(l->GetID()))
        u->GetLeaders().Prepend(l);  // no identity registry in this test
    return l;
}

inline CGXNavalUnit* MakeFleet(CGXCountry* owner, int province, uint32_t number, float warships, float galleys = 0.0f,
                               float transports = 0.0f, bool owned = true)
{
    auto* f = new CGXNavalUnit(owner);
    f->SetShips(warships, galleys, transports);
    unitmaker::Finish(f, owner, number, province, owned);
    return f;
}

// An army of `infantry` aboard the fleet; the fleet takes it down with it.
inline CGXLandUnit* Embark(CGXNavalUnit* fleet, uint32_t number, float infantry)
{
    CGXLandUnit* a = MakeArmy(fleet->GetCountry(), 0, number, infantry, 0.0f, 0.0f, false);
    a->SetLocation(fleet->GetLocation() ? fleet->GetLocation() : 1);
    fleet->LoadArmy(*a);
    return a;
}

// The dates of the unit's current leg, as the host's move-date event sets them.
inline void SetLeg(CGXUnit* u, const CDate& start, const CDate& arrival)
{
    CGXUnitMoveDateEvent e(_CGXEVT_UNITMOVEDATE_, u->GetID());
    e.GetData()->startDate = start;
    e.GetData()->arrivalDate = arrival;
    u->Update(&e);
}
