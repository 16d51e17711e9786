// The unit server's movement scheduling on the host: destination orders,
// the timing of each leg, the end of a leg, cancels and restarts, the
// phantom zone, mercenary hires and patrol orders. Its decisions reach every
// machine as unit events; the end-of-leg events (59) stay on the host.
#include "military/UnitServer.h"

#include <vector>

#include "Elements/Logging.h"
#include "foundation/Random.h"
#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Path.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Scheduler.h"
#include "world/LeaderServer.h"
#include "world/MinorCountries.h"
#include "world/MinorCountryClasses.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int kMoveUpdate = 59;
constexpr int kHireMercenaries = 325;
constexpr int kExpenseMercenaries = 2;

template <class Data>
const Data* DataOf(CGXEvent* event)
{
    if (!event || event->GetDataSize() < sizeof(Data))
        return nullptr;
    return static_cast<const Data*>(event->GetEventData());
}

CProvince* Prov(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

CGXUnit* LiveUnit(const CGXID& id)
{
    CGXUnit* u = CGXCountry::GetUnit(DynamicID(id));
    return u && u->GetCountry() && !u->IsDeleted() ? u : nullptr;
}

int NextProvince(const CGXUnit& u) { return u.HasPath() ? *u.GetPath().Begin() : 0; }

int FinalDestination(const CGXUnit& u)
{
    if (!u.HasPath())
        return u.GetLocation();
    int last = 0;
    for (int p : u.GetPath())
        last = p;
    return last;
}

// Where the unit stands: an army aboard stands where its fleet is.
int StandingProvince(const CGXUnit& u)
{
    const CGXNavalUnit* fleet = u.GetCarryingFleet();
    return fleet ? fleet->GetLocation() : u.GetLocation();
}

// The route of an army (land policy) or a fleet (naval policy).
bool FindRoute(CGXUnit& unit, int from, int to, CList<int>& route)
{
    route.RemoveAll();
    CProvince* a = Prov(from);
    CProvince* b = Prov(to);
    if (!a || !b)
        return false;
    auto search = [&](CGXPath&& path) {
        if (!path.Find(&unit, *a, *b))
            return false;
        for (CProvince* p : path)
            route.Append(p->id);
        return !route.IsEmpty();
    };
    return unit.isNaval() ? search(CGXNavalPath()) : search(CGXLandPath());
}

int LegDays(CGXUnit& unit, int from, int to)
{
    CProvince* a = Prov(from);
    CProvince* b = Prov(to);
    int t = a && b ? CGXPath::CalcMovementTime(unit, *a, *b) : 30;
    if (t < 1) {
        s_log.debug("UnitServer: movetime %d", t);
        t = 1;
    }
    return t;
}

void SendMoveDates(CGXUnit& unit, const CDate& start, const CDate& arrival)
{
    unit.SetMoveDates(start, arrival);
    auto* e = new CGXUnitMoveDateEvent(_CGXEVT_UNITMOVEDATE_, unit.GetID());
    e->GetData()->startDate = start;
    e->GetData()->arrivalDate = arrival;
    PostExternalEvent(e);
}

void ScheduleLegEnd(CGXUnit& unit, int to, const CDate& arrival)
{
    CGXUnitServer::RemoveScheduledUnitMoves(&unit);
    auto* e = new CGXUnitServerMoveUpdateEvent(kMoveUpdate, UNIT_SERVER);
    e->GetData()->unit = unit.GetID();
    e->GetData()->province = static_cast<uint16_t>(to);
    e->SetDate(arrival);
    unit.SetPendingMoveUpdate(e, arrival);
    ScheduleLocalEvent(e, arrival);
}

void SendPath(CGXUnit& unit, bool replace, const CList<int>& route)
{
    std::vector<uint16_t> provinces;
    for (int p : route)
        provinces.push_back(static_cast<uint16_t>(p));
    auto* e = new CGXUnitMovePathEvent(unit.GetID(), replace, provinces.data(), static_cast<int>(provinces.size()));
    ProcessGlobalEvent(e);
}

void SendMove(CGXUnit& unit, int province, const CGXID& fleet)
{
    auto* e = new CGXUnitMoveEvent(_CGXEVT_UNITMOVE_, unit.GetID());
    e->GetData()->province = static_cast<uint16_t>(province);
    e->GetData()->fleet = fleet;
    ProcessGlobalEvent(e);
}

// The pending end-of-leg event being voided, matched by address and unit.
CGXEvent* s_voiding = nullptr;
CGXID s_voidingUnit = NOID;

bool IsVoidedLegEnd(CGXEvent* e)
{
    if (e != s_voiding)
        return false;
    const auto* d = DataOf<CGXUnitServerMoveUpdateEventData>(e);
    return d && d->unit == s_voidingUnit;
}

}  // namespace

CGXNameBase CGXUnitServer::_ArmyNameBase[CGXUnitServer::kCountrySlots];
CGXNameBase CGXUnitServer::_NavyNameBase[CGXUnitServer::kCountrySlots];

CGXUnitServer::CGXUnitServer()
{
    StaticID id = UNIT_SERVER;
    Create(id);
    // Every game counts its fleets' missed coast rolls from nothing: the
    // count is shared by all units and saved nowhere, and a machine that
    // played or loaded a game before must see the coasts the others see.
    CGXUnit::defin_disc = 0;
}

CGXUnitServer::~CGXUnitServer() = default;

int CGXUnitServer::Update(CGXEvent* event)
{
    if (!event || !CGXGame::IsHost())
        return 0;
    switch (static_cast<int>(event->GetType())) {
    case _CGXEVT_UNITMOVE_ADD_DEST_: {
        const auto* d = DataOf<CGXUnitMoveAddDestEventData>(event);
        if (!d)
            return 0;
        if (!CProvince::IsMapProvince(d->province)) {
            s_log.warn("destination order for province %d dropped", static_cast<int>(d->province));
            return 0;
        }
        handleUnitAddDestination(LiveUnit(d->unit), d->province, d->newDestination != 0);
        return 0;
    }
    case kMoveUpdate:
        if (DataOf<CGXUnitServerMoveUpdateEventData>(event))
            handleUnitServerMoveUpdate(static_cast<CGXUnitServerMoveUpdateEvent*>(event));
        return 0;
    case _CGXEVT_GOTO_FRIENDLY_PROVINCE_:
        handlePhantomZone(event);
        return 0;
    case kHireMercenaries:
        HandleMercenaryHire(event);
        return 0;
    case _CGXEVT_TIMER_MONTH_:
        // The month's timer reaches the servers before the countries; the
        // attrition waits until every country has had its month, as the
        // other machines apply the losses after theirs.
        if (event->GetReceiver() == UNIT_SERVER)
            ApplyAttrition();
        else
            ScheduleLocalEvent(new CGXTimerEvent(_CGXEVT_TIMER_MONTH_, UNIT_SERVER));
        return 0;
    case _CGXEVT_UNIT_PATROL_:
        HandlePatrol(event);
        return 3;
    default:
        return 0;
    }
}

// ------------------------------------------------------------ destinations

void CGXUnitServer::handleUnitAddDestination(CGXUnit* unit, int destination, bool replace)
{
    if (!unit || unit->IsDeleted() || !CProvince::IsMapProvince(destination))
        return;
    CGXNavalUnit* carrier = unit->GetCarryingFleet();
    if (replace && ((unit->HasPath() && destination == unit->GetLocation()) ||
                    (carrier && carrier->GetLocation() == destination))) {
        CancelMovements(unit);
        return;
    }
    if (unit->inAssault())
        return;
    if (unit->IsInCombat() && !unit->inSiege() && !unit->inCover()) {
        CGXCombat* combat = unit->GetBattle() ? unit->GetBattle() : unit->GetSiegeCombat();
        if (CGXCombatant* side = combat ? combat->GetSide(unit->isAttacker()) : nullptr)
            side->Retreat(destination);
        return;
    }
    CProvince* target = Prov(destination);
    if (CGXNavalUnit* fleet = unit->GetFleet()) {
        if (CGXUnitList* aboard = fleet->GetUnitsOnBoardList()) {
            CList<CGXUnit*> armies;
            for (CGXUnit* a : *aboard)
                armies.Append(a);
            for (CGXUnit* a : armies)
                CancelMovements(a);
        }
    } else if (CGXLandUnit* army = unit->GetArmy()) {
        if (target->terrain == kTerrainSea && !(target->shoreSea && target->units && target->units->CanLoadArmy(*army)))
            return;
        if (carrier && !unit->CanMoveTo(destination, GameRandom()))
            return;
    }
    int start = unit->HasPath() && !replace ? FinalDestination(*unit) : unit->GetLocation();
    if (carrier)
        start = FinalDestination(*carrier);
    CList<int> route;
    if (!FindRoute(*unit, start, destination, route)) {
        s_log.debug("UnitServer: No path in pathfind!");
        return;
    }
    bool timed = true;
    if (unit->HasPath()) {
        if (!replace || *route.Begin() == NextProvince(*unit))
            timed = false;
        else
            RemoveScheduledUnitMoves(unit);
    }
    SendPath(*unit, replace, route);
    if (timed && !unit->IsDeleted())
        ScheduleMoveUpdate(unit, unit->GetLocation(), *route.Begin());
    if (unit->IsInCombat())
        CGXCombatServer::RemoveUnit(unit->GetSiegeCombat() ? unit->GetSiegeCombat() : unit->GetBattle(), unit,
                                    unit->isAttacker());
}

void CGXUnitServer::ScheduleMoveUpdate(CGXUnit* unit, int from, int to)
{
    if (!unit)
        return;
    int start = from;
    if (start < 1) {
        const CGXNavalUnit* fleet = unit->GetCarryingFleet();
        start = fleet ? fleet->GetLocation() : 0;
    }
    if (!CProvince::IsMapProvince(to)) {
        s_log.error("UnitServer: leg of unit #%u to province %d not scheduled", unit->GetID().number, to);
        return;
    }
    const int t = LegDays(*unit, start, to);
    const CDate today = CGXGame::GetCurrentDate();
    CDate arrival = today;
    arrival.AddDays(t);
    SendMoveDates(*unit, today, arrival);
    ScheduleLegEnd(*unit, to, arrival);
    s_log.debug("UnitServer: Scheduling move for #%u to %d (date %d-%d-%d)", unit->GetID().number, to,
                static_cast<int>(arrival.year), static_cast<int>(arrival.month), static_cast<int>(arrival.day));
}

// -------------------------------------------------------------- leg end

void CGXUnitServer::handleUnitServerMoveUpdate(CGXUnitServerMoveUpdateEvent* event)
{
    const auto* d = DataOf<CGXUnitServerMoveUpdateEventData>(event);
    CGXUnit* unit = d ? LiveUnit(d->unit) : nullptr;
    if (!unit)
        return;
    if (unit->GetPendingMoveUpdate() == event)
        unit->SetPendingMoveUpdate(nullptr);
    const int next = d->province;
    CProvince* np = Prov(next);
    s_log.debug("UnitServer: Move update for Unit #%u (%s) to Prov %d.", unit->GetID().number,
                unit->GetName() ? unit->GetName() : "", next);
    if (!np) {
        CancelMovements(unit);
        return;
    }
    CGXCountry* owner = unit->GetCountry();
    if (!unit->HaveAccess(*np)) {
        if (np->owner && !np->discoveredBy[owner->GetCountryID()]) {
            auto* e = new CGXProvEvent(_CGXEVT_DISCOVERPROVINCE_, owner->GetID());
            e->GetData()->province = next;
            PostGlobalEvent(e);
        }
        CancelMovements(unit);
        return;
    }
    if (CProvince* here = unit->GetProvince()) {
        for (int i = 0; i < here->neighborCount; ++i) {
            Adjacent& entry = here->neighbors[i];
            if (entry.id == next) {
                if (CGXPath::IsStraitBlocked(unit, *here, *np, entry)) {
                    CancelMovements(unit);
                    return;
                }
                break;
            }
        }
    }
    const CList<int>& path = unit->GetPath();
    if (path.GetSize() >= 2) {
        s_log.debug("UnitServer: %d more provinces to go...", path.GetSize() - 1);
        ScheduleMoveUpdate(unit, next, *path.Begin().Next());
    } else {
        s_log.debug("UnitServer: Unit #%u arrived at its destination (Prov %d)!", unit->GetID().number, next);
    }
    CGXLandUnit* army = unit->GetArmy();
    if (army && np->terrain == kTerrainSea) {
        if (np->units && np->units->CanLoadArmy(*army))
            LoadArmy(*np->units, *army);
        else
            CancelMovements(unit);
        return;
    }
    if (army && army->GetCarryingFleet()) {
        CGXNavalUnit* fleet = army->GetCarryingFleet();
        if (fleet->CanUnload(*np))
            SendMove(*unit, next, fleet->GetID());
        else
            CancelMovements(unit);
    } else {
        if (CGXNavalUnit* fleet = unit->GetFleet())
            ApplyGalleyLossesAtSea(*fleet, *np);
        if (!unit->IsDeleted())
            SendMove(*unit, next, NOID);
    }
    if (army && CGXGame::IsHost()) {
        const bool untouched = !np->whiteman;
        for (int type : {_CGXEVT_REQUEST_CONQUISTADOR_TEST_, _CGXEVT_REQUEST_PERHAPS_NATIVE_ATTACK_}) {
            auto* e = new CGXProvEvent(type, NATIVE_SERVER);
            e->GetData()->province = next;
            ProcessLocalEvent(e);
        }
        // The first contact the test made is known on every machine.
        if (untouched && np->whiteman) {
            auto* contact = new CGXProvEvent(_CGXEVT_REQUEST_CONQUISTADOR_TEST_,
                                             CGXID(kIdTypeProvince, static_cast<uint32_t>(next)));
            contact->GetData()->province = next;
            ProcessGlobalEvent(contact);
        }
    }
}

// ---------------------------------------------------------------- restart

void CGXUnitServer::ScheduleRestartedMove(CGXUnit* unit)
{
    if (!unit || unit->IsDeleted())
        return;
    const int target = unit->GetInterruptedProvince();
    const int start = StandingProvince(*unit);
    CList<int> route;
    if (!FindRoute(*unit, start, target, route))
        return;
    SendPath(*unit, true, route);
    const int t = LegDays(*unit, start, target);
    CDate begun = CGXGame::GetCurrentDate();
    begun.AddDays(-unit->GetInterruptedDays());
    CDate arrival = begun;
    arrival.AddDays(t);
    SendMoveDates(*unit, begun, arrival);
    ScheduleLegEnd(*unit, target, arrival);
}

// ----------------------------------------------------------------- cancel

void CGXUnitServer::CancelMovements(CGXUnit* unit)
{
    if (!unit || unit->IsDeleted())
        return;
    const int retreatTo = unit->IsRetreating() ? unit->GetRetreatProvinceID() : 0;
    // A retreat that has reached its province ends like any move.
    if (!unit->IsRetreating() || (retreatTo && retreatTo == StandingProvince(*unit))) {
        if (!unit->HasPath())
            return;
        s_log.debug("UnitServer: CancelMove for Unit #%u (%s) on server.", unit->GetID().number,
                    unit->GetName() ? unit->GetName() : "");
        auto* e = new CGXUnitEvent(_CGXEVT_UNITMOVECANCEL_, unit->GetID());
        e->GetData()->unit = unit->GetID();
        ProcessGlobalEvent(e);
        return;
    }
    s_log.debug("UnitServer: CancelMove for Retreating Unit #%u (%s) on server.", unit->GetID().number,
                unit->GetName() ? unit->GetName() : "");
    if (retreatTo) {
        handleUnitAddDestination(unit, retreatTo, true);
        return;
    }
    auto* e = new CGXUnitEvent(_CGXEVT_UNITDELETE_, unit->GetCountry()->GetID());
    e->GetData()->unit = unit->GetID();
    ProcessGlobalEvent(e);
}

void CGXUnitServer::RemoveScheduledUnitMoves(CGXUnit* unit)
{
    if (!unit || !unit->GetPendingMoveUpdate())
        return;
    // The event is looked for among the waiting ones rather than touched
    // through the pointer, so that an event the scheduler has already let go
    // is never written to.
    s_voiding = unit->GetPendingMoveUpdate();
    s_voidingUnit = unit->GetID();
    // Only that event can match: it is found by its address, and the heap's
    // later events need no look.
    gEventScheduler.RemoveWaitingEvent(s_voiding, kMoveUpdate, UNIT_SERVER, &IsVoidedLegEnd,
                                       unit->GetPendingMoveUpdateDate());
    s_voiding = nullptr;
    unit->SetPendingMoveUpdate(nullptr);
}

// ------------------------------------------------------- other orders

void CGXUnitServer::handlePhantomZone(CGXEvent* event)
{
    const auto* d = DataOf<CGXUnitEventData>(event);
    CGXUnit* unit = d ? LiveUnit(d->unit) : nullptr;
    CProvince* here = unit ? unit->GetProvince() : nullptr;
    if (!here || unit->HaveAccess(*here))
        return;
    const CProvince* capital = unit->GetCountry()->GetCapitalProvince();
    if (!capital)
        return;
    // Every machine places the unit: a placement on the host alone would
    // leave it where it stood on the others.
    auto* e = new CGXProvEvent(_CGXEVT_SET_IN_PROVINCE_, unit->GetID());
    e->GetData()->province = capital->id;
    ProcessGlobalEvent(e);
}

void CGXUnitServer::HandleMercenaryHire(CGXEvent* event)
{
    const auto* d = DataOf<CGXMercenaryEventData>(event);
    if (!d)
        return;
    CGXUnit* army = LiveUnit(d->id);
    CGXCountry* hirer = CGXCountry::AtSlot(d->country);
    if (!army || !army->isLand() || army->GetCountry()->GetCountryID() != CGXCountry::kMercenaries || !hirer)
        return;
    if (!CProvince::IsMapProvince(d->value)) {
        s_log.warn("mercenary hire into province %d dropped", static_cast<int>(d->value));
        return;
    }
    auto* pay = new CGXMoneyEvent(_CGXEVT_LOSEMONEY_, hirer->GetID());
    pay->GetData()->amount = CGXMercenaries::GetRaiseCost(army, hirer);
    pay->GetData()->reason = kExpenseMercenaries;
    PostGlobalEvent(pay);
    auto* sw = new CGXUnitEvent(_CGXEVT_SWITCH_ALLEGIANCE_, hirer->GetID());
    sw->GetData()->unit = army->GetID();
    ProcessGlobalEvent(sw);
    auto* place = new CGXProvEvent(_CGXEVT_SET_IN_PROVINCE_, army->GetID());
    place->GetData()->province = d->value;
    ProcessGlobalEvent(place);
}

void CGXUnitServer::HandlePatrol(CGXEvent* event)
{
    const auto* d = DataOf<CGXPatrolEventData>(event);
    CGXUnit* unit = d ? LiveUnit(d->unit) : nullptr;
    if (!unit)
        return;
    auto* e = new CGXPatrolEvent(_CGXEVT_UNIT_PATROL_, unit->GetID());
    e->GetData()->unit = unit->GetID();
    e->GetData()->flag = d->flag;
    ProcessGlobalEvent(e);
}

int CGXUnitServer::ApplyLossesToUnit(CGXUnit* unit, float amount)
{
    if (!unit || unit->IsDeleted())
        return 0;
    unit->Lose(amount, GXLOSSES_ATTRITION);
    CGXCombatServer::CheckUnit(unit);
    return 0;
}

bool CGXUnitServer::LeaderCheck(CGXLeader& leader)
{
    if (CGXGame::IsTutorial())
        return true;
    return GameRand() % 100 + 1 <= leader.movement * 6 + 60;
}
