// The toolkit services the game's clock and start-up use: event-loop timers,
// the keyboard modifiers, the 1/60-second tick count and bringing the main
// window to the front. Timers are fired by the application shell on the main
// thread between frames, never inside game code.
#pragma once

#include <cstdint>

typedef std::int32_t OSStatus;
typedef double EventTimerInterval;  // seconds
struct OpaqueEventLoopRef;
typedef OpaqueEventLoopRef* EventLoopRef;
struct OpaqueEventLoopTimerRef;
typedef OpaqueEventLoopTimerRef* EventLoopTimerRef;
typedef void (*EventLoopTimerProcPtr)(EventLoopTimerRef timer, void* userData);
typedef EventLoopTimerProcPtr EventLoopTimerUPP;

EventLoopRef GetMainEventLoop();
EventLoopTimerUPP NewEventLoopTimerUPP(EventLoopTimerProcPtr procedure);
void DisposeEventLoopTimerUPP(EventLoopTimerUPP procedure);
// A repeating timer (interval 0: fires once, and stays installed until it
// is removed). Answers 0, or -1 for a missing procedure or output.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval firstDelay, EventTimerInterval interval,
                               EventLoopTimerUPP procedure, void* userData, EventLoopTimerRef* outTimer);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);

// The keyboard modifiers; bit 0x800 is the Option (Alt) key.
std::uint32_t GetCurrentKeyModifiers();
constexpr std::uint32_t kOptionKeyModifier = 0x800;
// Ticks of 1/60 second since start-up.
std::uint32_t TickCount();
// Replaces the tick source (tests); nullptr restores the clock.
void SetTickCountSource(std::uint32_t (*source)());

// Fires the due timers now (the shell does this between frames).
void RunDueEventLoopTimers();
// Fires one timer at once (tests).
void FireEventLoopTimer(EventLoopTimerRef timer);
// Test hook: while set, InstallEventLoopTimer fails.
void SetEventLoopTimerInstallFails(bool fails);
// Brings the main window to the front.
void SelectWindow(void* window);

namespace Hollin {

// Fires every timer that is due at `nowMs` (milliseconds of GetTickCount);
// a timer removed by another timer's procedure does not fire. Answers the
// number of timers fired. Called by the shell between frames.
int fireDueEventLoopTimers(std::uint32_t nowMs);
// Number of installed timers.
int eventLoopTimerCount();

// The event loop's clock in milliseconds (GetTickCount unless replaced).
std::uint32_t eventLoopMs();
// Replaces the event loop's clock and the way a paced loop sleeps (tests run
// loops on a clock of their own); nullptr restores each.
void setEventLoopClock(std::uint32_t (*now)(), void (*sleep)(std::uint32_t ms));

// Paces a frame loop that waits on input to at most 60 frames a second,
// whatever the display does: without vertical sync (offscreen or virtual
// displays, software drawing) such a loop would otherwise spin at full
// speed. Each endFrame() sleeps, on the event loop's clock, what is left of
// the frame's 1/60 second; a loop that falls far behind starts a new rhythm
// instead of racing to catch up.
class FramePacer {
 public:
  static constexpr std::uint32_t kFramesPerSecond = 60;
  void endFrame();

 private:
  bool started = false;
  std::uint32_t origin = 0;
  std::uint32_t frames = 0;
};

// The shell tells the toolkit services how to read the modifiers and how to
// raise its window.
void setKeyModifierSource(std::uint32_t (*source)());
void setSelectWindowHandler(void (*handler)());

}  // namespace Hollin
