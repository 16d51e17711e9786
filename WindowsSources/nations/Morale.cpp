// The land and naval morale of a country's units: technology, upkeep level,
// religion, policy, the monarch's military skill, the defender of the faith
// and a recent bankruptcy.
#include "nations/Country.h"

#include <climits>
#include <cmath>

#include "Elements/Logging.h"
#include "military/LandUnit.h"
#include "session/Timer.h"
#include "world/Province.h"
#include "world/Religion.h"

HX_FILE_LOGGER(s_log);

namespace {

// Half the morale for five years after a bankruptcy, then the limits. A
// value that is no number is logged and takes the floor, so that no unit
// fights with it.
float Finish(const CGXCountry& c, float m, float floor, const char* what)
{
    CDate recovered = c.m_dateLastBankruptcy;
    recovered.AddYears(5);
    if (recovered > Today())
        m *= 0.5f;
    if (std::isnan(m)) {
        s_log.error("isnan problem in %s", what);
        return floor;
    }
    if (m < floor)
        return floor;
    if (m > 7.0f)
        return 7.0f;
    return m;
}

bool IsDefender(const CGXCountry& c)
{
    return CGXReligion::GetDefender(c.GetReligion()) == c.GetCountryID();
}

}  // namespace

float CGXCountry::GetReligionMoraleModifier() const
{
    const int r = GetReligion();
    return r >= 0 && r < CGXReligion::kCount ? CGXReligion::_vMorale[r] : 0.0f;
}

float CGXCountry::GetLandMorale() const
{
    if (GetCountryID() == kRebels)
        return static_cast<float>(Today().year - 1400) / 100.0f + 0.6f;
    float m = (m_fLandMaintenance * 0.5f + 0.5f) * GetLandMoraleBase() + 0.5f;
    m += GetReligionMoraleModifier();
    m += m_pPolicy->GetLandMoraleModifier();
    m += static_cast<float>(GetMIL() - 5) * 0.0625f;
    if (IsDefender(*this))
        m += 0.5f;
    return Finish(*this, m, 0.75f, "CGXCountry::GetLandMorale()");
}

float CGXCountry::GetNavalMorale() const
{
    float m = (m_fNavalMaintenance * 0.5f + 0.5f) * GetNavalMoraleBase() + 0.5f;
    m += GetReligionMoraleModifier();
    m += m_pPolicy->GetNavalMoraleModifier();
    m += static_cast<float>(GetMIL() - 5) * 0.0625f;
    if (IsDefender(*this))
        m += 0.15f;
    return Finish(*this, m, 0.5f, "CGXCountry::GetNavalMorale()");
}

// Twice the men the country supports, cut to what the province feeds; each
// point of it is 750 men of foot and a quarter as many horse.
float CGXCountry::GetMaxUsablePower(CProvince& province) { return GetMaxUsablePower(province, GetLandMorale()); }

float CGXCountry::GetMaxUsablePower(CProvince& province, float landMorale)
{
    float n = 2.0f * static_cast<float>(GetMaxSupportedMen());
    const float limit = static_cast<float>(province.GetSupplyLimit(*this, false));
    if (limit < n)
        n = limit;
    const float t = n * 1000.0f * 0.75f;
    // Truncated, within the range a count can hold.
    auto troops = [](float v) {
        return v >= static_cast<float>(INT_MAX) ? INT_MAX : v <= static_cast<float>(INT_MIN) ? INT_MIN : static_cast<int>(v);
    };
    return CGXLandUnit::GetPower(*this, troops(t), troops(t * 0.25f), 0, landMorale);
}
