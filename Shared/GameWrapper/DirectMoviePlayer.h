// A movie-player facade whose operations may be called from any thread:
// each one that would touch the movie toolkit becomes a command run later on
// the main thread through the main-thread command queue. The commands do
// nothing here; Delete frees the player when the queue runs.
#pragma once

#include <vector>

#include "Elements/CommandQueue/CommandQueue.h"
#include "GameWrapper/MoviePlayer.h"

namespace Hollin {

class DirectMoviePlayer {
 public:
  explicit DirectMoviePlayer(CommandQueue_MainThread* queue = &gDefaultQueue);

  virtual void Delete();
  virtual int openFile(const char* path);
  virtual void prepareInOffscreen(int width, int height, void* buffer, int rowBytes, int depth);
  virtual void prepareInDebugWindow(int width, int height);
  virtual void prepareInNowhere() {}
  virtual void idle() {}
  virtual float getMovieLength() { return mLength; }
  virtual void setStartSegment(float t) { mStart = t; }
  virtual void setEndSegment(float t) { mEnd = t; }
  virtual void gotoStart() {
    mStart = 0.0f;
    mEnd = mLength;
  }
  virtual float getPosition() { return 0.0f; }
  virtual bool isPlaying() { return mPlaying; }
  virtual void startPlaying();
  virtual void stopPlaying();
  virtual void setPlayRate(float rate);
  virtual void setVolume(float volume);
  virtual int continueOpen();
  virtual void cleanupSubclass() {}
  virtual int _continueOpen(void*) { return 1; }
  virtual int _prepareInOffscreen(void*) { return 1; }
  virtual int _prepareInDebugWindow(void*) { return 1; }
  virtual int _prepareInNowhere(void*) { return 1; }
  virtual int _destroySelf(void*);
  virtual int _startPlaying(void*) { return 1; }
  virtual int _stopPlaying(void*) { return 1; }
  virtual int _setPlayRate(float) { return 1; }
  virtual int _setVolume(float) { return 1; }

  void setHintWillScrub(bool hint) { mScrubHint = hint; }
  float startSegment() const { return mStart; }
  float endSegment() const { return mEnd; }

  // Players queued for destruction are freed at exit when the queue never
  // ran again.
  static void freeUnrunPlayersAtExit();

 protected:
  virtual ~DirectMoviePlayer();

 private:
  void queue(int (DirectMoviePlayer::*operation)(void*));

  bool mRegistered = false;
  bool mScrubHint = false;
  bool mPlaying = false;
  float mLength = 1.0f;
  float mStart = 0.0f;
  float mEnd = -1.0f;
  CommandQueue_MainThread* mQueue;
  FileRef mFile;
};

extern std::vector<DirectMoviePlayer*> gAllStreams;

}  // namespace Hollin
