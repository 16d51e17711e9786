// The drawing primitives of CImage: one-pixel and soft lines, rectangle
// tints, flat, Gouraud and texture-mapped triangles, and the mask toolkit
// (outline lines, XOR fill). Every routine stays inside its picture: end
// points and rectangles are clamped to it, spans are cut at its edges.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "graphics/DrawnArea.h"
#include "graphics/ImageBase.h"
#include "graphics/PixelRows.h"

namespace {

// The lower bound is tested first and nothing checks that lo is at most hi. Callers turn empty
// pictures away beforehand: with a width of 0, Clamp(5, 0, -1) would give -1, a column before the
// row.
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Shared by every Gouraud triangle: index 0 holds the left crossing and index 1 the right crossing
// of each picture row. DrawGouraudTriangle resets the rows it uses, so only one triangle can be in
// preparation at a time.
ScanlineData gScanlines[2][1280];

// Calls plot(x, y) for the pixels of a line as the one-pixel line draws them
// (see DrawLine16); kind tells the walk: 0 horizontal, 1 vertical, 2 steep,
// 3 shallow, and diagonal whether the step was diagonal.
template <class Plot>
void WalkLine(CPoint from, CPoint to, Plot plot)
{
    int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    int sx = Sign(to.x - from.x), sy = Sign(to.y - from.y);
    int x = from.x, y = from.y;
    // Horizontal lines run from the smaller x to the larger whatever the direction given, and the
    // right end is not plotted. Swapping the end points therefore changes nothing here, unlike in
    // the vertical case, which starts at from and leaves out to.
    if (dy == 0) {
        int lo = from.x < to.x ? from.x : to.x, hi = from.x < to.x ? to.x : from.x;
        for (int i = lo; i < hi; ++i)
            plot(i, y, 0, false);
        return;
    }
    if (dx == 0) {
        for (int i = 0; i < dy; ++i, y += sy)
            plot(x, y, 1, false);
        return;
    }
    // Steep lines step before they plot, so from is left out and to is the last pixel. From (0,0)
    // to (2,5), e starts at 3 and the pixels are (0,1), (1,2), (1,3), (1,4), (2,5), with diagonal
    // steps at (1,2) and (2,5).
    if (dx < dy) {
        int e = dy - dx;
        int diagonals = 0;
        while (diagonals < dx) {
            e -= dx;
            bool diag = e < 0;
            if (diag) {
                x += sx;
                y += sy;
                e += dy;
                ++diagonals;
            } else {
                y += sy;
            }
            plot(x, y, 2, diag);
        }
        return;
    }
    // Lines at 45 degrees come here too and step diagonally each time. The walk takes dx - 1 steps
    // and leaves out both ends: (0,0) to (5,2) plots (1,0), (2,1), (3,1), (4,1).
    int e = dx - dy;
    for (int i = 0; i < dx - 1; ++i) {
        e -= dy;
        bool diag = e < 0;
        if (diag) {
            x += sx;
            y += sy;
            e += dx;
        } else {
            x += sx;
        }
        plot(x, y, 3, diag);
    }
}

// Moves each channel of q half of the way to c. The shift rounds the difference down, so 5 towards
// 10 and 10 towards 5 both give 7. A pixel already equal to c stays as it is, and in RGB555 the
// unused top bit of q is kept.
inline uint16_t HalfWay(uint16_t q, uint16_t c, bool is565)
{
    int gmask = is565 ? 63 : 31, rs = is565 ? 11 : 10;
    int qb = q & 31, qg = (q >> 5) & gmask, qr = (q >> rs) & 31;
    int cb = c & 31, cg = (c >> 5) & gmask, cr = (c >> rs) & 31;
    qb += (cb - qb) >> 1;
    qg += (cg - qg) >> 1;
    qr += (cr - qr) >> 1;
    uint16_t top = is565 ? 0 : (q & 0x8000);
    return static_cast<uint16_t>(top | (qr << rs) | (qg << 5) | qb);
}

}  // namespace

// ---- Lines -----------------------------------------------------------------

void CImage::DrawLine16(CPoint from, CPoint to)
{
    if (bytesPerPixel != 2 || width <= 0 || height <= 0)
        return;
    // The end points are clamped, not clipped along the line, so a line that leaves the picture
    // changes its slope. In return WalkLine stays between two points inside the picture, and the
    // plot below needs no test of its own.
    from.x = Clamp(from.x, 0, width - 1);
    to.x = Clamp(to.x, 0, width - 1);
    from.y = Clamp(from.y, 0, height - 1);
    to.y = Clamp(to.y, 0, height - 1);
    // Right and bottom of a rectangle are exclusive, hence the + 1. The rectangle has to cover
    // each pixel the walk writes, because it is what the lock passes on as written.
    unsigned char* p = Lock(CRect(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
                                  std::max(from.y, to.y) + 1));
    if (!p)
        return;
    const int pp = pitch / 2;
    auto* px = reinterpret_cast<uint16_t*>(p);
    WalkLine(from, to, [&](int x, int y, int, bool) { px[static_cast<ptrdiff_t>(y) * pp + x] = lineColor; });
    Unlock();
}

// Draws the line in lineColor and blends the four neighbours of each of its pixels half way to
// that colour. Neighbours shared by two line pixels are blended twice and end about three quarters
// of the way.
void CImage::DrawLine16Aliased(CPoint from, CPoint to)
{
    if (bytesPerPixel != 2 || width < 2 || height < 2)
        return;
    // The lower limit of 1 keeps the line off the first row and column; the size test above
    // guarantees that the range from 1 to width - 1 is not empty. The halo can still reach past
    // the last row or column, which blend checks.
    from.x = Clamp(from.x, 1, width - 1);
    to.x = Clamp(to.x, 1, width - 1);
    from.y = Clamp(from.y, 1, height - 1);
    to.y = Clamp(to.y, 1, height - 1);
    unsigned char* p = Lock();
    if (!p)
        return;
    const int pp = pitch / 2;
    const bool is565 = CVideo::_RGBFormat == RGB_565;
    auto* px = reinterpret_cast<uint16_t*>(p);
    auto blend = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;  // the halo of an edge pixel stops at the picture's edge
        uint16_t& d = px[static_cast<ptrdiff_t>(y) * pp + x];
        d = HalfWay(d, lineColor, is565);
    };
    // Touches only the neighbours, never (x, y) itself. A neighbour that is already a line pixel
    // keeps its colour, since HalfWay of lineColor with itself changes nothing.
    auto halo = [&](int x, int y) {
        blend(x, y - 1);
        blend(x, y + 1);
        blend(x - 1, y);
        blend(x + 1, y);
    };
    WalkLine(from, to, [&](int x, int y, int kind, bool) {
        if (kind <= 1) {
            px[static_cast<ptrdiff_t>(y) * pp + x] = lineColor;
            halo(x, y);
        } else {
            halo(x, y);
            px[static_cast<ptrdiff_t>(y) * pp + x] = lineColor;
        }
    });
    Unlock();
}

// ---- Rectangle tints -------------------------------------------------------
// The rectangle is clamped to the picture drawn into.

void CImage::HalfIntensity(CRect* rect)
{
    if (!rect || bytesPerPixel != 2 || width <= 0 || height <= 0)
        return;
    int top = Clamp(rect->top, 0, height - 1), bottom = Clamp(rect->bottom, 1, height);
    // Both edges are rounded down to even columns: a rectangle from 3 to 9 darkens columns 2 to 7.
    // In a picture one pixel wide, right becomes 0 and the band is empty.
    int left = Clamp(rect->left, 0, width - 1) & ~1, right = Clamp(rect->right, 1, width) & ~1;
    // Shifting a pixel right by one halves all channels at once but drops the lowest bit of each
    // into the channel below; the mask clears those bits. In RGB565, 0xFFFF becomes 0x7FFF and
    // then 0x7BEF: red 15, green 31, blue 15.
    const uint16_t mask = CVideo::_RGBFormat == RGB_565 ? 0x7BEF : 0x3DEF;
    if (deferredInto && inMemory) {
        // A copy deferred into this picture halves what waits under the
        // band as it makes it, in one pass; the lock's other duties first.
        const CRect band(left, top, right, bottom);
        ReportWritten(band);
        // The copy waiting to read from this picture must be made before the band is halved, or it
        // would pick up the darkened pixels.
        if (deferredFrom)
            deferredFrom->Settle();
        deferredInto->Halve(band, mask);
        // This path never locked the picture, so it must not reach the Unlock below.
        return;
    }
    unsigned char* p = Lock(CRect(left, top, right, bottom));
    if (!p)
        return;
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * pitch);
        pixelrows::Half(row + left, right - left, mask);
    }
    Unlock();
}

// Replaces each channel by its _Alphatab entry for the given level. The table has 32 columns per
// row, so the level is clamped to 0 to 31 to keep channel x 32 + level in the channel's own row.
void CImage::GammaRect(CRect* rect, int level)
{
    if (!rect || bytesPerPixel != 2 || width <= 0 || height <= 0)
        return;
    level = Clamp(level, 0, 31);
    int top = Clamp(rect->top, 0, height - 1), bottom = Clamp(rect->bottom, 1, height);
    int left = Clamp(rect->left, 0, width - 1) & ~1, right = Clamp(rect->right, 1, width) & ~1;
    unsigned char* p = Lock(CRect(left, top, right, bottom));
    if (!p)
        return;
    const bool is565 = CVideo::_RGBFormat == RGB_565;
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = left; x < right; ++x) {
            uint16_t d = row[x];
            int b = d & 31;
            // The table takes 5-bit values, so RGB565 green loses its lowest bit: 62 and 63 both
            // look up 31. The result goes back shifted by 6, which leaves that bit 0.
            int g = is565 ? (d >> 6) & 31 : (d >> 5) & 31;
            int r = is565 ? (d >> 11) & 31 : (d >> 10) & 31;
            b = _Alphatab[b * 32 + level];
            g = _Alphatab[g * 32 + level];
            r = _Alphatab[r * 32 + level];
            row[x] = is565 ? static_cast<uint16_t>((r << 11) | (g << 6) | b)
                           : static_cast<uint16_t>((r << 10) | (g << 5) | b);
        }
    }
    Unlock();
}

// Multiplies the channels by their own factors: f1 blue, f2 green, f3 red. Unlike the other tints
// it does not round to even columns, and the limits below leave the last row and column of the
// picture untouched.
void CImage::ColorRect(CRect* rect, float f1, float f2, float f3)
{
    if (!rect || bytesPerPixel != 2 || width < 2 || height < 2)
        return;
    int top = Clamp(rect->top, 0, height - 2), bottom = Clamp(rect->bottom, 1, height - 1);
    int left = Clamp(rect->left, 0, width - 2), right = Clamp(rect->right, 1, width - 1);
    unsigned char* p = Lock(CRect(left, top, right, bottom));
    if (!p)
        return;
    const bool is565 = CVideo::_RGBFormat == RGB_565;
    const int gmax = is565 ? 63 : 31, rs = is565 ? 11 : 10;
    // The negated test also turns a NaN product into 0, and the upper limit is tested before the
    // conversion, so a huge factor cannot overflow the int. With a maximum of 31, 20 x 1.5 gives
    // 30 and 20 x 2 gives 31.
    auto scaleChannel = [](int v, float f, int max) {
        float r = static_cast<float>(v) * f;
        if (!(r > 0.0f))
            return 0;
        int i = r >= static_cast<float>(max) ? max : static_cast<int>(r);
        return i;
    };
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = left; x < right; ++x) {
            uint16_t d = row[x];
            int b = scaleChannel(d & 31, f1, 31);
            int g = scaleChannel((d >> 5) & gmax, f2, gmax);
            int r = scaleChannel((d >> rs) & 31, f3, 31);
            uint16_t top15 = is565 ? 0 : (d & 0x8000);
            row[x] = static_cast<uint16_t>(top15 | (r << rs) | (g << 5) | b);
        }
    }
    Unlock();
}

// ---- Triangles -------------------------------------------------------------

void CImage::FlatTriangle(int x0, int y0, int x1, int y1, int x2, int y2, unsigned char index)
{
    if (bytesPerPixel != 1 || width <= 0 || height <= 0)
        return;
    CPoint v[3] = {CPoint(x0, y0), CPoint(x1, y1), CPoint(x2, y2)};
    // Stable sort by y.
    if (v[1].y < v[0].y)
        std::swap(v[0], v[1]);
    if (v[2].y < v[1].y) {
        std::swap(v[1], v[2]);
        if (v[1].y < v[0].y)
            std::swap(v[0], v[1]);
    }
    // The x step per row in 16.16 fixed point, held in 64 bits so that large coordinates do not
    // overflow. Between vertices in one row there is nothing to divide by, and the whole distance
    // is returned.
    auto slope = [](const CPoint& a, const CPoint& b) -> int64_t {
        int64_t d = static_cast<int64_t>(b.x - a.x) * 65536;
        return b.y == a.y ? d : d / (b.y - a.y);
    };
    const CPoint &top = v[0], &mid = v[1], &bot = v[2];
    int64_t sTM = slope(top, mid), sMB = slope(mid, bot), sTB = slope(top, bot);
    unsigned char* p = Lock();
    if (!p)
        return;
    auto span = [&](int y, int64_t a, int64_t b) {
        if (y < 0 || y >= height)
            return;
        int64_t lo = a < b ? a : b, hi = a < b ? b : a;
        int64_t left = lo >> 16;
        if (left < 0 || left >= width)
            return;
        // The length comes from the distance between the edges, not from the right edge's own
        // column, and is at least one pixel. Edges at 2.5 and 5.25 are 2.75 apart, which gives 3
        // pixels, columns 2 to 4.
        int64_t n = ((hi - lo) >> 16) + 1;
        int64_t right = left + n - 1;
        if (right >= width)
            right = width - 1;  // spans are cut at the picture's width
        unsigned char* row = p + static_cast<ptrdiff_t>(y) * pitch;
        for (int64_t x = right; x >= left; --x)
            row[x] = index;
    };
    int64_t xa = static_cast<int64_t>(top.x) * 65536, xb = xa;
    for (int y = top.y; y < mid.y; ++y) {
        span(y, xa, xb);
        xa += sTM;
        xb += sTB;
    }
    // Only the short edge restarts at the middle vertex; xb carries on down the long edge from
    // where the upper half left it.
    xa = static_cast<int64_t>(mid.x) * 65536;
    if (top.y == mid.y)
        xb = static_cast<int64_t>(top.x) * 65536 + sTB;
    for (int y = mid.y; y < bot.y; ++y) {
        span(y, xa, xb);
        xa += sMB;
        xb += sTB;
    }
    Unlock();
}

// Records one triangle side in edge: for each row it crosses, the x and the 16.16 intensity. A
// later side overwrites the rows it shares with an earlier one, so the order of the calls decides
// which value stays.
void CImage::SetupGouraudLine(ScanlineData* edge, CPoint& p0, CPoint& p1, int i0, int i1)
{
    if ((p0.x < 0 && p1.x < 0) || (p0.x > width && p1.x > width) || (p0.y < 0 && p1.y < 0) ||
        (p0.y > height && p1.y > height))
        return;
    auto put = [&](int row, int x, int intensity) {
        if (row >= 0 && row < 1280) {
            edge[row].x = x;
            edge[row].intensity = intensity;
        }
    };
    // A horizontal side has no rows to step through, so only its first point is recorded.
    if (p0.y == p1.y) {
        put(p0.y, p0.x, i0 << 16);
        return;
    }
    const CPoint& up = p0.y < p1.y ? p0 : p1;
    const CPoint& lo = p0.y < p1.y ? p1 : p0;
    int iu = p0.y < p1.y ? i0 : i1, il = p0.y < p1.y ? i1 : i0;
    int n = lo.y - up.y;
    int64_t x = static_cast<int64_t>(up.x) * 65536, xs = static_cast<int64_t>(lo.x - up.x) * 65536 / n;
    int64_t in = static_cast<int64_t>(iu) * 65536, is = static_cast<int64_t>(il - iu) * 65536 / n;
    // From (10,0) to (0,4) the step is -2.5, and the rows get x 10, 7, 5, 2 and 0. The last row is
    // stored from the end point itself, so truncation in the steps never shifts the vertex.
    for (int r = 0; r < n; ++r) {
        put(up.y + r, static_cast<int>(x >> 16), static_cast<int>(in));
        x += xs;
        in += is;
    }
    put(lo.y, lo.x, il << 16);
}

// Colours the rows top to bottom, both included, by looking up the interpolated intensity in
// table. The index is clamped to 0 to 255, so table must hold 256 entries; without a table nothing
// is drawn.
void CImage::FillScanlineBuffer(ScanlineData (*buf)[1280], int top, int bottom, unsigned short* table)
{
    unsigned char* p = Lock();
    if (!p || !table)
        return Unlock();
    for (int y = top; y <= bottom && y < height && y < 1280; ++y) {
        if (y < 0)
            continue;
        const ScanlineData& l = buf[0][y];
        const ScanlineData& r = buf[1][y];
        // Skips rows that no side reached, and also rows whose sides are crossed, as when the
        // vertices come in the reverse order.
        if (l.x >= r.x)
            continue;
        int x0 = Clamp(l.x, 0, width), x1 = Clamp(r.x, 0, width);
        int64_t step = (static_cast<int64_t>(r.intensity) - l.intensity) / (r.x - l.x);
        // If the left end is cut at column 0, the intensity is moved on by the columns skipped, so
        // the visible part keeps its shading.
        int64_t in = l.intensity + step * (x0 - l.x);
        auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = x0; x < x1; ++x, in += step)
            row[x] = table[Clamp(static_cast<int>(in >> 16), 0, 255)];
    }
    Unlock();
}

// Halves the pixels between the edges with the same shift and mask as HalfIntensity and ignores
// the intensities. The offset goes unused here because the vertices were moved before the edges
// were built.
void CImage::ShadowScanlineBuffer(ScanlineData (*buf)[1280], int top, int bottom, CPoint&)
{
    unsigned char* p = Lock();
    if (!p)
        return;
    const uint16_t mask = CVideo::_RGBFormat == RGB_565 ? 0x7BEF : 0x3DEF;
    for (int y = top; y <= bottom && y < height && y < 1280; ++y) {
        if (y < 0)
            continue;
        const ScanlineData& l = buf[0][y];
        const ScanlineData& r = buf[1][y];
        if (l.x >= r.x)
            continue;
        int x0 = Clamp(l.x, 0, width), x1 = Clamp(r.x, 0, width);
        auto* row = reinterpret_cast<uint16_t*>(p + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = x0; x < x1; ++x)
            row[x] = static_cast<uint16_t>((row[x] >> 1) & mask);
    }
    Unlock();
}

// With a zero offset this draws the shaded triangle; any other offset moves the vertices and
// darkens what lies there instead, and table is not used. Corners (0,0), (0,10), (10,10) in that
// order fill row 5 from column 0 to 4; (0,0), (10,10), (0,10) draws nothing.
void CImage::DrawGouraudTriangle(CPoint& p, CPoint& q, CPoint& t, int ip, int iq, int it, unsigned short* table,
                                 CPoint offset)
{
    // gScanlines has one entry per picture row, 1280 in all, and the reset loop below writes to it
    // without a bounds check.
    if (height > 1280 || bytesPerPixel != 2 || width <= 0 || height <= 0)
        return;
    CPoint v[3] = {p + offset, q + offset, t + offset};
    int in[3] = {ip, iq, it};
    for (auto& c : v) {
        c.x = Clamp(c.x, 0, width - 1);
        c.y = Clamp(c.y, 0, height - 1);
    }
    int top = v[0].y, bottom = v[0].y, left = v[0].x, right = v[0].x;
    for (auto& c : v) {
        top = c.y < top ? c.y : top;
        bottom = c.y > bottom ? c.y : bottom;
        left = c.x < left ? c.x : left;
        right = c.x > right ? c.x : right;
    }
    // A triangle wholly above or left of the picture has been clamped flat onto row 0 or column 0,
    // and is dropped here.
    if (bottom < 1 || top >= height || right < 1 || left >= width)
        return;
    // The walk starts at the topmost vertex, the leftmost one on a tie, and keeps the caller's
    // cyclic order from there.
    int first = 0;
    for (int i = 1; i < 3; ++i)
        if (v[i].y < v[first].y || (v[i].y == v[first].y && v[i].x < v[first].x))
            first = i;
    // Rows not reached by an edge stay empty (left not before right).
    for (int y = top; y <= bottom; ++y) {
        gScanlines[0][y] = {0, 0};
        gScanlines[1][y] = {0, 0};
    }
    int a = first, b = (first + 1) % 3, c = (first + 2) % 3;
    // The side leaving the top vertex is the left edge and the side returning to it the right one.
    // The middle side continues the left edge if it runs downwards, otherwise it belongs to the
    // right.
    SetupGouraudLine(gScanlines[0], v[a], v[b], in[a], in[b]);
    SetupGouraudLine(v[b].y < v[c].y ? gScanlines[0] : gScanlines[1], v[b], v[c], in[b], in[c]);
    SetupGouraudLine(gScanlines[1], v[c], v[a], in[c], in[a]);
    if (offset.x == 0 && offset.y == 0)
        FillScanlineBuffer(gScanlines, top, bottom, table);
    else
        ShadowScanlineBuffer(gScanlines, top, bottom, offset);
}

// Draws a triangle into an 8-bit picture, stepping x, u and v down the edges in 16.16 and
// interpolating u and v across each row. The caller's STexture is sorted in place, so its vertices
// may come back in another order.
void CImage::FlatTexture(STexture* t)
{
    if (!t || !t->texture || bytesPerPixel != 1 || width <= 0 || height <= 0)
        return;
    CImage* tex = t->texture;
    if (tex->bytesPerPixel != 1 || tex->width <= 0 || tex->height <= 0)
        return;
    // Sort the vertices by y, their texture coordinates with them.
    auto swapV = [&](int i, int j) {
        std::swap(t->x[i], t->x[j]);
        std::swap(t->y[i], t->y[j]);
        std::swap(t->u[i], t->u[j]);
        std::swap(t->v[i], t->v[j]);
    };
    if (t->y[1] < t->y[0])
        swapV(0, 1);
    if (t->y[2] < t->y[1]) {
        swapV(1, 2);
        if (t->y[1] < t->y[0])
            swapV(0, 1);
    }
    struct Edge {
        int64_t x, u, v, dx, du, dv;
    };
    auto makeEdge = [&](int a, int b) {
        int dy = t->y[b] - t->y[a];
        // An edge within one row gets a divisor of 1 to avoid dividing by zero. Its steps are
        // never used, as the loop over its rows does not run.
        int64_t div = dy == 0 ? 1 : dy;
        return Edge{static_cast<int64_t>(t->x[a]) * 65536, static_cast<int64_t>(t->u[a]) * 65536,
                    static_cast<int64_t>(t->v[a]) * 65536, static_cast<int64_t>(t->x[b] - t->x[a]) * 65536 / div,
                    static_cast<int64_t>(t->u[b] - t->u[a]) * 65536 / div,
                    static_cast<int64_t>(t->v[b] - t->v[a]) * 65536 / div};
    };
    unsigned char* dp = Lock();
    unsigned char* tp = tex->Lock();
    if (dp && tp) {
        // At most the first 64 columns of the texture are used, fewer if it is narrower.
        // Coordinates outside are clamped to the border texel; the texture does not repeat.
        const int texCols = tex->width < 64 ? tex->width : 64;
        auto texel = [&](int64_t u, int64_t v) {
            int col = Clamp(static_cast<int>(u >> 16), 0, texCols - 1);
            int row = Clamp(static_cast<int>(v >> 16), 0, tex->height - 1);
            return tp[static_cast<ptrdiff_t>(row) * tex->pitch + col];
        };
        auto span = [&](int y, const Edge& a, const Edge& b) {
            if (y < 0 || y >= height)
                return;
            // Left and right are chosen anew for each row, so the order of the vertices around the
            // triangle does not matter.
            const Edge& l = a.x <= b.x ? a : b;
            const Edge& r = a.x <= b.x ? b : a;
            int64_t left = l.x >> 16, right = r.x >> 16;
            if (left < 0 || left >= width)
                return;
            if (right >= width)
                right = width - 1;
            int64_t n = right - left;
            unsigned char* row = dp + static_cast<ptrdiff_t>(y) * pitch;
            for (int64_t x = right; x >= left; --x) {
                int64_t k = x - left;
                // Column k of n takes k/n of the way from the left to the right value: u from 10
                // to 20 over n = 4 gives 12.5 at k = 1, texel column 12. A span of one pixel has n
                // = 0 and takes the left value.
                int64_t u = n ? l.u + (r.u - l.u) * k / n : l.u;
                int64_t v = n ? l.v + (r.v - l.v) * k / n : l.v;
                row[x] = texel(u, v);
            }
        };
        Edge lng = makeEdge(0, 2), sh = makeEdge(0, 1);
        for (int y = t->y[0]; y < t->y[1]; ++y) {
            span(y, sh, lng);
            sh.x += sh.dx, sh.u += sh.du, sh.v += sh.dv;
            lng.x += lng.dx, lng.u += lng.du, lng.v += lng.dv;
        }
        // Only the short edge is replaced. lng keeps its position, so it must advance exactly once
        // per row in both loops to meet the bottom vertex.
        sh = makeEdge(1, 2);
        for (int y = t->y[1]; y < t->y[2]; ++y) {
            span(y, sh, lng);
            sh.x += sh.dx, sh.u += sh.du, sh.v += sh.dv;
            lng.x += lng.dx, lng.u += lng.du, lng.v += lng.dv;
        }
    }
    tex->Unlock();
    Unlock();
}

// ---- Mask toolkit ----------------------------------------------------------

void CImage::MaskOp(unsigned char* base, int x, int y, int op)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    unsigned char& d = base[static_cast<ptrdiff_t>(y) * pitch + x];
    if (op & OP_XOR)
        d ^= pen;
    else if (op & OP_CLEAR)
        d = 0;
    else
        d = pen;
}

void CImage::DrawLine(CPoint a, CPoint b, CImageBase::Operation atA, CImageBase::Operation atB)
{
    if (bytesPerPixel != 1)
        return;
    unsigned char* p = Lock();
    if (!p)
        return;
    // Horizontal lines XOR every pixel, vertical ones clear, steep ones XOR
    // only at diagonal steps (one toggle per column) and clear at straight
    // steps, shallow ones XOR every pixel.
    WalkLine(a, b, [&](int x, int y, int kind, bool diag) {
        // WalkLine plots some ends and not others, depending on the slope. Leaving both out here
        // and applying atA and atB afterwards handles each end exactly once; a line of a single
        // point gets atA alone.
        if ((x == a.x && y == a.y) || (x == b.x && y == b.y))
            return;
        int op = kind == 1 ? OP_CLEAR : (kind == 2 ? (diag ? OP_XOR : OP_CLEAR) : OP_XOR);
        MaskOp(p, x, y, op);
    });
    MaskOp(p, a.x, a.y, atA);
    if (!(a == b))
        MaskOp(p, b.x, b.y, atB);
    Unlock();
}

// Turns outline marks into filled areas: going down a column, each pixel becomes the XOR of all
// marks from row from.y to itself. Marks 7, 0, 0, 7, 0 become 7, 7, 7, 0, 0. A second run over the
// result would scramble it, so each outline is filled once. Row to.y is not included.
void CImage::FillWithShadow(const CPoint&, const CPoint& from, const CPoint& to)
{
    unsigned char* p = Lock();
    if (!p || bytesPerPixel != 1)
        return Unlock();
    // Columns are taken in groups of four that always cover to.x: from 10 to 20 makes 3 groups,
    // columns 10 to 21. The excess may run past the picture's width into the row's padding, but
    // not past the pitch.
    int groups = (to.x - from.x) / 4 + 1;
    int x0 = from.x < 0 ? 0 : from.x;
    int x1 = from.x + groups * 4;
    if (x1 > pitch)
        x1 = pitch;
    if (from.y < 0 || from.y >= height)
        return Unlock();
    int yEnd = to.y < height ? to.y : height;
    unsigned char* first = p + static_cast<ptrdiff_t>(from.y) * pitch;
    for (int x = x0; x < x1; ++x) {
        // The start row seeds the run and is itself left unchanged, so it has to lie inside the
        // picture.
        unsigned char run = first[x];
        for (int y = from.y + 1; y < yEnd; ++y) {
            unsigned char& d = p[static_cast<ptrdiff_t>(y) * pitch + x];
            run ^= d;
            d = run;
        }
    }
    Unlock();
}

// Fills a caller's buffer with 7, not 0. The buffer must hold width x height bytes with rows
// packed at width, not at pitch; the picture's own pixels are not touched.
void CImage::ClearShadow(unsigned char* buf)
{
    if (buf && width > 0 && height > 0)
        std::memset(buf, 7, static_cast<size_t>(width) * height);
}

void CImage::ClearShadow(unsigned char* buf, CPoint offset, CPoint from, CPoint to)
{
    if (!buf || width <= 0 || height <= 0)
        return;
    // The vertical offset lowers the top row while the last stays at to.y; the columns move as a
    // whole. From (10,10) to (20,20) with offset (2,3), rows 13 to 20 and columns 12 to 22 are
    // filled. If the offset passes to.y, no rows are left.
    int rows = to.y - from.y - offset.y + 1;
    int cols = to.x - from.x + 1;
    int y0 = from.y + offset.y, x0 = from.x + offset.x;
    for (int r = 0; r < rows; ++r) {
        int y = y0 + r;
        if (y < 0 || y >= height)
            continue;
        int xa = x0 < 0 ? 0 : x0, xb = x0 + cols > width ? width : x0 + cols;
        if (xb > xa)
            std::memset(buf + static_cast<ptrdiff_t>(y) * width + xa, 7, static_cast<size_t>(xb - xa));
    }
}
