// Resource requests and their serving by the king.
#include <gtest/gtest.h>

#include <algorithm>

#include "AIFixture.h"
#include "session/EventClasses.h"
#include "world/City.h"
#include "world/Fortress.h"
#include "world/OwnerAreas.h"

namespace aitest {
namespace {

// Drives one computer country's king through filing, ordering, serving and withdrawing requests,
// with test plans as askers and owners. A plan's request waits in the king's list for its resource
// kind until HandleRequest serves that list, from the king's own pool or from plans of clearly
// lower priority that already hold the resource. The outcome is read back from the plans' money,
// the requests still open and the owner list. Since a serving empties and refills these shared
// lists, the order of filing, adding money and serving matters in each test.
constexpr int A = 10;

class Requests : public AIFixture {
protected:
    Requests()
    {
        country = Computer(A);
        king = country->GetKing();
        // The pool and the money held by plans together are capped by the treasury, so it is set
        // far above the sums the tests add. A test that needs the cap lowers it itself.
        country->m_fTreasury = 1000.0f;
    }
    // A plan that holds money: the king gives it and records the owner.
    TestPlan& Holder(const std::string& tag, float priority, float money)
    {
        TestPlan& p = Plan(*king, tag, priority);
        // The pool gains exactly what the next line hands out, so it ends as it began. With an
        // empty pool, a later money request can then be met only by taking from an owner.
        king->AddMoney(money);
        king->GiveMoney(p, money);
        return p;
    }
    // No request and a fulfilled one both read as 0 here. A test that must tell them apart checks
    // the pointer from GetRequest first.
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
    // 20 covers two of the three requests for 10: urgent at 9 is paid first although it asked
    // last, then first, and second goes on waiting.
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
    // The owner stands at 10. An asker at 10.05 is only 0.05 above and gets nothing, while one at
    // 10.2 is 0.2 above and takes the full 30, leaving the owner 20.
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
        // Both rows use the same king, so this row's requests are withdrawn before the next row
        // files its own.
        king->CancelMyRequests(owner);
        king->CancelMyRequests(asker);
        king->HandleRequest(AI_RESOURCE_MONEY);
    }
}

TEST_F(Requests, TheOwnerWalkStopsAtTheFirstOwnerTooCloseToTheRequest)
{
    TestPlan& low = Holder("low", 2.0f, 10.0f);
    TestPlan& close = Holder("close", 5.95f, 100.0f);
    // Owners are visited from the lowest priority up. The asker takes the 10 held at 2.0, then
    // meets the owner at 5.95, only 0.05 below it, and the walk ends there despite the 100 on
    // offer, so 50 - 10 = 40 stays open.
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
    // Starts the pool from zero, so that the result below comes from the next addition alone.
    king->RemoveMoney(king->GetMoney());
    king->AddMoney(50.0f);
    // The treasury of 100 less the 80 held by the plan leaves room for 20, and the other 30 of the
    // 50 added are cut off.
    EXPECT_FLOAT_EQ(king->GetMoney(), 20.0f);
}

TEST_F(Requests, WhoMayAskBeforeStarting)
{
    TestPlan& unstarted = Plan(*king, "unstarted", 1.0f, false);
    king->RequestMoney(unstarted, 5.0f);
    king->RequestColonists(unstarted, 1.0f);
    king->RequestMerchants(unstarted, 1.0f);
    // A refused request leaves no object behind, so callers must be ready for null. Money and
    // colonists need a started plan; merchants do not.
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
    // The second call changed the province of the open request instead of queueing another, so
    // province 3 is forgotten.
    EXPECT_EQ(r->GetProvince(), Prov(4));
    EXPECT_TRUE(king->IsTickPending(AI_RESOURCE_BARRACK));
}

// Which of the king's ports a port request gets: the nearest to the wanted
// province, a shipyard far ahead of distance, a blockaded port or one in
// another owner area far behind; a port the country cannot build at, one
// with enemies in it or one another agent holds is never chosen.
class PortScores : public Requests {
protected:
    ~PortScores() override
    {
        // The ids also include the wanted provinces, which Haven gave no port; deleting a null
        // port does nothing. The area pointers must be cleared because home and away die with this
        // fixture, while the provinces are reached by id from outside it.
        for (int id : made) {
            CProvince* p = CProvince::GetProvince(id);
            delete p->port;
            p->port = nullptr;
            p->ownerArea = nullptr;
            p->blockade = 0;
            p->unitX = p->unitY = 0;
        }
        for (CGXOwnerArea* a : {&home, &away})
            a->provinces.RemoveAll();
    }
    // A port of ours at x on the line through the wanted province.
    CProvince* Haven(int id, int x, CGXOwnerArea* area)
    {
        Prov(id);
        CProvince* p = Province(id, country, country);
        p->income = 50;
        p->city = Town(id);
        p->port = new CGXPort;
        p->unitX = x;
        p->ownerArea = area;
        area->provinces.Append(p);
        // A port is up for giving while the king himself is its agent and it stands in his port
        // list. Both are set here, and single rows then spoil one condition.
        p->SetAIAgent(king);
        king->GetPortList()->Append(p);
        made.push_back(id);
        return p;
    }
    std::vector<int> made;
    CGXLandArea home, away;
};

TEST_F(PortScores, TheRequestGetsTheBestScoredPort)
{
    enum Mark { kPlain, kShipyard, kBlockaded, kAway, kNoCity, kEnemy, kHeld };
    struct Candidate {
        int x;
        Mark mark;
    };
    struct Case {
        const char* why;
        std::vector<Candidate> ports;  // in the king's list in this order
        int chosen;                    // the first or second port; 0: none
    };
    // Pairs of rows bracket each weight. A shipyard at 3000 beats a plain port at 100 but loses
    // from 3100, and a port at 100 in the other area ranks behind one at 990 and ahead of one at
    // 1010. The ports at 100 and -100 tie, so only the distance counts, not the side.
    const Case cases[] = {
        {"the nearest", {{300, kPlain}, {100, kPlain}}, 2},
        {"equal scores keep the list order", {{100, kPlain}, {-100, kPlain}}, 1},
        {"a shipyard outweighs 2900 pixels", {{100, kPlain}, {3000, kShipyard}}, 2},
        {"but not 3100", {{100, kPlain}, {3100, kShipyard}}, 1},
        {"a blockaded port loses to an open one 2900 further", {{100, kBlockaded}, {3000, kPlain}}, 2},
        {"another owner area costs as much as 1000 pixels", {{100, kAway}, {990, kPlain}}, 2},
        {"and no more", {{100, kAway}, {1010, kPlain}}, 1},
        {"a port without a city is never chosen", {{100, kNoCity}, {5000, kPlain}}, 2},
        {"nor one with enemies in it", {{100, kEnemy}, {5000, kPlain}}, 2},
        {"nor one another agent holds", {{100, kHeld}, {5000, kPlain}}, 2},
        {"nothing to give", {{100, kHeld}}, 0},
    };
    CGXCountry* enemy = Country(11);
    enemy->SetAtWar(A);
    country->SetAtWar(11);
    int id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TestPlan& other = Plan(*king, "other", 1.0f);
        TestPlan& asker = Plan(*king, "asker", 5.0f);
        // Each row takes fresh ids: the first uses 61 for the wanted province and 62 and 63 for
        // its ports, the next starts at 64.
        Prov(++id);
        CProvince* wanted = Province(id, country, country);
        wanted->ownerArea = &home;
        made.push_back(id);
        std::vector<CProvince*> ports;
        for (const Candidate& k : c.ports) {
            CProvince* p = Haven(++id, k.x, k.mark == kAway ? &away : &home);
            // kAway needs no case, since its area was already chosen in the call above.
            switch (k.mark) {
            case kShipyard: p->city->improvements[0] = 1; break;
            case kBlockaded: p->blockade = 1; break;
            case kNoCity: p->hasCity = 0; break;
            case kEnemy: Army(enemy, id, 90000u + static_cast<uint32_t>(id), 1000.0f); break;
            // The port stays in the king's list, so only the check of its agent can rule it out.
            case kHeld: p->SetAIAgent(&other); break;
            default: break;
            }
            ports.push_back(p);
        }
        king->RequestPort(asker, *wanted);
        king->HandleRequest(AI_RESOURCE_PORT);
        // The ports got the ids right after the wanted province, so the difference is the place in
        // the row: wanted 61 and port 63 give 2. It stays 0 if the asker got none.
        int chosen = 0;
        for (CProvince* p : ports)
            if (p->GetAIAgent() == &asker)
                chosen = p->id - wanted->id;
        EXPECT_EQ(chosen, c.chosen);
        // Clear the slate for the next row.
        for (CProvince* p : ports) {
            // A port left in the list would compete in the next row as well.
            king->GetPortList()->Remove(p);
            p->SetAIAgent(nullptr);
            if (p->units)
                p->units->RemoveAll();
        }
        king->CancelMyRequests(asker);
        asker.Finish();
        other.Finish();
    }
    // What is still queued runs here, while the ports and areas exist; the destructor takes them
    // down next.
    ProcessNowQueue();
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
    // None of the three ticks may serve, drop or alter the open money request.
    EXPECT_EQ(king->GetRequestList(AI_RESOURCE_MONEY).GetSize(), 1);
    EXPECT_FLOAT_EQ(Wanted(p, AI_RESOURCE_MONEY), 5.0f);
}

TEST_F(Requests, AValueNeverFallsBelowZeroAndKindsOutsideTheTableMakeNothing)
{
    TestPlan& p = Plan(*king, "p");
    // Built directly and never filed with the king, so the test owns it and must delete it.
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
    // The owner list is already empty straight after Kill, but the request list is checked only
    // once the queue has run and a serving has passed.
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
    // Stability keeps equals in the order they asked, which gives 9, 9, 7, 5, 5, 5, 3, 3, 3, 1, 1,
    // 0.5.
    std::stable_sort(expected.begin(), expected.end(), byPriority);
    // Skips null entries, requests without a plan and fulfilled ones, so the comparison sees only
    // what is still waiting.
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
    // Gives 3, 5, 5, 5, 7, 9, 9, the order in which owners are asked to give money up.
    std::stable_sort(owners.begin(), owners.end(), [](CAIPlan* a, CAIPlan* b) { return a->GetPriority() < b->GetPriority(); });
    EXPECT_EQ(king->GetOwnerList(AI_RESOURCE_MONEY), owners);

    // A re-request made during a serving joins among its equals' followers:
    // after the 3s still waiting, before the 1s.
    TestPlan& rich = Holder("rich", 2.0f, 3.0f);
    TestPlan& urgent = Plan(*king, "urgent", 9.5f);
    // The pool is empty again, and rich at 2.0 is now the lowest owner with exactly the 3 wanted.
    // It loses all of it, no other owner is touched, and it asks again at 2.0.
    king->RequestMoney(urgent, 3.0f);
    king->HandleRequest(AI_RESOURCE_MONEY);
    EXPECT_FLOAT_EQ(urgent.money, 3.0f);
    std::vector<CAIPlan*> waiting(expected.begin() + 7, expected.end());
    // Still waiting are 3, 3, 1, 1, 0.5, so place 2 is right behind the threes.
    waiting.insert(waiting.begin() + 2, &rich);
    EXPECT_EQ(listed(), waiting);
}

}  // namespace
}  // namespace aitest
