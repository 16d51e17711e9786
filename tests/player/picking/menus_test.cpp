// The right-click menus as the player meets them through the interface
// root: which menu each thing under the mouse opens and which of its entries
// are enabled, the context a menu sets and its closing gives back, the
// report's page menu, the locate menu over the minimap, and the menu's
// frame, which goes with the menu.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuScene.h"
#include "map/GameMap.h"
#include "map/MiniMap.h"
#include "map/ShowDots.h"
#include "session/Scheduler.h"
#include "world/TechnologySet.h"

namespace playertest {
namespace {

// Gives the tests one way to read the open menu. Entries() lists the lines as strings, "-" being a
// separator and a trailing star a mark on an entry. The unmarked text is what counts as enabled,
// so a test that compares Entries() checks texts and state together, while one that compares
// Texts() checks the texts alone.
class Menus : public MenuScene {
protected:
    // The entries' texts without the enabled marks.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out = Entries();
        // The loop takes references because it trims the copies in place. The test for an empty
        // string has to come first, as back() on one is undefined.
        for (std::string& e : out)
            if (!e.empty() && e.back() == '*')
                e.pop_back();
        return out;
    }
    bool Enabled(const char* key) const
    {
        const std::vector<std::string> e = Entries();
        // Only the unmarked text matches, so the result is false for a disabled entry and also for
        // one the menu lacks. A test that expects false should first make sure the entry is there.
        return std::find(e.begin(), e.end(), Text(key)) != e.end();
    }
    static std::vector<std::string> Keys(std::initializer_list<const char*> keys)
    {
        // Builds the list in the form Entries() uses: a key that begins with '-' becomes a bare
        // separator, and the others are looked up as texts.
        std::vector<std::string> out;
        for (const char* k : keys)
            out.push_back(*k == '-' ? "-" : Text(k));
        return out;
    }
    bool FrameInInterface() const
    {
        // The menu pointer is tested first, so with no menu open this is false and the frame is
        // not looked at.
        return player->rightClickMenu && gpInterface->windows.Contains(player->rightClickMenu->window);
    }
};

TEST_F(Menus, EachThingUnderTheMouseOpensItsMenu)
{
    const std::vector<std::string> province = Keys({"RCDM_VIEWPROVINCE", "RCDM_ENTERPROVINCE", "-", "RCDM_BUILDARMY",
                                                    "RCDM_BUILDNAVY", "RCDM_EXPANDFORT", "-", "RCDM_BUILDMANUFAC",
                                                    "RCDM_BUILDSHIPYARD", "RCDM_BUILDBARRACK", "RCDM_BUILDBAILIFF",
                                                    "RCDM_BUILDCOURTHOUSE", "RCDM_BUILDCITYRIGHTS"});
    // Takes the first list by value, so province stays unchanged for the cases that use it without
    // additions.
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* why;
        CPoint world;
        // The map mode in force at the click. It can decide the menu by itself: the point {1052,
        // 552} gives the fleet's commands with 0x1 set and the harbour's two entries without it.
        int32_t flags;
        std::vector<std::string> entries;
        int actionProvince;  // -1: not looked at
    };
    const Case cases[] = {
        {"the player's army: the stack's commands", {1062, 462}, 0x1 | 0x4 | 0x10,
         Keys({"RCDM_SELECTALL", "-", "RCDM_CREATENEW", "RCDM_SPLITARMY", "RCDM_MERGE", "-", "RCDM_ASSAULT",
               "RCDM_SIEGE", "RCDM_COVER", "-", "RCDM_DISBAND"}),
         -1},
        {"the player's fleet in its harbour: unload, no assault, siege or cover", {1052, 552}, 0x1 | 0x4 | 0x10,
         Keys({"RCDM_SELECTALL", "-", "RCDM_CREATENEW", "RCDM_SPLITARMY", "RCDM_MERGE", "-", "RCDM_UNLOAD", "-",
               "RCDM_DISBAND"}),
         -1},
        {"a city of the player's", {1110, 410}, 0x1 | 0x4 | 0x10, province, Capital},
        {"a province of the player's without a city: colonists", {1050, 480}, 0x4 | 0x10,
         plus(province, Keys({"-", "RCDM_COLONIST"})), Fields},
        {"a trading post of the player's: colonists and traders", {1250, 450}, 0x1 | 0x4 | 0x10,
         plus(province, Keys({"-", "RCDM_COLONIST", "RCDM_TRADER"})), Post},
        {"a province of nobody's", {1350, 450}, 0x1 | 0x4 | 0x10, Keys({"RCDM_COLONIST", "RCDM_TRADER"}), Free},
        {"another country's province whose capital the player knows", {1450, 480}, 0x1 | 0x4 | 0x10,
         Keys({"RCDM_VIEWPROVINCE", "RCDM_VIEWCOUNTRY", "-", "RCDM_DECLAREWAR", "RCDM_OFFERPEACE", "-",
               "RCDM_SENDDIPLO", "RCDM_ALLOWTRADE", "RCDM_REFUSETRADE", "RCDM_OFFERLOAN"}),
         Abroad},
        {"another country's army: the province under it", {1412, 412}, 0x1 | 0x4 | 0x10,
         Keys({"RCDM_VIEWPROVINCE", "RCDM_VIEWCOUNTRY", "-", "RCDM_DECLAREWAR", "RCDM_OFFERPEACE", "-",
               "RCDM_SENDDIPLO", "RCDM_ALLOWTRADE", "RCDM_REFUSETRADE", "RCDM_OFFERLOAN"}),
         Abroad},
        {"a harbour seen over the sea", {1052, 552}, 0x4 | 0x10, Keys({"RCDM_BUILDNAVY", "RCDM_VIEWPORT"}), Harbour},
        {"a centre of trade's marker", {0, 0}, 0x1 | 0x4 | 0x10, Keys({"RCDM_SENDMERCHANT", "RCDM_VIEWCOT"}), Market},
        {"an army being built in the player's province", {1022, 622}, 0x1 | 0x4 | 0x10, Keys({"CANCEL"}), -1},
        {"a colony under way is no army: nothing", {1062, 662}, 0x1 | 0x4 | 0x10, {}, -1},
        {"the capital's picture: nothing", {1182, 482}, 0x1 | 0x4 | 0x10, {}, -1},
        {"the sea: nothing", {1090, 590}, 0x1 | 0x4 | 0x10, {}, -1},
        {"undiscovered land: nothing", {1250, 550}, 0x1 | 0x4 | 0x10, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A right click on the map builds nothing while a menu is open, so the last case's menu
        // has to go first or its entries would be compared again.
        player->DeleteRightClickMenu();
        // Two neighbouring cases both expect Abroad. Without the reset the second could pass on
        // the value the first one left.
        player->actionProvince = 0;
        CGameMapBase::MapMode.flags = c.flags;
        // The point {0, 0} in the table stands for the fixture's marker, whose position is not
        // written out as a constant here.
        const CPoint at = c.world == CPoint(0, 0) ? marker : c.world;
        EXPECT_EQ(RightClickAt(At(at.x, at.y)), 0) << "a map menu leaves the click to the others";
        EXPECT_EQ(Texts(), c.entries);
        // An empty list means that no menu object exists at all, not that a menu without entries
        // is open.
        EXPECT_EQ(player->rightClickMenu != nullptr, !c.entries.empty());
        if (c.actionProvince >= 0)
            EXPECT_EQ(player->actionProvince, c.actionProvince);
        if (player->rightClickMenu)
            EXPECT_TRUE(FrameInInterface());
    }
}

TEST_F(Menus, EntriesAreEnabledByTheRules)
{
    struct Case {
        const char* why;
        CPoint world;
        // Runs before the right click, so the menu is built on the changed state.
        std::function<void()> set;
        const char* key;
        bool enabled;
    };
    // The order of the cases matters. Only the capital's controller is put back between them,
    // while technology, treasury and the small army's place carry over. The case that expects
    // merging to be allowed therefore has to stand before the one that moves the small army to
    // Free.
    const Case cases[] = {
        {"a province the player holds may be entered", {1110, 410}, [] {}, "RCDM_ENTERPROVINCE", true},
        {"one another holds may not",
         {1110, 410},
         [this] { CProvince::GetProvince(Capital)->controller = foreign; },
         "RCDM_ENTERPROVINCE",
         false},
        {"barracks need the land technology and their price",
         {1110, 410},
         [this] {
             player->m_pTechnology->land.level = 41;
             player->m_fTreasury = 5000.0f;
         },
         "RCDM_BUILDBARRACK",
         true},
        {"without the money no barracks",
         {1110, 410},
         [this] {
             // The level is the same 41 as in the case before, so the treasury alone, 10 instead
             // of 5000, turns the entry off.
             player->m_pTechnology->land.level = 41;
             player->m_fTreasury = 10.0f;
         },
         "RCDM_BUILDBARRACK",
         false},
        {"the big army may split", {1062, 462}, [] {}, "RCDM_SPLITARMY", true},
        {"two armies in one province may merge", {1062, 462}, [] {}, "RCDM_MERGE", true},
        {"one alone may not",
         {1062, 462},
         [this] {
             small->SetInProvince(Free);
         },
         "RCDM_MERGE",
         false},
        {"the stack may be disbanded", {1062, 462}, [] {}, "RCDM_DISBAND", true},
        {"a fleet beside no land may not unload", {1052, 552}, [] {}, "RCDM_UNLOAD", false},
        {"peace needs a war", {1450, 480}, [] {}, "RCDM_OFFERPEACE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        player->DeleteRightClickMenu();
        // Undoes the case that hands the capital to the other country. The later cases expect it
        // in the player's hands.
        CProvince::GetProvince(Capital)->controller = player;
        c.set();
        RightClickAt(At(c.world.x, c.world.y));
        // Texts() returns a new vector on every call, so the search below needs one stored copy to
        // take both its begin and its end from.
        const std::vector<std::string> texts = Texts();
        // Enabled() is false for a missing entry too. Without this check, a case that expects a
        // disabled entry would pass when the menu does not have it.
        ASSERT_NE(std::find(texts.begin(), texts.end(), Text(c.key)), texts.end());
        EXPECT_EQ(Enabled(c.key), c.enabled);
    }
}

TEST_F(Menus, AForeignCountryWhoseCapitalIsUnknownOffersOnlyItsProvince)
{
    foreign->m_nCapital = Hidden;
    RightClickAt(At(1450, 480));
    // Compared with Entries(), not Texts(), so the single entry must also be enabled.
    EXPECT_EQ(Entries(), std::vector<std::string>{Text("RCDM_VIEWPROVINCE")});
}

TEST_F(Menus, ARightClickWithAMenuOpenBuildsNothingAndTheMenuClosesOutsideIt)
{
    RightClickAt(At(1110, 410));
    CRightClickMenu* open = player->rightClickMenu;
    ASSERT_NE(open, nullptr);
    // On the map with a menu open, nothing is built.
    EXPECT_EQ(player->RightClick(At(1450, 480)), 0);
    EXPECT_EQ(player->rightClickMenu, open);
    // The second click was over the other country's land, yet the province is still the one the
    // menu was opened on. A click that builds no menu must not change the context of the open one.
    EXPECT_EQ(player->actionProvince, Capital);
    // A right click inside the menu reaches the player with the menu still
    // open: the same menu stays.
    const CPoint inside(open->window->x + 3, open->window->y + 3);
    RightClickAt(inside);
    EXPECT_EQ(player->rightClickMenu, open);
    // The pointer leaves it: the next event closes it, frame and all.
    MouseAt(CPoint(open->window->x + open->window->width + 1, open->window->y + 3));
    EXPECT_EQ(Tick(), 3) << "the closing takes the event";
    EXPECT_EQ(player->rightClickMenu, nullptr);
    // The frame is searched for by type among all the interface's windows, so the check does not
    // follow a pointer into the closed menu.
    for (CDrawable* w : gpInterface->windows)
        EXPECT_EQ(dynamic_cast<CRightClickWindow*>(w), nullptr);
}

TEST_F(Menus, ClosingPutsTheActionContextBackOnTheSelection)
{
    // The fleet and Post are chosen to differ from the army stack under the click. If they were
    // the same, a context that is put back could not be told from one that never changed.
    player->SelectUnit(fleet);
    CGameMapProvince::nSelected = Post;
    RightClickAt(At(1062, 462));
    ASSERT_NE(player->rightClickMenu, nullptr);
    // The action list is a pointer that is switched between two lists: the menu's own while it is
    // open, the selection otherwise. The selection itself is not touched by opening the menu.
    EXPECT_EQ(player->actionUnitList, player->rightClickUnits);
    EXPECT_EQ(player->GetActionUnit(), big);
    EXPECT_EQ(player->rightClickUnits->GetSize(), 2) << "the player's units of the stack";
    EXPECT_FALSE(big->IsSelected()) << "the menu's list selects nobody";
    // This point lies outside the menu, so the next tick closes it.
    MouseAt(CPoint(5, 5));
    Tick();
    EXPECT_EQ(player->rightClickMenu, nullptr);
    // The list is emptied but stays in place for the next menu, which is why it can still be asked
    // after the closing.
    EXPECT_TRUE(player->rightClickUnits->IsEmpty());
    EXPECT_EQ(player->actionUnitList, player->selection);
    EXPECT_EQ(player->actionProvince, Post);
    EXPECT_EQ(player->GetActionUnit(), fleet);
    EXPECT_TRUE(fleet->IsSelected()) << "emptying the menu's list deselects nobody";
    // With nothing selected the action unit is none.
    player->selection->DeSelectAll();
    RightClickAt(At(1062, 462));
    MouseAt(CPoint(5, 5));
    Tick();
    EXPECT_EQ(player->GetActionUnit(), nullptr);
}

TEST_F(Menus, AChosenEntryRunsItsCommandWithTheMenusContext)
{
    // (Without the map's view the selected province stays as the test
    // sets it.)
    CGameMapProvince::nSelected = Fields;
    // The click is over Capital while Fields is selected, so the province in the menu's context
    // and the one restored afterwards are different values.
    RightClickAt(At(1110, 410));
    Choose("RCDM_VIEWPROVINCE");
    EXPECT_EQ(player->currentState, STATE_HPROVINCE);
    EXPECT_EQ(player->rightClickMenu, nullptr);
    EXPECT_EQ(player->actionProvince, Fields) << "the context is the map's selection again";
    // Select all takes the stack the menu was opened on.
    RightClickAt(At(1062, 462));
    Choose("RCDM_SELECTALL");
    EXPECT_TRUE(big->IsSelected());
    EXPECT_TRUE(small->IsSelected());
    EXPECT_EQ(player->currentState, STATE_ARMY);
}

TEST_F(Menus, ADisabledEntryDoesNothing)
{
    // Barracks have a price, so an empty treasury is enough to disable their entry.
    player->m_fTreasury = 0.0f;
    RightClickAt(At(1110, 410));
    ASSERT_FALSE(Enabled("RCDM_BUILDBARRACK"));
    const CPoint at = EntryPoint("RCDM_BUILDBARRACK");
    // The move puts the pointer on the entry before the button is released there. It also keeps
    // the pointer inside the menu, which would close by itself with the pointer outside.
    Input(_CGXEVT_MOUSEMOVE_, at);
    Input(_CGXEVT_MOUSELBUP_, at);
    EXPECT_EQ(player->confirmDialog, nullptr);
    EXPECT_NE(player->rightClickMenu, nullptr) << "the menu stays open";
}

TEST_F(Menus, TheReportsPageMenuTurnsToThePage)
{
    player->InitEYR();
    CGXEndOfYearReport::_isShown = 1;
    // Here the click is taken (3), unlike a click that opens a menu on the map, which returns 0.
    EXPECT_EQ(RightClickAt(CPoint(400, 300)), 3);
    std::vector<std::string> expected;
    // Page 4, for example, gives the key "RCDM_EYR04" followed by a separator. With the separators
    // after 4, 16, 20, 22 and 29 and the two entries added below, 40 lines are expected.
    for (int page = 1; page <= 33; ++page) {
        char key[16];
        std::snprintf(key, sizeof key, "RCDM_EYR%02d", page);
        expected.push_back(Text(key));
        if (page == 4 || page == 16 || page == 20 || page == 22 || page == 29)
            expected.push_back("-");
    }
    expected.push_back(Text("RCDM_EYR33B"));
    expected.push_back(Text("RCDM_EYR34"));
    EXPECT_EQ(Entries(), expected);
    Choose("RCDM_EYR33B");
    // 33B is the 34th page entry in the menu, yet its page value is 33: the value counts from
    // zero.
    EXPECT_EQ(player->GetCurrentChapter(), CGXEndOfYearReport::ChapterOfPage(static_cast<EYRPage>(33)));
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 1);
    EXPECT_EQ(player->buttonDB->GetButton(BUTTON_VIEW_EYR_PAGE)->data, 33);
    // The flag is static and outlives the test, so a later test would otherwise start with the
    // report shown.
    CGXEndOfYearReport::_isShown = 0;
}

TEST_F(Menus, OverTheSideBarOnlyTheMinimapHasAMenu)
{
    ShowSideBar();
    static unsigned char grid[CMiniMap::kGridColumns * CMiniMap::kGridRows] = {};
    // The view's minimap is a static pointer. The test puts its own object there, deletes it at
    // the end and gives the old pointer back.
    CMiniMap* saved = CGameMapView::MiniMap;
    CGameMapView::MiniMap = new CMiniMap(grid);
    ASSERT_GT(CGameMapView::MiniMap->GetWidth(), 0);
    const CPoint onMinimap(CMiniMap::kLeft + 5, CMiniMap::kTop + 5);
    ASSERT_TRUE(player->IsOverSideBar(onMinimap));
    EXPECT_EQ(player->RightClick(onMinimap), 3);
    EXPECT_EQ(Entries(), Keys({"RCDM_LOCATEARMIES", "RCDM_LOCATENAVIES", "-", "RCDM_LOCATECONQ", "RCDM_LOCATEEXPL", "-",
                               "RCDM_LOCATECOL", "RCDM_LOCATETP"}));
    // Elsewhere on the side bar any open menu closes and none opens.
    const CPoint sideBar(100, 200);
    ASSERT_TRUE(player->IsOverSideBar(sideBar));
    // The minimap's menu is still open at this point. Unlike a click on the map, which leaves an
    // open menu alone, this one closes it, and the click is taken although no menu opens.
    EXPECT_EQ(player->RightClick(sideBar), 3);
    EXPECT_EQ(player->rightClickMenu, nullptr);
    // The locate entry lights the armies on the minimap.
    MouseAt(onMinimap);
    player->RightClick(onMinimap);
    Choose("RCDM_LOCATENAVIES");
    // The entry for navies sets mode 2.
    EXPECT_EQ(gpInterface->showDots->GetMode(), 2);
    delete CGameMapView::MiniMap;
    CGameMapView::MiniMap = saved;
}

TEST_F(Menus, CloseAllWithAMenuOpenLeavesNoPointerToItsFrame)
{
    RightClickAt(At(1110, 410));
    ASSERT_TRUE(FrameInInterface());
    // Another window, which close-all closes.
    gpInterface->AddWindow(new CWindow(nullptr, CPoint(64, 64), 8));
    // Counted after the extra window is added, so the number includes it and the menu's frame.
    // Both must go and whatever else is in the list must stay: a count of 7 has to become 5.
    const size_t before = gpInterface->windows.GetSize();
    CGXGenericEvent closeAll(_CGXEVT_CLOSEALLWINDOWS_, ALLID);
    // The pointer inside the menu: only the order closes it.
    MouseAt(CPoint(player->rightClickMenu->window->x + 3, player->rightClickMenu->window->y + 3));
    gpInterface->Update(&closeAll);
    EXPECT_EQ(player->rightClickMenu, nullptr);
    for (CDrawable* w : gpInterface->windows)
        EXPECT_EQ(dynamic_cast<CRightClickWindow*>(w), nullptr);
    EXPECT_EQ(gpInterface->windows.GetSize(), before - 2) << "the menu's frame and the other window";
    // The next right click opens a fresh menu; nothing refers to the old one.
    RightClickAt(At(1110, 410));
    ASSERT_NE(player->rightClickMenu, nullptr);
    EXPECT_TRUE(FrameInInterface());
    MouseAt(CPoint(5, 5));
    Tick();
    EXPECT_EQ(player->rightClickMenu, nullptr);
}

TEST_F(Menus, APlayerGoingWithAMenuOpenLeavesNoWindowBehind)
{
    RightClickAt(At(1110, 410));
    ASSERT_NE(player->rightClickMenu, nullptr);
    delete player;
    // The country table, the fixture's member and the global pointer all still hold the deleted
    // player's address. Each is cleared so that neither the check below nor the teardown reaches
    // the freed object.
    CGXCountry::_pCountry[K] = nullptr;
    player = nullptr;
    gpPlayer = nullptr;
    for (CDrawable* w : gpInterface->windows)
        EXPECT_EQ(dynamic_cast<CRightClickWindow*>(w), nullptr);
}

}  // namespace
}  // namespace playertest
