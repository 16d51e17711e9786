// A year of the grand campaign replayed: the host runs it, a client fed the
// host's frames ends in the host's state. The two players are the first two
// countries the campaign offers, each the host once.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Replay.h"
#include "WorldChecks.h"

namespace {

// The tags of the header's "selectable" list of a scenario text.
std::vector<std::string> Selectable(const std::string& text)
{
    std::vector<std::string> out;
    const size_t at = text.find("selectable = {");
    if (at == std::string::npos)
        return out;
    const size_t end = text.find('}', at);
    std::istringstream in(text.substr(at + 14, end - at - 14));
    for (std::string tag; in >> tag;)
        out.push_back(tag);
    return out;
}

TEST(CampaignReplay, AYearOfTheGrandCampaignIsTheSameOnBothMachinesEitherWayRound)
{
    const worldchecks::Campaign& grand = worldchecks::Campaigns().front();
    const std::vector<std::string> offered = Selectable(replay::DataFileText(grand.file));
    ASSERT_GE(offered.size(), 2u) << grand.file << " offers fewer than two countries";
    for (const auto& [host, client] : {std::pair{offered[0], offered[1]}, std::pair{offered[1], offered[0]}}) {
        SCOPED_TRACE("the host plays " + host + ", the client " + client);
        replay::Scenario s;
        s.file = grand.file;
        s.hostCountry = host;
        s.clientCountry = client;
        s.days = 360;
        int lastYear = 0;
        s.afterHostDay = [&](const replay::Day& day) { lastYear = day.date.year; };
        const replay::Result r = replay::Replay(s);
        EXPECT_TRUE(r.Equal()) << r.difference;
        EXPECT_FALSE(r.clientGeneratorMoved);
        EXPECT_GT(r.frames.size(), 360u) << "the host sent the days and what they made";
        EXPECT_EQ(lastYear, grand.startYear) << "the last day replayed is the first year's";
    }
}

}  // namespace
