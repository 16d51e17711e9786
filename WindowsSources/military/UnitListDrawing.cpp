// A province's stack on the map: each layer of units (standing, attackers,
// defenders, moving) shows the picture of its largest unit, the size of the
// layer beside it, a row of flags above it and, while the player has a unit
// of the stack selected, the status bars under it. The player's selection
// finds the status bar or the unload marker under the pointer through the
// stacks of its units' provinces.
#include <cstdio>
#include <utility>

#include "graphics/Video.h"
#include "sprites/SpriteWorld.h"
#include "sprites/StatusBar.h"
#include "sprites/UnitSprite.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/LocalPlayer.h"
#include "world/Fortress.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

// At most this many flags stand above one layer.
constexpr int kMaxFlags = 9;
// The flags' height above the unit: a quiet list's (a port's) stand lower.
constexpr int kFlagRise = 53;
constexpr int kQuietFlagRise = 47;
// In combat the picture and the flags move up and left, clear of the enemy.
constexpr int kCombatLeft = 15;
constexpr int kCombatUp = 25;
// The size label's place beside the picture.
constexpr int kLabelRight = 6;
constexpr int kLabelUp = 6;
constexpr unsigned short kWhite = 0xFFFF;
// The first status bar's distance below the picture; a fleet's bar sits
// lower at sea and higher in port.
constexpr int kBarBelow = 8;
constexpr int kFleetBarLower = 10;
constexpr int kPortBarHigher = 3;

bool InLayer(const CGXUnit* u, UnitStackType layer) { return u->GetStack() == layer; }

CGXUnit* LargestOfLayer(const CGXUnitList& list, UnitStackType layer)
{
    CGXUnit* top = nullptr;
    int best = 0;
    for (CGXUnit* u : list) {
        if (!InLayer(u, layer))
            continue;
        const int size = u->GetTotalSize();
        if (!top || size > best) {
            top = u;
            best = size;
        }
    }
    return top;
}

// The horizontal place of the n-th flag counted from the layer's head:
// alternately left and right of the unit, the last ones met innermost.
int FlagOffset(int n) { return n % 2 ? 6 - 6 * (n / 2) : 6 * (n / 2) + 6; }

// A fleet's bar sits 10 lower at sea, 3 higher where its province has a
// port.
int BarShift(CGXUnit* u)
{
    if (!u->isNaval())
        return 0;
    const CProvince* p = u->GetProvince();
    return p && p->port ? -kPortBarHigher : kFleetBarLower;
}

// The stack shows only where the player knows the province and the map has
// it on screen.
bool ShownToPlayer(CGXUnit* u)
{
    const CProvince* p = u->GetProvince();
    return p && p->knownToPlayer && CGameMap::IsProvinceShown(p->id);
}

void MarkAtBar(CGXUnit* u, CGXDrawType type, CSpriteWorld* marker)
{
    const CPoint at = u->GetStatusBar()->GetPosition();
    marker->MoveTo(at.x, at.y);
    marker->Draw(type);
}

}  // namespace

int CGXUnitList::GetGraphicalSize(UnitStackType layer) const
{
    int size = 0;
    for (CGXUnit* u : *this)
        if (InLayer(u, layer))
            size += u->isNaval() ? u->GetTotalSize() : u->GetTotalSize() / 1000;
    return size;
}

void CGXUnitList::DrawFlags(UnitStackType layer, bool combat, bool quiet)
{
    int n = 0;
    for (CGXUnit* u : *this)
        if (InLayer(u, layer))
            ++n;
    const int rise = (quiet ? kQuietFlagRise : kFlagRise) + (combat ? kCombatUp : 0);
    for (auto it = Last(); !it.IsEnd(); it = it.Prev()) {
        CGXUnit* u = *it;
        if (u->IsSelected())
            selectionShown = 1;
        if (!InLayer(u, layer))
            continue;
        if (n <= kMaxFlags) {
            CSpriteWorld* flag = u->GetFlagSprite();
            const CPoint at = u->sprite->GetPosition();
            const int dx = FlagOffset(n) - (combat ? kCombatLeft : 0);
            flag->MoveTo(at.x + dx, at.y - (rise >> flag->scaleShift));
            flag->Draw(kDrawPassMap);
        }
        --n;
    }
}

void CGXUnitList::DrawStack(UnitStackType layer, bool combat, bool quiet)
{
    selectionShown = 0;
    DrawFlags(layer, combat, quiet);
    CGXUnit* top = LargestOfLayer(*this, layer);
    if (!top)
        return;
    CUnitSprite* picture = top->sprite;
    if (!quiet) {
        if (combat) {
            const CPoint at = picture->GetPosition();
            const int32_t look = picture->combatAppearance;
            picture->MoveTo(at.x - kCombatLeft, at.y - kCombatUp);
            picture->combatAppearance = 1;
            picture->Draw(kDrawPassMap);
            picture->combatAppearance = look;
            picture->MoveTo(at.x, at.y);
        } else {
            picture->Draw(kDrawPassMap);
        }
    }
    if (CGameMapBase::nZoomLevel == 0 && !combat && LocalPlayer::Country()) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", GetGraphicalSize(layer));
        CPoint s;
        CGameMapBase::WorldToScreen(picture->GetPosition(), s);
        s = CPoint(s.x + kLabelRight, s.y - kLabelUp);
        const CRect box(s.x, s.y, s.x + LocalPlayer::LabelLength(text) + 2, s.y + LocalPlayer::LabelCellHeight());
        // The picture is clipped to the map window; its label, printed
        // straight into the back buffer, is shown only where it lies wholly
        // inside it, never over the side bar or the status bar.
        const CRect& map = CGameMapBase::MapWindow;
        const bool inside = box.left >= map.left && box.top >= map.top && box.right <= map.right &&
                            box.bottom <= map.bottom;
        if (CImage* back = CVideo::pBackBuffer; back && inside) {
            CRect shaded = box;
            back->HalfIntensity(&shaded);
            LocalPlayer::PrintLabel(text, s.x + 1, s.y + 1, kWhite);
        }
    }
    int below = kBarBelow;
    for (CGXUnit* u : *this) {
        if (!InLayer(u, layer))
            continue;
        CGXUnitStatusBar* bar = u->GetStatusBar();
        const CPoint at = u->sprite->GetPosition();
        bar->MoveTo(at.x, at.y + below + BarShift(u));
        below += bar->GetHeight() + 1;
        if (!selectionShown)
            continue;
        bar->Draw(kDrawPassMap);
        if (u->IsSelected()) {
            const CPoint mark = bar->GetPosition();
            LocalPlayer::DrawSelectionMarker(mark.x, mark.y);
        }
    }
}

void CGXUnitList::Draw(CGXDrawType, bool quiet)
{
    DrawStack(kStackStanding, InCombat(), quiet);
    DrawStack(kStackMoving, false, quiet);
    DrawStack(kStackDefender, false, quiet);
    DrawStack(kStackAttacker, false, quiet);
}

int CGXUnitList::Update(CGXEvent* event)
{
    for (auto it = Last(); !it.IsEnd(); it = it.Prev()) {
        CGXUnit* u = *it;
        u->GetFlagSprite()->Update(event);
        u->sprite->Update(event);
        if (CGXNavalUnit* f = u->GetFleet())
            if (CGXUnitList* aboard = f->GetUnitsOnBoardList())
                for (auto a = aboard->Last(); !a.IsEnd(); a = a.Prev()) {
                    (*a)->GetFlagSprite()->Update(event);
                    (*a)->sprite->Update(event);
                }
    }
    return 0;
}

void CGXUnitList::DrawSelected(CGXDrawType type, CGXSelectedUnitList& selection, CSpriteWorld* marker)
{
    if (!marker)
        return;
    for (CGXUnit* u : *this)
        if (selection.Contains(u) && ShownToPlayer(u))
            MarkAtBar(u, type, marker);
}

CGXUnit* CGXUnitList::GetStatusBarAt(CPoint at)
{
    for (CGXUnit* u : *this)
        if (u->GetStatusBar()->Within(at.x, at.y))
            return u;
    return nullptr;
}

CGXLandUnit* CGXUnitList::CheckUnloadPlupps(CPoint at)
{
    for (CGXUnit* u : *this) {
        CGXNavalUnit* f = u->GetFleet();
        if (!f || !u->GetStatusBar()->IsOverUnloadBlubb(at))
            continue;
        // The marker shows only while armies are aboard; the list may still
        // be empty of armies when it is asked.
        CGXUnitList* aboard = f->GetUnitsOnBoardList();
        if (aboard && !aboard->IsEmpty())
            return (*aboard->Begin())->GetArmy();
    }
    return nullptr;
}

// -------------------------------------------------------------- selection

void CGXSelectedUnitList::DrawSelected(CGXDrawType type, CGXSelectedUnitList& selection, CSpriteWorld* marker)
{
    if (!marker)
        return;
    for (CGXUnit* u : *this) {
        CGXUnitList* stack = u->GetProvinceUnitList();
        if (stack && !stack->IsEmpty())
            stack->DrawSelected(type, selection, marker);
        else if (ShownToPlayer(u))
            MarkAtBar(u, type, marker);
    }
}

namespace {

// The lists the selection searches for one selected unit: its province's
// stack and, when asked, the fleets in the province's port.
template <typename Hit>
auto SearchStacks(CGXSelectedUnitList& selection, Hit hit) -> decltype(hit(std::declval<CGXUnitList&>()))
{
    for (CGXUnit* u : selection) {
        CProvince* p = u->GetProvince();
        if (!p)
            continue;
        if (p->units)
            if (auto found = hit(*p->units))
                return found;
        if (selection.portSearch && p->port)
            if (auto found = hit(p->port->ships))
                return found;
    }
    return nullptr;
}

}  // namespace

CGXUnit* CGXSelectedUnitList::GetStatusBarAt(CPoint at)
{
    return SearchStacks(*this, [at](CGXUnitList& l) { return l.GetStatusBarAt(at); });
}

CGXLandUnit* CGXSelectedUnitList::CheckUnloadPlupps(CPoint at)
{
    return SearchStacks(*this, [at](CGXUnitList& l) { return l.CheckUnloadPlupps(at); });
}
