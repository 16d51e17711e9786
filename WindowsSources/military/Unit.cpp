/*
 * Holds the behaviour shared by armies and fleets: taking events, entering and leaving combat,
 * ranking leaders, booking troops to the country and tearing the unit down. Events enter through
 * Update, which handles a few types itself whatever the unit is doing and passes the rest to the
 * handler in m_pState. CombatStarted and CombatEnded switch that handler, and they keep up to two
 * combats at once, a battle and a siege-like one, with the battle taking precedence wherever one
 * answer is needed. The leader list is kept with the best rank in front by GetHighestRanking, and
 * the unit's own default leader stands in when the list is empty. Notices to the agents go out
 * from the host only.
 */
#include "military/Unit.h"
#include "military/UnitServer.h"

#include <algorithm>
#include <cmath>

#include "Elements/Logging.h"
#include "foundation/NewText.h"
#include "sprites/Arrow.h"
#include "sprites/SpriteWorld.h"
#include "sprites/StatusBar.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "sound/Sound.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "military/CombatServer.h"
#include "world/Notices.h"
#include "military/Combat.h"
#include "world/LeaderServer.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_unitLog);

namespace {

// The cast is unchecked: D must be the payload type that belongs to the event type the caller has
// already matched.
template <class D>
const D& Payload(CGXEvent* e)
{
    return *static_cast<const D*>(e->GetEventData());
}

// Gives null both for an id that names nothing and for one that names an object other than a
// combat.
CGXCombat* CombatOf(const DynamicID& id) { return dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(id)); }

bool IsBattleKind(const CGXCombat* c) { return c && (c->type == 1 || c->type == 2); }

// Answers 0 unless a siege-like combat is set, so a unit in a battle alone counts as kind 0. With
// both set the battle's type wins: a siege of type 4 plus a battle of type 1 gives 1, and inSiege
// is false until that battle ends.
int CombatKind(const CGXUnit& u)
{
    if (!u.GetSiegeCombat())
        return 0;
    if (const CGXCombat* b = u.GetBattle())
        return b->type;
    return u.GetSiegeCombat()->type;
}

}  // namespace

// ------------------------------------------------------------- lifecycle

CGXUnit::CGXUnit()
    : m_pStatusBar(new CGXUnitStatusBar(this)),
      m_pFlag(new CSpriteWorld),
      m_pArrow(new CGXArrow2(this)),
      m_pState(&CGXUnit::GenericUpdateState),
      m_date(gGlobal.m_StartDate)
{
    // The default leader is a member of the unit, not an entry in m_leaders, so it needs an id of
    // its own; it is kept out of saves and made anew with each unit.
    CGXID leaderId = CIdentity::GetRandomID();
    m_defaultLeader.Create(leaderId);
    m_defaultLeader.KeepOutOfSaves();
    ++unit_counter;
}

void CGXUnit::SetAgentID(const CGXID& id)
{
    // NOID is answered without a lookup and leaves the unit with no agent.
    SetAgent(id == NOID ? nullptr : CGXNotices::AgentWithId(id));
}

CGXID CGXUnit::GetAgentID() const { return m_pAgent ? CGXNotices::AgentId(*m_pAgent) : NOID; }

CGXUnit::~CGXUnit()
{
    --unit_counter;
    // No agent goes on naming a unit that is gone: the agents that turned
    // it down and the one that commands it forget it.
    CGXNotices::ForgetUnit(*this);
    // The arrow is taken off the map and emptied before it is freed.
    m_pArrow->Hide();
    m_pArrow->Clear();
    delete m_pArrow;
    m_pArrow = nullptr;
    m_defaultLeader.unit = NOID;
    // A deleted unit waiting for its kill event leaves its country's list.
    if (IsDeleted() && m_pOwner)
        m_pOwner->m_dyingUnits.Remove(this);
    // A unit destroyed while a combat still lists it (a garrison) leaves
    // no pointer behind there.
    if (m_pBattle)
        m_pBattle->ForgetUnit(this);
    // When both pointers name the same combat it is told only once.
    if (m_pSiegeCombat && m_pSiegeCombat != m_pBattle)
        m_pSiegeCombat->ForgetUnit(this);
    CGXLeaderServer* server = CGXLeaderServer::Get();
    for (CGXLeader* l : m_leaders) {
        // A historical leader can outlive the unit, so his link to it is cut before anything else
        // is decided about him.
        l->unit = NOID;
        // Without a leader server a historical leader is left alone. With one, he is freed only if
        // the slot for his number no longer holds him.
        if (l->IsHistorical()) {
            // The leader server owns a historical leader while its table
            // holds him; one it let go (his country ended) goes with his unit.
            if (server && server->GetSlot(l->GetID().number) != l)
                delete l;
            continue;
        }
        // A generated leader is held by the owner's list as well.
        if (m_pOwner)
            m_pOwner->m_leaders.Remove(l);
        // The owner's list must have dropped the leader by now, or it would keep a pointer to
        // freed memory.
        delete l;
    }
    m_leaders.RemoveAll();
    delete m_pStatusBar;
    m_pStatusBar = nullptr;
    delete m_pFlag;
    m_pFlag = nullptr;
    // A unit destroyed without its owner's removal leaves no pointer behind
    // in its province's list.
    if (CProvince* p = GetProvince())
        if (p->units)
            p->units->Remove(p->units->Find(this));
    // Cleared only after the province list was cleaned, since GetProvince answers null once
    // location is 0.
    location = 0;
    m_path.RemoveAll();
}

CGXCountry* CGXUnit::SetCountry(CGXCountry* country)
{
    // The owner is stored first because NameOwnLeader reads m_pOwner. A null country is allowed
    // and counts as id 0.
    m_pOwner = country;
    const CGXCountryID id = country ? country->GetCountryID() : 0;
    m_defaultLeader.SetCountry(country);
    m_defaultLeader.Randomize(id);
    NameOwnLeader();
    if (id == CGXCountry::kNatives)
        m_bNative = 1;
    // Leaders who joined under the former owner follow the unit to the new one.
    for (CGXLeader* l : m_leaders)
        l->SetCountry(country);
    SetTechSpriteLevel();
    ShowRegularFlag();
    return m_pOwner;
}

void CGXUnit::NameOwnLeader()
{
    const CGXCountryID owner = m_pOwner ? m_pOwner->GetCountryID() : 0;
    m_defaultLeader.SetLeaderName(CGXLeaderServer::GetRandomLeaderName(owner, static_cast<int>(GetID().number)));
}

bool CGXUnit::InGodMode() const { return m_pOwner && m_pOwner->m_bGodMode != 0; }

void CGXUnit::SetNotUnderDevelopment()
{
    m_bUnderDevelopment = 0;
    m_pState = &CGXUnit::GenericUpdateState;
}

// ----------------------------------------------------------------- place

CProvince* CGXUnit::GetProvince() const { return location ? GetProvincePtr() : nullptr; }

CGXUnitList* CGXUnit::GetProvinceUnitList()
{
    CProvince* p = GetProvince();
    return p ? p->units : nullptr;
}

// ----------------------------------------------------------------- events

CGXReturnType UpdateList(CList<CGXUnit*>& list, CGXEvent* event)
{
    // An answer of 0 passes the event on to the next unit; any other value stops the walk.
    for (CGXUnit* u : list)
        if (int r = u->Update(event))
            return r;
    return 0;
}

int CGXUnit::Update(CGXEvent* e)
{
    // A deleted unit answers 0, so in UpdateList the event still reaches the units behind it.
    if (m_bDeleted || !e)
        return 0;
    switch (e->GetType()) {
    case _CGXEVT_UNITMOVEDATE_: {
        const auto& d = Payload<CGXUnitMoveDateEventData>(e);
        m_moveStartDate = d.startDate;
        m_arrivalDate = d.arrivalDate;
        return 3;
    }
    case _CGXEVT_UNIT_PATROL_:
        m_bPatrol = Payload<CGXPatrolEventData>(e).flag ? 1 : 0;
        return 3;
    case _CGXEVT_SET_RETREAT_MORALE_: {
        SetMorale(Payload<CGXRetreatMoraleEventData>(e).morale);
        // A defender's morale feeds the siege, so the siege's own figure is worked out again at
        // once; an attacker's change does not trigger this.
        if (m_pSiegeCombat && !m_bSiegeAttacker)
            m_pSiegeCombat->CalcMorale();
        return 3;
    }
    case _CGXEVT_UNIT_FINISH_: {
        const bool early = Payload<CGXUnitFinishedEventData>(e).immediate != 0;
        // A unit finished early (a leader joined it) gets the scheduled event
        // later as well: only the first one makes it a working unit.
        if (!m_bUnderDevelopment)
            return 3;
        // Only a unit still on the development list is moved to the working list and placed on the
        // map. The Contains test keeps it from being listed twice.
        if (m_pOwner && m_pOwner->m_unitsUnderDevelopment.Remove(this)) {
            if (!m_pOwner->m_units.Contains(this))
                m_pOwner->m_units.Append(this);
            if (m_pOwner->IsLocal())
                PlaySoundSlot(isNaval() ? 13 : 12);
            SetInProvince(location);
        }
        m_pState = &CGXUnit::GenericUpdateState;
        m_bUnderDevelopment = 0;
        // The early return for a unit already finished keeps its troops from being booked twice
        // when both the early and the scheduled event arrive.
        IncrementCountryCounts();
        AddBuiltCount();
        if (CGXGame::InGame() && CGXGame::IsHost()) {
            // The arrival can start things that delete this unit, so the deleted flag is read
            // again before each notice.
            CGXCombatServer::NewUnitArrived(this, location);
            if (!m_bDeleted) {
                CGXNotices::NotifyUnitCreated(*this);
                if (!m_bDeleted)
                    CGXNotices::NotifyUnitMoved(*this);
            }
            // Merging comes last, and only for a human's unit that finished on schedule; one
            // hurried along for a leader stays separate.
            if (!early && m_pOwner && !m_pOwner->IsAI())
                AutoMerge();
        }
        return 3;
    }
    default:
        // Which events have an effect from here on depends on the current state handler.
        return (this->*m_pState)(e);
    }
}

// Returns 0, so a dropped event looks untaken to the caller and UpdateList offers it to the next
// unit.
CGXReturnType CGXUnit::DropEvent(const char* state, CGXEvent* e)
{
    (void)state;
    (void)e;  // the debug trace of a dropped event writes nothing
    return 0;
}

// The base state, which the move and combat states fall back on after filtering out one event type
// each. It answers 0 even for the events it carries out, so the result does not tell whether
// anything was done.
CGXReturnType CGXUnit::GenericUpdateState(CGXEvent* e)
{
    switch (e->GetType()) {
    case _CGXEVT_UNITMOVE_:
        handleUnitMoveEvent(e);
        return 0;
    case _CGXEVT_UNITMOVECANCEL_:
        CancelAllMovement();
        return 0;
    case _CGXEVT_UNITMOVEPATH_: {
        const auto& d = Payload<CGXUnitMovePathEventData>(e);
        // Every province must be on the map; a path with any other is dropped.
        for (int i = 0; i < d.count; ++i)
            if (!CProvince::IsMapProvince(d.path[i])) {
                s_unitLog.error("Unit %u: path with province %d dropped", static_cast<unsigned>(GetID().number),
                                static_cast<int>(d.path[i]));
                return 0;
            }
        handleUnitMovePathEvent(d.newDestination != 0, d.path, d.count);
        return 0;
    }
    case _CGXEVT_UNITLOSSES_: {
        const auto& d = Payload<CGXUnitLossesEventData>(e);
        ApplyLosses(d.amount, static_cast<GXLossesType>(d.kind));
        return 0;
    }
    case _CGXEVT_SET_IN_PROVINCE_: {
        const int province = Payload<CGXProvEventData>(e).province;
        if (!CProvince::IsMapProvince(province)) {
            s_unitLog.error("Unit %u: placement in province %d dropped", static_cast<unsigned>(GetID().number),
                            province);
            return 0;
        }
        // The old path led on from the former province, so it is dropped before the unit is put
        // down elsewhere.
        CancelAllMovement();
        SetInProvince(province);
        return 0;
    }
    default:
        return DropEvent("GenericUpdateState", e);
    }
}

// Differs from the base state only in ignoring loss events.
CGXReturnType CGXUnit::MoveUpdateState(CGXEvent* e)
{
    if (e->GetType() == _CGXEVT_UNITLOSSES_)
        return DropEvent("MoveUpdateState", e);
    return GenericUpdateState(e);
}

// Only the cancel order is refused in combat. Path orders still get through, which is why
// CombatEnded has to cope with a unit that already has a path.
CGXReturnType CGXUnit::CombatUpdateState(CGXEvent* e)
{
    if (e->GetType() == _CGXEVT_UNITMOVECANCEL_)
        return DropEvent("CombatUpdateState", e);
    return GenericUpdateState(e);
}

// ----------------------------------------------------------------- combat

DynamicID CGXUnit::GetCombatID() const
{
    // The battle's id hides the siege's while both are running; NOID means no combat at all.
    if (m_pBattle)
        return m_pBattle->GetID();
    return m_pSiegeCombat ? m_pSiegeCombat->GetID() : DynamicID(NOID);
}

bool CGXUnit::isAttacker() const
{
    // The two roles are stored separately: a besieger attacked by a relief force is a defender
    // here until the battle ends, then an attacker again.
    if (m_pBattle)
        return m_bBattleAttacker != 0;
    return m_pSiegeCombat && m_bSiegeAttacker != 0;
}

bool CGXUnit::inSiege() const { return CombatKind(*this) == 4; }
bool CGXUnit::inCover() const { return CombatKind(*this) == 3; }
bool CGXUnit::inAssault() const { return CombatKind(*this) == 5; }

// The tests run from cheap refusals to diplomacy, and the order matters: war allies are refused
// before the Tordesillas rule can allow a fight. The question is symmetrical for exile and
// retreat, but enmity is asked of this unit's owner.
bool CGXUnit::IsValidOpponent(CGXUnit* other) const
{
    if (!other || other == this || m_bExiled || other->m_bExiled)
        return false;
    if (!m_pOwner || !other->m_pOwner || m_pOwner == other->m_pOwner)
        return false;
    CGXCombat* mine = m_pBattle ? m_pBattle : m_pSiegeCombat;
    CGXCombat* theirs = other->m_pBattle ? other->m_pBattle : other->m_pSiegeCombat;
    // Two units tied up in different battles cannot meet. A battle of type 1 against a siege of
    // type 4 passes, so a besieging unit can still be engaged.
    if (mine && theirs && mine != theirs && IsBattleKind(mine) && IsBattleKind(theirs))
        return false;
    if (m_bRetreating || other->m_bRetreating)
        return false;
    if (isLand() != other->isLand())
        return false;
    const CGXCountryID them = other->m_pOwner->GetCountryID();
    if (m_pOwner->m_pDiplomacy->GetRelation(them).warAllies)
        return false;
    CProvince* p = GetProvince();
    // In a province that falls under the Tordesillas rule for either owner, the units may fight
    // without being enemies.
    if (p && (m_pOwner->IsTordesillasProvince(*p) || other->m_pOwner->IsTordesillasProvince(*p)))
        return true;
    return m_pOwner->IsEnemy(them);
}

void CGXUnit::CombatStarted(const DynamicID& id, bool attacker)
{
    // Read before the combat pointers are set below, since IsInCombat looks at them. It separates
    // a first combat from a second one joining it.
    const bool wasInCombat = IsInCombat();
    m_bRetreating = 0;
    m_bPatrol = 0;
    CGXCombat* c = CombatOf(id);
    // Types 3 to 5 go to the siege slot and other types to the battle slot. An id that names no
    // combat changes neither.
    if (c && c->type >= 3 && c->type <= 5) {
        m_pSiegeCombat = c;
        m_bSiegeAttacker = attacker ? 1 : 0;
    } else if (c) {
        m_pBattle = c;
        m_bBattleAttacker = attacker ? 1 : 0;
    }
    if (!wasInCombat) {
        // The leg under way is noted before CancelAllMovement. A march begun four days ago leaves
        // its next province and 4 days; a second combat does not overwrite these values.
        if (!m_path.IsEmpty()) {
            m_interruptedProvince = *m_path.Begin();
            m_interruptedDays = (CGXGame::GetCurrentDate() - m_moveStartDate).GetDayOrdinal();
        } else {
            m_interruptedProvince = 0;
            m_interruptedDays = 0;
        }
    }
    CancelAllMovement();
    // The armies aboard a fleet of a saved combat were stopped when it was
    // engaged; what they carry now are orders given since, which the save kept.
    if (CGXNavalUnit* fleet = CGXCombat::s_bRejoiningSavedCombat ? nullptr : GetFleet())
        if (CGXUnitList* aboard = fleet->GetUnitsOnBoardList())
            for (CGXUnit* army : *aboard)
                army->CancelAllMovement();
    SetStack(attacker ? kStackAttacker : kStackDefender);
    SetCombatSprite(id);
    CProvince* p = GetProvince();
    if (p && m_pOwner && m_pOwner->IsLocal())
        p->localCombat = 1;
    m_pState = &CGXUnit::CombatUpdateState;
    // Blockades, piracy and the agents hear of the first combat only, as a second one does not
    // change whether the unit is fighting.
    if (!wasInCombat) {
        if (isNaval() && p) {
            p->UpdateAdjacentBlockades();
            p->UpdateAdjacentPiracy();
        }
        if (CGXGame::IsHost())
            CGXNotices::NotifyUnitInCombat(*this);
    }
}

void CGXUnit::CombatEnded(const DynamicID& id)
{
    CGXCombat* cleared = nullptr;
    bool formerSide = false;
    // The side is saved before its flag is cleared, because the morale test further down needs it.
    // An id matching neither slot clears nothing.
    if (m_pBattle && m_pBattle->GetID() == id) {
        cleared = m_pBattle;
        formerSide = m_bBattleAttacker != 0;
        m_pBattle = nullptr;
        m_bBattleAttacker = 0;
    } else if (m_pSiegeCombat && m_pSiegeCombat->GetID() == id) {
        cleared = m_pSiegeCombat;
        formerSide = m_bSiegeAttacker != 0;
        m_pSiegeCombat = nullptr;
        m_bSiegeAttacker = 0;
    }
    CProvince* p = GetProvince();
    // With another combat still running, the unit keeps its combat state and is only redrawn for
    // the role it has there.
    if (CGXCombat* left = m_pBattle ? m_pBattle : m_pSiegeCombat) {
        const bool attacks = m_pBattle ? m_bBattleAttacker != 0 : m_bSiegeAttacker != 0;
        SetStack(attacks ? kStackAttacker : kStackDefender);
        // A unit with no path takes the pose of the remaining combat: the standing one, direction
        // 10, for types 3 and up, otherwise direction 9 as attacker or 8 as defender. One with a
        // path is shown marching.
        if (m_path.IsEmpty()) {
            if (left->type >= 3)
                sprite->SetAction(0), sprite->SetDirection(10);
            else
                sprite->SetAction(2), sprite->SetDirection(attacks ? 9 : 8);
        } else {
            SetMovementSprite();
            SetStack(kStackMoving);
        }
    } else {
        // Holding the field while the other side gave way lifts morale twice.
        if (cleared && !cleared->IsSideDone(formerSide) && cleared->IsSideDone(!formerSide)) {
            AdjustMorale();
            AdjustMorale();
        }
        if (p && m_pOwner && m_pOwner->IsLocal())
            p->localCombat = 0;
        m_pState = &CGXUnit::GenericUpdateState;
        if (m_path.IsEmpty()) {
            sprite->SetAction(0);
            sprite->SetDirection(10);
            SetStack(kStackStanding);
        } else {
            SetMovementSprite();
            SetStack(kStackMoving);
        }
    }
    RefreshStatusBar();
    // Skipped while a game object exists but play is not under way. Blockades are worked out only
    // now that both combat pointers are clear.
    if (!IsInCombat() && (!gpGame || CGXGame::InGame())) {
        if (isNaval() && p) {
            p->UpdateAdjacentBlockades();
            p->UpdateAdjacentPiracy();
        }
        if (CGXGame::IsHost())
            CGXNotices::NotifyUnitFinishedCombat(*this);
    }
    // A native unit leaving a combat gets a pacify event two days ahead: an end on the 3rd
    // schedules it for the 5th. Only the host schedules it.
    if (m_pOwner && m_pOwner->GetCountryID() == CGXCountry::kNatives && CGXGame::IsHost()) {
        auto* pacify = new CGXUnitEvent(_CGXEVT_PACIFY_NATIVE_, NATIVE_SERVER);
        pacify->GetData()->unit = GetID();
        CDate when = CGXGame::GetCurrentDate();
        when.AddDays(2);
        ScheduleLocalEvent(pacify, when);
    }
    SetCorrectSprite();
}

// ----------------------------------------------------------------- morale

void CGXUnit::SetMorale(float morale)
{
    m_fMorale = morale;
    RefreshStatusBar();
}

const char* CGXUnit::GetMoraleText(float m)
{
    const char* key = m >= 4.5f    ? "INVINCIBLE"
                      : m >= 3.5f  ? "VERYSTRONG"
                      : m >= 2.5f  ? "STRONG"
                      : m >= 1.5f  ? "DISCIPLINED"
                      : m >= 0.75f ? "WEAK"
                      : m >= 0.25f ? "BREAKING"
                                   : "PANIC";
    return TextStrings.GetString(key);
}

int CGXUnit::GetMoraleColor(float f)
{
    return f > 0.8f ? 0 : f > 0.6f ? 1 : f > 0.4f ? 2 : f > 0.2f ? 3 : 4;
}

// ---------------------------------------------------------------- leaders

CGXLeader* CGXUnit::AddLeader(const CGXID& id)
{
    CGXLeader* l = CGXLeader::GetLeader(id);
    if (!l)
        return nullptr;
    if (m_leaders.Contains(l))
        return l;
    l->SetCountry(m_pOwner);
    l->unit = GetID();
    m_leaders.Prepend(l);
    return GetHighestRanking();
}

void CGXUnit::RemoveLeader(const CGXID& id)
{
    // Only the list entry goes; the leader is not freed. The walk must stop there, as its iterator
    // points at the removed entry.
    for (auto it = m_leaders.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->GetID() == id) {
            m_leaders.Remove(it);
            return;
        }
}

void CGXUnit::DeleteLeader(const CGXID& id)
{
    if (m_pOwner)
        m_pOwner->DelLeader(m_leaders, id);
}

void CGXUnit::TransferLeadersFrom(CGXUnit* other)
{
    // A transfer to itself would end with RemoveAll emptying the unit's own list.
    if (!other || other == this)
        return;
    for (CGXLeader* l : other->m_leaders)
        AddLeader(l->GetID());
    other->m_leaders.RemoveAll();
}

// A lower rank number is the higher rank, and on a tie the leader nearer the front wins. The
// winner is moved to the front, so this query can reorder the list: ranks 3, 1, 2 become 1, 3, 2.
// It never returns null, since an empty list gives the default leader.
CGXLeader* CGXUnit::GetHighestRanking()
{
    auto best = m_leaders.Begin();
    if (best.IsEnd())
        return &m_defaultLeader;
    for (auto it = best.Next(); !it.IsEnd(); it = it.Next())
        if ((*it)->rank < (*best)->rank)
            best = it;
    // The pointer is copied out first, because removing the entry ends the use of the iterator.
    CGXLeader* l = *best;
    if (best != m_leaders.Begin()) {
        m_leaders.Remove(best);
        m_leaders.Prepend(l);
    }
    return l;
}

// Yields the last leader of the type in list order, or null if there is none.
CGXLeader* CGXUnit::GetHighestMovement(CGXLeaderType type) const
{
    CGXLeader* found = nullptr;
    for (CGXLeader* l : m_leaders)
        if (l->leaderType == type)
            found = l;  // the manoeuvre is never below 0
    return found;
}

int CGXUnit::GetMovement(CGXLeaderType type)
{
    CGXLeader* l = GetHighestMovement(type);
    // Falls back on the highest ranking leader, and through him on the default one, so there is a
    // value even without a leader of the type.
    return (l ? l : GetHighestRanking())->movement;
}

// A listed leader must strictly beat the default leader's siege value; on equal values the earlier
// candidate stays.
CGXLeader* CGXUnit::GetBestSiegeLeader()
{
    CGXLeader* best = &m_defaultLeader;
    for (CGXLeader* l : m_leaders)
        if (l->GetSiege() > best->GetSiege())
            best = l;
    return best;
}

// Leaders are matched by id, not by address.
bool CGXUnit::HasLeader(const CGXLeader* leader) const
{
    if (!leader)
        return false;
    for (CGXLeader* l : m_leaders)
        if (l->GetID() == leader->GetID())
            return true;
    return false;
}

bool CGXUnit::HasLeader(CGXLeaderType type) const
{
    for (CGXLeader* l : m_leaders)
        if (l->leaderType == type)
            return true;
    return false;
}

CGXLeader* CGXUnit::GetSpecialLeader() const
{
    for (CGXLeader* l : m_leaders)
        if (l->leaderType == GXLEADER_CONQUISTADOR || l->leaderType == GXLEADER_EXPLORER)
            return l;
    return nullptr;
}

// The default leader's type counts too, so this can be true while GetSpecialLeader returns null.
bool CGXUnit::HasSpecialLeader() const
{
    const CGXLeaderType t = m_defaultLeader.leaderType;
    return t == GXLEADER_CONQUISTADOR || t == GXLEADER_EXPLORER || GetSpecialLeader();
}

// Takes the lowest rank number among all listed leaders, historical or generated. An empty list
// gives 50, as do ranks of 50 and above.
int CGXUnit::HistoricalLeadersRank() const
{
    int rank = 50;
    for (CGXLeader* l : m_leaders)
        if (l->rank < rank)
            rank = l->rank;
    return rank;
}

int CGXUnit::NumHistoricalLeaders() const
{
    int n = 0;
    for (CGXLeader* l : m_leaders)
        if (l->IsHistorical())
            ++n;
    return n;
}

float CGXUnit::GetExploreMoveCostModifier()
{
    const CGXLeader* l = GetHighestRanking();
    const float base = l->leaderType == GXLEADER_GENERAL ? 5.0f : l->leaderType == GXLEADER_ADMIRAL ? 4.0f : 2.2f;
    // Each point of movement takes off 0.15, starting from 1.5. A general with movement 4 gives
    // 5.0 + 0.9 = 5.9; at movement 10 only the base is left.
    return base + (static_cast<float>(l->movement) * -0.15f + 1.5f);
}

// -------------------------------------------------------- country counts

namespace {
// Any fraction counts as a whole troop: 2.1 becomes 3.
int TroopsUp(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace

void CGXUnit::IncrementCountryCounts()
{
    if (!m_pOwner)
        return;
    for (const TroopCount& k : GetTroopCounts().kinds)
        m_pOwner->m_anTotalUnits[k.slot] += TroopsUp(k.amount);
}

void CGXUnit::DecrementCountryCounts()
{
    if (!m_pOwner)
        return;
    int32_t* t = m_pOwner->m_anTotalUnits;
    // Amounts are rounded as they stand now, which may differ from when they were booked, hence
    // the floor: a total of 2 less 2.4 troops, rounded to 3, ends at 0.
    for (const TroopCount& k : GetTroopCounts().kinds)
        t[k.slot] = std::max(0, t[k.slot] - TroopsUp(k.amount));
}

void CGXUnit::AddBuiltCount()
{
    if (!m_pOwner)
        return;
    for (const TroopCount& k : GetTroopCounts().kinds)
        m_pOwner->m_anBuiltUnits[k.slot] += TroopsUp(k.amount);
}

void CGXUnit::HandOutTroops(CGXUnitList& list, int n, const int (&types)[3])
{
    // Partners must be of this unit's own kind, so an army skips fleets and a fleet skips armies.
    const bool army = GetArmy() != nullptr;
    for (auto it = list.Begin(); !it.IsEnd() && n > 0; it = it.Next()) {
        CGXUnit* partner = *it;
        if ((army ? partner->GetArmy() == nullptr : partner->GetFleet() == nullptr) || partner == this ||
            partner->HasPath() || partner->GetCountry() != m_pOwner || partner->HasLeader(GXLEADER_CONQUISTADOR))
            continue;
        // Each transfer is carried out at once, so the next share is taken
        // from what is left.
        const TroopCounts troops = GetTroopCounts();
        int shares[3];
        // With n falling after each partner, whole-number division still hands out everything: 10
        // troops for 3 partners go as 10/3 = 3, then 7/2 = 3, then 4/1 = 4. If the list runs out
        // of partners first, the rest stays here. The loop condition keeps n above 0, so the
        // division is defined.
        for (int k = 0; k < 3; ++k)
            shares[k] = static_cast<int>(std::ceil(troops.kinds[k].amount)) / n;
        --n;
        // One event goes out for each troop kind, in the order of GetTroopCounts, so the types
        // passed in must follow that same order.
        for (int k = 0; k < 3; ++k) {
            auto* e = new CGXTransferTroopsEvent(types[k], m_pOwner->GetID());
            e->GetData()->from = GetID();
            e->GetData()->to = partner->GetID();
            e->GetData()->amount = shares[k];
            ProcessGlobalEvent(e);
        }
    }
}
