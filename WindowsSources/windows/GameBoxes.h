// The boxes of a game's course, one family of floating windows of the same
// frame (320 pixels wide, eight centred text parts, the player's shield and
// a banner in both upper corners, one button at the bottom):
//
//   CStartupBox  greets the player when a game has been built; its button
//                (or Return) starts the clock, or in a network game reports
//                this machine's player as started to the host.
//   CEndBox      tells the outcome of the game, ranks the leading countries
//                and leads on to the front end's winner or loser page.
//   CInfoBox     F1's reminder of the scenario's goals with a live ranking
//                whose shields open the country window or a mission window.
//
// Each box enters the interface's window list when it is laid out; the list
// deletes it when its Update answers 1. Every box text is a localised
// format filled by the typed formatter with the one argument of its kind; a
// text that does not match is shown as written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interface/ListBox.h"
#include "interface/MessageBoxes.h"
#include "interface/Window.h"
#include "nations/CountryList.h"

class CGXBtn;
class CGXGenericButton;
class CGXPlayer;
class CMessageBox;
class CSprite;

// The frame the three boxes share: parts, pictures, button and layout.
class CGameBoxFrame : public CWindow {
public:
    static constexpr int kParts = 8;
    static constexpr int kWidth = 320;
    // A part is copied through a buffer of this size before it is shown.
    static constexpr size_t kPartSize = 512;

    explicit CGameBoxFrame(CGXCountryID country);
    ~CGameBoxFrame() override;

    // Splits a semicolon-separated text over the parts: part n gets the
    // characters up to the next semicolon (at most 511 of them); part 3 is
    // upper-cased; after part 7 the rest is dropped.
    void InsertText(const char* text);
    void SetPart(int part, CFont* font, unsigned short colour);
    void SetBanner(const char* name);
    void SetToUpper(int part);
    void InitShield(CGXCountryID country);

    // 100 plus, for parts 2 to 7, lines x line height + 5.
    int BaseHeight() const;
    // (back-buffer width - 224) / 2 + 64 and back-buffer height / 2 -
    // height / 2.
    static CPoint CentredPosition(int height);
    // The button's window-relative place: bottom centre, 16 above the edge.
    CPoint ButtonPlace() const;

    const std::vector<std::string>& Part(int n) const { return parts[n].lines; }
    const CBoxPart& PartStyle(int n) const { return parts[n]; }

    CGXCountryID country;
    std::unique_ptr<CSprite> shield, banner;
    std::unique_ptr<CGXGenericButton> button;
    char bannerName[4] = "mon";

protected:
    // The frame's pictures and the parts drawn into the window picture
    // from y 17 (parts 0 to 4 at x 80, 5 to 7 at x 16).
    void DrawFrame();
    // The button with its caption key, Return as its shortcut.
    void MakeButton(const char* captionKey);
    // The button drawn into the picture and moved to the screen.
    void PlaceAndDrawButton();
    // The button's answer; true when it was pressed by this event.
    bool ButtonPressed(CGXEvent* event);
    // Enters the window list once.
    void Enlist();
    // The window picture as it is now, and back into the picture.
    void SaveBackground();
    void RestoreBackground();
    // The ranking table drawn into the picture at its window-relative
    // place, then moved back to the screen, where its rows take input.
    void DrawTable(CNewListBox* table, int tableY, CGXDrawType type);

    std::vector<uint8_t> background;

    CBoxPart parts[kParts];
};

// ---------------------------------------------------------------- start box

class CStartupBox : public CGameBoxFrame {
public:
    // The assembled text and its formatted form are cut at this size.
    static constexpr size_t kTextSize = 2048;

    explicit CStartupBox(CGXCountryID country);

    // The text of the key and the game type (CGXGame::_nGameType). A saved
    // game taken up again is greeted with its own header: its chronicle
    // resumes, it does not begin.
    void SetText(const char* key);
    // The assembled, formatted text SetText inserts.
    static std::string AssembleText(const char* key, int gameType);
    void InitBox();
    virtual void Init();
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
};

// What closing a start box does: in a network game the start report 367
// with this machine's slot (locally on the host, globally on a client),
// otherwise the start-game-timer event 366 locally; then the hint boxes
// when the settings ask for them and the game is not a saved one taken up
// again (its player has met them).
void StartTheGameFromTheStartBox();

// ------------------------------------------------------------- the rankings

// The top five countries by victory points, first place first (ties: the
// lower slot first; one equal to the fifth does not enter), the local
// player forced into the fifth place when it is not among them. Fewer than
// five are listed when fewer countries qualify.
void SortVP(CGXCountryList* list);
// The major countries by mission percentage, at most eight; answers how
// many were found.
int SortMission(CGXCountryList* list);
// The rows of the ranking table for the game type.
void RankingRows(int gameType, CGXCountryList* list, int* missionRows);

// One row of the ranking table: the country's shield at half size, its
// value and its name.
class CEndEntry : public CNewListBoxEntry {
public:
    static constexpr int kHeight = 30;
    explicit CEndEntry(CGXCountryID country);
    ~CEndEntry() override;
    int Draw(CGXDrawType type) override;
    int GetHeight() override { return kHeight; }
    // The value the row shows for the game type ("%d", or the percentage
    // followed by the font's escaped percent sign); empty for other types.
    static std::string ValueText(CGXCountryID country, int gameType);

    CGXCountryID country;
    std::unique_ptr<CGXBtn> shieldButton;
};

// ------------------------------------------------------------------ end box

class CEndBox : public CGameBoxFrame {
public:
    CEndBox(CGXCountryID player, CGXCountryID winner);
    ~CEndBox() override;

    // "END_GOOD" when the player won, else "END_BAD": header, 1 and 2.
    void SetText();
    void InitBox();
    virtual void Init();
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    CGXCountryID winner;
    int missionRows = 0;
    std::unique_ptr<CNewListBox> table;
    int tableY = 0;
    int rows = 0;
};

// ----------------------------------------------------------------- info box

class CInfoEntry : public CEndEntry {
public:
    explicit CInfoEntry(CGXCountryID country) : CEndEntry(country) {}
    int Update(CGXEvent* event) override;
    // The mission window of the row's country; the map in the mission mode.
    void DrawWindow();
    // The mission text of a country (its kind's key with "_YOUR" or
    // "_OTHER", filled with the names of its targets).
    static std::string MissionText(CGXCountryID country);
    bool MissionWindowOpen() const;

    CMessageBox* missionWindow = nullptr;  // not owned
};

class CInfoBox : public CGameBoxFrame {
public:
    static constexpr size_t kTextSize = 1024;

    explicit CInfoBox(CGXCountryID country);
    ~CInfoBox() override;

    void SetText(const char* key);
    static std::string AssembleText(const char* key, int gameType);
    void InitBox();
    virtual void Init();
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    int missionRows = 0;
    std::unique_ptr<CNewListBox> table;
    int tableY = 0;
    int rows = 0;
    bool mapModePushed = false;
};

// A new information box for the country with the key's texts, shown
// (CGXPlayer::OpenInfoBox, which the player's F1 calls).
CInfoBox* OpenInfoBox(CGXCountryID country, const char* key);

namespace GameBoxHooks {
// What a start box's closing opens when the show-hints word is set: the
// hint boxes (CHints) unless a test sets its own.
inline void (*OpenHints)() = nullptr;
// This machine's slot in the session (the session object's own by
// default); the start report carries it.
extern int (*LocalSessionSlot)();
}

// The session's start and end boxes (gGameHooks.OpenStartBox, OpenEndBox)
// and the player's information box (CGXPlayer::OpenInfoBox).
void InstallGameBoxes();
