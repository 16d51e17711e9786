#include "WindowsCompat/Threads.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

#include "Elements/Logging.h"
#include "WindowsCompat/IUnknownImp.h"

namespace Windows {

namespace {

std::atomic<DWORD> gNextThreadId{1};
// Starts still served before the refused one; -1 when none is to be refused.
std::atomic<int> gStartsBeforeFailure{-1};

// True for the one start FailThreadStart asked to refuse.
bool refuseThisStart() {
    int left = gStartsBeforeFailure.load();
    while (left >= 0 && !gStartsBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
}
thread_local DWORD tCurrentThreadId = 0;

DWORD newThreadId() {
    DWORD id = gNextThreadId.fetch_add(1);
    if (id == 0) id = gNextThreadId.fetch_add(1);  // after wrapping: 0 is never an id
    return id;
}

// The object behind a thread handle.
class WindowsThread {
public:
    static constexpr std::uint32_t kMarker = 0x1001BEEF;
    // Values of `finished`.
    static constexpr int kRunning = 0;
    static constexpr int kFinished = 1;   // the clean-up has run
    static constexpr int kAbandoned = 2;  // the thread frees the object itself when it ends

    WindowsThread(LPTHREAD_START_ROUTINE procedure_, LPVOID argument_, DWORD id_)
        : marker(kMarker), finished(kRunning), procedure(procedure_), argument(argument_), id(id_) {
        if (pthread_create(&thread, nullptr, MainProc, this) != 0)
            throw std::runtime_error("cannot start thread");
    }

    // The same cancellation attempts as TerminateThread; a finished thread is
    // joined so its resources go back to the system. An object that its own
    // thread frees does neither.
    ~WindowsThread() {
        if (!freedByOwnThread && requestStop()) pthread_join(thread, nullptr);
    }

    // Requests cancellation up to 201 times, 10 microseconds apart, until
    // the thread's clean-up has run. True when it has.
    bool requestStop() {
        for (int attempt = 0; attempt < 201 && finished.load() != kFinished; ++attempt) {
            pthread_cancel(thread);
            usleep(10);
        }
        return finished.load() == kFinished;
    }

    // For a thread that did not stop: it keeps running (the cancellation
    // stays requested) and frees this object when it ends. When it has
    // ended in the meantime, the object is freed here.
    void releaseWhenEnded() {
        const pthread_t own = thread;  // the object may be gone once handed over
        int expected = kRunning;
        if (finished.compare_exchange_strong(expected, kAbandoned)) {
            pthread_detach(own);
        } else {
            delete this;
        }
    }

private:
    static void* MainProc(void* object) {
        auto* self = static_cast<WindowsThread*>(object);
        tCurrentThreadId = self->id;
        pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, nullptr);
        DWORD result = 0;
        pthread_cleanup_push(CleanupProc, self);
        result = self->procedure(self->argument);
        pthread_cleanup_pop(1);
        return reinterpret_cast<void*>(std::uintptr_t(result));
    }

    // Runs when the procedure returns or the thread is cancelled. Nothing
    // touches the object after `finished` is raised, unless the handle was
    // given up: then the thread frees it here.
    static void CleanupProc(void* object) {
        auto* self = static_cast<WindowsThread*>(object);
        if (self->finished.exchange(kFinished) == kAbandoned) {
            self->freedByOwnThread = true;
            delete self;
        }
    }

    pthread_t thread;
    [[maybe_unused]] std::uint32_t marker;
    std::atomic<int> finished;
    LPTHREAD_START_ROUTINE procedure;
    LPVOID argument;
    DWORD id;
    bool freedByOwnThread = false;
};

// Handle of CreateMutexA: a reference count and nothing else.
class MutexPlaceholder : public Hollin::IUnknownImp {};

std::recursive_mutex* lockOf(CRITICAL_SECTION* section) {
    return section ? static_cast<std::recursive_mutex*>(section->LockSemaphore) : nullptr;
}

}  // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES*, DWORD, LPTHREAD_START_ROUTINE procedure, LPVOID argument,
                    DWORD, DWORD* threadId) {
    if (!procedure || refuseThisStart()) {
        if (threadId) *threadId = 0;
        return nullptr;
    }
    DWORD id = newThreadId();
    // The new thread may read the id through this pointer at once.
    if (threadId) *threadId = id;
    try {
        return new WindowsThread(procedure, argument, id);
    } catch (const std::exception&) {
        if (threadId) *threadId = 0;
        return nullptr;
    }
}

void FailThreadStart(int skipped) { gStartsBeforeFailure.store(skipped < 0 ? -1 : skipped); }

BOOL TerminateThread(HANDLE handle, DWORD) {
    if (!handle) return 1;
    auto* thread = static_cast<WindowsThread*>(handle);
    if (thread->requestStop()) {
        delete thread;
    } else {
        // Still running (no cancellation point reached): freeing the object
        // under it would corrupt memory, so the thread frees it when it ends.
        thread->releaseWhenEnded();
    }
    return 1;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    if (exitCode) *exitCode = 0;
    if (handle) TerminateThread(handle, 0);
    return 1;
}

DWORD GetCurrentThreadId() {
    if (tCurrentThreadId == 0) tCurrentThreadId = newThreadId();
    return tCurrentThreadId;
}

void InitializeCriticalSection(CRITICAL_SECTION* section) {
    if (!section) return;
    section->LockSemaphore = new std::recursive_mutex;
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
    std::recursive_mutex* lock = lockOf(section);
    if (!lock) {
        HX_assert_failed("section->LockSemaphore", __FILE__, __LINE__);
        return;
    }
    lock->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    std::recursive_mutex* lock = lockOf(section);
    if (!lock) {
        HX_assert_failed("section->LockSemaphore", __FILE__, __LINE__);
        return;
    }
    lock->unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    if (!section) return;
    delete lockOf(section);
    section->LockSemaphore = nullptr;
}

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL, const char*) {
    return static_cast<IUnknown*>(new MutexPlaceholder);
}

}  // namespace Windows
