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

#include "graphics/Rect.h"

class CImageBase;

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

    bool IsWhole() const { return whole_; }
    bool IsEmpty() const { return !whole_ && !any_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The picture this area records, or none.
    CImageBase* Picture() const { return picture_; }

    // The cells drawn, as rectangles of whole cells clipped to the picture:
    // one for each run of drawn cells along a row of cells, in row order.
    // Empty when nothing or the whole picture was drawn.
    std::vector<CRect> Runs() const;

private:
    friend class CImageBase;

    CImageBase* picture_ = nullptr;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    bool whole_ = false;
    bool any_ = false;
    std::vector<uint8_t> cells_;
};
