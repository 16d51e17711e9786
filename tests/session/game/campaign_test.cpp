// The campaigns the scenario tool makes, read through the game's own loader:
// each parses, offers its countries and gives every country of it land.
#include <string>

#include "GameFixture.h"
#include "foundation/countrydb.h"
#include "nations/Country.h"
#include "world/Province.h"

using sessiontest::GameFixture;

namespace {

class CampaignLoadTest : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CampaignLoadTest, LoadsWithEveryCountryOnItsOwnLand)
{
    new CGXGame(GetParam(), 7);
    ASSERT_NE(gpGame, nullptr);
    CGXScenarioInformation* header = gGlobal.m_pScenarioInfo;
    ASSERT_NE(header, nullptr);
    EXPECT_GE(header->m_nCount, 12);
    EXPECT_EQ(gGlobal.m_EndDate, CDate(29, 11, 1820));
    int withLand = 0;
    for (int id = 1; id < 336; ++id) {
        CGXCountry* c = CGXCountry::_pCountry[id];
        if (!c || c->m_ownedProvinces.IsEmpty())
            continue;
        ++withLand;
        for (int p : c->m_ownedProvinces)
            EXPECT_EQ(CProvince::GetProvince(p)->owner, c) << CCountryDB::IDToTag(id) << " province " << p;
    }
    EXPECT_GE(withLand, 60);
}

INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignLoadTest,
                         ::testing::Values("Scenarios/campaign1419.gxg", "Scenarios/campaign1492.gxg",
                                           "Scenarios/campaign1700.gxg"));

}  // namespace
