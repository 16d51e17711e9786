// Religions: the effect table, the defenders of the faith, the fixed rules
// and a country's religion record.
#include "WorldFixture.h"
#include "world/Cheats.h"

namespace {

using worldtest::WorldFixture;
using Religion = WorldFixture;

// Table numbers are divided by 100 on reading: protestant's first column, 10, becomes 0.1 and its
// last, 20, becomes 0.2. The hindu row shows that the sign survives.
TEST_F(Religion, TableValuesAreHundredthsInColumnOrder)
{
    // The sample table: protestant 10;5;5;10;0;0;10;0;20 and hindu -10;5;10;...
    EXPECT_FLOAT_EQ(CGXReligion::_vTechSpeed[GXRELIGION_PROTESTANT], 0.1f);
    EXPECT_FLOAT_EQ(CGXReligion::_vStability[GXRELIGION_PROTESTANT], 0.05f);
    EXPECT_FLOAT_EQ(CGXReligion::_vMissionaries[GXRELIGION_PROTESTANT], 0.2f);
    EXPECT_FLOAT_EQ(CGXReligion::_vTechSpeed[GXRELIGION_HINDUISM], -0.1f);
    EXPECT_FLOAT_EQ(CGXReligion::_vPE[GXRELIGION_HINDUISM], 0.1f);
}

// The catholic pair is asked in both orders because the answer must not depend on which side is
// the state religion. Protestant and reformed do count as different, although they share a
// defender slot.
TEST_F(Religion, IsDifferentTreatsCounterReformationAsCatholic)
{
    struct Case {
        int a, b;
        bool different;
    } cases[] = {
        {GXRELIGION_CATHOLIC, GXRELIGION_COUNTERREFORM, false},
        {GXRELIGION_COUNTERREFORM, GXRELIGION_CATHOLIC, false},
        {GXRELIGION_PROTESTANT, GXRELIGION_REFORMED, true},
        {GXRELIGION_SUNNI, GXRELIGION_SUNNI, false},
        {GXRELIGION_SUNNI, GXRELIGION_SHIITE, true},
        {GXRELIGION_CATHOLIC, GXRELIGION_ORTHODOX, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGXReligion::IsDifferent(c.a, c.b), c.different) << c.a << " " << c.b;
}

// A slot belongs to a pair of religions, so a title set through either one is read back through
// both. The stored value is a country number, and 0 means the slot is vacant.
TEST_F(Religion, DefenderSlotsAreSharedByReformedAndCounterReformation)
{
    EXPECT_TRUE(CGXReligion::CanBecomeDefender(GXRELIGION_COUNTERREFORM));
    CGXReligion::SetDefender(GXRELIGION_COUNTERREFORM, 12);
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_CATHOLIC), 12);
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_COUNTERREFORM), 12);
    // The slot was filled under the counter-reformation, and that alone bars another catholic
    // defender.
    EXPECT_FALSE(CGXReligion::CanBecomeDefender(GXRELIGION_CATHOLIC));
    CGXReligion::SetDefender(GXRELIGION_REFORMED, 7);
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_PROTESTANT), 7);
    // Storing 0 vacates the slot, here through the other religion of the pair than the one that
    // filled it.
    CGXReligion::SetDefender(GXRELIGION_PROTESTANT, 0);
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_REFORMED), 0);
    // These religions have no slot, so the answer is no even though nobody holds a title.
    for (int r : {GXRELIGION_PAGAN, GXRELIGION_CONFUCIANISM, GXRELIGION_BUDDHISM, GXRELIGION_HINDUISM})
        EXPECT_FALSE(CGXReligion::CanBecomeDefender(r)) << r;
    // Out of range: no slot, nothing stored.
    CGXReligion::SetDefender(40, 9);
    EXPECT_EQ(CGXReligion::GetDefender(40), 0);
    // A second reading of the table clears the titles.
    CGXReligion::InitReligionDB();
    // Titles live in static data, so anything that must outlast a reading of the table has to be
    // set after it, as a scenario's defender is.
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_CATHOLIC), 0);
}

// This question differs from CanBecomeDefender, which accepts the counter-reformation while the
// shared slot is free. Here reformed and counter-reformation get no, and just the five religions
// named below get yes.
TEST_F(Religion, CanHaveDefenderEndsWithTheFifthFlag)
{
    for (int r = 0; r < 11; ++r) {
        const bool expected = r == GXRELIGION_PROTESTANT || r == GXRELIGION_CATHOLIC || r == GXRELIGION_ORTHODOX ||
                              r == GXRELIGION_SUNNI || r == GXRELIGION_SHIITE;
        EXPECT_EQ(CGXReligion::CanHaveDefender(r), expected) << r;
    }
    // With the flag set, even catholic, accepted a moment ago in the loop, is refused.
    SetFlag(GXFLAG_FIFTH, true);
    EXPECT_FALSE(CGXReligion::CanHaveDefender(GXRELIGION_CATHOLIC));
}

// The checks build on each other: the flags set along the way stay set, so the order of the steps
// matters.
TEST_F(Religion, ExistenceFollowsTheEventFlagsUnlessFantasy)
{
    EXPECT_FALSE(CGXReligion::DoesReligionExist(GXRELIGION_PROTESTANT));
    EXPECT_FALSE(CGXReligion::DoesReligionExist(GXRELIGION_REFORMED));
    EXPECT_FALSE(CGXReligion::DoesReligionExist(GXRELIGION_COUNTERREFORM));
    EXPECT_TRUE(CGXReligion::DoesReligionExist(GXRELIGION_HINDUISM));
    // Religion numbers run from 0 to 10, so 11 is the first one out of range.
    EXPECT_FALSE(CGXReligion::DoesReligionExist(11));
    SetFlag(GXFLAG_REFORMATION, true);
    SetFlag(GXFLAG_REFORMED, true);
    SetFlag(GXFLAG_TRENT, true);
    EXPECT_TRUE(CGXReligion::DoesReligionExist(GXRELIGION_PROTESTANT));
    EXPECT_TRUE(CGXReligion::DoesReligionExist(GXRELIGION_REFORMED));
    EXPECT_TRUE(CGXReligion::DoesReligionExist(GXRELIGION_COUNTERREFORM));
    // The fifth flag removes the counter-reformation again while the flag for Trent is still set,
    // so it outranks that flag.
    SetFlag(GXFLAG_FIFTH, true);
    EXPECT_FALSE(CGXReligion::DoesReligionExist(GXRELIGION_COUNTERREFORM));
    // Fantasy is decided before both the flags and the range check: the counter-reformation comes
    // back, and even 25 exists, where 11 did not without it.
    CGXCheats::_isFantasy = 1;
    EXPECT_TRUE(CGXReligion::DoesReligionExist(GXRELIGION_COUNTERREFORM));
    EXPECT_TRUE(CGXReligion::DoesReligionExist(25));
}

TEST_F(Religion, NamesAndHeretics)
{
    EXPECT_STREQ(CGXReligion::GetName(GXRELIGION_COUNTERREFORM), "Counter-Reformed Catholic");
    EXPECT_STREQ(CGXReligion::GetName(GXRELIGION_PAGAN), "Pagan");
    // A number outside the table falls back to the pagan name instead of reading past the end.
    EXPECT_STREQ(CGXReligion::GetName(12), "Pagan");
    EXPECT_EQ(CGXReligion::GetHeretic(GXRELIGION_HINDUISM), GXRELIGION_SUNNI);
    EXPECT_EQ(CGXReligion::GetHeretic(GXRELIGION_ORTHODOX), GXRELIGION_CATHOLIC);
    // The fallback for heretics is catholic, not pagan, so the two lookups treat a bad number
    // differently.
    EXPECT_EQ(CGXReligion::GetHeretic(-1), GXRELIGION_CATHOLIC);
}

TEST_F(Religion, DefaultTolerancesByStateReligionAndFlags)
{
    // Columns: protestant, reformed, counter-reformation, catholic, orthodox,
    // sunni, shiite (the four eastern religions always 0).
    struct Case {
        int religion;
        // The flags matter for some state religions: a catholic country tolerates protestants at 0
        // before the reformation and at -4 after it. The rows for reformed and counter-reformation
        // give full values with both flags off. Catholic and counter-reformation tolerances are
        // equal in every row.
        bool reformation, reformed;
        float t[7];
    } cases[] = {
        {GXRELIGION_PROTESTANT, true, true, {6, 2, -2, -2, 0, -6, -6}},
        {GXRELIGION_PROTESTANT, true, false, {6, 0, 0, 0, 0, -6, -6}},
        {GXRELIGION_REFORMED, false, false, {3, 5, -2, -2, 0, -6, -6}},
        {GXRELIGION_COUNTERREFORM, false, false, {-5, -5, 10, 10, 3, -3, -3}},
        {GXRELIGION_CATHOLIC, true, true, {-4, -2, 10, 10, 2, -6, -6}},
        {GXRELIGION_CATHOLIC, true, false, {-4, 0, 10, 10, 2, -7, -7}},
        {GXRELIGION_CATHOLIC, false, false, {0, 0, 10, 10, 0, 0, -10}},
        {GXRELIGION_ORTHODOX, true, true, {-3, -3, 0, 0, 10, -4, -4}},
        {GXRELIGION_ORTHODOX, true, false, {-2, 0, -2, -2, 10, -4, -4}},
        {GXRELIGION_ORTHODOX, false, false, {0, 0, -4, -4, 10, -6, -6}},
        {GXRELIGION_SUNNI, true, false, {-2, -2, -2, -2, 0, 10, -6}},
        {GXRELIGION_SUNNI, false, false, {0, 0, -3, -3, -1, 10, -6}},
        {GXRELIGION_SHIITE, true, false, {-2, -2, -2, -2, 0, -6, 10}},
        {GXRELIGION_SHIITE, false, false, {0, 0, -3, -3, -1, -6, 10}},
        {GXRELIGION_BUDDHISM, true, true, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Both flags are written for every row, on or off, so no row inherits the state left by
        // the one before.
        SetFlag(GXFLAG_REFORMATION, c.reformation);
        SetFlag(GXFLAG_REFORMED, c.reformed);
        CGXReligion r = CGXReligion::GetDefaultTolerance(c.religion);
        EXPECT_EQ(r.religion, c.religion);
        for (int i = 0; i < 7; ++i)
            EXPECT_FLOAT_EQ(r.tolerance[i], c.t[i]) << c.religion << " column " << i;
        // Indexes 7 to 10 are the four eastern religions, which no state religion gives a default.
        for (int i = 7; i < 11; ++i)
            EXPECT_FLOAT_EQ(r.tolerance[i], 0.0f);
    }
}

// Reading type loads the whole default set, which overwrites tolerances read before it, so type
// has to come first. Closing the record then applies two fixes: a country that is not pagan loses
// its pagan tolerance, and the counter-reformation takes the catholic value. With counterreform =
// 8 and catholic = 2 both end at 2. The end of the file closes this record like a brace, whereas
// it is fatal inside a country.
TEST_F(Religion, RecordRules)
{
    struct Case {
        const char* why;
        const char* text;
        int religion;
        int checked;
        float value;
    } cases[] = {
        {"tolerance after type is kept", "religion = { type = catholic protestant = -3 }", GXRELIGION_CATHOLIC,
         GXRELIGION_PROTESTANT, -3},
        {"tolerance before type is lost", "religion = { protestant = -3 type = catholic }", GXRELIGION_CATHOLIC,
         GXRELIGION_PROTESTANT, 0},
        {"other defaults stay", "religion = { type = catholic protestant = -3 }", GXRELIGION_CATHOLIC,
         GXRELIGION_SHIITE, -10},
        {"pagan tolerance cleared at the brace", "religion = { type = sunni pagan = 5 }", GXRELIGION_SUNNI,
         GXRELIGION_PAGAN, 0},
        {"a pagan country keeps it", "religion = { type = pagan pagan = 5 }", GXRELIGION_PAGAN, GXRELIGION_PAGAN, 5},
        {"counter-reformation follows catholic", "religion = { type = orthodox counterreform = 8 catholic = 2 }",
         GXRELIGION_ORTHODOX, GXRELIGION_COUNTERREFORM, 2},
        {"catholic value too", "religion = { type = orthodox counterreform = 8 catholic = 2 }",
         GXRELIGION_ORTHODOX, GXRELIGION_CATHOLIC, 2},
        {"end of file ends the record", "religion = { type = shiite pagan = 4", GXRELIGION_SHIITE,
         GXRELIGION_PAGAN, 0},
    };
    for (const Case& c : cases) {
        auto parser = OpenRecord(c.text);
        // A fresh record for each row, so a tolerance that is expected to be 0 cannot be left over
        // from an earlier one.
        CGXReligion r;
        r.ParseFields(*parser);
        EXPECT_EQ(r.religion, c.religion) << c.why;
        EXPECT_FLOAT_EQ(r.tolerance[c.checked], c.value) << c.why;
    }
}

// The second message says Country although the religion reader raises it, so a search for the text
// leads to more than one reader.
TEST_F(Religion, RecordErrorsAreFatal)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"religion = { type = lutheran }", "(Unknown religion)"},
        {"religion = { tag = SPA }", "(Country : Unexpected field)"},
    };
    for (const Case& c : cases) {
        auto parser = OpenRecord(c.text);
        CGXReligion r;
        std::string message = FatalOf([&] { r.ParseFields(*parser); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(Religion, RecordRoundTrips)
{
    CGXReligion original = CGXReligion::GetDefaultTolerance(GXRELIGION_ORTHODOX);
    // Differs from the default of 0, so it comes back only if the tolerance itself was written and
    // not just the type.
    original.tolerance[GXRELIGION_HINDUISM] = 1.5f;
    std::string text = WriteRecord(TOK_RELIGION, original.GetScript());
    // If a tolerance stood ahead of type, reading the text back would replace it with the default.
    EXPECT_EQ(text.find("type = orthodox"), text.find("type"));  // type first
    auto parser = OpenRecord(text);
    CGXReligion back;
    // A record read to its end returns 0.
    EXPECT_EQ(back.ParseFields(*parser), 0);
    EXPECT_EQ(back.religion, original.religion);
    for (int i = 0; i < 11; ++i)
        EXPECT_FLOAT_EQ(back.tolerance[i], original.tolerance[i]) << i;
}

}  // namespace
