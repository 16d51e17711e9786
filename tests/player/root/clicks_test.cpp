// The local player's clicks and drag boxes as the player makes them: Spain's
// game of the sample scenario in the game harness, the mouse's messages
// through the program's window procedure and the interface root to the
// player. Each table runs in one game, row after row, as one player would
// click; every row says what the player then has: its window (state), the
// selected province and the selected armies.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "MapPoints.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "session/Identity.h"
#include "sprites/GameMapBase.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"

namespace {

// Spain's provinces in the sample scenario: the capital and the province
// south-west of it, both with one army at the start.
constexpr int kCapital = 102;
constexpr int kSouth = 103;
// A sea province and an unowned land province next to Spain, which Spain has
// not discovered at the start.
constexpr int kSea = 1043;
constexpr int kUnowned = 143;

class ThroughTheRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        // A second army joins the first in kSouth, a third stands in the
        // capital: made by the game's own events.
        const int before = player->m_units.GetSize();
        player->CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), kSouth, 3000, 0, 0);
        player->CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), kCapital, 2000, 0, 0);
        ASSERT_TRUE(game.Frames(3));
        ASSERT_EQ(player->m_units.GetSize(), before + 2);
        for (CGXUnit* u : player->m_units) {
            CProvince* p = u->GetProvince();
            if (!p || u->isNaval())
                continue;
            if (p->id == kSouth)
                (armies.count("south 1") ? armies["south 2"] : armies["south 1"]) = u;
            else if (p->id == kCapital)
                armies["capital"] = u;
        }
        ASSERT_EQ(armies.size(), 3u);
        // The sea and the unowned province, as an explorer would find them.
        CGameMap::Reveal(player->GetCountryID(), kSea);
        CGameMap::Reveal(player->GetCountryID(), kUnowned);
        ASSERT_TRUE(game.Frames(1));
    }

    // Where the army's picture stands on the screen.
    static CPoint ArmyPoint(CGXUnit* u) { return CGameMapBase::WorldToScreen(u->sprite->GetPosition()); }

    // A point of the province where picking finds the province itself, and
    // `room` pixels to each side too.
    CPoint ProvincePoint(int id, int kind, int room = 0) { return mappoints::ProvincePoint(player, id, kind, room); }

    std::set<std::string> Selected() const
    {
        std::set<std::string> out;
        for (const auto& [name, u] : armies)
            if (u->IsSelected())
                out.insert(name);
        return out;
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
    std::map<std::string, CGXUnit*> armies;
};

std::string Names(const std::set<std::string>& names)
{
    std::string out = "{";
    for (const std::string& n : names)
        out += (out.size() > 1 ? ", " : "") + n;
    return out + "}";
}

TEST_F(ThroughTheRoot, ClicksOnProvincesAndArmiesOpenTheirWindowsAndSelectAsThePlayerClicks)
{
    enum Target { kOwnLand, kSeaProvince, kUnownedLand, kSouthStack, kCapitalArmy, kUndiscovered };
    struct Row {
        const char* why;
        Target target;
        bool shift;
        int state;
        int selectedProvince;  // -1: unchanged; the army window clears it (0)
        std::set<std::string> selected;
    };
    const Row rows[] = {
        {"own land opens the province window", kOwnLand, false, STATE_PROVINCE, kSouth, {}},
        {"a sea province opens the sea window", kSeaProvince, false, STATE_SEA, kSea, {}},
        // A province without an owner has no summary of its own: the foreign
        // province window hands it to the province window (its natives).
        {"land without owner opens the province window", kUnownedLand, false, STATE_PROVINCE, kUnowned, {}},
        {"undiscovered land changes nothing", kUndiscovered, false, STATE_PROVINCE, kUnowned, {}},
        {"the stack's top army is selected", kSouthStack, false, STATE_ARMY, 0, {"south 2"}},
        {"clicking the stack again selects the next army of the stack", kSouthStack, false, STATE_ARMY, 0,
         {"south 1"}},
        {"and again comes back to the first", kSouthStack, false, STATE_ARMY, 0, {"south 2"}},
        {"Shift adds an army of another stack", kCapitalArmy, true, STATE_ARMY, 0, {"south 2", "capital"}},
        {"Shift on a selected army takes it out", kCapitalArmy, true, STATE_ARMY, 0, {"south 2"}},
        {"Shift on the stack adds the army now on top", kSouthStack, true, STATE_ARMY, 0, {"south 1", "south 2"}},
        {"Shift on the stack's top army again takes it out", kSouthStack, true, STATE_ARMY, 0, {"south 2"}},
        {"a plain click on an army replaces the selection", kCapitalArmy, false, STATE_ARMY, 0, {"capital"}},
    };
    const CPoint own = ProvincePoint(kSouth, SELECTION_OWN_CITY);
    const CPoint sea = ProvincePoint(kSea, SELECTION_SEA);
    const CPoint unowned = ProvincePoint(kUnowned, SELECTION_NO_OWNER);
    const CPoint undiscovered = ProvincePoint(142, SELECTION_UNDISCOVERED);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        CPoint at;
        switch (row.target) {
        case kOwnLand: at = own; break;
        case kSeaProvince: at = sea; break;
        case kUnownedLand: at = unowned; break;
        case kUndiscovered: at = undiscovered; break;
        case kSouthStack: at = ArmyPoint(armies["south 1"]); break;
        case kCapitalArmy: at = ArmyPoint(armies["capital"]); break;
        }
        const int selectedBefore = CGameMapProvince::nSelected;
        game.Click(at.x, at.y, row.shift);
        EXPECT_EQ(player->currentState, row.state);
        EXPECT_EQ(CGameMapProvince::nSelected, row.selectedProvince < 0 ? selectedBefore : row.selectedProvince);
        EXPECT_EQ(Names(Selected()), Names(row.selected));
    }
}

// A press, a move and a release on the map are a click while the pointer
// moved 16 pixels or less (across plus down), a drag box from 17 on; the box
// selects the armies whose pictures stand in it, added to the selection
// with Shift.
TEST_F(ThroughTheRoot, DragsOf16PixelsAreClicksAndFrom17PixelsBoxesThatSelectTheArmiesInThem)
{
    const CPoint own = ProvincePoint(kSouth, SELECTION_OWN_CITY, 18);
    const CPoint south = ArmyPoint(armies["south 1"]);
    const CPoint capital = ArmyPoint(armies["capital"]);
    struct Row {
        const char* why;
        CPoint from, to;
        bool shift;
        int state;
        int selectedProvince;  // -1: unchanged; the army window clears it (0)
        std::set<std::string> selected;
    };
    const Row rows[] = {
        {"16 pixels across is a click on the province", own, CPoint(own.x + 16, own.y), false, STATE_PROVINCE, kSouth,
         {}},
        {"17 pixels across is an empty box: nothing selected, no province clicked", CPoint(own.x - 17, own.y), own,
         false, STATE_NONE, -1, {}},
        {"9 across and 7 down is still a click", CPoint(own.x - 9, own.y - 7), own, false, STATE_PROVINCE, kSouth, {}},
        {"a box around the stack selects both its armies", CPoint(south.x - 30, south.y - 30),
         CPoint(south.x + 30, south.y + 30), false, STATE_ARMY, 0, {"south 1", "south 2"}},
        {"a box around the capital's army replaces them", CPoint(capital.x - 20, capital.y - 20),
         CPoint(capital.x + 20, capital.y + 20), false, STATE_ARMY, 0, {"capital"}},
        {"with Shift a box adds the stack", CPoint(south.x + 30, south.y + 30), CPoint(south.x - 30, south.y - 30),
         true, STATE_ARMY, 0, {"capital", "south 1", "south 2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const int selectedBefore = CGameMapProvince::nSelected;
        game.Drag(row.from.x, row.from.y, row.to.x, row.to.y, row.shift);
        EXPECT_EQ(player->currentState, row.state);
        EXPECT_EQ(CGameMapProvince::nSelected, row.selectedProvince < 0 ? selectedBefore : row.selectedProvince);
        EXPECT_EQ(Names(Selected()), Names(row.selected));
    }
}

// A right click on a province while an army is selected orders the army
// there: the order reaches the host as the player's event, the army gets its
// path and after some days of the running game stands in the province.
TEST_F(ThroughTheRoot, ARightClickOrdersTheSelectedArmyToTheProvinceWhereItArrivesDaysLater)
{
    const CPoint capital = ArmyPoint(armies["capital"]);
    game.Click(capital.x, capital.y);
    ASSERT_EQ(player->currentState, STATE_ARMY);
    ASSERT_EQ(player->selection->GetSize(), 1);
    CGXUnit* army = *player->selection->Begin();
    ASSERT_EQ(army->GetLocation(), kCapital);
    const CPoint south = ProvincePoint(kSouth, SELECTION_OWN_CITY);
    game.RightClick(south.x, south.y);
    EXPECT_EQ(player->rightClickMenu, nullptr) << "an order, not a menu";
    ASSERT_TRUE(game.Frames(2));
    EXPECT_TRUE(army->HasPath() || army->GetLocation() == kSouth) << "the army has no path to the clicked province";
    EXPECT_EQ(army->GetFinalDestination(), kSouth);
    for (int n = 0; n < 300 && army->GetLocation() != kSouth; ++n)
        ASSERT_TRUE(game.Frames(10));
    EXPECT_EQ(army->GetLocation(), kSouth);
    EXPECT_TRUE(army->IsSelected()) << "the army stays selected on its way";
}

// Without a selection a right click on the player's own province opens the
// province's menu at the click; a left click beside the menu closes it, and
// a right click on the sea opens none.
TEST_F(ThroughTheRoot, ARightClickWithoutASelectionOpensTheProvincesMenuAndAClickBesideItClosesIt)
{
    const CPoint own = ProvincePoint(kSouth, SELECTION_OWN_CITY);
    game.RightClick(own.x, own.y);
    ASSERT_NE(player->rightClickMenu, nullptr) << "no menu for the own province";
    const CPoint sea = ProvincePoint(kSea, SELECTION_SEA);
    game.Click(sea.x, sea.y);
    EXPECT_EQ(player->rightClickMenu, nullptr) << "a click beside the menu leaves it open";
    game.RightClick(sea.x, sea.y);
    EXPECT_EQ(player->rightClickMenu, nullptr) << "a menu for the open sea";
}

}  // namespace

// Move orders by right click with an army selected, as one player gives them
// one after the other: each row names the clicked place, Shift, and where
// the army is bound afterwards (a refused order leaves it bound where it
// was).
TEST_F(ThroughTheRoot, RightClickMoveOrdersOfASelectedArmyAsATable)
{
    const std::map<int, CPoint> at = {
        {kSouth, ProvincePoint(kSouth, SELECTION_OWN_CITY)},
        {kCapital, ProvincePoint(kCapital, SELECTION_OWN_CITY)},
        {kSea, ProvincePoint(kSea, SELECTION_SEA)},
        {kUnowned, ProvincePoint(kUnowned, SELECTION_NO_OWNER)},
        {142, ProvincePoint(142, SELECTION_UNDISCOVERED)},
    };
    const CPoint capital = ArmyPoint(armies["capital"]);
    game.Click(capital.x, capital.y);
    ASSERT_EQ(player->currentState, STATE_ARMY);
    CGXUnit* army = armies["capital"];
    ASSERT_TRUE(army->IsSelected());

    struct Row {
        const char* what;
        int province;
        bool shift;
        int boundFor;  // the army's final destination after the click
        bool passes;   // with Shift: the earlier target stays on the path
    };
    const std::vector<Row> rows = {
        {"its own neighbour", kSouth, false, kSouth, false},
        {"the sea, which it may not board", kSea, false, kSouth, false},
        {"land nobody owns that it knows", kUnowned, false, kUnowned, false},
        {"with Shift, the capital after it", kCapital, true, kCapital, true},
        {"without Shift, the neighbour instead", kSouth, false, kSouth, false},
        {"land it has not discovered (no explorer, land level below 31)", 142, false, kSouth, false},
    };
    for (const Row& row : rows) {
        const CPoint p = at.at(row.province);
        game.RightClick(p.x, p.y, row.shift);
        ASSERT_TRUE(game.Frames(2));
        EXPECT_EQ(player->rightClickMenu, nullptr) << row.what << ": an order, not a menu";
        EXPECT_EQ(army->GetFinalDestination(), row.boundFor) << row.what;
        if (row.passes) {
            bool kept = false;
            for (int id : army->GetPath())
                kept = kept || id == kUnowned;
            EXPECT_TRUE(kept) << row.what << ": the first target is kept";
        }
        EXPECT_TRUE(army->IsSelected()) << row.what;
    }
}
