// A country's envoys: the yearly rates of diplomats, merchants, colonists
// and missionaries, their monthly growth, the use and gain events, and the
// texts that explain the rates. No random numbers are drawn.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/NewText.h"
#include "foundation/TextFormat.h"
#include "nations/Country.h"
#include "session/Game.h"
#include "world/Cheats.h"
#include "world/COT.h"
#include "world/COTCalc.h"
#include "world/Religion.h"

namespace {

// The explanation texts share the country's one buffer (CGXCountry::yearly);
// a caller copies the text before asking for the next one.
char (&yearly)[2048] = CGXCountry::yearly;

// yearly is a reference to the array, not a pointer, so sizeof gives the full 2048 bytes. The
// limit leaves room for the terminator that strncat adds; text beyond it is dropped.
void Append(const char* line) { std::strncat(yearly, line, sizeof yearly - std::strlen(yearly) - 1); }

void AppendFormatted(const char* key, std::initializer_list<TextArg> args)
{
    char line[256];
    Append(FormatLocalised(line, sizeof line, key, args));
}

void AppendPlain(const char* key) { Append(TextStrings.GetString(key)); }

// Zero counts as positive, and so does the -0.0f that a factor like -0.4f yields at a middle
// slider. Shown then removes that minus by adding 0.0f.
const char* Sign(float v) { return v >= 0.0f ? "+" : ""; }
// A policy that cancels out is +0.00, never "+-0.00".
double Shown(float v) { return static_cast<double>(v + 0.0f); }

void AppendReligion(int religion, float bonus)
{
    char line[256];
    Append(FormatWith(line, sizeof line, "religion", "%s%.2f %s\n",
                      {Sign(bonus), Shown(bonus), CGXReligion::GetName(religion)}));
}

// A religion outside the table earns no bonus instead of reading past the array. The table passed
// in must have kCount entries.
float ReligionBonus(const float* table, int religion)
{
    return religion >= 0 && religion < CGXReligion::kCount ? table[religion] : 0.0f;
}

// Takes one envoy without checking that a whole one is there: a stock of 0.4 becomes 0, not -0.6.
// The upper bound also trims a stock above the maximum, so 8 with a maximum of 6 goes to 7 and
// then to 6. max must not be negative, as std::clamp needs ordered bounds.
void UseOne(float& stock, float max)
{
    stock -= 1.0f;
    stock = std::clamp(stock, 0.0f, max);
}

}  // namespace

// ------------------------------------------------------------ the rates

float CGXCountry::GetYearlyDiplomats() const
{
    // The ruler counts for at least one diplomat a year: a GetDIP of 8 gives 3, while 6 or less
    // gives 1.
    float rate = static_cast<float>(std::max(GetDIP() - 5, 1));
    if (AmIAtWar())
        rate += 1.0f;
    return rate + ReligionBonus(CGXReligion::_vDiplomats, GetReligion());
}

float CGXCountry::GetYearlyMissionaries() const
{
    // Not held at zero, unlike the colonists: an innovative slider of 10 contributes -2.0, and the
    // sum can be negative.
    return m_pPolicy->GetMissionariesModifier() + ReligionBonus(CGXReligion::_vMissionaries, GetReligion());
}

// True only when the port share is practically zero and the country cannot expand either; one of
// the two is enough for colonists. The small threshold stands in for a comparison of a float with
// exact zero.
bool CGXCountry::HasNoColonialReach() const { return m_fPortShare < 0.001f && !m_bCanExpand; }

float CGXCountry::GetYearlyColonists() const
{
    // Tested before the reach, so the fantasy switch gives six colonists even to a country without
    // ports. GetYearlyColonistsString asks in the same order, which keeps the text in line with
    // the rate.
    if (CGXCheats::_isFantasy)
        return 6.0f;
    if (HasNoColonialReach())
        return 0.0f;
    // Shipyards count once: five of them add the same 1 as a single one.
    float rate = ReligionBonus(CGXReligion::_vColonists, GetReligion()) + static_cast<float>(std::min(m_nShipyards, 1));
    rate += static_cast<float>(m_nDynamism);
    rate += m_pPolicy->GetColonistsModifier();
    rate += m_bCanExpand ? 1.0f : 0.0f;
    return rate < 0.0f ? 0.0f : rate;
}

// Computes the parts once for both the rate and its explanation, so the two cannot drift apart.
// The sum is left unbounded here; GetYearlyMerchants applies the limits.
CGXCountry::MerchantTerms CGXCountry::GetMerchantTerms() const
{
    MerchantTerms t;
    // Whole-number division, so 5 coastal cores of the two kinds together give 2, and the cap of 3
    // is reached at 6.
    t.religion = std::min((m_nCoastalCoresReligion1 + m_nCoastalCoresReligion0) / 2, 3);
    t.trade = m_pTechnology->trade.level / 5;
    t.centres = m_nOwnCentresOfTrade;
    // With ports there is at least 1, even with no coastal cores; 30 cores give 30 / 25 + 1 = 2.
    t.coastal = m_fPortShare >= 0.001f ? m_nCoastalCores / 25 + 1 : 0;
    // Shifted up by one before clamping: stability 3 still gives 3, -1 gives 0 and -3 gives -2.
    t.stability = std::clamp(GetStability() + 1, -3, 3);
    // Without a calculation process no monopolies are counted. Empty centre slots and centres
    // where this country has no merchant are passed over, and a level of exactly 5 is not enough.
    if (const CGXCOTCalcProcess* process = CGXGame::_pCOTCalcProcess) {
        for (int i = 0; i < process->count; ++i) {
            const CGXCOT* centre = process->cot[i];
            const CGXCOTMerchant* m = centre ? centre->GetMerchant(GetCountryID()) : nullptr;
            if (m && m->GetLevel() > 5.0f)
                ++t.monopolies;
        }
    }
    t.policy = m_pPolicy->GetMerchantsModifier();
    t.sum = static_cast<float>(t.religion) + static_cast<float>(t.trade) + static_cast<float>(t.centres) +
            static_cast<float>(t.coastal) + static_cast<float>(t.stability) + static_cast<float>(t.monopolies) +
            t.policy;
    return t;
}

float CGXCountry::GetYearlyMerchants() const
{
    if (CGXCheats::_isFantasy)
        return 6.0f;
    // A sum of 14 yields 12 merchants a year and a sum of -2 yields none, so a poor country gains
    // nothing but loses nothing either.
    return std::clamp(GetMerchantTerms().sum, 0.0f, 12.0f);
}

// The four methods here add a twelfth of the yearly rate per call, so they must run once a month.
// A rate of 6 adds 0.5, and the stocks therefore hold fractions.
void CGXCountry::GetNewDiplomats() { AddDiplomats(GetYearlyDiplomats() / 12.0f); }
void CGXCountry::GetNewColonists() { AddColonists(GetYearlyColonists() / 12.0f); }
void CGXCountry::GetNewMerchants() { AddMerchants(GetYearlyMerchants() / 12.0f); }
void CGXCountry::GetNewMissionaries() { AddMissionaries(GetYearlyMissionaries() / 12.0f); }

// ------------------------------------------------------------ the texts

const char* CGXCountry::GetYearlyDiplomatsString() const
{
    yearly[0] = '\0';
    // Repeats the expression from GetYearlyDiplomats; a change to that rule has to be made here
    // too.
    AppendFormatted("YEARLYDIP_KING", {static_cast<double>(std::max(GetDIP() - 5, 1))});
    if (AmIAtWar())
        AppendPlain("YEARLYDIP_WAR");
    AppendReligion(GetReligion(), ReligionBonus(CGXReligion::_vDiplomats, GetReligion()));
    AppendPlain("YEARLYDIP_MAX");
    return yearly;
}

const char* CGXCountry::GetYearlyMissionariesString() const
{
    yearly[0] = '\0';
    const float policy = m_pPolicy->GetMissionariesModifier();
    AppendFormatted("YEARLYMIS_POL", {Sign(policy), Shown(policy)});
    AppendReligion(GetReligion(), ReligionBonus(CGXReligion::_vMissionaries, GetReligion()));
    AppendPlain("YEARLYMIS_MAX");
    return yearly;
}

const char* CGXCountry::GetYearlyColonistsString() const
{
    // These two early returns hand out the localised string itself and leave the shared buffer as
    // it was.
    if (CGXCheats::_isFantasy)
        return TextStrings.GetString("YEARLYCOL_FANTASY");
    if (HasNoColonialReach())
        return TextStrings.GetString("YEARLYCOL_NOCOAST");
    yearly[0] = '\0';
    if (m_nDynamism > 0)
        AppendFormatted("YEARLYCOL_DYN", {static_cast<int>(m_nDynamism)});
    const float policy = m_pPolicy->GetColonistsModifier();
    AppendFormatted("YEARLYCOL_POL", {Sign(policy), Shown(policy)});
    AppendReligion(GetReligion(), ReligionBonus(CGXReligion::_vColonists, GetReligion()));
    if (m_bCanExpand)
        AppendFormatted("YEARLYCOL_FRONTIER", {1.0});
    // Limited to 1 like the rate, so the line does not promise more for further shipyards.
    if (m_nShipyards > 0)
        AppendFormatted("YEARLYCOL_SHIPYARD", {static_cast<double>(std::min(m_nShipyards, 1))});
    AppendPlain("YEARLYCOL_MAX");
    return yearly;
}

const char* CGXCountry::GetYearlyMerchantsString() const
{
    if (CGXCheats::_isFantasy)
        return TextStrings.GetString("YEARLYMER_FANTASY");
    yearly[0] = '\0';
    const MerchantTerms t = GetMerchantTerms();
    const struct {
        const char* key;
        int value;
    } terms[] = {
        {"YEARLYMER_REL", t.religion},
        {"YEARLYMER_TRADE", t.trade},
        {"YEARLYMER_COT", t.centres},
        {"YEARLYMER_COASTAL", t.coastal},
        {"YEARLYMER_MONOPOLY", t.monopolies},
    };
    // Parts that are zero get no line. Stability and policy stand outside this table because they
    // can be negative and are shown even at zero.
    for (const auto& term : terms)
        if (term.value > 0)
            AppendFormatted(term.key, {static_cast<double>(term.value)});
    // Zero and negative stability share the second text; only a positive value uses the first.
    AppendFormatted(t.stability > 0 ? "YEARLYMER_STAB" : "YEARLYMER_STAB2", {static_cast<double>(t.stability)});
    AppendFormatted("YEARLYMER_POL", {Sign(t.policy), Shown(t.policy)});
    if (t.sum > 11.0f)
        AppendPlain("YEARLYMER_12");
    AppendPlain("YEARLYMER_MAX");
    return yearly;
}

// ------------------------------------------------------------ handlers

int CGXCountry::handleUseColonist(CGXGenericEvent*)
{
    // Spending works directly on the stock with the current maximum as its bound, whereas gains go
    // through the Add methods, as the monthly growth does.
    UseOne(m_fColonists, GetMaxColonists());
    return 3;
}

int CGXCountry::handleUseDiplomat(CGXGenericEvent*)
{
    UseOne(m_fDiplomats, GetMaxDiplomats());
    return 3;
}

int CGXCountry::handleUseMerchant(CGXGenericEvent*)
{
    UseOne(m_fMerchants, GetMaxMerchants());
    return 3;
}

int CGXCountry::handleUseMissionary(CGXGenericEvent*)
{
    UseOne(m_fMissionaries, GetMaxMissionaries());
    return 3;
}

int CGXCountry::handleGetColonist(CGXGenericEvent*)
{
    // Adds a whole colonist at once, equal to two months of growth at a yearly rate of 6.
    AddColonists(1.0f);
    return 3;
}

int CGXCountry::handleGetMerchant(CGXGenericEvent*)
{
    AddMerchants(1.0f);
    return 3;
}

int CGXCountry::handleGetDiplomat(CGXGenericEvent*)
{
    AddDiplomats(1.0f);
    return 3;
}

int CGXCountry::handleGetMissionary(CGXGenericEvent*)
{
    AddMissionaries(1.0f);
    return 3;
}
