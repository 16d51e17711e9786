// The path finder: the search and its open set, the clean-up after every
// search, the policies' start, step and cost rules, straits and the time of
// one step.
#include <gtest/gtest.h>

#include <vector>

#include "../world/province/ProvinceFixture.h"
#include "foundation/Fatal.h"
#include "sprites/Terrain.h"
#include "military/Path.h"
#include "UnitMaker.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

constexpr int kUs = 7, kThem = 8;

std::vector<int> Ids(const CGXPath& path)
{
    std::vector<int> ids;
    for (CProvince* p : path)
        ids.push_back(p->id);
    return ids;
}

class Paths : public ProvinceFixture {
protected:
    Paths()
    {
        for (int t = 0; t < CTerrain::kTypes; ++t) {
            savedCosts[t] = CTerrain::TerrainMoveCost[t];
            CTerrain::TerrainMoveCost[t] = 1.0;
        }
        us = Nation(kUs);
        them = Nation(kThem);
        us->SetAtWar(kThem);
        them->SetAtWar(kUs);
    }
    ~Paths() override
    {
        for (int t = 0; t < CTerrain::kTypes; ++t)
            CTerrain::TerrainMoveCost[t] = savedCosts[t];
    }

    // A land province at the map point, known to us.
    CProvince& Land(int id, int x, int y = 0, int terrain = kTerrainPlains)
    {
        CProvince& p = P(id);
        p.terrain = terrain;
        p.unitX = x;
        p.unitY = y;
        p.climate = 1;
        p.discoveredBy[kUs] = 1;
        return p;
    }
    CProvince& Sea(int id, int x, int y = 0)
    {
        CProvince& p = Land(id, x, y, kTerrainSea);
        p.area = 148;
        return p;
    }

    // Every province's search state is zero and the open set empty.
    static void ExpectClean()
    {
        EXPECT_TRUE(CGXPath::_Heap.IsEmpty());
        EXPECT_FALSE(CGXPath::IsSearching());
        for (int id = 0; id < CGameMapProvince::kProvinces; ++id) {
            const CProvince& p = P(id);
            if (p.pathPrevious || p.pathCost != 0.0f || p.pathEstimate != 0.0f || p.pathState != 0) {
                ADD_FAILURE() << "province " << id << " keeps search state";
                return;
            }
        }
    }

    double savedCosts[CTerrain::kTypes];
    CGXCountry* us;
    CGXCountry* them;
};

TEST_F(Paths, NoSearchBetweenAProvinceAndItselfOrWithId0)
{
    Land(1500, 0);
    Land(1501, 10);
    Link(1500, 1501);
    struct Case {
        int from, to;
    } cases[] = {{1500, 1500}, {0, 1501}, {1500, 0}};
    for (const Case& c : cases) {
        CGXCOTPath path;
        path.Append(&P(1501));  // an earlier route goes
        EXPECT_FALSE(path.Find(nullptr, P(c.from), P(c.to))) << c.from << "->" << c.to;
        EXPECT_TRUE(path.IsEmpty());
        ExpectClean();
    }
}

TEST_F(Paths, TheRouteRunsFromTheFirstStepToTheTargetWithoutTheStart)
{
    // 1500 - 1501 - 1502 - 1503, and 1500 - 1504 (a dead end).
    for (int i = 0; i < 5; ++i)
        Land(1500 + i, 100 * i);
    Link(1500, 1504);
    Link(1500, 1501);
    Link(1501, 1502);
    Link(1502, 1503);
    CGXCOTPath path;
    ASSERT_TRUE(path.Find(nullptr, P(1500), P(1501)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1501}));
    ExpectClean();
    ASSERT_TRUE(path.Find(nullptr, P(1500), P(1503)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1501, 1502, 1503}));
    ExpectClean();
    // Unreachable: nothing, and the state is clean again.
    Land(1505, 900);
    EXPECT_FALSE(path.Find(nullptr, P(1500), P(1505)));
    EXPECT_TRUE(path.IsEmpty());
    ExpectClean();
}

TEST_F(Paths, AnImprovedEntryKeepsItsHeapPlaceSoALongerRouteWins)
{
    // Costs: marsh 0.1, forest 0.5, desert 0.2. From S the direct strait to
    // T costs 1.2; S - A - Y - T costs 0.8. Y first enters the open set over
    // its strait at 1.5 and falls to 0.6 through A, but stays below T, which
    // therefore comes out first.
    CTerrain::TerrainMoveCost[kTerrainMarsh] = 0.1;
    CTerrain::TerrainMoveCost[kTerrainForest] = 0.5;
    CTerrain::TerrainMoveCost[kTerrainDesert] = 0.2;
    const int S = 1500, A = 1501, Y = 1502, T = 1503;
    Land(S, 500);
    Land(A, 0, 0, kTerrainMarsh);
    Land(Y, 0, 0, kTerrainForest);
    Land(T, 0, 0, kTerrainDesert);
    Link(S, A);
    Link(S, Y, kCrossSea);
    Link(S, T, kCrossSea);
    Link(A, Y);
    Link(Y, T);
    CGXCOTPath path;
    ASSERT_TRUE(path.Find(nullptr, P(S), P(T)));
    EXPECT_EQ(Ids(path), (std::vector<int>{T}));
    ExpectClean();
}

TEST_F(Paths, AnEqualEntryStaysBelowItsParent)
{
    P(1500).pathEstimate = 2.0f;
    P(1501).pathEstimate = 2.0f;
    P(1502).pathEstimate = 1.0f;
    CGXPathHeap heap(4);
    heap.Push(&P(1500));
    heap.Push(&P(1501));
    EXPECT_EQ(heap.Top(), &P(1500));
    heap.Push(&P(1502));
    EXPECT_EQ(heap.Pop(), &P(1502));
    // The last entry (1500) moved to the top sinks below an equal child.
    EXPECT_EQ(heap.Pop(), &P(1501));
    EXPECT_EQ(heap.Pop(), &P(1500));
    for (int id : {1500, 1501, 1502})
        P(id).pathEstimate = 0.0f;
}

TEST_F(Paths, TheStartNeverTakesAPredecessor)
{
    // The closest-province searches estimate 0 everywhere, so the start
    // counts as unvisited. X is reached more cheaply through A than over
    // its strait from S, so X's predecessor is A and S would become X's
    // successor: a loop of predecessors.
    struct Nearest : CGXClosestProvincePath {
        bool IsTargetReached(CGXUnit*, CProvince&, CProvince& current) override { return current.id == 1503; }
    };
    CTerrain::TerrainMoveCost[kTerrainMarsh] = 0.1;
    const int S = 1500, A = 1501, X = 1502, G = 1503;
    Land(S, 0);
    Land(A, 0, 0, kTerrainMarsh);
    Land(X, 0);
    Land(G, 0);
    Link(S, A);
    Link(A, X);
    Link(S, X, kCrossSea);
    Link(X, G);
    Nearest path;
    ASSERT_TRUE(path.Find(nullptr, P(S), P(S)));
    EXPECT_EQ(Ids(path), (std::vector<int>{A, X, G}));
    ExpectClean();
}

TEST_F(Paths, TheFriendlySeaIsTheNearestSeaWithoutEnemies)
{
    Land(1500, 0);
    Sea(1501, 10);
    Sea(1502, 20);
    Link(1500, 1501);
    Link(1501, 1502);
    Unit(them, 1501, true, 1.0f);
    CGXFriendlySeaPath path;
    path.country = kUs;
    ASSERT_TRUE(path.Find(nullptr, P(1500), P(0)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1501, 1502}));
    ExpectClean();
}

TEST_F(Paths, TheEstimateWrapsBeyondHalfTheMapWidth)
{
    CGXCOTPath path;
    struct Case {
        int dx;
        float distance;
    } cases[] = {{9472, 9472.0f}, {9473, 18944.0f - 9473.0f}, {-9472, 9472.0f}, {-9473, 18944.0f - 9473.0f}};
    for (const Case& c : cases) {
        CProvince& from = Land(1500, c.dx < 0 ? 10000 : 0);
        CProvince& to = Land(1501, from.unitX + c.dx);
        EXPECT_FLOAT_EQ(path.EstimateDistCost(nullptr, from, to), c.distance * 0.012f) << c.dx;
        from.terrain = kTerrainSea;
        EXPECT_FLOAT_EQ(path.EstimateDistCost(nullptr, from, to), c.distance * 0.002f) << c.dx;
    }
}

TEST_F(Paths, AStraitIsBlockedOnlyByAFightingEnemyFleet)
{
    Land(1500, 0);
    Land(1501, 10);
    Sea(1502, 5);
    Land(1503, 500);  // the long way round
    Link(1500, 1503);
    Link(1503, 1501);
    P(1500).AddNeighbor({1501, kCrossSea, 1502});
    P(1501).AddNeighbor({1500, kCrossSea, 1502});
    Adjacent& strait = P(1500).neighbors[1];
    CGXUnit* army = Unit(us, 1500);
    auto* fleet = static_cast<CGXNavalUnit*>(Unit(them, 1502, true, 3.0f));
    fleet->SetMorale(1.0f);
    ASSERT_GT(fleet->GetPower(), 0.0f);

    EXPECT_TRUE(CGXPath::IsStraitBlocked(army, P(1500), P(1501), strait));
    EXPECT_FALSE(CGXPath::IsStraitBlocked(nullptr, P(1500), P(1501), strait));
    Adjacent border{1501, kCrossBorder, 1502};
    EXPECT_FALSE(CGXPath::IsStraitBlocked(army, P(1500), P(1501), border));
    CGXLandPath path;
    ASSERT_TRUE(path.Find(army, P(1500), P(1501)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1503, 1501}));

    fleet->Retreat();
    EXPECT_FALSE(CGXPath::IsStraitBlocked(army, P(1500), P(1501), strait));
    fleet->ShowRegularFlag();
    fleet->SetMorale(0.0f);
    EXPECT_FALSE(CGXPath::IsStraitBlocked(army, P(1500), P(1501), strait));
    ASSERT_TRUE(path.Find(army, P(1500), P(1501)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1501}));
    // A friend's fleet never blocks.
    fleet->SetMorale(1.0f);
    fleet->SetCountry(us);
    EXPECT_FALSE(CGXPath::IsStraitBlocked(army, P(1500), P(1501), strait));
    ExpectClean();
}

TEST_F(Paths, AnArmyEntersWaterOnlyAsTheLastStepOntoACoastalSea)
{
    Land(1500, 0);
    Sea(1501, 10).shoreSea = 1;
    Land(1502, 20);
    Land(1503, 10, 400);
    Sea(1504, 30);  // open sea
    Link(1500, 1501);
    Link(1501, 1502);
    Link(1500, 1503);
    Link(1503, 1502);
    Link(1501, 1504);
    CGXUnit* army = Unit(us, 1500);
    CGXLandPath path;
    ASSERT_TRUE(path.Find(army, P(1500), P(1502)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1503, 1502}));
    ASSERT_TRUE(path.Find(army, P(1500), P(1501)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1501}));
    EXPECT_FALSE(path.Find(army, P(1500), P(1504)));
    ExpectClean();
}

TEST_F(Paths, AFleetEntersAndLeavesPortsOnlyByTheirSeaZone)
{
    Land(1500, 0).portSeaZone = 1502;
    Land(1501, 5).portSeaZone = 1503;  // a port next door, opening elsewhere
    Sea(1502, 10);
    Sea(1503, 20);
    Land(1504, 30).portSeaZone = 1503;
    for (int id : {1500, 1501, 1504}) {
        P(id).SetOwner(us);
        P(id).InitController(us);
        P(id).port = reinterpret_cast<CGXPort*>(1);  // only its presence is read
    }
    Link(1500, 1501);
    Link(1500, 1502);
    Link(1500, 1503);
    Link(1502, 1503);
    Link(1503, 1504);
    CGXUnit* fleet = Unit(us, 1502, true, 1.0f);
    CGXNavalPath path;
    ASSERT_TRUE(path.Find(fleet, P(1502), P(1504)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1503, 1504}));
    ASSERT_TRUE(path.Find(fleet, P(1500), P(1503)));
    EXPECT_EQ(Ids(path), (std::vector<int>{1502, 1503}));
    for (int id : {1500, 1501, 1504})
        P(id).port = nullptr;
    ExpectClean();
}

// Searches the map shows hopeless end at once; a change of the map between
// two searches (terrain, neighbours, a port's sea zone) is seen by the next.
TEST_F(Paths, ASearchSeesTheMapAsItIsNow)
{
    Land(1500, 0);
    Sea(1501, 10);  // open sea: no army crosses it
    Land(1502, 20);
    Link(1500, 1501);
    Link(1501, 1502);
    CGXUnit* army = Unit(us, 1500);
    CGXLandPath land;
    EXPECT_TRUE(land.ProvesNoRoute(P(1500), P(1502)));
    EXPECT_FALSE(land.Find(army, P(1500), P(1502)));
    P(1501).terrain = kTerrainPlains;  // the sea fell dry
    ASSERT_TRUE(land.Find(army, P(1500), P(1502)));
    EXPECT_EQ(Ids(land), (std::vector<int>{1501, 1502}));
    P(1501).terrain = kTerrainSea;
    EXPECT_FALSE(land.Find(army, P(1500), P(1502)));
    Land(1503, 10, 400);  // a new way round by land
    Link(1500, 1503);
    Link(1503, 1502);
    ASSERT_TRUE(land.Find(army, P(1500), P(1502)));
    EXPECT_EQ(Ids(land), (std::vector<int>{1503, 1502}));

    // A fleet reaches a coast only once a port there opens on its sea.
    Sea(1510, 100);
    Land(1511, 110).port = reinterpret_cast<CGXPort*>(1);  // only its presence is read
    Link(1510, 1511);
    CGXUnit* fleet = Unit(us, 1510, true, 1.0f);
    CGXNavalPath naval;
    EXPECT_FALSE(naval.Find(fleet, P(1510), P(1511)));
    P(1511).portSeaZone = 1510;
    ASSERT_TRUE(naval.Find(fleet, P(1510), P(1511)));
    EXPECT_EQ(Ids(naval), (std::vector<int>{1511}));
    // And out of the port to a sea beyond its own.
    Sea(1512, 120);
    Link(1510, 1512);
    ASSERT_TRUE(naval.Find(fleet, P(1511), P(1512)));
    EXPECT_EQ(Ids(naval), (std::vector<int>{1510, 1512}));
    P(1511).port = nullptr;
    ExpectClean();
}

// A unit's access to a province is asked once in a search however many
// steps lead into it; the next search, of the same unit or another, asks
// again. The only way runs through 1521: closed to our army while a third
// country owns it, open once we own it, and always open to that country's
// own army.
TEST_F(Paths, EachSearchAsksAccessAfreshForItsOwnUnit)
{
    CGXCountry* third = Nation(9);
    Land(1520, 0).owner = us;
    Land(1521, 10).owner = third;
    Land(1522, 20);
    Land(1523, 10, 10).owner = third;  // a second step into 1521
    Link(1520, 1521);
    Link(1520, 1523);
    Link(1523, 1521);
    Link(1521, 1522);
    for (int id : {1520, 1521, 1522, 1523})
        P(id).discoveredBy[9] = 1;
    CGXUnit* ours = Unit(us, 1520);
    CGXUnit* theirs = Unit(third, 1520);
    struct Step {
        const char* why;
        CGXCountry* owner;  // of 1521 and 1523
        CGXUnit* unit;
        bool found;
    } steps[] = {
        {"a third country's land is closed to our army", third, ours, false},
        {"and open to that country's own", third, theirs, true},
        {"our army again", third, ours, false},
        {"once the land is ours", us, ours, true},
        {"the third country's army, standing in our land, may cross it", us, theirs, true},
        {"the land theirs again", third, ours, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        P(1521).owner = P(1523).owner = step.owner;
        CGXLandPath land;
        EXPECT_EQ(land.Find(step.unit, P(1520), P(1522)), step.found);
        if (step.found)
            EXPECT_EQ(Ids(land).back(), 1522);
        CGXTransportPath transport;
        EXPECT_EQ(transport.Find(step.unit, P(1520), P(1522)), step.found);
        ExpectClean();
    }
}

// What a unit brings into a search from its leaders (how dear a step into
// land its owner does not know is, whether it may step into unowned land
// unknown to its owner at all) is its own and as its leaders are now: each
// search asks it for its own unit. The short way from 1600 to 1603 runs
// through 1601, unknown to us and owned by nobody; the long one through
// known land costs 5.
TEST_F(Paths, EachSearchTakesItsUnitsExploringFromItsOwnLeaders)
{
    Land(1600, 0);
    Land(1601, 1).discoveredBy[kUs] = 0;
    Land(1603, 2);
    Link(1600, 1601);
    Link(1601, 1603);
    int last = 1600;
    for (int id = 1604; id < 1608; ++id) {
        Land(id, 1);
        Link(last, id);
        last = id;
    }
    Link(last, 1603);
    const std::vector<int> shortWay{1601, 1603}, longWay{1604, 1605, 1606, 1607, 1603};
    CGXUnit* general = Unit(us, 1600);
    CGXUnit* conquistador = Unit(us, 1600);
    conquistador->GetDefaultLeader().leaderType = GXLEADER_CONQUISTADOR;
    struct Row {
        const char* why;
        CGXUnit* unit;
        int movement;
        std::vector<int> land, transport;
    } rows[] = {
        // A step into unknown land costs 5 + 1.5 - 0.15 x movement for a
        // general, 2.2 + 1.5 - 0.15 x movement for any other.
        {"a general pays 6.5 and may not explore", general, 0, longWay, longWay},
        {"a conquistador pays 3.7 and may", conquistador, 0, shortWay, shortWay},
        {"the general again", general, 0, longWay, longWay},
        {"a general of movement 20 pays 3.5 and still may not explore", general, 20, shortWay, longWay},
        {"a slow conquistador pays 5.2", conquistador, -10, longWay, longWay},
        {"the fast general once more", general, 20, shortWay, longWay},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        row.unit->GetDefaultLeader().movement = static_cast<int8_t>(row.movement);
        CGXLandPath land;
        ASSERT_TRUE(land.Find(row.unit, P(1600), P(1603)));
        EXPECT_EQ(Ids(land), row.land);
        CGXTransportPath transport;
        ASSERT_TRUE(transport.Find(row.unit, P(1600), P(1603)));
        EXPECT_EQ(Ids(transport), row.transport);
        ExpectClean();
    }
}

// The transport without the refusal of a search from a start whose
// transport failed lately: the same search through its virtual functions.
class PlainTransport : public CGXTransportPath {};

// Puts the unit's highest ranking leader last: the first ask for it moves
// it to the front again.
void Unsettle(CGXUnit& unit)
{
    CList<CGXLeader*>& leaders = unit.GetLeaders();
    auto best = leaders.Begin();
    for (auto it = leaders.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->rank < (*best)->rank)
            best = it;
    CGXLeader* top = *best;
    leaders.Remove(best);
    leaders.Append(top);
}

int FrontRank(CGXUnit& unit) { return (*unit.GetLeaders().Begin())->rank; }

// A transport from a start whose transport failed lately is first walked
// without the rules that hang on the way taken, and refused only when that
// walk finds no goal; the search it spares would have changed nothing. From
// 1700 the short way to 1703 is by sea, yet the search reaches it first by
// land (three steps against the sea's four and a landing), so it may sail
// again from there, over 1730, to 1731: a walk that took 1703 as landed from
// the sea, or let the army embark only at its start, would refuse the route
// found. 1740 is ours but unknown to us: every search from 1700 steps into
// it, and its first such step puts the army's top leader in front, which a
// refusal must leave to the search.
TEST_F(Paths, ATransportFromAStartThatFailedIsRefusedOnlyWhereTheSearchWouldFailAndChangeNothing)
{
    Land(1700, 0);
    Land(1701, 10);
    Land(1702, 20);
    Land(1703, 30);
    Sea(1710, 0, 10);
    Sea(1711, 10, 10);
    Sea(1712, 20, 10);
    Sea(1713, 30, 10);
    Sea(1730, 40);
    Land(1731, 50);
    Land(1720, 90);  // an island no sea reaches
    Land(1740, 0, -10).discoveredBy[kUs] = 0;
    P(1740).owner = us;
    Land(1741, 0, -20);
    Link(1700, 1701);
    Link(1700, 1710);
    Link(1701, 1702);
    Link(1702, 1703);
    Link(1710, 1711);
    Link(1711, 1712);
    Link(1712, 1713);
    Link(1713, 1703);
    Link(1703, 1730);
    Link(1730, 1731);
    Link(1700, 1740);
    Link(1740, 1741);
    // Twin armies: one asks with the refusal, the other without.
    CGXUnit* army = Unit(us, 1700);
    CGXUnit* twin = Unit(us, 1700);
    for (CGXUnit* u : {army, twin}) {
        GiveLeader(u, GXLEADER_GENERAL, 0, 30);
        GiveLeader(u, GXLEADER_GENERAL, 0, 10);
    }
    auto* fleet = static_cast<CGXNavalUnit*>(Unit(them, 1730, true, 3.0f));
    const std::vector<int> none, sailedAgain{1701, 1702, 1703, 1730, 1731}, unknownWay{1740, 1741};
    struct Row {
        const char* why;
        int goal;
        CGXCountry* fleetOwner;  // of the fleet at 1730
        int natives;             // in 1731
        bool unsettled;          // the top leader put last before the search
        std::vector<int> route;
    } rows[] = {
        {"the island fails, and the failure is kept", 1720, us, 0, true, none},
        {"a way that lands and sails again is found", 1731, us, 0, false, sailedAgain},
        {"the island again", 1720, us, 0, false, none},
        {"the island with the leaders unsettled", 1720, us, 0, true, none},
        {"an enemy fleet at 1730 shuts the way", 1731, them, 0, false, none},
        {"natives in the goal do not shut the way to it", 1731, us, 2, false, sailedAgain},
        {"the island once more", 1720, us, 0, false, none},
        {"a way through our land unknown to us", 1741, us, 0, false, unknownWay},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        fleet->SetCountry(row.fleetOwner);
        P(1731).natives = row.natives;
        if (row.unsettled)
            for (CGXUnit* u : {army, twin})
                Unsettle(*u);
        CGXTransportPath transport;
        PlainTransport plain;
        EXPECT_EQ(transport.Find(army, P(1700), P(row.goal)), !row.route.empty());
        EXPECT_EQ(Ids(transport), row.route);
        ExpectClean();
        EXPECT_EQ(plain.Find(twin, P(1700), P(row.goal)), !row.route.empty());
        EXPECT_EQ(Ids(plain), row.route);
        EXPECT_EQ(FrontRank(*army), FrontRank(*twin)) << "the leader in front";
    }
}

TEST_F(Paths, ANeighbourEntryChangedInPlaceIsSeen)
{
    // 1500 and 1503 hang together; the sea 1501 parts them from 1502.
    Land(1500, 0);
    Land(1503, 5, 100);
    Sea(1501, 10);
    Land(1502, 20);
    Link(1500, 1503);
    Link(1500, 1501);
    Link(1501, 1502);
    CGXLandPath land;
    EXPECT_FALSE(land.Find(nullptr, P(1500), P(1502)));
    // 1503's entry for 1500 now names 1502: a way by land, through a list
    // whose array and length stay the same.
    ASSERT_EQ(P(1503).neighborCount, 1);
    P(1503).SetNeighbor(0, {1502, kCrossBorder, 0});
    ASSERT_TRUE(land.Find(nullptr, P(1500), P(1502)));
    EXPECT_EQ(Ids(land), (std::vector<int>{1503, 1502}));
    ExpectClean();
}

TEST_F(Paths, ColonistsAndEnvoysGoOnlyThroughWhatTheirCountryKnows)
{
    Land(1500, 0);
    Land(1501, 10);
    Land(1502, 20);
    Link(1500, 1501);
    Link(1501, 1502);
    CGXMecenatPath envoy;
    envoy.country = kUs;
    CGXColonizePath colonists;
    colonists.country = kUs;
    EXPECT_TRUE(envoy.Find(nullptr, P(1500), P(1502)));
    EXPECT_TRUE(colonists.Find(nullptr, P(1500), P(1502)));
    P(1502).SetOwner(them);
    EXPECT_FALSE(colonists.Find(nullptr, P(1500), P(1502)));  // another's land
    EXPECT_TRUE(envoy.Find(nullptr, P(1500), P(1502)));
    P(1501).discoveredBy[kUs] = 0;
    EXPECT_FALSE(envoy.Find(nullptr, P(1500), P(1502)));
    CGXCOTPath any;
    EXPECT_TRUE(any.Find(nullptr, P(1500), P(1502)));
    ExpectClean();
}

TEST_F(Paths, ASearchInsideASearchIsAFatalErrorThatLeavesNothingBehind)
{
    struct Nested : CGXCOTPath {
        bool IsValidTarget(CGXUnit* u, CProvince& to, CProvince& cur, CProvince& n, Adjacent& a) override
        {
            CGXCOTPath inner;
            inner.Find(u, n, to);
            return CGXCOTPath::IsValidTarget(u, to, cur, n, a);
        }
    };
    Land(1500, 0);
    Land(1501, 10);
    Land(1502, 20);
    Link(1500, 1501);
    Link(1501, 1502);
    Nested path;
    EXPECT_THROW(path.Find(nullptr, P(1500), P(1502)), CFatalError);
    ExpectClean();
}

TEST_F(Paths, TheTimeOfOneStep)
{
    CTerrain::TerrainMoveCost[kTerrainMountain] = 2.0;
    Land(1500, 0).port = reinterpret_cast<CGXPort*>(1);
    P(1500).SetOwner(us);
    P(1500).InitController(us);
    Sea(1501, 10);
    Land(1502, 20, 0, kTerrainMountain);
    Land(1503, 30);
    Link(1500, 1501);
    Link(1500, 1502, kCrossRiver);
    Link(1501, 1502);
    CGXUnit* army = Unit(us, 1500);   // allotment 2
    CGXUnit* fleet = Unit(us, 1501, true, 0.0f, 1.0f);  // a galley: allotment 3
    ASSERT_EQ(army->GetMovementAllotment(), 2.0f);
    ASSERT_EQ(fleet->GetMovementAllotment(), 3.0f);
    struct Case {
        CGXUnit* unit;
        int from, to, continent, days;
    } cases[] = {
        {fleet, 1501, 1500, 2, 5},   // into port: 15 / 3 whatever the land
        {fleet, 1501, 1502, 2, 5},
        {army, 1500, 1502, 2, 37},   // (2 + 0.5 river) * 30 / 2
        {army, 1500, 1502, 5, 75},   // Africa doubles
        {army, 1500, 1501, 2, 7},    // boarding from our own port: halved
        {army, 1502, 1501, 2, 15},   // boarding from a coast without a port
        {army, 1500, 1503, 2, 30},   // no neighbour
    };
    for (const Case& c : cases) {
        P(c.to).continent = c.continent;
        EXPECT_EQ(CGXPath::CalcMovementTime(*c.unit, P(c.from), P(c.to)), c.days) << c.from << "->" << c.to;
    }
    // The climate code 0 doubles as well; an undiscovered province costs
    // the explorer's factor.
    P(1502).continent = 2;
    P(1502).climate = 0;
    EXPECT_EQ(CGXPath::CalcMovementTime(*army, P(1500), P(1502)), 75);
    P(1502).climate = 1;
    P(1502).discoveredBy[kUs] = 0;
    EXPECT_EQ(CGXPath::CalcMovementTime(*army, P(1500), P(1502)),
              static_cast<int>(2.5f * army->GetExploreMoveCostModifier() * 30.0f / 2.0f));
    // A fleet fast enough takes no whole day to leave or enter a port.
    us->m_pTechnology->naval.level = 60;
    CGXUnit* fast = Unit(us, 1501, true, 1.0f);
    ASSERT_GT(fast->GetMovementAllotment(), 15.0f);
    EXPECT_EQ(CGXPath::CalcMovementTime(*fast, P(1501), P(1500)), 0);
    us->m_pTechnology->naval.level = 0;
    P(1500).port = nullptr;
}

}  // namespace
}  // namespace worldtest
