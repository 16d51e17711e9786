// The architect's choice of what to build and the building plans: the one
// plan at a time, war and peace, the waits between failed tries, the
// choice of province, the money and the order.
#include <gtest/gtest.h>

#include <vector>

#include "AIFixture.h"
#include "ai/Architect.h"
#include "ai/BuildingPlans.h"
#include "ai/Generals.h"
#include "ai/Ministers.h"
#include "foundation/Random.h"
#include "nations/Diplomacy.h"
#include "session/EventClasses.h"
#include "session/Timer.h"
#include "world/City.h"
#include "world/Divisions.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"
#include "world/TechnologySet.h"

namespace aitest {
namespace {

constexpr int A = 10, B = 11;

class Architect : public AIFixture {
protected:
    Architect()
    {
        country = Computer(A);
        king = country->GetKing();
        architect = king->GetArchitect();
        other = new CGXCountry(B);
        CGXCountry::_pCountry[B] = other;
        country->m_fTreasury = 100000.0f;
    }

    // An owned, controlled city paying `income`.
    CProvince* City(int id, int income = 5)
    {
        Prov(id);
        CProvince* p = Province(id, country, country);
        p->income = income;
        Town(id);
        return p;
    }
    void AtWar(bool on) { country->m_pDiplomacy->m_bAtWar = on ? 1 : 0; }

    CAIPlan* Running() const
    {
        CList<CAIAgent*>& subs = architect->GetSubAgents();
        return subs.IsEmpty() || !*subs.Begin() ? nullptr : (*subs.Begin())->GetPlan();
    }
    int RunningType() const { return Running() ? Running()->GetPlanType() : -1; }

    // The architect's ticks waiting, in days from today.
    std::vector<int> Ticks() const
    {
        static std::vector<int>* out;
        static CGXID id;
        std::vector<int> days;
        out = &days;
        id = architect->GetID();
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_AI_TICK_ && e->GetReceiver() == id)
                out->push_back(e->GetDate().GetDayOrdinal() - gpTimer->GetDate().GetDayOrdinal());
        });
        return days;
    }

    // The building orders sent to the host: the provinces, in order.
    static std::vector<int> Orders()
    {
        static std::vector<int>* out;
        std::vector<int> provinces;
        out = &provinces;
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_REQ_START_BUILD_IMPROVEMENT_)
                out->push_back(static_cast<CGXImprovementEvent*>(e)->GetData()->province);
        });
        return provinces;
    }

    // Between the rows of a table: the row's cities go to the other country,
    // the running plan is cancelled and its end handled.
    void OutOfTheNextRowsWay(const std::vector<CProvince*>& cities)
    {
        for (CProvince* p : cities)
            p->owner = other;
        country->m_ownedProvinces.RemoveAll();
        Running()->Cancel();
        ASSERT_EQ(RunningType(), -1);
        ProcessNowQueue();
    }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
    CAIArchitect* architect = nullptr;
    CGXCountry* other = nullptr;
};

TEST_F(Architect, TheKingsArchitectWaitsTenToNineteenDaysForItsFirstChoice)
{
    ASSERT_NE(architect, nullptr);
    EXPECT_TRUE(architect->IsActive());
    const std::vector<int> ticks = Ticks();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_GE(ticks[0], 10);
    EXPECT_LE(ticks[0], 19);
}

TEST_F(Architect, ARunningPlanBlocksTheNextChoice)
{
    country->GetInfraTech().level = 1;
    City(20);
    EXPECT_TRUE(architect->Retry());
    EXPECT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
    CAIPlan* first = Running();
    EXPECT_TRUE(first->IsActive());
    const size_t ticks = Ticks().size();
    EXPECT_FALSE(architect->Retry());
    EXPECT_FALSE(architect->Retry());
    EXPECT_EQ(architect->GetSubAgents().GetSize(), 1);
    EXPECT_EQ(Running(), first);
    EXPECT_EQ(Ticks().size(), ticks);
}

TEST_F(Architect, AtWarOnlyABailiffIsStartedAndNoTickWaits)
{
    country->GetInfraTech().level = 5;  // bailiff, courthouse and city rights
    CProvince* p = City(20);
    AtWar(true);
    EXPECT_TRUE(architect->Retry());
    EXPECT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
    Running()->Cancel();  // its end chooses again: the bailiff once more
    EXPECT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);

    // The city has its bailiff: nothing else is tried at war.
    p->city->improvements[2] = 1;
    const size_t ticks = Ticks().size();
    Running()->Cancel();
    EXPECT_EQ(Running(), nullptr);
    EXPECT_TRUE(architect->Retry());
    EXPECT_EQ(Running(), nullptr);
    EXPECT_EQ(Ticks().size(), ticks);
}

TEST_F(Architect, NothingToBuildWaitsOneHundredToOneHundredAndNinetyNineDays)
{
    country->GetInfraTech().level = 0;  // no generals either: no fortress, no barrack
    City(20);
    for (int i = 0; i < 12; ++i) {
        const std::vector<int> before = Ticks();
        EXPECT_FALSE(architect->Retry());
        EXPECT_EQ(Running(), nullptr);
        std::vector<int> after = Ticks();
        ASSERT_EQ(after.size(), before.size() + 1);
        for (int d : before)
            after.erase(std::find(after.begin(), after.end(), d));
        EXPECT_GE(after[0], 100);
        EXPECT_LE(after[0], 199);
    }
}

TEST_F(Architect, InflationAboveFourTenthsTriesCityRightsBeforeTheDraws)
{
    country->GetInfraTech().level = 5;
    CProvince* p = City(20);
    p->city->improvements[2] = 1;  // the bailiff stands; courthouse and city rights are possible
    country->m_fInflation = 0.5f;
    EXPECT_TRUE(architect->Retry());
    for (int i = 0; i < 16; ++i) {
        ASSERT_NE(Running(), nullptr);
        EXPECT_EQ(RunningType(), AI_PLAN_BUILD_CITYRIGHTS) << i;
        if (i == 0)
            continue;
        Running()->Cancel();  // the architect chooses again at once
    }
}

TEST_F(Architect, WithoutInflationTheDrawsMostlyChooseTheCourthouseFirst)
{
    country->GetInfraTech().level = 5;
    CProvince* p = City(20);
    p->city->improvements[2] = 1;
    country->m_fInflation = 0.0f;
    int courthouses = 0, cityRights = 0;
    EXPECT_TRUE(architect->Retry());
    // Only a second draw of 70 to 79 reaches city rights before the
    // courthouse.
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(Running(), nullptr);
        courthouses += RunningType() == AI_PLAN_BUILD_COURTHOUSE;
        cityRights += RunningType() == AI_PLAN_BUILD_CITYRIGHTS;
        Running()->Cancel();
    }
    EXPECT_GT(courthouses, cityRights);
    EXPECT_GT(cityRights, 0);
}

TEST_F(Architect, AWarCancelsTheRunningPlanAndTheArchitectChoosesAgainAtOnce)
{
    country->GetInfraTech().level = 1;
    City(20);
    ASSERT_TRUE(architect->Retry());
    CAIPlan* first = Running();
    architect->NotifyWar(*other, *CGXCountry::_pCountry[B]);  // not ours
    EXPECT_EQ(Running(), first);
    EXPECT_TRUE(first->IsActive());

    AtWar(true);
    architect->NotifyWar(*country, *other);
    EXPECT_TRUE(first->IsCanceled());
    ASSERT_NE(Running(), nullptr);
    EXPECT_NE(Running(), first);
    EXPECT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
}

TEST_F(Architect, APeaceThatLeavesUsAtPeaceChoosesAgain)
{
    country->GetInfraTech().level = 1;
    City(20);
    AtWar(true);
    architect->NotifyPeace(*country, *other);
    EXPECT_EQ(Running(), nullptr);  // still at war with someone
    AtWar(false);
    architect->NotifyPeace(*other, *country);
    EXPECT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
}

TEST_F(Architect, TheBailiffsPriorityByTaxWarAndMode)
{
    struct Case {
        const char* why;
        float tax;
        bool war, buildup;
        float priority;
    };
    const Case cases[] = {
        {"tax 4 at peace in build-up: (200 + 200) x 2 + 10 + 25", 4.0f, false, true, 835.0f},
        {"tax 4 at war in dominance: 400 + 10 + 1", 4.0f, true, false, 411.0f},
        {"no tax at peace, other mode", 0.0f, false, false, 411.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CAIBuildBailiffPlan::Priority(c.tax, c.war, c.buildup), c.priority) << c.why;
}

TEST_F(Architect, OtherBuildingsHavePriorityThirtyFiveInBuildUpElseEleven)
{
    country->GetInfraTech().level = 5;
    CProvince* p = City(20);
    p->city->improvements[2] = 1;
    CAIBuildCityRightsPlan plan(*king);
    plan.Evaluate();
    EXPECT_EQ(plan.GetTargetProvince(), p);
    EXPECT_FLOAT_EQ(plan.GetPriority(), king->GetMode() == AI_KING_BUILDUP ? 35.0f : 11.0f);
}

// A plan of the test's own, under a minister that does not choose again.
template <class Plan>
Plan& Started(CAIKing& king, CAIAgent& parent)
{
    auto* plan = new Plan(king);
    plan->Create(parent);
    plan->Evaluate();
    parent.AddAgent(*plan);
    plan->Start();
    return *plan;
}

TEST_F(Architect, OfEqualScoresTheFirstProvinceOfTheCountrysListIsChosen)
{
    country->GetInfraTech().level = 1;
    City(21);
    City(20);
    CAIBuildBailiffPlan plan(*king);
    plan.Evaluate();
    EXPECT_EQ(plan.GetProvinceID(), 21);
    CProvince* richer = City(22, 6);
    plan.Evaluate();
    EXPECT_EQ(plan.GetTargetProvince(), richer);
}

TEST_F(Architect, ACourthouseSeeksRevoltRiskCityRightsAndBailiffsAvoidIt)
{
    country->GetInfraTech().level = 5;
    CProvince* calm = City(20);
    CProvince* restless = City(21);
    restless->revoltRiskModifier = 6;
    ASSERT_GT(restless->GetRevoltRisk(), calm->GetRevoltRisk());
    CAIBuildBailiffPlan bailiff(*king);
    bailiff.Evaluate();
    EXPECT_EQ(bailiff.GetTargetProvince(), calm);
    calm->city->improvements[2] = restless->city->improvements[2] = 1;
    CAIBuildCourthousePlan courthouse(*king);
    courthouse.Evaluate();
    EXPECT_EQ(courthouse.GetTargetProvince(), restless);
    CAIBuildCityRightsPlan rights(*king);
    rights.Evaluate();
    EXPECT_EQ(rights.GetTargetProvince(), calm);
}

// A province on the border counts +5 for a fortress and -5 for the
// income-based plans. The general's area lists the inland city first and
// the country's own list the border city first, so the list orders alone
// would choose the other way round.
TEST_F(Architect, AFortressSeeksTheBorderTheIncomeBasedPlansAvoidIt)
{
    country->GetInfraTech().level = 1;
    country->GetLandTech().level = 5;
    CProvince* border = City(21);
    CProvince* inland = City(20);
    CProvince* theirs = Province(Prov(22)->id, other, other);
    border->AddNeighbor({theirs->id, 0, 0});
    theirs->AddNeighbor({border->id, 0, 0});
    border->AddNeighbor({inland->id, 0, 0});
    inland->AddNeighbor({border->id, 0, 0});
    ASSERT_TRUE(border->IsBorder());
    ASSERT_FALSE(inland->IsBorder());
    auto* area = new CGXLandArea;
    for (CProvince* p : {inland, border}) {
        area->provinces.Append(p);
        p->ownerArea = area;
    }
    king->NotifyLandAreaAdded(*area);
    ASSERT_FALSE(king->GetGenerals().IsEmpty());

    CAIBuildFortressPlan fortress(*king);
    fortress.Evaluate();
    EXPECT_EQ(fortress.GetTargetProvince(), border);
    CAIBuildBailiffPlan bailiff(*king);
    bailiff.Evaluate();
    EXPECT_EQ(bailiff.GetTargetProvince(), inland);

    ProcessNowQueue();
    for (CProvince* p : {inland, border})
        p->ownerArea = nullptr;
    area->Cleanup();
    delete area;
}

// A barrack goes to a general's base: the area's provinces and neighbour
// areas count one each, the capital's area 10 more, so the capital's lone
// province beats an area of three.
TEST_F(Architect, ABarrackGoesToTheBaseOfTheCapitalsAreaBeforeABiggerOne)
{
    country->GetLandTech().level = 41;
    std::vector<CGXLandArea*> areas;
    auto area = [&](std::initializer_list<int> ids) {
        auto* a = new CGXLandArea;
        for (int id : ids) {
            CProvince* p = City(id);
            a->provinces.Append(p);
            p->ownerArea = a;
        }
        areas.push_back(a);
        return a;
    };
    CGXLandArea* big = area({20, 21, 22});
    CGXLandArea* home = area({30});
    country->m_nCapital = 30;
    ASSERT_TRUE(home->HasCapital());
    ASSERT_FALSE(big->HasCapital());
    king->NotifyLandAreaAdded(*big);
    king->NotifyLandAreaAdded(*home);
    ASSERT_NE(king->GetGeneralBase(*big), nullptr);
    ASSERT_EQ(king->GetGeneralBase(*home), CProvince::GetProvince(30));

    CAIBuildBarrackPlan barrack(*king);
    barrack.Evaluate();
    EXPECT_EQ(barrack.GetProvinceID(), 30);
    // The capital moved into the bigger area: its base.
    country->m_nCapital = 20;
    barrack.Evaluate();
    EXPECT_EQ(barrack.GetTargetProvince(), king->GetGeneralBase(*big));

    ProcessNowQueue();
    for (CGXLandArea* a : areas) {
        for (CProvince* p : a->provinces)
            p->ownerArea = nullptr;
        a->Cleanup();
        delete a;
    }
}

// A shipyard goes to an admiral's base: the sea area's provinces and
// neighbour areas count one each, 10 more when the capital's area borders
// the sea, so the capital's small sea beats a bigger one.
TEST_F(Architect, AShipyardGoesToTheBaseOnTheCapitalsSeaBeforeABiggerOne)
{
    country->GetNavalTech().level = 11;
    std::vector<CGXOwnerArea*> areas;
    std::vector<CProvince*> touched;
    auto area = [&](CGXOwnerArea* a, std::initializer_list<int> ids, bool sea) {
        for (int id : ids) {
            CProvince* p = sea ? Prov(id) : City(id, 8);
            if (sea)
                p->terrain = kTerrainSea;
            a->provinces.Append(p);
            p->ownerArea = a;
            touched.push_back(p);
        }
        areas.push_back(a);
        return a;
    };
    auto border = [](CGXOwnerArea* a, CGXOwnerArea* b) {
        a->neighbors.Append(new CGXNeighborArea{b, 1});
        b->neighbors.Append(new CGXNeighborArea{a, 1});
    };
    auto port = [](int id, int zone) {
        CProvince* p = CProvince::GetProvince(id);
        p->port = new CGXPort;
        p->portSeaZone = zone;
    };
    CGXOwnerArea* homeLand = area(new CGXLandArea, {20}, false);
    CGXOwnerArea* farLand = area(new CGXLandArea, {30}, false);
    auto* homeSea = static_cast<CGXSeaArea*>(area(new CGXSeaArea, {40}, true));
    auto* bigSea = static_cast<CGXSeaArea*>(area(new CGXSeaArea, {50, 51, 52}, true));
    border(homeLand, homeSea);
    border(farLand, bigSea);
    port(20, 40);
    port(30, 50);
    country->m_nCapital = 20;
    // The test king records sea areas only: its own admirals are the king's.
    king->CAIKing::NotifySeaAreaAdded(*bigSea);
    king->CAIKing::NotifySeaAreaAdded(*homeSea);
    ASSERT_EQ(king->GetAdmiralBase(*homeSea), CProvince::GetProvince(20));
    ASSERT_EQ(king->GetAdmiralBase(*bigSea), CProvince::GetProvince(30));

    CAIBuildShipyardPlan shipyard(*king);
    shipyard.Evaluate();
    EXPECT_EQ(shipyard.GetProvinceID(), 20);
    // The capital moved beside the bigger sea: its base.
    country->m_nCapital = 30;
    shipyard.Evaluate();
    EXPECT_EQ(shipyard.GetProvinceID(), 30);

    ProcessNowQueue();
    for (CProvince* p : touched) {
        p->ownerArea = nullptr;
        delete p->port;
        p->port = nullptr;
        p->portSeaZone = 0;
    }
    for (CGXOwnerArea* a : areas) {
        a->Cleanup();
        delete a;
    }
}

TEST_F(Architect, WithoutAQualifyingProvinceAPlanIsImpossible)
{
    country->GetInfraTech().level = 1;
    CAIBuildBailiffPlan bailiff(*king);
    bailiff.Evaluate();
    EXPECT_LT(bailiff.GetPriority(), -0.1f);
    country->GetNavalTech().level = 0;
    CAIBuildShipyardPlan shipyard(*king);
    shipyard.Evaluate();
    EXPECT_FLOAT_EQ(shipyard.GetPriority(), -1.0f);
    CAIBuildFortressPlan fortress(*king);  // no general, no area
    fortress.Evaluate();
    EXPECT_FLOAT_EQ(fortress.GetPriority(), -1.0f);
}

TEST_F(Architect, MoneyHalfAThousandthShortOfThePriceStillBuilds)
{
    country->GetInfraTech().level = 1;
    City(20);
    TestMinister& minister = *new TestMinister(*king, "minister");
    minister.Create(static_cast<CAIAgent&>(*king));
    king->AddAgent(minister);
    auto& plan = Started<CAIBuildBailiffPlan>(*king, minister);
    const float price = country->GetBailiffPrice();
    ASSERT_GT(price, 1.0f);
    EXPECT_FLOAT_EQ(plan.GetRequestedMoney(), price);

    plan.AddMoney(price - 0.01f);
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(plan.IsActive());
    plan.RemoveMoney(plan.GetMoney());
    plan.AddMoney(price - 0.0005f);
    EXPECT_EQ(Orders(), std::vector<int>{20});
    EXPECT_TRUE(plan.IsFinished());
}

TEST_F(Architect, ABuildingIsPaidOnceFromTheKingsPool)
{
    country->GetInfraTech().level = 1;
    City(20);
    TestMinister& minister = *new TestMinister(*king, "minister");
    minister.Create(static_cast<CAIAgent&>(*king));
    king->AddAgent(minister);
    king->RemoveMoney(king->GetMoney());
    auto& plan = Started<CAIBuildBailiffPlan>(*king, minister);
    const float price = country->GetBailiffPrice();
    ASSERT_GT(price, 1.0f);
    const float treasury = country->m_fTreasury;

    king->AddMoney(price + 100.0f);
    king->HandleRequest(AI_RESOURCE_MONEY);
    EXPECT_EQ(Orders(), std::vector<int>{20});
    EXPECT_TRUE(plan.IsFinished());
    ProcessNowQueueWithPurchases();
    // The treasury paid the price once, and the king's pool with it.
    EXPECT_FLOAT_EQ(country->m_fTreasury, treasury - price);
    EXPECT_NEAR(king->GetMoney(), 100.0f, 0.01f);
}

TEST_F(Architect, ATargetThatStoppedQualifyingIsReplacedOrThePlanCancelled)
{
    country->GetInfraTech().level = 1;
    CProvince* first = City(20);
    City(21);
    TestMinister& minister = *new TestMinister(*king, "minister");
    minister.Create(static_cast<CAIAgent&>(*king));
    king->AddAgent(minister);

    auto& plan = Started<CAIBuildBailiffPlan>(*king, minister);
    ASSERT_EQ(plan.GetProvinceID(), 20);
    first->city->improvements[2] = 1;  // built meanwhile
    plan.AddMoney(plan.GetRequestedMoney());
    EXPECT_EQ(Orders(), std::vector<int>{21});
    EXPECT_TRUE(plan.IsFinished());

    auto& second = Started<CAIBuildBailiffPlan>(*king, minister);
    ASSERT_EQ(second.GetProvinceID(), 21);
    CProvince::GetProvince(21)->city->improvements[2] = 1;
    second.AddMoney(second.GetRequestedMoney());
    EXPECT_EQ(Orders().size(), 1u);
    EXPECT_TRUE(second.IsCanceled());
}

// The bailiff plan that follows one which had to choose again at its build
// takes the province of that choice: in every state here it is the province,
// and the priority, that choosing in full gives. A plan that built where it
// first chose hands nothing, and the next one chooses in full.
TEST_F(Architect, TheBailiffAfterOneThatChoseAgainGoesWhereAFullChoiceGoes)
{
    country->GetInfraTech().level = 1;  // the bailiff only: every retry begins with it
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 24; ++round) {
        const bool choseAgain = round % 2 == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << (choseAgain ? ", chose again" : ", built first choice"));
        std::vector<CProvince*> cities;
        const int n = 3 + static_cast<int>(next(4));
        for (int i = 0; i < n; ++i) {
            // Few distinct incomes, so that equal scores come up.
            CProvince* p = City(100 + round * 10 + i, 2 + static_cast<int>(next(4)));
            p->city->fortress.SetLevel(static_cast<int>(next(3)));
            cities.push_back(p);
        }
        ASSERT_TRUE(architect->Retry());
        ASSERT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
        auto& first = static_cast<CAIBuildBailiffPlan&>(*Running());
        CProvince* target = first.GetTargetProvince();
        ASSERT_NE(target, nullptr);
        if (choseAgain) {
            target->city->improvements[2] = 1;  // built meanwhile
        } else {
            // Another province has become the best; the plan's own still
            // qualifies and is built.
            for (CProvince* p : cities)
                if (p != target) {
                    p->income += 20;
                    break;
                }
        }
        first.AddMoney(first.GetRequestedMoney());
        ASSERT_TRUE(first.IsFinished());

        CAIBuildBailiffPlan full(*king);
        full.Evaluate();
        ASSERT_GT(full.GetPriority(), -0.1f);
        ASSERT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
        auto& second = static_cast<CAIBuildBailiffPlan&>(*Running());
        EXPECT_EQ(second.GetProvinceID(), full.GetProvinceID());
        EXPECT_FLOAT_EQ(second.GetPriority(), full.GetPriority());
        if (!choseAgain)
            EXPECT_NE(second.GetTargetProvince(), target);
        // Out of the later rounds' way: no longer ours, and the plan ended
        // with nothing left to start.
        for (CProvince* p : cities)
            p->owner = other;
        country->m_ownedProvinces.RemoveAll();
        Running()->Cancel();
        ASSERT_EQ(RunningType(), -1);
    }
}

// A bailiff plan cancelled at its build because no province is left: the
// retry its end starts goes on to the other kinds (a courthouse where the
// bailiff stands) or, with nothing else, waits for its tick; and that
// knowledge ends with the retry, so a later one takes a new city again.
TEST_F(Architect, ABailiffThatFoundNoProvinceAtItsBuildLeavesTheLaterChoicesFree)
{
    struct Row {
        const char* name;
        int infra;
        int expected;  // what the retry after the cancel starts
    } const rows[] = {
        {"bailiff only: nothing, a tick waits", 1, -1},
        {"with courthouses: a courthouse", 5, AI_PLAN_BUILD_COURTHOUSE},
    };
    int id = 300;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        country->GetInfraTech().level = row.infra;
        country->m_fInflation = 0.0f;
        CProvince* p = City(id++);
        p->city->improvements[3] = 1;  // city rights stand: no draw decides
        ASSERT_TRUE(architect->Retry());
        ASSERT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
        auto& plan = static_cast<CAIBuildBailiffPlan&>(*Running());
        p->city->improvements[2] = 1;  // built meanwhile, and no other city
        const size_t ticks = Ticks().size();
        plan.AddMoney(plan.GetRequestedMoney());
        ASSERT_TRUE(plan.IsCanceled());
        EXPECT_EQ(RunningType(), row.expected);
        EXPECT_EQ(Ticks().size(), ticks + (row.expected == -1 ? 1 : 0));
        if (Running()) {
            p->city->improvements[4] = 1;
            Running()->Cancel();
        }
        ASSERT_EQ(RunningType(), -1);

        CProvince* fresh = City(id++);
        EXPECT_TRUE(architect->Retry());
        ASSERT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
        EXPECT_EQ(static_cast<CAIBuildBailiffPlan&>(*Running()).GetTargetProvince(), fresh);
        ASSERT_NO_FATAL_FAILURE(OutOfTheNextRowsWay({p, fresh}));
    }
}

// A courthouse or city-rights plan whose province stopped qualifying ends at
// its build in one of two ways, and the retry its end starts knows only what
// that end proves: that its kind has nowhere left, when it was cancelled
// there; nothing, when it chose another province and built. So the retry
// starts what a full choice of that moment gives: the same kind again where
// it built elsewhere (its order still waits for the host), the other kind
// where a new city allows it. The cities keep their bailiffs, so the bailiff
// never goes first; whatever the draws, the cascade reaches both kinds.
TEST_F(Architect, ACourthouseOrCityRightsThatChoseAgainAtItsBuildHandsOnOnlyWhatItLearnt)
{
    enum End { kBuiltElsewhere, kNoneLeft };
    struct Row {
        const char* name;
        int kind;        // of the plan that ends at its build
        int otherKind;   // the kind the new city allows
        End end;
    } const rows[] = {
        {"courthouse built in the second city: a courthouse there again", AI_PLAN_BUILD_COURTHOUSE, -1,
         kBuiltElsewhere},
        {"city rights built in the second city: city rights there again", AI_PLAN_BUILD_CITYRIGHTS, -1,
         kBuiltElsewhere},
        {"no courthouse left: city rights in the new city", AI_PLAN_BUILD_COURTHOUSE, AI_PLAN_BUILD_CITYRIGHTS,
         kNoneLeft},
        {"no city rights left: a courthouse in the new city", AI_PLAN_BUILD_CITYRIGHTS, AI_PLAN_BUILD_COURTHOUSE,
         kNoneLeft},
    };
    // The improvement each kind builds, and the province a plan of the kind
    // made now would choose.
    auto slot = [](int kind) { return kind == AI_PLAN_BUILD_COURTHOUSE ? 4 : 3; };
    auto fullChoice = [this](int kind) {
        if (kind == AI_PLAN_BUILD_COURTHOUSE) {
            CAIBuildCourthousePlan plan(*king);
            plan.Evaluate();
            return plan.GetTargetProvince();
        }
        CAIBuildCityRightsPlan plan(*king);
        plan.Evaluate();
        return plan.GetTargetProvince();
    };
    country->GetInfraTech().level = 5;  // bailiff, courthouse and city rights
    int id = 400;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Above four tenths a retry tries city rights before its draws as
        // well: after a city-rights plan that found none it passes more
        // tries of that kind by.
        country->m_fInflation = row.kind == AI_PLAN_BUILD_CITYRIGHTS ? 0.5f : 0.0f;
        const int otherSlot = row.kind == AI_PLAN_BUILD_COURTHOUSE ? 3 : 4;
        std::vector<CProvince*> cities;
        cities.push_back(City(id++, 6));
        if (row.end == kBuiltElsewhere)
            cities.push_back(City(id++, 4));
        for (CProvince* p : cities) {
            p->city->improvements[2] = 1;
            p->city->improvements[otherSlot] = 1;  // only the row's kind is open
        }
        ASSERT_TRUE(architect->Retry());
        ASSERT_EQ(RunningType(), row.kind);
        auto& plan = static_cast<CAIBuildingPlan&>(*Running());
        ASSERT_EQ(plan.GetTargetProvince(), cities[0]);

        cities[0]->city->improvements[slot(row.kind)] = 1;  // built meanwhile
        CProvince* expected = cities.back();
        if (row.end == kNoneLeft) {
            // A city won meanwhile, open to the other kind only.
            expected = City(id++);
            expected->city->improvements[2] = 1;
            expected->city->improvements[slot(row.kind)] = 1;
            cities.push_back(expected);
        }
        const size_t orders = Orders().size();
        plan.AddMoney(plan.GetRequestedMoney());
        if (row.end == kBuiltElsewhere) {
            ASSERT_TRUE(plan.IsFinished());
            ASSERT_EQ(Orders().size(), orders + 1);
            EXPECT_EQ(Orders().back(), expected->id);
        } else {
            ASSERT_TRUE(plan.IsCanceled());
            EXPECT_EQ(Orders().size(), orders);
        }

        const int next = row.end == kBuiltElsewhere ? row.kind : row.otherKind;
        ASSERT_EQ(fullChoice(next), expected);
        ASSERT_EQ(RunningType(), next);
        EXPECT_EQ(static_cast<CAIBuildingPlan&>(*Running()).GetTargetProvince(), expected);

        ASSERT_NO_FATAL_FAILURE(OutOfTheNextRowsWay(cities));
    }
}

// A run of bailiffs as in a game: each order is carried out by the host
// before the next plan gets its money, so the province the next plan began
// with is under construction by then and it chooses again at its build.
// Between the plans the world moves on (incomes change, a war cancels the
// plan that runs); whatever plan runs after each end is the one a full
// choice of that moment gives, never one from a choice made before.
TEST_F(Architect, InARunOfBailiffsEachPlanGoesWhereAFullChoiceOfItsMomentGoes)
{
    enum End { kMoney, kTargetBuiltMeanwhile, kWar };
    static constexpr End kEnds[] = {kMoney, kTargetBuiltMeanwhile, kWar, kMoney, kWar, kMoney, kTargetBuiltMeanwhile};
    country->GetInfraTech().level = 1;  // the bailiff only: every retry begins with it
    std::vector<CProvince*> cities;
    for (int i = 0; i < 12; ++i)
        cities.push_back(City(200 + i, 2 + (i * 7) % 5));
    ASSERT_TRUE(architect->Retry());

    int builds = 0;
    for (int step = 0; RunningType() == AI_PLAN_BUILD_BAILIFF && step < 40; ++step) {
        const End end = kEnds[step % std::size(kEnds)];
        SCOPED_TRACE(testing::Message() << "step " << step << ", end " << end);
        auto& plan = static_cast<CAIBuildBailiffPlan&>(*Running());
        CProvince* target = plan.GetTargetProvince();
        ASSERT_NE(target, nullptr);
        // The best of the moment moves: the province after the target gains.
        CProvince* gains = cities[(target->id - 200 + 1) % cities.size()];
        gains->income += 3;
        const size_t orders = Orders().size();
        switch (end) {
        case kMoney: plan.AddMoney(plan.GetRequestedMoney()); break;
        case kTargetBuiltMeanwhile:
            target->city->improvements[2] = 1;
            plan.AddMoney(plan.GetRequestedMoney());
            break;
        case kWar:
            AtWar(true);
            architect->NotifyWar(*country, *other);
            break;
        }
        if (end != kWar) {
            ASSERT_EQ(Orders().size(), orders + 1);
            ++builds;
        }

        CAIBuildBailiffPlan full(*king);
        full.Evaluate();
        if (full.GetPriority() < -0.1f) {
            EXPECT_EQ(RunningType(), -1);
        } else {
            ASSERT_EQ(RunningType(), AI_PLAN_BUILD_BAILIFF);
            auto& next = static_cast<CAIBuildBailiffPlan&>(*Running());
            EXPECT_EQ(next.GetProvinceID(), full.GetProvinceID());
            EXPECT_FLOAT_EQ(next.GetPriority(), full.GetPriority());
        }
        AtWar(false);
        // The host carries out the order: the city is under construction.
        ProcessNowQueueWithPurchases();
    }
    // Every city had its turn.
    EXPECT_EQ(RunningType(), -1);
    EXPECT_GE(builds, 8);
}

// The provinces the fortress, barrack and shipyard plans choose: they look
// only where the king has generals (admirals), and score the generals'
// (admirals') areas, not the provinces' income alone.
class BuildingChoice : public Architect {
protected:
    BuildingChoice()
    {
        country->m_pTechnology->land.level = 41;   // conscription centres
        country->m_pTechnology->naval.level = 11;  // shipyards
    }
    ~BuildingChoice() override
    {
        ProcessNowQueue();
        for (CGXOwnerArea* a : areas) {
            a->Cleanup();
            delete a;
        }
        for (int id : touchedHere) {
            CProvince* p = CProvince::GetProvince(id);
            delete p->port;
            p->port = nullptr;
            p->portSeaZone = 0;
            p->ownerArea = nullptr;
            p->shoreSea = 0;
        }
    }
    CProvince* Zone(int id)
    {
        CProvince* p = Prov(id);
        p->terrain = kTerrainSea;
        p->area = CGXAreaDB::kAreaSea;
        p->shoreSea = 1;
        return p;
    }
    static void Link(CProvince* a, CProvince* b)
    {
        a->AddNeighbor({b->id, 0, 0});
        b->AddNeighbor({a->id, 0, 0});
    }
    template <class Area>
    Area* MakeArea(std::initializer_list<CProvince*> provinces)
    {
        auto* a = new Area;
        for (CProvince* p : provinces) {
            a->provinces.Append(p);
            p->ownerArea = a;
        }
        areas.push_back(a);
        return a;
    }
    static void Border(CGXOwnerArea* a, CGXOwnerArea* b)
    {
        a->neighbors.Append(new CGXNeighborArea{b, 1});
        b->neighbors.Append(new CGXNeighborArea{a, 1});
    }
    static void Port(CProvince* p, CProvince* zone)
    {
        p->port = new CGXPort;
        p->portSeaZone = zone->id;
        Link(p, zone);
    }
    void Capital(CProvince* p)
    {
        for (CGXCity* c : country->m_cities)
            c->capital = 0;
        country->m_nCapital = p->id;
        p->isCapital = 1;
        p->city->capital = 1;
    }
    std::vector<CGXOwnerArea*> areas;
};

TEST_F(BuildingChoice, AFortressGoesToABorderProvinceOfAGeneralsArea)
{
    CProvince* inner = City(20, 10);
    CProvince* border = City(21, 10);
    CProvince* elsewhere = City(22, 40);  // richer, but no general's
    Prov(23);
    Province(23, other, other);
    Link(border, CProvince::GetProvince(23));
    Capital(inner);
    king->AddGeneral(*MakeArea<CGXLandArea>({inner, border}));
    MakeArea<CGXLandArea>({elsewhere});
    ASSERT_TRUE(border->IsBorder());
    ASSERT_TRUE(country->CanExpandFortress(elsewhere->id));

    CAIBuildFortressPlan fortress(*king);
    fortress.Evaluate();
    EXPECT_EQ(fortress.GetTargetProvince(), border) << "a border counts 5 more for walls";
    CAIBuildBailiffPlan bailiff(*king);
    country->GetInfraTech().level = 1;
    bailiff.Evaluate();
    EXPECT_EQ(bailiff.GetTargetProvince(), elsewhere) << "the income-based plans look everywhere";

    // A barrack in the inner province adds 10, more than the border's 5.
    inner->city->improvements[1] = 1;
    fortress.Evaluate();
    EXPECT_EQ(fortress.GetTargetProvince(), inner);
    // A province whose walls cannot grow is passed over.
    inner->city->fortress.increase = 1;
    fortress.Evaluate();
    EXPECT_EQ(fortress.GetTargetProvince(), border);
    inner->city->fortress.increase = 0;
}

TEST_F(BuildingChoice, ABarrackGoesToTheBaseOfTheBestScoredGeneralsArea)
{
    // Area X: the capital alone; area Y: three provinces; both border each
    // other; area Z (no general) holds a third city.
    CProvince* x = City(30, 10);
    CProvince* y1 = City(31, 10);
    CProvince* y2 = City(32, 5);
    CProvince* y3 = City(33, 5);
    CProvince* z = City(34, 10);
    Capital(x);
    CGXLandArea* X = MakeArea<CGXLandArea>({x});
    CGXLandArea* Y = MakeArea<CGXLandArea>({y1, y2, y3});
    CGXLandArea* Z = MakeArea<CGXLandArea>({z});
    Border(X, Y);
    king->AddGeneral(*X);
    king->AddGeneral(*Y);
    ASSERT_EQ(king->GetGeneralBase(*X), x);
    ASSERT_EQ(king->GetGeneralBase(*Y), y1);

    CAIBuildBarrackPlan barrack(*king);
    // X: 1 province + 1 neighbour + 10 for the capital = 12; Y: 3 + 1 = 4.
    barrack.Evaluate();
    EXPECT_EQ(barrack.GetTargetProvince(), x);
    // The capital moved to Z: X 2, Y 4.
    Capital(z);
    barrack.Evaluate();
    EXPECT_EQ(barrack.GetTargetProvince(), y1);
    // Y's base raises fewer than 10 men: 4 - 5 = -1, below X's 2.
    y1->income = 0;
    ASSERT_LT(country->GetProvincialLimit(y1->id), 10);
    barrack.Evaluate();
    EXPECT_EQ(barrack.GetTargetProvince(), x);
    // A base that has its barrack already is skipped.
    x->city->improvements[1] = 1;
    barrack.Evaluate();
    EXPECT_EQ(barrack.GetTargetProvince(), y1);
    // Without the technology, no barrack at all.
    country->m_pTechnology->land.level = 40;
    barrack.Evaluate();
    EXPECT_FLOAT_EQ(barrack.GetPriority(), -1.0f);
}

TEST_F(BuildingChoice, AShipyardGoesToTheBaseOfTheBestScoredAdmiralsSea)
{
    // Sea S1 (one zone) borders the capital's area X; sea S2 (two zones)
    // borders areas Y and Z.
    CProvince* x = City(40, 10);
    CProvince* y = City(41, 10);
    CProvince* z = City(42, 10);
    CProvince* s1 = Zone(50);
    CProvince* s2a = Zone(51);
    CProvince* s2b = Zone(52);
    Port(x, s1);
    Port(y, s2a);
    Port(z, s2b);
    Capital(x);
    CGXLandArea* X = MakeArea<CGXLandArea>({x});
    CGXLandArea* Y = MakeArea<CGXLandArea>({y});
    CGXLandArea* Z = MakeArea<CGXLandArea>({z});
    CGXSeaArea* S1 = MakeArea<CGXSeaArea>({s1});
    CGXSeaArea* S2 = MakeArea<CGXSeaArea>({s2a, s2b});
    Border(S1, X);
    Border(S2, Y);
    Border(S2, Z);
    king->AddAdmiral(*S1);
    king->AddAdmiral(*S2);
    ASSERT_EQ(king->GetAdmiralBase(*S1), x);
    ASSERT_EQ(king->GetAdmiralBase(*S2), y);

    CAIBuildShipyardPlan shipyard(*king);
    // S1: 1 zone + 1 neighbour + 10 beside the capital's area = 12; S2: 2 + 2.
    shipyard.Evaluate();
    EXPECT_EQ(shipyard.GetTargetProvince(), x);
    // The capital moved to Z, whose area borders S2: S2 14, S1 2.
    Capital(z);
    shipyard.Evaluate();
    EXPECT_EQ(shipyard.GetTargetProvince(), y);
    // A base too poor for a shipyard is skipped; the other admiral's is taken.
    y->income = 5;
    shipyard.Evaluate();
    EXPECT_EQ(shipyard.GetTargetProvince(), x);
    // No admiral's base qualifies: impossible.
    x->city->improvements[0] = 1;
    shipyard.Evaluate();
    EXPECT_FLOAT_EQ(shipyard.GetPriority(), -1.0f);
}

}  // namespace
}  // namespace aitest
