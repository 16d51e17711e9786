// Searches that the map shows hopeless end at once, and answer exactly as
// the full search does: every army and fleet policy over many pairs of the
// sample world, with and without units whose access, wars and knowledge
// shape their steps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "foundation/Heap.h"
#include "UnitMaker.h"
#include "foundation/countrydb.h"
#include "military/Path.h"
#include "nations/Country.h"
#include "world/DipRelation.h"
#include "world/Province.h"

namespace {

using sessiontest::kScenario;

// The same policy without the shortcut.
template <class Policy>
class Plain : public Policy {
public:
    bool ProvesNoRoute(CProvince&, CProvince&) override { return false; }
};

std::vector<int> Ids(const CGXPath& path)
{
    std::vector<int> ids;
    for (CProvince* p : path)
        ids.push_back(p->id);
    return ids;
}

CProvince& P(int id) { return *CProvince::GetProvince(id); }

// The search as it was first written, step for step: the policy's own
// rules through its virtual functions, its own copy of the search state and
// an open set of the plain heap in which an improved entry keeps its place.
// Any faster search must find the very same route.
class ReferenceSearch {
public:
    struct Route {
        bool found = false;
        std::vector<int> ids;
        float cost = 0.0f;
    };

    static Route Run(CGXPath& policy, CGXUnit* unit, CProvince& from, CProvince& to)
    {
        Route route;
        if (!policy.IsValidArgument(unit, from, to))
            return route;
        State state;
        OpenSet open(state);
        state.previous[from.id] = 0;
        state.cost[from.id] = 0.0f;
        state.estimate[from.id] = policy.EstimateDistCost(unit, from, to);
        state.open[from.id] = true;
        open.Push(from.id);
        while (!open.IsEmpty()) {
            const int current = open.Pop();
            state.open[current] = false;
            CProvince& c = P(current);
            if (policy.IsTargetReached(unit, to, c)) {
                route.found = true;
                route.cost = state.cost[current];
                for (int id = current; id != from.id; id = state.previous[id])
                    route.ids.insert(route.ids.begin(), id);
                return route;
            }
            for (int i = 0; i < c.neighborCount; ++i) {
                Adjacent& entry = c.neighbors[i];
                if (!CProvince::IsMapProvince(entry.id) || entry.id == from.id)
                    continue;
                CProvince& n = P(entry.id);
                // The policies ask for the predecessor through the province.
                c.pathPrevious = state.previous[current] > 0 ? &P(state.previous[current]) : nullptr;
                const bool valid = policy.IsValidTarget(unit, to, c, n, entry);
                c.pathPrevious = nullptr;
                if (!valid)
                    continue;
                const float cost = state.cost[current] + policy.CalcCost(unit, c, n, entry);
                if (state.estimate[entry.id] <= CGXPath::kUnvisited || cost < state.cost[entry.id]) {
                    state.previous[entry.id] = current;
                    state.cost[entry.id] = cost;
                    state.estimate[entry.id] = cost + policy.EstimateDistCost(unit, n, to);
                    if (!state.open[entry.id]) {
                        open.Push(entry.id);
                        state.open[entry.id] = true;
                    }
                }
            }
        }
        return route;
    }

private:
    static constexpr int kSlots = 2020;
    struct State {
        std::vector<int> previous = std::vector<int>(kSlots, 0);
        std::vector<float> cost = std::vector<float>(kSlots, 0.0f);
        std::vector<float> estimate = std::vector<float>(kSlots, 0.0f);
        std::vector<bool> open = std::vector<bool>(kSlots, false);
    };
    class OpenSet : public CHeap<int> {
    public:
        explicit OpenSet(const State& s) : CHeap<int>(kSlots), state(s) {}
        bool HasPriority(int a, int b) override { return state.estimate[a] < state.estimate[b]; }
        const State& state;
    };
};

// The cost of a route step by step, as the search adds it up.
float RouteCost(CGXPath& policy, CGXUnit* unit, CProvince& from, const std::vector<int>& ids)
{
    float cost = 0.0f;
    CProvince* at = &from;
    for (int id : ids) {
        Adjacent* entry = nullptr;
        for (int i = 0; i < at->neighborCount && !entry; ++i)
            if (at->neighbors[i].id == id)
                entry = &at->neighbors[i];
        if (!entry)
            return -1.0f;
        cost += policy.CalcCost(unit, *at, P(id), *entry);
        at = &P(id);
    }
    return cost;
}

class PathShortcut : public sessiontest::GameFixture {
protected:
    void SetUp() override
    {
        new CGXGame(kScenario, 42);
        ASSERT_NE(gpGame, nullptr);
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        for (int id = 1; id <= 2019; ++id)
            if (P(id).neighborCount > 0)
                provinces.push_back(id);
        ASSERT_GT(provinces.size(), 500u);
    }

    // Both sides of the pair at war, or at peace.
    static void SetWar(CGXCountry& a, CGXCountry& b, int atWar)
    {
        a.m_pDiplomacy->relation[b.GetCountryID()].atWar = atWar;
        b.m_pDiplomacy->relation[a.GetCountryID()].atWar = atWar;
    }

    // Pairs drawn from every province with neighbours, land and sea alike.
    std::vector<std::pair<int, int>> Pairs(int n, unsigned seed) const
    {
        std::mt19937 gen(seed);
        std::uniform_int_distribution<size_t> pick(0, provinces.size() - 1);
        std::vector<std::pair<int, int>> pairs;
        while (static_cast<int>(pairs.size()) < n) {
            const int a = provinces[pick(gen)], b = provinces[pick(gen)];
            if (a != b)
                pairs.emplace_back(a, b);
        }
        return pairs;
    }

    // Every pair answers alike with and without the shortcut; answers how
    // many pairs the shortcut settled.
    template <class Policy>
    int Compare(CGXUnit* unit, const std::vector<std::pair<int, int>>& pairs, const char* what)
    {
        int proven = 0;
        for (const auto& [a, b] : pairs) {
            Policy fast;
            Plain<Policy> plain;
            const bool shortcut = fast.ProvesNoRoute(P(a), P(b));
            const bool found = fast.Find(unit, P(a), P(b));
            const bool plainFound = plain.Find(unit, P(a), P(b));
            proven += shortcut;
            if (found != plainFound || Ids(fast) != Ids(plain) || (shortcut && plainFound)) {
                ADD_FAILURE() << what << ": from " << a << " to " << b << " found " << found << " plainly "
                              << plainFound;
                return proven;
            }
        }
        return proven;
    }

    // Every pair finds the route that the first search found, step for
    // step; answers how many routes were found. The route is all a search
    // answers. The cost it holds for the reached province is not compared
    // with the route's own sum: a province on the way that finds a cheaper
    // way after its turn keeps its successors' costs until its next turn,
    // and the goal may be reached before that (see the case below).
    template <class Policy>
    int CompareWithReference(CGXUnit* unit, const std::vector<std::pair<int, int>>& pairs, const char* what)
    {
        int routes = 0;
        for (const auto& [a, b] : pairs) {
            Policy path;
            Plain<Policy> reference;
            const auto expected = ReferenceSearch::Run(reference, unit, P(a), P(b));
            const bool found = path.Find(unit, P(a), P(b));
            const std::vector<int> ids = Ids(path);
            routes += found;
            if (found != expected.found || ids != expected.ids) {
                size_t same = 0;
                while (same < ids.size() && same < expected.ids.size() && ids[same] == expected.ids[same])
                    ++same;
                ADD_FAILURE() << what << ": from " << a << " to " << b << " found " << found << " over "
                              << ids.size() << " steps; the first search " << expected.found << " over "
                              << expected.ids.size() << "; the routes part after " << same << " steps";
                return routes;
            }
        }
        return routes;
    }

    std::vector<int> provinces;
};

TEST_F(PathShortcut, EveryArmyAndFleetPolicyAnswersAsThePlainSearch)
{
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
    ASSERT_TRUE(spain && england);
    // Spain at war with England, whose fleet holds a sea next to Spain:
    // enemies, blocked straits and access all shape the steps.
    spain->m_pDiplomacy->relation[england->GetCountryID()].atWar = 1;
    england->m_pDiplomacy->relation[spain->GetCountryID()].atWar = 1;
    int sea = 0;
    for (int i = 0; i < P(102).neighborCount && !sea; ++i)
        if (CProvince::IsMapProvince(P(102).neighbors[i].id) && P(P(102).neighbors[i].id).terrain == kTerrainSea)
            sea = P(102).neighbors[i].id;
    if (sea)
        MakeFleet(england, sea, 9100, 10.0f);
    CGXUnit* army = MakeArmy(spain, 102, 9101, 5000.0f);
    CGXUnit* fleet = MakeFleet(spain, sea ? sea : 102, 9102, 5.0f);

    const auto pairs = Pairs(600, 1492);
    int proven = 0;
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), army}) {
        SCOPED_TRACE(unit ? "with the Spanish army" : "without a unit");
        proven += Compare<CGXLandPath>(unit, pairs, "land");
        proven += Compare<CGXSafeLandPath>(unit, pairs, "safe land");
        proven += Compare<CGXExploreLandPath>(unit, pairs, "explore land");
    }
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), fleet}) {
        SCOPED_TRACE(unit ? "with the Spanish fleet" : "without a unit");
        proven += Compare<CGXNavalPath>(unit, pairs, "naval");
        proven += Compare<CGXSafeNavalPath>(unit, pairs, "safe naval");
    }
    EXPECT_GT(proven, 100) << "the shortcut settled too few searches to be tried";
}

TEST_F(PathShortcut, EveryRouteIsTheOneTheFirstSearchFound)
{
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
    ASSERT_TRUE(spain && england);
    spain->m_pDiplomacy->relation[england->GetCountryID()].atWar = 1;
    england->m_pDiplomacy->relation[spain->GetCountryID()].atWar = 1;
    CGXUnit* army = MakeArmy(spain, 102, 9101, 5000.0f);
    CGXUnit* fleet = nullptr;
    for (int i = 0; i < P(102).neighborCount && !fleet; ++i) {
        const int id = P(102).neighbors[i].id;
        if (CProvince::IsMapProvince(id) && P(id).terrain == kTerrainSea) {
            MakeFleet(england, id, 9100, 10.0f);
            fleet = MakeFleet(spain, id, 9102, 5.0f);
        }
    }
    ASSERT_NE(fleet, nullptr);

    // From 442 to 1521 the Spanish army's way passes 929, which finds a
    // cheaper way after its turn; the goal is reached before 929's next
    // turn, so the goal's cost is the older one, above the route's own sum.
    // The route is still the first search's.
    {
        Plain<CGXLandPath> reference;
        const auto stale = ReferenceSearch::Run(reference, army, P(442), P(1521));
        ASSERT_TRUE(stale.found);
        EXPECT_GT(stale.cost, RouteCost(reference, army, P(442), stale.ids))
            << "the case no longer reaches its goal with a stale cost";
    }
    auto pairs = Pairs(400, 1419);
    pairs.insert(pairs.begin(), {442, 1521});
    int routes = 0;
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), army}) {
        SCOPED_TRACE(unit ? "with the Spanish army" : "without a unit");
        routes += CompareWithReference<CGXLandPath>(unit, pairs, "land");
        routes += CompareWithReference<CGXSafeLandPath>(unit, pairs, "safe land");
        routes += CompareWithReference<CGXExploreLandPath>(unit, pairs, "explore land");
    }
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), fleet}) {
        SCOPED_TRACE(unit ? "with the Spanish fleet" : "without a unit");
        routes += CompareWithReference<CGXNavalPath>(unit, pairs, "naval");
        routes += CompareWithReference<CGXSafeNavalPath>(unit, pairs, "safe naval");
    }
    EXPECT_GT(routes, 500) << "too few routes were found to compare";
    EXPECT_TRUE(CGXPath::_Heap.IsEmpty());
}

// A search reads each province it may step into once, whichever neighbour
// it comes from: the routes must still be the first search's where every
// such reading matters. Winter here and there, natives, enemy armies and
// fleets, known land and sea beside unknown (the leader's exploring
// factor), ports, an exiled army that may pass enemies, and steps from and
// into each of them.
TEST_F(PathShortcut, EveryRouteThroughWinterNativesEnemiesAndUnknownLandIsTheFirstSearchs)
{
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
    ASSERT_TRUE(spain && england);
    spain->m_pDiplomacy->relation[england->GetCountryID()].atWar = 1;
    england->m_pDiplomacy->relation[spain->GetCountryID()].atWar = 1;
    const int spa = spain->GetCountryID();
    int sea = 0;
    for (int i = 0; i < P(102).neighborCount && !sea; ++i)
        if (CProvince::IsMapProvince(P(102).neighbors[i].id) && P(P(102).neighbors[i].id).terrain == kTerrainSea)
            sea = P(102).neighbors[i].id;
    ASSERT_NE(sea, 0);
    CGXUnit* army = MakeArmy(spain, 102, 9101, 5000.0f);
    GiveLeader(army, GXLEADER_CONQUISTADOR, 4);
    CGXUnit* exiled = MakeArmy(spain, 102, 9102, 3000.0f);
    exiled->SetExiled(true);
    CGXUnit* fleet = MakeFleet(spain, sea, 9103, 5.0f);
    GiveLeader(fleet, GXLEADER_EXPLORER, 2);

    uint32_t number = 9200;
    int winter = 0, natives = 0, armies = 0, fleets = 0, changed = 0, known = 0, ports = 0;
    for (int id : provinces) {
        CProvince& p = P(id);
        const bool land = p.terrain <= kTerrainMarsh;
        if (id % 3 == 0) {
            p.winter = 1;
            ++winter;
        }
        if (land && id % 5 == 1 && p.natives < 1) {
            p.natives = 2;
            ++natives;
        }
        if (land && id % 13 == 2 && id != 102) {
            MakeArmy(england, id, number++, 1000.0f);
            ++armies;
        }
        if (p.terrain == kTerrainSea && id % 9 == 4 && id != sea) {
            MakeFleet(england, id, number++, 3.0f);
            ++fleets;
        }
        // Spain knows little at the start: a quarter of the map turns
        // from known to unknown or back.
        if (id % 4 == 3) {
            p.discoveredBy[spa] = p.discoveredBy[spa] ? 0 : 1;
            ++changed;
        }
        known += p.discoveredBy[spa] != 0;
        ports += p.port != nullptr;
    }
    ASSERT_GT(winter, 100);
    ASSERT_GT(natives, 50);
    ASSERT_GT(armies, 20);
    ASSERT_GT(fleets, 10);
    ASSERT_GT(changed, 100);
    ASSERT_GT(known, 100);
    ASSERT_LT(known, static_cast<int>(provinces.size()) - 100);
    ASSERT_GE(ports, 3);

    auto pairs = Pairs(300, 1588);
    for (int id : provinces)
        if (id % 17 == 0)
            pairs.emplace_back(102, id);
    int routes = 0;
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), army, exiled}) {
        SCOPED_TRACE(!unit ? "without a unit" : unit == army ? "with the army" : "with the exiled army");
        routes += CompareWithReference<CGXLandPath>(unit, pairs, "land");
        routes += CompareWithReference<CGXSafeLandPath>(unit, pairs, "safe land");
    }
    for (int id : provinces)
        if (P(id).terrain == kTerrainSea && id % 19 == 0)
            pairs.emplace_back(sea, id);
        else if (P(id).port)
            pairs.insert(pairs.end(), {{sea, id}, {id, sea}});
    for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), fleet}) {
        SCOPED_TRACE(unit ? "with the fleet" : "without a unit");
        routes += CompareWithReference<CGXNavalPath>(unit, pairs, "naval");
        routes += CompareWithReference<CGXSafeNavalPath>(unit, pairs, "safe naval");
    }
    EXPECT_GT(routes, 500) << "too few routes were found to compare";
    EXPECT_TRUE(CGXPath::_Heap.IsEmpty());
}

// A search that failed is walked first when it is asked again; the walk
// must refuse exactly the searches the full search fails, whatever changed
// in between: natives gone and back, a war ended and declared, land
// forgotten and found again.
TEST_F(PathShortcut, ASearchAskedAgainAnswersAsTheFirstSearchAfterEveryChange)
{
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
    ASSERT_TRUE(spain && england);
    auto war = [&](int atWar) { SetWar(*spain, *england, atWar); };
    war(1);
    CGXUnit* army = MakeArmy(spain, 102, 9101, 5000.0f);
    CGXUnit* enemyFleet = nullptr;
    for (int i = 0; i < P(102).neighborCount && !enemyFleet; ++i) {
        const int id = P(102).neighbors[i].id;
        if (CProvince::IsMapProvince(id) && P(id).terrain == kTerrainSea)
            enemyFleet = MakeFleet(england, id, 9100, 10.0f);
    }
    ASSERT_NE(enemyFleet, nullptr);
    std::vector<int> natives(2020, 0);
    for (int id : provinces)
        natives[id] = P(id).natives;
    const int spa = spain->GetCountryID();

    // The safe searches of the army, failing and found, from its own
    // province and from others.
    auto pairs = Pairs(100, 1700);
    for (int id : provinces)
        if (id % 11 == 0)
            pairs.emplace_back(102, id);
    // Each pair is asked twice at each stage: the first may fail and be
    // kept, the second is walked first.
    std::vector<bool> before;
    int flips = 0, failures = 0;
    auto stage = [&](const char* what) {
        SCOPED_TRACE(what);
        std::vector<bool> now;
        for (const auto& pair : pairs) {
                        for (CGXUnit* unit : {static_cast<CGXUnit*>(nullptr), army}) {
                Plain<CGXSafeLandPath> reference;
                const auto expected = ReferenceSearch::Run(reference, unit, P(pair.first), P(pair.second));
                for (int ask = 0; ask < 2; ++ask) {
                    CGXSafeLandPath path;
                    const bool found = path.Find(unit, P(pair.first), P(pair.second));
                    if (found != expected.found || Ids(path) != expected.ids) {
                        ADD_FAILURE() << "from " << pair.first << " to " << pair.second << " asked " << ask + 1
                                      << " times " << (unit ? "with the army" : "without a unit") << ": found "
                                      << found << ", the first search " << expected.found;
                        return;
                    }
                    if (ask == 0 && unit) {
                        now.push_back(found);
                        failures += !found;
                    }
                }
            }
        }
        if (!before.empty())
            for (size_t i = 0; i < now.size(); ++i)
                flips += now[i] != before[i];
        before = now;
    };
    stage("at war, natives in place");
    stage("asked again unchanged");
    for (int id : provinces)
        P(id).natives = 0;
    stage("no natives anywhere");
    for (int id : provinces)
        P(id).natives = natives[id];
    stage("the natives back");
    war(0);
    stage("at peace");
    war(1);
    stage("at war again");
    std::vector<uint8_t> known(2020, 0);
    for (int id : provinces) {
        known[id] = P(id).discoveredBy[spa];
        if (id % 3 == 0)
            P(id).discoveredBy[spa] = 0;
    }
    stage("a third of the land forgotten");
    for (int id : provinces)
        P(id).discoveredBy[spa] = known[id];
    stage("the land known again");
    EXPECT_GT(failures, 50) << "too few failed searches to walk";
    EXPECT_GT(flips, 20) << "too few searches changed their answer with the world";
    EXPECT_TRUE(CGXPath::_Heap.IsEmpty());
}

// The computer player's transport without the refusal of a search from a
// start whose transport failed lately: the same search by the policy's own
// functions.
class PlainTransport : public CGXTransportPath {};

// Puts the unit's highest ranking leader last, so that the first ask for it
// moves it to the front.
void Unsettle(CGXUnit* unit)
{
    CList<CGXLeader*>& leaders = unit->GetLeaders();
    CGXLeader* best = nullptr;
    for (CGXLeader* l : leaders)
        if (!best || l->rank < best->rank)
            best = l;
    if (!best || leaders.GetSize() < 2)
        return;
    for (auto it = leaders.Begin(); !it.IsEnd(); it = it.Next())
        if (*it == best) {
            leaders.Remove(it);
            break;
        }
    leaders.Append(best);
}

int FrontRank(const CGXUnit* unit)
{
    const auto first = unit->GetLeaders().Begin();
    return first.IsEnd() ? -1 : (*first)->rank;
}

// A transport asked from a start whose transport failed lately is first
// walked by the transport's steps without the two that hang on the way
// taken, and refused when that walk reaches no goal and the search would
// have left the unit as it is. Many goals from each of a few starts, found
// and failed mixed, for armies that may and may not explore unknown land
// (whose first step there puts the top leader in front), through enemies,
// natives, blocked straits and ports: every answer, route and leader order
// must be the search's without the refusal, also after the world changes
// under the kept failures.
TEST_F(PathShortcut, ATransportFromAStartThatFailedLatelyAnswersAsTheSearchWithoutTheRefusal)
{
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
    ASSERT_TRUE(spain && england);
    auto war = [&](int atWar) { SetWar(*spain, *england, atWar); };
    war(1);
    const int spa = spain->GetCountryID();
    // Twin armies: one asks with the refusal, the other without.
    auto twins = [&](uint32_t number, bool explorer) {
        std::pair<CGXUnit*, CGXUnit*> pair;
        for (CGXUnit** u : {&pair.first, &pair.second}) {
            *u = MakeArmy(spain, 102, number++, 5000.0f);
            GiveLeader(*u, GXLEADER_GENERAL, 2, 30);
            if (explorer)
                GiveLeader(*u, GXLEADER_CONQUISTADOR, 4, 10);
            else
                GiveLeader(*u, GXLEADER_GENERAL, 1, 20);
        }
        return pair;
    };
    const auto explorers = twins(9101, true);
    const auto generals = twins(9103, false);

    uint32_t number = 9200;
    std::vector<int> natives(2020, 0);
    for (int id : provinces) {
        CProvince& p = P(id);
        const bool land = p.terrain <= kTerrainMarsh;
        if (land && id % 7 == 1 && p.natives < 1)
            p.natives = 2;
        natives[id] = p.natives;
        if (land && id % 17 == 2 && id != 102)
            MakeArmy(england, id, number++, 1000.0f);
        if (p.terrain == kTerrainSea && id % 11 == 4)
            MakeFleet(england, id, number++, 3.0f);
        if (id % 4 == 3)
            p.discoveredBy[spa] = p.discoveredBy[spa] ? 0 : 1;
    }
    std::vector<int> starts{102};
    std::vector<int> goals;
    for (int id : provinces)
        if (P(id).terrain <= kTerrainMarsh) {
            // Coastal starts, and inland ones whose way to sea runs over land.
            bool coast = false;
            for (int i = 0; i < P(id).neighborCount; ++i)
                coast |= CProvince::IsMapProvince(P(id).neighbors[i].id) &&
                         P(P(id).neighbors[i].id).terrain == kTerrainSea;
            if (id % 97 == 5 || (!coast && id % 61 == 7))
                starts.push_back(id);
            if (id % 23 == 0)
                goals.push_back(id);
        }
    ASSERT_GT(starts.size(), 8u);
    ASSERT_GT(goals.size(), 30u);

    // Failures and routes found from a start after a failure from it, the
    // cases the refusal is asked about, and the failures among them that
    // found the leaders unsettled and put the top one in front.
    int refusable = 0, foundAfterFailure = 0, movedLeader = 0, asked = 0;
    auto stage = [&](const char* what) {
        SCOPED_TRACE(what);
        for (const auto& [unit, twin] : {explorers, generals, std::pair<CGXUnit*, CGXUnit*>{}})
            for (int start : starts) {
                bool failedHere = false;
                for (int goal : goals) {
                    // Every other search finds the leaders as the last left
                    // them, in order.
                    const bool unsettled = unit && asked++ % 2 == 0;
                    if (unsettled) {
                        Unsettle(unit);
                        Unsettle(twin);
                    }
                    CGXTransportPath path;
                    PlainTransport plain;
                    const bool found = path.Find(unit, P(start), P(goal));
                    const bool plainFound = plain.Find(twin, P(start), P(goal));
                    if (found != plainFound || Ids(path) != Ids(plain) ||
                        (unit && FrontRank(unit) != FrontRank(twin))) {
                        ADD_FAILURE() << "from " << start << " to " << goal << " with "
                                      << (!unit ? "no unit" : unit == explorers.first ? "the explorer" : "the general")
                                      << ": found " << found << ", without the refusal " << plainFound
                                      << "; leader in front " << (unit ? FrontRank(unit) : -1) << " against "
                                      << (twin ? FrontRank(twin) : -1);
                        return;
                    }
                    if (failedHere) {
                        refusable += !found;
                        foundAfterFailure += found;
                        movedLeader += !found && unsettled && FrontRank(twin) != 30;
                    }
                    failedHere |= !found;
                }
            }
    };
    stage("at war, natives in place");
    stage("asked again unchanged");
    war(0);
    for (int id : provinces)
        P(id).natives = 0;
    stage("at peace, no natives");
    war(1);
    for (int id : provinces)
        P(id).natives = natives[id];
    stage("at war again, the natives back");
    for (int id : provinces)
        if (id % 5 == 0)
            P(id).discoveredBy[spa] = !P(id).discoveredBy[spa];
    stage("a fifth of the map known otherwise");
    EXPECT_GT(refusable, 2000) << "too few failed transports to refuse";
    EXPECT_GT(foundAfterFailure, 500) << "too few transports found from a start that failed";
    EXPECT_GT(movedLeader, 500) << "too few failed searches moved a leader to the front";
    EXPECT_TRUE(CGXPath::_Heap.IsEmpty());
}

}  // namespace
