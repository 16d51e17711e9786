// Raising armies and fleets and the country's construction markers: the
// orders that every machine applies under the ids the sender made, the
// markers that show the work, and their cancelling.
#include <cmath>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitServer.h"
#include "Elements/Logging.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "nations/CountryFilters.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Scheduler.h"
#include "session/Timer.h"
#include "world/Notices.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/Mecenat.h"
#include "world/GameMap.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kMessageRevolt = 134, kMessagePirates = 135, kMessageRevoltOther = 141;
constexpr int kExpenseArmy = 2, kExpenseFleet = 3;
constexpr int kMaskUnits = 1;

// Null for a number outside the map, 0 included if the map does not count it; callers test the
// pointer before use.
CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

const char* ProvinceName(const CProvince* p) { return p && p->GetName() ? p->GetName() : ""; }

const char* CountryName(const CGXCountry* c) { return c ? CCountryDB::IDToName(c->GetCountryID()) : ""; }

// Tests the local country and the province before indexing, so both may be null. ConstructFleet
// relies on this when it uses the local country straight after a true result.
bool LocalPlayerDiscovered(const CProvince* p)
{
    return LocalPlayer::Country() && p && p->discoveredBy[LocalPlayer::Country()->GetCountryID()] != 0;
}

// NOID counts as in use, so one test refuses both a missing id and one that already names an
// object.
bool IdInUse(const CGXID& id) { return id == NOID || CGXDynamicObject::GetObjectFromID(DynamicID(id)) != nullptr; }

// The later of two dates.
CDate Later(const CDate& a, const CDate& b) { return b > a ? b : a; }

// Cancels the pending events of one type for this receiver whose first
// payload word is the province. Only the host holds such events pending:
// it schedules the outcomes and sends them when due. What waits in a
// client's queue is the rest of the host's frame, which the host carried
// out after this cancel (a computer player that cancels a colony and sends
// a new colonist to the same province in one frame): cancelling there
// would lose the new envoy on the client alone.
void CancelPending(const CGXID& receiver, int type, int province)
{
    if (!CGXGame::IsHost())
        return;
    // CancelEvents takes no target of its own: the target set here is what it compares with, so it
    // must be set before the walk through the queue.
    SetCancelEventsTarget(receiver, type, province);
    gEventScheduler.ForEach(CancelEvents);
}

}  // namespace

// ------------------------------------------------------------- markers

CGXConstruction* CGXCountry::AddConstruction(int action, int province, const CDate& endDate, int mask,
                                             const CGXID& id, int level, bool success)
{
    // Refusal returns null and makes neither a marker nor an expiry event. ConstructArmy and
    // ConstructFleet ignore the result, so their unit is still raised, just without a marker.
    CProvince* p = MapProvince(province);
    if (!p || !CGXConstruction::IsKnownAction(action) || IdInUse(id)) {
        s_log.warn("%s: construction %d in province %d refused", GetTag(), action, province);
        return nullptr;
    }
    // Armies, trading posts and colonies stand at the city, fleets and
    // shipyards at the port, all other work at the manufactory position.
    int x = p->constructionX, y = p->constructionY;
    switch (action) {
    case CGXConstruction::kArmy:
    case CGXConstruction::kTradingPost:
    case CGXConstruction::kColony:
        x = p->cityX;
        y = p->cityY;
        break;
    case CGXConstruction::kFleet:
    case CGXConstruction::kFleetAtShipyard:
        // The port's own picture is hidden while the fleet marker stands in its place; a plain
        // shipyard marker leaves it as it is.
        if (p->port)
            p->port->shown = 0;
        [[fallthrough]];
    case CGXConstruction::kShipyard:
        x = p->portX;
        y = p->portY;
        break;
    default:
        break;
    }
    CGXConstruction* c = p->constructions.Add(action, x, y, mask, endDate, province, GetCountryID(), level, success);
    // The marker takes the id sent with the order, so that a later cancel event can name the same
    // marker on every machine.
    c->Create(DynamicID(id));
    // The marker's end is scheduled locally, as every machine has its own marker to remove. The
    // event goes to the province, which holds the list of markers.
    auto* e = new CGXConstructionSpriteEvent(_CGXEVT_EXPIRE_CONSTRUCTION_,
                                             CGXID(kIdTypeProvince, static_cast<uint32_t>(province)));
    e->GetData()->construction = id;
    e->GetData()->province = province;
    ScheduleLocalEvent(e, endDate);
    RefreshFogOfWar();
    return c;
}

// Finds the marker by its id, undoes the work its action stands for, cancels the events that would
// have completed it, and finally lets the province expire the marker.
int CGXCountry::handleCancelConstructionEvent(CGXIdentityEvent* e)
{
    // The cast gives null for an id that names nothing or an object of another kind, so cancelling
    // the same work twice does nothing the second time.
    auto* c = dynamic_cast<CGXConstruction*>(CGXDynamicObject::GetObjectFromID(DynamicID(e->GetData()->object)));
    if (!c)
        return 3;
    const int province = c->province;
    CProvince* p = MapProvince(province);
    const CGXID me = GetID();
    switch (c->action) {
    case CGXConstruction::kFortress:
        // The pending increase is cleared on every machine, while CancelPending removes the
        // scheduled expansion on the host alone.
        if (p && p->city)
            p->city->fortress.increase = 0;
        CancelPending(me, _CGXEVT_EXPAND_FORTRESS_, province);
        break;
    case CGXConstruction::kArmy:
    case CGXConstruction::kFleet:
    case CGXConstruction::kFleetAtShipyard: {
        // The units are gathered first and removed in a second loop, because taking them out of
        // m_unitsUnderDevelopment while walking it would upset the iterator.
        CList<CGXUnit*> gone;
        for (auto it = m_unitsUnderDevelopment.Begin(); !it.IsEnd(); it = it.Next())
            if ((*it)->GetLocation() == province)
                gone.Append(*it);
        for (auto it = gone.Begin(); !it.IsEnd(); it = it.Next()) {
            CGXUnit* u = *it;
            // The notice needs the unit whole, so it goes out before the unit is marked deleted,
            // taken off the list and freed. Freeing it while still listed would leave a dangling
            // pointer.
            CGXNotices::NotifyUnitConstructionCancelled(*u);
            u->SetDeleted();
            m_unitsUnderDevelopment.Remove(u);
            // Its pending finish event names an id that no longer exists.
            delete u;
        }
        gone.RemoveAll();
        break;
    }
    case CGXConstruction::kTradingPost:
    case CGXConstruction::kColony: {
        // The outcome was scheduled when the envoy set out: cancelling only
        // the send would let it arrive all the same.
        const bool post = c->action == CGXConstruction::kTradingPost;
        CancelPending(me, post ? _CGXEVT_SEND_TRADER_ : _CGXEVT_SEND_COLONIST_, province);
        CancelPending(me, post ? _CGXEVT_TRADER_ARRIVED_ : _CGXEVT_COLONIST_ARRIVED_, province);
        CancelPending(me, post ? _CGXEVT_ESTABLISH_TRADEPOST_FAILED_ : _CGXEVT_COLONISATION_FAILED_, province);
        // The travelling envoy shown to the local player is removed as well; a null list means
        // there is none to remove.
        if (CGXMovingMecenatList* envoys = LocalPlayer::TravellingEnvoys())
            envoys->DestroyMecenat(this, province);
        break;
    }
    case CGXConstruction::kManufactory:
        if (p && p->city)
            p->city->DestroyProductionFacility();
        CancelPending(me, _CGXEVT_BUILD_FACILITY_, province);
        break;
    case CGXConstruction::kShipyard:
    case CGXConstruction::kBarrack:
    case CGXConstruction::kImprovement:
        CancelPending(me, _CGXEVT_FINISH_BUILD_IMPROVEMENT_, province);
        break;
    case CGXConstruction::kMissionary:
        // The marker remembers how the mission was to end, and that flag selects the one event
        // type to cancel: 149 when set, 150 otherwise.
        CancelPending(me, c->success ? 149 : 150, province);
        break;
    default:
        break;
    }
    // Nothing that was paid comes back. The marker expires now, here: the
    // province removes and deletes it.
    CGXConstructionSpriteEvent expire(_CGXEVT_EXPIRE_CONSTRUCTION_,
                                      CGXID(kIdTypeProvince, static_cast<uint32_t>(province)));
    // This event lives on the stack and is handed straight to the province, not queued. After
    // Update the marker must not be used, which is why its province was copied at the start.
    expire.GetData()->construction = c->GetID();
    expire.GetData()->province = province;
    if (p)
        p->Update(&expire);
    return 3;
}

// ------------------------------------------------------------- raising

CGXUnit* CGXCountry::ConstructArmy(int province, const DynamicID& id, CDate start, int infantry, int cavalry,
                                   int artillery, const CGXID& leader, bool create, const DynamicID& construction,
                                   const CGXID& agent)
{
    // A province that is no valid slot gives null, as may an army created aboard a fleet; the uses
    // of p below are guarded for that.
    CProvince* p = CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
    const CGXCountryID me = GetCountryID();
    // Revolts are announced here. If the local player controls the province, or owns it while the
    // rebels already hold it, the direct message is shown; otherwise a player who has discovered
    // the province gets the message about another country.
    if (me == kRebels && p && p->controller) {
        const CGXCountry* controller = p->controller;
        const bool rebelsHold = controller == this;
        // Names the country the revolt is against: when rebels already control the province that
        // is its owner, which may be null, and otherwise its controller.
        const CGXCountry* addressed = rebelsHold ? p->owner : controller;
        if (LocalPlayer::Country() && (controller == LocalPlayer::Country() || (rebelsHold && p->owner == LocalPlayer::Country()))) {
            gMessageHandler.ShowMessage(kMessageRevolt, controller->GetCountryID(), "", ProvinceName(p), province);
        } else if (LocalPlayerDiscovered(p) && addressed) {
            gMessageHandler.ShowMessage(kMessageRevoltOther, addressed->GetCountryID(), CountryName(addressed),
                                        ProvinceName(p), CountryName(addressed), province);
        }
    }
    auto* u = new CGXLandUnit(this);
    // The id must be set before the finish event is made below, as that event is addressed to
    // u->GetID().
    u->Create(id);
    // The longest time of the arms present.
    CDate time;
    if (infantry > 0)
        time = GetInfantryBuildTime();
    if (cavalry > 0)
        time = GetCavalryBuildTime();
    if (artillery > 0)
        time = GetArtilleryBuildTime();
    const CDate finish = start + time;
    u->SetDate(finish);
    u->SetLocation(province);
    // The unit's own leader serves the country, as that of a unit read from
    // a saved game does: a side that no general leads is led by its country.
    u->SetCountry(this);
    u->SetTroops(static_cast<float>(infantry), static_cast<float>(cavalry), static_cast<float>(artillery));
    // A real country's new troops start at 0.5; those of the others, such as rebels, start at the
    // land morale of their country.
    u->SetMorale(IsRealCountry(me) ? 0.5f : GetLandMorale());
    if (CGXGame::IsHost() && agent != NOID)
        u->SetAgentID(agent);
    if (leader != NOID)
        u->AddLeader(leader);
    // The unit joins this list also when it is created at once, and before Update handles its
    // finish event.
    m_unitsUnderDevelopment.Append(u);
    auto* finished = new CGXUnitFinishedEvent(_CGXEVT_UNIT_FINISH_, u->GetID());
    finished->GetData()->immediate = create ? 1 : 0;
    if (create) {
        // Finished now, on this machine only: every machine creates it.
        u->Update(finished);
        delete finished;
    } else {
        // One finish event serves the whole game: the host schedules it as a global event, and a
        // client deletes its own copy. Scheduling it everywhere would finish the unit once per
        // machine.
        if (CGXGame::IsHost())
            ScheduleGlobalEvent(finished, finish);
        else
            delete finished;
        AddConstruction(CGXConstruction::kArmy, province, finish, kMaskUnits, construction);
        // Manpower is counted in whole units of 1000 men or 10 guns, each arm rounded down by
        // itself: 2500 infantry, 1000 cavalry and 15 guns cost 2 + 1 + 1 = 4.
        const int regiments = infantry / 1000 + cavalry / 1000 + artillery / 10;
        m_fManpower -= static_cast<float>(regiments);
        // War exhaustion rises by the share of the maximum used: 4 of 80 adds 0.05. The test keeps
        // a country without manpower from dividing by zero.
        if (m_fMaxManpower != 0.0f)
            m_fWarExhaustion += static_cast<float>(regiments) / m_fMaxManpower;
    }
    if (CGXGame::IsHost()) {
        // Only the host makes up a name; a client leaves the new unit to the host for that.
        CGXUnitServer::GenerateName(u);
        if (me == kRebels)
            if (p)
                CGXNotices::NotifyRevoltOccurred(*p);
    }
    return u;
}

// The naval counterpart of ConstructArmy, with the same split between finishing at once and
// scheduling. It takes no manpower and adds no war exhaustion.
CGXUnit* CGXCountry::ConstructFleet(int province, const DynamicID& id, CDate start, int warships, int galleys,
                                    int transports, const CGXID& leader, bool create, const DynamicID& construction,
                                    const CGXID& agent)
{
    CProvince* p = CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
    if (GetCountryID() == kPirates && LocalPlayerDiscovered(p))
        gMessageHandler.ShowMessage(kMessagePirates, LocalPlayer::Country()->GetCountryID(), "", ProvinceName(p), province);
    auto* u = new CGXNavalUnit(this);
    u->Create(id);
    // Starts at the order date and moves to the latest finish among the ship types present, so one
    // slow transport holds the whole fleet back. With no ships it stays at the order date.
    CDate finish = start;
    if (warships > 0)
        finish = Later(finish, start + GetWarshipsBuildTime());
    if (galleys > 0)
        finish = Later(finish, start + GetGalleysBuildTime());
    if (transports > 0)
        finish = Later(finish, start + GetTransportsBuildTime());
    u->SetDate(finish);
    u->SetLocation(province);
    u->SetCountry(this);
    u->SetShips(static_cast<float>(warships), static_cast<float>(galleys), static_cast<float>(transports));
    u->SetMorale(IsRealCountry(GetCountryID()) ? 0.5f : GetNavalMorale());
    if (CGXGame::IsHost() && agent != NOID)
        u->SetAgentID(agent);
    if (leader != NOID)
        u->AddLeader(leader);
    m_unitsUnderDevelopment.Append(u);
    // The sea outside the port becomes known to the country, through the map when there is a view
    // and otherwise directly on the province. A value of 0 or less means there is no such sea
    // zone.
    if (p && p->portSeaZone > 0) {
        if (CGameMap::HasView())
            CGameMap::Reveal(GetCountryID(), p->portSeaZone);
        else if (CProvince::IsMapProvince(p->portSeaZone))
            CProvince::GetProvince(p->portSeaZone)->SetDiscovered(GetCountryID());
    }
    auto* finished = new CGXUnitFinishedEvent(_CGXEVT_UNIT_FINISH_, u->GetID());
    finished->GetData()->immediate = create ? 1 : 0;
    if (create) {
        // Finished now, on this machine only: every machine creates it.
        u->Update(finished);
        delete finished;
    } else {
        if (CGXGame::IsHost())
            ScheduleGlobalEvent(finished, finish);
        else
            delete finished;
        // Picks between two marker kinds, both of which AddConstruction places at the port.
        const bool shipyard = p && p->city && p->city->HasImprovement(0);
        AddConstruction(shipyard ? CGXConstruction::kFleetAtShipyard : CGXConstruction::kFleet, province, finish,
                        kMaskUnits, construction);
    }
    if (CGXGame::IsHost())
        CGXUnitServer::GenerateName(u);
    return u;
}

namespace {

// What every order must hold before a machine makes a unit of it: a place
// on the map (0 only where the army starts aboard a fleet), counts that are
// not negative, and a unit id that names nothing yet.
bool OrderHolds(const CGXCountry& c, int province, bool provinceZeroAllowed, const CGXID& unit, int a, int b, int d)
{
    // Checked by the handlers before they construct anything, since ConstructArmy and
    // ConstructFleet make the unit without testing these. Counts of zero pass; province 0 passes
    // only for the create orders.
    const bool place = CProvince::IsMapProvince(province) || (provinceZeroAllowed && province == 0);
    if (place && a >= 0 && b >= 0 && d >= 0 && !IdInUse(unit))
        return true;
    s_log.warn("%s: unit order for province %d with %d/%d/%d refused", c.GetTag(), province, a, b, d);
    return false;
}

}  // namespace

int CGXCountry::handleBuildArmy(CGXBuildArmyEvent* e)
{
    // A refused order changes nothing and still returns 3, the same code as a fulfilled one.
    const CGXBuildArmyEventData& d = *e->GetData();
    if (!OrderHolds(*this, d.province, false, d.unit, d.infantry, d.cavalry, d.artillery))
        return 3;
    // A second marker under the same id cannot be: the order makes none.
    const CGXID construction = IdInUse(d.construction) ? NOID : d.construction;
    CGXUnit* u = ConstructArmy(d.province, DynamicID(d.unit), d.orderDate, d.infantry, d.cavalry, d.artillery, NOID,
                               false, DynamicID(construction), d.agent);
    // The cost comes from the unit itself, so the expense can be booked only after it was built.
    // The create orders book none.
    AddExpense(kExpenseArmy, static_cast<float>(u->GetBuildCost()));
    u->RefreshStatusBar();
    RefreshWindows();
    return 3;
}

int CGXCountry::handleBuildFleet(CGXBuildFleetEvent* e)
{
    const CGXBuildFleetEventData& d = *e->GetData();
    if (!OrderHolds(*this, d.province, false, d.unit, d.warships, d.galleys, d.transports))
        return 3;
    // An id already taken becomes NOID, which AddConstruction refuses in turn: the fleet is built,
    // but no second marker appears.
    const CGXID construction = IdInUse(d.construction) ? NOID : d.construction;
    CGXUnit* u = ConstructFleet(d.province, DynamicID(d.unit), d.orderDate, d.warships, d.galleys, d.transports, NOID,
                                false, DynamicID(construction), d.agent);
    AddExpense(kExpenseFleet, static_cast<float>(u->GetBuildCost()));
    u->RefreshStatusBar();
    RefreshWindows();
    return 3;
}

// An army that stands at once: it starts today, is finished inside ConstructArmy, may bring a
// leader, and costs no money, manpower or marker.
int CGXCountry::handleCreateArmy(CGXBuildArmyEvent* e)
{
    const CGXBuildArmyEventData& d = *e->GetData();
    if (!OrderHolds(*this, d.province, true, d.unit, d.infantry, d.cavalry, d.artillery))
        return 3;
    CGXUnit* u = ConstructArmy(d.province, DynamicID(d.unit), Today(), d.infantry, d.cavalry, d.artillery, d.leader,
                               true, DynamicID(d.construction), d.agent);
    u->RefreshStatusBar();
    RefreshWindows();
    return 3;
}

// Works as handleCreateArmy does for ships; passing true for create makes ConstructFleet finish
// the unit before it returns.
int CGXCountry::handleCreateFleet(CGXBuildFleetEvent* e)
{
    const CGXBuildFleetEventData& d = *e->GetData();
    if (!OrderHolds(*this, d.province, true, d.unit, d.warships, d.galleys, d.transports))
        return 3;
    CGXUnit* u = ConstructFleet(d.province, DynamicID(d.unit), Today(), d.warships, d.galleys, d.transports, d.leader,
                                true, DynamicID(d.construction), d.agent);
    u->RefreshStatusBar();
    RefreshWindows();
    return 3;
}

int CGXCountry::handleCreateArmyOnFleet(CGXCreateArmyOnFleetEvent* e)
{
    const CGXCreateArmyOnFleetEventData& d = *e->GetData();
    CGXUnit* unit = GetUnit(DynamicID(d.fleet));
    // A unit that is no fleet, an unknown id and a fleet already deleted all end the order here,
    // before an army exists that would have nowhere to go.
    CGXNavalUnit* fleet = unit ? unit->GetFleet() : nullptr;
    if (!fleet || fleet->IsDeleted()) {
        RefreshWindows();
        return 3;
    }
    if (!OrderHolds(*this, 0, true, d.unit, d.infantry, d.cavalry, d.artillery))
        return 3;
    // The army is made at province 0, on no map place, and gets its position by being loaded on
    // the next line. Leader and agent are left empty.
    CGXUnit* army = ConstructArmy(0, DynamicID(d.unit), Today(), d.infantry, d.cavalry, d.artillery, NOID, true,
                                  DynamicID(d.construction), NOID);
    fleet->LoadArmy(*army->GetArmy());
    army->RefreshStatusBar();
    RefreshWindows();
    return 3;
}

// ------------------------------------------------------------- orders

// ------------------------------------------------------------- counts

int CGXCountry::GetTotalInfantryUnderDevelopment() const { return m_unitsUnderDevelopment.GetInf(); }
int CGXCountry::GetTotalCavalryUnderDevelopment() const { return m_unitsUnderDevelopment.GetCav(); }
int CGXCountry::GetTotalArtilleryUnderDevelopment() const { return m_unitsUnderDevelopment.GetArt(); }
int CGXCountry::GetTotalWarshipsUnderDevelopment() const { return m_unitsUnderDevelopment.GetWarships(); }
int CGXCountry::GetTotalGalleysUnderDevelopment() const { return m_unitsUnderDevelopment.GetGalleys(); }
int CGXCountry::GetTotalTransportsUnderDevelopment() const { return m_unitsUnderDevelopment.GetTransports(); }

// Fills the caller's struct, which must exist as it is written without a test; all three fields
// are overwritten.
void CGXCountry::GetTotalLandForce(SLandForce* force) const
{
    force->infantry = GetTotalInfantry();
    force->cavalry = GetTotalCavalry();
    force->artillery = GetTotalArtillery();
}

void CGXCountry::GetTotalNavalForce(SNavalForce* force) const
{
    force->warships = GetTotalWarships();
    force->galleys = GetTotalGalleys();
    force->transports = GetTotalTransports();
}

// Counts the units in m_units that are land units, whatever their size; m_unitsUnderDevelopment is
// not walked.
int CGXCountry::GetTotalArmies() const
{
    int n = 0;
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        n += (*it)->isLand() ? 1 : 0;
    return n;
}

int CGXCountry::GetTotalFleets() const
{
    int n = 0;
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        n += (*it)->isNaval() ? 1 : 0;
    return n;
}

// Any use of the province's raising limit counts as building, so the answer follows
// GetProvincialLimitAlreadyUsed rather than the markers.
bool CGXCountry::IsBuildingTroops(int province) { return GetProvincialLimitAlreadyUsed(province) > 0; }

// Looks through this country's own m_units and stops at the first one located there; despite the
// name, a fleet counts too.
bool CGXCountry::HasTroopsIn(int province) const
{
    for (auto it = m_units.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->GetLocation() == province)
            return true;
    return false;
}

// Null for NOID, for an id that names nothing and for an object that is not a unit, so callers
// must test the result.
CGXUnit* CGXCountry::GetUnit(const DynamicID& id)
{
    if (id == NOID)
        return nullptr;
    return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(id));
}

CGXUnitList* CGXCountry::GetUnits(unsigned int province) const
{
    // Null unless this country owns the province, even if its units stand there. The result is the
    // province's own list and not a copy, so it can hold units of other countries as well.
    if (!m_ownedProvinces.Contains(static_cast<int>(province)) || !CProvince::IsValidSlot(static_cast<int>(province)))
        return nullptr;
    return CProvince::GetProvince(static_cast<int>(province))->units;
}
