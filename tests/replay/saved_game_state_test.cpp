// The comparison of two machines' saved games: what differs by design is
// left out, anything else is named.
#include <gtest/gtest.h>

#include <string>

#include "SavedGameState.h"

namespace replay {
namespace {

// A country whose army is led by a historical leader written on the unit's
// line, as the writer puts him.
std::string CountryWithLeader(const std::string& leaderFields)
{
    return "country = {\n"
           "    tag = POR\n"
           "    landunit = {\n"
           "        id = { type = 4713 id = 12 }\n"
           "        historicalleader = { id = { type = 6 id = 2103 } name = \"Caspo Ventral\" " +
           leaderFields +
           " }\n"
           "        inf = 2941.667\n"
           "    }\n"
           "}\n";
}

struct LeaderCase {
    const char* what;
    const char* host;
    const char* client;
    bool same;
};

TEST(SavedGameState, AUnitsLeaderIsComparedWithoutHisDeathDayAndMonth)
{
    const LeaderCase cases[] = {
        // The host draws the day after announcing him; a client keeps none.
        {"death day and month", "fire = 1 deathdate = { year = 1500 month = april day = 19 }",
         "fire = 1 deathdate = { year = 1500 month = january day = 0 }", true},
        {"death year", "fire = 1 deathdate = { year = 1500 month = april day = 19 }",
         "fire = 1 deathdate = { year = 1501 month = april day = 19 }", false},
        {"a field beside the death date", "fire = 1 deathdate = { year = 1500 month = april day = 19 }",
         "fire = 2 deathdate = { year = 1500 month = april day = 19 }", false},
        {"no death date", "fire = 1", "fire = 1", true},
    };
    for (const LeaderCase& c : cases) {
        const std::string difference =
            Compare(SplitSavedGame(CountryWithLeader(c.host)), SplitSavedGame(CountryWithLeader(c.client)));
        EXPECT_EQ(difference.empty(), c.same) << c.what << ": " << difference;
    }
}

TEST(SavedGameState, TheFirstDifferenceNamesItsRecordAndBothLines)
{
    const std::string host = "header = {\n    id = { type = 40 id = 9 }\n}\nprovince = {\n    id = 102\n"
                             "    owner = SPA\n}\n";
    const std::string client = "header = {\n    id = { type = 40 id = 31 }\n}\nprovince = {\n    id = 102\n"
                               "    owner = POR\n}\n";
    EXPECT_EQ(Compare(SplitSavedGame(host), SplitSavedGame(client)),
              "record \"province 102\", line 3: host \"    owner = SPA\", client \"    owner = POR\"");
}

// The game speed is the local clock's (a client's clock follows the host's
// dates); the scenario's other presets are the session's and compared.
TEST(SavedGameState, TheHeadersGameSpeedIsTheMachinesOwn)
{
    const std::string host = "header = {\n    set_gamespeed = 4\n    set_difficulty = 2\n}\n";
    EXPECT_EQ(Compare(SplitSavedGame(host), SplitSavedGame("header = {\n    set_gamespeed = 1\n    set_difficulty = 2\n}\n")),
              "");
    EXPECT_NE(Compare(SplitSavedGame(host), SplitSavedGame("header = {\n    set_gamespeed = 4\n    set_difficulty = 1\n}\n")),
              "");
}

}  // namespace
}  // namespace replay
