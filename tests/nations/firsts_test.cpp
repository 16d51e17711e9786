// The world's firsts: which discovery or first settlement a province claims,
// their rewards, and their records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../world/settlements/SettlementFixture.h"
#include "foundation/Keywords.h"
#include "nations/Firsts.h"
#include "world/Divisions.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace worldtest {
namespace {

// CGXAreaDB is static, so its area and region lists outlive a test. They are reset both before and
// after, which keeps one test's provinces from counting as members in the next.
class Firsts : public SettlementFixture {
protected:
    Firsts() { CGXAreaDB::Reset(); }
    ~Firsts() override { CGXAreaDB::Reset(); }

    // Writes only these four fields on the shared province and returns a reference to it, not a
    // copy. discoveredBy, hasCity and hasTradingPost keep their earlier values, and the province
    // is not entered in CGXAreaDB's lists.
    static CProvince& Place(int id, GXContinent continent, GXArea area, GXRegion region, bool water = false)
    {
        CProvince& p = P(id);
        p.continent = continent;
        p.area = area;
        p.region = region;
        p.terrain = water ? kTerrainSea : kTerrainPlains;
        return p;
    }
    void BaseVp(bool on) { settings->SetWord(CSettings::kWordBaseVp, on ? 1 : 0); }
};

TEST_F(Firsts, EachDiscoveryByItsCondition)
{
    struct Case {
        int province;
        GXContinent continent;
        GXArea area;
        GXRegion region;
        bool water;
        int expected;
    };
    // Some firsts go by province number alone: 1240, 1252, 829 and 39 match with every other field
    // at 0. 726 still counts as Australia and 727 does not. The last row matches both 1 and 3 and
    // must give the lower number.
    const Case cases[] = {
        {100, 1, 0, 0, false, 1},      // America, land
        {100, 1, 0, 0, true, 0},       // America, but water
        {100, 3, 0, 0, false, 2},      // Asia
        {100, 0, 20, 0, false, 3},     // Quebec
        {100, 0, 17, 0, true, 4},      // Grand Lacs, even water
        {1240, 0, 0, 0, true, 5},      // Cape Horn
        {1252, 0, 0, 0, true, 6},      // Good Hope
        {829, 0, 0, 0, true, 7},       // Hudson Bay
        {100, 0, 1, 0, true, 8},       // Alaska, even water
        {39, 0, 0, 0, false, 9},       // Panama
        {100, 0, 33, 0, false, 11},    // Amazonia
        {100, 0, 33, 0, true, 0},      // Amazonia's water is nothing
        {100, 0, 0, 14, false, 13},    // India
        {100, 0, 89, 0, false, 14},    // Kamchatka
        {100, 0, 3, 0, false, 15},     // California
        {100, 0, 0, 24, true, 16},     // the Pacific
        {100, 0, 0, 24, false, 0},     // a Pacific island is no Pacific
        {720, 0, 0, 0, false, 17},     // Australia
        {726, 0, 0, 0, true, 17},
        {727, 0, 0, 0, false, 0},
        {100, 1, 20, 0, false, 1},     // America before Quebec
    };
    for (const Case& c : cases) {
        // Each row needs an unclaimed record. The first and last rows both expect 1, and a flag
        // left set by the first would turn the last into 3.
        CGXDiscoveries d;
        CProvince& p = Place(c.province, c.continent, c.area, c.region, c.water);
        EXPECT_EQ(d.CheckForDiscoveries(5, p), c.expected) << c.province << " " << c.area << " " << c.region;
        // 0 means that nothing was claimed, so there is no flag to look at for it.
        if (c.expected) {
            EXPECT_EQ(d.flag[c.expected], 1);
        }
        // Puts the province back to neutral plains, so no row's geography stays behind on it.
        Place(c.province, 0, 0, 0);
    }
}

TEST_F(Firsts, AClaimedDiscoveryGoesToTheNextInOrderAndNorthAmericaNever)
{
    CGXDiscoveries d;
    CProvince& p = Place(100, 1, 20, 0);
    EXPECT_EQ(d.CheckForDiscoveries(5, p), 1);
    EXPECT_EQ(d.CheckForDiscoveries(6, p), 3);  // America taken: Quebec is still open
    // Both firsts this province can match are now taken. The flags belong to the world and not to
    // a country, so it no longer matters who asks.
    EXPECT_EQ(d.CheckForDiscoveries(6, p), 0);
    // North America has no condition: only a record sets it.
    EXPECT_EQ(d.flag[12], 0);
}

TEST_F(Firsts, InlandChinaWantsAllOfSiberia)
{
    Place(10, 3, 0, 13);
    Place(11, 3, 0, 13);
    // Place set only the provinces' own region field; the member lists of the region and the area
    // have to be filled by hand.
    CGXAreaDB::_Region[13].Append(&P(10));
    CGXAreaDB::_Region[13].Append(&P(11));
    CGXAreaDB::_Areas[90].Append(&P(12));
    CGXDiscoveries d;
    // Province 12 lies on continent 3, so with Asia open the check would return 2 and never get as
    // far as 10.
    d.flag[2] = 1;  // Asia already claimed
    CProvince& manchuria = Place(12, 3, 90, 15);
    P(10).discoveredBy[5] = 1;
    EXPECT_FALSE(CGXDiscoveries::HaveDiscoveredEntireRegion(5, 13));
    // Two provinces are still missing here, 11 from region 13 and 12 from area 90. The first 10
    // comes only once both the region and the area are complete for country 5.
    EXPECT_EQ(d.CheckForDiscoveries(5, manchuria), 0);
    P(11).discoveredBy[5] = 1;
    EXPECT_TRUE(CGXDiscoveries::HaveDiscoveredEntireRegion(5, 13));
    EXPECT_FALSE(CGXDiscoveries::HaveDiscoveredEntireArea(5, 90));
    manchuria.discoveredBy[5] = 1;
    EXPECT_TRUE(CGXDiscoveries::HaveDiscoveredEntireArea(5, 90));
    EXPECT_EQ(d.CheckForDiscoveries(5, manchuria), 10);
    // Odd numbers must give false as well: nothing was put in region 99, and country 400 has
    // discovered nothing, although region 13 is complete for country 5.
    EXPECT_FALSE(CGXDiscoveries::HaveDiscoveredEntireRegion(5, 99));
    EXPECT_FALSE(CGXDiscoveries::HaveDiscoveredEntireRegion(400, 13));
}

TEST_F(Firsts, OnlyTheFirstDiscovererOfAmericaGetsItsPoints)
{
    BaseVp(true);
    CGXCountry* first = Country(5);
    CGXCountry* second = Country(6);
    // Marks country 5 as the local player's. Country 6 stays unmarked, so its claim of Quebec
    // below must not add a second message.
    gCountryControl[5] = 1;
    CGXDiscoveries d;
    // Claim returns the same number as CheckForDiscoveries and also pays the country: 50 points
    // for America, 5 for Quebec.
    EXPECT_EQ(d.Claim(*first, Place(100, 1, 0, 0)), 1);
    EXPECT_FLOAT_EQ(first->m_baseVP.values[BVP_DISC], 50.0f);
    EXPECT_EQ(d.Claim(*second, Place(101, 1, 0, 0)), 0);
    EXPECT_FLOAT_EQ(second->m_baseVP.values[BVP_DISC], 0.0f);
    // Province 102 matches America and Quebec. America is gone, so the claim falls through to 3
    // and pays Quebec's 5 points, not 50.
    EXPECT_EQ(d.Claim(*second, Place(102, 1, 20, 0)), 3);
    EXPECT_FLOAT_EQ(second->m_baseVP.values[BVP_DISC], 5.0f);
    // Only the local player's country is told.
    int shown = 0;
    for (const Logged& l : LoggedMessages())
        if (l.type == 176) {
            ++shown;
            EXPECT_EQ(l.province, 100);
        }
    EXPECT_EQ(shown, 1);
}

TEST_F(Firsts, WithoutBaseVictoryPointsAFirstIsStillClaimed)
{
    BaseVp(false);
    CGXCountry* c = Country(5);
    // With the country under local control, the missing message 176 must come from the option
    // being off and not from whose country it is.
    gCountryControl[5] = 1;
    CGXDiscoveries d;
    EXPECT_EQ(d.Claim(*c, Place(100, 3, 0, 0)), 2);
    // The flag is set whatever the option says, so no later discoverer can claim Asia; only the
    // points and the message are held back.
    EXPECT_EQ(d.flag[2], 1);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_DISC], 0.0f);
    for (const Logged& l : LoggedMessages())
        EXPECT_NE(l.type, 176);
    CGXEstablishments e;
    P(100).hasCity = 1;
    EXPECT_EQ(e.ClaimColony(*c, P(100)), 0);  // Asia is no colony first
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_EST], 0.0f);
}

TEST_F(Firsts, SettlementsClaimTheirKindWithPointsAndTheOtherKindWithout)
{
    BaseVp(true);
    CGXCountry* c = Country(5);
    CGXEstablishments e;
    struct Case {
        bool city, post;
        GXContinent continent;
        GXRegion region;
        int expected;
    };
    // Numbers 1 to 4 need a city and 5 to 7 a trading post. The rows expecting 0 put a post where
    // only a colony counts, a city where only a post counts, or no settlement at all.
    const Case cases[] = {
        {true, false, 1, 0, 1}, {true, false, 5, 0, 2},  {true, false, 0, 13, 3}, {true, false, 4, 0, 4},
        {false, true, 0, 14, 5}, {false, true, 0, 15, 6}, {false, true, 0, 18, 7}, {false, true, 1, 0, 0},
        {true, false, 0, 14, 0}, {false, false, 1, 0, 0},
    };
    for (const Case& k : cases) {
        // A separate record for each row leaves every first in e open for the running totals
        // further down.
        CGXEstablishments fresh;
        CProvince& p = Place(200, k.continent, 0, k.region);
        // Province 200 serves all the rows, so both settlement fields are written each time, or a
        // city from one row would still stand in the next.
        p.hasCity = k.city;
        p.hasTradingPost = k.post;
        EXPECT_EQ(fresh.CheckForEstablishments(5, p), k.expected) << k.continent << " " << k.region;
    }
    // A colony in America: 0.8 and 5.
    CProvince& america = Place(201, 1, 0, 0);
    america.hasCity = 1;
    EXPECT_EQ(e.ClaimColony(*c, america), 1);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_EST], 5.8f);
    // A trading post in India: 0.4 and 5.
    CProvince& india = Place(202, 3, 0, 14);
    india.hasTradingPost = 1;
    // The total runs on: 5.8 from the colony plus 0.4 and 5 makes 11.2.
    EXPECT_EQ(e.ClaimTradingPost(*c, india), 5);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_EST], 11.2f);
    // A colony founded where a post still stands in China claims the post's
    // first without its points.
    CProvince& china = Place(203, 3, 0, 15);
    china.hasCity = 1;
    china.hasTradingPost = 1;
    // The check looks at both settlement fields, so a colony claim can return a post's number.
    // Only the colony's 0.8 is added, 11.2 to 12.0, yet flag 6 is set and the post's first is used
    // up.
    EXPECT_EQ(e.ClaimColony(*c, china), 6);
    EXPECT_FLOAT_EQ(c->m_baseVP.values[BVP_EST], 12.0f);
    EXPECT_EQ(e.flag[6], 1);
}

TEST_F(Firsts, RecordsReadWriteAndRefuseStrangers)
{
    CGXDiscoveries d;
    auto parser = OpenRecord("discoveries = { america = yes northam = yes asia = no pacific = 1 }");
    // Set beforehand so that the record has to clear it; an untouched flag would be 0 anyway and
    // prove nothing.
    d.flag[16] = 1;
    ASSERT_EQ(d.ParseFields(*parser), 0);
    EXPECT_EQ(d.flag[1], 1);
    EXPECT_EQ(d.flag[12], 1);
    EXPECT_EQ(d.flag[2], 0);
    EXPECT_EQ(d.flag[16], 0);  // anything but "yes" clears
    const std::string text = WriteRecord(TOK_DISCOVERIES, d.GetScript());
    // The fields are written in the order of their numbers: america 1, asia 2, australia 17.
    EXPECT_LT(text.find("america = yes"), text.find("asia = no"));
    EXPECT_LT(text.find("asia = no"), text.find("australia = no"));
    CGXDiscoveries back;
    auto again = OpenRecord(text);
    ASSERT_EQ(back.ParseFields(*again), 0);
    // Reading back what was written must restore every flag, including 12, which no discovery can
    // set.
    for (int n = 0; n < CGXDiscoveries::kCount; ++n)
        EXPECT_EQ(back.flag[n], d.flag[n]) << n;

    CGXEstablishments e;
    // The keys stand here in the order 7, 2: a field is found by its name, not by its place in the
    // record.
    auto est = OpenRecord("establishments = { tpjapan = yes colonyafrica = yes }");
    ASSERT_EQ(e.ParseFields(*est), 0);
    EXPECT_EQ(e.flag[7], 1);
    EXPECT_EQ(e.flag[2], 1);
    EXPECT_STREQ(CGXEstablishments::GetKey(7), "tpjapan");
    EXPECT_STREQ(CGXDiscoveries::GetKey(17), "australia");

    // Each record knows only its own keys. A key that is valid in the other record is a fatal
    // error, and the message names the record that refused it.
    EXPECT_THAT(FatalOf([&] {
                  CGXDiscoveries x;
                  auto p = OpenRecord("discoveries = { colonyamerica = yes }");
                  x.ParseFields(*p);
              }),
              ::testing::HasSubstr("Discoveries : Unexpected field"));
    EXPECT_THAT(FatalOf([&] {
                  CGXEstablishments x;
                  auto p = OpenRecord("establishments = { america = yes }");
                  x.ParseFields(*p);
              }),
              ::testing::HasSubstr("Establishments : Unexpected field"));
}

}  // namespace
}  // namespace worldtest
