/*
 * Opens, reshapes and closes the game's SDL window with its OpenGL context, and serves the
 * program-wide functions that act on the current window. An open request becomes a ScreenState,
 * which prepareScreenStateForUse fits to the display before resetToState applies it. resetToState
 * alters an existing window in place or has makeToState build window, context and view, then shows
 * the result with one cleared frame. The free functions reach the window through gLastWind, set by
 * the constructor and cleared on close, so they must cope with it being null. The last part
 * collects the window's state as plain facts and turns them into a diagnostic text.
 */
#include "GameWrapper/GameWindowWrapper.h"

#include <SDL_opengl.h>

#include <cstdio>

#include "Elements/Logging.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/ShellStrings.h"
#include "GameWrapper/mainWrapper.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/Time.h"
#include "WindowsCompat/WinUser.h"

namespace Hollin {

HX_FILE_LOGGER(log);

// The most recently constructed wrapper, not owned here. It is set before any SDL window exists,
// so a non-null value does not mean that a window is open.
BasicHWNDImp* gLastWind = nullptr;
// Raised when a new context could not share objects with the stage context, so textures and the
// like must be loaded again; needRecreateResources reads and clears it.
int gRecreateResources = 0;

namespace {

// The context whose objects later contexts share. It belongs to the window that created it, and
// close() clears this pointer when that window goes.
SDL_GLContext gStageContext = nullptr;

// Hides and shows the system cursor over the game window.
class SDLCursorControl : public CursorControl {
 public:
  void showSystemCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
  void selectArrowCursor() override {
    // Created on first use, because this control is a static object and exists before SDL's video
    // system is started. If creation fails, the next call tries again.
    if (mArrow == nullptr) mArrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (mArrow) SDL_SetCursor(mArrow);
  }
  void selectCursor(SDL_Cursor* cursor) override {
    if (cursor) SDL_SetCursor(cursor);
  }

 private:
  SDL_Cursor* mArrow = nullptr;
};
// Static, so the raw pointer handed to each view stays valid for the view's whole life.
SDLCursorControl gCursorControl;

void logExcept(const char* level, const osExcept& e) {
  if (log.isEnabled(Logging::kError)) log.message(level, e);
}

// The window's large icon, set through WM_SETICON, goes to the current game
// window (and to its desktop window once that is open).
void showWindowIcon(SDL_Surface* icon) {
  // gLastWind can be null here: close() clears it while the icon sink stays set.
  if (gLastWind) gLastWind->showIcon(icon);
}

}  // namespace

SDL_GLContext getStageGLContext() { return gStageContext; }

// Opens nothing yet: it only records the size and name, becomes the current window and picks up
// the icon already set, which makeToState applies once there is an SDL window.
BasicHWNDImp::BasicHWNDImp(int width, int height, const char* name) : mWidth(width), mHeight(height), mName(name) {
  gLastWind = this;
  shownIcon = currentWindowIcon();
  setWindowIconSink(&showWindowIcon);
}

BasicHWNDImp::~BasicHWNDImp() {
  // close() must not run for a wrapper that never opened or is already closed, hence the check on
  // both handles.
  if (window || context) close();
  if (gLastWind == this) {
    gLastWind = nullptr;
    setWindowIconSink(nullptr);
  }
}

// The icon is remembered even without a window, so one set early still appears when the window is
// created.
void BasicHWNDImp::showIcon(SDL_Surface* icon) {
  shownIcon = icon;
  if (window && icon) SDL_SetWindowIcon(window, icon);
}

// Short form with the defaults: any refresh rate (0), swap synchronisation on, no antialiasing,
// not stretched.
void BasicHWNDImp::openOnAdapter(int displayIndex, float width, float height, int depth, bool fullscreen) {
  openOnAdapter(displayIndex, width, height, depth, fullscreen, 0, true, 0, false);
}

void BasicHWNDImp::openOnAdapter(int displayIndex, float width, float height, int depth, bool fullscreen, int rate,
                                 bool sync, int antiAlias, bool stretched) {
  ScreenState state;
  state.mFullscreen = fullscreen ? 1 : 0;
  state.mRefreshRate = rate;
  state.mForceSync = sync ? 1 : 0;
  state.mWide = static_cast<int>(width);
  state.mHigh = static_cast<int>(height);
  state.mColorBits = depth;
  // -1 asks for the default depth; prepareScreenStateForUse turns it into 24 bits.
  state.mDepthBits = -1;
  state.mStencilBits = 0;
  state.mAntiAlias = antiAlias;
  state.mStretched = stretched ? 1 : 0;
  // If the state cannot be fitted to the display, nothing is opened or changed; the caller gets no
  // result and has to look at the window handle.
  if (prepareScreenStateForUse(state, displayIndex)) resetToState(state, displayIndex);
}

// Rewrites the state in place to what the display can do, and must run before resetToState, which
// relies on mFullMode in full screen. The catches below turn exceptions into a log entry and a
// false result.
bool BasicHWNDImp::prepareScreenStateForUse(ScreenState& state, int displayIndex) {
  try {
    if (!state.mFullscreen) {
      if (state.mWide <= 0 || state.mHigh <= 0) return false;
      // A window shares the desktop's pixel format, so the requested colour depth gives way to the
      // display's current one; it is kept if the query fails.
      SDL_DisplayMode current;
      if (SDL_GetCurrentDisplayMode(displayIndex, &current) == 0)
        state.mColorBits = static_cast<int>(SDL_BITSPERPIXEL(current.format));
    } else {
      // Stretched modes are not told apart by the display system here; the
      // closest mode for size, depth and rate is taken, then for size alone.
      SDL_DisplayMode want{};
      want.w = state.mWide;
      want.h = state.mHigh;
      want.refresh_rate = state.mRefreshRate;
      SDL_DisplayMode closest{};
      if (SDL_GetClosestDisplayMode(displayIndex, &want, &closest) == nullptr) {
        // A rate of 0 means any rate to SDL, so a size that exists only at other rates is still
        // found.
        want.refresh_rate = 0;
        if (SDL_GetClosestDisplayMode(displayIndex, &want, &closest) == nullptr)
          HX_THROW_OS("Cannot find a fullscreen display mode!", 0);
      }
      state.mFullMode.width = closest.w;
      state.mFullMode.height = closest.h;
      state.mFullMode.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(closest.format));
      state.mFullMode.refreshRate = closest.refresh_rate;
      // The mode found may be larger than the one asked for: if 1000 x 700 is requested and the
      // nearest mode is 1024 x 768, the state continues with 1024 x 768, so view and viewport
      // match the real mode.
      state.mWide = closest.w;
      state.mHigh = closest.h;
      state.mColorBits = state.mFullMode.bitsPerPixel;
    }
    if (state.mDepthBits == -1) state.mDepthBits = 24;
    return true;
  } catch (const osExcept& e) {
    logExcept("ERROR", e);
    return false;
  } catch (const std::exception& e) {
    if (log.isEnabled(Logging::kError)) log.message("ERROR", e);
    return false;
  }
}

// Lists the formats to try, from the wanted one to the plainest: first fewer samples, then no
// stencil, then less depth. With 4 samples, 8 stencil and 24 depth bits it gives 4/8/24, 4/8/24,
// 2/8/24, 0/8/24, 0/0/24, 0/0/16 and 0/0/0. Those seven are the longest list possible, so eight
// places suffice; repeats are harmless, only tried twice.
int BasicHWNDImp::pixelFormatAttempts(const ScreenState& s, PixelFormatAttempt out[8]) {
  int n = 0;
  PixelFormatAttempt a{s.mAntiAlias, s.mStencilBits, s.mDepthBits};
  out[n++] = a;
  if (s.mAntiAlias != 0) {
    for (int samples : {4, 2, 0}) {
      a.antiAlias = samples;
      out[n++] = a;
    }
  }
  a.stencilBits = 0;
  out[n++] = a;
  if (s.mDepthBits != 0) {
    a.depthBits = 16;
    out[n++] = a;
    a.depthBits = 0;
    out[n++] = a;
  }
  return n;
}

// Walks the attempts until one yields both a window and a context, then writes the format obtained
// back into the state and stores it in now. Throws when no attempt succeeds.
void BasicHWNDImp::makeToState(ScreenState& state, int displayIndex) {
  const char* title = localizedString("GameWrapper", "windTitle", "");
  PixelFormatAttempt attempts[8];
  int count = pixelFormatAttempts(state, attempts);
  for (int i = 0; i < count && context == nullptr; ++i) {
    const PixelFormatAttempt& a = attempts[i];
    // SDL reads these attributes when the window and context are created, so they are set anew
    // before each attempt; the reset also drops the sharing flag of an earlier one.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.antiAlias ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.antiAlias);
    // Created hidden, so failed attempts never flash up; resetToState shows the window when it is
    // ready.
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex), state.mWide, state.mHigh,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) continue;
    if (gStageContext) {
      // SDL shares with whichever context is current, so the stage context has to be made current
      // on the new window before the new context is created.
      SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
      SDL_GL_MakeCurrent(window, gStageContext);
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr && gStageContext) {
      // The objects of the stage context cannot be shared: start afresh.
      SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
      gStageContext = nullptr;
      gRecreateResources = 1;
      context = SDL_GL_CreateContext(window);
    }
    if (context == nullptr) {
      // The pixel format belongs to the window, so the next attempt needs a new one. The null
      // pointer also lets the check after the loop see that nothing was created.
      SDL_DestroyWindow(window);
      window = nullptr;
      continue;
    }
    // From here the state holds the format requested in the successful attempt, and resetToState
    // chooses its clear mask and multisampling by it.
    state.mAntiAlias = a.antiAlias;
    state.mStencilBits = a.stencilBits;
    state.mDepthBits = a.depthBits;
  }
  if (window == nullptr) HX_THROW_OS("Unable to find a pixel format matching these specifications.", -1);
  if (context == nullptr) HX_THROW_OS("Unable to create an OpenGL context.", -1);
  if (shownIcon) SDL_SetWindowIcon(window, shownIcon);
  theView = std::make_unique<GameOpenGLView>();
  theView->setCursorControl(&gCursorControl);
  theView->viewDidMoveToWindow(state.mWide, state.mHigh);
  // The first context, or the one that had to start afresh, becomes the one later contexts share
  // with.
  if (gStageContext == nullptr) gStageContext = context;
  state.mRendererID = 0;
  now = state;
  display = displayIndex;
}

// Applies size and mode to an existing window. It centres on the display member, not on a
// parameter, so display must be set beforehand.
void BasicHWNDImp::applyWindowState(const ScreenState& state) {
  if (state.mFullscreen) {
    log.info("altering for inState->mFullscreen...");
    SDL_DisplayMode mode{};
    mode.w = state.mFullMode.width;
    mode.h = state.mFullMode.height;
    mode.refresh_rate = state.mFullMode.refreshRate;
    // The mode is chosen before entering full screen, because SDL uses the stored mode at the
    // moment of the switch.
    if (SDL_SetWindowDisplayMode(window, &mode) != 0) HX_THROW_OS("Unable to change inDisplay mode.", 1);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) HX_THROW_OS("Unable to capture displays.", 1);
  } else {
    log.info("altering for windowed...");
    // Full screen is left first, so that the size and position that follow act on an ordinary
    // window.
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, state.mWide, state.mHigh);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  if (theView) theView->setBounds(state.mWide, state.mHigh);
}

void BasicHWNDImp::changeToState(const ScreenState& state, int) { applyWindowState(state); }

// Brings the window out of full screen before it is changed or destroyed. It judges by now, which
// must therefore still describe the old state. resetToState calls it inside its own OS access
// section, so the begin and end calls nest.
void BasicHWNDImp::prepareForReset() {
  log.info("prepareForReset start");
  beginOSAccess();
  log.info("prepareForReset stuff");
  // Leaving full screen gives the display its own mode back.
  if (window && now.mFullscreen) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_ShowCursor(SDL_ENABLE);
  }
  log.info("prepareForReset ending");
  endOSAccess();
}

void BasicHWNDImp::resetToState(const ScreenState& state, int displayIndex) {
  beginOSAccess();
  bool captured = false;
  try {
    // Must come before now is overwritten; otherwise a change from full screen to windowed would
    // look as if there were nothing to leave.
    if (window) prepareForReset();
    now = state;
    display = displayIndex;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(displayIndex, &desktop) == 0) {
      originalDisplayMode.width = desktop.w;
      originalDisplayMode.height = desktop.h;
      originalDisplayMode.bitsPerPixel = static_cast<int>(SDL_BITSPERPIXEL(desktop.format));
      originalDisplayMode.refreshRate = desktop.refresh_rate;
    }
    // A copy, because makeToState adjusts the format fields while the caller's state is const.
    ScreenState wanted = state;
    if (window && context && theView) {
      changeToState(wanted, displayIndex);
      now = wanted;
    } else {
      makeToState(wanted, displayIndex);
      applyWindowState(now);
    }
    if (now.mFullscreen) {
      captured = true;
      // The cursor is shown and the view's flag set to match, so the view's next decision starts
      // from the real cursor state.
      SDL_ShowCursor(SDL_ENABLE);
      if (theView) theView->resetSystemCursorFlagTo(true);
      giveOSTime(2000);
    }
    log.info("make visible...");
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    // The swap interval and the GL calls below apply to the current context, so it has to be bound
    // first.
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(now.mForceSync ? 1 : 0);
    if (!mWaitPanel) createWaitPanel();
    log.info("gl reset...");
    glViewport(0, 0, now.mWide, now.mHigh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    if (now.mAntiAlias) glEnable(GL_MULTISAMPLE);
    // Clears only the buffers the chosen format has, then swaps, so the window opens black instead
    // of with leftover contents.
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (now.mDepthBits) mask |= GL_DEPTH_BUFFER_BIT;
    if (now.mStencilBits) mask |= GL_STENCIL_BUFFER_BIT;
    glClear(mask);
    SDL_GL_SwapWindow(window);
    // Leaves no context bound, since a context can be current on only one thread at a time;
    // makeCurrent() binds it again before drawing.
    SDL_GL_MakeCurrent(window, nullptr);
    log.info("done.");
  } catch (const osExcept& e) {
    logExcept("ERROR", e);
    if (captured && window) SDL_SetWindowFullscreen(window, 0);
    SDL_ShowCursor(SDL_ENABLE);
  }
  endOSAccess();
}

// Takes things down in order: full screen, view, context, window. The object itself survives with
// null handles and can be opened again.
void BasicHWNDImp::close() {
  log.info("close start, calling prepareForReset");
  prepareForReset();
  log.info("close continues, calling prepareForReset");
  beginOSAccess();
  theView.reset();
  if (context) {
    // The context is unbound before it is deleted, so this thread is not left with a dead one
    // current.
    if (SDL_GL_GetCurrentContext() == context) SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    if (gStageContext == context) gStageContext = nullptr;
    context = nullptr;
  }
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (gLastWind == this) gLastWind = nullptr;
  endOSAccess();
  log.info("close done");
}

// Returns at once when this window and context are already bound, which makes it cheap to call
// every frame. False means there is nothing to draw into or SDL refused.
bool BasicHWNDImp::makeCurrent() {
  if (!window || !context) return false;
  if (SDL_GL_GetCurrentContext() == context && SDL_GL_GetCurrentWindow() == window) return true;
  return SDL_GL_MakeCurrent(window, context) == 0;
}

void BasicHWNDImp::present() {
  if (makeCurrent()) SDL_GL_SwapWindow(window);
}

void BasicHWNDImp::presentCurrent() {
  if (gLastWind) gLastWind->present();
}

void BasicHWNDImp::createWaitPanel() { mWaitPanel = true; }

void BasicHWNDImp::startWaitState() {
  if (mWaitPanel && window) mWaitShown = true;
}

void BasicHWNDImp::doneWaitState() {
  if (mWaitPanel && window) mWaitShown = false;
}

// Saves the current state and goes windowed; doneTemporaryWindowedMode goes back. A state is saved
// even when already windowed, so calls can nest: full screen then windowed are stacked, the first
// return changes nothing and the second restores full screen. At most three states fit.
void BasicHWNDImp::startTemporaryWindowedMode() {
  if (stateUsed >= 3) {
    log.error("push() called when stack full");
    return;
  }
  // Moves entries up from the far end so none is overwritten. With two saved, 1 goes to 2 and 0 to
  // 1, leaving place 0 for the newest.
  for (int i = stateUsed; i > 0; --i) stateStack[i] = stateStack[i - 1];
  stateStack[0] = now;
  ++stateUsed;
  if (now.mFullscreen) {
    ScreenState windowed = now;
    windowed.mFullscreen = 0;
    if (prepareScreenStateForUse(windowed, display)) resetToState(windowed, display);
  }
}

void BasicHWNDImp::doneTemporaryWindowedMode() {
  if (stateUsed <= 0) {
    log.error("pop() called on empty stack");
    return;
  }
  ScreenState top = stateStack[0];
  // Resetting is skipped when the saved state is already in force, which spares the display a
  // needless mode change.
  if (!(top == now)) resetToState(top, display);
  now = top;
  for (int i = 0; i + 1 < stateUsed; ++i) stateStack[i] = stateStack[i + 1];
  --stateUsed;
}

// ---- Global operations ------------------------------------------------------

BasicHWNDImp* getGameWindowWrapper() { return gLastWind; }
SDL_GLContext getGLContext() { return gLastWind ? gLastWind->getContext() : nullptr; }
int getDisplay() { return gLastWind ? gLastWind->getDisplay() : 0; }
SDL_Window* getMainWindow() { return gLastWind ? gLastWind->getGameWindow() : nullptr; }
void presentScreen() { BasicHWNDImp::presentCurrent(); }
void startWaitState() {
  if (gLastWind) gLastWind->startWaitState();
}
void doneWaitState() {
  if (gLastWind) gLastWind->doneWaitState();
}

// In full screen the size comes from the game's own mode, while the origin remains the display's.
// If the display query fails, the origin is zero.
FRect getScreenBoundsNS() {
  FRect r{0, 0, 0, 0};
  SDL_Rect bounds;
  int d = getDisplay();
  if (SDL_GetDisplayBounds(d, &bounds) == 0) r = FRect{float(bounds.x), float(bounds.y), float(bounds.w), float(bounds.h)};
  if (gLastWind && gLastWind->isFullscreen()) {
    r.width = static_cast<float>(gLastWind->currentState().mWide);
    r.height = static_cast<float>(gLastWind->currentState().mHigh);
  }
  return r;
}

// Right and bottom are edges, not sizes: a 1280 wide display starting at x 1920 gives left 1920
// and right 3200. Coordinates must fit in 16 signed bits.
ShortRect getScreenBounds() {
  FRect r = getScreenBoundsNS();
  ShortRect s;
  s.top = static_cast<int16_t>(r.y);
  s.left = static_cast<int16_t>(r.x);
  s.bottom = static_cast<int16_t>(r.y + r.height);
  s.right = static_cast<int16_t>(r.x + r.width);
  return s;
}

int CGDisplayIDToNSScreen(int display) {
  return display >= 0 && display < SDL_GetNumVideoDisplays() ? display : -1;
}

// A screen number out of range gives 0, which is also the first display, so the result alone does
// not show a bad argument.
unsigned NSScreenToCGDisplayID(int screen) {
  return screen >= 0 && screen < SDL_GetNumVideoDisplays() ? static_cast<unsigned>(screen) : 0u;
}

int getScreen() { return gLastWind ? CGDisplayIDToNSScreen(gLastWind->getDisplay()) : -1; }

// Reading clears the flag, so one failure to share is reported once; the caller that gets true has
// to do the reloading.
bool needRecreateResources() {
  bool value = gRecreateResources != 0;
  gRecreateResources = 0;
  return value;
}

void startOtherWindow() {
  if (gLastWind) (void)gLastWind->isFullscreen();
}

void doneOtherWindow() {
  if (gLastWind && gLastWind->isFullscreen() && gLastWind->getGameWindow()) SDL_RaiseWindow(gLastWind->getGameWindow());
}

// Moves the mouse only while the view owns it. Otherwise it returns 0 and leaves x and y
// untouched. A 1280 x 720 state gives 640, 360 in window coordinates; either pointer may be null.
int ResetMouseToCenter(int* x, int* y) {
  if (!gLastWind || !gLastWind->getResponder() || !gLastWind->getResponder()->ownMouse()) return 0;
  int cx = gLastWind->currentState().mWide / 2;
  int cy = gLastWind->currentState().mHigh / 2;
  SDL_WarpMouseInWindow(gLastWind->getGameWindow(), cx, cy);
  if (x) *x = cx;
  if (y) *y = cy;
  return 1;
}

DrawingChainFacts gatherDrawingChainFacts() {
  DrawingChainFacts f;
  SDL_Window* w = getMainWindow();
  // A non-null w implies a non-null gLastWind, since getMainWindow() takes it from there.
  f.displayCaptured = w && gLastWind->isFullscreen();
  SDL_Rect b{0, 0, 0, 0};
  SDL_GetDisplayBounds(0, &b);
  f.displayX = float(b.x);
  f.displayY = float(b.y);
  f.displayWidth = float(b.w);
  f.displayHeight = float(b.h);
  f.appActive = gIsGameFrontmost != 0;
  // The application runs while its frame loop does.
  GameAppDelegate* app = GameAppDelegate::getMain();
  f.appRunning = app && !app->mThreadDone;
  // Without a window the remaining facts keep their defaults, and haveWindow tells the text to
  // leave them out.
  if (!w) return f;
  f.haveWindow = true;
  const Uint32 flags = SDL_GetWindowFlags(w);
  f.keyWindow = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
  float opacity = 1.0f;
  // SDL returns non-zero when it cannot tell the opacity; the window then counts as opaque.
  f.opaque = SDL_GetWindowOpacity(w, &opacity) != 0 || opacity >= 1.0f;
  f.miniaturised = (flags & SDL_WINDOW_MINIMIZED) != 0;
  SDL_GetWindowPosition(w, &f.x, &f.y);
  SDL_GetWindowSize(w, &f.width, &f.height);
  f.shieldingLevel = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  f.sharedContext = getGLContext() == gStageContext;
  if (gLastWind->getResponder() != nullptr) {
    // The view fills its window: it is hidden with it, and the window is its
    // only ancestor.
    f.haveView = true;
    f.viewHidden = (flags & SDL_WINDOW_HIDDEN) != 0;
    f.viewOrAncestorHidden = f.viewHidden;
    f.viewCanDraw = !f.viewHidden && !f.miniaturised && gLastWind->getContext() != nullptr;
    SDL_Window* focus = SDL_GetKeyboardFocus();
    f.focus = focus == nullptr ? DrawingChainFacts::kFocusNone
              : focus == w     ? DrawingChainFacts::kFocusThisView
                               : DrawingChainFacts::kFocusOther;
    // The drawable size is in pixels and can exceed the window size on high-density displays; the
    // window size stands in when SDL reports zero.
    SDL_GL_GetDrawableSize(w, &f.viewWidth, &f.viewHeight);
    if (f.viewWidth == 0 || f.viewHeight == 0) {
      f.viewWidth = f.width;
      f.viewHeight = f.height;
    }
  }
  return f;
}

// Works from the facts alone and calls no SDL function, so it can describe any set of facts.
// Window lines appear only with haveWindow, view lines only with haveView inside that.
std::string describeDrawingChain(const DrawingChainFacts& f) {
  std::string out;
  char line[256];
  auto add = [&out](const char* text) {
    out += text;
    out += '\n';
  };
  auto either = [&add](bool yes, const char* yesText, const char* noText) { add(yes ? yesText : noText); };
  add("---------- drawing chain analysis --- start -----");
  either(f.displayCaptured, "Main display captured", "Main display not captured");
  snprintf(line, sizeof(line), "Main display bounds - x:(%f - %f) y:(%f - %f)", double(f.displayX),
           double(f.displayX + f.displayWidth), double(f.displayY), double(f.displayY + f.displayHeight));
  add(line);
  either(f.appActive, "Application is active", "Application is not active");
  either(f.appRunning, "Application is running", "Application is not running");
  if (f.haveWindow) {
    either(f.keyWindow, "Application window is key window", "Application window is not key window");
    either(f.opaque, "Application window is opaque", "Application window is not opaque");
    either(f.miniaturised, "Application window is miniaturized", "Application window is not miniaturized");
    snprintf(line, sizeof(line), "NSWindow frame - x:%d y:%d width:%d height:%d", f.x, f.y, f.width, f.height);
    add(line);
    add(f.shieldingLevel ? "Window level is: shielding window level" : "Window level is: kCGNormalWindowLevel");
    if (f.haveView) {
      either(f.viewCanDraw, "Application window view can draw", "Application window view cannot draw");
      either(f.viewHidden, "Application window view is hidden", "Application window view is not hidden");
      either(f.viewOrAncestorHidden, "Application window view or an ancestor is hidden",
             "Application window view and its ancestors are not hidden");
      add(f.focus == DrawingChainFacts::kFocusNone        ? "Focus view is nil"
          : f.focus == DrawingChainFacts::kFocusThisView ? "Application window view is focus view"
                                                         : "Application window view is not focus view, and focus view is set");
      snprintf(line, sizeof(line), "NSOpenGLView frame - x:0 y:0 width:%d height:%d", f.viewWidth, f.viewHeight);
      add(line);
      snprintf(line, sizeof(line), "NSOpenGLView bounds - x:0 y:0 width:%d height:%d", f.viewWidth, f.viewHeight);
      add(line);
    }
    either(f.sharedContext, "View context is shared context", "View context is not shared context");
  }
  add("---------- drawing chain analysis ---- end ------");
  return out;
}

void analyzeDrawingChain() { fputs(describeDrawingChain(gatherDrawingChainFacts()).c_str(), stderr); }

// Takes the given window out of full screen without going through the wrapper's state. False means
// it was null or not in full screen, and nothing was done.
bool resetMainDisplay(SDL_Window* w) {
  if (w == nullptr || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) == 0) return false;
  beginOSAccess();
  SDL_SetWindowFullscreen(w, 0);
  endOSAccess();
  return true;
}

}  // namespace Hollin
