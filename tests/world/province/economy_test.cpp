// The province's economy, revolt risk, supply and attrition.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "ProvinceFixture.h"
#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/Province.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/EventTypes.h"

namespace {

using worldtest::ProvinceFixture;

class ProvinceRules : public ProvinceFixture {};

std::string Line(const char* key, std::initializer_list<TextArg> args = {})
{
    char out[512];
    return FormatLocalised(out, sizeof out, key, args);
}

bool Contains(const char* text, const std::string& part) { return text && std::strstr(text, part.c_str()); }

TEST_F(ProvinceRules, ExceptionalTaxesGiveTwoAndAHalfAndTheirText)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    c->m_pCulture->Add(P(20).culture);
    P(20).religion = GXRELIGION_CATHOLIC;
    P(20).income = 4;
    Post(20, 2.0f);  // no revolt risk
    EXPECT_FLOAT_EQ(P(20).GetIncomeModifier(), 1.0f);
    // The taxes are raised the way the game raises them: by event 86.
    CGXGenericEvent raise(_CGXEVT_EXCEPTIONAL_TAXES_, c->GetID());
    ASSERT_EQ(c->Update(&raise), 3);
    EXPECT_FLOAT_EQ(P(20).GetIncomeModifier(), 2.5f);
    const char* text = P(20).GetProvinceTaxString();
    EXPECT_TRUE(Contains(text, Line("PROVTAX_EXC", {150}))) << text;
    EXPECT_TRUE(Contains(text, Line("PROVTAX_TOTAL", {250}))) << text;
    EXPECT_FALSE(Contains(text, Line("PROVTAX_CUL", {-30})));
    // A trading post pays no tax, has no revolt risk, yet pays duties.
    EXPECT_FLOAT_EQ(P(20).GetProvinceTax(), 0.0f);
    EXPECT_EQ(P(20).GetRevoltRisk(), 0);
    EXPECT_STREQ(P(20).GetRevoltRiskString(), Line("RRISK_TP_COL").c_str());
    EXPECT_FLOAT_EQ(P(20).GetExportDuties(), c->GetTradeEfficiency() * 2.0f);
    EXPECT_EQ(P(21).GetProvinceTaxString(), nullptr);  // no owner
    EXPECT_FLOAT_EQ(P(21).GetIncomeModifier(), 1.0f);
}

TEST_F(ProvinceRules, MerchantShareAndMonopolyAndOnlyTheMonthBooksTraded)
{
    CGXCountry* owner = Nation(5, 20);
    CGXCountry* trader = Nation(6, 20);
    Own(20, owner);
    City(20, 6000);
    Goods(20, "GRAI", 24, 24.0f);
    auto* cot = Centre(20);
    cot->merchants[6] = new CGXCOTMerchant;
    const float value = P(20).GetTradeValue() * trader->GetTradeEfficiency();
    ASSERT_GT(value, 0.0f);
    struct Case {
        float level;
        int total;
        float share;
    } cases[] = {{6, 6, 1.0f}, {6, 20, 0.3f}, {5, 6, 0.25f}, {5, 20, 0.25f}};
    for (const Case& k : cases) {
        cot->merchants[6]->SetLevel(k.level);
        cot->totalLevel = k.total;
        EXPECT_NEAR(P(20).GetMTI(6), k.share * value, 1e-5) << k.level << " of " << k.total;
    }
    // Queries book nothing; the month books share x production level.
    for (int i = 0; i < 3; ++i)
        P(20).GetMTI(6);
    EXPECT_FLOAT_EQ(trader->m_anGoodsProduced[1][P(20).GetProductionType()], 0.0f);
    P(20).HandleMonthly();
    EXPECT_NEAR(trader->m_anGoodsProduced[1][P(20).GetProductionType()], 0.25f * P(20).city->GetProductionLevel(), 1e-5);
    EXPECT_NEAR(trader->m_pLedger->thisMonthIncome[1], 0.25f * value, 1e-5);
    EXPECT_NEAR(cot->merchants[6]->value, 12.0f * 0.25f * value, 1e-4);
}

TEST_F(ProvinceRules, GrowthLocalTermIsFlooredAtMinusFourteen)
{
    CGXCountry* c = Nation(5, 30);
    P(30).continent = 2;
    Own(20, c);
    P(20).continent = 5;  // Africa
    P(20).climate = 4;
    P(20).wilderness = 4;
    Link(20, 21);  // not an island
    City(20, 1500);
    const float g = P(20).GetPopulationGrowth();
    const float base = static_cast<float>(c->GetStability() + 4) + 5.0f;  // colonial growth outside Europe
    EXPECT_FLOAT_EQ(g, base - 14.0f);
    EXPECT_TRUE(Contains(P(20).GetPopulationGrowthString(), Line("POPGRWTH_LOC", {-14})));
}

TEST_F(ProvinceRules, ArmyAndFleetLimits)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    P(20).religion = GXRELIGION_CATHOLIC;
    c->m_nationalProvinces.Append(20);
    CGXCity* city = City(20, 6000);
    c->m_fManpower = 100.0f;
    P(20).income = 0;
    EXPECT_EQ(P(20).GetFleetBuildLimit(), 1);  // fewer than 5000 men still give one fleet
    P(20).income = 9;
    city->improvements[1] = 1;  // barrack
    const int men = static_cast<int>(P(20).GetProvinceTax() * 1000.0f);
    ASSERT_GT(men, 1000);
    EXPECT_EQ(P(20).GetArmyBuildLimit(), 2 * men / 1000);
    c->m_fManpower = 1.5f;
    EXPECT_EQ(P(20).GetArmyBuildLimit(), 1);
    c->m_nationalProvinces.RemoveAll();
    c->m_fManpower = 100.0f;
    EXPECT_EQ(P(20).GetArmyBuildLimit(), 2 * (static_cast<int>(P(20).GetProvinceTax() * 1000.0f) / 2) / 1000);
    P(20).InitController(Nation(6));
    EXPECT_EQ(P(20).GetArmyBuildLimit(), 0);
    EXPECT_EQ(P(20).GetFleetBuildLimit(), 0);
}

TEST_F(ProvinceRules, RevoltRiskReligionTerm)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    c->m_pCulture->Add(P(20).culture);
    c->m_nationalProvinces.Append(20);
    City(20, 6000);
    const int stabilityTerm = -(c->GetStability() + 2);
    struct Case {
        const char* why;
        int provinceReligion;
        float tolerance;
        int k;
    } cases[] = {
        {"same faith, tolerance 3", GXRELIGION_CATHOLIC, 3.0f, -1},
        {"same faith, tolerance -1.5", GXRELIGION_CATHOLIC, -1.5f, 4},
        {"other faith, tolerance -4", GXRELIGION_SUNNI, -4.0f, 5},
    };
    for (const Case& k : cases) {
        P(20).religion = k.provinceReligion;
        for (float& t : c->m_religion.tolerance)
            t = k.tolerance;
        const int capital = 0;  // no capital flag on a city made here
        int expected = k.k + stabilityTerm + capital;
        EXPECT_EQ(P(20).GetRevoltRisk(), expected < 0 ? 0 : expected) << k.why;
        const char* key = k.k < 0 ? "RRISK_RELIGION2" : "RRISK_RELIGION";
        EXPECT_TRUE(Contains(P(20).GetRevoltRiskString(), Line(key, {k.k}))) << k.why;
    }
}

TEST_F(ProvinceRules, NationalismKeepsAFloorAndStabilityLines)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    City(20, 6000);
    P(20).religion = GXRELIGION_CATHOLIC;
    for (float& t : c->m_religion.tolerance)
        t = 1.0f;  // k = 0
    c->SetStability(1);
    P(20).nationalismDate = CDate(0, 0, 1485);  // 15 years ago
    EXPECT_EQ(P(20).GetRevoltRisk(), 2);
    EXPECT_TRUE(Contains(P(20).GetRevoltRiskString(), Line("RRISK_NATIONALISM", {2})));
    c->m_nationalProvinces.Append(20);
    EXPECT_EQ(P(20).GetRevoltRisk(), 0);
    c->SetStability(-3);
    EXPECT_TRUE(Contains(P(20).GetRevoltRiskString(), Line("RRISK_STABP", {1})));
    c->SetStability(3);
    EXPECT_TRUE(Contains(P(20).GetRevoltRiskString(), Line("RRISK_STAB", {-5})));
    c->m_dateLastBankruptcy = CDate(0, 0, 1500);
    const std::string text = P(20).GetRevoltRiskString();
    const std::string line = Line("RRISK_BANKRUPTCY");
    EXPECT_EQ(text.find(line), text.rfind(line));
    EXPECT_NE(text.find(line), std::string::npos);
}

TEST_F(ProvinceRules, DutchRevoltRisk)
{
    CGXCountry* c = Nation(5, 337);
    Own(337, c);
    P(337).religion = GXRELIGION_CATHOLIC;
    c->m_religion.tolerance[GXRELIGION_REFORMED] = 0.0f;
    EXPECT_TRUE(P(337).IsDutch());
    EXPECT_FALSE(P(20).IsDutch());
    // Catholic ruler, catholic province: 6 - 15 - 10 + 20 = 1.
    EXPECT_EQ(P(337).GetDutchRevoltRisk(), 1);
    c->m_religion.religion = GXRELIGION_SUNNI;
    EXPECT_EQ(P(337).GetDutchRevoltRisk(), 31 - 15 - 10 + 20);
}

TEST_F(ProvinceRules, SupplyLimitsOfLandAndSea)
{
    CGXCountry* owner = Nation(5, 20);
    CGXCountry* enemy = Nation(6);
    owner->m_pDiplomacy->relation[6].atWar = enemy->m_pDiplomacy->relation[5].atWar = 1;
    Own(20, owner);
    P(20).income = 4;
    CGXCity* city = City(20, 6000);
    city->fortress.SetLevel(2.0f);
    city->improvements[1] = 1;
    EXPECT_EQ(P(20).GetSupplyLimit(*owner, false), 50);
    P(20).InitController(enemy);
    EXPECT_EQ(P(20).GetSupplyLimit(*enemy, false), 12);
    EXPECT_TRUE(Contains(P(20).GetSupplyLimitString(enemy), Line("PROV_SUPPLY_1", {12})));

    P(40).terrain = kTerrainSea;
    P(40).shoreSea = 1;
    P(40).storm = 1;
    Link(40, 20, kCrossSea);
    P(20).InitController(owner);
    P(20).port = new CGXPort;
    EXPECT_EQ(P(40).GetSupplyLimit(*owner, false), 5);
    delete P(20).port;
    P(20).port = nullptr;
    P(40).storm = 0;
    EXPECT_EQ(P(40).GetSupplyLimit(*owner, false), -3);
}

// The land supply limit of a walled province with a barrack, income 4, for
// every pairing of owner and controller among ourselves, a war ally, our
// vassal, a country that opened its land to us and a stranger. The vassal
// as owner is on our side only while we or an ally hold the province: then
// it is worth five times the income with the walls and the barrack, and
// held by anyone else it is a stranger's land.
TEST_F(ProvinceRules, TheLandSupplyLimitOfEachOwnerAndController)
{
    gGlobal.ClearLists();
    struct Cleared {
        ~Cleared() { gGlobal.ClearLists(); }
    } cleared;
    CGXCountry* us = Nation(5);
    CGXCountry* ally = Nation(7);
    CGXCountry* vassal = Nation(6);
    CGXCountry* opener = Nation(8);
    CGXCountry* stranger = Nation(9);
    us->m_pDiplomacy->relation[7].warAllies = ally->m_pDiplomacy->relation[5].warAllies = 1;
    us->m_pDiplomacy->relation[8].access = 1;
    auto* bond = new CGXAlliance;
    bond->Create();
    bond->Init();
    bond->type = CGXAlliance::kVassal;
    bond->participants.Append(5);
    bond->participants.Append(6);
    gGlobal.m_AllianceList.Append(bond);
    ASSERT_TRUE(us->IsOurVassal(6));

    Own(20, us);
    P(20).income = 4;
    CGXCity* city = City(20, 6000);
    city->fortress.SetLevel(2.0f);
    city->improvements[1] = 1;
    CGXCountry* const sides[] = {us, ally, vassal, opener, stranger};
    // Rows are the owner, columns the controller, both in the order above.
    const int limits[5][5] = {
        {50, 50, 46, 46, 46},
        {50, 50, 46, 46, 46},
        {50, 50, 8, 8, 8},
        {46, 46, 46, 46, 46},
        {12, 12, 8, 8, 8},
    };
    for (int o = 0; o < 5; ++o)
        for (int c = 0; c < 5; ++c) {
            Own(20, sides[o], sides[c]);
            EXPECT_EQ(P(20).GetSupplyLimit(*us, false), limits[o][c])
                << "owner " << sides[o]->GetCountryID() << ", controller " << sides[c]->GetCountryID();
        }
}

TEST_F(ProvinceRules, BaseAttritionByLandTechnology)
{
    CGXCountry* c = Nation(5);
    P(20).area = 148;  // supplied at sea, so only the base counts
    for (auto [level, expected] : {std::pair{30, 5}, {54, 1}, {60, 1}, {0, 10}}) {
        c->GetLandTech().level = level;
        EXPECT_EQ(P(20).GetMaxAttrition(*c, false), expected) << level;
    }
    P(21).terrain = kTerrainSea;
    EXPECT_EQ(P(21).GetMaxAttrition(*c, false), 15);
    EXPECT_TRUE(Contains(P(21).GetMaxAttritionString(c, false), Line("PROV_ATTRITION_1")));
}

TEST_F(ProvinceRules, SupplyIsCutByANeutralProvinceAndCountedPerGroup)
{
    CGXCountry* us = Nation(5, 20);
    CGXCountry* neutral = Nation(7);
    // 20 (our city) - 21 (ours) - 22 (neutral) - 23 (ours, cut off)
    for (int id : {20, 21, 23})
        Own(id, us);
    Own(22, neutral);
    City(20, 6000);
    Link(20, 21);
    Link(21, 22);
    Link(22, 23);
    CProvince::UpdateAllSupply(us);
    EXPECT_GT(P(21).supplyState, 0);
    EXPECT_EQ(P(23).supplyState, 0);
    EXPECT_TRUE(P(21).CanSupply(us));
    EXPECT_FALSE(P(23).CanSupply(us));
    us->GetLandTech().level = 0;
    EXPECT_EQ(P(23).GetMaxAttrition(*us, false), 20);
    EXPECT_EQ(P(21).GetMaxAttrition(*us, false), 10);

    // Two groups around the city: each holds its own count plus 1, the
    // city the sum plus 1.
    P(22).SetOwner(us);
    P(22).InitController(us);
    Link(20, 30);
    Own(30, us);
    City(30, 6000);
    Link(30, 31);
    Own(31, us);
    for (int id : {20, 21, 22, 23, 30, 31})
        P(id).supplyState = 0;
    P(20).UpdateSupply(us);
    EXPECT_EQ(P(21).supplyState, 1);  // 21-22-23 hold no source
    EXPECT_EQ(P(30).supplyState, 2);  // 30 is a source
    EXPECT_EQ(P(20).supplyState, 2);
    for (int id = 0; id < CGameMapProvince::kProvinces; ++id)
        ASSERT_EQ(P(id).searchMark, 0) << id;
}

// The month's tax adds the provinces the country owns and controls, not
// looted, in id order, whatever order it came by them and however they change
// hands.
TEST_F(ProvinceRules, TaxIncomeAddsTheHeldProvincesInIdOrder)
{
    CGXCountry* us = Nation(5, 30);
    CGXCountry* them = Nation(6, 40);
    const int taken[] = {33, 30, 35, 31, 34, 32};
    for (int i = 0; i < 6; ++i) {
        Own(taken[i], us);
        City(taken[i], 1000.0f + 700.0f * static_cast<float>(i));
        P(taken[i]).income = 1 + 3 * i;
    }
    const auto everyProvince = [&] {
        float sum = 0.0f;
        for (int id = 0; id < CGameMapProvince::kSaved; ++id) {
            const CProvince& p = P(id);
            if (p.owner == us && p.controller == us && !p.looted && p.GetSettlement())
                sum += p.GetProvinceTax() / 12.0f;
        }
        return sum;
    };
    const std::function<void()> changes[] = {
        [] {},
        [&] { P(34).InitController(them); },
        [&] { P(34).InitController(us); },
        [&] { P(31).looted = 1; },
        [&] { P(31).looted = 0; },
        [&] { Own(35, them); },
        [&] { Own(35, us); },
        [&] { P(30).DestroySettlement(); },
        [&] {
            Own(30, us);
            City(30, 2500.0f);
            P(30).income = 7;
        },
        [&] { Own(36, them, us); },
        [&] { Own(36, us); },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        changes[k]();
        EXPECT_GT(us->GetTaxIncome(), 0.0f) << "after change " << k;
        EXPECT_EQ(us->GetTaxIncome(), everyProvince()) << "after change " << k;
    }
}

// Bit for bit, so that a sum that differs only in its last bit or in the
// sign of a zero is caught.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The shortfall stops summing once the tax is above the upkeep: it must give
// what the whole sum gives, at every upkeep around each partial sum, at the
// sums themselves and with the zero's sign of a country whose tax is nothing.
TEST_F(ProvinceRules, TaxShortfallIsWhatTheWholeMonthsTaxLeavesOfTheUpkeep)
{
    CGXCountry* us = Nation(5, 30);
    CGXCountry* them = Nation(6, 40);
    CGXCountry* poor = Nation(7, 50);
    const int taken[] = {33, 30, 35, 31, 34, 32};
    for (int i = 0; i < 6; ++i) {
        Own(taken[i], us);
        City(taken[i], 1000.0f + 700.0f * static_cast<float>(i));
        P(taken[i]).income = 1 + 3 * i;
    }
    Own(36, us);  // held, but no settlement: adds nothing
    P(36).income = 9;
    Own(37, us);  // a city that pays nothing, last in the walk
    City(37, 2000.0f);
    P(37).income = 0;
    Own(38, us, them);  // occupied: not held
    City(38, 3000.0f);
    P(38).income = 12;
    for (int id : {50, 51}) {
        Own(id, poor);
        City(id, 2000.0f);
        P(id).income = 0;
    }
    Nation(8);  // holds nothing

    std::vector<float> partial;
    float sum = 0.0f;
    for (int id = 30; id <= 37; ++id)
        if (P(id).GetSettlement()) {
            sum += P(id).GetProvinceTax() / 12.0f;
            partial.push_back(sum);
        }
    ASSERT_EQ(sum, us->GetTaxIncome());
    std::vector<float> upkeeps = {-5.0f, -0.0f, 0.0f, 2.0f * sum, 1e30f, std::numeric_limits<float>::infinity()};
    for (float s : partial)
        for (float u : {s, std::nextafter(s, 0.0f), std::nextafter(s, 1e30f), 0.5f * s})
            upkeeps.push_back(u);
    for (int id : {5, 7, 8}) {
        const CGXCountry* c = CGXCountry::_pCountry[id];
        for (float upkeep : upkeeps) {
            const float whole = upkeep - c->GetTaxIncome();
            const float expected = whole < 0.0f ? 0.0f : whole;
            EXPECT_TRUE(SameBits(c->GetTaxShortfall(upkeep), expected))
                << "country " << id << " upkeep " << upkeep << ": " << c->GetTaxShortfall(upkeep) << " against "
                << expected;
        }
    }
}

// The building plans take the tax, the yearly income and the revolt risk
// from one computation: each must equal its own query in every state of the
// province the three read.
TEST_F(ProvinceRules, RevenueGivesWhatEachOfItsQueriesGives)
{
    CGXCountry* c = Nation(5, 20);
    CGXCountry* other = Nation(6, 40);  // of another faith, accepting no culture
    c->m_pCulture->Add(P(20).culture);
    c->m_religion.religion = GXRELIGION_CATHOLIC;
    other->m_religion.religion = GXRELIGION_ORTHODOX;
    for (float& t : other->m_religion.tolerance)
        t = -3.0f;
    P(20).religion = GXRELIGION_CATHOLIC;
    P(20).income = 7;
    Goods(20, "GRAI", 24, 24.0f);
    CGXCity* city = nullptr;
    const std::function<void()> changes[] = {
        [] {},  // nobody's
        [&] { Own(20, c); },
        [&] { city = City(20, 6000.0f); },
        [&] { c->m_nationalProvinces.Append(20); },
        [&] {
            P(20).religion = GXRELIGION_SUNNI;  // another faith, little tolerated: a revolt risk
            for (float& t : c->m_religion.tolerance)
                t = -2.0f;
        },
        [&] { city->improvements[2] = 1; },  // bailiff
        [&] { city->improvements[4] = 1; },  // courthouse
        [&] { c->m_nTax = 3; },
        [&] { P(20).blockade = 1; },
        [&] { P(20).piracy = 40; },
        [&] { city->facility = 2; },
        [&] { P(20).InitController(other); },
        [&] { P(20).InitController(c); },
        [&] { c->m_nationalProvinces.RemoveAll(); },
        [&] { city->SetPopulation(500.0f); },  // a colony
    };
    bool sawRisk = false, sawTax = false;
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        changes[k]();
        const CProvince::Revenue r = P(20).GetRevenue();
        EXPECT_EQ(r.revoltRisk, P(20).GetRevoltRisk()) << "after change " << k;
        EXPECT_TRUE(SameBits(r.tax, P(20).GetProvinceTax())) << "after change " << k;
        EXPECT_TRUE(SameBits(r.yearlyIncome, P(20).GetYearlyIncome())) << "after change " << k;
        // The modifier reads the risk of the controller, whoever owns it.
        EXPECT_TRUE(SameBits(P(20).GetIncomeModifier(), P(20).IncomeModifierWith(P(20).GetRevoltRisk())))
            << "after change " << k;
        sawRisk = sawRisk || (r.revoltRisk > 0 && r.tax > 0.0f);
        sawTax = sawTax || r.tax > 0.0f;
    }
    EXPECT_TRUE(sawRisk && sawTax);  // the table reaches a taxed province with a risk
    // A trading post pays no tax and has no risk.
    Own(21, c);
    P(21).income = 5;
    Post(21, 2.0f);
    const CProvince::Revenue post = P(21).GetRevenue();
    EXPECT_EQ(post.revoltRisk, 0);
    EXPECT_TRUE(SameBits(post.tax, 0.0f));
    EXPECT_GT(post.yearlyIncome, 0.0f);
    EXPECT_TRUE(SameBits(post.yearlyIncome, P(21).GetYearlyIncome()));
}

// A walk over a country's own provinces reads the country once: the tax and
// the income told those terms must equal the plain queries in every state the
// terms hold, and the terms of another country must not be used.
TEST_F(ProvinceRules, OwnersTermsGiveWhatThePlainQueriesGive)
{
    CGXCountry* c = Nation(5, 40);
    CGXCountry* other = Nation(6, 60);
    c->m_religion.religion = GXRELIGION_CATHOLIC;
    other->m_religion.religion = GXRELIGION_ORTHODOX;
    for (float& t : c->m_religion.tolerance)
        t = -2.0f;
    P(20).religion = GXRELIGION_SUNNI;
    P(20).income = 9;
    P(20).nationalismDate = CDate(0, 0, 1495);
    Goods(20, "GRAI", 24, 24.0f);
    Own(20, c);
    Own(40, c);
    Own(60, other);
    CGXCity* city = City(20, 6000.0f);
    const std::function<void()> changes[] = {
        [] {},
        [&] { c->m_pCulture->Add(P(20).culture); },
        [&] { c->m_nTax = 2; },
        [&] { c->m_pDiplomacy->m_bAtWar = 1; },
        [&] { c->m_pCulture->Remove(P(20).culture); },  // not accepted, at war
        [&] { CGXReligion::SetDefender(GXRELIGION_CATHOLIC, 5); },
        [&] { CGXReligion::_vTax[GXRELIGION_CATHOLIC] = 0.25f; },
        [&] { c->SetStability(-2); },
        [&] { c->SetStability(3); },
        [&] { c->m_fWarExhaustion = 7.5f; },
        [&] { c->m_nationalProvinces.Append(20); },
        [&] { c->m_dateLastBankruptcy = CDate(0, 0, 1500); },
        [&] { c->m_nRevoltRiskModifier = 2; },
        [&] { c->m_nTradeAgreements = 3; },  // the trade efficiency in the export duties
        [&] { city->improvements[2] = 1; },
        [&] { P(20).blockade = 1; },
        [&] { CGXOwnerArea::InitAllOwnerAreas(); },  // overseas from the capital, without a port
        [&] { P(20).port = new CGXPort; },
        [&] { c->m_fBlockadedPercent = 0.5f; },
        [&] { P(20).InitController(other); },  // occupied: the risk is the occupier's
        [&] { P(20).InitController(c); },
        [&] { city->SetPopulation(500.0f); },  // a colony
    };
    bool sawRisk = false, sawOverseas = false;
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        changes[k]();
        const CProvince::OwnerTerms terms = CProvince::OwnerTermsOf(*c);
        EXPECT_TRUE(SameBits(P(20).ProvinceTaxFor(terms), P(20).GetProvinceTax())) << "after change " << k;
        EXPECT_TRUE(SameBits(P(20).YearlyIncomeFor(terms), P(20).GetYearlyIncome())) << "after change " << k;
        // Another country's terms are not this province's owner's.
        const CProvince::OwnerTerms theirs = CProvince::OwnerTermsOf(*other);
        EXPECT_TRUE(SameBits(P(20).ProvinceTaxFor(theirs), P(20).GetProvinceTax())) << "after change " << k;
        sawRisk = sawRisk || P(20).GetRevoltRisk() > 0;
        sawOverseas = sawOverseas || P(20).ownerArea != P(40).ownerArea;
    }
    EXPECT_TRUE(sawRisk && sawOverseas);
    delete P(20).port;
    P(20).port = nullptr;
    CGXReligion::SetDefender(GXRELIGION_CATHOLIC, 0);
}

TEST_F(ProvinceRules, QueriesChangeNothing)
{
    CGXCountry* c = Nation(5, 20);
    CGXCountry* trader = Nation(6, 20);
    Own(20, c);
    P(20).income = -3;
    CGXCity* city = City(20, 6000);
    city->improvements[2] = 1;
    Goods(20, "GRAI", 24, 30.0f);
    auto* cot = Centre(20);
    cot->totalLevel = 4;
    cot->merchants[6] = new CGXCOTMerchant;
    cot->merchants[6]->SetLevel(4);
    const int incomeBefore = P(20).income;
    const float traded = trader->m_anGoodsProduced[1][P(20).GetProductionType()];
    const float treasury = c->m_fTreasury + c->m_fIncome;
    P(20).GetIncomeModifier();
    P(20).GetProvinceTax();
    P(20).GetYearlyIncome();
    P(20).GetMTI(6);
    P(20).GetTIV();
    P(20).GetManPower();
    P(20).GetWarValue();
    P(20).GetPopulationGrowthString();
    P(20).GetProvinceIncomeIRO();
    P(20).GetProvinceIncomeDRO();
    P(20).GetTradeIncomeIRO();
    P(20).GetRevoltRiskString();
    P(20).GetSupplyLimitString(c);
    P(20).GetMaxAttritionString(c, false);
    EXPECT_EQ(P(20).income, incomeBefore);
    EXPECT_FLOAT_EQ(trader->m_anGoodsProduced[1][P(20).GetProductionType()], traded);
    EXPECT_FLOAT_EQ(c->m_fTreasury + c->m_fIncome, treasury);
    EXPECT_EQ(cot->merchants[6]->value, 0.0f);
}

TEST_F(ProvinceRules, TextsStayBoundedAndShowTheKeyOfABrokenFormat)
{
    CGXCountry* c = Nation(5, 20);
    Own(20, c);
    City(20, 6000);
    const char* text = P(20).GetProvinceIncomeIRO();
    ASSERT_NE(text, nullptr);
    EXPECT_LT(std::strlen(text), 4096u);
    // A format that wants a text where a number comes shows its key.
    char out[64];
    EXPECT_STREQ(FormatWith(out, sizeof out, "PROVTAX_EXC", "%s", {150}), "PROVTAX_EXC");
}

}  // namespace
