// ======================================================================
// SEAMS for the computer players' notifications that the world model sends:
// the discovery of a province and the changes of owner areas. They only
// record what they are told (on the host only, as the router does) until
// the artificial intelligence replaces them under the same names.
// ======================================================================
#pragma once

class CGXCountry;
class CProvince;
class CGXOwnerArea;

class CAISubscriber {
public:
    static void NotifyProvinceDiscovered(CGXCountry& country, CProvince& province);
    static inline int nDiscovered = 0;
    static inline int lastDiscovered = 0;
    // Province rules: owner changes, colonial actions and cancelled unit
    // constructions, counted.
    static void NotifyProvinceOwnerChanged(CGXCountry* oldOwner, CProvince& province);
    static void NotifyColonialAction(CGXCountry* oldOwner, CProvince& province);
    static void NotifyArmyConstructionCancelled(CGXCountry& country, CProvince& province);
    static void NotifyFleetConstructionCancelled(CGXCountry& country, CProvince& province);
    static inline int nOwnerChanged = 0, nColonialAction = 0, nArmyCancelled = 0, nFleetCancelled = 0;
};

class CAIRouter {
public:
    static void NotifyAreaNeighborAdded(CGXOwnerArea& area, CGXOwnerArea& other);
    static void NotifyAreaNeighborRemoved(CGXOwnerArea& area, CGXOwnerArea& other);
    static void NotifyAreaRemoved(CGXOwnerArea& area);
    static void Reset() { nAdded = nRemoved = nAreaRemoved = 0; lastAreaRemoved = nullptr; }
    static inline int nAdded = 0;
    static inline int nRemoved = 0;
    static inline int nAreaRemoved = 0;
    static inline const CGXOwnerArea* lastAreaRemoved = nullptr;
    // Province rules: the numbered notifications (8, 9, 22, 23) and the
    // blockade changes, counted.
    static void Notify(int notification);
    static void NotifyBlockade(CProvince& province, bool blockaded);
    static inline int nNotify[32] = {};
    static inline int nBlockadeOn = 0, nBlockadeOff = 0;
    // A leader of this type arrived for the country (notification 35).
    static void NotifyLeaderArrived(CGXCountry& country, int leaderType);
    static inline int nLeaderArrived = 0;
    static inline int lastLeaderType = -1;
    // Diplomacy: a trade refusal (17) and a casus belli received (28),
    // counted like the other numbered notifications.
    static void NotifyTradeRefusal(int refusing, int refused) { (void)refusing; (void)refused; Notify(17); }
    static void NotifyCBRecieved(int receiver, int against) { (void)receiver; (void)against; Notify(28); }
    // An army or a fleet of a country is gone (counted on the host).
    static void NotifyArmyDeleted();
    static void NotifyFleetDeleted();
    static inline int nArmyDeleted = 0, nFleetDeleted = 0;
};
