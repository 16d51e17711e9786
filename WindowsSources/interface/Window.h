// CWindow: the floating window. It owns a 16-bit picture of its size whose
// frame is tiled from a shared set of nine pieces; subclasses draw their
// contents into the same picture and keep child drawables in a list. Each
// frame the interface root clears the span buffer and draws the windows
// front to back: a window copies its picture only where no window in front
// of it has drawn, and claims those spans, so every back-buffer pixel is
// written at most once and the spans left show where no window lies.
//
// The picture's key-coloured pixels (the map shows through them, darkened)
// are found once a picture, as runs along its rows, and found again only in
// the rows written since (a drawn area records the picture's writes): a
// frame copies the opaque parts of a row and darkens the runs where they
// stand, and the back buffer's cells the window fills with opaque pixels
// alone are left to it, so the map's copy waiting there is never made.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/DrawnArea.h"
#include "graphics/Sprite.h"
#include "graphics/SpriteList.h"
#include "foundation/Point.h"

class CImage;

// The nine frame pieces of one tile size.
class CWindowsTiles {
public:
    enum Piece { Bottom, BottomLeft, BottomRight, Centre, Left, Right, Top, TopLeft, TopRight, Count };
    explicit CWindowsTiles(int size);
    ~CWindowsTiles();
    CWindowsTiles(const CWindowsTiles&) = delete;
    CWindowsTiles& operator=(const CWindowsTiles&) = delete;

    CSprite* pieces[Count] = {};
    int size;
};

extern CWindowsTiles* gpWindowsTiles16;
extern CWindowsTiles* gpWindowsTiles8;

// The free spans of one back-buffer row, in bytes (2 per pixel): start
// inclusive, end exclusive, sorted and disjoint.
struct CSpan {
    int32_t start;
    int32_t end;
};

// The free spans of every back-buffer row, kept in one flat array with room
// for the same number of spans in each row: the windows of a frame cut the
// rows they cross without allocating, and the room grows (every row at once,
// seldom) only when more windows than ever before lie side by side on a row.
class CSBuffer {
public:
    // `rows` rows, each one free span from byte 0 to byte `end`.
    void Reset(int rows, int end);
    // Rows first to last (clipped to the buffer) back to their one free span.
    void Free(int first, int last);
    int Rows() const { return rows_; }
    int End() const { return end_; }
    int Count(int row) const { return counts_[static_cast<size_t>(row)]; }
    const CSpan* Spans(int row) const { return spans_.data() + static_cast<size_t>(row) * room_; }
    // Takes bytes `from` to `to` of `row` out of its free spans and calls
    // draw(a, b) for each part that was free (in order, each non-empty).
    template <typename Draw> void Take(int row, int from, int to, Draw&& draw);

private:
    void Widen();
    std::vector<CSpan> spans_;
    std::vector<int32_t> counts_;
    int rows_ = 0;
    int end_ = -1;
    // Spans a row has room for; never below 2, the most one cut makes of a
    // row's one free span.
    int room_ = 8;
};

template <typename Draw> void CSBuffer::Take(int row, int from, int to, Draw&& draw)
{
    int32_t& n = counts_[static_cast<size_t>(row)];
    CSpan* s = spans_.data() + static_cast<size_t>(row) * room_;
    if (from >= to)
        return;
    if (n == 1) {
        // Most rows: no window in front reaches them, and the one free span
        // is cut where the range lies (a row has room for two spans at least).
        const CSpan f = s[0];
        if (to <= f.start || from >= f.end)
            return;
        if (f.start < from) {
            s[0].end = from;
            if (to < f.end) {
                s[1] = CSpan{to, f.end};
                n = 2;
                draw(from, to);
            } else {
                draw(from, f.end);
            }
        } else if (to < f.end) {
            s[0].start = to;
            draw(f.start, to);
        } else {
            n = 0;
            draw(f.start, f.end);
        }
        return;
    }
    // The spans the range meets are i to j - 1 (sorted, so they follow each
    // other); those wholly inside it go, the first and last keep what lies
    // outside it.
    int i = 0;
    while (i < n && s[i].end <= from)
        ++i;
    int j = i;
    while (j < n && s[j].start < to)
        ++j;
    if (i == j)
        return;
    const bool keepLeft = s[i].start < from, keepRight = s[j - 1].end > to;
    const int at = i + static_cast<int>(keepLeft) + static_cast<int>(keepRight);
    if (n + at - j > room_) {
        Widen();
        s = spans_.data() + static_cast<size_t>(row) * room_;
    }
    for (int k = i; k < j; ++k)
        draw(k == i && keepLeft ? from : s[k].start, k == j - 1 && keepRight ? to : s[k].end);
    const CSpan left{s[i].start, from}, right{to, s[j - 1].end};
    if (at < j)
        for (int k = j; k < n; ++k)
            s[k - (j - at)] = s[k];
    else if (at > j)
        for (int k = n - 1; k >= j; --k)
            s[k + (at - j)] = s[k];
    int w = i;
    if (keepLeft)
        s[w++] = left;
    if (keepRight)
        s[w++] = right;
    n += at - j;
}

class CWindow : public CDrawable {
public:
    CWindow();
    CWindow(CPoint* pos, CPoint size, int tileSize);
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    int Update(CGXEvent* event) override;
    int Draw(CGXDrawType type) override;
    virtual void Redraw();
    virtual char* GetWindowInstantRollover(CPoint& point) { return nullptr; }
    virtual char* GetWindowDelayedRollover(CPoint& point) { return nullptr; }

    void Init(CPoint* pos, CPoint size, int tileSize);
    void SetWithinScreen();
    bool isWithin(int px, int py) const;

    CSpriteList* children = nullptr;
    CImage* picture = nullptr;
    CWindowsTiles* tiles = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t dragging = 0;
    int32_t tileSize = 16;
    int32_t grabX = 0;
    int32_t grabY = 0;
    // Another object keeps a pointer to this window and closes it itself:
    // close-all leaves it alone.
    int32_t held = 0;

    // Class-wide state.
    static inline CPoint _CenterPos{200, 100};
    static inline CWindow* _pLastWindow = nullptr;
    static CSBuffer _SBuffer;

    static void InitClass();
    static void ShutdownClass();
    // Every row of the back buffer back to one free span; the buffer has one
    // row per back-buffer row.
    static void ClearSBuffer();
    // True when the pixel lies in no free span of its row (the hit test of
    // the interface root); false off the back buffer.
    static bool IsCovered(int px, int py);

    // The picture's key-coloured runs found again (rows written since the
    // last draw, or all of them) at the last draw, and the back buffer's
    // cells left to the window's opaque pixels there.
    int RescannedRows() const { return rescanned_; }
    int OpaqueCells() const { return opaqueCells_; }

private:
    // Key-coloured pixels [from, to) of a picture row.
    struct KeyRun {
        int32_t from;
        int32_t to;
    };
    // A row with more runs than this is darkened pixel by pixel.
    static constexpr int kMaxRuns = 16;
    void FindKeyRuns(const unsigned char* pixels, uint16_t key);
    void ScanRow(const uint16_t* row, int r, uint16_t key);
    void KeepOpaqueCells(CImage* back, int first, int last);
    void CopyRow(uint16_t* dRow, const uint16_t* sRow, int r, int from, int to, uint16_t key, uint16_t quarter) const;

    // Records the writes into the picture, so that only the rows written
    // are searched again for key pixels.
    CDrawnArea written_;
    std::vector<std::vector<KeyRun>> keyRuns_;
    std::vector<uint8_t> dense_;  // rows past kMaxRuns
    int rescanned_ = 0, opaqueCells_ = 0;
};
