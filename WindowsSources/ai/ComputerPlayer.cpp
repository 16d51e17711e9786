/*
 * Runs a country played by the computer: it keeps a tree of agents under one king and feeds it
 * what the country gains, loses and is asked. The king is built with the country, started by Init,
 * and reached mostly through ActiveKing, which gives null until then. Changes to money, manpower,
 * envoys, units and land areas are passed on to him, while offers from other countries go to his
 * ambassador for that country, whose yes or no is sent back as an event. Loans, the monthly
 * initiatives, religion and permitted destinations are decided here by weights and dice. Decisions
 * are taken on the host, so whether an event is processed at once or posted decides if the
 * machines book it in the same order.
 */
#include "ai/ComputerPlayer.h"

#include <vector>

#include "ai/AIOptions.h"
#include "ai/Ambassador.h"
#include "ai/King.h"
#include "ai/Router.h"
#include "world/Cheats.h"
#include "foundation/Keywords.h"
#include "foundation/Lexer.h"
#include "foundation/Parser.h"
#include "foundation/Random.h"
#include "foundation/Text.h"
#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "military/Unit.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Alliance.h"
#include "world/Global.h"
#include "world/Loans.h"
#include "world/OwnerAreas.h"
#include "world/PeaceOffer.h"
#include "world/Province.h"
#include "world/Religion.h"
#include "world/War.h"

namespace {

constexpr int kIncomeGift = 7;
constexpr int kContinentEurope = 2;
constexpr int kContinentAsia = 3;
constexpr int kContinentAfrica = 5;
// The order of the religion numbers matters: CheckForReligionChange, ConsiderCallAllies and
// MonthlyInitiatives test ranges such as 0 to 3 or 0 to 6, not single values.
constexpr int kReligionCatholic = 3;
constexpr int kReligionCounterReform = 2;
constexpr int kReligionReformed = 1;
constexpr int kReligionProtestant = 0;
constexpr int kReligionSunni = 5;
constexpr int kReligionShiite = 6;
constexpr int kReligionPagan = 7;
constexpr int kReligions = 11;
// The flag that ends the counter-reformation and every defender of the faith.
constexpr int kEventFlagCounterReformationOver = 4;
// The missions source of the base victory points, and what a mission gives.
constexpr int kVpSourceMissions = 6;
// Indexed with a random number modulo 11, so the length and that modulus must change together.
constexpr int kMissionValues[11] = {30, 20, 20, 30, 15, 50, 5, 5, 5, 10, 2};
// The base victory points event has no name of its own in the event table.
constexpr uint32_t kBaseVictoryPointsEvent = 379;

// Gives null for an id that is not on the map, so callers test the pointer instead of the id.
CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

bool BordersOwned(const CProvince& p, const CGXCountry& owner)
{
    for (int i = 0; i < p.neighborCount; ++i)
        if (const CProvince* q = MapProvince(p.neighbors[i].id); q && q->owner == &owner)
            return true;
    return false;
}

CGXLandUnit* ArmyOf(CGXUnit* u) { return u ? u->GetArmy() : nullptr; }
CGXNavalUnit* FleetOf(CGXUnit* u) { return u ? u->GetFleet() : nullptr; }

// Null both when the id resolves to no object and when the object is not a unit.
CGXUnit* UnitOf(const CGXID& id) { return dynamic_cast<CGXUnit*>(CGXDynamicObject::GetObjectFromID(DynamicID(id))); }

// Without a client a flag reads as 0, that is, as not set.
int EventFlag(int flag) { return gpClient ? gpClient->GetEventFlag(flag) : 0; }

float FloatOf(const CToken& t) { return static_cast<float>(qln_atof(t.text)); }

}  // namespace

// ------------------------------------------------------------------ life

CGXAI::CGXAI(CGXCountryID id) : CGXCountry(id)
{
    m_bShuttingDown = 0;
    // Registered when it starts: the identities a scenario hands on are set
    // while the countries are read, after this.
    m_pKing = new CAIKing(*this);
}

CGXAI::~CGXAI()
{
    m_bShuttingDown = 1;
    // The king and every agent of the tree, those whose kill event is still
    // on its way included: none may outlive its country.
    CAIAgent::DeleteAllOf(*this);
    // The king went with the other agents in DeleteAllOf, so the pointer is only cleared; deleting
    // it here would free him twice.
    m_pKing = nullptr;
}

// Overwrites m_pKing without deleting it: the caller must have disposed of the old king first, as
// RefreshCompletely does.
void CGXAI::MakeKing()
{
    m_pKing = new CAIKing(*this);
    m_pKing->Create();
}

void CGXAI::SetKing(CAIKing* king)
{
    // Setting the present king again must do nothing, or the delete below would destroy the very
    // king being installed.
    if (king == m_pKing)
        return;
    m_bShuttingDown = 1;
    delete m_pKing;
    m_bShuttingDown = 0;
    m_pKing = king;
}

int CGXAI::Init()
{
    // A canceled king is not revived, and one already active is not started twice. Create runs
    // only for a king without an identity, so one that a scenario handed on is kept.
    if (m_pKing && !m_pKing->IsActive() && !m_pKing->IsCanceled()) {
        if (m_pKing->GetID() == NOID)
            m_pKing->Create();
        m_pKing->Start();
    }
    return CGXCountry::Init();
}

// Cuts the units loose from their agents. With rejections set, the link between a unit and the
// agents that refused it is cut on both sides: first the unit leaves each agent's list, then its
// own list is emptied, which must wait until the loop over it has ended.
void CGXAI::FreeUnits(bool rejections)
{
    for (CGXUnit* u : m_units) {
        if (!u)
            continue;
        if (rejections) {
            for (CGXUnitAgent* a : u->GetRejectingAgents())
                if (a)
                    AgentOf(a)->GetRejectionList().Remove(u);
            u->GetRejectingAgents().RemoveAll();
        }
        u->SetAgent(nullptr);
    }
}

void CGXAI::Cleanup()
{
    if (CAIKing* king = m_pKing) {
        // Cleared before the king is canceled or deleted, so that whatever this sets off in the
        // country finds no king through ActiveKing.
        m_pKing = nullptr;
        // The king removes itself through its kill event; one that never
        // started has no identity to send it to.
        if (king->GetID() == NOID)
            delete king;
        else
            king->Cancel();
    }
    FreeUnits(false);
}

void CGXAI::Shutdown()
{
    // Stays raised afterwards, unlike in RefreshCompletely, because no new king follows.
    m_bShuttingDown = 1;
    CAIAgent::DeleteAllOf(*this);
    m_pKing = nullptr;
    FreeUnits(true);
}

// Throws the whole tree away and begins again with a new king. The order counts: the old agents
// go, the units are freed from them, the flag is lowered, and only then is the new king made and
// started.
void CGXAI::RefreshCompletely()
{
    m_bShuttingDown = 1;
    if (m_pKing && m_pKing->IsActive())
        m_pKing->Cancel();
    // The tree goes at once; the kill events cancelling posted reach
    // nobody.
    CAIAgent::DeleteAllOf(*this);
    m_pKing = nullptr;
    FreeUnits(true);
    m_bShuttingDown = 0;
    MakeKing();
    m_pKing->Start();
}

// Tells the router of the wars that already run when the game starts, once for each pair of an
// attacker and a defender: two attackers and three defenders give six notices. A war that lacks a
// side is skipped.
void CGXAI::OnGameStarted()
{
    for (CGXObj* o : gGlobal.m_WarList) {
        auto* war = dynamic_cast<CGXWar*>(o);
        if (!war || !war->attackers || !war->defenders)
            continue;
        // The participants are copied first, so the loops that notify do not walk the war's own
        // lists, which a listener might change.
        std::vector<CGXCountryID> first, second;
        for (CGXCountryID id : war->attackers->participants)
            first.push_back(id);
        for (CGXCountryID id : war->defenders->participants)
            second.push_back(id);
        for (CGXCountryID a : first)
            for (CGXCountryID b : second) {
                CGXCountry* x = AtSlot(a);
                CGXCountry* y = AtSlot(b);
                if (x && y)
                    CAIRouter::NotifyWar(*x, *y);
            }
    }
}

void CGXAI::TotalShutdown()
{
    CAISubscriber::TotalShutdown();
    CAIAgent::ResetIdentities();
}

// A king exists from the constructor on but counts only once started. Callers must expect null
// before Init, and after Cleanup or Shutdown.
CAIKing* CGXAI::ActiveKing() const { return m_pKing && m_pKing->IsActive() ? m_pKing : nullptr; }

// Null without an active king, or when he has no ambassador for that country. The offer handlers
// treat a missing ambassador as a refusal.
CAIAmbassador* CGXAI::AmbassadorFor(CGXCountryID country) const
{
    CAIKing* king = ActiveKing();
    return king ? king->GetAmbassador(country) : nullptr;
}

void CGXAI::ReportUnitToKing(CGXUnit* unit)
{
    if (!unit)
        return;
    // The agents of the country the unit came from command it no longer.
    CAIAgent::ForgetUnit(*unit);
    if (CAIKing* king = ActiveKing())
        king->AcceptUnit(*unit);
}

// ------------------------------------------------------------ resources

void CGXAI::ChangeTreasury(float amount, bool toKing)
{
    if (amount == 0.0f)
        return;
    // The country books the change whatever toKing says; the flag decides whether the king's purse
    // follows. He is given positive amounts both ways, so a change of -50 becomes RemoveMoney(50).
    CGXCountry::ChangeTreasury(amount, toKing);
    CAIKing* king = ActiveKing();
    if (!toKing || !king)
        return;
    if (amount >= 0.0f)
        king->AddMoney(amount);
    else
        king->RemoveMoney(-amount);
}

void CGXAI::AddManPower(float amount)
{
    // The king gets the growth measured across the base call, not the amount asked for, so he
    // cannot hand out manpower the country did not receive. A fall is not reported to him here.
    const float before = m_fManpower;
    CGXCountry::AddManPower(amount);
    if (CAIKing* king = ActiveKing(); king && m_fManpower > before)
        king->AddManPower(m_fManpower - before);
}

namespace {

// The count raised by d, capped, never negative; the growth, if any.
float Grow(float& count, float d, float maximum)
{
    // With a count of 4.5, a gain of 1 and a maximum of 5, the count becomes 5 and 0.5 is
    // returned. A count already above the maximum is brought down to it and returns 0.
    const float before = count;
    count += d;
    if (count > maximum)
        count = maximum;
    if (count < 0.0f)
        count = 0.0f;
    return count > before ? count - before : 0.0f;
}

}  // namespace

void CGXAI::AddMerchants(float amount)
{
    // The king hears of what fitted under the maximum, not of the amount offered. Losses lower the
    // country's count but are not passed to him; colonists and diplomats below work alike.
    const float grown = Grow(m_fMerchants, amount, GetMaxMerchants());
    if (CAIKing* king = ActiveKing(); king && grown > 0.0f)
        king->AddMerchants(grown);
}

void CGXAI::AddColonists(float amount)
{
    const float grown = Grow(m_fColonists, amount, GetMaxColonists());
    if (CAIKing* king = ActiveKing(); king && grown > 0.0f)
        king->AddColonists(grown);
}

void CGXAI::AddDiplomats(float amount)
{
    const float grown = Grow(m_fDiplomats, amount, GetMaxDiplomats());
    if (CAIKing* king = ActiveKing(); king && grown > 0.0f)
        king->AddDiplomats(grown);
}

// Processed at once rather than posted, so the money is there when the caller spends it in its
// next step, as MonthlyInitiatives does for a missionary.
void CGXAI::GiveMoney(float amount)
{
    auto* e = new CGXMoneyEvent(_CGXEVT_GAINMONEY_, GetID());
    e->GetData()->amount = amount;
    e->GetData()->reason = kIncomeGift;
    ProcessGlobalEvent(e);
}

// ----------------------------------------------------- units and areas

int CGXAI::DeleteUnit(const DynamicID& id)
{
    const int r = CGXCountry::DeleteUnit(id);
    // The lookup follows the base call and may find nothing, in which case there is nothing to
    // detach. The king is told even if he has not started, since m_pKing is tested and not
    // ActiveKing.
    if (m_pKing) {
        CGXUnit* u = UnitOf(id);
        if (CGXLandUnit* a = ArmyOf(u))
            m_pKing->DetachArmy(*a);
        else if (CGXNavalUnit* f = FleetOf(u))
            m_pKing->DetachFleet(*f);
    }
    return r;
}

int CGXAI::handleSwitchAllegiance(CGXUnitEvent* e)
{
    CGXUnit* u = UnitOf(e->GetData()->unit);
    // Must be read before the base call, which may hand the unit over; afterwards a unit that came
    // over could not be told from one that was ours already.
    const bool foreign = u && u->GetCountry() != this;
    const int r = CGXCountry::handleSwitchAllegiance(e);
    // Only a unit that came over is the king's: not one deleted before the
    // hand-over reached it, nor one that was ours already.
    if (m_pKing && foreign && !u->IsDeleted() && u->GetCountry() == this) {
        if (CGXLandUnit* a = ArmyOf(u))
            m_pKing->AssignArmy(*a);
        else if (CGXNavalUnit* f = FleetOf(u))
            m_pKing->AssignFleet(*f);
    }
    return r;
}

void CGXAI::AddLandArea(CGXLandArea& area)
{
    // The king is told before the base class changes its list, here and in RemoveLandArea, so
    // during his notice a new area is not yet added and a lost one not yet removed.
    if (CAIKing* king = ActiveKing())
        king->NotifyLandAreaAdded(area);
    CGXCountry::AddLandArea(area);
}

void CGXAI::RemoveLandArea(CGXLandArea& area)
{
    if (CAIKing* king = ActiveKing())
        king->NotifyLandAreaRemoved(area);
    CGXCountry::RemoveLandArea(area);
}

// ------------------------------------------------------------- offers

int CGXAI::handleOfferLoan(CGXLoanEvent* e)
{
    const CGXLoanEventData& d = *e->GetData();
    if (ActiveKing()) {
        // The ambassador weighs whole money, while the acceptance carries the exact sum: an offer
        // of 250.75 is judged as 250 and accepted as 250.75.
        const int amount = static_cast<int>(d.amount);
        // A lender that is not a country becomes -1, so that its number is not mistaken for a
        // country's slot.
        const CGXCountryID lender = d.lender.type == kIdTypeCountry ? static_cast<CGXCountryID>(d.lender.number) : -1;
        CAIAmbassador* a = AmbassadorFor(lender);
        if (a && a->ShallWeAcceptLoan(amount, d.interest, d.date))
            AcceptLoan(d.lender, d.amount, d.interest, d.date);
        else
            DeclineLoan(d.lender, static_cast<float>(amount));
    }
    return CGXCountry::handleOfferLoan(e);
}

int CGXAI::handleOfferTradeAgreement(CGXTwoCountryEvent* e)
{
    const CGXCountryID t = e->GetData()->country2;
    // Without an active king no answer is sent at all and only the base handler runs; with a king
    // but no ambassador for the country the answer is no. The access, annexation and alliance
    // handlers keep the same rule.
    if (ActiveKing()) {
        CAIAmbassador* a = AmbassadorFor(t);
        if (a && a->ShallWeAcceptTradeAgreement())
            AcceptTradeAgreement(t);
        else
            DeclineTradeAgreement(t);
    }
    return CGXCountry::handleOfferTradeAgreement(e);
}

int CGXAI::handleOfferMilitaryAccess(CGXTwoCountryEvent* e)
{
    const CGXCountryID t = e->GetData()->country2;
    if (ActiveKing()) {
        CAIAmbassador* a = AmbassadorFor(t);
        if (a && a->ShallWeAcceptMilitaryAccess())
            AcceptMilitaryAccess(t);
        else
            DeclineMilitaryAccess(t);
    }
    return CGXCountry::handleOfferMilitaryAccess(e);
}

int CGXAI::handleOfferAnnexation(CGXAnnexationEvent* e)
{
    const CGXCountryID t = e->GetData()->annexer;
    if (ActiveKing()) {
        CAIAmbassador* a = AmbassadorFor(t);
        if (a && a->ShallWeAcceptAnnexation())
            AcceptAnnexation(t);
        else
            DeclineAnnexation(t);
    }
    return CGXCountry::handleOfferAnnexation(e);
}

int CGXAI::handleAskShareExplorationEvent(CGXCountryEvent* e)
{
    const CGXCountryID t = e->GetData()->country;
    // Without a king the answer is no.
    CAIAmbassador* a = m_pKing ? m_pKing->GetAmbassador(t) : nullptr;
    // Unlike the other offers, this one is answered even when the king is missing or not active.
    if (a && a->ShallWeExchangeDiscoveries())
        AcceptExchangeDiscoveries(t);
    else
        DeclineExchangeDiscoveries(t);
    return CGXCountry::handleAskShareExplorationEvent(e);
}

int CGXAI::handleOfferPeace(CGXPeaceOfferEvent* e)
{
    // The base handler runs first here, and its result is returned whatever the answer to the
    // offer turns out to be.
    const int r = CGXCountry::handleOfferPeace(e);
    if (!ActiveKing())
        return r;
    const CGXPeaceOfferEventData& d = *e->GetData();
    const CGXCountryID t = d.country2;
    const DynamicID id(d.offer);
    auto* offer = dynamic_cast<CGXPeaceOffer*>(CGXDynamicObject::GetObjectFromID(id));
    // An offer that no longer resolves is still declined, so the other side gets its answer.
    if (!offer) {
        DeclinePeace(t, id);
        return r;
    }
    // The offer is tied to our war with the sender before it is judged, as the ambassador receives
    // only its id. The range test guards against a sender that is no country slot.
    if (t >= 0 && t < kSlots)
        offer->war = m_pDiplomacy->GetWarID(t);
    // A forced offer is accepted without asking the ambassador, and so even where there is none.
    bool yes = offer->IsForced();
    if (!yes) {
        CAIAmbassador* a = AmbassadorFor(t);
        yes = a && a->ShallWeAcceptPeaceOffer(id);
    }
    if (yes)
        AcceptPeace(t, id);
    else
        DeclinePeace(t, id);
    return r;
}

int CGXAI::handleInviteAlliance(CGXAllianceEvent* e)
{
    const CGXAllianceEventData& d = *e->GetData();
    const CGXCountryID t = d.country2;
    const DynamicID id(d.alliance);
    if (ActiveKing()) {
        auto* alliance = dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(id));
        CAIAmbassador* a = AmbassadorFor(t);
        // Stays no for an alliance that does not resolve, a missing ambassador or a type the
        // switch does not name, so each of these is declined.
        bool yes = false;
        if (alliance && a) {
            switch (alliance->type) {
            case CGXAlliance::kDynastic:
                yes = a->ShallWeAcceptDynastic(id);
                break;
            case CGXAlliance::kVassal:
                yes = a->ShallWeAcceptVassalization(id);
                break;
            case CGXAlliance::kMilitary:
                yes = a->ShallWeAcceptMilitaryAllianceInvitation(id);
                break;
            default:
                break;
            }
        }
        if (yes)
            JoinAlliance(id, t);
        else
            DeclineAlliance(id, t);
    }
    return CGXCountry::handleInviteAlliance(e);
}

int CGXAI::handleAskJoinAlliance(CGXAllianceEvent* e)
{
    const CGXAllianceEventData& d = *e->GetData();
    const CGXCountryID t = d.country2;
    const DynamicID id(d.alliance);
    if (ActiveKing()) {
        CAIAmbassador* a = AmbassadorFor(t);
        if (a && a->ShallWeAllowToJoin(id))
            AllowToJoinAlliance(id, t);
        else
            DeclineToJoinAlliance(id, t);
    }
    return CGXCountry::handleAskJoinAlliance(e);
}

int CGXAI::handleRequestHonorAlliance(CGXHonorAllianceEvent* e)
{
    const int r = CGXCountry::handleRequestHonorAlliance(e);
    const CGXHonorAllianceEventData& d = *e->GetData();
    // A caller that is no existing country gets neither a yes nor a no.
    if (!ActiveKing() || !AtSlot(d.caller))
        return r;
    const DynamicID alliance(d.alliance), side(d.side), war(d.war);
    CAIAmbassador* a = AmbassadorFor(d.caller);
    if (a && a->ShallWeHonorAlliance(alliance, war, d.enemy))
        HonorAlliance(alliance, side, war, d.enemy, d.caller);
    else
        DisHonorAlliance(alliance, side, war, d.enemy, d.caller);
    return r;
}

int CGXAI::handleDiplomaticRequest(CGXDipRequestEvent* e)
{
    const CGXDipRequestEventData& d = *e->GetData();
    // Without an ambassador the request goes to the base handler alone. Of the kinds below only 7
    // is answered here; the others are handed to the ambassador as notices.
    if (CAIAmbassador* a = AmbassadorFor(d.requester)) {
        switch (d.kind) {
        case 0: a->NotifyAskDeclareWar(d.target); break;
        case 1: a->NotifyAskOfferPeace(d.target); break;
        case 2: a->NotifyAskLeaveAreaAlone(d.area); break;
        case 3: a->NotifyAskLeaveCountryAlone(d.target); break;
        case 4: a->NotifyAskHoldArea(d.area); break;
        case 5: a->NotifyAskRefuseTrade(d.target); break;
        case 6: a->NotifyAskForLoan(); break;
        case 7:
            if (a->ShallWeExchangeDiscoveries())
                AcceptExchangeDiscoveries(d.requester);
            else
                DeclineExchangeDiscoveries(d.requester);
            break;
        default: break;
        }
    }
    return CGXCountry::handleDiplomaticRequest(e);
}

// ---------------------------------------------------------------- loans

int CGXAI::GetLoanRefusalChance(const CGXLoan& loan) const
{
    // The caller refuses when a roll from 0 to 99 is below the chance, so -1 means a bank loan is
    // never refused here.
    if (loan.IsBankLoan())
        return -1;
    const CGXCountryID l = loan.lender.type == kIdTypeCountry ? static_cast<CGXCountryID>(loan.lender.number) : -1;
    const CGXCountry* lender = AtSlot(l);
    if (!lender)
        return 95;
    const CGXCountryID self = GetCountryID();
    // The result is not clamped. A lender with a trade agreement, a relation of 130, a military
    // alliance and interest 5 gives 90 - 30 - 25 + 25 = 60. Without any tie, interest 5 gives 120,
    // a certain refusal; below 1 the loan is never refused.
    int chance = m_pDiplomacy->HasTradeAgreementWith(l) ? 90 : 95;
    if (m_pDiplomacy->IsOurVassal(l))
        chance -= 80;
    if (lender->m_pDiplomacy->IsOurVassal(self))
        chance -= 80;
    // The relation is read from the lender's side, how it stands towards us, while the alliances
    // below are read from ours.
    const float relation = lender->m_pDiplomacy->GetRelation(self).GetValue();
    if (relation > 170.0f)
        chance -= 50;
    else if (relation > 120.0f)
        chance -= 30;
    else if (relation > 70.0f)
        chance -= 10;
    const CGXDipRelation& ours = m_pDiplomacy->GetRelation(l);
    if (ours.militaryAlliance)
        chance -= 25;
    if (ours.dynastic)
        chance -= 10;
    return chance + 5 * loan.interest;
}

int CGXAI::handleAskExtendLoan(CGXLoanEvent* e)
{
    const DynamicID id(e->GetData()->loan);
    const CGXLoan* loan = GetLoan(id);
    if (!loan)
        return CGXCountry::handleAskExtendLoan(e);
    const int chance = GetLoanRefusalChance(*loan);
    const int roll = GameRand() % 100;
    // A refusal cancels the loan; otherwise it is paid back, with a gift first if the treasury
    // falls short.
    if (roll < chance) {
        CancelLoan(id);
    } else {
        // The loan falls due in the country's month, and the other machines
        // book the money after the whole month, where its frame stands: the
        // money is posted, as the payment after it is, so that the host too
        // books it after the month's books are closed.
        if (m_fTreasury < static_cast<float>(loan->amount)) {
            // The gift covers the whole loan plus 2, not just the gap: with 50 in the treasury and
            // a loan of 200, 202 is posted.
            auto* money = new CGXMoneyEvent(_CGXEVT_GAINMONEY_, GetID());
            money->GetData()->amount = static_cast<float>(loan->amount) + 2.0f;
            money->GetData()->reason = kIncomeGift;
            PostGlobalEvent(money);
        }
        PayLoan(id);
    }
    return CGXCountry::handleAskExtendLoan(e);
}

// ---------------------------------------------------------------- month

int CGXAI::handleTimerMonth(CGXTimerEvent* e)
{
    // The gifts and missionaries the initiatives send are processed on the
    // host at once: inside the month walk they would fall before this
    // country's books close here and after them on a client.
    if (!MonthHostStepsHeld())
        MonthlyInitiatives();
    return CGXCountry::handleTimerMonth(e);
}

// Runs the initiatives that handleTimerMonth leaves out while the host steps are held, and before
// the base step.
void CGXAI::HostMonthStep()
{
    MonthlyInitiatives();
    CGXCountry::HostMonthStep();
}

void CGXAI::MonthlyInitiatives()
{
    // One draw serves the mission roll, the mission's value and the defender's roll, so these are
    // not independent. With difficulty 3 and aggressiveness 2 the mission limit is 1 + 2 + 2 = 5
    // in 1000; a draw of 2003 passes with 3 and picks entry 2003 % 11 = 1, worth 20. For the
    // defender, 30 provinces give 20 chances in 100.
    const int r = GameRand();
    // Mission points.
    if (AIOption(kAIOptionMissions) != 0 &&
        r % 1000 < AIOption(kAIOptionDifficulty) / 2 + AIOption(kAIOptionAggressiveness) + 2) {
        // The computer player decides on the host alone: the points travel
        // as the base victory points event, booked here at once and by
        // every other machine when it arrives.
        auto* e = new CGXVpEvent(kBaseVictoryPointsEvent, GetID());
        e->GetData()->points = static_cast<float>(kMissionValues[r % 11]);
        e->GetData()->source = kVpSourceMissions;
        ProcessGlobalEvent(e);
    }
    // The defender of the faith.
    const int religion = GetReligion();
    if (EventFlag(kEventFlagCounterReformationOver) == 0 && m_fTreasury > 1000.0f &&
        CGXReligion::CanBecomeDefender(religion) && CGXReligion::GetDefender(religion) == 0 &&
        m_ownedProvinces.GetSize() - 10 > r % 100)
        ClaimDefender();
    // Missionaries.
    if (religion >= 0 && religion <= kReligionShiite && m_fMissionaries > 0.999f) {
        // The sum of all weights is the chance out of 2500 that a missionary goes out this month;
        // the best single weight decides where. The more provinces of a different religion there
        // are, and the easier they are, the sooner one is sent.
        int sum = 0, best = 0, candidate = -1;
        for (int id : m_ownedProvinces) {
            const CProvince* p = MapProvince(id);
            if (!p || !CGXReligion::IsDifferent(p->religion, religion))
                continue;
            const int chance = GetMissionaryChance(id);
            // A pagan province outside Europe with a chance of 40 weighs 2 + 4 + 2 = 8.
            int weight = chance < 31 ? 1 : chance <= 50 ? 2 : 3;
            if (p->continent != kContinentEurope)
                weight += 4;
            if (p->religion == kReligionPagan)
                weight += 2;
            // Replaces the weight gathered so far: as best starts at 0, a trading post or colony
            // can never become the candidate.
            if (p->tradingPost || p->IsColony())
                weight = -1;
            // Strictly greater, so among equals the province listed first wins.
            if (weight > best) {
                best = weight;
                candidate = id;
            }
            sum += weight;
        }
        // With a sum of 0 no roll can succeed, so nothing is sent during a war.
        if (AmIAtWar())
            sum = 0;
        const int roll = GameRand() % 2500;
        if (roll < sum && candidate >= 0) {
            // The gift of the cost plus 1 comes first, so that the mission is paid from it and not
            // from the country's own savings.
            GiveMoney(GetMissionaryCost(candidate) + 1.0f);
            SendMissionary(candidate);
        }
    }
}

// ------------------------------------------------------------- religion

void CGXAI::CheckForReligionChange()
{
    const CDate today = CGXGame::GetCurrentDate();
    // At least six years must lie between two changes, and none is considered during a war.
    if ((today - m_dateReligionChanged).year < 6 || AmIAtWar())
        return;
    // The roll runs from 0 to 9, so an ADM of 6 passes seven times in ten and one of 9 or more
    // every time.
    if (GameRand() % 10 > GetADM())
        return;
    const int religion = GetReligion();
    if (religion < kReligionProtestant || religion > kReligionCatholic)
        return;
    // May be -1 for no choice, or the present religion; either ends the attempt.
    const int candidate = ChooseReligion();
    if (candidate < 0 || candidate == religion || !CGXReligion::DoesReligionExist(candidate) ||
        !CanChangeReligionTo(candidate))
        return;
    // Rolls 0 to 4 pass, so even a wanted and permitted change is asked for only five times in a
    // hundred.
    if (GameRand() % 100 > 4)
        return;
    // Asked for in the middle of the country's month: processed at once, the
    // change would reach on the host alone every country whose month comes
    // later (the other machines take it after the whole month, where its
    // frame stands). Posted, it comes after the month on every machine.
    auto* e = new CGXChangeReligionEvent(_CGXEVT_REQ_CHANGE_RELIGION_, INVESTMENT_SERVER);
    e->GetData()->country = GetCountryID();
    e->GetData()->religion = candidate;
    e->GetData()->flag = 0;
    PostToHostEvent(e);
}

int CGXAI::ChooseReligion()
{
    const int religion = GetReligion();
    float score[kReligions] = {};
    for (int id : m_ownedProvinces) {
        const CProvince* p = MapProvince(id);
        if (!p || p->religion < 0 || p->religion >= kReligions)
            continue;
        // Each owned province votes for its own religion with its yearly income, plus 10 if its
        // culture is accepted. One that is also national votes again below: with an income of 8
        // and an accepted culture it gives 18 + 66 = 84.
        score[p->religion] += p->GetYearlyIncome();
        if (IsCultureAccepted(p->culture))
            score[p->religion] += 10.0f;
    }
    for (int id : m_nationalProvinces) {
        const CProvince* p = MapProvince(id);
        if (!p || p->owner != this || p->religion < 0 || p->religion >= kReligions)
            continue;
        score[p->religion] += 2.0f * p->GetYearlyIncome() + 50.0f;
    }
    // Stands when no province scores.
    int candidate = kReligionCatholic;
    float maximum = 0.0f;
    for (int i = 0; i < kReligions; ++i)
        if (score[i] > maximum) {
            candidate = i;
            // The maximum is kept without its fraction, so after a score of 84.6 a later religion
            // with 84.3 takes the lead.
            maximum = static_cast<float>(static_cast<int>(score[i]));
        }
    if (candidate == kReligionCatholic) {
        if (m_pAIPrefs && m_pAIPrefs->counterreform)
            candidate = kReligionCounterReform;
    } else {
        // A religion with few follower countries is often passed over: with two followers the
        // rolls 3 to 9 give -1, seven in ten. Four or more are enough without a roll.
        int followers = 0;
        for (CGXCountry* c : _pCountry)
            if (c && c->GetReligion() == candidate)
                ++followers;
        if (followers <= 3 && followers < GameRand() % 10)
            return -1;
    }
    // Once the flag is set, a counter-reformed country goes to Catholic whatever the scores say.
    // Between Catholic and Reformed there is no direct step: either way the answer is Protestant
    // first.
    if (EventFlag(kEventFlagCounterReformationOver) != 0 && religion == kReligionCounterReform)
        candidate = kReligionCatholic;
    else if (religion == kReligionCatholic && candidate == kReligionReformed)
        candidate = kReligionProtestant;
    else if (religion == kReligionReformed && candidate == kReligionCatholic)
        candidate = kReligionProtestant;
    return candidate;
}

// --------------------------------------------------------- destinations

bool CGXAI::IsPermittedDestination(int province) const
{
    const CProvince* p = MapProvince(province);
    if (!p)
        return false;
    // The cases can only refuse. A province that passes breaks out to the religion test below, so
    // both limits apply to these countries.
    switch (GetCountryID()) {
    case 8:
        if (!p->demarcationA)
            return false;
        break;
    case 5:
        if (!p->demarcationB)
            return false;
        break;
    case 82: {
        if (!BordersOwned(*p, *this))
            return false;
        const CProvince* gate = MapProvince(357);
        const CGXCountry* holder = gate ? gate->owner : nullptr;
        // While another country holds the gate province, our relation with it must be at least
        // 100; an ownerless gate, or our own, does not block.
        if (holder && holder != this &&
            m_pDiplomacy->GetRelation(holder->GetCountryID()).GetValue() < 100.0f)
            return false;
        break;
    }
    case 7:
        // Holding the marked provinces lifts this limit; until then the target must lie in region
        // 13 and touch a province of ours.
        if (!m_bHoldsMarkedProvinces && (p->region != 13 || !BordersOwned(*p, *this)))
            return false;
        break;
    default:
        break;
    }
    const int religion = GetReligion();
    if ((religion == kReligionSunni || religion == kReligionShiite) && p->continent != kContinentAsia &&
        p->continent != kContinentAfrica)
        return false;
    return true;
}

int CGXAI::IsPossibleColonistDestination(int province)
{
    // An own province is accepted outright, before the limits and the base test. Traders below get
    // no such exception.
    if (const CProvince* p = MapProvince(province); p && p->owner == this)
        return 1;
    if (!IsPermittedDestination(province))
        return 0;
    return CGXCountry::IsPossibleColonistDestination(province);
}

int CGXAI::IsPossibleTraderDestination(int province)
{
    if (!IsPermittedDestination(province))
        return 0;
    return CGXCountry::IsPossibleTraderDestination(province);
}

// --------------------------------------------------------- calling allies

void CGXAI::ConsiderCallAllies(CGXCountryID enemy, DynamicID first, DynamicID second, bool)
{
    // Outside the tutorial and fantasy games, a country of religion 0 to 4 does not call its
    // allies against an enemy whose capital lies outside Europe. If the enemy's capital is not
    // known, the call goes out.
    if (!CGXGame::IsTutorial() && !CGXCheats::_isFantasy) {
        const int religion = GetReligion();
        const CGXCountry* e = AtSlot(enemy);
        const CProvince* capital = e ? MapProvince(e->m_nCapital) : nullptr;
        if (religion >= 0 && religion <= 4 && capital && capital->continent != kContinentEurope)
            return;
    }
    RequestCallAllies(enemy, first, second);
}

// ----------------------------------------------------- action importance

int CActionImportance::ParseFields(CGXParser& parser)
{
    int r;
    while ((r = parser.NextBlockStatement()) == 1) {
        // The value is read before the field is known. A field that does not appear keeps the
        // value it had, a repeated one takes the last, and an unexpected one is reported while the
        // loop goes on. The result is whatever ended the loop.
        const float v = FloatOf(parser.GetRhs());
        switch (parser.GetLhs().type) {
        case TOK_VP: vp = v; break;
        case TOK_INCOME: income = v; break;
        case TOK_EXPENSE: expense = v; break;
        default: parser.ParseError("actionimportance : Unexpected field");
        }
    }
    return r;
}

void InstallComputerPlayers()
{
    // Through this hook CGXCountry can make a computer country without knowing the class; the
    // object comes from a plain new, so whoever calls the hook has to see to its deletion.
    CGXCountry::MakeComputerCountry = [](CGXCountryID id) -> CGXCountry* { return new CGXAI(id); };
    InstallComputerPlayerNotices();
}
