// The province as the place where armies and fleets stand: its unit list,
// sieges, safety tests, blockade, piracy and strategic value.
#include <cmath>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "world/Notices.h"
#include "world/City.h"
#include "military/Combat.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

constexpr int kPirates = 337;
constexpr int kSeaArea = 148;

// Gives null for a slot whose stored id is not a valid province, so every loop over the neighbours
// tests the result before using it.
CProvince* Neighbor(const CProvince& p, int i)
{
    const int n = p.neighbors[i].id;
    return CProvince::IsValidSlot(n) ? CProvince::GetProvince(n) : nullptr;
}

// Hostility is asked of the country behind the id, not of the other one. The range test comes
// before the table is indexed, and an empty slot or a null other answers false.
bool CountsAsEnemy(CGXCountryID of, const CGXCountry* other)
{
    CGXCountry* c = of >= 0 && of < CGXCountry::kSlots ? CGXCountry::_pCountry[of] : nullptr;
    return c && other && c->IsEnemy(other->GetCountryID());
}

// The controller is an enemy of id and holds a fortress of level 1 or more.
bool EnemyFortress(const CProvince& p, CGXCountryID id)
{
    return p.controller && p.city && p.GetFortressLevel() >= 1 && CountsAsEnemy(id, p.controller);
}

}  // namespace

// ------------------------------------------------------------ units

void CProvince::AddUnit(CGXUnit* unit)
{
    if (!unit || unit->IsDeleted() || id == 0)
        return;
    if (!units) {
        // The list is made with the first unit. A list made after the first animation walk was not
        // tied to its province there, so it is tied here; otherwise a unit added to it would not
        // wake the province.
        units = new CGXUnitList;
        units->animatedProvince = id;
    }
    // A fleet arriving where there is a port goes into the port's ships and not into units, so the
    // counts and leader searches below, which walk units, do not see it.
    if (unit->isNaval() && port) {
        port->Enter(unit);
    } else if (unit->GetCountry() && unit->GetCountry()->IsLocal()) {
        // Units of the local country go to the front, and GetUnit returns the front one, so it
        // prefers them over the units appended behind.
        units->Prepend(unit);
    } else {
        units->Append(unit);
    }
    // Runs after the unit is in its list, because the recounts read the lists again from scratch.
    if (unit->isNaval()) {
        UpdateAdjacentBlockades();
        if (unit->GetCountry() && unit->GetCountry()->GetCountryID() == kPirates)
            UpdateAdjacentPiracy();
    }
}

void CProvince::RemoveUnit(CGXUnit* unit)
{
    if (!unit || id == 0)
        return;
    // Makes the same choice between port and list as AddUnit did, so a port must be emptied before
    // it is taken away, as DestroySettlement does.
    if (unit->isNaval() && port)
        port->Leave(unit);
    else if (units)
        units->Remove(units->Find(unit));
    // The fleet has to be out of the list first, or the recounts would still include it.
    if (unit->isNaval()) {
        UpdateAdjacentBlockades();
        if (unit->GetCountry() && unit->GetCountry()->GetCountryID() == kPirates)
            UpdateAdjacentPiracy();
    }
}

CGXUnit* CProvince::GetUnit() const { return units->IsEmpty() ? nullptr : *units->Begin(); }

int CProvince::GetNumOfOurUnits(CGXCountryID cid) const
{
    int n = 0;
    for (CGXUnit* u : *units)
        if (u && u->GetCountry() && u->GetCountry()->GetCountryID() == cid)
            ++n;
    return n;
}

// Sums what the country's fleets carry, not the fleets themselves: two fleets with 3 and 1 units
// on board give 4. Armies standing on their own add nothing.
int CProvince::GetNumOfOurLoadedArmies(CGXCountryID cid) const
{
    int n = 0;
    for (CGXUnit* u : *units)
        if (u && u->isNaval() && u->GetCountry() && u->GetCountry()->GetCountryID() == cid)
            n += u->GetFleet()->GetUnitsOnBoard();
    return n;
}

void CProvince::GetTroopStrength(CGXCountry& country, int& enemy, int& neutral, int& friendly) const
{
    // The results start from zero on each call, so a caller cannot add up several provinces in the
    // same variables.
    enemy = neutral = friendly = 0;
    for (CGXUnit* u : *units) {
        if (!u || !u->GetCountry())
            continue;
        const CGXCountryID o = u->GetCountry()->GetCountryID();
        // Enemy is asked before friend, and whatever is neither counts as neutral. Units without a
        // country were skipped above and appear in none of the three.
        if (country.IsEnemy(o))
            enemy += u->GetUnitSize();
        else if (country.IsFriend(o))
            friendly += u->GetUnitSize();
        else
            neutral += u->GetUnitSize();
    }
}

namespace {

CGXCountry* CountryAt(CGXCountryID id)
{
    return id >= 0 && id < CGXCountry::kSlots ? CGXCountry::_pCountry[id] : nullptr;
}

// The smaller rank wins; on equal ranks the one found first stays.
void KeepHigher(CGXLeader*& best, CGXLeader* l)
{
    if (l && (!best || l->rank < best->rank))
        best = l;
}

// One walk serves both the friendly and the enemy search; counts takes a country id and says
// whether its units take part. A missing list simply yields no leader.
template <class Counts>
CGXLeader* HighestLeaderOf(const CGXUnitList* units, Counts counts)
{
    CGXLeader* best = nullptr;
    if (!units)
        return best;
    for (CGXUnit* u : *units)
        if (u && u->GetCountry() && counts(u->GetCountry()->GetCountryID()))
            KeepHigher(best, u->GetHighestRanking());
    return best;
}

}  // namespace

CGXLeader* CProvince::GetFriendlyHighestLeader(CGXCountryID cid) const
{
    CGXCountry* c = CountryAt(cid);
    if (!c)
        return nullptr;
    return HighestLeaderOf(units, [c](CGXCountryID o) { return c->IsFriend(o); });
}

CGXLeader* CProvince::GetEnemyHighestLeader(CGXCountryID cid) const
{
    CGXCountry* c = CountryAt(cid);
    if (!c)
        return nullptr;
    return HighestLeaderOf(units, [c](CGXCountryID o) { return c->IsEnemy(o); });
}

// Adds up fire in power1 and shock in power2 over the neighbouring land provinces; this province
// itself is left out. The leader returned is the single best of all those neighbours, or null if
// none is found.
CGXLeader* CProvince::GetAdjacentEnemyPower(CGXCountry& country, float& power1, float& power2) const
{
    power1 = power2 = 0.0f;
    CGXLeader* best = nullptr;
    for (int i = 0; i < neighborCount; ++i) {
        CProvince* q = Neighbor(*this, i);
        if (!q || !q->IsLand() || !q->units)
            continue;
        float fire = 0.0f, shock = 0.0f;
        KeepHigher(best, q->units->GetEnemyPower(country, fire, shock));
        power1 += fire;
        power2 += shock;
    }
    return best;
}

// Units in retreat do not count here, while IsOccupiedByEnemy counts them too.
bool CProvince::HasEnemyUnits(CGXCountryID cid) const
{
    for (CGXUnit* u : *units)
        if (u && u->GetCountry() && u->GetCountry()->IsEnemy(cid) && !u->IsRetreating())
            return true;
    return false;
}

bool CProvince::IsOccupiedByEnemy(CGXCountryID cid) const
{
    for (CGXUnit* u : *units)
        if (u && CountsAsEnemy(cid, u->GetCountry()))
            return true;
    return false;
}

// ------------------------------------------------------------ sieges

bool CProvince::UnderSiege() const { return city && city->UnderSiege(); }

CGXCountry* CProvince::GetSiegeLeader() const
{
    if (!city || !city->siegeCombat)
        return nullptr;
    return city->siegeCombat->GetAttacker() ? city->siegeCombat->GetAttacker()->GetLeadingCountry() : nullptr;
}

// The cast drops any fraction: 1.9 reads as 1 and 0.9 as 0, so a fortress worn below a full level
// no longer stops anyone in EnemyFortress.
int CProvince::GetFortressLevel() const { return city ? static_cast<int>(city->fortress.level) : 0; }

bool CProvince::HasEnemyFortress(CGXCountryID cid) const { return EnemyFortress(*this, cid); }

// ------------------------------------------------------------ safety

bool CProvince::IsClearLand(CGXCountryID cid) const
{
    return IsLand() && !IsOccupiedByEnemy(cid) && !EnemyFortress(*this, cid);
}

// Clear land with no enemy units on the land next to it. Enemy fortresses in the neighbours are
// not looked at, only their units.
bool CProvince::IsBenignLand(CGXCountryID cid) const
{
    if (!IsClearLand(cid))
        return false;
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i); n && n->IsLand() && n->IsOccupiedByEnemy(cid))
            return false;
    return true;
}

// Differs from IsBenignLand only in not asking about a fortress here: a province with an enemy
// fortress but no enemy units in or beside it is safe, yet not benign.
bool CProvince::IsSafeLand(CGXCountryID cid) const
{
    if (!IsLand() || IsOccupiedByEnemy(cid))
        return false;
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i); n && n->IsLand() && n->IsOccupiedByEnemy(cid))
            return false;
    return true;
}

bool CProvince::IsFriendlyLand(CGXCountryID cid) const
{
    // The range test must stand before discoveredBy is indexed with the id.
    if (!IsLand() || cid < 0 || cid >= kCountries || !discoveredBy[cid] || IsOccupiedByEnemy(cid))
        return false;
    // Holding the province is enough, whatever the owner thinks; otherwise it must be unowned or
    // its owner must have access with the country.
    if (controller && controller->GetCountryID() == cid)
        return true;
    return !owner || owner->HasAccessWith(cid);
}

bool CProvince::IsFriendlySea(CGXCountryID cid) const { return terrain >= kTerrainSea && !IsOccupiedByEnemy(cid); }

bool CProvince::IsClearSea(CGXCountryID cid) const { return area == kSeaArea && !IsOccupiedByEnemy(cid); }

// Takes the first match in neighbour order rather than comparing candidates. The second pass is
// looser: it no longer asks for land or for quiet surroundings, only for no enemy units and no
// enemy fortress.
CProvince* CProvince::GetBestRetreat(CGXCountryID cid) const
{
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i); n && n->IsBenignLand(cid))
            return n;
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i); n && !EnemyFortress(*n, cid) && !n->IsOccupiedByEnemy(cid))
            return n;
    return nullptr;
}

// ------------------------------------------------------------ blockade and piracy

namespace {

// The port's blockade flag from the enemy warships in its sea zone, with the
// notices of a change; answers whether the owner's share of blockaded ports
// is to be counted again (a port with a controller and an owner).
bool UpdateBlockadeFlag(CProvince& p)
{
    if (!p.port || !p.controller) {
        p.blockade = 0;
        return false;
    }
    float s = 0.0f;
    if (CProvince::IsValidSlot(p.portSeaZone)) {
        for (CGXUnit* u : *CProvince::GetProvince(p.portSeaZone)->units) {
            if (!u || !u->isNaval() || u->IsInCombat() || u->IsRetreating() || !u->GetCountry())
                continue;
            if (!u->GetCountry()->IsEnemy(p.controller->GetCountryID()) ||
                !u->GetCountry()->m_pTechnology->MayBlockade())
                continue;
            // Each fleet is rounded up on its own before adding, and galleys weigh half. A fleet
            // with 3.2 warships and 2.1 galleys gives 4 + 1.5 = 5.5, enough to blockade alone; two
            // fleets of 2.1 warships give 6.
            s += std::ceil(u->GetFleet()->GetWarships()) + 0.5f * std::ceil(u->GetFleet()->GetGalleys());
        }
    }
    // The flag is tested as well as the sum, so a notice goes out only when the state turns, not
    // on each recount.
    if (s >= 5.0f) {
        if (p.blockade == 0) {
            p.blockade = 1;
            CGXNotices::NotifyBlockade(p, true);
        }
    } else if (p.blockade == 1) {
        p.blockade = 0;
        CGXNotices::NotifyBlockade(p, false);
    }
    return p.owner != nullptr;
}

// A pass over many ports counts each owner's share once for as long as no
// flag changes. A count reads only the owner's provinces, their ports and
// flags and its capital; while the flags stay, the pass writes nothing else,
// so a second count of the same owner would store the same share. A flag
// that changes lets notices and supply run, which may change anything: from
// there every owner is counted again.
class OwnerShares {
public:
    void Forget() { m_count = 0; }
    void Count(CGXCountry& owner)
    {
        for (int i = 0; i < m_count; ++i)
            if (m_counted[i] == &owner)
                return;
        owner.CalcBlockadedPercent();
        // Once the table is full, further owners are just counted each time they come up; that
        // costs time but changes no share.
        if (m_count < kHeld)
            m_counted[m_count++] = &owner;
    }

private:
    static constexpr int kHeld = 16;
    CGXCountry* m_counted[kHeld];
    int m_count = 0;
};

// One port of a pass: its flag, then its owner's share.
void UpdateBlockadeInPass(CProvince& p, OwnerShares& shares, bool updateSupply)
{
    // Remembered because the flag function answers whether to count the owner, not whether the
    // flag changed.
    const int before = p.blockade;
    const bool count = UpdateBlockadeFlag(p);
    const bool changed = p.blockade != before;
    // Must come before the count, so that an owner already counted in this pass is counted again
    // with the new flag.
    if (changed)
        shares.Forget();
    if (count)
        shares.Count(*p.owner);
    if (changed && updateSupply) {
        p.UpdateSupply(p.controller);
        // The supply update ran after this owner was counted, so that share may be outdated as
        // well.
        shares.Forget();
    }
}

}  // namespace

void CProvince::UpdateBlockade()
{
    // A true answer implies an owner, so the pointer needs no test of its own.
    if (UpdateBlockadeFlag(*this))
        owner->CalcBlockadedPercent();
}

void CProvince::UpdateAllBlockade(CGXCountry* country)
{
    if (!country || !CGameMapProvince::Province)
        return;
    OwnerShares shares;
    for (int pid : country->m_controlledProvinces)
        if (IsValidSlot(pid))
            UpdateBlockadeInPass(*GetProvince(pid), shares, false);
}

// Recounts the port of each neighbour. A neighbour reads the fleets of its own portSeaZone, which
// need not be this province.
void CProvince::UpdateAdjacentBlockades()
{
    if (!shoreSea)
        return;
    OwnerShares shares;
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i))
            UpdateBlockadeInPass(*n, shares, true);
}

void CProvince::UpdatePiracy()
{
    // Counted afresh rather than adjusted, so repeated calls agree, and a province without a sea
    // zone or controller ends at zero.
    piracy = 0;
    if (!portSeaZone || !IsValidSlot(portSeaZone) || !controller)
        return;
    for (CGXUnit* u : *GetProvince(portSeaZone)->units) {
        if (!u || !u->GetCountry() || u->GetCountry()->GetCountryID() != kPirates || u->IsInCombat() || u->IsRetreating())
            continue;
        // Rounded up per fleet, so 1.2 warships count as 2. Galleys add nothing here, unlike in
        // the blockade.
        if (const CGXNavalUnit* fleet = u->GetFleet())
            piracy += static_cast<int32_t>(std::ceil(fleet->GetWarships()));
    }
}

void CProvince::UpdateAdjacentPiracy()
{
    if (!shoreSea)
        return;
    for (int i = 0; i < neighborCount; ++i)
        if (CProvince* n = Neighbor(*this, i))
            n->UpdatePiracy();
}

// ------------------------------------------------------------ strategic value

void CProvince::DetemineStrategicValue()
{
    // Cleared first, so sea and unowned provinces keep the value 0.
    strategicValue = 0;
    if (terrain >= kTerrainSea || !owner)
        return;
    const int n = neighborCount;
    int v = n / 2;
    // An owner area of a single province is worth more: with 5 neighbours the base is 12 instead
    // of 2, and with none it is 4 instead of 0.
    if (ownerArea && ownerArea->provinces.GetSize() < 2)
        v = n ? n / 2 + 10 : n / 2 + 4;
    for (int i = 0; i < n; ++i) {
        CProvince* q = Neighbor(*this, i);
        // Each neighbour under another controller adds 1 plus twice its fortress level. With 5
        // neighbours, a larger area and two such neighbours of levels 0 and 3, the value is 2 + 1
        // + 7 = 10.
        if (q && q->controller && q->controller != controller)
            v += 2 * q->GetFortressLevel() + 1;
    }
    strategicValue = v;
}
