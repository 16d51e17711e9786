/*
 * Runs the game clock. The platform timer calls TimerAction, which turns elapsed milliseconds into
 * animation ticks and, while the game runs, game ticks. Poll collects both: it processes an
 * animation event on this machine and, on the host, adds game ticks up to whole days and posts a
 * date event for each. HandleAddDays moves the date and lets the host announce new months and
 * years. InitTimer must come before any of this, and KillTimer ends it.
 */
#include "session/Timer.h"

#include "Elements/Logging.h"
#include "WindowsCompat/Time.h"
#include "foundation/Fatal.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/GameAssembly.h"
#include "session/EventRouting.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Settings.h"

// Ticks per game day for each speed index, so a smaller number is a faster game. No entry may be
// zero, since Poll divides by it.
const int32_t GameSpeed[8] = {266, 133, 100, 67, 34, 17, 11, 6};

CGXTimer* gpTimer = nullptr;

CDate Today() { return gpTimer ? gpTimer->GetDate() : CDate(); }

// Shared by all timers. The first callback measures from zero, and the cap in TimerAction keeps
// that from becoming a huge step.
uint32_t CGXTimer::mLastTimerActionTime = 0;
uint32_t CGXTimer::mLastTickRest = 0;

namespace {

const CDate kFirstDate(0, 0, 1419);
const CDate kLastDate(0, 0, 1820);

uint32_t DefaultClock() { return Windows::GetTickCount(); }
TimerClock gClock = DefaultClock;

}  // namespace

const CDate& CGXTimer::FirstDate() { return kFirstDate; }
const CDate& CGXTimer::LastDate() { return kLastDate; }

// Null puts the platform's clock back, so gClock can be called without a test.
void SetTimerClock(TimerClock clock) { gClock = clock ? clock : DefaultClock; }

CGXTimer::CGXTimer(int milliseconds) : m_nTickLength(milliseconds) {}

CGXTimer::~CGXTimer()
{
    if (m_pTimer)
        RemoveEventLoopTimer(m_pTimer);
    if (m_pTimerUPP)
        DisposeEventLoopTimerUPP(m_pTimerUPP);
}

int CGXTimer::SpeedIndex()
{
    // Speed 2 applies while no settings exist. The clamp below keeps a bad value from the settings
    // file inside the eight entries of GameSpeed.
    int speed = gpSettings ? gpSettings->GetWord(582) : 2;
    if (speed < 0)
        speed = 0;
    if (speed > 7)
        speed = 7;
    return speed;
}

void CGXTimer::StartTimer()
{
    m_pTimerUPP = NewEventLoopTimerUPP(TimerAction);
    // The interval is given in seconds, hence the division; the tick length also travels as the
    // callback's user data.
    InstallEventLoopTimer(GetMainEventLoop(), 0.001, m_nTickLength / 1000.0, m_pTimerUPP,
                          reinterpret_cast<void*>(static_cast<intptr_t>(m_nTickLength)), &m_pTimer);
    if (!m_pTimer)
        HX_assert_failed("timerID != nil", __FILE__, __LINE__);
    m_nGameTicks = 1;
    m_nAnimTicks = 1;
    m_nLastAnimTicks = 1;
}

void TimerAction(EventLoopTimerRef timer, void* userData)
{
    // Ignores a callback from a timer that is not the current one.
    if (!gpTimer || gpTimer->m_pTimer != timer)
        return;
    const uint32_t m = static_cast<uint32_t>(reinterpret_cast<intptr_t>(userData));
    const bool counting = gpTimer->m_bRun && LocalPlayerExists() &&
                          !(gLocalPlayer.TimeStopped && gLocalPlayer.TimeStopped());
    const uint32_t now = gClock();
    // Unsigned subtraction stays right when the millisecond counter wraps. The cap means a long
    // stall adds at most 200 ms.
    uint32_t elapsed = now - CGXTimer::mLastTimerActionTime;
    if (elapsed > 200)
        elapsed = 200;
    CGXTimer::mLastTimerActionTime = now;
    uint32_t accumulated = elapsed + CGXTimer::mLastTickRest;
    // With a zero length the loop below would never end.
    if (m == 0) {
        CGXTimer::mLastTickRest = 0;
        return;
    }
    // The remainder is kept for the next call: 25 ms elapsed plus a rest of 3 at 10 ms a tick
    // gives 2 ticks and a rest of 8.
    while (accumulated >= m) {
        accumulated -= m;
        ++gpTimer->m_nAnimTicks;
        if (counting)
            ++gpTimer->m_nGameTicks;
    }
    CGXTimer::mLastTickRest = accumulated;
}

int CGXTimer::Poll()
{
    const int32_t d = static_cast<int32_t>(m_nAnimTicks - m_nLastAnimTicks);
    m_nLastAnimTicks = m_nAnimTicks;
    m_nTicksPerDay = GameSpeed[SpeedIndex()];
    // Published on each poll because the player may have changed the speed since the last one.
    SessionHooks::SetDateTickBase(SessionHooks::GetScenarioStartDate(), m_nTicksPerDay);
    if (d <= 0)
        return 0;

    auto* tick = new CGXAnimTickEvent(_CGXEVT_TICK_ANIMATIONS_, ALLID);
    tick->GetData()->ticks = d;
    ProcessLocalEvent(tick);

    if (!CGXGame::IsHost())
        return 0;

    CGXEvent* next = gEventScheduler.PeekHeap();
    // The date does not advance while the earliest dated event is still waiting, which includes
    // the time the scheduler holds dated events back.
    const bool due = next && m_Date >= next->GetDate();
    if (!due) {
        const int32_t passed = static_cast<int32_t>(m_nGameTicks - m_nLastGameTicks);
        // At 100 ticks a day, 25 passed ticks add 0.25.
        m_fDayFraction += static_cast<float>(passed) / static_cast<float>(m_nTicksPerDay);
    }
    // Also updated when work is due, so the ticks that passed meanwhile are dropped and not owed
    // as days.
    m_nLastGameTicks = m_nGameTicks;
    // A day's dated work is done before the next day begins, even when the
    // clock is behind.
    if (due)
        return 0;

    // One day per poll: a step of several days would run the work dated
    // inside it on its last day, so a slow frame or a fast speed would
    // change the game. The days a slow frame owes (at most ten) follow on
    // the next frames.
    constexpr float kMostDaysOwed = 10.0f;
    // Cuts the whole days and keeps the fraction: 12.25 becomes 10.25.
    if (m_fDayFraction > kMostDaysOwed)
        m_fDayFraction = kMostDaysOwed + (m_fDayFraction - static_cast<float>(static_cast<int>(m_fDayFraction)));
    if (m_fDayFraction < 1.0f)
        return 0;
    m_fDayFraction -= 1.0f;
    auto* date = new CGXIntEvent(_CGXEVT_TIMER_DATE_, BASIC_CLIENT);
    date->GetData()->value = 1;
    PostGlobalEvent(date);
    return 0;
}

void CGXTimer::HandleAddDays(int days)
{
    const int oldMonth = m_Date.month;
    const int oldYear = m_Date.year;
    m_Date.AddDays(days);
    if (m_Date > kLastDate) {
        m_Date = kLastDate;
        // At the end of the calendar no month or year event is posted.
        return;
    }
    if (kFirstDate > m_Date)
        m_Date = kFirstDate;
    if (!CGXGame::IsHost())
        return;
    if (m_Date.month != oldMonth) {
        auto* month = new CGXTimerEvent(_CGXEVT_TIMER_MONTH_, ALLID);
        month->GetData()->date = m_Date;
        PostGlobalEvent(month);
    }
    if (m_Date.year != oldYear) {
        auto* year = new CGXTimerEvent(_CGXEVT_TIMER_YEAR_, ALLID);
        year->GetData()->date = m_Date;
        PostGlobalEvent(year);
        PostGlobalEvent(new CGXGenericEvent(kNewYearEvent, ALLID));
    }
}

void CGXTimer::SetDate(const CDate& date)
{
    m_Date = date;
    // The tick base must be set first, because ConvertToTicks reads it.
    SessionHooks::SetDateTickBase(SessionHooks::GetScenarioStartDate(), m_nTicksPerDay);
    m_nGameTicks = static_cast<uint32_t>(date.ConvertToTicks());
}

void CGXTimer::RestartTimer()
{
    if (!CGXGame::InGame())
        return;
    if (gpGame && gpGame->m_bWaitingForTimer)
        return;
    if (LocalPlayerExists() && gLocalPlayer.Paused && gLocalPlayer.Paused())
        return;
    // TimerAction counts game ticks again from its next call; animation ticks never stopped.
    m_bRun = 1;
}

int InitTimer(int milliseconds)
{
    gpTimer = new CGXTimer(milliseconds);
    gpTimer->StartTimer();
    // Without the platform's timer the clock never ticks; start-up treats
    // that as fatal.
    return gpTimer->m_pTimer ? 1 : 0;
}

void KillTimer()
{
    if (!gpTimer)
        return;
    if (!gpTimer->m_pTimer)
        _AssertRelease("Timer didn't shut down properly\r\n");
    RemoveEventLoopTimer(gpTimer->m_pTimer);
    DisposeEventLoopTimerUPP(gpTimer->m_pTimerUPP);
    // Cleared before the delete, or the destructor would remove and dispose of both a second time.
    gpTimer->m_pTimer = nullptr;
    gpTimer->m_pTimerUPP = nullptr;
    delete gpTimer;
    gpTimer = nullptr;
}
