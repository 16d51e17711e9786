// COptMain (gpOptions): the in-game menu that the side bar's game-settings
// button (49) opens: save, load, options, hints, quit and back. While it is
// open it takes every input event the console leaves and every event to
// everybody first, and in a game that is not a network game the clock
// stands still. It hosts the save and load dialog (CFileDialog) and the
// settings window (CGameSettings) over its background.
//
// Saving and loading are deferred: the menu names the file and raises the
// session's request; the frame loop saves or loads at the end of the frame.
// Saved games live in kSaveGameFolder (below the mod's folder name when a
// mod is set), named in UTF-8.
//
// When the menu finishes (back, hints, quit, a dialog's OK) it closes at
// once: it leaves gpOptions, the display list and the interface's input
// objects, so it neither draws nor takes input again, and the clock runs
// again. It is deleted at the end of the frame (EndOfFrame), never inside
// the walk of a list that called it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/Point.h"
#include "graphics/Sprite.h"
#include "interface/Input.h"

class CFileDialog;
class CGameSettings;
class CGXBtn;
class CSprite;

class COptMain : public CDrawable, public CInputable {
public:
    // The buttons, by index; the index is the action.
    enum Action { kLoad = 0, kSave, kOptions, kHints, kQuit, kBack, kActions };
    static constexpr int kPriority = 8999;

    COptMain();
    ~COptMain() override;
    COptMain(const COptMain&) = delete;
    COptMain& operator=(const COptMain&) = delete;

    // 0 not taken, 3 taken by a button, the dialog or the settings window,
    // 1 the menu has just closed.
    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    int HandleInput(CGXInputEvent* event) override;
    // Strictly inside the background.
    int IsOver(CPoint& point) const;

    // The button's creator: a new menu in gpOptions, reached first by input
    // and events from now on. Nothing when one is open already.
    static COptMain* Open();
    // The end of each frame: deletes the menus that closed during it, and
    // shows a box when the save the menu asked for failed.
    static void EndOfFrame();
    // Closes an open menu (the game ends under it) and deletes every closed
    // one.
    static void CloseAll();
    // The default name of a save: "<country>_<month>_<year>" from the local
    // player's country, the first three letters of the current month and
    // the year, without the characters the name field refuses.
    static std::string DefaultSaveName();
    static std::string SaveNameOf(const char* country, const char* month, int year);

    bool IsClosed() const { return closed != 0; }

    // The hints button closes the menu and opens a hint box (CHints), or
    // calls this instead when a test sets it.
    static inline void (*_OpenHints)() = nullptr;

    static int32_t _nXPos, _nYPos;

    CSprite* background = nullptr;
    CGXBtn* buttons[kActions] = {};
    int32_t saving = 0;
    int32_t loading = 0;
    int32_t settingsOpen = 0;
    int32_t done = 0;
    CFileDialog* fileDialog = nullptr;
    CGameSettings* settings = nullptr;

private:
    // Leaves gpOptions, the display list and the input objects, lets the
    // clock run again and waits for EndOfFrame.
    void Close();
    int Act(int action, int answer);
    // A dialog finished with OK.
    void FinishSave();
    void FinishLoad();
    void DropDialog();
    int32_t closed = 0;
};

extern COptMain* gpOptions;
