// Drawing the world map. The map surface is a wrapping picture of the map
// window's size with a scroll offset: when the view moves by one block the
// offset moves by 32 pixels and only the uncovered row or column of blocks
// is painted, so scrolling never moves pixels. A larger move, or anything
// that recolours provinces (InvalidMap), repaints every block.
//
// A frame is four passes of the display list: 0 brings the surface up to
// date, 2 copies it to the back buffer with the provinces' static pictures,
// 4 draws their moving pictures, 3 keeps the frame's bookkeeping and draws
// the minimap. A scroll's pass 0 makes the copy of pass 2 beside its paint
// (DrawMap), which pass 2 then leaves as it is; what is drawn between the
// two (nothing, in the game's display list) into the back buffer or the
// surface is copied over by pass 2, as it always was.
//
// The blocks of one repaint are painted on the row-band pool's threads at
// once, each thread whole blocks with its own painter state (MapCodec.h):
// every block writes only its own 32 x 32 pixels and reads nothing another
// block writes, so the order they are painted in makes no difference.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "WindowsCompat/RowBands.h"
#include "graphics/DrawnArea.h"
#include "graphics/ImageBase.h"
#include "graphics/Palette.h"
#include "graphics/Video.h"
#include "map/GameMap.h"
#include "windows/Player.h"
#include "world/Province.h"

namespace {

constexpr CGXDrawType kPassSurface = 0;
constexpr CGXDrawType kPassCopy = 2;
constexpr CGXDrawType kPassBookkeeping = 3;
constexpr CGXDrawType kPassMoving = 4;
constexpr int kFlagSymbols = 0x0002;

// Blocks a thread of painting takes at the least, so that fewer than twice
// as many are painted on the calling thread. A block takes about 4 us. Since
// the pool hands out four bands a thread and its caller watches for the
// last ones before it sleeps, a late worker no longer holds the caller up:
// the 33 blocks of a scrolled 1280 x 1024 frame, painted by the pool in 16
// bands, took 66 to 84 us against 108 to 118 us on the calling thread alone
// (frames of the two kinds taken in turn in one run). Fewer than 16 blocks
// (a scrolled frame of a window narrower than 512 pixels) stay on the
// calling thread.
constexpr int kLeastBlocksABand = 8;

// The symbol tile sheet, locked once for the blocks of a repaint.
struct SymbolSheet {
    const unsigned char* tiles = nullptr;
    int pitch = 0;
    int columns = 0, rows = 0;
    // Pixels a symbol never covers (the selection's and the borders' colours).
    uint16_t protectedColours[3] = {};
};

// One block of a repaint: painted from the world at (x, y), or filled plain
// for a row off the map, at (sx, sy) of the surface.
struct BlockJob {
    int x, y, sx, sy;
    bool offMap;
};

// `n` pixels of one colour, four a store.
void FillPlain(uint16_t* out, int n, uint16_t colour)
{
    if (n == 32) {
        // A whole block's row: a loop of known length, a few wide stores.
        for (int k = 0; k < 32; ++k)
            out[k] = colour;
        return;
    }
    const uint64_t four = 0x0001000100010001ull * colour;
    int k = 0;
    for (; k + 4 <= n; k += 4)
        std::memcpy(out + k, &four, sizeof four);
    for (; k < n; ++k)
        out[k] = colour;
}

// Whether the 32 bytes of each of `rows` tile rows from `src` are all 0.
bool TileRowsAreClear(const unsigned char* src, int pitch, int rows)
{
    uint64_t any = 0;
    for (int b = 0; b < rows; ++b, src += pitch) {
        uint64_t part[4];
        std::memcpy(part, src, sizeof part);
        any |= part[0] | part[1] | part[2] | part[3];
    }
    return any == 0;
}

// The symbol tile rows from `src` over the `rows` rows of a block at full
// size from `rowAt`, shaded by the block's light bytes `lights`. Eight pixels
// of the tile row a word: most words, and most rows, hold no cover, and of
// the rest only the covered bytes are visited.
void CoverFullSize(const SymbolSheet& sheet, const CPalette* palette, const unsigned char* src, unsigned char* rowAt,
                   int pitch, const unsigned char* lights, int rows)
{
    static_assert(std::endian::native == std::endian::little, "byte b of a word is its bits 8b..8b+7");
    const uint16_t* protectedColours = sheet.protectedColours;
    for (int v = 0; v < rows; ++v, src += sheet.pitch, rowAt += pitch, lights += 64) {
        uint64_t words[4];
        std::memcpy(words, src, sizeof words);
        if ((words[0] | words[1] | words[2] | words[3]) == 0)
            continue;
        auto* out = reinterpret_cast<uint16_t*>(rowAt);
        for (int g = 0; g < 4; ++g)
            for (uint64_t w = words[g]; w != 0;) {
                const int b = std::countr_zero(w) >> 3;
                w &= ~(0xFFull << (8 * b));
                // A symbol pixel, unless the block shows a colour no symbol
                // covers there.
                const int u = 8 * g + b;
                const uint16_t here = out[u];
                if (here == protectedColours[0] || here == protectedColours[1] || here == protectedColours[2])
                    continue;
                const uint32_t* table =
                    lights[u] > 31 ? palette->half : (lights[u] <= 7 ? palette->bright : palette->normal);
                out[u] = static_cast<uint16_t>(table[src[u]]);
            }
    }
}

// The symbols (forests, hills) over the block just painted on this thread,
// shaded by its light bytes.
void PaintSymbols(const SymbolSheet& sheet, int x, int y, int sx, int sy, unsigned char* pixels, int pitch,
                  int surfaceHeight)
{
    const std::vector<uint16_t>& mapIndex = CGameMapView::MapIndex;
    const CPalette* palette = CGameMapView::Palette;
    const unsigned char* lights = CGameMapCodec::Light;
    const unsigned char* tiles = sheet.tiles;
    const int tilePitch = sheet.pitch;
    const int tileColumns = sheet.columns, tileRows = sheet.rows;
    const uint16_t* protectedColours = sheet.protectedColours;
    const int z = CGameMapBase::nZoomLevel;
    const int cells = 1 << z, side = 32 >> z;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const int column = x / 32 + i, row = y / 32 + j;
            if (column >= 592 || row >= 228)
                continue;
            const int m = mapIndex[static_cast<size_t>(column * 228 + row)];
            const int tc = m & 255, tr = m >> 8;
            if (tc >= tileColumns || tr >= tileRows)
                continue;  // a tile outside the sheet draws nothing
            if (z == 0) {
                // One tile over the block, its rows on the surface.
                const unsigned char* src = tiles + static_cast<ptrdiff_t>(32 * tr) * tilePitch + 32 * tc;
                CoverFullSize(sheet, palette, src, pixels + static_cast<ptrdiff_t>(sy) * pitch + 2 * sx, pitch, lights,
                              std::min(32, surfaceHeight - sy));
                continue;
            }
            for (int v = 0; v < side; ++v) {
                if (sy + j * side + v >= surfaceHeight)
                    break;
                const unsigned char* src = tiles + static_cast<ptrdiff_t>(32 * tr + (v << z)) * tilePitch + 32 * tc;
                auto* out = reinterpret_cast<uint16_t*>(pixels + static_cast<ptrdiff_t>(sy + j * side + v) * pitch) +
                            sx + i * side;
                const unsigned char* light = &lights[(j * side + v) * 64 + i * side];
                // A symbol pixel over the block's pixel u, unless that shows
                // a colour no symbol covers.
                auto cover = [&](int u, unsigned char t) {
                    const uint16_t here = out[u];
                    if (here == protectedColours[0] || here == protectedColours[1] || here == protectedColours[2])
                        return;
                    const uint32_t* table = light[u] > 31 ? palette->half : (light[u] <= 7 ? palette->bright : palette->normal);
                    out[u] = static_cast<uint16_t>(table[t]);
                };
                // Most rows of a tile hold no cover: nothing of them is drawn.
                if (TileRowsAreClear(src, tilePitch, 1 << z))
                    continue;
                for (int u = 0; u < side; ++u) {
                    // Zoomed out, a pixel stands for a square of the tile:
                    // drawn where the cover fills at least half of it, in the
                    // colour of the square's middle (or its first covered
                    // pixel), so that crowns shrink rather than break into dots.
                    const unsigned char* box = src + (u << z);
                    const int n = 1 << z;
                    int covered = 0;
                    unsigned char first = 0;
                    for (int b = 0; b < n; ++b)
                        for (int a = 0; a < n; ++a)
                            if (const unsigned char c = box[static_cast<ptrdiff_t>(b) * tilePitch + a]) {
                                ++covered;
                                first = first ? first : c;
                            }
                    const unsigned char middle = box[static_cast<ptrdiff_t>(n / 2) * tilePitch + n / 2];
                    const unsigned char t = 2 * covered >= n * n ? (middle ? middle : first) : 0;
                    if (t)
                        cover(u, t);
                }
            }
        }
}

}  // namespace

int CGameMapView::Distance(int a, int b)
{
    int d = a - b;
    while (d > kHalfWorld)
        d -= kWorldWidth;
    while (d < -kHalfWorld)
        d += kWorldWidth;
    return d;
}

int CGameMapView::Draw(CGXDrawType pass)
{
    if (CGXEndOfYearReport::_isShown)
        return 0;
    // The focus is applied once here for the whole frame; the province walks
    // below convert their points without applying it again.
    SetFocusRelative(0, 0);
    const int z = nZoomLevel;
    const int dx = Distance(nWorldX, m_drawnX) >> z;
    const int dy = (nWorldY - m_drawnY) >> z;
    const bool moved = dx != 0 || dy != 0;
    // More than one block in one frame: the scroll path shifts by one block
    // only, so such a move repaints the whole window.
    const bool jump = dx < -32 || dx > 32 || dy < -32 || dy > 32;
    if (InvalidMap || jump) {
        std::fill(InvalidBlock.begin(), InvalidBlock.end(), 1);
        BoolWindow = CRect(0, 0, 0, 0);
        if (pass == kPassSurface)
            DrawMap(CPoint(nWorldX, nWorldY), MapWindow);
    } else if (pass == kPassSurface && moved) {
        BoolWindow = CRect(0, 0, MapWindow.Width(), MapWindow.Height());
        m_copyBesidePaint = true;
        ScrollDraw(&BoolWindow, MapSurface, dx, dy);
        m_copyBesidePaint = false;
    }

    switch (pass) {
    case kPassCopy:
        if (MapSurface && CVideo::pBackBuffer && !CopiedBesidePaint())
            CopySurfaceToBackBuffer();
        if (CGameMapProvince::Province) {
            RefreshShownProvinces();
            for (const int32_t id : m_shownIds)
                CGameMapProvince::Province[id].DrawStatic(0, &BoolWindow);
        }
        break;
    case kPassMoving:
        if (CGameMapProvince::Province) {
            RefreshShownProvinces();
            for (const int32_t id : m_shownIds)
                CGameMapProvince::Province[id].Draw(0);
        }
        break;
    case kPassBookkeeping:
        m_drawnY = nWorldY;
        m_drawnX = nWorldX;
        InvalidMap = 0;
        if (MiniMapDraw)
            MiniMapDraw(nFocusX, nFocusY, nZoomLevel, &MapWindow);
        break;
    default:
        break;
    }
    return 0;
}

CGameMapView::CopiedView CGameMapView::ViewToCopy() const
{
    const CImage* back = CVideo::pBackBuffer;
    const CImage* surface = MapSurface;
    return {surface,         surface->scrollX, surface->scrollY, MapWindow.left, MapWindow.top,
            MapWindow.right, MapWindow.bottom, back->pixels,     back->width,    back->height,
            back->pitch};
}

bool CGameMapView::SurfaceCopiedSince(const CopiedView& view)
{
    // The areas record only while attached: a picture made anew since (even
    // at the same address) has none, and its first copy is whole.
    const CImage* back = CVideo::pBackBuffer;
    return view == m_copied && back->GetDrawnArea() == &m_backDrawn && MapSurface->GetDrawnArea() == &m_surfaceDrawn &&
           m_surfaceDrawn.IsEmpty() && !m_backDrawn.IsWhole() && m_backDrawn.Width() == back->width &&
           m_backDrawn.Height() == back->height;
}

bool CGameMapView::CopiedBesidePaint()
{
    if (!m_copiedBesidePaint)
        return false;
    m_copiedBesidePaint = false;
    // Anything drawn over the copy since, or into the surface, is copied
    // over again as the copy pass would have: what the frame shows is what
    // the copy made here would have made.
    return MapSurface && CVideo::pBackBuffer && SurfaceCopiedSince(ViewToCopy()) && m_backDrawn.IsEmpty();
}

void CGameMapView::CopySurfaceToBackBuffer() { CopySurfaceToBackBuffer(nullptr); }

void CGameMapView::CopySurfaceToBackBuffer(const CCopyBeside* beside)
{
    CImage* back = CVideo::pBackBuffer;
    CImage* surface = MapSurface;
    const CopiedView view = ViewToCopy();
    const bool same = SurfaceCopiedSince(view);
    const std::vector<CRect> runs = same ? m_backDrawn.Runs() : std::vector<CRect>();
    if (same && runs.size() <= static_cast<size_t>(CDrawnArea::kMaxRuns)) {
        m_backCopy.Copy(surface, MapWindow.left, MapWindow.top, surface->scrollX, surface->scrollY, back,
                         runs.data(), static_cast<int>(runs.size()), beside);
        ++m_partCopies;
    } else {
        const CRect whole(0, 0, back->width, back->height);
        m_backCopy.Copy(surface, MapWindow.left, MapWindow.top, surface->scrollX, surface->scrollY, back, &whole, 1,
                         beside);
        ++m_wholeCopies;
    }
    back->AttachDrawnArea(&m_backDrawn);
    surface->AttachDrawnArea(&m_surfaceDrawn);
    m_backDrawn.Clear(back->width, back->height);
    m_surfaceDrawn.Clear(surface->width, surface->height);
    m_copied = view;
}

void CGameMapView::ScrollDraw(CRect* window, CImage* surface, int dx, int dy)
{
    std::fill(InvalidBlock.begin(), InvalidBlock.end(), 0);
    const int sx = dx < 0 ? -32 : (dx > 0 ? 32 : 0);
    const int sy = dy < 0 ? -32 : (dy > 0 ? 32 : 0);
    if (!sx && !sy)
        return;
    if (surface)
        surface->SetScrollOffsetRelative(sx, sy);
    const int w = InvalidBlockWidth, h = InvalidBlockHeight;
    if (sx < 0) {
        for (int r = 0; r < h; ++r)
            InvalidBlock[static_cast<size_t>(r * w)] = 1;
        window->left += 32;
    } else if (sx > 0) {
        for (int r = 0; r < h; ++r)
            InvalidBlock[static_cast<size_t>(r * w + w - 1)] = 1;
        window->right -= 32;
    }
    if (sy < 0) {
        for (int c = 0; c < w; ++c)
            InvalidBlock[static_cast<size_t>(c)] = 1;
        window->top += 32;
    } else if (sy > 0) {
        for (int c = 0; c < w; ++c)
            InvalidBlock[static_cast<size_t>((h - 1) * w + c)] = 1;
        window->bottom -= 32;
    }
    DrawMap(CPoint(nWorldX, nWorldY), *window);
}

namespace {

// The fade over a block: none, one fade over all of it, or one varying
// across it (then in ExtraBuffer).
enum class BlockFade { None, One, Varying };

// The fade of the block at world (x, y) at zoom z. One fade over a whole
// block at full size is given in `one`, and ExtraBuffer is left as it was:
// the painter needs no buffer of it.
BlockFade FadeOfBlock(const CIncognita& incognita, int z, int x, int y, unsigned char* one)
{
    unsigned char* const extra = CGameMapCodec::ExtraBuffer;
    const int column = x / 32, row = y / 32;
    auto at = [&incognita](int c, int r) {
        if (r >= CIncognita::kRows)
            return 127;
        c %= CIncognita::kColumns;
        return incognita.Fade(c, r);
    };
    if (z == 0 && row + 1 <= CIncognita::kRows) {
        // The right neighbour is the next byte of the grid, without wrapping.
        const int index = row * CIncognita::kColumns + column;
        auto raw = [&incognita](int i) {
            return i < CIncognita::kPoints ? incognita.Fade(i % CIncognita::kColumns, i / CIncognita::kColumns) : 127;
        };
        if (raw(index) == 0 && raw(index + 1) == 0 && at(column, row + 1) == 0 && at(column + 1, row + 1) == 0)
            return BlockFade::None;
    }
    const int cells = 1 << z;
    const int side = 32 >> z;  // screen pixels per cell
    if (z > 0) {
        // Every corner 0 interpolates to no fade anywhere: the same as
        // painting without it.
        bool clear = true;
        for (int j = 0; j <= cells && clear; ++j)
            for (int i = 0; i <= cells && clear; ++i)
                clear = at(column + i, row + j) == 0;
        if (clear)
            return BlockFade::None;
    }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int c = column + i, r = row + j;
            int tl, tr, bl, br;
            if (r >= CIncognita::kRows) {
                tl = tr = bl = br = 127;
            } else {
                tl = at(c, r);
                tr = at(c + 1, r);
                bl = at(c, r + 1);
                br = at(c + 1, r + 1);
            }
            const int shift = 5 - z;
            if (tl == tr && tl == bl && tl == br) {
                // One fade over the whole cell.
                const unsigned char f = static_cast<unsigned char>(tl < 25 ? 0 : (tl < 94 ? tl - 24 : 128));
                if (side == 32) {
                    // One cell over the whole block.
                    *one = f;
                    return BlockFade::One;
                }
                for (int v = 0; v < side; ++v)
                    std::memset(&extra[(j * side + v) * 32 + i * side], f, static_cast<size_t>(side));
                continue;
            }
            const int32_t leftStep = ((bl - tl) * 65536) >> shift;
            const int32_t rightStep = ((br - tr) * 65536) >> shift;
            int32_t left = tl * 65536, right = tr * 65536;
            for (int v = 0; v < side; ++v, left += leftStep, right += rightStep) {
                const int32_t step = (right - left) >> shift;
                int32_t value = left;
                unsigned char* out = &extra[(j * side + v) * 32 + i * side];
                for (int u = 0; u < side; ++u, value += step) {
                    const int f = value >> 16;
                    out[u] = static_cast<unsigned char>(f < 25 ? 0 : (f < 94 ? f - 24 : 128));
                }
            }
        }
    return BlockFade::Varying;
}

}  // namespace

int CGameMapView::BlockIncognita(int, int, int x, int y)
{
    unsigned char one = 0;
    const BlockFade fade = FadeOfBlock(Incognita, nZoomLevel, x, y, &one);
    if (fade == BlockFade::One)
        std::memset(ExtraBuffer, one, 32 * 32);  // its rows lie end to end
    return fade == BlockFade::None ? 1 : 0;
}

void CGameMapView::PaintBlock(int x, int y, int sx, int sy, unsigned char* pixels, int pitch)
{
    const int z = nZoomLevel;
    const int step = 32 << z;
    unsigned char one = 0;
    const BlockFade fade = FadeOfBlock(Incognita, z, x, y, &one);
    if (y + step <= kWorldHeight - 1) {
        DecompressBlock(x + step, y + step, z);
        BottomRightDraw(0, 0, 5);
        DecompressBlock(x, y + step, z);
        TopDraw(0, 0, 5);
    } else {
        // The block row at the bottom of the map: a flat lower edge.
        std::memset(ShadowBuffer, 6, sizeof ShadowBuffer);
        std::memset(IdBuffer, 0, sizeof IdBuffer);
    }
    DecompressBlock((x + step) % kWorldWidth, y, z);
    LeftDraw(0, 0, 5);
    DecompressBlock(x, y, z);
    SetDestination(pixels + static_cast<ptrdiff_t>(sx) * 2 + static_cast<ptrdiff_t>(sy) * pitch, pitch);
    // Light needs no clearing: the block's leaves cover its 32 x 32 bytes.
    SetBlockPlace(x, y, z);
    if (fade == BlockFade::Varying)
        BlockDraw(0, 0, 5);
    else if (fade == BlockFade::One)
        BlockDrawUnder(one);
    else
        BlockDrawClear(0, 0, 5);
}

void CGameMapView::DrawMap(CPoint world, CRect area)
{
    if (!MapSurface)
        return;
    unsigned char* pixels = MapSurface->Lock();
    if (!pixels) {
        MapSurface->Unlock();
        return;
    }
    decodeStale = 1;
    // Nothing recolours provinces while the blocks are painted: a block
    // decoded as a neighbour's edge is kept for its own turn.
    BeginDecodeCache();
    const int pitch = MapSurface->pitch;
    const int surfaceWidth = MapSurface->width, surfaceHeight = MapSurface->height;
    const int z = nZoomLevel;
    const int step = 32 << z;
    const uint16_t plain = ColorShades32[256];
    int wx = world.x;
    if (wx > kWorldWidth - 1)
        wx -= kWorldWidth;
    // Kept from frame to frame (the map is drawn on one thread): no
    // allocation a frame.
    static std::vector<BlockJob> jobs;
    jobs.clear();
    int painted = 0;
    const int scrollX = MapSurface->scrollX;
    int sy = MapSurface->scrollY;
    for (int r = 0; r < InvalidBlockHeight; ++r, sy = (sy + 32) % surfaceHeight) {
        const int y = world.y + r * step;
        int32_t* flags = &InvalidBlock[static_cast<size_t>(r * InvalidBlockWidth)];
        auto mark = [&](int c, int sx) {
            flags[c] = 0;
            if (static_cast<unsigned>(y) > static_cast<unsigned>(kWorldHeight - 1)) {
                jobs.push_back({0, y, sx, sy, true});  // a row above or below the map
                return;
            }
            if (sx + 32 > surfaceWidth || sy + 32 > surfaceHeight)
                return;  // the window is always whole blocks; never paint past the surface
            jobs.push_back({(wx + c * step) % kWorldWidth, y, sx, sy, false});
            ++painted;
        };
        if (scrollX >= 0) {
            // Stepping 32 at a time from a scroll of 0 or more, column c
            // lies at (scrollX + 32 c) mod the width: worked out for the
            // few columns marked, not for every column.
            for (int c = 0; c < InvalidBlockWidth; ++c)
                if (flags[c])
                    mark(c, (scrollX + 32 * c) % surfaceWidth);
            continue;
        }
        int sx = scrollX;
        for (int c = 0; c < InvalidBlockWidth; ++c, sx = (sx + 32) % surfaceWidth)
            if (flags[c])
                mark(c, sx);
    }

    // Locking is no work for several threads at once: the sheet is locked
    // here, before, for every block.
    SymbolSheet sheet;
    CImage* sheetImage = nullptr;
    if ((MapMode.flags & kFlagSymbols) && Tiles && painted > 0) {
        sheetImage = Tiles->GetImage();
        if (sheetImage && Palette && !MapIndex.empty()) {
            sheet.tiles = sheetImage->Lock();
            sheet.pitch = sheetImage->pitch;
            sheet.columns = sheetImage->width / 32;
            sheet.rows = sheetImage->height / 32;
            sheet.protectedColours[0] = CVideo::TrueToHigh(248, 244, 216);
            sheet.protectedColours[1] = CVideo::TrueToHigh(200, 0, 0);
            sheet.protectedColours[2] = CVideo::TrueToHigh(96, 0, 0);
        } else {
            sheetImage = nullptr;
        }
    }
    auto paint = [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const BlockJob& job = jobs[static_cast<size_t>(i)];
            if (job.offMap) {
                const int n = std::min(32, surfaceWidth - job.sx);
                for (int v = 0; v < 32 && job.sy + v < surfaceHeight; ++v)
                    FillPlain(reinterpret_cast<uint16_t*>(pixels + static_cast<ptrdiff_t>(job.sy + v) * pitch) + job.sx,
                              n, plain);
                continue;
            }
            PaintBlock(job.x, job.y, job.sx, job.sy, pixels, pitch);
            if (sheet.tiles)
                PaintSymbols(sheet, job.x, job.y, job.sx, job.sy, pixels, pitch, surfaceHeight);
        }
    };
    // Blocks of a surface of whole blocks never overlap, whatever its
    // scroll; on any other surface a block may cover another's edge, and
    // they are painted in turn as listed.
    const bool wholeBlocks = surfaceWidth % 32 == 0 && surfaceHeight % 32 == 0;
    m_copiedBesidePaint = false;
    if (wholeBlocks && m_copyBesidePaint && CVideo::pBackBuffer &&
        static_cast<int>(jobs.size()) >= 2 * kLeastBlocksABand && Hollin::RowBandWorkersAtHand() > 0) {
        // A scroll's few new blocks are painted in the same job of the pool
        // as the map's whole copy into the back buffer: the copy of what
        // reads no new block is made while they are painted, the rest once
        // they are, and the copy pass has nothing left to do. The job's
        // threads go from one to the other without the second job's start
        // and the wait between (1280 x 1024, the map's passes took 8 to 12
        // us less of 130 to 160, frames of the two kinds taken in turn in
        // one run). `area` holds the view's old pixels, the only ones the
        // copy may make beside the paint: no block may reach into it.
        // A block that reaches into the old area, or crosses the surface's
        // wrap in view coordinates, sends the frame down the plain path.
        auto reachesOldArea = [&](const BlockJob& job) {
            const int vx = ((job.sx - scrollX) % surfaceWidth + surfaceWidth) % surfaceWidth;
            const int vy = ((job.sy - MapSurface->scrollY) % surfaceHeight + surfaceHeight) % surfaceHeight;
            return vx + 32 > surfaceWidth || vy + 32 > surfaceHeight ||
                   (vx < area.right && vx + 32 > area.left && vy < area.bottom && vy + 32 > area.top);
        };
        if (std::none_of(jobs.begin(), jobs.end(), reachesOldArea)) {
            const CCopyBeside beside{{static_cast<int>(jobs.size()), kLeastBlocksABand, paint},
                                     CRect(area.left + MapWindow.left, area.top + MapWindow.top,
                                           area.right + MapWindow.left, area.bottom + MapWindow.top)};
            CopySurfaceToBackBuffer(&beside);
            m_copiedBesidePaint = true;
            ++m_copiesBesidePaint;
        }
    }
    if (!m_copiedBesidePaint) {
        if (wholeBlocks)
            Hollin::RunRowBands(static_cast<int>(jobs.size()), kLeastBlocksABand, paint);
        else
            paint(0, static_cast<int>(jobs.size()));
    }
    if (sheetImage)
        sheetImage->Unlock();
    EndDecodeCache();
    MapSurface->Unlock();
}
