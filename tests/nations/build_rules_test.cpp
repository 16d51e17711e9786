// What a country may raise, where, at what price and in what time.
#include <gtest/gtest.h>

#include "../world/province/ProvinceFixture.h"
#include "nations/Country.h"
#include "windows/Player.h"
#include "world/City.h"

namespace worldtest {
namespace {

// A country whose recruitment limit and troop points already in use are set
// by the test, so that the rules on top of them can be read directly.
class Recruiter : public CGXCountry {
public:
    explicit Recruiter(CGXCountryID id) : CGXCountry(id) {}
    // Province and technology are ignored here, so a table row can give any limit directly. The
    // tests of the real limit use a plain country or the tutorial one instead.
    int GetProvincialLimit(int) const override { return limit; }
    int GetProvincialLimitAlreadyUsed(int) override { return used; }
    int limit = 0;
    int used = 0;
};

// Checks prices, build times, amounts available and the yes-or-no answers for armies and fleets.
// MakeRecruiter supplies a country rich in money, manpower and technology, and a test then lowers
// the one thing it is about. Tests that go through tables build the country anew for each row and
// remove it with Drop, so no row sees the changes of the one before.
class BuildRules : public ProvinceFixture {
protected:
    ~BuildRules() override
    {
        // Provinces merely point at their ports; the fixture owns them and frees them here.
        for (CGXPort* p : ports)
            delete p;
    }

    // The limit starts at 0, which allows no troops and no ships, so tests of amounts must raise
    // it after this call. The latest city is kept in the city member for changing its
    // improvements.
    Recruiter* MakeRecruiter(int id, int province)
    {
        auto* c = new Recruiter(id);
        CGXCountry::_pCountry[id] = c;
        c->m_nCapital = province;
        c->m_fManpower = 10.0f;
        c->m_fTreasury = 1000.0f;
        c->m_pTechnology->land.level = 10;
        c->m_pTechnology->naval.level = 10;
        Own(province, c);
        city = City(province, 20000);
        return c;
    }

    // The country and its city go; the province is free again.
    void Drop(CGXCountry* c)
    {
        // Province 20 is fixed here, so Drop fits just those countries that were made in that
        // province.
        P(20).owner = P(20).controller = nullptr;
        // The slot is emptied before the country is deleted, so no lookup by number can find a
        // freed one.
        CGXCountry::_pCountry[c->GetCountryID()] = nullptr;
        delete c;
        city = nullptr;
    }

    void GivePort(int province)
    {
        auto* port = new CGXPort;
        ports.push_back(port);
        P(province).port = port;
    }

    std::vector<CGXPort*> ports;
    CGXCity* city = nullptr;
};

TEST_F(BuildRules, UnitPrices)
{
    struct Case {
        const char* what;
        int control;
        int difficulty;
        float inflation;
        int land, quality, serfdom;
        int infantry, unmodifiedInfantry;
    };
    const Case cases[] = {
        {"plain computer", kControlComputer, 2, 0.0f, 5, 5, 5, 9, 9},
        {"inflation 0.25: 11.25 truncated", kControlComputer, 2, 0.25f, 5, 5, 5, 11, 11},
        {"negative inflation counts as none", kControlComputer, 2, -0.5f, 5, 5, 5, 9, 9},
        {"human at difficulty 0 pays 2 less", kControlLocalHuman, 0, 0.0f, 5, 5, 5, 7, 7},
        {"remote human at difficulty 4 pays 2 more", kControlRemoteHuman, 4, 0.0f, 5, 5, 5, 11, 11},
        {"computer ignores the difficulty", kControlComputer, 0, 0.0f, 5, 5, 5, 9, 9},
        {"policy lowers the price", kControlComputer, 2, 0.0f, 10, 0, 10, 2, 9},
        {"never below 1", kControlLocalHuman, 0, 0.0f, 10, 0, 10, 1, 7},
    };
    // Worked rows: inflation gives 9 x 1.25 = 11.25, cut to 11. The policy 10, 0, 10 takes 7 off,
    // leaving 2 of 9. A human at difficulty 0 starts from 7, so the same policy would reach 0 and
    // is held at 1. The unmodified price leaves out the policy but keeps difficulty and inflation,
    // hence 9 and 7 in those rows.
    for (const Case& k : cases) {
        // Control is looked up by slot number, so it must be set for slot 5 although the country
        // below is never entered in the country table.
        gCountryControl[5] = k.control;
        settings->SetWord(CSettings::kWordDifficulty, k.difficulty);
        CGXCountry c(5);
        c.m_fInflation = k.inflation;
        c.m_pPolicy->slider[CGXDomesticPolicy::kLand] = k.land;
        c.m_pPolicy->slider[CGXDomesticPolicy::kQuality] = k.quality;
        c.m_pPolicy->slider[CGXDomesticPolicy::kSerfdom] = k.serfdom;
        EXPECT_EQ(c.GetInfantryBuildCost(), k.infantry) << k.what;
        EXPECT_EQ(c.GetInfantryBuildUnmodifiedCost(), k.unmodifiedInfantry) << k.what;
        // The price calls write a negative inflation back to the country as 0, so they are not
        // pure reads.
        EXPECT_GE(c.m_fInflation, 0.0f) << k.what;
    }
    // The last row left a human at difficulty 0 behind, which would lower the base prices checked
    // next.
    gCountryControl[5] = kControlComputer;
    settings->SetWord(CSettings::kWordDifficulty, 2);
    CGXCountry c(5);
    // At the neutral policy the six prices are the base prices.
    const int prices[] = {c.GetInfantryBuildCost(), c.GetCavalryBuildCost(), c.GetArtilleryBuildCost(),
                          c.GetWarshipsBuildCost(), c.GetGalleysBuildCost(), c.GetTransportsBuildCost()};
    const int expected[] = {9, 21, 30, 50, 10, 15};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(prices[i], expected[i]) << i;
    c.m_fInflation = 0.5f;
    EXPECT_EQ(c.GetWarshipsBuildUnmodifiedCost(), 75);
    EXPECT_EQ(c.GetTransportsBuildUnmodifiedCost(), 22);  // 22.5
}

TEST_F(BuildRules, ForcePricesTimesAndAffordability)
{
    CGXCountry c(5);
    c.m_pTechnology->naval.level = 0;
    // A part of a regiment is priced pro rata; whole regiments decide what
    // the treasury must hold.
    EXPECT_FLOAT_EQ(c.GetBuildArmyCost(1500, 1000, 15), 13.5f + 21.0f + 45.0f);
    // The arguments run warships, galleys, transports, at 50, 10 and 15 each.
    EXPECT_FLOAT_EQ(c.GetBuildFleetCost(1, 2, 3), 50.0f + 20.0f + 45.0f);
    // The treasury equals the price of one regiment of each arm, so the checks below sit exactly
    // on the limit: a price equal to the treasury is still affordable.
    c.m_fTreasury = 60.0f;
    EXPECT_TRUE(c.CanAffordArmy(1999, 1000, 19));   // 9 + 21 + 30
    EXPECT_FALSE(c.CanAffordArmy(2000, 1000, 19));  // 18 + 21 + 30
    // 50 + 10 is exactly the 60 in the treasury; with a transport instead of the galley it would
    // be 65.
    EXPECT_TRUE(c.CanAffordFleet(1, 1, 0));
    EXPECT_FALSE(c.CanAffordFleet(1, 0, 1));
    c.m_fTreasury = -1.0f;
    // Even an order that costs nothing is refused while the treasury is in debt.
    EXPECT_FALSE(c.CanAffordArmy(0, 0, 0));

    EXPECT_EQ(c.GetInfantryBuildTime(), CDate(0, 2, 0));
    EXPECT_EQ(c.GetTransportsBuildTime(), CDate(0, 6, 0));
    const int era = c.GetNavalEra();
    // A warship takes nine months plus the naval era, which is read from the country so that the
    // test does not fix its value.
    EXPECT_EQ(c.GetWarshipsBuildTime(), CDate(0, 9 + era, 0));
    // Times of the arms add up, in days with months of 30. Infantry takes 60, which leaves 120 for
    // artillery, and adding cavalry brings 90 more, 270 in all.
    EXPECT_EQ(c.GetBuildTime(SLandForce{1, 0, 1}), 180);
    EXPECT_EQ(c.GetBuildTime(SLandForce{1, 1, 1}), 270);
    EXPECT_EQ(c.GetBuildTime(SLandForce{}), 0);
    EXPECT_EQ(c.GetBuildTime(SNavalForce{1, 1, 1}), (9 + era) * 30 + 150 + 180);
    // Two transports take as long as the one in the line above: the time depends on which kinds
    // are ordered, not on how many.
    EXPECT_EQ(c.GetBuildTime(SNavalForce{0, 0, 2}), 180);
}

TEST_F(BuildRules, AvailabilityInAProvince)
{
    struct Case {
        const char* what;
        int limit, used;
        float manpower;
        bool barrack, shipyard;
        int infantry, cavalry, artillery, ships;
    };
    const Case cases[] = {
        {"barrack doubles after the division for infantry, before it for cavalry", 2500, 0, 10.0f, true, false,
         4000, 5000, 50, 1},
        {"no barrack; a limit under 5000 still gives one ship", 2500, 0, 10.0f, false, false, 2000, 2000, 20, 1},
        {"manpower 2.9 allows two regiments; ships do not care", 50000, 0, 2.9f, false, false, 2000, 2000, 20, 10},
        {"regiments under way count against the province", 5000, 2500, 10.0f, false, false, 3000, 3000, 30, 0},
        {"shipyard with a limit of 300 gives one ship", 300, 0, 10.0f, false, true, 0, 0, 0, 1},
        {"a small limit counts as one ship", 300, 0, 10.0f, false, false, 0, 0, 0, 1},
        {"limit 0 gives nothing, shipyard or not", 0, 0, 10.0f, true, true, 0, 0, 0, 0},
        {"troop points under way count for both", 20000, 5000, 10.0f, false, false, 5000, 5000, 50, 3},
        {"more used than the limit is never negative", 1000, 9000, 10.0f, false, false, 0, 0, 0, 0},
    };
    // Worked rows: a limit of 2500 with a barrack gives 2 x 2 = 4 infantry regiments but 5000 /
    // 1000 = 5 of cavalry. With 20000 and 5000 in use, the province leaves 15 regiments and the
    // manpower 10 - 5 = 5, and the smaller counts; ships get 15000 / 5000 = 3. With 5000 and 2500
    // in use, whole regiments are subtracted, 5 - 2 = 3, while the 2500 left is too little for a
    // ship.
    for (const Case& k : cases) {
        Recruiter* c = MakeRecruiter(5, 20);
        c->limit = k.limit;
        c->used = k.used;
        c->m_fManpower = k.manpower;
        // Improvement 0 is the shipyard and 1 the barrack.
        city->improvements[0] = k.shipyard ? 1 : 0;
        city->improvements[1] = k.barrack ? 1 : 0;
        EXPECT_EQ(c->GetAvailableInfantry(20), k.infantry) << k.what;
        EXPECT_EQ(c->GetAvailableCavalry(20), k.cavalry) << k.what;
        EXPECT_EQ(c->GetAvailableArtillery(20), k.artillery) << k.what;
        EXPECT_EQ(c->GetAvailableWarships(20), k.ships) << k.what;
        EXPECT_EQ(c->GetAvailableGalleys(20), k.ships) << k.what;
        EXPECT_EQ(c->GetAvailableTransports(20), k.ships) << k.what;
        // Without the technology for artillery none is available.
        c->m_pTechnology->land.level = 0;
        EXPECT_EQ(c->GetAvailableArtillery(20), 0) << k.what;
        Drop(c);
    }
}

TEST_F(BuildRules, ProvincialLimitOfTheProvince)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    P(20).religion = c->GetReligion();
    P(20).income = 5;
    City(20, 20000);
    const int full = static_cast<int>(P(20).GetProvinceTax() * 1000.0f);
    // Guards the comparisons below: with a full limit of 0, half and whole would be equal and
    // prove nothing.
    ASSERT_GT(full, 0);
    // The province is owned but not a national one, so half the limit counts, rounded down; once
    // it is on the national list the whole limit does.
    EXPECT_EQ(c->GetProvincialLimit(20), full / 2);
    c->m_nationalProvinces.Append(20);
    EXPECT_EQ(c->GetProvincialLimit(20), full);
    EXPECT_EQ(c->GetProvincialLimit(0), 0);
    EXPECT_EQ(c->GetProvincialLimit(2020), 0);
    EXPECT_EQ(c->GetProvincialLimit(21), 0);  // no city
}

TEST_F(BuildRules, OverseasRuleAndTechnology)
{
    Recruiter* c = MakeRecruiter(5, 20);
    P(20).continent = 1;
    // One contact short of the 5 needed in America. Infantry and artillery are allowed all the
    // same; cavalry and the three ship types are not.
    c->m_nWhiteman = 4;
    EXPECT_EQ(c->CanBuildInfantry(), 1);
    EXPECT_EQ(c->CanBuildArtillery(), 1);
    EXPECT_EQ(c->CanBuildCavalry(), 0);
    EXPECT_EQ(c->CanBuildWarships(), 0);
    EXPECT_EQ(c->CanBuildGalleys(), 0);
    EXPECT_EQ(c->CanBuildTransports(), 0);
    c->m_nWhiteman = 5;
    EXPECT_EQ(c->CanBuildCavalry(), 1);
    EXPECT_EQ(c->CanBuildWarships(), 1);
    EXPECT_EQ(c->CanBuildTransports(), 1);
    // Contacts stay at 5, so the refusals that follow come from technology alone.
    c->m_pTechnology->naval.level = 3;
    c->m_pTechnology->land.level = 6;
    EXPECT_EQ(c->CanBuildTransports(), 0);
    EXPECT_EQ(c->CanBuildArtillery(), 0);
    // Outside America the contacts do not matter.
    P(20).continent = 2;
    c->m_nWhiteman = 0;
    // Contacts are 0 and naval technology is still 3, too low for transports, yet galleys are
    // allowed.
    EXPECT_EQ(c->CanBuildGalleys(), 1);
}

TEST_F(BuildRules, SingleKindsInAProvince)
{
    Recruiter* c = MakeRecruiter(5, 20);
    c->limit = 10000;
    EXPECT_EQ(c->CanBuildInfantry(20), 1);
    EXPECT_EQ(c->CanBuildWarships(20), 0);  // no port
    GivePort(20);
    EXPECT_EQ(c->CanBuildWarships(20), 1);
    c->m_fTreasury = 49.9f;  // truncated to 49: below a warship
    EXPECT_EQ(c->CanBuildWarships(20), 0);
    // The same 49 that fails for a warship covers a galley at 10.
    EXPECT_EQ(c->CanBuildGalleys(20), 1);
    // Half a point of manpower makes no whole regiment.
    c->m_fManpower = 0.5f;
    EXPECT_EQ(c->CanBuildInfantry(20), 0);
    EXPECT_EQ(c->CanBuildTransports(20), 1);  // manpower does not limit ships
}

TEST_F(BuildRules, CanBuildArmySteps)
{
    struct Case {
        const char* what;
        int province;
        float treasury;
        int used;
        int infantry, cavalry, artillery;
        int expected;
    };
    const Case cases[] = {
        {"an ordinary order", 20, 1000.0f, 0, 3000, 0, 10, 1},
        {"province outside the map", 0, 1000.0f, 0, 0, 0, 0, 0},
        {"a province of another country", 21, 1000.0f, 0, 0, 0, 0, 0},
        {"all counts 0 is the plain province test", 20, 0.0f, 0, 0, 0, 0, 1},
        {"all counts 0 with a negative treasury", 20, -1.0f, 0, 0, 0, 0, 0},
        {"too poor for any kind", 20, 8.0f, 0, 1000, 0, 0, 0},
        {"whole regiments beyond the treasury", 20, 20.0f, 0, 3000, 0, 0, 0},
        {"more than available", 20, 1000.0f, 0, 6000, 0, 0, 0},
        {"something is being raised there", 20, 1000.0f, 1, 1000, 0, 0, 0},
        {"counts 0 while something is raised", 20, 1000.0f, 1, 0, 0, 0, 1},
    };
    CGXCountry* other = Nation(6, 21);
    Own(21, other);
    City(21, 20000);
    // The limit of 5000 allows five regiments, so 6000 men are too many. Three regiments cost 27,
    // more than the 20 in that row, and 8 does not pay for even one at 9. An order of nothing
    // skips the tests on price and on troops under way, but still needs an own province and a
    // treasury that is not negative.
    for (const Case& k : cases) {
        Recruiter* c = MakeRecruiter(5, 20);
        c->limit = 5000;
        c->m_fTreasury = k.treasury;
        c->used = k.used;
        EXPECT_EQ(c->CanBuildArmy(k.province, k.infantry, k.cavalry, k.artillery), k.expected) << k.what;
        Drop(c);
    }
    // A province held by someone else's army (controlled by another) is refused.
    Recruiter* c = MakeRecruiter(5, 20);
    c->limit = 5000;
    // Just the controller changes; the country still owns the province, and money and limit would
    // allow the order.
    P(20).InitController(other);
    EXPECT_EQ(c->CanBuildArmy(20, 1000, 0, 0), 0);
}

TEST_F(BuildRules, CanBuildFleetSteps)
{
    Recruiter* c = MakeRecruiter(5, 20);
    c->limit = 20000;  // four ships
    EXPECT_EQ(c->CanBuildFleet(20, 1, 0, 0), 0);  // no port
    GivePort(20);
    // Twelve ships pass with a figure of four, because the kinds are not added together. The price
    // is: 200 + 40 + 60 = 300 of the 1000.
    EXPECT_EQ(c->CanBuildFleet(20, 4, 4, 4), 1);  // each count against the same figure
    EXPECT_EQ(c->CanBuildFleet(20, 5, 0, 0), 0);
    c->m_fTreasury = 100.0f;
    // Two warships cost exactly the treasury; one galley more makes 110 and is refused.
    EXPECT_EQ(c->CanBuildFleet(20, 2, 0, 0), 1);
    EXPECT_EQ(c->CanBuildFleet(20, 2, 1, 0), 0);
    // An army being raised there refuses any fleet, even an empty one.
    c->used = 1;
    EXPECT_EQ(c->CanBuildFleet(20, 0, 0, 0), 0);
    // Set back so that the refusal below is due to the province number alone.
    c->used = 0;
    EXPECT_EQ(c->CanBuildFleet(2020, 0, 0, 0), 0);
}

TEST_F(BuildRules, TutorialCountryBuildsNoWarshipsOrGalleys)
{
    auto* t = new CGXTutorial(5);
    CGXCountry::_pCountry[5] = t;
    t->m_nCapital = 20;
    t->m_fTreasury = 1000.0f;
    t->m_pTechnology->naval.level = 10;
    Own(20, t);
    city = City(20, 20000);
    GivePort(20);
    P(20).income = 10;
    t->m_nationalProvinces.Append(20);
    // This country uses the real limit, not a set one. The guard makes sure there is room for a
    // ship, so the zeros below come from the tutorial's rules.
    ASSERT_GT(t->GetProvincialLimit(20), 5000);
    // Both overloads are reachable on the tutorial's own type.
    EXPECT_EQ(t->CanBuildWarships(), 0);
    EXPECT_EQ(t->CanBuildWarships(20), 0);
    EXPECT_EQ(t->CanBuildGalleys(20), 0);
    EXPECT_EQ(t->CanBuildCavalry(20), 0);
    EXPECT_EQ(t->CanBuildTransports(20), 1);
    EXPECT_EQ(t->CanBuildInfantry(20), 1);
    // Cavalry is the one refusal here that a switch can lift; nothing else changes between the two
    // checks.
    t->cavalryAllowed = 1;
    EXPECT_EQ(t->CanBuildCavalry(20), 1);
    // Called through the base type, the tutorial's rule must still apply, so the method has to
    // stay virtual.
    CGXCountry* asBase = t;
    EXPECT_EQ(asBase->CanBuildGalleys(20), 0);
}

}  // namespace
}  // namespace worldtest
