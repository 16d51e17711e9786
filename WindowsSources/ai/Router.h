// The computer players' end of the road by which the world tells them what
// happened (world/Notices.h). The world calls one named entry at the moment
// a change is applied, on every machine; every entry does nothing except on
// the host, where the computer players live. Each entry calls the matching operation
// of every subscriber of its kind, in list order; a few also hand objects to
// a computer country's king (new units, changed areas, provinces that may
// serve again).
#pragma once

#include <cstdint>
#include <list>
#include <utility>

#include "ai/AITypes.h"

class CAISubscriber;
class CGXCountry;
class CGXLandUnit;
class CGXNavalUnit;
class CGXUnit;
class CGXCombat;
class CGXAlliance;
class CGXOwnerArea;
class CProvince;
enum CGXLeaderType : int32_t;
// A battle's outcome for one country (military/Combat.h).
enum GXBattleResultType : int32_t;
using CGXCountryID = int32_t;

class CAIRouter {
public:
    CAIRouter() = delete;

    // --- the units -------------------------------------------------------
    static void NotifyArmyMoved(CGXLandUnit& army);
    static void NotifyFleetMoved(CGXNavalUnit& fleet);
    static void NotifyArmyStopped(CGXLandUnit& army);
    static void NotifyFleetStopped(CGXNavalUnit& fleet);
    // A finished unit: to its agent, to the subscribers, and when it still
    // has no agent, to its computer country's active king.
    static void NotifyArmyCreated(CGXLandUnit& army);
    static void NotifyFleetCreated(CGXNavalUnit& fleet);
    // Its agent lets it go first, so it is not told twice.
    static void NotifyArmyDeleted(CGXLandUnit& army);
    static void NotifyFleetDeleted(CGXNavalUnit& fleet);
    static void NotifyArmyConstructionCancelled(CGXLandUnit& army);
    static void NotifyFleetConstructionCancelled(CGXNavalUnit& fleet);
    static void NotifyArmyInCombat(CGXLandUnit& army);
    static void NotifyFleetInCombat(CGXNavalUnit& fleet);
    static void NotifyArmyFinishedCombat(CGXLandUnit& army);
    static void NotifyFleetFinishedCombat(CGXNavalUnit& fleet);
    // An army boarded a fleet: a number of no list, so nobody hears of it.
    static void NotifyArmyBoarded(CGXLandUnit& army);
    // The unit's own kind of the moved, stopped, in-combat and
    // finished-combat notifications.
    static void NotifyUnitMoved(CGXUnit& unit);
    static void NotifyUnitStopped(CGXUnit& unit);
    static void NotifyUnitCreated(CGXUnit& unit);
    static void NotifyUnitInCombat(CGXUnit& unit);
    static void NotifyUnitFinishedCombat(CGXUnit& unit);
    static void NotifyUnitConstructionCancelled(CGXUnit& unit);
    static void NotifyUnitDeleted(CGXUnit& unit);

    // --- battles and provinces -------------------------------------------
    // Once per country of each side; only the first call of a combat (first
    // true) may tell the province owner's king that the province is free.
    static void NotifyBattleResult(CGXCountryID country, CGXCombat& combat, GXBattleResultType result, bool first);
    // First to the province's AI holder, then to the subscribers.
    static void NotifyBlockade(CProvince& province, bool blockaded);
    static void NotifySiegeOccurred(CProvince& province);
    static void NotifyRevoltOccurred(CProvince& province);
    static void NotifyProvinceControllerChanged(CGXCountry& controller, CProvince& province);
    static void NotifyProvinceOwnerChanged(CGXCountry* previousOwner, CProvince& province);
    static void NotifyColonialAction(CGXCountry& country, CProvince& province);
    static void NotifyMerchantPlacement(CGXCountry& country, CProvince& centreProvince);
    static void NotifyHostileMovement(CGXCountry& mover, CGXCountry& against, CProvince& province, float power);

    // --- countries -------------------------------------------------------
    static void NotifyTradeRefusal(CGXCountry& refusing, CGXCountry& refused);
    static void NotifyPeace(CGXCountry& a, CGXCountry& b);
    static void NotifyWar(CGXCountry& a, CGXCountry& b);
    static void NotifyReligionChanged(CGXCountry& country);
    static void NotifyCBRecieved(CGXCountry& receiver, CGXCountry& against);
    static void NotifyJoinAlliance(CGXCountry& country, CGXAlliance& alliance);
    static void NotifyLeftAlliance(CGXCountry& country, CGXAlliance& alliance);
    static void NotifyRoyalMarriage(CGXCountry& a, CGXCountry& b);
    static void NotifyRoyalMarriageCancelled(CGXCountry& a, CGXCountry& b);
    static void NotifyVassalization(CGXCountry& lord, CGXCountry& vassal);
    static void NotifyVassalizationCancelled(CGXCountry& lord, CGXCountry& vassal);
    static void NotifyLeaderArrived(CGXCountry& country, CGXLeaderType type);

    // A computer country whose king is active has discovered a province:
    // its expansion minister hears of it (on the host only).
    static void NotifyProvinceDiscovered(CGXCountry& country, CProvince& province);

    // --- areas, to the kings only ------------------------------------------
    // A land area that goes reaches every computer country's king.
    static void NotifyAreaRemoved(CGXOwnerArea& area);
    static void NotifyAreaNeighborAdded(CGXOwnerArea& land, CGXOwnerArea& sea);
    static void NotifyAreaNeighborRemoved(CGXOwnerArea& land, CGXOwnerArea& sea);

    // --- the lists ---------------------------------------------------------
    static void Subscribe(CAINotificationType type, CAISubscriber* subscriber, bool atFront);
    // Cancels the first entry holding the subscriber (the node stays until
    // no walk of that list runs).
    static void Unsubscribe(CAINotificationType type, CAISubscriber* subscriber);
    // Cancels every entry of the subscriber in every list.
    static void UnsubscribeAll(CAISubscriber* subscriber);
    static bool TotalShutdown();
    // Entries of a list, cancelled ones included (they are unlinked after
    // the outermost walk of the list).
    static int GetEntryCount(CAINotificationType type);

    // The delivery: the member on every subscriber of the kind, in list
    // order; a unit's own agent first. Outside 0 to 35 nothing happens.
    template <class... Params, class... Args>
    static void Notify(CAINotificationType type, void (CAISubscriber::*member)(Params...), Args&&... args);

private:
    struct List {
        std::list<CAISubscriber*> entries;
        int32_t walking = 0;   // depth of the deliveries running on this list
        int32_t cancelled = 0; // null entries waiting to be unlinked
    };
    static List s_lists[kAINotificationCount];

    static bool IsHost();
    static void Purge(List& list);
    template <class... Params, class... Args>
    static void Deliver(CAINotificationType type, void (CAISubscriber::*member)(Params...), Args&&... args);
    template <class Unit>
    static void DeliverUnit(CAINotificationType type, void (CAISubscriber::*member)(Unit&), Unit& unit);
    // DeliverUnit for a move: a subscriber that hears only the moves in its
    // area is passed over where the unit is neither its own nor there.
    template <class Unit>
    static void DeliverMove(CAINotificationType type, void (CAISubscriber::*member)(Unit&), Unit& unit);
    static class CAIKing* ActiveKingOf(CGXCountry* country);
    static class CAIKing* KingOf(CGXCountry* country);
};

// Lays the world's notification road (CGXNotices::hooks) to the entries
// above and answers the world's questions about the agents of its units.
// Start-up calls it (InstallComputerPlayers), and so does the first
// subscriber made: nothing but a subscriber or a computer country hears a
// notification, so the world's notifications reach the computer players
// whenever one exists.
void InstallComputerPlayerNotices();

template <class... Params, class... Args>
void CAIRouter::Deliver(CAINotificationType type, void (CAISubscriber::*member)(Params...), Args&&... args)
{
    if (type < 0 || type >= kAINotificationCount)
        return;
    List& list = s_lists[type];
    ++list.walking;
    // The walk reads the successor after the call returns; an entry
    // cancelled meanwhile is only nulled, so the node the walk stands on
    // survives every nested delivery.
    for (auto it = list.entries.begin(); it != list.entries.end(); ++it)
        if (CAISubscriber* s = *it)
            (s->*member)(args...);
    if (--list.walking == 0)
        Purge(list);
}

template <class... Params, class... Args>
void CAIRouter::Notify(CAINotificationType type, void (CAISubscriber::*member)(Params...), Args&&... args)
{
    if (!IsHost())
        return;
    Deliver(type, member, std::forward<Args>(args)...);
}
