/*
 * Decides how units enter, leave and start combats. Events addressed to COMBAT_SERVER come in
 * through Update, which routes them to the static methods. An arriving unit first leaves its old
 * combat, then tries to join one in the province, and looks for a new fight when none takes it;
 * after a combat ends, the province's idle units go through the same join and fight steps. Changes
 * travel as global events processed at once, so a combat or unit can vanish in the middle of a
 * method. That is why combats are looked up again by id and units are tested again after such
 * calls.
 */
#include "military/CombatServer.h"

#include <vector>

#include "Elements/Logging.h"
#include "foundation/GXID.h"
#include "foundation/Random.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/SiegeCombat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

// Answers null both when the id names nothing and when it names an object of another kind, so
// callers need one null test for either case.
CGXCombat* CombatOf(const CGXID& id) { return dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))); }
CGXUnit* UnitOf(const CGXID& id) { return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))); }

CGXID ProvinceId(int province) { return CGXID(kIdTypeProvince, static_cast<uint32_t>(province)); }

// The ids of the province's combats, newest last, taken before anything can
// change the province's list; each is looked up again when its turn comes.
std::vector<CGXID> CombatsOf(const CProvince& province)
{
    std::vector<CGXID> out;
    if (province.combats)
        for (CGXCombat* c : *province.combats)
            if (c)
                out.push_back(c->GetID());
    return out;
}

// The combat still lives (an event may have ended and deleted it).
bool Alive(CGXCombat* combat, const CGXID& id) { return combat && CombatOf(id) == combat; }

// Compares country pointers, so allied units do not count. A missing side or a side without a unit
// list answers false.
bool HasUnitsOf(CGXCombatant* side, const CGXCountry* country)
{
    CGXUnitList* units = side ? side->GetUnits() : nullptr;
    if (!units)
        return false;
    for (CGXUnit* u : *units)
        if (u && u->GetCountry() == country)
            return true;
    return false;
}

// A unit without a leader counts as 0, so it neither helps nor hinders in the interception odds.
int Manoeuvre(CGXUnit* unit)
{
    CGXLeader* l = unit ? unit->GetHighestRanking() : nullptr;
    return l ? l->movement : 0;
}

// The province's unit list stays locked while the server walks it; removals
// and deletions during the walk wait for the end.
class ListLock {
public:
    // Takes the lock only when nobody holds it yet. EndCombat locks the province's list and can
    // reach CreateCombat, which asks for the same list again; the inner object then has m_mine
    // false and leaves the outer lock in place when it goes.
    explicit ListLock(CGXUnitList* list) : m_list(list), m_mine(list && !list->IsLocked())
    {
        if (m_mine)
            m_list->Lock();
    }
    ~ListLock()
    {
        if (m_mine)
            m_list->Unlock();
    }
    // A copy would carry m_mine along and unlock the list a second time, while the first holder is
    // still walking it.
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    CGXUnitList* m_list;
    bool m_mine;
};

// Units deleted during a locked walk can still be met in the list, so each step of such a walk
// tests for them here.
bool Usable(const CGXUnit* u) { return u && !u->IsDeleted(); }

}  // namespace

// ================================================================ the list

CGXCombatList::~CGXCombatList()
{
    // A list that does not own its combats drops the pointers and leaves the combats alone, as the
    // temporary list in DiplomaticRelationChanged needs.
    if (m_bOwning) {
        for (CGXCombat* c : *this) {
            if (!c)
                continue;
            // The combat must close itself while it still exists, so this comes before the delete.
            c->HandleCombatEnded();
            delete c;
        }
    }
    RemoveAll();
}

// The same combat can be reached through several units and through both province lists of a
// country; the search keeps it to one entry.
void CGXCombatList::AddOnce(CGXCombat* combat)
{
    if (combat && !Contains(combat))
        Append(combat);
}

// ================================================================ the server

CGXCombatServer::CGXCombatServer() : CGXObj("CombatServer")
{
    Create(COMBAT_SERVER);
    // Provinces make the siege kinds through the combat's maker.
    CGXSiegeCombat::Register();
}

CGXCombatServer::~CGXCombatServer() { Destroy(); }

int CGXCombatServer::Update(CGXEvent* event)
{
    // The receiver test also separates requests to this server from the removal events that
    // RemoveUnit addresses to the single combats under the same event type.
    if (!event || !CGXGame::IsHost() || event->GetReceiver() != COMBAT_SERVER)
        return 0;
    switch (event->GetType()) {
    case _CGXEVT_COMBAT_REMOVE_UNIT_: {
        // The cast is unchecked, so each case must name the event class that is really sent with
        // its type.
        auto* d = static_cast<CGXCombatUnitEvent*>(event)->GetData();
        CGXCombat* combat = CombatOf(d->combat);
        CGXUnit* unit = UnitOf(d->unit);
        if (combat && unit)
            RemoveUnit(combat, unit, d->attacker != 0);
        return 3;
    }
    case _CGXEVT_COMBAT_ENDED_: {
        if (CGXCombat* combat = CombatOf(static_cast<CGXCombatEvent*>(event)->GetData()->combat))
            EndCombat(combat);
        return 3;
    }
    case _CGXEVT_SIEGE_ASSAULT_: {
        if (CGXCombat* combat = CombatOf(static_cast<CGXCombatEvent*>(event)->GetData()->combat))
            if (CGXSiegeCombat* siege = combat->GetSiegeCombat())
                SiegeAssault(siege);
        return 3;
    }
    // A cancelled move is treated as an arrival where the unit stands, so it can join or start a
    // fight there.
    case _CGXEVT_UNITMOVECANCEL_: {
        if (CGXUnit* unit = UnitOf(static_cast<CGXUnitEvent*>(event)->GetData()->unit))
            if (!unit->IsDeleted())
                NewUnitArrived(unit, unit->GetLocation());
        return 3;
    }
    default:
        return 0;
    }
}

// ------------------------------------------------------------- arrival

void CGXCombatServer::NewUnitArrived(CGXUnit* unit, int provinceId)
{
    // Province number 0 is treated as no place at all.
    if (!CGXGame::IsHost() || !Usable(unit) || provinceId == 0)
        return;
    CProvince* province = CProvince::GetProvince(provinceId);
    if (!province)
        return;
    // The unit has to be free first, because TryToPickAFight refuses a unit that is still in
    // combat. The battle is preferred over the siege just to find the province; RemoveUnit then
    // covers the other combats there too.
    if (unit->IsInCombat()) {
        CGXCombat* combat = unit->GetBattle() ? unit->GetBattle() : unit->GetSiegeCombat();
        RemoveUnit(combat, unit, unit->isAttacker());
    }
    // The removal events may have led to the unit's deletion.
    if (unit->IsDeleted())
        return;
    TryToJoinCombat(*province, unit);
    if (!unit->IsInCombat() && !unit->IsDeleted())
        TryToPickAFight(*province, unit);
    if (unit->IsInCombat() || unit->IsDeleted() || unit->IsExiled())
        return;
    CGXCountry* country = unit->GetCountry();
    // Mere presence can change the controller of unfortified land. With a fortress level other
    // than 0 the method stops here, and control has to come through a siege.
    if (!country || province->GetFortressLevel() != 0 || !province->IsLand())
        return;
    if (!province->controller || !province->owner || province->controller == country)
        return;
    // The line of demarcation, an enemy's province, or an ally's province
    // held by the enemy (which goes back to the ally).
    province->SendControllerEvent(country);
}

int CGXCombatServer::TryToJoinCombat(CProvince& province, CGXUnit* unit)
{
    if (!CGXGame::IsHost() || !Usable(unit))
        return 0;
    const std::vector<CGXID> combats = CombatsOf(province);
    // The first pass considers combats where the unit's country already fights, the second
    // considers the rest as well. With combats A, B, C and the country only in A, the order of
    // attempts is A, then C, B, A.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = combats.rbegin(); it != combats.rend(); ++it) {
            CGXCombat* c = CombatOf(*it);
            if (!c || c->IsEnded())
                continue;
            // Exiled units may join field and naval battles but are kept out of sieges.
            if (unit->IsExiled() && IsSiegeLikeCombat(c->type))
                continue;
            if (pass == 0 && !HasUnitsOf(c->GetAttacker(), unit->GetCountry()) &&
                !HasUnitsOf(c->GetDefender(), unit->GetCountry()))
                continue;
            if (c->TryToJoin(unit))
                return c->type;
        }
    }
    return 0;
}

int CGXCombatServer::TryToPickAFight(CProvince& province, CGXUnit* unit)
{
    if (!CGXGame::IsHost() || !Usable(unit) || unit->IsInCombat())
        return 0;
    // The first valid opponent in list order is taken. Only a battle rules a unit out, so one that
    // is busy with a siege can still be attacked.
    CGXUnit* opponent = nullptr;
    if (province.units)
        for (CGXUnit* other : *province.units)
            if (Usable(other) && !other->GetBattle() && unit->IsValidOpponent(other)) {
                opponent = other;
                break;
            }
    int type = 0;
    if (opponent) {
        if (province.IsLand()) {
            type = kCombatLand;
        } else {
            // At sea a valid opponent is not enough: both must be fleets and the interception must
            // succeed. When it fails, the result is 0 and no other opponent is tried.
            CGXNavalUnit* mine = unit->GetFleet();
            CGXNavalUnit* theirs = opponent->GetFleet();
            if (mine && theirs && Interception(mine, theirs))
                type = kCombatNaval;
        }
    } else if (TryToSiege(province, unit) == kCombatCover) {
        type = kCombatCover;
    }
    if (type == 0)
        return 0;
    // The id is drawn before the combat exists, so that the creation event can carry it and
    // CreateCombat can find the new object by it.
    const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    CreateCombat(province, type, id, unit, opponent);
    return type;
}

// The two sides are not interchangeable: a is the arriving fleet and b the one found, and each has
// its own terms in the odds.
bool CGXCombatServer::Interception(CGXNavalUnit* a, CGXNavalUnit* b)
{
    if (!a || !b)
        return false;
    const bool aMoving = a->HasPath();
    const bool bMoving = b->HasPath();
    // Two fleets that both lie still in the same place meet for certain, without a draw.
    if (!aMoving && !bMoving)
        return true;
    CProvince* zone = b->GetProvince() ? b->GetProvince() : a->GetProvince();
    const bool choke = zone && zone->IsNavalChokePoint();
    const bool onA = zone && a->GetCountry() && zone->IsAdjacentToOwnerController(*a->GetCountry());
    const bool onB = zone && b->GetCountry() && zone->IsAdjacentToOwnerController(*b->GetCountry());
    // At a choke point the coast is worth 125. Against a moving fleet, an arriving fleet of size
    // 10 then has 10 - 25 + 125 = 110 even when both countries border the zone, which beats every
    // roll up to 99.
    const int coast = choke ? 125 : 25;
    int chance = 0;
    if (!bMoving) {
        // Example: sizes 10 and 20 with manoeuvre 1 for a and 3 for b give 10 + 20 + 2 * 2 = 34,
        // and a blockade by b lifts this to 84.
        chance = a->GetTotalSize() + b->GetTotalSize() + 2 * (Manoeuvre(b) - Manoeuvre(a));
        if (b->IsBlockading())
            chance += 50;
        if (onB)
            chance += coast;
        if (onA)
            chance -= 25;
    } else {
        chance = a->GetTotalSize();
        if (onB)
            chance -= 25;
        if (onA)
            chance += coast;
    }
    // The two draws stand in separate statements because C++ leaves the order of calls within one
    // expression open. With a chance of 34 and a bonus of 10, rolls from 0 to 43 lead to a fight.
    const int bonus = GameRand() % 25;
    const int roll = GameRand() % 100;
    return roll < chance + bonus;
}

// Gives a verdict and changes nothing; TryToPickAFight passes the answer on to CreateCombat.
int CGXCombatServer::TryToSiege(CProvince& province, CGXUnit* unit)
{
    if (!Usable(unit) || province.HasCombat())
        return 0;
    if (!unit->isLand() || unit->IsExiled())
        return 0;
    if (unit->HasPath() && unit->GetTotalSize() >= 1000)
        return 0;
    if (!province.city || province.GetFortressLevel() <= 0)
        return 0;
    CGXCountry* country = unit->GetCountry();
    CGXCountry* controller = province.controller;
    if (!country || !controller || controller == country)
        return 0;
    if (country->IsEnemy(controller->GetCountryID()))
        return kCombatCover;
    // Such a province can be besieged without a war, unless the two countries are marked as war
    // allies.
    if (country->IsTordesillasProvince(province) &&
        !country->m_pDiplomacy->GetRelation(controller->GetCountryID()).warAllies)
        return kCombatCover;
    return 0;
}

void CGXCombatServer::CreateCombat(CProvince& province, int type, const DynamicID& id, CGXUnit* attacker,
                                   CGXUnit* defender)
{
    if (!CGXGame::IsHost())
        return;
    auto* create = new CGXCombatEvent(_CGXEVT_COMBAT_CREATE_, ProvinceId(province.id));
    create->GetData()->combatType = type;
    create->GetData()->combat = id;
    create->GetData()->date = CGXGame::GetCurrentDate();
    ProcessGlobalEvent(create);
    // The event has been processed by now, so the combat must be findable; null means that the
    // creation did not take place.
    CGXCombat* combat = CombatOf(id);
    if (!combat)
        return;
    // The two chosen opponents go in before the others, so that the units asked below find the
    // sides already formed. A siege comes without a defender here.
    if (attacker)
        combat->AddAttacker(attacker);
    if (defender)
        combat->AddDefender(defender);
    if (province.units) {
        ListLock lock(province.units);
        for (CGXUnit* u : *province.units)
            if (Usable(u) && u != attacker && u != defender && Alive(combat, id))
                combat->TryToJoin(u);
    }
    if (!Alive(combat, id))
        return;
    // Sent after the sides are filled, so whoever handles the start sees the units that take part.
    auto* started = new CGXCombatEvent(_CGXEVT_COMBAT_STARTED_, id);
    started->GetData()->combatType = type;
    started->GetData()->combat = id;
    started->GetData()->date = CGXGame::GetCurrentDate();
    ProcessGlobalEvent(started);
    if (IsSiegeLikeCombat(type))
        CGXNotices::NotifySiegeOccurred(province);
}

// ------------------------------------------------------------- leaving

void CGXCombatServer::RemoveUnit(CGXCombat* combat, CGXUnit* unit, bool attacker)
{
    if (!CGXGame::IsHost() || !combat || !unit)
        return;
    CProvince* province = combat->GetProvince();
    if (!province)
        province = CProvince::GetProvince(combat->GetProvinceID());
    if (!province)
        return;
    // Copied first, since one of the events in the loop may remove the unit.
    const CGXID unitId = unit->GetID();
    for (const CGXID& cid : CombatsOf(*province)) {
        if (!CombatOf(cid))
            continue;
        auto* e = new CGXCombatUnitEvent(_CGXEVT_COMBAT_REMOVE_UNIT_, cid);
        e->GetData()->combat = cid;
        e->GetData()->unit = unitId;
        e->GetData()->attacker = attacker ? 1 : 0;
        ProcessGlobalEvent(e);
    }
}

void CGXCombatServer::EndCombat(CGXCombat* combat)
{
    if (!CGXGame::IsHost() || !combat)
        return;
    // The province and the event data are read while the combat exists; after the delete event the
    // pointer is dead.
    CProvince* province = combat->GetProvince();
    if (!province)
        return;
    auto* e = new CGXCombatEvent(_CGXEVT_COMBAT_DELETE_, ProvinceId(province->id));
    e->GetData()->combatType = combat->type;
    e->GetData()->combat = combat->GetID();
    e->GetData()->date = CGXGame::GetCurrentDate();
    ProcessGlobalEvent(e);
    combat = nullptr;  // deleted by the province on every machine

    if (province->units) {
        ListLock lock(province->units);
        for (CGXUnit* u : *province->units) {
            // Retreating units are left to their retreat and do not enter a new fight.
            if (!Usable(u) || u->IsInCombat() || u->IsRetreating())
                continue;
            TryToJoinCombat(*province, u);
            if (Usable(u) && !u->IsInCombat() && !u->IsRetreating())
                TryToPickAFight(*province, u);
        }
    }

    // An army that lost too many men in the battle can no longer cover.
    if (!province->UnderSiege())
        return;
    CGXCombat* held = province->city ? province->city->siegeCombat : nullptr;
    CGXSiegeCombat* siege = held ? held->GetSiegeCombat() : nullptr;
    // An assault in progress is left alone; this check concerns a cover that can no longer be
    // held.
    if (!siege || siege->type == kCombatAssault || siege->IsEnded() || siege->CanCover())
        return;
    CGXCombatant* besiegers = siege->GetAttacker();
    // Besiegers who are also in another combat stay until that one is settled.
    if (!besiegers->IsRetreating() && !besiegers->InMultipleCombats())
        besiegers->Retreat(0);
}

void CGXCombatServer::CheckUnit(CGXUnit* unit)
{
    if (!CGXGame::IsHost() || !Usable(unit))
        return;
    if (unit->GetTotalSize() == 0) {
        // An empty unit leaves its combats before the delete event, so that no side keeps a unit
        // that is gone.
        if (unit->IsInCombat())
            RemoveUnit(unit->GetBattle() ? unit->GetBattle() : unit->GetSiegeCombat(), unit, unit->isAttacker());
        if (CGXCountry* owner = unit->GetCountry()) {
            auto* e = new CGXUnitEvent(_CGXEVT_UNITDELETE_, owner->GetID());
            e->GetData()->unit = unit->GetID();
            ProcessGlobalEvent(e);
        }
        return;
    }
    if (unit->GetBattle() || !unit->GetSiegeCombat())
        return;
    // The first call gives the unit's combat, the second its siege form, which can be null.
    CGXSiegeCombat* siege = unit->GetSiegeCombat()->GetSiegeCombat();
    if (!siege || siege->type == kCombatAssault || siege->IsEnded())
        return;
    if (!siege->GetAttacker()->IsRetreating() && !siege->CanCover())
        siege->GetAttacker()->Retreat(0);
}

// ------------------------------------------------------------- diplomacy

void CGXCombatServer::CollectInvalidCombats(CGXCombatList& list, CGXCountry* country)
{
    if (!country)
        return;
    for (CGXUnit* u : country->m_units) {
        if (!u)
            continue;
        if (CGXCombat* b = u->GetBattle(); b && !b->IsValid())
            list.AddOnce(b);
        if (CGXCombat* s = u->GetSiegeCombat(); s && !s->IsValid())
            list.AddOnce(s);
    }
    // Finds sieges through the provinces, which also catches those where the country has no unit
    // of its own inside the fortress or before it.
    auto sieges = [&list](const CList<int>& provinces) {
        for (int id : provinces) {
            CProvince* p = CProvince::GetProvince(id);
            CGXCombat* s = p && p->city ? p->city->siegeCombat : nullptr;
            if (s && !s->IsValid())
                list.AddOnce(s);
        }
    };
    sieges(country->m_controlledProvinces);
    sieges(country->m_ownedProvinces);
}

void CGXCombatServer::DiplomaticRelationChanged(CGXCountry* country)
{
    if (!CGXGame::IsHost() || !country)
        return;
    // Ids are gathered first and the combats ended afterwards, because ending one can change the
    // lists being searched and delete others.
    std::vector<CGXID> ids;
    {
        CGXCombatList invalid;
        CollectInvalidCombats(invalid, country);
        for (CGXCombat* c : invalid)
            ids.push_back(c->GetID());
    }
    for (const CGXID& id : ids) {
        // An earlier end may have deleted it already.
        CGXCombat* c = CombatOf(id);
        if (c && !c->IsEnded() && !c->IsValid())
            c->EndCombat();
    }
    // Arrivals can remove units from the country, so its list is locked for the whole walk.
    ListLock lock(&country->m_units);
    for (CGXUnit* u : country->m_units)
        if (Usable(u) && !u->IsInCombat() && !u->IsRetreating())
            NewUnitArrived(u, u->GetLocation());
}

void CGXCombatServer::SiegeAssault(CGXSiegeCombat* siege)
{
    if (!CGXGame::IsHost() || !siege || siege->type == kCombatAssault)
        return;
    siege->Assault();
}
