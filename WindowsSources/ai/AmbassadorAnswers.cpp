// The ambassador's answers to the offers and requests of its country, and
// the small judgements the peace builder asks.
#include <algorithm>

#include "ai/AIOptions.h"
#include "ai/Ambassador.h"
#include "ai/AmbassadorDetail.h"
#include "ai/King.h"
#include "military/Leader.h"
#include "military/NavalUnit.h"
#include "military/UnitList.h"
#include "ai/ComputerPlayer.h"
#include "nations/Culture.h"
#include "nations/LocalPlayer.h"
#include "nations/Preferences.h"
#include "world/Global.h"
#include "world/Ledger.h"
#include "world/Loans.h"
#include "world/Religion.h"
#include "world/War.h"

using namespace ambassador;

namespace {

// A country without computer preferences counts as having no monopoly wish, so its trade score
// starts from the full 100.
int Monopoly(const CGXCountry& w) { return w.m_pAIPrefs ? w.m_pAIPrefs->monopoly : 0; }

CGXAlliance* AllianceOf(const DynamicID& id)
{
    // The cast gives null for an object that is not an alliance, so callers must test the result
    // before reading its type or participants.
    return dynamic_cast<CGXAlliance*>(CGXDynamicObject::GetObjectFromID(id));
}

// The largest alliance that a computer country still welcomes: 4 when the
// local player is in it or the game has several players, else 4 more than
// the aggressiveness option. A game without a local player has nobody to
// find among the members.
int AllianceSizeLimit(const CGXAlliance& alliance)
{
    const CGXCountry* local = LocalPlayer::Country();
    if ((local && alliance.IsParticipant(local->GetCountryID())) || CGXGame::IsMultiPlayer())
        return 4;
    return AIOption(kAIOptionAggressiveness) + 4;
}

// Here t is the country that asks and w is ourselves. The answers below double the score reached
// so far when this holds, so what is added after the doubling is not doubled.
bool EmperorAsksAMember(const CGXCountry& t, const CGXCountry& w) { return t.IsEmperor() && w.IsHeiligesReich(); }

template <class F>
void ForEachAlliance(F&& f)
{
    // Entries marked in the list are passed over, as are objects that are not alliances, so f gets
    // a valid reference on each call.
    for (auto it = gGlobal.m_AllianceList.Begin(); !it.IsEnd(); it = it.Next()) {
        if (it.IsMarked())
            continue;
        if (auto* a = dynamic_cast<CGXAlliance*>(*it))
            f(*a);
    }
}

}  // namespace

bool CAIAmbassador::ShallWeAcceptTradeAgreement()
{
    if (!GetEmbassy())
        return false;
    const CGXCountry& w = *Us();
    // With a monopoly preference of 40, a successful relation draw and a trading nation, the score
    // is 60 + 25 + 25 = 110 before the deductions for agreements.
    float s = static_cast<float>(100 - Monopoly(w));
    // Both tests come first, whatever the refusals below say.
    const bool friendly = RelationCheck();
    const bool trader = w.IsTradingNation() != 0;
    if (friendly)
        s += 25.0f;
    if (trader)
        s += 25.0f;
    if (w.m_nTradeAgreements > 0 || AtWarWith(w, m_nCountry))
        return false;
    for (int k = 0; k < CGXCountry::kSlots; ++k)
        if (CGXCountry::_pCountry[k] && w.m_pDiplomacy->HasTradeAgreementWith(k))
            s -= 10.0f;
    return RollAgainst(s);
}

bool CAIAmbassador::ShallWeAcceptMilitaryAccess()
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    if (AtWarWith(w, m_nCountry))
        return false;
    const float rel = Relation(w, m_nCountry);
    float s;
    // Above 150 the relation alone sets the score, whatever the balance of power: 180 gives 30.
    // The deductions for wars further down still apply.
    if (rel > 150.0f) {
        s = rel - 150.0f;
    } else if (t->m_nCityIncome / 2 <= w.m_nCityIncome && !IsNeighbour(w, m_nCountry)) {
        s = 0.0f;
    } else {
        // A country with less than half of their land power yields more readily: 26, or 36 when
        // the relation is below -150, against 1 for a stronger one. The relation then shifts this
        // by a third of its distance from 50, so a weak country at relation 80 gets 26 + 10 = 36.
        if (w.m_fLandPower >= t->m_fLandPower * 0.5f)
            s = 1.0f;
        else
            s = rel < -150.0f ? 36.0f : 26.0f;
        s += (rel - 50.0f) / 3.0f;
    }
    if (t->AmIAtWar())
        s -= 15.0f;
    // Access would help the country against a member of our own military alliance, so this
    // deduction is by far the largest one here. Without such an alliance the pointer is null and
    // nothing is taken off.
    if (CGXAlliance* ours = AllianceOf(w.m_pDiplomacy->GetMilitaryAllianceID());
        ours && t->AmIAtWarWith(ours->participants))
        s -= 100.0f;
    return RollAgainst(s * 100.0f);
}

bool CAIAmbassador::ShallWeAcceptLoan(int amount, int interest, CDate due)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    // The time left is turned into whole months and spare days are dropped: one year, three months
    // and ten days count as 15 months.
    const CDate left = due - Today();
    const int months = left.year * CDate::_nMonthsPerYear + left.month;
    const float rate = static_cast<float>(interest) * 0.01f;
    // Interest comes in whole percent. A loan at 0 is taken at once, before debts or treasury are
    // looked at; 25 still goes on to the tests below, 26 is refused.
    if (rate < 0.01f)
        return true;
    if (rate > 0.25f)
        return false;
    const float estimation = w.m_fEstimation;
    // The new loan counts as debt from the start, so the limit below holds for what we would owe
    // afterwards. With a treasury of 100 and an estimation of 10 that limit is 100 + 2500 = 2600.
    float debt = static_cast<float>(amount);
    for (auto it = w.m_loans.Begin(); !it.IsEnd(); it = it.Next())
        if (auto* loan = it.IsMarked() ? nullptr : dynamic_cast<CGXLoan*>(*it))
            debt += static_cast<float>(loan->amount);
    if (w.m_fTreasury + 250.0f * estimation < debt)
        return false;
    const float yearly = static_cast<float>(amount) * rate;
    // Two separate refusals: the yearly interest would exceed twelve times our estimation, or the
    // treasury already holds more than 24 times it and we have no need to borrow.
    if (yearly > 12.0f * estimation || w.m_fTreasury > 24.0f * estimation)
        return false;
    if (static_cast<float>(amount) < yearly * static_cast<float>(months) ||
        static_cast<float>(amount) < 4.0f * estimation)
        return false;
    constexpr int kIncomeLoan = 6;
    // Last month's and this year's loan income of the country are added together; once they pass 8
    // we borrow no more from it. Without a ledger the test is skipped.
    if (t->m_pLedger &&
        t->m_pLedger->lastMonthIncome[kIncomeLoan] + t->m_pLedger->thisYearIncome[kIncomeLoan] > 8.0f)
        return false;
    return true;
}

bool CAIAmbassador::ShallWeExchangeDiscoveries()
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    CGXCountry& w = *Us();
    const float rel = Relation(w, m_nCountry);
    if (rel < 100.0f)
        return false;
    const CGXCountryID self = w.GetCountryID();
    int gain = 0, loss = 0, open = 0;
    // Both slots index discoveredBy below, so they must lie within its range. If the test fails
    // the counts stay 0 and the offer is refused for want of gain.
    if (CGameMapProvince::Province && self >= 0 && self < CProvince::kCountries && m_nCountry >= 0 &&
        m_nCountry < CProvince::kCountries) {
        for (int id = 1; id <= 2019; ++id) {
            const CProvince* p = CProvince::GetProvince(id);
            const bool theirs = p->discoveredBy[m_nCountry] != 0, ours = p->discoveredBy[self] != 0;
            if (theirs && !ours)
                ++gain;
            if (ours && !theirs) {
                ++loss;
                // Land without an owner that only we know could still be settled or taken by us.
                // Each such province costs one point in the final score, on top of counting as a
                // loss.
                if (!p->owner && p->IsLand())
                    ++open;
            }
        }
    }
    if (gain == 0)
        return false;
    // The ratio of gain to loss decides: 12 provinces learnt for 4 told give 3 and a score of 30,
    // and above 5 the score stays at 50. With nothing to lose the gain itself is the ratio, which
    // also avoids dividing by zero.
    const float r = loss == 0 ? static_cast<float>(gain) : static_cast<float>(gain) / static_cast<float>(loss);
    float s = r > 5.0f ? 50.0f : r * 10.0f;
    // Each fleet led by an explorer lowers the score a little, since we can then find provinces by
    // ourselves.
    for (CGXUnit* u : w.m_units) {
        if (!u || !u->GetFleet())
            continue;
        if (CGXLeader* l = u->GetHighestRanking(); l && l->leaderType == GXLEADER_EXPLORER)
            s -= 0.1f;
    }
    if (w.m_pDiplomacy->GetMilitaryAllianceWith(m_nCountry))
        s += 25.0f;
    return RollAgainst((s + (rel - 120.0f) / 5.0f - static_cast<float>(open)) * 100.0f);
}

bool CAIAmbassador::ShallWeAcceptMilitaryAllianceInvitation(DynamicID allianceId)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    CGXAlliance* alliance = AllianceOf(allianceId);
    if (Relation(w, m_nCountry) < -100.0f || !alliance)
        return false;
    const int year = Today().year;
    float f = CGXReligion::IsDifferent(w.GetReligion(), t->GetReligion()) ? 0.425f : 0.525f;
    if (!IsNeighbour(w, m_nCountry)) {
        if (t->IsAI()) {
            // The distance we accept between capitals grows by 50 every 25 years. In 1492 the
            // whole-number division gives 72 / 25 = 2, so y is 7 and a capital more than 350 away
            // is refused.
            const int y = (year - 1420) / 25 + 5;
            if (SameContinent(w, *t) || t->m_nCityIncome > 199 || t->m_nCoastalCities > 4) {
                if (CapitalDistance(w, *t) / 50.0f > static_cast<float>(y))
                    return false;
            } else {
                return false;
            }
        } else {
            // A country not run by the computer is never refused outright for distance. Its factor
            // is halved when it is overseas with few coastal cities, and cut to a twentieth when
            // we have no neighbour in common.
            if (!SameContinent(w, *t) && t->m_nCoastalCities <= 4)
                f *= 0.5f;
            bool sharedNeighbour = false;
            for (int k = 0; k < CGXCountry::kSlots && !sharedNeighbour; ++k)
                sharedNeighbour = CGXCountry::_pCountry[k] && w.m_abNeighbour[k] && t->m_abNeighbour[k];
            if (!sharedNeighbour)
                f /= 20.0f;
        }
    }
    if (w.m_pDiplomacy->AreWeAllied(m_nCountry))
        f *= 2.0f;
    if (t->AmIAtWar())
        f *= 0.5f;
    // The less stable we are, the more we want allies: stability 3 gives a factor of 1.1,
    // stability -3 gives 1.7.
    f *= static_cast<float>(6 - w.GetStability()) * 0.1f + 0.8f;
    const CGXCountryID enemy = AIForeignMainEnemy(*m_pKing);
    if (const CGXCountry* e = CGXCountry::AtSlot(enemy); enemy != 0 && e && alliance->IsParticipant(enemy)) {
        float theirs = LandAndNaval(*e);
        if (CGXAlliance* their = AllianceOf(e->m_pDiplomacy->GetMilitaryAllianceID()))
            theirs = LandAndNaval(their->participants);
        f *= LandAndNaval(alliance->participants) / Divisor(theirs);
    }
    const int limit = AllianceSizeLimit(*alliance);
    // f starts at about one half, so 50 off for each member beyond the limit outweighs the
    // ordinary factors. An alliance exactly at the limit loses nothing.
    if (Participants(*alliance) > limit)
        f -= 50.0f * static_cast<float>(Participants(*alliance) - limit);
    if (EmperorAsksAMember(*t, w))
        f *= 2.0f;
    const int rw = w.GetReligion(), rt = t->GetReligion();
    if ((IsChristian(rw) && IsMuslim(rt)) || (IsMuslim(rw) && IsChristian(rt))) {
        f *= 0.25f;
        // Through 1519 this step and the next both apply. An f of 0.5 falls to 0.125, then to
        // about -150, then to about -30, which the bonus for a vassal below cannot make good.
        if (year <= 1519)
            f = f * 0.05f - 150.0f;
        if (year <= 1599)
            f *= 0.2f;
    }
    // True when we are the vassal of the asking country. It is added after all the factors, so
    // none of them shrinks it.
    if (t->m_pDiplomacy->IsOurVassal(w.GetCountryID()))
        f += 0.75f;
    // This uses their relation to us, while the refusal at the top used ours to them. Relation 100
    // raises f by a quarter: 0.6 becomes 0.75, rolled as 75.
    return RollAgainst((Relation(*t, w.GetCountryID()) * 0.0025f * f + f) * 100.0f);
}

bool CAIAmbassador::ShallWeAcceptDynastic(DynamicID)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    const CGXCountryID self = w.GetCountryID();
    // These two slots never marry.
    if (self == 22 || self == 46 || Relation(w, m_nCountry) < -150.0f)
        return false;
    float f = AIRoyalMarriageOfferPriority(*m_pKing, m_nCountry);
    // Existing ties make another marriage less welcome, and those of the suitor weigh more. One
    // dynastic alliance holding both countries costs 15 + 5 = 20, one vassal alliance holding both
    // costs 50.
    ForEachAlliance([&](const CGXAlliance& a) {
        if (a.type == CGXAlliance::kDynastic) {
            if (a.IsParticipant(m_nCountry))
                f -= 15.0f;
            if (a.IsParticipant(self))
                f -= 5.0f;
        } else if (a.type == CGXAlliance::kVassal) {
            if (a.IsParticipant(m_nCountry))
                f -= 25.0f;
            if (a.IsParticipant(self))
                f -= 25.0f;
        }
    });
    if (EmperorAsksAMember(*t, w))
        f *= 2.0f;
    return RollAgainst(Relation(*t, self) * 0.25f * f + f);
}

bool CAIAmbassador::ShallWeAcceptVassalization(DynamicID)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    const int theirs = Owned(*t), ours = Owned(w);
    // Example: their DIP 6 with 20 provinces against our 4 gives 30 + 4 = 34, as a neighbour 54,
    // less 20 for our own provinces 34, and 84 if the computer runs both.
    int s = 5 * t->GetDIP() + (theirs - ours) / 4;
    s += IsNeighbour(w, m_nCountry) ? 20 : -10;
    s -= 5 * ours;
    if (ours > w.m_nationalProvinces.GetSize())
        s -= 10;
    if (theirs < ours)
        s -= 85;
    else if (t->IsAI() && w.IsAI())
        s += 50;
    if (w.IsHeiligesReich() && !t->IsHeiligesReich())
        s -= 30;
    // A country that has a vassal of its own does not become one, whatever the score.
    for (int k = 0; k < CGXCountry::kSlots; ++k)
        if (CGXCountry::_pCountry[k] && w.m_pDiplomacy->IsOurVassal(k))
            return false;
    // Only the difference in stability counts, five points a step: theirs at 3 and ours at 1 add
    // 10.
    const int rest = s - 5 * w.GetStability();
    return RollAgainst(5 * t->GetStability() + rest);
}

bool CAIAmbassador::ShallWeAcceptAnnexation()
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    if (Relation(w, m_nCountry) < -150.0f)
        return false;
    const int stability = w.GetStability();
    // The steps add up as our stability falls: 5 at 0 or above, 10 at -1, 15 at -2 and 25 at -3.
    float s = stability < 0 ? 10.0f : 5.0f;
    if (stability < -1)
        s += 5.0f;
    if (stability < -2)
        s += 10.0f;
    const float lastYear = t->m_pLedger ? t->m_pLedger->lastYearTotalIncome : 0.0f;
    // Poverty on our side and wealth on theirs speak for annexation, within 10 points either way.
    // A treasury of 300 and their income of 500 last year give (100 - 300 + 500) * 0.01 = 3.
    const float money = std::clamp((100.0f - w.m_fTreasury + lastYear) * 0.01f, -10.0f, 10.0f);
    s = s + money - t->m_fBadBoy;
    // Each year as their vassal adds a point, so a long bond makes annexation easier to accept.
    if (CGXAlliance* bond = AllianceOf(w.m_pDiplomacy->GetVassalizationWith(m_nCountry)))
        s += static_cast<float>(YearsSince(bond->startDate));
    s -= 10.0f;
    if (EmperorAsksAMember(*t, w))
        s *= 2.0f;
    if (Owned(*t) < Owned(w))
        return false;
    s = s - static_cast<float>(w.m_nCityIncome / 4) + static_cast<float>(t->m_nCityIncome / 8);
    // Our own DIP is the floor: however low the sum has fallen, we still roll with at least that
    // much.
    s = std::max(s, static_cast<float>(w.GetDIP()));
    return RollAgainst(s);
}

bool CAIAmbassador::ShallWeAllowToJoin(DynamicID allianceId)
{
    const CGXCountry* t = GetEmbassy();
    if (!t)
        return false;
    const CGXCountry& w = *Us();
    float s = Relation(*t, w.GetCountryID()) * 0.25f + 50.0f;
    CGXAlliance* alliance = AllianceOf(allianceId);
    if (!alliance)
        return false;
    const int limit = AllianceSizeLimit(*alliance);
    // Relation 100 gives 75 to start with; with six members and a limit of 4 that drops by 66 to
    // 9.
    if (Participants(*alliance) > limit)
        s -= 33.0f * static_cast<float>(Participants(*alliance) - limit);
    if (EmperorAsksAMember(*t, w))
        s *= 2.0f;
    return RollAgainst(s);
}

bool CAIAmbassador::ShallWeHonorAlliance(DynamicID allianceId, DynamicID warId, CGXCountryID enemy)
{
    const CGXCountry* t = GetEmbassy();
    const CGXCountry* e = CGXCountry::AtSlot(enemy);
    if (!t || !e)
        return false;
    const CGXCountry& w = *Us();
    if (!w.IsDiscovered(e->m_nCapital))
        return false;
    // Above 180 we join without weighing the war, and the ids of war and alliance are not even
    // looked up. Only the enemy's unknown capital, tested before, can still keep us out.
    const float relTW = Relation(*t, w.GetCountryID());
    if (relTW > 180.0f)
        return true;
    // Someone must be able to reach the enemy: we or our ally border it, or both we and the enemy
    // have a coast.
    if (!IsNeighbour(w, enemy) && !IsNeighbour(*t, enemy) &&
        (e->GetCoastalShare() <= 0.001f || w.GetCoastalShare() <= 0.001f))
        return false;
    // Unrest at home makes us readier to fight and war exhaustion less so: stability 2 and
    // exhaustion 1 give 80 - 20 - 15 = 45.
    const float base = 80.0f - 10.0f * static_cast<float>(w.GetStability()) -
                       15.0f * static_cast<float>(w.GetWarExhaustion());
    auto* war = dynamic_cast<CGXWar*>(CGXDynamicObject::GetObjectFromID(warId));
    CGXAlliance* alliance = AllianceOf(allianceId);
    if (!war || !alliance || !war->attackers || !war->defenders)
        return false;
    // Our side is the one facing the enemy. If the enemy is not among the defenders it is taken
    // for an attacker, and we would join the defence.
    const CGXAlliance* ourSide = war->defenders->IsParticipant(enemy) ? war->attackers : war->defenders;
    const CGXAlliance* theirSide = ourSide == war->attackers ? war->defenders : war->attackers;
    float ours = LandAndNaval(ourSide->participants);
    // Adds the alliance members not yet in the war, ourselves included, as if all would come.
    // Those already on our side are in the sum and must not count twice.
    for (CGXCountryID k : alliance->participants)
        if (!ourSide->IsParticipant(k))
            if (const CGXCountry* c = CGXCountry::AtSlot(k))
                ours += LandAndNaval(*c);
    const float theirs = LandAndNaval(theirSide->participants);
    float v = base * ours / Divisor(theirs);
    v = relTW * 0.25f * v + v;
    if (EmperorAsksAMember(*t, w))
        v *= 2.0f;
    // The three bonuses add up: a relation of 155 brings 25, 165 brings 50 and 175 brings 75.
    if (relTW > 170.0f)
        v += 25.0f;
    if (relTW > 160.0f)
        v += 25.0f;
    if (relTW > 150.0f)
        v += 25.0f;
    return RollAgainst(v);
}

bool CAIAmbassador::IsAccessGoodIdea() const
{
    return IsNeighbour(*Us(), m_nCountry) && m_nReason != AI_REASON_COMBAT;
}

bool CAIAmbassador::IsVassalGoodIdea() const
{
    const CGXCountry* t = GetEmbassy();
    if (!t || t->m_pDiplomacy->AmIAVassal() || m_nReason == AI_REASON_COMBAT)
        return false;
    // Vassalage is demanded only while we hold their capital.
    return Us()->IsControlling(t->m_nCapital);
}

bool CAIAmbassador::IsAnnexBetterThanVassal(CGXCountryID country)
{
    if (m_nReason == AI_REASON_COMBAT)
        return true;
    const CGXCountry* c = CGXCountry::AtSlot(country);
    if (!c)
        return false;
    const CGXCountry& w = *Us();
    int s = c->IsHeiligesReich() && IsChristian(c->GetReligion()) ? 50 : 100;
    if (c->m_pDiplomacy->AmIAVassal())
        return true;
    // Each province of another religion or of a culture we do not accept makes annexing less
    // attractive. From 100, three of another religion, two of them also of a foreign culture,
    // leave 100 - 30 - 20 = 50.
    for (int id : c->m_ownedProvinces) {
        if (!CProvince::IsValidSlot(id))
            continue;
        const CProvince* p = CProvince::GetProvince(id);
        if (p->religion != static_cast<int>(w.GetReligion()))
            s -= 10;
        if (!w.m_pCulture || !w.m_pCulture->IsAccepted(p->culture))
            s -= 10;
        // One province that is national to us settles it for annexation, whatever has been
        // deducted so far and without a draw.
        if (w.IsNationalProvince(id))
            return true;
    }
    return RollAgainst(s);
}
