// The sender-gate rows of a country's own money, envoys, loans and
// investments: a client may ask these only for the country it plays. Gains
// (envoys and money received) stay with the host, but for the answers to a
// loan offer the host relayed (nations/LoanGate.cpp).
#include <cstddef>

#include "nations/CountryTimeGate.h"
#include "nations/DiplomacyGate.h"
#include "nations/SenderGate.h"
#include "session/EventData.h"
#include "session/EventTypes.h"
#include "world/LeaderServer.h"

namespace {

constexpr int32_t Payload(size_t offset) { return static_cast<int32_t>(offset) - 16; }

constexpr int32_t kLoanBorrower = Payload(offsetof(CGXLoanEventData, owner));
constexpr int32_t kLoanAmount = Payload(offsetof(CGXLoanEventData, amount));

}  // namespace

const GXGateRow kCountryTimeGateRows[kCountryTimeGateRowCount] = {
    // Events a country sends to itself.
    {_CGXEVT_EXCEPTIONAL_TAXES_, GXActor::Receiver, 0, {}},
    {_CGXEVT_USE_COLONIST_, GXActor::Receiver, 0, {}},
    {_CGXEVT_USE_DIPLOMAT_, GXActor::Receiver, 0, {}},
    {_CGXEVT_USE_MERCHANT_, GXActor::Receiver, 0, {}},
    {153, GXActor::Receiver, 0, {}},  // a missionary used
    // A payment: a finite amount of a known expense kind.
    {_CGXEVT_LOSEMONEY_, GXActor::Receiver, 0,
     {{Payload(offsetof(CGXMoneyEventData, amount)), GXValueKind::Finite},
      {Payload(offsetof(CGXMoneyEventData, reason)), GXValueKind::Range, 0, 15}},
     GiftPayment},
    // Refusing, repaying and extending a loan: the borrower asks.
    {_CGXEVT_REQ_CANCELLOAN_, GXActor::PayloadSlot, kLoanBorrower, {{kLoanAmount, GXValueKind::Finite}}},
    {_CGXEVT_REQ_PAYLOAN_, GXActor::PayloadSlot, kLoanBorrower, {{kLoanAmount, GXValueKind::Finite}}},
    {_CGXEVT_REQ_EXTENDLOAN_, GXActor::PayloadSlot, kLoanBorrower, {{kLoanAmount, GXValueKind::Finite}}},
    // A research boost of one of the five kinds.
    {_CGXEVT_REQ_BOOST_INVESTMENT_, GXActor::PayloadSlot, Payload(offsetof(CGXBoostEventData, country)),
     {{Payload(offsetof(CGXBoostEventData, amount)), GXValueKind::Finite},
      {Payload(offsetof(CGXBoostEventData, field)), GXValueKind::Range, 0, 4}}},
    // New investment shares.
    {_CGXEVT_REQUEST_INVESTMENT_CHANGE_, GXActor::PayloadSlot, Payload(offsetof(CGXInvestmentEventData, country)),
     {{Payload(offsetof(CGXInvestmentEventData, share1)), GXValueKind::Finite},
      {Payload(offsetof(CGXInvestmentEventData, share2)), GXValueKind::Finite},
      {Payload(offsetof(CGXInvestmentEventData, share3)), GXValueKind::Finite},
      {Payload(offsetof(CGXInvestmentEventData, share4)), GXValueKind::Finite},
      {Payload(offsetof(CGXInvestmentEventData, share5)), GXValueKind::Finite}}},
    // New maintenance levels.
    {_CGXEVT_REQUEST_SET_MAINTENANCE_, GXActor::PayloadSlot, Payload(offsetof(CGXMaintenanceEventData, country)),
     {{Payload(offsetof(CGXMaintenanceEventData, land)), GXValueKind::Finite},
      {Payload(offsetof(CGXMaintenanceEventData, naval)), GXValueKind::Finite}}},
};

void RegisterCountryTimeGateRows()
{
    for (const GXGateRow& row : kCountryTimeGateRows)
        CGXSenderGate::RegisterRow(row);
    RegisterLoanGateRows();
}

void InstallCountryTimeGateRows()
{
    RegisterCountryTimeGateRows();
    CGXSenderGate::Install();
}
