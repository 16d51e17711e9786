// Resource requests and their serving by the king.
#include <gtest/gtest.h>

#include <algorithm>

#include "AIFixture.h"
#include "session/EventClasses.h"

namespace aitest {
namespace {

constexpr int A = 10;

class Requests : public AIFixture {
protected:
    Requests()
    {
        country = Computer(A);
        king = country->GetKing();
        country->m_fTreasury = 1000.0f;
    }
    // A plan that holds money: the king gives it and records the owner.
    TestPlan& Holder(const std::string& tag, float priority, float money)
    {
        TestPlan& p = Plan(*king, tag, priority);
        king->AddMoney(money);
        king->GiveMoney(p, money);
        return p;
    }
    float Wanted(TestPlan& p, AIResourceType t) { return p.GetRequest(t) ? p.GetRequest(t)->GetValue() : 0.0f; }

    CGXAI* country = nullptr;
    CAIKing* king = nullptr;
};

TEST_F(Requests, EqualPrioritiesAreServedInArrivalOrderAndAHigherOneFirst)
{
    TestPlan& first = Plan(*king, "first", 5.0f);
    TestPlan& second = Plan(*king, "second", 5.0f);
    king->RequestMoney(first, 10.0f);
    king->RequestMoney(second, 10.0f);
    TestPlan& urgent = Plan(*king, "urgent", 9.0f);
    king->RequestMoney(urgent, 10.0f);
    king->AddMoney(20.0f);
    king->HandleRequest(AI_RESOURCE_MONEY);
    EXPECT_FLOAT_EQ(urgent.money, 10.0f);
    EXPECT_FLOAT_EQ(first.money, 10.0f);
    EXPECT_FLOAT_EQ(second.money, 0.0f);
    EXPECT_EQ(king->GetRequestList(AI_RESOURCE_MONEY).GetSize(), 1);  // the fulfilled ones are gone
}

TEST_F(Requests, TakingFromOwners)
{
    struct Case {
        const char* why;
        float requester;
        float taken;
    };
    const Case cases[] = {
        {"within 0.1 of the owner", 10.05f, 0.0f},
        {"more than 0.1 above", 10.2f, 30.0f},
    };
    for (const Case& c : cases) {
        TestPlan& owner = Holder("owner", 10.0f, 50.0f);
        TestPlan& asker = Plan(*king, "asker", c.requester);
        king->RequestMoney(asker, 30.0f);
        king->HandleRequest(AI_RESOURCE_MONEY);
        EXPECT_FLOAT_EQ(asker.money, c.taken) << c.why;
        EXPECT_FLOAT_EQ(owner.money, 50.0f - c.taken) << c.why;
        // The loser files what it lost again at its own priority.
        EXPECT_FLOAT_EQ(Wanted(owner, AI_RESOURCE_MONEY), c.taken) << c.why;
        king->CancelMyRequests(owner);
        king->CancelMyRequests(asker);
        king->HandleRequest(AI_RESOURCE_MONEY);
    }
}

TEST_F(Requests, TheOwnerWalkStopsAtTheFirstOwnerTooCloseToTheRequest)
{
    TestPlan& low = Holder("low", 2.0f, 10.0f);
    TestPlan& close = Holder("close", 5.95f, 100.0f);
    TestPlan& asker = Plan(*king, "asker", 6.0f);
    king->RequestMoney(asker, 50.0f);
    king->HandleRequest(AI_RESOURCE_MONEY);
    EXPECT_FLOAT_EQ(asker.money, 10.0f);
    EXPECT_FLOAT_EQ(low.money, 0.0f);
    EXPECT_FLOAT_EQ(close.money, 100.0f);
    EXPECT_FLOAT_EQ(Wanted(asker, AI_RESOURCE_MONEY), 40.0f);
}

TEST_F(Requests, MaintainCashKeepsThePoolWithinTheTreasury)
{
    country->m_fTreasury = 100.0f;
    Holder("holder", 1.0f, 80.0f);
    king->RemoveMoney(king->GetMoney());
    king->AddMoney(50.0f);
    EXPECT_FLOAT_EQ(king->GetMoney(), 20.0f);
}

TEST_F(Requests, WhoMayAskBeforeStarting)
{
    TestPlan& unstarted = Plan(*king, "unstarted", 1.0f, false);
    king->RequestMoney(unstarted, 5.0f);
    king->RequestColonists(unstarted, 1.0f);
    king->RequestMerchants(unstarted, 1.0f);
    EXPECT_EQ(unstarted.GetRequest(AI_RESOURCE_MONEY), nullptr);
    EXPECT_EQ(unstarted.GetRequest(AI_RESOURCE_COLONISTS), nullptr);
    ASSERT_NE(unstarted.GetRequest(AI_RESOURCE_MERCHANTS), nullptr);
    EXPECT_FLOAT_EQ(Wanted(unstarted, AI_RESOURCE_MERCHANTS), 1.0f);
}

TEST_F(Requests, ABarrackAskedTwiceIsOneRequestForTheSecondProvince)
{
    TestPlan& p = Plan(*king, "builder", 1.0f);
    king->RequestBarrack(p, *Prov(3));
    king->RequestBarrack(p, *Prov(4));
    EXPECT_EQ(king->GetRequestList(AI_RESOURCE_BARRACK).GetSize(), 1);
    auto* r = static_cast<CAIBuildRequest*>(p.GetRequest(AI_RESOURCE_BARRACK));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetProvince(), Prov(4));
    EXPECT_TRUE(king->IsTickPending(AI_RESOURCE_BARRACK));
}

TEST_F(Requests, AManpowerTickDoesNothingAndAnUnknownKindIsConsumed)
{
    TestPlan& p = Plan(*king, "asker", 1.0f);
    king->RequestMoney(p, 5.0f);
    for (int kind : {1, 9, -1}) {
        CGXTickResourceEvent e(_CGXEVT_TICK_RESOURCE_, king->GetID());
        e.GetData()->resource = kind;
        EXPECT_EQ(king->Update(&e), 3);
    }
    EXPECT_EQ(king->GetRequestList(AI_RESOURCE_MONEY).GetSize(), 1);
    EXPECT_FLOAT_EQ(Wanted(p, AI_RESOURCE_MONEY), 5.0f);
}

TEST_F(Requests, AValueNeverFallsBelowZeroAndKindsOutsideTheTableMakeNothing)
{
    TestPlan& p = Plan(*king, "p");
    CAIRequest* r = CAIRequest::Construct(&p, AI_RESOURCE_DIPLOMATS);
    static_cast<CAIValueRequest*>(r)->SetValue(-3.0f);
    EXPECT_FLOAT_EQ(r->GetValue(), 0.0f);
    EXPECT_TRUE(r->IsFullfilled());
    delete r;  // through the base class
    EXPECT_EQ(CAIRequest::Construct(&p, static_cast<AIResourceType>(9)), nullptr);
}

TEST_F(Requests, AKilledPlanLeavesNoRequestOrOwnership)
{
    TestPlan& p = Holder("leaving", 3.0f, 10.0f);
    king->RequestMoney(p, 5.0f);
    king->RemoveAgent(p);
    p.Kill();
    EXPECT_EQ(p.GetRequest(AI_RESOURCE_MONEY), nullptr);
    EXPECT_TRUE(king->GetOwnerList(AI_RESOURCE_MONEY).empty());
    ProcessNowQueue();
    king->HandleRequest(AI_RESOURCE_MONEY);
    EXPECT_TRUE(king->GetRequestList(AI_RESOURCE_MONEY).IsEmpty());
}

TEST_F(Requests, TheServingOrderIsByPriorityThenArrivalWhereverARequestJoins)
{
    // Asked in this order: ties, and higher ones arriving late.
    const float priorities[] = {5, 3, 5, 9, 3, 1, 9, 5, 0.5f, 7, 3, 1};
    std::vector<CAIPlan*> asked;
    for (float p : priorities) {
        asked.push_back(&Plan(*king, "asker", p));
        king->RequestMoney(*asked.back(), 1.0f);
    }
    auto byPriority = [](CAIPlan* a, CAIPlan* b) { return a->GetPriority() > b->GetPriority(); };
    std::vector<CAIPlan*> expected = asked;
    std::stable_sort(expected.begin(), expected.end(), byPriority);
    auto listed = [&] {
        std::vector<CAIPlan*> plans;
        for (CAIRequest* r : king->GetRequestList(AI_RESOURCE_MONEY))
            if (r && r->GetPlan() && !r->IsFullfilled())
                plans.push_back(r->GetPlan());
        return plans;
    };
    EXPECT_EQ(listed(), expected);

    // Seven coins go to the first seven in that order.
    king->AddMoney(7.0f);
    king->HandleRequest(AI_RESOURCE_MONEY);
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_FLOAT_EQ(expected[k]->GetMoney(), k < 7 ? 1.0f : 0.0f) << "place " << k;
    // They hold money now: owners, lowest priority first, ties as served.
    std::vector<CAIPlan*> owners(expected.begin(), expected.begin() + 7);
    std::stable_sort(owners.begin(), owners.end(), [](CAIPlan* a, CAIPlan* b) { return a->GetPriority() < b->GetPriority(); });
    EXPECT_EQ(king->GetOwnerList(AI_RESOURCE_MONEY), owners);

    // A re-request made during a serving joins among its equals' followers:
    // after the 3s still waiting, before the 1s.
    TestPlan& rich = Holder("rich", 2.0f, 3.0f);
    TestPlan& urgent = Plan(*king, "urgent", 9.5f);
    king->RequestMoney(urgent, 3.0f);
    king->HandleRequest(AI_RESOURCE_MONEY);
    EXPECT_FLOAT_EQ(urgent.money, 3.0f);
    std::vector<CAIPlan*> waiting(expected.begin() + 7, expected.end());
    waiting.insert(waiting.begin() + 2, &rich);
    EXPECT_EQ(listed(), waiting);
}

}  // namespace
}  // namespace aitest
