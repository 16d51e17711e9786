// The unit requests a client may send and what the host makes of them: the
// sender gate's rows of the build orders, the construction cancel, the
// disband and the transfer requests, and the host's answers to the last
// three (the cancel, disband and transfer events for the owner).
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
constexpr int32_t kTransferAmount = Payload(offsetof(CGXTransferTroopsEventData, amount));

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

bool CancelOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXIdentityEventData>(event);
    if (!d)
        return false;
    const auto* c = dynamic_cast<CGXConstruction*>(CGXDynamicObject::GetObjectFromID(DynamicID(d->object)));
    return c && c->country == actor;
}

bool DisbandOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXUnitEventData>(event);
    return d && UnitOf(d->unit, actor);
}

// A client disbanding a fleet of its own sends the ships it loses (loss
// kind 2) itself: a loss of its own unit, of a number of ships or men, and
// of that kind only.
bool DisbandLossOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXUnitLossesEventData>(event);
    return d && d->kind == GXLOSSES_DISBAND && std::isfinite(d->amount) && d->amount > 0.0f && UnitOf(d->unit, actor);
}

bool TransferOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXTransferTroopsEventData>(event);
    return d && UnitOf(d->from, actor) && UnitOf(d->to, actor);
}

constexpr GXGateRow TransferRow(uint32_t type)
{
    return {type, GXActor::Sender, 0, {{kTransferAmount, GXValueKind::Range, 0, INT_MAX}}, &TransferOfOwn};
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
    // Cancelling one of the sender's own markers.
    {_CGXEVT_REQUEST_CANCEL_CONSTRUCTION_, GXActor::Sender, 0, {}, &CancelOfOwn},
    // Disbanding one of the sender's own units, and the ships a disbanded
    // fleet of its own loses.
    {_CGXEVT_REQUEST_DISBAND_UNIT_, GXActor::Sender, 0, {}, &DisbandOfOwn},
    {_CGXEVT_UNITLOSSES_, GXActor::Sender, 0, {}, &DisbandLossOfOwn},
    // Moving troops or ships between two of the sender's own units.
    TransferRow(_CGXEVT_REQUEST_TRANSFER_INFANTRY_),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_INFANTRY_ + 1),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_INFANTRY_ + 2),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_INFANTRY_ + 3),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_INFANTRY_ + 4),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_INFANTRY_ + 5),
};

void RegisterUnitGateRows()
{
    for (const GXGateRow& row : kUnitGateRows)
        CGXSenderGate::RegisterRow(row);
}

namespace UnitRequests {

int Serve(CGXEvent* request)
{
    if (!request || !CGXGame::IsHost())
        return 0;
    const uint32_t type = request->GetType();
    if (type == _CGXEVT_REQUEST_CANCEL_CONSTRUCTION_) {
        const auto* d = DataOf<CGXIdentityEventData>(request);
        const auto* c =
            d ? dynamic_cast<CGXConstruction*>(CGXDynamicObject::GetObjectFromID(DynamicID(d->object))) : nullptr;
        // A marker that has expired meanwhile needs no answer.
        if (c) {
            auto* e = new CGXIdentityEvent(_CGXEVT_CANCEL_CONSTRUCTION_,
                                           CGXID(kIdTypeCountry, static_cast<uint32_t>(c->country)));
            e->GetData()->object = d->object;
            ProcessGlobalEvent(e);
        }
        return 3;
    }
    if (type == _CGXEVT_REQUEST_DISBAND_UNIT_) {
        const auto* d = DataOf<CGXUnitEventData>(request);
        const CGXUnit* u = d ? CGXCountry::GetUnit(DynamicID(d->unit)) : nullptr;
        if (u && u->GetCountry() && !u->IsDeleted()) {
            auto* e = new CGXUnitEvent(_CGXEVT_DISBAND_UNIT_, u->GetCountry()->GetID());
            e->GetData()->unit = d->unit;
            ProcessGlobalEvent(e);
        }
        return 3;
    }
    if (type >= _CGXEVT_REQUEST_TRANSFER_INFANTRY_ && type < _CGXEVT_REQUEST_TRANSFER_INFANTRY_ + 6) {
        const auto* d = DataOf<CGXTransferTroopsEventData>(request);
        const CGXUnit* from = d ? CGXCountry::GetUnit(DynamicID(d->from)) : nullptr;
        if (from && from->GetCountry() && !from->IsDeleted()) {
            // 109..114 answer as 115..120, kind for kind.
            auto* e = new CGXTransferTroopsEvent(type + 6, from->GetCountry()->GetID());
            e->GetData()->from = d->from;
            e->GetData()->to = d->to;
            e->GetData()->amount = d->amount;
            ProcessGlobalEvent(e);
        } else {
            s_log.warn("transfer request %u for a unit that does not exist dropped", type);
        }
        return 3;
    }
    return 0;
}

}  // namespace UnitRequests
