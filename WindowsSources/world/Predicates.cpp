// The small questions about a province's buildings, status and neighbours.
// None of them changes anything.
#include "world/WorldStandIns.h"
#include "world/City.h"

namespace {

// A fixed set of province ids; IsNavalChokePoint compares the province's own id with them, so
// renumbering the map's provinces would need new values here.
constexpr int kChokePoints[] = {251, 307, 357, 445, 732};

// Walks the neighbour entries in list order; the first neighbour for which
// test answers true ends the walk with true.
template <class Test>
bool AnyNeighbor(const CProvince& p, Test test)
{
    for (int i = 0; i < p.neighborTotal; ++i) {
        const int n = p.neighbors[i].id;
        // GetProvince indexes the slot array without a check, so an id outside 0 to 2023 is passed
        // over first.
        if (!CProvince::IsValidSlot(n))
            continue;
        if (test(*CProvince::GetProvince(n)))
            return true;
    }
    return false;
}

}  // namespace

// The number is the city's improvement index, 0 to 4 over these five questions; a province without
// a city answers false.
bool CProvince::HasShipyard() const { return city && city->HasImprovement(0); }
bool CProvince::HasBarrack() const { return city && city->HasImprovement(1); }
bool CProvince::HasBailiff() const { return city && city->HasImprovement(2); }
bool CProvince::HasCityRights() const { return city && city->HasImprovement(3); }
bool CProvince::HasCourthouse() const { return city && city->HasImprovement(4); }

bool CProvince::IsColony() const
{
    // The trading post is asked first and rules a colony out. A province with neither post nor
    // city counts as a colony, and otherwise the city decides.
    if (tradingPost)
        return false;
    if (!city)
        return true;
    return city->isColony();
}

bool CProvince::IsNational(CGXCountry& country) const { return country.m_nationalProvinces.Contains(id); }

bool CProvince::IsNavalChokePoint() const
{
    for (int c : kChokePoints)
        if (c == id)
            return true;
    return false;
}

bool CProvince::IsBorder() const
{
    // An unowned land neighbour of an owned province counts too, since a null owner differs from
    // any country; sea and river neighbours never do.
    return AnyNeighbor(*this, [this](const CProvince& q) { return q.IsLand() && q.owner != owner; });
}

bool CProvince::IsBorderTo(CGXCountryID country) const
{
    return AnyNeighbor(*this, [country](const CProvince& q) { return q.owner && q.owner->GetCountryID() == country; });
}

bool CProvince::IsAdjacentToOwnedOrControlled(CGXCountry& country) const
{
    return AnyNeighbor(*this, [&country](const CProvince& q) {
        // A neighbour without an owner does not count, even when the country controls it.
        return q.owner && (q.owner == &country || q.controller == &country);
    });
}

bool CProvince::IsAdjacentToOwnerController(CGXCountry& country) const
{
    return AnyNeighbor(*this,
                       [&country](const CProvince& q) { return q.owner == &country && q.controller == &country; });
}

bool CProvince::IsAdjacentToControlled(CGXCountry& country) const
{
    return AnyNeighbor(*this, [&country](const CProvince& q) { return q.owner && q.controller == &country; });
}

bool CProvince::IsAdjacentToNationalProvince(CGXCountry& country) const
{
    return !AnyNeighbor(*this, [&country](const CProvince& q) { return q.owner == &country; });
}

bool CProvince::HasAdjacentEnemyOrCB(CGXCountry& country) const
{
    return AnyNeighbor(*this, [&country](const CProvince& q) {
        if (!q.owner || q.owner == &country)
            return false;
        const CGXCountryID other = q.owner->GetCountryID();
        // The casus belli is looked up from the neighbour's side: its owner's claim against the
        // country counts, not the country's own claim.
        return country.IsEnemy(other) || q.owner->HasCB(country.GetCountryID());
    });
}
