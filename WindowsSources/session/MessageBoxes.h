// The boxes that carry messages to the screen: the plain box with its OK
// button and close timer (CMessageBox), the decorated box with shield,
// banner and up to eight text parts (CNiceMsgBoxBase), the box of one
// message type that may stop time (CNiceMsgBoxBasePause) and its three kinds
// (CMessageBoxNormal, CMessageBoxGoto, CMessageBoxDetail), the yes-or-no
// question (CQuestionBox) and the properties pop-up of a message type
// (CMessageProp).
//
// The boxes keep their state and answers here, below the interface:
// CMessageWindow is their window base (position, size, the window list that
// routes events and deletes a window answering 1) and CMessageButton their
// text button (rectangle, shortcut, down and fired flags). The interface
// root offers them its input in front of its own windows and draws them
// with its window tiles, generic buttons and fonts (interface/
// MessageInterface.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "session/MessageHandler.h"
#include "session/WorldStandIns.h"

class CGXEvent;
class CPlayerInfoTimer;
template <class T>
class CList;

// The input the boxes read from an event: type, key, position.
struct MessageInput {
    int type = -1;  // 13 move, 14 left up, 15 right up, 17 left down, 19 double click, 21 key, 25 tick
    int key = 0;
    int x = 0;
    int y = 0;
    static MessageInput From(CGXEvent* event);
};

class CMessageButton {
public:
    CMessageButton(const char* caption, const char* font, int shortcut);
    void MoveTo(int nx, int ny) { x = nx; y = ny; }
    bool Within(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    // 3 when the event was for it (a press, a release, its shortcut), else
    // 0; fired is set when a release or the shortcut completed a click.
    int Update(CGXEvent* event);
    std::string caption;
    int x = 0, y = 0, w = 0, h = 0;
    int shortcut;
    int down = 0;
    int fired = 0;
    int disabled = 0;
};

class CMessageWindow {
public:
    CMessageWindow() = default;
    virtual ~CMessageWindow();
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;
    // 1 close me, 3 taken, 0 not taken.
    virtual int Update(CGXEvent* event);
    // Places the window at the next default position, size rounded down to
    // whole tiles.
    void InitWindow(int width, int height, int tile);
    void InitWindowAt(int px, int py, int width, int height, int tile);
    bool isWithin(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    int x = 0, y = 0, w = 0, h = 0;
    int requestedW = 0, requestedH = 0;  // the size asked for, before whole tiles
};

// The interface root's window list as the boxes use it.
namespace MessageWindows {
void Add(CMessageWindow* window);
void Remove(CMessageWindow* window);
// Offers the event to the windows front to back; a window answering 1 is
// deleted. Answers the first nonzero answer.
int Route(CGXEvent* event);
// Deletes every window (closing all windows).
void CloseAll();
const std::vector<CMessageWindow*>& List();
}  // namespace MessageWindows

// A plain box: a framed text and an OK button; closes itself after seconds.
class CMessageBox : public CMessageWindow {
public:
    CMessageBox(const char* text, int seconds);
    CMessageBox(const char* header, const char* text, int seconds);
    ~CMessageBox() override;
    int Update(CGXEvent* event) override;
    std::unique_ptr<CMessageButton> ok;
    std::unique_ptr<CPlayerInfoTimer> timer;
    int lines = 0;
    std::string header, text;  // as given, for drawing

private:
    void Layout(const char* header, const char* text, int seconds);
};

class CNiceMsgBoxBase : public CMessageWindow {
public:
    static constexpr int kParts = 8;
    static constexpr int kWidth = 320;
    explicit CNiceMsgBoxBase(CGXCountryIDArg country);
    ~CNiceMsgBoxBase() override;

    void SetBanner(const char* code);
    // Spreads a semicolon-separated text over the parts: part 0 first;
    // after part 6 got its piece the rest is dropped. Parts 3 and 5 are
    // upper-cased.
    void InsertText(const char* text);
    // Sizes and places the box: 116 pixels plus, for parts 2 to 7, lines x
    // line height + 5; 320 wide; tile 16.
    virtual void Init();
    // Appends the named countries of the list (those whose slot holds a
    // country and that are neither skip): ", " between, the "INVAND" text
    // before the last. 1 when skip1 or skip2 is in the list.
    static int AddCountryList(std::string& out, const CGXCountryList* list, CGXCountryIDArg skip1,
                              CGXCountryIDArg skip2);
    // The same into a bounded buffer (never past size, always terminated).
    static int AddCountryList(char* out, int size, const CGXCountryList* list, CGXCountryIDArg skip1,
                              CGXCountryIDArg skip2);

    const std::vector<std::string>& Part(int n) const { return parts[n]; }
    const char* Banner() const { return banner; }
    std::string BannerFile() const;
    std::string ShieldFile() const;
    int country;

protected:
    std::vector<std::string> parts[kParts];
    char banner[4] = "did";
};

class CNiceMsgBoxBasePause : public CNiceMsgBoxBase {
public:
    CNiceMsgBoxBasePause(MessageType type, CGXCountryIDArg country);
    ~CNiceMsgBoxBasePause() override;
    MessageType type;
    int tookHold = 0;

protected:
    // Right release inside: the properties pop-up of the type (3).
    int RightClick(CGXEvent* event);
};

class CMessageBoxNormal : public CNiceMsgBoxBasePause {
public:
    CMessageBoxNormal(CGXCountryIDArg country, MessageType type) : CNiceMsgBoxBasePause(type, country) {}
    void InitBox(const char* caption);
    int Update(CGXEvent* event) override;
    std::unique_ptr<CMessageButton> close;
};

// Go-to and detail boxes: a close button and a second one that centres the
// map on the province or switches the player to the window.
class CMessageBoxGoto : public CNiceMsgBoxBasePause {
public:
    CMessageBoxGoto(CGXCountryIDArg country, MessageType type) : CNiceMsgBoxBasePause(type, country) {}
    void InitBox(const char* closeCaption, const char* gotoCaption, int province);
    int Update(CGXEvent* event) override;
    std::unique_ptr<CMessageButton> close, second;
    int province = -1;
};

class CMessageBoxDetail : public CNiceMsgBoxBasePause {
public:
    CMessageBoxDetail(CGXCountryIDArg country, MessageType type) : CNiceMsgBoxBasePause(type, country) {}
    void InitBox(const char* closeCaption, const char* detailCaption, CGXPlayerState state);
    int Update(CGXEvent* event) override;
    std::unique_ptr<CMessageButton> close, second;
    CGXPlayerState state = GXPLAYERSTATE_NONE;
};

// The box text of a key prefix: header; part 1; then parts 2 to 6 up to
// the first empty one.
std::string BuildBoxText(const std::string& prefix);

// Asks the local player a question named by a key prefix; the first button
// posts a question event of type 370, the second 371, with the answer id.
class CQuestionBox : public CNiceMsgBoxBase {
public:
    CQuestionBox(const char* prefix, int answerId);
    int Update(CGXEvent* event) override;
    std::unique_ptr<CMessageButton> first, second;
    std::string prefix;  // copied: callers need not keep it
    int answerId;
    CGXID receiver;
};

// The properties pop-up of one message type.
class CMessageProp : public CMessageWindow {
public:
    CMessageProp(MessageType type, int px, int py);
    int Update(CGXEvent* event) override;
    // The four choice buttons (choice 1 absent for a tab-kind type), OK,
    // CANCEL, DEFAULT.
    std::unique_ptr<CMessageButton> choice[4];
    std::unique_ptr<CMessageButton> ok, cancel, def;
    MessageType type;
    int selected = 0;
    std::vector<std::string> description;
    int descriptionY = 34;
    int buttonWidth = 0;

private:
    void Place();
    void SelectFromRow();
};
