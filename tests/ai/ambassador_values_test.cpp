// The ambassador's values: the ratio steps, the time and relation tests,
// the friend and enemy values and what a province is worth in a peace.
#include <gtest/gtest.h>

#include <cmath>

#include "AmbassadorFixture.h"
#include "session/Client.h"

namespace aitest {
namespace {

class AmbassadorValues : public AmbassadorFixture {};

TEST_F(AmbassadorValues, TheRatioStepsAreStrictAndAZeroDivisorGivesOne)
{
    struct Case {
        float a, b;
        int step;
    };
    const Case cases[] = {
        {5.0f, 0.0f, 1},   {0.0f, 0.0f, 1},   {1.0f, 1.0f, 0},  {4.01f, 1.0f, 7}, {4.0f, 1.0f, 6},
        {3.5f, 1.0f, 6},   {2.5f, 1.0f, 5},   {1.8f, 1.0f, 4},  {1.6f, 1.0f, 3},  {1.3f, 1.0f, 2},
        {1.1f, 1.0f, 1},   {0.9f, 1.0f, 0},   {0.8f, 1.0f, -1}, {0.6f, 1.0f, -2}, {0.55f, 1.0f, -3},
        {0.4f, 1.0f, -4},  {0.3f, 1.0f, -5},  {0.22f, 1.0f, -6}, {0.2f, 1.0f, -7}, {0.0f, 5.0f, -7},
        {-3.0f, 1.0f, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(CAIAmbassador::GetDivFactor(c.a, c.b), c.step);
    }
}

TEST_F(AmbassadorValues, TheTimeTestWaitsAMonthAtWarAndAYearOtherwise)
{
    // An empty slot: never, and its powers are 0.
    CAIAmbassador& empty = Amb(12);
    EXPECT_FALSE(empty.TimeCheck());
    EXPECT_EQ(empty.GetEmbassy(), nullptr);
    EXPECT_EQ(empty.GetLandPower(), 0.0f);
    EXPECT_EQ(empty.GetNavalPower(), 0.0f);
    EXPECT_EQ(empty.GetFinancialPower(), 0.0f);

    // Never contacted: always, whatever the draws.
    CAIAmbassador& a = Amb();
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(a.TimeCheck());

    struct Case {
        const char* why;
        bool atWar;
        CDate contact;
        int always;  // 1 yes, 0 no, -1 a draw decides
    };
    const Case cases[] = {
        {"peace, half a year", false, CDate(0, 6, 1499), 0},
        {"peace, just a year", false, CDate(0, 0, 1499), -1},
        {"peace, a year and a half", false, CDate(0, 6, 1498), -1},
        {"peace, two years", false, CDate(0, 0, 1498), 1},
        {"war, ten days", true, CDate(20, 11, 1499), 0},
        {"war, one month", true, CDate(0, 11, 1499), -1},
        {"war, two months", true, CDate(0, 10, 1499), 1},
        {"war, a year", true, CDate(0, 0, 1499), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Rel(W, T).atWar = c.atWar ? 1 : 0;
        a.SetLastContact(c.contact);
        if (c.always >= 0) {
            EXPECT_EQ(a.TimeCheck(), c.always == 1);
            continue;
        }
        for (int roll : {49, 50}) {
            ScriptRolls({{100, roll}});
            EXPECT_EQ(a.TimeCheck(), roll < 50);
        }
    }
}

TEST_F(AmbassadorValues, TheRelationTestIsAQuarterOfTheRelationAboveMinusAHundred)
{
    CAIAmbassador& a = Amb();
    struct Case {
        float rel;
        int roll;
        bool pass;
    };
    const Case cases[] = {
        {-151.0f, 0, false}, {-150.0f, 0, false}, {-100.0f, 0, false}, {-96.0f, 0, true},
        {0.0f, 24, true},    {0.0f, 25, false},   {200.0f, 74, true},  {200.0f, 75, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rel << " roll " << c.roll);
        SetRel(W, T, c.rel);
        ScriptRolls({{100, c.roll}});
        EXPECT_EQ(a.RelationCheck(), c.pass);
    }
    // Below -150 no number is drawn.
    SetRel(W, T, -160.0f);
    const uint32_t state = GameRandom().GetState();
    EXPECT_FALSE(a.RelationCheck());
    EXPECT_EQ(GameRandom().GetState(), state);
}

TEST_F(AmbassadorValues, FightingOnNeedsMoreLandPowerOrASeaWarWeCanWin)
{
    CAIAmbassador& a = Amb();
    w->m_fLandPower = 5.0f;
    t->m_fLandPower = 4.0f;
    EXPECT_TRUE(a.CanWeFightOn());
    EXPECT_TRUE(a.CouldWeWinAWar());
    t->m_fLandPower = 5.0f;
    EXPECT_FALSE(a.CanWeFightOn());
    w->m_fNavalPower = 3.0f;
    t->m_fNavalPower = 2.0f;
    w->m_fPortShare = 0.5f;
    t->m_fPortShare = 0.5f;  // together not above 1
    EXPECT_FALSE(a.CanWeFightOn());
    t->m_fPortShare = 0.6f;
    EXPECT_TRUE(a.CanWeFightOn());
    t->m_fNavalPower = 3.0f;
    EXPECT_FALSE(a.CanWeFightOn());
}

TEST_F(AmbassadorValues, ACountryIsAlmostOccupiedBelowAQuarterOfItsProvincesHeld)
{
    CAIAmbassador& a = Amb();
    EXPECT_FALSE(a.IsCountryAlmostOccupied());  // owns nothing: no division
    OwnIds(t, 1000, 4, false);
    t->m_controlledProvinces.Append(1000);
    EXPECT_TRUE(a.IsCountryAlmostOccupied());  // 1 of 4
    t->m_controlledProvinces.Append(1001);
    EXPECT_FALSE(a.IsCountryAlmostOccupied());
    EXPECT_TRUE(a.ShallWeAcceptWarpactInvitation(DynamicID()));
    EXPECT_FALSE(Amb(12).ShallWeAcceptWarpactInvitation(DynamicID()));
}

TEST_F(AmbassadorValues, TheFriendValueOfAFarCountryAgainstAFarEnemyLosesThreeHundred)
{
    CAIAmbassador& a = Amb();
    Country(12);
    w->m_religion.religion = GXRELIGION_CATHOLIC;
    t->m_fLandPower = 6.0f;
    t->m_fNavalPower = 4.0f;
    SetRel(W, T, 100.0f);
    // (6 + 4) x 10 = 100; against 12: x (0 + 0.1) = 10; nobody's neighbour.
    EXPECT_FLOAT_EQ(a.GetFriendValue(0), 100.0f - 300.0f);
    EXPECT_FLOAT_EQ(a.GetFriendValue(12), 10.0f - 300.0f);
    // The enemy borders T: +40 and no penalty, scaled by T's border share.
    t->m_abNeighbour[12] = 1;
    t->m_afBorderShare[12] = 0.4f;
    EXPECT_FLOAT_EQ(a.GetFriendValue(12), (100.0f + 40.0f) * 0.5f);
    // The enemy borders us and one of us has no coast: T cannot help.
    t->m_abNeighbour[12] = 0;
    w->m_abNeighbour[12] = 1;
    EXPECT_FLOAT_EQ(a.GetFriendValue(12), -1.0f);
    // T our neighbour: +30, the value as it is.
    Neighbours(w, t);
    EXPECT_FLOAT_EQ(a.GetFriendValue(0), 130.0f);
    // The value is clamped before the additions; a Christian country
    // distrusts a heathen one unless the event flag says otherwise.
    t->m_fLandPower = 1000.0f;
    t->m_religion.religion = GXRELIGION_SUNNI;
    EXPECT_FLOAT_EQ(a.GetFriendValue(0), 300.0f + 30.0f - 200.0f);
    SetFlag(4, true);
    EXPECT_FLOAT_EQ(a.GetFriendValue(0), 330.0f);
    EXPECT_FLOAT_EQ(Amb(13).GetFriendValue(0), -1.0f);  // an empty slot
}

TEST_F(AmbassadorValues, TheEnemyValueInColoniseModeIsTwentyLessTheBadBoyOnOneContinent)
{
    CAIAmbassador& a = Amb();
    KingOf(w).SetMode(AI_KING_COLONISE);
    Prov(300)->continent = 2;
    Prov(301)->continent = 2;
    w->m_nCapital = 300;
    t->m_nCapital = 301;
    w->m_afDistance[T] = 5.0f;
    t->m_fBadBoy = 8.0f;
    t->isAI = 1;
    w->m_dateLastWar = CDate(0, 0, 1500);
    SetRel(W, T, 150.0f);
    // Not neighbours at 5: b = 8 x 0.5 = 4; 20 - 4, then + 4 x 5 for the
    // distance; the draws and the border share (0: x 0.5) last.
    ScriptRolls({{5, 3}, {5, 1}});
    EXPECT_FLOAT_EQ(a.GetEnemyValue(), (16.0f + 20.0f + 3.0f - 1.0f) * 0.5f);
    // Another continent: the sum so far, less 5, and no doubling away.
    Prov(301)->continent = 3;
    ScriptRolls({{5, 0}, {5, 0}});
    // 15 - 20 (war this year) - 4 (b) - 5 + 20 (distance)
    EXPECT_FLOAT_EQ(a.GetEnemyValue(), (15.0f - 20.0f - 4.0f - 5.0f + 20.0f) * 0.5f);
}

TEST_F(AmbassadorValues, AlliesVassalsAndTruceProtectAndAHumanMenaceIsATarget)
{
    CAIAmbassador& a = Amb();
    KingOf(w).SetMode(AI_KING_DOMINANCE);
    Neighbours(w, t);
    t->m_afBorderShare[W] = 1.0f;  // the factor is 1
    w->m_dateLastWar = CDate(0, 0, 1500);
    t->isAI = 1;
    auto value = [&] {
        ScriptRolls({{5, 2}, {5, 2}});
        return a.GetEnemyValue();
    };
    const float base = value();  // -5 - 20 (mode dominance, a neighbour)
    EXPECT_FLOAT_EQ(base, -25.0f);
    Alliance(CGXAlliance::kMilitary, {W, T});
    EXPECT_FLOAT_EQ(value(), base + 100.0f);
    Alliance(CGXAlliance::kDynastic, {W, T});
    Alliance(CGXAlliance::kVassal, {W, T});
    EXPECT_FLOAT_EQ(value(), base + 180.0f);
    w->m_adateTruce[T] = CDate(0, 0, 1499);
    EXPECT_FLOAT_EQ(value(), base + 480.0f);
    gGlobal.ClearLists();
    w->m_adateTruce[T] = CDate();
    // A human neighbour with a bad-boy value above 20.
    t->isAI = 0;
    t->m_fBadBoy = 21.0f;
    EXPECT_FLOAT_EQ(value(), base - 21.0f - 21000.0f);
}

TEST_F(AmbassadorValues, TiesFoundOnceAnswerAsTheDiplomacysQuestionsForEverySlot)
{
    // Military: with 12; alone (binds nobody); without us; with 13 twice.
    Alliance(CGXAlliance::kMilitary, {W, 12});
    Alliance(CGXAlliance::kMilitary, {W});
    Alliance(CGXAlliance::kMilitary, {14, 15});
    Alliance(CGXAlliance::kMilitary, {13, W, 16});
    // Dynastic: the first alliance holding us and 13 has no id, so the
    // question's id is none although a later one has an id; T and 12 have
    // one; 15 shares one that does not hold us.
    auto* noId = new CGXAlliance;
    noId->Init();
    noId->type = CGXAlliance::kDynastic;
    noId->participants.Append(W);
    noId->participants.Append(13);
    gGlobal.m_AllianceList.Append(noId);
    Alliance(CGXAlliance::kDynastic, {13, W});
    Alliance(CGXAlliance::kDynastic, {T, W, 12});
    Alliance(CGXAlliance::kDynastic, {15, 16});
    Alliance(CGXAlliance::kVassal, {W, 14});

    CAIAllianceTies ties;
    ties.Find(*w);
    EXPECT_EQ(ties.self, W);
    const CGXDiplomacy& dip = *w->m_pDiplomacy;
    for (int k = 0; k < CGXCountry::kSlots; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ties.military.test(k), dip.GetMilitaryAllianceWith(k) != nullptr);
        EXPECT_EQ(ties.dynastic.test(k), dip.GetDynasticAllianceWith(k) != DynamicID(NOID));
    }
    EXPECT_TRUE(ties.military.test(12) && ties.military.test(16) && !ties.military.test(14));
    EXPECT_TRUE(ties.dynastic.test(T) && !ties.dynastic.test(13) && !ties.dynastic.test(15));

    // The value read with the ties is the value asked alone, draws included;
    // another country's ties are not ours and are not read.
    Neighbours(w, t);
    t->m_afBorderShare[W] = 1.0f;
    t->isAI = 1;
    CAIAllianceTies theirs;
    theirs.Find(*t);
    for (int slot : {T, 12, 13, 14}) {
        SCOPED_TRACE(slot);
        if (!CGXCountry::_pCountry[slot])
            Country(slot);
        CAIAmbassador& a = Amb(slot);
        ScriptRolls({{5, 4}, {5, 1}});
        const float alone = a.GetEnemyValue();
        const uint32_t after = GameRandom().GetState();
        ScriptRolls({{5, 4}, {5, 1}});
        EXPECT_FLOAT_EQ(a.GetEnemyValue(&ties), alone);
        EXPECT_EQ(GameRandom().GetState(), after);
        ScriptRolls({{5, 4}, {5, 1}});
        EXPECT_FLOAT_EQ(a.GetEnemyValue(&theirs), alone);
    }
}

TEST_F(AmbassadorValues, AProvinceInAPeaceIsWorthAtLeastOneOrMinusOneWhenItCannotBeHeld)
{
    CAIAmbassador& a = Amb();
    CGXWar* war = War({W}, {T});
    war->startDate = CDate(0, 0, 1497);
    Prov(400);
    Prov(401);
    CProvince* p = Province(400, t, t, false);
    p->coastal = 0;
    // W holds nothing near and has no port: it cannot hold the province.
    EXPECT_FLOAT_EQ(a.GetProvinceValueForWar(*war, *p, *w, false), -1.0f);
    EXPECT_FALSE(a.IsProvinceAcceptable(w, *p));
    EXPECT_FALSE(a.IsProvinceAcceptable(nullptr, *p));
    // A neighbour of ours: acceptable; not coastal with our land beside
    // it: +10; 3 years of war.
    Province(401, w, w, false);
    w->m_nCapital = 401;
    p->AddNeighbor({401, 0, 0});
    EXPECT_TRUE(a.IsProvinceAcceptable(w, *p));
    const float income = p->GetYearlyIncome();
    const float dist = std::min(CGXCountry::GetDistance(400, w->m_nCapital), 10.0f);
    EXPECT_FLOAT_EQ(a.GetProvinceValueForWar(*war, *p, *w, false), std::max(1.0f, income + 10.0f - dist + 3.0f));
    // A city held by somebody else than the taker costs 150: never below 1.
    p->hasCity = 1;
    Town(400);
    EXPECT_FLOAT_EQ(a.GetProvinceValueForWar(*war, *p, *w, false), 1.0f);
}

TEST_F(AmbassadorValues, TheReasonOfAKnownWarIsOurPlaceInItAndAKnownReasonStays)
{
    CAIAmbassador& a = Amb();
    a.DetermineReason();
    EXPECT_EQ(a.GetReason(), AI_REASON_NONE);  // no war
    struct Case {
        const char* why;
        std::initializer_list<int> attackers, defenders;
        AIReason reason;
    };
    const Case cases[] = {
        {"attacking", {W}, {T}, AI_REASON_ALLY},
        {"leading the defence", {T}, {W}, AI_REASON_DEFENCE},
        {"defending behind another", {T}, {12, W}, AI_REASON_ALLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gGlobal.ClearLists();
        War(c.attackers, c.defenders);
        a.Start();
        a.DetermineReason();
        EXPECT_EQ(a.GetReason(), c.reason);
    }
    a.SetReason(AI_REASON_COMBAT);
    a.DetermineReason();
    EXPECT_EQ(a.GetReason(), AI_REASON_COMBAT);
}

TEST_F(AmbassadorValues, TheFavourOfAWarAddsPointsPowersStabilityAndTheScore)
{
    CAIAmbassador& a = Amb();
    CGXWar* war = War({W}, {T});
    for (CGXCountry* c : {static_cast<CGXCountry*>(w), t})
        c->SetStability(0);
    Province(960, w, w);
    Province(961, t, t);
    war->attackerScore.row[W].score[T] = 10;
    const int score = a.GetOurWarScore(*war);
    const float winning = a.AreWeWinningWar(*war) ? 10.0f : 0.0f;
    w->m_fVP = 50.0f;  // 5 points
    w->m_fLandPower = 3.0f;  // (3 - 1) x 5
    w->m_fFinancialPower = 2.0f;  // (2 - 1) x 10
    w->SetStability(2);
    EXPECT_FLOAT_EQ(a.GetFavorableFactor(*war), winning + 5.0f + 10.0f + 10.0f + 10.0f + 5.0f * score);
    // A country without powers yet divides by 1.
    t->m_fLandPower = t->m_fNavalPower = t->m_fFinancialPower = 0.0f;
    EXPECT_TRUE(std::isfinite(a.GetFavorableFactor(*war)));
    EXPECT_EQ(a.GetUnFavorableFactor(*war), 0.0f);
}

}  // namespace
}  // namespace aitest
