/*
 * Judges one other country, the one in slot m_nCountry, on behalf of our king: when to contact it,
 * how it rates as friend or enemy, how a war with it stands, and what a province is worth in a
 * peace deal. The answers are plain numbers and yes or no, computed afresh from the two countries'
 * present state, and Propose passes an initiative on to the king. The embassy lookup may give
 * null, and the scoring methods then fall back to a fixed answer. Several methods draw from the
 * game generator, so adding, dropping or reordering calls changes the later draws.
 */
#include "ai/Ambassador.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/AmbassadorDetail.h"
#include "ai/King.h"
#include "military/UnitList.h"
#include "ai/ComputerPlayer.h"
#include "nations/Culture.h"
#include "session/Client.h"
#include "world/Global.h"
#include "world/War.h"

using namespace ambassador;

CGXCountry* CAIAmbassador::Us() const { return &m_pKing->GetCountry(); }

CGXCountry* CAIAmbassador::GetEmbassy() const { return CGXCountry::AtSlot(m_nCountry); }

// The count and the last kind are recorded before the king's answer is known, so refused proposals
// count as well.
bool CAIAmbassador::Propose(AIInitiative kind, AIReason reason)
{
    ++m_nProposed;
    m_lastProposed = kind;
    return AIProposeInitiative(*m_pKing, kind, m_nCountry, reason);
}

// A reason already set is kept. Being anywhere on the attacking side gives ALLY, even as its
// leader; DEFENCE is only for the leader of the defenders.
void CAIAmbassador::DetermineReason()
{
    if (m_nReason != AI_REASON_NONE)
        return;
    const CGXCountry& w = *Us();
    CGXWar* war = w.m_pDiplomacy->GetWarWith(m_nCountry);
    if (!war || !war->attackers || !war->defenders)
        return;
    const CGXCountryID self = w.GetCountryID();
    if (war->attackers->IsParticipant(self))
        m_nReason = AI_REASON_ALLY;
    else if (LeaderOf(war->defenders) == self)
        m_nReason = AI_REASON_DEFENCE;
    else if (war->defenders->IsParticipant(self))
        m_nReason = AI_REASON_ALLY;
}

// Contact is refused before one interval has passed, certain after two, and an even chance
// between. At peace that means never in the first 12 months, a coin toss from 12 to 24, then
// always; at war the steps are 1 and 2 months.
bool CAIAmbassador::TimeCheck()
{
    if (!GetEmbassy())
        return false;
    const int interval = AtWarWith(*Us(), m_nCountry) ? 1 : 12;
    CDate first = m_lastContact;
    first.AddMonths(interval);
    if (!(Today() >= first))
        return false;
    CDate second = m_lastContact;
    second.AddMonths(2 * interval);
    if (Today() >= second)
        return true;
    return GameRand() % 100 < 50;
}

bool CAIAmbassador::RelationCheck()
{
    const float rel = Relation(*Us(), m_nCountry);
    if (rel < -150.0f)
        return false;
    // The percentage grows with relations: +100 gives (100 + 100) * 0.25 = 50, and -100 gives 0.
    return GameRand() % 100 < ClampToInt((rel + 100.0f) * 0.25f);
}

float CAIAmbassador::GetLandPower() const
{
    const CGXCountry* t = GetEmbassy();
    return t ? t->m_fLandPower : 0.0f;
}

float CAIAmbassador::GetNavalPower() const
{
    const CGXCountry* t = GetEmbassy();
    return t ? t->m_fNavalPower : 0.0f;
}

float CAIAmbassador::GetFinancialPower() const
{
    const CGXCountry* t = GetEmbassy();
    return t ? t->m_fFinancialPower : 0.0f;
}

// More land power is enough by itself. Otherwise naval power counts only if the two coastal shares
// add up to more than 1, as 0.7 and 0.4 do. A missing country has power 0.
bool CAIAmbassador::CanWeFightOn() const
{
    const CGXCountry& w = *Us();
    if (w.m_fLandPower > GetLandPower())
        return true;
    const CGXCountry* t = GetEmbassy();
    const float theirCoast = t ? t->GetCoastalShare() : 0.0f;
    return w.GetCoastalShare() + theirCoast > 1.0f && w.m_fNavalPower > GetNavalPower();
}

bool CAIAmbassador::IsCountryAlmostOccupied() const
{
    const CGXCountry* t = GetEmbassy();
    if (!t || Owned(*t) == 0)
        return false;
    // One province in four still held (0.25) qualifies, one in three does not. The zero test above
    // also guards this division.
    return static_cast<float>(Controlled(*t)) / static_cast<float>(Owned(*t)) < 0.26f;
}

bool CAIAmbassador::ShallWeAcceptWarpactInvitation(DynamicID) const { return GetEmbassy() != nullptr; }

// Turns a ratio into a step from 7 down to -7. The table must stay in descending order, since the
// first bound exceeded wins. Bounds are strict: equal values give r = 1.0, which fails the 1.0 row
// and yields 0.
int CAIAmbassador::GetDivFactor(float a, float b)
{
    if (b == 0.0f)
        return 1;
    const float r = a / b;
    struct Step {
        float above;
        int value;
    };
    static constexpr Step kSteps[] = {
        {4.0f, 7},   {3.0f, 6},   {2.0f, 5},   {1.7f, 4},   {1.5f, 3},   {1.25f, 2},  {1.0f, 1},
        {0.8f, 0},   {0.66f, -1}, {0.58f, -2}, {0.5f, -3},  {0.33f, -4}, {0.25f, -5}, {0.2f, -6},
    };
    for (const Step& s : kSteps)
        if (r > s.above)
            return s.value;
    return -7;
}

float CAIAmbassador::GetFriendValue(CGXCountryID enemy)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return -1.0f;
    const CGXCountry& w = *Us();
    float v = (t->m_fLandPower + t->m_fNavalPower) * (Relation(w, m_nCountry) * 0.1f);
    // Only the product of power and relations is limited; the bonuses below can carry the total
    // past 300.
    v = std::clamp(v, -300.0f, 300.0f);
    const bool ourNeighbour = IsNeighbour(w, m_nCountry);
    const bool enemyTheirNeighbour = enemy != 0 && IsNeighbour(*t, enemy);
    if (ourNeighbour)
        v += 30.0f;
    if (enemyTheirNeighbour)
        v += 40.0f;
    if (w.IsHeiligesReich() && t->IsHeiligesReich())
        v += 100.0f;
    const bool unitedChristendom = gpClient && gpClient->GetEventFlag(4);
    if (IsChristian(w.GetReligion()) && !IsChristian(t->GetReligion()) && !unitedChristendom)
        v -= 200.0f;
    // Scales by how much of their border touches the enemy. The added 0.1 keeps a tenth of the
    // value when they share none: 200 becomes 20. Penalties shrink likewise.
    if (enemy != 0)
        v *= BorderShare(*t, enemy) + 0.1f;
    if (ourNeighbour)
        return v;
    if (enemy != 0 && IsNeighbour(w, enemy) && (w.GetCoastalShare() == 0.0f || t->GetCoastalShare() == 0.0f))
        return -1.0f;
    if (enemyTheirNeighbour)
        return v;
    // Reached when they border neither us nor the enemy, and for every non-neighbour when no enemy
    // is given.
    return v - 300.0f;
}

// Gathers our alliance partners once, so that GetEnemyValue can test a bit instead of searching
// the lists for each country. The result is a snapshot for this country and must be found again
// after alliances change.
void CAIAllianceTies::Find(const CGXCountry& us)
{
    static_assert(kSlots == CGXCountry::kSlots);
    self = us.GetCountryID();
    military.reset();
    dynastic.reset();
    // The same lists, in the same order, as the diplomacy's own questions.
    if (const std::vector<CGXAlliance*>* ofType = gGlobal.m_AllianceList.OfType(CGXAlliance::kMilitary))
        for (const CGXAlliance* a : *ofType)
            if (a->IsParticipant(self))
                for (CGXCountryID m : a->participants)
                    if (m >= 0 && m < kSlots)
                        military.set(static_cast<size_t>(m));
    // The question gives the id of the first alliance holding both.
    std::bitset<kSlots> decided;
    if (const std::vector<CGXAlliance*>* ofType = gGlobal.m_AllianceList.OfType(CGXAlliance::kDynastic))
        for (const CGXAlliance* a : *ofType)
            if (a->IsParticipant(self))
                for (CGXCountryID m : a->participants)
                    if (m >= 0 && m < kSlots && !decided.test(static_cast<size_t>(m))) {
                        // Marked before the id is tested, so a first shared alliance without an id
                        // settles the answer and a later one cannot overturn it.
                        decided.set(static_cast<size_t>(m));
                        if (a->GetID() != DynamicID(NOID))
                            dynastic.set(static_cast<size_t>(m));
                    }
}

// The lower the result, the more attractive the country is as an enemy: friendship, truces,
// alliances and distance raise it, claims and bad reputation lower it.
float CAIAmbassador::GetEnemyValue(const CAIAllianceTies* ties)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return 0.0f;
    const CGXCountry& w = *Us();
    const CGXCountryID self = w.GetCountryID();
    const CGXDiplomacy& dip = *w.m_pDiplomacy;
    const bool neighbour = IsNeighbour(w, m_nCountry);
    const float d = CapitalDistance(w, *t);
    float b = t->m_fBadBoy;

    float v = Relation(w, m_nCountry) * 0.1f;
    if (neighbour)
        v -= 5.0f;
    if (w.DoWeHaveTruce(m_nCountry))
        v += 300.0f;
    if (t->m_nRank < w.m_nRank)
        v -= 4.0f;
    if (dip.DoWeHavePermanentCBAgainst(m_nCountry) || dip.GetRelation(m_nCountry).HasAnyCasusBelli()) {
        v -= 5.0f;
        for (int id : w.m_nationalProvinces) {
            const CProvince* p = CProvince::IsValidSlot(id) ? CProvince::GetProvince(id) : nullptr;
            if (p && p->owner == t)
                v -= neighbour ? 10.0f : 1.0f;
        }
        if (neighbour)
            v += static_cast<float>(t->m_nCityIncome - w.m_nCityIncome);
    }
    const int y = Today().year - w.m_dateLastWar.year;
    // One point for each full 20 years since our last war, at most 4: 65 years give 3.
    v -= static_cast<float>(y > 80 ? 4 : y / 20);
    v -= 20.0f;
    if (!neighbour) {
        if (d < 10.0f)
            b *= 0.5f;
        else if (d < 20.0f)
            b /= 3.0f;
        else
            b *= 0.25f;
    }
    v -= b;
    // A country not run by the computer is weighed again on b, already reduced for distance. A
    // neighbour with 30 loses 30 and then 30000; a non-neighbour at distance 15 with 30 has b = 10
    // and loses 10 twice.
    if (!t->IsAI()) {
        if (b > 20.0f) {
            if (neighbour)
                v -= 1000.0f * b;
            else if (d < 30.0f)
                v -= 25.0f * b;
        } else {
            v -= b;
        }
    }
    if (w.IsHeiligesReich() && t->IsHeiligesReich())
        v += 15.0f;
    if (m_pKing->GetMode() != AI_KING_COLONISE) {
        if (!SameContinent(w, *t) && !neighbour)
            v += 30.0f;
    } else if (SameContinent(w, *t)) {
        // Replaces everything gathered so far, the truce bonus included; only the terms below
        // still apply.
        v = 20.0f - b;
    } else {
        v -= IsChristian(w.GetReligion()) && t->GetReligion() == GXRELIGION_PAGAN ? 20.0f : 5.0f;
        if (neighbour)
            v *= 2.0f;
    }
    if (!neighbour)
        v += 4.0f * d;
    const bool inRange = m_nCountry >= 0 && m_nCountry < CAIAllianceTies::kSlots;
    // The prepared ties are used only if they were found for our country and the slot fits;
    // otherwise the diplomacy is asked directly.
    const bool ours = ties && ties->self == self && inRange;
    if (ours ? ties->military.test(static_cast<size_t>(m_nCountry)) : dip.GetMilitaryAllianceWith(m_nCountry) != nullptr)
        v += 100.0f;
    if (ours ? ties->dynastic.test(static_cast<size_t>(m_nCountry))
             : dip.GetDynasticAllianceWith(m_nCountry) != DynamicID(NOID))
        v += 30.0f;
    if (dip.IsOurVassal(m_nCountry))
        v += 50.0f;
    const int up = GameRand() % 5;
    const int down = GameRand() % 5;
    // The two draws add between -4 and 4. The border factor runs from 0.5 with no shared border to
    // 1 at a full share, pulling values of either sign towards zero.
    return (v + static_cast<float>(up) - static_cast<float>(down)) * (BorderShare(*t, self) * 0.5f + 0.5f);
}

int CAIAmbassador::GetOurWarScore(CGXWar& war) const
{
    const CGXCountryID self = Us()->GetCountryID();
    const CGXCountryID lead1 = LeaderOf(war.attackers), lead2 = LeaderOf(war.defenders);
    const CGXCountryID ours = self == lead1 || self == lead2 ? 0 : self;
    const CGXCountryID theirs = m_nCountry == lead1 || m_nCountry == lead2 ? 0 : m_nCountry;
    if (!war.attackers || !war.defenders)
        return 0;
    return war.GetWarScore(self, ours, theirs);
}

// Advantages in points, power and money only add: twice their land power gives 5, twice their
// money 10, and being weaker costs nothing. Stability and war score can also lower the result.
float CAIAmbassador::GetFavorableFactor(CGXWar& war)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return 0.0f;
    const CGXCountry& w = *Us();
    float f = AreWeWinningWar(war) ? 10.0f : 0.0f;
    if (w.m_fVP - t->m_fVP > 0.0f)
        f += (w.m_fVP - t->m_fVP) / 10.0f;
    const float land = w.m_fLandPower / Divisor(t->m_fLandPower);
    const float naval = w.m_fNavalPower / Divisor(t->m_fNavalPower);
    const float money = w.m_fFinancialPower / Divisor(t->m_fFinancialPower);
    if (land > 1.0f)
        f += (land - 1.0f) * 5.0f;
    if (naval > 1.0f)
        f += (naval - 1.0f) * 5.0f;
    if (money > 1.0f)
        f += (money - 1.0f) * 10.0f;
    f += static_cast<float>(w.GetStability() - t->GetStability()) * 5.0f +
         5.0f * static_cast<float>(GetOurWarScore(war));
    return f;
}

namespace {

// The taker must not be null, or an unowned neighbour would match; both callers have ruled that
// out.
bool AnyNeighbourOwnedBy(const CProvince& province, const CGXCountry* taker)
{
    for (int n = 0; n < province.neighborCount; ++n) {
        const int id = province.neighbors[n].id;
        if (CProvince::IsValidSlot(id) && CProvince::GetProvince(id)->owner == taker)
            return true;
    }
    return false;
}

}  // namespace

// Gives -1 for a province the taker cannot accept and at least 1 otherwise, so the sign tells the
// two apart.
float CAIAmbassador::GetProvinceValueForWar(CGXWar& war, CProvince& province, CGXCountry& taker, bool giving)
{
    if (!IsProvinceAcceptable(&taker, province))
        return -1.0f;
    const CGXCountry& w = *Us();
    float base = province.GetYearlyIncome() + 5.0f * static_cast<float>(province.GetFortressLevel());
    if (province.port)
        base += 5.0f;
    if (giving)
        base = 100.0f - base;
    base = std::min(base, 100.0f);

    // The first matching case wins. The -150 usually outweighs everything else and leaves the
    // minimum of 1.
    float m = 0.0f;
    const bool ours = province.owner == &w;
    if (ours && w.IsNationalProvince(province.id) && !giving)
        m = 25.0f;
    else if (ours && taker.IsNationalProvince(province.id) && giving)
        m = 15.0f;
    else if (province.city && !province.IsColony() && province.controller != &taker)
        m = -150.0f;
    if (!province.coastal)
        m += AnyNeighbourOwnedBy(province, &taker) ? 10.0f : -25.0f;
    else
        m += 1.0f;
    const float dist = std::min(CGXCountry::GetDistance(province.id, taker.m_nCapital), 10.0f);
    float value = base + (m - dist) + static_cast<float>(YearsSince(war.startDate));
    // When the province given belongs to a third country, good relations with it count against the
    // deal: +50 takes off 50, while -150 adds 50.
    if (giving && province.owner && province.owner != &w)
        value += -0.5f * (Relation(w, province.owner->GetCountryID()) + 50.0f);
    return std::max(value, 1.0f);
}

// The tests run from the strongest link to the weakest. A neighbour, or a province of accepted
// culture and the same religion, needs no sea access. After that a taker without coastal cities is
// refused, a colony passes at any distance, and other provinces must be coastal and in reach:
// distance 45 gives 4.5 and needs a GetTPC of at least 5.
bool CAIAmbassador::IsProvinceAcceptable(CGXCountry* taker, CProvince& province) const
{
    if (!taker)
        return false;
    if (AnyNeighbourOwnedBy(province, taker))
        return true;
    if (taker->m_pCulture && taker->m_pCulture->IsAccepted(province.culture) &&
        static_cast<int>(taker->GetReligion()) == province.religion)
        return true;
    if (taker->m_nCoastalCities == 0)
        return false;
    if (province.IsColony())
        return true;
    if (!province.coastal)
        return false;
    return CGXCountry::GetDistance(taker->m_nCapital, province.id) / 10.0f <
           static_cast<float>(taker->m_units.GetTPC());
}
