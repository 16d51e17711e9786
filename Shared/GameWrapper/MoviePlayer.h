// The intro-movie player: opens a movie file and plays it full-size in the
// game window (black around it, centred), synchronously, until its end or
// until a click or key in the stop mask arrives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Hollin {

class MovieDecoder;

// A resolved movie location: the file system path of a game path found
// through the user folder, the mod folder and the data folder.
struct FileRef {
  char path[1024];
};

// 0 when found (the location filled), -43 when no file exists there, -2020
// when the path cannot be turned into a location (refused or too long).
int NativePathNameToFileRef(const char* path, FileRef* ref);

struct MovieSize {
  float width;
  float height;
};

// The shown size by the nice-scaling rule: the largest factor start,
// start + 0.5, ... below the limit that keeps the movie inside the bounds;
// the natural size when none fits. Start 0 means 1.5, limit 0 means 100.
MovieSize scaleSizeNicely(MovieSize size, float start, float limit, MovieSize bounds);

class MoviePlayer {
 public:
  virtual ~MoviePlayer() = default;
  // 1 open, 0 no such file, -1 any other failure.
  virtual int openFile(const char* path) { return -1; }
  virtual void hideDesktop(bool) {}
  virtual void show() {}
  virtual void showPoster() {}
  // 1 played to the end, 0 stopped by a flag in the mask, -1 nothing to play.
  virtual int play(std::uint32_t stopMask) { return -1; }
  virtual void sizeChanged() {}

  void setNiceScaling(float start, float limit);
  static MoviePlayer* CreateMoviePlayer();

 protected:
  float mNiceStart = 0;
  float mNiceLimit = 0;
  bool mNiceScaling = false;
};

class RealMoviePlayer : public MoviePlayer {
 public:
  RealMoviePlayer();
  ~RealMoviePlayer() override;

  int openFile(const char* path) override;
  void show() override;
  void showPoster() override;
  int play(std::uint32_t stopMask) override;
  void sizeChanged() override;

  float naturalWidth() const { return mNaturalWidth; }
  float naturalHeight() const { return mNaturalHeight; }
  float shownWidth() const { return mShownWidth; }
  float shownHeight() const { return mShownHeight; }
  int cursorHides() const { return mCursorHides; }
  std::uint32_t stopFlags() const { return mStopFlags; }

  // Draws one decoded frame of the open movie and presents it (the poster
  // and the benchmark use it outside play).
  void showFrame(const std::vector<std::uint8_t>& rgba);
  MovieDecoder* movie() { return mMovie.get(); }

  // Called with each frame's number just before it is presented (tests read
  // the window there).
  static void setFrameObserver(std::function<void(int frame)> observer);

 private:
  struct Controller;
  void drawFrame(const std::vector<std::uint8_t>& rgba, int index);
  void handleEvent(const void* sdlEvent, bool* quit);
  void openSound();

  std::unique_ptr<MovieDecoder> mMovie;
  bool mWindow = false;  // the movie's place in the game window is set up
  std::unique_ptr<Controller> mController;
  std::uint32_t mStopFlags = 0;
  bool mFullScreen = false;
  float mNaturalWidth = 0;
  float mNaturalHeight = 0;
  float mShownWidth = 0;
  float mShownHeight = 0;
  int mCursorHides = 0;
  unsigned mAudioDevice = 0;
  int mAudioRate = 0;
};

// The start-up's use for one intro movie: hide the cursor, open, play with
// the mask 31 when it opened, delete. A missing movie is skipped silently.
int playIntroMovie(const char* path);

}  // namespace Hollin
