// Reads a movie file for the movie player: AVI and the MOV/MP4 family only,
// from a regular file, with no other file or network access (external
// references off), frames no larger than 4096 x 4096. Frames come out as
// RGBA rows top-down with their time in seconds; sound comes out as signed
// 16-bit stereo at the rate asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Hollin {

class MovieDecoder {
 public:
  static constexpr int kMaxSide = 4096;

  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // What failed: the file itself (it cannot be opened as a regular file)
  // or the movie in it (not a movie this reader takes, no video, too big).
  enum class Failure { kNone, kFile, kMovie };
  // A decoder, or null with the failure and a short reason.
  static std::unique_ptr<MovieDecoder> open(const std::string& path, Failure* failure, std::string* reason);

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  bool hasSound() const;

  // The next video frame; false at the end (or at a damaged part that cannot
  // be read past).
  bool nextFrame(std::vector<std::uint8_t>& rgba, double* seconds);
  // Back to the start.
  bool rewind();
  // Sound decoded while reading frames since the last call, resampled to
  // stereo 16-bit at `rate` (0 drops the sound).
  void setSoundRate(int rate) { mSoundRate = rate; }
  void takeSound(std::vector<std::int16_t>& samples);

  struct State;

 private:
  MovieDecoder();
  std::unique_ptr<State> mState;
  int mWidth = 0;
  int mHeight = 0;
  int mSoundRate = 0;
};

}  // namespace Hollin
