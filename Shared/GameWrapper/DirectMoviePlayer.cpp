/*
 * Forwards movie player calls to a command queue as operations bound to the player, so callers
 * return without waiting for the work. Deletion is queued too, and players awaiting it are kept in
 * a locked set that an exit handler empties if the queue never gets to them.
 */
#include "GameWrapper/DirectMoviePlayer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <set>

namespace Hollin {

std::vector<DirectMoviePlayer*> gAllStreams;

namespace {
// Players whose destruction is queued but has not run yet.
std::mutex gPendingLock;
std::set<DirectMoviePlayer*>* gPending = nullptr;

void freePending() {
  std::set<DirectMoviePlayer*> pending;
  {
    std::lock_guard<std::mutex> lock(gPendingLock);
    if (gPending == nullptr) return;
    // The set is emptied under the lock and walked after release, because _destroySelf takes the
    // same non-recursive mutex and erases from the shared set.
    pending.swap(*gPending);
  }
  for (DirectMoviePlayer* p : pending) p->_destroySelf(nullptr);
}
}  // namespace

DirectMoviePlayer::DirectMoviePlayer(CommandQueue_MainThread* queue) : mQueue(queue) {
  std::memset(&mFile, 0, sizeof(mFile));
}

DirectMoviePlayer::~DirectMoviePlayer() = default;

void DirectMoviePlayer::freeUnrunPlayersAtExit() { freePending(); }

void DirectMoviePlayer::queue(int (DirectMoviePlayer::*operation)(void*)) {
  mQueue->append(makeCommand(this, operation, 0));
}

int DirectMoviePlayer::continueOpen() {
  queue(&DirectMoviePlayer::_continueOpen);
  return 1;
}

void DirectMoviePlayer::prepareInOffscreen(int, int, void*, int, int) { queue(&DirectMoviePlayer::_prepareInOffscreen); }
void DirectMoviePlayer::prepareInDebugWindow(int, int) { queue(&DirectMoviePlayer::_prepareInDebugWindow); }
void DirectMoviePlayer::startPlaying() { queue(&DirectMoviePlayer::_startPlaying); }
void DirectMoviePlayer::stopPlaying() { queue(&DirectMoviePlayer::_stopPlaying); }

void DirectMoviePlayer::setPlayRate(float rate) {
  // Passes the float's bit pattern, not its converted value: 0.5 travels as 0x3F000000, where a
  // plain integer conversion would give 0.
  mQueue->append(makeCommand(this, &DirectMoviePlayer::_setPlayRate, std::uintptr_t{std::bit_cast<std::uint32_t>(rate)}));
}

void DirectMoviePlayer::setVolume(float volume) {
  mQueue->append(makeCommand(this, &DirectMoviePlayer::_setVolume, std::uintptr_t{std::bit_cast<std::uint32_t>(volume)}));
}

// Answers 0 for result -43, -1 for other lookup failures, and 1 once opening is queued, which does
// not yet mean it succeeded.
int DirectMoviePlayer::openFile(const char* path) {
  std::memset(&mFile, 0, sizeof(mFile));
  const int found = NativePathNameToFileRef(path, &mFile);
  if (found == -43) return 0;
  if (found != 0) return -1;
  return continueOpen();
}

// Call once, and do not use the player afterwards.
void DirectMoviePlayer::Delete() {
  stopPlaying();
  gAllStreams.erase(std::remove(gAllStreams.begin(), gAllStreams.end(), this), gAllStreams.end());
  mRegistered = false;
  {
    std::lock_guard<std::mutex> lock(gPendingLock);
    if (gPending == nullptr) {
      gPending = new std::set<DirectMoviePlayer*>;
      std::atexit(&freePending);
    }
    // Must precede queueing the destruction; inserted later, the pointer could already be dangling
    // and be destroyed again at exit.
    gPending->insert(this);
  }
  queue(&DirectMoviePlayer::_destroySelf);
}

int DirectMoviePlayer::_destroySelf(void*) {
  {
    std::lock_guard<std::mutex> lock(gPendingLock);
    if (gPending) gPending->erase(this);
  }
  cleanupSubclass();
  delete this;
  return 1;
}

}  // namespace Hollin
