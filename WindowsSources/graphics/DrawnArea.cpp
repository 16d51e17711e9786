#include "graphics/DrawnArea.h"

#include <algorithm>
#include <cstring>

#include "graphics/ImageBase.h"

CDrawnArea::~CDrawnArea()
{
    if (picture_)
        picture_->AttachDrawnArea(nullptr);
}

void CDrawnArea::Clear(int width, int height)
{
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    columns_ = (width_ + kCellWidth - 1) / kCellWidth;
    rows_ = (height_ + kCellHeight - 1) / kCellHeight;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    whole_ = false;
    any_ = false;
}

void CDrawnArea::Add(const CRect& r)
{
    if (whole_ || r.IsEmpty())
        return;
    if (r.left < 0 || r.top < 0 || r.right > width_ || r.bottom > height_) {
        whole_ = true;
        return;
    }
    const int c0 = r.left / kCellWidth, c1 = (r.right - 1) / kCellWidth;
    const int r0 = r.top / kCellHeight, r1 = (r.bottom - 1) / kCellHeight;
    for (int row = r0; row <= r1; ++row)
        std::fill_n(cells_.begin() + static_cast<ptrdiff_t>(row) * columns_ + c0, c1 - c0 + 1, uint8_t{1});
    any_ = true;
}

std::vector<CRect> CDrawnArea::Runs() const
{
    std::vector<CRect> runs;
    if (whole_ || !any_)
        return runs;
    for (int row = 0; row < rows_; ++row) {
        const uint8_t* cell = &cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_)];
        for (int c = 0; c < columns_;) {
            if (!cell[c]) {
                // Most cells of a frame are not drawn: eight at a time.
                ++c;
                uint64_t eight = 0;
                while (c + 8 <= columns_ && (std::memcpy(&eight, cell + c, sizeof eight), eight == 0))
                    c += 8;
                continue;
            }
            int end = c;
            while (end < columns_ && cell[end])
                ++end;
            runs.emplace_back(c * kCellWidth, row * kCellHeight, std::min(end * kCellWidth, width_),
                              std::min((row + 1) * kCellHeight, height_));
            c = end;
        }
    }
    return runs;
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
    pendingTop_ = pendingBottom_ = 0;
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
                         const CRect* parts, int count)
{
    Settle();
    // What was covered since the last copy into this same destination.
    std::vector<uint8_t> covered;
    if (dest_ == dest && dest && width_ == dest->width && height_ == dest->height)
        covered.swap(covered_);
    Detach();
    if (!source || !dest || source == static_cast<CImageBase*>(dest))
        return;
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
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    if (covered.size() != cells)
        covered.assign(cells, 0);
    cells_.assign(cells, 0);
    covered_.assign(cells, 0);
    source_ = source;
    dest_ = dest;
    source->deferredFrom = this;
    dest->deferredInto = this;
    if (!parts || count <= 0 || source->width <= 0 || source->height <= 0 ||
        dest->bytesPerPixel != source->bytesPerPixel || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    x_ = x;
    y_ = y;
    scrollX_ = scrollX;
    scrollY_ = scrollY;
    picture_ = CRect(x, y, std::min(x + source->width, width_), std::min(y + source->height, height_));
    // Each part made now, but for its whole cells that were covered; a
    // part's row of cells is split where its covered cells lie.
    std::vector<CRect> now;
    now.reserve(static_cast<size_t>(count) + 2 * static_cast<size_t>(rows_));
    for (int i = 0; i < count; ++i) {
        const CRect p(std::max(parts[i].left, 0), std::max(parts[i].top, 0), std::min(parts[i].right, width_),
                      std::min(parts[i].bottom, height_));
        if (p.IsEmpty())
            continue;
        int c0, c1, r0, r1;
        CellsInside(p, &c0, &c1, &r0, &r1);
        bool any = false;
        for (int row = r0; row < r1 && !any && c0 < c1; ++row)
            any = std::memchr(&covered[static_cast<size_t>(row) * columns_ + c0], 1, static_cast<size_t>(c1 - c0));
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
            const uint8_t* cov = &covered[static_cast<size_t>(row) * columns_];
            uint8_t* wait = &cells_[static_cast<size_t>(row) * columns_];
            for (int c = c0; c < c1;) {
                const void* next = std::memchr(cov + c, 1, static_cast<size_t>(c1 - c));
                if (!next)
                    break;
                c = static_cast<int>(static_cast<const uint8_t*>(next) - cov);
                if (c * kCellWidth > left)
                    now.emplace_back(left, top, c * kCellWidth, bottom);
                for (; c < c1 && cov[c]; ++c)
                    if (!wait[c]) {
                        wait[c] = 1;
                        ++pending_;
                        ++waited_;
                    }
                left = std::min(c * kCellWidth, p.right);
                if (pendingTop_ == pendingBottom_) {
                    pendingTop_ = row;
                    pendingBottom_ = row + 1;
                } else {
                    pendingTop_ = std::min(pendingTop_, row);
                    pendingBottom_ = std::max(pendingBottom_, row + 1);
                }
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
    const int top = std::max(t / kCellHeight, pendingTop_);
    const int bottom = std::min((b + kCellHeight - 1) / kCellHeight, pendingBottom_);
    // The runs of waiting cells along each row of cells, all copied in one
    // call: rows side by side in one copy go to the copy's worker threads
    // together when there are many.
    settling_.clear();
    for (int row = top; row < bottom && pending_ > 0; ++row) {
        uint8_t* cell = &cells_[static_cast<size_t>(row) * columns_];
        for (int c = c0; c < c1;) {
            if (!cell[c]) {
                ++c;
                continue;
            }
            int end = c;
            for (; end < c1 && cell[end]; ++end)
                cell[end] = 0;
            pending_ -= end - c;
            settling_.emplace_back(c * kCellWidth, row * kCellHeight, std::min(end * kCellWidth, width_),
                                   std::min((row + 1) * kCellHeight, height_));
            c = end;
        }
    }
    if (!settling_.empty()) {
        copying_ = true;
        source_->BlitScroll(x_, y_, scrollX_, scrollY_, dest_, settling_.data(), static_cast<int>(settling_.size()));
        copying_ = false;
    }
    if (pending_ <= 0)
        pendingTop_ = pendingBottom_ = 0;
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
    // and remembered for the next copy.
    if (pending_ > 0) {
        if (r0 >= r1 || c0 >= c1) {
            Settle(r);
        } else {
            Settle(CRect(r.left, r.top, r.right, r0 * kCellHeight));
            Settle(CRect(r.left, std::min(r1 * kCellHeight, height_), r.right, r.bottom));
            Settle(CRect(r.left, r0 * kCellHeight, c0 * kCellWidth, std::min(r1 * kCellHeight, height_)));
            Settle(CRect(std::min(c1 * kCellWidth, width_), r0 * kCellHeight, r.right,
                         std::min(r1 * kCellHeight, height_)));
        }
    }
    for (int row = r0; row < r1; ++row) {
        uint8_t* cov = &covered_[static_cast<size_t>(row) * columns_];
        std::fill(cov + c0, cov + std::max(c0, c1), uint8_t{1});
        if (pending_ <= 0 || row < pendingTop_ || row >= pendingBottom_)
            continue;
        uint8_t* wait = &cells_[static_cast<size_t>(row) * columns_];
        for (int c = c0; c < c1; ++c)
            if (wait[c]) {
                wait[c] = 0;
                --pending_;
                ++dropped_;
            }
    }
    if (pending_ <= 0)
        pendingTop_ = pendingBottom_ = 0;
}
