// The side bar's fixed buttons (map modes, zoom, the in-game menu, the
// realm windows, the agents, the report), which stay in place whatever
// window is shown, and the commands of the buttons and right-click entries
// whose handler is the player.
#include "windows/Player.h"

#include "interface/ButtonDB.h"
#include "windows/GameMenu.h"
#include "map/GameMap.h"
#include "map/ShowDots.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/EventRouting.h"
#include "session/SessionHooks.h"
#include "nations/Construction.h"
#include <vector>
#include "world/COT.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

struct FixedButton {
    GXButtonID id;
    int x, y;
};

// Where the fixed buttons stand, in screen coordinates. Quick save and
// quick load are the player's but parked off screen.
constexpr FixedButton kFixedButtons[] = {
    {BUTTON_MAPMODE_NORMAL, 58, 480},    {BUTTON_MAPMODE_POLITICAL, 94, 480}, {BUTTON_MAPMODE_RESOURCE, 138, 480},
    {BUTTON_GAME_SETTING, 88, 571},      {BUTTON_ZOOM_IN, 20, 579},           {BUTTON_ZOOM_OUT, 168, 579},
    {BUTTON_VP, 84, 3},                  {BUTTON_SET_BUDGET, 156, 9},         {BUTTON_VIEW_FINANCIAL, 190, 27},
    {BUTTON_VIEW_LAND, 38, 9},           {BUTTON_VIEW_NAVAL, 6, 28},          {BUTTON_MISSIONARY, 28, 442},
    {BUTTON_DIPLOMAT, 70, 444},          {BUTTON_MERCHANT, 118, 445},         {BUTTON_COLONIST, 162, 441},
    {BUTTON_MISSION, 0, 487},            {BUTTON_VIEW_STATISTICS, 186, 486},  {BUTTON_QUICK_SAVE, 10000, 10000},
    {BUTTON_QUICK_LOAD, 10000, 10000},
};

constexpr int kModePolitical = 0;
constexpr int kModeNormal = 1;
constexpr int kModeResources = 3;

// The six locate buttons light one kind of the player's things on the
// minimap for ten game days.
constexpr int kLocateModes[] = {1, 2, 3, 4, 5, 6};

void Select(int province)
{
    if (gpMap)
        gpMap->Select(province);
}

CGXCountry* OwnerOf(int province)
{
    CProvince* p = CGXPlayer::ProvinceAt(province);
    return p ? p->owner : nullptr;
}

CGXCountry* ExistingCountry(int slot) { return CGXCountry::AtSlot(slot); }

}  // namespace

void CGXPlayer::RemoveAllButtons()
{
    if (!buttonDB)
        return;
    // The pause button is the status bar's, which places it as it draws: a
    // switch after a frame's drawing (a country's annexation in the tick
    // loop refreshes the shown window) would leave it hidden for the clicks
    // the next frame takes before it draws.
    for (int id = 0; id < _BUTTON_NUMOF_; ++id)
        if (id != BUTTON_PAUSE)
            buttonDB->Hide(id);
}

void CGXPlayer::AddButtons()
{
    if (!buttonDB)
        return;
    for (const FixedButton& b : kFixedButtons)
        if (CGXInterfaceBaseBtn* button = buttonDB->buttons[b.id])
            button->MoveTo(b.x, b.y);
    if (!CGXGame::IsTutorial())
        return;
    for (int id = 0; id < _BUTTON_NUMOF_; ++id) {
        CGXInterfaceBaseBtn* button = buttonDB->buttons[id];
        if (!button || !tutorialLockedButtons.Contains(id))
            continue;
        if (button->popsUp)
            button->Up();
        button->SetDisableFrame();
        button->disabled = 1;
    }
}

int CGXPlayer::ButtonData(int id) const
{
    if (!buttonDB || id < 0 || id >= _BUTTON_NUMOF_ || !buttonDB->buttons[id])
        return 0;
    return buttonDB->buttons[id]->data;
}

void CGXPlayer::HandleButtonPressed(int id)
{
    switch (id) {
    case BUTTON_LOCATE_ARMIES:
    case BUTTON_LOCATE_NAVIES:
    case BUTTON_LOCATE_CONQUISTADORS:
    case BUTTON_LOCATE_EXPLORERS:
    case BUTTON_LOCATE_COLONIES:
    case BUTTON_LOCATE_TP:
        if (CShowDots* dots = GetShowDots()) {
            dots->SetMode(kLocateModes[id - BUTTON_LOCATE_ARMIES]);
            dots->ShowNothingSoon();
        }
        break;
    case BUTTON_ZOOM_IN:
        CGameMapBase::ZoomIn();
        break;
    case BUTTON_ZOOM_OUT:
        CGameMapBase::ZoomOut();
        break;
    case BUTTON_DIPLOMAT:
        SwitchState(STATE_DIPLOMACY);
        break;
    case BUTTON_MERCHANT:
        if (CProvince* capital = CGXPlayer::ProvinceAt(m_nCapital); capital && capital->cot)
            tradeProvince = capital->cot->GetLocation();
        SwitchState(STATE_COT);
        break;
    case BUTTON_COLONIST:
        SwitchState(STATE_COLONIST);
        break;
    case BUTTON_MISSIONARY:
        SwitchState(STATE_MISSIONARY);
        break;
    case BUTTON_GAME_SETTING:
        COptMain::Open();
        break;
    case BUTTON_VIEW_STATISTICS:
        Show();
        break;
    case BUTTON_MAPMODE_RESOURCE:
        CGameMap::_pActiveCountry = this;
        CGameMap::SetColorCoding(GetCountryID(), kModeResources);
        RemoveAllButtons();
        AddButtons();
        if (CGameMapProvince::nSelected <= 0)
            Select(m_nCapital);
        RefreshFogOfWar();
        SwitchState(STATE_HPROVINCE);
        break;
    case BUTTON_MAPMODE_POLITICAL:
        if (currentState == STATE_DIPLOMACY || currentState == STATE_RESOURCE || IsUnitState(currentState))
            SwitchState(STATE_NONE);
        CGameMap::SetColorCoding(GetCountryID(), kModePolitical);
        RemoveAllButtons();
        RefreshFogOfWar();
        AddButtons();
        break;
    case BUTTON_MAPMODE_NORMAL:
        if (currentState == STATE_DIPLOMACY || currentState == STATE_RESOURCE)
            SwitchState(STATE_NONE);
        CGameMap::SetColorCoding(GetCountryID(), kModeNormal);
        RemoveAllButtons();
        AddButtons();
        RefreshFogOfWar();
        break;
    case BUTTON_VP:
        SwitchState(STATE_COUNTRY);
        break;
    case BUTTON_MISSION:
        SwitchState(STATE_MISSION);
        break;
    case BUTTON_SET_BUDGET:
        SwitchState(STATE_TREASURY);
        break;
    case BUTTON_VIEW_FINANCIAL:
        SwitchState(STATE_FINANCIAL);
        break;
    case BUTTON_VIEW_LAND:
        SwitchState(STATE_LAND_MILITARY);
        break;
    case BUTTON_VIEW_NAVAL:
        SwitchState(STATE_NAVAL_MILITARY);
        break;
    case BUTTON_CANCEL_CONSTRUCTION:
        if (constructionToCancel)
            CancelConstruction(CGXID(constructionToCancel->GetID()));
        break;
    case BUTTON_SELECT_ALL:
        if (selection)
            selection->DeSelectAll();
        if (actionUnitList) {
            // Copied first: selecting may change the list it came from.
            std::vector<CGXUnit*> units;
            for (CGXUnit* u : *actionUnitList)
                units.push_back(u);
            for (CGXUnit* u : units)
                if (CanSelectUnit(u))
                    SelectUnit(u);
        }
        SwitchToCorrectUnitState();
        break;
    case BUTTON_VIEW_PROVINCE:
        Select(actionProvince);
        SwitchState(STATE_HPROVINCE);
        break;
    case BUTTON_ENTER_PROVINCE:
    case BUTTON_VIEW_PORT:
        Select(actionProvince);
        SwitchState(STATE_PROVINCE);
        break;
    case BUTTON_PLACE_COLONIST:
        SendColonist(actionProvince);
        break;
    case BUTTON_PLACE_TRADER:
        SendTrader(actionProvince);
        break;
    case BUTTON_VIEW_COUNTRY: {
        SwitchState(STATE_COUNTRY);
        CGXCountry* shown = OwnerOf(actionProvince);
        if (const int slot = ButtonData(id); slot != 0)
            if (CGXCountry* named = ExistingCountry(slot))
                shown = named;
        ShowCountry(shown);
        break;
    }
    case BUTTON_SEND_DIPLOMAT:
        if (currentState == STATE_DIPLOMACY)
            if (CGXCountry* to = ExistingCountry(ButtonData(id)))
                actionProvince = to->m_nCapital;
        Select(actionProvince);
        SwitchState(STATE_DIPLOMACY);
        break;
    case BUTTON_ALLOW_TRADE:
        if (CGXCountry* owner = OwnerOf(actionProvince))
            AllowTrade(owner->GetCountryID());
        break;
    case BUTTON_REFUSE_TRADE:
        if (CGXCountry* owner = OwnerOf(actionProvince))
            RefuseTrade(owner->GetCountryID());
        break;
    case BUTTON_SEND_MERCHANT:
        ConfirmAction(kConfirmMerchant);
        break;
    case BUTTON_VIEW_COT:
        Select(actionProvince);
        break;
    case BUTTON_OFFER_A_LOAN:
        Select(actionProvince);
        if (CGXCountry* owner = OwnerOf(CGameMapProvince::nSelected))
            targetCountry = owner;
        SwitchState(STATE_LOANS);
        break;
    case BUTTON_BUILD_SHIPYARD:
        Select(actionProvince);
        ConfirmAction(kConfirmShipyard);
        break;
    case BUTTON_BUILD_BARRACK:
        Select(actionProvince);
        ConfirmAction(kConfirmBarracks);
        break;
    case BUTTON_VIEW_EYR_PAGE:
        if (!_isShown)
            Show();
        SetPage(ButtonData(id));
        break;
    case BUTTON_PAUSE:
        if (!_isShown)
            PostPause();
        break;
    default:
        break;
    }
}

void CGXPlayer::PostPause()
{
    // A network player pauses once in five game years; while paused the
    // request ends the pause.
    if (!pauseHandler.MayRequestPause())
        return;
    // Until this machine's game has started its own player hears no game
    // event: the request would pause the others and not this machine. A
    // joiner's start box stands before the host's word that all are ready.
    if (gpGame && !gpGame->m_bStarted)
        return;
    auto* pause = new CGXPauseEvent(_CGXEVT_PAUSE_, ALLID);
    pause->GetData()->player = SessionHooks::GetLocalPlayerSlot();
    PostGlobalEvent(pause);
}
