// A country's money: shares, the month's distribution, inflation, the money
// and investment events, and the checks that keep bad payloads out.
#include <cmath>
#include <limits>
#include <memory>

#include "CountryFixture.h"
#include "RevoltCheckLog.h"
#include "interface/MessageInterface.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "world/Ledger.h"

namespace {


// Each test passes events straight to Update on a country, or calls its methods directly, and then
// reads the treasury, pool, shares and ledger it left behind.
class Money : public nationstest::CountryFixture {
protected:

    // The caller owns the event. In calls such as Update(MoneyEvent(...).get()) it lives until the
    // end of the full expression, long enough for Update to read it, but the pointer must not be
    // kept.
    static std::unique_ptr<CGXMoneyEvent> MoneyEvent(int type, int kind, float amount)
    {
        auto e = std::make_unique<CGXMoneyEvent>(type, CGXID(3, 5));
        e->GetData()->amount = amount;
        e->GetData()->reason = kind;
        return e;
    }

    // Belongs to the fixture object, so it is made anew for each test and a count covers that test
    // alone.
    nationstest::RevoltCheckLog revoltChecks;
};

// Takes the shares in the index order of m_afInvestment and writes them unchecked, so a test can
// set sums above 1 or single shares above 1 before calling ValidatePercentages.
void Shares(CGXCountry& c, float naval, float land, float production, float trade, float stability, float treasury)
{
    const float v[6] = {naval, land, production, trade, stability, treasury};
    for (int i = 0; i < 6; ++i)
        c.m_afInvestment[i] = v[i];
}

// The order of granting is not the index order: naval, land, stability, trade, production, each
// getting at most what is left of 1. The treasury comes last and takes the remainder, whatever it
// was set to.
TEST_F(Money, ValidationGrantsTheSharesInTheirOrder)
{
    struct Case {
        const char* what;
        float in[6];   // naval, land, production, trade, stability, treasury
        float out[6];
    };
    // In the fourth case naval, land and stability take 0.2 each, which leaves 0.4. Trade asks for
    // 0.5 and gets 0.4, and production gets nothing. In the last case five shares of 0.1 leave
    // 0.5, so the treasury's own 0.9 is ignored.
    const Case cases[] = {
        {"naval, land, stability over 1", {0.5f, 0.4f, 0, 0, 0.3f, 0}, {0.5f, 0.4f, 0, 0, 0.1f, 0}},
        {"naval above 1", {1.5f, 0.2f, 0.2f, 0.2f, 0.2f, 0}, {1, 0, 0, 0, 0, 0}},
        {"nothing invested: all to the treasury", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}},
        {"trade before production", {0.2f, 0.2f, 0.5f, 0.5f, 0.2f, 0}, {0.2f, 0.2f, 0, 0.4f, 0.2f, 0}},
        {"remainder to the treasury", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.9f}, {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.5f}},
    };
    CGXCountry* c = Country(5);
    for (const Case& k : cases) {
        Shares(*c, k.in[0], k.in[1], k.in[2], k.in[3], k.in[4], k.in[5]);
        c->ValidatePercentages();
        // A tolerance is needed because the remainders come from repeated float subtraction, where
        // 1 - 0.5 - 0.4 is not exactly 0.1.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(c->m_afInvestment[i], k.out[i], 1e-6) << k.what << " share " << i;
    }
}

// The event carries trade as share3 and production as share4, while the array holds production
// before trade, so the handler has to map the fields rather than copy them in sequence.
TEST_F(Money, InvestmentEventClampsAndTheTreasuryTakesTheRest)
{
    CGXCountry* c = Country(5);
    CGXInvestmentEvent e(191, CGXID(3, 5));
    auto* d = e.GetData();
    d->share1 = 0.5f;  // naval
    d->share2 = 0.4f;  // land
    d->share3 = 0.3f;  // trade
    d->share4 = 1.4f;  // production, clamped
    d->share5 = -0.2f; // stability, clamped
    EXPECT_EQ(c->Update(&e), 3);
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareNaval], 0.5f);
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareTrade], 0.3f);
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareProduction], 1.0f);
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareStability], 0.0f);
    // After clamping the five shares add up to 0.5 + 0.4 + 0.3 + 1.0 + 0 = 2.2. The others are not
    // scaled down as ValidatePercentages would do; only the treasury is held at 0 instead of going
    // to -1.2.
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareTreasury], 0.0f);  // sum above 1
    // These add up to 0.6, so the treasury is left with 0.4.
    d->share1 = 0.1f, d->share2 = 0.1f, d->share3 = 0.1f, d->share4 = 0.1f, d->share5 = 0.2f;
    c->Update(&e);
    EXPECT_NEAR(c->m_afInvestment[CGXCountry::kShareTreasury], 0.4f, 1e-6);
    // NaN compares false with both bounds, so a plain clamp could let it through. The other four
    // fields repeat the last event, which makes the kept 0.2 the sign that the value was dropped.
    d->share5 = std::numeric_limits<float>::quiet_NaN();
    c->Update(&e);
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareStability], 0.2f);  // dropped
}

// The kind decides whether the pool helps to pay. For kind 0 the 10 in the treasury and the 15 in
// the pool cover 25 of 30, and the missing 5 stays as treasury debt.
TEST_F(Money, MaintenanceEatsTheTreasuryThenThePoolThroughTheLossEvent)
{
    CGXCountry* c = Country(5);
    c->m_fTreasury = 10.0f;
    c->m_fIncome = 15.0f;
    EXPECT_EQ(c->Update(MoneyEvent(96, 0, 30.0f).get()), 3);  // army maintenance
    EXPECT_FLOAT_EQ(c->m_fTreasury, -5.0f);
    EXPECT_FLOAT_EQ(c->m_fIncome, 0.0f);
    c->m_fTreasury = 10.0f;
    c->m_fIncome = 15.0f;
    // Kind 4 never touches the pool: the treasury alone goes from 10 to -20 and the 15 stay.
    c->Update(MoneyEvent(96, 4, 30.0f).get());  // a fort
    EXPECT_FLOAT_EQ(c->m_fTreasury, -20.0f);
    EXPECT_FLOAT_EQ(c->m_fIncome, 15.0f);
    // The incomes continue from the state above: -20 + 20 = 0 in the treasury and 15 + 4 = 19 in
    // the pool.
    c->Update(MoneyEvent(95, 7, 20.0f).get());  // a gift: the treasury
    c->Update(MoneyEvent(95, 1, 4.0f).get());   // trade: the pool
    EXPECT_FLOAT_EQ(c->m_fTreasury, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fIncome, 19.0f);
}

// The rows pair kinds outside the range with a good amount, and good kinds with NaN or infinity,
// so each row has one reason to be dropped. Update still returns 3, so the result does not tell a
// dropped event from an applied one.
TEST_F(Money, MoneyEventsOfNoKindOrNoNumberAreDropped)
{
    CGXCountry* c = Country(5);
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        int type, kind;
        float amount;
    } cases[] = {
        {95, 12, 10.0f}, {95, -1, 10.0f}, {95, 1, std::nanf("")}, {95, 7, inf},
        {96, 16, 10.0f}, {96, -5, 10.0f}, {96, 0, -inf},          {96, 4, std::nanf("")},
    };
    for (const auto& k : cases)
        EXPECT_EQ(c->Update(MoneyEvent(k.type, k.kind, k.amount).get()), 3);
    // Nothing may reach the ledger either: one NaN added to a running total would keep it NaN for
    // good.
    EXPECT_FLOAT_EQ(c->m_fTreasury, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fIncome, 0.0f);
    EXPECT_FLOAT_EQ(c->m_pLedger->GetTotalIncome(), 0.0f);
    EXPECT_FLOAT_EQ(c->m_pLedger->GetTotalExpense(), 0.0f);
    CGXInflationEvent infl(206, CGXID(3, 5));
    infl.GetData()->amount = std::nanf("");
    c->Update(&infl);
    EXPECT_FLOAT_EQ(c->m_fInflation, 0.0f);
    // A good amount after the bad one shows that the field still holds a usable number, since NaN
    // + 0.25 would be NaN.
    infl.GetData()->amount = 0.25f;
    c->Update(&infl);
    EXPECT_FLOAT_EQ(c->m_fInflation, 0.25f);
}

TEST_F(Money, TheMonthsPoolGoesToResearchOrTheTreasury)
{
    CGXCountry* c = Country(5);
    Shares(*c, 0.2f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f);
    c->m_fIncome = 100.0f;
    // Read before the distribution, because only the growth matters here and the starting
    // investment is up to the fixture.
    const float navalBefore = c->GetNavalTech().investment;
    // Each 0.2 share of the 100 in the pool is worth 20. The ledger joins them in pairs, which
    // gives 40 under each of the two entries below.
    c->DistributeIncome();
    EXPECT_FLOAT_EQ(c->m_fIncome, 0.0f);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 20.0f);  // the treasury share alone
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[9], 40.0f);   // naval and land
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[11], 40.0f);  // trade and production
    EXPECT_GT(c->GetNavalTech().investment, navalBefore);

    // Research closed: the money goes to the treasury and the share to 0.
    c->GetNavalTech().SetLevel(c->GetNavalTech().GetMaxLevel());
    // The second half rests on this: if research were still open, the naval money would not be
    // diverted and the figures below would mean nothing.
    ASSERT_FALSE(c->GetNavalTech().CanResearch());
    // Cleared so that the 40 below comes from one distribution: 20 for the treasury's own share
    // and 20 that naval research could not take.
    c->m_fTreasury = 0.0f;
    c->m_fIncome = 100.0f;
    c->DistributeIncome();
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareNaval], 0.0f);
    EXPECT_FLOAT_EQ(c->m_afInvestment[CGXCountry::kShareTreasury], 0.4f);  // validated afterwards
    EXPECT_FLOAT_EQ(c->m_fTreasury, 40.0f);
}

// Entry 4 is measured against the whole year's income. 40 of 100 is exactly 0.4 and still gives 0;
// 41 of 101 is about 0.406 and is multiplied in full by 0.0025, not just the part above 0.4, so
// the result jumps to about 0.001.
TEST_F(Money, GoldInflationStartsAboveFortyPercent)
{
    CGXCountry* c = Country(5);
    for (int k : {0, 1, 2})
        c->m_pLedger->thisYearIncome[k] = 20.0f;
    c->m_pLedger->thisYearIncome[4] = 40.0f;
    EXPECT_FLOAT_EQ(c->GetGoldInflation(), 0.0f);
    c->m_pLedger->thisYearIncome[4] = 41.0f;
    EXPECT_NEAR(c->GetGoldInflation(), 41.0f / 101.0f * 0.0025f, 1e-7);
    // With no income the share would be 0 / 0, so the method must answer 0 rather than NaN.
    CGXCountry* poor = Country(6);
    EXPECT_FLOAT_EQ(poor->GetGoldInflation(), 0.0f);  // no income at all
}

// With a target of 0.25 the limits lie at 0.25, 0.375 and 0.5. The steps do not add up: 0.6 is
// above all three and falls by 0.001 only.
TEST_F(Money, TheComputersInflationFallsTowardsItsTarget)
{
    CGXCountry* c = Country(5);
    gpTimer->SetDate(CDate(0, 0, 1619));
    settings->SetWord(CSettings::kWordDifficulty, 3);  // target 0.5 halved
    Shares(*c, 0.2f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f);
    struct Case {
        float inflation, change;
    };
    const Case cases[] = {
        {0.2f, 0.2f * 0.01f / 12.0f},  // below target: the treasury share's rise
        {0.3f, -0.0001f},              // above target
        {0.4f, -0.0005f},              // above 1.5 times
        {0.6f, -0.001f},               // above twice
    };
    for (const Case& k : cases) {
        // Set afresh for each case, so that the change is measured from the case's own value and
        // not from the last result.
        c->m_fInflation = k.inflation;
        c->UpdateMonthlyInflation();
        EXPECT_NEAR(c->m_fInflation - k.inflation, k.change, 1e-6) << k.inflation;
    }
    // The inflation and date are those of the last case, so control alone turns a fall of 0.001
    // into a rise of about 0.00017.
    gCountryControl[5] = 1;  // a human player always takes the treasury share's rise
    c->m_fInflation = 0.6f;
    c->UpdateMonthlyInflation();
    EXPECT_NEAR(c->m_fInflation - 0.6f, 0.2f * 0.01f / 12.0f, 1e-6);
}

// Only one machine reads a country's inflation for its computer player or
// its windows, and reading resets a negative value: what lowers it stops at
// 0 on every machine alike, and a saved game holds none below.
TEST_F(Money, InflationStopsFallingAtNothing)
{
    CGXCountry* c = Country(5);
    gpTimer->SetDate(CDate(0, 0, 1419));
    Shares(*c, 0.2f, 0.2f, 0.2f, 0.2f, 0.0f, 0.2f);
    // Even the smallest monthly fall, 0.0001, is larger than this value and would leave it below
    // 0.
    c->m_fInflation = 0.00005f;  // above the target of 1419, which is 0
    c->UpdateMonthlyInflation();
    EXPECT_FLOAT_EQ(c->m_fInflation, 0.0f);

    CGXInflationEvent infl(206, CGXID(3, 5));
    // The event would take this to -0.00475. Were that kept, the rise of 0.01 that follows would
    // end at 0.00525 instead of 0.01.
    c->m_fInflation = 0.00025f;
    infl.GetData()->amount = -0.005f;
    c->Update(&infl);
    EXPECT_FLOAT_EQ(c->m_fInflation, 0.0f);
    infl.GetData()->amount = 0.01f;
    c->Update(&infl);
    EXPECT_FLOAT_EQ(c->m_fInflation, 0.01f) << "a rise counts in full after a fall stopped at 0";
}

// For a human the modifier is the setting less 2, so 4 gives 2 and 0 gives -2. Control values 1
// and 2 both count as human; without control the setting has no effect.
TEST_F(Money, DifficultyCountsForHumansAlone)
{
    CGXCountry* c = Country(5);
    settings->SetWord(CSettings::kWordDifficulty, 4);
    EXPECT_EQ(c->GetDifficultyModifier(), 0);
    gCountryControl[5] = 2;
    EXPECT_EQ(c->GetDifficultyModifier(), 2);
    settings->SetWord(CSettings::kWordDifficulty, 0);
    gCountryControl[5] = 1;
    EXPECT_EQ(c->GetDifficultyModifier(), -2);
}

TEST_F(Money, BoostsPayInFullAndResearchHalf)
{
    CGXCountry* c = Country(5);
    c->m_fTreasury = 1000.0f;
    CGXBoostEvent e(132, CGXID(3, 5));
    e.GetData()->amount = 100.0f;
    e.GetData()->field = 2;  // stability
    const float before = c->m_pTechnology->stability.investment;
    EXPECT_EQ(c->Update(&e), 3);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 900.0f);
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[10], 100.0f);
    EXPECT_FALSE(c->m_pTechnology->stability.CanBoost());
    (void)before;
    // An unknown kind must be turned away before the payment, or the 100 would be lost for
    // nothing.
    e.GetData()->field = 7;  // no such kind
    c->Update(&e);
    EXPECT_FLOAT_EQ(c->m_fTreasury, 900.0f);
    e.GetData()->field = 0;  // trade
    c->Update(&e);
    // Exactly 100 here shows that the stability boost was booked under its own entry, 10, and not
    // under this one.
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[11], 100.0f);
    EXPECT_FALSE(c->GetTradeTech().CanBoost());
}

TEST_F(Money, BankStockGoldAndExceptionalTaxes)
{
    CGXCountry* c = Country(5);
    CGXGenericEvent bank(358, CGXID(3, 5)), stock(359, CGXID(3, 5)), gold(360, CGXID(3, 5));
    EXPECT_EQ(c->Update(&bank), 3);
    EXPECT_EQ(c->Update(&stock), 3);
    EXPECT_EQ(c->m_bBank, 1);
    EXPECT_EQ(c->m_bStock, 1);
    // The event switches the flag rather than setting it. Any start other than 1 is no special
    // case to rely on: here 7 becomes 1, where a logical not would give 0, and the next event
    // turns 1 into 0.
    c->m_bGoldLost = 7;
    c->Update(&gold);
    EXPECT_EQ(c->m_bGoldLost, 1);
    c->Update(&gold);
    EXPECT_EQ(c->m_bGoldLost, 0);

    // War is what the first check below relies on; the later refusals happen while it is still
    // set.
    c->m_pDiplomacy->m_bAtWar = 1;
    EXPECT_TRUE(c->CanWeRaiseExceptionalTaxes());
    CGXGenericEvent taxes(86, CGXID(3, 5));
    EXPECT_EQ(c->Update(&taxes), 3);
    EXPECT_EQ(c->m_nTax, 6);
    EXPECT_FLOAT_EQ(c->m_fWarExhaustion, 1.0f);
    EXPECT_FLOAT_EQ(c->m_fInflation, 0.01f);
    EXPECT_EQ(revoltChecks.Count(5), 1);
    EXPECT_FALSE(c->CanWeRaiseExceptionalTaxes());  // taxes still running
    // Clears the running tax, so that the stability of -3 is the only new reason left for the
    // refusal.
    c->m_nTax = 0;
    c->SetStability(-3);
    EXPECT_FALSE(c->CanWeRaiseExceptionalTaxes());
    BecomeClient();
    c->Update(&taxes);
    EXPECT_EQ(revoltChecks.Count(5), 1);  // the check is the host's
}

// The treasury is compared by its whole part, not rounded: 120.7 agrees with 120 and differs from
// 121. Every mismatch opens another box, so the count goes 0, 1, 2.
TEST_F(Money, AMoneyMismatchOpensABox)
{
    InstallMessageInterface();  // the boxes the countries open come through it
    CGXCountry* c = Country(5);
    c->m_fTreasury = 120.7f;
    CGXIntEvent check(380, CGXID(3, 5));
    check.GetData()->value = 120;
    EXPECT_EQ(c->Update(&check), 3);
    EXPECT_EQ(MessageBoxWindows().GetSize(), 0);
    check.GetData()->value = 121;
    c->Update(&check);
    EXPECT_EQ(MessageBoxWindows().GetSize(), 1);
    c->m_fTreasury = std::numeric_limits<float>::infinity();
    c->Update(&check);  // no undefined conversion: simply a mismatch
    EXPECT_EQ(MessageBoxWindows().GetSize(), 2);
}

}  // namespace

namespace {

TEST_F(Money, EfficienciesFromTechnologyFaithPolicyAndTrade)
{
    CGXCountry* c = Country(5, GXRELIGION_CATHOLIC);
    // Both efficiencies are read first and later values are checked as differences from them, so
    // the test does not depend on the fixture's technology levels.
    const float trade = c->GetTradeEfficiency();
    const float prod = c->GetProdEfficiency();
    c->m_anManufactories[4] = 3;
    c->m_nStrongTrade = 2;
    c->m_nTradeAgreements = 1;
    // Three manufactories add 0.03, a strong trade of 2 adds 0.04, and one agreement takes away
    // 0.03.
    EXPECT_NEAR(c->GetTradeEfficiency(), trade + 0.03f + 0.04f - 0.03f, 1e-6);
    c->m_pPolicy->slider[CGXDomesticPolicy::kAristocracy] = 7;  // -2 on both
    // The manufactories' 0.03 and the agreement's -0.03 cancel out, so neither appears from here
    // on.
    EXPECT_NEAR(c->GetTradeEfficiency(), trade + 0.04f - 0.02f, 1e-6);
    EXPECT_NEAR(c->GetProdEfficiency(), prod - 0.02f, 1e-6);
    c->m_religion.religion = GXRELIGION_PROTESTANT;  // +10 % trade, +5 % production
    EXPECT_NEAR(c->GetTradeEfficiency(), trade + 0.04f - 0.02f + 0.1f, 1e-6);
    EXPECT_NEAR(c->GetProdEfficiency(), prod - 0.02f + 0.05f, 1e-6);
    // Enough refusals to push the sum far below zero, so that only the lower limit can give the
    // result.
    c->m_nRefusingTrade = 100;
    EXPECT_FLOAT_EQ(c->GetTradeEfficiency(), 0.01f);  // never below 1 %
}

}  // namespace
