/*
 * Takes one army through a sea crossing as a small state machine that moves on when a unit
 * arrives. Evaluate leaves the route in m_path and has to come before Start, which sends the army
 * to the coast and asks for a fleet. After that NotifyArmyMoved and NotifyFleetMoved pick the next
 * step: TryLoad, StartUnload, TryUnload, then Finish. m_nLoading tells the two halves apart, and
 * m_pLoadPoint is first the sea province of embarkation and later the land province of the
 * landing. A stopped unit or an impossible landing ends in Cancel.
 */
#include "ai/TransportPlan.h"

#include "ai/King.h"
#include "ai/Requests.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitServer.h"
#include "ai/ComputerPlayer.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Province.h"

namespace {

// A transport waits this long for a fleet: a year, a month and a day.
constexpr int kFleetDeadlineDays = 360 + 30 + 1;

bool IsSea(const CProvince* p) { return p && !p->IsLand(); }

// A siege or a fight from cover does not count as busy; a retreat or an open battle does.
bool Busy(CGXUnit& u) { return u.IsRetreating() || (u.IsInCombat() && !u.inCover() && !u.inSiege()); }

}  // namespace

CAITransportPlan::CAITransportPlan(CAIKing& king) : CAIMilitaryPlan(king) {}

CAITransportPlan::~CAITransportPlan()
{
    m_armies.RemoveAll();
    m_fleets.RemoveAll();
}

int CAITransportPlan::TransportNeed(int infantry, int cavalry, int artillery)
{
    return CGXLandUnit::Weight(infantry, cavalry, artillery);
}

int CAITransportPlan::ArmyNeed(CGXLandUnit& army) { return army.GetWeight(); }

int CAITransportPlan::FleetCapacity(int warships, int galleys, int transports)
{
    // Three transports, two galleys and one warship give 6 + 2 + 1 = 9, which compares directly
    // with ArmyNeed.
    return 2 * transports + galleys + warships;
}

int CAITransportPlan::CountryCapacity()
{
    CGXAI& c = GetCountry();
    return FleetCapacity(c.GetTotalWarships(), c.GetTotalGalleys(), c.GetTotalTransports());
}

int CAITransportPlan::GetMoves() const { return m_path.GetSize(); }

void CAITransportPlan::OrderTo(CGXUnit& unit, CProvince& province, bool replace)
{
    auto* e = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
    e->GetData()->unit = unit.GetID();
    e->GetData()->province = static_cast<uint16_t>(province.id);
    e->GetData()->newDestination = replace ? 1 : 0;
    ProcessLocalEvent(e);
}

// ------------------------------------------------------------- the start

void CAITransportPlan::Evaluate(CGXLandUnit& army, CProvince& destination)
{
    CAIMilitaryPlan::Evaluate(destination, nullptr);
    // The limit is the country's whole fleet, not what is free now, so passing it does not promise
    // that a fleet will come.
    if (ArmyNeed(army) > CountryCapacity()) {
        m_fPriority = -1.0f;
        return;
    }
    CProvince* start = army.GetProvince();
    // Location 0 means the army is aboard. The search then starts from the carrier's province, and
    // only when the same agent holds both units.
    if (army.GetLocation() == 0) {
        CGXNavalUnit* carrier = army.GetCarryingFleet();
        start = carrier ? carrier->GetProvince() : nullptr;
        if (!carrier || army.GetAgent() != carrier->GetAgent())
            start = nullptr;
    }
    m_path.RemoveAll();
    if (!start || !m_path.Find(&army, *start, destination)) {
        m_fPriority = -1.0f;
        return;
    }
    // Drops the province the army already stands in, so that m_path holds only provinces still to
    // be entered. If nothing is left there is no trip to make.
    if (!m_path.IsEmpty() && *m_path.Begin() && (*m_path.Begin())->id == army.GetLocation())
        m_path.Remove(m_path.Begin());
    if (m_path.IsEmpty())
        m_fPriority = -1.0f;
}

void CAITransportPlan::Start(CGXLandUnit& army)
{
    // With no loading point StartUnload begins at the front of the path, as an army already aboard
    // needs.
    m_pLoadPoint = nullptr;
    CAIMilitaryPlan::Start();
    AcceptUnit(army);
    if (army.GetLocation() == 0) {
        if (CGXNavalUnit* carrier = army.GetCarryingFleet()) {
            // The agent holding the carrier lets it go before this plan accepts it.
            if (CAIAgent* holder = AgentOf(carrier->GetAgent()); holder && holder != this)
                holder->DetachFleet(*carrier);
            AcceptUnit(*carrier);
        }
        m_nLoading = 0;
        if (m_path.IsEmpty())
            Finish();
        else
            StartUnload();
        return;
    }
    if (m_path.IsEmpty()) {
        Finish();
        return;
    }
    if (Busy(army)) {
        Cancel();
        return;
    }
    // The first order replaces the old ones, the rest are appended. On a path A, B, S, C with S at
    // sea the army is sent to A and B, and S becomes the loading point.
    bool first = true;
    for (auto it = m_path.Begin(); !it.IsEnd(); it = it.Next()) {
        CProvince* node = *it;
        if (!node)
            continue;
        if (node->IsLand()) {
            OrderTo(army, *node, first);
            first = false;
            continue;
        }
        m_pLoadPoint = node;
        // Already on the coast: the army waits where it stands.
        if (it == m_path.Begin() && army.HasPath())
            StopUnit(army);
        break;
    }
    if (m_pLoadPoint) {
        // Set before the request, because AssignFleet rejects fleets while this is 0. A path
        // without sea leaves it 0, and NotifyArmyMoved then finishes the plan when the march ends.
        m_nLoading = 1;
        GetKing().RequestFleet(*this, 0.0f, ArmyNeed(army), *m_pLoadPoint, GXLEADER_ADMIRAL);
    } else {
        m_nLoading = 0;
    }
    Tick(GetTickTime(15, 25), 0);
}

// ----------------------------------------------------------------- units

bool CAITransportPlan::AssignArmy(CGXLandUnit& army)
{
    AcceptUnit(army);
    return true;
}

void CAITransportPlan::DetachArmy(CGXLandUnit& army)
{
    m_armies.Remove(&army);
    if (IsActive() && !IsCanceled() && !IsFinished())
        Cancel();
}

bool CAITransportPlan::AssignFleet(CGXNavalUnit& fleet)
{
    // Only a transport still waiting to load has a use for a fleet.
    if (!m_pLoadPoint || !m_nLoading || !fleet.GetProvince()) {
        RejectUnit(fleet);
        return false;
    }
    CGXSafeNavalPath path;
    const bool there = fleet.GetLocation() == m_pLoadPoint->id;
    if (!there && !path.Find(&fleet, *fleet.GetProvince(), *m_pLoadPoint)) {
        RejectUnit(fleet);
        return false;
    }
    // Only the part returned here joins the plan, and the plan may no longer be active after the
    // split.
    CGXNavalUnit& part = TrySplitFleet(fleet);
    if (!IsActive())
        return false;
    AcceptUnit(part);
    if (!path.IsEmpty() && *path.Begin() && (*path.Begin())->id == part.GetLocation())
        path.Remove(path.Begin());
    // A fleet already in place has no voyage to complete, so its arrival is reported by hand.
    if (part.GetLocation() == m_pLoadPoint->id) {
        NotifyFleetMoved(part);
        return true;
    }
    bool first = true;
    for (CProvince* p : path)
        if (p) {
            OrderTo(part, *p, first);
            first = false;
        }
    return true;
}

void CAITransportPlan::DetachFleet(CGXNavalUnit& fleet)
{
    m_fleets.Remove(&fleet);
    if (IsActive() && !IsCanceled() && !IsFinished())
        Cancel();
}

// ------------------------------------------------------------ the voyage

void CAITransportPlan::TryLoad()
{
    // Army and fleet may arrive in either order and both arrivals lead here, so an unmet condition
    // waits for the next one instead of cancelling.
    if (m_armies.IsEmpty() || m_fleets.IsEmpty() || !m_pLoadPoint)
        return;
    CGXUnit* first = *m_armies.Begin();
    CGXUnit* fleet = *m_fleets.Begin();
    if (!first || !first->isLand() || !fleet || fleet->GetLocation() != m_pLoadPoint->id)
        return;
    auto& army = static_cast<CGXLandUnit&>(*first);
    if (!m_fleets.CanLoadArmy(army))
        return;
    // Moving into the fleet's sea province takes the army aboard.
    OrderTo(army, *m_pLoadPoint, true);
    if (CAIRequest* r = GetRequest(AI_RESOURCE_FLEET))
        r->SetFullfilled();
}

void CAITransportPlan::StartUnload()
{
    auto it = m_path.Begin();
    if (m_pLoadPoint) {
        it = m_path.CList<CProvince*>::Find(m_pLoadPoint);
        if (!it.IsEnd())
            it = it.Next();
    }
    m_nLoading = 0;
    if (it.IsEnd() || !*it) {
        // Nothing after the loading point: there is nowhere to land.
        TryUnload();
        return;
    }
    if ((*it)->IsLand()) {
        m_pLoadPoint = *it;
        TryUnload();
        return;
    }
    // On a path B, S1, S2, L, D with loading point S1, the fleet is sent to S2 and L becomes the
    // landing point.
    bool first = true;
    for (; !it.IsEnd(); it = it.Next()) {
        CProvince* node = *it;
        if (!node)
            continue;
        if (node->IsLand()) {
            m_pLoadPoint = node;
            break;
        }
        m_fleets.AddMovementTo(node->id, first);
        first = false;
    }
}

void CAITransportPlan::TryUnload()
{
    // This also catches a path with no land after the loading point, since m_pLoadPoint is then
    // still at sea.
    if (!m_pLoadPoint || IsSea(m_pLoadPoint) || !m_fleets.CanUnloadTo(*m_pLoadPoint)) {
        Cancel();
        return;
    }
    auto it = m_path.CList<CProvince*>::Find(m_pLoadPoint);
    bool first = true;
    for (; !it.IsEnd(); it = it.Next())
        if (CProvince* node = *it) {
            m_armies.AddMovementTo(node->id, first);
            first = false;
        }
}

// --------------------------------------------------------- notifications

void CAITransportPlan::NotifyFleetMoved(CGXNavalUnit& fleet)
{
    if (!IsActive())
        return;
    if (m_armies.IsEmpty()) {
        Cancel();
        return;
    }
    if (fleet.HasPath())
        return;
    if (m_nLoading) {
        // Merging comes first because TryLoad checks the position of the first fleet only.
        MergeUnit(fleet, &m_fleets);
        TryLoad();
    } else {
        TryUnload();
    }
}

void CAITransportPlan::NotifyArmyMoved(CGXLandUnit& army)
{
    if (!IsActive() || army.HasPath())
        return;
    if (!m_nLoading) {
        Finish();
        return;
    }
    // On land the army has reached the coast; at location 0 it has just gone aboard and the voyage
    // can begin.
    if (army.GetLocation() != 0)
        TryLoad();
    else
        StartUnload();
}

void CAITransportPlan::NotifyArmyStopped(CGXLandUnit&)
{
    if (IsActive())
        Cancel();
}

void CAITransportPlan::NotifyFleetStopped(CGXNavalUnit&)
{
    if (IsActive())
        Cancel();
}

void CAITransportPlan::NotifyTick(int)
{
    if (!IsActive())
        return;
    // Ships may have been lost since Evaluate, so the capacity is compared again.
    if (m_armies.GetWeight() > CountryCapacity()) {
        Cancel();
        return;
    }
    CDate deadline = GetStartDate();
    deadline.AddDays(kFleetDeadlineDays);
    if (m_fleets.IsEmpty() && CGXGame::GetCurrentDate() > deadline) {
        Cancel();
        return;
    }
    Tick(GetTickTime(15, 25), 0);
}

// ---------------------------------------------------------------- ending

void CAITransportPlan::Finish()
{
    // Finished first, so that the hand-overs below do not cancel the plan.
    m_bFinished = true;
    CAIAgent* parent = GetParent() ? GetParent() : &GetKing();
    GiveUnits(*parent, m_armies);
    GiveUnits(GetKing(), m_fleets);
    CAIMilitaryPlan::Finish();
}

void CAITransportPlan::Cancel()
{
    // The base is cancelled before the units go, so that a detach coming back from the hand-over
    // does not cancel again.
    CAIMilitaryPlan::Cancel();
    if (!m_fleets.IsEmpty())
        GiveUnits(GetKing(), m_fleets);
    if (!m_armies.IsEmpty())
        GiveUnits(GetKing(), m_armies);
}
