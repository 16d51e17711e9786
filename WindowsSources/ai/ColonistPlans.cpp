/*
 * Sends one colonist or trader to a target province once the plan holds enough money and a
 * colonist. Start asks the king for both, and each later change of either amount runs
 * CheckForExecute, which sends and finishes, asks for more if the price rose, or cancels if
 * sending is not allowed. A repeating tick drops plans that lost their target or took too long,
 * and can fund a late one. The two subclasses supply price, permission, sending and time limit.
 */
#include "ai/ColonistPlans.h"

#include <cmath>

#include "ai/King.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "world/Province.h"

namespace {

constexpr int kIncomeGift = 7;  // "INCOMEGIFT"

float Whole(float v) { return std::trunc(v); }

// Days are ignored, so crossing a month's end counts as a full month.
int MonthOrdinal(const CDate& d) { return d.year * 12 + d.month; }

}  // namespace

CAISettlementPlan::~CAISettlementPlan() = default;

int CAISettlementPlan::Create(CAIAgent& parent, int province)
{
    m_nTarget = province;
    return CAIPlan::Create(parent);
}

// Adding 1 before truncating puts the result above the price: 40.0 and 40.3 both give 41.
int CAISettlementPlan::GetCost() { return static_cast<int>(TargetCost() + 1.0f); }

int CAISettlementPlan::MonthsSinceStart() const
{
    return MonthOrdinal(CGXGame::GetCurrentDate()) - MonthOrdinal(m_startDate);
}

void CAISettlementPlan::Start()
{
    CAIPlan::Start();
    // Both needs are set before either request, so a grant arriving inside RequestMoney is checked
    // against the full amounts.
    m_fRequestedColonists = 1.0f;
    m_fRequestedMoney = Whole(TargetCost() + 1.0f);
    CAIKing& king = GetKing();
    king.RequestMoney(*this, m_fRequestedMoney);
    king.RequestColonists(*this, 1.0f);
    Subscribe(AI_NOTIFY_WAR, true);
    Tick(32 + GameRand() % 10, 0);
}

void CAISettlementPlan::CheckForExecute()
{
    // Only a running plan acts, and never from inside its own action.
    if (!IsActive() || m_bInCheck)
        return;
    if (m_fRequestedMoney - m_fMoney > 0.01f || m_fRequestedColonists - m_fColonists > 0.01f)
        return;
    m_bInCheck = true;
    const float cost = Whole(TargetCost() + 1.0f);
    // The price may have moved since the request. If 41 was asked and the price is now 43.6, cost
    // is 44 and 3 more are requested; a fall gives a negative shortfall and the plan sends.
    const float shortfall = cost - Whole(m_fRequestedMoney);
    if (shortfall < 1.0f) {
        if (MaySend()) {
            // The money stays with the plan: paying takes the price from the
            // king's pool, and the ended plan gives its money back to it.
            Send();
            m_bInCheck = false;
            Finish();
        } else {
            m_bInCheck = false;
            Cancel();
        }
        return;
    }
    GetKing().RequestMoney(*this, shortfall);
    m_fRequestedMoney = cost;
    m_bInCheck = false;
}

void CAISettlementPlan::NotifyTick(int)
{
    CGXCountry& country = GetCountry();
    if (CProvince::IsValidSlot(m_nTarget)) {
        CProvince& target = *CProvince::GetProvince(m_nTarget);
        // An unowned target is fine; an owned one must be under this country's control.
        if (target.owner && target.controller != &country) {
            Cancel();
            return;
        }
    }
    if (GivesUp()) {
        Cancel();
        return;
    }
    Tick(30 + GameRand() % 20, 0);
    // Funded once: the gift creates money, so a plan that is still short
    // afterwards waits at its raised priority instead of being given more.
    if (!m_bUrgentGiven && MonthsSinceStart() > UrgentMonths() && country.GetYearlyColonists() > 1.5f &&
        country.m_ownedProvinces.GetSize() > 5 && m_fMoney < m_fRequestedMoney && m_fColonists > 0.99f) {
        m_bUrgentGiven = true;
        CAIKing& king = GetKing();
        king.CancelMyRequests(*this);
        m_fPriority = 999999.0f;
        // With 41 requested and 10 held the gift is 32.01, which goes to the country and is then
        // requested from the king. The colonist is already here, so dropping the old requests
        // cannot lose it.
        const float gift = m_fRequestedMoney + 1.01f - m_fMoney;
        auto* e = new CGXMoneyEvent(_CGXEVT_GAINMONEY_, country.GetID());
        e->GetData()->amount = gift;
        e->GetData()->reason = kIncomeGift;
        ProcessGlobalEvent(e);
        king.RequestMoney(*this, gift);
    }
}

void CAISettlementPlan::Finish()
{
    // This runs CheckForExecute again, which stops because the colonist is now missing. Without
    // that a finished plan could send twice.
    RemoveColonists(GetColonists());
    CAIAgent::Finish();
}

void CAISettlementPlan::Cancel() { CAIAgent::Cancel(); }

void CAISettlementPlan::Cleanup()
{
    Unsubscribe(AI_NOTIFY_WAR);
    CAIAgent::Cleanup();
}

void CAISettlementPlan::AddMoney(float amount)
{
    m_fMoney += amount;
    CheckForExecute();
}

void CAISettlementPlan::RemoveMoney(float amount)
{
    m_fMoney -= amount;
    CheckForExecute();
}

void CAISettlementPlan::AddColonists(float amount)
{
    m_fColonists += amount;
    CheckForExecute();
}

void CAISettlementPlan::RemoveColonists(float amount)
{
    m_fColonists -= amount;
    CheckForExecute();
}

// ------------------------------------------------------------ the twins

float CAISendColonistPlan::TargetCost() { return GetCountry().GetColonialCost(m_nTarget); }
bool CAISendColonistPlan::MaySend() { return GetCountry().CanWeSendColonists(m_nTarget) != 0; }
void CAISendColonistPlan::Send() { GetCountry().SendColonist(m_nTarget); }
bool CAISendColonistPlan::GivesUp() { return MonthsSinceStart() > 15; }

float CAISendTraderPlan::TargetCost() { return GetCountry().GetTPostCost(m_nTarget); }
bool CAISendTraderPlan::MaySend() { return GetCountry().CanWeSendTraders(m_nTarget) != 0; }
void CAISendTraderPlan::Send() { GetCountry().SendTrader(m_nTarget); }
// Calendar years are compared, so the limit varies: a December start ends after 13 months, a
// January start after 24, at the next tick.
bool CAISendTraderPlan::GivesUp() { return CGXGame::GetCurrentDate().year - m_startDate.year > 1; }
