// CKeptPictures: opaque pictures painted into the back buffer in the same
// places frame after frame (the side bar's wood), repainted only where
// something else wrote over them since their last paint.
//
// Everything the paint reads is listed each frame (the picture, its frame,
// the rectangle it fills, the sprite's light and scale); when the list is
// the one of the last paint, a cell of kCellWidth x kCellHeight pixels that
// the pictures fill wholly and that nothing wrote over since (the watch
// area on the destination records every write, the map's copies too) keeps
// its pixels, and a copy deferred into it is dropped unmade (Keep). The
// cells written over, the cells filled only in part and every cell after
// any change to the list are painted. The result is the whole paint's.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/DrawnArea.h"
#include "graphics/Rect.h"

class CImage;
class CImageNode;
class CSprite;

class CKeptPictures {
public:
    static constexpr int kCellWidth = CDrawnArea::kCellWidth;
    static constexpr int kCellHeight = CDrawnArea::kCellHeight;

    struct Piece {
        CSprite* sprite = nullptr;
        int x = 0, y = 0;
    };

    // Each piece's sprite drawn at its place into `dest`, in order, as
    // CSprite::Draw draws it; the sprites' places are left as given.
    void Paint(CImage* dest, const Piece* pieces, int count);
    // The next paint paints everything.
    void Forget() { last_.clear(); }

    // Cells kept and painted at the last paint.
    int KeptCells() const { return kept_; }
    int PaintedCells() const { return painted_; }

private:
    // What one piece's draw reads, and the rectangle of the destination it
    // fills; `opaque` when every pixel of that rectangle is written and none
    // read.
    struct Drawn {
        const CImageNode* picture = nullptr;
        CRect frame, fills;
        int light = 0, scale = 0, opacity = 0;
        bool opaque = false;
        bool operator==(const Drawn&) const = default;
    };
    static Drawn Describe(const CSprite& s, int x, int y, const CImage& dest);
    static void DrawClipped(CSprite* s, int x, int y, CImage* dest, const CRect& r);

    CDrawnArea watch_;
    std::vector<Drawn> last_, now_;
    int kept_ = 0, painted_ = 0;
};
