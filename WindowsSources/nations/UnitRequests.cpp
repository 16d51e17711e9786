// The sender gate's rows of the build orders a client may send. The rows
// of the requests the servers answer are the servers' own
// (military/ServerGate.cpp).
#include <climits>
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
#include "session/WorldStandIns.h"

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
};

void RegisterUnitGateRows()
{
    for (const GXGateRow& row : kUnitGateRows)
        CGXSenderGate::RegisterRow(row);
}
