// Loans: the bank's interest, the execute events of the investment server,
// the lenders' messages; and stability and reputation.
#include <cmath>
#include <limits>
#include <memory>

#include "CountryFixture.h"
#include "RevoltCheckLog.h"
#include "nations/Country.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "world/DipRelation.h"
#include "world/Ledger.h"
#include "world/Loans.h"

namespace {


// Shared setup for the tests below. A test creates its countries by slot number, feeds events
// straight to a country's Update, and then reads back the treasury, the loans, the relations and
// the logged messages.
class Loans : public nationstest::CountryFixture {
protected:

    // An execute event of a loan for the borrower 5.
    static std::unique_ptr<CGXLoanEvent> LoanEvent(int type, uint32_t id, CGXID lender, float amount, int interest = 10,
                                                  int borrower = 5)
    {
        // The event is addressed to the borrower: 3 marks the id of a country, as 9 marks that of
        // a loan. Amount and interest go in unchecked, so that a test can also send values which
        // must be refused.
        auto e = std::make_unique<CGXLoanEvent>(type, CGXID(3, static_cast<uint32_t>(borrower)));
        CGXLoanEventData* d = e->GetData();
        d->loan = CGXID(9, id);
        d->lender = lender;
        d->amount = amount;
        d->interest = interest;
        d->date = CDate(0, 0, 1505);
        d->owner = borrower;
        return e;
    }
    static std::vector<int> Types()
    {
        // Reading the log does not empty it, so an expectation late in a test has to include the
        // messages logged earlier, in their order.
        std::vector<int> t;
        for (const auto& m : LoggedMessages())
            t.push_back(m.type);
        return t;
    }
};

TEST_F(Loans, InterestOfABankLoan)
{
    CGXCountry* c = Country(5);
    c->SetStability(3);
    c->m_fEstimation = 250.0f;
    EXPECT_EQ(c->GetInterest(), 5);  // 4.5 gives 4, raised to 5

    c->SetStability(-3);
    c->m_nCancelledLoans = 2;
    c->m_fEstimation = 99.0f;
    // Each loan needs an id of its own, because an id already registered is refused.
    for (uint32_t id : {1u, 2u, 3u})
        c->Update(LoanEvent(101, id, LENDER_BANK, 200.0f).get());
    ASSERT_EQ(c->GetNumOfBankLoans(), 3);
    EXPECT_EQ(c->GetInterest(), 18);  // 6 + 13 - 0.99 + 0.6
    // Four years ago still counts: the sum of 18.61 grows by 25 to 43.61, and the fraction is cut
    // off.
    c->m_dateLastBankruptcy = CDate(0, 0, 1496);
    EXPECT_EQ(c->GetInterest(), 43);
    // The flag halves the sum before the fraction is cut: 43.61 / 2 = 21.8 gives 21 here, and
    // 18.61 / 2 = 9.3 gives 9 once the bankruptcy is too old to count.
    c->m_bStock = 1;
    EXPECT_EQ(c->GetInterest(), 21);
    c->m_dateLastBankruptcy = CDate(0, 0, 1494);  // more than five years ago
    EXPECT_EQ(c->GetInterest(), 9);

    CGXCountry* one = Country(1);  // slots 1 and 4 borrow cheaper
    one->SetStability(0);
    EXPECT_EQ(one->GetInterest(), 7);
}

TEST_F(Loans, TakingALoanFillsTheTreasuryAndKeepsTheWholeAmount)
{
    CGXCountry* c = Country(5);
    // Messages are logged for a country under the local player's control, so without this line the
    // list checked below would stay empty.
    gCountryControl[5] = 1;
    c->m_fTreasury = -300.0f;
    EXPECT_EQ(c->Update(LoanEvent(101, 1, LENDER_BANK, 250.7f).get()), 3);
    CGXLoan* loan = c->GetLoan(CGXID(9, 1));
    ASSERT_NE(loan, nullptr);
    // The loan holds whole ducats, 250 of the 250.7, while the treasury gets the full sum: -300 +
    // 250.7 = -49.3.
    EXPECT_EQ(loan->amount, 250);
    EXPECT_EQ(loan->interest, 10);
    EXPECT_EQ(loan->expiryDate, CDate(0, 0, 1505));
    EXPECT_EQ(CGXDynamicObject::GetObjectFromID(CGXID(9, 1)), loan);
    EXPECT_NEAR(c->m_fTreasury, -49.3f, 1e-3);
    EXPECT_FLOAT_EQ(c->m_pLedger->GetTotalIncome(), 0.0f);  // not booked as income
    // The second loan lifts the treasury from -49.3 to 200.7, above zero, which is why its message
    // differs from the first.
    c->Update(LoanEvent(101, 2, LENDER_BANK, 250.0f).get());
    EXPECT_EQ(Types(), (std::vector<int>{11, 12}));  // still in debt, then not
    // The lender has to exist before the event arrives, since a loan from an empty slot is
    // refused.
    Country(6);
    c->Update(LoanEvent(101, 3, CGXID(3, 6), 100.0f).get());
    EXPECT_EQ(Types().size(), 2u);  // a country's loan tells nothing here
    EXPECT_EQ(c->m_loans.GetSize(), 3);
}

TEST_F(Loans, ALoanNeedsAFreshIdASumAnInterestAndALender)
{
    CGXCountry* c = Country(5);
    Country(6);
    c->Update(LoanEvent(101, 1, LENDER_BANK, 100.0f).get());
    // Each row breaks one rule and keeps the other values valid, so a failure points to that rule.
    // The province row uses number 6, where a country does exist, to show that the kind of id
    // counts and not just its number.
    const struct {
        const char* what;
        uint32_t id;
        CGXID lender;
        float amount;
        int interest;
    } refused[] = {
        {"id already registered", 1, LENDER_BANK, 100.0f, 10},
        {"below one ducat", 2, LENDER_BANK, 0.5f, 10},
        {"no number", 2, LENDER_BANK, std::nanf(""), 10},
        {"infinite", 2, LENDER_BANK, std::numeric_limits<float>::infinity(), 10},
        {"no interest", 2, LENDER_BANK, 100.0f, 0},
        {"usury", 2, LENDER_BANK, 100.0f, 1001},
        {"an empty slot lends", 2, CGXID(3, 7), 100.0f, 10},
        {"a province lends", 2, CGXID(4, 6), 100.0f, 10},
    };
    for (const auto& k : refused) {
        auto e = LoanEvent(101, k.id, k.lender, k.amount, k.interest);
        // A refused loan returns 3 just like an accepted one, so the result says nothing about
        // refusal; the unchanged number of loans does.
        EXPECT_EQ(c->Update(e.get()), 3) << k.what;
        EXPECT_EQ(c->m_loans.GetSize(), 1) << k.what;
    }
    // Still the 100 of the first loan. A refused amount must not reach the treasury, as one NaN or
    // infinity added there would spoil every later sum.
    EXPECT_FLOAT_EQ(c->m_fTreasury, 100.0f);
}

TEST_F(Loans, RepayingPaysTheLenderAndTellsIt)
{
    CGXCountry* c = Country(5);
    CGXCountry* lender = Country(6);
    gCountryControl[6] = 1;
    c->m_nCapital = 12;
    c->Update(LoanEvent(101, 1, CGXID(3, 6), 300.0f).get());
    c->Update(LoanEvent(103, 99, CGXID(3, 6), 300.0f).get());  // a loan it does not hold
    EXPECT_EQ(c->m_loans.GetSize(), 1);
    // The event says 1 ducat, but the 300 stored in the loan are paid, so both treasuries and both
    // ledgers move by 300.
    c->Update(LoanEvent(103, 1, CGXID(3, 6), 1.0f).get());  // the held loan's amount counts
    EXPECT_TRUE(c->m_loans.IsEmpty());
    EXPECT_FLOAT_EQ(c->m_fTreasury, 0.0f);
    EXPECT_FLOAT_EQ(c->m_pLedger->thisMonthExpense[13], 300.0f);
    EXPECT_FLOAT_EQ(lender->m_fTreasury, 300.0f);
    EXPECT_FLOAT_EQ(lender->m_pLedger->thisMonthIncome[6], 300.0f);
    const auto logged = LoggedMessages();
    // The repayment that named an unknown loan left no message, or there would be two here.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].type, 44);
    // The message to the lender points to the borrower's capital.
    EXPECT_EQ(logged[0].province, 12);
}

TEST_F(Loans, RefusingToRepay)
{
    CGXCountry* c = Country(5);
    CGXCountry* lender = Country(6);
    c->SetStability(1);
    c->Update(LoanEvent(101, 1, LENDER_BANK, 100.0f).get());
    c->Update(LoanEvent(101, 2, CGXID(3, 6), 100.0f).get());
    // The two directions start at different values on purpose, to show what a refusal does to each
    // of them.
    lender->m_pDiplomacy->GetRelation(5).SetValue(40.0f);
    c->m_pDiplomacy->GetRelation(6).SetValue(10.0f);

    c->Update(LoanEvent(102, 1, LENDER_BANK, 100.0f).get());
    EXPECT_EQ(c->GetStability(), 0);
    EXPECT_EQ(c->m_nCancelledLoans, 1);
    // Refusing removes the loan although nothing is paid; the other loan stays.
    EXPECT_EQ(c->m_loans.GetSize(), 1);
    EXPECT_FLOAT_EQ(c->m_pDiplomacy->GetRelation(6).GetValue(), 10.0f);  // the bank holds no grudge

    gCountryControl[6] = 1;
    c->Update(LoanEvent(102, 2, CGXID(3, 6), 100.0f).get());
    EXPECT_EQ(c->GetStability(), -1);
    EXPECT_EQ(c->m_nCancelledLoans, 2);
    EXPECT_TRUE(c->m_loans.IsEmpty());
    // Both directions end at the same value, 10 - 25 = -15, so the lender's better opinion of 40
    // is lost as well.
    EXPECT_FLOAT_EQ(c->m_pDiplomacy->GetRelation(6).GetValue(), -15.0f);
    EXPECT_FLOAT_EQ(lender->m_pDiplomacy->GetRelation(5).GetValue(), -15.0f);
    ASSERT_EQ(LoggedMessages().size(), 1u);
    EXPECT_EQ(LoggedMessages()[0].type, 45);
}

TEST_F(Loans, ExtendingRaisesEveryBankLoan)
{
    CGXCountry* c = Country(5);
    Country(6);
    c->Update(LoanEvent(101, 1, LENDER_BANK, 100.0f, 8).get());
    c->Update(LoanEvent(101, 2, LENDER_BANK, 100.0f, 12).get());
    c->Update(LoanEvent(101, 3, CGXID(3, 6), 100.0f, 5).get());
    c->GetLoan(CGXID(9, 1))->extensionAsked = 1;
    // Naming one loan adds 3 points to the interest of each bank loan, 8 to 11 and 12 to 15, while
    // the country's loan keeps its 5. The expiry of the named loan moves on by five years, and its
    // pending question is cleared.
    c->Update(LoanEvent(104, 1, LENDER_BANK, 0.0f).get());
    EXPECT_EQ(c->GetLoan(CGXID(9, 1))->interest, 11);
    EXPECT_EQ(c->GetLoan(CGXID(9, 2))->interest, 15);
    EXPECT_EQ(c->GetLoan(CGXID(9, 3))->interest, 5);
    EXPECT_EQ(c->GetLoan(CGXID(9, 1))->expiryDate, CDate(0, 0, 1510));
    EXPECT_EQ(c->GetLoan(CGXID(9, 1))->extensionAsked, 0);
    c->Update(LoanEvent(104, 42, LENDER_BANK, 0.0f).get());  // not held: nothing
    EXPECT_EQ(c->GetLoan(CGXID(9, 2))->interest, 15);

    // Drops the loans owed to country 6 and leaves those of the bank. After this, a pointer to a
    // dropped loan must not be used.
    c->CancelLoansToCountry(6);
    EXPECT_EQ(c->m_loans.GetSize(), 2);
    EXPECT_EQ(c->GetLoan(CGXID(9, 3)), nullptr);
}

TEST_F(Loans, LenderMessagesAndTheLoanSize)
{
    CGXCountry* lender = Country(6);
    CGXCountry* borrower = Country(5);
    borrower->m_nCapital = 33;
    // These go to the lender, and their data names the borrower. The replies are reported at the
    // borrower's capital, province 33.
    CGXCountryEvent accept(107, CGXID(3, 6)), decline(108, CGXID(3, 6));
    accept.GetData()->country = 5;
    decline.GetData()->country = 5;
    EXPECT_EQ(lender->Update(&accept), 3);
    EXPECT_TRUE(LoggedMessages().empty());  // not the local player
    gCountryControl[6] = 1;
    lender->Update(&accept);
    lender->Update(&decline);
    decline.GetData()->country = 200;  // no country there
    lender->Update(&decline);
    const auto logged = LoggedMessages();
    // Two messages from four events: the first came before the lender was under local control, and
    // the last named an empty slot.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].type, 48);
    EXPECT_EQ(logged[1].type, 49);
    EXPECT_EQ(logged[1].province, 33);

    CGXIntEvent size(287, CGXID(3, 6));
    size.GetData()->value = 350;
    EXPECT_EQ(lender->Update(&size), 3);
    EXPECT_FLOAT_EQ(lender->GetLoanSize(), 350.0f);
}

// ------------------------------------------------------------ stability

class StabilityAndReputation : public Loans {
protected:
    // Records the revolt checks by country, so that a test can count them without a revolt taking
    // place.
    nationstest::RevoltCheckLog revoltChecks;
};

TEST_F(StabilityAndReputation, AFallBelowTheBottomStartsTheHostsRevoltCheck)
{
    CGXCountry* c = Country(5);
    gCountryControl[5] = 1;
    c->SetStability(-1);
    // -1 - 3 would be -4. The value stops at -3, and the point left over starts one check.
    c->DecreaseStability(3);
    EXPECT_EQ(c->GetStability(), -3);
    EXPECT_EQ(revoltChecks.Count(5), 1);
    // One fall, one message, whatever the points.
    EXPECT_EQ(Types(), (std::vector<int>{15}));
    c->SetStability(0);
    // 0 - 3 lands exactly on the bottom with nothing left over, so the count stays at 1.
    c->DecreaseStability(3);
    EXPECT_EQ(c->GetStability(), -3);
    EXPECT_EQ(revoltChecks.Count(5), 1);
    // Already at the bottom: the player still hears of the point.
    CGXGenericEvent drop(130, CGXID(3, 5));
    EXPECT_EQ(c->Update(&drop), 3);
    EXPECT_EQ(revoltChecks.Count(5), 2);
    EXPECT_EQ(Types().size(), 3u);
    // A client starts no revolt check of its own, yet it still applies changes of stability, as
    // the rise to -2 shows.
    BecomeClient();
    c->Update(&drop);
    EXPECT_EQ(revoltChecks.Count(5), 2);
    CGXGenericEvent rise(129, CGXID(3, 5));
    c->Update(&rise);
    EXPECT_EQ(c->GetStability(), -2);
}

TEST_F(StabilityAndReputation, TheReputationLimitGrowsWithTheYears)
{
    CGXCountry* c = Country(5);
    c->hasMonarch = 1;
    c->m_nDIP = 6;
    EXPECT_EQ(c->GetBadBoyLimit(), 40);  // 1500
    gpTimer->SetDate(CDate(0, 0, 1800));
    // 300 years add 25 points to the limit, with the same monarch and the same skill.
    EXPECT_EQ(c->GetBadBoyLimit(), 65);
    c->m_fBadBoy = 65.5f;
    EXPECT_TRUE(c->IsSuperBadBoy());

    c->m_fBadBoy = 10.0f;
    CGXIntEvent bad(328, CGXID(3, 5));
    // 10 - 50 would be negative; the value stops at 0.
    bad.GetData()->value = -50;
    EXPECT_EQ(c->Update(&bad), 3);
    EXPECT_FLOAT_EQ(c->m_fBadBoy, 0.0f);
    // The getter cuts the fraction off and does not round, so 4.99 reads as 4.
    c->m_fWarExhaustion = 4.99f;
    EXPECT_EQ(c->GetWarExhaustion(), 4);
}

}  // namespace
