// Leaders: effective skills, when a leader serves, a unit's choice of its
// best and its siege leader, and the leader record.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../world/rulers/RulersFixture.h"
#include "foundation/Keywords.h"
#include "foundation/Random.h"
#include "foundation/countrydb.h"
#include "military/Leader.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace worldtest {
namespace {

// Checks leaders through small hand-made objects: skills, service dates, choice by rank and by
// siege, category names, the death event and the leader table's text form. Most cases build a
// leader with Made(), attach the country from Home() or an army from ArmyOn(), and compare the
// getters with values worked out by hand. The record cases go through ReadTable() and
// WriteRecord(), deleting the country in between so that the second reading starts from text
// alone. Country slot K is shared inside a test, so a later Home() call changes the policies of
// leaders already attached to it.
class Leaders : public RulersFixture {
protected:
    static constexpr int K = 7;

    // Takes the country already in slot K if there is one, so repeated calls in one test return
    // the same object with new slider values. After deleting that country a test must clear the
    // slot itself, or this would hand out the dead pointer. Both sliders are set on each call, so
    // nothing is left over from an earlier table row.
    CGXCountry* Home(int quality = 5, int offensive = 5)
    {
        CGXCountry* c = CGXCountry::_pCountry[K] ? CGXCountry::_pCountry[K] : Country(K);
        c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kQuality, quality);
        c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kOffensive, offensive);
        return c;
    }

    // An army standing in a province of the continent given.
    CGXUnit* ArmyOn(uint32_t number, int province, int continent)
    {
        // Changes the shared province, so two armies put in the same province with different
        // continents would both end up on the later one.
        Prov(province)->continent = static_cast<GXContinent>(continent);
        auto* u = new CGXUnit;
        u->Create(DynamicID(4712, number));
        u->province = province;
        // The fixture owns the army from here on; callers keep the plain pointer only until units
        // is cleared.
        units.emplace_back(u);
        return u;
    }

    // The skills are narrowed to 8 bits, so arguments must lie in -128..127. The leader has no
    // country and no unit until the test sets them, and the caller owns it.
    static std::unique_ptr<CGXLeader> Made(bool generated, int fire, int shock, int siege,
                                           CGXLeaderType kind = GXLEADER_GENERAL, int rank = 100)
    {
        std::unique_ptr<CGXLeader> l(generated ? static_cast<CGXLeader*>(new CGXRandomLeader)
                                               : static_cast<CGXLeader*>(new CGXHistoricalLeader));
        l->fire = static_cast<int8_t>(fire);
        l->shock = static_cast<int8_t>(shock);
        l->siege = static_cast<int8_t>(siege);
        l->leaderType = kind;
        l->rank = rank;
        return l;
    }

    // Reads a leader table record; the table's leaders go to the country.
    int ReadTable(CGXCountry* c, const std::string& entries)
    {
        auto parser = OpenRecord("leadertable = { " + entries + " }");
        // The country must be set before ParseFields runs, because the leaders that are read are
        // expected to point back to it.
        parser->SetObject(c);
        return c->m_pLeaderTable->ParseFields(*parser);
    }

    static std::vector<CGXEvent*> ScheduledEvents()
    {
        // The vector is static so that the captureless lambda can reach it. It is cleared on each
        // call because it outlives the call, and the caller receives a copy of the pointers, not
        // of the events.
        static std::vector<CGXEvent*> found;
        found.clear();
        gEventScheduler.ForEach([](CGXEvent* e) { found.push_back(e); });
        return found;
    }

    // Owns the armies made by ArmyOn(). Being a member of the derived fixture, it is destroyed
    // before the base fixture's own members.
    std::vector<std::unique_ptr<CGXUnit>> units;
};

TEST_F(Leaders, EffectiveSkillsAddTheTruncatedPolicyModifiersAndStayAtLeastZero)
{
    // For a generated leader the stored skills are not what counts: with 9, 9, 9 stored, the
    // expected results start from 2, 2, 0. Offensive 10 then gives shock 2 + 1 = 3 and siege 0 -
    // 1, raised to 0. A historical leader starts from his stored values: 3, 3, 2 with modifiers 1,
    // -1, 1 gives 4, 2, 3.
    struct Case {
        const char* what;
        bool generated;
        int fire, shock, siege;
        int quality, offensive;
        bool withCountry;
        int wantFire, wantShock, wantSiege;
    } cases[] = {
        // The modifiers 1.0, -1.0 and 1.0.
        {"historical, quality 9, offensive 1", false, 3, 3, 2, 9, 1, true, 4, 2, 3},
        // Shock 1.25 truncates to 1; siege -1.25 to -1, which cannot go below 0.
        {"generated, offensive 10", true, 9, 9, 9, 5, 10, true, 2, 3, 0},
        // -1.25 truncates to -1 before it is added: 2 - 1, not 0.75.
        {"generated, offensive 0", true, 0, 0, 0, 5, 0, true, 2, 1, 1},
        {"historical, quality 0", false, 1, 1, 0, 0, 5, true, 0, 1, 0},
        {"no country: the base values", false, 4, 5, 6, 5, 5, false, 4, 5, 6},
        {"no country, negative bases", false, -2, -1, -3, 5, 5, false, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto l = Made(k.generated, k.fire, k.shock, k.siege);
        // Without a country no modifier applies, but the floor at 0 still does, which the row of
        // negative bases shows.
        if (k.withCountry)
            l->SetCountry(Home(k.quality, k.offensive));
        EXPECT_EQ(l->GetFire(), k.wantFire);
        EXPECT_EQ(l->GetShock(), k.wantShock);
        EXPECT_EQ(l->GetSiege(), k.wantSiege);
    }
}

TEST_F(Leaders, AConquistadorsFireAndShockCountOnlyOutsideEurope)
{
    CGXCountry* c = Home(9, 5);  // fire +1
    // The two armies differ in continent, 2 against 3, and 2 is the one that counts as Europe
    // here.
    CGXUnit* inEurope = ArmyOn(901, 40, 2);
    CGXUnit* overseas = ArmyOn(902, 41, 3);
    for (bool generated : {false, true}) {
        SCOPED_TRACE(generated ? "generated" : "historical");
        auto l = Made(generated, 3, 3, 2, GXLEADER_CONQUISTADOR);
        l->SetCountry(c);
        l->SetUnit(inEurope);
        EXPECT_EQ(l->GetFire(), 0);
        EXPECT_EQ(l->GetShock(), 0);
        // A generated leader's siege is 0 anyway, so just the historical one, with 2, shows that
        // siege survives in Europe.
        EXPECT_EQ(l->GetSiege(), generated ? 0 : 2) << "his siege still counts";
        l->SetUnit(overseas);
        // Historical: 3 + 1 = 4. Generated: the stored 3 is ignored and 2 + 1 = 3.
        EXPECT_EQ(l->GetFire(), generated ? 3 : 4);
        EXPECT_EQ(l->GetShock(), generated ? 2 : 3);
        l->SetUnit(nullptr);
        EXPECT_EQ(l->GetFire(), generated ? 3 : 4) << "without a unit he stands nowhere";
    }
    auto general = Made(false, 3, 3, 2);
    general->SetCountry(c);
    general->SetUnit(inEurope);
    EXPECT_EQ(general->GetFire(), 4) << "only conquistadors lose their skills in Europe";

    // A unit that is gone leaves the leader standing nowhere.
    auto l = Made(false, 3, 3, 2, GXLEADER_CONQUISTADOR);
    l->SetCountry(c);
    l->SetUnit(inEurope);
    // Destroys both armies while the leader is still assigned to one of them. The expected 4 is 3
    // + 1, so the vanished army must neither be read nor go on counting as a place in Europe.
    units.clear();
    EXPECT_EQ(l->GetFire(), 4);
}

// Both ends are exclusive: a leader whose start or death date equals today does not serve. The
// dates are taken relative to the game timer, so the rows hold whatever date the fixture starts
// with.
TEST_F(Leaders, ALeaderServesStrictlyBetweenHisStartAndDeathUnlessDormant)
{
    const CDate today = gpTimer->GetDate();
    CDate before = today, after = today;
    before.AddDays(-1);
    after.AddDays(1);
    struct Case {
        const char* what;
        CDate start, death;
        int dormant;
        bool alive;
    } cases[] = {
        {"starts today", today, after, 0, false},
        {"dies today", before, today, 0, false},
        {"between", before, after, 0, true},
        {"between, dormant", before, after, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CGXHistoricalLeader l;
        l.startDate = k.start;
        l.deathDate = k.death;
        l.dormant = k.dormant;
        EXPECT_EQ(l.IsAlive(), k.alive);
    }
}

TEST_F(Leaders, TheHighestRankingLeaderIsTheFirstOfTheSmallestRankAndMovesToTheFront)
{
    // Ranks 50, 10, 30, 10 in list order: b and e tie at 10, and b wins because it comes first.
    // Taking the last of equals would pick e instead.
    auto a = Made(false, 0, 0, 0, GXLEADER_GENERAL, 50);
    auto b = Made(false, 0, 0, 0, GXLEADER_GENERAL, 10);
    auto d = Made(false, 0, 0, 0, GXLEADER_GENERAL, 30);
    auto e = Made(false, 0, 0, 0, GXLEADER_GENERAL, 10);
    CGXRandomLeader standIn;
    CList<CGXLeader*> list;
    // With an empty list the second argument comes back unchanged, so callers get a usable leader
    // even when nobody is in the list.
    EXPECT_EQ(TakeHighestRanking(list, &standIn), &standIn) << "no leaders: the unit's own";

    for (CGXLeader* l : {a.get(), b.get(), d.get(), e.get()})
        list.Append(l);
    EXPECT_EQ(TakeHighestRanking(list, &standIn), b.get());
    std::vector<CGXLeader*> order;
    for (CGXLeader* l : list)
        order.push_back(l);
    // The choice reorders the caller's list: b moves to the front while a, d and e keep their
    // order among themselves. Code that walks the same list must expect this change.
    EXPECT_EQ(order, (std::vector<CGXLeader*>{b.get(), a.get(), d.get(), e.get()}));
    // Asked again, nothing moves.
    EXPECT_EQ(TakeHighestRanking(list, &standIn), b.get());
    EXPECT_EQ(*list.Begin(), b.get());
    EXPECT_EQ(list.GetSize(), 4);
}

TEST_F(Leaders, TheBestSiegeLeaderReplacesTheUnitsOwnOnlyWhenStrictlyBetter)
{
    CGXCountry* c = Home();
    CGXRandomLeader standIn;  // siege 0 plus the modifier
    standIn.SetCountry(c);
    auto one = Made(false, 0, 0, 0);
    auto first = Made(false, 0, 0, 2);
    auto second = Made(false, 0, 0, 2);
    CList<CGXLeader*> list;
    list.Append(one.get());
    // The leader one has siege 0 and no country, and standIn also comes to 0 under the middle
    // policy. A comparison that accepted equals would return one.
    EXPECT_EQ(BestSiegeLeader(list, &standIn), &standIn) << "a tie keeps the unit's own";
    list.Append(first.get());
    list.Append(second.get());
    EXPECT_EQ(BestSiegeLeader(list, &standIn), first.get()) << "the first of equals";
    // The effective value decides: a policy that raises the siege of all
    // raises them alike.
    c->m_pPolicy->SetPolicy(CGXDomesticPolicy::kOffensive, 0);
    // Until now the three had no country and counted with their bare values. Attached, they get
    // the same siege modifier as standIn, +1 at offensive 0: one and standIn both come to 1, first
    // and second to 3, so first still wins.
    for (CGXLeader* l : {one.get(), first.get(), second.get()})
        l->SetCountry(c);
    EXPECT_EQ(BestSiegeLeader(list, &standIn), first.get());
}

TEST_F(Leaders, CategoryNamesAndTheDrawOverSixShares)
{
    // Indexed by the enum's value, so the order must match CGXLeaderType from general, 0, to
    // privateer. A new category needs its key at the matching place.
    const char* keys[] = {"GENERAL", "ADMIRAL", "CONQUISTADOR", "EXPLORER", "MONARCH", "PRIVATEER"};
    for (int k = 0; k <= GXLEADER_PRIVATEER; ++k) {
        CGXHistoricalLeader l;
        l.leaderType = static_cast<CGXLeaderType>(k);
        EXPECT_STREQ(l.GetTypeName(), TextStrings.GetString(keys[k]));
        // Equality alone would also hold if both sides were the unknown string, so a key without a
        // text has to be ruled out separately.
        EXPECT_STRNE(l.GetTypeName(), kUnknownString) << keys[k];
    }
    CGXHistoricalLeader odd;
    // A value outside the named categories must give the fallback text rather than read past the
    // names.
    odd.leaderType = static_cast<CGXLeaderType>(9);
    EXPECT_STREQ(odd.GetTypeName(), kUnknownString);

    // The same draws as the game generator's, walked over the shares.
    const int shares[6] = {10, 20, 30, 15, 5, 0};  // 80: a draw of 80..99 falls past
    GameRandom().Seed(77);
    // Seeded like the game generator and advanced once per round. It stays in step only while
    // GetValue takes exactly one number per call; an extra draw there would shift the later
    // rounds.
    CRandomGenerator copy(77);
    for (int i = 0; i < 40; ++i) {
        const int draw = copy.Next() % 100;
        // Category 0 is also the result when no share catches the draw. With 85, the shares sum to
        // 80 and leave 5, never below zero, so the answer is 0.
        int want = 0;
        // Takes each share off the draw until it falls below zero. A draw of 35 leaves 25, then 5,
        // then -25, so it lands on index 2. A draw of 10 leaves exactly 0 after the first share
        // and so belongs to index 1. The last share is 0 and can never be hit.
        for (int left = draw, k = 0; k < 6; ++k)
            if ((left -= shares[k]) < 0) {
                want = k;
                break;
            }
        EXPECT_EQ(CGXLeader::GetValue(shares), want) << "draw " << draw;
    }
}

TEST_F(Leaders, KillSendsTheDeathToHisCountryForToday)
{
    CGXCountry* c = Home();
    CGXRandomLeader l;
    CGXID id(4712, 950);
    l.Create(id);
    l.Kill();
    EXPECT_TRUE(ScheduledEvents().empty()) << "a leader without a country has nobody to tell";

    l.SetCountry(c);
    l.Kill();
    const std::vector<CGXEvent*> found = ScheduledEvents();
    // Exactly one event, although Kill ran twice: the first call had no country to send to. This
    // must stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(found.size(), 1u);
    CGXEvent* e = found[0];
    EXPECT_EQ(e->GetType(), static_cast<uint32_t>(_CGXEVT_KILL_LEADER_));
    EXPECT_EQ(e->GetReceiver(), c->GetID());
    EXPECT_EQ(e->GetDate(), gpTimer->GetDate());
    EXPECT_EQ(e->GetLocalFlag(), 1);
    EXPECT_EQ(e->GetNetworkFlag(), 1);
    // The event carries the leader's id, not a pointer to him.
    EXPECT_EQ(static_cast<CGXLeaderEvent*>(e)->GetData()->leader, id);
}

TEST_F(Leaders, TheRecordKeepsEveryLeaderThroughASave)
{
    CGXCountry* c = Home();
    // The first record holds the awkward values: a rank of 0, and a start in 1650 after a death in
    // 1640. The second fills the remaining fields with distinct values where it matters, so that a
    // mix-up between two of them would show.
    ASSERT_EQ(ReadTable(c,
                        "historicalleader = { id = { type = 6 id = 4101 } name = \"Ysolt\" category = privateer "
                        "rank = 0 fire = 2 "
                        "startdate = { year = 1650 month = january day = 0 } "
                        "deathdate = { year = 1640 month = january day = 0 } } "
                        "historicalleader = { id = { type = 6 id = 4102 } name = \"Mael\" category = admiral "
                        "location = 2019 manuever = 4 fire = 3 shock = 1 siege = 1 rank = 7 dormant = yes "
                        "startdate = { year = 1500 month = march day = 3 } "
                        "deathdate = { year = 1520 month = january day = 0 } }"),
              0);
    ASSERT_EQ(c->m_pLeaderTable->GetSize(), 2);
    CGXLeader* y = CGXLeader::GetLeader(CGXID(6, 4101));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->leaderType, GXLEADER_PRIVATEER) << "a privateer stays a privateer";
    EXPECT_EQ(y->rank, 0);
    EXPECT_EQ(y->startDate.year, 1639) << "a start after the death moves before it";
    EXPECT_EQ(y->country, c);

    // The text has to be taken before the country is deleted, since the table goes with it.
    const std::string text = WriteRecord(TOK_LEADERTABLE, c->m_pLeaderTable->GetScript());
    EXPECT_NE(text.find("privateer"), std::string::npos);
    delete c;
    // Clears the slot so that the next Home() builds a new country instead of returning the
    // deleted one.
    CGXCountry::_pCountry[K] = nullptr;
    // The lookup by id must have forgotten the old leaders. Otherwise reading the same ids again
    // would end in the error for an id already used.
    ASSERT_EQ(CGXLeader::GetLeader(CGXID(6, 4101)), nullptr);

    CGXCountry* back = Home();
    auto again = OpenRecord(text);
    again->SetObject(back);
    ASSERT_EQ(back->m_pLeaderTable->ParseFields(*again), 0);
    ASSERT_EQ(back->m_pLeaderTable->GetSize(), 2);
    CGXLeader* y2 = CGXLeader::GetLeader(CGXID(6, 4101));
    CGXLeader* m2 = CGXLeader::GetLeader(CGXID(6, 4102));
    ASSERT_NE(y2, nullptr);
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(y2->leaderType, GXLEADER_PRIVATEER);
    EXPECT_EQ(y2->rank, 0) << "a rank of 0 is written, not left to read back as 100";
    // The corrected year is what was saved. Since 1639 already lies before 1640, the second
    // reading leaves it alone.
    EXPECT_EQ(y2->startDate.year, 1639);
    EXPECT_EQ(y2->deathDate.year, 1640);
    EXPECT_EQ(y2->fire, 2);
    EXPECT_STREQ(m2->GetLeaderName(), "Mael");
    EXPECT_EQ(m2->leaderType, GXLEADER_ADMIRAL);
    // The highest location the reader accepts; 2020 is refused in the test of bad records.
    EXPECT_EQ(m2->location, 2019);
    EXPECT_EQ(m2->movement, 4);
    EXPECT_EQ(m2->fire, 3);
    EXPECT_EQ(m2->shock, 1);
    EXPECT_EQ(m2->siege, 1);
    EXPECT_EQ(m2->rank, 7);
    EXPECT_EQ(m2->dormant, 1);
    // The constructor takes day, month, year, and months count from 0, so march is 2.
    EXPECT_EQ(m2->startDate, CDate(3, 2, 1500));
}

TEST_F(Leaders, RecordsWithIdsOrPlacesOutOfRangeAreRefusedWithTheirLine)
{
    CGXCountry* c = Home();
    struct Case {
        const char* what;
        const char* record;
        const char* message;
        int line;
    } cases[] = {
        {"leader id past the table", "historicalleader = {\nid = { type = 6 id = 200000 } }", "Leader : id out of range", 2},
        {"a province's id", "historicalleader = {\nid = { type = 4 id = 12 } }", "Leader : id out of range", 2},
        {"historical with a run-time id", "historicalleader = {\nid = { type = 4712 id = 12 } }",
         "a historical leader needs a leader id", 2},
        {"historical without id", "historicalleader = {\nname = \"Nobody\" }", "a historical leader needs a leader id", 2},
        {"location past the map", "historicalleader = {\nid = { type = 6 id = 4201 }\nlocation = 2020 }",
         "Leader : location out of range", 3},
        {"negative location", "historicalleader = {\nid = { type = 6 id = 4202 }\nlocation = -3 }",
         "Leader : location out of range", 3},
        {"a taken id", "historicalleader = { id = { type = 6 id = 4203 } }\nhistoricalleader = {\nid = { type = 6 id = 4203 } }",
         "Leader : id already used", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string error = FatalOf([&] { ReadTable(c, k.record); });
        EXPECT_NE(error.find(k.message), std::string::npos) << error;
        EXPECT_NE(error.find("record.txt"), std::string::npos) << error;
        EXPECT_NE(error.find("Line = " + std::to_string(k.line) + " "), std::string::npos) << error;
        // Drops whatever was read before the error, so that the next row starts with an empty
        // table.
        c->m_pLeaderTable->DeleteAll();
    }
    // A leader of a unit (not historical) may carry a run-time id, and one
    // read without an id gets a new one.
    auto parser = OpenRecord("leader = { name = \"Free\" category = explorer }");
    CGXRandomLeader free;
    ASSERT_EQ(free.ParseLeaderFields(*parser), 0);
    // Checks just that the new id's type lies in the run-time range; which number it gets is left
    // open.
    EXPECT_GE(free.GetID().type, static_cast<uint32_t>(kIdTypeFirstDynamic));
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// The sample countries' historical leaders and the flags units fly.
class SampleLeaders : public RulersFixture {};

TEST_F(SampleLeaders, TheTablesCoverEveryCategoryAndComeBackUnchangedFromASave)
{
    const char* tags[] = {"SPA", "POR", "ENG", "FRA"};
    // Reads each country's own historical leaders, creating the country first if its slot is
    // empty. The parser's result is checked with EXPECT, so a failure in one country is reported
    // by its tag and the others are still read.
    auto readAll = [&] {
        for (const char* tag : tags) {
            const int id = CCountryDB::TagToID(tag);
            CGXCountry* c = CGXCountry::_pCountry[id] ? CGXCountry::_pCountry[id] : Country(id);
            EXPECT_EQ(c->ParseHistoricalLeaders(), 0) << tag;
        }
    };
    // Joins the four tables in the fixed order of tags, so one string comparison covers them all.
    auto writeAll = [&] {
        std::string text;
        for (const char* tag : tags) {
            CGXCountry* c = CGXCountry::_pCountry[CCountryDB::TagToID(tag)];
            text += WriteRecord(TOK_LEADERTABLE, c->m_pLeaderTable->GetScript(), std::string(tag) + ".txt");
        }
        return text;
    };
    readAll();
    bool category[GXLEADER_PRIVATEER + 1] = {};
    int dormant = 0;
    for (const char* tag : tags)
        for (CGXLeader* l : *CGXCountry::_pCountry[CCountryDB::TagToID(tag)]->m_pLeaderTable) {
            // The two range checks must stop the test, because the type is used as an array index
            // right after them.
            ASSERT_GE(l->leaderType, GXLEADER_GENERAL);
            ASSERT_LE(l->leaderType, GXLEADER_PRIVATEER);
            category[l->leaderType] = true;
            dormant += l->dormant;
        }
    for (int k = 0; k <= GXLEADER_PRIVATEER; ++k)
        EXPECT_TRUE(category[k]) << "category " << k;
    EXPECT_GE(dormant, 2);
    CGXLeader* late = CGXLeader::GetLeader(CGXID(6, 2104));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->startDate.year, late->deathDate.year - 1) << "his start lay after his death";

    // Saved, dropped and read again from the saved text, every table
    // writes the same text again.
    std::vector<std::string> saved;
    // The texts are kept one per country, in the order of tags, because each must be read back
    // with its own country set on the parser. The joined text from writeAll() serves only for
    // comparison.
    for (const char* tag : tags) {
        const int id = CCountryDB::TagToID(tag);
        saved.push_back(WriteRecord(TOK_LEADERTABLE, CGXCountry::_pCountry[id]->m_pLeaderTable->GetScript()));
    }
    // Written while the original countries still exist; this is the text the reloaded tables are
    // measured against.
    const std::string first = writeAll();
    for (const char* tag : tags) {
        const int id = CCountryDB::TagToID(tag);
        delete CGXCountry::_pCountry[id];
        CGXCountry::_pCountry[id] = nullptr;
    }
    EXPECT_EQ(CGXLeader::GetLeader(CGXID(6, 2104)), nullptr);
    for (size_t i = 0; i < saved.size(); ++i) {
        // Makes an empty country rather than calling readAll(), which would fill the tables from
        // the historical data and prove nothing about the saved text.
        CGXCountry* c = Country(CCountryDB::TagToID(tags[i]));
        auto parser = OpenRecord(saved[i]);
        parser->SetObject(c);
        ASSERT_EQ(c->m_pLeaderTable->ParseFields(*parser), 0);
    }
    EXPECT_EQ(writeAll(), first);
    EXPECT_NE(first.find("privateer"), std::string::npos);
}

TEST_F(SampleLeaders, EveryCountryOfTheTableHasAFlagOfTwentyFiveFrames)
{
    namespace fs = std::filesystem;
    const fs::path flags = fs::path(VT2_DATA_DIR) / "GFX/Map/Flags";
    // Reads the first 30 bytes of a bitmap: the signature at 0, the width at 18 and the bits per
    // pixel at 28, low byte first. Width bytes 144, 1, 0, 0 give 144 + 256 = 400, or 25 frames of
    // 16 pixels. Assembling the bytes by hand keeps the result independent of the machine's byte
    // order.
    auto header = [](const fs::path& file, int& width, int& bits) {
        std::ifstream in(file, std::ios::binary);
        unsigned char h[30] = {};
        in.read(reinterpret_cast<char*>(h), sizeof h);
        width = h[18] | h[19] << 8 | h[20] << 16 | h[21] << 24;
        bits = h[28] | h[29] << 8;
        // A file that is missing or shorter than 30 bytes leaves the stream failed, so the result
        // is false. The zeroed buffer keeps width and bits defined even then.
        return in.good() && h[0] == 'B' && h[1] == 'M';
    };
    std::vector<std::string> names = {"flag_exiled.bmp", "flag_retreat.bmp"};
    // Starts at 1 and skips entries with an empty tag, as these have no flag file name.
    for (int id = 1; id < CCountryDB::kCountries; ++id)
        if (DBCountries[id].tag[0])
            names.push_back(std::string("flag_") + DBCountries[id].tag + ".bmp");
    for (const std::string& name : names) {
        int width = 0, bits = 0;
        ASSERT_TRUE(header(flags / name, width, bits)) << name;
        EXPECT_EQ(bits, 8) << name;
        EXPECT_EQ(width % 25, 0) << name;
        // Needed beside the remainder check, since a width of 0 also divides by 25 without
        // remainder.
        EXPECT_GT(width, 0) << name;
    }
    // Countries of different colours fly different flags.
    auto bytes = [&](const char* name) {
        std::ifstream in(flags / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(bytes("flag_FRA.bmp"), bytes("flag_HOL.bmp"));
    EXPECT_NE(bytes("flag_exiled.bmp"), bytes("flag_retreat.bmp"));
    EXPECT_TRUE(fs::exists(fs::path(VT2_DATA_DIR) / "GFX/palette/flag palette.bmp"));
}

}  // namespace
}  // namespace worldtest
