#include "map/GameMap.h"

#include <algorithm>

#include "Elements/Logging.h"
#include "graphics/ImageBase.h"
#include "graphics/Video.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GameSeams.h"
#include "session/PlayerStandIns.h"
#include "world/Goods.h"
#include "world/Province.h"

HX_FILE_LOGGER(s_log);

CGameMapView* gpMap = nullptr;

namespace {

constexpr int kTerrainImpassable = 8;
constexpr int kEventRecolour = 77;
constexpr int kKeyRebuildColours = 82;  // 'R'
constexpr int kArrowPush = 10000;
constexpr int kModes = 11;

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
    gGameHooks.TotalMapRefresh = HookTotalMapRefresh;
    RoutingSeams::SetReceiver(RoutingSeams::Target::Map, HookUpdate);
    InstallMiniMap();
}

void CGameMapView::Uninstall()
{
    CGameMap::hooks = CGameMap::Hooks{};
    gGameHooks.TotalMapRefresh = nullptr;
    RoutingSeams::SetReceiver(RoutingSeams::Target::Map, nullptr);
    InstallMiniMap(false);
}

void CGameMapView::InitWindow()
{
    const int width = CVideo::GetBackBufferWidth();
    const int height = CVideo::GetBackBufferHeight();
    const int bottom = (height + 31) & ~31;
    if (width > 800)
        SetMapWindow(CRect(0, 0, width & ~31, bottom));
    else
        SetMapWindow(CRect(224, 0, width & ~31, bottom));
    const int w = std::max(0, MapWindow.right - MapWindow.left);
    const int h = std::max(0, MapWindow.bottom - MapWindow.top);
    delete MapSurface;
    MapSurface = (w > 0 && h > 0) ? new CImage(w, h, 16, IMAGE_SYSTEM) : nullptr;
    InvalidBlockWidth = w / 32;
    InvalidBlockHeight = h / 32;
    InvalidBlockSize = InvalidBlockWidth * InvalidBlockHeight;
    InvalidBlock.assign(static_cast<size_t>(InvalidBlockSize), 1);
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
    Incognita.SetCodec(this);
    Incognita.Load();
    CreateMiniMap(Incognita.Grid());
    SetColorCoding(0, 1);
    RecalcColors();
    return 1;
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
}

int CGameMapView::Update(CGXEvent* event)
{
    if (!event)
        return 0;
    if (CGameMapProvince::Province) {
        if (CProvince::_Goods.Update(event) == 3)
            return 3;
        for (int id = 0; id < CGameMapProvince::kSaved; ++id)
            if (CGameMapProvince::Province[id].Update(event) == 3)
                return 3;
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
        Scroll.push = CPoint();
        return;
    }
    const int step = 32 << nZoomLevel;
    if (Scroll.middleHeld) {
        if (Scroll.middleRel.x == -100)
            Scroll.push.x = -step;
        else if (Scroll.middleRel.x == 100)
            Scroll.push.x = step;
        if (Scroll.middleRel.y == -100)
            Scroll.push.y = -step;
        else if (Scroll.middleRel.y == 100)
            Scroll.push.y = step;
        if (Scroll.push.x != 0 || Scroll.push.y != 0)
            SetFocusRelative(Scroll.push.x, Scroll.push.y);
    } else {
        const CPoint mouse = CInput::MousePosition();
        const int px = mouse.x + Scroll.push.x;
        const int py = mouse.y + Scroll.push.y;
        const int w = CVideo::GetBackBufferWidth();
        const int h = CVideo::GetBackBufferHeight();
        const int dx = px <= 0 ? -step : (px >= w - 1 ? step : 0);
        const int dy = py <= 0 ? -step : (py >= h - 1 ? step : 0);
        SetFocusRelative(dx, dy);
        if (gpPlayer && CGXGame::IsTutorial())
            ++gpPlayer->scrollCount;
    }
    Scroll.push = CPoint();
}

int CGameMapView::Draw(CGXDrawType)
{
    // The painters come with the colour tables; until then a frame repaints
    // nothing and the dirty state stays for the first real frame.
    return 0;
}

int CGameMapView::HandleInput(CGXInputEvent* event)
{
    if (!event || event->GetType() != _CGXEVT_KEYUP_ || !event->GetData())
        return 0;
    const int key = event->GetData()->key;
    switch (key) {
        case GXKEY_UP:
            Scroll.push.y = -kArrowPush;
            break;
        case GXKEY_DOWN:
            Scroll.push.y = kArrowPush;
            break;
        case GXKEY_LEFT:
            Scroll.push.x = -kArrowPush;
            break;
        case GXKEY_RIGHT:
            Scroll.push.x = kArrowPush;
            break;
        case kKeyRebuildColours:
            if (MapSurface)
                MapSurface->Clear();
            RecalcColors();
            return 0;
        default:
            return 0;
    }
    if (gpPlayer && CGXGame::IsTutorial())
        ++gpPlayer->scrollCount;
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

bool CGameMapView::IsProvinceShown(int id)
{
    if (!ValidProvince(id))
        return false;
    const int32_t* box = CGameMapProvince::Province[id].boundingBox;
    const CPoint a = WorldToScreen(CPoint(box[0], box[1]));
    const CPoint b = WorldToScreen(CPoint(box[2], box[3]));
    if (a.x > CVideo::GetBackBufferWidth() || a.y > CVideo::GetBackBufferHeight())
        return false;
    if (b.x < 200 && a.y < 600)
        return false;
    return b.y >= 0;
}

void CGameMapView::SetColorCoding(CGXCountryID country, int mode)
{
    if (country < 0 || country >= CProvince::kCountries || mode < 0 || mode >= kModes) {
        s_log.warn("colour mode %d for country %d is outside the tables", mode, static_cast<int>(country));
        return;
    }
    // An empty country slot is coloured for the local player.
    if (!CGXCountry::_pCountry[country] && gpPlayer)
        country = gpPlayer->GetCountryID();
    MapMode.mode = mode;
    MapMode.country = country;
    InvalidateMap();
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
