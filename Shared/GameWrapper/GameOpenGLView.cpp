/*
 * Turns SDL mouse, key and text input into Windows-style messages, all posted under one fixed
 * handle, and decides whether the system cursor shows. Left and middle buttons first pass through
 * updateMouseTo, so a move message precedes the button message. Keys end in handleKey, which posts
 * the typed character, then modifier changes, then the key itself. Button flags and the last
 * posted modifiers persist between events, so moves can report held buttons and only modifier
 * changes are sent.
 */
#include "GameWrapper/GameOpenGLView.h"

#include <cmath>
#include <cstring>

#include "WindowsCompat/WinUser.h"

namespace Hollin {

using namespace Windows;

namespace {

void post(UINT message, WPARAM wParam, LPARAM lParam) { addWindowMessage(kViewMessageHandle, message, wParam, lParam); }

// Converting an out-of-range float to an integer is undefined in C++, so NaN gives 0 and large
// values are clamped. The constant 2147483647.0f rounds to 2147483648, the first value that does
// not fit, hence the >= test.
int32_t truncToInt(float v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return static_cast<int32_t>(-2147483647 - 1);
  return static_cast<int32_t>(v);
}

// Decodes UTF-8; invalid sequences give U+FFFD.
std::u32string decodeUtf8(const char* text) {
  std::u32string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p) {
    uint32_t c = *p;
    // The lead byte's high bits give the number of continuation bytes: 0xC3 & 0xE0 is 0xC0, so one
    // follows. A stray continuation byte matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++p;
      continue;
    }
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      // The terminating zero fails this test too, so a cut-off sequence never reads past the end.
      // The byte that fails is not consumed and is decoded again as a lead byte.
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (*p++ & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
  }
  return out;
}

}  // namespace

// Maps a code point to its single-byte Windows-1252 character, or -1 when there is none. Code
// points below 0x80 and from 0xA0 to 0xFF keep their value; the rest are looked up. Zero maps to
// zero, so callers post only results above 0.
int unicodeToGameChar(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  static const uint16_t k1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // The index gives the low bits of the result: 0x2019 stands at index 18 and becomes 0x92. Zero
  // entries are codes without a character and are skipped.
  for (int i = 0; i < 32; ++i)
    if (k1252[i] != 0 && k1252[i] == cp) return 0x80 + i;
  return -1;
}

GameOpenGLView::GameOpenGLView() = default;
GameOpenGLView::~GameOpenGLView() = default;

// Resets the input state under the lock that updateMouseTo takes for its cursor decision. The
// cursor is only recorded as visible; mCursorControl is not called. Clearing the known modifiers
// means a key still held is posted as pressed at the next comparison.
void GameOpenGLView::viewDidMoveToWindow(int width, int height) {
  std::lock_guard<std::mutex> lock(mMouseLock);
  mBigMouse = true;
  mWantVisible = true;
  mCurCursor = nullptr;
  mOwnMouse = false;
  mLastX = mLastY = 0;
  mWasRightClick = false;
  mIsLeftDown = false;
  mIsRightDown = false;
  mSystemMouseVisible = true;
  mWinMsgKnownModifierKeys = 0;
  mWidth = width;
  mHeight = height;
}

// Posts nothing; the new size counts from the next updateMouseTo, which uses it for the inside
// test and the centre.
void GameOpenGLView::setBounds(int width, int height) {
  mWidth = width;
  mHeight = height;
}

// Packs x into the low and y into the high 16 bits: (100, 50) gives 0x00320064. The cast to 16
// bits keeps a negative x from spilling into y's half.
int32_t GameOpenGLView::positionWord(float x, float y) {
  uint32_t lo = static_cast<uint16_t>(truncToInt(x));
  uint32_t hi = static_cast<uint16_t>(truncToInt(y));
  return static_cast<int32_t>(lo | (hi << 16));
}

// Reports the real position only while the game is frontmost, its window has the keyboard and the
// point is inside the bounds; otherwise it reports the centre. In an 800 by 600 view x = 800 is
// already outside, so (400, 300) is sent. Each call posts a move, even when nothing moved.
void GameOpenGLView::updateMouseTo(float x, float y, bool /*stayLocked*/) {
  // The raw position is kept even when the centre is reported, so setCursor and setCursorVisible
  // can repeat the decision later.
  mLastX = x;
  mLastY = y;
  float rx, ry;
  {
    std::lock_guard<std::mutex> lock(mMouseLock);
    mOwnMouse = false;
    float cx = 0.5f * mWidth, cy = 0.5f * mHeight;
    if (!gIsGameFrontmost || !mIsKeyWindow) {
      rx = cx;
      ry = cy;
    } else if (x >= 0 && y >= 0 && x < mWidth && y < mHeight) {
      rx = x;
      ry = y;
      mOwnMouse = true;
    } else {
      rx = cx;
      ry = cy;
    }
    // mSystemMouseVisible remembers the last state asked for, so showSystemCursor is called only
    // when that state changes. Outside the view the arrow comes back whatever mWantVisible says.
    if (!mOwnMouse) {
      if (!mSystemMouseVisible) {
        mSystemMouseVisible = true;
        if (mCursorControl) {
          mCursorControl->selectArrowCursor();
          mCursorControl->showSystemCursor(true);
        }
      }
    } else {
      if (mCurCursor && mCursorControl) mCursorControl->selectCursor(mCurCursor);
      if (mWantVisible && !mSystemMouseVisible) {
        mSystemMouseVisible = true;
        if (mCursorControl) mCursorControl->showSystemCursor(true);
      } else if (!mWantVisible && mSystemMouseVisible) {
        mSystemMouseVisible = false;
        if (mCursorControl) mCursorControl->showSystemCursor(false);
      }
    }
  }
  // Bit 1 means left held and bit 2 right held, so both give 3. The lock is already released when
  // the message is posted.
  post(WM_MOUSEMOVE, (mIsLeftDown ? 1u : 0u) | (mIsRightDown ? 2u : 0u), positionWord(rx, ry));
}

void GameOpenGLView::watchMouse(float x, float y, uint32_t currentFlags) {
  updateMouseTo(x, y, false);
  flagsChanged(currentFlags);
}

// Repeating the decision at the last position applies the change at once instead of at the next
// mouse movement; it also posts a move message.
void GameOpenGLView::setCursorVisible(bool visible) {
  mWantVisible = visible;
  updateMouseTo(mLastX, mLastY, false);
}

void GameOpenGLView::setCursor(SDL_Cursor* cursor) {
  {
    // The inner block ends the lock before updateMouseTo takes the same mutex; a std::mutex must
    // not be locked twice by one thread.
    std::lock_guard<std::mutex> lock(mMouseLock);
    if (cursor != mCurCursor) mCurCursor = cursor;
  }
  updateMouseTo(mLastX, mLastY, false);
}

// A press with Control held counts as a right click. The button flags change after updateMouseTo,
// so the move sent first still shows the state before the press. The button message carries the
// real position, even where the move reported the centre. Click counts above 2 also post a double
// click.
void GameOpenGLView::mouseDown(float x, float y, int clickCount, uint32_t flags) {
  updateMouseTo(x, y, true);
  int32_t pos = positionWord(x, y);
  if (flags & kModControl) {
    post(clickCount >= 2 ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, 2, pos);
    mIsRightDown = true;
    mWasRightClick = true;
    mIsLeftDown = false;
  } else {
    post(clickCount >= 2 ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, 1, pos);
    mIsLeftDown = true;
    mIsRightDown = false;
    mWasRightClick = false;
  }
}

// mWasRightClick, not the current Control key, picks the button to release, so letting go of
// Control during a click still ends the right press.
void GameOpenGLView::mouseUp(float x, float y) {
  updateMouseTo(x, y, true);
  int32_t pos = positionWord(x, y);
  if (mWasRightClick) {
    post(WM_RBUTTONUP, 0, pos);
    mIsRightDown = false;
  } else {
    post(WM_LBUTTONUP, 0, pos);
    mIsLeftDown = false;
  }
  mWasRightClick = false;
}

// Uses the last recorded position and posts no move, so the caller must set mLastX and mLastY
// first.
void GameOpenGLView::rightMouseDown() {
  mIsRightDown = true;
  post(WM_RBUTTONDOWN, 2, positionWord(mLastX, mLastY));
}

void GameOpenGLView::rightMouseUp() {
  mIsRightDown = false;
  post(WM_RBUTTONUP, 0, positionWord(mLastX, mLastY));
}

// The middle button is not remembered, so later move messages do not show it as held.
void GameOpenGLView::otherMouseDown(float x, float y) {
  updateMouseTo(x, y, true);
  post(WM_MBUTTONDOWN, kMiddleButtonBit, positionWord(x, y));
}

void GameOpenGLView::otherMouseUp(float x, float y) {
  updateMouseTo(x, y, true);
  post(WM_MBUTTONUP, 0, positionWord(x, y));
}

// The amount goes into the high 16 bits: a delta of 1 gives 20 and 0x00140000, a delta of -1 gives
// 0xFFEC0000. The unsigned cast comes before the shift so that no negative number is shifted.
void GameOpenGLView::scrollWheel(float deltaY, float x, float y) {
  int32_t amount = truncToInt(deltaY * 20.0f);
  post(WM_MOUSEWHEEL, static_cast<uint32_t>(amount) << 16, positionWord(x, y));
}

// Pairs both strings by index. A key without a typed partner gets 0, which posts no character;
// typed characters beyond the last key are ignored.
void GameOpenGLView::keyEvent(const std::u32string& keys, const std::u32string& typed, bool down, uint32_t flags) {
  for (size_t i = 0; i < keys.size(); ++i) handleKey(keys[i], i < typed.size() ? typed[i] : 0, down, flags);
}

void GameOpenGLView::keyDown(const std::u32string& keys, const std::u32string& typed, uint32_t flags) {
  keyEvent(keys, typed, true, flags);
}

void GameOpenGLView::keyUp(const std::u32string& keys, const std::u32string& typed, uint32_t flags) {
  keyEvent(keys, typed, false, flags);
}

int GameOpenGLView::handleKey(uint32_t keyCharacter, uint32_t typedCharacter, bool down, uint32_t flags) {
  if (down) {
    uint32_t c = typedCharacter;
    // Codes 3 and 127 are sent as carriage return and backspace, so handleSDLKey can pass on its
    // key codes unchanged.
    if (c == 3) c = 13;
    if (c == 127) c = 8;
    // The range 0xF700 to 0xF7FF holds function key codes such as F11, which are not text.
    if (c != 0 && !(c >= 0xF700 && c <= 0xF7FF)) {
      int gameChar = unicodeToGameChar(c);
      if (gameChar > 0) post(WM_CHAR, static_cast<WPARAM>(gameChar), 0);
    }
  }
  uint32_t code = keyCharacter;
  switch (keyCharacter) {
    case kKeyEnter: code = VK_RETURN; break;
    case kKeyDelete: code = VK_BACK; break;
    case kKeyUpArrow: code = VK_UP; break;
    case kKeyDownArrow: code = VK_DOWN; break;
    case kKeyLeftArrow: code = VK_LEFT; break;
    case kKeyRightArrow: code = VK_RIGHT; break;
    case kKeyInsert: code = VK_INSERT; break;
    case kKeyForwardDelete: code = VK_DELETE; break;
    case kKeyHome: code = VK_HOME; break;
    case kKeyEnd: code = VK_END; break;
    case kKeyPageUp: code = VK_PRIOR; break;
    case kKeyPageDown: code = VK_NEXT; break;
    case kKeyHelp: code = VK_INSERT; break;
    default:
      if (keyCharacter >= kKeyF1 && keyCharacter < kKeyF1 + 12) code = VK_F1 + (keyCharacter - kKeyF1);
      break;
  }
  // The flag separates keypad digits from the main row: keypad '5' becomes VK_NUMPAD0 + 5, while
  // the main key stays '5'.
  if (flags & kModNumPad) {
    if (code == 46)
      code = VK_DECIMAL;
    else if (code >= '0' && code <= '9')
      code = VK_NUMPAD0 + (code - '0');
  }
  // Virtual-key codes of letters are the capitals, so 'a' and 'A' give the same key; Shift is
  // reported by its own message.
  if (keyCharacter >= 'a' && keyCharacter <= 'z') code = keyCharacter - 'a' + 'A';
  // A function key still in this range has no virtual key here; it ends without a key message and
  // leaves the known modifiers as they were.
  if (code >= 0xF700 && code <= 0xF7FF) return 1;
  // Modifiers go first, so the reader of the queue sees Shift go down before the key it applies
  // to.
  addWindowMessageForModifiers(flags);
  post(down ? WM_KEYDOWN : WM_KEYUP, code, 0);
  return 1;
}

void GameOpenGLView::addWindowMessageForModifiers(uint32_t flags) {
  // XOR leaves only the bits that differ: with Shift known and Shift plus Control now held, just
  // one VK_CONTROL press is posted. Command and keypad bits are stored but produce no message.
  uint32_t changed = flags ^ mWinMsgKnownModifierKeys;
  static const struct {
    uint32_t bit;
    UINT key;
  } kKeys[] = {{kModControl, VK_CONTROL}, {kModShift, VK_SHIFT}, {kModOption, VK_MENU}};
  for (const auto& k : kKeys)
    if (changed & k.bit) post((flags & k.bit) ? WM_KEYDOWN : WM_KEYUP, k.key, 0);
  mWinMsgKnownModifierKeys = flags;
}

uint32_t GameOpenGLView::convertModifiers(uint32_t flags) {
  uint32_t mask = 0;
  if (flags & kModCommand) mask |= 1;
  if (flags & kModControl) mask |= 2;
  if (flags & kModShift) mask |= 4;
  if (flags & kModOption) mask |= 8;
  return mask;
}

// Gives the DirectInput scan code of the key that carries a character on a US layout, or 0 when
// there is none. Shifted symbols share their key's code: '@' and '2' both give 3. Only digits take
// notice of wasNumPad.
int GameOpenGLView::DInputScanCodeFromUnicode(uint32_t c, bool wasNumPad) {
  if (c < 128) {
    if (wasNumPad && c >= '0' && c <= '9') {
      // Keypad codes do not follow digit order, so they are looked up by digit: '0' gives 82 and
      // '7' gives 71.
      static const int kPad[10] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
      return kPad[c - '0'];
    }
    if (c >= '1' && c <= '9') return 2 + static_cast<int>(c - '1');
    if (c >= 'a' && c <= 'z') c = c - 'a' + 'A';
    static const char kRow1[] = "QWERTYUIOP";
    static const char kRow2[] = "ASDFGHJKL";
    static const char kRow3[] = "ZXCVBNM";
    // Codes within a row are consecutive, so the index is added to the row's first code: 'e'
    // becomes 'E', index 2, code 18. The range test also keeps 0 out of strchr, which would match
    // the terminator.
    if (c >= 'A' && c <= 'Z') {
      if (const char* p = strchr(kRow1, static_cast<int>(c))) return 16 + static_cast<int>(p - kRow1);
      if (const char* p = strchr(kRow2, static_cast<int>(c))) return 30 + static_cast<int>(p - kRow2);
      if (const char* p = strchr(kRow3, static_cast<int>(c))) return 44 + static_cast<int>(p - kRow3);
    }
    switch (c) {
      case '0': case ')': return 11;
      case '!': return 2;
      case '@': return 3;
      case '#': return 4;
      case '$': return 5;
      case '%': return 6;
      case '^': return 7;
      case '&': return 8;
      case '*': return 9;
      case '(': return 10;
      case '-': case '_': return 12;
      case '=': case '+': return 13;
      case '[': case '{': return 26;
      case ']': case '}': return 27;
      case ';': case ':': return 39;
      case '\'': case '"': return 40;
      case '`': case '~': return 41;
      case '\\': case '|': return 43;
      case ',': case '<': return 51;
      case '.': case '>': return 52;
      case '/': case '?': return 53;
      case ' ': return 57;
      case 9: return 15;
      case 13: return 28;
      case 27: return 1;
      case 127: return 14;
      default: return 0;
    }
  }
  switch (c) {
    case kKeyUpArrow: return 200;
    case kKeyDownArrow: return 208;
    case kKeyLeftArrow: return 203;
    case kKeyRightArrow: return 205;
    // F11 and F12 do not continue the run of F1 to F10, which covers 59 to 68.
    case 0xF70E: return 87;  // F11
    case 0xF70F: return 88;  // F12
    case kKeyInsert: case kKeyHelp: return 210;
    case kKeyForwardDelete: return 211;
    case kKeyHome: return 199;
    case kKeyEnd: return 207;
    case kKeyPageUp: return 201;
    case kKeyPageDown: return 209;
    default:
      if (c >= kKeyF1 && c < kKeyF1 + 10) return 59 + static_cast<int>(c - kKeyF1);
      return 0;
  }
}

// ---- SDL ------------------------------------------------------------------

uint32_t GameOpenGLView::flagsFromSDL(uint16_t mods) {
  // The SDL masks cover the left and right key of each pair, so either one sets the flag; lock
  // keys are left out.
  uint32_t flags = 0;
  if (mods & KMOD_SHIFT) flags |= kModShift;
  if (mods & KMOD_CTRL) flags |= kModControl;
  if (mods & KMOD_ALT) flags |= kModOption;
  if (mods & KMOD_GUI) flags |= kModCommand;
  return flags;
}

// Returns 0 for a key without a key character. Keypad keys give the same characters as the main
// block, so only *keypad, which is set on each call, tells them apart.
uint32_t GameOpenGLView::keyCharacterFromSDL(SDL_Keycode sym, bool* keypad) {
  *keypad = false;
  switch (sym) {
    case SDLK_RETURN: return 13;
    case SDLK_BACKSPACE: return kKeyDelete;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    case SDLK_UP: return kKeyUpArrow;
    case SDLK_DOWN: return kKeyDownArrow;
    case SDLK_LEFT: return kKeyLeftArrow;
    case SDLK_RIGHT: return kKeyRightArrow;
    case SDLK_INSERT: return kKeyInsert;
    case SDLK_DELETE: return kKeyForwardDelete;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    case SDLK_PAGEUP: return kKeyPageUp;
    case SDLK_PAGEDOWN: return kKeyPageDown;
    case SDLK_HELP: return kKeyHelp;
    case SDLK_PRINTSCREEN: return kKeyPrintScreen;
    case SDLK_KP_ENTER: *keypad = true; return kKeyEnter;
    case SDLK_KP_PERIOD: *keypad = true; return '.';
    case SDLK_KP_DIVIDE: *keypad = true; return '/';
    case SDLK_KP_MULTIPLY: *keypad = true; return '*';
    case SDLK_KP_MINUS: *keypad = true; return '-';
    case SDLK_KP_PLUS: *keypad = true; return '+';
    case SDLK_KP_EQUALS: *keypad = true; return '=';
    case SDLK_KP_0: *keypad = true; return '0';
    default: break;
  }
  // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 is handled in the switch; SDLK_KP_7
  // gives '1' + 6 = '7'.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) {
    *keypad = true;
    return '1' + static_cast<uint32_t>(sym - SDLK_KP_1);
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return kKeyF1 + static_cast<uint32_t>(sym - SDLK_F1);
  // SDL numbers F13 to F24 apart from F1 to F12, so each run needs its own base.
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return kKeyF13 + static_cast<uint32_t>(sym - SDLK_F13);
  // Printable characters: SDL names them by the character of the layout.
  if (sym >= 32 && sym < 127) return static_cast<uint32_t>(sym);
  if (sym >= 0xA0 && sym < 0x10000 && !(sym & SDLK_SCANCODE_MASK)) return static_cast<uint32_t>(sym);
  return 0;
}

void GameOpenGLView::handleSDLKey(const SDL_KeyboardEvent& event, const char* text) {
  uint32_t flags = flagsFromSDL(event.keysym.mod);
  SDL_Keycode sym = event.keysym.sym;
  // A modifier key pressed or released alone has no key character; only the new flags are passed
  // on.
  switch (sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE:
      flagsChanged(flags);
      return;
    default: break;
  }
  bool keypad = false;
  uint32_t key = keyCharacterFromSDL(sym, &keypad);
  if (key == 0) return;
  if (keypad) flags |= kModNumPad;
  bool down = event.type == SDL_KEYDOWN;
  std::u32string typed;
  if (text && *text) typed = decodeUtf8(text);
  // The key character carries Shift, as the typed character does when no
  // other modifier changes it.
  if (down && typed.size() == 1 && typed[0] < 127 && typed[0] >= 32 && !keypad &&
      !(flags & (kModControl | kModOption | kModCommand)))
    key = typed[0];
  uint32_t typedChar = 0;
  if (!typed.empty()) {
    typedChar = typed[0];
  } else if (key < 32 || key == 127) {
    typedChar = key;  // Return, Tab, Escape, Backspace, Enter
  } else if ((flags & kModControl) && ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z'))) {
    // Keeping the low five bits gives the same control character for either case: 'v' and 'V' both
    // give 22.
    typedChar = (key & 0x1F);  // control characters
  }
  handleKey(key, down ? typedChar : 0, down, flags);
  // Further characters of the same key (rare) arrive as characters only.
  for (size_t i = 1; down && i < typed.size(); ++i) {
    // Starts at the second character because handleKey has posted the first; these follow the
    // key-down message.
    int c = unicodeToGameChar(typed[i]);
    if (c > 0) post(WM_CHAR, static_cast<WPARAM>(c), 0);
  }
}

// Handles text that was not joined to a key press: it posts characters without key messages and
// drops those that Windows-1252 lacks.
void GameOpenGLView::handleSDLText(const char* text) {
  for (char32_t c : decodeUtf8(text)) {
    int gameChar = unicodeToGameChar(c);
    if (gameChar > 0) post(WM_CHAR, static_cast<WPARAM>(gameChar), 0);
  }
}

// Answers whether the event is of a kind handled here, so a button other than left, right or
// middle still gives true though nothing is posted.
bool GameOpenGLView::handleSDLEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      mouseMoved(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT)
        mouseDown(event.button.x, event.button.y, event.button.clicks, flagsFromSDL(SDL_GetModState()));
      else if (event.button.button == SDL_BUTTON_RIGHT) {
        // rightMouseDown takes its position from these fields, so they must be set before the
        // call.
        mLastX = event.button.x;
        mLastY = event.button.y;
        rightMouseDown();
      } else if (event.button.button == SDL_BUTTON_MIDDLE)
        otherMouseDown(event.button.x, event.button.y);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT)
        mouseUp(event.button.x, event.button.y);
      else if (event.button.button == SDL_BUTTON_RIGHT) {
        mLastX = event.button.x;
        mLastY = event.button.y;
        rightMouseUp();
      } else if (event.button.button == SDL_BUTTON_MIDDLE)
        otherMouseUp(event.button.x, event.button.y);
      return true;
    case SDL_MOUSEWHEEL: {
      float dy = event.wheel.preciseY;
      // A flipped wheel reports the opposite sign; negating it gives both settings the same
      // direction.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      float x = static_cast<float>(event.wheel.mouseX), y = static_cast<float>(event.wheel.mouseY);
#else
      // Before SDL 2.26 the wheel event carries no position, so the last recorded one is used.
      float x = mLastX, y = mLastY;
#endif
      scrollWheel(dy, x, y);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleSDLKey(event.key, nullptr);
      return true;
    case SDL_TEXTINPUT:
      handleSDLText(event.text.text);
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_ENTER) {
        // Entering the window carries no position of its own, so SDL is asked for the current one.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        mouseMoved(static_cast<float>(x), static_cast<float>(y));
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        // This point is outside any bounds, so updateMouseTo reports the centre for it and brings
        // back a hidden system cursor.
        mouseMoved(-1.0f, -1.0f);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace Hollin
