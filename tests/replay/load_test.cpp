// A game saved while an army marches: loaded again, the host ends the
// running leg on the day it would have ended without the save, and a client
// loading the same game waits for the host's events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "Replay.h"
#include "foundation/GamePaths.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "session/Scheduler.h"
#include "military/UnitServer.h"

namespace {

constexpr int kMoveUpdate = 59;
constexpr const char* kSavedGame = "Scenarios/Save Games/marching.gxg";

CGXUnit* UnitNumbered(int number)
{
    return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(CGXID(4712, number))));
}

// The leg ends scheduled for one unit (the sample has marches of its own).
int ScheduledLegEnds(int number)
{
    static int n, of;
    n = 0;
    of = number;
    gEventScheduler.ForEach([](CGXEvent* e) {
        if (e->GetType() == kMoveUpdate)
            n += static_cast<CGXUnitServerMoveUpdateEvent*>(e)->GetData()->unit == CGXID(4712, of);
    });
    return n;
}

std::string DateKey(const CDate& d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// The sample world with Spanish units of the given records.
replay::Scenario WithSpanishUnits(const std::string& records)
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.files.back().second = replay::InsertAfterLine(s.files.back().second, "    tag = SPA", records);
    return s;
}

// Where the unit stands after each host day, by date.
using Track = std::map<std::string, int>;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unit of the scenario is ordered to the destination on the first day
// and the game is saved once, halfway along the second leg; the saved game
// is then loaded on both machines and run on. The host ends the running leg
// on its day, a client schedules nothing, and day by day the unit stands
// where it stood in the first run.
void SaveHalfwayAndLoad(replay::Scenario first, int number, int destination,
                        const std::function<void()>& lastHostDay = {})
{
    first.days = 150;
    int start = 0;
    first.prepare = [&](replay::Role) {
        ASSERT_NE(UnitNumbered(number), nullptr) << "the unit of the scenario";
        start = UnitNumbered(number)->GetLocation();
    };
    first.orders = [&](const replay::Day& day) {
        if (day.number == 1)
            day.Host([&] {
                auto* order = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
                order->GetData()->unit = UnitNumbered(number)->GetID();
                order->GetData()->province = static_cast<uint16_t>(destination);
                order->GetData()->newDestination = 1;
                ProcessToHostEvent(order);
            });
    };
    Track before;
    std::string saved;
    CDate savedOn, arrivalThen;
    int legsWhenSaved = 0, savedDay = 0;
    first.afterHostDay = [&](const replay::Day& day) {
        CGXUnit* unit = UnitNumbered(number);
        before[DateKey(CGXGame::GetCurrentDate())] = unit ? unit->GetLocation() : -1;
        if (!saved.empty() || !unit || unit->GetPath().IsEmpty())
            return;
        // Halfway along the second leg (or a later one), days from its end.
        const int today = CGXGame::GetCurrentDate().GetDayOrdinal();
        const int legStart = unit->GetMoveStartDate().GetDayOrdinal(), end = unit->GetArrivalDate().GetDayOrdinal();
        if (unit->GetLocation() == start || 2 * (today - legStart) < end - legStart || end < today + 2)
            return;
        ASSERT_EQ(gpGame->SaveAs(kSavedGame), 1);
        std::string path;
        ASSERT_TRUE(GameFileWritePath(kSavedGame, path));
        saved = ReadFile(path);
        savedOn = CGXGame::GetCurrentDate();
        arrivalThen = unit->GetArrivalDate();
        legsWhenSaved = unit->GetPath().GetSize();
        savedDay = day.number;
    };
    replay::State ignored;
    replay::RunHost(first, &ignored);
    std::string moves;
    for (const auto& [date, province] : before)
        if (moves.empty() || moves.substr(moves.rfind(' ') + 1) != std::to_string(province))
            moves += " " + date + " " + std::to_string(province);
    ASSERT_FALSE(saved.empty()) << "the unit never moved a second leg of some days:" << moves;
    ASSERT_NE(saved.find("movetime"), std::string::npos);
    ASSERT_EQ(before.rbegin()->second, destination) << "the unit reached its destination in the first run";

    // The second run starts from the saved game.
    replay::Scenario second = replay::TwoPlayerSample();
    second.file = kSavedGame;
    second.files = {{kSavedGame, saved}};
    second.days = first.days - savedDay;
    int hostLegEnds = -1, clientLegEnds = -1;
    CDate hostArrival, clientArrival;
    second.prepare = [&](replay::Role role) {
        CGXUnit* unit = UnitNumbered(number);
        ASSERT_NE(unit, nullptr);
        (role == replay::Role::Host ? hostLegEnds : clientLegEnds) = ScheduledLegEnds(number);
        (role == replay::Role::Host ? hostArrival : clientArrival) = unit->GetArrivalDate();
        EXPECT_EQ(unit->GetPath().GetSize(), legsWhenSaved);
        EXPECT_EQ(CGXGame::GetCurrentDate(), savedOn);
    };
    Track after;
    second.afterHostDay = [&](const replay::Day& day) {
        CGXUnit* unit = UnitNumbered(number);
        after[DateKey(CGXGame::GetCurrentDate())] = unit ? unit->GetLocation() : -1;
        if (day.number == second.days && lastHostDay)
            lastHostDay();
    };
    const replay::Result r = replay::Replay(second);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientGeneratorMoved);
    EXPECT_EQ(hostLegEnds, 1) << "the host times the running leg";
    EXPECT_EQ(clientLegEnds, 0) << "a client schedules nothing";
    EXPECT_EQ(hostArrival, arrivalThen);
    EXPECT_EQ(clientArrival, arrivalThen);

    int compared = 0;
    for (const auto& [date, province] : after) {
        auto it = before.find(date);
        if (it == before.end())
            continue;
        EXPECT_EQ(province, it->second) << "on " << date;
        ++compared;
    }
    EXPECT_GT(compared, 5);
    EXPECT_EQ(after.rbegin()->second, destination);
}

TEST(LoadedMoves, AnArmySavedHalfwayArrivesOnTheSameDayAndTheClientFollows)
{
    // From Zaniaford to the far end of Spain (Coraburg is besieged).
    SaveHalfwayAndLoad(WithSpanishUnits("    landunit = { id = { type = 4712 id = 9001 } name = \"Marchers\" "
                                        "location = 103 inf = 3000.000 }\n"),
                       9001, 106);
}

TEST(LoadedMoves, AFleetWithAnArmyAboardSavedAtSeaArrivesOnTheSameDay)
{
    // Three legs at sea from the waters off Coraburg into waters Spain has
    // not seen (an explorer leads), an army aboard; the army is written
    // inside its fleet and comes back aboard.
    SaveHalfwayAndLoad(WithSpanishUnits("    navalunit = { id = { type = 4712 id = 9002 } name = \"Carriers\" "
                                        "location = 1043 warships = 2.000 transports = 10.000 "
                                        "leader = { name = \"Farsight\" category = explorer rank = 3 movement = 3 "
                                        "startdate = { year = 1480 month = january day = 0 } "
                                        "deathdate = { year = 1540 month = january day = 0 } } "
                                        "landunit = { id = { type = 4712 id = 9003 } name = \"Marines\" "
                                        "location = 0 inf = 3000.000 } }\n"),
                       9002, 357, [] {
                           CGXUnit* army = UnitNumbered(9003);
                           ASSERT_NE(army, nullptr);
                           ASSERT_NE(army->GetArmy(), nullptr);
                           EXPECT_EQ(army->GetArmy()->GetCarryingFleet(), UnitNumbered(9002)) << "still aboard";
                       });
}

// Two rebel armies in a province the rebels hold, both fighting a battle
// there when the game was saved: the game read again has them both in the
// battle, as they were, and neither was merged into the other on the way
// in (the combats are the file's last records).
TEST(LoadedCombats, TwoRebelArmiesFightingInTheirProvinceAreStillTwoInTheBattle)
{
    replay::Scenario s = replay::TwoPlayerSample();
    std::string& text = s.files.back().second;
    text = replay::InsertAfterLine(text, "    tag = REB",
                                   "    landunit = { id = { type = 4712 id = 9101 } name = \"Risers\" location = 105 "
                                   "morale = 2.000 inf = 3000.000 }\n"
                                   "    landunit = { id = { type = 4712 id = 9102 } name = \"Stragglers\" location = 105 "
                                   "morale = 2.000 inf = 1000.000 }\n");
    text = replay::InsertAfterLine(text, "    tag = SPA",
                                   "    landunit = { id = { type = 4712 id = 9103 } name = \"Army of Relief\" "
                                   "location = 105 morale = 3.000 inf = 5000.000 }\n");
    text = replay::InsertAfterLine(
        text, "    attackers = { { type = 4712 id = 63 } }",
        "combat = { id = { type = 4712 id = 9110 } type = land province = 105 "
        "date = { year = 1491 month = december day = 20 } morale = { 2.000 2.000 } "
        "attackers = { { type = 4712 id = 9103 } } defenders = { { type = 4712 id = 9101 } { type = 4712 id = 9102 } } }\n");
    s.days = 1;
    bool checked = false;
    s.prepare = [&](replay::Role role) {
        if (role != replay::Role::Host)
            return;
        checked = true;
        CGXUnit* risers = UnitNumbered(9101);
        CGXUnit* stragglers = UnitNumbered(9102);
        ASSERT_NE(risers, nullptr);
        ASSERT_NE(stragglers, nullptr) << "merged away when the rebels' record was read";
        EXPECT_FALSE(stragglers->IsDeleted());
        ASSERT_NE(risers->GetArmy(), nullptr);
        EXPECT_FLOAT_EQ(risers->GetArmy()->GetInfantry(), 3000.0f);
        ASSERT_NE(risers->GetBattle(), nullptr);
        EXPECT_EQ(stragglers->GetBattle(), risers->GetBattle());
        EXPECT_EQ(risers->GetBattle()->GetDefender()->GetUnits()->GetSize(), 2);
    };
    replay::State ignored;
    replay::RunHost(s, &ignored);
    EXPECT_TRUE(checked);
}

}  // namespace
