// Right-click move orders of the selection and the cursor that announces
// them: which orders go to the host (and how), which are refused with which
// box and sound, and the cursor of each state over each kind of place.
#include <vector>

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "windows/PlayerPicking.h"
#include "interface/Input.h"
#include "interface/Interface.h"
#include "interface/InterfaceHooks.h"
#include "interface/MessageBoxes.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "world/Fortress.h"

namespace playertest {
namespace {

// One move order as it reaches the host: the target province, and 1 if it replaces the path or 0
// if it is added to it. The defaulted comparison lets whole lists be compared in one expectation.
struct Order {
    int province;
    int replace;
    bool operator==(const Order&) const = default;
};

std::vector<Order>& Orders()
{
    // Record is a free function and has no fixture to write to, so the orders are kept in a static
    // list. It lives through all the tests of the program and must be cleared before it is used.
    static std::vector<Order> orders;
    return orders;
}

std::vector<int>& Sounds()
{
    static std::vector<int> sounds;
    return sounds;
}

int Record(CGXEvent* e)
{
    // The type is checked before the cast, because events of other kinds pass through here too.
    // Those are left out of the list.
    if (e->GetType() == _CGXEVT_UNITMOVE_ADD_DEST_) {
        auto* d = static_cast<CGXUnitMoveAddDestEvent*>(e)->GetData();
        Orders().push_back({d->province, d->newDestination});
    }
    return 0;
}

// Lays out a row of small provinces in which province 40 + n fills Box(n), so one index gives both
// the place to click and the province to expect. Hooks write down the orders and sounds a click
// causes. The cursor tests are built on the same map.
class Orders_ : public PlayerFixture {
protected:
    static constexpr int Neutral = 8, Enemy = 9;
    // Home 40 and its neighbours: own 41, the enemy's 42, a neutral's 43;
    // open sea 44 off home with 45 beyond it (undiscovered), and a sea 46
    // outside the open sea that no route reaches (undiscovered);
    // undiscovered land 47 (nobody's) and 48 (the neutral's) next to home.
    Orders_()
    {
        neutral = Other(Neutral);
        enemy = Other(Enemy);
        // War is entered on both sides, as each country keeps its own record of its relations.
        player->m_pDiplomacy->relation[Enemy].atWar = 1;
        enemy->m_pDiplomacy->relation[K].atWar = 1;
        CProvince* home = Land(40, Box(0), player);
        Link(home, Land(41, Box(1), player));
        Link(home, Land(42, Box(2), enemy));
        Link(home, Land(43, Box(3), neutral));
        CProvince* sea = Sea(44, Box(4));
        Link(home, sea);
        CProvince* far = Sea(45, Box(5));
        far->discoveredBy[K] = 0;
        // Linked to the near sea only, so the route from home to 45 leads through 44.
        Link(sea, far);
        // Never linked to anything, which is what leaves it without a route.
        Sea(46, Box(6), false)->discoveredBy[K] = 0;
        CProvince* wild = Land(47, Box(7));
        wild->discoveredBy[K] = 0;
        Link(home, wild);
        CProvince* claimed = Land(48, Box(8), neutral);
        claimed->discoveredBy[K] = 0;
        Link(home, claimed);
        home->coastal = 1;
        SessionHooks::SetProcessHook(&Record);
        InterfaceHooks::SetPlaySound([](int slot) { Sounds().push_back(slot); });
        // The lists are static and may still hold what the test before this one recorded.
        Orders().clear();
        Sounds().clear();
        CInput::_isShift = 0;
    }
    ~Orders_() override
    {
        // This body runs before the base class's destructor, while the player and its units still
        // exist. The marks, the boxes, the sound hook and the Shift flag are shared beyond the
        // fixture and would leak into the next test.
        playerpicking::DeleteMoveOrderMarks();
        InterfaceHooks::SetPlaySound(nullptr);
        CloseAllMessageBoxWindows();
        CInput::_isShift = 0;
        player->selection->DeSelectAll();
    }
    // Boxes are 60 apart and leave a gap of one. For n = 2 the box runs from x 1120 to 1179, and
    // Inside(2) is the world point (1150, 530) in its middle, turned into a screen point.
    static CRect Box(int n) { return CRect(1000 + 60 * n, 500, 1059 + 60 * n, 559); }
    static CPoint Inside(int n) { return Screen(1030 + 60 * n, 530); }

    // A right click at the screen point.
    int RightClick(CPoint at)
    {
        // The event goes straight to the player's handler, without the interface. The result is 3
        // when the click is taken and 0 when it is left to others.
        CGXInputEvent e(_CGXEVT_MOUSERBUP_, ALLID);
        e.GetData()->x = at.x;
        e.GetData()->y = at.y;
        return player->HandleUnitShortcuts(&e);
    }
    void Select(CGXUnit* u)
    {
        // Emptied first, so that an order goes to this unit alone and not to those a former case
        // selected.
        player->selection->DeSelectAll();
        player->SelectUnit(u);
    }
    static int Boxes()
    {
        int n = 0;
        // The list can hold windows of other kinds; only real message boxes are counted.
        for (CDrawable* w : MessageBoxWindows())
            n += dynamic_cast<CMessageBox*>(w) != nullptr;
        return n;
    }

    CGXCountry* neutral = nullptr;
    CGXCountry* enemy = nullptr;
};

TEST_F(Orders_, ARightClickIsCheckedBeforeItGoesToTheHost)
{
    struct Case {
        const char* why;
        bool fleet;
        int target;  // the box's index, -1 off the map
        int armyLevel, navalLevel;
        CGXLeaderType leader;
        bool shift;
        bool legal;
        int boxes;
        // The one sound expected: 2 for a refusal, 63 for the armies' orders and 8 for the
        // fleets'. A refusal does not always bring a box: the sea no route reaches gives the sound
        // alone.
        int sound;
    } cases[] = {
        {"an army to its own neighbour", false, 1, 0, 0, GXLEADER_GENERAL, false, true, 0, 63},
        {"with Shift the target is added to the path", false, 1, 0, 0, GXLEADER_GENERAL, true, true, 0, 63},
        {"an army to the enemy next door", false, 2, 0, 0, GXLEADER_GENERAL, false, true, 0, 63},
        // A known place the units cannot reach says why in a box.
        {"an army to a neutral without access", false, 3, 0, 0, GXLEADER_GENERAL, false, false, 1, 2},
        {"off the map", false, -1, 0, 0, GXLEADER_GENERAL, false, false, 1, 2},
        {"an army into the sea it may not board", false, 4, 0, 0, GXLEADER_GENERAL, false, false, 1, 2},
        {"an army into unknown land nobody owns", false, 7, 0, 0, GXLEADER_GENERAL, false, false, 1, 2},
        {"a conquistador explores it", false, 7, 0, 0, GXLEADER_CONQUISTADOR, false, true, 0, 63},
        {"generals explore from land level 31", false, 7, 31, 0, GXLEADER_GENERAL, false, true, 0, 63},
        {"unknown land somebody owns may be explored by anyone", false, 8, 0, 0, GXLEADER_GENERAL, false, true, 0, 63},
        {"a fleet to unknown open sea", true, 5, 0, 0, GXLEADER_ADMIRAL, false, false, 1, 2},
        {"an explorer sails there", true, 5, 0, 0, GXLEADER_EXPLORER, false, true, 0, 8},
        {"admirals explore from naval level 27", true, 5, 0, 27, GXLEADER_ADMIRAL, false, true, 0, 8},
        {"unknown sea off the open sea is no place to explore", true, 6, 0, 27, GXLEADER_EXPLORER, false, false, 0, 2},
        {"a fleet to the known open sea", true, 4, 0, 0, GXLEADER_ADMIRAL, false, true, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Orders().clear();
        Sounds().clear();
        CloseAllMessageBoxWindows();
        playerpicking::DeleteMoveOrderMarks();
        // Set in every case, so that a level which allows exploring does not carry over into a
        // case that relies on the leader alone.
        player->m_pTechnology->land.level = c.armyLevel;
        player->m_pTechnology->naval.level = c.navalLevel;
        // Both branches are cast because a conditional needs one common type. Units of earlier
        // cases stay on the map, so each new one takes a fresh number.
        CGXUnit* u = c.fleet ? static_cast<CGXUnit*>(MakeFleet(player, 44, ++number, 3))
                             : static_cast<CGXUnit*>(MakeArmy(player, 40, ++number, 1000));
        GiveLeader(u, c.leader);
        Select(u);
        CInput::_isShift = c.shift ? 1 : 0;
        // The last box ends at x 1539 and y 559, so (1900, 900) lies in no province.
        const CPoint at = c.target < 0 ? Screen(1900, 900) : Inside(c.target);
        // A refused order takes the click just as an accepted one does.
        EXPECT_EQ(RightClick(at), 3);
        const int target = c.target < 0 ? 0 : 40 + c.target;
        // For target 1 the host gets {41, 1}, and with Shift held {41, 0}. A refused order must
        // not reach it at all.
        if (c.legal)
            EXPECT_EQ(Orders(), (std::vector<Order>{{target, c.shift ? 0 : 1}}));
        else
            EXPECT_TRUE(Orders().empty());
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Sounds(), std::vector<int>{c.sound});
        // The mark appears for refused orders as well. The count is 1 only because the former
        // case's mark was deleted above.
        EXPECT_EQ(playerpicking::MoveOrderMarksShown(), 1);
    }
}

TEST_F(Orders_, ArmiesBoardAFleetAtSeaThatCanCarryThem)
{
    // This fleet makes the difference: without it, an army's order into the same sea is refused.
    CGXNavalUnit* fleet = MakeFleet(player, 44, ++number, 0, 0, 10);
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000, 2000);
    Select(army);
    EXPECT_EQ(RightClick(Inside(4)), 3);
    EXPECT_EQ(Orders(), (std::vector<Order>{{44, 1}})) << "a loading order, though armies never walk into the sea";
    EXPECT_EQ(Sounds(), std::vector<int>{64}) << "more cavalry than infantry";
    // Too many to carry: no order.
    Orders().clear();
    Sounds().clear();
    // Only the army's size changes; the fleet is still the one that could take the first army.
    CGXLandUnit* host = MakeArmy(player, 40, ++number, 90000);
    Select(host);
    RightClick(Inside(4));
    EXPECT_TRUE(Orders().empty());
    EXPECT_EQ(Sounds(), std::vector<int>{2});
    (void)fleet;
}

TEST_F(Orders_, OrdersAreNotForTheReportNorOtherEventsNorAnAssault)
{
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000);
    Select(army);
    CGXEndOfYearReport::_isShown = 1;
    EXPECT_EQ(RightClick(Inside(1)), 0);
    // Put back before the next steps, which would otherwise return 0 because of the report and
    // prove nothing.
    CGXEndOfYearReport::_isShown = 0;
    CGXInputEvent left(_CGXEVT_MOUSELBUP_, ALLID);
    EXPECT_EQ(player->HandleUnitShortcuts(&left), 0);
    player->selection->DeSelectAll();
    EXPECT_EQ(RightClick(Inside(1)), 0) << "nothing selected, nothing to order";
    // Nothing was cleared on the way, so these two checks cover all three clicks above.
    EXPECT_TRUE(Orders().empty());
    EXPECT_TRUE(Sounds().empty());
}

// --- the cursor ---------------------------------------------------------

class Cursor : public Orders_ {
protected:
    CursorType At(CPoint screen)
    {
        *CInput::GetMousePosition() = screen;
        // Unlike an order, the cursor is chosen from the stored mouse position, with no event
        // involved. It therefore has to be set before the call.
        return static_cast<CursorType>(player->ChooseCursor());
    }
};

TEST_F(Cursor, TheArmyStateAnnouncesTheOrderARightClickWouldGive)
{
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000);
    Place(army, CPoint(1010, 510));
    player->currentState = STATE_ARMY;
    // Checked before the army is selected: the same point gives the move cursor once it is.
    EXPECT_EQ(At(Inside(1)), CURSOR_SELECT) << "nothing selected";
    Select(army);
    struct Case {
        const char* why;
        CPoint at;
        CursorType cursor;
    } cases[] = {
        {"over the army itself", Screen(1012, 512), CURSOR_SELECT},
        {"to its own neighbour", Inside(1), CURSOR_MOVE_ARMY},
        {"to the enemy", Inside(2), CURSOR_ATTACK_ARMY},
        {"to a neutral without access", Inside(3), CURSOR_ILLEGAL},
        {"into unknown land, allowed or not", Inside(7), CURSOR_EXPLORE_ARMY},
        {"into the empty sea", Inside(4), CURSOR_ILLEGAL},
    };
    // The cursor does not promise that the order will be accepted: unknown land shows the explore
    // cursor although a general at level 0 is refused there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(At(c.at), c.cursor);
    }
    player->currentState = STATE_SIEGE;
    EXPECT_EQ(At(Inside(2)), CURSOR_ATTACK_ARMY) << "a siege's army moves like any army";
    // A fleet at sea that can carry the army.
    player->currentState = STATE_ARMY;
    // Made only after the table has run, since the table expects this sea to be empty. The same
    // point then changes from illegal to loading.
    MakeFleet(player, 44, ++number, 0, 0, 10);
    EXPECT_EQ(At(Inside(4)), CURSOR_LOAD);
}

TEST_F(Cursor, TheNavyStateShowsWhereTheFleetsMaySail)
{
    CGXNavalUnit* fleet = MakeFleet(player, 44, ++number, 3);
    // The three fleets stand side by side in the box of sea 44, at x 1250, 1270 and 1290. The
    // table's open sea point is shifted down by 20 to (1270, 550), because the box's middle is
    // right below the enemy fleet.
    Place(fleet, CPoint(1250, 510));
    CGXNavalUnit* hostile = MakeFleet(enemy, 44, ++number, 3);
    Place(hostile, CPoint(1270, 510));
    CGXNavalUnit* other = MakeFleet(neutral, 44, ++number, 3);
    Place(other, CPoint(1290, 510));
    Select(fleet);
    player->currentState = STATE_NAVY;
    struct Case {
        const char* why;
        CPoint at;
        CursorType cursor;
    } cases[] = {
        {"over the own fleet", Screen(1252, 512), CURSOR_SELECT},
        {"over an enemy fleet", Screen(1272, 512), CURSOR_ATTACK_NAVY},
        {"over a fleet of a country at peace", Screen(1292, 512), CURSOR_SELECT},
        {"the open sea", Inside(4) + CPoint(0, 20), CURSOR_MOVE_NAVY},
        {"unknown open sea", Inside(5), CURSOR_EXPLORE_NAVY},
        {"unknown sea outside the open sea", Inside(6), CURSOR_ILLEGAL},
        {"land without a port", Inside(1), CURSOR_ILLEGAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(At(c.at), c.cursor);
    }
    // A port of its own on the coast lets it in.
    CGXPort port;
    CProvince* home = CProvince::GetProvince(40);
    home->port = &port;
    EXPECT_EQ(At(Inside(0)), CURSOR_ENTERPORT);
    // The port is a local object, so the province must let go of it before the test returns and
    // the fixture is torn down.
    home->port = nullptr;
}

TEST_F(Cursor, WhatTheStateAndTheMouseButtonsSayFirst)
{
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000);
    Select(army);
    player->currentState = STATE_ARMY;
    // The point would give the move cursor for the selected army, so this shows that the button
    // goes before the state. The flag is static and is cleared again for the next steps.
    CInput::_isLeftButton = 1;
    EXPECT_EQ(At(Inside(1)), CURSOR_CLICK) << "while the left button is held";
    CInput::_isLeftButton = 0;
    CGXEndOfYearReport::_isShown = 1;
    EXPECT_EQ(At(Inside(1)), CURSOR_SELECT) << "over the report";
    CGXEndOfYearReport::_isShown = 0;
    player->currentState = STATE_PROVINCE;
    EXPECT_EQ(At(Inside(1)), CURSOR_SELECT) << "a state without orders";
    player->currentState = STATE_COLONIST;
    EXPECT_EQ(At(Screen(1900, 900)), CURSOR_ILLEGAL) << "no province to send a colonist to";
    EXPECT_EQ(At(Inside(1)), CURSOR_ILLEGAL) << "an own settled province";
    player->currentState = STATE_NONE;
}

}  // namespace
}  // namespace playertest
