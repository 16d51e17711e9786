/*
 * Prices stability and raises it. GetCost turns a country's cities, trading posts, inflation,
 * policies and bad boy value into the price of one level, and IncreaseStabilityTechValue books
 * money against that price on the stability field of the country's technology set. The income
 * modifiers per level sit in one static array, which stays at 1.0 until ReadDB has filled it.
 */
#include "world/Stability.h"

#include <cstring>

#include "Elements/Logging.h"
#include "foundation/ExcelParse.h"
#include "foundation/TextFormat.h"
#include "session/MessageHandler.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/City.h"
#include "world/TradingPost.h"
#include "world/TableRows.h"

HX_FILE_LOGGER(s_log);

// Indexed by level + 4, so the levels -3 to 3 use the slots 1 to 7; the slots 0, 8 and 9 stay at
// 1.
float CGXStability::_vModifiers[CGXStability::kModifiers] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

void CGXStability::ReadDB()
{
    CExcelParse table(kTableFile, CExcelParse::NoModFolder{});
    table.skip_rows(1);
    for (float& m : _vModifiers)
        m = 1.0f;
    for (int row = 0; row < 7; ++row) {
        int level = 0;
        int percent = 0;
        if (!table.parse_int(&level)) {
            s_log.error("%s ends after %d of its 7 rows; the other levels keep the modifier 1.0", table.GetPath(),
                        row);
            return;
        }
        if (table.LastFieldEndedRow())
            worldtables::Fail(table, "a stability row needs a level and a percentage");
        if (!table.parse_int(&percent)) {
            s_log.error("%s line %d: the table ends inside a row; the other levels keep the modifier 1.0",
                        table.GetPath(), table.GetLine());
            return;
        }
        if (!table.LastFieldEndedRow())
            worldtables::Fail(table, "a stability row holds exactly a level and a percentage");
        // The percentage is a change, not a factor: a row with level -2 and -25 sets slot 2 to
        // 0.75. A level outside -3 to 3 is clamped and overwrites the slot of the nearest end.
        _vModifiers[InRange(level) + 4] = static_cast<float>(percent + 100) / 100.0f;
    }
}

int CGXStability::GetCost() const
{
    if (!country)
        return 0;
    const int state = country->GetReligion();
    const float religionValue = CGXReligion::_vStability[state >= 0 && state < CGXReligion::kCount ? state : 0];
    const bool stateChristian = state >= GXRELIGION_PROTESTANT && state <= GXRELIGION_ORTHODOX;
    float s = 0.0f;
    for (auto it = country->m_cities.Begin(); !it.IsEnd(); it = it.Next()) {
        const CGXCity* city = *it;
        if (!city)
            continue;
        if (city->isColony()) {
            s += 5.0f;
            continue;
        }
        const CProvince* p = city->GetProvincePtr();
        const int local = p ? p->GetReligion() : state;
        float base;
        if (!CGXReligion::IsDifferent(local, state))
            base = 25.0f;
        else if (!stateChristian)
            base = 60.0f;
        else if (local >= GXRELIGION_PROTESTANT && local <= GXRELIGION_ORTHODOX)
            base = 50.0f;
        else
            base = 100.0f;
        s += base - religionValue;
        // Holds the running sum, not the single city, at 5 or more: with a religion value of 30, a
        // first city of the state religion adds 25 - 30 = -5 and the sum becomes 5.
        if (s < 5.0f)
            s = 5.0f;
    }
    float k = s + 2.0f * static_cast<float>(country->m_tradingPosts.GetSize());
    k = k * (1.0f + country->GetInflation());
    k = k * country->m_pPolicy->GetStabilityCostModifier();
    const int m = country->GetResearchManufactories(GXRESEARCH_STABILITY);
    if (m > 50)
        k = k * 0.5f;
    else
        k = k * (1.0f - 0.01f * static_cast<float>(m));
    const float b = country->m_fBadBoy;
    const int limit = country->GetBadBoyLimit();
    // The rate applies to the whole value, not to the part above a threshold, so the cost jumps
    // there: with a limit of 30, a value of 15 gives 0.3 and 16 gives 0.64.
    const int h = limit / 2;
    float f;
    if (b <= static_cast<float>(h))
        f = 0.02f * b;
    else if (b <= static_cast<float>(limit))
        f = 0.04f * b;
    else
        f = 0.08f * b;
    if (f > 3.0f)
        k = k * 4.0f;
    else
        k = k * (1.0f + f);
    if (country->IsEmperor())
        k = k * (1.0f - 0.01f * static_cast<float>(country->GetSupportiveElectors()));
    // The discount grows with both centralization below 10 and the vassals: a setting of 5 with 6
    // vassals gives 1 - 0.004 * 5 * 6 = 0.88. It ends at 0.8.
    float g = 1.0f - 0.004f * static_cast<float>(10 - country->GetPolicy(CGXDomesticPolicy::kCentralization)) *
                         static_cast<float>(country->m_nVassalsOnContinent);
    if (g < 0.8f)
        g = 0.8f;
    k = k * g;
    return static_cast<int>(k);
}

// ------------------------------------------------------------ the country

int CGXCountry::GetStabilityResearchBonus()
{
    return 2 * GetADM() + 5 * GetResearchManufactories(GXRESEARCH_STABILITY) - GetWarExhaustion();
}

const char* CGXCountry::GetStabilityResearchBonusString()
{
    // One static buffer serves all calls, so the next call overwrites the text returned before.
    static char text[1024];
    char part[512];
    text[0] = '\0';
    strncat(text, FormatLocalised(part, sizeof part, "TWSTAB_ADM", {2 * GetADM()}), sizeof text - 1);
    if (GetResearchManufactories(GXRESEARCH_STABILITY) > 0)
        strncat(text,
                FormatLocalised(part, sizeof part, "TWSTAB_MAN", {5 * GetResearchManufactories(GXRESEARCH_STABILITY)}),
                sizeof text - strlen(text) - 1);
    if (GetWarExhaustion() >= 1)
        strncat(text, FormatLocalised(part, sizeof part, "TWSTAB_EXH", {-GetWarExhaustion()}),
                sizeof text - strlen(text) - 1);
    return text;
}

// Raises at most one level per call and keeps the surplus: with 90 invested and a cost of 100, an
// amount of 130 leaves 120 and one level more. A negative amount lowers the investment to 0 at the
// least, and at level 3 the amount is dropped.
void CGXCountry::IncreaseStabilityTechValue(float amount)
{
    CGXStability& stability = m_pTechnology->stability;
    const int before = stability.GetCurrentLevel();
    if (stability.CanResearch()) {
        stability.investment = stability.investment + amount;
        if (stability.investment < 0.0f)
            stability.investment = 0.0f;
        if (stability.investment >= static_cast<float>(stability.GetCost())) {
            stability.investment = stability.investment - static_cast<float>(stability.GetCost());
            stability.IncreaseLevel();
        }
    }
    if (stability.GetCurrentLevel() > before && IsLocal())
        gMessageHandler.ShowMessage(16, GetCountryID(), static_cast<CGXPlayerState>(13));  // STABINCREASE, treasury
}
