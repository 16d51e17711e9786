// A game saved while an army marches: loaded again, the host ends the
// running leg on the day it would have ended without the save, and a client
// loading the same game waits for the host's events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Replay.h"
#include "foundation/GamePaths.h"
#include "military/Unit.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "session/Scheduler.h"

namespace {

constexpr int kArmyNumber = 9001;
constexpr int kStart = 102;
constexpr int kMoveUpdate = 59;
constexpr const char* kSavedGame = "Scenarios/Save Games/marching.gxg";

CGXUnit* Army()
{
    return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(CGXID(4712, kArmyNumber))));
}

int ScheduledLegEnds()
{
    static int n;
    n = 0;
    gEventScheduler.ForEach([](CGXEvent* e) { n += e->GetType() == kMoveUpdate; });
    return n;
}

std::string DateKey(const CDate& d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

// The sample world with a Spanish army in Coraburg.
replay::Scenario WithAnArmy()
{
    replay::Scenario s = replay::TwoPlayerSample();
    s.files.back().second = replay::InsertAfterLine(
        s.files.back().second, "    tag = SPA",
        "    landunit = { id = { type = 4712 id = " + std::to_string(kArmyNumber) +
            " } name = \"Marchers\" location = " + std::to_string(kStart) + " inf = 3000.000 }\n");
    return s;
}

// Where the army stands after each host day, by date.
using Track = std::map<std::string, int>;

void Follow(Track& track)
{
    CGXUnit* army = Army();
    track[DateKey(CGXGame::GetCurrentDate())] = army ? army->GetLocation() : -1;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LoadedMoves, AnArmySavedHalfwayArrivesOnTheSameDayAndTheClientFollows)
{
    // The first run: the army marches from Coraburg to the far end of Spain;
    // the game is saved once, halfway along the second leg.
    replay::Scenario first = WithAnArmy();
    first.days = 150;
    int destination = 0;
    first.prepare = [&](replay::Role) {
        ASSERT_NE(Army(), nullptr) << "the army of the scenario";
        destination = 106;
    };
    first.orders = [&](const replay::Day& day) {
        if (day.number == 1)
            day.Host([&] {
                auto* order = new CGXUnitMoveAddDestEvent(_CGXEVT_UNITMOVE_ADD_DEST_, UNIT_SERVER);
                order->GetData()->unit = Army()->GetID();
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
        Follow(before);
        CGXUnit* army = Army();
        if (!saved.empty() || !army || army->GetPath().IsEmpty())
            return;
        // Halfway along the second leg, several days from its end.
        const int today = CGXGame::GetCurrentDate().GetDayOrdinal();
        const int start = army->GetMoveStartDate().GetDayOrdinal(), end = army->GetArrivalDate().GetDayOrdinal();
        if (army->GetLocation() == kStart || 2 * (today - start) < end - start || end < today + 3)
            return;
        ASSERT_EQ(gpGame->SaveAs(kSavedGame), 1);
        std::string path;
        ASSERT_TRUE(GameFileWritePath(kSavedGame, path));
        saved = ReadFile(path);
        savedOn = CGXGame::GetCurrentDate();
        arrivalThen = army->GetArrivalDate();
        legsWhenSaved = army->GetPath().GetSize();
        savedDay = day.number;
    };
    replay::State ignored;
    replay::RunHost(first, &ignored);
    ASSERT_FALSE(saved.empty()) << "the army never marched a second leg of some days";
    ASSERT_NE(saved.find("movetime"), std::string::npos);
    ASSERT_EQ(before.rbegin()->second, destination) << "the army reached its destination in the first run";

    // The second run starts from the saved game.
    replay::Scenario second = replay::TwoPlayerSample();
    second.file = kSavedGame;
    second.files = {{kSavedGame, saved}};
    second.days = first.days - savedDay;
    int hostLegEnds = -1, clientLegEnds = -1;
    CDate hostArrival, clientArrival;
    second.prepare = [&](replay::Role role) {
        CGXUnit* army = Army();
        ASSERT_NE(army, nullptr);
        (role == replay::Role::Host ? hostLegEnds : clientLegEnds) = ScheduledLegEnds();
        (role == replay::Role::Host ? hostArrival : clientArrival) = army->GetArrivalDate();
        EXPECT_EQ(army->GetPath().GetSize(), legsWhenSaved);
        EXPECT_EQ(CGXGame::GetCurrentDate(), savedOn);
    };
    Track after;
    second.afterHostDay = [&](const replay::Day&) { Follow(after); };
    const replay::Result r = replay::Replay(second);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientGeneratorMoved);
    EXPECT_EQ(hostLegEnds, 1) << "the host times the running leg";
    EXPECT_EQ(clientLegEnds, 0) << "a client schedules nothing";
    EXPECT_EQ(hostArrival, arrivalThen);
    EXPECT_EQ(clientArrival, arrivalThen);

    // Day by day the army stands where it stood in the first run.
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

}  // namespace
