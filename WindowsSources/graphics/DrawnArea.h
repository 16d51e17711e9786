// CDrawnArea: where a picture was written since the area was last cleared,
// kept as a grid of cells of kCellWidth x kCellHeight pixels.
//
// A picture with an area attached (CImageBase::AttachDrawnArea) records
// every lock for writing: a lock that names the rectangle it writes marks
// the cells under it, a plain lock marks the whole picture, so a writer
// that names nothing is never missed. The map view attaches one to the back
// buffer: where the map surface stayed the same since its last copy, only
// the cells drawn over since then need the map again.
//
// The area and its picture know each other; whichever goes first detaches
// the other.
#pragma once

#include <cstdint>
#include <vector>

#include "WindowsCompat/RowBands.h"
#include "graphics/Rect.h"

class CImageBase;
class CImage;

class CDrawnArea {
public:
    static constexpr int kCellWidth = 32;
    static constexpr int kCellHeight = 16;
    // Past this many rectangles a copy of the cells drawn costs no less than
    // the whole picture's copy, whose rows run without breaks.
    static constexpr int kMaxRuns = 256;

    CDrawnArea() = default;
    ~CDrawnArea();
    CDrawnArea(const CDrawnArea&) = delete;
    CDrawnArea& operator=(const CDrawnArea&) = delete;

    // Nothing drawn, over a picture of this size.
    void Clear(int width, int height);
    // `r` written; a rectangle that reaches outside the picture (a writer
    // that wraps around its edges) counts as the whole picture.
    void Add(const CRect& r);
    void AddWhole() { whole_ = true; }
    // Only what meets `window` is recorded from now on (and, as always, a
    // rectangle past the picture's edges, as the whole picture): a watch
    // area that cares for a small part of a large picture costs its
    // picture's writers a test of four sides elsewhere. Clear forgets it.
    void Watch(const CRect& window) { window_ = window; }
    bool Meets(const CRect& r) const
    {
        return (r.left < window_.right && r.right > window_.left && r.top < window_.bottom &&
                r.bottom > window_.top) ||
               r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_;
    }

    bool IsWhole() const { return whole_; }
    bool IsEmpty() const { return !whole_ && !any_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The picture this area records, or none.
    CImageBase* Picture() const { return picture_; }
    bool IsWatching() const { return picture_ && watching_; }

    // The cells drawn, as rectangles of whole cells clipped to the picture:
    // one for each run of drawn cells along a row of cells, in row order.
    // Empty when nothing or the whole picture was drawn.
    std::vector<CRect> Runs() const;
    // The cells drawn in the first 64 columns of row of cells `row` (cell c
    // in bit c), without making the runs; all of them when the whole
    // picture was drawn, none past the last row.
    uint64_t FirstCells(int row) const;
    // Cells c0 to c1 - 1 of a row of cells in FirstCells' bits (those past
    // the 64th left out).
    static constexpr uint64_t FirstCellBits(int c0, int c1)
    {
        c0 = c0 < 0 ? 0 : c0;
        c1 = c1 > 64 ? 64 : c1;
        if (c0 >= c1)
            return 0;
        return (c1 - c0 >= 64 ? ~uint64_t{0} : (uint64_t{1} << (c1 - c0)) - 1) << c0;
    }

private:
    friend class CImageBase;

    // Lets go of the picture, from whichever of its two places it records.
    void Release();

    CImageBase* picture_ = nullptr;
    // Attached as the picture's watch area (AttachWatchArea).
    bool watching_ = false;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0, words_ = 0;
    bool whole_ = false;
    bool any_ = false;
    CRect window_;
    // A bit a cell, words_ words a row of cells (CellBits in DrawnArea.cpp).
    std::vector<uint64_t> cells_;
};

// A writer of a copy's source that runs beside the copy on the row-band
// pool (CDeferredCopy::Copy, CImageBase::BlitScroll): the copy of the
// destination's pixels whose source the writer leaves alone is made while it
// writes, the rest once it has ended. What the destination holds afterwards
// is what the writer's work, then the copy, would have left; the writer
// runs whatever the copy finds to do, even nothing.
struct CCopyBeside {
    // The writer's rows, in bands on the pool: they touch nothing of the
    // destination and write no source pixel of `untouched`.
    Hollin::RowBandPart writer;
    // Destination pixels whose source pixels the writer never writes.
    CRect untouched;
};

// CDeferredCopy: a wrapping picture's copy into another picture
// (CImageBase::BlitScroll) that leaves out, until their pixels are wanted,
// the cells an opaque picture covered wholly since the last copy. The map's
// copy into the back buffer goes this way: what the interface covers again
// with opaque pictures of its own in the same place (the side bar) is never
// copied, and every other pixel is there before anything reads it or draws
// over it in part, so the destination always holds what the whole copy made
// at once would have left there.
//
// The destination's locks bring it up to date: a lock of a rectangle the
// cells waiting under it, a plain lock or a lock to read everything. A lock
// to overwrite names a rectangle every pixel of which is written without
// being read: the cells waiting wholly inside it are dropped, and the cells
// it covers wholly wait at the next copy. A write to the source first makes
// every waiting copy, since it changes what the copy would have copied. The
// copy and both pictures let go of each other whichever goes first (a
// source going first is copied first).
class CDeferredCopy {
public:
    static constexpr int kCellWidth = CDrawnArea::kCellWidth;
    static constexpr int kCellHeight = CDrawnArea::kCellHeight;

    CDeferredCopy() = default;
    ~CDeferredCopy();
    CDeferredCopy(const CDeferredCopy&) = delete;
    CDeferredCopy& operator=(const CDeferredCopy&) = delete;

    // source->BlitScroll(x, y, scrollX, scrollY, dest, parts, count), made
    // now but for the cells an opaque picture covered wholly since the last
    // copy into dest, which wait; what waited before is copied first.
    // With `beside`, its writer runs beside the copy (CCopyBeside): what
    // is copied at once is what the writer's work, then the copy, makes.
    void Copy(CImageBase* source, int x, int y, int scrollX, int scrollY, CImage* dest, const CRect* parts,
              int count, const CCopyBeside* beside = nullptr);
    // Everything waiting copied now.
    void Settle();
    // The waiting cells that meet `r` copied now.
    void Settle(const CRect& r);
    // Every pixel of `r` is about to be written and none read: the cells
    // waiting wholly inside it are dropped, those it meets in part copied.
    void Overwrite(const CRect& r);
    // Every pixel of `r` (16-bit, inside the destination) halved in
    // brightness, d = (d >> 1) & mask: the waiting cells wholly inside it
    // are made from the source already halved, in one pass, and the rest of
    // it is settled and halved where it stands. Its whole cells wait at the
    // next copy, as covered cells do, so that a translucent band drawn again
    // in the same place reads the source once instead of the copy's pixels
    // twice.
    void Halve(const CRect& r, uint16_t mask);

    bool IsPending() const { return pending_ > 0; }
    // Bits a to b - 1 of a word, for 0 <= a < b <= 64.
    static uint64_t Span(int a, int b) { return (~uint64_t{0} >> (64 - (b - a))) << a; }
    // Cells copied at once, left waiting, and dropped, since it was made.
    int64_t CopiedAtOnce() const { return copiedAtOnce_; }
    int64_t Waited() const { return waited_; }
    int64_t Dropped() const { return dropped_; }
    // Waiting cells made from the source halved (Halve).
    int64_t MadeHalved() const { return madeHalved_; }

private:
    friend class CImageBase;

    void Detach();
    // The cells wholly inside `r` (empty when none).
    void CellsInside(const CRect& r, int* c0, int* c1, int* r0, int* r1) const;
    // The parts (cells inside the source's picture) from the source,
    // halved, over whatever the destination holds there.
    void CopyHalved(const std::vector<CRect>& parts, uint16_t mask);
    // Whether cells may wait in rows of cells r0 to r1 - 1 and columns c0
    // to c1 - 1 (0 <= r0 < r1 <= rows_, 0 <= c0 < c1 <= columns_): one of
    // the rows holds one and one of the columns held one.
    bool MayWait(int r0, int r1, int c0, int c1) const
    {
        if (pending_ <= 0 || (columns_ <= 64 && !(waitingColumns_ & Span(c0, c1))))
            return false;
        if (rows_ <= 64)
            return (waitingRows_[0] & Span(r0, r1)) != 0;
        return AnyWaitingRow(r0, r1);
    }
    // Whether any row of cells from r0 to r1 - 1 holds a waiting cell.
    bool AnyWaitingRow(int r0, int r1) const;
    // Row of cells `row` marked as holding no waiting cell once it holds none.
    void NoteRowSettled(int row);
    // Nothing waits: the bounds start again.
    void NoteNoneWaiting();

    CImageBase* source_ = nullptr;
    CImage* dest_ = nullptr;
    int x_ = 0, y_ = 0, scrollX_ = 0, scrollY_ = 0;
    // The part of the destination the source's picture covers.
    CRect picture_;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0, words_ = 0;
    int pending_ = 0;
    // The rows of cells holding a waiting cell (row r in bit r % 64 of word
    // r / 64), and the columns that held one when the copy left them (column
    // c in bit c; past 64 columns they are not told apart): most locks of a
    // frame meet no such row or column (the side bar waits while the map's
    // pictures are drawn, the message box's cells wait in rows and columns
    // of their own) and settle nothing after a test of two words.
    std::vector<uint64_t> waitingRows_;
    uint64_t waitingColumns_ = 0;
    bool copying_ = false;
    // A bit a cell, words_ words a row of cells, as in CDrawnArea: a
    // lock's settle or cover then tests a row's cells a word at a time.
    std::vector<uint64_t> cells_;    // waiting
    std::vector<uint64_t> covered_;  // covered wholly by an opaque picture since the last copy
    std::vector<uint64_t> before_;   // covered_ as the last copy left it, while a copy reads it
    std::vector<uint64_t> halved_;   // halved wholly since the last copy (Halve)
    std::vector<CRect> settling_;    // the parts a settle copies (kept to keep its room)
    std::vector<CRect> now_;         // the parts a copy makes at once (kept likewise)
    std::vector<CRect> later_;       // those of them a writer beside the copy must end first (likewise)
    std::vector<CRect> halving_;     // the waiting cells a Halve makes halved (likewise)
    int64_t copiedAtOnce_ = 0, waited_ = 0, dropped_ = 0, madeHalved_ = 0;
};
