// The player's state machine and side-bar commands: which window a switch
// ends on, in which order the windows end and start, how the map mode and
// the selection follow, and what each side-bar button does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "PlayerFixture.h"
#include "interface/ConfirmDialog.h"
#include "../military/UnitMaker.h"
#include "interface/ButtonDB.h"
#include "map/ShowDots.h"
#include "military/UnitList.h"
#include "sprites/GameMapBase.h"

namespace playertest {
namespace {

// Hollin::setLogSink is handed a plain function, which can hold no state of its own, so the lines
// it receives gather here. A test that counts messages clears this first.
std::vector<std::string> gLogLines;
// Each line is copied into a std::string, so the text stays good after the logger's own buffer is
// reused.
void LogSink(const char* line) { gLogLines.push_back(line); }

using StateMachine = PlayerTest;

// One row holds the situation before a switch (from, withArmy, mapMode, selectedWaste), the state
// asked for, and what must hold afterwards.
struct SwitchRow {
    const char* why;
    CGXPlayerState from;
    CGXPlayerState to;
    bool withArmy;
    int mapMode;
    bool selectedWaste;  // the selected province is of terrain kind 6
    // The state the switch ends on, which can differ from `to`: asking for STATE_ARMY with no unit
    // selected ends on STATE_NONE.
    CGXPlayerState shown;
    // The exact entries the windows write during the switch, each with the number of its state.
    // The whole list is compared, so a wrong order or an extra window start fails the row.
    std::vector<std::string> log;
    int modeAfter;
    bool selectionAfter;
};

TEST_F(StateMachine, SwitchesEndOnTheRightWindowInOrder)
{
    // Taken together, the map-mode rows say that mode 10 falls back to 1 on the empty window
    // unless the selected province is impassable, while modes 2, 3 and 5 survive the same switch.
    // A realm window leaves mode 0 as it is.
    const SwitchRow rows[] = {
        {"a unit window without units shows the empty one", STATE_PROVINCE, STATE_ARMY, false, 1, false, STATE_NONE,
         {"end 9", "init 0"}, 1, false},
        {"a navy window without units shows the empty one", STATE_NONE, STATE_NAVY, false, 1, false, STATE_NONE,
         {"end 0", "init 0"}, 1, false},
        {"the siege window shows without a selection", STATE_NONE, STATE_SIEGE, false, 1, false, STATE_SIEGE,
         {"end 0", "init 6"}, 1, false},
        {"the army window keeps its army", STATE_NONE, STATE_ARMY, true, 1, false, STATE_ARMY, {"end 0", "init 3"}, 1,
         true},
        {"the siege window keeps the selection", STATE_NONE, STATE_SIEGE, true, 1, false, STATE_SIEGE,
         {"end 0", "init 6"}, 1, true},
        {"a realm window deselects the army", STATE_ARMY, STATE_TREASURY, true, 1, false, STATE_TREASURY,
         {"end 3", "init 13"}, 1, false},
        {"the empty window leaves colonisation for the normal mode", STATE_COLONIST, STATE_NONE, false, 10, false,
         STATE_NONE, {"end 14", "init 0"}, 1, false},
        {"not over an impassable province", STATE_COLONIST, STATE_NONE, false, 10, true, STATE_NONE,
         {"end 14", "init 0"}, 10, false},
        {"the resources mode stays, on the empty window", STATE_HPROVINCE, STATE_NONE, false, 3, false, STATE_NONE,
         {"end 10", "init 0"}, 3, false},
        {"the single-good mode stays, on the empty window", STATE_RESOURCE, STATE_NONE, false, 2, false, STATE_NONE,
         {"end 17", "init 0"}, 2, false},
        {"the diplomacy mode stays, on the empty window", STATE_DIPLOMACY, STATE_NONE, false, 5, false, STATE_NONE,
         {"end 2", "init 0"}, 5, false},
        {"the political mode leaves a realm window alone", STATE_NONE, STATE_MISSION, false, 0, false, STATE_MISSION,
         {"end 0", "init 18"}, 0, false},
        {"the same state ends and starts its window again", STATE_PROVINCE, STATE_PROVINCE, false, 1, false,
         STATE_PROVINCE, {"end 9", "init 9"}, 1, false},
    };
    // One army serves all the rows; a row with withArmy selects it and the others leave it
    // unselected.
    CGXLandUnit* army = MakeArmy(player, kOwn, 1, 1000);
    for (const SwitchRow& r : rows) {
        SCOPED_TRACE(r.why);
        // A row can end with the army still selected, as the siege row does, and that must not
        // leak into the next one.
        player->selection->DeSelectAll();
        // The state is written directly rather than reached by SwitchState, so the row starts
        // exactly in `from`, even where a real switch would have moved on to the empty window.
        player->currentState = r.from;
        if (r.withArmy)
            player->selection->SelectUnit(army);
        CGameMapBase::MapMode.mode = r.mapMode;
        CGameMapProvince::nSelected = r.selectedWaste ? kWaste : kOwn;
        // Cleared last, so that only entries written by the switch below are compared.
        log.clear();
        player->SwitchState(r.to);
        EXPECT_EQ(player->currentState, r.shown);
        // The previous state is the one left, even when the switch is diverted. Going from
        // STATE_PROVINCE to STATE_ARMY without units ends on STATE_NONE, yet STATE_PROVINCE is
        // remembered and not STATE_ARMY.
        EXPECT_EQ(player->previousState, r.from);
        EXPECT_EQ(log, r.log);
        EXPECT_EQ(CGameMapBase::MapMode.mode, r.modeAfter);
        EXPECT_EQ(player->selection->GetSize() > 0, r.selectionAfter);
        // Whatever window a switch ends on, the map's active country must be this player
        // afterwards.
        EXPECT_EQ(CGameMap::_pActiveCountry, player);
    }
    player->selection->DeSelectAll();
}

TEST_F(StateMachine, TheEmptyWindowBlanksTheTitlesAndEverySwitchHidesTheDotsAndTheExtraPicture)
{
    // Real titles, a lit dots mode and a picture on the screen are set up first, so each check
    // below can pass only if the switch itself changed them.
    player->SetHeader("Castile", "Toledo");
    player->GetShowDots()->SetMode(3);
    player->extraPicture->MoveTo(300, 300);
    player->SwitchState(STATE_NONE);
    // A blank title is a single space, not an empty string.
    EXPECT_STREQ(player->header, " ");
    EXPECT_STREQ(player->subHeader, " ");
    EXPECT_EQ(player->GetShowDots()->GetMode(), 0);
    // Hidden means moved to the left of the screen; the picture object itself stays alive.
    EXPECT_LT(player->extraPicture->GetPosition().x, 0);
    // A window state other than the empty one keeps the titles.
    player->SetHeader("Castile", "Toledo");
    player->SwitchState(STATE_TREASURY);
    EXPECT_STREQ(player->header, "Castile");
}

TEST_F(StateMachine, TheShownWindowStandsAtTheTopOfTheSideBar)
{
    player->SwitchState(STATE_FINANCIAL);
    EXPECT_EQ(windows[STATE_FINANCIAL]->GetPosition(), CPoint(0, 103));
}

TEST_F(StateMachine, AnOpenMenuAtTheSwitchIsNoted)
{
    auto* fake = reinterpret_cast<CRightClickMenu*>(&log);  // only its presence is read here
    player->rightClickMenu = fake;
    player->SwitchState(STATE_LOANS);
    EXPECT_EQ(player->menuOpenAtSwitch, 1);
    // The pointer does not lead to a real menu, so it has to be cleared before anything could use
    // it as one.
    player->rightClickMenu = nullptr;
    // Switching to the state already shown still works the flag out afresh, so it falls back to 0.
    player->SwitchState(STATE_LOANS);
    EXPECT_EQ(player->menuOpenAtSwitch, 0);
}

TEST_F(StateMachine, ARefreshReentersTheShownWindow)
{
    player->SwitchState(STATE_COUNTRY);
    log.clear();
    // The refresh must go through the full end and start, as a switch from a state to itself does,
    // and not merely redraw.
    player->RefreshIW();
    EXPECT_EQ(log, (std::vector<std::string>{"end 21", "init 21"}));
    EXPECT_EQ(player->currentState, STATE_COUNTRY);
}

TEST_F(StateMachine, SwitchesFromStartingWindowsNestEightDeepThenStopOnTheEmptyWindow)
{
    // Each realm window switches on to the next as it starts, without end.
    for (int s = STATE_TREASURY; s <= STATE_VASSAL; ++s)
        if (!CGXPlayer::IsUnitState(static_cast<CGXPlayerState>(s)))
            windows[s]->switchTo = s == STATE_VASSAL ? STATE_TREASURY : s + 1;
    gLogLines.clear();
    // The sink is global to the logger, so it is set for this one switch and removed straight
    // after it.
    Hollin::setLogSink(&LogSink);
    player->SwitchState(STATE_TREASURY);
    Hollin::setLogSink(nullptr);
    EXPECT_EQ(player->currentState, STATE_NONE);
    // The nesting count must be back at zero once the chain unwinds, or later ordinary switches
    // would count as nested and reach the limit too early.
    EXPECT_EQ(player->switchNesting, 0);
    int starts = 0;
    for (const std::string& l : log)
        starts += l.rfind("init ", 0) == 0;
    // The first switch and eight nested ones start their windows, the
    // ninth ends on the empty window.
    EXPECT_EQ(starts, 1 + CGXPlayer::kMaxSwitchNesting + 1);
    EXPECT_EQ(log.back(), "init 0");
    int told = 0;
    for (const std::string& l : gLogLines)
        told += l.find("nested more than 8 deep") != std::string::npos;
    // The message appears once for the whole chain, not once for each level that unwinds.
    EXPECT_EQ(told, 1);
}

TEST_F(StateMachine, AnUnknownStateIsRefusedAndNoneAsksForNoSwitch)
{
    player->SwitchState(STATE_MISSION);
    log.clear();
    player->SwitchState(static_cast<CGXPlayerState>(28));
    // GXPLAYERSTATE_NONE is not STATE_NONE: the latter is the empty window, number 0, which starts
    // like any other, while this one must leave the shown window untouched.
    player->SwitchState(GXPLAYERSTATE_NONE);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(player->currentState, STATE_MISSION);
}

// ---- the side bar ------------------------------------------------------------

using SideBar = PlayerTest;

TEST_F(SideBar, TheFixedButtonsStandInPlaceAndTheRestAreHidden)
{
    player->SwitchState(STATE_NONE);
    CGXButtonDB* db = player->buttonDB;
    ASSERT_NE(db, nullptr);
    ASSERT_NE(db->buttons[BUTTON_VP], nullptr);
    EXPECT_EQ(db->buttons[BUTTON_VP]->GetPosition(), CPoint(84, 3));
    EXPECT_EQ(db->buttons[BUTTON_MAPMODE_RESOURCE]->GetPosition(), CPoint(138, 480));
    // Two ways of hiding are in use: this button is parked far beyond the lower right, while the
    // split button below goes to a negative x.
    EXPECT_EQ(db->buttons[BUTTON_QUICK_SAVE]->GetPosition(), CPoint(10000, 10000));
    if (db->buttons[BUTTON_SPLIT_ARMY])
        EXPECT_LT(db->buttons[BUTTON_SPLIT_ARMY]->GetPosition().x, 0);
    // The button keeps a pointer to the CButtonHandler part of the player, so the player is
    // converted to that base before the comparison.
    EXPECT_EQ(db->buttons[BUTTON_VP]->handler, static_cast<CButtonHandler*>(player));
    EXPECT_EQ(db->buttons[BUTTON_PAUSE]->shortcut, 19);
}

// The status bar places the pause button as it draws; a switch that comes
// between two drawings (from the tick loop, say) must not take it away from
// the clicks of the frame before the next drawing.
TEST_F(SideBar, ASwitchLeavesThePauseButtonWhereTheStatusBarPutIt)
{
    CGXButtonDB* db = player->buttonDB;
    ASSERT_NE(db, nullptr);
    CGXInterfaceBaseBtn* pause = db->buttons[BUTTON_PAUSE];
    ASSERT_NE(pause, nullptr);
    // This is where the status bar places the button on a screen 800 wide, where the bar's offset
    // is 0.
    pause->MoveTo(768, 8);
    player->SwitchState(STATE_COUNTRY);
    EXPECT_EQ(pause->GetPosition(), CPoint(768, 8));
    // A refresh ends and starts the window again, so it could move the button just as a switch
    // could.
    player->RefreshIW();
    EXPECT_EQ(pause->GetPosition(), CPoint(768, 8));
    if (db->buttons[BUTTON_SPLIT_ARMY])
        EXPECT_LT(db->buttons[BUTTON_SPLIT_ARMY]->GetPosition().x, 0) << "the side bar's other buttons still go";
}

// `from` is the window open before the press and `shown` the one open after it; where the two are
// equal, the command must not change the window.
struct CommandRow {
    const char* why;
    int id;
    CGXPlayerState from;
    CGXPlayerState shown;
};

TEST_F(SideBar, ButtonsOpenTheirWindows)
{
    const CommandRow rows[] = {
        {"diplomat", BUTTON_DIPLOMAT, STATE_NONE, STATE_DIPLOMACY},
        {"merchant: the capital's centre", BUTTON_MERCHANT, STATE_NONE, STATE_COT},
        {"colonist", BUTTON_COLONIST, STATE_NONE, STATE_COLONIST},
        {"missionary", BUTTON_MISSIONARY, STATE_NONE, STATE_MISSIONARY},
        {"shield", BUTTON_VP, STATE_NONE, STATE_COUNTRY},
        {"mission", BUTTON_MISSION, STATE_NONE, STATE_MISSION},
        {"budget", BUTTON_SET_BUDGET, STATE_NONE, STATE_TREASURY},
        {"finances", BUTTON_VIEW_FINANCIAL, STATE_NONE, STATE_FINANCIAL},
        {"land forces", BUTTON_VIEW_LAND, STATE_NONE, STATE_LAND_MILITARY},
        {"naval forces", BUTTON_VIEW_NAVAL, STATE_NONE, STATE_NAVAL_MILITARY},
        {"view a province", BUTTON_VIEW_PROVINCE, STATE_NONE, STATE_HPROVINCE},
        {"enter a province", BUTTON_ENTER_PROVINCE, STATE_NONE, STATE_PROVINCE},
        {"view a port", BUTTON_VIEW_PORT, STATE_NONE, STATE_PROVINCE},
        {"offer a loan", BUTTON_OFFER_A_LOAN, STATE_NONE, STATE_LOANS},
        {"view a country", BUTTON_VIEW_COUNTRY, STATE_NONE, STATE_COUNTRY},
        {"send a diplomat", BUTTON_SEND_DIPLOMAT, STATE_NONE, STATE_DIPLOMACY},
        {"the resources map", BUTTON_MAPMODE_RESOURCE, STATE_NONE, STATE_HPROVINCE},
        {"political from diplomacy", BUTTON_MAPMODE_POLITICAL, STATE_DIPLOMACY, STATE_NONE},
        {"political from a unit state", BUTTON_MAPMODE_POLITICAL, STATE_SIEGE, STATE_NONE},
        {"political keeps a realm window", BUTTON_MAPMODE_POLITICAL, STATE_TREASURY, STATE_TREASURY},
        {"normal from the resource window", BUTTON_MAPMODE_NORMAL, STATE_RESOURCE, STATE_NONE},
        {"normal keeps a unit state", BUTTON_MAPMODE_NORMAL, STATE_SIEGE, STATE_SIEGE},
        {"the centre: selects and stays", BUTTON_VIEW_COT, STATE_TREASURY, STATE_TREASURY},
        {"the in-game menu waits for its dialogs", BUTTON_GAME_SETTING, STATE_MISSION, STATE_MISSION},
        {"an id of no command", BUTTON_SPLIT_ARMY, STATE_MISSION, STATE_MISSION},
    };
    for (const CommandRow& r : rows) {
        SCOPED_TRACE(r.why);
        // Here the starting state is reached by a real switch, so a row can start only from a
        // state that holds without a selection. STATE_SIEGE does, which is why it stands for the
        // unit states.
        player->SwitchState(r.from);
        // Set again for each row, because the commands that open a province, port or country work
        // on it and an earlier command may have changed it.
        player->actionProvince = kOwn;
        player->HandleButtonPressed(r.id);
        EXPECT_EQ(player->currentState, r.shown);
    }
}

TEST_F(SideBar, MapModeButtonsColourTheMapAndAskForTheFog)
{
    const struct {
        int id;
        // Each row's mode differs from the one before it, so from the second row on a button that
        // did nothing would be caught.
        int mode;
    } rows[] = {{BUTTON_MAPMODE_RESOURCE, 3}, {BUTTON_MAPMODE_POLITICAL, 0}, {BUTTON_MAPMODE_NORMAL, 1}};
    for (const auto& r : rows) {
        // Put back to 0 before each press, so that every button has to raise the request itself.
        player->fogRequest = 0;
        player->HandleButtonPressed(r.id);
        EXPECT_EQ(CGameMapBase::MapMode.mode, r.mode) << r.id;
        EXPECT_EQ(player->fogRequest, 1) << r.id;
    }
}

TEST_F(SideBar, TheCountryShownIsTheOwnerUnlessTheEntryNamesAnExistingCountry)
{
    player->actionProvince = kOwn;
    // Entry data of 0 names no country, so the owner of the action province is shown, here the
    // player.
    player->buttonDB->SetData(BUTTON_VIEW_COUNTRY, 0);
    player->HandleButtonPressed(BUTTON_VIEW_COUNTRY);
    EXPECT_EQ(player->shownCountry, player);
    // An empty slot: the owner still.
    player->buttonDB->SetData(BUTTON_VIEW_COUNTRY, 77);
    player->HandleButtonPressed(BUTTON_VIEW_COUNTRY);
    EXPECT_EQ(player->shownCountry, player);
}

TEST_F(SideBar, SendingADiplomatOutsideTheDiplomacyWindowKeepsTheProvince)
{
    player->SwitchState(STATE_TREASURY);
    // A foreign province is used so that a reset to one of the player's own would show. The
    // province must survive the switch into the diplomacy window.
    player->actionProvince = kForeign;
    player->buttonDB->SetData(BUTTON_SEND_DIPLOMAT, 1);
    player->HandleButtonPressed(BUTTON_SEND_DIPLOMAT);
    EXPECT_EQ(player->actionProvince, kForeign);
    EXPECT_EQ(player->currentState, STATE_DIPLOMACY);
}

TEST_F(SideBar, CostlyActionsAskFirst)
{
    std::vector<int> asked;
    for (int id : {BUTTON_SEND_MERCHANT, BUTTON_BUILD_SHIPYARD, BUTTON_BUILD_BARRACK}) {
        player->HandleButtonPressed(id);
        // An ASSERT rather than an EXPECT, because the next lines read through the pointer.
        ASSERT_NE(player->confirmDialog, nullptr) << id;
        asked.push_back(player->confirmDialog->action);
        delete player->confirmDialog;
        // Besides avoiding a second delete, the null makes the next round's check prove that the
        // next press made a dialog of its own.
        player->confirmDialog = nullptr;
    }
    EXPECT_EQ(asked, (std::vector<int>{CGXPlayer::kConfirmMerchant, CGXPlayer::kConfirmShipyard,
                                       CGXPlayer::kConfirmBarracks}));
}

TEST_F(SideBar, TheReportButtonsShowTheReportAndThePauseWaitsWhileItIsShown)
{
    CGXEndOfYearReport::_isShown = 0;
    player->InitEYR();
    // The button's data carries the page to open, and the report must then stand at the chapter
    // that holds page 12.
    player->buttonDB->SetData(BUTTON_VIEW_EYR_PAGE, 12);
    player->HandleButtonPressed(BUTTON_VIEW_EYR_PAGE);
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 1);
    EXPECT_EQ(player->GetCurrentChapter(), CGXEndOfYearReport::ChapterOfPage(static_cast<EYRPage>(12)));
    // The report is hidden again so that the statistics button has to show it by itself. The flag
    // is static, so it is also put back at the end for the tests that follow.
    CGXEndOfYearReport::_isShown = 0;
    player->HandleButtonPressed(BUTTON_VIEW_STATISTICS);
    EXPECT_EQ(CGXEndOfYearReport::_isShown, 1);
    CGXEndOfYearReport::_isShown = 0;
}

TEST_F(SideBar, ZoomButtonsStopAtTheEnds)
{
    // Zooming in lowers the level, and the range is 0 to 2. From 1 the first press gives 0 and the
    // second stays there.
    CGameMapBase::nZoomLevel = 1;
    player->HandleButtonPressed(BUTTON_ZOOM_IN);
    EXPECT_EQ(CGameMapBase::nZoomLevel, 0);
    player->HandleButtonPressed(BUTTON_ZOOM_IN);
    EXPECT_EQ(CGameMapBase::nZoomLevel, 0);
    // The disabled flags are read only after RefreshButtons, which works them out from the current
    // zoom level.
    player->RefreshButtons();
    EXPECT_EQ(player->buttonDB->buttons[BUTTON_ZOOM_IN]->disabled, 1);
    EXPECT_EQ(player->buttonDB->buttons[BUTTON_ZOOM_OUT]->disabled, 0);
    player->HandleButtonPressed(BUTTON_ZOOM_OUT);
    player->HandleButtonPressed(BUTTON_ZOOM_OUT);
    // Three presses from 0 go to 1, then 2, and the third stays at 2.
    player->HandleButtonPressed(BUTTON_ZOOM_OUT);
    EXPECT_EQ(CGameMapBase::nZoomLevel, 2);
    player->RefreshButtons();
    EXPECT_EQ(player->buttonDB->buttons[BUTTON_ZOOM_OUT]->disabled, 1);
    CGameMapBase::nZoomLevel = 0;
}

TEST_F(SideBar, TheRefreshDisablesTheButtonOfTheShownWindowAndThePeaceOfferLocksTheRest)
{
    // Two colonists are enough to send one, so when the colonist button is found disabled further
    // down, the peace offer is the cause and not a lack of colonists.
    player->m_fColonists = 2.0f;
    player->SwitchState(STATE_TREASURY);
    player->RefreshButtons();
    CGXButtonDB* db = player->buttonDB;
    EXPECT_EQ(db->buttons[BUTTON_SET_BUDGET]->disabled, 1);
    EXPECT_EQ(db->buttons[BUTTON_VIEW_LAND]->disabled, 0);
    EXPECT_EQ(db->buttons[BUTTON_MAPMODE_NORMAL]->disabled, 0);
    player->SwitchState(STATE_PEACE_OFFER);
    player->RefreshButtons();
    for (int id : {BUTTON_MAPMODE_NORMAL, BUTTON_COLONIST, BUTTON_VP, BUTTON_VIEW_NAVAL})
        EXPECT_EQ(db->buttons[id]->disabled, 1) << id;
    // Less than one whole colonist is not enough. The peace offer has been left by the time the
    // button is checked, so only the count can disable it.
    player->m_fColonists = 0.9f;
    player->SwitchState(STATE_MISSION);
    player->RefreshButtons();
    EXPECT_EQ(db->buttons[BUTTON_COLONIST]->disabled, 1);
}

TEST_F(SideBar, LocateButtonsLightTheDotsForTenDays)
{
    // The loop relies on the locate buttons having consecutive ids, and the check on each dots
    // mode being its button's id plus one. Reordering either list breaks this.
    for (int id = BUTTON_LOCATE_ARMIES; id <= BUTTON_LOCATE_TP; ++id) {
        player->HandleButtonPressed(id);
        EXPECT_EQ(player->GetShowDots()->GetMode(), id + 1);
    }
    // Ten days later the player's own event puts them out.
    CGXGenericEvent off(CShowDots::kEventShowNothing, ALLID);
    // The event is handed to the player directly instead of letting ten days pass, so this covers
    // its effect and not its timing.
    player->Update(&off);
    EXPECT_EQ(player->GetShowDots()->GetMode(), 0);
}

}  // namespace
}  // namespace playertest
