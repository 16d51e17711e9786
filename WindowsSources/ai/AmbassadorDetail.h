// What the ambassador's rules share: the countries involved, the rolls and
// the date arithmetic of the 30-day calendar. Only the ambassador's own
// sources include this.
#pragma once

#include "ai/AIMath.h"
#include "foundation/Random.h"
#include "nations/Country.h"
#include "nations/Diplomacy.h"
#include "session/Game.h"
#include "world/Alliance.h"
#include "world/Province.h"

namespace ambassador {

inline bool IsChristian(int religion) { return religion >= GXRELIGION_PROTESTANT && religion <= GXRELIGION_ORTHODOX; }
inline bool IsMuslim(int religion) { return religion == GXRELIGION_SUNNI || religion == GXRELIGION_SHIITE; }

// A draw of 0 to 99 accepts when it is below the score truncated to a whole
// number: nothing at 0 or less, always at 100 or more. The draw is made in
// every case, so the order of draws never depends on the score.
inline bool RollAgainst(float score) { return GameRand() % 100 < ClampToInt(score); }
inline bool RollAgainst(double score) { return GameRand() % 100 < ClampToInt(score); }
inline bool RollAgainst(int score) { return GameRand() % 100 < score; }

inline const CDate& Today() { return CGXGame::GetCurrentDate(); }
// Whole months and whole years since the date (negative before it).
inline int MonthsSince(const CDate& since)
{
    const CDate d = Today() - since;
    return d.year * CDate::_nMonthsPerYear + d.month;
}
inline int YearsSince(const CDate& since) { return (Today() - since).year; }

inline float Relation(const CGXCountry& from, CGXCountryID to)
{
    return to >= 0 && to < CGXCountry::kSlots ? from.m_pDiplomacy->GetRelation(to).GetValue() : 0.0f;
}
inline bool AtWarWith(const CGXCountry& a, CGXCountryID b)
{
    return b >= 0 && b < CGXCountry::kSlots && a.m_pDiplomacy->GetRelation(b).atWar != 0;
}
inline bool IsNeighbour(const CGXCountry& a, CGXCountryID b)
{
    return b >= 0 && b < CGXCountry::kSlots && a.m_abNeighbour[b] != 0;
}
inline float BorderShare(const CGXCountry& a, CGXCountryID b)
{
    return b >= 0 && b < CGXCountry::kSlots ? a.m_afBorderShare[b] : 0.0f;
}
inline int Owned(const CGXCountry& c) { return c.m_ownedProvinces.GetSize(); }
inline int Controlled(const CGXCountry& c) { return c.m_controlledProvinces.GetSize(); }
// The continent of the country's capital; -1 without one.
inline int CapitalContinent(const CGXCountry& c)
{
    return CProvince::IsMapProvince(c.m_nCapital) && CGameMapProvince::Province
               ? static_cast<int>(CProvince::GetProvince(c.m_nCapital)->continent)
               : -1;
}
inline bool SameContinent(const CGXCountry& a, const CGXCountry& b)
{
    const int ca = CapitalContinent(a);
    return ca >= 0 && ca == CapitalContinent(b);
}
// The distance between the capitals as the country keeps it; 9999 when a
// capital is missing.
inline float CapitalDistance(const CGXCountry& a, const CGXCountry& b)
{
    if (!CProvince::IsMapProvince(a.m_nCapital) || !CProvince::IsMapProvince(b.m_nCapital))
        return 9999.0f;
    return a.m_afDistance[b.GetCountryID()];
}
inline CGXCountryID LeaderOf(const CGXAlliance* a)
{
    return a && !a->participants.IsEmpty() ? *a->participants.Begin() : 0;
}
inline int Participants(const CGXAlliance& a) { return a.participants.GetSize(); }
inline float LandAndNaval(const CGXCountryList& list) { return list.GetLandPower() + list.GetNavalPower(); }
inline float LandAndNaval(const CGXCountry& c) { return c.m_fLandPower + c.m_fNavalPower; }
// A divisor that may be 0 counts as 1.
inline float Divisor(float d) { return d == 0.0f ? 1.0f : d; }

}  // namespace ambassador
