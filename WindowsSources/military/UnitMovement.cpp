// The half of movement that every machine runs: the move, path, cancel and
// placement handlers, the arrival in a province, discovery by moving units,
// the rules a move is checked against, and the merge of a newly built unit.
#include <cstdio>

#include "Elements/Logging.h"
#include "sprites/Arrow.h"
#include "sprites/UnitSprite.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Path.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/MessageHandler.h"
#include "military/CombatServer.h"
#include "military/UnitServer.h"
#include "world/Notices.h"
#include "world/Fortress.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

// Keeps each unit's route, its place in the province lists and its picture in step. A path event
// fills m_path and sets the moving state. Each move event then takes one province off its front
// and hands the unit to SetInProvince, which moves it from one list to the next. Posting orders
// and telling the combat server and notices are left to the host, while the rest of the handlers
// runs on each machine and must give equal results there. The movement rules build on HaveAccess,
// and most answer false for a unit without an owner.
HX_FILE_LOGGER(s_moveLog);

namespace {

constexpr int kSourceDiscovery = 5;  // "BVPDISC"
constexpr int kMsgFleetArrive = 146, kMsgArmyArrive = 147;
// Router notifications of units: moved and stopped, army then fleet.

CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

bool IsSpecial(CGXLeaderType t) { return t == GXLEADER_CONQUISTADOR || t == GXLEADER_EXPLORER; }

// Reads the relation as the first country holds it, so callers asking about a province pass its
// owner or controller first. The range test keeps a bad id from reaching GetRelation. Null means
// no relation is known, and callers must test for it.
const CGXDipRelation* RelationOf(const CGXCountry* from, CGXCountryID towards)
{
    if (!from || !from->m_pDiplomacy || towards < 0 || towards >= CProvince::kCountries)
        return nullptr;
    return &from->m_pDiplomacy->GetRelation(towards);
}

}  // namespace

// ------------------------------------------------------------ path queries

int CGXUnit::GetNextProv() const { return m_path.IsEmpty() ? 0 : *m_path.Begin(); }

// A unit without a path counts as already at its destination, whereas GetNextProv answers 0 for
// it.
int CGXUnit::GetFinalDestination() const { return m_path.IsEmpty() ? location : *m_path.Last(); }

int CGXUnit::CalcPathAttrition()
{
    int total = 0;
    // The sum is cut to a whole number after each province, not once at the end: two provinces of
    // 1.6 give 1, then 2.6 cut to 2, where a single cut of 3.2 would give 3.
    for (int id : m_path)
        if (CProvince* p = MapProvince(id))
            total = static_cast<int>(static_cast<float>(total) + GetAttritionValue(*p));
    return total;
}

// ------------------------------------------------------------ handlers

void CGXUnit::handleUnitMovePathEvent(bool replace, const uint16_t* ids, int count)
{
    CList<int> path;
    for (int i = 0; i < count; ++i)
        path.Append(ids[i]);
    handleUnitMovePathEvent(replace, path);
}

void CGXUnit::handleUnitMovePathEvent(bool replace, CList<int>& path)
{
    // Noted before the path is cleared, since afterwards a replaced path could not be told from a
    // first one.
    const bool hadPath = !m_path.IsEmpty();
    if (hadPath && replace) {
        DestroyArrows();
        m_path.RemoveAll();
    }
    // Taken before the new provinces are appended, so that AddArrows can tell where the old path
    // ended. It is used only when an existing path is extended.
    const CList<int>::Iterator oldLast = m_path.Last();
    for (int id : path)
        m_path.Append(id);
    // A first or replaced path sets the unit moving from scratch; an extension leaves its stack
    // and state alone and only adds arrows.
    if (!hadPath || replace) {
        SetMovementSprite();
        SetStack(kStackMoving);
        m_pState = &CGXUnit::MoveUpdateState;
        CreateArrows(true);
    } else {
        AddArrows(oldLast, false);
    }
}

void CGXUnit::handleUnitMoveEvent(CGXEvent* e)
{
    const auto& d = *static_cast<const CGXUnitMoveEventData*>(e->GetEventData());
    const int dest = d.province;
    CProvince* to = MapProvince(dest);
    // An unknown province is refused before anything in the unit has changed.
    if (!to) {
        s_moveLog.error("Unit %u: move to province %d dropped", static_cast<unsigned>(GetID().number), dest);
        return;
    }
    // Kept for the patrol order at the end, because placing the unit overwrites location.
    const int came = location;
    m_interruptedProvince = 0;
    m_previousProvince = location;
    const CGXCountryID me = m_pOwner ? m_pOwner->GetCountryID() : 0;

    if (m_pOwner && !to->discoveredBy[me])
        SpreadDiscovery(dest);

    // Coasts seen from a sea province. The roll uses no random numbers, so
    // every machine computes the same.
    if (isNaval() && to->area == 148 && to->neighborCount > 0 && m_pOwner) {
        // With this technology every unknown land neighbour is discovered without a roll;
        // otherwise a special leader, or a default leader of such a type, has to roll for each
        // one.
        const bool intercept = m_pOwner->m_pTechnology && m_pOwner->m_pTechnology->MayInterception();
        CGXLeader* special = GetSpecialLeader();
        const bool hasSpecial = special || IsSpecial(m_defaultLeader.leaderType);
        const CGXLeader& guide = special ? *special : m_defaultLeader;
        for (int i = 0; i < to->neighborCount; ++i) {
            CProvince* n = MapProvince(to->neighbors[i].id);
            if (!n || n->terrain >= kTerrainSea || n->discoveredBy[me])
                continue;
            if (intercept) {
                SpreadDiscovery(n->id);
            } else if (hasSpecial) {
                // The roll is 0 to 99. Province 210 seen from 1010 on day 12 by unit 45 gives
                // 1277, so 77.
                const int r = static_cast<int>((static_cast<unsigned>(n->id) + static_cast<unsigned>(dest) +
                                                static_cast<unsigned>(CGXGame::GetCurrentDate().day) +
                                                static_cast<unsigned>(GetID().number)) %
                                               100u);
                // A leader with movement 5 succeeds on rolls 0 to 4. Each miss raises defin_disc,
                // which carries over between moves; nine misses from 0 bring it to 9 and make the
                // next try succeed. The counter has to be equal on all machines for the results to
                // agree.
                if (r < guide.movement || defin_disc > 8) {
                    SpreadDiscovery(n->id);
                    defin_disc = 0;
                } else {
                    ++defin_disc;
                }
            }
        }
    }

    bool valid = false;
    // Only a move to the path's next province uses up a step. Any other move leaves the path as it
    // is and does not make a patrol turn back. The step must go before SetInProvince, which takes
    // an empty path to mean that the unit has arrived.
    if (!m_path.IsEmpty() && *m_path.Begin() == dest) {
        m_path.Remove(m_path.Begin());
        valid = true;
    }
    HideCurrentArrow();
    if (m_path.IsEmpty()) {
        m_pState = IsInCombat() ? &CGXUnit::CombatUpdateState : &CGXUnit::GenericUpdateState;
        if (m_bRetreating)
            ShowRegularFlag();
    }
    // Exile ends on reaching a province the owner itself has access to; the wider rules of the
    // unit's own HaveAccess do not count here.
    if (m_bExiled && m_pOwner && m_pOwner->HaveAccess(dest)) {
        m_bExiled = 0;
        ShowRegularFlag();
    }

    CGXLandUnit* army = GetArmy();
    if (army && army->IsOnBoard() && !to->IsLand()) {
        // An army aboard whose leg ends on the water never steps into it: it
        // goes over to the fleet it was to board there, or stays aboard.
        CGXNavalUnit* carrier = army->GetCarryingFleet();
        // The cast gives null when the id no longer names a fleet. The army changes ships only if
        // the other fleet is alive, of the same country and already in the destination.
        auto* fleet = dynamic_cast<CGXNavalUnit*>(CGXDynamicObject::GetObjectFromID(d.fleet));
        if (fleet && fleet != carrier && !fleet->IsDeleted() && fleet->GetCountry() == GetCountry() &&
            fleet->GetLocation() == dest) {
            carrier->UnloadArmy(*army);
            fleet->LoadArmy(*army);
        }
    } else if (army && army->IsOnBoard()) {
        army->SetInProvince(dest, army->GetCarryingFleet());
    } else if (army && to->terrain == kTerrainSea) {
        auto* fleet = dynamic_cast<CGXNavalUnit*>(CGXDynamicObject::GetObjectFromID(d.fleet));
        army->SetInProvince(dest, fleet);
    } else {
        SetInProvince(dest);
    }

    // A patrol turns back. The host alone asks, or every machine running
    // this handler would send the same order.
    if (valid && m_bPatrol && !IsInCombat() && !m_bDeleted && CGXGame::IsHost()) {
        auto* back = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
        back->GetData()->unit = GetID();
        back->GetData()->province = static_cast<uint16_t>(came);
        back->GetData()->newDestination = 0;
        PostToHostEvent(back);
    }
    SetMovementSprite();
}

// ------------------------------------------------------------ placement

void CGXUnit::SetInProvince(int province)
{
    SetCorrectSprite();
    // The unit leaves the list it is really in: its province's (or port's),
    // or its fleet's when an army is aboard.
    if (CGXLandUnit* army = GetArmy())
        if (CGXNavalUnit* fleet = army->GetCarryingFleet())
            fleet->UnloadArmy(*army);
    // The old province is looked up before SetLocation and the new one after it, so the unit
    // leaves one list and enters the other.
    if (CProvince* from = GetProvince())
        from->RemoveUnit(this);
    // Placing a unit again where it already stands makes both values equal, which suppresses the
    // arrival message and the host's arrival handling below.
    m_previousProvince = location;
    SetLocation(province);
    CProvince* to = GetProvince();
    if (to)
        to->AddUnit(this);

    if (m_path.IsEmpty()) {
        if (!m_bPatrol) {
            // Only the local player's units are announced. A previous province of 0 means the unit
            // came from no province, so it gives no message either.
            if (m_previousProvince != 0 && m_previousProvince != province && m_pOwner && m_pOwner->IsLocal() && to)
                gMessageHandler.ShowMessage(static_cast<MessageType>(isNaval() ? kMsgFleetArrive : kMsgArmyArrive),
                                            m_pOwner->GetCountryID(), "", GetName(),
                                            to->GetName() ? to->GetName() : "", province);
            SetStack(kStackStanding);
        } else {
            // A patrol keeps its stack, but its picture goes where it now
            // stands: one read from a file or arrived at its turning point
            // would otherwise stay where it was, or at the world's corner.
            SetStack(m_stack);
        }
    } else {
        SetStack(kStackMoving);
    }
    if (m_pOwner)
        m_pOwner->RefreshFogOfWar();
    // Comes last, so that the combat server finds the unit in its new list with its stack set. The
    // unit may be deleted there, hence the second test before the notice.
    if (CGXGame::InGame() && CGXGame::IsHost() && m_previousProvince != province && !m_bUnderDevelopment) {
        CGXCombatServer::NewUnitArrived(this, province);
        if (!m_bDeleted)
            CGXNotices::NotifyUnitMoved(*this);
    }
}

void CGXUnit::CancelAllMovement()
{
    // Read before the path is emptied: a unit that was not moving causes no arrival check and no
    // stop notice below.
    const bool hadPath = !m_path.IsEmpty();
    if (CGXGame::IsHost())
        CGXUnitServer::RemoveScheduledUnitMoves(this);
    m_bRetreating = 0;
    if (sprite) {
        sprite->SetAction(0);
        sprite->SetDirection(10);
    }
    SetStack(kStackStanding);
    SetCorrectSprite();
    // A unit still in a siege or cover combat stays in the combat's state.
    m_pState = IsInCombat() ? &CGXUnit::CombatUpdateState : &CGXUnit::GenericUpdateState;
    DestroyArrows();
    m_path.RemoveAll();
    if (CGXGame::IsHost() && GetProvince() && hadPath) {
        // A unit that breaks off its march is treated as newly arrived where it stands, unless it
        // is already in combat.
        if (!IsInCombat())
            CGXCombatServer::NewUnitArrived(this, location);
        if (!m_bDeleted)
            CGXNotices::NotifyUnitStopped(*this);
    }
}

// ------------------------------------------------------------ rules

bool CGXUnit::HaveAccess(CProvince& p) const
{
    if (!m_pOwner)
        return false;
    const CGXCountryID me = m_pOwner->GetCountryID();
    // Without access for the country, an exiled unit may still enter the land of a military ally.
    // Any other unit may only step between provinces with the same owner as the one it stands in,
    // which lets it walk on through land it is caught in. The port and fortress rules below are
    // not reached.
    if (!m_pOwner->HaveAccess(p.id)) {
        if (m_bExiled && p.owner)
            if (const CGXDipRelation* r = RelationOf(p.owner, me); r && r->militaryAlliance)
                return true;
        const CProvince* here = GetProvince();
        return here && p.owner == here->owner;
    }
    if (isNaval() && p.port && p.owner) {
        // The controller, not the owner, decides whether a port is open; with no controller it is
        // closed.
        CGXCountry* c = p.controller;
        bool open = c == m_pOwner;
        if (!open && c) {
            const CGXDipRelation* r = RelationOf(c, me);
            open = m_pOwner->IsOurVassal(c->GetCountryID()) || c->HasAccessWith(me) ||
                   (r && (r->militaryAlliance || r->warAllies));
        }
        if (!open)
            return false;
    }
    // An undiscovered province is settled here, before the walls are looked at: explorers may
    // enter it, others only if it has an owner.
    if (!p.discoveredBy[me])
        return CanExplore() || p.owner != nullptr;
    // The walls matter only to an enemy fortress or a treaty province: most
    // steps are neither, and ask no more.
    if (p.HasEnemyFortress(me) && !p.UnderSiege() && !(p.units && p.HasEnemyUnits(me)) &&
        GetTotalSize() < p.GetFortressLevel() * 1000)
        return false;
    // The same threshold holds for a treaty province controlled by another country, but here
    // neither a siege nor enemy units lift it.
    if (p.controller && p.controller != m_pOwner && m_pOwner->IsTordesillasProvince(p) &&
        GetTotalSize() < p.GetFortressLevel() * 1000)
        return false;
    return true;
}

bool CGXUnit::IsValidNextProv(int id) const
{
    // Checks access only; whether the province borders the present one is not tested.
    CProvince* p = MapProvince(id);
    return p && HaveAccess(*p);
}

bool CGXUnit::IsFriendly(CProvince& p) const
{
    if (!m_pOwner || p.terrain > kTerrainMarsh)
        return false;
    const CGXCountryID me = m_pOwner->GetCountryID();
    if (!p.discoveredBy[me])
        return false;
    // One enemy unit is enough to make a province unfriendly, even one the unit's own country
    // controls.
    if (p.units)
        for (CGXUnit* u : *p.units)
            if (u && u->GetCountry() && m_pOwner->IsEnemy(u->GetCountry()->GetCountryID()))
                return false;
    if (p.controller == m_pOwner || !p.owner)
        return true;
    const CGXDipRelation* r = RelationOf(p.owner, me);
    return r && r->warAllies;
}

// The random generator matters only for a unit in battle or assault, where the choice passes to
// CanRetreatTo.
bool CGXUnit::CanMoveTo(int id) { return CanMoveTo(id, UiRandom()); }

bool CGXUnit::CanMoveTo(int id, CRandomGenerator& rand)
{
    CProvince* p = MapProvince(id);
    if (!p || !m_pOwner)
        return false;
    if (m_pBattle || inAssault())
        return CanRetreatTo(id, rand);
    if (CGXLandUnit* army = GetArmy()) {
        // Location 0 with a carrying fleet is an army aboard. If the fleet cannot unload there,
        // the ordinary land rules below still get their say.
        if (location == 0)
            if (CGXNavalUnit* fleet = army->GetCarryingFleet(); fleet && fleet->CanUnload(*p))
                return true;
        if (p->terrain >= kTerrainSea)
            return false;
        if (IsFriendly(*p) || HaveAccess(*p))
            return true;
        // An enemy's province is open to an army even where HaveAccess refused it, for instance
        // because of its walls.
        return p->controller && m_pOwner->IsEnemy(p->controller->GetCountryID());
    }
    if (p->terrain > kTerrainMarsh)
        return true;
    // Asked before HaveAccess, whose port rule looks at the controller: a fleet may head for its
    // own country's port even while another country controls it.
    if (p->coastal && p->port && p->owner == m_pOwner)
        return true;
    return HaveAccess(*p);
}

bool CGXUnit::CanMoveToForSure(int id)
{
    if (!CanMoveTo(id))
        return false;
    // Standing there already needs no path, so the search is skipped.
    if (id == location)
        return true;
    // An army aboard sets out from its fleet's province.
    CProvince* from = GetProvince();
    if (!from)
        if (CGXNavalUnit* fleet = GetCarryingFleet())
            from = fleet->GetProvince();
    CProvince* to = MapProvince(id);
    if (!from || !to)
        return false;
    // The path found is thrown away; only whether one exists counts.
    if (isNaval()) {
        CGXNavalPath path;
        return path.Find(this, *from, *to);
    }
    CGXLandPath path;
    return path.Find(this, *from, *to);
}

bool CGXUnit::CanExplore() const
{
    if (!m_pOwner)
        return false;
    if (m_pOwner->GetCountryID() == CGXCountry::kPirates)
        return true;
    const CGXTechnologyBase* tech = m_pOwner->m_pTechnology;
    const bool byTech = tech && (isNaval() ? tech->MayAdmiralsExplore() : tech->MayGeneralsExplore());
    return byTech || HasSpecialLeader();
}

bool CGXUnit::HasSupply() const
{
    if (m_bExiled || !m_pOwner)
        return false;
    CProvince* p = GetProvince();
    if (!p || !p->owner)
        return false;
    // Abroad, only the land of a vassal or an ally can supply the unit, and the province itself
    // has the last word.
    if (p->owner != m_pOwner) {
        const CGXCountryID o = p->owner->GetCountryID();
        if (!m_pOwner->IsOurVassal(o) && !m_pOwner->IsAllied(o))
            return false;
    }
    return p->CanSupply(m_pOwner);
}

// ------------------------------------------------------------ discovery

void CGXUnit::SpreadDiscovery(int id)
{
    CProvince* p = MapProvince(id);
    if (!p || !m_pOwner)
        return;
    const CGXCountryID me = m_pOwner->GetCountryID();
    if (p->discoveredBy[me])
        return;
    // Read before the discovery event is processed. Land earns 2.0 points for the first discoverer
    // and 0.3 for later ones; sea earns 0.3, then nothing. A province the country already knows
    // has returned above, so it never scores twice.
    const bool seen = p->discovered != 0;
    const float points = p->terrain <= kTerrainMarsh ? (seen ? 0.3f : 2.0f) : (seen ? 0.0f : 0.3f);
    if (points > 0.0f)
        m_pOwner->m_baseVP.Add(kSourceDiscovery, points);
    auto* found = new CGXProvEvent(_CGXEVT_DISCOVERPROVINCE_, m_pOwner->GetID());
    found->GetData()->province = id;
    ProcessLocalEvent(found);
}

// ------------------------------------------------------------ merging

bool CGXUnit::AutoMerge()
{
    CProvince* p = GetProvince();
    if (!p || p->HasCombat() || !m_pOwner)
        return false;
    // A fleet in a land province with a port looks for partners among the ships in port; other
    // units look in the province's stack.
    CGXUnitList* candidates = isNaval() && p->terrain <= kTerrainMarsh && p->port ? &p->port->ships : p->units;
    if (!candidates)
        return false;
    int n = 0;
    // Partners are other units of the same kind and owner that are not under way and have no
    // special leader.
    for (CGXUnit* u : *candidates)
        if (u && u != this && u->isNaval() == isNaval() && u->m_path.IsEmpty() && u->m_pOwner == m_pOwner &&
            !u->HasSpecialLeader())
            ++n;
    if (n == 0)
        return false;
    // The troops are handed out before the unit is demobilized, or they would go with it. After a
    // true answer the caller should no longer count on this unit.
    DistributeTroops(n);
    m_pOwner->DemobilizeUnit(this);
    return true;
}
