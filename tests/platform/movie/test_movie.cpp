// The intro-movie player over the real decoder, with lossless fixtures
// written by the project's movie tool, and the queued movie player.
#include <SDL.h>
// Must come before SDL_opengl.h, which declares the extension prototypes only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Elements/GamePaths.h"
#include "GLTestSupport.h"
#include "GameWrapper/DirectMoviePlayer.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "GameWrapper/MovieDecoder.h"
#include "GameWrapper/MoviePlayer.h"
#include "moviegen/MovieWriter.h"

using namespace Hollin;

namespace {

// Red steps by 4 per column, so 64 columns run from 0 to 252 and frame 0 does not wrap. Twelve
// frames at the default 12 fps make a movie of one second.
constexpr int kW = 64, kH = 48, kFrames = 12;

// The known pattern of fixture frame k at (x, y), RGB.
void patternPixel(int k, int x, int y, std::uint8_t* p) {
  // The frame number shifts all three channels, so a picture that is one frame off differs at
  // every pixel. Values wrap at 256: at (63, 47) in frame 11, red is 252 + 99 = 351, stored as 95,
  // and green is 235 + 33 = 268, stored as 12.
  p[0] = static_cast<std::uint8_t>(x * 4 + k * 9);
  p[1] = static_cast<std::uint8_t>(y * 5 + k * 3);
  p[2] = static_cast<std::uint8_t>(((x ^ y) * 4 + k * 7) & 255);
}

// Writes in place, so the caller must have sized rgb to w * h * 3. Pictures larger than 64 x 48
// repeat the pattern as tiles: column 64 looks like column 0.
void paintPattern(int k, int w, int h, std::vector<std::uint8_t>& rgb) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) patternPixel(k, x % kW, y % kH, &rgb[(static_cast<size_t>(y) * w + x) * 3]);
}

// Writes a fixture into the user folder under "movies/"; answers its game
// path.
std::string makeFixture(const std::string& name, int w = kW, int h = kH, int frames = kFrames, int fps = 12,
                        bool lossless = true) {
  std::string full;
  // An ASSERT would not compile in a function that returns a value, so a failure here is recorded
  // and the helper goes on.
  EXPECT_TRUE(GameFileWritePath(("movies/" + name).c_str(), full));
  vt2tools::MovieShape shape;
  shape.width = w;
  shape.height = h;
  shape.fps = fps;
  shape.frames = frames;
  // Exact pixel comparison depends on this. Only a fixture whose pixels are not compared, such as
  // the 1024 x 768 one, may pass false.
  shape.lossless = lossless;
  std::string error;
  // The shape says nothing about the container, so the ending of the file name is all that tells
  // an .avi fixture from a .mov one.
  EXPECT_TRUE(vt2tools::writeMovie(full, shape, [&](int k, std::vector<std::uint8_t>& rgb) { paintPattern(k, w, h, rgb); },
                                   nullptr, &error))
      << error;
  // The players take game paths, while the decoder takes full ones; tests that open the decoder
  // pass this result through userPath first.
  return "movies/" + name;
}

std::string userPath(const std::string& game) {
  std::string full;
  EXPECT_TRUE(GameFileWritePath(game.c_str(), full));
  return full;
}

// The movie's picture as the window shows it at presentation, RGB rows
// top-down, centred in an 800 x 600 window.
std::vector<std::uint8_t> readCentred(int w, int h) {
  // The size in pixels, not window units, because glReadPixels counts pixels and the two can
  // differ on dense displays.
  int ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(getMainWindow(), &ww, &wh);
  // For 64 x 48 in 800 x 600 the corner is 400 - 32 = 368 and 300 - 24 = 276. OpenGL counts rows
  // from the bottom, so the read below starts at row 600 - 276 - 48 = 276.
  const int x0 = ww / 2 - w / 2, y0 = wh / 2 - h / 2;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  // The back buffer is defined only until the swap, so this has to be called after the frame is
  // drawn and before it is presented.
  glReadBuffer(GL_BACK);
  glReadPixels(x0, wh - y0 - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // Turns the rows over and drops alpha: output row 0 comes from row h - 1 of the read.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4 + c];
  return rgb;
}

// The event waits in SDL's queue, so a click pushed before play() is already there when the movie
// starts. All fields but the type and the button stay zero.
void pushClick() {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&e);
}

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

// Answers openFile's result when it is 0 or below, and play's otherwise, so a 0 can mean a missing
// file or a stopped movie. The default mask 31 sets the five lowest bits.
int playOnce(const std::string& path, std::uint32_t mask = 31) {
  MoviePlayer* player = MoviePlayer::CreateMoviePlayer();
  int result = player->openFile(path.c_str());
  if (result > 0) result = player->play(mask);
  delete player;
  return result;
}

}  // namespace

TEST(MovieScaling, NiceScalingTakesTheLargestFittingHalfStep) {
  struct Case {
    MovieSize size;
    // A limit of 0 sets no bound, as the first case shows. A limit above 0 is exclusive: with 2,
    // the factor stays at 1.5 and gives 480 x 360, although 640 x 480 would fit.
    float start, limit;
    MovieSize bounds, expected;
  } cases[] = {
      {{320, 240}, 0, 0, {800, 600}, {800, 600}},     // 2.5
      {{320, 240}, 0, 2, {800, 600}, {480, 360}},     // only 1.5 below 2
      {{320, 240}, 2.9f, 0, {800, 600}, {800, 600}},  // start truncated to 2
      {{640, 480}, 0, 0, {800, 600}, {640, 480}},     // 1.5 does not fit
      {{1024, 768}, 0, 0, {800, 600}, {1024, 768}},   // larger: natural size
      {{100, 50}, 3, 3, {800, 600}, {100, 50}},       // start not below the limit
      {{0, 50}, 0, 1e9f, {800, 600}, {0, 50}},
  };
  for (const Case& c : cases) {
    // In the last case the height alone would allow a factor of 12 within 600, and the limit is
    // far away; a zero width must still end the search and give the size back unchanged.
    const MovieSize r = scaleSizeNicely(c.size, c.start, c.limit, c.bounds);
    EXPECT_EQ(r.width, c.expected.width) << c.size.width << "x" << c.size.height << " start " << c.start;
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST(MovieFiles, PathsResolveThroughTheFileService) {
  FileRef file;
  // A missing file and a refused path need different codes. The queued player shows the same
  // split, with 0 for a missing movie and -1 for one outside the folder.
  EXPECT_EQ(NativePathNameToFileRef("movies/none.avi", &file), -43);
  EXPECT_EQ(NativePathNameToFileRef("../outside.avi", &file), -2020);
  EXPECT_EQ(NativePathNameToFileRef("/etc/passwd", &file), -2020);
  EXPECT_EQ(NativePathNameToFileRef("", &file), -2020);
  const std::string fixture = makeFixture("found.avi", kW, kH, 2);
  EXPECT_EQ(NativePathNameToFileRef("MOVIES/Found.AVI", &file), 0) << "letter case is loose";
  // The path handed back carries the spelling on disk, not the one asked for.
  EXPECT_EQ(std::string(file.path), userPath(fixture));
}

TEST(MovieDecoding, LosslessFixturesDecodeExactlyInBothContainers) {
  for (const char* name : {"pattern.avi", "pattern.mov"}) {
    const std::string game = makeFixture(name);
    MovieDecoder::Failure failure;
    std::string reason;
    auto movie = MovieDecoder::open(userPath(game), &failure, &reason);
    ASSERT_TRUE(movie) << name << ": " << reason;
    EXPECT_EQ(movie->width(), kW);
    EXPECT_EQ(movie->height(), kH);
    EXPECT_FALSE(movie->hasSound());
    // paintPattern needs its buffer sized beforehand, while nextFrame is given an empty rgba and
    // has to size it itself.
    std::vector<std::uint8_t> rgba, expected(kW * kH * 3);
    // Starts at a time no frame has, so a time that is never written fails the check on frame 0.
    double t = -1;
    int frames = 0;
    while (movie->nextFrame(rgba, &t)) {
      paintPattern(frames, kW, kH, expected);
      int wrong = 0;
      // Counts mismatches over the 64 * 48 * 3 = 9216 values, so a bad frame gives one message and
      // not thousands. The decoder's pixels are 4 bytes apart and the expected ones 3; alpha is
      // not compared.
      for (int i = 0; i < kW * kH; ++i)
        for (int c = 0; c < 3; ++c) wrong += rgba[i * 4 + c] != expected[i * 3 + c];
      EXPECT_EQ(wrong, 0) << name << " frame " << frames;
      // Times come from the frame number and the rate: frame 3 at 12 fps is due at 0.25 s.
      EXPECT_NEAR(t, frames / 12.0, 1e-6) << name;
      ++frames;
    }
    EXPECT_EQ(frames, kFrames) << name;
    // Called after the last frame has been read, so rewinding must also undo the end state and not
    // only move the position.
    ASSERT_TRUE(movie->rewind());
    ASSERT_TRUE(movie->nextFrame(rgba, &t));
    EXPECT_NEAR(t, 0.0, 1e-6);
  }
}

TEST(MovieDecoding, DamagedAndForeignFilesAreRefused) {
  const std::string good = userPath(makeFixture("cut.avi"));
  std::string bytes;
  {
    // The inner blocks close each stream before the next step; without that the shortened file
    // might not be on disk when the decoder opens it.
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  {
    std::ofstream out(good, std::ios::binary | std::ios::trunc);
    // Keeps the start of a real movie, so the file looks right at first and fails only when the
    // rest is needed.
    out.write(bytes.data(), 200);
  }
  MovieDecoder::Failure failure;
  std::string reason;
  EXPECT_FALSE(MovieDecoder::open(good, &failure, &reason));
  // kMovie means that the file could be read but its content is no movie; kFile, further down, is
  // for a path that is no regular file.
  EXPECT_EQ(failure, MovieDecoder::Failure::kMovie);
  const std::string text = userPath("movies/text.avi");
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // decoder looks.
  std::ofstream(text) << "this is not a movie at all, only some words";
  EXPECT_FALSE(MovieDecoder::open(text, &failure, &reason));
  EXPECT_EQ(failure, MovieDecoder::Failure::kMovie);
  const std::string folder = userPath("movies/folder.avi");
  ::mkdir(folder.c_str(), 0755);
  EXPECT_FALSE(MovieDecoder::open(folder, &failure, &reason));
  EXPECT_EQ(failure, MovieDecoder::Failure::kFile);
  const std::string pipe = userPath("movies/pipe.mov");
  ::mkfifo(pipe.c_str(), 0644);
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a decoder
  // that opened it plainly would hang the test.
  EXPECT_FALSE(MovieDecoder::open(pipe, &failure, &reason)) << "refused without blocking";
  EXPECT_EQ(failure, MovieDecoder::Failure::kFile);
}

GL_TEST(MoviePlayer, MissingIsSilentCorruptIsLoggedAndTheNextOnePlays) {
  ASSERT_NE(gltest::openDirectDraw(800, 600), nullptr);  // the game window, as at start-up
  const std::string good = makeFixture("next.avi", kW, kH, 3);
  const std::string cut = userPath("movies/cut.mov");
  std::ofstream(cut) << "moov but not really a movie";
  ::mkdir(userPath("movies/dir.avi").c_str(), 0755);
  // Starts after the fixtures are made, so it holds only what the players log.
  gltest::LogCapture log;
  EXPECT_EQ(playOnce("movies/missing.avi"), 0);
  // The message after << is evaluated only when the check fails, that is when there is at least
  // one line, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_EQ(playOnce(good), 1);
  EXPECT_EQ(playOnce("movies/cut.mov"), -1);
  EXPECT_TRUE(log.contains("NewMovieFromFile failed"));
  EXPECT_TRUE(log.contains("movies/cut.mov"));
  // Empties the capture so that the next check cannot be met by lines from the movie before.
  log.clear();
  EXPECT_EQ(playOnce("movies/dir.avi"), -1);
  EXPECT_TRUE(log.contains("OpenMovieFile failed"));
  MoviePlayer* unopened = MoviePlayer::CreateMoviePlayer();
  // Playing without an opened file is an error, not a silent skip like a missing one.
  EXPECT_EQ(unopened->play(31), -1);
  delete unopened;
}

GL_TEST(MoviePlayer, FramesShowExactlyCentredAndPlayingToTheEndGivesOne) {
  ASSERT_NE(gltest::openDirectDraw(800, 600), nullptr);  // the game window, as at start-up
  for (const char* name : {"shown.avi", "shown.mov"}) {
    const std::string game = makeFixture(name);
    std::vector<int> checked;
    int wrongPixels = 0;
    // The observer is shared by all players and this one captures locals by reference, so it is
    // taken away again right after play(), before they go out of scope.
    RealMoviePlayer::setFrameObserver([&](int frame) {
      std::vector<std::uint8_t> expected(kW * kH * 3);
      paintPattern(frame, kW, kH, expected);
      const std::vector<std::uint8_t> shown = readCentred(kW, kH);
      for (size_t i = 0; i < shown.size(); ++i) wrongPixels += shown[i] != expected[i];
      checked.push_back(frame);
      // Black around the movie.
      EXPECT_EQ(gltest::readPixel(10, 10), 0u);
    });
    auto* player = static_cast<RealMoviePlayer*>(MoviePlayer::CreateMoviePlayer());
    ASSERT_EQ(player->openFile(game.c_str()), 1);
    EXPECT_EQ(player->naturalWidth(), kW);
    EXPECT_EQ(player->naturalHeight(), kH);
    EXPECT_EQ(player->play(31), 1);
    RealMoviePlayer::setFrameObserver(nullptr);
    ASSERT_FALSE(checked.empty());
    EXPECT_EQ(checked.front(), 0) << name;
    // The count is not fixed at 12, so a player that drops late frames still passes; each frame
    // that is shown is compared with the pattern of its own number.
    EXPECT_GE(checked.size(), 2u) << "frame 0 and later frames";
    EXPECT_EQ(wrongPixels, 0) << name;
    delete player;
  }
}

GL_TEST(MoviePlayer, ClicksAndKeysStopInTheMaskAndTheEndComesFirst) {
  ASSERT_NE(gltest::openDirectDraw(800, 600), nullptr);  // the game window, as at start-up
  const std::string game = makeFixture("stops.avi", kW, kH, 4);
  // Already waiting when play() starts, so the movie stops with 0 and does not run to its end.
  pushClick();
  EXPECT_EQ(playOnce(game), 0);
  pushKey(SDLK_ESCAPE);
  EXPECT_EQ(playOnce(game, 1), 1) << "Escape is not in the mask 1";
  pushKey(SDLK_ESCAPE);
  EXPECT_EQ(playOnce(game, 2), 0);
  pushKey(SDLK_a);
  auto* player = static_cast<RealMoviePlayer*>(MoviePlayer::CreateMoviePlayer());
  ASSERT_EQ(player->openFile(game.c_str()), 1);
  // The letter key sets flags 2, 4, 8 and 16, which add up to the 30 checked below. One bit shared
  // with the mask is enough to stop: 30 & 16 is not 0. Escape against mask 1 shared none, so that
  // movie ran on.
  EXPECT_EQ(player->play(16), 0);
  EXPECT_EQ(player->stopFlags(), 30u);
  delete player;
  // A click in the last pass: the end is tested first.
  RealMoviePlayer::setFrameObserver([](int frame) {
    // The fixture has 4 frames, so frame 3 is the last. The click arrives while it is shown, and
    // the movie still counts as played.
    if (frame == 3) pushClick();
  });
  EXPECT_EQ(playOnce(game), 1);
  RealMoviePlayer::setFrameObserver(nullptr);
}

GL_TEST(MoviePlayer, NiceScalingAndLargeMovies) {
  ASSERT_NE(gltest::openDirectDraw(800, 600), nullptr);  // the game window, as at start-up
  const std::string small = makeFixture("small.avi", 320, 240, 2);
  auto* player = static_cast<RealMoviePlayer*>(MoviePlayer::CreateMoviePlayer());
  ASSERT_EQ(player->openFile(small.c_str()), 1);
  player->show();
  player->setNiceScaling(0, 0);
  // 320 x 240 grows by 2.5, the largest half step that fits 800 x 600.
  EXPECT_EQ(player->shownWidth(), 800);
  EXPECT_EQ(player->shownHeight(), 600);
  // Starts as black, so the check after play() also fails if the observer is never called.
  std::uint32_t corner = 0;
  RealMoviePlayer::setFrameObserver([&](int) { corner = gltest::readPixel(0, 0); });
  EXPECT_EQ(player->play(31), 1);
  EXPECT_NE(corner, 0u) << "the movie fills the window";
  delete player;
  // Lossy is enough here: only the sizes and the result of play() are checked.
  const std::string big = makeFixture("big.avi", 1024, 768, 2, 12, false);
  player = static_cast<RealMoviePlayer*>(MoviePlayer::CreateMoviePlayer());
  ASSERT_EQ(player->openFile(big.c_str()), 1);
  player->show();
  player->setNiceScaling(0, 0);
  // A movie larger than the window is not shrunk; it keeps its natural size and must still play to
  // the end.
  EXPECT_EQ(player->shownWidth(), 1024);
  EXPECT_EQ(player->shownHeight(), 768);
  EXPECT_EQ(player->play(31), 1);
  RealMoviePlayer::setFrameObserver(nullptr);
  delete player;
}

GL_TEST(MoviePlayer, TheCursorReturnsOnDeleteAndAQuitIsKept) {
  ASSERT_NE(gltest::openDirectDraw(800, 600), nullptr);  // the game window, as at start-up
  const std::string game = makeFixture("quit.avi", kW, kH, 6);
  auto* player = static_cast<RealMoviePlayer*>(MoviePlayer::CreateMoviePlayer());
  ASSERT_EQ(player->openFile(game.c_str()), 1);
  player->show();
  player->show();
  // Showing twice hides the cursor once, so the single delete below is enough to bring it back.
  EXPECT_EQ(player->cursorHides(), 1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(player->play(31), 0);
  delete player;
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // SDL_PeepEvents does not collect new events itself, so they are pumped first.
  SDL_PumpEvents();
  // Looks without removing. The count must be exactly 1: the quit that stopped the movie is still
  // there and has not been doubled.
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1) << "kept for the exit path";
  // Clears the queue so that the second half counts only its own quit.
  SDL_FlushEvent(SDL_QUIT);
  // A quit taken in the last pass: the movie counts as played, and the quit
  // is still kept.
  RealMoviePlayer::setFrameObserver([](int frame) {
    // Frame 5 is the last of the 6.
    if (frame == 5) {
      SDL_Event q{};
      q.type = SDL_QUIT;
      SDL_PushEvent(&q);
    }
  });
  EXPECT_EQ(playOnce(game), 1);
  RealMoviePlayer::setFrameObserver(nullptr);
  SDL_PumpEvents();
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1) << "a quit in the last pass is kept";
  SDL_FlushEvent(SDL_QUIT);
}

namespace {
struct WatchedPlayer : DirectMoviePlayer {
  explicit WatchedPlayer(CommandQueue_MainThread* q, bool* freed) : DirectMoviePlayer(q), mFreed(freed) {}
  // Only raises a flag, which lets the test see when the player is torn down. The flag belongs to
  // the test and must outlive the player.
  void cleanupSubclass() override { *mFreed = true; }
  bool* mFreed;
};
}  // namespace

TEST(QueuedMoviePlayer, OpeningQueuesAndDeleteFreesOnlyWhenTheQueueRuns) {
  CommandQueue_MainThread queue;
  bool freed = false;
  // Not deleted directly: Delete() queues the destruction, so the queue must still exist when that
  // happens.
  auto* player = new WatchedPlayer(&queue, &freed);
  EXPECT_EQ(player->openFile("movies/none.avi"), 0);
  EXPECT_TRUE(queue.isEmpty()) << "a missing file queues nothing";
  EXPECT_EQ(player->openFile("../x.avi"), -1);
  const std::string game = makeFixture("queued.avi", kW, kH, 1);
  EXPECT_EQ(player->openFile(game.c_str()), 1);
  EXPECT_FALSE(queue.isEmpty());
  player->setVolume(0.5f);
  // The single frame at 12 fps lasts about 0.083 s, yet the length and the segment end read 1.0.
  // The queue has not run yet, so these answers do not come from the file's real duration.
  EXPECT_EQ(player->getMovieLength(), 1.0f);
  player->gotoStart();
  EXPECT_EQ(player->endSegment(), 1.0f);
  EXPECT_FALSE(player->isPlaying());
  player->Delete();
  // Work queued for the player may still be waiting, so nothing is freed until the queue has run.
  EXPECT_FALSE(freed);
  EXPECT_TRUE(queue.run());
  EXPECT_TRUE(freed);
  // A player whose destruction never ran is freed at exit.
  bool late = false;
  auto* left = new WatchedPlayer(&queue, &late);
  left->Delete();
  // The queue is not run after this Delete(), so only the exit call can free the player.
  DirectMoviePlayer::freeUnrunPlayersAtExit();
  EXPECT_TRUE(late);
}
