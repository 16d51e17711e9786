// A year of the grand campaign replayed: the host runs it, a client fed the
// host's frames ends in the host's state. The two players are the two sides
// of the campaign's war, so that its siege and what follows it are fought
// between the machines; each player is the host once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Replay.h"
#include "WorldChecks.h"
#include "world/Province.h"

namespace {

// The first tag of the "participant" list in the record that starts with
// `key` inside the first war of a scenario text; empty when there is none.
std::string SideOfTheWar(const std::string& text, const std::string& key)
{
    const size_t war = text.find("    war = {");
    const size_t side = war == std::string::npos ? war : text.find(key + " = {", war);
    const size_t list = side == std::string::npos ? side : text.find("participant = {", side);
    if (list == std::string::npos)
        return {};
    std::istringstream in(text.substr(list + 15, 8));
    std::string tag;
    in >> tag;
    return tag;
}

bool AnyCombat()
{
    for (int id = 1; id < CGameMapProvince::kSaved; ++id)
        if (CProvince::GetProvince(id)->HasCombat())
            return true;
    return false;
}

TEST(CampaignReplay, AYearOfTheGrandCampaignIsTheSameOnBothMachinesEitherWayRound)
{
    const worldchecks::Campaign& grand = worldchecks::Campaigns().front();
    const std::string text = replay::DataFileText(grand.file);
    const std::string attacker = SideOfTheWar(text, "attackers"), defender = SideOfTheWar(text, "defenders");
    ASSERT_FALSE(attacker.empty() || defender.empty()) << grand.file << " holds no war";
    for (const auto& [host, client] : {std::pair{attacker, defender}, std::pair{defender, attacker}}) {
        SCOPED_TRACE("the host plays " + host + ", the client " + client);
        replay::Scenario s;
        s.file = grand.file;
        s.hostCountry = host;
        s.clientCountry = client;
        s.days = 360;
        int lastYear = 0, daysWithCombat = 0;
        s.afterHostDay = [&](const replay::Day& day) {
            lastYear = day.date.year;
            daysWithCombat += AnyCombat();
        };
        const replay::Result r = replay::Replay(s);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
        EXPECT_GT(r.frames.size(), 360u) << "the host sent the days and what they made";
        EXPECT_GT(daysWithCombat, 0) << "the war's siege stood on the map";
        EXPECT_EQ(lastYear, grand.startYear) << "the last day replayed is the first year's";
        std::printf("the host plays %s: %zu frames, %d passes, a combat on %d days\n", host.c_str(), r.frames.size(),
                    r.passes, daysWithCombat);
    }
}

}  // namespace
