// What the country's raising, reorganising and disbanding need of a unit
// until the military builds armies and fleets whole: the finish event, the
// place, the leaders, the country counts, the price, the losses request and
// the armies a fleet carries.
#include <cmath>

#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/PlayerStandIns.h"
#include "session/WorldStandIns.h"
#include "military/Leader.h"
#include "world/Province.h"

namespace {

// Keeps a unit's place, leaders, cargo and its country's totals in step with one another. A finish
// event sends a unit through Update, which counts it and then places it with SetLocation, the one
// step here that adds a unit to a province's list. Units aboard a fleet stay out of that list and
// follow the carrier's province number instead. Losses are not taken off here but posted as an
// event.
CProvince* ProvinceAt(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) && id != 0 ? CProvince::GetProvince(id) : nullptr;
}

}  // namespace

// Rounds up, so a remnant still counts as one: 0.2 gives 1 and 999.5 gives 1000. The negated test
// also sends NaN to 0, before the cast to int.
int CGXUnit::Whole(float strength)
{
    if (!(strength > 0.0f))
        return 0;
    return static_cast<int>(std::ceil(strength));
}

// Returns 3 when the unit was finished and 0 when the event was not for it or came too late.
int CGXUnit::Update(CGXEvent* event)
{
    if (!event || deleted)
        return 0;
    if (event->GetType() != _CGXEVT_UNIT_FINISH_ || !underDevelopment || !owner)
        return 0;
    // Finished: it leaves the works, joins the units and stands in its
    // province.
    owner->m_unitsUnderDevelopment.Remove(this);
    if (!owner->m_units.Contains(this))
        owner->m_units.Append(this);
    IncrementCountryCounts();
    // The province is zeroed first because SetLocation takes the unit off its old province's list,
    // and a unit still in the works has not been put on one here. A unit with a carrier only gets
    // its number back and stays unlisted.
    const int at = province;
    province = 0;
    if (!carrier)
        SetLocation(at);
    else
        province = at;
    SetNotUnderDevelopment();
    return 3;
}

void CGXUnit::SetLocation(int to)
{
    // Removal has to come before the number is overwritten. A target of 0 or outside the map is
    // stored too, but then no province lists the unit.
    if (CProvince* p = ProvinceAt(province))
        p->RemoveUnit(this);
    province = to;
    if (CProvince* p = ProvinceAt(to))
        p->AddUnit(this);
}

void CGXUnit::AddLeader(const CGXID& id)
{
    CGXLeader* l = CGXLeader::GetLeader(id);
    if (!l || leaders.Contains(l))
        return;
    // List and back reference change together, here and in RemoveLeader.
    leaders.Append(l);
    l->unit = GetID();
}

void CGXUnit::RemoveLeader(const CGXID& id)
{
    CGXLeader* l = CGXLeader::GetLeader(id);
    if (!l || !leaders.Contains(l))
        return;
    leaders.Remove(l);
    l->unit = NOID;
}

void CGXUnit::TransferLeadersFrom(CGXUnit* other)
{
    if (!other || other == this)
        return;
    // Leaders are repointed even when this unit lists them already; the other list is emptied only
    // after the walk over it.
    for (auto it = other->leaders.Begin(); !it.IsEnd(); it = it.Next()) {
        if (!leaders.Contains(*it))
            leaders.Append(*it);
        (*it)->unit = GetID();
    }
    other->leaders.RemoveAll();
}

void CGXUnit::IncrementCountryCounts()
{
    if (!owner)
        return;
    int32_t* t = owner->m_anTotalUnits;
    if (isNaval()) {
        t[kTotalWarships] += Whole(warships);
        t[kTotalGalleys] += Whole(galleys);
        t[kTotalTransports] += Whole(transports);
    } else {
        t[kTotalInfantry] += Whole(infantry);
        t[kTotalCavalry] += Whole(cavalry);
        t[kTotalArtillery] += Whole(artillery);
    }
}

void CGXUnit::DecrementCountryCounts()
{
    if (!owner)
        return;
    int32_t* t = owner->m_anTotalUnits;
    // Stops at zero: taking 5 from a total of 3 leaves 0.
    auto take = [](int32_t& total, int n) { total = total > n ? total - n : 0; };
    if (isNaval()) {
        take(t[kTotalWarships], Whole(warships));
        take(t[kTotalGalleys], Whole(galleys));
        take(t[kTotalTransports], Whole(transports));
    } else {
        take(t[kTotalInfantry], Whole(infantry));
        take(t[kTotalCavalry], Whole(cavalry));
        take(t[kTotalArtillery], Whole(artillery));
    }
}

// Regiments are 1000 men or 10 pieces, and the division drops the rest: 2500 infantry with 25
// artillery cost two of each.
int CGXUnit::GetBuildCost() const
{
    if (!owner)
        return 0;
    if (isNaval())
        return Whole(warships) * owner->GetWarshipsBuildCost() + Whole(galleys) * owner->GetGalleysBuildCost() +
               Whole(transports) * owner->GetTransportsBuildCost();
    // Whole regiments only: a part regiment is raised for nothing.
    return Whole(infantry) / 1000 * owner->GetInfantryBuildCost() +
           Whole(cavalry) / 1000 * owner->GetCavalryBuildCost() +
           Whole(artillery) / 10 * owner->GetArtilleryBuildCost();
}

void CGXUnit::Lose(float amount, int kind)
{
    if (!(amount > 0.0f) || !owner)
        return;
    auto* e = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, owner->GetID());
    e->GetData()->unit = GetID();
    e->GetData()->amount = amount;
    e->GetData()->kind = static_cast<uint8_t>(kind);
    PostGlobalEvent(e);
}

// Room is counted over all the armies together, one transport for each 1000 begun: 3000 aboard and
// 1 more need four.
bool CGXUnit::CanLoad(const CGXUnit* army) const
{
    if (!isNaval() || !army || !army->isLand() || army->carrier == this)
        return false;
    int men = 0;
    for (auto it = armies.Begin(); !it.IsEnd(); it = it.Next())
        men += (*it)->GetTotalSize();
    men += army->GetTotalSize();
    return (men + 999) / 1000 <= Whole(transports);
}

// Does not ask about room, so callers check CanLoad first. The old carrier lets go before the new
// one is set, since UnloadArmy acts only on its own armies.
void CGXUnit::LoadArmy(CGXUnit& army)
{
    if (!isNaval() || !army.isLand() || army.carrier == this)
        return;
    if (army.carrier)
        army.carrier->UnloadArmy(army);
    if (CProvince* p = ProvinceAt(army.province))
        p->RemoveUnit(&army);
    army.province = province;
    army.carrier = this;
    armies.Append(&army);
    armiesOnBoard = armies.GetSize();
}

// The army keeps the fleet's province number but joins no province list; putting it ashore is left
// to the caller.
void CGXUnit::UnloadArmy(CGXUnit& army)
{
    if (army.carrier != this)
        return;
    armies.Remove(&army);
    army.carrier = nullptr;
    armiesOnBoard = armies.GetSize();
}
