// The land and naval morale of a country's units: technology, upkeep level,
// religion, policy, the monarch's military skill, the defender of the faith
// and a recent bankruptcy.
#include "nations/Country.h"

#include <cmath>

#include "Elements/Logging.h"
#include "session/Timer.h"
#include "world/Religion.h"

HX_FILE_LOGGER(s_log);

namespace {

CDate Today() { return gpTimer ? gpTimer->GetDate() : CDate(); }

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
