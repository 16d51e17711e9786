// The local player's selection of units and the unit a pending action
// applies to, the information window that fits the selection, the saved
// map modes, the open answer pop-ups and the patron counts of the status
// bar. None of it is replicated: only the orders given to the selection
// reach the other machines, as requests.
#include "windows/Player.h"
#include "windows/PurchaseWindow.h"

#include <cstdio>

#include "world/Cheats.h"
#include "graphics/Font.h"
#include "graphics/Video.h"
#include "military/Combat.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "sprites/SpriteWorld.h"
#include "world/GameMap.h"
#include "windows/PopupDialog.h"
#include "world/Province.h"

namespace {

// The selection marks restart at this frame and speed whenever a unit is
// selected.
constexpr int kMarkFirstFrame = 1;
constexpr int kMarkFrequency = 4;

// The patron number blinks for this many time units after it rose.
constexpr int kMecenatBlink = 200;
constexpr unsigned short kWhite = 0xFFFF;

void RestartMark(CSpriteWorld* mark)
{
    if (!mark)
        return;
    mark->SetFrame(kMarkFirstFrame);
    mark->tickCounter = 0;
    mark->period = kMarkFrequency;
    mark->SetFrequency(kMarkFrequency);
}

int SideSize(CGXCombatant* side)
{
    CGXUnitList* units = side ? side->GetUnits() : nullptr;
    return units ? units->GetUnitSize() : 0;
}

bool SideEmpty(CGXCombatant* side)
{
    CGXUnitList* units = side ? side->GetUnits() : nullptr;
    return !units || units->IsEmpty();
}

// A battle or siege the unit takes part in that is still being fought: one
// whose first side has troops while the second has none left is won (a
// siege's fortress side has no units, so a siege by troops is never a
// battle here).
bool InRunningBattle(const CGXUnit* u)
{
    CGXCombat* combat = u->GetBattle() ? u->GetBattle() : u->GetSiegeCombat();
    if (!combat)
        return false;
    return !(SideSize(combat->GetAttacker()) > 0 && SideEmpty(combat->GetDefender()));
}

}  // namespace

int CGXPlayer::CanSelectUnit(CGXUnit* unit)
{
    return unit && (CGXCheats::_isTotalControl || unit->GetCountry() == this) ? 1 : 0;
}

void CGXPlayer::SelectUnit(CGXUnit* unit)
{
    if (!selection || !unit)
        return;
    selection->SelectUnit(unit);
    if (selection->GetSize() == 1)
        selection->portSearch = unit->isNaval() ? 1 : 0;
    lastRecalledGroup = -1;
    RestartMark(navyMark);
    RestartMark(armyMark);
    RestartMark(portMark);
}

void CGXPlayer::DeselectUnit(CGXUnit* unit)
{
    if (!unit)
        return;
    if (selection) {
        const bool wasSelected = selection->Contains(unit);
        selection->DeSelectUnit(unit);
        if (wasSelected)
            SwitchToCorrectUnitState();
    }
    if (actionUnitList && actionUnitList->Contains(unit))
        actionUnitList->Remove(unit);
    if (rightClickUnits && rightClickUnits->Contains(unit))
        rightClickUnits->Remove(unit);
}

void CGXPlayer::SwitchToCorrectUnitState()
{
    if (!selection || selection->IsEmpty()) {
        SwitchState(STATE_NONE);
        return;
    }
    CGXUnit* first = *selection->Begin();
    const bool battle = InRunningBattle(first);
    if (selection->portSearch) {
        SwitchState(battle ? STATE_NAVAL_BATTLE : STATE_NAVY);
        return;
    }
    if (first->inSiege() || first->inCover()) {
        const int shownSiege = SiegeWindowProvince();
        const bool shown = shownSiege != 0 && shownSiege == first->GetLocation();
        if (shown && (!battle || currentState == STATE_SIEGE))
            return;
        SwitchState(STATE_SIEGE);
        return;
    }
    SwitchState(battle ? STATE_LAND_BATTLE : STATE_ARMY);
}

CGXUnit* CGXPlayer::GetActionUnit()
{
    if (actionUnit == NOID)
        return nullptr;
    return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(actionUnit));
}

void CGXPlayer::SetActionUnit(CGXUnit* unit) { actionUnit = unit ? unit->GetID() : NOID; }

void CGXPlayer::PushCurrentMapMode()
{
    auto* saved = new CGXMapMode;
    static_cast<MapModeWords&>(*saved) = CGameMapBase::MapMode;
    mapModes.Push(saved);
}

void CGXPlayer::PopCurrentMapMode()
{
    if (mapModes.IsEmpty())
        return;
    CGXMapMode* saved = mapModes.Pop();
    if (!saved)
        return;
    CGameMapBase::MapMode = *saved;
    // The map shows the player's own view again, whichever country the
    // saved mode was coloured for.
    CGameMap::SetColorCoding(GetCountryID(), saved->mode);
    CGameMapBase::InvalidateMap();
    GenerateFogOfWar();
    delete saved;
}

int CGXPlayer::GetProvincialLimitAlreadyUsed(int province)
{
    if (CGXCheats::_isNoLimits)
        return 0;
    int used = CGXCountry::GetProvincialLimitAlreadyUsed(province);
    if (CProvince::IsMapProvince(province))
        used += CGXCountry::GetProvincialLimitAlreadyUsed(CProvince::GetProvince(province)->portSeaZone);
    if (currentState == STATE_PURCHASE_ARMY)
        if (CGXLandUnit* army = GetCreatedArmy())
            used += army->GetTroopPoints();
    if (currentState == STATE_PURCHASE_NAVY)
        if (CGXNavalUnit* navy = GetCreatedNavy())
            used += navy->GetTroopPoints();
    return used;
}

// The orders the purchase windows assemble.
CGXLandUnit* CGXPlayer::GetCreatedArmy()
{
    auto* w = dynamic_cast<CPurchaseArmyWindow*>(GetWindow(STATE_PURCHASE_ARMY));
    return w ? w->order : nullptr;
}

CGXNavalUnit* CGXPlayer::GetCreatedNavy()
{
    auto* w = dynamic_cast<CPurchaseNavyWindow*>(GetWindow(STATE_PURCHASE_NAVY));
    return w ? w->order : nullptr;
}

void CGXPlayer::AddPopup(CPopupDialog* popup)
{
    if (popup)
        popups.Append(popup);
}

void CGXPlayer::RemovePopup(CPopupDialog* popup)
{
    auto at = popups.Find(popup);
    if (!at.IsEnd())
        popups.Remove(at);
}

void CGXPlayer::ShowMecenat(int value, CGXMecenatType type, CPoint at)
{
    if (type < 0 || type >= MECENAT_TYPES)
        return;
    if (value != mecenatShown[type]) {
        if (mecenatShown[type] != -1 && value > mecenatShown[type])
            mecenatCounter[type] = kMecenatBlink;
        mecenatShown[type] = value;
    }
    CImage* back = CVideo::pBackBuffer;
    CFont* font = gpFontDB ? gpFontDB->GetFont("GFX/fonts/garamond14.bmp") : nullptr;
    if (!back || !font)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    const unsigned short colour = (mecenatCounter[type] & 0x10) ? CVideo::TrueToHigh(255, 192, 0) : kWhite;
    font->PrintDrop(text, at.x, at.y, back, colour);
}
