// The computer players' rules that name countries, provinces, regions and
// goods by number, on the grand campaign the data build writes: the
// campaign carries what each rule reads, and the rule does what it should
// there.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../session/game/GameFixture.h"
#include "WorldChecks.h"
#include "ai/King.h"
#include "foundation/Fatal.h"
#include "ai/ComputerPlayer.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Scheduler.h"
#include "world/Goods.h"
#include "world/Province.h"

namespace {

class GrandCampaign : public sessiontest::GameFixture {
protected:
    GrandCampaign()
    {
        ClearCountryControl();
        try {
            new CGXGame("Scenarios/campaign1419.gxg", 42);
        } catch (const CFatalError& e) {
            ADD_FAILURE() << e.what();
        }
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
    }
    static CGXAI* Slot(int slot)
    {
        return slot > 0 && slot < CGXCountry::kSlots ? dynamic_cast<CGXAI*>(CGXCountry::_pCountry[slot]) : nullptr;
    }
    static CProvince* Map(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }
    // The first land province with the test, in id order; 0 without one.
    template <class Test>
    static int FirstLand(Test test)
    {
        for (int id = 1; id < 2020; ++id)
            if (CProvince* p = Map(id); p && p->IsLand() && test(*p))
                return id;
        return 0;
    }
};

// Every country a rule names by its slot plays in the grand campaign.
TEST_F(GrandCampaign, HoldsEveryCountryTheRulesName)
{
    ASSERT_TRUE(gpGame && CGXGame::InGame());
    struct Named {
        int slot;
        const char* tag;
        const char* rule;
    };
    const Named named[] = {
        {1, "ENG", "sea power"},    {2, "FRA", "sea power"},       {4, "HOL", "sea power"},
        {8, "SPA", "sea power, the western zone"},                  {10, "TUR", "galleys"},
        {11, "VEN", "galleys, naval weight"},                        {22, "KNI", "galleys"},
        {26, "GEN", "galleys, naval weight"},                        {5, "POR", "naval weight, the eastern zone"},
        {7, "RUS", "Siberia"},      {82, "GEO", "the strait's holder"}, {54, "STE", "destined for collapse"},
        {136, "TIM", "destined for collapse"},
    };
    for (const Named& n : named) {
        CGXAI* c = Slot(n.slot);
        ASSERT_NE(c, nullptr) << n.tag << " (" << n.rule << ")";
        EXPECT_EQ(c->GetTag(), std::string(n.tag)) << n.slot;
        EXPECT_FALSE(c->m_ownedProvinces.IsEmpty()) << n.tag;
        EXPECT_TRUE(c->HasKing()) << n.tag;
    }
    EXPECT_NE(Map(357), nullptr);
    EXPECT_NE(FirstLand([](const CProvince& p) { return p.region == 13; }), 0) << "Siberia";
}

// The galley powers of the Mediterranean (slots 10, 11, 22, 26) want twice
// their ships in galleys and half in warships; everyone else no galleys.
TEST_F(GrandCampaign, TheGalleyPowersWantGalleysAndNobodyElse)
{
    const std::set<int> galleyPowers = {10, 11, 22, 26};
    int withGalleys = 0;
    for (CGXCountry* c : worldchecks::RealCountries()) {
        auto* ai = dynamic_cast<CGXAI*>(c);
        if (!ai || !ai->HasKing())
            continue;
        ai->m_fTreasury = 1.0e6f;
        CAIKing& king = *ai->GetKing();
        king.CalcWantedTroops();
        const int w = king.GetWantedTroops(CAIKing::kWantedWarships);
        const int g = king.GetWantedTroops(CAIKing::kWantedGalleys);
        if (galleyPowers.count(ai->GetCountryID())) {
            // galleys = 2 x ships, warships = ships / 2
            EXPECT_TRUE(g == 4 * w || g == 4 * w + 2) << ai->GetTag() << ": " << w << " warships, " << g << " galleys";
            withGalleys += g > 0;
        } else {
            EXPECT_EQ(g, 0) << ai->GetTag();
        }
    }
    EXPECT_GE(withGalleys, 2) << "the galley powers of the campaign want galleys";
}

// The two countries destined for collapse tolerate only their own faith,
// at 5, whatever their provinces believe.
TEST_F(GrandCampaign, TheCountriesDestinedForCollapseTolerateOnlyTheirOwnFaith)
{
    for (int slot : {54, 136}) {
        CGXAI* c = Slot(slot);
        ASSERT_NE(c, nullptr) << slot;
        ASSERT_TRUE(CGXCountry::IsDestinedForCollapse(slot));
        c->GetKing()->DetermineReligionTolerance();
        gEventScheduler.ProcessAll();
        gEventScheduler.EmptyExternalList();
        const int state = c->GetReligion();
        for (int r = 0; r < 11; ++r) {
            if (r == GXRELIGION_COUNTERREFORM && state == GXRELIGION_CATHOLIC)
                continue;  // follows the catholic value
            EXPECT_FLOAT_EQ(c->m_religion.tolerance[r], r == state ? 5.0f : 0.0f) << c->GetTag() << " faith " << r;
        }
    }
}

// The line of demarcation divides every land beyond Europe between the two
// crowns, and Europe is neither's: Africa and the Indies lie east of it
// (Portugal's, slot 5), as do Brazil's east and Asia up to the line's other
// half; the west of the Americas and the Pacific are Spain's (slot 8). A
// crown bound to its zone finds free land in both halves of the world.
TEST_F(GrandCampaign, TheLineOfDemarcationDividesTheLandsBeyondEurope)
{
    int zones[3] = {0, 0, 0};
    for (int id = 1; id < 2020; ++id) {
        const CProvince* p = Map(id);
        if (!p || !p->IsLand())
            continue;
        const int a = p->demarcationA != 0, b = p->demarcationB != 0;
        if (p->continent == 2) {
            EXPECT_EQ(a + b, 0) << "province " << id << " of Europe";
            continue;
        }
        EXPECT_EQ(a + b, 1) << "province " << id << " of continent " << p->continent;
        if (p->continent == 5)
            EXPECT_EQ(b, 1) << "province " << id << " of Africa";
        ++zones[a ? 1 : b ? 2 : 0];
    }
    EXPECT_GT(zones[1], 100) << "Spain's half";
    EXPECT_GT(zones[2], 100) << "Portugal's half";
    EXPECT_NE(FirstLand([](const CProvince& p) { return p.continent == 1 && p.demarcationB; }), 0) << "Brazil's east";
    EXPECT_NE(FirstLand([](const CProvince& p) { return p.continent == 3 && p.demarcationB; }), 0) << "Asia";
}

// Where the computer may send colonists and traders: Spain only west of
// the line of demarcation, Portugal only east of it, Russia only into
// Siberia next to its land (until it holds marked provinces), Georgia only
// next to its land and, while another holds the strait, only as its friend.
// Each province is one the country's own rules would take (free land by
// the sea, known to it).
TEST_F(GrandCampaign, TheDestinationsBoundToPartsOfTheWorld)
{
    CGXAI* spa = Slot(8);
    CGXAI* por = Slot(5);
    CGXAI* rus = Slot(7);
    CGXAI* geo = Slot(82);
    ASSERT_TRUE(spa && por && rus && geo);
    auto freeCoast = [](const CProvince& p) { return p.coastal && !p.owner && !p.city && !p.tradingPost; };
    const int west = FirstLand([&](const CProvince& p) { return p.demarcationA != 0 && freeCoast(p); });
    const int east = FirstLand([&](const CProvince& p) { return p.demarcationB != 0 && freeCoast(p); });
    const int siberia = FirstLand([&](const CProvince& p) { return p.region == 13 && freeCoast(p); });
    ASSERT_TRUE(west && east && siberia);
    for (int id : {west, east, siberia})
        for (CGXAI* c : {spa, por, rus, geo})
            Map(id)->discoveredBy[c->GetCountryID()] = 1;
    ASSERT_EQ(spa->CGXCountry::IsPossibleColonistDestination(east), 1) << "a country could go there";
    EXPECT_EQ(spa->IsPossibleColonistDestination(west), 1);
    EXPECT_EQ(spa->IsPossibleColonistDestination(east), 0);
    EXPECT_EQ(por->IsPossibleColonistDestination(east), 1);
    EXPECT_EQ(por->IsPossibleColonistDestination(west), 0);
    EXPECT_EQ(spa->IsPossibleTraderDestination(east), 0) << "traders too";

    ASSERT_FALSE(rus->m_bHoldsMarkedProvinces);
    EXPECT_EQ(rus->IsPossibleColonistDestination(siberia), 0) << "not next to Russia's land";
    EXPECT_EQ(rus->IsPossibleColonistDestination(west), 0);
    rus->m_bHoldsMarkedProvinces = 1;
    EXPECT_EQ(rus->IsPossibleColonistDestination(siberia), 1);

    // Georgia: a free province by the sea made its neighbour.
    CProvince* next = Map(west);
    CProvince* home = Map(*geo->m_ownedProvinces.Begin());
    next->AddNeighbor({home->id, 0, 0});
    CProvince* strait = Map(357);
    CGXCountry* saved = strait->owner;
    strait->owner = spa;
    geo->m_pDiplomacy->GetRelation(8).SetValue(99.0f);
    EXPECT_EQ(geo->IsPossibleColonistDestination(next->id), 0) << "Spain holds the strait, no friend of ours";
    geo->m_pDiplomacy->GetRelation(8).SetValue(100.0f);
    EXPECT_EQ(geo->IsPossibleColonistDestination(next->id), 1);
    EXPECT_EQ(geo->IsPossibleColonistDestination(east), 0) << "not next to Georgia";
    strait->owner = saved;
}

// The manufactory rules weigh goods 1 to 17: each is produced somewhere in
// the countries' land.
TEST_F(GrandCampaign, TheCountriesProduceEveryGoodTheManufactoriesWeigh)
{
    std::set<int> made;
    for (CGXCountry* c : worldchecks::RealCountries())
        for (int id : c->m_ownedProvinces)
            if (const CProvince* p = Map(id); p && p->GetGoodsProduced())
                made.insert(p->GetGoodsProduced()->type);
    for (int type = 1; type <= 17; ++type)
        EXPECT_TRUE(made.count(type)) << "no country produces goods of type " << type;
}

}  // namespace
