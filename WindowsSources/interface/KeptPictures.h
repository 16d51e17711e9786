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
//
// A picture records its writes into one watch area, this one's: another
// painter that keeps its own pixels in the same destination (a window over
// the side bar) reads the writes through a Reader, which gathers for each
// of them the cells written since its own last paint.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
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

    CKeptPictures() = default;
    ~CKeptPictures();
    CKeptPictures(const CKeptPictures&) = delete;
    CKeptPictures& operator=(const CKeptPictures&) = delete;

    // The cells written over a rectangle of the destination since the
    // reader's own last paint there, gathered from the painter's watch.
    class Reader {
    public:
        Reader() = default;
        ~Reader();
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

        // Whether the cells written over `r` of `dest` since End are known:
        // End named the same place, the painter's watch has recorded `dest`
        // since and nothing locked it whole. Called before the reader
        // writes there.
        bool Begin(CKeptPictures* painter, const CImage* dest, const CRect& r);
        // Row of cells `row`'s cells written (cell c in bit c, the first 64
        // columns), as Begin found them.
        uint64_t Written(int row) const;
        // The reader's own writes made: what anything writes over its place
        // from now on is gathered for the next Begin.
        void End();

    private:
        friend class CKeptPictures;
        // Off the painter's list of readers.
        void Leave();

        CKeptPictures* painter_ = nullptr;
        const CImage* dest_ = nullptr;
        CRect place_;
        bool known_ = false, whole_ = false;
        std::vector<uint64_t> rows_;
    };

    // What paints a part of a rectangle, `paint(part, cells)`: a callable
    // that outlives the call it is handed to, called through a pointer
    // without being copied or stored (a frame hands a run back for every
    // part it paints).
    class PartPaint {
    public:
        template <class F>
            requires(!std::same_as<std::remove_cvref_t<F>, PartPaint>)
        PartPaint(F&& f)  // NOLINT(google-explicit-constructor): a lambda is handed on as it stands
            : callable_(const_cast<void*>(static_cast<const void*>(&f))),
              call_([](void* c, const CRect& part, int cells) {
                  (*static_cast<std::remove_reference_t<F>*>(c))(part, cells);
              })
        {
        }
        void operator()(const CRect& part, int cells) const { call_(callable_, part, cells); }

    private:
        void* callable_;
        void (*call_)(void*, const CRect&, int);
    };

    // `f` of `dest` as one piece's paint treats it: what lies outside its
    // whole cells and each run of whole cells that `written` (a word a row
    // of cells, `rows` of them) marks is painted by `paint(part, cells)`,
    // the other runs are kept (CImageBase::Keep). Cells past the 64th
    // column are painted. Answers the cells kept.
    static int KeepUnwritten(CImage* dest, const CRect& f, const uint64_t* written, int rows, PartPaint paint);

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

    // The watch's cells handed on to the readers (and to this painter's own
    // when `self`), and the watch started again; every reader's cells
    // unknown when the watch records no picture.
    void Gather(bool self);
    // The watch's window: the pieces' places and the readers'.
    void WatchAgain();
    // Whether the watch records every write into the whole of `dest`.
    bool WatchesWhole(const CImage* dest) const;

    CDrawnArea watch_;
    std::vector<Drawn> last_, now_;
    // The cells written since the last paint, gathered from the watch (the
    // first 64 columns, a word a row of cells).
    std::vector<uint64_t> written_;
    bool writtenWhole_ = false;
    std::vector<Reader*> readers_;
    int kept_ = 0, painted_ = 0;
};
