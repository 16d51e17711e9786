// Monthly weather, winter by climate, discovery with linked river strips,
// and the province predicates.
#include <vector>

#include "SettlementFixture.h"
#include "ai/King.h"
#include "ai/Ministers.h"
#include "ai/Router.h"
#include "ai/ComputerPlayer.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using worldtest::SettlementFixture;

// These tests pin down the monthly weather, the winter months of each climate, how discovery
// spreads and is recorded, and the yes-or-no questions a province answers about itself and its
// neighbours. Weather has no hidden randomness here: date, province and owner decide it, so exact
// values can be expected. A test sets the clock and the province's fields first and then calls
// CalculateWeather, which writes the results back into the province. The later tests change
// owners, controllers and relations step by step, so their checks depend on the order of the
// lines.
class Weather : public SettlementFixture {
protected:
    CProvince& Plain(int id)
    {
        CProvince& p = P(id);
        // The owner is not reset, so an owner set earlier in a test still counts in the next
        // calculation.
        p.weather = p.winter = p.stormy = p.climate = 0;
        p.region = 12;
        return p;
    }
};

TEST_F(Weather, TheVectorsOfTheRule)
{
    gpTimer->SetDate(CDate(0, 0, 1500));
    struct Case {
        const char* why;
        int region, stormy;
        int weather, storm, winter;
    };
    const Case cases[] = {
        {"plain province", 12, 0, 5, 0, 1},
        {"Mediterranean", 44, 0, 0, 0, 1},
        {"stormy: t mod 100 is 0", 12, 1, 9, 1, 1},
    };
    for (const Case& c : cases) {
        CProvince& p = Plain(100);
        p.region = c.region;
        p.stormy = c.stormy;
        p.CalculateWeather();
        EXPECT_EQ(p.weather, c.weather) << c.why;
        EXPECT_EQ(p.storm, c.storm) << c.why;
        EXPECT_EQ(p.winter, c.winter) << c.why;
        // Both sprites are expected on frame 2 in every case, also where there is no storm.
        EXPECT_EQ(p.stormSprite->currentFrame, 2) << c.why;
        EXPECT_EQ(p.iceSprite->currentFrame, 2) << c.why;
    }
}

TEST_F(Weather, StormsAreSixToNineAndTheOwnerChangesTheWeather)
{
    for (int day = 0; day < 30; ++day) {
        gpTimer->SetDate(CDate(day, 4, 1600));
        CProvince& p = Plain(200);
        p.stormy = 1;
        p.CalculateWeather();
        if (p.storm) {
            EXPECT_GE(p.weather, 6);
            EXPECT_LE(p.weather, 9);
        }
    }
    gpTimer->SetDate(CDate(0, 0, 1500));
    CProvince& a = Plain(100);
    a.CalculateWeather();
    // The value is copied because a and b below are the same province 100, and the second
    // calculation overwrites it.
    const int unowned = a.weather;
    CProvince& b = Plain(100);
    b.owner = Country(3);
    b.CalculateWeather();
    EXPECT_NE(b.weather, unowned);  // s + 3 gives t / 2 one higher
}

TEST_F(Weather, WinterByClimate)
{
    // Climates 0, 5, 7 and 8 can have winter, each in its own months; the other six never do.
    for (int climate : {1, 2, 3, 4, 6, 9, 5, 8, 7, 0}) {
        bool winterMonth[12] = {};
        for (int month = 0; month < 12; ++month)
            for (int day = 0; day < 30; day += 3) {
                // Ten days are sampled per month, and the year moves with the day, from 1500 to
                // 1527, so that one unlucky date does not decide the month.
                gpTimer->SetDate(CDate(day, month, 1500 + day));
                CProvince& p = Plain(300);
                p.climate = climate;
                p.CalculateWeather();
                // One winter among the ten samples marks the month, which makes the check for
                // forbidden months strict.
                winterMonth[month] |= p.winter != 0;
            }
        for (int month = 0; month < 12; ++month) {
            bool allowed;
            switch (climate) {
            case 0: allowed = month <= 4 || month >= 9; break;
            case 5: allowed = month == 0 || month == 1 || month == 11; break;
            case 7: allowed = month <= 2 || month >= 10; break;
            case 8: allowed = month >= 5 && month <= 7; break;
            default: allowed = false;
            }
            // Only the forbidden months are checked for every climate, because an allowed month
            // may still turn out mild. Month 0 of climates 0 and 7 is the one place where a winter
            // must appear.
            if (!allowed)
                EXPECT_FALSE(winterMonth[month]) << "climate " << climate << " month " << month;
        }
        if (climate == 0 || climate == 7)
            EXPECT_TRUE(winterMonth[0]) << climate;
    }
}

TEST_F(Weather, DiscoveryKeepsTheFirstDateAndFollowsRiverStrips)
{
    CGXCountry* c = Country(3);
    gpTimer->SetDate(CDate(0, 0, 1500));
    P(10).linkedRivers[0] = 11;  // river strip
    P(10).linkedRivers[1] = 12;  // land: never through the link
    P(11).terrain = kTerrainRiver;
    // Without a check for provinces already discovered, 10 and 11 would call each other endlessly.
    P(11).linkedRivers[0] = 10;  // links back: not visited again
    P(10).SetDiscovered(3);
    gpTimer->SetDate(CDate(0, 0, 1501));
    P(10).SetDiscovered(3);
    EXPECT_EQ(P(10).discoveryDate, CDate(0, 0, 1500));
    // The two are 10 and the river strip 11; the second call for 10 adds no duplicate.
    EXPECT_EQ(c->m_knownProvinces.GetSize(), 2);
    EXPECT_TRUE(P(11).discoveredBy[3]);
    EXPECT_FALSE(P(12).discoveredBy[3]);
    EXPECT_EQ(P(10).knownToPlayer, 0);

    // A computer country's expansion minister hears of every call, the
    // province known already included, once its king is active: a land
    // province it hears of leaves its land exploration targets.
    auto* ai = new CGXAI(4);
    CGXCountry::_pCountry[4] = ai;
    P(10).SetDiscovered(4);  // the king has not started: nobody hears
    ai->Init();
    CAIExpansionMinister* minister = ai->GetKing()->GetExpansionMinister();
    ASSERT_NE(minister, nullptr);
    minister->GetLandExplorationTargets().Append(10);
    // Country 4 already knows province 10 from the call before Init, so this shows that a repeated
    // discovery still reaches the minister.
    P(10).SetDiscovered(4);
    EXPECT_FALSE(minister->GetLandExplorationTargets().Contains(10));
    // The slot is cleared before the delete, so the country table never holds a pointer to a
    // destroyed country.
    CGXCountry::_pCountry[4] = nullptr;
    delete ai;
    CAIRouter::TotalShutdown();
}

// Two machines may process one day's discoveries in other orders: the
// country's known provinces are the same list either way, in id order.
TEST_F(Weather, KnownProvincesAreInIdOrderWhateverTheOrderOfDiscovery)
{
    CGXCountry* first = Country(3);
    CGXCountry* second = Country(4);
    // Province 12 comes twice and must be listed once; plain appending would give 30, 12, 21, 5
    // instead of the sorted list.
    for (int id : {30, 12, 21, 12, 5})
        P(id).SetDiscovered(3);
    for (int id : {5, 21, 30, 12})
        P(id).SetDiscovered(4);
    const std::vector<int> expected = {5, 12, 21, 30};
    std::vector<int> a, b;
    for (int id : first->m_knownProvinces)
        a.push_back(id);
    for (int id : second->m_knownProvinces)
        b.push_back(id);
    EXPECT_EQ(a, expected);
    EXPECT_EQ(b, expected);
}

class Predicates : public SettlementFixture {};

TEST_F(Predicates, BuildingsAndColonies)
{
    CProvince& p = P(60);
    EXPECT_TRUE(p.IsColony());  // neither city nor trading post
    EXPECT_FALSE(p.HasShipyard());
    CGXCity city;
    city.SetPopulation(500);
    // Improvement 0 is the shipyard and 4 the courthouse; the barracks have another index and stay
    // absent.
    city.improvements[0] = city.improvements[4] = 1;
    p.city = &city;
    EXPECT_TRUE(p.IsColony());
    EXPECT_TRUE(p.HasShipyard());
    EXPECT_TRUE(p.HasCourthouse());
    EXPECT_FALSE(p.HasBarrack());
    CGXTradingPost post;
    p.tradingPost = &post;
    EXPECT_FALSE(p.IsColony());  // city and trading post: no colony
    p.tradingPost = nullptr;
    // A town of 500 is a colony and one of exactly 1000 no longer is.
    city.SetPopulation(1000);
    EXPECT_FALSE(p.IsColony());
    // City and trading post are locals that die before the fixture is torn down, so the province
    // must let go of both pointers.
    p.city = nullptr;
    for (int id : {251, 307, 357, 445, 732})
        EXPECT_TRUE(P(id).IsNavalChokePoint());
    EXPECT_FALSE(P(250).IsNavalChokePoint());
    CGXCountry* c = Country(3);
    c->m_nationalProvinces.Append(60);
    EXPECT_TRUE(p.IsNational(*c));
}

TEST_F(Predicates, NeighbourQuestions)
{
    CGXCountry* us = Country(3);
    CGXCountry* them = Country(4);
    CGXCountry* rebels = Country(339);
    CProvince& p = P(70);
    // The link goes one way: only province 70 learns of its neighbours, which is enough because
    // all questions are put to it.
    auto link = [&](int id) { p.AddNeighbor(Adjacent{id, 0, 0}); };
    // With an empty neighbour list the answer is true, not false.
    EXPECT_TRUE(p.IsAdjacentToNationalProvince(*us));  // no neighbours
    link(71);
    link(72);
    link(73);
    P(73).terrain = kTerrainSea;
    EXPECT_FALSE(p.IsBorder());  // unowned land neighbours of an unowned province
    P(71).owner = them;
    EXPECT_TRUE(p.IsBorder());
    P(71).owner = nullptr;
    P(73).owner = them;  // sea never counts
    EXPECT_FALSE(p.IsBorder());
    P(73).owner = nullptr;
    p.owner = us;
    EXPECT_TRUE(p.IsBorder());  // an unowned land neighbour of an owned province
    P(71).owner = P(72).owner = us;
    // The sea province 73 is unowned at this point, yet it does not make a border.
    EXPECT_FALSE(p.IsBorder());

    struct Case {
        const char* why;
        CGXCountry *owner72, *controller72;
        bool ownedOrControlled, ownerController, controlled, national, borderTo4;
    };
    // Province 71 is unowned and 73 is sea through the whole table, so the differences between
    // rows come from 72 alone.
    P(71).owner = nullptr;
    const Case cases[] = {
        {"owned and controlled", us, us, true, true, true, false, false},
        {"owned, controlled by them", us, them, true, false, false, false, false},
        {"theirs, controlled by us", them, us, true, false, true, true, true},
        {"unowned, controlled by us", nullptr, us, false, false, false, true, false},
        {"theirs", them, them, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        P(72).owner = c.owner72;
        P(72).controller = c.controller72;
        // An owner is needed for control to count: the unowned province controlled by us gives
        // false here and for IsAdjacentToControlled. IsAdjacentToNationalProvince is false in just
        // the two rows where we own 72, and IsBorderTo follows the owner, not the controller.
        EXPECT_EQ(p.IsAdjacentToOwnedOrControlled(*us), c.ownedOrControlled) << c.why;
        EXPECT_EQ(p.IsAdjacentToOwnerController(*us), c.ownerController) << c.why;
        EXPECT_EQ(p.IsAdjacentToControlled(*us), c.controlled) << c.why;
        EXPECT_EQ(p.IsAdjacentToNationalProvince(*us), c.national) << c.why;
        EXPECT_EQ(p.IsBorderTo(4), c.borderTo4) << c.why;
    }

    P(72).owner = them;
    EXPECT_FALSE(p.HasAdjacentEnemyOrCB(*us));
    // War is read from our relation to country 4, while the permanent casus belli below sits in
    // their relation to country 3. Each is cleared again so that the next check stands on one
    // cause only.
    us->m_pDiplomacy->relation[4].atWar = 1;
    EXPECT_TRUE(p.HasAdjacentEnemyOrCB(*us));
    us->m_pDiplomacy->relation[4].atWar = 0;
    them->m_pDiplomacy->relation[3].permanentCB = 1;
    EXPECT_TRUE(p.HasAdjacentEnemyOrCB(*us));
    them->m_pDiplomacy->relation[3].permanentCB = 0;
    P(72).owner = rebels;
    EXPECT_TRUE(p.HasAdjacentEnemyOrCB(*us));  // rebels are enemies of all
    // Country 3 is us: a country is not its own enemy.
    EXPECT_FALSE(us->IsEnemy(3));
}

}  // namespace
