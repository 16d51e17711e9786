// The sender-gate rows of loans between countries. A client may offer a loan
// of its own money, and may answer only an offer that the host has seen made
// to its country, with that lender and that sum: otherwise a client could
// make money for any country out of nothing.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "nations/Country.h"
#include "nations/CountryTimeGate.h"
#include "nations/DiplomacyGate.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/Loans.h"
#include "world/LeaderServer.h"

namespace {

constexpr int32_t Payload(size_t offset) { return static_cast<int32_t>(offset) - 16; }
constexpr int kReasonLoanDeclined = 6;

template <class T>
bool Read(CGXEvent* e, T* out)
{
    if (!e || !e->GetEventData() || e->GetDataSize() < sizeof(T))
        return false;
    std::memcpy(out, e->GetEventData(), sizeof(T));
    return true;
}

// The receiver: a country other than the actor; its slot, else -1.
int32_t OtherCountry(CGXEvent* e, int32_t actor)
{
    const CGXID r = e->GetReceiver();
    if (r.type != kIdTypeCountry || r.number >= static_cast<uint32_t>(CGXCountry::kSlots))
        return -1;
    const auto to = static_cast<int32_t>(r.number);
    return to != actor && CGXCountry::AtSlot(to) ? to : -1;
}

int32_t CountryLender(const CGXID& lender)
{
    if (lender.type != kIdTypeCountry || lender.number >= static_cast<uint32_t>(CGXCountry::kSlots))
        return -1;
    return CGXCountry::AtSlot(static_cast<int32_t>(lender.number)) ? static_cast<int32_t>(lender.number) : -1;
}

// An offer of the actor's own money to the country it is addressed to.
bool FundedOffer(CGXEvent* e, int32_t actor)
{
    CGXLoanEventData d;
    if (!Read(e, &d) || CountryLender(d.lender) != actor)
        return false;
    const int32_t borrower = OtherCountry(e, actor);
    const CGXCountry* lender = CGXCountry::AtSlot(actor);
    return borrower >= 0 && d.owner == borrower && lender && d.amount >= 1.0f && d.amount <= lender->m_fTreasury;
}

// Taking a loan: the bank's at the size it lends now, or a country's that
// offered exactly this.
bool OfferedLoan(CGXEvent* e, int32_t actor)
{
    CGXLoanEventData d;
    if (!Read(e, &d))
        return false;
    if (d.lender == LENDER_BANK) {
        const CGXCountry* borrower = CGXCountry::AtSlot(actor);
        return borrower && d.amount == borrower->GetLoanSize();
    }
    const int32_t lender = CountryLender(d.lender);
    if (lender < 0 || lender == actor ||
        !CGXOpenQuestions::Answer(CGXOpenQuestions::kLoanOffer, actor, lender, LoanOfferDetail(d.amount)))
        return false;
    CGXOpenQuestions::Ask(CGXOpenQuestions::kLoanAccepted, actor, lender);
    return true;
}

// The money of a declined offer goes back to the lender that offered it.
bool DeclinedLoan(CGXEvent* e, int32_t actor)
{
    CGXMoneyEventData d;
    const int32_t lender = OtherCountry(e, actor);
    if (!Read(e, &d) || lender < 0 ||
        !CGXOpenQuestions::Answer(CGXOpenQuestions::kLoanOffer, actor, lender, LoanOfferDetail(d.amount)))
        return false;
    CGXOpenQuestions::Ask(CGXOpenQuestions::kLoanDeclined, actor, lender);
    return true;
}

bool AcceptedNote(CGXEvent* e, int32_t actor)
{
    const int32_t lender = OtherCountry(e, actor);
    return lender >= 0 && CGXOpenQuestions::Answer(CGXOpenQuestions::kLoanAccepted, actor, lender);
}

bool DeclinedNote(CGXEvent* e, int32_t actor)
{
    const int32_t lender = OtherCountry(e, actor);
    return lender >= 0 && CGXOpenQuestions::Answer(CGXOpenQuestions::kLoanDeclined, actor, lender);
}

constexpr int32_t kLoanAmount = Payload(offsetof(CGXLoanEventData, amount));
constexpr int32_t kLoanInterest = Payload(offsetof(CGXLoanEventData, interest));
constexpr int32_t kLoanBorrower = Payload(offsetof(CGXLoanEventData, owner));
constexpr int32_t kLenderSlot = Payload(offsetof(CGXLoanEventData, lender) + offsetof(CGXID, number));

const GXGateRow kLoanRows[] = {
    {_CGXEVT_OFFERLOAN_, GXActor::PayloadSlot, kLenderSlot,
     {{kLoanAmount, GXValueKind::Finite}, {kLoanInterest, GXValueKind::Range, 1, 1000}}, FundedOffer},
    {_CGXEVT_REQ_GETLOAN_, GXActor::PayloadSlot, kLoanBorrower,
     {{kLoanAmount, GXValueKind::Finite}, {kLoanInterest, GXValueKind::Range, 1, 1000}}, OfferedLoan},
    {_CGXEVT_GAINMONEY_, GXActor::Sender, 0,
     {{Payload(offsetof(CGXMoneyEventData, amount)), GXValueKind::Finite},
      {Payload(offsetof(CGXMoneyEventData, reason)), GXValueKind::Range, kReasonLoanDeclined, kReasonLoanDeclined}},
     DeclinedLoan},
    {_CGXEVT_ACCEPTLOANMSG_, GXActor::PayloadSlot, Payload(offsetof(CGXCountryEventData, country)), {}, AcceptedNote},
    {_CGXEVT_DECLINELOANMSG_, GXActor::PayloadSlot, Payload(offsetof(CGXCountryEventData, country)), {}, DeclinedNote},
};

}  // namespace

int64_t LoanOfferDetail(float amount)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &amount, sizeof bits);
    return static_cast<int64_t>(bits);
}

void RegisterLoanGateRows()
{
    for (const GXGateRow& row : kLoanRows)
        CGXSenderGate::RegisterRow(row);
}
