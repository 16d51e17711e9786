// Stability: the modifier table, the level rules, the cost of the next step
// and investing in it.
#include "WorldFixture.h"
#include "world/City.h"
#include "world/TradingPost.h"
#include "world/Province.h"
#include "nations/Country.h"

namespace {

using worldtest::WorldFixture;

// Supplies provinces and a helper that gives a country cities of a chosen religion and size. The
// helper is public because the cost cases call it through a Stability reference from lambdas that
// capture nothing.
class Stability : public WorldFixture {
protected:
    Stability() { CGameMapProvince::EnsureProvinces(); }
    ~Stability() override
    {
        // The provinces outlive the fixture, so a religion set by one test would otherwise colour
        // the costs of the next.
        for (int id : {10, 11, 12})
            CProvince::GetProvince(id)->religion = GXRELIGION_PAGAN;
    }

public:
    // A city in province id of the given religion.
    void City(CGXCountry& c, int id, int religion, bool colony = false)
    {
        // The religion is set on the province, not on the city: the cost calculation finds it
        // through the city's location.
        CProvince::GetProvince(id)->religion = religion;
        auto* city = new CGXCity;
        // Population alone separates the two kinds: 500 is priced as a colony, 5000 as a full
        // city.
        city->SetPopulation(colony ? 500.0f : 5000.0f);
        city->location = id;  // not linked: only the country's list is read
        c.m_cities.Append(city);
    }
};

// A table percentage is added to 1, so -50 gives 0.5 and 20 gives 1.2. Levels start at -3, hence
// the shift by 3 in the expected array.
TEST_F(Stability, ModifiersFromTheTable)
{
    // The sample table: -3 -50, ..., 3 20.
    const float expected[] = {0.5f, 0.7f, 0.85f, 1.0f, 1.05f, 1.1f, 1.2f};
    CGXStability s;
    for (int level = -3; level <= 3; ++level) {
        s.SetLevel(level);
        EXPECT_FLOAT_EQ(s.GetModifier(), expected[level + 3]) << level;
    }
    // Entries 0 and 8 lie outside the seven levels and stay at a neutral 1.
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[0], 1.0f);
    EXPECT_FLOAT_EQ(CGXStability::_vModifiers[8], 1.0f);
    CGXCountry* c = Country(3);
    c->SetStability(3);
    // At level 3 the factor is 1.2, so 10 becomes 12.
    EXPECT_FLOAT_EQ(c->ModifyWithStability(10.0f), 12.0f);
}

// Every way of changing the level clamps: -3 raised by 10 stops at 3, and -2 lowered by 2 stops at
// -3. At 3 there is no next step, which CanResearch and the dashes of GetNextName both report.
TEST_F(Stability, LevelsStayWithinMinusThreeAndThree)
{
    CGXStability s;
    s.SetLevel(-3);
    s.Increase(10);
    EXPECT_EQ(s.GetCurrentLevel(), 3);
    s.SetLevel(-2);
    s.Decrease(2);
    EXPECT_EQ(s.GetCurrentLevel(), -3);
    s.SetLevel(9);
    EXPECT_EQ(s.GetCurrentLevel(), 3);
    EXPECT_EQ(CGXStability::InRange(-7), -3);
    s.SetLevel(2);
    EXPECT_TRUE(s.CanResearch());
    EXPECT_STREQ(s.GetNextName(), " ");
    s.SetLevel(3);
    EXPECT_FALSE(s.CanResearch());
    EXPECT_STREQ(s.GetNextName(), "---");
    EXPECT_STREQ(s.GetInfoText(), " ");
}

TEST_F(Stability, CostOfTheNextStep)
{
    // Holdings are summed first: 5 for a colony, 25 for a city of the state religion, more for
    // other faiths, 2 for a trading post. The sum is then multiplied by the country's
    // circumstances and cut to a whole number, so 24.9 gives 24 and 62.5 gives 62. Most multiplier
    // cases start from one orthodox city in a catholic country, which costs 50.
    struct Case {
        const char* why;
        GXReligionType state;
        // A plain function pointer, so a setup cannot capture the fixture and gets it as its first
        // argument.
        void (*setup)(Stability&, CGXCountry&);
        int cost;
    } cases[] = {
        {"nothing to hold", GXRELIGION_CATHOLIC, [](Stability&, CGXCountry&) {}, 0},
        {"one colony", GXRELIGION_CATHOLIC, [](Stability& t, CGXCountry& c) { t.City(c, 10, 9, true); }, 5},
        {"same religion", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) { t.City(c, 10, GXRELIGION_COUNTERREFORM); }, 25},
        {"orthodox city of a catholic country", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) { t.City(c, 10, GXRELIGION_ORTHODOX); }, 50},
        {"sunni city of a catholic country", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) { t.City(c, 10, GXRELIGION_SUNNI); }, 100},
        {"catholic city of a sunni country", GXRELIGION_SUNNI,
         [](Stability& t, CGXCountry& c) { t.City(c, 10, GXRELIGION_CATHOLIC); }, 60},
        {"counter-reformation: 25 + 0.05", GXRELIGION_COUNTERREFORM,
         [](Stability& t, CGXCountry& c) { t.City(c, 10, GXRELIGION_CATHOLIC); }, 25},
        {"orthodox: 25 - 0.1", GXRELIGION_ORTHODOX,
         [](Stability& t, CGXCountry& c) { t.City(c, 10, GXRELIGION_ORTHODOX); }, 24},
        {"a low first city still counts 5", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             // The religion's stability value is taken off the price: 25 - 30 would be -5, and the
             // floor of 5 applies. The table is static, so it is read anew after each case.
             CGXReligion::_vStability[GXRELIGION_CATHOLIC] = 30.0f;
             t.City(c, 10, GXRELIGION_CATHOLIC);
         },
         5},
        {"two trading posts", GXRELIGION_CATHOLIC,
         [](Stability&, CGXCountry& c) {
             c.m_tradingPosts.Append(new CGXTradingPost);
             c.m_tradingPosts.Append(new CGXTradingPost);
         },
         4},
        {"inflation 0.5", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             // Inflation adds its own share to the price: 50 x 1.5 = 75.
             c.m_fInflation = 0.5f;
         },
         75},
        {"bad boy 10 of 37: x1.2", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             c.m_fBadBoy = 10.0f;
         },
         60},
        {"bad boy 20 of 37: x1.8", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             c.m_fBadBoy = 20.0f;
         },
         90},
        {"bad boy 60 over 37: x4", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             // Far over the limit of 37 the factor is 4, so 50 becomes 200.
             c.m_fBadBoy = 60.0f;
         },
         200},
        {"60 manufactories halve", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             // Each manufactory takes off one percent, but never more than half: 60 of them would
             // leave 0.4, which is raised to 0.5.
             c.m_anManufactories[4] = 60;  // refineries
         },
         25},
        {"20 manufactories: x0.8", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             c.m_anManufactories[4] = 20;  // refineries
         },
         40},
        {"emperor with ten electors", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             // The electors' support is tested together with holding the emperor's title; ten of
             // them bring 50 down to 45.
             gGlobal.m_nEmperor = c.GetCountryID();
             c.m_nSupportiveElectors = 10;
         },
         45},
        {"ten vassals, centralization 0: 0.6 raised to 0.8", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             c.m_pPolicy->slider[CGXDomesticPolicy::kCentralization] = 0;
             // The vassal discount has its own floor of 0.8, so 50 falls to 40 and not to 30.
             c.m_nVassalsOnContinent = 10;
         },
         40},
        {"innovative 10: x1.25", GXRELIGION_CATHOLIC,
         [](Stability& t, CGXCountry& c) {
             t.City(c, 10, GXRELIGION_ORTHODOX);
             c.m_pPolicy->slider[CGXDomesticPolicy::kInnovative] = 10;
         },
         62},
    };
    for (const Case& c : cases) {
        CGXCountry* country = Country(3, c.state);
        c.setup(*this, *country);
        EXPECT_EQ(country->m_pTechnology->stability.GetCost(), c.cost) << c.why;
        // Country 3 is built anew for each case, and the emperor and the religion table are
        // global, so all three are put back before the next one.
        delete country;
        gGlobal.m_nEmperor = 0;
        CGXReligion::InitReligionDB();
    }
}

TEST_F(Stability, InvestingRaisesOneStepAndTellsTheLocalPlayer)
{
    // Makes country 1 the local player, the one whose steps are logged.
    gCountryControl[1] = 1;
    CGXCountry* me = Country(1);
    EXPECT_EQ(me->GetStability(), 3);  // where a new country starts
    me->SetStability(0);
    City(*me, 10, GXRELIGION_ORTHODOX);  // each step costs 50
    me->IncreaseStabilityTechValue(30.0f);
    EXPECT_EQ(me->GetStability(), 0);
    // The total of 60 pays for one step of 50, and the remaining 10 stays invested towards the
    // next.
    me->IncreaseStabilityTechValue(30.0f);
    EXPECT_EQ(me->GetStability(), 1);
    EXPECT_FLOAT_EQ(me->m_pTechnology->stability.investment, 10.0f);
    ASSERT_EQ(LoggedMessages().size(), 1u);
    EXPECT_EQ(LoggedMessages()[0].type, 16);
    EXPECT_EQ(LoggedMessages()[0].state, 13);
    me->SetStability(3);
    // At the top level the money is not banked: investment stays at 10 and no message is logged.
    me->IncreaseStabilityTechValue(500.0f);
    EXPECT_EQ(me->GetStability(), 3);
    EXPECT_FLOAT_EQ(me->m_pTechnology->stability.investment, 10.0f);
    EXPECT_EQ(LoggedMessages().size(), 1u);

    CGXCountry* other = Country(2);
    other->SetStability(0);
    // Even at a cost of 0 one call raises the level by a single step, not to the top.
    other->IncreaseStabilityTechValue(1.0f);  // nothing to hold: cost 0
    EXPECT_EQ(other->GetStability(), 1);
    EXPECT_EQ(LoggedMessages().size(), 1u);  // not the local player
}

// The bonus is a sum of separate terms, and the text has one line for each term that applies, so a
// term without effect leaves no line. War exhaustion counts in whole points: 3.5 takes off 3,
// giving 10 + 10 - 3 = 17. Number and text must change together.
TEST_F(Stability, ResearchBonusAndItsText)
{
    CGXCountry* me = Country(3);
    me->hasMonarch = 1;
    me->m_nADM = 5;
    EXPECT_EQ(me->GetStabilityResearchBonus(), 10);
    EXPECT_STREQ(me->GetStabilityResearchBonusString(), "Monarch administrative skill: +10\r\n");
    me->m_anManufactories[4] = 2;  // refineries
    me->m_fWarExhaustion = 3.5f;
    EXPECT_EQ(me->GetStabilityResearchBonus(), 10 + 10 - 3);
    EXPECT_STREQ(me->GetStabilityResearchBonusString(),
                 "Monarch administrative skill: +10\r\nRefineries: +10\r\nWar exhaustion: -3\r\n");
}

}  // namespace
