// The path finder: one A* search over the province graph for armies, fleets
// and unit-less travellers (colonists, traders, envoys). A policy class
// decides which starts, targets and steps are allowed, what a step costs,
// how far a province is from the target and when the goal is reached; the
// object that carries the policy receives the route.
//
// A search keeps its state inside the provinces (predecessor, cost so far,
// estimated total, flags) and uses one open set for the whole program, so
// only one search runs at a time; the armies' and fleets' searches from a
// map province keep the same state in a table of their own (Path.cpp).
// Between two searches the open sets are empty and every province's search
// state is zero.
#pragma once

#include <cstdint>

#include "foundation/Heap.h"
#include "foundation/List.h"
#include "military/Leader.h"

class CGXUnit;
class CProvince;
struct Adjacent;

// The open set: a min-heap on the estimated total. An entry whose estimate
// falls while it is in the heap keeps its place.
struct CGXLowerEstimate {
    bool operator()(const CProvince* a, const CProvince* b) const;
};
using CGXPathHeap = CHeap<CProvince*, CGXLowerEstimate>;

// The route in travel order: the first province after the start up to the
// reached one; empty when no route was found. The list holds the provinces,
// never owns them.
class CGXPath : public CList<CProvince*> {
public:
    static constexpr int kOpenSetSize = 2020;
    static constexpr float kLandWeight = 0.012f;   // LANDPATH_PROV_WEIGHT
    static constexpr float kNavalWeight = 0.002f;  // NAVALPATH_PROV_WEIGHT
    static constexpr int kMapWidth = 18944;
    static constexpr int kWrapThreshold = 9472;
    static constexpr float kUnvisited = 0.0001f;

    CGXPath() = default;
    ~CGXPath() override;
    CGXPath(const CGXPath&) = delete;
    CGXPath& operator=(const CGXPath&) = delete;

    // The country whose map knowledge the colonise, envoy and friendly-sea
    // policies use.
    int32_t country = 0;

    // --- the policy ----------------------------------------------------------
    // The leader kind whose presence lets a unit explore along this policy.
    virtual CGXLeaderType GetExplorationLeader() const { return GXLEADER_MONARCH; }
    // May a search from `from` to `to` start at all.
    virtual bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to);
    // May the search step from current to neighbour over the entry.
    virtual bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                               Adjacent& adjacent);
    // Is the province just taken from the open set the goal.
    virtual bool IsTargetReached(CGXUnit* unit, CProvince& to, CProvince& current);
    virtual float CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent);
    virtual float EstimateDistCost(CGXUnit* unit, CProvince& province, CProvince& to);
    // Called whenever a province gets a new predecessor, and once for the start.
    virtual void NewHead(CProvince&) {}
    // True only when the map alone shows that no step of this policy leads
    // from `from` to `to` (see PathReach.h); the search then ends at once
    // with no route. A policy whose steps are not all army steps onto land
    // or the goal, or all fleet steps at sea and between a coast and its sea
    // zone, must answer false.
    virtual bool ProvesNoRoute(CProvince&, CProvince&) { return false; }

    // --- the search ----------------------------------------------------------
    // True when a route was found (the list holds it); false leaves the list
    // empty. `unit` may be null: every test that asks the unit is skipped.
    // A search started while another one runs is a fatal error.
    bool Find(CGXUnit* unit, CProvince& from, CProvince& to);
    // Puts `reached` and its predecessors at the front of the list, up to
    // and without the province that has none (the start).
    void ConstructPath(CProvince& reached);
    // Zeroes the search state of the province and, recursively, of every
    // neighbour the search reached.
    static void CleanupProv(CProvince& province);
    // The same, and the open set is emptied.
    static void Cleanup(CProvince& province);

    // --- step rules the unit server uses as well ------------------------------
    // A strait crossing is blocked while a fleet of an enemy of the unit's
    // owner, not retreating and with power above 0, lies in its sea province.
    static bool IsStraitBlocked(CGXUnit* unit, CProvince& from, CProvince& to, Adjacent& adjacent);
    // Whole days for one step.
    static int CalcMovementTime(CGXUnit& unit, CProvince& from, CProvince& to, Adjacent& adjacent);
    // The same for `to` as a neighbour of `from`; 30 when it is none.
    static int CalcMovementTime(CGXUnit& unit, CProvince& from, CProvince& to);
    // The attrition expected along the route.
    int CalcAttrition(CGXUnit& unit);

    // The one open set of the program.
    static CGXPathHeap _Heap;
    // True while a search runs.
    static bool IsSearching() { return s_searching; }

protected:
    // The owner's (or for the map-knowledge policies, the path country's)
    // discovered flag.
    static bool Discovered(const CProvince& province, int country);
    static int OwnerOf(const CGXUnit* unit);
    // Search-state flags kept in the province's path state.
    static constexpr int32_t kInOpenSet = 1;
    static constexpr int32_t kCrossedSea = 2;
    static constexpr int32_t kStartMark = 4;
    static constexpr int32_t kTouched = 8;  // listed for the clean-up

private:
    // The search of any policy, its state kept in the provinces; Rules
    // says how the policy is asked (see Path.cpp).
    template <class Rules>
    bool Search(CGXUnit* unit, CProvince& from, CProvince& to);
    // The search of the army and fleet policies, whose rules Rules asks
    // directly, its state kept apart from the provinces (see Path.cpp).
    template <class Rules>
    bool SearchSteady(CGXUnit* unit, CProvince& from, CProvince& to);
    // True when no province the search could reach from `from` is its goal:
    // the steps Rules allows walked without costs, estimates or order. With
    // a steady policy's own steps, exactly the searches that SearchSteady
    // would fail; with steps that allow at least all of a search's, only
    // searches that fail.
    template <class Rules>
    bool ReachesNoGoal(CGXUnit* unit, CProvince& from, CProvince& to);
    // The steady search, walked first when the same search failed lately.
    template <class Rules>
    bool SearchSteadyOrRefuse(CGXUnit* unit, CProvince& from, CProvince& to);
    // The transport search, refused without a search when a transport of
    // the same owner from the same start failed lately, a wider walk shows
    // this one must fail as well, and the search would leave the unit as it
    // is.
    bool SearchTransportOrRefuse(CGXUnit* unit, CProvince& from, CProvince& to);
    // Lists a province whose search state the search sets, once.
    static void Touch(CProvince& province);
    // Zeroes the search state of every listed province and empties the
    // open set.
    static void ForgetTouched();

    static inline bool s_searching = false;
    // Every map province at most once, and the start.
    static inline CProvince* s_touched[kOpenSetSize + 8] = {};
    static inline int s_touchedCount = 0;
};

// An army on land: into water only as the last step onto a coastal sea.
class CGXLandPath : public CGXPath {
public:
    bool ProvesNoRoute(CProvince& from, CProvince& to) override;
    CGXLeaderType GetExplorationLeader() const override { return GXLEADER_CONQUISTADOR; }
    bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to) override;
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
    float CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent) override;
};

// The land route that keeps away from enemies and natives on the way.
class CGXSafeLandPath : public CGXLandPath {
public:
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
};

class CGXExploreLandPath : public CGXPath {
public:
    bool ProvesNoRoute(CProvince& from, CProvince& to) override;
    CGXLeaderType GetExplorationLeader() const override { return GXLEADER_CONQUISTADOR; }
    bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to) override;
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
    float CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent) override;
};

// A fleet: over sea, in and out of ports by their sea zone.
class CGXNavalPath : public CGXPath {
public:
    bool ProvesNoRoute(CProvince& from, CProvince& to) override;
    CGXLeaderType GetExplorationLeader() const override { return GXLEADER_EXPLORER; }
    bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to) override;
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
    float CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent) override;
};

class CGXSafeNavalPath : public CGXNavalPath {
public:
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
};

// Searches without a heuristic for the first province the subclass accepts.
// Its start keeps an estimate of 0; the search's start mark keeps it from
// taking a predecessor.
class CGXClosestProvincePath : public CGXPath {
public:
    bool IsValidArgument(CGXUnit*, CProvince&, CProvince&) override { return true; }
    bool IsTargetReached(CGXUnit* unit, CProvince& to, CProvince& current) override = 0;
    float EstimateDistCost(CGXUnit*, CProvince&, CProvince&) override { return 0.0f; }
};

// The nearest sea province free of the path country's enemies.
class CGXFriendlySeaPath : public CGXClosestProvincePath {
public:
    bool IsTargetReached(CGXUnit* unit, CProvince& to, CProvince& current) override;
};

// The computer player's transport: over land to the coast, by sea, and
// once landed never to sea again.
class CGXTransportPath : public CGXPath {
public:
    bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to) override;
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
    float CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent) override;
    float EstimateDistCost(CGXUnit* unit, CProvince& province, CProvince& to) override;
    void NewHead(CProvince& province) override;
};

// Colonists and traders from the capital, on the path country's map.
class CGXColonizePath : public CGXPath {
public:
    bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to) override;
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
    float CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent) override;
};

// A travelling envoy, on the path country's map.
class CGXMecenatPath : public CGXPath {
public:
    bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to) override;
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
    float CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent) override;
};

// An envoy's fallback: any route at all.
class CGXCOTPath : public CGXPath {
public:
    bool IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to) override;
    bool IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                       Adjacent& adjacent) override;
};
