// A country's loans: taking, repaying, refusing and extending them as the
// investment server's answers arrive, the interest a bank asks, and the
// lenders' messages. Every machine applies the same events in the same
// order, so the loans carry the same ids everywhere.
#include <cmath>
#include <cstdio>

#include "Elements/Logging.h"
#include "nations/Country.h"
#include "nations/CountryTimeGate.h"
#include "nations/DiplomacyGate.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/Timer.h"
#include "world/Ledger.h"
#include "world/Loans.h"

// Keeps a country's debts as a list of loan records and moves the money when one is taken or
// repaid. A new loan passes IsAcceptableLoan before anything changes; paying, cancelling and
// extending then find the record by id and do nothing when it is gone. Where the lender is a
// country, its income, its claims and its player's messages are handled in the same step. Refused
// debts are counted, and GetInterest turns that count into dearer terms.
HX_FILE_LOGGER(s_log);

namespace {

constexpr int kExpenseLoan = 13;
constexpr int kIncomeLoan = 6;
constexpr int kMsgAutoLoan = 11, kMsgManualLoan = 12, kMsgRepaid = 44, kMsgNotRepaid = 45;
constexpr int kMsgLoanAccepted = 48, kMsgLoanDeclined = 49;

// The number is unsigned, so the upper bound is the only range test needed. Callers must still
// test the result for null.
CGXCountry* CountryOfId(const CGXID& id)
{
    if (id.type != kIdTypeCountry || id.number >= static_cast<uint32_t>(CGXCountry::kSlots))
        return nullptr;
    return CGXCountry::_pCountry[id.number];
}

// The capital province of a country as a message's place (0 when unknown).
int CapitalOf(const CGXCountry& c) { return c.m_nCapital > 0 ? c.m_nCapital : 0; }

}  // namespace

// Null when no loan has this id, so a second event for a loan already repaid or cancelled has no
// effect.
CGXLoan* CGXCountry::GetLoan(const DynamicID& id) const
{
    for (CGXObj* o : m_loans) {
        auto* loan = dynamic_cast<CGXLoan*>(o);
        if (loan && loan->GetID() == id)
            return loan;
    }
    return nullptr;
}

int CGXCountry::GetNumOfBankLoans() const
{
    int n = 0;
    for (CGXObj* o : m_loans) {
        auto* loan = dynamic_cast<CGXLoan*>(o);
        if (loan && loan->IsBankLoan())
            ++n;
    }
    return n;
}

// Every refused debt adds 3 points and every bank loan 0.2, while low stability raises the rate
// and a good estimation lowers it. With stability 1, an estimation of 200, two bank loans and
// nothing cancelled or extended, 9 - 2 + 0.4 is cut to 7.
int CGXCountry::GetInterest()
{
    float x = static_cast<float>(m_nCancelledLoans) * 3.0f;
    x += 10.0f - static_cast<float>(GetStability());
    x += static_cast<float>(static_cast<int32_t>(m_fEstimation)) / -100.0f;
    x += static_cast<float>(GetNumOfBankLoans()) * 0.2f;
    x += static_cast<float>(GetNumOfExtendedLoans());
    int i = static_cast<int>(x);
    const CGXCountryID me = GetCountryID();
    if (me == 1 || me == 4)
        i -= 3;
    CDate relief = m_dateLastBankruptcy;
    relief.AddYears(5);
    // For five years after a bankruptcy the rate is 25 points higher.
    if (relief > Today())
        i += 25;
    // The floor comes before the halving, so a country with m_bStock set can go below it: 5
    // becomes 2.
    if (i < 5)
        i = 5;
    if (m_bStock)
        i /= 2;
    return i;
}

void CGXCountry::CancelLoansToCountry(CGXCountryID other)
{
    for (auto it = m_loans.Begin(); !it.IsEnd();) {
        // The next position is taken before the loan is deleted, since the current one is lost
        // with it. No money moves and no penalty falls here, unlike in handleCancelLoan.
        auto next = it.Next();
        auto* loan = dynamic_cast<CGXLoan*>(*it);
        if (loan && static_cast<int64_t>(loan->lender.number) == other)
            m_loans.Delete(loan);
        it = next;
    }
}

bool CGXCountry::IsAcceptableLoan(const CGXLoanEventData& d)
{
    // A second loan under a registered id would make the lookups by id ambiguous.
    if (CIdentity::GetObjectFromID(d.loan) || CGXDynamicObject::GetObjectFromID(d.loan)) {
        s_log.error("%s: loan %u.%u is already registered; loan refused", GetTag(), d.loan.type, d.loan.number);
        return false;
    }
    // NaN would pass the comparison with 1 alone, so finiteness is tested as well.
    if (!std::isfinite(d.amount) || d.amount < 1.0f) {
        s_log.error("%s: loan amount %f is no sum of money; loan refused", GetTag(), static_cast<double>(d.amount));
        return false;
    }
    if (d.interest < 1 || d.interest > 1000) {
        s_log.error("%s: loan interest %d outside 1..1000; loan refused", GetTag(), d.interest);
        return false;
    }
    if (!(d.lender == LENDER_BANK) && !CountryOfId(d.lender)) {
        s_log.error("%s: loan from %u.%u, neither the bank nor a country; loan refused", GetTag(), d.lender.type,
                    d.lender.number);
        return false;
    }
    return true;
}

int CGXCountry::handleGetLoan(CGXLoanEvent* e)
{
    const CGXLoanEventData& d = *e->GetData();
    if (!IsAcceptableLoan(d))
        return 3;
    auto* loan = new CGXLoan(m_ID);
    // The id comes from the event and is not drawn here, which keeps it the same on every machine.
    loan->Create(d.loan);
    ChangeTreasury(d.amount, true);
    loan->interest = d.interest;
    loan->expiryDate = d.date;
    // The debt is kept in whole money: 200.5 is recorded as 200, the sum handlePayLoan later
    // charges.
    loan->amount = static_cast<int32_t>(d.amount);
    loan->lender = d.lender;
    m_loans.Append(loan);
    if (IsLocal() && loan->IsBankLoan())
        gMessageHandler.ShowMessage(m_fTreasury < 1.0f ? kMsgAutoLoan : kMsgManualLoan, GetCountryID());
    return 3;
}

int CGXCountry::handlePayLoan(CGXLoanEvent* e)
{
    CGXLoan* loan = GetLoan(e->GetData()->loan);
    if (!loan)
        return 3;
    const int32_t amount = loan->amount;
    AddExpense(kExpenseLoan, static_cast<float>(amount));
    // The borrower has paid by now in any case; a lender whose slot is empty simply receives
    // nothing.
    if (!loan->IsBankLoan()) {
        if (CGXCountry* lender = CountryOfId(loan->lender)) {
            lender->AddIncome(kIncomeLoan, static_cast<float>(amount));
            if (lender->IsLocal()) {
                char sum[16];
                std::snprintf(sum, sizeof sum, "%d", amount);
                gMessageHandler.ShowMessage(kMsgRepaid, lender->GetCountryID(), GetName(), GetName(), sum,
                                            CapitalOf(*this));
            }
        }
    }
    // The loan goes last, because its lender is still read above.
    m_loans.Delete(loan);
    return 3;
}

int CGXCountry::handleCancelLoan(CGXLoanEvent* e)
{
    CGXLoan* loan = GetLoan(e->GetData()->loan);
    if (!loan)
        return 3;
    // Refusing the bank costs only this count and a point of stability; a country as lender also
    // gets a casus belli and worse relations.
    ++m_nCancelledLoans;
    DecreaseStability(1);
    CGXCountry* lender = loan->IsBankLoan() ? nullptr : CountryOfId(loan->lender);
    if (lender) {
        // The lender may go to war over the unpaid debt for a year.
        auto* cb = new CGXCasusBelliEvent(_CGXEVT_GIVECB_, lender->m_ID);
        CGXCasusBelliEventData* data = cb->GetData();
        CDate expiry = Today();
        expiry.AddYears(1);
        data->expiry = expiry;
        data->target = m_ID;
        data->temporary = 1;
        data->extra = 0;
        ProcessLocalEvent(cb);
        InternalModifyRelation(lender->GetCountryID(), -25.0f);
        if (lender->IsLocal()) {
            char sum[16];
            std::snprintf(sum, sizeof sum, "%d", loan->amount);
            gMessageHandler.ShowMessage(kMsgNotRepaid, lender->GetCountryID(), GetName(), GetName(), sum,
                                        CapitalOf(*this));
        }
    }
    m_loans.Delete(loan);
    return 3;
}

int CGXCountry::handleExtendLoan(CGXLoanEvent* e)
{
    CGXLoan* loan = GetLoan(e->GetData()->loan);
    if (!loan)
        return 3;
    loan->expiryDate.AddYears(5);
    loan->extensionAsked = 0;
    // Extending one loan makes every bank loan of the country 3 points dearer, not just the one
    // extended: rates of 7 and 9 become 10 and 12.
    for (CGXObj* o : m_loans) {
        auto* l = dynamic_cast<CGXLoan*>(o);
        if (l && l->IsBankLoan())
            l->interest += 3;
    }
    return 3;
}

// The base leaves both questions unanswered; the player's and the computer
// player's countries answer them.
int CGXCountry::handleAskExtendLoan(CGXLoanEvent*) { return 3; }
int CGXCountry::handleOfferLoan(CGXLoanEvent* e)
{
    // The host keeps the offer open, so that this country's player may
    // answer it (and only it) from another machine.
    const CGXLoanEventData& d = *e->GetData();
    // The borrower, the lender and the exact bits of the amount identify the offer, and the gate
    // rows for taking or declining it look it up by the same three. An answer naming 100.5 for an
    // offer of 100 carries another detail.
    if (CGXGame::IsHost() && d.lender.type == kIdTypeCountry && d.lender.number < static_cast<uint32_t>(kSlots))
        CGXOpenQuestions::Ask(CGXOpenQuestions::kLoanOffer, GetCountryID(), static_cast<int32_t>(d.lender.number),
                              LoanOfferDetail(d.amount));
    return 3;
}

int CGXCountry::ShowLenderMessage(int type, CGXCountryEvent* e)
{
    // This country is the lender here, and the event names the borrower; the message is shown only
    // on the lender's own machine.
    CGXCountry* borrower = AtSlot(e->GetData()->country);
    if (borrower && IsLocal())
        gMessageHandler.ShowMessage(type, GetCountryID(), borrower->GetName(), borrower->GetName(),
                                    CapitalOf(*borrower));
    return 3;
}

int CGXCountry::handleAcceptLoanMsgEvent(CGXCountryEvent* e) { return ShowLenderMessage(kMsgLoanAccepted, e); }
int CGXCountry::handleDeclineLoanMsgEvent(CGXCountryEvent* e) { return ShowLenderMessage(kMsgLoanDeclined, e); }

int CGXCountry::handleSetLoanSize(CGXIntEvent* e)
{
    m_nLoanSize = e->GetData()->value;
    return 3;
}
