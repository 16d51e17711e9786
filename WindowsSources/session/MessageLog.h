// The message log: the logged lines (CHistoryLog), the panel along the
// bottom of the game screen that lists them (CMessageHistoryList, reached
// through gpLogHistory), its word-wrapped rows (CGameLogEntry), the rows of
// the message-settings page (CMessageHandEntry) and the received chat lines
// shown over the map (CChatShowText).
//
// Drawing and fonts belong to the interface; what the log needs of them —
// the back buffer's size, a font's line height and a text's width — comes
// through gMessageDisplay, which the interface fills. Until it does, a
// headless measure stands in (1024 x 768, 16-pixel lines, 7 pixels a
// character).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "session/MessageHandler.h"

class CWindow;
class CImage;
class CGXEvent;
class CMessageHistoryList;
class CMessageLogWidgets;

// The input the log and the chat line read from an event: type, key,
// position.
struct MessageInput {
    int type = -1;  // 13 move, 14 left up, 15 right up, 17 left down, 19 double click, 21 key, 25 tick
    int key = 0;
    int x = 0;
    int y = 0;
    static MessageInput From(CGXEvent* event);
};

struct CMessageDisplay {
    int (*BackBufferWidth)() = nullptr;
    int (*BackBufferHeight)() = nullptr;
    // Line height and text width of a font file ("GFX/fonts/...").
    int (*LineHeight)(const char* font) = nullptr;
    int (*TextWidth)(const char* font, const char* text) = nullptr;
    // The map and the player: centre the map view on a province and redraw
    // it; open the properties pop-up of a type at a point.
    void (*CenterMapOn)(int province) = nullptr;
    void (*OpenProperties)(MessageType type, int x, int y) = nullptr;
    // The history window an event box's history button opens for its
    // country; the box keeps the button disabled while that window is in
    // the interface's window list. None set: nothing opens.
    CWindow* (*OpenHistory)(CGXCountryIDArg country, MessageType type) = nullptr;
    // Whether a game has started (pausing boxes stop time only then); by
    // default the session's started flag.
    bool (*GameStarted)() = nullptr;
    // The log panel's toggle button and list box, made for each new panel;
    // none (headless): the panel works without them.
    CMessageLogWidgets* (*MakeLogWidgets)(CMessageHistoryList& panel) = nullptr;
};
extern CMessageDisplay gMessageDisplay;

namespace MessageDisplay {
int Width();
int Height();
int LineHeight(const char* font);
int TextWidth(const char* font, const char* text);
}  // namespace MessageDisplay

inline constexpr const char* kFont14 = "GFX/fonts/garamond14.bmp";
inline constexpr const char* kFont14Bold = "GFX/fonts/garamond14bold.bmp";

// Word wrap shared by the log rows, the settings rows and the list rows.
// Words keep a trailing blank; a word that does not fit starts a new line
// that begins with four blanks. The classes differ in two points:
//   lineBreakAfterWrap: at a line feed or carriage return, a line whose last
//     word just wrapped stays open (log rows) or is stored all the same
//     (settings rows, where CR LF leaves an empty line);
//   firstWordAlone: a first word wider than the width gives an empty line
//     before it (settings rows) or stands on the first line (log rows).
struct WrapOptions {
    bool keepWrappedLineOpen = false;
    bool emptyLineBeforeWideFirstWord = false;
};
std::vector<std::string> WrapText(const std::string& text, int width,
                                  const std::function<int(const std::string&)>& measure,
                                  const WrapOptions& options);

// One logged line: its text, and the province or player window a double
// click on it goes to (-1 none).
class CHistoryLog {
public:
    explicit CHistoryLog(const char* text) : text(text ? text : "") {}
    std::string text;
    int province = -1;
    int state = -1;
};

// A word-wrapped row of a list box with an icon column of 20 pixels.
class CMessageHandEntry {
public:
    CMessageHandEntry(const char* font, const char* text, const char* icon, int width, int value);
    virtual ~CMessageHandEntry() = default;

    int GetHeight() const;
    int GetWidth() const { return wrapWidth; }
    // Inclusive bounds: x..x+width+20 and y..y+height.
    bool IsWithin(int px, int py) const;
    void SetSprite(const char* newIcon) { icon = newIcon ? newIcon : ""; }
    void MoveTo(int nx, int ny) { x = nx; y = ny; }
    // A left release on the row marks it clicked; answers 0.
    virtual int Update(CGXEvent* event);

    const std::vector<std::string>& Lines() const { return lines; }
    const std::string& Icon() const { return icon; }
    int value;
    int clicked = 0;
    int x = 0, y = 0;

protected:
    CMessageHandEntry(const char* font, const char* text, const char* icon, int width, int value,
                      const WrapOptions& options);
    int wrapWidth;
    std::string font;
    std::string icon;
    std::vector<std::string> lines;
};

// A row of the log: wraps like the settings row but keeps a wide first
// word on the first line; answers right clicks (properties of its type) and
// double clicks (the line's province or window).
class CGameLogEntry : public CMessageHandEntry {
public:
    CGameLogEntry(const char* font, const char* text, const char* icon, int width, int id);
    // 3 for a click on the row, else 0.
    int Update(CGXEvent* event) override;
    // Orange, or white while highlighted when the line names a place.
    uint32_t TextColour() const;
    int messageType = -1;
    CHistoryLog* line = nullptr;
    int highlighted = 0;
};

// The log panel's widgets on the screen: its toggle button and the list box
// of its rows, which scrolls back and lights the row under the mouse. The
// interface makes them; a panel without them (headless) keeps its lines,
// rows and flags, takes the key m and hands clicks to its rows itself.
class CMessageLogWidgets {
public:
    virtual ~CMessageLogWidgets() = default;
    // Appends the row to the list box, which then scrolls down five times.
    virtual void AddRow(CGameLogEntry* row) = 0;
    // Takes the row out of the list box before the panel deletes it.
    virtual void RemoveRow(CGameLogEntry* row) = 0;
    // Puts the toggle up (the panel shown) or down.
    virtual void SetToggleUp(bool up) = 0;
    // The toggle gets the event: its answer; `up` is its state after.
    virtual int UpdateToggle(CGXEvent* event, bool& up) = 0;
    // The list box gets the event (scrolling, row clicks, lighting).
    virtual int UpdateRows(CGXEvent* event) = 0;
    // The panel into the image: while open the darkened band, the rows and
    // the grey top line; the toggle always.
    virtual void Draw(CImage* image, bool open) = 0;
};

// The log panel of one game.
class CMessageHistoryList {
public:
    CMessageHistoryList();
    ~CMessageHistoryList();
    CMessageHistoryList(const CMessageHistoryList&) = delete;
    CMessageHistoryList& operator=(const CMessageHistoryList&) = delete;

    // Takes the line: appends it, writes it to "history.txt" and to the
    // report's yearly history, adds its row and shows the panel.
    void LogText(CHistoryLog* line, MessageType type);
    // Removes the oldest line and its row (nothing when empty).
    void RemoveTop();
    // 3 when the toggle (or m) took the event, the rows' answer while open,
    // else 0.
    int Update(CGXEvent* event);
    // Draws the panel into the image through its widgets (nothing without).
    void Draw(CImage* image);
    // Nonzero while open for a point at or below the band top.
    int IsOver(int px, int py) const;
    int GetStartPos() const;
    int GetWidth() const;

    int GetSize() const { return static_cast<int>(lines.size()); }
    const std::vector<CHistoryLog*>& Lines() const { return lines; }
    const std::vector<CGameLogEntry*>& Entries() const { return entries; }
    int IsOpen() const { return open; }
    int IsToggleUp() const { return toggleUp; }
    int BandHeight() const { return bandHeight; }
    int BandTop() const;
    // The rows' list box: x, y, width, height; the row width; the toggle's
    // place.
    int ListX() const;
    int ListY() const;
    int ListWidth() const;
    int ListHeight() const { return 5 * lineHeight; }
    int RowWidth() const;
    int ToggleX() const { return GetStartPos(); }
    int ToggleY() const;
    // The first visible row (the rows scroll down five at each new line).
    int FirstVisible() const { return firstVisible; }
    // The chat saves the open flag and closes the panel while its line is
    // open, and restores it when the line is sent.
    void SaveOpenAndClose()
    {
        savedOpen = open;
        open = 0;
    }
    void RestoreOpen() { open = savedOpen; }
    int savedOpen = 1;
    CMessageLogWidgets* Widgets() const { return widgets; }
    // Deletes the widgets (their pictures go before the picture cache is
    // emptied); the panel goes on without them.
    void DropWidgets();

    static constexpr int kToggleHeight = 16;
    // The side bar along the left edge of the game screen.
    static constexpr int kSideBarWidth = 224;
    static constexpr int kToggleWidth = 32;

private:
    void ScrollDown();
    std::vector<CHistoryLog*> lines;
    std::vector<CGameLogEntry*> entries;
    int lineHeight;
    int bandHeight;
    int open = 1;
    int toggleUp = 1;
    int firstVisible = 0;
    CMessageLogWidgets* widgets = nullptr;
};

extern CMessageHistoryList* gpLogHistory;

// Makes the log panel of a newly loaded game (the previous one deleted);
// installed as the game's ResetMessageHistory hook.
void ResetMessageHistory();
// Deletes the panel at shutdown.
void DeleteMessageHistory();

// The received chat lines over the map: each stays 18 seconds.
class CChatShowText {
public:
    struct ChatText {
        std::string line;
        int32_t end;  // the animation tick at which it goes
    };
    // A chat event adds its line (and logs it); an animation tick removes
    // the lines whose time is up. Answers 0.
    int Update(CGXEvent* event);
    const std::vector<ChatText>& Lines() const { return texts; }

private:
    std::vector<ChatText> texts;
};

// The chat's view of the multiplayer game's 32 player slots.
struct CChatSlots {
    static constexpr int kSlots = 32;
    struct Slot {
        std::string name;
        int32_t country = -1;
        int32_t recipient = 0;
    };
    Slot slot[kSlots];
    int inUse = 0;
    int local = 0;
};
extern CChatSlots gChatSlots;

