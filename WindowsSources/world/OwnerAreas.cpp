/*
 * Groups the provinces into connected areas, land by owner and water by kind, and counts the
 * borders between areas. InitAllOwnerAreas fills the areas first and counts borders once the
 * provinces know their area. Later NotifyOwnerChanged keeps this in step: it takes a province out
 * of its old area, splits what fell apart, joins the new owner's areas that the province connects,
 * and adds it there. A province's ownerArea and its area's province list must agree, and a border
 * is counted on both sides. Countries list their land areas; the static lists here hold the seas
 * and lakes.
 */
#include "world/OwnerAreas.h"

#include <unordered_map>
#include <vector>

#include "Elements/Logging.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/Notices.h"
#include "world/City.h"

CList<CGXSeaArea*> CGXOwnerArea::_SeaList;
CList<CGXLakeArea*> CGXOwnerArea::_LakeList;

namespace {

constexpr int kSeaArea = 148;
constexpr int kLakeArea = 149;

// The counted neighbours of p (the river-strip entries after them are not
// borders).
template <class F>
void ForAdjacent(CProvince& p, F f)
{
    for (int i = 0; i < p.neighborCount; ++i) {
        const int id = p.neighbors[i].id;
        if (CProvince::IsMapProvince(id))
            f(*CProvince::GetProvince(id));
    }
}

// Every adjacent pair of provinces counts once on each side, so both counts must move together.
void ChangeBorder(CGXOwnerArea& x, CGXOwnerArea& y, int d)
{
    x.ModifyNeighborCount(y, d);
    y.ModifyNeighborCount(x, d);
}

// Unlinks and frees every entry of the list that points to the area.
void DropEntriesFor(CGXNeighborAreaList& list, CGXOwnerArea* area)
{
    for (auto it = list.Begin(); !it.IsEnd();) {
        auto next = it.Next();
        if ((*it)->area == area) {
            // Unlike ModifyNeighborCount, this drops the entry whatever its count and sends no
            // notice.
            CGXNeighborArea* entry = *it;
            list.Remove(it);
            delete entry;
        }
        it = next;
    }
}

// Cleanup clears the ownerArea of the provinces first, so none is left pointing to the freed area.
// Taking the area out of its country's list and out of other areas' neighbour lists is the
// caller's work.
void DestroyArea(CGXOwnerArea* area)
{
    area->Cleanup();
    delete area;
}

}  // namespace

// ---------------------------------------------------------------- lists

CGXNeighborAreaList::Iterator CGXNeighborAreaList::Find(CGXOwnerArea& area) const
{
    for (auto it = Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->area == &area)
            return it;
    return Iterator(nullptr);
}

// The list owns its entries but not the areas they point to.
void CGXNeighborAreaList::FreeAll()
{
    for (CGXNeighborArea* e : *this)
        delete e;
    RemoveAll();
}

// ---------------------------------------------------------------- area

CGXOwnerArea::~CGXOwnerArea() { neighbors.FreeAll(); }

// Does not set the province's ownerArea; the caller does that alongside.
void CGXOwnerArea::AddProvince(CProvince& p)
{
    if (!provinces.Contains(&p))
        provinces.Append(&p);
}

bool CGXOwnerArea::RemoveProvince(CProvince& p)
{
    auto it = provinces.Find(&p);
    if (it.IsEnd())
        return false;
    provinces.Remove(it);
    return true;
}

// The first province answers for the whole area, which holds only while all its provinces have one
// owner. An empty area has none.
CGXCountry* CGXOwnerArea::GetOwner() const
{
    return provinces.IsEmpty() ? nullptr : (*provinces.Begin())->owner;
}

bool CGXOwnerArea::IsAdjacent(CGXCountry& country) const
{
    for (CGXNeighborArea* e : neighbors)
        if (e->area->IsLand() && e->area->GetOwner() == &country)
            return true;
    return false;
}

void CGXOwnerArea::ClearAllVisited()
{
    // Depth first in list order, without recursion.
    visited = 0;
    std::vector<std::pair<CGXOwnerArea*, CGXNeighborAreaList::Iterator>> walk{{this, neighbors.Begin()}};
    while (!walk.empty()) {
        auto& [area, it] = walk.back();
        if (it.IsEnd()) {
            walk.pop_back();
            continue;
        }
        CGXOwnerArea* next = (*it)->area;
        // Stepped on before the push below, which may move the vector's storage and leave area and
        // it dangling.
        it = it.Next();
        // Only marked areas are entered, and the mark is cleared on entry, so the walk ends even
        // where areas border in a ring. A marked area that can be reached only through unmarked
        // ones keeps its mark.
        if (next->visited) {
            next->visited = 0;
            walk.push_back({next, next->neighbors.Begin()});
        }
    }
}

int CGXOwnerArea::GetCount(CGXOwnerArea& other) const
{
    auto it = neighbors.Find(other);
    return it.IsEnd() ? 0 : (*it)->count;
}

// Changes this side only. An entry exists only while its count is at least 1: with a count of 2, a
// delta of -1 leaves 1, and another removes the entry and sends the notice. A negative delta
// without an entry does nothing, and an area is never its own neighbour.
void CGXOwnerArea::ModifyNeighborCount(CGXOwnerArea& other, int delta)
{
    if (!other.IsLand() && !other.IsLake() && !other.IsSea())
        HX_assert_failed("Area.IsLand() or Area.IsLake() or Area.IsSea()", "areas", 805);
    if (&other == this)
        return;
    auto it = neighbors.Find(other);
    if (!it.IsEnd()) {
        CGXNeighborArea* entry = *it;
        entry->count += delta;
        if (entry->count >= 1)
            return;
        neighbors.Remove(it);
        delete entry;
        CGXNotices::NotifyAreaNeighborRemoved(*this, other);
        return;
    }
    if (delta >= 1) {
        neighbors.Append(new CGXNeighborArea{&other, delta});
        CGXNotices::NotifyAreaNeighborAdded(*this, other);
    }
}

// Counts pairs of provinces, not distinct neighbours: if one province touches two of another
// area's provinces and a second touches one, the count is 3. Only this side is filled, so each
// area needs its own call.
void CGXOwnerArea::BuildNeighborList()
{
    neighbors.FreeAll();
    for (CProvince* p : provinces)
        ForAdjacent(*p, [this](CProvince& q) {
            if (q.ownerArea && q.ownerArea != this)
                ModifyNeighborCount(*q.ownerArea, 1);
        });
}

void CGXOwnerArea::Cleanup()
{
    for (CProvince* p : provinces)
        if (p->ownerArea == this)
            p->ownerArea = nullptr;
    provinces.RemoveAll();
    neighbors.FreeAll();
}

CGXOwnerArea* CGXOwnerArea::GetAdjacentArea(CProvince& p, CGXCountry& country)
{
    CGXOwnerArea* found = nullptr;
    ForAdjacent(p, [&](CProvince& q) {
        if (!found && q.owner == &country && q.ownerArea)
            found = q.ownerArea;
    });
    return found;
}

// Fills outward from start with an explicit stack, so a large area cannot exhaust the call stack.
// The start province itself is not tested; the caller picks one that suits the kind and has no
// area yet.
void CGXOwnerArea::BuildArea(CProvince& start)
{
    CGXCountry* owner = start.owner;
    struct Frame {
        CProvince* p;
        int next;
    };
    auto take = [&](CProvince& p) {
        AddProvince(p);
        p.ownerArea = this;
    };
    auto fits = [&](const CProvince& from, const CProvince& q) {
        // An ownerArea already set also means taken by this very fill, so no province is taken
        // twice and the loop ends.
        if (q.owner != owner || q.ownerArea)
            return false;
        switch (kind) {
        case kLand:
            return q.terrain <= kTerrainMarsh;
        case kLake:
            return q.area == kLakeArea;
        case kSea:
            // Each step must stay in the region it came from, so a whole sea area lies in the
            // region of its start.
            return q.area == kSeaArea && q.region == from.region;
        default:
            return false;
        }
    };
    take(start);
    std::vector<Frame> stack{{&start, 0}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.p->neighborCount) {
            stack.pop_back();
            continue;
        }
        // The position moves on before the push below, which may invalidate f.
        const int id = f.p->neighbors[f.next++].id;
        if (!CProvince::IsMapProvince(id))
            continue;
        CProvince& q = *CProvince::GetProvince(id);
        if (!fits(*f.p, q))
            continue;
        take(q);
        stack.push_back({&q, 0});
    }
}

void CGXOwnerArea::InitAllOwnerAreas()
{
    if (!CGameMapProvince::Province)
        return;
    for (CGXCountry* c : CGXCountry::_pCountry) {
        if (!c)
            continue;
        for (int id : c->m_ownedProvinces) {
            if (!CProvince::IsMapProvince(id))
                continue;
            CProvince& p = *CProvince::GetProvince(id);
            // An earlier fill from another province of this country has already reached it.
            if (p.ownerArea)
                continue;
            auto* area = new CGXLandArea;
            area->BuildArea(p);
            c->AddLandArea(*area);
        }
    }
    for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
        CProvince& p = *CProvince::GetProvince(id);
        if (p.ownerArea)
            continue;
        if (p.area == kSeaArea) {
            auto* sea = new CGXSeaArea;
            _SeaList.Append(sea);
            sea->BuildArea(p);
        } else if (p.area == kLakeArea) {
            auto* lake = new CGXLakeArea;
            _LakeList.Append(lake);
            lake->BuildArea(p);
        }
    }
    // Borders come last because BuildNeighborList passes over provinces without an area; counted
    // during the fills, borders to areas not yet built would be missed.
    for (CGXSeaArea* a : _SeaList)
        a->BuildNeighborList();
    for (CGXLakeArea* a : _LakeList)
        a->BuildNeighborList();
    for (int i = 1; i < CGXCountry::kSlots; ++i)
        if (CGXCountry* c = CGXCountry::_pCountry[i])
            for (CGXLandArea* a : c->m_landAreas)
                a->BuildNeighborList();
}

void CGXOwnerArea::CleanupAllOwnerAreas()
{
    if (CGameMapProvince::Province) {
        for (int id = 1; id < CGameMapProvince::kSaved; ++id) {
            CProvince& p = *CProvince::GetProvince(id);
            // Destroying an area clears the ownerArea of all its provinces, so its other provinces
            // find null here and the area is freed once.
            if (p.ownerArea)
                DestroyArea(p.ownerArea);
        }
    }
    // The lists now hold only pointers to freed areas and are emptied without deleting again.
    for (CGXCountry* c : CGXCountry::_pCountry)
        if (c)
            c->m_landAreas.RemoveAll();
    _SeaList.RemoveAll();
    _LakeList.RemoveAll();
}

// ---------------------------------------------------------------- land

namespace {

// An area of colonies only builds nothing; else one province that can take
// at least one unit of the kind is enough.
template <class Limit>
bool AnyProvinceBuilds(const CGXLandArea& area, Limit limit)
{
    // An empty area ends here too, as 0 equals 0.
    if (area.colonies == area.provinces.GetSize())
        return false;
    for (CProvince* p : area.provinces)
        if (p && limit(*p) >= 1)
            return true;
    return false;
}

}  // namespace

bool CGXLandArea::CanBuildArmy() const
{
    return AnyProvinceBuilds(*this, [](const CProvince& p) { return p.GetArmyBuildLimit(); });
}

bool CGXLandArea::CanBuildFleet() const
{
    return AnyProvinceBuilds(*this, [](const CProvince& p) { return p.GetFleetBuildLimit(); });
}

CProvince* CGXLandArea::GetBiggestPort() const
{
    if (colonies == provinces.GetSize())
        return nullptr;
    CProvince* best = nullptr;
    int bestLimit = 0;
    for (CProvince* p : provinces) {
        if (!p || !p->port || p->controller != p->owner)
            continue;
        const int limit = p->GetFleetBuildLimit();
        // Strictly greater, so the first of equal ports wins: limits 3, 5, 5 give the second port.
        if (limit >= 1 && limit > bestLimit) {
            best = p;
            bestLimit = limit;
        }
    }
    return best;
}

bool CGXLandArea::HasBiggestPort() const
{
    if (colonies == provinces.GetSize())
        return false;
    for (const CProvince* p : provinces)
        if (p && p->port && p->controller == p->owner && p->MayRaiseUnits())
            return true;
    return false;
}

// A province without a city counts as a colony.
bool CGXLandArea::CountsAsColony(const CProvince& p) { return !p.city || p.city->isColony(); }

void CGXLandArea::AddProvince(CProvince& p)
{
    if (provinces.Contains(&p))
        return;
    provinces.Append(&p);
    if (CountsAsColony(p))
        ++colonies;
}

// The counter follows the province's state at this moment, which must be the state it was last
// counted with.
bool CGXLandArea::RemoveProvince(CProvince& p)
{
    if (!CGXOwnerArea::RemoveProvince(p))
        return false;
    if (CountsAsColony(p))
        --colonies;
    return true;
}

void CGXLandArea::UpgradeColonyCounter(CProvince& p)
{
    if (CountsAsColony(p))
        ++colonies;
}

// Tests the state at the time of the call, as UpgradeColonyCounter does. Called before a change of
// the city, with the other called after it, the two leave the counter right whichever way the
// change went.
void CGXLandArea::DowngradeColonyCounter(CProvince& p)
{
    if (CountsAsColony(p))
        --colonies;
}

bool CGXLandArea::HasCapital() const
{
    CGXCountry* owner = GetOwner();
    if (!owner)
        return false;
    CProvince* capital = owner->GetCapitalProvince();
    return capital && capital->ownerArea == this;
}

CGXLandArea* CGXLandArea::GetClosestArea(CGXCountry& country, CProvince& p)
{
    if (p.ownerArea && p.ownerArea->GetOwner() == &country && p.ownerArea->GetLandArea())
        return p.ownerArea->GetLandArea();
    CGXLandArea* best = nullptr;
    long long bestDistance = 0;
    // Distance is measured to the first province of each area, not to its nearest one. On a tie
    // the earlier area stays, and null comes back when the country has no area with provinces.
    for (CGXLandArea* a : country.m_landAreas) {
        if (a->provinces.IsEmpty())
            continue;
        const CProvince* first = *a->provinces.Begin();
        const long long dx = first->unitX - p.unitX, dy = first->unitY - p.unitY;
        // The product is taken in 64 bits: a gap of 50000 squared is 2500000000, more than a
        // 32-bit int holds.
        const long long d = dx * dx + dy * dy;
        if (!best || d < bestDistance) {
            best = a;
            bestDistance = d;
        }
    }
    return best;
}

// Moves the provinces and borders over but leaves the emptied area alive; the caller drops the
// entries that still name it, unlists it and deletes it.
void CGXLandArea::Join(CGXLandArea& absorbed)
{
    for (CProvince* p : absorbed.provinces) {
        AddProvince(*p);
        p->ownerArea = this;
    }
    absorbed.provinces.RemoveAll();
    absorbed.colonies = 0;
    for (CGXNeighborArea* e : absorbed.neighbors) {
        CGXOwnerArea* x = e->area;
        // A border between the two areas becomes interior and is not carried over.
        if (x == this)
            continue;
        // The counts add up: 2 borders of this area with x and 3 of the absorbed one give 5. The
        // lines below do the same on the side of x, from its own count.
        ModifyNeighborCount(*x, e->count);
        const int c = x->GetCount(absorbed);
        if (c > 0) {
            x->ModifyNeighborCount(*this, c);
            x->ModifyNeighborCount(absorbed, -c);
        }
    }
    absorbed.neighbors.FreeAll();
}

void CGXLandArea::TrySplit(CProvince& lost, CGXCountry& owner)
{
    // The remaining provinces regrouped by connectivity (the lost
    // province's neighbours alone cannot tell a chain A-B-C losing B apart
    // from a ring).
    std::vector<CProvince*> members;
    // A copy in list order, because RemoveProvince changes the list while the groups are moved
    // out.
    for (CProvince* p : provinces)
        members.push_back(p);
    // Group of each member (membership only: never iterated).
    std::unordered_map<const CProvince*, int> groupOf;
    std::vector<std::vector<CProvince*>> groups;
    for (CProvince* seed : members) {
        if (groupOf.count(seed))
            continue;
        const int g = static_cast<int>(groups.size());
        groups.emplace_back();
        std::vector<CProvince*> stack{seed};
        groupOf[seed] = g;
        while (!stack.empty()) {
            CProvince* p = stack.back();
            stack.pop_back();
            groups.back().push_back(p);
            ForAdjacent(*p, [&](CProvince& q) {
                // The lost province must have left the area already, or it would still link the
                // parts here.
                if (q.ownerArea == this && !groupOf.count(&q)) {
                    groupOf[&q] = g;
                    stack.push_back(&q);
                }
            });
        }
    }
    if (groups.size() <= 1)
        return;

    // The largest group keeps this area; on a tie the one holding the lost
    // province's first neighbour (in adjacency order) that stayed here.
    CProvince* firstNeighbor = nullptr;
    ForAdjacent(lost, [&](CProvince& q) {
        if (!firstNeighbor && q.ownerArea == this)
            firstNeighbor = &q;
    });
    size_t keep = 0;
    // With sizes 4, 6, 6 and the first neighbour in the third group, the second wins by size and
    // the third then takes the tie. If that neighbour is in the group of 4, the second stays.
    for (size_t g = 1; g < groups.size(); ++g) {
        const bool bigger = groups[g].size() > groups[keep].size();
        const bool holdsFirst = firstNeighbor && groupOf[firstNeighbor] == static_cast<int>(g);
        if (bigger || (groups[g].size() == groups[keep].size() && holdsFirst))
            keep = g;
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g == keep)
            continue;
        auto* split = new CGXLandArea;
        // In this area's list order.
        for (CProvince* p : members)
            if (groupOf[p] == static_cast<int>(g)) {
                RemoveProvince(*p);
                split->AddProvince(*p);
                p->ownerArea = split;
            }
        // Runs after the whole group has moved, so pairs inside the new area are not taken for
        // borders. If the group touches a sea 3 times and this area counted 7, this area keeps 4
        // and the new one gets 3.
        for (CProvince* p : split->provinces)
            ForAdjacent(*p, [&](CProvince& q) {
                if (q.ownerArea && q.ownerArea != split) {
                    ChangeBorder(*this, *q.ownerArea, -1);
                    ChangeBorder(*split, *q.ownerArea, 1);
                }
            });
        owner.AddLandArea(*split);
    }
}

void CGXLandArea::NotifyOwnerChanged(CProvince& p, CGXCountry* newOwner, CGXCountry* oldOwner, bool wasColony)
{
    CGXLandArea* oldArea = oldOwner && p.ownerArea ? p.ownerArea->GetLandArea() : nullptr;
    // With the owner unchanged only the colony counter can need work: it drops when a colony has
    // become a full city.
    if (oldOwner == newOwner && oldArea) {
        if (wasColony && p.city && !p.city->isColony())
            --oldArea->colonies;
        return;
    }
    if (oldArea) {
        // Takes back the borders p gave its old area. Pairs between p and the provinces that stay
        // were interior and become borders only at the end, if p joins another area.
        ForAdjacent(p, [&](CProvince& q) {
            if (q.ownerArea && q.ownerArea != oldArea)
                ChangeBorder(*oldArea, *q.ownerArea, -1);
        });
        oldArea->RemoveProvince(p);
        p.ownerArea = nullptr;
        if (oldArea->provinces.IsEmpty()) {
            for (CGXNeighborArea* e : oldArea->neighbors)
                DropEntriesFor(e->area->neighbors, oldArea);
            // Any entry left behind would point to a freed area, so the areas of all provinces and
            // countries are searched, not just the listed neighbours.
            for (int id = 1; id < CGameMapProvince::kSaved; ++id)
                if (CGXOwnerArea* a = CProvince::GetProvince(id)->ownerArea)
                    DropEntriesFor(a->neighbors, oldArea);
            for (CGXCountry* c : CGXCountry::_pCountry)
                if (c)
                    for (CGXLandArea* a : c->m_landAreas)
                        DropEntriesFor(a->neighbors, oldArea);
            oldOwner->RemoveLandArea(*oldArea);
            // The notice goes out while the area still exists, though already without provinces.
            CGXNotices::NotifyAreaRemoved(*oldArea);
            DestroyArea(oldArea);
        } else if (oldArea->provinces.GetSize() > 1) {
            oldArea->TrySplit(p, *oldOwner);
        }
    }
    // Without a new owner the province stays outside any area.
    if (!newOwner)
        return;
    CGXLandArea* current = nullptr;
    ForAdjacent(p, [&](CProvince& q) {
        if (q.owner != newOwner || !q.ownerArea || !q.ownerArea->GetLandArea())
            return;
        // Read afresh for each neighbour, since Join moves provinces to the survivor. If p touches
        // areas of 4, 7 and 2 provinces, the 7 absorbs the 4, the resulting 11 absorbs the 2, and
        // p makes it 14.
        CGXLandArea* area = q.ownerArea->GetLandArea();
        if (!current) {
            current = area;
            return;
        }
        if (area == current)
            return;
        CGXLandArea* survivor = area->provinces.GetSize() > current->provinces.GetSize() ? area : current;
        CGXLandArea* absorbed = survivor == area ? current : area;
        survivor->Join(*absorbed);
        // The remaining entries for the absorbed area must go before it is destroyed below.
        for (CGXNeighborArea* e : survivor->neighbors)
            DropEntriesFor(e->area->neighbors, absorbed);
        DropEntriesFor(survivor->neighbors, absorbed);
        newOwner->RemoveLandArea(*absorbed);
        CGXNotices::NotifyAreaRemoved(*absorbed);
        DestroyArea(absorbed);
        current = survivor;
    });
    if (!current)
        current = new CGXLandArea;
    current->AddProvince(p);
    p.ownerArea = current;
    // Counted only after p has its area, so neighbours in the same area are passed over.
    ForAdjacent(p, [&](CProvince& q) {
        if (q.ownerArea && q.ownerArea != current)
            ChangeBorder(*current, *q.ownerArea, 1);
    });
    // A size of 1 means the area was made just above, as a joined one already had a province; so
    // each area enters the country's list once.
    if (current->provinces.GetSize() == 1)
        newOwner->AddLandArea(*current);
}
