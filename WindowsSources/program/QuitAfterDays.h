// The headless soak aid: with VT2_QUIT_AFTER_DAYS=N (N > 0) the program
// starts a single-player game of the sample scenario with Spain (seed 4711)
// from its first front-end frame, as the single-player page's start button
// would, closes the start box, lets the clock run at the top speed as fast
// as frames can be made (one game day a frame, no frame sleep) and, once N
// game days have passed, closes its window the way the close button does,
// so the program ends through the normal shutdown. Every 90 game days it
// writes a line "quit-after-days: day D rss K kB" to the standard error
// stream, so that a soak test can watch the memory the program holds.
#pragma once

constexpr const char* kQuitAfterDaysVariable = "VT2_QUIT_AFTER_DAYS";

namespace QuitAfterDays {
// The number of days asked for, 0 when the aid is off.
int Days();
// The front end's frame: hands the game over once.
void FrontEndStep();
// The game's frame, before the clock is polled: advances the clock, counts
// the days and asks for the end.
void GameStep();
}  // namespace QuitAfterDays
