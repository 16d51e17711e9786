// CListBox: the older, simpler scrolling list. A title line, a fixed
// number of rows of one height, a scroll bar of an up button, a down button
// and a thumb on a drawn track, colour codes for the row states, double
// clicks and the wheel, and a text mode that word-wraps a long text into
// rows. It draws into a destination picture and takes input in screen
// coordinates, which differ from the picture's by the offset its owner sets
// with MoveTo.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/GXID.h"
#include "graphics/Sprite.h"

class CFont;
class CGXBtn;
class CImage;
class CSpriteList;

class CListBox : public CDrawable {
public:
    struct Entry {
        int32_t id = 0;
        CGXID gid;
        int32_t word = 0;
        int32_t selectable = 0;
        bool hasText = false;
        std::string text;
        std::string fullText;
    };

    static constexpr const char* kDefaultThumb = "GFX/Interface/Menu/scrollbar_bar.bmp";

    // Five-pixel track; entered into the display list when asked.
    CListBox(int x, int y, int width, int rows, const char* title, CFont* first, CFont* second,
             const char* downPicture, const char* upPicture, bool addToDisplayList);
    // Four-pixel track; always entered into the display list.
    CListBox(int x, int y, int width, int rows, const char* title, CFont* first, CFont* second,
             const char* downPicture, const char* upPicture, const char* thumbPicture);
    ~CListBox() override;
    CListBox(const CListBox&) = delete;
    CListBox& operator=(const CListBox&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;

    void AddString(const char* text, int id, bool selectable, const CGXID& gid, const char* fullText = nullptr);
    void AddStringAndScale(const char* text, int id, const CGXID& gid);
    void AddText(const char* text, const char* colourCode, bool keepScroll);
    void RemoveString(int id);
    void RemoveString(const CGXID& gid);

    int GetSelected() const;
    const char* GetSelectedString() const;
    CGXID GetSelectedCGXID() const;
    const char* GetOverOriginalString() const;
    const char* GetString(int n) const;
    void SetId(int n, int id);

    void SetDestinationImage(CImage* image);
    void MoveTo(int x, int y);
    void SetHeight(int rows);
    void Reposition(int x, int y);
    int GetDir(char*, char*);

    // The view's geometry in picture coordinates.
    CPoint UpButtonAt() const;
    CPoint DownButtonAt() const;
    int ThumbYFor(int index) const;
    int RowY(int visibleRow) const;
    int LastFirstVisible() const;
    const std::vector<Entry>& Entries() const { return entries; }

    int32_t centreTitle = 0;
    int32_t centreOnPicture = 0;
    int32_t doubleClicked = 0;
    int32_t dragging = 0;
    int32_t barOffset = 0;
    int32_t visible = 1;
    int32_t top = 0;
    int32_t width = 0;
    CImage* destination = nullptr;
    int32_t drawing = 1;
    int32_t centredEntries = 1;
    int32_t highlighting = 1;
    int32_t scrollBarNeeded = 0;
    std::string title;
    bool hasTitle = false;
    CFont* firstFont = nullptr;
    CFont* secondFont = nullptr;
    int32_t rows = 0;
    int32_t firstVisible = 0;
    int32_t count = 0;
    int32_t selected = -1;
    int32_t previousSelected = -1;
    int32_t under = -1;
    int32_t left = 0, boxTop = 0, right = 0, bottom = 0;
    CGXBtn* upButton = nullptr;
    CGXBtn* downButton = nullptr;
    CGXBtn* thumb = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t rowHeight = 0;
    int32_t thumbDragging = 0;
    int32_t trackLength = 0;
    int32_t draggedY = 0;
    int32_t grabOffset = 0;
    std::string selectableCode = "%057";
    std::string selectedCode = "%777";
    std::string greyCode = "%333";
    std::string underCode = "%000";
    uint32_t lastDrawTicks = 0;
    uint32_t drawTicks = 0;
    int32_t trackStyle = 0;

private:
    void Init(int x, int y, int width, int rows, const char* title, CFont* first, CFont* second,
              const char* downPicture, const char* upPicture, const char* thumbPicture, bool addToDisplayList);
    void Layout();
    void DrawTrack(int column, int from, int to);
    // Removes the first entry with text that matches.
    void RemoveFirst(const std::function<bool(const Entry&)>& matches);
    void AfterRemoval(size_t at);
    int VisibleRowAt(int px, int py) const;
    int CharWidth(char c) const;

    std::vector<Entry> entries;
    bool inDisplayList = false;
};
