/*
 * Tracks which window and OpenGL context are current and switches only when needed. Switches go
 * through use_(), which records the pair in gCur; the other functions compare against that record
 * and the system's own answer. SetStageContext() has to run before the stage context can be used,
 * and it also fills openGLVersion. Error and extension queries act on whatever context is current
 * when they are called.
 */
#include "RenderStuff/OurContext.h"

#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstring>

#include "Elements/Logging.h"
#include "RenderStuff/GLFunctions.h"

namespace Hollin {

HX_FILE_LOGGER(ourlog);

OurContext OurContext::gCur;
SDL_GLContext OurContext::gCurGL = nullptr;
OurContext gStageContext;
float openGLVersion = 0.0f;
int gQuickErrorCheckCount = 0;

void OurContext::use_() const {
  SDL_GL_MakeCurrent(mWindow, mContext);
  gCur = *this;
  gCurGL = SDL_GL_GetCurrentContext();
}

OurContext GetCurrentContext() {
  OurContext now(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext());
  // For the window recorded in gCur the recorded context wins, so the result compares equal to
  // gCur and a later restore costs nothing.
  if (OurContext::gCur.window() != nullptr && OurContext::gCur.window() == now.window())
    now = OurContext(now.window(), OurContext::gCur.context() ? OurContext::gCur.context() : now.context());
  if (OurContext::gCur.context() != nullptr && OurContext::gCur.context() == now.context())
    now = OurContext::gCur;
  return now;
}

void makeCurrentIfNeeded(const OurContext& context) {
  // gCur alone would miss a switch made by the window code; the system's
  // current context is one cheap read.
  if (context == OurContext::gCur && SDL_GL_GetCurrentContext() == context.context()) return;
  context.use_();
}

void UseSavedContext(const OurContext& context) { makeCurrentIfNeeded(context); }

OurContext GetStageContext() { return gStageContext; }

void UseStageContext() { makeCurrentIfNeeded(gStageContext); }

void UseSharedContext() { makeCurrentIfNeeded(gStageContext); }

float parseGLVersion(const char* text) {
  if (text == nullptr) return 0.0f;
  char digits[33];
  int n = 0;
  while (n < 32 && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.')) {
    digits[n] = text[n];
    ++n;
  }
  digits[n] = 0;
  // strtod stops at a second dot: the text "4.6.0 Mesa" leaves "4.6.0" in digits, which reads as
  // 4.6.
  float v = static_cast<float>(std::strtod(digits, nullptr));
  return std::round(v * 10.0f) / 10.0f;
}

void SetStageContext(const OurContext& context) {
  gStageContext = context;
  // Read before the switch below, or the stage context itself would be saved.
  OurContext saved = GetCurrentContext();
  makeCurrentIfNeeded(gStageContext);
  const char* version = reinterpret_cast<const char*>(hgl::GetString(GL_VERSION));
  openGLVersion = parseGLVersion(version);
  ourlog.info("GlVersion %f", openGLVersion);
  // If nothing was current before, the stage context stays current.
  if (!saved.empty()) makeCurrentIfNeeded(saved);
}

const char* glErrorText(unsigned error) {
  // The texts the GL utility library gives for these codes.
  switch (error) {
    case GL_NO_ERROR: return "no error";
    case GL_INVALID_ENUM: return "invalid enumerant";
    case GL_INVALID_VALUE: return "invalid value";
    case GL_INVALID_OPERATION: return "invalid operation";
    case GL_STACK_OVERFLOW: return "stack overflow";
    case GL_STACK_UNDERFLOW: return "stack underflow";
    case GL_OUT_OF_MEMORY: return "out of memory";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "invalid framebuffer operation";
    default: return "unknown error";
  }
}

unsigned getGLErrors_(const char* where, const char* file, unsigned long line) {
  GLenum err = hgl::GetError();
  // The read has already cleared this error, and any others still pending are left for the next
  // check.
  if (err == GL_NO_ERROR || err == GL_INVALID_OPERATION) return 0;
  const GLenum first = err;
  const char* label = where ? where : "";
  const char* base = sourceFileBaseName(file ? file : "");
  auto text = [](GLenum e) { return glErrorText(e); };
  ourlog.error("gl has err %s (0x%05X) from %s (%s:%d)", text(err), err, label, base, static_cast<int>(line));
  int reports = 1;
  for (;;) {
    err = hgl::GetError();
    if (err == GL_NO_ERROR) return first;
    if (err == GL_INVALID_OPERATION) {
      // Two GL_INVALID_OPERATION in a row end the reading. A single one between other errors is
      // skipped: invalid enum, invalid operation, invalid value, none logs the enum and the value
      // and returns the enum.
      GLenum again = hgl::GetError();
      if (again == GL_INVALID_OPERATION) return GL_INVALID_OPERATION;
      if (again == GL_NO_ERROR) return first;
      err = again;
      if (reports > 10) return first;
    }
    ourlog.error("... and %s (0x%05X)", text(err), err);
    ++reports;
    // A driver that keeps reporting is not read forever.
    if (reports > 10 && err == GL_INVALID_OPERATION) return first;
    if (reports > 64) return first;
  }
}

bool hasGLExtension(const char* name) {
  // Null when no context is current, which counts as not having the extension.
  const char* list = reinterpret_cast<const char*>(hgl::GetString(GL_EXTENSIONS));
  if (list == nullptr || name == nullptr || *name == 0) return false;
  size_t len = std::strlen(name);
  // Skipping a whole name after a failed match loses nothing, since a name without spaces cannot
  // start a new word inside itself.
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += len) {
    bool startOk = p == list || p[-1] == ' ';
    // Rejects longer names: "GL_EXT_texture" is found inside "GL_EXT_texture3D", but the next
    // character is "3".
    bool endOk = p[len] == ' ' || p[len] == 0;
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace Hollin
