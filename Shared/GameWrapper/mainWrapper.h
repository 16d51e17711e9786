// Process-wide pieces of the application shell: the OS-access lock, the
// event pump used outside the frame loop, game suspension, memory pools of
// emulated threads, the paging watcher and the bridges from the game's
// start-up to the settings dialog.
#pragma once

namespace Windows {
typedef void* OpaqueMemPool;
// Autorelease pools do not exist on this platform: both do nothing.
OpaqueMemPool startMemoryPool();
void cleanMemoryPool(OpaqueMemPool pool);
}  // namespace Windows

namespace Hollin {

// 1 until the frame loop starts the game.
extern int gNormalEvents;
// The frame loop ticks the game only while this is set.
extern int gGameActive;

// Gives the system 10 ms (the long form is in WindowsCompat/Time.h).
void giveOSTime();

// The recursive OS-access lock; nested pairs are allowed on one thread.
void beginOSAccess();
void endOSAccess();

// Dispatches pending desktop events, without waiting, for `ms` milliseconds
// (at least once).
void ProcessEventsForMs(int ms);

void suspendGameThread(bool active);

// Queues the window-close request a user's close button gives the main
// window (the headless self-check ends this way).
void requestMainWindowClose();

// Runs the modal settings dialog on a settings file; 0 when cancelled.
int showGX2SettingsDialog(const char* path);

void flagNextLoopLikelyHashing();
int loadingWatchMemHashing();
int loopedWatchMemHashing();
// The page-in counter the paging watcher samples; tests replace it.
void setPageInCounter(unsigned long long (*counter)());

}  // namespace Hollin
