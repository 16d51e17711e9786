#include "interface/KeptPictures.h"

#include <algorithm>

#include "graphics/ImageBase.h"
#include "graphics/Sprite.h"

namespace {

constexpr int kWordBits = 64;

CRect Meet(const CRect& a, const CRect& b)
{
    return CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}

int EvenDown(int v) { return v & ~1; }

}  // namespace

CKeptPictures::Drawn CKeptPictures::Describe(const CSprite& s, int x, int y, const CImage& dest)
{
    Drawn d;
    const CImageNode* p = s.hidden ? nullptr : s.GetImage();
    if (!p)
        return d;
    d.picture = p;
    d.frame = s.frameRect;
    d.light = s.light;
    d.scale = s.scaleShift;
    d.opacity = s.opacity;
    // As CImageBase::Draw places it: even columns, within the clip, the
    // destination and the picture.
    CRect src = Meet(CRect(EvenDown(s.frameRect.left), s.frameRect.top, EvenDown(s.frameRect.right),
                           s.frameRect.bottom),
                     CRect(0, 0, p->width, p->height));
    const CRect clip(EvenDown(s.clip.left), s.clip.top, EvenDown(s.clip.right), s.clip.bottom);
    const int left = EvenDown(x);
    d.fills = Meet(Meet(CRect(left, y, left + src.Width(), y + src.Height()), clip),
                   CRect(0, 0, dest.width, dest.height));
    // A plain 16-bit copy: it overwrites its rectangle and reads nothing
    // there (CImageBase::Draw locks it to overwrite).
    d.opaque = !src.IsEmpty() && !d.fills.IsEmpty() && !p->rle && !p->hasTransparency && p->type == IMAGE_SYSTEM &&
               p->bytesPerPixel == 2 && dest.bytesPerPixel == 2 && dest.type == IMAGE_SYSTEM && s.scaleShift == 0;
    return d;
}

void CKeptPictures::DrawClipped(CSprite* s, int x, int y, CImage* dest, const CRect& r)
{
    const CRect clip = s->clip;
    s->clip = Meet(clip, r);
    if (!s->clip.IsEmpty()) {
        s->SetDestinationImage(dest);
        s->MoveTo(x, y);
        s->Draw(kDrawPassMap);
    }
    s->clip = clip;
}

void CKeptPictures::Paint(CImage* dest, const Piece* pieces, int count)
{
    kept_ = painted_ = 0;
    if (!dest || !pieces || count < 0)
        return;
    now_.clear();
    for (int i = 0; i < count; ++i) {
        CSprite* s = pieces[i].sprite;
        if (!s) {
            now_.push_back(Drawn());
            continue;
        }
        s->MoveTo(pieces[i].x, pieces[i].y);
        now_.push_back(Describe(*s, s->position.x - s->origin.x + s->offset.x,
                                s->position.y - s->origin.y + s->offset.y, *dest));
    }
    const int width = dest->width, height = dest->height;
    bool keep = now_ == last_ && watch_.IsWatching() && watch_.Picture() == dest && !watch_.IsWhole() &&
                watch_.Width() == width && watch_.Height() == height;
    // Cells are kept for one piece at a time: pieces that overlap are drawn
    // whole, in order.
    for (size_t i = 0; keep && i < now_.size(); ++i)
        for (size_t j = i + 1; keep && j < now_.size(); ++j)
            keep = Meet(now_[i].fills, now_[j].fills).IsEmpty();
    const int rows = (height + kCellHeight - 1) / kCellHeight;
    const int columns = (width + kCellWidth - 1) / kCellWidth;
    auto cells = [](const CRect& r) {
        return ((r.Width() + kCellWidth - 1) / kCellWidth) * ((r.Height() + kCellHeight - 1) / kCellHeight);
    };
    for (int i = 0; i < count; ++i) {
        CSprite* s = pieces[i].sprite;
        if (!s)
            continue;
        const Drawn& d = now_[static_cast<size_t>(i)];
        const CRect& f = d.fills;
        // The cells wholly inside; a cell at the destination's right or
        // bottom edge is whole once its part inside is. Past the 64th
        // column everything is painted.
        const int c0 = (f.left + kCellWidth - 1) / kCellWidth;
        const int c1 = std::min(f.right >= width ? columns : f.right / kCellWidth, kWordBits);
        const int r0 = (f.top + kCellHeight - 1) / kCellHeight;
        const int r1 = f.bottom >= height ? rows : f.bottom / kCellHeight;
        if (!keep || !d.opaque || c0 >= c1 || r0 >= r1) {
            DrawClipped(s, pieces[i].x, pieces[i].y, dest, CRect(0, 0, width, height));
            painted_ += d.opaque ? cells(f) : 0;
            continue;
        }
        const int innerTop = r0 * kCellHeight, innerBottom = std::min(r1 * kCellHeight, height);
        const int innerLeft = c0 * kCellWidth, innerRight = std::min(c1 * kCellWidth, width);
        // What lies outside the whole cells is always painted.
        for (const CRect& band : {CRect(f.left, f.top, f.right, innerTop), CRect(f.left, innerBottom, f.right, f.bottom),
                                  CRect(f.left, innerTop, innerLeft, innerBottom),
                                  CRect(innerRight, innerTop, f.right, innerBottom)})
            if (!band.IsEmpty())
                DrawClipped(s, pieces[i].x, pieces[i].y, dest, band);
        // Rows of cells written over in the same columns go together, kept
        // or painted as one rectangle a run of columns.
        const uint64_t span = (c1 - c0 >= kWordBits ? ~uint64_t{0} : ((uint64_t{1} << (c1 - c0)) - 1)) << c0;
        for (int row = r0; row < r1;) {
            const uint64_t written = watch_.FirstCells(row) & span;
            int next = row + 1;
            while (next < r1 && (watch_.FirstCells(next) & span) == written)
                ++next;
            const int top = row * kCellHeight, bottom = std::min(next * kCellHeight, height);
            for (int c = c0; c < c1;) {
                const bool over = (written >> c) & 1;
                int end = c + 1;
                while (end < c1 && (((written >> end) & 1) != 0) == over)
                    ++end;
                const CRect run(c * kCellWidth, top, std::min(end * kCellWidth, width), bottom);
                if (over) {
                    DrawClipped(s, pieces[i].x, pieces[i].y, dest, run);
                    painted_ += (end - c) * (next - row);
                } else {
                    dest->Keep(run);
                    kept_ += (end - c) * (next - row);
                }
                c = end;
            }
            row = next;
        }
    }
    last_.swap(now_);
    dest->AttachWatchArea(&watch_);
    watch_.Clear(width, height);
    CRect window(0, 0, 0, 0);
    for (const Drawn& d : last_)
        if (!d.fills.IsEmpty())
            window = window.IsEmpty() ? d.fills
                                      : CRect(std::min(window.left, d.fills.left), std::min(window.top, d.fills.top),
                                              std::max(window.right, d.fills.right),
                                              std::max(window.bottom, d.fills.bottom));
    watch_.Watch(window);
}
