/*
 * Windows are drawn front to back against one class-wide table of free spans. InitClass sets the
 * table up, and ClearSBuffer must run before a frame's windows draw, because Draw takes spans out
 * and the clear gives them back. Init builds a window's picture and Redraw tiles its frame. Draw
 * then finds the key-coloured runs, tells the back buffer which cells are covered opaquely, and
 * copies the parts of its rows that are still free. Update offers events to the children first,
 * then moves the window with the mouse.
 */
#include "interface/Window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/PixelRows.h"
#include "interface/Input.h"
#include "session/Event.h"
#include "session/EventTypes.h"
#include "session/EventClasses.h"

CWindowsTiles* gpWindowsTiles16 = nullptr;
CWindowsTiles* gpWindowsTiles8 = nullptr;
CSBuffer CWindow::_SBuffer;

namespace {
// Indexed by CWindowsTiles::Piece, so the order must stay that of the enum: "cl" and "cr" are Left
// and Right.
const char* const kPieceNames[CWindowsTiles::Count] = {"b", "bl", "br", "c", "cl", "cr", "t", "tl", "tr"};

// The rows windows have taken spans from since the span buffer was last
// cleared, as a few ranges of rows (the windows of a frame lie apart, and
// the rows between them were never cut): every other row still holds its one
// free span, so the next clear frees these rows alone. Past the last range
// slot a range joins the last one, rows between included.
struct TakenRows {
    static constexpr int kRanges = 8;
    int first[kRanges];
    int last[kRanges];
    int count = 0;

    // Both ends are inclusive, and a range that touches a kept one joins it: 10 to 20 and then 21
    // to 30 become 10 to 30. Kept ranges are not joined with each other afterwards, so they may
    // overlap; freeing a row twice gives the same result.
    void Add(int from, int to)
    {
        for (int k = 0; k < count; ++k)
            if (from <= last[k] + 1 && to + 1 >= first[k]) {
                first[k] = std::min(first[k], from);
                last[k] = std::max(last[k], to);
                return;
            }
        if (count == kRanges) {
            first[count - 1] = std::min(first[count - 1], from);
            last[count - 1] = std::max(last[count - 1], to);
            return;
        }
        first[count] = from;
        last[count] = to;
        ++count;
    }
};
TakenRows gTaken;
}

CWindowsTiles::CWindowsTiles(int tile) : size(tile)
{
    CPalette* palette = CPalette::FindPalette("dialogue.act");
    for (int i = 0; i < Count; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "GFX/Interface/%s_%s.bmp", tile == 8 ? "win8" : "win", kPieceNames[i]);
        pieces[i] = new CSprite(file);
        pieces[i]->SetLocalPalette(palette);
    }
}

CWindowsTiles::~CWindowsTiles()
{
    for (CSprite*& p : pieces) {
        delete p;
        p = nullptr;
    }
}

// room_ is kept, so a buffer that has been widened stays wide through later resets.
void CSBuffer::Reset(int rows, int end)
{
    rows_ = std::max(rows, 0);
    end_ = end;
    // A row of no width has no free span.
    counts_.assign(static_cast<size_t>(rows_), end > 0 ? 1 : 0);
    spans_.assign(static_cast<size_t>(rows_) * room_, CSpan{0, 0});
    for (int r = 0; r < rows_; ++r)
        spans_[static_cast<size_t>(r) * room_] = CSpan{0, end};
}

// Rewriting the count and the first span is enough: what lies beyond a row's count is not read.
void CSBuffer::Free(int first, int last)
{
    last = std::min(last, rows_ - 1);
    for (int r = std::max(first, 0); r <= last; ++r) {
        counts_[static_cast<size_t>(r)] = end_ > 0 ? 1 : 0;
        spans_[static_cast<size_t>(r) * room_] = CSpan{0, end_};
    }
}

// Doubling once is enough for Take, since one cut adds at most one span to a row. Pointers into
// the old array, such as those from Spans, are invalid afterwards, which is why Take fetches its
// own again.
void CSBuffer::Widen()
{
    const int room = 2 * room_;
    std::vector<CSpan> wider(static_cast<size_t>(rows_) * room, CSpan{0, 0});
    for (int r = 0; r < rows_; ++r)
        std::memcpy(wider.data() + static_cast<size_t>(r) * room, spans_.data() + static_cast<size_t>(r) * room_,
                    static_cast<size_t>(counts_[static_cast<size_t>(r)]) * sizeof(CSpan));
    // spans_ and room_ must change together: a row starts at row * room_.
    spans_.swap(wider);
    room_ = room;
}

void CWindow::InitClass()
{
    // An end no back buffer has (its rows lie in no free span): the first
    // clear sizes the buffer to the back buffer.
    _SBuffer.Reset(1024, -1);
    gTaken = TakenRows();
}

void CWindow::ShutdownClass()
{
    _SBuffer = CSBuffer();
    gTaken = TakenRows();
}

void CWindow::ClearSBuffer()
{
    const int rows = std::max(CVideo::GetBackBufferHeight(), 0);
    // In bytes: a back buffer 800 pixels wide gives 1598, so the spans stop short of the last
    // pixel column, 799, and no window's picture is copied there.
    const int end = 2 * CVideo::GetBackBufferWidth() - 2;
    if (_SBuffer.Rows() != rows || _SBuffer.End() != end)
        _SBuffer.Reset(rows, end);
    else
        for (int k = 0; k < gTaken.count; ++k)
            _SBuffer.Free(gTaken.first[k], gTaken.last[k]);
    gTaken = TakenRows();
}

bool CWindow::IsCovered(int px, int py)
{
    if (px < 0 || py < 0 || px >= CVideo::GetBackBufferWidth() || py >= CVideo::GetBackBufferHeight())
        return false;
    if (py >= _SBuffer.Rows())
        return false;
    const int at = 2 * px;
    const CSpan* spans = _SBuffer.Spans(py);
    for (int i = 0, n = _SBuffer.Count(py); i < n; ++i)
        if (at >= spans[i].start && at <= spans[i].end)
            return false;
    return true;
}

CWindow::CWindow() = default;

// Moves the caller's point itself, not a copy. The right and bottom limits are applied last and
// win: 640 pixels wide on a screen of 800, x is first raised to 224, then set back to 160. With a
// null pos, Init chooses the place.
CWindow::CWindow(CPoint* pos, CPoint size, int tile)
{
    if (pos) {
        const int w = CVideo::GetBackBufferWidth(), h = CVideo::GetBackBufferHeight();
        if (pos->x < 224)
            pos->x = 224;
        if (pos->x + size.x > w)
            pos->x = w - size.x;
        if (pos->y < 32)
            pos->y = 32;
        if (pos->y + size.y > h)
            pos->y = h - size.y;
    }
    Init(pos, size, tile);
}

CWindow::~CWindow()
{
    delete children;
    delete picture;
    if (_pLastWindow == this)
        _pLastWindow = nullptr;
}

// May be called again: the old child list and picture are replaced. Called from the constructor,
// the virtual Redraw at the end is CWindow's own, so a subclass has to draw its contents itself
// once it is constructed.
void CWindow::Init(CPoint* pos, CPoint size, int tile)
{
    dragging = 0;
    tileSize = tile == 8 ? 8 : 16;
    tiles = tileSize == 16 ? gpWindowsTiles16 : gpWindowsTiles8;
    delete children;
    children = new CSpriteList();
    // Whole tiles, at least three each way so that a centre fits between the borders: with
    // 16-pixel tiles 100 becomes 96, and 20 becomes 48.
    width = std::max(size.x, 3 * tileSize) / tileSize * tileSize;
    height = std::max(size.y, 3 * tileSize) / tileSize * tileSize;
    delete picture;
    picture = new CImage(width, height, 16, IMAGE_SYSTEM);
    if (pos) {
        x = pos->x;
        y = pos->y;
    } else {
        // Windows without a place cascade by 8 pixels each way from (200, 100) to (400, 300), then
        // start over. The next place is settled before y is lifted below, so a tall window does
        // not disturb the cascade.
        x = _CenterPos.x;
        y = _CenterPos.y;
        _CenterPos = CPoint(_CenterPos.x + 8, _CenterPos.y + 8);
        if (_CenterPos.x > 400)
            _CenterPos = CPoint(200, 100);
        if (y + size.y > 500)
            y = 500 - size.y;
    }
    Redraw();
    _pLastWindow = this;
}

// Leaves a column and a row free at the far edges: 96 pixels wide on a screen of 800, x is at most
// 703 and the window ends at column 798, where the free spans end too.
void CWindow::SetWithinScreen()
{
    const int w = CVideo::GetBackBufferWidth(), h = CVideo::GetBackBufferHeight();
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (x > w - width - 1)
        x = w - width - 1;
    if (y > h - height - 1)
        y = h - height - 1;
}

bool CWindow::isWithin(int px, int py) const
{
    return x <= px && px <= x + width && y <= py && py <= y + height;
}

// Paints over the whole picture, so contents drawn earlier are lost and must be drawn again after
// it. Init made the sides multiples of the tile, so the pieces meet exactly: at 96 wide with
// 16-pixel tiles the corners lie at 0 and 80, the edge pieces at 16 to 64.
void CWindow::Redraw()
{
    if (!tiles || !picture)
        return;
    const int t = tileSize;
    const int columns = width / t, rows = height / t;
    auto put = [&](int piece, int px, int py) {
        CSprite* s = tiles->pieces[piece];
        if (!s)
            return;
        // The pieces are shared by the windows of one tile size, so destination and clipping are
        // set anew for each piece put.
        s->SetDestinationImage(picture);
        s->SetClippingArea(0, 0, width, height);
        s->MoveTo(px, py);
        s->Draw(kDrawPassMap);
    };
    put(CWindowsTiles::TopLeft, 0, 0);
    put(CWindowsTiles::TopRight, width - t, 0);
    for (int i = 1; i <= columns - 2; ++i)
        put(CWindowsTiles::Top, i * t, 0);
    put(CWindowsTiles::BottomLeft, 0, height - t);
    put(CWindowsTiles::BottomRight, width - t, height - t);
    for (int i = 1; i <= columns - 2; ++i)
        put(CWindowsTiles::Bottom, i * t, height - t);
    for (int j = 1; j <= rows - 2; ++j) {
        put(CWindowsTiles::Left, 0, j * t);
        put(CWindowsTiles::Right, width - t, j * t);
        for (int i = 1; i <= columns - 2; ++i)
            put(CWindowsTiles::Centre, i * t, j * t);
    }
}

namespace {

constexpr int kCellWidth = CDrawnArea::kCellWidth;
constexpr int kCellHeight = CDrawnArea::kCellHeight;
constexpr int kWordBits = 64;

}  // namespace

// Alternates between the next key pixel and the next other one, so the runs come out sorted,
// disjoint and non-empty: key, key, other, key gives [0, 2) and [3, 4).
void CWindow::ScanRow(const uint16_t* row, int r, uint16_t key)
{
    std::vector<KeyRun>& runs = keyRuns_[static_cast<size_t>(r)];
    runs.clear();
    dense_[static_cast<size_t>(r)] = 0;
    ++rescanned_;
    for (int at = pixelrows::NextKey(row, 0, width, key); at < width;) {
        const int end = pixelrows::NextOther(row, at, width, key);
        // A 17th run makes the row dense. Its list is then empty, as it is for a fully opaque row,
        // so dense_ must be tested before the runs are trusted.
        if (static_cast<int>(runs.size()) == kMaxRuns) {
            runs.clear();
            dense_[static_cast<size_t>(r)] = 1;
            return;
        }
        runs.push_back(KeyRun{at, end});
        at = end < width ? pixelrows::NextKey(row, end, width, key) : width;
    }
}

void CWindow::FindKeyRuns(const unsigned char* pixels, uint16_t key)
{
    rescanned_ = 0;
    auto row = [&](int r) {
        return reinterpret_cast<const uint16_t*>(pixels + static_cast<size_t>(r) * picture->pitch);
    };
    // A picture another area records, or none yet, is searched whole; so is
    // a new picture or one of another size.
    const bool mine = written_.Picture() == picture && !written_.IsWhole() && written_.Width() == picture->width &&
                      written_.Height() == picture->height && keyRuns_.size() == static_cast<size_t>(height);
    if (!mine) {
        keyRuns_.resize(static_cast<size_t>(height));
        dense_.assign(static_cast<size_t>(height), 0);
        for (int r = 0; r < height; ++r)
            ScanRow(row(r), r, key);
        // A recorder that belongs to someone else is left in place; the picture is then searched
        // whole at each draw.
        if (!picture->GetDrawnArea() || picture->GetDrawnArea() == &written_)
            picture->AttachDrawnArea(&written_);
    } else if (!written_.IsEmpty()) {
        // The runs come in row order, several to a row of cells: a row is
        // searched once.
        int below = 0;
        for (const CRect& r : written_.Runs()) {
            for (int pr = std::max(r.top, below); pr < std::min<int>(r.bottom, height); ++pr)
                ScanRow(row(pr), pr, key);
            below = std::max<int>(below, r.bottom);
        }
    }
    // Starts the record afresh, so that the next draw searches only rows written from here on.
    if (written_.Picture() == picture)
        written_.Clear(picture->width, picture->height);
}

// Rows are rounded inwards to whole cells: were cells 16 rows high, rows 10 to 50 would give r0 =
// 1 and r1 = 3, that is rows 16 to 47. Needs the runs from FindKeyRuns, and the spans as they are
// before this window takes its own.
void CWindow::KeepOpaqueCells(CImage* back, int first, int last)
{
    opaqueCells_ = 0;
    // Whole cells of the back buffer inside the window's rows, each kept
    // from the map's waiting copy when every pixel of it is the window's to
    // write and none of those is key-coloured: nothing of the map shows
    // there. Rows of cells with the same cells go as one rectangle a run.
    const int r0 = (first + kCellHeight - 1) / kCellHeight, r1 = (last + 1) / kCellHeight;
    uint64_t block = 0;
    int blockTop = r0;
    auto keep = [&](int bottom) {
        for (uint64_t rest = block; rest != 0;) {
            const int c0 = __builtin_ctzll(rest);
            int c1 = c0;
            // The bound comes first because shifting a 64-bit value by 64 is undefined.
            while (c1 < kWordBits && ((rest >> c1) & 1) != 0)
                ++c1;
            rest &= ~CDrawnArea::FirstCellBits(c0, c1);
            opaqueCells_ += (c1 - c0) * (bottom - blockTop);
            back->Keep(CRect(c0 * kCellWidth, blockTop * kCellHeight, c1 * kCellWidth, bottom * kCellHeight));
        }
    };
    for (int cr = r0; cr < r1; ++cr) {
        int left = x, right = std::min(x + width, back->width);
        uint64_t keys = 0;
        for (int row = cr * kCellHeight; row < (cr + 1) * kCellHeight && left < right; ++row) {
            // A window in front of this one on the row (drawn already, so
            // the copy under it is made): the row's cells are left alone.
            const size_t pr = static_cast<size_t>(row - y);
            // A count other than 1 means the row is split or used up. Emptying the range makes the
            // opaque set 0 for this row of cells.
            if (_SBuffer.Count(row) != 1 || dense_[pr]) {
                right = left;
                break;
            }
            const CSpan free = _SBuffer.Spans(row)[0];
            left = std::max(left, free.start / 2);
            right = std::min(right, free.end / 2);
            for (const KeyRun& k : keyRuns_[pr])
                keys |= CDrawnArea::FirstCellBits((x + k.from) / kCellWidth, (x + k.to - 1) / kCellWidth + 1);
        }
        // Window edges round inwards and key runs outwards. Were cells 32 wide, a range of 40 to
        // 200 would hold cells 2 to 5; a key run over columns 100 to 130 strikes out 3 and 4,
        // leaving 2 and 5.
        const uint64_t whole = CDrawnArea::FirstCellBits((left + kCellWidth - 1) / kCellWidth, right / kCellWidth);
        const uint64_t opaque = left < right ? whole & ~keys : 0;
        if (opaque != block) {
            keep(cr);
            block = opaque;
            blockTop = cr;
        }
    }
    // A block is handed over only when the set of cells changes, so the last one is still waiting
    // here.
    keep(r1);
}

// With x = 100, from = 110 and to = 150, at is 10 and end is 50. A key run [20, 30) then means
// columns 10 to 19 are copied, 20 to 29 darkened and 30 to 49 copied.
void CWindow::CopyRow(uint16_t* dRow, const uint16_t* sRow, int r, int from, int to, uint16_t key,
                      uint16_t quarter) const
{
    // Screen columns from to `to`; the opaque parts are copied, the map
    // under key-coloured parts darkened to a quarter where it stands.
    int at = from - x;
    const int end = to - x;
    uint16_t* d = dRow + x;
    if (dense_[static_cast<size_t>(r)]) {
        pixelrows::CopyDarkeningKey(d + at, sRow + at, end - at, key, quarter);
        return;
    }
    for (const KeyRun& k : keyRuns_[static_cast<size_t>(r)]) {
        if (k.to <= at)
            continue;
        if (k.from >= end)
            break;
        const int a = std::max(k.from, at), b = std::min(k.to, end);
        if (a > at)
            std::memcpy(d + at, sRow + at, static_cast<size_t>(a - at) * 2);
        // Darkens what the back buffer already holds, so a pixel must come here once a frame. Take
        // ensures that by handing out free parts alone, even where windows overlap.
        pixelrows::Quarter(d + a, b - a, quarter);
        at = b;
    }
    if (end > at)
        std::memcpy(d + at, sRow + at, static_cast<size_t>(end - at) * 2);
}

int CWindow::Draw(CGXDrawType type)
{
    CImage* back = pBackBuffer;
    if (!back || !picture)
        return 0;
    const int H = back->height;
    if (y >= H - 1 || y + height < 1)
        return 0;
    // Rows above the screen are skipped: picture row = screen row - y.
    const int first = std::max(y, 0);
    // Inclusive, and at most H - 2: the back buffer's bottom row is left out, like its last
    // column.
    const int last = std::min(y + height, H - 1) - 1;
    const int rows = std::min(last, _SBuffer.Rows() - 1);
    const uint16_t key = TrueToHigh(35, 35, 35);
    const uint16_t quarter = TrueToHigh(63, 63, 63);
    unsigned char* src = picture->LockToRead();
    const bool drawn = src && first <= rows && picture->width >= width && picture->height >= height;
    if (drawn) {
        FindKeyRuns(src, key);
        // Before the lock, which makes the map's copy under the window.
        KeepOpaqueCells(back, first, rows);
    }
    unsigned char* dst = back->Lock(CRect(x, first, x + width, rows + 1));
    if (drawn && dst) {
        // Rows cut by Take but not recorded here would stay cut after the next ClearSBuffer,
        // leaving holes in later frames.
        gTaken.Add(first, rows);
        const int L = 2 * x, R = 2 * (x + width);
        for (int row = first; row <= rows; ++row) {
            auto* dRow = reinterpret_cast<uint16_t*>(dst + static_cast<size_t>(row) * back->pitch);
            auto* sRow = reinterpret_cast<const uint16_t*>(src + static_cast<size_t>(row - y) * picture->pitch);
            _SBuffer.Take(row, L, R, [&](int a, int b) __attribute__((always_inline)) {
                CopyRow(dRow, sRow, row - y, a / 2, b / 2, key, quarter);
            });
        }
    }
    if (children)
        children->Draw(type);
    if (dst)
        back->Unlock();
    if (src)
        picture->Unlock();
    return 0;
}

// Answers 0 when the event is not used, 1 to close-all unless held, 2 to a press inside the window
// and 3 to other mouse events it uses; a child's non-zero answer is passed on as it is.
int CWindow::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    const int type = static_cast<int>(event->GetType());
    if (type == _CGXEVT_CLOSEALLWINDOWS_)
        return held ? 0 : 1;
    if (children) {
        const int r = children->Update(event);
        if (r != 0) {
            // This return skips the check at the end of the method, so a released button has to
            // end the drag here as well.
            if (!CInput::LeftButtonHold())
                dragging = 0;
            return r;
        }
    }
    const CPoint m = CInput::MousePosition();
    int answer = 0;
    if (type == _CGXEVT_MOUSELBHELD_ && dragging && CInput::LeftButtonHold()) {
        const int w = GetBackBufferWidth(), h = GetBackBufferHeight();
        // Keeps the grabbed point under the pointer: pressed at 130 on a window at 100, grabX is
        // 30, and a pointer at 250 puts x at 220. The screen limits are applied after that.
        x = m.x - grabX;
        y = m.y - grabY;
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
        if (x > w - width - 1)
            x = w - width - 1;
        if (y > h - height - 1)
            y = h - height - 1;
        answer = 3;
    }
    if (isWithin(m.x, m.y)) {
        switch (type) {
        case _CGXEVT_MOUSELBUP_:
            answer = 3;
            dragging = 0;
            break;
        case _CGXEVT_MOUSEMOVE_:
        case _CGXEVT_MOUSELBDOUBLECLICK_:
            answer = 3;
            break;
        case _CGXEVT_MOUSELBDOWN_:
            answer = 2;
            if (CInput::LeftButtonHold()) {
                dragging = 1;
                grabX = m.x - x;
                grabY = m.y - y;
            }
            break;
        default:
            break;
        }
    }
    // Also ends a drag whose button was released outside the window, where the switch above is not
    // reached.
    if (!CInput::LeftButtonHold())
        dragging = 0;
    return answer;
}
