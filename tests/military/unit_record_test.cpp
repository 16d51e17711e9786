// The unit records: every key of armies and fleets, leaders, the armies
// aboard, moves in progress, and the records that are refused.
#include <gtest/gtest.h>

#include <string>

#include "../world/rulers/RulersFixture.h"
#include "UnitMaker.h"
#include "foundation/Keywords.h"
#include "military/UnitRecord.h"
#include "session/Scheduler.h"
#include "nations/Country.h"
#include "military/NavalUnit.h"
#include "world/Fortress.h"
#include "world/Province.h"

namespace worldtest {
namespace {

// Turns unit records in text into armies and fleets of country K, checks what was stored, and
// writes them out again to check the text. A record goes through the parser into ReadCountryUnit,
// which files the unit with the country, its province and the event scheduler; the way back goes
// from GetScript to WriteRecord. The provinces and the scheduler are global, so the fixture sets
// them up before each test and resets them afterwards. Records that must be refused run inside
// FatalOf, which hands back the error as text.
constexpr int K = 7;

class UnitRecords : public RulersFixture {
protected:
    UnitRecords()
    {
        // An existing country at index K is used again; one is made only when the slot is empty.
        us = CGXCountry::_pCountry[K] ? CGXCountry::_pCountry[K] : Country(K);
        for (int id : {30, 31, 32}) {
            Prov(id)->terrain = 0;
            Prov(id)->owner = Prov(id)->controller = us;
        }
        Prov(33)->terrain = 5;
        // The counts of scheduled events in the tests are absolute, so the queue must start empty.
        gEventScheduler.Erase();
    }
    ~UnitRecords() override
    {
        gEventScheduler.Erase();
        // The provinces outlive the test. Owners are cleared and province 33 goes back to terrain
        // 0, or the next test would find this one's map.
        for (int id : {30, 31, 32, 33}) {
            Prov(id)->owner = Prov(id)->controller = nullptr;
            Prov(id)->terrain = 0;
        }
    }

    // Reads one "landunit"/"navalunit" record into the country.
    CGXUnit* Read(const std::string& text)
    {
        auto parser = OpenRecord(text);
        // The country must be on the parser before the read starts. The record's keyword is
        // already parsed at this point, and it alone decides between army and fleet.
        parser->SetObject(us);
        return ReadCountryUnit(*parser, *us, parser->GetLhs().type == TOK_NAVALUNIT);
    }
    static int Scheduled(int type)
    {
        // The callback captures nothing, so the counter and the wanted type are static to be
        // within its reach. Statics keep their values between calls, which is why both are set
        // again each time.
        static int n, wanted;
        n = 0;
        wanted = type;
        gEventScheduler.ForEach([](CGXEvent* e) { n += e->GetType() == wanted; });
        return n;
    }

    CGXCountry* us;
};

TEST_F(UnitRecords, AnArmyReadsEveryKeyAndWritesItBack)
{
    // Both "infantry" and "inf" set the same field, so 500 is replaced by 1000.5. The unknown key
    // has a braced block as its value, and the reader must pass over the whole block and still
    // accept the record.
    CGXUnit* u = Read(
        "landunit = { id = { type = 4712 id = 61 } name = \"Old Guard\" location = 30 "
        "date = { year = 1500 month = march day = 2 } development = no morale = 2.5 "
        "leader = { name = \"Brisk\" category = general rank = 3 movement = 2 "
        "startdate = { year = 1490 month = january day = 0 } deathdate = { year = 1530 month = january day = 0 } } "
        "historicalleader = { id = { type = 6 id = 4301 } name = \"Ardal\" category = conquistador rank = 1 "
        "startdate = { year = 1480 month = january day = 0 } deathdate = { year = 1540 month = january day = 0 } } "
        "movetime = 3 movement = { 31 32 } retreat = yes "
        "infantry = 500 inf = 1000.5 cavalry = 200 art = 4 unknownkey = { a = 1 } }");
    CGXLandUnit* army = u->GetArmy();
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(u->GetID(), DynamicID(4712, 61));
    EXPECT_STREQ(u->GetName(), "Old Guard");
    EXPECT_EQ(u->GetLocation(), 30);
    EXPECT_TRUE(Prov(30)->units->Contains(u));
    EXPECT_TRUE(us->m_units.Contains(u));
    EXPECT_FALSE(u->IsUnderDevelopment());
    // Months count from 0, so March is month 2.
    EXPECT_EQ(u->GetDate(), CDate(2, 2, 1500));
    EXPECT_FLOAT_EQ(u->GetMorale(), 2.5f);
    // NumLeaders counts both kinds of leader; NumHistoricalLeaders counts just the one read from
    // "historicalleader".
    EXPECT_EQ(u->NumLeaders(), 2);
    EXPECT_EQ(u->NumHistoricalLeaders(), 1);
    EXPECT_FLOAT_EQ(army->GetInfantry(), 1000.5f) << "the later statement wins";
    EXPECT_FLOAT_EQ(army->GetCavalry(), 200.0f);
    EXPECT_FLOAT_EQ(army->GetArtillery(), 4.0f);
    // The move in progress arrives three days from now; the host alone
    // schedules the arrival, and the generated leader's death.
    CDate arrival = CGXGame::GetCurrentDate();
    arrival.AddDays(3);
    EXPECT_EQ(u->GetArrivalDate(), arrival);
    // The path is { 31 32 }: its first entry is the next province and its last the final
    // destination.
    EXPECT_EQ(u->GetNextProv(), 31);
    EXPECT_EQ(u->GetFinalDestination(), 32);
    EXPECT_TRUE(u->IsRetreating());
    EXPECT_EQ(Scheduled(59), 1);
    // Both leaders carry a death date, yet one event is expected, because the historical leader
    // adds none.
    EXPECT_EQ(Scheduled(_CGXEVT_KILL_LEADER_), 1);

    const std::string text = WriteRecord(TOK_LANDUNIT, u->GetScript());
    // The writer has one spelling for each key and three decimals: "infantry" and "cavalry" come
    // back as "inf" and "cav", and 1000.5 as 1000.500.
    for (const char* key : {"id", "name", "location = 30", "date", "development = no", "morale = 2.500", "leader",
                            "historicalleader", "movetime = 3", "movement", "retreat = yes", "inf = 1000.500",
                            "cav = 200.000", "art = 4.000"})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
}

// The leader in command is the first of the record, also among leaders of
// one rank, so that a loaded unit fights under the leader it had.
TEST_F(UnitRecords, LeadersOfOneRankKeepTheirOrderAndTheCommandThroughALoad)
{
    // All three leaders have rank 10, so rank cannot decide and only their order in the record is
    // left. The generated leader stands last, behind the two historical ones.
    const std::string record =
        "landunit = { id = { type = 4712 id = 62 } name = \"Two Captains\" location = 30 "
        "date = { year = 1500 month = march day = 2 } development = no morale = 2.5 "
        "historicalleader = { id = { type = 6 id = 4311 } name = \"Firstborn\" category = general rank = 10 "
        "startdate = { year = 1480 month = january day = 0 } deathdate = { year = 1540 month = january day = 0 } } "
        "historicalleader = { id = { type = 6 id = 4312 } name = \"Secondson\" category = general rank = 10 "
        "startdate = { year = 1480 month = january day = 0 } deathdate = { year = 1540 month = january day = 0 } } "
        "leader = { name = \"Thirdling\" category = general rank = 10 movement = 2 "
        "startdate = { year = 1490 month = january day = 0 } deathdate = { year = 1530 month = january day = 0 } } "
        "infantry = 500 }";
    CGXUnit* u = Read(record);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->NumLeaders(), 3);
    EXPECT_STREQ(u->GetHighestRanking()->GetLeaderName(), "Firstborn");
    const std::string text = WriteRecord(TOK_LANDUNIT, u->GetScript());
    // Comparing positions in the text shows that the writer keeps the order, which a second load
    // would need to find the same commander.
    const size_t first = text.find("Firstborn"), second = text.find("Secondson"), third = text.find("Thirdling");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(first, second) << text;
    EXPECT_LT(second, third) << text;
}

// A unit without leaders is led by its own leader, named after the unit's
// id; it is not saved. A loaded unit has its id only once its record is
// read: its leader is named after that id, so that an army keeps the name
// of its general through a save and a load.
TEST_F(UnitRecords, AUnitsOwnLeaderIsNamedAfterItsLoadedId)
{
    CGXNameBase& names = CGXLeaderServer::_NameBase[DBCountries[K].leaderCountry];
    // The list is emptied first so that the names drawn come from these seven alone.
    names.Clear();
    for (const char* n : {"Ardo", "Bero", "Cato", "Dano", "Elio", "Faro", "Gido"})
        ASSERT_TRUE(names.Add(n));
    // Two ids are tried, so that the test does not rest on one number hitting the expected name by
    // chance.
    for (int number : {71, 75}) {
        CGXUnit* u = Read("landunit = { id = { type = 4712 id = " + std::to_string(number) +
                          " } name = \"Leaderless\" location = 30 date = { year = 1500 month = march day = 2 } "
                          "development = no morale = 2.5 inf = 1000 }");
        ASSERT_NE(u, nullptr);
        // The unit's own leader is not counted, although GetHighestRanking returns it below.
        ASSERT_EQ(u->NumLeaders(), 0);
        EXPECT_STREQ(u->GetHighestRanking()->GetLeaderName(), CGXLeaderServer::GetRandomLeaderName(K, number))
            << "the army of id " << number;
    }
}

TEST_F(UnitRecords, AStandingUnitWritesNoMoveAndAFleetNoRecentPort)
{
    CGXUnit* army = Read("landunit = { location = 30 inf = 1000 retreat = yes }");
    EXPECT_FALSE(army->IsRetreating()) << "a retreat without a path is no retreat";
    EXPECT_NE(army->GetID(), DynamicID(NOID)) << "a record without an id gets a new one";
    EXPECT_EQ(army->GetID().type, 4712);
    const std::string text = WriteRecord(TOK_LANDUNIT, army->GetScript());
    for (const char* key : {"movetime", "movement", "retreat"})
        EXPECT_EQ(text.find(key), std::string::npos) << key;

    CDate tenDaysAgo = CGXGame::GetCurrentDate();
    CGXUnit* fleet = Read("navalunit = { location = 33 warships = 2 galleys = 1 transports = 3 patrol = yes }");
    // The last port date is the current date, so the stay is recent and the key is left out.
    fleet->GetFleet()->SetLastPort(tenDaysAgo);
    const std::string written = WriteRecord(TOK_NAVALUNIT, fleet->GetScript());
    // The leading space keeps the search from matching a longer key that ends in "port".
    EXPECT_EQ(written.find(" port ="), std::string::npos);
    EXPECT_NE(written.find("patrol = yes"), std::string::npos);
    // Read while a game loads, a fleet at sea without a port date has none
    // until the game starts; written before that, it still writes none.
    fleet->GetFleet()->SetLastPort(CDate());
    EXPECT_EQ(WriteRecord(TOK_NAVALUNIT, fleet->GetScript()).find(" port ="), std::string::npos);
    EXPECT_TRUE(fleet->IsPatrolling());
}

TEST_F(UnitRecords, AnArmyAboardIsWrittenInsideItsFleetAndComesBackAboard)
{
    // The army's record is nested in the fleet's, and its location 0 is accepted because it stands
    // in no province of its own.
    CGXUnit* fleet = Read(
        "navalunit = { id = { type = 4712 id = 70 } location = 33 transports = 10 "
        "landunit = { id = { type = 4712 id = 71 } location = 0 inf = 3000 } }");
    CGXNavalUnit* f = fleet->GetFleet();
    ASSERT_EQ(f->GetUnitsOnBoard(), 1);
    CGXLandUnit* army = (*f->GetUnitsOnBoardList()->Begin())->GetArmy();
    EXPECT_EQ(army->GetCarryingFleet(), f);
    EXPECT_EQ(army->GetLocation(), 0);
    // An army aboard is on two lists at once, the fleet's and the country's.
    EXPECT_TRUE(us->m_units.Contains(army));
    EXPECT_FALSE(army->IsUnderDevelopment());
    EXPECT_EQ(us->m_anTotalUnits[kTotalInfantry], 3000);

    auto* record = new CLSList;
    // The country's list holds the fleet and the army, so the writer has to pass over an army that
    // is aboard. Otherwise it would be written twice, and the second copy would be refused on
    // loading because its id is taken.
    AppendCountryUnits(*us, *record);
    const std::string text = WriteRecord(TOK_COUNTRY, record);
    // One fleet record holding the army, no army record of its own.
    EXPECT_EQ(text.find("landunit"), text.rfind("landunit"));
    EXPECT_LT(text.find("navalunit"), text.find("landunit"));
}

TEST_F(UnitRecords, AUnitUnderConstructionWaitsForItsDateOnTheHost)
{
    CGXUnit* u = Read("landunit = { location = 30 development = yes inf = 1000 "
                      "date = { year = 1501 month = january day = 0 } id = { type = 4712 id = 80 } }");
    EXPECT_TRUE(u->IsUnderDevelopment());
    // Until its finish date the unit is on the development list only, neither among the country's
    // units nor in the province.
    EXPECT_TRUE(us->m_unitsUnderDevelopment.Contains(u));
    EXPECT_FALSE(us->m_units.Contains(u));
    EXPECT_FALSE(Prov(30)->units->Contains(u));
    // Scheduled once the id is known, though the id came last.
    static DynamicID receiver;
    // The static is reset so that the check can pass only if a finish event is found in this run.
    receiver = NOID;
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() == _CGXEVT_UNIT_FINISH_)
            receiver = e->GetReceiver();
    });
    EXPECT_EQ(receiver, DynamicID(4712, 80));
    // The unit leaves the list before it is deleted, or the country would keep a pointer to freed
    // memory.
    us->m_unitsUnderDevelopment.Remove(u);
    delete u;
}

TEST_F(UnitRecords, BadRecordsAreParseErrorsNamingTheirLine)
{
    struct Case {
        const char* what;
        const char* record;
        const char* message;
        int line;
    } cases[] = {
        {"development neither yes nor no", "landunit = {\ndevelopment = maybe }", "Illegal Argument", 2},
        {"location off the map", "landunit = {\nlocation = 2020 }", "Unit : location out of range", 2},
        {"movement off the map", "landunit = {\nlocation = 30\nmovement = { 31 0 } }",
         "Unit : movement province out of range", 3},
        {"a leader without a brace", "landunit = {\nleader = 5 }", "No left curly", 2},
        {"the file ends inside", "landunit = {\nlocation = 30\ninf = 100", "the file ends inside", 3},
        {"the file ends inside a leader", "landunit = {\nlocation = 30\nleader = {\nrank = 3", "the file ends inside",
         4},
        {"a taken id", "landunit = {\nid = { type = 4712 id = 90 } }", "Unit : id already used", 2},
        {"an id that is no unit's", "landunit = {\nid = { type = 4 id = 90 } }", "Unit : id out of range", 2},
    };
    // This unit stays alive through the loop, so the "taken id" case meets a real owner of id 90.
    // The last case uses number 90 too, but its type is refused before that matters.
    CGXUnit* taken = Read("landunit = { id = { type = 4712 id = 90 } location = 31 }");
    ASSERT_NE(taken, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string error = FatalOf([&] { Read(k.record); });
        EXPECT_NE(error.find(k.message), std::string::npos) << error;
        EXPECT_NE(error.find("Line = " + std::to_string(k.line) + " "), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace worldtest

namespace worldtest {
namespace {

// A fleet that enters a port has its ships made whole; one read in the port
// it was saved in keeps the ships it had, so that a save and a load change
// nothing.
TEST_F(UnitRecords, AFleetReadInPortKeepsItsBrokenShips)
{
    CGXPort port;
    // A fleet can be placed on land only where there is a port, so the port must be in place
    // before the record is read.
    Prov(30)->port = &port;
    Prov(30)->portSeaZone = 33;
    CGXUnit* fleet = Read("navalunit = { location = 30 warships = 0.167 galleys = 0 transports = 0.833 }");
    // The port is a local variable. It is unhooked before the ASSERT, which would leave the test
    // at once on failure and leave the province pointing to a dead object.
    Prov(30)->port = nullptr;
    Prov(30)->portSeaZone = 0;
    ASSERT_NE(fleet, nullptr);
    // Entering a port would round 0.167 up to 1 warship and 0.833 up to 1 transport.
    EXPECT_FLOAT_EQ(fleet->GetFleet()->GetWarships(), 0.167f);
    EXPECT_FLOAT_EQ(fleet->GetFleet()->GetTransports(), 0.833f);
}

TEST_F(UnitRecords, AFleetWithAnArmyAboardWritesTheSameTextAfterALoad)
{
    // The fractions fit into three decimals, 4.25 as 4.250 and 2000.5 as 2000.500, so nothing is
    // lost in the text and the two writings can be compared letter by letter.
    CGXUnit* fleet = Read(
        "navalunit = { id = { type = 4712 id = 95 } name = \"Armada\" location = 33 morale = 1.5 warships = 4.25 "
        "galleys = 2 transports = 6 movetime = 5 movement = { 33 } "
        "landunit = { id = { type = 4712 id = 96 } location = 0 inf = 2000.5 cav = 300 art = 2 } }");
    const std::string first = WriteRecord(TOK_NAVALUNIT, fleet->GetScript(), "first.txt");
    // Gone, then read back from what it wrote.
    CGXUnit* army = (*fleet->GetFleet()->GetUnitsOnBoardList()->Begin());
    // Both units must be gone before the second read, since their ids 95 and 96 would be refused
    // as taken. The army is unloaded first so that the fleet no longer holds it, and each unit
    // leaves the country's list before it is deleted.
    fleet->GetFleet()->UnloadArmy(*army->GetArmy());
    us->m_units.Remove(army);
    delete army;
    us->m_units.Remove(fleet);
    delete fleet;
    // The first fleet's arrival may still be queued under the id that the new fleet takes over.
    gEventScheduler.Erase();
    CGXUnit* again = Read(first);
    EXPECT_EQ(WriteRecord(TOK_NAVALUNIT, again->GetScript(), "second.txt"), first);
}

}  // namespace
}  // namespace worldtest
