// The king's monthly budget: the six investment shares a country sets with
// its treasury sliders, recomputed every tick from stability, debts, wars,
// coast and navy, with one-off boosts, inflation relief and emergency money
// on the side.
#include <cmath>

#include "ai/BoostPlan.h"
#include "ai/King.h"
#include "foundation/Random.h"
#include "ai/ComputerPlayer.h"
#include "nations/LocalPlayer.h"
#include "session/EventClasses.h"
#include "session/EventRouting.h"
#include "session/Game.h"

namespace {

// Ledger rows (world/Ledger.cpp's tags).
constexpr int kExpenseArmyMaintenance = 0;   // "EXPENSEAM"
constexpr int kExpenseFleetMaintenance = 1;  // "EXPENSEFM"
constexpr int kExpenseInterest = 14;         // "EXPENSEINTEREST"
constexpr int kIncomeGift = 7;               // "INCOMEGIFT"

// The countries whose navies the split weighs half as much again.
bool IsNavalNation(CGXCountryID id) { return id == 1 || id == 5 || id == 11 || id == 26; }

float AtLeast(float v, float floor) { return v < floor ? floor : v; }

float SavedShare(float share) { return std::floor(share * 1000.0f) / 1000.0f; }

void GiveEmergencyMoney(CGXCountry& country, float amount)
{
    auto* e = new CGXMoneyEvent(_CGXEVT_GAINMONEY_, country.GetID());
    e->GetData()->amount = amount;
    e->GetData()->reason = kIncomeGift;
    ProcessGlobalEvent(e);
}

}  // namespace

void CAIKing::StartBoost(CAIPlan* plan, float priority, int32_t& flag)
{
    plan->Create(*this);
    AddAgent(*plan);
    plan->SetPriority(priority);
    // Set before the start, so that a plan ending inside it clears it again.
    flag = 1;
    plan->Start();
}

void CAIKing::NotifyBoostPlanEnded(CAIAgent& agent)
{
    CAIPlan* plan = agent.GetPlan();
    if (!plan)
        return;
    const CAIPlanType type = plan->GetPlanType();
    if (type == AI_PLAN_BOOST_STABILITY)
        m_nStabilityBoostRunning = 0;
    else if (type >= AI_PLAN_BOOST_TRADE && type <= AI_PLAN_BOOST_NAVALTECH)
        m_nTechBoostRunning = 0;
}

void CAIKing::DistributeResources()
{
    CGXCountry& country = GetCountry();
    const CLedger& books = *country.m_pLedger;
    const float stability = static_cast<float>(country.GetStability());
    const float treasuryHeld = country.m_fTreasury;
    const bool atWar = country.AmIAtWar();

    // 1. What the upkeep costs beyond the taxes.
    const float upkeep = books.lastMonthExpense[kExpenseArmyMaintenance] +
                         books.lastMonthExpense[kExpenseFleetMaintenance] + books.lastMonthExpense[kExpenseInterest];
    const float deficit = country.GetTaxShortfall(upkeep);

    // 2. Stability and treasury.
    const float budget = country.GetInvestmentBudget();
    float stabilityShare = 0.0f;
    float treasury = 1.0f;
    if (budget <= 0.00001f) {
        if (stability < 0.0f) {
            stabilityShare = 0.2f;
            treasury = 0.8f;
        }
    } else {
        float s0 = AtLeast(-static_cast<float>(country.GetStabilityResearchBonus()), 0.0f) / budget;
        if (s0 > 1.0f)
            s0 = 1.0f;
        if (stability >= 2.0f)
            stabilityShare = s0;
        else if (stability >= 0.0f)
            stabilityShare = 1.25f * AtLeast(s0, 0.05f);
        else if (stability >= -2.0f)
            stabilityShare = 0.75f;
        else
            stabilityShare = 1.0f;
        treasury = 1.0f - stabilityShare;
        if (stability < 0.0f && !m_nStabilityBoostRunning)
            StartBoost(new CAIBoostStabilityPlan(*this, 0.0f, 0.0f), (7.0f - stability) * 6.0f,
                       m_nStabilityBoostRunning);
    }

    // 3. Debts: the treasury keeps what the upkeep lacks.
    if (budget - deficit > 0.0f && budget > 0.0f && treasuryHeld < 1000.0f)
        treasury = deficit / budget;

    // 4. A war wants cash at hand.
    if (atWar) {
        if (treasuryHeld < 100.0f)
            treasury += 0.5f;
        else if (treasuryHeld < 300.0f)
            treasury += 0.25f;
    }

    // 5. What is left to invest.
    float invest = AtLeast(1.0f - treasury, 0.0f);
    float military = 0.6f * invest;
    float infra = 0.2f * invest;
    if (treasuryHeld > 2000.0f) {
        treasury = 0.0f;
        invest = 1.0f;
        military = 0.6f;
        infra = 0.2f;
    }
    float trade = infra;
    if (country.IsTradingNation()) {
        trade = 0.3f * invest;
        infra = 0.1f * invest;
    }
    if (country.GetTradeTech().GetCurrentLevel() > 3) {
        trade = 0.01f;
        military = 0.8f * invest;
    }

    // 6. Land and sea.
    float n = country.GetCoastalShare() * 0.25f;
    if (country.m_nShipyards > 0)
        n *= 2.0f;
    if (IsNavalNation(country.GetCountryID()))
        n *= 1.5f;
    if (country.GetTotalWarships() == 0 && country.GetTotalGalleys() == 0)
        n = 0.0f;
    float land = military * (1.0f - n);
    float naval = military * n;

    // 7. One technology boost at a time, in peace, for a country of means.
    if (!m_nTechBoostRunning && country.GetEstimatedYearlyIncome() > 100.0f && !atWar) {
        CAIBoostPlan* boost = nullptr;
        if (land > 0.0f && GameRand() % 100 < 40)
            boost = new CAIBoostLandTechPlan(*this, 0.0f, 0.0f);
        else if (naval > 0.0f && GameRand() % 100 < 40)
            boost = new CAIBoostNavalTechPlan(*this, 0.0f, 0.0f);
        else if (trade > 0.0f && GameRand() % 100 < 50)
            boost = new CAIBoostTradePlan(*this, 0.0f, 0.0f);
        else if (infra > 0.0f)
            boost = new CAIBoostProductionPlan(*this, 0.0f, 0.0f);
        if (boost)
            StartBoost(boost, 100.0f, m_nTechBoostRunning);
    }

    // 8. Inflation beyond what the age, the gold and the human player's own
    // inflation excuse is worked off now and then.
    const int year = CGXGame::GetCurrentDate().year;
    float tolerated = year >= 1419 ? static_cast<float>(year - 1419) / 400.0f : 0.0f;
    const float gold = country.GetGoldInflation();
    if (gold > 0.0f)
        tolerated *= 10.0f * gold + 1.05f;
    // A host without a local player has no human inflation to match.
    if (CGXCountry* human = LocalPlayer::Country(); human && human->GetInflation() > tolerated)
        tolerated = human->GetInflation();
    const int difficulty = CGXCountry::GetDifficulty();
    if (difficulty == 4)
        tolerated /= 3.0f;
    else if (difficulty == 3)
        tolerated /= 2.0f;
    const bool collapsing = CGXCountry::IsDestinedForCollapse(country.GetCountryID());
    if (!collapsing && country.GetInflation() > tolerated && GameRand() % 100 < 10) {
        auto* e = new CGXInflationEvent(_CGXEVT_INFLATION_, country.GetID());
        e->GetData()->amount = -0.005f;
        ProcessGlobalEvent(e);
    }

    // 9. Emergency money for a country that cannot pay its upkeep.
    const bool broke = treasuryHeld < 50.0f && treasuryHeld < deficit && !country.CanTakeBankLoan();
    if (atWar) {
        if (!collapsing && broke)
            GiveEmergencyMoney(country, deficit * 12.0f + 10.0f);
    } else if (broke) {
        GiveEmergencyMoney(country, deficit * 20.0f + 10.0f);
    } else {
        const CDate since = CGXGame::GetCurrentDate() - country.m_dateLastBankruptcy;
        if (static_cast<int>(since.year) * 12 + static_cast<int>(since.month) <= 49)
            GiveEmergencyMoney(country, deficit + 10.0f);
    }

    // 11. The shares, sent when they moved by more than 0.02 in all.
    float shares[6] = {treasury, infra, trade, stabilityShare, land, naval};
    float total = 0.0f;
    for (float& s : shares) {
        s = AtLeast(s, 0.0f);
        total += s;
    }
    if (!(total > 0.0f))
        return;
    treasury = shares[0] / total;
    infra = shares[1] / total;
    trade = shares[2] / total;
    stabilityShare = shares[3] / total;
    land = shares[4] / total;
    naval = shares[5] / total;
    const float* stored = country.m_afInvestment;
    const float moved = std::fabs(land - stored[CGXCountry::kShareLand]) +
                        std::fabs(naval - stored[CGXCountry::kShareNaval]) +
                        std::fabs(trade - stored[CGXCountry::kShareTrade]) +
                        std::fabs(stabilityShare - stored[CGXCountry::kShareStability]) +
                        std::fabs(infra - stored[CGXCountry::kShareProduction]);
    // Sent at the three decimals a saved game keeps, rounded down so that
    // the treasury's rest stays what a loaded game derives from them.
    if (moved > 0.02f)
        country.ChangeInvestment(SavedShare(land), SavedShare(naval), SavedShare(trade), SavedShare(infra),
                                 SavedShare(stabilityShare), treasury);
}
