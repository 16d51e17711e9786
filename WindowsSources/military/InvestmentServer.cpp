#include "military/InvestmentServer.h"

#include <cstddef>

#include "Elements/Logging.h"
#include "nations/Country.h"
#include "nations/DomesticPolicy.h"
#include "nations/SenderGate.h"
#include "session/Event.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/Identity.h"
#include "session/Timer.h"
#include "world/Loans.h"
#include "world/LeaderServer.h"

namespace {

HX_FILE_LOGGER(serverLog);

CGXID CountryId(int32_t slot) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(slot)); }

// The country a request acts for, when it exists.
CGXCountry* Existing(int32_t slot) { return CGXCountry::AtSlot(slot); }

// Works, merchants and religion are asked only by countries of the map's
// real slots.
CGXCountry* RealCountry(int32_t slot)
{
    CGXCountry* c = CGXCountry::AtSlot(slot);
    return c && CGXCountry::IsRealCountry(slot) ? c : nullptr;
}

// ------------------------------------------------------------------ loans

void TakeLoan(CGXLoanEvent* e)
{
    const CGXLoanEventData& d = *e->GetData();
    CGXCountry* c = Existing(d.owner);
    if (!c)
        return;
    // A country's offer was judged when it was made; only the bank asks
    // whether the borrower can bear one more loan.
    if (d.lender == LENDER_BANK && !c->CanTakeBankLoan())
        return;
    auto* exec = new CGXLoanEvent(_CGXEVT_EXEC_GETLOAN_, CountryId(d.owner));
    CGXLoanEventData& x = *exec->GetData();
    x.loan = CGXDynamicObject::GetUniqueDynamicID();
    x.lender = d.lender;
    x.amount = d.amount;
    x.interest = d.interest;
    x.date = d.date;
    x.owner = d.owner;
    ProcessGlobalEvent(exec);
}

// Cancelling, repaying and extending act on the loan as the host holds it:
// the request's own sum and dates are not used.
void ActOnLoan(CGXLoanEvent* e, uint32_t answer)
{
    const CGXLoanEventData& d = *e->GetData();
    auto* loan = dynamic_cast<CGXLoan*>(CGXDynamicObject::GetObjectFromID(DynamicID(d.loan)));
    if (!loan || !Existing(d.owner))
        return;
    auto* exec = new CGXLoanEvent(answer, CountryId(d.owner));
    CGXLoanEventData& x = *exec->GetData();
    x.loan = loan->GetID();
    x.lender = loan->lender;
    x.amount = static_cast<float>(loan->amount);
    x.interest = loan->interest;
    x.date = loan->expiryDate;
    x.owner = d.owner;
    ProcessGlobalEvent(exec);
}

// ------------------------------------------------------------ boosts, policy

void Boost(CGXBoostEvent* e)
{
    const CGXBoostEventData& d = *e->GetData();
    const CGXCountry* c = Existing(d.country);
    if (!c)
        return;
    bool allowed = true;
    switch (d.field) {
    case 0: allowed = c->CanWeBoostTradeTechnology() != 0; break;
    case 1: allowed = c->CanWeBoostInfraTechnology() != 0; break;
    case 2: allowed = c->CanWeBoostStability(); break;
    case 3: allowed = c->CanWeBoostLandTechnology() != 0; break;
    case 4: allowed = c->CanWeBoostNavalTechnology() != 0; break;
    default: break;  // the country's handler does nothing with other kinds
    }
    if (!allowed)
        return;
    auto* exec = new CGXBoostEvent(_CGXEVT_EXEC_BOOST_INVESTMENT_, CountryId(d.country));
    exec->GetData()->amount = CGXInvestmentServer::kBoostPrice;
    exec->GetData()->field = d.field;
    exec->GetData()->country = d.country;
    ProcessGlobalEvent(exec);
}

// Every accepted change of a domestic-policy slider costs stability, before
// the slider moves.
void ChangePolicy(CGXPolicyEvent* e)
{
    const CGXPolicyEventData& d = *e->GetData();
    CGXCountry* c = Existing(d.country);
    // Only slider indices of the table reach the machines: an unknown one
    // would cost stability and change nothing.
    if (!c || d.policy < 0 || d.policy >= CGXDomesticPolicy::kSliders)
        return;
    if (!d.byEvent && !c->CanChangePolicy(d.policy, d.value))
        return;
    ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_DECREASE_STABILITY_, CountryId(d.country)));
    auto* exec = new CGXPolicyEvent(_CGXEVT_EXEC_CHANGE_POLICY_, CountryId(d.country));
    exec->GetData()->policy = d.policy;
    exec->GetData()->value = d.value;
    exec->GetData()->country = d.country;
    exec->GetData()->byEvent = d.byEvent;
    ProcessGlobalEvent(exec);
}

// ------------------------------------------------------- works in the cities

// The host charges its own price and sets its own completion date: a
// relayed cost of 0 would buy the manufactory for nothing.
void BuildFacility(CGXBuildFacilityEvent* e)
{
    const CGXBuildFacilityEventData& d = *e->GetData();
    CGXCountry* c = RealCountry(d.country);
    if (!c || !c->CanBuildFacility(d.province, d.facility)) {
        serverLog.info("manufactory request of country %d in province %d refused", d.country, d.province);
        return;
    }
    auto* start = new CGXBuildFacilityEvent(_CGXEVT_EXEC_BUILD_FACILITY_, c->GetID());
    CGXBuildFacilityEventData& s = *start->GetData();
    s.province = d.province;
    s.cost = c->GetManufactoryCost(d.province, d.facility);
    s.readyDate = Today() + CGXCountry::GetManufactoryTime(d.province);
    s.facility = d.facility;
    s.construction = d.construction;
    s.country = d.country;
    ProcessGlobalEvent(start);
}

void ExpandFortress(CGXExpandFortressEvent* e)
{
    const CGXExpandFortressEventData& d = *e->GetData();
    CGXCountry* c = RealCountry(d.country);
    if (!c || !c->CanExpandFortress(d.province)) {
        serverLog.info("fortress request of country %d in province %d refused", d.country, d.province);
        return;
    }
    auto* start = new CGXExpandFortressEvent(_CGXEVT_EXEC_START_EXPANDING_FORTRESS_, c->GetID());
    start->GetData()->province = d.province;
    start->GetData()->construction = d.construction;
    start->GetData()->country = d.country;
    ProcessGlobalEvent(start);
}

void BuildImprovement(CGXImprovementEvent* e)
{
    const CGXImprovementEventData& d = *e->GetData();
    CGXCountry* c = RealCountry(d.country);
    if (!c || !c->CanBuildImprovement(d.province, d.improvement)) {
        serverLog.info("improvement %d request of country %d in province %d refused", d.improvement, d.country,
                       d.province);
        return;
    }
    auto* start = new CGXImprovementEvent(_CGXEVT_EXEC_START_BUILD_IMPROVEMENT_, c->GetID());
    start->GetData()->province = d.province;
    start->GetData()->improvement = d.improvement;
    start->GetData()->construction = d.construction;
    start->GetData()->country = d.country;
    ProcessGlobalEvent(start);
}

// A merchant on its way: every machine gets it with the host's own price (a
// relayed price is never charged) and as one merchant. Whether it succeeds
// was rolled by the sending country and travels as it is.
void SendMerchant(CGXMerchantEvent* e)
{
    const CGXMerchantEventData& d = *e->GetData();
    CGXCountry* c = RealCountry(d.country);
    if (!c || !CGXCountry::IsValidProvince(d.province)) {
        serverLog.info("merchant of country %d to province %d refused", d.country, d.province);
        return;
    }
    auto* sent = new CGXMerchantEvent(_CGXEVT_SEND_MERCHANT_, c->GetID());
    CGXMerchantEventData& s = *sent->GetData();
    s.province = d.province;
    s.cost = c->GetMerchantCost(d.province);
    s.arrival = d.arrival;
    s.construction = d.construction;
    s.success = d.success != 0 ? 1 : 0;
    s.count = 1;
    s.country = d.country;
    ProcessGlobalEvent(sent);
}

// ------------------------------------------------ shares, faith, the defender

void ChangeInvestment(CGXInvestmentEvent* e)
{
    const CGXInvestmentEventData& d = *e->GetData();
    if (!Existing(d.country))
        return;
    auto* exec = new CGXInvestmentEvent(_CGXEVT_INVESTMENT_CHANGE_, CountryId(d.country));
    CGXInvestmentEventData& x = *exec->GetData();
    x.country = d.country;
    x.share1 = d.share1;
    x.share2 = d.share2;
    x.share3 = d.share3;
    x.share4 = d.share4;
    x.share5 = d.share5;
    ProcessGlobalEvent(exec);
}

void SetMaintenance(CGXMaintenanceEvent* e)
{
    const CGXMaintenanceEventData& d = *e->GetData();
    if (!Existing(d.country))
        return;
    auto* exec = new CGXMaintenanceEvent(_CGXEVT_SET_MAINTENANCE_, CountryId(d.country));
    exec->GetData()->country = d.country;
    exec->GetData()->land = d.land;
    exec->GetData()->naval = d.naval;
    ProcessGlobalEvent(exec);
}

void ChangeTolerance(CGXToleranceEvent* e)
{
    const CGXToleranceEventData& d = *e->GetData();
    if (!Existing(d.country))
        return;
    auto* exec = new CGXToleranceEvent(_CGXEVT_EXEC_CHANGE_TOLERANCE_, CountryId(d.country));
    exec->GetData()->country = d.country;
    for (size_t i = 0; i < std::size(d.tolerance); ++i)
        exec->GetData()->tolerance[i] = d.tolerance[i];
    ProcessGlobalEvent(exec);
}

// A change of state religion: forwarded as asked when the rules allow it
// now; the flag that spares the stability is the host's own events' alone
// (the sender gate refuses it from a client).
void ChangeReligion(CGXChangeReligionEvent* e)
{
    const CGXChangeReligionEventData& d = *e->GetData();
    CGXCountry* c = RealCountry(d.country);
    if (!c || d.religion < 0 || d.religion >= GXRELIGION_COUNT || !c->CanChangeReligionTo(d.religion)) {
        serverLog.info("religion change of country %d to %d refused", d.country, d.religion);
        return;
    }
    auto* change = new CGXChangeReligionEvent(_CGXEVT_EXEC_CHANGE_RELIGION_, c->GetID());
    change->GetData()->country = d.country;
    change->GetData()->religion = d.religion;
    change->GetData()->flag = d.flag;
    ProcessGlobalEvent(change);
}

// The claim to defend the faith: the host asks the claimant's own rule (the
// price and the free title) before every machine applies it.
void ClaimDefender(CGXCountryEvent* e)
{
    const int32_t slot = e->GetData()->country;
    CGXCountry* claimant = Existing(slot);
    if (!claimant || !claimant->CanClaimDefender())
        return;
    auto* out = new CGXCountryEvent(_CGXEVT_EXEC_DEFENDER_, CountryId(slot));
    out->GetData()->country = slot;
    out->GetData()->flag = 1;
    ProcessGlobalEvent(out);
}

// A tolerance change acts for the country in its first word; its eleven
// values are bytes, each a valid tolerance once the country's limits apply.
const GXGateRow kInvestmentGateRows[] = {
    {_CGXEVT_REQ_CHANGE_TOLERANCE_, GXActor::PayloadSlot, 0, {}},
};

}  // namespace

int CGXInvestmentServer::Update(CGXEvent* event)
{
    if (!event || !CGXGame::IsHost())
        return 0;
    switch (event->GetType()) {
    case _CGXEVT_REQ_GETLOAN_:
        TakeLoan(static_cast<CGXLoanEvent*>(event));
        break;
    case _CGXEVT_REQ_CANCELLOAN_:
        ActOnLoan(static_cast<CGXLoanEvent*>(event), _CGXEVT_EXEC_CANCELLOAN_);
        break;
    case _CGXEVT_REQ_PAYLOAN_:
        ActOnLoan(static_cast<CGXLoanEvent*>(event), _CGXEVT_EXEC_PAYLOAN_);
        break;
    case _CGXEVT_REQ_EXTENDLOAN_:
        ActOnLoan(static_cast<CGXLoanEvent*>(event), _CGXEVT_EXEC_EXTENDLOAN_);
        break;
    case _CGXEVT_REQ_BOOST_INVESTMENT_:
        Boost(static_cast<CGXBoostEvent*>(event));
        break;
    case _CGXEVT_REQ_CHANGE_POLICY_:
        ChangePolicy(static_cast<CGXPolicyEvent*>(event));
        break;
    case _CGXEVT_SEND_MERCHANT_:
        SendMerchant(static_cast<CGXMerchantEvent*>(event));
        break;
    case _CGXEVT_REQ_BUILD_FACILITY_:
        BuildFacility(static_cast<CGXBuildFacilityEvent*>(event));
        break;
    case _CGXEVT_REQ_START_EXPANDING_FORTRESS_:
        ExpandFortress(static_cast<CGXExpandFortressEvent*>(event));
        break;
    case _CGXEVT_REQ_START_BUILD_IMPROVEMENT_:
        BuildImprovement(static_cast<CGXImprovementEvent*>(event));
        break;
    case _CGXEVT_REQUEST_INVESTMENT_CHANGE_:
        ChangeInvestment(static_cast<CGXInvestmentEvent*>(event));
        break;
    case _CGXEVT_REQUEST_SET_MAINTENANCE_:
        SetMaintenance(static_cast<CGXMaintenanceEvent*>(event));
        break;
    case _CGXEVT_REQ_CHANGE_TOLERANCE_:
        ChangeTolerance(static_cast<CGXToleranceEvent*>(event));
        break;
    case _CGXEVT_REQ_CHANGE_RELIGION_:
        ChangeReligion(static_cast<CGXChangeReligionEvent*>(event));
        break;
    case _CGXEVT_REQ_DEFENDER_:
        ClaimDefender(static_cast<CGXCountryEvent*>(event));
        break;
    default:
        break;
    }
    return 0;
}

void RegisterInvestmentGateRows()
{
    for (const GXGateRow& row : kInvestmentGateRows)
        CGXSenderGate::RegisterRow(row);
}
