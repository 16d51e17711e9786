/*
 * Keeps the game's window messages in one mutex-guarded queue and pauses the game thread on
 * request. Messages are appended by addWindowMessage and leave at the front, and DispatchMessageA
 * hands a fetched one to gameWindProc. A peek at an empty queue passes goodSuspendPoint, which
 * waits there for as long as setGameSuspended holds the suspend lock.
 */
#include <pthread.h>

#include <atomic>
#include <deque>
#include <mutex>

#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/WinUser.h"

namespace Windows {

namespace {
std::deque<tagMSG> gWindowMessageQ;
// Not recursive: nothing that runs while it is held may add a message.
pthread_mutex_t gQueueMutex = PTHREAD_MUTEX_INITIALIZER;
int gQuitRaised = 0;

struct QueueLock {
  QueueLock() { pthread_mutex_lock(&gQueueMutex); }
  ~QueueLock() { pthread_mutex_unlock(&gQueueMutex); }
};
}  // namespace

// The mutex is statically initialised, so messages may be added before this.
void startupWindowMessages() {}
void cleanupWindowMessages() {}

void addWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  tagMSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  QueueLock lock;
  gWindowMessageQ.push_back(msg);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  addWindowMessage(hwnd, message, wParam, lParam);
  return 1;
}

void PostQuitMessage(int) {
  {
    // The inner block gives the lock back before addWindowMessage takes it again; held across that
    // call, the non-recursive mutex would hang the thread.
    QueueLock lock;
    gQuitRaised = 1;
  }
  addWindowMessage(nullptr, WM_QUIT, 0, 0);
}

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT removeFlag) {
  bool empty;
  {
    QueueLock lock;
    empty = gWindowMessageQ.empty();
    if (!empty) {
      if (msg) *msg = gWindowMessageQ.front();
      if (removeFlag == PM_REMOVE) gWindowMessageQ.pop_front();
    }
  }
  // The suspend point may block for long, so it is passed only after the queue lock is released
  // and other threads can still post.
  if (empty) {
    Hollin::goodSuspendPoint();
    return 0;
  }
  return 1;
}

BOOL GetMessageA(MSG* msg, HWND, UINT, UINT) {
  QueueLock lock;
  if (gQuitRaised) {
    gQuitRaised = 0;
    return 0;
  }
  if (gWindowMessageQ.empty()) return 0;
  if (msg) *msg = gWindowMessageQ.front();
  gWindowMessageQ.pop_front();
  return 1;
}

BOOL TranslateMessage(const MSG*) { return 0; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr) return 0;
  return gameWindProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL IsDialogMessageA(HWND, MSG*) { return 0; }

void clearWindowMessages() {
  QueueLock lock;
  if (!gWindowMessageQ.empty()) gWindowMessageQ.pop_front();
}

void sendWindowMessages(WNDPROC procedure) {
  for (;;) {
    tagMSG msg;
    {
      QueueLock lock;
      if (gWindowMessageQ.empty()) return;
      msg = gWindowMessageQ.front();
      gWindowMessageQ.pop_front();
    }
    if (procedure) procedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
}

size_t queuedWindowMessageCount() {
  QueueLock lock;
  return gWindowMessageQ.size();
}

}  // namespace Windows

namespace Hollin {

namespace {
std::mutex gSuspendLock;
// Read and written by the game thread and by the thread that suspends it.
std::atomic<int> gIsSuspended{0};
std::atomic<int> gWasSuspended{0};
}  // namespace

bool goodSuspendPoint() {
  gIsSuspended = 1;
  // Taking the lock and releasing it at once is the wait itself: it blocks only while
  // setGameSuspended(true) holds the lock.
  gSuspendLock.lock();
  gSuspendLock.unlock();
  // Reads and clears the mark in one step, so a suspension is reported by one call only.
  int was = gWasSuspended.exchange(0);
  gIsSuspended = 0;
  return was != 0;
}

void setGameSuspended(bool suspended) {
  if (suspended) {
    // The lock stays held until the matching call with false. A std::mutex must be released by the
    // thread that took it and not taken twice by it, so the calls must pair up on one thread.
    gSuspendLock.lock();
    gWasSuspended = 1;
  } else {
    gSuspendLock.unlock();
  }
}

}  // namespace Hollin
