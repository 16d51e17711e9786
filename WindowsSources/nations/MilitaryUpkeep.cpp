// What armies and fleets cost each month, how large they may grow before the
// upkeep of the excess rises five-fold, the manpower pool and its monthly
// ceiling, and the share of home ports under blockade. Runs on every machine
// and draws no random numbers.
#include "nations/Country.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Elements/Logging.h"
#include "foundation/TextFormat.h"
#include "session/Game.h"
#include "world/Global.h"
#include "session/GlobalHelpers.h"
#include "session/Settings.h"
#include "world/Alliance.h"
#include "world/City.h"
#include "world/Ledger.h"
#include "world/Province.h"

// Works out what a country's forces cost and how many it can keep. A unit's core cost times its
// number, plus an extra charge above the limit, gives the upkeep that PayTroopMaintenance books
// under two headings. The limits come from MenOf and ShipsOf, which also feed the explanation
// strings. CalcMaxManPower sets the manpower ceiling, which caps AddManPower and is one of the
// terms of the men limit, so a stale ceiling makes that limit stale too.
HX_FILE_LOGGER(s_log);

// One buffer for all countries: a string returned by either explanation method is overwritten by
// the next call, so callers must use or copy it first.
char CGXCountry::yearly[2048] = "";

namespace {

constexpr int kExpenseArmyMaintenance = 0;  // "EXPENSEAM"
constexpr int kExpenseFleetMaintenance = 1;  // "EXPENSEFM"
constexpr int kGoodsOfMen = 6, kGoodsOfShips = 11;
constexpr int kManufactoryOfMen = 2, kManufactoryOfShips = 3;

// A computer country pays nothing extra unless the game is at the easiest
// setting.
bool ExemptFromExtra(const CGXCountry& c)
{
    const CGXCountryID id = c.GetCountryID();
    if (id < 0 || id >= CGXCountry::kSlots || gCountryControl[id] != kControlComputer)
        return false;
    return gpSettings && gpSettings->GetWord(CSettings::kWordDifficulty) > 0;
}

int Trunc(float v) { return static_cast<int>(v); }

// Formats one line of an explanation and appends it to the shared buffer.
void AppendLine(const char* key, int value)
{
    char line[256];
    FormatLocalised(line, sizeof line, key, {value});
    // strncat adds a terminator after the count it is given, hence the one byte held back. A line
    // that does not fit is cut, and once the buffer is full further lines are dropped.
    const size_t used = std::strlen(CGXCountry::yearly);
    if (used + 1 < sizeof CGXCountry::yearly)
        std::strncat(CGXCountry::yearly, line, sizeof CGXCountry::yearly - used - 1);
}

}  // namespace

// ------------------------------------------------------------------ upkeep

float CGXCountry::GetInfantryMaintenanceCoreCost()
{
    // Cost of a single man: a build price of 12 at maintenance level 1 gives 12 / 120 / 1000 =
    // 0.0001, so 10000 men cost 1.
    return m_fLandMaintenance * (1.0f / 120.0f) * static_cast<float>(GetInfantryBuildUnmodifiedCost()) / 1000.0f;
}

float CGXCountry::GetCavalryMaintenanceCoreCost()
{
    return m_fLandMaintenance * (1.0f / 120.0f) * static_cast<float>(GetCavalryBuildUnmodifiedCost()) / 1000.0f;
}

float CGXCountry::GetArtilleryMaintenanceCoreCost()
{
    // Priced for a single gun, with 10 guns to a regiment, so the divisor is 10 where infantry and
    // cavalry have 1000.
    return m_fLandMaintenance * (1.0f / 120.0f) * static_cast<float>(GetArtilleryBuildUnmodifiedCost()) / 10.0f;
}

float CGXCountry::GetWarshipsMaintenanceCoreCost()
{
    return m_fNavalMaintenance * (1.0f / 480.0f) * static_cast<float>(GetWarshipsBuildUnmodifiedCost());
}

float CGXCountry::GetGalleysMaintenanceCoreCost()
{
    return m_fNavalMaintenance * (1.0f / 480.0f) * static_cast<float>(GetGalleysBuildUnmodifiedCost());
}

float CGXCountry::GetTransportsMaintenanceCoreCost()
{
    return m_fNavalMaintenance * (1.0f / 480.0f) * static_cast<float>(GetTransportsBuildUnmodifiedCost());
}

namespace {

// Five times the full upkeep of the kind's share of the men above the limit.
float ExtraLand(CGXCountry& c, float kindMen, float coreCost, float perRegiment)
{
    // Example: 30000 infantry and nothing else against a limit of 20000 leave an excess of 10
    // thousands. With a core cost of 0.0001 a man, or 0.1 a regiment, the extra is 10 * 1 * 0.1 *
    // 5 = 5, on top of the ordinary 3. A gun weighs as much as 100 men.
    const float men = static_cast<float>(c.GetTotalInfantry()) + static_cast<float>(c.GetTotalCavalry()) +
                      100.0f * static_cast<float>(c.GetTotalArtillery());
    const float excess = (men - static_cast<float>(c.GetMaxSupportedMen())) / 1000.0f;
    // Written as a negation so that a value that is no number also ends here. Past this test men
    // is above zero as long as the limit is not negative, which the division needs.
    if (!(excess > 0.0f) || ExemptFromExtra(c))
        return 0.0f;
    const float share = kindMen / men;
    return excess * share * (coreCost * perRegiment) * 5.0f;
}

float ExtraNaval(CGXCountry& c, float kindShips, float coreCost)
{
    const float ships = static_cast<float>(c.GetTotalWarships()) + static_cast<float>(c.GetTotalGalleys()) +
                        static_cast<float>(c.GetTotalTransports());
    const float excess = ships - static_cast<float>(c.GetMaxSupportedShips());
    if (!(excess > 0.0f) || ExemptFromExtra(c))
        return 0.0f;
    // With 30 warships and 10 transports against a limit of 30, the warships carry 0.75 of the
    // excess of 10, so their extra is 7.5 * 5 = 37.5 core costs.
    const float share = kindShips / ships;
    return excess * share * coreCost * 5.0f;
}

}  // namespace

float CGXCountry::GetExtraInfantryMaintenance()
{
    return ExtraLand(*this, static_cast<float>(GetTotalInfantry()), GetInfantryMaintenanceCoreCost(), 1000.0f);
}

float CGXCountry::GetExtraCavalryMaintenance()
{
    return ExtraLand(*this, static_cast<float>(GetTotalCavalry()), GetCavalryMaintenanceCoreCost(), 1000.0f);
}

float CGXCountry::GetExtraArtilleryMaintenance()
{
    // Guns go in at 100 men each and 10 to a regiment, so a regiment again equals the 1000 men in
    // which the excess is counted.
    return ExtraLand(*this, 100.0f * static_cast<float>(GetTotalArtillery()), GetArtilleryMaintenanceCoreCost(),
                     10.0f);
}

float CGXCountry::GetExtraWarshipsMaintenance()
{
    return ExtraNaval(*this, static_cast<float>(GetTotalWarships()), GetWarshipsMaintenanceCoreCost());
}

float CGXCountry::GetExtraGalleysMaintenance()
{
    return ExtraNaval(*this, static_cast<float>(GetTotalGalleys()), GetGalleysMaintenanceCoreCost());
}

float CGXCountry::GetExtraTransportsMaintenance()
{
    return ExtraNaval(*this, static_cast<float>(GetTotalTransports()), GetTransportsMaintenanceCoreCost());
}

float CGXCountry::GetInfantryMaintenance()
{
    return GetInfantryMaintenanceCoreCost() * static_cast<float>(GetTotalInfantry()) + GetExtraInfantryMaintenance();
}

float CGXCountry::GetCavalryMaintenance()
{
    return GetCavalryMaintenanceCoreCost() * static_cast<float>(GetTotalCavalry()) + GetExtraCavalryMaintenance();
}

float CGXCountry::GetArtilleryMaintenance()
{
    return GetArtilleryMaintenanceCoreCost() * static_cast<float>(GetTotalArtillery()) +
           GetExtraArtilleryMaintenance();
}

float CGXCountry::GetWarshipsMaintenance()
{
    return GetWarshipsMaintenanceCoreCost() * static_cast<float>(GetTotalWarships()) + GetExtraWarshipsMaintenance();
}

float CGXCountry::GetGalleysMaintenance()
{
    return GetGalleysMaintenanceCoreCost() * static_cast<float>(GetTotalGalleys()) + GetExtraGalleysMaintenance();
}

float CGXCountry::GetTransportsMaintenance()
{
    return GetTransportsMaintenanceCoreCost() * static_cast<float>(GetTotalTransports()) +
           GetExtraTransportsMaintenance();
}

CGXCountry::NavalMaintenance CGXCountry::GetNavalMaintenance()
{
    // The count, the limit and the exemption are found once for all three kinds, where the
    // separate getters find them again for each. A change to ExtraNaval has to be made here too,
    // or the two would give different sums.
    const float warships = static_cast<float>(GetTotalWarships());
    const float galleys = static_cast<float>(GetTotalGalleys());
    const float transports = static_cast<float>(GetTotalTransports());
    const float ships = warships + galleys + transports;
    const float excess = ships - static_cast<float>(GetMaxSupportedShips());
    const bool extra = excess > 0.0f && !ExemptFromExtra(*this);
    // As ExtraNaval, term for term.
    auto upkeep = [&](float kindShips, float coreCost) {
        // Without an excess the division is skipped, which keeps a country with no ships from
        // dividing zero by zero.
        const float more = extra ? excess * (kindShips / ships) * coreCost * 5.0f : 0.0f;
        return coreCost * kindShips + more;
    };
    NavalMaintenance m;
    m.warships = upkeep(warships, GetWarshipsMaintenanceCoreCost());
    m.galleys = upkeep(galleys, GetGalleysMaintenanceCoreCost());
    m.transports = upkeep(transports, GetTransportsMaintenanceCoreCost());
    return m;
}

void CGXCountry::PayTroopMaintenance()
{
    AddExpense(kExpenseArmyMaintenance, GetInfantryMaintenance());
    AddExpense(kExpenseArmyMaintenance, GetCavalryMaintenance());
    AddExpense(kExpenseArmyMaintenance, GetArtilleryMaintenance());
    AddExpense(kExpenseFleetMaintenance, GetWarshipsMaintenance());
    AddExpense(kExpenseFleetMaintenance, GetGalleysMaintenance());
    AddExpense(kExpenseFleetMaintenance, GetTransportsMaintenance());
}

// ------------------------------------------------------------------ limits

namespace {

struct MenLines {
    int minimum, economy, pool, manufactories, production, trade, barracks;
    int Sum() const { return minimum + economy + pool + manufactories + production + trade + barracks; }
};

// Fractional terms are cut to whole numbers before they are multiplied, so the limit moves in
// steps. With an estimation of 52 and land policy 5 the economy gives 10.4 * 1.0, cut to 10, for
// 10000 men; a manpower ceiling of 7.8 gives 14000. With the basic 5000 and one barracks the limit
// is 39000.
MenLines MenOf(const CGXCountry& c)
{
    const float land = static_cast<float>(c.GetPolicy(CGXDomesticPolicy::kLand));
    MenLines l{};
    l.minimum = 5000;
    l.economy = 1000 * Trunc((c.m_fEstimation / 5.0f) * (0.1f * land + 0.5f));
    l.pool = 2000 * Trunc(c.m_fMaxManpower);
    l.manufactories = 5000 * c.m_anManufactories[kManufactoryOfMen];
    l.production = 2000 * Trunc(c.m_anGoodsProduced[0][kGoodsOfMen]);
    l.trade = 1000 * Trunc(c.m_anGoodsProduced[1][kGoodsOfMen]);
    l.barracks = 10000 * c.m_nBarracks;
    return l;
}

struct ShipLines {
    int ports, merchants, manufactories, production, trade, shipyards, economy;
    int Sum() const { return ports + merchants + manufactories + production + trade + shipyards + economy; }
};

ShipLines ShipsOf(const CGXCountry& c)
{
    const float land = static_cast<float>(c.GetPolicy(CGXDomesticPolicy::kLand));
    ShipLines l{};
    l.ports = 4 * c.m_nCoastalCityValue;
    l.merchants = 10 * Trunc(c.GetYearlyMerchants());
    l.manufactories = 5 * c.m_anManufactories[kManufactoryOfShips];
    l.production = Trunc(c.m_anGoodsProduced[0][kGoodsOfShips]);
    l.trade = Trunc(c.m_anGoodsProduced[1][kGoodsOfShips]);
    l.shipyards = 10 * c.m_nShipyards;
    // The land policy works the other way round than for men: at estimation 52 and land 3 this is
    // 10.4 * 0.95, cut to 9 ships, and at land 10 it is 10.4 * 0.25, cut to 2.
    l.economy = Trunc((c.m_fEstimation / 5.0f) * (0.1f * (10.0f - land) + 0.25f));
    return l;
}

}  // namespace

int CGXCountry::GetMaxSupportedMen() const { return MenOf(*this).Sum(); }
int CGXCountry::GetMaxSupportedShips() const { return ShipsOf(*this).Sum(); }

float CGXCountry::MoreThanMaxMen() const
{
    const int men = GetTotalInfantry() + GetTotalCavalry() + 100 * GetTotalArtillery();
    // In thousands of men, and negative while there is room: 23000 men against 20000 give 3.
    return static_cast<float>(men - GetMaxSupportedMen()) / 1000.0f;
}

float CGXCountry::MoreThanMaxShips() const
{
    return static_cast<float>(GetTotalWarships() + GetTotalGalleys() + GetTotalTransports() - GetMaxSupportedShips());
}

const char* CGXCountry::GetMaxSupportedMenString() const
{
    const MenLines l = MenOf(*this);
    yearly[0] = '\0';
    AppendLine("MAXMAN_MINIMUM", l.minimum);
    AppendLine("MAXMAN_ECO", l.economy);
    AppendLine("MAXMAN_POOL", l.pool);
    AppendLine("MAXMAN_BARRA", l.barracks);
    AppendLine("MAXMAN_MANU", l.manufactories);
    AppendLine("MAXMAN_PROD", l.production);
    AppendLine("MAXMAN_TRADE", l.trade);
    return yearly;
}

const char* CGXCountry::GetMaxSupportedShipsString() const
{
    const ShipLines l = ShipsOf(*this);
    yearly[0] = '\0';
    AppendLine("MAXSHIP_PORT", l.ports);
    AppendLine("MAXSHIP_SHIPYARDS", l.shipyards);
    // The line shows ten times the merchants before truncation, which can
    // differ from the term the sum counts.
    AppendLine("MAXSHIP_MERC", Trunc(10.0f * GetYearlyMerchants()));
    AppendLine("MAXSHIP_MANU", l.manufactories);
    AppendLine("MAXSHIP_PROD", l.production);
    AppendLine("MAXSHIP_TRADE", l.trade);
    AppendLine("MAXMAN_ECO", l.economy);
    return yearly;
}

// ------------------------------------------------------------------ manpower

void CGXCountry::AddManPower(float amount)
{
    // The pool may pass twice the ceiling by the last addition; only then
    // does it stop growing.
    if (m_fManpower < 2.0f * m_fMaxManpower)
        m_fManpower += amount;
}

int CGXCountry::handleGainManpower(CGXIntEvent* e)
{
    // The cap lets one addition overshoot: with a ceiling of 10, a pool of 19.5 still takes 5 and
    // ends at 24.5, then gains nothing until it is below 20 again.
    AddManPower(static_cast<float>(e->GetData()->value));
    return 3;
}

int CGXCountry::handleSetMaintenance(CGXMaintenanceEvent* e)
{
    const float land = e->GetData()->land;
    const float naval = e->GetData()->naval;
    // A level that is no number or below nothing would poison every later
    // month's books; such an event is dropped.
    if (!std::isfinite(land) || !std::isfinite(naval) || land < 0.0f || naval < 0.0f) {
        s_log.error("%s: maintenance levels %f and %f are not valid; the event is dropped", GetTag(),
                    static_cast<double>(land), static_cast<double>(naval));
        return 3;
    }
    m_fLandMaintenance = land;
    m_fNavalMaintenance = naval;
    return 3;
}

void CGXCountry::CalcMaxManPower(bool nested)
{
    float sum = 0.0f;
    for (CGXCity* city : m_cities) {
        const CProvince* p = city ? city->GetProvincePtr() : nullptr;
        // A city in a province that someone else controls gives nothing.
        if (p && p->controller == this)
            sum += p->GetManPower();
    }
    m_fMaxManpower = sum * (1.0f + m_pPolicy->GetManPowerModifier());
    // At land level 30 this is 150 / 60 + 2, cut to 4. The floor comes before the emperor and
    // vassal bonuses, which are added on top of it.
    const int floor = (m_pTechnology->land.level * 5) / 60 + 2;
    if (m_fMaxManpower < static_cast<float>(floor))
        m_fMaxManpower = static_cast<float>(floor);
    if (IsEmperor())
        m_fMaxManpower += static_cast<float>(GetSupportiveElectors());
    if (m_nVassalsOnContinent != 0) {
        // Centralization 4 gives 0.6 * 0.5 = 0.3, so a vassal with a ceiling of 10 adds 3; at
        // centralization 10 vassals add nothing.
        const float f = static_cast<float>(10 - GetPolicy(CGXDomesticPolicy::kCentralization)) / 10.0f * 0.5f;
        const CProvince* capital = GetCapitalProvince();
        // Our vassals, from one walk of the alliances rather than one for
        // every slot (IsOurVassal).
        std::vector<uint8_t> ours(kSlots, 0);
        // The first participant of a vassal alliance is the lord. The country marks itself as
        // well, and the loop below skips it. Marking slots also keeps a vassal named in two
        // alliances from counting twice.
        for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
            const CGXAlliance* a = it.IsMarked() || !*it ? nullptr : (*it)->AsAlliance();
            if (!a || a->type != CGXAlliance::kVassal || a->participants.IsEmpty() ||
                *a->participants.Begin() != GetCountryID())
                continue;
            for (CGXCountryID k : a->participants)
                if (k >= 0 && k < kSlots)
                    ours[static_cast<size_t>(k)] = 1;
        }
        for (int slot = 0; slot < kSlots; ++slot) {
            CGXCountry* vassal = _pCountry[slot];
            if (!vassal || vassal == this || !ours[static_cast<size_t>(slot)])
                continue;
            const CProvince* theirs = vassal->GetCapitalProvince();
            if (!capital || !theirs || theirs->continent != capital->continent)
                continue;
            // A finished ceiling is at least 2, so 0 means that the vassal's has not been worked
            // out yet. The nested call makes no further calls of this kind, which keeps the
            // recursion to one level.
            if (vassal->m_fMaxManpower == 0.0f && !nested)
                vassal->CalcMaxManPower(true);
            m_fMaxManpower += f * vassal->m_fMaxManpower;
        }
    }
    // Done last, so the factor also covers the bonuses: 6 becomes 72.
    if (CGXGame::IsTutorial() && IsLocal())
        m_fMaxManpower *= 12.0f;
}
