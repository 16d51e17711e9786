#include "military/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "foundation/Fatal.h"
#include "sprites/Terrain.h"
#include "military/NavalUnit.h"
#include "military/PathReach.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "world/Province.h"

namespace {

constexpr int kSeaArea = 148;
constexpr int kLakeArea = 149;

bool IsWater(const CProvince& p) { return p.terrain > kTerrainMarsh; }
bool IsSea(const CProvince& p) { return p.terrain == kTerrainSea; }

// The movement cost of the province's terrain; tiny costs count as 1.
float TerrainCost(const CProvince& p, float floor)
{
    // CTerrain::GetMoveCost, here where every step of a search can inline it.
    const int t = p.terrain;
    const float c = static_cast<float>(t >= 0 && t < CTerrain::kTypes ? CTerrain::TerrainMoveCost[t] : 1.0);
    return c <= floor ? 1.0f : c;
}

// The extra move cost a province's data row may add to its terrain's cost.
// The province table carries no such column, so every province adds 0.
int ExtraMoveCost(const CProvince&) { return 0; }

// Most provinces a search passes hold an empty unit list: told here,
// without the call that would walk it.
bool HasEnemies(const CProvince& p, int country)
{
    return p.units && country != 0 && p.units->begin() != p.units->end() && p.HasEnemyUnits(country);
}

// The unit's access to a province is asked at every step into it, from
// each of its neighbours a search takes. While one search runs neither the
// unit nor the world changes, so the running search keeps each map
// province's answer for the unit it was started for; the answers are
// forgotten when it ends (a new search number), and nothing is kept
// outside a search. The same holds for the unit's cost factor for steps
// into land its owner has not discovered, which hangs only on its leaders.
struct AccessKept {
    uint32_t search = 0;       // the running search's number; 0: none runs
    const CGXUnit* unit = nullptr;
    uint32_t number = 0;       // the last search number handed out
    uint32_t of[CGXPath::kOpenSetSize] = {};  // the search whose answer a province holds
    bool answer[CGXPath::kOpenSetSize] = {};
    uint32_t exploreOf = 0;    // the search whose factor `explore` is
    float explore = 0.0f;
    uint32_t canExploreOf = 0; // the search whose answer `canExplore` is
    bool canExplore = false;
};
AccessKept s_access;

void StartKeepingAccess(const CGXUnit* unit)
{
    if (++s_access.number == 0) {
        std::fill(std::begin(s_access.of), std::end(s_access.of), 0u);
        s_access.exploreOf = 0;
        s_access.canExploreOf = 0;
        s_access.number = 1;
    }
    s_access.search = s_access.number;
    s_access.unit = unit;
}

void StopKeepingAccess() { s_access.search = 0; }

[[gnu::noinline]] bool AskAccess(CGXUnit& unit, CProvince& p)
{
    if (s_access.search == 0 || &unit != s_access.unit || !CProvince::IsMapProvince(p.id) ||
        &p != &CGameMapProvince::Province[p.id])
        return unit.HaveAccess(p);
    s_access.of[p.id] = s_access.search;
    s_access.answer[p.id] = unit.HaveAccess(p);
    return s_access.answer[p.id];
}

// Asked at every step: a kept answer is read inline; the province ids of
// the map are 1 to 2019, so no other province can hold the running
// search's number.
[[gnu::always_inline]] inline bool UnitHasAccess(CGXUnit* unit, CProvince& p)
{
    if (!unit)
        return true;
    if (static_cast<uint32_t>(p.id) < CGXPath::kOpenSetSize && s_access.search != 0 &&
        s_access.of[p.id] == s_access.search && unit == s_access.unit && &p == &CGameMapProvince::Province[p.id])
        return s_access.answer[p.id];
    return AskAccess(*unit, p);
}

// The unit's factor is asked first where the search first needs it, as
// without the kept value: the first ask of a unit's leaders puts the
// highest ranking one at the front of its list.
[[gnu::noinline]] float AskExploreFactor(CGXUnit& unit)
{
    if (s_access.search == 0 || &unit != s_access.unit)
        return unit.GetExploreMoveCostModifier();
    s_access.exploreOf = s_access.search;
    s_access.explore = unit.GetExploreMoveCostModifier();
    return s_access.explore;
}

inline float ExploreFactor(CGXUnit& unit)
{
    if (s_access.exploreOf == s_access.search && s_access.search != 0 && &unit == s_access.unit)
        return s_access.explore;
    return AskExploreFactor(unit);
}

// Whether the unit may step into land its owner has not discovered: its
// owner's technology and its leaders, the same while a search runs.
[[gnu::noinline]] bool AskCanExplore(const CGXUnit& unit)
{
    if (s_access.search == 0 || &unit != s_access.unit)
        return unit.CanExplore();
    s_access.canExploreOf = s_access.search;
    s_access.canExplore = unit.CanExplore();
    return s_access.canExplore;
}

inline bool UnitCanExplore(const CGXUnit& unit)
{
    if (s_access.canExploreOf == s_access.search && s_access.search != 0 && &unit == s_access.unit)
        return s_access.canExplore;
    return AskCanExplore(unit);
}

}  // namespace

CGXPathHeap CGXPath::_Heap(CGXPath::kOpenSetSize);

bool CGXLowerEstimate::operator()(const CProvince* a, const CProvince* b) const
{
    return a->pathEstimate < b->pathEstimate;
}

namespace {

// How the search of any policy asks it: through the virtual functions, or,
// for a policy whose class is exactly P, by P's own functions called
// directly so that they inline into the search. Both ask the same
// functions in the same order.
struct VirtualPolicy {
    static bool IsTargetReached(CGXPath& p, CGXUnit* u, CProvince& to, CProvince& c)
    {
        return p.IsTargetReached(u, to, c);
    }
    static bool IsValidTarget(CGXPath& p, CGXUnit* u, CProvince& to, CProvince& c, CProvince& n, Adjacent& a)
    {
        return p.IsValidTarget(u, to, c, n, a);
    }
    static float CalcCost(CGXPath& p, CGXUnit* u, CProvince& c, CProvince& n, Adjacent& a)
    {
        return p.CalcCost(u, c, n, a);
    }
    static float EstimateDistCost(CGXPath& p, CGXUnit* u, CProvince& c, CProvince& to)
    {
        return p.EstimateDistCost(u, c, to);
    }
    static void NewHead(CGXPath& p, CProvince& c) { p.NewHead(c); }
};
template <class P>
struct DirectPolicy {
    static bool IsTargetReached(CGXPath& p, CGXUnit* u, CProvince& to, CProvince& c)
    {
        return static_cast<P&>(p).P::IsTargetReached(u, to, c);
    }
    static bool IsValidTarget(CGXPath& p, CGXUnit* u, CProvince& to, CProvince& c, CProvince& n, Adjacent& a)
    {
        return static_cast<P&>(p).P::IsValidTarget(u, to, c, n, a);
    }
    static float CalcCost(CGXPath& p, CGXUnit* u, CProvince& c, CProvince& n, Adjacent& a)
    {
        return static_cast<P&>(p).P::CalcCost(u, c, n, a);
    }
    static float EstimateDistCost(CGXPath& p, CGXUnit* u, CProvince& c, CProvince& to)
    {
        return static_cast<P&>(p).P::EstimateDistCost(u, c, to);
    }
    static void NewHead(CGXPath& p, CProvince& c) { static_cast<P&>(p).P::NewHead(c); }
};

// How the army and fleet searches ask a policy whose class is exactly P: by
// P's own functions called directly, so that they inline into the search;
// without a unit, every test of the unit folds away.
//
// The army and fleet policies are steady besides: while a search runs, a
// step's cost, the estimate from a province and whether a step is allowed
// (all but its one test that the step does not lead back to the province's
// predecessor) stay the same, none of them reads the search state of a
// province and none has a NewHead. Their search (SearchSteady) therefore
// keeps its state apart from the provinces, and lists each province's
// allowed steps with their costs on its first turn: a province that the
// search takes again, after a cheaper way to it was found, takes them from
// the list.
//
// What a step into a province asks of that province alone (its terrain,
// weather, port, natives, whether the unit's owner knows it, whether
// enemies stand in it) is the same at every step into it while the search
// runs, and a province is stepped into from each of its neighbours: the
// search reads it once into a small record (Into) and each step takes it
// from there. The steps' rules (Allowed and Cost below) are the policies'
// own IsValidTarget and CalcCost written over these records, with the same
// tests giving the same answers and the costs summed in the same order;
// the unit's exploring factor is asked exactly where the policies ask it.
// A search without a unit asks nothing dear of a province (no knowledge,
// access or enemies), so it keeps the policies' own functions, which read
// the few fields they need at once.
struct Into {
    uint32_t search = 0;  // the search that made the record; another one's is stale
    uint32_t bits = 0;
    float terrainCost = 0.0f;
    int32_t id = 0;           // the province's own id
    int32_t portSeaZone = 0;
};
constexpr uint32_t kIntoGoal = 1;
constexpr uint32_t kIntoWater = 2;
constexpr uint32_t kIntoSea = 4;
constexpr uint32_t kIntoShoreSea = 8;  // a sea province with a shore
constexpr uint32_t kIntoPort = 16;
constexpr uint32_t kIntoDiscovered = 32;
constexpr uint32_t kIntoNatives = 64;
constexpr uint32_t kIntoWinter = 128;
constexpr uint32_t kIntoEnemiesKnown = 256;  // asked only when a step needs it
constexpr uint32_t kIntoEnemies = 512;
Into s_into[CGXPath::kOpenSetSize];
uint32_t s_intoSearch = 0;

// A new number for the records of the search that starts.
void StartInto()
{
    if (++s_intoSearch == 0) {
        std::fill(std::begin(s_into), std::end(s_into), Into{});
        s_intoSearch = 1;
    }
}

bool KnownTo(const CProvince& p, int country)
{
    return country > 0 && country < CProvince::kCountries && p.discoveredBy[country] != 0;
}

// The record of map province `id`, made on the first ask of the search.
inline Into& IntoOf(int id, const CProvince& p, const CProvince& to, int owner)
{
    Into& r = s_into[id];
    if (r.search == s_intoSearch)
        return r;
    r.search = s_intoSearch;
    r.terrainCost = TerrainCost(p, 0.00001f);
    r.id = p.id;
    r.portSeaZone = p.portSeaZone;
    uint32_t b = 0;
    b |= p.id == to.id ? kIntoGoal : 0u;
    b |= IsWater(p) ? kIntoWater : 0u;
    b |= IsSea(p) ? kIntoSea : 0u;
    b |= IsSea(p) && p.shoreSea ? kIntoShoreSea : 0u;
    b |= p.port ? kIntoPort : 0u;
    b |= KnownTo(p, owner) ? kIntoDiscovered : 0u;
    b |= p.natives >= 1 ? kIntoNatives : 0u;
    b |= p.IsWinterConditions() ? kIntoWinter : 0u;
    r.bits = b;
    return r;
}

inline bool EnemiesIn(Into& r, const CProvince& p, int owner)
{
    if (!(r.bits & kIntoEnemiesKnown))
        r.bits |= kIntoEnemiesKnown | (HasEnemies(p, owner) ? kIntoEnemies : 0u);
    return (r.bits & kIntoEnemies) != 0;
}

// What a step asks of the province it leaves, read once at its turn.
struct From {
    const CProvince* previous;  // the province's own predecessor field
    int32_t id;
    int32_t portSeaZone;
    bool winter;
    bool sea;
    bool port;
    explicit From(const CProvince& p)
        : previous(p.pathPrevious),
          id(p.id),
          portSeaZone(p.portSeaZone),
          winter(p.IsWinterConditions()),
          sea(IsSea(p)),
          port(p.port != nullptr)
    {}
};

template <class P, bool kWithUnit>
struct SteadyPolicy : DirectPolicy<P> {
    static_assert(std::is_same_v<decltype(&P::NewHead), void (CGXPath::*)(CProvince&)>,
                  "a steady search never calls NewHead");
    static constexpr bool kUnit = kWithUnit;
    static constexpr bool kLand = std::is_same_v<P, CGXLandPath> || std::is_same_v<P, CGXSafeLandPath>;
    static constexpr bool kSafe = std::is_same_v<P, CGXSafeLandPath> || std::is_same_v<P, CGXSafeNavalPath>;
    static_assert(kLand || std::is_same_v<P, CGXNavalPath> || std::is_same_v<P, CGXSafeNavalPath>,
                  "the steps are written for the army and fleet policies");

    // The policy's IsValidTarget for the step from `current` (read into
    // `from`) over the entry into `neighbour`, whose record is `r`.
    static bool Allowed(CGXUnit* u, int owner, CProvince& current, const From& from, CProvince& neighbour,
                        Into& r, Adjacent& entry)
    {
        // CGXPath::IsValidTarget
        if (&neighbour == from.previous || r.id == 0)
            return false;
        if (entry.kind == kCrossSea && CGXPath::IsStraitBlocked(u, current, neighbour, entry))
            return false;
        if constexpr (kLand) {
            // CGXLandPath::IsValidTarget
            if (r.bits & kIntoGoal)
                return true;
            if (r.bits & kIntoWater)
                return false;
            // CGXSafeLandPath::IsValidTarget's own tests, before the unit's
            // access is asked: all must pass.
            if constexpr (kSafe)
                if (!(u && u->IsExiled()) && (EnemiesIn(r, neighbour, owner) || (r.bits & kIntoNatives)))
                    return false;
            return !(r.bits & kIntoDiscovered) || UnitHasAccess(u, neighbour);
        } else {
            // CGXNavalPath::IsValidTarget; the unit's access, which reads
            // neither province, is asked after the tests of the two
            // provinces: the same answer.
            const bool port = (r.bits & kIntoPort) != 0;
            if (from.port && port)
                return false;
            const bool bySea = from.sea && (r.bits & kIntoSea);
            if (!bySea && !((from.port && from.portSeaZone == r.id) || (port && r.portSeaZone == from.id)))
                return false;
            if (!UnitHasAccess(u, neighbour))
                return false;
            if constexpr (kSafe)
                return (r.bits & kIntoGoal) || !EnemiesIn(r, neighbour, owner);
            return true;
        }
    }

    // The policy's CalcCost for an allowed step.
    static float Cost(CGXUnit* u, int owner, const From& from, CProvince& neighbour, Into& r, const Adjacent& entry)
    {
        // CGXPath::CalcCost
        float cost = r.terrainCost;
        if (entry.kind == kCrossRiver)
            cost += 0.5f;
        else if (entry.kind == kCrossSea)
            cost += 1.0f;
        if (from.winter)
            cost += 0.5f;
        if (r.bits & kIntoWinter)
            cost += 0.5f;
        if (u && !(r.bits & kIntoDiscovered))
            cost *= ExploreFactor(*u);
        if constexpr (kLand) {
            if (EnemiesIn(r, neighbour, owner) || (r.bits & kIntoNatives))
                cost += 3.0f;
        } else {
            if (EnemiesIn(r, neighbour, owner))
                cost += 3.0f;
            else if (!(r.bits & kIntoShoreSea))
                cost += 1.0f;
        }
        return cost;
    }
};

// The state of a steady search, one record per map province id, zero
// between two searches as the provinces' own state is: the search lists the
// records it sets and zeroes them when it ends. The open set holds the ids
// with their estimates: its comparisons and every step read these few small
// records instead of the large provinces.
struct SearchNode {
    float cost = 0.0f;      // the cost so far
    float estimate = 0.0f;  // the cost so far plus the estimate to the goal
    float toGoal = 0.0f;    // the policy's estimate to the goal, made once
    uint16_t previous = 0;  // 0: none
    uint8_t flags = 0;
};
static_assert(sizeof(SearchNode) == 16, "a record is a quarter of a cache line");
constexpr uint8_t kReached = 1;  // toGoal is made and the id is in s_reached
constexpr uint8_t kOpen = 2;
constexpr uint8_t kListed = 4;   // the province had its first turn, which listed its steps
// A province's allowed steps with their costs, once it had a turn.
struct Steps {
    int32_t first = 0;
    int32_t count = 0;
};
struct Step {
    float cost;
    int32_t to;
};
constexpr int kNodes = CGXPath::kOpenSetSize;
SearchNode s_nodes[kNodes];
Steps s_stepsOf[kNodes];
// The listed steps of the running search: s_stepCount of them, in a buffer
// that only grows.
std::vector<Step> s_steps;
size_t s_stepCount = 0;
// Every id whose record the running search set, once.
int32_t s_reached[kNodes];
int32_t s_reachedCount = 0;
CIdHeap s_open(kNodes);

// The marks of the provinces a walk for a refusal has reached: a province
// is reached while its mark is the walk's number.
uint32_t s_walkMark[kNodes];
uint32_t s_walkNumber = 0;
int32_t s_walkStack[kNodes];

// The steady searches that failed lately, by policy, owner and ends. A
// computer player's plans ask the same hopeless search again and again
// while the world around it stays the same; for these the cheaper walk runs
// first, and refuses exactly as the search would. Only which of the two
// answers is chosen here, never the answer: a search that succeeds is
// never walked first unless its twin failed before.
struct FailedSearch {
    const std::type_info* policy = nullptr;
    int owner = 0, from = 0, to = 0;
    bool operator==(const FailedSearch&) const = default;
};
constexpr int kFailedKept = 64;
FailedSearch s_failed[kFailedKept];
int s_failedNext = 0;

FailedSearch* FindFailed(const FailedSearch& key)
{
    // The goal and start tell most records apart: asked first.
    for (FailedSearch& f : s_failed)
        if (f.to == key.to && f.from == key.from && f == key)
            return &f;
    return nullptr;
}

// The transport searches that failed lately, by owner and start alone: a
// computer player's invasion plans ask one army's transport to many goals
// from where it stands, and when its way out is shut, all of them fail.
// Kept apart from the steady searches' records, whose turns they would
// otherwise take. As with those, a record only lets the walk below go
// first; the walk asks the world as it is now, so no change of owners,
// wars, units, knowledge or the map needs to reach the records.
FailedSearch s_transportFailed[kFailedKept];
int s_transportFailedNext = 0;

FailedSearch* FindTransportFailed(int owner, int from)
{
    for (FailedSearch& f : s_transportFailed)
        if (f.from == from && f.owner == owner && f.policy)
            return &f;
    return nullptr;
}

// The transport's rules for a step into `neighbour` but the two that hang on
// the way taken, which the caller adds: no step back to the predecessor
// (asked before these) and `wayAllows()`, asked where it stands below (no
// step from land into the open sea once the way has crossed the sea).
// `known` tells whether the step enters land its owner knows.
template <class WayAllows>
bool TransportStepAllowed(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour, Adjacent& adjacent,
                          WayAllows wayAllows, bool& known)
{
    known = true;
    if (neighbour.id == 0 ||
        (adjacent.kind == kCrossSea && CGXPath::IsStraitBlocked(unit, current, neighbour, adjacent)) ||
        neighbour.area == kLakeArea)
        return false;
    if (neighbour.id == to.id)
        return true;
    const int me = unit && unit->GetCountry() ? unit->GetCountry()->GetCountryID() : 0;
    known = KnownTo(neighbour, me);
    if (!known) {
        if (IsWater(neighbour))
            return false;
        if (!(unit && UnitCanExplore(*unit)) && !neighbour.owner)
            return false;
    }
    if (!wayAllows())
        return false;
    // Natives and enemies are read before the unit's access is asked, the
    // dearest of the three tests; all three must pass.
    if (neighbour.natives >= 1 || HasEnemies(neighbour, me))
        return false;
    return UnitHasAccess(unit, neighbour);
}

// The transport's steps without its two rules that hang on the way taken.
// Every other test is the transport's own (TransportStepAllowed), and none
// of them reads the search state; so every step the transport search may
// take is a step of this walk, every route it may find is a route of the
// walk, and when the walk from the start reaches no goal, the search fails.
// The walk asks no step's cost: whether it enters land its owner does not
// know is noted, since the search's first such step asks the unit's
// exploring factor, which may reorder its leaders.
struct WiderTransportStep {
    static constexpr bool kUnit = true;
    static inline bool enteredUnknown = false;

    static bool IsTargetReached(CGXPath& p, CGXUnit* u, CProvince& to, CProvince& c)
    {
        return DirectPolicy<CGXTransportPath>::IsTargetReached(p, u, to, c);
    }
    static bool IsValidTarget(CGXPath&, CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                              Adjacent& adjacent)
    {
        bool known = true;
        if (!TransportStepAllowed(unit, to, current, neighbour, adjacent, [] { return true; }, known))
            return false;
        enteredUnknown |= !known;
        return true;
    }
};

// Would the unit's first ask of its highest ranking leader move one to the
// front of its leaders (see CGXUnit::GetHighestRanking)?
bool LeadersInOrder(const CGXUnit& unit)
{
    const auto first = unit.GetLeaders().Begin();
    if (first.IsEnd())
        return true;
    for (auto it = first.Next(); !it.IsEnd(); it = it.Next())
        if ((*it)->rank < (*first)->rank)
            return false;
    return true;
}

void ForgetSteady()
{
    for (int i = 0; i < s_reachedCount; ++i)
        s_nodes[s_reached[i]] = SearchNode{};
    s_reachedCount = 0;
    s_open.Clear();
}

}  // namespace

CGXPath::~CGXPath() { RemoveAll(); }

// ------------------------------------------------------------ helpers

bool CGXPath::Discovered(const CProvince& p, int c)
{
    return c > 0 && c < CProvince::kCountries && p.discoveredBy[c] != 0;
}

int CGXPath::OwnerOf(const CGXUnit* unit)
{
    return unit && unit->GetCountry() ? unit->GetCountry()->GetCountryID() : 0;
}

// ------------------------------------------------------------ the search

bool CGXPath::Find(CGXUnit* unit, CProvince& from, CProvince& to)
{
    if (s_searching)
        _AssertRelease("CGXPath::Find: a search from %d to %d started inside another search", from.id, to.id);
    RemoveAll();
    if (!IsValidArgument(unit, from, to) || ProvesNoRoute(from, to))
        return false;
    // Whatever way the search ends, the provinces and the open sets are left
    // clean for the next one.
    struct Done {
        ~Done()
        {
            ForgetTouched();
            ForgetSteady();
            StopKeepingAccess();
            s_searching = false;
        }
    } done;
    s_searching = true;
    StartKeepingAccess(unit);
    // The armies' and fleets' searches from a map province, the most
    // frequent, call their rules directly; a policy of any other class is
    // asked through its virtual functions. Both take the same steps at the
    // same costs in the same order.
    const bool onMap = CProvince::IsMapProvince(from.id) && &from == &CGameMapProvince::Province[from.id];
    auto as = [&]<class P>() {
        return unit ? SearchSteadyOrRefuse<SteadyPolicy<P, true>>(unit, from, to)
                    : SearchSteadyOrRefuse<SteadyPolicy<P, false>>(nullptr, from, to);
    };
    const std::type_info& type = typeid(*this);
    if (onMap && type == typeid(CGXLandPath))
        return as.template operator()<CGXLandPath>();
    if (onMap && type == typeid(CGXNavalPath))
        return as.template operator()<CGXNavalPath>();
    if (onMap && type == typeid(CGXSafeLandPath))
        return as.template operator()<CGXSafeLandPath>();
    if (onMap && type == typeid(CGXSafeNavalPath))
        return as.template operator()<CGXSafeNavalPath>();
    // The computer player's transport, asked for every army that might
    // sail, is the most frequent of the others.
    if (type == typeid(CGXTransportPath))
        return onMap ? SearchTransportOrRefuse(unit, from, to) : Search<DirectPolicy<CGXTransportPath>>(unit, from, to);
    return Search<VirtualPolicy>(unit, from, to);
}

template <class Rules>
bool CGXPath::Search(CGXUnit* const unit, CProvince& from, CProvince& to)
{
    CProvince* const map = CGameMapProvince::Province;
    // Takes the step to the neighbour at the cost, when it is the cheapest
    // way there yet.
    auto reach = [&](CProvince& current, CProvince& neighbour, const float cost) {
        if (neighbour.pathEstimate <= kUnvisited || cost < neighbour.pathCost) {
            Touch(neighbour);
            neighbour.pathPrevious = &current;
            Rules::NewHead(*this, neighbour);
            neighbour.pathCost = cost;
            neighbour.pathEstimate = cost + Rules::EstimateDistCost(*this, unit, neighbour, to);
            if (!(neighbour.pathState & kInOpenSet)) {
                _Heap.Push(&neighbour);
                neighbour.pathState |= kInOpenSet;
            }
        }
    };
    Touch(from);
    from.pathPrevious = nullptr;
    Rules::NewHead(*this, from);
    from.pathCost = 0.0f;
    from.pathEstimate = Rules::EstimateDistCost(*this, unit, from, to);
    from.pathState |= kInOpenSet | kStartMark;
    _Heap.Push(&from);
    while (!_Heap.IsEmpty()) {
        CProvince& current = *_Heap.Pop();
        current.pathState &= ~kInOpenSet;
        if (Rules::IsTargetReached(*this, unit, to, current)) {
            ConstructPath(current);
            return true;
        }
        for (int i = 0; i < current.neighborCount; ++i) {
            Adjacent& entry = current.neighbors[i];
            // Only map provinces take part: the open set holds one entry
            // per map province and no more.
            if (!CProvince::IsMapProvince(entry.id))
                continue;
            CProvince& neighbour = map[entry.id];
            // A start whose estimate is 0 would count as unvisited; taking
            // a predecessor would close a loop of predecessors. (The start
            // alone carries the start mark.)
            if (&neighbour == &from)
                continue;
            if (!Rules::IsValidTarget(*this, unit, to, current, neighbour, entry))
                continue;
            reach(current, neighbour, current.pathCost + Rules::CalcCost(*this, unit, current, neighbour, entry));
        }
    }
    return false;
}

template <class Rules>
bool CGXPath::SearchSteadyOrRefuse(CGXUnit* const unit, CProvince& from, CProvince& to)
{
    StartInto();
    const FailedSearch key{&typeid(*this), OwnerOf(unit), from.id, to.id};
    FailedSearch* failed = FindFailed(key);
    if (failed && ReachesNoGoal<Rules>(unit, from, to))
        return false;
    const bool found = SearchSteady<Rules>(unit, from, to);
    if (found && failed) {
        *failed = FailedSearch{};
    } else if (!found && !failed) {
        s_failed[s_failedNext] = key;
        s_failedNext = (s_failedNext + 1) % kFailedKept;
    }
    return found;
}

bool CGXPath::SearchTransportOrRefuse(CGXUnit* const unit, CProvince& from, CProvince& to)
{
    const int owner = OwnerOf(unit);
    FailedSearch* failed = FindTransportFailed(owner, from.id);
    if (failed) {
        // Refused only where the search would have left the unit as it is:
        // it fails as well, and it either steps into no unknown land (so
        // never asks the exploring factor) or that ask would move nothing.
        WiderTransportStep::enteredUnknown = false;
        if (ReachesNoGoal<WiderTransportStep>(unit, from, to) &&
            (!unit || !WiderTransportStep::enteredUnknown || LeadersInOrder(*unit)))
            return false;
    }
    const bool found = Search<DirectPolicy<CGXTransportPath>>(unit, from, to);
    if (found && failed) {
        *failed = FailedSearch{};
    } else if (!found && !failed) {
        s_transportFailed[s_transportFailedNext] = FailedSearch{&typeid(CGXTransportPath), owner, from.id, 0};
        s_transportFailedNext = (s_transportFailedNext + 1) % kFailedKept;
    }
    return found;
}

// A steady search fails only when it has taken every province it can
// reach: each allowed step from a province's first turn reaches the
// neighbour unless it is already reached, every reached province has a
// turn, and whether a step is allowed does not hang on the way that led
// there. So it fails exactly when no province of the closure of the allowed
// steps from the start is its goal.
template <class Rules>
bool CGXPath::ReachesNoGoal(CGXUnit* const unit, CProvince& from, CProvince& to)
{
    CGXUnit* const u = Rules::kUnit ? unit : nullptr;
    CProvince* const map = CGameMapProvince::Province;
    if (++s_walkNumber == 0) {
        std::fill(std::begin(s_walkMark), std::end(s_walkMark), 0u);
        s_walkNumber = 1;
    }
    const uint32_t mark = s_walkNumber;
    const int start = from.id;
    int top = 0;
    s_walkMark[start] = mark;
    s_walkStack[top++] = start;
    while (top > 0) {
        const int id = s_walkStack[--top];
        CProvince& current = map[id];
        if (Rules::IsTargetReached(*this, u, to, current))
            return false;
        // The walk takes a province once, so it asks most provinces it may
        // step into only once: it asks the policy itself, without records.
        for (int i = 0; i < current.neighborCount; ++i) {
            Adjacent& entry = current.neighbors[i];
            if (!CProvince::IsMapProvince(entry.id) || s_walkMark[entry.id] == mark)
                continue;
            if (!Rules::IsValidTarget(*this, u, to, current, map[entry.id], entry))
                continue;
            s_walkMark[entry.id] = mark;
            s_walkStack[top++] = entry.id;
        }
    }
    return true;
}

template <class Rules>
bool CGXPath::SearchSteady(CGXUnit* const unit, CProvince& from, CProvince& to)
{
    CGXUnit* const u = Rules::kUnit ? unit : nullptr;
    const int owner = OwnerOf(u);
    CProvince* const map = CGameMapProvince::Province;
    s_stepCount = 0;
    const int start = from.id;
    {
        SearchNode& n = s_nodes[start];
        n.cost = 0.0f;
        n.toGoal = n.estimate = Rules::EstimateDistCost(*this, u, from, to);
        n.flags = kReached | kOpen;
        s_reached[s_reachedCount++] = start;
        s_open.Push(start, n.estimate);
    }
    // Takes the step to the neighbour other than the predecessor when the
    // neighbour counts as unvisited or the way is the cheapest yet. Whether
    // it does cannot be foreseen, so the tests are one branch.
    auto reach = [&](const int id, const SearchNode& node, const int next, const float stepCost) {
        const float cost = node.cost + stepCost;
        SearchNode& n = s_nodes[next];
        if (!((next != node.previous) & ((n.estimate <= kUnvisited) | (cost < n.cost))))
            return;
        if (!(n.flags & kReached)) {
            n.flags |= kReached;
            n.toGoal = Rules::EstimateDistCost(*this, u, map[next], to);
            s_reached[s_reachedCount++] = next;
        }
        n.previous = static_cast<uint16_t>(id);
        n.cost = cost;
        n.estimate = cost + n.toGoal;
        if (n.flags & kOpen) {
            s_open.SetKey(next, n.estimate);
        } else {
            s_open.Push(next, n.estimate);
            n.flags |= kOpen;
        }
    };
    while (!s_open.IsEmpty()) {
        const int id = s_open.Pop();
        SearchNode& node = s_nodes[id];
        node.flags &= ~kOpen;
        Steps& steps = s_stepsOf[id];
        if (!(node.flags & kListed)) {
            // The province's first turn. Whether it is the goal does not
            // change while the search runs: asked once, here.
            node.flags |= kListed;
            CProvince& current = map[id];
            if (Rules::IsTargetReached(*this, u, to, current)) {
                for (int p = id; p != 0 && s_nodes[p].previous != 0; p = s_nodes[p].previous)
                    Prepend(&map[p]);
                return true;
            }
            // Its allowed steps with their costs, asked without a
            // predecessor, are taken as they come and listed for the later
            // turns.
            if (s_steps.size() < s_stepCount + static_cast<size_t>(current.neighborCount))
                s_steps.resize(std::max(2 * s_steps.size(), s_stepCount + static_cast<size_t>(current.neighborCount)));
            Step* const list = s_steps.data() + s_stepCount;
            int listed = 0;
            const From here(current);
            for (int i = 0; i < current.neighborCount; ++i) {
                Adjacent& entry = current.neighbors[i];
                // Only map provinces take part: the open set holds one entry
                // per map province and no more. The start never takes a
                // predecessor: that would close a loop of predecessors.
                if (!CProvince::IsMapProvince(entry.id) || entry.id == start)
                    continue;
                CProvince& neighbour = map[entry.id];
                float cost;
                if constexpr (Rules::kUnit) {
                    Into& into = IntoOf(entry.id, neighbour, to, owner);
                    if (!Rules::Allowed(u, owner, current, here, neighbour, into, entry))
                        continue;
                    cost = Rules::Cost(u, owner, here, neighbour, into, entry);
                } else {
                    if (!Rules::IsValidTarget(*this, u, to, current, neighbour, entry))
                        continue;
                    cost = Rules::CalcCost(*this, u, current, neighbour, entry);
                }
                list[listed++] = {cost, entry.id};
                reach(id, node, entry.id, cost);
            }
            steps.first = static_cast<int32_t>(s_stepCount);
            steps.count = listed;
            s_stepCount += static_cast<size_t>(listed);
            continue;
        }
        const Step* step = s_steps.data() + steps.first;
        const Step* const end = step + steps.count;
        for (; step != end; ++step)
            reach(id, node, step->to, step->cost);
    }
    return false;
}

void CGXPath::Touch(CProvince& province)
{
    if (province.pathState & kTouched)
        return;
    province.pathState |= kTouched;
    s_touched[s_touchedCount++] = &province;
}

void CGXPath::ForgetTouched()
{
    for (int i = 0; i < s_touchedCount; ++i) {
        CProvince& p = *s_touched[i];
        p.pathPrevious = nullptr;
        p.pathCost = 0.0f;
        p.pathEstimate = 0.0f;
        p.pathState = 0;
    }
    s_touchedCount = 0;
    _Heap.Clear();
}

void CGXPath::ConstructPath(CProvince& reached)
{
    for (CProvince* p = &reached; p && p->pathPrevious; p = p->pathPrevious)
        Prepend(p);
}

void CGXPath::CleanupProv(CProvince& province)
{
    // An explicit stack keeps the reset of a whole-map search off the call
    // stack; a province is pushed only while its estimate is still set.
    CProvince* stack[kOpenSetSize + 8];
    int n = 0;
    auto reset = [](CProvince& p) {
        p.pathPrevious = nullptr;
        p.pathCost = 0.0f;
        p.pathEstimate = 0.0f;
        p.pathState = 0;
    };
    reset(province);
    stack[n++] = &province;
    while (n > 0) {
        CProvince& p = *stack[--n];
        for (int i = 0; i < p.neighborCount; ++i) {
            const int id = p.neighbors[i].id;
            if (!CProvince::IsMapProvince(id))
                continue;
            CProvince& q = *CProvince::GetProvince(id);
            if (q.pathEstimate > kUnvisited || q.pathState != 0) {
                reset(q);
                stack[n++] = &q;
            }
        }
    }
}

void CGXPath::Cleanup(CProvince& province)
{
    // Entries still in the open set carry search state as well; they were
    // reached through a touched neighbour, so the walk finds them too.
    CleanupProv(province);
    _Heap.Clear();
}

// ------------------------------------------------------------ base policy

bool CGXPath::IsValidArgument(CGXUnit*, CProvince& from, CProvince& to)
{
    return from.id != to.id && from.id != 0 && to.id != 0;
}

bool CGXPath::IsValidTarget(CGXUnit* unit, CProvince&, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    if (&neighbour == current.pathPrevious || neighbour.id == 0)
        return false;
    // Only a strait crossing can be blocked: the other steps skip the call.
    return adjacent.kind != kCrossSea || !IsStraitBlocked(unit, current, neighbour, adjacent);
}

bool CGXPath::IsTargetReached(CGXUnit*, CProvince& to, CProvince& current) { return current.id == to.id; }

float CGXPath::CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    float cost = TerrainCost(neighbour, 0.00001f);
    if (adjacent.kind == kCrossRiver)
        cost += 0.5f;
    else if (adjacent.kind == kCrossSea)
        cost += 1.0f;
    if (current.IsWinterConditions())
        cost += 0.5f;
    if (neighbour.IsWinterConditions())
        cost += 0.5f;
    if (unit && !Discovered(neighbour, OwnerOf(unit)))
        cost *= ExploreFactor(*unit);
    return cost;
}

float CGXPath::EstimateDistCost(CGXUnit*, CProvince& province, CProvince& to)
{
    float px = static_cast<float>(province.unitX);
    const int dx = to.unitX - province.unitX;
    if (dx > kWrapThreshold)
        px = static_cast<float>(province.unitX + kMapWidth);
    else if (dx < -kWrapThreshold)
        px = static_cast<float>(province.unitX - kMapWidth);
    const double ddx = static_cast<double>(px) - to.unitX;
    const double ddy = static_cast<double>(province.unitY) - to.unitY;
    const float d = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
    return d * (IsWater(province) ? kNavalWeight : kLandWeight);
}

bool CGXPath::IsStraitBlocked(CGXUnit* unit, CProvince&, CProvince&, Adjacent& adjacent)
{
    if (adjacent.kind != kCrossSea || !unit || !unit->GetCountry())
        return false;
    if (!CProvince::IsMapProvince(adjacent.value))
        return false;
    const CProvince& sea = *CProvince::GetProvince(adjacent.value);
    if (!sea.units)
        return false;
    CGXCountry& mover = *unit->GetCountry();
    for (CGXUnit* u : *sea.units)
        if (u && u->isNaval() && u->GetCountry() && mover.IsEnemy(u->GetCountry()->GetCountryID()) &&
            !u->IsRetreating() && u->GetPower() > 0.0f)
            return true;
    return false;
}

int CGXPath::CalcMovementTime(CGXUnit& unit, CProvince& from, CProvince& to, Adjacent& adjacent)
{
    const float allotment = unit.GetMovementAllotment();
    if (unit.isNaval() && IsSea(from) != IsSea(to))
        return static_cast<int>(15.0f / allotment);
    float cost = TerrainCost(to, 0.0001f) + static_cast<float>(ExtraMoveCost(to));
    if (adjacent.kind == kCrossRiver)
        cost += 0.5f;
    else if (adjacent.kind == kCrossSea)
        cost += 1.0f;
    if (to.continent == 5 || to.climate == 0)
        cost = cost + cost;
    if (!Discovered(to, OwnerOf(&unit)))
        cost *= unit.GetExploreMoveCostModifier();
    if (unit.isLand() && IsWater(from) != IsWater(to)) {
        CGXCountry* owner = unit.GetCountry();
        auto halves = [owner](const CProvince& p) {
            return owner && p.controller && owner->IsFriend(p.controller->GetCountryID()) && !p.UnderSiege();
        };
        if (from.port) {
            if (halves(from))
                cost *= 0.5f;
        } else if (to.port && halves(to)) {
            cost *= 0.5f;
        }
    }
    return static_cast<int>(cost * 30.0f / allotment);
}

int CGXPath::CalcMovementTime(CGXUnit& unit, CProvince& from, CProvince& to)
{
    for (int i = 0; i < from.neighborCount; ++i)
        if (from.neighbors[i].id == to.id)
            return CalcMovementTime(unit, from, to, from.neighbors[i]);
    return 30;
}

int CGXPath::CalcAttrition(CGXUnit& unit)
{
    int total = 0;
    for (CProvince* p : *this)
        total = static_cast<int>(static_cast<float>(total) + unit.GetAttritionValue(*p));
    return total;
}

// ------------------------------------------------------------ land

bool CGXLandPath::IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to)
{
    if (!CGXPath::IsValidArgument(unit, from, to))
        return false;
    if (IsSea(to) && to.shoreSea)
        return true;
    if (IsWater(to))
        return false;
    if (!Discovered(to, OwnerOf(unit)))
        return true;
    return UnitHasAccess(unit, to);
}

bool CGXLandPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                Adjacent& adjacent)
{
    if (!CGXPath::IsValidTarget(unit, to, current, neighbour, adjacent))
        return false;
    if (neighbour.id == to.id)
        return true;
    if (IsWater(neighbour))
        return false;
    if (!Discovered(neighbour, OwnerOf(unit)))
        return true;
    return UnitHasAccess(unit, neighbour);
}

bool CGXLandPath::ProvesNoRoute(CProvince& from, CProvince& to)
{
    return CGXPathReach::ProvesNoRoute(CGXPathReach::kLand, from, to);
}

float CGXLandPath::CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    float cost = CGXPath::CalcCost(unit, current, neighbour, adjacent);
    if (HasEnemies(neighbour, OwnerOf(unit)) || neighbour.natives >= 1)
        cost += 3.0f;
    return cost;
}

bool CGXSafeLandPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                    Adjacent& adjacent)
{
    if (!CGXLandPath::IsValidTarget(unit, to, current, neighbour, adjacent))
        return false;
    if (neighbour.id == to.id || (unit && unit->IsExiled()))
        return true;
    return !HasEnemies(neighbour, OwnerOf(unit)) && neighbour.natives < 1;
}

// ------------------------------------------------------------ explore land

bool CGXExploreLandPath::IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to)
{
    return CGXPath::IsValidArgument(unit, from, to) && !IsWater(to);
}

bool CGXExploreLandPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                       Adjacent& adjacent)
{
    if (!CGXPath::IsValidTarget(unit, to, current, neighbour, adjacent))
        return false;
    return neighbour.id == to.id || !IsWater(neighbour);
}

bool CGXExploreLandPath::ProvesNoRoute(CProvince& from, CProvince& to)
{
    return CGXPathReach::ProvesNoRoute(CGXPathReach::kLand, from, to);
}

float CGXExploreLandPath::CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    float cost = CGXPath::CalcCost(unit, current, neighbour, adjacent);
    if (neighbour.natives >= 1)
        cost += 3.0f;
    return cost;
}

// ------------------------------------------------------------ naval

bool CGXNavalPath::IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to)
{
    return CGXPath::IsValidArgument(unit, from, to) && UnitHasAccess(unit, to);
}

bool CGXNavalPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                 Adjacent& adjacent)
{
    if (!CGXPath::IsValidTarget(unit, to, current, neighbour, adjacent))
        return false;
    if (current.port && neighbour.port)
        return false;
    if (!UnitHasAccess(unit, neighbour))
        return false;
    if (IsSea(current) && IsSea(neighbour))
        return true;
    return (current.port && current.portSeaZone == neighbour.id) ||
           (neighbour.port && neighbour.portSeaZone == current.id);
}

bool CGXNavalPath::ProvesNoRoute(CProvince& from, CProvince& to)
{
    return CGXPathReach::ProvesNoRoute(CGXPathReach::kNaval, from, to);
}

float CGXNavalPath::CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    float cost = CGXPath::CalcCost(unit, current, neighbour, adjacent);
    if (HasEnemies(neighbour, OwnerOf(unit)))
        cost += 3.0f;
    else if (!(IsSea(neighbour) && neighbour.shoreSea))
        cost += 1.0f;
    return cost;
}

bool CGXSafeNavalPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                     Adjacent& adjacent)
{
    if (!CGXNavalPath::IsValidTarget(unit, to, current, neighbour, adjacent))
        return false;
    return neighbour.id == to.id || !HasEnemies(neighbour, OwnerOf(unit));
}

// ------------------------------------------------------------ closest province

bool CGXFriendlySeaPath::IsTargetReached(CGXUnit*, CProvince&, CProvince& current)
{
    if (!IsSea(current))
        return false;
    if (!current.units || country <= 0 || country >= CProvince::kCountries)
        return true;
    CGXCountry* me = CGXCountry::_pCountry[country];
    for (CGXUnit* u : *current.units)
        if (u && u->GetCountry() && me && me->IsEnemy(u->GetCountry()->GetCountryID()))
            return false;
    return true;
}

// ------------------------------------------------------------ transport

bool CGXTransportPath::IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to)
{
    if (!CGXPath::IsValidArgument(unit, from, to) || IsWater(to))
        return false;
    if (!Discovered(to, OwnerOf(unit)) && !(unit && unit->CanExplore()) && !to.owner)
        return false;
    CGXCountry* owner = unit ? unit->GetCountry() : nullptr;
    return !owner || owner->HaveAccess(to.id) != 0;
}

bool CGXTransportPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                     Adjacent& adjacent)
{
    if (&neighbour == current.pathPrevious)
        return false;
    bool known = true;
    return TransportStepAllowed(
        unit, to, current, neighbour, adjacent,
        [&] { return !((current.pathState & kCrossedSea) && !IsWater(current) && neighbour.area == kSeaArea); }, known);
}

float CGXTransportPath::CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    float cost = CGXPath::CalcCost(unit, current, neighbour, adjacent);
    if (!IsSea(neighbour)) {
        CGXCountry* owner = unit ? unit->GetCountry() : nullptr;
        if (owner && neighbour.controller && owner->IsEnemy(neighbour.controller->GetCountryID()))
            cost *= 3.0f;
    } else {
        cost /= 1.5f;
    }
    return cost;
}

float CGXTransportPath::EstimateDistCost(CGXUnit* unit, CProvince& province, CProvince& to)
{
    float h = CGXPath::EstimateDistCost(unit, province, to);
    if (!(province.pathState & kCrossedSea) && !IsWater(province)) {
        CGXCountry* owner = unit ? unit->GetCountry() : nullptr;
        const bool enemy =
            owner && province.controller && owner->IsEnemy(province.controller->GetCountryID());
        return enemy ? h * 5.0f : h / 10.0f;
    }
    if (IsSea(province))
        h /= 1.5f;
    return h;
}

void CGXTransportPath::NewHead(CProvince& province)
{
    if (province.area == kSeaArea || (province.pathPrevious && (province.pathPrevious->pathState & kCrossedSea)))
        province.pathState |= kCrossedSea;
}

// ------------------------------------------------------------ colonists, envoys

namespace {

float OverLandTenfold(float cost, const CProvince& current, const CProvince& neighbour)
{
    return IsWater(current) && IsWater(neighbour) ? cost : cost * 10.0f;
}

}  // namespace

bool CGXColonizePath::IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to)
{
    if (!CGXPath::IsValidArgument(unit, from, to))
        return false;
    if (!IsWater(to) && to.owner && to.owner->GetCountryID() != country)
        return false;
    return Discovered(to, country);
}

bool CGXColonizePath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                    Adjacent& adjacent)
{
    return CGXPath::IsValidTarget(unit, to, current, neighbour, adjacent) && Discovered(neighbour, country);
}

float CGXColonizePath::CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    return OverLandTenfold(CGXPath::CalcCost(unit, current, neighbour, adjacent), current, neighbour);
}

bool CGXMecenatPath::IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to)
{
    return CGXPath::IsValidArgument(unit, from, to) && Discovered(to, country);
}

bool CGXMecenatPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                                   Adjacent& adjacent)
{
    return CGXPath::IsValidTarget(unit, to, current, neighbour, adjacent) && Discovered(neighbour, country);
}

float CGXMecenatPath::CalcCost(CGXUnit* unit, CProvince& current, CProvince& neighbour, Adjacent& adjacent)
{
    return OverLandTenfold(CGXPath::CalcCost(unit, current, neighbour, adjacent), current, neighbour);
}

bool CGXCOTPath::IsValidArgument(CGXUnit* unit, CProvince& from, CProvince& to)
{
    return CGXPath::IsValidArgument(unit, from, to);
}

bool CGXCOTPath::IsValidTarget(CGXUnit* unit, CProvince& to, CProvince& current, CProvince& neighbour,
                               Adjacent& adjacent)
{
    return CGXPath::IsValidTarget(unit, to, current, neighbour, adjacent);
}
