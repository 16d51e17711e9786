/*
 * Gives a test body a window, turns its failed expectations into an exit status, and supplies the
 * pixel, colour and log checks the bodies use. runWithWindow comes first, since the body runs
 * inside it and the frame readers need the main window and a current OpenGL context. Those readers
 * look at the back buffer, so they must be called before it is swapped. LogCapture objects share
 * one line list and one sink function.
 */
#include "GLTestSupport.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>

#include <cstdio>
#include <mutex>

#include "DirectXCompat/dx7/IDirectDrawImp7.h"
#include "Elements/Logging.h"
#include "Elements/Prefs.h"
#include "GameWrapper/GameWindowWrapper.h"

namespace gltest {

namespace {

std::mutex gLinesMutex;
std::vector<std::string> gLines;
// Counts the live LogCapture objects: with two nested it goes 2, 1, 0, so the sink stays installed
// until the last one ends.
int gCaptures = 0;

void captureSink(const char* line) {
  std::lock_guard<std::mutex> lock(gLinesMutex);
  gLines.emplace_back(line);
}

}  // namespace

int runWithWindow(const std::function<void()>& body) {
  // Preferences written by one child (a forced card setting) stay its own.
  char folder[] = "/tmp/vt2-ddraw-XXXXXX";
  // mkdtemp writes the unique name into the array itself, so it cannot be a string literal. If it
  // fails, the inherited setting stays.
  if (mkdtemp(folder) != nullptr) setenv("XDG_CONFIG_HOME", folder, 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 3;
  }
  new Hollin::BasicHWNDImp(800, 600, "test");
  // The parent sees only the child's exit status and standard error stream.
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  int failed = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& r = results.GetTestPartResult(i);
    if (!r.failed()) continue;
    ++failed;
    std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
  }
  return failed ? 1 : 0;
}

Windows::IDirectDraw7* openDirectDraw(int width, int height) {
  void* out = nullptr;
  if (Windows::DirectDrawCreateEx(nullptr, &out, Windows::IID_IDirectDraw7, nullptr) != 0) return nullptr;
  auto* dd = static_cast<Windows::IDirectDraw7*>(out);
  dd->SetCooperativeLevel(nullptr, Windows::DDSCL_NORMAL);
  if (dd->SetDisplayMode(width, height, 16, 0, 0) != 0) return nullptr;
  return dd;
}

void forcePowerOfTwoTextures() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  Hollin::thePrefs().set(Hollin::CardSettings::sectionForVersion(version).c_str(), "GL_EXT_texture_rectangle", "-1");
  // Drops answers already cached, so that the next lookup sees the new value.
  if (Hollin::myCardSettings) Hollin::myCardSettings->cache.clear();
}

std::vector<uint8_t> readFrame(int width, int height) {
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4), out(raw.size());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Alignment 1 and row length 0 make OpenGL pack rows without gaps, as the width x 4 arithmetic
  // below expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  const size_t row = static_cast<size_t>(width) * 4;
  // OpenGL returns the bottom row first: at height 600, output row 0 comes from raw row 599.
  for (int y = 0; y < height; ++y)
    std::copy(raw.begin() + (height - 1 - y) * row, raw.begin() + (height - y) * row, out.begin() + y * row);
  return out;
}

uint32_t readPixel(int x, int y) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Hollin::getMainWindow(), &w, &h);
  uint8_t p[4] = {0, 0, 0, 0};
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(x, h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

uint32_t expandChannel(uint32_t c, Expansion rule) {
  // Adding 15, half of 31 rounded down, makes the integer division round to nearest. For c = 3,
  // 780 / 31 gives 25, while repeating bits gives 24.
  return rule == Expansion::kNearest ? (c * 255 + 15) / 31 : (c << 3) | (c >> 2);
}

uint32_t expand555(uint16_t pixel, Expansion rule) {
  auto e = [rule](uint32_t c) { return expandChannel(c, rule); };
  return (e((pixel >> 10) & 31) << 16) | (e((pixel >> 5) & 31) << 8) | e(pixel & 31);
}

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(gLinesMutex);
  // Starting a capture also empties what an enclosing one has collected.
  gLines.clear();
  ++gCaptures;
  Hollin::setLogSink(&captureSink);
}

LogCapture::~LogCapture() {
  if (--gCaptures == 0) Hollin::setLogSink(nullptr);
}

const std::vector<std::string>& LogCapture::lines() const { return gLines; }

bool LogCapture::contains(const std::string& text) const {
  std::lock_guard<std::mutex> lock(gLinesMutex);
  for (const auto& l : gLines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(gLinesMutex);
  gLines.clear();
}

}  // namespace gltest
