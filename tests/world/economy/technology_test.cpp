// Technology: the four tables, the May thresholds, the group counts, the
// research cost, investing, the size factor, the catch-up delays and the
// research bonuses.
#include "../../military/UnitMaker.h"
#include "WorldFixture.h"
#include "world/Province.h"
#include "world/Cheats.h"
#include "nations/Country.h"

namespace {

using worldtest::WorldFixture;
using Technology = WorldFixture;

// A table holds one row more than its file: levels 0 to 60 make 62 rows for land and naval, and 0
// to 10 make 12 for infra and trade. The extra row carries a cost out of reach and otherwise
// repeats the last real one, so a field set to that level still reads sensible values.
TEST_F(Technology, TablesHoldTheirRowsAndAClosingRow)
{
    EXPECT_EQ(CGXTechnologyBase::_LandTable.GetSize(), 62);
    EXPECT_EQ(CGXTechnologyBase::_NavalTable.GetSize(), 62);
    EXPECT_EQ(CGXTechnologyBase::_InfraTable.GetSize(), 12);
    EXPECT_EQ(CGXTechnologyBase::_TradeTable.GetSize(), 12);
    for (CGXTechnologyTable* t : {&CGXTechnologyBase::_LandTable, &CGXTechnologyBase::_NavalTable,
                                  &CGXTechnologyBase::_InfraTable, &CGXTechnologyBase::_TradeTable}) {
        EXPECT_EQ(t->GetRow(t->GetSize() - 1)->cost, 99999999);
        // The first row has no row before it to count years from, so it is priced as one year's
        // step, from 1418 to 1419.
        EXPECT_EQ(t->GetRow(0)->cost, 283);  // year 1419 after 1418
    }
    // The closing row repeats the last real row's values.
    EXPECT_FLOAT_EQ(LandRow(61).infantryFire, LandRow(60).infantryFire);
    EXPECT_EQ(NavalRow(61).era, NavalRow(60).era);
    EXPECT_EQ(LandRow(61).year, LandRow(60).year);
    // Values as the sample table gives them: 150 hundredths, no-wind 3.
    EXPECT_FLOAT_EQ(LandRow(20).infantryFire, 1.5f);
    // The 3 in the file comes out as 0.75, which a float holds exactly, so a plain comparison will
    // do.
    EXPECT_EQ(NavalRow(0).noWind, 0.75f);
    EXPECT_FLOAT_EQ(InfraRow(10).efficiency, 1.0f);
    // Levels outside the rows read row 0.
    EXPECT_EQ(LandRow(-1).year, 1419);
    // 62 is the number of rows, one past the closing row at 61. With -1 above it, both sides of
    // the valid range are covered.
    EXPECT_EQ(LandRow(62).year, 1419);
}

TEST_F(Technology, RowCostGrowsWithTheYearTimesTheYearsBetween)
{
    // The price of a single year rises too: 283 at 1419, 1716 / 6 = 286 at 1425 and 5940 / 20 =
    // 297 at 1450. Two rows of the same year cost nothing.
    EXPECT_EQ(CGXTechnologyTableEntry::RowCost(1419, 1418), 283);
    EXPECT_EQ(CGXTechnologyTableEntry::RowCost(1450, 1430), 5940);
    EXPECT_EQ(CGXTechnologyTableEntry::RowCost(1450, 1450), 0);
    EXPECT_EQ(CGXTechnologyTableEntry::RowCost(1425, 1419), 1716);
}

TEST_F(Technology, MayTestsFollowTheLevels)
{
    // The order must be that of the field array in the loop below, which is indexed with these
    // values.
    enum Field { kLand, kNaval, kInfra, kTrade };
    // Each test is asked one level below its threshold and again at it. The flag marks the two
    // explore tests, which the fantasy setting allows at any level tried here.
    struct Case {
        const char* name;
        Field field;
        int level;  // the first level that allows it
        bool (CGXTechnologyBase::*test)() const;
        bool fantasyAllows;
    } cases[] = {
        {"FortressLevel2", kLand, 2, &CGXTechnologyBase::MayBuildFortressLevel2, false},
        {"Assault", kLand, 5, &CGXTechnologyBase::MayAssault, false},
        {"Artillery", kLand, 7, &CGXTechnologyBase::MayBuildArtillery, false},
        {"FortressLevel3", kLand, 11, &CGXTechnologyBase::MayBuildFortressLevel3, false},
        {"Weapons", kLand, 18, &CGXTechnologyBase::MayBuildWeaponsManufactury, false},
        {"FortressLevel4", kLand, 21, &CGXTechnologyBase::MayBuildFortressLevel4, false},
        {"FortressLevel5", kLand, 26, &CGXTechnologyBase::MayBuildFortressLevel5, false},
        {"GeneralsExplore", kLand, 31, &CGXTechnologyBase::MayGeneralsExplore, true},
        {"FortressLevel6", kLand, 41, &CGXTechnologyBase::MayBuildFortressLevel6, false},
        {"Conscription", kLand, 41, &CGXTechnologyBase::MayBuildConscriptionCenter, false},
        {"Transports", kNaval, 4, &CGXTechnologyBase::MayBuildTransports, false},
        {"Shipyards", kNaval, 11, &CGXTechnologyBase::MayBuildShipyards, false},
        {"NavalSupplies", kNaval, 16, &CGXTechnologyBase::MayBuildNavalSupplies, false},
        {"Interception", kNaval, 18, &CGXTechnologyBase::MayInterception, false},
        {"AdmiralsExplore", kNaval, 27, &CGXTechnologyBase::MayAdmiralsExplore, true},
        {"Stormy", kNaval, 38, &CGXTechnologyBase::MayIgnoreStormy, false},
        {"Time", kNaval, 41, &CGXTechnologyBase::MayIgnoreTime, false},
        {"Ice", kNaval, 41, &CGXTechnologyBase::MayIgnoreIce, false},
        {"Bailiff", kInfra, 1, &CGXTechnologyBase::MayBuildBailiff, false},
        {"FineArts", kInfra, 2, &CGXTechnologyBase::MayBuildFineArts, false},
        {"Refinery", kInfra, 3, &CGXTechnologyBase::MayBuildRefinery, false},
        {"Courthouse", kInfra, 4, &CGXTechnologyBase::MayBuildCourthouse, false},
        {"CityRights", kInfra, 5, &CGXTechnologyBase::MayBuildCityRights, false},
        {"Goods", kInfra, 6, &CGXTechnologyBase::MayBuildGoods, false},
        {"Merchant", kTrade, 1, &CGXTechnologyBase::MayPlaceMerchant, false},
        {"Trader", kTrade, 2, &CGXTechnologyBase::MayPlaceTrader, false},
        {"Monopoly", kTrade, 3, &CGXTechnologyBase::MayMonopoly, false},
        {"RefuseTrade", kTrade, 4, &CGXTechnologyBase::MayRefuseTrade, false},
    };
    for (const Case& c : cases) {
        for (bool fantasy : {false, true}) {
            CGXCheats::_isFantasy = fantasy ? 1 : 0;
            // A new set for each pass, so that levels raised for one case cannot help the next.
            CGXTechnologyBase set;
            CGXTechnology* field[] = {&set.land, &set.naval, &set.infra, &set.trade};
            field[c.field]->SetLevel(c.level - 1);
            // Below the threshold the answer may be true only through fantasy: generals explore at
            // land 30 with it and not without it, while a level 2 fortress stays refused at land 1
            // either way.
            EXPECT_EQ((set.*c.test)(), fantasy && c.fantasyAllows) << c.name << " below, fantasy " << fantasy;
            field[c.field]->SetLevel(c.level);
            EXPECT_TRUE((set.*c.test)()) << c.name << " at its level";
        }
    }
    CGXTechnologyBase set;
    // No level has been raised in this set, so blockading depends on no threshold.
    EXPECT_TRUE(set.MayBlockade());
}

TEST_F(Technology, CalcCountsCountsExistingCountriesByGroup)
{
    Country(1, GXRELIGION_CATHOLIC, GXTECH_LATIN);
    Country(5, GXRELIGION_CATHOLIC, GXTECH_LATIN);
    Country(9, GXRELIGION_CATHOLIC, GXTECH_EXOTIC);
    Country(12, GXRELIGION_CATHOLIC, 7);  // no group of its own
    // A stale count. CalcCounts has to start from zero, so China ends at 0 and not at 4.
    CGXTechGroups::_nGroupCount[GXTECH_CHINA] = 4;
    CGXTechGroups::CalcCounts();
    // One value for each group in the order of the group numbers: countries 1 and 5 in the first,
    // 9 in the last. Country 12 exists, but its group 7 is outside the list and it is counted
    // nowhere.
    const int expected[] = {2, 0, 0, 0, 1};
    for (int g = 0; g < GXTECH_GROUPS; ++g)
        EXPECT_EQ(CGXTechGroups::_nGroupCount[g], expected[g]) << g;
    // A group number outside the list must not be used as an index. Such a country still gets a
    // factor, a cost and a keyword, the last being the latin one.
    EXPECT_FLOAT_EQ(CGXTechGroups::GetNMR(7), 0.01f);
    EXPECT_FLOAT_EQ(CGXTechGroups::GetCostFactor(7), 1.99f);
    EXPECT_STREQ(CGXTechGroups::GetKeyword(7), "latin");
}

// A country whose size factor is 0.7: three cities, enough income, twenty
// discovered capitals, catholic (research speed 0 in the sample table).
class Research : public WorldFixture {
protected:
    // Every test that starts here changes one thing at a time against the factor 0.7. The income
    // has to be large enough, as a small one caps the factor at 1, and 20 known capitals are
    // enough to add no discovery term.
    CGXCountry* Plain(int id)
    {
        CGXCountry* c = Country(id);
        c->m_nCities = 3;
        c->m_fEstimation = 10.0f;  // 120 a year
        c->m_nKnownCapitals = 20;
        return c;
    }
};

TEST_F(Research, CostFactors)
{
    // The factors multiply the cost of the row at the current level, and the result is cut to a
    // whole number: 283 x 0.7 = 198.1 gives 198, and with inflation 283 x 1.5 x 0.7 = 297.15 gives
    // 297. At level 1 the row costs 1716, and 1716 x 0.7 = 1201.2. The years ahead count from 1419
    // there: 1409 is ten years short and costs nothing extra, 1408 is eleven and multiplies by
    // 2.6.
    struct Case {
        const char* why;
        void (*setup)(CGXCountry&);
        int gameYear;
        int level;
        int cost;
    } cases[] = {
        {"plain: 283 x 0.7", [](CGXCountry&) {}, 1500, 0, 198},
        {"inflation 0.5", [](CGXCountry& c) { c.m_fInflation = 0.5f; }, 1500, 0, 297},
        {"negative inflation counts as none", [](CGXCountry& c) { c.m_fInflation = -0.5f; }, 1500, 0, 198},
        {"china group x1.4", [](CGXCountry& c) { c.m_pTechnology->group = GXTECH_CHINA; }, 1500, 0, 277},
        {"policy 0.75",
         [](CGXCountry& c) {
             c.m_pPolicy->slider[CGXDomesticPolicy::kCentralization] = 10;
             c.m_pPolicy->slider[CGXDomesticPolicy::kInnovative] = 10;
         },
         1500, 0, 148},
        {"defender x1.15", [](CGXCountry& c) { CGXReligion::SetDefender(GXRELIGION_CATHOLIC, c.GetCountryID()); },
         1500, 0, 227},
        {"size factor 1.1 with 16 cities", [](CGXCountry& c) { c.m_nCities = 16; }, 1500, 0, 311},
        {"level 1, not ahead", [](CGXCountry&) {}, 1500, 1, 1201},
        {"10 years ahead: plain", [](CGXCountry&) {}, 1409, 1, 1201},
        {"11 years ahead: x2.6", [](CGXCountry&) {}, 1408, 1, 3123},
    };
    for (const Case& c : cases) {
        CGXCountry* country = Plain(3);
        c.setup(*country);
        gpTimer->SetDate(CDate(0, 0, c.gameYear));
        country->GetLandTech().SetLevel(c.level);
        EXPECT_EQ(country->GetLandTech().GetCost(), c.cost) << c.why;
        // The defender is global and not part of the country, so without this the cases after the
        // defender one would all cost 1.15 times as much.
        CGXReligion::ClearDefenders();
        delete country;
    }
}

// A table of three levels that each cost 200, and its closing row.
class Investment : public WorldFixture {
protected:
    // Index 3 is the closing row, so the levels a field can research its way to end at 2. The
    // round 200 keeps the sums in the test easy to follow.
    Investment()
    {
        for (int i = 0; i < 4; ++i) {
            auto* row = new CGXLandTechnologyTableEntry;
            row->cost = i < 3 ? 200 : 99999999;
            table.Append(row);
        }
    }
    CGXTechnologyTable table;
};

TEST_F(Investment, OneLevelPerInvestmentAndTheRestKept)
{
    // The field has no country, so none of the country's factors apply and a level costs exactly
    // the row's 200.
    CGXTechnology tech(&table);
    EXPECT_FALSE(tech.AddInvestment(150));
    // 150 + 100 = 250 pays the 200 of level 1, and the 50 left over stay in the field.
    EXPECT_TRUE(tech.AddInvestment(100));
    EXPECT_EQ(tech.GetCurrentLevel(), 1);
    EXPECT_FLOAT_EQ(tech.investment, 50.0f);
    // 50 + 500 = 550, less 200, leaves 350. That would pay for another level, but a call takes one
    // at most and the rest waits for the next call.
    EXPECT_TRUE(tech.AddInvestment(500));  // worth two levels: one taken
    EXPECT_EQ(tech.GetCurrentLevel(), 2);
    EXPECT_FLOAT_EQ(tech.investment, 350.0f);
    // Level 2 is the last that can be researched (the closing row is 3).
    EXPECT_FALSE(tech.CanResearch());
    // A field with nothing left to research takes no money at all, so the 1000 are not added to
    // the 350.
    EXPECT_FALSE(tech.AddInvestment(1000));
    EXPECT_FLOAT_EQ(tech.investment, 350.0f);
    CGXTechnology fresh(&table);
    fresh.investment = 30;
    // 30 - 80 would be -50. Money may be taken out of a field, but the sum stops at 0.
    EXPECT_FALSE(fresh.AddInvestment(-80));
    EXPECT_FLOAT_EQ(fresh.investment, 0.0f);
}

TEST_F(Technology, LevelsClampAndResearchStopsAtTheLastRow)
{
    CGXTechnology land(&CGXTechnologyBase::_LandTable);
    // The highest level is the index of the closing row. SetLevel can reach it, while research
    // ends one level earlier, at the last real row.
    EXPECT_EQ(land.GetMaxLevel(), 61);
    land.SetLevel(100);
    EXPECT_EQ(land.GetCurrentLevel(), 61);
    land.SetLevel(-5);
    EXPECT_EQ(land.GetCurrentLevel(), 0);
    land.SetLevel(59);
    // From 59 the next row is 60, a real one, so research is open and has a name to show. From 60
    // the next would be the closing row, which is why research closes and the name becomes dashes.
    EXPECT_TRUE(land.CanResearch());
    EXPECT_STREQ(land.GetNextName(), "Land technology 60");
    land.SetLevel(60);
    EXPECT_FALSE(land.CanResearch());
    EXPECT_STREQ(land.GetNextName(), "---");
    land.investment = 12.0f;
    // Even an amount far above the closing row's cost must not buy it: the field refuses before it
    // looks at the sum.
    EXPECT_FALSE(land.AddInvestment(1e9f));
    EXPECT_FLOAT_EQ(land.investment, 12.0f);
    // The closing row has no name of its own and answers with that of row 60.
    EXPECT_STREQ(land.GetName(61), "Land technology 60");
    EXPECT_STREQ(land.GetInfoText(), "Land technology level 60 improves the fire and shock of your armies.");
    CGXTechnology trade(&CGXTechnologyBase::_TradeTable);
    // The same rule with another size: 12 rows give 11 as the highest level and 10 as the last
    // that research reaches.
    EXPECT_EQ(trade.GetMaxLevel(), 11);
    trade.SetLevel(10);
    EXPECT_FALSE(trade.CanResearch());
}

TEST_F(Research, SizeFactor)
{
    // The provinces must exist before one is asked for by number.
    CGameMapProvince::EnsureProvinces();
    CProvince* america = CProvince::GetProvince(7);
    // Above 1 only a tenth of the excess counts, so 1.5 becomes 1.05 and 2 becomes 1.1. Research
    // speed, electors and vassals are taken off, and the result is held between 0.5 and 2.0. The
    // discovery terms are added after that limit: 0.7 + 2 = 2.7 for no known capital, 0.7 + 3 =
    // 3.7 for an american capital with two countries known. Fantasy drops the term for the
    // capitals.
    struct Case {
        const char* why;
        void (*setup)(CGXCountry&);
        float expected;
    } cases[] = {
        {"no city", [](CGXCountry& c) { c.m_nCities = 0; }, 0.5f},
        {"one city", [](CGXCountry& c) { c.m_nCities = 1; }, 0.5f},
        {"two cities", [](CGXCountry& c) { c.m_nCities = 2; }, 0.6f},
        {"three cities", [](CGXCountry&) {}, 0.7f},
        {"four cities", [](CGXCountry& c) { c.m_nCities = 4; }, 0.75f},
        {"five cities", [](CGXCountry& c) { c.m_nCities = 5; }, 0.8f},
        {"six cities", [](CGXCountry& c) { c.m_nCities = 6; }, 0.9f},
        {"seven cities", [](CGXCountry& c) { c.m_nCities = 7; }, 0.95f},
        {"twelve cities: 1.5 then 1.05", [](CGXCountry& c) { c.m_nCities = 12; }, 1.05f},
        {"sixteen cities: 2 then 1.1", [](CGXCountry& c) { c.m_nCities = 16; }, 1.1f},
        {"small income caps at 1",
         [](CGXCountry& c) {
             c.m_nCities = 16;
             c.m_fEstimation = 8.0f;
         },
         1.0f},
        {"protestant research speed 0.1", [](CGXCountry& c) { c.m_religion.religion = GXRELIGION_PROTESTANT; }, 0.6f},
        {"emperor with ten electors",
         [](CGXCountry& c) {
             gGlobal.m_nEmperor = c.GetCountryID();
             c.m_nSupportiveElectors = 10;
         },
         0.6f},
        {"vassal term capped at 0.02",
         [](CGXCountry& c) {
             c.m_pPolicy->slider[CGXDomesticPolicy::kCentralization] = 0;
             c.m_nVassalsOnContinent = 1;
         },
         0.68f},
        {"clamped to 0.5",
         [](CGXCountry& c) {
             c.m_nCities = 0;
             c.m_religion.religion = GXRELIGION_PROTESTANT;
         },
         0.5f},
        {"clamped to 2.0",
         [](CGXCountry& c) {
             c.m_nCities = 800;
             c.m_religion.religion = GXRELIGION_PAGAN;
         },
         2.0f},
        {"no capital discovered: +2", [](CGXCountry& c) { c.m_nKnownCapitals = 0; }, 2.7f},
        {"fifteen capitals: +0.5", [](CGXCountry& c) { c.m_nKnownCapitals = 15; }, 1.2f},
        {"no capital discovered, fantasy",
         [](CGXCountry& c) {
             c.m_nKnownCapitals = 0;
             CGXCheats::_isFantasy = 1;
         },
         0.7f},
        {"america, two countries known",
         [](CGXCountry& c) {
             c.m_nCapital = 7;
             c.m_nWhiteman = 2;
         },
         3.7f},
        {"america, five countries known",
         [](CGXCountry& c) {
             c.m_nCapital = 7;
             c.m_nWhiteman = 5;
         },
         0.7f},
    };
    for (const Case& c : cases) {
        // Only the last two cases put their capital in province 7, so the continent has no effect
        // on the others.
        america->continent = 1;
        CGXCountry* country = Plain(4);
        c.setup(*country);
        EXPECT_FLOAT_EQ(country->GetSizeModifier(), c.expected) << c.why;
        delete country;
        // Emperor and fantasy are global and would carry over into the next case.
        gGlobal.m_nEmperor = 0;
        CGXCheats::_isFantasy = 0;
    }
    // The province is shared with other tests, so its continent is put back.
    america->continent = 0;
}

TEST_F(Research, DelayFromTheBestOfTheSameGroup)
{
    // The delay is worked out in points and handed back as a quarter of them in whole numbers: 33
    // / 4 = 8, and 18 / 4 = 4. The expected values are written as that division so the points stay
    // visible.
    struct Case {
        const char* why;
        int best;
        int group;
        int counted;
        int expected;
    } cases[] = {
        {"three behind: 8 x 3 + 9 = 33", 13, GXTECH_LATIN, 0, 33 / 4},
        {"two behind: 16", 12, GXTECH_LATIN, 0, 16 / 4},
        {"ahead: nothing", 8, GXTECH_LATIN, 0, 0},
        {"other group ahead: ignored", 13, GXTECH_MUSLIM, 0, 0},
        {"sixteen in the group add 2", 12, GXTECH_LATIN, 16, 18 / 4},
        {"capped at 100", 60, GXTECH_LATIN, 0, 100 / 4},
    };
    for (const Case& c : cases) {
        CGXCountry* me = Plain(3);
        me->m_nCities = 8;  // size factor 1
        me->GetLandTech().SetLevel(10);
        Country(20, GXRELIGION_CATHOLIC, c.group)->GetLandTech().SetLevel(c.best);
        // Country 336 is in the same group and five levels ahead of the best. If it were taken for
        // a rival, every case would expect a longer delay.
        CGXCountry* special = Country(336, GXRELIGION_CATHOLIC, GXTECH_LATIN);
        special->GetLandTech().SetLevel(c.best + 5);  // not a real country
        // The count is set by hand, so a group of sixteen needs no sixteen countries.
        CGXTechGroups::_nGroupCount[GXTECH_LATIN] = c.counted;
        EXPECT_EQ(me->GetLandDelay(), c.expected) << c.why;
        // Each country is deleted and its slot emptied, so the next case does not compare against
        // a freed one.
        for (int id : {3, 20, 336}) {
            delete CGXCountry::_pCountry[id];
            CGXCountry::_pCountry[id] = nullptr;
        }
    }
    // A larger size factor shortens the delay: 33 / 2.0 = 16 -> 4.
    CGXCountry* me = Plain(3);
    me->m_nCities = 800;
    me->m_religion.religion = GXRELIGION_PAGAN;
    me->GetLandTech().SetLevel(10);
    Country(20)->GetLandTech().SetLevel(13);
    // No members counted, so the group adds no points and the 33 come from the three levels alone.
    CGXTechGroups::_nGroupCount[GXTECH_LATIN] = 0;
    EXPECT_EQ(me->GetLandDelay(), 4);
}

TEST_F(Research, BonusesAndTheirTexts)
{
    CGXCountry* me = Plain(3);
    me->m_nCities = 8;
    me->hasMonarch = 1;
    me->m_nMIL = 6;
    me->m_nADM = 4;
    // Two of them are worth +10 in the land bonus. The naval and infra texts below show no line
    // for them.
    me->m_anManufactories[2] = 2;  // weapons
    me->GetLandTech().SetLevel(10);
    me->GetTradeTech().SetLevel(2);
    // Three levels behind at size factor 1 is the delay of 8 from the test before, and the last
    // term of the bonus.
    Country(20)->GetLandTech().SetLevel(13);
    CGXTechGroups::_nGroupCount[GXTECH_LATIN] = 0;
    // 6 + 10 + int(1.0 x 8)
    EXPECT_EQ(me->GetLandResearchBonus(), 24);
    // A line appears only for a term that adds something, in the order the terms are summed, and
    // each ends with its own line break.
    EXPECT_STREQ(me->GetLandResearchBonusString(),
                 "Monarch military skill: +6\r\nWeapon manufactories: +10\r\nCatching up with neighbours: +8\r\n");
    // Naval research names its own delay.
    me->GetNavalTech().SetLevel(10);
    CGXCountry::_pCountry[20]->GetNavalTech().SetLevel(13);
    EXPECT_STREQ(me->GetNavalResearchBonusString(),
                 "Monarch military skill: +6\r\nCatching up with neighbours at sea: +8\r\n");
    // No manufactory, no delay: the skill alone.
    EXPECT_EQ(me->GetInfraResearchBonus(), 4);
    EXPECT_STREQ(me->GetInfraResearchBonusString(), "Monarch administrative skill: +4\r\n");
    // Orthodox group: the delay term is 0.9 x the delay.
    me->m_pTechnology->group = GXTECH_ORTHODOX;
    // The rival has to change group as well. Left among the latins it would no longer be compared,
    // and the delay would be gone instead of reduced.
    CGXCountry::_pCountry[20]->m_pTechnology->group = GXTECH_ORTHODOX;
    // 0.9 x 8 = 7.2, cut to 7.
    EXPECT_EQ(me->GetLandResearchBonus(), 6 + 10 + 7);
    // Trade: mercantilism 6 gives a modifier of 2; three refused countries
    // leave one refusal against the bonus.
    me->m_pPolicy->slider[CGXDomesticPolicy::kMercantilism] = 6;
    for (int id : {30, 31, 32})
        me->m_pDiplomacy->relation[id].refuseTrade = 1;
    // Three refusals less the modifier of 2 leave one, which is taken from the skill of 4.
    EXPECT_EQ(me->GetTradeResearchBonus(), 4 - 1);
    EXPECT_STREQ(me->GetTradeResearchBonusString(), "Monarch administrative skill: +4\r\nRefused trade: -1\r\n");
    // General trade restrictions: the bonus ignores the refusals, the text
    // still names them.
    me->m_bTradeRestrictions = 1;
    // The bonus and its text apply the restrictions differently, so the two must not be expected
    // to add up here.
    EXPECT_EQ(me->GetTradeResearchBonus(), 4);
    EXPECT_STREQ(me->GetTradeResearchBonusString(), "Monarch administrative skill: +4\r\nRefused trade: -1\r\n");
    // Without a monarch the skills are 3.
    me->hasMonarch = 0;
    // The skill of 4 is still stored, but without a monarch it is not read.
    EXPECT_EQ(me->GetInfraResearchBonus(), 3);
}

// A country whose treasury, when money reaches it, raises a rival's land
// level: the computer player's king may spend money that way in between
// two fields of the month's investment.
struct RaisingTreasury : CGXCountry {
    using CGXCountry::CGXCountry;
    // The money is booked first and the rival raised afterwards, so a research bonus taken after
    // this call sees the new level, and one taken before it does not.
    void ChangeTreasury(float amount, bool toKing) override
    {
        CGXCountry::ChangeTreasury(amount, toKing);
        if (rival)
            rival->GetLandTech().SetLevel(raiseTo);
    }
    // While this is null the treasury behaves as in any country, which the first half of the test
    // needs.
    CGXCountry* rival = nullptr;
    int raiseTo = 0;
};

TEST_F(Research, TheMonthsInvestmentTakesEachFieldsBonusFromTheLevelsOfThatMoment)
{
    // Plain cannot make this type, so the test enters the country in the table itself and repeats
    // Plain's values, with 8 cities for a size factor of 1.
    auto* me = new RaisingTreasury(3);
    CGXCountry::_pCountry[3] = me;
    me->m_nCities = 8;
    me->m_fEstimation = 10.0f;
    me->m_nKnownCapitals = 20;
    CGXTechGroups::_nGroupCount[GXTECH_LATIN] = 0;
    CGXCountry* rival = Country(20);
    CGXCountry* otherGroup = Country(21, GXRELIGION_CATHOLIC, GXTECH_MUSLIM);
    CGXCountry* special = Country(336);  // not a real country
    // The order is land, naval, infra, trade. The rival is three ahead on land and infra, one
    // behind at sea and level in trade. The other group and country 336 are far ahead of both, so
    // any mistake in choosing whom to compare with changes the bonuses.
    const int mine[] = {10, 10, 4, 4}, rivals[] = {13, 9, 7, 4}, others[] = {30, 30, 9, 9};
    for (CGXCountry* c : {static_cast<CGXCountry*>(me), rival, otherGroup, special}) {
        const int* levels = c == me ? mine : c == rival ? rivals : others;
        c->GetLandTech().SetLevel(levels[0]);
        c->GetNavalTech().SetLevel(levels[1]);
        c->GetInfraTech().SetLevel(levels[2]);
        c->GetTradeTech().SetLevel(levels[3]);
    }
    // Four fields get the same share, stability nothing and the treasury the rest, so the shares
    // add up to 1: with 0.1 each, 0.6 is left.
    auto share = [&](float all) {
        for (int k : {CGXCountry::kShareNaval, CGXCountry::kShareLand, CGXCountry::kShareTrade,
                      CGXCountry::kShareProduction})
            me->m_afInvestment[k] = all;
        me->m_afInvestment[CGXCountry::kShareStability] = 0.0f;
        me->m_afInvestment[CGXCountry::kShareTreasury] = 1.0f - 4.0f * all;
    };

    // Every field open: each takes what its bonus alone gives.
    share(0.1f);
    me->m_fIncome = 20.0f;
    // Asked for before any money moves. The order is naval, land, trade, infra, which is not the
    // order of the level lists above.
    const int bonus[] = {me->GetNavalResearchBonus(), me->GetLandResearchBonus(), me->GetTradeResearchBonus(),
                         me->GetInfraResearchBonus()};
    EXPECT_GT(bonus[1], bonus[0]);  // the rival leads on land only
    me->DistributeIncome();
    // 20 of income x 0.1 gives 2.0 to each field, and its bonus comes on top.
    EXPECT_FLOAT_EQ(me->GetNavalTech().investment, 2.0f + static_cast<float>(bonus[0]));
    EXPECT_FLOAT_EQ(me->GetLandTech().investment, 2.0f + static_cast<float>(bonus[1]));
    EXPECT_FLOAT_EQ(me->GetTradeTech().investment, 2.0f + static_cast<float>(bonus[2]));
    EXPECT_FLOAT_EQ(me->GetInfraTech().investment, 2.0f + static_cast<float>(bonus[3]));

    // Naval research closed: its money reaches the treasury before the land
    // bonus is taken, and the rival it raised counts.
    for (CGXTechnology* t : {&me->GetLandTech(), &me->GetTradeTech(), &me->GetInfraTech()})
        t->investment = 0.0f;
    // The rival starts level with this country on land, so a land bonus taken too early would
    // contain no catching up at all and the checks below would fail.
    rival->GetLandTech().SetLevel(10);
    // At its highest level the field cannot be researched, so its share goes to the treasury, and
    // that call raises the rival to 14.
    me->GetNavalTech().SetLevel(me->GetNavalTech().GetMaxLevel());
    me->rival = rival;
    me->raiseTo = 14;
    share(0.1f);
    me->m_fIncome = 20.0f;
    me->DistributeIncome();
    me->rival = nullptr;
    // This proves that money did reach the treasury. Without it the comparison of the land bonus
    // would mean nothing.
    ASSERT_EQ(rival->GetLandTech().GetCurrentLevel(), 14);
    const int landAfterRaise = me->GetLandResearchBonus();
    // The gap is now four levels where it was three when bonus[1] was taken, so the bonus must be
    // larger.
    EXPECT_GT(landAfterRaise, bonus[1]);
    EXPECT_FLOAT_EQ(me->GetLandTech().investment, 2.0f + static_cast<float>(landAfterRaise));
    // Only the rival's land level was raised, so trade still gets what it got the first time.
    EXPECT_FLOAT_EQ(me->GetTradeTech().investment, 2.0f + static_cast<float>(bonus[2]));
}

// Counts how often it is told to choose its sprite again, so the test can see the call without any
// graphics.
struct CountingUnit : CGXLandUnit {
    CountingUnit() : CGXLandUnit(nullptr) {}
    void SetTechSpriteLevel() override { ++calls; }
    int calls = 0;
};

TEST_F(Research, AGainedLevelTellsTheLocalPlayerAndTheUnits)
{
    CGXCountry* me = Plain(1);
    CountingUnit army, fleet;
    me->m_units.Append(&army);
    me->m_units.Append(&fleet);
    // The first 100 stay in the field. The second makes 200, which pays the 198 that level 1 costs
    // a country of this size.
    me->IncreaseLandTechValue(100.0f);  // cost 198: no level
    EXPECT_EQ(me->GetLandTech().GetCurrentLevel(), 0);
    EXPECT_EQ(army.calls, 0);
    me->IncreaseLandTechValue(100.0f);
    EXPECT_EQ(me->GetLandTech().GetCurrentLevel(), 1);
    EXPECT_EQ(army.calls, 1);
    EXPECT_EQ(fleet.calls, 1);
    EXPECT_TRUE(LoggedMessages().empty());  // not the local player

    // From here on the country is the local player's, so a gained level is also logged and shown
    // in a box.
    gCountryControl[1] = 1;
    // Far more than one level costs, but a single call takes a single level, so there is one
    // message and one box.
    me->IncreaseTradeTechValue(1000.0f);
    // The log line takes the second and third texts; the box all three.
    const auto logged = LoggedMessages();
    // Stops the test if the list is not exactly one long, before its first entry is read.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, 27);
    EXPECT_NE(logged[0].text.find(": Trade technology 1, Trade technology level 1 raises your trade efficiency."),
              std::string::npos)
        << logged[0].text;
    EXPECT_EQ(logged[0].state, 13);
    ASSERT_EQ(OpenBoxes().size(), 1u);
    EXPECT_EQ(OpenBoxes()[0]->country, 1);
    // The units live on the stack, so the list must let go of them before they are gone.
    me->m_units.RemoveAll();
}

// Each query goes to the row of the field it belongs to, at that field's own level: land 20
// answers for fire and era, naval 0 for the wind penalty, infra 11 for the efficiency.
TEST_F(Research, RowQueriesReadTheCurrentRows)
{
    CGXCountry* me = Plain(3);
    me->GetLandTech().SetLevel(20);
    me->GetNavalTech().SetLevel(0);
    EXPECT_FLOAT_EQ(me->GetInfantryFire(), 1.5f);
    EXPECT_EQ(me->GetNoWindPenalty(), 0.75f);
    EXPECT_EQ(me->GetLandEra(), 1);
    me->GetInfraTech().SetLevel(11);  // the closing row: the last real values
    EXPECT_FLOAT_EQ(me->GetProdEfficiency(), 1.0f);
}

}  // namespace

namespace {

TEST_F(Technology, ABoostWaitsAYear)
{
    CGXTechnology tech(&CGXTechnologyBase::_TradeTable);
    EXPECT_TRUE(tech.CanBoost());  // a new field may be boosted at once
    gpTimer->SetDate(CDate(5, 3, 1500));
    tech.SetBoostedNow();
    EXPECT_EQ(tech.nextBoost, CDate(5, 3, 1501));
    // Just short of the year the boost is still refused. On the date itself it is allowed, so the
    // limit is inclusive.
    gpTimer->SetDate(CDate(4, 3, 1501));
    EXPECT_FALSE(tech.CanBoost());
    gpTimer->SetDate(CDate(5, 3, 1501));
    EXPECT_TRUE(tech.CanBoost());
    EXPECT_EQ(tech.GetCurrentInvestment(), 0);
    tech.investment = 41.9f;
    // The fraction is cut off, not rounded: 41.9 shows as 41.
    EXPECT_EQ(tech.GetCurrentInvestment(), 41);
}

}  // namespace

namespace {

// The kinds kept for each row answer what asking the row itself answers, at
// every level in and out of range, after rows of each kind (and a missing
// one) are appended and after the table is emptied.
TEST_F(Technology, EachRowsKindsAreTheRowsOwnAnswers)
{
    CGXTechnologyTable table;
    // Goes two levels past each end, so the kinds are compared for rows that do not exist as well.
    // Where there is no row, all four must be null.
    auto agree = [&table](const char* when) {
        for (int level = -2; level < table.GetSize() + 2; ++level) {
            const CGXTechnologyTableEntry* row = table.GetRow(level);
            const CGXTechnologyTable::Kinds& k = table.GetRowKinds(level);
            EXPECT_EQ(k.land, row ? row->GetLand() : nullptr) << when << ", level " << level;
            EXPECT_EQ(k.naval, row ? row->GetNaval() : nullptr) << when << ", level " << level;
            EXPECT_EQ(k.infra, row ? row->GetInfra() : nullptr) << when << ", level " << level;
            EXPECT_EQ(k.trade, row ? row->GetTrade() : nullptr) << when << ", level " << level;
        }
    };
    agree("empty");
    table.Append(new CGXNavalTechnologyTableEntry);
    agree("one naval row");
    table.Append(new CGXLandTechnologyTableEntry);
    // A missing row still takes a place in the table. If its kinds were left out, those of every
    // row after it would be one off.
    table.Append(nullptr);
    table.Append(new CGXInfraTechnologyTableEntry);
    table.Append(new CGXTradeTechnologyTableEntry);
    table.Append(new CGXTechnologyTableEntry);
    agree("one of each");
    // Emptying has to drop the kinds together with the rows, or the old answers would point at
    // rows that are gone.
    table.DeleteAll();
    agree("emptied");
    // The first row was naval before and is land now, so kinds kept from the earlier filling would
    // show up here.
    table.Append(new CGXLandTechnologyTableEntry);
    agree("filled again");
}

TEST_F(Technology, AFieldOverAnEmptyTableAnswersWithoutRows)
{
    CGXTechnologyTable empty;
    CGXTechnology tech(&empty);
    CGXCountry* c = Country(3);
    tech.country = c;
    // Written directly, because SetLevel would bring it down to 0 at once, as the last lines show.
    tech.level = 4;  // as a saved game could leave it before the tables are read
    // The 2.5 agrees with the size factor cases: 0.5 without a city and 2 more with no capital
    // discovered. 1 x 2.5 is then cut to 2.
    EXPECT_EQ(tech.GetCost(), 2);  // the least cost, 1, times the size factor 2.5
    EXPECT_FALSE(tech.CanResearch());
    // There is no row to take a name from, so the text lookup's fallback comes back and not a null
    // pointer.
    EXPECT_STREQ(tech.GetName(), "UNKNOWN STRING WANTED\n");
    tech.SetLevel(4);
    // Without rows the highest level is 0, so any level is brought down to it.
    EXPECT_EQ(tech.GetCurrentLevel(), 0);
}

}  // namespace
