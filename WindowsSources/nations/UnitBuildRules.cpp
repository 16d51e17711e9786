// What a country may raise, where, at what price and in what time. Every
// operation here is a query: none changes the country (a negative inflation
// is set to 0 by the price queries, as every price query does).
#include "nations/Country.h"

#include <algorithm>

#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "world/City.h"
#include "world/Province.h"

namespace {

// The base prices without the domestic policy: a regiment of 1000 men, ten
// pieces of artillery, or one ship.
constexpr float kInfantryPrice = 9.0f, kCavalryPrice = 21.0f, kArtilleryPrice = 30.0f, kWarshipPrice = 50.0f,
                kGalleyPrice = 10.0f, kTransportPrice = 15.0f;
// Infantry and cavalry are counted in men, artillery in pieces, and ships draw on the same
// provincial limit at 5000 points each.
constexpr int kMenPerRegiment = 1000, kPiecesPerRegiment = 10, kTroopPointsPerShip = 5000;
constexpr int kAmerica = 1;

// An id that is not on the map gives null, so callers test the result instead of the id.
CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

int Floor0(int v) { return v < 0 ? 0 : v; }

// Months have 30 days and years 12 months: 1 year, 2 months and 5 days make 14 * 30 + 5 = 425.
int DaysOf(const CDate& span) { return (span.year * 12 + span.month) * 30 + span.day; }

}  // namespace

// ------------------------------------------------------------------ prices

namespace {

// The difficulty and the kind's price summed as floats and truncated, then
// inflation on top, truncated again; never below 1.
int UnitPrice(CGXCountry& c, float kindPrice)
{
    // A kind price of 9 with a difficulty modifier of 2 gives 11; an inflation of 0.25 makes it
    // 13.75, cut to 13. Truncating twice is part of the result: adding inflation before the first
    // cut could give another price.
    const int b = static_cast<int>(static_cast<float>(c.GetDifficultyModifier()) + kindPrice);
    const float bf = static_cast<float>(b);
    const int p = static_cast<int>(c.GetInflation() * bf + bf);
    // The floor matters when a low kind price meets a negative difficulty modifier, which could
    // otherwise make a unit free or pay for itself.
    return p < 1 ? 1 : p;
}

}  // namespace

// These six take the kind's price from the domestic policy.
int CGXCountry::GetInfantryBuildCost() { return UnitPrice(*this, m_pPolicy->GetInfantryPriceModifier()); }
int CGXCountry::GetCavalryBuildCost() { return UnitPrice(*this, m_pPolicy->GetCavalryPriceModifier()); }
int CGXCountry::GetArtilleryBuildCost() { return UnitPrice(*this, m_pPolicy->GetArtilleryPriceModifier()); }
int CGXCountry::GetWarshipsBuildCost() { return UnitPrice(*this, m_pPolicy->GetWarshipsPriceModifier()); }
int CGXCountry::GetGalleysBuildCost() { return UnitPrice(*this, m_pPolicy->GetGalleysPriceModifier()); }
int CGXCountry::GetTransportsBuildCost() { return UnitPrice(*this, m_pPolicy->GetTransportsPriceModifier()); }
// Unmodified means without the policy only: difficulty and inflation still count, as they are
// added in UnitPrice.
int CGXCountry::GetInfantryBuildUnmodifiedCost() { return UnitPrice(*this, kInfantryPrice); }
int CGXCountry::GetCavalryBuildUnmodifiedCost() { return UnitPrice(*this, kCavalryPrice); }
int CGXCountry::GetArtilleryBuildUnmodifiedCost() { return UnitPrice(*this, kArtilleryPrice); }
int CGXCountry::GetWarshipsBuildUnmodifiedCost() { return UnitPrice(*this, kWarshipPrice); }
int CGXCountry::GetGalleysBuildUnmodifiedCost() { return UnitPrice(*this, kGalleyPrice); }
int CGXCountry::GetTransportsBuildUnmodifiedCost() { return UnitPrice(*this, kTransportPrice); }

// At a price of 9, an order of 1500 infantry costs 13.5 here, while CanAffordArmy counts it as one
// regiment and asks for 9.
float CGXCountry::GetBuildArmyCost(int infantry, int cavalry, int artillery)
{
    // Integer products divided in floating point: a part of a regiment is
    // priced pro rata.
    return static_cast<float>(GetInfantryBuildCost() * infantry) / 1000.0f +
           static_cast<float>(GetCavalryBuildCost() * cavalry) / 1000.0f +
           static_cast<float>(GetArtilleryBuildCost() * artillery) / 10.0f;
}

float CGXCountry::GetBuildFleetCost(int warships, int galleys, int transports)
{
    return static_cast<float>(GetWarshipsBuildCost() * warships) +
           static_cast<float>(GetGalleysBuildCost() * galleys) +
           static_cast<float>(GetTransportsBuildCost() * transports);
}

// Rests on integer division: 2500 infantry are 2 regiments, and the last 500 men add no cost. An
// order below one regiment of each kind passes unless the treasury is in debt.
bool CGXCountry::CanAffordArmy(int infantry, int cavalry, int artillery)
{
    // Nothing asked costs nothing: the prices need not be worked out.
    if (infantry / kMenPerRegiment == 0 && cavalry / kMenPerRegiment == 0 && artillery / kPiecesPerRegiment == 0)
        return 0.0f <= m_fTreasury;
    // Whole regiments only.
    const int cost = (cavalry / kMenPerRegiment) * GetCavalryBuildCost() +
                     (artillery / kPiecesPerRegiment) * GetArtilleryBuildCost() +
                     (infantry / kMenPerRegiment) * GetInfantryBuildCost();
    return static_cast<float>(cost) <= m_fTreasury;
}

bool CGXCountry::CanAffordFleet(int warships, int galleys, int transports)
{
    const int cost = galleys * GetGalleysBuildCost() + transports * GetTransportsBuildCost() +
                     warships * GetWarshipsBuildCost();
    // An empty fleet costs 0 and so fails only when the treasury is below 0.
    return static_cast<float>(cost) <= m_fTreasury;
}

// ------------------------------------------------------------------ times

CDate CGXCountry::GetInfantryBuildTime() const { return CDate(0, 2, 0); }
CDate CGXCountry::GetCavalryBuildTime() const { return CDate(0, 3, 0); }
CDate CGXCountry::GetArtilleryBuildTime() const { return CDate(0, 4, 0); }
// The only time that is not fixed: each naval era adds a month, so era 3 gives 12 months, or 360
// days through DaysOf.
CDate CGXCountry::GetWarshipsBuildTime() const { return CDate(0, 9 + GetNavalEra(), 0); }
CDate CGXCountry::GetGalleysBuildTime() const { return CDate(0, 5, 0); }
CDate CGXCountry::GetTransportsBuildTime() const { return CDate(0, 6, 0); }

// The kinds are added up, but their numbers do not matter: 1000 or 10000 infantry take 60 days,
// and infantry with artillery takes 180. The figures equal the 2, 3 and 4 months given above and
// must change together with them.
int CGXCountry::GetBuildTime(const SLandForce& force) const
{
    int days = 0;
    if (force.infantry > 0)
        days += 60;
    if (force.cavalry > 0)
        days += 90;
    if (force.artillery > 0)
        days += 120;
    return days;
}

int CGXCountry::GetBuildTime(const SNavalForce& force) const
{
    int days = 0;
    // Warships go through DaysOf because their time depends on the era; the 150 and 180 days below
    // are the fixed 5 and 6 months of galleys and transports.
    if (force.warships > 0)
        days += DaysOf(GetWarshipsBuildTime());
    if (force.galleys > 0)
        days += 150;
    if (force.transports > 0)
        days += 180;
    return days;
}

// ------------------------------------------------------------------ permission

bool CGXCountry::OverseasRuleForbids() const
{
    const CProvince* capital = GetCapitalProvince();
    // A country without a capital province is not held back. One with its capital in America needs
    // m_nWhiteman of at least 5 before it may raise cavalry or ships; infantry and artillery do
    // not ask this rule.
    return capital && capital->continent == kAmerica && m_nWhiteman <= 4;
}

// The forms without a province say whether the country may raise the kind at all. The forms with a
// province, further down, build on them and add room and money.
int CGXCountry::CanBuildInfantry() { return 1; }
int CGXCountry::CanBuildCavalry() { return OverseasRuleForbids() ? 0 : 1; }
int CGXCountry::CanBuildArtillery() { return m_pTechnology->MayBuildArtillery() ? 1 : 0; }
int CGXCountry::CanBuildWarships() { return OverseasRuleForbids() ? 0 : 1; }
int CGXCountry::CanBuildGalleys() { return OverseasRuleForbids() ? 0 : 1; }
int CGXCountry::CanBuildTransports()
{
    return !OverseasRuleForbids() && m_pTechnology->MayBuildTransports() ? 1 : 0;
}

// ------------------------------------------------------------------ availability

namespace {

// The province's limit with a barrack's doubling, in regiments, bounded by
// the manpower pool.
int LandRegiments(CGXCountry& c, int province, bool divideFirst)
{
    // With a limit of 2500 and a barrack, dividing first gives 2 * 2 = 4 regiments and doubling
    // first gives 5000 / 1000 = 5. Without a barrack both ways give 2.
    const int limit = c.GetProvincialLimit(province);
    const CProvince* p = MapProvince(province);
    const bool barrack = p && p->HasBarrack();
    int cap;
    if (divideFirst)
        cap = (limit / kMenPerRegiment) * (barrack ? 2 : 1);
    else
        cap = (barrack ? 2 * limit : limit) / kMenPerRegiment;
    const int manpower = static_cast<int>(c.m_fManpower);
    // What is already used comes off after the smaller of manpower and limit is taken: manpower 3,
    // a cap of 5 and 2000 used leave 1. The result can be negative, so the callers pass it through
    // Floor0.
    return std::min(manpower, cap) - c.GetProvincialLimitAlreadyUsed(province) / kMenPerRegiment;
}

int Ships(CGXCountry& c, int province)
{
    int limit = c.GetProvincialLimit(province);
    const CProvince* p = MapProvince(province);
    // A shipyard multiplies the limit by 10 before it is turned into ships: 1200 becomes 12000,
    // enough for 2.
    if (p && p->HasShipyard())
        limit *= 10;
    // A limit that is small but not 0 is raised to one ship's worth. A limit of 0 stays 0 and
    // gives no ship.
    if (limit >= 1 && limit < kTroopPointsPerShip)
        limit = kTroopPointsPerShip;
    // Once a province with room for a single ship has used even one point, the division yields 0.
    return Floor0((limit - c.GetProvincialLimitAlreadyUsed(province)) / kTroopPointsPerShip);
}

}  // namespace

int CGXCountry::GetAvailableInfantry(int province)
{
    // Regiments are turned back into men, so the result is a multiple of 1000.
    return Floor0(LandRegiments(*this, province, true) * kMenPerRegiment);
}

int CGXCountry::GetAvailableCavalry(int province)
{
    return Floor0(LandRegiments(*this, province, false) * kMenPerRegiment);
}

int CGXCountry::GetAvailableArtillery(int province)
{
    // Artillery asks the technology first, so the number is 0 whatever room the province has. The
    // other kinds leave permission to their CanBuild queries.
    if (!CanBuildArtillery())
        return 0;
    // The unit is pieces, so 3 regiments give 30.
    return Floor0(LandRegiments(*this, province, false) * kPiecesPerRegiment);
}

// The three ship kinds share one calculation and get the same number for a province.
int CGXCountry::GetAvailableWarships(int province) { return Ships(*this, province); }
int CGXCountry::GetAvailableGalleys(int province) { return Ships(*this, province); }
int CGXCountry::GetAvailableTransports(int province) { return Ships(*this, province); }

// ------------------------------------------------------------------ single kinds

namespace {

// Cutting off the treasury's fraction does not change the answer, since prices are whole and at
// least 1: 20.9 pays 20 but not 21.
bool Pays(const CGXCountry& c, int price) { return static_cast<int>(c.m_fTreasury) >= price; }

bool HasCityAndPort(int province)
{
    const CProvince* p = MapProvince(province);
    return p && p->hasCity && p->port;
}

}  // namespace

int CGXCountry::CanBuildInfantry(int province)
{
    // The call without an argument is the country-wide overload. The price tested is that of one
    // regiment, not of everything available.
    return CanBuildInfantry() && GetAvailableInfantry(province) >= 1 && Pays(*this, GetInfantryBuildCost());
}

int CGXCountry::CanBuildCavalry(int province)
{
    return CanBuildCavalry() && GetAvailableCavalry(province) >= 1 && Pays(*this, GetCavalryBuildCost());
}

int CGXCountry::CanBuildArtillery(int province)
{
    return CanBuildArtillery() && GetAvailableArtillery(province) >= 1 && Pays(*this, GetArtilleryBuildCost());
}

int CGXCountry::CanBuildWarships(int province)
{
    // Ships need a city and a port in the province on top of the tests that land units pass.
    return CanBuildWarships() && HasCityAndPort(province) && GetAvailableWarships(province) >= 1 &&
           Pays(*this, GetWarshipsBuildCost());
}

int CGXCountry::CanBuildGalleys(int province)
{
    return CanBuildGalleys() && HasCityAndPort(province) && GetAvailableGalleys(province) >= 1 &&
           Pays(*this, GetGalleysBuildCost());
}

int CGXCountry::CanBuildTransports(int province)
{
    return CanBuildTransports() && HasCityAndPort(province) && GetAvailableTransports(province) >= 1 &&
           Pays(*this, GetTransportsBuildCost());
}

// ------------------------------------------------------------------ whole orders

int CGXCountry::CanBuildArmy(int province, int infantry, int cavalry, int artillery)
{
    CProvince* p = MapProvince(province);
    // The province must be on the map, owned and controlled by this country, have a city and not
    // be under siege; an occupied province fails even for its owner.
    if (!p || p->owner != this || !p->hasCity || p->UnderSiege() || p->controller != this)
        return 0;
    // Nothing asked (the computer players ask so of every barrack they might
    // lend): the treasury's test alone remains, as the rules below give it.
    if (infantry == 0 && cavalry == 0 && artillery == 0)
        return 0.0f <= m_fTreasury ? 1 : 0;
    const bool any = infantry > 0 || cavalry > 0 || artillery > 0;
    if (any) {
        // One kind that can be raised here by itself is enough, and it need not be one that was
        // asked for. The kinds asked for are measured against their own numbers further down.
        const bool oneKind = (CanBuildInfantry() && GetAvailableInfantry(province) > 0 &&
                              Pays(*this, GetInfantryBuildCost())) ||
                             (CanBuildCavalry() && GetAvailableCavalry(province) > 0 &&
                              Pays(*this, GetCavalryBuildCost())) ||
                             (CanBuildArtillery() && GetAvailableArtillery(province) > 0 &&
                              Pays(*this, GetArtilleryBuildCost()));
        if (!oneKind)
            return 0;
    }
    // The test above covers one regiment's price only; this one covers the whole order.
    if (!CanAffordArmy(infantry, cavalry, artillery))
        return 0;
    // What is available is never below 0, so a kind not asked for is not
    // looked at (the look costs the province's tax and revolt risk).
    if ((infantry > 0 && infantry > GetAvailableInfantry(province)) ||
        (cavalry > 0 && cavalry > GetAvailableCavalry(province)) ||
        (artillery > 0 && artillery > GetAvailableArtillery(province)))
        return 0;
    // A province raises one order at a time: any use of its limit refuses a new one, even where
    // room is left.
    if (any && GetProvincialLimitAlreadyUsed(province) > 0)
        return 0;
    return 1;
}

int CGXCountry::CanBuildFleet(int province, int warships, int galleys, int transports)
{
    CProvince* p = MapProvince(province);
    if (!p || p->UnderSiege() || !p->hasCity || p->owner != this || p->controller != this)
        return 0;
    // Each of these queries includes the port and the price of one ship, so a province without a
    // port ends here. An empty order is not let through early, as it is for an army.
    if (!CanBuildWarships(province) && !CanBuildGalleys(province) && !CanBuildTransports(province))
        return 0;
    if (GetProvincialLimitAlreadyUsed(province) > 0)
        return 0;
    // Asking for warships serves all three kinds, because their numbers come from the same
    // calculation.
    const int ships = GetAvailableWarships(province);
    if (warships > ships || galleys > ships || transports > ships)
        return 0;
    return CanAffordFleet(warships, galleys, transports) ? 1 : 0;
}
