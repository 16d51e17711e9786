// The king's home affairs: tolerance, trading posts, stranded units and the
// choice of the next manufactory.
#include <gtest/gtest.h>

#include <array>

#include "AIFixture.h"
#include "ai/ManufactoryPlan.h"
#include "foundation/Random.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/SessionHooks.h"
#include "sprites/Terrain.h"
#include "world/City.h"
#include "world/Religion.h"

namespace aitest {
namespace {

constexpr int A = 10, B = 11;

using Tolerances = std::array<int, CGXReligion::kCount>;

// The tolerance the country asked the investment server for, if any.
std::optional<Tolerances>& AskedTolerance()
{
    // Lives outside the fixture because the process hook is a plain function with no object to
    // write to. Empty means no request since the last reset.
    static std::optional<Tolerances> asked;
    return asked;
}

int RecordTolerance(CGXEvent* e)
{
    // The values are copied out at once, so the test does not depend on the event's lifetime. A
    // later request overwrites an earlier one, and events of all types still go on to the ordinary
    // test delivery.
    if (e->GetType() == _CGXEVT_REQ_CHANGE_TOLERANCE_) {
        Tolerances t;
        for (int i = 0; i < CGXReligion::kCount; ++i)
            t[i] = static_cast<CGXToleranceEvent*>(e)->GetData()->tolerance[i];
        AskedTolerance() = t;
    }
    return worldtest::DeliverForTest(e);
}

class Domestic : public AIFixture {
protected:
    Domestic()
    {
        country = Computer(A);
        king = country->GetKing();
        other = new CGXCountry(B);
        CGXCountry::_pCountry[B] = other;
        AskedTolerance().reset();
        SessionHooks::SetProcessHook(RecordTolerance);
        for (int t = 0; t < CTerrain::kTypes; ++t) {
            // The cost table is static and outlives the test, so the old values are saved here and
            // put back by the destructor. Equal costs leave routes to depend on the links.
            savedCosts[t] = CTerrain::TerrainMoveCost[t];
            CTerrain::TerrainMoveCost[t] = 1.0;
        }
    }
    ~Domestic() override
    {
        for (int t = 0; t < CTerrain::kTypes; ++t)
            CTerrain::TerrainMoveCost[t] = savedCosts[t];
        for (int id : linked) {
            CProvince* p = CProvince::GetProvince(id);
            // Frees the neighbour arrays and clears the fields that describe them. An id linked
            // twice comes up twice; the second time delete[] gets a null pointer and does nothing.
            delete[] p->neighbors;
            p->neighbors = nullptr;
            p->neighborCount = p->neighborTotal = 0;
        }
    }
    // A controlled (and owned) province of the religion paying `tax`.
    CProvince* Held(int id, int religion, int tax = 0)
    {
        CProvince* p = Province(id, country, country);
        p->religion = religion;
        p->income = tax;
        return p;
    }
    void Link(int a, int b)
    {
        // Both ends get the same terrain and climate and are known to A, so that a route may use
        // them. AddNeighbor() works in one direction, hence one call from each end.
        for (int id : {a, b}) {
            linked.push_back(id);
            CProvince* p = Prov(id);
            p->terrain = kTerrainPlains;
            p->climate = 1;
            p->discoveredBy[A] = 1;
        }
        CProvince::GetProvince(a)->AddNeighbor({b, kCrossBorder, 0});
        CProvince::GetProvince(b)->AddNeighbor({a, kCrossBorder, 0});
    }
    // The disbanding orders waiting for the servers, by unit.
    std::vector<CGXID> Disbanded()
    {
        std::vector<CGXID> ids;
        // Empties the whole queue. Disbanding orders are noted but not routed, so the units stay
        // in the game and a test can ask the king again about the same ones; other events are
        // routed as usual. Popped events are deleted here in either case.
        while (!gEventScheduler.IsQueueEmpty()) {
            CGXEvent* e = gEventScheduler.Pop();
            if (!e)
                break;
            if (e->GetType() == _CGXEVT_REQUEST_DISBAND_UNIT_)
                ids.push_back(static_cast<CGXUnitEvent*>(e)->GetData()->unit);
            else
                RouteEvent(e);
            delete e;
        }
        return ids;
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    CGXCountry* other = nullptr;
    double savedCosts[CTerrain::kTypes];
    std::vector<int> linked;
};

TEST_F(Domestic, Tolerance)
{
    constexpr int kProt = GXRELIGION_PROTESTANT, kCath = GXRELIGION_CATHOLIC, kOrth = GXRELIGION_ORTHODOX;
    // Hides the fixture's Province() inside this test, so provinces are made through Held().
    struct Province {
        int religion, tax;
    };
    struct Case {
        const char* why;
        int state;
        bool reformation;
        std::vector<Province> provinces;
        // Religions named here; every other existing one -10, the others 0.
        std::vector<std::pair<int, int>> named;
    };
    const Case cases[] = {
        {"only catholic provinces: 10 for catholics and the counter-reformed", kCath, false, {{kCath, 4}, {kCath, 2}},
         {{kCath, 10}, {GXRELIGION_COUNTERREFORM, 10}}},
        {"a protestant state of catholic provinces: it stays at -10", kProt, true, {{kCath, 4}},
         {{kCath, 10}, {GXRELIGION_COUNTERREFORM, 10}, {kProt, -10}}},
        {"the absent religions' tolerance goes to the present ones, none above 10", kCath, false,
         {{kCath, 9}, {kCath, 9}, {kOrth, 9}},
         {{kCath, 10}, {GXRELIGION_COUNTERREFORM, 10}, {kOrth, 10}}},
        {"no province: 10 for the state religion, 0 for all else", kCath, false, {},
         {{kCath, 10}, {GXRELIGION_COUNTERREFORM, 10}}},
        {"a pagan state keeps its pagan tolerance", GXRELIGION_PAGAN, false, {{kCath, 4}},
         {{kCath, 10}, {GXRELIGION_COUNTERREFORM, 10}, {GXRELIGION_PAGAN, -10}}},
    };
    for (const Case& c : cases) {
        AskedTolerance().reset();
        gpClient->m_EventFlags[GXFLAG_REFORMATION] = c.reformation ? 1 : 0;
        country->m_religion.religion = static_cast<GXReligionType>(c.state);
        for (float& t : country->m_religion.tolerance)
            t = 0.0f;
        // Emptied so that the provinces of the case before do not count; the ids start again at
        // 60.
        country->m_controlledProvinces.RemoveAll();
        int id = 60;
        for (const Province& p : c.provinces)
            Held(id++, p.religion, p.tax);
        Tolerances expected;
        // With provinces, existing religions start at -10; with none, everything starts at 0. The
        // named exceptions are laid over this afterwards.
        for (int r = 0; r < CGXReligion::kCount; ++r)
            expected[r] = !c.provinces.empty() && CGXReligion::DoesReligionExist(r) ? -10 : 0;
        // A saved record keeps no pagan tolerance for another faith.
        expected[GXRELIGION_PAGAN] = 0;
        // Applied last, so that for the pagan state the 0 set just above gives way to -10.
        for (auto [r, v] : c.named)
            expected[r] = v;
        king->DetermineReligionTolerance();
        ASSERT_TRUE(AskedTolerance().has_value()) << c.why;
        EXPECT_EQ(*AskedTolerance(), expected) << c.why;

        // The same values with other fractions are not asked for again.
        AskedTolerance().reset();
        // The fraction points away from zero, so cutting it off restores the value: 10.4 gives 10
        // and -10.4 gives -10. Adding 0.4 to -10 would give -9.6, which is cut to -9 and would
        // look like a change.
        for (int r = 0; r < CGXReligion::kCount; ++r)
            country->m_religion.tolerance[r] = static_cast<float>(expected[r]) + (expected[r] < 0 ? -0.4f : 0.4f);
        king->DetermineReligionTolerance();
        EXPECT_FALSE(AskedTolerance().has_value()) << c.why << ": only fractions differ";
    }
    gpClient->m_EventFlags[GXFLAG_REFORMATION] = 0;
}

TEST_F(Domestic, OneUnitIsDisbandedATick)
{
    Prov(70);
    Prov(71);
    Province(70, country, country);
    Province(71, other, other);
    ASSERT_FALSE(country->HaveAccess(71));
    TestArmy* first = Army(country, 71, 1, 1000.0f);
    TestArmy* second = Army(country, 71, 2, 1000.0f);
    king->DisbandExiled();
    // Both units are stranded, but one call orders just one of them away. The order is not carried
    // out, so the first unit is still there for the steps below.
    EXPECT_EQ(Disbanded(), std::vector<CGXID>{first->GetID()});
    // At war nothing is disbanded.
    country->m_pDiplomacy->m_bAtWar = 1;
    king->DisbandExiled();
    EXPECT_TRUE(Disbanded().empty());
    country->m_pDiplomacy->m_bAtWar = 0;
    // A moving unit is left alone.
    first->GetPath().Append(70);
    king->DisbandExiled();
    EXPECT_EQ(Disbanded(), std::vector<CGXID>{second->GetID()});
    first->GetPath().RemoveAll();
}

TEST_F(Domestic, AnExiledArmyIsSentHomeOrDisbanded)
{
    Link(80, 81);
    Province(80, country, country);
    Province(81, country, country);
    country->m_nCapital = 80;
    Province(82, country, country);  // no road from here
    Link(82, 83);
    struct Case {
        const char* why;
        int from;
        bool sentHome;
    };
    for (const Case& c : {Case{"a road home: ordered to the capital", 81, true},
                          Case{"no road home: disbanded", 82, false}}) {
        worldtest::MoveOrders().clear();
        TestArmy* army = Army(country, c.from, static_cast<uint32_t>(c.from), 1000.0f);
        // Both starting provinces are the country's own, so it is this flag, not foreign soil,
        // that makes the king act.
        army->SetExiled(true);
        king->DisbandExiled();
        const std::vector<CGXID> disbanded = Disbanded();
        if (c.sentHome) {
            EXPECT_EQ(worldtest::MoveOrders(), std::vector<int>{80}) << c.why;
            EXPECT_TRUE(disbanded.empty()) << c.why;
        } else {
            EXPECT_TRUE(worldtest::MoveOrders().empty()) << c.why;
            EXPECT_EQ(disbanded, std::vector<CGXID>{army->GetID()}) << c.why;
        }
        // The army is taken out of play, so that the next case sees its own army alone and its
        // single order.
        army->SetExiled(false);
        army->GetPath().RemoveAll();
        army->SetDeleted();
    }
}

class Manufactory : public Domestic {
protected:
    Manufactory()
    {
        Province(90, country, country);
        Town(90);
        country->m_nationalProvinces.Append(90);
        CGXTechnologyBase& t = *country->m_pTechnology;
        t.land.level = t.naval.level = t.infra.level = 60;
        // Fine arts kept at their base weight, merchants too few to count.
        country->m_anManufactories[1] = 3;
        country->SetStability(0);
    }
    CAIBuildManufactoryPlan* Started()
    {
        CAIBuildManufactoryPlan* found = nullptr;
        // The plan type is checked before the cast, which is valid for that type alone. If several
        // match, the last in the list is returned.
        for (CAIAgent* a : king->GetSubAgents())
            if (a && a->GetPlan() && a->GetPlan()->GetPlanType() == AI_PLAN_BUILD_MANUFACTORY)
                found = static_cast<CAIBuildManufactoryPlan*>(a);
        return found;
    }
};

TEST_F(Manufactory, TheKindIsDrawnByWeightsAndADrawOf0FallsBackToAnEvenDraw)
{
    // Three fine-arts cities, an inland country: weights 0 1 2 1 1 1.
    ASSERT_LE(country->GetYearlyMerchants(), 2.0f);
    ASSERT_LE(country->m_nCityIncome, 100);
    const int weights[6] = {0, 1, 2, 1, 1, 1};
    constexpr int kTotal = 6;
    // A second, even draw picks from this list, whose order matters: a remainder of 0 gives kind 2
    // and 4 gives kind 1.
    constexpr int kFallback[5] = {2, 3, 4, 5, 1};
    struct Case {
        const char* why;
        bool zero;  // the first draw is 0 modulo the total
    };
    for (const Case& c : {Case{"by the weights", false}, Case{"a draw of 0: the even fallback", true}}) {
        // A seed whose first draw suits the case, and the kind it must give.
        int expected = 0;
        // Tries seeds until the first draw suits the case, then works out the expected kind from
        // the same draws. This relies on the king's choice of kind using the first numbers after
        // seeding.
        for (uint32_t seed = 1;; ++seed) {
            GameRandom().Seed(seed);
            const int r = GameRand() % kTotal;
            if ((r == 0) != c.zero)
                continue;
            if (c.zero) {
                expected = kFallback[GameRand() % 5];
            } else {
                // The weights are taken off in turn until nothing is left. A draw of 3 goes 3 - 0
                // = 3, 3 - 1 = 2, 2 - 2 = 0 and stops at kind 2; draws 1 to 5 give kinds 1, 2, 2,
                // 3 and 4.
                int left = r;
                for (int i = 0; i < 6; ++i)
                    if ((left -= weights[i]) <= 0) {
                        expected = i;
                        break;
                    }
            }
            // Seeded again because the search has used up draws; the king must get the same
            // sequence from its start.
            GameRandom().Seed(seed);
            break;
        }
        king->StartManufacturyPlan();
        CAIBuildManufactoryPlan* plan = Started();
        ASSERT_NE(plan, nullptr) << c.why;
        EXPECT_EQ(plan->GetFacility(), expected) << c.why;
        EXPECT_EQ(plan->GetProvinceID(), 90) << c.why;
        EXPECT_TRUE(king->IsManufactoryPlanRunning()) << c.why;
        // Nothing more while it runs.
        king->StartManufacturyPlan();
        EXPECT_EQ(Started(), plan) << c.why;
        plan->Cancel();
        ProcessNowQueue();
        // The running mark is cleared by hand, so that the next case is not turned away as already
        // running.
        king->m_nManufactoryPlanRunning = 0;
    }
}

TEST_F(Manufactory, AGivenUpPlanHasItsSuccessorChosenAtOnce)
{
    country->m_fTreasury = 0.0f;  // it can never be bought
    king->StartManufacturyPlan();
    CAIBuildManufactoryPlan* plan = Started();
    ASSERT_NE(plan, nullptr);
    // The plan now has its full cost assigned, but the treasury holds 0, so the purchase fails and
    // the plan gives up within this call.
    plan->AddMoney(plan->GetCost());
    EXPECT_TRUE(plan->IsCanceled());
    // Looked up before the queue is processed: the successor must already be there when AddMoney()
    // returns.
    CAIBuildManufactoryPlan* next = Started();
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, plan);
    EXPECT_TRUE(king->IsManufactoryPlanRunning());
    ProcessNowQueue();
}

TEST_F(Manufactory, NothingAtWarOrWithTheSafeNumberReached)
{
    country->m_pDiplomacy->m_bAtWar = 1;
    king->StartManufacturyPlan();
    EXPECT_EQ(Started(), nullptr);
    // Peace is restored first, so that the second refusal can come from the number of
    // manufactories alone. Reaching the maximum is enough; it need not be exceeded.
    country->m_pDiplomacy->m_bAtWar = 0;
    country->m_nManufactories = country->GetMaximumSafeManufacturies();
    king->StartManufacturyPlan();
    EXPECT_EQ(Started(), nullptr);
}

TEST_F(Manufactory, TheGoodsOfAProvinceDecideBetweenEqualProvinces)
{
    // Weapons work up goods 8 and 9.
    Province(91, country, country);
    Town(91);
    country->m_nationalProvinces.Append(91);
    Trade(91, 1.0f, 10.0f);
    CProvince::GetProvince(91)->goods->type = 8;
    country->m_pTechnology->land.level = 60;
    // Many seeds are tried so that different kinds come up. Kind 2 must go to 91, where its goods
    // are; for other kinds the two provinces are equal and 90, the first in the list, is kept.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        GameRandom().Seed(seed);
        king->StartManufacturyPlan();
        CAIBuildManufactoryPlan* plan = Started();
        ASSERT_NE(plan, nullptr);
        EXPECT_EQ(plan->GetProvinceID(), plan->GetFacility() == 2 ? 91 : 90) << "kind " << plan->GetFacility();
        plan->Cancel();
        ProcessNowQueue();
        king->m_nManufactoryPlanRunning = 0;
    }
}

}  // namespace
}  // namespace aitest
