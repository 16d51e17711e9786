// The local player's state machine: the side bar shows exactly one
// information window, the one of the current state. A switch ends the old
// window, couples the map mode to the new state, rebuilds the side-bar
// buttons, keeps the unit selection consistent with the window and starts
// the new window last, so a window that switches again from its InitState
// ends the switch with its own.
#include "windows/Player.h"

#include "Elements/Logging.h"
#include "interface/InformationWindow.h"
#include "interface/RightClickMenu.h"
#include "graphics/Sprite.h"
#include "map/ShowDots.h"
#include "military/UnitList.h"
#include "world/GameMap.h"
#include "world/Province.h"

HX_FILE_LOGGER(gLog);

namespace {

// The terrain kind that is neither land nor sea (the map's impassable
// wastes): a selected province of this kind leaves the map mode alone.
constexpr int kTerrainImpassable = 6;

constexpr int kModeColonisation = 10;
constexpr int kModeNormal = 1;

int SelectedTerrain()
{
    const int id = CGameMapProvince::nSelected;
    CProvince* p = CGXPlayer::ProvinceAt(id);
    return p ? p->terrain : -1;
}

}  // namespace

bool CGXPlayer::IsUnitState(CGXPlayerState s)
{
    return s == STATE_ARMY || s == STATE_LAND_BATTLE || s == STATE_SIEGE || s == STATE_NAVAL_BATTLE || s == STATE_NAVY;
}

void CGXPlayer::SwitchState(CGXPlayerState requested)
{
    if (requested < 0 || requested >= STATE_COUNT) {
        if (requested != GXPLAYERSTATE_NONE)
            gLog.warn("Ignored a switch to the unknown window state %d", static_cast<int>(requested));
        return;
    }
    lastRequestedState = requested;
    CGXPlayerState state = requested;
    // A window whose InitState switches again nests a switch; a chain of
    // windows that keep doing so stops on the empty window.
    if (switchNesting > kMaxSwitchNesting) {
        gLog.error("Window switches nested more than %d deep (the last asked for state %d): showing the empty window",
                   kMaxSwitchNesting, static_cast<int>(requested));
        state = STATE_NONE;
    }

    menuOpenAtSwitch = rightClickMenu ? 1 : 0;
    if (CInformationWindow* old = GetWindow(currentState))
        old->EndState();
    previousState = currentState;

    // The map mode is read after the old window's EndState, which may have
    // restored the mode it had saved. The modes that have a window of their
    // own (resources, single trade good, diplomacy) stay as they are: the
    // switch still ends on the empty window.
    if (state == STATE_NONE && SelectedTerrain() != kTerrainImpassable) {
        SetHeader(" ", " ");
        if (CGameMapBase::MapMode.mode == kModeColonisation)
            CGameMap::SetColorCoding(GetCountryID(), kModeNormal);
    }

    HideExtra();
    CGameMap::_pActiveCountry = this;
    if (CShowDots* dots = GetShowDots())
        dots->SetMode(CShowDots::kModeWar);
    currentState = state;
    RemoveAllButtons();
    AddButtons();

    const bool empty = !selection || selection->GetSize() == 0;
    if (IsUnitState(state) && state != STATE_SIEGE && empty)
        currentState = STATE_NONE;  // a unit window without units is not shown
    else if (!IsUnitState(state) && !empty)
        selection->DeSelectAll();

    if (CInformationWindow* shown = GetWindow(currentState)) {
        shown->MoveTo(0, 103);
        ++switchNesting;
        shown->InitState();
        --switchNesting;
    }
}

void CGXPlayer::RefreshIW()
{
    if (currentState == STATE_SIEGE)
        if (const int province = SiegeWindowProvince(); province > 0)
            CGameMapProvince::nSelected = province;
    SwitchState(currentState);
}

void CGXPlayer::HideExtra()
{
    if (!extraPicture)
        return;
    extraPicture->MoveTo(-10 - extraPicture->GetWidth(), -10 - extraPicture->GetHeight());
}
