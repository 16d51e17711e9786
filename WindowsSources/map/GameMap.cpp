#include "map/GameMap.h"

#include <algorithm>
#include <cstring>

#include "Elements/Logging.h"
#include "foundation/Fatal.h"
#include "foundation/File.h"
#include "graphics/Palette.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "map/ShowDots.h"
#include "session/RoutingHooks.h"
#include "session/MessageLog.h"
#include "windows/Player.h"
#include "world/Goods.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

CGameMapView* gpMap = nullptr;

namespace {

constexpr int kTerrainImpassable = 8;
constexpr int kEventRecolour = 77;
constexpr int kKeyRebuildColours = 82;  // 'R'
constexpr int kArrowPush = 10000;

void HookInit()
{
    if (gpMap)
        gpMap->Init();
    else
        CGameMap::InitProvinceSlots();
}

void HookShutDown()
{
    if (gpMap)
        gpMap->ShutDown();
    else
        CGameMap::ShutDownProvinceSlots();
}

int HookGetId(const CPoint& p) { return gpMap ? gpMap->GetId(p) : 0; }

bool HookHasView() { return gpMap != nullptr; }

void HookReveal(CGXCountryID country, int province)
{
    if (gpMap)
        gpMap->Reveal(country, province);
}

bool HookIsProvinceShown(int id) { return gpMap && gpMap->IsProvinceShown(id); }

void HookDotsShowNothingSoon()
{
    if (!gpPlayer)
        return;
    if (CShowDots* dots = gpPlayer->GetShowDots())
        dots->ShowNothingSoon();
}

void HookTotalMapRefresh(int32_t country)
{
    if (gpMap)
        gpMap->TotalMapRefresh(country);
}

int HookUpdate(CGXEvent* event) { return gpMap ? gpMap->Update(event) : 0; }

bool ValidProvince(int id) { return CGameMapProvince::Province && id >= 0 && id < CGameMapProvince::kSaved; }

}  // namespace

CGameMapView::CGameMapView()
{
    gpMap = this;
    InitWindow();
}

CGameMapView::~CGameMapView()
{
    ShutDown();
    delete MapSurface;
    MapSurface = nullptr;
    InvalidBlock.clear();
    if (gpMap == this)
        gpMap = nullptr;
}

void CGameMapView::Install()
{
    CGameMap::hooks.init = HookInit;
    CGameMap::hooks.shutDown = HookShutDown;
    CGameMap::hooks.getCenterPoint = GetCenterPoint;
    CGameMap::hooks.getId = HookGetId;
    CGameMap::hooks.setColorCoding = SetColorCoding;
    CGameMap::hooks.hasView = HookHasView;
    CGameMap::hooks.reveal = HookReveal;
    CGameMap::hooks.isProvinceShown = HookIsProvinceShown;
    CGameMap::hooks.dotsShowNothingSoon = HookDotsShowNothingSoon;
    gGameHooks.TotalMapRefresh = HookTotalMapRefresh;
    gMessageDisplay.CenterMapOn = CenterOn;
    RoutingHooks::SetReceiver(RoutingHooks::Target::Map, HookUpdate);
    InstallMiniMap();
}

void CGameMapView::Uninstall()
{
    CGameMap::hooks = CGameMap::Hooks{};
    gGameHooks.TotalMapRefresh = nullptr;
    gMessageDisplay.CenterMapOn = nullptr;
    RoutingHooks::SetReceiver(RoutingHooks::Target::Map, nullptr);
    InstallMiniMap(false);
}

void CGameMapView::InitWindow()
{
    const int width = CVideo::GetBackBufferWidth();
    const int height = CVideo::GetBackBufferHeight();
    const int bottom = (height + 31) & ~31;
    if (width > 800)
        UseWindow(CRect(0, 0, width & ~31, bottom));
    else
        UseWindow(CRect(224, 0, width & ~31, bottom));
}

void CGameMapView::UseWindow(CRect window)
{
    SetMapWindow(window);
    const int w = std::max(0, MapWindow.right - MapWindow.left);
    const int h = std::max(0, MapWindow.bottom - MapWindow.top);
    delete MapSurface;
    MapSurface = (w > 0 && h > 0) ? new CImage(w, h, 16, IMAGE_SYSTEM) : nullptr;
    InvalidBlockWidth = w / 32;
    InvalidBlockHeight = h / 32;
    InvalidBlockSize = InvalidBlockWidth * InvalidBlockHeight;
    InvalidBlock.assign(static_cast<size_t>(InvalidBlockSize), 1);
    InvalidMap = 1;
}

void CGameMapView::Resize()
{
    delete MapSurface;
    MapSurface = nullptr;
    InvalidBlock.clear();
    InitWindow();
    InvalidMap = 1;
}

int CGameMapView::Init()
{
    if (m_loaded)
        return 1;
    m_loaded = true;
    CGameMap::InitProvinceSlots();
    LoadIdGrid();
    InitDecode();
    CGameMapCreate::BuildShades("palette.act", &control);
    Incognita.SetCodec(this);
    Incognita.Load();
    CreateMiniMap(Incognita.Grid());
    SetColorCoding(0, 1);
    RecalcColors();
    // The terrain symbols are optional.
    CFile tiles;
    if (tiles.Open("Map/tiles.bmp") == 0) {
        tiles.Close();
        Tiles = new CSprite("Map/tiles.bmp");
        const CImage* sheet = Tiles->GetImage();
        if (sheet && sheet->bitsPerPixel == 8 && sheet->width >= 32 && sheet->height >= 32 && sheet->width % 32 == 0 &&
            sheet->height % 32 == 0) {
            Tiles->SetTotalFrames(sheet->width / 32);
            Palette = CPalette::FindPalette("tile.bmp");
            LoadMapIndex();
            CheckMapIndex(sheet->width / 32, sheet->height / 32);
        } else {
            s_log.error("Map/tiles.bmp is not an 8-bit picture of 32 x 32 tiles; the map shows no terrain symbols");
            delete Tiles;
            Tiles = nullptr;
        }
    }
    return 1;
}

void CGameMapView::LoadMapIndex(const char* path)
{
    constexpr int kEntries = 592 * 228;
    CFile file;
    if (file.Open(path) != 0)
        _AssertRelease("Map file %s is missing", path);
    const int size = file.GetSize();
    if (size < 2 * kEntries)
        _AssertRelease("Map file %s holds %d bytes, fewer than the %d it needs", path, size, 2 * kEntries);
    // Bytes beyond the index are no part of it: another file, or damage.
    if (size > 2 * kEntries)
        _AssertRelease("Map file %s holds %d bytes, more than the %d of its index", path, size, 2 * kEntries);
    std::vector<unsigned char> bytes(2 * kEntries);
    if (!file.Read(bytes.data(), 2 * kEntries))
        _AssertRelease("Map file %s could not be read", path);
    MapIndex.resize(kEntries);
    for (int i = 0; i < kEntries; ++i)
        MapIndex[static_cast<size_t>(i)] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

void CGameMapView::CheckMapIndex(int tileColumns, int tileRows, const char* path)
{
    for (size_t i = 0; i < MapIndex.size(); ++i) {
        const int column = MapIndex[i] & 255, row = MapIndex[i] >> 8;
        if (column >= tileColumns || row >= tileRows)
            _AssertRelease("Map file %s: entry %d names tile %d of row %d, outside Map/tiles.bmp's %d x %d tiles", path,
                           static_cast<int>(i), column, row, tileColumns, tileRows);
    }
}

void CGameMapView::ShutDown()
{
    if (!m_loaded)
        return;
    m_loaded = false;
    ShutDownDecode();
    CGameMap::ShutDownProvinceSlots();
    DeleteMiniMap();
    nSelected = 0;
    delete Tiles;
    Tiles = nullptr;
    Palette = nullptr;
    MapIndex.clear();
}

int CGameMapView::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    if (CGameMapProvince::Province) {
        if (CProvince::_Goods.Update(event) == 3)
            return 3;
        if (CProvince::ActsOn(event->GetType())) {
            if (CProvince::TakeAnimationTicks(event)) {
                // No province answers it.
                CProvince::AnimateProvinces(event);
            } else {
                for (int id = 0; id < CGameMapProvince::kSaved; ++id)
                    if (CGameMapProvince::Province[id].Update(event) == 3)
                        return 3;
            }
        }
    }
    switch (static_cast<int>(event->GetType())) {
        case _CGXEVT_TIMER_TICK_LOOP_:
            TickScroll();
            break;
        case kEventRecolour:
            SetColorCoding(MapMode.country, MapMode.mode);
            break;
        case _CGXEVT_TIMER_MONTH_:
            SetColorCoding(MapMode.country, MapMode.mode);
            InvalidMap = 1;
            break;
        default:
            break;
    }
    return 0;
}

void CGameMapView::TickScroll()
{
    const bool locked = gpPlayer && gpPlayer->scrollLock;
    if (locked || !CVideo::isActive || CGXEndOfYearReport::_isShown) {
        ScrollPush = CPoint();
        WaitingCount = 0;
        return;
    }
    const int step = 32 << nZoomLevel;
    if (CInput::_isMiddle) {
        // The drag alone moves the view: an arrow key's push (a jump far past
        // the edge) is not added to it.
        CPoint push;
        if (CInput::_MiddleRel.x == -CInput::kMiddleReach)
            push.x = -step;
        else if (CInput::_MiddleRel.x == CInput::kMiddleReach)
            push.x = step;
        if (CInput::_MiddleRel.y == -CInput::kMiddleReach)
            push.y = -step;
        else if (CInput::_MiddleRel.y == CInput::kMiddleReach)
            push.y = step;
        if (push.x != 0 || push.y != 0)
            SetFocusRelative(push.x, push.y);
    } else {
        // A pointer outside the window, or over a window without the focus,
        // keeps the last place it had inside: only the keys' pushes count
        // then, taken from the screen's middle.
        const CPoint mouse = CInput::PointerInWindow() ? CInput::MousePosition()
                                                       : CPoint(CVideo::GetBackBufferWidth() / 2,
                                                                CVideo::GetBackBufferHeight() / 2);
        const int32_t fromX = nFocusX, fromY = nFocusY;
        Scroll(mouse.x + ScrollPush.x, mouse.y + ScrollPush.y);
        // A tutorial waits for the player to scroll: only a tick that moved
        // the view counts, not every look at the screen's edges.
        if (gpPlayer && CGXGame::IsTutorial() && (nFocusX != fromX || nFocusY != fromY))
            ++gpPlayer->scrollCount;
    }
    ScrollPush = CPoint();
    if (WaitingCount > 0) {
        ScrollPush = WaitingPushes[0];
        --WaitingCount;
        for (int i = 0; i < WaitingCount; ++i)
            WaitingPushes[i] = WaitingPushes[i + 1];
    }
}

int CGameMapView::Scroll(int mx, int my)
{
    const int step = 32 << nZoomLevel;
    const int w = CVideo::GetBackBufferWidth();
    const int h = CVideo::GetBackBufferHeight();
    const int dx = mx <= 0 ? -step : (mx >= w - 1 ? step : 0);
    const int dy = my <= 0 ? -step : (my >= h - 1 ? step : 0);
    SetFocusRelative(dx, dy);
    return 1;
}

int CGameMapView::HandleInput(CGXInputEvent* event)
{
    if (!event || event->GetType() != _CGXEVT_KEYUP_ || !event->GetData())
        return 0;
    const int key = event->GetData()->key;
    CPoint push;
    switch (key) {
        case GXKEY_UP:
            push.y = -kArrowPush;
            break;
        case GXKEY_DOWN:
            push.y = kArrowPush;
            break;
        case GXKEY_LEFT:
            push.x = -kArrowPush;
            break;
        case GXKEY_RIGHT:
            push.x = kArrowPush;
            break;
        case kKeyRebuildColours:
            if (MapSurface)
                MapSurface->Clear();
            CGameMapCreate::BuildShades("palette.act", &control);
            RecalcColors();
            return 0;
        default:
            return 0;
    }
    if (ScrollPush.x == 0 && ScrollPush.y == 0)
        ScrollPush = push;
    else if (WaitingCount < kWaitingPushes)
        WaitingPushes[WaitingCount++] = push;
    // The push moves the view at the next tick, which counts it for a
    // tutorial.
    return 0;
}

int CGameMapView::GetId(int x, int y)
{
    if (!m_loaded)
        return 0;
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(kWorldWidth) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(kWorldHeight))
        return 0;
    return CGameMapCodec::GetId(CPoint(x, y), nZoomLevel);
}

int CGameMapView::SelectProvince(int sx, int sy) { return Select(GetId(ScreenToWorld(CPoint(sx, sy)))); }

int CGameMapView::Select(int id)
{
    if (id <= 0 || !ValidProvince(id) || id == nSelected)
        return 0;
    if (CGameMapProvince::Province[id].terrain == kTerrainImpassable)
        return 0;
    nSelected = id;
    SetColorCoding(MapMode.country, MapMode.mode);
    InvalidateMap();
    return 1;
}

void CGameMapView::UnSelectProvince()
{
    if (!nSelected)
        return;
    InvalidateMap();
    nSelected = 0;
    SetColorCoding(MapMode.country, MapMode.mode);
}

CPoint CGameMapView::GetCenterPoint(int id)
{
    if (id == -1)
        id = 1;
    if (!ValidProvince(id))
        return CPoint();
    const int32_t* box = CGameMapProvince::Province[id].boundingBox;
    return CPoint((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
}

void CGameMapView::CenterOn(int id)
{
    if (!ValidProvince(id))
        return;
    const CPoint centre = GetCenterPoint(id);
    SetFocus(centre.x, centre.y);
    InvalidateMap();
}

bool CGameMapView::IsProvinceShown(int id)
{
    if (!ValidProvince(id))
        return false;
    SetFocus(nFocusX, nFocusY);
    return IsProvinceShownAtFocus(id);
}

namespace {

// What decides whether a province's box is shown: the view as it is now
// (the focus applied) and the back buffer's size.
struct ShownFigures {
    int worldX, worldY, zoom, left, top, width, height;
};

ShownFigures ShownFiguresNow()
{
    return {CGameMapBase::nWorldX,         CGameMapBase::nWorldY,         CGameMapBase::nZoomLevel,
            CGameMapBase::MapWindow.left,  CGameMapBase::MapWindow.top,   CVideo::GetBackBufferWidth(),
            CVideo::GetBackBufferHeight()};
}

// The box's corners placed on the screen as WorldToScreenAtFocus places
// them (clamped to the world's size); shown unless its top left lies past
// the back buffer or the whole box lies under the side bar's corner.
bool BoxShown(const int32_t* box, const ShownFigures& f)
{
    auto screenX = [&f](int x) {
        if (x < 0)
            x += CGameMapBase::kWorldWidth;
        int d = x - f.worldX;
        if (d < -CGameMapBase::kHalfWorld)
            d += CGameMapBase::kWorldWidth;
        return std::min(std::max((d >> f.zoom) + f.left, 0), static_cast<int>(CGameMapBase::kWorldWidth));
    };
    auto screenY = [&f](int y) {
        return std::min(std::max(((y - f.worldY) >> f.zoom) + f.top, 0), static_cast<int>(CGameMapBase::kWorldHeight));
    };
    const int ax = screenX(box[0]), ay = screenY(box[1]);
    const int bx = screenX(box[2]), by = screenY(box[3]);
    if (ax > f.width || ay > f.height)
        return false;
    if (bx < 200 && ay < 600)
        return false;
    return by >= 0;
}

}  // namespace

bool CGameMapView::IsProvinceShownAtFocus(int id)
{
    if (!ValidProvince(id))
        return false;
    return BoxShown(CGameMapProvince::Province[id].boundingBox, ShownFiguresNow());
}

void CGameMapView::RefreshShownProvinces()
{
    // Whether a province is shown depends on its box (fixed once the map is
    // loaded), the window's world position, the zoom, the window's corner and
    // the back buffer's size; a repaint of the whole map asks afresh.
    const ShownView view{nWorldX, nWorldY, nZoomLevel, MapWindow.left, MapWindow.top,
                         CVideo::GetBackBufferWidth(), CVideo::GetBackBufferHeight(), CGameMapProvince::Province};
    if (!InvalidMap && view == m_shownView && m_shownKnown)
        return;
    const bool sameTable = m_shownKnown && view.provinces == m_shownView.provinces;
    m_shownView = view;
    m_shownKnown = true;
    m_shownIds.clear();
    if (!CGameMapProvince::Province)
        return;
    constexpr size_t kBoxes = kSaved;
    constexpr int32_t kWidth = kWorldWidth, kHeight = kWorldHeight, kHalf = kHalfWorld;
    if (InvalidMap || !sameTable || m_boxLeft.size() != kBoxes) {
        for (auto* v : {&m_boxLeft, &m_boxTop, &m_boxRight, &m_boxBottom})
            v->resize(kBoxes);
        // The sides are kept as the screen wraps them (a negative x lies a
        // world's width further right), which no view changes.
        auto wrapped = [=](int32_t x) { return x < 0 ? x + kWidth : x; };
        for (size_t id = 0; id < kBoxes; ++id) {
            const int32_t* box = CGameMapProvince::Province[id].boundingBox;
            m_boxLeft[id] = wrapped(box[0]);
            m_boxTop[id] = box[1];
            m_boxRight[id] = wrapped(box[2]);
            m_boxBottom[id] = box[3];
        }
    }
    // A scrolling view asks afresh every frame: BoxShown's rule is folded
    // into four bounds on the boxes' offsets from the view, taken once, so
    // that every box is a few compares without a branch (and the compiler
    // takes several at a time), the ids gathered after. A corner clamped to
    // [0, world size] passes a bound inside that range exactly when the
    // unclamped corner does; the clamped bottom always passes; and as a
    // shift rounds down, (d >> z) <= c is d < (c + 1) << z and (d >> z) >= c
    // is d >= c << z.
    const ShownFigures f = ShownFiguresNow();
    const int32_t scale = int32_t{1} << f.zoom;
    constexpr int32_t kAlways = 1 << 30, kNever = -(1 << 30);
    auto atMost = [=](int32_t limit, int32_t clampTop, int32_t corner) {
        if (limit >= clampTop)
            return kAlways;
        if (limit < 0)
            return kNever;
        return (limit - corner + 1) * scale - 1;
    };
    // Left side at most past the back buffer's right edge, top at most past
    // its bottom, right side at least clear of the side bar, top at least
    // below its corner.
    const int32_t leftMost = atMost(f.width, kWidth, f.left);
    const int32_t topMost = atMost(f.height, kHeight, f.top);
    const int32_t rightLeast = (200 - f.left) * scale;
    const int32_t topLeast = (600 - f.top) * scale;
    const int32_t worldX = f.worldX, worldY = f.worldY;
    const int32_t* left = m_boxLeft.data();
    const int32_t* top = m_boxTop.data();
    const int32_t* right = m_boxRight.data();
    // On the stack, so that it is known to alias no box; a word a box keeps
    // the loop to one width of vector.
    int32_t shown[kBoxes];
    // The offset from the view's left edge, a world's width to the right
    // where it would lie more than half a world to the left (a negative
    // value's sign, shifted across the word, selects the width).
    auto offsetX = [=](int32_t x) {
        const int32_t d = x - worldX;
        return d + (kWidth & ((d + kHalf) >> 31));
    };
    for (size_t id = 0; id < kBoxes; ++id) {
        const int32_t dy = top[id] - worldY;
        shown[id] = (offsetX(left[id]) <= leftMost) & (dy <= topMost) &
                    ((offsetX(right[id]) >= rightLeast) | (dy >= topLeast));
    }
    // Few of the boxes are shown: four words at a time are passed over while
    // all are 0. Id 0 is no province.
    static_assert(kBoxes % 4 == 0);
    shown[0] = 0;
    for (size_t id = 0; id < kBoxes; id += 4) {
        uint64_t words[2];
        std::memcpy(words, &shown[id], sizeof words);
        if ((words[0] | words[1]) == 0)
            continue;
        for (size_t k = id; k < id + 4; ++k)
            if (shown[k])
                m_shownIds.push_back(static_cast<int32_t>(k));
    }
}

int CGameMapView::InitIncognita()
{
    Incognita.Reset();
    InvalidateMiniMap();
    return 1;
}

void CGameMapView::Reveal(CGXCountryID country, int id)
{
    if (!ValidProvince(id) || country < 0 || country >= CProvince::kCountries)
        return;
    CGameMapProvince::Province[id].SetDiscovered(country);
    if (gpPlayer && gpPlayer->GetCountryID() == country)
        RefreshIncognita(id);
}

void CGameMapView::RevealAndRefresh(CGXCountryID country, int id)
{
    if (!ValidProvince(id) || country < 0 || country >= CProvince::kCountries)
        return;
    CGameMapProvince::Province[id].SetDiscovered(country);
    RefreshIncognita(id);
}

void CGameMapView::RefreshIncognita(int id)
{
    if (!ValidProvince(id))
        return;
    CGameMapProvince::Province[id].knownToPlayer = 1;
    Incognita.UpdateIncognita(id);
    InvalidMap = 1;
    InvalidateMiniMap();
}

void CGameMapView::TotalMapRefresh(CGXCountryID country)
{
    Incognita.Reset();
    Incognita.InitFow();
    InvalidateMiniMap();
    if (!CGameMapProvince::Province || country < 0 || country >= CProvince::kCountries)
        return;
    for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
        CProvince& p = CGameMapProvince::Province[id];
        p.knownToPlayer = p.discoveredBy[country] ? 1 : 0;
    }
    for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
        if (!CGameMapProvince::Province[id].knownToPlayer)
            continue;
        Incognita.UpdateIncognita(id);
        InvalidMap = 1;
    }
}
