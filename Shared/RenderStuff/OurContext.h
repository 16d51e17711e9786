// OpenGL contexts of the DirectDraw emulation: which context is current,
// cheap switching, the stage context (the game window's context) with its
// driver's OpenGL version, and the OpenGL error check.
#pragma once

#include <SDL.h>

namespace Hollin {

// A window and its OpenGL context, compared as a pair. An empty pair means
// no context.
class OurContext {
 public:
  OurContext() = default;
  OurContext(SDL_Window* window, SDL_GLContext context) : mWindow(window), mContext(context) {}

  // Stores a window with its context.
  void SetCocoa(SDL_Window* window, SDL_GLContext context) {
    mWindow = window;
    mContext = context;
  }
  // The no-context value.
  void SetCocoa(std::nullptr_t) { mWindow = nullptr, mContext = nullptr; }
  void SetCore(SDL_GLContext context) {
    mWindow = nullptr;
    mContext = context;
  }

  SDL_Window* window() const { return mWindow; }
  SDL_GLContext context() const { return mContext; }
  bool empty() const { return mWindow == nullptr && mContext == nullptr; }

  // Makes the pair current (SDL_GL_MakeCurrent) and records it in gCur.
  void use_() const;

  bool operator==(const OurContext& o) const { return mWindow == o.mWindow && mContext == o.mContext; }
  bool operator!=(const OurContext& o) const { return !(*this == o); }
  bool operator<(const OurContext& o) const {
    if (mWindow != o.mWindow) return mWindow < o.mWindow;
    return mContext < o.mContext;
  }

  // The pair last made current through use_(), and the context the system
  // reported as current right after.
  static OurContext gCur;
  static SDL_GLContext gCurGL;

 private:
  SDL_Window* mWindow = nullptr;
  SDL_GLContext mContext = nullptr;
};

// The current pair, normalised against gCur so that saving it and restoring
// it with UseSavedContext makes no needless switch.
OurContext GetCurrentContext();
// Makes the pair current unless it already is.
void UseSavedContext(const OurContext& context);
OurContext GetStageContext();
void UseStageContext();
// The stage context is the shared context.
void UseSharedContext();
// Remembers the stage context and reads its driver's OpenGL version.
void SetStageContext(const OurContext& context);
// Makes `context` current unless it is current already (a switch made by
// other code behind this layer's back is noticed too).
void makeCurrentIfNeeded(const OurContext& context);

// The stage driver's OpenGL version, rounded to one decimal.
extern float openGLVersion;
extern OurContext gStageContext;
extern int gQuickErrorCheckCount;

// The leading digits and dots of a version text (at most 32 characters) as
// a number rounded to one decimal; 0 when there are none.
float parseGLVersion(const char* text);

// Reads and logs the pending OpenGL errors; answers the first one, or 0 for
// none and for a lone GL_INVALID_OPERATION (which the layer ignores).
unsigned getGLErrors_(const char* where, const char* file, unsigned long line);

// The text of an OpenGL error code.
const char* glErrorText(unsigned error);

// Whether the current context's extension list names `name` as a whole word.
bool hasGLExtension(const char* name);

}  // namespace Hollin

#define HX_GL_ERRORS(where) ::Hollin::getGLErrors_((where), __FILE__, __LINE__)
