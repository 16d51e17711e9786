// The rows and list boxes of the front-end pages: CFrontEndEntry, a text row
// cut to the list's width with "..."; CFEListBox, a list box that fills
// itself with the games of a game folder; CFEMLListBox, a box of text lines
// drawn all at once, without scrolling.
#pragma once

#include <cstdint>

#include "foundation/List.h"
#include "interface/ListBox.h"

class CFont;
class CGXEvent;

class CFrontEndEntry : public CList<char*>, public CNewListBoxEntry {
public:
    // A row's text is cut once its characters add up to more than this many
    // pixels.
    static constexpr int kCutWidth = 129;
    // The row is hit this much right of its text's end as well.
    static constexpr int kHitMargin = 20;

    // Copies both texts and builds the display text. `id` is -1 for
    // directory rows, the option number for option rows.
    CFrontEndEntry(CFont* font, const char* text, const char* secondText, int id);
    ~CFrontEndEntry() override;
    CFrontEndEntry(const CFrontEndEntry&) = delete;
    CFrontEndEntry& operator=(const CFrontEndEntry&) = delete;

    // The font's length of the display text; the font's line height.
    int GetWidth() override;
    int GetHeight() override;
    // The whole text, uncut.
    const char* GetString() override;
    // A left release inside the row sets the chosen flag; answers 0 always
    // (the list box goes on with the event).
    int Update(CGXEvent* event) override;
    // The display text with a drop shadow: white when chosen, yellow when
    // highlighted, else gold.
    int Draw(CGXDrawType type) override;
    // Inside the row's rectangle, both ends included: its position to its
    // position plus its height, and plus its width plus 20.
    bool Within(int px, int py) override;
    int IsWithin(int px, int py);
    // Cuts `text` as the constructor does, keeps it as the display text and
    // answers it.
    char* ScaleString(const char* text);

    // For directory rows the folder the file was found in.
    const char* GetSecondText() const { return m_pSecondText; }
    const char* GetDisplayText() const { return m_pDisplayText; }
    bool IsChosen() const { return m_bChosen != 0; }
    void SetChosen(bool chosen) { m_bChosen = chosen ? 1 : 0; }

    int32_t m_nID = -1;
    CFont* m_pFont = nullptr;  // not owned
    int32_t m_bChosen = 0;
    char* m_pText = nullptr;         // owned
    char* m_pSecondText = nullptr;   // owned
    char* m_pDisplayText = nullptr;  // owned: the text's length plus 11 bytes
};

class CFEListBox : public CNewListBox {
public:
    CFEListBox(int width, int height, ListBoxType type, int shortListCount)
        : CNewListBox(width, height, type, shortListCount)
    {
    }

    // Appends one row per game file "<name>.<extension>" of the game folder
    // (a null folder: the folder of the game itself), with the folder as
    // the caller gave it as second text and -1 as id. The folder is read
    // through the game's file lookup: names match ignoring letter case, the
    // user's folder is listed with the data folder (the mod's copy instead
    // of the data folder's when a mod is set) and a name in both is listed
    // once. Answers 1 in every case; a missing folder adds nothing.
    int GetDir(const char* folder, const char* extension);
};

class CFEMLListBox : public CNewListBox {
public:
    CFEMLListBox(int width, int height, ListBoxType type, int shortListCount)
        : CNewListBox(width, height, type, shortListCount)
    {
    }

    // Every row from the top edge down, in the box's colour; rows whose top
    // lies at or below the bottom edge are placed but not drawn.
    int Draw(CGXDrawType type) override;
};
