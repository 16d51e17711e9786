// Owner areas: building at game start, joins, splits, losing the last
// province, the colony counter, and after many random changes of owner the
// areas and border counts of a fresh build.
#include <map>
#include <random>
#include <set>

#include "SettlementFixture.h"
#include "ai/Router.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Fortress.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using worldtest::SettlementFixture;

class OwnerAreas : public SettlementFixture {
protected:
    ~OwnerAreas() override { CGXOwnerArea::CleanupAllOwnerAreas(); }

    static void Link(int a, int b)
    {
        P(a).AddNeighbor(Adjacent{b, 0, 0});
        P(b).AddNeighbor(Adjacent{a, 0, 0});
    }
    static void Own(int id, CGXCountry* c)
    {
        P(id).owner = c;
        if (c && !c->m_ownedProvinces.Contains(id))
            c->m_ownedProvinces.Append(id);
    }
    // The change of owner as conquest and colonisation make it.
    static void Change(int id, CGXCountry* to)
    {
        CGXCountry* from = P(id).owner;
        if (from)
            from->m_ownedProvinces.Remove(from->m_ownedProvinces.Find(id));
        Own(id, to);
        CGXLandArea::NotifyOwnerChanged(P(id), to, from, false);
    }
    static CGXLandArea* Area(int id) { return P(id).ownerArea ? P(id).ownerArea->GetLandArea() : nullptr; }

    // Every area must be what a fresh build gives: each owned land province
    // in a land area of its owner, joined with every same-owner neighbour,
    // each area connected, the owner's list holding exactly its areas, and
    // every border count the number of adjacent pairs.
    static void ExpectFreshBuild(const std::vector<int>& ids)
    {
        std::set<CGXOwnerArea*> areas;
        for (int id : ids) {
            CProvince& p = P(id);
            if (!p.owner || !p.IsLand()) {
                EXPECT_EQ(p.ownerArea != nullptr && p.ownerArea->IsLand(), false) << id;
                continue;
            }
            ASSERT_NE(p.ownerArea, nullptr) << id;
            EXPECT_TRUE(p.ownerArea->IsLand()) << id;
            EXPECT_EQ(p.ownerArea->GetOwner(), p.owner) << id;
            EXPECT_TRUE(p.ownerArea->provinces.Contains(&p)) << id;
            for (int i = 0; i < p.neighborCount; ++i) {
                CProvince& q = P(p.neighbors[i].id);
                if (q.owner == p.owner && q.IsLand())
                    EXPECT_EQ(q.ownerArea, p.ownerArea) << id << " and " << q.id;
            }
            areas.insert(p.ownerArea);
        }
        for (CGXOwnerArea* a : areas) {
            // Connected: a walk from the first province reaches them all.
            std::set<CProvince*> seen{*a->provinces.Begin()};
            std::vector<CProvince*> stack{*a->provinces.Begin()};
            while (!stack.empty()) {
                CProvince* p = stack.back();
                stack.pop_back();
                for (int i = 0; i < p->neighborCount; ++i) {
                    CProvince* q = &P(p->neighbors[i].id);
                    if (q->ownerArea == a && seen.insert(q).second)
                        stack.push_back(q);
                }
            }
            EXPECT_EQ(static_cast<int>(seen.size()), a->provinces.GetSize());
            std::map<CGXOwnerArea*, int> counts;
            for (CProvince* p : a->provinces)
                for (int i = 0; i < p->neighborCount; ++i) {
                    CProvince& q = P(p->neighbors[i].id);
                    if (q.ownerArea && q.ownerArea != a)
                        ++counts[q.ownerArea];
                }
            std::map<CGXOwnerArea*, int> entries;
            for (CGXNeighborArea* e : a->neighbors)
                entries[e->area] += e->count;
            EXPECT_EQ(entries, counts);
            int colonies = 0;
            for (CProvince* p : a->provinces)
                colonies += CGXLandArea::CountsAsColony(*p) ? 1 : 0;
            EXPECT_EQ(a->GetLandArea()->colonies, colonies);
        }
        for (CGXCountry* c : CGXCountry::_pCountry) {
            if (!c)
                continue;
            std::set<CGXOwnerArea*> listed;
            for (CGXLandArea* a : c->m_landAreas) {
                EXPECT_TRUE(areas.count(a)) << "a listed area that no province is in";
                listed.insert(a);
            }
            EXPECT_EQ(static_cast<int>(listed.size()), c->m_landAreas.GetSize()) << "listed twice";
            for (CGXOwnerArea* a : areas)
                if (a->GetOwner() == c)
                    EXPECT_TRUE(listed.count(a));
        }
    }
};

TEST_F(OwnerAreas, TwoIslandsThenABridgeJoinsThemAndTheLargerAbsorbs)
{
    CGXCountry* c = Country(3);
    // 1-2 and 4-5-6 are owned; 3 bridges them.
    Link(1, 2), Link(2, 3), Link(3, 4), Link(4, 5), Link(5, 6);
    for (int id : {1, 2, 4, 5, 6})
        Own(id, c);
    CGXOwnerArea::InitAllOwnerAreas();
    EXPECT_EQ(c->m_landAreas.GetSize(), 2);
    CGXLandArea* small = Area(1);
    CGXLandArea* large = Area(4);
    ASSERT_NE(small, large);
    Change(3, c);
    EXPECT_EQ(c->m_landAreas.GetSize(), 1);
    EXPECT_EQ(Area(1), large);
    EXPECT_EQ(Area(3), large);
    EXPECT_EQ(large->provinces.GetSize(), 6);
    ExpectFreshBuild({1, 2, 3, 4, 5, 6});
}

TEST_F(OwnerAreas, EqualIslandsTheFirstFoundAbsorbs)
{
    CGXCountry* c = Country(3);
    Link(1, 2), Link(2, 3), Link(3, 4), Link(4, 5);
    for (int id : {1, 2, 4, 5})
        Own(id, c);
    CGXOwnerArea::InitAllOwnerAreas();
    CGXLandArea* first = Area(2);  // 3's first neighbour in adjacency order
    Change(3, c);
    EXPECT_EQ(Area(5), first);
    ExpectFreshBuild({1, 2, 3, 4, 5});
}

TEST_F(OwnerAreas, ChainSplitsWhenItsMiddleIsLost)
{
    CGXCountry* c = Country(3);
    CGXCountry* d = Country(4);
    Link(10, 11), Link(11, 12);
    for (int id : {10, 11, 12})
        Own(id, c);
    CGXOwnerArea::InitAllOwnerAreas();
    ASSERT_EQ(c->m_landAreas.GetSize(), 1);
    Change(11, d);
    EXPECT_EQ(c->m_landAreas.GetSize(), 2);
    EXPECT_NE(Area(10), Area(12));
    EXPECT_EQ(Area(10)->GetCount(*Area(11)), 1);
    EXPECT_EQ(Area(11)->GetCount(*Area(12)), 1);
    ExpectFreshBuild({10, 11, 12});

    // A ring stays one area: every remaining province still touches another.
    Link(20, 21), Link(21, 22), Link(22, 23), Link(23, 20);
    for (int id : {20, 21, 22, 23})
        Own(id, c);
    CGXOwnerArea::CleanupAllOwnerAreas();
    CGXOwnerArea::InitAllOwnerAreas();
    Change(21, d);
    EXPECT_EQ(Area(20), Area(22));
    ExpectFreshBuild({10, 11, 12, 20, 21, 22, 23});
}

TEST_F(OwnerAreas, LosingTheLastProvinceRemovesEveryEntry)
{
    CGXCountry* c = Country(3);
    CGXCountry* d = Country(4);
    Link(30, 31), Link(30, 32), Link(31, 32);
    P(32).terrain = kTerrainSea;
    P(32).area = 148;
    Own(30, c);
    Own(31, d);
    CGXOwnerArea::InitAllOwnerAreas();
    CGXOwnerArea* sea = P(32).ownerArea;
    ASSERT_NE(sea, nullptr);
    ASSERT_TRUE(sea->IsSea());
    CGXLandArea* lost = Area(30);
    EXPECT_EQ(sea->GetCount(*lost), 1);
    EXPECT_EQ(Area(31)->GetCount(*lost), 1);
    Change(30, nullptr);
    EXPECT_EQ(P(30).ownerArea, nullptr);
    EXPECT_TRUE(c->m_landAreas.IsEmpty());
    for (CGXNeighborArea* e : sea->neighbors)
        EXPECT_NE(e->area, lost);
    for (CGXNeighborArea* e : Area(31)->neighbors)
        EXPECT_NE(e->area, lost);
    ExpectFreshBuild({30, 31});
}

TEST_F(OwnerAreas, SharedForeignProvinceCountsTwoAndBothEntriesGo)
{
    CGXCountry* c = Country(3);
    CGXCountry* d = Country(4);
    Link(40, 41), Link(40, 42), Link(41, 42), Link(42, 43);
    Own(40, c), Own(41, c), Own(42, d), Own(43, d);
    CGXOwnerArea::InitAllOwnerAreas();
    EXPECT_EQ(Area(40)->GetCount(*Area(42)), 2);
    EXPECT_EQ(Area(42)->GetCount(*Area(40)), 2);
    CGXLandArea* theirs = Area(43);
    Change(42, nullptr);
    EXPECT_EQ(Area(40)->GetCount(*theirs), 0);
    EXPECT_EQ(theirs->GetCount(*Area(40)), 0);
    ExpectFreshBuild({40, 41, 42, 43});
}

TEST_F(OwnerAreas, SeaRegionsAndLakes)
{
    for (int id : {50, 51, 52, 53}) {
        P(id).terrain = kTerrainSea;
        P(id).area = 148;
        P(id).region = 40;
    }
    P(52).region = P(53).region = 41;
    Link(50, 51), Link(51, 52), Link(52, 53);
    P(54).terrain = kTerrainSea;
    P(54).area = 149;
    Link(53, 54);
    CGXOwnerArea::InitAllOwnerAreas();
    ASSERT_EQ(CGXOwnerArea::_SeaList.GetSize(), 2);
    ASSERT_EQ(CGXOwnerArea::_LakeList.GetSize(), 1);
    EXPECT_EQ(P(50).ownerArea, P(51).ownerArea);
    EXPECT_NE(P(51).ownerArea, P(52).ownerArea);
    EXPECT_EQ(P(51).ownerArea->GetCount(*P(52).ownerArea), 1);
    EXPECT_EQ(P(54).ownerArea->GetCount(*P(53).ownerArea), 1);
    EXPECT_TRUE(P(54).ownerArea->IsLake());
}

TEST_F(OwnerAreas, ColonyCounter)
{
    CGXCountry* c = Country(3);
    Link(60, 61);
    Own(60, c);
    Own(61, c);
    auto* city = new CGXCity;
    city->SetPopulation(500);
    c->m_cities.Append(city);
    city->SetInProvince(60);
    CGXOwnerArea::InitAllOwnerAreas();
    EXPECT_EQ(Area(60)->colonies, 2);  // a colony city and a province without city
    city->SetPopulation(1500);
    CGXLandArea::NotifyOwnerChanged(P(60), c, c, true);
    EXPECT_EQ(Area(60)->colonies, 1);
    // A trading post founded in an unowned province counts as a colony.
    Link(61, 62);
    Change(62, c);
    EXPECT_EQ(Area(60)->colonies, 2);
    ExpectFreshBuild({60, 61, 62});
}

// What may be raised in an area and where its biggest port lies: an area of
// colonies only raises nothing; the port held by its owner with the largest
// fleet build limit is the biggest; an overseas province without a port of
// its own pays the full overseas penalty only while its area has such a port.
TEST_F(OwnerAreas, BuildingAndTheBiggestPort)
{
    CGXCountry* c = Country(3);
    CGXCountry* occupier = Country(4);
    c->m_fManpower = 10.0f;
    c->m_fBlockadedPercent = 0.5f;
    Link(70, 71);
    Link(71, 72);
    for (int id : {70, 71, 72}) {
        Own(id, c);
        P(id).controller = c;
        P(id).income = 10;
    }
    auto city = [c](int id, float population) {
        auto* town = new CGXCity;
        town->SetPopulation(population);
        c->m_cities.Append(town);
        town->SetInProvince(id);
        return town;
    };
    CGXCity* small = city(70, 500);  // colonies
    CGXCity* large = city(71, 500);
    CGXPort ports[2];
    P(70).port = &ports[0];
    P(71).port = &ports[1];
    CGXOwnerArea::InitAllOwnerAreas();
    CGXLandArea* area = Area(70);
    ASSERT_EQ(area->colonies, 3);
    EXPECT_FALSE(area->CanBuildArmy());
    EXPECT_FALSE(area->CanBuildFleet());
    EXPECT_EQ(area->GetBiggestPort(), nullptr);
    EXPECT_FALSE(area->HasBiggestPort());
    area->colonies = 1;  // a count that says otherwise: both ports still colony towns
    EXPECT_EQ(area->GetBiggestPort(), nullptr);
    EXPECT_FALSE(area->HasBiggestPort());

    small->SetPopulation(1500);
    large->SetPopulation(6000);
    large->improvements[0] = 1;  // a shipyard: ten times the fleet limit
    area->colonies = 1;          // only 72, which has no city
    ASSERT_GE(P(71).GetFleetBuildLimit(), P(70).GetFleetBuildLimit() + 1);
    EXPECT_TRUE(area->CanBuildArmy());
    EXPECT_TRUE(area->CanBuildFleet());
    EXPECT_EQ(area->GetBiggestPort(), &P(71));
    EXPECT_TRUE(area->HasBiggestPort());

    // Overseas (the capital lies in another area), no port of its own.
    c->m_nCapital = 80;
    Own(80, c);
    P(80).controller = c;
    city(80, 6000);
    CGXOwnerArea::CleanupAllOwnerAreas();
    CGXOwnerArea::InitAllOwnerAreas();
    Area(70)->colonies = 1;
    const float full = 0.1f + 0.01f * c->GetNonAdjacentModifier() + 0.5f * 0.5f;
    EXPECT_FLOAT_EQ(P(72).GetOverseasPenalty(), full);
    // An occupied port is no port of the area's.
    P(71).controller = occupier;
    EXPECT_EQ(Area(70)->GetBiggestPort(), &P(70));
    EXPECT_TRUE(Area(70)->HasBiggestPort());
    P(70).controller = occupier;
    EXPECT_EQ(Area(70)->GetBiggestPort(), nullptr);
    EXPECT_FALSE(Area(70)->HasBiggestPort());
    EXPECT_FLOAT_EQ(P(72).GetOverseasPenalty(), 0.1f);
    P(70).port = P(71).port = nullptr;
}

TEST_F(OwnerAreas, ChainOfTwoThousandBuildsWithoutDeepRecursion)
{
    CGXCountry* c = Country(3);
    for (int id = 1; id < 2019; ++id)
        Link(id, id + 1);
    for (int id = 1; id <= 2019; ++id)
        Own(id, c);
    CGXOwnerArea::InitAllOwnerAreas();
    EXPECT_EQ(c->m_landAreas.GetSize(), 1);
    EXPECT_EQ(Area(1)->provinces.GetSize(), 2019);
    Change(1000, nullptr);
    EXPECT_EQ(c->m_landAreas.GetSize(), 2);
    EXPECT_EQ(Area(1)->provinces.GetSize(), 999);
    EXPECT_EQ(Area(2019)->provinces.GetSize(), 1019);
}

TEST_F(OwnerAreas, AfterRandomChangesOfOwnerEveryAreaIsAFreshBuild)
{
    // A 12 x 12 grid, provinces 101..244, with a sea column.
    std::vector<int> ids;
    auto at = [](int x, int y) { return 101 + y * 12 + x; };
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            ids.push_back(at(x, y));
            if (x + 1 < 12)
                Link(at(x, y), at(x + 1, y));
            if (y + 1 < 12)
                Link(at(x, y), at(x, y + 1));
            if (x == 6) {
                P(at(x, y)).terrain = kTerrainSea;
                P(at(x, y)).area = 148;
            }
        }
    CGXCountry* countries[] = {Country(3), Country(4), Country(5)};
    std::mt19937 rng(7);
    for (int id : ids)
        if (P(id).IsLand() && rng() % 4 != 0)
            Own(id, countries[rng() % 3]);
    CGXOwnerArea::InitAllOwnerAreas();
    ExpectFreshBuild(ids);
    for (int step = 0; step < 400; ++step) {
        int id;
        do
            id = ids[rng() % ids.size()];
        while (!P(id).IsLand());
        const int pick = static_cast<int>(rng() % 4);
        Change(id, pick == 3 ? nullptr : countries[pick]);
        if (HasFailure())
            break;
        if (step % 20 == 0)
            ExpectFreshBuild(ids);
    }
    ExpectFreshBuild(ids);
}

}  // namespace
