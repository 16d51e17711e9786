// Desktop input turned into the game's window messages.
#include <gtest/gtest.h>

#include <functional>

#include "GameWrapper/GameOpenGLView.h"
#include "ShellTestSupport.h"
#include "WindowsCompat/WinUser.h"

using namespace Windows;
using Hollin::GameOpenGLView;

namespace {

// Keeps the three fields a case can predict. The window handle is left out because it is the same
// for all messages and is checked once per message in the loop. The equality operator lets
// EXPECT_EQ compare whole vectors, so order and length count too.
struct Msg {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Msg& o) const { return message == o.message && wParam == o.wParam && lParam == o.lParam; }
};
// GoogleTest finds this operator by argument-dependent lookup when a comparison fails. The hex
// flag stays on a stream once set, so std::dec puts it back for whatever is printed next.
std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{0x" << std::hex << m.message << ", 0x" << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

// Packs y into the high and x into the low 16 bits. The masks keep a negative coordinate from
// spilling into the other half: pos(-5, 700) is 0x02BC in the high half and 0xFFFB in the low one.
LPARAM pos(int x, int y) { return static_cast<LPARAM>((static_cast<uint32_t>(y & 0xFFFF) << 16) | (x & 0xFFFF)); }

// SDL's button events have no modifier field, so a case that needs Control held must set SDL's
// global modifier state itself.
SDL_Event button(Uint32 type, Uint8 which, int x, int y, int clicks) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = static_cast<Uint8>(clicks);
  return e;
}

// Callers pass the .key member on and give the typed text as a separate argument, with nullptr for
// a key that types nothing. Here the modifiers travel in the event, so SDL's global state is not
// needed.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

// Fills both the precise delta and the whole-number one, which drops the fraction as a real wheel
// event would. The normal direction means the sign needs no flip: 1.0 becomes 20 in the high word
// of wParam and -2.0 becomes -40.
SDL_Event wheel(float dy, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = dy;
  e.wheel.y = static_cast<Sint32>(dy);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

// The expected list is complete and in order, so an extra message fails a case just as a missing
// one does. An empty list demands that nothing is posted.
struct Case {
  const char* name;
  std::function<void(GameOpenGLView&)> input;
  std::vector<Msg> expected;
};

// The message queue, the frontmost flag and SDL's modifier state outlive a single test, so each
// test starts from known values and clears the modifiers and the queue afterwards.
struct ViewInputTest : ::testing::Test {
  void SetUp() override {
    shelltest::drainMessages();
    Hollin::gIsGameFrontmost = 1;
    SDL_SetModState(KMOD_NONE);
  }
  void TearDown() override {
    SDL_SetModState(KMOD_NONE);
    shelltest::drainMessages();
  }
};

TEST_F(ViewInputTest, InputBecomesWindowMessages) {
  const UINT MM = WM_MOUSEMOVE;
  const std::vector<Case> cases = {
      {"motion inside", [](GameOpenGLView& v) { v.handleSDLEvent([] { SDL_Event e{}; e.type = SDL_MOUSEMOTION; e.motion.x = 10; e.motion.y = 20; return e; }()); },
       {{MM, 0, pos(10, 20)}}},
      {"motion outside reports the centre", [](GameOpenGLView& v) { v.mouseMoved(900, -3); }, {{MM, 0, pos(400, 300)}}},
      {"left click", [](GameOpenGLView& v) {
         // Each button message follows a move to the same point. The move before the release still
         // carries 1, as the left button is down until then, while the release itself carries 0.
         v.handleSDLEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6, 1));
         v.handleSDLEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6, 1));
       },
       {{MM, 0, pos(5, 6)}, {WM_LBUTTONDOWN, 1, pos(5, 6)}, {MM, 1, pos(5, 6)}, {WM_LBUTTONUP, 0, pos(5, 6)}}},
      {"double click", [](GameOpenGLView& v) {
         // The click count of 2 in the second press is what selects the double-click message,
         // which replaces the plain button-down instead of following it.
         v.handleSDLEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8, 1));
         v.handleSDLEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 8, 1));
         v.handleSDLEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8, 2));
       },
       {{MM, 0, pos(7, 8)}, {WM_LBUTTONDOWN, 1, pos(7, 8)}, {MM, 1, pos(7, 8)}, {WM_LBUTTONUP, 0, pos(7, 8)},
        {MM, 0, pos(7, 8)}, {WM_LBUTTONDBLCLK, 1, pos(7, 8)}}},
      {"control-click is the right button", [](GameOpenGLView& v) {
         // Control is held through both press and release, so both become right-button messages
         // with 2 as the held state. The last move, after Control is let go, must carry 0 again.
         SDL_SetModState(KMOD_LCTRL);
         v.handleSDLEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4, 1));
         v.handleSDLEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 3, 4, 1));
         SDL_SetModState(KMOD_NONE);
         v.mouseMoved(3, 4);
       },
       {{MM, 0, pos(3, 4)}, {WM_RBUTTONDOWN, 2, pos(3, 4)}, {MM, 2, pos(3, 4)}, {WM_RBUTTONUP, 0, pos(3, 4)},
        {MM, 0, pos(3, 4)}}},
      {"control double click", [](GameOpenGLView& v) { v.mouseDown(3, 4, 2, Hollin::kModControl); },
       {{MM, 0, pos(3, 4)}, {WM_RBUTTONDBLCLK, 2, pos(3, 4)}}},
      {"right button", [](GameOpenGLView& v) {
         // A real right button posts no move first and ignores the click count: two clicks still
         // give a plain button-down, unlike the control double click above.
         v.handleSDLEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 9, 9, 2));
         v.handleSDLEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 9, 9, 1));
       },
       {{WM_RBUTTONDOWN, 2, pos(9, 9)}, {WM_RBUTTONUP, 0, pos(9, 9)}}},
      {"middle button: a drag from where it went down", [](GameOpenGLView& v) {
         // The held state 0x10 appears on the press alone. The move that precedes the release
         // carries the new position, x 170, with 0, so the game sees the whole drag before the
         // button goes up.
         v.handleSDLEvent(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 50, 60, 1));
         v.handleSDLEvent(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 170, 60, 1));
       },
       {{MM, 0, pos(50, 60)}, {WM_MBUTTONDOWN, 0x10, pos(50, 60)}, {MM, 0, pos(170, 60)}, {WM_MBUTTONUP, 0, pos(170, 60)}}},
      {"release outside the view: centre move, raw release", [](GameOpenGLView& v) {
         // Both coordinates lie outside the 800 x 600 view. The move falls back to the centre, but
         // the release is still delivered, so the game is not left with a button it believes is
         // held.
         v.mouseDown(10, 10, 1, 0);
         v.mouseUp(-5, 700);
       },
       {{MM, 0, pos(10, 10)}, {WM_LBUTTONDOWN, 1, pos(10, 10)}, {MM, 1, pos(400, 300)}, {WM_LBUTTONUP, 0, pos(-5, 700)}}},
      {"wheel one line away", [](GameOpenGLView& v) { v.handleSDLEvent(wheel(1.0f, 12, 13)); },
       {{WM_MOUSEWHEEL, 20u << 16, pos(12, 13)}}},
      {"wheel towards the user", [](GameOpenGLView& v) { v.handleSDLEvent(wheel(-2.0f, 1, 1)); },
       {{WM_MOUSEWHEEL, static_cast<WPARAM>(-40) << 16, pos(1, 1)}}},
      {"tiny wheel delta", [](GameOpenGLView& v) { v.scrollWheel(-0.04f, 1, 1); }, {{WM_MOUSEWHEEL, 0, pos(1, 1)}}},
      {"letter typed", [](GameOpenGLView& v) {
         // The character comes before the key message, the reverse of the usual Windows order. The
         // key code is the capital letter even though 'a' was typed, and the release posts no
         // character.
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_a, KMOD_NONE).key, "a");
         v.handleSDLKey(key(SDL_KEYUP, SDLK_a, KMOD_NONE).key, nullptr);
       },
       {{WM_CHAR, 'a', 0}, {WM_KEYDOWN, 'A', 0}, {WM_KEYUP, 'A', 0}}},
      {"shift then A", [](GameOpenGLView& v) {
         // Shift is reported once when it goes down. The A that follows carries the same modifier
         // and must not repeat it.
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT).key, nullptr);
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT).key, "A");
         v.handleSDLKey(key(SDL_KEYUP, SDLK_LSHIFT, KMOD_NONE).key, nullptr);
       },
       {{WM_KEYDOWN, VK_SHIFT, 0}, {WM_CHAR, 'A', 0}, {WM_KEYDOWN, 'A', 0}, {WM_KEYUP, VK_SHIFT, 0}}},
      {"keypad 5", [](GameOpenGLView& v) { v.handleSDLKey(key(SDL_KEYDOWN, SDLK_KP_5, KMOD_NUM).key, "5"); },
       {{WM_CHAR, '5', 0}, {WM_KEYDOWN, 101, 0}}},
      {"main row 5", [](GameOpenGLView& v) { v.handleSDLKey(key(SDL_KEYDOWN, SDLK_5, KMOD_NONE).key, "5"); },
       {{WM_CHAR, '5', 0}, {WM_KEYDOWN, '5', 0}}},
      {"keypad decimal", [](GameOpenGLView& v) { v.handleSDLKey(key(SDL_KEYDOWN, SDLK_KP_PERIOD, KMOD_NONE).key, "."); },
       {{WM_CHAR, '.', 0}, {WM_KEYDOWN, VK_DECIMAL, 0}}},
      {"keypad enter", [](GameOpenGLView& v) { v.handleSDLKey(key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE).key, nullptr); },
       {{WM_CHAR, 13, 0}, {WM_KEYDOWN, VK_RETURN, 0}}},
      {"return, backspace, escape", [](GameOpenGLView& v) {
         // No text is passed for these keys, yet each posts its control character, 13, 8 or 27,
         // ahead of the key message.
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE).key, nullptr);
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE).key, nullptr);
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE).key, nullptr);
       },
       {{WM_CHAR, 13, 0}, {WM_KEYDOWN, VK_RETURN, 0}, {WM_CHAR, 8, 0}, {WM_KEYDOWN, VK_BACK, 0},
        {WM_CHAR, 27, 0}, {WM_KEYDOWN, 27, 0}}},
      {"arrows and function keys", [](GameOpenGLView& v) {
         // These keys post no character. Function keys count up from 112 for F1, so F12 is 123.
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_LEFT, KMOD_NONE).key, nullptr);
         v.handleSDLKey(key(SDL_KEYUP, SDLK_F12, KMOD_NONE).key, nullptr);
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_DELETE, KMOD_NONE).key, nullptr);
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_PAGEDOWN, KMOD_NONE).key, nullptr);
       },
       {{WM_KEYDOWN, VK_LEFT, 0}, {WM_KEYUP, 123, 0}, {WM_KEYDOWN, VK_DELETE, 0}, {WM_KEYDOWN, VK_NEXT, 0}}},
      {"F13 and print screen give nothing, not even modifiers", [](GameOpenGLView& v) {
         // The events claim that Control is down, but an unmapped key must be dropped before its
         // modifiers are looked at, otherwise a lone VK_CONTROL would be posted.
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_F13, KMOD_LCTRL).key, nullptr);
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_PRINTSCREEN, KMOD_LCTRL).key, nullptr);
       },
       {}},
      {"control-b: control character, modifier, key", [](GameOpenGLView& v) {
         // Without text the character is worked out from the letter: b is the second one, so 2. No
         // event for the Control key itself came first, so the view posts the modifier it finds
         // newly set.
         v.handleSDLKey(key(SDL_KEYDOWN, SDLK_b, KMOD_LCTRL).key, nullptr);
       },
       {{WM_CHAR, 2, 0}, {WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYDOWN, 'B', 0}}},
      {"option goes down and up", [](GameOpenGLView& v) {
         // Command has no message of its own, so setting two flags posts one key-down and clearing
         // both posts one key-up.
         v.flagsChanged(Hollin::kModOption | Hollin::kModCommand);
         v.flagsChanged(0);
       },
       {{WM_KEYDOWN, VK_MENU, 0}, {WM_KEYUP, VK_MENU, 0}}},
      {"typed text in the game's character set", [](GameOpenGLView& v) {
         // The UTF-8 bytes decode to three characters. The first two map to the single bytes 0xE9
         // and 0x80; the third has no place in the set and is dropped without a substitute.
         v.handleSDLText("\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80");  // e-acute, euro, a CJK character
       },
       {{WM_CHAR, 0xE9, 0}, {WM_CHAR, 0x80, 0}}},
  };
  for (const Case& c : cases) {
    shelltest::drainMessages();
    // A new view for each case, because held buttons and modifiers are remembered between events.
    // Its size of 800 x 600 is what makes 400, 300 the centre in the table.
    GameOpenGLView view;
    view.viewDidMoveToWindow(800, 600);
    c.input(view);
    std::vector<Msg> got;
    for (const MSG& m : shelltest::drainMessages()) {
      EXPECT_EQ(m.hwnd, kViewMessageHandle) << c.name;
      got.push_back({m.message, m.wParam, m.lParam});
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(ViewInputTest, BackgroundApplicationReportsTheCentreAndShowsTheArrow) {
  // Writes down the cursor calls in order instead of changing the desktop's cursor.
  struct Recorder : Hollin::CursorControl {
    std::vector<std::string> calls;
    void showSystemCursor(bool v) override { calls.push_back(v ? "show" : "hide"); }
    void selectArrowCursor() override { calls.push_back("arrow"); }
    void selectCursor(SDL_Cursor*) override { calls.push_back("cursor"); }
  } recorder;
  GameOpenGLView view;
  view.viewDidMoveToWindow(800, 600);
  view.setCursorControl(&recorder);
  view.setCursorVisible(false);  // the game draws its own cursor
  view.mouseMoved(100, 100);
  EXPECT_TRUE(view.ownMouse());
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"hide"}));
  // Losing the front must give the mouse back: the arrow is selected before the system cursor is
  // shown, so no other shape appears in between.
  Hollin::gIsGameFrontmost = 0;
  view.mouseMoved(100, 100);
  EXPECT_FALSE(view.ownMouse());
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"hide", "arrow", "show"}));
  Hollin::gIsGameFrontmost = 1;
  auto msgs = shelltest::drainMessages();
  // Asserted, not merely expected, because back() on an empty vector is undefined.
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs.back().lParam, pos(400, 300));
}

// The same character can sit on two keys, so the keypad flag decides: '0' is 11 in the main row
// and 82 on the pad. Shifted characters share their key's code, as 'a' and 'A' do, and 0 means
// that there is no code.
TEST_F(ViewInputTest, DirectInputCodesAndModifierMask) {
  struct {
    uint32_t c;
    bool pad;
    int code;
  } cases[] = {{'a', false, 30}, {'A', false, 30}, {'!', false, 2}, {'0', false, 11}, {'0', true, 82},
               {'7', true, 71},  {'"', false, 40}, {13, false, 28}, {' ', false, 57},  {127, false, 14},
               {1, false, 0},    {Hollin::kKeyUpArrow, false, 200}, {0xF70E, false, 87}, {Hollin::kKeyHelp, false, 210},
               {0xF730, false, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GameOpenGLView::DInputScanCodeFromUnicode(c.c, c.pad), c.code) << c.c;
  // Command with Option gives 9 and Control with Shift gives 6. The two results share no bits and
  // together fill the low four.
  EXPECT_EQ(GameOpenGLView::convertModifiers(Hollin::kModCommand | Hollin::kModOption), 9u);
  EXPECT_EQ(GameOpenGLView::convertModifiers(Hollin::kModControl | Hollin::kModShift), 6u);
}

}  // namespace
