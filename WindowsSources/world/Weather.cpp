// Monthly weather and the discovery of provinces. The weather uses no random
// numbers: every machine computes the same values from the same state.
#include "foundation/AscendingList.h"
#include "nations/LocalPlayer.h"
#include "session/Timer.h"
#include "nations/Country.h"
#include "world/Province.h"
#include "world/Notices.h"

namespace {

// The remainders of u act as chances, so u must be the draw made for this province and month. For
// climate 7 in month 10, u = 23 gives 23 % 10 = 3, below 4, so it is winter; u = 27 gives 7 and it
// is not.
bool WinterFor(int climate, int m, int u)
{
    switch (climate) {
    case 0:
        return m == 0 || m == 1 || m == 2 || m == 10 || m == 11 || ((m == 3 || m == 4) && u % 2 == 0) ||
               (m == 9 && u % 4 != 0);
    case 5:
        return (m == 0 && u % 5 == 0) || (m == 1 && u % 20 == 0) || (m == 11 && u % 10 == 0);
    case 7:
        return m == 0 || m == 1 || m == 11 || (m == 2 && u % 2 == 0) || (m == 10 && u % 10 < 4);
    case 8:
        return (m == 5 && u % 5 == 0) || (m == 6 && u % 4 == 0) || (m == 7 && u % 10 == 0);
    default:
        return false;
    }
}

}  // namespace

void CProvince::CalculateWeather()
{
    const CDate today = gpTimer ? gpTimer->GetDate() : CDate();
    const int d = today.day, m = today.month, y = today.year;
    constexpr int kMonths = 12, kDays = 30;
    // The sum takes in the previous winter flag, and t below the previous weather, so both must be
    // read before they are overwritten further down.
    int s = id + m + (y * kMonths + m) * kDays + d + winter;
    if (owner)
        s += owner->GetCountryID();
    storm = 0;
    const int t = s + weather / 2;
    if (stormy != 0 && t % 100 < 30)
        storm = 1;
    const int u = t / 2;
    const int r = u % 7;
    // With t = 229 and stormy set, 29 is below 30, so a storm starts; u = 114 and r = 2 give
    // weather 8. Without the storm it would be 3, or in region 44 -2, raised to 0.
    int w;
    if (storm)
        w = r + 6;
    else if (region == 44 || region == 45)
        w = r - 4;
    else
        w = r + 1;
    weather = w < 0 ? 0 : (w > 9 ? 9 : w);
    winter = m >= 0 && m <= 11 && WinterFor(climate, m, u) ? 1 : 0;
    const int f = u % 8;
    stormSprite->SetFrame(f);
    iceSprite->SetFrame(f);
}

void CProvince::SetDiscovered(CGXCountryID country)
{
    if (country < 0 || country >= kCountries)
        return;
    if (!discovered) {
        discovered = 1;
        discoveryDate = gpTimer ? gpTimer->GetDate() : CDate();
    }
    // Tested before the flag is set, so a repeated discovery leaves the generation unchanged.
    if (!discoveredBy[country])
        ++_freeLandGeneration;
    // Set before the rivers are followed: strips linked back to this one are then skipped, which
    // ends the recursion.
    discoveredBy[country] = 1;
    CGXCountry* c = CGXCountry::_pCountry[country];
    if (c)
        InsertAscending(c->m_knownProvinces, id);
    if (c && c->IsAI())
        CGXNotices::NotifyProvinceDiscovered(*c, *this);
    for (int river : linkedRivers) {
        if (river == 0 || !IsValidSlot(river))
            continue;
        CProvince* strip = GetProvince(river);
        if (strip->discoveredBy[country] || strip->terrain != kTerrainRiver)
            continue;
        strip->SetDiscovered(country);
        if (LocalPlayer::Is(c))
            strip->knownToPlayer = 1;
    }
}
