// The sample's own armies, fleets and combats on two machines: a march the
// scenario leaves under way ends its leg on the day its record says, on the
// host and on a client fed the host's events.
#include <gtest/gtest.h>

#include <vector>

#include "Replay.h"
#include "military/Unit.h"
#include "session/Identity.h"
#include "session/Timer.h"

namespace {

CGXUnit* SampleUnit(uint32_t number)
{
    return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(CGXID(kIdTypeFirstDynamic, number))));
}

// The Spanish tercio of Zaniaford (103) is three days from Quenaland (143)
// when the game starts ("movetime = 3"), on its way on to 183.
TEST(ScenarioUnits, AMarchUnderWayEndsItsLegThreeDaysAfterTheLoadOnBothMachines)
{
    struct Seen {
        CDate date;
        int location;
        CDate arrival;
    };
    static std::vector<Seen> seen;
    seen.clear();
    static CDate start;
    replay::Scenario s = replay::TwoPlayerSample();
    s.days = 6;
    s.prepare = [](replay::Role role) {
        if (role == replay::Role::Host)
            start = gpTimer->GetDate();
    };
    s.afterHostDay = [](const replay::Day&) {
        CGXUnit* tercio = SampleUnit(64);
        ASSERT_NE(tercio, nullptr);
        seen.push_back({gpTimer->GetDate(), tercio->GetLocation(), tercio->GetArrivalDate()});
    };
    const replay::Result r = replay::Replay(s);
    EXPECT_TRUE(r.Equal()) << r.difference;
    EXPECT_FALSE(r.clientGeneratorMoved);

    CDate due = start;
    due.AddDays(3);
    ASSERT_EQ(seen.size(), 6u);
    for (const Seen& day : seen) {
        SCOPED_TRACE(day.date.GetDayOrdinal());
        EXPECT_EQ(day.location, day.date >= due ? 143 : 103);
        if (day.date >= due)
            EXPECT_TRUE(day.arrival > due) << "the next leg, towards 183, is timed anew";
    }
}

}  // namespace
