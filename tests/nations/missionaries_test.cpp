// Missionaries and the state religion: chance, price, time, destinations,
// the allowed conversions, the outcome at the end date and tolerance.
#include <gtest/gtest.h>

#include "../world/province/ProvinceFixture.h"
#include "RevoltCheckLog.h"
#include "foundation/Random.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "world/Cheats.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// Shared ground for the missionary tests: one country, number 5, with a capital in province 10 and
// a target city in province 20. The tests change single fields from that state and ask again, so
// most expected numbers build on the line before them. Mission() has to run first, because the
// tests then reach into P(20).city.
class Missionaries : public ProvinceFixture {
protected:
    // A country with its capital (culture 3, accepted) in province 10 and a
    // city of 12000 people, tax 6, in province 20.
    CGXCountry* Mission(GXReligionType religion, int adm = 5)
    {
        // The religion is written straight into the field, so no conversion rule is consulted. The
        // default skill of 5 matters to the time as well: CostBySettlement counts 10 - 5 years
        // from it. The target is hindu, which differs from the state religion in each test here
        // that calls Mission().
        CGXCountry* c = Nation(5, 10);
        c->m_religion.religion = religion;
        c->hasMonarch = 1;
        c->m_nADM = adm;
        Own(10, c);
        City(10, 20000);
        P(10).culture = 3;
        c->m_pCulture->Add(3);
        Own(20, c);
        City(20, 12000);
        P(20).income = 6;
        P(20).culture = 3;
        P(20).religion = GXRELIGION_HINDUISM;
        return c;
    }

    // The rebel armies raised in a province: their creation events queued.
    static int RebelArmiesIn(int province)
    {
        // Statics because the callback handed to ForEach captures nothing; it can still name
        // variables with static storage. They outlive the call, so n has to be set back to 0 each
        // time or the counts would add up.
        static int n, where;
        n = 0;
        where = province;
        // Walks the queue without taking anything out, so a second call counts the earlier armies
        // again. The type is compared before the cast: && stops at the first mismatch, and an
        // event of another type is not read as an army event.
        gEventScheduler.ForEach([](CGXEvent* e) {
            n += e->GetType() == _CGXEVT_CREATE_ARMY_ && e->GetReceiver().number == CGXCountry::kRebels &&
                 static_cast<CGXBuildArmyEvent*>(e)->GetData()->province == where;
        });
        return n;
    }

    // Tolerance reads this log to tell a change that asks for a revolt check from one that does
    // not.
    nationstest::RevoltCheckLog revoltChecks;
};

TEST_F(Missionaries, Chance)
{
    CGXCountry* c = Mission(GXRELIGION_PAGAN);
    EXPECT_EQ(c->GetMissionaryChance(20), 66);  // 50 - 2 + 0 - 2 + 20
    P(20).culture = 9;  // a culture we do not accept
    // The foreign culture halves the whole sum: 66 / 2 = 33. The next step makes the province
    // pagan while the culture stays 9, and the chance is back at 66.
    EXPECT_EQ(c->GetMissionaryChance(20), 33);
    P(20).religion = GXRELIGION_PAGAN;  // pagans are not halved
    EXPECT_EQ(c->GetMissionaryChance(20), 66);
    P(20).city->fortress.SetLevel(3.0f);
    // Three fortress levels add 6 to the 66, two points a level.
    EXPECT_EQ(c->GetMissionaryChance(20), 72);
    // Bounds: never below the administrative skill, never above 99.
    c->m_religion.religion = GXRELIGION_CONFUCIANISM;
    c->m_nADM = 1;
    P(20).income = 90;
    P(20).city->fortress.SetLevel(0.0f);
    EXPECT_EQ(c->GetMissionaryChance(20), 1);
    c->m_nADM = 10;
    c->m_religion.religion = GXRELIGION_PAGAN;
    P(20).city->SetPopulation(4000.0f);
    P(20).income = 0;
    P(20).city->fortress.SetLevel(6.0f);
    // The sender succeeds when a draw from 0 to 99 is below the chance (see
    // TheSendersRollDecidesEverywhere), so at 99 a draw of 99 still fails.
    EXPECT_EQ(c->GetMissionaryChance(20), 99);
    EXPECT_EQ(c->GetMissionaryChance(30), 0);  // no city
}

TEST_F(Missionaries, CostBySettlement)
{
    CGXCountry* c = Mission(GXRELIGION_CATHOLIC);
    // Provinces 10 and 20 lie at the same point: d = 0, another land area
    // (neither has one): x 1.75.
    const float city = (12000.0f / 250.0f + 100.0f + 24.0f) * 1.75f;
    // In numbers: 12000 / 250 = 48 for the people, plus 100, plus 24, makes 172; times 1.75 is
    // 301. The 24 stays the same below while the population changes.
    EXPECT_FLOAT_EQ(c->GetMissionaryCost(20), city);
    c->m_fInflation = 0.5f;
    // Inflation multiplies the finished price: 301 * 1.5 = 451.5. It is set back to 0 afterwards
    // so the following prices stand on their own.
    EXPECT_FLOAT_EQ(c->GetMissionaryCost(20), city * 1.5f);
    c->m_fInflation = 0.0f;
    // A colony on the capital's continent: divided by 5.
    P(20).city->SetPopulation(500.0f);
    // 500 people give 500 / 250 = 2, so 126 * 1.75 = 220.5, and a fifth of that is 44.1.
    EXPECT_FLOAT_EQ(c->GetMissionaryCost(20), (2.0f + 100.0f + 24.0f) * 1.75f / 5.0f);
    // A colonial city on the same continent: not divided; on another: divided.
    P(20).city->SetPopulation(2500.0f);
    EXPECT_FLOAT_EQ(c->GetMissionaryCost(20), (10.0f + 100.0f + 24.0f) * 1.75f);
    P(20).continent = 4;
    // The same 2500 people cost 234.5 on the capital's continent and 46.9 here; just the continent
    // number has changed between the two checks.
    EXPECT_FLOAT_EQ(c->GetMissionaryCost(20), (10.0f + 100.0f + 24.0f) * 1.75f / 5.0f);
    EXPECT_FLOAT_EQ(c->GetMissionaryCost(30), 0.0f);
    // The time: no journey, (10 - 5) years and 24 months.
    const CDate t = c->GetMissionaryTime(20);
    // A year counts 360 days here, so five years and 24 months come to 7 * 360 = 2520 days.
    EXPECT_EQ(t.GetDayOrdinal(), 7 * 360);
}

TEST_F(Missionaries, Destinations)
{
    CGXCountry* c = Mission(GXRELIGION_COUNTERREFORM);
    c->m_fMissionaries = 1.0f;
    c->m_fTreasury = 10000.0f;
    // CanWeSendMissionary needs a possible destination, a whole missionary and the money. The two
    // later zeros from it each take away one of the last two while the province stays a valid
    // target.
    EXPECT_EQ(c->CanWeSendMissionary(20), 1);
    // A catholic province is no target of a counter-reform country.
    P(20).SetReligion(GXRELIGION_COUNTERREFORM);
    EXPECT_EQ(c->IsPossibleMissionaryDestination(20), 0);
    // Back to a convertible religion; otherwise the next zeros could come from the province and
    // not from the missing missionary or gold.
    P(20).religion = GXRELIGION_HINDUISM;
    c->m_fMissionaries = 0.5f;
    // Half a missionary does not count as one, even with 10000 in the treasury.
    EXPECT_EQ(c->CanWeSendMissionary(20), 0);
    c->m_fMissionaries = 1.0f;
    c->m_fTreasury = 10.0f;
    EXPECT_EQ(c->CanWeSendMissionary(20), 0);
    auto* works = new CGXConstruction;
    works->action = 10;  // a manufactory under way
    P(20).constructions.Append(works);
    EXPECT_EQ(c->IsPossibleMissionaryDestination(20), 0);
    // The list holds plain pointers and does not delete them, so the object is freed here and the
    // entry cleared right after. Nothing may walk the list between the two lines.
    delete works;
    P(20).constructions.RemoveAll();
    Own(20, c, Nation(6));
    EXPECT_EQ(c->IsPossibleMissionaryDestination(20), 0);
    EXPECT_EQ(c->IsPossibleMissionaryDestination(2020), 0);
}

TEST_F(Missionaries, WhichConversionsAreAllowed)
{
    struct Case {
        GXReligionType from;
        GXReligionType to;
        // Bit f stands for event flag f and bit 0 is unused: 1 << 2 is flag 2 alone, and (1 << 3)
        // | (1 << 4) is flags 3 and 4 together.
        int flags;  // event flags 1..4 as bits 1..4
        bool fantasy;
        bool allowed;
    };
    // The flags and the fantasy switch each change the answer for the same pair: catholic to
    // counter-reform is allowed with flag 3, refused once flag 4 is set too, and refused with flag
    // 3 in fantasy mode. The last row asks for the religion the country already has, which is
    // allowed.
    const Case cases[] = {
        {GXRELIGION_PROTESTANT, GXRELIGION_CATHOLIC, 0, false, true},
        {GXRELIGION_PROTESTANT, GXRELIGION_REFORMED, 0, false, false},
        {GXRELIGION_PROTESTANT, GXRELIGION_REFORMED, 1 << 2, false, true},
        {GXRELIGION_REFORMED, GXRELIGION_PROTESTANT, 0, false, true},
        {GXRELIGION_REFORMED, GXRELIGION_CATHOLIC, 0, false, false},
        {GXRELIGION_COUNTERREFORM, GXRELIGION_CATHOLIC, 0, false, true},
        {GXRELIGION_CATHOLIC, GXRELIGION_PROTESTANT, 0, false, false},
        {GXRELIGION_CATHOLIC, GXRELIGION_PROTESTANT, 1 << 1, false, true},
        {GXRELIGION_CATHOLIC, GXRELIGION_COUNTERREFORM, 1 << 3, false, true},
        {GXRELIGION_CATHOLIC, GXRELIGION_COUNTERREFORM, (1 << 3) | (1 << 4), false, false},
        {GXRELIGION_CATHOLIC, GXRELIGION_PAGAN, 0, true, true},
        {GXRELIGION_CATHOLIC, GXRELIGION_COUNTERREFORM, 1 << 3, true, false},
        {GXRELIGION_ORTHODOX, GXRELIGION_CATHOLIC, 0, false, false},
        {GXRELIGION_ORTHODOX, GXRELIGION_CATHOLIC, 0, true, true},
        {GXRELIGION_SUNNI, GXRELIGION_SHIITE, 0, true, true},
        {GXRELIGION_SHIITE, GXRELIGION_PAGAN, 0, true, true},
        {GXRELIGION_BUDDHISM, GXRELIGION_HINDUISM, 0, true, false},
        {GXRELIGION_PAGAN, GXRELIGION_HINDUISM, 0, true, true},
        {GXRELIGION_HINDUISM, GXRELIGION_BUDDHISM, 0, true, true},
        {GXRELIGION_HINDUISM, GXRELIGION_HINDUISM, 0, false, true},
    };
    CGXCountry* c = Mission(GXRELIGION_CATHOLIC);
    // The four flags and the fantasy switch are written for each row, cleared ones included, so no
    // row inherits from the one before. The last row has them all off, which is also how the loop
    // leaves them.
    for (const Case& k : cases) {
        for (int f = 1; f <= 4; ++f)
            SetFlag(f, (k.flags >> f) & 1);
        CGXCheats::_isFantasy = k.fantasy ? 1 : 0;
        c->m_religion.religion = k.from;
        EXPECT_EQ(c->CanChangeReligionTo(k.to) != 0, k.allowed) << k.from << " -> " << k.to;
    }
    // The tolerance table has 11 entries, 0 to 10, so 11 is the first number past it. A country
    // with such a religion may not convert.
    c->m_religion.religion = static_cast<GXReligionType>(11);
    EXPECT_EQ(c->CanChangeReligionTo(3), 0);
}

TEST_F(Missionaries, OutcomeAtTheEndDate)
{
    CGXCountry* c = Mission(GXRELIGION_PROTESTANT);
    // The rebel country has to exist before a mission fails: the armies of the revolt are created
    // through events addressed to it.
    Country(CGXCountry::kRebels);
    SetFlag(1, true);  // protestant provinces count as such
    gCountryControl[5] = 1;
    P(20).religion = GXRELIGION_PAGAN;
    P(20).culture = 9;
    CGXColonisationEvent success(149, c->GetID());
    success.GetData()->province = 20;
    // Event 149 is the success. It changes the culture along with the religion: the foreign
    // culture 9 becomes the country's primary one.
    EXPECT_EQ(c->Update(&success), 3);
    EXPECT_EQ(P(20).religion, GXRELIGION_PROTESTANT);
    EXPECT_EQ(P(20).culture, c->GetPrimaryCulture());
    // Already of the state religion: a failure does nothing.
    CGXColonisationEvent fail(150, c->GetID());
    fail.GetData()->province = 20;
    EXPECT_EQ(c->Update(&fail), 3);
    // The province became protestant through the success above, so this failure finds nothing left
    // to convert and raises nobody.
    EXPECT_EQ(RebelArmiesIn(20), 0);
    P(20).religion = GXRELIGION_SUNNI;
    EXPECT_EQ(c->Update(&fail), 3);
    EXPECT_EQ(RebelArmiesIn(20), 1);  // the host raises the revolt
    int shown161 = 0, shown162 = 0;
    for (const Logged& l : LoggedMessages()) {
        shown161 += l.type == 161;
        shown162 += l.type == 162;
    }
    // One message of type 161 for the success and one of type 162 for two failures: the failure in
    // the converted province is not reported either.
    EXPECT_EQ(shown161, 1);
    EXPECT_EQ(shown162, 1);
    BecomeClient();
    EXPECT_EQ(c->Update(&fail), 3);
    // The army queued on the host is still in the queue, so 1 means that the client has added
    // none.
    EXPECT_EQ(RebelArmiesIn(20), 1);  // not on a client
    EXPECT_EQ(P(20).religion, GXRELIGION_SUNNI);
}

TEST_F(Missionaries, Tolerance)
{
    CGXCountry* c = Mission(GXRELIGION_CATHOLIC);
    c->m_religion = CGXReligion::GetDefaultTolerance(GXRELIGION_CATHOLIC);
    CGXToleranceEvent same(278, c->GetID());
    same.GetData()->country = 5;
    for (int i = 0; i < 11; ++i)
        same.GetData()->tolerance[i] = static_cast<int8_t>(c->m_religion.tolerance[i]);
    // Fix() brings entries 2 and 3 together, so the event must carry them equal as well. If they
    // differed, the comparison with the country's fixed values could find a change and ask for a
    // check.
    same.GetData()->tolerance[2] = same.GetData()->tolerance[3];
    c->m_religion.Fix();
    EXPECT_EQ(c->Update(&same), 3);
    EXPECT_EQ(revoltChecks.Count(5), 0);  // nothing changed: no check
    CGXToleranceEvent other(278, c->GetID());
    other.GetData()->country = 5;
    for (int i = 0; i < 11; ++i)
        other.GetData()->tolerance[i] = static_cast<int8_t>(i - 5);
    // The event carries -3 for entry 2 and -2 for entry 3. They come out equal below because the
    // handler aligns them after copying, and the change asks for exactly one check.
    EXPECT_EQ(c->Update(&other), 3);
    EXPECT_FLOAT_EQ(c->m_religion.tolerance[10], 5.0f);
    EXPECT_FLOAT_EQ(c->m_religion.tolerance[2], c->m_religion.tolerance[3]);  // counter-reform follows catholic
    EXPECT_EQ(revoltChecks.Of(5), std::vector<int>{0});
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// Adds the real event routing, so that SendMissionary runs through to its marker and its scheduled
// outcome. The hooks are static and have to be taken down again after each test.
class MissionaryChain : public Missionaries {
protected:
    MissionaryChain()
    {
        InstallEventRouting();
        SessionHooks::SetCountryLookup([](uint32_t n) -> CGXStaticObject* { return CGXCountry::AtSlot(n); });
    }
    ~MissionaryChain() override
    {
        SessionHooks::SetCountryLookup(nullptr);
        SessionHooks::SetProcessHook(nullptr);
        // Runs before the base fixture is torn down, so province 20 is still there. The list does
        // not own its markers: each is deleted first, then the entries are dropped.
        for (auto it = P(20).constructions.Begin(); !it.IsEnd(); it = it.Next())
            delete *it;
        P(20).constructions.RemoveAll();
    }
    static std::vector<Scheduled> OfType(const std::vector<Scheduled>& all, uint32_t type)
    {
        std::vector<Scheduled> out;
        for (const Scheduled& s : all)
            if (s.type == type)
                out.push_back(s);
        return out;
    }
};

TEST_F(MissionaryChain, TheSendersRollDecidesEverywhere)
{
    CGXCountry* c = Mission(GXRELIGION_ORTHODOX);
    // The sender draws once, and only the sender.
    GameSrand(1234);
    // A second generator with the same seed predicts the roll. After its single Next() the two
    // states agree only if the game has drawn once as well. The chance is read before sending,
    // while the province has no marker yet.
    CRandomGenerator expected(1234);
    const bool roll = expected.Next() % 100 < c->GetMissionaryChance(20);
    c->SendMissionary(20);
    EXPECT_EQ(GameRandom().GetState(), expected.GetState());
    ASSERT_EQ(P(20).constructions.GetSize(), 1);
    const CGXConstruction& marker = **P(20).constructions.Begin();
    EXPECT_EQ(marker.action, 27);
    EXPECT_EQ(marker.level, 2);  // orthodox
    EXPECT_EQ(marker.success, roll);
    // The roll fixes which of the two outcomes is scheduled, 149 for success or 150 for failure.
    // Taking the list here also keeps the host's outcome out of the client checks below.
    const auto outcome = OfType(TakeScheduled(), roll ? 149 : 150);
    ASSERT_EQ(outcome.size(), 1u);
    EXPECT_TRUE(outcome[0].date == CDate(0, 0, 1507));  // seven years: no journey, 5 years, 24 months

    // A client applies the travelling flag and draws nothing.
    BecomeClient();
    // Both values are tried, so one of them differs from the host's roll above; a client that
    // reused or repeated the roll would be caught.
    for (int flag : {0, 1}) {
        const uint32_t before = GameRandom().GetState();
        CGXColonisationEvent sent(151, c->GetID());
        sent.GetData()->province = 20;
        sent.GetData()->success = flag;
        sent.GetData()->construction = CGXDynamicObject::GetUniqueDynamicID();  // each marker its own id
        EXPECT_EQ(c->Update(&sent), 3);
        EXPECT_EQ(GameRandom().GetState(), before);
        EXPECT_EQ((*P(20).constructions.Begin())->success, flag != 0);
        const auto scheduled = TakeScheduled();
        // A client schedules neither outcome.
        EXPECT_TRUE(OfType(scheduled, 149).empty());
        EXPECT_TRUE(OfType(scheduled, 150).empty());
    }
}

}  // namespace
}  // namespace worldtest
