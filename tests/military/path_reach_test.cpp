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

// A search that failed is walked first when it is asked again; the walk
// must refuse exactly the searches the full search fails, whatever changed
// in between: natives gone and back, a war ended and declared, land
// forgotten and found again.
TEST_F(PathShortcut, ASearchAskedAgainAnswersAsTheFirstSearchAfterEveryChange)
{
    CGXCountry* spain = CGXCountry::AtSlot(CCountryDB::TagToID("SPA"));
    CGXCountry* england = CGXCountry::AtSlot(CCountryDB::TagToID("ENG"));
    ASSERT_TRUE(spain && england);
    auto war = [&](int atWar) {
        spain->m_pDiplomacy->relation[england->GetCountryID()].atWar = atWar;
        england->m_pDiplomacy->relation[spain->GetCountryID()].atWar = atWar;
    };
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

}  // namespace
