// A running network game as its players meet it: a host and a joiner play
// the sample scenario (Spain and Portugal) while a third program waits on
// its main menu. Both pause and unpause, chat to one player and to all, the
// third finds the game started, and the host dies under the joiner. The
// programs start once for the whole story: each start costs a sanitized
// program's start-up.
#include <gtest/gtest.h>

#include <string>

#include "Machines.h"

namespace player {
namespace {

// The sample scenario's row in the host page's list (after three campaigns).
constexpr int kSampleRow = 3;

// The chat line opens at (232, 560): one button per player slot above it,
// slot i (h + 1) * i higher (h, the small bold font's height, about 15),
// and the group buttons above those ("all" first, at the panel's left).
constexpr int kChatButtonX = 250;
int ChatSlotY(int slot) { return 560 - 16 * slot - 8; }
constexpr int kChatAllX = 236;
constexpr int kChatAllY = 560 - 2 * 16 - 32 + 4 + 8;
constexpr int kChatFieldX = 400;
constexpr int kChatFieldY = 570;

// Return closes the start box once the box takes keys (it holds back the
// first ones a moment); pressed again until the box reports it closed.
::testing::AssertionResult CloseStartBox(Machine& m)
{
    ::testing::AssertionResult closed = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 6 && !closed; ++attempt) {
        if (auto r = m.session().Key("Return"); !r)
            return r;
        closed = m.WaitForLine("the start box is closed", Seconds(5));
    }
    return closed;
}

::testing::AssertionResult PressPause(Machine& m) { return m.session().Key("slash"); }

// Tab opens the chat line; a click on a recipient (a player's button or a
// group's), the text, Return sends it.
::testing::AssertionResult ChatInGame(Machine& m, int recipientX, int recipientY, const std::string& text)
{
    if (auto r = m.session().Key("Tab"); !r)
        return r;
    if (auto r = m.session().Click(recipientX, recipientY); !r)
        return r;
    if (auto r = m.session().Click(kChatFieldX, kChatFieldY); !r)
        return r;
    if (auto r = m.Type(text); !r)
        return r;
    if (auto r = m.session().Key("Return"); !r)
        return r;
    return m.session().MoveMouse(512, 300);
}

TEST(NetworkGame, PauseChatAJoinerTooLateAndTheHostDies)
{
    const NetworkPorts ports = FreeNetworkPorts();
    Machine host("hanna", ports), joiner("jonas", ports), late("karl", ports);
    ASSERT_TRUE(StartAll({&host, &joiner, &late}));
    ASSERT_TRUE(host.Host());
    ASSERT_TRUE(host.WaitForLine("players: hanna"));
    ASSERT_TRUE(host.ChooseScenarioRow(kSampleRow));
    ASSERT_TRUE(host.ChooseShield(0));
    ASSERT_TRUE(joiner.Join("127.0.0.1"));
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg is here"));
    ASSERT_TRUE(joiner.ChooseShield(1));
    ASSERT_TRUE(host.WaitForLine(": given"));
    ASSERT_TRUE(joiner.WaitForLine(" for slot 1"));
    ASSERT_TRUE(host.session().Click(702, 565));
    ASSERT_TRUE(host.WaitForLine("discovery.gxg starts with seed"));
    ASSERT_TRUE(joiner.WaitForLine("discovery.gxg starts with seed"));
    // Each closes its start box; the clock runs once both have.
    for (Machine* m : {&host, &joiner})
        ASSERT_TRUE(m->WaitForLine("the start box opens", kStartLimit));
    for (Machine* m : {&host, &joiner})
        ASSERT_TRUE(CloseStartBox(*m));
    // A machine takes its player's pause once its game has started: on the
    // host's word that every machine is ready, which may come after a
    // joiner's start box.
    for (Machine* m : {&host, &joiner})
        ASSERT_TRUE(m->WaitForLine("the game has started on this machine"));

    // The joiner pauses and ends its own pause: both machines stop and go on.
    ASSERT_TRUE(PressPause(joiner));
    for (Machine* m : {&host, &joiner})
        ASSERT_TRUE(m->WaitForLine("The game is paused by player slot 1"));
    ASSERT_TRUE(PressPause(joiner));
    for (Machine* m : {&host, &joiner})
        ASSERT_TRUE(m->WaitForLine("The pause ends (player slot 1)"));
    // The host does the same; the joiner's pause notice goes with it.
    ASSERT_TRUE(PressPause(host));
    for (Machine* m : {&host, &joiner})
        ASSERT_TRUE(m->WaitForLine("The game is paused by player slot 0"));
    ASSERT_TRUE(PressPause(host));
    for (Machine* m : {&host, &joiner})
        ASSERT_TRUE(m->WaitForLine("The pause ends (player slot 0)"));
    for (Machine* m : {&host, &joiner})
        EXPECT_EQ(m->Count("dropped (size field does not fit the type)"), 0) << m->name();

    // Chat: the host to all, the joiner to the host's player alone.
    ASSERT_TRUE(ChatInGame(host, kChatAllX, kChatAllY, "hello all"));
    ASSERT_TRUE(joiner.WaitForLine("In-game chat line shown: hanna (Spain) :hello all"));
    ASSERT_TRUE(ChatInGame(joiner, kChatButtonX, ChatSlotY(0), "to you"));
    ASSERT_TRUE(host.WaitForLine("In-game chat line shown: jonas (Portugal) :to you"));

    // A third program finds the game started, not "no game".
    ASSERT_TRUE(late.Join("127.0.0.1"));
    ASSERT_TRUE(late.WaitForLine("has started: it takes no more players"));
    EXPECT_EQ(late.Count("no game answered"), 0);

    // Nothing the joiner sent by itself was refused.
    EXPECT_EQ(host.Count("not allowed to send it"), 0);

    // The host dies: the joiner is told so and leaves to the main menu,
    // without a surrender and its ranking.
    host.session().Kill();
    ASSERT_TRUE(joiner.WaitForLine("the host left the running game", Seconds(120)));
    ASSERT_TRUE(joiner.session().Key("Return"));
    ASSERT_TRUE(joiner.WaitForLine("the network game ended: its host is gone"));
    EXPECT_TRUE(joiner.WaitForMainMenu());
    EXPECT_TRUE(joiner.session().Quit());
    EXPECT_TRUE(late.session().Quit());
}

}  // namespace
}  // namespace player
