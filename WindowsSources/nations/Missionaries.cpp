// Missionaries, the change of state religion and tolerance: where a
// missionary may go, its time, price and chance, what it does at its end
// date, and which conversions of the state religion are allowed.
#include <algorithm>
#include <cmath>

#include "nations/Country.h"
#include "foundation/Random.h"
#include "session/Client.h"
#include "session/EventRouting.h"
#include "session/EventClasses.h"
#include "session/Game.h"
#include "session/MessageHandler.h"
#include "session/Timer.h"
#include "world/Cheats.h"
#include "world/City.h"
#include "world/OwnerAreas.h"
#include "world/Province.h"
#include "world/Religion.h"

namespace {

// Carries a missionary from order to outcome by way of events. SendMissionary draws the outcome
// once and puts it in the event; handleSendMissionary then adds the marker and, on the host,
// raises the charge and schedules the success or failure event for the end date. The two outcome
// handlers look at the province's religion again before they convert it or start a revolt.
// Tolerance and the table of allowed state conversions stand apart from this path.
constexpr int kMissionarySuccessMessage = 161, kMissionaryFailMessage = 162;
// The missionary's events (they have no names in the event table).
constexpr int kMissionarySucceeds = 149, kMissionaryFails = 150, kSendMissionary = 151, kUseMissionary = 153;
constexpr int kActionMissionary = 27;
constexpr int kMaskMissionary = 0x30000;
constexpr int kExpenseMissionaries = 7;

// The picture of the missionary's marker by the state religion.
int MarkerLevel(int religion)
{
    // The default covers the protestant, reformed, catholic and counter-reform countries, along
    // with any value not listed.
    switch (religion) {
    case GXRELIGION_ORTHODOX: return 2;
    case GXRELIGION_SUNNI:
    case GXRELIGION_SHIITE: return 3;
    case GXRELIGION_PAGAN:
    case GXRELIGION_CONFUCIANISM:
    case GXRELIGION_BUDDHISM:
    case GXRELIGION_HINDUISM: return 4;
    default: return 1;
    }
}

// An id off the map gives null, so callers need to test only the pointer before they read the
// province.
CProvince* MapProvince(int id) { return CProvince::IsMapProvince(id) ? CProvince::GetProvince(id) : nullptr; }

const CGXLandArea* LandAreaOf(const CProvince* p) { return p && p->ownerArea ? p->ownerArea->GetLandArea() : nullptr; }

// Without a client a flag reads as unset, which keeps the conversions that wait for one closed.
bool EventFlag(int flag) { return gpClient && gpClient->GetEventFlag(flag) != 0; }

}  // namespace

CDate CGXCountry::GetMovementTime(int from, int to, int speed)
{
    CDate span;
    // A speed of zero or less skips the division and returns the default span. Otherwise a
    // distance of 10 gives 300 days at speed 1 and 10 days at speed 30; fractions of a day are cut
    // off.
    if (speed > 0)
        span.ConvertFromDays(static_cast<int32_t>(GetDistance(from, to) * 30.0f / static_cast<float>(speed)));
    return span;
}

CDate CGXCountry::GetMissionaryTime(int province) const
{
    // Speed 1 makes the journey count 30 days for each unit of distance. With a distance of 10 and
    // ADM 6 the total is 300 days, 4 years and 24 months.
    CDate span = GetMovementTime(m_nCapital, province, 1);
    span.AddYears(10 - GetADM());
    span.AddMonths(24);
    return span;
}

float CGXCountry::GetMissionaryCost(int province)
{
    CProvince* p = MapProvince(province);
    if (!p || !p->city)
        return 0.0f;
    // Speed 30 cancels the factor of 30 in GetMovementTime, so here the journey in days is the
    // distance itself.
    const int d = GetMovementTime(m_nCapital, province, 30).GetDayOrdinal();
    // A population of 5000, d = 30 and an income of 10 give 20 + 100 + 10 + 40 = 170 before the
    // factors below.
    float v = p->city->GetPopulation() / 250.0f + 100.0f + static_cast<float>(d / 3) +
              4.0f * static_cast<float>(p->income);
    const CProvince* capital = GetCapitalProvince();
    const CGXLandArea* home = LandAreaOf(capital);
    // A province without a land area counts as foreign too, as null never equals a home that is
    // set. The 170 above would become 297.5.
    if (!home || LandAreaOf(p) != home)
        v *= 1.75f;
    const bool otherContinent = !capital || capital->continent != p->continent;
    // A colony gets the fifth of the price wherever it lies, a colonial city only on another
    // continent than the capital.
    if (p->city->isColony() || (p->city->isColonialCity() && otherContinent))
        v /= 5.0f;
    return v * (1.0f + GetInflation());
}

int CGXCountry::GetMissionaryChance(int province) const
{
    CProvince* p = MapProvince(province);
    if (!p || !p->city)
        return 0;
    int base;
    switch (GetReligion()) {
    case GXRELIGION_PROTESTANT:
    case GXRELIGION_COUNTERREFORM:
    case GXRELIGION_CATHOLIC:
    case GXRELIGION_ORTHODOX:
    case GXRELIGION_SUNNI:
    case GXRELIGION_BUDDHISM: base = 30; break;
    case GXRELIGION_REFORMED:
    case GXRELIGION_SHIITE: base = 27; break;
    case GXRELIGION_PAGAN: base = 50; break;
    case GXRELIGION_CONFUCIANISM: base = 20; break;
    case GXRELIGION_HINDUISM: base = 35; break;
    default: base = 10; break;
    }
    const int adm = GetADM();
    // One point is lost for each full 5000 people, and no more than 20 in all, reached at 100000.
    const int crowd = std::min(20, static_cast<int>(p->city->GetPopulation() / 5000.0f));
    // A catholic country with ADM 5, facing income 9, fortress level 2 and 20000 people, gets 30 -
    // 3 + 4 - 4 + 20 = 47.
    int chance = base - p->income / 3 + 2 * static_cast<int>(p->city->fortress.GetLevel()) - crowd + 4 * adm;
    // A pagan province escapes the halving whatever its culture. Elsewhere an unaccepted culture
    // turns 47 into 23.
    if (!IsCultureAccepted(p->culture) && p->GetReligion() != GXRELIGION_PAGAN)
        chance /= 2;
    // ADM is the floor even when the sum is negative. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    return std::clamp(chance, adm, std::max(adm, 99));
}

int CGXCountry::IsPossibleMissionaryDestination(int province)
{
    CProvince* p = MapProvince(province);
    if (!p || p->owner != this || p->controller != this || !p->city)
        return 0;
    // Counter-reform provinces are stored as catholic: the two count as one.
    if (!CGXReligion::IsDifferent(p->GetReligion(), GetReligion()))
        return 0;
    // A city already being improved cannot take a missionary as well.
    return IsImprovingCity(province) ? 0 : 1;
}

int CGXCountry::CanWeSendMissionary(int province)
{
    return m_fMissionaries >= 1.0f && m_fTreasury >= GetMissionaryCost(province) &&
           IsPossibleMissionaryDestination(province);
}

int CGXCountry::CanChangeReligionTo(int r) const
{
    const int s = GetReligion();
    // Staying with the present religion is allowed before the range of s is tested, so this holds
    // for an unknown value too.
    if (r == s)
        return 1;
    if (s < 0 || s >= GXRELIGION_COUNT)
        return 0;
    const bool fantasy = CGXCheats::_isFantasy != 0;
    // These four religions are settled here, in fantasy games as well. The others leave by the
    // default and can change only in a fantasy game.
    switch (s) {
    case GXRELIGION_PROTESTANT:
        return r == GXRELIGION_CATHOLIC || (r == GXRELIGION_REFORMED && EventFlag(2));
    case GXRELIGION_REFORMED: return r == GXRELIGION_PROTESTANT;
    case GXRELIGION_COUNTERREFORM: return r == GXRELIGION_CATHOLIC;
    case GXRELIGION_CATHOLIC:
        // In a fantasy game the event flags are not asked, and the counter-reform is not open to a
        // catholic country.
        if (fantasy)
            return r == GXRELIGION_PROTESTANT || r == GXRELIGION_PAGAN;
        return (r == GXRELIGION_PROTESTANT && EventFlag(1)) ||
               (r == GXRELIGION_COUNTERREFORM && EventFlag(3) && !EventFlag(4));
    default:
        break;
    }
    if (!fantasy)
        return 0;
    switch (s) {
    case GXRELIGION_ORTHODOX: return r == GXRELIGION_CATHOLIC || r == GXRELIGION_PAGAN;
    case GXRELIGION_SUNNI: return r == GXRELIGION_SHIITE || r == GXRELIGION_PAGAN;
    case GXRELIGION_SHIITE: return r == GXRELIGION_SUNNI || r == GXRELIGION_PAGAN;
    case GXRELIGION_CONFUCIANISM:
    case GXRELIGION_BUDDHISM: return r == GXRELIGION_PAGAN;
    case GXRELIGION_PAGAN:
        return r == GXRELIGION_ORTHODOX || r == GXRELIGION_SUNNI || r == GXRELIGION_HINDUISM;
    case GXRELIGION_HINDUISM:
        return r == GXRELIGION_PAGAN || r == GXRELIGION_CONFUCIANISM || r == GXRELIGION_BUDDHISM;
    default: return 0;
    }
}

int CGXCountry::handleExecMissionarySuccess(CGXColonisationEvent* e)
{
    const int province = e->GetData()->province;
    CProvince* p = MapProvince(province);
    // The province may have changed religion while the missionary was at work; then nothing is
    // left to convert.
    if (!p || !CGXReligion::IsDifferent(p->GetReligion(), GetReligion()))
        return 3;
    // This must come before SetReligion, after which the province would no longer read as pagan
    // and would keep its old culture.
    if (p->GetReligion() == GXRELIGION_PAGAN)
        p->culture = GetPrimaryCulture();
    p->SetReligion(GetReligion());
    if (IsLocal())
        gMessageHandler.ShowMessage(kMissionarySuccessMessage, GetCountryID(), "", p->GetName(), province);
    return 3;
}

int CGXCountry::handleExecMissionaryFail(CGXColonisationEvent* e)
{
    const int province = e->GetData()->province;
    CProvince* p = MapProvince(province);
    if (!p || !CGXReligion::IsDifferent(p->GetReligion(), GetReligion()))
        return 3;
    if (IsLocal())
        gMessageHandler.ShowMessage(kMissionaryFailMessage, GetCountryID(), "", p->GetName(), province);
    // The message is for the local player's country, but the revolt is the host's to create,
    // whoever plays the country.
    if (CGXGame::IsHost())
        CreateRevolt(province);
    return 3;
}

int CGXCountry::handleChangeTolerance(CGXToleranceEvent* e)
{
    bool changed = false;
    for (int i = 0; i < GXRELIGION_COUNT; ++i) {
        const float value = static_cast<float>(e->GetData()->tolerance[i]);
        // The comparison has to precede the store, which would make both sides equal.
        if (m_religion.tolerance[i] != value)
            changed = true;
        m_religion.tolerance[i] = value;
        m_religion.Fix();
    }
    // The check waits until the whole table is in, so that it does not judge a half-changed
    // tolerance.
    if (changed && CGXGame::IsHost())
        DoRevoltCheck(0);
    return 3;
}

void CGXCountry::SendMissionary(int province)
{
    auto* e = new CGXColonisationEvent(kSendMissionary, GetID());
    CGXColonisationEventData& d = *e->GetData();
    d.province = province;
    d.cost = 0.0f;
    d.arrival = CDate();
    // A chance of 47 succeeds on the draws 0 to 46. The result travels in the event, so receivers
    // need not draw for themselves and cannot disagree.
    d.success = GameRand() % 100 < GetMissionaryChance(province) ? 1 : 0;
    d.construction = CGXDynamicObject::GetUniqueDynamicID();
    ProcessGlobalEvent(e);
}

int CGXCountry::handleSendMissionary(CGXColonisationEvent* e)
{
    const CGXColonisationEventData& d = *e->GetData();
    if (!MapProvince(d.province))
        return 3;
    const CDate end = Today() + GetMissionaryTime(d.province);
    const bool success = d.success != 0;
    AddConstruction(kActionMissionary, d.province, end, kMaskMissionary, d.construction, MarkerLevel(GetReligion()),
                    success);
    // Each machine that handles the order adds the marker, but the charge and the outcome are
    // raised once, by the host. Without this test they would be raised by each machine.
    if (CGXGame::IsHost()) {
        ProcessGlobalEvent(new CGXGenericEvent(kUseMissionary, GetID()));
        auto* pay = new CGXMoneyEvent(_CGXEVT_LOSEMONEY_, GetID());
        pay->GetData()->amount = GetMissionaryCost(d.province);
        pay->GetData()->reason = kExpenseMissionaries;
        ProcessGlobalEvent(pay);
        // The outcome drawn at sending picks the event's kind. It carries the marker's
        // construction id and falls due on the marker's end date.
        auto* outcome = new CGXColonisationEvent(success ? kMissionarySucceeds : kMissionaryFails, GetID());
        outcome->GetData()->province = d.province;
        outcome->GetData()->cost = 0.0f;
        outcome->GetData()->arrival = end;
        outcome->GetData()->success = success ? 1 : 0;
        outcome->GetData()->construction = d.construction;
        ScheduleGlobalEvent(outcome, end);
    }
    RefreshWindows();
    return 3;
}
