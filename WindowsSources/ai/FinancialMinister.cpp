/*
 * Draws a centre of trade by weight and runs a plan that gathers money and one merchant before
 * sending it there. A tick either pushes the running merchant plans on or, with no sub-agent left,
 * starts one. A plan that ends reports through NotifyMerchantSent or NotifyMerchantNotSent, and
 * both start the next choice. The candidates that EvaluateList builds outlive the draw, because
 * ConsiderTradeAgreements reads them to find owners worth an offer.
 */
#include "ai/FinancialMinister.h"

#include "ai/DiplomaticPlans.h"

#include <vector>

#include "ai/King.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "nations/Diplomacy.h"
#include "nations/Preferences.h"
#include "session/Game.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Province.h"

namespace {

CProvince* Prov(int id) { return CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr; }

// The centre of trade whose province is given.
CGXCOT* CentreAt(int province)
{
    CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess;
    if (!process)
        return nullptr;
    for (int i = 0; i < process->count && i < CGXCOTCalcProcess::kMax; ++i)
        if (CGXCOT* c = process->cot[i]; c && c->GetLocation() == province)
            return c;
    return nullptr;
}

}  // namespace

CAIFinancialMinister::CAIFinancialMinister(CAIKing& king) : CAIMinister(king) {}

CAIFinancialMinister::~CAIFinancialMinister() { ClearDestinations(); }

void CAIFinancialMinister::ClearDestinations()
{
    // The list owns its entries, so they are deleted before it is emptied. The weight goes back to
    // zero with them, since StartMerchantPlan draws modulo the sum.
    for (CAISendMerchant* d : m_destinations)
        delete d;
    m_destinations.RemoveAll();
    m_nTotalWeight = 0;
}

void CAIFinancialMinister::Start()
{
    CAIAgent::Start();
    StartMerchantPlan();
    Tick(GetTickTime(30, 30), 0);
}

void CAIFinancialMinister::Finish()
{
    ClearDestinations();
    CAIAgent::Finish();
}

void CAIFinancialMinister::NotifyTick(int)
{
    Tick(GetTickTime(30, 30), 0);
    if (IsActive()) {
        if (GetSubAgents().IsEmpty()) {
            StartMerchantPlan();
        } else {
            // CheckForExecute can end a plan, and its ending can start another, both of which
            // change the sub-agent list; the walk therefore goes over a copy.
            std::vector<CAIAgent*> agents;
            for (CAIAgent* a : GetSubAgents())
                if (a)
                    agents.push_back(a);
            for (CAIAgent* a : agents) {
                // Still listed means alive: an agent leaves the list before
                // its kill event deletes it.
                if (!GetSubAgents().Contains(a) || !a->IsActive())
                    continue;
                CAIPlan* plan = a->GetPlan();
                if (plan && plan->GetPlanType() == AI_PLAN_SEND_MERCHANT)
                    static_cast<CAISendMerchantPlan*>(plan)->CheckForExecute();
            }
        }
    }
    ConsiderTradeAgreements();
}

void CAIFinancialMinister::NotifyMerchantSent(int)
{
    if (IsActive())
        StartMerchantPlan();
}

void CAIFinancialMinister::NotifyMerchantNotSent(int)
{
    if (IsActive())
        StartMerchantPlan();
}

// Value per unit of cost, raised where there is room or friendship. Value 200 at cost 10 gives 20;
// total level 7 with our own level 3 gives n = 1, so 20 * 1.5 * 1.5 = 45. Then our own centre
// makes 225, a trade partner's 67.5, and another one at distance 9 makes 5.
float CAIFinancialMinister::EvaluateMerchantTo(int province)
{
    CGXCountry& w = GetCountry();
    if (!w.IsPossibleMerchantDestination(province))
        return -1.0f;
    CGXCOT* z = CentreAt(province);
    CProvince* zp = Prov(province);
    if (!z || !zp)
        return -1.0f;
    float v = z->value;
    if (v == 0.0f) {
        for (int id = 0; id < 2024; ++id)
            if (CProvince* p = Prov(id); p && p->cot == z)
                v += p->GetTradeValue();
    }
    const float cost = w.GetMerchantCost(province);
    // Costs up to 1 are not divided by, so a zero cost does no harm and a tiny one does not
    // inflate the value.
    if (cost > 1.0f)
        v /= cost;
    const CGXCOTMerchant* own = z->GetMerchant(w.GetCountryID());
    const int n = z->totalLevel - 2 * (own ? static_cast<int>(own->GetLevel()) : 0);
    if (n < 6) {
        v *= 1.5f;
        if (n < 2)
            v *= 1.5f;
    }
    CGXCountry* owner = zp->owner;
    if (owner == &w) {
        v *= 5.0f;
    } else if (owner && w.m_pDiplomacy && w.m_pDiplomacy->HasTradeAgreementWith(owner->GetCountryID())) {
        v *= 1.5f;
    } else {
        CProvince* capital = w.GetCapitalProvince();
        float d = capital ? z->GetDistanceTo(capital->id) : 1.0f;
        if (d < 1.0f)
            d = 1.0f;
        v /= d;
    }
    return v;
}

void CAIFinancialMinister::EvaluateList()
{
    ClearDestinations();
    if (CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess) {
        for (int i = 0; i < process->count && i < CGXCOTCalcProcess::kMax; ++i) {
            CGXCOT* c = process->cot[i];
            if (!c)
                continue;
            const float w = EvaluateMerchantTo(c->GetLocation());
            // This drops the -1 of a forbidden centre and also fractions, which would truncate to
            // a weight of 0 and could not be drawn.
            if (w >= 1.0f) {
                auto* d = new CAISendMerchant;
                d->province = c->GetLocation();
                d->weight = static_cast<int>(w);
                m_destinations.Append(d);
                m_nTotalWeight += d->weight;
            }
        }
    }
    // The home centre is always a candidate, even a second time.
    if (CProvince* capital = GetCountry().GetCapitalProvince(); capital && capital->cot) {
        auto* d = new CAISendMerchant;
        d->province = capital->cot->GetLocation();
        d->weight = 1;
        m_destinations.Append(d);
        m_nTotalWeight += 1;
    }
}

void CAIFinancialMinister::StartMerchantPlan()
{
    // A plan that ends while one is being chosen waits for the next tick.
    if (m_bStartingMerchant)
        return;
    CGXCountry& w = GetCountry();
    const int traders = w.m_pAIPrefs ? w.m_pAIPrefs->traders : 0;
    // With traders at 30 the draws 0 to 30 go on, 31 in 100; after a miss the next tick tries
    // again.
    if (GameRand() % 100 > traders)
        return;
    // A plan that ends while SendMerchant still runs would call back into StartMerchantPlan; the
    // flag stops that recursion.
    m_bStartingMerchant = true;
    EvaluateList();
    if (m_nTotalWeight > 0) {
        // With weights 5, 3 and 1 the draw is from 0 to 8; a 6 becomes 1 after the first entry and
        // -2 after the second, which is chosen.
        int r = GameRand() % m_nTotalWeight;
        int chosen = -1;
        for (CAISendMerchant* d : m_destinations) {
            r -= d->weight;
            if (r < 0) {
                chosen = d->province;
                break;
            }
        }
        if (chosen >= 0)
            SendMerchant(chosen);
    }
    m_bStartingMerchant = false;
}

void CAIFinancialMinister::SendMerchant(int province)
{
    auto* plan = new CAISendMerchantPlan(GetKing());
    plan->Create(*this, province);
    AddAgent(*plan);
    plan->Start();
}

void CAIFinancialMinister::ConsiderTradeAgreements()
{
    CGXCountry& w = GetCountry();
    if (w.AmIAtWar() || w.GetYearlyMerchants() < 5.0f || w.m_nTradeAgreements != 0 || GetSubAgents().GetSize() >= 2)
        return;
    // Until the diplomatic plans exist no agreement can be offered.
    if (!EvaluateTradeAgreement || !StartTradeAgreementPlan)
        return;
    const CDate today = CGXGame::GetCurrentDate();
    int best = -1;
    float bestScore = 0.0f;
    // These are the candidates of the latest EvaluateList, possibly from an earlier tick, so
    // owners are looked up afresh.
    for (CAISendMerchant* d : m_destinations) {
        CProvince* p = Prov(d->province);
        CGXCountry* o = p ? p->owner : nullptr;
        if (!o || o == &w)
            continue;
        const int slot = o->GetCountryID();
        if (slot < 0 || slot >= kCountrySlots)
            continue;
        // Six whole years since the last offer to that country.
        CDate allowed = m_lastOffer[slot];
        allowed.AddYears(6);
        if (allowed > today)
            continue;
        CGXCOT* z = CentreAt(d->province);
        const float score = EvaluateTradeAgreement(*this, slot) + (z ? z->value : 0.0f);
        if (score > bestScore) {
            bestScore = score;
            best = slot;
        }
    }
    if (best < 0)
        return;
    // The date is set before the plan starts and whatever comes of it, so a failed offer also
    // blocks that country for six years.
    m_lastOffer[best] = today;
    StartTradeAgreementPlan(*this, best);
}

// ------------------------------------------------------- the merchant plan

int CAISendMerchantPlan::Create(CAIAgent& parent, int province)
{
    m_nTarget = province;
    return CAIPlan::Create(parent);
}

// A cost of 12.4 gives 13 and a cost of 12 gives 13 too, so the sum asked for covers the fraction.
int CAISendMerchantPlan::GetCost() { return static_cast<int>(GetCountry().GetMerchantCost(m_nTarget) + 1.0f); }

void CAISendMerchantPlan::Start()
{
    CAIPlan::Start();
    m_fPriority = 85.0f;
    // The needs are set before the first request, because a delivery runs CheckForExecute, which
    // compares what has arrived with them.
    m_fMoneyNeeded = static_cast<float>(GetCost());
    m_fMerchantsNeeded = 1.0f;
    CAIKing& king = GetKing();
    king.RequestMoney(*this, m_fMoneyNeeded);
    king.RequestMerchants(*this, 1.0f);
}

void CAISendMerchantPlan::AddMoney(float amount)
{
    m_fMoney += amount;
    CheckForExecute();
}

void CAISendMerchantPlan::AddMerchants(float amount)
{
    m_fMerchants += amount;
    CheckForExecute();
}

// Runs on each delivery and each tick of the minister. A shortfall with an open request means
// waiting; without one nothing more would come, so the plan is cancelled.
void CAISendMerchantPlan::CheckForExecute()
{
    if (!IsActive())
        return;
    if (m_fMoneyNeeded - m_fMoney > 0.01f) {
        if (!GetRequest(AI_RESOURCE_MONEY))
            Cancel();
        return;
    }
    if (m_fMerchantsNeeded - m_fMerchants > 0.01f) {
        if (!GetRequest(AI_RESOURCE_MERCHANTS))
            Cancel();
        return;
    }
    CGXCountry& w = GetCountry();
    const int k = GetCost();
    // The price may have risen while the plan waited: needed 13, now 15, so 2 more are requested
    // and the need becomes 15.
    if (k > static_cast<int>(m_fMoneyNeeded)) {
        const float more = static_cast<float>(k) - m_fMoneyNeeded;
        m_fMoneyNeeded = static_cast<float>(k);
        GetKing().RequestMoney(*this, more);
        return;
    }
    if (w.CanWeSendMerchants(m_nTarget) == 1 && w.GetMerchantCost(m_nTarget) <= m_fMoneyNeeded) {
        w.SendMerchant(m_nTarget);
        Finish();
    } else {
        Cancel();
    }
}

void CAISendMerchantPlan::Finish()
{
    // The merchant has left.
    RemoveMerchants(GetMerchants());
    // The parent is told before the base class closes the plan, so the next merchant plan can
    // start while this one is still closing.
    if (m_pParent)
        m_pParent->NotifyMerchantSent(m_nTarget);
    CAIAgent::Finish();
}

void CAISendMerchantPlan::Cancel()
{
    if (m_pParent)
        m_pParent->NotifyMerchantNotSent(m_nTarget);
    CAIAgent::Cancel();
}

float CAIFinancialMinister::OfferTradeAgreementPriority(CAIFinancialMinister& minister, int country)
{
    return AIEvaluateTradeAgreement(minister, country);
}

CAIPlan* CAIFinancialMinister::StartOfferTradeAgreement(CAIFinancialMinister& minister, int country)
{
    return AIStartTradeAgreementPlan(minister, country);
}
