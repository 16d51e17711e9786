// The right-click menus: the report's pages while it is shown, the locate
// commands over the minimap, and on the map the commands for what lies under
// the mouse (a stack of the player's units, the player's own, free and
// foreign provinces, ports, centres of trade, armies and fleets being
// built). A menu only sets the action context and stands for buttons; the
// commands are the buttons' handlers, and the menu's closing puts the
// context back on the selection.
#include "windows/Player.h"

#include <cstdio>
#include <iterator>

#include "foundation/NewText.h"
#include "graphics/Video.h"
#include "interface/ButtonDB.h"
#include "interface/Interface.h"
#include "interface/ListBox.h"
#include "interface/RightClickMenu.h"
#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Construction.h"
#include "session/EventTypes.h"
#include "windows/PlayerPicking.h"
#include "world/COT.h"
#include "world/GameMap.h"
#include "world/Province.h"

using namespace playerpicking;

namespace {

// The report's pages: the chapters' last pages, after which a divider
// follows (the last two chapters share one group).
constexpr int kReportPages = 35;
// Zero-based page indexes in ascending order: RightClick walks them with a single cursor, so an
// entry out of order would stall the dividers after it. The 3, for example, puts a line below the
// fourth page's entry.
constexpr int kDividerAfterPage[] = {3, 15, 19, 21, 28};

// The constructions a menu may cancel: an army or a fleet being built.
constexpr int kBuildingUnitActions[] = {CGXConstruction::kArmy, CGXConstruction::kFleet,
                                        CGXConstruction::kFleetAtShipyard};

// Owns a menu while its entries are being added. RightClick leaves through many early returns, and
// on each of them the destructor deletes the unfinished menu; only Release lets it survive.
class Menu {
public:
    Menu() : menu(new CRightClickMenu) {}
    ~Menu() { delete menu; }
    // A copy would hold the same pointer and delete the menu a second time.
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // The value travels with the button; here only the report pages pass one, their page index.
    void Entry(GXButtonID button, const char* key, bool enabled, int value = 0)
    {
        menu->Append(new CRightClickAction(button, TextStrings.GetString(key), enabled, value));
    }
    // Takes the int answers of rules such as CanWeSendColonists, where anything but 0 enables the
    // entry. A literal true matches the bool overload exactly, and the call inside passes a bool,
    // so this one never calls itself.
    void Entry(GXButtonID button, const char* key, int predicate) { Entry(button, key, predicate != 0); }
    void Divider()
    {
        auto* line = new CNewListBoxAdaptableDivider;
        line->height = 5;
        line->colour = CVideo::TrueToHigh(255, 189, 0);
        line->listBox = menu;
        menu->Append(line);
    }
    // The menu, given away.
    CRightClickMenu* Release()
    {
        CRightClickMenu* m = menu;
        // With the pointer cleared, the destructor deletes null, which does nothing.
        menu = nullptr;
        return m;
    }

private:
    CRightClickMenu* menu;
};

}  // namespace

void CGXPlayer::DeleteRightClickMenu()
{
    // The menu's destructor takes its frame out of the interface's windows
    // and deletes it: nothing keeps a pointer to either afterwards.
    CRightClickMenu* menu = rightClickMenu;
    // The member is cleared before the delete, so code reached from the menu's destructor finds no
    // open menu. Without a menu the delete does nothing, so callers need not check first.
    rightClickMenu = nullptr;
    delete menu;
}

// Passes the event to the open menu. A result of 1 means the menu is finished: it is deleted and
// the action context restored. Every other result goes back to the caller unchanged, with the menu
// still open.
int CGXPlayer::UpdateRCDM(CGXEvent* event)
{
    if (!rightClickMenu || !event)
        return 0;
    const int r = rightClickMenu->Update(event);
    if (r != 1)
        return r;
    DeleteRightClickMenu();
    if (rightClickUnits)
        rightClickUnits->RemoveAll();
    // RightClick may have pointed actionUnitList at rightClickUnits, which has just been emptied,
    // so it has to return to the selection.
    actionUnitList = selection;
    actionProvince = CGameMapProvince::nSelected;
    // The emptiness test must come first, since Begin is dereferenced; with nothing selected the
    // action unit becomes null.
    SetActionUnit(selection && !selection->IsEmpty() ? *selection->Begin() : nullptr);
    // The order to close every window goes on to the others.
    return event->GetType() == _CGXEVT_CLOSEALLWINDOWS_ ? 0 : 3;
}

namespace {

// Closes the menu that is still open, then moves the new one from the builder to the player. Init
// runs last, when the entries are complete and the player already holds the menu.
void OpenMenu(CGXPlayer& me, Menu& built)
{
    me.DeleteRightClickMenu();
    me.rightClickMenu = built.Release();
    me.rightClickMenu->Init();
}

}  // namespace

// Tries the report first, then the side bar, then the map. The first two answer 3, while the map
// part answers 0 even when it has opened a menu.
int CGXPlayer::RightClick(CPoint at)
{
    if (_isShown) {
        Menu m;
        int divider = 0;
        for (int page = 0; page < kReportPages; ++page) {
            char key[16];
            // Pages 0 to 32 give the keys RCDM_EYR01 to RCDM_EYR33. Page 33 is RCDM_EYR33B, so
            // page 34 falls back to RCDM_EYR34 and the numbering no longer runs one ahead of the
            // index.
            if (page < 33)
                std::snprintf(key, sizeof key, "RCDM_EYR%02d", page + 1);
            else
                std::snprintf(key, sizeof key, page == 33 ? "RCDM_EYR33B" : "RCDM_EYR34");
            m.Entry(BUTTON_VIEW_EYR_PAGE, key, true, page);
            // The bound is checked before the read: after the divider at page 28 the cursor is 5,
            // one past the last element.
            if (divider < static_cast<int>(std::size(kDividerAfterPage)) && kDividerAfterPage[divider] == page) {
                m.Divider();
                ++divider;
            }
        }
        OpenMenu(*this, m);
        return 3;
    }
    if (IsOverSideBar(at)) {
        // A click on the side bar closes an open menu even where no new one follows, and outside
        // the minimap it is still answered with 3.
        DeleteRightClickMenu();
        CMiniMap* minimap = CGameMapView::MiniMap;
        if (minimap && minimap->Within(at.x, at.y)) {
            Menu m;
            m.Entry(BUTTON_LOCATE_ARMIES, "RCDM_LOCATEARMIES", true);
            m.Entry(BUTTON_LOCATE_NAVIES, "RCDM_LOCATENAVIES", true);
            m.Divider();
            m.Entry(BUTTON_LOCATE_CONQUISTADORS, "RCDM_LOCATECONQ", true);
            m.Entry(BUTTON_LOCATE_EXPLORERS, "RCDM_LOCATEEXPL", true);
            m.Divider();
            m.Entry(BUTTON_LOCATE_COLONIES, "RCDM_LOCATECOL", true);
            m.Entry(BUTTON_LOCATE_TP, "RCDM_LOCATETP", true);
            OpenMenu(*this, m);
        }
        return 3;
    }
    // On the map an open menu is left alone instead of being replaced.
    if (rightClickMenu)
        return 0;

    int kind = GetSelectionAt(at.x, at.y);
    // Another country's units offer nothing of their own: the province
    // under them does.
    if (kind == SELECTION_FOREIGN_UNIT || kind == SELECTION_FOREIGN_STATUSBAR)
        kind = GetWhichProvince(at);

    Menu m;
    switch (kind) {
    case SELECTION_OWN_UNIT:
    case SELECTION_OWN_STATUSBAR:
    case SELECTION_UNLOAD: {
        CGXUnit* unit = unitUnderMouse;
        if (!unit || !rightClickUnits)
            return 0;
        SetActionUnit(unit);
        // The list is reused from click to click, so the last stack has to go first. Only this
        // country's units are taken, as others may stand in the same province.
        rightClickUnits->RemoveAll();
        if (CGXUnitList* stack = unit->GetProvinceUnitList())
            for (CGXUnit* u : *stack)
                if (u && u->GetCountry() == this)
                    rightClickUnits->Append(u);
        // Set before the entries below, because the merge, assault and disband rules judge this
        // whole list, while splitting and detaching look at the clicked unit alone.
        actionUnitList = rightClickUnits;
        m.Entry(BUTTON_SELECT_ALL, "RCDM_SELECTALL", true);
        m.Divider();
        m.Entry(BUTTON_CREATE_UNIT, "RCDM_CREATENEW", true);
        m.Entry(BUTTON_SPLIT_ARMY, "RCDM_SPLITARMY", CanSplitArmy(unit));
        m.Entry(BUTTON_MERGE, "RCDM_MERGE", CanMerge(actionUnitList));
        m.Divider();
        if (CGXNavalUnit* fleet = unit->GetFleet()) {
            m.Entry(BUTTON_UNLOAD_ARMY, "RCDM_UNLOAD", fleet->CanUnload());
        } else {
            m.Entry(BUTTON_ASSAULT, "RCDM_ASSAULT", CanAssault(actionUnitList));
            m.Entry(BUTTON_DETACH_SIEGE, "RCDM_SIEGE", CanDetachSiegeForce(unit));
            m.Entry(BUTTON_CREATE_COVER, "RCDM_COVER", CanDetachCoverForce(unit));
        }
        m.Divider();
        m.Entry(BUTTON_DISBAND_ARMY, "RCDM_DISBAND", CanDisband(actionUnitList));
        break;
    }
    case SELECTION_OWN_TRADING_POST:
    case SELECTION_OWN_CITY:
    case SELECTION_OWN_PROVINCE: {
        const int p = provinceUnderMouse;
        CProvince* province = MapProvince(p);
        if (!province)
            return 0;
        actionProvince = p;
        m.Entry(BUTTON_VIEW_PROVINCE, "RCDM_VIEWPROVINCE", true);
        // Owner and controller can differ: an owned province that another country controls can be
        // viewed but not entered.
        m.Entry(BUTTON_ENTER_PROVINCE, "RCDM_ENTERPROVINCE", province->controller == this);
        m.Divider();
        m.Entry(BUTTON_BUILD_ARMY, "RCDM_BUILDARMY", CanBuildArmy(p, 0, 0, 0));
        m.Entry(BUTTON_BUILD_NAVY, "RCDM_BUILDNAVY", CanBuildFleet(p, 0, 0, 0));
        m.Entry(BUTTON_EXPAND_FORTRESS, "RCDM_EXPANDFORT", CanExpandFortress(p));
        m.Divider();
        m.Entry(BUTTON_BUILD_MANUFACTORY, "RCDM_BUILDMANUFAC", IsPotentialFacility(p));
        // The second argument selects the improvement and does not follow the menu's order: the
        // courthouse is 4 and the city rights below it 3.
        m.Entry(BUTTON_BUILD_SHIPYARD, "RCDM_BUILDSHIPYARD", CanBuildImprovement(p, 0));
        m.Entry(BUTTON_BUILD_BARRACK, "RCDM_BUILDBARRACK", CanBuildImprovement(p, 1));
        m.Entry(BUTTON_BUILD_BAILIFF, "RCDM_BUILDBAILIFF", CanBuildImprovement(p, 2));
        m.Entry(BUTTON_BUILD_COURTHOUSE, "RCDM_BUILDCOURTHOUSE", CanBuildImprovement(p, 4));
        m.Entry(BUTTON_BUILD_CITYRIGHTS, "RCDM_BUILDCITYRIGHTS", CanBuildImprovement(p, 3));
        // A city offers neither colonist nor trader, a plain province only the colonist, a trading
        // post both.
        if (kind == SELECTION_OWN_PROVINCE || kind == SELECTION_OWN_TRADING_POST) {
            m.Divider();
            m.Entry(BUTTON_PLACE_COLONIST, "RCDM_COLONIST", CanWeSendColonists(p));
        }
        if (kind == SELECTION_OWN_TRADING_POST)
            m.Entry(BUTTON_PLACE_TRADER, "RCDM_TRADER", CanWeSendTraders(p));
        break;
    }
    case SELECTION_NO_OWNER:
        if (!MapProvince(provinceUnderMouse))
            return 0;
        // The rules below read actionProvince, so it is set before the entries are made.
        actionProvince = provinceUnderMouse;
        m.Entry(BUTTON_PLACE_COLONIST, "RCDM_COLONIST", CanWeSendColonists(actionProvince));
        m.Entry(BUTTON_PLACE_TRADER, "RCDM_TRADER", CanWeSendTraders(actionProvince));
        break;
    case SELECTION_FOREIGN_PROVINCE: {
        CProvince* province = MapProvince(provinceUnderMouse);
        // The owner is dereferenced below, so a province without one gets no menu here.
        if (!province || !province->owner)
            return 0;
        actionProvince = provinceUnderMouse;
        m.Entry(BUTTON_VIEW_PROVINCE, "RCDM_VIEWPROVINCE", true);
        CGXCountry* owner = province->owner;
        const CProvince* capital = MapProvince(owner->m_nCapital);
        // The country entries appear only once the player has discovered the owner's capital.
        // Until then, or when the capital is no map province, viewing the province is the sole
        // entry.
        if (capital && Discovered(*this, *capital)) {
            const CGXCountryID k = owner->GetCountryID();
            m.Entry(BUTTON_VIEW_COUNTRY, "RCDM_VIEWCOUNTRY", true);
            m.Divider();
            m.Entry(BUTTON_DECLARE_WAR, "RCDM_DECLAREWAR", CanWeDeclareWar(k));
            m.Entry(BUTTON_OFFER_PEACE, "RCDM_OFFERPEACE", CanWeOfferPeace(k));
            m.Divider();
            m.Entry(BUTTON_SEND_DIPLOMAT, "RCDM_SENDDIPLO", CanWeSendDiplomats(k));
            m.Entry(BUTTON_ALLOW_TRADE, "RCDM_ALLOWTRADE", CanAllowTrade(k));
            m.Entry(BUTTON_REFUSE_TRADE, "RCDM_REFUSETRADE", CanRefuseTrade(k));
            // A loan depends on the same rule as sending a diplomat.
            m.Entry(BUTTON_OFFER_A_LOAN, "RCDM_OFFERLOAN", CanWeSendDiplomats(k));
        }
        break;
    }
    case SELECTION_PORT:
        if (!MapProvince(provinceUnderMouse))
            return 0;
        actionProvince = provinceUnderMouse;
        m.Entry(BUTTON_BUILD_NAVY, "RCDM_BUILDNAVY", CanBuildFleet(actionProvince, 0, 0, 0));
        m.Entry(BUTTON_VIEW_PORT, "RCDM_VIEWPORT", true);
        break;
    case SELECTION_COT:
        if (!MapProvince(cotUnderMouse))
            return 0;
        // The centre of trade has its own member for the province under the mouse, which becomes
        // the action province here.
        actionProvince = cotUnderMouse;
        m.Entry(BUTTON_SEND_MERCHANT, "RCDM_SENDMERCHANT", CanWeSendMerchants(actionProvince));
        m.Entry(BUTTON_VIEW_COT, "RCDM_VIEWCOT", true);
        break;
    case SELECTION_CONSTRUCTION: {
        CGXConstruction* work = constructionUnderMouse;
        constructionToCancel = work;
        CProvince* here = MapProvince(provinceUnderMouse);
        // Only work in a province this player owns can be cancelled.
        if (!work || !here || here->owner != this)
            return 0;
        bool unit = false;
        for (int action : kBuildingUnitActions)
            unit = unit || work->action == action;
        // Any construction other than the army and fleet kinds listed in kBuildingUnitActions
        // opens no menu.
        if (!unit)
            return 0;
        m.Entry(BUTTON_CANCEL_CONSTRUCTION, "CANCEL", true);
        break;
    }
    default:
        return 0;
    }
    OpenMenu(*this, m);
    return 0;
}
