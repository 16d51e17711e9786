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

// kNavalPath: a fleet's own sea route.
enum GXPathPolicy : int { kMecenatPath = 0, kCOTPath = 1, kNavalPath = 2 };

class CGXPath : public CList<int> {
public:
    // Fills the path with the route's provinces in travel order (the source
    // not included); false when there is no route.
    bool Find(CGXUnit* unit, CProvince& from, CProvince& to, GXPathPolicy policy);
    // The route a test gives: answers false for no route.
    using Router = bool (*)(int from, int to, GXPathPolicy policy, CList<int>& route);
    static inline Router router = nullptr;
};
