// The selection of units, the unit a pending action applies to, the state
// that fits the selection, the saved map modes, the troop points counted
// against a province and the patron counts of the status bar.
#include <gtest/gtest.h>

#include "../../military/CombatMaker.h"
#include "PlayerFixture.h"
#include "interface/Input.h"
#include "military/UnitList.h"
#include "windows/PopupDialog.h"

namespace playertest {
namespace {

// Gives the tests an own land province 40 beside sea zone 41, so armies stand in the one and
// fleets in the other. The destructor empties the selection before the base fixture is torn down,
// because the tests leave units selected that must not be torn down while the selection still
// holds them.
class Selection : public PlayerFixture {
protected:
    Selection()
    {
        Land(40, CRect(1000, 400, 1099, 499), player);
        Sea(41, CRect(1100, 400, 1199, 499));
    }
    ~Selection() override { player->selection->DeSelectAll(); }
};

// The flag is written when a unit joins an empty selection. The fleet sets it to 1, the army
// joining it leaves it at 1, and the same army selected alone after DeSelectAll sets it to 0.
TEST_F(Selection, TheFirstUnitSelectedDecidesWhetherTheSelectionIsNaval)
{
    CGXNavalUnit* fleet = MakeFleet(player, 41, ++number, 2);
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000);
    // Any value but -1 does here; it shows that the -1 below comes from SelectUnit.
    player->lastRecalledGroup = 3;
    player->SelectUnit(fleet);
    EXPECT_EQ(player->selection->portSearch, 1);
    EXPECT_EQ(player->lastRecalledGroup, -1) << "a new selection is no recalled group";
    player->SelectUnit(army);
    EXPECT_EQ(player->selection->portSearch, 1) << "only the first unit sets it";
    EXPECT_TRUE(army->IsSelected());
    player->selection->DeSelectAll();
    player->SelectUnit(army);
    EXPECT_EQ(player->selection->portSearch, 0);
}

TEST_F(Selection, TheStateFollowsTheFirstSelectedUnit)
{
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000);
    CGXNavalUnit* fleet = MakeFleet(player, 41, ++number, 2);
    CGXLandUnit* enemyArmy = MakeArmy(Other(8), 40, ++number, 1000);
    struct Case {
        const char* why;
        CGXUnit* unit;  // null: nothing selected
        int combat;     // 0 none, 1 fought, 2 won (no defenders left)
        CGXPlayerState state;
    } cases[] = {
        {"nothing selected", nullptr, 0, STATE_NONE},
        {"an army", army, 0, STATE_ARMY},
        {"a fleet", fleet, 0, STATE_NAVY},
        {"an army in a battle", army, 1, STATE_LAND_BATTLE},
        {"a fleet in a battle", fleet, 1, STATE_NAVAL_BATTLE},
        {"an army whose battle is won", army, 2, STATE_ARMY},
    };
    // The rows share the same three units, so each pass must leave them unselected and out of
    // battle for the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        player->selection->DeSelectAll();
        TestCombat combat;
        if (c.combat) {
            // With combat 1 both sides are filled and the state is a battle. With combat 2 the
            // unit is told of the battle too, but no defender is added, so the state stays
            // STATE_ARMY.
            combat.AddUnit(c.unit, true);
            c.unit->CombatStarted(combat.GetID(), true);
            if (c.combat == 1) {
                combat.AddUnit(enemyArmy, false);
                enemyArmy->CombatStarted(combat.GetID(), false);
            }
        }
        if (c.unit)
            player->SelectUnit(c.unit);
        player->SwitchToCorrectUnitState();
        EXPECT_EQ(player->currentState, c.state);
        if (c.combat) {
            // The units were given the id of a combat that lives only for this pass, so they must
            // leave it before it goes out of scope. The army and the enemy both fight again in
            // later rows.
            c.unit->CombatEnded(combat.GetID());
            if (c.combat == 1)
                enemyArmy->CombatEnded(combat.GetID());
        }
    }
}

TEST_F(Selection, DeselectingASelectedUnitSwitchesTheStateAndForgetsItEverywhere)
{
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000);
    CGXLandUnit* other = MakeArmy(player, 40, ++number, 1000);
    player->SelectUnit(army);
    player->SwitchToCorrectUnitState();
    ASSERT_EQ(player->currentState, STATE_ARMY);
    player->rightClickUnits->Append(army);
    player->rightClickUnits->Append(other);
    // This is a second pointer to the same list, not a copy. It is cleared at the end of the test
    // so that the player keeps no action list.
    player->actionUnitList = player->rightClickUnits;

    // This unit was never selected, yet it still has to leave the right-click list. The state
    // stays because the army is still selected.
    player->DeselectUnit(other);
    EXPECT_EQ(player->currentState, STATE_ARMY) << "a unit that was not selected switches nothing";
    EXPECT_FALSE(player->rightClickUnits->Contains(other));

    player->DeselectUnit(army);
    EXPECT_TRUE(player->selection->IsEmpty());
    EXPECT_FALSE(army->IsSelected());
    EXPECT_EQ(player->currentState, STATE_NONE);
    EXPECT_TRUE(player->rightClickUnits->IsEmpty());
    player->actionUnitList = nullptr;
}

TEST_F(Selection, TheActionUnitIsKeptByItsIdAndGoneWithTheUnit)
{
    EXPECT_EQ(player->GetActionUnit(), nullptr);
    CGXLandUnit* army = MakeArmy(player, 40, ++number, 1000, 0, 0, false);
    player->SetActionUnit(army);
    EXPECT_EQ(player->GetActionUnit(), army);
    // The player stores the unit's id and looks the unit up on demand, so deleting it yields null
    // instead of a dangling pointer. Setting a null unit stores NOID.
    delete army;
    EXPECT_EQ(player->GetActionUnit(), nullptr) << "a unit that no longer exists";
    player->SetActionUnit(nullptr);
    EXPECT_EQ(player->actionUnit, NOID);
}

TEST_F(Selection, PoppingAMapModeRestoresItForThePlayersOwnCountry)
{
    player->PopCurrentMapMode();  // an empty stack: nothing happens
    // Modes 6 and 1 are pushed in that order, while mode 3 is merely current and is lost. The pops
    // therefore give 1, then 6, and the country 8 saved with mode 6 comes back as K.
    CGameMapBase::MapMode = MapModeWords{6, 0x5000, 8};
    player->PushCurrentMapMode();
    CGameMapBase::MapMode = MapModeWords{1, 0x1, K};
    player->PushCurrentMapMode();
    CGameMapBase::MapMode = MapModeWords{3, 0x11, K};
    // The fog and the redraw flag are put in the opposite state first, so that the checks after
    // the pop show its own work.
    CProvince::GetProvince(40)->SetViewable(false);
    CGameMapBase::InvalidMap = 0;

    player->PopCurrentMapMode();
    EXPECT_EQ(CGameMapBase::MapMode.mode, 1);
    EXPECT_EQ(CGameMapBase::MapMode.country, K);
    EXPECT_EQ(CGameMapBase::InvalidMap, 1);
    EXPECT_TRUE(CProvince::GetProvince(40)->viewable) << "the fog is made again for the restored mode";
    EXPECT_FALSE(CProvince::GetProvince(1000)->viewable);

    player->PopCurrentMapMode();
    EXPECT_EQ(CGameMapBase::MapMode.mode, 6);
    EXPECT_EQ(CGameMapBase::MapMode.country, K) << "recoloured for the player, not the saved country";
    EXPECT_TRUE(player->mapModes.IsEmpty());
}

TEST_F(Selection, TroopPointsCountTheProvinceAndItsPortSeaZone)
{
    CProvince* home = CProvince::GetProvince(40);
    home->portSeaZone = 41;
    // These two units are built directly and handed to the development list by the test, which
    // also deletes them. The list must be emptied before that, or it would hold dangling pointers.
    auto* raisedHere = new CGXLandUnit(player);
    raisedHere->SetTroops(3000, 0, 0);
    raisedHere->SetLocation(40);
    auto* raisedAtSea = new CGXNavalUnit(player);
    raisedAtSea->SetShips(2, 0, 0);
    raisedAtSea->SetLocation(41);
    player->m_unitsUnderDevelopment.Append(raisedHere);
    player->m_unitsUnderDevelopment.Append(raisedAtSea);
    const int expected = raisedHere->GetTroopPoints() + raisedAtSea->GetTroopPoints();
    // If both units were worth nothing, the next check would pass without anything being counted.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(player->GetProvincialLimitAlreadyUsed(40), expected);
    EXPECT_EQ(player->GetProvincialLimitAlreadyUsed(0), 0);
    // The cheat flag is static and outlives the test, so it has to be set back to 0.
    CGXCheats::_isNoLimits = 1;
    EXPECT_EQ(player->GetProvincialLimitAlreadyUsed(40), 0);
    CGXCheats::_isNoLimits = 0;
    player->m_unitsUnderDevelopment.RemoveAll();
    home->portSeaZone = 0;
    delete raisedHere;
    delete raisedAtSea;
}

TEST_F(Selection, APatronCountBlinksOnlyWhenItRisesFromAKnownValue)
{
    int32_t& counter = player->mecenatCounter[MECENAT_MERCHANT];
    struct Step {
        const char* why;
        int value;
        int counterBefore, counterAfter;
    } steps[] = {
        {"the first value shown is no rise", 3, 0, 0},
        {"a rise blinks", 5, 0, 200},
        {"the same value again changes nothing", 5, 150, 150},
        {"a fall does not blink", 4, 150, 150},
        {"a rise restarts the blinking", 6, 20, 200},
    };
    // The order of the steps matters, since each value is compared with the one shown before it: 3
    // to 5 rises and sets the counter to 200, 5 to 4 leaves 150 alone, and 4 to 6 lifts 20 to 200
    // again.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        // The counter is a reference into the player's own array, so this sets what ShowMecenat
        // finds.
        counter = s.counterBefore;
        player->ShowMecenat(s.value, MECENAT_MERCHANT, CPoint(10, 10));
        EXPECT_EQ(player->mecenatShown[MECENAT_MERCHANT], s.value);
        EXPECT_EQ(counter, s.counterAfter);
    }
}

// The distance is the sum of both axes, not the straight line. From (100, 100), the point (108,
// 92) is 8 + 8 = 16 away and still a click, while (91, 108) is 9 + 8 = 17 and a drag. Without the
// flag even 200 + 200 is none.
TEST_F(Selection, ADragBoxStartsBeyondSixteenPixels)
{
    player->dragStartX = 100;
    player->dragStartY = 100;
    struct Case {
        const char* why;
        CPoint mouse;
        int flag;
        int dragging;
    } cases[] = {
        {"16 pixels away is still a click", {108, 92}, 1, 0},
        {"17 pixels away is a drag", {91, 108}, 1, 1},
        {"far away without the drag flag", {300, 300}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        *CInput::GetMousePosition() = c.mouse;
        player->dragFlag = c.flag;
        EXPECT_EQ(player->IsTrulyDragBoxing(), c.dragging);
    }
}

// A pop-up enters the player's list when constructed and leaves it when destroyed, whether it
// lives on the stack or the heap. The inner scope ends the second one first, which must leave the
// first in place.
TEST_F(Selection, AnAnswerPopUpStandsInThePlayersListWhileItLives)
{
    auto* first = new CPopupDialog(player, 1, 8);
    {
        CPopupDialog second(player, 2, 9);
        EXPECT_EQ(player->popups.GetSize(), 2);
    }
    EXPECT_EQ(player->popups.GetSize(), 1);
    EXPECT_TRUE(player->popups.Contains(first));
    delete first;
    EXPECT_TRUE(player->popups.IsEmpty());
    player->RemovePopup(nullptr);  // not in the list: nothing happens
}

}  // namespace
}  // namespace playertest
