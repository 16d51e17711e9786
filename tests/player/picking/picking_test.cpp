// What lies under a screen point for the local player: each of the pick
// kinds with the field it sets, in a scene of one picture per kind, with
// and without the console's total control.
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "military/UnitList.h"
#include "nations/Construction.h"
#include "nations/DiplomacySprites.h"
#include "session/Game.h"
#include "windows/PlayerPicking.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Fortress.h"
#include "world/TradingPost.h"

namespace playertest {
namespace {

constexpr int Foreign = 8;

class Picking : public PlayerFixture {
protected:
    static CRect Box(int column, int row) { return CRect(1000 + 100 * column, 400 + 100 * row, 1099 + 100 * column, 499 + 100 * row); }

    Picking()
    {
        foreign = Other(Foreign);
        Land(40, Box(0, 0), player);
        Land(41, Box(1, 0), player);
        city = std::make_unique<CGXCity>();
        city->SetInProvince(41);
        Land(42, Box(2, 0), player);
        post = std::make_unique<CGXTradingPost>();
        CProvince::GetProvince(42)->tradingPost = post.get();
        Land(43, Box(3, 0));
        Land(44, Box(4, 0), foreign);
        CProvince* sea = Sea(45, Box(0, 1));
        CProvince* harbour = Land(46, Box(1, 1), foreign);
        Link(sea, harbour);
        OpenPort(harbour, CPoint(1050, 550));
        Land(47, Box(2, 1), foreign)->discoveredBy[K] = 0;
        Land(48, Box(3, 1), player);
        CProvince* capital = Land(49, Box(4, 1), player);
        capital->cityX = 1420;
        capital->cityY = 520;
        capitalCity = std::make_unique<CGXCity>();
        capitalCity->SetInProvince(49);
        capitalCity->capital = 1;
        Place(capitalCity->sprite, CPoint(1420, 520));
        Land(50, Box(0, 2), player);
        work = new CGXConstruction(CGXConstruction::kColony, 0x10, CDate(0, 0, 1510), 50, K, 1, true);
        Place(work->sprite, CPoint(1020, 620));
        work->bar.MoveTo(-5000, -5000);
        CProvince::GetProvince(50)->constructions.Append(work);
        Land(51, Box(1, 2), foreign)->viewable = 0;
        CProvince* ownHarbour = Land(52, Box(2, 2), player);
        OpenPort(ownHarbour, CPoint(1220, 620));

        small = MakeArmy(player, 40, ++number, 1000);
        Place(small, CPoint(1010, 410), CPoint(1010, 430));
        big = MakeArmy(player, 40, ++number, 5000);
        Place(big, CPoint(1060, 460));
        stranger = MakeArmy(foreign, 44, ++number, 1000);
        Place(stranger, CPoint(1410, 410), CPoint(1410, 430));
        hidden = MakeArmy(foreign, 51, ++number, 1000);
        Place(hidden, CPoint(1110, 610), CPoint(1110, 630));
        foreignFleet = MakeFleet(foreign, 46, ++number, 3);
        Place(foreignFleet, CPoint(1150, 560));
        ownFleet = MakeFleet(player, 52, ++number, 3);
        Place(ownFleet, CPoint(1260, 660));
        carrier = MakeFleet(player, 45, ++number, 3, 0, 5);
        Place(carrier, CPoint(1070, 520), CPoint(1070, 540));
        aboard = Embark(carrier, ++number, 1000);
        carrier->GetStatusBar()->icon->MoveTo(1030, 580);
        player->selection->SelectUnit(carrier);

        savedCentres = CGXGame::_pCOTCalcProcess;
        centres = std::make_unique<CGXCOTCalcProcess>();
        CGXGame::_pCOTCalcProcess = centres.get();
        centre = std::make_unique<CGXCOT>();
        centre->location = 48;
        Place(centre->sprite, CPoint(0, 0));
        centres->cot[0] = centre.get();
        centres->count = 1;
        CProvince::GetProvince(48)->cot = centre.get();
    }
    ~Picking() override
    {
        player->selection->DeSelectAll();
        CProvince::GetProvince(48)->cot = nullptr;
        centres->cot[0] = nullptr;
        centres->count = 0;
        CGXGame::_pCOTCalcProcess = savedCentres;
        CProvince::GetProvince(42)->tradingPost = nullptr;
        for (auto& [province, port] : ports) {
            CProvince* p = CProvince::GetProvince(province);
            port->ships.RemoveAll();
            p->port = nullptr;
        }
    }
    void OpenPort(CProvince* p, CPoint at)
    {
        auto port = std::make_unique<CGXPort>();
        Place(port.get(), at);
        p->port = port.get();
        p->coastal = 1;
        ports.emplace_back(p->id, std::move(port));
    }
    int PickAt(CPoint world) { return player->GetSelectionAt(Screen(world).x, Screen(world).y); }

    CGXCountry* foreign = nullptr;
    std::unique_ptr<CGXCity> city, capitalCity;
    std::unique_ptr<CGXTradingPost> post;
    std::vector<std::pair<int, std::unique_ptr<CGXPort>>> ports;
    CGXConstruction* work = nullptr;
    CGXLandUnit *small = nullptr, *big = nullptr, *stranger = nullptr, *hidden = nullptr, *aboard = nullptr;
    CGXNavalUnit *foreignFleet = nullptr, *ownFleet = nullptr, *carrier = nullptr;
    CGXCOTCalcProcess* savedCentres = nullptr;
    std::unique_ptr<CGXCOTCalcProcess> centres;
    std::unique_ptr<CGXCOT> centre;
};

TEST_F(Picking, EveryKindWithTheFieldItSets)
{
    struct Case {
        const char* why;
        CPoint world;
        int kind;
        CGXUnit* unit;
        int province;
    };
    const CPoint centrePoint = CGameMap::GetCenterPoint(48);
    const Case cases[] = {
        {"a point off every province", {1700, 900}, SELECTION_NOTHING, nullptr, 0},
        {"an own army: the biggest of its stack stands for it", {1012, 412}, SELECTION_OWN_UNIT, big, 0},
        {"a foreign army in sight", {1412, 412}, SELECTION_FOREIGN_UNIT, stranger, 0},
        {"an own army's status bar", {1012, 432}, SELECTION_OWN_STATUSBAR, small, 0},
        {"a foreign army's status bar in sight", {1412, 432}, SELECTION_FOREIGN_STATUSBAR, stranger, 0},
        {"an own province with a trading post", {1250, 450}, SELECTION_OWN_TRADING_POST, nullptr, 42},
        {"an own province with a city", {1150, 450}, SELECTION_OWN_CITY, nullptr, 41},
        {"an own province without a settlement", {1050, 480}, SELECTION_OWN_PROVINCE, nullptr, 40},
        {"a province nobody owns", {1350, 450}, SELECTION_NO_OWNER, nullptr, 43},
        {"a foreign province", {1450, 480}, SELECTION_FOREIGN_PROVINCE, nullptr, 44},
        {"a neighbour's port with fleets seen over the sea", {1052, 552}, SELECTION_PORT, nullptr, 46},
        {"the open sea", {1090, 590}, SELECTION_SEA, nullptr, 45},
        {"a centre of trade's marker", {centrePoint.x + 1, centrePoint.y + 1}, SELECTION_COT, nullptr, 0},
        {"a capital's city picture", {1422, 522}, SELECTION_CAPITAL, nullptr, 49},
        {"work under way", {1022, 622}, SELECTION_CONSTRUCTION, nullptr, 50},
        {"the selected fleet's unload marker", {1032, 582}, SELECTION_UNLOAD, aboard, 0},
        {"a province the player has not discovered", {1250, 550}, SELECTION_UNDISCOVERED, nullptr, 47},
        {"the selected fleet's status bar", {1072, 542}, SELECTION_OWN_UNIT, carrier, 0},
        {"an own fleet in port is picked by its harbour", {1222, 622}, SELECTION_OWN_UNIT, ownFleet, 0},
        {"a foreign army in fog is not there", {1112, 612}, SELECTION_FOREIGN_PROVINCE, nullptr, 51},
        {"nor its status bar", {1112, 632}, SELECTION_FOREIGN_PROVINCE, nullptr, 51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        player->provinceUnderMouse = -1;
        EXPECT_EQ(PickAt(c.world), c.kind);
        EXPECT_EQ(player->unitUnderMouse, c.unit);
        if (c.province)
            EXPECT_EQ(player->provinceUnderMouse, c.province);
    }
    PickAt({1022, 622});
    EXPECT_EQ(player->constructionUnderMouse, work);
    PickAt({centrePoint.x + 1, centrePoint.y + 1});
    EXPECT_EQ(player->cotUnderMouse, 48);
    PickAt({1700, 900});
    EXPECT_EQ(player->provinceUnderMouse, 0) << "off the map no province is under the mouse";
    EXPECT_EQ(player->constructionUnderMouse, nullptr);
}

TEST_F(Picking, TotalControlMakesEveryUnitOwn)
{
    CGXCheats::_isTotalControl = 1;
    player->selection->DeSelectAll();
    player->selection->SelectUnit(stranger);
    struct Case {
        const char* why;
        CPoint world;
        int kind;
        CGXUnit* unit;
    } cases[] = {
        {"a foreign army's picture", {1412, 412}, SELECTION_OWN_UNIT, stranger},
        {"a foreign army's status bar, selected", {1412, 432}, SELECTION_OWN_UNIT, stranger},
        {"a foreign army's status bar in fog", {1112, 632}, SELECTION_OWN_STATUSBAR, hidden},
        {"a foreign army in fog", {1112, 612}, SELECTION_OWN_UNIT, hidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PickAt(c.world), c.kind);
        EXPECT_EQ(player->unitUnderMouse, c.unit);
    }
    EXPECT_EQ(player->CanSelectUnit(stranger), 1);
    CGXCheats::_isTotalControl = 0;
    EXPECT_EQ(player->CanSelectUnit(stranger), 0);
    EXPECT_EQ(player->CanSelectUnit(small), 1);
}

TEST_F(Picking, TheMapModeDecidesWhatCanBePicked)
{
    struct Case {
        const char* why;
        int32_t flags;
        CPoint world;
        int kind;
    } cases[] = {
        {"units hidden: the province under the army", 0x4 | 0x10, {1012, 412}, SELECTION_OWN_PROVINCE},
        {"centres hidden: the province under the marker", 0x1 | 0x10, {0, 0}, SELECTION_OWN_PROVINCE},
        {"cities hidden: no capital picture", 0x1, {1422, 522}, SELECTION_OWN_CITY},
        {"cities hidden: no work under way", 0x1, {1022, 622}, SELECTION_OWN_PROVINCE},
    };
    const CPoint centrePoint = CGameMap::GetCenterPoint(48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CGameMapBase::MapMode.flags = c.flags;
        const CPoint at = c.world == CPoint(0, 0) ? CPoint(centrePoint.x + 1, centrePoint.y + 1) : c.world;
        EXPECT_EQ(PickAt(at), c.kind);
    }
}

TEST_F(Picking, TheShieldAtACentreOfTradeIsItsOwnersShield)
{
    CGameMapBase::MapMode.flags = 0x2000;
    CSpriteWorld& shield = player->m_pDiplomacySprites->countryShield;
    const CPoint centrePoint = CGameMap::GetCenterPoint(48);
    shield.rectangleHit = 1;
    shield.MoveTo(centrePoint.x, centrePoint.y);
    ASSERT_GT(shield.GetWidth(), 0);
    const CPoint top = shield.ScreenTopLeft();
    EXPECT_EQ(player->GetSelectionAt(top.x, top.y), SELECTION_COT_SHIELD);
    EXPECT_EQ(player->cotUnderMouse, 48);
    // Without an owner there is no shield.
    CProvince::GetProvince(48)->owner = nullptr;
    EXPECT_EQ(player->GetSelectionAt(top.x, top.y), SELECTION_NO_OWNER);
}

// The tick's one picking for both the help text and the cursor leaves the
// player as a picking for each did: the same texts, shield, cursor and
// fields under the mouse, over the whole scene in each state and map mode.
TEST_F(Picking, OnePickingServesTheHelpTextAndTheCursorAsTwoDid)
{
    struct Outcome {
        std::string instant, delayed;
        int cursor, province, cot, shield;
        CGXUnit* unit;
        CGXConstruction* construction;
        bool operator==(const Outcome&) const = default;
    };
    auto outcome = [this](int cursor) {
        return Outcome{player->instantHelp, player->delayedHelp, cursor, player->provinceUnderMouse,
                       player->cotUnderMouse, player->helpShieldCountry, player->unitUnderMouse,
                       player->constructionUnderMouse};
    };
    // What the fields held before: a picking that hits a unit leaves the
    // province, the centre and the work under way as they were.
    auto before = [this] {
        player->provinceUnderMouse = 43;
        player->cotUnderMouse = 7;
        player->constructionUnderMouse = work;
        player->unitUnderMouse = stranger;
    };
    struct Setting {
        const char* why;
        CGXPlayerState state;
        int32_t flags;
        CGXUnit* selected;
    } settings[] = {
        {"nothing chosen", STATE_NONE, 0x1 | 0x4 | 0x10, nullptr},
        {"a fleet chosen", STATE_NAVY, 0x1 | 0x4 | 0x10, carrier},
        {"an army chosen", STATE_ARMY, 0x1 | 0x4 | 0x10, small},
        {"an army chosen, centres' shields shown", STATE_ARMY, 0x1 | 0x2000 | 0x10, big},
        {"a fleet chosen, units hidden", STATE_NAVY, 0x4 | 0x10, ownFleet},
    };
    int kinds[SELECTION_UNDISCOVERED + 1] = {};
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.why);
        player->currentState = setting.state;
        CGameMapBase::MapMode.flags = setting.flags;
        player->selection->DeSelectAll();
        if (setting.selected)
            player->selection->SelectUnit(setting.selected);
        for (int y = 395; y <= 715; y += 6)
            for (int x = 995; x <= 1515; x += 6) {
                *CInput::GetMousePosition() = Screen(CPoint(x, y));
                before();
                player->SetHelpText();
                const Outcome twice = outcome(player->ChooseCursor());
                const int kind = player->GetSelectionAt(Screen(CPoint(x, y)).x, Screen(CPoint(x, y)).y);
                if (kind >= 0 && kind <= SELECTION_UNDISCOVERED)
                    ++kinds[kind];
                before();
                const Outcome once = outcome(player->SetHelpTextAndCursor());
                ASSERT_TRUE(once == twice) << "at " << x << ", " << y;
            }
    }
    // The scene reached the kinds whose help or cursor reads the fields.
    for (int kind : {SELECTION_OWN_UNIT, SELECTION_FOREIGN_UNIT, SELECTION_OWN_STATUSBAR, SELECTION_PORT,
                     SELECTION_SEA, SELECTION_COT, SELECTION_CAPITAL, SELECTION_CONSTRUCTION, SELECTION_UNLOAD,
                     SELECTION_FOREIGN_PROVINCE, SELECTION_OWN_CITY})
        EXPECT_GT(kinds[kind], 0) << "kind " << kind;
}

// A foreign stack is looked at only when its province's unit point lies
// within reach of the point: 256 world pixels either way across, folded
// over the east-west seam, and not more than 256 above it. The stranger's
// picture stays under the point; only the point its stack stands on moves.
TEST_F(Picking, AStackIsLookedAtOnlyWithinReachAcrossTheSeam)
{
    constexpr int W = CGameMapBase::kWorldWidth;
    const CPoint at(1412, 412);
    struct Case {
        const char* why;
        int unitX, unitY;
        bool found;
    } cases[] = {
        {"its own province's place", 1449, 449, true},
        {"256 to the west", at.x - 256, 449, true},
        {"257 to the west", at.x - 257, 449, false},
        {"256 to the east", at.x + 256, 449, true},
        {"257 to the east", at.x + 257, 449, false},
        {"a world's width away to the west", 1449 - W, 449, true},
        {"a world's width away to the east", 1449 + W, 449, true},
        {"across the seam, 256 to the west", at.x - 256 - W, 449, true},
        {"across the seam, 257 to the west", at.x - 257 - W, 449, false},
        {"across the seam, 257 to the east", at.x + 257 + W, 449, false},
        {"half a world away", at.x + W / 2, 449, false},
        {"two worlds away", 1449 + 2 * W, 449, false},
        {"256 below the point", 1449, at.y + 256, true},
        {"257 below the point", 1449, at.y + 257, false},
        {"above by the reach and the bar of its one unit", 1449, at.y - 256 - 16, true},
        {"a pixel higher", 1449, at.y - 256 - 17, false},
    };
    CProvince* home = CProvince::GetProvince(44);
    const int savedX = home->unitX, savedY = home->unitY;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        home->SetUnitPoint(c.unitX, c.unitY);
        EXPECT_EQ(PickAt(at), c.found ? SELECTION_FOREIGN_UNIT : SELECTION_FOREIGN_PROVINCE);
        EXPECT_EQ(player->unitUnderMouse, c.found ? stranger : nullptr);
    }
    home->SetUnitPoint(savedX, savedY);
}

// The units near a point, found by reading every province in the order of
// their ids: the stack when its unit point, the harbour when its port lies
// within 256 across (either way round the world) and the stack or harbour
// reaches from 256 above the point down to it, 16 more for each unit.
std::vector<CGXUnit*> UnitsNearByEveryProvince(CPoint world)
{
    constexpr int W = CGameMapBase::kWorldWidth;
    auto reaches = [world](int x, int y, int units) {
        const long long dx = static_cast<long long>(world.x) - x;
        const bool across = std::llabs(dx) <= 256 || std::llabs(dx - W) <= 256 || std::llabs(dx + W) <= 256;
        return across && world.y >= y - 256 && world.y <= y + 256 + 16 * units;
    };
    std::vector<CGXUnit*> out;
    for (int id = 1; id <= 2019; ++id) {
        CProvince* p = CProvince::GetProvince(id);
        if (p->units && !p->units->IsEmpty() && reaches(p->unitX, p->unitY, p->units->GetSize()))
            for (CGXUnit* u : *p->units)
                out.push_back(u);
        if (p->port && !p->port->ships.IsEmpty() && reaches(p->portX, p->portY, p->port->ships.GetSize()))
            for (CGXUnit* u : p->port->ships)
                out.push_back(u);
    }
    return out;
}

// The search for stacks near the point looks only at the provinces placed
// near it and keeps which those are between pickings; whatever the places
// and however they changed since the last picking (through their setters,
// which tell the map), it finds the same units in the same order as a
// reading of every province.
TEST_F(Picking, TheUnitsNearAPointAreThoseOfAReadingOfEveryProvince)
{
    constexpr int W = CGameMapBase::kWorldWidth;
    // Two more stacks and a harbour, so that a point can reach several at
    // once and an id order differs from an order of places.
    MakeArmy(foreign, 1900, ++number, 1000);
    MakeArmy(player, 3, ++number, 1000);
    MakeArmy(player, 3, ++number, 2000);
    OpenPort(Land(1901, Box(0, 3), foreign), CPoint(0, 0));
    MakeFleet(foreign, 1901, ++number, 2);

    const int moved[] = {40, 44, 45, 46, 51, 52, 1900, 3, 1901};
    int keep[std::size(moved)][4];
    for (size_t i = 0; i < std::size(moved); ++i) {
        const CProvince* p = CProvince::GetProvince(moved[i]);
        keep[i][0] = p->unitX, keep[i][1] = p->unitY, keep[i][2] = p->portX, keep[i][3] = p->portY;
    }

    // Each layout puts every moved province's unit point and port at a
    // place drawn from its own small generator: near one another, at the
    // seam, off either end of the world, far out.
    const int spots[] = {0, 1, 255, 256, 257, 511, 512, 1300, 1412, 1668, 9471, 9472,
                         W - 257, W - 256, W - 1, W, W + 255, -1, -256, -257, -W, 2 * W + 5, 40 * W};
    uint32_t seed = 12345;
    auto draw = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    int compared = 0, found = 0;
    std::vector<CGXUnit*> near;
    for (int layout = 0; layout < 40; ++layout) {
        for (int id : moved) {
            CProvince* p = CProvince::GetProvince(id);
            const int unitX = spots[draw(std::size(spots))] + static_cast<int>(draw(3)) - 1;
            const int unitY = 300 + static_cast<int>(draw(500));
            p->SetUnitPoint(unitX, unitY);
            const int portX = draw(2) ? unitX + static_cast<int>(draw(600)) - 300 : spots[draw(std::size(spots))];
            p->SetPortPoint(portX, 300 + static_cast<int>(draw(500)));
        }
        // The points: each place's neighbourhood, at and beside the reach's
        // edges, and a sweep over the whole width.
        std::vector<CPoint> points;
        for (int id : moved) {
            const CProvince* p = CProvince::GetProvince(id);
            for (int dx : {-257, -256, 0, 256, 257})
                for (int dy : {-257, -256, 0, 256, 290})
                    for (CPoint place : {CPoint(p->unitX, p->unitY), CPoint(p->portX, p->portY)})
                        points.emplace_back(place.x + dx, place.y + dy);
        }
        for (int x = -300; x <= W + 300; x += 97)
            points.emplace_back(x, 550);
        for (CPoint at : points) {
            playerpicking::UnitsNear(at, near);
            ASSERT_EQ(near, UnitsNearByEveryProvince(at)) << "layout " << layout << " at " << at.x << ", " << at.y;
            ++compared;
            found += !near.empty();
        }
    }
    EXPECT_GT(found, compared / 10) << "most points reach no stack; enough reach some";

    for (size_t i = 0; i < std::size(moved); ++i) {
        CProvince* p = CProvince::GetProvince(moved[i]);
        p->SetUnitPoint(keep[i][0], keep[i][1]);
        p->SetPortPoint(keep[i][2], keep[i][3]);
    }
}

// The search keeps the provinces' places between pickings, and nothing
// else: what changes at a place it kept (a stack made where none stood, a
// harbour opened, a fleet come into it) and a place moved through its
// setter are found at the very next picking at the same point, as a
// reading of every province finds them.
TEST_F(Picking, WhatChangedAtAKeptPlaceIsFoundAtTheNextPicking)
{
    // Province 43 stands empty in the fixture: no stack, no harbour.
    CProvince* free = CProvince::GetProvince(43);
    const CPoint at(free->unitX, free->unitY);
    const int keptX = free->unitX, keptY = free->unitY;
    struct Row {
        const char* why;
        std::function<void()> change;
    };
    const Row rows[] = {
        {"a stack made where none stood", [&] { MakeArmy(foreign, 43, ++number, 1000); }},
        {"a harbour opened with a fleet in it",
         [&] {
             OpenPort(free, at);
             MakeFleet(foreign, 43, ++number, 2);
         }},
        {"a second fleet come into the harbour", [&] { MakeFleet(player, 43, ++number, 1); }},
        {"the unit point moved away", [&] { free->SetUnitPoint(keptX + 3000, keptY); }},
        {"the unit point moved back", [&] { free->SetUnitPoint(keptX, keptY); }},
        {"the port moved away", [&] { free->SetPortPoint(keptX + 3000, keptY); }},
    };
    std::vector<CGXUnit*> near;
    for (const Row& row : rows) {
        playerpicking::UnitsNear(at, near);
        const std::vector<CGXUnit*> before = near;
        row.change();
        playerpicking::UnitsNear(at, near);
        EXPECT_NE(near, before) << row.why << ": the change shows at the point";
        EXPECT_EQ(near, UnitsNearByEveryProvince(at)) << row.why;
    }
    free->SetPortPoint(keptX, keptY);
}

TEST_F(Picking, TheBiggestArmyIsThePlayersLargestUnitThere)
{
    EXPECT_EQ(player->GetBiggestArmyAt(40), big);
    EXPECT_EQ(player->GetBiggestArmyAt(44), nullptr) << "a foreign stack has none of the player's";
    EXPECT_EQ(player->GetBiggestArmyAt(0), nullptr);
    EXPECT_EQ(player->GetBiggestArmyAt(2024), nullptr);
    CGXLandUnit* twin = MakeArmy(player, 40, ++number, 5000);
    EXPECT_EQ(player->GetBiggestArmyAt(40), big) << "the first found on ties";
    (void)twin;
}

}  // namespace
}  // namespace playertest
