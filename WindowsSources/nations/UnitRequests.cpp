// The sender gate's rows of the build orders a client may send and of the
// disband losses of its own fleets. The rows of the requests the servers
// answer are the servers' own (military/ServerGate.cpp).
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "Elements/Logging.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "nations/UnitRequests.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/WorldStandIns.h"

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
};

void RegisterUnitGateRows()
{
    for (const GXGateRow& row : kUnitGateRows)
        CGXSenderGate::RegisterRow(row);
}
