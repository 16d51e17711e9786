// Relations: symmetric changes, gestures, the size of diplomatic costs, and
// the questions of faith and truce.
#include <memory>
#include <string>

#include "CountryFixture.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "world/DipRelation.h"
#include "world/Religion.h"

namespace {

// Rel reads one side's view only: the relation that country a holds towards slot b. Each country
// keeps its own value, so a test of symmetry has to ask both.
class Relations : public nationstest::CountryFixture {
protected:
    float Rel(CGXCountry* a, int b) { return a->m_pDiplomacy->GetRelation(b).GetValue(); }
    static std::unique_ptr<CGXRelationEvent> Gesture(int actor, int target, float change, float cost, int action)
    {
        // The actor appears twice, in the event's id and as country1 in its data, and both come
        // from the same argument. The target is just a slot number and need not hold a country.
        auto e = std::make_unique<CGXRelationEvent>(363, CGXID(3, static_cast<uint32_t>(actor)));
        CGXRelationEventData* d = e->GetData();
        d->change = change;
        d->value = cost;
        d->action = static_cast<uint8_t>(action);
        d->country1 = static_cast<uint16_t>(actor);
        d->country2 = static_cast<uint16_t>(target);
        return e;
    }
};

// Starts from two sides that disagree, 150 and -30. The change is worked out from the caller's
// value and the result is stored on both sides, held between -200 and 200.
TEST_F(Relations, BothSidesEndEqualAndWithinBounds)
{
    CGXCountry* a = Country(5);
    CGXCountry* b = Country(6);
    a->m_pDiplomacy->GetRelation(6).SetValue(150.0f);
    b->m_pDiplomacy->GetRelation(5).SetValue(-30.0f);
    // Even a change of 0 brings the sides together: the other country's -30 is replaced by the
    // caller's 150.
    a->InternalModifyRelation(6, 0.0f);
    EXPECT_FLOAT_EQ(Rel(b, 5), 150.0f);
    // 150 + 80 would be 230 and is cut to 200; below, 200 - 500 would be -300 and is raised to
    // -200.
    a->InternalModifyRelation(6, 80.0f);
    EXPECT_FLOAT_EQ(Rel(a, 6), 200.0f);
    EXPECT_FLOAT_EQ(Rel(b, 5), 200.0f);
    b->InternalModifyRelation(5, -500.0f);
    EXPECT_FLOAT_EQ(Rel(a, 6), -200.0f);
    EXPECT_FLOAT_EQ(Rel(b, 5), -200.0f);
    a->InternalModifyRelation(7, 10.0f);  // nobody there: nothing
}

// Several rows stand close to either side of a border: 175 still gives R_1 and 175.5 gives R_0,
// while -101 is DEC_4 and -102 is DEC_5. A change of exactly 0 counts as an increase.
TEST_F(Relations, TheTextsOfAChangeAndARelation)
{
    const struct {
        float value;
        const char* change;
        const char* relation;
    } cases[] = {
        {-102.0f, "RELCH_DEC_5", "RELCH_R_4"}, {-101.0f, "RELCH_DEC_4", "RELCH_R_4"},
        {-0.5f, "RELCH_DEC_1", "RELCH_R_3"},   {0.0f, "RELCH_INC_1", "RELCH_R_3"},
        {101.0f, "RELCH_INC_5", "RELCH_R_2"},  {175.0f, "RELCH_INC_5", "RELCH_R_1"},
        {175.5f, "RELCH_INC_5", "RELCH_R_0"},  {-174.0f, "RELCH_DEC_5", "RELCH_R_6"},
        {-173.5f, "RELCH_DEC_5", "RELCH_R_5"}, {-74.0f, "RELCH_DEC_4", "RELCH_R_4"},
    };
    for (const auto& k : cases) {
        EXPECT_STREQ(CGXCountry::RelationChangeKey(k.value), k.change) << k.value;
        EXPECT_STREQ(CGXCountry::RelationValueKey(k.value), k.relation) << k.value;
    }
}

TEST_F(Relations, AGesturePaysAndTellsThePlayer)
{
    CGXCountry* a = Country(5);
    CGXCountry* b = Country(6);
    gCountryControl[5] = 1;
    a->m_fTreasury = 500.0f;
    // The 250 moves from one treasury to the other: the actor goes from 500 to 250 and the target
    // receives the same sum.
    auto gift = Gesture(5, 6, 30.0f, 250.0f, 18);
    EXPECT_EQ(a->Update(gift.get()), 3);
    EXPECT_FLOAT_EQ(a->m_fTreasury, 250.0f);
    EXPECT_FLOAT_EQ(b->m_fTreasury, 250.0f);
    EXPECT_FLOAT_EQ(Rel(b, 5), 30.0f);
    ASSERT_EQ(LoggedMessages().size(), 1u);
    EXPECT_EQ(LoggedMessages()[0].type, 92);
    auto free = Gesture(5, 6, 10.0f, 0.0f, 21);  // no money, an unnamed action
    a->Update(free.get());
    EXPECT_FLOAT_EQ(a->m_fTreasury, 250.0f);
    EXPECT_EQ(LoggedMessages().size(), 2u);
    auto liberation = Gesture(5, 6, -50.0f, -50.0f, 18);  // neither money nor message
    a->Update(liberation.get());
    // The three gestures add up: 30 + 10 - 50 = -10. The relation changes even when neither money
    // nor message goes with it.
    EXPECT_FLOAT_EQ(Rel(a, 6), -10.0f);
    EXPECT_EQ(LoggedMessages().size(), 2u);
    auto nobody = Gesture(5, 77, 10.0f, 100.0f, 18);
    // With no country in slot 77 the event still returns 3, as a successful one does, but the cost
    // of 100 is not taken.
    EXPECT_EQ(a->Update(nobody.get()), 3);
    EXPECT_FLOAT_EQ(a->m_fTreasury, 250.0f);
}

TEST_F(Relations, SizeModifierOfDiplomaticCosts)
{
    CGXCountry* a = Country(5);
    CGXCountry* b = Country(6);
    // Equal city incomes give a modifier of exactly 1, the starting point for the other cases.
    a->m_nCityIncome = b->m_nCityIncome = 250;
    EXPECT_FLOAT_EQ(a->GetDiplomaticSizeModifer(6), 1.0f);
    EXPECT_FLOAT_EQ(a->GetStateGiftCost(6), 250.0f);
    a->m_nCityIncome = 0;  // 0.2 x 0.2, raised to 0.33
    EXPECT_FLOAT_EQ(a->GetDiplomaticSizeModifer(6), 0.33f);
    a->m_nCityIncome = 250;
    b->hasMonarch = 1;
    b->m_nDIP = 5;  // two points above ours: +20 %
    EXPECT_FLOAT_EQ(a->GetDiplomaticSizeModifer(6), 1.2f);
    a->m_fInflation = 0.5f;
    // Inflation multiplies the result: 1.2 x (1 + 0.5) = 1.8. Without a target country only the
    // inflation part is left, which gives 1.5 below.
    EXPECT_FLOAT_EQ(a->GetDiplomaticSizeModifer(6), 1.8f);
    EXPECT_FLOAT_EQ(a->GetDiplomaticSizeModifer(7), 1.5f);  // nobody there
    EXPECT_FLOAT_EQ(a->GetInsultCost(7), 15.0f);
}

TEST_F(Relations, FaithTables)
{
    CGXCountry* a = Country(5);
    CGXCountry* b = Country(6);
    struct Case {
        int a, b;
        bool restricts, enemy1500, enemy1700;
    };
    // The columns are the two faiths, whether they restrict each other, and whether a sees b as an
    // enemy in 1500 and in 1700. Catholic and sunni, for one, are enemies at the first date and
    // not at the second.
    const Case cases[] = {
        {GXRELIGION_PROTESTANT, GXRELIGION_CATHOLIC, true, true, true},
        {GXRELIGION_REFORMED, GXRELIGION_CATHOLIC, true, false, false},
        {GXRELIGION_CATHOLIC, GXRELIGION_ORTHODOX, false, false, false},
        {GXRELIGION_CATHOLIC, GXRELIGION_SUNNI, true, true, false},
        {GXRELIGION_SUNNI, GXRELIGION_SHIITE, true, true, true},
        {GXRELIGION_SUNNI, GXRELIGION_SUNNI, false, false, false},
        {GXRELIGION_PAGAN, GXRELIGION_PAGAN, false, true, true},
        {GXRELIGION_PAGAN, GXRELIGION_HINDUISM, true, true, true},
        {GXRELIGION_BUDDHISM, GXRELIGION_CATHOLIC, true, false, false},
        {GXRELIGION_BUDDHISM, GXRELIGION_SHIITE, false, false, false},
    };
    for (const Case& k : cases) {
        a->m_religion.religion = static_cast<GXReligionType>(k.a);
        b->m_religion.religion = static_cast<GXReligionType>(k.b);
        gpTimer->SetDate(CDate(0, 0, 1500));
        // The restriction is checked from both sides and must be the same. Enmity is asked from a
        // to b only, so the order of the faiths in a row matters there.
        EXPECT_EQ(a->IsReligiousRestricts(6), k.restricts) << k.a << " " << k.b;
        EXPECT_EQ(b->IsReligiousRestricts(5), k.restricts) << k.b << " " << k.a;
        EXPECT_EQ(a->IsReligiousEnemy(*b), k.enemy1500) << k.a << " " << k.b;
        gpTimer->SetDate(CDate(0, 0, 1700));
        EXPECT_EQ(a->IsReligiousEnemy(*b), k.enemy1700) << k.a << " " << k.b;
    }
    EXPECT_TRUE(a->IsReligiousRestricts(7));  // nobody there
    // Once the reformation is settled, protestants and catholics get along.
    SetFlag(4, true);
    a->m_religion.religion = GXRELIGION_PROTESTANT;
    b->m_religion.religion = GXRELIGION_CATHOLIC;
    EXPECT_FALSE(a->IsReligiousRestricts(6));
    EXPECT_FALSE(a->IsReligiousEnemy(*b));

    b->m_religion.religion = GXRELIGION_PROTESTANT;
    // Both are protestant now. The last day tested with an effect is in 1614, and from the start
    // of 1615 it is gone. The sunni pair below is asked at that same 1615 date and still has it.
    gpTimer->SetDate(CDate(0, 0, 1614));
    EXPECT_TRUE(a->IsReligionStabilityAffecting(b));
    gpTimer->SetDate(CDate(0, 0, 1615));
    EXPECT_FALSE(a->IsReligionStabilityAffecting(b));
    a->m_religion.religion = b->m_religion.religion = GXRELIGION_SUNNI;
    EXPECT_TRUE(a->IsReligionStabilityAffecting(b));
}

TEST_F(Relations, TruceLastsSixtyWholeMonths)
{
    CGXCountry* a = Country(5);
    // The call is made for its effect: it puts a country into slot 6, so the truce has a partner.
    Country(6);
    a->m_adateTruce[6] = CDate(1, 0, 1500);
    gpTimer->SetDate(CDate(1, 0, 1505));  // 60 months
    EXPECT_TRUE(a->DoWeHaveTruce(6));
    gpTimer->SetDate(CDate(1, 1, 1505));  // 61 months
    EXPECT_FALSE(a->DoWeHaveTruce(6));
    // Slot 5 is the country itself, for which no truce date was set.
    EXPECT_FALSE(a->DoWeHaveTruce(5));
}

}  // namespace
