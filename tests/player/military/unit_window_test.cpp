// The army and navy windows as the player meets them: Spain's game of the
// sample scenario in the game harness. The windows' requests are caught
// where the game routes its events; clicks go through the interface root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "foundation/countrydb.h"
#include "interface/ButtonDB.h"
#include "interface/ConfirmDialog.h"
#include "interface/GenericButton.h"
#include "interface/InterfaceFont.h"
#include "graphics/Font.h"
#include "military/LandUnit.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"
#include "session/SessionHooks.h"
#include "sprites/GameMapBase.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "windows/UnitInfoSlot.h"
#include "windows/UnitWindow.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

// The sample's Army of Castile (with its general) in Queneodor, and the
// Armada of Queneodor at sea with the Marines of the Levant aboard.
constexpr CGXID kCastile{4712, 61};
// These ids are fixed by the scenario data, so a changed sample breaks the tests here at their
// first lookup. The number pair is the whole identity: a unit found by it may have any name.
constexpr CGXID kArmada{4712, 65};
constexpr CGXID kMarines{4712, 66};
constexpr int kQueneodor = 106;

// The events the game routes while a log lives: their types, and the
// payload of the troop transfers.
struct Routed {
    int type;
    // Both stay NOID unless the event is a troop transfer or a merge. For a merge they hold unit1
    // and unit2 in that order, so "from" is then the unit named first in the request, not one that
    // gives troops.
    CGXID from, to;
    // Stays 0 for everything but a transfer, so a 0 is meaningful only together with a transfer
    // type.
    int amount;
    CGXID receiver;
};

// Listens by putting its own hook in front of the game's for as long as the object lives. The
// list, the held type and the forwarded hook are static because the hook is a plain function
// without an object; two logs alive at once would therefore share and overwrite one another's
// record. Use one per test.
class EventLog {
public:
    EventLog()
    {
        // The statics outlive a log, so a new one must wipe what an earlier test left: both its
        // events and the type it held back.
        List().clear();
        Held() = -1;
        previous = SessionHooks::GetProcessHook();
        // The member is for the destructor, the static copy for Note(), which has no object to
        // ask. The copy has to be in place before Note() is installed, or an event arriving at
        // once would be forwarded to a stale hook.
        Previous() = previous;
        SessionHooks::SetProcessHook(&Note);
    }
    // Runs also when an ASSERT leaves the test early. As a local of the test body the log dies
    // before the fixture's game, so events of the game's shutdown go to the earlier hook and are
    // not noted.
    ~EventLog() { SessionHooks::SetProcessHook(previous); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    static std::vector<Routed>& List()
    {
        static std::vector<Routed> list;
        return list;
    }
    // Counts by type and addressee together, for types where the same event may also travel to
    // some other receiver and a plain Count() would mix the two.
    int CountTo(int type, const CGXID& receiver) const
    {
        return static_cast<int>(std::count_if(List().begin(), List().end(),
                                              [&](const Routed& r) { return r.type == type && r.receiver == receiver; }));
    }
    int Count(int type) const
    {
        return static_cast<int>(std::count_if(List().begin(), List().end(), [&](const Routed& r) { return r.type == type; }));
    }
    // Hands back copies in the order the events were routed, so the result stays valid after
    // Clear() or further events.
    std::vector<Routed> Of(int type) const
    {
        std::vector<Routed> out;
        for (const Routed& r : List())
            if (r.type == type)
                out.push_back(r);
        return out;
    }
    void Clear() { List().clear(); }
    // Requests of this type are noted and go no further (the test checks
    // that they are asked, not what the host does with them).
    static int& Held()
    {
        // Starts at -1 and goes back to it with each new log. A test must therefore set the held
        // type after it has built its log, not before.
        static int type = -1;
        return type;
    }

private:
    static SessionHooks::ProcessHook& Previous()
    {
        static SessionHooks::ProcessHook hook = nullptr;
        return hook;
    }
    // Notes first and decides afterwards, so a held request still shows up in the counts although
    // the earlier hook never gets it. With no earlier hook the answer is 0.
    static int Note(CGXEvent* e)
    {
        // Fills in the parts that every event has; the two casts below add ids and amount where
        // the event's class carries them. An event of another class is logged all the same, with
        // NOID, NOID and 0.
        Routed r{static_cast<int>(e->GetType()), NOID, NOID, 0, e->GetReceiver()};
        if (auto* t = dynamic_cast<CGXTransferTroopsEvent*>(e)) {
            r.from = t->GetData()->from;
            r.to = t->GetData()->to;
            r.amount = t->GetData()->amount;
        } else if (auto* m = dynamic_cast<CGXUnitMergeEvent*>(e)) {
            r.from = m->GetData()->unit1;
            r.to = m->GetData()->unit2;
        }
        List().push_back(r);
        if (r.type == Held())
            return 3;
        return Previous() ? Previous()(e) : 0;
    }
    SessionHooks::ProcessHook previous = nullptr;
};

// Halves are whole-number divisions: a sprite 21 wide at x = 10 has its centre at 20.
CPoint Centre(CSprite& s)
{
    const CPoint p = s.GetPosition();
    return CPoint(p.x + s.GetWidth() / 2, p.y + s.GetHeight() / 2);
}

class UnitWindows : public ::testing::Test {
protected:
    // Each test gets a freshly started game, so armies made or moved by one test do not reach the
    // next. The location check guards the many tests that put new armies beside the Army of
    // Castile and expect them in its list.
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        castile = CGXCountry::GetUnit(kCastile);
        ASSERT_NE(castile, nullptr);
        ASSERT_EQ(castile->GetLocation(), kQueneodor);
        ASSERT_TRUE(game.Frames(1));
    }

    // Follows the order the windows depend on: clear, select, let the player choose the state that
    // fits the selection, then run a frame so that the window has laid itself out. Without the
    // frame, button positions read next could be those of the former selection.
    void Select(std::vector<CGXUnit*> units)
    {
        player->selection->DeSelectAll();
        for (CGXUnit* u : units)
            player->SelectUnit(u);
        player->SwitchToCorrectUnitState();
        ASSERT_TRUE(game.Frames(1));
    }

    // A new army of Spain's in the province, made by the game's own event.
    CGXUnit* NewArmy(int province, int infantry, CGXCountry* owner = nullptr)
    {
        // The id is drawn before the army exists, because creation reports nothing back here; the
        // army is then found by that id. Null comes back if it was not made. A function that
        // returns a value cannot use ASSERT, hence the EXPECT on the frame.
        const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
        (owner ? owner : player)->CreateArmy(id, province, infantry, 0, 0);
        EXPECT_TRUE(game.Frames(1));
        return CGXCountry::GetUnit(id);
    }

    // A country of the game other than Spain (the sample's others hold no
    // land; their armies still stand where they are put).
    CGXCountry* Foreign() const
    {
        // Mercenaries are preferred; otherwise the lowest slot whose country is not the player's
        // and does not report being at war. Null means that the game has no such country, which
        // callers must check.
        if (CGXCountry* m = CGXCountry::AtSlot(CGXCountry::kMercenaries))
            return m;
        for (int id = 1; id < CGXCountry::kMercenaries; ++id)
            if (CGXCountry* c = CGXCountry::AtSlot(id); c && c != player && !c->AmIAtWar())
                return c;
        return nullptr;
    }
    CArmyWindow* Army() const { return dynamic_cast<CArmyWindow*>(player->GetWindow(STATE_ARMY)); }
    CNavyWindow* Navy() const { return dynamic_cast<CNavyWindow*>(player->GetWindow(STATE_NAVY)); }
    CGXInterfaceBaseBtn* Button(int id) const { return player->buttonDB->buttons[id]; }
    // Where a button stands on the order row, relative to the window.
    CPoint OnRow(int id, CUnitWindow* w) const
    {
        // Mixes two reference points: x is the button's centre, y its top edge. A button 60 wide
        // standing 8 pixels right of the window's corner gives x = 8 + 30 = 38.
        CGXInterfaceBaseBtn* b = Button(id);
        const CPoint at = w->GetPosition();
        return CPoint(b->GetPosition().x + b->GetWidth() / 2 - at.x, b->GetPosition().y - at.y);
    }
    // Takes any sprite, so arrows, list pictures, check boxes and order buttons are all clicked
    // the same way. The centre is read before the click, since the click may move or hide the
    // sprite. The frame afterwards lets the game act on it.
    void ClickButton(CSprite& b)
    {
        const CPoint c = Centre(b);
        game.Click(c.x, c.y);
        ASSERT_TRUE(game.Frames(1));
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
    CGXUnit* castile = nullptr;
};

// ------------------------------------------------------------- the slots

TEST(UnitSlots, StrengthsAndTransportPointsPrintAsTheSlotShowsThem)
{
    struct Row {
        const char* why;
        int value;
        bool men;
        const char* shown;
    } rows[] = {
        {"men from a thousand on as thousands", 12500, true, "12.500"},
        {"men below a thousand whole", 999, true, "999"},
        {"a thousand men exactly", 1000, true, "1.000"},
        {"guns always whole", 20, false, "20"},
        {"ships always whole", 1200, false, "1200"},
    };
    for (const Row& r : rows) {
        char text[32];
        CUnitInfoSlot::FormatStrength(text, sizeof text, r.value, r.men);
        EXPECT_STREQ(text, r.shown) << r.why;
    }
    // Each troop type is rounded up by itself and then added: 12500 foot make 13, 3000 horse make
    // 3 and 20 guns make 2, together 18. Adding first and rounding once would give a different
    // result for other armies.
    EXPECT_EQ(CUnitInfoSlot::TransportPoints(12500, 3000, 20), 18);
    // 999 men count as 1 and a single gun as 1, which makes 2.
    EXPECT_EQ(CUnitInfoSlot::TransportPoints(999, 0, 1), 2) << "every started thousand or ten counts";
    EXPECT_EQ(CUnitInfoSlot::TransportPoints(0, 0, 0), 0);
}

// For the rows that are not a monarch the frame is rank + 1 up to rank 4, which gives 5. Rank 24
// still gives 5 and rank 25 gives 6, so those two rows hold the upper step in place. The monarch's
// 0 comes from the type: a general of the same rank 0 gets 1.
TEST(UnitSlots, RankFramesFollowTheLeadersRank)
{
    struct Row {
        int rank;
        CGXLeaderType type;
        int frame;
    } rows[] = {
        {0, GXLEADER_MONARCH, 0}, {0, GXLEADER_GENERAL, 1}, {1, GXLEADER_GENERAL, 2},  {2, GXLEADER_ADMIRAL, 3},
        {3, GXLEADER_GENERAL, 4}, {4, GXLEADER_GENERAL, 5}, {24, GXLEADER_GENERAL, 5}, {25, GXLEADER_GENERAL, 6},
    };
    for (const Row& r : rows) {
        CGXLeader l;
        l.rank = r.rank;
        l.leaderType = r.type;
        EXPECT_EQ(CUnitInfoSlot::RankFrame(l), r.frame) << "rank " << r.rank;
    }
}

TEST_F(UnitWindows, TheSlotShowsTheArmysFiguresAndItsMoraleBarWithinItsEnds)
{
    CUnitInfoSlot slot(castile, false);
    // Indexed by troop type, the same numbers that the transfer arrows use: 0 infantry, 1 cavalry,
    // 2 artillery.
    int s[3];
    slot.Strengths(s);
    EXPECT_EQ(s[0], 6000);
    EXPECT_EQ(s[1], 1500);
    EXPECT_EQ(s[2], 8);
    ASSERT_NE(slot.ShownLeader(), nullptr);
    EXPECT_STREQ(slot.ShownLeader()->GetLeaderName(), "Alvar Montejo");
    EXPECT_TRUE(slot.CanTransfer(2));
    EXPECT_FALSE(slot.CanTransfer(3));
    // The bar compares the army's morale with what its country gives land units, and clamps the
    // quotient to 0 to 1. Twice the full value would be 2.0 and is shown as 1.0; -1 would fall
    // below the bar and is shown as 0.
    const float full = player->GetLandMorale();
    castile->SetMorale(full * 2.0f);
    EXPECT_FLOAT_EQ(slot.MoraleRatio(), 1.0f) << "more morale than the country gives fills the bar";
    castile->SetMorale(-1.0f);
    EXPECT_FLOAT_EQ(slot.MoraleRatio(), 0.0f) << "negative morale leaves it empty";
    castile->SetMorale(full / 2.0f);
    EXPECT_NEAR(slot.MoraleRatio(), 0.5f, 0.01f);
}

// The name frame is 96 pixels wide and the profession and rank pictures
// stand right of it: a leader's name is printed within it, in the bold font
// while it fits, else in the small one, else cut.
TEST_F(UnitWindows, ALeadersNameIsPrintedWithinItsFrame)
{
    CFont* bold = InterfaceFont("GFX/fonts/garamond14bold.bmp");
    CFont* plain = InterfaceFont("GFX/fonts/arial10.bmp");
    ASSERT_TRUE(bold && plain);
    // Four pixels less than the frame, so a name that just fits still keeps clear of the frame's
    // edges.
    constexpr int kWidth = 96 - 4;
    const struct {
        const char* name;
        CFont* font;
        bool whole;
    } rows[] = {
        {"Cortes", bold, true},
        {"Hernan Valdivia", plain, true},  // the sample's conquistador, wider than the frame in bold
        {"Bartolomeu Dias de Novais y Gonzaga", plain, false},
        {"", bold, true},
    };
    // Keeps the second row meaningful: were this name to fit in bold, the row could no longer show
    // the change to the small font.
    ASSERT_GT(bold->Length("Hernan Valdivia"), kWidth) << "the bold name no longer overflows the frame";
    for (const auto& r : rows) {
        CFont* used = nullptr;
        const std::string shown = CUnitInfoSlot::FitLeaderName(r.name, kWidth, bold, plain, &used);
        EXPECT_EQ(used, r.font) << r.name;
        // Measured in the font that was actually chosen, because the same text has another width
        // in the other one.
        EXPECT_LE(used->Length(shown.c_str()), kWidth) << r.name;
        // The look at the last two characters is made only for the cut name. The empty name is
        // marked whole and so never reaches it; taking two characters off its length would
        // underflow.
        if (r.whole)
            EXPECT_EQ(shown, r.name);
        else
            EXPECT_EQ(shown.substr(shown.size() - 2), "..") << r.name;
    }
}

TEST_F(UnitWindows, ASlotWhoseUnitIsGoneDrawsNothingAndAnswersNoRollover)
{
    // The army itself stays alive throughout. It is the slot's id that is changed, which gives the
    // slot the state after a unit's death without destroying anything.
    CGXUnit* army = NewArmy(kQueneodor, 2000);
    ASSERT_NE(army, nullptr);
    CUnitInfoSlot slot(army, false);
    slot.MoveTo(0, 103);
    // The id the slot holds names nothing any more.
    slot.unitId = CGXDynamicObject::GetUniqueDynamicID();
    // Unit() looks the id up anew, so a vanished unit reads as null rather than as a dangling
    // pointer. Drawing and both rollovers have to cope with that null.
    EXPECT_EQ(slot.Unit(), nullptr);
    EXPECT_EQ(slot.Draw(0), 0);
    EXPECT_EQ(slot.GetInstantRollover(20, 170), nullptr);
    EXPECT_EQ(slot.GetDelayedRollover(20, 170), nullptr);
}

TEST_F(UnitWindows, ThePatrolBoxAsksTheHostOnlyWhenItChangesTheFleetsFlag)
{
    CGXUnit* armada = CGXCountry::GetUnit(kArmada);
    ASSERT_NE(armada, nullptr);
    Select({armada});
    ASSERT_EQ(player->currentState, STATE_NAVY);
    CUnitInfoSlot* slot = Navy()->top;
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->patrolBox, nullptr);
    // Built after the selection, so that events of opening the window are not in the count.
    EventLog log;
    ClickButton(*slot->patrolBox);
    EXPECT_EQ(log.CountTo(_CGXEVT_UNIT_PATROL_, UNIT_SERVER), 1) << "one request for one click";
    // The host's answer sets the flag; the box already shows it: a frame
    // with the two in step sends nothing.
    armada->SetPatrol(true);
    // Forgets the request from the click. What is counted from here on could come only from
    // drawing the box or moving the mouse over it, and neither may ask again.
    log.Clear();
    ASSERT_TRUE(game.Frames(3));
    game.MoveMouse(Centre(*slot->patrolBox).x, Centre(*slot->patrolBox).y);
    EXPECT_EQ(log.CountTo(_CGXEVT_UNIT_PATROL_, UNIT_SERVER), 0);
}

// ------------------------------------------------------------ the window

TEST_F(UnitWindows, TheSelectionChoosesTheDisplayModeAndItsOrderButtons)
{
    Select({castile});
    ASSERT_EQ(player->currentState, STATE_ARMY);
    CArmyWindow* w = Army();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->displayMode, CUnitWindow::kNormal);
    // Three orders share the row with their centres 74 pixels apart: 38, 112 and 186.
    EXPECT_EQ(OnRow(BUTTON_SPLIT_ARMY, w), CPoint(38, 319));
    EXPECT_EQ(OnRow(BUTTON_REORGANISE_ARMY, w), CPoint(112, 319));
    EXPECT_EQ(OnRow(BUTTON_DISBAND_ARMY, w), CPoint(186, 319));
    // An order that is not on offer is parked left of the screen, so a negative x is how these
    // checks recognise a hidden button.
    EXPECT_LT(Button(BUTTON_MERGE)->GetPosition().x, 0);

    CGXUnit* second = NewArmy(kQueneodor, 3000);
    Select({castile, second});
    EXPECT_EQ(w->displayMode, CUnitWindow::kMultiple);
    // With two orders on the row the centres are 66 and 158. Reorganise therefore moves from 112
    // when a second army is selected, and a click must use its current position.
    EXPECT_EQ(OnRow(BUTTON_MERGE, w), CPoint(66, 319));
    EXPECT_EQ(OnRow(BUTTON_REORGANISE_ARMY, w), CPoint(158, 319));
    EXPECT_LT(Button(BUTTON_SPLIT_ARMY)->GetPosition().x, 0);

    CGXUnit* elsewhere = NewArmy(103, 3000);
    Select({castile, elsewhere});
    EXPECT_EQ(w->displayMode, CUnitWindow::kMultiple);
    EXPECT_LT(Button(BUTTON_MERGE)->GetPosition().x, 0) << "armies of two provinces cannot merge";
    EXPECT_LT(Button(BUTTON_REORGANISE_ARMY)->GetPosition().x, 0);
}

TEST_F(UnitWindows, TheUnitListPagesByThreeBackByOneAndFallsBackToItsStart)
{
    // Castile first in its province's list, then five own armies U1 to U5.
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(NewArmy(kQueneodor, 1000 * (i + 1)), nullptr);
    // Castile is taken out and put at the front so that its place does not depend on how the game
    // ordered the list. The other five are then read from the list itself, not assumed to stand in
    // the order they were made.
    CGXUnitList* list = castile->GetProvinceUnitList();
    list->Remove(castile);
    list->Prepend(castile);
    std::vector<CGXUnit*> u;
    for (CGXUnit* x : *list)
        if (x != castile)
            u.push_back(x);
    ASSERT_EQ(u.size(), 5u) << "Queneodor holds Castile and the five";
    Select({castile});
    CArmyWindow* w = Army();
    ASSERT_EQ(w->displayMode, CUnitWindow::kNormal);
    auto shown = [&] {
        std::vector<CGXUnit*> out;
        for (int i = 0; i < 3; ++i)
            out.push_back(w->PlaceUnit(i));
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<CGXUnit*>{u[0], u[1], u[2]}));
    EXPECT_TRUE(w->listLeft->disabled);
    // Three on from U1 would begin at U4, with only U4 and U5 left. The page begins at U3 instead,
    // and all three places stay filled.
    ClickButton(*w->listRight);
    EXPECT_EQ(shown(), (std::vector<CGXUnit*>{u[2], u[3], u[4]}));
    // Back moves by one, not by a page: from U3 to U2.
    ClickButton(*w->listLeft);
    EXPECT_EQ(shown(), (std::vector<CGXUnit*>{u[1], u[2], u[3]}));

}

TEST_F(UnitWindows, WithFourOthersAPageFromTheThirdFallsBackToTheStart)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(NewArmy(kQueneodor, 1000 * (i + 1)), nullptr);
    CGXUnitList* list = castile->GetProvinceUnitList();
    list->Remove(castile);
    list->Prepend(castile);
    std::vector<CGXUnit*> u;
    for (CGXUnit* x : *list)
        if (x != castile)
            u.push_back(x);
    ASSERT_EQ(u.size(), 4u);
    Select({castile});
    CArmyWindow* w = Army();
    // With four others, three on from U1 would begin at U4, the last one. Here the view goes back
    // to the start and shows U1 to U3 again, unlike the list of five above.
    ClickButton(*w->listRight);
    EXPECT_EQ(w->PlaceUnit(0), u[0]);
    EXPECT_EQ(w->PlaceUnit(1), u[1]);
    EXPECT_EQ(w->PlaceUnit(2), u[2]);
}

TEST_F(UnitWindows, NextAndPreviousSkipForeignUnitsAndTheShownOnes)
{
    // The variable's name is just a label: Foreign() may return the mercenaries or another
    // country, and the test needs no more than that it is not Spain.
    CGXCountry* portugal = Foreign();
    ASSERT_NE(portugal, nullptr);
    CGXUnit* foreign = NewArmy(kQueneodor, 5000, portugal);
    ASSERT_NE(foreign, nullptr);
    CGXUnit* own = NewArmy(kQueneodor, 2000);
    // The list: Castile, the foreign army, the own one.
    CGXUnitList* list = castile->GetProvinceUnitList();
    list->Remove(castile);
    list->Prepend(castile);
    list->Remove(foreign);
    // Places the foreign army directly between the two own ones, so that stepping from one to the
    // other has to pass over it in both directions.
    list->InsertBefore(foreign, list->Find(own));
    Select({castile});
    CArmyWindow* w = Army();
    EXPECT_EQ(w->GetNextUnit(castile), own) << "the foreign army is skipped";
    // Going back from the own army passes the foreign one and reaches Castile, which the window
    // already shows on top. Nothing is left, so the answer is null.
    EXPECT_EQ(w->GetPrevUnit(own), nullptr) << "the top unit is not stepped to, and the list does not wrap";
    EXPECT_EQ(w->GetNextUnit(own), nullptr);
}

TEST_F(UnitWindows, ClickingAForeignUnitInTheListSelectsNothingAnOwnOneSelectsItAlone)
{
    CGXCountry* portugal = Foreign();
    ASSERT_NE(portugal, nullptr);
    CGXUnit* foreign = NewArmy(kQueneodor, 5000, portugal);
    CGXUnit* own = NewArmy(kQueneodor, 2000);
    Select({castile});
    CArmyWindow* w = Army();
    // The order of the list decides which place shows which army, so the places are searched. A -1
    // left over means that the army is not on the page, and the checks below stop the test before
    // it is used as an index.
    int foreignPlace = -1, ownPlace = -1;
    for (int i = 0; i < 3; ++i) {
        if (w->PlaceUnit(i) == foreign)
            foreignPlace = i;
        if (w->PlaceUnit(i) == own)
            ownPlace = i;
    }
    ASSERT_GE(foreignPlace, 0);
    ASSERT_GE(ownPlace, 0);
    // The foreign click comes first, while Castile is still selected: it must leave that selection
    // as it was. The second click then has to replace it, not add to it.
    ClickButton(w->places[foreignPlace].picture);
    EXPECT_TRUE(castile->IsSelected());
    EXPECT_FALSE(foreign->IsSelected());
    ClickButton(w->places[ownPlace].picture);
    EXPECT_TRUE(own->IsSelected());
    EXPECT_FALSE(castile->IsSelected());
    EXPECT_EQ(player->selection->GetSize(), 1);
}

TEST_F(UnitWindows, ReorganiseAloneCreatesAnEmptyPartnerAndTheArrowsSendOneStepEach)
{
    Select({castile});
    CArmyWindow* w = Army();
    EventLog log;
    ClickButton(*Button(BUTTON_REORGANISE_ARMY));
    ASSERT_EQ(log.Count(_CGXEVT_CREATE_ARMY_), 1);
    ASSERT_EQ(w->displayMode, CUnitWindow::kReorganise);
    CGXUnit* partner = w->BottomUnit();
    ASSERT_NE(partner, nullptr);
    EXPECT_NE(partner, castile);
    EXPECT_EQ(partner->GetLocation(), kQueneodor);
    EXPECT_EQ(partner->GetTotalSize(), 0);
    EXPECT_EQ(w->TopUnit(), castile);
    EXPECT_TRUE(w->upArrows[0]->disabled) << "an empty partner has nothing to give";

    // Drops the events of making the partner, so that the counts below belong to the arrows alone.
    log.Clear();
    // One click asks for one step: 1000 men or 10 guns. The request names the step and not what
    // the army has; Castile's 8 guns still lead to a request for 10.
    struct Row {
        int type;
        int event;
        int amount;
    } rows[] = {
        {0, _CGXEVT_REQUEST_TRANSFER_INFANTRY_, 1000},
        {1, _CGXEVT_REQUEST_TRANSFER_CAVALRY_, 1000},
        {2, _CGXEVT_REQUEST_TRANSFER_ARTILLERY_, 10},
    };
    for (const Row& r : rows) {
        ClickButton(*w->downArrows[r.type]);
        // The log is not cleared between rows. That is harmless because each row has an event type
        // of its own.
        const std::vector<Routed> sent = log.Of(r.event);
        ASSERT_FALSE(sent.empty()) << "troop type " << r.type;
        EXPECT_EQ(sent.front().amount, r.amount);
        EXPECT_EQ(sent.front().from, castile->GetID());
        EXPECT_EQ(sent.front().to, partner->GetID());
    }
    EXPECT_EQ(log.Count(_CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_), 0) << "armies on land need no overload fix";

    ClickButton(*w->backButton);
    // The new partner still stands beside Castile, so Back leads to the view of several armies and
    // not to the single one the test started from.
    EXPECT_EQ(w->displayMode, CUnitWindow::kMultiple);
}

TEST_F(UnitWindows, TransfersAboardFleetsAddTheOverloadFixOfTheCarryingFleets)
{
    CGXUnit* armada = CGXCountry::GetUnit(kArmada);
    CGXUnit* marines = CGXCountry::GetUnit(kMarines);
    ASSERT_NE(marines, nullptr);
    ASSERT_EQ(marines->GetCarryingFleet(), armada);
    Select({marines});
    ASSERT_EQ(player->currentState, STATE_ARMY);
    CArmyWindow* w = Army();
    EventLog log;
    // Calls the window's handler directly, without a click. For an army at sea it sends a
    // different creation event from the one on land, which puts the partner aboard the same fleet.
    w->HandleButtonPressed(BUTTON_CREATE_UNIT);
    ASSERT_EQ(log.Count(_CGXEVT_CREATE_ARMY_ON_FLEET_), 1);
    CGXUnit* partner = w->BottomUnit();
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(partner->GetCarryingFleet(), armada) << "the new army is aboard the same fleet";
    log.Clear();
    // The last argument is the troop type. For an army, 0 leads to an infantry request; in the
    // fleet part below, 2 leads to one for transports.
    w->Transfer(marines, partner, 1, 0);
    ASSERT_TRUE(game.Frames(1));
    ASSERT_EQ(log.Count(_CGXEVT_REQUEST_TRANSFER_INFANTRY_), 1);
    const std::vector<Routed> fix = log.Of(_CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_);
    ASSERT_EQ(fix.size(), 1u);
    // The fix names the carrying fleet, not the army that gives the troops, and it carries no
    // amount.
    EXPECT_EQ(fix[0].from, armada->GetID());
    EXPECT_EQ(fix[0].amount, 0);

    // A fleet's transfer always carries the fix, with the fleets' own ids.
    Select({armada});
    ASSERT_EQ(player->currentState, STATE_NAVY);
    log.Clear();
    Navy()->HandleButtonPressed(BUTTON_CREATE_UNIT);
    ASSERT_EQ(log.Count(_CGXEVT_CREATE_FLEET_), 1);
    CGXUnit* squadron = Navy()->BottomUnit();
    ASSERT_NE(squadron, nullptr);
    // The new squadron takes over the last port of the fleet it is split from.
    EXPECT_EQ(squadron->GetFleet()->GetLastPort(), armada->GetFleet()->GetLastPort());
    log.Clear();
    Navy()->Transfer(armada, squadron, 1, 2);
    ASSERT_TRUE(game.Frames(1));
    const std::vector<Routed> ships = log.Of(_CGXEVT_REQUEST_TRANSFER_TRANSPORTS_);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0].amount, 1);
    ASSERT_EQ(log.Of(_CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_).size(), 1u);
    EXPECT_EQ(log.Of(_CGXEVT_REQUEST_TRANSFER_OVERLOAD_FIX_)[0].to, squadron->GetID());
}

TEST_F(UnitWindows, LeavingTheWindowMergesAnEmptyArmyIntoTheLargestOwnOneOrDemobilisesIt)
{
    CGXCountry* portugal = Foreign();
    ASSERT_NE(portugal, nullptr);
    NewArmy(kQueneodor, 50000, portugal);  // larger, but never chosen
    // A second own army gives the window a real choice: 1000 men here against Castile's 6000 foot
    // and 1500 horse. With the foreign 50000 also present, both owner and size must count.
    CGXUnit* small = NewArmy(kQueneodor, 1000);
    Select({castile});
    CArmyWindow* w = Army();
    w->HandleButtonPressed(BUTTON_CREATE_UNIT);
    CGXUnit* empty = w->BottomUnit();
    ASSERT_NE(empty, nullptr);
    EventLog log;
    // Leaving the state is what clears up the empty army; no button is pressed for it.
    player->SwitchState(STATE_NONE);
    const std::vector<Routed> merges = log.Of(_CGXEVT_REQUEST_MERGE_);
    ASSERT_EQ(merges.size(), 1u);
    // The unit named first takes in the one named second, so the empty army has to be the second.
    // Swapped ids would ask for the opposite merge.
    EXPECT_EQ(merges[0].from, castile->GetID()) << "the largest own army takes the empty one";
    EXPECT_EQ(merges[0].to, empty->GetID());
    (void)small;

    // Alone among the country's units of its province an empty army is
    // demobilised.
    CGXUnit* lone = NewArmy(143, 0);
    ASSERT_NE(lone, nullptr);
    Select({lone});
    ASSERT_EQ(player->currentState, STATE_ARMY);
    log.Clear();
    // The same log has been alive since the merge part, so the held type can be set now. The
    // request is counted but goes no further.
    EventLog::Held() = _CGXEVT_REQUEST_DISBAND_UNIT_;
    player->SwitchState(STATE_NONE);
    ASSERT_TRUE(game.Frames(1));
    EXPECT_EQ(log.Count(_CGXEVT_REQUEST_MERGE_), 0);
    EXPECT_EQ(log.Count(_CGXEVT_REQUEST_DISBAND_UNIT_), 1);
}

TEST_F(UnitWindows, DisbandWithAnEmptySelectionSelectsTheActionUnitAndAsks)
{
    Select({castile});
    CArmyWindow* w = Army();
    // Clears the selection behind the window's back while the window stays open. The handler then
    // has only the action unit to go by, and must select it before it asks.
    player->selection->DeSelectAll();
    player->SetActionUnit(castile);
    w->HandleButtonPressed(BUTTON_DISBAND_ARMY);
    EXPECT_TRUE(player->selection->Contains(castile));
    // The test stops at the question. Nothing confirms the dialog, so the army is not disbanded.
    EXPECT_NE(player->confirmDialog, nullptr);
}

TEST_F(UnitWindows, SplitAsksTheHostAndReChoosesTheState)
{
    Select({castile});
    EventLog log;
    ClickButton(*Button(BUTTON_SPLIT_ARMY));
    EXPECT_EQ(log.Count(_CGXEVT_REQUEST_SPLIT_ARMY_), 1);
    EXPECT_EQ(player->currentState, STATE_ARMY);
}

TEST_F(UnitWindows, ClicksOnTheMapArmyThenReorganiseAnArrowAndDisbandWithOk)
{
    CGXUnit* second = NewArmy(kQueneodor, 4000);
    ASSERT_TRUE(game.Frames(2));
    // The player clicks the stack of Queneodor until the Army of Castile is
    // the one selected.
    CGameMapBase::SetFocus(castile->sprite->GetPosition().x, castile->sprite->GetPosition().y);
    // The frame lets the map settle on its new focus before world positions are turned into screen
    // positions.
    ASSERT_TRUE(game.Frames(1));
    // A click on a stack may pick another army first, so up to three are tried. The place is
    // worked out again for each click, because the view may have moved in between.
    for (int i = 0; i < 3 && !castile->IsSelected(); ++i) {
        const CPoint at = CGameMapBase::WorldToScreen(castile->sprite->GetPosition());
        game.Click(at.x, at.y);
        ASSERT_TRUE(game.Frames(1));
    }
    ASSERT_TRUE(castile->IsSelected());
    ASSERT_EQ(player->currentState, STATE_ARMY);
    CArmyWindow* w = Army();
    EventLog log;
    ClickButton(*Button(BUTTON_REORGANISE_ARMY));
    ASSERT_EQ(w->displayMode, CUnitWindow::kReorganise);
    ASSERT_EQ(log.Count(_CGXEVT_CREATE_ARMY_), 1) << "with one army selected the partner is made";
    // Each press is a request of its own: two clicks must give two requests, not one with a double
    // amount.
    ClickButton(*w->downArrows[0]);
    ClickButton(*w->downArrows[0]);
    EXPECT_EQ(log.Count(_CGXEVT_REQUEST_TRANSFER_INFANTRY_), 2);

    Select({second});
    log.Clear();
    // Set before OK is pressed, so that the request for the second army is noted without being
    // carried out.
    EventLog::Held() = _CGXEVT_REQUEST_DISBAND_UNIT_;
    ClickButton(*Button(BUTTON_DISBAND_ARMY));
    ASSERT_NE(player->confirmDialog, nullptr);
    ClickButton(*player->confirmDialog->okButton);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(log.Count(_CGXEVT_REQUEST_DISBAND_UNIT_), 1);
}

// --------------------------------------------------------------- the gate

class ClientRequests : public UnitWindows {
protected:
    // The base part has to run first, since the country id is read from its player. The gate's
    // former lookup is read before it is replaced, so that TearDown() can put it back for later
    // tests.
    void SetUp() override
    {
        UnitWindows::SetUp();
        savedLookup = CGXSenderGate::GetPlayerCountry();
        CGXSenderGate::Install();
        spain = player->GetCountryID();
        // The gate takes a plain function, so the lambda cannot capture the fixture. It reads the
        // id from this static, which must be set before the lambda is installed.
        Spain() = spain;
        // Slot 1 plays Spain and every other slot gets 0, no country. That is why the row with
        // sender 2 is refused although its event is otherwise like the accepted one.
        CGXSenderGate::SetPlayerCountry([](int slot) { return slot == 1 ? Spain() : 0; });
    }
    void TearDown() override { CGXSenderGate::SetPlayerCountry(savedLookup); }
    static int32_t& Spain()
    {
        static int32_t id = 0;
        return id;
    }
    // Builds the request a client would send, in Spain's name whoever the sender slot is. The unit
    // is empty only when infantry is 0; one row passes 1000 to see it refused. The caller owns the
    // event and deletes it.
    CGXBuildArmyEvent* EmptyArmyAt(int province, int infantry)
    {
        auto* e = new CGXBuildArmyEvent(_CGXEVT_CREATE_ARMY_, player->GetID());
        auto* d = e->GetData();
        d->province = province;
        d->unit = CGXDynamicObject::GetUniqueDynamicID();
        d->construction = CGXDynamicObject::GetUniqueDynamicID();
        d->infantry = infantry;
        d->cavalry = d->artillery = 0;
        d->leader = NOID;
        d->agent = NOID;
        return e;
    }
    CGXSenderGate::PlayerCountry savedLookup = nullptr;
    int32_t spain = 0;
};

TEST_F(ClientRequests, TheHostTakesAClientsEmptyUnitBesideItsOwnAndKillingNativesWhereItsArmyMay)
{
    struct Row {
        const char* why;
        int province;
        int infantry;
        int sender;
        bool taken;
    } rows[] = {
        {"an empty army beside the sender's own", kQueneodor, 0, 1, true},
        {"troops out of nothing stay the host's", kQueneodor, 1000, 1, false},
        {"where the sender has no unit", 143, 0, 1, false},
        {"for another's country", kQueneodor, 0, 2, false},
    };
    for (const Row& r : rows) {
        CGXBuildArmyEvent* e = EmptyArmyAt(r.province, r.infantry);
        // Only the gate's verdict is asked for. The event is never routed, so no army comes into
        // being and one row cannot influence the next.
        EXPECT_EQ(CGXSenderGate::Check(e, r.sender), r.taken) << r.why;
        delete e;
    }
    // Killing natives: only where an army of the sender stands and they are.
    CProvince* q = CProvince::GetProvince(kQueneodor);
    // Kept so that the province gets its own number back after the checks have set it to 0 and
    // 500.
    const int natives = q->natives;
    // Makes and deletes an event for every question, always as sender 1, so that the three answers
    // differ by province and natives alone.
    auto attack = [&](int province) {
        auto* e = new CGXProvEvent(_CGXEVT_REQUEST_NATIVE_ATTACK_, NATIVE_SERVER);
        e->GetData()->province = province;
        const bool taken = CGXSenderGate::Check(e, 1);
        delete e;
        return taken;
    };
    q->natives = 0;
    EXPECT_FALSE(attack(kQueneodor)) << "no natives there";
    q->natives = 500;
    EXPECT_TRUE(attack(kQueneodor));
    EXPECT_FALSE(attack(143)) << "no army of the sender there";
    q->natives = natives;
}

}  // namespace

namespace {

// An army with two leaders: the slot's leader button shows the next one on
// each click and comes back to the first.
TEST_F(UnitWindows, TheLeaderButtonCyclesThroughTheArmysLeaders)
{
    // The Tercio's conquistador joins the Army of Castile's general.
    CGXUnit* tercio = CGXCountry::GetUnit(CGXID{4712, 64});
    ASSERT_NE(tercio, nullptr);
    // With exactly one leader, the first in the list is the one to be moved.
    ASSERT_EQ(tercio->NumLeaders(), 1);
    // The id is copied out before the leader is removed, because both the later AddLeader() and
    // the way home need it.
    const CGXID second = (*tercio->GetLeaders().begin())->GetID();
    tercio->RemoveLeader(second);
    ASSERT_NE(castile->AddLeader(second), nullptr);
    ASSERT_EQ(castile->NumLeaders(), 2);
    Select({castile});
    CArmyWindow* w = Army();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->top, nullptr);
    CGXLeader* first = w->top->ShownLeader();
    ASSERT_NE(first, nullptr);
    ClickButton(*w->top->leaderButton);
    CGXLeader* next = w->top->ShownLeader();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first) << "the leader button shows the same leader";
    // Two leaders make a cycle of two, so the second click is enough to see it close. With a third
    // leader this check would need one click more.
    ClickButton(*w->top->leaderButton);
    EXPECT_EQ(w->top->ShownLeader(), first) << "the second click does not come back to the first leader";
    // The conquistador goes home, so that each army keeps its own at the end.
    castile->RemoveLeader(second);
    tercio->AddLeader(second);
}

}  // namespace

namespace {

// Unload in the navy window of the Armada of Queneodor, which carries the
// Marines of the Levant beside land that takes them: the marines come off
// as the selection and the army window follows.
TEST_F(UnitWindows, UnloadSelectsTheArmiesAboardAndOpensTheArmyWindow)
{
    CGXUnit* armada = CGXCountry::GetUnit(kArmada);
    CGXUnit* marines = CGXCountry::GetUnit(kMarines);
    ASSERT_NE(armada, nullptr);
    ASSERT_NE(marines, nullptr);
    Select({armada});
    ASSERT_EQ(player->currentState, STATE_NAVY);
    ASSERT_TRUE(game.Frames(1));
    // The button is shared by way of the button table, so its state has to be read after the navy
    // window has been shown for a frame.
    CGXInterfaceBaseBtn* unload = Button(BUTTON_UNLOAD_ARMY);
    ASSERT_NE(unload, nullptr);
    ASSERT_FALSE(unload->disabled) << "no unload for a fleet with troops beside land";
    ClickButton(*unload);
    EXPECT_EQ(player->currentState, STATE_ARMY);
    EXPECT_TRUE(marines->IsSelected()) << "the marines are not the selection";
    EXPECT_FALSE(armada->IsSelected()) << "the fleet stays selected";
    // One unit selected, and it is the marines: the fleet has been replaced in the selection, not
    // joined by them.
    EXPECT_EQ(player->selection->GetSize(), 1);
}

// What a frame shows depends on the game's state only, not on what earlier
// frames drew: the side bar's strip between the information window and the
// side-bar bottom (rows 439 to 446) lies under the order row, and the round
// Create button that takes Reorganise's place shows the strip through its
// corners. A click whose press a frame drew (Reorganise's pressed frame
// painted into the strip) and a quick click of a busy machine, whose press
// and release came before the next frame, lead to the same reorganise view;
// its strip is the same in both.
TEST(SideBand, TheReorganiseViewLooksTheSameHoweverTheClickArrived)
{
    // Starts a whole game for each way of clicking and ends it on return, so the two never run
    // side by side and neither sees what the other drew. If the player or the army is missing it
    // returns no bytes, which the size check below reports.
    auto strip = [](bool quick) {
        harness::GameHarness game;
        std::vector<uint8_t> rows;
        EXPECT_TRUE(game.Start());
        CGXPlayer* player = game.Player();
        CGXUnit* castile = CGXCountry::GetUnit(kCastile);
        if (!player || !castile)
            return rows;
        player->selection->DeSelectAll();
        player->SelectUnit(castile);
        player->SwitchToCorrectUnitState();
        EXPECT_TRUE(game.Frames(2));
        const CPoint c = Centre(*player->buttonDB->buttons[BUTTON_REORGANISE_ARMY]);
        if (quick)
            game.QuickClick(c.x, c.y);
        else
            game.Click(c.x, c.y);
        // Takes the pointer to x = 700, well right of the 224 pixels compared, so that no button
        // lights up under it in one run and not in the other.
        game.MoveMouse(700, 300);
        EXPECT_TRUE(game.Frames(3));
        auto* w = dynamic_cast<CArmyWindow*>(player->GetWindow(STATE_ARMY));
        EXPECT_TRUE(w && w->displayMode == CUnitWindow::kReorganise);
        const golden::Picture shot = game.Screenshot();
        // Copies the left 224 pixels of eight rows, three bytes each. In a picture 800 wide, row
        // 439 starts at byte 439 * 800 * 3 = 1053600 and 672 bytes are taken from there.
        for (int y = 439; y < 447; ++y)
            rows.insert(rows.end(), shot.rgb.begin() + (y * shot.width) * 3, shot.rgb.begin() + (y * shot.width + 224) * 3);
        return rows;
    };
    const std::vector<uint8_t> pressedDrawn = strip(false);
    const std::vector<uint8_t> quick = strip(true);
    ASSERT_EQ(pressedDrawn.size(), 224u * 8 * 3);
    // Equal sizes are needed before the loop, which reads both strips with one index.
    ASSERT_EQ(quick.size(), pressedDrawn.size());
    int differing = 0;
    std::string first;
    // Steps by whole pixels. The counter goes up only when a pixel differs, and its value before
    // the step tells whether it was the first. Byte 675 is pixel 225, which is reported as (1,
    // 440): 225 % 224 = 1 and 439 + 225 / 224 = 440.
    for (size_t i = 0; i < quick.size(); i += 3)
        if (!std::equal(quick.begin() + i, quick.begin() + i + 3, pressedDrawn.begin() + i) && differing++ == 0)
            first = "(" + std::to_string(i / 3 % 224) + ", " + std::to_string(439 + i / 3 / 224) + ")";
    EXPECT_EQ(differing, 0) << "pixels of the strip differ, the first at " << first;
}

}  // namespace
