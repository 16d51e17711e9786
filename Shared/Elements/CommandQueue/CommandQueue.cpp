/*
 * Keeps a mutex-guarded first-in, first-out list of bound calls and the event-loop timer that
 * drains it. append() pushes under the lock and makes sure the timer exists; TimerProc then runs
 * entries until none is left and calls idle(). The timer can only be made once gRunLoopCF is set,
 * so calls appended earlier wait for a later append() or setActive().
 */
#include "Elements/CommandQueue/CommandQueue.h"

namespace Hollin {

EventLoopRef gRunLoopCF = nullptr;

// Never destroyed: its timer, once made, lives as long as the event loop.
CommandQueue_MainThread& gDefaultQueue = *new CommandQueue_MainThread;

CommandQueue_Lockable::CommandQueue_Lockable() { pthread_mutex_init(&mMutex, nullptr); }

CommandQueue_Lockable::~CommandQueue_Lockable() { pthread_mutex_destroy(&mMutex); }

bool CommandQueue_Lockable::isEmpty() {
  pthread_mutex_lock(&mMutex);
  const bool empty = mEntries.empty();
  pthread_mutex_unlock(&mMutex);
  return empty;
}

bool CommandQueue_Lockable::run() {
  bool ran = false;
  for (;;) {
    pthread_mutex_lock(&mMutex);
    if (mEntries.empty()) {
      pthread_mutex_unlock(&mMutex);
      return ran;
    }
    // Copied and popped before the unlock, so that the call may itself push() without deadlocking
    // on the mutex.
    const CommandEntry entry = mEntries.front();
    mEntries.pop_front();
    pthread_mutex_unlock(&mMutex);
    entry.run();
    ran = true;
  }
}

void CommandQueue_Lockable::push(const CommandEntry& entry) {
  pthread_mutex_lock(&mMutex);
  mEntries.push_back(entry);
  pthread_mutex_unlock(&mMutex);
}

CommandQueue_MainThread::~CommandQueue_MainThread() {
  if (mTimer != nullptr) RemoveEventLoopTimer(mTimer);
}

void CommandQueue_MainThread::setActive(bool active) {
  if (mTimer == nullptr && gRunLoopCF != nullptr) {
    EventLoopTimerRef timer = nullptr;
    // When this fails mTimer stays null, and the next setActive() tries again.
    if (InstallEventLoopTimer(gRunLoopCF, mInterval, mInterval, &CommandQueue_MainThread::TimerProc, this, &timer) ==
        0)
      mTimer = timer;
  }
  mActive = active ? 1 : 0;
}

void CommandQueue_MainThread::TimerProc(EventLoopTimerRef, void* info) {
  if (info == nullptr) return;
  auto* queue = static_cast<CommandQueue_MainThread*>(info);
  queue->CommandQueue_Lockable::run();
  queue->idle();
}

void CommandQueue_MainThread::append(const CommandEntry& entry) {
  push(entry);
  setActive(true);
}

}  // namespace Hollin
