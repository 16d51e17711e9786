// Two to four programs meet on 127.0.0.1 through the real session layer, as
// players do: the host through 'm', the TCP/IP page and its host button,
// the others at 127.0.0.1; they chat, choose countries, and the host starts
// the game for all.
#include <gtest/gtest.h>

#include <string>

#include "Machines.h"
#include "Picture.h"

namespace player {
namespace {

// The sample scenario's row in the host page's list (after three campaigns).
constexpr int kSampleRow = 3;

// What moves by itself on the host and join pages: the flare behind a chosen
// shield (shields 64 pixels apart) and the chat field's cursor.
Rect Flare(int shield) { return {kChosenShieldFlare.left + 64 * shield, 0, kChosenShieldFlare.right + 64 * shield,
                                 kChosenShieldFlare.bottom}; }
const Rect kChatCursor{246, 556, 612, 590};

// The seed of "the game <file> starts with seed <n>" in a machine's output.
std::string StartedSeed(Machine& m)
{
    const std::string output = m.session().ProgramOutput();
    const std::string marker = "starts with seed ";
    const size_t at = output.find(marker);
    if (at == std::string::npos)
        return "";
    return output.substr(at + marker.size(), output.find('\n', at) - at - marker.size());
}

TEST(Loopback, AHostAndAJoinerChatChooseCountriesAndStartWithOneSeed)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), joiner("jonas", ports);
    ASSERT_TRUE(StartAll({&host, &joiner}));
    ASSERT_TRUE(host.Host());
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    ASSERT_TRUE(host.ChooseScenarioRow(kSampleRow));
    ASSERT_TRUE(host.ChooseShield(0));
    ASSERT_TRUE(joiner.Join("127.0.0.1"));
    ASSERT_TRUE(host.WaitForLine("players: hanna, jonas"));
    // The joiner has the sample scenario: no transfer.
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg is here"));
    EXPECT_EQ(joiner.Count("asking the host for it"), 0);
    // Spain is the host's (its shield crossed out on the join page);
    // Portugal is free.
    ASSERT_TRUE(joiner.ChooseShield(1));
    ASSERT_TRUE(host.WaitForLine(": given"));
    ASSERT_TRUE(joiner.WaitForLine("for slot 1"));
    // Chat both ways: one's own line white, the other's yellow.
    ASSERT_TRUE(joiner.Chat("hello"));
    ASSERT_TRUE(host.WaitForLine("chat line in 255 255 0: <jonas> : hello"));
    ASSERT_TRUE(joiner.WaitForLine("chat line in 255 255 255: <jonas> : hello"));
    ASSERT_TRUE(host.Chat("welcome"));
    ASSERT_TRUE(joiner.WaitForLine("chat line in 255 255 0: <hanna> : welcome"));
    ASSERT_TRUE(host.WaitForLine("chat line in 255 255 255: <hanna> : welcome"));
    // Both pages list both players with their countries, and the chat.
    EXPECT_TRUE(host.session().ExpectGolden("host_page_two_players", {Flare(0), kChatCursor}));
    EXPECT_TRUE(joiner.session().ExpectGolden("join_page_two_players", {Flare(1), kChatCursor}));

    // The host starts: both leave the front end for the sample scenario,
    // with one seed.
    ASSERT_TRUE(host.session().Click(702, 565));
    ASSERT_TRUE(host.WaitForLine("discovery.gxg starts with seed"));
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg starts with seed"));
    EXPECT_FALSE(StartedSeed(host).empty());
    EXPECT_EQ(StartedSeed(host), StartedSeed(joiner));
    EXPECT_TRUE(joiner.session().Quit());
    EXPECT_TRUE(host.session().Quit());
}

}  // namespace
}  // namespace player
