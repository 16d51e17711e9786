// The ambassador's peace policy: the offers it builds, when it proposes one
// and how it answers the enemy's.
#include <gtest/gtest.h>

#include <memory>

#include "AmbassadorFixture.h"
#include "session/Settings.h"

namespace aitest {
namespace {

class AmbassadorPeace : public AmbassadorFixture {
protected:
    // W and T at war, each leading its side, the flags set as the war does.
    CGXWar* AtWar(bool weAttack = true)
    {
        CGXWar* war = weAttack ? War({W}, {T}) : War({T}, {W});
        Rel(W, T).atWar = Rel(T, W).atWar = 1;
        w->m_pDiplomacy->m_bAtWar = t->m_pDiplomacy->m_bAtWar = 1;
        war->startDate = war->lastBattleDate = CDate(0, 0, 1500);
        // Each holds a home province: nobody has lost everything.
        Prov(950);
        Province(950, w, w);
        Prov(951);
        Province(951, t, t);
        return war;
    }
    // An offer of T to W in the global list, as the diplomacy server makes it.
    CGXPeaceOffer* OfferOfT(CGXWar* war, int value, int score, bool demanding)
    {
        auto* offer = new CGXPeaceOffer;
        offer->Create();
        gGlobal.m_PeaceOfferList.Append(offer);
        offer->war = war->GetID();
        offer->from = T;
        offer->to = W;
        offer->value = value;
        offer->score = score;
        offer->demanding = demanding ? 1 : 0;
        return offer;
    }
};

TEST_F(AmbassadorPeace, ALosingOfferGivesFourFifthsOfTheBudgetRaisedToTheBestOfferScore)
{
    CGXWar* war = AtWar(false);
    war->attackerScore.row[T].score[W] = 40;
    w->m_fTreasury = 4000.0f;
    CAIAmbassador& a = Amb();
    ASSERT_EQ(a.GetOurWarScore(*war), -40);
    ASSERT_FALSE(a.AreWeWinningWar(*war));
    a.ResetBestOffer();
    // a = 40: 36 + the draw of 0 to 9 (4 here), less a fifth: 32, all in
    // cash as we hold nothing of ours that they took.
    ScriptRolls({{10, 4}});
    std::unique_ptr<CGXPeaceOffer> offer(a.ConstructPeaceOffer(*war));
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->demanding);
    EXPECT_EQ(offer->from, W);
    EXPECT_EQ(offer->to, T);
    EXPECT_EQ(offer->value, -40);
    EXPECT_EQ(offer->provinceCount, 0);
    EXPECT_FLOAT_EQ(offer->cash, 32.0f * 25.0f);
    // They offered more before: we give at least that.
    a.SetBestOfferScore(70);
    ScriptRolls({{10, 4}});
    offer.reset(a.ConstructPeaceOffer(*war));
    ASSERT_TRUE(offer);
    EXPECT_FLOAT_EQ(offer->cash, 70.0f * 25.0f);
    // Cash is bounded by what our treasury holds.
    w->m_fTreasury = 100.0f;
    offer.reset(a.ConstructPeaceOffer(*war));
    ASSERT_TRUE(offer);
    EXPECT_FLOAT_EQ(offer->cash, 100.0f);
}

TEST_F(AmbassadorPeace, AheadWithWorthlessProvincesEachIsTakenAtFiveInTheirOrder)
{
    CGXWar* war = AtWar();
    war->attackerScore.row[W].score[T] = 40;
    // Three provinces of T we occupy that we could not hold: far, of
    // another culture, and we have no port.
    for (int id : {901, 902, 903}) {
        Prov(id);
        Province(id, t, w, false);
    }
    CAIAmbassador& a = Amb();
    const int value = a.GetOurWarScore(*war);
    ASSERT_GT(value, 10);
    for (int id : {901, 902, 903})
        EXPECT_FLOAT_EQ(a.GetProvinceValueForWar(*war, *CProvince::GetProvince(id), *w, false), -1.0f);
    std::unique_ptr<CGXPeaceOffer> offer(a.ConstructPeaceOffer(*war));
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->demanding);
    ASSERT_EQ(offer->provinceCount, 3);
    EXPECT_EQ(offer->provinces[0], 901);
    EXPECT_EQ(offer->provinces[1], 902);
    EXPECT_EQ(offer->provinces[2], 903);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(offer->newOwners[i], W);
}

TEST_F(AmbassadorPeace, AnAnnexationCarriesNothingElseAndSkipsTheDiscards)
{
    CGXWar* war = AtWar();
    // We hold T's home, its capital and only city.
    CProvince* capital = CProvince::GetProvince(951);
    capital->controller = w;
    capital->isCapital = 1;
    t->m_controlledProvinces.RemoveAll();
    w->m_controlledProvinces.Append(951);
    t->m_nCapital = 951;
    t->m_nCities = 1;
    CAIAmbassador& a = Amb();
    a.SetReason(AI_REASON_COMBAT);
    ASSERT_EQ(a.GetOurWarScore(*war), 100);
    ASSERT_TRUE(a.AreWeWinningWar(*war));
    // Without the conquest of capitals no annexation: a holy war we win
    // against a country of one city, a month old, is not ended for nothing.
    settings.SetWord(CSettings::kWordConqCapital, 0);
    EXPECT_EQ(a.ConstructPeaceOffer(*war), nullptr);
    settings.SetWord(CSettings::kWordConqCapital, 1);
    std::unique_ptr<CGXPeaceOffer> offer(a.ConstructPeaceOffer(*war));
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->annexation);
    EXPECT_EQ(offer->provinceCount, 0);
    EXPECT_EQ(offer->cash, 0.0f);
    EXPECT_FALSE(offer->vassalisation || offer->access || offer->religion);
}

TEST_F(AmbassadorPeace, TheEnemysOffersAreAnsweredByTheirTerms)
{
    CGXWar* war = AtWar();
    CAIAmbassador& a = Amb();
    // T keeps a province we occupy, so it does not hold all it owns.
    Prov(820);
    Province(820, t, w);
    Town(820);
    struct Case {
        const char* why;
        int value, score;
        bool demanding;
        CDate start;      // of the war and its last battle
        float ourLand;    // against T's 1
        int roll;         // scripted, or -1
        bool accepted;
    };
    const CDate young(0, 0, 1500), old(0, 0, 1490);
    const Case cases[] = {
        {"terms above 100", 0, 101, false, old, 1.0f, -1, false},
        {"a demand while we stand at -1", 1, 10, true, old, 1.0f, -1, false},
        {"a demand while we stand even", 0, 10, true, old, 1.0f, -1, false},
        {"white peace, we cannot fight on", 0, 0, false, old, 1.0f, -1, true},
        {"white peace, we could fight on", 0, 0, false, old, 5.0f, -1, false},
        {"white peace, young and costless", 0, 0, false, young, 1.0f, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        a.ResetBestOffer();
        war->startDate = war->lastBattleDate = c.start;
        w->m_fLandPower = c.ourLand;
        CGXPeaceOffer* offer = OfferOfT(war, c.value, c.score, c.demanding);
        GameRandom().SetState(777u);
        if (c.roll >= 0)
            ScriptRolls({{100, c.roll}});
        EXPECT_EQ(a.ShallWeAcceptPeaceOffer(offer->GetID()), c.accepted);
    }
    // An offer that has gone is refused.
    EXPECT_FALSE(a.ShallWeAcceptPeaceOffer(CGXID(4712, 9999)));
}

TEST_F(AmbassadorPeace, TheBestOfferOfTheWarIsRememberedAndAnnexationsAreNot)
{
    CGXWar* war = AtWar();
    war->startDate = war->lastBattleDate = CDate(0, 0, 1490);
    war->defenderScore.row[T].score[W] = 30;  // T ahead a little
    Prov(830);
    Province(830, w, t, false);  // and holds one of our provinces
    CAIAmbassador& a = Amb();
    a.ResetBestOffer();
    CGXPeaceOffer* gift = OfferOfT(war, -20, 30, false);
    a.ShallWeAcceptPeaceOffer(gift->GetID());
    EXPECT_EQ(a.GetBestOfferScore(), 30);
    EXPECT_EQ(a.GetBestOfferValue(), 0);
    // A demand counts its score negated; it raises nothing below the best.
    CGXPeaceOffer* demand = OfferOfT(war, 40, 20, true);
    a.ShallWeAcceptPeaceOffer(demand->GetID());
    EXPECT_EQ(a.GetBestOfferScore(), 30);
    EXPECT_EQ(a.GetBestOfferValue(), 40);
    CGXPeaceOffer* annex = OfferOfT(war, 90, 50, true);
    annex->annexation = 1;
    a.ShallWeAcceptPeaceOffer(annex->GetID());
    EXPECT_EQ(a.GetBestOfferValue(), 40);
}

TEST_F(AmbassadorPeace, AProposedPeaceHasOneOwnerAndAMissionCanForbidIt)
{
    CGXWar* war = AtWar();
    war->attackerScore.row[W].score[T] = 80;
    war->startDate = CDate(0, 0, 1490);
    w->m_dateLastPeace = CDate(0, 0, 1490);
    for (int id : {841, 842}) {
        Prov(id);
        Province(id, t, w, false);
    }
    w->m_nCapital = 0;
    // Knowing T's capital lets a diplomat go.
    Prov(845);
    Province(845, t, t)->isCapital = 1;
    t->m_nCapital = 845;
    Prov(845)->discoveredBy[W] = 1;
    CAIAmbassador& a = Amb();
    // A winning side proposes: k = 80 x 25.
    EXPECT_TRUE(a.ConsiderOfferPeace());
    EXPECT_EQ(Plans().made[AI_INITIATIVE_OFFER_PEACE], 1);
    EXPECT_EQ(Plans().offersDestroyed, 1);
    EXPECT_EQ(Plans().lastCountry, T);
    EXPECT_GT(Plans().peaceOfferProvinces, 0);
    // Our mission is to conquer the two provinces we hold: an offer that
    // does not take them is thrown away before anybody owns it.
    w->m_nMissionType = 1;
    w->m_missionAreas.Append(841);
    w->m_missionAreas.Append(842);
    w->m_missionAreas.Append(845);
    a.SetLastContact(CDate());
    std::unique_ptr<CGXPeaceOffer> probe(new CGXPeaceOffer);
    probe->from = W;
    probe->to = T;
    probe->demanding = 1;
    probe->AddProvince(841, W);
    EXPECT_TRUE(a.IsPeaceBadForOurMission(probe.get()));  // 842 left out
    probe->AddProvince(842, W);
    EXPECT_FALSE(a.IsPeaceBadForOurMission(probe.get()));
    // Giving away a province of the mission that we own is bad at once.
    probe->demanding = 0;
    Prov(846);
    Province(846, w, w, false);
    w->m_missionAreas.Append(846);
    probe->AddProvince(846, T);
    EXPECT_TRUE(a.IsPeaceBadForOurMission(probe.get()));
    // A country owning no province: the revolts ratio is 0, no division.
    w->m_ownedProvinces.RemoveAll();
    w->m_nMissionType = -1;
    a.SetLastContact(CDate());
    a.ConsiderOfferPeace();
    EXPECT_EQ(Plans().offersDestroyed, Plans().made[AI_INITIATIVE_OFFER_PEACE]);
}

}  // namespace
}  // namespace aitest
