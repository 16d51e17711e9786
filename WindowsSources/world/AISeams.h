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
    // A leader of this type arrived for the country (notification 35).
    static void NotifyLeaderArrived(CGXCountry& country, int leaderType);
    static inline int nLeaderArrived = 0;
    static inline int lastLeaderType = -1;
};
