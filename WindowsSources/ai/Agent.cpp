/*
 * Runs the tree of agents through which a computer player holds its units, provinces and
 * resources. An agent is created under a parent, takes units over from their previous agent, and
 * sends them off by posting movement events or starting a transport plan. When it finishes or is
 * cancelled it first clears its sub-agents and then tells its parent. Kill hands what it holds
 * back to the king and leaves the deletion to a later event. Units, provinces and parents point
 * back at agents, so much of the code keeps both ends of these links in step.
 */
#include "ai/Agent.h"

#include <unordered_set>
#include <vector>

#include "ai/AIOptions.h"
#include "ai/King.h"
#include "ai/Plan.h"
#include "ai/TransportPlan.h"
#include "foundation/Random.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/Path.h"
#include "military/UnitServer.h"
#include "ai/ComputerPlayer.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"

namespace {

CGXLandUnit* AsArmy(CGXUnit& u) { return u.isLand() ? static_cast<CGXLandUnit*>(&u) : nullptr; }
CGXNavalUnit* AsFleet(CGXUnit& u) { return u.isNaval() ? static_cast<CGXNavalUnit*>(&u) : nullptr; }

// The units of a list as they stand now: the walks below hand units to
// other agents, which take them out of the list being walked.
std::vector<CGXUnit*> Snapshot(CGXUnitList& list)
{
    std::vector<CGXUnit*> units;
    units.reserve(static_cast<size_t>(list.GetSize()));
    for (CGXUnit* u : list)
        if (u)
            units.push_back(u);
    return units;
}

std::vector<CProvince*> Snapshot(CList<CProvince*>& list)
{
    std::vector<CProvince*> provinces;
    provinces.reserve(static_cast<size_t>(list.GetSize()));
    for (CProvince* p : list)
        if (p)
            provinces.push_back(p);
    return provinces;
}

// Clears only units that still name this agent; one already handed on keeps its new agent.
void ForgetAgentOf(CGXUnitList& units, CAIAgent* agent)
{
    for (CGXUnit* u : units)
        if (u && u->GetAgent() == agent)
            u->SetAgent(nullptr);
}

}  // namespace

// Head of the doubly linked list of live agents, newest first. LiveSet holds the same agents, and
// the constructor and destructor must update both.
CAIAgent* CAIAgent::s_pFirstLive = nullptr;

namespace {

// The live agents again, for the plans' many "is it still there" checks
// (a walk of the list costs thousands of steps). Only asked whether it
// holds an agent, never walked: the order stays the list's.
std::unordered_set<const CAIAgent*>& LiveSet()
{
    static std::unordered_set<const CAIAgent*> live;
    return live;
}

}  // namespace

CAIAgent::CAIAgent(CGXAI& country) : m_pCountry(&country)
{
    // The hook marks an agent it is given as a holder of provinces. Only marked agents pay for the
    // walk over every province in the destructor.
    CProvince::s_pNoteHolder = [](CGXUnitAgent* agent) { AgentOf(agent)->m_bHeldProvince = true; };
    m_pNextLive = s_pFirstLive;
    if (s_pFirstLive)
        s_pFirstLive->m_pPrevLive = this;
    s_pFirstLive = this;
    LiveSet().insert(this);
}

CAIAgent::~CAIAgent()
{
    ++s_nDeleted;
    LiveSet().erase(this);
    if (m_pPrevLive)
        m_pPrevLive->m_pNextLive = m_pNextLive;
    else
        s_pFirstLive = m_pNextLive;
    if (m_pNextLive)
        m_pNextLive->m_pPrevLive = m_pPrevLive;
    // Units keep a list of the agents that reject them, so those entries are withdrawn while this
    // object still exists.
    CAIAgent::ClearRejectionList();
    DeleteSubAgents();
    // Without this the parent's list would keep a pointer to freed memory.
    if (m_pParent)
        m_pParent->m_subAgents.Remove(this);
    // No unit or province may go on naming a deleted agent.
    ForgetAgentOf(m_pCountry->m_units, this);
    ForgetAgentOf(m_pCountry->m_unitsUnderDevelopment, this);
    // The walk is skipped for an agent that was not marked by the hook, and when there is no
    // province table.
    if (m_bHeldProvince && CGameMapProvince::Province)
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id)
            if (CProvince* p = CProvince::GetProvince(id); p->GetAIAgent() == this)
                p->SetAIAgent(nullptr);
}

void CAIAgent::DeleteAllOf(CGXAI& country)
{
    // Detached first: an agent whose kill event is still on its way has
    // left its parent's list but still names the parent.
    std::vector<CAIAgent*> agents, kings;
    // The agents are collected before anything is deleted, because each destructor unlinks its
    // agent from the list walked here.
    for (CAIAgent* a = s_pFirstLive; a; a = a->m_pNextLive)
        if (a->m_pCountry == &country)
            (a->IsKing() ? kings : agents).push_back(a);
    // With its parent and sub-agents cut off, each destructor deletes one agent only; otherwise a
    // parent would delete children that also stand in this vector.
    for (CAIAgent* a : agents) {
        a->m_pParent = nullptr;
        a->m_subAgents.RemoveAll();
    }
    for (CAIAgent* k : kings)
        k->m_subAgents.RemoveAll();
    // The plans leave their king's lists as they go, so the kings go last.
    for (CAIAgent* a : agents)
        delete a;
    for (CAIAgent* k : kings)
        delete k;
}

int CAIAgent::CountLive()
{
    int n = 0;
    for (CAIAgent* a = s_pFirstLive; a; a = a->m_pNextLive)
        ++n;
    return n;
}

bool CAIAgent::IsLive(const CAIAgent* agent)
{
    // The pointer is only compared, not followed, so it may be that of an agent already deleted.
    return agent && LiveSet().count(agent) > 0;
}

void CAIAgent::DeleteSubAgents()
{
    // The whole subtree goes with its root; a sub-agent must not take
    // itself out of the list being emptied here.
    while (!m_subAgents.IsEmpty()) {
        CAIAgent* sub = *m_subAgents.Begin();
        m_subAgents.Remove(m_subAgents.Begin());
        if (sub) {
            sub->m_pParent = nullptr;
            delete sub;
        }
    }
}

namespace {

// The agents draw their identities from a count of their own: how many
// agents a computer player makes changes none of the ids the world's
// objects get, and no save carries an agent (a loaded game builds its
// computer players anew).
constexpr uint16_t kIdTypeAgent = 0xFF00;
uint32_t gAgentCount = 0;

}  // namespace

int CAIAgent::Create()
{
    KeepOutOfSaves();
    // The count is raised before use, so the first agent gets number 1.
    CGXID id(kIdTypeAgent, ++gAgentCount);
    return CIdentity::Create(id);
}

void CAIAgent::ResetIdentities()
{
    // Numbering restarts only when no agent is alive; otherwise a new agent could get the identity
    // of a living one.
    if (!s_pFirstLive)
        gAgentCount = 0;
}

int CAIAgent::Create(CAIAgent& parent)
{
    // Only the upward link is set. The parent does not list the new agent until AddAgent is
    // called, which lets a caller evaluate a plan and delete it again before it joins the tree.
    m_pParent = &parent;
    return CAIAgent::Create();
}

int CAIAgent::Update(CGXEvent* event)
{
    if (event && event->GetType() == _CGXEVT_KILL_) {
        // The event processing normally deletes the addressed object before
        // it comes here; this is the fallback.
        CIdentity* object = CIdentity::GetObjectFromID(static_cast<CGXIdentityEvent*>(event)->GetData()->object);
        // The object may be this very agent, so the method returns without touching a member
        // afterwards. Deleting a null pointer does nothing.
        delete object;
        return 3;
    }
    return CAISubscriber::Update(event);
}

// ------------------------------------------------------------------ life

void CAIAgent::Cleanup()
{
    // The agent counts as inactive before its sub-agents go, so whatever they call back finds it
    // already closed.
    m_bActive = false;
    while (!m_subAgents.IsEmpty()) {
        CAIAgent* first = *m_subAgents.Begin();
        if (!first) {
            m_subAgents.Remove(m_subAgents.Begin());
            continue;
        }
        // An active sub-agent is cancelled, so it clears its own subtree and reports back here; an
        // inactive one is taken out and killed directly.
        if (first->IsActive())
            first->Cancel();
        else
            DestroySubAgent(*first);
        // An override that forgot to take the sub-agent out would make this
        // loop endless.
        if (!m_subAgents.IsEmpty() && *m_subAgents.Begin() == first)
            m_subAgents.Remove(m_subAgents.Begin());
    }
}

void CAIAgent::Finish()
{
    // The mark is set before the clean-up so that AcceptUnit turns away a unit offered meanwhile.
    // The parent is told last, when the sub-agents are gone. Unlike Cancel, an agent without a
    // parent is not killed here.
    m_bFinished = true;
    Cleanup();
    if (m_pParent)
        m_pParent->NotifyAgentFinished(*this);
}

void CAIAgent::Cancel()
{
    m_bCanceled = true;
    Cleanup();
    // With a parent, its NotifyAgentCanceled decides what becomes of this agent; without one,
    // nobody else would remove it, so it kills itself.
    if (m_pParent)
        m_pParent->NotifyAgentCanceled(*this);
    else
        Kill();
}

void CAIAgent::Kill()
{
    CAIKing& king = GetKing();
    // Nothing goes back when the king is no longer active, or when the king itself is the agent
    // being killed.
    const bool giveBack = king.IsActive() && &king != this;
    if (giveBack) {
        // The amounts are credited without being taken off this agent, so the king can use them at
        // once although the agent lives on until its kill event arrives.
        if (float v = GetMoney(); v != 0.0f)
            king.AddMoney(v);
        if (float v = GetManPower(); v != 0.0f)
            king.AddManPower(v);
        if (float v = GetMerchants(); v != 0.0f)
            king.AddMerchants(v);
        if (float v = GetColonists(); v != 0.0f)
            king.AddColonists(v);
        if (float v = GetDiplomats(); v != 0.0f)
            king.AddDiplomats(v);
        if (CGXArmyList* armies = GetArmyList())
            GiveUnits(king, *armies);
        if (CGXFleetList* fleets = GetFleetList())
            GiveUnits(king, *fleets);
        if (CList<CProvince*>* barracks = GetBarrackList())
            for (CProvince* p : Snapshot(*barracks)) {
                // The province leaves this agent's list before the king gets it, so it is not
                // listed with both.
                RemoveBarrack(*p);
                king.AssignBarrack(*p);
            }
        if (CList<CProvince*>* ports = GetPortList())
            for (CProvince* p : Snapshot(*ports)) {
                RemovePort(*p);
                king.AssignPort(*p);
            }
        // Last sweep for units that still name this agent, for instance because GiveUnits stopped
        // at a refusal or they were in neither list. They must not point to it once it is deleted.
        for (CGXUnit* u : m_pCountry->m_units)
            if (u && u->GetAgent() == this)
                u->SetAgent(&king);
    }
    ClearRejectionList();
    // Deleted once the code that killed the agent has returned.
    auto* kill = new CGXIdentityEvent(_CGXEVT_KILL_, GetID());
    kill->GetData()->object = GetID();
    ScheduleLocalEvent(kill);
}

void CAIAgent::AddAgent(CAIAgent& agent) { m_subAgents.Append(&agent); }

void CAIAgent::RemoveAgent(CAIAgent& agent) { m_subAgents.Remove(&agent); }

void CAIAgent::DestroySubAgent(CAIAgent& agent)
{
    RemoveAgent(agent);
    // An agent that has moved to another parent is only dropped from the list here; it belongs to
    // the other one and must live on.
    if (agent.m_pParent == this)
        agent.Kill();
}

void CAIAgent::ChangeOwner(CAIAgent& newParent)
{
    if (&newParent == m_pParent)
        return;
    CAIAgent* old = m_pParent;
    // The new parent is set before the old one is notified. If the old one answers with
    // DestroySubAgent, the parent check there fails and the agent is unlisted but not killed.
    m_pParent = &newParent;
    // A plan moved under another plan takes over that plan's root; under an agent that is no plan
    // it becomes its own root.
    if (CAIPlan* plan = GetPlan())
        plan->SetRootPlan(newParent.GetPlan() ? newParent.GetPlan()->GetRootPlan() : *plan);
    newParent.AddAgent(*this);
    if (old)
        old->NotifyAgentCanceled(*this);
}

CGXCountryID CAIAgent::GetCountryID() const { return m_pCountry->GetCountryID(); }

int CAIAgent::GetTickTime(int minimum, int random)
{
    // Each level of aggressiveness takes a tenth off both parts. With minimum 10, random 20 and
    // level 2, base is 8 and spread 16; a draw of 37 then gives 8 + 5 = 13.
    const int level = AIOption(kAIOptionAggressiveness);
    int base = minimum - (level * minimum) / 10;
    if (base < 1)
        base = 1;
    int spread = random - (level * random) / 10;
    // Keeps the remainder below from dividing by zero when random is 0.
    if (spread < 1)
        spread = 1;
    const int draw = GameRand();
    return base + draw % spread;
}

// ------------------------------------------------------------- rejection

void CAIAgent::RejectUnit(CGXUnit& unit)
{
    // A retreating unit, or one fighting outside cover and siege, is bounced at once. Any other is
    // remembered as rejected and stays where it is for now.
    if (unit.IsRetreating()) {
        BounceUnit(unit);
        return;
    }
    if (!unit.IsInCombat() || unit.inCover() || unit.inSiege()) {
        if (!HasRejectedUnit(unit)) {
            // A rejection is recorded on both sides, in the agent and in the unit, so that either
            // can withdraw it when it goes. The test above keeps a unit from being entered twice.
            AddRejection(unit);
            unit.GetRejectingAgents().Prepend(this);
        }
        return;
    }
    BounceUnit(unit);
}

void CAIAgent::ClearRejectionList()
{
    for (CGXUnit* u : m_rejectionList)
        if (u)
            u->GetRejectingAgents().Remove(this);
    m_rejectionList.RemoveAll();
}

bool CAIAgent::HasRejectedUnit(CGXUnit& unit) { return m_rejectionList.Contains(&unit); }

// Clears the agent's side only; the unit's list of rejecting agents is not touched.
void CAIAgent::RemoveRejection(CGXUnit& unit) { m_rejectionList.Remove(&unit); }

void CAIAgent::AddRejection(CGXUnit& unit) { m_rejectionList.Prepend(&unit); }

void CAIAgent::ForgetUnit(CGXUnit& unit)
{
    // Takes a unit out of the agents' books altogether: first from the agents that reject it, then
    // from the one that holds it.
    for (CGXUnitAgent* a : unit.GetRejectingAgents())
        if (a)
            AgentOf(a)->m_rejectionList.Remove(&unit);
    unit.GetRejectingAgents().RemoveAll();
    if (CAIAgent* a = AgentOf(unit.GetAgent())) {
        unit.SetAgent(nullptr);
        // The kind of unit is not asked; whichever lists the agent keeps are searched.
        if (CGXArmyList* armies = a->GetArmyList())
            armies->Remove(&unit);
        if (CGXFleetList* fleets = a->GetFleetList())
            fleets->Remove(&unit);
    }
}

// ----------------------------------------------------------------- units

void CAIAgent::AcceptUnit(CGXUnit& unit)
{
    // A finished or cancelled agent takes nothing, and the unit stays with
    // the agent it had rather than falling out of every agent's list.
    if (m_bCanceled || m_bFinished)
        return;
    // The cast gives both branches the common list type. An agent without a list for this kind of
    // unit leaves it with its present agent.
    CGXUnitList* list = unit.isLand() ? static_cast<CGXUnitList*>(GetArmyList()) : GetFleetList();
    if (!list)
        return;
    CAIAgent* previous = AgentOf(unit.GetAgent());
    // The previous agent lets go before the unit names this one, so the unit does not stand in two
    // agents' lists.
    if (previous && previous != this) {
        if (CGXLandUnit* a = AsArmy(unit))
            previous->DetachArmy(*a);
        else if (CGXNavalUnit* f = AsFleet(unit))
            previous->DetachFleet(*f);
    }
    unit.SetAgent(this);
    // The unit may already be in the list, as when an agent accepts its own unit again after a
    // split; it must not be entered twice.
    if (!list->Contains(&unit))
        list->Prepend(&unit);
}

bool CAIAgent::GiveUnit(CAIAgent& to, CGXUnit& unit)
{
    if (CGXLandUnit* a = AsArmy(unit))
        return to.AssignArmy(*a);
    if (CGXNavalUnit* f = AsFleet(unit))
        return to.AssignFleet(*f);
    return false;
}

bool CAIAgent::GiveUnits(CAIAgent& to, CGXUnitList& list)
{
    // Stops at the first refusal: the units before it have changed hands and are not taken back,
    // the rest stay where they are. Deleted units are passed over.
    for (CGXUnit* u : Snapshot(list)) {
        if (u->IsDeleted())
            continue;
        if (!GiveUnit(to, *u))
            return false;
    }
    return true;
}

bool CAIAgent::CanMoveNow(CGXUnit& unit) const
{
    // A retreat cannot be interrupted, but a unit in combat can still take orders while it is in
    // cover or in a siege.
    return !unit.IsRetreating() && (!unit.IsInCombat() || unit.inCover() || unit.inSiege());
}

void CAIAgent::StopUnit(CGXUnit& unit)
{
    if (!unit.HasPath() || !CanMoveNow(unit))
        return;
    // The unit is taken from its agent and from this list before the movement is cancelled, so a
    // reaction to the stop does not find an agent through it. The agent is remembered here to be
    // restored below.
    CAIAgent* previous = AgentOf(unit.GetAgent());
    unit.SetAgent(nullptr);
    CGXUnitList* list = unit.isLand() ? static_cast<CGXUnitList*>(GetArmyList()) : GetFleetList();
    const bool removed = list && list->Remove(&unit) != 0;
    CGXUnitServer::CancelMovements(&unit);
    // Without an active agent to go back to, the unit falls to the king. It enters the king's list
    // only if it was really taken from this agent's list.
    if (!previous || !previous->IsActive()) {
        CAIKing& king = GetKing();
        CGXUnitList* kings = unit.isLand() ? static_cast<CGXUnitList*>(king.GetArmyList()) : king.GetFleetList();
        if (removed && kings)
            kings->Append(&unit);
        unit.SetAgent(&king);
    } else if (!unit.IsDeleted()) {
        if (removed)
            list->Append(&unit);
        unit.SetAgent(previous);
    }
}

void CAIAgent::StopUnits(CGXUnitList& list)
{
    for (CGXUnit* u : Snapshot(list))
        StopUnit(*u);
}

void CAIAgent::StopArmy(CGXLandUnit& army) { StopUnit(army); }

void CAIAgent::StopFleet(CGXNavalUnit& fleet) { StopUnit(fleet); }

bool CAIAgent::MergeUnit(CGXUnit& unit)
{
    return MergeUnit(unit, unit.isLand() ? static_cast<CGXUnitList*>(GetArmyList()) : GetFleetList());
}

bool CAIAgent::MergeUnit(CGXUnit& unit, CGXUnitList* list)
{
    // Sends merge requests for units of this agent standing in the same place. A unit without a
    // location, in retreat or under a special leader is left alone.
    if (!list || unit.GetLocation() == 0 || unit.IsRetreating() || unit.HasSpecialLeader())
        return false;
    // Not while a country is annexed: the annexed country's computer player
    // lets its agents go as its lands pass, and the host would merge its
    // armies in the middle of the annexation, addressed to a country that
    // the other machines, applying the annexation whole, already see gone.
    if (CGXCountry::IsAnnexing())
        return false;
    CProvince* p = unit.GetProvince();
    if (!p || p->HasCombat())
        return false;
    // Fleets in a land province lie in its port and are listed there; other units are in the
    // province's own list.
    CGXUnitList* candidates = unit.isNaval() && p->IsLand() ? (p->port ? &p->port->ships : nullptr) : p->units;
    if (!candidates)
        return false;
    bool merged = false;
    bool again = true;
    // A merge request can change the list, so after each one the search starts again from a fresh
    // copy. It ends because a requested unit loses its agent and no longer qualifies.
    while (again) {
        again = false;
        for (CGXUnit* c : Snapshot(*candidates)) {
            // A partner must have the same agent, kind and final destination, otherwise merging
            // would drag one of the two off its route.
            if (c == &unit || c->GetAgent() != this || c->IsRetreating() || c->isLand() != unit.isLand() ||
                c->GetFinalDestination() != unit.GetFinalDestination() || c->HasSpecialLeader())
                continue;
            c->SetAgent(nullptr);
            list->Remove(c);
            auto* e = new CGXUnitMergeEvent(_CGXEVT_REQUEST_MERGE_, ALLSERVER);
            e->GetData()->unit1 = unit.GetID();
            e->GetData()->unit2 = c->GetID();
            ProcessToHostEvent(e);
            merged = true;
            again = true;
            break;
        }
    }
    return merged;
}

bool CAIAgent::MergeArmy(CGXLandUnit& army) { return MergeUnit(army, GetArmyList()); }

bool CAIAgent::MergeFleet(CGXNavalUnit& fleet) { return MergeUnit(fleet, GetFleetList()); }

// ---------------------------------------------------------------- orders

namespace {

void DropLeading(CGXPath& path, int skip)
{
    // Stops early on a short path: skipping 3 steps of 2 leaves it empty, which callers must
    // expect.
    for (int i = 0; i < skip && !path.IsEmpty(); ++i)
        path.Remove(path.Begin());
}

}  // namespace

void CAIAgent::PostDestinations(CGXUnit& unit, CGXPath& path)
{
    bool first = true;
    for (CProvince* p : path) {
        if (!p)
            continue;
        auto* e = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
        e->GetData()->unit = unit.GetID();
        e->GetData()->province = static_cast<uint16_t>(p->id);
        // Only the first step posted carries 1 and so begins a new route; the others add to it. An
        // empty entry is skipped without using up that mark.
        e->GetData()->newDestination = first ? 1 : 0;
        ProcessLocalEvent(e);
        first = false;
    }
}

int CAIAgent::MoveUnit(CGXUnit& unit, CProvince& target, CGXPath& path, int skip)
{
    // Answers 0 when the route was posted, 1 when the unit is there already or no step is left
    // after the skip, 2 when no path is found and 3 when the unit cannot move now.
    if (unit.GetLocation() == target.id)
        return 1;
    if (!CanMoveNow(unit))
        return 3;
    CProvince* from = unit.GetProvince();
    if (!from || !path.Find(&unit, *from, target))
        return 2;
    DropLeading(path, skip);
    if (path.IsEmpty()) {
        // With no step left the unit is halted, since an earlier route would otherwise carry it
        // on.
        StopUnit(unit);
        return 1;
    }
    PostDestinations(unit, path);
    return 0;
}

int CAIAgent::MoveUnit(CGXUnit& unit, CProvince& target, int skip)
{
    if (unit.isNaval()) {
        CGXSafeNavalPath path;
        return MoveUnit(unit, target, path, skip);
    }
    CGXSafeLandPath path;
    return MoveUnit(unit, target, path, skip);
}

int CAIAgent::MoveArmy(CGXLandUnit& army, CProvince& target, int skip) { return MoveUnit(army, target, skip); }

int CAIAgent::MoveFleet(CGXNavalUnit& fleet, CProvince& target, int skip) { return MoveUnit(fleet, target, skip); }

int CAIAgent::ChargeUnit(CGXUnit& unit, CProvince& target, int skip)
{
    // Differs from MoveUnit only in the path classes: the plain ones search here in place of the
    // safe ones. The answers are the same.
    if (unit.isNaval()) {
        CGXNavalPath path;
        return MoveUnit(unit, target, path, skip);
    }
    CGXLandPath path;
    return MoveUnit(unit, target, path, skip);
}

void CAIAgent::MoveUnits(CGXUnitList& list, CProvince& target, int skip)
{
    // An order to one unit can change who holds the next, so each is checked again before it is
    // moved.
    for (CGXUnit* u : Snapshot(list))
        if (u->GetAgent() == this)
            MoveUnit(*u, target, skip);
}

bool CAIAgent::AcceptAndMove(CGXUnit& unit, CProvince& target, CGXPath& path, int skip)
{
    // In the tutorial nothing is moved, yet the caller is told it worked.
    if (CGXGame::IsTutorial())
        return true;
    if (unit.GetLocation() == target.id) {
        CGXUnit& part = TrySplitUnit(unit);
        // Splitting can set off events that end this agent; a closed agent must not go on giving
        // orders.
        if (m_bCanceled || m_bFinished)
            return false;
        StopUnit(part);
        AcceptUnit(part);
        MergeUnit(part);
        return true;
    }
    // The path is searched before the split, so a failure leaves the unit whole and with its
    // agent.
    CProvince* from = unit.GetProvince();
    if (!CanMoveNow(unit) || !from || !path.Find(&unit, *from, target))
        return false;
    CGXUnit& part = TrySplitUnit(unit);
    if (m_bCanceled || m_bFinished)
        return false;
    AcceptUnit(part);
    DropLeading(path, skip);
    PostDestinations(part, path);
    // Merging comes last because it compares final destinations, which the part gets from the
    // route just posted.
    MergeUnit(part);
    return true;
}

bool CAIAgent::AcceptAndMove(CGXUnit& unit, CProvince& target, int skip)
{
    if (unit.isNaval()) {
        CGXSafeNavalPath path;
        return AcceptAndMove(unit, target, path, skip);
    }
    CGXSafeLandPath path;
    return AcceptAndMove(unit, target, path, skip);
}

bool CAIAgent::AcceptAndMove(CGXLandUnit& army, CProvince& target, int skip)
{
    CGXSafeLandPath path;
    return AcceptAndMove(static_cast<CGXUnit&>(army), target, path, skip);
}

bool CAIAgent::AcceptAndMove(CGXNavalUnit& fleet, CProvince& target, int skip)
{
    CGXSafeNavalPath path;
    return AcceptAndMove(static_cast<CGXUnit&>(fleet), target, path, skip);
}

int CAIAgent::Transport(CGXLandUnit& army, CProvince& target)
{
    // Uses the same answers as MoveUnit, where 2 means here that the transport plan was judged not
    // worth starting.
    if (army.GetLocation() == target.id)
        return 1;
    if (!CanMoveNow(army))
        return 3;
    auto* plan = new CAITransportPlan(GetKing());
    plan->Create(*this);
    plan->Evaluate(army, target);
    // The plan is not yet in the list of sub-agents, so it can be deleted directly instead of
    // through Kill. A priority of -0.05 still passes.
    if (plan->GetPriority() < -0.1f) {
        delete plan;
        return 2;
    }
    AddAgent(*plan);
    // The present holder lets the army go before the plan starts with it, so it does not stay in
    // two agents' hands.
    if (CAIAgent* holder = AgentOf(army.GetAgent()))
        holder->DetachArmy(army);
    plan->Start(army);
    return 0;
}

bool CAIAgent::AcceptAndTransport(CGXLandUnit& army, CProvince& target)
{
    if (army.GetLocation() == target.id) {
        CGXLandUnit& part = TrySplitArmy(army);
        AcceptUnit(part);
        MergeUnit(part);
        return true;
    }
    if (!CanMoveNow(army))
        return false;
    auto* plan = new CAITransportPlan(GetKing());
    plan->Create(*this);
    plan->Evaluate(army, target);
    if (plan->GetPriority() < -0.1f) {
        delete plan;
        return false;
    }
    // The army is split only once the plan has passed, so a refused transport leaves it whole.
    CGXLandUnit& part = TrySplitArmy(army);
    AddAgent(*plan);
    if (CAIAgent* holder = AgentOf(part.GetAgent()))
        holder->DetachArmy(part);
    plan->Start(part);
    return true;
}

// ------------------------------------------------------------ facilities

void CAIAgent::AssignBarrack(CProvince& province)
{
    province.SetAIAgent(this);
    AddBarrack(province);
    // AddBarrack may pass the province on to another agent, so it is checked again; only the plan
    // that still holds it is entered with the king as owner. AssignPort follows the same order.
    if (CAIPlan* plan = GetPlan(); plan && province.GetAIAgent() == this)
        GetKing().AddResourceOwner(AI_RESOURCE_BARRACK, *plan);
}

void CAIAgent::GiveBarrack(CAIAgent& to, CProvince& province)
{
    RemoveBarrack(province);
    to.AssignBarrack(province);
}

void CAIAgent::GiveBarracks(CAIAgent& to, CList<CProvince*>& provinces)
{
    // Works on a copy, because each transfer takes an entry out of the list being given away.
    for (CProvince* p : Snapshot(provinces))
        GiveBarrack(to, *p);
}

void CAIAgent::AssignPort(CProvince& province)
{
    province.SetAIAgent(this);
    AddPortA(province);
    if (CAIPlan* plan = GetPlan(); plan && province.GetAIAgent() == this)
        GetKing().AddResourceOwner(AI_RESOURCE_PORT, *plan);
}

void CAIAgent::GivePort(CAIAgent& to, CProvince& province)
{
    RemovePort(province);
    to.AssignPort(province);
}

void CAIAgent::GivePorts(CAIAgent& to, CList<CProvince*>& provinces)
{
    for (CProvince* p : Snapshot(provinces))
        GivePort(to, *p);
}

// ------------------------------------------------------------- resources

void CAIAgent::GiveMoney(CAIAgent& to, float amount)
{
    // The receiving plan is entered as an owner even if it is inactive and gets no money. Only
    // money has this test; the other resources below are handed over whatever the receiver's
    // state.
    if (CAIPlan* plan = to.GetPlan())
        GetKing().AddResourceOwner(AI_RESOURCE_MONEY, *plan);
    if (!to.IsActive())
        return;
    RemoveMoney(amount);
    to.AddMoney(amount);
}

void CAIAgent::GiveManPower(CAIAgent& to, float amount)
{
    RemoveManPower(amount);
    to.AddManPower(amount);
}

void CAIAgent::GiveColonists(CAIAgent& to, float amount)
{
    RemoveColonists(amount);
    to.AddColonists(amount);
}

void CAIAgent::GiveDiplomats(CAIAgent& to, float amount)
{
    RemoveDiplomats(amount);
    to.AddDiplomats(amount);
}

void CAIAgent::GiveMerchants(CAIAgent& to, float amount)
{
    RemoveMerchants(amount);
    to.AddMerchants(amount);
}

// ------------------------------------------------------------------ peon

CAIPeon::CAIPeon(CAIKing& king) : CAIAgent(king.GetCountry()), m_pKing(&king) {}

// ------------------------------------------------------------ judgements

namespace {

// Of two leaders the higher-ranking (the smaller rank), the first of equals.
void KeepHigherRanking(CGXLeader*& best, CGXLeader* leader)
{
    if (leader && (!best || leader->rank < best->rank))
        best = leader;
}

// The province's yearly income a month, plus what its walls lack of 6.
float BaseProvinceValue(CProvince& p)
{
    // An income of 24 and a fortress of level 2 give 24 / 12 + 4 = 6. A level above 6 would count
    // against the province.
    return p.GetYearlyIncome() / 12.0f + static_cast<float>(6 - p.GetFortressLevel());
}

}  // namespace

CGXLeader* CAIAgent::GetEnemyPower(CProvince& province, float& fire, float& shock)
{
    // Both results are cleared first, so the caller reads 0 for a province without a unit list.
    fire = shock = 0.0f;
    return province.units ? province.units->GetEnemyPower(GetCountry(), fire, shock) : nullptr;
}

CGXLeader* CAIAgent::GetEnemyAdjacentPower(CProvince& province, float& fire, float& shock)
{
    fire = shock = 0.0f;
    CGXLeader* best = nullptr;
    const bool land = province.IsLand();
    for (int i = 0; i < province.neighborCount; ++i) {
        const int id = province.neighbors[i].id;
        if (!CProvince::IsValidSlot(id))
            continue;
        CProvince& q = *CProvince::GetProvince(id);
        // Only neighbours of the same kind count, land for land and sea for sea. Their fire and
        // shock are added up, while the leader returned is the highest-ranking one among them.
        if (q.IsLand() != land || !q.units)
            continue;
        float f = 0.0f, s = 0.0f;
        KeepHigherRanking(best, q.units->GetEnemyPower(GetCountry(), f, s));
        fire += f;
        shock += s;
    }
    return best;
}

float CAIAgent::GetEnemyProvinceValue(CProvince& province)
{
    CGXCountry& country = GetCountry();
    float v = BaseProvinceValue(province);
    if (province.HasCapital())
        v += 5.0f;
    if (country.IsNationalProvince(province.id))
        v += 10.0f;
    // The closeness bonuses compound: each adds 25 before doubling, so a base of 6 becomes 62 with
    // one and 174 with both.
    if (CProvince* capital = country.GetCapitalProvince(); capital && province.IsAdjacent(capital->id))
        v = (v + 25.0f) * 2.0f;
    if (province.IsAdjacentToOwnerController(country))
        v = (v + 25.0f) * 2.0f;
    const int supply = province.GetSupplyLimit(country, false);
    // The discounts pile up: a supply limit of 8 is below 10, 20 and 30, so 62 shrinks to about
    // 38.1. The strategic value is added afterwards and so is not discounted.
    for (int limit : {5, 10, 20, 30})
        if (supply < limit)
            v *= 0.85f;
    return v + 10.0f * static_cast<float>(province.strategicValue);
}

float CAIAgent::GetFriendlyProvinceValue(CProvince& province)
{
    CGXCountry& country = GetCountry();
    float v = BaseProvinceValue(province);
    if (province.HasCapital())
        v *= 2.0f;
    // Only the first match counts, so an owned province gets the factor 2 whoever controls it.
    if (province.owner == &country)
        v *= 2.0f;
    else if (province.controller == &country)
        v *= 1.5f;
    else if (province.IsAdjacentToOwnerController(country))
        v *= 2.5f;
    if (country.IsNationalProvince(province.id))
        v *= 5.0f;
    const int supply = province.GetSupplyLimit(country, false);
    // These steps also pile up: a supply limit of 4 meets all four and leaves a thirtieth of the
    // value, while 25 meets only the last and leaves 0.8 of it.
    if (supply < 5)
        v *= 0.25f;
    if (supply < 10)
        v /= 3.0f;
    if (supply < 20)
        v *= 0.5f;
    if (supply < 30)
        v /= 1.25f;
    if (CProvince* capital = country.GetCapitalProvince();
        capital && capital->ownerArea && province.ownerArea == capital->ownerArea)
        v *= 1.1f;
    // A besieged province that the country still controls rises in value, so holding it comes
    // before quieter ones.
    if (province.UnderSiege() && province.controller == &country)
        v *= 2.5f;
    return v / 2.0f;
}

bool CAIAgent::IsArmyBase(CProvince& province)
{
    if (!province.IsLand() || !province.ownerArea)
        return false;
    CGXLandArea* area = province.ownerArea->GetLandArea();
    // The king names one base for each land area; this asks whether it is the very province given.
    return area && GetKing().GetGeneralBase(*area) == &province;
}

bool CAIAgent::IsFleetBase(CProvince& province)
{
    if (!province.port)
        return false;
    // A land province is judged by the sea zone its port opens on, any other by itself. The number
    // is checked before the lookup, since a port may have no valid zone.
    const int seaId = province.IsLand() ? province.portSeaZone : province.id;
    if (!CProvince::IsValidSlot(seaId))
        return false;
    CProvince& sea = *CProvince::GetProvince(seaId);
    CGXSeaArea* area = sea.ownerArea ? sea.ownerArea->GetSeaArea() : nullptr;
    return area && GetKing().GetAdmiralBase(*area) == &province;
}
