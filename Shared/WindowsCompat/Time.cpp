/*
 * Serves the Win32 tick, counter and seconds clocks from one microsecond count, taken from the
 * steady clock relative to a shared start moment, or from a held value while one is set.
 * GetSystemTime stands apart and reads the system's wall clock. The sleep calls all end in
 * giveOSTime, which sleeps in real time even while the clock is held, so a held clock does not
 * advance across a Sleep.
 */
#include "WindowsCompat/Time.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <sys/time.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds of the steady clock at the start moment; 0 until taken.
std::atomic<std::int64_t> gStartupDate{0};

std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

// The held clock's microseconds, or -1 while the steady clock runs.
std::atomic<std::int64_t> gHeldMicros{-1};

std::int64_t microsSinceStart() {
    const std::int64_t held = gHeldMicros.load(std::memory_order_relaxed);
    if (held >= 0) return held;
    std::int64_t start = gStartupDate.load();
    if (start == 0) {
        std::int64_t now = nowMicros();
        // The first caller fixes the start moment; others use it.
        if (gStartupDate.compare_exchange_strong(start, now)) return 0;
    }
    // A lost exchange has loaded the winner's moment into `start`, so the difference is right on
    // that path too.
    return nowMicros() - start;
}

std::atomic<Hollin::IdleHook> gIdleHook{nullptr};
std::thread::id gMainThread = std::this_thread::get_id();  // the thread of program start

struct TakeStartMoment {
    TakeStartMoment() { microsSinceStart(); }
} gTakeStartMoment;

}  // namespace

namespace Windows {

// While the clock is held, the new start shows only after releaseClock.
void initPerformanceCounter() { gStartupDate.store(nowMicros()); }

void donePerformanceCounter() {}

// The cast keeps the low 32 bits: 4,294,967,296 ms, about 49.7 days, reads as 0 again.
DWORD GetTickCount() { return DWORD(std::uint64_t(microsSinceStart() / 1000)); }

DWORD timeGetTime() { return GetTickCount(); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (counter) counter->QuadPart = microsSinceStart();
    return 1;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency) frequency->QuadPart = 1000000;
    return 1;
}

// Float steps widen with time: from 131,072 s on, neighbouring values lie 1/64 s apart.
float currentTime() { return float(double(microsSinceStart()) / 1e6); }

void GetSystemTime(SYSTEMTIME* time) {
    if (!time) return;
    timeval now;
    gettimeofday(&now, nullptr);
    tm local;
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    time->wYear = WORD(local.tm_year + 1900);
    time->wMonth = WORD(local.tm_mon + 1);
    time->wDayOfWeek = WORD(local.tm_wday);
    time->wDay = WORD(local.tm_mday);
    time->wHour = WORD(local.tm_hour);
    time->wMinute = WORD(local.tm_min);
    time->wSecond = WORD(local.tm_sec);
    time->wMilliseconds = WORD(now.tv_usec / 1000);
}

void Sleep(DWORD milliseconds) { Hollin::giveOSTime(long(milliseconds)); }

DWORD SleepEx(DWORD milliseconds, BOOL) {
    Hollin::giveOSTime(long(milliseconds));
    return 0;
}

}  // namespace Windows

namespace Hollin {

void giveOSTime(long milliseconds) {
    // The hook comes before the zero check, so Sleep(0) on the main thread still runs it.
    if (isMainThread()) {
        if (IdleHook hook = gIdleHook.load()) hook();
    }
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Negative values mean "not held" in gHeldMicros, so a negative request holds at 0.
void holdClockAt(std::int64_t micros) { gHeldMicros.store(micros < 0 ? 0 : micros); }

void releaseClock() { gHeldMicros.store(-1); }

void setMainThreadIdleHook(IdleHook hook) { gIdleHook.store(hook); }

void setMainThread() { gMainThread = std::this_thread::get_id(); }

bool isMainThread() { return std::this_thread::get_id() == gMainThread; }

}  // namespace Hollin
