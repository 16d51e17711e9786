// seam: combat server -- the few host steps of the combat server that the
// combats call, until the combat server exists (then this file goes).
#include "military/Combat.h"

#include "military/Unit.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/WorldStandIns.h"
#include "world/Province.h"

void CGXCombatServer::RemoveUnit(CGXCombat* combat, CGXUnit* unit, bool attacker)
{
    if (!CGXGame::IsHost() || !combat || !unit || !combat->GetProvince())
        return;
    ++nRemovals;
    CList<CGXCombat*>* combats = combat->GetProvince()->combats;
    if (!combats)
        return;
    // Copies first: a removal may end and delete a combat of the list.
    CList<DynamicID> ids;
    for (CGXCombat* c : *combats)
        if (c)
            ids.Append(c->GetID());
    const DynamicID unitId = unit->GetID();
    for (const DynamicID& id : ids) {
        auto* e = new CGXCombatUnitEvent(_CGXEVT_COMBAT_REMOVE_UNIT_, id);
        e->GetData()->combat = id;
        e->GetData()->unit = unitId;
        e->GetData()->attacker = attacker ? 1 : 0;
        ProcessGlobalEvent(e);
    }
}

void CGXCombatServer::EndCombat(CGXCombat* combat)
{
    if (!CGXGame::IsHost() || !combat || !combat->GetProvince())
        return;
    ++nEnded;
    auto* e = new CGXCombatEvent(_CGXEVT_COMBAT_DELETE_, CGXID(kIdTypeProvince, static_cast<uint32_t>(combat->province)));
    e->GetData()->combatType = combat->type;
    e->GetData()->combat = combat->GetID();
    e->GetData()->date = CGXGame::GetCurrentDate();
    ProcessGlobalEvent(e);
}

int CGXCombatServer::Update(CGXEvent* event)
{
    if (!CGXGame::IsHost() || !event || event->GetType() != _CGXEVT_COMBAT_ENDED_)
        return 0;
    const auto* d = static_cast<const CGXCombatEventData*>(event->GetEventData());
    if (auto* c = dynamic_cast<CGXCombat*>(CGXDynamicObject::GetObjectFromID(d->combat)))
        EndCombat(c);
    return 3;
}

void CGXUnitServer::ScheduleRestartedMove(CGXUnit* unit)
{
    if (unit)
        restartedMoves.Append(unit->GetID());
}
