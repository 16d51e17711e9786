// CNewListBox: the scrolling list of nearly every window and page. A column
// of rows of varying height seen through a fixed view, with an up and a
// down button beside its right edge, a track written straight into the
// pixels between them and a knob on the track. Rows are CNewListBoxEntry
// objects; the list owns them. Texts are word-wrapped into text rows; a
// left release on a row selects it, the row under the mouse is highlighted
// on every tick, and the list scrolls by its buttons, the knob, the track
// and the wheel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/GXID.h"
#include "foundation/List.h"
#include "graphics/Sprite.h"
#include "interface/Input.h"

class CFont;
class CGXBtn;
class CImage;
class CNewListBox;

// The base row: position, highlight and clip rectangle, set by the list.
class CNewListBoxEntry : public CDrawable {
public:
    CNewListBoxEntry();
    ~CNewListBoxEntry() override = default;

    int Update(CGXEvent*) override { return 0; }
    int Draw(CGXDrawType) override { return 0; }

    virtual int GetHeight() { return 0; }
    virtual int GetWidth() { return 0; }
    virtual void HighlightOn(int /*width*/) { highlighted = 1; }
    virtual void HighlightOff() { highlighted = 0; }
    virtual int IsHighlighted() { return highlighted; }
    // Strictly inside the row.
    virtual bool Within(int px, int py);
    virtual int IsSelectable() { return selectable; }
    virtual void SetSelectable(bool on) { selectable = on ? 1 : 0; }
    virtual void MoveTo(int nx, int ny)
    {
        x = nx;
        y = ny;
    }
    virtual const char* GetString() { return ""; }
    virtual CGXID GetID() { return NOID; }

    uint16_t colour = 0;
    int32_t x = 0;
    int32_t y = 0;
    CImage* destination = nullptr;
    int32_t highlighted = 0;
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    int32_t selectable = 0;
};

// A line of text, cut with "..." to its width once at construction.
class CNewListBoxString : public CNewListBoxEntry {
public:
    CNewListBoxString(CFont* font, const char* text, int width, unsigned short colour, bool centred);

    int Draw(CGXDrawType type) override;
    int GetHeight() override;
    int GetWidth() override { return width; }
    const char* GetString() override { return shown.c_str(); }

    // The text as shown at `width` pixels in `font`.
    static std::string Cut(CFont* font, const std::string& text, int width);

    CFont* font = nullptr;
    std::string shown;
    std::string full;
    int32_t width = 0;
    int32_t centred = 0;
};

// A text row that can be chosen: gold, white under the mouse, grey when
// disabled.
class CSelectableListBoxString : public CNewListBoxString {
public:
    CSelectableListBoxString(CFont* font, const char* text, int width, int value, bool enabled, const CGXID& id);

    int Draw(CGXDrawType type) override;
    CGXID GetID() override { return CGXID(idType, idNumber); }

    int32_t value = 0;
    uint16_t idType = 0;
    uint32_t idNumber = 0;
    int32_t enabled = 1;
};

// A horizontal line through the middle of the row, of its own width.
class CNewListBoxDivider : public CNewListBoxEntry {
public:
    int Draw(CGXDrawType type) override;
    int GetHeight() override { return height; }
    int GetWidth() override { return width; }
    int IsHighlighted() override { return 0; }

    int32_t height = 0;
    int32_t width = 0;
};

// A divider as wide as its list currently is.
class CNewListBoxAdaptableDivider : public CNewListBoxEntry {
public:
    int Draw(CGXDrawType type) override;
    int GetHeight() override { return height; }

    int32_t height = 0;
    CNewListBox* listBox = nullptr;
};

// The track between the two scroll buttons.
class CNewListBoxBar {
public:
    bool Within(int px, int py) const { return px - x >= -4 && px - x <= 8 && py - y >= 0 && py - y < height; }

    uint16_t colours[5] = {};
    bool fourWide = false;
    int32_t x = 0;
    int32_t y = 0;
    int32_t height = 0;
};

enum ListBoxType : int32_t { LISTBOX_MENU = 0, LISTBOX_SMALL = 1, LISTBOX_FRONTEND = 2, LISTBOX_DARK = 3 };
enum SortMethod : int32_t { SORT_BY_TEXT = 0, SORT_BY_ID = 1 };

class CNewListBox : public CList<CNewListBoxEntry*>, public CDrawable, public CInputable {
public:
    using Position = CList<CNewListBoxEntry*>::Iterator;

    CNewListBox(int width, int height, ListBoxType type, int shortListCount);
    ~CNewListBox() override;
    CNewListBox(const CNewListBox&) = delete;
    CNewListBox& operator=(const CNewListBox&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    virtual void OnSelected(CNewListBoxEntry* row) { selected = row; }
    virtual void MoveTo(int nx, int ny);
    int HandleInput(CGXInputEvent* event) override;

    void SetScrollBarPos(int barX);
    void SetScrollBarPosRelative(int dx);
    void SetDestinationImage(CImage* image);
    CImage* GetDestinationImage() const { return destination; }

    void AddText(const char* text, unsigned short colour);
    void AddText(const char* text);
    void AppendText(const char* text, unsigned short colour);
    void AppendText(const char* text);
    // The word wrap of AddText: the lines it stores, before each is cut to
    // the width. Words keep their trailing blank; a word that does not fit
    // starts the next line; a line feed or carriage return ends a line
    // unless its last word just wrapped; empty lines are dropped.
    static std::vector<std::string> WrapLines(const char* text, int width,
                                              const std::function<int(const std::string&)>& measure);
    Position AddString(const char* text, int value, bool enabled, const CGXID& id);
    // Takes a row out without destroying it.
    void RemoveEntry(Position at);
    void Sort(SortMethod method);

    void ScrollUp();
    void ScrollDown();
    void ResetPos() { firstVisible = Begin(); }
    int GetTotalHeight() const;
    int Within(int px, int py) const { return px - x >= 0 && px - x < width && py - y >= 0 && py - y < height; }
    int CanScrollDown() const;
    bool CanScrollUp() const { return !firstVisible.IsEnd() && !firstVisible.Prev().IsEnd(); }
    bool IsScrollable() const { return CanScrollUp() || CanScrollDown(); }
    float GetCurrentPos() const;
    void SetCurrentPos(float p);
    CNewListBoxEntry* GetFirstVisible() const { return firstVisible.IsEnd() ? nullptr : *firstVisible; }

    CNewListBoxEntry* selected = nullptr;
    int32_t height = 0;
    int32_t width = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t scrollBarX = 0;
    Position firstVisible;
    CGXBtn* upButton = nullptr;
    CGXBtn* downButton = nullptr;
    CGXBtn* knob = nullptr;
    CImage* destination = nullptr;
    CNewListBoxBar* track = nullptr;
    CFont* font = nullptr;
    uint16_t textColour = 0xFFFF;
    int32_t centred = 0;
    int32_t clearSelectionOnRelease = 1;
    int32_t rowOffset = 0;
    int32_t dragging = 0;
    int32_t grabOffset = 0;
    int32_t shortListCount = 0;

private:
    int UpdateRows(CGXEvent* event);
    void LayoutBar();
    void PlaceKnob();
    // Scrolling by one row only marks the knob; it is placed before the
    // list is drawn or takes input (placing it walks every row).
    void FreshenKnob();
    int32_t knobStale = 0;
    void DrawTrack();
    // The word wrap shared by AddText and AppendText.
    void Wrap(const char* text, bool append);
    void StoreLine(const std::string& line, bool append);
};
