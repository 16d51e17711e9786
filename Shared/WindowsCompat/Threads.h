// Win32 threads, critical sections and mutex handles on POSIX threads.
#pragma once

#include "WindowsCompat/WinTypes.h"

namespace Windows {

// Starts `procedure(argument)` at once on a new thread (security, stack size
// and flags are ignored). Before the thread runs, *threadId (when not null)
// receives its id: a project-assigned 32-bit number, never 0. Answers the
// thread's handle, or 0 when no thread could be started.
HANDLE CreateThread(SECURITY_ATTRIBUTES* security, DWORD stackSize,
                    LPTHREAD_START_ROUTINE procedure, LPVOID argument, DWORD flags,
                    DWORD* threadId);

// For tests of what callers do when the system has no thread to give: the
// start after the next `skipped` ones answers 0 (id 0) and starts nothing;
// later starts are served again. A negative count cancels a pending failure.
void FailThreadStart(int skipped);

// Asks the thread to stop and frees its handle once it has ended; 1.
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
// Stores 0 as the exit code, then does what TerminateThread does; 1.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// The calling thread's id: the id CreateThread reported for threads it
// started; other threads (the main thread first) get a fresh number on
// their first call.
DWORD GetCurrentThreadId();

// Recursive critical sections: the owning thread may enter again.
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

// A placeholder handle with a reference count of 1 and no locking behaviour.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* security, BOOL initialOwner, const char* name);

}  // namespace Windows
