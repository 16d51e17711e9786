// The boxes that carry messages to the screen, each a floating window of
// the interface: the plain box with its OK button and close timer
// (CMessageBox), the decorated box with shield, banner and up to eight text
// parts (CNiceMsgBoxBase), the box of one message type that may stop time
// (CNiceMsgBoxBasePause) and its three kinds (CMessageBoxNormal,
// CMessageBoxGoto, CMessageBoxDetail), the event boxes (CMessageBoxEvent,
// CMessageBoxDEvent, CMessageBoxGEvent), the yes-or-no question (CQuestionBox)
// and the properties pop-up of a message type (CMessageProp).
//
// Every box enters the interface root's window list when it is made; the
// list routes events to it and deletes it when it answers 1. A box made
// while there is no root (a game still loading, the world's own headless
// runs) waits in a list of its own that the next root takes over.
//
// The boxes paint their frame, pictures and texts into their own picture
// once they are laid out and their buttons into it at every Draw. Without
// the interface's fonts and button tiles (headless) they keep their sizes
// and answers but paint no text and their buttons have no faces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interface/GenericButton.h"
#include "interface/Slider.h"
#include "interface/Window.h"
#include "session/MessageHandler.h"
#include "nations/Country.h"

class CGXEvent;
class CFont;
class CGXBtn;
class CSprite;
class CPlayerInfoTimer;
class CWindowList;
template <class T>
class CList;

// A text button sized to its caption (or of the given width) in the font
// file. Without the font or the button tiles (headless) it keeps the size
// the caption would give it but has no faces.
std::unique_ptr<CGXGenericButton> CaptionButton(const char* caption, const char* fontFile, int shortcut,
                                                int width = 0);

// The list the boxes live in: the interface root's windows, or the waiting
// list while there is no root.
CWindowList& MessageBoxWindows();
// Enters a window into that list (once) and takes it out again.
void AddMessageBoxWindow(CWindow* window);
void RemoveMessageBoxWindow(CWindow* window);
// The root takes over the windows made before it.
void AdoptWaitingWindows(CWindowList& into);
// Closes every window of the list as the close-all event does (held ones
// stay); answers how many closed.
int CloseAllMessageBoxWindows();
// Deletes the interface root's windows but the held ones (each goes with the
// object that holds it): a game that ends, or gives way to a loaded one,
// takes its boxes with it.
void CloseGameWindows();

// A plain box: a framed text and an OK button; closes itself after seconds.
class CMessageBox : public CWindow {
public:
    CMessageBox(const char* text, int seconds);
    CMessageBox(const char* header, const char* text, int seconds);
    // An empty box of the size, at the position (kept on the screen), tile
    // 8, closing after 666 seconds; subclasses draw its contents.
    CMessageBox(CPoint size, CPoint* pos);
    ~CMessageBox() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // The OK button and the close timer; enters the window list.
    void InitMsgBox(int seconds);
    std::unique_ptr<CGXGenericButton> ok;
    std::unique_ptr<CPlayerInfoTimer> timer;
    int lines = 0;
    int requestedW = 0, requestedH = 0;  // the size asked for, before whole tiles

private:
    void Layout(const char* header, const char* text, int seconds);
    void PlaceOk(int ox, int oy);
};

// One text part of a decorated box: a centred column of lines in its own
// font and colour, wrapped to its width as a list box wraps its text and
// each line cut with "..." when still wider. Without the interface's fonts
// (headless) it measures as the message display does.
struct CBoxPart {
    CFont* font = nullptr;
    unsigned short colour = 0;
    int width = 160;
    std::vector<std::string> lines;
    int LineHeight() const;
    // Wraps the text into further lines.
    void AddText(const char* text);
};

class CNiceMsgBoxBase : public CWindow {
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
    // The font and colour of part n.
    void SetPart(int n, CFont* font, unsigned short colour);
    // Part n anew: empty, of the given width, in the font and colour.
    void SetNewPart(int n, CFont* font, unsigned short colour, int width);
    // Every line already in part n in upper case.
    void SetToUpper(int n);
    // The small shield, the shield and the banner of the country, made
    // anew (none without the interface's pictures).
    void InitShield(CGXCountryIDArg country);
    // Sizes and places the box (116 pixels plus, for parts 2 to 7, lines x
    // line height + 5; taller when a wrapped header or title would push the
    // text under the buttons at its foot; 320 wide; tile 16) and paints the
    // banners, shields and parts into its picture.
    virtual void Init();
    // Appends the named countries of the list (those whose slot holds a
    // country and that are neither skip): ", " between, the "INVAND" text
    // before the last. 1 when skip1 or skip2 is in the list.
    static int AddCountryList(std::string& out, const CGXCountryList* list, CGXCountryIDArg skip1,
                              CGXCountryIDArg skip2);
    // The same into a bounded buffer (never past size, always terminated).
    static int AddCountryList(char* out, int size, const CGXCountryList* list, CGXCountryIDArg skip1,
                              CGXCountryIDArg skip2);

    const std::vector<std::string>& Part(int n) const { return parts[n].lines; }
    const CBoxPart& PartStyle(int n) const { return parts[n]; }
    const char* Banner() const { return banner; }
    std::string BannerFile() const;
    // A country's shield and small shield pictures (its flag-name
    // extension included); empty for no country.
    static std::string ShieldName(CGXCountryIDArg country);
    static std::string SmallShieldName(CGXCountryIDArg country);
    std::string ShieldFile() const { return ShieldName(country); }
    int country;
    // Made by InitShield; the small shield is left to the subclasses.
    std::unique_ptr<CSprite> smallShield, shield, bannerSprite;

protected:
    CBoxPart parts[kParts];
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
    // The close button and the optional second one: placed relative to the
    // origin (0, 0 in the picture, the window's corner on the screen).
    virtual void PlaceButtons(int ox, int oy);
    // Shortcuts set anew for each event (none while a chat line is open in
    // a network game), then the close and second buttons: 1 closed, 3
    // taken, 0 not taken; a fired second button calls SecondFired.
    int UpdateButtons(CGXEvent* event);
    virtual void SecondFired() {}
    // Buttons into the picture, back to the screen, then the window.
    int DrawBox(CGXDrawType type);

public:
    std::unique_ptr<CGXGenericButton> close, second;
};

class CMessageBoxNormal : public CNiceMsgBoxBasePause {
public:
    CMessageBoxNormal(CGXCountryIDArg country, MessageType type) : CNiceMsgBoxBasePause(type, country) {}
    void InitBox(const char* caption);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override { return DrawBox(type); }
};

// A decorated box with a row of buttons whose clicks go to a virtual
// handler (the event and tutorial windows). The buttons stand in window
// coordinates and draw into the picture; the window owns them.
class CInterfaceWindow : public CNiceMsgBoxBase {
public:
    CInterfaceWindow(bool pause, CGXCountryIDArg country);
    ~CInterfaceWindow() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    char* GetWindowInstantRollover(CPoint& point) override;
    void Init() override { CNiceMsgBoxBase::Init(); }

    // Hit-tested on its whole rectangle; owned from now on.
    void AddButton(CGXBtn* button);
    // A click on the button: the answer is the window's (1 closes it).
    virtual int HandleButtonPressed(int id) { return 0; }
    // Nonzero disables the button for the current event.
    virtual int IsDisabled(int id) { return 0; }
    virtual const char* GetButtonRollover(int id) { return nullptr; }
    // The buttons' heights, each + 4.
    virtual int GetExtraSize();
    virtual int GetMinSize() { return GetExtraSize() + 120; }

    std::vector<std::unique_ptr<CGXBtn>> buttons;
    bool pause;  // kept; the event window stops time itself

private:
    std::string rollover;
};

// Go-to and detail boxes: a close button and a second one that centres the
// map on the province or switches the player to the window.
class CMessageBoxGoto : public CNiceMsgBoxBasePause {
public:
    CMessageBoxGoto(CGXCountryIDArg country, MessageType type) : CNiceMsgBoxBasePause(type, country) {}
    void InitBox(const char* closeCaption, const char* gotoCaption, int province);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override { return DrawBox(type); }
    int province = -1;

protected:
    void SecondFired() override;
};

class CMessageBoxDetail : public CNiceMsgBoxBasePause {
public:
    CMessageBoxDetail(CGXCountryIDArg country, MessageType type) : CNiceMsgBoxBasePause(type, country) {}
    void InitBox(const char* closeCaption, const char* detailCaption, CGXPlayerState state);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override { return DrawBox(type); }
    CGXPlayerState state = GXPLAYERSTATE_NONE;

protected:
    void SecondFired() override;
};

// The event boxes: a header and a body text (both copied), a close button
// and a second one. The plain event box puts the second button at a quarter
// of its width and the close button at three quarters; the D and G forms put
// a history button at a quarter, the second at three quarters and the close
// button in the middle. The D form's second button switches the player to
// its state, the G form's centres the map on its province; the history
// button stays disabled while the window it opened is open.
class CMessageBoxEvent : public CNiceMsgBoxBasePause {
public:
    CMessageBoxEvent(CGXCountryIDArg country, const char* header, const char* body, MessageType type);
    // Lays the box out with the texts and makes the close and second
    // buttons.
    void InitBox(const char* closeCaption, const char* secondCaption);
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // Whether the window the history button opened is still open.
    bool HistoryOpen() const;

    std::string header, body;
    std::unique_ptr<CGXGenericButton> history;  // none in the plain event box
    CWindow* historyWindow = nullptr;

protected:
    void PlaceButtons(int ox, int oy) override;
    // The history button with its localised caption ("History" or
    // "HISTORY").
    void AddHistoryButton(const char* key);
};

class CMessageBoxDEvent : public CMessageBoxEvent {
public:
    CMessageBoxDEvent(CGXCountryIDArg country, const char* header, const char* body, MessageType type)
        : CMessageBoxEvent(country, header, body, type)
    {
    }
    void InitBox(const char* closeCaption, const char* secondCaption, CGXPlayerState state);
    CGXPlayerState state = GXPLAYERSTATE_NONE;

protected:
    void SecondFired() override;
};

class CMessageBoxGEvent : public CMessageBoxEvent {
public:
    CMessageBoxGEvent(CGXCountryIDArg country, const char* header, const char* body, MessageType type)
        : CMessageBoxEvent(country, header, body, type)
    {
    }
    void InitBox(const char* closeCaption, const char* secondCaption, int province);
    int province = -1;

protected:
    void SecondFired() override;
};

// Asks the local player a question named by a key prefix; the first button
// posts a question event of type 370, the second 371, with the answer id.
class CQuestionBox : public CNiceMsgBoxBase {
public:
    // With `stopsTime`, a game alone keeps its date still while the question
    // waits (leaving the game is asked from the menu, which stopped it).
    CQuestionBox(const char* prefix, int answerId, bool stopsTime = false);
    ~CQuestionBox() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    std::unique_ptr<CGXGenericButton> first, second;
    std::string prefix;  // copied: callers need not keep it
    int answerId;
    CGXID receiver;
    int tookHold = 0;  // the player's time stop this box holds

private:
    void PlaceButtons(int ox, int oy);
};

// The properties pop-up of one message type.
class CMessageProp : public CWindow {
public:
    CMessageProp(MessageType type, CPoint* pos);
    ~CMessageProp() override;
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    // Writes the group's selection into the type's current words.
    void SetConfig();
    int Selected() const { return choices->selected; }

    std::unique_ptr<CNewRadioButton> choices;
    std::unique_ptr<CGXGenericButton> ok, cancel, def;
    // The group's buttons for the values 1 to 4 (choice 1 absent for a
    // tab-kind type); the group owns them.
    CGXMenuBtn* choice[4] = {};
    MessageType type;
    std::vector<std::string> description;
    int descriptionY = 34;
    int buttonWidth = 0;

private:
    void Place(int ox, int oy);
    void SelectFromRow();
};
