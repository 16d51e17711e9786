/*
 * Runs timers, the tick clock and frame pacing for a program that drives its own main loop.
 * Installed timers wait in one list until RunDueEventLoopTimers() is called, and their procedures
 * run on the calling thread with the list's lock held. Procedures may install and remove timers,
 * which is why the mutex is recursive and deletion waits until no round is running. The
 * replaceable loop clock serves eventLoopMs() and FramePacer, while timers go by
 * Windows::GetTickCount() or the time passed in.
 */
#include "WindowsCompat/EventLoop.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <list>
#include <mutex>

#include "WindowsCompat/Time.h"

struct OpaqueEventLoopTimerRef {
  EventLoopTimerUPP procedure;
  void* userData;
  std::uint32_t nextMs;
  std::uint32_t intervalMs;  // 0: fires once
  bool removed;
  // A timer that fires once stays installed (its owner still holds it and
  // removes it) but never fires again.
  bool spent;
};

namespace {
std::recursive_mutex gTimerMutex;
std::list<OpaqueEventLoopTimerRef*> gTimers;
std::uint32_t (*gModifierSource)() = nullptr;
void (*gSelectWindow)() = nullptr;
bool gInstallFails = false;
// Above 0 while timers are being fired: removed timers are then deleted
// after the round, not under the feet of the firing loop.
int gFiringDepth = 0;
// Sixtieths of a second: 500 ms give 30. The product is formed in 64 bits because 32 bits would
// overflow after about 20 hours.
std::uint32_t clockTicks() {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Windows::GetTickCount()) * 60 / 1000);
}
std::uint32_t (*gTickSource)() = &clockTicks;
// Only its address matters, as a non-null handle for the main loop.
int gMainLoopTag;

std::uint32_t toMs(EventTimerInterval seconds) {
  // Written as a negated comparison so that NaN also ends up as 0.
  if (!(seconds > 0)) return 0;
  // Rounds to the nearest millisecond: 0.0166 seconds become 17.
  double ms = std::floor(seconds * 1000.0 + 0.5);
  // Capped first, since converting a double beyond the range of the integer type is undefined.
  return ms > 4.0e9 ? 4000000000u : static_cast<std::uint32_t>(ms);
}

// Deletes the timers removed during a firing round (lock held, no round
// running).
void deleteRemovedTimers() {
  for (auto it = gTimers.begin(); it != gTimers.end();) {
    if ((*it)->removed) {
      delete *it;
      it = gTimers.erase(it);
    } else {
      ++it;
    }
  }
}
}  // namespace

EventLoopRef GetMainEventLoop() { return reinterpret_cast<EventLoopRef>(&gMainLoopTag); }
EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr procedure) { return procedure; }
void DisposeEventLoopTimerUPP(EventLoopTimerUPP) {}

OSStatus InstallEventLoopTimer(EventLoopRef, EventTimerInterval firstDelay, EventTimerInterval interval,
                               EventLoopTimerUPP procedure, void* userData, EventLoopTimerRef* outTimer) {
  if (procedure == nullptr || outTimer == nullptr || gInstallFails) return -1;
  auto* timer = new OpaqueEventLoopTimerRef{procedure, userData, Windows::GetTickCount() + toMs(firstDelay),
                                            toMs(interval), false, false};
  // A repeating timer with an interval below one millisecond runs once per frame.
  if (interval > 0 && timer->intervalMs == 0) timer->intervalMs = 1;
  std::lock_guard<std::recursive_mutex> lock(gTimerMutex);
  gTimers.push_back(timer);
  *outTimer = timer;
  return 0;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer) {
  std::lock_guard<std::recursive_mutex> lock(gTimerMutex);
  for (auto it = gTimers.begin(); it != gTimers.end(); ++it) {
    // Pointers are compared before anything is read through them, so a timer no longer in the list
    // just gives -1.
    if (*it == timer) {
      timer->removed = true;
      if (gFiringDepth == 0) {
        delete timer;
        gTimers.erase(it);
      }
      return 0;
    }
  }
  return -1;
}

std::uint32_t GetCurrentKeyModifiers() { return gModifierSource ? gModifierSource() : 0; }

std::uint32_t TickCount() { return gTickSource(); }
void SetTickCountSource(std::uint32_t (*source)()) { gTickSource = source ? source : &clockTicks; }

void RunDueEventLoopTimers() { Hollin::fireDueEventLoopTimers(Windows::GetTickCount()); }

// Fires one timer at once, whether or not it is due, and leaves its next due time unchanged.
void FireEventLoopTimer(EventLoopTimerRef timer) {
  if (timer == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(gTimerMutex);
  for (OpaqueEventLoopTimerRef* t : gTimers)
    if (t == timer && !t->removed) {
      if (t->intervalMs == 0) t->spent = true;
      // Keeps the timer's memory alive if its procedure removes the timer itself.
      ++gFiringDepth;
      t->procedure(t, t->userData);
      --gFiringDepth;
      break;
    }
  if (gFiringDepth == 0) deleteRemovedTimers();
}

void SetEventLoopTimerInstallFails(bool fails) { gInstallFails = fails; }

void SelectWindow(void*) {
  if (gSelectWindow) gSelectWindow();
}

namespace Hollin {

int fireDueEventLoopTimers(std::uint32_t nowMs) {
  std::lock_guard<std::recursive_mutex> lock(gTimerMutex);
  // The due timers are collected first, so a timer installed by a procedure waits for a later
  // round.
  std::list<OpaqueEventLoopTimerRef*> due;
  // The signed difference survives the wrap of the 32-bit clock: a timer set for 5 ms before the
  // wrap, seen 5 ms after it, gives 10 and is due.
  for (OpaqueEventLoopTimerRef* timer : gTimers)
    if (!timer->removed && !timer->spent && static_cast<std::int32_t>(nowMs - timer->nextMs) >= 0)
      due.push_back(timer);
  int fired = 0;
  ++gFiringDepth;
  for (OpaqueEventLoopTimerRef* timer : due) {
    // An earlier procedure of this round may have removed it; the memory is still valid because
    // deletion is deferred.
    if (timer->removed) continue;
    if (timer->intervalMs == 0) {
      // Set before the procedure runs, so a nested round does not find the same timer due again.
      timer->spent = true;
    } else {
      // A late timer fires once and keeps its rhythm from now on.
      timer->nextMs = nowMs + timer->intervalMs;
    }
    timer->procedure(timer, timer->userData);
    ++fired;
  }
  --gFiringDepth;
  if (gFiringDepth == 0) deleteRemovedTimers();
  return fired;
}

int eventLoopTimerCount() {
  std::lock_guard<std::recursive_mutex> lock(gTimerMutex);
  int count = 0;
  for (OpaqueEventLoopTimerRef* timer : gTimers)
    if (!timer->removed) ++count;
  return count;
}

namespace {
std::uint32_t clockMs() { return Windows::GetTickCount(); }
void sleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
std::uint32_t (*gLoopClock)() = &clockMs;
void (*gLoopSleep)(std::uint32_t) = &sleepMs;
}  // namespace

std::uint32_t eventLoopMs() { return gLoopClock(); }

// Each argument falls back to its own default when null, so a test can replace the clock, the
// sleep or both.
void setEventLoopClock(std::uint32_t (*now)(), void (*sleep)(std::uint32_t ms)) {
  gLoopClock = now ? now : &clockMs;
  gLoopSleep = sleep ? sleep : &sleepMs;
}

void FramePacer::endFrame() {
  const std::uint32_t now = gLoopClock();
  if (!started) {
    started = true;
    origin = now;
    frames = 0;
  }
  ++frames;
  // Counted from the origin rather than from the last frame, so rounding does not add up. At 60
  // frames per second, for example, the frames would end 16, 33 and 50 ms after it.
  const std::uint32_t due =
      origin + static_cast<std::uint32_t>(static_cast<std::uint64_t>(frames) * 1000 / kFramesPerSecond);
  const std::int32_t wait = static_cast<std::int32_t>(due - now);
  // A frame that is late by up to 250 ms skips the sleep and keeps the origin, so the following
  // frames catch up.
  if (wait > 0) {
    gLoopSleep(static_cast<std::uint32_t>(wait));
  } else if (wait < -250 || frames >= 1000000) {
    // Far behind (a long frame, a stopped process): a new rhythm from now.
    origin = now;
    frames = 0;
  }
}

void setKeyModifierSource(std::uint32_t (*source)()) { gModifierSource = source; }
void setSelectWindowHandler(void (*handler)()) { gSelectWindow = handler; }

}  // namespace Hollin
