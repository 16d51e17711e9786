/*
 * Keeps tallies of the events the world model reports to the computer players, in static counters
 * that any code can read. Numbered notifications meet in Notify and Record, which share one array
 * of counts, while other events have a counter of their own. Most methods do nothing unless
 * CGXGame::IsHost() holds; leader arrivals and battle results are recorded without that test.
 */
#include "world/AISeams.h"

#include "session/Game.h"
#include "world/WorldStandIns.h"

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
    // Only the address is kept and nothing here keeps the area alive, so compare it rather than
    // dereference it.
    lastAreaRemoved = &area;
}

void CAISubscriber::NotifyProvinceOwnerChanged(CGXCountry*, CProvince&)
{
    if (CGXGame::IsHost())
        ++nOwnerChanged;
}

void CAISubscriber::NotifyColonialAction(CGXCountry*, CProvince&)
{
    if (CGXGame::IsHost())
        ++nColonialAction;
}

void CAISubscriber::NotifyArmyConstructionCancelled(CGXCountry&, CProvince&)
{
    if (CGXGame::IsHost())
        ++nArmyCancelled;
}

void CAISubscriber::NotifyFleetConstructionCancelled(CGXCountry&, CProvince&)
{
    if (CGXGame::IsHost())
        ++nFleetCancelled;
}

void CAIRouter::Notify(int notification)
{
    if (CGXGame::IsHost() && notification >= 0 && notification < kNotifications)
        ++nNotify[notification];
}

void CAIRouter::Record(int notification, int a, int b)
{
    // A number outside 0 to 39 would index past all three arrays, so it is dropped whole.
    // NotifyWar(3, 7) raises nNotify[19] and leaves 3 and 7 in slot 19.
    if (!CGXGame::IsHost() || notification < 0 || notification >= kNotifications)
        return;
    ++nNotify[notification];
    lastFirst[notification] = a;
    lastSecond[notification] = b;
}

void CAIRouter::NotifyBlockade(CProvince&, bool blockaded)
{
    if (!CGXGame::IsHost())
        return;
    if (blockaded)
        ++nBlockadeOn;
    else
        ++nBlockadeOff;
}

void CAIRouter::NotifyLeaderArrived(CGXCountry&, int leaderType)
{
    ++nLeaderArrived;
    lastLeaderType = leaderType;
}

void CAIRouter::NotifyArmyDeleted()
{
    if (CGXGame::IsHost())
        ++nArmyDeleted;
}

void CAIRouter::NotifyFleetDeleted()
{
    if (CGXGame::IsHost())
        ++nFleetDeleted;
}

void CAIRouter::NotifyBattleResult(int country, CGXCombat&, int result, bool first)
{
    // The first 64 results are stored and later ones only counted, so nBattleResults can exceed
    // the array and must not bound a loop over it.
    if (nBattleResults < static_cast<int>(sizeof battleResults / sizeof battleResults[0]))
        battleResults[nBattleResults] = {country, result, first};
    ++nBattleResults;
}
