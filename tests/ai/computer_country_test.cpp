// The computer country: offers answered through its ambassadors with the
// same requests a player's answer sends, loans falling due, the monthly
// initiatives, the choice of a new church, the destinations bound to parts
// of the world, the gains passed to the king, the life of the agent tree
// and the running wars at game start.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "AIFixture.h"
#include "ai/AIOptions.h"
#include "ai/Ambassador.h"
#include "ai/AmbassadorPlans.h"
#include "ai/Ministers.h"
#include "foundation/Parser.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/Loans.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/War.h"

namespace aitest {
namespace {

constexpr int W = 10, T = 11;

using worldtest::Delivered;
using worldtest::DeliveredList;

using Sent = std::vector<std::pair<int, uint32_t>>;

class ComputerCountry : public AIFixture {
protected:
    ComputerCountry()
    {
        gpTimer->SetDate(CDate(0, 0, 1500));
        w = Computer(W);
        t = Country(T);
    }
    CAIAmbassador& AmbassadorFor(int slot) { return *w->GetKing()->GetAmbassador(slot); }

    // What a call sent or left waiting, as (type, receiver number), sorted:
    // the windows' refreshes and the agents' own ticks aside.
    static Sent Run(const std::function<void()>& call)
    {
        DeliveredList().clear();
        gEventScheduler.Erase();
        call();
        Sent out;
        for (const Delivered& d : DeliveredList())
            out.emplace_back(d.type, d.receiver.number);
        static Sent* queued;
        queued = &out;
        gEventScheduler.ForEach([](CGXEvent* e) { queued->emplace_back(e->GetType(), e->GetReceiver().number); });
        gEventScheduler.Erase();
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](const std::pair<int, uint32_t>& s) {
                                     return s.first == 78 || s.first == _CGXEVT_AI_TICK_;
                                 }),
                  out.end());
        std::sort(out.begin(), out.end());
        return out;
    }
    static int CountOf(const Sent& sent, int type)
    {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](auto& s) { return s.first == type; }));
    }

    CGXAI* w = nullptr;
    CGXCountry* t = nullptr;
};

// ------------------------------------------------------------- offers

TEST_F(ComputerCountry, OffersAreAnsweredAsTheAmbassadorSaysWithThePlayersRequests)
{
    CGXAlliance* marriage = Alliance(CGXAlliance::kDynastic, {T});
    CGXAlliance* vassal = Alliance(CGXAlliance::kVassal, {T});
    CGXAlliance* vassalBond = Alliance(CGXAlliance::kVassal, {T, W});
    CGXAlliance* military = Alliance(CGXAlliance::kMilitary, {T});
    auto* offer = new CGXPeaceOffer;
    offer->Create();
    gGlobal.m_PeaceOfferList.Append(offer);
    const DynamicID offerId = offer->GetID();
    CGXWar* war = War({W}, {T});
    Prov(701);

    struct Row {
        const char* why;
        std::function<void()> handle;  // the handler with the event
        std::function<void()> yes;     // the player's yes, then the country's own handler
        std::function<void()> no;
        std::function<void(bool)> arrange;  // a world in which the ambassador says yes (or no)
    };
    // A country to fight against, whose capital W may or may not know.
    CGXCountry* enemy = Country(12);
    enemy->m_nCapital = 700;
    Prov(700);
    // Each row starts from indifference.
    auto indifferent = [&] {
        Rel(W, T).SetValue(0.0f);
        Rel(T, W).SetValue(0.0f);
        // The war of the peace row is no reason for the other answers.
        Rel(W, T).atWar = Rel(T, W).atWar = 0;
        w->m_pDiplomacy->m_bAtWar = t->m_pDiplomacy->m_bAtWar = 0;
        w->m_abNeighbour[T] = 0;
        w->m_nTradeAgreements = 0;
        w->m_fEstimation = 10.0f;
        w->m_ownedProvinces.RemoveAll();
        t->m_ownedProvinces.RemoveAll();
        CProvince::GetProvince(700)->discoveredBy[W] = 0;
        CProvince::GetProvince(701)->discoveredBy[T] = 0;
        planRecorder.royalMarriagePriority = 0.0f;
    };
    CGXTwoCountryEvent trade(314, w->GetID());
    trade.GetData()->country1 = W;
    trade.GetData()->country2 = T;
    CGXTwoCountryEvent access(318, w->GetID());
    *access.GetData() = *trade.GetData();
    CGXAnnexationEvent annex(_CGXEVT_EXEC_OFFER_ANNEXATION_, w->GetID());
    annex.GetData()->annexer = T;
    annex.GetData()->annexed = W;
    CGXLoanEvent loan(_CGXEVT_OFFERLOAN_, w->GetID());
    loan.GetData()->lender = CGXID(kIdTypeCountry, T);
    loan.GetData()->amount = 250.7f;
    loan.GetData()->interest = 6;
    loan.GetData()->date = CDate(0, 0, 1501);
    CGXPeaceOfferEvent peace(_CGXEVT_OFFER_PEACE_, w->GetID());
    peace.GetData()->offer = offerId;
    peace.GetData()->country2 = T;
    auto invite = [&](CGXAlliance* a, int type = _CGXEVT_EXEC_INVITE_ALLIANCE_) {
        auto e = std::make_shared<CGXAllianceEvent>(type, w->GetID());
        e->GetData()->alliance = a->GetID();
        e->GetData()->country2 = T;
        return e;
    };
    auto marriageInvite = invite(marriage), vassalInvite = invite(vassal), militaryInvite = invite(military);
    auto askJoin = invite(military, _CGXEVT_EXEC_ASKJOIN_ALLIANCE_);
    CGXHonorAllianceEvent honor(_CGXEVT_REQUEST_HONOR_ALLIANCE_, w->GetID());
    honor.GetData()->alliance = military->GetID();
    honor.GetData()->side = CGXID(4712, 91);
    honor.GetData()->war = CGXID(4712, 92);
    honor.GetData()->enemy = 12;
    honor.GetData()->caller = T;
    CGXCountryEvent share(_CGXEVT_ASK_SHARE_EXPLORATION_, w->GetID());
    share.GetData()->country = T;

    CGXCountry& base = *w;
    const Row rows[] = {
        {"trade agreement", [&] { w->handleOfferTradeAgreement(&trade); },
         [&] { w->AcceptTradeAgreement(T); base.CGXCountry::handleOfferTradeAgreement(&trade); },
         [&] { w->DeclineTradeAgreement(T); base.CGXCountry::handleOfferTradeAgreement(&trade); },
         // Already trading with somebody: no.
         [&](bool yes) { w->m_nTradeAgreements = yes ? 0 : 1; }},
        {"military access", [&] { w->handleOfferMilitaryAccess(&access); },
         [&] { w->AcceptMilitaryAccess(T); base.CGXCountry::handleOfferMilitaryAccess(&access); },
         [&] { w->DeclineMilitaryAccess(T); base.CGXCountry::handleOfferMilitaryAccess(&access); },
         [&](bool yes) { Rel(W, T).SetValue(yes ? 200.0f : 0.0f); }},
        {"annexation", [&] { w->handleOfferAnnexation(&annex); },
         [&] { w->AcceptAnnexation(T); base.CGXCountry::handleOfferAnnexation(&annex); },
         [&] { w->DeclineAnnexation(T); base.CGXCountry::handleOfferAnnexation(&annex); },
         // Two centuries a vassal make the lord welcome; a hated lord is refused.
         [&](bool yes) {
             vassalBond->startDate = CDate(0, 0, 1300);
             Rel(W, T).SetValue(yes ? 0.0f : -200.0f);
         }},
        {"loan", [&] { w->handleOfferLoan(&loan); },
         [&] {
             w->AcceptLoan(CGXID(kIdTypeCountry, T), 250.7f, 6, CDate(0, 0, 1501));
             base.CGXCountry::handleOfferLoan(&loan);
         },
         [&] {
             w->DeclineLoan(CGXID(kIdTypeCountry, T), 250.0f);
             base.CGXCountry::handleOfferLoan(&loan);
         },
         // Without an income nothing can be repaid.
         [&](bool yes) { w->m_fEstimation = yes ? 10.0f : 0.0f; }},
        {"peace", [&] { w->handleOfferPeace(&peace); },
         [&] { base.CGXCountry::handleOfferPeace(&peace); w->AcceptPeace(T, offerId); },
         [&] { base.CGXCountry::handleOfferPeace(&peace); w->DeclinePeace(T, offerId); },
         // A white peace: taken in a long war we cannot fight on, not in one
         // just begun that has cost us nothing.
         [&](bool yes) { war->startDate = war->lastBattleDate = yes ? CDate(0, 0, 1490) : CDate(0, 0, 1500); }},
        {"royal marriage", [&] { w->handleInviteAlliance(marriageInvite.get()); },
         [&] { w->JoinAlliance(marriage->GetID(), T); base.CGXCountry::handleInviteAlliance(marriageInvite.get()); },
         [&] { w->DeclineAlliance(marriage->GetID(), T); base.CGXCountry::handleInviteAlliance(marriageInvite.get()); },
         [&](bool yes) { planRecorder.royalMarriagePriority = yes ? 1000.0f : 0.0f; }},
        {"vassalisation", [&] { w->handleInviteAlliance(vassalInvite.get()); },
         [&] { w->JoinAlliance(vassal->GetID(), T); base.CGXCountry::handleInviteAlliance(vassalInvite.get()); },
         [&] { w->DeclineAlliance(vassal->GetID(), T); base.CGXCountry::handleInviteAlliance(vassalInvite.get()); },
         // A far larger lord is taken; a smaller one never.
         [&](bool yes) {
             for (int i = 0; i < 400 && yes; ++i)
                 t->m_ownedProvinces.Append(1000 + i);
             if (!yes)
                 w->m_ownedProvinces.Append(1000);
         }},
        {"military alliance", [&] { w->handleInviteAlliance(militaryInvite.get()); },
         [&] { w->JoinAlliance(military->GetID(), T); base.CGXCountry::handleInviteAlliance(militaryInvite.get()); },
         [&] {
             w->DeclineAlliance(military->GetID(), T);
             base.CGXCountry::handleInviteAlliance(militaryInvite.get());
         },
         [&](bool yes) {
             w->m_abNeighbour[T] = 1;
             Rel(W, T).SetValue(yes ? 0.0f : -150.0f);
             Rel(T, W).SetValue(200.0f);
         }},
        {"asked to let join", [&] { w->handleAskJoinAlliance(askJoin.get()); },
         [&] { w->AllowToJoinAlliance(military->GetID(), T); base.CGXCountry::handleAskJoinAlliance(askJoin.get()); },
         [&] { w->DeclineToJoinAlliance(military->GetID(), T); base.CGXCountry::handleAskJoinAlliance(askJoin.get()); },
         [&](bool yes) { Rel(T, W).SetValue(yes ? 200.0f : -200.0f); }},
        {"called to honour", [&] { w->handleRequestHonorAlliance(&honor); },
         [&] {
             base.CGXCountry::handleRequestHonorAlliance(&honor);
             w->HonorAlliance(military->GetID(), CGXID(4712, 91), CGXID(4712, 92), 12, T);
         },
         [&] {
             base.CGXCountry::handleRequestHonorAlliance(&honor);
             w->DisHonorAlliance(military->GetID(), CGXID(4712, 91), CGXID(4712, 92), 12, T);
         },
         // A devoted ally is followed once the enemy's capital is known.
         [&](bool yes) {
             Rel(T, W).SetValue(200.0f);
             CProvince::GetProvince(700)->discoveredBy[W] = yes ? 1 : 0;
         }},
        {"share discoveries", [&] { w->handleAskShareExplorationEvent(&share); },
         [&] { w->AcceptExchangeDiscoveries(T); base.CGXCountry::handleAskShareExplorationEvent(&share); },
         [&] { w->DeclineExchangeDiscoveries(T); base.CGXCountry::handleAskShareExplorationEvent(&share); },
         // A friend who knows a province we do not.
         [&](bool yes) {
             Rel(W, T).SetValue(yes ? 200.0f : 0.0f);
             CProvince::GetProvince(701)->discoveredBy[T] = 1;
         }},
    };
    for (const Row& r : rows) {
        for (bool answer : {true, false}) {
            SCOPED_TRACE(std::string(r.why) + (answer ? ": yes" : ": no"));
            indifferent();
            r.arrange(answer);
            const Sent expected = Run(answer ? r.yes : r.no);
            ASSERT_FALSE(expected.empty());
            indifferent();
            r.arrange(answer);
            EXPECT_EQ(Run(r.handle), expected);
        }
    }
}

TEST_F(ComputerCountry, AForcedPeaceIsTakenUnaskedAndOffersWithoutTheirObjectsAreDeclined)
{
    auto* offer = new CGXPeaceOffer;
    offer->Create();
    gGlobal.m_PeaceOfferList.Append(offer);
    offer->value = 60;  // forced: the offer's value of 50 or more
    CGXWar* war = War({W}, {T});
    CGXPeaceOfferEvent peace(_CGXEVT_OFFER_PEACE_, w->GetID());
    peace.GetData()->offer = offer->GetID();
    peace.GetData()->country2 = T;
    EXPECT_EQ(Run([&] { w->handleOfferPeace(&peace); }), Run([&] {
                  w->CGXCountry::handleOfferPeace(&peace);
                  w->AcceptPeace(T, offer->GetID());
              }));
    EXPECT_EQ(offer->war, w->m_pDiplomacy->GetWarID(T));
    EXPECT_NE(offer->war, CGXID(NOID));
    (void)war;

    // Vanished objects and the alliance kinds that are never joined:
    // declined without a question.
    CGXPeaceOfferEvent gone(_CGXEVT_OFFER_PEACE_, w->GetID());
    gone.GetData()->offer = CGXID(4712, 9999);
    gone.GetData()->country2 = T;
    EXPECT_EQ(Run([&] { w->handleOfferPeace(&gone); }), Run([&] {
                  w->CGXCountry::handleOfferPeace(&gone);
                  w->DeclinePeace(T, CGXID(4712, 9999));
              }));
    struct Case {
        const char* why;
        CGXID alliance;
    };
    const Case cases[] = {
        {"type 3", Alliance(3, {T})->GetID()},
        {"a war side, type 6", Alliance(CGXAlliance::kWar, {T})->GetID()},
        {"no such alliance", CGXID(4712, 9998)},
    };
    // Asked, the ambassador would say yes to every alliance.
    w->m_abNeighbour[T] = 1;
    Rel(T, W).SetValue(200.0f);
    planRecorder.royalMarriagePriority = 1000.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CGXAllianceEvent e(_CGXEVT_EXEC_INVITE_ALLIANCE_, w->GetID());
        e.GetData()->alliance = c.alliance;
        e.GetData()->country2 = T;
        EXPECT_EQ(Run([&] { w->handleInviteAlliance(&e); }), Run([&] {
                      w->DeclineAlliance(c.alliance, T);
                      w->CGXCountry::handleInviteAlliance(&e);
                  }));
    }
}

TEST_F(ComputerCountry, WithoutAnActiveKingOffersStayUnansweredButSharingIsRefused)
{
    CGXAI* idle = Computer(12, nullptr, false);
    CGXTwoCountryEvent trade(314, idle->GetID());
    trade.GetData()->country2 = T;
    EXPECT_EQ(Run([&] { idle->handleOfferTradeAgreement(&trade); }),
              Run([&] { idle->CGXCountry::handleOfferTradeAgreement(&trade); }));
    idle->Shutdown();
    CGXCountryEvent share(_CGXEVT_ASK_SHARE_EXPLORATION_, idle->GetID());
    share.GetData()->country = T;
    EXPECT_EQ(Run([&] { idle->handleAskShareExplorationEvent(&share); }), Run([&] {
                  idle->DeclineExchangeDiscoveries(T);
                  idle->CGXCountry::handleAskShareExplorationEvent(&share);
              }));
}

TEST_F(ComputerCountry, DiplomaticRequestsReachTheAmbassadorOfTheRequester)
{
    struct Case {
        int kind;
        const char* heard;
    };
    const Case cases[] = {
        {0, "NotifyAskDeclareWar"},        {1, "NotifyAskOfferPeace"}, {2, "NotifyAskLeaveAreaAlone"},
        {3, "NotifyAskLeaveCountryAlone"}, {4, "NotifyAskHoldArea"},   {5, "NotifyAskRefuseTrade"},
        {6, "NotifyAskForLoan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        CGXDipRequestEvent e(0, w->GetID());
        e.GetData()->kind = c.kind;
        e.GetData()->requester = T;
        e.GetData()->target = 12;
        e.GetData()->area = 7;
        // Heard, and nothing comes of it.
        int answer = 0;
        EXPECT_TRUE(Run([&] { answer = w->handleDiplomaticRequest(&e); }).empty());
        EXPECT_EQ(answer, 3);
    }
    // Kind 7 is a question, answered with the sharing requests; others are
    // ignored.
    CGXDipRequestEvent share(0, w->GetID());
    share.GetData()->kind = 7;
    share.GetData()->requester = T;
    // A friend who knows a province we do not.
    Rel(W, T).SetValue(200.0f);
    Prov(701)->discoveredBy[T] = 1;
    EXPECT_EQ(Run([&] { w->handleDiplomaticRequest(&share); }), Run([&] { w->AcceptExchangeDiscoveries(T); }));
    CGXDipRequestEvent other(0, w->GetID());
    other.GetData()->kind = 8;
    other.GetData()->requester = T;
    EXPECT_TRUE(Run([&] { w->handleDiplomaticRequest(&other); }).empty());
}

// --------------------------------------------------------------- loans

TEST_F(ComputerCountry, TheBankIsAlwaysRepaidWithAGiftOfTheAmountAndTwoWhenTheTreasuryIsShort)
{
    auto* loan = new CGXLoan(w->GetID());
    loan->Create();
    loan->amount = 300;
    loan->interest = 50;
    loan->lender = LENDER_BANK;
    w->m_loans.Append(loan);
    EXPECT_EQ(w->GetLoanRefusalChance(*loan), -1);
    w->m_fTreasury = 10.0f;
    CGXLoanEvent due(_CGXEVT_ASKEXTENDLOAN_, w->GetID());
    due.GetData()->loan = loan->GetID();
    const float income = w->m_pLedger->thisMonthIncome[7];
    static float gift;
    gift = 0.0f;
    const Sent sent = Run([&] {
        w->handleAskExtendLoan(&due);
        gEventScheduler.ForEach([](CGXEvent* e) {
            if (e->GetType() == _CGXEVT_GAINMONEY_)
                gift = static_cast<CGXMoneyEvent*>(e)->GetData()->amount;
        });
    });
    // The gift is posted, not booked at once: every machine books it where
    // its frame stands, after the month's books are closed.
    EXPECT_FLOAT_EQ(gift, 302.0f);
    EXPECT_FLOAT_EQ(w->m_fTreasury, 10.0f);
    EXPECT_FLOAT_EQ(w->m_pLedger->thisMonthIncome[7] - income, 0.0f);
    // The gift, and then the repayment.
    Sent expected = Run([&] { w->PayLoan(loan->GetID()); });
    expected.emplace_back(_CGXEVT_GAINMONEY_, W);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sent, expected);
    // With the money there, no gift.
    w->m_fTreasury = 1000.0f;
    EXPECT_EQ(Run([&] { w->handleAskExtendLoan(&due); }), Run([&] { w->PayLoan(loan->GetID()); }));
    // A loan the country no longer holds is ignored.
    due.GetData()->loan = CGXID(4712, 4444);
    EXPECT_TRUE(Run([&] { w->handleAskExtendLoan(&due); }).empty());
}

TEST_F(ComputerCountry, TheChanceOfRefusingALoanFromACountry)
{
    auto* loan = new CGXLoan(w->GetID());
    loan->Create();
    loan->amount = 100;
    loan->interest = 1;
    loan->lender = CGXID(kIdTypeCountry, T);
    w->m_loans.Append(loan);
    EXPECT_EQ(w->GetLoanRefusalChance(*loan), 95 + 5);
    w->m_pDiplomacy->GetRelation(T).trade = 1;
    EXPECT_EQ(w->GetLoanRefusalChance(*loan), 90 + 5);
    w->m_pDiplomacy->GetRelation(T).trade = 0;
    // The lender our vassal, its relation 200 towards us, one military
    // alliance and one royal marriage: 95 - 80 - 50 - 25 - 10 + 5.
    Alliance(CGXAlliance::kVassal, {W, T});
    t->m_pDiplomacy->GetRelation(W).SetValue(200.0f);
    w->m_pDiplomacy->GetRelation(T).militaryAlliance = 1;
    w->m_pDiplomacy->GetRelation(T).dynastic = 1;
    EXPECT_EQ(w->GetLoanRefusalChance(*loan), -65);
    // Always repaid then.
    w->m_fTreasury = 1000.0f;
    CGXLoanEvent due(_CGXEVT_ASKEXTENDLOAN_, w->GetID());
    due.GetData()->loan = loan->GetID();
    for (int seed = 1; seed < 40; ++seed) {
        GameRandom().Seed(seed);
        EXPECT_EQ(Run([&] { w->handleAskExtendLoan(&due); }), Run([&] { w->PayLoan(loan->GetID()); }));
    }
    // A lender's slot without a country: 95, plus the interest.
    CGXCountry::_pCountry[T] = nullptr;
    EXPECT_EQ(w->GetLoanRefusalChance(*loan), 95);
    CGXCountry::_pCountry[T] = t;
}

// ---------------------------------------------------------------- month

TEST_F(ComputerCountry, TheMonthlyInitiatives)
{
    // The draw the month will make, as the game generator will give it.
    auto nextDraw = [] {
        CRandomGenerator copy;
        copy.SetState(GameRandom().GetState());
        return copy.Next();
    };
    auto missionPoints = [&] { return w->m_baseVP.values[6]; };

    // Missions off: never a point.
    settings.SetWord(kAIOptionMissions, 0);
    settings.SetWord(CSettings::kWordBaseVp, 1);
    for (int seed = 1; seed <= 3000; ++seed) {
        GameRandom().Seed(seed);
        w->MonthlyInitiatives();
    }
    EXPECT_EQ(missionPoints(), 0.0f);

    // Missions on, difficulty 0 and aggressiveness 0: 2 in 1000.
    settings.SetWord(kAIOptionMissions, 1);
    settings.SetWord(CSettings::kWordBaseVp, 1);
    int hits = 0;
    for (int seed = 1; seed <= 3000; ++seed) {
        GameRandom().Seed(seed);
        const int r = nextDraw();
        const float before = missionPoints();
        w->MonthlyInitiatives();
        const bool expected = r % 1000 < 2;
        EXPECT_EQ(missionPoints() != before, expected) << seed;
        if (expected) {
            ++hits;
            const float table[11] = {30, 20, 20, 30, 15, 50, 5, 5, 5, 10, 2};
            EXPECT_FLOAT_EQ(missionPoints() - before, table[r % 11]);
        }
    }
    EXPECT_GT(hits, 0);
}

TEST_F(ComputerCountry, TheDefenderOfTheFaithIsClaimedOnlyWithMoreThanTenProvinces)
{
    auto nextDraw = [] {
        CRandomGenerator copy;
        copy.SetState(GameRandom().GetState());
        return copy.Next();
    };
    w->m_religion.religion = GXRELIGION_CATHOLIC;
    ASSERT_TRUE(CGXReligion::CanBecomeDefender(GXRELIGION_CATHOLIC));
    CGXReligion::SetDefender(GXRELIGION_CATHOLIC, 0);
    w->m_fTreasury = 1500.0f;
    for (int i = 0; i < 10; ++i)
        w->m_ownedProvinces.Append(400 + i);
    for (int seed = 1; seed <= 300; ++seed) {
        GameRandom().Seed(seed);
        EXPECT_EQ(CountOf(Run([&] { w->MonthlyInitiatives(); }), _CGXEVT_REQ_DEFENDER_), 0);
    }
    w->m_ownedProvinces.Append(410);
    int claims = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        GameRandom().Seed(seed);
        const int r = nextDraw();
        const int n = CountOf(Run([&] { w->MonthlyInitiatives(); }), _CGXEVT_REQ_DEFENDER_);
        EXPECT_EQ(n, r % 100 < 1 ? 1 : 0) << seed;
        claims += n;
    }
    EXPECT_GT(claims, 0);
    // Not with the counter-reformation over, nor at 1000 ducats.
    w->m_fTreasury = 1000.0f;
    for (int seed = 1; seed <= 300; ++seed) {
        GameRandom().Seed(seed);
        EXPECT_EQ(CountOf(Run([&] { w->MonthlyInitiatives(); }), _CGXEVT_REQ_DEFENDER_), 0);
    }
    w->m_ownedProvinces.RemoveAll();
}

TEST_F(ComputerCountry, NoMissionaryIsSentAtWar)
{
    w->m_religion.religion = GXRELIGION_CATHOLIC;
    w->m_fMissionaries = 1.0f;
    for (int i = 0; i < 20; ++i) {
        CProvince* p = Province(420 + i, w, w);
        Town(420 + i);
        p->religion = GXRELIGION_SUNNI;
        p->continent = 5;  // outside Europe: weight 5 or more each
    }
    int sent = 0;
    for (int seed = 1; seed <= 400; ++seed) {
        GameRandom().Seed(seed);
        sent += CountOf(Run([&] { w->MonthlyInitiatives(); }), _CGXEVT_GAINMONEY_);
    }
    EXPECT_GT(sent, 0);  // at peace some months send one, with its cost given first
    War({W}, {T});
    w->m_pDiplomacy->m_bAtWar = 1;
    ASSERT_TRUE(w->AmIAtWar());
    const float treasury = w->m_fTreasury;
    for (int seed = 1; seed <= 400; ++seed) {
        GameRandom().Seed(seed);
        const Sent s = Run([&] { w->MonthlyInitiatives(); });
        EXPECT_EQ(CountOf(s, _CGXEVT_GAINMONEY_), 0);
    }
    EXPECT_FLOAT_EQ(w->m_fTreasury, treasury);
}

// ------------------------------------------------------------- religion

TEST_F(ComputerCountry, ACatholicCountryWhoseProvincesAreReformedTurnsProtestant)
{
    w->m_religion.religion = GXRELIGION_CATHOLIC;
    // Enough reformed countries that the church is not too small to follow.
    for (int slot = 20; slot < 24; ++slot)
        Country(slot, GXRELIGION_REFORMED);
    for (int i = 0; i < 3; ++i) {
        CProvince* p = Province(440 + i, w, w);
        p->religion = GXRELIGION_REFORMED;
        p->culture = 5;
    }
    w->m_pCulture->Add(5);
    EXPECT_EQ(w->ChooseReligion(), GXRELIGION_PROTESTANT);
    // A reformed country whose provinces are catholic turns protestant too.
    w->m_religion.religion = GXRELIGION_REFORMED;
    for (int i = 0; i < 3; ++i)
        CProvince::GetProvince(440 + i)->religion = GXRELIGION_CATHOLIC;
    EXPECT_EQ(w->ChooseReligion(), GXRELIGION_PROTESTANT);
    // With the counter-reforming personality catholic provinces make it
    // counter-reformed.
    w->m_religion.religion = GXRELIGION_PROTESTANT;
    w->m_pAIPrefs->counterreform = true;
    EXPECT_EQ(w->ChooseReligion(), GXRELIGION_COUNTERREFORM);
}

// --------------------------------------------------------- destinations

TEST_F(ComputerCountry, ASunniCountryMayNotSendToEuropeButMayColoniseWhatItOwns)
{
    w->m_religion.religion = GXRELIGION_SUNNI;
    CProvince* owned = Province(450, w, w, false);
    owned->continent = 2;
    CProvince* free = Province(451, nullptr, nullptr, false);
    free->continent = 2;
    free->discoveredBy[W] = 1;
    free->coastal = 1;
    EXPECT_EQ(w->IsPossibleColonistDestination(450), 1);
    EXPECT_EQ(w->IsPossibleColonistDestination(451), 0);
    EXPECT_EQ(w->IsPossibleTraderDestination(450), 0);
    EXPECT_EQ(w->IsPossibleTraderDestination(451), 0);
    // In Africa the country's own rules decide.
    free->continent = 5;
    EXPECT_EQ(w->IsPossibleColonistDestination(451), w->CGXCountry::IsPossibleColonistDestination(451));
    EXPECT_EQ(w->IsPossibleTraderDestination(451), w->CGXCountry::IsPossibleTraderDestination(451));
    free->continent = 0;
    owned->continent = 0;
}

// ------------------------------------------------------------ resources

TEST_F(ComputerCountry, TreasuryChangesAndBookedIncomeReachTheKing)
{
    CAIKing& king = *w->GetKing();
    w->m_fTreasury = 100.0f;
    king.AddMoney(100.0f);
    ASSERT_FLOAT_EQ(king.GetMoney(), 100.0f);
    w->ChangeTreasury(0.0f, true);
    EXPECT_FLOAT_EQ(w->m_fTreasury, 100.0f);
    EXPECT_FLOAT_EQ(king.GetMoney(), 100.0f);
    w->ChangeTreasury(40.0f, true);
    EXPECT_FLOAT_EQ(w->m_fTreasury, 140.0f);
    EXPECT_FLOAT_EQ(king.GetMoney(), 140.0f);
    w->ChangeTreasury(-30.0f, true);
    EXPECT_FLOAT_EQ(king.GetMoney(), 110.0f);
    w->ChangeTreasury(5.0f, false);  // the king is not told
    EXPECT_FLOAT_EQ(w->m_fTreasury, 115.0f);
    EXPECT_FLOAT_EQ(king.GetMoney(), 110.0f);
    // A booked income and a booked expense go through the same hook.
    w->AddIncome(7, 50.0f);  // a gift: straight into the treasury
    EXPECT_FLOAT_EQ(w->m_fTreasury, 165.0f);
    EXPECT_FLOAT_EQ(king.GetMoney(), 160.0f);
    w->AddExpense(5, 20.0f);
    EXPECT_FLOAT_EQ(king.GetMoney(), 140.0f);
}

TEST_F(ComputerCountry, AGainCutByTheCeilingReachesTheKingOnlyAsTheKeptPart)
{
    CAIKing& king = *w->GetKing();
    const float maximum = w->GetMaxMerchants();
    ASSERT_GT(maximum, 1.0f);
    w->m_fMerchants = maximum - 0.5f;
    const float pool = king.GetMerchants();
    w->AddMerchants(3.0f);
    EXPECT_FLOAT_EQ(w->m_fMerchants, maximum);
    EXPECT_FLOAT_EQ(king.GetMerchants() - pool, 0.5f);
    // A loss is never passed on.
    w->AddMerchants(-2.0f);
    EXPECT_FLOAT_EQ(king.GetMerchants() - pool, 0.5f);
    const float diplomats = king.GetDiplomats();
    w->m_fDiplomats = 0.0f;
    w->AddDiplomats(1.0f);
    EXPECT_FLOAT_EQ(king.GetDiplomats() - diplomats, 1.0f);
}

// ------------------------------------------------------------------ life

TEST_F(ComputerCountry, ShutdownDeletesTheWholeTreeAtOnce)
{
    CAIKing& king = *w->GetKing();
    TestPlan& plan = Plan(king, "plan");
    TestArmy* army = Army(w, 460, 7, 1000.0f);
    king.AssignArmy(*army);
    plan.RejectUnit(*army);
    TestPlan& dying = Plan(king, "dying");
    dying.Cancel();  // its kill event still waits
    const int before = CAIAgent::CountLive();
    w->Shutdown();
    EXPECT_FALSE(w->HasKing());
    EXPECT_TRUE(w->IsShuttingDown());
    EXPECT_EQ(army->GetAgent(), nullptr);
    EXPECT_TRUE(army->GetRejectingAgents().IsEmpty());
    // The king, its four ministers and both plans.
    EXPECT_EQ(CAIAgent::CountLive(), before - 7);
    ProcessNowQueue();  // the kill event reaches nobody
}

TEST_F(ComputerCountry, RefreshCompletelyBuildsANewStartedTree)
{
    CAIKing* old = w->GetKing();
    // The old king is deleted, and the new one may take its address: the
    // new tree is known by its king's id, which no agent of the game reuses.
    const CGXID oldKing = old->GetID();
    TestPlan& plan = Plan(*old, "plan");
    TestArmy* army = Army(w, 461, 8, 1000.0f);
    plan.AcceptUnit(*army);
    plan.RejectUnit(*Army(w, 462, 9, 500.0f));
    const int before = CAIAgent::CountLive();
    w->RefreshCompletely();
    EXPECT_FALSE(w->IsShuttingDown());
    ASSERT_TRUE(w->HasKing());
    EXPECT_NE(w->GetKing()->GetID(), oldKing);
    EXPECT_EQ(CIdentity::GetObjectFromID(oldKing), nullptr) << "the old king lives on";
    EXPECT_TRUE(w->GetKing()->IsActive());
    EXPECT_EQ(w->GetKing()->GetSubAgents().GetSize(), 4);  // the ministers again
    EXPECT_EQ(CAIAgent::CountLive(), before - 1);           // the plan is gone
    // The units start again with the new king.
    EXPECT_EQ(army->GetAgent(), w->GetKing());
    ProcessNowQueue();
    EXPECT_TRUE(w->GetKing()->IsActive());
}

TEST_F(ComputerCountry, ACleanedUpCountryFreesItsUnitsAndItsKingEndsByItsKillEventOrWithTheCountry)
{
    TestArmy* army = Army(w, 463, 10, 1000.0f);
    w->GetKing()->AssignArmy(*army);
    CAIKing* king = w->GetKing();
    w->Cleanup();
    EXPECT_FALSE(w->HasKing());
    EXPECT_EQ(army->GetAgent(), nullptr);
    EXPECT_TRUE(CAIAgent::IsLive(king));
    ProcessNowQueue();
    EXPECT_FALSE(CAIAgent::IsLive(king));

    // An annexed country may go before the kill events are handled: its
    // tree goes with it.
    CGXAI* other = Computer(12);
    CAIKing* otherKing = other->GetKing();
    other->Cleanup();
    CGXCountry::_pCountry[12] = nullptr;
    delete other;
    EXPECT_FALSE(CAIAgent::IsLive(otherKing));
    ProcessNowQueue();
}

TEST_F(ComputerCountry, TheRunningWarsReachTheSubscribersAtGameStart)
{
    CGXCountry* u = Country(12);
    War({W, 12}, {T});
    AIRecorder recorder;
    CGXAI::OnGameStarted();
    EXPECT_EQ(recorder.n[AI_NOTIFY_WAR], 2);
    EXPECT_EQ(recorder.first[AI_NOTIFY_WAR], 12);
    EXPECT_EQ(recorder.second[AI_NOTIFY_WAR], T);
    // The king heard of its own war: the architect was told.
    EXPECT_EQ(w->GetKing()->GetArchitect()->GetWarsHeard(), 1);
    (void)u;
}

TEST_F(ComputerCountry, AllianceCallsAgainstAnEnemyOutsideEuropeAreNotMadeByAChristianCountry)
{
    w->m_religion.religion = GXRELIGION_CATHOLIC;
    CProvince* capital = Province(470, t, t);
    t->m_nCapital = 470;
    capital->continent = 3;
    const DynamicID side(CGXID(4712, 71)), war(CGXID(4712, 72));
    EXPECT_TRUE(Run([&] { w->ConsiderCallAllies(T, side, war, true); }).empty());
    capital->continent = 2;
    EXPECT_EQ(Run([&] { w->ConsiderCallAllies(T, side, war, true); }),
              Run([&] { w->RequestCallAllies(T, side, war); }));
    capital->continent = 0;
}

TEST_F(ComputerCountry, ActionImportanceReadsItsThreeValuesAndRefusesAnyOther)
{
    CActionImportance importance;
    auto parser = OpenRecord("importance = { vp = 1.5 income = 2 expense = -0.25 }");
    EXPECT_EQ(importance.ParseFields(*parser), 0);
    EXPECT_FLOAT_EQ(importance.vp, 1.5f);
    EXPECT_FLOAT_EQ(importance.income, 2.0f);
    EXPECT_FLOAT_EQ(importance.expense, -0.25f);
    const std::string fatal = FatalOf([&] {
        auto p = OpenRecord("importance = { vp = 1 cost = 2 }");
        CActionImportance other;
        other.ParseFields(*p);
    });
    EXPECT_NE(fatal.find("actionimportance : Unexpected field"), std::string::npos) << fatal;
}

}  // namespace
}  // namespace aitest
