// The sender gate's rows of the combat events. A client may ask the combat
// server to take one of its own units out of a combat (30), to storm a siege
// its own units lay (34) and to look again at one of its own units that
// stopped (48). Everything else about a combat (creation, joining, results,
// retreats, modes, garrisons, damage, the end) is the host's alone.
#include <cstring>

#include "military/Combat.h"
#include "military/CombatServer.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/LeaderServer.h"

namespace {

template <class Data>
bool Read(CGXEvent* event, Data& d)
{
    if (!event || event->GetDataSize() < sizeof d)
        return false;
    std::memcpy(static_cast<void*>(&d), event->GetEventData(), sizeof d);
    return true;
}

bool OwnUnit(const CGXID& id, int32_t country)
{
    const auto* u = dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id)));
    return u && !u->IsDeleted() && u->GetCountry() && u->GetCountry()->GetCountryID() == country;
}

bool ToServer(CGXEvent* event) { return event->GetReceiver() == COMBAT_SERVER; }

bool RemovesOwnUnit(CGXEvent* event, int32_t actor)
{
    CGXCombatUnitEventData d;
    return Read(event, d) && ToServer(event) && OwnUnit(d.unit, actor);
}

bool StormsOwnSiege(CGXEvent* event, int32_t actor)
{
    CGXCombatEventData d;
    if (!Read(event, d) || !ToServer(event))
        return false;
    auto* combat = dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(DynamicID(d.combat)));
    if (!combat || !combat->GetSiegeCombat())
        return false;
    CGXUnitList* besiegers = combat->GetAttacker()->GetUnits();
    if (!besiegers)
        return false;
    for (CGXUnit* u : *besiegers)
        if (u && !u->IsDeleted() && u->GetCountry() && u->GetCountry()->GetCountryID() == actor)
            return true;
    return false;
}

bool StopsOwnUnit(CGXEvent* event, int32_t actor)
{
    CGXUnitEventData d;
    return Read(event, d) && OwnUnit(d.unit, actor);
}

GXGateRow HostOnly(uint32_t type)
{
    GXGateRow row;
    row.type = type;
    row.actor = GXActor::HostOnly;
    return row;
}

const GXGateRow kCombatRows[] = {
    {_CGXEVT_COMBAT_REMOVE_UNIT_, GXActor::Sender, 0, {}, RemovesOwnUnit},
    {_CGXEVT_SIEGE_ASSAULT_, GXActor::Sender, 0, {}, StormsOwnSiege},
    {_CGXEVT_UNITMOVECANCEL_, GXActor::Sender, 0, {}, StopsOwnUnit},
    HostOnly(_CGXEVT_COMBAT_CREATE_),
    HostOnly(_CGXEVT_COMBAT_DELETE_),
    HostOnly(_CGXEVT_COMBAT_ADD_UNIT_),
    HostOnly(_CGXEVT_COMBAT_DELETE_UNIT_),
    HostOnly(_CGXEVT_COMBAT_PHASE_),
    HostOnly(_CGXEVT_COMBAT_STARTED_),
    HostOnly(_CGXEVT_COMBAT_ENDED_),
    HostOnly(_CGXEVT_SIEGE_CHANGEMODE_),
    HostOnly(_CGXEVT_COMBAT_RETREAT_),
    HostOnly(_CGXEVT_COMBAT_RESULT_),
    HostOnly(_CGXEVT_SIEGE_RESULT_),
    HostOnly(_CGXEVT_CREATE_FORTRESS_UNIT_),
    HostOnly(_CGXEVT_FORTRESS_DAMAGE_),
    HostOnly(_CGXEVT_CITY_DAMAGE_),
};

}  // namespace

void RegisterCombatGateRows()
{
    for (const GXGateRow& row : kCombatRows)
        CGXSenderGate::RegisterRow(row);
}
