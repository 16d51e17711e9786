// The sender gate's rows for what a client broadcasts in diplomacy: shared
// exploration (asked, accepted, declined), its status and its gifts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>
#include "world/LeaderServer.h"

#include "nations/Country.h"
#include "nations/CountryTimeGate.h"
#include "nations/DiplomacyGate.h"
#include "nations/SenderGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/RoutingHooks.h"
#include "session/Identity.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"

namespace {

// Hands events to the sender gate as if a numbered player had sent them, and checks which ones it
// lets through. The fixture gives player 1 country A and player 2 country B, and the small
// builders make one event each, so a case differs from its neighbour by sender or by a single
// value. A check can change state: an accepted answer uses up its open question, and an accepted
// gift uses up its payment. The order of checks within a test therefore matters.
constexpr int A = 5, B = 6;

class DiplomacyGate : public ::testing::Test {
protected:
    // The gate and the open questions are static, so they are reset here as well as in TearDown.
    // A's treasury of 100 is the limit the gift cases are measured against. A player other than 1
    // or 2 maps to country 0.
    void SetUp() override
    {
        CGXSenderGate::Reset();
        CGXOpenQuestions::Reset();
        InstallCountryTimeGateRows();
        for (int slot : {A, B}) {
            countries[slot] = new CGXCountry(slot);
            CGXCountry::_pCountry[slot] = countries[slot];
        }
        countries[A]->m_fTreasury = 100.0f;
        // Player 1 plays A, player 2 plays B.
        CGXSenderGate::SetPlayerCountry([](int player) { return player == 1 ? A : player == 2 ? B : 0; });
    }
    void TearDown() override
    {
        for (CGXCountry*& c : countries) {
            delete c;
            c = nullptr;
        }
        CGXSenderGate::Reset();
        CGXOpenQuestions::Reset();
        RoutingHooks::SetSenderCheck(nullptr);
    }

    // The receiver is the country addressed, and the payload names the country acting, which must
    // be the sending player's. An answer therefore runs the other way from its question: B
    // answering A is Exploration(289, A, B).
    static std::unique_ptr<CGXEvent> Exploration(int type, int to, int from)
    {
        auto e = std::make_unique<CGXCountryEvent>(type, CGXID(kIdTypeCountry, to));
        e->GetData()->country = from;
        e->GetData()->flag = 1;
        return e;
    }
    static std::unique_ptr<CGXEvent> Status(int to, int from)
    {
        auto e = std::make_unique<CGXSendStatusEvent>(148, CGXID(kIdTypeCountry, to));
        // The acting country is written as four bytes at offset 16 of the event data; memcpy does
        // this without relying on alignment or on a typed field.
        std::memcpy(reinterpret_cast<uint8_t*>(e->GetData()) + 16, &from, 4);
        return e;
    }
    // A payment is addressed to the giver itself. The default reason marks it as the payment for a
    // gift; another reason makes it an ordinary expense.
    static std::unique_ptr<CGXEvent> Payment(int giver, float amount, int reason = kGiftExpense)
    {
        auto e = std::make_unique<CGXMoneyEvent>(96, CGXID(kIdTypeCountry, giver));
        e->GetData()->amount = amount;
        e->GetData()->reason = reason;
        return e;
    }
    static std::unique_ptr<CGXEvent> Gift(int to, int giver, float amount)
    {
        auto e = std::make_unique<CGXGiftEvent>(293, CGXID(kIdTypeCountry, to));
        e->GetData()->amount = amount;
        e->GetData()->giver = giver;
        return e;
    }

    // Slots other than A and B stay null, which is why the cases use 9 for a country that does not
    // exist.
    CGXCountry* countries[340] = {};
};

TEST_F(DiplomacyGate, OneTableOfSendersAndValues)
{
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        int player;
        bool accepted;
    };
    // The rows run in order on the same state. The accepted question in the first row does not
    // open anything by itself, since the host's handler does that, so the later answers from B are
    // still refused.
    Case cases[] = {
        {"own question", Exploration(288, B, A), 1, true},
        {"question in another's name", Exploration(288, B, A), 2, false},
        {"question to itself", Exploration(288, A, A), 1, false},
        {"question to an empty slot", Exploration(288, 9, A), 1, false},
        {"an answer nobody asked", Exploration(289, A, B), 2, false},
        {"a refusal nobody asked", Exploration(290, A, B), 2, false},
        {"own status", Status(B, A), 1, true},
        {"status in another's name", Status(B, A), 2, false},
        {"an unpaired gift", Gift(B, A, 50.0f), 1, false},
    };
    for (Case& c : cases)
        EXPECT_EQ(CGXSenderGate::Check(c.event.get(), c.player), c.accepted) << c.what;
}

TEST_F(DiplomacyGate, AnAnswerIsTakenOnceAndOnlyFromTheCountryAsked)
{
    // A asked B (the host's handler of 288 opens the question).
    CGXCountryEvent ask(288, CGXID(kIdTypeCountry, B));
    ask.GetData()->country = A;
    // The question is stored under the country asked first and the asker second, here B and A.
    EXPECT_EQ(countries[B]->Update(&ask), 3);
    EXPECT_TRUE(CGXOpenQuestions::IsOpen(CGXOpenQuestions::kExploration, B, A));

    // A itself cannot answer in B's name, nor B to someone who did not ask.
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(289, A, B).get(), 1));
    // This would need a question from B to A, and only the opposite one is open. Refused attempts
    // leave the open question alone, so B's own answer still passes next.
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(289, B, A).get(), 1));
    EXPECT_TRUE(CGXSenderGate::Check(Exploration(289, A, B).get(), 2));
    // Taken once.
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(289, A, B).get(), 2));
    // Acceptance and refusal draw on the same question, so after a 289 a 290 is refused too.
    EXPECT_FALSE(CGXSenderGate::Check(Exploration(290, A, B).get(), 2));

    // An answer made on the host closes the question through its handler.
    countries[B]->Update(&ask);
    // The second ask has opened the question again. This answer goes straight to A's handler
    // without passing the gate, so the handler has to close the question itself.
    CGXCountryEvent decline(290, CGXID(kIdTypeCountry, A));
    decline.GetData()->country = B;
    EXPECT_EQ(countries[A]->Update(&decline), 3);
    EXPECT_FALSE(CGXOpenQuestions::IsOpen(CGXOpenQuestions::kExploration, B, A));
}

// The second country is the one acting: TwoCountry(299, B, A) is A insulting B. In answers the
// first country is the asker and the second the one replying.
std::unique_ptr<CGXEvent> TwoCountry(int type, int first, int second)
{
    auto e = std::make_unique<CGXTwoCountryEvent>(type, DIPLOMACY_SERVER);
    e->GetData()->country1 = first;
    e->GetData()->country2 = second;
    return e;
}

// The first country is the member that invites or admits, and the second is the one that would
// join. Either of them may send a 241, depending on which was asked.
std::unique_ptr<CGXEvent> AllianceRequest(int type, int first, const CGXID& alliance, int second)
{
    auto e = std::make_unique<CGXAllianceEvent>(type, DIPLOMACY_SERVER);
    e->GetData()->country1 = first;
    e->GetData()->alliance = alliance;
    e->GetData()->country2 = second;
    return e;
}

// No offer with this id is ever made; what these tests turn on is the pair of countries and the
// question open between them.
std::unique_ptr<CGXEvent> PeaceAnswer(int type, int offering, int answering)
{
    auto e = std::make_unique<CGXPeaceOfferEvent>(type, DIPLOMACY_SERVER);
    e->GetData()->country1 = offering;
    e->GetData()->offer = CGXID(kIdTypeFirstDynamic, 1);
    e->GetData()->country2 = answering;
    return e;
}

// Here the sender comes first, the reverse of TwoCountry. The cost is only what the client claims:
// the diplomacy server sets its own price for action 18, so a cost of -50 or 0 is no ground for
// refusal.
std::unique_ptr<CGXEvent> Gesture(int sender, int target, float cost)
{
    auto e = std::make_unique<CGXRelationEvent>(362, DIPLOMACY_SERVER);
    e->GetData()->value = cost;
    e->GetData()->action = 18;
    e->GetData()->country1 = static_cast<uint16_t>(sender);
    e->GetData()->country2 = static_cast<uint16_t>(target);
    return e;
}

// Fills both parallel arrays with the same province and owner, so a case can vary the number of
// pairs or one value alone. The sender is set apart from the offering country, which lets a case
// make the two disagree.
std::unique_ptr<CGXEvent> Offer(int sender, int from, int to, int pairs, int province = 5, int owner = 0)
{
    std::vector<int32_t> provinces(static_cast<size_t>(pairs), province), owners(static_cast<size_t>(pairs), owner);
    auto e = std::make_unique<CGXCreatePeaceOfferEvent>(250, DIPLOMACY_SERVER, DynamicID(CGXID(kIdTypeFirstDynamic, 2)),
                                                        DynamicID(CGXID(kIdTypeFirstDynamic, 3)), from, to,
                                                        provinces.data(), pairs, owners.data(), pairs);
    e->GetData()->country = sender;
    return e;
}

TEST_F(DiplomacyGate, RequestsActOnlyForTheSendersCountry)
{
    // A clock, so that a warning of the zero date is long past.
    CGXTimer clock(15);
    clock.SetDate(CDate(0, 0, 1500));
    // Declared after the clock and so destroyed before it: gpTimer is put back while the clock
    // still exists, even if the test returns early.
    struct Restore {
        CGXTimer* saved = gpTimer;
        ~Restore() { gpTimer = saved; }
    } restore;
    gpTimer = &clock;
    // A may act towards B: a diplomat, the money, and B's capital known.
    CGameMapProvince::EnsureProvinces();
    CProvince* capital = CProvince::GetProvince(80);
    capital->discoveredBy[A] = 1;
    countries[B]->m_nCapital = 80;
    countries[A]->m_fDiplomats = 1.0f;
    countries[A]->m_fTreasury = 1000.0f;
    struct Case {
        const char* what;
        std::unique_ptr<CGXEvent> event;
        int player;
        bool accepted;
    };
    // One diplomat is enough for the insult, the warning and both gestures, because the check
    // tests the requirement without spending anything. For offers the edges are 2020 pairs,
    // accepted, against 2021, refused, and province ids 0 and 2020, both refused. A new owner of 0
    // passes without a country in that slot, while 9 does not.
    Case cases[] = {
        {"own insult", TwoCountry(299, B, A), 1, true},
        {"an insult in another's name", TwoCountry(299, B, A), 2, false},
        {"an insult of an empty slot", TwoCountry(299, 9, A), 1, false},
        {"a warning", TwoCountry(310, B, A), 1, true},
        {"a liberation of a slot without a record", TwoCountry(326, 20, A), 1, false},
        {"refusing trade", [] {
             auto e = std::make_unique<CGXTradeEvent>(255, DIPLOMACY_SERVER);
             e->GetData()->country = A;
             e->GetData()->other = B;
             return std::unique_ptr<CGXEvent>(std::move(e));
         }(), 2, false},
        {"a gesture costing -50", Gesture(A, B, -50.0f), 1, true},
        {"a gesture costing 0", Gesture(A, B, 0.0f), 1, true},
        {"a gesture in another's name", Gesture(A, B, 100.0f), 2, false},
        {"a gesture to itself", Gesture(A, A, 100.0f), 1, false},
        {"a peace offer", Offer(A, A, B, 2), 1, true},
        {"a peace offer from another country", Offer(A, B, A, 2), 1, false},
        {"2020 pairs", Offer(A, A, B, 2020), 1, true},
        {"2021 pairs", Offer(A, A, B, 2021), 1, false},
        {"a province 0", Offer(A, A, B, 1, 0), 1, false},
        {"a province 2020", Offer(A, A, B, 1, 2020), 1, false},
        {"a new owner in an empty slot", Offer(A, A, B, 1, 5, 9), 1, false},
        {"a new owner that exists", Offer(A, A, B, 1, 5, B), 1, true},
        {"a call to arms nobody made", [] {
             auto e = std::make_unique<CGXHonorAllianceEvent>(253, DIPLOMACY_SERVER);
             e->GetData()->country = A;
             e->GetData()->enemy = B;
             return std::unique_ptr<CGXEvent>(std::move(e));
         }(), 1, false},
        {"a split is the host's", [] {
             auto e = std::make_unique<CGXRequestSplitWarEvent>(230, DIPLOMACY_SERVER);
             e->GetData()->country1 = A;
             return std::unique_ptr<CGXEvent>(std::move(e));
         }(), 1, false},
    };
    for (Case& c : cases)
        EXPECT_EQ(CGXSenderGate::Check(c.event.get(), c.player), c.accepted) << c.what;

    // The host asks the actor's own rule again: without a diplomat, nothing.
    countries[A]->m_fDiplomats = 0.0f;
    // The same insult, warning and gesture towards B would pass with a diplomat, so the missing
    // diplomat alone refuses them.
    EXPECT_FALSE(CGXSenderGate::Check(TwoCountry(299, B, A).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(TwoCountry(310, B, A).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(Gesture(A, B, 100.0f).get(), 1));
    // Nor towards a country whose capital A does not know.
    countries[A]->m_fDiplomats = 1.0f;
    capital->discoveredBy[A] = 0;
    EXPECT_FALSE(CGXSenderGate::Check(TwoCountry(299, B, A).get(), 1));
}

TEST_F(DiplomacyGate, AnswersOnlyToQuestionsTheHostRelayed)
{
    using Q = CGXOpenQuestions;
    const CGXID pact(kIdTypeFirstDynamic, 77);
    // Nobody asked: every answer is refused.
    EXPECT_FALSE(CGXSenderGate::Check(PeaceAnswer(248, A, B).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(PeaceAnswer(249, A, B).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(AllianceRequest(241, A, pact, B).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(AllianceRequest(246, A, pact, B).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(TwoCountry(303, A, B).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(TwoCountry(306, A, B).get(), 2));

    // A offered B peace: only B answers, once.
    Q::Ask(Q::kPeaceOffer, B, A);
    // The question is opened directly, without the server. Player 1's attempt is refused without
    // using it up; player 2's acceptance does use it, so the decline that follows finds nothing
    // open.
    EXPECT_FALSE(CGXSenderGate::Check(PeaceAnswer(248, A, B).get(), 1));
    EXPECT_TRUE(CGXSenderGate::Check(PeaceAnswer(248, A, B).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(PeaceAnswer(249, A, B).get(), 2));

    // A invited B: B joins (second field); A cannot join B in B's name.
    Q::Ask(Q::kInvitation, B, A);
    EXPECT_FALSE(CGXSenderGate::Check(AllianceRequest(241, A, pact, B).get(), 1));
    // The same event answers two kinds of question, and the sender decides which. From player 2 it
    // is B taking up A's invitation; from player 1 it would need an application from B to A.
    EXPECT_TRUE(CGXSenderGate::Check(AllianceRequest(241, A, pact, B).get(), 2));
    // B applied to A, A's leader: A admits B (first field), once.
    Q::Ask(Q::kApplication, A, B);
    // B's invitation was used up above, and B cannot approve its own application, so the event
    // that passed for player 2 a moment ago is now refused.
    EXPECT_FALSE(CGXSenderGate::Check(AllianceRequest(241, A, pact, B).get(), 2));
    EXPECT_TRUE(CGXSenderGate::Check(AllianceRequest(241, A, pact, B).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(AllianceRequest(241, A, pact, B).get(), 1));

    // Trade and access offers, each answered by the country asked.
    Q::Ask(Q::kTradeAgreement, B, A);
    Q::Ask(Q::kAccess, B, A);
    EXPECT_TRUE(CGXSenderGate::Check(TwoCountry(304, A, B).get(), 2));
    // Each kind of question is kept apart: the 304 used up the trade offer, so a 303 finds none,
    // while the access offer is still there for the 306.
    EXPECT_FALSE(CGXSenderGate::Check(TwoCountry(303, A, B).get(), 2));
    EXPECT_TRUE(CGXSenderGate::Check(TwoCountry(306, A, B).get(), 2));

    // An offer asked twice takes two answers.
    Q::Ask(Q::kAnnexation, B, A);
    Q::Ask(Q::kAnnexation, B, A);
    // The annexer is the one who asked, and the annexed country is the one who must answer.
    auto annex = [](int type) {
        auto e = std::make_unique<CGXAnnexationEvent>(type, DIPLOMACY_SERVER);
        e->GetData()->annexer = A;
        e->GetData()->annexed = B;
        return e;
    };
    // Questions are counted and not merely flagged. Two asks allow one acceptance and one refusal
    // in either slot, and the third answer is refused.
    EXPECT_TRUE(CGXSenderGate::Check(annex(238).get(), 2));
    EXPECT_TRUE(CGXSenderGate::Check(annex(239).get(), 2));
    EXPECT_FALSE(CGXSenderGate::Check(annex(239).get(), 2));
}

// Calls to arms do not use the open questions. The right to answer comes from the alliance itself:
// the answering country must be among its honorers, and the caller among its participants.
TEST_F(DiplomacyGate, ACallToArmsIsAnsweredByACalledMember)
{
    CGXID nobody;
    CIdentity::TotalInit(nobody);
    auto* pact = new CGXAlliance;
    pact->Create();
    pact->Init();
    pact->type = CGXAlliance::kMilitary;
    pact->participants.Append(A);
    pact->participants.Append(B);
    // An answer carries just the pact's id, so the pact is entered in the global list.
    gGlobal.m_AllianceList.Append(pact);
    // The enemy is the empty slot 9, which does not stop the accepted answers below: these checks
    // turn on the member, the caller and the sender.
    auto answer = [&](int type, int who, int caller) {
        auto e = std::make_unique<CGXHonorAllianceEvent>(type, DIPLOMACY_SERVER);
        e->GetData()->country = who;
        e->GetData()->alliance = pact->GetID();
        e->GetData()->enemy = 9;
        e->GetData()->caller = caller;
        return e;
    };
    // Being a participant is not enough; B has not been called yet.
    EXPECT_FALSE(CGXSenderGate::Check(answer(253, B, A).get(), 2));
    pact->honorers.Append(B);  // A called B
    EXPECT_FALSE(CGXSenderGate::Check(answer(253, B, A).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(answer(253, B, 9).get(), 2));  // a caller outside the alliance
    EXPECT_TRUE(CGXSenderGate::Check(answer(253, B, A).get(), 2));
    // Unlike an open question, the call is not used up by the check: B is still among the honorers
    // after the 253, so a 252 passes as well.
    EXPECT_TRUE(CGXSenderGate::Check(answer(252, B, A).get(), 2));
    // The list is shared by the whole program, so the pact must not stay in it for later tests.
    gGlobal.ClearLists();
}

// The gate sees a gift as two events, the giver's payment first and then the gift, and the second
// passes only if the first was accepted with the same amount. Both are sent by player 1 for A.
TEST_F(DiplomacyGate, AGiftIsTakenOnlyAfterItsPaymentOfTheSameAmount)
{
    struct Case {
        const char* what;
        float paid;  // NaN: no payment
        bool paymentTaken;
        std::unique_ptr<CGXEvent> gift;
        bool giftTaken;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // With a treasury of 100, a payment of exactly 100 passes and 150 does not. Zero, negative and
    // infinite payments are refused, and so are their gifts, although the two amounts agree. The
    // last two rows have a valid payment, so the gift fails on its receiver or its giver alone.
    Case cases[] = {
        {"paid and given", 50.0f, true, Gift(B, A, 50.0f), true},
        {"the whole treasury", 100.0f, true, Gift(B, A, 100.0f), true},
        {"beyond the treasury", 150.0f, false, Gift(B, A, 150.0f), false},
        {"paid less than given", 10.0f, true, Gift(B, A, 50.0f), false},
        {"never paid", none, false, Gift(B, A, 50.0f), false},
        {"a payment of nothing", 0.0f, false, Gift(B, A, 0.0f), false},
        {"a negative payment", -5.0f, false, Gift(B, A, -5.0f), false},
        {"an infinite payment", std::numeric_limits<float>::infinity(), false,
         Gift(B, A, std::numeric_limits<float>::infinity()), false},
        {"paid, given to itself", 20.0f, true, Gift(A, A, 20.0f), false},
        {"paid, given in another's name", 30.0f, true, Gift(A, B, 30.0f), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row with nothing left open by an earlier one, such as the 10 paid towards a
        // gift of 50.
        CGXOpenQuestions::Reset();
        // NaN is unequal even to itself, so the marker for no payment has to be tested with isnan.
        if (!std::isnan(c.paid))
            EXPECT_EQ(CGXSenderGate::Check(Payment(A, c.paid).get(), 1), c.paymentTaken);
        // The gift is tried even after a refused payment, to show that the refusal left nothing
        // for it to draw on.
        EXPECT_EQ(CGXSenderGate::Check(c.gift.get(), 1), c.giftTaken);
    }
    // One payment, one gift.
    CGXOpenQuestions::Reset();
    EXPECT_TRUE(CGXSenderGate::Check(Payment(A, 40.0f).get(), 1));
    EXPECT_TRUE(CGXSenderGate::Check(Gift(B, A, 40.0f).get(), 1));
    EXPECT_FALSE(CGXSenderGate::Check(Gift(B, A, 40.0f).get(), 1));
    // Other payments are not gifts and keep their own row.
    EXPECT_TRUE(CGXSenderGate::Check(Payment(A, 400.0f, 3).get(), 1));
    // The payment of 400 passed with a treasury of 100, so that limit applies to gift payments and
    // not to reason 3. It also leaves nothing to draw on, and a gift of the same 400 is refused.
    EXPECT_FALSE(CGXSenderGate::Check(Gift(B, A, 400.0f).get(), 1));
}

}  // namespace
