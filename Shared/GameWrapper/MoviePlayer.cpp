/*
 * Plays a movie inside the game window, blocking the caller until the movie ends or the player
 * stops it. openFile resolves a game path and creates the decoder, show prepares a texture in the
 * window's OpenGL context and hides the cursor, and play runs the loop that times frames against
 * SDL's millisecond clock, queues sound and polls events. drawFrame paints into the context the
 * game itself uses, so it saves the OpenGL state and puts it back. openFile has to succeed before
 * show or play can do anything.
 */
#include "GameWrapper/MoviePlayer.h"

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <cmath>
#include <cstring>
#include <mutex>

#include "Elements/GamePaths.h"
#include "Elements/Logging.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "GameWrapper/MovieDecoder.h"

namespace Hollin {

HX_FILE_LOGGER(movielog);

namespace {

std::mutex* gLock = nullptr;  // made by the first CreateMoviePlayer
std::function<void(int)> gFrameObserver;

// openFile reports kMissing as 0 and any other code as -1, so the two values must stay distinct.
constexpr int kMissing = -43;
constexpr int kFailure = -2020;

void hideCursor() { SDL_ShowCursor(SDL_DISABLE); }
void showCursor() { SDL_ShowCursor(SDL_ENABLE); }

}  // namespace

int NativePathNameToFileRef(const char* path, FileRef* ref) {
  // Cleared first, so that a failed call leaves an empty path instead of an old one.
  if (ref) ref->path[0] = 0;
  if (path == nullptr || *path == 0 || ref == nullptr) return kFailure;
  GameFileLocation where;
  bool refused = false;
  if (!LocateGameFile(path, where, &refused)) {
    if (refused) return kFailure;
    // Something that is not a file (a folder) under the name: a location
    // that cannot be opened as a movie, not a missing movie.
    std::string rel = path, other;
    for (char& c : rel)
      if (c == '\\') c = '/';
    // The user folder is searched before the data folder. A folder found here counts as located;
    // the decoder then rejects it as not a regular file, and openFile returns -1 instead of 0.
    if (!(FindPathNoCase(GetUserFolder(), rel, other) || FindPathNoCase(GetDataFolder(), rel, other)))
      return kMissing;
    where.fullPath = other;
  }
  // The comparison leaves room for the closing zero: 1023 characters is the longest path that
  // fits.
  if (where.fullPath.size() >= sizeof(ref->path)) return kFailure;
  std::memcpy(ref->path, where.fullPath.c_str(), where.fullPath.size() + 1);
  return 0;
}

// Start and limit are cut to whole numbers, and the limit itself is never reached. For 640 x 480
// in 1920 x 1080 with start 0 and limit 0, factors 1.5 and 2 fit, 2.5 would be 1200 high, and the
// result is 1280 x 960. A movie larger than the bounds keeps its natural size; nothing here
// shrinks it.
MovieSize scaleSizeNicely(MovieSize size, float start, float limit, MovieSize bounds) {
  float s = static_cast<float>(static_cast<int>(start));
  if (s == 0) s = 1.5f;
  const float l = limit == 0 ? 100.0f : static_cast<float>(static_cast<int>(limit));
  auto fits = [&](float f) { return size.width * f <= bounds.width && size.height * f <= bounds.height; };
  if (size.width <= 0 || size.height <= 0 || !fits(1) || !(s < l) || !fits(s)) return size;
  float f = s;
  // Stops at the first factor that does not fit: every larger one fails too.
  while (f + 0.5f < l && fits(f + 0.5f)) f += 0.5f;
  return MovieSize{size.width * f, size.height * f};
}

void MoviePlayer::setNiceScaling(float start, float limit) {
  mNiceStart = start;
  mNiceLimit = limit;
  mNiceScaling = true;
  // Has no effect before show has set up the window; show calls sizeChanged itself and picks up
  // the values stored here.
  sizeChanged();
}

// The caller owns the returned player and must delete it.
MoviePlayer* MoviePlayer::CreateMoviePlayer() {
  if (gLock == nullptr) gLock = new std::mutex;
  return new RealMoviePlayer;
}

// The movie's picture in the game window's OpenGL context.
struct RealMoviePlayer::Controller {
  GLuint texture = 0;
  // Size 0 means the texture has no storage yet, which makes the first drawFrame allocate it.
  int texWidth = 0;
  int texHeight = 0;
  ~Controller() {
    // Deleting a texture needs a current context, so the owner makes the game window's context
    // current before destroying this object.
    if (texture != 0 && SDL_GL_GetCurrentContext() != nullptr) glDeleteTextures(1, &texture);
  }
};

RealMoviePlayer::RealMoviePlayer() = default;

// Gives the cursor back once for each hide, then frees the texture while the window's context is
// current.
RealMoviePlayer::~RealMoviePlayer() {
  for (int i = 0; i < mCursorHides; ++i) showCursor();
  mCursorHides = 0;
  if (mController) {
    if (gLastWind) gLastWind->makeCurrent();
    mController.reset();
  }
  if (mAudioDevice != 0) {
    SDL_CloseAudioDevice(mAudioDevice);
    mAudioDevice = 0;
  }
  mMovie.reset();
}

void RealMoviePlayer::setFrameObserver(std::function<void(int)> observer) { gFrameObserver = std::move(observer); }

// The old movie is dropped first, so after any failure no movie is open. Each failure is thrown
// and sorted out in the handlers below, where a missing file returns 0 before anything is logged
// there.
int RealMoviePlayer::openFile(const char* path) {
  mMovie.reset();
  try {
    FileRef file;
    const int found = NativePathNameToFileRef(path, &file);
    if (found != 0) HX_THROW_OS("NativePathNameToFSSpec failed", static_cast<unsigned>(found));
    MovieDecoder::Failure failure = MovieDecoder::Failure::kNone;
    std::string reason;
    mMovie = MovieDecoder::open(file.path, &failure, &reason);
    if (!mMovie) {
      movielog.error("Movie \"%s\": %s", path, reason.c_str());
      if (failure == MovieDecoder::Failure::kFile) HX_THROW_OS("OpenMovieFile failed", static_cast<unsigned>(kFailure));
      HX_THROW_OS("NewMovieFromFile failed", static_cast<unsigned>(kFailure));
    }
    mNaturalWidth = static_cast<float>(mMovie->width());
    mNaturalHeight = static_cast<float>(mMovie->height());
    mShownWidth = mNaturalWidth;
    mShownHeight = mNaturalHeight;
    return 1;
  } catch (const osExcept& e) {
    mMovie.reset();
    // The code travels as unsigned and is cast back for the comparison: -43 becomes 4294967253 and
    // then -43 again.
    if (static_cast<int>(e.code) == kMissing) return 0;
    if (movielog.isEnabled(Logging::kError)) movielog.message("ERROR", e);
    return -1;
  } catch (const std::exception& e) {
    mMovie.reset();
    if (movielog.isEnabled(Logging::kError)) movielog.message("ERROR", e);
    return -1;
  }
}

void RealMoviePlayer::sizeChanged() {
  if (!mWindow || !mNiceScaling) return;
  int w = 0, h = 0;
  // The drawable size is in pixels, which on a high-density display can exceed the window's size
  // in desktop units.
  SDL_GL_GetDrawableSize(getMainWindow(), &w, &h);
  const MovieSize shown = scaleSizeNicely(MovieSize{mNaturalWidth, mNaturalHeight}, mNiceStart, mNiceLimit,
                                          MovieSize{static_cast<float>(w), static_cast<float>(h)});
  mShownWidth = shown.width;
  mShownHeight = shown.height;
}

void RealMoviePlayer::show() {
  if (!mWindow) {
    if (getMainWindow() == nullptr || gLastWind == nullptr || !mMovie) return;
    // Set before sizeChanged, which returns at once without it. When a later step fails,
    // mController stays null, and that is what play and showPoster test.
    mWindow = true;
    mFullScreen = gLastWind->isFullscreen();
    sizeChanged();
    if (!gLastWind->makeCurrent()) return;
    auto controller = std::make_unique<Controller>();
    glGenTextures(1, &controller->texture);
    if (controller->texture == 0) return;
    mController = std::move(controller);
    // The window shows the movie from now on: the cursor goes.
    hideCursor();
    ++mCursorHides;
  }
}

void RealMoviePlayer::showPoster() {
  if (!mMovie) return;
  show();
  if (!mController) return;
  std::vector<std::uint8_t> rgba;
  double t = 0;
  mMovie->rewind();
  if (mMovie->nextFrame(rgba, &t)) {
    drawFrame(rgba, 0);
    presentScreen();
  }
  // Leaves the movie at its start, so the poster does not use up the first frame.
  mMovie->rewind();
}

void RealMoviePlayer::showFrame(const std::vector<std::uint8_t>& rgba) {
  show();
  drawFrame(rgba, 0);
  presentScreen();
}

// Expects rgba to hold width x height x 4 bytes of the open movie. Draws to the back buffer only;
// the caller presents the frame.
void RealMoviePlayer::drawFrame(const std::vector<std::uint8_t>& rgba, int index) {
  if (!mController || gLastWind == nullptr || !gLastWind->makeCurrent()) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(getMainWindow(), &w, &h);
  const int mw = mMovie->width(), mh = mMovie->height();
  // Everything touched here goes back as the stage device left it.
  GLint framebuffer = 0, activeUnit = 0, clientUnit = 0;
  // The attribute stacks do not cover the framebuffer binding, so it is read here and bound again
  // at the end.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint units = 1;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  // An enabled rectangle texture takes precedence over a 2D one, and other active units would
  // blend into the picture, so all are switched off before unit 0 is used.
  for (int u = units - 1; u >= 0; --u) {
    glActiveTexture(GL_TEXTURE0 + u);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
  }
  glActiveTexture(GL_TEXTURE0);
  GLint boundTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The y axis points down, which puts the decoder's first row at the top of the window.
  glOrtho(0, w, h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();

  glViewport(0, 0, w, h);
  // The scissor test and the colour mask also limit glClear, so both must be reset before the
  // clear that blackens the whole window.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);

  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, mController->texture);
  // Upload settings left by the game would skew the picture; the decoder's rows are tightly
  // packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  // At its natural size each texel lands on one pixel, so nearest filtering keeps the picture
  // exact; a scaled movie is smoothed.
  const bool natural = static_cast<int>(mShownWidth) == mw && static_cast<int>(mShownHeight) == mh;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, natural ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, natural ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mController->texWidth != mw || mController->texHeight != mh) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mw, mh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    mController->texWidth = mw;
    mController->texHeight = mh;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mw, mh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  const int sw = static_cast<int>(mShownWidth), sh = static_cast<int>(mShownHeight);
  // Centres the picture: 1280 x 960 in 1920 x 1080 starts at 320, 60.
  const int x0 = static_cast<int>(w / 2.0f - sw / 2.0f), y0 = static_cast<int>(h / 2.0f - sh / 2.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(x0, y0);
  glTexCoord2f(1, 0);
  glVertex2i(x0 + sw, y0);
  glTexCoord2f(1, 1);
  glVertex2i(x0 + sw, y0 + sh);
  glTexCoord2f(0, 1);
  glVertex2i(x0, y0 + sh);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));

  // Matrix contents are not part of the attribute stack, so each one is popped by hand; the matrix
  // mode comes back with glPopAttrib.
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // Called while the window's framebuffer is still bound, so the observer can read back the frame
  // just drawn.
  if (gFrameObserver) gFrameObserver(index);
  glPopClientAttrib();
  glPopAttrib();
  glActiveTexture(static_cast<GLenum>(activeUnit));
  glClientActiveTexture(static_cast<GLenum>(clientUnit));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}

// Any failure here just leaves the movie silent.
void RealMoviePlayer::openSound() {
  if (mAudioDevice != 0 || !mMovie || !mMovie->hasSound()) return;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  mAudioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (mAudioDevice == 0) {
    movielog.warn("No sound for the movie: %s", SDL_GetError());
    return;
  }
  mAudioRate = have.freq;
  // A rate above 0 makes nextFrame start decoding sound, so play calls openSound before it reads
  // the first frame.
  mMovie->setSoundRate(mAudioRate);
}

void RealMoviePlayer::handleEvent(const void* event, bool* quit) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      mStopFlags |= 1;
      break;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE: mStopFlags |= 2; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: mStopFlags |= 4; break;
        case SDLK_SPACE: mStopFlags |= 8; break;
        // 30 is 2 + 4 + 8 + 16, so any other key stops a movie whose mask holds at least one key
        // bit. With mask 2, Space (8) does not stop it but a letter key does.
        default: mStopFlags |= 30; break;
      }
      break;
    case SDL_QUIT:
      *quit = true;
      break;
    default:
      break;
  }
}

int RealMoviePlayer::play(std::uint32_t stopMask) {
  if (!mMovie) return -1;
  mMovie->rewind();
  show();
  if (!mController) return -1;
  mStopFlags = 0;
  openSound();
  if (mAudioDevice != 0) {
    SDL_ClearQueuedAudio(mAudioDevice);
    SDL_PauseAudioDevice(mAudioDevice, 0);
  }
  std::vector<std::uint8_t> frame, next;
  double due = 0, nextDue = 0;
  int index = 0;
  bool haveFrame = mMovie->nextFrame(frame, &due);
  // The clock starts after the first frame has been decoded, so that time does not make the movie
  // late.
  const Uint64 start = SDL_GetTicks64();
  std::vector<std::int16_t> sound;
  auto stop = [&](int result) {
    if (mAudioDevice != 0) {
      SDL_PauseAudioDevice(mAudioDevice, 1);
      SDL_ClearQueuedAudio(mAudioDevice);
    }
    return result;
  };
  for (;;) {
    // One event per pass; between frames the pass sleeps until the next
    // frame is due or an event arrives.
    SDL_Event event;
    bool got;
    const Uint64 now = SDL_GetTicks64();
    const Uint64 dueAt = start + static_cast<Uint64>(due * 1000.0);
    if (haveFrame && dueAt > now) {
      // The wait is capped at 50 ms; the loop simply comes round again until the frame is due.
      got = SDL_WaitEventTimeout(&event, static_cast<int>(std::min<Uint64>(dueAt - now, 50))) != 0;
    } else {
      got = SDL_PollEvent(&event) != 0;
    }
    bool quit = false;
    if (got) handleEvent(&event, &quit);
    // A quit is kept for the game's own exit path however the play ends.
    if (quit) SDL_PushEvent(&event);
    // The end first: a click in the last pass still counts as played.
    if (!haveFrame) return stop(1);
    if (quit) return stop(0);
    if (mStopFlags & stopMask) return stop(0);
    // An event ended the wait early and did not stop the movie, so the same frame waits again.
    if (SDL_GetTicks64() < start + static_cast<Uint64>(due * 1000.0)) continue;
    // The next frame is decoded before the current one is drawn, because its due time decides
    // whether the current one is late. With frames due at 40 and 80 ms and the clock at 90, the
    // first is dropped. The last frame has no successor and is always drawn.
    const bool haveNext = mMovie->nextFrame(next, &nextDue);
    if (mAudioDevice != 0) {
      mMovie->takeSound(sound);
      if (!sound.empty()) SDL_QueueAudio(mAudioDevice, sound.data(), static_cast<Uint32>(sound.size() * 2));
    }
    // A frame whose successor is already due is late: dropped.
    const bool late = haveNext && SDL_GetTicks64() >= start + static_cast<Uint64>(nextDue * 1000.0);
    if (!late) {
      drawFrame(frame, index);
      presentScreen();
    }
    // Swapping reuses both pixel buffers instead of allocating one per frame.
    frame.swap(next);
    due = nextDue;
    haveFrame = haveNext;
    // Dropped frames count too, so the observer's numbers can have gaps.
    ++index;
  }
}

int playIntroMovie(const char* path) {
  MoviePlayer* player = MoviePlayer::CreateMoviePlayer();
  int result = player->openFile(path);
  // 31 sets all five stop bits, so a click or any key ends the movie. A result of 0 can mean
  // either a missing file or a stopped movie.
  if (result > 0) result = player->play(31);
  delete player;
  return result;
}

}  // namespace Hollin
