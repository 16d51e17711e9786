// The network facade's own logic: lag counters, pings, the player name of a
// country, and what it answers without a session object.
#include <cstring>
#include <functional>

#include "SessionFixture.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"

using namespace netsessiontest;

namespace {

// Three players: local slot 1; slot 0 and 2 ready, as after booting.
class Facade : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = CNetwork::pDP;
        CNetwork::pDP = &dp;
        dp.m_nPlayers = 3;
        dp.m_nLocalSlot = 1;
        for (int i = 0; i < 3; ++i) {
            dp.m_Players[i].inUse = 1;
            dp.m_Players[i].ready = 1;
        }
    }
    void TearDown() override { CNetwork::pDP = saved; }
    CNetwork facade;
    TestSession dp;
    CDirectPlay* saved = nullptr;
};

void Name(DPPLAYER& slot, const char* name)
{
    delete[] slot.name.lpszShortNameA;
    slot.name.lpszShortNameA = new char[std::strlen(name) + 1];
    std::strcpy(slot.name.lpszShortNameA, name);
}

}  // namespace

TEST_F(Facade, APingLowersTheLagCounterByAHundredButNotBelowZero)
{
    struct Case {
        const char* what;
        int slot, before, after;
    } cases[] = {
        {"60 becomes 0, not -40", 2, 60, 0},
        {"250 becomes 150", 0, 250, 150},
        {"a slot beyond the players", 3, 500, 500},
        {"a negative slot", -1, 500, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int index = c.slot >= 0 && c.slot < 32 ? c.slot : 3;
        dp.m_Players[index].lag = c.before;
        facade.HandlePing(c.slot);
        EXPECT_EQ(dp.m_Players[index].lag, c.after);
    }
}

TEST_F(Facade, LagIsAboveNineHundredNinetyNineAndNeverCountedForTheLocalOrANotReadySlot)
{
    EXPECT_EQ(facade.CheckLag(1000, 1999), 0);  // 999 exactly
    EXPECT_EQ(dp.m_Players[0].lag, 999);
    EXPECT_EQ(dp.m_Players[1].lag, 0);  // local
    EXPECT_EQ(facade.CheckLag(2000, 2001), 1);  // 1000
    dp.m_Players[0].lag = 0;
    dp.m_Players[2].lag = 0;
    dp.m_Players[2].ready = 0;
    EXPECT_EQ(facade.CheckLag(0, 5000), 1);
    EXPECT_EQ(dp.m_Players[2].lag, 0);
    EXPECT_EQ(dp.m_Players[1].lag, 0);
    dp.m_nPlayers = 0;
    EXPECT_EQ(facade.CheckLag(0, 5000), 0);
}

// The host's view of one joiner (slot 0 here) over a minute of wall time:
// the joiner runs frames of the lengths given, each sending the pings the
// rule owes the host at once; the host, with 16 ms frames, takes the pings
// that came and measures the lag. Answers whether the host saw the joiner
// lag at `at` ms, and whether it ever did.
namespace {

struct LagSeen {
    bool ever = false;
    bool atEnd = false;
};

LagSeen RunJoiner(CNetwork& facade, CDirectPlay& dp, const std::function<int(int)>& frameLength, int end)
{
    dp.m_Players[0].lag = 0;
    dp.m_Players[2].ready = 0;
    LagSeen seen;
    uint32_t lastPing = 0;
    // Clocks start past 0: 0 is "no ping yet".
    const int start = 5000;
    int joinerFrame = start;
    int pending = 0;
    int hostFrame = start;
    for (int t = start; t <= start + end; ++t) {
        if (t == joinerFrame) {
            pending += CNetwork::PingsDue(lastPing, static_cast<uint32_t>(t));
            const int length = frameLength(t - start);
            joinerFrame = length > 0 ? t + length : -1;
        }
        if (t == hostFrame + 16) {
            for (; pending > 0; --pending)
                facade.HandlePing(0);
            const bool lags = facade.CheckLag(hostFrame, t) != 0;
            seen.ever = seen.ever || lags;
            seen.atEnd = lags;
            hostFrame = t;
        }
    }
    return seen;
}

}  // namespace

TEST_F(Facade, TheHostSeesAJoinerLagOnlyWhileItDoesNotAnswer)
{
    const int minute = 60000;
    struct Case {
        const char* what;
        std::function<int(int)> frame;  // the joiner's frame at a time: its length, 0 when it stops
        bool ever;
        bool atEnd;
    };
    const Case cases[] = {
        // Frames that end past the ping interval: pings come every 111 ms.
        {"steady frames of 37 ms", [](int) { return 37; }, false, false},
        {"a busy machine's frames of 400 ms", [](int) { return 400; }, false, false},
        {"frames from 5 to 250 ms", [](int t) { return 5 + (t * 7919) % 246; }, false, false},
        // One frame of 3 s (the machine stopped, swapped or loaded): the
        // host sees the lag, and sees it end once the joiner plays again.
        {"a stall of 3 s", [](int t) { return t >= 20000 && t < 20020 ? 3000 : 16; }, true, false},
        {"a stall of 30 s", [](int t) { return t >= 20000 && t < 20020 ? 30000 : 16; }, true, false},
        // A joiner that stops answering lags for good.
        {"a joiner that stops", [](int t) { return t < 20000 ? 16 : 0; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LagSeen seen = RunJoiner(facade, dp, c.frame, minute);
        EXPECT_EQ(seen.ever, c.ever);
        EXPECT_EQ(seen.atEnd, c.atEnd);
    }
}

TEST_F(Facade, PingsAreDueEveryHundredMillisecondsOfTheClock)
{
    uint32_t last = 0;
    EXPECT_EQ(CNetwork::PingsDue(last, 100), 0);  // not yet 101 ms
    EXPECT_EQ(CNetwork::PingsDue(last, 5000), 1);  // the first ping: nothing owed before it
    EXPECT_EQ(last, 5000u);
    EXPECT_EQ(CNetwork::PingsDue(last, 5100), 0);
    EXPECT_EQ(CNetwork::PingsDue(last, 5101), 1);
    EXPECT_EQ(last, 5100u);
    EXPECT_EQ(CNetwork::PingsDue(last, 5450), 3);
    EXPECT_EQ(last, 5400u);
    EXPECT_EQ(CNetwork::PingsDue(last, 1000), 0);  // a clock that went back starts again
    EXPECT_EQ(last, 0u);
}

TEST_F(Facade, ThePlayerNameOfACountry)
{
    // In a session: the name of the slot that plays it, the later of two.
    dp.m_bConnected = 1;
    Name(dp.m_Players[0], "Host");
    Name(dp.m_Players[1], "Anna");
    Name(dp.m_Players[2], "Bert");
    dp.m_Players[0].country = 4;
    dp.m_Players[1].country = 9;
    dp.m_Players[2].country = 9;
    EXPECT_STREQ(facade.GetPlayerName(4), "Host");
    EXPECT_STREQ(facade.GetPlayerName(9), "Bert");
    const char* first = facade.GetPlayerName(4);
    const char* second = facade.GetPlayerName(30);
    EXPECT_EQ(first, second);  // one buffer, overwritten
    EXPECT_STREQ(second, "");
    // Alone: the settings' name for the country played here only.
    dp.m_bConnected = 0;
    CSettings settings;
    CSettings* savedSettings = gpSettings;
    gpSettings = &settings;
    settings.SetPlayerName("Solo");
    ClearCountryControl();
    gCountryControl[4] = 1;
    EXPECT_STREQ(facade.GetPlayerName(4), "Solo");
    EXPECT_STREQ(facade.GetPlayerName(9), "");
    EXPECT_STREQ(facade.GetPlayerName(-1), "");
    gpSettings = savedSettings;
    ClearCountryControl();
}

TEST_F(Facade, WithoutASessionObjectEverythingAnswersNothing)
{
    CNetwork::pDP = nullptr;
    EXPECT_EQ(facade.Join("x", 0), 1);
    EXPECT_EQ(facade.Host("x"), 0);
    EXPECT_EQ(facade.AmITheHost(), 0);
    EXPECT_EQ(facade.GetMess(0), nullptr);
    EXPECT_STREQ(facade.GetPlayerName(3), "");
    EXPECT_EQ(facade.CheckLag(0, 5000), 0);
    facade.HandlePing(0);
    facade.SendStartGame();
    EXPECT_EQ(facade.GetNumOfSessions(), 0);
}

TEST_F(Facade, MessageSlotsAndTheSequenceNumber)
{
    char text[] = "hi";
    facade.SetMess(3, text);
    facade.SetMessTime(3, -7);
    facade.SetMess(32, text);
    EXPECT_EQ(facade.GetMess(3), text);
    EXPECT_EQ(facade.GetMessTime(3), -7);
    EXPECT_EQ(facade.GetMess(32), nullptr);
    facade.AddSeqNum();
    EXPECT_EQ(facade.GetSeqNum(), 1);
    facade.SetNumOfSessions(40);
    EXPECT_EQ(facade.GetNumOfSessions(), 32);
    EXPECT_EQ(facade.CheckIfSequenceNumOk(1, 2), 1);
}
