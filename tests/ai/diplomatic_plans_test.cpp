// The diplomatic plans: the wait for a diplomat (and money), the acts
// themselves, their priorities and the requests they send.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AIFixture.h"
#include "ai/DiplomaticPlans.h"
#include "ai/ForeignMinister.h"
#include "ai/ForeignMinisterAmbassador.h"
#include "session/EventTypes.h"
#include "world/Ledger.h"
#include "world/PeaceOffer.h"

namespace aitest {
namespace {

// The computer-run country A makes the plans and B is their target. The ids double as indexes into
// the country table, so a test that adds countries must pick other ones.
constexpr int A = 10, B = 11;

// A costly act that is always allowed and sends nothing: the money and
// diplomat rules of the framework alone.
class CostlyAct : public CAICashDiplomatPlan {
public:
    // With a price of 0 the plan waits for a diplomat alone, as the cancellation tests need; with
    // 100 it waits for money as well.
    explicit CostlyAct(CAIKing& king, float price) : CAICashDiplomatPlan(king), price(price) {}
    CAIPlanType GetPlanType() const override { return AI_PLAN_WARNING; }
    bool CanWeDoThisAction() override { return true; }
    void SendRequest() override { ++sent; }
    float CalcMoneyNeeded() override { return price; }
    float price;
    // Counts acts instead of posting an event, which tells a plan that finished by acting (1) from
    // one that was cancelled (0).
    int sent = 0;
};

// Peace offers built on demand, counted.
class OfferingEmbassy : public CAIEmbassyCalls {
public:
    CGXPeaceOffer* ConstructPeaceOffer(CAIKing&, CGXCountryID, CGXWar&) override
    {
        ++built;
        return new CGXPeaceOffer;
    }
    // Stays 0 as long as no plan asks for an offer; the peace test uses this to show that its plan
    // did not have another one made.
    int built = 0;
};

// Sets a large computer country against a small one, with round figures so that the expected
// priorities can be worked out by hand. Plans are given the target's id, not its pointer, so the
// target has to stand in the country table.
class DiplomaticPlans : public AIFixture {
protected:
    DiplomaticPlans()
    {
        gpTimer->SetDate(CDate(0, 0, 1500));
        us = Computer(A);
        king = us->GetKing();
        minister = king->GetForeignMinister();
        them = new CGXCountry(B);
        CGXCountry::_pCountry[B] = them;
        us->m_nCityIncome = 1000;
        them->m_nCityIncome = 100;
        // Monthly figures: twelve times this is the yearly estimate, 1200 for us and 480 for them.
        us->m_fEstimation = 100.0f;
        them->m_fEstimation = 40.0f;
        them->m_pLedger->lastMonthTotalIncome = 48.0f;  // the pool's 40 and more
        them->m_fBadBoy = 5.0f;
        them->m_fLandPower = 7.0f;
        us->m_pDiplomacy->GetRelation(B).SetValue(100.0f);
    }
    // A test may install an embassy that lives on its own stack; clearing the global pointer keeps
    // later tests from calling a dead object.
    ~DiplomaticPlans() override { SetAIEmbassy(nullptr); }

    // The target's capital known to us and a diplomat at hand: the diplomat
    // rule lets us send.
    void MaySend()
    {
        Province(60, them, them);
        them->m_nCapital = 60;
        CProvince::GetProvince(60)->discoveredBy[A] = 1;
        // A test that wants the act refused must set this to 0 after calling MaySend(), not
        // before.
        us->m_fDiplomats = 3.0f;
    }
    // Events of the type processed at once or waiting on the queue.
    static int Sent(uint32_t type)
    {
        // The lambda below captures nothing, so its counter and the wanted type have to be static.
        // Both are set anew on entry, or a second call would add to the first.
        static int queued;
        static uint32_t wanted;
        queued = 0;
        wanted = type;
        gEventScheduler.ForEach([](CGXEvent* e) { queued += e->GetType() == wanted; });
        // Delivered events are counted under both values of the flag and added to those still
        // queued, so a request is found whichever way it went out. Tests empty DeliveredList()
        // before the act to keep earlier traffic out of the figure.
        return Count(type, true) + Count(type, false) + queued;
    }
    template <class P>
    P& Made(P* plan)
    {
        // Create() ties the plan to a minister and a target but does not register it as the
        // minister's agent; that takes AddAgent().
        plan->Create(*minister, B);
        return *plan;
    }
    template <class P>
    P& Started(P* plan)
    {
        // The order matters: the plan needs its target before it is registered, and its place with
        // the minister before it starts. Once it has ended, processing the queue may remove it, so
        // tests read its state before ProcessNowQueue().
        Made(plan);
        minister->AddAgent(*plan);
        plan->Start();
        return *plan;
    }

    CGXAI* us = nullptr;
    CAIKing* king = nullptr;
    CAIForeignMinister* minister = nullptr;
    CGXCountry* them = nullptr;
};

TEST_F(DiplomaticPlans, ADiplomatInTwoHalvesSendsTheActAtTheSecond)
{
    MaySend();
    auto& plan = Started(new CAIExchangeDiscoveriesPlan(*king));
    worldtest::DeliveredList().clear();
    // Portions add up. 0.5 is short of a whole diplomat, so the plan stays active and silent; 0.5
    // + 0.5 = 1.0 sets off the act within the same AddDiplomats() call.
    plan.AddDiplomats(0.5f);
    EXPECT_TRUE(plan.IsActive());
    EXPECT_EQ(Sent(_CGXEVT_ASK_SHARE_EXPLORATION_), 0);
    plan.AddDiplomats(0.5f);
    EXPECT_TRUE(plan.IsFinished());
    // The act uses up the diplomat, so the finished plan holds 0 and not the 1.0 it was given.
    EXPECT_FLOAT_EQ(plan.GetDiplomats(), 0.0f);
    EXPECT_EQ(Sent(_CGXEVT_ASK_SHARE_EXPLORATION_), 1);
    ProcessNowQueue();
}

TEST_F(DiplomaticPlans, AnActNoLongerAllowedIsCancelledNotSent)
{
    // No diplomat in the country's pool: the diplomat rule refuses.
    MaySend();
    us->m_fDiplomats = 0.0f;
    auto& plan = Started(new CAIExchangeDiscoveriesPlan(*king));
    worldtest::DeliveredList().clear();
    // The diplomat arrives in full, so nothing is left to wait for: the refusal ends the plan as
    // cancelled instead of leaving it active.
    plan.AddDiplomats(1.0f);
    EXPECT_TRUE(plan.IsCanceled());
    EXPECT_EQ(Sent(_CGXEVT_ASK_SHARE_EXPLORATION_), 0);
    ProcessNowQueue();
}

TEST_F(DiplomaticPlans, MoneyWithinFiveHundredthsIsEnoughAndAWithdrawnRequestCancels)
{
    struct Case {
        const char* why;
        float money;
        bool withdraw;
        bool finished, cancelled;
    };
    // The tolerated shortfall is 0.05: 100 - 99.97 = 0.03 passes, 100 - 99.9 = 0.1 does not. With
    // a larger shortfall the money request decides: while it is open the plan waits, once it is
    // withdrawn the plan cancels.
    const Case cases[] = {
        {"99.97 of 100 is enough", 99.97f, false, true, false},
        {"99.9 of 100 waits while the money is asked for", 99.9f, false, false, false},
        {"99.9 of 100 with the request withdrawn cancels", 99.9f, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto& plan = Started(new CostlyAct(*king, 100.0f));
        EXPECT_FLOAT_EQ(plan.GetMoneyNeeded(), 100.0f);
        plan.AddDiplomats(1.0f);
        EXPECT_TRUE(plan.IsActive()) << "the diplomat alone is not enough";
        // Withdrawn before the money arrives, so that AddMoney() is the call that meets a
        // shortfall with no request left to cover it.
        if (c.withdraw)
            king->CancelMyRequests(plan);
        plan.AddMoney(c.money);
        EXPECT_EQ(plan.IsFinished(), c.finished);
        EXPECT_EQ(plan.IsCanceled(), c.cancelled);
        EXPECT_EQ(plan.sent, c.finished ? 1 : 0);
        // The waiting case is still active here and is ended by hand, so that it does not stay
        // with the minister during the next one.
        if (plan.IsActive())
            plan.Cancel();
        ProcessNowQueue();
    }
}

TEST_F(DiplomaticPlans, DiplomatsTakenAwayOrAVanishedTargetCancel)
{
    auto& taken = Started(new CostlyAct(*king, 0.0f));
    taken.AddDiplomats(0.5f);
    // Taking back the half leaves the plan with nothing, and that cancels it; it does not return
    // to waiting for a new diplomat.
    taken.RemoveDiplomats(0.5f);
    EXPECT_TRUE(taken.IsCanceled());

    auto& orphan = Started(new CostlyAct(*king, 0.0f));
    // The target is looked up again when the diplomat arrives. With its table entry null the plan
    // cancels without acting, although CanWeDoThisAction() returns true.
    CGXCountry::_pCountry[B] = nullptr;
    orphan.AddDiplomats(1.0f);
    EXPECT_TRUE(orphan.IsCanceled());
    EXPECT_EQ(orphan.sent, 0);
    // Put back before the queue is processed and the fixture is torn down, so that both find the
    // target registered.
    CGXCountry::_pCountry[B] = them;
    ProcessNowQueue();
}

TEST_F(DiplomaticPlans, TheWarPlanKeeps250AndMarksTheWarTargetWhileItRuns)
{
    auto& plan = Made(new CAIDeclareWarPlan(*king));
    // An argument of 0 does not pull the priority below 250, and the reason is stored as given.
    plan.Evaluate(0.0f, AI_REASON_COMBAT);
    EXPECT_FLOAT_EQ(plan.GetPriority(), 250.0f);
    EXPECT_EQ(plan.GetReason(), AI_REASON_COMBAT);
    minister->AddAgent(plan);
    plan.Start();
    // The mark lasts from Start() until the plan ends: the king's target is B meanwhile and 0,
    // meaning none, after the cancellation.
    EXPECT_EQ(king->GetWarTarget(), B);
    plan.Cancel();
    EXPECT_EQ(king->GetWarTarget(), 0);
    ProcessNowQueue();
}

TEST_F(DiplomaticPlans, APeacePlanWhoseWarEndedCancelsAndItsOfferGoesWithIt)
{
    OfferingEmbassy embassy;
    SetAIEmbassy(&embassy);
    auto* plan = new CAIOfferPeacePlan(*king);
    // The plan takes over the offer; the test keeps no pointer to it and must not delete it.
    plan->Create(*minister, B, new CGXPeaceOffer);
    plan->Evaluate();
    EXPECT_FLOAT_EQ(plan->GetPriority(), 500.0f);
    minister->AddAgent(*plan);
    plan->Start();
    plan->AddDiplomats(1.0f);  // no war with B: the act is not allowed
    // Cancelling has run the cleanup but has not yet freed the plan, so it can still be read until
    // the queue is processed.
    EXPECT_TRUE(plan->IsCanceled());
    EXPECT_EQ(plan->GetOffer(), nullptr) << "the plan's cleanup deletes its offer";
    EXPECT_EQ(embassy.built, 0);
    ProcessNowQueue();
}

TEST_F(DiplomaticPlans, AScratchPlanLeavesNoAgentBehind)
{
    // Other agents, such as the king's own, may already be live, so the test compares against this
    // count and not against 0.
    const int before = CAIAgent::CountLive();
    auto* plan = new CAIOfferRoyalMarriagePlan(*king);
    plan->Create(*minister, B);
    // Taken now because the plan cannot be asked after the delete. The id must then resolve to
    // null, or a holder of it would reach freed memory.
    const CGXID id = plan->GetID();
    plan->Evaluate();
    EXPECT_EQ(CAIAgent::CountLive(), before + 1);
    delete plan;
    EXPECT_EQ(CAIAgent::CountLive(), before);
    EXPECT_EQ(CIdentity::GetObjectFromID(id), nullptr);
}

// One row per plan class: its type, its priority from the fixture's fixed
// inputs (our income 1000, theirs 100: a small target; relation 100; their
// bad boy 5, land power 7, last month's income 40 in the pool and 48 in all;
// our yearly estimate 1200), and the request its act sends (0: none goes
// out).
TEST_F(DiplomaticPlans, EveryPlanClass)
{
    Army(us, 0, 1, 1000.0f);  // we have units (the insult asks)
    const float merchants = us->GetYearlyMerchants();
    // Relation 100 / 10 gives the factor 10. A product of 0.01 or less becomes -1, impossible: 2
    // merchants a year would give 20, none would give -1.
    const float tradeAgreement = 10.0f * merchants > 0.01f ? 10.0f * merchants : -1.0f;
    // Efficiency enters as a percentage: 0.2 would give 10 + 20 + 5 = 35. Allowing trade is worth
    // the same amount with the sign turned.
    const float refusing = 10.0f + them->GetTradeEfficiency() * 100.0f + 5.0f;
    struct Row {
        const char* name;
        std::function<CAISendDiplomatPlan*()> make;
        CAIPlanType type;
        float priority;
        uint32_t request;
    };
    CAIKing& k = *king;
    // Two rows worked out: the marriage is 42 x 25.5 = 1071, and vassalization is 48 / 4 = 12,
    // where the pool's 40 would have given 10.
    const Row rows[] = {
        {"declare war", [&] { return new CAIDeclareWarPlan(k); }, AI_PLAN_DECLARE_WAR, 250.0f, _CGXEVT_REQ_SETUP_WAR_},
        {"offer peace (no offer: nothing)", [&] { return new CAIOfferPeacePlan(k); }, AI_PLAN_OFFER_PEACE, 500.0f, 0},
        {"royal marriage: (10 + 10 + 20 + 2) x (100 x 0.25 + 0.5)", [&] { return new CAIOfferRoyalMarriagePlan(k); },
         AI_PLAN_OFFER_ROYAL_MARRIAGE, 42.0f * 25.5f, _CGXEVT_CREATE_ALLIANCE_},
        {"vassalization: a quarter of last month's total income, 48", [&] { return new CAIOfferVassalizationPlan(k); },
         AI_PLAN_OFFER_VASSALIZATION, 12.0f, _CGXEVT_CREATE_ALLIANCE_},
        {"cancel royal marriage (none to break)", [&] { return new CAICancelRoyalMarriagePlan(k); },
         AI_PLAN_CANCEL_ROYAL_MARRIAGE, 7.0f, 0},
        {"cancel vassalization (none to end)", [&] { return new CAICancelVassalizationPlan(k); },
         AI_PLAN_CANCEL_VASSALIZATION, 1.0f, 0},
        {"annexation", [&] { return new CAIOfferAnnexationPlan(k); }, AI_PLAN_OFFER_ANNEXATION, 1.0f,
         _CGXEVT_REQ_OFFER_ANNEXATION_},
        {"exchange of discoveries: nothing to gain", [&] { return new CAIExchangeDiscoveriesPlan(k); },
         AI_PLAN_EXCHANGE_DISCOVERIES, 0.0f, _CGXEVT_ASK_SHARE_EXPLORATION_},
        {"refuse trade", [&] { return new CAIRefuseTradePlan(k); }, AI_PLAN_REFUSE_TRADE, refusing,
         _CGXEVT_REQ_REFUSETRADE_},
        {"allow trade", [&] { return new CAIAllowTradePlan(k); }, AI_PLAN_ALLOW_TRADE, -refusing, _CGXEVT_REQ_UNREFUSETRADE_},
        {"military alliance", [&] { return new CAIOfferAlliancePlan(k); }, AI_PLAN_OFFER_ALLIANCE, 1.0f,
         _CGXEVT_CREATE_ALLIANCE_},
        {"ask to join", [&] { return new CAIAskToJoinAlliancePlan(k); }, AI_PLAN_ASK_TO_JOIN_ALLIANCE, 1.0f,
         _CGXEVT_REQ_ASKJOIN_ALLIANCE_},
        {"invite", [&] { return new CAIInviteToAlliancePlan(k); }, AI_PLAN_INVITE_ALLIANCE, 1.0f,
         _CGXEVT_REQ_INVITE_ALLIANCE_},
        {"leave alliance", [&] { return new CAILeaveAlliancePlan(k); }, AI_PLAN_LEAVE_ALLIANCE, 1.0f,
         _CGXEVT_REQ_LEAVE_ALLIANCE_},
        {"ban from alliance", [&] { return new CAIBanAlliancePlan(k); }, AI_PLAN_BAN_ALLIANCE, 1.0f,
         _CGXEVT_REQ_BANNED_FROM_ALLIANCE_},
        {"trade agreement: relation / 10 x yearly merchants", [&] { return new CAIOfferTradeAgreementPlan(k); },
         AI_PLAN_OFFER_TRADE_AGREEMENT, tradeAgreement, 301},
        {"cancel trade agreement", [&] { return new CAICancelTradeAgreementPlan(k); }, AI_PLAN_CANCEL_TRADE_AGREEMENT,
         35.0f, 302},
        {"demand access", [&] { return new CAIDemandMilitaryAccessPlan(k); }, AI_PLAN_DEMAND_MILITARY_ACCESS, 35.0f, 305},
        {"revoke access", [&] { return new CAIRevokeMilitaryAccessPlan(k); }, AI_PLAN_REVOKE_MILITARY_ACCESS, 35.0f, 309},
        {"cancel access", [&] { return new CAICancelMilitaryAccessPlan(k); }, AI_PLAN_CANCEL_MILITARY_ACCESS, 295.0f, 308},
        {"guarantee", [&] { return new CAIGuaranteePlan(k); }, AI_PLAN_GUARANTEE, 25.0f, 311},
        {"warning: 2 x 5 + 10", [&] { return new CAIWarningPlan(k); }, AI_PLAN_WARNING, 20.0f, 310},
        {"insult: 100 / 5", [&] { return new CAIInsultPlan(k); }, AI_PLAN_INSULT, 20.0f, 299},
        {"claim throne", [&] { return new CAIClaimThronePlan(k); }, AI_PLAN_CLAIM_THRONE, 25.0f, 300},
        {"economic aid", [&] { return new CAISendEconomicAidPlan(k); }, AI_PLAN_SEND_ECONOMIC_AID, 55.0f,
         _CGXEVT_SENDGIFT_},
        {"ask refuse trade", [&] { return new CAIAskRefuseTradePlan(k); }, AI_PLAN_ASK_REFUSE_TRADE, 1.0f, 0},
        {"ask offer peace", [&] { return new CAIAskOfferPeacePlan(k); }, AI_PLAN_ASK_OFFER_PEACE, 1.0f, 0},
        {"ask leave nation", [&] { return new CAIAskLeaveNationPlan(k); }, AI_PLAN_ASK_LEAVE_NATION, 1.0f, 0},
        {"ask declare war", [&] { return new CAIAskDeclareWarPlan(k); }, AI_PLAN_ASK_DECLARE_WAR, 1.0f, 0},
        {"ask leave area", [&] { return new CAIAskLeaveAreaPlan(k); }, AI_PLAN_ASK_LEAVE_AREA, 1.0f, 0},
        {"ask hold area", [&] { return new CAIAskHoldAreaPlan(k); }, AI_PLAN_ASK_HOLD_AREA, 1.0f, 0},
    };
    // Stops the build when a row is lost or added without changing the count. It cannot notice a
    // new plan class, which needs both a row and a higher count.
    static_assert(sizeof(rows) / sizeof(rows[0]) == 31, "one row per plan class");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::unique_ptr<CAISendDiplomatPlan> plan(r.make());
        plan->Create(*minister, B);
        // These two plans are evaluated with arguments of their own, so the concrete type is found
        // first; the others go through the shared Evaluate().
        if (auto* war = dynamic_cast<CAIDeclareWarPlan*>(plan.get()))
            war->Evaluate(0.0f, AI_REASON_ENEMY);
        else if (auto* agreement = dynamic_cast<CAIOfferTradeAgreementPlan*>(plan.get()))
            agreement->Evaluate(B);
        else
            plan->Evaluate();
        EXPECT_EQ(plan->GetPlanType(), r.type);
        EXPECT_NEAR(plan->GetPriority(), r.priority, 0.01f);
        // Whatever the row before, Create() or Evaluate() posted is processed and dropped here, so
        // that events seen later come from SendRequest().
        ProcessNowQueue();
        worldtest::DeliveredList().clear();
        // Called directly, with no diplomat delivered. A row with request 0 must leave both the
        // delivered list and the queue empty.
        plan->SendRequest();
        if (r.request == 0)
            EXPECT_TRUE(worldtest::DeliveredList().empty() && gEventScheduler.IsQueueEmpty());
        else
            EXPECT_GE(Sent(r.request), 1);
        ProcessNowQueue();
    }
}

TEST_F(DiplomaticPlans, ThePlansOfFortyOneToFortyNineKeepTheTablesNames)
{
    // The log names of these types follow the name table, not the classes.
    struct Row {
        std::function<CAIPlan*()> make;
        const char* name;
    };
    CAIKing& k = *king;
    const Row rows[] = {
        {[&] { return new CAILeaveAlliancePlan(k); }, "_CAI_PLAN_INVITE_ALLIANCE_"},
        {[&] { return new CAIBanAlliancePlan(k); }, "_CAI_PLAN_JOIN_ALLIANCE_"},
        {[&] { return new CAIAskLeaveAreaPlan(k); }, "_CAI_PLAN_LEAVE_ALLIANCE_"},
        {[&] { return new CAIAskHoldAreaPlan(k); }, "_CAI_PLAN_BAN_ALLIANCE_"},
        {[&] { return new CAISendEconomicAidPlan(k); }, "_CAI_PLAN_ASK_LEAVE_AREA_"},
        {[&] { return new CAIOfferPeacePlan(k); }, "_CAI_PLAN_ASK_HOLD_AREA_"},
        {[&] { return new CAIInviteToAlliancePlan(k); }, "_CAI_PLAN_SEND_ECONOMIC_AID_"},
        {[&] { return new CAIAskToJoinAlliancePlan(k); }, "_CAI_PLAN_OFFER_PEACE_"},
        {[&] { return new CAIOfferAlliancePlan(k); }, "_CAI_PLAN_ALLY_AGAINST_"},
    };
    // GetName() needs neither Create() nor a target, so the plans are built and deleted bare.
    for (const Row& r : rows) {
        std::unique_ptr<CAIPlan> plan(r.make());
        EXPECT_STREQ(plan->GetName(), r.name);
    }
}

TEST_F(DiplomaticPlans, PriorityRulesAtTheirEdges)
{
    struct Case {
        const char* why;
        std::function<void()> setup;
        std::function<CAISendDiplomatPlan*()> make;
        float priority;
    };
    {
        // Has to come before Army() below. At the fixture's relation of 100 an insult is worth 20
        // with units, so the missing army alone makes it -1.
        CAIInsultPlan unarmed(*king);
        unarmed.Create(*minister, B);
        unarmed.Evaluate();
        EXPECT_FLOAT_EQ(unarmed.GetPriority(), -1.0f) << "an insult without units is impossible";
    }
    Army(us, 0, 1, 1000.0f);
    CAIKing& k = *king;
    // Builds a setup step. The value is copied into the inner lambda because the parameter is gone
    // by the time the step runs.
    auto relation = [this](float v) { return [this, v] { us->m_pDiplomacy->GetRelation(B).SetValue(v); }; };
    // The figures sit close to the limits: 20 / 5 = 4 for the insult, and 40 x 12 = 480 a year
    // falls short of the 500 a throne claim needs.
    const Case cases[] = {
        {"an insult at relation 10 is impossible", relation(10.0f), [&] { return new CAIInsultPlan(k); }, -1.0f},
        {"an insult at relation 20 is worth 4", relation(20.0f), [&] { return new CAIInsultPlan(k); }, 4.0f},
        {"a warning with a casus belli is impossible", [this] { us->m_pDiplomacy->GetRelation(B).permanentCB = 1; },
         [&] { return new CAIWarningPlan(k); }, -1.0f},
        {"a guarantee of a big country is impossible", [this] { them->m_nCityIncome = 500; },
         [&] { return new CAIGuaranteePlan(k); }, -1.0f},
        {"access already held", [this] { us->m_pDiplomacy->GetRelation(B).access = 1; },
         [&] { return new CAIDemandMilitaryAccessPlan(k); }, -1.0f},
        {"claim throne below 500 a year", [this] { us->m_fEstimation = 40.0f; },
         [&] { return new CAIClaimThronePlan(k); }, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Everything a setup step changes is put back first; otherwise the casus belli of one case
        // would still stand in the next.
        us->m_pDiplomacy->GetRelation(B).SetValue(100.0f);
        us->m_pDiplomacy->GetRelation(B).permanentCB = 0;
        us->m_pDiplomacy->GetRelation(B).access = 0;
        them->m_nCityIncome = 100;
        us->m_fEstimation = 100.0f;
        c.setup();
        std::unique_ptr<CAISendDiplomatPlan> plan(c.make());
        plan->Create(*minister, B);
        plan->Evaluate();
        EXPECT_FLOAT_EQ(plan->GetPriority(), c.priority);
    }
}

TEST_F(DiplomaticPlans, ATradeAgreementWithAWidelyTradingTargetStaysImpossible)
{
    // Ten agreements of theirs and relation 100: (-50 + 10) x merchants < 0.
    for (int x = 20; x < 30; ++x) {
        CGXCountry::_pCountry[x] = new CGXCountry(x);
        them->m_pDiplomacy->GetRelation(x).trade = 1;
    }
    CAIOfferTradeAgreementPlan plan(*king);
    plan.Create(*minister, B);
    // Without the ten agreements the same relation would give 10 x merchants. The negative product
    // is reported as a flat -1.
    plan.Evaluate(B);
    EXPECT_FLOAT_EQ(plan.GetPriority(), -1.0f);
}

TEST_F(DiplomaticPlans, TheFinancialMinistersTradeAgreementLeavesNoScratchPlan)
{
    const int before = CAIAgent::CountLive();
    // The value depends on the merchants and is not checked; what counts is that the estimate
    // leaves no live agent behind.
    const float priority = AIEvaluateTradeAgreement(*minister, B);
    EXPECT_EQ(CAIAgent::CountLive(), before);
    them->m_pDiplomacy->GetRelation(A).trade = 1;
    us->m_pDiplomacy->GetRelation(B).trade = 1;
    EXPECT_FLOAT_EQ(AIEvaluateTradeAgreement(*minister, B), -1.0f) << "an agreement already in place";
    (void)priority;
    // Starting does not depend on the priority: the agreement entered above still stands, yet the
    // plan becomes active. It stays a live agent until it is cancelled and the queue processed.
    CAIPlan* plan = AIStartTradeAgreementPlan(*minister, B);
    EXPECT_TRUE(plan->IsActive());
    EXPECT_EQ(plan->GetPlanType(), AI_PLAN_OFFER_TRADE_AGREEMENT);
    EXPECT_EQ(CAIAgent::CountLive(), before + 1);
    plan->Cancel();
    ProcessNowQueue();
    EXPECT_EQ(CAIAgent::CountLive(), before);
}

TEST_F(DiplomaticPlans, EconomicAidForAPoorTargetAsksFifty)
{
    // Twelve months of 20 / 12 make a yearly estimate of 20, against the fixture's 480.
    them->m_fEstimation = 20.0f / 12.0f;
    CAISendEconomicAidPlan plan(*king);
    plan.Create(*minister, B);
    EXPECT_FLOAT_EQ(plan.CalcMoneyNeeded(), 50.0f);
}

}  // namespace
}  // namespace aitest
