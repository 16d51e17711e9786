// The local player's construction and teardown, and the hooks through which
// the world reaches it.
#include "windows/Player.h"

#include "world/Global.h"
#include "world/ScenarioInfo.h"

#include "graphics/Font.h"
#include "graphics/Sprite.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/Chat.h"
#include "interface/ConfirmDialog.h"
#include "interface/InformationWindow.h"
#include "interface/Interface.h"
#include "interface/InterfaceFont.h"
#include "interface/ListBox.h"
#include "interface/RightClickMenu.h"
#include "interface/Window.h"
#include "foundation/NewText.h"
#include "map/ShowDots.h"
#include "military/Combat.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/LocalPlayer.h"
#include "session/Event.h"
#include "session/Game.h"
#include "session/MessageLog.h"
#include "session/Settings.h"
#include "sprites/DisplayList.h"
#include "sprites/SpriteWorld.h"
#include "windows/BattleWindow.h"
#include "windows/DiplomacyWindow.h"
#include "windows/HProvinceWindow.h"
#include "windows/LoansWindow.h"
#include "windows/MilitaryWindow.h"
#include "windows/PeaceOfferWindow.h"
#include "windows/ProvinceWindow.h"
#include "windows/PurchaseWindow.h"
#include "windows/UnitWindow.h"
#include "windows/RealmWindows.h"
#include "windows/SeaWindow.h"
#include "world/GameMap.h"
#include "world/Province.h"

// Null while no local player exists. The constructor points it at the new object and the
// destructor clears it only if it still points at the dying one, so the hooks below test it at
// every call.
CGXPlayer* gpPlayer = nullptr;

namespace {

constexpr const char* kEmptyWindow = "GFX/Interface/iw_none.bmp";

// The empty window carries the text PLEASESELECT, printed once into its own
// copy of the picture.
CInformationWindow* MakeEmptyWindow(CGXPlayer* owner)
{
    auto* window = new CInformationWindow(owner, kEmptyWindow);
    window->Individualize();
    CImage* picture = window->GetImage();
    if (!picture)
        return window;
    auto* list = new CNewListBox(160, 200, LISTBOX_MENU, 0);
    list->font = InterfaceFont("GFX/fonts/garamond14bold.bmp");
    list->SetDestinationImage(picture);
    list->AddText(TextStrings.GetString("PLEASESELECT"), 0xFFFF);
    // Font and text have to be set before this, since the list's total height depends on them. The
    // block is centred vertically: a picture 400 high with text 40 high gives y = 200 - 20 = 180.
    list->MoveTo(32, picture->height / 2 - list->GetTotalHeight() / 2);
    list->Draw(0);
    delete list;
    return window;
}

CSpriteWorld* SelectionMark(const char* file)
{
    auto* mark = new CSpriteWorld(file);
    mark->SetTotalFrames(13);
    mark->SetFrame(0);
    mark->stopAtEnd = 1;
    return mark;
}

// The buttons whose handler is the player.
constexpr GXButtonID kPlayerButtons[] = {
    BUTTON_CANCEL_CONSTRUCTION, BUTTON_MAPMODE_RESOURCE, BUTTON_MAPMODE_POLITICAL, BUTTON_MAPMODE_NORMAL,
    BUTTON_GAME_SETTING,        BUTTON_VIEW_STATISTICS,  BUTTON_ZOOM_IN,           BUTTON_ZOOM_OUT,
    BUTTON_VP,                  BUTTON_VIEW_EYR_PAGE,    BUTTON_SET_BUDGET,        BUTTON_VIEW_LAND,
    BUTTON_VIEW_NAVAL,          BUTTON_VIEW_FINANCIAL,   BUTTON_MISSION,           BUTTON_DIPLOMAT,
    BUTTON_MERCHANT,            BUTTON_COLONIST,         BUTTON_MISSIONARY,
};
constexpr GXButtonID kPlayerButtonsAfterRange[] = {
    BUTTON_BUILD_BARRACK,       BUTTON_BUILD_SHIPYARD,   BUTTON_PAUSE,          BUTTON_LOCATE_ARMIES,
    BUTTON_LOCATE_NAVIES,       BUTTON_LOCATE_CONQUISTADORS, BUTTON_LOCATE_EXPLORERS, BUTTON_LOCATE_COLONIES,
    BUTTON_LOCATE_TP,           BUTTON_QUICK_LOAD,       BUTTON_QUICK_SAVE,
};
constexpr int kPauseShortcut = 19;

}  // namespace

CGXPlayer::CGXPlayer(CGXCountryID id) : CGXCountry(id)
{
    // The country base is fully built by now, but in a tutorial the CGXTutorial part is not: a
    // virtual call through gpPlayer from inside this constructor still reaches CGXPlayer's
    // version.
    gpPlayer = this;
    targetCountry = this;
    selection = new CGXSelectedUnitList;
    rightClickUnits = new CGXSelectedUnitList;
    CGXEndOfYearReport::_pCountry = this;
    lastRecalledGroup = -1;
    autosaveCountdown = AutosaveCountdownFor(gpSettings ? gpSettings->GetWord(CSettings::kWordAutosave) : 0);
}

void CGXPlayer::BuildInterface()
{
    // A second call does nothing. A call without an interface leaves the flag at 0, so a later
    // call can still build the screen part.
    if (interfaceBuilt || !gpInterface)
        return;
    interfaceBuilt = 1;
    // Each game's windows cascade from the first place, wherever the last
    // game's windows left it.
    CWindow::_CenterPos = CPoint(200, 100);
    buttonDB = new CGXButtonDB("Config/buttons.txt");
    dots = new CShowDots(this);
    // An overlay already held by the interface is deleted here; delete accepts null. The interface
    // then holds the same pointer as dots, which the destructor compares before it deletes.
    delete gpInterface->showDots;
    gpInterface->showDots = dots;
    stackHighlight = new CSpriteWorld("GFX/Interface/statusbarselect.bmp");
    stackHighlight->SetTotalFrames(9);
    stackHighlight->period = 15;
    CPoint frameSize(560, 4);
    statusBarFrame = new CWindow(nullptr, frameSize, 8);
    statusBarFrame->held = 1;
    gpInterface->AddWindow(statusBarFrame);
    navyMark = SelectionMark("GFX/Interface/selectanim_navy.bmp");
    armyMark = SelectionMark("GFX/Interface/selectanim_army.bmp");
    portMark = SelectionMark("GFX/Interface/selectanim_army.bmp");
    if (gpDisplayList) {
        // The same object enters the list five times with different argument pairs. AsDrawable
        // goes through the country base here and in the destructor, so the pointer taken out
        // equals the pointer put in.
        CDrawable* me = AsDrawable();
        gpDisplayList->Add(me, 1250, 0);
        gpDisplayList->Add(me, 400, 3);
        gpDisplayList->Add(me, 2202, 2);
        gpDisplayList->Add(me, 9000, 5);
        gpDisplayList->Add(dots, 2152, 0);
        gpDisplayList->Add(me, 2400, 4);
    }
    gpInterface->AddInputable(this);
    sidebarBanner = new CSprite("GFX/Interface/sidebar_banner1.bmp");
    // The destructor leaves statusFont alone, unlike the sprites created around it. helpList
    // borrows the same pointer at the end of this method, so the font has to be fetched first.
    statusFont = InterfaceFont("GFX/fonts/garamond14.bmp");
    CGameMap::SetColorCoding(GetCountryID(), 1);
    if (gpDisplayList)
        gpDisplayList->Add(&mecenats, 500, 0);

    currentState = STATE_NONE;
    // This slot is filled apart from the loop, which starts one state later. Together they cover
    // the whole array, so afterwards GetWindow has a window for each valid state.
    informationWindows[STATE_NONE] = MakeEmptyWindow(this);
    for (int s = STATE_NONE + 1; s < STATE_COUNT; ++s) {
        const auto state = static_cast<CGXPlayerState>(s);
        // States with a window class named here are tested first and MakeRealmWindow is asked only
        // about the rest. When it answers null, the state gets a plain window on the empty
        // picture, without the PLEASESELECT text.
        if (state == STATE_PROVINCE)
            informationWindows[s] = new CProvinceWindow(this);
        else if (state == STATE_HPROVINCE)
            informationWindows[s] = new CHProvinceWindow(this);
        else if (state == STATE_DIPLOMACY)
            informationWindows[s] = new CDiplomacyWindow(this);
        else if (state == STATE_LOANS)
            informationWindows[s] = new CLoansWindow(this);
        else if (state == STATE_PEACE_OFFER)
            informationWindows[s] = new CPeaceOfferWindow(this);
        else if (state == STATE_SIEGE)
            informationWindows[s] = new CSiegeWindow(this);
        else if (state == STATE_NAVAL_BATTLE)
            informationWindows[s] = new CNavalBattleWindow(this);
        else if (state == STATE_LAND_MILITARY)
            informationWindows[s] = new CLandMilitaryWindow(this);
        else if (state == STATE_NAVAL_MILITARY)
            informationWindows[s] = new CNavalMilitaryWindow(this);
        else if (state == STATE_SEA)
            informationWindows[s] = new CSeaWindow(this);
        else if (state == STATE_ARMY)
            informationWindows[s] = new CArmyWindow(this);
        else if (state == STATE_LAND_BATTLE)
            informationWindows[s] = new CLandBattleWindow(this);
        else if (state == STATE_NAVY)
            informationWindows[s] = new CNavyWindow(this);
        else if (state == STATE_PURCHASE_ARMY)
            informationWindows[s] = new CPurchaseArmyWindow(this);
        else if (state == STATE_PURCHASE_NAVY)
            informationWindows[s] = new CPurchaseNavyWindow(this);
        else if (CInformationWindow* realm = MakeRealmWindow(this, state))
            informationWindows[s] = realm;
        else
            informationWindows[s] = new CInformationWindow(this, kEmptyWindow);
    }

    // The id is the index into the button table, so only button ids may be passed. An entry that
    // holds no button is skipped.
    auto bind = [&](int id) {
        if (CGXInterfaceBaseBtn* b = buttonDB->buttons[id])
            b->handler = this;
    };
    for (GXButtonID id : kPlayerButtons)
        bind(id);
    // Both ends are included, and the loop relies on the order of the GXButtonID values: an id
    // inserted between the two is bound to the player without being listed, and moving either end
    // changes which buttons get this handler.
    for (int id = BUTTON_SELECT_ALL; id <= BUTTON_OFFER_A_LOAN; ++id)
        bind(id);
    for (GXButtonID id : kPlayerButtonsAfterRange)
        bind(id);
    if (CGXInterfaceBaseBtn* pause = buttonDB->buttons[BUTTON_PAUSE])
        pause->shortcut = kPauseShortcut;

    extraPicture = new CSprite();
    helpShield = new CSprite();
    if (CGXGame::IsMultiPlayer() && !chatShow)
        chatShow = new CChatShowText;
    smallFlag = new CSprite();
    warFlag = new CSprite("GFX/Map/Flags/flag_war.bmp");
    merchantIcon = new CSprite("GFX/Interface/button area/btn_bar_merchant.bmp");
    colonistIcon = new CSprite("GFX/Interface/button area/btn_bar_colonist.bmp");
    diplomatIcon = new CSprite("GFX/Interface/diplomat_icon.bmp");
    missionaryIcon = new CSprite("GFX/Interface/missionar_icon.bmp");
    treasuryIcon = new CSprite("GFX/Interface/button area/btn_bar_treasury.bmp");
    soldierIcon = new CSprite("GFX/Interface/button area/btn_bar_soldier.bmp");
    sidebarMask = new CSprite("GFX/Interface/sidebar_mask.bmp");
    helpList = new CNewListBox(200, 560, LISTBOX_MENU, 0);
    helpList->font = statusFont;
    HideExtra();
}

// The registrations with the interface and the display list are undone before the windows and unit
// lists go, so that neither calls into a half-destroyed player. The global pointers are cleared
// last, so objects deleted on the way can still find the player through gpPlayer. Without a screen
// the picture and window pointers are null, which delete accepts.
CGXPlayer::~CGXPlayer()
{
#ifdef VT2_POS_EDITOR
    ShutPosEditor();
#endif
    DeleteRightClickMenu();
    delete smallFlag;
    delete warFlag;
    if (gpInterface && interfaceBuilt)
        gpInterface->RemoveInputable(this);
    if (gpDisplayList && interfaceBuilt) {
        gpDisplayList->RemoveThis(AsDrawable());
        gpDisplayList->RemoveThis(&mecenats);
        gpDisplayList->RemoveThis(dots);
    }
    // The pop-ups are the player's once they are in its list.
    // Each leaves the list as it goes.
    while (!popups.IsEmpty()) {
        CDrawable* popup = *popups.Begin();
        popups.Remove(popups.Begin());
        delete popup;
    }
    delete helpList;
    delete sidebarBanner;
    delete merchantIcon;
    delete colonistIcon;
    delete diplomatIcon;
    delete missionaryIcon;
    delete treasuryIcon;
    delete soldierIcon;
    delete helpFrame;
    delete extraPicture;
    delete sidebarMask;
    // The loop variable is a reference, so the slot itself is set to null. While later windows are
    // being destroyed, GetWindow answers null for those already gone.
    for (CInformationWindow*& w : informationWindows) {
        delete w;
        w = nullptr;
    }
    delete rightClickUnits;
    rightClickUnits = nullptr;
    delete stackHighlight;
    stackHighlight = nullptr;
    delete selection;
    selection = nullptr;
    delete helpShield;
    for (CGXMapMode* mode : mapModes)
        delete mode;
    mapModes.RemoveAll();
    delete navyMark;
    delete armyMark;
    delete portMark;
    delete confirmDialog;
    confirmDialog = nullptr;
    delete buttonDB;
    buttonDB = nullptr;
    // The interface's window list holds this frame too, so it is taken out before the delete. With
    // the interface already gone, only the delete remains.
    if (statusBarFrame) {
        if (gpInterface)
            gpInterface->RemoveWindow(statusBarFrame);
        delete statusBarFrame;
        statusBarFrame = nullptr;
    }
    // BuildInterface deletes whatever overlay the interface holds. If another player has built its
    // screen since, these dots are already deleted and the interface holds different ones; the
    // comparison prevents a second delete.
    if (gpInterface && dots && gpInterface->showDots == dots) {
        delete dots;
        gpInterface->showDots = nullptr;
    }
    dots = nullptr;
    delete chatLine;
    chatLine = nullptr;
    delete chatShow;
    chatShow = nullptr;
    // A newer player may have taken over the pointer in its constructor. If a second player is
    // created while the first still exists, deleting the first must leave gpPlayer on the second.
    // The report's country below follows the same rule.
    if (gpPlayer == this)
        gpPlayer = nullptr;
    if (CGXEndOfYearReport::_pCountry == this)
        CGXEndOfYearReport::_pCountry = nullptr;
}

namespace {

CGXCountry* PlayerCountry() { return gpPlayer; }

// The order is object, then script for a tutorial, then screen. By the time BuildInterface creates
// the windows, ParseTutorial has run and gpPlayer is set.
CGXCountry* MakePlayer(CGXCountryID id, bool tutorial)
{
    CGXPlayer* p;
    if (tutorial) {
        auto* t = new CGXTutorial(id);
        // The scenario's header names the script; none means the default.
        const CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
        t->ParseTutorial(header ? header->m_szTutorialFile : "");
        p = t;
    } else {
        p = new CGXPlayer(id);
    }
    gpPlayer = p;
    // The screen part needs the interface; the world's own runs have none.
    if (gpInterface)
        p->BuildInterface();
    return p;
}

CGXMovingMecenatList* PlayerEnvoys() { return gpPlayer ? &gpPlayer->mecenats : nullptr; }

void PlayerChangeGraphs(int32_t newSlot, int32_t oldSlot)
{
    if (gpPlayer)
        gpPlayer->ChangeGraphs(newSlot, oldSlot);
}

// The report records the closing year before the ledgers roll.
void PlayerRecordYear()
{
    if (gpPlayer)
        gpPlayer->AddAnotherYear();
}

void PlayerSetShield()
{
    if (gpPlayer)
        gpPlayer->SetShield();
}

void PlayerInitSmallFlag()
{
    if (gpPlayer)
        gpPlayer->InitSmallFlag();
}

void PlayerRefreshIW()
{
    if (gpPlayer)
        gpPlayer->RefreshIW();
}

// Gives the whole stability share to the treasury. With stability at 0.25 and treasury at 0.5 the
// sliders end at 0 and 0.75, provided Limit leaves those values alone. The share is saved first
// because the slider is zeroed before the treasury is raised.
void PlayerStabilityShareToTreasury()
{
    if (!gpPlayer)
        return;
    CSlider& stability = gpPlayer->treasurySliders[CGXCountry::kShareStability];
    CSlider& treasury = gpPlayer->treasurySliders[CGXCountry::kShareTreasury];
    const float moved = stability.value;
    stability.value = 0.0f;
    stability.Limit();
    treasury.value += moved;
    treasury.Limit();
}

// The unit stacks print their sizes in the player's status font and mark
// the selected units' status bars with the stack highlight.
int PlayerLabelLength(const char* text)
{
    // The conditional covers the whole chain: a missing player, font or text measures 0.
    // BuildInterface sets the font, so a player without a screen answers 0 too.
    return gpPlayer && gpPlayer->statusFont && text ? gpPlayer->statusFont->Length(text) : 0;
}

int PlayerLabelCellHeight() { return gpPlayer && gpPlayer->statusFont ? gpPlayer->statusFont->GetCellHeight() : 0; }

void PlayerPrintLabel(const char* text, int x, int y, unsigned short colour)
{
    // Printing also needs the back buffer, which measuring does not, so a label can have a length
    // and still not be drawn.
    if (gpPlayer && gpPlayer->statusFont && text && CVideo::pBackBuffer)
        gpPlayer->statusFont->Print(text, x, y, CVideo::pBackBuffer, colour);
}

void PlayerDrawSelectionMarker(int x, int y)
{
    if (!gpPlayer || !gpPlayer->stackHighlight)
        return;
    // One sprite serves all the markers, so it is moved and drawn within the same call. Its
    // position afterwards is just that of the last marker.
    gpPlayer->stackHighlight->MoveTo(x, y);
    gpPlayer->stackHighlight->Draw(kDrawPassMap);
}

}  // namespace

// The hooks hold function addresses, not a player, and read gpPlayer when called. They can be
// installed before a player exists and stay valid when one is replaced.
void InstallPlayerHooks()
{
    PlayerHooks& h = LocalPlayer::hooks;
    h.country = &PlayerCountry;
    h.makeCountry = &MakePlayer;
    h.travellingEnvoys = &PlayerEnvoys;
    h.changeGraphs = &PlayerChangeGraphs;
    h.recordYear = &PlayerRecordYear;
    h.setShield = &PlayerSetShield;
    h.initSmallFlag = &PlayerInitSmallFlag;
    h.refreshInformationWindow = &PlayerRefreshIW;
    h.stabilityShareToTreasury = &PlayerStabilityShareToTreasury;
    h.labelLength = &PlayerLabelLength;
    h.labelCellHeight = &PlayerLabelCellHeight;
    h.printLabel = &PlayerPrintLabel;
    h.drawSelectionMarker = &PlayerDrawSelectionMarker;
}

// Answers the overlay the interface holds now, not this player's dots member. The two differ once
// another player has built its screen.
CShowDots* CGXPlayer::GetShowDots() const { return gpInterface ? gpInterface->showDots : nullptr; }

int CGXPlayer::SiegeWindowProvince() const
{
    // Before BuildInterface the slot is null, and dynamic_cast of null gives null, so the answer
    // is then 0.
    const auto* siege = dynamic_cast<const CSiegeWindow*>(GetWindow(STATE_SIEGE));
    return siege ? siege->siegeProvince : 0;
}

CProvince* CGXPlayer::ProvinceAt(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}
