// The king's generals and admirals: one per land area of the country and
// per sea area next to them, made and ended as the areas come and go; the
// hand-over of the units no request took to the nearest of them; the
// garrison budget of their defence plans; and the provinces that may serve
// barrack and port requests again.
#include <vector>

#include "ai/Generals.h"
#include "ai/King.h"
#include "ai/MilitaryPlan.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "ai/ComputerPlayer.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

// The square is enough, since the distances are only compared with each other and with the small
// fixed scores for bordering areas.
float SquaredUnitDistance(const CProvince& a, const CProvince& b)
{
    const double dx = a.unitX - b.unitX, dy = a.unitY - b.unitY;
    return static_cast<float>(dx * dx + dy * dy);
}

// Stands for the position of the whole area when distances are measured; null for an area without
// provinces.
CProvince* FirstProvinceOf(const CGXOwnerArea& area)
{
    for (CProvince* p : area.provinces)
        if (p)
            return p;
    return nullptr;
}

// Looks only in the neighbour list of the first area. A null second area borders nothing, so
// callers may pass a province's area untested.
bool Borders(const CGXOwnerArea& a, CGXOwnerArea* b)
{
    return b && !a.neighbors.Find(*b).IsEnd();
}

// A unit that may be offered: not retreating, not deleted, not held by a
// battle or an assault (a cover or a siege does not hold it).
bool MayBeOffered(const CGXUnit& unit)
{
    if (unit.IsRetreating() || unit.IsDeleted())
        return false;
    return !unit.IsInCombat() || unit.inCover() || unit.inSiege();
}

// A copy without the null entries, which is why the loops over it use their pointers untested.
template <class T>
std::vector<T*> Copy(CList<T*>& list)
{
    std::vector<T*> out;
    for (T* v : list)
        if (v)
            out.push_back(v);
    return out;
}

}  // namespace

// ------------------------------------------------------ generals, admirals

CAIGeneral* CAIKing::GetGeneral(CGXLandArea& area)
{
    // Areas are matched by identity, and the first match in the list is the one returned.
    for (CAIGeneral* g : m_generals)
        if (g && g->GetOwnerArea() == &area)
            return g;
    return nullptr;
}

CAIAdmiral* CAIKing::GetAdmiral(CGXSeaArea& area)
{
    for (CAIAdmiral* a : m_admirals)
        if (a && a->GetOwnerArea() == &area)
            return a;
    return nullptr;
}

// Invasion generals stand in the same list and count too, so an area that has one gets no ordinary
// general besides, and the other way round.
bool CAIKing::HasGeneralFor(CGXLandArea& area) { return GetGeneral(area) != nullptr; }

// Null both when the area has no general and when its general has no base.
CProvince* CAIKing::GetGeneralBase(CGXLandArea& area)
{
    CAIGeneral* g = GetGeneral(area);
    return g ? g->GetBase() : nullptr;
}

CProvince* CAIKing::GetAdmiralBase(CGXSeaArea& area)
{
    CAIAdmiral* a = GetAdmiral(area);
    return a ? a->GetBase() : nullptr;
}

namespace {

// Shared by both kinds of general. The new one is an agent of the king and in his list before
// Start runs. The general of the capital's area goes to the front, so the searches that keep the
// earlier entry on a tie prefer him.
template <class General>
void MakeGeneral(CAIKing& king, CList<CAIGeneral*>& generals, CGXLandArea& area)
{
    auto* g = new General(king);
    g->Create(static_cast<CAIAgent&>(king));
    king.AddAgent(*g);
    if (area.HasCapital())
        generals.Prepend(g);
    else
        generals.Append(g);
    g->Start(area);
}

}  // namespace

void CAIKing::AddGeneral(CGXLandArea& area)
{
    if (!HasGeneralFor(area))
        MakeGeneral<CAIGeneral>(*this, m_generals, area);
}

void CAIKing::AddInvasionGeneral(CGXLandArea& area)
{
    if (!HasGeneralFor(area))
        MakeGeneral<CAIInvasionGeneral>(*this, m_generals, area);
}

void CAIKing::AddAdmiral(CGXSeaArea& area)
{
    if (GetAdmiral(area))
        return;
    auto* a = new CAIAdmiral(*this);
    a->Create(static_cast<CAIAgent&>(*this));
    AddAgent(*a);
    // The admiral of a sea next to the capital's land area goes to the front of the list.
    // GiveToClosestAdmiral relies on this order when it favours the first admiral among the
    // bordering seas.
    CProvince* capital = GetCountry().GetCapitalProvince();
    if (capital && Borders(area, capital->ownerArea))
        m_admirals.Prepend(a);
    else
        m_admirals.Append(a);
    a->Start(area);
}

// Ends one general per call and tells whether there was one. After Cancel the pointer serves only
// to find the list entry, and the general is not touched again.
bool CAIKing::RemoveGeneral(CGXLandArea& area)
{
    CAIGeneral* g = GetGeneral(area);
    if (!g)
        return false;
    g->Cancel();
    // Its end takes it out of the list; make sure even when it had ended.
    m_generals.Remove(g);
    return true;
}

bool CAIKing::RemoveAdmiral(CGXSeaArea& area)
{
    CAIAdmiral* a = GetAdmiral(area);
    if (!a)
        return false;
    a->Cancel();
    m_admirals.Remove(a);
    return true;
}

// The general is made first, so that he is in the list by the time the tick for the new area is
// asked for.
void CAIKing::NotifyLandAreaAdded(CGXLandArea& area)
{
    if (!m_bActive)
        return;
    AddGeneral(area);
    TickLandAreaAdded();
}

// The loop comes to an end because each successful removal takes one general out of the list.
void CAIKing::NotifyLandAreaRemoved(CGXLandArea& area)
{
    // Every general of the area ends, an invasion general too.
    while (RemoveGeneral(area)) {
    }
}

void CAIKing::NotifySeaAreaAdded(CGXSeaArea& area)
{
    if (m_bActive)
        AddAdmiral(area);
}

void CAIKing::NotifySeaAreaRemoved(CGXSeaArea& area)
{
    // The sea may have stopped bordering one of our land areas only: its
    // admiral stays while another still borders it.
    for (CGXLandArea* land : GetCountry().m_landAreas)
        if (land && Borders(*land, &area))
            return;
    RemoveAdmiral(area);
}

// Divides a quarter between the defence plans of all generals, by the priority of each root plan.
// During a war nothing is changed and the plans keep the shares they had.
void CAIKing::HandleLandAreaAdded()
{
    if (GetCountry().AmIAtWar())
        return;
    std::vector<CAIMilitaryPlan*> plans;
    float sum = 0.0f;
    for (CAIGeneral* g : m_generals) {
        CAIMilitaryPlan* d = g ? g->GetDefendPlan() : nullptr;
        if (!d)
            continue;
        plans.push_back(d);
        sum += d->GetRootPlan().GetPriority();
    }
    // Keeps the division below from a sum of zero; with priorities that small the shares stay
    // close to 0.
    if (sum <= 0.1f)
        sum = 1.0f;
    // Example: priorities 30 and 10 give 30 * 0.25 / 40 = 0.1875 and 10 * 0.25 / 40 = 0.0625,
    // together 0.25.
    for (CAIMilitaryPlan* d : plans)
        d->SetDefenceShare(d->GetRootPlan().GetPriority() * 0.25f / sum);
}

// ------------------------------------------------------------------ units

bool CAIKing::AssignArmy(CGXLandUnit& army)
{
    // The army becomes the king's before it is merged, and the request tick comes last, so the
    // requests meet the merged state. An inactive king still takes the army but starts no tick.
    AcceptUnit(army);
    MergeArmy(army);
    if (m_bActive)
        TickResource(AI_RESOURCE_ARMY);
    return true;
}

bool CAIKing::AssignFleet(CGXNavalUnit& fleet)
{
    AcceptUnit(fleet);
    MergeFleet(fleet);
    if (m_bActive)
        TickResource(AI_RESOURCE_FLEET);
    return true;
}

void CAIKing::NotifyArmyFinishedCombat(CGXLandUnit& army)
{
    // An army under another agent, such as a plan, stays with that agent; only those the king
    // holds himself go back to the requests.
    if (army.GetAgent() != this || !MayBeOffered(army))
        return;
    MergeArmy(army);
    TickResource(AI_RESOURCE_ARMY);
}

void CAIKing::NotifyFleetFinishedCombat(CGXNavalUnit& fleet)
{
    if (fleet.GetAgent() != this || !MayBeOffered(fleet))
        return;
    MergeFleet(fleet);
    TickResource(AI_RESOURCE_FLEET);
}

// Offers the army to one general: the one of the area it stands in, or else the one with the
// lowest score. Bordering areas score 0 with the capital and 1 without, others the squared
// distance to their first province. Returns false when the army has no place, may not be offered,
// finds no general or is refused.
bool CAIKing::GiveToClosestGeneral(CGXLandUnit& army)
{
    CProvince* at = army.GetLocation() != 0 ? army.GetProvince() : nullptr;
    if (!at || !MayBeOffered(army))
        return false;
    CGXOwnerArea* u = at->ownerArea;
    CAIGeneral* best = nullptr;
    float bestScore = 0.0f;
    for (CAIGeneral* g : Copy(m_generals)) {
        // A general who has turned this army down is passed over, so a later call can reach the
        // next nearest.
        if (g->HasRejectedUnit(army))
            continue;
        CGXOwnerArea* area = g->GetOwnerArea();
        if (!area)
            continue;
        // The general on the spot decides alone: if he refuses, no other is asked in this call.
        if (area == u)
            return g->AssignArmy(army);
        float score;
        if (u && Borders(*u, area)) {
            score = area->GetLandArea() && area->GetLandArea()->HasCapital() ? 0.0f : 1.0f;
        } else if (CProvince* first = FirstProvinceOf(*area)) {
            score = SquaredUnitDistance(*at, *first);
        } else {
            // An area without provinces has no distance; one more than the best score keeps it
            // from displacing a general already chosen.
            score = best ? bestScore + 1.0f : 1.0f;
        }
        if (!best || score < bestScore) {
            best = g;
            bestScore = score;
        }
    }
    return best ? best->AssignArmy(army) : false;
}

// Works as GiveToClosestGeneral does, but measures from a sea province. A fleet on land without a
// valid port sea zone is not offered to anyone.
bool CAIKing::GiveToClosestAdmiral(CGXNavalUnit& fleet)
{
    if (!MayBeOffered(fleet))
        return false;
    CProvince* at = fleet.GetLocation() != 0 ? fleet.GetProvince() : nullptr;
    if (!at)
        return false;
    if (at->IsLand()) {
        // A fleet in port is measured from its port's sea zone.
        if (!at->port || at->portSeaZone == 0 || !CProvince::IsValidSlot(at->portSeaZone))
            return false;
        at = CProvince::GetProvince(at->portSeaZone);
    }
    CGXOwnerArea* s = at->ownerArea;
    // Taken from the list itself and not from the copy's first usable entry, so the front admiral
    // keeps his meaning even when he has rejected the fleet.
    CAIAdmiral* first = m_admirals.IsEmpty() ? nullptr : *m_admirals.Begin();
    CAIAdmiral* best = nullptr;
    float bestScore = 0.0f;
    for (CAIAdmiral* a : Copy(m_admirals)) {
        if (a->HasRejectedUnit(fleet))
            continue;
        CGXOwnerArea* area = a->GetOwnerArea();
        if (!area)
            continue;
        if (area == s)
            return a->AssignFleet(fleet);
        float score;
        // Among the bordering seas the front admiral scores 0 and wins over the others, which
        // score 1.
        if (s && Borders(*s, area)) {
            score = a == first ? 0.0f : 1.0f;
        } else if (CProvince* p = FirstProvinceOf(*area)) {
            score = SquaredUnitDistance(*at, *p);
        } else {
            // A sea area without provinces: behind every scored one.
            score = best ? bestScore + 1.0f : 1.0f;
        }
        if (!best || score < bestScore) {
            best = a;
            bestScore = score;
        }
    }
    return best ? best->AssignFleet(fleet) : false;
}

// Offers the armies still held by the king himself to the generals. The next position is read
// before the hand-over, because an army that is taken may leave this list.
void CAIKing::HandleArmyOverflow()
{
    m_armies.Lock();
    for (auto it = m_armies.Begin(); !it.IsEnd();) {
        const auto next = it.Next();
        CGXUnit* u = *it;
        it = next;
        CGXLandUnit* a = u ? u->GetArmy() : nullptr;
        if (a && a->GetAgent() == this)
            GiveToClosestGeneral(*a);
    }
    m_armies.Unlock();
}

void CAIKing::HandleFleetOverflow()
{
    m_fleets.Lock();
    for (auto it = m_fleets.Begin(); !it.IsEnd();) {
        const auto next = it.Next();
        CGXUnit* u = *it;
        it = next;
        CGXNavalUnit* f = u ? u->GetFleet() : nullptr;
        if (f && f->GetAgent() == this)
            GiveToClosestAdmiral(*f);
    }
    m_fleets.Unlock();
}

// -------------------------------------------------------------- provinces

void CAIKing::NotifyProvinceOwnerChanged(CGXCountry* previous, CProvince& p)
{
    // A gained province is listed once, however often the notice comes, and is bound to the king
    // before it is offered to waiting requests. A lost one is taken off the list. A change between
    // two other countries does nothing.
    if (!m_bActive)
        return;
    CGXCountry& country = GetCountry();
    if (p.owner == &country) {
        if (!m_provinces.Contains(&p))
            m_provinces.Append(&p);
        p.SetAIAgent(this);
        NotifyAvailableProvince(p);
    } else if (previous == &country) {
        m_provinces.Remove(&p);
    }
}

void CAIKing::NotifyBlockade(CProvince& p, bool blockaded)
{
    // Only the end of a blockade matters, and only while a port request is waiting.
    if (!blockaded && !m_requestLists[AI_RESOURCE_PORT].IsEmpty())
        NotifyAvailableProvince(p);
}
