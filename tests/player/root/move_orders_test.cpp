// Move orders as the player gives them to armies and fleets: Spain's game of
// the sample scenario, changed so that the orders meet what checks them:
// Portugal holds the land west of Coraburg (143), Spain's Armada lies in the
// sea off Coraburg (1043), which Spain knows, beside a squadron led by an
// explorer; the tercio of the conquistador stays in Zaniaford. The player
// selects a unit by clicking its picture and right-clicks the map or the
// minimap; each row says where the unit is bound afterwards and whether a
// box named the refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../Situations.h"
#include "GameHarness.h"
#include "MapPoints.h"
#include "interface/MessageBoxes.h"
#include "military/Unit.h"
#include "military/UnitList.h"
#include "nations/Country.h"
#include "session/Identity.h"
#include "sprites/UnitSprite.h"
#include "windows/Player.h"
#include "world/GameMap.h"
#include "world/Province.h"
#include "world/TechnologySet.h"

namespace {

using mappoints::MinimapPoint;
using mappoints::ProvincePoint;

constexpr int kCapital = 102;
constexpr int kZaniaford = 103;
constexpr int kPortuguese = 143;
constexpr int kWild = 200;          // land nobody owns, unknown to Spain
constexpr int kKnownSea = 1043;     // open sea, known to Spain
constexpr int kUnknownSea = 1047;   // open sea, unknown to Spain (below the map's view)
constexpr int kArmada = 65;
constexpr int kCaravels = 89;
constexpr int kTercio = 64;

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

harness::GameOptions OrdersGame()
{
    harness::GameOptions o;
    const std::filesystem::path data =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "GXII Data Files";
    std::string text = ReadAll(data / "Scenarios" / "discovery.gxg");
    const bool changed = situations::Apply(
        text,
        {
            {"    id = { type = 4712 id = 88 }\n    id = { type = 4713 id = 12 }",
             "    id = { type = 4712 id = 90 }\n    id = { type = 4713 id = 12 }"},
            {"location = 103 morale = 3.000 movetime = 3 movement = { 143 183 }", "location = 103 morale = 3.000"},
            {"    knownprovinces = { 102 103 105 106 }", "    knownprovinces = { 102 103 105 106 1043 }"},
            {"name = \"Armada of Queneodor\" location = 66", "name = \"Armada of Queneodor\" location = 1043"},
            {"development = yes warships = 2.000 galleys = 0.000 transports = 2.000 }",
             "development = yes warships = 2.000 galleys = 0.000 transports = 2.000 }\n"
             "    navalunit = { id = { type = 4712 id = 89 } name = \"Caravels of the West\" location = 1043 "
             "morale = 3.000\n"
             "        leader = { id = { type = 4712 id = 90 } name = \"Anselm Varo\" category = explorer movement = 3 "
             "fire = 1 shock = 1 rank = 10 startdate = { year = 1480 month = january day = 0 } deathdate = { year "
             "= 1520 month = january day = 0 } }\n"
             "        warships = 1.000 galleys = 0.000 transports = 1.000 }"},
            {"    monarch = { id = { type = 4712 id = 33 }",
             "    ownedprovinces = { 143 }\n"
             "    controlledprovinces = { 143 }\n"
             "    city = { name = \"Valmora\" population = 3000.000 location = 143 capital = yes }\n"
             "    monarch = { id = { type = 4712 id = 33 }"},
        });
    if (!changed)
        ADD_FAILURE() << "the sample scenario no longer reads as these orders expect";
    o.scenarioText = text;
    return o;
}

CGXUnit* Unit(int id) { return CGXCountry::GetUnit(CGXID{4712, static_cast<uint32_t>(id)}); }

int Boxes()
{
    int n = 0;
    for (CDrawable* w : MessageBoxWindows())
        n += dynamic_cast<CMessageBox*>(w) != nullptr;
    return n;
}

class MoveOrders : public ::testing::Test {
protected:
    MoveOrders() : game(OrdersGame()) {}

    void SetUp() override
    {
        ASSERT_TRUE(game.Start());
        player = game.Player();
        // A plain army (no leader) beside the besieged capital's garrison.
        const int before = player->m_units.GetSize();
        player->CreateArmy(CGXDynamicObject::GetUniqueDynamicID(), kCapital, 2000, 0, 0);
        ASSERT_TRUE(game.Frames(3));
        ASSERT_EQ(player->m_units.GetSize(), before + 1);
        for (CGXUnit* u : player->m_units)
            if (!u->isNaval() && u->GetLocation() == kCapital && !u->IsUnderDevelopment())
                units["army"] = u;
        units["tercio"] = Unit(kTercio);
        units["armada"] = Unit(kArmada);
        units["caravels"] = Unit(kCaravels);
        for (const auto& [name, u] : units)
            ASSERT_NE(u, nullptr) << name;
        ASSERT_EQ(units["armada"]->GetLocation(), kKnownSea);
        ASSERT_EQ(units["caravels"]->GetLocation(), kKnownSea);
    }

    // Clicks the unit's picture until the unit alone is selected (a stack
    // selects its next unit at each click).
    ::testing::AssertionResult SelectByClicks(CGXUnit* u)
    {
        for (int n = 0; n < 4; ++n) {
            if (player->selection->GetSize() == 1 && u->IsSelected())
                return ::testing::AssertionSuccess();
            const CPoint at = CGameMapBase::WorldToScreen(u->sprite->GetPosition());
            game.Click(at.x, at.y);
        }
        if (player->selection->GetSize() == 1 && u->IsSelected())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "clicks on its picture do not select it alone";
    }

    // A drag box around the two units' pictures selects them both; the
    // first is the selection's first unit.
    ::testing::AssertionResult SelectPairByBox(CGXUnit* first, CGXUnit* second)
    {
        const CPoint a = CGameMapBase::WorldToScreen(first->sprite->GetPosition());
        const CPoint b = CGameMapBase::WorldToScreen(second->sprite->GetPosition());
        game.Drag(std::min(a.x, b.x) - 20, std::min(a.y, b.y) - 20, std::max(a.x, b.x) + 20, std::max(a.y, b.y) + 20);
        if (player->selection->GetSize() != 2 || !first->IsSelected() || !second->IsSelected())
            return ::testing::AssertionFailure() << "the box selects " << player->selection->GetSize() << " units";
        if (*player->selection->Begin() != first)
            return ::testing::AssertionFailure() << "the box selects the second unit first";
        return ::testing::AssertionSuccess();
    }

    harness::GameHarness game;
    CGXPlayer* player = nullptr;
    std::map<std::string, CGXUnit*> units;
};

TEST_F(MoveOrders, ArmiesAndFleetsAsTheirTechnologyLeadersAndLoadAllow)
{
    constexpr int kUnchanged = -1;
    struct Row {
        const char* what;
        const char* unit;
        const char* with;  // a second unit, selected with the first by a drag box, or null
        int landLevel, navalLevel;
        int target;
        bool byMinimap;
        bool shift;
        int boundFor;  // kUnchanged: where it was bound before the click
        int boxes;     // refusal boxes the click opens
        int passes;    // with Shift: the earlier target stays on the path
    };
    const std::vector<Row> rows = {
        {"an army into unknown land that Portugal owns", "army", nullptr, 4, 5, kPortuguese, false, false, kPortuguese, 0, 0},
        {"into unknown land nobody owns, refused", "army", nullptr, 4, 5, kWild, false, false, kUnchanged, 1, 0},
        {"land technology 31 lets its general explore", "army", nullptr, 31, 5, kWild, false, false, kWild, 0, 0},
        {"a conquistador explores at land level 4", "tercio", nullptr, 4, 5, kWild, false, false, kWild, 0, 0},
        {"an army boards the fleets at sea that can carry it", "army", nullptr, 4, 5, kKnownSea, false, false, kKnownSea, 0, 0},
        {"a fleet into unknown open sea (by the minimap), refused", "armada", nullptr, 4, 5, kUnknownSea, true, false,
         kUnchanged, 1, 0},
        {"naval technology 27 lets its admiral explore", "armada", nullptr, 4, 27, kUnknownSea, true, false, kUnknownSea, 0,
         0},
        {"an explorer with the fleet opens the way at naval level 5", "armada", "caravels", 4, 5, kUnknownSea, true,
         false, kUnknownSea, 0, 0},
        {"a fleet into unknown land, refused without a box", "caravels", nullptr, 4, 5, kWild, false, false, kUnchanged, 0, 0},
        {"a fleet into its country's port", "armada", nullptr, 4, 5, kZaniaford, false, false, kZaniaford, 0, 0},
        {"with Shift, the capital's port after it", "armada", nullptr, 4, 5, kCapital, false, true, kCapital, 0, kZaniaford},
    };
    std::map<int, CPoint> onTheMap;
    for (const auto& [id, kind] : std::vector<std::pair<int, int>>{{kPortuguese, SELECTION_UNDISCOVERED},
                                                                   {kWild, SELECTION_UNDISCOVERED},
                                                                   {kKnownSea, SELECTION_SEA},
                                                                   {kZaniaford, SELECTION_OWN_CITY},
                                                                   {kCapital, SELECTION_OWN_CITY}})
        onTheMap[id] = ProvincePoint(player, id, kind);
    const CPoint unknownSea = MinimapPoint(player, kUnknownSea);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CGXUnit* u = units.at(row.unit);
        ASSERT_TRUE(row.with ? SelectPairByBox(u, units.at(row.with)) : SelectByClicks(u));
        player->m_pTechnology->land.level = row.landLevel;
        player->m_pTechnology->naval.level = row.navalLevel;
        const int before = u->GetFinalDestination();
        const CPoint p = row.byMinimap ? unknownSea : onTheMap.at(row.target);
        game.RightClick(p.x, p.y, row.shift);
        ASSERT_TRUE(game.Frames(2));
        EXPECT_EQ(player->rightClickMenu, nullptr) << "an order, not a menu";
        EXPECT_EQ(u->GetFinalDestination(), row.boundFor == kUnchanged ? before : row.boundFor);
        EXPECT_EQ(Boxes(), row.boxes);
        if (row.passes) {
            bool kept = false;
            for (int id : u->GetPath())
                kept = kept || id == row.passes;
            EXPECT_TRUE(kept) << "the first target is kept";
        }
        EXPECT_TRUE(u->IsSelected());
        CloseAllMessageBoxWindows();
        ASSERT_TRUE(game.Frames(1));
    }
}

// Portugal's province once Spain knows it: a click opens the foreign
// province window; an army ordered there without access is refused, and a
// box says why (before, only the refusal's mark and sound told of it, and a
// player took the order for a lost click). The golden shows the box alone.
TEST_F(MoveOrders, AKnownForeignProvinceOpensItsWindowAndRefusesAnArmyWithoutAccess)
{
    CGameMap::Reveal(player->GetCountryID(), kPortuguese);
    ASSERT_TRUE(game.Frames(1));
    const CPoint portuguese = ProvincePoint(player, kPortuguese, SELECTION_FOREIGN_PROVINCE);
    game.Click(portuguese.x, portuguese.y);
    EXPECT_EQ(player->currentState, STATE_HPROVINCE);
    EXPECT_EQ(CGameMapProvince::nSelected, kPortuguese);

    CGXUnit* army = units.at("army");
    ASSERT_TRUE(SelectByClicks(army));
    ASSERT_EQ(player->currentState, STATE_ARMY);
    game.RightClick(portuguese.x, portuguese.y);
    ASSERT_TRUE(game.Frames(2));
    EXPECT_EQ(army->GetFinalDestination(), kCapital) << "an order into a neutral's land without access";
    ASSERT_EQ(Boxes(), 1) << "the refusal says why";
    CMessageBox* box = nullptr;
    for (CDrawable* w : MessageBoxWindows())
        if (auto* b = dynamic_cast<CMessageBox*>(w))
            box = b;
    ASSERT_NE(box, nullptr);
    const golden::Picture shot = game.Screenshot();
    const int right = box->x + box->width - 1, bottom = box->y + box->height - 1;
    std::vector<harness::Area> around = {{0, 0, shot.width - 1, box->y - 1},
                                         {0, bottom + 1, shot.width - 1, shot.height - 1},
                                         {0, box->y, box->x - 1, bottom},
                                         {right + 1, box->y, shot.width - 1, bottom}};
    std::erase_if(around, [](const harness::Area& a) { return a.left > a.right || a.top > a.bottom; });
    EXPECT_TRUE(game.MatchesGolden(std::string(VT2_TEST_SOURCE_DIR) + "/golden", "move_refused_without_access", around));
}

}  // namespace
