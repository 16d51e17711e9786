// A small stand-in game behind the game hooks, until the real start-up and
// frame tick exist: it opens its window in the size and mode of
// "settings.cfg", shows a cleared frame each tick, logs the window messages
// it receives and ends through its destroy message.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "WindowsCompat/WinUser.h"

namespace Hollin {

struct TestGame {
  // Installs the test game's entry points.
  static void install();

  // Everything the test game saw and did; tests read it.
  static std::vector<Windows::UINT> receivedMessages;
  static int ticks;
  static bool shutDown;
  static bool shutdownCalled;
  static uint8_t clearColour[3];
  // Called after each presented frame (tests read the frame back here).
  static std::function<void()> afterPresent;
  // Called at the start of every tick (tests inject input or quit here).
  static std::function<void(int tick)> onTick;

  // Starts over for a test: no messages, no ticks, no hooks, no intro movies.
  static void reset();
  // Whether the start-up plays the intro movies (on, until reset).
  static bool introMovies;
};

}  // namespace Hollin
