// The game window object behind every window handle: one desktop window
// with an OpenGL context and the game view, in a windowed or full-screen
// screen state, with a small stack of states for leaving full screen for a
// while (a hidden application, a message box).
#pragma once

#include <string>

#include <SDL.h>

#include <memory>

#include "GameWrapper/GameOpenGLView.h"

namespace Hollin {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
  bool operator==(const DisplayMode&) const = default;
};

struct ScreenState {
  int mFullscreen = 0;
  int mRefreshRate = 0;
  int mForceSync = 1;
  int mWide = 0;
  int mHigh = 0;
  int mColorBits = 32;
  int mDepthBits = -1;
  int mStencilBits = 0;
  int mAntiAlias = 0;
  int mStretched = 0;
  DisplayMode mFullMode;
  int mRendererID = 0;
  bool operator==(const ScreenState&) const = default;
};

// What a window and its context must offer; tried in order until one works.
struct PixelFormatAttempt {
  int antiAlias, stencilBits, depthBits;
};

class BasicHWNDImp {
 public:
  // An empty object that remembers its size and name; it becomes the
  // current game window.
  BasicHWNDImp(int width, int height, const char* name);
  ~BasicHWNDImp();
  BasicHWNDImp(const BasicHWNDImp&) = delete;
  BasicHWNDImp& operator=(const BasicHWNDImp&) = delete;

  void openOnAdapter(int display, float width, float height, int depth, bool fullscreen);
  void openOnAdapter(int display, float width, float height, int depth, bool fullscreen, int rate, bool sync,
                     int antiAlias, bool stretched);

  // Completes a state so that it can be entered; false for a windowed state
  // of size 0 and when no full-screen mode can be found.
  static bool prepareScreenStateForUse(ScreenState& state, int display);
  // The attributes tried for a state, in order (unchanged, fewer samples,
  // no stencil, smaller depth).
  static int pixelFormatAttempts(const ScreenState& state, PixelFormatAttempt out[8]);

  void resetToState(const ScreenState& state, int display);
  void prepareForReset();
  void close();

  bool isFullscreen() const { return now.mFullscreen != 0; }
  SDL_Window* getGameWindow() const { return window; }
  GameOpenGLView* getResponder() const { return theView.get(); }
  GameOpenGLView* renderView() const { return theView.get(); }
  SDL_GLContext getContext() const { return context; }
  int getDisplay() const { return display; }
  const ScreenState& currentState() const { return now; }
  int savedStateCount() const { return stateUsed; }

  // Makes the context current on this thread.
  bool makeCurrent();
  // Shows the finished frame.
  void present();
  static void presentCurrent();

  void createWaitPanel();
  void startWaitState();
  void doneWaitState();
  bool waitStateShown() const { return mWaitShown; }

  void startTemporaryWindowedMode();
  void doneTemporaryWindowedMode();

  // The window's icon (WM_SETICON's large icon): shown on the desktop window
  // now and whenever it is opened again.
  void showIcon(SDL_Surface* icon);
  SDL_Surface* icon() const { return shownIcon; }

  int mWidth;
  int mHeight;
  const char* mName;

 private:
  void makeToState(ScreenState& state, int display);
  void changeToState(const ScreenState& state, int display);
  void applyWindowState(const ScreenState& state);

  int display = 0;
  SDL_Window* window = nullptr;
  std::unique_ptr<GameOpenGLView> theView;
  SDL_GLContext context = nullptr;
  DisplayMode originalDisplayMode;
  ScreenState now;
  ScreenState stateStack[3];
  int stateUsed = 0;
  bool mWaitPanel = false;
  bool mWaitShown = false;
  SDL_Surface* shownIcon = nullptr;
};

extern BasicHWNDImp* gLastWind;
extern int gRecreateResources;

BasicHWNDImp* getGameWindowWrapper();
SDL_GLContext getGLContext();
int getDisplay();
SDL_Window* getMainWindow();
void presentScreen();
// The context every new context shares its objects with (the first one made).
SDL_GLContext getStageGLContext();

// The game's screen rectangle in desktop coordinates.
struct FRect {
  float x, y, width, height;
};
FRect getScreenBoundsNS();

// Window queries and helpers.
struct ShortRect {
  int16_t top, left, bottom, right;
};
ShortRect getScreenBounds();
// Screens are the desktop's displays by index: the screen of a display, or
// -1 when there is no such display; the display of a screen, or 0.
int CGDisplayIDToNSScreen(int display);
unsigned NSScreenToCGDisplayID(int screen);
// The screen of the current display, or -1.
int getScreen();
bool needRecreateResources();
void startOtherWindow();
void doneOtherWindow();
int ResetMouseToCenter(int* x, int* y);

// What the drawing-chain report says, gathered from the desktop's and the
// shell's real state.
struct DrawingChainFacts {
  bool displayCaptured = false;
  float displayX = 0, displayY = 0, displayWidth = 0, displayHeight = 0;
  bool appActive = false;
  bool appRunning = false;
  bool haveWindow = false;  // the lines below only with a game window
  bool keyWindow = false;
  bool opaque = false;
  bool miniaturised = false;
  int x = 0, y = 0, width = 0, height = 0;
  bool shieldingLevel = false;
  bool haveView = false;  // the content view's lines only with a view
  bool viewCanDraw = false;
  bool viewHidden = false;
  bool viewOrAncestorHidden = false;
  enum Focus { kFocusNone, kFocusThisView, kFocusOther } focus = kFocusNone;
  int viewWidth = 0, viewHeight = 0;
  bool sharedContext = false;
};
DrawingChainFacts gatherDrawingChainFacts();
std::string describeDrawingChain(const DrawingChainFacts& facts);
// Writes the report on the standard error stream.
void analyzeDrawingChain();
// Gives the main display its own mode back: the game window, when it holds
// the display in full screen, lets it go. True when it did.
bool resetMainDisplay(SDL_Window* gameWindow);
void startWaitState();
void doneWaitState();

}  // namespace Hollin
