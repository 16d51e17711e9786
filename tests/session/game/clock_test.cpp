// The game clock: tick counting, the poll's day fraction, date steps and the
// month and year announcements.
#include <gtest/gtest.h>
#include <vector>

#include "program/GameAssembly.h"
#include "foundation/Fatal.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "session/Scheduler.h"
#include "session/Settings.h"
#include "session/Timer.h"

namespace {

uint32_t gNow = 0;
uint32_t FakeClock() { return gNow; }

struct Posted {
    uint32_t type;
    int value;
    CDate date;
};

// Takes every event waiting in the now-queue, oldest first.
std::vector<Posted> TakeQueued()
{
    std::vector<Posted> out;
    while (!gEventScheduler.IsQueueEmpty()) {
        CGXEvent* e = gEventScheduler.Pop();
        if (!e)
            break;
        Posted p{e->GetType(), 0, CDate()};
        if (p.type == _CGXEVT_TIMER_DATE_)
            p.value = static_cast<CGXIntEvent*>(e)->GetData()->value;
        if (p.type == _CGXEVT_TIMER_MONTH_ || p.type == _CGXEVT_TIMER_YEAR_)
            p.date = static_cast<CGXTimerEvent*>(e)->GetData()->date;
        delete e;
        out.push_back(p);
    }
    return out;
}

bool gIsClient = false;
bool SessionOpen() { return gIsClient; }
bool NotHost() { return false; }

class ClockTest : public ::testing::Test {
protected:
    ClockTest() : player(1)
    {
        InstallGameAssembly();
        InstallEventRouting();
        gpSettings = &settings;
        settings.SetWord(CSettings::kWordGameSpeed, 2);
        SetTimerClock(FakeClock);
        gNow = 0;
        CGXTimer::mLastTimerActionTime = 0;
        CGXTimer::mLastTickRest = 0;
        InitTimer(15);
        gpPlayer = &player;
        gIsClient = false;
        gGameHooks = CGXGameHooks();
    }
    ~ClockTest() override
    {
        gEventScheduler.Erase();
        KillTimer();
        SetTimerClock(nullptr);
        gpSettings = nullptr;
        gpPlayer = nullptr;
        gGameHooks = CGXGameHooks();
    }

    void BecomeClient()
    {
        gIsClient = true;
        gGameHooks.NetworkExists = SessionOpen;
        gGameHooks.SessionObjectExists = SessionOpen;
        gGameHooks.SessionActive = SessionOpen;
        gGameHooks.SessionIsHost = NotHost;
    }

    CSettings settings;
    CGXPlayer player;
};

TEST_F(ClockTest, LateCallbackCountsAtMost200Milliseconds)
{
    gpTimer->m_bRun = 1;
    gNow = 2000;
    FireEventLoopTimer(gpTimer->m_pTimer);
    // 200 ms at 15 ms a tick: 13 ticks and a rest of 5 ms.
    EXPECT_EQ(gpTimer->m_nAnimTicks, 1u + 13u);
    EXPECT_EQ(gpTimer->m_nGameTicks, 1u + 13u);
    EXPECT_EQ(CGXTimer::mLastTickRest, 5u);
    // The rest carries over: 10 ms more make one tick.
    gNow += 10;
    FireEventLoopTimer(gpTimer->m_pTimer);
    EXPECT_EQ(gpTimer->m_nAnimTicks, 15u);
    EXPECT_EQ(CGXTimer::mLastTickRest, 0u);
}

TEST_F(ClockTest, StoppedTimeCountsOnlyAnimationTicks)
{
    gpTimer->m_bRun = 1;
    player.timeStopped = 1;
    gNow = 150;
    FireEventLoopTimer(gpTimer->m_pTimer);
    EXPECT_EQ(gpTimer->m_nAnimTicks, 11u);
    EXPECT_EQ(gpTimer->m_nGameTicks, 1u);
    // No local player at all: no game time either.
    player.timeStopped = 0;
    gpPlayer = nullptr;
    gNow += 150;
    FireEventLoopTimer(gpTimer->m_pTimer);
    EXPECT_EQ(gpTimer->m_nGameTicks, 1u);
}

// The date events of the polls of `frames` frames in which no game tick
// passes: their values, in order.
std::vector<int> DaysOfLaterFrames(int frames)
{
    std::vector<int> days;
    for (int f = 0; f < frames; ++f) {
        gpTimer->m_nAnimTicks += 1;
        gpTimer->Poll();
        for (const Posted& p : TakeQueued())
            if (p.type == static_cast<uint32_t>(_CGXEVT_TIMER_DATE_))
                days.push_back(p.value);
    }
    return days;
}

TEST_F(ClockTest, PollTurnsTicksIntoDaysWithAFraction)
{
    // Speed index 2: 100 ticks a day; 250 ticks give 2 days and half a day,
    // one day in this frame and the other in the next.
    gpTimer->m_nAnimTicks += 3;
    gpTimer->m_nLastGameTicks = gpTimer->m_nGameTicks;
    gpTimer->m_nGameTicks += 250;
    gpTimer->Poll();
    EXPECT_EQ(gpTimer->m_nTicksPerDay, 100);
    std::vector<Posted> q = TakeQueued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].type, static_cast<uint32_t>(_CGXEVT_TIMER_DATE_));
    EXPECT_EQ(q[0].value, 1);

    // A second poll in the same frame does nothing.
    gpTimer->Poll();
    EXPECT_TRUE(TakeQueued().empty());

    EXPECT_EQ(DaysOfLaterFrames(3), std::vector<int>{1});
    EXPECT_FLOAT_EQ(gpTimer->m_fDayFraction, 0.5f);
}

// A slow frame at the top speed: the clock owes at most ten days, and pays
// them one a frame.
TEST_F(ClockTest, AtMostTenDaysAreOwedAndEachFrameTakesOne)
{
    settings.SetWord(CSettings::kWordGameSpeed, 7);  // 6 ticks a day
    gpTimer->m_nAnimTicks += 1;
    gpTimer->m_nLastGameTicks = gpTimer->m_nGameTicks;
    gpTimer->m_nGameTicks += 25 * 6 + 3;
    gpTimer->Poll();
    std::vector<Posted> q = TakeQueued();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].value, 1);
    EXPECT_EQ(DaysOfLaterFrames(12), std::vector<int>(9, 1));
    EXPECT_FLOAT_EQ(gpTimer->m_fDayFraction, 0.5f);
}

// Owed days wait while a scheduled event is due: its work is done on its
// own day.
TEST_F(ClockTest, OwedDaysWaitForADueScheduledEvent)
{
    gpTimer->m_Date = CDate(10, 3, 1500);
    gpTimer->m_nAnimTicks += 1;
    gpTimer->m_nLastGameTicks = gpTimer->m_nGameTicks;
    gpTimer->m_nGameTicks += 300;  // three days at 100 ticks a day
    gpTimer->Poll();
    EXPECT_EQ(TakeQueued().size(), 1u);
    ScheduleLocalEvent(new CGXGenericEvent(_CGXEVT_GAME_END_, ALLID), CDate(10, 3, 1500));
    EXPECT_TRUE(DaysOfLaterFrames(2).empty());
    gEventScheduler.Erase();
    EXPECT_EQ(DaysOfLaterFrames(3), (std::vector<int>{1, 1}));
}

TEST_F(ClockTest, DueScheduledEventHoldsTheDateAndDropsTheTicks)
{
    gpTimer->m_Date = CDate(10, 3, 1500);
    ScheduleLocalEvent(new CGXGenericEvent(_CGXEVT_GAME_END_, ALLID), CDate(10, 3, 1500));
    gpTimer->m_nAnimTicks += 1;
    gpTimer->m_nLastGameTicks = gpTimer->m_nGameTicks;
    gpTimer->m_nGameTicks += 1000;
    gpTimer->Poll();
    EXPECT_TRUE(gEventScheduler.IsQueueEmpty());
    EXPECT_FLOAT_EQ(gpTimer->m_fDayFraction, 0.0f);
    // Those ticks are not made up later.
    gEventScheduler.Erase();
    gpTimer->m_nAnimTicks += 1;
    gpTimer->Poll();
    EXPECT_TRUE(gEventScheduler.IsQueueEmpty());
}

TEST_F(ClockTest, ClientPollSendsOnlyTheAnimationTick)
{
    BecomeClient();
    gpTimer->m_nAnimTicks += 1;
    gpTimer->m_nGameTicks += 1000;
    gpTimer->Poll();
    EXPECT_TRUE(gEventScheduler.IsQueueEmpty());
}

TEST_F(ClockTest, NewYearAnnouncesMonthYearAndTheYearlyEventInOrder)
{
    gpTimer->m_Date = CDate(28, 11, 1600);
    gpTimer->HandleAddDays(3);
    EXPECT_EQ(gpTimer->GetDate(), CDate(1, 0, 1601));
    std::vector<Posted> q = TakeQueued();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].type, 22u);
    EXPECT_EQ(q[1].type, 23u);
    EXPECT_EQ(q[2].type, 192u);
    EXPECT_EQ(q[0].date, CDate(1, 0, 1601));

    // A client changes its date and announces nothing.
    BecomeClient();
    gpTimer->m_Date = CDate(28, 11, 1600);
    gpTimer->HandleAddDays(3);
    EXPECT_EQ(gpTimer->GetDate(), CDate(1, 0, 1601));
    EXPECT_TRUE(TakeQueued().empty());
}

TEST_F(ClockTest, DateStopsOnTheFirstDayOf1820)
{
    gpTimer->m_Date = CDate(25, 11, 1819);
    gpTimer->HandleAddDays(5);
    EXPECT_EQ(gpTimer->GetDate(), CDate(0, 0, 1820));
    EXPECT_EQ(TakeQueued().size(), 3u);  // reaching it exactly is a new year

    gpTimer->m_Date = CDate(25, 11, 1819);
    gpTimer->HandleAddDays(10);
    EXPECT_EQ(gpTimer->GetDate(), CDate(0, 0, 1820));
    EXPECT_TRUE(TakeQueued().empty());
    gpTimer->HandleAddDays(10);
    EXPECT_EQ(gpTimer->GetDate(), CDate(0, 0, 1820));
    EXPECT_TRUE(TakeQueued().empty());

    gpTimer->m_Date = CDate(0, 0, 1300);
    gpTimer->HandleAddDays(1);
    EXPECT_EQ(gpTimer->GetDate(), CDate(0, 0, 1419));
}

TEST_F(ClockTest, DateEventReachesTheClockThroughTheClient)
{
    CGXClient client;
    gpClient = &client;
    gpTimer->m_Date = CDate(0, 0, 1500);
    auto* e = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    e->GetData()->value = 4;
    client.Update(e);
    delete e;
    EXPECT_EQ(gpTimer->GetDate(), CDate(4, 0, 1500));
    gpClient = nullptr;
}

TEST(ClockLifecycle, KillingAClockWithoutItsTimerIsFatal)
{
    SetEventLoopTimerInstallFails(true);
    InitTimer(15);
    SetEventLoopTimerInstallFails(false);
    ASSERT_NE(gpTimer, nullptr);
    EXPECT_EQ(gpTimer->m_pTimer, nullptr);
    try {
        KillTimer();
        FAIL() << "no fatal error";
    } catch (const CFatalError& e) {
        EXPECT_STREQ(e.what(), "Timer didn't shut down properly\r\n");
    }
    delete gpTimer;
    gpTimer = nullptr;
    KillTimer();  // no clock: nothing happens
}

}  // namespace
