// Helpers of the DirectDraw tests: a child process with a real window and
// OpenGL context on SDL's offscreen driver (it ends with _exit, so the
// driver's own allocations at exit are not reported as leaks), log capture
// and frame reading.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DirectXCompat/core/ddraw.h"

namespace gltest {

// Runs `body` in a child process after opening SDL and a game window object;
// the child's result is whether the body's expectations held.
int runWithWindow(const std::function<void()>& body);

// The DirectDraw object of a body, at the given display size (16 bits).
Windows::IDirectDraw7* openDirectDraw(int width, int height);

// Makes surfaces made from now on use power-of-two textures (the card
// setting that switches rectangle textures off).
void forcePowerOfTwoTextures();

// The window's back buffer as RGBA bytes, rows top-down.
std::vector<uint8_t> readFrame(int width, int height);
// One pixel of the back buffer (x, y from the top-left).
uint32_t readPixel(int x, int y);

// The driver's ways of widening a 5-bit channel c to 8 bits: round(c x 255 /
// 31), or repeating the top bits ((c << 3) | (c >> 2)); they differ at 3, 7,
// 24 and 28.
enum class Expansion { kNearest, kBitRepeat };
uint32_t expandChannel(uint32_t c, Expansion rule);
// A 16-bit 1-5-5-5 pixel as the window shows it (0xRRGGBB).
uint32_t expand555(uint16_t pixel, Expansion rule);

// Captures every log line while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& lines() const;
  bool contains(const std::string& text) const;
  void clear();
};

}  // namespace gltest

// A test whose body runs in a child process with a window.
#define GL_TEST(suite, name)                                                               \
  static void suite##_##name##_body();                                                     \
  TEST(suite, name) {                                                                      \
    EXPECT_EXIT(                                                                           \
        {                                                                                  \
          int code = gltest::runWithWindow(&suite##_##name##_body);                        \
          fflush(stdout);                                                                  \
          fflush(stderr);                                                                  \
          _exit(code);                                                                     \
        },                                                                                 \
        ::testing::ExitedWithCode(0), "");                                                 \
  }                                                                                        \
  static void suite##_##name##_body()
