// The local player's selection of units, the cursor and the picking of what
// lies under a screen point; the move orders of the selection.
#include "windows/Player.h"

#include "military/UnitList.h"

int CGXPlayer::GetSelectionAt(int, int) { return SELECTION_NOTHING; }

int CGXPlayer::GetWhichProvince(CPoint)
{
    provinceUnderMouse = 0;
    return SELECTION_NOTHING;
}

CGXUnit* CGXPlayer::GetBiggestArmyAt(int) { return nullptr; }

int CGXPlayer::IsOverSideBar(CPoint) { return 0; }

int CGXPlayer::IsTrulyDragBoxing() { return 0; }

void CGXPlayer::SetCursor() {}

int CGXPlayer::HandleUnitShortcuts(CGXEvent*) { return 0; }

int CGXPlayer::CanSelectUnit(CGXUnit*) { return 0; }

void CGXPlayer::SelectUnit(CGXUnit*) {}

// A unit that leaves the world must not stay selected.
void CGXPlayer::DeselectUnit(CGXUnit* unit)
{
    if (selection && unit)
        selection->DeSelectUnit(unit);
}

void CGXPlayer::SwitchToCorrectUnitState() {}

CGXUnit* CGXPlayer::GetActionUnit() { return nullptr; }

void CGXPlayer::SetActionUnit(CGXUnit*) {}

void CGXPlayer::PushCurrentMapMode() {}

void CGXPlayer::PopCurrentMapMode() {}

int CGXPlayer::GetProvincialLimitAlreadyUsed(int province) { return CGXCountry::GetProvincialLimitAlreadyUsed(province); }

CGXLandUnit* CGXPlayer::GetCreatedArmy() { return nullptr; }

CGXNavalUnit* CGXPlayer::GetCreatedNavy() { return nullptr; }

void CGXPlayer::AddPopup(CPopupDialog*) {}

void CGXPlayer::RemovePopup(CPopupDialog*) {}

void CGXPlayer::ShowMecenat(int, CGXMecenatType, CPoint) {}
