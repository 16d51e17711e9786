// The province's economic values and its revolt risk, with their tooltips.
// Everything here is a query: the monthly step books the money.
#include <cmath>
#include <cstring>

#include "military/LandUnit.h"
#include "military/NavalUnit.h"
#include "foundation/NewText.h"
#include "session/Client.h"
#include "world/Global.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Cheats.h"
#include "world/City.h"
#include "world/COT.h"
#include "world/Goods.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/ProvinceText.h"
#include "world/Religion.h"
#include "world/TradingPost.h"

namespace {

// Works out what a province earns and how likely it is to revolt, and writes the tooltips that
// break both down. Province tax hangs on an income modifier, and that modifier loses 0.05 for each
// point of revolt risk, so the income code calls forward into the risk code. The formulas are
// templates over Live or Kept, so one body serves both a single question and a walk over a
// country's provinces. Growth, manpower, build limits and trade value build on the same fields.
// Tooltips repeat the conditions of the numbers they explain, so the two must change together.
constexpr int kEurope = 2;
constexpr int kAsia = 3;
constexpr int kAfrica = 5;
constexpr int kRebels = 339;

// The improvements the income and the revolt risk read (the province's
// HasBailiff, HasCityRights and HasCourthouse, asked of its city).
constexpr int kBailiff = 2, kCityRights = 3, kCourthouse = 4;

enum : int { kCLO = 1, kGOLD = 2, kCOT = 3, kFISH = 4, kMETAL = 8, kMINERAL = 9, kNAVS = 11, kSUG = 15, kTOB = 16, kWINE = 17 };

// These buffers outlive the calls that return them, so a returned text holds until the next call
// that writes the same buffer. The two income texts and the trade text share this one, so copy one
// before asking for another. The tax text needs its own because GetProvinceIncomeIRO appends it to
// this buffer.
char s_incomeText[provtext::kSize];   // income, delayed income and trade
char s_taxText[provtext::kSize];
char s_growthText[provtext::kSize];
char s_revoltText[provtext::kSize];

// Gives 0 while there is no timer, so year differences taken from it come out at or below zero for
// ordinary dates.
int CurrentYear() { return gpTimer ? gpTimer->GetDate().year : 0; }

bool HasFacility(const CProvince& p) { return p.GetManufacturyType() != 0; }

// Negative numbers print their own minus and zero gets no sign, so a plus is needed from 1
// upwards.
const char* Sign(int percent) { return percent >= 1 ? "+" : ""; }

// What a country makes of a province's people: the income modifier, the
// revolt risk and its war exhaustion term each read these, and where the
// owner is the controller they are asked once for all of them.
struct Faith {
    // Kept as the raw number because the revolt risk also uses it as an index into the
    // controller's tolerances, after a range check.
    int religion = 0;  // the province's
    bool accepted = false;
    bool different = false;
};

// How the income and the revolt risk read a country: asked of it as they go
// (Live), or taken from terms made once for a walk over its own provinces
// (Kept). Both give the same values while the country does not change, and
// every formula below is written once for both.
struct Live {
    const CGXCountry& c;
    const CGXCountry* Country() const { return &c; }
    bool Taxed() const { return c.m_nTax > 0; }
    bool Defender() const { return c.AreWeDefender(); }
    bool AtWar() const { return c.AmIAtWar(); }
    int Religion() const { return c.GetReligion(); }
    int Stability() const { return c.GetStability(); }
    int WarExhaustion() const { return c.GetWarExhaustion(); }
    int RevoltRiskModifier() const { return c.GetRevoltRiskModifier(); }
    int Year() const { return CurrentYear(); }
    bool BankruptThisYear(int today) const
    {
        // A year of 0 stands for no bankruptcy, so it is ruled out before the subtraction. A
        // bankruptcy dated in the current year gives 0 and counts; one from last year gives 1 and
        // does not.
        return c.m_dateLastBankruptcy.year != 0 && today - c.m_dateLastBankruptcy.year <= 0;
    }
    float ReligionTax() const
    {
        const int r = c.GetReligion();
        // The range check keeps a religion outside the table from reading past it; such a country
        // gets no religion term.
        return r >= 0 && r < CGXReligion::kCount ? CGXReligion::_vTax[r] : 0.0f;
    }
    // Asking for the modified value of 1.0 and taking 1.0 off turns a factor into a term that can
    // be added: a factor of 1.1 becomes +0.1.
    float StabilityTerm() const { return c.ModifyWithStability(1.0f) - 1.0f; }
    float OverseasPenalty() const
    {
        return 0.1f + 0.01f * static_cast<float>(c.GetNonAdjacentModifier()) + 0.5f * c.GetBlockadedPercent();
    }
    float TradeEfficiency() const { return c.GetTradeEfficiency(); }
    const CGXOwnerArea* CapitalArea() const
    {
        const CProvince* capital = c.GetCapitalProvince();
        return capital ? capital->ownerArea : nullptr;
    }
};

struct Kept {
    // A reference, so the terms must outlive this view. The callers here build the view on the
    // spot from terms they were handed.
    const CProvince::OwnerTerms& t;
    const CGXCountry* Country() const { return t.country; }
    bool Taxed() const { return t.taxed; }
    bool Defender() const { return t.defender; }
    bool AtWar() const { return t.atWar; }
    int Religion() const { return t.religion; }
    int Stability() const { return t.stability; }
    int WarExhaustion() const { return t.warExhaustion; }
    int RevoltRiskModifier() const { return t.revoltRiskModifier; }
    int Year() const { return t.year; }
    // The argument is ignored because the answer was fixed when the terms were made, against the
    // same year that Year() returns.
    bool BankruptThisYear(int) const { return t.bankruptThisYear; }
    float ReligionTax() const { return t.religionTax; }
    float StabilityTerm() const { return t.stabilityTerm; }
    float OverseasPenalty() const { return t.overseasPenalty; }
    float TradeEfficiency() const { return t.tradeEfficiency; }
    const CGXOwnerArea* CapitalArea() const { return t.capitalArea; }
};

template <class Country>
Faith FaithOf(const CProvince& p, const Country& c)
{
    Faith f;
    f.religion = p.GetReligion();
    // The country must exist, since Country() is dereferenced without a check. Callers make sure
    // of the owner or controller before they build a view.
    f.accepted = c.Country()->IsCultureAccepted(p.culture);
    f.different = CGXReligion::IsDifferent(c.Religion(), f.religion);
    return f;
}

// The revolt risk, told the controller's faith when it is known already.
template <class Country>
int RevoltRiskWith(const CProvince& p, const Faith* controllerFaith, const Country& controller);
// Declared this early because the income modifier needs the revolt risk, whose formula stands much
// further down. This overload reads the province's controller live; the template above takes a
// view of the controller from the caller.
int RevoltRiskWith(const CProvince& p, const Faith* controllerFaith);

}  // namespace

// ------------------------------------------------------------ income

bool CProvince::IsOverseasForOwner() const
{
    if (!owner)
        return false;
    const CProvince* capital = owner->GetCapitalProvince();
    // Two provinces are on the same side of the sea here when they share an owner area. An owner
    // without a capital is compared as a null area, so its provinces that have an area count as
    // overseas.
    return ownerArea != (capital ? capital->ownerArea : nullptr);
}

// Gives the same penalty as the overseas branch of the income modifier, for use in the tax
// tooltip. It does not test whether the province is overseas; the caller asks IsOverseasForOwner
// first.
float CProvince::GetOverseasPenalty() const
{
    bool hasPort = port != nullptr;
    if (!hasPort && ownerArea)
        if (CGXLandArea* area = ownerArea->GetLandArea())
            hasPort = area->HasBiggestPort();
    if (!hasPort || !owner)
        return 0.1f;
    return 0.1f + 0.01f * static_cast<float>(owner->GetNonAdjacentModifier()) +
           0.5f * owner->GetBlockadedPercent();
}

namespace {

// The income modifier of a province with an owner, read through Owner.
template <class Owner>
float IncomeModifierOf(const CProvince& p, int risk, const Owner& owner)
{
    // War taxes lift the base from 1.0 to 2.5, which the tooltip shows as +150. The terms below
    // are added to this base and do not multiply it, so a different religion costs 0.3 whether or
    // not the base is raised.
    float m = owner.Taxed() ? 2.5f : 1.0f;
    const Faith faith = FaithOf(p, owner);
    if (!faith.accepted)
        m -= 0.3f;
    if (faith.different)
        m -= 0.3f;
    if (p.ownerArea != owner.CapitalArea()) {
        // Overseas: the penalty of a province without a port of its own or
        // its land area's biggest one is the least.
        bool hasPort = p.port != nullptr;
        if (!hasPort && p.ownerArea)
            if (CGXLandArea* area = p.ownerArea->GetLandArea())
                hasPort = area->HasBiggestPort();
        // With a non-adjacent modifier of 20 and half the country blockaded, a province with a
        // port loses 0.1 + 0.2 + 0.25 = 0.55, while one without loses a flat 0.1.
        m -= hasPort ? owner.OverseasPenalty() : 0.1f;
    }
    m = m + owner.ReligionTax() + owner.StabilityTerm();
    // The risk is worked out here when the caller has none. If the owner also controls the
    // province, the faith found above is the controller's too and is passed on. Otherwise the
    // controller must be asked afresh, and a null controller gives a risk of 0.
    if (risk == CProvince::kRiskUnknown)
        risk = p.controller == owner.Country() ? RevoltRiskWith(p, &faith, owner) : RevoltRiskWith(p, nullptr);
    m = m - 0.05f * static_cast<float>(risk);
    // The floor keeps a heavy risk from turning tax into a loss. From a base of 1.0, a different
    // religion and a risk of 4 leave 1.0 - 0.3 - 0.2 = 0.5; a risk of 20 would give -0.3 and
    // becomes 0.
    return m < 0.0f ? 0.0f : m;
}

// The tax of a province; Modifier gives its income modifier.
template <class Modifier>
float ProvinceTaxOf(const CProvince& p, Modifier&& modifier)
{
    // Negative income counts as 0 before the improvements are added, so a bailiff still brings its
    // 1 in a province whose income is below zero.
    float t = static_cast<float>(p.income < 0 ? 0 : p.income);
    if (p.tradingPost)
        return 0.0f;
    if (const CGXCity* city = p.city) {
        if (city->isColony())
            return 0.0f;
        if (city->HasImprovement(kBailiff))
            t += 1.0f;
        if (city->HasImprovement(kCourthouse))
            t += 1.0f;
    }
    // The modifier is a callable so that it runs only past the early returns: trading posts and
    // colonies pay no tax and skip the whole revolt risk calculation. Improvements go in first and
    // are scaled too. Income 5 with a bailiff, a modifier of 0.5 and a blockade gives 6 * 0.5 *
    // 0.5 = 1.5.
    t *= modifier();
    if (p.blockade)
        t *= 0.5f;
    return t;
}

float ProvinceTaxWith(const CProvince& p, int risk)
{
    return ProvinceTaxOf(p, [&] { return p.IncomeModifierWith(risk); });
}

// The export duties of a province with an owner, read through Owner.
template <class Owner>
float ExportDutiesOf(const CProvince& p, const Owner& owner)
{
    // An occupied province yields no duties to its owner, and a province nobody controls yields
    // none either.
    if (!p.controller || p.controller != p.owner)
        return 0.0f;
    float b = 0.0f;
    if (p.tradingPost)
        b = p.tradingPost->level;
    else if (const CGXCity* city = p.city)
        b = city->isCity() ? static_cast<float>(city->cityLevel + 10) : static_cast<float>(city->colonyLevel);
    else
        return 0.0f;
    return owner.TradeEfficiency() * b;
}

// The yearly income of a province; Duties gives its export duties.
template <class Duties>
float YearlyIncomeOf(const CProvince& p, float tax, Duties&& duties)
{
    // Production income is monthly and the rest of the sum is yearly, hence the factor of 12 on
    // this term alone.
    float y = tax + 12.0f * p.GetProductionIncome();
    if (p.owner)
        y += p.GetHarborFees(p.owner);
    y += duties() + p.GetManufacturyIncome();
    // A fortress of level 1 or more keeps piracy out of the sum. Without one, piracy of 3 costs
    // 1.5 a year, and the result stops at 0. The level is truncated first, so 0.9 counts as no
    // fortress.
    if (!p.city || static_cast<int>(p.city->fortress.level) == 0) {
        y -= 0.5f * static_cast<float>(p.piracy);
        if (y < 0.0f)
            y = 0.0f;
    }
    return y;
}

float YearlyIncomeWith(const CProvince& p, float tax)
{
    return YearlyIncomeOf(p, tax, [&] { return p.GetExportDuties(); });
}

}  // namespace

float CProvince::IncomeModifierWith(int risk) const
{
    // A province without an owner gets the neutral 1.0, which leaves its tax unscaled.
    return owner ? IncomeModifierOf(*this, risk, Live{*owner}) : 1.0f;
}

// Takes a snapshot of what the formulas ask of a country, through Live so that both views agree.
// Make it again once stability, war, taxes, religion, capital or anything else in it changes,
// because Kept does not look at the country for these again.
CProvince::OwnerTerms CProvince::OwnerTermsOf(const CGXCountry& country)
{
    const Live c{country};
    OwnerTerms t;
    t.country = &country;
    t.taxed = c.Taxed();
    t.defender = c.Defender();
    t.atWar = c.AtWar();
    t.religion = c.Religion();
    t.stability = c.Stability();
    t.warExhaustion = c.WarExhaustion();
    t.revoltRiskModifier = c.RevoltRiskModifier();
    t.year = c.Year();
    t.bankruptThisYear = c.BankruptThisYear(t.year);
    t.religionTax = c.ReligionTax();
    t.stabilityTerm = c.StabilityTerm();
    t.overseasPenalty = c.OverseasPenalty();
    t.capitalArea = c.CapitalArea();
    t.tradeEfficiency = c.TradeEfficiency();
    return t;
}

float CProvince::ProvinceTaxFor(const OwnerTerms& terms) const
{
    // Terms made for another country would give wrong figures, so a province that does not belong
    // to their country falls back to the live calculation. Callers may therefore pass provinces
    // without sorting them first.
    if (!owner || owner != terms.country)
        return GetProvinceTax();
    return ProvinceTaxOf(*this, [&] { return IncomeModifierOf(*this, kRiskUnknown, Kept{terms}); });
}

float CProvince::YearlyIncomeFor(const OwnerTerms& terms) const
{
    if (!owner || owner != terms.country)
        return GetYearlyIncome();
    return YearlyIncomeOf(*this, ProvinceTaxFor(terms), [&] { return ExportDutiesOf(*this, Kept{terms}); });
}

float CProvince::GetIncomeModifier() const { return IncomeModifierWith(CProvince::kRiskUnknown); }

float CProvince::GetProvinceTax() const { return ProvinceTaxWith(*this, CProvince::kRiskUnknown); }

CProvince::Revenue CProvince::GetRevenue() const
{
    Revenue r;
    // The risk is worked out once and handed to the tax, and the tax is handed to the yearly
    // income. Calling the three separate getters instead would run the revolt risk formula three
    // times.
    r.revoltRisk = GetRevoltRisk();
    r.tax = ProvinceTaxWith(*this, r.revoltRisk);
    r.yearlyIncome = YearlyIncomeWith(*this, r.tax);
    return r;
}

float CProvince::GetProductionIncome() const
{
    if (!city)
        return 0.0f;
    const float level = city->GetProductionLevel();
    // Both branches give a monthly amount. For gold, a production level of 2 and a mine of 60 make
    // 2 * 60 / 12 = 10 a month. Each improvement below adds a twelfth, so 1 over the year, before
    // a blockade halves the total.
    float p = GetProductionType() == kGOLD ? level * static_cast<float>(mine) / 12.0f : city->GetMGI(level);
    if (city->HasImprovement(kBailiff))
        p += 1.0f / 12.0f;
    if (city->HasImprovement(kCityRights))
        p += 1.0f / 12.0f;
    if (blockade)
        p *= 0.5f;
    return p;
}

int CProvince::GetProductionType() const { return goods ? goods->type : 0; }

float CProvince::GetManufacturyIncome() const
{
    if (!city || !city->facility)
        return 0.0f;
    const int g = GetProductionType();
    bool matches = false;
    // A manufactory earns 12 a year when it suits the province and 6 when it does not. Kind 1
    // suits the capital of an owned province; kinds 2 to 5 go by the goods produced. A kind
    // outside 1 to 5 still earns 6.
    switch (city->facility) {
    case 1: matches = owner && city->capital; break;
    case 2: matches = g == kMETAL || g == kMINERAL; break;
    case 3: matches = g == kFISH || g == kNAVS; break;
    case 4: matches = g == kSUG || g == kWINE; break;
    case 5: matches = g == kCLO || g == kTOB || g == kCOT; break;
    default: break;
    }
    return matches ? 12.0f : 6.0f;
}

float CProvince::GetYearlyIncome() const { return YearlyIncomeWith(*this, GetProvinceTax()); }

float CProvince::GetTradeValue() const
{
    float level = 0.0f;
    if (city)
        level = city->GetProductionLevel();
    else if (tradingPost)
        level = tradingPost->level / 10.0f + 0.4f;
    const float price = goods ? goods->price : 0.0f;
    // A monthly value. A production level of 3 at a price of 20 gives 5, and piracy of 2 takes 1
    // off, leaving 4. Without goods the price is 0, so piracy alone would push the value below
    // zero if the next line did not stop it.
    const float v = level * price / 12.0f - 0.5f * static_cast<float>(piracy);
    return v < 0.0f ? 0.0f : v;
}

float CProvince::GetExportDuties() const
{
    return owner ? ExportDutiesOf(*this, Live{*owner}) : 0.0f;
}

float CProvince::GetHarborFees(CGXCountry* country) const
{
    // Fees are paid at the centre's own province, not in the provinces that trade through it, and
    // go to the controller. The yearly income asks on behalf of the owner, so an occupied centre
    // brings its owner nothing.
    if (!country || !cot || cot->location != id || country != controller)
        return 0.0f;
    if (city && city->UnderSiege())
        return 0.0f;
    return 3.0f * static_cast<float>(cot->totalLevel);
}

float CProvince::GetMTI(CGXCountryID cid) const
{
    // The id is checked before it indexes the country table; an id out of range or an empty slot
    // ends in a return of 0.
    CGXCountry* country = cid >= 0 && cid < CGXCountry::kSlots ? CGXCountry::_pCountry[cid] : nullptr;
    const CGXCOTMerchant* merchant = cot ? cot->GetMerchant(cid) : nullptr;
    if (!country || !merchant)
        return 0.0f;
    int n = static_cast<int>(merchant->level);
    // Levels are twentieths of the trade. A merchant at level 6 also takes what the others leave:
    // 26 - total is 6 + (20 - total), so a centre with a total level of 15 gives 11 twentieths, or
    // 0.55.
    if (n == 6)
        n = 26 - cot->totalLevel;
    const float share = static_cast<float>(n) / 20.0f;
    float mti = share * GetTradeValue() * country->GetTradeEfficiency();
    const CProvince* centre = cot->GetProvincePtr();
    const CProvince* capital = country->GetCapitalProvince();
    // The overseas percentage applies when the centre, not this province, lies on another
    // continent than the country's capital. If either place is unknown, the income stays whole.
    if (centre && capital && centre->continent != capital->continent)
        mti *= country->GetOverseasIncomePercent();
    return mti;
}

// Gives the same income as GetMTI, but first tells the country how much of the goods its merchant
// traded. Each successful call books again, so displays should use GetMTI.
float CProvince::BookMTI(CGXCountryID cid)
{
    CGXCountry* country = cid >= 0 && cid < CGXCountry::kSlots ? CGXCountry::_pCountry[cid] : nullptr;
    const CGXCOTMerchant* merchant = cot ? cot->GetMerchant(cid) : nullptr;
    if (!country || !merchant)
        return 0.0f;
    int n = static_cast<int>(merchant->level);
    if (n == 6)
        n = 26 - cot->totalLevel;
    const float share = static_cast<float>(n) / 20.0f;
    const CGXSettlement* s = GetSettlementPtr();
    // The amount booked is the merchant's share of the production level, without price, efficiency
    // or piracy. Its share must be worked out as in GetMTI, or goods and income would drift apart.
    country->BookTraded(GetProductionType(), share * (s ? s->GetProductionLevel() : 0.0f));
    return GetMTI(cid);
}

float CProvince::GetTIV() const
{
    // Sea and unsettled land answer -1, which sets them apart from a real value of 0.
    if (terrain >= kTerrainSea || (!city && !tradingPost))
        return -1.0f;
    float b;
    if (tradingPost)
        b = 1.0f;
    else if (city->isCity())
        b = static_cast<float>(city->cityLevel * 20 + 50);
    else
        b = 25.0f;
    if (city && static_cast<int>(city->fortress.level) >= 3)
        b += 1.0f;
    if (coastal)
        b += 1.0f;
    b += static_cast<float>(continent == kEurope ? tivBase * 4 : tivBase);
    if (owner) {
        b += 30.0f * owner->GetTradeEfficiency() + static_cast<float>(owner->GetNavalTech().level / 2);
    }
    b += GetTradeValue() / 5.0f;
    if (HasFacility(*this))
        b += 10.0f;
    if (cot)
        b += 10.0f * GetCOTDistance();
    if (owner) {
        const int r = owner->GetReligion();
        // The test is a range over the religion constants, so it depends on their numeric order.
        if (r >= GXRELIGION_PROTESTANT && r <= GXRELIGION_ORTHODOX)
            b += 50.0f;
        else if (r == GXRELIGION_PAGAN && !CGXCheats::_isFantasy)
            b = 0.0f;
    }
    if (continent != kEurope)
        b += 100.0f;
    return b;
}

float CProvince::GetManPower() const
{
    if (!city || city->isColony() || !owner)
        return 0.0f;
    const CProvince* capital = owner->GetCapitalProvince();
    // Manpower is lost only where both the owner area and the continent differ from the capital's;
    // an overseas province on the same continent still gives men.
    if (capital && ownerArea != capital->ownerArea && continent != capital->continent)
        return 0.0f;
    // The integer division makes city levels count in steps of three: levels 0 to 2 give 1, levels
    // 3 to 5 give 2. Manpower 8 at city level 4 makes 8 * 0.25 * 2 = 4, and a barrack raises that
    // to 9. The deductions below come after the doubling, so they cost a full 1 each.
    float m = static_cast<float>(manpower) * 0.25f * static_cast<float>(city->cityLevel / 3 + 1);
    if (HasBarrack())
        m = 2.0f * m + 1.0f;
    if (!owner->IsCultureAccepted(culture))
        m -= 1.0f;
    if (!IsNational(*owner) && GetReligion() != GXRELIGION_PAGAN && CurrentYear() - nationalismDate.year <= 9)
        m -= 1.0f;
    return m < 0.0f ? 0.0f : m;
}

int CProvince::GetWarValue() const
{
    if (!city)
        return 1;
    if (city->isColony())
        return 2;
    // Income is halved as a whole number, then the sum is truncated: income 5 and manpower 4 give
    // 2 + 2 + 1 = 5.
    int v = static_cast<int>(static_cast<float>(income / 2) + 2.0f + 0.25f * GetManPower());
    if (cot && cot->location == id)
        v += 10;
    v += static_cast<int>(city->fortress.level) / 2;
    return v;
}

namespace {

// The war exhaustion term of a province with a controller, told whether the
// province is one of the controller's national provinces and, for one that
// is not, the controller's faith (asked here when not given).
template <class Controller>
float WarExhaustionTermOf(const CProvince& p, bool national, const Faith* known, const Controller& controller)
{
    // The factor grows with distance from the controller's people: national 1, accepted and same
    // religion 1.25, one of the two wrong 1.5, both wrong 2. War exhaustion of 8 thus becomes 8,
    // 10, 12 or 16. Negative exhaustion counts as 0 and does not calm the province.
    float f;
    if (national) {
        f = 1.0f;
    } else {
        const Faith faith = known ? *known : FaithOf(p, controller);
        const bool accepted = faith.accepted;
        const bool different = faith.different;
        if (accepted && !different)
            f = 1.25f;
        else if (!accepted && different)
            f = 2.0f;
        else
            f = 1.5f;
    }
    const float v = f * static_cast<float>(controller.WarExhaustion());
    return v < 0.0f ? 0.0f : v;
}

float WarExhaustionTerm(const CProvince& p, bool national, const Faith* known = nullptr)
{
    return WarExhaustionTermOf(p, national, known, Live{*p.controller});
}

}  // namespace

float CProvince::GetWarExhaustionModifier() const
{
    if (!controller)
        return 0.0f;
    return WarExhaustionTerm(*this, IsNational(*controller));
}

namespace {

// Needs an owner, so both callers test MayRaiseUnits first. The men come from the modified tax, so
// revolt risk and blockade lower them too: a tax of 3.7 gives 3700, or 1850 outside the owner's
// national provinces.
int BuildMen(const CProvince& p)
{
    int men = static_cast<int>(p.GetProvinceTax() * 1000.0f);
    if (!p.IsNational(*p.owner))
        men /= 2;
    return men;
}

}  // namespace

bool CProvince::MayRaiseUnits() const
{
    return owner && owner == controller && !tradingPost && city && !city->isColony();
}

int CProvince::GetArmyBuildLimit() const
{
    if (!MayRaiseUnits())
        return 0;
    int men = BuildMen(*this);
    if (HasBarrack())
        men *= 2;
    // Counted in thousands and rounded down, then capped by the owner's manpower. With a barrack,
    // 1850 men become 3700 and allow 3, if the pool holds that many.
    const int limit = men / 1000;
    const int pool = static_cast<int>(owner->m_fManpower);
    return limit < pool ? limit : pool;
}

int CProvince::GetFleetBuildLimit() const
{
    if (!MayRaiseUnits())
        return 0;
    int men = BuildMen(*this);
    if (HasShipyard())
        men *= 10;
    // Ships are counted per 5000 men, with at least one wherever units may be raised. A shipyard
    // turns 3700 men into 37000, which allows 7.
    return men >= 5000 ? men / 5000 : 1;
}

// ------------------------------------------------------------ growth

namespace {

// The local term of the growth (after its floor).
float LocalGrowthTerm(const CProvince& p)
{
    // Needs an owner and a city, which both growth functions check first. A missing capital does
    // not exempt a province: the harsh local terms then apply below 5000 people.
    const CProvince* capital = p.owner->GetCapitalProvince();
    if (CGXCheats::_isFantasy || (capital && capital->continent == p.continent) || p.city->population >= 5000.0f)
        return 0.0f;
    const bool island = p.IsIsland();
    float l = 0.0f;
    if (p.climate == 4 || p.climate == 6)
        l = island ? -1.0f : -8.0f;
    if (p.continent == kAsia)
        l -= island ? 1.0f : 4.0f;
    else if (p.continent == kAfrica)
        l -= island ? 2.0f : 12.0f;
    if (!island)
        l -= 0.5f * static_cast<float>(p.wilderness);
    const float pop = p.city->population;
    // The larger the town, the less the land holds it back. A mainland African province of climate
    // 4 with wilderness 4 sums to -8 - 12 - 2 = -22; at 3000 people a third of that is left, about
    // -7.3. At 800 people nothing is taken off and the floor of -14 applies.
    if (pop > 3500.0f)
        l *= 0.25f;
    else if (pop > 2500.0f)
        l /= 3.0f;
    else if (pop > 2000.0f)
        l *= 0.5f;
    else if (pop > 1000.0f)
        l /= 1.5f;
    return l < -14.0f ? -14.0f : l;
}

bool HasEnemyOfOwner(const CProvince& p)
{
    if (!p.units)
        return false;
    // One hostile unit is enough and numbers do not matter. Empty entries and units without a
    // country are skipped before their id is read.
    for (CGXUnit* u : *p.units)
        if (u && u->GetCountry() && p.owner->IsEnemy(u->GetCountry()->GetCountryID()))
            return true;
    return false;
}

}  // namespace

float CProvince::GetPopulationGrowth() const
{
    if (!owner || !city)
        return 0.0f;
    // The start is shifted by 4, so a stability of -3 still gives +1. The conditions that follow
    // are mirrored one by one in GetPopulationGrowthString; a change to one belongs in the other.
    float g = static_cast<float>(owner->GetStability() + 4);
    if (cot) {
        if (cot->location == id)
            g += 5.0f;
        for (int i = 0; i < neighborCount; ++i)
            if (neighbors[i].id == cot->location)
                g += 2.0f;
    }
    if (HasFacility(*this))
        g += 2.0f;
    if (!city->isCity() && (CGXCheats::_isFantasy || continent != kEurope))
        g += 5.0f;
    if (HasEnemyOfOwner(*this))
        g -= 5.0f;
    if (controller != owner)
        g -= 3.0f;
    if (HasCityRights())
        g += 1.0f;
    if (city->UnderSiege())
        g -= 5.0f;
    if (looted)
        g -= 5.0f;
    return g + LocalGrowthTerm(*this);
}

const char* CProvince::GetPopulationGrowthString() const
{
    if (!owner || !city)
        return nullptr;
    s_growthText[0] = '\0';
    provtext::Append(s_growthText, "POPGRWTH_STAB", {owner->GetStability() + 4});
    if (cot) {
        if (cot->location == id)
            provtext::Append(s_growthText, "POPGRWTH_COT");
        for (int i = 0; i < neighborCount; ++i)
            if (neighbors[i].id == cot->location)
                provtext::Append(s_growthText, "POPGRWTH_COTN");
    }
    if (HasFacility(*this))
        provtext::Append(s_growthText, "POPGRWTH_MANUFACTURY");
    if (!city->isCity() && (CGXCheats::_isFantasy || continent != kEurope))
        provtext::Append(s_growthText, "POPGRWTH_COLONY");
    if (HasEnemyOfOwner(*this))
        provtext::Append(s_growthText, "POPGRWTH_ENEMY");
    if (controller != owner)
        provtext::Append(s_growthText, "POPGRWTH_OCCU");
    if (HasCityRights())
        provtext::Append(s_growthText, "POPGRWTH_CITYRIGHTS");
    if (city->UnderSiege())
        provtext::Append(s_growthText, "POPGRWTH_SIEGE");
    if (looted)
        provtext::Append(s_growthText, "POPGRWTH_LOOTED");
    const float l = LocalGrowthTerm(*this);
    // The text shows the term truncated toward zero, so -7.3 reads as -7. Being tested before the
    // cut, a term between 0 and -1 still gets a line.
    if (l < 0.0f)
        provtext::Append(s_growthText, "POPGRWTH_LOC", {static_cast<int>(l)});
    return s_growthText;
}

// ------------------------------------------------------------ texts

const char* CProvince::GetProvinceTaxString() const
{
    // Null, not an empty text, tells the caller there is no owner. GetProvinceIncomeIRO tests for
    // it before appending.
    if (!owner)
        return nullptr;
    s_taxText[0] = '\0';
    if (owner->m_nTax > 0)
        provtext::Append(s_taxText, "PROVTAX_EXC", {150});
    if (!owner->IsCultureAccepted(culture))
        provtext::Append(s_taxText, "PROVTAX_CUL", {-30});
    if (CGXReligion::IsDifferent(owner->GetReligion(), GetReligion()))
        provtext::Append(s_taxText, "PROVTAX_REL", {-30});
    if (IsOverseasForOwner())
        provtext::Append(s_taxText, "PROVTAX_SUP", {static_cast<int>(-100.0f * GetOverseasPenalty())});
    const int r = owner->GetReligion();
    const float vTax = r >= 0 && r < CGXReligion::kCount ? CGXReligion::_vTax[r] : 0.0f;
    if (vTax != 0.0f) {
        const int pct = static_cast<int>(100.0f * vTax);
        provtext::Append(s_taxText, "PROVTAX_SRE", {Sign(pct), pct});
    }
    // Each point of risk takes 5 percent: a risk of 4 shows -20. The risk is at least 0, so this
    // line can only show a loss.
    const int revolt = -5 * GetRevoltRisk();
    if (revolt != 0) {
        char line[512];
        FormatWith(line, sizeof line, "HPWREVOLT", "%s \xA7Y%s%d\xA7W percent\n",
                   {TextStrings.GetString("HPWREVOLT"), Sign(revolt), revolt});
        provtext::AppendText(s_taxText, line);
    }
    const int stab = static_cast<int>(100.0f * (owner->ModifyWithStability(1.0f) - 1.0f));
    if (stab != 0)
        provtext::Append(s_taxText, "PROVTAX_STAB", {Sign(stab), stab});
    // The total is asked from the modifier itself, not summed from the lines above. It therefore
    // stops at 0 even where those lines add up to less, and it keeps the fractions they drop.
    provtext::Append(s_taxText, "PROVTAX_TOTAL", {static_cast<int>(100.0f * GetIncomeModifier())});
    return s_taxText;
}

const char* CProvince::GetProvinceIncomeIRO() const
{
    s_incomeText[0] = '\0';
    if (!city && !tradingPost) {
        provtext::Append(s_incomeText, "PIWINC_NONE");
        return s_incomeText;
    }
    if (tradingPost)
        provtext::Append(s_incomeText, "PIWINC_TPBASEETAX", {income});
    if (city) {
        provtext::Append(s_incomeText, "PIWINC_TAX", {GetProvinceTax(), income});
        provtext::Append(s_incomeText, "PIWINC_PROD", {12.0f * GetProductionIncome()});
    }
    const float duties = GetExportDuties();
    if (duties > 0.0f)
        provtext::Append(s_incomeText, "PIWINC_EXP", {duties});
    const int fees = static_cast<int>(GetHarborFees(owner));
    if (fees > 0)
        provtext::Append(s_incomeText, "PIWINC_HARB", {fees});
    if (city) {
        const int manu = static_cast<int>(GetManufacturyIncome());
        if (manu > 0)
            provtext::Append(s_incomeText, "PIWINC_MANU", {manu});
    }
    if (piracy != 0 && (!city || city->fortress.level < 1.0f))
        provtext::Append(s_incomeText, "PIWINC_PIRATES", {piracy / 2});
    // This call fills the tax buffer and leaves the income buffer alone, so the lines already
    // written here stay intact.
    const char* tax = GetProvinceTaxString();
    if (tax)
        provtext::AppendText(s_incomeText, tax);
    return s_incomeText;
}

const char* CProvince::GetProvinceIncomeDRO() const
{
    s_incomeText[0] = '\0';
    if (GetProvinceTax() > 0.0f)
        provtext::Append(s_incomeText, "PIWINC_DELAYED1");
    if (GetProductionIncome() > 0.0f)
        provtext::Append(s_incomeText, "PIWINC_DELAYED2");
    if (GetExportDuties() > 0.0f)
        provtext::Append(s_incomeText, "PIWINC_DELAYED3");
    if (GetHarborFees(owner) > 0.0f)
        provtext::Append(s_incomeText, "PIWINC_DELAYED4");
    if (blockade)
        provtext::Append(s_incomeText, "PIWINC_DELAYED5");
    return s_incomeText;
}

const char* CProvince::GetTradeIncomeIRO() const
{
    s_incomeText[0] = '\0';
    provtext::Append(s_incomeText, "PIWTRADESHARE");
    if (piracy != 0) {
        provtext::AppendText(s_incomeText, "\n");
        provtext::Append(s_incomeText, "PIWINC_PIRATES", {piracy / 2});
    }
    if (cot && owner) {
        const CProvince* centre = cot->GetProvincePtr();
        const CProvince* capital = owner->GetCapitalProvince();
        CGXCountry* local = LocalPlayer::Country();
        if (local && centre && capital && centre->continent != capital->continent) {
            // A percentage of 1.0 takes nothing off, so it gets no line. The country of the local
            // player may be missing, which the test above rules out.
            if (local->GetOverseasIncomePercent() < 1.0f)
                provtext::Append(s_incomeText, "PIWTRADEOVERSEAS",
                                 {static_cast<int>(100.0f * local->GetOverseasIncomePercent())});
            if (local->GetBlockadedPercent() > 0.0f)
                provtext::Append(s_incomeText, "PIWTRADEBLOCKADE",
                                 {static_cast<int>(100.0f * local->GetBlockadedPercent())});
        }
    }
    return s_incomeText;
}

// ------------------------------------------------------------ revolt risk

bool CProvince::AnyNeighborHeldByRebels() const
{
    for (int i = 0; i < neighborCount; ++i) {
        const int n = neighbors[i].id;
        // A neighbour id may not name a usable province slot, so it is checked before the lookup.
        // What counts is who controls the neighbour, not who owns it.
        if (!IsValidSlot(n))
            continue;
        const CProvince& q = *GetProvince(n);
        if (q.controller && q.controller->GetCountryID() == kRebels)
            return true;
    }
    return false;
}

namespace {

// The parts of the sum that the tooltip could not easily find again. ComputeRevoltRisk fills them
// as it goes; conditions worth a fixed amount are tested afresh by the text.
struct RevoltTerms {
    int k = 0;           // religion
    int culture = 0;     // 0, 1 or 2
    int stab = 0;        // -(stability + 2)
    float exhaustion = 0.0f;
    int event = 0;
    int nationalism = 0;
    bool bankruptcy = false;
};

}  // namespace

template <class Controller>
static int ComputeRevoltRisk(const CProvince& p, RevoltTerms& t, const Faith* known, const Controller& view)
{
    const CGXCountry* c = view.Country();
    // A faith passed in must be that of the country behind the view, or religion and culture would
    // be judged by someone else's standards.
    const Faith faith = known ? *known : FaithOf(p, view);
    const int e = faith.religion;
    const float tol = e >= 0 && e < CGXReligion::kCount ? c->m_religion.tolerance[e] : 0.0f;
    // Tolerance works against the risk, cut toward zero: 3.5 gives -2.5, so -2. In a province of
    // the same religion, intolerance is doubled and tolerance halved: -2 gives 3, then 6, while 7
    // gives -6, then -3.
    int k = static_cast<int>(1.0f - tol);
    if (!faith.different) {
        if (k > 0)
            k *= 2;
        else if (k < 0)
            k /= 2;
    } else {
        // The defender's 2 goes on before the halving, so the order matters: a tolerance of 6
        // gives -5, then -3, then -1. Without it, -5 is halved to -2.
        if (view.Defender())
            k += 2;
        if (k < 0)
            k /= 2;
    }
    t.k = k;
    float r = static_cast<float>(k);
    if (!faith.accepted) {
        t.culture = view.AtWar() ? 2 : 1;
        r += static_cast<float>(t.culture);
    }
    const int stability = view.Stability();
    t.stab = -2 - stability;
    r = static_cast<float>(static_cast<int>(r - static_cast<float>(stability + 2)));
    if (p.city) {
        if (p.city->facility != 0)
            r -= 1.0f;
        if (p.city->capital)
            r -= 2.0f;
    }
    if (c != p.owner)
        r += 1.0f;
    if (p.AnyNeighborHeldByRebels())
        r += 2.0f;
    // The controller's national provinces count in two terms: asked once.
    const bool national = c->m_nationalProvinces.Contains(p.id);
    t.exhaustion = WarExhaustionTermOf(p, national, &faith, view);
    // The whole sum is cut toward zero, not the exhaustion alone. From 2, a term of 1.25 gives 3;
    // from -2 it gives -0.75, which becomes 0.
    r = static_cast<float>(static_cast<int>(r + t.exhaustion));
    if (view.Taxed())
        r += 1.0f;
    const int today = view.Year();
    if (view.BankruptThisYear(today)) {
        r += 1.0f;
        t.bankruptcy = true;
    }
    if (p.city) {
        // A bailiff's 3 points also cost 0.15 of the income modifier, set against the 1 it adds to
        // the tax base.
        if (p.city->HasImprovement(kBailiff))
            r += 3.0f;
        if (p.city->HasImprovement(kCourthouse))
            r -= 1.0f;
    }
    t.event = view.RevoltRiskModifier() + p.revoltRiskModifier;
    r += static_cast<float>(t.event);
    int n = 0;
    if (!national && e != GXRELIGION_PAGAN) {
        const int years = today - p.nationalismDate.year;
        // The term fades by decades: 3 points up to 9 years after the date, 2 up to 19, 1 up to
        // 29, then nothing. National and pagan provinces skip it.
        n = years <= 9 ? 3 : years <= 19 ? 2 : years <= 29 ? 1 : 0;
        r += static_cast<float>(n);
    }
    t.nationalism = n;
    const int risk = static_cast<int>(r);
    // Nationalism is also the floor of the result. Twelve years after the date, a sum of -3 still
    // gives a risk of 2; where nationalism is 0, the risk stops at 0.
    return risk < n ? n : risk;
}

namespace {

template <class Controller>
int RevoltRiskWith(const CProvince& p, const Faith* controllerFaith, const Controller& controller)
{
    // Trading posts and colonies do not revolt, and without an owner or controller there is nobody
    // to revolt against. The template version repeats these tests because it can be reached
    // without going through GetRevoltRisk.
    if (!p.owner || p.tradingPost || (p.city && p.city->isColony()) || !p.controller)
        return 0;
    RevoltTerms t;
    return ComputeRevoltRisk(p, t, controllerFaith, controller);
}

int RevoltRiskWith(const CProvince& p, const Faith* controllerFaith)
{
    if (!p.owner || p.tradingPost || (p.city && p.city->isColony()) || !p.controller)
        return 0;
    RevoltTerms t;
    return ComputeRevoltRisk(p, t, controllerFaith, Live{*p.controller});
}

}  // namespace

int CProvince::GetRevoltRisk() const { return RevoltRiskWith(*this, nullptr); }

const char* CProvince::GetRevoltRiskString() const
{
    // Cleared first so that a province without owner or controller returns an empty text, not null
    // as the tax and growth texts do.
    s_revoltText[0] = '\0';
    if (!owner || !controller)
        return s_revoltText;
    if (tradingPost || (city && city->isColony())) {
        provtext::Append(s_revoltText, "RRISK_TP_COL");
        return s_revoltText;
    }
    RevoltTerms t;
    ComputeRevoltRisk(*this, t, nullptr, Live{*controller});
    provtext::Append(s_revoltText, t.k < 0 ? "RRISK_RELIGION2" : "RRISK_RELIGION", {t.k});
    if (t.culture)
        provtext::Append(s_revoltText, "RRISK_CULTURE", {t.culture});
    // The term is -(stability + 2): a stability of 3 shows -5, and -3 shows +1. Zero takes the
    // second text.
    provtext::Append(s_revoltText, t.stab < 0 ? "RRISK_STAB" : "RRISK_STABP", {t.stab});
    if (GetManufacturyType() != 0)
        provtext::Append(s_revoltText, "RRISK_MANU");
    if (city && city->capital)
        provtext::Append(s_revoltText, "RRISK_CAP");
    if (controller != owner)
        provtext::Append(s_revoltText, "RRISK_OCCU");
    if (HasBailiff())
        provtext::Append(s_revoltText, "RRISK_BAILIFF");
    if (HasCourthouse())
        provtext::Append(s_revoltText, "RRISK_COURTHOUSE");
    if (AnyNeighborHeldByRebels())
        provtext::Append(s_revoltText, "RRISK_REB");
    if (static_cast<int>(t.exhaustion) > 0)
        provtext::Append(s_revoltText, "RRISK_EXHAU", {static_cast<int>(t.exhaustion)});
    if (controller->m_nTax > 0)
        provtext::Append(s_revoltText, "RRISK_WARTAXES");
    if (t.bankruptcy)
        provtext::Append(s_revoltText, "RRISK_BANKRUPTCY");
    if (t.event != 0)
        provtext::Append(s_revoltText, "RRISK_EVENT", {t.event});
    if (t.nationalism > 0)
        provtext::Append(s_revoltText, "RRISK_NATIONALISM", {t.nationalism});
    return s_revoltText;
}

bool CProvince::IsDutch() const
{
    switch (id) {
    // These are province ids. The 339 among them has nothing to do with kRebels, which is a
    // country id.
    case 337: case 338: case 339: case 340: case 377: case 378: case 379: case 380:
        return true;
    default:
        return false;
    }
}

bool CProvince::IsDutchRevolt() const
{
    // The client is tested before its event flags are read. Country slot 4 must still be empty, so
    // the answer turns false once a country exists there.
    return owner && !CGXCheats::_isFantasy && IsDutch() && gpClient && gpClient->GetEventFlag(2) &&
           !gpClient->GetEventFlag(4) && !CGXCountry::_pCountry[4] && !gGlobal.m_bDutch;
}

// Answers for whatever owned province it is asked about, outside fantasy games; whether the revolt
// is possible there at all is for IsDutchRevolt to say.
int CProvince::GetDutchRevoltRisk() const
{
    if (!owner || CGXCheats::_isFantasy)
        return 0;
    const int s = owner->GetReligion();
    const int e = GetReligion();
    int base;
    switch (s) {
    case GXRELIGION_PROTESTANT: base = 11; break;
    case GXRELIGION_REFORMED: base = 1; break;
    case GXRELIGION_COUNTERREFORM:
    case GXRELIGION_CATHOLIC: base = e == GXRELIGION_CATHOLIC ? 6 : 31; break;
    case GXRELIGION_ORTHODOX:
    case GXRELIGION_SUNNI:
    case GXRELIGION_SHIITE: base = 31; break;
    default: base = 16; break;
    }
    if (e == GXRELIGION_COUNTERREFORM)
        base -= 20;
    else if (e == GXRELIGION_CATHOLIC)
        base -= 15;
    // Adding 10 before the cut makes tolerances above -10 round down: -0.5 counts as 9, not 10. At
    // a tolerance of 0, a Catholic owner has 31 - 10 + 20 = 41 in a Reformed province, but 6 - 15
    // - 10 + 20 = 1 in a Catholic one. The result is at least 1.
    const int risk = base - static_cast<int>(owner->m_religion.tolerance[GXRELIGION_REFORMED] + 10.0f) + 20;
    return risk < 1 ? 1 : risk;
}
