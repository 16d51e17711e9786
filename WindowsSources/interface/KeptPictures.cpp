/*
 * Repaints a fixed set of sprites on a destination image, leaving alone the cells nobody has
 * written over since the last paint. One watch on the destination collects writes; Gather moves
 * them into the painter's own cell rows and into those of each reader, then clears the watch, so
 * whoever needs the writes must be served in that pass. Paint compares what the sprites would draw
 * now with last time and hands opaque pieces to KeepUnwritten. A Reader brackets its own drawing
 * with Begin and End and asks Written in between.
 */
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

// Clears the lowest bit, so 7 gives 6 and -3 gives -4: negative values go down too, not towards
// zero.
int EvenDown(int v) { return v & ~1; }

}  // namespace

// Records what the sprite would put on dest, for comparison with the last paint. A hidden sprite
// or one without a picture gives the default record, with nothing to fill. With a frame from 3 to
// 10 and x = 5, the source is columns 2 to 10 and the filled columns are 4 to 12, if nothing clips
// them.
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

// Narrows the sprite's clip to r for one draw and puts it back afterwards, since Describe reads
// that clip at the next paint. If the two don't meet, nothing is drawn.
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

// Pieces are drawn in array order. Both counts are in whole cells of opaque pieces; other pieces
// are drawn whole and counted in neither.
void CKeptPictures::Paint(CImage* dest, const Piece* pieces, int count)
{
    kept_ = painted_ = 0;
    if (!dest || !pieces || count < 0)
        return;
    now_.clear();
    for (int i = 0; i < count; ++i) {
        CSprite* s = pieces[i].sprite;
        if (!s) {
            // An empty record holds the place, so that now_ and pieces keep the same index.
            now_.push_back(Drawn());
            continue;
        }
        // The move comes first because Describe is given the sprite's resulting position, less its
        // origin and plus its offset.
        s->MoveTo(pieces[i].x, pieces[i].y);
        now_.push_back(Describe(*s, s->position.x - s->origin.x + s->offset.x,
                                s->position.y - s->origin.y + s->offset.y, *dest));
    }
    const int width = dest->width, height = dest->height;
    const int rows = (height + kCellHeight - 1) / kCellHeight;
    const bool watched = WatchesWhole(dest);
    // Everything written since the last paint, the readers' writes too.
    Gather(true);
    // Keeping needs the same pieces as last time, an unbroken watch on this destination at this
    // size, and one word of cells per row. On a first paint these don't hold, so everything is
    // drawn.
    bool keep = now_ == last_ && watched && !writtenWhole_ && written_.size() == static_cast<size_t>(rows);
    // Cells are kept for one piece at a time: pieces that overlap are drawn
    // whole, in order.
    for (size_t i = 0; keep && i < now_.size(); ++i)
        for (size_t j = i + 1; keep && j < now_.size(); ++j)
            keep = Meet(now_[i].fills, now_[j].fills).IsEmpty();
    auto cells = [](const CRect& r) {
        return ((r.Width() + kCellWidth - 1) / kCellWidth) * ((r.Height() + kCellHeight - 1) / kCellHeight);
    };
    for (int i = 0; i < count; ++i) {
        CSprite* s = pieces[i].sprite;
        if (!s)
            continue;
        const Drawn& d = now_[static_cast<size_t>(i)];
        if (!keep || !d.opaque) {
            DrawClipped(s, pieces[i].x, pieces[i].y, dest, CRect(0, 0, width, height));
            painted_ += d.opaque ? cells(d.fills) : 0;
            continue;
        }
        kept_ += KeepUnwritten(dest, d.fills, written_.data(), rows, [&](const CRect& part, int n) {
            DrawClipped(s, pieces[i].x, pieces[i].y, dest, part);
            painted_ += n;
        });
    }
    // Swapped before the watch is set again, because WatchAgain builds its window from last_.
    last_.swap(now_);
    // What the pieces wrote is news to the readers alone.
    Gather(false);
    // The destination now shows the pieces as described, so the painter's record starts empty;
    // only later writes count against the next paint.
    written_.assign(static_cast<size_t>(rows), 0);
    writtenWhole_ = false;
    dest->AttachWatchArea(&watch_);
    watch_.Clear(width, height);
    WatchAgain();
}

// Splits f into whole cells and the edges around them, calls paint for the edges and the written
// cells, and returns the number of cells kept. The second argument of paint is the number of whole
// cells in that part, 0 for edges. Were cells 16 wide, a left edge at 20 would give c0 = 2, and
// columns 20 to 32 would be painted as an edge band.
int CKeptPictures::KeepUnwritten(CImage* dest, const CRect& f, const uint64_t* written, int rows, PartPaint paint)
{
    const int width = dest->width, height = dest->height;
    const int columns = (width + kCellWidth - 1) / kCellWidth;
    // The cells wholly inside; a cell at the destination's right or bottom
    // edge is whole once its part inside is. Past the 64th column
    // everything is painted.
    const int c0 = (f.left + kCellWidth - 1) / kCellWidth;
    const int c1 = std::min(f.right >= width ? columns : f.right / kCellWidth, kWordBits);
    const int r0 = (f.top + kCellHeight - 1) / kCellHeight;
    const int r1 = std::min(f.bottom >= height ? (height + kCellHeight - 1) / kCellHeight : f.bottom / kCellHeight,
                            rows);
    // Without a whole cell inside, or with a negative edge, all of f is painted and nothing is
    // kept.
    if (c0 >= c1 || r0 >= r1 || f.left < 0 || f.top < 0) {
        if (!f.IsEmpty())
            paint(f, 0);
        return 0;
    }
    const int innerTop = r0 * kCellHeight, innerBottom = std::min(r1 * kCellHeight, height);
    const int innerLeft = c0 * kCellWidth, innerRight = std::min(c1 * kCellWidth, width);
    // What lies outside the whole cells is always painted.
    for (const CRect& band : {CRect(f.left, f.top, f.right, innerTop), CRect(f.left, innerBottom, f.right, f.bottom),
                              CRect(f.left, innerTop, innerLeft, innerBottom),
                              CRect(innerRight, innerTop, f.right, innerBottom)})
        if (!band.IsEmpty())
            paint(band, 0);
    // Rows of cells written over in the same columns go together, kept or
    // painted as one rectangle a run of columns.
    int kept = 0;
    // Masking to the piece's own columns lets rows join even when they differ elsewhere.
    const uint64_t span = CDrawnArea::FirstCellBits(c0, c1);
    // Example: two equal rows with columns 1 and 2 written, out of columns 0 to 3, give three
    // runs: column 0 kept (2 cells), columns 1 and 2 painted (4 cells), column 3 kept (2 cells).
    for (int row = r0; row < r1;) {
        const uint64_t over = written[row] & span;
        int next = row + 1;
        while (next < r1 && (written[next] & span) == over)
            ++next;
        const int top = row * kCellHeight, bottom = std::min(next * kCellHeight, height);
        for (int c = c0; c < c1;) {
            const bool drawn = (over >> c) & 1;
            int end = c + 1;
            while (end < c1 && (((over >> end) & 1) != 0) == drawn)
                ++end;
            const CRect run(c * kCellWidth, top, std::min(end * kCellWidth, width), bottom);
            if (drawn) {
                paint(run, (end - c) * (next - row));
            } else {
                dest->Keep(run);
                kept += (end - c) * (next - row);
            }
            c = end;
        }
        row = next;
    }
    return kept;
}

// ---------------------------------------------------------------- readers

CKeptPictures::~CKeptPictures()
{
    // Readers may outlive the painter; with painter_ null their End and destructor leave it alone.
    for (Reader* r : readers_) {
        r->painter_ = nullptr;
        r->known_ = false;
    }
}

// Hands the writes collected so far to the readers, and to the painter as well when self is true.
void CKeptPictures::Gather(bool self)
{
    // With no watch running, writes may have gone unseen, so nothing remembered can be relied on.
    if (!watch_.IsWatching()) {
        for (Reader* r : readers_)
            r->known_ = false;
        if (self)
            writtenWhole_ = true;
        return;
    }
    if (watch_.IsEmpty())
        return;
    const size_t rows = static_cast<size_t>((watch_.Height() + kCellHeight - 1) / kCellHeight);
    const bool whole = watch_.IsWhole();
    // Those that cannot take the cells row by row take them all.
    auto fits = [&](std::vector<uint64_t>& bits, bool& all) {
        // Once set, the flag stays until the next Paint or the reader's End, and the rows are not
        // consulted meanwhile.
        all = all || whole || bits.size() != rows;
        return !all;
    };
    const bool toSelf = self && fits(written_, writtenWhole_);
    bool toReaders = false;
    // fits stands first in the test so that it runs for each reader; the other order would skip
    // the rest after the first success.
    for (Reader* r : readers_)
        toReaders = fits(r->rows_, r->whole_) || toReaders;
    for (size_t row = 0; (toSelf || toReaders) && row < rows; ++row) {
        const uint64_t cells = watch_.FirstCells(static_cast<int>(row));
        if (!cells)
            continue;
        if (toSelf)
            written_[row] |= cells;
        for (Reader* r : readers_)
            if (!r->whole_)
                r->rows_[row] |= cells;
    }
    watch_.Clear(watch_.Width(), watch_.Height());
    WatchAgain();
}

bool CKeptPictures::WatchesWhole(const CImage* dest) const
{
    return watch_.IsWatching() && watch_.Picture() == static_cast<const CImageBase*>(dest) &&
           watch_.Width() == dest->width && watch_.Height() == dest->height;
}

// Watches one rectangle around the last painted pieces and the readers' places. Pieces at (0, 0,
// 10, 10) and (50, 20, 60, 30) give (0, 0, 60, 30).
void CKeptPictures::WatchAgain()
{
    CRect window(0, 0, 0, 0);
    auto add = [&](const CRect& r) {
        if (r.IsEmpty())
            return;
        window = window.IsEmpty() ? r
                                  : CRect(std::min(window.left, r.left), std::min(window.top, r.top),
                                          std::max(window.right, r.right), std::max(window.bottom, r.bottom));
    };
    for (const Drawn& d : last_)
        add(d.fills);
    for (const Reader* r : readers_)
        add(r->place_);
    watch_.Watch(window);
}

CKeptPictures::Reader::~Reader()
{
    if (painter_) {
        Leave();
        painter_->WatchAgain();
    }
}

// Needs a painter; the caller then changes painter_ or is being destroyed.
void CKeptPictures::Reader::Leave()
{
    std::vector<Reader*>& list = painter_->readers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// True means the reader's last drawing in r is still known and Written tells which cells were
// overwritten since; false means it must draw everything. A new painter, destination or rectangle
// gives false.
bool CKeptPictures::Reader::Begin(CKeptPictures* painter, const CImage* dest, const CRect& r)
{
    if (painter != painter_) {
        if (painter_)
            Leave();
        painter_ = painter;
        known_ = false;
        if (painter_)
            painter_->readers_.push_back(this);
    }
    if (!painter_ || !dest)
        return false;
    // Brings in pending writes before the answer, as Written reads only what has been gathered.
    painter_->Gather(true);
    const bool answer = known_ && !whole_ && dest == dest_ && r == place_ && painter_->WatchesWhole(dest);
    dest_ = dest;
    place_ = r;
    return answer;
}

uint64_t CKeptPictures::Reader::Written(int row) const
{
    // A row outside the record counts as fully written, so it is redrawn rather than wrongly kept.
    return row >= 0 && static_cast<size_t>(row) < rows_.size() ? rows_[static_cast<size_t>(row)] : ~uint64_t{0};
}

void CKeptPictures::Reader::End()
{
    if (!painter_ || !dest_)
        return;
    // The reader's own writes are news to everyone else; its own cells
    // start again.
    painter_->Gather(true);
    known_ = painter_->WatchesWhole(dest_);
    rows_.assign(static_cast<size_t>((dest_->height + kCellHeight - 1) / kCellHeight), 0);
    whole_ = false;
    painter_->WatchAgain();
}
