// Relations between countries: both sides of a relation always hold the
// same value; the gestures the diplomacy server decided; what diplomacy
// costs; and the small questions of faith, truce and war pacts.
#include <algorithm>

#include "nations/Country.h"
#include "foundation/NewText.h"
#include "session/Client.h"
#include "session/EventClasses.h"
#include "session/MessageHandler.h"
#include "session/Timer.h"
#include "world/DipRelation.h"
#include "world/Religion.h"

namespace {

// Keeps the relation value between two countries, prices diplomatic gestures and answers yes-or-no
// questions about faith, defender claims and truces. A decided gesture arrives as an event: money
// moves first, then the value changes on both sides, then a local player is told the result. Every
// price is a fixed base times one size factor. The faith questions build on the small predicates
// below, each with its own mix of date and flag conditions.
constexpr int kExpenseGift = 15;
constexpr int kIncomeGift = 7;
constexpr int kMsgRelationChange = 92;
constexpr int kFlagReformationSettled = 4;  // switches off the protestant-catholic rules

bool IsProtestantKind(int r) { return r == GXRELIGION_PROTESTANT || r == GXRELIGION_REFORMED; }
bool IsCatholicKind(int r) { return r == GXRELIGION_COUNTERREFORM || r == GXRELIGION_CATHOLIC; }
// A range test, so it depends on the order of the religion enumeration: whatever lies between
// protestant and orthodox counts as Christian.
bool IsChristian(int r) { return r >= GXRELIGION_PROTESTANT && r <= GXRELIGION_ORTHODOX; }
bool IsMuslim(int r) { return r == GXRELIGION_SUNNI || r == GXRELIGION_SHIITE; }
bool IsEastern(int r) { return r == GXRELIGION_CONFUCIANISM || r == GXRELIGION_BUDDHISM || r == GXRELIGION_HINDUISM; }
// Makes a pair test symmetric, so callers need not care which country holds which faith.
bool EitherWay(int a, int b, bool (*x)(int), bool (*y)(int)) { return (x(a) && y(b)) || (y(a) && x(b)); }
// Without a client there is no flag to read, and the rules then stay in force.
bool ReformationRulesApply() { return !gpClient || !gpClient->GetEventFlag(kFlagReformationSettled); }

}  // namespace

void CGXCountry::InternalModifyRelation(CGXCountryID k, float delta)
{
    // The range check comes before any lookup by k; a country without a diplomacy record changes
    // nothing on either side.
    if (k < 0 || k >= kSlots || !m_pDiplomacy)
        return;
    // Our record changes even towards an empty slot; the other side follows
    // when it exists.
    CGXDipRelation& r = m_pDiplomacy->GetRelation(k);
    r.SetValue(r.value + delta);
    // The other side receives the stored result, not the delta, so both ends agree even if they
    // differed before or SetValue altered the sum.
    if (CGXCountry* other = AtSlot(k); other && other->m_pDiplomacy)
        other->m_pDiplomacy->GetRelation(GetCountryID()).SetValue(r.GetValue());
}

// The tests run from the largest loss upward and the first match wins, so their order matters. A
// change of -100 is not below -101 but is below -51, giving RELCH_DEC_4; a change of 0 counts as
// the smallest increase.
const char* CGXCountry::RelationChangeKey(float change)
{
    if (change < -101.0f)
        return "RELCH_DEC_5";
    if (change < -51.0f)
        return "RELCH_DEC_4";
    if (change < -26.0f)
        return "RELCH_DEC_3";
    if (change < -11.0f)
        return "RELCH_DEC_2";
    if (change < 0.0f)
        return "RELCH_DEC_1";
    if (change < 11.0f)
        return "RELCH_INC_1";
    if (change < 25.0f)
        return "RELCH_INC_2";
    if (change < 51.0f)
        return "RELCH_INC_3";
    if (change < 101.0f)
        return "RELCH_INC_4";
    return "RELCH_INC_5";
}

// Runs from the best relation downward with strict comparisons: 0 gives RELCH_R_3, while exactly
// -74 already falls to RELCH_R_4.
const char* CGXCountry::RelationValueKey(float v)
{
    if (v > 175.0f)
        return "RELCH_R_0";
    if (v > 124.0f)
        return "RELCH_R_1";
    if (v > 76.0f)
        return "RELCH_R_2";
    if (v > -74.0f)
        return "RELCH_R_3";
    if (v > -124.0f)
        return "RELCH_R_4";
    if (v > -174.0f)
        return "RELCH_R_5";
    return "RELCH_R_6";
}

int CGXCountry::handleExecRelation(CGXRelationEvent* e)
{
    const CGXRelationEventData& d = *e->GetData();
    CGXCountry* target = AtSlot(d.country2);
    if (!target)
        return 3;
    const float cost = d.value;
    // This country pays and the target receives the same sum; a zero or negative value moves no
    // money.
    if (cost > 0.0f) {
        AddExpense(kExpenseGift, cost);
        target->AddIncome(kIncomeGift, cost);
    }
    InternalModifyRelation(d.country2, d.change);
    // A cost of 0 still shows the message, while -1 or less keeps the change silent. The relation
    // is read after the modification, so the player sees the new standing.
    if (IsLocal() && cost > -1.0f) {
        const char* action = d.action == 19   ? "RELCH_A_PGIFT"
                             : d.action == 20 ? "RELCH_A_INT"
                             : d.action == 18 ? "RELCH_A_SGIFT"
                                              : nullptr;
        const float v = m_pDiplomacy->GetRelation(d.country2).GetValue();
        gMessageHandler.ShowMessage(kMsgRelationChange, GetCountryID(), target->GetName(),
                                    action ? TextStrings.GetString(action) : nullptr,
                                    TextStrings.GetString(RelationChangeKey(d.change)), target->GetName(),
                                    TextStrings.GetString(RelationValueKey(v)), target->m_nCapital > 0 ? target->m_nCapital : 0);
    }
    return 3;
}

// Example: our city income 500 and theirs 250 give s = 2 and r = 0.5, so m = 1. If their DIP is 2
// higher, m becomes 1.2, and 10% inflation makes it 1.32. While neither clamp bites, our own
// income cancels out and m is about their income divided by 250.
float CGXCountry::GetDiplomaticSizeModifer(CGXCountryID k)
{
    float m = 1.0f;
    if (const CGXCountry* other = AtSlot(k)) {
        const float a = static_cast<float>(m_nCityIncome);
        const float b = static_cast<float>(other->m_nCityIncome);
        const float s = std::clamp(a / 250.0f, 0.2f, 2.0f);
        // An income of 1 or less would make the ratio useless or divide by zero, so s stands in
        // for it.
        float r = a > 1.0f ? b / a : s;
        r = std::clamp(r, 0.2f, 2.0f);
        m = s * r;
        const int d = other->GetDIP() - GetDIP();
        m = m + (static_cast<float>(d) * 0.1f) * m;
        m = std::clamp(m, 0.33f, 3.0f);
    }
    // Inflation comes after the clamp, so the factor can exceed 3. For an empty slot it is 1 plus
    // inflation.
    return m + GetInflation() * m;
}

float CGXCountry::GetIntroductionCost(CGXCountryID k) { return GetDiplomaticSizeModifer(k) * 25.0f; }
float CGXCountry::GetPersonalGiftCost(CGXCountryID k) { return GetDiplomaticSizeModifer(k) * 100.0f; }
float CGXCountry::GetStateGiftCost(CGXCountryID k) { return GetDiplomaticSizeModifer(k) * 250.0f; }
float CGXCountry::GetWarningCost(CGXCountryID k) { return GetDiplomaticSizeModifer(k) * 100.0f; }
float CGXCountry::GetGuaranteeCost(CGXCountryID k) { return GetDiplomaticSizeModifer(k) * 100.0f; }
float CGXCountry::GetInsultCost(CGXCountryID k) { return GetDiplomaticSizeModifer(k) * 10.0f; }
float CGXCountry::GetClaimThroneCost(CGXCountryID k) { return GetDiplomaticSizeModifer(k) * 250.0f; }

bool CGXCountry::IsReligionStabilityAffecting(CGXCountry* other) const
{
    const int a = GetReligion();
    if (!other || a == GXRELIGION_PAGAN || a != other->GetReligion())
        return false;
    // Shared Christian faith counts only through 1614; other shared faiths, pagans excepted, count
    // at any date.
    return Today().year <= 1614 || !IsChristian(a);
}

bool CGXCountry::IsReligiousRestricts(CGXCountryID k) const
{
    const CGXCountry* other = AtSlot(k);
    // An empty slot counts as restricted.
    if (!other)
        return true;
    const int a = GetReligion(), b = other->GetReligion();
    if (ReformationRulesApply() && EitherWay(a, b, IsProtestantKind, IsCatholicKind))
        return true;
    if (EitherWay(a, b, IsMuslim, IsChristian))
        return true;
    // Only a mixed pair is restricted here; two pagan countries are not.
    if ((a == GXRELIGION_PAGAN) != (b == GXRELIGION_PAGAN))
        return true;
    if ((a == GXRELIGION_SUNNI && b == GXRELIGION_SHIITE) || (a == GXRELIGION_SHIITE && b == GXRELIGION_SUNNI))
        return true;
    return EitherWay(a, b, IsEastern, IsChristian);
}

// Narrower than IsReligiousRestricts in places: reformed against catholic restricts but makes no
// enemy, and Christian against Muslim ends with 1699. For pagans it is wider, since one pagan side
// is enough, even when both are.
bool CGXCountry::IsReligiousEnemy(CGXCountry& other) const
{
    const int a = GetReligion(), b = other.GetReligion();
    if (a == GXRELIGION_PAGAN || b == GXRELIGION_PAGAN)
        return true;
    if (ReformationRulesApply() && ((a == GXRELIGION_PROTESTANT && IsCatholicKind(b)) ||
                                    (IsCatholicKind(a) && b == GXRELIGION_PROTESTANT)))
        return true;
    if (Today().year < 1700 && EitherWay(a, b, IsChristian, IsMuslim))
        return true;
    return (a == GXRELIGION_SUNNI && b == GXRELIGION_SHIITE) || (a == GXRELIGION_SHIITE && b == GXRELIGION_SUNNI);
}

bool CGXCountry::CanClaimDefender() const
{
    const int r = GetReligion();
    // A defender of 0 means the title is free, the value a change of religion writes when the
    // holder leaves the faith. The treasury is only checked here, not charged.
    return CGXReligion::CanBecomeDefender(r) && CGXReligion::GetDefender(r) == 0 && m_fTreasury >= 1000.0f;
}

bool CGXCountry::DoWeHaveTruce(CGXCountryID k) const
{
    // Guards the index into the truce dates; a country never has a truce with itself.
    if (k == GetCountryID() || k < 0 || k >= kSlots)
        return false;
    const CDate since = Today() - m_adateTruce[k];
    // Counts whole months and ignores days: 5 years and 0 months make 60, still a truce, while 5
    // years and 1 month make 61 and end it.
    return since.year * 12 + since.month < 61;
}
