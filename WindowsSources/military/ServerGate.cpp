// The sender gate's rows of the requests that clients send to the basic
// server and the unit server. The acting country is the sender's own, and
// it must own every unit a request names; requests between two units need
// both in one place.
#include <climits>
#include <cstddef>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Server.h"
#include "nations/Construction.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/Province.h"
#include "world/LeaderServer.h"

namespace {

// Turns a field's offset in the event data into the gate's own count, which starts 16 bytes in: a
// field at offset 16 becomes 0 and one at 24 becomes 8.
constexpr int32_t Payload(size_t offset) { return static_cast<int32_t>(offset) - 16; }

// Derived with offsetof, so these three follow the structs when their layout changes.
constexpr int32_t kTransferAmount = Payload(offsetof(CGXTransferTroopsEventData, amount));
constexpr int32_t kHireCountry = Payload(offsetof(CGXMercenaryEventData, country));
constexpr int32_t kHireProvince = Payload(offsetof(CGXMercenaryEventData, value));

// Each predicate below reads its payload through this, so an event too short for its struct is
// refused instead of being read past its end.
template <class Data>
const Data* DataOf(CGXEvent* event)
{
    if (!event || event->GetDataSize() < sizeof(Data))
        return nullptr;
    return static_cast<const Data*>(event->GetEventData());
}

// The unit under the id when the country owns it.
const CGXUnit* OwnUnit(const CGXID& id, int32_t country)
{
    // Unknown, deleted and ownerless units, and those of another country, all come back as null,
    // so one test on the result covers them.
    const CGXUnit* u = CGXCountry::GetUnit(DynamicID(id));
    return u && !u->IsDeleted() && u->GetCountry() && u->GetCountry()->GetCountryID() == country ? u : nullptr;
}

// Where a unit stands: an army aboard stands where its fleet is.
int PlaceOf(const CGXUnit& u)
{
    // Without this step an army aboard would be compared by its own location. With it, an army
    // carried by a fleet in province 1500 and that fleet both answer 1500.
    const CGXNavalUnit* fleet = u.GetCarryingFleet();
    return fleet ? fleet->GetLocation() : u.GetLocation();
}

// Enough for requests that carry a single unit. Whether the unit is in combat is left to the
// server that receives the request.
bool OneUnitOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXUnitEventData>(event);
    return d && OwnUnit(d->unit, actor);
}

// Both units must belong to the actor before their places are compared, so a foreign unit is
// refused wherever it stands.
bool TwoOwnUnitsTogether(const CGXID& a, const CGXID& b, int32_t actor)
{
    const CGXUnit* x = OwnUnit(a, actor);
    const CGXUnit* y = OwnUnit(b, actor);
    return x && y && PlaceOf(*x) == PlaceOf(*y);
}

// A unit paired with itself would pass the test for place and owner, so the ids are compared
// first.
bool MergeOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXUnitMergeEventData>(event);
    return d && d->unit1 != d->unit2 && TwoOwnUnitsTogether(d->unit1, d->unit2, actor);
}

// Also serves the overload fix, which carries the same payload as a transfer.
bool TransferOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXTransferTroopsEventData>(event);
    return d && TwoOwnUnitsTogether(d->from, d->to, actor);
}

bool CancelOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXIdentityEventData>(event);
    if (!d)
        return false;
    // An id that names some other kind of object becomes null through the cast and is refused like
    // an unknown one.
    const auto* c = dynamic_cast<CGXConstruction*>(CGXDynamicObject::GetObjectFromID(DynamicID(d->object)));
    return c && c->country == actor;
}

// The province number is checked before the unit. Whether the unit can get there is not asked
// here.
bool DestinationOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXUnitMoveAddDestEventData>(event);
    return d && CProvince::IsMapProvince(d->province) && OwnUnit(d->unit, actor);
}

bool PatrolOfOwn(CGXEvent* event, int32_t actor)
{
    const auto* d = DataOf<CGXPatrolEventData>(event);
    return d && OwnUnit(d->unit, actor);
}

// A hire names an army of the mercenaries.
bool HireOfMercenaries(CGXEvent* event, int32_t)
{
    // The actor goes unused because the army still belongs to the mercenaries when it is hired, so
    // the owner tested is kMercenaries.
    const auto* d = DataOf<CGXMercenaryEventData>(event);
    return d && OwnUnit(d->id, CGXCountry::kMercenaries) && OwnUnit(d->id, CGXCountry::kMercenaries)->isLand();
}

// For requests whose payload is one unit: no value checks, only the predicate.
constexpr GXGateRow OwnUnitRow(uint32_t type) { return {type, GXActor::Sender, 0, {}, &OneUnitOfOwn}; }

// The range lets 0 through and refuses negative amounts before the basic server sees them.
constexpr GXGateRow TransferRow(uint32_t type)
{
    return {type, GXActor::Sender, 0, {{kTransferAmount, GXValueKind::Range, 0, INT_MAX}}, &TransferOfOwn};
}

// One row for each event type: who the acting country is, the payload slot that names it where it
// is not the sender, the value checks and the predicate. The hire is the one row that takes its
// actor from the payload. A new client request to either server needs its row here.
const GXGateRow kServerGateRows[] = {
    // The basic server's requests.
    OwnUnitRow(_CGXEVT_REQUEST_SPLIT_ARMY_),
    OwnUnitRow(_CGXEVT_REQUEST_CREATE_DETACHMENT_),
    OwnUnitRow(_CGXEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT_),
    OwnUnitRow(_CGXEVT_REQUEST_CREATE_GALLEYS_DETACHMENT_),
    OwnUnitRow(_CGXEVT_REQUEST_CREATE_TRANSPORTS_DETACHMENT_),
    OwnUnitRow(_CGXEVT_REQUEST_DETACH_SIEGE_FORCE_),
    OwnUnitRow(_CGXEVT_REQUEST_DETACH_COVER_FORCE_),
    OwnUnitRow(_CGXEVT_REQUEST_DISBAND_UNIT_),
    {_CGXEVT_REQUEST_MERGE_, GXActor::Sender, 0, {}, &MergeOfOwn},
    TransferRow(_CGXEVT_REQUEST_TRANSFER_INFANTRY_),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_ARTILLERY_),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_CAVALRY_),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_WARSHIPS_),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_TRANSPORTS_),
    TransferRow(_CGXEVT_REQUEST_TRANSFER_GALLEYS_),
    {_CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_, GXActor::Sender, 0, {}, &TransferOfOwn},
    {_CGXEVT_REQUEST_CANCEL_CONSTRUCTION_, GXActor::Sender, 0, {}, &CancelOfOwn},
    // The unit server's orders.
    {_CGXEVT_UNIT_PATROL_, GXActor::Sender, 0, {}, &PatrolOfOwn},
    {_CGXEVT_UNITMOVE_ADD_DEST_, GXActor::Sender, 0, {}, &DestinationOfOwn},
    OwnUnitRow(_CGXEVT_GOTO_FRIENDLY_PROVINCE_),
    // Hiring mercenaries for the sender's own country.
    {325, GXActor::PayloadSlot, kHireCountry, {{kHireProvince, GXValueKind::Province}}, &HireOfMercenaries},
};

}  // namespace

void RegisterServerGateRows()
{
    // The table is static, so the rows outlive this call.
    for (const GXGateRow& row : kServerGateRows)
        CGXSenderGate::RegisterRow(row);
}
