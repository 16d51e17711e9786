// ======================================================================
// SEAM for the military's path finder as the travelling envoys use it: a
// route between two provinces under the envoy policy or the trade-centre
// policy, without a unit. It answers the route a test sets (none by
// default) until the path finder replaces it under the same name.
// ======================================================================
#pragma once

#include "foundation/List.h"

class CGXUnit;
class CProvince;
struct Adjacent;

// kNavalPath: a fleet's own sea route; kLandPath: an army's route.
enum GXPathPolicy : int { kMecenatPath = 0, kCOTPath = 1, kNavalPath = 2, kLandPath = 3 };

class CGXPath : public CList<int> {
public:
    // Fills the path with the route's provinces in travel order (the source
    // not included); false when there is no route.
    bool Find(CGXUnit* unit, CProvince& from, CProvince& to, GXPathPolicy policy);
    // The route a test gives: answers false for no route.
    using Router = bool (*)(int from, int to, GXPathPolicy policy, CList<int>& route);
    static inline Router router = nullptr;

    // seam: path finding -- one leg's time in whole days: what a test's
    // timer answers, else 30 for a province that is not a neighbour and 10
    // for a neighbour, until the path finder times legs by terrain
    static int CalcMovementTime(CGXUnit& unit, CProvince& from, CProvince& to);
    using LegTimer = int (*)(CGXUnit& unit, int from, int to);
    static inline LegTimer legTimer = nullptr;
    // seam: path finding -- whether a strait crossing is blocked for the
    // unit: what a test's test answers, else never, until the path finder
    static bool IsStraitBlocked(CGXUnit* unit, CProvince& from, CProvince& to, Adjacent& adjacent);
    using StraitTest = bool (*)(CGXUnit* unit, int from, int to);
    static inline StraitTest straitTest = nullptr;
};
