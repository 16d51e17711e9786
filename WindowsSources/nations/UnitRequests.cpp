// The sender gate's rows of the build orders a client may send and of the
// disband losses of its own fleets. The rows of the requests the servers
// answer are the servers' own (military/ServerGate.cpp).
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "Elements/Logging.h"
#include "nations/Country.h"
#include "nations/PrivateerGate.h"
#include "nations/SenderGate.h"
#include "nations/UnitRequests.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/LeaderServer.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr int32_t Payload(size_t offset) { return static_cast<int32_t>(offset) - 16; }

constexpr int32_t kArmyProvince = Payload(offsetof(CGXBuildArmyEventData, province));
constexpr int32_t kArmyUnit = Payload(offsetof(CGXBuildArmyEventData, unit));
constexpr int32_t kArmyInfantry = Payload(offsetof(CGXBuildArmyEventData, infantry));
constexpr int32_t kArmyCavalry = Payload(offsetof(CGXBuildArmyEventData, cavalry));
constexpr int32_t kArmyArtillery = Payload(offsetof(CGXBuildArmyEventData, artillery));
constexpr int32_t kArmyConstruction = Payload(offsetof(CGXBuildArmyEventData, construction));
constexpr int32_t kFleetProvince = Payload(offsetof(CGXBuildFleetEventData, province));
constexpr int32_t kFleetUnit = Payload(offsetof(CGXBuildFleetEventData, unit));
constexpr int32_t kFleetConstruction = Payload(offsetof(CGXBuildFleetEventData, construction));
constexpr int32_t kOnFleetUnit = Payload(offsetof(CGXCreateArmyOnFleetEventData, unit));
constexpr int32_t kOnFleetConstruction = Payload(offsetof(CGXCreateArmyOnFleetEventData, construction));
constexpr int32_t kOnFleetInfantry = Payload(offsetof(CGXCreateArmyOnFleetEventData, infantry));
constexpr int32_t kOnFleetCavalry = Payload(offsetof(CGXCreateArmyOnFleetEventData, cavalry));
constexpr int32_t kOnFleetArtillery = Payload(offsetof(CGXCreateArmyOnFleetEventData, artillery));
constexpr int32_t kNativeProvince = Payload(offsetof(CGXProvEventData, province));

// A unit under the id that belongs to the country.
bool UnitOf(const CGXID& id, int32_t country)
{
    const CGXUnit* u = CGXCountry::GetUnit(DynamicID(id));
    return u && !u->IsDeleted() && u->GetCountry() && u->GetCountry()->GetCountryID() == country;
}

template <class Data>
const Data* DataOf(CGXEvent* event)
{
    if (!event || event->GetDataSize() < sizeof(Data))
        return nullptr;
    return static_cast<const Data*>(event->GetEventData());
}

// A client disbanding a fleet of its own sends the ships it loses (loss
// kind 2) itself: a loss of its own unit, of a number of ships or men, and
// of that kind only.
bool DisbandLossOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXUnitLossesEventData>(event);
    return d && d->kind == GXLOSSES_DISBAND && std::isfinite(d->amount) && d->amount > 0.0f && UnitOf(d->unit, actor);
}

// A unit of the country that stands in the province itself (an army aboard
// a fleet does not), of the kind asked for.
CGXUnit* StandingIn(int32_t province, int32_t country, bool naval)
{
    CProvince* p = CProvince::IsMapProvince(province) ? CProvince::GetProvince(province) : nullptr;
    if (!p || !p->units)
        return nullptr;
    for (CGXUnit* u : *p->units)
        if (u && !u->IsDeleted() && u->isNaval() == naval && !u->GetCarryingFleet() && u->GetCountry() &&
            u->GetCountry()->GetCountryID() == country)
            return u;
    return nullptr;
}

// The unit window's empty unit beside one of the sender's own: no troops,
// no leader and no computer agent of another's choosing.
bool EmptyArmyBesideOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXBuildArmyEventData>(event);
    return d && d->leader == NOID && d->agent == NOID && StandingIn(d->province, actor, false);
}

bool EmptyFleetBesideOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXBuildFleetEventData>(event);
    return d && d->warships == 0 && d->galleys == 0 && d->transports == 0 && d->leader == NOID &&
           d->agent == NOID && StandingIn(d->province, actor, true);
}

bool EmptyFleetOrPrivateers(CGXEvent* event, int32_t actor)
{
    const CGXID receiver = event->GetReceiver();
    if (receiver.type == kIdTypeCountry && receiver.number == static_cast<uint32_t>(actor))
        return EmptyFleetBesideOwn(event, actor);
    return PrivateerFleet(event, actor);
}

// Aboard an own fleet that carries an own army already.
bool EmptyArmyAboardOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXCreateArmyOnFleetEventData>(event);
    if (!d || !UnitOf(d->fleet, actor))
        return false;
    CGXNavalUnit* fleet = CGXCountry::GetUnit(DynamicID(d->fleet))->GetFleet();
    CGXUnitList* aboard = fleet ? fleet->GetUnitsOnBoardList() : nullptr;
    if (!aboard)
        return false;
    for (CGXUnit* a : *aboard)
        if (a && !a->IsDeleted() && a->GetCountry() && a->GetCountry()->GetCountryID() == actor)
            return true;
    return false;
}

// Killing the natives of a province where an army of the sender stands and
// may attack them.
bool OwnArmyMayKillNatives(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXProvEventData>(event);
    CGXCountry* c = d ? CGXCountry::AtSlot(actor) : nullptr;
    CGXUnit* army = c ? StandingIn(d->province, actor, false) : nullptr;
    if (!army)
        return false;
    // Any of its armies there will do.
    for (CGXUnit* u : *CProvince::GetProvince(d->province)->units)
        if (u && !u->IsDeleted() && u->isLand() && u->GetCountry() == c && c->CanWeKillNatives(u))
            return true;
    return false;
}

}  // namespace

const GXGateRow kUnitGateRows[kUnitGateRowCount] = {
    // Raising an army or a fleet for the sender's own country: a province
    // on the map, counts that are not negative (the fleet's are 16-bit
    // fields), a unit id and a marker id that name nothing yet.
    {_CGXEVT_BUILD_ARMY_, GXActor::Receiver, 0,
     {{kArmyProvince, GXValueKind::Province},
      {kArmyUnit, GXValueKind::NewId},
      {kArmyInfantry, GXValueKind::Range, 0, INT_MAX},
      {kArmyCavalry, GXValueKind::Range, 0, INT_MAX},
      {kArmyArtillery, GXValueKind::Range, 0, INT_MAX},
      {kArmyConstruction, GXValueKind::NewId}}},
    {_CGXEVT_BUILD_FLEET_, GXActor::Receiver, 0,
     {{kFleetProvince, GXValueKind::Province}, {kFleetUnit, GXValueKind::NewId}, {kFleetConstruction, GXValueKind::NewId}}},
    // The ships a disbanded fleet of the sender's own loses.
    {_CGXEVT_UNITLOSSES_, GXActor::Sender, 0, {}, &DisbandLossOfOwn},
    // The unit window's new empty unit beside one of the sender's own (the
    // partner of a reorganisation). Other creations stay the host's.
    {_CGXEVT_CREATE_ARMY_, GXActor::Receiver, 0,
     {{kArmyProvince, GXValueKind::Province},
      {kArmyUnit, GXValueKind::NewId},
      {kArmyInfantry, GXValueKind::Zero},
      {kArmyCavalry, GXValueKind::Zero},
      {kArmyArtillery, GXValueKind::Zero},
      {kArmyConstruction, GXValueKind::NewId}},
     &EmptyArmyBesideOwn},
    {_CGXEVT_CREATE_ARMY_ON_FLEET_, GXActor::Receiver, 0,
     {{kOnFleetUnit, GXValueKind::NewId},
      {kOnFleetConstruction, GXValueKind::NewId},
      {kOnFleetInfantry, GXValueKind::Zero},
      {kOnFleetCavalry, GXValueKind::Zero},
      {kOnFleetArtillery, GXValueKind::Zero}},
     &EmptyArmyAboardOwn},
    // The same for a fleet, or the sea window's privateers: a pirate fleet
    // the sender hires (nations/PrivateerGate.cpp).
    {_CGXEVT_CREATE_FLEET_, GXActor::Sender, 0,
     {{kFleetProvince, GXValueKind::Province}, {kFleetUnit, GXValueKind::NewId}, {kFleetConstruction, GXValueKind::NewId}},
     &EmptyFleetOrPrivateers},
    {_CGXEVT_REQUEST_NATIVE_ATTACK_, GXActor::Sender, 0, {{kNativeProvince, GXValueKind::Province}},
     &OwnArmyMayKillNatives},
};

void RegisterUnitGateRows()
{
    for (const GXGateRow& row : kUnitGateRows)
        CGXSenderGate::RegisterRow(row);
}
