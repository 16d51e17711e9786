#include "world/AISeams.h"

#include "session/Game.h"
#include "session/WorldStandIns.h"

void CAISubscriber::NotifyProvinceDiscovered(CGXCountry&, CProvince& province)
{
    if (!CGXGame::IsHost())
        return;
    ++nDiscovered;
    lastDiscovered = province.id;
}

void CAIRouter::NotifyAreaNeighborAdded(CGXOwnerArea&, CGXOwnerArea&)
{
    if (CGXGame::IsHost())
        ++nAdded;
}

void CAIRouter::NotifyAreaNeighborRemoved(CGXOwnerArea&, CGXOwnerArea&)
{
    if (CGXGame::IsHost())
        ++nRemoved;
}

void CAIRouter::NotifyAreaRemoved(CGXOwnerArea& area)
{
    if (!CGXGame::IsHost())
        return;
    ++nAreaRemoved;
    lastAreaRemoved = &area;
}

void CAIRouter::NotifyLeaderArrived(CGXCountry&, int leaderType)
{
    ++nLeaderArrived;
    lastLeaderType = leaderType;
}
