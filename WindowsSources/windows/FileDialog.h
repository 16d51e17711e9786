// CFileDialog: the panel of the in-game menu where the player picks or types
// the name of a saved game. It lists one game folder (its sub-folders and
// its "<name>.<extension>" files), keeps a name field and reports OK or
// CANCEL; the caller reads `done` and `accepted` after each Update, asks
// GetSelected for the chosen path and deletes the dialog. It touches nothing
// of the game itself.
//
// The folder is a game path read through the file service: the user's copy
// of the folder with the mod's and the data folder's (a name in several
// listed once, sorted by name ignoring case, the same on every file system).
// Names on disk are UTF-8 and are listed in the game's 8-bit text; a name
// that does not convert is not listed, and the typed name is turned back
// into UTF-8 by GetSelected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Sprite.h"

struct GameFolderEntry;
class CEditBox;
class CGXBtn;
class CListBox;

class CFileDialog : public CDrawable {
public:
    // The kinds of list entries, by id: the parent entry, a saved game
    // (kGame + n) and a sub-folder (n), n counting the entries of a listing.
    static constexpr int kParent = 0x20000;
    static constexpr int kGame = 0x10000;
    static constexpr int kNameLength = 128;
    static constexpr int kSelectionSize = 256;

    // The folder is a game path (null: the game's own root); with a mod set
    // it is looked up below the mod's folder name, joined with '/'.
    CFileDialog(const char* title, CSprite* parent, const char* defaultName, const char* folder,
                const char* extension);
    ~CFileDialog() override;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    void DoListBox();
    void ReadDir();
    // Adds the folder's sub-folders or its files of the extension; answers 1.
    int GetDir(const char* folder, const char* extension, bool folders);
    // "<folder>/<name>" with the name field's text in UTF-8, as a new array
    // the caller owns (delete[]); null when the name does not convert or the
    // path would not fit the selection buffer.
    char* GetSelected();
    // Whether the listed folder lies below another: behind a backslash after
    // the first character, or joined by this dialog (the mod's folder, one
    // entered by AddSelected). 1 when so; without `test` it also goes back
    // to that folder.
    int GoBack(bool test);
    // Enters the selected sub-folder: the name between its square brackets.
    void AddSelected();

    // The typed or picked name as the field holds it (game text).
    const char* GetName() const;
    const std::string& GetFolder() const { return folder; }
    // The listed entries' texts and ids, in list order.
    std::vector<std::pair<std::string, int>> Listing() const;

    CSprite* parent;
    CGXBtn* cancel = nullptr;
    CGXBtn* ok = nullptr;
    CEditBox* name = nullptr;
    CListBox* list = nullptr;
    int32_t done = 0;
    int32_t accepted = 0;
    std::string folder;
    std::string title;
    std::string extension;

private:
    int ParentX() const;
    int ParentY() const;
    int ParentWidth() const;
    void Place();
    // The parent entry, the sub-folders and the games, from the top.
    void FillList();
    void AddEntries(const std::vector<GameFolderEntry>& entries, const char* extension, bool folders);
    // Where the folder was joined below another, newest last.
    std::vector<size_t> joins;
    int32_t counter = 0;
};
