// The unit server's step that the battles call (its stand-in is in
// session/WorldStandIns.h).
#include "military/Combat.h"

#include "military/Unit.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/WorldStandIns.h"
#include "world/Province.h"

void CGXUnitServer::ScheduleRestartedMove(CGXUnit* unit)
{
    if (unit)
        restartedMoves.Append(unit->GetID());
}
