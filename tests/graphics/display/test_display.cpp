// The display over the platform's DirectDraw: modes, the pixel format,
// presenting the golden frame with the cursor, the cursor table and its edge
// clipping, bounded locks, the mode list.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DirectXCompat/dx7/IDirectDrawFrontSurfaceImp7.h"
#include "GLTestSupport.h"
#include "GoldenScene.h"
#include "foundation/GamePaths.h"
#include "graphics/DirectDraw.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "session/GraphicsServices.h"

using namespace Windows;

namespace {

// Runs the DirectDraw display for real and checks what reaches the screen. Tests call OpenDisplay
// first, which builds a private folder, installs the fixtures and sets an 800 x 600 x 16 mode, and
// they shut the display down at the end. The mouse is simulated: a test assigns gMouse, and the
// display reads it through TestCursorPos. Present captures one finished frame through the present
// observer, and Mismatches compares it with a 16-bit picture computed by the test. The display's
// state is largely static, so flags, hooks and observers changed by a test have to be put back.
Windows::POINT gMouse{0, 0};
BOOL TestCursorPos(POINT* p)
{
  *p = gMouse;
  return 1;
}

// A private data and user folder with the golden fixtures, and the display
// at 800 x 600 x 16.
void OpenDisplay()
{
  // mkdtemp writes the final name over the X characters, so the template has to be a writable
  // array and not a string literal.
  char tmpl[] = "/tmp/vt2disp.XXXXXX";
  std::string root = ::mkdtemp(tmpl);
  // The trailing slashes are needed: the fixture writer below joins folder and path by plain
  // concatenation.
  std::string data = root + "/data/", user = root + "/user/";
  ::mkdir(data.c_str(), 0755);
  ::mkdir(user.c_str(), 0755);
  SetGameFoldersForTest(data.c_str(), user.c_str());
  gfxtest::InstallGoldenFixtures(
      [](void* ctx, const std::string& path, const std::string& bytes) {
        std::string full = *static_cast<std::string*>(ctx) + path;
        std::string dir;
        // Makes the parent folders from the outside in, by trying each prefix that ends before a
        // slash. For /tmp/a/b.bmp that is the empty name, /tmp and /tmp/a; the failures for the
        // empty name and for folders that exist are ignored.
        for (size_t i = 0; i < full.size(); ++i)
          if (full[i] == '/') ::mkdir(full.substr(0, i).c_str(), 0755);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded at once.
        std::ofstream(full, std::ios::binary) << bytes;
      },
      &data);
  CDirectDraw::CursorPosSource = TestCursorPos;
  InstallGraphicsHooks();  // as the program's start-up does
  gpVideo = new CVideo(VIDEO_DIRECTDRAW);
  ASSERT_EQ(CVideo::Initialized, 1);
  // A failing ASSERT returns from this helper alone, not from the test that called it; it also
  // requires the helper to return void.
  ASSERT_EQ(gpVideo->SetMode(800, 600, 16, VIDEO_FULLSCREEN), 1);
}

// A file that can't be opened gives an empty string, so callers check the size before indexing
// into the result.
std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

uint16_t BackPixel(int x, int y)
{
  uint16_t v;
  std::memcpy(&v, CVideo::pBackBuffer->Lock(x, y), 2);
  CVideo::pBackBuffer->Unlock();
  return v;
}

// The frame is read inside the observer, while Update presents. If nothing is presented the result
// stays empty, which Mismatches reports as -1. The observer refers to a local variable and so is
// removed before returning.
std::vector<uint8_t> Present()
{
  std::vector<uint8_t> frame;
  Hollin::setPresentObserver([&] { frame = gltest::readFrame(800, 600); });
  gpVideo->Update();
  Hollin::setPresentObserver(nullptr);
  return frame;
}

// Pixels of a presented 800 x 600 frame that differ from the 16-bit
// picture `expected` gives (under the better of the two expansion rules).
template <class Expected>
int Mismatches(const std::vector<uint8_t>& frame, Expected expected)
{
  if (frame.size() != 800u * 600 * 4) return -1;
  // Mismatches are counted over the whole frame for one rule at a time, so a frame can't pass by
  // matching some pixels under one rule and the rest under the other.
  int best = -1;
  for (auto rule : {gltest::Expansion::kNearest, gltest::Expansion::kBitRepeat}) {
    int bad = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint8_t* q = &frame[(static_cast<size_t>(y) * 800 + x) * 4];
        // Packs the first three bytes as 0xRRGGBB; the fourth byte of the pixel is not compared.
        uint32_t got = (uint32_t(q[0]) << 16) | (uint32_t(q[1]) << 8) | q[2];
        bad += got != gltest::expand555(expected(x, y), rule);
      }
    if (best < 0 || bad < best) best = bad;
  }
  return best;
}
}  // namespace

GL_TEST(Display, TheScreenIsRgb555AndTheFrameIsTheGoldenWithTheCursor)
{
  OpenDisplay();
  EXPECT_EQ(CVideo::_RGBFormat, RGB_555);
  EXPECT_EQ(CImageBase::Transparent16Bit, 0x03E0u);
  EXPECT_EQ(CVideo::GetBackBufferWidth(), 800);
  EXPECT_EQ(CVideo::pFrontBuffer->type, IMAGE_SCREEN);

  gfxtest::DrawGoldenScene(CVideo::pBackBuffer);
  std::string golden = ReadAll(gfxtest::GoldenPath(RGB_555));
  // 14 bytes of file header and 40 of info header come before the pixels: 54 + 960000 = 960054
  // bytes.
  ASSERT_EQ(golden.size(), 54u + 800 * 600 * 2);
  auto goldenPixel = [&](int x, int y) {
    uint16_t v;
    // BMP rows run bottom-up, so screen row y is file row 599 - y; the top row starts at 54 + 599
    // * 1600 = 958454. A row of 1600 bytes is a multiple of 4 and has no padding.
    std::memcpy(&v, golden.data() + 54 + (static_cast<size_t>(599 - y) * 800 + x) * 2, 2);
    return v;
  };
  int backMismatch = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) backMismatch += BackPixel(x, y) != goldenPixel(x, y);
  EXPECT_EQ(backMismatch, 0) << "the back buffer equals the golden";

  ASSERT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 1);
  gpVideo->SetCursor(1);
  // A second copy in system memory supplies the cursor pixels for the expected picture,
  // independent of the registered one.
  CImage cursor("fixtures/cursor.bmp", IMAGE_SYSTEM, false);
  gMouse = {790, 590};
  Present();  // the first frame after creation goes without a cursor
  std::vector<uint8_t> frame = Present();
  ASSERT_EQ(frame.size(), 800u * 600 * 4);
  auto expected = [&](int x, int y) {
    uint16_t p = goldenPixel(x, y);
    // With the mouse at 790, 590 just the first 10 columns and rows of the cursor are on the
    // screen. Cursor pixels of 0x03E0, the transparent colour in RGB555, let the scene show
    // through.
    if (x >= 790 && y >= 590) {
      uint16_t c;
      std::memcpy(&c, cursor.Lock(x - 790, y - 590), 2);
      cursor.Unlock();
      if (c != 0x03E0) p = c;
    }
    return p;
  };
  EXPECT_EQ(Mismatches(frame, expected), 0) << "the presented frame is the golden expanded, cursor included";
  EXPECT_EQ(CDirectDraw::lastCursorRect, CRect(0, 0, 10, 10));
  gpVideo->ShutDown();
}

// Whole frames go to the screen from the back buffer without passing
// through the front surface; a part updated alone afterwards (the loading
// bar) still shows over the last whole frame and the cursor it drew.
GL_TEST(Display, APartUpdatedAfterWholeFramesShowsOverTheLastFrameAndItsCursor)
{
  OpenDisplay();
  ASSERT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 1);
  gpVideo->SetCursor(1);
  CImage cursor("fixtures/cursor.bmp", IMAGE_SYSTEM, false);
  auto cursorAt = [&](int cx, int cy, int x, int y, uint16_t under) {
    if (x < cx || y < cy || x >= cx + cursor.width || y >= cy + cursor.height) return under;
    uint16_t c;
    std::memcpy(&c, cursor.Lock(x - cx, y - cy), 2);
    cursor.Unlock();
    return c != 0x03E0 ? c : under;
  };
  // The right and bottom edges are exclusive, so the bar below covers rows 500 to 559.
  auto fill = [](CRect r, uint16_t colour) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) std::memcpy(CVideo::pBackBuffer->Lock(x, y), &colour, 2);
    CVideo::pBackBuffer->Unlock();
  };
  const CRect all(0, 0, 800, 600);
  // Each whole frame gets its own cursor position, and the fill colour changes after the first, so
  // a left-over of an earlier frame would count as a mismatch.
  fill(all, 0x1234);
  gMouse = {100, 100};
  Present();
  fill(all, 0x4321);
  gMouse = {200, 150};
  Present();
  gMouse = {301, 300};  // an odd column: the pixels under the cursor start there, not one before
  std::vector<uint8_t> frame = Present();
  EXPECT_EQ(Mismatches(frame, [&](int x, int y) { return cursorAt(301, 300, x, y, 0x4321); }), 0)
      << "a whole frame is the back buffer with the cursor";
  EXPECT_EQ(BackPixel(305, 305), 0x4321) << "the cursor never enters the back buffer";

  const CRect bar(0, 500, 800, 560);
  fill(bar, 0x7C00);
  gMouse = {600, 50};  // a part's update draws no cursor of its own
  std::vector<uint8_t> part;
  Hollin::setPresentObserver([&] { part = gltest::readFrame(800, 600); });
  // Update takes a pointer to a rectangle that isn't const, so it gets a copy and the expectation
  // below can go on using bar.
  CRect area = bar;
  gpVideo->Update(&area);
  Hollin::setPresentObserver(nullptr);
  EXPECT_EQ(Mismatches(part,
                       [&](int x, int y) {
                         // Outside the bar the cursor is expected at 301, 300, where the last
                         // whole frame drew it, although the mouse has moved to 600, 50.
                         return bar.top <= y && y < bar.bottom ? uint16_t{0x7C00} : cursorAt(301, 300, x, y, 0x4321);
                       }),
            0)
      << "the part over the last whole frame, its cursor where that frame drew it";
  gpVideo->ShutDown();
}

// The first whole frame of a new display goes without a cursor; a part
// updated after it shows none either, not the one an earlier display drew.
GL_TEST(Display, APartUpdatedAfterANewDisplaysFirstFrameShowsNoCursor)
{
  OpenDisplay();
  ASSERT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 1);
  gpVideo->SetCursor(1);
  gMouse = {100, 100};
  Present();
  Present();
  // The recorded cursor position is static and not tied to one display. This makes sure that a
  // position is on record before the second display starts, or the test would prove nothing.
  ASSERT_EQ(CDirectDraw::lastCursorX, 100);
  gpVideo->ShutDown();

  OpenDisplay();
  ASSERT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 1);
  gpVideo->SetCursor(1);
  const uint16_t colour = 0x1234;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) std::memcpy(CVideo::pBackBuffer->Lock(x, y), &colour, 2);
  CVideo::pBackBuffer->Unlock();
  // Presented once on purpose: a second whole frame would draw the cursor.
  Present();
  std::vector<uint8_t> part;
  Hollin::setPresentObserver([&] { part = gltest::readFrame(800, 600); });
  CRect area(0, 500, 800, 560);
  gpVideo->Update(&area);
  Hollin::setPresentObserver(nullptr);
  // The updated part has the same colour as the rest, so any pixel that differs would come from a
  // stale cursor.
  EXPECT_EQ(Mismatches(part, [&](int, int) { return colour; }), 0);
  gpVideo->ShutDown();
}

GL_TEST(Display, CursorEdgeClipping)
{
  OpenDisplay();
  ASSERT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 1);
  gpVideo->SetCursor(1);
  // x and y are the position after clamping, and rect is the part of the 32 x 32 cursor that gets
  // drawn. At 790, 590 there are 800 - 790 = 10 columns and 600 - 590 = 10 rows left; at x = 800
  // the position is held at 799, which leaves one column.
  struct Case {
    const char* why;
    POINT mouse;
    int x, y;
    CRect rect;
  } cases[] = {
      {"inside", {100, 100}, 100, 100, {0, 0, 32, 32}},
      {"cut at the right and bottom", {790, 590}, 790, 590, {0, 0, 10, 10}},
      {"at x = 800 one pixel wide at 799", {800, 300}, 799, 300, {0, 0, 1, 32}},
      {"negative becomes 0", {-5, -5}, 0, 0, {0, 0, 32, 32}},
  };
  for (const Case& c : cases) {
    gMouse = c.mouse;
    gpVideo->Update();
    // The first frame of a new display has no cursor, so the first case needs a second update
    // before a position is recorded.
    gpVideo->Update();
    EXPECT_EQ(CDirectDraw::lastCursorX, c.x) << c.why;
    EXPECT_EQ(CDirectDraw::lastCursorY, c.y) << c.why;
    EXPECT_EQ(CDirectDraw::lastCursorRect, c.rect) << c.why;
  }
  // Two cursor draws without a flip between them draw it once.
  gMouse = {10, 10};
  gpVideo->DrawCursor(0, 0, true);
  gMouse = {20, 20};
  gpVideo->DrawCursor(0, 0, true);
  EXPECT_EQ(CDirectDraw::lastCursorX, 10);
  gpVideo->SetCursor(0);
  gMouse = {300, 300};
  gpVideo->Update();
  gpVideo->Update();
  EXPECT_EQ(CDirectDraw::lastCursorX, 10) << "cursor 0 presents frames without a cursor";
  gpVideo->ShutDown();
}

GL_TEST(Display, CursorTable)
{
  OpenDisplay();
  // The first registration returns 1 and not 0 because it fills slot 0 as well, with an image of
  // its own. Index 0 thus stays free to mean no cursor in SetCursor and failure here.
  EXPECT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 1);
  ASSERT_NE(CVideo::Cursor[0], nullptr);
  ASSERT_NE(CVideo::Cursor[1], nullptr);
  EXPECT_NE(CVideo::Cursor[0], CVideo::Cursor[1]);
  EXPECT_EQ(CVideo::Cursor[1]->type, IMAGE_VIDEO);
  for (int i = 2; i <= 15; ++i) EXPECT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), i);
  EXPECT_EQ(CVideo::Cursors, 16);
  EXPECT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 16);
  gltest::LogCapture log;
  // Slots 0 to 16 are now taken. One more registration is logged and returns 0, and the count
  // stays at 17.
  EXPECT_EQ(gpVideo->RegisterCursor("fixtures/cursor.bmp"), 0);
  EXPECT_TRUE(log.contains("Cursors < MAX_CURSORS"));
  EXPECT_EQ(CVideo::Cursors, 17);
  gpVideo->RemoveCursors();
  EXPECT_EQ(CVideo::Cursors, 0);
  EXPECT_EQ(CVideo::Cursor[16], nullptr);
  gpVideo->ShutDown();
}

GL_TEST(Display, ASecondLockGivesUpInsteadOfHanging)
{
  OpenDisplay();
  CImage video("fixtures/cursor.bmp", IMAGE_VIDEO, false);
  ASSERT_EQ(video.type, IMAGE_VIDEO);
  ASSERT_NE(video.surface, nullptr);
  ASSERT_NE(CVideo::pDD->LockSurface(video.surface), nullptr);
  EXPECT_EQ(CVideo::pDD->LockSurface(video.surface), nullptr);
  // One unlock pairs with the one lock that succeeded; the refused lock needs none, as the
  // successful Lock that follows shows.
  CVideo::pDD->UnlockSurface(video.surface);
  EXPECT_NE(video.Lock(), nullptr);
  video.Unlock();
  gpVideo->ShutDown();
}

GL_TEST(Display, PresentingWhileInactiveDoesNothing)
{
  OpenDisplay();
  int presents = 0;
  Hollin::setPresentObserver([&] { ++presents; });
  CVideo::isActive = false;
  gpVideo->Update();
  EXPECT_EQ(presents, 0);
  // The flag is static, so leaving it false would stop presenting for later users of the display
  // too.
  CVideo::isActive = true;
  gpVideo->Update();
  EXPECT_EQ(presents, 1);
  CRect part(0, 0, 100, 50);
  gpVideo->Update(&part);
  EXPECT_EQ(presents, 2);
  Hollin::setPresentObserver(nullptr);
  gpVideo->ShutDown();
}

GL_TEST(Display, ModeListAndPalettesFollowTheMode)
{
  OpenDisplay();
  CPalette* p = CPalette::FindPalette("palette.act");
  EXPECT_EQ(p->normal[0] & 0xFFFF, 0x03E0u) << "palettes recomputed for RGB555";
  // An index out of range is clamped and written back through the pointer: -3 becomes 0, and 1000
  // becomes the last mode. An empty list has no entry to compare, hence the condition below.
  int index = -3;
  ModeStruct* first = gpVideo->VideoModeList(&index, 16);
  if (CVideo::NumOfModes > 0) {
    EXPECT_EQ(index, 0);
    EXPECT_EQ(first, &CVideo::VideoModes[0]);
    index = 1000;
    EXPECT_EQ(gpVideo->VideoModeList(&index, 16), &CVideo::VideoModes[CVideo::NumOfModes - 1]);
    EXPECT_EQ(index, CVideo::NumOfModes - 1);
  }
  EXPECT_EQ(gpVideo->SaveScreen(), 1);
  gpVideo->ShutDown();
  EXPECT_EQ(CVideo::pDD, nullptr);
}

namespace {
int gInitCursorsCalls = 0;
int gCloseCalls = 0;
// Stands in for the interface's cursor set-up. After the table is emptied the two registrations
// return 1 and 2, so the hook returns 2, and the restore is expected to make that the current
// cursor.
int InitCursorsForTest()
{
  ++gInitCursorsCalls;
  gpVideo->RemoveCursors();
  gpVideo->RegisterCursor("fixtures/cursor.bmp");
  return gpVideo->RegisterCursor("fixtures/cursor.bmp");
}
}  // namespace

GL_TEST(Display, RestoringRegistersTheCursorsAgainThroughTheInterface)
{
  OpenDisplay();
  gInitCursorsHook = InitCursorsForTest;
  gCloseFrontEndPageHook = [] { ++gCloseCalls; };
  CImage* back = CVideo::pBackBuffer;
  gpVideo->RestoreFront();
  EXPECT_EQ(CVideo::pBackBuffer, back) << "the back buffer survives";
  EXPECT_EQ(gInitCursorsCalls, 1);
  EXPECT_EQ(CVideo::CurrentCursor, 2);
  EXPECT_EQ(gSelectCursor, 2);
  EXPECT_EQ(gCloseCalls, 0);
  // Unlike RestoreFront, this also closes the front-end page; the cursors are registered again in
  // both cases.
  gpVideo->RestoreAll();
  EXPECT_EQ(gCloseCalls, 1);
  EXPECT_EQ(gInitCursorsCalls, 2);
  EXPECT_EQ(CVideo::GetBackBufferWidth(), 800);
  // The hooks are global and would otherwise still run in later tests.
  gInitCursorsHook = nullptr;
  gCloseFrontEndPageHook = nullptr;
  gpVideo->ShutDown();
}

GL_TEST(Display, WindowedModeTakesThePrimarySurfacesSize)
{
  OpenDisplay();
  ASSERT_EQ(gpVideo->SetMode(640, 480, 16, VIDEO_WINDOWED), 1);
  EXPECT_EQ(CVideo::GetBackBufferWidth(), 640);
  // The front buffer takes the size of the primary surface, whatever the 640 x 480 asked for; the
  // back buffer alone has the requested width.
  EXPECT_EQ(CVideo::pFrontBuffer->width, static_cast<int>(CVideo::pDD->primaryDesc.dwWidth));
  gpVideo->Update();
  gpVideo->ShutDown();
}
