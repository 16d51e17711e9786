// The requests: how a country asks for an action. A request never changes
// the world itself; it builds an event, addresses it, fills its record and
// routes it: to a server on the host when the host must decide, or straight
// to the receiving country on every machine when the acting machine may
// settle the outcome itself (the random outcome then travels in the event).
#include <cmath>
#include <vector>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/CountryFilters.h"
#include "sound/Sound.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/Timer.h"
#include "world/Alliance.h"
#include "world/COT.h"
#include "world/DipRelation.h"
#include "world/Loans.h"
#include "world/Province.h"

namespace {

// Played for traders as well as colonists, since both go through SendSettler.
constexpr int kSoundColonist = 56;
// These travel in the money event beside the amount. An offered loan and its refusal move the same
// sum in opposite directions under different reasons, so the receiver can tell the payment from
// the refund.
constexpr int kReasonLoanOffered = 13, kReasonLoanDeclined = 6, kReasonGift = 15;
// The three relation actions that have a price. TryToModifyRelation sends any other action with a
// cost of zero.
constexpr int kGiftState = 18, kGiftPersonal = 19, kIntroduction = 20;
constexpr int32_t kCombatSiege = 4;
constexpr float kBoostAmount = 200.0f;
// These numbers go into the boost event's field as they are, so the code that reads the event must
// agree with them.
constexpr int kBoostTrade = 0, kBoostInfra = 1, kBoostStability = 2, kBoostLand = 3, kBoostNaval = 4;
// The types that have no name among the event constants.
constexpr int kInsult = 299, kClaimThrone = 300, kOfferTrade = 301, kCancelTrade = 302, kAcceptTrade = 303,
              kDeclineTrade = 304, kAskAccess = 305, kAcceptAccess = 306, kDeclineAccess = 307,
              kCancelAccess = 308, kRevokeAccess = 309, kWarning = 310, kGuarantee = 311, kLiberateVassal = 326;
constexpr int kGetMissionary = 152, kUseMissionary = 153;

// An id into a record field member by member: the record's padding stays
// zero, so the bytes sent are the same wherever the id came from.
void Put(CGXID& field, const CGXID& value)
{
    field.type = value.type;
    field.number = value.number;
}

// The address form of a country number, used wherever an event goes straight to a country. The
// number must be a real one: the cast to unsigned would turn -1 into a very large number instead
// of refusing it.
CGXID CountryId(CGXCountryID k) { return CGXID(kIdTypeCountry, static_cast<uint32_t>(k)); }

CDate DaysFromToday(int days)
{
    CDate d = Today();
    d.AddDays(days);
    return d;
}

// Turns a span into days by counting each month as 30 and each year as 360. A span of 1 year, 2
// months and 5 days gives 14 * 30 + 5 = 425.
int SpanInDays(const CDate& span) { return (span.year * 12 + span.month) * 30 + span.day; }

// Gives null both before the province table exists and for an id outside its slots, so callers
// test the one pointer instead of checking the range themselves.
CProvince* MapProvince(int id)
{
    return CGameMapProvince::Province && CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
}

CGXAlliance* AllianceById(const DynamicID& id)
{
    // NOID means no alliance at all, so the list is not searched for it.
    if (id == NOID)
        return nullptr;
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        // Marked entries are passed over, and the cast drops whatever in the list is not an
        // alliance. Both give null, which the next test rejects.
        auto* a = it.IsMarked() ? nullptr : dynamic_cast<CGXAlliance*>(*it);
        if (a && a->GetID() == id)
            return a;
    }
    return nullptr;
}

// The alliance of that type in which both countries take part.
DynamicID AllianceWith(int type, CGXCountryID self, CGXCountryID k)
{
    // The list's own index by kind holds the same live alliances in order.
    if (const std::vector<CGXAlliance*>* ofType = gGlobal.m_AllianceList.OfType(type)) {
        // Without this test a country asked about itself would match the first alliance of the
        // type it belongs to, because both participant checks would pass.
        if (self == k)
            return NOID;
        // The first match in list order wins, so the result stays the same as that of the full
        // walk below only while the index keeps that order.
        for (const CGXAlliance* a : *ofType)
            if (a->IsParticipant(self) && a->IsParticipant(k))
                return a->GetID();
        return NOID;
    }
    // Reached only when the list has no index for this type. It applies the same tests one entry
    // at a time, the type and the two different countries included.
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        const auto* a = it.IsMarked() ? nullptr : dynamic_cast<const CGXAlliance*>(*it);
        if (a && a->type == type && self != k && a->IsParticipant(self) && a->IsParticipant(k))
            return a->GetID();
    }
    return NOID;
}

// The callers pass the other country first and the acting country second, for offers and answers
// alike. The receiver therefore finds the one who acts in country2, whichever way the request
// goes.
void ToDiplomacyServer(int type, CGXCountryID first, CGXCountryID second)
{
    auto* e = new CGXTwoCountryEvent(type, DIPLOMACY_SERVER);
    e->GetData()->country1 = first;
    e->GetData()->country2 = second;
    // The record must be complete before this call: the event is handed over here, and nothing in
    // these helpers touches it or frees it afterwards.
    ProcessToHostEvent(e);
}

// Builds the request without sending it, so that the caller chooses the routing: AllianceRequest
// processes it, while LeaveAllianceAfterThisEvent posts it.
CGXAllianceEvent* AllianceRequestEvent(int type, CGXCountryID first, const DynamicID& alliance, CGXCountryID second,
                                       bool flag)
{
    auto* e = new CGXAllianceEvent(type, DIPLOMACY_SERVER);
    e->GetData()->country1 = first;
    Put(e->GetData()->alliance, alliance);
    e->GetData()->country2 = second;
    e->GetData()->flag = flag ? 1 : 0;
    return e;
}

void AllianceRequest(int type, CGXCountryID first, const DynamicID& alliance, CGXCountryID second, bool flag)
{
    ProcessToHostEvent(AllianceRequestEvent(type, first, alliance, second, flag));
}

void AnnexationRequest(int type, CGXCountryID annexer, CGXCountryID annexed)
{
    auto* e = new CGXAnnexationEvent(type, DIPLOMACY_SERVER);
    e->GetData()->annexer = annexer;
    e->GetData()->annexed = annexed;
    ProcessToHostEvent(e);
}

// Here the acting country goes first and the one it acts against second, the reverse of
// ToDiplomacyServer.
void TradeRequest(int type, CGXCountryID self, CGXCountryID other)
{
    auto* e = new CGXTradeEvent(type, DIPLOMACY_SERVER);
    e->GetData()->country = self;
    e->GetData()->other = other;
    ProcessToHostEvent(e);
}

// As with the other two-country requests, the country being answered is country1 and the one
// answering is country2. The offer's id tells which of its offers is meant.
void PeaceRequest(int type, CGXCountryID k, const DynamicID& offer, CGXCountryID self)
{
    auto* e = new CGXPeaceOfferEvent(type, DIPLOMACY_SERVER);
    e->GetData()->country1 = k;
    Put(e->GetData()->offer, offer);
    e->GetData()->country2 = self;
    ProcessToHostEvent(e);
}

// The three ids are of one type and stand side by side, so the compiler will not notice if a
// caller swaps them. Their order is alliance, side, war.
void HonourRequest(int type, CGXCountryID self, const DynamicID& alliance, const DynamicID& side,
                   const DynamicID& war, CGXCountryID enemy, CGXCountryID caller)
{
    auto* e = new CGXHonorAllianceEvent(type, DIPLOMACY_SERVER);
    CGXHonorAllianceEventData& d = *e->GetData();
    d.country = self;
    Put(d.alliance, alliance);
    Put(d.side, side);
    Put(d.war, war);
    d.enemy = enemy;
    d.caller = caller;
    ProcessToHostEvent(e);
}

// A loan request carrying a copy of the country's loan record.
void LoanRequest(int type, const CGXLoan& loan, CGXCountryID borrower)
{
    auto* e = new CGXLoanEvent(type, INVESTMENT_SERVER);
    CGXLoanEventData& d = *e->GetData();
    Put(d.loan, loan.GetID());
    Put(d.lender, loan.lender);
    d.amount = static_cast<float>(loan.amount);
    d.interest = loan.interest;
    d.date = loan.expiryDate;
    // The owner is the country that owes the money, not the lender. It is passed in separately and
    // not read from the loan.
    d.owner = borrower;
    PostToHostEvent(e);
}

// Posted, not processed: a computer player buys in the middle of its
// country's month, and on the host a technology raised at once would reach
// every country whose month comes later (the leadership points of the
// month's end among them), while the other machines raise it after the
// whole month. Posted, it comes after the month everywhere.
void Boost(int kind, CGXCountryID self)
{
    auto* e = new CGXBoostEvent(_CGXEVT_REQ_BOOST_INVESTMENT_, INVESTMENT_SERVER);
    e->GetData()->amount = kBoostAmount;
    e->GetData()->field = kind;
    e->GetData()->country = self;
    PostToHostEvent(e);
}

void UnitRequest(int type, CGXUnit* unit)
{
    // The unit's id is read below, so a missing unit ends the request quietly. The split and
    // detachment calls rely on this and make no test of their own.
    if (!unit)
        return;
    auto* e = new CGXUnitEvent(type, ALLSERVER);
    Put(e->GetData()->unit, unit->GetID());
    PostGlobalEvent(e);
}

// The last argument picks the moment: true settles the money during the call, false queues it. The
// loan paths queue it, while a gift is paid at once.
void MoneyEvent(int type, const CGXID& to, float amount, int reason, bool process)
{
    auto* e = new CGXMoneyEvent(type, to);
    e->GetData()->amount = amount;
    e->GetData()->reason = reason;
    if (process)
        ProcessGlobalEvent(e);
    else
        PostGlobalEvent(e);
}

// The address and the country in the record are separate things. Usually the record names the
// sender and the address is the other side, but StealExploration addresses its own country and
// names the victim.
void CountryEvent(int type, const CGXID& to, CGXCountryID country)
{
    auto* e = new CGXCountryEvent(type, to);
    e->GetData()->country = country;
    e->GetData()->flag = 1;
    PostGlobalEvent(e);
}

// |n| gains (n > 0) or uses, at most ten.
void Envoys(const CGXID& self, int n, int gain, int use)
{
    if (n == 0)
        return;
    // Only uses are capped: n = 14 asks for fourteen gains, n = -3 for three uses and n = -14 for
    // ten. Testing against -10 before negating also means the lowest int is never negated, which
    // would overflow.
    MultipleEvents(n > 0 ? n : (n < -10 ? 10 : -n), self, static_cast<CGXEvtType>(n > 0 ? gain : use));
}

}  // namespace

// ------------------------------------------------------- diplomacy server

void CGXCountry::Insult(CGXCountryID k) { ToDiplomacyServer(kInsult, k, GetCountryID()); }
void CGXCountry::ClaimThrone(CGXCountryID k) { ToDiplomacyServer(kClaimThrone, k, GetCountryID()); }
void CGXCountry::OfferTradeAgreement(CGXCountryID k) { ToDiplomacyServer(kOfferTrade, k, GetCountryID()); }
void CGXCountry::CancelTradeAgreement(CGXCountryID k) { ToDiplomacyServer(kCancelTrade, k, GetCountryID()); }
void CGXCountry::AcceptTradeAgreement(CGXCountryID o) { ToDiplomacyServer(kAcceptTrade, o, GetCountryID()); }
void CGXCountry::DeclineTradeAgreement(CGXCountryID o) { ToDiplomacyServer(kDeclineTrade, o, GetCountryID()); }
void CGXCountry::AskForMilitaryAccess(CGXCountryID k) { ToDiplomacyServer(kAskAccess, k, GetCountryID()); }
void CGXCountry::AcceptMilitaryAccess(CGXCountryID a) { ToDiplomacyServer(kAcceptAccess, a, GetCountryID()); }
void CGXCountry::DeclineMilitaryAccess(CGXCountryID a) { ToDiplomacyServer(kDeclineAccess, a, GetCountryID()); }
void CGXCountry::CancelMilitaryAccess(CGXCountryID k) { ToDiplomacyServer(kCancelAccess, k, GetCountryID()); }
void CGXCountry::RevokeMilitaryAccess(CGXCountryID k) { ToDiplomacyServer(kRevokeAccess, k, GetCountryID()); }
void CGXCountry::Warning(CGXCountryID k) { ToDiplomacyServer(kWarning, k, GetCountryID()); }
void CGXCountry::Guarantee(CGXCountryID k) { ToDiplomacyServer(kGuarantee, k, GetCountryID()); }
void CGXCountry::LiberateVassal(CGXCountryID v) { ToDiplomacyServer(kLiberateVassal, v, GetCountryID()); }

// These two name the calling country first, because TradeRequest records who refuses in country
// and who is refused in other.
void CGXCountry::RefuseTrade(CGXCountryID k) { TradeRequest(_CGXEVT_REQ_REFUSETRADE_, GetCountryID(), k); }
void CGXCountry::AllowTrade(CGXCountryID k) { TradeRequest(_CGXEVT_REQ_UNREFUSETRADE_, GetCountryID(), k); }

// The alliance requests: the calling country acts, and its requests go
// from the machines that may send them (RequestsGoFromHere).
void CGXCountry::DissolveAlliance(const DynamicID& a)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    // Zero fills the first country, as no second country takes part in dissolving. The caller is
    // named in country2.
    AllianceRequest(_CGXEVT_REQ_DESTROY_ALLIANCE_, 0, a, GetCountryID(), false);
}

void CGXCountry::JoinAlliance(const DynamicID& a, CGXCountryID inviter)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    // The second country is the one that joins, the first the one already inside that brought it
    // in.
    AllianceRequest(_CGXEVT_REQ_JOIN_ALLIANCE_, inviter, a, GetCountryID(), false);
}

void CGXCountry::AllowToJoinAlliance(const DynamicID& a, CGXCountryID applicant)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    // The same event type as JoinAlliance with the roles turned round: the caller now stands in
    // the inviter's place and the applicant is second. The joining country is thus in country2
    // either way.
    AllianceRequest(_CGXEVT_REQ_JOIN_ALLIANCE_, GetCountryID(), a, applicant, false);
}

void CGXCountry::LeaveAlliance(const DynamicID& a, bool dishonour)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    // The flag of the record carries the dishonour here; the other alliance requests send it as
    // false.
    AllianceRequest(_CGXEVT_REQ_LEAVE_ALLIANCE_, 0, a, GetCountryID(), dishonour);
}

void CGXCountry::LeaveAlliance(CGXAlliance* alliance, bool dishonour)
{
    // A null alliance is simply ignored. Otherwise the id is copied out first, so the request does
    // not depend on the object staying alive.
    if (alliance)
        LeaveAlliance(DynamicID(alliance->GetID()), dishonour);
}

void CGXCountry::LeaveAllianceAfterThisEvent(CGXAlliance* alliance)
{
    if (!alliance || !RequestsGoFromHere(GetCountryID()))
        return;
    // Posted where LeaveAlliance processes, so the alliance is still intact while the event now
    // being handled finishes with it. The leave is sent without dishonour.
    PostToHostEvent(
        AllianceRequestEvent(_CGXEVT_REQ_LEAVE_ALLIANCE_, 0, DynamicID(alliance->GetID()), GetCountryID(), false));
}

void CGXCountry::InviteToJoinAlliance(const DynamicID& a, CGXCountryID invitee)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    // The invited country goes first and the inviting member second, the opposite of JoinAlliance,
    // where the inviter is first.
    AllianceRequest(_CGXEVT_REQ_INVITE_ALLIANCE_, invitee, a, GetCountryID(), false);
}

void CGXCountry::AskToJoinAlliance(const DynamicID& a)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    // The caller fills both places: it is the applicant as well as the country that acts, and no
    // particular member is addressed.
    AllianceRequest(_CGXEVT_REQ_ASKJOIN_ALLIANCE_, GetCountryID(), a, GetCountryID(), false);
}

void CGXCountry::BanFromAlliance(const DynamicID& a, CGXCountryID banned)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    // The banned country is first and the one that bans it second, so swapping the two would throw
    // out the wrong country.
    AllianceRequest(_CGXEVT_REQ_BANNED_FROM_ALLIANCE_, banned, a, GetCountryID(), false);
}

void CGXCountry::DeclineAlliance(const DynamicID& a, CGXCountryID inviter)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    AllianceRequest(_CGXEVT_REQ_DECLINE_ALLIANCE_OFFER_, inviter, a, GetCountryID(), false);
}

void CGXCountry::DeclineToJoinAlliance(const DynamicID& a, CGXCountryID applicant)
{
    if (!RequestsGoFromHere(GetCountryID()))
        return;
    AllianceRequest(_CGXEVT_REQ_DECLINE_ALLIANCE_JOIN_, applicant, a, GetCountryID(), false);
}

// The record names annexer and annexed by role, not by who is acting. The offer puts the caller in
// as annexer, while the two answers put it in as annexed.
void CGXCountry::OfferAnnexation(CGXCountryID k) { AnnexationRequest(_CGXEVT_REQ_OFFER_ANNEXATION_, GetCountryID(), k); }
void CGXCountry::AcceptAnnexation(CGXCountryID o) { AnnexationRequest(_CGXEVT_REQ_SET_ANNEXATION_, o, GetCountryID()); }
void CGXCountry::DeclineAnnexation(CGXCountryID o)
{
    AnnexationRequest(_CGXEVT_REQ_DECLINE_ANNEXATION_, o, GetCountryID());
}

void CGXCountry::AcceptPeace(CGXCountryID k, const DynamicID& offer)
{
    PeaceRequest(_CGXEVT_REQ_ACCEPT_PEACE_, k, offer, GetCountryID());
}

void CGXCountry::DeclinePeace(CGXCountryID k, const DynamicID& offer)
{
    PeaceRequest(_CGXEVT_REQ_DECLINE_PEACE_, k, offer, GetCountryID());
}

// All three ids leave here empty, so the caller learns no war id from this call and cannot refer
// to the new war through it.
void CGXCountry::DeclareWar(CGXCountryID k)
{
    auto* e = new CGXWarEvent(_CGXEVT_REQ_SETUP_WAR_, DIPLOMACY_SERVER);
    Put(e->GetData()->war, NOID);  // the host draws the three ids
    Put(e->GetData()->attackerAlliance, NOID);
    Put(e->GetData()->defenderAlliance, NOID);
    e->GetData()->declarer = GetCountryID();
    e->GetData()->target = k;
    ProcessToHostEvent(e);
}

// Refusing and honouring a call send the same record, and only the event type tells them apart.
void CGXCountry::DisHonorAlliance(const DynamicID& alliance, const DynamicID& side, const DynamicID& war,
                                  CGXCountryID enemy, CGXCountryID caller)
{
    HonourRequest(_CGXEVT_REQ_DISHONOR_ALLIANCE_, GetCountryID(), alliance, side, war, enemy, caller);
}

void CGXCountry::HonorAlliance(const DynamicID& alliance, const DynamicID& side, const DynamicID& war,
                               CGXCountryID enemy, CGXCountryID caller)
{
    HonourRequest(_CGXEVT_REQ_HONOR_ALLIANCE_, GetCountryID(), alliance, side, war, enemy, caller);
}

void CGXCountry::TryToModifyRelation(int action, CGXCountryID k)
{
    float cost = 0.0f;
    // The price is worked out on the sending machine, for this pair of countries at this moment,
    // and travels in value. An unlisted action is still sent, at no cost.
    switch (action) {
    case kGiftState: cost = GetStateGiftCost(k); break;
    case kGiftPersonal: cost = GetPersonalGiftCost(k); break;
    case kIntroduction: cost = GetIntroductionCost(k); break;
    default: break;
    }
    auto* e = new CGXRelationEvent(_CGXEVT_REQ_RELATION_, DIPLOMACY_SERVER);
    e->GetData()->change = 0.0f;
    e->GetData()->value = cost;
    // Narrowed to one byte, so the action must lie between 0 and 255; 300 would arrive as 44. The
    // two country numbers below are likewise cut to 16 bits.
    e->GetData()->action = static_cast<uint8_t>(action);
    e->GetData()->country1 = static_cast<uint16_t>(GetCountryID());
    e->GetData()->country2 = static_cast<uint16_t>(k);
    ProcessToHostEvent(e);
}

void CGXCountry::CancelVassalization(CGXCountryID k)
{
    // The caller gives only the other country, so the shared vassal alliance is looked up first.
    // If there is none, nothing is sent.
    const DynamicID id = AllianceWith(CGXAlliance::kVassal, GetCountryID(), k);
    if (!(id == NOID))
        LeaveAlliance(id, true);
}

void CGXCountry::BreakDynastic(CGXCountryID k)
{
    const DynamicID id = AllianceWith(CGXAlliance::kDynastic, GetCountryID(), k);
    // Goes through LeaveAlliance and so passes its RequestsGoFromHere test as well. The true marks
    // the break as a dishonour, as with a cancelled vassalization.
    if (!(id == NOID))
        LeaveAlliance(id, true);
}

// ------------------------------------------------------ investment server

void CGXCountry::TakeBankLoan()
{
    auto* e = new CGXLoanEvent(_CGXEVT_REQ_GETLOAN_, INVESTMENT_SERVER);
    CGXLoanEventData& d = *e->GetData();
    // The loan does not exist yet, so it has no id. The request is the same type as in AcceptLoan,
    // and the lender field tells a bank loan from one between countries.
    Put(d.loan, NOID);
    Put(d.lender, LENDER_BANK);
    d.amount = GetLoanSize();
    d.interest = GetInterest();
    CDate due = Today();
    // Bank loans fall due five calendar years after they are taken, whatever their size: one taken
    // on 3 March 1500 ends on 3 March 1505.
    due.AddYears(5);
    d.date = due;
    d.owner = GetCountryID();
    ProcessToHostEvent(e);
}

void CGXCountry::AcceptLoan(const CGXID& lender, float amount, int interest, const CDate& dueDate)
{
    auto* e = new CGXLoanEvent(_CGXEVT_REQ_GETLOAN_, INVESTMENT_SERVER);
    CGXLoanEventData& d = *e->GetData();
    Put(d.loan, NOID);
    Put(d.lender, lender);
    d.amount = amount;
    d.interest = interest;
    // The due date arrives as a finished date, since OfferLoan has already added the term to the
    // day of the offer. Adding it again here would lengthen the loan.
    d.date = dueDate;
    d.owner = GetCountryID();
    PostToHostEvent(e);
    // The lender gets only a message and no money event, because the sum was taken from it when
    // the offer was made.
    CountryEvent(_CGXEVT_ACCEPTLOANMSG_, lender, GetCountryID());
}

void CGXCountry::CancelLoan(const DynamicID& id)
{
    // An id that is not among this country's loans gives null and sends nothing. PayLoan and
    // ExtendLoan keep the same rule.
    if (const CGXLoan* loan = GetLoan(id))
        LoanRequest(_CGXEVT_REQ_CANCELLOAN_, *loan, GetCountryID());
}

void CGXCountry::PayLoan(const DynamicID& id)
{
    if (const CGXLoan* loan = GetLoan(id))
        LoanRequest(_CGXEVT_REQ_PAYLOAN_, *loan, GetCountryID());
}

void CGXCountry::ExtendLoan(const DynamicID& id)
{
    // The record carries the present expiry date; no new date is worked out here.
    if (const CGXLoan* loan = GetLoan(id))
        LoanRequest(_CGXEVT_REQ_EXTENDLOAN_, *loan, GetCountryID());
}

void CGXCountry::BoostTradeTechnology() { Boost(kBoostTrade, GetCountryID()); }
void CGXCountry::BoostInfraTechnology() { Boost(kBoostInfra, GetCountryID()); }
void CGXCountry::BoostStability() { Boost(kBoostStability, GetCountryID()); }
void CGXCountry::BoostLandTechnology() { Boost(kBoostLand, GetCountryID()); }
void CGXCountry::BoostNavalTechnology() { Boost(kBoostNaval, GetCountryID()); }

void CGXCountry::BuildFacility(int province, CGXProductionFacility kind)
{
    // Tested before the event is built, so a refused building draws no id and sends nothing.
    if (!CanBuildFacility(province, kind))
        return;
    auto* e = new CGXBuildFacilityEvent(_CGXEVT_REQ_BUILD_FACILITY_, INVESTMENT_SERVER);
    CGXBuildFacilityEventData& d = *e->GetData();
    d.province = province;
    // Cost and completion date are fixed by the sender when the order is given and travel with it.
    d.cost = GetManufactoryCost(province, kind);
    d.readyDate = Today() + GetManufactoryTime(province);
    d.facility = kind;
    // The id of the coming construction is drawn once here and sent along, so those who receive
    // the event share one id instead of each drawing its own.
    Put(d.construction, CGXDynamicObject::GetUniqueDynamicID());
    d.country = GetCountryID();
    ProcessToHostEvent(e);
}

// Unlike BuildFacility this makes no test of its own and sends neither cost nor date, only the
// place, the country and the construction's id.
void CGXCountry::ExpandFortress(int province)
{
    auto* e = new CGXExpandFortressEvent(_CGXEVT_REQ_START_EXPANDING_FORTRESS_, INVESTMENT_SERVER);
    e->GetData()->province = province;
    Put(e->GetData()->construction, CGXDynamicObject::GetUniqueDynamicID());
    e->GetData()->country = GetCountryID();
    ProcessToHostEvent(e);
}

void CGXCountry::BuildImprovement(int province, GXCityImprovement kind)
{
    auto* e = new CGXImprovementEvent(_CGXEVT_REQ_START_BUILD_IMPROVEMENT_, INVESTMENT_SERVER);
    e->GetData()->province = province;
    e->GetData()->improvement = kind;
    Put(e->GetData()->construction, CGXDynamicObject::GetUniqueDynamicID());
    e->GetData()->country = GetCountryID();
    // Posted, whereas the facility and fortress orders are processed, so the improvement has not
    // started when this call returns.
    PostToHostEvent(e);
}

// The sixth share is accepted but not used, because it follows from the other five.
void CGXCountry::ChangeInvestment(float s1, float s2, float s3, float s4, float s5, float)
{
    // The receiver stores them as naval, land, trade, production and
    // stability, and the treasury's share as what is left.
    auto* e = new CGXInvestmentEvent(_CGXEVT_REQUEST_INVESTMENT_CHANGE_, INVESTMENT_SERVER);
    CGXInvestmentEventData& d = *e->GetData();
    d.country = GetCountryID();
    // The first two shares cross over: callers pass land first and naval second, but the record
    // wants naval first. With s1 = 0.3 and s2 = 0.1 the record holds share1 = 0.1 and share2 =
    // 0.3. Copying them straight would exchange the two budgets.
    d.share1 = s2;
    d.share2 = s1;
    d.share3 = s3;
    d.share4 = s4;
    d.share5 = s5;
    PostToHostEvent(e);
}

void CGXCountry::ChangeMaintenance(float land, float naval)
{
    auto* e = new CGXMaintenanceEvent(_CGXEVT_REQUEST_SET_MAINTENANCE_, INVESTMENT_SERVER);
    e->GetData()->country = GetCountryID();
    e->GetData()->land = land;
    e->GetData()->naval = naval;
    PostToHostEvent(e);
}

// The array must really hold eleven values. The size in the parameter is not checked by the
// compiler, as only a pointer is passed.
void CGXCountry::ChangeTolerance(const float tolerance[11])
{
    auto* e = new CGXToleranceEvent(_CGXEVT_REQ_CHANGE_TOLERANCE_, INVESTMENT_SERVER);
    e->GetData()->country = GetCountryID();
    for (int i = 0; i < 11; ++i) {
        // Truncated toward zero into the byte; a value no byte holds (or no
        // number at all) is clamped rather than wrapped.
        const float v = std::isfinite(tolerance[i]) ? std::trunc(tolerance[i]) : 0.0f;
        // The limits come before the cast because converting a float that does not fit the byte is
        // undefined. So 3.9 becomes 3, -3.9 becomes -3 and 200 becomes 127, while infinity and NaN
        // have already become 0 above.
        e->GetData()->tolerance[i] = static_cast<int8_t>(v < -128.0f ? -128.0f : (v > 127.0f ? 127.0f : v));
    }
    ProcessToHostEvent(e);
}

void CGXCountry::ChangeReligion(int religion, bool flag)
{
    auto* e = new CGXChangeReligionEvent(_CGXEVT_REQ_CHANGE_RELIGION_, INVESTMENT_SERVER);
    e->GetData()->country = GetCountryID();
    e->GetData()->religion = religion;
    e->GetData()->flag = flag ? 1 : 0;
    ProcessToHostEvent(e);
}

int CGXCountry::ClaimDefender()
{
    auto* e = new CGXCountryEvent(_CGXEVT_REQ_DEFENDER_, INVESTMENT_SERVER);
    e->GetData()->country = GetCountryID();
    e->GetData()->flag = 1;
    ProcessToHostEvent(e);
    // The 1 says only that the claim was sent, not that it was granted.
    return 1;
}

// ------------------------------------------- native, combat and all servers

void CGXCountry::DestroyTradingPost(int province)
{
    auto* e = new CGXProvEvent(_CGXEVT_REQ_DESTROY_TPOST_, NATIVE_SERVER);
    e->GetData()->province = province;
    PostToHostEvent(e);
}

// The unit serves only to find the province; the event names neither the unit nor its country. A
// failed settlement schedules the same event type in SendSettler.
void CGXCountry::KillNatives(CGXUnit* unit)
{
    if (!unit)
        return;
    auto* e = new CGXProvEvent(_CGXEVT_REQUEST_NATIVE_ATTACK_, NATIVE_SERVER);
    e->GetData()->province = unit->GetLocation();
    PostToHostEvent(e);
}

void CGXCountry::Assault(CList<CGXUnit*>* selection)
{
    if (!selection)
        return;
    for (CGXUnit* u : *selection) {
        // Empty entries and units not in a siege are skipped one by one, so a mixed selection
        // still works. Each besieging unit sends its own event, even when two of them stand in the
        // same siege.
        if (!u || !u->inSiege())
            continue;
        auto* e = new CGXCombatEvent(_CGXEVT_SIEGE_ASSAULT_, COMBAT_SERVER);
        e->GetData()->combatType = kCombatSiege;
        Put(e->GetData()->combat, u->GetCombatID());
        e->GetData()->date = Today();
        PostToHostEvent(e);
    }
}

void CGXCountry::SplitArmy(CGXUnit* u) { UnitRequest(_CGXEVT_REQUEST_SPLIT_ARMY_, u); }
void CGXCountry::CreateDetachment(CGXUnit* u) { UnitRequest(_CGXEVT_REQUEST_CREATE_DETACHMENT_, u); }
void CGXCountry::CreateWarshipsDetachment(CGXUnit* u)
{
    UnitRequest(_CGXEVT_REQUEST_CREATE_WARSHIPS_DETACHMENT_, u);
}
void CGXCountry::CreateGalleysDetachment(CGXUnit* u) { UnitRequest(_CGXEVT_REQUEST_CREATE_GALLEYS_DETACHMENT_, u); }
void CGXCountry::CreateTransportsDetachment(CGXUnit* u)
{
    UnitRequest(_CGXEVT_REQUEST_CREATE_TRANSPORTS_DETACHMENT_, u);
}
void CGXCountry::DetachSiegeForce(CGXUnit* army) { UnitRequest(_CGXEVT_REQUEST_DETACH_SIEGE_FORCE_, army); }
void CGXCountry::DetachCoverForce(CGXUnit* army) { UnitRequest(_CGXEVT_REQUEST_DETACH_COVER_FORCE_, army); }

void CGXCountry::Merge(CList<CGXUnit*>* selection)
{
    if (!selection || selection->IsEmpty())
        return;
    // The first unit is the one the others are joined to. A selection of A, B and C sends the
    // pairs A with B and A with C, never B with C.
    CGXUnit* first = *selection->Begin();
    bool head = true;
    for (CGXUnit* u : *selection) {
        // The first entry is skipped by its position, so that it is not merged with itself. A
        // selection of one unit therefore sends nothing.
        if (head) {
            head = false;
            continue;
        }
        if (!u || !first)
            continue;
        auto* e = new CGXUnitMergeEvent(_CGXEVT_REQUEST_MERGE_, ALLSERVER);
        Put(e->GetData()->unit1, first->GetID());
        Put(e->GetData()->unit2, u->GetID());
        ProcessToHostEvent(e);
    }
}

void CGXCountry::CancelConstruction(const CGXID& id)
{
    auto* e = new CGXIdentityEvent(_CGXEVT_REQUEST_CANCEL_CONSTRUCTION_, ALLSERVER);
    Put(e->GetData()->object, id);
    ProcessGlobalEvent(e);
}

// ------------------------------------------------ settled by the sender

namespace {

// The colonist's and the trader's common path: the sender draws the outcome
// once, from the game generator, and every machine applies it.
int SendSettler(CGXCountry& c, int type, int province, float cost, const CDate& travel, int chance)
{
    // Set directly on the sending machine rather than through the event, and for traders as well
    // as colonists.
    c.m_dateLastColonist = Today();
    if (c.IsLocal())
        PlaySoundSlot(kSoundColonist);
    auto* e = new CGXColonisationEvent(type, CountryId(c.GetCountryID()));
    CGXColonisationEventData& d = *e->GetData();
    d.province = province;
    d.cost = cost;
    Put(d.construction, CGXDynamicObject::GetUniqueDynamicID());
    // Success is assumed and only a bad draw takes it back. In the tutorial the draws are skipped,
    // so every settler arrives well and no native attack follows.
    d.success = 1;
    const int days = SpanInDays(travel);
    if (!CGXGame::IsTutorial()) {
        const int r = GameRand() % 100;
        // With r from 0 to 99 the settlement fails only above the chance. A chance of 60 fails on
        // 61 to 99, which is 39 cases in 100, and a chance of 99 or more cannot fail.
        if (r > chance) {
            d.success = 0;
            const CProvince* p = MapProvince(province);
            // An unknown province counts as no risk, and the test below can then never pass. The
            // draw is still made, so the generator advances equally in both cases.
            const int risk = p ? p->GetNativeAttackRisk() : 0;
            if (GameRand() % 100 < risk) {
                auto* attack = new CGXProvEvent(_CGXEVT_REQUEST_NATIVE_ATTACK_, NATIVE_SERVER);
                attack->GetData()->province = province;
                // The attack comes two to five days after the settlers are due: for a journey of
                // 60 days it is scheduled 62 to 65 days from now.
                const int delay = days + GameRand() % 4 + 2;
                ScheduleToHostEvent(attack, DaysFromToday(delay));
            }
        }
    }
    // Uses the same day count as the attack's delay, with months of 30 days, so the two dates stay
    // in step.
    d.arrival = DaysFromToday(days);
    ProcessGlobalEvent(e);
    return 1;
}

}  // namespace

int CGXCountry::SendColonist(int province)
{
    if (!CanWeSendColonists(province))
        return 0;
    // The 1 that comes back means the colonist set out, not that the colony succeeded; the outcome
    // is inside the event. A refused province returns 0 and costs nothing.
    return SendSettler(*this, _CGXEVT_SEND_COLONIST_, province, GetColonialCost(province), GetColonialTime(province),
                       GetColonialChance(province));
}

int CGXCountry::SendTrader(int province)
{
    if (!CanWeSendTraders(province))
        return 0;
    return SendSettler(*this, _CGXEVT_SEND_TRADER_, province, GetTPostCost(province), GetTPostTime(province),
                       GetTPostChance(province));
}

int CGXCountry::SendMerchant(int province)
{
    const CProvince* p = MapProvince(province);
    // The centre of trade must be there, since its monopoly is read further down through p->cot.
    if (!CanWeSendMerchants(province) || !p || !p->HasCOT())
        return 0;
    auto* use = new CGXGenericEvent(_CGXEVT_USE_MERCHANT_, GetID());
    // The merchant is used up before the outcome is drawn, so a failed attempt costs one too.
    ProcessGlobalEvent(use);
    auto* e = new CGXMerchantEvent(_CGXEVT_SEND_MERCHANT_, INVESTMENT_SERVER);
    CGXMerchantEventData& d = *e->GetData();
    d.province = province;
    d.country = GetCountryID();
    d.count = 1;
    d.arrival = Today() + GetMerchantTime(province);
    d.cost = GetMerchantCost(province);
    // With efficiency 0.3, stability 2 and ADM 6 the sum is 15 + 35 + 10 + 18 = 78. Negative
    // stability lowers it: at -3, with efficiency 0 and ADM 3, it is 35 - 15 + 9 = 29.
    int chance = static_cast<int>(GetTradeEfficiency() * 50.0f + 35.0f + static_cast<float>(GetStability()) * 5.0f +
                                  static_cast<float>(GetADM()) * 3.0f);
    // Kept between 1 and 99 whatever the sum: efficiency 1, stability 3 and ADM 9 add up to 127
    // and are cut to 99.
    chance = chance < 1 ? 1 : (chance > 99 ? 99 : chance);
    const int roll = CGXCoS::Get(chance);
    // Only the results 2 and 3 count as success. The event carries this plain yes or no, so the
    // receivers need not draw again.
    d.success = roll == 2 || roll == 3 ? 1 : 0;
    // Overrides the draw: the merchant succeeds in the tutorial, and also where this country
    // cannot compete and the centre is under a monopoly. The draw above has been made by then, so
    // the generator moves on either way.
    if ((!CanWeCompeteInTradeZone(province) && p->cot->HasAMonopoly()) || CGXGame::IsTutorial())
        d.success = 1;
    ProcessGlobalEvent(e);
    return 1;
}

void CGXCountry::BuildArmy(const DynamicID& id, int province, int infantry, int cavalry, int artillery,
                           const CGXID& agent)
{
    const CProvince* p = MapProvince(province);
    // Troops can be ordered only in a province this country owns; otherwise the order is dropped
    // without a word to the caller.
    if (!p || p->owner != this)
        return;
    auto* e = new CGXBuildArmyEvent(_CGXEVT_BUILD_ARMY_, GetID());
    CGXBuildArmyEventData& d = *e->GetData();
    d.province = province;
    d.orderDate = Today();
    // Two ids with different sources: the unit's comes from the caller, who can go on referring to
    // it, while the construction's is drawn here.
    Put(d.unit, id);
    d.infantry = infantry;
    d.cavalry = cavalry;
    d.artillery = artillery;
    Put(d.construction, CGXDynamicObject::GetUniqueDynamicID());
    Put(d.leader, NOID);
    Put(d.agent, agent);
    ProcessGlobalEvent(e);
}

void CGXCountry::BuildFleet(const DynamicID& id, int province, int warships, int galleys, int transports,
                            const CGXID& agent)
{
    const CProvince* p = MapProvince(province);
    if (!p || p->owner != this)
        return;
    auto* e = new CGXBuildFleetEvent(_CGXEVT_BUILD_FLEET_, GetID());
    CGXBuildFleetEventData& d = *e->GetData();
    d.province = province;
    d.orderDate = Today();
    Put(d.unit, id);
    // Ship counts are cut to 16 bits, so they must lie between 0 and 65535; a count of -1 would
    // arrive as 65535.
    d.warships = static_cast<uint16_t>(warships);
    d.galleys = static_cast<uint16_t>(galleys);
    d.transports = static_cast<uint16_t>(transports);
    Put(d.construction, CGXDynamicObject::GetUniqueDynamicID());
    Put(d.leader, NOID);
    Put(d.agent, agent);
    ProcessGlobalEvent(e);
}

// Fills the same record as BuildFleet under another event type, but without the test of ownership
// and with no agent.
void CGXCountry::CreateFleet(const DynamicID& id, int province, int warships, int galleys, int transports)
{
    auto* e = new CGXBuildFleetEvent(_CGXEVT_CREATE_FLEET_, GetID());
    CGXBuildFleetEventData& d = *e->GetData();
    d.province = province;
    d.orderDate = Today();
    Put(d.unit, id);
    d.warships = static_cast<uint16_t>(warships);
    d.galleys = static_cast<uint16_t>(galleys);
    d.transports = static_cast<uint16_t>(transports);
    Put(d.construction, CGXDynamicObject::GetUniqueDynamicID());
    Put(d.leader, NOID);
    Put(d.agent, NOID);
    ProcessGlobalEvent(e);
}

void CGXCountry::OfferAlliance(int type, CGXCountryID k)
{
    auto* e = new CGXCreateAllianceEvent(_CGXEVT_CREATE_ALLIANCE_, GetID());
    CGXCreateAllianceEventData& d = *e->GetData();
    // Drawn here and kept, because the creation and the invitation must name the same alliance.
    const DynamicID id = CGXDynamicObject::GetUniqueDynamicID();
    Put(d.alliance, id);
    d.founder = GetCountryID();
    d.date = Today();
    d.kind = type;
    ProcessGlobalEvent(e);
    // Comes after the creation has been processed, since the invitation refers to the alliance by
    // its id.
    InviteToJoinAlliance(id, k);
}

void CGXCountry::RequestCallAllies(CGXCountryID enemy, const DynamicID& side, const DynamicID& war)
{
    if (!m_pDiplomacy || !m_pDiplomacy->DoWeHaveAMilitaryAlliance())
        return;
    const DynamicID id = m_pDiplomacy->GetMilitaryAllianceID();
    const CGXAlliance* a = AllianceById(id);
    if (!a)
        return;
    for (CGXCountryID p : a->participants) {
        const CGXCountry* member = AtSlot(p);
        // The caller needs no call to its own war, and a member already listed as an honorer is
        // not asked twice.
        if (p == GetCountryID() || a->IsHonorer(p))
            continue;
        // A member already fighting this enemy is left out. The range test guards the lookup by
        // country number; when the enemy is out of range, or the member has no diplomacy, the
        // member is called all the same.
        if (member && member->m_pDiplomacy && enemy >= 0 && enemy < kSlots &&
            member->m_pDiplomacy->GetRelation(enemy).atWar)
            continue;
        auto* e = new CGXHonorAllianceEvent(_CGXEVT_REQUEST_HONOR_ALLIANCE_, CountryId(p));
        CGXHonorAllianceEventData& d = *e->GetData();
        // The called ally is named by the event's address, so the country field stays at zero.
        d.country = 0;
        Put(d.alliance, id);
        Put(d.side, side);
        Put(d.war, war);
        d.enemy = enemy;
        d.caller = GetCountryID();
        PostGlobalEvent(e);
    }
}

void CGXCountry::AskExchangeDiscoveries(CGXCountryID k)
{
    // The diplomat is spent on asking, whatever the answer. Accepting and declining below use
    // none.
    ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_USE_DIPLOMAT_, GetID()));
    CountryEvent(_CGXEVT_ASK_SHARE_EXPLORATION_, CountryId(k), GetCountryID());
}

void CGXCountry::AcceptExchangeDiscoveries(CGXCountryID a)
{
    CountryEvent(_CGXEVT_ACCEPT_SHARE_EXPLORATION_, CountryId(a), GetCountryID());
}

void CGXCountry::DeclineExchangeDiscoveries(CGXCountryID a)
{
    CountryEvent(_CGXEVT_DECLINE_SHARE_EXPLORATION_, CountryId(a), GetCountryID());
}

void CGXCountry::StealExploration(CGXCountryID victim) { CountryEvent(_CGXEVT_STEAL_EXPLORATION_, GetID(), victim); }

void CGXCountry::SendNationalStatus(CGXCountryID k, bool f1, bool f2, bool f3)
{
    auto* e = new CGXSendStatusEvent(_CGXEVT_SEND_STATUS_, CountryId(k));
    e->GetData()->country = GetCountryID();
    e->GetData()->flag1 = f1 ? 1 : 0;
    e->GetData()->flag2 = f2 ? 1 : 0;
    e->GetData()->flag3 = f3 ? 1 : 0;
    PostGlobalEvent(e);
}

void CGXCountry::OfferLoan(CGXCountryID borrower, float amount, int interest, const CDate& term)
{
    auto* e = new CGXLoanEvent(_CGXEVT_OFFERLOAN_, CountryId(borrower));
    CGXLoanEventData& d = *e->GetData();
    Put(d.loan, NOID);
    Put(d.lender, GetID());
    d.amount = amount;
    d.interest = interest;
    // The term is a span and becomes a fixed due date here, counted from the offer and not from
    // its acceptance.
    d.date = Today() + term;
    d.owner = borrower;
    PostGlobalEvent(e);
    // The sum leaves the lender with the offer, before any answer. An offer of 200 takes 200 now;
    // acceptance leaves it so, and DeclineLoan sends the 200 back.
    MoneyEvent(_CGXEVT_LOSEMONEY_, GetID(), amount, kReasonLoanOffered, false);
    ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_USE_DIPLOMAT_, GetID()));
}

// Run by the country that was offered the loan. The offer had no id to look up, so the caller must
// pass the lender and exactly the amount offered, or the refund will not match.
void CGXCountry::DeclineLoan(const CGXID& lender, float amount)
{
    MoneyEvent(_CGXEVT_GAINMONEY_, lender, amount, kReasonLoanDeclined, false);
    CountryEvent(_CGXEVT_DECLINELOANMSG_, lender, GetCountryID());
}

void CGXCountry::GiveMoney(CGXCountryID k, float amount)
{
    auto* e = new CGXGiftEvent(_CGXEVT_SENDGIFT_, CountryId(k));
    e->GetData()->amount = amount;
    e->GetData()->giver = GetCountryID();
    PostGlobalEvent(e);
    // The giver pays during the call while the gift itself is queued, so the money is gone from
    // one side before it reaches the other.
    MoneyEvent(_CGXEVT_LOSEMONEY_, GetID(), amount, kReasonGift, true);
}

void CGXCountry::RaiseExceptionalTaxes() { PostGlobalEvent(new CGXGenericEvent(_CGXEVT_EXCEPTIONAL_TAXES_, GetID())); }

int CGXCountry::SendDiplomaticEvent(CGXEvent* event, CGXCountryID k)
{
    ProcessGlobalEvent(new CGXGenericEvent(_CGXEVT_USE_DIPLOMAT_, GetID()));
    auto* date = new CGXSetAllowedToSendDateEvent(_CGXEVT_SET_SEND_DATE_, GetID());
    date->GetData()->country = k;
    CDate next = Today();
    // The country may be written to again one calendar month later: a message on 15 March sets the
    // date to 15 April.
    next.AddMonths(1);
    date->GetData()->date = next;
    ProcessGlobalEvent(date);
    // Sent last, after the diplomat and the date are settled. Only this event's result is
    // returned. The event carries its own address, and k serves only for the date.
    return ProcessGlobalEvent(event);
}

void CGXCountry::AddDiplomatsGlobal(int n) { Envoys(GetID(), n, _CGXEVT_GET_DIPLOMAT_, _CGXEVT_USE_DIPLOMAT_); }
void CGXCountry::AddMerchantsGlobal(int n) { Envoys(GetID(), n, _CGXEVT_GET_MERCHANT_, _CGXEVT_USE_MERCHANT_); }
void CGXCountry::AddColonistsGlobal(int n) { Envoys(GetID(), n, _CGXEVT_GET_COLONIST_, _CGXEVT_USE_COLONIST_); }
void CGXCountry::AddMissionariesGlobal(int n) { Envoys(GetID(), n, kGetMissionary, kUseMissionary); }

// ------------------------------------------------------------ local steps

