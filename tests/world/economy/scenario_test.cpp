// The sample scenario's countries carry religion, technology, ledger, base
// victory points, loans and losses; a game built from it holds them.
#include "../../session/game/GameFixture.h"
#include "session/EventClasses.h"
#include "world/Loans.h"
#include "nations/Country.h"

namespace {

class SampleScenario : public sessiontest::GameFixture {};

TEST_F(SampleScenario, CountriesHoldTheirWorldRecords)
{
    new CGXGame(sessiontest::kScenario, 42);
    ASSERT_NE(gpGame, nullptr);
    CGXCountry* spa = CGXCountry::_pCountry[CCountryDB::TagToID("SPA")];
    CGXCountry* por = CGXCountry::_pCountry[CCountryDB::TagToID("POR")];
    CGXCountry* fra = CGXCountry::_pCountry[CCountryDB::TagToID("FRA")];
    ASSERT_TRUE(spa && por && fra);
    EXPECT_EQ(spa->GetReligion(), GXRELIGION_CATHOLIC);
    EXPECT_FLOAT_EQ(spa->m_religion.tolerance[GXRELIGION_PROTESTANT], -4.0f);
    EXPECT_EQ(spa->GetLandTech().GetCurrentLevel(), 4);
    EXPECT_EQ(spa->GetStability(), 1);
    EXPECT_EQ(fra->GetStability(), -1);
    EXPECT_FLOAT_EQ(spa->m_pLedger->thisYearIncome[0], 12.0f);
    EXPECT_FLOAT_EQ(spa->m_baseVP.values[3], 3.0f);
    EXPECT_FLOAT_EQ(spa->m_combatLosses.infantry, 800.0f);
    ASSERT_EQ(por->m_loans.GetSize(), 1);
    auto* loan = static_cast<CGXLoan*>(*por->m_loans.Begin());
    EXPECT_EQ(loan->lender, spa->GetID());
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(CGXID(4712, 31)), loan);
    // The defender read from the global record after the religion table.
    EXPECT_EQ(CGXReligion::GetDefender(GXRELIGION_CATHOLIC), spa->GetCountryID());
    // The religion table was read when the game was built.
    EXPECT_FLOAT_EQ(CGXReligion::_vTechSpeed[GXRELIGION_PROTESTANT], 0.1f);

    // A month: Portugal pays 200 x 8 / 1200 to Spain, whose bank loan costs
    // it 500 x 10 / 1200.
    CGXTimerEvent month(_CGXEVT_TIMER_MONTH_, por->GetID());
    por->Update(&month);
    spa->Update(&month);
    EXPECT_FLOAT_EQ(por->m_pLedger->lastMonthExpense[14], 200.0f * 8.0f / 1200.0f);
    EXPECT_FLOAT_EQ(spa->m_pLedger->lastMonthIncome[6], 200.0f * 8.0f / 1200.0f);
    EXPECT_EQ(spa->m_pLedger->lastMonthExpense[14], 4.1666665f);
}

}  // namespace
