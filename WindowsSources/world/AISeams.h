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
    static constexpr int kNotifications = 40;
    static inline int nNotify[kNotifications] = {};
    static inline int nBlockadeOn = 0, nBlockadeOff = 0;
    // A leader of this type arrived for the country (notification 35).
    static void NotifyLeaderArrived(CGXCountry& country, int leaderType);
    static inline int nLeaderArrived = 0;
    static inline int lastLeaderType = -1;
    // Diplomacy: a trade refusal (17) and a casus belli received (28),
    // counted like the other numbered notifications.
    static void NotifyTradeRefusal(int refusing, int refused) { (void)refusing; (void)refused; Notify(17); }
    static void NotifyCBRecieved(int receiver, int against) { (void)receiver; (void)against; Notify(28); }
    // War, peace and alliances: peace (18), war (19), joining (29) and
    // leaving (30) a military alliance, a royal marriage made (31) and broken
    // (32), a vassalisation made (33) and broken (34). Counted; the
    // countries of the last one are kept (the alliance's id number where a
    // notification names an alliance).
    static void NotifyPeace(int a, int b) { Record(18, a, b); }
    static void NotifyWar(int a, int b) { Record(19, a, b); }
    static void NotifyJoinAlliance(int country, int alliance) { Record(29, country, alliance); }
    static void NotifyLeftAlliance(int country, int alliance) { Record(30, country, alliance); }
    static void NotifyRoyalMarriage(int a, int b) { Record(31, a, b); }
    static void NotifyRoyalMarriageCancelled(int a, int b) { Record(32, a, b); }
    static void NotifyVassalization(int lord, int vassal) { Record(33, lord, vassal); }
    static void NotifyVassalizationCancelled(int a, int b) { Record(34, a, b); }
    static void Record(int notification, int a, int b);
    static inline int lastFirst[kNotifications] = {};
    static inline int lastSecond[kNotifications] = {};
    // An army or a fleet of a country is gone (counted on the host).
    static void NotifyArmyDeleted();
    static void NotifyFleetDeleted();
    static inline int nArmyDeleted = 0, nFleetDeleted = 0;
    // Sieges
    // seam: computer player -- a siege or cover began in a province
    // (counted, with the province) until the computer players hear of it
    static void NotifySiegeOccurred(int province)
    {
        ++nSiegeOccurred;
        lastSiegeProvince = province;
    }
    static inline int nSiegeOccurred = 0, lastSiegeProvince = 0;

    // Combat
    // seam: computer player -- the results of battles told to the computer
    // players (recorded on the host: country, result, first flag) until the
    // router exists
    struct BattleResult {
        int country;
        int result;
        bool first;
    };
    static void NotifyBattleResult(int country, class CGXCombat& combat, int result, bool first);
    static inline BattleResult battleResults[64] = {};
    static inline int nBattleResults = 0;
};
