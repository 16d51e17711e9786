#include "graphics/DrawnArea.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "graphics/ImageBase.h"
#include "graphics/PixelRows.h"

namespace {

// A row of cells as bits, cell c in bit c % 64 of word c / 64; the bits
// past the last column stay clear. Frames mark, find and clear whole runs
// of cells (a side bar's column, a panel's rows), a word at a time.
constexpr int kWordBits = 64;

int WordsFor(int columns) { return (columns + kWordBits - 1) / kWordBits; }

// Cells c0 to c1 - 1 of a row, as the words they lie in and the bits of
// the first and last of those words; worked out once for all the rows of a
// rectangle.
struct CellSpan {
    int first = 0, last = -1;  // words; none when last < first
    uint64_t firstBits = 0, lastBits = 0;

    CellSpan(int c0, int c1)
    {
        if (c0 >= c1)
            return;
        first = c0 / kWordBits;
        last = (c1 - 1) / kWordBits;
        firstBits = ~uint64_t{0} << (c0 % kWordBits);
        lastBits = ~uint64_t{0} >> (kWordBits - 1 - (c1 - 1) % kWordBits);
        if (first == last)
            firstBits = lastBits = firstBits & lastBits;
    }
    uint64_t Bits(int w) const { return w == first ? firstBits : w == last ? lastBits : ~uint64_t{0}; }
};

// The cells of `span` set in `rows` rows of cells from `row` on, `words`
// words apart.
void SetCells(uint64_t* row, int words, int rows, const CellSpan& span)
{
    if (span.first == span.last) {
        // The usual case: a picture at most 64 cells wide.
        for (uint64_t* word = row + span.first; rows-- > 0; word += words)
            *word |= span.firstBits;
        return;
    }
    for (; rows-- > 0; row += words)
        for (int w = span.first; w <= span.last; ++w)
            row[w] |= span.Bits(w);
}

// The first cell from `from` to limit - 1 whose bit is `Set` (limit when none).
template <bool Set>
int FindCell(const uint64_t* row, int from, int limit)
{
    while (from < limit) {
        const unsigned w = static_cast<unsigned>(from) / kWordBits;
        const uint64_t bits = (Set ? row[w] : ~row[w]) & (~uint64_t{0} << (static_cast<unsigned>(from) % kWordBits));
        if (bits)
            return std::min(static_cast<int>(w * kWordBits + std::countr_zero(bits)), limit);
        from = static_cast<int>(w + 1) * kWordBits;
    }
    return limit;
}

// The next run of set cells at or after *begin and before limit, as
// [*begin, *end); false when there is none.
bool NextRun(const uint64_t* row, int limit, int* begin, int* end)
{
    *begin = FindCell<true>(row, *begin, limit);
    if (*begin >= limit)
        return false;
    *end = FindCell<false>(row, *begin, limit);
    return true;
}

bool AnyCell(const uint64_t* row, int c0, int c1) { return FindCell<true>(row, c0, c1) < c1; }

// The cells of `span` set (clear == false) or cleared (clear == true)
// where they were not; answers how many changed.
int ChangeCells(uint64_t* row, const CellSpan& span, bool clear)
{
    int changed = 0;
    for (int w = span.first; w <= span.last; ++w) {
        const uint64_t flipping = (clear ? row[w] : ~row[w]) & span.Bits(w);
        changed += std::popcount(flipping);
        row[w] ^= flipping;
    }
    return changed;
}

// Rows r0 to r1 - 1 of `rows` (row r in bit r % 64 of word r / 64) that
// are set, each handed to `f` in order; `f` may clear them as it goes.
template <class F>
void ForEachSetRow(const std::vector<uint64_t>& rows, int r0, int r1, F&& f)
{
    if (r0 >= r1)
        return;
    if (r1 <= kWordBits) {
        for (uint64_t bits = rows[0] & CDeferredCopy::Span(r0, r1); bits; bits &= bits - 1)
            f(std::countr_zero(bits));
        return;
    }
    for (int w = r0 / kWordBits, last = (r1 - 1) / kWordBits; w <= last; ++w) {
        const int base = w * kWordBits;
        uint64_t bits = rows[static_cast<size_t>(w)] & CDrawnArea::FirstCellBits(r0 - base, r1 - base);
        for (; bits; bits &= bits - 1)
            f(base + std::countr_zero(bits));
    }
}

}  // namespace

CDrawnArea::~CDrawnArea() { Release(); }

void CDrawnArea::Release()
{
    if (!picture_)
        return;
    if (watching_)
        picture_->AttachWatchArea(nullptr);
    else
        picture_->AttachDrawnArea(nullptr);
}

void CDrawnArea::Clear(int width, int height)
{
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    columns_ = (width_ + kCellWidth - 1) / kCellWidth;
    rows_ = (height_ + kCellHeight - 1) / kCellHeight;
    words_ = WordsFor(columns_);
    cells_.assign(static_cast<size_t>(words_) * static_cast<size_t>(rows_), 0);
    whole_ = false;
    any_ = false;
    window_ = CRect(0, 0, width_, height_);
}

void CDrawnArea::Add(const CRect& r)
{
    if (whole_ || r.IsEmpty())
        return;
    if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_) {
        whole_ = true;
        return;
    }
    const int c0 = r.left / kCellWidth, c1 = (r.right - 1) / kCellWidth + 1;
    const int r0 = r.top / kCellHeight, r1 = (r.bottom - 1) / kCellHeight;
    SetCells(&cells_[static_cast<size_t>(r0) * static_cast<size_t>(words_)], words_, r1 - r0 + 1, CellSpan(c0, c1));
    any_ = true;
}

std::vector<CRect> CDrawnArea::Runs() const
{
    std::vector<CRect> runs;
    if (whole_ || !any_)
        return runs;
    runs.reserve(static_cast<size_t>(rows_) * 2);
    for (int row = 0; row < rows_; ++row) {
        const uint64_t* cell = &cells_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
        for (int c = 0, end = 0; NextRun(cell, columns_, &c, &end); c = end)
            runs.emplace_back(c * kCellWidth, row * kCellHeight, std::min(end * kCellWidth, width_),
                              std::min((row + 1) * kCellHeight, height_));
    }
    return runs;
}

uint64_t CDrawnArea::FirstCells(int row) const
{
    if (whole_)
        return ~uint64_t{0};
    if (!any_ || row < 0 || row >= rows_ || words_ == 0)
        return 0;
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
}

CDeferredCopy::~CDeferredCopy() { Detach(); }

void CDeferredCopy::Detach()
{
    if (source_ && source_->deferredFrom == this)
        source_->deferredFrom = nullptr;
    if (dest_ && dest_->deferredInto == this)
        dest_->deferredInto = nullptr;
    source_ = nullptr;
    dest_ = nullptr;
    pending_ = 0;
    NoteNoneWaiting();
}

bool CDeferredCopy::AnyWaitingRow(int r0, int r1) const
{
    r0 = std::max(r0, 0);
    r1 = std::min(r1, rows_);
    if (pending_ <= 0 || r0 >= r1)
        return false;
    for (int w = r0 / kWordBits, last = (r1 - 1) / kWordBits; w <= last; ++w)
        if (waitingRows_[static_cast<size_t>(w)] & CDrawnArea::FirstCellBits(r0 - w * kWordBits, r1 - w * kWordBits))
            return true;
    return false;
}

void CDeferredCopy::NoteRowSettled(int row)
{
    // The bits past the last column stay clear: a row holds no waiting cell
    // when its words are all clear.
    const uint64_t* cell = &cells_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
    uint64_t any = 0;
    for (int w = 0; w < words_; ++w)
        any |= cell[w];
    if (!any)
        waitingRows_[static_cast<size_t>(row) / kWordBits] &= ~(uint64_t{1} << (row % kWordBits));
}

void CDeferredCopy::NoteNoneWaiting()
{
    waitingColumns_ = 0;
    std::fill(waitingRows_.begin(), waitingRows_.end(), 0);
}

void CDeferredCopy::CellsInside(const CRect& r, int* c0, int* c1, int* r0, int* r1) const
{
    // A cell at the destination's right or bottom edge is whole once its
    // part inside the destination is.
    *c0 = (r.left + kCellWidth - 1) / kCellWidth;
    *c1 = r.right >= width_ ? columns_ : r.right / kCellWidth;
    *r0 = (r.top + kCellHeight - 1) / kCellHeight;
    *r1 = r.bottom >= height_ ? rows_ : r.bottom / kCellHeight;
}

void CDeferredCopy::Copy(CImageBase* source, int x, int y, int scrollX, int scrollY, CImage* dest,
                         const CRect* parts, int count, const CCopyBeside* beside)
{
    // The writer beside the copy runs whatever the copy finds to do.
    auto writerAlone = [beside] {
        if (beside)
            Hollin::RunRowBands(beside->writer.rows, beside->writer.minRows, beside->writer.work);
    };
    Settle();
    // What was covered since the last copy into this same destination.
    std::vector<uint64_t>& covered = before_;
    covered.clear();
    if (dest_ == dest && dest && width_ == dest->width && height_ == dest->height) {
        covered.swap(covered_);
        // The cells a translucent band halved wholly wait as well: drawn
        // again, it makes them from the source (Halve).
        if (halved_.size() == covered.size())
            for (size_t i = 0; i < covered.size(); ++i)
                covered[i] |= halved_[i];
    }
    Detach();
    if (!source || !dest || source == static_cast<CImageBase*>(dest)) {
        writerAlone();
        return;
    }
    // Another copy from or into these pictures is made before this one
    // takes its place.
    for (CDeferredCopy* other : {source->deferredFrom, dest->deferredInto, dest->deferredFrom, source->deferredInto})
        if (other && other != this) {
            other->Settle();
            other->Detach();
        }
    width_ = dest->width;
    height_ = dest->height;
    columns_ = (width_ + kCellWidth - 1) / kCellWidth;
    rows_ = (height_ + kCellHeight - 1) / kCellHeight;
    words_ = WordsFor(columns_);
    const size_t cells = static_cast<size_t>(words_) * static_cast<size_t>(rows_);
    if (covered.size() != cells)
        covered.assign(cells, 0);
    cells_.assign(cells, 0);
    covered_.assign(cells, 0);
    halved_.assign(cells, 0);
    waitingRows_.assign(static_cast<size_t>(WordsFor(rows_)), 0);
    source_ = source;
    dest_ = dest;
    source->deferredFrom = this;
    dest->deferredInto = this;
    if (!parts || count <= 0 || source->width <= 0 || source->height <= 0 ||
        dest->bytesPerPixel != source->bytesPerPixel || x < 0 || y < 0 || x >= width_ || y >= height_) {
        writerAlone();
        return;
    }
    x_ = x;
    y_ = y;
    scrollX_ = scrollX;
    scrollY_ = scrollY;
    picture_ = CRect(x, y, std::min(x + source->width, width_), std::min(y + source->height, height_));
    // Each part made now, but for its whole cells that were covered; a
    // part's row of cells is split where its covered cells lie.
    std::vector<CRect>& now = now_;
    now.clear();
    now.reserve(static_cast<size_t>(count) + 2 * static_cast<size_t>(rows_));
    auto rowOf = [this](std::vector<uint64_t>& bits, int row) {
        return &bits[static_cast<size_t>(row) * static_cast<size_t>(words_)];
    };
    for (int i = 0; i < count; ++i) {
        const CRect p(std::max(parts[i].left, 0), std::max(parts[i].top, 0), std::min(parts[i].right, width_),
                      std::min(parts[i].bottom, height_));
        if (p.IsEmpty())
            continue;
        int c0, c1, r0, r1;
        CellsInside(p, &c0, &c1, &r0, &r1);
        bool any = false;
        for (int row = r0; row < r1 && !any && c0 < c1; ++row)
            any = AnyCell(rowOf(covered, row), c0, c1);
        if (!any) {
            now.push_back(p);
            copiedAtOnce_ += 1;
            continue;
        }
        // Band by band: rows above, each row of whole cells, rows below.
        auto band = [&](int top, int bottom, bool split, int row) {
            if (top >= bottom)
                return;
            if (!split) {
                now.emplace_back(p.left, top, p.right, bottom);
                return;
            }
            int left = p.left;
            const uint64_t* cov = rowOf(covered, row);
            uint64_t* wait = rowOf(cells_, row);
            for (int c = c0, end = 0; NextRun(cov, c1, &c, &end); c = end) {
                if (c * kCellWidth > left)
                    now.emplace_back(left, top, c * kCellWidth, bottom);
                const int waiting = ChangeCells(wait, CellSpan(c, end), false);
                pending_ += waiting;
                waited_ += waiting;
                left = std::min(end * kCellWidth, p.right);
            }
            if (left < p.right)
                now.emplace_back(left, top, p.right, bottom);
        };
        const int firstRow = std::max(p.top, r0 * kCellHeight);
        band(p.top, firstRow, false, 0);
        for (int row = r0; row < r1; ++row)
            band(row * kCellHeight, std::min((row + 1) * kCellHeight, p.bottom), true, row);
        band(std::max(firstRow, std::min(r1 * kCellHeight, p.bottom)), p.bottom, false, 0);
    }
    // The rows and columns the waiting cells lie in, found once.
    for (int row = 0; pending_ > 0 && row < rows_; ++row) {
        const uint64_t* cell = rowOf(cells_, row);
        uint64_t any = 0;
        for (int w = 0; w < words_; ++w)
            any |= cell[w];
        if (any)
            waitingRows_[static_cast<size_t>(row) / kWordBits] |= uint64_t{1} << (row % kWordBits);
        waitingColumns_ |= cell[0];
    }
    if (beside) {
        // What the copy makes of the writer's pixels comes after the rest,
        // for the copy to make once the writer has ended: each part's rows
        // above and below the untouched pixels, then its columns beside them.
        const CRect& u = beside->untouched;
        std::vector<CRect>& later = later_;
        later.clear();
        size_t kept = 0;
        for (size_t i = 0; i < now.size(); ++i) {
            const CRect p = now[i];  // its place is taken below
            const CRect in(std::max(p.left, u.left), std::max(p.top, u.top), std::min(p.right, u.right),
                           std::min(p.bottom, u.bottom));
            if (in.IsEmpty()) {
                later.push_back(p);
                continue;
            }
            now[kept++] = in;
            if (p.top < in.top)
                later.emplace_back(p.left, p.top, p.right, in.top);
            if (in.bottom < p.bottom)
                later.emplace_back(p.left, in.bottom, p.right, p.bottom);
            if (p.left < in.left)
                later.emplace_back(p.left, in.top, in.left, in.bottom);
            if (in.right < p.right)
                later.emplace_back(in.right, in.top, p.right, in.bottom);
        }
        now.resize(kept);
        now.insert(now.end(), later.begin(), later.end());
        copying_ = true;
        source->BlitScroll(x, y, scrollX, scrollY, dest, now.data(), static_cast<int>(now.size()), *beside,
                           static_cast<int>(kept));
        copying_ = false;
        return;
    }
    if (!now.empty()) {
        copying_ = true;
        source->BlitScroll(x, y, scrollX, scrollY, dest, now.data(), static_cast<int>(now.size()));
        copying_ = false;
    }
}

void CDeferredCopy::Settle()
{
    if (pending_ > 0)
        Settle(CRect(0, 0, width_, height_));
}

void CDeferredCopy::Settle(const CRect& r)
{
    if (pending_ <= 0 || copying_ || !dest_ || r.IsEmpty())
        return;
    // A writer past the edges wraps around them (as the drawn area counts
    // it): it may meet any pixel.
    const bool past = r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_;
    const int l = past ? 0 : r.left, t = past ? 0 : r.top;
    const int rr = past ? width_ : r.right, b = past ? height_ : r.bottom;
    const int c0 = l / kCellWidth, c1 = (rr + kCellWidth - 1) / kCellWidth;
    const int top = t / kCellHeight, bottom = (b + kCellHeight - 1) / kCellHeight;
    if (!MayWait(top, bottom, c0, c1))
        return;
    // The runs of waiting cells along each row of cells, all copied in one
    // call: rows side by side in one copy go to the copy's worker threads
    // together when there are many.
    settling_.clear();
    ForEachSetRow(waitingRows_, top, std::min(bottom, rows_), [&](int row) {
        uint64_t* cell = &cells_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
        bool any = false;
        for (int c = c0, end = 0; NextRun(cell, c1, &c, &end); c = end) {
            pending_ -= ChangeCells(cell, CellSpan(c, end), true);
            settling_.emplace_back(c * kCellWidth, row * kCellHeight, std::min(end * kCellWidth, width_),
                                   std::min((row + 1) * kCellHeight, height_));
            any = true;
        }
        if (any)
            NoteRowSettled(row);
    });
    if (!settling_.empty()) {
        copying_ = true;
        source_->BlitScroll(x_, y_, scrollX_, scrollY_, dest_, settling_.data(), static_cast<int>(settling_.size()));
        copying_ = false;
    }
    if (pending_ <= 0)
        NoteNoneWaiting();
}

void CDeferredCopy::Overwrite(const CRect& r)
{
    if (copying_ || !dest_ || r.IsEmpty())
        return;
    if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_) {
        Settle(r);
        return;
    }
    int c0, c1, r0, r1;
    CellsInside(r, &c0, &c1, &r0, &r1);
    // The cells met only in part are made first; the whole ones are dropped
    // and remembered for the next copy. Most covers meet no row of cells
    // with a waiting cell and only remember theirs.
    const bool waiting = MayWait(r.top / kCellHeight, (r.bottom + kCellHeight - 1) / kCellHeight,
                                 r.left / kCellWidth, (r.right + kCellWidth - 1) / kCellWidth);
    if (waiting) {
        if (r0 >= r1 || c0 >= c1) {
            Settle(r);
        } else {
            // A cover on the cell grid (a kept run of cells) has no edges.
            const int top = r0 * kCellHeight, bottom = std::min(r1 * kCellHeight, height_);
            const int left = c0 * kCellWidth, right = std::min(c1 * kCellWidth, width_);
            if (r.top < top)
                Settle(CRect(r.left, r.top, r.right, top));
            if (bottom < r.bottom)
                Settle(CRect(r.left, bottom, r.right, r.bottom));
            if (r.left < left)
                Settle(CRect(r.left, top, left, bottom));
            if (right < r.right)
                Settle(CRect(right, top, r.right, bottom));
        }
    }
    if (r0 >= r1 || c0 >= c1)
        return;
    const CellSpan span(c0, c1);
    SetCells(&covered_[static_cast<size_t>(r0) * static_cast<size_t>(words_)], words_, r1 - r0, span);
    if (!waiting)
        return;
    ForEachSetRow(waitingRows_, r0, r1, [&](int row) {
        const int dropped = ChangeCells(&cells_[static_cast<size_t>(row) * static_cast<size_t>(words_)], span, true);
        pending_ -= dropped;
        dropped_ += dropped;
        if (dropped)
            NoteRowSettled(row);
    });
    if (pending_ <= 0)
        NoteNoneWaiting();
}

void CDeferredCopy::Halve(const CRect& area, uint16_t mask)
{
    if (!dest_)
        return;
    const CRect r(std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width_),
                  std::min(area.bottom, height_));
    if (r.IsEmpty())
        return;
    // The whole cells of `r` that the source's picture covers wholly: a
    // cell cut by the picture's edge keeps pixels the copy never writes.
    int c0, c1, r0, r1;
    CellsInside(r, &c0, &c1, &r0, &r1);
    int p0, p1, q0, q1;
    CellsInside(picture_, &p0, &p1, &q0, &q1);
    c0 = std::max(c0, p0);
    c1 = std::min(c1, p1);
    r0 = std::max(r0, q0);
    r1 = std::min(r1, q1);
    std::vector<CRect>& fresh = halving_;
    fresh.clear();
    if (copying_ || c0 >= c1 || r0 >= r1) {
        Settle(r);
    } else {
        // The cells met in part are made first, as for a cover.
        const int top = r0 * kCellHeight, bottom = std::min(r1 * kCellHeight, height_);
        const int left = c0 * kCellWidth, right = std::min(c1 * kCellWidth, width_);
        Settle(CRect(r.left, r.top, r.right, top));
        Settle(CRect(r.left, bottom, r.right, r.bottom));
        Settle(CRect(r.left, top, left, bottom));
        Settle(CRect(right, top, r.right, bottom));
        const CellSpan span(c0, c1);
        for (int row = r0; row < r1; ++row) {
            uint64_t* cell = &cells_[static_cast<size_t>(row) * static_cast<size_t>(words_)];
            SetCells(&halved_[static_cast<size_t>(row) * static_cast<size_t>(words_)], words_, 1, span);
            if (!MayWait(row, row + 1, c0, c1))
                continue;
            bool any = false;
            for (int c = c0, end = 0; NextRun(cell, c1, &c, &end); c = end) {
                const int made = ChangeCells(cell, CellSpan(c, end), true);
                pending_ -= made;
                madeHalved_ += made;
                fresh.emplace_back(c * kCellWidth, row * kCellHeight, std::min(end * kCellWidth, width_),
                                   std::min((row + 1) * kCellHeight, height_));
                any = true;
            }
            if (any)
                NoteRowSettled(row);
        }
        if (pending_ <= 0)
            NoteNoneWaiting();
    }
    // What the destination holds is halved where it stands, but for the
    // cells just taken, which still hold what an older copy left.
    if (unsigned char* p = dest_->LockPixels()) {
        const CRect* next = fresh.data();
        const CRect* const last = next + fresh.size();
        for (int y = r.top; y < r.bottom; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * dest_->pitch);
            while (next != last && next->bottom <= y)
                ++next;
            int x = r.left;
            for (const CRect* f = next; f != last && f->top <= y; ++f) {
                pixelrows::Half(row + x, f->left - x, mask);
                x = f->right;
            }
            pixelrows::Half(row + x, r.right - x, mask);
        }
        dest_->Unlock();
    }
    if (!fresh.empty())
        CopyHalved(fresh, mask);
}

void CDeferredCopy::CopyHalved(const std::vector<CRect>& parts, uint16_t mask)
{
    const int sw = source_->width, sh = source_->height;
    const int sx = (scrollX_ % sw + sw) % sw, sy = (scrollY_ % sh + sh) % sh;
    const unsigned char* sp = source_->LockToRead();
    unsigned char* dp = dest_->LockPixels();
    if (sp && dp) {
        // As the whole copy reads it: a row starts at the source's column at
        // the part's left edge and goes on from column 0 past its right edge.
        for (const CRect& part : parts) {
            const int column = (sx + part.left - x_) % sw;
            const int n = part.Width();
            const int first = std::min(sw - column, n);
            int sourceRow = (sy - y_ + part.top) % sh;
            for (int y = part.top; y < part.bottom; ++y) {
                auto* d = reinterpret_cast<uint16_t*>(dp + static_cast<ptrdiff_t>(y) * dest_->pitch) + part.left;
                const unsigned char* line = sp + static_cast<ptrdiff_t>(sourceRow) * source_->pitch;
                const auto* s = reinterpret_cast<const uint16_t*>(line);
                pixelrows::CopyHalf(d, s + column, first, mask);
                if (n > first)
                    pixelrows::CopyHalf(d + first, s, n - first, mask);
                if (++sourceRow == sh)
                    sourceRow = 0;
            }
        }
    }
    dest_->Unlock();
    source_->Unlock();
}
