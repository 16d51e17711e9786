// Manufactories, city improvements and fortresses: which may be started,
// their prices and times, the handlers that start, finish and take them
// away, the works under way in a province and its recruitment limit.
#include <cmath>

#include "military/NavalUnit.h"
#include "nations/Country.h"
#include "sound/Sound.h"
#include "session/EventRouting.h"
#include "session/EventTypes.h"
#include "session/Game.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "session/Timer.h"
#include "world/Cheats.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/TradingPost.h"

namespace {

// Kinds of construction markers (UnitAction).
enum : int {
    kActionFortress = 3,
    kActionArmy = 6,
    kActionFleet = 7,
    kActionTradingPost = 8,
    kActionColony = 9,
    kActionManufactory = 10,
    kActionShipyard = 12,
    kActionFleetAtShipyard = 13,
    kActionBarrack = 14,
    kActionImprovement = 15,
};
// Map-mode masks of the markers.
constexpr int kMaskManufactory = 8, kMaskBuilding = 16;
// Expense kinds.
constexpr int kExpenseFortress = 4, kExpenseManufactory = 12;
constexpr int kFinishedSound = 60;
constexpr int kBuildingVP = 4;  // base victory points: establishment

CDate InMonths(int months)
{
    CDate d = Today();
    d.AddMonths(months);
    return d;
}

// Null for an id off the map, so callers test one pointer for both a bad id and a missing
// province.
CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

CGXCity* CityOf(int province)
{
    CProvince* p = CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
    return p ? p->city : nullptr;
}

// Looks for a construction marker in the province whose kind satisfies match. An invalid slot has
// no markers and answers false.
bool HasMarker(int province, bool (*match)(int action))
{
    CProvince* p = CProvince::IsValidSlot(province) ? CProvince::GetProvince(province) : nullptr;
    if (!p)
        return false;
    for (auto it = p->constructions.Begin(); !it.IsEnd(); it = it.Next())
        if (match((*it)->action))
            return true;
    return false;
}

// The price with inflation, cut to a whole amount.
float Whole(CGXCountry& c, float base) { return std::trunc(base * (1.0f + c.GetInflation())); }

}  // namespace

// ----------------------------------------------------------- works under way

int CGXCountry::IsImprovingCity(int province)
{
    // Names the kinds that do not count: units being raised, trading posts and colonies. Any other
    // marker does, so a fortress, a manufactory and an improvement each keep the others from
    // starting, and a new marker kind blocks them too unless it is added to this list.
    return HasMarker(province, [](int a) {
        return a != kActionArmy && a != kActionFleet && a != kActionFleetAtShipyard && a != kActionTradingPost &&
               a != kActionColony;
    });
}

int CGXCountry::IsBuildingShipyard(int province)
{
    return HasMarker(province, [](int a) { return a == kActionShipyard; });
}

int CGXCountry::IsBuildingBarrack(int province)
{
    return HasMarker(province, [](int a) { return a == kActionBarrack; });
}

// ------------------------------------------------------------- who plays

bool CGXCountry::IsHumanPlayed() const
{
    const CGXCountryID id = GetCountryID();
    // The range test comes first because the id indexes gCountryControl. Control values 1 and 2
    // both count as human.
    return id >= 0 && id < kSlots && (gCountryControl[id] == 1 || gCountryControl[id] == 2);
}

// Without settings the answer is 2, the level at which GetManufactoryCost adds nothing to a
// human's price.
int CGXCountry::GetDifficulty() { return gpSettings ? gpSettings->GetWord(CSettings::kWordDifficulty) : 2; }

// ------------------------------------------------------------- manufactories

CDate CGXCountry::GetManufactoryTime(int)
{
    CDate span;
    span.ConvertFromDays(720);
    return span;
}

// How many manufactories a country may have before GetManufactoryCost adds its surcharge. It grows
// with the years since 1520: one for each 20, plus a share f of one for each 60, cut toward zero.
// In 1640 y is 120, so most countries get 6 + 1 = 7, country 1 gets 8, and countries 7, 8 and 10
// get 5. From 1700 country 7 loses its penalty. The result is at least 2, which also covers years
// before 1520.
int CGXCountry::GetMaximumSafeManufacturies() const
{
    int y = Today().year - 1520;
    if (y < 0)
        y = 0;
    const CGXCountryID id = GetCountryID();
    float f = 0.5f;
    if (id == 1)
        f = 1.0f;
    else if (id == 7)
        f = y < 180 ? -0.5f : -0.0f;
    else if (id == 8 || id == 10)
        f = -0.5f;
    const int safe = y / 20 + static_cast<int>(f * static_cast<float>(y) / 60.0f);
    return safe < 2 ? 2 : safe;
}

// Builds the price in steps of 50, then adds inflation. Kind 0 with no ruler and no manufactories
// gives (15 * 17 + 30 + 400) / 50 = 13 after the integer division, so 650 for a computer country.
// If one of kind 0 already stands, the sum grows by 100 and the count by one step: 15 + 1 = 16, or
// 800.
float CGXCountry::GetManufactoryCost(int, CGXProductionFacility kind)
{
    int p = 15, q = 30, r = 0;
    if (kind == 1) {
        p = 25;
        q = 50;
    } else if (kind == 2 || kind == 3) {
        r = 20;
    } else if (kind == 5) {
        p = 10;
        q = 20;
    }
    // Works still being built count like finished ones, so each order raises the price of the next
    // before the first is done.
    const int n = m_nManufactories + m_nManufactoriesBuilding;
    const int safe = GetMaximumSafeManufacturies();
    // Each manufactory beyond the safe number adds 100, two price steps, on top of the 100 for
    // each one of the same kind.
    int e = n > safe ? (n - safe) * 100 : 0;
    if (kind >= 0 && kind <= 5)
        e += 100 * m_anManufactories[kind];
    if (e < 0)
        e = 0;
    // An able ruler lowers the factor. A country without one pays as if its ADM were 3.
    const int m = m_pMonarch || hasMonarch ? 20 - GetADM() : 17;
    int v = (e + p * m + q + r + 400) / 50;
    if (n > 0)
        v += n;
    // Difficulty touches only human players here: level 4 adds two steps, or 100 before inflation,
    // and level 1 takes one off.
    if (IsHumanPlayed())
        v += GetDifficulty() - 2;
    // The floor is 200 before inflation, so a strong ruler or an easy game cannot push the price
    // lower.
    const float price = v > 3 ? 50.0f * static_cast<float>(v) : 200.0f;
    return Whole(*this, price);
}

// Judges the place alone: held and controlled by this country, with a full city that is not
// besieged and can take a facility. Price, technology and other works are left to
// CanBuildFacility.
int CGXCountry::IsPotentialFacility(int province) const
{
    CProvince* p = MapProvince(province);
    if (!p || p->owner != this || p->controller != this || !p->city)
        return 0;
    const CGXCity& city = *p->city;
    return !city.isColony() && !city.UnderSiege() && city.CanBuildProductionFacility() ? 1 : 0;
}

int CGXCountry::CanBuildFacility(int province, CGXProductionFacility kind)
{
    if (IsImprovingCity(province))
        return 0;
    const CGXTechnologyBase& t = *m_pTechnology;
    // Kinds 1 to 5 each need their own technology; kind 0 needs none.
    switch (kind) {
    case 1: if (!t.MayBuildFineArts()) return 0; break;
    case 2: if (!t.MayBuildWeaponsManufactury()) return 0; break;
    case 3: if (!t.MayBuildNavalSupplies()) return 0; break;
    case 4: if (!t.MayBuildRefinery()) return 0; break;
    case 5: if (!t.MayBuildGoods()) return 0; break;
    default: break;
    }
    if (IsPotentialFacility(province) != 1)
        return 0;
    return m_fTreasury >= GetManufactoryCost(province, kind) ? 1 : 0;
}

// --------------------------------------------------------- city improvements

int CGXCountry::CanGetImprovement(int province, GXCityImprovement kind) const
{
    CProvince* p = MapProvince(province);
    if (!p || p->owner != this || !p->city || kind < 0 || kind >= kCityImprovements)
        return 0;
    // Asks only whether the city lacks the improvement and meets its local needs. Price,
    // technology, siege and control are tested in CanBuildImprovement, so a yes here does not mean
    // that work can start. Kind 4 needs kind 2 in place first.
    const CGXCity& city = *p->city;
    switch (kind) {
    case 0: return p->port && !city.HasImprovement(0);
    case 4: return city.HasImprovement(2) && !city.HasImprovement(4);
    default: return !city.HasImprovement(kind);
    }
}

float CGXCountry::GetShipyardPrice()
{
    // Shipyards under way count too: with one built and one in progress the next costs 1200 before
    // inflation.
    return Whole(*this, 1000.0f + 100.0f * static_cast<float>(m_nShipyards + m_nShipyardsBuilding));
}

float CGXCountry::GetBarrackPrice()
{
    return Whole(*this, 1000.0f + 250.0f * static_cast<float>(m_nBarracks + m_nBarracksBuilding));
}

float CGXCountry::GetBailiffPrice()
{
    const float v = 50.0f * (1.0f + GetInflation());
    // A computer country pays a quarter, and the cut to a whole amount comes last: without
    // inflation 12.5 becomes 12, against 50 for a human.
    return std::trunc(IsHumanPlayed() ? v : v * 0.25f);
}

float CGXCountry::GetCityRightPrice() { return Whole(*this, 100.0f); }

float CGXCountry::GetCourthousePrice() { return Whole(*this, 100.0f); }

int CGXCountry::CanBuildImprovement(int province, GXCityImprovement kind)
{
    CProvince* p = MapProvince(province);
    if (!p || p->owner != this || p->controller != this || !p->city)
        return 0;
    const CGXCity& city = *p->city;
    // The range check on kind must stay ahead of the switch, whose default branch takes whatever
    // is left to be kind 4.
    if (city.isColony() || city.UnderSiege() || IsImprovingCity(province) || kind < 0 || kind >= kCityImprovements)
        return 0;
    const CGXTechnologyBase& t = *m_pTechnology;
    switch (kind) {
    case 0:
        // A shipyard needs a port and also a province income of at least 6.
        return t.MayBuildShipyards() && p->port && GetShipyardPrice() <= m_fTreasury && !city.HasImprovement(0) &&
               p->income >= 6;
    case 1: {
        if (!t.MayBuildConscriptionCenter() || city.HasImprovement(1) || GetBarrackPrice() > m_fTreasury)
            return 0;
        CProvince* capital = GetCapitalProvince();
        if (!capital)
            return 0;
        // The place must share the capital's land area or its continent. Either area may be null,
        // and the test of here keeps two nulls from passing as the same area; the continent then
        // decides.
        const CGXLandArea* here = p->ownerArea ? p->ownerArea->GetLandArea() : nullptr;
        const CGXLandArea* home = capital->ownerArea ? capital->ownerArea->GetLandArea() : nullptr;
        return (here && here == home) || p->continent == capital->continent;
    }
    case 2: return t.MayBuildBailiff() && GetBailiffPrice() <= m_fTreasury && !city.HasImprovement(2);
    case 3: return t.MayBuildCityRights() && GetCityRightPrice() <= m_fTreasury && !city.HasImprovement(3);
    default:
        return t.MayBuildCourthouse() && GetCourthousePrice() <= m_fTreasury && city.HasImprovement(2) &&
               !city.HasImprovement(4);
    }
}

// ---------------------------------------------------------------- fortresses

int CGXCountry::GetMaxFortressLevel() const
{
    // Tested from the highest level down, so the best technology wins. Level 1 needs none.
    const CGXTechnologyBase& t = *m_pTechnology;
    if (t.MayBuildFortressLevel6())
        return 6;
    if (t.MayBuildFortressLevel5())
        return 5;
    if (t.MayBuildFortressLevel4())
        return 4;
    if (t.MayBuildFortressLevel3())
        return 3;
    if (t.MayBuildFortressLevel2())
        return 2;
    return 1;
}

int CGXCountry::GetTotalFortressLevels() const
{
    int total = 0;
    // Each city's level is cut to a whole number before it is added, so levels 2.5 and 1.5 make 3,
    // not 4.
    for (auto it = m_cities.Begin(); !it.IsEnd(); it = it.Next())
        total += static_cast<int>((*it)->fortress.GetLevel());
    return total;
}

// The price of going up one level from the present one. Level 2 costs 300; with no inflation and a
// policy modifier of -20 that is 240 for a human, and 120, 96 or 80 for a computer country at
// difficulty 2, 3 or 4. Without a city the answer is 0, which any treasury can meet, so a caller
// must check for the city itself, as CanExpandFortress does.
float CGXCountry::GetFortressCost(int province)
{
    CGXCity* city = CityOf(province);
    if (!city)
        return 0.0f;
    float base = 100.0f;
    switch (static_cast<int>(city->fortress.GetLevel())) {
    case 1: base = 200.0f; break;
    case 2: base = 300.0f; break;
    case 3: base = 500.0f; break;
    case 4: base = 1000.0f; break;
    case 5: base = 2000.0f; break;
    default: break;
    }
    float v = base * (1.0f + GetInflation());
    // Rounded down before the computer's discount, so a discounted price may still carry a
    // fraction.
    v = std::floor(v + v * static_cast<float>(m_pPolicy->GetFortressCostModifier()) * 0.01f);
    if (!IsHumanPlayed()) {
        switch (GetDifficulty()) {
        case 4: v /= 3.0f; break;
        case 3: v /= 2.5f; break;
        default: v /= 2.0f; break;
        }
    }
    return v;
}

int CGXCountry::CanExpandFortress(int province)
{
    CProvince* p = MapProvince(province);
    if (!p || p->owner != this || p->controller != this || !p->city)
        return 0;
    const CGXCity& city = *p->city;
    if (city.UnderSiege() || city.isColony() || city.fortress.increase)
        return 0;
    if (GetFortressCost(province) > m_fTreasury || IsImprovingCity(province))
        return 0;
    const int level = static_cast<int>(city.fortress.GetLevel());
    // Technology and province income both cap the level: going from 3 to 4 takes an income above 3
    // as well as the technology for level 4.
    return level < GetMaxFortressLevel() && level < p->income ? 1 : 0;
}

// --------------------------------------------------------- recruitment limit

int CGXCountry::GetProvincialLimit(int province) const
{
    CProvince* p = MapProvince(province);
    if (!p || p->tradingPost || p->hasTradingPost || !p->city)
        return 0;
    // A thousand men for each point of province tax, halved outside national provinces: a tax of
    // 5.5 gives 5500 or 2750. A colony gives none, and the fantasy cheat lifts the halving.
    int l = static_cast<int>(p->GetProvinceTax() * 1000.0f);
    if (p->city->isColony())
        l = 0;
    return IsNationalProvince(province) || CGXCheats::_isFantasy ? l : l / 2;
}

// Counts only units still being raised in the province; those already in the field take up none of
// its limit.
int CGXCountry::GetProvincialLimitAlreadyUsed(int province)
{
    if (!CProvince::IsMapProvince(province))
        return 0;
    int used = 0;
    for (auto it = m_unitsUnderDevelopment.Begin(); !it.IsEnd(); it = it.Next())
        if ((*it)->GetLocation() == province)
            used += (*it)->GetTroopPoints();
    return used;
}

// ------------------------------------------------------------------ handlers

int CGXCountry::handleBuildFacility(CGXBuildFacilityEvent* e)
{
    const CGXBuildFacilityEventData& d = *e->GetData();
    CGXCity* city = CityOf(d.province);
    // The cost and the ready date come from the event and are not worked out again here, so every
    // machine that handles it books the same sum and shows the same date.
    AddExpense(kExpenseManufactory, d.cost);
    if (city) {
        city->StartBuildFacility(d.facility);
        city->facilityDate = d.readyDate;
    }
    AddConstruction(kActionManufactory, d.province, d.readyDate, kMaskManufactory, d.construction);
    m_baseVP.Add(kBuildingVP, 1.0f);
    // Only the host schedules the completion; if each machine did, the same work would be finished
    // several times over.
    if (CGXGame::IsHost()) {
        auto* done = new CGXProvEvent(_CGXEVT_BUILD_FACILITY_, GetID());
        done->GetData()->province = d.province;
        ScheduleGlobalEvent(done, d.readyDate);
    }
    RefreshKnowledge();
    RefreshWindows();
    return 3;
}

int CGXCountry::handleFinishedBuildFacility(CGXProvEvent* e)
{
    if (CGXCity* city = CityOf(e->GetData()->province))
        city->FinishBuildFacility();
    RefreshKnowledge();
    return 3;
}

// Touches neither treasury nor city, since this class books the expense only when a start is
// handled.
int CGXCountry::handleBuildFacilityFailed(CGXBuildEvent*)
{
    RefreshWindows();
    return 3;
}

int CGXCountry::handleDestroyFacility(CGXProvEvent* e)
{
    if (CGXCity* city = CityOf(e->GetData()->province))
        city->DestroyProductionFacility();
    return 3;
}

int CGXCountry::handleStartBuildingImprovement(CGXImprovementEvent* e)
{
    const CGXImprovementEventData& d = *e->GetData();
    struct Row {
        int months;
        float (CGXCountry::*price)();
        int action;
    };
    // Indexed by improvement kind, so the rows must keep that order. Prices are member functions
    // because they depend on the country's inflation and on what it has built when the work
    // starts. The last three kinds share one marker, and only the city's
    // improvementUnderConstruction tells them apart.
    static const Row kRows[kCityImprovements] = {
        {36, &CGXCountry::GetShipyardPrice, kActionShipyard},
        {24, &CGXCountry::GetBarrackPrice, kActionBarrack},
        {12, &CGXCountry::GetBailiffPrice, kActionImprovement},
        {24, &CGXCountry::GetCityRightPrice, kActionImprovement},
        {24, &CGXCountry::GetCourthousePrice, kActionImprovement},
    };
    if (d.improvement < 0 || d.improvement >= kCityImprovements) {
        // No start request carries another kind; one that does changes nothing.
        return 3;
    }
    const Row& row = kRows[d.improvement];
    const CDate end = InMonths(row.months);
    // The price is taken before the new marker is added, so the work under way cannot count toward
    // its own price.
    AddExpense(kExpenseManufactory, (this->*row.price)());
    AddConstruction(row.action, d.province, end, kMaskBuilding, d.construction);
    if (CGXCity* city = CityOf(d.province)) {
        city->improvementUnderConstruction = d.improvement;
        city->improvementDate = end;
    }
    if (CGXGame::IsHost()) {
        auto* done = new CGXImprovementEvent(_CGXEVT_FINISH_BUILD_IMPROVEMENT_, GetID());
        done->GetData()->province = d.province;
        done->GetData()->improvement = d.improvement;
        // The finishing event carries the same construction id that the marker was given, which
        // ties it to this piece of work.
        done->GetData()->construction = d.construction;
        done->GetData()->country = GetCountryID();
        ScheduleGlobalEvent(done, end);
    }
    RefreshKnowledge();
    return 3;
}

int CGXCountry::handleFinishBuildingImprovement(CGXImprovementEvent* e)
{
    const CGXImprovementEventData& d = *e->GetData();
    if (IsLocal())
        PlaySoundSlot(kFinishedSound);
    CGXCity* city = CityOf(d.province);
    // The kind comes from the event and indexes the array, so it is checked again here. Setting
    // the mark twice changes nothing.
    if (city && d.improvement >= 0 && d.improvement < kCityImprovements)
        city->improvements[d.improvement] = 1;
    return 3;
}

int CGXCountry::handleLoseImprovement(CGXImprovementEvent* e)
{
    const CGXImprovementEventData& d = *e->GetData();
    CGXCity* city = CityOf(d.province);
    // Clears the named improvement only: losing kind 2 leaves a kind 4 that was built on it
    // standing.
    if (city && d.improvement >= 0 && d.improvement < kCityImprovements)
        city->improvements[d.improvement] = 0;
    return 3;
}

int CGXCountry::handleStartExpandingFortress(CGXExpandFortressEvent* e)
{
    const CGXExpandFortressEventData& d = *e->GetData();
    const CDate end = InMonths(12);
    AddConstruction(kActionFortress, d.province, end, kMaskBuilding, d.construction);
    // Charged at the level the fortress has now, since the level rises only when the work ends: a
    // level 2 fortress pays the 300 rate to reach 3.
    AddExpense(kExpenseFortress, GetFortressCost(d.province));
    if (CGXCity* city = CityOf(d.province)) {
        // While this is set CanExpandFortress refuses another expansion; handleExpandFortress
        // clears it.
        city->fortress.increase = 1;
        city->fortress.increaseDate = end;
    }
    if (CGXGame::IsHost()) {
        auto* done = new CGXExpandFortressEvent(_CGXEVT_EXPAND_FORTRESS_, GetID());
        done->GetData()->province = d.province;
        done->GetData()->construction = d.construction;
        done->GetData()->country = GetCountryID();
        ScheduleGlobalEvent(done, end);
    }
    return 3;
}

int CGXCountry::handleExpandFortress(CGXExpandFortressEvent* e)
{
    if (CGXCity* city = CityOf(e->GetData()->province)) {
        // Adds one level without testing a cap. The limits were judged by CanExpandFortress, and a
        // fraction in the level is kept.
        city->fortress.SetLevel(city->fortress.GetLevel() + 1.0f);
        city->fortress.increase = 0;
    }
    return 3;
}
