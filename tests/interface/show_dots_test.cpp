// The minimap's dot overlay: the war dots of mode 0, the snapshots of the
// filter modes, the hint mode's coloured dots, and the return to mode 0 ten
// game days after a filter was chosen (through the player's type-350
// event).
#include <memory>

#include <gtest/gtest.h>

#include <vector>

#include "../military/UnitMaker.h"
#include "InterfaceFixture.h"
#include "interface/Interface.h"
#include "map/ShowDots.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "windows/Player.h"
#include "session/Scheduler.h"
#include "session/SessionHooks.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/ProvinceHoldings.h"

namespace {

using uitest::InterfaceTest;

std::vector<CPoint> gDotsAt;

class ShowDotsTest : public InterfaceTest {
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        StartGame();
        CGameMap::InitProvinceSlots();
        gDotsAt.clear();
        // Every dot lands on one minimap point; the world points asked for
        // tell which provinces got one.
        CGameMap::hooks.worldToMinimap = [](int x, int y) {
            gDotsAt.push_back(CPoint(x, y));
            return CPoint(100, 100);
        };
    }
    void TearDown() override
    {
        CGameMap::hooks.worldToMinimap = nullptr;
        ShowDotsQueries::CanWeSendColonists = nullptr;
        ShowDotsQueries::CanWeSendTraders = nullptr;
        gEventScheduler.Erase();
        CGameMap::ShutDownProvinceSlots();
        InterfaceTest::TearDown();
    }
    static CProvince& P(int id) { return CGameMapProvince::Province[id]; }
    static void Discover(int id) { P(id).discoveredBy[gpPlayer->GetCountryID()] = 1; }
    // The provinces whose centres got a dot, in drawing order.
    static std::vector<int> DrawnProvinces(CShowDots& dots, std::vector<int> candidates)
    {
        gDotsAt.clear();
        dots.Draw(kDrawPassMap);
        std::vector<int> out;
        for (const CPoint& at : gDotsAt)
            for (int id : candidates)
                if (CGameMap::GetCenterPoint(id) == at) {
                    out.push_back(id);
                    break;
                }
        EXPECT_EQ(out.size(), gDotsAt.size()) << "a dot at a point that is no candidate's centre";
        return out;
    }
    static std::vector<int> Provinces(const CShowDots& dots)
    {
        std::vector<int> out;
        for (int entry : dots.GetDots())
            out.push_back(entry);
        return out;
    }
};

TEST_F(ShowDotsTest, WarDotsMarkOccupiedFoughtOverAndBesiegedProvincesTheCountryKnows)
{
    CGXCountry enemy(7);
    CGXCountry* us = gpPlayer;
    // 10: ours, occupied by the enemy. 11: the same, but not discovered.
    // 12: ours and quiet. 13: the enemy's, occupied by us. 14: the enemy's,
    // not ours at all, occupied by a third party.
    P(10).owner = us, P(10).controller = &enemy;
    P(11).owner = us, P(11).controller = &enemy;
    P(12).owner = us, P(12).controller = us;
    P(13).owner = &enemy, P(13).controller = us;
    P(14).owner = &enemy, P(14).controller = nullptr;
    for (int id : {10, 12, 13, 14})
        Discover(id);
    CShowDots dots(gpPlayer);
    EXPECT_EQ(dots.GetMode(), 0);

    // At peace nothing is marked.
    gpPlayer->m_pDiplomacy->m_bAtWar = 0;
    EXPECT_TRUE(DrawnProvinces(dots, {10, 11, 12, 13, 14}).empty());

    gpPlayer->m_pDiplomacy->m_bAtWar = 1;
    EXPECT_EQ(DrawnProvinces(dots, {10, 11, 12, 13, 14}), (std::vector<int>{10, 13}));
    for (int id : {10, 11, 12, 13, 14})
        P(id).owner = P(id).controller = nullptr;
}

TEST_F(ShowDotsTest, FilterModesTakeASnapshotOfThePlayersUnitsAndRules)
{
    std::unique_ptr<CGXUnit> army(MakeArmy(nullptr, 10, 1, 1000.0f, 0, 0, false));
    std::unique_ptr<CGXUnit> explorerArmy(MakeArmy(nullptr, 13, 2, 1000.0f, 0, 0, false));
    GiveLeader(explorerArmy.get(), GXLEADER_EXPLORER);
    std::unique_ptr<CGXNavalUnit> troopFleet(MakeFleet(nullptr, 11, 3, 1.0f, 0, 0, false));
    Embark(troopFleet.get(), 4, 1000.0f);
    std::unique_ptr<CGXUnit> emptyFleet(MakeFleet(nullptr, 12, 5, 1.0f, 0, 0, false));
    std::unique_ptr<CGXUnit> conquistadorFleet(MakeFleet(nullptr, 14, 6, 1.0f, 0, 0, false));
    GiveLeader(conquistadorFleet.get(), GXLEADER_CONQUISTADOR);
    // The country's unit list holds armies and fleets alike; the set sorts
    // them by kind.
    for (CGXUnit* u : {army.get(), static_cast<CGXUnit*>(troopFleet.get()), explorerArmy.get(), emptyFleet.get(),
                       conquistadorFleet.get()})
        gpPlayer->m_units.Append(u);

    struct Case {
        int mode;
        std::vector<int> provinces;
    } cases[] = {
        {1, {10, 11, 13}},      // armies, and fleets with troops on board
        {2, {11, 12, 14}},      // every fleet
        {3, {14}},              // led by a conquistador
        {4, {13}},              // led by an explorer
        {7, {}},                // no colonist rule yet: nothing
        {8, {}},                // no trader rule yet: nothing
        {10, {}},               // the neighbour mode starts empty
        {42, {}},               // a mode nothing fills
    };
    CShowDots dots(gpPlayer);
    for (const Case& c : cases) {
        dots.SetMode(c.mode);
        EXPECT_EQ(dots.GetMode(), c.mode);
        EXPECT_EQ(Provinces(dots), c.provinces) << "mode " << c.mode;
    }

    // A fleet built after the snapshot shows at the next SetMode only.
    dots.SetMode(2);
    std::unique_ptr<CGXUnit> newFleet(MakeFleet(nullptr, 15, 7, 1.0f, 0, 0, false));
    gpPlayer->m_units.Append(newFleet.get());
    EXPECT_EQ(Provinces(dots), (std::vector<int>{11, 12, 14}));
    dots.SetMode(2);
    EXPECT_EQ(Provinces(dots), (std::vector<int>{11, 12, 14, 15}));
    EXPECT_EQ(DrawnProvinces(dots, {11, 12, 14, 15}), (std::vector<int>{11, 12, 14, 15}));

    // With the colonist rule, mode 7 marks the discovered provinces it allows.
    ShowDotsQueries::CanWeSendColonists = [](CGXCountry&, int id) { return id == 20 || id == 21; };
    Discover(20);
    dots.SetMode(7);
    EXPECT_EQ(Provinces(dots), (std::vector<int>{20}));
    gpPlayer->m_units.RemoveAll();
}

TEST_F(ShowDotsTest, UnitListsMarkOnlyDiscoveredProvincesAndNeighboursOnlyInModeTen)
{
    std::unique_ptr<CGXUnit> army(MakeArmy(nullptr, 10, 1, 1000.0f, 0, 0, false));
    std::unique_ptr<CGXUnit> fleet(MakeFleet(nullptr, 11, 2, 1.0f, 0, 0, false));
    std::unique_ptr<CGXNavalUnit> transport(MakeFleet(nullptr, 12, 3, 1.0f, 0, 0, false));
    Embark(transport.get(), 4, 1000.0f);
    Embark(transport.get(), 5, 1000.0f);
    std::unique_ptr<CGXUnit> hiddenArmy(MakeArmy(nullptr, 13, 6, 1000.0f, 0, 0, false));
    for (int id : {10, 11, 12})
        Discover(id);
    CGXUnitList list;
    for (CGXUnit* u : {army.get(), fleet.get(), static_cast<CGXUnit*>(transport.get()), hiddenArmy.get()})
        list.Append(u);
    CShowDots dots(gpPlayer);
    dots.SetMode(CShowDots::kModeHint);
    dots.ShowArmies(&list, kDotRed);
    dots.ShowNavies(&list, kDotPink);
    dots.ShowTransports(&list, kDotRed);
    EXPECT_EQ(Provinces(dots), (std::vector<int>{10, 11 + 65536, 12 + 65536, 12}));

    // Neighbours are added only in mode 10.
    CProvince& p = P(10);
    ASSERT_GT(p.neighborCount, 0);
    dots.ShowNeighbors(10);
    EXPECT_EQ(dots.GetDots().GetSize(), 4);
    dots.SetMode(CShowDots::kModeNeighbours);
    dots.ShowNeighbors(10);
    dots.ShowNeighbors(CGameMapProvince::kSaved);
    EXPECT_EQ(dots.GetDots().GetSize(), p.neighborCount);
    EXPECT_EQ(*dots.GetDots().begin(), p.neighbors[0].id);
}

TEST_F(ShowDotsTest, HintDotsKeepTheirColourAndUnknownColoursAreRefused)
{
    CShowDots dots(gpPlayer);
    dots.SetMode(CShowDots::kModeHint);
    EXPECT_TRUE(dots.GetDots().IsEmpty());
    dots.AddProvinceID(12, kDotPink);
    dots.AddProvinceID(12, static_cast<ShowDotsColor>(2));
    dots.AddProvinceID(CGameMapProvince::kSaved, kDotRed);
    dots.AddProvinceID(-1, kDotRed);
    EXPECT_EQ(Provinces(dots), (std::vector<int>{12 + 65536}));

    SetBackBuffer(kWidth, kHeight, 0);
    EXPECT_EQ(DrawnProvinces(dots, {12}), (std::vector<int>{12}));
    // The dot's top-left corner lies on the minimap point; its corner pixels
    // are transparent.
    EXPECT_EQ(Pixel(101, 101), CVideo::TrueToHigh(255, 128, 192));
    EXPECT_EQ(Pixel(100, 100), 0);
    dots.SetMode(CShowDots::kModeHint);
    dots.AddProvinceID(12, kDotRed);
    dots.Draw(kDrawPassMap);
    EXPECT_EQ(Pixel(101, 101), CVideo::TrueToHigh(255, 0, 0));
}

TEST_F(ShowDotsTest, AFilterShowsForTenGameDays)
{
    InstallEventRouting();
    // Events to the player's country reach the player object.
    SessionHooks::SetCountryLookup([](uint32_t number) -> CGXStaticObject* {
        return gpPlayer && number == static_cast<uint32_t>(gpPlayer->GetCountryID()) ? gpPlayer : nullptr;
    });
    gpInterface = new CInterface;
    gpInterface->showDots = new CShowDots(gpPlayer);
    ASSERT_EQ(gpPlayer->GetShowDots(), gpInterface->showDots);
    CShowDots& dots = *gpPlayer->GetShowDots();
    const CDate start(0, 3, 1500);
    gpTimer->SetDate(start);
    dots.SetMode(2);
    dots.ShowNothingSoon();
    ASSERT_EQ(gEventScheduler.GetSize(), 1u);

    CDate day = start;
    day.AddDays(9);
    gpTimer->SetDate(day);
    gEventScheduler.ProcessAll();
    EXPECT_EQ(dots.GetMode(), 2);
    day.AddDays(1);
    gpTimer->SetDate(day);
    gEventScheduler.ProcessAll();
    EXPECT_EQ(dots.GetMode(), 0);
    EXPECT_TRUE(gEventScheduler.IsEmpty());
}

}  // namespace
