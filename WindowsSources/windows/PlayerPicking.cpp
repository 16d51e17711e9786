// What lies under a screen point for the local player, and the cursor that
// tells the player what a click there would do. Picking runs for every mouse
// event and changes nothing in the world: it only rewrites the player's
// fields "under the mouse".
#include "windows/Player.h"
#include "windows/DiplomacyWindow.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "windows/PlayerPicking.h"
#include "windows/GameMenu.h"
#include "interface/Interface.h"
#include "interface/RightClickMenu.h"
#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Construction.h"
#include "nations/DiplomacySprites.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "sprites/StatusBar.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Divisions.h"
#include "world/Fortress.h"
#include "world/GameMap.h"
#include "world/Province.h"

using namespace playerpicking;

namespace {

// The side bar's width: everything left of it belongs to the interface.
constexpr int kSideBarWidth = 224;
// A drag box starts once the mouse has moved this far (|dx| + |dy|) with
// the left button down on the map.
constexpr int kDragThreshold = 16;

// The hit test of a map picture. The view's focus is applied once for the
// whole picking (SetFocus at its start) instead of once per picture, and
// only a point inside the picture's rectangle goes on to the picture's own
// test: the walk over every unit of every country stays cheap.
bool Hits(CSpriteWorld* s, CPoint at)
{
    if (!s || !s->picture)
        return false;
    CPoint top;
    CGameMapBase::WorldToScreenAtFocus(CPoint(s->world.x - s->origin.x, s->world.y - s->origin.y), top);
    const int w = s->GetWidth() >> CGameMapBase::nZoomLevel;
    const int h = s->GetHeight() >> CGameMapBase::nZoomLevel;
    if (at.x < top.x || at.x >= top.x + w || at.y < top.y || at.y >= top.y + h)
        return false;
    return s->Within(at.x, at.y);
}

bool Hits(CUnitSprite* s, CPoint at) { return s && Hits(s->GetMapSprite(), at); }

// The first neighbour of a sea province whose port, holding fleets and in
// sight, lies under the point; 0 for none.
int PortNeighbourAt(const CProvince& sea, CPoint at)
{
    for (int i = 0; i < sea.neighborCount; ++i) {
        CProvince* n = MapProvince(sea.neighbors[i].id);
        if (n && HasFleetsInPort(*n) && n->viewable && Hits(n->port, at))
            return n->id;
    }
    return 0;
}

CGXConstruction* ConstructionAt(CProvince& p, CPoint at)
{
    if (!p.viewable)
        return nullptr;
    for (CGXConstruction* c : p.constructions)
        if (c && c->Within(at.x, at.y))
            return c;
    return nullptr;
}

bool InSight(const CGXCountry& player, const CGXUnit* u)
{
    const CProvince* p = u->GetProvince();
    return p && Discovered(player, *p) && p->viewable;
}

// How far from its province's unit point (or port) a stack's pictures may
// reach, in world pixels: a unit picture and its place in the stack's
// layers; each further status bar of the stack lies one bar lower.
constexpr int kStackReach = 256;
constexpr int kBarStep = 16;

// Whether a stack at (x, y) may reach the point whatever its size: the
// whole reach test but the stack's height, which needs its list.
// The height first, one comparison, then the distance across the map's east-west seam as
// three range tests without branches (the reach is far less than half the
// world, so at most one of the three can hold, and it is the one the
// distance folded to the nearer way round would pass).
bool MayReach(CPoint world, int x, int y)
{
    if (world.y < y - kStackReach)
        return false;
    const int dx = world.x - x;
    auto within = [](int d) {
        return static_cast<unsigned>(d + kStackReach) <= static_cast<unsigned>(2 * kStackReach);
    };
    static_assert(kStackReach < CGameMapBase::kHalfWorld, "the reach is less than half the world");
    return within(dx) | within(dx - CGameMapBase::kWorldWidth) | within(dx + CGameMapBase::kWorldWidth);
}

// The rest of it: the stack of `units` at height y reaches down to the point.
bool ReachesDown(CPoint world, int y, int units) { return world.y <= y + kStackReach + kBarStep * units; }

// The unit points and ports of the provinces in each 256-pixel column of
// the world, from the top down, kept with the places the provinces had when
// they were sorted in. They are sorted anew when the map's table or its
// places' generation has moved on (every writer of the places tells the
// map, see CProvince's portX), so the kept places are the provinces' own:
// the reach across and from above (MayReach) is tested on them, and a
// picking reads the record of a province only when one of its places
// passes. A picking comes every frame and most provinces of the columns
// within reach are passed over; their records, each on lines of its own
// that the frame's present has since pushed out of the caches, stay
// unread. A build with assertions still compares every kept place, so that
// a writer which forgets the notice shows in the tests.
class StackColumns {
public:
    // A province one of whose places may lie within reach of the point,
    // and which of them.
    struct Reached {
        int id = 0;
        bool unit = false, port = false;
    };

    // The provinces, in rising order of their ids, whose unit point or port
    // passes MayReach for the world point.
    const std::vector<Reached>& Near(CPoint world)
    {
        if (!Kept())
            Sort();
        uint64_t units[kWords] = {}, ports[kWords] = {};
        // A list is sorted from the top down: past the first place too far
        // below the point to reach it, every place is.
        auto take = [&](const std::vector<Place>& places) {
            for (const Place& p : places) {
                if (world.y < p.y - kStackReach)
                    break;
                if (MayReach(world, p.x, p.y))
                    (p.port ? ports : units)[p.id >> 6] |= uint64_t{1} << (p.id & 63);
            }
        };
        take(anywhere);
        // The reach test's three ranges, each clipped to the world.
        const int x = world.x;
        for (int shift : {0, -CGameMapBase::kWorldWidth, CGameMapBase::kWorldWidth}) {
            const long long lo = std::max<long long>(static_cast<long long>(x) - kStackReach + shift, 0);
            const long long hi = std::min<long long>(static_cast<long long>(x) + kStackReach + shift,
                                                     CGameMapBase::kWorldWidth - 1);
            for (long long c = lo / kColumn; lo <= hi && c <= hi / kColumn; ++c)
                take(columns[c]);
        }
        near.clear();
        for (int w = 0; w < kWords; ++w)
            for (uint64_t bits = units[w] | ports[w]; bits; bits &= bits - 1) {
                const int b = std::countr_zero(bits);
                near.push_back({64 * w + b, ((units[w] >> b) & 1) != 0, ((ports[w] >> b) & 1) != 0});
            }
        return near;
    }

private:
    static constexpr int kColumn = kStackReach;
    static constexpr int kColumns = (CGameMapBase::kWorldWidth + kColumn - 1) / kColumn;
    static constexpr int kWords = (kLastProvince + 64) / 64;

    // One province's unit point or port, as it was sorted in.
    struct Place {
        int x = 0, y = 0;
        int id = 0;
        bool port = false;
    };

#ifndef NDEBUG
    // A province's unit point and its port, each as the eight bytes of its
    // two coordinates.
    static uint64_t UnitPlace(const CProvince& p)
    {
        static_assert(offsetof(CProvince, unitY) == offsetof(CProvince, unitX) + 4);
        uint64_t v;
        std::memcpy(&v, &p.unitX, sizeof v);
        return v;
    }
    static uint64_t PortPlace(const CProvince& p)
    {
        static_assert(offsetof(CProvince, portY) == offsetof(CProvince, portX) + 4);
        uint64_t v;
        std::memcpy(&v, &p.portX, sizeof v);
        return v;
    }
#endif

    bool Kept() const
    {
        if (CGameMapProvince::Province != table || CGameMapProvince::generation != mapGeneration ||
            CGameMapProvince::placesGeneration != placesGeneration)
            return false;
#ifndef NDEBUG
        for (int id = 1; id <= kLastProvince; ++id) {
            const CProvince& p = table[id];
            assert(UnitPlace(p) == keptUnit[id] && PortPlace(p) == keptPort[id] &&
                   "a unit point or port was written without CGameMapProvince::PlacesChanged()");
        }
#endif
        return true;
    }

    void Sort()
    {
        table = CGameMapProvince::Province;
        mapGeneration = CGameMapProvince::generation;
        placesGeneration = CGameMapProvince::placesGeneration;
        for (auto& c : columns)
            c.clear();
        anywhere.clear();
        for (int id = 1; id <= kLastProvince; ++id) {
            const CProvince& p = *CProvince::GetProvince(id);
#ifndef NDEBUG
            keptUnit[id] = UnitPlace(p);
            keptPort[id] = PortPlace(p);
#endif
            for (const Place place : {Place{p.unitX, p.unitY, id, false}, Place{p.portX, p.portY, id, true}}) {
                // A place off the world's width is looked at everywhere.
                const bool inside = place.x >= 0 && place.x < CGameMapBase::kWorldWidth;
                (inside ? columns[place.x / kColumn] : anywhere).push_back(place);
            }
        }
        auto byHeight = [](const Place& a, const Place& b) { return a.y < b.y; };
        for (auto& c : columns)
            std::sort(c.begin(), c.end(), byHeight);
        std::sort(anywhere.begin(), anywhere.end(), byHeight);
    }

    const CProvince* table = nullptr;
    uint32_t mapGeneration = 0;
    uint64_t placesGeneration = 0;
#ifndef NDEBUG
    uint64_t keptUnit[kLastProvince + 1] = {};
    uint64_t keptPort[kLastProvince + 1] = {};
#endif
    std::vector<Place> columns[kColumns];
    std::vector<Place> anywhere;
    std::vector<Reached> near;
};

}  // namespace

// The units on the map whose pictures may lie under the world point: the
// stacks and harbours of the provinces within reach, province by province
// in the order of their ids.
void playerpicking::UnitsNear(CPoint world, std::vector<CGXUnit*>& out)
{
    static StackColumns columns;
    out.clear();
    for (const StackColumns::Reached& r : columns.Near(world)) {
        CProvince* p = CProvince::GetProvince(r.id);
        if (r.unit && p->units && !p->units->IsEmpty() && ReachesDown(world, p->unitY, p->units->GetSize()))
            for (CGXUnit* u : *p->units)
                out.push_back(u);
        if (r.port && p->port && !p->port->ships.IsEmpty() && ReachesDown(world, p->portY, p->port->ships.GetSize()))
            for (CGXUnit* u : p->port->ships)
                out.push_back(u);
    }
}

namespace {

// Of the units found under the point, the one a walk over the countries
// (slots 0 to 339, each country's units in their order) meets first.
CGXUnit* FirstInCountryOrder(const std::vector<CGXUnit*>& found)
{
    CGXUnit* first = nullptr;
    int slot = CGXCountry::kSlots;
    int ties = 0;
    for (CGXUnit* u : found) {
        const int k = u->GetCountry() ? u->GetCountry()->GetCountryID() : CGXCountry::kSlots;
        if (!first || k < slot) {
            first = u;
            slot = k;
            ties = 1;
        } else if (k == slot && u != first) {
            ++ties;
        }
    }
    if (ties > 1 && first->GetCountry())
        for (CGXUnit* u : first->GetCountry()->m_units)
            if (std::find(found.begin(), found.end(), u) != found.end())
                return u;
    return first;
}

// Steps 2 to 6 of the picking: the units, their status bars and unload
// markers. 0 when no unit lies under the point.
int UnitAt(CGXPlayer& me, CPoint at)
{
    CGXSelectedUnitList* selection = me.selection;
    if (selection && !selection->IsEmpty()) {
        if (CGXLandUnit* aboard = selection->CheckUnloadPlupps(at); aboard && IsOwn(me, aboard)) {
            me.unitUnderMouse = aboard;
            return SELECTION_UNLOAD;
        }
        if (CGXUnit* bar = selection->GetStatusBarAt(at); bar && IsOwn(me, bar)) {
            me.unitUnderMouse = bar;
            return SELECTION_OWN_UNIT;
        }
    }

    static std::vector<CGXUnit*> nearby, found;
    UnitsNear(CGameMapBase::ScreenToWorld(at), nearby);

    // A foreign unit shows only where the player sees it; one that stands
    // in fog is passed over as if it were not there, so that neither the
    // cursor nor the help text gives it away. The fleets in harbours are
    // among the units near the point, so the harbours' own walk finds none
    // that this one has not.
    found.clear();
    for (CGXUnit* u : nearby)
        if (Hits(u->GetStatusBar(), at) && (IsOwn(me, u) || InSight(me, u)))
            found.push_back(u);
    if (CGXUnit* u = FirstInCountryOrder(found)) {
        me.unitUnderMouse = u;
        return IsOwn(me, u) ? SELECTION_OWN_STATUSBAR : SELECTION_FOREIGN_STATUSBAR;
    }

    // The pictures: an army, or a fleet at sea, by its sprite (the stack's
    // biggest army stands for it); a fleet in port by its harbour.
    auto pictureHit = [at](CGXUnit* u) {
        CProvince* p = u->GetProvince();
        if (u->isNaval() && p && !IsSea(*p))
            return p->port && Hits(p->port, at);
        return Hits(u->sprite, at);
    };
    auto ownPicture = [&me](CGXUnit* u) {
        CProvince* p = u->GetProvince();
        if (u->isNaval() && p && !IsSea(*p)) {
            me.unitUnderMouse = u;
        } else {
            CGXUnit* biggest = p ? me.GetBiggestArmyAt(p->id) : nullptr;
            me.unitUnderMouse = biggest ? biggest : u;
        }
        return SELECTION_OWN_UNIT;
    };
    for (CGXUnit* u : me.m_units)
        if (pictureHit(u))
            return ownPicture(u);
    found.clear();
    for (CGXUnit* u : nearby)
        if (u->GetCountry() != &me && (IsOwn(me, u) ? pictureHit(u) : Hits(u->sprite, at) && InSight(me, u)))
            found.push_back(u);
    if (CGXUnit* u = FirstInCountryOrder(found)) {
        if (IsOwn(me, u))
            return ownPicture(u);
        me.unitUnderMouse = u;
        return SELECTION_FOREIGN_UNIT;
    }
    return SELECTION_NOTHING;
}

// Step 7: the centres of trade's markers and their owners' shields.
int CentreAt(CGXPlayer& me, CPoint at)
{
    const CGXCOTCalcProcess* centres = CGXGame::_pCOTCalcProcess;
    if (!centres || !(Mode(kModeCentres) || Mode(kModeCentreShields)))
        return SELECTION_NOTHING;
    for (int i = 0; i < centres->count && i < CGXCOTCalcProcess::kMax; ++i) {
        CGXCOT* cot = centres->cot[i];
        CProvince* p = cot ? MapProvince(cot->location) : nullptr;
        if (!p)
            continue;
        // The marker and the shield stand where the province draws them:
        // at its centre point.
        const CPoint centre = CGameMap::GetCenterPoint(p->id);
        if (Mode(kModeCentres) && cot->sprite && Discovered(me, *p)) {
            cot->sprite->MoveTo(centre.x, centre.y);
            if (Hits(cot->sprite, at)) {
                me.cotUnderMouse = p->id;
                return SELECTION_COT;
            }
        }
        if (Mode(kModeCentreShields) && p->owner && p->owner->m_pDiplomacySprites) {
            CSpriteWorld& shield = p->owner->m_pDiplomacySprites->countryShield;
            shield.MoveTo(centre.x, centre.y);
            if (Hits(&shield, at)) {
                me.cotUnderMouse = p->id;
                return SELECTION_COT_SHIELD;
            }
        }
    }
    return SELECTION_NOTHING;
}

CursorType ArmyCursor(CGXPlayer& me, int kind)
{
    if (!me.selection || me.selection->IsEmpty())
        return CURSOR_SELECT;
    CGXUnit* first = *me.selection->Begin();
    CProvince* target = MapProvince(me.provinceUnderMouse);

    // Boarding a fleet at sea.
    CGXUnit* fleet = kind == SELECTION_OWN_UNIT || kind == SELECTION_OWN_STATUSBAR ? me.unitUnderMouse : nullptr;
    if (kind == SELECTION_SEA && target && target->units && !target->units->IsEmpty()) {
        me.unitUnderMouse = target->GetUnit();
        fleet = me.unitUnderMouse;
    }
    if (fleet && fleet->isNaval() && AllArmies(*me.selection)) {
        CProvince* at = fleet->GetProvince();
        if (at && InOpenSea(*at)) {
            if (at->units && at->units->CanLoadArmies(*me.selection))
                return CURSOR_LOAD;
            CGXNavalUnit* carrier = first->GetCarryingFleet();
            if (carrier && carrier->GetLocation() == me.provinceUnderMouse)
                return CURSOR_LOAD;
        }
    }
    if (kind == SELECTION_CAPITAL || kind == SELECTION_OWN_UNIT || kind == SELECTION_OWN_STATUSBAR ||
        kind == SELECTION_UNLOAD)
        return CURSOR_SELECT;
    if (first->CanMoveToForSure(me.provinceUnderMouse)) {
        const bool enemyUnit = me.unitUnderMouse && me.unitUnderMouse->GetCountry() &&
                               me.IsEnemy(me.unitUnderMouse->GetCountry()->GetCountryID());
        const bool enemyOwner = target && target->owner && me.IsEnemy(target->owner->GetCountryID());
        return enemyUnit || enemyOwner ? CURSOR_ATTACK_ARMY : CURSOR_MOVE_ARMY;
    }
    if (target && target->terrain != kTerrainNoPassage && !Discovered(me, *target))
        return CURSOR_EXPLORE_ARMY;
    if (first->GetCarryingFleet() && target && target->IsLand() && me.HaveAccess(target->id))
        return CURSOR_UNLOAD;
    return CURSOR_ILLEGAL;
}

CursorType NavyCursor(CGXPlayer& me, int kind)
{
    CProvince* target = MapProvince(me.provinceUnderMouse);
    CGXUnit* first = me.selection && !me.selection->IsEmpty() ? *me.selection->Begin() : nullptr;
    auto enterPort = [&]() {
        return first && target && first->HaveAccess(*target) ? CURSOR_ENTERPORT : CURSOR_ILLEGAL;
    };
    CursorType cursor;
    switch (kind) {
    case SELECTION_OWN_UNIT:
        return CURSOR_SELECT;
    case SELECTION_FOREIGN_UNIT:
    case SELECTION_FOREIGN_STATUSBAR: {
        CGXCountry* owner = me.unitUnderMouse ? me.unitUnderMouse->GetCountry() : nullptr;
        return owner && me.m_pDiplomacy->GetRelation(owner->GetCountryID()).atWar ? CURSOR_ATTACK_NAVY : CURSOR_SELECT;
    }
    case SELECTION_SEA:
        cursor = CURSOR_MOVE_NAVY;
        break;
    case SELECTION_PORT:
        cursor = target && target->coastal && !target->port ? CURSOR_ILLEGAL : enterPort();
        break;
    default:
        cursor = !target || !target->coastal || !target->port ? CURSOR_ILLEGAL : enterPort();
        break;
    }
    // Land and sea the country has not found yet: exploring is what a click
    // there asks for.
    if (target && target->terrain != kTerrainNoPassage && !Discovered(me, *target)) {
        const bool naval = me.selection && me.selection->portSearch;
        if (naval && InOpenSea(*target))
            return CURSOR_EXPLORE_NAVY;
        if (!naval && target->IsLand())
            return CURSOR_EXPLORE_ARMY;
    }
    return cursor;
}

}  // namespace

int CGXPlayer::GetSelectionAt(int x, int y)
{
    unitUnderMouse = nullptr;
    const CPoint at(x, y);
    CGameMapBase::SetFocus(CGameMapBase::nFocusX, CGameMapBase::nFocusY);
    if (Mode(kModeUnits)) {
        if (const int kind = UnitAt(*this, at))
            return kind;
    }
    if (const int kind = CentreAt(*this, at))
        return kind;
    return GetWhichProvince(at);
}

int CGXPlayer::GetWhichProvince(CPoint point)
{
    constructionUnderMouse = nullptr;
    CGameMapBase::SetFocus(CGameMapBase::nFocusX, CGameMapBase::nFocusY);
    const int id = CGameMap::GetId(CGameMapBase::ScreenToWorld(point));
    CProvince* p = MapProvince(id);
    provinceUnderMouse = p ? id : 0;
    if (!p)
        return SELECTION_NOTHING;
    if (!Discovered(*this, *p))
        return SELECTION_UNDISCOVERED;
    if (IsSea(*p))
        if (const int port = PortNeighbourAt(*p, point)) {
            provinceUnderMouse = port;
            return SELECTION_PORT;
        }
    if (Mode(kModeCities)) {
        CGXConstruction* c = ConstructionAt(*p, point);
        for (int i = 0; !c && i < p->neighborCount; ++i)
            if (CProvince* n = MapProvince(p->neighbors[i].id))
                c = ConstructionAt(*n, point);
        if (c) {
            constructionUnderMouse = c;
            return SELECTION_CONSTRUCTION;
        }
        if (p->city && p->city->capital && p->city->sprite) {
            p->city->sprite->MoveTo(p->cityX, p->cityY);
            if (Hits(p->city->sprite, point))
                return SELECTION_CAPITAL;
        }
    }
    // The port test of a sea province ran above and nothing it looks at has
    // changed since, so a sea province is plain sea here.
    if (IsSea(*p))
        return SELECTION_SEA;
    if (!p->owner)
        return SELECTION_NO_OWNER;
    if (p->owner != this)
        return SELECTION_FOREIGN_PROVINCE;
    if (p->tradingPost)
        return SELECTION_OWN_TRADING_POST;
    if (p->city)
        return SELECTION_OWN_CITY;
    return SELECTION_OWN_PROVINCE;
}

CGXUnit* CGXPlayer::GetBiggestArmyAt(int province)
{
    CProvince* p = MapProvince(province);
    if (!p || !p->units)
        return nullptr;
    CGXUnit* biggest = nullptr;
    for (CGXUnit* u : *p->units)
        if (u && u->GetCountry() == this && (!biggest || u->GetTotalSize() > biggest->GetTotalSize()))
            biggest = u;
    return biggest;
}

int CGXPlayer::IsOverSideBar(CPoint point)
{
    if (gpOptions && gpOptions->IsOver(point))
        return 1;
    if (gpLogHistory && gpLogHistory->IsOver(point.x, point.y))
        return 1;
    if (point.x < kSideBarWidth && gpInterface && gpInterface->sideBottom) {
        CSprite* bottom = gpInterface->sideBottom;
        // Below the bottom panel the side bar's strips go on to the screen's
        // foot.
        if (point.y < bottom->GetPosition().y + bottom->GetHeight() || gpInterface->sideFill)
            return 1;
    }
    if (extraPicture && !extraPicture->hidden && extraPicture->Within(point.x, point.y))
        return 1;
    // The diplomacy window's confirmation pop-up reaches over the map.
    if (currentState == STATE_DIPLOMACY)
        if (auto* diplomacy = dynamic_cast<CDiplomacyWindow*>(GetWindow(STATE_DIPLOMACY)))
            if (diplomacy->IsOverPopup(point))
                return 1;
    return 0;
}

int CGXPlayer::IsTrulyDragBoxing()
{
    const CPoint m = CInput::MousePosition();
    const int dx = m.x > dragStartX ? m.x - dragStartX : dragStartX - m.x;
    const int dy = m.y > dragStartY ? m.y - dragStartY : dragStartY - m.y;
    return dx + dy > kDragThreshold && dragFlag == 1 ? 1 : 0;
}

void CGXPlayer::SetCursor()
{
    const int cursor = ChooseCursor();
    if (gpInterface)
        gpInterface->SetCursor(static_cast<CursorType>(cursor));
}

int CGXPlayer::SetHelpTextAndCursor()
{
    // The help text writes no field the picking reads or writes (the
    // fields under the mouse, the units, their pictures and places, the
    // selection, the map's focus and mode); what it touches besides its own
    // texts and shield is drawing state the picking does not look at (a
    // port's highlight, the goods symbol's place). A second picking at the
    // same point for the cursor would give the same kind and leave every
    // field as the first left it, so the first one serves both.
    const CPoint mouse = CInput::MousePosition();
    const int kind = GetSelectionAt(mouse.x, mouse.y);
    SetHelpText(kind);
    const int cursor = ChooseCursor(kind);
    if (gpInterface)
        gpInterface->SetCursor(static_cast<CursorType>(cursor));
    return cursor;
}

int CGXPlayer::ChooseCursor()
{
    const CPoint mouse = CInput::MousePosition();
    return ChooseCursor(GetSelectionAt(mouse.x, mouse.y));
}

int CGXPlayer::ChooseCursor(int kind)
{
    const CPoint mouse = CInput::MousePosition();
    if (rightClickMenu && rightClickMenu->Within(mouse.x, mouse.y))
        return CURSOR_SMALL;
    if (CInput::LeftButtonHold())
        return CURSOR_CLICK;
    if (CGXEndOfYearReport::_isShown)
        return CURSOR_SELECT;
    if (IsOverSideBar(mouse) || (gpInterface && gpInterface->IsWindowAt(mouse.x, mouse.y)))
        return CURSOR_SELECT;
    switch (currentState) {
    case STATE_COLONIST:
    case STATE_MERCHANT: {
        // The province straight under the mouse, whatever the picking found
        // in front of it.
        const int p = CGameMap::GetId(CGameMapBase::ScreenToWorld(mouse));
        if (!CProvince::IsMapProvince(p))
            return CURSOR_ILLEGAL;
        if (currentState == STATE_COLONIST)
            return IsPossibleColonistDestination(p) ? CURSOR_SEND_COLONIST : CURSOR_ILLEGAL;
        return IsPossibleMerchantDestination(p) ? CURSOR_SEND_MERCHANT : CURSOR_ILLEGAL;
    }
    case STATE_ARMY:
    case STATE_SIEGE:
        return ArmyCursor(*this, kind);
    case STATE_NAVY:
        return NavyCursor(*this, kind);
    default:
        return CURSOR_SELECT;
    }
}
