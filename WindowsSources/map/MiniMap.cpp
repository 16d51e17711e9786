/*
 * Shows the explored state of the world as a small 16-bit picture and turns clicks on it into
 * moves of the map view. Two equally large bitmaps are loaded once, and a grid lookup picks one of
 * them for each pixel of a third picture, which is recomposed only after it has been marked
 * invalid. The locator box is then written straight into the back buffer, with the covered pixels
 * kept so that the next box can first put them back. The CGameMapView functions at the end own the
 * single minimap and connect it to the map and interface through hooks, which all cope with there
 * being no minimap.
 */
#include "map/MiniMap.h"

#include <algorithm>
#include <cstring>

#include "Elements/Logging.h"
#include "graphics/Bitmap.h"
#include "graphics/ImageBase.h"
#include "interface/InterfaceHooks.h"
#include "map/GameMap.h"
#include "sprites/GameMapBase.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "windows/Player.h"

HX_FILE_LOGGER(s_log);

namespace {

constexpr const char* kUnexploredFile = "GFX/Map/minimapempty.bmp";
constexpr const char* kExploredFile = "GFX/Map/minimapfull.bmp";
constexpr int kWorldWidth = CGameMapBase::kWorldWidth;
constexpr int kWorldHeight = CGameMapBase::kWorldHeight;
// All sixteen bits set is white however the bits are divided among the colours.
constexpr uint16_t kWhite = 0xFFFF;

// The cast is unchecked, so call this only once the event type is known to be a mouse event.
const CGXInputEventData* MouseOf(CGXEvent* event) { return static_cast<CGXInputEvent*>(event)->GetData(); }

}  // namespace

// Shared by all minimaps; each constructor fills it again with the same values.
unsigned char CMiniMap::TerraBool[256];

CMiniMap::CMiniMap(const unsigned char* g) : grid(g)
{
    unexplored = new CBitmap(kUnexploredFile);
    explored = new CBitmap(kExploredFile);
    for (int v = 0; v < 256; ++v)
        TerraBool[v] = v <= 4 ? 1 : 0;

    // width and height stay 0 unless both pictures pass. Every other method takes that 0 as "no
    // minimap", and BltMiniMap relies on equal sizes and two bytes per pixel when it reads both
    // pictures with one pair of indices.
    const int w = unexplored->GetWidth(), h = unexplored->GetHeight();
    if (w <= 0 || h <= 0 || unexplored->GetBytesPerPixel() != 2) {
        s_log.error("%s: missing or not a picture the minimap can show", kUnexploredFile);
    } else if (explored->GetWidth() != w || explored->GetHeight() != h || explored->GetBytesPerPixel() != 2) {
        s_log.error("%s: must be a picture of the size of %s (%d x %d)", kExploredFile, kUnexploredFile, w, h);
    } else {
        width = w;
        height = h;
    }
    // Minimap pixels per world pixel: a picture 296 x 114 would give 1/64 on both axes. Only the
    // locator uses these floats; the point conversions work in integers.
    xScale = static_cast<float>(width) / 18944.0f;
    yScale = static_cast<float>(height) / 7296.0f;
    if (width > 0) {
        picture = new CImage(width, height, 16, IMAGE_SYSTEM);
        picture->hasTransparency = 1;
    }
    // The outline of the largest box: the top and bottom rows and the two
    // columns between them, two bytes each.
    saved.assign(static_cast<size_t>(std::max(width * height * 2, 4 * (width + height) + 8)), 0);
}

CMiniMap::~CMiniMap()
{
    delete picture;
    delete unexplored;
    delete explored;
}

// The answer is a screen position, with the minimap's corner already added. For a picture 296
// wide, world x 9472 gives 9472 * 296 / 18944 = 148, plus 32 = 180.
CPoint CMiniMap::WorldToMinimap(int x, int y) const
{
    return CPoint(static_cast<int>(static_cast<int64_t>(x) * width / kWorldWidth) + kLeft,
                  static_cast<int>(static_cast<int64_t>(y) * height / kWorldHeight) + kTop);
}

// Takes a screen position and gives the first world pixel under it, so a round trip loses the
// remainder: at 296 wide, world x 127 maps to screen x 33, which maps back to 64.
CPoint CMiniMap::MinimapToWorld(int x, int y) const
{
    if (width <= 0 || height <= 0)
        return CPoint();
    return CPoint(static_cast<int>(static_cast<int64_t>(x - kLeft) * kWorldWidth / width),
                  static_cast<int>(static_cast<int64_t>(y - kTop) * kWorldHeight / height));
}

// With a size of 0 the corner point itself would still pass, which is why Update tests width as
// well.
bool CMiniMap::Within(int x, int y) const
{
    return x - kLeft >= 0 && x - kLeft <= width && y - kTop >= 0 && y - kTop <= height;
}

// The far edges are excluded here, unlike in Within, so a minimap of size 0 refuses every point
// and the focus stays as it was.
bool CMiniMap::Locate(CPoint* p)
{
    if (!p || p->x - kLeft < 0 || p->x - kLeft >= width || p->y - kTop < 0 || p->y - kTop >= height)
        return false;
    CGameMapBase::InvalidateMap();
    const CPoint w = MinimapToWorld(p->x, p->y);
    CGameMapBase::SetFocus(w.x, w.y);
    return true;
}

// Answers 3 for an event the minimap takes and 0 for one it leaves. A press is only claimed; the
// view moves when the button is released.
int CMiniMap::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    switch (static_cast<int>(event->GetType())) {
        case _CGXEVT_MOUSELBUP_: {
            const CGXInputEventData* d = MouseOf(event);
            if (!d)
                return 0;
            CPoint p(d->x, d->y);
            return visible && Locate(&p) ? 3 : 0;
        }
        case _CGXEVT_MOUSELBDOWN_:
        case _CGXEVT_MOUSELBHELD_:
        case _CGXEVT_MOUSELBDOUBLECLICK_: {
            const CGXInputEventData* d = MouseOf(event);
            // The press is taken over the whole picture, both ends included,
            // so that a press on the edge does not reach the map below.
            return d && width > 0 && Within(d->x, d->y) ? 3 : 0;
        }
        default:
            return 0;
    }
}

int CMiniMap::Draw(CGXDrawType)
{
    if (!visible)
        return 0;
    // Recomposing waits until here, so many grid changes between two draws cost one pass over the
    // picture.
    if (invalid)
        BltMiniMap();
    if (picture && pBackBuffer)
        picture->Draw(kLeft, kTop, pBackBuffer);
    return 0;
}

void CMiniMap::BltMiniMap()
{
    // Cleared before the checks, so a minimap without a picture or grid does not try again at each
    // draw.
    invalid = 0;
    if (!picture || !grid)
        return;
    unsigned char* out = picture->Lock();
    const unsigned char* full = explored->Lock();
    const unsigned char* empty = unexplored->Lock();
    if (out && full && empty) {
        // 16.16 fixed-point steps from a minimap pixel to a grid block.
        const uint32_t stepY = (static_cast<uint32_t>(kGridRows) << 16) / static_cast<uint32_t>(height);
        // For a width of 296 the step is 2.0, so pixel 10 reads grid column 20. The step is
        // rounded down, so the last pixel stays below column 592.
        const uint32_t stepX = (static_cast<uint32_t>(kGridColumns) << 16) / static_cast<uint32_t>(width);
        for (int r = 0; r < height; ++r) {
            const int gridRow = static_cast<int>((static_cast<uint32_t>(r) * stepY) >> 16);
            const unsigned char* gridLine = grid + static_cast<size_t>(gridRow) * kGridColumns;
            auto* dst = reinterpret_cast<uint16_t*>(out + static_cast<size_t>(r) * picture->pitch);
            const auto* srcFull = reinterpret_cast<const uint16_t*>(full + static_cast<size_t>(r) * explored->GetPitch());
            const auto* srcEmpty =
                reinterpret_cast<const uint16_t*>(empty + static_cast<size_t>(r) * unexplored->GetPitch());
            for (int c = 0; c < width; ++c) {
                const int gridColumn = static_cast<int>((static_cast<uint32_t>(c) * stepX) >> 16);
                dst[c] = TerraBool[gridLine[gridColumn]] ? srcFull[c] : srcEmpty[c];
            }
        }
    }
    explored->Unlock();
    unexplored->Unlock();
    picture->Unlock();
}

// The window gives only the size of the view. Half of it is scaled and truncated, then doubled per
// zoom level: 800 pixels at scale 1/64 give 6, and 12 at zoom 1. zoom must not be negative.
void CMiniMap::DrawLocator(int x, int y, int zoom, CRect* window)
{
    if (!visible || !window)
        return;
    const int hw = static_cast<int>(xScale * static_cast<float>(window->right - window->left) * 0.5f) << zoom;
    const int hh = static_cast<int>(yScale * static_cast<float>(window->bottom - window->top) * 0.5f) << zoom;
    const int mx = static_cast<int>(xScale * static_cast<float>(x)) + kLeft;
    const int my = static_cast<int>(yScale * static_cast<float>(y)) + kTop;
    // A saved box has savedLeft of at least 64 (kLeft times two bytes), so this test finds every
    // one. It must go before Box, which would otherwise forget its pixels and could save parts of
    // the old white outline as background.
    if (savedLeft > 0)
        EraseBox();
    Box(mx - hw, my - hh, mx + hw, my + hh);
}

void CMiniMap::Box(int left, int top, int right, int bottom)
{
    // All four edges are inclusive. A box that reaches past the minimap is cut, and its outline
    // then runs along the minimap's border.
    left = std::max(left, kLeft);
    top = std::max(top, kTop);
    right = std::min(right, kLeft + width - 1);
    bottom = std::min(bottom, kTop + height - 1);
    CImage* bb = pBackBuffer;
    // Set before the early returns, so that each of them leaves nothing for EraseBox to put back.
    savedLeft = -1;
    // A box wholly off the minimap, or a back buffer the minimap does not
    // fit, draws nothing (the outline is written as two bytes per pixel).
    if (left > right || top > bottom || !bb || bb->bytesPerPixel != 2 || right >= bb->width || bottom >= bb->height)
        return;
    // The rectangle's right and bottom are exclusive, hence the + 1. The offsets below count from
    // pixel (0, 0) of the buffer, not from the corner of this rectangle.
    unsigned char* base = bb->Lock(CRect(left, top, right + 1, bottom + 1));
    if (!base) {
        bb->Unlock();
        return;
    }
    const int pitch = bb->pitch;
    // With a pitch of 1600, a corner at (100, 510) becomes 200 and 816000.
    savedLeft = left * 2;
    savedRight = right * 2;
    savedTop = top * pitch;
    savedBottom = bottom * pitch;
    savedFrom = bb;
    savedPitch = pitch;
    savedBufferHeight = bb->height;
    // Bytes are kept as top and bottom pairs from left to right, then left and right pairs
    // downwards. EraseBox must read them in this same order. A box of W x H needs 4W + 4(H - 2)
    // bytes.
    unsigned char* keep = saved.data();
    for (int x = savedLeft; x <= savedRight; x += 2) {
        unsigned char* t = base + savedTop + x;
        unsigned char* b = base + savedBottom + x;
        // Both pixels are saved before either turns white: in a box one row high they are the same
        // pixel, and the second copy would otherwise be white.
        std::memcpy(keep, t, 2);
        std::memcpy(keep + 2, b, 2);
        keep += 4;
        std::memcpy(t, &kWhite, 2);
        std::memcpy(b, &kWhite, 2);
    }
    // The corner rows are left out because they are already white and would be saved as such.
    for (int row = savedTop + pitch; row < savedBottom; row += pitch) {
        unsigned char* l = base + row + savedLeft;
        unsigned char* r = base + row + savedRight;
        std::memcpy(keep, l, 2);
        std::memcpy(keep + 2, r, 2);
        keep += 4;
        std::memcpy(l, &kWhite, 2);
        std::memcpy(r, &kWhite, 2);
    }
    bb->Unlock();
}

void CMiniMap::EraseBox()
{
    CImage* bb = pBackBuffer;
    // The saved offsets hold only for the same buffer with the same pitch and height; otherwise
    // the box is dropped without writing.
    const bool same = bb && bb == savedFrom && bb->pitch == savedPitch && bb->height == savedBufferHeight;
    if (savedLeft < 0 || !same) {
        savedLeft = -1;
        return;
    }
    unsigned char* base = bb->Lock(CRect(savedLeft / 2, savedTop / savedPitch, savedRight / 2 + 1,
                                         savedBottom / savedPitch + 1));
    if (base) {
        const int pitch = bb->pitch;
        const unsigned char* keep = saved.data();
        for (int x = savedLeft; x <= savedRight; x += 2) {
            std::memcpy(base + savedTop + x, keep, 2);
            std::memcpy(base + savedBottom + x, keep + 2, 2);
            keep += 4;
        }
        for (int row = savedTop + pitch; row < savedBottom; row += pitch) {
            std::memcpy(base + row + savedLeft, keep, 2);
            std::memcpy(base + row + savedRight, keep + 2, 2);
            keep += 4;
        }
    }
    bb->Unlock();
    // Forgotten even if the lock failed, so old pixels are not put back over a later picture.
    savedLeft = -1;
}

// The map's minimap (CGameMapView's members of the minimap).

namespace {

int MiniMapUpdateHook(CGXEvent* event) { return CGameMapView::MiniMap ? CGameMapView::MiniMap->Update(event) : 0; }

// Pass 3 of the map: the minimap itself, then the frame of the map's view on it.
void MiniMapDrawHook(int focusX, int focusY, int zoom, CRect* window)
{
    if (!CGameMapView::MiniMap)
        return;
    // Drawing the picture second would cover the locator.
    CGameMapView::MiniMap->Draw(0);
    CGameMapView::MiniMap->DrawLocator(focusX, focusY, zoom, window);
}

}  // namespace

CPoint CGameMapView::WorldToMinimap(int x, int y) { return MiniMap ? MiniMap->WorldToMinimap(x, y) : CPoint(); }

CPoint CGameMapView::MinimapToWorld(int x, int y) { return MiniMap ? MiniMap->MinimapToWorld(x, y) : CPoint(); }

// Only marks the picture; the next Draw of a visible minimap recomposes it.
void CGameMapView::InvalidateMiniMap()
{
    if (MiniMap)
        MiniMap->InvalidateMiniMap();
}

// Independent of whether a minimap exists: the installed functions check MiniMap at each call, so
// this and CreateMiniMap may come in either order.
void CGameMapView::InstallMiniMap(bool on)
{
    CGameMap::hooks.worldToMinimap = on ? WorldToMinimap : nullptr;
    CGameMap::hooks.minimapToWorld = on ? MinimapToWorld : nullptr;
    InterfaceHooks::SetMiniMap(on ? MiniMapUpdateHook : nullptr);
    MiniMapDraw = on ? MiniMapDrawHook : nullptr;
}

void CGameMapView::CreateMiniMap(const unsigned char* grid)
{
    delete MiniMap;
    MiniMap = new CMiniMap(grid);
}

// The null pointer turns the hooks and conversions back to their empty answers and makes a second
// call harmless.
void CGameMapView::DeleteMiniMap()
{
    delete MiniMap;
    MiniMap = nullptr;
}
