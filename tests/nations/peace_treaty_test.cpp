// Peace treaties carried out once every recipient accepted: cash, provinces,
// reputation, separate peace, access, vassals, annexation and conversion.
#include <gtest/gtest.h>

#include "WarFixture.h"
#include "foundation/Random.h"
#include "nations/KnowledgeRefresh.h"
#include "session/Scheduler.h"
#include "world/City.h"
#include "world/Ledger.h"
#include "world/PeaceOffer.h"
#include "world/Religion.h"
#include "world/War.h"
#include "session/Scheduler.h"
#include "world/Province.h"

namespace worldtest {
namespace {

class Treaties : public WarFixture {
protected:
    CGXPeaceOffer* Offer(int from, int to, const CGXWar* war = nullptr)
    {
        auto* o = new CGXPeaceOffer;
        o->Create();
        o->from = from;
        o->to = to;
        o->offered = 1;
        if (war)
            o->war = war->GetID();
        gGlobal.m_PeaceOfferList.Append(o);
        return o;
    }
    int Accept(const CGXPeaceOffer* offer)
    {
        CGXPeaceOfferEvent e(_CGXEVT_EXEC_ACCEPT_PEACE_, Cid(offer->from));
        e.GetData()->country1 = 0;
        e.GetData()->offer = offer->GetID();
        e.GetData()->country2 = offer->to;
        return K(offer->from)->Update(&e);
    }
    // A war of the attackers against the defenders, their relations 0.
    CGXWar* Fight(std::initializer_list<int> att, std::initializer_list<int> def)
    {
        CGXWar* w = War(att, def);
        CGXDipRelation::SetFlags();
        for (int x : {A, B, C3, D, E, F})
            for (int y : {A, B, C3, D, E, F})
                R(x, y).value = 0.0f;
        return w;
    }
    static bool Listed(const CGXObj* o) { return gGlobal.m_PeaceOfferList.Contains(const_cast<CGXObj*>(o)); }
};

TEST_F(Treaties, TheTreatyWaitsForEveryRecipient)
{
    CGXWar* war = Fight({A}, {B});
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->offered = 3;
    offer->cash = 100.0f;
    Accept(offer);
    EXPECT_TRUE(Listed(offer));
    EXPECT_EQ(offer->accepted, 1);
    EXPECT_TRUE(R(A, B).atWar);
    // One refusal and a second acceptance: every answer is in, the treaty
    // is dropped unexecuted.
    offer->declined = 1;
    Accept(offer);
    EXPECT_TRUE(gGlobal.m_PeaceOfferList.IsEmpty());
    EXPECT_TRUE(R(A, B).atWar);
    EXPECT_FLOAT_EQ(K(A)->m_fTreasury, 1000.0f);
}

TEST_F(Treaties, WholeSidesShareTheCashAndEndTheWar)
{
    CGXWar* war = Fight({A, C3}, {B, D, E, F});
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->cash = 100.0f;
    offer->value = 40;
    R(C3, E).refuseTrade = 1;
    CGXReligion::SetDefender(K(A)->GetReligion(), A);
    EXPECT_EQ(Accept(offer), 3);
    for (int p : {A, C3})
        EXPECT_FLOAT_EQ(K(p)->m_fTreasury, 950.0f) << p;
    for (int q : {B, D, E, F})
        EXPECT_FLOAT_EQ(K(q)->m_fTreasury, 1025.0f) << q;
    EXPECT_FLOAT_EQ(R(C3, A).GetValue(), -20.0f);
    EXPECT_FLOAT_EQ(R(D, B).GetValue(), 10.0f);
    EXPECT_FLOAT_EQ(K(C3)->m_pLedger->thisMonthExpense[15], 50.0f);
    EXPECT_FLOAT_EQ(K(D)->m_pLedger->thisMonthIncome[8], 25.0f);
    // The losing principal's title and its side's trade refusals go.
    EXPECT_EQ(CGXReligion::GetDefender(K(A)->GetReligion()), 0);
    EXPECT_EQ(R(C3, E).refuseTrade, 0);
    // Peace everywhere, the war and the offer gone, points by the score.
    EXPECT_TRUE(gGlobal.m_WarList.IsEmpty());
    EXPECT_TRUE(gGlobal.m_PeaceOfferList.IsEmpty());
    EXPECT_FALSE(R(C3, F).atWar);
    EXPECT_TRUE(K(C3)->DoWeHaveTruce(F));
    EXPECT_FLOAT_EQ(Vp(C3, BVP_PEACE), -4.0f);
    EXPECT_FLOAT_EQ(Vp(F, BVP_PEACE), 4.0f);
    EXPECT_EQ(ai.n[18], 8);
}

// The host carries out a treaty's consequences (armies sent home, sieges
// ended, provinces handed back) inside the treaty, a client after it: the
// treaty counts nobody's knowledge anew, the next month does, on every
// machine alike.
TEST_F(Treaties, TheKnowledgeIsCountedAnewAtTheNextMonthNotInsideTheTreaty)
{
    CGXWar* war = Fight({A}, {B});
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->cash = 10.0f;
    constexpr int kStale = 123456;
    K(A)->m_nCityIncome = K(B)->m_nCityIncome = kStale;
    Accept(offer);
    ASSERT_FALSE(R(A, B).atWar);
    EXPECT_EQ(K(A)->m_nCityIncome, kStale);
    EXPECT_EQ(K(B)->m_nCityIncome, kStale);
    knowledgerefresh::RefreshIfStale();
    EXPECT_NE(K(A)->m_nCityIncome, kStale);
    EXPECT_NE(K(B)->m_nCityIncome, kStale);
    K(A)->m_nCityIncome = kStale;
    knowledgerefresh::RefreshIfStale();  // once only
    EXPECT_EQ(K(A)->m_nCityIncome, kStale);
}

TEST_F(Treaties, CededProvincesMoveRelationsAndReputation)
{
    struct Case {
        const char* what;
        bool attackersReceive;  // the receiving side attacked
        int newOwner;           // 0: the receiving principal
        bool humanOwner;
        bool europeanOnPagan;
        float badBoy;           // the new owner's afterwards
    } cases[] = {
        {"attacker takes from a computer", true, 0, false, false, 2.0f},
        {"attacker takes from a human", true, 0, true, false, 2.0f / 3.0f},
        {"defender takes from a computer", false, 0, false, false, 1.0f},
        {"defender takes from a human", false, 0, true, false, 1.0f / 3.0f},
        {"european takes from a pagan", true, 0, false, true, 0.0f},
        {"an ally of the leader takes it", true, C3, false, false, 2.0f},
    };
    int province = 500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++province;
        gGlobal.ClearLists();
        for (int k : {A, B, C3, D}) {
            K(k)->m_fBadBoy = 0.0f;
            K(k)->m_religion.religion = GXRELIGION_CATHOLIC;
            K(k)->m_nCapital = 0;
        }
        CGXWar* war = Fight({A, C3}, {B, D});
        // The receiving side's leader is A (or B), the giver's province
        // belongs to the other leader.
        const int taker = c.attackersReceive ? A : B;
        const int loser = c.attackersReceive ? B : A;
        const int ally = c.attackersReceive ? C3 : D;
        CProvince* p = Province(province, K(loser), K(loser));
        p->id = province;  // the fixture's slots carry no ids
        // A city of its own, no colony: a conquest that weighs on the
        // reputation.
        auto* city = new CGXCity;
        city->SetPopulation(1500.0f);
        K(loser)->m_cities.Append(city);
        p->city = city;
        gCountryControl[loser] = c.humanOwner ? 2 : 0;
        if (c.europeanOnPagan) {
            K(loser)->m_religion.religion = GXRELIGION_PAGAN;
            Province(600, K(taker), K(taker))->continent = 2;
            K(taker)->m_nCapital = 600;
            if (c.newOwner)
                K(c.newOwner)->m_nCapital = 600;
        }
        CGXPeaceOffer* offer = Offer(taker, loser, war);
        offer->demanding = 1;
        offer->AddProvince(province, c.newOwner);
        Accept(offer);
        const int n = c.newOwner ? c.newOwner : taker;
        EXPECT_EQ(p->owner, K(n));
        EXPECT_EQ(p->controller, K(n));
        EXPECT_FLOAT_EQ(K(n)->m_fBadBoy, c.badBoy);
        EXPECT_FLOAT_EQ(K(loser)->m_fBadBoy, 0.0f);  // never below 0
        EXPECT_FLOAT_EQ(R(loser, n).GetValue(), -25.0f);
        if (n == taker) {
            EXPECT_FLOAT_EQ(R(ally, taker).GetValue(), -10.0f);
        } else {
            EXPECT_FLOAT_EQ(R(n, taker).GetValue(), 50.0f);
        }
        EXPECT_TRUE(p->discoveredBy[n]);
        gCountryControl[loser] = 0;
        p->city = nullptr;  // the country's list owns it
    }
}

TEST_F(Treaties, ASeparatePeaceLeavesTheWarToTheOthers)
{
    CGXWar* war = Fight({A, C3}, {B, D});
    war->attackerScore.row[A].score[B] = 30;
    war->defenderScore.row[D].score[A] = 20;
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->separateFrom = 1;
    offer->value = 20;
    Accept(offer);
    ASSERT_FALSE(gGlobal.m_WarList.IsEmpty());
    EXPECT_FALSE(war->attackers->participants.Contains(A));
    EXPECT_EQ(*war->attackers->participants.Begin(), C3);
    EXPECT_FALSE(R(A, B).atWar);
    EXPECT_FALSE(R(A, D).atWar);
    EXPECT_TRUE(R(C3, B).atWar);
    EXPECT_EQ(war->attackerScore.row[A].score[B], 0);
    EXPECT_EQ(war->defenderScore.row[D].score[A], 0);
    EXPECT_EQ(CBs(C3, A), 1);
    EXPECT_FLOAT_EQ(Vp(A, BVP_PEACE), -2.0f);
    EXPECT_FLOAT_EQ(Vp(D, BVP_PEACE), 2.0f);
}

TEST_F(Treaties, TwoSingleCountriesPayByTheAttackingSide)
{
    CGXWar* war = Fight({A, C3}, {B, D});
    // The attacker demands: it receives the terms and still loses the points.
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->separateFrom = offer->separateTo = 1;
    offer->demanding = 1;
    offer->value = -60;
    Accept(offer);
    EXPECT_FLOAT_EQ(Vp(A, BVP_PEACE), -6.0f);
    EXPECT_FLOAT_EQ(Vp(B, BVP_PEACE), 6.0f);
    EXPECT_TRUE(K(A)->DoWeHaveTruce(B));
    EXPECT_TRUE(K(B)->DoWeHaveTruce(A));
    // The split is the host's to send; until it comes the war, and with it
    // the state of war, stays.
    EXPECT_EQ(gGlobal.m_WarList.GetSize(), 1);
    EXPECT_TRUE(war->attackers->participants.Contains(A));
    // The host asks for it after the treaty, where the others meet it.
    static int asked;
    asked = 0;
    gEventScheduler.ForEach([](CGXEvent* e) { asked += e->GetType() == 230 && e->GetReceiver() == DIPLOMACY_SERVER; });
    EXPECT_EQ(asked, 1);
}

TEST_F(Treaties, AccessAndVassalisationBindTheSidesHeads)
{
    CGXWar* war = Fight({A, C3}, {B, D});
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->demanding = 1;
    offer->access = 1;
    offer->vassalisation = 1;
    Accept(offer);
    EXPECT_EQ(R(A, B).access, 1);
    // The host makes the vassal alliance once the treaty is done, where the
    // other machines make it from the frames that follow the treaty's.
    EXPECT_FALSE(K(A)->IsOurVassal(B));
    EXPECT_TRUE(gGlobal.m_AllianceList.IsEmpty());
    gEventScheduler.ProcessAll();
    EXPECT_TRUE(K(A)->IsOurVassal(B));
    ASSERT_EQ(gGlobal.m_AllianceList.GetSize(), 1);
    auto* vassal = dynamic_cast<CGXAlliance*>(*gGlobal.m_AllianceList.Begin());
    EXPECT_EQ(vassal->type, CGXAlliance::kVassal);
    EXPECT_EQ(vassal->pendingOffers, 1);  // the lord may not leave it
}

TEST_F(Treaties, AnnexationReputationByFaith)
{
    struct Case {
        GXReligionType annexer, annexed;
        float badBoy;
    } cases[] = {
        {GXRELIGION_CATHOLIC, GXRELIGION_PROTESTANT, 5.0f}, {GXRELIGION_SUNNI, GXRELIGION_SHIITE, 5.0f},
        {GXRELIGION_PAGAN, GXRELIGION_CATHOLIC, 2.0f},      {GXRELIGION_CATHOLIC, GXRELIGION_SUNNI, 2.0f},
        {GXRELIGION_CATHOLIC, GXRELIGION_PAGAN, 0.0f},
    };
    for (const Case& c : cases) {
        if (!K(B))
            Country(B);  // each case annexes it anew
        K(A)->m_fBadBoy = 0.0f;
        K(A)->m_religion.religion = c.annexer;
        K(B)->m_religion.religion = c.annexed;
        CGXPeaceOffer* offer = Offer(A, B);
        offer->annexation = 1;
        Accept(offer);
        EXPECT_FLOAT_EQ(K(A)->m_fBadBoy, c.badBoy) << c.annexer << " " << c.annexed;
        EXPECT_EQ(K(B), nullptr);
    }
}

TEST_F(Treaties, ConversionIsWorthMoreForAMajorPower)
{
    for (auto [major, points] : {std::pair{1, 100.0f}, std::pair{0, 20.0f}}) {
        std::fill(std::begin(K(A)->m_baseVP.values), std::end(K(A)->m_baseVP.values), 0.0f);
        K(A)->m_religion.religion = GXRELIGION_ORTHODOX;
        K(B)->m_religion.religion = GXRELIGION_SUNNI;
        K(B)->m_bMajor = major;
        gpTimer->SetDate(CDate(5, 6, 1520));
        CGXPeaceOffer* offer = Offer(A, B);
        offer->religion = 1;
        Accept(offer);
        EXPECT_EQ(K(B)->GetReligion(), GXRELIGION_ORTHODOX);
        EXPECT_EQ(K(B)->m_dateReligionChanged, CDate(5, 6, 1520));
        EXPECT_FLOAT_EQ(Vp(A, BVP_PEACE), points);
        EXPECT_EQ(K(B)->m_religion.tolerance[GXRELIGION_ORTHODOX],
                  CGXReligion::GetDefaultTolerance(GXRELIGION_ORTHODOX).tolerance[GXRELIGION_ORTHODOX]);
    }
}

TEST_F(Treaties, WithoutAWarBetweenThemNoWarTermIsCarriedOut)
{
    CGXWar* war = Fight({A, C3}, {B});
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->to = B;
    war->defenders->participants.Remove(B);
    war->defenders->participants.Append(D);
    R(A, B).atWar = 1;
    offer->cash = 50.0f;
    Accept(offer);
    EXPECT_TRUE(gGlobal.m_PeaceOfferList.IsEmpty());
    EXPECT_FLOAT_EQ(K(A)->m_fTreasury, 1000.0f);
}

TEST_F(Treaties, OnAClientNoVassalIsMadeAndTheGeneratorStays)
{
    BecomeClient();
    CGXWar* war = Fight({A}, {B});
    CGXPeaceOffer* offer = Offer(A, B, war);
    offer->demanding = 1;
    offer->vassalisation = 1;
    offer->cash = 10.0f;
    const auto before = GameRandom().GetState();
    Accept(offer);
    EXPECT_EQ(GameRandom().GetState(), before);
    EXPECT_TRUE(gGlobal.m_AllianceList.IsEmpty());
    EXPECT_FLOAT_EQ(K(A)->m_fTreasury, 1010.0f);
    EXPECT_TRUE(gGlobal.m_WarList.IsEmpty());
}

}  // namespace
}  // namespace worldtest
