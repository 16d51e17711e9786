// A small map for the right-click menus, the confirmations and the help
// texts: one province of each kind the picking tells apart, the player's
// army stack, a foreign army, a fleet in a harbour, a centre of trade and
// work under way, each in its own 100 x 100 box of the world.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ScreenFixture.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "nations/Construction.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Fortress.h"
#include "world/TradingPost.h"

namespace playertest {

// Builds its whole world in the constructor, on top of the map hooks, player slot and plain
// pictures that PlayerFixture sets up first. Each province gets a box, and pictures and status
// bars are then put at fixed world points or moved far off the map, so a test knows what lies
// under a point it passes through At. Provinces and the trade calculation hold raw pointers to
// objects owned here, so the destructor unhooks them before the members are freed and the base
// destructor clears the provinces.
class MenuScene : public ScreenFixture {
protected:
    static constexpr int Foreign = 8;
    // The provinces.
    static constexpr int Fields = 40, Capital = 41, Post = 42, Free = 43, Abroad = 44, Sea = 45, Harbour = 46,
                         Hidden = 47, Market = 48, Works = 50;

    // The far edges stop at 99 because IdAt counts both ends as inside: Box(1, 0) covers x 1100 to
    // 1199 and y 400 to 499, so neighbouring boxes share no point.
    static CRect Box(int column, int row)
    {
        return CRect(1000 + 100 * column, 400 + 100 * row, 1099 + 100 * column, 499 + 100 * row);
    }
    // The screen point of a world point.
    static CPoint At(int x, int y) { return Screen(x, y); }

    MenuScene()
    {
        // The boxes right of the side bar and below the status bar.
        CGameMapBase::SetFocus(1158, 566);
        foreign = Other(Foreign);
        Land(Fields, Box(0, 0), player);
        CProvince* home = Land(Capital, Box(1, 0), player);
        // The capital's picture in the box's corner: the rest of the box
        // is the province.
        home->cityX = 1180;
        home->cityY = 480;
        capital = std::make_unique<CGXCity>();
        capital->SetInProvince(Capital);
        capital->capital = 1;
        capital->SetPopulation(20000.0f);
        Place(capital->sprite, CPoint(1180, 480));
        player->m_nCapital = Capital;
        Land(Post, Box(2, 0), player);
        post = std::make_unique<CGXTradingPost>();
        CProvince::GetProvince(Post)->tradingPost = post.get();
        Land(Free, Box(3, 0));
        Land(Abroad, Box(4, 0), foreign);
        foreign->m_nCapital = Abroad;
        // The constant Sea hides the base method of the same name, so the call has to be
        // qualified.
        CProvince* sea = PlayerFixture::Sea(Sea, Box(0, 1));
        CProvince* harbour = Land(Harbour, Box(1, 1), player);
        Link(sea, harbour);
        // This point lies in the sea's box, x 1000 to 1099 and y 500 to 599, not in the harbour's
        // own, so the map lookup there gives Sea although the port belongs to Harbour.
        OpenPort(harbour, CPoint(1050, 550));
        // Land marks the province as discovered by the player, so the flag has to be cleared after
        // the call.
        Land(Hidden, Box(2, 1), foreign)->discoveredBy[K] = 0;
        Land(Market, Box(3, 1), player);
        Land(Works, Box(0, 2), player);
        const std::pair<int, const char*> names[] = {{Fields, "Fields"}, {Capital, "Toledo"}, {Post, "Outpost"},
                                                     {Free, "Wilds"},    {Abroad, "Abroad"},  {Sea, "Gulf"},
                                                     {Harbour, "Haven"}, {Hidden, "Beyond"},  {Market, "Fair"},
                                                     {Works, "Yards"}};
        for (const auto& [id, name] : names)
            CProvince::GetProvince(id)->SetName(name);

        // No bar point is given, so this unit's status bar goes to -5000, -5000 and only its
        // picture can be hit.
        big = MakeArmy(player, Fields, ++number, 6000);
        Place(big, CPoint(1060, 460));
        small = MakeArmy(player, Fields, ++number, 1000);
        Place(small, CPoint(1010, 410), CPoint(1010, 430));
        stranger = MakeArmy(foreign, Abroad, ++number, 3000);
        Place(stranger, CPoint(1410, 410), CPoint(1410, 430));
        fleet = MakeFleet(player, Harbour, ++number, 3);
        // The fleet's picture is kept off the map too, so it covers neither the port nor the
        // harbour's box.
        Place(fleet, CPoint(-5000, -5000));

        armyWork = new CGXConstruction(CGXConstruction::kArmy, 0x10, CDate(0, 0, 1510), Works, K, 1, true);
        Place(armyWork->sprite, CPoint(1020, 620));
        armyWork->bar.MoveTo(-5000, -5000);
        colonyWork = new CGXConstruction(CGXConstruction::kColony, 0x10, CDate(0, 0, 1510), Works, K, 1, true);
        Place(colonyWork->sprite, CPoint(1060, 660));
        colonyWork->bar.MoveTo(-5000, -5000);
        // From here the province's list is what frees both works: the base destructor deletes
        // every construction in the laid-out provinces.
        CProvince::GetProvince(Works)->constructions.Append(armyWork);
        CProvince::GetProvince(Works)->constructions.Append(colonyWork);

        savedCentres = CGXGame::_pCOTCalcProcess;
        centres = std::make_unique<CGXCOTCalcProcess>();
        CGXGame::_pCOTCalcProcess = centres.get();
        centre = std::make_unique<CGXCOT>();
        centre->location = Market;
        Place(centre->sprite, CPoint(0, 0));
        centres->cot[0] = centre.get();
        centres->count = 1;
        CProvince::GetProvince(Market)->cot = centre.get();
        const CPoint c = CGameMap::GetCenterPoint(Market);
        // Market's box runs from 1300, 500 to 1399, 599; halving the sums in integers gives the
        // centre 1349, 549, so the marker is 1350, 550.
        marker = CPoint(c.x + 1, c.y + 1);
    }
    ~MenuScene() override
    {
        if (player) {
            player->DeleteRightClickMenu();
            player->selection->DeSelectAll();
        }
        CProvince::GetProvince(Market)->cot = nullptr;
        // centre is declared after centres and so is destroyed first; without this the calculation
        // would be left holding a freed pointer.
        centres->cot[0] = nullptr;
        centres->count = 0;
        CGXGame::_pCOTCalcProcess = savedCentres;
        CProvince::GetProvince(Post)->tradingPost = nullptr;
        for (auto& [province, port] : ports) {
            port->ships.RemoveAll();
            CProvince::GetProvince(province)->port = nullptr;
        }
    }
    void OpenPort(CProvince* p, CPoint at)
    {
        auto port = std::make_unique<CGXPort>();
        Place(port.get(), at);
        p->port = port.get();
        p->coastal = 1;
        // The province id is kept beside the port so that the destructor can find the province and
        // clear its pointer.
        ports.emplace_back(p->id, std::move(port));
    }

    CGXCountry* foreign = nullptr;
    std::unique_ptr<CGXCity> capital;
    std::unique_ptr<CGXTradingPost> post;
    std::vector<std::pair<int, std::unique_ptr<CGXPort>>> ports;
    CGXConstruction *armyWork = nullptr, *colonyWork = nullptr;
    CGXLandUnit *big = nullptr, *small = nullptr, *stranger = nullptr;
    CGXNavalUnit* fleet = nullptr;
    CGXCOTCalcProcess* savedCentres = nullptr;
    std::unique_ptr<CGXCOTCalcProcess> centres;
    std::unique_ptr<CGXCOT> centre;
    // A world point, to be turned into a screen point with At.
    CPoint marker;
};

}  // namespace playertest
