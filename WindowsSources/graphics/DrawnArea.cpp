#include "graphics/DrawnArea.h"

#include <algorithm>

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
                ++c;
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
