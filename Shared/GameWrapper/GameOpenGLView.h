// The view that shows the game: turns mouse, wheel, key and modifier input
// into the game's Win32 window messages (appended to the message queue with
// the handle -4) and decides, on every position update, whether the system
// cursor is shown and whether the game owns the mouse.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <string>

namespace Hollin {

// Modifier flags in the form the view works with.
constexpr uint32_t kModShift = 0x20000;
constexpr uint32_t kModControl = 0x40000;
constexpr uint32_t kModOption = 0x80000;
constexpr uint32_t kModCommand = 0x100000;
constexpr uint32_t kModNumPad = 0x200000;

// Key characters of the keys that type no character.
constexpr uint32_t kKeyEnter = 3;
constexpr uint32_t kKeyDelete = 127;
constexpr uint32_t kKeyUpArrow = 0xF700;
constexpr uint32_t kKeyDownArrow = 0xF701;
constexpr uint32_t kKeyLeftArrow = 0xF702;
constexpr uint32_t kKeyRightArrow = 0xF703;
constexpr uint32_t kKeyF1 = 0xF704;
constexpr uint32_t kKeyF13 = 0xF710;
constexpr uint32_t kKeyInsert = 0xF727;
constexpr uint32_t kKeyForwardDelete = 0xF728;
constexpr uint32_t kKeyHome = 0xF729;
constexpr uint32_t kKeyBegin = 0xF72A;
constexpr uint32_t kKeyEnd = 0xF72B;
constexpr uint32_t kKeyPageUp = 0xF72C;
constexpr uint32_t kKeyPageDown = 0xF72D;
constexpr uint32_t kKeyPrintScreen = 0xF72E;
constexpr uint32_t kKeyHelp = 0xF746;

// What the view does to the system cursor.
class CursorControl {
 public:
  virtual ~CursorControl() = default;
  virtual void showSystemCursor(bool visible) = 0;
  virtual void selectArrowCursor() = 0;
  virtual void selectCursor(SDL_Cursor* cursor) = 0;
};

// The game's 8-bit character of a typed Unicode character (Windows-1252);
// -1 when it has none.
int unicodeToGameChar(uint32_t codePoint);

class GameOpenGLView {
 public:
  GameOpenGLView();
  ~GameOpenGLView();

  // Resets every field (the view was placed in a window of the given size).
  void viewDidMoveToWindow(int width, int height);
  void setBounds(int width, int height);
  // Whether the view's window has the keyboard focus.
  void setKeyWindow(bool key) { mIsKeyWindow = key; }
  void setCursorControl(CursorControl* control) { mCursorControl = control; }

  // Mouse and key events in view coordinates (origin top-left).
  void mouseMoved(float x, float y) { updateMouseTo(x, y, false); }
  void mouseDown(float x, float y, int clickCount, uint32_t modifierFlags);
  void mouseUp(float x, float y);
  void rightMouseDown();
  void rightMouseUp();
  // The middle button: a position update, then WM_MBUTTONDOWN (wParam the
  // middle-button bit) or WM_MBUTTONUP (wParam 0) at the point.
  void otherMouseDown(float x, float y);
  void otherMouseUp(float x, float y);
  static constexpr uint32_t kMiddleButtonBit = 0x10;
  void scrollWheel(float deltaY, float x, float y);
  // keyCharacters: the characters ignoring modifiers; typedCharacters: the
  // characters with modifiers (may be shorter; missing ones count as 0).
  void keyDown(const std::u32string& keyCharacters, const std::u32string& typedCharacters, uint32_t flags);
  void keyUp(const std::u32string& keyCharacters, const std::u32string& typedCharacters, uint32_t flags);
  void flagsChanged(uint32_t flags) { addWindowMessageForModifiers(flags); }

  // The periodic refresh: a position update at `location` and a modifier sample.
  void watchMouse(float x, float y, uint32_t currentFlags);

  void updateMouseTo(float x, float y, bool stayLocked);
  bool cursorVisible() const { return mWantVisible; }
  void setCursorVisible(bool visible);
  void setCursor(SDL_Cursor* cursor);
  bool canUseBigCursors() const { return mBigMouse; }
  void resetSystemCursorFlagTo(bool visible) { mSystemMouseVisible = visible; }
  bool ownMouse() const { return mOwnMouse; }
  int handleKey(uint32_t keyCharacter, uint32_t typedCharacter, bool down, uint32_t flags);
  void addWindowMessageForModifiers(uint32_t flags);
  static uint32_t convertModifiers(uint32_t flags);
  static int DInputScanCodeFromUnicode(uint32_t character, bool wasNumPad);

  // The position word of a point: x in the low, y in the high 16 bits.
  static int32_t positionWord(float x, float y);
  float lastX() const { return mLastX; }
  float lastY() const { return mLastY; }
  bool isLeftDown() const { return mIsLeftDown; }
  bool isRightDown() const { return mIsRightDown; }

  // ---- SDL input --------------------------------------------------------
  // The modifier flags of SDL's modifier state.
  static uint32_t flagsFromSDL(uint16_t sdlMods);
  // The key character of a key (and whether it is a keypad key); 0 for
  // keys the view does not know, including the modifier keys themselves.
  static uint32_t keyCharacterFromSDL(SDL_Keycode sym, bool* keypad);
  // One key event; `text` is the text SDL typed for it (UTF-8) or null.
  void handleSDLKey(const SDL_KeyboardEvent& event, const char* text);
  // Text typed without a key event of its own (input methods).
  void handleSDLText(const char* text);
  // Mouse, wheel and window events; answers whether the event was taken.
  bool handleSDLEvent(const SDL_Event& event);

 private:
  void keyEvent(const std::u32string& keyCharacters, const std::u32string& typedCharacters, bool down,
                uint32_t flags);

  bool mBigMouse = true;
  bool mWantVisible = true;
  SDL_Cursor* mCurCursor = nullptr;
  std::mutex mMouseLock;
  bool mOwnMouse = false;
  float mLastX = 0, mLastY = 0;
  bool mWasRightClick = false;
  bool mIsLeftDown = false;
  bool mIsRightDown = false;
  bool mSystemMouseVisible = true;
  uint32_t mWinMsgKnownModifierKeys = 0;

  int mWidth = 0, mHeight = 0;
  bool mIsKeyWindow = true;
  CursorControl* mCursorControl = nullptr;
};

}  // namespace Hollin
