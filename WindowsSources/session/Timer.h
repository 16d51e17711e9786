// CGXTimer: the game clock. A repeating 15 ms platform timer counts ticks;
// game ticks count only while the clock runs and the local player has not
// stopped time. Once per frame the clock is polled: every object hears how
// many animation ticks passed, and the host turns game ticks into game days
// at the current speed and broadcasts them one day per poll as a date event. Every
// machine advances its date when that event arrives; the host then announces
// new months and years. The date stays between the first day of 1419 and the
// first day of 1820.
#pragma once

#include <cstdint>

#include "session/Date.h"
#include "WindowsCompat/EventLoop.h"

class CGXEvent;

// Ticks per game day for the speed index 0 to 7.
extern const int32_t GameSpeed[8];

// The event without payload that the host's clock posts to everybody right
// after the year event: it closes the year's books on every machine.
inline constexpr int kNewYearEvent = 192;

class CGXTimer {
public:
    explicit CGXTimer(int milliseconds);
    // Removes a timer that is still installed.
    virtual ~CGXTimer();

    // The clock hears every event to everybody; it takes none.
    virtual int Update(CGXEvent*) { return 0; }

    void StartTimer();
    int Poll();
    void HandleAddDays(int days);
    void SetDate(const CDate& date);
    void RestartTimer();

    const CDate& GetDate() const { return m_Date; }
    // The first and the last day the date can reach.
    static const CDate& FirstDate();
    static const CDate& LastDate();
    int IsRunning() const { return m_bRun; }
    void SetRunning(int run) { m_bRun = run ? 1 : 0; }

    // The speed index of the player settings (word 582), kept within 0..7.
    static int SpeedIndex();

    int32_t m_nTicksPerDay = 66;
    uint32_t m_nGameTicks = 0;
    uint32_t m_nLastGameTicks = 0;
    float m_fDayFraction = 0.0f;
    CDate m_Date;
    int32_t m_bRun = 0;
    uint32_t m_nAnimTicks = 0;
    uint32_t m_nLastAnimTicks = 0;
    int32_t m_nTickLength;
    EventLoopTimerUPP m_pTimerUPP = nullptr;
    EventLoopTimerRef m_pTimer = nullptr;

    // Statics of TimerAction, shared by every clock of the run.
    static uint32_t mLastTimerActionTime;
    static uint32_t mLastTickRest;
};

extern CGXTimer* gpTimer;

// The game's date: the clock's, or no date (all zero) while there is none.
CDate Today();

// Creates and starts the clock; answers 1, or 0 when the platform gave it no
// timer (the clock then exists but never ticks).
int InitTimer(int milliseconds);
// Stops and destroys the clock. A clock whose timer was never installed is
// the fatal error "Timer didn't shut down properly\r\n".
void KillTimer();
// The platform timer's callback (userData: the tick length in milliseconds).
void TimerAction(EventLoopTimerRef timer, void* userData);

// Where TimerAction takes the millisecond time from (tests set their own).
using TimerClock = uint32_t (*)();
void SetTimerClock(TimerClock clock);
