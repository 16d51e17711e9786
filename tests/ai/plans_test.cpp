// The king's money plans: boosts, manufactories and missionaries.
#include <gtest/gtest.h>

#include "AIFixture.h"
#include "ai/BoostPlan.h"
#include "ai/ManufactoryPlan.h"
#include "ai/MissionaryPlan.h"
#include "session/EventClasses.h"
#include "world/City.h"

namespace aitest {
namespace {

constexpr int A = 10, B = 11, C = 12;

// A king that counts what its manufactory plans tell it.
class CountingKing : public RecordingKing {
public:
    using RecordingKing::RecordingKing;
    void NotifyManufacturyStarted(int p) override
    {
        started.push_back(p);
        RecordingKing::NotifyManufacturyStarted(p);
    }
    void NotifyManufacturyCancelled(int p) override
    {
        cancelled.push_back(p);
        RecordingKing::NotifyManufacturyCancelled(p);
    }
    std::vector<int> started, cancelled;
};

// A plan that counts the cancels reaching it.
class CancelCounter : public TestPlan {
public:
    using TestPlan::TestPlan;
    void Cancel() override
    {
        ++cancels;
        TestPlan::Cancel();
    }
    int cancels = 0;
};

class Plans : public AIFixture {
protected:
    Plans()
    {
        country = new CGXAI(A);
        CGXCountry::_pCountry[A] = country;
        king = new CountingKing(*country);
        king->Create();
        king->Start();
        country->SetKing(king);
        country->m_fTreasury = 1000.0f;
        other = new CGXCountry(B);
        CGXCountry::_pCountry[B] = other;
        third = new CGXCountry(C);
        CGXCountry::_pCountry[C] = third;
    }
    template <class P>
    P& Under(CAIAgent& parent, P* plan)
    {
        plan->Create(parent);
        parent.AddAgent(*plan);
        return *plan;
    }
    // What the king hands out today from its pool.
    void Deliver(float amount)
    {
        king->AddMoney(amount);
        king->HandleRequest(AI_RESOURCE_MONEY);
    }
    int Boosts() const { return Count(_CGXEVT_REQ_BOOST_INVESTMENT_, true); }

    CGXAI* country = nullptr;
    CountingKing* king = nullptr;
    CGXCountry* other = nullptr;
    CGXCountry* third = nullptr;
};

TEST_F(Plans, ABoostBuysOnlyWithTheWholeSum)
{
    struct Case {
        const char* why;
        std::vector<float> deliveries;
        bool bought;
    };
    const Case cases[] = {
        {"150 and then 50: bought at the second delivery", {150.0f, 50.0f}, true},
        {"199.99 keeps waiting: no tolerance", {199.99f}, false},
    };
    for (const Case& c : cases) {
        worldtest::DeliveredList().clear();
        auto& plan = Under(*king, new CAIBoostStabilityPlan(*king));
        plan.Start();
        EXPECT_FLOAT_EQ(plan.GetMoneyNeeded(), 200.0f) << c.why;
        for (size_t i = 0; i < c.deliveries.size(); ++i) {
            Deliver(c.deliveries[i]);
            gEventScheduler.ProcessAll();  // the order is posted
            const bool last = i + 1 == c.deliveries.size();
            EXPECT_EQ(Boosts(), last && c.bought ? 1 : 0) << c.why << ", delivery " << i;
        }
        EXPECT_EQ(plan.IsFinished(), c.bought) << c.why;
        if (c.bought) {
            EXPECT_FLOAT_EQ(plan.GetMoney(), 0.0f) << c.why;
        } else {
            EXPECT_NEAR(plan.GetMoney(), 199.99f, 0.001f) << c.why;
            EXPECT_TRUE(plan.IsActive()) << c.why;
            plan.Cancel();
        }
        ProcessNowQueue();
        king->HandleRequest(AI_RESOURCE_MONEY);
    }
}

TEST_F(Plans, ABoostTheCountryMayNoLongerBuyGivesTheMoneyBack)
{
    country->m_pTechnology->land.SetBoostedNow();  // a year to wait
    auto& plan = Under(*king, new CAIBoostLandTechPlan(*king));
    plan.Start();
    Deliver(200.0f);
    gEventScheduler.ProcessAll();
    EXPECT_TRUE(plan.IsCanceled());
    EXPECT_EQ(Boosts(), 0);
    EXPECT_FLOAT_EQ(king->GetMoney(), 200.0f);
    ProcessNowQueue();
}

class Manufactories : public Plans {
protected:
    CAIBuildManufactoryPlan& Manufactory(int province = 40, CGXProductionFacility kind = 5)
    {
        auto& plan = Under(*king, new CAIBuildManufactoryPlan(*king));
        plan.Create(*king, province, kind);
        plan.Start();
        return plan;
    }
};

TEST_F(Manufactories, OnlyAWarOfItsOwnCountryCancelsThePlan)
{
    auto& plan = Manufactory();
    EXPECT_GT(plan.GetCost(), 0.0f);
    ASSERT_NE(plan.GetRequest(AI_RESOURCE_MONEY), nullptr);
    CAIRouter::NotifyWar(*other, *third);
    EXPECT_TRUE(plan.IsActive());
    EXPECT_TRUE(king->cancelled.empty());
    CAIRouter::NotifyWar(*other, *country);
    EXPECT_TRUE(plan.IsCanceled());
    EXPECT_EQ(king->cancelled, std::vector<int>{40});
    // The plan asks for nothing more and hears of no further war.
    EXPECT_EQ(plan.GetRequest(AI_RESOURCE_MONEY), nullptr);
    CAIRouter::NotifyWar(*country, *third);
    EXPECT_EQ(king->cancelled.size(), 1u);
    ProcessNowQueue();
}

TEST_F(Manufactories, ACancelReachesEachSubPlanOnce)
{
    auto& plan = Manufactory();
    auto& first = Under(plan, new CancelCounter(*king, "first"));
    auto& second = Under(plan, new CancelCounter(*king, "second"));
    first.Start();
    second.Start();
    // Two wars on one day, and a sub-plan failing on its own afterwards.
    CAIRouter::NotifyWar(*country, *other);
    CAIRouter::NotifyWar(*third, *country);
    plan.Cancel();
    EXPECT_EQ(first.cancels, 1);
    EXPECT_EQ(second.cancels, 1);
    EXPECT_EQ(king->cancelled.size(), 1u);
    EXPECT_TRUE(plan.GetSubAgents().IsEmpty());
    ProcessNowQueue();
}

TEST_F(Manufactories, TheWholePriceBuildsWhenAllowedAndGivesUpWhenNot)
{
    struct Case {
        const char* why;
        int province;
        int infra;  // goods manufactories need level 6
    };
    ChargePurchases();
    for (const Case& c : {Case{"allowed", 40, 10}, Case{"the technology no longer allows it", 44, 0}}) {
        const bool allowed = c.infra >= 6;
        worldtest::DeliveredList().clear();
        king->started.clear();
        king->cancelled.clear();
        Province(c.province, country, country);
        Town(c.province);
        country->m_pTechnology->infra.level = c.infra;
        country->m_fTreasury = 10000.0f;
        king->RemoveMoney(king->GetMoney());
        auto& plan = Under(*king, new CAIBuildManufactoryPlan(*king));
        plan.Create(*king, c.province, 5);
        // Before the next manufactory the king chooses meanwhile.
        plan.SetPriority(1000.0f);
        plan.Start();
        const float cost = plan.GetCost();
        Deliver(cost - 1.0f);
        EXPECT_TRUE(plan.IsActive()) << c.why;
        Deliver(1.0f);
        EXPECT_EQ(Count(_CGXEVT_REQ_BUILD_FACILITY_, true), allowed ? 1 : 0) << c.why;
        EXPECT_EQ(king->started, allowed ? std::vector<int>{c.province} : std::vector<int>{}) << c.why;
        EXPECT_EQ(king->cancelled, allowed ? std::vector<int>{} : std::vector<int>{c.province}) << c.why;
        EXPECT_FALSE(plan.IsActive()) << c.why;
        ProcessNowQueue();
        // Bought: the price is spent, once; given up: it is the king's again.
        EXPECT_NEAR(king->GetMoney(), allowed ? 0.0f : cost, 0.01f) << c.why;
        country->m_ownedProvinces.RemoveAll();
        country->m_controlledProvinces.RemoveAll();
    }
}

TEST_F(Manufactories, ABoughtManufactoryIsPaidOnceFromTheKingsPool)
{
    Province(47, country, country);
    Town(47);
    country->m_pTechnology->infra.level = 10;
    ChargePurchases();
    king->RemoveMoney(king->GetMoney());
    auto& plan = Under(*king, new CAIBuildManufactoryPlan(*king));
    plan.Create(*king, 47, 5);
    plan.SetPriority(1000.0f);
    plan.Start();
    const float cost = plan.GetCost();
    ASSERT_GT(cost, 0.0f);
    const float treasury = 10.0f * cost;
    country->m_fTreasury = treasury;

    Deliver(cost + 100.0f);
    ASSERT_EQ(king->started, std::vector<int>{47});
    ProcessNowQueue();
    // The treasury paid the price once, and the king's pool with it: what
    // the king had beyond the price is still his to spend.
    EXPECT_FLOAT_EQ(country->m_fTreasury, treasury - cost);
    EXPECT_NEAR(king->GetMoney(), 100.0f, 0.01f);
}

// Sending a missionary (its outcome travels with it).
constexpr uint32_t kSendMissionaryEvent = 151;

class Missionaries : public Plans {
protected:
    Missionaries()
    {
        country->m_religion.religion = GXRELIGION_CATHOLIC;
        country->m_fMissionaries = 2.0f;
    }
    // An owned pagan city; its missionary chance is `chance`, or the
    // best there is (no taxes) when chance is 0.
    CProvince* Mission(int id, int chance = 0)
    {
        CProvince* p = Province(id, country, country);
        Town(id);
        // Pagans: neither a culture nor the reformation bears on the chance.
        p->religion = GXRELIGION_PAGAN;
        for (int income = 0; income < 400; ++income) {
            p->income = income;
            if (chance == 0 || country->GetMissionaryChance(id) == chance)
                return p;
        }
        ADD_FAILURE() << "no income gives chance " << chance;
        return p;
    }
    CAIMissionaryPlan& Missionary()
    {
        auto& plan = Under(*king, new CAIMissionaryPlan(*king));
        plan.Start();
        return plan;
    }
    int Sent() const { return Count(kSendMissionaryEvent, true); }
};

TEST_F(Missionaries, TheTarget)
{
    struct Case {
        const char* why;
        std::vector<int> chances;  // one city each, provinces 41, 42...
        float missionaries;
        int target;
    };
    const Case cases[] = {
        {"half a missionary chooses nothing", {0}, 0.5f, 0},
        {"chance 19 is never chosen", {19}, 2.0f, 0},
        {"the first of two equal scores", {0, 0}, 2.0f, 41},
        {"chance 19 loses to a likelier city after it", {19, 0}, 2.0f, 42},
    };
    for (const Case& c : cases) {
        int id = 41;
        for (int chance : c.chances)
            Mission(id++, chance);
        if (c.chances.front() == 19)
            ASSERT_EQ(country->GetMissionaryChance(41), 19) << c.why;
        country->m_fMissionaries = c.missionaries;
        EXPECT_EQ(Missionary().GetDesiredMissionaryTarget(), c.target) << c.why;
        country->m_ownedProvinces.RemoveAll();
        country->m_controlledProvinces.RemoveAll();
    }
}

TEST_F(Missionaries, AProvinceCostingFiveHundredOrMoreIsNeverChosen)
{
    CProvince* p = Mission(41);
    // A big city costs more; its crowd lowers the chance by 20 at most,
    // which the walls make up for.
    p->city->SetPopulation(100000.0f);
    p->city->fortress.SetLevel(3.0f);
    ASSERT_GE(country->GetMissionaryCost(41), 500.0f);
    ASSERT_GE(country->GetMissionaryChance(41), 20);
    EXPECT_EQ(Missionary().GetDesiredMissionaryTarget(), 0);
    p->city->SetPopulation(1000.0f);
    EXPECT_EQ(Missionary().GetDesiredMissionaryTarget(), 41) << "the same city, small";
}

TEST_F(Missionaries, ATickAsksForThePriceAndTheMoneySendsTheMissionaryAndReturnsTheRest)
{
    Mission(41);
    auto& plan = Missionary();
    EXPECT_TRUE(plan.IsActive());
    plan.NotifyTick(0);
    const float cost = country->GetMissionaryCost(41);
    EXPECT_EQ(plan.GetTarget(), 41);
    EXPECT_FLOAT_EQ(plan.GetMoneyRequested(), cost);
    EXPECT_FLOAT_EQ(plan.GetPriority(), country->GetYearlyMissionaries() * 25.0f);
    // More than the price arrives (the price fell meanwhile).
    plan.AddMoney(cost + 30.0f);
    EXPECT_EQ(Sent(), 1);
    EXPECT_NEAR(plan.GetMoney(), 0.0f, 0.001f);
    // The 30 went back to the king, whose pool the treasury bounds.
    EXPECT_LE(king->GetMoney() + plan.GetMoney(), country->m_fTreasury + 0.01f);
    EXPECT_GE(king->GetMoney(), 30.0f);
    EXPECT_FLOAT_EQ(plan.GetMoneyRequested(), 0.0f);
    // Money that arrives after it went sends nobody.
    plan.AddMoney(5.0f);
    EXPECT_EQ(Sent(), 1);
    plan.NotifyWar(*other, *third);
    EXPECT_FLOAT_EQ(plan.GetPriority(), 0.1f);
}

}  // namespace
}  // namespace aitest
