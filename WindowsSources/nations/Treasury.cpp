// A country's money: the month's income pool and its distribution to the
// investment shares, taxes, inflation, and the handlers of the money,
// investment and bank events. Every machine runs the same steps on the same
// events; nothing here draws a random number.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "Elements/Logging.h"
#include "nations/Country.h"
#include "nations/PlayerBoxes.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/MessageHandler.h"
#include "nations/LocalPlayer.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/COT.h"
#include "world/City.h"
#include "world/Ledger.h"
#include "world/Province.h"
#include "world/Cheats.h"

// Events that are dropped for bad values are logged here with the country's tag. The handlers
// below return 3 for a dropped event as for a handled one, so the log is the only trace.
HX_FILE_LOGGER(s_log);

namespace {

// Income and expense kinds index two separate ledger tables: 9 is kIncomeDTax among the incomes
// and kExpenseResearch among the expenses. The two rows of constants must not be mixed.
constexpr int kIncomeTax = 0, kIncomeTrade = 1, kIncomeProduction = 2, kIncomeProdFac = 3, kIncomeGold = 4, kIncomeDTax = 9;
constexpr int kExpenseResearch = 9, kExpenseStability = 10, kExpenseTradeInfra = 11;

int Year() { return gpTimer ? gpTimer->GetDate().year : 0; }
// Without settings the level is 2, which GetDifficultyModifier turns into a modifier of 0.
int Difficulty() { return gpSettings ? gpSettings->GetWord(CSettings::kWordDifficulty) : 2; }

// A NaN fails both comparisons and comes back unchanged, so callers that take values from an event
// test them with isfinite first.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The provinces the country owns and controls, unlooted, in id order (the
// sums over them keep that order). A province is always on its controller's
// list of controlled provinces, so that list holds every one of them.
// A walk whose step returns a bool ends where the step returns false.
template <class F>
void ForEachHeldProvince(const CGXCountry& c, F&& f)
{
    if (!CGameMapProvince::Province)
        return;
    // The walk runs over a sorted copy. Float addition depends on its order, so two machines whose
    // lists differ in order would otherwise reach slightly different sums.
    std::vector<int> held;
    held.reserve(static_cast<std::size_t>(c.m_controlledProvinces.GetSize()));
    for (int id : c.m_controlledProvinces) {
        if (id < 0 || id >= CGameMapProvince::kSaved)
            continue;
        const CProvince* p = CProvince::GetProvince(id);
        if (p->owner == &c && p->controller == &c && !p->looted)
            held.push_back(id);
    }
    std::sort(held.begin(), held.end());
    // An id listed twice would count its tax twice. unique only removes neighbours, so it has to
    // follow the sort.
    held.erase(std::unique(held.begin(), held.end()), held.end());
    for (int id : held) {
        // The choice is made at compile time from the step's return type: a step that returns
        // nothing visits every held province, one that returns bool may stop early.
        if constexpr (std::is_same_v<decltype(f(*CProvince::GetProvince(id))), bool>) {
            if (!f(*CProvince::GetProvince(id)))
                return;
        } else {
            f(*CProvince::GetProvince(id));
        }
    }
}

}  // namespace

// ------------------------------------------------------------ queries

float CGXCountry::GetTaxIncome() const
{
    float sum = 0.0f;
    // The owner's part of the tax formula is worked out once here and handed to each province of
    // the walk.
    const CProvince::OwnerTerms terms = CProvince::OwnerTermsOf(*this);
    ForEachHeldProvince(*this, [&](CProvince& p) {
        if (p.GetSettlement())
            sum += p.ProvinceTaxFor(terms) / 12.0f;
    });
    return sum;
}

// Gives the part of the upkeep that a month's tax does not cover. With shares of 6, 5 and 4 and an
// upkeep of 10 the walk stops after the second province (11 > 10) and returns 0; with an upkeep of
// 20 it sums 15 and returns 5.
float CGXCountry::GetTaxShortfall(float upkeep) const
{
    // Every province adds a share of at least 0 and a float sum never falls
    // by adding one: once the part summed is above the upkeep, so is the
    // whole sum and nothing is left unpaid. At equality the rest may still
    // leave the difference at 0 or take it below, so the walk goes on.
    float sum = 0.0f;
    bool covered = false;
    const CProvince::OwnerTerms terms = CProvince::OwnerTermsOf(*this);
    ForEachHeldProvince(*this, [&](CProvince& p) {
        if (p.GetSettlement())
            sum += p.ProvinceTaxFor(terms) / 12.0f;
        covered = sum > upkeep;
        // The bool result selects the stopping form of ForEachHeldProvince. A step without it
        // would still be right, but would walk every province.
        return !covered;
    });
    if (covered)
        return 0.0f;
    const float left = upkeep - sum;
    return left < 0.0f ? 0.0f : left;
}

// Sums a whole year's tax, not a twelfth, weighted by how firmly each province is held. A national
// province without a bailiff under centralization 4 counts 0.25 + 0.4 * 0.25 = 0.35 of its tax; a
// national one with a bailiff already reaches the cap of 1.
float CGXCountry::GetYearEndTaxIncome() const
{
    float sum = 0.0f;
    const float centralization = static_cast<float>(GetPolicy(CGXDomesticPolicy::kCentralization)) / 10.0f;
    const CProvince::OwnerTerms terms = CProvince::OwnerTermsOf(*this);
    ForEachHeldProvince(*this, [&](CProvince& p) {
        float f = (p.IsNational(const_cast<CGXCountry&>(*this)) ? 0.25f : 0.0f) + (p.HasBailiff() ? 0.75f : 0.0f) +
                  centralization * 0.25f;
        if (f > 1.0f)
            f = 1.0f;
        sum += f * p.ProvinceTaxFor(terms);
    });
    return sum;
}

// Returns nothing despite its name: it books the year-end tax as income of its own kind. Each call
// books it again, so it belongs once at the end of a year.
void CGXCountry::GetYearlyIncome() { AddIncome(kIncomeDTax, GetYearEndTaxIncome()); }

float CGXCountry::GetGoldInflation() const
{
    const float* income = m_pLedger->thisYearIncome;
    const float s = income[kIncomeGold] + income[kIncomeTax] + income[kIncomeProduction] + income[kIncomeTrade];
    // Written as a negation so that a NaN sum leaves here too, along with zero and negative ones,
    // before the division.
    if (!(s > 0.0f))
        return 0.0f;
    // Gold counts only above 40 percent of the four incomes. Gold of 50 in a sum of 100 gives 0.5
    // * 0.0025 = 0.00125; gold of 40 or less gives 0.
    const float g = income[kIncomeGold] / s;
    return g > 0.4f ? g * 0.0025f : 0.0f;
}

float CGXCountry::GetDeflationProgress() const
{
    if (m_nCities == 0)
        return 0.0f;
    int withRights = 0;
    for (CGXCity* city : m_cities) {
        const CProvince* p = city ? CProvince::GetProvince(city->location) : nullptr;
        if (p && p->HasCityRights())
            ++withRights;
    }
    // A quarter of the share of cities with city rights, so 5 of 10 give 0.125 and the most is
    // 0.25. UpdateMonthlyInflation divides it further before using it.
    return static_cast<float>(withRights) / static_cast<float>(m_nCities) * 0.25f;
}

int CGXCountry::GetDifficultyModifier() const
{
    const CGXCountryID id = GetCountryID();
    // Only control values 1 and 2 feel the difficulty; other countries get 0. For those two, level
    // 4 gives +2 and level 0 gives -2, which UnitPrice adds to the price of a unit.
    if (id < 0 || id >= kSlots || (gCountryControl[id] != 1 && gCountryControl[id] != 2))
        return 0;
    return Difficulty() - 2;
}

bool CGXCountry::CanWeRaiseExceptionalTaxes() const
{
    // m_nTax is set to 6 by handleExceptionalTaxes, so a new raise is refused while it is above 0.
    // A stability of -3 forbids the taxes, -2 still allows them.
    return AmIAtWar() && m_nTax <= 0 && !(static_cast<float>(GetStability()) < -2.99f);
}

// ------------------------------------------------------------ the month

void CGXCountry::ValidatePercentages()
{
    // Brings the shares back to a sum of 1 by priority. With naval 0.5, land 0.4 and stability
    // 0.3, the first two leave 0.1, stability is cut to 0.1, and trade, production and treasury
    // end at 0.
    float* s = m_afInvestment;
    if (s[kShareNaval] > 1.0f)
        s[kShareNaval] = 1.0f;
    float r = 1.0f - s[kShareNaval];
    // The order of this list decides who is cut first: production loses before trade, trade before
    // stability, stability before land.
    for (int share : {kShareLand, kShareStability, kShareTrade, kShareProduction}) {
        if (r < s[share])
            s[share] = Clamp01(r);
        r -= s[share];
    }
    // The treasury's old share is ignored; it simply takes what the others leave.
    s[kShareTreasury] = Clamp01(r);
}

void CGXCountry::DistributeIncome()
{
    struct Field {
        int share;
        CGXTechnology& (CGXCountry::*tech)();
        void (CGXCountry::*increase)(float);
        int (CGXCountry::*bonus)();
        int expense;
    };
    // Each row ties a share to its technology, the way to increase it, its research bonus and the
    // ledger row that shows the spending.
    const Field fields[] = {
        {kShareNaval, &CGXCountry::GetNavalTech, &CGXCountry::IncreaseNavalTechValue,
         &CGXCountry::GetNavalResearchBonus, kExpenseResearch},
        {kShareLand, &CGXCountry::GetLandTech, &CGXCountry::IncreaseLandTechValue, &CGXCountry::GetLandResearchBonus,
         kExpenseResearch},
        {kShareTrade, &CGXCountry::GetTradeTech, &CGXCountry::IncreaseTradeTechValue,
         &CGXCountry::GetTradeResearchBonus, kExpenseTradeInfra},
        {kShareProduction, &CGXCountry::GetInfraTech, &CGXCountry::IncreaseInfraTechValue,
         &CGXCountry::GetInfraResearchBonus, kExpenseTradeInfra},
    };
    ResearchPeersScope peers(*this);
    for (const Field& f : fields) {
        const float a = m_fIncome * m_afInvestment[f.share];
        // With an income of 100, a share of 0.2 and a bonus of 3, the technology gains 23 while
        // the ledger shows 20: the bonus is not money spent. A field that can take no more
        // research sends its 20 to the treasury instead.
        if ((this->*f.tech)().CanResearch()) {
            (this->*f.increase)(a + static_cast<float>((this->*f.bonus)()));
            // The money never was in the treasury: only the books see it.
            m_pLedger->AddExpense(f.expense, a);
        } else {
            // The king's money handling may reach any country.
            peers.Forget();
            ChangeTreasury(a, true);
            m_afInvestment[f.share] = 0.0f;
        }
    }
    // Stability follows the rule of the four fields, but its freed share must also move the slider
    // in the local player's window.
    const float a = m_fIncome * m_afInvestment[kShareStability];
    if (m_pTechnology->stability.CanResearch()) {
        IncreaseStabilityTechValue(a + static_cast<float>(GetStabilityResearchBonus()));
        m_pLedger->AddExpense(kExpenseStability, a);
    } else {
        ChangeTreasury(a, true);
        m_afInvestment[kShareStability] = 0.0f;
        // The player's treasury window follows: its stability slider goes
        // to the treasury slider.
        if (IsLocal() && LocalPlayer::Is(this))
            LocalPlayer::StabilityShareToTreasury();
    }
    // This must use the treasury share as it stood before ValidatePercentages. The money of a
    // closed field has already been paid in above, and validating first would add its freed share
    // here and pay it twice.
    ChangeTreasury(m_fIncome * m_afInvestment[kShareTreasury], true);
    // The pool is emptied once all shares are paid, so the next month starts from 0.
    m_fIncome = 0.0f;
    CheckForReligionChange();
    ValidatePercentages();
}

void CGXCountry::UpdateMonthlyInflation()
{
    const float deflation = GetDeflationProgress();
    // The whole income in the treasury costs 0.01 of inflation over twelve months. The highest
    // deflation progress, 0.25, takes back 0.0025 in the same time.
    float d = m_afInvestment[kShareTreasury] * 0.01f / 12.0f - deflation / 1200.0f;
    const CGXCountryID id = GetCountryID();
    // Countries with control value 0 are steered towards a target that grows with the years; the
    // others keep the plain change.
    if (id >= 0 && id < kSlots && gCountryControl[id] == 0) {
        const int year = Year();
        // The year 1519 gives 100 / 400 = 0.25. Up to 1419, or without a timer, the target is 0.
        float target = year > 1419 ? static_cast<float>(year - 1419) / 400.0f : 0.0f;
        const float gold = GetGoldInflation();
        if (gold > 0.0f)
            target *= gold + 1.05f;
        if (target > 1.0f)
            target = 1.0f;
        // The higher levels lower the target: 0.25 becomes 0.125 at level 3 and about 0.083 at
        // level 4.
        const int difficulty = Difficulty();
        if (difficulty == 4)
            target /= 3.0f;
        else if (difficulty == 3)
            target /= 2.0f;
        // The three tests run from the mildest to the strongest, and a later one replaces the
        // earlier result, so their order matters. With a target of 0.1, an inflation of 0.16
        // passes the first two and falls by the middle rate.
        if (m_fInflation > target)
            d = -(deflation / 1200.0f + 0.0001f);
        if (m_fInflation > 1.5f * target)
            d = -(deflation / 600.0f + 0.0005f);
        if (m_fInflation > 2.0f * target)
            d = -(deflation / 100.0f + 0.001f);
    }
    // Below nothing reading it would reset it, and the computer player and
    // the windows read it on one machine alone: it stops at 0 here instead.
    m_fInflation = std::max(0.0f, m_fInflation + d);
}

// ------------------------------------------------------------ handlers

int CGXCountry::handleExceptionalTaxes(CGXGenericEvent*)
{
    m_fWarExhaustion += 1.0f;
    m_nTax = 6;
    m_fInflation += 0.01f;
    // The revolt check runs on the host alone, while the three changes above are made wherever the
    // event is handled.
    if (CGXGame::IsHost())
        DoRevoltCheck(0);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleGainMoney(CGXMoneyEvent* e)
{
    const CGXMoneyEventData& d = *e->GetData();
    // The reason picks a ledger row and must lie within the income kinds. A NaN or infinite amount
    // would spoil every later sum it enters.
    if (d.reason < 0 || d.reason >= CLedger::kIncomeTypes || !std::isfinite(d.amount)) {
        s_log.error("%s: money gain of kind %d, amount %f dropped", GetTag(), d.reason, static_cast<double>(d.amount));
        return 3;
    }
    AddIncome(d.reason, d.amount);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleLoseMoney(CGXMoneyEvent* e)
{
    const CGXMoneyEventData& d = *e->GetData();
    // The bound is the number of expense kinds here, not of income kinds, as the two tables
    // differ.
    if (d.reason < 0 || d.reason >= CLedger::kExpenseTypes || !std::isfinite(d.amount)) {
        s_log.error("%s: money loss of kind %d, amount %f dropped", GetTag(), d.reason, static_cast<double>(d.amount));
        return 3;
    }
    AddExpense(d.reason, d.amount);
    RefreshWindows();
    return 3;
}

int CGXCountry::handleBoostInvestment(CGXBoostEvent* e)
{
    const CGXBoostEventData& d = *e->GetData();
    if (!std::isfinite(d.amount)) {
        s_log.error("%s: boost of %f dropped", GetTag(), static_cast<double>(d.amount));
        return 3;
    }
    // Half of the money becomes research, while the full amount is booked as expense: a boost of
    // 200 costs 200 and adds 100 to the technology.
    const float half = d.amount * 0.5f;
    switch (d.field) {
    case 0:
        AddExpense(kExpenseTradeInfra, d.amount);
        IncreaseTradeTechValue(half);
        GetTradeTech().SetBoostedNow();
        break;
    case 1:
        AddExpense(kExpenseTradeInfra, d.amount);
        IncreaseInfraTechValue(half);
        GetInfraTech().SetBoostedNow();
        break;
    case 2:
        AddExpense(kExpenseStability, d.amount);
        IncreaseStabilityTechValue(half);
        m_pTechnology->stability.SetBoostedNow();
        break;
    case 3:
        AddExpense(kExpenseResearch, d.amount);
        IncreaseLandTechValue(half);
        GetLandTech().SetBoostedNow();
        break;
    case 4:
        AddExpense(kExpenseResearch, d.amount);
        IncreaseNavalTechValue(half);
        GetNavalTech().SetBoostedNow();
        break;
    // An unknown field charges nothing and changes nothing.
    default:
        break;
    }
    return 3;
}

int CGXCountry::handleLandInvestment(CGXIntEvent* e)
{
    // The value goes straight into the technology; this handler books no expense for it, unlike a
    // boost.
    IncreaseLandTechValue(static_cast<float>(e->GetData()->value));
    return 3;
}

int CGXCountry::handleNavalInvestment(CGXIntEvent* e)
{
    IncreaseNavalTechValue(static_cast<float>(e->GetData()->value));
    return 3;
}

int CGXCountry::handleInvestmentChange(CGXInvestmentEvent* e)
{
    const CGXInvestmentEventData& d = *e->GetData();
    const float v[5] = {d.share1, d.share2, d.share3, d.share4, d.share5};
    // All five shares are tested before the first is stored, so a dropped event leaves the old
    // division whole.
    for (float x : v)
        if (!std::isfinite(x)) {
            s_log.error("%s: investment change with a share that is no number dropped", GetTag());
            return 3;
        }
    m_afInvestment[kShareNaval] = Clamp01(v[0]);
    m_afInvestment[kShareLand] = Clamp01(v[1]);
    m_afInvestment[kShareTrade] = Clamp01(v[2]);
    m_afInvestment[kShareProduction] = Clamp01(v[3]);
    m_afInvestment[kShareStability] = Clamp01(v[4]);
    // The event carries no treasury share; it is what remains. Shares of 0.2, 0.2, 0.1, 0.1 and
    // 0.1 leave 0.3.
    m_afInvestment[kShareTreasury] = Clamp01(1.0f - v[0] - v[1] - v[2] - v[3] - v[4]);
    return 3;
}

int CGXCountry::handleInflation(CGXInflationEvent* e)
{
    const float amount = e->GetData()->amount;
    if (!std::isfinite(amount)) {
        s_log.error("%s: inflation change that is no number dropped", GetTag());
        return 3;
    }
    m_fInflation = std::max(0.0f, m_fInflation + amount);  // as the month's change
    return 3;
}

int CGXCountry::handleEcoBoom(CGXEconomicBoomEvent*) { return 3; }

int CGXCountry::handleChangeTE(CGXEfficiencyEvent* e)
{
    const float v = e->GetData()->value;
    // The limit of 2.0e9 keeps the truncated value within a signed 32-bit integer.
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9f) {
        s_log.error("%s: trade efficiency change %f dropped", GetTag(), static_cast<double>(v));
        return 3;
    }
    // Truncation goes towards zero, so 2.7 adds 2 and -2.7 takes 2 away. The amount is put on the
    // technology itself, not passed through IncreaseTradeTechValue.
    GetTradeTech().AddInvestment(std::trunc(v));
    return 3;
}

int CGXCountry::handleChangePE(CGXEfficiencyEvent* e)
{
    const float v = e->GetData()->value;
    if (!std::isfinite(v) || std::fabs(v) > 2.0e9f) {
        s_log.error("%s: production efficiency change %f dropped", GetTag(), static_cast<double>(v));
        return 3;
    }
    GetInfraTech().AddInvestment(std::trunc(v));
    return 3;
}

int CGXCountry::handleCreateBank(CGXEvent*)
{
    m_bBank = 1;
    return 3;
}

int CGXCountry::handleCreateStock(CGXEvent*)
{
    m_bStock = 1;
    return 3;
}

int CGXCountry::handleGoldLost(CGXEvent*)
{
    // A switch, not a setting: the same event starts the loss and ends it, so two in a row cancel
    // out.
    m_bGoldLost = m_bGoldLost == 1 ? 0 : 1;
    return 3;
}

int CGXCountry::handleCheckEcoData(CGXIntEvent* e)
{
    const double held = std::trunc(static_cast<double>(m_fTreasury));
    // Only whole money is compared, in double, which holds every 32-bit integer exactly. The
    // negated test also reports a NaN treasury. A mismatch is shown, not corrected.
    if (!(held == static_cast<double>(e->GetData()->value))) {
        // The country's name goes in as text, never as the format.
        char text[300];
        std::snprintf(text, sizeof text, "%s has a potential money mismatch\n", GetName());
        if (PlayerBoxes::ShowText)
            PlayerBoxes::ShowText(text, 666);
    }
    return 3;
}

// ------------------------------------------------------------ the settlements' month

float CGXCountry::GetOverseasIncomePercent() const
{
    if (m_nCoastalCities == 0)
        return 0.0f;
    // With a quarter of the trade blockaded and a policy modifier of 10 the result is 0.75 - 0.1 =
    // 0.65.
    return (1.0f - m_fBlockadedPercent) - 0.01f * m_pPolicy->GetNonAdjacentModifier();
}

void CGXCountry::MonthlyCityProcess()
{
    constexpr int kEurope = 2;
    constexpr int kMsgColonyDies = 138;
    m_nColonies = 0;
    float manpower = 0.0f;
    const int year = Year();
    m_cities.Lock();  // a dying colony leaves the list during the walk
    for (auto it = m_cities.Begin(); !it.IsEnd();) {
        // The next position is taken before the body runs, because DestroySettlement may delete
        // the current city.
        auto next = it.Next();
        CGXCity* city = *it;
        CProvince* p = city ? city->GetProvincePtr() : nullptr;
        if (!p) {
            it = next;
            continue;
        }
        // Culture: far from home, a generation after nationalism, the
        // settlers' culture takes over where it is not accepted.
        if ((!city->isCity() || CGXCheats::_isFantasy || p->continent != kEurope) &&
            year - p->nationalismDate.year > 29 && p->culture != p->tableCulture &&
            !(m_pCulture && m_pCulture->IsAccepted(p->culture)))
            p->culture = GetPrimaryCulture();
        // Only provinces under the country's own control give men, each a twelfth of its yearly
        // number.
        if (p->controller == this)
            manpower += p->GetManPower() / 12.0f;
        AddIncome(kIncomeProdFac, p->GetManufacturyIncome() / 12.0f);

        const float pop = city->GetPopulation();
        // Growth is per thousand a year. A population of 12000 with growth 24 has g = 2 and gains
        // 24 this month.
        const float g = p->GetPopulationGrowth() / 12.0f;
        float n = pop + (g / 1000.0f) * pop;
        const float d = n - pop;
        // One month's gain is capped at the province's income plus 200, so an income of 10 allows
        // 210.
        if (d > static_cast<float>(p->income) + 200.0f)
            n = pop + static_cast<float>(p->income) + 200.0f;
        // Below about 83 people the proportional change is smaller than g / 12, which then takes
        // its place. It keeps the sign of g, so a tiny colony still grows or dwindles noticeably.
        if (std::fabs(d) < std::fabs(g / 12.0f))
            n = pop + g / 12.0f;
        // A city never falls below 1000, so only a colony can reach the test for dying below.
        if (!city->isColony())
            n = std::max(n, 1000.0f);
        else
            ++m_nColonies;
        city->SetPopulation(n);

        if (n < 10.0f) {
            // A settlement that holds the province's centre of trade is kept alive at 10 people.
            if (p->cot && p->cot->GetLocation() == city->GetLocation()) {
                city->SetPopulation(10.0f);
            } else {
                const int id = city->GetLocation();
                const char* name = p->GetName() ? p->GetName() : "";
                if (IsLocal())
                    gMessageHandler.ShowMessage(kMsgColonyDies, GetCountryID(), "", name, id);
                p->DestroySettlement();  // deletes the city
                it = next;
                // The city is gone at this point; going on to the natives' step would use a
                // deleted object.
                continue;
            }
        }
        // The natives join once, 100 people each: 3 of them add 300. Setting their number to 0
        // keeps them from joining again next month.
        if (p->natives > 0 && city->GetPopulation() > 900.0f) {
            city->SetPopulation(city->GetPopulation() + 100.0f * static_cast<float>(p->natives));
            p->SetNumOfNatives(0);
        }
        it = next;
    }
    m_cities.Unlock();
    // The country gains at least 1 a month, even with no controlled settlement. A sum of 4 with a
    // modifier of 0.25 gives 5.
    AddManPower(std::max(1.0f, manpower * (1.0f + m_pPolicy->GetManPowerModifier())));
}
