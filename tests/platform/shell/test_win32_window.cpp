// Win32 window functions, message boxes, the window's state stack, the
// reference-counting base, the message buffer and the event-loop timers.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

#include "Elements/GX2Settings.h"
#include "Elements/GamePaths.h"
#include "Elements/Paths.h"
#include "GameWrapper/GameAppDelegate.h"
#include "GameWrapper/mainWrapper.h"
#include "GameWrapper/GameWindowWrapper.h"
#include "GameWrapper/Win32Window.h"
#include "ShellTestSupport.h"
#include "WindowsCompat/EventLoop.h"
#include "WindowsCompat/Icons.h"
#include "WindowsCompat/Win32Functions.h"
#include "WindowsCompat/IUnknownImp.h"
#include "WindowsCompat/MessageBuffer.h"
#include "WindowsCompat/Time.h"
#include "WindowsCompat/WinUser.h"

using namespace Windows;

namespace {

TEST(CursorPos, FlipsToTopLeftAndRescales) {
  gUseHardcodedResolution = 0;
  // The window location counts y from the bottom and the result counts from the top. The fraction
  // is cut after the flip: 600 - 150.2 is 449.8, which gives 449.
  POINT p = cursorPosFromWindowLocation(400.7, 150.2, 800, 600, true);
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 449);  // 600 - 150.2, truncated
  // The location 12, 12 plays no part here. Odd sizes halve downwards, 801 to 400 and 601 to 300.
  p = cursorPosFromWindowLocation(12, 12, 801, 601, false);  // background: the centre
  EXPECT_EQ(p.x, 400);
  EXPECT_EQ(p.y, 300);

  gUseHardcodedResolution = 1;
  gHardcodedWidth = 800;
  gHardcodedHeight = 600;
  gSimulatedWidth = 1024;
  gSimulatedHeight = 768;
  // Scaled from the real to the simulated size: 400 * 1024 / 800 is 512, and the flipped y, 600 -
  // 300, gives 300 * 768 / 600 = 384.
  p = cursorPosFromWindowLocation(400, 300, 800, 600, true);
  EXPECT_EQ(p.x, 512);
  EXPECT_EQ(p.y, 384);
  gHardcodedWidth = 0;  // a broken setting never divides by zero
  p = cursorPosFromWindowLocation(400, 300, 800, 600, true);
  // With no width to divide by, x stays unscaled.
  EXPECT_EQ(p.x, 400);
  // These settings are globals that other tests in the process also read, so scaling is turned off
  // and equal sizes are put back.
  gUseHardcodedResolution = 0;
  gHardcodedWidth = 800;
  gSimulatedWidth = 800;
  gSimulatedHeight = 600;
}

// Holds copies of the strings, so the checks do not depend on the caller's pointers after the
// alert has returned.
struct AlertCall {
  std::string caption, text;
  std::vector<std::string> titles;
};
AlertCall gLastAlert;
int gAlertAnswer = 0;
// Takes the place of the real alert: it records what would have been shown and answers at once
// with gAlertAnswer. The assignment empties the titles first, so buttons of an earlier call do not
// add up.
int fakeAlert(const char* caption, const char* text, const char* const* titles, int count) {
  gLastAlert = {caption, text, {}};
  for (int i = 0; i < count; ++i) gLastAlert.titles.push_back(titles[i]);
  return gAlertAnswer;
}

TEST(MessageBox, ResultTableAndButtons) {
  Hollin::setAlertRunner(&fakeAlert);
  // Each row gives the box type, the button the alert reports, the Win32 result expected from it
  // and the number of buttons offered. The same answer means different things by type: the default
  // button is IDOK in one box and IDYES in another.
  struct {
    UINT type;
    int answer;
    int result;
    size_t buttons;
  } cases[] = {
      {MB_OK, kAlertDefault, IDOK, 1},
      {MB_OK | MB_ICONHAND, kAlertDefault, IDOK, 1},  // icon bits are ignored
      {MB_YESNO, kAlertDefault, IDYES, 2},
      {MB_YESNO, kAlertAlternate, IDNO, 2},
      {MB_YESNOCANCEL, kAlertDefault, IDYES, 3},
      {MB_YESNOCANCEL, kAlertAlternate, IDNO, 3},
      {MB_YESNOCANCEL, kAlertOther, IDCANCEL, 3},
      {MB_YESNOCANCEL, -1, 0, 3},  // no answer
      {2, kAlertDefault, 0, 1},    // unsupported kind
  };
  for (const auto& c : cases) {
    gAlertAnswer = c.answer;
    // The percent sign is deliberate: text used as a format string would take "% o" for a
    // conversion and change the message.
    EXPECT_EQ(MessageBoxA(nullptr, "Load 100% of it?", "Caption", c.type), c.result) << c.type << " " << c.answer;
    EXPECT_EQ(gLastAlert.titles.size(), c.buttons);
    EXPECT_EQ(gLastAlert.text, "Load 100% of it?");  // shown literally
  }
  gAlertAnswer = 0;
  MessageBoxA(nullptr, "x", "y", MB_YESNOCANCEL);
  EXPECT_EQ(gLastAlert.titles, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  // An unsupported type still shows an alert, with one button that says so, and does not fail
  // silently.
  MessageBoxA(nullptr, "x", "y", 5);
  EXPECT_EQ(gLastAlert.titles, (std::vector<std::string>{"unsupported"}));
  Hollin::setAlertRunner(nullptr);
}

TEST(Window, OneGameWindowAndItsSizeBeforeOpening) {
  // While this window exists it is the one game window, so the second creation below answers null
  // and leaves it in place.
  HWND first = CreateWindowExA(0, "c", "Vastmark Tolvane 2", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Hollin::getGameWindowWrapper(), first);
  EXPECT_EQ(CreateWindowExA(0, "c", "again", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  RECT r{};
  GetClientRect(first, &r);
  EXPECT_EQ(r.right, 640);
  EXPECT_EQ(r.bottom, 480);
  EXPECT_EQ(SetWindowPos(first, nullptr, 5, 5, 1024, 768, 0), 1);
  // The right edge reads 1024 and not 1029: the position 5, 5 given to SetWindowPos does not enter
  // the rectangle.
  GetWindowRect(first, &r);
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.bottom, 768);
  EXPECT_EQ(SetWindowPos(nullptr, nullptr, 0, 0, 1, 1, 0), 0);
  // Destroying the window also clears the global wrapper, without which no later window could be
  // created.
  EXPECT_EQ(DestroyWindow(first), 1);
  EXPECT_EQ(Hollin::getGameWindowWrapper(), nullptr);
  EXPECT_EQ(GetDesktopWindow(), kDesktopHandle);
  EXPECT_EQ(GetSystemMetrics(0), 0);
  EXPECT_EQ(AdjustWindowRectEx(nullptr, 0, 0, 0), 1);
}

TEST(Window, RegisterClassAKeepsTheShortRecordsFields) {
  // The class list is shared by the whole process, so the test counts from its present size and
  // does not assume that it is empty.
  size_t before = gWindowClasses.size();
  WNDCLASSA wc{};
  wc.style = 8;
  wc.lpszClassName = "StubDirectDrawWndClass";
  wc.hIcon = reinterpret_cast<HICON>(101);
  EXPECT_EQ(RegisterClassA(&wc), 1u);
  ASSERT_EQ(gWindowClasses.size(), before + 1);
  const WNDCLASSEXA& ex = gWindowClasses.back();
  // The size field gets a fixed 48, the record's size on 32-bit Windows, whatever the structure
  // measures in this build.
  EXPECT_EQ(ex.cbSize, 48u);
  EXPECT_EQ(ex.style, 8u);
  EXPECT_EQ(ex.hIcon, reinterpret_cast<HICON>(101));
  // The short record has no small icon, so the field it lacks must come out null and not hold
  // leftover memory.
  EXPECT_EQ(ex.hIconSm, nullptr);
  EXPECT_STREQ(ex.lpszClassName, "StubDirectDrawWndClass");
}

// Each start saves one state and each done takes one back, so the two must be paired. The log is
// checked before the fourth push and again before the extra pop, because the capture keeps all
// lines and a later check could not tell when the error came.
TEST(Window, TemporaryWindowedStackHoldsThree) {
  shelltest::LogCapture capture;
  Hollin::BasicHWNDImp window(800, 600, "w");
  // Windowed and unopened: leaving and coming back changes no state.
  for (int i = 0; i < 3; ++i) window.startTemporaryWindowedMode();
  EXPECT_EQ(window.savedStateCount(), 3);
  EXPECT_FALSE(capture.contains("push() called when stack full"));
  window.startTemporaryWindowedMode();
  // The push that does not fit is logged and dropped. The three states saved before it remain and
  // still match the three pops below.
  EXPECT_EQ(window.savedStateCount(), 3);
  EXPECT_TRUE(capture.contains("ERROR [GameWindowWrapper.cpp] push() called when stack full"));
  for (int i = 0; i < 3; ++i) window.doneTemporaryWindowedMode();
  EXPECT_EQ(window.savedStateCount(), 0);
  EXPECT_FALSE(capture.contains("pop() called on empty stack"));
  window.doneTemporaryWindowedMode();
  EXPECT_TRUE(capture.contains("pop() called on empty stack"));
  EXPECT_EQ(window.getGameWindow(), nullptr);  // nothing was opened
}

// The icon resource comes from its picture in the game folders, pure green
// made transparent; WM_SETICON through the default window procedure gives
// it to the game window, also to one made later.
TEST(Window, TheIconResourceBecomesTheWindowsIconThroughWmSetIcon) {
  shelltest::LogCapture capture;
  // File names are appended directly to the folder names, hence the slash at the end.
  const std::string folder = shelltest::uniqueTempPath("icons") + "/";
  ASSERT_TRUE(Hollin::CreatePathIfNeeded((folder + "GFX").c_str(), nullptr));
  SetGameFoldersForTest(folder.c_str(), folder.c_str());
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(picture, nullptr);
  const Uint8 pixels[2][6] = {{0, 255, 0, 10, 20, 30}, {40, 50, 60, 0, 255, 0}};
  // Copied row by row because SDL may pad rows: two 24-bit pixels take 6 bytes, while the pitch
  // can be larger.
  for (int y = 0; y < 2; ++y) std::memcpy(static_cast<Uint8*>(picture->pixels) + y * picture->pitch, pixels[y], 6);
  ASSERT_EQ(SDL_SaveBMP(picture, (folder + "GFX/icon.bmp").c_str()), 0);
  SDL_FreeSurface(picture);

  Hollin::registerIconResource(101, "GFX/icon.bmp");
  Hollin::registerIconResource(102, "GFX/missing.bmp");
  HANDLE icon = LoadImageA(nullptr, MakeIntResource(101), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadImageA(nullptr, MakeIntResource(101), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE), icon);  // one picture
  EXPECT_EQ(LoadImageA(nullptr, MakeIntResource(102), IMAGE_ICON, 0, 0, 0), nullptr);
  EXPECT_TRUE(capture.contains("The icon picture \"GFX/missing.bmp\" is missing"));
  const HANDLE standIn = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
  EXPECT_EQ(LoadImageA(nullptr, MakeIntResource(103), IMAGE_ICON, 0, 0, 0), standIn);  // not registered
  EXPECT_EQ(LoadImageA(nullptr, MakeIntResource(101), 0, 0, 0, 0), standIn);           // not as an icon

  auto* window = new Hollin::BasicHWNDImp(800, 600, "w");
  EXPECT_EQ(window->icon(), nullptr);
  // WM_SETICON carries the handle as an integer, so it goes through uintptr_t to keep its bits.
  const LPARAM handle = static_cast<LPARAM>(reinterpret_cast<uintptr_t>(icon));
  EXPECT_EQ(DefWindowProcA(window, WM_SETICON, ICON_BIG, handle), 0);  // no icon before
  SDL_Surface* shown = window->icon();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  // The pitch counts bytes and x counts pixels, so the row is found on a byte pointer before the
  // cast to 32-bit pixels.
  auto pixel = [&](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch)[x];
  };
  EXPECT_EQ(pixel(0, 0), 0u);  // pure green: transparent
  // The RGB bytes 10, 20, 30 are 0A, 14, 1E in hex, and a colour other than pure green gets the
  // full alpha FF in front.
  EXPECT_EQ(pixel(1, 0), 0xFF0A141Eu);
  EXPECT_EQ(pixel(0, 1), 0xFF28323Cu);
  EXPECT_EQ(pixel(1, 1), 0u);
  // A handle LoadImageA never gave changes nothing; setting again answers
  // the icon replaced.
  EXPECT_EQ(DefWindowProcA(window, WM_SETICON, ICON_BIG, 77), 0);
  EXPECT_EQ(window->icon(), shown);
  EXPECT_EQ(DefWindowProcA(window, WM_SETICON, ICON_BIG, handle), handle);
  delete window;
  window = new Hollin::BasicHWNDImp(800, 600, "again");
  // The icon belongs to the process and not to a window: it outlives the deleted one, and the new
  // window has it without another message.
  EXPECT_EQ(window->icon(), shown);
  delete window;

  // The end of a run frees the pictures; the resource is loaded again when
  // asked for.
  Hollin::releaseIcons();
  EXPECT_EQ(Hollin::currentWindowIcon(), nullptr);
  // The handle has its old value after the reload, so a number that the game kept from before the
  // release is valid again.
  EXPECT_EQ(LoadImageA(nullptr, MakeIntResource(101), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE), icon);
  // The load just above made the picture again, so it has to be freed a second time.
  Hollin::releaseIcons();
  SetGameFoldersForTest(nullptr, nullptr);
}

TEST(ScreenState, PreparingAndPixelFormatFallbacks) {
  Hollin::ScreenState s;
  s.mWide = 0;
  s.mHigh = 0;
  // A windowed state needs a size of its own; with 0 x 0 it is refused.
  EXPECT_FALSE(Hollin::BasicHWNDImp::prepareScreenStateForUse(s, 0));  // windowed 0 x 0
  s.mAntiAlias = 4;
  s.mStencilBits = 8;
  s.mDepthBits = 24;
  Hollin::PixelFormatAttempt a[8];
  int n = Hollin::BasicHWNDImp::pixelFormatAttempts(s, a);
  // Asserted so that the reads up to a[6] stay within the entries that were filled; the array has
  // room for eight.
  ASSERT_EQ(n, 7);
  // The attempts go from the richest format to the plainest and give things up in a fixed order:
  // samples fall from 4 through 2 to 0, then the stencil goes, then depth drops to 16 and last to
  // 0. A reduction is kept once made, which is why the last attempt still has no samples.
  EXPECT_EQ(a[0].antiAlias, 4);
  EXPECT_EQ(a[1].antiAlias, 4);
  EXPECT_EQ(a[2].antiAlias, 2);
  EXPECT_EQ(a[3].antiAlias, 0);
  EXPECT_EQ(a[4].stencilBits, 0);
  EXPECT_EQ(a[5].depthBits, 16);
  EXPECT_EQ(a[6].depthBits, 0);
  EXPECT_EQ(a[6].antiAlias, 0);
}

// Counts destructor runs, the one outward sign that the last reference is gone, since Release
// answers 0 each time.
struct Counted : Hollin::IUnknownImp {
  static int destroyed;
  ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

TEST(IUnknownImp, LastReleaseDestroysAndReleaseAnswersZero) {
  Counted::destroyed = 0;
  // A new object already holds one reference, so the first AddRef answers 2. It must live on the
  // heap because the last Release deletes it: one reference from the start and two added make the
  // third Release the final one.
  auto* object = new Counted;
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->AddRef(), 3u);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(Counted::destroyed, 0);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(Counted::destroyed, 1);
  // A marker value, never followed as a pointer. It proves that QueryInterface leaves the caller's
  // variable alone although it answers 0.
  void* out = reinterpret_cast<void*>(0x1234);
  Counted other;
  EXPECT_EQ(other.QueryInterface(Windows::IID{}, &out), 0);
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
}

TEST(MessageBuffer, LittleEndianRoundTrip) {
  MessageBuffer b;
  b.WriteByte(0xAB);
  b.WriteShort(0x1234);
  b.WriteLong(0xDEADBEEF);
  b.WriteFloat(1.5f);
  b.WriteString("GXII");
  b.WriteToken(7);
  // Low byte first: 0x1234 is stored as 34 12, and 1.5f, whose bits are 0x3FC00000, as 00 00 C0
  // 3F. The string keeps its closing zero, so the sizes 1 + 2 + 4 + 4 + 5 + 1 make 17 bytes.
  const uint8_t expected[] = {0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0xC0, 0x3F, 'G', 'X', 'I', 'I', 0, 7};
  ASSERT_EQ(b.GetSize(), sizeof(expected));
  EXPECT_EQ(memcmp(b.GetData(), expected, sizeof(expected)), 0);
  b.StartReading();
  EXPECT_EQ(b.ReadByte(), 0xAB);
  EXPECT_EQ(b.ReadShort(), 0x1234);
  EXPECT_EQ(b.ReadLong(), 0xDEADBEEFu);
  EXPECT_EQ(b.ReadFloat(), 1.5f);
  // Room for two characters and the terminator. The cursor still passes all five stored bytes,
  // otherwise the token check that follows would read the rest of the string.
  char text[3];
  b.ReadString(text, sizeof(text));  // cut and terminated, cursor past the text
  EXPECT_STREQ(text, "GX");
  EXPECT_TRUE(b.ReadCheckToken(7));
  EXPECT_FALSE(b.ReadCheckToken(7));  // past the end
  EXPECT_TRUE(b.ReadPastEnd());
  // CheckSize answers for the amount written, so reading past the end does not affect it.
  EXPECT_TRUE(b.CheckSize());
}

TEST(MessageBuffer, AMatchingTokenAnswersTrueAfterAnEarlierFailedRead) {
  MessageBuffer b;
  b.WriteToken(0x3f);
  b.StartReading();
  // Asks for eight bytes where one is stored. The read must fail as a whole: had it taken the one
  // byte, the token would be gone for the next check.
  char tooLong[8];
  b.ReadBytes(tooLong, sizeof(tooLong));  // fails, the cursor stays put
  EXPECT_TRUE(b.ReadPastEnd());
  EXPECT_TRUE(b.ReadCheckToken(0x3f));
  EXPECT_TRUE(b.ReadPastEnd());  // the earlier failure is still on record
}

TEST(MessageBuffer, NeverWritesPastItsCapacity) {
  shelltest::LogCapture capture;
  MessageBuffer full;
  std::vector<uint8_t> bytes(BIG_ENOUGH, 0x55);
  full.WriteBytes(bytes.data(), bytes.size());
  EXPECT_EQ(full.GetSize(), BIG_ENOUGH);
  EXPECT_TRUE(full.CheckSize());  // exactly 8192 is fine
  // Has to come before the extra byte is written, since the capture would hold the message from
  // then on.
  EXPECT_FALSE(capture.contains("mSize <= BIG_ENOUGH"));
  full.WriteByte(1);  // the 8193rd byte is refused
  EXPECT_EQ(full.GetSize(), BIG_ENOUGH);
  EXPECT_TRUE(full.Overrun());
  EXPECT_FALSE(full.CheckSize());
  EXPECT_TRUE(capture.contains("mSize <= BIG_ENOUGH"));

  uint8_t received[3] = {1, 2, 3};
  MessageBuffer in(received, sizeof(received), false);
  EXPECT_EQ(in.ReadShort(), 0x0201);
  // After the short 0x0201 one byte is left and a long needs four. It answers 0 without moving, so
  // the next ReadByte still gets the 3.
  EXPECT_EQ(in.ReadLong(), 0u);  // would pass the end: zeros, cursor kept
  EXPECT_EQ(in.ReadByte(), 3);
}

int gFired = 0;
// Adds the number behind the data pointer, so the count is right only if the timer hands its own
// data through.
void countTimer(EventLoopTimerRef, void* data) { gFired += *static_cast<int*>(data); }
EventLoopTimerRef gSelfRemoving = nullptr;
// Removes the timer from inside its own callback, while the firing pass is still at work on it.
void removeSelf(EventLoopTimerRef timer, void*) {
  ++gFired;
  RemoveEventLoopTimer(timer);
}

TEST(EventLoopTimers, FireOnTheirScheduleAndStopWhenRemoved) {
  Windows::initPerformanceCounter();
  int weight = 1;
  EventLoopTimerRef timer = nullptr;
  gFired = 0;
  // The timer's schedule starts at the tick of its installation: install
  // again until no tick passed meanwhile, so that a loaded machine cannot
  // shift it against `start`.
  uint32_t start = 0;
  for (;;) {
    start = Windows::GetTickCount();
    ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0.001, 0.015, NewEventLoopTimerUPP(&countTimer), &weight, &timer), 0);
    if (Windows::GetTickCount() == start) break;
    ASSERT_EQ(RemoveEventLoopTimer(timer), 0);
  }
  EXPECT_EQ(Hollin::fireDueEventLoopTimers(start), 0);  // not yet due
  // Installed with a delay of 1 ms and an interval of 15 ms, it is due at start + 1 and next at
  // start + 16. The check at start + 10 falls between the two and fires nothing.
  EXPECT_EQ(Hollin::fireDueEventLoopTimers(start + 1), 1);
  EXPECT_EQ(Hollin::fireDueEventLoopTimers(start + 10), 0);
  EXPECT_EQ(Hollin::fireDueEventLoopTimers(start + 16), 1);
  EXPECT_EQ(gFired, 2);
  EXPECT_EQ(RemoveEventLoopTimer(timer), 0);
  EXPECT_EQ(Hollin::fireDueEventLoopTimers(start + 100), 0);
  EXPECT_EQ(Hollin::eventLoopTimerCount(), 0);

  ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 0.5, &removeSelf, nullptr, &gSelfRemoving), 0);
  Hollin::fireDueEventLoopTimers(Windows::GetTickCount() + 1);
  EXPECT_EQ(Hollin::eventLoopTimerCount(), 0);
  // A timer without a callback is refused with -1.
  EXPECT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 1, nullptr, nullptr, &timer), -1);

  // A timer that fires once stays its owner's until removed: a later timer
  // can never be taken for it.
  gFired = 0;
  EventLoopTimerRef once = nullptr;
  // An interval of 0 means that the timer fires once. It then stays in the list without firing
  // again, even 1000 ms later, until RemoveEventLoopTimer takes it out.
  ASSERT_EQ(InstallEventLoopTimer(GetMainEventLoop(), 0, 0, &countTimer, &weight, &once), 0);
  EXPECT_EQ(Hollin::fireDueEventLoopTimers(Windows::GetTickCount() + 1), 1);
  EXPECT_EQ(Hollin::fireDueEventLoopTimers(Windows::GetTickCount() + 1000), 0);
  EXPECT_EQ(gFired, 1);
  EXPECT_EQ(RemoveEventLoopTimer(once), 0);
  EXPECT_EQ(Hollin::eventLoopTimerCount(), 0);
}

}  // namespace


namespace {

TEST(Hiding, OnlyAFullScreenGameLeavesItsStateWhenHidden) {
  Hollin::GameAppDelegate app;
  // Creating the window makes it the current game window, which is how the delegate's hide and
  // unhide calls reach it without being given a pointer.
  auto* window = new Hollin::BasicHWNDImp(800, 600, "w");
  gWindowedMode = 1;
  app.applicationWillHide();
  EXPECT_EQ(window->savedStateCount(), 0);
  gWindowedMode = 0;
  // Hiding in full screen saves one state and unhiding takes it back. A windowed game saves
  // nothing, as there is no display to give up.
  app.applicationWillHide();
  EXPECT_EQ(window->savedStateCount(), 1);
  app.applicationDidUnhide();
  EXPECT_EQ(window->savedStateCount(), 0);
  app.applicationWillResignActive();
  EXPECT_EQ(Hollin::gIsGameFrontmost, 0);
  app.applicationDidBecomeActive();
  EXPECT_EQ(Hollin::gIsGameFrontmost, 1);
  delete window;
}

// A game window that still holds the display in full screen when the
// application comes back: unhiding lets the display go before the game's own
// state returns (here a windowed one, so nothing takes the display again).
// In a child process ending with _exit: the graphics driver's own
// allocations are not this program's leaks.
int unhideWithAHeldDisplay() {
  // Each failed step has its own exit code, since the parent process sees only the child's status.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 10;
  Hollin::GameAppDelegate app;
  auto* window = new Hollin::BasicHWNDImp(640, 480, "w");
  window->openOnAdapter(0, 640, 480, 32, false);
  SDL_Window* sdl = window->getGameWindow();
  if (sdl == nullptr) return 11;
  if (Hollin::resetMainDisplay(sdl)) return 12;  // nothing held yet
  gWindowedMode = 0;
  app.applicationWillHide();
  // Set directly through SDL, behind the delegate's back, to stand for a display that is still
  // held after hiding.
  SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN);
  // Confirms that the video driver honours the flag; without this, the check after unhiding would
  // pass even if nothing had been reset.
  if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) == 0) return 13;
  app.applicationDidUnhide();
  if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) return 14;
  if (window->savedStateCount() != 0) return 15;
  // In windowed mode unhiding leaves the display alone.
  gWindowedMode = 1;
  SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN);
  app.applicationDidUnhide();
  if ((SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) == 0) return 16;
  SDL_SetWindowFullscreen(sdl, 0);
  delete window;
  return 0;
}

TEST(Hiding, UnhidingAFullScreenGameResetsTheDisplayFirst) {
  EXPECT_EXIT(
      {
        int code = unhideWithAHeldDisplay();
        fflush(stderr);
        _exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

// A piece counts as a line only when a newline closes it, so text after the last newline is
// dropped: "a\nb" gives just "a". A report whose last line lacked its newline would therefore fail
// the comparison.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(DrawingChain, ReportsTheContentViewAndTheRealApplicationState) {
  // Fields left unset keep their defaults, which read as the negative answers in the report:
  // display not captured, application not active, not the key window.
  Hollin::DrawingChainFacts facts;
  facts.haveWindow = true;
  facts.haveView = true;
  facts.viewCanDraw = true;
  facts.focus = Hollin::DrawingChainFacts::kFocusThisView;
  facts.appRunning = true;
  facts.opaque = false;
  facts.width = facts.viewWidth = 800;
  facts.height = facts.viewHeight = 600;
  std::vector<std::string> lines = Lines(Hollin::describeDrawingChain(facts));
  const std::vector<std::string> expected = {
      "---------- drawing chain analysis --- start -----",
      "Main display not captured",
      "Main display bounds - x:(0.000000 - 0.000000) y:(0.000000 - 0.000000)",
      "Application is not active",
      "Application is running",
      "Application window is not key window",
      "Application window is not opaque",
      "Application window is not miniaturized",
      "NSWindow frame - x:0 y:0 width:800 height:600",
      "Window level is: kCGNormalWindowLevel",
      "Application window view can draw",
      "Application window view is not hidden",
      "Application window view and its ancestors are not hidden",
      "Application window view is focus view",
      "NSOpenGLView frame - x:0 y:0 width:800 height:600",
      "NSOpenGLView bounds - x:0 y:0 width:800 height:600",
      "View context is not shared context",
      "---------- drawing chain analysis ---- end ------",
  };
  EXPECT_EQ(lines, expected);

  facts.viewCanDraw = false;
  facts.viewHidden = facts.viewOrAncestorHidden = true;
  facts.focus = Hollin::DrawingChainFacts::kFocusNone;
  std::string text = Hollin::describeDrawingChain(facts);
  // Searched for as one string, so the four lines must also stand next to each other in this
  // order.
  EXPECT_NE(text.find("Application window view cannot draw\nApplication window view is hidden\n"
                      "Application window view or an ancestor is hidden\nFocus view is nil\n"),
            std::string::npos);
  facts.focus = Hollin::DrawingChainFacts::kFocusOther;
  EXPECT_NE(Hollin::describeDrawingChain(facts).find(
                "Application window view is not focus view, and focus view is set\n"),
            std::string::npos);

  // Gathered without a window: the application's own state, nothing else.
  Hollin::gIsGameFrontmost = 1;
  Hollin::GameAppDelegate app;
  // The delegate counts as running until its thread is done, so this flag and the frontmost flag
  // are all that the gathered facts need here.
  app.mThreadDone = false;
  Hollin::DrawingChainFacts now = Hollin::gatherDrawingChainFacts();
  EXPECT_TRUE(now.appActive);
  EXPECT_TRUE(now.appRunning);
  EXPECT_FALSE(now.haveWindow);
  app.mThreadDone = true;
  Hollin::gIsGameFrontmost = 0;
  now = Hollin::gatherDrawingChainFacts();
  EXPECT_FALSE(now.appActive);
  EXPECT_FALSE(now.appRunning);
}

unsigned long long gPageIns = 0;
unsigned long long fakePageIns() { return gPageIns; }

TEST(PagingWatcher, QuietPagingNeverPauses) {
  // Replaces the system's page-in count with a number the test sets, so the outcome does not
  // depend on how busy the machine is.
  Hollin::setPageInCounter(&fakePageIns);
  gPageIns = 0;
  EXPECT_EQ(Hollin::loadingWatchMemHashing(), 0);
  gPageIns = 100;  // exactly 100 new page-ins is still quiet
  EXPECT_EQ(Hollin::loadingWatchMemHashing(), 0);
  // The flag makes the next looped call take a reading at once. The count went from 100 to 150,
  // and 50 new page-ins are within the quiet limit, so no pause is asked for.
  Hollin::flagNextLoopLikelyHashing();
  gPageIns = 150;
  EXPECT_EQ(Hollin::loopedWatchMemHashing(), 0);  // checked at once
  Hollin::setPageInCounter(nullptr);
}

}  // namespace
