#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <pthread.h>
#include <string>
#include <thread>

#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/Stricmp.h"
#include "WindowsCompat/Threads.h"
#include "WindowsCompat/Time.h"
#include "WindowsCompat/Unknwn.h"

using namespace Windows;

namespace {

// What a thread saw of its own id at its very start.
struct IdProbe {
    DWORD recordedId = 0;  // written by CreateThread
    std::atomic<DWORD> seenRecorded{0};
    std::atomic<DWORD> seenCurrent{0};
    std::atomic<int> done{0};
};

DWORD probeProc(LPVOID argument) {
    auto* probe = static_cast<IdProbe*>(argument);
    probe->seenRecorded = probe->recordedId;
    probe->seenCurrent = GetCurrentThreadId();
    probe->done = 1;
    return 7;
}

void waitFor(const std::atomic<int>& flag) {
    while (!flag.load()) Sleep(1);
}

}  // namespace

TEST(Threads, IdIsRecordedBeforeTheThreadRuns) {
    const DWORD mine = GetCurrentThreadId();
    IdProbe first, second;
    HANDLE a = CreateThread(nullptr, 0, probeProc, &first, 0, &first.recordedId);
    HANDLE b = CreateThread(nullptr, 0, probeProc, &second, 0, &second.recordedId);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    waitFor(first.done);
    waitFor(second.done);
    EXPECT_NE(first.recordedId, 0u);
    EXPECT_NE(first.recordedId, second.recordedId);
    EXPECT_EQ(first.seenRecorded.load(), first.recordedId);
    EXPECT_EQ(first.seenCurrent.load(), first.recordedId);
    EXPECT_EQ(second.seenRecorded.load(), second.recordedId);
    EXPECT_EQ(second.seenCurrent.load(), second.recordedId);
    // This thread keeps the id it drew first, whatever the others drew since;
    // a thread the layer did not start draws one of its own, once.
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(GetCurrentThreadId(), mine);
    EXPECT_NE(mine, first.recordedId);
    EXPECT_NE(mine, second.recordedId);
    DWORD outside[2] = {0, 0};
    std::thread([&outside] {
        outside[0] = GetCurrentThreadId();
        outside[1] = GetCurrentThreadId();
    }).join();
    EXPECT_NE(outside[0], 0u);
    EXPECT_EQ(outside[0], outside[1]);
    EXPECT_NE(outside[0], mine);
    EXPECT_NE(outside[0], first.recordedId);
    EXPECT_NE(outside[0], second.recordedId);

    // Finished threads are not cancelled; their handles are freed (the leak
    // checker sees the rest).
    EXPECT_EQ(TerminateThread(a, 0), 1);
    DWORD code = 99;
    EXPECT_EQ(GetExitCodeThread(b, &code), 1);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(TerminateThread(nullptr, 0), 1);
}

TEST(Threads, ManyThreadsAllSeeTheirIdAtOnce) {
    constexpr int kCount = 32;
    IdProbe probes[kCount];
    HANDLE handles[kCount];
    for (int i = 0; i < kCount; ++i)
        handles[i] = CreateThread(nullptr, 0, probeProc, &probes[i], 0, &probes[i].recordedId);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_NE(handles[i], nullptr);
        waitFor(probes[i].done);
        EXPECT_EQ(probes[i].seenRecorded.load(), probes[i].recordedId) << i;
        EXPECT_EQ(TerminateThread(handles[i], 0), 1);
    }
}

TEST(Threads, ARefusedStartStartsNothingAndLaterStartsAreServed) {
    IdProbe served, refused, after;
    FailThreadStart(1);
    HANDLE first = CreateThread(nullptr, 0, probeProc, &served, 0, &served.recordedId);
    refused.recordedId = 77;
    HANDLE second = CreateThread(nullptr, 0, probeProc, &refused, 0, &refused.recordedId);
    HANDLE third = CreateThread(nullptr, 0, probeProc, &after, 0, &after.recordedId);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(refused.recordedId, 0u);
    ASSERT_NE(third, nullptr);
    waitFor(served.done);
    waitFor(after.done);
    EXPECT_EQ(refused.done.load(), 0) << "the refused procedure never ran";
    EXPECT_EQ(TerminateThread(first, 0), 1);
    EXPECT_EQ(TerminateThread(third, 0), 1);

    // A pending refusal can be called off.
    FailThreadStart(0);
    FailThreadStart(-1);
    IdProbe kept;
    HANDLE fourth = CreateThread(nullptr, 0, probeProc, &kept, 0, &kept.recordedId);
    ASSERT_NE(fourth, nullptr);
    waitFor(kept.done);
    EXPECT_EQ(TerminateThread(fourth, 0), 1);
}

TEST(Threads, TerminateStopsASleepingThread) {
    static std::atomic<int> started{0};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            started = 1;
            for (;;) Sleep(5);
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    waitFor(started);
    EXPECT_EQ(TerminateThread(thread, 0), 1);
}

TEST(Threads, AThreadThatIgnoresTerminationFreesItsHandleWhenItEnds) {
    static std::atomic<int> started{0};
    static std::atomic<int> release{0};
    static std::atomic<int> ended{0};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
            started = 1;
            while (!release.load()) std::this_thread::yield();
            ended = 1;
            return 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    waitFor(started);
    EXPECT_EQ(TerminateThread(thread, 0), 1);  // gives up; the thread runs on
    EXPECT_EQ(ended.load(), 0);
    release = 1;
    waitFor(ended);
    Sleep(50);  // let it end: the leak checker then sees whether the handle was freed
}

TEST(CriticalSections, AreRecursiveAndExcludeOtherThreads) {
    static CRITICAL_SECTION section;
    static std::atomic<int> otherEntered{0};
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);  // the owner enters again without blocking
    HANDLE other = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            EnterCriticalSection(&section);
            otherEntered = 1;
            LeaveCriticalSection(&section);
            return 0;
        },
        nullptr, 0, nullptr);
    ASSERT_NE(other, nullptr);
    Sleep(20);
    EXPECT_EQ(otherEntered.load(), 0);
    LeaveCriticalSection(&section);
    Sleep(20);
    EXPECT_EQ(otherEntered.load(), 0);  // still held once
    LeaveCriticalSection(&section);
    waitFor(otherEntered);
    EXPECT_EQ(TerminateThread(other, 0), 1);
    DeleteCriticalSection(&section);
    EXPECT_EQ(section.LockSemaphore, nullptr);
}

TEST(CriticalSections, GuardACounterAcrossThreads) {
    static CRITICAL_SECTION section;
    static long counter = 0;
    static std::atomic<int> finished{0};
    InitializeCriticalSection(&section);
    auto work = [](LPVOID) -> DWORD {
        for (int i = 0; i < 20000; ++i) {
            EnterCriticalSection(&section);
            counter = counter + 1;
            LeaveCriticalSection(&section);
        }
        ++finished;
        return 0;
    };
    HANDLE threads[4];
    for (HANDLE& t : threads) t = CreateThread(nullptr, 0, work, nullptr, 0, nullptr);
    while (finished.load() < 4) Sleep(1);
    for (HANDLE t : threads) TerminateThread(t, 0);
    EXPECT_EQ(counter, 80000);
    DeleteCriticalSection(&section);
}

TEST(Time, ClocksCountFromTheStartMoment) {
    LARGE_INTEGER frequency;
    EXPECT_EQ(QueryPerformanceFrequency(&frequency), 1);
    EXPECT_EQ(frequency.QuadPart, 1000000);

    initPerformanceCounter();
    Sleep(30);
    LARGE_INTEGER before;
    EXPECT_EQ(QueryPerformanceCounter(&before), 1);
    DWORD ticksBefore = GetTickCount();
    EXPECT_GE(before.QuadPart, 30000);
    EXPECT_GE(ticksBefore, 30u);
    EXPECT_GE(timeGetTime(), ticksBefore);
    EXPECT_GE(currentTime(), 0.03f);

    Sleep(50);
    EXPECT_GE(GetTickCount() - ticksBefore, 50u);
    LARGE_INTEGER after;
    QueryPerformanceCounter(&after);
    EXPECT_GE(after.QuadPart - before.QuadPart, 50000);

    initPerformanceCounter();  // a new start moment
    LARGE_INTEGER restarted;
    QueryPerformanceCounter(&restarted);
    EXPECT_LT(restarted.QuadPart, after.QuadPart);
}

// A benchmark holds the clock and steps it a frame at a time: every reader
// of the millisecond clocks, and the event loop's timers, see only the
// steps, however long the real time between them.
TEST(Time, AHeldClockMovesOnlyWhenItIsStepped) {
    static int fired = 0;
    // The clock runs again for the tests after this one, whatever fails.
    struct Release {
        ~Release() { Hollin::releaseClock(); }
    } release;
    // An hour past the start moment: far from anything the steady clock
    // reads in a test.
    Hollin::holdClockAt(3600000000);
    EventLoopTimerRef timer = nullptr;
    ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0.015, 0.015, [](EventLoopTimerRef, void*) { ++fired; },
                                    nullptr, &timer),
              0);
    Sleep(30);  // real time passes; the held clock does not
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    EXPECT_EQ(counter.QuadPart, 3600000000);
    EXPECT_EQ(GetTickCount(), 3600000u);
    EXPECT_EQ(timeGetTime(), 3600000u);
    EXPECT_FLOAT_EQ(currentTime(), 3600.0f);
    RunDueEventLoopTimers();
    EXPECT_EQ(fired, 0);

    Hollin::holdClockAt(3600016666);  // one frame at 60 a second
    EXPECT_EQ(GetTickCount(), 3600016u);
    QueryPerformanceCounter(&counter);
    EXPECT_EQ(counter.QuadPart, 3600016666);
    RunDueEventLoopTimers();
    EXPECT_EQ(fired, 1);
    RunDueEventLoopTimers();  // the timer's next moment is 15 ms on
    EXPECT_EQ(fired, 1);

    initPerformanceCounter();  // a new start moment moves nothing held
    EXPECT_EQ(GetTickCount(), 3600016u);
    Hollin::releaseClock();
    EXPECT_LT(GetTickCount(), 3600000u);  // the steady clock since the start moment
    RemoveEventLoopTimer(timer);
}

TEST(Time, SystemTimeIsLocalTime) {
    std::string oldTz = std::getenv("TZ") ? std::getenv("TZ") : "";
    bool hadTz = std::getenv("TZ") != nullptr;
    setenv("TZ", "XYZ-5", 1);  // five hours east of UTC
    tzset();
    SYSTEMTIME local;
    tm utc;
    for (int attempt = 0; attempt < 5; ++attempt) {  // retry across a second boundary
        time_t before = time(nullptr);
        GetSystemTime(&local);
        if (time(nullptr) != before) continue;
        gmtime_r(&before, &utc);
        break;
    }
    time_t shifted = timegm(&utc) + 5 * 3600;
    tm expected;
    gmtime_r(&shifted, &expected);
    EXPECT_EQ(local.wHour, expected.tm_hour);
    EXPECT_EQ(local.wDay, expected.tm_mday);
    EXPECT_EQ(local.wMonth, expected.tm_mon + 1);
    EXPECT_EQ(local.wYear, expected.tm_year + 1900);
    EXPECT_EQ(local.wDayOfWeek, expected.tm_wday);  // 0 is Sunday
    EXPECT_EQ(local.wMinute, expected.tm_min);
    EXPECT_LT(local.wMilliseconds, 1000);
    if (hadTz)
        setenv("TZ", oldTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Time, GiveOSTimeRunsTheIdleHookOnlyOnTheMainThread) {
    static std::atomic<int> hookCalls{0};
    static std::atomic<int> otherDone{0};
    Hollin::setMainThread();
    Hollin::setMainThreadIdleHook([] { ++hookCalls; });
    Sleep(0);
    EXPECT_EQ(hookCalls.load(), 1);
    HANDLE other = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            Sleep(1);
            otherDone = 1;
            return 0;
        },
        nullptr, 0, nullptr);
    while (!otherDone.load()) std::this_thread::yield();
    EXPECT_EQ(hookCalls.load(), 1);
    Hollin::setMainThreadIdleHook(nullptr);
    TerminateThread(other, 0);
}

TEST(Stricmp, AnswersMinusOneZeroOrOne) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"abc", "ABC", 0},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"abc", "ab", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"", "a", -1},
        {"a", "", 1},
        {"Zeta", "alpha", 1},   // far apart: still exactly 1
        {"alpha", "Zeta", -1},
        {"[", "A", -1},         // lowered before comparing: '[' < 'a'
        {"_", "a", -1},
        // Bytes from 0x80 up are not folded and sort before ASCII.
        {"\xC4", "\xC4", 0},
        {"\xE4", "\xC4", 1},
        {"\xC4", "\xE4", -1},
        {"\xC4", "a", -1},
        {"a", "\xC4", 1},
        {"ab", "ab\xC4", -1},   // a prefix sorts first
        {"ab\xC4", "AB", 1},
        {"\xFF", "\x80", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(stricmp(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(Threads, MutexHandleIsAReferenceCountedPlaceholder) {
    HANDLE mutex = CreateMutexA(nullptr, 0, "scheduler");
    ASSERT_NE(mutex, nullptr);
    auto* object = static_cast<IUnknown*>(mutex);
    EXPECT_EQ(object->AddRef(), 2u);
    object->Release();
    object->Release();  // the last reference frees it
}
