// Event triggers: the logical nodes, reading a trigger block, and every
// leaf test with the console line it explains a failure with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "EventsFixture.h"
#include "nations/AIFlags.h"
#include "events/Trigger.h"
#include "nations/Diplomacy.h"
#include "nations/DomesticPolicy.h"
#include "world/COT.h"
#include "world/DipRelation.h"
#include "world/Monarch.h"

namespace eventstest {
namespace {

// Gives the tests one path from text to result: Read parses a body into a root, Eval evaluates
// such a root for a country, and FatalReading returns the text of the error that stops the
// reading. The trees are temporary; what carries over between calls is the world itself, such as
// flags set on a country and feedback lines printed.
class Triggers : public EventsFixture {
protected:
    // Reads "trigger = { body }" into the root.
    void Read(CAndTrigger& root, const std::string& body)
    {
        // The body starts on the second line of the record. The test of reading errors relies on
        // this when it expects "Line = 2", so a change to this layout breaks it.
        auto parser = OpenRecord("trigger = {\r\n" + body + "\r\n}\r\n");
        EXPECT_EQ(root.ParseFields(*parser), 0);
    }
    // Builds a new root for each call, so no trigger from an earlier text takes part in the
    // result.
    int Eval(const std::string& body, CGXCountry* c)
    {
        CAndTrigger root;
        Read(root, body);
        return root.Evaluate(c);
    }
    std::string FatalReading(const std::string& body)
    {
        return FatalOf([&] {
            CAndTrigger root;
            Read(root, body);
        });
    }
    // Fetch the flags anew for each use. The table test replaces m_pAIPrefs before every row, and
    // a reference kept from before would belong to the deleted object.
    CAIFlags& Flags(CGXCountry* c) { return c->m_pAIPrefs->GetFlags(); }
    // Tells a flag with no record from one whose record is clear. Get must not create the record
    // it looks for, or the checks for a missing record could not hold.
    static bool HasFlagRecord(CAIFlags& f, const char* name) { return f.Get(name) != nullptr; }
};

TEST_F(Triggers, EmptyBlocksAndHowNotCombinesItsChildren)
{
    EXPECT_EQ(Eval("", self), 1) << "no trigger at all holds";
    EXPECT_EQ(Eval("and = { }", self), 1);
    // An or needs one true child, so with none it fails, while an empty and or not has no child
    // that could make it fail.
    EXPECT_EQ(Eval("or = { }", self), 0);
    EXPECT_EQ(Eval("not = { }", self), 1);
    // Today is 1500: not holds only when neither child does.
    EXPECT_EQ(Eval("not = { year = 1600 year = 1700 }", self), 1);
    // In 1500 the year 1600 is not reached but 1400 is. One true child is enough to make the not
    // false.
    EXPECT_EQ(Eval("not = { year = 1600 year = 1400 }", self), 0);
    EXPECT_EQ(Eval("or = { year = 1600 year = 1400 }", self), 1);
    // Traced from the inside: 1700 is not reached, so NOT gives 1; OR takes that 1 although 1600
    // fails; 1400 is reached, so AND gives 1.
    EXPECT_EQ(Eval("AND = { year = 1400 OR = { year = 1600 NOT = { year = 1700 } } }", self), 1)
        << "keywords in capitals, nested";
}

TEST_F(Triggers, EvaluationStopsAtTheDecidingChild)
{
    // A failing first child: the flag is not looked at, so no clear record
    // appears and only the first line is printed.
    self->SetStability(0);
    // Stability 0 is below 3, so the and is settled before the flag. Evaluating a flag has a side
    // effect, which makes the order of children visible in the country's records.
    EXPECT_EQ(Eval("and = { stability = 3 flag = plague }", self), 0);
    EXPECT_FALSE(HasFlagRecord(Flags(self), "plague"));
    ASSERT_EQ(FeedbackLines().size(), 1u);
    EXPECT_EQ(FeedbackLines()[0], "Stability is lower than 3.");
    // or stops at its first true child.
    EXPECT_EQ(Eval("or = { year = 1400 flag = famine }", self), 1);
    EXPECT_FALSE(HasFlagRecord(Flags(self), "famine"));
    // Once reached, testing the flag leaves a clear record behind.
    EXPECT_EQ(Eval("and = { year = 1400 flag = plague }", self), 0);
    // Look for the record before calling IsFlagSet. Otherwise a record made by that call could
    // pass for one left by the trigger.
    ASSERT_TRUE(HasFlagRecord(Flags(self), "plague"));
    EXPECT_EQ(Flags(self).IsFlagSet("plague"), 0);
}

TEST_F(Triggers, TwoTriggerBlocksFormOneAnd)
{
    auto parser = OpenRecord("trigger = { year = 1400 }\r\ntrigger = { year = 1600 }\r\n");
    CAndTrigger root;
    root.ParseFields(*parser);
    // The parser starts out on the first trigger statement, which is why the first block is read
    // without this call. This step moves it on to the second, and 1 means that a statement was
    // found.
    ASSERT_EQ(parser->ParseSimpleStatement(), 1);
    root.ParseFields(*parser);
    // Reading a second block adds to the root's children instead of replacing them: one year from
    // each block makes two.
    EXPECT_EQ(root.GetSize(), 2);
    EXPECT_EQ(root.Evaluate(self), 0);
    // The tree is not read again. Moving the timer from 1500 to 1650 is enough to make both years
    // true, since the date is looked up at evaluation.
    gpTimer->SetDate(CDate(0, 0, 1650));
    EXPECT_EQ(root.Evaluate(self), 1);
}

TEST_F(Triggers, ReadingErrorsAreFatalWithFileAndLine)
{
    struct Case {
        const char* body;
        const char* message;
    };
    // The religion rows show that a number is refused even though the words are stored as numbers.
    // The unknown id inside two nested blocks shows that the error also gets out of inner levels.
    // The last two rows are opposites: a block where a plain value belongs, and a plain value
    // where a block belongs.
    const Case cases[] = {
        {"religion = muslim", "Unknown ReligionType in Event "},
        {"religion = torthodox", "Unknown ReligionType in Event "},
        {"religion = 3", "Unknown ReligionType in Event "},
        {"provincereligion = { province = 5 data = muslim }", "Unknown ReligionType in Event "},
        {"colour = red", "Unknown Trigger Type"},
        {"and = { or = { id = 4 } }", "Unknown Trigger Type"},
        {"year = { 1500 }", "Unexpected block in trigger"},
        {"owned = 5", "No left curly"},
    };
    for (const Case& c : cases) {
        const std::string text = FatalReading(c.body);
        // The search includes both brackets, so the whole message must match. The trailing space
        // in the religion text therefore counts.
        EXPECT_NE(text.find(std::string("(") + c.message + ")"), std::string::npos) << c.body << ": " << text;
        EXPECT_NE(text.find("Line = 2 file = "), std::string::npos) << c.body << ": " << text;
        EXPECT_NE(text.find("record.txt"), std::string::npos) << c.body;
    }
    // Good religion words read as their numbers.
    CAndTrigger root;
    Read(root, "religion = hinduism provincereligion = { province = 5 data = protestant }");
    // The casts are unchecked and rely on the children keeping the order of the text: the religion
    // leaf first, then the province leaf.
    EXPECT_EQ(static_cast<CReligionTrigger*>(*root.Begin())->religion, 10);
    // Protestant is number 0, so a 0 here is a real religion and cannot be used to mean "none".
    EXPECT_EQ(static_cast<CProvinceReligionTrigger*>(*root.Begin().Next())->data, 0);
}

TEST_F(Triggers, NestingIsBoundedSoAFileCannotExhaustTheStack)
{
    // Opens n blocks and closes them again, with nothing inside the innermost: nested(2) gives
    // "not = { not = { } } ".
    auto nested = [](int n) {
        std::string open, close;
        for (int i = 0; i < n; ++i) {
            open += "not = { ";
            close += "} ";
        }
        return open + close;
    };
    // The result follows from the odd count. The innermost empty not is 1, the one around it 0,
    // the next 1 again, so 63 of them end at 1.
    EXPECT_EQ(Eval(nested(CTrigger::kMaxDepth - 1), self), 1) << "63 nots below the root: 64 levels";
    // One not more makes 65 levels with the root. The error comes while reading, so such a tree is
    // never evaluated.
    EXPECT_NE(FatalReading(nested(CTrigger::kMaxDepth)).find("(Trigger nested too deeply)"), std::string::npos);
    EXPECT_NE(FatalReading(nested(5000)).find("(Trigger nested too deeply)"), std::string::npos);
    // Any depth still counted from the abandoned reading would show up here, in a trigger that is
    // hardly nested at all.
    EXPECT_EQ(Eval("year = 1400", self), 1) << "reading goes on normally after the error";
}

TEST_F(Triggers, BlockLeavesReadTheirFields)
{
    CAndTrigger root;
    // The casts below depend on the order of these records, so a leaf added in the middle needs
    // its own step of the iterator. The unknown field "colour" inside control is skipped, whereas
    // an unknown word in the place of a trigger is fatal.
    Read(root, "alliance = { country = " + Tag(1) + " }\r\n"
               "war = { country = " + Tag(1) + " country = " + Tag(2) + " country = " + Tag(3) + " }\r\n"
               "owned = { province = 7 }\r\n"
               "control = { province = 7 data = " + Tag(2) + " colour = blue }\r\n"
               "provinceculture = { data = 12 }\r\n"
               "domestic = { value = 4 }\r\n"
               "relation = { data = 2.5 }");
    auto it = root.Begin();
    auto* alliance = static_cast<CTwoCountryTrigger*>(*it);
    EXPECT_EQ(alliance->first, 1);
    EXPECT_EQ(alliance->second, 0) << "one country: the other is slot 0";
    auto* war = static_cast<CTwoCountryTrigger*>(*(it = it.Next()));
    EXPECT_EQ(war->first, 1);
    // The first country stays where it is and later ones overwrite the second: slots 1, 2, 3 end
    // up as 1 and 3.
    EXPECT_EQ(war->second, 3) << "a third country replaces the second";
    auto* owned = static_cast<CProvinceTrigger*>(*(it = it.Next()));
    EXPECT_EQ(owned->province, 7);
    // With data left out the field is 0, and the leaf then asks about the evaluated country, as
    // the ownership rows of the table test show.
    EXPECT_EQ(owned->data, 0);
    auto* control = static_cast<CProvinceTrigger*>(*(it = it.Next()));
    // The tag has been turned into its slot number, so data holds 2 and not text.
    EXPECT_EQ(control->data, 2);
    auto* culture = static_cast<CProvinceTrigger*>(*(it = it.Next()));
    EXPECT_EQ(culture->province, 0);
    EXPECT_EQ(culture->data, 12);
    auto* domestic = static_cast<CDomesticTrigger*>(*(it = it.Next()));
    EXPECT_EQ(domestic->policy, 0) << "an omitted field starts at 0";
    EXPECT_EQ(domestic->value, 4);
    auto* relation = static_cast<CRelationTrigger*>(*(it = it.Next()));
    EXPECT_EQ(relation->target, 0);
    // This leaf keeps its data as a fraction, while province leaves hold whole numbers.
    EXPECT_FLOAT_EQ(relation->data, 2.5f);
}

// One row per behaviour of a leaf: the world it meets, the result, and the
// line it explains a failure with ("" for none).
TEST_F(Triggers, EveryLeafWithItsResultAndLine)
{
    // Slots 1 and 2 are the two countries of the fixture. Slot 3 is left empty, so C stands for a
    // valid tag whose country does not exist.
    const std::string A = Tag(1), B = Tag(2), C = Tag(3);
    const std::string nameA = self->GetName(), nameB = other->GetName();
    P(100).SetName("Aland");
    P(101).SetName("Borke");
    // In 1500 leader 12, who dies in 1520, is alive, and leader 13, who died in 1480, is not. Any
    // other id is unknown.
    Leader(12, self, CDate(0, 0, 1490), CDate(0, 0, 1520));
    Leader(13, self, CDate(0, 0, 1450), CDate(0, 0, 1480));
    CGXHistoricalMonarch* king = Monarch(50, self, CDate(0, 0, 1490));
    gEventDatabase.HasEventHappened = [](int id) { return id == 5; };
    // The elector rows write to the global country table, so the old value is kept for the end of
    // the test.
    const int oldEmpire = DBCountries[1].empire;

    using Setup = std::function<void()>;
    struct Row {
        std::string name;
        // Thresholds are inclusive: a badboy of 12.5 satisfies "badboy = 12.5", and a relation of
        // 50 satisfies "data = 50".
        std::string trigger;
        Setup setup;
        int result;
        // The full text of the only line expected. It may show less than was compared: 12.5
        // against 13.7 fails, but the line says "lower than 13" because the fraction is cut.
        std::string line;
    };
    // An empty function, not a null one, because the loop calls every setup without asking.
    const Setup none = [] {};
    // The setups capture by reference and run later, one per row, so building the list changes
    // nothing in the world. Names and tags, however, are put into the expected lines right here,
    // which is why the provinces are named before this point.
    const std::vector<Row> rows = {
        {"flag set", "flag = plague", [&] { Flags(self).SetFlag("PLAGUE"); }, 1, ""},
        {"flag clear", "flag = plague", none, 0, ""},
        {"leader alive", "leader = 12", none, 1, ""},
        {"leader dead", "leader = 13", none, 0, "Leader 13 is not alive."},
        {"leader unknown", "leader = 99", none, 0, "Leader 99 does not exist."},
        {"leader beyond the table", "leader = 250000", none, 0, "Leader 250000 does not exist."},
        {"event happened", "event = 5", none, 1, ""},
        {"event not happened", "event = 6", none, 0, "Event 6 has not occurred."},
        {"year reached", "year = 1500", none, 1, ""},
        {"year not reached", "year = 1501", none, 0, ""},
        {"monarch reigns", "monarch = 50", [&] { self->m_pMonarch = king; self->m_pMonarchTable->Remove(king); }, 1, ""},
        {"another monarch", "monarch = 51", [&] { self->m_pMonarch = king; self->m_pMonarchTable->Remove(king); }, 0, ""},
        {"no monarch", "monarch = 50", none, 0, ""},
        {"continent of the capital", "continent = europe", [&] { self->m_nCapital = 100; P(100).continent = 2; }, 1, ""},
        {"capital elsewhere", "continent = Asia", [&] { self->m_nCapital = 100; P(100).continent = 2; }, 0,
         "The capital of " + nameA + " is not in desired continent."},
        {"no continent of that name", "continent = Atlantis", [&] { self->m_nCapital = 100; P(100).continent = 2; }, 0,
         "The capital of " + nameA + " is not in desired continent."},
        {"country exists", "exists = " + B, none, 1, ""},
        {"country gone", "exists = " + C, none, 0, "Country " + C + " does not exist."},
        {"no tag: slot 0", "exists = QQQ", none, 0, "Country " + Tag(0) + " does not exist."},
        {"at war asked, at peace", "atwar = yes", none, 0, ""},
        {"at peace asked", "atwar = no", none, 1, ""},
        {"at war", "atwar = yes", [&] { self->m_pDiplomacy->m_bAtWar = 1; }, 1, ""},
        {"misspelt word reads as no", "atwar = yse", [&] { self->m_pDiplomacy->m_bAtWar = 1; }, 0, ""},
        {"emperor", "emperor = yes", [&] { gGlobal.m_nEmperor = 1; }, 1, ""},
        {"not emperor", "emperor = yes", [&] { gGlobal.m_nEmperor = 2; }, 0, ""},
        {"elector", "elector = yes", [&] { DBCountries[1].empire = 2; }, 1, ""},
        {"no elector", "elector = no", [&] { DBCountries[1].empire = 0; }, 1, ""},
        {"computer-played", "ai = yes", [&] { gCountryControl[1] = 0; }, 1, ""},
        {"played by a human", "ai = yes", [&] { gCountryControl[1] = 1; }, 0, ""},
        {"human asked", "ai = no", [&] { gCountryControl[1] = 2; }, 1, ""},
        {"state religion", "religion = catholic", none, 1, ""},
        {"other religion", "religion = protestant", none, 0, "Religion in " + nameA + " is not 0"},
        {"stability reached", "stability = -1", none, 1, ""},
        {"stability lower", "stability = 1", none, 0, "Stability is lower than 1."},
        {"land level", "land = 0", none, 1, ""},
        {"land lower", "land = 2", none, 0, "Landtech is lower than 2."},
        {"naval lower", "naval = 2", none, 0, "Naval Tech is lower than 2."},
        {"infra lower", "infra = 2", none, 0, "Infra Tech is lower than 2."},
        {"trade lower", "trade = 2", none, 0, "Trade Tech is lower than 2."},
        {"trade reached", "trade = 0", none, 1, ""},
        {"discovered", "discovered = 100", [&] { P(100).discoveredBy[1] = 1; }, 1, ""},
        {"not discovered", "discovered = 101", [&] { P(100).discoveredBy[1] = 1; }, 0,
         "101 is not discovered by " + nameA + "."},
        {"discovered outside the table", "discovered = 5000", none, 0, "5000 is not discovered by " + nameA + "."},
        {"seat of a centre of trade", "cot = 100",
         [&] {
             auto* cot = new CGXCOT;
             cot->SetLocation(100);
             // Province 100 refers to the centre and is also its location, and the trigger needs
             // both. The reset before the next row deletes the centre.
             P(100).cot = cot;
         },
         1, ""},
        {"belongs to another centre", "cot = 101",
         [&] {
             auto* cot = new CGXCOT;
             cot->SetLocation(100);
             // Province 101 refers to a centre seated at 100. Belonging to a centre is not enough,
             // so "cot = 101" fails.
             P(101).cot = cot;
         },
         0, "No CoT at 101."},
        {"badboy exactly reached", "badboy = 12.5", [&] { self->m_fBadBoy = 12.5f; }, 1, ""},
        {"badboy lower", "badboy = 13.7", [&] { self->m_fBadBoy = 12.5f; }, 0, nameA + " has a badboy lower than 13"},
        {"neighbour", "neighbour = " + B, [&] { self->m_abNeighbour[2] = 1; }, 1, ""},
        {"no neighbour", "neighbour = " + C, [&] { self->m_abNeighbour[2] = 1; }, 0, "Neighbour trigger failed"},
        {"country size reached", "countrysize = 2", [&] { self->m_ownedProvinces.Append(100); self->m_ownedProvinces.Append(101); }, 1, ""},
        {"country size 0", "countrysize = 0", none, 1, ""},
        {"country too small", "countrysize = 1", none, 0, nameA + " has fewer than 1 provinces"},
        {"relation reached", "relation = { country = " + B + " data = 50 }",
         [&] {
             other->m_nCapital = 101;
             // A relation counts only if the evaluated country, slot 1, has discovered the other's
             // capital. The later row without this mark fails silently, even at a threshold of
             // -100.
             P(101).discoveredBy[1] = 1;
             self->m_pDiplomacy->GetRelation(2).value = 50.0f;
         },
         1, ""},
        {"relation too low", "relation = { country = " + B + " data = 60 }",
         [&] {
             other->m_nCapital = 101;
             P(101).discoveredBy[1] = 1;
             // The capital is known here and 50 is below 60, so this failure does print its line.
             self->m_pDiplomacy->GetRelation(2).value = 50.0f;
         },
         0, "relation trigger failed"},
        {"capital unknown: silent", "relation = { country = " + B + " data = -100 }", [&] { other->m_nCapital = 101; }, 0, ""},
        {"relation to nobody", "relation = { country = " + C + " data = -100 }", none, 0, ""},
        {"domestic reached", "domestic = { type = serfdom value = 6 }", [&] { self->m_pPolicy->SetPolicy(7, 6); }, 1, ""},
        {"domestic too low", "domestic = { type = serfdom value = 7 }", [&] { self->m_pPolicy->SetPolicy(7, 6); }, 0,
         nameA + " has not at least 7 in " + CGXDomesticPolicy::GetRightName(7)},
        {"allied", "alliance = { country = " + A + " country = " + B + " }",
         [&] { self->m_pDiplomacy->GetRelation(2).militaryAlliance = 1; }, 1, ""},
        {"not allied", "alliance = { country = " + A + " country = " + B + " }", none, 0,
         A + " and " + B + " are not allied.."},
        {"one country: slot 0", "alliance = { country = " + A + " }", none, 0, "Country " + Tag(0) + " does not exist."},
        {"first slot empty named first", "alliance = { country = " + C + " country = QQQ }", none, 0,
         "Country " + C + " does not exist."},
        {"at war with each other", "war = { country = " + B + " country = " + A + " }",
         [&] { other->m_pDiplomacy->GetRelation(1).atWar = 1; }, 1, ""},
        {"not at war", "war = { country = " + A + " country = " + B + " }", none, 0, A + " and " + B + " are not at war.."},
        {"royal marriage", "dynastic = { country = " + A + " country = " + B + " }",
         [&] { self->m_pDiplomacy->GetRelation(2).dynastic = 1; }, 1, ""},
        {"no royal marriage", "dynastic = { country = " + A + " country = " + B + " }", none, 0,
         A + " and " + B + " do not have a royal marriage.."},
        {"not a vassal", "vassal = { country = " + A + " country = " + B + " }", none, 0,
         B + " is not a vassal of " + A + ".."},
        {"owned by the evaluated country", "owned = { province = 100 }", [&] { P(100).owner = self; }, 1, ""},
        {"owned by another", "owned = { province = 100 }", [&] { P(100).owner = other; }, 0,
         "Province Aland is not owned by " + nameA},
        {"owned by the named country", "owned = { province = 100 data = " + B + " }", [&] { P(100).owner = other; }, 1, ""},
        {"no owner", "owned = { province = 100 }", none, 0, "Invalid arguments in owned."},
        {"named slot empty", "owned = { province = 100 data = " + C + " }", [&] { P(100).owner = other; }, 0,
         "Invalid arguments in owned."},
        {"province outside the table", "owned = { province = 4000 }", none, 0, "Invalid arguments in owned."},
        {"controlled", "control = { province = 100 }", [&] { P(100).owner = other; P(100).controller = self; }, 1, ""},
        {"controlled by another", "control = { province = 100 }", [&] { P(100).owner = P(100).controller = other; }, 0,
         "Province Aland is not controlled by " + nameA},
        {"no owner for control", "control = { province = 100 }", [&] { P(100).controller = self; }, 0,
         "Invalid arguments in control."},
        {"core", "core = { province = 100 }", [&] { P(100).owner = other; self->m_nationalProvinces.Append(100); }, 1, ""},
        {"not a core", "core = { province = 100 }", [&] { P(100).owner = other; }, 0,
         "Province Aland is not a core province of" + nameA},
        {"core without owner", "core = { province = 100 }", [&] { self->m_nationalProvinces.Append(100); }, 0,
         "Invalid arguments in core."},
        {"province religion", "provincereligion = { province = 100 data = sunni }", [&] { P(100).religion = 5; }, 1, ""},
        {"other province religion", "provincereligion = { province = 100 data = shiite }", [&] { P(100).religion = 5; },
         0, "Province religion in Aland trigger failed"},
        {"province culture", "provinceculture = { province = 100 data = 9 }", [&] { P(100).culture = 9; }, 1, ""},
        {"other province culture", "provinceculture = { province = 100 data = 8 }", [&] { P(100).culture = 9; }, 0,
         "Province culture in Aland trigger failed"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row meets a world of its own.
        for (CProvince* p : {&P(100), &P(101)}) {
            // The exchange empties the province's pointer and hands the old one to delete, so no
            // stale pointer is left. Rows without a centre delete null, which does nothing.
            delete std::exchange(p->cot, nullptr);
            p->owner = p->controller = nullptr;
            p->religion = p->culture = 0;
            p->continent = 0;
            // Clears the mark for every country, since discovery left by one row would turn a
            // later "not discovered" or "capital unknown" row around.
            std::fill(std::begin(p->discoveredBy), std::end(p->discoveredBy), 0);
        }
        for (CGXCountry* c : {self, other}) {
            c->m_pDiplomacy->m_bAtWar = 0;
            // The sum gives the opposite slot: 3 - 1 is 2 for self and 3 - 2 is 1 for other. Both
            // directions are cleared because each country holds its own record of the relation.
            c->m_pDiplomacy->GetRelation(1 + 2 - c->GetCountryID()).atWar = 0;
            c->m_pDiplomacy->GetRelation(1 + 2 - c->GetCountryID()).militaryAlliance = 0;
            c->m_pDiplomacy->GetRelation(1 + 2 - c->GetCountryID()).dynastic = 0;
            c->m_pDiplomacy->GetRelation(1 + 2 - c->GetCountryID()).value = 0.0f;
            c->m_nCapital = -1;
            c->m_ownedProvinces.RemoveAll();
            c->m_nationalProvinces.RemoveAll();
            c->m_abNeighbour[1] = c->m_abNeighbour[2] = 0;
            c->m_fBadBoy = 0.0f;
            c->SetStability(0);
            // New preferences drop all flag records. Without this the flag set in the first row
            // would still be set in the second, which expects it clear.
            delete c->m_pAIPrefs;
            c->m_pAIPrefs = new CGXPreferences;
        }
        // A monarch row moves the king from the table to the throne. He goes back here so that
        // just one of the two holds him and the next such row can remove him from the table again.
        if (self->m_pMonarch == king) {
            self->m_pMonarchTable->Append(king);
            self->m_pMonarch = nullptr;
        }
        gGlobal.m_nEmperor = 0;
        gCountryControl[1] = 0;
        // Cleared after the reset and before the setup, so lines from earlier rows cannot count
        // towards this one.
        FeedbackLines().clear();
        r.setup();
        EXPECT_EQ(Eval(r.trigger, self), r.result) << r.trigger;
        // The streamed FeedbackLines()[0] is evaluated only when the check fails, that is when
        // there is a first line, so it does not index an empty list. In the other branch the whole
        // list is compared, and an extra line fails the row too.
        if (r.line.empty())
            EXPECT_TRUE(FeedbackLines().empty()) << FeedbackLines()[0];
        else
            EXPECT_EQ(FeedbackLines(), std::vector<std::string>{r.line});
    }
    // The loop does not reset this value, and the last elector row leaves 0 in it.
    DBCountries[1].empire = oldEmpire;
    // The loop cleans up before a row and not after it, so what the last row leaves is cleared
    // here. With the present order there is no centre or king left over, but a row moved to the
    // end could leave one.
    for (CProvince* p : {&P(100), &P(101)})
        delete std::exchange(p->cot, nullptr);
    if (self->m_pMonarch == king) {
        self->m_pMonarchTable->Append(king);
        self->m_pMonarch = nullptr;
    }
}

TEST_F(Triggers, NoFeedbackWhileTheSwitchIsOffAndNoCountryMeansFalse)
{
    gEventFeedback.IsOn = [] { return false; };
    self->SetStability(0);
    // The switch only silences the explanation; the result is 0 with or without it.
    EXPECT_EQ(Eval("stability = 3", self), 0);
    EXPECT_TRUE(FeedbackLines().empty());
    // A missing subject is false, never a crash.
    EXPECT_EQ(Eval("stability = -3", nullptr), 0);
    EXPECT_EQ(Eval("flag = x", nullptr), 0);
    // With no country even the negative question fails: "no" is not the answer for a missing
    // subject.
    EXPECT_EQ(Eval("ai = no", nullptr), 0);
    EXPECT_EQ(Eval("year = 1400", nullptr), 1) << "a test of no country still answers";
}

TEST_F(Triggers, AFlagNameIsCutTo255Characters)
{
    const std::string longName(300, 'x');
    // Only the first 255 characters are set as the flag. The trigger below names all 300 and still
    // finds it, so the name must have been cut to the same length on its way from the text to the
    // lookup.
    Flags(self).SetFlag(longName.substr(0, 255).c_str());
    EXPECT_EQ(Eval("flag = " + longName, self), 1);
}

TEST_F(Triggers, ANameFromDataIsNeverAFormat)
{
    // Used as a format, these marks would read arguments that were never passed, and %n would even
    // write to memory. The name must go in as an argument.
    P(100).SetName("%s%s%n%d");
    P(100).owner = other;
    EXPECT_EQ(Eval("owned = { province = 100 }", self), 0);
    ASSERT_EQ(FeedbackLines().size(), 1u);
    // The marks come out unchanged, and the country's name still stands in its place after them,
    // so nothing in the province name was expanded.
    EXPECT_EQ(FeedbackLines()[0], "Province %s%s%n%d is not owned by " + std::string(self->GetName()));
}

}  // namespace
}  // namespace eventstest
