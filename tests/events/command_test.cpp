// Event commands: reading a command block (operand words, the type before a
// text operand, the fatal texts) and what each of the 82 types does, seen
// as the game events it hands to the sink and those the operations it calls
// send on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../military/UnitMaker.h"
#include "WindowsCompat/Stricmp.h"
#include "EventsFixture.h"
#include "nations/AIFlags.h"
#include "events/Command.h"
#include "foundation/Random.h"
#include "nations/Culture.h"
#include "nations/Diplomacy.h"
#include "nations/DomesticPolicy.h"
#include "session/Client.h"
#include "session/EventTypes.h"
#include "world/City.h"
#include "world/Monarch.h"
#include "world/Religion.h"

namespace eventstest {
namespace {

// Records every event handed to it, in the order the commands hand them,
// into the same list as the events the game routes.
class RecordingSink : public CGXGameEventSink {
public:
    // The void routes drop the 3 that Keep answers. Posted and processed events are kept with the
    // date they carry themselves, in contrast to the two Schedule methods below.
    void PostGlobal(CGXEvent* e) override { Keep("post", e, e->GetDate()); }
    int ProcessGlobal(CGXEvent* e) override { return Keep("processglobal", e, e->GetDate()); }
    void PostLocal(CGXEvent* e) override { Keep("postlocal", e, e->GetDate()); }
    // The date kept is the argument d, not the event's own date. The rows that wake a leader or a
    // monarch read it back as g[1].date, so swapping in e->GetDate() here would stop them from
    // checking the arrival day.
    void ScheduleLocal(CGXEvent* e, const CDate& d) override { Keep("schedulelocal", e, d); }
    void ScheduleGlobal(CGXEvent* e, const CDate& d) override { Keep("scheduleglobal", e, d); }
    int ProcessToHost(CGXEvent* e) override { return Keep("tohost", e, e->GetDate()); }
    // Stands in for the lookup of an event by its id. One id is known, eventId; for another the
    // answer is false and the two output numbers stay untouched, so a caller may read them after
    // true alone.
    bool FindEvent(int id, int32_t* province, int32_t* country) override
    {
        if (id != eventId)
            return false;
        *province = eventProvince;
        *country = eventCountry;
        return true;
    }
    // Notes the id before deciding the answer, so slept also shows requests for an id that is not
    // known. Nothing goes into the routed list, which is why the sleepevent row expects an empty
    // summary and looks at slept instead.
    bool SleepEvent(int id) override
    {
        slept.push_back(id);
        return id == eventId;
    }

    // The rows use 9 for an event that is found and 8 for one that is not.
    int eventId = 9;
    // With -1 here and 0 for the country the event belongs to nobody. A row that wants an owner
    // sets these two before the command is applied.
    int32_t eventProvince = -1;
    int32_t eventCountry = 0;
    std::vector<int> slept;

private:
    // Takes over the event: the routes above all end here and the event is deleted, so a caller
    // must not touch it after handing it in. The answer 3 is the same one RecordProcessed gives
    // for events the game processes by itself.
    static int Keep(const char* route, CGXEvent* e, const CDate& d)
    {
        // Copy reads the receiver, type and record out of the event, so it has to run before the
        // delete.
        RoutedList().push_back(Copy(route, e, d));
        delete e;
        return 3;
    }
};

// Reads command blocks without applying them; the tests look at the parsed fields or at the fatal
// text.
class Commands : public EventsFixture {
protected:
    // Reads "command = { body }".
    CGXCommand* Read(const std::string& body)
    {
        // The whole block stands on one line and the line break comes after the closing brace. The
        // test of the fatal texts relies on this when it looks for "Line = 1".
        auto parser = OpenRecord("command = { " + body + " }\r\n");
        auto* c = new CGXCommand;
        // The fixture owns the command before parsing starts, so it is freed even when ParseFields
        // ends in a fatal text. The plain pointer that Read returns stays valid until the fixture
        // goes, also across later calls, since growing the vector moves the owners and not the
        // commands.
        read.emplace_back(c);
        c->ParseFields(*parser);
        return c;
    }
    // The type is written before the operand and is not one of the text types, so the word has to
    // be turned into a number. With setflag in its place, which would stay 0 and the word would
    // land in text.
    int WhichOf(const std::string& word) { return Read("type = revolt which = " + word)->which; }
    std::string FatalReading(const std::string& body)
    {
        // The command is read for its failure alone; the result of Read is dropped and the fatal
        // text is the answer.
        return FatalOf([&] { Read(body); });
    }
    std::vector<std::unique_ptr<CGXCommand>> read;
};

TEST_F(Commands, OperandWordsInTheirOrderOfTrial)
{
    struct Case {
        const char* word;
        int number;
    };
    // The numbers count within a kind of word, so they repeat: shipyard, aristocracy, protestant
    // and latin all give 0, and courthouse and exotic both give 4. A command keeps just the
    // number, and its type decides what the number means.
    const Case cases[] = {
        {"shipyard", 0},   {"courthouse", 4}, {"luxury", 1},   {"goods", 5},     {"aristocracy", 0},
        {"land", 5},       {"serfdom", 7},    {"protestant", 0}, {"hinduism", 10}, {"latin", 0},
        {"torthodox", 1},  {"exotic", 4},     {"NavalEquipment", 3}, {"42", 42},  {"-3", -3},
        {"0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WhichOf(c.word), c.number) << c.word;
    EXPECT_EQ(WhichOf(Tag(2)), 2) << "a country tag gives its slot";
    EXPECT_EQ(WhichOf("french"), CGXCulture::Which("french")) << "a culture name its number";
    // Without this the comparison above could hold with 0 on both sides and prove nothing about
    // the name being found.
    ASSERT_NE(CGXCulture::Which("french"), 0);

    // Earlier kinds win: a word that is also a tag, and a tag that is also
    // a culture name.
    char savedLand[CCountryDB::kTagSize], savedAka[CCountryDB::kTagSize];
    // DBCountries is a global table that other tests read too, so the two tags are saved here and
    // put back below. sizeof gives the full tag size because savedLand is an array and not a
    // pointer.
    std::memcpy(savedLand, DBCountries[7].tag, sizeof savedLand);
    std::memcpy(savedAka, DBCountries[8].tag, sizeof savedAka);
    // Slot 7 gets a tag that is also a slider word. If the tag were tried first, "land" would give
    // 7 and not 5.
    std::strcpy(DBCountries[7].tag, "LAND");
    // Slot 8 gets a tag that is also a culture name, so "aka" must now give the slot number 8.
    std::strcpy(DBCountries[8].tag, "AKA");
    // These two are EXPECT and not ASSERT: a failure must not leave the test before the tags are
    // put back.
    EXPECT_EQ(WhichOf("land"), 5) << "the slider before the tag";
    EXPECT_EQ(WhichOf("aka"), 8) << "the tag before the culture";
    std::memcpy(DBCountries[7].tag, savedLand, sizeof savedLand);
    std::memcpy(DBCountries[8].tag, savedAka, sizeof savedAka);
    // With the old tag back, the same word falls through to the culture names. This also shows
    // that "aka" really had two meanings while the tag was in place.
    EXPECT_EQ(WhichOf("aka"), CGXCulture::Which("aka"));
}

TEST_F(Commands, ReadingFieldsAndTexts)
{
    // The value comes before the type here. That is allowed for a number, whereas a text operand
    // needs its type first.
    CGXCommand* c = Read("value = 7 type = cash which = -1");
    EXPECT_EQ(c->type, CMD_TREASURY);
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(c->origValue, 7);
    EXPECT_EQ(c->which, -1);
    EXPECT_EQ(c->origWhich, -1);
    // which and value are working fields that may be overwritten; origWhich and origValue keep
    // what was read. ResetTargets copies them back, so 100 returns to -1 and 1 returns to 7.
    c->which = 100;
    c->value = 1;
    c->ResetTargets();
    EXPECT_EQ(c->which, -1);
    EXPECT_EQ(c->value, 7);

    // The text types keep the word as written, the number 0; a later
    // operand replaces the text.
    c = Read("type = setflag which = Plague_Year value = other");
    // Both operands of a text type write to the one text field, so "other" is left and Plague_Year
    // is gone.
    EXPECT_EQ(c->type, CMD_SETFLAG);
    EXPECT_STREQ(c->text, "other");
    EXPECT_EQ(c->which, 0);
    c = Read("type = flagname which = \"My Flag\"");
    // Quotes let a text hold a space; they are not part of the text, and the capitals are kept.
    EXPECT_STREQ(c->text, "My Flag");

    // An empty block is no error. It leaves the command without a type.
    EXPECT_EQ(Read("")->type, CMD_NONE);
    // Several words lead to one type: cash and treasury are the same command, as are the long and
    // short names of the troops. CASH in capitals shows that the case of a type word does not
    // matter.
    const std::pair<const char*, int> aliases[] = {
        {"wakeleader", CMD_LEADER}, {"wakemonarch", CMD_MONARCH}, {"infantry", CMD_INF}, {"cavalry", CMD_CAV},
        {"artillery", CMD_ART},     {"culture", CMD_PROVINCECULTURE}, {"CASH", CMD_TREASURY},
    };
    for (const auto& [alias, type] : aliases)
        EXPECT_EQ(Read(std::string("type = ") + alias)->type, type) << alias;
}

TEST_F(Commands, FatalTextsNameFileAndLine)
{
    struct Case {
        const char* body;
        const char* message;
    };
    // Two different things go wrong with a type: a known word that names no command (conquest),
    // and a number where a word is needed (5). Both give the same text. An operand word of no
    // known kind, such as lots, has a text of its own.
    const Case cases[] = {
        // The type is not known yet when the text is read.
        {"which = myflag type = setflag", "Unrecognisable which or value"},
        {"type = treasury value = lots", "Unrecognisable which or value"},
        {"type = conquest", "Illegal Command Type"},
        {"type = 5", "Illegal Command Type"},
        {"type = treasury amount = 5", "unknown lhs in command"},
    };
    for (const Case& c : cases) {
        const std::string text = FatalReading(c.body);
        // The text is searched for its parts and not compared as a whole, since it also holds the
        // file name. c.body in the failure message tells which case it was.
        EXPECT_NE(text.find(std::string("(") + c.message + ")"), std::string::npos) << c.body << ": " << text;
        EXPECT_NE(text.find("Line = 1 file = "), std::string::npos) << text;
        EXPECT_NE(text.find("record.txt"), std::string::npos) << text;
    }
}

TEST_F(Commands, AnActionBlockKeepsItsCommandsInOrderAndItsName)
{
    CGXCommandList list;
    // The block has two names and two commands mixed together, so the test shows both that
    // commands may stand between names and that the second name overwrites the first.
    auto parser = OpenRecord("action_a = { name = \"Pay the army\" command = { type = treasury value = -10 }\r\n"
                             "command = { type = stability value = 1 } name = EVENTNOSUCHKEY }");
    list.ParseFields(*parser);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ((*list.Begin())->type, CMD_TREASURY);
    // The order of reading is the order of the list: the payment first, then the stability.
    EXPECT_EQ((*list.Begin().Next())->type, CMD_STABILITY);
    EXPECT_STREQ(list.GetName(), "EVENTNOSUCHKEY") << "a later name replaces, a missing key is its own text";

    // A second list is used so that the failed read cannot disturb the one checked above. The
    // unknown word here is "commands", one letter too many, and the text is the same as for an
    // unknown word inside a command.
    CGXCommandList bad;
    EXPECT_NE(FatalOf([&] {
                  auto p = OpenRecord("action_b = { commands = { type = vp } }");
                  bad.ParseFields(*p);
              }).find("(unknown lhs in command)"),
              std::string::npos);
}

// ------------------------------------------------------------ the 82 types

// The world every row meets: country 1 (the event's country) with its
// capital 100 in Europe, cities in 100 (3000 people) and 101 (800), a
// reigning historical monarch 50 (ADM 5, DIP 4, MIL 3), a waiting monarch
// 51, a historical leader 12; countries 2 and 3.
class CommandWorld : public EventsFixture {
public:
    // Builds the world once for each row and then wipes the traces of building it. The rows'
    // expected numbers are worked out from the values set here, so a change to one of them has to
    // be followed through the table.
    CommandWorld()
    {
        third = Country(3);
        self->m_nCapital = 100;
        // The conquistador rows depend on this number: with 2 the new army is cavalry, and the row
        // for the Americas sets 1 and expects infantry.
        P(100).continent = 2;
        // The two provinces differ in religion on purpose. The heretic row starts from the
        // Catholic one, and the conversion row needs a province that is not yet Catholic to show a
        // change.
        P(100).religion = GXRELIGION_CATHOLIC;
        P(101).religion = GXRELIGION_PAGAN;
        City(100, self, 3000.0f);
        City(101, self, 800.0f);
        // City sets the owner and adds the city to the country, but it does not enter the province
        // in the country's list of owned provinces, so that is done by hand.
        self->m_ownedProvinces.Append(100);
        self->m_ownedProvinces.Append(101);
        king = Monarch(50, self, CDate(0, 0, 1490));
        // Monarch puts the king in the table of waiting monarchs. He is taken out before he
        // becomes the reigning one, so that he is not held in both places at once.
        self->m_pMonarchTable->Remove(king);
        self->m_pMonarch = king;
        self->hasMonarch = 1;
        // Three different abilities, so that a command that changed the wrong one would give a
        // wrong sum. The rows expect 5 + 2 = 7 for ADM, 4 - 2 = 2 for DIP and 3 + 1 = 4 for MIL.
        king->ADM = 5;
        king->DIP = 4;
        king->MIL = 3;
        // His start date is the day on which the wakemonarch row expects the arrival to be
        // scheduled.
        heir = Monarch(51, self, CDate(0, 4, 1510));
        general = Leader(12, self, CDate(0, 2, 1505), CDate(0, 0, 1540));
        // The control table is global and one row sets this entry to 1, so it is put back to
        // computer-played for each new world.
        gCountryControl[3] = 0;
        // Has to come after the set-up above: events that creating countries, monarchs or leaders
        // may have queued or routed would otherwise show up in a row's summary.
        gEventScheduler.Erase();
        RoutedList().clear();
        // A fixed seed makes the first draw predictable. The trigger row starts its own generator
        // with 77 and compares the first number, so an extra draw between here and the command
        // would break it.
        GameRandom().Seed(77);
    }

    // Applies the command read from the text for country 1; answers what
    // reached the sink and the routing, then what the scheduler holds.
    std::vector<Routed> Apply(const std::string& body)
    {
        // Reads the command from text, as the game would, so a row tests the operand words
        // together with the effect.
        auto parser = OpenRecord("command = { " + body + " }\r\n");
        CGXCommand c;
        c.ParseFields(*parser);
        // Drops what the row's set-up and the reading have routed, such as events from making
        // armies. The scheduler is not emptied at this point, so an event that a set-up queues
        // would still appear as "queue".
        RoutedList().clear();
        c.Execute(*self, sink);
        // The list is copied first and the queued events are added behind it. The result is
        // therefore in true order within each part, but it does not tell whether an event was
        // queued before or after one that was posted.
        std::vector<Routed> out = RoutedList();
        for (const Routed& r : TakeQueued())
            out.push_back(r);
        return out;
    }

    // The pointers here own nothing. The country is deleted through the global country table and
    // the leader through the fixture's list of leaders.
    CGXCountry* third = nullptr;
    CGXHistoricalMonarch* king = nullptr;
    CGXHistoricalMonarch* heir = nullptr;
    CGXHistoricalLeader* general = nullptr;
    // A member and not a local of Apply, so that a row can set the event to be found beforehand
    // and read slept afterwards.
    RecordingSink sink;

    // What the rows reach of the fixture.
    using EventsFixture::other;
    using EventsFixture::self;
    // The rows are plain functions outside the class and cannot reach protected members. This and
    // the two functions below pass the fixture's helpers on to them.
    static CProvince& Prov(int id) { return P(id); }
    static void Client() { BecomeClient(); }
    static CGXAlliance* Allied(int type, std::initializer_list<int> members) { return Alliance(type, members); }
};

CGXID ToCountry(int slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }
CGXID ToProvince(int id) { return CGXID(kIdTypeProvince, static_cast<uint32_t>(id)); }
// Counts from the start of 1500, the date the rows expect on events sent now. It gives a calendar
// date; the revolt risk rows need a length of time and build that from an empty CDate.
CDate InMonths(int months)
{
    CDate d(0, 0, 1500);
    d.AddMonths(months);
    return d;
}

// The routes and types, in order, as one text: "post 95 > 3:1; ...".
std::string Summary(const std::vector<Routed>& got)
{
    // An empty list gives an empty text, so a row that expects "" says that no event may be sent
    // at all. Each entry ends in "; ", the last one too, and the expected texts have to be written
    // that way.
    std::string s;
    for (const Routed& r : got)
        s += r.route + " " + std::to_string(r.type) + " > " + std::to_string(r.receiver.type) + ":" +
             std::to_string(r.receiver.number) + "; ";
    return s;
}

// Gives the first event of the type or null. It serves the rows that leave the summary open and
// pick out the events they care about. The pointer leads into got and lasts as long as that list.
const Routed* Find(const std::vector<Routed>& got, int type)
{
    for (const Routed& r : got)
        if (r.type == type)
            return &r;
    return nullptr;
}

// One row of the table. The set-up and the check are plain function pointers, so their lambdas
// cannot capture anything and get the world as an argument. A null summary means that the events
// are not compared, which is different from "", where none may come.
struct CommandCase {
    const char* name;
    const char* command;
    void (*setup)(CommandWorld&);
    // The routes and types expected, as Summary writes them.
    const char* summary;
    // Further checks of the records (may be null).
    void (*check)(CommandWorld&, const std::vector<Routed>&);
};

// The set-up is called without a test for null, unlike the check, so a row with nothing to prepare
// needs this empty function.
void NoSetup(CommandWorld&) {}

// The preprocessor splits the arguments at commas, and round brackets protect a comma while braces
// do not. The lambda in a row must therefore keep its commas inside round brackets: w.Allied(1,
// {1, 2}) is fine, but a declaration such as int a, b; would break the row.
#define ROW(name, command, setup, summary, check) CommandCase{name, command, setup, summary, check}

// A row's command must begin with "type = " and the type word, because the last test cuts the word
// out at that place. The index of a row becomes part of its test name, so a row put in the middle
// renames those after it.
const CommandCase kCommandCases[] = {
    ROW("revolt: the country's own operation", "type = revolt which = 100", NoSetup, "", nullptr),
    ROW("religious revolt", "type = religiousrevolt which = 100", NoSetup, "", nullptr),
    ROW("colonial revolt", "type = colonialrevolt which = 101", NoSetup, "", nullptr),
    ROW("heretic: the heresy of the present religion", "type = heretic which = 100", NoSetup, "post 283 > 4:100; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The expected religion is worked out from the Catholic faith of province 100 and not
            // written as a number.
            EXPECT_EQ(g[0].As<CGXChangeReligionProvinceData>().religion, CGXReligion::GetHeretic(GXRELIGION_CATHOLIC));
        }),
    ROW("conversion: to the state religion", "type = conversion which = 101", NoSetup, "post 283 > 4:101; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXChangeReligionProvinceData>().religion, GXRELIGION_CATHOLIC);
        }),
    ROW("province religion", "type = provincereligion which = 101 value = sunni", NoSetup, "post 283 > 4:101; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXChangeReligionProvinceData>().religion, 5); }),
    ROW("ADM for six months", "type = ADM which = 2 value = 6", NoSetup, "processglobal 329 > 3:1; post 184 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // Two events belong together: the first carries the day on which the change ends, the
            // second the new ability. The second holds the total, 5 + 2 = 7, and not the change.
            EXPECT_EQ(g[0].As<CGXDateEventData>().date, InMonths(6));
            EXPECT_EQ(g[1].As<CGXIntData>().value, 7);
        }),
    ROW("DIP lowered", "type = DIP which = -2 value = 3", NoSetup, "processglobal 329 > 3:1; post 186 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[1].As<CGXIntData>().value, 2); }),
    ROW("MIL", "type = MIL which = 1 value = 12", NoSetup, "processglobal 329 > 3:1; post 185 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXDateEventData>().date, InMonths(12));
            EXPECT_EQ(g[1].As<CGXIntData>().value, 4);
        }),
    ROW("ADM without a monarch does nothing", "type = ADM which = 2 value = 6",
        [](CommandWorld& w) {
            // The king goes back into the table so that he still has an owner when the world is
            // torn down. hasMonarch stays 1, so the missing monarch alone has to stop the command.
            w.self->m_pMonarch = nullptr;
            w.self->m_pMonarchTable->Append(w.king);
        },
        "", nullptr),
    ROW("domestic: the slider moves by the value", "type = domestic which = serfdom value = -2",
        [](CommandWorld& w) { w.self->m_pPolicy->SetPolicy(7, 6); }, "post 280 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The event carries the new position of the slider and not the step: it stood at 6,
            // and 6 - 2 = 4. Policy 7 is what the word serfdom gives.
            const auto& d = g[0].As<CGXPolicyEventData>();
            EXPECT_EQ(d.policy, 7);
            EXPECT_EQ(d.value, 4);
            EXPECT_EQ(d.country, 1);
            EXPECT_EQ(d.byEvent, 1);
        }),
    ROW("state religion: a request to the host", "type = religion which = protestant", NoSetup, "process 281 > 2:6; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXChangeReligionEventData>().country, 1);
            // Protestant is number 0, so 0 is a real religion here and must not be taken for a
            // missing operand.
            EXPECT_EQ(g[0].As<CGXChangeReligionEventData>().religion, 0);
        }),
    ROW("revolt risk for 0 months lasts 12", "type = revoltrisk which = 0 value = 3", NoSetup, "post 176 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The duration is a length of time, 12 months added to an empty date, and not a day in
            // the calendar. A which of 0 stands for these 12 months.
            CDate twelve;
            twelve.AddMonths(12);
            EXPECT_EQ(g[0].As<CGXChangeModifierEventData>().duration, twelve);
            EXPECT_EQ(g[0].As<CGXChangeModifierEventData>().value, 3);
        }),
    ROW("revolt risk for 5 months", "type = revoltrisk which = 5 value = 2", NoSetup, "post 176 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            CDate five;
            five.AddMonths(5);
            EXPECT_EQ(g[0].As<CGXChangeModifierEventData>().duration, five);
        }),
    ROW("inflation in hundredths", "type = inflation value = 250", NoSetup, "post 206 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXInflationEventData>().amount, 2.5f); }),
    ROW("royal marriage", "type = dynastic which = 2", NoSetup, "processglobal 227 > 3:1; processglobal 261 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& create = g[0].As<CGXCreateAllianceEventData>();
            EXPECT_EQ(create.kind, 1);
            EXPECT_EQ(create.founder, 1);
            // The new alliance is dated on the current day, which is also the day InMonths counts
            // from.
            EXPECT_EQ(create.date, CDate(0, 0, 1500));
            // The second event adds country 2 to the alliance that the first one creates, so both
            // have to name the same id. The founder needs no joining event of its own.
            EXPECT_EQ(g[1].As<CGXAllianceEventData>().alliance, create.alliance);
            EXPECT_EQ(g[1].As<CGXAllianceEventData>().country2, 2);
            EXPECT_EQ(g[1].As<CGXAllianceEventData>().flag, 0);
        }),
    ROW("vassalisation", "type = vassal which = 2", NoSetup, "processglobal 227 > 3:1; processglobal 261 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXCreateAllianceEventData>().kind, 2); }),
    ROW("breakdynastic does nothing", "type = breakdynastic which = 2",
        [](CommandWorld& w) { w.Allied(1, {1, 2}); }, "", nullptr),
    ROW("breakvassal: a leave request on the host", "type = breakvassal which = 2",
        [](CommandWorld& w) { w.Allied(2, {1, 2}); }, "postlocal 242 > 2:9; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& d = g[0].As<CGXAllianceEventData>();
            // The id is taken from the alliance that the set-up put into the global list; the
            // request must name that one and not a new one.
            EXPECT_EQ(d.alliance, static_cast<CGXAlliance*>(gGlobal.m_AllianceList.Begin().Value())->GetID());
            EXPECT_EQ(d.country1, 0);
            // The country in the request is 1, the one the command is applied for, although which
            // names country 2.
            EXPECT_EQ(d.country2, 1);
            EXPECT_EQ(d.flag, 0);
        }),
    ROW("breakvassal without a vassal", "type = breakvassal which = 2", NoSetup, "", nullptr),
    ROW("alliance: a new military alliance", "type = alliance which = 3", NoSetup,
        "processglobal 227 > 3:1; processglobal 261 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The kind tells the three commands apart: 1 for the royal marriage, 2 for
            // vassalisation and 4 here. The set-up of the next row uses the same 4 to give the
            // country an alliance that can be joined.
            EXPECT_EQ(g[0].As<CGXCreateAllianceEventData>().kind, 4);
            EXPECT_EQ(g[1].As<CGXAllianceEventData>().country2, 3);
        }),
    ROW("alliance: joins the one it has", "type = alliance which = 3", [](CommandWorld& w) { w.Allied(4, {1, 2}); },
        "processglobal 261 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // No alliance is created this time. The one event has to name the alliance already in
            // the list, to which country 3 is added.
            EXPECT_EQ(g[0].As<CGXAllianceEventData>().alliance, static_cast<CGXAlliance*>(gGlobal.m_AllianceList.Begin().Value())->GetID());
        }),
    ROW("inherit a computer-played country", "type = inherit which = 3", NoSetup, "post 258 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& d = g[0].As<CGXAnnexationEventData>();
            EXPECT_EQ(d.annexer, 1);
            EXPECT_EQ(d.annexed, 3);
            EXPECT_EQ(d.annexFlag, 1);
        }),
    ROW("inherit: never a human's country", "type = inherit which = 3", [](CommandWorld&) { gCountryControl[3] = 1; },
        "", nullptr),
    ROW("treasury gain", "type = treasury value = 100", NoSetup, "post 95 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_FLOAT_EQ(g[0].As<CGXMoneyEventData>().amount, 100.0f);
            // A gain and a loss differ in the event and in the reason: 95 with 7 for a gain, 96
            // with 15 for a loss.
            EXPECT_EQ(g[0].As<CGXMoneyEventData>().reason, 7);
        }),
    ROW("treasury 0 is a loss of 0", "type = treasury value = 0", NoSetup, "post 96 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // A value of 0 takes the way of a loss, so the gain needs a value above 0. The amount
            // of a loss is sent without its sign, as the next row shows with -50 and 50.
            EXPECT_FLOAT_EQ(g[0].As<CGXMoneyEventData>().amount, 0.0f);
            EXPECT_EQ(g[0].As<CGXMoneyEventData>().reason, 15);
        }),
    ROW("cash loss", "type = cash value = -50", NoSetup, "post 96 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXMoneyEventData>().amount, 50.0f); }),
    ROW("manpower", "type = manpower value = 3", NoSetup, "post 133 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXIntData>().value, 3); }),
    ROW("land investment", "type = land value = 400", NoSetup, "post 134 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXIntData>().value, 400); }),
    ROW("naval investment", "type = naval value = 300", NoSetup, "post 135 > 3:1; ", nullptr),
    ROW("infrastructure", "type = infra value = -2", NoSetup, "post 352 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXEfficiencyData>().value, -2.0f); }),
    ROW("trade efficiency", "type = trade value = 3", NoSetup, "post 351 > 3:1; ", nullptr),
    ROW("stability +2", "type = stability value = 2", NoSetup, "post 129 > 3:1; post 129 > 3:1; ", nullptr),
    ROW("stability 0 posts nothing", "type = stability value = 0", NoSetup, "", nullptr),
    ROW("stability -3: three decreases", "type = stability value = -3", NoSetup,
        "post 130 > 3:1; post 130 > 3:1; post 130 > 3:1; ", nullptr),
    ROW("stability +1000: six steps reach the top from anywhere", "type = stability value = 1000", NoSetup,
        "post 129 > 3:1; post 129 > 3:1; post 129 > 3:1; post 129 > 3:1; post 129 > 3:1; post 129 > 3:1; ", nullptr),
    ROW("stability at the lowest number", "type = stability value = -2147483648", NoSetup,
        "post 130 > 3:1; post 130 > 3:1; post 130 > 3:1; post 130 > 3:1; post 130 > 3:1; post 130 > 3:1; ", nullptr),
    ROW("diplomats through the country", "type = diplomats value = 2", NoSetup, "process 92 > 3:1; process 92 > 3:1; ",
        nullptr),
    ROW("colonists", "type = colonists value = 1", NoSetup, "process 90 > 3:1; ", nullptr),
    ROW("merchants used", "type = merchants value = -1", NoSetup, "process 89 > 3:1; ", nullptr),
    ROW("missionaries", "type = missionaries value = 1", NoSetup, "process 152 > 3:1; ", nullptr),
    ROW("conquistador: cavalry outside the Americas", "type = conquistador which = 100", NoSetup, nullptr,
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The events are looked up by type and their order is left open, which is why this row
            // has no summary.
            const Routed* army = Find(g, _CGXEVT_CREATE_ARMY_);
            const Routed* leader = Find(g, _CGXEVT_ACTIVATE_LEADER_);
            ASSERT_TRUE(army && leader) << Summary(g);
            EXPECT_EQ(army->As<CGXBuildArmyEventData>().province, 100);
            EXPECT_EQ(army->As<CGXBuildArmyEventData>().infantry, 0);
            // Province 100 lies on continent 2, so the 500 men are cavalry and there is no
            // infantry.
            EXPECT_EQ(army->As<CGXBuildArmyEventData>().cavalry, 500);
            // The leader must be placed with the very unit that the army event creates; two
            // separate ids would leave him without these troops.
            EXPECT_EQ(leader->As<CGXActivateLeaderEventData>().unit, army->As<CGXBuildArmyEventData>().unit);
            ASSERT_NE(Find(g, _CGXEVT_CREATE_LEADER_), nullptr);
        }),
    ROW("conquistador: infantry in the Americas", "type = conquistador which = 100",
        [](CommandWorld& w) { w.Prov(100).continent = 1; }, nullptr,
        [](CommandWorld&, const std::vector<Routed>& g) {
            const Routed* army = Find(g, _CGXEVT_CREATE_ARMY_);
            ASSERT_NE(army, nullptr);
            // The set-up moved the province to continent 1, which turns the same 500 men into
            // infantry.
            EXPECT_EQ(army->As<CGXBuildArmyEventData>().infantry, 500);
            EXPECT_EQ(army->As<CGXBuildArmyEventData>().cavalry, 0);
        }),
    ROW("explorer: one warship", "type = explorer which = 100", NoSetup, nullptr,
        [](CommandWorld&, const std::vector<Routed>& g) {
            const Routed* fleet = Find(g, _CGXEVT_CREATE_FLEET_);
            const Routed* leader = Find(g, _CGXEVT_ACTIVATE_LEADER_);
            ASSERT_TRUE(fleet && leader) << Summary(g);
            EXPECT_EQ(fleet->As<CGXBuildFleetEventData>().warships, 1);
            // As with the conquistador, the leader and the new fleet are tied together by the unit
            // id.
            EXPECT_EQ(leader->As<CGXActivateLeaderEventData>().unit, fleet->As<CGXBuildFleetEventData>().unit);
        }),
    ROW("wake a leader", "type = leader which = 12", NoSetup, "processglobal 330 > 3:1; schedulelocal 182 > 2:5; ",
        [](CommandWorld& w, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXLeaderEventData>().leader, CGXID(6, 12));
            // This is the leader's own start date, handed to the sink as the day to schedule for.
            EXPECT_EQ(g[1].date, CDate(0, 2, 1505));
            // The helper that makes a leader does not touch this mark; the row requires it to be 1
            // once the arrival is scheduled.
            EXPECT_EQ(w.general->arrivalScheduled, 1);
        }),
    ROW("wakeleader of no leader", "type = wakeleader which = 99", NoSetup, "", nullptr),
    ROW("a monarch is no leader to wake", "type = leader which = 51", NoSetup, "", nullptr),
    ROW("wake a monarch", "type = wakemonarch which = 51", NoSetup, "processglobal 331 > 3:1; scheduleglobal 189 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXMonarchEventData>().monarch, CGXID(6, 51));
            EXPECT_EQ(g[0].As<CGXMonarchEventData>().country, 1);
            // The day is the start date of the waiting monarch. His arrival was already marked as
            // scheduled by the fixture, and the command schedules it all the same. It takes the
            // global route, while the leader's arrival takes the local one.
            EXPECT_EQ(g[1].date, CDate(0, 4, 1510));
        }),
    ROW("monarch id beyond the table", "type = monarch which = 250000", NoSetup, "", nullptr),
    ROW("country takes another tag", "type = country which = 3", NoSetup, "processglobal 327 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXCountryEventData>().country, 3);
            EXPECT_EQ(g[0].As<CGXCountryEventData>().flag, 1);
        }),
    ROW("relation", "type = relation which = 2 value = 25", NoSetup, "post 363 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& d = g[0].As<CGXRelationEventData>();
            EXPECT_FLOAT_EQ(d.change, 25.0f);
            EXPECT_FLOAT_EQ(d.value, -10.0f);
            EXPECT_EQ(d.action, 19);
            EXPECT_EQ(d.country1, 1);
            EXPECT_EQ(d.country2, 2);
        }),
    ROW("gain a manufactory", "type = gainmanufactory which = 100 value = weapons", NoSetup, "post 349 > 4:100; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXProductionFacilityData>().facility, 2); }),
    ROW("lose a manufactory", "type = losemanufactory which = 100", NoSetup, "post 349 > 4:100; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXProductionFacilityData>().facility, 0); }),
    ROW("gain a building", "type = gainbuilding which = 100 value = barrack", NoSetup, "post 347 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& d = g[0].As<CGXImprovementEventData>();
            EXPECT_EQ(d.province, 100);
            EXPECT_EQ(d.improvement, 1);
            // A building that is given has no construction behind it, hence NOID. The fortress row
            // below is the opposite case and needs a real construction id.
            EXPECT_EQ(d.construction, NOID);
            EXPECT_EQ(d.country, 1);
        }),
    ROW("lose a building", "type = losebuilding which = 101 value = courthouse", NoSetup, "post 348 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXImprovementEventData>().improvement, 4); }),
    ROW("desertion of 1500 from armies of 1000", "type = desertion which = 100 value = 1500",
        [](CommandWorld& w) {
            // Four armies of 1000 men stand in the province, the first made of 600 and 400. The
            // second belongs to the other country and is placed between the others to show that it
            // is passed over.
            MakeArmy(w.self, 100, 1, 600, 400);
            MakeArmy(w.other, 100, 2, 1000);
            MakeArmy(w.self, 100, 3, 1000);
            MakeArmy(w.self, 100, 4, 1000);
        },
        "process 54 > 3:1; process 54 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The 1500 are taken army by army: the first loses all its 1000, the third the
            // remaining 500, and the fourth is not reached, so there are two events and not three.
            EXPECT_FLOAT_EQ(g[0].As<CGXUnitLossesEventData>().amount, 1000.0f);
            EXPECT_EQ(g[0].As<CGXUnitLossesEventData>().unit, CGXID(unitmaker::kUnitIdType, 1));
            EXPECT_FLOAT_EQ(g[1].As<CGXUnitLossesEventData>().amount, 500.0f);
            EXPECT_EQ(g[1].As<CGXUnitLossesEventData>().unit, CGXID(unitmaker::kUnitIdType, 3));
        }),
    ROW("fortress +5: one level", "type = fortress which = 100 value = 5", NoSetup, "post 172 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXExpandFortressEventData>().province, 100);
            // A value of 5 still gives one event for one level. The construction must have an id
            // here.
            EXPECT_NE(g[0].As<CGXExpandFortressEventData>().construction, NOID);
        }),
    ROW("fortress damage", "type = fortress which = 100 value = -2", NoSetup, "processglobal 41 > 4:100; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXLevelEventData>().damage, 2.0f); }),
    ROW("fortress 0", "type = fortress which = 100 value = 0", NoSetup, "", nullptr),
    ROW("population -5000 on 3000 leaves 1000", "type = population which = 100 value = -5000", NoSetup,
        "post 222 > 4:100; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // 3000 - 5000 would be below zero, so the city stops at 1000. That floor does not lift
            // a smaller city: in the next row 800 stays 800 and is not raised to 1000.
            EXPECT_FLOAT_EQ(g[0].As<CGXCityEventData>().population, 1000.0f);
            EXPECT_EQ(g[0].As<CGXCityEventData>().province, 100);
        }),
    ROW("population -5000 on 800 leaves 800", "type = population which = 101 value = -5000", NoSetup,
        "post 222 > 4:101; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXCityEventData>().population, 800.0f); }),
    ROW("population +200 on 800", "type = population which = 101 value = 200", NoSetup, "post 222 > 4:101; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXCityEventData>().population, 1000.0f); }),
    ROW("infantry", "type = infantry which = 100 value = 300", NoSetup, "queue 136 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXBuildArmyEventData>().infantry, 300); }),
    ROW("cav", "type = cav which = 100 value = 200", NoSetup, "queue 136 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXBuildArmyEventData>().cavalry, 200); }),
    ROW("artillery", "type = artillery which = 100 value = 4", NoSetup, "queue 136 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXBuildArmyEventData>().artillery, 4); }),
    ROW("inf in no province", "type = inf which = 3000 value = 4", NoSetup, "", nullptr),
    ROW("warships", "type = warships which = 100 value = 2", NoSetup, "process 140 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXBuildFleetEventData>().warships, 2); }),
    ROW("galleys", "type = galleys which = 100 value = 3", NoSetup, "process 140 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXBuildFleetEventData>().galleys, 3); }),
    ROW("transports", "type = transports which = 100 value = 5", NoSetup, "process 140 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXBuildFleetEventData>().transports, 5); }),
    ROW("province tax", "type = provincetax which = 100 value = 2", NoSetup, "post 339 > 4:100; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXProvinceIncomeData>().change, 2.0f); }),
    ROW("province manpower", "type = provincemanpower which = 100 value = -1", NoSetup, "post 340 > 4:100; ", nullptr),
    ROW("mine", "type = mine which = 101 value = 3", NoSetup, "post 341 > 4:101; ", nullptr),
    ROW("session flag", "type = flag which = 3", NoSetup, "process 335 > 8:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXFlagData>().flag, 3);
            EXPECT_EQ(g[0].As<CGXFlagData>().value, 1);
        }),
    ROW("session flag beyond the flags", "type = flag which = 7", NoSetup, "", nullptr),
    ROW("trigger: the owner of the event's province", "type = trigger which = 9",
        [](CommandWorld& w) {
            // The event has both a province owned by country 1 and a country of its own, 2. The
            // owner of the province has to win, so the receiver expected below is 1.
            w.sink.eventProvince = 101;
            w.sink.eventCountry = 2;
        },
        "tohost 197 > 2:7; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& d = g[0].As<CGXGameEventEventData>();
            EXPECT_EQ(d.event, CGXID(7, 9));
            EXPECT_EQ(d.country, CGXID(3, 1));
            // A second generator with the seed of the world gives the same first number, which
            // shows that the seed in the event is the next draw of the game's own generator.
            CRandomGenerator expected(77);
            EXPECT_EQ(d.seed, expected.Next()) << "the host's draw";
        }),
    ROW("trigger: an event of nobody fires for this country", "type = trigger which = 9", NoSetup, "tohost 197 > 2:7; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The sink's default values name no province and no country, so the country that the
            // command is applied for is the last choice.
            EXPECT_EQ(g[0].As<CGXGameEventEventData>().country, CGXID(3, 1));
        }),
    ROW("trigger: the event's own country", "type = trigger which = 9",
        [](CommandWorld& w) {
            // A province without an owner does not decide anything, and the event's own country
            // comes next. Together the three rows fix the order: owner of the province, country of
            // the event, country of the command.
            w.sink.eventProvince = 500;  // no owner
            w.sink.eventCountry = 2;
        },
        "tohost 197 > 2:7; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXGameEventEventData>().country, CGXID(3, 2));
        }),
    ROW("trigger of no event", "type = trigger which = 8", NoSetup, "", nullptr),
    ROW("victory points", "type = vp value = 4", NoSetup, "post 379 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            EXPECT_FLOAT_EQ(g[0].As<CGXVpData>().points, 4.0f);
            EXPECT_EQ(g[0].As<CGXVpData>().source, 6);
        }),
    ROW("casus belli for six months", "type = casusbelli which = 2 value = 6", NoSetup, "processglobal 173 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& d = g[0].As<CGXCasusBelliEventData>();
            // The end is a day in the calendar, six months from the start of 1500, where the
            // revolt risk carries a bare length of time.
            EXPECT_EQ(d.expiry, InMonths(6));
            EXPECT_EQ(d.target, CGXID(3, 2));
            EXPECT_EQ(d.temporary, 1);
            EXPECT_EQ(d.extra, 0);
        }),
    ROW("capital", "type = capital which = 101", NoSetup, "post 344 > 4:101; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXProvEventData>().province, 101); }),
    ROW("natives", "type = natives which = 101 value = 300", NoSetup, "post 342 > 4:101; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_FLOAT_EQ(g[0].As<CGXProvinceIncomeData>().change, 300.0f); }),
    ROW("bank", "type = bank", NoSetup, "post 358 > 3:1; ", nullptr),
    ROW("stock", "type = stock", NoSetup, "post 359 > 3:1; ", nullptr),
    ROW("province culture", "type = provinceculture which = 100 value = french", NoSetup, "post 284 > 4:100; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXIntData>().value, CGXCulture::Which("french")); }),
    ROW("culture -1: the primary culture", "type = culture which = 100 value = -1", NoSetup, "post 284 > 4:100; ",
        [](CommandWorld& w, const std::vector<Routed>& g) {
            // The value -1 is a request for the primary culture, not a culture number. The
            // expected number is asked of the country, so the row does not depend on which culture
            // that is.
            EXPECT_EQ(g[0].As<CGXIntData>().value, w.self->GetPrimaryCulture());
        }),
    ROW("add a core", "type = addcore which = 101", NoSetup, "processglobal 354 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXProvEventData>().province, 101); }),
    ROW("remove a core", "type = removecore which = 101", NoSetup, "processglobal 355 > 3:1; ", nullptr),
    ROW("centre of trade", "type = cot which = 101", NoSetup, "processglobal 356 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXCOTData>().province, 101); }),
    ROW("secede a province", "type = secedeprovince which = 2 value = 101", NoSetup,
        "processglobal 141 > 3:2; processglobal 142 > 3:2; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The operands are the other way round than in most province commands: which is the
            // receiving country and value is the province. Both events go to country 2 and name
            // province 101.
            EXPECT_EQ(g[0].As<CGXProvEventData>().province, 101);
            EXPECT_EQ(g[1].As<CGXProvEventData>().province, 101);
        }),
    ROW("province revolt risk", "type = province_revoltrisk which = 100 value = 2", NoSetup, "post 343 > 4:100; ",
        nullptr),
    ROW("sleep a monarch", "type = sleepmonarch which = 51", NoSetup, "processglobal 333 > 3:1; ",
        [](CommandWorld& w, const std::vector<Routed>& g) {
            EXPECT_EQ(g[0].As<CGXMonarchEventData>().monarch, CGXID(6, 51));
            // The fixture had set this mark to 1, and the command leaves it to the event to change
            // anything.
            EXPECT_EQ(w.heir->arrivalScheduled, 1) << "as he was";
        }),
    ROW("sleep a leader", "type = sleepleader which = 12", NoSetup, "processglobal 332 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXLeaderEventData>().leader, CGXID(6, 12)); }),
    ROW("add a country culture", "type = add_countryculture which = french", NoSetup, "post 285 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXIntData>().value, CGXCulture::Which("french")); }),
    ROW("remove a country culture", "type = remove_countryculture which = french", NoSetup, "post 286 > 3:1; ", nullptr),
    ROW("loan size", "type = loansize which = 300", NoSetup, "post 287 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXIntData>().value, 300); }),
    ROW("sleep an event", "type = sleepevent which = 9", NoSetup, "",
        [](CommandWorld& w, const std::vector<Routed>&) { EXPECT_EQ(w.sink.slept, std::vector<int>{9}); }),
    ROW("mission does nothing", "type = mission which = 1", NoSetup, "", nullptr),
    ROW("war: three new ids", "type = war which = 2", NoSetup, "processglobal 271 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            const auto& d = g[0].As<CGXWarEventData>();
            EXPECT_EQ(d.declarer, 1);
            EXPECT_EQ(d.target, 2);
            // The numbers of the new ids are not fixed by the test; all three pairs are compared
            // so that no two of them may be the same.
            EXPECT_NE(d.war, d.attackerAlliance);
            EXPECT_NE(d.war, d.defenderAlliance);
            EXPECT_NE(d.attackerAlliance, d.defenderAlliance);
        }),
    ROW("technology group", "type = technology which = 3", NoSetup, "post 187 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXIntData>().value, 3); }),
    ROW("independence: a request to the diplomacy server", "type = independence which = 2", NoSetup, nullptr,
        [](CommandWorld&, const std::vector<Routed>& g) {
            // The summary is left open because the type of the request is not fixed here, so the
            // number of events has to be checked in this place. It is an ASSERT because the next
            // line reads the first event.
            ASSERT_EQ(g.size(), 1u);
            EXPECT_EQ(g[0].receiver, DIPLOMACY_SERVER);
        }),
    ROW("flag name cut to 63 characters", "type = flagname which = "
                                          "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij",
        NoSetup, "processglobal 201 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) {
            // What remains is six runs of abcdefghij and then abc, 6 * 10 + 3 = 63 characters.
            // Making a string of the name also requires that the cut text is still closed by a
            // zero.
            EXPECT_EQ(std::string(g[0].As<CGXFlagNameEventData>().name),
                      std::string("abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabc"));
        }),
    ROW("badboy", "type = badboy value = 3", NoSetup, "post 328 > 3:1; ",
        [](CommandWorld&, const std::vector<Routed>& g) { EXPECT_EQ(g[0].As<CGXIntData>().value, 3); }),
    ROW("ai: another personality on the host", "type = ai which = warlike.ai", NoSetup, "",
        [](CommandWorld& w, const std::vector<Routed>&) { EXPECT_EQ(w.self->m_pAIPrefs->war, 8); }),
    ROW("ai: a client keeps its copy", "type = ai which = warlike.ai", [](CommandWorld& w) { w.Client(); }, "",
        [](CommandWorld& w, const std::vector<Routed>&) { EXPECT_EQ(w.self->m_pAIPrefs->war, 0); }),
    ROW("setflag", "type = setflag which = Plague", NoSetup, "",
        [](CommandWorld& w, const std::vector<Routed>&) { EXPECT_EQ(w.self->m_pAIPrefs->GetFlags().IsFlagSet("plague"), 1); }),
    ROW("setflag on a client changes nothing there", "type = setflag which = Plague",
        [](CommandWorld& w) { w.Client(); }, "",
        [](CommandWorld& w, const std::vector<Routed>&) {
            // Asking for the flag itself is stricter than asking whether it is set: on a client no
            // entry may even have been made.
            EXPECT_EQ(w.self->m_pAIPrefs->GetFlags().Get("plague"), nullptr);
        }),
    ROW("clrflag", "type = clrflag which = plague", [](CommandWorld& w) { w.self->m_pAIPrefs->GetFlags().SetFlag("PLAGUE"); },
        "", [](CommandWorld& w, const std::vector<Routed>&) { EXPECT_EQ(w.self->m_pAIPrefs->GetFlags().IsFlagSet("plague"), 0); }),
    ROW("remove a centre of trade", "type = removecot which = 100", NoSetup, "processglobal 357 > 3:1; ", nullptr),
};

#undef ROW

// Every row runs as a test with its own CommandWorld, so what one row does to the countries or the
// sink does not reach the next.
class CommandTable : public CommandWorld, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTable, AppliesThroughTheSinkAndTheRouting)
{
    const CommandCase& c = GetParam();
    // The set-up runs on the finished world, after its constructor, and may undo parts of it, such
    // as the reigning king.
    c.setup(*this);
    const std::vector<Routed> got = Apply(c.command);
    // The pointer is tested and not the text: an empty summary is still compared and means that
    // nothing may be sent.
    if (c.summary)
        EXPECT_EQ(Summary(got), c.summary) << c.command;
    if (c.check)
        c.check(*this, got);
}

// Test names may hold letters, digits and underscores, so other characters become an underscore.
// The index in front keeps names apart that would otherwise be equal. The first row becomes
// 0_revolt__the_country_s_own_operation.
std::string RowName(const ::testing::TestParamInfo<CommandCase>& info)
{
    std::string s = std::to_string(info.index) + "_";
    // The cast is needed because isalnum is not defined for negative values, which a plain char
    // may have.
    for (const char* p = info.param.name; *p; ++p)
        s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(EveryType, CommandTable, ::testing::ValuesIn(kCommandCases), RowName);

// Guards the table above: a new command type without a word, or without a row of its own, fails
// here. The rows are read as text and not run.
TEST(CommandTypes, EveryTypeHasAWordAndEveryWordAType)
{
    for (int t = 0; t < CMD_COUNT; ++t) {
        const char* word = CGXCommand::KeywordOfType(t);
        ASSERT_NE(word, nullptr) << t;
    }
    // One past the last type answers null, so a caller can tell a number that is no type.
    EXPECT_EQ(CGXCommand::KeywordOfType(CMD_COUNT), nullptr);
    std::vector<int> seen;
    for (const CommandCase& c : kCommandCases) {
        const std::string text = c.command;
        // "type = " is 7 characters long, so the word starts at 7 and runs to the next space. For
        // "type = bank" there is no next space; the length then becomes a huge number, and substr
        // stops at the end of the text.
        const std::string type = text.substr(7, text.find(' ', 7) - 7);
        // The word is looked up without regard to case, and the search goes on after a hit, so a
        // word entered twice would count with both of its ids.
        for (const CTokDescriptor& k : tokDescriptor)
            if (Windows::stricmp(k.text, type.c_str()) == 0)
                seen.push_back(CGXCommand::CommandTypeOfKeyword(k.id));
    }
    // An alias counts for the type it stands for: the cash row covers the treasury type just as
    // the treasury rows do. EXPECT lets one run list all types that lack a row.
    for (int t = 0; t < CMD_COUNT; ++t)
        EXPECT_NE(std::find(seen.begin(), seen.end(), t), seen.end()) << "no row for type " << t;
}

}  // namespace
}  // namespace eventstest
