// The event server and the event files: scheduling at the dates, the host's
// checks and re-checks, random events per country, sleep, the computer's
// choice, texts, includes and what a save records.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ServerFixture.h"
#include "foundation/Parser.h"

namespace eventserver {
namespace {

// One event block on a line of its own, with the id first and the body put in unchanged, so a test
// can also pass a malformed body.
std::string Event(int id, const std::string& body) { return "event = { id = " + std::to_string(id) + " " + body + " }\r\n"; }

// There is no trigger in it, so an event with nothing but this action holds whenever it is
// checked.
const char* kAlways = "action_a = { command = { type = treasury value = 10 } }";

using Scheduling = ServerFixture;

TEST_F(Scheduling, ChecksAtTheDateForACountryAProvinceOrEveryCountry)
{
    // CDate takes day, month and year with months counted from 0, so March is 2 here while the
    // event file writes the month by name.
    const CDate date(4, 2, 1492);
    const std::string when = " date = { year = 1492 month = march day = 4 } deathdate = { year = 1493 month = january day = 0 } ";
    Load(Event(1, "country = SPA" + when) + Event(2, "province = 102" + when) + Event(3, when) +
         Event(4, "country = SPA date = { year = 1400 month = january day = 0 }") + Event(5, "random = yes"));
    auto messages = TakeMessages();
    // Checks of one date come in no particular order.
    std::sort(messages.begin(), messages.end(), [](const Message& a, const Message& b) {
        // The order is by event number and then by country slot, the same order in which the
        // expected list is built.
        return std::make_pair(a.data.event.number, a.data.country.number) <
               std::make_pair(b.data.event.number, b.data.country.number);
    });
    struct Expected {
        int event;
        // Slot 0 stands for no country: a province event's check leaves it open, and the owner is
        // looked up when the check is handled.
        int country;
    };
    // Event 3 names neither: one check per existing country, in slot order;
    // event 4's last date has passed; the random one waits for the draws.
    std::vector<Expected> want = {{1, spa->GetCountryID()}, {2, 0}};
    std::vector<int> slots = {spa->GetCountryID(), por->GetCountryID(), fra->GetCountryID()};
    // The three tags need not lie in slot order, so the slots are sorted to line up with the
    // sorted messages.
    std::sort(slots.begin(), slots.end());
    for (int s : slots)
        want.push_back({3, s});
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(messages.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(messages[i].type, _CGXEVT_EXECUTE_EVENT_);
        EXPECT_EQ(messages[i].receiver, EVENT_SERVER);
        EXPECT_EQ(messages[i].date, date) << i;
        EXPECT_EQ(messages[i].data.event, CGXID(7, want[i].event)) << i;
        // In these ids type 7 with a number is an event and type 3 with a number is a country
        // slot.
        EXPECT_EQ(messages[i].data.country, CGXID(3, want[i].country)) << i;
    }
    // Event 5 has no message above but is counted in the pool that random draws choose from.
    EXPECT_EQ(server->GetRandomCount(), 1);
}

TEST_F(Scheduling, AnEventThatHappenedOrWhoseLastDatePassedIsNotScheduled)
{
    // The history must be filled before the file is read, because reading an event is what
    // schedules it. The fixture's current date is the start of 1492, against which the dates below
    // count as past or still to come.
    server->history.Append(CGXID(7, 5));
    Load(Event(5, "country = SPA date = { year = 1493 month = january day = 0 }") +
         // date plus offset: 1491-12-20 + 5 days lies before 1492
         Event(6, "country = SPA date = { year = 1491 month = december day = 20 } offset = 5") +
         // a death date after the date keeps it in time
         Event(7, "country = SPA date = { year = 1491 month = december day = 20 } deathdate = { year = 1494 month = january day = 0 }"));
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].data.event, CGXID(7, 7));
}

TEST_F(Scheduling, OffsetMovesTheDateByLessThanTheOffset)
{
    std::set<int> shifts;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        GameSrand(seed);
        // The offset is drawn while the event is read, so every seed needs a new server that reads
        // the same file again. Both pointers are set to it, since the fixture uses one and the
        // game code the other.
        delete server;
        server = gpEventServer = new CGXGameEventServer;
        Load(Event(9, "country = SPA offset = 30 date = { year = 1493 month = january day = 0 }"));
        // An offset of 30 may shift the date by 0 to 29 days, never by the full 30.
        const int shift = Days(CDate(0, 0, 1493), server->FindEvent(9)->GetDate());
        EXPECT_GE(shift, 0);
        EXPECT_LT(shift, 30);
        shifts.insert(shift);
        // The check scheduled for this round's event is thrown away before the next round replaces
        // the server.
        gEventScheduler.Erase();
    }
    // More than ten different shifts from 60 seeds show that the shift is really drawn and not a
    // fixed value within the range.
    EXPECT_GT(shifts.size(), 10u);
}

using Checks = ServerFixture;

TEST_F(Checks, AFailingTriggerIsCheckedAgain16To74DaysLaterUntilTheDeathDate)
{
    // The year is 1492, so a trigger asking for 1600 fails at every check. The two events differ
    // only in the death date, which decides whether a failed check is repeated.
    Load(Event(11, "country = SPA trigger = { year = 1600 } date = { year = 1492 month = january day = 0 } "
                   "deathdate = { year = 1495 month = january day = 0 } ") +
         Event(12, "country = SPA trigger = { year = 1600 } date = { year = 1492 month = january day = 0 }"));
    TakeMessages();
    // The start values lie outside 16 to 74 on the opposite sides, so the first draw replaces
    // both.
    int low = 100, high = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        GameSrand(seed);
        EXPECT_EQ(Check(11, spa->GetCountryID()), 3);
        const auto messages = TakeMessages();
        // A failed check leaves exactly one new check, for the same country. The messages are
        // taken off in each round, so the rounds do not add up.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].receiver, EVENT_SERVER);
        EXPECT_EQ(messages[0].data.country, CGXID(3, spa->GetCountryID()));
        const int days = Days(CGXGame::GetCurrentDate(), messages[0].date);
        low = std::min(low, days);
        high = std::max(high, days);
    }
    EXPECT_GE(low, 16);
    EXPECT_LE(high, 74);
    // The two checks above hold the limits; this one and the next show that the draws spread over
    // nearly the whole range.
    EXPECT_LT(low, 25);
    EXPECT_GT(high, 65);
    // Without a death date a failed check is the last.
    Check(12, spa->GetCountryID());
    EXPECT_TRUE(TakeMessages().empty());
    // None of the 401 failed checks fired anything.
    EXPECT_TRUE(Processed().empty());
}

TEST_F(Checks, AHoldingTriggerFiresOnceForTheFirstCountry)
{
    // Owning province 102 gives Spain the size of 1 that event 13 asks for, and it makes Spain the
    // owner for whom event 14 fires.
    Own(102, spa);
    Load(Event(13, std::string("trigger = { countrysize = 1 } ") + kAlways) + Event(14, std::string("province = 102 ") + kAlways));
    TakeMessages();
    Check(13, por->GetCountryID());  // Portugal has no province: no fire
    EXPECT_TRUE(Processed().empty());
    Check(13, spa->GetCountryID());
    ASSERT_EQ(Processed().size(), 1u);
    EXPECT_EQ(Processed()[0].type, _CGXEVT_EXECUTE_EVENT_);
    // The check was addressed to the server; the fire message goes to the event itself.
    EXPECT_EQ(Processed()[0].receiver, CGXID(7, 13));
    EXPECT_EQ(Processed()[0].data.country, spa->GetID());
    EXPECT_TRUE(server->HasEventHappened(13));
    // The later checks of the same date stop at the happened list.
    Check(13, fra->GetCountryID());
    EXPECT_EQ(Processed().size(), 1u);
    // A province event fires for the province's owner.
    Check(14, 0);
    // The check carried slot 0, so the country in the recorded message must have come from the
    // province.
    ASSERT_EQ(Processed().size(), 2u);
    EXPECT_EQ(Processed()[1].data.country, spa->GetID());
}

TEST_F(Checks, AnEventTheConsoleFiresStillComesAtItsDate)
{
    // The console shows a historical event at once; the event itself is
    // still to come at its date, so it is not on the happened list.
    Own(102, spa);
    Load(Event(17, std::string("country = SPA date = { year = 1492 month = june day = 1 } ") + kAlways));
    TakeMessages();
    // This path fires the event directly and leaves out the history entry that a successful check
    // makes.
    server->GoRandomEvent(spa->GetCountryID(), 17);
    ASSERT_EQ(Processed().size(), 1u);
    EXPECT_EQ(Processed()[0].receiver, CGXID(7, 17));
    EXPECT_FALSE(server->HasEventHappened(17));
    // Its own check at its date fires it and puts it on the list.
    Processed().clear();
    // Check hands the server a due check at once, without the scheduler, so the game's date need
    // not move to June.
    Check(17, spa->GetCountryID());
    ASSERT_EQ(Processed().size(), 1u);
    EXPECT_TRUE(server->HasEventHappened(17));
}

TEST_F(Checks, OnAClientNothingIsChecked)
{
    Load(Event(15, std::string("country = SPA ") + kAlways));
    TakeMessages();
    // The switch comes after loading, so the event is known and would fire on the host. What stops
    // it is the machine's role alone.
    BecomeClient();
    Check(15, spa->GetCountryID());
    EXPECT_TRUE(Processed().empty());
    // A client does not schedule a repeat either, as a host does after some failed checks.
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Checks, ASleepingEventNeverFiresAndCountsAsNotHappened)
{
    Load(Event(16, std::string("country = SPA ") + kAlways));
    TakeMessages();
    // SleepEvent reports whether the event exists: 16 was loaded, 999 was not.
    ASSERT_TRUE(gEventDatabase.SleepEvent(16));
    EXPECT_FALSE(gEventDatabase.SleepEvent(999));
    // Sleeping puts the event on both lists. The history entry keeps checks from firing it, and
    // the sleeping entry makes HasEventHappened answer no in spite of the history.
    EXPECT_TRUE(server->history.Contains(CGXID(7, 16)));
    EXPECT_TRUE(server->sleeping.Contains(CGXID(7, 16)));
    EXPECT_FALSE(server->HasEventHappened(16));
    Check(16, spa->GetCountryID());
    EXPECT_TRUE(Processed().empty());
}

using RandomEvents = ServerFixture;

TEST_F(RandomEvents, DelaysFollowTheCountrysProvinceCount)
{
    // The base is 500 less 20 for each province, but at least 100: one province gives 480, twenty
    // give 100, and thirty would give -100 and are held at 100. The lowest delay is base + 100 and
    // the highest 2 * base + 297, so a base of 480 runs from 580 to 1257 days.
    struct Row {
        const char* why;
        int provinces;
        int low, high;  // days after today
    } rows[] = {
        {"no province: base 500", 0, 600, 1297},
        {"one province: base 480", 1, 580, 1257},
        {"twenty provinces: base 100", 20, 200, 497},
        {"thirty provinces: base stays 100", 30, 200, 497},
    };
    Load(Event(21, "random = yes"));
    for (const Row& row : rows) {
        spa->m_ownedProvinces.RemoveAll();
        // Just the number of owned provinces matters here; the ids from 200 on are filler, and the
        // list is emptied before each row.
        for (int i = 0; i < row.provinces; ++i)
            spa->m_ownedProvinces.Append(200 + i);
        int low = 100000, high = 0;
        for (uint32_t seed = 1; seed <= 300; ++seed) {
            GameSrand(seed);
            server->ScheduleNextRandomEvent(spa->GetCountryID());
            const auto messages = TakeMessages();
            ASSERT_EQ(messages.size(), 1u) << row.why;
            EXPECT_EQ(messages[0].data.event, CGXID(7, 21));
            const int days = Days(CGXGame::GetCurrentDate(), messages[0].date);
            low = std::min(low, days);
            high = std::max(high, days);
        }
        EXPECT_GE(low, row.low) << row.why;
        EXPECT_LE(high, row.high) << row.why;
        // The smallest of 300 draws must fall in the lowest third of the range, for base 500 below
        // 600 + 697 / 3 = 832. A delay stuck at the upper end would fail here.
        EXPECT_LT(low, row.low + (row.high - row.low) / 3) << row.why;
    }
}

TEST_F(RandomEvents, ACountryForWhichNothingQualifiesKeepsItsChain)
{
    // Spain can draw neither event: one belongs to Portugal, the other waits for the year 1700.
    Load(Event(22, "random = yes country = POR") + Event(23, "random = yes trigger = { year = 1700 }"));
    GameSrand(7);
    server->ScheduleNextRandomEvent(spa->GetCountryID());
    auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].data.event, NOID);  // a check without event
    EXPECT_EQ(messages[0].data.country, spa->GetID());
    // Handled, it draws again and schedules the next check.
    CGXGameEventEvent again(_CGXEVT_EXECUTE_EVENT_, EVENT_SERVER);
    // A check without an event is the link that keeps a country drawing. Without it Spain would
    // get no further random events, even once one qualified.
    again.GetData()->event = NOID;
    again.GetData()->country = spa->GetID();
    EXPECT_EQ(server->Update(&again), 3);
    messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].data.event, NOID);
    // Portugal's own event qualifies for Portugal.
    server->ScheduleNextRandomEvent(por->GetCountryID());
    messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    // Event 23 fails for Portugal as well because of its year, so 22 is the one candidate and the
    // result does not depend on the draw.
    EXPECT_EQ(messages[0].data.event, CGXID(7, 22));
}

TEST_F(RandomEvents, TheTableGrowsPastNineThousandNineHundredNinetyNine)
{
    std::string text;
    // The ids run from 1 without gaps, so the last id equals the number of events. Random events
    // are not scheduled on reading, which leaves the scheduler out of this test.
    for (int id = 1; id <= 10050; ++id)
        text += Event(id, "random = yes");
    Load(text);
    EXPECT_EQ(server->GetRandomCount(), 10050);
    EXPECT_NE(server->FindEvent(10050), nullptr);
}

TEST_F(RandomEvents, AFiredRandomEventSchedulesTheCountrysNext)
{
    Own(102, spa);
    Load(Event(24, std::string("random = yes ") + kAlways));
    Check(24, spa->GetCountryID());
    ASSERT_EQ(Processed().size(), 1u);
    EXPECT_EQ(Processed()[0].receiver, CGXID(7, 24));
    // The message left on the scheduler is Spain's next random check, made by the firing itself.
    const auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].receiver, EVENT_SERVER);
    // A random event stays off the happened list, so it can be drawn again, unlike a dated one
    // that its check has fired.
    EXPECT_FALSE(server->HasEventHappened(24));
}

using Choice = ServerFixture;

TEST_F(Choice, TheComputersChoiceFollowsTheActionsThatHaveCommands)
{
    // The last action with commands sets the bound of the draw, and an empty action below it keeps
    // its part. So A, B and D can still give choice 2, while an action above the last one is never
    // chosen.
    struct Row {
        const char* why;
        const char* actions;
        std::set<int> choices;
    } rows[] = {
        {"only A: always A (bound 85)", "action_a = { command = { type = bank } }", {0}},
        {"A and B: bound 90", "action_a = { command = { type = bank } } action_b = { command = { type = bank } }", {0, 1}},
        {"A, B and D: bound 100, the empty C keeps its chances",
         "action_a = { command = { type = bank } } action_b = { command = { type = bank } } "
         "action_d = { command = { type = bank } }",
         {0, 1, 2, 3}},
        {"A and C: B keeps its chances", "action_a = { command = { type = bank } } action_c = { command = { type = bank } }",
         {0, 1, 2}},
    };
    int id = 30;
    for (const Row& row : rows) {
        // All rows load into the same server, so each gets a new event number, 31 to 34, and a
        // file of its own.
        Load(Event(++id, std::string("country = SPA ") + row.actions), "DB/choice" + std::to_string(id) + ".txt");
        CGXGameEvent* e = server->FindEvent(id);
        std::set<int> seen;
        int a = 0;
        CRandomGenerator draws;
        for (uint32_t seed = 1; seed <= 2000; ++seed) {
            // The choice draws from the generator passed in, so one seed gives one repeatable
            // choice and the game's own generator is not involved.
            draws.Seed(seed);
            const int c = e->ChooseAction(draws);
            seen.insert(c);
            a += c == 0;
        }
        EXPECT_EQ(seen, row.choices) << row.why;
        // A holds 85 parts, so with the widest bound of 100 about 1700 of 2000 choices are
        // expected; the limit of 1600 leaves room for chance.
        EXPECT_GT(a, 2000 * 80 / 100) << row.why;
    }
}

using Texts = ServerFixture;

TEST_F(Texts, AMissingKeyIsTheTextAndAnEmptyNameTakesTheNumbersText)
{
    // The name is no known key and is shown as written, while the description is a key and is
    // replaced by its text. Event 6003 gives neither, so its texts come from its number.
    Load(Event(6001, "country = SPA name = \"A plain name\" desc = \"EVENTDESC6002\"") + Event(6003, "country = SPA"));
    CGXGameEvent* named = server->FindEvent(6001);
    EXPECT_STREQ(named->GetEventName(), "A plain name");
    EXPECT_STREQ(named->GetDescription(), TextStrings.GetString("EVENTDESC6002"));
    CGXGameEvent* bare = server->FindEvent(6003);
    EXPECT_STREQ(bare->GetEventName(), "");
    // The pointer is kept for its address: the comparison after formatting is between two
    // pointers, not between their texts.
    const char* before = bare->GetEventName();
    // The country is set before FormatStrings runs, as it is when an event fires for someone.
    bare->SetCurrentCountry(spa);
    ASSERT_NE(bare->FormatStrings(), nullptr);
    EXPECT_STREQ(bare->GetEventName(), TextStrings.GetString("EVENTNAME6003"));
    EXPECT_NE(bare->GetEventName(), before);  // a new copy, not the old text grown
    // The description's title placeholder is replaced.
    EXPECT_EQ(std::string(bare->GetDescription()).find("%t"), std::string::npos);
    // This phrase is not written in the test but comes from the game's texts for event 6003, so
    // rewording them can break this line.
    EXPECT_NE(std::string(bare->GetDescription()).find("bright comet"), std::string::npos);
    // Labels: the action's name, else the text of EVENTACT<n><letter>.
    EXPECT_STREQ(bare->GetButtonNameA(), TextStrings.GetString("EVENTACT6003A"));
}

TEST_F(Texts, AIEventMarksTheEvent)
{
    // The name works as a marker here: it sets the flag that IsAIOnly reports.
    Load(Event(41, "country = SPA name = \"AI_EVENT\""));
    EXPECT_TRUE(server->FindEvent(41)->IsAIOnly());
}

using Files = ServerFixture;

TEST_F(Files, OnlyTopLevelFilesAreRecordedAndASaveReadsThemAgainWithoutAClash)
{
    // The files nest three deep: top includes inner, and inner includes innermost. The events are
    // numbered in the order in which they should be read.
    WriteUserFile("DB/inner.txt", Event(52, "country = SPA date = { year = 1493 month = may day = 1 }") +
                                      "include = \"DB/innermost.txt\"\r\n");
    WriteUserFile("DB/innermost.txt", Event(53, "random = yes"));
    // This include is written with a backslash, and the reader must find the same file as with a
    // forward slash.
    Load(Event(51, "country = SPA date = { year = 1493 month = may day = 1 }") + "include = \"DB\\inner.txt\"\r\n" +
             Event(54, "random = yes"),
         "DB/top.txt");
    EXPECT_EQ(server->events.GetSize(), 4);
    // Reading top.txt again brings in its includes. If they were recorded too, a saved game would
    // read 52 and 53 twice and stop on two events of one number.
    ASSERT_EQ(server->files.GetSize(), 1);
    EXPECT_STREQ(*server->files.Begin(), "DB/top.txt");
    // The included file was read before the including one went on.
    std::vector<int> order;
    for (CGXGameEvent* e : server->events)
        order.push_back(e->GetEventNumber());
    // 52 and 53 stand before 54 although 54 is in the outer file, because an include is read where
    // it stands.
    EXPECT_EQ(order, (std::vector<int>{51, 52, 53, 54}));
    server->history.Append(CGXID(7, 51));
    // What a save writes, read back into a new game's server: the history
    // first, then the recorded files.
    std::string saved = "history = {";
    // The history goes before the event lines because each event line schedules as it is read; the
    // other way round, event 51 would be scheduled again.
    for (const CGXID& id : server->history)
        saved += " " + std::to_string(id.number);
    saved += " }\n";
    for (char* f : server->files)
        saved += std::string("event = \"") + f + "\"\n";
    delete server;
    // The first load left checks for 51 and 52 on the scheduler. They are removed so that the
    // count at the end covers the second load alone.
    TakeMessages();
    server = gpEventServer = new CGXGameEventServer;
    // The saved file is read by a plain parser, which needs the global readers to know the history
    // and event lines.
    InstallGlobalReaders();
    WriteUserFile("saved.gxg", saved);
    {
        CGXParser parser("saved.gxg", "r");
        parser.Parse();
    }
    EXPECT_EQ(server->events.GetSize(), 4);
    EXPECT_EQ(server->files.GetSize(), 1);
    // Event 51 has happened: only 52 is scheduled again.
    const auto messages = TakeMessages();
    // The random events 53 and 54 wait for their draws and 51 is in the history, which leaves one
    // check.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].data.event, CGXID(7, 52));
}

TEST_F(Files, BadFilesStopWithTheFileAndLine)
{
    struct Row {
        const char* why;
        // The text is a std::string because some rows are built by Event; the message needs to be
        // just a part of the reported error.
        std::string text;
        const char* message;
    } rows[] = {
        {"a file that includes itself", "include = \"DB/bad.txt\"\r\n", "include nested too deeply"},
        {"a name outside the data folders", "include = \"../secret.txt\"\r\n", "illegal include file name"},
        {"an unknown top-level key", "events = { }\r\n", "unknown data defined in event database"},
        {"an unknown key in an event", Event(61, "colour = 3"), "unknown lhs in game-event"},
        {"a negative event id", Event(-4, ""), "event id out of range"},
        {"two events of one number", Event(62, "") + Event(62, ""), "Database mismatch error"},
        // A stray word once took the statements after it along, silently.
        {"a stray word between events", "a stray comment\r\n" + Event(63, ""), "statement without '='"},
        {"a stray word inside an event", Event(64, "country SPA"), "statement without '='"},
    };
    for (const Row& row : rows) {
        // A bad file may stop halfway with some events already read, such as the first 62, so
        // every row starts with a new server.
        delete server;
        server = gpEventServer = new CGXGameEventServer;
        // FatalOf runs the load and returns the text of the fatal error, which lets the loop go on
        // to the next row.
        const std::string message = FatalOf([&] { Load(row.text, "DB/bad.txt"); });
        EXPECT_NE(message.find(row.message), std::string::npos) << row.why << ": " << message;
        EXPECT_NE(message.find("file = DB/bad.txt"), std::string::npos) << row.why << ": " << message;
    }
}

}  // namespace
}  // namespace eventserver
