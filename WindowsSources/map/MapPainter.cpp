// The block painter: walks the current block's quadtree and paints every
// leaf square with its shade interpolated between the square's corners, so
// the relief is smooth across leaves and across blocks. The corners to the
// right and below come first: the walk visits the bottom-right child first,
// and the right, lower and lower-right blocks leave their edge values in
// column 32, row 32 and (32, 32) of ShadowBuffer before the block is painted.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "map/MapCodec.h"
#include "world/Province.h"

namespace {

constexpr int kRow = 64;        // ShadowBuffer, Light and IdBuffer rows
constexpr int kExtraRow = 32;   // ExtraBuffer rows
constexpr int kSnowSlot = 14;   // the colour ramp of snow

// The snow's edge is dithered over a few steps of depth, so that it frays
// rather than cuts.
inline bool Snowy(int depth, int px, int row)
{
    static const int kDither[4] = {-3, 1, 3, -1};
    return depth + kDither[(px & 1) + 2 * (row & 1)] > 0;
}

// The light byte over one row of a square of side `s` (2 to 32, a power of
// two): stores of a known size, no call a row.
inline void FillLight(unsigned char* at, unsigned char lightByte, int s)
{
    const uint64_t eight = 0x0101010101010101ull * lightByte;
    if (s >= 8) {
        for (int k = 0; k < s; k += 8)
            std::memcpy(at + k, &eight, sizeof eight);
    } else if (s == 4) {
        std::memcpy(at, &eight, 4);
    } else {
        std::memcpy(at, &eight, 2);
    }
}

// k d / 32 rounded down for k = 0..31, d = -63..63: the steps from the first
// of 32 values between two shades (a whole block's leaf, its edges) toward
// the value after the last, the same as stepping a fixed-point value by
// d / 32 from the first. Looked up, a row of them is a few wide adds.
struct Steps32 {
    static constexpr int kMost = 63;
    signed char at[2 * kMost + 1][32] = {};
    constexpr Steps32()
    {
        for (int d = -kMost; d <= kMost; ++d)
            for (int k = 0; k < 32; ++k)
                at[d + kMost][k] = static_cast<signed char>((k * d) >> 5);
    }
    // The steps toward `d`, or null beyond the table.
    const signed char* Toward(int d) const { return d >= -kMost && d <= kMost ? at[d + kMost] : nullptr; }
};
constexpr Steps32 kSteps32;

// The 32 values from `from` toward `to` (exclusive) at `out`, `stride` apart.
// False (nothing written) when the two lie further apart than the table.
inline bool Steps32Between(int from, int to, unsigned char* out, int stride)
{
    const signed char* steps = kSteps32.Toward(to - from);
    if (!steps)
        return false;
    for (int k = 0; k < 32; ++k)
        out[k * stride] = static_cast<unsigned char>(from + steps[k]);
    return true;
}

// One colour over a square of side S (2 to 32) and its light byte over the
// same square of Light: each row is a few stores of a known size, not a
// loop of eight-byte ones.
template <int S>
void FillSquare(unsigned char* dest, int pitch, unsigned char* light, uint16_t pixel, unsigned char lightByte)
{
    uint16_t pixels[S];
    unsigned char lights[S];
    for (int k = 0; k < S; ++k) {
        pixels[k] = pixel;
        lights[k] = lightByte;
    }
    for (int j = 0; j < S; ++j) {
        std::memcpy(dest + j * pitch, pixels, sizeof pixels);
        std::memcpy(light + j * kRow, lights, sizeof lights);
    }
}

void FillSquare(int s, unsigned char* dest, int pitch, unsigned char* light, uint16_t pixel, unsigned char lightByte)
{
    switch (s) {
    case 32:
        FillSquare<32>(dest, pitch, light, pixel, lightByte);
        break;
    case 16:
        FillSquare<16>(dest, pitch, light, pixel, lightByte);
        break;
    case 8:
        FillSquare<8>(dest, pitch, light, pixel, lightByte);
        break;
    case 4:
        FillSquare<4>(dest, pitch, light, pixel, lightByte);
        break;
    default:
        FillSquare<2>(dest, pitch, light, pixel, lightByte);
        break;
    }
}

// RangeCheck[at clamped to 0..511] for at = 175 + shade - light - fade, as
// worked out: the row of the colour table, 4..127, for base + shade - fade
// with base = 175 - 128 - light.
inline int ShadeRow(int at)
{
    return at < 4 ? 4 : (at > 127 ? 127 : at);
}

// Snowy(depth + SnowNoise(...), px, row) where the noise cannot change the
// answer (it lies in -21..20, the dither in -3..3): 1 white, 0 not, -1 the
// noise decides.
inline int SnowyWhateverTheNoise(int depth)
{
    return depth > 24 ? 1 : (depth <= -24 ? 0 : -1);
}

int Lattice(int i, int j, uint32_t salt)
{
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ (static_cast<uint32_t>(j) * 0x85EBCA77u) ^ salt;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<int>(h & 255) - 128;  // -128..127
}

// The lattice blended between its corners at world (x, y): -128..127.
int Blended(int x, int y, int shift, uint32_t salt)
{
    const int cells = 18944 >> shift;
    const int i = x >> shift, j = y >> shift;
    const int fx = x & ((1 << shift) - 1), fy = y & ((1 << shift) - 1);
    const int e = (i + 1) % cells;
    const int top = Lattice(i, j, salt) * ((1 << shift) - fx) + Lattice(e, j, salt) * fx;
    const int bottom = Lattice(i, j + 1, salt) * ((1 << shift) - fx) + Lattice(e, j + 1, salt) * fx;
    return ((top >> shift) * ((1 << shift) - fy) + (bottom >> shift) * fy) >> shift;
}

// Blended at the world points (x0 + (k << zoom), y), k = 0..31, with the
// same arithmetic: the lattice corners are hashed once a cell, not once a
// point, and the points of one cell are worked out in one plain loop.
void BlendedRow(int x0, int zoom, int y, int shift, uint32_t salt, int* out)
{
    const int cells = 18944 >> shift;
    const int one = 1 << shift, mask = one - 1;
    const int j = y >> shift, fy = y & mask;
    for (int k = 0; k < 32;) {
        const int i = (x0 + (k << zoom)) >> shift;
        // The points before the next cell's first world column.
        const int past = ((((i + 1) << shift) - x0) + (1 << zoom) - 1) >> zoom;
        const int end = past < 32 ? past : 32;
        const int e = (i + 1) % cells;
        const int a = Lattice(i, j, salt), b = Lattice(e, j, salt);
        const int c = Lattice(i, j + 1, salt), d = Lattice(e, j + 1, salt);
        const int from = x0 - (i << shift);  // fx of point 0
        for (; k < end; ++k) {
            const int fx = from + (k << zoom);
            const int top = a * (one - fx) + b * fx;
            const int bottom = c * (one - fx) + d * fx;
            out[k] = ((top >> shift) * (one - fy) + (bottom >> shift) * fy) >> shift;
        }
    }
}

}  // namespace

int CGameMapCodec::SnowNoise(int x, int y)
{
    return (Blended(x, y, 8, 0x51u) * 16 + Blended(x, y, 6, 0x52u) * 5) >> 7;
}

const int16_t* CGameMapCodec::SnowNoiseRow(int row)
{
    int16_t* out = s_noise[row];
    if (s_noiseRows & (1u << row))
        return out;
    s_noiseRows |= 1u << row;
    const int y = s_blockY + (row << s_blockZoom);
    int coarse[32], fine[32];
    BlendedRow(s_blockX, s_blockZoom, y, 8, 0x51u, coarse);
    BlendedRow(s_blockX, s_blockZoom, y, 6, 0x52u, fine);
    for (int k = 0; k < 32; ++k)
        out[k] = static_cast<int16_t>((coarse[k] * 16 + fine[k] * 5) >> 7);
    return out;
}

int CGameMapCodec::NextLeaf()
{
    const int i = s_leafCursor < s_leafCount ? s_leafCursor : s_leafCount - 1;
    ++s_leafCursor;
    return i < 0 ? 0 : i;
}

template <bool Fade>
void CGameMapCodec::PaintPixel(int x, int y, int index, int shade)
{
    // One pixel of a split of size 2: its own shade, no interpolation.
    const IdLook& look = s_look[index < s_idCount ? index : 0];
    const int light = look.light;
    const int texture = look.texture;
    const auto lightByte = static_cast<unsigned char>(light + (texture & 32));
    ShadowBuffer[y * kRow + x] = static_cast<unsigned char>(shade);
    Light[y * kRow + x] = lightByte;
    const int e = Fade ? ExtraBuffer[y * kExtraRow + x] : s_fadeOver;
    int at = 175 + shade - e - light;
    at = at < 0 ? 0 : (at > 511 ? 511 : at);
    int column = texture;
    if (look.snowLine > 0) {
        // The noise is worked out only where it can decide.
        const int depth = SnowDepth(look.snowLine, s_blockY + (y << s_blockZoom)) + SnowRelief(shade);
        const int white = SnowyWhateverTheNoise(depth);
        if (white > 0 || (white < 0 && Snowy(depth + SnowNoiseRow(y)[x], x, y)))
            column = kSnowSlot | (texture & 32);
    }
    const uint16_t pixel = ColorShades32[RangeCheck[at] * 64 + column];
    *reinterpret_cast<uint16_t*>(s_dest + y * s_pitch + 2 * x) = pixel;
}

template <bool Fade>
void CGameMapCodec::Paint(int x, int y, int depth)
{
    if (!ReadBit()) {
        const int leaf = NextLeaf();
        const int index = s_indices[leaf];
        const IdLook& look = s_look[index < s_idCount ? index : 0];
        const int light = look.light;
        const int texture = look.texture;
        const auto lightByte = static_cast<unsigned char>(light + (texture & 32));
        const int s = 1 << depth;
        const int tl = s_shades[leaf];
        const int tr = ShadowBuffer[y * kRow + x + s];
        const int bl = ShadowBuffer[(y + s) * kRow + x];
        const int br = ShadowBuffer[(y + s) * kRow + x + s];

        // The square's top row of corner values, 16.16 fixed point (its
        // light bytes come with the first row below).
        if (depth != 5 || !Steps32Between(tl, tr, &ShadowBuffer[y * kRow + x], 1)) {
            const int32_t step = ((tr - tl) * 65536) >> depth;
            int32_t v = tl * 65536;
            for (int k = 0; k < s; ++k, v += step)
                ShadowBuffer[y * kRow + x + k] = static_cast<unsigned char>(v >> 16);
        }
        const int32_t leftStep = ((bl - tl) * 65536) >> depth;
        const int32_t rightStep = ((br - tr) * 65536) >> depth;
        int32_t left = tl * 65536, right = tr * 65536;
        const uint16_t* column = &ColorShades32[texture];
        const uint16_t* snow = &ColorShades32[kSnowSlot | (texture & 32)];
        const int snowLine = look.snowLine;
        // A fade the same over the whole block counts as less light.
        const int base = 175 - 128 - light - (Fade ? 0 : s_fadeOver);
        // Every shade of the square lies between its corners' least and
        // most, so the colour rows it can take are known before its pixels:
        // all at the table's first row, all inside the table (no clamping),
        // or either.
        const int lo = std::min(std::min(tl, tr), std::min(bl, br));
        const int hi = std::max(std::max(tl, tr), std::max(bl, br));
        const int rowLeast = base + lo - (Fade ? s_fadeMost : 0);
        const int rowMost = base + hi - (Fade ? s_fadeLeast : 0);
        const bool flat = rowMost <= 4 || rowLeast >= 127;
        const bool inside = rowLeast >= 4 && rowMost <= 127;
        const int flatRow = (rowMost <= 4 ? 4 : 127) * 64;
        // The relief of the square's shades lies between these (it falls
        // toward the flat shade and rises away from it): a row whose depth
        // beyond the snow line is far enough either way is all snow or none,
        // whatever the shade and the noise of its pixels.
        const int reliefLeast = lo <= kFlatShade && kFlatShade <= hi ? 0 : std::min(SnowRelief(lo), SnowRelief(hi));
        const int reliefMost = std::max(SnowRelief(lo), SnowRelief(hi));
        unsigned char* const dest = s_dest + y * s_pitch;
        const int pitch = s_pitch;
        // A flat square that is all snow or none is one colour: its rows
        // differ only in their left corner values.
        const uint16_t* wholeSquare = nullptr;
        if (flat) {
            if (snowLine <= 0) {
                wholeSquare = column;
            } else {
                const int first = s_blockY + (y << s_blockZoom), last = s_blockY + ((y + s - 1) << s_blockZoom);
                const int depthFirst = SnowDepth(snowLine, first), depthLast = SnowDepth(snowLine, last);
                // The depth falls toward the equator and rises beyond it.
                const int depthLeast =
                    first <= kEquatorY && kEquatorY <= last ? SnowDepth(snowLine, kEquatorY) : std::min(depthFirst, depthLast);
                const int depthMost = std::max(depthFirst, depthLast);
                if (SnowyWhateverTheNoise(depthLeast + reliefLeast) == 1)
                    wholeSquare = snow;
                else if (SnowyWhateverTheNoise(depthMost + reliefMost) == 0)
                    wholeSquare = column;
            }
        }
        if (wholeSquare) {
            if (depth != 5 || !Steps32Between(tl, bl, &ShadowBuffer[y * kRow + x], kRow))
                for (int j = 0; j < s; ++j, left += leftStep)
                    ShadowBuffer[(y + j) * kRow + x] = static_cast<unsigned char>(left >> 16);
            FillSquare(s, dest + 2 * x, pitch, &Light[y * kRow + x], wholeSquare[flatRow], lightByte);
            return;
        }
        for (int j = 0; j < s; ++j, left += leftStep, right += rightStep) {
            const int row = y + j;
            ShadowBuffer[row * kRow + x] = static_cast<unsigned char>(left >> 16);
            auto* out = reinterpret_cast<uint16_t*>(dest + j * pitch);
            const unsigned char* extra = &ExtraBuffer[row * kExtraRow];
            FillLight(&Light[row * kRow + x], lightByte, s);
            // Right to left, from the right edge toward the left one.
            const int32_t step = (left - right) >> depth;
            int32_t value = right + 32768;
            const uint16_t* colours = column;
            if (snowLine > 0) {
                // The row's depth beyond the snow line, its relief aside.
                const int worldRow = s_blockY + (row << s_blockZoom);
                const int rowDepth = SnowDepth(snowLine, worldRow);
                if (SnowyWhateverTheNoise(rowDepth + reliefLeast) == 1) {
                    colours = snow;
                } else if (SnowyWhateverTheNoise(rowDepth + reliefMost) != 0) {
                    const int16_t* noise = nullptr;
                    for (int px = x + s - 1; px >= x; --px, value += step) {
                        const int v = value >> 16;
                        const int depth = rowDepth + SnowRelief(v);
                        int white = SnowyWhateverTheNoise(depth);
                        if (white < 0) {
                            if (!noise)
                                noise = SnowNoiseRow(row);
                            white = Snowy(depth + noise[px], px, row);
                        }
                        out[px] = (white ? snow : column)[ShadeRow(base + v - (Fade ? extra[px] : 0)) * 64];
                    }
                    continue;
                }
            }
            if (flat) {
                const uint16_t flatPixel = colours[flatRow];
                if (s >= 4) {
                    // Four pixels a store: a square's side is a power of two.
                    const uint64_t four = 0x0001000100010001ull * flatPixel;
                    for (int k = 0; k < s; k += 4)
                        std::memcpy(out + x + k, &four, sizeof four);
                } else {
                    std::fill_n(out + x, s, flatPixel);
                }
                continue;
            }
            if (inside) {
                // The base folded into the fixed-point value: the same row.
                value += base * 65536;
                for (int px = x + s - 1; px >= x; --px, value += step)
                    out[px] = colours[((value >> 16) - (Fade ? extra[px] : 0)) * 64];
                continue;
            }
            for (int px = x + s - 1; px >= x; --px, value += step)
                out[px] = colours[ShadeRow(base + (value >> 16) - (Fade ? extra[px] : 0)) * 64];
        }
        return;
    }
    if (depth <= 1) {
        const int px[4] = {x + 1, x, x + 1, x};
        const int py[4] = {y + 1, y + 1, y, y};
        for (int q = 0; q < 4; ++q) {
            const int leaf = NextLeaf();
            PaintPixel<Fade>(px[q], py[q], s_indices[leaf], s_shades[leaf]);
        }
        return;
    }
    const int h = 1 << (depth - 1);
    Paint<Fade>(x + h, y + h, depth - 1);
    Paint<Fade>(x, y + h, depth - 1);
    Paint<Fade>(x + h, y, depth - 1);
    Paint<Fade>(x, y, depth - 1);
}

void CGameMapCodec::LookUpIds()
{
    const int n = s_idCount > 0 ? s_idCount : 1;
    for (int i = 0; i < n; ++i) {
        const int id = IdPalette[i];
        const CProvince* p = Province && CProvince::IsValidSlot(id) ? &Province[id] : nullptr;
        s_look[i] = p ? IdLook{p->light, p->texture & 63, SnowLines[id]} : IdLook{0, 0, 0};
    }
}

void CGameMapCodec::BlockDraw(int x, int y, int depth)
{
    if (!s_dest)
        return;
    LookUpIds();
    if (x == 0 && y == 0 && depth == 5) {
        // The whole block: its fade is the first 32 rows of ExtraBuffer.
        unsigned char least = 255, most = 0;
        for (int i = 0; i < 32 * kExtraRow; ++i) {
            least = std::min(least, ExtraBuffer[i]);
            most = std::max(most, ExtraBuffer[i]);
        }
        s_fadeLeast = least;
        s_fadeMost = most;
    } else {
        // Any fade at all: the rows are clamped pixel by pixel.
        s_fadeLeast = 0;
        s_fadeMost = 255;
    }
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
    if (s_fadeLeast == s_fadeMost) {
        // One fade under every pixel: painted as a darker block without one
        // (the same colour rows), no fade read a pixel.
        s_fadeOver = s_fadeLeast;
        Paint<false>(x, y, depth);
        s_fadeOver = 0;
        return;
    }
    Paint<true>(x, y, depth);
}

void CGameMapCodec::BlockDrawUnder(int fade)
{
    if (!s_dest)
        return;
    LookUpIds();
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
    s_fadeOver = fade;
    Paint<false>(0, 0, 5);
    s_fadeOver = 0;
}

void CGameMapCodec::BlockDrawClear(int x, int y, int depth)
{
    if (!s_dest)
        return;
    LookUpIds();
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
    s_fadeOver = 0;
    Paint<false>(x, y, depth);
}

void CGameMapCodec::KillBranch(int depth)
{
    if (!ReadBit()) {
        ++s_leafCursor;
        return;
    }
    if (depth <= 1) {
        s_leafCursor += 4;
        return;
    }
    for (int k = 0; k < 4; ++k)
        KillBranch(depth - 1);
}

void CGameMapCodec::EdgeTop(int x, int depth)
{
    unsigned char* row = &ShadowBuffer[32 * kRow];
    if (!ReadBit()) {
        const int s = 1 << depth;
        const int from = s_shades[NextLeaf()];
        const int to = row[x + s];
        if (depth == 5 && Steps32Between(from, to, &row[x], 1))
            return;
        // 8.24 fixed point toward the value already to the right.
        const int64_t step = ((static_cast<int64_t>(to - from)) * (1 << 24)) >> depth;
        int64_t v = static_cast<int64_t>(from) * (1 << 24);
        for (int k = 0; k < s; ++k, v += step)
            row[x + k] = static_cast<unsigned char>(v >> 24);
        return;
    }
    if (depth <= 1) {
        NextLeaf();
        NextLeaf();
        row[x + 1] = s_shades[NextLeaf()];
        row[x] = s_shades[NextLeaf()];
        return;
    }
    const int h = 1 << (depth - 1);
    KillBranch(depth - 1);
    KillBranch(depth - 1);
    EdgeTop(x + h, depth - 1);
    EdgeTop(x, depth - 1);
}

void CGameMapCodec::EdgeLeft(int y, int depth)
{
    if (!ReadBit()) {
        const int s = 1 << depth;
        const int from = s_shades[NextLeaf()];
        const int to = ShadowBuffer[(y + s) * kRow + 32];
        if (depth == 5 && Steps32Between(from, to, &ShadowBuffer[y * kRow + 32], kRow))
            return;
        const int64_t step = ((static_cast<int64_t>(to - from)) * (1 << 24)) >> depth;
        int64_t v = static_cast<int64_t>(from) * (1 << 24);
        for (int k = 0; k < s; ++k, v += step)
            ShadowBuffer[(y + k) * kRow + 32] = static_cast<unsigned char>(v >> 24);
        return;
    }
    if (depth <= 1) {
        NextLeaf();
        ShadowBuffer[(y + 1) * kRow + 32] = s_shades[NextLeaf()];
        NextLeaf();
        ShadowBuffer[y * kRow + 32] = s_shades[NextLeaf()];
        return;
    }
    const int h = 1 << (depth - 1);
    KillBranch(depth - 1);  // bottom-right
    EdgeLeft(y + h, depth - 1);
    KillBranch(depth - 1);  // top-right
    EdgeLeft(y, depth - 1);
}

void CGameMapCodec::TopDraw(int x, int, int depth)
{
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
    EdgeTop(x, depth);
}

void CGameMapCodec::LeftDraw(int, int y, int depth)
{
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
    EdgeLeft(y, depth);
}

void CGameMapCodec::BottomRightDraw(int, int, int)
{
    // The top-left leaf is visited last: its shade is the block's last.
    ShadowBuffer[32 * kRow + 32] = s_leafCount > 0 ? s_shades[s_leafCount - 1] : 0;
}
