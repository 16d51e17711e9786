#include "military/UnitList.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "military/Combat.h"
#include "world/Province.h"
#include "world/Technology.h"

namespace {

int Up(float v) { return static_cast<int>(std::ceil(v)); }

bool EnemyOf(const CGXUnit* u, const CGXCountry& c)
{
    return u->GetCountry() && c.IsEnemy(u->GetCountry()->GetCountryID());
}

// The leader of the lowest rank number among the units' best leaders; the
// first on ties.
void Better(CGXLeader*& best, CGXLeader* l)
{
    if (l && (!best || l->rank < best->rank))
        best = l;
}

CGXCombat* CombatOf(const CGXUnit* u) { return u->GetBattle() ? u->GetBattle() : u->GetSiegeCombat(); }

}  // namespace

CGXUnitList::~CGXUnitList()
{
    for (CGXUnit* u : m_deleteAtUnlock)
        delete u;
}

void CGXUnitList::Delete(CGXUnit* unit)
{
    if (!unit)
        return;
    Remove(Find(unit));
    if (IsLocked()) {
        if (!m_deleteAtUnlock.Contains(unit))
            m_deleteAtUnlock.Append(unit);
        return;
    }
    delete unit;
}

void CGXUnitList::Unlock()
{
    CList<CGXUnit*>::Unlock();
    while (!m_deleteAtUnlock.IsEmpty()) {
        CGXUnit* u = *m_deleteAtUnlock.Begin();
        m_deleteAtUnlock.Remove(m_deleteAtUnlock.Begin());
        delete u;
    }
}

// ------------------------------------------------------------------ sums

int CGXUnitList::GetUnitSize() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        n += u->GetUnitSize();
    return n;
}

int CGXUnitList::GetTotalSize() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        n += u->GetTotalSize();
    return n;
}

float CGXUnitList::GetInternalSize() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        n += u->GetInternalUnitSize();
    return n;
}

float CGXUnitList::GetInternalTotalSize() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        n += u->GetInternalTotalSize();
    return n;
}

float CGXUnitList::GetMaintenanceCost() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        n += u->GetMaintenanceCost();
    return n;
}

float CGXUnitList::GetFireValue() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        n += u->GetFireValue();
    return n;
}

float CGXUnitList::GetShockValue() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        n += u->GetShockValue();
    return n;
}

float CGXUnitList::GetPower() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this) {
        n += u->GetPower();
        if (std::isnan(n))
            std::fprintf(stderr, "isnan problem in CGXUnitList::GetPower()\n");
    }
    return n;
}

int CGXUnitList::GetMyUnitSize(CGXCountry& c) const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (u->GetCountry() == &c)
            n += u->GetUnitSize();
    return n;
}

int CGXUnitList::GetEnemyUnitSize(CGXCountry& c) const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (EnemyOf(u, c))
            n += u->GetUnitSize();
    return n;
}

int CGXUnitList::GetUsedTPC() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXNavalUnit* f = u->GetFleet())
            n += f->GetUsedTPC();
    return n;
}

int CGXUnitList::GetTPC() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXNavalUnit* f = u->GetFleet())
            n += f->GetTPC();
    return n;
}

int CGXUnitList::GetAvailableTPC(CGXCountry& c) const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXNavalUnit* f = u->GetFleet(); f && u->GetCountry() == &c)
            n += f->GetFreeTPC();
    return n;
}

int CGXUnitList::GetWeight() const
{
    float i = 0.0f, c = 0.0f, a = 0.0f;
    for (CGXUnit* u : *this)
        if (const CGXLandUnit* army = u->GetArmy()) {
            i += army->GetInfantry();
            c += army->GetCavalry();
            a += army->GetArtillery();
        }
    return CGXLandUnit::Weight(Up(i), Up(c), Up(a));
}

int CGXUnitList::GetInf() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXLandUnit* a = u->GetArmy())
            n += Up(a->GetInfantry());
    return n;
}

int CGXUnitList::GetCav() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXLandUnit* a = u->GetArmy())
            n += Up(a->GetCavalry());
    return n;
}

int CGXUnitList::GetArt() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXLandUnit* a = u->GetArmy())
            n += Up(a->GetArtillery());
    return n;
}

int CGXUnitList::GetWarships() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXNavalUnit* f = u->GetFleet())
            n += Up(f->GetWarships());
    return n;
}

int CGXUnitList::GetGalleys() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXNavalUnit* f = u->GetFleet())
            n += Up(f->GetGalleys());
    return n;
}

int CGXUnitList::GetTransports() const
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (const CGXNavalUnit* f = u->GetFleet())
            n += Up(f->GetTransports());
    return n;
}

void CGXUnitList::GetEnemyStrength(CGXCountry& c, SLandForce& force, CGXLeader*& leader) const
{
    force = SLandForce{};
    leader = nullptr;
    for (CGXUnit* u : *this)
        if (CGXLandUnit* a = u->GetArmy(); a && EnemyOf(u, c)) {
            force.infantry += Up(a->GetInfantry());
            force.cavalry += Up(a->GetCavalry());
            force.artillery += Up(a->GetArtillery());
            Better(leader, u->GetHighestRanking());
        }
}

void CGXUnitList::GetEnemyStrength(CGXCountry& c, SNavalForce& force, CGXLeader*& leader) const
{
    force = SNavalForce{};
    leader = nullptr;
    for (CGXUnit* u : *this)
        if (CGXNavalUnit* f = u->GetFleet(); f && EnemyOf(u, c)) {
            force.warships += Up(f->GetWarships());
            force.galleys += Up(f->GetGalleys());
            force.transports += Up(f->GetTransports());
            Better(leader, u->GetHighestRanking());
        }
}

void CGXUnitList::GetLoadedArmySize(CGXCountryID country, SLandForce& force) const
{
    force = SLandForce{};
    for (CGXUnit* u : *this)
        if (const CGXNavalUnit* f = u->GetFleet(); f && u->GetCountry() && u->GetCountry()->GetCountryID() == country) {
            force.infantry += f->GetInfantryOnBoard();
            force.cavalry += f->GetCavalryOnBoard();
            force.artillery += f->GetArtilleryOnBoard();
        }
}

// -------------------------------------------------------- other queries

float CGXUnitList::GetMorale() const
{
    float weighted = 0.0f, size = 0.0f;
    for (CGXUnit* u : *this) {
        const float s = static_cast<float>(u->GetUnitSize());
        weighted += u->GetMorale() * s;
        size += s;
    }
    return size != 0.0f ? weighted / size : 0.0f;
}

void CGXUnitList::SetMorale(float morale)
{
    for (CGXUnit* u : *this)
        u->SetMorale(morale);
}

CGXLeader* CGXUnitList::GetHighestRankingLeader() const
{
    CGXLeader* best = nullptr;
    for (CGXUnit* u : *this)
        Better(best, u->GetHighestRanking());
    return best;
}

CGXLeader* CGXUnitList::GetMyPower(CGXCountry& c, float& fire, float& shock) const
{
    fire = shock = 0.0f;
    CGXLeader* best = nullptr;
    for (CGXUnit* u : *this)
        if (u->GetCountry() == &c) {
            fire += u->GetFireValue();
            shock += u->GetShockValue();
            Better(best, u->GetHighestRanking());
        }
    return best;
}

CGXLeader* CGXUnitList::GetEnemyPower(CGXCountry& c, float& fire, float& shock) const
{
    fire = shock = 0.0f;
    CGXLeader* best = nullptr;
    for (CGXUnit* u : *this)
        if (EnemyOf(u, c)) {
            fire += u->GetFireValue();
            shock += u->GetShockValue();
            Better(best, u->GetHighestRanking());
        }
    return best;
}

CGXCountry* CGXUnitList::GetLargestCountry() const
{
    int totals[kCountrySlotCount] = {};
    CGXCountry* largest = nullptr;
    int largestTotal = 0;
    for (CGXUnit* u : *this) {
        CGXCountry* c = u->GetCountry();
        if (!c)
            continue;
        const CGXCountryID id = c->GetCountryID();
        if (id < 0 || id >= static_cast<CGXCountryID>(kCountrySlotCount))
            continue;
        totals[id] += u->GetUnitSize();
        if (!largest || totals[id] > largestTotal) {
            largest = c;
            largestTotal = totals[id];
        } else if (largest == c) {
            largestTotal = totals[id];
        }
    }
    return largest;
}

CProvince* CGXUnitList::GetProvince() const
{
    int at = 0;
    for (CGXUnit* u : *this) {
        const int p = u->GetLocation();
        if (at == 0)
            at = p;
        else if (p != at)
            return nullptr;
    }
    return at != 0 && CProvince::IsValidSlot(at) ? CProvince::GetProvince(at) : nullptr;
}

CGXCombat* CGXUnitList::GetCombat() const
{
    CGXCombat* found = nullptr;
    for (CGXUnit* u : *this) {
        CGXCombat* c = CombatOf(u);
        if (!found)
            found = c;
        else if (c != found)
            return nullptr;
    }
    return found;
}

#define VT2_ANY(Name, test)                 \
    bool CGXUnitList::Name() const          \
    {                                       \
        for (CGXUnit* u : *this)            \
            if (test)                       \
                return true;                \
        return false;                       \
    }
VT2_ANY(InCombat, u->IsInCombat())
VT2_ANY(InSiege, u->inSiege())
VT2_ANY(InAssault, u->inAssault())
VT2_ANY(InCover, u->inCover())
VT2_ANY(IsRetreating, u->IsRetreating())
VT2_ANY(IsAnyMoving, u->HasPath())
VT2_ANY(IsSelected, u->IsSelected())
VT2_ANY(IsLand, u->isLand())
VT2_ANY(CanExplore, u->HasSpecialLeader())
VT2_ANY(HasConquistador, u->GetHighestRanking()->leaderType == GXLEADER_CONQUISTADOR)
VT2_ANY(HasExplorer, u->GetHighestRanking()->leaderType == GXLEADER_EXPLORER)
#undef VT2_ANY

bool CGXUnitList::IsParticipating(CGXCountry* c) const
{
    for (CGXUnit* u : *this)
        if (u->GetCountry() == c)
            return true;
    return false;
}

bool CGXUnitList::IsEnemy(CGXCountry* c) const
{
    if (!c || IsEmpty())
        return false;
    for (CGXUnit* u : *this)
        if (!u->GetCountry() || !u->GetCountry()->IsEnemy(c->GetCountryID()))
            return false;
    return true;
}

bool CGXUnitList::IsEnemy(CGXUnit* unit) const { return unit && IsEnemy(unit->GetCountry()); }

bool CGXUnitList::IsValidOpponent(CGXUnit* unit) const
{
    if (!unit || IsEmpty())
        return false;
    for (CGXUnit* u : *this)
        if (!u->IsValidOpponent(unit))
            return false;
    return true;
}

bool CGXUnitList::HaveAccess(CProvince& p) const
{
    for (CGXUnit* u : *this)
        if (!u->HaveAccess(p))
            return false;
    return true;
}

bool CGXUnitList::CanUnloadTo(CProvince& p) const
{
    for (CGXUnit* u : *this)
        if (CGXNavalUnit* f = u->GetFleet(); f && !f->CanUnload(p))
            return false;
    return true;
}

bool CGXUnitList::CanLoadArmy(CGXLandUnit& army) const
{
    int need = army.GetWeight();
    for (CGXUnit* u : *this) {
        const CGXNavalUnit* f = u->GetFleet();
        if (!f || u->IsInCombat() || u->GetCountry() != army.GetCountry() || u->GetAgent() != army.GetAgent())
            continue;
        need -= f->GetFreeTPC();
        if (need <= 0)
            return true;
    }
    return false;
}

bool CGXUnitList::CanLoadArmies(CGXUnitList& armies) const
{
    // One need per owner, the owners in the order they first occur.
    CGXCountry* owners[kCountrySlotCount];
    int need[kCountrySlotCount];
    int n = 0;
    for (CGXUnit* u : armies) {
        const CGXLandUnit* a = u->GetArmy();
        if (!a)
            continue;
        int k = 0;
        while (k < n && owners[k] != u->GetCountry())
            ++k;
        if (k == n) {
            if (n == static_cast<int>(kCountrySlotCount))
                continue;
            owners[n] = u->GetCountry();
            need[n++] = 0;
        }
        need[k] += a->GetWeight();
    }
    for (CGXUnit* u : *this) {
        const CGXNavalUnit* f = u->GetFleet();
        if (!f || u->IsInCombat())
            continue;
        for (int k = 0; k < n; ++k)
            if (owners[k] == u->GetCountry())
                need[k] -= f->GetFreeTPC();
    }
    for (int k = 0; k < n; ++k)
        if (need[k] > 0)
            return false;
    return true;
}

int CGXUnitList::GetLoadingWeight(CGXCountry& c, CProvince& sea) const
{
    int w = 0;
    for (int i = 0; i < sea.neighborCount; ++i) {
        const int id = sea.neighbors[i].id;
        if (id <= 0 || !CProvince::IsValidSlot(id))
            continue;
        const CProvince* land = CProvince::GetProvince(id);
        if (land->terrain >= 5 || !land->units)
            continue;
        for (CGXUnit* u : *land->units) {
            const CGXLandUnit* a = u->GetArmy();
            if (a && u->GetCountry() == &c && u->HasPath() && *u->GetPath().Begin() == sea.id)
                w += a->GetWeight();
        }
    }
    return w;
}

// ---------------------------------------------------------------- changes

CGXUnitList::Iterator CGXUnitList::Append(CGXUnit* unit)
{
    CProvince::WakeAnimation(animatedProvince);
    return CList<CGXUnit*>::Append(unit);
}

CGXUnitList::Iterator CGXUnitList::Prepend(CGXUnit* unit)
{
    CProvince::WakeAnimation(animatedProvince);
    return CList<CGXUnit*>::Prepend(unit);
}

CGXUnitList::Iterator CGXUnitList::InsertBefore(CGXUnit* unit, Iterator pos)
{
    CProvince::WakeAnimation(animatedProvince);
    return CList<CGXUnit*>::InsertBefore(unit, pos);
}

void CGXUnitList::MoveTo(CGXUnitList& other)
{
    for (CGXUnit* u : *this)
        other.Append(u);
    RemoveAll();
}

void CGXUnitList::AddMovementTo(int province, bool flag)
{
    // On the host an order is carried out as it is given, and what it sets
    // off can take units out of this list (a fleet that cannot sail ends
    // its transport, which gives its fleets back): the units as they stand
    // now, each ordered only while it is still in the list.
    std::vector<CGXUnit*> units;
    for (CGXUnit* u : *this)
        units.push_back(u);
    for (CGXUnit* u : units) {
        if (!Contains(u) || u->IsRetreating())
            continue;
        auto* e = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
        e->GetData()->unit = u->GetID();
        e->GetData()->province = static_cast<uint16_t>(province);
        e->GetData()->newDestination = flag ? 1 : 0;
        ProcessToHostEvent(e);
    }
}

void CGXUnitList::ApplyExtraAttrition(float factor)
{
    if (!CGXGame::IsHost())
        return;
    for (CGXUnit* u : *this) {
        const float losses = static_cast<float>(u->GetTotalSize()) * factor;
        if (losses > 0.0f && u->GetCountry()) {
            auto* e = new CGXUnitLossesEvent(_CGXEVT_UNITLOSSES_, u->GetCountry()->GetID());
            e->GetData()->unit = u->GetID();
            e->GetData()->amount = losses;
            e->GetData()->kind = GXLOSSES_ATTRITION;
            ProcessGlobalEvent(e);
        }
    }
}

void CGXUnitList::UpdateExiled()
{
    for (CGXUnit* u : *this) {
        CProvince* p = u->GetProvince();
        if (!u->isLand() || !p)
            continue;
        // The country's own rule: the unit's rule lets a unit stay wherever
        // it stands.
        u->SetExiled(!u->GetCountry() || !u->GetCountry()->HaveAccess(u->GetLocation()));
        if (!u->IsRetreating())
            u->ShowRegularFlag();
    }
}

// ------------------------------------------------------ armies and fleets

void CGXArmyList::Append(CGXLandUnit* army) { CGXUnitList::Append(army); }
int CGXArmyList::Remove(CGXLandUnit* army) { return CList<CGXUnit*>::Remove(Find(army)); }

float CGXArmyList::GetFireValueNoCav() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        if (CGXLandUnit* a = u->GetArmy())
            n += a->GetFireValueNoCav();
    return n;
}

float CGXArmyList::GetShockValueNoCav() const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        if (CGXLandUnit* a = u->GetArmy())
            n += a->GetShockValueNoCav();
    return n;
}

float CGXArmyList::GetPower(float fireWeight, float shockWeight) const
{
    float n = 0.0f;
    for (CGXUnit* u : *this)
        if (CGXLandUnit* a = u->GetArmy()) {
            n += a->GetPower(fireWeight, shockWeight);
            if (std::isnan(n))
                std::fprintf(stderr, "isnan problem in CGXArmyList::GetPower()\n");
        }
    return n;
}

int CGXArmyList::GetLandTechLevel() const
{
    CGXCountry* c = GetLargestCountry();
    return c ? c->GetLandTech().GetCurrentLevel() : 0;
}

int CGXArmyList::GetLandTechEra() const
{
    CGXCountry* c = GetLargestCountry();
    if (!c)
        return 0;
    if (c->GetCountryID() == CGXCountry::kRebels)
        if (CProvince* p = (*Begin())->GetProvince())
            c = c->GetRebelCountry(*p);
    return c->GetLandEra();
}

int CGXArmyList::GetSiegeValue() const
{
    int best = 0;
    for (CGXUnit* u : *this)
        best = std::max(best, u->GetBestSiegeLeader()->GetSiege());
    return best;
}

void CGXFleetList::Append(CGXNavalUnit* fleet) { CGXUnitList::Append(fleet); }
int CGXFleetList::Remove(CGXNavalUnit* fleet) { return CList<CGXUnit*>::Remove(Find(fleet)); }

int CGXFleetList::GetNavalTechLevel() const
{
    CGXCountry* c = GetLargestCountry();
    return c ? c->GetNavalTech().GetCurrentLevel() : 0;
}

int CGXFleetList::GetNavalTechEra() const
{
    CGXCountry* c = GetLargestCountry();
    return c ? c->GetNavalEra() : 0;
}

// -------------------------------------------------------------- selection

CGXSelectedUnitList::~CGXSelectedUnitList() { DeSelectAll(); }

void CGXSelectedUnitList::SelectUnit(CGXUnit* unit)
{
    if (!unit)
        return;
    Append(unit);
    unit->Selected();
}

void CGXSelectedUnitList::DeSelectUnit(CGXUnit* unit)
{
    if (!unit)
        return;
    Remove(Find(unit));
    unit->Deselected();
}

void CGXSelectedUnitList::DeSelectAll()
{
    for (CGXUnit* u : *this)
        u->Deselected();
    RemoveAll();
}

CGXUnit* CGXSelectedUnitList::IsLeaderHere(int leader) const
{
    for (CGXUnit* u : *this)
        if (static_cast<int>(u->GetHighestRanking()->GetID().number) == leader)
            return u;
    return nullptr;
}

bool CGXSelectedUnitList::InSameProvince() const
{
    if (IsEmpty())
        return false;
    const int first = (*Begin())->GetLocation();
    for (CGXUnit* u : *this)
        if (u->GetLocation() != first)
            return false;
    return true;
}

bool CGXSelectedUnitList::CanReorganise() const
{
    if (!InSameProvince())
        return false;
    for (CGXUnit* u : *this)
        if (u->IsInCombat() || u->HasPath())
            return false;
    return true;
}
