// The sender gate's rows for the alliance events a client broadcasts itself:
// founding an alliance (227) and calling the members of its military alliance
// to arms (234). Anything else about alliances is decided by the host.
#include <cstring>

#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/Alliance.h"
#include "world/War.h"
#include "world/LeaderServer.h"

namespace {

template <class T>
bool Payload(CGXEvent* event, T& out)
{
    if (event->GetDataSize() < sizeof(T))
        return false;
    std::memcpy(&out, event->GetEventData(), sizeof out);
    return true;
}

template <class T>
T* Resolve(const CGXID& id)
{
    return dynamic_cast<T*>(CGXDynamicObject::GetObjectFromID(id));
}

// A client founds dynastic and military alliances only, and only for its
// own country; vassals are made by the host.
bool FoundsOwnAlliance(CGXEvent* event, int32_t actor)
{
    CGXCreateAllianceEventData d;
    if (!Payload(event, d))
        return false;
    return CGXCountry::AtSlot(actor) && (d.kind == CGXAlliance::kDynastic || d.kind == CGXAlliance::kMilitary);
}

// The caller calls a fellow member of its own military alliance into a war
// it fights, onto its own side, against a country of the other side.
bool CallsItsOwnAllies(CGXEvent* event, int32_t actor)
{
    CGXHonorAllianceEventData d;
    if (!Payload(event, d))
        return false;
    const CGXID r = event->GetReceiver();
    if (r.type != kIdTypeCountry)
        return false;
    const auto member = static_cast<int32_t>(r.number);
    const auto* alliance = Resolve<CGXAlliance>(d.alliance);
    const auto* war = Resolve<CGXWar>(d.war);
    const auto* side = Resolve<CGXAlliance>(d.side);
    if (member == actor || !CGXCountry::AtSlot(member) || !alliance || !war || !side)
        return false;
    if (alliance->type != CGXAlliance::kMilitary || !alliance->participants.Contains(actor) ||
        !alliance->participants.Contains(member))
        return false;
    if (side != war->attackers && side != war->defenders)
        return false;
    const CGXAlliance* enemies = side == war->attackers ? war->defenders : war->attackers;
    return side->participants.Contains(actor) && enemies && enemies->participants.Contains(d.enemy);
}

const GXGateRow kAllianceRows[] = {
    {_CGXEVT_CREATE_ALLIANCE_, GXActor::Receiver, 0, {{0, GXValueKind::Zero}, {4, GXValueKind::NewId}},
     FoundsOwnAlliance},
    {_CGXEVT_REQUEST_HONOR_ALLIANCE_, GXActor::PayloadSlot, 32,
     {{0, GXValueKind::Zero}, {28, GXValueKind::ExistingSlot}}, CallsItsOwnAllies},
};

}  // namespace

void RegisterAllianceGateRows()
{
    for (const GXGateRow& row : kAllianceRows)
        CGXSenderGate::RegisterRow(row);
}
