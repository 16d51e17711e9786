// The emulated Win32 message queue and the game hooks behind it.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "WindowsCompat/GameHooks.h"
#include "WindowsCompat/WinUser.h"

using namespace Windows;

namespace {

// The message queue and the entry points outlive a single test, so both ends of each test reset
// them.
struct QueueTest : ::testing::Test {
  void SetUp() override {
    shelltest::drainMessages();
    // Clears a quit flag a previous test may have left.
    PostQuitMessage(0);
    // Taking the quit ends the flag but leaves a WM_QUIT record in the queue, which the second
    // drain removes.
    GetMessageA(nullptr, nullptr, 0, 0);
    shelltest::drainMessages();
  }
  void TearDown() override {
    // Default entry points replace those a test installed, so the next test can't reach its
    // procedures.
    Hollin::setGameEntryPoints(Hollin::GameEntryPoints());
    shelltest::drainMessages();
  }
};

HWND handle(intptr_t v) { return reinterpret_cast<HWND>(v); }

TEST_F(QueueTest, PeekRemovesOnlyForRemovalFlagOne) {
  addWindowMessage(handle(1), 0x100, 7, 9);
  MSG msg{};
  // Flag 3 has the PM_REMOVE bit set and still must not remove: the whole value is compared with
  // 1, not its low bit.
  for (UINT flag : {0u, 2u, 3u}) {
    ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, flag), 1);
    EXPECT_EQ(queuedWindowMessageCount(), 1u) << "flag " << flag;
  }
  EXPECT_EQ(msg.message, 0x100u);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(msg.lParam, 9);
  EXPECT_EQ(msg.time, 0u);
  EXPECT_EQ(msg.pt.x, 0);
  // A null record with removal 1 removes without copying.
  EXPECT_EQ(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE), 1);
  EXPECT_EQ(queuedWindowMessageCount(), 0u);
  EXPECT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 0);
}

TEST_F(QueueTest, GetMessageNeverWaitsAndReportsQuitOnce) {
  MSG msg{};
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);  // empty: at once

  addWindowMessage(handle(1), 0x201, 1, 0x00050004);
  PostQuitMessage(3);
  // The peek doesn't use up the quit. The queue holds 0x201 and then WM_QUIT, and the first
  // GetMessageA reports the quit with 0 without taking either; the next two calls return them in
  // order.
  ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, 0), 1);
  EXPECT_EQ(msg.message, 0x201u);  // the oldest message is still first
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);  // the quit
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);  // then the oldest message again
  EXPECT_EQ(msg.message, 0x201u);
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, 0u);  // the exit code is not kept
}

TEST_F(QueueTest, ClearRemovesOneMessageOnly) {
  PostMessageA(handle(1), 1, 0, 0);
  PostMessageA(handle(1), 2, 0, 0);
  // The oldest goes first: message 1 is dropped and 2 stays.
  clearWindowMessages();
  auto rest = shelltest::drainMessages();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].message, 2u);
  clearWindowMessages();  // empty: nothing happens
}

std::vector<UINT> gSeen;
// Returning the sum shows in one number that both parameters arrived and that the result came
// back, as with 40 + 2 = 42 below.
LRESULT recordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  gSeen.push_back(message);
  return static_cast<LRESULT>(wParam + lParam);
}

TEST_F(QueueTest, DispatchGoesToTheGameWindowProcedure) {
  Hollin::GameEntryPoints game;
  game.windowProcedure = &recordingProc;
  Hollin::setGameEntryPoints(game);
  gSeen.clear();
  MSG msg{handle(-4), 0x102, 40, 2, 0, {0, 0}};
  EXPECT_EQ(DispatchMessageA(&msg), 42);
  EXPECT_EQ(gameWindProc(nullptr, 5, 1, 1), 2);
  EXPECT_EQ(gSeen, (std::vector<UINT>{0x102, 5}));
  EXPECT_EQ(TranslateMessage(&msg), 0);
}

TEST_F(QueueTest, SendWindowMessagesDeliversAllInOrderAndMayPost) {
  PostMessageA(nullptr, 10, 0, 0);
  PostMessageA(nullptr, 11, 0, 0);
  gSeen.clear();
  // The procedure runs without the queue lock, so it may post.
  sendWindowMessages([](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
    gSeen.push_back(m);
    // Message 12 lands behind 11 while 10 is being handled, and the same sendWindowMessages call
    // still delivers it. A version that sent only the messages present at the start would leave 12
    // queued.
    if (m == 10) PostMessageA(nullptr, 12, 0, 0);
    return 0;
  });
  EXPECT_EQ(gSeen, (std::vector<UINT>{10, 11, 12}));
  EXPECT_EQ(queuedWindowMessageCount(), 0u);
}

char* gCommandLine = nullptr;
int fakeWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  gCommandLine = commandLine;
  // 77 comes back only if both instances are null and show is 0, so the single check on the result
  // covers three arguments.
  return (instance == nullptr && previous == nullptr && show == 0) ? 77 : -1;
}

TEST_F(QueueTest, HooksStartTheGameWithAnEmptyCommandLine) {
  EXPECT_EQ(gameSystemInits(), 1);
  EXPECT_EQ(getMaxVertexPrograms(), 20);
  Hollin::GameEntryPoints game;
  game.winMain = &fakeWinMain;
  Hollin::setGameEntryPoints(game);
  EXPECT_EQ(gameMainEntryPoint(), 77);
  // The game gets a pointer to an empty string, not null, and it must still be valid after
  // gameMainEntryPoint returns, since it is read here.
  ASSERT_NE(gCommandLine, nullptr);
  EXPECT_STREQ(gCommandLine, "");
}

}  // namespace
