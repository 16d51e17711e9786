// The block painter: walks the current block's quadtree and paints every
// leaf square with its shade interpolated between the square's corners, so
// the relief is smooth across leaves and across blocks. The corners to the
// right and below come first: the walk visits the bottom-right child first,
// and the right, lower and lower-right blocks leave their edge values in
// column 32, row 32 and (32, 32) of ShadowBuffer before the block is painted.
#include <cstdint>

#include "map/MapCodec.h"
#include "world/Province.h"

namespace {

constexpr int kRow = 64;        // ShadowBuffer, Light and IdBuffer rows
constexpr int kExtraRow = 32;   // ExtraBuffer rows

}  // namespace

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
    const int id = IdPalette[index < s_idCount ? index : 0];
    const CProvince* p = Province && CProvince::IsValidSlot(id) ? &Province[id] : nullptr;
    const int light = p ? p->light : 0;
    const int texture = p ? (p->texture & 63) : 0;
    const auto lightByte = static_cast<unsigned char>(light + (texture & 32));
    ShadowBuffer[y * kRow + x] = static_cast<unsigned char>(shade);
    Light[y * kRow + x] = lightByte;
    const int e = Fade ? ExtraBuffer[y * kExtraRow + x] : 0;
    int at = 175 + shade - e - light;
    at = at < 0 ? 0 : (at > 511 ? 511 : at);
    const uint16_t pixel = ColorShades32[RangeCheck[at] * 64 + texture];
    *reinterpret_cast<uint16_t*>(s_dest + y * s_pitch + 2 * x) = pixel;
}

template <bool Fade>
void CGameMapCodec::Paint(int x, int y, int depth)
{
    if (!ReadBit()) {
        const int leaf = NextLeaf();
        const int index = s_indices[leaf];
        const int id = IdPalette[index < s_idCount ? index : 0];
        const CProvince* p = Province && CProvince::IsValidSlot(id) ? &Province[id] : nullptr;
        const int light = p ? p->light : 0;
        const int texture = p ? (p->texture & 63) : 0;
        const auto lightByte = static_cast<unsigned char>(light + (texture & 32));
        const int s = 1 << depth;
        const int tl = s_shades[leaf];
        const int tr = ShadowBuffer[y * kRow + x + s];
        const int bl = ShadowBuffer[(y + s) * kRow + x];
        const int br = ShadowBuffer[(y + s) * kRow + x + s];

        // The square's top row of corner values, 16.16 fixed point.
        {
            const int32_t step = ((tr - tl) * 65536) >> depth;
            int32_t v = tl * 65536;
            for (int k = 0; k < s; ++k, v += step) {
                ShadowBuffer[y * kRow + x + k] = static_cast<unsigned char>(v >> 16);
                Light[y * kRow + x + k] = lightByte;
            }
        }
        const int32_t leftStep = ((bl - tl) * 65536) >> depth;
        const int32_t rightStep = ((br - tr) * 65536) >> depth;
        int32_t left = tl * 65536, right = tr * 65536;
        const uint16_t* column = &ColorShades32[texture];
        for (int j = 0; j < s; ++j, left += leftStep, right += rightStep) {
            const int row = y + j;
            ShadowBuffer[row * kRow + x] = static_cast<unsigned char>(left >> 16);
            auto* out = reinterpret_cast<uint16_t*>(s_dest + row * s_pitch);
            const unsigned char* extra = &ExtraBuffer[row * kExtraRow];
            unsigned char* lights = &Light[row * kRow];
            // Right to left, from the right edge toward the left one.
            const int32_t step = (left - right) >> depth;
            int32_t value = right + 32768;
            for (int px = x + s - 1; px >= x; --px, value += step) {
                const int v = value >> 16;
                int at = 175 + v - light - (Fade ? extra[px] : 0);
                at = at < 0 ? 0 : (at > 511 ? 511 : at);
                out[px] = column[RangeCheck[at] * 64];
                lights[px] = lightByte;
            }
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

void CGameMapCodec::BlockDraw(int x, int y, int depth)
{
    if (!s_dest)
        return;
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
    Paint<true>(x, y, depth);
}

void CGameMapCodec::BlockDrawClear(int x, int y, int depth)
{
    if (!s_dest)
        return;
    s_treeByte = 0;
    s_mask = 1;
    s_leafCursor = 0;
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
