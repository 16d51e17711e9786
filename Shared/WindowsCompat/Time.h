// Win32 clocks, system time and sleeping.
#pragma once

#include <cstdint>

#include "WindowsCompat/WinTypes.h"

namespace Windows {

// Takes the current moment as the start of GetTickCount, timeGetTime and
// QueryPerformanceCounter (also taken at program start).
void initPerformanceCounter();
void donePerformanceCounter();

// Milliseconds since the start moment, wrapping at 2^32.
DWORD GetTickCount();
DWORD timeGetTime();
// Microseconds since the start moment; always 1.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
// 1,000,000; always 1.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
// Seconds since the start moment.
float currentTime();

// The current date and time in the user's LOCAL time zone (not UTC).
void GetSystemTime(SYSTEMTIME* time);

// Both hand over to Hollin::giveOSTime.
void Sleep(DWORD milliseconds);
DWORD SleepEx(DWORD milliseconds, BOOL alertable);

}  // namespace Windows

namespace Hollin {

// Holds GetTickCount, timeGetTime, QueryPerformanceCounter and currentTime
// at `micros` past the start moment (0 or more) until the next call: a
// benchmark steps the held clock by the time of one frame, so that what its
// frames show follows from how many frames it drew, never from how fast the
// machine drew them. releaseClock lets them follow the steady clock again.
// What measures real time (the shell's SDL ticks, std::chrono) is untouched.
void holdClockAt(std::int64_t micros);
void releaseClock();

// On the main thread first runs the main-thread idle hook (if installed);
// returns at once for 0; otherwise the calling thread sleeps that long.
void giveOSTime(long milliseconds);

// The application shell installs the hook that giveOSTime runs on the main
// thread, and names the main thread (the thread that calls setMainThread).
using IdleHook = void (*)();
void setMainThreadIdleHook(IdleHook hook);
void setMainThread();
bool isMainThread();

}  // namespace Hollin
